#include "EditFloat.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "Abstable.h"
#include "input.h"
#include "text.h"

namespace brimo {

// ----- display format -----

void TFormat::SetFormat(TFloatFormat f) {
  if (f == format_) return;
  format_ = f;
  Changed();
}

void TFormat::SetDigits(int d) {
  if (d == digits_) return;
  digits_ = d;
  Changed();
}

void TFormat::SetPrecision(int p) {
  if (p == precision_) return;
  precision_ = p;
  Changed();
}

void TFormat::Assign(const TFormat& o) {
  format_ = o.format_;
  digits_ = o.digits_;
  precision_ = o.precision_;
  Changed();
}

void TFormat::Changed() {
  if (OnChange) OnChange();
}

namespace {
std::string WithSeparator(std::string s) {
  const char sep = ResultDecimalSeparator();
  for (char& c : s)
    if (c == '.') c = sep;
  return s;
}

// Thousands groups in the integer part of a fixed-notation text.
std::string Grouped(const std::string& fixed) {
  size_t start = (!fixed.empty() && fixed[0] == '-') ? 1 : 0;
  size_t dot = fixed.find('.');
  size_t intEnd = dot == std::string::npos ? fixed.size() : dot;
  std::string out = fixed.substr(0, start);
  const char thousands = CurrentLocale().ThousandSeparator;
  for (size_t i = start; i < intEnd; ++i) {
    out += fixed[i];
    size_t left = intEnd - i - 1;
    if (left > 0 && left % 3 == 0) out += thousands;
  }
  return out + fixed.substr(intEnd);
}
}  // namespace

std::string FormatFloat(double value, const TFormat& f) {
  const int precision = std::clamp(f.Precision(), 1, 18);
  if (!std::isfinite(value) || f.Format() == ffGeneral) return FormatGeneral(value, precision);
  const int decimals = std::clamp(f.Digits(), 0, 18);
  switch (f.Format()) {
    case ffExponent: {
      // d.ddd with `precision` digits, then E, a sign and at least `Digits`
      // (at most 4) exponent digits; made with a point whatever the C
      // library's locale, then given the separator.
      char buf[64];
      const auto [end, ec] =
          std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision - 1);
      if (ec != std::errc()) return FormatGeneral(value, precision);
      std::string s(buf, end);
      size_t e = s.find('e');
      std::string mant = s.substr(0, e);
      int exp = std::atoi(s.c_str() + e + 1);
      std::string digits = std::to_string(std::abs(exp));
      int minDigits = std::min(decimals, 4);
      if (int(digits.size()) < minDigits) digits.insert(0, size_t(minDigits) - digits.size(), '0');
      return WithSeparator(mant) + "E" + (exp < 0 ? "-" : "+") + digits;
    }
    case ffFixed: return WithSeparator(RoundFixed(value, decimals));
    case ffNumber: return WithSeparator(Grouped(RoundFixed(value, decimals)));
    case ffCurrency:
      return CurrentLocale().CurrencyString + WithSeparator(Grouped(RoundFixed(value, decimals)));
    case ffGeneral: break;
  }
  return FormatGeneral(value, precision);
}

// ----- typed and pasted text of number fields -----

namespace {
// The numbers of a message (a range's bounds, the readings of a paste): the
// general format with up to 15 significant digits and the separator the
// user types.
constexpr int kRangePrecision = 15;
}  // namespace

bool IsTypedCharacter(const QKeyEvent& e) {
  // Judged as the line edit judges what it inserts, so that nothing it would
  // insert gets past the filter, and the editing keys reach it: Delete
  // arrives with the text "\x7f" and Ctrl+Backspace with "\b", which it
  // does not insert. A formatting character is inserted even with Ctrl
  // (some layouts type it with Ctrl+Shift); otherwise Ctrl and Ctrl+Shift
  // keys are commands. Text typed with Alt, Ctrl+Alt (AltGr) or Meta is
  // inserted.
  const QString t = e.text();
  if (t.isEmpty()) return false;
  const QChar c = t[0];
  if (c.category() == QChar::Other_Format) return true;
  const Qt::KeyboardModifiers m = e.modifiers();
  if (m == Qt::ControlModifier || m == (Qt::ShiftModifier | Qt::ControlModifier)) return false;
  return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
         (c.isHighSurrogate() && t.size() > 1 && t[1].isLowSurrogate());
}

namespace {
// A text as a message quotes it: on one line, at most 40 characters.
QString Elided(const QString& text) {
  constexpr qsizetype kShown = 40;
  const QString one = text.simplified();
  return one.size() <= kShown ? one : one.left(kShown) + QChar(0x2026);
}
}  // namespace

QString TextWithInserted(const QLineEdit& edit, const QString& inserted) {
  QString text = edit.text();
  qsizetype at = edit.cursorPosition();
  if (edit.hasSelectedText()) {
    at = edit.selectionStart();
    text.remove(at, edit.selectedText().size());
  }
  text.insert(at, inserted);
  return text;
}

namespace {
const char* const kUnitLabelProperty = "brimoUnitLabel";
}  // namespace

void SetUnitLabel(QLineEdit& field, const QLabel* label) {
  QObject* shown = const_cast<QLabel*>(label);
  field.setProperty(kUnitLabelProperty, QVariant::fromValue(shown));
}

QString FieldUnit(const QLineEdit& field) {
  // The label is the field's sibling in its dialog and lives as long.
  const auto* label =
      qobject_cast<const QLabel*>(field.property(kUnitLabelProperty).value<QObject*>());
  return label ? label->text().trimmed() : QString();
}

bool TypeNumberCharacter(QLineEdit& edit, QChar c, TTypedCheck check) {
  const QChar sep = QChar::fromLatin1(ResultDecimalSeparator());
  if (c == u',' || c == u'.') c = sep;
  // A typed minus sign or dash is the minus: dropped, "−25" would be 25.
  if (IsMinusDash(c)) c = u'-';
  const bool candidate = IsNumberDigit(c) || c == u'+' || c == u'-' || c == u'e' || c == u'E' ||
                         c == sep;
  if (!candidate) return false;
  // The text as it would read with the key typed, so "-5" and "1e-3" can
  // be typed.
  if (check == tcNumberBeginning && !IsNumberBeginning(TextWithInserted(edit, QString(c))))
    return false;
  edit.insert(QString(c));  // sets the modified flag, replaces a selection
  return true;
}

bool EnterNumberText(QLineEdit& edit, const QString& text, TEntryRoute route) {
  if (edit.isReadOnly()) return false;
  const QString unit = FieldUnit(edit);
  const TPastedNumber number = ReadPastedNumber(text, unit);
  const QString how = route == erPaste ? "pasted" : "entered";
  // The text is one edit: the number is read from the whole text at once
  // and inserted in one piece, or the field is left as it was and the user
  // is told why. Never a part of it: a grouped number cut at its second
  // separator would be another number.
  const auto where = [](const TPastedNumber& n) {
    return n.Place == TPastedNumber::plBefore ? "before its number" : "after its number";
  };
  const auto refuse = [&text, &how](const QString& why) {
    ShowMessageBox(TMsgKind::Information,
                   QString("The %1 text \"%2\" %3").arg(how, Elided(text), why));
  };
  switch (number.Outcome) {
    case TPastedNumber::poEmpty: return false;
    case TPastedNumber::poNotANumber:
      ShowMessageBox(TMsgKind::Information,
                     QString("The %1 text is not a number:\n%2").arg(how, Elided(text)));
      return false;
    case TPastedNumber::poAmbiguous: {
      // Both readings told as the results show numbers.
      double one = 0, other = 0;
      ReadNumber(number.Text, one);
      ReadNumber(number.Other, other);
      const auto shown = [](double v) {
        return QString::fromStdString(FormatGeneral(v, kRangePrecision));
      };
      refuse(QString("can be read as %1 or as %2.\nType the number instead.")
                 .arg(shown(one), shown(other)));
      return false;
    }
    case TPastedNumber::poParenthesised:
      refuse("has its number in parentheses, which can mean a negative number.\n"
             "Type the number with its sign instead.");
      return false;
    case TPastedNumber::poOtherScriptDigits:
      refuse("has digits other than 0 to 9.\nType the number instead.");
      return false;
    case TPastedNumber::poOtherUnit: {
      // The field's unit named as its label shows it; a gauge pressure told
      // as such: "this field's unit is MPa" would ask for the unit "MPa
      // (gauge)" names.
      if (number.Gauge) {
        refuse(QString("has \"%1\" %2, a gauge pressure, but this field takes an absolute "
                       "pressure in %3.\nPaste or type the absolute pressure in %3.")
                   .arg(Elided(number.Beside), where(number), unit));
        return false;
      }
      refuse(unit.isEmpty()
                 ? QString("has \"%1\" %2, but this field takes a number without a unit.\n"
                           "Paste or type the number alone.")
                       .arg(Elided(number.Beside), where(number))
                 : QString("has \"%1\" %2, but this field's unit is %3.\n"
                           "Paste or type the number in %3.")
                       .arg(Elided(number.Beside), where(number), unit));
      return false;
    }
    case TPastedNumber::poBeside:
      refuse(QString("has \"%1\" %2.\nPaste or type the number alone.")
                 .arg(Elided(number.Beside), where(number)));
      return false;
    case TPastedNumber::poTooLong: break;
    case TPastedNumber::poNumber: break;
  }
  // A number with its unit ("30 °C") is a whole value: it takes the place
  // of the field's text, since put beside the digits there it would be
  // another number ("25" and "30 °C" gave 2530).
  const QString result = number.WithUnit ? number.Text : TextWithInserted(edit, number.Text);
  if (number.Outcome == TPastedNumber::poTooLong || result.size() > edit.maxLength()) {
    ShowMessageBox(TMsgKind::Information,
                   QString("The %1 number is too long for the field (%2 characters, at most "
                           "%3).")
                       .arg(how)
                       .arg(result.size())
                       .arg(edit.maxLength()));
    return false;
  }
  if (!IsNumberBeginning(result)) {
    ShowMessageBox(TMsgKind::Information,
                   QString("With the %1 number the field would read %2, which is not a "
                           "number.")
                       .arg(how, Elided(result)));
    return false;
  }
  if (number.WithUnit) edit.selectAll();
  edit.insert(number.Text);  // sets the modified flag, replaces a selection
  return true;
}

bool PasteNumber(QLineEdit& edit, QClipboard::Mode mode) {
  return EnterNumberText(edit, QApplication::clipboard()->text(mode), erPaste);
}

namespace {
// A field's caret and selection, kept while an entry that may be refused
// changes them, and put back when it is.
class TCaretState {
 public:
  explicit TCaretState(const QLineEdit& edit)
      : caret_(edit.cursorPosition()),
        selStart_(edit.selectionStart()),
        selLength_(edit.selectionLength()) {}
  void Restore(QLineEdit& edit) const {
    if (selStart_ < 0)
      edit.setCursorPosition(caret_);
    else if (caret_ == selStart_)
      edit.setSelection(selStart_ + selLength_, -selLength_);
    else
      edit.setSelection(selStart_, selLength_);
  }

 private:
  int caret_, selStart_, selLength_;
};
}  // namespace

bool FilterNumberEntry(QLineEdit& edit, QEvent* e, TTypedCheck check) {
  switch (e->type()) {
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->matches(QKeySequence::Paste)) {
        // Ctrl+Shift+Insert pastes the selection where there is one (X11),
        // as it does in any line edit there.
        const bool selection = k->key() == Qt::Key_Insert &&
                               k->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                               QApplication::clipboard()->supportsSelection();
        PasteNumber(edit, selection ? QClipboard::Selection : QClipboard::Clipboard);
      } else if (IsTypedCharacter(*k)) {
        const QString t = k->text();
        if (t.size() != 1 || !TypeNumberCharacter(edit, t[0], check)) QApplication::beep();
      } else {
        return false;  // Backspace, Delete, caret moves, Enter, Escape
      }
      e->accept();
      return true;
    }
    case QEvent::InputMethod: {
      // What an input method commits enters as the keyboard's text does: one
      // character as a typed key, a longer text (a whole number, "−25",
      // "1,5") read whole as a paste is, since typed a character at a time
      // a sign or a separator the keys do not type would be lost.
      // A commit may replace text around the caret (a correction):
      // TypeInputMethodCommit selects that text first, so the commit takes
      // its place as one edit.
      const TCaretState before(edit);
      QString committed;
      if (!TypeInputMethodCommit(edit, e, [&committed](const QString& c) { committed += c; }))
        return false;
      if (committed.isEmpty()) return true;  // a deletion, refused there
      bool taken = false;
      if (committed.size() == 1) {
        taken = TypeNumberCharacter(edit, committed[0], check);
        if (!taken) QApplication::beep();
      } else if (committed.toUcs4().size() == 1) {
        QApplication::beep();  // one character beyond the basic plane: no number's
      } else {
        taken = EnterNumberText(edit, committed, erInputMethod);
      }
      if (!taken) before.Restore(edit);  // refused, the field is left as it was
      return true;
    }
    case QEvent::ContextMenu: {
      // The field's own menu, with Paste going through the filter. Its
      // Paste is found by name where the line edit names it, else by the
      // caption the line edit gives it (its shortcut may follow a tab).
      // The menu is also the field's child: held by a guarded pointer, so a
      // field destroyed while its menu runs frees the menu once.
      QPointer<QMenu> menu(edit.createStandardContextMenu());
      QAction* paste = menu->findChild<QAction*>("edit-paste");
      for (QAction* a : menu->actions())
        if (!paste && a->text().section('\t', 0, 0) == QLineEdit::tr("&Paste")) paste = a;
      if (paste) {
        QObject::disconnect(paste, &QAction::triggered, nullptr, nullptr);
        QObject::connect(paste, &QAction::triggered, &edit,
                         [&edit] { PasteNumber(edit, QClipboard::Clipboard); });
      }
      menu->exec(static_cast<QContextMenuEvent*>(e)->globalPos());
      delete menu.data();
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() != Qt::MiddleButton || !QApplication::clipboard()->supportsSelection())
        return false;
      // The pasted number replaces the field's number: put where the press
      // left the caret it would join the digits there ("0" and "40" gave
      // "040", "7" and "-40" would give "-407", a number nobody pasted).
      // Refused, the field is left as it was, its caret and selection too.
      const TCaretState before(edit);
      edit.selectAll();
      if (!PasteNumber(edit, QClipboard::Selection)) before.Restore(edit);
      return true;
    }
    case QEvent::DragEnter:
      e->ignore();  // dropped text would skip the reader
      return true;
    default: return false;
  }
}

// ----- the field -----

namespace {
// Set while a field reports its error and takes the focus back: the field
// that was being entered does not check itself in turn, so two invalid
// fields cannot hand the focus and their messages to each other forever.
bool g_reporting = false;

const char* const kCancelProperty = "brimoCancelButton";

}  // namespace

void MarkAsCancelButton(QWidget* button) { button->setProperty(kCancelProperty, true); }

TEditFloat::TEditFloat(QWidget* parent) : QLineEdit(parent) {
  // Room for a value of the results format: a sign and four digits after
  // three zeros, or a three-character exponent.
  setMinimumWidth(EditWidthFor(*this, "-0.0008888"));
  format_.OnChange = [this] { Redisplay(); };
  Redisplay();
}

bool TEditFloat::InRange(double x) const {
  if (MinValue == 0 && MaxValue == 0) return true;
  return MinValue <= x && x <= MaxValue;
}

void TEditFloat::SetValue(double v) {
  value_ = v;
  if (MinValue != 0 || MaxValue != 0) {
    if (MinValue > value_) value_ = MinValue;
    if (!(value_ <= MaxValue)) value_ = MaxValue;
  }
  Redisplay();
}

QString TEditFloat::DisplayText() const {
  // An infinity or a NaN is no number to show: the field stays empty.
  return std::isfinite(value_) ? QString::fromStdString(FormatFloat(value_, format_)) : QString();
}

void TEditFloat::Redisplay() {
  const bool modified = isModified();
  setText(DisplayText());
  setModified(modified);
}

bool TEditFloat::Commit(TConvertReport report) {
  // The shown digits of an untouched value are not read back; a field left
  // empty (a missing value, or a value that is not finite) is read like
  // typed text.
  if (!isModified() && std::isfinite(value_) && text() == DisplayText()) return true;
  double x = 0;
  if (ReadNumber(text(), x)) {
    if (InRange(x)) {
      SetValue(x);
      setModified(false);
      return true;
    }
    ReportError(true);
    return false;
  }
  if (IgnoreConvertError && report == crAsSet) return false;
  ReportError(false);
  return false;
}

void TEditFloat::ReportError(bool rangeError) {
  const bool outer = !g_reporting;
  g_reporting = true;
  if (rangeError) {
    if (OnRangeError)
      OnRangeError(*this);
    else
      ShowMessageBox(TMsgKind::Information,
                     QString("Value must be between %1 and %2.")
                         .arg(QString::fromStdString(FormatGeneral(MinValue, kRangePrecision)),
                              QString::fromStdString(FormatGeneral(MaxValue, kRangePrecision))));
  } else {
    if (OnConvertError)
      OnConvertError(*this);
    else
      ShowMessageBox(TMsgKind::Information, kNotANumber);
  }
  setFocus(Qt::OtherFocusReason);
  if (outer) g_reporting = false;
}

bool TEditFloat::event(QEvent* e) {
  if (FilterNumberEntry(*this, e, tcAnyNumberCharacter)) return true;
  // While an edit is pending, Enter and Escape belong to the field, not to
  // a shortcut of the window.
  if (e->type() == QEvent::ShortcutOverride && isModified()) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape) {
      e->accept();
      return true;
    }
  }
  return QLineEdit::event(e);
}

void TEditFloat::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter reads the number as leaving the field does: a field that
      // ignores conversion errors keeps its text without a message (the
      // dialog names what is missing when it reads the field); the text is
      // selected and the key goes no further.
      if (Commit()) {
        Redisplay();
        e->ignore();  // on to the dialog: its default button
      } else {
        selectAll();
        e->accept();
      }
      return;
    case Qt::Key_Escape:
      if (!isModified()) {
        e->ignore();  // nothing pending: the dialog's cancel
        return;
      }
      setModified(false);
      Redisplay();
      selectAll();
      e->accept();
      return;
    default: break;
  }
  // Typed characters and the keyboard's Paste were taken by event().
  QLineEdit::keyPressEvent(e);  // Backspace, Delete, caret moves, clipboard keys
}

void TEditFloat::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // Another window taking the focus (a message box, another program) is not
  // the user leaving the field.
  if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
  if (g_reporting) return;
  QWidget* next = QApplication::focusWidget();
  if (next && next->property(kCancelProperty).toBool()) return;
  Commit();
}

}  // namespace brimo
