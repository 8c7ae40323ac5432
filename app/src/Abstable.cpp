#include "Abstable.h"

#include <QLocale>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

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
  // rounded at the wanted decimal with halves away from zero.
  std::string s(1200, '\0');
  int n = std::snprintf(s.data(), s.size(), "%.780f", std::fabs(value));
  s.resize(n > 0 ? size_t(n) : 0);
  size_t dot = s.find('.');
  if (dot == std::string::npos) return s;
  bool up = s[dot + 1 + decimals] >= '5';
  s.resize(decimals > 0 ? dot + 1 + decimals : dot);
  if (up && IncrementDigits(s)) s.insert(0, "1");
  return value < 0 ? "-" + s : s;
}

std::string FormatResult(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-NAN" : "NAN";
  if (std::isinf(value)) return std::signbit(value) ? "-INF" : "INF";
  if (value == 0) return "0";
  // The exact decimal expansion of |value| (a double never has more than 767
  // significant digits), rounded to four significant digits with halves
  // away from zero: 10.125 is 10.13 and 12345 is 1.235E4.
  char buf[840];
  std::snprintf(buf, sizeof buf, "%.780e", std::fabs(value));
  std::string digits{buf[0], buf[2], buf[3], buf[4]};
  int x = std::atoi(std::strchr(buf, 'e') + 1);
  if (buf[5] >= '5' && IncrementDigits(digits)) {
    digits = "1000";
    ++x;
  }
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
