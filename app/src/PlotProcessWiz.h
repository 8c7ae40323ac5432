// The process-plot wizard of the water, refrigerant and cryogen tables: step
// 1 chooses the kind of process, step 2 computes the initial state (stored
// in the fluid object and written as a results row), step 3 takes one
// property of the final state and runs the library's process calculator,
// whose 50-point path goes to the table window and whose end state becomes
// a second results row.
//
// The process calculator works in SI per unit mass with temperatures in C
// whatever the user's unit system: the wizard converts the states on the
// way in and the path on the way out (to the unit system of the initial
// state, which is the current one).
#pragma once
#include <QDialog>
#include <cstdint>
#include <functional>

#include "Abstable.h"
#include "Fldobj.h"
#include "StatusMessages.h"
#include "uExternalCalc.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace brimo {

class TEditFloat;
class TFluidForm;
class TStateInputs;

// Process kinds and the final-state property given (the selector).
enum TProcessKind : int32_t {
  pkConstT = 1, pkConstP, pkConstV, pkConstS, pkConstU, pkConstH, pkPvConst, pkPolytropic,
  pkLinear
};
enum TProcessSelector : int32_t {
  psNone = 0, psGivenT, psGivenP, psGivenV, psGivenS, psGivenU, psGivenH
};
// Property models of the process calculator.
enum TPropModel : int32_t { pmMultiFluid = 1, pmRefrigerant, pmWater, pmIdealGas, pmAir };
// Statuses of the process calculator.
enum TProcessStatus : int32_t {
  prOk = 0, prInputSelection = 1, prProperties = 2, prOther = 3
};
inline constexpr int kPathPoints = 50;

// The arguments of the process calculator, in its order. States are in SI
// per unit mass, temperatures in C; the path arrays are written.
struct TProcessArgs {
  int32_t Kind = pkConstT;
  int32_t Selector = psNone;
  int32_t Reserved = 0;
  double n = 0, B = 0;
  double T1 = 0, v1 = 0, P1 = 0, u1 = 0, h1 = 0, s1 = 0;
  double T2 = 0, v2 = 0, P2 = 0, u2 = 0, h2 = 0, s2 = 0;
  double W = 0, Q = 0, Wflow = 0, Qflow = 0;
  double P[kPathPoints] = {}, v[kPathPoints] = {}, T[kPathPoints] = {}, s[kPathPoints] = {};
  int32_t Model = pmWater;
  int32_t Fluid = 0;
  int32_t Status = prOk;
};

// Runs the process calculator on the arguments (the library's math
// exceptions reach the caller). Tests replace it through ProcessCallHook.
void CallProcess(TProcessArgs& args);
extern std::function<void(TProcessArgs& args)> ProcessCallHook;

// The final-state properties a kind allows (never the internal energy).
bool SelectorAllowed(int kind, int selector);

// The three pages, the buttons, the choice of process and of the final
// state's given property, and the process calculation that every process
// wizard shares. A table's wizard builds its initial-state page into
// InitialPage and supplies the initial and final states.
class TProcessWizard : public QDialog {
 public:
  int Step = 1;
  int Kind = pkConstT;
  int Selector = psNone;

  // ----- components -----
  QPushButton *btnNextCalculate, *btnCancel, *btnPrev;
  QStackedWidget* Pages;
  QButtonGroup* ProcessButtons;  // ids are the kinds
  QRadioButton* KindButtons[9];
  QWidget* InitialPage;          // page 2, filled by the table's wizard
  QButtonGroup* PropertyButtons;  // ids are the selectors
  QRadioButton* PropButtons[6];
  QLabel *MultiLabel, *MultiUnits;
  TEditFloat* MultiValueFS;
  QLabel *AdditionalLabel, *AdditionalUnits;
  TEditFloat* AdditionalValueEdit;

  void SetWizardStep(int step);
  void btnNextCalculateClick();
  void btnPrevClick();
  void RadioButton1Click();
  void rbPropTClick();

  // One step's work; true when the wizard may go on.
  virtual bool CalculateInitialState() = 0;
  bool CalculateProcess();

 protected:
  TProcessWizard(const char* name, TAbsTable* table);
  // Entering step 2: the input choice and the unit labels.
  virtual void EnterInitialStep() = 0;
  // Entering step 3: the table's diagram drawn anew.
  virtual void RedrawTableDiagram() = 0;
  // The unit code the entered values are in and the molar mass of the
  // conversions.
  virtual int StateUnits() const = 0;
  virtual long double MolarMass() const = 0;
  // Model, fluid number and state 1 in SI per unit mass with C.
  virtual void FillInitialState(TProcessArgs& args) const = 0;
  // The process's state 2 given (the calculator's arguments, SI per unit
  // mass with C; the path, drawn already, ends at it): the final state
  // computed, stored and written; true on success.
  virtual bool CalculateFinalState(const TProcessArgs& process) = 0;

 private:
  TAbsTable* table_;
  void ShowSelector();
  void FitSize();
};

class TfPlotProcessWiz : public TProcessWizard {
 public:
  explicit TfPlotProcessWiz(TFluidForm* table);

  TFluidForm* Table;
  TStateRec InitialState;  // the wizard's copy of the initial state
  TStateInputs* Inputs;

  void InputTypesClick();
  bool CalculateInitialState() override;

 protected:
  void EnterInitialStep() override;
  void RedrawTableDiagram() override;
  int StateUnits() const override { return InitialState.Units; }
  long double MolarMass() const override;
  void FillInitialState(TProcessArgs& args) const override;
  bool CalculateFinalState(const TProcessArgs& process) override;

 private:
  // Computes a state with the table's fluid object; on status 0 runs
  // `onSuccess`, else shows the failure. True on success.
  bool ComputeState(TStateRec& rec, const std::function<void()>& onSuccess);
};

// Runs the wizard for a fluid table window.
void ShowProcessWizard(TFluidForm* table);

}  // namespace brimo
