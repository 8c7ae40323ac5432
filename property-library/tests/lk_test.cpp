// Generalized compressibility charts (Lee-Kesler): chart points, limits,
// the missing-value refusal, saturation and its fugacity consistency.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "brimo_tables.h"
#include "reference_data.h"
#include "nlk.h"

namespace {

struct Chart {
  double Tr, Pr;
  int phase = -1;
  double v[12];  // Z DH DS FP of the fluid, simple fluid, deviation
};

Chart zmtp(double Tr, double Pr, double omega) {
  Chart c{Tr, Pr, -1, {}};
  for (double &x : c.v) x = -123.0;  // stale values a caller might hold
  double *v = c.v;
  ZMTP_EXPORT(&c.Tr, &c.Pr, &omega, &c.phase, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7,
              v + 8, v + 9, v + 10, v + 11);
  return c;
}

struct Sat {
  int option;
  double Tr, Pr, x;
  int phase = -1;
  double v[32];  // mix, f, fg, g, f0, f1, g0, g1 (Z DH DS FP each)
};

Sat zmtpx(int option, double Tr, double Pr, double omega, double x = 0.5) {
  Sat s{option, Tr, Pr, x, -1, {}};
  for (double &q : s.v) q = -123.0;
  double *v = s.v;
  ZMTPX_EXPORT(&s.option, &s.Tr, &s.Pr, &omega, &s.x, &s.phase, v, v + 1, v + 2, v + 3, v + 4,
               v + 5, v + 6, v + 7, v + 8, v + 9, v + 10, v + 11, v + 12, v + 13, v + 14, v + 15,
               v + 16, v + 17, v + 18, v + 19, v + 20, v + 21, v + 22, v + 23, v + 24, v + 25,
               v + 26, v + 27, v + 28, v + 29, v + 30, v + 31);
  return s;
}

nlohmann::json lkData() { return brimo_test::readReferenceJson("lee-kesler/lee-kesler.json"); }

}  // namespace

// At the critical point both fluids sit at their critical volume; the
// published tables give Z(0) = 0.2901 and Z(1) = -0.0879 there.
TEST(LeeKesler, CriticalPoint) {
  const auto d = lkData()["equation_at_critical_point"];
  const Chart c = zmtp(1.0, 1.0, 0.25);
  EXPECT_EQ(c.phase, 1);
  EXPECT_NEAR(c.v[4], 0.2901, 5e-5);
  EXPECT_NEAR(c.v[8], -0.0879, 5e-5);
  const char *names[4] = {"Z", "DH", "DS", "FP"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(c.v[4 + i], double(d["simple"][names[i]]), 1e-12) << names[i];
    EXPECT_NEAR(c.v[8 + i], double(d["deviation_terms"][names[i]]), 1e-12) << names[i];
    EXPECT_NEAR(c.v[i], c.v[4 + i] + 0.25 * c.v[8 + i], 1e-12);
  }
}

// Z, departures and fugacity at chart points (Tr, Pr) on the dense, vapour
// and liquid branches, from the published equation and constants.
TEST(LeeKesler, ChartPoints) {
  const auto pts = lkData()["check_values"]["points"];
  ASSERT_GE(pts.size(), 4u);
  const char *names[4] = {"Z", "DH", "DS", "FP"};
  for (const auto &p : pts) {
    for (double omega : {0.0, 0.05, 0.5}) {
      const Chart c = zmtp(p["Tr"], p["Pr"], omega);
      ASSERT_NE(c.phase, 0);
      // The branch follows the fluid's own saturation pressure: the points
      // are on their named branch for omega 0 and for some other omegas.
      const int branch = p["branch"] == "liquid" ? 2 : (double(p["Tr"]) >= 1 ? 1 : 5);
      if (omega == 0.0) { EXPECT_EQ(c.phase, branch); }
      if (c.phase != branch) continue;
      for (int i = 0; i < 4; ++i) {
        const double s = p["simple"][names[i]], dv = p["deviation"][names[i]];
        EXPECT_NEAR(c.v[4 + i], s, 1e-6 * (1 + std::fabs(s))) << p["Tr"] << " " << names[i];
        EXPECT_NEAR(c.v[8 + i], dv, 1e-6 * (1 + std::fabs(dv))) << p["Tr"] << " " << names[i];
        EXPECT_NEAR(c.v[i], s + omega * dv, 1e-6 * (1 + std::fabs(s)));
      }
    }
  }
}

// Held inputs are written back; out-of-range values behave as the limit.
TEST(LeeKesler, LimitsWrittenBack) {
  struct Case {
    double Tr, Pr, TrOut, PrOut;
  } cases[] = {{1.2, 0.0, 1.2, 1.0},   {1.2, -3.0, 1.2, 1.0}, {1.2, 20.0, 1.2, 10.0},
               {0.1, 0.5, 0.3, 0.5},   {7.0, 2.0, 5.0, 2.0},  {5.0, 10.0, 5.0, 10.0}};
  for (const auto &k : cases) {
    const Chart c = zmtp(k.Tr, k.Pr, 0.1);
    EXPECT_EQ(c.Tr, k.TrOut);
    EXPECT_EQ(c.Pr, k.PrOut);
    EXPECT_NE(c.phase, 0);
    const Chart ref = zmtp(k.TrOut, k.PrOut, 0.1);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(c.v[i], ref.v[i]);
  }
}

// No result: every output carries the missing value, never a stale one.
TEST(LeeKesler, NoResultIsMarkedMissing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  double onLine;
  brimo::zpsat(onLine, 0.8, 0.2);
  struct Case {
    double Tr, Pr, omega;
  } cases[] = {{0.8, onLine, 0.2}, {nan, 1.0, 0.1}, {1.2, nan, 0.1}, {1.2, 1.0, inf}, {inf, 1.0, 0.0}};
  for (const auto &k : cases) {
    const Chart c = zmtp(k.Tr, k.Pr, k.omega);
    EXPECT_EQ(c.phase, 0) << k.Tr << " " << k.Pr;
    for (double v : c.v) EXPECT_EQ(v, brimo::kChartMissing);
  }
  const Sat s = zmtpx(1, nan, 0.5, 0.1);
  EXPECT_EQ(s.phase, 0);
  for (double v : s.v) EXPECT_EQ(v, brimo::kChartMissing);
}

// The deviation terms do not depend on omega; omega 0 gives the simple fluid.
TEST(LeeKesler, OmegaEntersLinearly) {
  for (double Tr : {0.6, 0.95, 1.3}) {
    const Chart a = zmtp(Tr, 0.3, 0.0), b = zmtp(Tr, 0.3, 0.05);
    ASSERT_EQ(a.phase, b.phase);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(a.v[i], a.v[4 + i]);
      EXPECT_EQ(a.v[8 + i], b.v[8 + i]);
    }
  }
}

// Every branch's volume reproduces the requested pressure.
TEST(LeeKesler, VolumeOnEachBranch) {
  struct Case {
    int flag, phase;
    double Tr, Pr;
  } cases[] = {{0, 1, 1.5, 2.0}, {1, 1, 1.05, 8.0}, {0, 1, 4.9, 0.01}, {0, 2, 0.7, 0.5},
               {1, 2, 0.35, 9.0}, {0, 5, 0.9, 0.5}, {1, 5, 0.5, 1e-5},  {1, 3, 0.95, 0.8}};
  for (const auto &k : cases) {
    double vr, Z, FP, DH, DS, dPdv, extra;
    int phase = k.phase;
    ASSERT_TRUE(brimo::zvpt(k.flag, k.Pr, vr, k.Tr, Z, FP, DH, DS, dPdv, extra, phase))
        << k.flag << " " << k.Tr << " " << k.Pr;
    double Pr;
    brimo::zpvt(k.flag, Pr, vr, k.Tr, Z, FP, DH, DS, dPdv, extra);
    // Converged in pressure or in volume (steep liquid isotherms).
    EXPECT_TRUE(std::fabs(Pr - k.Pr) <= 2e-7 * k.Pr || std::fabs((Pr - k.Pr) / dPdv) <= 2e-7 * vr)
        << k.flag << " " << k.Tr << " " << k.Pr;
    EXPECT_LT(dPdv, 0.0);
  }
}

TEST(LeeKesler, SpinodalAndSaturationPressure) {
  for (int flag = 0; flag < 2; ++flag) {
    for (int mode = 1; mode <= 2; ++mode) {
      double Pr, vr;
      ASSERT_TRUE(brimo::zpeak(flag, 0.8, Pr, vr, mode));
      double Z, FP, DH, DS, dPdv, extra, P2;
      brimo::zpvt(flag, P2, vr, 0.8, Z, FP, DH, DS, dPdv, extra);
      EXPECT_NEAR(dPdv, 0.0, 1e-3 * 0.8 / (vr * vr));
    }
    double Pr, vr;
    EXPECT_FALSE(brimo::zpeak(flag, 1.2, Pr, vr, 1));  // no spinodal above Tr = 1
  }
  double P;
  brimo::zpsat(P, 1.3, 0.2);
  EXPECT_EQ(P, 1.0);
  double Tr;
  brimo::ztsat(0.3, Tr, 0.2);
  brimo::zpsat(P, Tr, 0.2);
  EXPECT_NEAR(P, 0.3, 1e-6);
}

// Saturation through ZMTPX_EXPORT: written-back pressure or temperature,
// the groups' relations, and option and range holding.
TEST(LeeKesler, SaturationExport) {
  const double omega = 0.2;
  const Sat s = zmtpx(1, 0.7, 0.0, omega, 0.25);
  ASSERT_EQ(s.phase, 5);
  double Ps;
  brimo::zpsat(Ps, 0.7, omega);
  EXPECT_EQ(s.Pr, Ps);
  for (int i = 0; i < 4; ++i) {
    const double f = s.v[4 + i], fg = s.v[8 + i], g = s.v[12 + i];
    EXPECT_NEAR(fg, g - f, 1e-12);
    if (i < 3) { EXPECT_NEAR(s.v[i], f + 0.25 * fg, 1e-12); }
    EXPECT_NEAR(f, s.v[16 + i] + omega * s.v[20 + i], 1e-12);
    EXPECT_NEAR(g, s.v[24 + i] + omega * s.v[28 + i], 1e-12);
  }
  EXPECT_EQ(s.v[7], s.v[15]);  // liquid FP = vapour FP
  EXPECT_EQ(s.v[3], s.v[15]);
  EXPECT_LT(s.v[4], 0.1);      // liquid Z
  EXPECT_GT(s.v[12], 0.8);     // vapour Z

  const Sat p = zmtpx(2, 0.0, 0.4, omega);
  EXPECT_EQ(p.phase, 5);
  brimo::zpsat(Ps, p.Tr, omega);
  EXPECT_NEAR(Ps, 0.4, 1e-6);

  struct Case {
    int option;
    double Tr, Pr, x;
    int optionOut;
    double TrOut, PrOut, xOut;
    int phase;
  } cases[] = {
      {1, 1.0, 0.0, 0.5, 1, 1.0, 1.0, 0.5, 1},   // critical point
      {1, 1.7, 0.0, 0.5, 1, 1.0, 1.0, 0.5, 1},   // Tr held to 1
      {2, 0.5, 3.0, 0.5, 2, 1.0, 1.0, 0.5, 1},   // Pr held to 1
      {2, 0.5, -1.0, 2.0, 2, 1.0, 1.0, 1.0, 1},  // x held to 1
      {7, 2.0, 0.5, -1.0, 1, 1.0, 1.0, 0.0, 1},  // option 1, Tr held
      {1, 0.1, 0.0, 0.5, 1, 0.3, -1, 0.5, 5},    // Tr held to 0.3
  };
  for (const auto &k : cases) {
    const Sat r = zmtpx(k.option, k.Tr, k.Pr, omega, k.x);
    EXPECT_EQ(r.option, k.optionOut);
    EXPECT_EQ(r.Tr, k.TrOut);
    if (k.PrOut > 0) { EXPECT_EQ(r.Pr, k.PrOut); }
    EXPECT_EQ(r.x, k.xOut);
    EXPECT_EQ(r.phase, k.phase);
    if (k.phase == 1) {
      for (int i = 0; i < 4; ++i) EXPECT_EQ(r.v[4 + i], r.v[12 + i]);
    }
  }
}

// Saturation consistency: on each side of the correlation's saturation
// pressure the chart's own liquid and vapour fugacities agree (equal
// fugacity of both phases), and the saturation groups match them.
TEST(LeeKesler, EqualFugacityAtSaturation) {
  for (double omega : {0.0, 0.2, 0.3978}) {
    for (double Tr : {0.5, 0.6, 0.7, 0.8, 0.9, 0.97}) {
      double Ps;
      brimo::zpsat(Ps, Tr, omega);
      const Chart liq = zmtp(Tr, Ps * (1 + 1e-9), omega);
      const Chart vap = zmtp(Tr, Ps * (1 - 1e-9), omega);
      ASSERT_EQ(liq.phase, 2);
      ASSERT_EQ(vap.phase, 5);
      EXPECT_NEAR(liq.v[3], vap.v[3], 0.005) << omega << " " << Tr;
      const Sat s = zmtpx(1, Tr, 0, omega);
      EXPECT_NEAR(s.v[4], liq.v[0], 1e-6);   // saturated liquid Z
      EXPECT_NEAR(s.v[12], vap.v[0], 1e-6);  // saturated vapour Z
      EXPECT_NEAR(s.v[15], vap.v[3], 1e-6);
    }
  }
}

// A saturation lies below the critical point, 0 < Pr < 1.  Where the vapour
// pressure correlation, far from the omega it was fitted for, gives a
// pressure at or above Pc, there is no result: phase 0, every output the
// missing value and the given values as passed.
TEST(LeeKesler, SaturationAboveCriticalPressureIsNoResult) {
  const Sat r = zmtpx(1, 0.263, 98.2, -0.65);
  EXPECT_EQ(r.phase, 0);
  EXPECT_EQ(r.Tr, 0.263);
  EXPECT_EQ(r.Pr, 98.2);
  for (double q : r.v) EXPECT_EQ(q, brimo::kChartMissing);

  int found = 0;
  for (double omega = -0.95; omega < 2.0; omega += 0.25)
    for (double Tr = 0.3; Tr < 1.0; Tr += 0.05) {
      const Sat s = zmtpx(1, Tr, 0.0, omega);
      if (s.phase == 0) continue;
      ++found;
      EXPECT_EQ(s.phase, 5);
      EXPECT_GT(s.Pr, 0.0) << "Tr " << Tr << " omega " << omega;
      EXPECT_LT(s.Pr, 1.0) << "Tr " << Tr << " omega " << omega;
    }
  EXPECT_GT(found, 100);
}
