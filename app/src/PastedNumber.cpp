#include "PastedNumber.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "Abstable.h"
#include "input.h"

namespace brimo {

namespace {
// The separators of the user's locale, looked up once per paste: the decimal
// sign the fields take (a point or a comma) and the locale's own grouping
// character (a point under de_DE, a comma under C, an apostrophe under de_CH,
// a narrow no-break space under fr_FR, U+066C under ar_EG).
struct TPasteLocale {
  QChar decimal = QChar::fromLatin1(ResultDecimalSeparator());
  QChar group = [] {
    const QString g = QLocale().groupSeparator();
    return g.isEmpty() ? QChar(u',') : g[0];
  }();
};

}  // namespace

// Dropped as a stranger, a dash before a number would leave its opposite;
// word processors and web pages write "–40".
bool IsMinusDash(QChar c) {
  const char16_t u = c.unicode();
  return u == u'-' || (u >= 0x2010 && u <= 0x2015) || u == 0x2212 || u == 0xFE63 ||
         u == 0xFF0D;
}

namespace {
// A decimal digit of another script than 0-9 (Arabic-Indic, Devanagari,
// full-width...): no reading of a number takes it, and dropped it would leave
// the other digits as another number ("١٢3" was 3).
bool IsOtherScriptDigit(QChar c) { return c.isDigit() && !IsNumberDigit(c); }

// Characters that may stand between the digits of a number's integer part
// to group them in threes in any locale: blanks and apostrophes are never a
// decimal sign, so a number grouped with them reads one way only.
bool IsBlankGroup(QChar c) {
  return c == u' ' || c == QChar(0x00A0) || c == QChar(0x2009) || c == QChar(0x202F);
}
bool IsApostropheGroup(QChar c) { return c == u'\'' || c == QChar(0x2019); }
// What may stand between a sign and its digits: any space (a tab, a hair or
// an em space as well as a blank) and the invisible format characters web
// pages leave (a zero-width space). Anything of these left out would part
// the minus from its number and drop it with the name before it: "-\t40"
// gave 40.
bool IsSignSpace(QChar c) { return c.isSpace() || c.category() == QChar::Other_Format; }
bool IsPoint(QChar c) { return c == u'.' || c == u','; }

// A character that may group digits here: a blank or an apostrophe, the
// locale's own group separator, or the one of point and comma that is not
// the decimal sign ("1,000.5" under de_CH, "1.000,5" under fr_FR).
bool IsGroupCharacter(QChar c, const TPasteLocale& locale) {
  return IsBlankGroup(c) || IsApostropheGroup(c) || c == locale.group ||
         (IsPoint(c) && c != locale.decimal);
}

// Characters that can belong to the written number inside a pasted text.
// A blank does only between two digits (see FindTheNumber), also where the
// locale groups with one: fr_FR sets the same narrow no-break space between
// a number and its unit ("25 °C").
bool IsNumberText(QChar c, const TPasteLocale& locale) {
  return IsNumberDigit(c) || c == u'+' || c == u'-' || c == u'e' || c == u'E' || IsPoint(c) ||
         IsApostropheGroup(c) || (c == locale.group && !IsBlankGroup(c));
}

bool SameGroup(QChar a, QChar b) { return a == b || (IsBlankGroup(a) && IsBlankGroup(b)); }

// The integer part of a mantissa grouped in threes with `group` ("1.000",
// "12 345"), its digits in `digits`; false unless every group is whole and
// the first does not start with 0. `end` is where the integer part stops.
bool ReadGroupedInteger(const QString& m, QChar group, QString& digits, qsizetype& end) {
  qsizetype i = 0;
  while (i < m.size() && IsNumberDigit(m[i])) ++i;
  if (i == 0 || i > 3 || m[0] == u'0') return false;
  digits = m.left(i);
  int groups = 0;
  while (i < m.size() && SameGroup(m[i], group)) {
    qsizetype j = i + 1;
    while (j < m.size() && IsNumberDigit(m[j])) ++j;
    if (j - i - 1 != 3) return false;
    digits += m.mid(i + 1, 3);
    i = j;
    ++groups;
  }
  end = i;
  return groups > 0;
}

// The digits after the decimal sign: only digits (none at all is allowed,
// as in "5.").
bool AllDigits(const QString& s) {
  return std::all_of(s.begin(), s.end(), [](QChar c) { return IsNumberDigit(c); });
}

// ---- the phases of reading a paste ----

// 1. Split the text: every dash as "-"; a digit of another script refuses
// the whole text.
QString WithPlainMinus(const QString& pasted) {
  QString text = pasted;
  for (QChar& c : text)
    if (IsMinusDash(c)) c = u'-';
  return text;
}

// 2. Find the one number: the run of number characters that holds a digit
// and does not continue a word.
// Blanks join it between two digits ("1 000"), and any space after a sign
// that starts it ("- 40", "– 40": the minus set apart as typesetting does). `count` is
// the number of such runs: only one is a number.
// A label's own number is part of the label: digits joined to a letter or
// an underscore ("T1", "h1", "x_2", "State1", "R134a") and a dash joined
// to a letter before it and to digits after it ("PT-101", "Pump-3",
// "R-22": a hyphen) belong to the word, and such a run takes no blank
// after it as a group ("T1 25" is T1 and 25, never the number "1 25").
struct TNumberSpan {
  qsizetype start = -1, end = -1;
  int count = 0;
};
bool IsUnitPowerAt(const QString& text, qsizetype at, qsizetype end);
TNumberSpan FindTheNumber(const QString& text, const TPasteLocale& locale) {
  TNumberSpan span;
  const qsizetype n = text.size();
  const auto digitAt = [&text, n](qsizetype k) { return k < n && IsNumberDigit(text[k]); };
  qsizetype i = 0;
  while (i < n) {
    if (!IsNumberText(text[i], locale)) {
      ++i;
      continue;
    }
    // Digits that follow a letter belong to a word or a unit ("m3/kg",
    // "R134a"), not to a number; so does an exponent's letter that ends a
    // word ("Line2", "State1"), and a dash between a letter and a digit.
    const QChar previous = i > 0 ? text[i - 1] : QChar();
    const bool inWord =
        ((IsNumberDigit(text[i]) || text[i] == u'e' || text[i] == u'E') &&
         (previous.isLetter() || previous == u'_')) ||
        (text[i] == u'-' && previous.isLetter() && digitAt(i + 1));
    qsizetype j = i;
    bool digit = false;
    while (j < n) {
      const QChar c = text[j];
      if (IsNumberText(c, locale)) {
        digit = digit || IsNumberDigit(c);
        ++j;
      } else if (IsBlankGroup(c) && !inWord && j > i && IsNumberDigit(text[j - 1]) &&
                 digitAt(j + 1)) {
        ++j;
      } else if (IsSignSpace(c) && j == i + 1 && (text[i] == u'-' || text[i] == u'+')) {
        qsizetype k = j;
        while (k < n && IsSignSpace(text[k])) ++k;
        if (!digitAt(k) && !(k + 1 < n && IsPoint(text[k]) && digitAt(k + 1))) break;
        j = k;
      } else {
        break;
      }
    }
    if (digit && !inWord && !IsUnitPowerAt(text, i, j)) {
      if (++span.count == 1) {
        span.start = i;
        span.end = j;
      }
    }
    i = j;
  }
  return span;
}

// A mantissa with one point or comma, or none, read with that point or
// comma as the decimal sign, as when it is typed; written with `sep`.
bool ReadPlainMantissa(const QString& mantissa, QChar sep, QString& out) {
  qsizetype points = 0, at = -1;
  for (qsizetype k = 0; k < mantissa.size(); ++k) {
    if (IsPoint(mantissa[k])) {
      ++points;
      at = k;
    } else if (!IsNumberDigit(mantissa[k])) {
      return false;
    }
  }
  if (points > 1) return false;
  out = points == 0 ? mantissa : mantissa.left(at) + sep + mantissa.mid(at + 1);
  return true;
}

// A mantissa grouped in threes by one group character (IsGroupCharacter),
// then the other of point and comma as its decimal sign, read without its
// groups; written with the locale's decimal sign.
bool ReadGroupedMantissa(const QString& mantissa, const TPasteLocale& locale, QString& out) {
  qsizetype k = 0;
  while (k < mantissa.size() && IsNumberDigit(mantissa[k])) ++k;
  if (k == mantissa.size() || !IsGroupCharacter(mantissa[k], locale)) return false;
  const QChar group = mantissa[k];
  QString digits;
  qsizetype intEnd = 0;
  if (!ReadGroupedInteger(mantissa, group, digits, intEnd)) return false;
  if (intEnd == mantissa.size()) {
    out = digits;
    return true;
  }
  if (!IsPoint(mantissa[intEnd]) || mantissa[intEnd] == group ||
      !AllDigits(mantissa.mid(intEnd + 1)))
    return false;
  out = digits + locale.decimal + mantissa.mid(intEnd + 1);
  return true;
}

// 3. Read its sign, digits and separators: the mantissa read plainly and
// grouped (above). A number that reads both ways to different values
// ("1,000" under de_CH: a thousand or one) is ambiguous: that is a point or
// a comma other than the locale's decimal sign before exactly three digits;
// the locale's own decimal sign reads as a decimal ("1.000" under C is one).
void ReadTheNumber(const QString& token, const TPasteLocale& locale, TPastedNumber& r) {
  r.Outcome = TPastedNumber::poNotANumber;
  const bool signed_ = token[0] == u'+' || token[0] == u'-';
  const QString sign = signed_ ? token.left(1) : QString();
  qsizetype m0 = signed_ ? 1 : 0;
  while (m0 < token.size() && IsSignSpace(token[m0])) ++m0;  // "- 40"
  qsizetype e = m0;
  while (e < token.size() && token[e] != u'e' && token[e] != u'E') ++e;
  const QString mantissa = token.mid(m0, e - m0);
  const QString exponent = token.mid(e);
  if (exponent.size() > 0) {
    qsizetype k = 1;
    if (k < exponent.size() && (exponent[k] == u'+' || exponent[k] == u'-')) ++k;
    if (k == exponent.size() || !AllDigits(exponent.mid(k))) return;
  }
  QString plain, grouped;
  const bool plainRead = ReadPlainMantissa(mantissa, locale.decimal, plain);
  const bool groupedRead = ReadGroupedMantissa(mantissa, locale, grouped);
  if (plainRead && groupedRead && plain != grouped) {
    r.Outcome = TPastedNumber::poAmbiguous;
    r.Text = sign + plain + exponent;
    r.Other = sign + grouped + exponent;
    return;
  }
  if (!plainRead && !groupedRead) return;
  r.Text = sign + (groupedRead ? grouped : plain) + exponent;
  // Longer than any field takes: refused by its length before it is read.
  if (r.Text.size() > kMaxPastedNumber) {
    r.Outcome = TPastedNumber::poTooLong;
    return;
  }
  double value = 0;
  if (!ReadNumber(r.Text, value)) {
    r.Text.clear();
    return;
  }
  r.Outcome = TPastedNumber::poNumber;
}

// ---- units ----

// A unit is read from its parts and compared by a normalised form, so that
// every common way of writing the field's own unit is that unit: a scale
// with or without a degree sign, after "deg" or "degrees", spelt out or as
// one sign ("°C", "C", "deg C", "Celsius", "℃"); a product in the
// denominator written with a slash, a point, a dot, a hyphen, a blank or in
// parentheses ("kJ/kg/K", "kJ/kg.K", "kJ/kg K", "kJ/(kg·K)") or left out
// between a mass and a scale ("kJ/kgK"); "³" as "3"; "lb" as "lbm"; a
// mass over the same mass as a ratio in any mass unit ("lb/lb" is
// "kg/kg"); an absolute pressure marked so ("psi(a)", "psi abs", "MPa
// abs"; the SI pressures are absolute unmarked, "psi" alone is not
// "psia"); the substance a mass or a per cent names ("kg water", "kg dry
// air", "%RH", "% r.F.") and a remark in parentheses ("(dry air)") left
// out; brackets around the whole ("[°C]"). A part is known in any letter
// case where no other part is spelt so ("KJ/KG", "PSIA"; "mPa", the
// millipascal, is not MPa), a scale's single letter ("c") only where it is
// the field's own. The table also knows the common units no field shows
// (pressures as a column's height, "mm Hg", or a force per area, "N/m²";
// energies, masses, volumes; a scale after a degree sign, "°Ré"): such a
// unit around a number is another unit, never a name dropped with its
// number read in the field's unit.
// An energy is read as a plain part; its kind tells a field of energy the
// units of its own quantity.
enum TUnitKind { ukPlain, ukPressure, ukPsi, ukMass, ukPercent, ukEnergy };

struct TUnitPart {
  const char* spelling;
  const char* key;
  TUnitKind kind;
  // Also a word or the symbol of a quantity ("g", "l", "N", "at", "m2"):
  // alone before a number and outside brackets it is a name ("T at 25",
  // "m2 25"), in a quotient ("J/g", "N/m2"), in brackets ("P [at]") or
  // after the number a unit.
  bool nameToo = false;
  // Read only as spelt: in another letter case it is a word ("oF" is °F,
  // "of" is no unit).
  bool exact = false;
};

// The fields' own spellings ahead of one that differs only in letter case.
const TUnitPart kUnitParts[] = {
    {"C", "\u00B0C", ukPlain},        {"\u00B0C", "\u00B0C", ukPlain},  {"degC", "\u00B0C", ukPlain},
    {"Celsius", "\u00B0C", ukPlain},  {"centigrade", "\u00B0C", ukPlain},
    {"F", "\u00B0F", ukPlain},        {"\u00B0F", "\u00B0F", ukPlain},  {"degF", "\u00B0F", ukPlain},
    {"Fahrenheit", "\u00B0F", ukPlain},
    // the degree written as a letter o or after the scale's letter
    {"oC", "\u00B0C", ukPlain, false, true}, {"oF", "\u00B0F", ukPlain, false, true},
    {"oK", "K", ukPlain, false, true},       {"oR", "\u00B0R", ukPlain, false, true},
    {"C\u00B0", "\u00B0C", ukPlain},  {"F\u00B0", "\u00B0F", ukPlain},
    {"K", "K", ukPlain},              {"\u00B0K", "K", ukPlain},        {"degK", "K", ukPlain},
    {"Kelvin", "K", ukPlain},         {"kelvins", "K", ukPlain},
    {"R", "\u00B0R", ukPlain},        {"\u00B0R", "\u00B0R", ukPlain},  {"degR", "\u00B0R", ukPlain},
    {"Ra", "\u00B0R", ukPlain},       {"Rankine", "\u00B0R", ukPlain},
    {"R\u00E9", "\u00B0R\u00E9", ukPlain, true}, {"R\u00E9aumur", "\u00B0R\u00E9", ukPlain},
    {"MPa", "MPa", ukPressure},       {"psia", "psia", ukPlain},        {"kPa", "kPa", ukPressure},
    {"Pa", "Pa", ukPressure},         {"GPa", "GPa", ukPressure},       {"hPa", "hPa", ukPressure},
    {"mPa", "mPa", ukPressure},       {"psi", "psi", ukPsi},            {"psig", "psi(g)", ukPlain},
    {"ksi", "ksi", ukPlain},          {"bar", "bar", ukPressure},       {"bara", "bar", ukPlain},
    {"barg", "bar(g)", ukPlain},      {"mbar", "mbar", ukPressure},     {"kbar", "kbar", ukPressure},
    {"atm", "atm", ukPressure},       {"Torr", "Torr", ukPressure},     {"mmHg", "mmHg", ukPressure},
    {"inHg", "inHg", ukPressure},     {"inH2O", "inH2O", ukPressure},   {"mmH2O", "mmH2O", ukPressure},
    {"mH2O", "mH2O", ukPressure},     {"cmH2O", "cmH2O", ukPressure},
    {"ftH2O", "ftH2O", ukPressure},   {"inWC", "inH2O", ukPressure},
    {"mmWC", "mmH2O", ukPressure},    {"inWG", "inH2O", ukPressure},
    {"mmWG", "mmH2O", ukPressure},    {"ftWC", "ftH2O", ukPressure},
    // the German and French water columns (Wassersäule, colonne d'eau)
    {"mWS", "mH2O", ukPressure},      {"mmWS", "mmH2O", ukPressure},
    {"cmWS", "cmH2O", ukPressure},    {"mCE", "mH2O", ukPressure},
    {"mmCE", "mmH2O", ukPressure},    {"cmCE", "cmH2O", ukPressure},
    {"pascal", "Pa", ukPressure},     {"pascals", "Pa", ukPressure},    {"kilopascal", "kPa", ukPressure},
    {"kilopascals", "kPa", ukPressure}, {"megapascal", "MPa", ukPressure},
    {"megapascals", "MPa", ukPressure}, {"atmosphere", "atm", ukPressure},
    {"atmospheres", "atm", ukPressure}, {"bars", "bar", ukPressure},
    {"at", "at", ukPressure, true},   {"ata", "at", ukPlain},           {"at\u00FC", "at(g)", ukPlain},
    {"kgf", "kgf", ukPlain},          {"lbf", "lbf", ukPlain},          {"N", "N", ukPlain, true},
    {"m2", "m2", ukPlain, true},      {"cm2", "cm2", ukPlain, true},    {"mm2", "mm2", ukPlain, true},
    {"in2", "in2", ukPlain, true},    {"ft2", "ft2", ukPlain, true},
    {"kJ", "kJ", ukEnergy},           {"J", "J", ukEnergy},             {"MJ", "MJ", ukEnergy},
    {"Btu", "Btu", ukEnergy},         {"cal", "cal", ukEnergy},         {"kcal", "kcal", ukEnergy},
    {"kWh", "kWh", ukEnergy},
    {"kg", "kg", ukMass},             {"lbm", "lbm", ukMass},           {"lb", "lbm", ukMass},
    {"lbs", "lbm", ukMass},           {"kmol", "kmol", ukMass},         {"mol", "mol", ukMass},
    {"lbmol", "lbmol", ukMass},       {"mole", "mol", ukMass},          {"gmol", "mol", ukMass},
    {"kmole", "kmol", ukMass},        {"kgmol", "kmol", ukMass},        {"lbmole", "lbmol", ukMass},
    {"g", "g", ukMass, true},
    // the grain, of the humidity ratios of US tables ("gr/lb")
    {"gr", "gr", ukMass, true},       {"grain", "gr", ukMass},          {"grains", "gr", ukMass},
    {"m3", "m3", ukPlain},            {"dm3", "dm3", ukPlain},          {"cm3", "cm3", ukPlain},
    {"ft3", "ft3", ukPlain},          {"in3", "in3", ukPlain, true},    {"L", "dm3", ukPlain, true},
    {"l", "dm3", ukPlain, true},      {"litre", "dm3", ukPlain},        {"litres", "dm3", ukPlain},
    {"liter", "dm3", ukPlain},        {"liters", "dm3", ukPlain},       {"mL", "cm3", ukPlain},
    {"cc", "cm3", ukPlain, true},
    {"ml", "cm3", ukPlain},
    // volumes, pressures and energies no field shows that engineering texts
    // carry: the barrel and gallon; the technical atmosphere's gauge without
    // its umlaut, the micron of mercury, the water column of Spanish,
    // Italian and Portuguese tables (metro de columna de agua), the pound
    // per square foot with its absolute or gauge mark; the therm and the
    // watt-hour
    {"bbl", "bbl", ukPlain},          {"barrel", "bbl", ukPlain},       {"barrels", "bbl", ukPlain},
    {"gal", "gal", ukPlain},          {"gallon", "gal", ukPlain},       {"gallons", "gal", ukPlain},
    {"atu", "at(g)", ukPlain},        {"\u00B5mHg", "\u00B5mHg", ukPlain},
    {"\u03BCmHg", "\u00B5mHg", ukPlain}, {"umHg", "\u00B5mHg", ukPlain},
    {"micron", "\u00B5mHg", ukPlain}, {"microns", "\u00B5mHg", ukPlain},
    {"mca", "mH2O", ukPressure},      {"mmca", "mmH2O", ukPressure},
    {"cmca", "cmH2O", ukPressure},
    {"psf", "psf", ukPlain},          {"psfa", "psf", ukPlain},         {"psfg", "psf(g)", ukPlain},
    {"therm", "therm", ukEnergy},     {"therms", "therm", ukEnergy},
    {"MMBtu", "MMBtu", ukEnergy},     {"Wh", "Wh", ukEnergy},
    {"%", "%", ukPercent},            {"percent", "%", ukPercent},
    {"pct", "%", ukPercent},
    // the per mille: a tenth of the per cent, never a remark to drop
    {"\u2030", "\u2030", ukPlain},
};

// A pressure as the height of a column: the lengths before the column's
// word, as written and as their key's part ("inches" is "in").
struct TColumnLength {
  const char16_t* word;
  const char16_t* key;
};
const TColumnLength kColumnLengths[] = {{u"mm", u"mm"}, {u"cm", u"cm"},   {u"m", u"m"},
                                        {u"in", u"in"}, {u"inch", u"in"}, {u"inches", u"in"},
                                        {u"ft", u"ft"}, {u"feet", u"ft"}};

// The column's words after its length ("mm Hg", "in WC", "m WS", "mm CE"):
// mercury or water. A word of a sentence ("water", "aq") is no unit alone.
struct TColumnWord {
  const char16_t* spelling;
  bool mercury = false;
  bool sentenceWord = false;
};
const TColumnWord kColumnWords[] = {
    {u"Hg", true},        {u"H2O"}, {u"WC"}, {u"WG"},
    {u"aq", false, true}, {u"WS"},  {u"CE"}, {u"water", false, true}};

// A character of a unit's word: a letter, a digit 0-9, a degree (also the
// ring above, U+02DA, web pages write for it), per cent or per mille,
// superscript or scale sign.
bool IsUnitWordCharacter(QChar c) {
  return c.isLetter() || IsNumberDigit(c) || c == QChar(0x00B0) || c == QChar(0x00BA) ||
         c == QChar(0x02DA) || c == QChar(0x2030) ||
         c == u'%' || c == QChar(0x00B3) || c == QChar(0x00B2) || c == QChar(0x2103) ||
         c == QChar(0x2109);
}

// A capital or small letter of another script that is drawn as a Latin one
// (the Cyrillic "К" and "С", the Greek capital "Κ"): "°С" typed on a
// Cyrillic keyboard is the Celsius scale, and "T [К] 300" the kelvin; read
// as a name, its number was taken in the field's unit. Greek small letters
// stay themselves: they are symbols ("κ", "ν", "μ").
QChar LatinLookAlike(QChar c) {
  static const QHash<char16_t, char16_t> kLookAlikes = {
      // Cyrillic
      {u'\u0410', u'A'}, {u'\u0412', u'B'}, {u'\u0415', u'E'}, {u'\u041A', u'K'},
      {u'\u041C', u'M'}, {u'\u041D', u'H'}, {u'\u041E', u'O'}, {u'\u0420', u'P'},
      {u'\u0421', u'C'}, {u'\u0422', u'T'}, {u'\u0425', u'X'}, {u'\u0430', u'a'},
      {u'\u0435', u'e'}, {u'\u043A', u'k'}, {u'\u043E', u'o'}, {u'\u0440', u'p'},
      {u'\u0441', u'c'}, {u'\u0443', u'y'}, {u'\u0445', u'x'}, {u'\u0455', u's'},
      {u'\u0456', u'i'},
      // Greek capitals
      {u'\u0391', u'A'}, {u'\u0392', u'B'}, {u'\u0395', u'E'}, {u'\u0396', u'Z'},
      {u'\u0397', u'H'}, {u'\u0399', u'I'}, {u'\u039A', u'K'}, {u'\u039C', u'M'},
      {u'\u039D', u'N'}, {u'\u039F', u'O'}, {u'\u03A1', u'P'}, {u'\u03A4', u'T'},
      {u'\u03A5', u'Y'}, {u'\u03A7', u'X'}, {u'\u03BF', u'o'}};
  const auto it = kLookAlikes.constFind(c.unicode());
  return it == kLookAlikes.constEnd() ? c : QChar(*it);
}

// A word with its signs spelt as the table spells them, its letters of
// other scripts that look Latin as those.
QString PlainUnitWord(const QString& word) {
  QString w;
  for (QChar c : word) {
    if (c == QChar(0x2103))
      w += QStringLiteral(u"\u00B0C");
    else if (c == QChar(0x2109))
      w += QStringLiteral(u"\u00B0F");
    else if (c == QChar(0x212A))
      w += u'K';
    else if (c == QChar(0x00BA) || c == QChar(0x02DA))
      w += QChar(0x00B0);
    else if (c == QChar(0x00B3))
      w += u'3';
    else if (c == QChar(0x00B2))
      w += u'2';
    else
      w += LatinLookAlike(c);
  }
  return w;
}

bool IsLetters(const QString& word) {
  return !word.isEmpty() &&
         std::all_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); });
}

bool IsTemperatureKey(const QString& key) {
  return key == u"\u00B0C" || key == u"\u00B0F" || key == u"K" || key == u"\u00B0R" ||
         key == u"\u00B0R\u00E9";
}

// A length's symbol squared or cubed ("m2", "cm²", "in³"): one to three
// letters and the power.
bool IsAreaOrVolume(const QString& word) {
  if (word.size() < 2 || word.size() > 4) return false;
  const QChar power = word.back();
  if (power != u'2' && power != u'3' && power != QChar(0x00B2) && power != QChar(0x00B3))
    return false;
  return std::all_of(word.begin(), word.end() - 1, [](QChar c) { return c.isLetter(); });
}

// A word that makes a pressure a gauge pressure, in any letter case: also a
// vacuum, a gauge reading below the atmosphere's.
bool IsGaugeWord(const QString& word) {
  return word.compare(u"gauge", Qt::CaseInsensitive) == 0 ||
         word.compare(u"gage", Qt::CaseInsensitive) == 0 ||
         word.compare(u"vac", Qt::CaseInsensitive) == 0 ||
         word.compare(u"vacuum", Qt::CaseInsensitive) == 0;
}

// The part of a unit a word is, or null: spelt exactly, else in another
// letter case (a single letter only when `fold`), a per cent sign with the
// humidity it is of ("%RH"), or a scale after a degree sign that ends a
// quantity's name ("Temp°F").
const TUnitPart* UnitPartOf(const QString& word, bool fold) {
  // The spellings as strings, made once: made for each word looked up, they
  // cost more than the rest of the reading.
  static const QList<QString> spellings = [] {
    QList<QString> list;
    for (const TUnitPart& p : kUnitParts) list.append(QString::fromUtf8(p.spelling));
    return list;
  }();
  const auto find = [](const QString& w, Qt::CaseSensitivity cs) -> const TUnitPart* {
    for (qsizetype i = 0; i < spellings.size(); ++i)
      if (w.size() == spellings[i].size() && (cs == Qt::CaseSensitive || !kUnitParts[i].exact) &&
          w.compare(spellings[i], cs) == 0)
        return &kUnitParts[i];
    return nullptr;
  };
  const QString w = PlainUnitWord(word);
  if (const TUnitPart* exact = find(w, Qt::CaseSensitive)) return exact;
  if (w.size() >= 2 || fold)
    if (const TUnitPart* folded = find(w, Qt::CaseInsensitive)) return folded;
  static const TUnitPart percent = {"%", "%", ukPercent};
  if (w.startsWith(u'%')) {
    const QString of = w.mid(1);
    if (of.compare(u"RH", Qt::CaseInsensitive) == 0 || of.compare(u"rF", Qt::CaseInsensitive) == 0)
      return &percent;
  }
  const qsizetype degree = w.indexOf(QChar(0x00B0));
  if (degree > 0 && degree == w.size() - 2) {
    if (const TUnitPart* scale = find(w.mid(degree), Qt::CaseInsensitive)) return scale;
  }
  return nullptr;
}

// Whether the run of number characters from `at` to `end` is the power of
// a unit's word right before it ("kg-1", "K^-1", "m^3"): a sign and one
// digit 1 to 3 after a caret or joined to a word of the table.
bool IsUnitPowerAt(const QString& text, qsizetype at, qsizetype end) {
  const bool caret = at > 0 && text[at - 1] == u'^';
  const bool signed_ = text[at] == u'-';
  if (end - at != (signed_ ? 2 : 1) || (!signed_ && !caret)) return false;
  const QChar d = text[end - 1];
  if (d < u'1' || d > u'3') return false;
  if (end < text.size() &&
      (IsUnitWordCharacter(text[end]) ||
       (IsPoint(text[end]) && end + 1 < text.size() && IsNumberDigit(text[end + 1]))))
    return false;
  qsizetype wordEnd = caret ? at - 1 : at, wordStart = wordEnd;
  while (wordStart > 0 && IsUnitWordCharacter(text[wordStart - 1])) --wordStart;
  if (wordStart == wordEnd) return false;
  const QString word = text.mid(wordStart, wordEnd - wordStart);
  return UnitPartOf(d == u'1' ? word : word + d, false) != nullptr;
}

// A unit read from a text: where it ends and its normalised parts, above
// and below the line.
struct TUnitRead {
  static constexpr qsizetype kMaxSortedParts = 8;  // a field's unit has 3 at most
  qsizetype end = -1;
  QStringList over, under;
  bool nameToo = false;  // read from one part that is also a word
  // One part that is also a word, not in brackets ("g", "at").
  bool AName() const { return nameToo && over.size() + under.size() == 1; }
  // The normalised form: the parts above the line and those below, each in
  // order of their names, so "kJ/K/kg" is "kJ/kg/K". A mass over the same
  // mass is a ratio, the same number in any mass unit: "lb/lb" (lb water/lb
  // dry air) is "kg/kg"; "g/kg" is not.
  QString Key() const {
    if (over.size() == 1 && under.size() == 1 && over[0] == under[0] &&
        (over[0] == u"kg" || over[0] == u"lbm" || over[0] == u"g"))
      return QStringLiteral("kg/kg");
    // A unit of more parts than any field's is another unit in any order:
    // its parts are left unsorted (sorted, a long product took more than
    // linear time).
    if (over.size() + under.size() > kMaxSortedParts)
      return over.join(u'*') + u'/' + under.join(u'*');
    QStringList o = over, u = under;
    o.sort();
    u.sort();
    return o.join(u'*') + u'/' + u.join(u'*');
  }
};

// Reads units from a text: a unit starting at a position, as long as it
// reads (the longest unit there).
class TUnitReader {
 public:
  TUnitReader(const QString& text, bool fold) : s_(text), n_(text.size()), fold_(fold) {}

  // A unit from `at` with a remark in parentheses after it; false when none
  // starts there.
  bool Unit(qsizetype at, TUnitRead& u) const {
    if (!Expression(at, u, 0)) return false;
    const qsizetype q = Blanks(u.end);
    if (q < n_ && s_[q] == u'(') {
      qsizetype close = q + 1;
      while (close < n_ && s_[close] != u')' && s_[close] != u'(') ++close;
      if (close < n_ && s_[close] == u')') u.end = close + 1;
    }
    return true;
  }

 private:
  static constexpr int kMaxDepth = 4;  // parentheses inside a unit

  qsizetype Blanks(qsizetype at) const {
    while (at < n_ && s_[at].isSpace()) ++at;
    return at;
  }
  qsizetype WordEnd(qsizetype at) const {
    while (at < n_ && IsUnitWordCharacter(s_[at])) ++at;
    return at;
  }
  // The word at `at` in lower case; empty when none starts there.
  QString Word(qsizetype at, qsizetype& end) const {
    end = WordEnd(at);
    return s_.mid(at, end - at).toLower();
  }

  // Quotients: what follows a slash is below the line, also a product
  // ("kJ/kg K" is kJ/(kg·K)).
  bool Expression(qsizetype at, TUnitRead& u, int depth) const {
    if (!Product(at, u, depth)) return false;
    for (;;) {
      qsizetype q = Blanks(u.end);
      if (q >= n_ || s_[q] != u'/') break;
      TUnitRead below;
      if (!Product(Blanks(q + 1), below, depth)) break;
      u.under += below.over;
      u.over += below.under;
      u.end = below.end;
    }
    return true;
  }

  bool Product(qsizetype at, TUnitRead& u, int depth) const {
    if (!Factor(at, u, depth)) return false;
    static const QString kTimes = QStringLiteral(u".-*\u00B7\u22C5\u2219");
    const auto single = [](const TUnitRead& f) {
      return f.over.size() == 1 && f.under.isEmpty() ? f.over[0] : QString();
    };
    QString last = single(u);
    for (;;) {
      qsizetype q = u.end;
      const bool blank = q < n_ && s_[q].isSpace();
      if (q < n_ && kTimes.contains(s_[q]))
        q = Blanks(q + 1);
      else if (blank)
        q = Blanks(q);
      else
        break;
      TUnitRead next;
      if (!Factor(q, next, depth)) break;
      // after a blank, a word that is also a unit's symbol is a word: "(°C)
      // at inlet" is no product of a scale and an atmosphere
      if (blank && next.AName()) break;
      // "lb mol", "lb-mol", "kg-mol": the pound-mole and the kilogram-mole,
      // not a product of a mass and a mole
      if (single(next) == u"mol" && (last == u"lbm" || last == u"kg" || last == u"g")) {
        u.over[u.over.lastIndexOf(last)] = last == u"lbm"  ? QStringLiteral("lbmol")
                                           : last == u"kg" ? QStringLiteral("kmol")
                                                           : QStringLiteral("mol");
        u.end = next.end;
        last.clear();
        continue;
      }
      last = single(next);
      u.over += next.over;
      u.under += next.under;
      u.end = next.end;
    }
    return true;
  }

  bool Factor(qsizetype at, TUnitRead& u, int depth) const {
    if (at >= n_) return false;
    if (s_[at] == u'(' || s_[at] == u'[') {
      const QChar close = s_[at] == u'(' ? u')' : u']';
      const qsizetype inner = Blanks(at + 1);
      if (depth >= kMaxDepth || !Expression(inner, u, depth + 1)) return false;
      const qsizetype q = Blanks(u.end);
      if (q >= n_ || s_[q] != close) return false;
      // "P [at]", "Area (m2)": alone in brackets such a word is a unit; a
      // single letter there is still a quantity's symbol ("Gibbs (g)", "h
      // (l)"), as "(s)" and "(T)" are
      u.nameToo = u.nameToo && u.end - inner == 1;
      u.end = q + 1;
      return true;
    }
    qsizetype end = 0;
    const QString word = Word(at, end);
    if (word.isEmpty()) return false;
    // "deg C", "degrees Celsius", "deg. F", "° C"; after a degree sign a
    // scale the reader does not know ("° Ré") is still a scale, another one
    const bool degreeSign = word == u"\u00B0" || word == u"\u00BA" || word == u"\u02DA";
    if (word == u"deg" || word == u"degree" || word == u"degrees" || degreeSign) {
      qsizetype q = end;
      if (q < n_ && s_[q] == u'.') ++q;
      q = Blanks(q);
      qsizetype scaleEnd = 0;
      Word(q, scaleEnd);
      const QString scaleWord = s_.mid(q, scaleEnd - q);
      const TUnitPart* scale = UnitPartOf(scaleWord, true);
      if (scale && IsTemperatureKey(QString::fromUtf8(scale->key)))
        u.over = {QString::fromUtf8(scale->key)};
      else if (degreeSign && IsLetters(scaleWord))
        u.over = {QChar(0x00B0) + scaleWord};
      else
        return false;
      u.end = scaleEnd;
      return true;
    }
    // A pressure as the height of a column: "mm Hg", "in. Hg", "mm of Hg",
    // "cm H2O", "in WC", "in. water", "m H2O" (written as one word, "mmHg",
    // it is a part of the table).
    const auto length =
        std::find_if(std::begin(kColumnLengths), std::end(kColumnLengths),
                     [&word](const TColumnLength& l) { return word == QStringView(l.word); });
    if (length != std::end(kColumnLengths)) {
      qsizetype q = end;
      if (q < n_ && s_[q] == u'.') ++q;
      qsizetype columnEnd = 0;
      QString column = Word(Blanks(q), columnEnd);
      if (column == u"of") column = Word(Blanks(columnEnd), columnEnd);
      const auto c = std::find_if(std::begin(kColumnWords), std::end(kColumnWords),
                                  [&column](const TColumnWord& c) {
                                    return column == QString::fromUtf16(c.spelling).toLower();
                                  });
      // "in water" without the stop is as likely a place as a unit
      const bool read =
          c != std::end(kColumnWords) && (column != u"water" || word != u"in" || q > end);
      if (Blanks(q) > end && read) {
        QString key = QString::fromUtf16(length->key) +
                      (c->mercury ? QStringLiteral("Hg") : QStringLiteral("H2O"));
        u.end = columnEnd;
        if (PressureMark(u.end) < 0) key += "(g)";
        u.over = {key};
        return true;
      }
    }
    // A power after the word, as SI writes a quotient ("kJ·kg⁻¹·K⁻¹", "kJ
    // kg-1 K-1"): a power of -1 puts the part below the line, as a slash
    // does; "m⁻³" and "m^3" are "m3".
    qsizetype powerEnd = end;
    if (const int power = Power(end, powerEnd); power != 0) {
      const QString w = s_.mid(at, end - at);
      const int magnitude = power < 0 ? -power : power;
      const TUnitPart* raised =
          UnitPartOf(magnitude == 1 ? w : w + QString::number(magnitude), fold_);
      if (!raised || raised->kind == ukPercent) return false;
      // Assigned through a reference, not as "(power < 0 ? u.under :
      // u.over) = {...}": GCC 12 builds the temporary of the braced list's
      // conversion in one arm of such a conditional only, and the other arm
      // reads it uninitialised (a garbage length: "m^3" lost its part or
      // threw bad_alloc).
      QStringList& side = power < 0 ? u.under : u.over;
      side.clear();
      side.append(QString::fromUtf8(raised->key));
      u.end = powerEnd;
      return true;
    }
    const TUnitPart* part = UnitPartOf(s_.mid(at, end - at), fold_);
    if (!part) {
      // A mass and a scale written as one word, the product's sign left out
      // ("kJ/kgK", "Btu/lbmR"): no part of the table ends in a scale letter
      // after a mass, so the word reads one way only.
      const QString w = s_.mid(at, end - at);
      for (const qsizetype scaleLength : {2, 1}) {
        if (w.size() <= scaleLength) continue;
        const TUnitPart* mass = UnitPartOf(w.chopped(scaleLength), fold_);
        const TUnitPart* scale = UnitPartOf(w.right(scaleLength), fold_);
        if (mass && mass->kind == ukMass && scale &&
            IsTemperatureKey(QString::fromUtf8(scale->key))) {
          u.over = {QString::fromUtf8(mass->key), QString::fromUtf8(scale->key)};
          u.end = end;
          return true;
        }
      }
      // A pressure with its absolute or gauge mark joined to it ("kPaa",
      // "mbara", "kPag", "MPaG"): the absolute one is that pressure, the
      // gauge one another unit. Dropped as a name, its number was taken in
      // the field's unit.
      if (w.size() >= 3) {
        const QChar mark = w.back().toLower();
        const TUnitPart* pressure = UnitPartOf(w.chopped(1), fold_);
        if ((mark == u'a' || mark == u'g') && pressure && pressure->kind == ukPressure) {
          u.over = {QString::fromUtf8(pressure->key) + (mark == u'g' ? "(g)" : "")};
          u.end = end;
          return true;
        }
      }
      // A scale the reader does not know after a degree sign ("°Ré", "°De"):
      // another scale, not a name.
      if ((w.startsWith(QChar(0x00B0)) || w.startsWith(QChar(0x00BA)) ||
           w.startsWith(QChar(0x02DA))) &&
          IsLetters(w.mid(1))) {
        u.over = {QChar(0x00B0) + w.mid(1)};
        u.end = end;
        return true;
      }
      return false;
    }
    QString key = QString::fromUtf8(part->key);
    u.end = end;
    u.nameToo = part->nameToo;
    switch (part->kind) {
      case ukPressure:
      case ukPsi: {
        // Absolute or gauge: "psi(a)", "MPa abs", "bar (g)", "kPa gauge". A
        // gauge pressure is another unit: dropped as a remark, "0.1 MPa
        // (gauge)" was taken as 0.1 MPa absolute.
        const int marked = PressureMark(u.end);
        if (marked < 0) key += "(g)";
        if (marked > 0 && part->kind == ukPsi) key = QStringLiteral("psia");
        break;
      }
      case ukMass: {
        // The substance: "kg water", "lb dry air".
        qsizetype q = Blanks(u.end), wEnd = 0;
        if (q == u.end) break;
        const QString next = Word(q, wEnd);
        if (next == u"water") {
          u.end = wEnd;
        } else if (next == u"dry") {
          qsizetype airEnd = 0;
          if (Word(Blanks(wEnd), airEnd) == u"air") u.end = airEnd;
        }
        break;
      }
      case ukPercent: u.end = HumidityEnd(u.end); break;
      case ukPlain:
      case ukEnergy:
        break;
    }
    u.over = {key};
    return true;
  }

  // The power written right after a unit's word at `at` ("⁻¹", "-1",
  // "^-1", "^3", "⁻³"): -3 to 3, 0 without one; `end` is where it stops. A
  // digit without a sign or a caret is the word's own ("m3"); one that goes
  // on ("kg-12", "K-1.5", "kg-1a") is no power.
  int Power(qsizetype at, qsizetype& end) const {
    qsizetype q = at;
    const bool caret = q < n_ && s_[q] == u'^';
    if (caret) ++q;
    const bool negative = q < n_ && (s_[q] == u'-' || s_[q] == QChar(0x207B));
    if (negative) ++q;
    if (q >= n_ || (!caret && !negative)) return 0;
    const QChar d = s_[q];
    int power = 0;
    if (d >= u'1' && d <= u'3')
      power = d.unicode() - u'0';
    else if (d == QChar(0x00B9))
      power = 1;
    else if (d == QChar(0x00B2))
      power = 2;
    else if (d == QChar(0x00B3))
      power = 3;
    if (power == 0) return 0;
    ++q;
    if (q < n_ && (IsUnitWordCharacter(s_[q]) || s_[q] == QChar(0x00B9) ||
                   (IsPoint(s_[q]) && q + 1 < n_ && IsNumberDigit(s_[q + 1]))))
      return 0;
    end = q;
    return negative ? -power : power;
  }

  // After a per cent, the humidity it is of ("% RH", "% r.F.", "%rh"):
  // where it ends, `at` without one. Read here, not by a regular expression
  // matched from `at`: each match looked at the whole text, so a paste of
  // many per cent signs took a time growing with the square of its length.
  qsizetype HumidityEnd(qsizetype at) const {
    const auto wordCharacter = [this](qsizetype k) {
      return k < n_ && (s_[k].isLetterOrNumber() || s_[k] == u'_');
    };
    qsizetype q = Blanks(at);
    if (q >= n_ || s_[q].toLower() != u'r') return at;
    ++q;
    if (q < n_ && s_[q] == u'.') ++q;
    if (q < n_ && s_[q].isSpace()) ++q;
    if (q >= n_ || (s_[q].toLower() != u'h' && s_[q].toLower() != u'f')) return at;
    ++q;
    if (q < n_ && s_[q] == u'.') return wordCharacter(q + 1) ? q : q + 1;
    return wordCharacter(q) ? at : q;
  }

  // After a pressure: 1 and the end moved past an absolute mark ("abs",
  // "(a)", "(absolute)"), -1 past a gauge mark ("gauge", "gage", "g", the
  // German "(ü)", a remark in parentheses that calls it a gauge pressure),
  // 0 without one.
  int PressureMark(qsizetype& end) const {
    const qsizetype q = Blanks(end);
    const bool bracketed = q < n_ && s_[q] == u'(';
    QString mark;
    qsizetype markEnd = 0;
    if (bracketed) {
      qsizetype close = q + 1;
      while (close < n_ && s_[close] != u')' && s_[close] != u'(') ++close;
      if (close >= n_ || s_[close] != u')') return 0;
      mark = s_.mid(q + 1, close - q - 1).trimmed().toLower();
      markEnd = close + 1;
    } else {
      if (q == end) return 0;
      mark = Word(q, markEnd);
      if (markEnd < n_ && s_[markEnd] == u'.') ++markEnd;
    }
    if (mark.endsWith(u'.')) mark.chop(1);
    bool absolute = mark == u"abs" || (bracketed && mark == u"a");
    bool gauge = mark == u"g" || mark == u"\u00FC";
    for (const QString& word : mark.split(u' ', Qt::SkipEmptyParts)) {
      gauge = gauge || IsGaugeWord(word);
      absolute = absolute || word == u"absolute";
    }
    if (gauge) {
      end = markEnd;
      return -1;
    }
    if (!absolute) return 0;
    end = markEnd;
    return 1;
  }

  const QString& s_;
  const qsizetype n_;
  const bool fold_;
};

// The normalised form of a text that is one unit and nothing else (a
// remark in parentheses may follow it); empty when it is not one.
QString WholeUnitKey(const QString& text, bool fold) {
  TUnitRead u;
  const TUnitReader reader(text, fold);
  // a letter in brackets is a symbol, as before a number ("(g)")
  if (!reader.Unit(0, u) || (u.AName() && (text.startsWith(u'(') || text.startsWith(u'['))))
    return QString();
  qsizetype end = u.end;
  while (end < text.size() && text[end].isSpace()) ++end;
  return end == text.size() ? u.Key() : QString();
}

// The normalised form of a field's unit: "" without one.
QString FieldUnitKey(const QString& fieldUnit) {
  if (fieldUnit.isEmpty()) return QString();
  const QString key = WholeUnitKey(fieldUnit, false);
  return key.isEmpty() ? fieldUnit : key;
}

// Whether a normalised unit is an absolute pressure: one pressure part over
// the line, nothing below it and no gauge mark.
bool IsAbsolutePressureKey(const QString& key) {
  if (!key.endsWith(u'/')) return false;
  const QString part = key.chopped(1);
  if (part == u"psia") return true;
  return std::any_of(std::begin(kUnitParts), std::end(kUnitParts), [&part](const TUnitPart& p) {
    return p.kind == ukPressure && part == QString::fromUtf8(p.key);
  });
}

// The last character of a text, a surrogate pair as one.
QString LastCharacter(const QString& text) {
  const qsizetype n = text.size();
  if (n >= 2 && text[n - 1].isLowSurrogate() && text[n - 2].isHighSurrogate())
    return text.right(2);
  return text.right(1);
}

// What may stand right before a number (or its quotes) in a name or a
// header: a letter or a digit of the name (a subscript too), the end of a
// unit, a per cent or degree sign ("RH% 50", "P° 0.1"), a colon, an
// equals sign, a closing bracket ("P [kPa] 100"), the punctuation of a
// sentence or a quote, a list's bullet ("• 25") or an arrow ("T → 25",
// "T -> 25"). Anything else (a dash other than IsMinusDash's, a
// superscript or heavy minus, a plus-minus, a tilde, a less-than or a
// greater-than sign) may mean something the number does not say, and
// refuses the paste.
// A letter, a mark, a decimal digit or another digit-like sign (subscripts
// and superscripts): what the words around a number are made of.
bool IsWordCategory(QChar::Category c) {
  switch (c) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Other: return true;
    default: return false;
  }
}

bool MayStandBeforeANumber(const QString& before) {
  // primes after a symbol's letter ("h'' 2675", "h″ 2675")
  qsizetype primes = before.size();
  while (primes > 0 && QStringView(u"'\u2032\u2033\u2034").contains(before[primes - 1])) --primes;
  if (primes < before.size() && primes > 0 && before[primes - 1].isLetter()) return true;
  const QString character = LastCharacter(before);
  const QChar::Category category = QChar::category(character.toUcs4().value(0));
  if (IsWordCategory(category) || category == QChar::Number_Letter) return true;  // "T₁ 25"
  if (before.endsWith(u"->") || before.endsWith(u"=>")) return true;
  static const QString kSeparators = QStringLiteral(
      u":=;,.%\u00B0\u00BA)]}\uFF09\uFF3D\uFF1A\uFF1D\"\u201C\u201D\u201E\u00AB\u00BB"
      u"\u2022\u2023\u25E6\u25CF\u25AA\u2192\u21D2\u27F6\u27F9\u2794\u279C");
  return character.size() == 1 && kSeparators.contains(character[0]);
}

// ---- names ----

// A character of a word a header or a sentence puts before a number: a
// letter, a digit, a mark, a subscript or superscript ("T₁", "Tₛ"), a
// modifier letter or a prime ("h'", "h″"), a degree or per cent sign ("S°",
// "RH%"), an underscore ("T_in"), a star ("H*") or the increment ("∆T").
bool IsNameCharacter(QChar c) {
  if (IsWordCategory(c.category())) return true;
  return QStringView(u"'\u2032\u2033\u2034\u00B0\u00BA\u02DA%_*\u2206").contains(c);
}

// A word before a number with the place it has: in brackets or
// parentheses, or the last word before the number (a unit may stand in
// both).
struct TNameWord {
  QString text;
  bool bracketed = false;
  bool last = false;
};
QList<TNameWord> NameWords(const QString& before) {
  static const QString opening = QStringLiteral(u"([{\uFF08\uFF3B");
  static const QString closing = QStringLiteral(u")]}\uFF09\uFF3D");
  QList<TNameWord> words;
  int depth = 0;
  for (qsizetype p = 0; p < before.size();) {
    const QChar c = before[p];
    if (IsNameCharacter(c)) {
      const qsizetype start = p;
      while (p < before.size() && IsNameCharacter(before[p])) ++p;
      words.append({before.mid(start, p - start), depth > 0, false});
      continue;
    }
    if (opening.contains(c)) ++depth;
    if (closing.contains(c) && depth > 0) --depth;
    ++p;
  }
  if (!words.isEmpty()) words.back().last = true;
  return words;
}

// A word without the marks that may follow a symbol: primes, a degree, a
// per cent sign, a star, subscripts and superscripts ("h″", "S°", "RH%",
// "H*", "T₁", "Tₛ").
QString WithoutSymbolMarks(QString word) {
  while (!word.isEmpty()) {
    const QChar c = word.back();
    if (c.category() == QChar::Number_Other || c.category() == QChar::Letter_Modifier ||
        (c.unicode() >= 0x2090 && c.unicode() <= 0x209C) ||
        QStringView(u"'\u2032\u2033\u2034\u00B0\u00BA\u02DA%*").contains(c))
      word.chop(1);
    else
      break;
  }
  return word;
}

// What a field measures, told by its unit, as far as a property's word
// before a number may name it; mUnknown where the unit does not tell.
enum TMeasured {
  mUnknown,
  mNothing,  // a number without a unit: a quality, a fraction
  mTemperature,
  mPressure,
  mSpecificEnergy,  // an enthalpy or an energy per mass or mole
  mEntropy,
  mSpecificVolume,
  mDensity,
  mHumidity,  // a humidity's word: relative or a ratio, as its other words tell
  mRelativeHumidity,
  mHumidityRatio
};

// The words of the fields' properties and of the headers people write over
// them, in the languages of the locales the program is used in, in lower
// case: a word before a number that the reader knows is no unit. A word
// that names a quantity has it ("druck" a pressure); a qualifier, a
// symbol's word and the others have mUnknown (a symbol such as "rh" names
// none: it is as often a point or a heat rate).
const QHash<QString, TMeasured>& PropertyWords() {
  static const QHash<QString, TMeasured> kWords = [] {
    QHash<QString, TMeasured> h;
    const auto add = [&h](TMeasured m, std::initializer_list<const char16_t*> words) {
      for (const char16_t* w : words) h.insert(QString::fromUtf16(w), m);
    };
    add(mTemperature, {u"temperature", u"temp", u"tmp", u"temperatur", u"temp\u00E9rature",
                       u"s\u0131cakl\u0131k", u"sicaklik", u"\u062F\u0645\u0627",
                       u"\u062F\u0645\u0627\u06CC"});
    add(mPressure, {u"pressure", u"press", u"pres", u"druck", u"pression", u"bas\u0131n\u00E7",
                    u"basinc", u"\u0636\u063A\u0637", u"\u0627\u0644\u0636\u063A\u0637",
                    u"\u0641\u0634\u0627\u0631"});
    add(mSpecificEnergy, {u"enthalpy", u"enthalpie", u"entalpi", u"energy", u"energie",
                          u"\u00E9nergie", u"enerji"});
    add(mEntropy, {u"entropy", u"entropie", u"entropi"});
    add(mSpecificVolume, {u"volume", u"vol", u"volumen", u"hacim"});
    add(mDensity, {u"density", u"dichte", u"densit\u00E9", u"yo\u011Funluk"});
    add(mHumidity, {u"humidity", u"feuchte", u"feuchtigkeit", u"humidit\u00E9", u"nem"});
    add(mNothing, {u"quality", u"dampfgehalt", u"kuruluk"});
    add(mUnknown,
        {// English
         u"internal", u"relative", u"rel", u"ratio", u"specific", u"spec", u"value", u"reading",
         u"dry", u"bulb", u"wet", u"dew", u"point", u"saturation", u"saturated", u"sat",
         u"critical", u"crit", u"reduced", u"absolute", u"abs", u"inlet", u"outlet", u"ambient",
         u"state", u"liquid", u"vapor", u"vapour", u"steam", u"water", u"air", u"gas",
         u"mixture", u"weight", u"molecular", u"molar", u"mass", u"heat", u"factor",
         u"compressibility", u"fugacity", u"acentric", u"excess", u"reference", u"phase", u"phi",
         u"rho", u"omega", u"gamma", u"theta", u"rh", u"max", u"min", u"mean", u"average",
         u"avg", u"nominal", u"design", u"set", u"setpoint", u"actual", u"measured", u"given",
         u"input", u"output", u"result", u"total", u"typical", u"limit", u"initial", u"final",
         u"approx", u"approximately", u"ca", u"fraction", u"content", u"latent", u"dbt", u"wbt",
         u"dpt", u"ah",
         // German
         u"spezifisches", u"spezifische", u"spez", u"innere", u"wert", u"taupunkt", u"sättigung",
         u"sättigungsdruck", u"sättigungstemperatur", u"sattdampf", u"luft", u"wasser", u"dampf",
         u"eintritt", u"austritt", u"umgebung", u"rf", u"mittel", u"mittelwert", u"nennwert",
         u"sollwert", u"istwert", u"messwert", u"anteil", u"gehalt", u"absolut",
         // French
         u"massique", u"volumique", u"interne", u"titre", u"masse", u"valeur", u"rosée",
         u"entrée", u"sortie", u"ambiante", u"spécifique", u"vapeur", u"eau", u"hr", u"moyenne",
         u"nominale", u"consigne", u"mesurée", u"absolue", u"latente", u"teneur",
         // Turkish
         u"özgül", u"ozgul", u"bağıl", u"değer", u"doyma", u"buhar", u"su", u"hava",
         // Arabic
         u"درجة", u"الحرارة", u"حرارة", u"المحتوى", u"الحراري", u"الإنثالبي", u"الانثالبي",
         u"الإنتروبي", u"الانتروبي", u"الحجم", u"النوعي", u"الطاقة", u"الداخلية", u"الرطوبة",
         u"النسبية", u"القيمة", u"الكثافة", u"التشبع",
         // Persian
         u"آنتالپی", u"آنتروپی", u"حجم", u"ویژه", u"انرژی", u"درونی", u"رطوبت", u"نسبی",
         u"مقدار", u"چگالی", u"اشباع", u"کیفیت"});
    return h;
  }();
  return kWords;
}
bool IsPropertyWord(const QString& lower) { return PropertyWords().contains(lower); }

// The endings of German compounds of a property's word
// ("Eintrittstemperatur", "Absolutdruck", "Verdampfungsenthalpie",
// "Wassergehalt"), with the quantity they name: no unit ends so.
const std::pair<const char16_t*, TMeasured> kCompoundEndings[] = {
    {u"temperatur", mTemperature}, {u"druck", mPressure},     {u"enthalpie", mSpecificEnergy},
    {u"energie", mSpecificEnergy}, {u"entropie", mEntropy},    {u"volumen", mSpecificVolume},
    {u"dichte", mDensity},         {u"feuchte", mHumidity},    {u"feuchtigkeit", mHumidity},
    {u"gehalt", mUnknown},         {u"anteil", mUnknown},      {u"wert", mUnknown}};

// The compound's ending a word in lower case has, or null.
const std::pair<const char16_t*, TMeasured>* CompoundEnding(const QString& lower) {
  for (const auto& e : kCompoundEndings)
    if (const QStringView ending(e.first); lower.size() > ending.size() && lower.endsWith(ending))
      return &e;
  return nullptr;
}

// Words of a sentence that may stand right before its number outside
// brackets ("T at 25", "The temperature is 25").
bool IsSentenceWord(const QString& lower) {
  static const QSet<QString> words = {
      "at", "in", "of", "is", "are", "was", "to", "for", "the", "and", "or", "by", "equals",
      "von", "bei", "im", "am", "ist", "der", "die", "das", "est", "de", "du", "des", "la",
      "le", "les", QString::fromUtf16(u"à"), "en", "vaut", QString::fromUtf16(u"beträgt"),
      "about", "exactly", "ca", "etwa", "environ"};
  return words.contains(lower);
}

// What follows a symbol's letter as its subscript, in lower case ("Tsat",
// "hfg", "Tdb", "Pc", "T_in").
bool IsSubscript(const QString& lower) {
  static const QSet<QString> subscripts = {
      "sat", "s", "f", "g", "fg", "l", "v", "lv", "in", "out", "i", "o", "e", "db", "wb", "dp",
      "dew", "wet", "dry", "c", "cr", "crit", "r", "red", "min", "max", "ref", "amb", "a", "b",
      "t", "tot", "w", "ws", "abs", "0", "mix", "liq", "vap"};
  return subscripts.contains(lower);
}

// Whether a word in brackets before a number names what is measured: a
// property's symbol or word ("T", "Temp", "Pressure", "h", "φ", "RH",
// "T₁", "h'", "Tsat", "T_in"), a qualifier that is a symbol's subscript
// ("T (in)", "h (g)"), an identifier of a state, a line or a fluid
// ("State1", "R134a"). In brackets a header writes the unit ("P [kPaa]",
// "P (psid)"): any other word there may be one the reader does not know.
bool IsKnownName(const QString& word) {
  const QString plain = WithoutSymbolMarks(word);
  const QStringList parts = plain.split(u'_');
  const QString base = parts.front();
  if (base.isEmpty()) return false;
  QString lower = base.toLower();
  // an elided article or preposition ("d'entrée", "l'air")
  if (const qsizetype apostrophe = lower.lastIndexOf(u'\''); apostrophe > 0)
    lower = lower.mid(apostrophe + 1);
  const bool digits =
      std::any_of(base.begin(), base.end(), [](QChar c) { return IsNumberDigit(c); });
  const bool known =
      IsPropertyWord(lower) || CompoundEnding(lower) || IsSubscript(lower) ||
      (base[0].isLetter() && (base.size() == 1 || IsSubscript(lower.mid(1)))) ||
      (base[0].isLetter() && digits);  // "State1", "T1", "R134a"
  if (!known) return false;
  return std::all_of(parts.begin() + 1, parts.end(), [](const QString& sub) {
    const QString s = WithoutSymbolMarks(sub).toLower();
    return s.isEmpty() || s.size() == 1 || AllDigits(s) || IsSubscript(s) || IsPropertyWord(s);
  });
}

// What a unit's part measures, as far as a short word before a number may
// be read for the field's own unit: a scale, a pressure, a volume, a mass or
// a per cent; qOther for the rest.
enum TQuantity { qOther, qTemperature, qPressure, qVolume, qMass, qPercent, qEnergy };
TQuantity QuantityOf(const QString& key) {
  if (IsTemperatureKey(key)) return qTemperature;
  for (const TUnitPart& p : kUnitParts)
    if (p.kind == ukEnergy && key == QString::fromUtf8(p.key)) return qEnergy;
  QString plain = key;
  if (plain.endsWith(u"(g)")) plain.chop(3);
  if (plain == u"psi" || IsAbsolutePressureKey(plain + u'/')) return qPressure;
  if (key == u"m3" || key == u"dm3" || key == u"cm3" || key == u"ft3" || key == u"in3")
    return qVolume;
  for (const TUnitPart& p : kUnitParts)
    if (key == QString::fromUtf8(p.key)) {
      if (p.kind == ukMass) return qMass;
      if (p.kind == ukPercent) return qPercent;
    }
  return qOther;
}

// Short units the unit reader leaves to the names, because their letters
// are also a symbol with a subscript, a symbol alone or a word ("dl" as
// d_l, "Ws" as W_s, "Re" as R_e, "m" the mass, "at" a preposition): by
// what they measure. Where a unit of the field's quantity may stand before
// its number they are that unit, never the field's own; read as a name,
// their number was taken in the field's unit ("v [dl] 5" as 5 m³/kg).
// A pressure as a height is also a length alone ("head [m] 10") or a
// column without its length: those of the column's reader.
struct TShortUnit {
  const char16_t* spelling;
  TQuantity quantity;
};
const TShortUnit kShortUnits[] = {
    // the Réaumur scale without its accent
    {u"Re", qTemperature},
    // the millibar's short form, the technical atmosphere
    {u"mb", qPressure}, {u"at", qPressure},
    // the litre with the SI prefixes and its short forms, the cubes of
    // lengths, the normal and standard cubic metres, US volumes
    {u"dl", qVolume}, {u"cl", qVolume}, {u"hl", qVolume}, {u"kl", qVolume}, {u"ul", qVolume},
    {u"\u00B5l", qVolume}, {u"\u03BCl", qVolume}, {u"lt", qVolume}, {u"ltr", qVolume},
    {u"mm3", qVolume}, {u"km3", qVolume}, {u"um3", qVolume}, {u"\u00B5m3", qVolume},
    {u"\u03BCm3", qVolume}, {u"yd3", qVolume}, {u"Nm3", qVolume}, {u"Sm3", qVolume},
    {u"cf", qVolume}, {u"cuft", qVolume}, {u"gal", qVolume}, {u"qt", qVolume},
    {u"pt", qVolume},
    // the joule and the watt-second and -hour with the SI prefixes, the
    // electronvolt, the erg, the therm, the British unit in thousands
    {u"mJ", qEnergy}, {u"GJ", qEnergy}, {u"Ws", qEnergy}, {u"WS", qEnergy},
    {u"kWs", qEnergy},
    {u"MWs", qEnergy}, {u"Wh", qEnergy}, {u"MWh", qEnergy}, {u"GWh", qEnergy},
    {u"eV", qEnergy}, {u"erg", qEnergy}, {u"therm", qEnergy}, {u"thm", qEnergy},
    {u"kBtu", qEnergy}, {u"MBtu", qEnergy}, {u"MMBtu", qEnergy}, {u"Mcal", qEnergy},
    // masses of the humidity ratios in thousandths and millionths
    {u"mg", qMass}, {u"\u00B5g", qMass}, {u"\u03BCg", qMass}, {u"ug", qMass},
    {u"oz", qMass}};

// A word that is a unit of what the field measures in any letter case, or
// a letter that is both a symbol and a unit ("k", "f", "c" in a
// temperature's field, "l" in a volume's, "g" in a humidity ratio's, "of",
// "OC"): its normalised key, empty when it is none. Dropped as a name, its
// number would be taken in the field's unit ("T [k] 300" as 300 °C); "g"
// and "f" stay the vapour's and the liquid's subscripts in the other fields
// ("h (g) 2675").
QString UnitOfTheFieldsQuantity(const QString& word, const QString& fieldKey) {
  const QString w = PlainUnitWord(word);
  const QString fieldPart = fieldKey.section(u'/', 0, 0).section(u'*', 0, 0);
  const TQuantity quantity = QuantityOf(fieldPart);
  if (quantity == qOther) return QString();
  for (const TUnitPart& p : kUnitParts)
    if (w.compare(QString::fromUtf8(p.spelling), Qt::CaseInsensitive) == 0 &&
        QuantityOf(QString::fromUtf8(p.key)) == quantity)
      return QString::fromUtf8(p.key);
  // Read only as spelt: in another letter case a symbol ("hg" the vapour's
  // enthalpy, "M" the molar mass, "ws" the humidity ratio at saturation)
  static const QSet<QString> kExactSpellings = {
      QStringLiteral("Re"), QStringLiteral("m"),  QStringLiteral("Hg"), QStringLiteral("WS"),
      QStringLiteral("CE"), QStringLiteral("Ws"), QStringLiteral("eV")};
  const auto spelt = [&w](const QString& spelling) {
    return w.compare(spelling, kExactSpellings.contains(spelling) ? Qt::CaseSensitive
                                                                  : Qt::CaseInsensitive) == 0;
  };
  if (quantity == qPressure) {
    for (const TColumnLength& l : kColumnLengths)
      if (const QString key = QString::fromUtf16(l.key); spelt(key)) return key;
    for (const TColumnWord& c : kColumnWords)
      if (const QString spelling = QString::fromUtf16(c.spelling);
          !c.sentenceWord && spelt(spelling))
        return spelling;
  }
  for (const TShortUnit& u : kShortUnits)
    if (const QString spelling = QString::fromUtf16(u.spelling);
        u.quantity == quantity && spelt(spelling))
      return spelling;
  // a temperature's symbol with its scale's capital joined ("TF 77", "TC
  // 25"); a small letter is a subscript ("Tc", the critical temperature),
  // and another symbol's capital no scale ("HR", "rF": a humidity)
  if (quantity == qTemperature && w.size() == 2 && (w[0] == u'T' || w[0] == u't'))
    if (const TUnitPart* scale = UnitPartOf(w.mid(1), false);
        scale && QuantityOf(QString::fromUtf8(scale->key)) == qTemperature)
      return QString::fromUtf8(scale->key);
  return QString();
}

// Whether a word outside brackets reads as a unit or a part of one. What a
// unit can be is closed: the unit reader's parts in any letter case, with
// an SI prefix ("mJ", "GJ", "dbar", "mmol", "mK"), a column's length and
// its mercury or water joined ("cmHg", "mWC"), a pressure with an absolute,
// gauge, differential or vacuum mark joined ("kPaabs", "psid", "inHgV"), a
// column's length or water alone ("mm", "ft", "WC", "Hg"), and the lengths
// and degrees spelt out that no field's unit holds ("meter", "Grad",
// "degrees"). What a name can be is not: an engineer's symbols with any subscript ("Pevap", "T_hot",
// "Tset", "Td"), headings in any language ("Superheat", "Vorlauf",
// "Température extérieure"). So only a word that may be a unit is refused
// (dropped, its number would be read in the field's unit), and every other
// is a name. A part that is also a word or a symbol ("g", "l", "at", "N",
// "m2") stays a name, alone and after a prefix ("hg", "dl": h_g and d_l).
bool ReadsAsAUnit(const QString& word) {
  const QString w = PlainUnitWord(word);
  const auto unitPart = [](const QString& part) {
    const TUnitPart* p = UnitPartOf(part, false);
    return p && !p->nameToo ? p : nullptr;
  };
  if (unitPart(w)) return true;
  for (const char16_t* prefix :
       {u"da", u"k", u"M", u"G", u"m", u"c", u"d", u"h", u"\u00B5", u"\u03BC", u"u", u"n"}) {
    const QString pre = QString::fromUtf16(prefix);
    if (w.size() <= pre.size() || !w.startsWith(pre)) continue;
    const QString rest = w.mid(pre.size());
    // the prefixed part as spelt; of the scales only the kelvin takes a
    // prefix ("mK"): "hr" is no hecto-Rankine
    if (const TUnitPart* p = unitPart(rest);
        p && rest == QString::fromUtf8(p->spelling) &&
        (!IsTemperatureKey(QString::fromUtf8(p->key)) || rest == u"K"))
      return true;
  }
  // A pressure: a part of the table ("ksi" too), or a column's length and
  // its mercury or water joined ("cmHg", "mWC", "mmAq"; "mwater" is m_water).
  const auto pressure = [&unitPart](const QString& part) {
    if (const TUnitPart* p = unitPart(part))
      return p->kind == ukPressure || p->kind == ukPsi || qstrcmp(p->key, "ksi") == 0;
    for (const TColumnLength& l : kColumnLengths) {
      const QString length = QString::fromUtf16(l.word);
      if (part.size() <= length.size() || !part.startsWith(length, Qt::CaseInsensitive)) continue;
      const QString rest = part.mid(length.size());
      for (const TColumnWord& c : kColumnWords)
        if (QStringView(c.spelling) != u"water" &&
            rest.compare(QStringView(c.spelling), Qt::CaseInsensitive) == 0)
          return true;
    }
    return false;
  };
  if (pressure(w)) return true;
  // with an absolute, gauge, differential or vacuum mark joined ("kPaa",
  // "MPag", "psid", "inHgV", "barü")
  for (const char16_t* mark : {u"abs", u"vac", u"a", u"g", u"d", u"v", u"\u00FC"}) {
    const QString m = QString::fromUtf16(mark);
    if (w.size() > m.size() && w.endsWith(m, Qt::CaseInsensitive) && pressure(w.chopped(m.size())))
      return true;
  }
  for (const TColumnLength& l : kColumnLengths)
    if (const QString length = QString::fromUtf16(l.word);
        length.size() >= 2 && length != u"in" && w.compare(length, Qt::CaseInsensitive) == 0)
      return true;
  for (const TColumnWord& c : kColumnWords)
    if (const QString column = QString::fromUtf16(c.spelling);
        !c.sentenceWord && column != u"H2O" && w == column)
      return true;
  static const QSet<QString> kSpelt = {
      QStringLiteral("meter"),   QStringLiteral("meters"),  QStringLiteral("metre"),
      QStringLiteral("metres"),  QStringLiteral("grad"),    QStringLiteral("deg"),
      QStringLiteral("degree"),  QStringLiteral("degrees"), QString::fromUtf16(u"degr\u00E9"),
      QString::fromUtf16(u"degr\u00E9s")};
  return kSpelt.contains(w.toLower());
}

// A difference: its sign before a symbol ("ΔP", "∆T"), a differential's
// d before a capital symbol ("dT", "dP"; "Td" and "dp", the dew point,
// stay names) or a word that names one ("Delta T", "Pressure drop",
// "Druckverlust", "perte de charge", "Differenzdruck"): no value of the
// property, and a difference of temperatures is none in another scale.
bool IsDifference(const QString& word) {
  if (word.startsWith(QChar(0x0394)) || word.startsWith(QChar(0x2206))) return true;
  if (word == u"dT" || word == u"dP") return true;
  static const char16_t* const kWords[] = {
      u"delta",   u"drop",    u"difference", u"differential", u"diff",  u"rise",  u"loss",
      u"differenz", u"verlust",  u"abfall",       u"anstieg", u"perte", u"chute",
      u"\u00E9cart", u"diff\u00E9rence"};
  const QString lower = word.toLower();
  return std::any_of(std::begin(kWords), std::end(kWords), [&lower](const char16_t* w) {
    const QStringView part(w);
    // also a German compound's part: "Druckverlust", "Differenzdruck"
    return lower == part ||
           (part.size() >= 6 && (lower.endsWith(part) || lower.startsWith(part)));
  });
}

// What a field measures, told by its unit (TMeasured).
TMeasured MeasuredBy(const QString& fieldKey) {
  if (fieldKey.isEmpty()) return mNothing;
  if (!fieldKey.contains(u'/')) return mUnknown;
  const QStringList over = fieldKey.section(u'/', 0, 0).split(u'*', Qt::SkipEmptyParts);
  const QStringList under = fieldKey.section(u'/', 1).split(u'*', Qt::SkipEmptyParts);
  QList<TQuantity> o, u;
  for (const QString& k : over) o.append(QuantityOf(k));
  for (const QString& k : under) u.append(QuantityOf(k));
  if (o.size() != 1) return mUnknown;
  if (u.isEmpty()) {
    if (o[0] == qTemperature) return mTemperature;
    if (o[0] == qPressure) return mPressure;
    if (o[0] == qPercent) return mRelativeHumidity;
    return mUnknown;
  }
  if (o[0] == qEnergy && u == QList<TQuantity>{qMass}) return mSpecificEnergy;
  if (o[0] == qEnergy && u.size() == 2 && u.contains(qMass) && u.contains(qTemperature))
    return mEntropy;
  if (o[0] == qVolume && u == QList<TQuantity>{qMass}) return mSpecificVolume;
  if (o[0] == qMass && u == QList<TQuantity>{qVolume}) return mDensity;
  if (o[0] == qMass && u == QList<TQuantity>{qMass}) return mHumidityRatio;
  return mUnknown;
}

// The quantity a property's word names (PropertyWords), also at the end
// of a German compound ("Eintrittstemperatur", "Dampfdruck"); mUnknown
// for any other word.
TMeasured NamedBy(const QString& word) {
  QString lower = WithoutSymbolMarks(word).toLower();
  // an elided article or preposition ("d'entrée", "l'air")
  if (const qsizetype apostrophe = lower.lastIndexOf(u'\''); apostrophe > 0)
    lower = lower.mid(apostrophe + 1);
  if (const TMeasured named = PropertyWords().value(lower, mUnknown); named != mUnknown)
    return named;
  const auto* compound = CompoundEnding(lower);
  return compound ? compound->second : mUnknown;
}

// A word before a number that makes it a gauge or vacuum pressure: a gauge
// word ("gauge", "vac"), the German "ü" and its words, a lone "g" ("P (g)")
// or a pressure's symbol with one as its subscript ("Pg", "P_g",
// "Pgauge", "p_vac").
bool IsGaugeMark(const QString& word) {
  const QString w = WithoutSymbolMarks(word).toLower();
  if (IsGaugeWord(w) || w == u"g" || w == u"\u00FC" || w == u"\u00FCberdruck" ||
      w == u"unterdruck" || w == u"vakuum")
    return true;
  if (!w.startsWith(u'p')) return false;
  QString sub = w.mid(1);
  if (sub.startsWith(u'_')) sub.remove(0, 1);
  return sub == u"g" || IsGaugeWord(sub);
}

// A sign written as a word ("minus 25"): dropped with a name, it left the
// positive number ("plus" is refused with it: the sign is typed, not read
// from words).
bool IsSignWord(const QString& word) {
  static const QSet<QString> words = [] {
    QSet<QString> set;
    for (const char16_t* w :
         {u"minus", u"negative", u"neg", u"negativ", u"negatif", u"n\u00E9gatif",
          u"n\u00E9gative", u"moins", u"eksi", u"menos", u"negativo", u"minusgrade", u"plus",
          u"positive", u"\u0645\u0646\u0641\u06CC", u"\u0633\u0627\u0644\u0628"})
      set.insert(QString::fromUtf16(w));
    return set;
  }();
  return words.contains(word.toLower());
}


// A comparison right before the number ("below 5", "T over 25", "less than
// 5", "au-dessus de 0", "T ≤ 25", "T >= 25"): it states a bound, not the
// value, and a row computed at the bound is one the text does not give.
// An estimate in words ("approx. 25 °C", "ca. 25", "about 25") gives the
// value it means and stays a name, as any other word; the tilde and its
// kin are signs ("~25" is about 25 or up to 25). Only the last words
// before the number are one: elsewhere a word is the label's ("Under
// floor 25"), and so is a symbol that holds its letters ("Tunder"). The
// text of the comparison, or an empty one.
QString TheBound(const QString& before, const QList<TNameWord>& words) {
  static const QString kSigns =
      QStringLiteral(u"<>\u2264\u2265\u2266\u2267\u2A7D\u2A7E~\u2248\u2243\u2272\u2273");
  const QString trimmed = before.trimmed();
  if (!trimmed.isEmpty() && !trimmed.endsWith(u"->") && !trimmed.endsWith(u"=>")) {
    // "<=", ">=", "~="
    if (trimmed.size() >= 2 && trimmed.back() == u'=' &&
        kSigns.contains(trimmed[trimmed.size() - 2]))
      return trimmed.right(2);
    if (kSigns.contains(trimmed.back())) return trimmed.right(1);
  }
  // the last word or words, in any letter case
  static const QList<QStringList> kPhrases = [] {
    QList<QStringList> phrases;
    for (const char16_t* p :
         {u"below", u"above", u"under", u"over", u"less than", u"more than", u"greater than",
          u"lower than", u"higher than", u"up to", u"at least", u"at most",
          u"unter", u"\u00FCber", u"unterhalb", u"oberhalb", u"bis", u"bis zu", u"mindestens",
          u"h\u00F6chstens", u"weniger als", u"mehr als", u"gr\u00F6\u00DFer als",
          u"kleiner als",
          u"sous", u"au dessus", u"au dessus de", u"au dessous de", u"en dessous de",
          u"moins de", u"plus de", u"inf\u00E9rieur \u00E0", u"inf\u00E9rieure \u00E0",
          u"sup\u00E9rieur \u00E0", u"sup\u00E9rieure \u00E0", u"jusqu'\u00E0", u"au moins",
          u"au plus"})
      phrases.append(QString::fromUtf16(p).split(u' '));
    return phrases;
  }();
  for (const QStringList& phrase : kPhrases) {
    if (phrase.size() > words.size()) continue;
    const qsizetype first = words.size() - phrase.size();
    bool same = true;
    for (qsizetype i = 0; same && i < phrase.size(); ++i)
      same = !words[first + i].bracketed &&
             words[first + i].text.compare(phrase[i], Qt::CaseInsensitive) == 0;
    if (same) {
      // as the text writes it ("au-dessus de")
      qsizetype at = before.size();
      for (qsizetype i = words.size() - 1; i >= first; --i)
        at = before.lastIndexOf(words[i].text, at - words[i].text.size());
      return before.mid(at, before.lastIndexOf(words.back().text) + words.back().text.size() - at);
    }
  }
  return QString();
}

// A unit written as an abbreviation with full stops as the last word before
// the number ("w.c.", "m.c.a.", "at.a", "p.s.i.g.", "in. w.c."): the letters
// without their stops read as a unit, in capitals too where the stops part
// several letters. Dropped as a name, its number was read in the field's
// unit. The abbreviation as the text writes it, or an empty text.
QString ADottedUnit(const QString& before) {
  static const QRegularExpression kBlanks(QStringLiteral(u"\\s+"));
  const QStringList tokens = before.split(kBlanks, Qt::SkipEmptyParts);
  if (tokens.isEmpty()) return QString();
  QString last = tokens.back();
  while (!last.isEmpty() && (last.back() == u':' || last.back() == u'=')) last.chop(1);
  static const QRegularExpression kInnerStop(QStringLiteral(u"\\p{L}\\.\\p{L}"));
  if (!kInnerStop.match(last).hasMatch()) return QString();
  const auto unit = [](QString letters) {
    letters.remove(u'.');
    return ReadsAsAUnit(letters) || ReadsAsAUnit(letters.toUpper());
  };
  // "in. w.c.": the length and its column
  if (tokens.size() >= 2 && tokens[tokens.size() - 2].endsWith(u'.') &&
      unit(tokens[tokens.size() - 2] + last))
    return tokens[tokens.size() - 2] + u' ' + last;
  return unit(last) ? last : QString();
}

bool IsBelowZero(const QString& first, const QString& second) {
  static const QSet<QString> below = {QStringLiteral("below"), QStringLiteral("under"),
                                      QStringLiteral("unter"), QStringLiteral("sous")};
  static const QSet<QString> zero = {QStringLiteral("zero"), QStringLiteral("null"),
                                     QString::fromUtf16(u"z\u00E9ro")};
  return below.contains(first.toLower()) && zero.contains(second.toLower());
}

// A unit's symbol read from one word that ends in a full stop, with more
// words after it, is an abbreviation that starts a name ("Mol. weight",
// "Atm. pressure"): a symbol takes no full stop. Without the stop the word
// is still a unit ("mol 18", "kPa reading 100": taken as a name, the number
// would be read in the field's unit).
bool AnAbbreviation(const QString& before, const TUnitRead& u) {
  if (u.over.size() + u.under.size() != 1 || u.end + 1 >= before.size() ||
      before[u.end] != u'.' || !before[u.end + 1].isSpace())
    return false;
  qsizetype q = u.end + 1;
  while (q < before.size() && before[q].isSpace()) ++q;
  return q < before.size() && before[q].isLetter();
}

// 4. Check what stands around it. Before the number a name ("T = ") is
// dropped; a unit, there or after it, must be the field's own: another
// ("100 kPa" or "P (kPa): 100" into a field in MPa) would be read a
// thousand times too large. A number in parentheses is refused (accounts
// write a negative number so: "(40)" is -40 there, 40 elsewhere), and so is
// one with a character right before it that is no sign the reader knows:
// dropped with the name, it would leave the positive number. Text after the
// number that is no unit is refused as such, never as another unit.
void CheckAroundTheNumber(QString before, QString after, const QString& fieldUnit,
                          TPastedNumber& r) {
  // Invisible marks (the direction marks right-to-left text carries, a
  // zero-width space) are neither a name nor a unit: "40" followed by a
  // right-to-left mark is the number alone.
  for (QString* around : {&before, &after}) {
    around->removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    *around = around->trimmed();
  }
  // Quotes around the number, or around the number and its unit, are no name
  // and no unit: the results' export quotes a number written with a decimal
  // comma ("-40,5"). A closing quote alone stays a unit (40" is 40 inches).
  // A sign before the quotes is the number's: -"40" is -40.
  static const QString quotes = QStringLiteral(u"\"\u201C\u201D\u201E\u00AB\u00BB");
  if (!before.isEmpty() && quotes.contains(before.back()) && !after.isEmpty() &&
      quotes.contains(after.back())) {
    before = before.chopped(1).trimmed();
    after = after.chopped(1).trimmed();
    if (!before.isEmpty() && (before.back() == u'-' || before.back() == u'+')) {
      if (r.Text.startsWith(u'-') || r.Text.startsWith(u'+')) {
        r.Outcome = TPastedNumber::poNotANumber;  // two signs
        return;
      }
      r.Text.prepend(before.back());
      before = before.chopped(1).trimmed();
    }
  }
  static const QString opening = QStringLiteral(u"([\uFF08\uFF3B");
  static const QString closing = QStringLiteral(u")]\uFF09\uFF3D");
  if (!before.isEmpty() && opening.contains(before.back()) && !after.isEmpty() &&
      (closing.contains(after.front()) || closing.contains(after.back()))) {
    r.Outcome = TPastedNumber::poParenthesised;  // "(40)", "(40 °C)"
    return;
  }
  const QString fieldKey = FieldUnitKey(fieldUnit);
  // A gauge pressure is no absolute one, however its unit is written ("Gauge
  // pressure (MPa): 0.1", "P (MPa, gauge)", "Pg", "P (g)"): taken, it would
  // be read an atmosphere too low.
  const bool absolutePressure = IsAbsolutePressureKey(fieldKey);
  const QList<TNameWord> words = NameWords(before);
  if (const QString bound = TheBound(before, words); !bound.isEmpty()) {
    r.Outcome = TPastedNumber::poBound;
    r.Sign = bound;
    return;
  }
  // (one the unit reader reads whole, "in.Hg", is compared with the
  // field's below)
  const auto readWhole = [&before](const QString& dotted) {
    const qsizetype at = before.lastIndexOf(dotted);
    TUnitRead u;
    return at >= 0 && TUnitReader(before, false).Unit(at, u) && u.end >= at + dotted.size();
  };
  if (const QString dotted = ADottedUnit(before); !dotted.isEmpty() && !readWhole(dotted)) {
    r.Outcome = TPastedNumber::poUnreadText;
    r.Unit = dotted;
    r.UnitPlace = TPastedNumber::upBefore;
    return;
  }
  for (qsizetype i = 0; i < words.size(); ++i) {
    const TNameWord& w = words[i];
    if (IsSignWord(w.text)) {
      r.Outcome = TPastedNumber::poSignWord;
      r.Sign = w.text;
      return;
    }
    // "below zero 25", "unter Null 25": a negative number in words
    if (i > 0 && IsBelowZero(words[i - 1].text, w.text)) {
      r.Outcome = TPastedNumber::poSignWord;
      r.Sign = words[i - 1].text + u' ' + w.text;
      return;
    }
    // a difference is another quantity, with a unit or without
    if (IsDifference(w.text)) {
      r.Outcome = TPastedNumber::poOtherQuantity;
      r.Label = w.text;
      return;
    }
    if (absolutePressure && IsGaugeMark(w.text)) {
      r.Outcome = TPastedNumber::poOtherUnit;
      r.Unit = w.text;
      r.UnitPlace = TPastedNumber::upBefore;
      r.Gauge = true;
      return;
    }
  }
  // Before the number: every unit that starts at a word or a bracket ("P
  // (kPa):", "s [kJ/(kg·K)]", "T/°C", "P_kPa") is compared with the
  // field's; the other words are names (see below).
  const TUnitReader reader(before, false);
  qsizetype unitEnd = -1;
  for (qsizetype p = 0; p < before.size();) {
    const QChar c = before[p];
    const bool wordStart = IsUnitWordCharacter(c) && (p == 0 || !IsUnitWordCharacter(before[p - 1]));
    TUnitRead u;
    // A unit's letters joined by a hyphen to digits are a tag ("R-22",
    // "K-101"): the label's, as FindTheNumber reads them.
    const auto aTag = [&before](const TUnitRead& u) {
      return u.end + 1 < before.size() && before[u.end] == u'-' && IsNumberDigit(before[u.end + 1]);
    };
    if ((wordStart || c == u'(' || c == u'[') && reader.Unit(p, u) && !u.AName() &&
        !(wordStart && (AnAbbreviation(before, u) || aTag(u)))) {
      if (u.end < before.size() && before[u.end] == u'/') {
        // a unit that goes on with what is none ("kJ/foo")
        qsizetype end = u.end;
        while (end < before.size() && !before[end].isSpace()) ++end;
        r.Outcome = TPastedNumber::poUnreadText;
        r.Unit = before.mid(p, end - p);
        r.UnitPlace = TPastedNumber::upBefore;
        return;
      }
      if (u.Key() != fieldKey) {
        r.Outcome = TPastedNumber::poOtherUnit;
        r.Unit = before.mid(p, u.end - p).trimmed();  // as the text writes it
        r.UnitPlace = TPastedNumber::upBefore;
        r.Gauge = absolutePressure && u.Key().contains(u"(g)");
        return;
      }
      unitEnd = u.end;
      p = u.end;
    } else if (wordStart) {
      const qsizetype start = p;
      while (p < before.size() && IsUnitWordCharacter(before[p])) ++p;
      if (absolutePressure && IsGaugeWord(before.mid(start, p - start))) {
        r.Outcome = TPastedNumber::poOtherUnit;
        r.Unit = before.mid(start, p - start);
        r.UnitPlace = TPastedNumber::upBefore;
        r.Gauge = true;
        return;
      }
      // A quotient the reader cannot read whose side is an area or a volume
      // ("N/m²", "kgf/cm²", "lbf/in2") is a unit, not a name like "A/B":
      // dropped, its value was taken in the field's unit (101325 MPa).
      if (p < before.size() && before[p] == u'/') {
        qsizetype q = p + 1;
        while (q < before.size() && IsUnitWordCharacter(before[q])) ++q;
        if (IsAreaOrVolume(before.mid(start, p - start)) ||
            IsAreaOrVolume(before.mid(p + 1, q - p - 1))) {
          r.Outcome = TPastedNumber::poUnreadText;
          r.Unit = before.mid(start, q - start);
          r.UnitPlace = TPastedNumber::upBefore;
          return;
        }
      }
    } else {
      ++p;
    }
  }
  // A unit may end the text before the number ("℃ 25").
  if (!before.isEmpty() && unitEnd != before.size() && !MayStandBeforeANumber(before)) {
    r.Outcome = TPastedNumber::poStrangeSign;
    r.Sign = LastCharacter(before);
    return;
  }
  r.Dropped = !before.isEmpty();
  // A reader can tell a name from a unit only by knowing it. Where a unit
  // may stand before the number, in brackets or as the last word, a word
  // that is no unit must be a name the reader knows ("T", "Pressure", "h'",
  // "State1"); any other may be a unit it does not know ("P [kPaa] 100",
  // "P (inWC) 10"), and dropped, its number would be taken in the field's
  // unit. Where the text names the field's own unit, before the number or
  // after it, the other words are a name ("Temp (°C) at inlet 25").
  const auto checkNames = [&words, &r, &fieldKey, &before] {
    // A dash alone in brackets ("φ [-]") or "fraction" marks a number
    // without a unit: in a field with one, a relative humidity of 0.5 would
    // be taken as 0.5 %.
    if (!fieldKey.isEmpty()) {
      static const QRegularExpression dimensionless(
          QStringLiteral(u"[\\[(]\\s*[-\u2012-\u2015\u2212]\\s*[\\])]"));
      if (const QRegularExpressionMatch m = dimensionless.match(before); m.hasMatch()) {
        r.Outcome = TPastedNumber::poOtherUnit;
        r.Unit = m.captured();
        r.UnitPlace = TPastedNumber::upBefore;
        return;
      }
    }
    for (const TNameWord& w : words) {
      if (!w.bracketed && !w.last) continue;
      const QString unit = UnitOfTheFieldsQuantity(w.text, fieldKey);
      // "The temperature of 25", "P at 1", a heading's "Pressure In": a
      // sentence's word, not "oF" or the technical atmosphere; in capitals
      // ("T OF 77") it may be either, and is read as the unit
      const QString lower = w.text.toLower();
      const bool asAWord = w.text == lower || w.text == lower.left(1).toUpper() + lower.mid(1);
      if (!w.bracketed && IsSentenceWord(lower) && (unit.isEmpty() || asAWord)) continue;
      if (!fieldKey.isEmpty() && w.text.compare(u"fraction", Qt::CaseInsensitive) == 0) {
        r.Outcome = TPastedNumber::poOtherUnit;
        r.Unit = w.text;
        r.UnitPlace = TPastedNumber::upBefore;
        return;
      }
      if (!unit.isEmpty()) {
        if (unit + u'/' == fieldKey) continue;  // "T (c) 25" in °C
        r.Outcome = TPastedNumber::poOtherUnit;
        r.Unit = w.text;
        r.UnitPlace = TPastedNumber::upBefore;
        return;
      }
      // In brackets a word is what the field measures, named (a symbol
      // with its subscript, a property's word) or read as its unit: one the
      // reader does not know it refuses. The last word outside brackets is
      // a name unless it reads as a unit (ReadsAsAUnit).
      if (w.bracketed ? !IsKnownName(w.text) : ReadsAsAUnit(w.text)) {
        r.Outcome = TPastedNumber::poUnreadText;
        r.Unit = w.text;
        r.UnitPlace = TPastedNumber::upBefore;
        return;
      }
    }
  };
  if (after.isEmpty()) {
    if (unitEnd < 0) checkNames();
    return;
  }
  // After the number: one unit and nothing else, at the end of a sentence
  // ("The temperature is 25 °C."). A lone degree sign or a remark in
  // parentheses is no unit. The stops are cut once where they begin: chopped
  // one at a time, a paste ending in a long run of them was copied once per
  // stop.
  qsizetype stop = after.size();
  while (stop > 1 && QStringView(u".,;!").contains(after[stop - 1])) {
    --stop;
    while (stop > 1 && after[stop - 1].isSpace()) --stop;
  }
  const QString unit = after.left(stop);
  QString key = WholeUnitKey(unit, false);
  if (key.isEmpty() || key != fieldKey) {
    const QString folded = WholeUnitKey(unit, true);
    if (!folded.isEmpty() && (folded == fieldKey || key.isEmpty())) key = folded;
  }
  const bool noUnit =
      key.isEmpty() && (unit == u"\u00B0" || (unit.startsWith(u'(') && unit.endsWith(u')')));
  if (noUnit ? fieldKey.isEmpty() : (!key.isEmpty() && key == fieldKey)) {
    if (unitEnd < 0 && key.isEmpty()) checkNames();
    return;
  }
  r.Outcome = key.isEmpty() ? TPastedNumber::poUnreadText : TPastedNumber::poOtherUnit;
  r.Unit = after;
  r.UnitPlace = TPastedNumber::upAfter;
  r.Gauge = absolutePressure && key.contains(u"(g)");
}

// 5. The property a name before the number calls it must be what the field
// measures: "Druck 0,1" pasted into a temperature is a pressure, and its
// number no temperature. The word nearest the number that names a
// quantity decides ("Druck Eintritt", "Temperature at inlet").
void CheckTheNamedQuantity(const QString& before, const QString& fieldUnit, TPastedNumber& r) {
  const TMeasured field = MeasuredBy(FieldUnitKey(fieldUnit));
  if (field == mUnknown) return;
  const QList<TNameWord> words = NameWords(before);
  // a humidity's word is relative or a ratio by another word of the name
  // ("Relative humidity", "humidité relative", "Humidity ratio"), else
  // either
  const auto another = [&words](std::initializer_list<const char16_t*> list) {
    return std::any_of(words.begin(), words.end(), [&list](const TNameWord& w) {
      const QString lower = w.text.toLower();
      return std::any_of(list.begin(), list.end(),
                         [&lower](const char16_t* x) { return lower == QStringView(x); });
    });
  };
  for (auto w = words.crbegin(); w != words.crend(); ++w) {
    TMeasured named = NamedBy(w->text);
    if (named == mUnknown) continue;
    if (named == mHumidity) {
      if (another({u"relative", u"relativ", u"rel", u"ba\u011F\u0131l"}))
        named = mRelativeHumidity;
      else if (another({u"ratio", u"verh\u00E4ltnis", u"sp\u00E9cifique", u"absolute"}))
        named = mHumidityRatio;
      else if (field == mRelativeHumidity || field == mHumidityRatio)
        named = field;
    }
    if (named != field) {
      r.Outcome = TPastedNumber::poOtherQuantity;
      r.Label = w->text;
      r.Text.clear();
    }
    return;
  }
}

// A number right after a word that reads two ways, refused with both
// readings:
// - A dash set apart from the digits by a space, after a word, a unit or
//   a closing bracket ("Temperature – 25 °C", "T - 25", "P [kPa] – 100") is
//   as often a separator between a heading and its value as a minus.
//   After a colon, an equals sign, an arrow or nothing it is the minus
//   ("T = - 25", "– 40"), and a dash joined to the digits is one
//   everywhere ("T -25", "T: −25").
// - Digits grouped by blanks right after a word or an abbreviation's full
//   stop ("Point 1 100", "State 1 300 K", "Sample 12 101.3", "Pos. 2 100")
//   are a label's own number and the value as often as one grouped number:
//   the label "Point 1" and 100, or 1100.
//   They read one way where a colon, an equals sign or a bracket parts the
//   heading from the value ("T: 1 000"), with no word before them, or where
//   the blanks are the locale's own group separator other than the plain
//   space (the narrow no-break space of fr_FR, which no one types between
//   a label and its value).
bool ReadsTwoWaysAfterAWord(const QString& pasted, const QString& text, const TNumberSpan& span,
                            const QString& token, const TPasteLocale& locale, TPastedNumber& r) {
  qsizetype beforeEnd = span.start;
  while (beforeEnd > 0 && IsSignSpace(text[beforeEnd - 1])) --beforeEnd;
  // a word (IsNameCharacter), or an abbreviation's full stop ("Pos.", "No.")
  const bool afterAName =
      (beforeEnd > 0 && IsNameCharacter(text[beforeEnd - 1])) ||
      (beforeEnd > 1 && text[beforeEnd - 1] == u'.' && text[beforeEnd - 2].isLetter());
  const bool afterABracket =
      beforeEnd > 0 && QStringView(u")]}\uFF09\uFF3D").contains(text[beforeEnd - 1]);
  if (!afterAName && !afterABracket) return false;
  // what stands before the number as written: "Temperature", "[kPa]", "Pos."
  qsizetype labelStart = beforeEnd;
  while (labelStart > 0 && !text[labelStart - 1].isSpace()) --labelStart;
  const QString label = pasted.mid(labelStart, beforeEnd - labelStart);
  if (token[0] == u'-' && token.size() > 1 && IsSignSpace(token[1])) {
    r.Outcome = TPastedNumber::poSpacedDash;
    r.Sign = pasted.mid(span.start, 1);  // as written: its dash was made plain
    r.Label = label;
    return true;
  }
  if (!afterAName || !IsNumberDigit(token[0])) return false;
  qsizetype blank = 0;
  while (blank < token.size() && IsNumberDigit(token[blank])) ++blank;
  if (blank == token.size() || !IsBlankGroup(token[blank])) return false;
  if (token[blank] == locale.group && token[blank] != u' ') return false;
  TPastedNumber value;
  ReadTheNumber(token.mid(blank + 1), locale, value);
  TPastedNumber joined;
  ReadTheNumber(token, locale, joined);
  r.Outcome = TPastedNumber::poAmbiguous;
  if (value.Outcome != TPastedNumber::poNumber || joined.Outcome != TPastedNumber::poNumber) {
    r.Outcome = TPastedNumber::poNotANumber;
    return true;
  }
  r.Text = value.Text;
  r.Other = joined.Text;
  r.Label = label + u' ' + token.left(blank);
  return true;
}
}  // namespace

TPastedNumber ReadPastedNumber(const QString& pasted, const QString& fieldUnit) {
  TPastedNumber r;
  if (pasted.trimmed().isEmpty()) return r;
  r.Outcome = TPastedNumber::poNotANumber;
  if (std::any_of(pasted.begin(), pasted.end(), IsOtherScriptDigit)) {
    r.Outcome = TPastedNumber::poOtherScriptDigits;
    return r;
  }
  const TPasteLocale locale;
  const QString text = WithPlainMinus(pasted);
  const TNumberSpan span = FindTheNumber(text, locale);
  if (span.count != 1) return r;
  // "0x1A" is a number written in hexadecimal, not a 0 with "x1A" after it:
  // no number of the fields, told as such rather than as a stray unit.
  if (span.end < text.size() && (text[span.end] == u'x' || text[span.end] == u'X')) {
    QString digits = text.mid(span.start, span.end - span.start);
    if (digits.startsWith(u'+') || digits.startsWith(u'-')) digits.remove(0, 1);
    if (digits.trimmed() == u"0") return r;
  }
  const QString token = text.mid(span.start, span.end - span.start);
  if (ReadsTwoWaysAfterAWord(pasted, text, span, token, locale, r)) return r;
  ReadTheNumber(token, locale, r);
  if (r.Outcome != TPastedNumber::poNumber) return r;
  CheckAroundTheNumber(text.left(span.start).trimmed(), text.mid(span.end).trimmed(), fieldUnit,
                       r);
  if (r.Outcome == TPastedNumber::poNumber && r.Dropped)
    CheckTheNamedQuantity(text.left(span.start), fieldUnit, r);
  // The message names the unit as the user wrote it: its dashes were made
  // plain for the reading only ("kJ kg−1", "lb‐mol"), one character for one.
  if (!r.Unit.isEmpty()) {
    const qsizetype at = r.UnitPlace == TPastedNumber::upBefore
                             ? text.left(span.start).lastIndexOf(r.Unit)
                             : text.indexOf(r.Unit, span.end);
    if (at >= 0) r.Unit = pasted.mid(at, r.Unit.size());
  }
  if (r.Outcome != TPastedNumber::poNumber) r.Text.clear();
  return r;
}

}  // namespace brimo
