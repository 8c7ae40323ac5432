// One answer per state next to each refrigerant's critical point: a state
// the library itself answers (a saturated state of job 4 or job 8, the
// saturated liquid job 1 gives above the vapour pressure, a single-phase
// state of job 1 or job 2) is found again from its other pairs, or the pair
// is refused; never another state reported as a success.  Within 1 R of Tc
// the saturated states are blended towards the critical point while job 1
// decides the phase by the vapour pressure, so one pair may belong to a
// saturated state and to a single-phase one: such a pair is refused, and the
// refusals are counted per refrigerant.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "brimo_codes.h"
#include "brimo_tables.h"
#include "subs_refrigerant.h"
#include "subs_units.h"
#include "subs_work_budget.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int32_t kRefrigerantModel = 2;  // CRITX model of the refrigerant family
constexpr double kSame = 1e-8;            // relative: the same state

struct State {
  double P = kNaN, v = kNaN, T = kNaN, u = kNaN, h = kNaN, s = kNaN, x = kNaN;
  int32_t phase = -1, status = -1;
};

State freonx(int32_t ir, int32_t job, int32_t unit, State in) {
  FREONX(&ir, &job, &unit, &in.P, &in.v, &in.T, &in.u, &in.h, &in.s, &in.x, &in.phase, &in.status);
  return in;
}

bool refused(const State &o) { return o.status != 0 || o.phase == BRIMO_PHASE_NONE; }
bool saturated(int32_t phase) {
  return phase == BRIMO_PHASE_SATURATED_LIQUID || phase == BRIMO_PHASE_LIQUID_VAPOUR ||
         phase == BRIMO_PHASE_SATURATED_VAPOUR;
}
bool single_phase(int32_t phase) {
  return phase == BRIMO_PHASE_DENSE || phase == BRIMO_PHASE_SUPERHEATED_VAPOUR;
}

double absolute(double T, int unit) {
  brimo::tcnvrt(T, unit, BRIMO_UNIT_SI_MOLE);
  return T;
}

// CRITX's critical point in unit code `unit` (T in the unit's scale, Tc in K).
struct Critical {
  double TcK, T, P, v;
};
Critical critical_point(int32_t ir, int unit) {
  int32_t model = kRefrigerantModel;
  Critical c{};
  CRITX(&model, &ir, &c.P, &c.v, &c.TcK);
  c.T = c.TcK;
  brimo::tcnvrt(c.T, BRIMO_UNIT_SI_MOLE, unit);
  if (unit == BRIMO_UNIT_ENGLISH_MASS || unit == BRIMO_UNIT_ENGLISH_MOLE) c.P /= brimo::kPsiToMPa;
  // The critical volume as job 1 gives it at CRITX's (Tc, Pc), in the unit.
  State in;
  in.T = c.T;
  in.P = c.P;
  c.v = freonx(ir, BRIMO_JOB_TP, unit, in).v;
  return c;
}

// Counts of one sweep.
struct Tally {
  int trips = 0, wrong = 0;
  int refused[brimo::kFreonCount + 1] = {};
  std::ostringstream examples;
};

// `ref` fed through `jobs` (each given `ref`'s own pair): the same state (T,
// P and v within kSame, a phase of the same kind: the critical point may
// carry any saturated code, a state at Tc either single-phase code) or
// refused.
void trips_from(int32_t ir, int32_t unit, const State &ref, const char *start,
                std::initializer_list<int32_t> jobs, Tally &tally) {
  if (refused(ref)) return;
  for (int32_t job : jobs) {
    if (job == BRIMO_JOB_TP && saturated(ref.phase)) continue;  // (T, P) fixes no quality
    State in;
    const bool givenT = job <= BRIMO_JOB_TS;
    (givenT ? in.T : in.P) = givenT ? ref.T : ref.P;
    double State::*given = job == BRIMO_JOB_TP                        ? &State::P
                           : job == BRIMO_JOB_TV || job == BRIMO_JOB_PV ? &State::v
                           : job == BRIMO_JOB_PH                        ? &State::h
                                                                        : &State::s;
    in.*given = ref.*given;
    const State o = freonx(ir, job, unit, in);
    ++tally.trips;
    if (refused(o)) {
      ++tally.refused[ir];
      continue;
    }
    const double Tr = absolute(ref.T, unit), To = absolute(o.T, unit);
    const bool kind = o.phase == ref.phase || (saturated(o.phase) && saturated(ref.phase)) ||
                      (single_phase(o.phase) && single_phase(ref.phase));
    if (kind && std::fabs(To - Tr) <= kSame * Tr && std::fabs(o.P - ref.P) <= kSame * ref.P &&
        std::fabs(o.v - ref.v) <= kSame * ref.v)
      continue;
    if (++tally.wrong <= 5) {
      tally.examples.precision(17);
      tally.examples << "\n  refrigerant " << ir << " unit " << unit << " " << start << " (T " << ref.T
                     << ", P " << ref.P << ", v " << ref.v << ", phase " << ref.phase << ") job " << job
                     << ": T " << o.T << " P " << o.P << " v " << o.v << " phase " << o.phase;
    }
  }
}

constexpr std::initializer_list<int32_t> kPairJobs = {BRIMO_JOB_TV, BRIMO_JOB_TS, BRIMO_JOB_PV,
                                                      BRIMO_JOB_PH, BRIMO_JOB_PS};

// The saturated states at T: job 4 at x = 0 and 1, and job 1's saturated
// liquid just above the vapour pressure.
void saturated_at(int32_t ir, int32_t unit, double T, Tally &tally) {
  for (double x : {0.0, 1.0}) {
    State in;
    in.T = T;
    in.x = x;
    const State sat = freonx(ir, BRIMO_JOB_TX, unit, in);
    trips_from(ir, unit, sat, x == 0.0 ? "job 4, x 0" : "job 4, x 1", kPairJobs, tally);
    if (x != 0.0 || refused(sat)) continue;
    for (double above : {1e-12, 1e-9, 1e-6, 1e-4}) {
      State j1;
      j1.T = T;
      j1.P = sat.P * (1.0 + above);
      const State liquid = freonx(ir, BRIMO_JOB_TP, unit, j1);
      if (liquid.phase == BRIMO_PHASE_SATURATED_LIQUID)
        trips_from(ir, unit, liquid, "job 1's saturated liquid", kPairJobs, tally);
    }
  }
}

// Relative distances below Tc or Pc: none, the rounding of a unit
// conversion, and up to 1e-2 (R-11's blend reaches 1.2e-3 of Tc).
std::vector<double> distances() {
  std::vector<double> d = {0.0};
  for (double e = -15.0; e <= -2.0; e += 0.5) d.push_back(std::pow(10.0, e));
  return d;
}

void expect_clean(const Tally &t, const std::string &what) {
  EXPECT_EQ(t.wrong, 0) << what << ": " << t.wrong << " of " << t.trips << t.examples.str();
  std::ostringstream counts;
  for (int ir = 1; ir <= brimo::kFreonCount; ++ir) counts << " " << ir << ":" << t.refused[ir];
  // The refusals per refrigerant, for the record.
  ::testing::Test::RecordProperty(what, counts.str());
  std::printf("%s: %d trips, refused per refrigerant%s\n", what.c_str(), t.trips, counts.str().c_str());
}

}  // namespace

// Every saturated state next to the critical point, from T (job 4, job 1's
// saturated liquid) and from P (job 8), in every unit code, found again
// from its (T, v), (T, s), (P, v), (P, h) and (P, s) or refused.
TEST(RefrigerantSaturatedRoundTrip, SaturatedStatesComeBackOrAreRefused) {
  Tally tally;
  for (int32_t unit = BRIMO_UNIT_SI_MASS; unit <= BRIMO_UNIT_ENGLISH_MOLE; ++unit) {
    for (int32_t ir = 1; ir <= brimo::kFreonCount; ++ir) {
      const Critical c = critical_point(ir, unit);
      for (double d : distances()) {
        double T = c.TcK * (1.0 - d);
        brimo::tcnvrt(T, BRIMO_UNIT_SI_MOLE, unit);
        saturated_at(ir, unit, T, tally);
        for (double x : {0.0, 1.0}) {
          State in;
          in.P = c.P * (1.0 - d);
          in.x = x;
          trips_from(ir, unit, freonx(ir, BRIMO_JOB_PX, unit, in), "job 8", kPairJobs, tally);
        }
      }
    }
  }
  // The states first found wrong: just below Tc (the blended
  // saturated liquid came back as a vapour), R-21 1e-12 of Tc below it.
  const struct {
    int32_t ir;
    double T;
  } kFound[] = {{2, 111.99996148500003}, {10, 105.51107324500003}, {5, 178.49999999954838}};
  for (const auto &f : kFound) saturated_at(f.ir, BRIMO_UNIT_SI_MASS, f.T, tally);
  expect_clean(tally, "saturated states");
}

// T at Tc and 1 to 3 units in the last place on either side of it as CRITX
// gives it, and up to 1e-12 of Tc off it (the rounding of a unit
// conversion), in every unit code: job 1 about Pc and job 4 at x = 0 and 1,
// and every other pair of each state.
TEST(RefrigerantSaturatedRoundTrip, TemperatureWithinTheRoundingOfTc) {
  Tally tally;
  for (int32_t unit = BRIMO_UNIT_SI_MASS; unit <= BRIMO_UNIT_ENGLISH_MOLE; ++unit) {
    for (int32_t ir = 1; ir <= brimo::kFreonCount; ++ir) {
      const Critical c = critical_point(ir, unit);
      std::vector<double> Ts = {c.T};
      for (double toward : {-HUGE_VAL, HUGE_VAL}) {
        double t = c.T;
        for (int k = 0; k < 3; ++k) Ts.push_back(t = std::nextafter(t, toward));
      }
      for (double d : {-1e-12, -5e-13, -1e-13, 1e-13, 5e-13, 1e-12}) {
        double T = c.TcK * (1.0 + d);
        brimo::tcnvrt(T, BRIMO_UNIT_SI_MOLE, unit);
        Ts.push_back(T);
      }
      for (double T : Ts) {
        saturated_at(ir, unit, T, tally);
        for (double d : distances()) {
          for (double side : {-1.0, 1.0}) {
            State in;
            in.T = T;
            in.P = c.P * (1.0 + side * d);
            trips_from(ir, unit, freonx(ir, BRIMO_JOB_TP, unit, in), "job 1",
                       {BRIMO_JOB_TV, BRIMO_JOB_TS, BRIMO_JOB_PV, BRIMO_JOB_PH, BRIMO_JOB_PS}, tally);
          }
        }
      }
    }
  }
  expect_clean(tally, "T within the rounding of Tc");
}

// Job 2 at (Tc, vc) and up to 1e-9 (relative) about it, in every unit code:
// exactly there the critical point (on the saturation line); a single-phase
// answer is mechanically stable ((dP/dv)T < 0 on the equation) and is found
// again from every other pair, job 1's (T, P) included.  (Where the table's
// critical point and the equation's state at Tc and vc part, R-21, R-113
// and R-C318, the pair (Tc, vc) gave the table's Pc and job 1 at the
// equation's pressure gave vc back as a single-phase state; R-11 answered
// states where the isotherm rises.)
TEST(RefrigerantSaturatedRoundTrip, JobTwoAboutTheCriticalPoint) {
  constexpr double kOffsets[] = {0.0, 1e-12, -1e-12, 3e-12, -3e-12, 1e-11, -1e-11, 1e-10, -1e-10, 1e-9, -1e-9};
  Tally tally;
  int unstable = 0;
  std::ostringstream unstable_examples;
  for (int32_t unit = BRIMO_UNIT_SI_MASS; unit <= BRIMO_UNIT_ENGLISH_MOLE; ++unit) {
    for (int32_t ir = 1; ir <= brimo::kFreonCount; ++ir) {
      const Critical c = critical_point(ir, unit);
      const double M = brimo::freon_molar_mass(ir);
      for (double a : kOffsets) {
        for (double b : kOffsets) {
          State in;
          in.T = c.TcK * (1.0 + a);
          brimo::tcnvrt(in.T, BRIMO_UNIT_SI_MOLE, unit);
          in.v = c.v * (1.0 + b);
          const State o = freonx(ir, BRIMO_JOB_TV, unit, in);
          if (a == 0.0 && b == 0.0) {
            EXPECT_EQ(o.phase, BRIMO_PHASE_SATURATED_LIQUID) << "refrigerant " << ir << " unit " << unit;
            EXPECT_NEAR(o.P, c.P, 1e-12 * c.P) << "refrigerant " << ir << " unit " << unit;
          }
          if (refused(o)) continue;
          if (single_phase(o.phase)) {
            // (dP/dv)T of the equation at the answer, in internal units.
            brimo::freond(ir);
            double TR = o.T, P = o.P, v = o.v, u = 0.0, h = 0.0, s = 0.0;
            if (unit != BRIMO_UNIT_ENGLISH_MASS) brimo::tcnvrt(TR, unit, BRIMO_UNIT_ENGLISH_MASS);
            TR += brimo::fredat.offset;
            if (unit == BRIMO_UNIT_SI_MOLE || unit == BRIMO_UNIT_ENGLISH_MOLE) v /= M;
            if (unit <= BRIMO_UNIT_SI_MOLE) brimo::xunit(P, v, u, h, s, 1);
            double dPdT, dPdv, cv, cp;
            brimo::fderivs(ir, v, TR, dPdT, dPdv, cv, cp);
            if (!(dPdv < 0.0) && ++unstable <= 3)
              unstable_examples << " refrigerant " << ir << " unit " << unit << " T " << o.T << " v " << o.v;
          }
          trips_from(ir, unit, o, "job 2 about (Tc, vc)",
                     {BRIMO_JOB_TP, BRIMO_JOB_TS, BRIMO_JOB_PV, BRIMO_JOB_PH, BRIMO_JOB_PS}, tally);
        }
      }
      // Job 1 at Tc and the equation's own pressure at (Tc, vc), and 1e-12
      // about it: the state whose (T, v) names the critical point.
      brimo::freond(ir);
      const brimo::FreonRecord &r = brimo::fredat;
      double Peq, dPdT, d2, dPdv;
      brimo::fpvt(ir, Peq, r.vc, r.Tc, dPdT, d2, dPdv);
      if (unit <= BRIMO_UNIT_SI_MOLE) Peq *= brimo::kPsiToMPa;
      for (double d : {0.0, 1e-12, -1e-12}) {
        State in;
        in.T = c.T;
        in.P = Peq * (1.0 + d);
        trips_from(ir, unit, freonx(ir, BRIMO_JOB_TP, unit, in), "job 1 at the equation's (Tc, vc)",
                   kPairJobs, tally);
      }
    }
  }
  EXPECT_EQ(unstable, 0) << unstable_examples.str();
  expect_clean(tally, "job 2 about (Tc, vc)");
}

// Job 1 just below the vapour pressure, down to its rounding, over the
// last 1 % of T below Tc, in every unit code: its vapour comes back from
// every other pair as itself (single phase), or it is the saturated vapour
// (the other pairs take its values for the saturated vapour's) and comes
// back as that, or the pair is refused.  (A vapour a part in 1e10 below the
// vapour pressure came back as the saturated vapour, the same numbers under
// another phase code.)
TEST(RefrigerantSaturatedRoundTrip, VapourWithinTheRoundingOfTheLine) {
  Tally tally;
  for (int32_t unit = BRIMO_UNIT_SI_MASS; unit <= BRIMO_UNIT_ENGLISH_MOLE; ++unit) {
    for (int32_t ir = 1; ir <= brimo::kFreonCount; ++ir) {
      const Critical c = critical_point(ir, unit);
      for (double d : distances()) {
        State in;
        in.T = c.TcK * (1.0 - d);
        brimo::tcnvrt(in.T, BRIMO_UNIT_SI_MOLE, unit);
        in.x = 0.0;
        const State sat = freonx(ir, BRIMO_JOB_TX, unit, in);
        if (refused(sat)) continue;
        for (double below : {0.0, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8}) {
          State j1;
          j1.T = in.T;
          j1.P = sat.P * (1.0 - below);
          trips_from(ir, unit, freonx(ir, BRIMO_JOB_TP, unit, j1), "job 1 below the line", kPairJobs,
                     tally);
        }
      }
    }
  }
  expect_clean(tally, "vapour within the rounding of the line");
}

// Pairs on the blended line next to where job 1's states at P begin (the
// fold where the gas branch first reaches P) are decided within a few
// hundred evaluations: R-500's saturated vapour just below Pc (answered, it
// took some 3,600), and an R-12 value that job 1 has at P (refused as
// ambiguous, it took some 1,750 finding job 1's state).  The work is counted
// in the units of the call's budget, the same on every machine.
TEST(RefrigerantSaturatedRoundTrip, PairsNextToTheFoldTakeLittleWork) {
  constexpr int64_t kMostWork = 400;
  const struct {
    int32_t ir, unit;
    double P, h;
    int32_t phase;
  } kCases[] = {
      {10, BRIMO_UNIT_ENGLISH_MOLE, 641.90158092000001, 9168.3234033938916, BRIMO_PHASE_SATURATED_VAPOUR},
      {2, BRIMO_UNIT_SI_MASS, 4.1154676140066897, 183.41973833052768, BRIMO_PHASE_NONE},
  };
  for (const auto &c : kCases) {
    const brimo::WorkBudget budget(1000000);
    const int64_t before = brimo::g_work_budget.left;
    State in;
    in.P = c.P;
    in.h = c.h;
    const State o = freonx(c.ir, BRIMO_JOB_PH, c.unit, in);
    EXPECT_LT(before - brimo::g_work_budget.left, kMostWork) << "refrigerant " << c.ir;
    EXPECT_EQ(o.phase, c.phase) << "refrigerant " << c.ir;
  }
}

// Above Pc jobs 5, 6 and 7 search the equation alone.  Every single-phase
// answer there is the state job 1 gives at its own (T, P), or job 1 refuses
// that pair too; never a state below Tc and above the vapour pressure,
// which job 1 answers as the saturated liquid.  (R-21, R-113 and R-C318,
// whose equations reach Pc well below Tc, answered such states, some 30 R
// below Tc, as superheated vapour.)
TEST(RefrigerantSaturatedRoundTrip, SinglePhaseAbovePcIsJobOnesState) {
  int answered = 0, wrong = 0;
  std::ostringstream examples;
  examples.precision(17);
  for (int32_t ir = 1; ir <= brimo::kFreonCount; ++ir) {
    const Critical c = critical_point(ir, BRIMO_UNIT_SI_MASS);
    // Values of v, h and s from the saturation line to past Tc.
    std::vector<State> sources;
    for (double tr : {0.7, 0.8, 0.9, 0.95, 0.99}) {
      for (double x : {0.0, 0.5, 1.0}) {
        State in;
        in.T = c.TcK * tr - 273.15;
        in.x = x;
        sources.push_back(freonx(ir, BRIMO_JOB_TX, BRIMO_UNIT_SI_MASS, in));
      }
    }
    for (double tr : {1.02, 1.1}) {
      State in;
      in.T = c.TcK * tr - 273.15;
      in.P = c.P;
      sources.push_back(freonx(ir, BRIMO_JOB_TP, BRIMO_UNIT_SI_MASS, in));
    }
    for (double pr : {1.01, 1.5, 3.0}) {
      for (const State &src : sources) {
        if (refused(src)) continue;
        for (int32_t job : {BRIMO_JOB_PV, BRIMO_JOB_PH, BRIMO_JOB_PS}) {
          State in;
          in.P = c.P * pr;
          double State::*given = job == BRIMO_JOB_PV   ? &State::v
                                 : job == BRIMO_JOB_PH ? &State::h
                                                       : &State::s;
          in.*given = src.*given;
          const State o = freonx(ir, job, BRIMO_UNIT_SI_MASS, in);
          if (refused(o) || !single_phase(o.phase)) continue;
          ++answered;
          State j1;
          j1.T = o.T;
          j1.P = o.P;
          const State back = freonx(ir, BRIMO_JOB_TP, BRIMO_UNIT_SI_MASS, j1);
          if (refused(back) || (single_phase(back.phase) && std::fabs(back.v - o.v) <= kSame * o.v)) continue;
          if (++wrong <= 5)
            examples << "\n  refrigerant " << ir << " job " << job << " P " << in.P << " given "
                     << in.*given << ": T " << o.T << " v " << o.v << " phase " << o.phase
                     << "; job 1 there: v " << back.v << " phase " << back.phase;
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0) << wrong << " of " << answered << examples.str();
}
