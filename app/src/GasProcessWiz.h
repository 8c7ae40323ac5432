// The process wizards of the air and the ideal-gas tables: the fluid
// wizard's pages, choices and process calculation (TProcessWizard) with an
// initial-state page of a pressure and one given property, the state
// computed by the air or ideal-gas routine, and the path's end computed
// the same way from its T and P.
//
// Entropy: the page takes the actual specific entropy s at the given
// pressure; the routines take the standard-state s0, so the wizard adds
// R ln(P / P0) (air: per unit mass in SI, P0 = 0.1 MPa; ideal gases: per
// mole, P0 = 0.1 MPa or 14.696 psia). The process calculator gets s itself.
#pragma once
#include "Airfrm.h"
#include "Gasfrm.h"
#include "PlotProcessWiz.h"

class QButtonGroup;
class QGridLayout;

namespace brimo {

class TGasTableForm;

// The initial-state page both wizards share.
class TGasWizardBase : public TProcessWizard {
 public:
  TEditFloat* PValue;
  QLabel* PUnits;
  QButtonGroup* InputTypes;                 // the "Input Type" box's items
  std::vector<QRadioButton*> InputButtons;  // Temperature, (Energy,) Enthalpy, Entropy
  std::vector<QLabel*> Captions;            // of the fields; "&Temperature" first
  std::vector<TEditFloat*> Values;
  std::vector<QLabel*> Units;

  // The chosen input's index; -1 when none.
  int ItemIndex() const;
  void InputTypesClick();

 protected:
  // The input types' `items`, the `captions` and `names` of their fields,
  // with the unit-label kinds of the fields.
  TGasWizardBase(const char* name, TGasTableForm* table, std::vector<const char*> items,
                 std::vector<const char*> captions, std::vector<const char*> names,
                 std::vector<int> labelKinds);
  void EnterInitialStep() override;
  void RedrawTableDiagram() override;
  int StateUnits() const override { return CurrentUnits; }
  // The pressure and the chosen field's value as entered; false (with the
  // message) for an empty or unreadable one or a pressure not above 0.
  bool ReadInputs(double& P, double& value) const;
  // The process's state 2 T and P in the current unit system, converted as
  // the path is. Its T comes back from the process calculator through
  // kelvin (-183.15 C as -183.14999999999998): where it is the temperature
  // the user gave for it (the final state's, or the initial one of an
  // isotherm given by its temperature), that one as typed.
  void EndTemperatureAndPressure(const TProcessArgs& process, double& T, double& P) const;

  TGasTableForm* table_;

 private:
  std::vector<int> labelKinds_;
};

class TfAirPlotProcessWiz : public TGasWizardBase {
 public:
  explicit TfAirPlotProcessWiz(TAirForm* table);
  TAirForm* Table;
  // The initial state in SI per unit mass with C (R in kJ/kg/K).
  TAirRec Initial;
  bool CalculateInitialState() override;

 protected:
  long double MolarMass() const override { return kAirMolarMass; }
  void FillInitialState(TProcessArgs& args) const override;
  bool CalculateFinalState(const TProcessArgs& process) override;
};

class TfGasPlotProcessWiz : public TGasWizardBase {
 public:
  explicit TfGasPlotProcessWiz(TGasForm* table);
  TGasForm* Table;
  // The initial state as computed: per mole in the current unit system.
  TGasRec Initial;
  bool CalculateInitialState() override;

 protected:
  long double MolarMass() const override { return Species(GasRec.Gas).MolarMass; }
  void FillInitialState(TProcessArgs& args) const override;
  bool CalculateFinalState(const TProcessArgs& process) override;
};

void ShowAirProcessWizard(TAirForm* table);
void ShowGasProcessWizard(TGasForm* table);

}  // namespace brimo
