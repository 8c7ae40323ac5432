#include "GasTable.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "Main.h"
#include "UnitConv.h"
#include "Unitsdlg.h"
#include "uFluidDiagram.h"
#include "uGraph.h"

namespace brimo {

namespace {
enum TLabelKind { lkTemperature = 0, lkPressure = 1, lkEnergy = 3, lkEntropy = 4 };

QLabel* ValueLabel(QWidget* parent, const char* name) {
  QLabel* l = MakeValueLabel(parent);
  l->setObjectName(name);
  return l;
}

QString Label(int code, int kind) { return QString::fromStdString(UnitLabelOf(code, kind)); }

// The relative spread of a plotted range taken as rounding, not width.
constexpr double kNoWidth = 1e-5;

// Widens [lo, hi] by a twentieth of its width plus `c` on both sides.
void Widen(double& lo, double& hi, double c) {
  const double m = (hi - lo) / 20 + c;
  lo -= m;
  hi += m;
}
}  // namespace

TGasTableForm::TGasTableForm(QWidget* owner, const char* name, TMarginRule margin)
    : TAbsTable(owner), margin_(margin) {
  setObjectName(name);
  // The upper panel may be made lower than the labels need, as the splitter
  // allows; the window is never narrower than the labels and the diagram.
  setMinimumHeight(1);
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  auto* left = new QWidget(this);
  left->setObjectName("pnlClient");
  auto* leftLay = new QVBoxLayout(left);
  leftLay->setContentsMargins(2, 2, 2, 2);
  leftLay->setSpacing(2);
  // The state and the constants side by side, the two bases below them: the
  // upper panel is low, and the diagram beside the panel needs its room.
  auto* stateRow = new QHBoxLayout;

  auto* bar = new QWidget(left);
  auto* barLay = new QHBoxLayout(bar);
  barLay->setContentsMargins(0, 0, 0, 0);
  barLay->setSpacing(1);
  CalcButton = MakeToolButton(bar, "CalcButton", "Calc", "Calculate", false);
  UnitsButton = MakeToolButton(bar, "UnitsButton", "Units", "Change Units", false);
  btnPlotProcess = MakeToolButton(bar, "btnPlotProcess", "Plot", "Plot Process", false);
  for (QToolButton* b : {CalcButton, UnitsButton, btnPlotProcess}) barLay->addWidget(b);
  barLay->addStretch();
  connect(CalcButton, &QToolButton::clicked, this, [this] { CalcButtonClick(); });
  connect(UnitsButton, &QToolButton::clicked, this, [this] { UnitsButtonClick(); });
  connect(btnPlotProcess, &QToolButton::clicked, this, [this] { miPlotProcessClick(); });
  leftLay->addWidget(bar);

  StateBox = new QGroupBox(left);
  StateBox->setObjectName("StateBox");
  auto* sg = new QGridLayout(StateBox);
  TValue = ValueLabel(StateBox, "TValue");
  PValue = ValueLabel(StateBox, "PValue");
  TVunits = new QLabel(StateBox);
  PUnits = new QLabel(StateBox);
  sg->addWidget(new QLabel("Temperature", StateBox), 0, 0);
  sg->addWidget(TValue, 0, 1);
  sg->addWidget(TVunits, 0, 2);
  sg->addWidget(new QLabel("Pressure", StateBox), 1, 0);
  sg->addWidget(PValue, 1, 1);
  sg->addWidget(PUnits, 1, 2);
  stateRow->addWidget(StateBox);

  GroupBox2 = new QGroupBox("Constants", left);
  GroupBox2->setObjectName("GroupBox2");
  auto* cg = new QGridLayout(GroupBox2);
  MWValue = ValueLabel(GroupBox2, "MWValue");
  RValue = ValueLabel(GroupBox2, "RValue");
  P0Value = ValueLabel(GroupBox2, "P0Value");
  Runits = new QLabel(GroupBox2);
  P0Units = new QLabel(GroupBox2);
  cg->addWidget(new QLabel("MW", GroupBox2), 0, 0);
  cg->addWidget(MWValue, 0, 1);
  cg->addWidget(new QLabel("R", GroupBox2), 1, 0);
  cg->addWidget(RValue, 1, 1);
  cg->addWidget(Runits, 1, 2);
  cg->addWidget(new QLabel(QString::fromUtf8("P\u00b0"), GroupBox2), 2, 0);
  cg->addWidget(P0Value, 2, 1);
  cg->addWidget(P0Units, 2, 2);
  stateRow->addWidget(GroupBox2);

  BasisBox = new QGroupBox(left);
  BasisBox->setObjectName("BasisBox");
  auto* bg = new QGridLayout(BasisBox);
  bg->addWidget(new QLabel("Molal basis", BasisBox), 0, 1, 1, 2, Qt::AlignCenter);
  bg->addWidget(new QLabel("Mass basis", BasisBox), 0, 3, 1, 2, Qt::AlignCenter);
  const char* rows[BasisRowCount] = {"Entropy (s\u00b0)", "Entropy (s)", "Enthalpy (h)",
                                     "Energy (u)"};
  const char* names[BasisRowCount][BasisColCount] = {{"S0MoleValue", "S0MassValue"},
                                                     {"SMoleValue", "SmassValue"},
                                                     {"hMoleValue", "HMassValue"},
                                                     {"UMoleValue", "UMassValue"}};
  for (int r = 0; r < BasisRowCount; ++r) {
    bg->addWidget(new QLabel(QString::fromUtf8(rows[r]), BasisBox), r + 1, 0);
    for (int c = 0; c < BasisColCount; ++c) {
      BasisValue[r][c] = ValueLabel(BasisBox, names[r][c]);
      BasisUnits[r][c] = new QLabel(BasisBox);
      bg->addWidget(BasisValue[r][c], r + 1, 1 + 2 * c);
      bg->addWidget(BasisUnits[r][c], r + 1, 2 + 2 * c);
    }
  }
  leftLay->addLayout(stateRow);
  leftLay->addWidget(BasisBox);
  leftLay->addStretch();
  for (QGroupBox* box : {StateBox, GroupBox2, BasisBox}) {
    box->layout()->setContentsMargins(4, 2, 4, 2);
    static_cast<QGridLayout*>(box->layout())->setVerticalSpacing(2);
  }

  pnlGraph = MakeDiagramPanel("pnlGraph");
  lay->addWidget(left);
  lay->addWidget(pnlGraph, 1);
}

QLabel* TGasTableForm::AddStateRow(const char* caption) {
  auto* grid = static_cast<QGridLayout*>(StateBox->layout());
  QLabel* value = ValueLabel(StateBox, "");
  grid->addWidget(new QLabel(caption, StateBox), stateRows_, 0);
  grid->addWidget(value, stateRows_, 1);
  ++stateRows_;
  return value;
}

void TGasTableForm::FinishCreate() {
  OptionsMenu = new QMenu("Options", this);
  miCalculate = OptionsMenu->addAction("&Calculate");
  miCalculate->setShortcut(QKeySequence(Qt::Key_F5));
  miChangeUnits = OptionsMenu->addAction("Change &Units");
  miChangeUnits->setShortcut(QKeySequence(Qt::Key_F6));
  OptionsMenu->addSeparator();
  // No T-S or P-V Graph items: they would be hidden and disabled for good.
  miPlotProcess = OptionsMenu->addAction("Plot Process");
  miClearPlot = OptionsMenu->addAction("Clear Plot");
  connect(miCalculate, &QAction::triggered, this, [this] { CalcButtonClick(); });
  connect(miChangeUnits, &QAction::triggered, this, [this] { UnitsButtonClick(); });
  connect(miPlotProcess, &QAction::triggered, this, [this] { miPlotProcessClick(); });
  connect(miClearPlot, &QAction::triggered, this, [this] { miClearPlotClick(); });
  ShowValues();
  if (MainForm) MainForm->menuBar()->insertMenu(MainForm->miLog->menuAction(), OptionsMenu);
}

void TGasTableForm::ShowUnitLabels() {
  const int cur = CurrentUnits, mole = PerMoleUnits(cur), mass = PerMassUnits(cur);
  TVunits->setText(Label(cur, lkTemperature));
  PUnits->setText(Label(cur, lkPressure));
  const int kinds[BasisRowCount] = {lkEntropy, lkEntropy, lkEnergy, lkEnergy};
  for (int r = 0; r < BasisRowCount; ++r) {
    BasisUnits[r][bcMole]->setText(Label(mole, kinds[r]));
    BasisUnits[r][bcMass]->setText(Label(mass, kinds[r]));
  }
  Runits->setText(Label(mass, lkEntropy));
  P0Units->setText(Label(cur, lkPressure));
}

void TGasTableForm::ShowValue(QLabel* label, double value, bool shown) {
  label->setText(shown ? QString::fromStdString(FormatValue(value)) : QString());
}

void TGasTableForm::AddProcessPlot(const double* P, const double* v, const double* T,
                                   const double* s) {
  TPlotRec r;
  std::copy(P, P + 50, r.P);
  std::copy(v, v + 50, r.v);
  std::copy(T, T + 50, r.T);
  std::copy(s, s + 50, r.s);
  Plots.push_back(r);
  ShowValues();
  ComputePlotLimits();
  ShowDiagram();
}

void TGasTableForm::ComputePlotLimits() {
  if (Plots.empty()) return;
  const TPlotRec& first = Plots.front();
  Tmin = Tmax = first.T[0];
  smin = smax = first.s[0];
  Pmin = Pmax = first.P[0];
  vmin = vmax = first.v[0];
  for (const TPlotRec& r : Plots)
    for (int j = 0; j < 50; ++j) {
      Tmin = std::min(Tmin, r.T[j]);
      Tmax = std::max(Tmax, r.T[j]);
      smin = std::min(smin, r.s[j]);
      smax = std::max(smax, r.s[j]);
      Pmin = std::min(Pmin, r.P[j]);
      Pmax = std::max(Pmax, r.P[j]);
      vmin = std::min(vmin, r.v[j]);
      vmax = std::max(vmax, r.v[j]);
    }
  // The air table's constants; the ideal-gas table uses them only to give
  // a range of no width (an isothermal path, say) a visible extent.
  struct Range {
    double &lo, &hi;
    double c;
  } ranges[] = {{Tmin, Tmax, 1.0}, {Pmin, Pmax, 0.1}, {vmin, vmax, 0.1}, {smin, smax, 0.1}};
  for (Range& r : ranges) {
    // The gas model solves T from s to a few 1e-7 of s, so an isentropic
    // path's entropies spread by that much: a range within that of its
    // values is no width, drawn as one (the path a vertical line).
    const bool noWidth = !(r.hi - r.lo > kNoWidth * std::max(std::fabs(r.lo), std::fabs(r.hi)));
    Widen(r.lo, r.hi, margin_ == mrFixedMargin || noWidth ? r.c : 0.0);
  }
  if (!Plot) {
    CreateTablePlot(pnlGraph);
    Plot->SetPenColor(clGray);
    Plot->SetImageList(&OffRangeArrows());
    Plot->OnDrawProc = [this](T2DPlot* plot) { DrawProcessPaths(*plot, Plots, fdTs); };
  }
}

void TGasTableForm::ShowDiagram() {
  if (!Plot) return;
  Plot->SetTitle(ptTitle, "T-S Diagram");
  Plot->SetTitle(ptX, "Entropy");
  Plot->SetTitle(ptY, "Temperature");
  // No saturation dome: the plot area stays black.
  Plot->OnDrawPlot = [](T2DPlot*, Bitmap&) {};
  Plot->SetScalesAndLimits(psLinear, psLinear, smin, smax, Tmin, Tmax);
}

void TGasTableForm::CalcButtonClick() {
  if (!RunStateDialog()) return;
  ShowValues();
  WriteUnitsRowIfDue();
  WriteResultRow();
}

void TGasTableForm::WriteLayoutUnitsRowIfDue(TRowLayout layout) {
  if (!MainForm) return;
  const int cur = CurrentUnits, mass = PerMassUnits(cur), mole = PerMoleUnits(cur);
  std::vector<std::string> row = {"",
                                  UnitLabelOf(cur, lkTemperature),
                                  UnitLabelOf(cur, lkPressure),
                                  UnitLabelOf(mass, lkEntropy),
                                  UnitLabelOf(mass, lkEnergy),
                                  UnitLabelOf(mass, lkEnergy),
                                  UnitLabelOf(mole, lkEntropy),
                                  UnitLabelOf(mole, lkEnergy),
                                  UnitLabelOf(mole, lkEnergy)};
  if (layout == rlAir) row.insert(row.end(), {"", ""});
  row.insert(row.end(), {UnitLabelOf(cur, lkPressure), UnitLabelOf(mass, lkEntropy),
                         UnitLabelOf(mole, lkEntropy), "", UnitLabelOf(mass, lkEntropy)});
  AddUnitsRowWhenDue(*MainForm->GridResults, row, uint8_t(cur));
}

void TGasTableForm::UnitsButtonClick() {
  const int old = CurrentUnits;
  if (ShowUnitsDialog() != QDialog::Accepted) return;
  const int now = CurrentUnits;
  if (now != old) {
    const long double M = PathMolarMass();
    for (TPlotRec& r : Plots) ConvertPlotPath(r, old, now, M);
    ComputePlotLimits();
    ShowDiagram();
  }
  ShowValues();
}

void TGasTableForm::miClearPlotClick() {
  Plots.clear();
  ShowValues();
  ShowDiagram();
}

}  // namespace brimo
