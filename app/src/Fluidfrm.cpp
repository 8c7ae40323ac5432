#include "Fluidfrm.h"

#include <QHBoxLayout>

#include "Cryos.h"
#include "Fldobj.h"
#include "Freons.h"
#include "SSHolder.h"
#include "UnitConv.h"
#include "Water.h"
#include "uFluidDiagram.h"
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
  Plot->SetPenColor(clGray);
  Plot->SetImageList(&OffRangeArrows());
  Plot->OnDrawProc = [this](T2DPlot* plot) {
    DrawProcessPaths(*plot, Plots, PvPlotShown ? fdPv : fdTs);
  };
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
  TFluidDiagram kind = PvPlotShown ? fdPv : fdTs;
  SetFluidDiagram(*Plot, *Fluid, kind);
  MarkFluidState(*Plot, *Fluid, kind, SaturationMode, StateMarker);
}

void TFluidForm::miClearPlotClick() {
  Plots.clear();
  RedrawDiagram();
}

}  // namespace brimo
