#include "PastedNumber.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <optional>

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

// 1. Every dash as "-", one character for one.
QString WithPlainMinus(const QString& pasted) {
  QString text = pasted;
  for (QChar& c : text)
    if (IsMinusDash(c)) c = u'-';
  return text;
}

// 2. Find the one number: the run of number characters that holds a digit
// and does not continue a word; what stands before and after it is judged
// by the rule below.
// Blanks join it between two digits ("1 000"), and any space after a sign
// that starts it ("- 40", "– 40": the minus set apart as typesetting does)
// where nothing stands before the sign: after a word or a unit such a dash
// is as likely a separator as a minus ("°C – 25", a heading and its value),
// and stays beside the number. `count` is the number of such runs: only one
// is a number.
// Digits joined to a letter or an underscore ("T1", "m3", "x_2", "R134a")
// and a dash joined to a letter before it and to digits after it
// ("PT-101", "R-22": a hyphen) belong to the word, and such a run takes no
// blank after it as a group ("T1 25" is T1 and 25, never "1 25"), so that
// the text beside the number is the word as written.
struct TNumberSpan {
  qsizetype start = -1, end = -1;
  int count = 0;
};
bool IsUnitPowerAt(const QString& text, qsizetype at, qsizetype end);
TNumberSpan FindTheNumber(const QString& text, const TPasteLocale& locale) {
  TNumberSpan span;
  const qsizetype n = text.size();
  const auto digitAt = [&text, n](qsizetype k) { return k < n && IsNumberDigit(text[k]); };
  // Where the text starts: only a sign there takes the blanks after it.
  const qsizetype start =
      std::find_if_not(text.begin(), text.end(), IsSignSpace) - text.begin();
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
    // A point or a comma joined to a character before it starts no number:
    // it parts what stands before from the number ("T,250", a line of a CSV
    // file, is "T," and 250, never .250).
    if (IsPoint(text[i]) && i > 0 && !IsSignSpace(previous)) {
      ++i;
      continue;
    }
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
      } else if (IsSignSpace(c) && j == i + 1 && i == start &&
                 (text[i] == u'-' || text[i] == u'+')) {
        qsizetype k = j;
        while (k < n && IsSignSpace(text[k])) ++k;
        if (!digitAt(k) && !(k + 1 < n && IsPoint(text[k]) && digitAt(k + 1))) break;
        j = k;
      } else {
        break;
      }
    }
    // nor does one end a number joined to what follows it ("25,C")
    if (j - i > 1 && IsPoint(text[j - 1]) && j < n && !IsSignSpace(text[j])) --j;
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
// air", "%RH", "% r.F."); brackets around the whole ("[°C]"). A part is
// known in any letter case where no other part is spelt so ("KJ/KG",
// "PSIA"; "mPa", the millipascal, is not MPa), a scale's single letter
// ("c") only after the number. The table also knows the common units no
// field shows (pressures as a column's height, "mm Hg"; energies, masses,
// volumes; a scale after a degree sign, "°Ré"), so that the message can say
// that such a unit is not the field's.
enum TUnitKind { ukPlain, ukPressure, ukPsi, ukMass, ukPercent };

struct TUnitPart {
  const char* spelling;
  const char* key;
  TUnitKind kind;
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
    {"oC", "\u00B0C", ukPlain, true}, {"oF", "\u00B0F", ukPlain, true},
    {"oK", "K", ukPlain, true},       {"oR", "\u00B0R", ukPlain, true},
    {"C\u00B0", "\u00B0C", ukPlain},  {"F\u00B0", "\u00B0F", ukPlain},
    {"K", "K", ukPlain},              {"\u00B0K", "K", ukPlain},        {"degK", "K", ukPlain},
    {"Kelvin", "K", ukPlain},         {"kelvins", "K", ukPlain},
    {"R", "\u00B0R", ukPlain},        {"\u00B0R", "\u00B0R", ukPlain},  {"degR", "\u00B0R", ukPlain},
    {"Ra", "\u00B0R", ukPlain},       {"Rankine", "\u00B0R", ukPlain},
    {"R\u00E9", "\u00B0R\u00E9", ukPlain}, {"R\u00E9aumur", "\u00B0R\u00E9", ukPlain},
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
    {"at", "at", ukPressure},   {"ata", "at", ukPlain},           {"at\u00FC", "at(g)", ukPlain},
    {"kgf", "kgf", ukPlain},          {"lbf", "lbf", ukPlain},          {"N", "N", ukPlain},
    {"m2", "m2", ukPlain},      {"cm2", "cm2", ukPlain},    {"mm2", "mm2", ukPlain},
    {"in2", "in2", ukPlain},    {"ft2", "ft2", ukPlain},
    {"kJ", "kJ", ukPlain},           {"J", "J", ukPlain},             {"MJ", "MJ", ukPlain},
    {"Btu", "Btu", ukPlain},         {"cal", "cal", ukPlain},         {"kcal", "kcal", ukPlain},
    {"kWh", "kWh", ukPlain},
    {"kg", "kg", ukMass},             {"lbm", "lbm", ukMass},           {"lb", "lbm", ukMass},
    {"lbs", "lbm", ukMass},           {"kmol", "kmol", ukMass},         {"mol", "mol", ukMass},
    {"lbmol", "lbmol", ukMass},       {"mole", "mol", ukMass},          {"gmol", "mol", ukMass},
    {"kmole", "kmol", ukMass},        {"kgmol", "kmol", ukMass},        {"lbmole", "lbmol", ukMass},
    {"g", "g", ukMass},
    // the grain, of the humidity ratios of US tables ("gr/lb")
    {"gr", "gr", ukMass},       {"grain", "gr", ukMass},          {"grains", "gr", ukMass},
    {"m3", "m3", ukPlain},            {"dm3", "dm3", ukPlain},          {"cm3", "cm3", ukPlain},
    {"ft3", "ft3", ukPlain},          {"in3", "in3", ukPlain},    {"L", "dm3", ukPlain},
    {"l", "dm3", ukPlain},      {"litre", "dm3", ukPlain},        {"litres", "dm3", ukPlain},
    {"liter", "dm3", ukPlain},        {"liters", "dm3", ukPlain},       {"mL", "cm3", ukPlain},
    {"cc", "cm3", ukPlain},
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
    {"therm", "therm", ukPlain},     {"therms", "therm", ukPlain},
    {"MMBtu", "MMBtu", ukPlain},     {"Wh", "Wh", ukPlain},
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

// A word that makes a pressure a gauge pressure, in any letter case: also a
// vacuum, a gauge reading below the atmosphere's.
bool IsGaugeWord(const QString& word) {
  return word.compare(u"gauge", Qt::CaseInsensitive) == 0 ||
         word.compare(u"gage", Qt::CaseInsensitive) == 0 ||
         word.compare(u"vac", Qt::CaseInsensitive) == 0 ||
         word.compare(u"vacuum", Qt::CaseInsensitive) == 0;
}

// The part of a unit a word is, or null: spelt exactly, else in another
// letter case (a single letter only when `fold`), or a per cent sign with
// the humidity it is of ("%RH"). A word with more before its degree sign
// and scale ("Temp°F") is a label, no unit.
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
  // The substances the masses above and below the line are said to be of
  // ("kg water/kg dry air"): no part of the normalised form, but a unit
  // that names one the field's does not is another quantity's.
  QStringList overOf, underOf;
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

  // A unit from `at`; false when none starts there.
  bool Unit(qsizetype at, TUnitRead& u) const { return Expression(at, u, 0); }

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
      u.underOf += below.overOf;
      u.overOf += below.underOf;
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
      u.overOf += next.overOf;
      u.underOf += next.underOf;
      u.end = next.end;
    }
    return true;
  }

  // One part of a unit, or a unit in brackets.
  bool Factor(qsizetype at, TUnitRead& u, int depth) const {
    if (at >= n_) return false;
    if (s_[at] == u'(' || s_[at] == u'[') return Bracketed(at, u, depth);
    qsizetype end = 0;
    const QString word = Word(at, end);
    if (word.isEmpty()) return false;
    if (const std::optional<bool> scale = DegreeScale(word, end, u)) return *scale;
    if (Column(word, end, u)) return true;
    if (const std::optional<bool> raised = Raised(at, end, u)) return *raised;
    const QString w = s_.mid(at, end - at);
    if (const TUnitPart* part = UnitPartOf(w, fold_)) {
      Part(*part, end, u);
      return true;
    }
    return Joined(w, end, u);
  }

  bool Bracketed(qsizetype at, TUnitRead& u, int depth) const {
    const QChar close = s_[at] == u'(' ? u')' : u']';
    if (depth >= kMaxDepth || !Expression(Blanks(at + 1), u, depth + 1)) return false;
    const qsizetype q = Blanks(u.end);
    if (q >= n_ || s_[q] != close) return false;
    u.end = q + 1;
    return true;
  }

  // "deg C", "degrees Celsius", "deg. F", "° C"; after a degree sign a
  // scale the reader does not know ("° Ré") is still a scale, another one.
  // Empty where `word` (in lower case, ending at `end`) starts none.
  std::optional<bool> DegreeScale(const QString& word, qsizetype end, TUnitRead& u) const {
    const bool degreeSign = word == u"\u00B0" || word == u"\u00BA" || word == u"\u02DA";
    if (word != u"deg" && word != u"degree" && word != u"degrees" && !degreeSign)
      return std::nullopt;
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
  bool Column(const QString& word, qsizetype end, TUnitRead& u) const {
    const auto length =
        std::find_if(std::begin(kColumnLengths), std::end(kColumnLengths),
                     [&word](const TColumnLength& l) { return word == QStringView(l.word); });
    if (length == std::end(kColumnLengths)) return false;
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
    if (Blanks(q) == end || !read) return false;
    QString key = QString::fromUtf16(length->key) +
                  (c->mercury ? QStringLiteral("Hg") : QStringLiteral("H2O"));
    u.end = columnEnd;
    if (PressureMark(u.end) < 0) key += "(g)";
    u.over = {key};
    return true;
  }

  // A power after the word from `at` to `end`, as SI writes a quotient
  // ("kJ·kg⁻¹·K⁻¹", "kJ kg-1 K-1"): a power of -1 puts the part below the
  // line, as a slash does; "m⁻³" and "m^3" are "m3". Empty without one.
  std::optional<bool> Raised(qsizetype at, qsizetype end, TUnitRead& u) const {
    qsizetype powerEnd = end;
    const int power = Power(end, powerEnd);
    if (power == 0) return std::nullopt;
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

  // A part of the table ending at `end`, with what may follow it: a
  // pressure's absolute or gauge mark, a mass's substance, a per cent's
  // humidity.
  void Part(const TUnitPart& part, qsizetype end, TUnitRead& u) const {
    QString key = QString::fromUtf8(part.key);
    u.end = end;
    switch (part.kind) {
      case ukPressure:
      case ukPsi: {
        // Absolute or gauge: "psi(a)", "MPa abs", "bar (g)", "kPa gauge". A
        // gauge pressure is another unit.
        const int marked = PressureMark(u.end);
        if (marked < 0) key += "(g)";
        if (marked > 0 && part.kind == ukPsi) key = QStringLiteral("psia");
        break;
      }
      case ukMass: {
        // The substance: "kg water", "lb dry air".
        qsizetype q = Blanks(u.end), wEnd = 0;
        if (q == u.end) break;
        const QString next = Word(q, wEnd);
        if (next == u"water") {
          u.end = wEnd;
          u.overOf = {next};
        } else if (next == u"dry") {
          qsizetype airEnd = 0;
          if (Word(Blanks(wEnd), airEnd) == u"air") {
            u.end = airEnd;
            u.overOf = {QStringLiteral("dry air")};
          }
        }
        break;
      }
      case ukPercent: u.end = HumidityEnd(u.end); break;
      case ukPlain: break;
    }
    u.over = {key};
  }

  // A word `w` ending at `end` that is no part of the table but two parts
  // or a part and a mark written as one.
  bool Joined(const QString& w, qsizetype end, TUnitRead& u) const {
    u.end = end;
    // A mass and a scale, the product's sign left out ("kJ/kgK",
    // "Btu/lbmR"): no part of the table ends in a scale letter after a
    // mass, so the word reads one way only.
    for (const qsizetype scaleLength : {2, 1}) {
      if (w.size() <= scaleLength) continue;
      const TUnitPart* mass = UnitPartOf(w.chopped(scaleLength), fold_);
      const TUnitPart* scale = UnitPartOf(w.right(scaleLength), fold_);
      if (mass && mass->kind == ukMass && scale &&
          IsTemperatureKey(QString::fromUtf8(scale->key))) {
        u.over = {QString::fromUtf8(mass->key), QString::fromUtf8(scale->key)};
        return true;
      }
    }
    // A pressure with its absolute or gauge mark joined to it ("kPaa",
    // "mbara", "kPag", "MPaG"): the absolute one is that pressure, the
    // gauge one another unit.
    if (w.size() >= 3) {
      const QChar mark = w.back().toLower();
      const TUnitPart* pressure = UnitPartOf(w.chopped(1), fold_);
      if ((mark == u'a' || mark == u'g') && pressure && pressure->kind == ukPressure) {
        u.over = {QString::fromUtf8(pressure->key) + (mark == u'g' ? "(g)" : "")};
        return true;
      }
    }
    // A scale the reader does not know after a degree sign ("°Ré", "°De"):
    // another scale.
    if ((w.startsWith(QChar(0x00B0)) || w.startsWith(QChar(0x00BA)) ||
         w.startsWith(QChar(0x02DA))) &&
        IsLetters(w.mid(1))) {
      u.over = {QChar(0x00B0) + w.mid(1)};
      return true;
    }
    return false;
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
    // An absolute mark is the whole of it: in a remark that says more
    // ("(not absolute)", "(absolute, at the inlet)") it is no mark, and the
    // remark stays beside the number. A gauge word anywhere makes it a
    // gauge pressure, another unit.
    const bool absolute = mark == u"abs" || mark == u"absolute" || (bracketed && mark == u"a");
    bool gauge = mark == u"g" || mark == u"\u00FC";
    for (const QString& word : mark.split(u' ', Qt::SkipEmptyParts))
      gauge = gauge || IsGaugeWord(word);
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


// A text that is one unit and nothing else, read; empty when it is not one.
std::optional<TUnitRead> WholeUnit(const QString& text, bool fold) {
  TUnitRead u;
  if (!TUnitReader(text, fold).Unit(0, u)) return std::nullopt;
  qsizetype end = u.end;
  while (end < text.size() && text[end].isSpace()) ++end;
  if (end != text.size()) return std::nullopt;
  return u;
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

// A field's unit as its label shows it: the unit, and a remark in
// parentheses after it that says what the unit is of ("kJ/kg (dry air)").
struct TFieldUnit {
  QString key;     // the unit's normalised form; empty without a unit
  QString remark;  // "(dry air)", or empty
  // The substances its masses are of, above and below the line: the
  // label's own ("kg water/kg dry air") and the remark's, which is of the
  // mass below ("kJ/kg (dry air)").
  QStringList overOf, underOf;
  bool absolutePressure = false;
};
TFieldUnit ReadFieldUnit(const QString& label) {
  TFieldUnit f;
  QString unit = label.trimmed();
  if (const qsizetype open = unit.lastIndexOf(u" ("); open > 0 && unit.endsWith(u')')) {
    f.remark = unit.mid(open + 1);
    unit = unit.left(open).trimmed();
  }
  if (!f.remark.isEmpty())
    f.underOf.append(f.remark.mid(1, f.remark.size() - 2).trimmed().toLower());
  if (unit.isEmpty()) return f;
  if (const std::optional<TUnitRead> read = WholeUnit(unit, false)) {
    f.key = read->Key();
    f.overOf += read->overOf;
    f.underOf += read->underOf;
  } else {
    f.key = unit;  // a label the reader cannot read: nothing matches it
  }
  f.absolutePressure = IsAbsolutePressureKey(f.key);
  return f;
}

// ---- the rule ----

// A text without the spaces and the invisible format characters around it
// (right-to-left text carries direction marks, web pages zero-width
// spaces): blanks as far as the rule goes.
QString Trimmed(const QString& text) {
  qsizetype from = 0, to = text.size();
  while (from < to && IsSignSpace(text[from])) ++from;
  while (to > from && IsSignSpace(text[to - 1])) --to;
  return text.mid(from, to - from);
}

// A text without the quotes around the whole of it, as a CSV file writes a
// cell (the results' export quotes a number with a decimal comma): "-40,5"
// in quotes is that number.
QString WithoutQuotes(const QString& text) {
  static const QString kOpening = QStringLiteral(u"\"\u201C\u201E\u00AB");
  static const QString kClosing = QStringLiteral(u"\"\u201D\u201C\u00BB");
  const QString t = Trimmed(text);
  if (t.size() < 2 || !kOpening.contains(t.front()) || !kClosing.contains(t.back())) return text;
  return t.mid(1, t.size() - 2);
}

// A paste is taken only where, apart from blanks, it is one number and at
// most the field's own unit before it, after it or both. The rounds before
// read a word beside the number as a name and dropped it, first unless a
// list of names knew it, then unless a list of units did; neither list can
// be complete (a label with its unit joined, "TempF 72.5", a unit the table
// lacks, "ksc 10", a bound in another language, "hasta 120", a CSV line,
// "T,250"), and a word taken for a harmless name gave a wrong number
// without a word of warning. What a label means cannot be known from a
// list, so no text beside the number is read as one: it refuses the paste,
// named in the message, and the user pastes or types the number alone.
//
// Whether `side`, the text on one side of the number (trimmed, its dashes
// made plain), lets the number be taken; if not, `r` says why, naming
// `written`, the same text as the user wrote it. The field's unit counts in
// every spelling the unit reader reads for it, with its label's remark or
// without it, and naming no substance the field's does not ("kJ/kg water"
// is not "kJ/kg (dry air)"); after the number a scale's letter in either
// case ("25 c") but "k", which after a number is as often a thousand
// ("1.5k"); before it a single letter only in brackets ("[C] 25"): bare
// there it is as often a quantity's symbol ("C 25", "R 8.314").
bool TakesTheSide(const QString& side, const QString& written, const TFieldUnit& field,
                  TPastedNumber::TPlace place, TPastedNumber& r) {
  if (side.isEmpty()) return true;
  QString unit = side;
  if (!field.remark.isEmpty() && unit.endsWith(field.remark, Qt::CaseInsensitive))
    unit = unit.chopped(field.remark.size()).trimmed();
  const bool bareLetter =
      place == TPastedNumber::plBefore && unit.size() == 1 && unit[0].isLetter();
  std::optional<TUnitRead> read = WholeUnit(unit, false);
  QString key = read ? read->Key() : QString();
  if (place == TPastedNumber::plAfter && key != field.key && unit != u"k") {
    const std::optional<TUnitRead> folded = WholeUnit(unit, true);
    if (folded && (folded->Key() == field.key || key.isEmpty())) {
      read = folded;
      key = folded->Key();
    }
  }
  const auto ofTheField = [](const QStringList& named, const QStringList& fields) {
    return std::all_of(named.begin(), named.end(),
                       [&fields](const QString& s) { return fields.contains(s); });
  };
  if (!bareLetter && read && key == field.key && ofTheField(read->overOf, field.overOf) &&
      ofTheField(read->underOf, field.underOf))
    return true;
  r.Outcome = key.isEmpty() || bareLetter ? TPastedNumber::poBeside : TPastedNumber::poOtherUnit;
  r.Beside = written;
  r.Place = place;
  r.Gauge = r.Outcome == TPastedNumber::poOtherUnit && field.absolutePressure &&
            key.contains(u"(g)");
  return false;
}
}  // namespace

TPastedNumber ReadPastedNumber(const QString& whole, const QString& fieldUnit) {
  TPastedNumber r;
  const QString pasted = WithoutQuotes(whole);
  if (Trimmed(pasted).isEmpty()) return r;
  r.Outcome = TPastedNumber::poNotANumber;
  if (std::any_of(pasted.begin(), pasted.end(), IsOtherScriptDigit)) {
    r.Outcome = TPastedNumber::poOtherScriptDigits;
    return r;
  }
  const TPasteLocale locale;
  const QString text = WithPlainMinus(pasted);  // one character for one
  const TNumberSpan span = FindTheNumber(text, locale);
  if (span.count != 1) return r;
  // "0x1A" is a number written in hexadecimal, not a 0 with "x1A" after it:
  // no number of the fields, told as such rather than as a stray unit.
  if (span.end < text.size() && (text[span.end] == u'x' || text[span.end] == u'X')) {
    QString digits = text.mid(span.start, span.end - span.start);
    if (digits.startsWith(u'+') || digits.startsWith(u'-')) digits.remove(0, 1);
    if (digits.trimmed() == u"0") return r;
  }
  const QString before = Trimmed(text.left(span.start));
  const QString after = Trimmed(text.mid(span.end));
  if (before == u"(" && after.endsWith(u')')) {
    r.Outcome = TPastedNumber::poParenthesised;
    return r;
  }
  const TFieldUnit field = ReadFieldUnit(fieldUnit);
  if (!TakesTheSide(before, Trimmed(pasted.left(span.start)), field, TPastedNumber::plBefore, r) ||
      !TakesTheSide(after, Trimmed(pasted.mid(span.end)), field, TPastedNumber::plAfter, r))
    return r;
  ReadTheNumber(text.mid(span.start, span.end - span.start), locale, r);
  r.WithUnit = r.Outcome == TPastedNumber::poNumber && !(before.isEmpty() && after.isEmpty());
  return r;
}

}  // namespace brimo
