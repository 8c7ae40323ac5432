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
#include <QKeyEvent>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "Abstable.h"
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

void PasteAsTyped(QLineEdit& edit, QClipboard::Mode mode, const TTypeOne& typeOne) {
  if (edit.isReadOnly()) return;
  const QString text = QApplication::clipboard()->text(mode);
  bool refused = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A full field takes no more, as the line edit cuts its own paste to its
    // length; the rest is not typed one by one, so a huge clipboard costs no
    // more than a field's worth.
    if (edit.text().size() >= edit.maxLength() && !edit.hasSelectedText()) {
      refused = refused || std::any_of(text.begin() + i, text.end(),
                                       [](QChar c) { return !c.isSpace(); });
      break;
    }
    if (!typeOne(edit, text[i]) && !text[i].isSpace()) refused = true;
  }
  if (refused) QApplication::beep();
}

bool FilterPasteEvent(QLineEdit& edit, QEvent* e, const TTypeOne& typeOne) {
  switch (e->type()) {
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
        QObject::connect(paste, &QAction::triggered, &edit, [&edit, typeOne] {
          PasteAsTyped(edit, QClipboard::Clipboard, typeOne);
        });
      }
      menu->exec(static_cast<QContextMenuEvent*>(e)->globalPos());
      delete menu.data();
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() != Qt::MiddleButton || !QApplication::clipboard()->supportsSelection())
        return false;
      PasteAsTyped(edit, QClipboard::Selection, typeOne);
      return true;
    }
    case QEvent::DragEnter:
      e->ignore();  // dropped text would skip the filter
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

// The range message's bounds: the general format with up to 15 significant
// digits and the separator the user types.
constexpr int kRangePrecision = 15;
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

bool TEditFloat::TypeOne(QLineEdit& edit, QChar c) {
  const QChar sep = QChar::fromLatin1(ResultDecimalSeparator());
  if (c == ',' || c == '.') c = sep;
  const bool accepted = IsNumberDigit(c) || c == '+' || c == '-' || c == 'e' || c == 'E' || c == sep;
  if (accepted) edit.insert(QString(c));  // sets the modified flag, replaces a selection
  return accepted;
}

bool TEditFloat::event(QEvent* e) {
  if (FilterPasteEvent(*this, e, TypeOne)) return true;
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
  if (e->matches(QKeySequence::Paste)) {
    PasteAsTyped(*this, QClipboard::Clipboard, TypeOne);
    e->accept();
    return;
  }
  if (!IsTypedCharacter(*e)) {
    QLineEdit::keyPressEvent(e);  // Backspace, Delete, caret moves, clipboard keys
    return;
  }
  const QString t = e->text();
  if (t.size() != 1 || !TypeOne(*this, t[0])) QApplication::beep();
  e->accept();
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
