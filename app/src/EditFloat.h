// The float edit field: a one-line edit that holds a number (Value), shows
// it through a display format, takes only the characters of a number, keeps
// an optional range, and turns the typed text into Value when the user
// presses Enter or leaves the field. Dialogs read Value after checking that
// the text is not empty.
//
// The text is read back only when the user changed it: an untouched field
// keeps its exact Value although it shows four digits. Enter and Escape go
// to the field while an edit is pending (Enter commits and then reaches the
// dialog's default button; Escape throws the typed text away); without a
// pending edit they reach the dialog.
#pragma once
#include <QClipboard>
#include <QLineEdit>
#include <functional>

class QKeyEvent;
class QLabel;

namespace brimo {

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// The display format of a float edit field. Setting a property to another
// value calls OnChange.
class TFormat {
 public:
  TFloatFormat Format() const { return format_; }
  int Digits() const { return digits_; }
  int Precision() const { return precision_; }
  void SetFormat(TFloatFormat f);
  void SetDigits(int d);
  void SetPrecision(int p);
  void Assign(const TFormat& other);
  std::function<void()> OnChange;

 private:
  void Changed();
  TFloatFormat format_ = ffGeneral;
  int digits_ = 9999;
  int precision_ = 4;
};

// A number written in one of the float formats (general with the defaults is
// the results number format); the results' decimal separator.
std::string FormatFloat(double value, const TFormat& format);

class TEditFloat : public QLineEdit {
  Q_OBJECT

 public:
  explicit TEditFloat(QWidget* parent = nullptr);

  double Value() const { return value_; }
  // Stores v, brought into the range when one is set, and redisplays.
  void SetValue(double v);
  const TFormat& Formating() const { return format_; }
  TFormat& Formating() { return format_; }
  void SetFormating(const TFormat& f) { format_.Assign(f); }

  // Both 0: no range.
  double MinValue = 0, MaxValue = 0;
  // Text that is not a number (an empty one too) is dropped without a
  // message when the field is left or Enter is pressed in it.
  bool IgnoreConvertError = false;
  // Replace the default messages when set.
  std::function<void(TEditFloat& sender)> OnRangeError, OnConvertError;

  // Whether a commit reports a text that is not a number: as
  // IgnoreConvertError says (Enter, leaving the field), or always (a
  // dialog reading a field its calculation needs).
  enum TConvertReport { crAsSet, crAlways };
  // Turns a changed text into Value; true on success (also when the field
  // still shows Value untouched; an empty field is not a number). On
  // failure the error is reported (see TConvertReport) and the field takes
  // the focus back.
  bool Commit(TConvertReport report = crAsSet);
  bool InRange(double x) const;
  // Shows Value in the display format (empty when it is not finite); keeps
  // the modified flag.
  void Redisplay();

 protected:
  // Inserts c where the caret is when it is a character of a number (a
  // comma or a point becomes the decimal separator); false when refused.
  bool TypeOne(QChar c);
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void ReportError(bool rangeError);
  QString DisplayText() const;
  double value_ = 0;
  TFormat format_;
};

// A key that types a character, judged as a line edit judges what it
// would insert (a printable text, not a Ctrl or Ctrl+Shift command; a
// formatting character with any keys): the number fields filter these;
// every other key (Backspace, Delete, Ctrl+Delete,
// Ctrl+Backspace, the caret keys, the clipboard keys) edits as in any text
// field.
bool IsTypedCharacter(const QKeyEvent& e);

// What a pasted text gives a number field. The text is read whole: the one
// number in it, its digits grouped in threes by the locale's group
// separator, a blank, an apostrophe or the one of point and comma that is
// not the locale's decimal sign, and a point or a comma as its decimal sign;
// written again with the field's decimal separator and no groups (Text).
// Every dash before the digits (U+002D, U+2010-U+2015, U+2212, U+FE63,
// U+FF0D), set apart from them by blanks or not, is a minus. A name before
// the number is dropped (Dropped); after it only `fieldUnit` may stand (an
// empty one: no unit), compared without blanks, degree signs and remarks in
// parentheses ("°C" is the label "C"). Refused: a text with no number or two
// (poNotANumber), a number cut short ("2e"), beyond a double's range or
// written in hexadecimal ("0x1A") (poNotANumber), one that reads two ways
// (poAmbiguous: a point or a comma other than the locale's decimal sign
// before exactly three digits, "1,000" under C or de_CH; Text and Other are
// then both readings), one in parentheses (poParenthesised: "(40)" is -40
// to an accountant), a text with digits of another script than 0-9 (poOtherScriptDigits), one with
// another unit or a word after the number (poOtherUnit; Unit is what stands
// there), one longer than kMaxPastedNumber (poTooLong). Text is empty unless
// the outcome is poNumber or poTooLong.
struct TPastedNumber {
  enum TOutcome {
    poNumber,
    poEmpty,
    poNotANumber,
    poAmbiguous,
    poTooLong,
    poParenthesised,
    poOtherScriptDigits,
    poOtherUnit
  };
  TOutcome Outcome = poEmpty;
  QString Text, Other, Unit;
  bool Dropped = false;  // a name before the number
};
TPastedNumber ReadPastedNumber(const QString& pasted, const QString& fieldUnit);
// The label that shows a number field's unit: a paste into the field takes
// after its number the unit the label shows when it is pasted, and no other.
// A field without one (a quality, a reduced value) takes a number alone.
void SetUnitLabel(QLineEdit& field, const QLabel* label);
// The text of the field's unit label; empty without one.
QString FieldUnit(const QLineEdit& field);
// The longest number text a paste reads (a field holds 32767 characters).
inline constexpr qsizetype kMaxPastedNumber = 32767;
// The field's text as it would read with `inserted` put where the caret is,
// replacing a selection (as QLineEdit::insert puts it).
QString TextWithInserted(const QLineEdit& edit, const QString& inserted);
// Pastes the clipboard's text (the selection with QClipboard::Selection)
// into a number field of either kind as one edit: the number it gives is
// inserted where the caret is, replacing a selection, when the field's
// text stays a number or the beginning of one and within its length;
// otherwise the field is left as it was and a message says why.
void PasteNumber(QLineEdit& edit, QClipboard::Mode mode);
// The paste paths other than the keyboard's Paste (the context menu's
// Paste, the middle button's selection, a drop) through PasteNumber; true
// when the event was taken.
bool FilterPasteEvent(QLineEdit& edit, QEvent* e);

// A push button that closes a dialog without validation: leaving a float
// edit field for it does not check the field.
void MarkAsCancelButton(QWidget* button);

}  // namespace brimo
