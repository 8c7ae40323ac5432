// What the air and the ideal-gas table windows share: a tool bar
// (Calculate, Change Units, Plot Process), a group of the state's
// temperature and pressure, a group of the gas constants, the s, s0, h
// and u of the state on a molar and a mass basis, and a T-s diagram of the
// process paths that the window keeps (in the current unit system; a change
// of unit system converts them). The diagram is created with the first path.
#pragma once
#include <QString>
#include <vector>

#include "Abstable.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QToolButton;

namespace brimo {

class TGasTableForm : public TAbsTable {
 public:
  // Rows of the basis group and its columns.
  enum TBasisRow { brS0, brS, brH, brU, BasisRowCount };
  enum TBasisCol { bcMole, bcMass, BasisColCount };

  TPlotRecArray Plots;
  double Tmin = 0, Tmax = 0, smin = 0, smax = 0, Pmin = 0, Pmax = 0, vmin = 0, vmax = 0;

  // ----- components -----
  QToolButton *CalcButton, *UnitsButton, *btnPlotProcess;
  QGroupBox *StateBox, *GroupBox2, *BasisBox;
  QLabel *TValue, *PValue, *TVunits, *PUnits;
  QLabel *MWValue, *RValue, *Runits, *P0Value, *P0Units;
  QLabel* BasisValue[BasisRowCount][BasisColCount];
  QLabel* BasisUnits[BasisRowCount][BasisColCount];
  QWidget* pnlGraph;
  QMenu* OptionsMenu;
  QAction *miCalculate, *miChangeUnits, *miPlotProcess, *miClearPlot;

  void AddProcessPlot(const double* P, const double* v, const double* T,
                      const double* s) override;
  void ResetTable() override {}
  void Calculate() override { CalcButtonClick(); }

  // Brings the stored state to the current unit system, then refreshes
  // every label.
  virtual void ShowValues() = 0;
  void ComputePlotLimits();
  void ShowDiagram();

  // Runs the table's dialog; on OK shows the new state and writes its rows.
  void CalcButtonClick();
  void UnitsButtonClick();
  void miClearPlotClick();
  // "Plot Process": the table's process wizard.
  virtual void miPlotProcessClick() = 0;
  virtual void WriteUnitsRowIfDue() = 0;
  virtual void WriteResultRow() = 0;

 protected:
  // `margin` is the constant each range is widened by besides a twentieth
  // of its width: the air table adds one (T) and a tenth (P, v, s); the
  // ideal-gas table adds nothing unless a range is empty.
  enum TMarginRule { mrFixedMargin, mrOnlyEmptyRange };
  TGasTableForm(QWidget* owner, const char* name, TMarginRule margin);
  // Extra rows of the state group (after temperature and pressure).
  QLabel* AddStateRow(const char* caption);
  // Builds the menu and merges it; call once the descendant is built.
  void FinishCreate();
  // The unit labels common to both tables.
  void ShowUnitLabels();
  // Molar mass for the conversions of the paths.
  virtual long double PathMolarMass() const = 0;
  void ShowValue(QLabel* label, double value, bool shown);
  // Runs the state dialog modally; true on OK.
  virtual bool RunStateDialog() = 0;
  // The units row of the current unit system when one is due
  // (AddUnitsRowWhenDue); the air table has two more columns (Pr, vr)
  // without units after the molar ones.
  enum TRowLayout { rlGas, rlAir };
  void WriteLayoutUnitsRowIfDue(TRowLayout layout);

 private:
  TMarginRule margin_;
  int stateRows_ = 2;
};

}  // namespace brimo
