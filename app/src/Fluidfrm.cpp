#include "Fluidfrm.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

#include "Cryos.h"
#include "Fldobj.h"
#include "Fluidprop.h"
#include "Fluidsat.h"
#include "Freons.h"
#include "Main.h"
#include "PlotProcessWiz.h"
#include "SSHolder.h"
#include "UnitConv.h"
#include "Unitsdlg.h"
#include "Water.h"
#include "uFluidDiagram.h"
#include "uGraph.h"

namespace brimo {

bool TFluidForm::SaturationMode = false;
bool TFluidForm::PvPlotShown = false;

namespace {
enum TLabelKind { lkTemperature = 0, lkPressure = 1, lkVolume = 2, lkEnergy = 3, lkEntropy = 4,
                  lkNone = -1 };

QString Text(const std::string& s) { return QString::fromStdString(s); }

QString UnitText(int kind) { return kind == lkNone ? QString() : Text(UnitLabel(kind)); }

// Only the marked item carries a check.
void Mark(QAction* a, bool marked) {
  a->setCheckable(marked);
  a->setChecked(marked);
}
}  // namespace

TFluidForm::TFluidForm(QWidget* owner, TFluidObj* fluid) : TAbsTable(owner), Fluid(fluid) {
  setObjectName("FluidForm");
  // The upper panel may be made lower than the labels need, as the splitter
  // allows; the window is never narrower than the labels and the diagram.
  setMinimumHeight(1);
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  auto* left = new QWidget(this);
  left->setObjectName("LeftPanel");
  // At least 280 wide, and wider where the captions, values and unit labels
  // need it in the fonts at hand (a minimum of the layout, not of the panel,
  // which would let a narrow window squeeze the labels to it).
  left->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* leftLay = new QVBoxLayout(left);
  leftLay->setContentsMargins(2, 2, 2, 2);
  leftLay->addStrut(280 - 2 * 2);

  // Tool bar
  auto* bar = new QWidget(left);
  auto* barLay = new QHBoxLayout(bar);
  barLay->setContentsMargins(0, 0, 0, 0);
  barLay->setSpacing(1);
  GenPropButton = MakeToolButton(bar, "GenPropButton", "Gen", "General Properties", true);
  SatPropButton = MakeToolButton(bar, "SatPropButton", "Sat", "Saturation Properties", true);
  PVGraphButton = MakeToolButton(bar, "PVGraphButton", "P-V", "P-V Graph", true);
  TSGraphButton = MakeToolButton(bar, "TSGraphButton", "T-S", "T-S Graph", true);
  UnitsButton = MakeToolButton(bar, "UnitsButton", "Units", "Change Units", false);
  CalcButton = MakeToolButton(bar, "CalcButton", "Calc", "Calculate", false);
  PlotButton = MakeToolButton(bar, "PlotButton", "Plot", "Plot Process", false);
  auto* modes = new QButtonGroup(this);
  modes->addButton(GenPropButton);
  modes->addButton(SatPropButton);
  auto* diagrams = new QButtonGroup(this);
  diagrams->addButton(PVGraphButton);
  diagrams->addButton(TSGraphButton);
  for (QToolButton* b : {GenPropButton, SatPropButton, PVGraphButton, TSGraphButton, UnitsButton,
                         CalcButton, PlotButton})
    barLay->addWidget(b);
  barLay->addStretch();
  connect(GenPropButton, &QToolButton::clicked, this, [this] { GenPropButtonClick(); });
  connect(SatPropButton, &QToolButton::clicked, this, [this] { SatPropButtonClick(); });
  connect(PVGraphButton, &QToolButton::clicked, this, [this] { PVGraphButtonClick(); });
  connect(TSGraphButton, &QToolButton::clicked, this, [this] { TSGraphButtonClick(); });
  connect(UnitsButton, &QToolButton::clicked, this, [this] { UnitsButtonClick(); });
  connect(CalcButton, &QToolButton::clicked, this, [this] { CalcButtonClick(); });
  connect(PlotButton, &QToolButton::clicked, this, [this] { miPlotProcessClick(); });
  GenPropButton->installEventFilter(this);  // double-click calculates
  SatPropButton->installEventFilter(this);
  leftLay->addWidget(bar);

  // Notebook: general page
  Notebook = new QStackedWidget(left);
  Notebook->setObjectName("Notebook");
  auto* genPage = new QWidget(Notebook);
  genPage->setObjectName("GenProps");
  auto* genLay = new QVBoxLayout(genPage);
  genLay->setContentsMargins(0, 0, 0, 0);
  GenGroup = new QGroupBox(genPage);
  GenGroup->setObjectName("GenGroup");
  auto* gg = new QGridLayout(GenGroup);
  const char* genNames[GenRowCount] = {"T", "P", "V", "U", "H", "S", "X"};
  for (int r = 0; r < GenRowCount; ++r) {
    GenValue[r] = MakeValueLabel(GenGroup);
    GenUnits[r] = new QLabel(GenGroup);
    gg->addWidget(new QLabel(genNames[r], GenGroup), r, 0);
    gg->addWidget(GenValue[r], r, 1);
    gg->addWidget(GenUnits[r], r, 2);
  }
  GenPhase = new QLabel(GenGroup);
  GenPhase->setObjectName("GenPhase");
  gg->addWidget(new QLabel("Phase", GenGroup), GenRowCount, 0);
  gg->addWidget(GenPhase, GenRowCount, 1, 1, 2);
  genLay->addWidget(GenGroup);
  genLay->addStretch();

  // Notebook: saturation page
  auto* satPage = new QWidget(Notebook);
  satPage->setObjectName("SatProps");
  auto* satLay = new QVBoxLayout(satPage);
  satLay->setContentsMargins(0, 0, 0, 0);
  SatBox = new QGroupBox(satPage);
  SatBox->setObjectName("SatBox");
  auto* sg = new QGridLayout(SatBox);
  TSatValue = MakeValueLabel(SatBox);
  PSatValue = MakeValueLabel(SatBox);
  TSatUnits = new QLabel(SatBox);
  PSatUnits = new QLabel(SatBox);
  sg->addWidget(new QLabel("Temperature", SatBox), 0, 0, 1, 2);
  sg->addWidget(TSatValue, 0, 2);
  sg->addWidget(TSatUnits, 0, 3);
  sg->addWidget(new QLabel("Pressure", SatBox), 1, 0, 1, 2);
  sg->addWidget(PSatValue, 1, 2);
  sg->addWidget(PSatUnits, 1, 3);
  const char* cols[SatColCount] = {"Fluid", "Mixture", "Vapor"};
  for (int c = 0; c < SatColCount; ++c) {
    auto* h = new QLabel(cols[c], SatBox);
    h->setAlignment(Qt::AlignCenter);
    sg->addWidget(h, 2, c + 1);
  }
  const char* satNames[SatRowCount] = {"V", "U", "H", "S", "X"};
  for (int r = 0; r < SatRowCount; ++r) {
    sg->addWidget(new QLabel(satNames[r], SatBox), r + 3, 0);
    for (int c = 0; c < SatColCount; ++c) {
      SatValue[r][c] = MakeValueLabel(SatBox);
      sg->addWidget(SatValue[r][c], r + 3, c + 1);
    }
    SatUnits[r] = new QLabel(SatBox);
    sg->addWidget(SatUnits[r], r + 3, 4);
  }
  satLay->addWidget(SatBox);
  satLay->addStretch();
  Notebook->addWidget(genPage);
  Notebook->addWidget(satPage);
  leftLay->addWidget(Notebook, 1);

  // The diagram panel (4-pixel border), filled by the plot.
  GraphPanel = MakeDiagramPanel("GraphPanel");
  lay->addWidget(left);
  lay->addWidget(GraphPanel, 1);

  // Options menu, merged into the main menu while the window exists.
  OptionsMenu = new QMenu("Options", this);
  OptionsMenu->setObjectName("FluidOptions");
  miCalculate = OptionsMenu->addAction("&Calculate");
  miCalculate->setShortcut(QKeySequence(Qt::Key_F5));
  miChangeUnits = OptionsMenu->addAction("Change &Units");
  miChangeUnits->setShortcut(QKeySequence(Qt::Key_F6));
  OptionsMenu->addSeparator();
  miGeneralProperties = OptionsMenu->addAction("&General Properties");
  miSaturationProperties = OptionsMenu->addAction("&Saturation Properties");
  OptionsMenu->addSeparator();
  miTSGraph = OptionsMenu->addAction("&T-S Graph");
  miPVGraph = OptionsMenu->addAction("&P-V Graph");
  miPlotProcess = OptionsMenu->addAction("Plot Process");
  miClearPlot = OptionsMenu->addAction("Clear Plot");
  connect(miCalculate, &QAction::triggered, this, [this] { CalcButtonClick(); });
  connect(miChangeUnits, &QAction::triggered, this, [this] { UnitsButtonClick(); });
  connect(miGeneralProperties, &QAction::triggered, this, [this] { GenPropButtonClick(); });
  connect(miSaturationProperties, &QAction::triggered, this, [this] { SatPropButtonClick(); });
  connect(miTSGraph, &QAction::triggered, this, [this] { TSGraphButtonClick(); });
  connect(miPVGraph, &QAction::triggered, this, [this] { PVGraphButtonClick(); });
  connect(miPlotProcess, &QAction::triggered, this, [this] { miPlotProcessClick(); });
  connect(miClearPlot, &QAction::triggered, this, [this] { miClearPlotClick(); });
  connect(OptionsMenu, &QMenu::aboutToShow, this, [this] { miWaterOptionsClick(); });

  // FormCreate
  CreateTablePlot(GraphPanel);
  Plot->SetPenColor(clGray);
  Plot->SetImageList(&OffRangeArrows());
  Plot->OnDrawProc = [this](T2DPlot* plot) {
    DrawProcessPaths(*plot, Plots, PvPlotShown ? fdPv : fdTs);
  };
  RedrawDiagram();
  RestoreResults();
  RefreshLabels();
  SetButtons();
  if (MainForm) MainForm->menuBar()->insertMenu(MainForm->miLog->menuAction(), OptionsMenu);
}

TFluidForm::~TFluidForm() {
  // FormDestroy; the merged menu leaves the main menu with this window.
  if (Fluid) Fluid->TableClosed();
}

bool TFluidForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick &&
      (watched == GenPropButton || watched == SatPropButton)) {
    // The button's own mode first, as its click gives it.
    if (watched == GenPropButton)
      GenPropButtonClick();
    else
      SatPropButtonClick();
    GenPropButtonDblClick();
    return true;
  }
  return TAbsTable::eventFilter(watched, event);
}

TtsGrid* TFluidForm::Holder() const {
  if (!SSHolderForm) return nullptr;
  if (dynamic_cast<TWaterObj*>(Fluid)) return SSHolderForm->GridWater.get();
  if (dynamic_cast<TFreonObj*>(Fluid)) return SSHolderForm->GridFreons.get();
  if (dynamic_cast<TCryoObj*>(Fluid)) return SSHolderForm->GridCryos.get();
  return nullptr;
}

void TFluidForm::ResetTable() {
  if (MainForm) MainForm->ResultsListView->clear();
  Fluid->ResultCount = 0;
}

void TFluidForm::Calculate() { CalcButtonClick(); }
void TFluidForm::RestoreResults() { RestoreFrom(Holder()); }
void TFluidForm::SaveResults() { SaveInto(Holder()); }

void TFluidForm::AddProcessPlot(const double* P, const double* v, const double* T,
                                const double* s) {
  TPlotRec r;
  for (int i = 0; i < 50; ++i) {
    r.P[i] = P[i];
    r.v[i] = v[i];
    r.T[i] = T[i];
    r.s[i] = s[i];
  }
  Plots.push_back(r);
  RefreshLabels();
  RedrawDiagram();
}

// ----- commands -----

void TFluidForm::CalcButtonClick() {
  std::unique_ptr<QDialog> dlg;
  if (SaturationMode)
    dlg = std::make_unique<TFluidSatDialog>(nullptr, Fluid);
  else
    dlg = std::make_unique<TFluidPropDialog>(nullptr, Fluid);
  if (RunModal(*dlg) == QDialog::Accepted) {
    StateMarker = true;
    RefreshLabels();
    RedrawDiagram();
  }
}

void TFluidForm::UnitsButtonClick() {
  const int old = CurrentUnits;
  if (ShowUnitsDialog() != QDialog::Accepted) return;
  const int now = CurrentUnits;
  if (now != old) {
    const long double M = Fluid->MolecularWeight();
    for (TPlotRec& r : Plots) ConvertPlotPath(r, old, now, M);
  }
  RefreshLabels();
  RedrawDiagram();
}

// The marker follows the page: the general state or the saturation state.
void TFluidForm::GenPropButtonClick() {
  SaturationMode = false;
  SetButtons();
  RefreshLabels();
  RedrawDiagram();
}

void TFluidForm::SatPropButtonClick() {
  SaturationMode = true;
  SetButtons();
  RefreshLabels();
  RedrawDiagram();
}

void TFluidForm::GenPropButtonDblClick() { CalcButtonClick(); }

void TFluidForm::TSGraphButtonClick() {
  PvPlotShown = false;
  SetButtons();
  RedrawDiagram();
}

void TFluidForm::PVGraphButtonClick() {
  PvPlotShown = true;
  SetButtons();
  RedrawDiagram();
}

void TFluidForm::miPlotProcessClick() { ShowProcessWizard(this); }

void TFluidForm::miClearPlotClick() {
  Plots.clear();
  RefreshLabels();
  RedrawDiagram();
}

void TFluidForm::miWaterOptionsClick() {
  Mark(miGeneralProperties, !SaturationMode);
  Mark(miSaturationProperties, SaturationMode);
  Mark(miTSGraph, !PvPlotShown);
  Mark(miPVGraph, PvPlotShown);
}

void TFluidForm::SetButtons() {
  GenPropButton->setChecked(!SaturationMode);
  SatPropButton->setChecked(SaturationMode);
  TSGraphButton->setChecked(!PvPlotShown);
  PVGraphButton->setChecked(PvPlotShown);
}

// ----- value labels -----

void TFluidForm::RefreshLabels() {
  const bool has = Fluid->HasResult == 1;
  auto value = [has](double v) { return has ? Text(FormatValue(v)) : QString(); };
  std::string name;
  Fluid->SubstanceName(name);
  if (SaturationMode) {
    Notebook->setCurrentIndex(1);
    UpdateSaturationUnits(*Fluid);
    const TSatStateRec& ss = Fluid->SatState;
    SatBox->setTitle(Text(name + " Saturated Properties"));
    TSatUnits->setText(UnitText(lkTemperature));
    PSatUnits->setText(UnitText(lkPressure));
    const int kinds[SatRowCount] = {lkVolume, lkEnergy, lkEnergy, lkEntropy, lkNone};
    for (int r = 0; r < SatRowCount; ++r) SatUnits[r]->setText(UnitText(kinds[r]));
    TSatValue->setText(value(ss.Tsat));
    PSatValue->setText(value(ss.Psat));
    const bool xShown = has && !IsMissing(ss.x);
    const bool mixture = ss.x > 0 && ss.x < 1;
    const double fluid[SatRowCount - 1] = {ss.vf, ss.uf, ss.hf, ss.sf};
    const double vapor[SatRowCount - 1] = {ss.vg, ss.ug, ss.hg, ss.sg};
    const double mix[SatRowCount - 1] = {ss.vmix, ss.umix, ss.hmix, ss.smix};
    for (int r = 0; r < SatRowCount - 1; ++r) {
      SatValue[r][scFluid]->setText(value(fluid[r]));
      SatValue[r][scVapor]->setText(value(vapor[r]));
      SatValue[r][scMixture]->setText(mixture ? value(mix[r]) : QString());
    }
    SatValue[srX][scFluid]->setText(xShown ? "0" : "");
    SatValue[srX][scVapor]->setText(xShown ? "1" : "");
    SatValue[srX][scMixture]->setText(mixture ? value(ss.x) : QString());
  } else {
    Notebook->setCurrentIndex(0);
    UpdateStateUnits(*Fluid);
    const TStateRec& st = Fluid->State;
    const int kinds[GenRowCount] = {lkTemperature, lkPressure, lkVolume, lkEnergy,
                                    lkEnergy,      lkEntropy,  lkNone};
    for (int r = 0; r < GenRowCount; ++r) GenUnits[r]->setText(UnitText(kinds[r]));
    const double values[GenRowCount - 1] = {st.T, st.P, st.v, st.u, st.h, st.s};
    for (int r = 0; r < GenRowCount - 1; ++r) GenValue[r]->setText(value(values[r]));
    const bool xShown = st.Phase >= 3 && st.Phase <= 5;
    GenValue[grX]->setText(xShown ? value(st.x) : QString());
    GenPhase->setText(has && st.Phase >= 0 && st.Phase <= 9 ? RegionNames[st.Phase] : "");
    GenGroup->setTitle(Text(name + " Properties"));
  }
  miClearPlot->setEnabled(!Plots.empty());
}

// ----- diagram -----

bool TFluidForm::MarkerPoint(float& x, float& y) const {
  if (!StateMarker) return false;
  double px, py;
  if (SaturationMode) {
    const TSatStateRec& ss = Fluid->SatState;
    px = PvPlotShown ? ss.vmix : ss.smix;
    py = PvPlotShown ? ss.Psat : ss.Tsat;
  } else {
    const TStateRec& st = Fluid->State;
    px = PvPlotShown ? st.v : st.s;
    py = PvPlotShown ? st.P : st.T;
  }
  if (IsMissing(px) || IsMissing(py)) return false;
  x = float(px);
  y = float(py);
  return true;
}

void TFluidForm::RedrawDiagram() {
  if (!Plot) return;
  SetFluidDiagram(*Plot, *Fluid, PvPlotShown ? fdPv : fdTs);
  float x, y;
  if (MarkerPoint(x, y))
    Plot->SetMarker(x, y);
  else
    Plot->ClearMarker();
}

}  // namespace brimo
