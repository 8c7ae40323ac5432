#include "Airfrm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "EditFloat.h"
#include "Help.h"
#include "GasProcessWiz.h"
#include "Main.h"
#include "SSHolder.h"
#include "uExternalCalc.h"

namespace brimo {

TAirRec AirRec;

namespace {
// Air's R in kJ/kg/K as the s0 references are converted with it.
constexpr double kAirReferenceR = 0.28703149;
constexpr double kKJInBtu = 4.1868;  // kJ/kg/K per Btu/lbm/R
constexpr int kAirLabelKinds[TAirDialog::FieldCount] = {0, 3, 3, 4, -1, -1};

bool IsEnglish(int units) { return units >= 3; }
QString Text(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

double AirGasConstant(int units) { return IsEnglish(units) ? 0.068556 : 0.2870315; }
double ReferencePressure(int units) { return IsEnglish(units) ? 14.696 : 0.1; }

void ConvertStandardEntropy(double& s0, int from, int to, double R) {
  if (IsMissing(s0) || IsEnglish(from) == IsEnglish(to)) return;
  const double shift = R * std::log(1.01325);
  s0 = IsEnglish(to) ? (s0 - shift) / kKJInBtu : shift + kKJInBtu * s0;
}

std::function<void(TAirRec&)> AirCallHook;

void CallAir(TAirRec& a) {
  if (AirCallHook) {
    AirCallHook(a);
    return;
  }
  int32_t scale = a.Units;
  const double givenT = a.T;
  lib::AIRX(a.Given, scale, a.Basis, a.T, a.u, a.h, a.s0, a.Pr, a.vr, a.M, a.R, a.Status);
  // A given temperature is kept as entered, whatever the routine's
  // conversions leave of it.
  if (a.Status == 0 && a.Given == aiT) a.T = givenT;
}

void UpdateAirUnits() {
  TAirRec& a = AirRec;
  const int cur = CurrentUnits;
  if (a.Units == cur) return;
  ConvertTemperature(a.T, a.Units, cur);
  ConvertPressure(a.P, a.Units, cur);
  ConvertEnthalpy(a.h, PerMassUnits(a.Units), PerMassUnits(cur), 1.0);
  ConvertEnthalpy(a.u, PerMassUnits(a.Units), PerMassUnits(cur), 1.0);
  ConvertStandardEntropy(a.s0, a.Units, cur, kAirReferenceR);
  a.Units = uint8_t(cur);
}

double FieldNumber(TEditFloat* field) {
  if (field->text().trimmed().isEmpty() || !field->Commit()) return 0;
  return field->Value();
}

bool ReadStateFields(TEditFloat* pressure, QRadioButton* const* inputs, TEditFloat* const* values,
                     int count, double& P, double* out) {
  // An empty pressure reads as 0: the caller's pressure message answers it.
  if (!NeededNumber(pressure, P, etZero)) return false;
  for (int i = 0; i < count; ++i) {
    if (!inputs[i]->isChecked()) {
      out[i] = FieldNumber(values[i]);
    } else if (!NeededNumber(values[i], out[i])) {
      return false;
    }
  }
  return true;
}

TEditFloat* BuildInputRows(QWidget* parent, QGridLayout* grid, const char* const* captions,
                           const char* const* names, int count, QRadioButton** inputs,
                           TEditFloat** values, QLabel** units) {
  auto* pressure = new TEditFloat(parent);
  pressure->setObjectName("PValue");
  // The dialog reads its fields when OK computes: an empty pressure is
  // answered there with the pressure message, the chosen field with "not a
  // number". A message on leaving a field (or on Enter) would come first and
  // hold the focus there, so an empty pressure would never reach the
  // dialog's own message: the fields keep such a text without a word.
  pressure->IgnoreConvertError = true;
  grid->addWidget(new QLabel("Pressure", parent), 0, 0);
  grid->addWidget(pressure, 0, 1);
  auto* pressureUnits = new QLabel(parent);
  grid->addWidget(pressureUnits, 0, 2);
  SetUnitLabel(*pressure, pressureUnits);
  for (int i = 0; i < count; ++i) {
    inputs[i] = new QRadioButton(QString::fromUtf8(captions[i]), parent);
    values[i] = new TEditFloat(parent);
    values[i]->setObjectName(names[i]);
    values[i]->IgnoreConvertError = true;
    units[i] = new QLabel(parent);
    units[i]->setMinimumWidth(70);
    grid->addWidget(inputs[i], i + 1, 0);
    grid->addWidget(values[i], i + 1, 1);
    grid->addWidget(units[i], i + 1, 2);
    SetUnitLabel(*values[i], units[i]);
  }
  return pressure;
}

void EnableChosenField(QRadioButton* const* inputs, TEditFloat* const* values,
                       QLabel* const* units, int count) {
  for (int i = 0; i < count; ++i) {
    const bool chosen = inputs[i]->isChecked();
    values[i]->setEnabled(chosen);
    PaintLabel(units[i], chosen ? clBlack : clGray);
  }
}

bool IsChecked(QRadioButton* button) { return button->isChecked(); }

// ----- the window -----

TAirForm::TAirForm(QWidget* owner) : TGasTableForm(owner, "AirForm", mrFixedMargin) {
  StateBox->setTitle("Air Properties");
  BasisBox->setTitle("");
  PrValue = AddStateRow("Pr");
  PrValue->setObjectName("PrValue");
  VrValue = AddStateRow("Vr");
  VrValue->setObjectName("VrValue");
  FinishCreate();
}

void TAirForm::RestoreResults() {
  if (SSHolderForm) RestoreFrom(SSHolderForm->GridAir.get());
}

void TAirForm::SaveResults() {
  if (SSHolderForm) SaveInto(SSHolderForm->GridAir.get());
}

void TAirForm::ShowValues() {
  UpdateAirUnits();
  ShowUnitLabels();
  const TAirRec& a = AirRec;
  const int cur = CurrentUnits;
  const double R = AirGasConstant(cur), P0 = ReferencePressure(cur);
  const bool shown = a.NewResult == 1;
  const double s = a.s0 - R * std::log(a.P / P0);
  const double mass[BasisRowCount] = {a.s0, IsMissing(a.s0) ? MissingValue : s, a.h, a.u};
  for (int r = 0; r < BasisRowCount; ++r) {
    ShowValue(BasisValue[r][bcMass], mass[r], shown);
    ShowValue(BasisValue[r][bcMole],
              IsMissing(mass[r]) ? MissingValue : mass[r] * kAirMolarMass, shown);
  }
  ShowValue(PrValue, a.Pr, shown);
  ShowValue(VrValue, a.vr, shown);
  ShowValue(MWValue, kAirMolarMass, shown);
  ShowValue(RValue, R, shown);
  ShowValue(P0Value, P0, shown);
  ShowValue(TValue, a.T, shown);
  ShowValue(PValue, a.P, shown);
  miClearPlot->setEnabled(!Plots.empty());
}

bool TAirForm::RunStateDialog() {
  TAirDialog dlg(nullptr, this);
  return RunModal(dlg) == QDialog::Accepted;
}

void TAirForm::WriteUnitsRowIfDue() { WriteLayoutUnitsRowIfDue(rlAir); }

void TAirForm::WriteResultRow() {
  if (!MainForm) return;
  ++AirRec.ResultCount;
  auto t = [](QLabel* l) { return l->text().toStdString(); };
  AddResultRow(*MainForm->GridResults,
               {std::to_string(AirRec.ResultCount), t(TValue), t(PValue),
                t(BasisValue[brS][bcMass]), t(BasisValue[brH][bcMass]),
                t(BasisValue[brU][bcMass]), t(BasisValue[brS][bcMole]),
                t(BasisValue[brH][bcMole]), t(BasisValue[brU][bcMole]), t(PrValue), t(VrValue),
                t(P0Value), t(BasisValue[brS0][bcMass]), t(BasisValue[brS0][bcMole]),
                t(MWValue), t(RValue)},
               kResultRowFlag);
  SelectLastResultRows(*MainForm->GridResults, 1);
}

// ----- the dialog -----

TAirDialog::TAirDialog(QWidget* owner, TAirForm* table) : TDialogBox(owner), Table(table) {
  setObjectName("AirDialog");
  setWindowTitle("Air Properties");
  QFont f = font();
  f.setBold(true);
  f.setPointSize(8);
  setFont(f);
  const char* captions[FieldCount] = {"Temperature", "Energy", "Enthalpy",
                                      "Entropy (S\u00b0)", "Reduced Pressure",
                                      "Reduced Volume"};
  const char* names[FieldCount] = {"TValue", "uValue", "HValue", "SValue", "PrValue", "VrValue"};
  auto* grid = new QGridLayout;
  PValue = BuildInputRows(this, grid, captions, names, FieldCount, Inputs, Values, Units);
  PUnits = static_cast<QLabel*>(grid->itemAtPosition(0, 2)->widget());
  for (QRadioButton* b : Inputs) connect(b, &QRadioButton::clicked, this, [this] { TinputClick(); });
  auto* lay = new QVBoxLayout(this);
  lay->addLayout(grid);
  lay->addLayout(ButtonRow([this] { OKBtnClick(); }));
  OKBtn->setDefault(true);
  InstallEditBehaviour();
  FormCreate();
}

void TAirDialog::FormCreate() {
  SetHelpContext(this, kHelpFirstTable + 3);
  UpdateAirUnits();
  PUnits->setText(Text(UnitLabel(1)));
  for (int i = 0; i < FieldCount; ++i)
    if (kAirLabelKinds[i] >= 0) Units[i]->setText(Text(UnitLabel(kAirLabelKinds[i])));
  const TAirRec& a = AirRec;
  const int mass = PerMassUnits(a.Units);
  double h = a.h, u = a.u, s0 = a.s0;
  ConvertEnthalpy(h, mass, a.Units, kAirMolarMass);
  ConvertEnergy(u, mass, a.Units, kAirMolarMass);
  ConvertEntropy(s0, mass, a.Units, kAirMolarMass);
  const double stored[FieldCount] = {a.T, u, h, s0, a.Pr, a.vr};
  if (!IsMissing(a.P)) PValue->SetValue(a.P);
  for (int i = 0; i < FieldCount; ++i)
    if (!IsMissing(stored[i])) Values[i]->SetValue(stored[i]);
  const int given = a.Given >= aiT && a.Given <= aiVr ? a.Given : aiT;
  Inputs[given - 1]->setChecked(true);
  TinputClick();
  Values[given - 1]->setFocus();
}

void TAirDialog::TinputClick() { EnableChosenField(Inputs, Values, Units, FieldCount); }

void TAirDialog::OKBtnClick() {
  setResult(0);
  TAirRec a = AirRec;
  double v[FieldCount];
  if (!ReadStateFields(PValue, Inputs, Values, FieldCount, a.P, v)) return;
  a.T = v[fT];
  a.u = v[fU];
  a.h = v[fH];
  a.s0 = v[fS];
  a.Pr = v[fPr];
  a.vr = v[fVr];
  const int mass = PerMassUnits(a.Units);
  ConvertEnergy(a.u, a.Units, mass, kAirMolarMass);
  ConvertEnthalpy(a.h, a.Units, mass, kAirMolarMass);
  ConvertEntropy(a.s0, a.Units, mass, kAirMolarMass);
  FinishStateDialog(*this, a, AirRec, Inputs, FieldCount, CallAir);
}

void TAirForm::miPlotProcessClick() { ShowAirProcessWizard(this); }

}  // namespace brimo
