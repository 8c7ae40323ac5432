// FREONX: one call per iteration for each job, in English units per unit
// mass (unit code 3), at a superheated state, a mixture and a held liquid.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "brimo_tables.h"

namespace {

struct Given {
  double P, v, T, u, h, s, x;
};

// Full state of refrigerant `ir` from (T in F, P in psia) or (T in F, x).
Given state(int32_t ir, int32_t job, double T, double second) {
  int32_t unit = 3, phase, status;
  Given g{0, 0, T, 0, 0, 0, 0};
  if (job == 1) g.P = second; else g.x = second;
  FREONX(&ir, &job, &unit, &g.P, &g.v, &g.T, &g.u, &g.h, &g.s, &g.x, &phase, &status);
  return g;
}

void run(benchmark::State &st, int32_t ir, int32_t job, const Given &ref) {
  int32_t unit = 3, phase = 0, status = 0;
  for (auto _ : st) {
    Given g = ref;
    FREONX(&ir, &job, &unit, &g.P, &g.v, &g.T, &g.u, &g.h, &g.s, &g.x, &phase, &status);
    benchmark::DoNotOptimize(g);
  }
  if (status != 0) st.SkipWithError("refused");
}

// R-12 (refrigerant 2) and R-22 (refrigerant 6): vapour at 100 F, 50 psia;
// mixture at 20 F, x = 0.4.
void BM_FREONX(benchmark::State &st) {
  const int32_t ir = static_cast<int32_t>(st.range(0));
  const int32_t job = static_cast<int32_t>(st.range(1));
  const bool dome = st.range(2) != 0;
  const Given ref = dome ? state(ir, 4, 20.0, 0.4) : state(ir, 1, 100.0, 50.0);
  run(st, ir, job, ref);
}

void jobs(benchmark::internal::Benchmark *b) {
  b->ArgNames({"fluid", "job", "dome"});
  for (int ir : {2, 6}) {
    for (int job : {1, 2, 3, 5, 6, 7}) b->Args({ir, job, 0});
    for (int job : {2, 3, 4, 5, 6, 7, 8}) b->Args({ir, job, 1});
  }
}
BENCHMARK(BM_FREONX)->Apply(jobs);

// (P, h) and (P, s) on the liquid side: the saturated-liquid search.
void BM_FREONX_liquid(benchmark::State &st) {
  const int32_t ir = 2;
  const int32_t job = static_cast<int32_t>(st.range(0));
  Given ref = state(ir, 4, 0.0, 0.0);  // saturated liquid at 0 F ...
  ref.P = 100.0;                         // ... given at 100 psia
  run(st, ir, job, ref);
}
BENCHMARK(BM_FREONX_liquid)->ArgName("job")->Arg(6)->Arg(7);

}  // namespace
