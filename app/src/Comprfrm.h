// The compressibility table: the generalized (corresponding-states) charts.
// For a reduced temperature Tr, reduced pressure Pr and acentric factor W
// the general mode gives Z, (H* - H)/(R Tc), (S* - S)/R and ln(f/P) of the
// fluid (simple fluid + W x deviation) with the simple-fluid and deviation
// terms; the saturation mode gives the same for the saturated liquid, the
// saturated vapour, their difference and the mixture at quality X, from Tr
// or from Pr. Everything is dimensionless: no unit conversion, no units
// rows, no diagram.
//
// The library has no status for these calls: a normal return is a result,
// an exception is reported. A state the charts do not define (chart phase 0,
// e.g. Pr exactly on the saturation line) comes back with every output
// missing and is shown as such ("Undefined", empty values); the dialogs
// clear the outputs before each call, so nothing of an earlier result can
// pass for a new one.
#pragma once
#include <cstdint>

#include "Abstable.h"
#include "UnitConv.h"

class QAction;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;

namespace brimo {

class TEditFloat;

// Chart phase codes.
enum TChartPhase {
  cpUndefined,
  cpAboveCritical,
  cpCompressedLiquid,
  cpSaturatedLiquid,
  cpSaturatedVapor,
  cpSuperheatedVapor
};
extern const char* const ChartPhaseNames[6];
// The name of a chart phase code; "Undefined" for a code out of range.
const char* ChartPhaseName(int32_t phase);

// Z, DH, DS, FP of one state.
struct TChartGroup {
  double Z = MissingValue, DH = MissingValue, DS = MissingValue, FP = MissingValue;
};

// General state, in the order of the library call's arguments.
struct TComprRec {
  double Tr = MissingValue, Pr = MissingValue, W = MissingValue;
  int32_t Phase = cpSuperheatedVapor;
  TChartGroup Fluid, Simple, Deviation;
  uint8_t HasResult = 0;
};

// Chart saturation options.
enum TSatGiven : int32_t { sgTr = 1, sgPr = 2 };

// Saturation state, in the order of the library call's arguments.
struct TSatComprRec {
  int32_t Given = sgTr;
  double Tr = MissingValue, Pr = MissingValue, W = MissingValue, X = MissingValue;
  int32_t Phase = cpSuperheatedVapor;
  TChartGroup Mixture, Liquid, Difference, Vapor, Liquid0, Liquid1, Vapor0, Vapor1;
  uint8_t HasResult = 0;
};

// The compressibility table's state for the whole run.
struct TComprState {
  bool SaturationMode = false;
  int32_t ResultCount = 0;
  bool TrGiven = true;  // the saturation dialog's choice
  TComprRec General;
  TSatComprRec Saturation;
};
extern TComprState Compr;

class TComprform : public TAbsTable {
 public:
  explicit TComprform(QWidget* owner);  // FormCreate

  QToolButton *CalcButton, *GenPropButton, *SatPropButton;
  QStackedWidget* Notebook;  // 0 general, 1 saturated
  QTabWidget* SatTabs;       // General, Saturated Liquid, Saturated Vapor
  QLabel *TrValue, *PrValue, *WValue, *StateValue;
  // General page: [row Z, DH, DS, FP][column fluid, simple, deviation].
  QLabel* GenValues[4][3];
  QLabel *SatTrValue, *SatPrValue, *SatWValue, *SatXValue;
  // Saturated page: tab General [row][mixture, liquid, difference, vapour];
  // tabs Saturated Liquid and Saturated Vapor [row][fluid, simple, deviation].
  QLabel* SatGeneral[4][4];
  QLabel* SatLiquid[4][3];
  QLabel* SatVapor[4][3];
  QMenu* ComprMenu;
  QAction *miCalculate, *miGeneralProperties, *miSaturationProperties;

  void ResetTable() override {}
  void Calculate() override { CalcButtonClick(); }
  void RestoreResults() override;
  void SaveResults() override;
  void AddProcessPlot(const double*, const double*, const double*, const double*) override {}

  void CalcButtonClick();
  void GenPropButtonClick();
  void SatPropButtonClick();
  void ShowMode();
  void ShowValues();
  void WriteResultRows(TtsGrid& grid);
};

class TComprDialog : public TDialogBox {
 public:
  TComprDialog(QWidget* owner, TComprform* table);
  TComprform* Table;
  TEditFloat *TrValue, *PrValue, *WValue;
  void OKClick();
};

class TSatComprDialog : public TDialogBox {
 public:
  TSatComprDialog(QWidget* owner, TComprform* table);
  TComprform* Table;
  QLineEdit *TrValue, *PrValue, *WValue, *XValue;
  QRadioButton *Tinput, *PInput;
  void TinputClick();
  void OKBtnClick();
};

}  // namespace brimo
