#include "Fluidprop.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "EditFloat.h"
#include "Help.h"
#include "Fldobj.h"
#include "Main.h"
#include "StatusMessages.h"
#include "UnitConv.h"

namespace brimo {

namespace {

using TRow = TStateInputCodes::TRow;
// The two rows each pair gives, by item index.
constexpr TRow kPairs[8][2] = {
    {TStateInputCodes::rowT, TStateInputCodes::rowP}, {TStateInputCodes::rowT, TStateInputCodes::rowV},
    {TStateInputCodes::rowT, TStateInputCodes::rowS}, {TStateInputCodes::rowT, TStateInputCodes::rowX},
    {TStateInputCodes::rowP, TStateInputCodes::rowV}, {TStateInputCodes::rowP, TStateInputCodes::rowH},
    {TStateInputCodes::rowP, TStateInputCodes::rowS}, {TStateInputCodes::rowP, TStateInputCodes::rowX}};
}  // namespace

bool PressureGiven(int job) { return job == 1 || job >= 5; }
bool TemperatureGiven(int job) { return job >= 1 && job <= 4; }

bool GivenPairAccepted(const TStateRec& rec) {
  if (PressureGiven(rec.Job) && !(rec.P > 0)) {
    ShowMessageBox(TMsgKind::Error, kPressureNotPositive);
    return false;
  }
  if (TemperatureGiven(rec.Job) && !AboveAbsoluteZero(rec.T, CurrentUnits)) {
    ShowMessageBox(TMsgKind::Error, kTemperatureNotAboveZero);
    return false;
  }
  return true;
}

void ClampQuality(double& x) {
  if (!(x >= 0)) x = 0;  // a NaN as well
  if (x > 1) x = 1;
}

void StoreGeneralState(TFluidObj& fluid, const TStateRec& state, TtsGrid& results) {
  fluid.HasResult = 1;
  results.BeginUpdate();
  struct EndUpdate {
    TtsGrid& g;
    ~EndUpdate() { g.EndUpdate(); }
  } endUpdate{results};
  fluid.State = state;
  fluid.WriteUnitsRowIfDue(results);
  fluid.WriteResultRow(results);
  SelectLastResultRows(results, 1);
}

// ----- the state inputs -----

TStateInputs::TStateInputs(QWidget* parent) : QWidget(parent) {
  auto* types = InputTypeBox(this,
                             {"&1. T && P", "&2. T && V", "&3. T && S", "&4. T && X",
                              "&5. P && V", "&6. P && H", "&7. P && S", "&8. P && X"},
                             InputTypes);
  connect(InputTypes, &QButtonGroup::idClicked, this, [this](int) { InputTypesClick(); });

  auto* values = new QWidget(this);
  auto* grid = new QGridLayout(values);
  const char* names[RowCount] = {"&Temperature",      "&Pressure",         "Specific Volume",
                                 "Specific Enthalpy", "Specific Entropy", "Quality"};
  const char* objNames[RowCount] = {"TValue", "PValue", "VValue", "HValue", "SValue", "XValue"};
  for (int r = 0; r < RowCount; ++r) {
    Names[r] = new QLabel(names[r], values);
    Values[r] = new TEditFloat(values);
    Values[r]->setObjectName(objNames[r]);
    Names[r]->setBuddy(Values[r]);
    Names[r]->setMinimumWidth(DrawnLabelWidth(*Names[r]));
    Units[r] = new QLabel(values);
    Units[r]->setMinimumWidth(80);
    grid->addWidget(Names[r], r, 0);
    grid->addWidget(Values[r], r, 1);
    grid->addWidget(Units[r], r, 2);
    // The quality's label states its range: a quality has no unit.
    if (r != rowX) SetUnitLabel(*Values[r], Units[r]);
  }
  Units[rowX]->setText("0 <= x <= 1");
  // Alt and a pair's digit: the keys typed next go to the pair's first field.
  for (int i = 0; i < 8; ++i) ClickOnMnemonicAtOnce(InputTypes->button(i), Values[kPairs[i][0]]);
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(types);
  lay->addWidget(values, 1);
}

int TStateInputs::ItemIndex() const { return InputTypes->checkedId(); }

void TStateInputs::SetItemIndex(int index) {
  if (QAbstractButton* b = InputTypes->button(index)) {
    b->setChecked(true);
  } else if (QAbstractButton* checked = InputTypes->checkedButton()) {
    InputTypes->setExclusive(false);  // no item selected
    checked->setChecked(false);
    InputTypes->setExclusive(true);
  }
}

void TStateInputs::ShowUnitLabels() {
  for (int r = rowT; r <= rowS; ++r)  // temperature .. entropy, in label-kind order
    Units[r]->setText(QString::fromStdString(UnitLabel(r)));
}

void TStateInputs::Load(const TStateRec& st) {
  SetItemIndex(st.Job - 1);
  const double stored[RowCount] = {st.T, st.P, st.v, st.h, st.s, st.x};
  for (int r = 0; r < RowCount; ++r)
    if (!IsMissing(stored[r])) Values[r]->SetValue(stored[r]);
  ShowUnitLabels();
  InputTypesClick();
}

void TStateInputs::InputTypesClick() {
  for (int r = 0; r < RowCount; ++r) {
    Values[r]->setEnabled(false);
    PaintLabel(Names[r], clGray);
    PaintLabel(Units[r], clGray);
  }
  int i = ItemIndex();
  if (i < 0 || i > 7) return;
  for (TRow r : kPairs[i]) {
    Values[r]->setEnabled(true);
    PaintLabel(Names[r], clBlack);
    PaintLabel(Units[r], clBlack);
  }
}

bool TStateInputs::CommitEnabled() {
  for (TEditFloat* f : Values)
    if (f->isEnabled() && !f->Commit()) return false;
  return true;
}

void TStateInputs::ReadInto(TStateRec& rec) const {
  rec.Job = ItemIndex() + 1;
  rec.P = Values[rowP]->Value();
  rec.v = Values[rowV]->Value();
  rec.T = Values[rowT]->Value();
  rec.h = Values[rowH]->Value();
  rec.s = Values[rowS]->Value();
  rec.x = Values[rowX]->Value();
  rec.u = 0;
}

// ----- the dialog -----

TFluidPropDialog::TFluidPropDialog(QWidget* owner, TFluidObj* fluid)
    : TDialogBox(owner), Fluid(fluid) {
  setObjectName("FluidPropDialog");
  setWindowTitle("General Properties");
  Inputs = new TStateInputs(this);
  InputTypes = Inputs->InputTypes;
  Names = Inputs->Names;
  Units = Inputs->Units;
  Values = Inputs->Values;
  TValue = Values[rowT];
  PValue = Values[rowP];
  VValue = Values[rowV];
  HValue = Values[rowH];
  SValue = Values[rowS];
  XValue = Values[rowX];

  auto* lay = new QVBoxLayout(this);
  lay->addWidget(Inputs);
  lay->addLayout(ButtonRow([this] { OKBtnClick(); }));
  OKBtn->setDefault(true);
  resize(391, 299);
  InstallEditBehaviour();
  FormCreate();
}

void TFluidPropDialog::FormCreate() {
  if (MainForm && MainForm->TableWindow) HelpContext = MainForm->TableWindow->HelpContext;
  SetHelpContext(this, HelpContext);
  UpdateStateUnits(*Fluid);
  Inputs->Load(Fluid->State);
  (Fluid->State.Job >= 5 ? PValue : TValue)->setFocus();
}

void TFluidPropDialog::OKBtnClick() {
  setResult(0);
  // A field still holding an edit (OK reached without leaving it) is read
  // first; a text that is not accepted stops here with its message.
  if (!Inputs->CommitEnabled()) return;
  TStateRec rec = Fluid->State;
  Inputs->ReadInto(rec);
  if (!GivenPairAccepted(rec)) return;
  int32_t status = 0;
  try {
    Fluid->CalculateState(rec, status);
  } catch (...) {
    status = kStatusMathError;
  }
  try {
    ClampQuality(rec.x);
    if (status == 0) StoreGeneralState(*Fluid, rec, *MainForm->GridResults);
  } catch (...) {
    ShowMessageBox(TMsgKind::Error, kMathExceptionMessage);
    return;
  }
  if (status == 0) {
    accept();
    return;
  }
  ShowStateStatus(status);
}

}  // namespace brimo
