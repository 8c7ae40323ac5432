// Edge cases of the multi-fluid driver, ancillaries and job solvers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "brimo_codes.h"
#include "brimo_tables.h"
#include "critical_roundtrip.h"
#include "subs_multifluid_solve.h"
#include "subs_units.h"

namespace {

struct Args {
  int32_t fluid, job, unit;
  double P, v, T, u, h, s, x;
  int32_t phase, status;
};

void arpetx(Args &a) {
  ARPETX(&a.fluid, &a.job, &a.unit, &a.P, &a.v, &a.T, &a.u, &a.h, &a.s, &a.x, &a.phase, &a.status);
}
void arpet(Args &a) {
  brimo::arpet(a.fluid, a.job, a.unit, a.P, a.v, a.T, a.u, a.h, a.s, a.x, a.phase, a.status);
}
bool same_reals(const Args &a, const Args &b) {
  return std::memcmp(&a.P, &b.P, 7 * sizeof(double)) == 0;
}

TEST(MultiFluidDriver, RefusedCodesLeaveEverythingAndReportStatusZero) {
  const struct { int fluid, job, unit; } cases[] = {
      {1, 9, 1}, {1, 0, 1}, {1, 1, 0}, {1, 1, 5}, {29, 1, 1}, {0, 1, 1}, {-3, 4, 2}};
  for (const auto &c : cases) {
    Args a{c.fluid, c.job, c.unit, 1.0, 2.0, 300.0, 4.0, 5.0, 6.0, 0.5, 9, 9};
    const Args before = a;
    arpetx(a);
    EXPECT_EQ(a.phase, 0);
    EXPECT_EQ(a.status, 0);
    EXPECT_TRUE(same_reals(a, before));
    Args b = before;
    arpet(b);
    EXPECT_EQ(b.status, 1);
    EXPECT_EQ(b.phase, 0);
    EXPECT_TRUE(same_reals(b, before));
  }
}

TEST(MultiFluidDriver, TestExportNeverWritesItsStatus) {
  Args a{3, 1, 2, 3.0, 0, 150.0, 0, 0, 0, 0, -1, 77};
  ARPETXTEST(&a.fluid, &a.job, &a.unit, &a.P, &a.v, &a.T, &a.u, &a.h, &a.s, &a.x, &a.phase, &a.status);
  EXPECT_EQ(a.status, 77);
  EXPECT_EQ(a.phase, 2);
  a.job = 9;
  ARPETXTEST(&a.fluid, &a.job, &a.unit, &a.P, &a.v, &a.T, &a.u, &a.h, &a.s, &a.x, &a.phase, &a.status);
  EXPECT_EQ(a.status, 77);
  EXPECT_EQ(a.phase, 0);
}

TEST(MultiFluidDriver, NonFiniteGivenValuesAreRefusedWithNothingWritten) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (int job = 1; job <= 8; ++job) {
    for (double bad : {nan, inf, -inf}) {
      for (int which = 0; which < 2; ++which) {
        Args a{2, job, 1, 1.0, 0.05, 10.0, 200.0, 250.0, 1.2, 0.5, 9, 9};
        // The first of the pair is T (jobs 1-4) or P (5-8); the second by job.
        double *first = job <= 4 ? &a.T : &a.P;
        double *second[9] = {nullptr, &a.P, &a.v, &a.s, &a.x, &a.v, &a.h, &a.s, &a.x};
        *(which == 0 ? first : second[job]) = bad;
        const Args before = a;
        arpetx(a);
        EXPECT_EQ(a.phase, 0) << "job " << job;
        EXPECT_EQ(a.status, 0);
        EXPECT_TRUE(same_reals(a, before)) << "job " << job;
      }
    }
  }
}

TEST(MultiFluidDriver, RangeBoundsReplaceGivenValuesWithStatusTwo) {
  // fluid, job, unit, P, v, T, s, x -> expected phase and the replaced value
  struct Case {
    int fluid, job, unit;
    double P, v, T, x;
    int phase;
    double P_out, T_out, x_out;
  };
  const Case cases[] = {
      // methane above Tmax (600 K): held at Tmax, dense fluid
      {3, 1, 2, 1.0, 0, 900.0, 0, 1, 1.0, 600.0, 0},
      // methane at 100 K and 50 MPa: held at the melting pressure (about 37.87 MPa)
      {3, 1, 2, 50.0, 0, 100.0, 0, 2, 37.8715, 100.0, 0},
      // R-134a, quality 1.2: held at 1, saturated vapour
      {2, 4, 2, 0, 0, 300.0, 1.2, 5, 0.0, 300.0, 1.0},
      // R-134a, P above Pc for (P, x): the critical point
      {2, 8, 2, 10.0, 0, 0, 0.5, 1, 4.05928, 374.18, 0.5},
  };
  for (const Case &c : cases) {
    Args a{c.fluid, c.job, c.unit, c.P, c.v, c.T, 0, 0, 0, c.x, -1, -1};
    arpet(a);
    EXPECT_EQ(a.status, 2) << c.fluid << " job " << c.job;
    EXPECT_EQ(a.phase, c.phase) << c.fluid << " job " << c.job;
    if (c.P_out != 0.0) { EXPECT_NEAR(a.P, c.P_out, 1e-4 * c.P_out); }
    EXPECT_NEAR(a.T, c.T_out, 1e-9 * c.T_out);
    if (c.job == 4 || c.job == 8) { EXPECT_EQ(a.x, c.x_out); }
    Args b{c.fluid, c.job, c.unit, c.P, c.v, c.T, 0, 0, 0, c.x, -1, -1};
    arpetx(b);
    EXPECT_EQ(b.status, 0);
    EXPECT_EQ(b.phase, c.phase);
  }
  // A molar density of 0 (an unbounded volume) is no volume: refused, not
  // held at the smallest volume, the opposite end.
  Args a{13, 2, 2, 0, 0.0, 250.0, 0, 0, 0, 0, -1, -1};
  arpet(a);
  EXPECT_EQ(a.status, 1);
  EXPECT_EQ(a.phase, 0);
  EXPECT_EQ(a.v, 0.0);
  EXPECT_EQ(a.T, 250.0);
}

TEST(MultiFluidDriver, UnitConversionsOfTheGivenPair) {
  // 25 C reaches the solver as 298.15 K and returns as 25 (up to rounding).
  Args a{13, 1, 1, 10.0, 0, 25.0, 0, 0, 0, 0.3, -1, -1};
  arpet(a);
  EXPECT_EQ(a.phase, 2);
  EXPECT_NEAR(a.T, 25.0, 1e-12);
  EXPECT_EQ(a.x, 0.3);   // x is passed through unchanged
  // The same state under code 2: v is a molar density.
  Args b{13, 1, 2, 10.0, 0, 298.15, 0, 0, 0, 0.3, -1, -1};
  arpet(b);
  brimo::mf_select(13);
  EXPECT_NEAR(b.v, 1.0 / (a.v * brimo::mf_fixed().M), 1e-12 * b.v);
  EXPECT_NEAR(b.h, a.h * brimo::mf_fixed().M, 1e-9 * std::fabs(b.h));
}

TEST(MultiFluidAncillaries, MeltingLine) {
  struct Case {
    int fluid, option;
    double in, out, tol;
  };
  const Case cases[] = {
      {3, 1, 100.0, 37.87, 0.01},          // methane
      {4, 1, 63.148, 0.01252, 0.0005},     // nitrogen at its Ttp
      // nitrogen's Simon line, Ptp + 160.3 MPa ((T/Ttp)^1.790 - 1) as published,
      // to 2 %: 70.1 MPa at 77.35 K (not 694 MPa), and 77.35 K at 70.1 MPa
      {4, 1, 77.35, 70.15, 1.4},
      {4, 2, 70.15, 77.35, 0.25},
      {13, 1, 216.592, 0.5179499984, 1e-9},  // carbon dioxide at Ttp gives Ptp
      {13, 2, 0.5179499984, 216.592, 1e-9},
      {13, 2, 10.0, 218.6, 0.05},
      {2, 1, 250.0, 70.0, 0.0},            // no melting line: Pmax
      {2, 2, 10.0, 169.85, 0.0},           // and Ttp
      // ammonia with S23 = 4.0e-4 per MPa: slope 12.8 MPa/K at Ttp, and the
      // compressed liquid reaches past 1000 MPa at 300 K
      {1, 1, 196.48, 0.0060767256 + std::log(196.48 / 195.48) / 4.0e-4, 1e-9},
      {1, 2, 0.0060767256 + std::log(300.0 / 195.48) / 4.0e-4, 300.0, 1e-9},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(brimo::mf_select(c.fluid));
    double T = c.option == 1 ? c.in : 0.0, P = c.option == 2 ? c.in : 0.0;
    brimo::amelt(c.fluid, c.option, T, P);
    EXPECT_NEAR(c.option == 1 ? P : T, c.out, c.tol + 1e-12) << "fluid " << c.fluid;
  }
}

TEST(MultiFluidAncillaries, VapourPressureCorrelations) {
  struct Case {
    int fluid;
    double T, P, rel;
  };
  const Case cases[] = {
      {1, 239.82, 0.10134, 2e-3}, {2, 247.08, 0.10141, 2e-3},  {4, 77.355, 0.10141, 2e-3},
      {28, 81.6, 0.0998, 1.5e-2}, {3, 190.551, 4.5992, 1e-12}, {13, 304.1282, 7.3773, 1e-12},
      {7, 369.85, 4.2754, 1e-4},  {10, 407.85, 3.6493, 1e-4},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(brimo::mf_select(c.fluid));
    double P, d;
    brimo::apsat(c.fluid, c.T, P, d);
    EXPECT_NEAR(P / c.P, 1.0, c.rel) << "fluid " << c.fluid;
    // The slope is the derivative of the correlation.
    const double dT = 1e-4;
    double P1, P2;
    brimo::apsat(c.fluid, c.T - 0.5 - dT, P1, d);
    brimo::apsat(c.fluid, c.T - 0.5 + dT, P2, d);
    double Pm, dm;
    brimo::apsat(c.fluid, c.T - 0.5, Pm, dm);
    EXPECT_NEAR((P2 - P1) / (2 * dT) / dm, 1.0, 1e-5) << "fluid " << c.fluid;
  }
}

// atsat finds no root below the correlation's pressure at Ttp (carbon
// monoxide between 0.01545 and 0.01588 MPa): the (P, x) job refuses and
// nothing is written; the other pressure jobs end, with a state or a
// refusal, never a hang.
TEST(MultiFluidSolvers, PressuresWithoutSaturationRootAreRefused) {
  const struct { int fluid; double P; } cases[] = {{28, 0.0155}};
  for (const auto &c : cases) {
    ASSERT_TRUE(brimo::mf_select(c.fluid));
    double T = 0, d;
    EXPECT_FALSE(brimo::atsat(c.fluid, T, c.P, d));
    Args a{c.fluid, 8, 2, c.P, 1.0, 2.0, 3.0, 4.0, 5.0, 0.5, -1, -1};
    const Args before = a;
    arpetx(a);
    EXPECT_EQ(a.phase, 0);
    EXPECT_TRUE(same_reals(a, before));
    for (int job : {5, 6, 7}) {
      Args b{c.fluid, job, 2, c.P, 0.5, 0, 0, 9000.0, 180.0, 0, -1, -1};
      arpetx(b);
      if (b.phase != 0) {
        EXPECT_TRUE(std::isfinite(b.T) && std::isfinite(b.v) && std::isfinite(b.h) && std::isfinite(b.s));
      }
    }
  }
}

// Job 1 with P exactly the saturation pressure writes the saturated state
// at the quality passed in (saturated liquid when none in 0..1 was passed).
TEST(MultiFluidSolvers, TemperaturePressureOnTheSaturationLine) {
  for (int fluid : {2, 3, 13, 24}) {
    Args sat{fluid, 4, 2, 0, 0, 0, 0, 0, 0, 0.0, -1, -1};
    ASSERT_TRUE(brimo::mf_select(fluid));
    const brimo::MfFixed f = brimo::mf_fixed();
    sat.T = f.Ttp + 0.5 * (f.Tc - f.Ttp);
    arpet(sat);
    ASSERT_EQ(sat.phase, 3);
    Args vap = sat;
    vap.job = 4;
    vap.x = 1.0;
    arpet(vap);
    for (double x : {0.2, 7.0}) {
      Args a{fluid, 1, 2, sat.P, -1, sat.T, -1, -1, -1, x, -1, -1};
      arpet(a);
      const double xe = x == 7.0 ? 0.0 : x;
      EXPECT_EQ(a.phase, xe == 0.0 ? 3 : 4) << fluid;
      EXPECT_EQ(a.x, xe);
      EXPECT_NEAR(a.v, 1.0 / ((1 - xe) / sat.v + xe / vap.v) , 1e-9 * a.v);   // molar densities
      EXPECT_NEAR(a.h, sat.h + xe * (vap.h - sat.h), 1e-9 * std::fabs(vap.h - sat.h));
    }
  }
}

// The phase of a (T, P) state follows the equation's own saturation
// pressure, also where the vapour-pressure correlation differs from it.
TEST(MultiFluidSolvers, PhaseFollowsTheEquationsSaturationPressure) {
  for (int fluid = 1; fluid <= 28; ++fluid) {
    ASSERT_TRUE(brimo::mf_select(fluid));
    const brimo::MfFixed f = brimo::mf_fixed();
    for (double frac : {0.02, 0.25, 0.5, 0.75, 0.97}) {
      const double T = f.Ttp + frac * (f.Tc - f.Ttp);
      brimo::MfSat sat;
      ASSERT_TRUE(brimo::asat(fluid, 1, T, 0.0, sat)) << fluid << " " << T;
      double Pcor, d;
      brimo::apsat(fluid, T, Pcor, d);
      EXPECT_LT(std::fabs(std::log(Pcor / sat.P)), brimo::apsat_band(fluid)) << fluid << " " << T;
      for (double k : {1.0 + 1e-6, 1.0 - 1e-6}) {
        Args a{fluid, 1, 2, sat.P * k, 0, T, 0, 0, 0, 0, -1, -1};
        arpet(a);
        EXPECT_EQ(a.phase, k > 1 ? 2 : 6) << "fluid " << fluid << " T " << T << " P " << a.P;
        EXPECT_EQ(a.status, 0);
      }
    }
  }
}

}  // namespace

namespace {

TEST(MultiFluidCritx, EveryOtherModelIsTheMultiFluidFamily) {
  struct Case {
    int model, fluid;
    double Pc, vc, Tc;
  };
  const Case cases[] = {
      {1, 13, 7.3773, 0.002138579983, 304.1282}, {0, 3, 4.5992, 0.006147793812, 190.551},
      {4, 1, 11.33320125, 0.004255000694, 405.4}, {5, 28, 3.494, 0.003290452323, 132.86},
      {9, 22, 2.6786, 0.002075055255, 44.4918},
  };
  for (const Case &c : cases) {
    int32_t m = c.model, f = c.fluid;
    double Pc = 0, vc = 0, Tc = 0;
    CRITX(&m, &f, &Pc, &vc, &Tc);
    EXPECT_DOUBLE_EQ(Pc, c.Pc);
    EXPECT_DOUBLE_EQ(vc, c.vc);
    EXPECT_DOUBLE_EQ(Tc, c.Tc);
  }
  // A number outside 1..28 leaves the outputs unwritten.
  for (int32_t f : {0, 29, -1}) {
    int32_t m = 1;
    double Pc = -7, vc = -8, Tc = -9;
    CRITX(&m, &f, &Pc, &vc, &Tc);
    EXPECT_EQ(Pc, -7);
    EXPECT_EQ(vc, -8);
    EXPECT_EQ(Tc, -9);
  }
}

}  // namespace

namespace {

// The start volumes order as the searches need them at every temperature:
// smallest volume below the liquid, liquid below vc, vapour above it.
TEST(MultiFluidAncillaries, StartVolumesAreOrdered) {
  for (int fluid = 1; fluid <= 28; ++fluid) {
    ASSERT_TRUE(brimo::mf_select(fluid));
    const brimo::MfFixed f = brimo::mf_fixed();
    for (int i = 0; i < 200; ++i) {
      const double T = f.Ttp + (f.Tc - f.Ttp) * i / 200.0;
      double vf, vg, vs;
      brimo::ainit_checked(fluid, T, vf, vg, vs);
      EXPECT_TRUE(vs < vf && vf < f.vc && f.vc < vg) << "fluid " << fluid << " T " << T;
    }
  }
  // Ammonia's published estimates at its normal boiling point.
  ASSERT_TRUE(brimo::mf_select(1));
  double vf, vg, vs;
  brimo::ainit(1, 239.82, vf, vg, vs);
  EXPECT_NEAR(vf, 0.001467, 2e-6);
  EXPECT_NEAR(vg, 1.125, 2e-3);
  brimo::ainit(1, 405.4, vf, vg, vs);
  EXPECT_EQ(vf, brimo::mf_fixed().vc);
  EXPECT_EQ(vg, brimo::mf_fixed().vc);
}

}  // namespace

namespace {

// With S23 read as 4.0e-4 per MPa ammonia's compressed liquid is not cut off
// above 223 K: (T, P) states well above the vapour pressure stay as given.
TEST(MultiFluidSolvers, AmmoniaCompressedLiquidKeepsItsPressure) {
  const struct { double T, P; } cases[] = {{230.0, 5.0}, {300.0, 50.0}, {380.0, 300.0}};
  for (const auto &c : cases) {
    Args a{1, 1, 2, c.P, 0, c.T, 0, 0, 0, 0, -1, -1};
    arpet(a);
    EXPECT_EQ(a.phase, 2) << c.T;
    EXPECT_EQ(a.status, 0) << c.T;
    EXPECT_EQ(a.P, c.P);
    Args b{1, 6, 2, a.P, 0, 0, 0, a.h, 0, 0, -1, -1};   // and back from (P, h)
    arpet(b);
    EXPECT_EQ(b.phase, 2);
    EXPECT_NEAR(b.T, c.T, 1e-6 * c.T);
  }
}

// A liquid given at the triple point, or below it (held to it), stays a
// liquid at or above the vapour pressure: where the fitted melting line
// starts below the equation's vapour pressure (ethane, ethylene, carbon
// dioxide) it is held to the saturated liquid, not to a vapour at the
// melting pressure; fed back through job 1 it is the same state.  A
// pressure between that melting pressure and the vapour pressure is a
// vapour's, kept as given.
TEST(MultiFluidSolvers, LiquidAtTheTriplePointStaysLiquid) {
  constexpr double kBelowTriple = 1.0;   // K
  for (int32_t fluid = 1; fluid <= 28; ++fluid) {
    ASSERT_TRUE(brimo::mf_select(fluid));
    const brimo::MfFixed f = brimo::mf_fixed();
    Args sat{fluid, BRIMO_JOB_TX, BRIMO_UNIT_SI_MOLE, 0, 0, f.Ttp, 0, 0, 0, 0.0, -1, -1};
    arpet(sat);
    ASSERT_EQ(sat.phase, BRIMO_PHASE_SATURATED_LIQUID) << fluid;
    for (double T : {f.Ttp, f.Ttp - kBelowTriple}) {
      // Held to the range's top an equation may leave its physical range
      // (ethanol's cv is negative at 200 MPa and 159 K, and its liquid's
      // entropy rises with P there: an s below the saturated liquid's is
      // held to that top): refused there.
      enum class AtTop { kAnswered, kMayBeRefused };
      const struct {
        Args given;
        AtTop top;
      } cases[] = {
          {{fluid, BRIMO_JOB_TP, BRIMO_UNIT_SI_MOLE, 10.0 * sat.P, 0, T, 0, 0, 0, 0.0, -1, -1}, AtTop::kAnswered},
          {{fluid, BRIMO_JOB_TP, BRIMO_UNIT_SI_MOLE, 1e300, 0, T, 0, 0, 0, 0.0, -1, -1}, AtTop::kMayBeRefused},
          {{fluid, BRIMO_JOB_TV, BRIMO_UNIT_SI_MOLE, 0, sat.v / 0.999, T, 0, 0, 0, 0.0, -1, -1}, AtTop::kAnswered},
          {{fluid, BRIMO_JOB_TS, BRIMO_UNIT_SI_MOLE, 0, 0, T, 0, 0, sat.s - 1.0, 0.0, -1, -1}, AtTop::kMayBeRefused},
      };
      for (const auto &c : cases) {
        const Args &g = c.given;
        Args r = g;
        arpet(r);
        const std::string where = "fluid " + std::to_string(fluid) + " job " + std::to_string(g.job) +
                                  " T " + std::to_string(T);
        if (r.phase == BRIMO_PHASE_NONE && c.top == AtTop::kMayBeRefused) continue;
        ASSERT_TRUE(r.phase == BRIMO_PHASE_COMPRESSED_LIQUID || r.phase == BRIMO_PHASE_SATURATED_LIQUID)
            << where << ": phase " << r.phase << " P " << r.P;
        EXPECT_GE(r.P, sat.P * (1.0 - 1e-12)) << where;
        Args back{fluid, BRIMO_JOB_TP, BRIMO_UNIT_SI_MOLE, r.P, 0, r.T, 0, 0, 0, 0.0, -1, -1};
        arpet(back);
        EXPECT_EQ(back.phase, r.phase) << where;
        EXPECT_NEAR(back.v, r.v, 1e-9 * r.v) << where;
      }
    }
    // Between the melting line's pressure at Ttp and the vapour pressure: a
    // vapour at the pressure given.
    double pm, T = f.Ttp;
    brimo::amelt(fluid, 1, T, pm);
    if (pm < sat.P) {
      const double P = 0.5 * (pm + sat.P);
      Args a{fluid, BRIMO_JOB_TP, BRIMO_UNIT_SI_MOLE, P, 0, f.Ttp, 0, 0, 0, 0.0, -1, -1};
      arpet(a);
      EXPECT_EQ(a.phase, BRIMO_PHASE_SUPERHEATED_VAPOUR) << fluid;
      EXPECT_EQ(a.P, P) << fluid;
      EXPECT_EQ(a.status, 0) << fluid;
    }
  }
}

// Jobs 5, 6 and 7 hold a liquid value beyond the melting line to the line's
// temperature at P; that state given back to job 1, in every unit system,
// is the same state with P as given (the line's pressure at the written T,
// a rounding below P, held P to it).
TEST(MultiFluidSolvers, MeltingLineStatesComeBackFromJobOne) {
  constexpr double kPsiaPerMPa = 145.0377377302092;
  const int32_t fluids[] = {1, 3, 4, 5, 6, 7, 8, 9, 10, 13};   // the fluids with a melting line
  const double above_triple[] = {1.0001, 1.5, 10.0, 1e3, 1e5};
  for (int32_t fluid : fluids) {
    ASSERT_TRUE(brimo::mf_select(fluid));
    const brimo::MfFixed f = brimo::mf_fixed();
    // Above the equation's vapour pressure at the triple point (below it
    // only vapour lies in the range).
    Args triple{fluid, BRIMO_JOB_TX, BRIMO_UNIT_SI_MOLE, 0, 0, f.Ttp, 0, 0, 0, 0.0, -1, -1};
    arpetx(triple);
    ASSERT_EQ(triple.phase, BRIMO_PHASE_SATURATED_LIQUID) << fluid;
    for (int32_t unit = BRIMO_UNIT_SI_MASS; unit <= BRIMO_UNIT_ENGLISH_MOLE; ++unit) {
      const bool english = unit >= BRIMO_UNIT_ENGLISH_MASS;
      const bool molar = unit == BRIMO_UNIT_SI_MOLE || unit == BRIMO_UNIT_ENGLISH_MOLE;
      for (double k : above_triple) {
        const double P = std::fmin(triple.P * k, f.Pmax) * (english ? kPsiaPerMPa : 1.0);
        for (int32_t job : {BRIMO_JOB_PV, BRIMO_JOB_PH, BRIMO_JOB_PS}) {
          // Below every liquid state at P: a molar density or a volume far
          // beyond the liquid's, an h or s of -1e300.
          Args held{fluid, job, unit, P, molar ? 1e6 : 1e-9, 0, 0, -1e300, -1e300, 0.0, -1, -1};
          arpetx(held);
          // (The line's temperature at the highest pressures lies above Tc.)
          ASSERT_TRUE(held.phase == BRIMO_PHASE_COMPRESSED_LIQUID || held.phase == BRIMO_PHASE_DENSE)
              << fluid << " unit " << unit << " job " << job << ": phase " << held.phase;
          Args back{fluid, BRIMO_JOB_TP, unit, held.P, 0, held.T, 0, 0, 0, 0.0, -1, -1};
          arpetx(back);
          EXPECT_EQ(back.phase, held.phase) << fluid << " unit " << unit << " job " << job << " P " << P;
          EXPECT_EQ(back.P, held.P) << fluid << " unit " << unit << " job " << job << " T " << held.T;
          EXPECT_NEAR(back.v, held.v, 1e-9 * held.v) << fluid << " unit " << unit << " job " << job;
        }
      }
    }
  }
}

// The range's limits typed in every unit system (Ttp and Tmax in C, K, F
// and R, Ptp and Pmax in MPa and psia) reach the family's units within a
// rounding of the limit, on either side: each is the limit as given, and
// the answer writes it back as typed (a value a rounding beyond it was
// held to the limit and written back converted, an ulp or more off).
TEST(MultiFluidSolvers, RangeLimitsTypedInEveryUnitSystemAreKept) {
  constexpr double kPsiaPerMPa = 1.0 / brimo::kPsiToMPa;
  auto in_unit = [](double K, int32_t unit) {
    switch (unit) {
      case BRIMO_UNIT_SI_MASS: return K - BRIMO_ZERO_CELSIUS_K;
      case BRIMO_UNIT_SI_MOLE: return K;
      case BRIMO_UNIT_ENGLISH_MASS: return K * 1.8 - 459.67;
      default: return K * 1.8;
    }
  };
  int answered = 0;
  for (int32_t fluid = 1; fluid <= 28; ++fluid) {
    ASSERT_TRUE(brimo::mf_select(fluid));
    const brimo::MfFixed f = brimo::mf_fixed();
    for (int32_t unit = BRIMO_UNIT_SI_MASS; unit <= BRIMO_UNIT_ENGLISH_MOLE; ++unit) {
      const double to_unit = unit >= BRIMO_UNIT_ENGLISH_MASS ? kPsiaPerMPa : 1.0;
      std::vector<Args> given;
      for (double TK : {f.Ttp, f.Tmax}) {
        const double T = in_unit(TK, unit);
        // A vapour at a tenth of the pressure at the triple point, and its v
        // and s at the same T.
        Args tp{fluid, BRIMO_JOB_TP, unit, 0.1 * f.Ptp * to_unit, 0, T, 0, 0, 0, 0.0, -1, -1};
        given.push_back(tp);
        arpetx(tp);
        if (tp.phase != BRIMO_PHASE_NONE) {
          given.push_back({fluid, BRIMO_JOB_TV, unit, 0, tp.v, T, 0, 0, 0, 0.0, -1, -1});
          given.push_back({fluid, BRIMO_JOB_TS, unit, 0, 0, T, 0, 0, tp.s, 0.0, -1, -1});
        }
      }
      given.push_back({fluid, BRIMO_JOB_TX, unit, 0, 0, in_unit(f.Ttp, unit), 0, 0, 0, 0.5, -1, -1});
      given.push_back({fluid, BRIMO_JOB_PX, unit, f.Ptp * to_unit, 0, 0, 0, 0, 0, 0.5, -1, -1});
      // At the top pressure: v, h and s of job 1's state there, midway in T.
      Args top{fluid, BRIMO_JOB_TP, unit, f.Pmax * to_unit, 0, in_unit(0.5 * (f.Tc + f.Tmax), unit), 0, 0, 0, 0.0, -1, -1};
      given.push_back(top);
      arpetx(top);
      if (top.phase != BRIMO_PHASE_NONE) {
        given.push_back({fluid, BRIMO_JOB_PV, unit, top.P, top.v, 0, 0, 0, 0, 0.0, -1, -1});
        given.push_back({fluid, BRIMO_JOB_PH, unit, top.P, 0, 0, 0, top.h, 0, 0.0, -1, -1});
        given.push_back({fluid, BRIMO_JOB_PS, unit, top.P, 0, 0, 0, 0, top.s, 0.0, -1, -1});
      }
      for (const Args &g : given) {
        Args r = g;
        arpetx(r);
        if (r.phase == BRIMO_PHASE_NONE) continue;
        ++answered;
        const std::string where = "fluid " + std::to_string(fluid) + " unit " + std::to_string(unit) + " job " +
                                  std::to_string(g.job);
        if (g.job <= BRIMO_JOB_TX) {
          EXPECT_EQ(r.T, g.T) << where;
        }
        if (g.job == BRIMO_JOB_TP || g.job >= BRIMO_JOB_PV) {
          EXPECT_EQ(r.P, g.P) << where;
        }
      }
    }
  }
  EXPECT_GT(answered, 28 * 4 * 8);
}

}  // namespace

// Next to the critical point, 1e-13 to 1e-9 off each given value of every
// job with a pair: a single-phase answer is the critical point itself (the
// table's Pc, with T and v within the critical band of Tc and vc, as given)
// or a stable state, dP/dv < 0 at the answer's (T, v).  Where the equation's own
// critical point lies above the table's, its isotherm at Tc still rises
// with v about vc.
TEST(MultiFluidSolvers, NextToTheCriticalPointOnlyStableStates) {
  const double offsets[] = {-1e-9, -1e-11, -1e-12, -1e-13, 0.0, 1e-13, 1e-12, 1e-11, 1e-9};
  const int32_t jobs[] = {BRIMO_JOB_TP, BRIMO_JOB_TV, BRIMO_JOB_TS, BRIMO_JOB_PV, BRIMO_JOB_PH, BRIMO_JOB_PS};
  constexpr double kGivenRounding = 1e-13;
  for (int32_t fluid = 1; fluid <= 28; ++fluid) {
    double Pc, vc, Tc;
    ASSERT_TRUE(brimo::mf_crit(fluid, Pc, vc, Tc));
    const double M = brimo::mf_fixed().M;
    brimo::MfProps c;
    brimo::mf_props(fluid, vc, Tc, c);
    const double hc = c.h * M, sc = c.s * M;   // per kmol, as unit code 2 takes them
    int answered = 0;
    for (int32_t job : jobs) {
      for (double a : offsets) {
        for (double b : offsets) {
          // Unit code 2: T in K and P in MPa as the table holds them; v as a
          // molar density.
          Args g{fluid, job, BRIMO_UNIT_SI_MOLE, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0, 0};
          const bool gives_T = job <= BRIMO_JOB_TS;
          if (gives_T) g.T = Tc * (1.0 + a);
          else g.P = Pc * (1.0 + a);
          switch (job) {
            case BRIMO_JOB_TP: g.P = Pc * (1.0 + b); break;
            case BRIMO_JOB_TV:
            case BRIMO_JOB_PV: g.v = 1.0 / (vc * (1.0 + b) * M); break;
            case BRIMO_JOB_TS:
            case BRIMO_JOB_PS: g.s = sc + std::fabs(sc) * b; break;
            default: g.h = hc + std::fabs(hc) * b; break;
          }
          Args r = g;
          arpetx(r);
          if (r.phase != 1 && r.phase != 2 && r.phase != 6) continue;
          ++answered;
          const double v = 1.0 / (r.v * M);
          // (The given v comes back as given: its molar density's inverse
          // carries a rounding on top of the band.)
          const bool at_tc = brimo::within_critical_temperature_band(r.T, Tc);
          const bool critical = at_tc && std::fabs(r.P - Pc) <= kGivenRounding * Pc &&
                                std::fabs(v - vc) <= (brimo::kCriticalBand + 1e-15) * vc;
          if (critical) continue;
          // A T within the band was answered at Tc (and comes back as given).
          brimo::MfProps p;
          brimo::mf_props(fluid, v, at_tc ? Tc : r.T, p);
          EXPECT_LT(p.dPdv, 0.0) << "fluid " << fluid << " job " << job << " offsets " << a << ", " << b
                                 << ": phase " << r.phase << " T " << r.T << " v " << v;
        }
      }
    }
    EXPECT_GT(answered, 0) << "fluid " << fluid;
  }
}

// Tc and Pc as each unit system holds them, and 1 to 3 roundings of the
// unit above: jobs 4 and 8 answer with status 0 and the given value kept
// where the value is converted (the conversion to K or MPa may land a
// rounding above the constant, which is still the constant given, not a
// value held to it).  Where it reaches the family unconverted (K, MPa), a
// value above the constant is above it by as much as it says: a pressure is
// held to Pc, status 2, as a value well above is everywhere, unless the
// equation's dome reaches it (its critical point lies above the table's:
// the saturation at that P); a temperature within the critical band of Tc
// is Tc, for every job, and comes back as given.
TEST(MultiFluidSolvers, CriticalTemperatureAndPressureInEveryUnitForJobsFourAndEight) {
  constexpr int kRoundings = 3;
  for (int32_t fluid = 1; fluid <= 28; ++fluid) {
    double Pc, vc, Tc;
    ASSERT_TRUE(brimo::mf_crit(fluid, Pc, vc, Tc));
    for (int32_t unit = BRIMO_UNIT_SI_MASS; unit <= BRIMO_UNIT_ENGLISH_MOLE; ++unit) {
      for (int32_t job : {BRIMO_JOB_TX, BRIMO_JOB_PX}) {
        const bool gives_T = job == BRIMO_JOB_TX;
        double given = gives_T ? critical_roundtrip::T_in_unit(Tc, unit) : critical_roundtrip::P_in_unit(Pc, unit);
        for (int up = 0; up <= kRoundings; ++up, given = std::nextafter(given, HUGE_VAL)) {
          Args a{fluid, job, unit, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.5, -1, -1};
          (gives_T ? a.T : a.P) = given;
          arpet(a);
          // Converted a rounding below the constant, the state is the pair
          // there where the equation still has one, else refused.
          if (a.phase == BRIMO_PHASE_NONE) continue;
          const bool converted = gives_T ? unit != BRIMO_UNIT_SI_MOLE : unit >= BRIMO_UNIT_ENGLISH_MASS;
          const bool on_dome = !gives_T && a.phase == BRIMO_PHASE_LIQUID_VAPOUR;
          const bool held = !converted && up > 0 && !gives_T && !on_dome;
          EXPECT_EQ(a.status, held ? 2 : 0) << "fluid " << fluid << " unit " << unit << " job " << job << " +" << up;
          EXPECT_TRUE(a.phase == BRIMO_PHASE_DENSE || a.phase == BRIMO_PHASE_LIQUID_VAPOUR)
              << "fluid " << fluid << " unit " << unit << " job " << job << ": phase " << a.phase;
          if (!held) {
            EXPECT_EQ(gives_T ? a.T : a.P, given) << "fluid " << fluid << " unit " << unit << " job " << job;
          }
        }
        Args above{fluid, job, unit, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.5, -1, -1};
        (gives_T ? above.T : above.P) = gives_T ? critical_roundtrip::T_in_unit(Tc * (1.0 + 1e-9), unit)
                                                : critical_roundtrip::P_in_unit(Pc * (1.0 + 1e-9), unit);
        arpet(above);
        if (!gives_T && above.phase == BRIMO_PHASE_LIQUID_VAPOUR) {  // on the equation's dome
          EXPECT_EQ(above.status, 0) << "fluid " << fluid << " unit " << unit;
          EXPECT_LT(above.T, critical_roundtrip::T_in_unit(Tc, unit)) << "fluid " << fluid << " unit " << unit;
          continue;
        }
        EXPECT_EQ(above.status, 2) << "fluid " << fluid << " unit " << unit << " job " << job;
        EXPECT_EQ(above.phase, BRIMO_PHASE_DENSE) << "fluid " << fluid << " unit " << unit << " job " << job;
      }
    }
  }
}
