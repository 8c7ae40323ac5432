// Calls that once came back with a wrong result under a success status, or
// that changed their arguments while refusing: each now gets a refusal that
// writes nothing (or, for the lowest pressures of the multi-fluid family,
// the right state).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "brimo_tables.h"

namespace {

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kDenorm = std::numeric_limits<double>::denorm_min();

// The arguments of STEAMX, FREONX and ARPETX.
struct RealFluid {
  int32_t fluid, job, unit;
  double P, v, T, u, h, s, x;
  int32_t phase, status;
};

enum Family { kWater, kRefrigerant, kMultiFluid };

void call(Family family, RealFluid &a) {
  switch (family) {
    case kWater:
      STEAMX(&a.job, &a.unit, &a.P, &a.v, &a.T, &a.u, &a.h, &a.s, &a.x, &a.phase, &a.status);
      break;
    case kRefrigerant:
      FREONX(&a.fluid, &a.job, &a.unit, &a.P, &a.v, &a.T, &a.u, &a.h, &a.s, &a.x, &a.phase,
             &a.status);
      break;
    case kMultiFluid:
      ARPETX(&a.fluid, &a.job, &a.unit, &a.P, &a.v, &a.T, &a.u, &a.h, &a.s, &a.x, &a.phase,
             &a.status);
      break;
  }
}

bool same_reals(const RealFluid &a, const RealFluid &b) {
  const double x[7] = {a.P, a.v, a.T, a.u, a.h, a.s, a.x};
  const double y[7] = {b.P, b.v, b.T, b.u, b.h, b.s, b.x};
  return std::memcmp(x, y, sizeof x) == 0;
}

TEST(HostileReproductions, RealFluidResultsThatAreNoStateAreRefused) {
  struct Case {
    const char *what;
    Family family;
    int32_t refusal;
    RealFluid in;
  };
  const Case cases[] = {
      {"water below the smallest volume, 1000 C", kWater, 1,
       {0, 2, 1, 0, 0.00025, 1000, 0, 0, 0, 0, -1, -1}},
      {"water below the smallest volume, 400 C", kWater, 1,
       {0, 2, 1, 0, 0.0005, 400, 0, 0, 0, 0, -1, -1}},
      {"R-12 with the largest volume, molar units", kRefrigerant, 4,
       {2, 2, 2, 0, kMax, 943.66, 0, 0, 0, 0, -1, -1}},
      {"R-22 dense root next to the co-volume", kRefrigerant, 4,
       {6, 1, 1, 28, 0, 137.62, 0, 0, 0, 0, -1, -1}},
      {"R-114 beyond its heat-capacity fit", kRefrigerant, 4,
       {9, 1, 1, 0.0039664, 0, 968.29, 0, 0, 0, 0, -1, -1}},
      {"methane with the largest volume", kMultiFluid, 0,
       {3, 2, 1, 0, 1.797e308, 100, 0, 0, 0, 0, -1, -1}},
  };
  for (const Case &c : cases) {
    RealFluid a = c.in;
    call(c.family, a);
    EXPECT_EQ(a.status, c.refusal) << c.what;
    EXPECT_EQ(a.phase, 0) << c.what;
    EXPECT_TRUE(same_reals(a, c.in)) << c.what;
  }
}

// Water given a volume that vanishes in SI below the triple-point pressure
// (P 0 is held to the lowest one) lies on the solid's side: (P, v) answers,
// as (T, v) does, the saturated solid with its own volume, never a state
// with v = 0.
TEST(HostileReproductions, WaterVolumeThatVanishesIsTheSaturatedSolids) {
  const RealFluid cases[] = {{0, 5, 3, 0, 4.94e-324, 0, 0, 0, 0, 0, -1, -1},
                             {0, 2, 3, 0, 4.94e-324, 14, 0, 0, 0, 0, -1, -1}};
  for (RealFluid a : cases) {
    call(kWater, a);
    EXPECT_EQ(a.status, 0) << "job " << a.job;
    EXPECT_EQ(a.phase, BRIMO_PHASE_SATURATED_SOLID) << "job " << a.job;
    EXPECT_GT(a.v, 0.017) << "job " << a.job;  // ft3/lbm: ice's, about 0.0174
    EXPECT_LT(a.v, 0.0176) << "job " << a.job;
  }
}

// R-114's (P, h) from the refused state above names at most one state: the
// one found gives that h back from its own (T, P).
TEST(HostileReproductions, RefrigerantPressureEnthalpyFixesOneState) {
  RealFluid a{9, 6, 1, 0.0039664, 0, 0, 0, 792.264, 0, 0, -1, -1};
  call(kRefrigerant, a);
  if (a.status != 0) return;
  RealFluid b{9, 1, 1, a.P, 0, a.T, 0, 0, 0, 0, -1, -1};
  call(kRefrigerant, b);
  ASSERT_EQ(b.status, 0);
  EXPECT_NEAR(b.h, 792.264, 1e-6 * 792.264);
}

// Each multi-fluid's lowest pressure is its equation's saturation pressure
// at its lowest temperature: sulfur dioxide's (P, x) returns the state its
// (T, x) gave.
TEST(HostileReproductions, MultiFluidLowestPressureIsTheFluidsOwn) {
  RealFluid tx{27, 4, 1, 0, 0, -56.42, 0, 0, 0, 0.279, -1, -1};
  call(kMultiFluid, tx);
  ASSERT_EQ(tx.phase, 4);
  EXPECT_NEAR(tx.P, 0.0074375, 1e-6);
  RealFluid px{27, 8, 1, tx.P, 0, 0, 0, 0, 0, 0.279, -1, -1};
  call(kMultiFluid, px);
  ASSERT_EQ(px.phase, 4);
  EXPECT_EQ(px.P, tx.P);
  EXPECT_NEAR(px.T, -56.42, 1e-6);
}

TEST(HostileReproductions, NothingOnStandardOutput) {
  testing::internal::CaptureStdout();
  RealFluid a{0, 1, 1, 1e6, 0, 1000, 0, 0, 0, 0, -1, -1};
  call(kWater, a);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// The arguments of PSYCHROX.
struct Moist {
  int32_t job, unit;
  float f[18];  // T Twet P ht w phi Tdew omf ha sa hv sv Yv st Pv Pa Rmix v
  int32_t status;
};

void psychrox(Moist &m) {
  float *f = m.f;
  PSYCHROX(&m.job, &m.unit, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8], &f[9],
           &f[10], &f[11], &f[12], &f[13], &f[14], &f[15], &f[16], &f[17], &m.status);
}

TEST(HostileReproductions, MoistAirThatIsNoStateWritesNothing) {
  struct Case {
    const char *what;
    int32_t job, unit;
    float T, Twet, P, ht, w, phi;
    int32_t status;
  };
  const Case cases[] = {
      {"pressure near the largest 32-bit real", 2, 1, 25, 0, 0.9f * FLT_MAX, 0, 0, 50, 4},
      {"pressure 1e20: no vapour yet saturated", 1, 1, 25, 0, 1e20f, 0, 0.01f, 0, 4},
      {"(ht, w) far beyond saturation", 5, 2, -491.5f, -540.95f, 23.53f, 54.43f, 0.0367f, 0, 2},
      {"job 0 with unit 5", 0, 5, 25, 0, 14.7f, 0, 0, 50, 4},
  };
  for (const Case &c : cases) {
    Moist m{c.job, c.unit, {}, -1};
    const float given[6] = {c.T, c.Twet, c.P, c.ht, c.w, c.phi};
    std::memcpy(m.f, given, sizeof given);
    for (int i = 6; i < 18; ++i) m.f[i] = -7.0f;
    const Moist before = m;
    psychrox(m);
    EXPECT_EQ(m.status, c.status) << c.what;
    Moist expect = before;
    expect.status = m.status;
    EXPECT_EQ(std::memcmp(&expect, &m, sizeof m), 0) << c.what;
  }
}

TEST(HostileReproductions, ChartsWithoutAStateGiveNoResult) {
  struct Case {
    const char *what;
    double Tr, Pr, omega;
  };
  const Case cases[] = {
      {"negative omega, Z below zero", 1.5, 5, -5},
      {"omega 1e300", 1.5, 5, 1e300},
  };
  for (const Case &c : cases) {
    double Tr = c.Tr, Pr = c.Pr, omega = c.omega, o[12];
    int32_t phase = -1;
    ZMTP_EXPORT(&Tr, &Pr, &omega, &phase, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7],
                &o[8], &o[9], &o[10], &o[11]);
    EXPECT_EQ(phase, 0) << c.what;
    EXPECT_EQ(Tr, c.Tr) << c.what;
    EXPECT_EQ(Pr, c.Pr) << c.what;
  }
  // The saturated liquid of omega 0.6 at Tr 0.43 has a Z below zero.
  int32_t option = 1, phase = -1;
  double Tr = 0.43, Pr = 0.5, omega = 0.6, x = 0, o[32];
  ZMTPX_EXPORT(&option, &Tr, &Pr, &omega, &x, &phase, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5],
               &o[6], &o[7], &o[8], &o[9], &o[10], &o[11], &o[12], &o[13], &o[14], &o[15], &o[16],
               &o[17], &o[18], &o[19], &o[20], &o[21], &o[22], &o[23], &o[24], &o[25], &o[26],
               &o[27], &o[28], &o[29], &o[30], &o[31]);
  EXPECT_EQ(phase, 0);
  EXPECT_EQ(option, 1);
  EXPECT_EQ(Tr, 0.43);
  EXPECT_EQ(Pr, 0.5);
}

// The arguments of PROCESSX.
struct Process {
  int32_t kind, selector, unused;
  double n, B, s1[6], s2[6], work[4], path[4][50];
  int32_t model, fluid, status;

  void run() {
    PROCESSX(&kind, &selector, &unused, &n, &B, &s1[0], &s1[1], &s1[2], &s1[3], &s1[4], &s1[5],
             &s2[0], &s2[1], &s2[2], &s2[3], &s2[4], &s2[5], &work[0], &work[1], &work[2],
             &work[3], path[0], path[1], path[2], path[3], &model, &fluid, &status);
  }
  bool same_doubles(const Process &o) const {
    return std::memcmp(s2, o.s2, sizeof s2) == 0 && std::memcmp(work, o.work, sizeof work) == 0 &&
           std::memcmp(path, o.path, sizeof path) == 0;
  }
};

TEST(HostileReproductions, ProcessesWithoutStatesWriteNothing) {
  // Water at 200 C and 1 MPa (T v P u h s), air at 300 K and 0.1 MPa.
  int32_t job = 1, unit = 1, phase = 0, status = 0;
  double P = 1.0, v = 0, T = 200.0, u = 0, h = 0, s = 0, x = 0;
  STEAMX(&job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
  ASSERT_EQ(status, 0);
  const double water[6] = {T, v, P, u, h, s};
  const double air[6] = {26.85, 0.8614, 0.1, 214.0, 300.0, 6.9};
  struct Case {
    const char *what;
    int32_t kind, selector, model;
    double n;
    int given;  // index of the given state-2 value in T v P u h s
    double value;
    bool water_state, nan_h1;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"state 1 with h1 NaN", 2, 1, 3, 1.3, 0, 300.0, true, true},
      {"polytropic exponent 1.797e308", 8, 2, 3, 1.797e308, 2, 0.5, true, false},
      {"air to the largest pressure", 1, 2, 5, 1.3, 2, kMax, false, false},
      {"constant volume given its volume", 3, 3, 3, 1.3, 1, 2.2038, true, false},
  };
  for (const Case &c : cases) {
    Process p{};
    p.kind = c.kind;
    p.selector = c.selector;
    p.model = c.model;
    p.n = c.n;
    std::memcpy(p.s1, c.water_state ? water : air, sizeof p.s1);
    if (c.nan_h1) p.s1[4] = nan;
    for (double &value : p.s2) value = -7.0;
    p.s2[c.given] = c.value;
    for (double &value : p.work) value = -7.0;
    p.status = -1;
    const Process before = p;
    p.run();
    EXPECT_NE(p.status, 0) << c.what;
    EXPECT_TRUE(p.same_doubles(before)) << c.what;
  }
}

}  // namespace

// A volume that is not positive (or, under the molar codes, a density whose
// volume overflows) is refused by every job that reads one, in every unit
// code, before any value is held to the range: with T or P above
// the top or below the bottom the multi-fluids answered the held state with
// the given v written back (v = -4.9e-324 at 800 K and 1000 MPa, phase 1),
// and in units 2 and 4 a molar density of zero became a volume.
TEST(HostileReproductions, VolumesThatAreNotPositiveAreRefusedBeforeAnyHold) {
  struct Export {
    Family family;
    int32_t fluid;
    double T_in_range, T_above, T_below;  // in K; converted to each unit
    double P_in_range, P_above, P_below;  // in MPa
  };
  const Export exports[] = {
      {kWater, 0, 400.0, 2000.0, 200.0, 1.0, 1e4, 1e-9},
      {kRefrigerant, 6, 250.0, 2000.0, 50.0, 0.1, 1e4, 1e-9},
      {kMultiFluid, 13, 250.0, 2000.0, 150.0, 7.3772983526739138, 1e4, 1e-9},
      {kMultiFluid, 23, 250.0, 1e300, 100.0, 1.0, 1e300, 1e-300},
  };
  const double volumes[] = {0.0, -0.0, -kDenorm, -1e-300, -1.0};
  // Under the molar codes v is a density: one whose volume overflows is no
  // volume either.
  const double overflowing_densities[] = {kDenorm, 1e-310};
  int answered = 0, calls = 0;
  for (const Export &e : exports) {
    for (int32_t unit = BRIMO_UNIT_SI_MASS; unit <= BRIMO_UNIT_ENGLISH_MOLE; ++unit) {
      const bool english = unit >= BRIMO_UNIT_ENGLISH_MASS;
      const auto T_in = [&](double K) {
        if (unit == BRIMO_UNIT_SI_MASS) return K - 273.15;
        if (unit == BRIMO_UNIT_SI_MOLE) return K;
        if (unit == BRIMO_UNIT_ENGLISH_MASS) return K * 1.8 - 459.67;
        return K * 1.8;
      };
      const auto P_in = [&](double MPa) { return english ? MPa / 0.00689475729318 : MPa; };
      for (int32_t job : {BRIMO_JOB_TV, BRIMO_JOB_PV}) {
        const double others[3] = {job == BRIMO_JOB_TV ? T_in(e.T_in_range) : P_in(e.P_in_range),
                                  job == BRIMO_JOB_TV ? T_in(e.T_above) : P_in(e.P_above),
                                  job == BRIMO_JOB_TV ? T_in(e.T_below) : P_in(e.P_below)};
        const bool molar = unit == BRIMO_UNIT_SI_MOLE || unit == BRIMO_UNIT_ENGLISH_MOLE;
        std::vector<double> given_volumes(std::begin(volumes), std::end(volumes));
        if (molar)
          given_volumes.insert(given_volumes.end(), std::begin(overflowing_densities),
                               std::end(overflowing_densities));
        for (double other : others) {
          for (double v : given_volumes) {
            RealFluid a{e.fluid, job, unit, 0, v, 0, 0, 0, 0, 0.5, -1, -1};
            (job == BRIMO_JOB_TV ? a.T : a.P) = other;
            const RealFluid before = a;
            call(e.family, a);
            ++calls;
            const bool refused = a.phase == BRIMO_PHASE_NONE && same_reals(a, before);
            if (!refused) ++answered;
            EXPECT_TRUE(refused) << "family " << e.family << " fluid " << e.fluid << " job "
                                 << job << " unit " << unit << " v " << v << " given "
                                 << other << ": phase " << a.phase << ", v " << a.v;
          }
        }
      }
    }
  }
  EXPECT_EQ(answered, 0) << "of " << calls;
  // So is an h or s in English units whose SI value overflows.
  for (int32_t job : {BRIMO_JOB_PH, BRIMO_JOB_PS}) {
    RealFluid a{1, job, BRIMO_UNIT_ENGLISH_MASS, 100.0, 0, 0, 0, 1e308, 1e308, 0.5, -1, -1};
    const RealFluid before = a;
    call(kMultiFluid, a);
    EXPECT_TRUE(a.phase == BRIMO_PHASE_NONE && same_reals(a, before)) << "job " << job << ": phase " << a.phase;
  }
}
