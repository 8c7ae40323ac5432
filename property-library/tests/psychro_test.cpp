// Moist air: published table values at 101.325 kPa, the pairs' round trips,
// the edge cases and the refusals of states that have no moist air.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "brimo_tables.h"
#include "nmoair.h"

namespace {

constexpr float kMissing = 3.42132e20f;

struct Moist {
  int job = 2, unit = 1;
  float T = 0, Twet = 0, P = 0.101325f, ht = 0, w = 0, phi = 0, Tdew = 0;
  float omf = -1, ha = -1, sa = -1, hv = -1, sv = -1, Yv = -1, st = -1, Pv = -1, Pa = -1,
        Rmix = -1, v = -1;
  int status = -9;
};

Moist run(Moist m) {
  PSYCHROX(&m.job, &m.unit, &m.T, &m.Twet, &m.P, &m.ht, &m.w, &m.phi, &m.Tdew, &m.omf, &m.ha,
           &m.sa, &m.hv, &m.sv, &m.Yv, &m.st, &m.Pv, &m.Pa, &m.Rmix, &m.v, &m.status);
  return m;
}

Moist tphi(float T, float phi, float P = 0.101325f) {
  Moist m;
  m.job = 2;
  m.T = T;
  m.phi = phi;
  m.P = P;
  return run(m);
}

}  // namespace

// ASHRAE Handbook - Fundamentals (2017), chapter 1, Table 2 (moist air at
// 101.325 kPa) and Table 3 (saturation pressure of water).  The model is an
// ideal mixture without the enhancement factor (about 0.45 % in Ws).
TEST(PsychroAshrae, SaturationAt101325) {
  struct Row {
    float T;
    double Ws;   // kg/kg dry air; 0: not checked
    double Pws;  // kPa
  } rows[] = {{-10.0f, 0, 0.25987}, {0.0f, 0.003789, 0.61115}, {10.0f, 0.007661, 1.2282},
              {20.0f, 0.014758, 2.3392}, {30.0f, 0.027329, 4.2467}, {40.0f, 0, 7.3844},
              {60.0f, 0, 19.946},  {80.0f, 0, 47.416}};
  for (const auto &r : rows) {
    const Moist m = tphi(r.T, 100.0f);
    ASSERT_EQ(m.status, 0) << r.T;
    EXPECT_NEAR(m.Pv, r.Pws, 0.005 * r.Pws) << r.T;
    if (r.Ws > 0) { EXPECT_NEAR(m.w, r.Ws, 0.005 * r.Ws) << r.T; }
  }
  // 20 C: dry-air volume 0.8301, saturated volume 0.8497 m3/kg dry air,
  // saturated enthalpy 57.555 kJ/kg above dry air at 0 C.
  const Moist sat = tphi(20.0f, 100.0f), dry = tphi(20.0f, 0.0f), dry0 = tphi(0.0f, 0.0f);
  EXPECT_NEAR(sat.w, 0.01475, 0.005 * 0.01475);
  EXPECT_NEAR(dry.v, 0.8301, 0.005 * 0.8301);
  EXPECT_NEAR(sat.v, 0.8497, 0.005 * 0.8497);
  EXPECT_NEAR(sat.ht - dry0.ht, 57.555, 0.005 * 57.555);
  // The enthalpy datum: dry air at -20 C.
  EXPECT_NEAR(tphi(-20.0f, 0.0f).ht, 0.0f, 1e-3);
}

// Every pair reproduces the state it was taken from.
TEST(Psychro, PairsRoundTrip) {
  for (auto [T, phi] : {std::pair{20.0f, 50.0f}, {35.0f, 30.0f}, {-10.0f, 80.0f}, {5.0f, 95.0f}}) {
    const Moist ref = tphi(T, phi);
    ASSERT_EQ(ref.status, 0);
    for (int job = 1; job <= 8; ++job) {
      Moist m;
      m.job = job;
      m.T = ref.T;
      m.Twet = ref.Twet;
      m.ht = ref.ht;
      m.w = ref.w;
      m.phi = ref.phi;
      m.Tdew = ref.Tdew;
      const Moist r = run(m);
      ASSERT_EQ(r.status, 0) << "job " << job << " T " << T;
      EXPECT_NEAR(r.T, ref.T, 0.01) << job;
      EXPECT_NEAR(r.w, ref.w, 2e-4 * ref.w + 1e-7) << job;
      EXPECT_NEAR(r.phi, ref.phi, 0.05) << job;
      EXPECT_NEAR(r.Twet, ref.Twet, 0.01) << job;
      EXPECT_NEAR(r.Tdew, ref.Tdew, 0.01) << job;
      EXPECT_NEAR(r.ht, ref.ht, 0.02) << job;
      EXPECT_NEAR(r.Pa + r.Pv, 1000.0f * r.P, 1e-3);
    }
  }
}

TEST(Psychro, SaturationEdges) {
  // Saturated air: wet bulb and dew point equal the dry bulb.
  const Moist s = tphi(25.0f, 100.0f);
  ASSERT_EQ(s.status, 0);
  EXPECT_NEAR(s.Twet, 25.0f, 0.01);
  EXPECT_NEAR(s.Tdew, 25.0f, 0.01);
  EXPECT_EQ(s.omf, 0.0f);

  // w above saturation: the excess is liquid (omf).
  Moist m;
  m.job = 1;
  m.T = 25.0f;
  m.w = s.w + 0.005f;
  const Moist o = run(m);
  ASSERT_EQ(o.status, 0);
  EXPECT_NEAR(o.phi, 100.0f, 1e-3);
  EXPECT_NEAR(o.omf, 0.005f, 1e-5);
  EXPECT_NEAR(o.w, s.w, 1e-6);
  EXPECT_NEAR(o.Tdew, 25.0f, 0.01);

  // ht above the saturated enthalpy.
  m = Moist{};
  m.job = 4;
  m.T = 25.0f;
  m.ht = s.ht + 10.0f;
  const Moist h = run(m);
  ASSERT_EQ(h.status, 0);
  EXPECT_GT(h.omf, 0.0f);
  EXPECT_EQ(h.Twet, 25.0f);
  EXPECT_EQ(h.Tdew, 25.0f);

  // (ht, w) beyond saturation: status 2, and nothing written.
  m = Moist{};
  m.job = 5;
  m.ht = s.ht;
  m.w = 2.0f * s.w;
  m.Twet = 777.0f;
  const Moist b = run(m);
  EXPECT_EQ(b.status, 2);
  EXPECT_EQ(b.Twet, 777.0f);
  EXPECT_EQ(b.T, m.T);
  EXPECT_EQ(b.phi, m.phi);

  // Below the steam equation's range the dry bulb is raised to -40 C.
  m = Moist{};
  m.job = 1;
  m.T = -50.0f;
  m.w = 0.00005f;
  const Moist c = run(m);
  ASSERT_EQ(c.status, 0);
  EXPECT_EQ(c.T, -40.0f);

  // Dry air: no dew point and no vapour entropy, shown as missing.
  const Moist d = tphi(20.0f, 0.0f);
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.Tdew, kMissing);
  EXPECT_EQ(d.sv, kMissing);
  EXPECT_EQ(d.w, 0.0f);
  EXPECT_LT(d.Twet, 20.0f);
}

TEST(Psychro, UnitCodes) {
  const Moist si = tphi(20.0f, 50.0f);
  Moist e;
  e.unit = 2;
  e.T = 68.0f;
  e.phi = 50.0f;
  e.P = 14.695949f;
  e = run(e);
  ASSERT_EQ(e.status, 0);
  EXPECT_EQ(e.unit, 2);
  EXPECT_NEAR(e.P, 14.695949f, 1e-4);
  EXPECT_NEAR(e.w, si.w, 1e-6);
  EXPECT_NEAR(e.Twet, 1.8f * si.Twet + 32.0f, 1e-3);
  EXPECT_NEAR(e.Tdew, 1.8f * si.Tdew + 32.0f, 1e-3);
  EXPECT_NEAR(e.ht, si.ht / 2.326f, 1e-3);
  EXPECT_NEAR(e.st, si.st / 4.1868f, 1e-5);
  EXPECT_NEAR(e.Pa + e.Pv, e.P, 1e-4);
  // ft3/lbm dry air: 1 ft3/lbm = 0.3048^3 m3 / 0.45359237 kg = 0.0624280 m3/kg.
  EXPECT_NEAR(e.v, si.v / 0.0624280f, 2e-4);

  // Unit code 0: P read as psia, SI otherwise, 1 written back.
  Moist z;
  z.unit = 0;
  z.T = 20.0f;
  z.phi = 50.0f;
  z.P = 14.695949f;
  z = run(z);
  ASSERT_EQ(z.status, 0);
  EXPECT_EQ(z.unit, 1);
  EXPECT_NEAR(z.P, 0.101325f, 1e-6);
  EXPECT_NEAR(z.w, si.w, 1e-6);
}

// Refusals: status 4 and the caller's values left as they were.
TEST(Psychro, Refusals) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char *what;
    int job;
    float T, Twet, P, ht, w, phi, Tdew;
  } cases[] = {
      {"job 0", 0, 20, 0, 0.101325f, 0, 0.01f, 50, 0},
      {"job 9", 9, 20, 0, 0.101325f, 0, 0.01f, 50, 0},
      {"T below -60", 1, -61, 0, 0.101325f, 0, 0.001f, 0, 0},
      {"T above 200", 2, 201, 0, 0.101325f, 0, 0, 10, 0},
      {"negative w", 1, 20, 0, 0.101325f, 0, -0.001f, 0, 0},
      {"phi above 100", 2, 20, 0, 0.101325f, 0, 0, 101, 0},
      {"phi below 0", 2, 20, 0, 0.101325f, 0, 0, -1, 0},
      {"wet bulb above dry bulb", 3, 20, 21, 0.101325f, 0, 0, 0, 0},
      {"wet bulb below -60", 3, 20, -61, 0.101325f, 0, 0, 0, 0},
      {"wet bulb gives negative w", 3, 30, 5, 0.101325f, 0, 0, 0, 0},
      {"ht below dry air", 4, 20, 0, 0.101325f, 10, 0, 0, 0},
      {"job 5 negative w", 5, 0, 0, 0.101325f, 50, -0.01f, 0, 0},
      {"dew point above dry bulb", 8, 20, 0, 0.101325f, 0, 0, 0, 25},
      {"vapour pressure reaches P (job 2)", 2, 120, 0, 0.101325f, 0, 0, 90, 0},
      {"vapour pressure reaches P (job 8)", 8, 150, 0, 0.101325f, 0, 0, 0, 110},
      {"saturation above P", 2, 20, 0, 0.002f, 0, 0, 100, 0},
      {"job 6 phi 0", 6, 0, 0, 0.101325f, 50, 0, 0, 0},
      {"job 7 phi 0", 7, 0, 0, 0.101325f, 0, 0.01f, 0, 0},
      {"P zero", 2, 20, 0, 0.0f, 0, 0, 50, 0},
      {"P negative", 2, 20, 0, -0.1f, 0, 0, 50, 0},
      {"T not a number", 2, nan, 0, 0.101325f, 0, 0, 50, 0},
      {"phi not a number", 2, 20, 0, 0.101325f, 0, 0, nan, 0},
      {"P not a number", 1, 20, 0, nan, 0, 0.01f, 0, 0},
      {"w infinite", 7, 0, 0, 0.101325f, 0, std::numeric_limits<float>::infinity(), 50, 0},
  };
  for (const auto &c : cases) {
    Moist m;
    m.job = c.job;
    m.T = c.T;
    m.Twet = c.Twet;
    m.P = c.P;
    m.ht = c.ht;
    m.w = c.w;
    m.phi = c.phi;
    m.Tdew = c.Tdew;
    const Moist r = run(m);
    EXPECT_EQ(r.status, 4) << c.what;
    EXPECT_TRUE(r.T == m.T || (std::isnan(r.T) && std::isnan(m.T))) << c.what;
    EXPECT_TRUE(r.phi == m.phi || std::isnan(m.phi)) << c.what;
    EXPECT_TRUE(r.ht == m.ht) << c.what;
    EXPECT_EQ(r.omf, -1.0f) << c.what;
    EXPECT_EQ(r.v, -1.0f) << c.what;
  }
}

// The vapour of moist air is steam at its partial pressure: its entropy is
// the steam equation's superheated vapour at (Pv, T), and the mixture
// entropy per kg of dry air is sa + w sv.  The model takes the vapour as an
// ideal gas from the saturated vapour at T down to Pv: at 90 C (from 70 kPa)
// that leaves 0.02 kJ/(kg K) of real-gas departure.
TEST(Psychro, VapourEntropyAtItsPartialPressure) {
  const struct {
    float T, phi;
    double tol;
  } rows[] = {{25.0f, 50.0f, 2e-3}, {5.0f, 30.0f, 2e-3}, {60.0f, 80.0f, 2e-3},
              {40.0f, 100.0f, 2e-3}, {90.0f, 10.0f, 0.025}};
  for (const auto &row : rows) {
    const Moist m = tphi(row.T, row.phi);
    ASSERT_EQ(m.status, 0);
    double P = m.Pv / 1000.0, v, u, h, s, a, b, c, d;
    const int phase = row.phi < 100.0f ? 5 : 4;
    ASSERT_TRUE(brimo::svpt(P, v, row.T, u, h, s, phase, a, b, c, d));
    EXPECT_NEAR(m.sv, s, row.tol) << row.T << " C " << row.phi << " %";
    EXPECT_NEAR(m.st, m.sa + m.w * m.sv, 1e-5);
  }
  // Steam tables: 25 C, saturated vapour 8.558 kJ/(kg K); at half its
  // saturation pressure Rv ln 2 more.
  EXPECT_NEAR(tphi(25.0f, 100.0f).sv, 8.558f, 5e-3);
  EXPECT_NEAR(tphi(25.0f, 50.0f).sv, 8.558f + 0.46151f * std::log(2.0f), 5e-3);
}

// Very humid air near the boiling point at P (w of 1 to 4 kg/kg, as in
// drying): the wet bulb lies between the dew point and the dry bulb, and
// the wet bulb given with the dry bulb (job 3) returns the same air.
TEST(Psychro, WetBulbOfVeryHumidAir) {
  const struct {
    float P, T, phi;
  } rows[] = {{0.08f, 85.0f, 99.0f}, {0.08f, 90.0f, 90.0f}, {0.101325f, 95.0f, 90.0f},
              {0.101325f, 90.0f, 99.0f}};
  for (const auto &row : rows) {
    const Moist ref = tphi(row.T, row.phi, row.P);
    ASSERT_EQ(ref.status, 0) << row.P << " MPa " << row.T << " C " << row.phi << " %";
    EXPECT_GE(ref.Twet, ref.Tdew) << row.T;
    EXPECT_LE(ref.Twet, ref.T) << row.T;
    Moist m;
    m.job = 3;
    m.P = row.P;
    m.T = row.T;
    m.Twet = ref.Twet;
    const Moist back = run(m);
    ASSERT_EQ(back.status, 0) << row.T;
    EXPECT_NEAR(back.w, ref.w, 0.01 * ref.w) << row.T;
    EXPECT_NEAR(back.Tdew, ref.Tdew, 0.05) << row.T;
  }
}
