#include "PastedNumber.h"

#include <QLocale>
#include <QRegularExpression>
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
struct TNumberSpan {
  qsizetype start = -1, end = -1;
  int count = 0;
};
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
    qsizetype j = i;
    bool digit = false;
    while (j < n) {
      const QChar c = text[j];
      if (IsNumberText(c, locale)) {
        digit = digit || IsNumberDigit(c);
        ++j;
      } else if (IsBlankGroup(c) && j > i && IsNumberDigit(text[j - 1]) && digitAt(j + 1)) {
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
    // Digits that follow a letter belong to a word or a unit ("m3/kg",
    // "R134a"), not to a number.
    const bool inWord = IsNumberDigit(text[i]) && i > 0 && text[i - 1].isLetter();
    if (digit && !inWord) {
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

// A unit as the fields' labels and pasted texts write it, for comparing:
// without blanks, a remark in parentheses ("kJ/kg (dry air)") or a degree
// sign ("°C" is the label "C"), with the one-character Celsius, Fahrenheit
// and Kelvin signs and a superscript three spelt out, and a product after
// the slash written as a second slash ("kJ/kg.K", "kJ/kg·K" and "Btu/lbm-R"
// are the labels' "kJ/kg/K" and "Btu/lbm/R").
QString UnitKey(const QString& unit) {
  static const QString kProducts = QStringLiteral(u".-\u00B7\u22C5");
  QString key;
  int depth = 0;
  bool overSlash = false;
  for (qsizetype i = 0; i < unit.size(); ++i) {
    const QChar c = unit[i];
    if (c == u'(') ++depth;
    if (depth == 0 && !c.isSpace() && c != QChar(0x00B0) && c != QChar(0x00BA)) {
      if (c == QChar(0x2103))
        key += u'C';
      else if (c == QChar(0x2109))
        key += u'F';
      else if (c == QChar(0x212A))
        key += u'K';
      else if (c == QChar(0x00B3))
        key += u'3';
      else if (overSlash && kProducts.contains(c) && key.back().isLetter() &&
               i + 1 < unit.size() && (unit[i + 1].isLetter() || unit[i + 1] == QChar(0x00B0)))
        key += u'/';
      else
        key += c;
      overSlash = overSlash || c == u'/';
    }
    if (c == u')' && depth > 0) --depth;
  }
  return key;
}

// A word that is a unit the reader knows by name, spelt as the fields'
// labels spell it: a temperature scale after a degree sign ("°f" is °F), a
// unit of temperature, pressure or energy a table or a data sheet heads a
// column with, or its name spelt out ("Fahrenheit", "kilopascals"). Known
// in any letter case ("PSIA", "kpa"), but a word written exactly as one unit
// is that unit even where another differs from it only in case ("mPa", the
// millipascal, is not MPa). Empty for any other word.
QString KnownUnit(const QString& word) {
  const bool degree = word.size() == 2 && (word[0] == QChar(0x00B0) || word[0] == QChar(0x00BA));
  if (degree && QStringLiteral("CFKR").contains(word[1].toUpper()))
    return QString(QChar(0x00B0)) + word[1].toUpper();
  struct TUnitName {
    const char* name;
    const char* unit;
  };
  // The fields' own ahead of a unit that differs only in case from one.
  static const TUnitName kNames[] = {
      {"MPa", "MPa"},        {"mPa", "mPa"},         {"kPa", "kPa"},        {"Pa", "Pa"},
      {"GPa", "GPa"},        {"hPa", "hPa"},         {"psia", "psia"},      {"psi", "psi"},
      {"psig", "psig"},      {"ksi", "ksi"},         {"bar", "bar"},        {"mbar", "mbar"},
      {"kbar", "kbar"},      {"atm", "atm"},         {"Torr", "Torr"},      {"mmHg", "mmHg"},
      {"inHg", "inHg"},      {"inH2O", "inH2O"},     {"mmH2O", "mmH2O"},    {"kJ", "kJ"},
      {"MJ", "MJ"},          {"Btu", "Btu"},         {"cal", "cal"},        {"kcal", "kcal"},
      {"degC", "C"},         {"degF", "F"},          {"degR", "R"},         {"Ra", "R"},
      {"Celsius", "C"},      {"centigrade", "C"},    {"Fahrenheit", "F"},   {"Kelvin", "K"},
      {"kelvins", "K"},      {"Rankine", "R"},       {"pascal", "Pa"},      {"pascals", "Pa"},
      {"kilopascal", "kPa"}, {"kilopascals", "kPa"}, {"megapascal", "MPa"}, {"megapascals", "MPa"},
      {"atmosphere", "atm"}, {"atmospheres", "atm"}, {"bars", "bar"}};
  for (const TUnitName& n : kNames)
    if (word == QLatin1String(n.name)) return QString::fromLatin1(n.unit);
  for (const TUnitName& n : kNames)
    if (word.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
      return QString::fromLatin1(n.unit);
  return QString();
}

// The unit a word before a number names, empty when the word is a name: a
// temperature scale after a degree sign ("°C", "Temp°F", "°c") or written
// as one sign ("℃", "K" written with the Kelvin sign), "%", a word with a
// slash ("kJ/kg", "m3/kg"; of a quantity over its unit, as data sheets head
// a column, "T/°C" or "p/kPa", the unit after the slash), a unit KnownUnit
// knows, or a scale's single letter as the labels write it. The symbols the
// dialogs' captions use (T, P, v, h, s, W, x, phi, S° or P° with a degree
// sign) are names.
QString UnitInWord(const QString& word) {
  if (word == u"%") return word;
  const qsizetype slash = word.indexOf(u'/');
  if (slash > 0) {
    // The parts on either side of one slash hold none, so this goes one
    // level deep whatever the word: a word of many slashes is a unit
    // ("kJ/kg/K"), read once.
    const QString left = word.left(slash), right = word.mid(slash + 1);
    if (right.contains(u'/')) return word;
    // "h/" before "(kJ/kg)": the quantity alone, its unit a word of its own.
    if (right.isEmpty()) return UnitInWord(left);
    const QString over = UnitInWord(right);
    if (UnitInWord(left).isEmpty() && !over.isEmpty()) return over;
    return word;
  }
  static const QString kScaleSigns = QStringLiteral(u"\u2103\u2109\u212A");
  for (qsizetype i = 0; i < word.size(); ++i) {
    if (kScaleSigns.contains(word[i])) return word.mid(i, 1);
    if (word[i] == QChar(0x00B0) || word[i] == QChar(0x00BA)) {
      const QString scale = KnownUnit(word.mid(i, 2));
      if (!scale.isEmpty()) return scale;
    }
  }
  static const QStringList kLetters = {"C", "F", "K", "R", "J"};
  if (kLetters.contains(word)) return word;
  return KnownUnit(word);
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
// sentence or a quote. Anything else (a dash other than IsMinusDash's, a
// superscript or heavy minus, a plus-minus, a tilde, a less-than sign) may
// mean something the number does not say, and refuses the paste.
bool MayStandBeforeANumber(const QString& character) {
  const char32_t u = character.toUcs4().value(0);
  switch (QChar::category(u)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other: return true;  // "T₁ 25"
    default: break;
  }
  static const QString kSeparators =
      QStringLiteral(u":=;,.%\u00B0\u00BA)]}\uFF09\uFF3D\uFF1A\uFF1D\"\u201C\u201D\u201E\u00AB\u00BB");
  return character.size() == 1 && kSeparators.contains(character[0]);
}

// 4. Check what stands around it. Before the number a name ("T = ") is
// dropped; a unit, there or after it, must be the field's own: another
// ("100 kPa" or "P (kPa): 100" into a field in MPa) would be read a
// thousand times too large. A number in parentheses is refused (accounts
// write a negative number so: "(40)" is -40 there, 40 elsewhere), and so is
// one with a character right before it that is no sign the reader knows:
// dropped with the name, it would leave the positive number.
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
  // The words before the number, parted by blanks, brackets and the marks
  // of a header ("P (kPa):", "T [F] =", "P_kPa"), and by a point ("P.kPa")
  // but after a slash, where it joins the units of a product ("kJ/kg.K",
  // "h.kJ/kg.K" is "h" and "kJ/kg.K").
  static const QRegularExpression parting(
      QStringLiteral(u"[\\s()\\[\\]{}=:;,_\"\u201C\u201D\u201E\u00AB\u00BB\uFF08\uFF09\uFF3B\uFF3D]+"));
  // The field's own unit of several words ("kg water/kg dry air") is taken
  // first, as one piece: its words alone would read as other units.
  QString named = before;
  if (fieldUnit.contains(u' ')) named.replace(fieldUnit, " ");
  QStringList words;
  for (const QString& w : named.split(parting, Qt::SkipEmptyParts)) {
    const qsizetype slash = w.indexOf(u'/');
    QStringList parts = w.left(slash < 0 ? w.size() : slash).split(u'.', Qt::SkipEmptyParts);
    if (slash >= 0) {
      if (parts.isEmpty() || w[slash - 1] == u'.')
        parts += w.mid(slash);
      else
        parts.back() += w.mid(slash);
    }
    words += parts;
  }
  const QString fieldKey = UnitKey(fieldUnit);
  for (const QString& w : words) {
    const QString unit = UnitInWord(w);
    if (!unit.isEmpty() && UnitKey(unit) != fieldKey) {
      r.Outcome = TPastedNumber::poOtherUnit;
      r.Unit = w;  // as the text writes it: "Fahrenheit", "T/°F"
      r.UnitPlace = TPastedNumber::upBefore;
      return;
    }
  }
  // A unit may end the text before the number ("℃ 25").
  const bool unitLast =
      !words.isEmpty() && !UnitInWord(words.back()).isEmpty() && before.endsWith(words.back());
  if (!before.isEmpty() && !unitLast) {
    const QString last = LastCharacter(before);
    if (!MayStandBeforeANumber(last)) {
      r.Outcome = TPastedNumber::poStrangeSign;
      r.Sign = last;
      return;
    }
  }
  r.Dropped = !before.isEmpty();
  // After the number, a unit the reader knows by name is compared as the
  // labels spell it ("14.7 PSIA" into psia), as before it.
  const QString known = KnownUnit(after);
  if (!after.isEmpty() && UnitKey(known.isEmpty() ? after : known) != fieldKey) {
    r.Outcome = TPastedNumber::poOtherUnit;
    r.Unit = after;
    r.UnitPlace = TPastedNumber::upAfter;
  }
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
  ReadTheNumber(text.mid(span.start, span.end - span.start), locale, r);
  if (r.Outcome != TPastedNumber::poNumber) return r;
  CheckAroundTheNumber(text.left(span.start).trimmed(), text.mid(span.end).trimmed(), fieldUnit,
                       r);
  if (r.Outcome != TPastedNumber::poNumber) r.Text.clear();
  return r;
}

}  // namespace brimo
