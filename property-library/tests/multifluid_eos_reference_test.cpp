// Every multi-fluid equation against an independent evaluation of its
// published form (multifluid_reference.h): pressure, u, h, s, cv, cp and the
// two pressure derivatives at a handful of states per fluid, to 1e-9 relative.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "multifluid_reference.h"
#include "subs_multifluid_data.h"
#include "subs_multifluid_eos.h"

using namespace brimo;

namespace {

struct State {
  double v, T;
};

// Dilute gas, supercritical, dense supercritical, vapour below Tc, liquid and a
// state near the critical point; T held to the fluid's range.
std::vector<State> states(int fluid) {
  adata(fluid);
  const double vc = FIXSTA[kVc], Tc = FIXSTA[kTc], Tmax = FIXSTA[kTmax], Ttp = FIXSTA[kTtp];
  auto T = [&](double r) { return std::clamp(r * Tc, 1.05 * Ttp, Tmax); };
  return {{100 * vc, T(1.2)},  {2 * vc, T(1.5)},      {0.7 * vc, T(1.1)}, {30 * vc, T(0.8)},
          {0.36 * vc, T(0.6)}, {1.02 * vc, T(1.005)}, {vc / 1.1, T(0.85)}};
}

void expect_close(double got, double want, double scale, const char *what, int fluid,
                  const State &st) {
  const double tol = 1e-9 * std::max(std::abs(want), scale);
  EXPECT_NEAR(got, want, tol) << what << " of fluid " << fluid << " at v = " << st.v
                              << " m3/kg, T = " << st.T << " K";
}

class MultifluidReference : public ::testing::TestWithParam<int> {};

TEST_P(MultifluidReference, PropertiesMatchPublishedForm) {
  const int n = GetParam();
  ASSERT_FALSE(mfref::data(n).is_null()) << mfref::data_path(n);
  for (const State &st : states(n)) {
    adata(n);
    double P, u, h, s, dPdv, dPdT, cv, cp;
    apvt(n, P, st.v, st.T, u, h, s, dPdv, dPdT, cv, cp);
    const mfref::Props ref = mfref::reference(n, st.v, st.T);
    const double Rm = n == 1 ? 0.48821407 : FIXSTA[kRm];
    // Energies and entropies have arbitrary zeros: a near-zero value is
    // compared on the scale of R T (or R) instead.
    expect_close(P, ref.P, 1e-9, "P", n, st);
    expect_close(u, ref.u, 1e-3 * Rm * st.T, "u", n, st);
    expect_close(h, ref.h, 1e-3 * Rm * st.T, "h", n, st);
    expect_close(s, ref.s, 1e-3 * Rm, "s", n, st);
    expect_close(cv, ref.cv, 0, "cv", n, st);
    expect_close(cp, ref.cp, 0, "cp", n, st);
    expect_close(dPdv, ref.dPdv, 0, "dPdv", n, st);
    expect_close(dPdT, ref.dPdT, 0, "dPdT", n, st);
  }
}

INSTANTIATE_TEST_SUITE_P(AllFluids, MultifluidReference, ::testing::Range(1, 29));

// The three modified Benedict-Webb-Rubin fluids: the 37-row Helmholtz form
// gives the pressure of the published 32-coefficient equation itself
// (pressure in bar, density in mol/dm3, exp(-(rho/rhoc)^2)).
TEST(MultifluidReference, MbwrPressureEqualsPublishedEquation) {
  for (int n : {7, 10, 12}) {
    const auto &m = mfref::data(n)["equation"]["mbwr_published"];
    std::vector<double> b = m["b1_to_b32"].get<std::vector<double>>();
    b.insert(b.begin(), 0.0);                             // b[1]..b[32]
    const double R = double(m["R_J_per_mol_K"]) / 100.0;  // dm3 bar/(mol K)
    const double rhoc = m["rhoc_mol_per_dm3"];
    for (const State &st : states(n)) {
      adata(n);
      const double rho = 1.0 / (st.v * FIXSTA[kM]);  // kmol/m3 = mol/dm3
      const double T = st.T, T2 = T * T, T3 = T2 * T, T4 = T3 * T;
      const double a[16] = {0,
                            R * T,
                            b[1] * T + b[2] * std::sqrt(T) + b[3] + b[4] / T + b[5] / T2,
                            b[6] * T + b[7] + b[8] / T + b[9] / T2,
                            b[10] * T + b[11] + b[12] / T,
                            b[13],
                            b[14] / T + b[15] / T2,
                            b[16] / T,
                            b[17] / T + b[18] / T2,
                            b[19] / T2,
                            b[20] / T2 + b[21] / T3,
                            b[22] / T2 + b[23] / T4,
                            b[24] / T2 + b[25] / T3,
                            b[26] / T2 + b[27] / T4,
                            b[28] / T2 + b[29] / T3,
                            b[30] / T2 + b[31] / T3 + b[32] / T4};
      double P_bar = 0;
      for (int k = 1; k <= 9; ++k) P_bar += a[k] * std::pow(rho, k);
      const double F = std::exp(-(rho / rhoc) * (rho / rhoc));
      for (int k = 10; k <= 15; ++k) P_bar += F * a[k] * std::pow(rho, 2 * k - 17);
      double P, u, h, s, dPdv, dPdT, cv, cp;
      apvt(n, P, st.v, st.T, u, h, s, dPdv, dPdT, cv, cp);
      // The published reducing density and 1/(vc M) differ by about 1e-8
      // relative in the stored vc; the exponential factor inherits that.
      EXPECT_NEAR(P, P_bar / 10.0, 1e-7 * std::abs(P_bar / 10.0) + 1e-9)
          << "fluid " << n << " v " << st.v << " T " << st.T;
    }
  }
}

}  // namespace
