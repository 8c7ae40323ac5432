// One full redraw of the water T-s diagram (frame, ticks, dome, isobar,
// region fills, marker) with three process paths of 50 points, on a plot of
// 690 x 470 pixels (plot area 600 x 400), offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include "bench_app.h"
#include <cmath>
#include <memory>
#include <string>

#include "Fluidfrm.h"
#include "Freons.h"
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

// The diagram alone (frame, ticks, dome, critical line, region fills) of
// water and R-134a, T-s and P-v, at the plot's starting size, 32000 pixels
// wide and 32000 pixels tall. Only the part the screen shows is kept of the
// wide and tall ones: each must cost no more than about twice the starting
// one (the lines off the screen are still followed to join the regions).
enum TBenchFluid { bfWater, bfR134a };
enum TBenchSize { bsScreen, bsWide, bsTall };

struct TSizeCase {
  const char* Name;
  int Width, Height;
};
constexpr TSizeCase kSizes[] = {{"screen", 690, 470}, {"wide", 32000, 470}, {"tall", 690, 32000}};

std::unique_ptr<TFluidObj> BenchFluid(TBenchFluid which) {
  if (which == bfWater) return std::make_unique<TWaterObj>();
  auto freon = std::make_unique<TFreonObj>();
  for (int i = 0; i < 20; ++i)
    if (std::string(FreonTable[i].Name) == "R-134a") freon->SelectSubstance(i);
  return freon;
}

void BM_DiagramRedrawSize(benchmark::State& bs) {
  App();
  CurrentUnits = 1;
  const auto fluidCase = static_cast<TBenchFluid>(bs.range(0));
  const auto kind = static_cast<TFluidDiagram>(bs.range(1));
  const TSizeCase& size = kSizes[bs.range(2)];
  std::unique_ptr<TFluidObj> fluid = BenchFluid(fluidCase);
  QWidget parent;
  auto* plot = new T2DPlot(&parent);
  plot->resize(size.Width, size.Height);
  plot->SetPenColor(clGray);
  SetFluidDiagram(*plot, *fluid, kind);
  for (auto _ : bs) {
    plot->DrawPlotFrame();
    benchmark::DoNotOptimize(plot->FrameImage().constBits());
  }
  bs.SetLabel(std::string(fluidCase == bfWater ? "water" : "R-134a") +
              (kind == fdTs ? " T-s " : " P-v ") + size.Name);
  bs.counters["kept_width"] = plot->FrameImage().width();
  bs.counters["kept_height"] = plot->FrameImage().height();
}
BENCHMARK(BM_DiagramRedrawSize)
    ->ArgNames({"fluid", "kind", "size"})
    ->ArgsProduct({{bfWater, bfR134a}, {fdTs, fdPv}, {bsScreen, bsWide, bsTall}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
