// One full redraw of the water T-s diagram (frame, ticks, dome, isobar,
// region fills, marker) with three process paths of 50 points, on a plot of
// 690 x 470 pixels (plot area 600 x 400), offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include "bench_app.h"
#include <cmath>
#include <memory>

#include "Fluidfrm.h"
#include "UnitConv.h"
#include "Water.h"
#include "uFluidDiagram.h"
#include "uGraph.h"

namespace {

using namespace brimo;

QApplication& App() { return BenchApp(); }

// A path of 50 states from (T, P) pairs in unit system 1.
TPlotRec Path(TWaterObj& water, double T0, double T1, double P0, double P1) {
  TPlotRec r{};
  for (int i = 0; i < 50; ++i) {
    TStateRec st;
    st.Units = 1;
    st.Job = 1;
    st.T = T0 + (T1 - T0) * i / 49;
    st.P = P0 * std::pow(P1 / P0, i / 49.0);
    int32_t status = 0;
    water.CalculateState(st, status);
    r.P[i] = st.P;
    r.v[i] = st.v;
    r.T[i] = st.T;
    r.s[i] = st.s;
  }
  return r;
}

void BM_WaterTsRedrawThreePaths(benchmark::State& bs) {
  App();
  CurrentUnits = 1;
  TWaterObj water;
  TPlotRecArray paths{Path(water, 120, 550, 1, 1), Path(water, 300, 300, 0.05, 20),
                      Path(water, 50, 600, 0.01, 15)};
  QWidget parent;
  auto* plot = new T2DPlot(&parent);
  plot->resize(690, 470);
  plot->SetPenColor(clGray);
  plot->SetImageList(&OffRangeArrows());
  plot->OnDrawProc = [&](T2DPlot* p) { DrawProcessPaths(*p, paths, fdTs); };
  SetFluidDiagram(*plot, water, fdTs);
  plot->SetMarker(6.5, 300);
  for (auto _ : bs) {
    plot->DrawPlotFrame();
    benchmark::DoNotOptimize(plot->FrameImage().constBits());
  }
}
BENCHMARK(BM_WaterTsRedrawThreePaths)->Unit(benchmark::kMillisecond);

// The same redraw at the plot's starting width and at 32000 pixels, where
// only the part the screen shows is kept: the wide one must cost no more
// than about twice the starting one (the lines off the screen are still
// followed to join the regions).
void BM_WaterTsRedrawWidth(benchmark::State& bs) {
  App();
  CurrentUnits = 1;
  TWaterObj water;
  QWidget parent;
  auto* plot = new T2DPlot(&parent);
  plot->resize(static_cast<int>(bs.range(0)), 470);
  plot->SetPenColor(clGray);
  SetFluidDiagram(*plot, water, fdTs);
  for (auto _ : bs) {
    plot->DrawPlotFrame();
    benchmark::DoNotOptimize(plot->FrameImage().constBits());
  }
  bs.counters["kept_width"] = plot->FrameImage().width();
}
BENCHMARK(BM_WaterTsRedrawWidth)->ArgName("width")->Arg(690)->Arg(32000)->Unit(benchmark::kMillisecond);

}  // namespace
