// The table window of the water, refrigerant and cryogen tables: a tool bar
// of commands, the value labels of the last general or saturation state of
// its fluid object on two pages, the "Options" menu it merges into the main
// menu while it exists, and the diagram panel.
//
// The diagram: the window keeps the process paths and the state marker
// (MarkerPoint); the diagram unit sets the plot's axes and painters and
// draws the dome, the critical isobar or pressure, the fills and the paths
// (RedrawDiagram); the plot control fills GraphPanel.
#pragma once
#include <vector>

#include "Abstable.h"

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolButton;

namespace brimo {

class TFluidObj;

class TFluidForm : public TAbsTable {
 public:
  TFluidForm(QWidget* owner, TFluidObj* fluid);  // FormCreate
  ~TFluidForm() override;                        // FormDestroy

  TFluidObj* Fluid;
  TPlotRecArray Plots;
  bool StateMarker = false;
  QWidget* GraphPanel;

  // Shared by the three fluid tables for the whole run.
  static bool SaturationMode;
  static bool PvPlotShown;

  // ----- components -----
  QToolButton *GenPropButton, *SatPropButton, *PVGraphButton, *TSGraphButton, *UnitsButton,
      *CalcButton, *PlotButton;
  QStackedWidget* Notebook;  // pages GenProps, SatProps
  QGroupBox *GenGroup, *SatBox;
  // General page, rows T, P, V, U, H, S, X.
  enum TGenRow { grT, grP, grV, grU, grH, grS, grX, GenRowCount };
  QLabel* GenValue[GenRowCount];
  QLabel* GenUnits[GenRowCount];
  QLabel* GenPhase;
  // Saturation page: temperature and pressure, then the table of rows
  // V, U, H, S, X by the columns Fluid, Mixture, Vapor.
  QLabel *TSatValue, *PSatValue, *TSatUnits, *PSatUnits;
  enum TSatRow { srV, srU, srH, srS, srX, SatRowCount };
  enum TSatCol { scFluid, scMixture, scVapor, SatColCount };
  QLabel* SatValue[SatRowCount][SatColCount];
  QLabel* SatUnits[SatRowCount];
  QMenu* OptionsMenu;
  QAction *miCalculate, *miChangeUnits, *miGeneralProperties, *miSaturationProperties,
      *miTSGraph, *miPVGraph, *miPlotProcess, *miClearPlot;

  void ResetTable() override;
  void Calculate() override;
  void RestoreResults() override;
  void SaveResults() override;
  void AddProcessPlot(const double* P, const double* v, const double* T,
                      const double* s) override;

  // Refreshes the value labels; redraws the diagram (axes of the shown
  // diagram from the substance's limits in the current unit system).
  void RefreshLabels();
  void RedrawDiagram();
  // Where the state marker goes (s, T on the T-s diagram; v, P on the P-v
  // diagram), in single precision; false when no marker is shown.
  bool MarkerPoint(float& x, float& y) const;

  // ----- handlers -----
  void CalcButtonClick();
  void UnitsButtonClick();
  void GenPropButtonClick();
  void SatPropButtonClick();
  void GenPropButtonDblClick();
  void TSGraphButtonClick();
  void PVGraphButtonClick();
  void miPlotProcessClick();
  void miClearPlotClick();
  void miWaterOptionsClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TtsGrid* Holder() const;
  void SetButtons();
};

}  // namespace brimo
