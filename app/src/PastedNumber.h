// The paste reader: what a text entered whole into a number field (a
// paste, an input method's commit) gives the field, read from the text
// alone and the unit the field's label shows.
#pragma once
#include <QString>

namespace brimo {

// Every dash a user can put before a number stands for the minus: the
// hyphen-minus, the hyphens and dashes U+2010-U+2015, the minus sign, the
// small and full-width hyphen-minus. No other character is a sign.
bool IsMinusDash(QChar c);

// What a pasted text (or an input method's commit) gives a number field.
// It is taken only where, apart from blanks, it is exactly one number,
// optionally with the field's own unit `fieldUnit` (as its label shows it;
// empty: no unit) before it, after it or both. The number: its digits
// 0-9, grouped in threes by the locale's group separator, a blank, an
// apostrophe or the one of point and comma that is not the locale's
// decimal sign; a point or a comma as its decimal sign; an exponent
// ("1,5E+03"); a "+" or a dash of IsMinusDash before it, set apart by
// blanks or not. Text is the number written again with the field's decimal
// separator and no groups. The unit: every spelling the unit reader in the
// source reads as the field's ("25 °C", "25°C", "25 C", "25 deg C", "[°C]
// 25" into a °C field; "kJ/(kg·K)", "kJ/kg K" and "kJ/kgK" for kJ/kg/K;
// "kPaa" for kPa; "lb/lb" for kg/kg; "°С" typed in Cyrillic), the remark
// of the field's label ("(dry air)") after it or not; before the number a
// single letter only in brackets ("[C] 25").
// Quotes around the whole text, as a CSV file writes a cell, are no part of
// it ("\"-40,5\"").
// Refused, Text empty: a text with no number or two, a number cut short
// ("2e"), beyond a double's range or in hexadecimal ("0x1A")
// (poNotANumber); a number that reads two ways (poAmbiguous: a point or a
// comma other than the locale's decimal sign before exactly three digits,
// "1,000" under C; Text and Other are the two readings); one in
// parentheses alone (poParenthesised: "(40)" is -40 to an accountant);
// digits of another script than 0-9 anywhere (poOtherScriptDigits); a unit
// beside the number that is not the field's, a gauge pressure where the
// field's is absolute too (poOtherUnit; Gauge set then); anything else
// beside it, a label, a symbol, a sign, a word, a separator, a bracket
// (poBeside: "TempF\t72.5", "T,250", "~40", "T = 25 °C"). Beside is then
// the text on that side as written, before the number if both sides are
// refused, and Place its side. A number longer than kMaxPastedNumber is
// poTooLong (Text kept).
struct TPastedNumber {
  enum TOutcome {
    poNumber,
    poEmpty,
    poNotANumber,
    poAmbiguous,
    poTooLong,
    poParenthesised,
    poOtherScriptDigits,
    poOtherUnit,
    poBeside
  };
  enum TPlace { plBefore, plAfter };
  TOutcome Outcome = poEmpty;
  QString Text, Other, Beside;
  TPlace Place = plAfter;
  // poOtherUnit: the unit is a gauge pressure ("MPa (gauge)", "psig") and
  // the field's an absolute one
  bool Gauge = false;
  // poNumber: the field's unit stood beside the number ("30 °C"), so the
  // text was a whole value, never a part of a number
  bool WithUnit = false;
};
TPastedNumber ReadPastedNumber(const QString& pasted, const QString& fieldUnit);
// The longest number text a paste reads (a field holds 32767 characters).
inline constexpr qsizetype kMaxPastedNumber = 32767;

}  // namespace brimo
