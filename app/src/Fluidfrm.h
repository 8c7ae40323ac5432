// The table window of the water, refrigerant and cryogen tables. This stage
// docks an empty window of the right class with its diagram's axes, keeps
// the results through the holder grids and carries the state needed by the
// main window's diagram read-outs; its value labels, commands and dialogs
// arrive with the table windows.
#pragma once
#include <vector>

#include "Abstable.h"

namespace brimo {

class TFluidObj;

struct TPlotRec {
  double P[50], v[50], T[50], s[50];
};
using TPlotRecArray = std::vector<TPlotRec>;

class TFluidForm : public TAbsTable {
 public:
  TFluidForm(QWidget* owner, TFluidObj* fluid);
  ~TFluidForm() override;

  TFluidObj* Fluid;
  TPlotRecArray Plots;
  bool StateMarker = false;
  QWidget* GraphPanel;

  // Shared by the three fluid tables for the whole run.
  static bool SaturationMode;
  static bool PvPlotShown;

  void ResetTable() override;
  void Calculate() override {}
  void RestoreResults() override;
  void SaveResults() override;
  void AddProcessPlot(const double* P, const double* v, const double* T,
                      const double* s) override;

  // Refreshes the value labels and redraws the diagram: axes of the shown
  // diagram from the substance's limits in the current unit system.
  void RefreshLabels();
  void RedrawDiagram();
  // "Clear Plot": drops the process paths.
  void miClearPlotClick();

 private:
  TtsGrid* Holder() const;
};

}  // namespace brimo
