// The base of the table windows and the results rows: appending rows to the
// main window's results grid, the per-table row flags, the results number
// format, and moving a table's rows between the results grid and its holder
// grid.
#pragma once
#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "TSGrid_model.h"

class QAbstractButton;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace brimo {

class T2DPlot;

// One process path of 50 points in the unit system of its table window.
struct TPlotRec {
  double P[50], v[50], T[50], s[50];
};
using TPlotRecArray = std::vector<TPlotRec>;
// Converts every point of a path between two unit codes (v and s with the
// molar mass).
void ConvertPlotPath(TPlotRec& path, int from, int to, long double molarMass);

// One byte per results row of a table: kResultRowFlag (0) for a result
// row; for a units row the code of the unit system whose labels it shows
// (1..4; psychrometric rows are the same per mass and per mole and record
// the per-mass code, 1 or 3). So the table itself says under which units
// every result row stands.
using TArrRowProps = std::vector<uint8_t>;
inline constexpr uint8_t kResultRowFlag = 0;
inline bool IsUnitsRowFlag(uint8_t flag) { return flag != kResultRowFlag; }
// The flag of data row `dataRow` (from 1); a row past the end of the list
// (added by other means) counts as a result row.
inline uint8_t RowFlag(const TArrRowProps& flags, int dataRow) {
  return dataRow >= 1 && dataRow <= int(flags.size()) ? flags[size_t(dataRow - 1)] : kResultRowFlag;
}
inline bool IsUnitsRow(const TArrRowProps& flags, int dataRow) {
  return IsUnitsRowFlag(RowFlag(flags, dataRow));
}
// The unit system of the last units row of the list (0 with none).
uint8_t LastUnitsRowSystem(const TArrRowProps& flags);

// General format with 4 significant digits, halves rounded away from zero
// (fixed notation for 0.0001 <= |v| < 10000 after rounding, else
// d.dddE<exp>), the locale's decimal separator, NAN and INF for the
// non-finite values.
std::string FormatResult(double value);
// The same general format with `precision` significant digits (1..18).
std::string FormatGeneral(double value, int precision);
// What a value label or a results cell shows: empty for a missing value
// (MissingValue or a NaN) and for an infinity, else FormatResult.
std::string FormatValue(double value);
// Fixed notation of a value with the given decimals (0..20), halves rounded
// away from zero, always with a point.
std::string RoundFixed(double value, int decimals);
// The decimal separator used by FormatResult (the user's locale unless set).
void SetResultDecimalSeparator(char sep);
char ResultDecimalSeparator();
// Reads a whole text as a number written with ResultDecimalSeparator
// (sign, digits, separator, digits, exponent; blanks around allowed); false
// for an empty text or one that is not a number, and for one beyond the
// range of a double ("1e400": a number that overflows is not a number).
// Every field of the program is read through it.
bool ReadNumber(const QString& text, double& out);
// True when the text is a number or the beginning of one that more typing
// can complete ("", "-", "1.", "2e", "2e-"); the separator as above.
bool IsNumberBeginning(const QString& text);
// A digit of a number: "0" to "9" only (QChar::isDigit would take other
// scripts' digits too, which no reading of a number accepts).
inline bool IsNumberDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Every message box of the program goes through ShowMessageBox; tests set
// MessageBoxHook to see the messages without a modal box.
enum class TMsgKind { Error, Information, Warning };
// The caption is the kind's name ("Error", ...) unless one is given.
void ShowMessageBox(TMsgKind kind, const QString& text, const QString& caption = QString());
extern std::function<void(TMsgKind kind, const QString& text)> MessageBoxHook;
// Tests see a box given a caption of its own through CaptionedMessageBoxHook
// when it is set (else MessageBoxHook sees its text).
extern std::function<void(TMsgKind kind, const QString& caption, const QString& text)>
    CaptionedMessageBoxHook;
// Every dialog of the program runs modally through RunModal; tests set
// ModalRunHook, which gets the dialog and answers its modal result. When
// the dialog closes, the window that was active when it opened is made
// active again, with the focus where it was.
int RunModal(QDialog& dialog);
extern std::function<int(QDialog& dialog)> ModalRunHook;

// Appends a row of strings to the results grid and records its flag in the
// row flags of the main window's current table: kResultRowFlag for a result
// row, the unit system's code for a units row (AddUnitsRowWhenDue writes
// those).
void AddResultRow(TtsGrid& grid, const std::vector<std::string>& cells, uint8_t flag);
// Whether a result in unit system `units` appended now needs a units row
// first: the table's last units row is another system's, or there is none.
bool UnitsRowDue(uint8_t units);
// Appends the units row `cells` of unit system `units` when UnitsRowDue,
// then selects it; answers whether it wrote one. Every table writes its
// units rows through it.
bool AddUnitsRowWhenDue(TtsGrid& grid, const std::vector<std::string>& cells, uint8_t units);
// Widens column `col` of a results grid until the text of row `row` fits
// it as drawn in the grid's fonts: a cell's text on its one line, the
// heading (row 0) wrapped over the heading's height, also in the bold face
// of the printed heading. It never narrows a column.
void FitResultColumn(TtsGrid& grid, int col, int row);
// The room a results cell's text has: the column's width less the grid line
// and the grid's indent of cell text.
int ResultTextRoom(const TtsGrid& grid, int col);
// Selects the last `count` rows of the grid, deselecting the others.
void SelectLastResultRows(TtsGrid& grid, int count);

class TAbsTable : public QWidget {
 public:
  explicit TAbsTable(QWidget* owner);
  ~TAbsTable() override;

  // The table's diagram, owned by the window; null without one.
  T2DPlot* Plot = nullptr;
  // The main window's help context while this table is shown.
  int HelpContext = 0;

  virtual void ResetTable() = 0;
  virtual void Calculate() = 0;
  virtual void RestoreResults() {}
  virtual void SaveResults() {}
  virtual void AddProcessPlot(const double* P, const double* v, const double* T,
                              const double* s) = 0;

  // Copies columns, headings, widths, alignment and rows; then shows the
  // results grid in place of the list view.
  void CopyResultsGrid(TtsGrid& source, TtsGrid& destination);
  // Creates Plot inside the panel, filling it.
  void CreateTablePlot(QWidget* panel);
  // The panel a diagram fills, inside a 4-pixel border: never narrower or
  // lower than the smallest diagram that draws, so the table's layout (and
  // the main window, which keeps room for the docked table) leaves the
  // diagram room to draw.
  QWidget* MakeDiagramPanel(const char* name);

 protected:
  // Save or restore through a holder grid of the holder window (nothing
  // while the holder window does not exist).
  void SaveInto(TtsGrid* holder);
  void RestoreFrom(TtsGrid* holder);
};

// The state dialogs' message for a given pressure that is not above 0
// (corrected spelling of the original text "greater then zero").
inline constexpr const char* kPressureNotPositive =
    "Invalid parameter!\nPressure must be greater than zero";
// The state dialogs' and wizards' message for a given temperature at or
// below absolute zero, which no table can compute.
inline constexpr const char* kTemperatureNotAboveZero =
    "Invalid parameter!\nTemperature must be above absolute zero";
// The message for a field whose text is not a number, an empty one too.
inline constexpr const char* kNotANumber = "Value entered is not a number.";

// What a needed field's empty text means: refused as not a number, or
// read as 0 where the dialog's own check of the value answers an empty
// field with its own message (a pressure not above 0, a humidity not above
// 0).
enum TEmptyText { etRefused, etZero };
// Reads a field the calculation needs (a float edit field or a plain one).
// A text that is not a number (ReadNumber), and an empty one unless `empty`
// is etZero, is answered with kNotANumber and the field takes the focus
// with its text selected; then false. The single-precision form also
// answers so a number beyond the range of a float.
bool NeededNumber(QLineEdit* field, double& out, TEmptyText empty = etRefused);
bool NeededNumber(QLineEdit* field, float& out, TEmptyText empty = etRefused);
// Whether a field's text is empty (blanks only).
bool IsEmptyField(const QLineEdit* field);
// A button's mnemonic (Alt+letter) clicks it at once instead of the
// platform's animated click, which lands a tenth of a second later: keys
// typed meanwhile (Alt+1, then Alt+T into the field the click enables)
// would go to fields that are about to change. With a field given, the
// focus then goes on to it when the click has left it enabled, so the keys
// typed next land there (Alt+T, then the temperature's digits). Called
// again for the same button, it only changes the field.
void ClickOnMnemonicAtOnce(QAbstractButton* button, QWidget* field = nullptr);

// The table windows' tool button (raised on hover) and value label (a
// sunken panel, right-aligned).
QToolButton* MakeToolButton(QWidget* parent, const char* name, const char* text,
                            const char* hint, bool checkable);
QLabel* MakeValueLabel(QWidget* parent);

// The width a one-line edit field needs to show `sample` whole in its font
// (frame, the edit's own margins and its text margins included).
int EditWidthFor(const QLineEdit& edit, const QString& sample);

// The width a one-line label's text takes as drawn. The letter a mnemonic
// marks is drawn as a run of its own (underlined), so it is not kerned
// with its neighbours and the text can be drawn wider than it measures as
// one run ("&Temperature" by two pixels). At least the label's own
// minimum width.
int DrawnLabelWidth(const QLabel& label);

// Text colour of a label (the dialogs grey what is not an input).
void PaintLabel(QLabel* label, TColor color);

// The base of the state dialogs. Once a descendant has built its form it
// calls InstallEditBehaviour: every plain one-line edit field of the dialog
// (not the float edit fields) then selects its whole text when entered,
// takes only typed characters that keep its text a number or the beginning
// of one, and takes a paste or an input method's text as the float fields
// do (FilterNumberEntry: the number meant, or nothing and a message);
// editing keys such as Delete work as in any field.
// The "Input Type" box of a state dialog: one radio button per given pair,
// numbered from 0 in `group`, which is made here and owned by `owner`.
QGroupBox* InputTypeBox(QWidget* owner, const std::vector<const char*>& items,
                        QButtonGroup*& group);

// A window's connection to an application-wide signal
// (QApplication::focusChanged and the like). Qt cuts a connection only in
// ~QObject, after ~QWidget has deleted the window's children; a child that
// goes while it holds the focus moves the focus, and a handler reading the
// window would then run on a half-destroyed one. The window keeps the
// connection in this holder, a member of its own class, so it is cut as
// soon as the window's destructor has run, before any child goes.
class TAppSignalLink {
 public:
  TAppSignalLink() = default;
  ~TAppSignalLink() { QObject::disconnect(connection_); }
  TAppSignalLink(const TAppSignalLink&) = delete;
  TAppSignalLink& operator=(const TAppSignalLink&) = delete;
  // Holds `connection`, cutting the one held before.
  void Hold(const QMetaObject::Connection& connection) {
    QObject::disconnect(connection_);
    connection_ = connection;
  }

 private:
  QMetaObject::Connection connection_;
};

class TDialogBox : public QDialog {
 public:
  explicit TDialogBox(QWidget* owner);

 protected:
  void InstallEditBehaviour();
  // The OK, Cancel and Help buttons at the foot of a state dialog: Cancel
  // closes without checking the fields, OK runs `onOk`, Help asks for the
  // dialog's help context (Help.h).
  QLayout* ButtonRow(std::function<void()> onOk);
  QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* lastEntered_ = nullptr;
  QTimer* selectTimer_ = nullptr;  // created on first use
};

}  // namespace brimo
