#include "Abstable.h"

#include <QLocale>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>

#include "Main.h"
#include "uGraph.h"

namespace brimo {

namespace {
char g_decimalSeparator = 0;

char DecimalSeparator() {
  if (g_decimalSeparator) return g_decimalSeparator;
  QString p = QLocale().decimalPoint();
  return p.isEmpty() ? '.' : p.at(0).toLatin1() ? p.at(0).toLatin1() : '.';
}

void StripTrailingZeros(std::string& s) {
  auto dot = s.find('.');
  if (dot == std::string::npos) return;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
}
}  // namespace

void SetResultDecimalSeparator(char sep) { g_decimalSeparator = sep; }

std::string FormatResult(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-NAN" : "NAN";
  if (std::isinf(value)) return std::signbit(value) ? "-INF" : "INF";
  if (value == 0) return "0";
  // d.ddde<x>: the value rounded to four significant digits.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3e", std::fabs(value));
  std::string digits{buf[0], buf[2], buf[3], buf[4]};
  int x = std::atoi(buf + 6);
  int E = x + 1;  // value = 0.dddd x 10^E
  std::string out;
  if (E >= -3 && E <= 4) {
    if (E <= 0) {
      out = "0." + std::string(-E, '0') + digits;
    } else {
      out = digits.substr(0, E) + "." + digits.substr(E);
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

void AddResultRow(TtsGrid& grid, const std::vector<std::string>& cells, bool unitsRow) {
  int r = grid.Rows();
  grid.SetRows(r + 1);
  for (size_t i = 0; i < cells.size(); ++i)
    grid.SetCellValue(int(i) + 1, r + 1, Variant::FromString(cells[i]));
  if (MainForm && &grid == MainForm->GridResults.get()) {
    MainForm->CurrentRowProps().push_back(unitsRow ? 1 : 0);
    MainForm->ResultsChanged();  // the view scrolls the new row into sight
  }
}

void SelectLastResultRows(TtsGrid& grid, int count) {
  int rows = grid.Rows();
  if (rows >= 1) grid.SelectRows(1, rows, false);
  if (count >= 1 && rows >= 1) grid.SelectRows(std::max(1, rows - count + 1), rows, true);
}

TAbsTable::TAbsTable(QWidget* owner) : QWidget(owner) {}
TAbsTable::~TAbsTable() = default;

void TAbsTable::CopyResultsGrid(TtsGrid& src, TtsGrid& dst) {
  dst.BeginUpdate();
  try {
    dst.SetStoreData(true);
    dst.SetRows(0);
    dst.SetCols(src.Cols());
    dst.HeadingHorzAlignment = src.HeadingHorzAlignment;
    dst.HorzAlignment = src.HorzAlignment;
    dst.GridMode = src.GridMode;
    for (int c = 1; c <= src.Cols(); ++c) {
      TtsCol* s = src.Col(c);
      TtsCol* d = dst.Col(c);
      d->SetHeading(s->HeadingText);
      d->SetWidth(s->Width);
      d->SetHorzAlignment(s->HorzAlignment);
      d->SetHeadingHorzAlignment(s->HeadingHorzAlignment);
    }
    dst.SetRows(src.Rows());
    for (int r = 1; r <= src.Rows(); ++r)
      for (int c = 1; c <= src.Cols(); ++c) dst.SetCellValue(c, r, src.CellValue(c, r));
  } catch (...) {
    dst.EndUpdate();
    throw;
  }
  dst.EndUpdate();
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
  auto* lay = panel->layout() ? panel->layout() : new QVBoxLayout(panel);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(Plot);
}

}  // namespace brimo
