// Thermodynamic consistency of the multi-fluid equations at stable states,
// the unit rescaling of the dispatch, the dilute-gas limit, carbon dioxide on
// its critical isochore, and ethanol's liquid at saturation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "subs_multifluid_data.h"
#include "subs_multifluid_eos.h"

using namespace brimo;

namespace {

struct Out {
  double P, u, h, s, dPdv, dPdT, cv, cp;
};

Out eval(int fluid, double v, double T) {
  Out o;
  apvt(fluid, o.P, v, T, o.u, o.h, o.s, o.dPdv, o.dPdT, o.cv, o.cp);
  return o;
}

// Stable single-phase states of the loaded fluid: dilute and dense
// supercritical gas, superheated vapour, and compressed liquid at 2 Pc.
std::vector<std::pair<double, double>> stable_states(int fluid) {
  const double vc = FIXSTA[kVc], Tc = FIXSTA[kTc], Tmax = FIXSTA[kTmax], Ttp = FIXSTA[kTtp];
  std::vector<std::pair<double, double>> st = {{100 * vc, std::min(1.2 * Tc, Tmax)},
                                               {2 * vc, std::min(1.5 * Tc, Tmax)},
                                               {0.7 * vc, std::min(1.1 * Tc, Tmax)},
                                               {30 * vc, 0.9 * Tc}};
  // Liquid: from a dense state, the first volume whose pressure falls below
  // 2 Pc, on the liquid branch of the isotherm.
  const double T = std::max(0.7 * Tc, 1.1 * Ttp);
  double v = 0.25 * vc;
  EXPECT_GT(eval(fluid, v, T).P, 2 * FIXSTA[kPc]) << "fluid " << fluid;
  for (int k = 0; k < 200 && eval(fluid, v, T).P > 2 * FIXSTA[kPc]; ++k) v += 0.0025 * vc;
  st.push_back({v, T});
  return st;
}

TEST(MultifluidConsistency, DerivativesMatchFiniteDifferences) {
  for (int n = 1; n <= 28; ++n) {
    adata(n);
    const double Rm = n == 1 ? 0.48821407 : FIXSTA[kRm];
    for (auto [v, T] : stable_states(n)) {
      SCOPED_TRACE(::testing::Message() << "fluid " << n << " v " << v << " T " << T);
      const Out o = eval(n, v, T);
      const double dv = 1e-5 * v, dT = 1e-4 * T;
      const Out vp = eval(n, v + dv, T), vm = eval(n, v - dv, T);
      const Out tp = eval(n, v, T + dT), tm = eval(n, v, T - dT);
      auto a = [](const Out &x, double t) { return x.u - t * x.s; };  // free energy, kJ/kg
      // P = -(da/dv)_T (kJ/m3 = kPa, hence 1/1000), s = -(da/dT)_v, cv = (du/dT)_v.
      const double P_fd = -(a(vp, T) - a(vm, T)) / (2 * dv) / 1000;
      EXPECT_NEAR(o.P, P_fd, 1e-6 * std::abs(o.P) + 1e-9);
      const double s_fd = -(a(tp, T + dT) - a(tm, T - dT)) / (2 * dT);
      EXPECT_NEAR(o.s, s_fd, 1e-6 * std::max(std::abs(o.s), Rm));
      EXPECT_NEAR(o.cv, (tp.u - tm.u) / (2 * dT), 1e-5 * o.cv);
      EXPECT_NEAR(o.dPdv, (vp.P - vm.P) / (2 * dv), 1e-5 * std::abs(o.dPdv));
      EXPECT_NEAR(o.dPdT, (tp.P - tm.P) / (2 * dT), 1e-5 * std::abs(o.dPdT));
      EXPECT_NEAR(o.h, o.u + 1000 * o.P * v, 1e-9 * std::max(std::abs(o.h), Rm * T));
      // Stable single phase.
      EXPECT_LT(o.dPdv, 0);
      EXPECT_GT(o.cv, 0);
      EXPECT_GT(o.cp, o.cv);
    }
  }
}

TEST(MultifluidConsistency, DiluteGasLimit) {
  // delta -> 0: every residual sum vanishes, P -> rho R T and cp - cv -> R.
  for (int n = 1; n <= 28; ++n) {
    adata(n);
    const double Rm = n == 1 ? 0.48821407 : FIXSTA[kRm];
    const double v = 1e8 * FIXSTA[kVc], T = 1.2 * FIXSTA[kTc];
    const Out o = eval(n, v, T);
    EXPECT_NEAR(o.P * 1000 * v / (Rm * T), 1.0, 1e-7) << n;
    EXPECT_NEAR((o.cp - o.cv) / Rm, 1.0, 1e-7) << n;
    EXPECT_NEAR(o.h - o.u, Rm * T, 1e-7 * Rm * T) << n;
  }
}

TEST(MultifluidDispatch, UnitClassesAreRescaled) {
  const double v = 0.05, T = 300;
  // Class 2: the equation works per kmol and in kPa; apvt returns per kg and MPa.
  adata(3);
  Out e, o = eval(3, v, T);
  apvt3(e.P, v, T, e.u, e.h, e.s, e.dPdv, e.dPdT, e.cv, e.cp);
  EXPECT_DOUBLE_EQ(o.u, e.u / 16.043);
  EXPECT_DOUBLE_EQ(o.h, e.h / 16.043);
  EXPECT_DOUBLE_EQ(o.s, e.s / 16.043);
  EXPECT_DOUBLE_EQ(o.cp, e.cp / 16.043);
  EXPECT_DOUBLE_EQ(o.P, e.P * 0.001);
  EXPECT_DOUBLE_EQ(o.dPdv, e.dPdv * 0.001 * 16.043);
  // Class 1: only the pressures change.
  adata(13);
  o = eval(13, v, T);
  apvt13(e.P, v, T, e.u, e.h, e.s, e.dPdv, e.dPdT, e.cv, e.cp);
  EXPECT_DOUBLE_EQ(o.P, e.P * 0.001);
  EXPECT_DOUBLE_EQ(o.dPdT, e.dPdT * 0.001);
  EXPECT_DOUBLE_EQ(o.u, e.u);
  EXPECT_DOUBLE_EQ(o.cv, e.cv);
  // Class 0: ammonia's values as they come.
  adata(1);
  o = eval(1, v, T);
  apvt1(e.P, v, T, e.u, e.h, e.s, e.dPdv, e.dPdT, e.cv, e.cp);
  EXPECT_EQ(o.P, e.P);
  EXPECT_EQ(o.dPdv, e.dPdv);
  EXPECT_EQ(o.s, e.s);
  // A number outside 1..28 calls nothing and writes nothing.
  for (int bad : {0, 29, -1}) {
    Out x{1, 2, 3, 4, 5, 6, 7, 8};
    apvt(bad, x.P, v, T, x.u, x.h, x.s, x.dPdv, x.dPdT, x.cv, x.cp);
    EXPECT_EQ(x.P, 1);
    EXPECT_EQ(x.u, 2);
    EXPECT_EQ(x.cp, 8);
  }
}

// On the critical isochore (v = vc) the non-analytic terms' second density
// derivative is 0/0 as written; the equation takes its limit, so every output
// is finite and continuous with the neighbouring volumes.  At the critical
// point itself the terms are taken a microkelvin above Tc.
TEST(MultifluidCarbonDioxide, CriticalIsochoreIsFinite) {
  adata(13);
  const double vc = FIXSTA[kVc], Tc = FIXSTA[kTc];
  for (double r : {1.0, 1.01, 0.99, 1.3, 2.0}) {
    SCOPED_TRACE(::testing::Message() << "T/Tc " << r);
    const Out o = eval(13, vc, r * Tc);
    for (double x : {o.P, o.u, o.h, o.s, o.dPdv, o.dPdT, o.cv, o.cp}) EXPECT_TRUE(std::isfinite(x));
    if (r == 1.0) {
      const Out n = eval(13, vc, Tc * (1 + 1e-9));
      EXPECT_NEAR(o.P, n.P, 1e-7 * n.P);
      EXPECT_NEAR(o.u, n.u, 1e-7 * n.u);
      EXPECT_NEAR(o.s, n.s, 1e-7 * n.s);
      EXPECT_NEAR(o.cv, n.cv, 1e-6 * n.cv);
      continue;
    }
    for (double f : {1 + 1e-7, 1 - 1e-7}) {
      const Out n = eval(13, vc * f, r * Tc);
      EXPECT_NEAR(o.P, n.P, 1e-6 * n.P);
      EXPECT_NEAR(o.s, n.s, 1e-6 * n.s);
      EXPECT_NEAR(o.cv, n.cv, 1e-6 * n.cv);
      EXPECT_NEAR(o.dPdv, n.dPdv, 1e-5 * std::abs(n.dPdv));
      EXPECT_NEAR(o.dPdT, n.dPdT, 1e-6 * n.dPdT);
      EXPECT_NEAR(o.cp, n.cp, 1e-5 * n.cp);
    }
  }
}

// Ethanol's saturated liquid at 300 K (783.82 kg/m3, from equal pressure and
// Gibbs energy of the two phases) is at its vapour pressure, 8.84 kPa.  With
// exp(-delta^3) in rows 22-23 in place of the published exp(-delta^4) the same
// density gives about -94 kPa.
TEST(MultifluidEthanol, SaturatedLiquidPressure) {
  adata(23);
  const Out o = eval(23, 1 / 783.82, 300.0);
  EXPECT_NEAR(o.P, 0.00884, 0.0002);
}

}  // namespace
