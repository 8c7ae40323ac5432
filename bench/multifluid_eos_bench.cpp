// One property evaluation at (v, T) through the multi-fluid dispatch, one
// fluid per equation class: exponential series (R-134a, 21 rows; ethylene,
// 41 rows), carbon dioxide (series, Gaussian and non-analytic terms),
// ammonia (density polynomial) and the MBWR form (propane).
#include <benchmark/benchmark.h>

#include "subs_multifluid_data.h"
#include "subs_multifluid_eos.h"

namespace {

void BM_MultifluidApvt(benchmark::State &state) {
  const int fluid = static_cast<int>(state.range(0));
  brimo::adata(fluid);
  // A dense supercritical state, where every term contributes.
  double v = 0.8 * brimo::FIXSTA[brimo::kVc];
  const double T = 1.1 * brimo::FIXSTA[brimo::kTc];
  double P, u, h, s, dPdv, dPdT, cv, cp;
  for (auto _ : state) {
    benchmark::DoNotOptimize(v);
    brimo::apvt(fluid, P, v, T, u, h, s, dPdv, dPdT, cv, cp);
    benchmark::DoNotOptimize(cp);
  }
}

}  // namespace

BENCHMARK(BM_MultifluidApvt)->ArgName("fluid")->Arg(2)->Arg(9)->Arg(13)->Arg(1)->Arg(7);
