// Water gives one answer per state: the critical point whatever the caller
// left in x, temperatures a few ulps from the critical temperature typed in
// every unit system, job 1's pressure on the side of the vapour pressure it
// was given, and the saturated states of jobs 4 and 8 fed back through the
// jobs that take a pair of properties.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "brimo_codes.h"
#include "brimo_tables.h"
#include "critical_roundtrip.h"
#include "real_fluid_test_calls.h"
#include "subs_units.h"
#include "subs_water.h"

namespace {

using real_fluid::State;
using critical_roundtrip::Tally;

using real_fluid::kUnits;
using real_fluid::steamx;
constexpr double kTcK = 647.286;  // K

// A volume in the unit system's form (a molar density under the molar codes).
double v_in_unit(double v, int unit) {
  if (unit >= BRIMO_UNIT_ENGLISH_MASS) v /= brimo::kFt3LbmToM3Kg;
  if (unit == BRIMO_UNIT_SI_MOLE || unit == BRIMO_UNIT_ENGLISH_MOLE) v = 1.0 / (v * brimo::kWaterMolarMass);
  return v;
}

// The critical point as a caller types it in `unit`: from the constants in
// kelvin (CRITX) and as the library itself gives it (job 4 above Tc, held
// to it).
std::vector<State> typed_critical_points(int unit) {
  const brimo::WaterConstants &k = brimo::sdatac();
  State crit;
  crit.T = critical_roundtrip::T_in_unit(kTcK, unit);
  crit.P = critical_roundtrip::P_in_unit(k.Pc, unit);
  crit.v = v_in_unit(k.vc, unit);
  State given;
  given.T = critical_roundtrip::T_in_unit(kTcK + 10.0, unit);
  given.x = 0.5;
  const State own = steamx(BRIMO_JOB_TX, unit, given);
  EXPECT_EQ(own.status, 0);
  return {crit, own};
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Job 1 given a pressure within the rounding of the vapour pressure at T
// (of T's and P's conversions and of the saturation temperature job 8
// finds from P, a few parts in 1e14 next to the critical point) refuses the
// pair as exactly on it: it fixes no state.  Pairs this far off it, or
// further, are answered.
constexpr double kOffTheLine = 1e-13;  // relative

}  // namespace

// Jobs 1 and 5 at the critical point, typed in every unit system: the
// answer is the critical point, the same whatever the caller left in x (x
// is written, never read, by these jobs).  Job 1 exactly on the vapour
// pressure below Tc, where (T, P) fixes no state, is refused whatever x
// holds.
TEST(WaterOneAnswer, CriticalPointWhateverTheCallerLeftInX) {
  const double leftovers[] = {std::numeric_limits<double>::quiet_NaN(), 0.0, 0.5, 1e300};
  const brimo::WaterConstants &k = brimo::sdatac();
  for (int32_t unit : kUnits) {
    for (const State &crit : typed_critical_points(unit)) {
      for (int32_t job : {BRIMO_JOB_TP, BRIMO_JOB_PV}) {
        const std::string what = "job " + std::to_string(job) + " unit " + std::to_string(unit) + " T " +
                                 std::to_string(crit.T) + " v " + std::to_string(crit.v);
        std::vector<State> answers;
        for (double x : leftovers) {
          State given;
          given.P = crit.P;
          (job == BRIMO_JOB_TP ? given.T : given.v) = job == BRIMO_JOB_TP ? crit.T : crit.v;
          given.x = x;
          answers.push_back(steamx(job, unit, given));
          const State got = real_fluid::water_internal(answers.back(), unit);
          ASSERT_EQ(answers.back().status, 0) << what << " x " << x;
          EXPECT_NEAR(got.T, k.Tc, 1e-9 * kTcK) << what;
          EXPECT_NEAR(got.P, k.Pc, 1e-9 * k.Pc) << what;
          EXPECT_NEAR(got.v, k.vc, 1e-6 * k.vc) << what;
        }
        for (const State &a : answers) {
          const State &b = answers.front();
          EXPECT_TRUE(same_bits(a.P, b.P) && same_bits(a.v, b.v) && same_bits(a.T, b.T) && same_bits(a.u, b.u) &&
                      same_bits(a.h, b.h) && same_bits(a.s, b.s) && same_bits(a.x, b.x) && a.phase == b.phase)
              << what << ": the answer depends on the x passed in";
        }
      }
    }
  }
  for (double T : {100.0, 373.5, 374.1}) {
    double Ts = T, Psat, dpdt;
    brimo::spsatc(Ts, Psat, dpdt);
    for (double x : leftovers) {
      State given;
      given.T = T;
      given.P = Psat;
      given.v = 11.0;
      given.x = x;
      const State got = steamx(BRIMO_JOB_TP, BRIMO_UNIT_SI_MASS, given);
      EXPECT_EQ(got.status, 1) << "on the line at " << T << " C, x " << x;
      EXPECT_EQ(got.phase, BRIMO_PHASE_NONE);
      EXPECT_TRUE(same_bits(got.v, 11.0) && same_bits(got.x, x)) << "on the line at " << T << " C";
    }
  }
}

// The triple point typed in each unit system (0.01 C, 273.16 K, 32.018 F,
// 491.688 R) is one state: the conversion to C lands a few ulps to either
// side of 0.01 C, and below it lies the solid.  Job 1 above the vapour
// pressure, job 2 at job 1's volume, job 3 at job 1's entropy and at the
// entropy of the mixture, and job 4 at x = 0, 0.5 and 1 give in every unit
// system the state they give in C (compared in C, MPa, m3/kg, kJ/kg).
// (Typed in F or R, job 1 gave ice and job 4 the solid-vapour mixture.)
TEST(WaterOneAnswer, TriplePointTypedInEveryUnit) {
  const double typed[] = {0.01, 273.16, 32.018, 491.688};  // by unit code
  struct Case {
    int32_t job;
    double x;             // job 4's quality
    double State::*from;  // jobs 2 and 3: the value taken from a state in C
    bool from_mixture;    // that state: job 4's mixture (x = 0.5), else job 1's
  };
  const Case cases[] = {{BRIMO_JOB_TP, 0.0, nullptr, false},   {BRIMO_JOB_TV, 0.0, &State::v, false},
                        {BRIMO_JOB_TV, 0.0, &State::v, true},  {BRIMO_JOB_TS, 0.0, &State::s, false},
                        {BRIMO_JOB_TS, 0.0, &State::s, true},  {BRIMO_JOB_TX, 0.0, nullptr, false},
                        {BRIMO_JOB_TX, 0.5, nullptr, false},   {BRIMO_JOB_TX, 1.0, nullptr, false}};
  constexpr double kP = 1.0;  // MPa, above the vapour pressure
  State c;
  c.T = typed[0];
  c.P = kP;
  const State liquid = steamx(BRIMO_JOB_TP, BRIMO_UNIT_SI_MASS, c);
  ASSERT_EQ(liquid.phase, BRIMO_PHASE_COMPRESSED_LIQUID);
  c.x = 0.5;
  const State mixture = steamx(BRIMO_JOB_TX, BRIMO_UNIT_SI_MASS, c);
  ASSERT_EQ(mixture.phase, BRIMO_PHASE_LIQUID_VAPOUR);
  auto same = [](double a, double b, double floor) {
    return std::fabs(a - b) <= 1e-9 * std::fmax(std::fabs(b), floor);
  };
  for (const Case &k : cases) {
    State given;
    given.T = typed[0];
    given.P = kP;
    given.x = k.x;
    if (k.from != nullptr) given.*k.from = (k.from_mixture ? mixture : liquid).*k.from;
    const State ref = steamx(k.job, BRIMO_UNIT_SI_MASS, given);
    ASSERT_EQ(ref.status, 0) << "job " << k.job;
    for (int32_t unit : kUnits) {
      State in = real_fluid::water_in_unit(given, unit);
      in.T = typed[unit - 1];
      const State got = steamx(k.job, unit, in);
      const State si = real_fluid::water_internal(got, unit);
      const std::string what = "job " + std::to_string(k.job) + " x " + std::to_string(k.x) + " unit " +
                               std::to_string(unit) + (k.from_mixture ? " from the mixture" : "");
      ASSERT_EQ(got.status, 0) << what;
      EXPECT_EQ(got.phase, ref.phase) << what;
      EXPECT_NEAR(si.T, ref.T, 1e-12) << what;
      EXPECT_TRUE(same(si.P, ref.P, 0.0) && same(si.v, ref.v, 0.0) && same(si.u, ref.u, 1.0) &&
                  same(si.h, ref.h, 1.0) && same(si.s, ref.s, 1e-3) && same(got.x, ref.x, 1.0))
          << what << ": P " << si.P << " v " << si.v << " u " << si.u << " h " << si.h << " s " << si.s << " x "
          << got.x << " against P " << ref.P << " v " << ref.v << " u " << ref.u << " h " << ref.h << " s "
          << ref.s << " x " << ref.x;
    }
  }
}

// Job 2 at (Tc, vc) and up to 1e-9 (and 1e-6) about it, relative, in every
// unit system: every answer is a single-phase state, mechanically stable on
// the equation itself ((dP/dv)T < 0 at the answer's own T and v, the
// critical point included: the equation's own critical temperature lies
// below the table's), job 1's state at its (T, P) (or, within the rounding
// of the vapour pressure, a pair job 1 refuses as on it), and found again
// from (T, s), (P, v), (P, h) and (P, s).
TEST(WaterOneAnswer, JobTwoAboutTheCriticalPoint) {
  const brimo::WaterConstants &k = brimo::sdatac();
  constexpr double kOffsets[] = {0.0,    1e-12, -1e-12, 3e-12, -3e-12, 1e-11, -1e-11,
                                 1e-10, -1e-10, 1e-9,   -1e-9, 1e-6,   -1e-6};
  constexpr int32_t kFromTv[] = {BRIMO_JOB_TS, BRIMO_JOB_PV, BRIMO_JOB_PH, BRIMO_JOB_PS};
  int answers = 0, unstable = 0, wrong = 0, refused_trips = 0;
  for (int32_t unit : kUnits) {
    const double Tc_abs = unit >= BRIMO_UNIT_ENGLISH_MASS ? 1.8 * kTcK : kTcK;
    for (double a : kOffsets) {
      for (double b : kOffsets) {
        State in;
        in.T = critical_roundtrip::T_in_unit(kTcK * (1.0 + a), unit);
        in.v = v_in_unit(k.vc * (1.0 + b), unit);
        const State o = steamx(BRIMO_JOB_TV, unit, in);
        std::ostringstream where;
        where.precision(17);
        where << "unit " << unit << " T " << in.T << " (" << a << ") v " << in.v << " (" << b << ")";
        const std::string what = where.str();
        ASSERT_EQ(o.status, 0) << what;
        ++answers;
        if (!critical_roundtrip::single_phase(o.phase)) {
          // Below Tc the pair may name a saturated state or a mixture.
          EXPECT_LT(a, 0.0) << what << ": phase " << o.phase;
          continue;
        }
        const State si = real_fluid::water_internal(o, unit);
        double P, u, h, s, dpdv, dpdt, cv, cp;
        brimo::spvt(P, si.v, si.T, u, h, s, dpdv, dpdt, cv, cp);
        if (!(dpdv < 0.0) && ++unstable <= 3) ADD_FAILURE() << what << ": dP/dv " << dpdv;
        State tp;
        tp.T = o.T;
        tp.P = o.P;
        const State one = steamx(BRIMO_JOB_TP, unit, tp);
        double Ts = si.T, Psat, slope;
        brimo::spsatc(Ts, Psat, slope);
        if (one.status != 0 && si.T < k.Tc && std::fabs(si.P - Psat) < kOffTheLine * Psat) continue;
        // Job 1's volume search ends within 1e-7 of P, on a flat isotherm.
        if ((one.status != 0 || !critical_roundtrip::single_phase(one.phase) ||
             std::fabs(one.v - o.v) > 1e-5 * std::fabs(o.v)) &&
            ++wrong <= 3)
          ADD_FAILURE() << what << ": job 1 at its (T, P) gives v " << one.v << " phase " << one.phase
                        << " against " << o.v;
        for (int32_t job : kFromTv) {
          State got;
          switch (critical_roundtrip::round_trip(real_fluid::steamx_as_family, 1, unit, job, o, Tc_abs, got)) {
            case critical_roundtrip::Outcome::kSame: break;
            case critical_roundtrip::Outcome::kRefused: ++refused_trips; break;
            case critical_roundtrip::Outcome::kWrong:
              if (++wrong <= 3)
                ADD_FAILURE() << what << " job " << job << ": T " << got.T << " P " << got.P << " v " << got.v
                              << " phase " << got.phase << " against T " << o.T << " P " << o.P;
              break;
          }
        }
      }
    }
  }
  EXPECT_EQ(unstable, 0) << "of " << answers;
  EXPECT_EQ(wrong, 0) << "of " << answers;
  EXPECT_EQ(refused_trips, 0) << "of " << answers;
}

// Job 1 at temperatures 0 to 3 ulps from the critical temperature typed in
// each unit system (from the constants and as job 4 gives it), at the
// critical pressure and next to it, and at and next to the vapour pressure
// at the typed temperature: every single-phase answer is found again from (T, v),
// (T, s), (P, v), (P, h) and (P, s), or refused; never another state.
TEST(WaterOneAnswer, UlpsFromTheCriticalTemperatureInEveryUnit) {
  const double offsets[] = {0.0, 1e-15, -1e-15, 1e-12, -1e-12, 1e-9, -1e-9, 1e-6, -1e-6};
  Tally total;
  for (int32_t unit : kUnits) {
    Tally t;
    for (const State &crit : typed_critical_points(unit)) {
      // The vapour pressure (job 4's) at the typed temperature, which may
      // lie an ulp below Tc.
      State line;
      line.T = crit.T;
      line.x = 0.0;
      line = steamx(BRIMO_JOB_TX, unit, line);
      ASSERT_EQ(line.status, 0);
      for (int ulps = -3; ulps <= 3; ++ulps) {
        double T = crit.T;
        for (int i = 0; i < std::abs(ulps); ++i) T = std::nextafter(T, ulps > 0 ? HUGE_VAL : -HUGE_VAL);
        for (double d : offsets)
          critical_roundtrip::check_state(real_fluid::steamx_as_family, "water", 1, unit, T, crit.P * (1.0 + d), kTcK, t);
        for (double d : offsets)
          critical_roundtrip::check_state(real_fluid::steamx_as_family, "water", 1, unit, T, line.P * (1.0 + d), kTcK, t);
        double P = crit.P;
        for (int i = 0; i < 3; ++i) {
          P = std::nextafter(P, 0.0);
          critical_roundtrip::check_state(real_fluid::steamx_as_family, "water", 1, unit, T, P, kTcK, t);
        }
      }
    }
    EXPECT_EQ(t.wrong, 0) << "unit " << unit;
    std::printf("unit %d: %d states, %d refused; %d round trips, %d refused\n", unit, t.states, t.refused_states,
                t.trips, t.refused_trips);
    total.states += t.states;
    total.refused_states += t.refused_states;
  }
  EXPECT_LT(total.refused_states, total.states / 10);
}

// Job 1 next to the vapour pressure on the fitted part of the line (373 C
// to Tc): it reports the pressure it was given, and the equation's pressure
// at the volume it reports lies on the side of the vapour pressure that the
// given one lies on (within 1e-12 of it), so that the state's own (T, v) is
// that state again.  Closer to the vapour pressure than its rounding the
// pair is refused; from kOffTheLine out it is answered.
TEST(WaterOneAnswer, JobOneReportsItsSideOfTheVapourPressure) {
  const brimo::WaterConstants &k = brimo::sdatac();
  int answered = 0, wrong_side = 0, lost = 0;
  std::vector<double> temperatures;
  for (int i = 0; i < 120; ++i)
    temperatures.push_back(brimo::kWaterFittedLineFrom + (k.Tc - brimo::kWaterFittedLineFrom) * (i + 0.5) / 120.0);
  // Where the top of the equation's loop meets the vapour pressure: job 1's
  // search left P 2e-9 below the given one, below that top.
  temperatures.push_back(373.99920666666668);
  for (double T : temperatures) {
    double Ts = T, Psat, dpdt;
    brimo::spsatc(Ts, Psat, dpdt);
    for (double d : {1e-15, 5e-15, 1e-14, 2e-14, 5e-14, 1e-13, 1e-12}) {
      for (double side : {1.0, -1.0}) {
        State given;
        given.T = T;
        given.P = Psat * (1.0 + side * d);
        if (given.P == Psat) continue;
        const State one = steamx(BRIMO_JOB_TP, BRIMO_UNIT_SI_MASS, given);
        if (one.status != 0) {
          if (d >= kOffTheLine && ++lost <= 3) ADD_FAILURE() << "refused at T " << T << " P " << given.P;
          continue;
        }
        ++answered;
        const bool above = given.P > Psat;
        State tv;
        tv.T = one.T;
        tv.v = one.v;
        const State two = steamx(BRIMO_JOB_TV, BRIMO_UNIT_SI_MASS, tv);
        if (!same_bits(one.P, given.P) || two.status != 0 || (above ? !(two.P > Psat) : !(two.P < Psat))) {
          if (++wrong_side <= 3)
            ADD_FAILURE() << "T " << T << " given P " << given.P << " reported " << one.P << ", at its (T, v) "
                          << two.P << ", Psat " << Psat;
        }
        if (two.status != 0 || two.phase != one.phase || std::fabs(two.P - one.P) > 1e-12 * one.P) {
          if (++lost <= 3)
            ADD_FAILURE() << "(T, v) of job 1's state at T " << T << " P " << given.P << ": phase " << two.phase
                          << " P " << two.P << " against " << one.phase << " " << one.P;
        }
      }
    }
  }
  EXPECT_GT(answered, 480);
  EXPECT_EQ(wrong_side, 0) << "of " << answered;
  EXPECT_EQ(lost, 0) << "of " << answered;
}

// The saturated liquid and vapour of jobs 4 and 8 (x exactly 0 and 1), over
// the whole line and closely next to the critical point, in every unit
// system, given back as (T, v), (T, s), (P, v), (P, h) and (P, s): each comes
// back as that state or is refused.  The same state: T within 1e-9, the
// given value within 1e-8, and P within 1e-9 or what a change of 1e-9 of v
// makes of it (a liquid's (T, v) and (T, s) fix its pressure only so far);
// a two-phase answer also carries the same quality.  Refusals are counted
// per job.  The line starts at the triple point, whose temperature given
// back in K, F or R converts to a few ulps beside 0.01 C and is still the
// triple point (the liquid's side), not the solid's.
TEST(WaterOneAnswer, SaturatedStatesFedBack) {
  const brimo::WaterConstants &k = brimo::sdatac();
  std::vector<double> temperatures;  // C
  temperatures.push_back(0.01);
  for (int i = 0; i <= 40; ++i) temperatures.push_back(0.02 + (372.9 - 0.02) * i / 40.0);
  for (int i = 0; i < 160; ++i) temperatures.push_back(372.9 + (k.Tc - 372.9) * (i + 0.5) / 160.0);
  for (int e = -15; e <= -6; ++e) temperatures.push_back(kTcK * (1.0 - std::pow(10.0, e)) - BRIMO_ZERO_CELSIUS_K);
  int wrong = 0, trips = 0;
  int refused[9] = {};
  for (int32_t unit : kUnits) {
    for (int32_t source : {BRIMO_JOB_TX, BRIMO_JOB_PX}) {
      for (double T : temperatures) {
        for (double x : {0.0, 1.0}) {
          State given;
          given.x = x;
          if (source == BRIMO_JOB_TX) {
            given.T = critical_roundtrip::T_in_unit(T + BRIMO_ZERO_CELSIUS_K, unit);
          } else {
            double Ts = T, dpdt;
            brimo::spsatc(Ts, given.P, dpdt);
            given.P = critical_roundtrip::P_in_unit(given.P, unit);
          }
          const State sat = steamx(source, unit, given);
          ASSERT_EQ(sat.status, 0) << "job " << source << " at " << T << " C unit " << unit;
          const State si = real_fluid::water_internal(sat, unit);
          double Pe, ue, he, se, dpdv, dpdt, cv, cp;
          brimo::spvt(Pe, si.v, si.T, ue, he, se, dpdv, dpdt, cv, cp);
          const double P_tol = 1e-9 * si.P + 1e-9 * si.v * std::fabs(dpdv);
          const double Tabs = si.T + BRIMO_ZERO_CELSIUS_K;
          for (int32_t job : critical_roundtrip::kRoundTripJobs) {
            State in;
            in.x = 0.5;
            const real_fluid::GivenPair pair = real_fluid::given_pair(job);
            in.*pair.first = sat.*pair.first;
            double State::*const y = pair.second;
            in.*y = sat.*y;
            const State got = steamx(job, unit, in);
            ++trips;
            if (got.status != 0) {
              ++refused[job];
              continue;
            }
            const State gi = real_fluid::water_internal(got, unit);
            const double scale = y == &State::v   ? si.v
                                 : y == &State::h ? std::fmax(std::fabs(si.h), 1000.0 * si.P * si.v)
                                                  : std::fmax(std::fabs(si.s), 1000.0 * si.P * si.v / Tabs);
            const bool two_phase = got.phase == BRIMO_PHASE_SATURATED_LIQUID ||
                                   got.phase == BRIMO_PHASE_LIQUID_VAPOUR ||
                                   got.phase == BRIMO_PHASE_SATURATED_VAPOUR;
            const bool same = std::fabs(gi.T - si.T) <= 1e-9 * Tabs && std::fabs(gi.P - si.P) <= P_tol &&
                              std::fabs(gi.*y - si.*y) <= 1e-8 * scale &&
                              (!two_phase || std::fabs(got.x - x) <= 1e-9);
            if (!same && ++wrong <= 5)
              ADD_FAILURE() << "job " << job << " from job " << source << " x " << x << " unit " << unit << " (T "
                            << sat.T << " P " << sat.P << " v " << sat.v << "): T " << got.T << " P " << got.P
                            << " v " << got.v << " x " << got.x << " phase " << got.phase;
          }
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << trips;
  std::printf("%d round trips; refused: job 2 %d, job 3 %d, job 5 %d, job 6 %d, job 7 %d\n", trips, refused[2],
              refused[3], refused[5], refused[6], refused[7]);
}

// Job 1's liquid and vapour a few parts in 1e15 to 1e13 from the vapour
// pressure on the fitted part of the line (373 C to Tc), in every unit
// system (where job 1 answers them: closer than kOffTheLine it may refuse
// the pair as on the line), given back as (T, v), (T, s), (P, v), (P, h)
// and (P, s).  The
// equation's pressure scatters there by a few parts in 1e14 from one volume
// to the next, so the state found again can lie on the vapour pressure or
// across it; it is still job 1's state, not the fits' mixture (which it
// came back as) and not a pair without a state (which it was refused as).
// A T found again 1e-12 K from the given one can put the state on the other
// side of the vapour pressure: where job 1's liquid and vapour are the same
// root (above about 374.003 C), the same state then carries the other side's
// code, as job 1 gives it at that (T, P).  Among the temperatures: where
// the liquid's pressure met the vapour pressure exactly (373.046 C), where
// the found T was 1e-11 K off (373.942 C), and where the top of the
// equation's loop meets the vapour pressure (374.003 C).
TEST(WaterOneAnswer, JobOneStatesAtTheVapourPressureFedBack) {
  const brimo::WaterConstants &k = brimo::sdatac();
  std::vector<double> temperatures = {373.04600800000003, 373.93559000000005, 373.94231200000002,
                                      373.98264, 374.00308800000005};
  constexpr int kSteps = 150;
  for (int i = 0; i < kSteps; ++i)
    temperatures.push_back(brimo::kWaterFittedLineFrom + (k.Tc - brimo::kWaterFittedLineFrom) * (i + 0.5) / kSteps);
  const double offsets[] = {1e-15, -1e-15, 3e-15, -3e-15, 1e-14, -1e-14, 1e-13, -1e-13};
  auto liquid_or_vapour = [](int32_t phase) {
    return phase == BRIMO_PHASE_COMPRESSED_LIQUID || phase == BRIMO_PHASE_SUPERHEATED_VAPOUR;
  };
  auto close = [](double a, double b) { return std::fabs(a - b) <= 1e-8 * std::fabs(b); };
  for (int32_t unit : kUnits) {
    int trips = 0, refused = 0, wrong = 0;
    const double Tc_abs = unit >= BRIMO_UNIT_ENGLISH_MASS ? 1.8 * kTcK : kTcK;
    for (double T : temperatures) {
      State line;
      line.T = critical_roundtrip::T_in_unit(T + BRIMO_ZERO_CELSIUS_K, unit);
      line.x = 0.0;
      line = steamx(BRIMO_JOB_TX, unit, line);
      ASSERT_EQ(line.status, 0);
      for (double d : offsets) {
        State given;
        given.T = line.T;
        given.P = line.P * (1.0 + d);
        const State ref = steamx(BRIMO_JOB_TP, unit, given);
        if (ref.status != 0 && std::fabs(d) < kOffTheLine) continue;  // on the line to rounding
        ASSERT_EQ(ref.status, 0) << "job 1 at T " << given.T << " P " << given.P << " unit " << unit;
        ASSERT_TRUE(liquid_or_vapour(ref.phase));
        for (int32_t job : critical_roundtrip::kRoundTripJobs) {
          State got;
          ++trips;
          const auto outcome = critical_roundtrip::round_trip(real_fluid::steamx_as_family, 1, unit, job, ref, Tc_abs, got);
          if (outcome == critical_roundtrip::Outcome::kRefused) {
            ++refused;
            continue;
          }
          const bool other_side = outcome == critical_roundtrip::Outcome::kWrong && got.status == 0 &&
                                  liquid_or_vapour(got.phase) &&
                                  close(critical_roundtrip::absolute_T(got.T, unit),
                                        critical_roundtrip::absolute_T(ref.T, unit)) &&
                                  close(got.P, ref.P) && close(got.v, ref.v);
          if (outcome == critical_roundtrip::Outcome::kWrong && !other_side && ++wrong <= 3)
            ADD_FAILURE() << "unit " << unit << " job " << job << " from T " << ref.T << " P " << ref.P << " v "
                          << ref.v << " phase " << ref.phase << ": T " << got.T << " P " << got.P << " v " << got.v
                          << " x " << got.x << " phase " << got.phase;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "unit " << unit << " of " << trips;
    EXPECT_LE(refused, trips / 100) << "unit " << unit;
    std::printf("unit %d: %d round trips, %d refused\n", unit, trips, refused);
  }
}

// A saturated state of jobs 4 and 8 (x = 0, 0.5 and 1) given to job 1 with
// its own T, P and x, in every unit system, over the whole line: from -40 C
// and the lowest pressure, across the triple point (where the sublimation
// and vaporization branches meet 2e-5 apart in P) to next to the critical
// point, at the ends and 1e-12 from them.  (T, P) on the vapour pressure
// fixes no state, and job 1 refuses it, writing nothing, whichever way the
// conversions of T and P and the saturation temperature job 8 finds from P
// rounded; never another state.  (The rounding put P a few ulps off the
// vapour pressure at T, and job 1 answered the liquid or the vapour there,
// whatever the quality.)
TEST(WaterOneAnswer, SaturatedStateToJobOneIsRefused) {
  const brimo::WaterConstants &k = brimo::sdatac();
  std::vector<double> temperatures = {k.Tmin, k.Tmin + 1e-12, -20.0, k.Ttp - 1e-12, k.Ttp, k.Ttp + 1e-12, 373.5,
                                      374.1, k.Tc - 1e-9};
  for (int i = 1; i < 100; ++i) temperatures.push_back(k.Tmin + (k.Tc - k.Tmin) * i / 100.0);
  std::vector<double> pressures = {k.Pmin, k.Pmin * (1 + 1e-12), k.Ptp * (1 - 1e-12), k.Ptp, k.Ptp * (1 + 1e-12),
                                   6.1128e-4, 6.1131e-4, k.Pc * (1 - 1e-9)};
  for (int i = 1; i < 100; ++i) pressures.push_back(k.Pmin * std::pow(k.Pc / k.Pmin, i / 100.0));
  int calls = 0, refused = 0, other = 0;
  for (int32_t unit : kUnits) {
    for (int32_t source : {BRIMO_JOB_TX, BRIMO_JOB_PX}) {
      for (double value : source == BRIMO_JOB_TX ? temperatures : pressures) {
        for (double x : {0.0, 0.5, 1.0}) {
          State given;
          given.x = x;
          if (source == BRIMO_JOB_TX) {
            given.T = value;
            if (unit != BRIMO_UNIT_SI_MASS) brimo::tcnvrt(given.T, BRIMO_UNIT_SI_MASS, unit);
          } else {
            given.P = critical_roundtrip::P_in_unit(value, unit);
          }
          const State sat = steamx(source, unit, given);
          ASSERT_EQ(sat.status, 0) << "job " << source << " at " << value << " unit " << unit;
          State tp;
          tp.T = sat.T;
          tp.P = sat.P;
          tp.x = x;
          tp.v = -1.0;
          const State got = steamx(BRIMO_JOB_TP, unit, tp);
          ++calls;
          if (got.status == 1 && got.phase == BRIMO_PHASE_NONE && same_bits(got.v, tp.v) && same_bits(got.T, tp.T) &&
              same_bits(got.P, tp.P) && same_bits(got.x, x)) {
            ++refused;
            continue;
          }
          if (++other <= 5) {
            std::ostringstream what;
            what.precision(17);
            what << "unit " << unit << " job " << source << " at " << value << " x " << x << ": T " << sat.T << " P "
                 << sat.P << " v " << sat.v << "; job 1 gives status " << got.status << " phase " << got.phase
                 << " v " << got.v;
            ADD_FAILURE() << what.str();
          }
        }
      }
    }
  }
  EXPECT_EQ(other, 0) << "of " << calls;
  std::printf("%d saturated states given to job 1: %d refused, %d another state\n", calls, refused, other);
}

namespace {

// The pairs that give a saturated state back: its T with v or s (jobs 2 and
// 3), its P with v, h or s (jobs 5 to 7); the value each takes besides T or
// P.
struct GivenBack {
  int32_t job;
  double State::*value;
};
constexpr GivenBack kBackAtT[] = {{BRIMO_JOB_TV, &State::v}, {BRIMO_JOB_TS, &State::s}};
constexpr GivenBack kBackAtP[] = {{BRIMO_JOB_PV, &State::v}, {BRIMO_JOB_PH, &State::h}, {BRIMO_JOB_PS, &State::s}};

}  // namespace

// A saturated state of jobs 4 and 8, typed in every unit system, given back
// by its other pair: T with v or s (jobs 2 and 3) from job 4's row, P with
// v, h or s (jobs 5 to 7) from job 8's, at x = 0 and 1, below the triple
// point (the saturated solid) and above it.  Each answer is the row's
// state: its phase code and its x.  (Ice at 32 F and at 491.67 R, given
// back by T and s, was answered as the solid-vapour mixture of x 2.1e-17,
// where 0 C gave the saturated solid; the saturated vapour at 200 C, given
// back by T and s, as the superheated vapour.)
TEST(WaterOneAnswer, SaturatedStatesGivenBackInEveryUnit) {
  // Temperatures typed in C, K, F and R (by unit code).
  const double temperatures[][4] = {
      {-20.0, 253.15, -4.0, 455.67},
      {0.0, 273.15, 32.0, 491.67},
      {20.0, 293.15, 68.0, 527.67},
      {200.0, 473.15, 392.0, 851.67}};
  const double pressures[] = {0.0005, 0.1, 1.0};  // MPa
  int trips = 0, wrong = 0;
  auto check = [&](const State &row, int32_t unit, const GivenBack &b, bool at_temperature) {
    State given;
    if (at_temperature) given.T = row.T;
    else given.P = row.P;
    given.*b.value = row.*b.value;
    const State got = steamx(b.job, unit, given);
    ++trips;
    if (got.status == 0 && got.phase == row.phase && got.x == row.x) return;
    if (++wrong <= 8)
      ADD_FAILURE() << "unit " << unit << " job " << b.job << " from T " << row.T << " P " << row.P << " x "
                    << row.x << " (phase " << row.phase << "): status " << got.status << " phase " << got.phase
                    << " x " << got.x;
  };
  for (int32_t unit : kUnits) {
    for (double x : {0.0, 1.0}) {
      for (const auto &typed : temperatures) {
        State in;
        in.T = typed[unit - 1];
        in.x = x;
        const State row = steamx(BRIMO_JOB_TX, unit, in);
        ASSERT_EQ(row.status, 0);
        for (const GivenBack &b : kBackAtT) check(row, unit, b, true);
      }
      for (double P : pressures) {
        State in;
        in.P = critical_roundtrip::P_in_unit(P, unit);
        in.x = x;
        const State row = steamx(BRIMO_JOB_PX, unit, in);
        ASSERT_EQ(row.status, 0);
        for (const GivenBack &b : kBackAtP) check(row, unit, b, false);
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << trips;
}

// A state next to the saturation line, 1e-9 and 1e-10 relative off a
// saturated v, h or s, keeps its own region in every unit system: below the
// saturated liquid's value the compressed liquid (below the triple point
// the solid's side, the saturated solid with its own value), between the
// two a mixture, above the saturated vapour's the superheated vapour.  The
// saturated value's own band is the rounding of its units, not the size of
// the other end: vg is up to 1e7 times vf, and a band of ulps of vg took a
// liquid 1e-10 and a solid and vapour 1e-9 relative off vf for the
// saturated state.  One exception: where P's saturation temperature lies
// below the density maximum (near 4 C: at 0.00062 MPa, 0.2 C), the
// liquid's v falls as T rises from the melting line to it, so that a v
// below the saturated liquid's at P is no liquid at P (only one above its
// vapour pressure) and job 5 refuses it.
TEST(WaterOneAnswer, StatesNextToTheLineKeepTheirRegion) {
  const brimo::WaterConstants &k = brimo::sdatac();
  const double temperatures[] = {-40.0, -20.0, 0.011, 1.0, 20.0};  // C
  const double pressures[] = {1.3e-5, 0.0005, 0.00062, 0.001};     // MPa
  int calls = 0, wrong = 0;
  // `line_si`: the saturated state (water's units); `side` -1 below its
  // value, +1 above.
  auto check = [&](int32_t unit, const State &line_si, const GivenBack &p, bool at_temperature, double offset, int side) {
    State given_si;
    if (at_temperature) given_si.T = line_si.T;
    else given_si.P = line_si.P;
    const double y = line_si.*p.value;
    given_si.*p.value = y + side * offset * std::fabs(y);
    State given = real_fluid::water_in_unit(given_si, unit);
    given.T = at_temperature ? critical_roundtrip::T_in_unit(line_si.T + 273.15, unit) : 0.0;
    const State got = steamx(p.job, unit, given);
    const bool solid_side = line_si.T < k.Ttp;
    int expected;
    if (line_si.x == 0.0 && side < 0) expected = solid_side ? BRIMO_PHASE_SATURATED_SOLID : BRIMO_PHASE_COMPRESSED_LIQUID;
    else if (line_si.x == 1.0 && side > 0) expected = BRIMO_PHASE_SUPERHEATED_VAPOUR;
    else expected = solid_side ? BRIMO_PHASE_SOLID_VAPOUR : BRIMO_PHASE_LIQUID_VAPOUR;
    const bool mixture = expected == BRIMO_PHASE_SOLID_VAPOUR || expected == BRIMO_PHASE_LIQUID_VAPOUR;
    // Job 5 takes a v within the sublimation search's reach below the
    // saturated solid's as that solid's own (x = 0).
    const bool own_solid = expected == BRIMO_PHASE_SATURATED_SOLID && p.job == BRIMO_JOB_PV && got.x == 0.0;
    constexpr double kDensityMaximum = 3.98;  // C
    const bool no_liquid = expected == BRIMO_PHASE_COMPRESSED_LIQUID && p.job == BRIMO_JOB_PV &&
                           !at_temperature && line_si.T < kDensityMaximum;
    ++calls;
    if (no_liquid) {
      if (got.status == 0 && ++wrong <= 8)
        ADD_FAILURE() << "unit " << unit << " job 5 at P " << line_si.P << ", -" << offset
                      << " of vf: answered at T " << got.T << " phase " << got.phase;
      return;
    }
    if (got.status == 0 && got.phase == expected &&
        (mixture ? got.x > 0.0 && got.x < 1.0 : got.x == 2.0 || own_solid))
      return;
    if (++wrong <= 8)
      ADD_FAILURE() << "unit " << unit << " job " << p.job << " at T " << line_si.T << " P " << line_si.P << " x "
                    << line_si.x << ", " << (side < 0 ? "-" : "+") << offset << ": status " << got.status
                    << " phase " << got.phase << " (expected " << expected << ") x " << got.x;
  };
  for (double x : {0.0, 1.0}) {
    for (double T : temperatures) {
      State in;
      in.T = T;
      in.x = x;
      const State line = steamx(BRIMO_JOB_TX, BRIMO_UNIT_SI_MASS, in);
      ASSERT_EQ(line.status, 0);
      for (int32_t unit : kUnits)
        for (const GivenBack &p : kBackAtT)
          for (double offset : {1e-9, 1e-10})
            for (int side : {-1, 1}) check(unit, line, p, true, offset, side);
    }
    for (double P : pressures) {
      State in;
      in.P = P;
      in.x = x;
      const State line = steamx(BRIMO_JOB_PX, BRIMO_UNIT_SI_MASS, in);
      ASSERT_EQ(line.status, 0);
      for (int32_t unit : kUnits)
        for (const GivenBack &p : kBackAtP)
          for (double offset : {1e-9, 1e-10})
            for (int side : {-1, 1}) check(unit, line, p, false, offset, side);
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << calls;
}
