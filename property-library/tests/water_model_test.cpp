// The water equation of state, its saturation line and inversions.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "subs_water.h"

using namespace brimo;

TEST(WaterEquation, CriticalAndTriplePoints) {
  const WaterConstants &k = sdatac();
  double P, u, h, s, dpdv, dpdt, cv, cp;
  spvt(P, k.vc, k.Tc, u, h, s, dpdv, dpdt, cv, cp);
  EXPECT_NEAR(P, 22.089, 1e-3);
  spvt(P, 0.0010002, 0.01, u, h, s, dpdv, dpdt, cv, cp);
  EXPECT_NEAR(u, 0.0, 0.01);
  EXPECT_NEAR(s, 0.0, 1e-4);
  EXPECT_NEAR(h, u + 1000 * P * 0.0010002, 1e-12);
  EXPECT_NEAR(cp, 4.21, 0.03);  // liquid near 0 C
  EXPECT_NEAR(k.Pmin, 1.286e-05, 1e-8);
}

TEST(WaterEquation, DerivativesAgreeWithDifferences) {
  // Superheated vapour, compressed liquid, dense fluid.
  const double pts[][2] = {{0.2, 300.0}, {0.00105, 120.0}, {0.004, 500.0}};
  for (const auto &p : pts) {
    const double v = p[0], T = p[1];
    double P, u, h, s, dpdv, dpdt, cv, cp, Pa, Pb, ua, ub, d[4];
    spvt(P, v, T, u, h, s, dpdv, dpdt, cv, cp);
    const double dv = v * 1e-6, dT = 1e-4;
    spvt(Pa, v + dv, T, ua, d[0], d[1], d[0], d[1], d[2], d[3]);
    spvt(Pb, v - dv, T, ub, d[0], d[1], d[0], d[1], d[2], d[3]);
    EXPECT_NEAR(dpdv, (Pa - Pb) / (2 * dv), 1e-5 * std::fabs(dpdv)) << v << " " << T;
    spvt(Pa, v, T + dT, ua, d[0], d[1], d[0], d[1], d[2], d[3]);
    spvt(Pb, v, T - dT, ub, d[0], d[1], d[0], d[1], d[2], d[3]);
    EXPECT_NEAR(dpdt, (Pa - Pb) / (2 * dT), 1e-5 * std::fabs(dpdt)) << v << " " << T;
    EXPECT_NEAR(cv, (ua - ub) / (2 * dT), 1e-5 * cv) << v << " " << T;
    double P2, dv2 = 7.0, dt2 = 8.0;
    sponly(3, P2, v, T, dv2, dt2);
    EXPECT_EQ(P2, P);
    EXPECT_EQ(dv2, dpdv);
    EXPECT_EQ(dt2, dpdt);
  }
}

// The equation evaluated column by column through srf, its own terms:
// P = rho R TK (1 + rho Q + rho^2 dQ/drho), Q = Q1 + (tau - tau_c) sum over
// j = 2..7 of Q_j (tau - 2.5)^(j-2), and dP/dT through dQ/dtau.  The
// isotherm sums the columns in another order and form, so it must agree to
// rounding, not bit for bit.
TEST(WaterEquation, IsothermAgreesWithColumnByColumnSums) {
  constexpr double kR = 0.46151, kTauC = 1.544912, kTauA = 2.5;
  for (double T : {0.01, 20.0, 150.0, 300.0, 374.136, 500.0, 1000.0}) {
    const double TK = T + 273.15, tau = 1000.0 / TK, f = tau - kTauC, t = tau - kTauA;
    const WaterIsotherm iso(T);
    // The virial coefficients are the isotherm's derivatives at rho = 0.
    double B, C, P0, d0[3];
    iso.virial(B, C);
    iso.pressure_in_rho(0.0, P0, d0);
    EXPECT_NEAR(B, d0[1] / (2.0 * d0[0]), 1e-13 * std::fabs(B)) << T;
    EXPECT_NEAR(C, d0[2] / (6.0 * d0[0]), 1e-12 * std::fabs(C)) << T;
    for (double rho : {1e-4, 0.01, 0.2, 0.317, 0.6, 0.9, 1.05}) {
      double q[7], dq[7], d2q[7];
      for (int j = 1; j <= 7; ++j) srf(rho, j, q[j - 1], dq[j - 1], d2q[j - 1]);
      double S = 0, S1 = 0, St = 0, S1t = 0;
      for (int j = 2; j <= 7; ++j) {
        S += q[j - 1] * std::pow(t, j - 2);
        S1 += dq[j - 1] * std::pow(t, j - 2);
        if (j >= 3) {
          St += (j - 2) * q[j - 1] * std::pow(t, j - 3);
          S1t += (j - 2) * dq[j - 1] * std::pow(t, j - 3);
        }
      }
      const double Q = q[0] + f * S, Qr = dq[0] + f * S1, Qt = S + f * St, Qrt = S1 + f * S1t;
      // The terms' own size: the liquid's pressure is a small difference.
      const double scale = rho * kR * TK * (1.0 + std::fabs(rho * Q) + std::fabs(rho * rho * Qr));
      const double P = rho * kR * TK * (1.0 + rho * Q + rho * rho * Qr);
      const double dpdt =
          rho * kR * (1.0 + rho * Q + rho * rho * Qr - rho * tau * (Qt + rho * Qrt));
      double Pi, dpdv, dpdti;
      iso.pressure(3, 0.001 / rho, Pi, dpdv, dpdti);
      EXPECT_NEAR(Pi, P, 1e-13 * scale) << T << " C, rho " << rho;
      EXPECT_NEAR(dpdti, dpdt, 1e-13 * scale / TK * 50.0) << T << " C, rho " << rho;
      // The density derivatives used by the curved steps, against differences.
      double d[3], da[3], db[3], Pa, Pb;
      iso.pressure_in_rho(rho, Pi, d);
      const double h = 1e-5 * rho;
      iso.pressure_in_rho(rho + h, Pa, da);
      iso.pressure_in_rho(rho - h, Pb, db);
      EXPECT_NEAR(d[0], -1e-3 * dpdv / (rho * rho), 1e-12 * std::fabs(d[0]) + 1e-13 * scale / rho);
      for (int k = 1; k < 3; ++k)
        EXPECT_NEAR(d[k], (da[k - 1] - db[k - 1]) / (2 * h),
                    1e-6 * (std::fabs(d[k]) + scale / std::pow(rho, k + 1)))
            << "order " << k + 1 << ", " << T << " C, rho " << rho;
    }
  }
}

TEST(WaterEquation, PressureOnlyLevelsLeaveOtherOutputs) {
  double P, dpdv = 7.0, dpdt = 8.0;
  sponly(1, P, 0.2, 300.0, dpdv, dpdt);
  EXPECT_EQ(dpdv, 7.0);
  EXPECT_EQ(dpdt, 8.0);
  sponly(2, P, 0.2, 300.0, dpdv, dpdt);
  EXPECT_NE(dpdv, 7.0);
  EXPECT_EQ(dpdt, 8.0);
}

TEST(WaterEquation, ShortColumnsUseRowsOneToFourAndNineTen) {
  // Column 3: A(1..4, 3) = 6.8335354, -26.149751, 65.326396, -26.181978;
  // A(9, 3) = -137.46618, A(10, 3) = -733.96848.
  const double rho = 0.7, d = rho - 1.0, e = std::exp(-4.8 * rho);
  const double expect = 6.8335354 - 26.149751 * d + 65.326396 * d * d - 26.181978 * d * d * d +
                        e * (-137.46618 - 733.96848 * rho);
  double Q, dQ, d2Q;
  srf(rho, 3, Q, dQ, d2Q);
  EXPECT_NEAR(Q, expect, 1e-12 * std::fabs(expect));
}

TEST(WaterSaturation, PressureAndTemperature) {
  const WaterConstants &k = sdatac();
  double T = 100.0, P, dpdt;
  spsatc(T, P, dpdt);
  EXPECT_NEAR(P, 0.10132, 2e-4);
  T = 0.01;  // vaporization branch: meets the triple-point pressure
  spsatc(T, P, dpdt);
  EXPECT_DOUBLE_EQ(P, k.Ptp);
  T = -10.0;  // sublimation branch (ice: about 260 Pa)
  spsatc(T, P, dpdt);
  EXPECT_NEAR(P, 0.0002601, 1e-7);
  T = -50.0;
  spsatc(T, P, dpdt);
  EXPECT_EQ(T, -40.0);
  EXPECT_DOUBLE_EQ(P, k.Pmin);

  P = 0.101325;
  ASSERT_TRUE(stsatc(T, P, dpdt));
  EXPECT_NEAR(T, 100.0, 0.02);
  P = 30.0;
  ASSERT_TRUE(stsatc(T, P, dpdt));
  EXPECT_EQ(P, k.Pc);
  EXPECT_NEAR(T, k.Tc, 1e-6);
  // Inverse of each other, on both branches and at the triple point.
  for (double T0 : {-39.0, -10.0, 0.005, 0.01, 0.02, 25.0, 100.0, 250.0, 370.0, 374.0}) {
    double t = T0, p, tb;
    spsatc(t, p, dpdt);
    ASSERT_TRUE(stsatc(tb, p, dpdt));
    EXPECT_NEAR(tb, T0, 1e-9) << T0;
    EXPECT_EQ(tb < k.Ttp, T0 < k.Ttp) << T0;
  }
}

TEST(WaterSaturation, SaturatedStates) {
  double T = 100.0, P;
  WaterSat sat;
  ASSERT_TRUE(ssatc(1, T, P, sat));
  EXPECT_NEAR(sat.hfg, 2257.0, 0.5);
  EXPECT_NEAR(sat.vf, 0.0010435, 1e-6);
  EXPECT_NEAR(sat.vg, 1.673, 1e-3);
  EXPECT_DOUBLE_EQ(sat.sfg, sat.sg - sat.sf);

  T = -10.0;  // below the triple point the f state is the saturated solid
  ASSERT_TRUE(ssatc(1, T, P, sat));
  EXPECT_NEAR(sat.vf, 0.001089, 1e-6);
  EXPECT_NEAR(sat.hf, -354.0, 0.5);

  P = 22.0893486063217;  // option 2 at Pc gives Tc
  ASSERT_TRUE(ssatc(2, T, P, sat));
  EXPECT_NEAR(T, 374.136, 1e-6);
}

TEST(WaterSaturation, VolumeSolverSpecialCases) {
  // Near the critical point the saturated-liquid volume is a linear fit and
  // the given pressure is kept.
  double P = 21.9, v, u, h, s, dpdv, dpdt, cv, cp;
  ASSERT_TRUE(svptc(P, v, 373.5, u, h, s, kWaterSatLiquid, dpdv, dpdt, cv, cp));
  EXPECT_DOUBLE_EQ(v, 0.001 * (0.371 * 373.5 - 135.87));
  EXPECT_EQ(P, 21.9);

  // A phase code outside 0..6 writes nothing.
  P = 1.0, v = u = h = s = dpdv = dpdt = cv = cp = -3.0;
  svptc(P, v, 100.0, u, h, s, 7, dpdv, dpdt, cv, cp);
  for (double w : {v, u, h, s, dpdv, dpdt, cv, cp}) EXPECT_EQ(w, -3.0);
  EXPECT_EQ(P, 1.0);

  // The solid: formulas of T, u = h - 1000 P v at the given P.
  P = 0.5;
  ASSERT_TRUE(svptc(P, v, -10.0, u, h, s, kWaterSolid, dpdv, dpdt, cv, cp));
  EXPECT_NEAR(v, 0.001089, 1e-6);
  EXPECT_DOUBLE_EQ(u, h - 1000 * 0.5 * v);

  // The volume found reproduces the pressure to far better than the
  // tolerance (the converged step is taken).
  for (int phase : {kWaterDense, kWaterLiquid, kWaterVapour}) {
    const double Pg = phase == kWaterDense ? 30.0 : phase == kWaterLiquid ? 5.0 : 0.05;
    const double T = phase == kWaterDense ? 450.0 : 150.0;
    P = Pg;
    ASSERT_TRUE(svptc(P, v, T, u, h, s, phase, dpdv, dpdt, cv, cp));
    EXPECT_NEAR(P, Pg, 1e-12 * Pg) << phase;
  }
}

TEST(WaterSaturation, TemperatureFromPressureAndVolume) {
  double T, u, h, s, dpdv, dpdt, cv, cp, P;
  ASSERT_TRUE(stpv(1.0, 0.257944095, T, u, h, s, dpdv, dpdt, cv, cp));
  EXPECT_NEAR(T, 300.0, 1e-5);
  spvt(P, 0.257944095, T, u, h, s, dpdv, dpdt, cv, cp);
  EXPECT_NEAR(P, 1.0, 1e-8);
}
