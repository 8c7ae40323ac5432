#include "Fluidfrm.h"

#include <QHBoxLayout>

#include "Cryos.h"
#include "Fldobj.h"
#include "Freons.h"
#include "SSHolder.h"
#include "UnitConv.h"
#include "Water.h"
#include "uGraph.h"

namespace brimo {

bool TFluidForm::SaturationMode = false;
bool TFluidForm::PvPlotShown = false;

TFluidForm::TFluidForm(QWidget* owner, TFluidObj* fluid) : TAbsTable(owner), Fluid(fluid) {
  setObjectName("FluidForm");
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  auto* left = new QWidget(this);
  left->setObjectName("LeftPanel");
  left->setFixedWidth(260);
  GraphPanel = new QWidget(this);
  GraphPanel->setObjectName("GraphPanel");
  lay->addWidget(left);
  lay->addWidget(GraphPanel, 1);
  CreateTablePlot(GraphPanel);
  RedrawDiagram();
}

TFluidForm::~TFluidForm() {
  if (Fluid) Fluid->TableClosed();
}

TtsGrid* TFluidForm::Holder() const {
  if (!SSHolderForm) return nullptr;
  if (dynamic_cast<TWaterObj*>(Fluid)) return SSHolderForm->GridWater.get();
  if (dynamic_cast<TFreonObj*>(Fluid)) return SSHolderForm->GridFreons.get();
  if (dynamic_cast<TCryoObj*>(Fluid)) return SSHolderForm->GridCryos.get();
  return nullptr;
}

void TFluidForm::ResetTable() {
  Fluid->ResultCount = 0;
  Fluid->State.NewUnitsRow = 1;
  Fluid->SatState.NewUnitsRow = 1;
}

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
  RedrawDiagram();
}

void TFluidForm::RefreshLabels() {
  UpdateStateUnits(*Fluid);
  UpdateSaturationUnits(*Fluid);
}

void TFluidForm::RedrawDiagram() {
  if (!Plot) return;
  TPlotLimits l;
  long double M = Fluid->MolecularWeight();
  int cur = CurrentUnits;
  if (PvPlotShown) {
    if (!Fluid->PvPlotLimits(l)) return;
    double x0 = l.XMin, x1 = l.XMax, y0 = l.YMin, y1 = l.YMax;
    ConvertVolume(x0, 3, cur, M);
    ConvertVolume(x1, 3, cur, M);
    ConvertPressure(y0, 3, cur);
    ConvertPressure(y1, 3, cur);
    Plot->SetScalesAndLimits(psLog, psLog, x0, x1, y0, y1);
  } else {
    if (!Fluid->TsPlotLimits(l)) return;
    double x0 = l.XMin, x1 = l.XMax, y0 = l.YMin, y1 = l.YMax;
    ConvertEntropy(x0, 3, cur, M);
    ConvertEntropy(x1, 3, cur, M);
    ConvertTemperature(y0, 3, cur);
    ConvertTemperature(y1, 3, cur);
    Plot->SetScalesAndLimits(psLinear, psLinear, x0, x1, y0, y1);
  }
}

void TFluidForm::miClearPlotClick() {
  Plots.clear();
  RedrawDiagram();
}

}  // namespace brimo
