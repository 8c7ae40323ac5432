// PROCESSX: one process kind per prop model (a state 2 and 48 path points,
// each a dispatcher call).
#include <benchmark/benchmark.h>

#include "brimo_tables.h"
#include "subprocess.h"

namespace {

struct ProcessArgs {
  int32_t kind, selector, unused = 0;
  double n = 1.3, B = 0.0;
  double T1 = 0, v1 = 0, P1 = 0, u1 = 0, h1 = 0, s1 = 0;
  double T2 = 0, v2 = 0, P2 = 0, u2 = 0, h2 = 0, s2 = 0;
  double W = 0, Q = 0, Wflow = 0, Qflow = 0;
  double Pp[50], vp[50], Tp[50], sp[50];
  int32_t model, fluid, status = 0;
};

// kind, selector and the given value of state 2 for a state 1 at (T1, P1).
void runProcess(benchmark::State &state, int32_t model, int32_t fluid, double T1, double P1,
                int32_t kind, int32_t selector, double given) {
  ProcessArgs a;
  a.kind = kind;
  a.selector = selector;
  a.model = model;
  a.fluid = fluid;
  a.T1 = T1;
  a.P1 = P1;
  double x = 0;
  int status = 0;
  brimo::prop(model, fluid, 1, a.P1, a.v1, a.T1, a.u1, a.h1, a.s1, x, status);
  if (status != 0) {
    state.SkipWithError("state 1 refused");
    return;
  }
  double *slot[] = {&a.T2, &a.P2, &a.v2, &a.s2, &a.u2, &a.h2};
  for (auto _ : state) {
    *slot[selector - 1] = given;
    PROCESSX(&a.kind, &a.selector, &a.unused, &a.n, &a.B, &a.T1, &a.v1, &a.P1, &a.u1, &a.h1,
             &a.s1, &a.T2, &a.v2, &a.P2, &a.u2, &a.h2, &a.s2, &a.W, &a.Q, &a.Wflow, &a.Qflow,
             a.Pp, a.vp, a.Tp, a.sp, &a.model, &a.fluid, &a.status);
    benchmark::DoNotOptimize(a.Tp);
  }
  if (a.status != 0) state.SkipWithError("process refused");
}

// Water: throttling from 400 C and 5 MPa to 0.1 MPa (path by (P, h)).
void BM_Process_Water_Kind6(benchmark::State &s) { runProcess(s, 3, 0, 400, 5.0, 6, 2, 0.1); }
// constant pressure from 40 C to 100 C (path by (P, v)).
void BM_Process_Refrigerant_Kind2(benchmark::State &s) {
  runProcess(s, 2, 2, 40, 0.3, 2, 1, 100);
}
// condensed and subcooled at constant pressure, from 40 C to 20 C at
// 1 MPa (the path's end in the liquid by (P, v), state 2 by (T, P)).
void BM_Process_Refrigerant_Kind2IntoTheLiquid(benchmark::State &s) {
  runProcess(s, 2, 6, 40, 1.0, 2, 1, 20);
}
// R-134a: constant temperature at 40 C from 0.3 to 0.6 MPa (path by (T, v)).
void BM_Process_MultiFluid_Kind1(benchmark::State &s) {
  runProcess(s, 1, 2, 40, 0.3, 1, 2, 0.6);
}
// Carbon dioxide at its triple point: constant pressure to 0 C (path by
// (P, v) on an isobar below the equation's own saturation pressure there).
void BM_Process_MultiFluid_TriplePointIsobar(benchmark::State &s) {
  runProcess(s, 1, 13, -56.55, 0.51795, 2, 1, 0.0);
}
// R-134a: Pv = C from 0.2 MPa down to 1e-4 MPa (path by (P, v)).
void BM_Process_MultiFluid_Kind7LowPressure(benchmark::State &s) {
  runProcess(s, 1, 2, 20, 0.2, 7, 2, 1e-4);
}
// N2: isentropic from 300 C to 700 C (path by (T, s)).
void BM_Process_IdealGas_Kind4(benchmark::State &s) {
  runProcess(s, 4, 1, 300, 0.5, 4, 1, 700);
}
// N2: throttled from 300 C and 2 MPa to 0.2 MPa (path by (P, h), each T
// found for the given h).
void BM_Process_IdealGas_Kind6(benchmark::State &s) { runProcess(s, 4, 1, 300, 2.0, 6, 2, 0.2); }
// Air: Pv = C from 0.5 to 1.5 MPa (path by (P, v)).
void BM_Process_Air_Kind7(benchmark::State &s) { runProcess(s, 5, 0, 300, 0.5, 7, 2, 1.5); }

}  // namespace

BENCHMARK(BM_Process_Water_Kind6);
BENCHMARK(BM_Process_Refrigerant_Kind2);
BENCHMARK(BM_Process_Refrigerant_Kind2IntoTheLiquid);
BENCHMARK(BM_Process_MultiFluid_Kind1);
BENCHMARK(BM_Process_MultiFluid_TriplePointIsobar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Process_MultiFluid_Kind7LowPressure)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Process_IdealGas_Kind4);
BENCHMARK(BM_Process_IdealGas_Kind6);
BENCHMARK(BM_Process_Air_Kind7);
