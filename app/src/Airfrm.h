// The air table: air as an ideal gas with variable specific heats. The user
// gives a pressure and one of temperature, internal energy, enthalpy,
// standard-state entropy s0, relative pressure Pr or relative volume vr;
// the library computes the others per unit mass; the window shows them on a
// mass and a molar basis with the constants of air, and writes a units row
// (when one is due) and a result row.
//
// The state lives in AirRec for the whole run. Its u, h and s0 are stored
// per unit mass in the SI or English units of its unit code; s0 refers to
// 0.1 MPa in SI and to 1 atm in English units, so crossing between the two
// moves it by R ln 1.01325.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Abstable.h"
#include "GasTable.h"
#include "StatusMessages.h"
#include "UnitConv.h"
#include "uExternalCalc.h"

class QGridLayout;
class QRadioButton;

namespace brimo {

class TEditFloat;

// Air input codes: which property is given.
enum TAirInput : int32_t { aiT = 1, aiU, aiH, aiS0, aiPr, aiVr };
// Air basis code passed to the library: always per unit mass.
inline constexpr int32_t kAirPerMass = 1;
inline constexpr double kAirMolarMass = 28.9669;

struct TAirRec {
  int32_t Given = aiT;
  uint8_t Units = 1;
  int32_t Basis = kAirPerMass;
  double T = MissingValue;
  double u = MissingValue, h = MissingValue;
  double s0 = MissingValue;
  double Pr = MissingValue, vr = MissingValue;
  double M = MissingValue, R = MissingValue;
  double P = 0.1;
  int32_t Status = 0;
  uint8_t NewResult = 0;
  int32_t ResultCount = 0;
};
extern TAirRec AirRec;

// Air's gas constant (kJ/kg/K, or Btu/lbm/R for the English codes) and the
// reference pressure of s0 (MPa or psia) in a unit code.
double AirGasConstant(int units);
double ReferencePressure(int units);
// Moves a standard-state entropy between the SI reference (0.1 MPa) and the
// English one (1 atm) when `from` and `to` lie on different sides; `R` is
// the gas constant in kJ per unit (kg or kmol) and K.
void ConvertStandardEntropy(double& s0, int from, int to, double R);
// Calls the library for the record's given property in the record's unit
// code (its status written); tests replace it through AirCallHook.
void CallAir(TAirRec& a);
extern std::function<void(TAirRec& a)> AirCallHook;
// Brings AirRec to the current unit code (sets its units-row flag).
void UpdateAirUnits();

class TAirForm : public TGasTableForm {
 public:
  explicit TAirForm(QWidget* owner);  // FormCreate
  QLabel *PrValue, *VrValue;

  void RestoreResults() override;
  void SaveResults() override;
  void ShowValues() override;
  void WriteUnitsRowIfDue() override;
  void WriteResultRow() override;
  void miPlotProcessClick() override;

 protected:
  bool RunStateDialog() override;
  long double PathMolarMass() const override { return kAirMolarMass; }
};

class TAirDialog : public TDialogBox {
 public:
  TAirDialog(QWidget* owner, TAirForm* table);  // builds the form, then FormCreate

  enum TField { fT, fU, fH, fS, fPr, fVr, FieldCount };
  TAirForm* Table;
  TEditFloat* PValue;
  QLabel* PUnits;
  QRadioButton* Inputs[FieldCount];  // Tinput .. VrInput
  TEditFloat* Values[FieldCount];    // TValue .. VrValue
  QLabel* Units[FieldCount];         // Tunits .. Sunits; none for Pr and vr

  void TinputClick();
  void OKBtnClick();

 private:
  void FormCreate();
};

// ----- what the air and ideal-gas dialogs share -----

bool IsChecked(QRadioButton* button);

// A float edit field the calculation does not use: an empty text or one
// that is not a number counts as 0.
double FieldNumber(TEditFloat* field);
// The pressure and every given property's field: the pressure and the
// chosen property are needed (an empty or unreadable text is answered with
// kNotANumber, and the result is false), the other fields read as
// FieldNumber. `out` takes `count` values.
bool ReadStateFields(TEditFloat* pressure, QRadioButton* const* inputs, TEditFloat* const* values,
                     int count, double& P, double* out);
// The pressure row (its units label at column 2 of row 0) and one row per
// given property: radio button, float edit field, units label. Returns the
// pressure field.
TEditFloat* BuildInputRows(QWidget* parent, QGridLayout* grid, const char* const* captions,
                           const char* const* names, int count, QRadioButton** inputs,
                           TEditFloat** values, QLabel** units);
// Enables the field of the chosen radio button and paints its units label
// black; the other fields are disabled and their labels grey.
void EnableChosenField(QRadioButton* const* inputs, TEditFloat* const* values,
                       QLabel* const* units, int count);
// The end of these dialogs' OK, on the dialog's copy of the record: the
// pressure check, the given property from the first chosen radio button,
// the library call and its messages. On success the copy is marked as a
// result, stored and the dialog accepted; on failure the dialog stays open
// and the stored record is unchanged.
template <class Rec>
void FinishStateDialog(QDialog& dialog, Rec& copy, Rec& stored, QRadioButton* const* inputs,
                       int count, void (*call)(Rec&)) {
  if (!(copy.P > 0)) {
    ShowMessageBox(TMsgKind::Error, kPressureNotPositive);
    return;
  }
  for (int i = 0; i < count; ++i)
    if (IsChecked(inputs[i])) {
      copy.Given = i + 1;
      break;
    }
  try {
    call(copy);
  } catch (const EMathError&) {
    ShowMessageBox(TMsgKind::Error, kMathExceptionMessage);
    return;
  }
  if (copy.Status != 0) {
    ShowStateStatus(copy.Status);
    return;
  }
  copy.NewResult = 1;
  stored = copy;
  dialog.accept();
}

}  // namespace brimo
