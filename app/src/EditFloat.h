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

#include "PastedNumber.h"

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

// The label that shows a number field's unit: a paste into the field takes
// the unit the label shows when it is pasted, and no other. A field without
// one (a quality, a reduced value) takes a number alone.
void SetUnitLabel(QLineEdit& field, const QLabel* label);
// The text of the field's unit label; empty without one.
QString FieldUnit(const QLineEdit& field);
// The field's text as it would read with `inserted` put where the caret is,
// replacing a selection (as QLineEdit::insert puts it).
QString TextWithInserted(const QLineEdit& edit, const QString& inserted);

// How a number field takes a typed character: wherever it lands (the float
// field, whose text is read when it is committed), or only where the text
// stays a number or the beginning of one (the plain fields, which their
// dialog reads as they stand).
enum TTypedCheck { tcAnyNumberCharacter, tcNumberBeginning };
// Types one character into a number field where the caret is, replacing a
// selection, when it is a character of a number: a digit 0-9, "+", "e" or
// "E", a point or a comma (the decimal separator), or a dash of
// IsMinusDash (the minus); with tcNumberBeginning only when the text stays
// a number or the beginning of one. False (nothing changed) otherwise.
bool TypeNumberCharacter(QLineEdit& edit, QChar c, TTypedCheck check);

// Where a text that enters a number field whole comes from; its messages
// name it ("The pasted text...", "The entered text...").
enum TEntryRoute { erPaste, erInputMethod };
// Enters a text into a number field of either kind as one edit, read by
// ReadPastedNumber with the field's unit: the number it gives is inserted
// where the caret is, replacing a selection (a number that came with the
// field's unit, a whole value, replaces the field's whole text), when the
// field's text stays a number or the beginning of one and within its
// length; otherwise the field is left as it was and a message says why.
// True when the number was inserted.
bool EnterNumberText(QLineEdit& edit, const QString& text, TEntryRoute route);
// EnterNumberText with the clipboard's text (the selection with
// QClipboard::Selection).
bool PasteNumber(QLineEdit& edit, QClipboard::Mode mode);
// Every way text enters a number field, through the one reader: a typed
// character (TypeNumberCharacter with `check`), the keyboard's Paste, the
// context menu's Paste, the middle button's selection (in place of the
// whole text; a refused one leaves the caret and selection as they were),
// an input method's commit (one character typed as a key, a longer text
// read whole as a paste is), and a drop (refused: dropped text would skip
// the reader). True when the event was taken; every other event (the
// editing and caret keys, Enter, Escape) goes on to the field.
bool FilterNumberEntry(QLineEdit& edit, QEvent* e, TTypedCheck check);

// A push button that closes a dialog without validation: leaving a float
// edit field for it does not check the field.
void MarkAsCancelButton(QWidget* button);

}  // namespace brimo
