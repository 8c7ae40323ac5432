#include "Fluidsat.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <bit>
#include <cmath>

#include "EditFloat.h"
#include "Help.h"
#include "Freons.h"
#include "Main.h"
#include "UnitConv.h"
#include "uExternalCalc.h"

namespace brimo {

namespace {
constexpr const char* kSaturationError = "Error calculating saturated properties.";
}  // namespace

TSatStateRec TFluidSatDialog::SatWork;

namespace {
constexpr int32_t kModelRefrigerant = 2;  // CRITX model of the refrigerant family
constexpr int kUnitsKelvin = 2;           // CRITX answers in kelvin
constexpr int32_t kJobTx = 4, kJobPx = 8;
// The undefined value the capped saturated liquid's u, h and s carry.
const double kUndefined = std::bit_cast<double>(uint64_t{0xFFF8000000000000ull});
constexpr double kSameEnthalpy = 1e-10;  // |hg - hf| at most this: x is 0

bool SatSuccess(int32_t status) { return status == kSatStatusOk || status == kSatStatusNearCritical; }

// A field's value, or an empty field for a missing one.
void Show(TEditFloat* field, double v) {
  if (IsMissing(v)) {
    field->clear();
    field->setModified(false);
  } else {
    field->SetValue(v);
  }
}


bool Inside(const QWidget* w, const QWidget* container) {
  return w && (w == container || container->isAncestorOf(w));
}
}  // namespace

TFluidSatDialog::TFluidSatDialog(QWidget* owner, TFluidObj* fluid)
    : TDialogBox(owner), Fluid(fluid) {
  setObjectName("FluidSatDialog");
  setWindowTitle("Saturation Properties");
  auto field = [](QWidget* parent, const char* name) {
    auto* f = new TEditFloat(parent);
    f->setObjectName(name);
    f->IgnoreConvertError = true;
    return f;
  };
  // Primary input
  GroupBox1 = new QGroupBox("Primary Input", this);
  GroupBox1->setObjectName("GroupBox1");
  auto* g1 = new QGridLayout(GroupBox1);
  TSelect = new QRadioButton("&Temperature", GroupBox1);
  PSelect = new QRadioButton("&Pressure", GroupBox1);
  TSelect->setChecked(true);
  TValue = field(GroupBox1, "TValue");
  PValue = field(GroupBox1, "PValue");
  TUnits = new QLabel(GroupBox1);
  punits = new QLabel(GroupBox1);
  MixtureBtn = new QPushButton("Mixture", GroupBox1);
  g1->addWidget(TSelect, 0, 0);
  g1->addWidget(TValue, 0, 1);
  g1->addWidget(TUnits, 0, 2);
  g1->addWidget(PSelect, 1, 0);
  g1->addWidget(PValue, 1, 1);
  g1->addWidget(punits, 1, 2);
  SetUnitLabel(*TValue, TUnits);
  SetUnitLabel(*PValue, punits);
  g1->addWidget(MixtureBtn, 0, 3, 2, 1);
  ClickOnMnemonicAtOnce(TSelect, TValue);
  ClickOnMnemonicAtOnce(PSelect, PValue);
  connect(TSelect, &QRadioButton::clicked, this, [this] { TSelectClick(); });
  connect(PSelect, &QRadioButton::clicked, this, [this] { TSelectClick(); });
  connect(MixtureBtn, &QPushButton::clicked, this, [this] { MixtureBtnClick(); });

  // Mixture
  MixturePanel = new QGroupBox("Mixture", this);
  MixturePanel->setObjectName("MixturePanel");
  auto* g2 = new QGridLayout(MixturePanel);
  g2->addWidget(new QLabel("Fluid", MixturePanel), 0, 3);
  g2->addWidget(new QLabel("Vapor", MixturePanel), 0, 4);
  XSelect = new QRadioButton("&Quality", MixturePanel);
  HSelect = new QRadioButton("Enthalpy", MixturePanel);
  SSelect = new QRadioButton("Entropy", MixturePanel);
  VSelect = new QRadioButton("Volume", MixturePanel);
  XValue = field(MixturePanel, "XValue");
  ClickOnMnemonicAtOnce(XSelect, XValue);
  HValue = field(MixturePanel, "HValue");
  SValue = field(MixturePanel, "SValue");
  VValue = field(MixturePanel, "VValue");
  hunits = new QLabel(MixturePanel);
  sunits = new QLabel(MixturePanel);
  vunits = new QLabel(MixturePanel);
  xfValue = new QLabel("0.0", MixturePanel);
  xgValue = new QLabel("1.0", MixturePanel);
  hfValue = new QLabel(MixturePanel);
  HGValue = new QLabel(MixturePanel);
  sfvalue = new QLabel(MixturePanel);
  SGValue = new QLabel(MixturePanel);
  vfvalue = new QLabel(MixturePanel);
  VGValue = new QLabel(MixturePanel);
  mixtureRows_[0] = {XSelect, XValue, nullptr, xfValue, xgValue};
  mixtureRows_[1] = {HSelect, HValue, hunits, hfValue, HGValue};
  mixtureRows_[2] = {SSelect, SValue, sunits, sfvalue, SGValue};
  mixtureRows_[3] = {VSelect, VValue, vunits, vfvalue, VGValue};
  for (int r = 0; r < 4; ++r) {
    const TMixtureRow& row = mixtureRows_[r];
    g2->addWidget(row.select, r + 1, 0);
    g2->addWidget(row.value, r + 1, 1);
    if (row.units) g2->addWidget(row.units, r + 1, 2);
    SetUnitLabel(*row.value, row.units);
    g2->addWidget(row.fluid, r + 1, 3);
    g2->addWidget(row.vapor, r + 1, 4);
    // At least 60 wide, and room for a value of the results format.
    const int valueWidth =
        std::max(60, row.fluid->fontMetrics().horizontalAdvance("-0.0008888") + 2);
    row.fluid->setMinimumWidth(valueWidth);
    row.vapor->setMinimumWidth(valueWidth);
    connect(row.select, &QRadioButton::clicked, this, [this] { XSelectClick(); });
  }

  auto* lay = new QVBoxLayout(this);
  lay->addWidget(GroupBox1);
  lay->addWidget(MixturePanel);
  lay->addLayout(ButtonRow([this] { OKBtnClick(); }));
  resize(390, 270);

  // The default button follows the group the focus is in. The link is cut
  // before the children go (one of them may hold the focus then).
  auto entered = [this](QWidget*, QWidget* now) {
    if (!now || now->window() != this) return;
    if (Inside(now, GroupBox1))
      GroupBox1Enter();
    else if (Inside(now, MixturePanel))
      MixturePanelEnter();
  };
  followFocus_.Hold(connect(qApp, &QApplication::focusChanged, this, entered));
  InstallEditBehaviour();
  FormCreate();
}

bool TFluidSatDialog::CriticalTemperatureCap(double& Tc) {
  auto* freon = dynamic_cast<TFreonObj*>(Fluid);
  if (!freon || freon->Index >= 20 || FreonTable[freon->Index].Arpet) return false;
  int32_t model = kModelRefrigerant;
  int32_t number = FreonTable[freon->Index].Number;
  double Pc = 0, vc = 0;
  Tc = 0;
  lib::CRITX(model, number, Pc, vc, Tc);
  ConvertTemperature(Tc, kUnitsKelvin, SatWork.Units);
  return true;
}

void TFluidSatDialog::FormCreate() {
  if (MainForm && MainForm->TableWindow) HelpContext = MainForm->TableWindow->HelpContext;
  SetHelpContext(this, HelpContext);
  SatWork = Fluid->SatState;
  if (SatWork.Units != CurrentUnits)
    ConvertSatState(SatWork, Fluid->MolecularWeight(), CurrentUnits);
  TUnits->setText(QString::fromStdString(UnitLabel(0)));
  punits->setText(QString::fromStdString(UnitLabel(1)));
  hunits->setText(QString::fromStdString(UnitLabel(3)));
  vunits->setText(QString::fromStdString(UnitLabel(2)));
  sunits->setText(QString::fromStdString(UnitLabel(4)));
  for (double* v : {&SatWork.hf, &SatWork.hg, &SatWork.sf, &SatWork.sg, &SatWork.vf, &SatWork.vg})
    *v = MissingValue;
  MixturePanel->setEnabled(false);  // disabled controls show grey
  Redisplay();
  TSelect->setChecked(SatWork.GivenProperty == 0);
  PSelect->setChecked(SatWork.GivenProperty == 1);
  QRadioButton* mixture[4] = {XSelect, HSelect, SSelect, VSelect};
  if (SatWork.MixtureProperty >= 0 && SatWork.MixtureProperty <= 3)
    mixture[SatWork.MixtureProperty]->setChecked(true);
  if (!IsMissing(SatWork.Psat)) PValue->SetValue(SatWork.Psat);
  if (!IsMissing(SatWork.Tsat)) TValue->SetValue(SatWork.Tsat);
  TSelectClick();
  XSelectClick();
  (TSelect->isChecked() ? TValue : PValue)->setFocus();
}

void TFluidSatDialog::TSelectClick() {
  const bool byT = TSelect->isChecked();
  TValue->setEnabled(byT);
  PValue->setEnabled(!byT);
  PaintLabel(TUnits, byT ? clBlack : clGray);
  PaintLabel(punits, byT ? clGray : clBlack);
}

void TFluidSatDialog::Redisplay() {
  Show(PValue, SatWork.Psat);
  Show(TValue, SatWork.Tsat);
  for (TEditFloat* f : {XValue, HValue, SValue, VValue}) {
    f->clear();
    f->setModified(false);
  }
  auto pair = [](QLabel* f, QLabel* g, double vf, double vg) {
    const bool both = !FormatValue(vf).empty() && !FormatValue(vg).empty();
    f->setText(both ? QString::fromStdString(FormatValue(vf)) : QString());
    g->setText(both ? QString::fromStdString(FormatValue(vg)) : QString());
  };
  pair(vfvalue, VGValue, SatWork.vf, SatWork.vg);
  pair(hfValue, HGValue, SatWork.hf, SatWork.hg);
  pair(sfvalue, SGValue, SatWork.sf, SatWork.sg);
}

bool TFluidSatDialog::ReadPrimary(double& given) {
  QLineEdit* field = TSelect->isChecked() ? TValue : PValue;
  // Nothing given: the saturation state cannot be calculated.
  if (IsEmptyField(field)) {
    ShowMessageBox(TMsgKind::Error, kSaturationError);
    return false;
  }
  return NeededNumber(field, given);
}

bool TFluidSatDialog::ReadMixture(int& row, double& value) {
  row = kNoMixture;
  // In the order the choice was always read: enthalpy, entropy, volume, then
  // quality.
  for (int r : {1, 2, 3, 0}) {
    TEditFloat* field = mixtureRows_[r].value;
    if (!mixtureRows_[r].select->isChecked() || field->text().isEmpty()) continue;
    // Text that is not a number is refused, not read as 0 (see NeededNumber).
    if (!NeededNumber(field, value)) return false;
    row = r;
    return true;
  }
  return true;
}

bool TFluidSatDialog::SaturationStep(double given) {
  try {
    TStateRec rec;
    bool capped = false;
    if (TSelect->isChecked()) {
      // No saturation state at or below absolute zero: answered like a
      // pressure not above 0.
      if (!AboveAbsoluteZero(given, CurrentUnits)) {
        ShowMessageBox(TMsgKind::Error, kTemperatureNotAboveZero);
        return false;
      }
      SatWork.Tsat = given;
      double Tc = 0;
      if (CriticalTemperatureCap(Tc) && SatWork.Tsat > Tc) {
        SatWork.Tsat = Tc;
        capped = true;
      }
      rec.T = SatWork.Tsat;
      rec.Job = kJobTx;
    } else {
      SatWork.Psat = given;
      if (!(SatWork.Psat > 0)) {
        ShowMessageBox(TMsgKind::Error, kPressureNotPositive);
        return false;
      }
      rec.P = SatWork.Psat;
      rec.Job = kJobPx;
    }
    rec.x = 0;
    int32_t status = -1;
    Fluid->CalculateState(rec, status);
    if (capped) rec.u = rec.h = rec.s = kUndefined;
    if (!SatSuccess(status)) return false;
    SatWork.Tsat = rec.T;
    SatWork.Psat = rec.P;
    SatWork.vf = rec.v;
    SatWork.uf = rec.u;
    SatWork.hf = rec.h;
    SatWork.sf = rec.s;
    // Only the saturated solid is taken from the call's phase code; any
    // other state at x = 0 (the critical point, which a family may code as
    // the dense fluid) is the first row's saturated liquid.
    SatWork.PhaseF = rec.Phase == BRIMO_PHASE_SATURATED_SOLID ? BRIMO_PHASE_SATURATED_SOLID
                                                              : BRIMO_PHASE_SATURATED_LIQUID;
    SatWork.Units = rec.Units;
    rec.x = 1;
    Fluid->CalculateState(rec, status);
    if (!SatSuccess(status)) return false;
    SatWork.vg = rec.v;
    SatWork.ug = rec.u;
    SatWork.hg = rec.h;
    SatWork.sg = rec.s;
    return true;
  } catch (...) {
    return false;  // a failed calculation like any other
  }
}

void TFluidSatDialog::MixtureBtnClick() {
  double given = 0;
  if (!ReadPrimary(given)) return;
  if (!SaturationStep(given)) {
    ShowMessageBox(TMsgKind::Error, kSaturationError);
    return;
  }
  MixturePanel->setEnabled(true);
  Redisplay();
  XSelectClick();
  for (TEditFloat* f : {XValue, HValue, SValue, VValue})
    if (f->isEnabled()) {
      f->setFocus();
      break;
    }
}

void TFluidSatDialog::XSelectClick() {
  const bool open = MixturePanel->isEnabled();
  for (const TMixtureRow& r : mixtureRows_) {
    const bool active = open && r.select->isChecked();
    r.value->setEnabled(active);
    for (QLabel* l : {r.units, r.fluid, r.vapor})
      if (l) PaintLabel(l, active ? clBlack : clGray);
  }
}

void TFluidSatDialog::GroupBox1Enter() {
  OKBtn->setDefault(false);
  MixtureBtn->setDefault(true);
}

void TFluidSatDialog::MixturePanelEnter() {
  MixtureBtn->setDefault(false);
  OKBtn->setDefault(true);
}

void TFluidSatDialog::MixtureStep(int row, double value) {
  TSatStateRec& w = SatWork;
  w.GivenProperty = TSelect->isChecked() ? 0 : 1;
  // Quality from a mixture enthalpy, entropy or volume between the liquid's
  // and the vapour's.
  auto lever = [](double given, double f, double g) {
    return std::fabs(g - f) <= kSameEnthalpy ? 0.0 : (given - f) / (g - f);
  };
  switch (row) {
    case kNoMixture: w.x = -1; break;
    case 1: w.x = lever(value, w.hf, w.hg); break;
    case 2: w.x = lever(value, w.sf, w.sg); break;
    case 3: w.x = lever(value, w.vf, w.vg); break;
    default: w.x = value; break;
  }
  if (row != kNoMixture) w.MixtureProperty = row;
  if (!(w.x >= 0 && w.x <= 1)) {  // outside the dome, a NaN as well
    w.hmix = w.smix = w.vmix = w.umix = MissingValue;
    return;
  }
  w.hmix = w.hf + w.x * (w.hg - w.hf);
  w.umix = w.uf + w.x * (w.ug - w.uf);
  w.smix = w.sf + w.x * (w.sg - w.sf);
  w.vmix = w.vf + w.x * (w.vg - w.vf);
}

void TFluidSatDialog::OKBtnClick() {
  setResult(0);
  double given = 0, mixtureValue = 0;
  int mixtureRow = kNoMixture;
  if (!ReadPrimary(given) || !ReadMixture(mixtureRow, mixtureValue)) return;
  if (!SaturationStep(given)) {
    ShowMessageBox(TMsgKind::Error, kSaturationError);
    return;
  }
  TtsGrid& results = *MainForm->GridResults;
  {
    results.BeginUpdate();
    struct EndUpdate {
      TtsGrid& g;
      ~EndUpdate() { g.EndUpdate(); }
    } endUpdate{results};
    MixtureStep(mixtureRow, mixtureValue);
    Fluid->HasResult = 1;
    Fluid->SatState = SatWork;
    Fluid->WriteUnitsRowIfDue(results);
    // A quality above 1 lies outside the dome: its mixture values are all
    // missing, and its row would show nothing but a quality that cannot be,
    // so the mixture row is written only for 0 < x <= 1.
    const bool mixture = MixturePanel->isEnabled() && SatWork.x > 0 && SatWork.x <= 1;
    Fluid->WriteSaturationRows(results, mixture);
    SelectLastResultRows(results, mixture ? 3 : 2);
  }
  accept();
}

}  // namespace brimo
