// A saturation row fed back: the T, P and x of a saturated state from jobs 4
// and 8, in every unit system, given to job 1 give that state (the pressure
// is the vapour pressure at T to the rounding of the units and of the
// saturation's own inverse, and x decides); its T and v given to job 2 and
// its T and s to job 3 give it too.  Over the whole saturation range of
// every multi-fluid, x = 0, 1 and between, and at the normal boiling point
// and -40 C, where a reference state puts the liquid's s or h at zero.
// Rows within 1e-3 of the critical constant, where the table's critical
// point, the correlations and the equation's own saturation part ways
// (R-410A's saturation at 0.999 Pc and the one at the temperature found
// there differ by parts in 1e5), are counted apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "brimo_codes.h"
#include "critical_roundtrip.h"
#include "real_fluid_test_calls.h"
#include "subs_multifluid_solve.h"

namespace {

using real_fluid::arpetx;
using real_fluid::State;

constexpr double kCloseToCritical = 1.0 - 1e-3;
constexpr int32_t kApart = 0, kClose = 1;

using real_fluid::kUnits;

struct Tally {
  int trips = 0, same = 0, refused = 0, wrong = 0;
};

// The saturated rows of `fluid` in `unit`: jobs 4 and 8 over Ttp..Tc and
// Ptp..Pc (evenly in T, in ln P; and up to 1e-4 below the critical
// constant), at x = 0, 1 and 0.3.
std::vector<State> saturated_rows(int32_t fluid, int32_t unit) {
  brimo::mf_select(fluid);
  const brimo::MfFixed f = brimo::mf_fixed();
  constexpr int kPoints = 16;
  std::vector<double> fractions;
  for (int i = 0; i < kPoints; ++i) fractions.push_back((i + 0.5) / kPoints);
  fractions.push_back(kCloseToCritical);
  fractions.push_back(1.0 - 1e-4);
  std::vector<State> rows;
  auto add = [&](int32_t job, double T_or_P, double x, int32_t tally) {
    State in;
    in.x = x;
    (job == BRIMO_JOB_TX ? in.T : in.P) = T_or_P;
    State row = arpetx(fluid, job, unit, in);
    if (row.status == 0 && row.phase >= BRIMO_PHASE_SATURATED_LIQUID && row.phase <= BRIMO_PHASE_SATURATED_VAPOUR) {
      row.status = tally;
      rows.push_back(row);
    }
  };
  for (int32_t job : {BRIMO_JOB_TX, BRIMO_JOB_PX})
    for (double a : fractions)
      for (double x : {0.0, 1.0, 0.3}) {
        const double T_or_P =
            job == BRIMO_JOB_TX
                ? critical_roundtrip::T_in_unit(f.Ttp + (f.Tc - f.Ttp) * a, unit)
                : critical_roundtrip::P_in_unit(a >= 1.0 - 1e-3 ? f.Pc * a : f.Ptp * std::pow(f.Pc / f.Ptp, a), unit);
        add(job, T_or_P, x, a >= kCloseToCritical ? kClose : kApart);
      }
  // The rows where the reference states put s, h or both at zero: the
  // saturated liquid at the normal boiling point and at -40 C.
  constexpr double kAtmosphere = 0.101325, kMinus40 = 233.15;  // MPa, K
  for (double x : {0.0, 1.0}) {
    if (kAtmosphere > f.Ptp && kAtmosphere < f.Pc)
      add(BRIMO_JOB_PX, critical_roundtrip::P_in_unit(kAtmosphere, unit), x, kApart);
    if (kMinus40 > f.Ttp && kMinus40 < f.Tc)
      add(BRIMO_JOB_TX, critical_roundtrip::T_in_unit(kMinus40, unit), x, kApart);
  }
  return rows;
}

// The answer of `job` from `row` is that state: the same phase code (or,
// for a saturated liquid or vapour, the two-phase code with x at its end,
// or the single phase on its side: a state on the saturation line), v, x,
// and the given values as passed.
bool same_state(int32_t job, const State &row, const State &got) {
  if (got.status != 0) return false;   // (the row's status field holds its tally)
  auto near = [](double a, double b, double tol) { return std::fabs(a - b) <= tol * std::fabs(b); };
  bool phase_ok = got.phase == row.phase;
  if (!phase_ok && row.phase != BRIMO_PHASE_LIQUID_VAPOUR) {
    const bool liquid = row.phase == BRIMO_PHASE_SATURATED_LIQUID;
    const int32_t side = liquid ? BRIMO_PHASE_COMPRESSED_LIQUID : BRIMO_PHASE_SUPERHEATED_VAPOUR;
    phase_ok = (got.phase == BRIMO_PHASE_LIQUID_VAPOUR && std::fabs(got.x - row.x) <= 1e-9) ||
               (job != BRIMO_JOB_TP && got.phase == side);
  }
  if (!phase_ok || !near(got.v, row.v, 1e-9)) return false;
  if (got.phase == BRIMO_PHASE_LIQUID_VAPOUR && !(std::fabs(got.x - row.x) <= 1e-9)) return false;
  switch (job) {
    case BRIMO_JOB_TP: return got.T == row.T && got.P == row.P && got.x == row.x;
    case BRIMO_JOB_TV: return got.T == row.T && got.v == row.v;
    default: return got.T == row.T && got.s == row.s;
  }
}

// Job 4 (`job` BRIMO_JOB_TX, `given` a T) or job 8 (BRIMO_JOB_PX, `given` a
// P) at quality x.
State on_the_line(int32_t fluid, int32_t unit, int32_t job, double given, double x) {
  State in;
  (job == BRIMO_JOB_TX ? in.T : in.P) = given;
  in.x = x;
  return arpetx(fluid, job, unit, in);
}

}  // namespace

TEST(MultiFluidSaturatedRows, JobsOneTwoAndThreeGiveTheRowsState) {
  Tally all[3], close[3];
  const int32_t jobs[3] = {BRIMO_JOB_TP, BRIMO_JOB_TV, BRIMO_JOB_TS};
  for (int32_t fluid = 1; fluid <= 28; ++fluid) {
    Tally per[3], per_close[3];
    for (int32_t unit : kUnits) {
      for (const State &row : saturated_rows(fluid, unit)) {
        for (int k = 0; k < 3; ++k) {
          State in;
          in.T = row.T;
          if (jobs[k] == BRIMO_JOB_TP) {
            in.P = row.P;
            in.x = row.x;
          } else if (jobs[k] == BRIMO_JOB_TV) {
            in.v = row.v;
          } else {
            in.s = row.s;
          }
          const State got = arpetx(fluid, jobs[k], unit, in);
          Tally &t = row.status == kClose ? per_close[k] : per[k];
          ++t.trips;
          if (got.phase == BRIMO_PHASE_NONE) {
            ++t.refused;
          } else if (same_state(jobs[k], row, got)) {
            ++t.same;
            continue;
          } else {
            ++t.wrong;
          }
          if (row.status == kApart && t.refused + t.wrong <= 3)
            ADD_FAILURE() << "multi-fluid " << fluid << " unit " << unit << " job " << jobs[k] << " from the row T "
                          << row.T << " P " << row.P << " x " << row.x << " v " << row.v << " s " << row.s
                          << " phase " << row.phase << ": T " << got.T << " P " << got.P << " x " << got.x << " v "
                          << got.v << " s " << got.s << " phase " << got.phase << " status " << got.status;
        }
      }
    }
    for (int k = 0; k < 3; ++k) {
      all[k].trips += per[k].trips;
      all[k].same += per[k].same;
      all[k].refused += per[k].refused;
      all[k].wrong += per[k].wrong;
      close[k].trips += per_close[k].trips;
      close[k].same += per_close[k].same;
      close[k].refused += per_close[k].refused;
      close[k].wrong += per_close[k].wrong;
    }
  }
  for (int k = 0; k < 3; ++k) {
    std::printf("job %d from saturated rows: %d trips, %d same, %d refused, %d wrong; within 1e-3 of the critical "
                "constant %d trips, %d same, %d refused, %d wrong\n",
                jobs[k], all[k].trips, all[k].same, all[k].refused, all[k].wrong, close[k].trips, close[k].same,
                close[k].refused, close[k].wrong);
    EXPECT_GT(all[k].trips, 28 * 4 * 2 * 3 * 12);
    EXPECT_EQ(all[k].refused, 0) << "job " << jobs[k];
    EXPECT_EQ(all[k].wrong, 0) << "job " << jobs[k];
  }
}

// Job 1 at a pressure within the rounding of the vapour pressure at T: a
// quality passed with it names the saturated state; without one (x outside
// 0..1, as a caller's missing value) the pressure keeps its side, the
// liquid a hair above the vapour pressure and the vapour a hair below, and
// the vapour pressure itself is the saturated liquid.
TEST(MultiFluidSaturatedRows, JobOneOnTheVapourPressureWithoutAQualityKeepsThePressuresSide) {
  constexpr double kMissing = 3.42132e20;
  struct Row {
    double relative;   // P = Psat(T) (1 + relative)
    double x;          // passed in
    int32_t phase;     // expected
  };
  const Row rows[] = {
      {-5e-12, kMissing, BRIMO_PHASE_SUPERHEATED_VAPOUR}, {-5e-12, 2.0, BRIMO_PHASE_SUPERHEATED_VAPOUR},
      {-1e-13, kMissing, BRIMO_PHASE_SUPERHEATED_VAPOUR}, {5e-12, kMissing, BRIMO_PHASE_COMPRESSED_LIQUID},
      {5e-12, -1.0, BRIMO_PHASE_COMPRESSED_LIQUID},       {0.0, kMissing, BRIMO_PHASE_SATURATED_LIQUID},
      {-5e-12, 0.3, BRIMO_PHASE_LIQUID_VAPOUR},           {5e-12, 1.0, BRIMO_PHASE_SATURATED_VAPOUR},
      {5e-12, 0.0, BRIMO_PHASE_SATURATED_LIQUID},
  };
  for (int32_t fluid : {BRIMO_MULTIFLUID_AMMONIA, BRIMO_MULTIFLUID_R134A, BRIMO_MULTIFLUID_METHANE,
                        BRIMO_MULTIFLUID_ARGON, BRIMO_MULTIFLUID_CARBON_DIOXIDE, BRIMO_MULTIFLUID_ETHANOL}) {
    brimo::mf_select(fluid);
    const brimo::MfFixed f = brimo::mf_fixed();
    for (double a : {0.2, 0.6, 0.95}) {
      const double T = f.Ttp + (f.Tc - f.Ttp) * a;
      brimo::MfSat sat;
      ASSERT_TRUE(brimo::asat(fluid, 1, T, 0.0, sat)) << fluid << " " << T;
      for (const Row &r : rows) {
        State in;
        in.T = T;
        in.P = sat.P * (1.0 + r.relative);
        in.x = r.x;
        const State got = arpetx(fluid, BRIMO_JOB_TP, BRIMO_UNIT_SI_MOLE, in);
        const bool liquid_side = r.phase == BRIMO_PHASE_COMPRESSED_LIQUID || r.phase == BRIMO_PHASE_SATURATED_LIQUID;
        const double v_side = 1.0 / ((liquid_side ? sat.vf : sat.vg) * f.M);   // molar density
        EXPECT_EQ(got.status, 0);
        EXPECT_EQ(got.phase, r.phase) << "multi-fluid " << fluid << " T " << T << " P/Psat - 1 " << r.relative
                                      << " x " << r.x;
        EXPECT_EQ(got.P, in.P);
        if (r.phase != BRIMO_PHASE_LIQUID_VAPOUR)
          EXPECT_NEAR(got.v, v_side, 1e-6 * v_side) << "multi-fluid " << fluid << " T " << T;
        else
          EXPECT_EQ(got.x, r.x);
      }
    }
  }
}

// The bottom of the saturation line is the equation's saturation at the
// lowest temperature.  Job 4's row at that temperature or between it and
// the stored lowest pressure's saturation temperature, given to job 8, and
// job 8's row at the stored lowest pressure given to job 4, in every unit
// system, is the same state with status 0: the saturation solved at P and
// the one at T meet only to their agreement, so a pressure or temperature
// may land a hair beyond the range's end, and is that end; and where the
// equation's pressure at the lowest temperature lies below the stored one
// (ammonia's by 1e-4, R-123's by a factor of 2000) the pressures between
// are saturated states above that temperature, not values held to the
// stored pressure.  (Argon, ethane, ethylene, carbon dioxide, R-32 and
// carbon monoxide store a lowest pressure below their equation's at the
// lowest temperature: job 8 refuses the pressures between, as below the line.)
TEST(MultiFluidSaturatedRows, TheLinesBottomRowsGiveEachOtherBack) {
  int checked = 0;
  const int32_t beneath[] = {6, 8, 9, 13, 14, 28};
  for (int32_t fluid = 1; fluid <= BRIMO_MULTIFLUID_COUNT; ++fluid) {
    if (std::find(std::begin(beneath), std::end(beneath), fluid) != std::end(beneath)) continue;
    brimo::mf_select(fluid);
    const brimo::MfFixed f = brimo::mf_fixed();
    for (int32_t unit : kUnits) {
      for (double x : {0.0, 0.5, 1.0}) {
        const State row4 = on_the_line(fluid, unit, BRIMO_JOB_TX, critical_roundtrip::T_in_unit(f.Ttp, unit), x);
        const State row8 = on_the_line(fluid, unit, BRIMO_JOB_PX, critical_roundtrip::P_in_unit(f.Ptp, unit), x);
        ASSERT_EQ(row4.status, 0) << fluid << " " << unit;
        ASSERT_EQ(row8.status, 0) << fluid << " " << unit;
        // Each row's own T or P given to the other job.
        struct Back {
          int32_t job;
          const State &row;
          double State::*given;
          const char *what;
        };
        for (const Back &b : {Back{BRIMO_JOB_PX, row4, &State::P, "job 8 from job 4's row at P "},
                              Back{BRIMO_JOB_TX, row8, &State::T, "job 4 from job 8's row at T "}}) {
          const State got = on_the_line(fluid, unit, b.job, b.row.*b.given, x);
          EXPECT_EQ(got.status, 0) << "multi-fluid " << fluid << " unit " << unit << ": " << b.what
                                   << b.row.*b.given;
          EXPECT_EQ(got.*b.given, b.row.*b.given);
          EXPECT_NEAR(got.v, b.row.v, 1e-8 * b.row.v) << fluid << " " << unit;
        }
        // Midway between the two rows' temperatures.
        const State mid4 = on_the_line(fluid, unit, BRIMO_JOB_TX, 0.5 * (row4.T + row8.T), x);
        ASSERT_EQ(mid4.status, 0) << fluid << " " << unit;
        const State mid8 = on_the_line(fluid, unit, BRIMO_JOB_PX, mid4.P, x);
        EXPECT_EQ(mid8.status, 0) << "multi-fluid " << fluid << " unit " << unit << ": job 8 at P " << mid4.P;
        EXPECT_NEAR(mid8.T, mid4.T, 1e-9 * std::fabs(mid4.T) + 1e-9) << fluid << " " << unit;
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, (BRIMO_MULTIFLUID_COUNT - 6) * 4 * 3);
}

// Within 1e-3 K of Tc the rows of job 4 of fluids whose equation's critical
// point lies above the table's (fluids 12, 14, 21, 28) have a P above the
// table's Pc: given to job 8 they are the equation's saturated state there,
// not the table's critical point (R-245fa in R, 1 mK below Tc, came back
// at Tc, h off by 1.4 %).
TEST(MultiFluidSaturatedRows, RowsAbovePcNextToTcGiveTheirSaturatedState) {
  int above_pc = 0;
  for (int32_t fluid : {12, 14, 21, 28}) {
    int32_t model = 1, f = fluid;
    double Pc, vc, Tc;
    CRITX(&model, &f, &Pc, &vc, &Tc);
    for (int32_t unit : kUnits) {
      const bool si = unit == BRIMO_UNIT_SI_MASS || unit == BRIMO_UNIT_SI_MOLE;
      for (double below : {1e-3, 3e-4, 1e-4, 3.6e-6, 1.27e-6}) {
        const double TK = Tc - below;
        State row;
        row.T = unit == BRIMO_UNIT_SI_MASS ? TK - 273.15
                : unit == BRIMO_UNIT_SI_MOLE ? TK
                : unit == BRIMO_UNIT_ENGLISH_MASS ? TK * 1.8 - 459.67
                                                  : TK * 1.8;
        row.x = 0.0;
        row = arpetx(fluid, BRIMO_JOB_TX, unit, row);
        if (row.phase != BRIMO_PHASE_SATURATED_LIQUID) continue;
        if (!(row.P > (si ? Pc : Pc / brimo::kPsiToMPa))) continue;
        ++above_pc;
        State in;
        in.P = row.P;
        in.x = 0.0;
        const State o = arpetx(fluid, BRIMO_JOB_PX, unit, in);
        const std::string where = "fluid " + std::to_string(fluid) + ", unit " + std::to_string(unit) +
                                  ", " + std::to_string(below) + " K below Tc";
        EXPECT_EQ(o.phase, BRIMO_PHASE_SATURATED_LIQUID) << where;
        EXPECT_NEAR(o.T, row.T, 1e-9 * std::fabs(row.T) + 1e-9) << where;
        // (h a microkelvin below Tc carries the two saturations' agreement
        // on T through its steep slope: parts in 1e5.)
        EXPECT_NEAR(o.h, row.h, 1e-4 * std::fabs(row.h)) << where;
      }
    }
  }
  EXPECT_GT(above_pc, 0);
}
