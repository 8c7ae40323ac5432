// The base of the table windows and the results rows: appending rows to the
// main window's results grid, the per-table row flags, the results number
// format, and moving a table's rows between the results grid and its holder
// grid.
#pragma once
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "TSGrid_model.h"

namespace brimo {

class T2DPlot;

// One byte per results row of a table: 1 units row, 0 result row.
using TArrRowProps = std::vector<uint8_t>;

// General format with 4 significant digits, halves rounded away from zero
// (fixed notation for 0.0001 <= |v| < 10000 after rounding, else
// d.dddE<exp>), the locale's decimal separator, NAN and INF for the
// non-finite values.
std::string FormatResult(double value);
// Fixed notation of a value with the given decimals (0..20), halves rounded
// away from zero, always with a point.
std::string RoundFixed(double value, int decimals);
// The decimal separator used by FormatResult (the user's locale unless set).
void SetResultDecimalSeparator(char sep);

// Appends a row of strings to the results grid and records its flag in the
// row flags of the main window's current table.
void AddResultRow(TtsGrid& grid, const std::vector<std::string>& cells, bool unitsRow);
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

 protected:
  // Save or restore through a holder grid of the holder window (nothing
  // while the holder window does not exist).
  void SaveInto(TtsGrid* holder);
  void RestoreFrom(TtsGrid* holder);
};

}  // namespace brimo
