#include "Abstable.h"

#include <QApplication>
#include <QEvent>
#include <QAbstractButton>
#include <QClipboard>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "EditFloat.h"
#include "application.h"
#include "Help.h"
#include "Main.h"
#include "TSScopeExit.h"
#include "UnitConv.h"
#include "text.h"
#include "uGraph.h"

namespace brimo {

namespace {
char g_decimalSeparator = 0;

char DecimalSeparator() {
  if (g_decimalSeparator) return g_decimalSeparator;
  QString p = QLocale().decimalPoint();
  return p.isEmpty() ? '.' : p.at(0).toLatin1() ? p.at(0).toLatin1() : '.';
}

// Adds one unit in the last place of a string of decimal digits (a '.' is
// skipped); true when the carry runs out at the front (all nines).
bool IncrementDigits(std::string& s) {
  for (int i = int(s.size()) - 1; i >= 0; --i) {
    if (s[i] == '.') continue;
    if (s[i] != '9') {
      ++s[i];
      return false;
    }
    s[i] = '0';
  }
  return true;
}

void StripTrailingZeros(std::string& s) {
  auto dot = s.find('.');
  if (dot == std::string::npos) return;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
}
}  // namespace

void SetResultDecimalSeparator(char sep) { g_decimalSeparator = sep; }

std::string RoundFixed(double value, int decimals) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  decimals = std::clamp(decimals, 0, 20);
  // The exact expansion of |value| (at most 309 integer digits), then
  // rounded at the wanted decimal with halves away from zero. Written with
  // a point whatever the C library's locale (Qt sets the user's, whose
  // separator may be a comma).
  char buf[1200];
  const auto [end, ec] =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, 780);
  if (ec != std::errc()) return "nan";
  std::string s(buf, end);
  const size_t dot = s.find('.');
  bool up = s[dot + 1 + decimals] >= '5';
  s.resize(decimals > 0 ? dot + 1 + decimals : dot);
  if (up && IncrementDigits(s)) s.insert(s.begin(), '1');
  return value < 0 ? "-" + s : s;
}

std::string FormatGeneral(double value, int precision) {
  if (std::isnan(value)) return std::signbit(value) ? "-NAN" : "NAN";
  if (std::isinf(value)) return std::signbit(value) ? "-INF" : "INF";
  if (value == 0) return "0";
  const int p = std::clamp(precision, 1, 18);
  // The exact decimal expansion of |value| (a double never has more than 767
  // significant digits), rounded to p significant digits with halves away
  // from zero: 10.125 is 10.13 and 12345 is 1.235E4 at four digits.
  // Made with a point and read by position, whatever the C library's
  // locale: d.ddd...e<exponent>.
  char buf[840];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value),
                                       std::chars_format::scientific, 780);
  if (ec != std::errc()) return "NAN";
  *end = '\0';
  std::string digits(1, buf[0]);
  digits.append(buf + 2, size_t(p - 1));
  int x = std::atoi(std::strchr(buf, 'e') + 1);
  if (buf[p + 1] >= '5' && IncrementDigits(digits)) {
    digits.assign(size_t(p), '0');
    digits[0] = '1';
    ++x;
  }
  int E = x + 1;  // value = 0.ddd... x 10^E
  std::string out;
  if (E >= -3 && E <= p) {
    if (E <= 0) {
      out = "0." + std::string(size_t(-E), '0') + digits;
    } else {
      out = digits.substr(0, size_t(E)) + "." + digits.substr(size_t(E));
    }
    StripTrailingZeros(out);
  } else {
    std::string m = digits.substr(0, 1) + "." + digits.substr(1);
    StripTrailingZeros(m);
    out = m + "E" + std::to_string(E - 1);
  }
  char sep = DecimalSeparator();
  if (sep != '.')
    for (char& c : out)
      if (c == '.') c = sep;
  return value < 0 ? "-" + out : out;
}

std::string FormatResult(double value) { return FormatGeneral(value, 4); }

std::string FormatValue(double value) {
  return IsMissing(value) || !std::isfinite(value) ? std::string() : FormatResult(value);
}

char ResultDecimalSeparator() { return DecimalSeparator(); }

namespace {
// Splits a number's text into its parts; false when a character does not
// belong to a number. `complete` tells whether the text is a whole number.
bool ScanNumber(const QString& text, bool& complete) {
  const QChar sep = QChar::fromLatin1(DecimalSeparator());
  int i = 0, n = int(text.size());
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  int mantissaDigits = 0;
  while (i < n && IsNumberDigit(text[i])) ++i, ++mantissaDigits;
  if (i < n && text[i] == sep) {
    ++i;
    while (i < n && IsNumberDigit(text[i])) ++i, ++mantissaDigits;
  }
  complete = mantissaDigits > 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    if (mantissaDigits == 0) return false;
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    int expDigits = 0;
    while (i < n && IsNumberDigit(text[i])) ++i, ++expDigits;
    complete = expDigits > 0;
  }
  return i == n;
}
}  // namespace

bool ReadNumber(const QString& text, double& out) {
  QString t = text.trimmed();
  bool complete = false;
  if (t.isEmpty() || !ScanNumber(t, complete) || !complete) return false;
  // Converted without the C library, whose reading follows the locale Qt
  // has set (a comma for some users) and not this separator. A number too
  // large for a double ("1e99999") is no number either; one too small for
  // it reads as 0.
  LocaleSettings separator = CurrentLocale();
  separator.DecimalSeparator = DecimalSeparator();
  double v = 0;
  if (!TryTextToFloat(t.toStdString(), v, separator) || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool IsNumberBeginning(const QString& text) {
  bool complete = false;
  return ScanNumber(text, complete);
}

// ----- messages and modal runs -----

std::function<void(TMsgKind, const QString&)> MessageBoxHook;
std::function<int(QDialog&)> ModalRunHook;
std::function<void(TMsgKind, const QString&, const QString&)> CaptionedMessageBoxHook;

void ShowMessageBox(TMsgKind kind, const QString& text, const QString& caption) {
  if (CaptionedMessageBoxHook && !caption.isEmpty()) {
    CaptionedMessageBoxHook(kind, caption, text);
    return;
  }
  if (MessageBoxHook) {
    MessageBoxHook(kind, text);
    return;
  }
  QWidget* parent = QApplication::activeWindow();
  switch (kind) {
    case TMsgKind::Error:
      ShowMessage(QMessageBox::Critical, parent, caption.isEmpty() ? "Error" : caption, text);
      break;
    case TMsgKind::Warning:
      ShowMessage(QMessageBox::Warning, parent, caption.isEmpty() ? "Warning" : caption, text);
      break;
    case TMsgKind::Information:
      ShowMessage(QMessageBox::Information, parent, caption.isEmpty() ? "Information" : caption,
                  text);
      break;
  }
}

int RunModal(QDialog& dialog) {
  // The window that opened the dialog, and its control that had the focus,
  // get the focus back when the dialog closes: the window system would
  // otherwise hand it to the window active last, such as the help window
  // that F1 in the dialog opened.
  const QPointer<QWidget> opener = QApplication::activeWindow();
  const QPointer<QWidget> focused = QApplication::focusWidget();
  const int result = ModalRunHook ? ModalRunHook(dialog) : dialog.exec();
  if (opener && opener->isVisible() && opener != &dialog) {
    opener->activateWindow();
    if (focused && focused->window() == opener) focused->setFocus(Qt::ActiveWindowFocusReason);
  }
  return result;
}

namespace {
constexpr int kCellTextIndent = 3;  // the grid draws a cell's text 3 pixels in
constexpr int kCellTextSpare = 2;   // and keeps it off the right edge
constexpr int kWidestFit = 640;     // no heading or value needs more

bool HeadingFits(TtsGrid& grid, int col, int width, bool printedFace) {
  TsFont font = *grid.EffectiveHeadingFont(col);
  if (printedFace) font.SetStyle(brimo::fsBold | brimo::fsUnderline);
  const int room = width - grid.VertLineWidth - kCellTextIndent - kCellTextSpare;
  int w = 0, h = 0;
  grid.MeasureCellText(font, grid.Col(col)->GetHeading(), room,
                       grid.EffectiveHeadingWordWrap(col) != wwOff, htaLeft, w, h);
  return w <= room && h <= grid.GetHeadingHeight() - grid.HorzLineWidth;
}
}  // namespace

int ResultTextRoom(const TtsGrid& grid, int col) {
  return grid.Col(col)->Width - grid.VertLineWidth - kCellTextIndent - kCellTextSpare;
}

void FitResultColumn(TtsGrid& grid, int col, int row) {
  TtsCol* c = grid.Col(col);
  if (!c) return;
  int width = c->Width;
  if (row == 0) {
    if (c->GetHeading().empty()) return;
    while (width < kWidestFit && !(HeadingFits(grid, col, width, false) &&
                                   HeadingFits(grid, col, width, true)))
      width += 2;
  } else {
    const int need = grid.GetCellTextWidth(col, row);
    width = std::max(width, std::min(kWidestFit, need + grid.VertLineWidth + kCellTextIndent +
                                                     kCellTextSpare));
  }
  if (width != c->Width) c->SetWidth(width);
}

void AddResultRow(TtsGrid& grid, const std::vector<std::string>& cells, uint8_t flag) {
  int r = grid.Rows();
  grid.SetRows(r + 1);
  for (size_t i = 0; i < cells.size(); ++i) {
    grid.SetCellValue(int(i) + 1, r + 1, Variant::FromString(cells[i]));
    FitResultColumn(grid, int(i) + 1, r + 1);
  }
  grid.WMVScroll(SB_BOTTOM, 0);  // the new row comes into view
  if (MainForm && &grid == MainForm->GridResults.get())
    MainForm->CurrentRowProps().push_back(flag);
}

uint8_t LastUnitsRowSystem(const TArrRowProps& flags) {
  for (auto it = flags.rbegin(); it != flags.rend(); ++it)
    if (IsUnitsRowFlag(*it)) return *it;
  return 0;
}

// Whether a units row is due is read from the table itself rather than
// kept as a flag that only a table's first result and a change of unit
// system set: rows are deleted, cut and cleared after they were written,
// and such a flag, cleared by an earlier result, let a new result land
// under another system's units row (or under none), where its numbers read
// in the wrong units. Read from the table, a units row is written exactly
// when the result would otherwise stand under the wrong labels; so none is
// written for a change of unit system undone before the next result, nor
// for a fluid's first saturation result after a general state in the same
// units (each kept a flag of its own for the same labels).
bool UnitsRowDue(uint8_t units) {
  if (!MainForm) return true;
  return LastUnitsRowSystem(MainForm->CurrentRowProps()) != units;
}

bool AddUnitsRowWhenDue(TtsGrid& grid, const std::vector<std::string>& cells, uint8_t units) {
  if (!UnitsRowDue(units)) return false;
  AddResultRow(grid, cells, units);
  SelectLastResultRows(grid, 1);
  return true;
}

void SelectLastResultRows(TtsGrid& grid, int count) {
  int rows = grid.Rows();
  if (rows >= 1) grid.SelectRows(1, rows, false);
  if (count >= 1 && rows >= 1) grid.SelectRows(std::max(1, rows - count + 1), rows, true);
}

void ConvertPlotPath(TPlotRec& r, int from, int to, long double M) {
  for (int i = 0; i < 50; ++i) {
    ConvertPressure(r.P[i], from, to);
    ConvertVolume(r.v[i], from, to, M);
    ConvertTemperature(r.T[i], from, to);
    ConvertEntropy(r.s[i], from, to, M);
  }
}

TAbsTable::TAbsTable(QWidget* owner) : QWidget(owner) {}
TAbsTable::~TAbsTable() = default;

void TAbsTable::CopyResultsGrid(TtsGrid& src, TtsGrid& dst) {
  // Columns, headings, heading height, fonts, alignment, selection and the
  // stored rows; the destination keeps its name, place and event handlers.
  dst.BeginUpdate();
  {
    ScopeExit endUpdate([&dst] { dst.EndUpdate(); });
    dst.Assign(src);
  }
  if (MainForm) MainForm->ShowGridResults();
}

void TAbsTable::SaveInto(TtsGrid* holder) {
  if (holder && MainForm) CopyResultsGrid(*MainForm->GridResults, *holder);
}

void TAbsTable::RestoreFrom(TtsGrid* holder) {
  if (holder && MainForm) CopyResultsGrid(*holder, *MainForm->GridResults);
}

void TAbsTable::CreateTablePlot(QWidget* panel) {
  if (!panel) return;
  Plot = new T2DPlot(this);
  Plot->setParent(panel);
  QLayout* lay = panel->layout();
  if (!lay) {
    lay = new QVBoxLayout(panel);
    lay->setContentsMargins(0, 0, 0, 0);
  }
  lay->addWidget(Plot);
}

QWidget* TAbsTable::MakeDiagramPanel(const char* name) {
  constexpr int kBorder = 4;
  auto* panel = new QWidget(this);
  panel->setObjectName(name);
  auto* lay = new QVBoxLayout(panel);
  lay->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
  panel->setMinimumSize(T2DPlot::kMinDrawnWidth + 2 * kBorder,
                        T2DPlot::kMinDrawnHeight + 2 * kBorder);
  return panel;
}

QToolButton* MakeToolButton(QWidget* parent, const char* name, const char* text,
                            const char* hint, bool checkable) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(hint);
  b->setCheckable(checkable);
  b->setAutoRaise(true);
  return b;
}

QLabel* MakeValueLabel(QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  // Room for a value of the results format with its sign and four digits
  // after three zeros (a longer text widens the label in its layout); the
  // frame and the indent a framed label keeps from its aligned side.
  const QFontMetrics fm = l->fontMetrics();
  const int indent = fm.horizontalAdvance(QLatin1Char('x')) / 2;
  l->setMinimumWidth(
      std::max(64, fm.horizontalAdvance("-0.0008888") + indent + 2 * l->frameWidth() + 2));
  return l;
}

int EditWidthFor(const QLineEdit& edit, const QString& sample) {
  constexpr int kInnerMargin = 2;  // a line edit keeps its text 2 pixels off each side
  const int frame = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
  const QMargins m = edit.textMargins();
  return edit.fontMetrics().horizontalAdvance(sample) + 2 * (frame + kInnerMargin) + m.left() +
         m.right() + 2;
}

int DrawnLabelWidth(const QLabel& label) {
  const QFontMetricsF fm(label.font());
  const QString text = label.text();
  auto plain = [](QString s) { return s.replace("&&", "&"); };
  qsizetype mark = -1;
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') {
      mark = i;
      break;
    }
    ++i;  // "&&" shows one "&"
  }
  const qreal runs = mark < 0 ? fm.horizontalAdvance(plain(text))
                              : fm.horizontalAdvance(plain(text.left(mark))) +
                                    fm.horizontalAdvance(text[mark + 1]) +
                                    fm.horizontalAdvance(plain(text.mid(mark + 2)));
  return std::max(int(std::ceil(runs)), label.minimumSizeHint().width());
}

// ----- dialog base -----

void PaintLabel(QLabel* label, TColor color) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, Color::ToQColor(color));
  label->setPalette(p);
}

TDialogBox::TDialogBox(QWidget* owner) : QDialog(owner) {}

namespace {
// A needed field's text is not a number: said, and the field is given back.
void RefuseField(QLineEdit* field) {
  ShowMessageBox(TMsgKind::Information, kNotANumber);
  field->setFocus(Qt::OtherFocusReason);
  field->selectAll();
}
}  // namespace

bool IsEmptyField(const QLineEdit* field) { return field->text().trimmed().isEmpty(); }

// Text that is not a number is refused rather than read as 0: reading "abc"
// as 0 would compute a state the user never entered. Only an empty field
// may stand for 0, where the caller's own check then names the value.
bool NeededNumber(QLineEdit* field, double& out, TEmptyText empty) {
  if (empty == etZero && IsEmptyField(field)) {
    out = 0;
    return true;
  }
  if (auto* f = dynamic_cast<TEditFloat*>(field)) {
    if (!f->Commit(TEditFloat::crAlways)) return false;
    out = f->Value();
    return true;
  }
  if (ReadNumber(field->text(), out)) return true;
  RefuseField(field);
  return false;
}

bool NeededNumber(QLineEdit* field, float& out, TEmptyText empty) {
  double number = 0;
  if (!NeededNumber(field, number, empty)) return false;
  if (!std::isfinite(float(number))) {
    RefuseField(field);
    return false;
  }
  out = float(number);
  return true;
}

namespace {
const char* const kMnemonicClickName = "brimoMnemonicClick";

// The mnemonic filter of one button, a child of the button.
class TMnemonicClick : public QObject {
 public:
  explicit TMnemonicClick(QAbstractButton* button) : QObject(button) {
    setObjectName(kMnemonicClickName);
    button->installEventFilter(this);
  }
  QPointer<QWidget> Field;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Shortcut) return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !button->isEnabled()) return false;
    if (button->focusPolicy() != Qt::NoFocus) button->setFocus(Qt::ShortcutFocusReason);
    // Two controls sharing the letter: the focus moves, nothing is clicked.
    if (static_cast<QShortcutEvent*>(event)->isAmbiguous()) return true;
    button->click();
    // The keys typed next belong to the field the choice has enabled.
    if (Field && Field->isEnabled()) Field->setFocus(Qt::ShortcutFocusReason);
    return true;
  }
};
}  // namespace

void ClickOnMnemonicAtOnce(QAbstractButton* button, QWidget* field) {
  auto* filter = static_cast<TMnemonicClick*>(
      button->findChild<QObject*>(kMnemonicClickName, Qt::FindDirectChildrenOnly));
  if (!filter) filter = new TMnemonicClick(button);
  filter->Field = field;
}

QGroupBox* InputTypeBox(QWidget* owner, const std::vector<const char*>& items,
                        QButtonGroup*& group) {
  auto* box = new QGroupBox("Input Type", owner);
  box->setObjectName("InputTypes");
  auto* lay = new QVBoxLayout(box);
  group = new QButtonGroup(owner);
  for (int i = 0; i < int(items.size()); ++i) {
    auto* rb = new QRadioButton(items[size_t(i)], box);
    ClickOnMnemonicAtOnce(rb);
    group->addButton(rb, i);
    lay->addWidget(rb);
  }
  return box;
}

QLayout* TDialogBox::ButtonRow(std::function<void()> onOk) {
  OKBtn = new QPushButton("OK", this);
  CancelBtn = new QPushButton("Cancel", this);
  MarkAsCancelButton(CancelBtn);
  HelpBtn = new QPushButton("Help", this);
  connect(OKBtn, &QPushButton::clicked, this, std::move(onOk));
  connect(HelpBtn, &QPushButton::clicked, this, [this] { ShowHelpContext(HelpContextOf(this)); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(OKBtn);
  row->addWidget(CancelBtn);
  row->addWidget(HelpBtn);
  return row;
}

void TDialogBox::InstallEditBehaviour() {
  for (QLineEdit* e : findChildren<QLineEdit*>())
    if (!dynamic_cast<TEditFloat*>(e)) e->installEventFilter(this);
}

bool TDialogBox::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (!edit) return QDialog::eventFilter(watched, event);
  if (event->type() == QEvent::FocusIn) {
    // Selected once the platform has placed the caret.
    lastEntered_ = edit;
    if (!selectTimer_) {
      selectTimer_ = new QTimer(this);
      selectTimer_->setSingleShot(true);
      connect(selectTimer_, &QTimer::timeout, this, [this] {
        if (lastEntered_) lastEntered_->selectAll();
      });
    }
    selectTimer_->start(1);
    return false;
  }
  if (event->type() == QEvent::Destroy && edit == lastEntered_) lastEntered_ = nullptr;
  // Keys typed before the selection was made (sent at once, right after
  // Tab or a mnemonic) are kept: the selection would have them replaced.
  if ((event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod) &&
      edit == lastEntered_ && selectTimer_)
    selectTimer_->stop();
  return FilterNumberEntry(*edit, event, tcNumberBeginning);
}

}  // namespace brimo
