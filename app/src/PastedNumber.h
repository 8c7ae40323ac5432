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

// What a pasted text gives a number field. The text is read whole: the one
// number in it, its digits grouped in threes by the locale's group
// separator, a blank, an apostrophe or the one of point and comma that is
// not the locale's decimal sign, and a point or a comma as its decimal sign;
// written again with the field's decimal separator and no groups (Text).
// Every dash of IsMinusDash before the digits, set apart from them by blanks
// or not, or before the quotes around them, is a minus. A name before the
// number is dropped (Dropped). A unit may stand before the number (a
// header and its value: "P (kPa): 100", "s [kJ/(kg·K)]") or after it, and
// only `fieldUnit` (an empty one: no unit), however it is written: units
// are compared by a normalised form (see the unit reader in the source:
// "kJ/(kg·K)", "kJ/kg K" and "kJ/kg.K" are "kJ/kg/K", "psi(a)" is "psia",
// "deg C" and "°C" are "C", "%RH" is "%", "KJ/KG" is "kJ/kg", "kJ/kgK" is
// "kJ/kg/K", "lb/lb" is "kg/kg", "kJ·kg⁻¹" and "kJ kg-1" are "kJ/kg", "oC"
// and "C°" are "C", "kPaa" is "kPa", "kPag" a gauge pressure; letters of
// other scripts drawn as Latin ones are those, "°С" in Cyrillic is "C").
// Refused: a
// text with no number or two (poNotANumber), a number cut short ("2e"),
// beyond a double's range or written in hexadecimal ("0x1A")
// (poNotANumber), one that reads two ways (poAmbiguous: a point or a comma
// other than the locale's decimal sign before exactly three digits, "1,000"
// under C or de_CH; Text and Other are then both readings; or digits
// grouped by blanks right after a word, "Point 1 100": Label is the word
// and the first group, Text the number after it, Other the whole as one
// number), one with a dash set apart by a space from its digits after a
// word ("T – 25", a minus or a separator: poSpacedDash; Sign is the dash,
// Label the word), one with a property's word before it that names
// another quantity than the field's unit measures ("Druck 0,1" into a
// temperature: poOtherQuantity; Label is the word), one in
// parentheses (poParenthesised: "(40)" is -40 to an accountant), a text with
// digits of another script than 0-9 (poOtherScriptDigits), one with another
// unit after or before the number, a gauge pressure into a field of an
// absolute one too (poOtherUnit; Unit is that unit, UnitPlace where it
// stands), one with text after the number that is no
// unit, or a unit before it that goes on with what is none ("25 foo",
// "kJ/foo 25": poUnreadText; Unit is that text), one with a character right
// before the number or its quotes that is neither a sign nor part of a name
// or a unit ("⸺40", "±40": poStrangeSign; Sign is that character),
// one with a sign written as a word before it ("minus 25": poSignWord; Sign
// is that word), one with a comparison or an estimate's sign right before
// it ("below 5", "less than 5", "T ≤ 25", "~40", "≈ 25": poBound; Sign is
// its text; an estimate in words, "approx. 25", is a name),
// one with a word where a unit may stand before it (in
// brackets or the last word) that is neither a unit nor a name the reader
// knows ("P (inWC) 10", "Druck [Pond] 1": poUnreadText; Unit is that word)
// unless the text names the field's unit, a gauge or vacuum mark anywhere
// before it ("Pg", "P (g)", "vac") into an absolute pressure (poOtherUnit,
// Gauge),
// one longer than kMaxPastedNumber (poTooLong). Text is empty unless the
// outcome is poNumber or poTooLong.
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
    poUnreadText,
    poStrangeSign,
    poSignWord,
    poSpacedDash,
    poOtherQuantity,
    poBound
  };
  enum TUnitPlace { upAfter, upBefore };
  TOutcome Outcome = poEmpty;
  QString Text, Other, Unit, Sign, Label;
  TUnitPlace UnitPlace = upAfter;
  bool Dropped = false;  // a name before the number
  // poOtherUnit: the unit is a gauge pressure ("MPa (gauge)", "psig", "Gauge
  // pressure (MPa)") and the field's an absolute one
  bool Gauge = false;
};
TPastedNumber ReadPastedNumber(const QString& pasted, const QString& fieldUnit);
// The longest number text a paste reads (a field holds 32767 characters).
inline constexpr qsizetype kMaxPastedNumber = 32767;

}  // namespace brimo
