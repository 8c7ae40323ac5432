#include "GasProcessWiz.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <cmath>
#include <memory>

#include "EditFloat.h"
#include "GasTable.h"
#include "Help.h"
#include "Main.h"
#include "UnitConv.h"

namespace brimo {

namespace {
enum TLabelKind { lkTemperature = 0, lkPressure = 1, lkEnergy = 3, lkEntropy = 4 };
constexpr int kSIMass = 1;
constexpr double kSIReferencePressure = 0.1;  // MPa
// The universal gas constant and the reference pressure of s0, SI and
// English.
constexpr double kRuSI = 8.3144125, kRuEnglish = 1.98586032292;
constexpr double kP0SI = 0.1, kP0English = 14.696;

bool IsEnglishCode(int units) { return units >= 3; }

// A state routine's call with the wizard's messages; true on status 0.
template <class Rec>
bool CallState(Rec& rec, void (*call)(Rec&)) {
  try {
    call(rec);
  } catch (const EMathError& e) {
    // With the exception's message at both states, as in the fluid wizard.
    ShowMathException(e);
    return false;
  }
  if (rec.Status != 0) {
    ShowStateStatus(rec.Status);
    return false;
  }
  return true;
}

// A new state of a table: units row when due, values, result row.
void WriteState(TGasTableForm& table, int selectedRows) {
  table.ShowValues();
  table.WriteUnitsRowIfDue();
  table.WriteResultRow();
  if (MainForm) SelectLastResultRows(*MainForm->GridResults, selectedRows);
}
}  // namespace

// ----- the shared page -----

TGasWizardBase::TGasWizardBase(const char* name, TGasTableForm* table,
                               std::vector<const char*> items, std::vector<const char*> captions,
                               std::vector<const char*> names, std::vector<int> labelKinds)
    : TProcessWizard(name, table), table_(table), labelKinds_(std::move(labelKinds)) {
  const int count = int(items.size());
  // The pressure on top; below it the "Input Type" box beside the captions,
  // fields and unit labels of the given properties, one grid so that the
  // captions and fields line up.
  auto* holder = new QWidget(InitialPage);
  auto* grid = new QGridLayout(holder);
  grid->setContentsMargins(0, 0, 0, 0);
  PValue = new TEditFloat(holder);
  PValue->setObjectName("PValue");
  // As in the air and ideal-gas dialogs: "Next >>" reads the page and
  // names what is missing (the pressure message for an empty pressure), so
  // the fields keep a text that is not a number without a word until then.
  PValue->IgnoreConvertError = true;
  PUnits = new QLabel(holder);
  PUnits->setObjectName("PUnits");
  PUnits->setMinimumWidth(70);
  grid->addWidget(new QLabel("Pressure", holder), 0, 1);
  grid->addWidget(PValue, 0, 2);
  grid->addWidget(PUnits, 0, 3);
  SetUnitLabel(*PValue, PUnits);
  auto* box = InputTypeBox(holder, items, InputTypes);
  grid->addWidget(box, 1, 0, count + 1, 1);
  InputButtons.resize(size_t(count));
  Captions.resize(size_t(count));
  Values.resize(size_t(count));
  Units.resize(size_t(count));
  for (int i = 0; i < count; ++i) {
    const size_t k = size_t(i);
    InputButtons[k] = static_cast<QRadioButton*>(InputTypes->button(i));
    Captions[k] = new QLabel(QString::fromUtf8(captions[k]), holder);
    Values[k] = new TEditFloat(holder);
    Values[k]->setObjectName(names[k]);
    Values[k]->IgnoreConvertError = true;
    Captions[k]->setBuddy(Values[k]);
    Captions[k]->setMinimumWidth(DrawnLabelWidth(*Captions[k]));
    Units[k] = new QLabel(holder);
    Units[k]->setMinimumWidth(70);
    grid->addWidget(Captions[k], i + 1, 1);
    grid->addWidget(Values[k], i + 1, 2);
    grid->addWidget(Units[k], i + 1, 3);
    SetUnitLabel(*Values[k], Units[k]);
    // Choosing an item by its key moves the focus into its field.
    ClickOnMnemonicAtOnce(InputButtons[k], Values[k]);
  }
  grid->setRowStretch(count + 1, 1);
  grid->setColumnStretch(2, 1);
  connect(InputTypes, &QButtonGroup::idClicked, this, [this](int) { InputTypesClick(); });
  InputButtons[0]->setChecked(true);
  InitialPage->layout()->addWidget(holder);
  // Pressure, the chosen input type, then the fields.
  QWidget::setTabOrder(PValue, InputButtons[0]);
  for (int i = 1; i < count; ++i)
    QWidget::setTabOrder(InputButtons[size_t(i - 1)], InputButtons[size_t(i)]);
  QWidget::setTabOrder(InputButtons[size_t(count - 1)], Values[0]);
  for (int i = 1; i < count; ++i) QWidget::setTabOrder(Values[size_t(i - 1)], Values[size_t(i)]);
}

int TGasWizardBase::ItemIndex() const { return InputTypes->checkedId(); }

void TGasWizardBase::InputTypesClick() {
  EnableChosenField(InputButtons.data(), Values.data(), Units.data(), int(InputButtons.size()));
  for (size_t i = 0; i < Captions.size(); ++i)
    PaintLabel(Captions[i], InputButtons[i]->isChecked() ? clBlack : clGray);
}

void TGasWizardBase::EnterInitialStep() {
  InputTypesClick();
  PUnits->setText(QString::fromStdString(UnitLabel(lkPressure)));
  for (size_t i = 0; i < Units.size(); ++i)
    Units[i]->setText(QString::fromStdString(UnitLabel(labelKinds_[i])));
}

void TGasWizardBase::RedrawTableDiagram() { table_->ShowDiagram(); }

bool TGasWizardBase::ReadInputs(double& P, double& value) const {
  std::vector<double> v(Values.size());
  if (!ReadStateFields(PValue, InputButtons.data(), Values.data(), int(Values.size()), P, v.data()))
    return false;
  const int i = ItemIndex();
  value = i >= 0 ? v[size_t(i)] : 0;
  if (!(P > 0)) {
    ShowMessageBox(TMsgKind::Error, kPressureNotPositive);
    return false;
  }
  return true;
}

void TGasWizardBase::EndTemperatureAndPressure(const TProcessArgs& process, double& T,
                                               double& P) const {
  T = process.T2;
  P = process.P2;
  ConvertTemperature(T, kSIMass, StateUnits());
  ConvertPressure(P, kSIMass, StateUnits());
  constexpr int kTemperatureInput = 0;  // the first input type of both wizards
  double given = MissingValue;
  if (Selector == psGivenT)
    given = MultiValueFS->Value();
  else if (Kind == pkConstT && ItemIndex() == kTemperatureInput)
    given = Values[kTemperatureInput]->Value();
  if (SameTemperature(T, given, CurrentUnits)) T = given;
}

// ----- air -----

TfAirPlotProcessWiz::TfAirPlotProcessWiz(TAirForm* table)
    : TGasWizardBase(
          "fAirPlotProcessWiz", table, {"Temperature", "Energy", "Enthalpy", "Entropy (S*)"},
          {"&Temperature", "Energy", "Enthalpy", "Entropy"}, {"TValue", "UValue", "HValue", "SValue"},
          {lkTemperature, lkEnergy, lkEnergy, lkEntropy}),
      Table(table) {
  // No relative-pressure or relative-volume fields: they would never show.
  SetHelpContext(this, kHelpAirProcessWizard);
}

bool TfAirPlotProcessWiz::CalculateInitialState() {
  double P = 0, value = 0;
  if (!ReadInputs(P, value)) return false;
  const int cur = CurrentUnits;
  UpdateAirUnits();
  TAirRec a = AirRec;
  a.Given = ItemIndex() + 1;  // T, u, h, s0
  ConvertPressure(P, cur, kSIMass);
  switch (a.Given) {
    case aiT:
      ConvertTemperature(value, cur, kSIMass);
      break;
    case aiU:
      ConvertEnergy(value, cur, kSIMass, kAirMolarMass);
      break;
    case aiH:
      ConvertEnthalpy(value, cur, kSIMass, kAirMolarMass);
      break;
    default:
      // The entered s at P becomes s0.
      ConvertEntropy(value, cur, kSIMass, kAirMolarMass);
      value += AirGasConstant(kSIMass) * std::log(P / kSIReferencePressure);
      break;
  }
  a.T = a.Given == aiT ? value : 0;
  a.u = a.Given == aiU ? value : 0;
  a.h = a.Given == aiH ? value : 0;
  a.s0 = a.Given == aiS0 ? value : 0;
  a.Units = kSIMass;
  a.P = P;
  if (!CallState(a, CallAir)) return false;
  a.NewResult = 1;
  // The wizard's own copy stays in the units the process calculation takes
  // (SI per unit mass, C): no conversion there and back.
  Initial = a;
  // The stored form: the current unit system, per unit mass. s0 moves to
  // the English reference (1 atm) like every stored English s0; a plain
  // unit conversion would keep 0.1 MPa and shift every shown entropy.
  ConvertTemperature(a.T, kSIMass, cur);
  ConvertPressure(a.P, kSIMass, cur);
  ConvertEnthalpy(a.h, kSIMass, PerMassUnits(cur), kAirMolarMass);
  ConvertEnergy(a.u, kSIMass, PerMassUnits(cur), kAirMolarMass);
  ConvertStandardEntropy(a.s0, kSIMass, cur, AirGasConstant(kSIMass));
  a.Units = uint8_t(cur);
  AirRec = a;
  WriteState(*Table, 1);
  return true;
}

void TfAirPlotProcessWiz::FillInitialState(TProcessArgs& args) const {
  args.Model = pmAir;
  args.Fluid = 1;
  const TAirRec& a = Initial;
  args.T1 = a.T;
  args.P1 = a.P;
  args.u1 = a.u;
  args.h1 = a.h;
  const double R = IsMissing(a.R) ? AirGasConstant(kSIMass) : a.R;  // kJ/kg/K
  args.v1 = (a.T + 273.15) * R / a.P / 1000;
  args.s1 = a.s0 - R * std::log(a.P / kSIReferencePressure);
}

// The T and P of the process's state 2 name one state of an ideal gas: the
// final row is found from them (in the table's units, the path's), here and
// in the ideal-gas wizard.
bool TfAirPlotProcessWiz::CalculateFinalState(const TProcessArgs& process) {
  UpdateAirUnits();
  TAirRec a = AirRec;
  a.Given = aiT;
  EndTemperatureAndPressure(process, a.T, a.P);
  a.u = a.h = a.s0 = 0;
  // The end temperature crosses in the scale of the record's own unit code,
  // so it comes back in the scale the record is shown in; the values come
  // out per unit mass in either case, the stored form.
  if (!CallState(a, CallAir)) return false;
  a.NewResult = 1;
  AirRec = a;
  WriteState(*Table, 2);
  return true;
}

// ----- ideal gases -----

TfGasPlotProcessWiz::TfGasPlotProcessWiz(TGasForm* table)
    : TGasWizardBase("fGasPlotProcessWiz", table, {"Temperature", "Enthalpy", "Entropy (s)"},
                     {"&Temperature", "Specific Enthalpy", "Specific Entropy"},
                     {"TValue", "HValue", "SValue"}, {lkTemperature, lkEnergy, lkEntropy}),
      Table(table) {
  SetHelpContext(this, kHelpGasProcessWizard);
}

bool TfGasPlotProcessWiz::CalculateInitialState() {
  double P = 0, value = 0;
  if (!ReadInputs(P, value)) return false;
  const int cur = CurrentUnits, mole = PerMoleUnits(cur);
  const long double M = MolarMass();
  UpdateGasUnits();
  TGasRec g = GasRec;
  g.Given = ItemIndex() + 1;  // T, h, s0
  if (g.Given == giH) ConvertEnthalpy(value, cur, mole, M);
  if (g.Given == giS0) {
    // The entered s at P becomes s0, per mole.
    ConvertEntropy(value, cur, mole, M);
    value +=
        IsEnglishCode(cur) ? kRuEnglish * std::log(P / kP0English) : kRuSI * std::log(P / kP0SI);
  }
  g.T = g.Given == giT ? value : 0;
  g.h = g.Given == giH ? value : 0;
  g.s0 = g.Given == giS0 ? value : 0;
  g.u = 0;
  g.P = P;
  g.Units = uint8_t(cur);
  if (!CallState(g, CallGas)) return false;
  g.NewResult = 1;
  GasRec = g;
  // The wizard's own copy stays per mole as stored; the process
  // calculation converts it to SI per unit mass in one step.
  Initial = g;
  WriteState(*Table, 1);
  return true;
}

void TfGasPlotProcessWiz::FillInitialState(TProcessArgs& args) const {
  args.Model = pmIdealGas;
  args.Fluid = Initial.Gas;
  const TGasRec& g = Initial;
  const int cur = g.Units, mole = PerMoleUnits(cur);
  const long double M = MolarMass();
  double T = g.T, P = g.P, h = g.h, u = g.u, s0 = g.s0;
  ConvertTemperature(T, cur, kSIMass);
  ConvertPressure(P, cur, kSIMass);
  ConvertEnthalpy(h, mole, kSIMass, M);
  ConvertEnergy(u, mole, kSIMass, M);
  // s0 per mole to the SI reference (0.1 MPa), then per unit mass: an
  // English s0 refers to 1 atm, and the calculator works at 0.1 MPa.
  ConvertStandardEntropy(s0, mole, PerMoleUnits(kSIMass), kRuSI);
  ConvertEntropy(s0, PerMoleUnits(kSIMass), kSIMass, M);
  const double Rm = (IsMissing(g.R) ? kRuSI : g.R) / double(M);  // kJ/kg/K
  args.T1 = T;
  args.P1 = P;
  args.h1 = h;
  args.u1 = u;
  args.v1 = Rm * (T + 273.15) / P / 1000;
  args.s1 = s0 - Rm * std::log(P / kSIReferencePressure);
}

bool TfGasPlotProcessWiz::CalculateFinalState(const TProcessArgs& process) {
  UpdateGasUnits();
  TGasRec g = GasRec;
  g.Given = giT;
  EndTemperatureAndPressure(process, g.T, g.P);
  g.u = g.h = g.s0 = 0;
  // The end temperature crosses in the scale of the record's own unit code,
  // so it comes back in the scale the record is shown in; the values come
  // out per mole in either case, the stored form; the temperature is the
  // one given (CallGas keeps it).
  if (!CallState(g, CallGas)) return false;
  g.NewResult = 1;
  GasRec = g;
  WriteState(*Table, 2);
  return true;
}

void ShowAirProcessWizard(TAirForm* table) {
  if (!table) return;
  auto wiz = std::make_unique<TfAirPlotProcessWiz>(table);
  wiz->SetWizardStep(1);
  RunModal(*wiz);
}

void ShowGasProcessWizard(TGasForm* table) {
  if (!table) return;
  auto wiz = std::make_unique<TfGasPlotProcessWiz>(table);
  wiz->SetWizardStep(1);
  RunModal(*wiz);
}

}  // namespace brimo
