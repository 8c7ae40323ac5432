// The psychrometric table: moist air at standard atmospheric pressure from
// one of eight given pairs, computed by the library in single precision.
//
// Psychrometrics knows two unit systems only: unit codes 1 and 2 are shown
// as SI (°C, MPa, kJ/kg dry air), 3 and 4 as English (°F, psia, Btu/lbm dry
// air); the record's Units holds the per-mass counterpart (1 or 3) of the
// code its values are in, 0 before the first conversion. Humidity ratio,
// relative humidity (percent) and excess water are ratios and never
// converted.
//
// The window shows the seven values of the last result, the chart (relative
// humidity curves and wet-bulb lines) with the state marked at (T, w), and
// writes a units row before a result row when the unit system changed.
#pragma once
#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>

#include "Abstable.h"
#include "UnitConv.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QToolButton;

namespace brimo {

class Bitmap;

// In the order of the library call's arguments.
struct TPsychroRec {
  int32_t Job = 1;    // given pair, 1..8 (TPsychroJob)
  uint8_t Units = 0;  // 1 SI, 3 English, 0 not yet stamped
  float T = MissingValueSingle, Twet = MissingValueSingle, P = MissingValueSingle,
        ht = MissingValueSingle, w = MissingValueSingle, phi = MissingValueSingle,
        Tdew = MissingValueSingle, omf = MissingValueSingle;
  // Further outputs of the call, kept and not shown.
  float ha = MissingValueSingle, sa = MissingValueSingle, hv = MissingValueSingle,
        sv = MissingValueSingle, Yv = MissingValueSingle, st = MissingValueSingle,
        Pv = MissingValueSingle, Pa = MissingValueSingle, Rmix = MissingValueSingle,
        v = MissingValueSingle;
  int32_t Status = 0;
  uint8_t NewResult = 0;
  int32_t ResultCount = 0;
};

// The given pairs (job codes).
enum TPsychroJob { pjTw = 1, pjTphi, pjTTwet, pjTHt, pjHtw, pjHtphi, pjwphi, pjTTdew };

// The one psychrometric state of the program.
extern TPsychroRec PsychroRec;
// The dialog's call of the psychrometric routine on its record (the units
// code given, the status written); tests replace it through PsychroCallHook.
extern std::function<void(TPsychroRec& rec, int32_t unit)> PsychroCallHook;

// Psychrometric unit labels by kind, for the record's Units (1 or 2 SI, 3 or
// 4 English, anything else empty).
enum TPsychroLabel {
  plTemperature,
  plPressure,
  plVolume,
  plEnthalpy,
  plEntropy,
  plHumidityRatio,
  plExcessWater
};
std::string PsychroLabel(int units, TPsychroLabel kind);

// Brings the record into the current unit system (per-mass counterparts
// compared, so SI per mass and per mole count as one).
void UpdatePsychroUnits();

// The chart on the plot: titles, axes of the current unit system and its
// painter (DrawPsychroChart).
class T2DPlot;
void SetPsychroChart(T2DPlot& plot);
// Relative humidity curves (10, 40, 60, 80, 100 %) and wet-bulb lines, in
// the plot's pen colour, on the plot image.
void DrawPsychroChart(T2DPlot& plot, Bitmap& image);

class TPsychform : public TAbsTable {
 public:
  explicit TPsychform(QWidget* owner);  // FormCreate

  QWidget* GraphPanel;
  QToolButton *CalcButton, *UnitsButton;
  // Rows of the value group, in the order shown.
  enum TValueRow { vrT, vrTwet, vrHt, vrW, vrPhi, vrTdew, vrOmf, ValueRowCount };
  QLabel* Values[ValueRowCount];
  QLabel* Units[ValueRowCount];
  QMenu* OptionsMenu;
  QAction *miCalculate, *miChangeUnits;

  void ResetTable() override {}
  void Calculate() override { CalcButtonClick(); }
  void RestoreResults() override;
  void SaveResults() override;
  void AddProcessPlot(const double*, const double*, const double*, const double*) override {}

  void CalcButtonClick();
  void UnitsButtonClick();
  void ShowValues();
  void ShowChart();
  void WriteUnitsRowIfDue(TtsGrid& grid);
  void WriteResultRow(TtsGrid& grid);
};

class TPsycDialog : public TDialogBox {
 public:
  // table may be null: the dialog made at program start only stamps the
  // record's units.
  TPsycDialog(QWidget* owner, TPsychform* table);

  // Fields in the order of the form; the two of each job are enabled.
  enum TField { fdT, fdTwet, fdHt, fdW, fdPhi, fdTdew, FieldCount };
  TPsychform* Table;
  QButtonGroup* InputTypes;
  QLineEdit* Fields[FieldCount];
  QLabel* Captions[FieldCount];
  QLabel* UnitLabels[FieldCount];

  int ItemIndex() const;
  void SetItemIndex(int index);
  void InputTypesClick();
  void OKBtnClick();

 private:
  void FormCreate();
};

}  // namespace brimo
