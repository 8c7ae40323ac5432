// ARPETX per call: jobs 1 (T, P), 6 (P, h) and 8 (P, x) for methane, R-134a,
// carbon dioxide and ammonia, unit code 1.
#include <benchmark/benchmark.h>

#include "brimo_tables.h"

namespace {

struct Point {
  int fluid;
  double T_C, P;   // a single-phase (T, P) state
  double Px;       // a saturation pressure for (P, x)
};

// Liquid, vapour and dense states alternate so that no branch is favoured.
const Point kPoints[] = {
    {3, -150.0, 1.0, 1.0},     // methane, compressed liquid
    {2, 50.0, 0.5, 0.5},       // R-134a, superheated vapour
    {13, 60.0, 10.0, 5.0},     // carbon dioxide, dense fluid
    {1, 20.0, 5.0, 0.8},       // ammonia, compressed liquid
};

void run(benchmark::State &state, int job) {
  const Point &p = kPoints[state.range(0)];
  int32_t fluid = p.fluid, unit = 1, phase = 0, status = 0, j = 1;
  // The enthalpy of the (T, P) state, given to job 6.
  double P = p.P, v = 0, T = p.T_C, u = 0, h = 0, s = 0, x = 0;
  ARPETX(&fluid, &j, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
  const double h1 = h;
  j = job;
  for (auto _ : state) {
    P = job == 8 ? p.Px : p.P;
    T = p.T_C;
    h = h1;
    x = 0.4;
    ARPETX(&fluid, &j, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
    benchmark::DoNotOptimize(v);
  }
  state.counters["phase"] = phase;
}

void BM_ArpetxJob1(benchmark::State &s) { run(s, 1); }
void BM_ArpetxJob6(benchmark::State &s) { run(s, 6); }
void BM_ArpetxJob8(benchmark::State &s) { run(s, 8); }

BENCHMARK(BM_ArpetxJob1)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArpetxJob6)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArpetxJob8)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
