#include "Gasfrm.h"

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

const TSpecies SpeciesTable[kSpeciesCount] = {
    {"N2", 28.0134}, {"N", 14.007},  {"O2", 31.9988}, {"O", 16.0},
    // "H2O": corrected spelling of the original name "H20" (a zero for the O)
    {"CO2", 44.01},  {"CO", 28.01},  {"H2O", 18.015}, {"OH", 17.007},
    {"H2", 2.016},   {"H", 1.008},   {"NO", 30.006},  {"NO2", 46.005}};

TGasRec GasRec;
std::function<void(TGasRec&)> GasCallHook;

namespace {
// Btu/lbmol/R in kJ/kmol/K, inverted.
constexpr double kBtuPerKJ = 0.23886;
// The universal gas constant in kJ/kmol/K and Btu/lbmol/R.
constexpr double kRuSI = 8.3144125;
constexpr int kGasLabelKinds[TGasDialog::FieldCount] = {0, 3, 4};

bool IsEnglish(int units) { return units >= 3; }
QString Text(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

const TSpecies& Species(int number) {
  return SpeciesTable[number >= 1 && number <= kSpeciesCount ? number - 1 : 0];
}

void CallGas(TGasRec& g) {
  if (GasCallHook) {
    GasCallHook(g);
    return;
  }
  int32_t scale = g.Units;
  const double givenT = g.T;
  lib::NGASX(g.Gas, g.Given, scale, g.T, g.u, g.h, g.s0, g.M, g.R, g.Pref, g.Status);
  // The routine hands a given temperature back through kelvin, where 0 F
  // would come back as 1.066E-14: the record keeps it as entered.
  if (g.Status == 0 && g.Given == giT) g.T = givenT;
}

void UpdateGasUnits() {
  TGasRec& g = GasRec;
  const int cur = CurrentUnits;
  if (g.Units == cur) return;
  ConvertTemperature(g.T, g.Units, cur);
  ConvertPressure(g.P, g.Units, cur);
  ConvertEnthalpy(g.h, PerMassUnits(g.Units), PerMassUnits(cur), 1.0);
  ConvertEnthalpy(g.u, PerMassUnits(g.Units), PerMassUnits(cur), 1.0);
  ConvertStandardEntropy(g.s0, g.Units, cur, IsMissing(g.R) ? kRuSI : g.R);
  if (!IsMissing(g.Pref)) g.Pref = ReferencePressure(cur);
  g.Units = uint8_t(cur);
}

void SelectGasSpecies(int number) {
  if (number < 1 || number > kSpeciesCount) return;
  if (number != GasRec.Gas) GasRec.NewResult = 0;
  GasRec.Gas = number;
  if (MainForm)
    if (auto* g = dynamic_cast<TGasForm*>(MainForm->TableWindow)) g->ShowValues();
}

// ----- the window -----

TGasForm::TGasForm(QWidget* owner) : TGasTableForm(owner, "GasForm", mrOnlyEmptyRange) {
  StateBox->setObjectName("GasBox");
  BasisBox->setObjectName("GroupBox1");
  FinishCreate();
}

void TGasForm::RestoreResults() {
  if (SSHolderForm) RestoreFrom(SSHolderForm->GridGases.get());
}

void TGasForm::SaveResults() {
  if (SSHolderForm) SaveInto(SSHolderForm->GridGases.get());
}

void TGasForm::ShowValues() {
  UpdateGasUnits();
  ShowUnitLabels();
  const TGasRec& g = GasRec;
  StateBox->setTitle(QString(Species(g.Gas).Name) + " Properties");
  const double R = IsEnglish(CurrentUnits) ? g.R * kBtuPerKJ : g.R;
  const bool shown = g.NewResult == 1;
  const double s = IsMissing(g.s0) ? MissingValue : g.s0 - R * std::log(g.P / g.Pref);
  const double mole[BasisRowCount] = {g.s0, s, g.h, g.u};
  for (int r = 0; r < BasisRowCount; ++r) {
    ShowValue(BasisValue[r][bcMole], mole[r], shown);
    ShowValue(BasisValue[r][bcMass], IsMissing(mole[r]) ? MissingValue : mole[r] / g.M, shown);
  }
  ShowValue(MWValue, g.M, shown);
  ShowValue(RValue, R / g.M, shown);
  ShowValue(P0Value, g.Pref, shown);
  ShowValue(TValue, g.T, shown);
  ShowValue(PValue, g.P, shown);
  miClearPlot->setEnabled(!Plots.empty());
}

bool TGasForm::RunStateDialog() {
  TGasDialog dlg(nullptr, this);
  return RunModal(dlg) == QDialog::Accepted;
}

void TGasForm::WriteUnitsRowIfDue() { WriteLayoutUnitsRowIfDue(rlGas); }

void TGasForm::WriteResultRow() {
  if (!MainForm) return;
  ++GasRec.ResultCount;
  auto t = [](QLabel* l) { return l->text().toStdString(); };
  AddResultRow(*MainForm->GridResults,
               {std::to_string(GasRec.ResultCount) + ". " + Species(GasRec.Gas).Name, t(TValue),
                t(PValue), t(BasisValue[brS][bcMass]), t(BasisValue[brH][bcMass]),
                t(BasisValue[brU][bcMass]), t(BasisValue[brS][bcMole]),
                t(BasisValue[brH][bcMole]), t(BasisValue[brU][bcMole]), t(P0Value),
                t(BasisValue[brS0][bcMass]), t(BasisValue[brS0][bcMole]), t(MWValue),
                t(RValue)},
               kResultRowFlag);
  SelectLastResultRows(*MainForm->GridResults, 1);
}

// ----- the dialog -----

TGasDialog::TGasDialog(QWidget* owner, TGasForm* table) : TDialogBox(owner), Table(table) {
  setObjectName("GasDialog");
  setWindowTitle("Ideal Gas Properties");
  const char* captions[FieldCount] = {"Temperature", "Enthalpy", "Entropy (S\u00b0)"};
  const char* names[FieldCount] = {"TValue", "HValue", "SValue"};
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

void TGasDialog::FormCreate() {
  SetHelpContext(this, kHelpFirstTable + 4);
  UpdateGasUnits();
  PUnits->setText(Text(UnitLabel(1)));
  for (int i = 0; i < FieldCount; ++i) Units[i]->setText(Text(UnitLabel(kGasLabelKinds[i])));
  const TGasRec& g = GasRec;
  const double M = Species(g.Gas).MolarMass;
  const int mole = PerMoleUnits(g.Units);
  double h = g.h, s0 = g.s0;
  ConvertEnthalpy(h, mole, g.Units, M);
  ConvertEntropy(s0, mole, g.Units, M);
  const double stored[FieldCount] = {g.T, h, s0};
  if (!IsMissing(g.P)) PValue->SetValue(g.P);
  for (int i = 0; i < FieldCount; ++i)
    if (!IsMissing(stored[i])) Values[i]->SetValue(stored[i]);
  const int given = g.Given >= giT && g.Given <= giS0 ? g.Given : giT;
  Inputs[given - 1]->setChecked(true);
  TinputClick();
  Values[given - 1]->setFocus();
}

void TGasDialog::TinputClick() { EnableChosenField(Inputs, Values, Units, FieldCount); }

void TGasDialog::OKBtnClick() {
  setResult(0);
  TGasRec g = GasRec;
  const double M = Species(g.Gas).MolarMass;
  const int mole = PerMoleUnits(g.Units);
  double v[FieldCount];
  if (!ReadStateFields(PValue, Inputs, Values, FieldCount, g.P, v)) return;
  g.T = v[fT];
  g.h = v[fH];
  g.s0 = v[fS];
  ConvertEnthalpy(g.h, g.Units, mole, M);
  ConvertEntropy(g.s0, g.Units, mole, M);
  FinishStateDialog(*this, g, GasRec, Inputs, FieldCount, CallGas);
}

void TGasForm::miPlotProcessClick() { ShowGasProcessWizard(this); }

}  // namespace brimo
