#include "PlotProcessWiz.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "Cryos.h"
#include "EditFloat.h"
#include "Fluidfrm.h"
#include "Fluidprop.h"
#include "Help.h"
#include "Freons.h"
#include "Main.h"
#include "UnitConv.h"
#include "Water.h"
#include "uExternalCalc.h"

namespace brimo {

namespace {
constexpr int kLastStep = 3;
// Jobs of the fluid object the final state is looked up by.
constexpr int kJobPH = 6;
constexpr int kJobPS = 7;
constexpr int kJobTP = 1;

// Enabled final-state properties by kind (T, P, v, s, u, h).
constexpr bool kAllowed[9][6] = {
    {false, true, true, true, false, false},    // T = C
    {true, false, true, true, false, true},     // P = C
    {true, true, false, false, false, false},   // v = C
    {true, true, false, false, false, false},   // s = C
    {false, false, false, false, false, false}, // u = C (not offered)
    {false, true, false, false, false, false},  // h = C
    {false, true, true, false, false, false},   // Pv = C
    {false, true, true, false, false, false},   // Pv^n = C
    {false, true, true, false, false, false},   // P = A + Bv
};

const char* const kPropertyNames[6] = {"Temperature",      "Pressure",
                                       "Specific Volume",  "Specific Entropy",
                                       "Specific Energy",  "Specific Enthalpy"};
constexpr const char* kPolytropicParameter = "n (parameter)";
constexpr const char* kLinearParameter = "B (parameter)";
// Unit-label kinds of the six properties.
constexpr int kPropertyUnitKinds[6] = {0, 1, 2, 4, 3, 3};

// The process calculator's model and fluid number of a table's substance.
void ModelOf(TFluidObj* fluid, int32_t& model, int32_t& number) {
  model = pmWater;
  number = 0;
  if (auto* f = dynamic_cast<TFreonObj*>(fluid)) {
    const TSubstanceEntry& e = FreonTable[f->Index < 20 ? f->Index : 0];
    model = e.Arpet ? pmMultiFluid : pmRefrigerant;
    number = e.Number;
  } else if (auto* c = dynamic_cast<TCryoObj*>(fluid)) {
    model = pmMultiFluid;
    number = CryoTable[c->Index < 11 ? c->Index : 0].Number;
  }
}

// The given final-state value's field in the process arguments.
double& Given(TProcessArgs& a, int selector) {
  switch (selector) {
    case psGivenT: return a.T2;
    case psGivenP: return a.P2;
    case psGivenV: return a.v2;
    case psGivenS: return a.s2;
    case psGivenU: return a.u2;
    default: return a.h2;
  }
}

// A state record's T, v, P, u, h and s in the process calculator's units
// (SI per unit mass with C), in the order of its arguments, and such values
// back into a record, in the record's own unit system: the one pair of
// conversions between the table's states and the calculator's.
void ToProcessUnits(const TStateRec& rec, long double M, double& T, double& v, double& P, double& u,
                    double& h, double& s) {
  T = rec.T, v = rec.v, P = rec.P, u = rec.u, h = rec.h, s = rec.s;
  ConvertTemperature(T, rec.Units, 1);
  ConvertState(P, v, u, M, 1, rec.Units, s, h);
}

void FromProcessUnits(double T, double v, double P, double u, double h, double s, long double M,
                      TStateRec& rec) {
  rec.T = T, rec.v = v, rec.P = P, rec.u = u, rec.h = h, rec.s = s;
  ConvertTemperature(rec.T, 1, rec.Units);
  ConvertState(rec.P, rec.v, rec.u, M, rec.Units, 1, rec.s, rec.h);
}

// The process's state 2 in the unit system of the initial state's record.
// A value the user gave for it, or the one the kind holds from the initial
// state, is taken as it was entered: the calculator's copy went to SI and
// back, and would differ from it in its last digits.
TStateRec StateTwoIn(const TProcessArgs& a, int kind, int selector, double given,
                     const TStateRec& initial, long double M) {
  TStateRec end = initial;
  FromProcessUnits(a.T2, a.v2, a.P2, a.u2, a.h2, a.s2, M, end);
  // Kinds 1..6 and the selectors both count T, P, v, s, u, h.
  double* const values[] = {&end.T, &end.P, &end.v, &end.s, &end.u, &end.h};
  const double held[] = {initial.T, initial.P, initial.v, initial.s, initial.u, initial.h};
  if (kind >= pkConstT && kind <= pkConstH) *values[kind - 1] = held[kind - 1];
  if (selector >= psGivenT && selector <= psGivenH) *values[selector - 1] = given;
  return end;
}

// How far a state the table's object finds may lie from the calculator's
// state 2, relative. The two searches and the unit conversions in between
// leave the same state within a few parts in 1e12. The other states a
// lookup may answer (the saturated liquid beside a wet state, a
// refrigerant's liquid held at the end of its search range) lie farther
// away, except so near it that a row could not tell them apart.
constexpr double kSameState = 1e-7;

// Whether a state found in the record's units is the process's state 2 (SI
// per unit mass with C): each of T (in kelvin), P, v, u, h and s within
// kSameState of its order, an entropy measured against 1 kJ/(kg K) and an
// energy against 1000 kJ/kg at the least (their zeros are conventions).
// A mixture's volume is left out: its quality, which h and s fix, gives it,
// and where the vapour is thousands of times the liquid's volume (low
// pressures) the rounding of the quality moves it by parts in a million
// while h and s stay within parts in 1e12.
bool IsStateTwo(const TStateRec& found, const TProcessArgs& a, long double M) {
  double T, v, P, u, h, s;
  ToProcessUnits(found, M, T, v, P, u, h, s);
  auto same = [](double x, double y, double least) {
    return std::fabs(x - y) <= kSameState * std::max({std::fabs(x), std::fabs(y), least});
  };
  const bool mixture =
      found.Phase == BRIMO_PHASE_LIQUID_VAPOUR || found.Phase == BRIMO_PHASE_SOLID_VAPOUR;
  return same(T + BRIMO_ZERO_CELSIUS_K, a.T2 + BRIMO_ZERO_CELSIUS_K, 0) && same(P, a.P2, 0) &&
         (mixture || same(v, a.v2, 0)) && same(u, a.u2, 1000) && same(h, a.h2, 1000) &&
         same(s, a.s2, 1);
}
}  // namespace

std::function<void(TProcessArgs&)> ProcessCallHook;

void CallProcess(TProcessArgs& a) {
  if (ProcessCallHook) {
    ProcessCallHook(a);
    return;
  }
  lib::PROCESSX(a.Kind, a.Selector, a.Reserved, a.n, a.B, a.T1, a.v1, a.P1, a.u1, a.h1, a.s1,
                a.T2, a.v2, a.P2, a.u2, a.h2, a.s2, a.W, a.Q, a.Wflow, a.Qflow, a.P, a.v, a.T,
                a.s, a.Model, a.Fluid, a.Status);
}

bool SelectorAllowed(int kind, int selector) {
  return kind >= pkConstT && kind <= pkLinear && selector >= psGivenT && selector <= psGivenH &&
         kAllowed[kind - 1][selector - 1];
}

TProcessWizard::TProcessWizard(const char* name, TAbsTable* table)
    : QDialog(nullptr), table_(table) {
  setObjectName(name);
  setWindowTitle("Plot Process");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::CustomizeWindowHint);
  Pages = new QStackedWidget(this);

  // Step 1: the kind of process.
  auto* page1 = new QGroupBox("Process Selection", Pages);
  auto* g1 = new QGridLayout(page1);
  ProcessButtons = new QButtonGroup(this);
  const char* kinds[9] = {"T = C", "P = C", "v = C", "s = C", "u = C",
                          "h = C", "Pv = C", "Pv^n = C", "P = A + Bv"};
  const char* texts[9] = {"constant temperature", "constant pressure",
                          "constant specific volume", "constant specific entropy",
                          "constant specific energy", "constant specific enthalpy",
                          "P inverse in v", "polytropic process", "pressure linear in volume"};
  for (int i = 0; i < 9; ++i) {
    KindButtons[i] = new QRadioButton(kinds[i], page1);
    ProcessButtons->addButton(KindButtons[i], i + 1);
    g1->addWidget(KindButtons[i], i, 0);
    g1->addWidget(new QLabel(texts[i], page1), i, 1);
  }
  KindButtons[pkConstU - 1]->setEnabled(false);
  KindButtons[0]->setChecked(true);
  connect(ProcessButtons, &QButtonGroup::idClicked, this, [this](int) { RadioButton1Click(); });

  // Step 2: the initial state.
  auto* page2 = new QGroupBox("Initial State", Pages);
  InitialPage = page2;
  new QVBoxLayout(page2);

  // Step 3: the final state.
  auto* page3 = new QGroupBox("Final State", Pages);
  auto* l3 = new QHBoxLayout(page3);
  // corrected spelling of the original title "Propertierties"
  auto* props = new QGroupBox("Properties", page3);
  auto* lp = new QVBoxLayout(props);
  PropertyButtons = new QButtonGroup(this);
  for (int i = 0; i < 6; ++i) {
    PropButtons[i] = new QRadioButton(kPropertyNames[i], props);
    PropertyButtons->addButton(PropButtons[i], i + 1);
    lp->addWidget(PropButtons[i]);
  }
  connect(PropertyButtons, &QButtonGroup::idClicked, this, [this](int) { rbPropTClick(); });
  auto* fields = new QWidget(page3);
  auto* gf = new QGridLayout(fields);
  MultiLabel = new QLabel(fields);
  MultiValueFS = new TEditFloat(fields);
  MultiValueFS->setObjectName("MultiValueFS");
  MultiUnits = new QLabel(fields);
  // room for the longest unit label of any unit system
  int unitsWidth = 70;
  for (int code = 1; code <= 4; ++code)
    for (int kind : kPropertyUnitKinds)
      unitsWidth = std::max(unitsWidth, MultiUnits->fontMetrics().horizontalAdvance(
                                            QString::fromStdString(UnitLabelOf(code, kind))) +
                                            2);
  MultiUnits->setMinimumWidth(unitsWidth);
  AdditionalLabel = new QLabel(fields);
  AdditionalValueEdit = new TEditFloat(fields);
  AdditionalValueEdit->setObjectName("AdditionalValueEdit");
  AdditionalUnits = new QLabel(fields);
  SetUnitLabel(*MultiValueFS, MultiUnits);
  SetUnitLabel(*AdditionalValueEdit, AdditionalUnits);
  // The label column holds the widest of its texts, also while the row of
  // the additional parameter is hidden.
  int labelWidth = 0;
  for (const char* text : kPropertyNames)
    labelWidth = std::max(labelWidth, MultiLabel->fontMetrics().horizontalAdvance(text));
  for (const char* text : {kPolytropicParameter, kLinearParameter})
    labelWidth = std::max(labelWidth, AdditionalLabel->fontMetrics().horizontalAdvance(text));
  gf->setColumnMinimumWidth(0, labelWidth + 2);
  gf->addWidget(MultiLabel, 0, 0);
  gf->addWidget(MultiValueFS, 0, 1);
  gf->addWidget(MultiUnits, 0, 2);
  gf->addWidget(AdditionalLabel, 1, 0);
  gf->addWidget(AdditionalValueEdit, 1, 1);
  gf->addWidget(AdditionalUnits, 1, 2);
  gf->setRowStretch(2, 1);
  l3->addWidget(props);
  l3->addWidget(fields, 1);

  Pages->addWidget(page1);
  Pages->addWidget(page2);
  Pages->addWidget(page3);

  btnPrev = new QPushButton("<< Prev", this);
  btnNextCalculate = new QPushButton("Next >>", this);
  btnNextCalculate->setDefault(true);
  btnCancel = new QPushButton("Cancel", this);
  MarkAsCancelButton(btnCancel);
  connect(btnPrev, &QPushButton::clicked, this, [this] { btnPrevClick(); });
  connect(btnNextCalculate, &QPushButton::clicked, this, [this] { btnNextCalculateClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnPrev);
  buttons->addWidget(btnNextCalculate);
  buttons->addWidget(btnCancel);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(Pages, 1);
  lay->addLayout(buttons);
  FitSize();
}

// At least the size of the plain form, and as large as the largest page
// needs (a table's wizard adds its initial-state fields after this base is
// built, so each step checks again; the size changes only when a page grew).
void TProcessWizard::FitSize() {
  const QSize size = QSize(399 + 60, 291 + 40).expandedTo(minimumSizeHint());
  if (size != this->size() || minimumSize() != maximumSize()) setFixedSize(size);
}

TfPlotProcessWiz::TfPlotProcessWiz(TFluidForm* table)
    : TProcessWizard("fPlotProcessWiz", table), Table(table) {
  SetHelpContext(this, kHelpFluidProcessWizard);
  Inputs = new TStateInputs(InitialPage);
  InitialPage->layout()->addWidget(Inputs);
  connect(Inputs->InputTypes, &QButtonGroup::idClicked, this, [this](int) { InputTypesClick(); });
  if (Table && Table->Fluid) {
    UpdateStateUnits(*Table->Fluid);
    InitialState = Table->Fluid->State;
    Inputs->Load(InitialState);  // the last state of the table to start from
  }
}

void TProcessWizard::SetWizardStep(int step) {
  if (step > kLastStep) {
    done(QDialog::Accepted);
    return;
  }
  if (step < 1) return;
  FitSize();
  Step = step;
  btnNextCalculate->setText(step == kLastStep ? "Calculate" : "Next >>");
  btnPrev->setEnabled(step != 1);
  Pages->setCurrentIndex(step - 1);
  switch (step) {
    case 1:
      if (Kind < pkConstT || Kind > pkLinear) Kind = pkConstT;
      KindButtons[Kind - 1]->setChecked(true);
      break;
    case 2:
      Selector = psNone;
      EnterInitialStep();
      break;
    default:
      RedrawTableDiagram();
      if (Selector == psNone) {
        for (int i = 0; i < 6; ++i) PropButtons[i]->setEnabled(SelectorAllowed(Kind, i + 1));
        QRadioButton* first = PropButtons[SelectorAllowed(Kind, psGivenT) ? 0 : 1];
        first->setChecked(true);
        Selector = PropertyButtons->checkedId();
      }
      ShowSelector();
      const bool extra = Kind == pkPolytropic || Kind == pkLinear;
      AdditionalLabel->setVisible(extra);
      AdditionalValueEdit->setVisible(extra);
      AdditionalUnits->setVisible(extra);
      AdditionalLabel->setText(Kind == pkPolytropic ? kPolytropicParameter : kLinearParameter);
      AdditionalUnits->clear();
      break;
  }
}

void TProcessWizard::ShowSelector() {
  if (Selector < psGivenT || Selector > psGivenH) return;
  MultiLabel->setText(kPropertyNames[Selector - 1]);
  MultiUnits->setText(QString::fromStdString(UnitLabel(kPropertyUnitKinds[Selector - 1])));
}

void TProcessWizard::btnNextCalculateClick() {
  bool ok = true;
  try {
    if (Step == 2) ok = CalculateInitialState();
    if (Step == kLastStep) ok = CalculateProcess();
  } catch (const std::exception& e) {
    // An unexpected failure ends this step, not the program.
    ShowMessageBox(TMsgKind::Error, e.what());
    ok = false;
  }
  if (ok) SetWizardStep(Step + 1);
}

void TProcessWizard::btnPrevClick() { SetWizardStep(Step - 1); }

void TfPlotProcessWiz::EnterInitialStep() {
  InputTypesClick();
  Inputs->ShowUnitLabels();
}

void TfPlotProcessWiz::RedrawTableDiagram() { Table->RedrawDiagram(); }

long double TfPlotProcessWiz::MolarMass() const { return Table->Fluid->MolecularWeight(); }

void TfPlotProcessWiz::FillInitialState(TProcessArgs& a) const {
  ModelOf(Table->Fluid, a.Model, a.Fluid);
  ToProcessUnits(InitialState, MolarMass(), a.T1, a.v1, a.P1, a.u1, a.h1, a.s1);
}

void TProcessWizard::RadioButton1Click() {
  int id = ProcessButtons->checkedId();
  if (id >= pkConstT && id <= pkLinear) Kind = id;
}

void TfPlotProcessWiz::InputTypesClick() { Inputs->InputTypesClick(); }

void TProcessWizard::rbPropTClick() {
  int id = PropertyButtons->checkedId();
  if (id >= psGivenT && id <= psGivenH) Selector = id;
  ShowSelector();
}

bool TfPlotProcessWiz::CalculateInitialState() {
  TFluidObj& fluid = *Table->Fluid;
  if (!Inputs->CommitEnabled()) return false;
  UpdateStateUnits(fluid);
  TStateRec rec = fluid.State;
  Inputs->ReadInto(rec);
  if (!GivenPairAccepted(rec)) return false;
  // The labels follow the state the object now holds (they would show the
  // one before until the path is added); the diagram marks it only where a
  // dialog's result is already marked.
  return ComputeState(rec, [&] {
    StoreGeneralState(fluid, rec, *MainForm->GridResults);
    InitialState = rec;
    Table->RefreshLabels();
  });
}

bool TfPlotProcessWiz::ComputeState(TStateRec& rec, const std::function<void()>& onSuccess) {
  int32_t status = 0;
  try {
    Table->Fluid->CalculateState(rec, status);
    ClampQuality(rec.x);
    if (status == 0) {
      onSuccess();
      return true;
    }
  } catch (const EMathError& e) {
    ShowMathException(e);
    return false;
  }
  ShowStateStatus(status);
  return false;
}

bool TProcessWizard::CalculateProcess() {
  if (!MultiValueFS->Commit()) return false;
  const bool extra = Kind == pkPolytropic || Kind == pkLinear;
  if (extra && !AdditionalValueEdit->Commit()) return false;
  const long double M = MolarMass();
  const int units = StateUnits();

  TProcessArgs a;
  a.Kind = Kind;
  a.Selector = Selector;
  a.n = Kind == pkPolytropic ? AdditionalValueEdit->Value() : 0;
  a.B = Kind == pkLinear ? AdditionalValueEdit->Value() : 0;
  double& given = Given(a, Selector);
  given = MultiValueFS->Value();
  if (Selector == psGivenP && !(given > 0)) {
    ShowMessageBox(TMsgKind::Error, kPressureNotPositive);
    return false;
  }
  if (Selector == psGivenT && !AboveAbsoluteZero(given, units)) {
    ShowMessageBox(TMsgKind::Error, kTemperatureNotAboveZero);
    return false;
  }
  FillInitialState(a);
  // To SI per unit mass with C. Only the given value of the final state
  // is converted: the others are outputs, and a zero temperature would
  // not stay zero.
  switch (Selector) {
    case psGivenT: ConvertTemperature(given, units, 1); break;
    case psGivenP: ConvertPressure(given, units, 1); break;
    case psGivenV: ConvertVolume(given, units, 1, M); break;
    case psGivenS: ConvertEntropy(given, units, 1, M); break;
    case psGivenU: ConvertEnergy(given, units, 1, M); break;
    default: ConvertEnthalpy(given, units, 1, M); break;
  }
  try {
    CallProcess(a);
  } catch (const EMathError& e) {
    ShowMathException(e);
    return false;
  }
  if (a.Status != prOk) {
    ShowProcessStatus(a.Status);
    return false;
  }
  TPlotRec path;
  std::copy(a.P, a.P + kPathPoints, path.P);
  std::copy(a.v, a.v + kPathPoints, path.v);
  std::copy(a.T, a.T + kPathPoints, path.T);
  std::copy(a.s, a.s + kPathPoints, path.s);
  ConvertPlotPath(path, 1, units, M);
  table_->AddProcessPlot(path.P, path.v, path.T, path.s);
  CalculateFinalState(a);
  return true;  // the path is drawn: the wizard closes whatever the final state gave
}

bool TfPlotProcessWiz::CalculateFinalState(const TProcessArgs& process) {
  TFluidObj& fluid = *Table->Fluid;
  const long double M = MolarMass();
  const TStateRec end =
      StateTwoIn(process, Kind, Selector, MultiValueFS->Value(), InitialState, M);
  // The row is looked up by a pair that names one state, never by the
  // path's last P and v: water's liquid just below its density maximum
  // shares its volume with a warmer liquid, and ice its volume with a wet
  // state or a hot liquid, so P and v may name another state than the
  // process's. P with h, or else with s, names one state of every fluid
  // phase (both rise with T along every isobar), wet and saturated ones with
  // their quality; T and P name one everywhere but on a saturation line.
  // T and P come last, for the states the others do not answer: water's
  // solid above the triple point's pressure, and a refrigerant's liquid below
  // the end of its family's liquid search, which that family's P with h or s
  // answers with the liquid held at the search's end. Each answer is checked
  // against state 2, and a state that is not it is never shown.
  std::optional<EMathError> raised;
  int32_t refused = 0;
  bool another = false;  // a pair answered a state that is not state 2
  for (const int job : {kJobPH, kJobPS, kJobTP}) {
    TStateRec rec = fluid.State;
    rec.Job = job;
    rec.P = end.P;
    rec.T = job == kJobTP ? end.T : 0;
    rec.h = job == kJobPH ? end.h : 0;
    rec.s = job == kJobPS ? end.s : 0;
    rec.v = rec.u = rec.x = 0;
    int32_t status = 0;
    try {
      fluid.CalculateState(rec, status);
    } catch (const EMathError& e) {
      if (!raised && refused == 0) raised = e;
      continue;
    }
    if (status != 0) {
      if (!raised && refused == 0) refused = status;
      continue;
    }
    ClampQuality(rec.x);
    // A refrigerant's liquid is its saturated liquid at T at every pressure
    // above the vapour pressure, and the family's (T, P) answers it with the
    // vapour pressure in place of the P. The process kept its pressure (the
    // calculator refuses one that does not), and the final row shows it.
    rec.P = end.P;
    if (!IsStateTwo(rec, process, M)) {
      another = true;
      continue;
    }
    // The row shows state 2's own values (the path ends at them), with the
    // phase and quality the lookup found.
    rec.T = end.T;
    rec.v = end.v;
    rec.u = end.u;
    rec.h = end.h;
    rec.s = end.s;
    TtsGrid& results = *MainForm->GridResults;
    fluid.HasResult = 1;
    fluid.State = rec;
    fluid.WriteUnitsRowIfDue(results);
    fluid.WriteResultRow(results);
    SelectLastResultRows(results, 2);
    // The path was added (labels and diagram refreshed) before this state
    // was stored: without a refresh they would show the initial state.
    Table->RefreshLabels();
    Table->RedrawDiagram();
    return true;
  }
  if (another)
    ShowMessageBox(TMsgKind::Error, kFinalStateNotFound);
  else if (raised)
    ShowMathException(*raised);
  else
    ShowStateStatus(refused);
  return false;
}

void ShowProcessWizard(TFluidForm* table) {
  if (!table || !table->Fluid) return;
  auto wiz = std::make_unique<TfPlotProcessWiz>(table);
  wiz->SetWizardStep(1);
  RunModal(*wiz);
}

}  // namespace brimo
