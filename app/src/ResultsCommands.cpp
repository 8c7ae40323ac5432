#include "ResultsCommands.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <algorithm>
#include <charconv>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "Abstable.h"
#include "TSScopeExit.h"
#include "UnitConv.h"
#include "uExternalCalc.h"
#include "application.h"
#include "savedialog.h"
#include "stream.h"
#include "variant.h"

namespace brimo {

std::function<TUnitsRowAnswer(const QString&)> UnitsRowQuestionHook;
std::function<QString(const QString&, const QString&, const QString&)> SaveDialogHook;

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr char kTab = '\t';
constexpr char kComma = ',';

std::string CellText(TtsBaseGrid& grid, int dataCol, int dataRow) {
  Variant v = grid.CellValue(dataCol, dataRow);
  return v.IsEmpty() ? std::string() : v.ToString();
}

std::string HeadingText(const TtsBaseGrid& grid, int dataCol) {
  const TtsCol* col = grid.Col(dataCol);
  return col ? col->GetHeading() : std::string();
}

// Data columns (or rows) in display order, optionally only the selected ones.
enum class TItemFilter { All, Selected };
std::vector<int> DataCols(const TtsBaseGrid& grid, TItemFilter filter) {
  std::vector<int> out;
  for (int d = 1; d <= grid.Cols(); ++d)
    if (filter == TItemFilter::All || grid.ColSelection.IsSelected(d))
      out.push_back(grid.DisplayToDataCol(d));
  return out;
}
std::vector<int> DataRows(const TtsBaseGrid& grid, TItemFilter filter) {
  std::vector<int> out;
  for (int d = 1; d <= grid.Rows(); ++d)
    if (filter == TItemFilter::All || grid.RowSelection.IsSelected(d))
      out.push_back(grid.DisplayToDataRow(d));
  return out;
}

template <class Text>
void AppendLine(std::string& out, const std::vector<int>& cols, char sep, Text text) {
  for (size_t i = 0; i < cols.size(); ++i) {
    if (i) out += sep;
    out += text(cols[i]);
  }
  out += kLineEnd;
}

void AppendTable(TtsBaseGrid& grid, std::string& out, const std::vector<int>& cols,
                 const std::vector<int>& rows) {
  AppendLine(out, cols, kTab, [&](int c) { return HeadingText(grid, c); });
  for (int r : rows) AppendLine(out, cols, kTab, [&](int c) { return CellText(grid, c, r); });
}

// A value holding the separator, a quote or a line end is quoted: written
// as it stands, a comma (the decimal separator of some locales) would split
// one value into two fields and shift the rest of its row.
std::string CsvField(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char ch : s) {
    if (ch == '"') q += '"';
    q += ch;
  }
  q += '"';
  return q;
}

// Which rows a delete keeps (index = data row - 1), given which it would
// delete by the answer alone: a units row it would delete is kept when a
// result row that stays below it would otherwise stand under another unit
// system's units row, or under none. Result rows with no units row above
// them (a table without units rows) are left as they are.
std::vector<bool> RowsKept(const TArrRowProps& flags, std::vector<bool> keep) {
  int heading = 0;         // the units row a row stands under now (data row)
  uint8_t keptSystem = 0;  // the system of the last units row kept above
  for (int r = 1; r <= int(keep.size()); ++r) {
    const uint8_t flag = RowFlag(flags, r);
    if (IsUnitsRowFlag(flag)) {
      heading = r;
      if (keep[size_t(r - 1)]) keptSystem = flag;
      continue;
    }
    if (!keep[size_t(r - 1)] || heading == 0) continue;
    const uint8_t needed = RowFlag(flags, heading);
    if (keptSystem == needed) continue;
    keep[size_t(heading - 1)] = true;
    keptSystem = needed;
  }
  return keep;
}

}  // namespace

std::string ResultsCopyText(TtsBaseGrid& grid) {
  std::string out;
  if (grid.ColSelection.Count > 0) {
    AppendTable(grid, out, DataCols(grid, TItemFilter::Selected),
                DataRows(grid, TItemFilter::All));
  } else if (grid.RowSelection.Count == 0) {
    if (grid.RangeLeft < 1 || grid.RangeTop < 1) return out;
    std::vector<int> cols;
    for (int d = grid.RangeLeft; d <= std::min(grid.RangeRight, grid.Cols()); ++d)
      cols.push_back(grid.DisplayToDataCol(d));
    for (int d = grid.RangeTop; d <= std::min(grid.RangeBottom, grid.Rows()); ++d) {
      int r = grid.DisplayToDataRow(d);
      AppendLine(out, cols, kTab, [&](int c) { return CellText(grid, c, r); });
    }
  } else {
    AppendTable(grid, out, DataCols(grid, TItemFilter::All),
                DataRows(grid, TItemFilter::Selected));
  }
  return out;
}

TUnitsRowAnswer AskUnitsRowQuestion(const char* question) {
  const QString text = QString::fromUtf8(question);
  if (UnitsRowQuestionHook) return UnitsRowQuestionHook(text);
  auto b = ShowMessage(QMessageBox::Warning, QApplication::activeWindow(),
                       QApplication::applicationName(), text,
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (b == QMessageBox::Yes) return TUnitsRowAnswer::Yes;
  if (b == QMessageBox::No) return TUnitsRowAnswer::No;
  return TUnitsRowAnswer::Cancel;
}

void DeleteSelectedResultRows(TtsBaseGrid& grid, TArrRowProps& flags) {
  const int rows = grid.Rows();
  // What each answer deletes, by data row: No keeps the selected units rows.
  std::vector<bool> keepOnYes(static_cast<size_t>(rows)), keepOnNo(static_cast<size_t>(rows));
  bool unitsSelected = false;
  for (int r = 1; r <= rows; ++r) {
    const bool selected = grid.RowSelection.IsSelected(grid.DataToDisplayRow(r));
    const bool units = IsUnitsRow(flags, r);
    unitsSelected = unitsSelected || (selected && units);
    keepOnYes[size_t(r - 1)] = !selected;
    keepOnNo[size_t(r - 1)] = !selected || units;
  }
  // Deleting a units row must not move the result rows below it under
  // another system's labels: their numbers would read in the wrong units.
  const std::vector<bool> keptOnYes = RowsKept(flags, keepOnYes);
  TUnitsRowAnswer answer = TUnitsRowAnswer::Yes;
  if (unitsSelected)
    answer = AskUnitsRowQuestion(keptOnYes == keepOnYes ? kDeleteUnitsRowQuestion
                                                        : kDeleteNeededUnitsRowQuestion);
  if (answer == TUnitsRowAnswer::Cancel) return;
  const std::vector<bool> keep =
      answer == TUnitsRowAnswer::Yes ? keptOnYes : RowsKept(flags, keepOnNo);
  // From the bottom up, so the data rows above keep their numbers.
  for (int r = rows; r >= 1; --r) {
    if (keep[size_t(r - 1)] || r > grid.Rows()) continue;
    const int before = grid.Rows();
    grid.DeleteRows(r, r);
    if (grid.Rows() == before) continue;  // the grid kept the row, and its flag stays
    // A row past the end of the flag list has no flag to remove.
    if (r <= int(flags.size())) flags.erase(flags.begin() + (r - 1));
  }
}

void SelectAllResultRows(TtsBaseGrid& grid) {
  if (grid.Rows() >= 1) grid.SelectRows(1, grid.Rows(), true);
}

std::vector<std::vector<std::string>> SplitClipboardTable(const std::string& text) {
  std::vector<std::vector<std::string>> table;
  std::vector<std::string> row(1);
  bool rowStarted = false;
  size_t widest = 0;
  auto endRow = [&] {
    if (!rowStarted) return;  // a run of line ends is one
    widest = std::max(widest, row.size());
    table.push_back(std::move(row));
    row.assign(1, std::string());
    rowStarted = false;
  };
  for (char ch : text) {
    if (ch == '\r' || ch == '\n') {
      endRow();
      continue;
    }
    rowStarted = true;
    if (ch == kTab)
      row.emplace_back();
    else
      row.back() += ch;
  }
  endRow();
  for (auto& r : table) r.resize(widest);
  return table;
}

void PasteResultsText(TtsBaseGrid& grid, const std::string& text) {
  if (text.empty() || grid.RangeLeft < 1 || grid.RangeTop < 1) return;
  const auto table = SplitClipboardTable(text);
  for (size_t i = 0; i < table.size(); ++i) {
    const int displayRow = grid.RangeTop + int(i);
    if (displayRow > grid.Rows()) break;
    for (size_t j = 0; j < table[i].size(); ++j) {
      const int displayCol = grid.RangeLeft + int(j);
      if (displayCol > grid.Cols()) break;
      grid.SetCellValue(grid.DisplayToDataCol(displayCol), grid.DisplayToDataRow(displayRow),
                        Variant::FromString(table[i][j]));
    }
  }
}

namespace {
// Fixed notation with a point, whatever the locale.
std::string Fixed(double v, int decimals) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return ec == std::errc() ? std::string(buf, end) : std::string("nan");
}

struct TDiagramPoint {
  double x, y;
  bool critical = false;
};

std::string DiagramList(const char* title, const std::vector<TDiagramPoint>& points,
                        int xDecimals) {
  std::string out = std::string(title) + kLineEnd + "(" + kLineEnd;
  for (const TDiagramPoint& p : points) {
    out += "    ( x : " + Fixed(p.x, xDecimals) + ";  y : " + Fixed(p.y, 6) + " ),";
    if (p.critical) out += " // Critical point";
    out += kLineEnd;
  }
  return out + ");" + kLineEnd;
}
}  // namespace

std::string DiagramDataText(TFluidObj& fluid) {
  constexpr int kEnglishPerMass = 3;
  constexpr int32_t kJobPx = 8, kJobPs = 7;
  constexpr double kPressures[] = {350, 300, 340, 360, 380, 385, 388};  // psia
  constexpr double kCriticalIsobar = 388.4;                             // psia
  constexpr double kIsobarSStep = 0.005, kIsobarSEnd = 0.8;             // Btu/lbm/R
  const uint8_t units = CurrentUnits;
  ScopeExit restore([units] { CurrentUnits = units; });
  CurrentUnits = kEnglishPerMass;
  // A state of the given pair; false when the model refuses it.
  auto state = [&fluid](int32_t job, double P, double second, TStateRec& rec) {
    rec = TStateRec();
    rec.Job = job;
    rec.P = P;
    (job == kJobPx ? rec.x : rec.s) = second;
    int32_t status = -1;
    try {
      fluid.CalculateState(rec, status);
    } catch (const EMathError&) {
      return false;
    }
    return status == 0;
  };
  std::vector<TDiagramPoint> ts, pv, isobar;
  auto add = [&](const TStateRec& rec, bool critical) {
    ts.push_back({rec.s, rec.T, critical});
    pv.push_back({rec.v, rec.P, critical});
  };
  TStateRec rec;
  for (double P : kPressures)
    if (state(kJobPx, P, 0, rec)) add(rec, false);
  if (state(kJobPx, kCriticalIsobar, 0, rec)) add(rec, true);
  for (auto it = std::rbegin(kPressures); it != std::rend(kPressures); ++it)
    if (state(kJobPx, *it, 1, rec)) add(rec, false);
  for (int i = 0; i * kIsobarSStep <= kIsobarSEnd + 1e-9; ++i)
    if (state(kJobPs, kCriticalIsobar, i * kIsobarSStep, rec)) isobar.push_back({rec.s, rec.T});
  return DiagramList("T-S Graph", ts, 4) + DiagramList("T-S Crit Graph", isobar, 4) +
         DiagramList("P-V Graph", pv, 6);
}

std::string ResultsCsvText(TtsBaseGrid& grid) {
  const std::vector<int> cols = DataCols(grid, TItemFilter::All);
  std::string out;
  AppendLine(out, cols, kComma, [&](int c) { return CsvField(HeadingText(grid, c)); });
  for (int r : DataRows(grid, TItemFilter::All))
    AppendLine(out, cols, kComma, [&](int c) { return CsvField(CellText(grid, c, r)); });
  return out;
}

void WriteResultsFile(const QString& path, const std::string& text) {
  brimo::WriteWholeFile(path.toStdString(), text);
}

QString RunExportSaveDialog() {
  const QString title = kExportDialogTitle, filter = kExportFilter, ext = kExportDefaultExt;
  if (SaveDialogHook) return SaveDialogHook(title, filter, ext);
  QFileDialog dlg(QApplication::activeWindow(), title, QString(), filter);
  dlg.setAcceptMode(QFileDialog::AcceptSave);  // asks before replacing a file
  dlg.setDefaultSuffix(ext);
  if (RunModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
  return dlg.selectedFiles().first();
}

}  // namespace brimo
