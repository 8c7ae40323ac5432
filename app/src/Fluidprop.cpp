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
#include "UnitConv.h"

namespace brimo {

namespace {
constexpr int kStatusMathError = -100;

// The two rows each pair gives, by item index.
constexpr TFluidPropDialog::TRow kPairs[8][2] = {
    {TFluidPropDialog::rowT, TFluidPropDialog::rowP},
    {TFluidPropDialog::rowT, TFluidPropDialog::rowV},
    {TFluidPropDialog::rowT, TFluidPropDialog::rowS},
    {TFluidPropDialog::rowT, TFluidPropDialog::rowX},
    {TFluidPropDialog::rowP, TFluidPropDialog::rowV},
    {TFluidPropDialog::rowP, TFluidPropDialog::rowH},
    {TFluidPropDialog::rowP, TFluidPropDialog::rowS},
    {TFluidPropDialog::rowP, TFluidPropDialog::rowX}};

bool PressureGiven(int job) { return job == 1 || job >= 5; }
}  // namespace

TFluidPropDialog::TFluidPropDialog(QWidget* owner, TFluidObj* fluid)
    : TDialogBox(owner), Fluid(fluid) {
  setObjectName("FluidPropDialog");
  setWindowTitle("General Properties");
  auto* types = new QGroupBox("Input Type", this);
  types->setObjectName("InputTypes");
  auto* typesLay = new QVBoxLayout(types);
  InputTypes = new QButtonGroup(this);
  const char* items[8] = {"&1. T && P", "&2. T && V", "&3. T && S", "&4. T && X",
                          "&5. P && V", "&6. P && H", "&7. P && S", "&8. P && X"};
  for (int i = 0; i < 8; ++i) {
    auto* rb = new QRadioButton(items[i], types);
    InputTypes->addButton(rb, i);
    typesLay->addWidget(rb);
  }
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
    Units[r] = new QLabel(values);
    Units[r]->setMinimumWidth(80);
    grid->addWidget(Names[r], r, 0);
    grid->addWidget(Values[r], r, 1);
    grid->addWidget(Units[r], r, 2);
  }
  Units[rowX]->setText("0 <= x <= 1");
  TValue = Values[rowT];
  PValue = Values[rowP];
  VValue = Values[rowV];
  HValue = Values[rowH];
  SValue = Values[rowS];
  XValue = Values[rowX];

  auto* top = new QHBoxLayout;
  top->addWidget(types);
  top->addWidget(values, 1);
  auto* lay = new QVBoxLayout(this);
  lay->addLayout(top);
  lay->addLayout(ButtonRow([this] { OKBtnClick(); }));
  OKBtn->setDefault(true);
  resize(391, 299);
  InstallEditBehaviour();
  FormCreate();
}

int TFluidPropDialog::ItemIndex() const { return InputTypes->checkedId(); }

void TFluidPropDialog::SetItemIndex(int index) {
  if (QAbstractButton* b = InputTypes->button(index)) {
    b->setChecked(true);
  } else if (QAbstractButton* checked = InputTypes->checkedButton()) {
    InputTypes->setExclusive(false);  // no item selected
    checked->setChecked(false);
    InputTypes->setExclusive(true);
  }
}

void TFluidPropDialog::FormCreate() {
  if (MainForm && MainForm->TableWindow) HelpContext = MainForm->TableWindow->HelpContext;
  SetHelpContext(this, HelpContext);
  SetItemIndex(Fluid->State.Job - 1);
  UpdateStateUnits(*Fluid);
  const TStateRec& st = Fluid->State;
  const double stored[RowCount] = {st.T, st.P, st.v, st.h, st.s, st.x};
  for (int r = 0; r < RowCount; ++r)
    if (!IsMissing(stored[r])) Values[r]->SetValue(stored[r]);
  const int kinds[RowCount - 1] = {0, 1, 2, 3, 4};  // temperature .. entropy
  for (int r = 0; r < RowCount - 1; ++r)
    Units[r]->setText(QString::fromStdString(UnitLabel(kinds[r])));
  InputTypesClick();
  (st.Job >= 5 ? PValue : TValue)->setFocus();
}

void TFluidPropDialog::InputTypesClick() {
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

void TFluidPropDialog::OKBtnClick() {
  setResult(0);
  // A field still holding an edit (OK reached without leaving it) is read
  // first; a text that is not accepted stops here with its message.
  for (TEditFloat* f : Values)
    if (f->isEnabled() && !f->Commit()) return;
  TStateRec rec = Fluid->State;
  rec.Job = ItemIndex() + 1;
  rec.P = PValue->Value();
  rec.v = VValue->Value();
  rec.T = TValue->Value();
  rec.h = HValue->Value();
  rec.s = SValue->Value();
  rec.x = XValue->Value();
  rec.u = 0;
  if (PressureGiven(rec.Job) && !(rec.P > 0)) {
    ShowMessageBox(TMsgKind::Error, kPressureNotPositive);
    return;
  }
  int32_t status = 0;
  try {
    Fluid->CalculateState(rec, status);
  } catch (...) {
    status = kStatusMathError;
  }
  try {
    if (!(rec.x >= 0)) rec.x = 0;  // a NaN as well
    if (rec.x > 1) rec.x = 1;
    if (status == 0) {
      Fluid->HasResult = 1;
      TtsGrid& results = *MainForm->GridResults;
      results.BeginUpdate();
      struct EndUpdate {
        TtsGrid& g;
        ~EndUpdate() { g.EndUpdate(); }
      } endUpdate{results};
      Fluid->State = rec;
      if (Fluid->State.NewUnitsRow == 1) {
        Fluid->WriteUnitsRow(results);
        SelectLastResultRows(results, 1);
      }
      Fluid->State.NewUnitsRow = 0;
      Fluid->WriteResultRow(results);
      SelectLastResultRows(results, 1);
    }
  } catch (...) {
    ShowMessageBox(TMsgKind::Error, "Mathematical exception occurred in table.");
    return;
  }
  if (status == 0) {
    accept();
    return;
  }
  ShowMessageBox(TMsgKind::Error, status == kStatusMathError
                                      ? "Table encountered a mathematical error."
                                      : "Invalid input parameters.");
}

}  // namespace brimo
