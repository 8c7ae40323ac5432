// Around the critical point of every multi-fluid: each single-phase (T, P)
// state is found again from its (T, v), (T, s), (P, v), (P, h) and (P, s),
// or refused; never another state reported as success.  The critical
// constants themselves, in every unit system, likewise; and an answer
// depends only on the given pair, whatever the other arguments hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "brimo_codes.h"
#include "brimo_tables.h"
#include "critical_roundtrip.h"
#include "subs_units.h"

namespace {

using critical_roundtrip::State;
using critical_roundtrip::Tally;
using critical_roundtrip::Crit;
using critical_roundtrip::multifluid_crit;

}  // namespace

TEST(MultiFluidCriticalRoundTrip, StatesAroundTheCriticalPoint) {
  constexpr int kDraws = 250;
  constexpr double kClosest = 1e-9;
  std::mt19937_64 rng(57);
  for (int32_t fluid = 1; fluid <= 28; ++fluid) {
    const Crit c = multifluid_crit(fluid);
    for (int32_t unit : {BRIMO_UNIT_SI_MASS, BRIMO_UNIT_SI_MOLE}) {
      const Tally t = critical_roundtrip::around_critical_point(ARPETX, "multi-fluid", fluid, unit, c.Tc, c.Pc,
                                                                kDraws, rng, kClosest);
      EXPECT_EQ(t.wrong, 0) << "multi-fluid " << fluid << " unit " << unit << ": wrong states";
      EXPECT_LT(t.refused_states, 0.01 * t.states)
          << "multi-fluid " << fluid << " unit " << unit << ": job 1 refused " << t.refused_states << " of "
          << t.states;
      EXPECT_LT(t.refused_trips, 0.01 * t.trips)
          << "multi-fluid " << fluid << " unit " << unit << ": refused " << t.refused_trips << " of " << t.trips
          << " round trips";
    }
  }
}

// The critical constants as CRITX gives them, converted to each unit
// system: job 1 answers or refuses, and every round trip from its answer
// gives the same state or is refused.
TEST(MultiFluidCriticalRoundTrip, TheCriticalPointInEveryUnitSystem) {
  for (int32_t fluid = 1; fluid <= 28; ++fluid) {
    const Crit c = multifluid_crit(fluid);
    for (int32_t unit = BRIMO_UNIT_SI_MASS; unit <= BRIMO_UNIT_ENGLISH_MOLE; ++unit) {
      Tally t;
      critical_roundtrip::check_state(ARPETX, "multi-fluid", fluid, unit, critical_roundtrip::T_in_unit(c.Tc, unit),
                                      critical_roundtrip::P_in_unit(c.Pc, unit), c.Tc, t);
      EXPECT_EQ(t.wrong, 0) << "multi-fluid " << fluid << " unit " << unit;
    }
  }
}

// On the critical isobar and the critical isotherm themselves, where the
// searches meet the table's critical constants exactly: no wrong state, and
// refusals (where the isotherm at the table's Tc has more than one root
// next to Pc) kept under 1 % over all fluids.
TEST(MultiFluidCriticalRoundTrip, TheCriticalIsobarAndIsotherm) {
  Tally all;
  for (int32_t fluid = 1; fluid <= 28; ++fluid) {
    const Crit c = multifluid_crit(fluid);
    for (int32_t unit : {BRIMO_UNIT_SI_MASS, BRIMO_UNIT_SI_MOLE}) {
      Tally t;
      for (double d : {-1e-2, -1e-3, -1e-4, -1e-5, -1e-6, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2}) {
        critical_roundtrip::check_state(ARPETX, "multi-fluid", fluid, unit,
                                        critical_roundtrip::T_in_unit(c.Tc * (1.0 + d), unit), c.Pc, c.Tc, t);
        critical_roundtrip::check_state(ARPETX, "multi-fluid", fluid, unit, critical_roundtrip::T_in_unit(c.Tc, unit),
                                        c.Pc * (1.0 + d), c.Tc, t);
      }
      EXPECT_EQ(t.wrong, 0) << "multi-fluid " << fluid << " unit " << unit;
      EXPECT_EQ(t.refused_states, 0) << "multi-fluid " << fluid << " unit " << unit;
      all.trips += t.trips;
      all.refused_trips += t.refused_trips;
    }
  }
  EXPECT_LT(all.refused_trips, 0.01 * all.trips) << all.refused_trips << " of " << all.trips << " refused";
}

// Drawn on the critical isotherm (P from 1e-9 to 1e-1 off Pc) and on the
// critical isobar (T likewise), and just beside the saturation line below
// Tc: job 1 answers, and every round trip from its answer gives the same
// state or is refused, each under 1 % per fluid.  (Jobs 2 and 3 at T = Tc
// exactly were refused where the isotherm is so flat that the rounding of
// P moves job 1's volume by more than 1e-7.)
TEST(MultiFluidCriticalRoundTrip, DrawnOnTheCriticalIsothermAndIsobarAndBesideTheSaturationLine) {
  // Beside the line the refusals are rarer still: more draws to count them.
  constexpr int kDrawsOn = 60, kDrawsBeside = 160;
  std::mt19937_64 rng(6161);
  auto add = [](Tally &all, const Tally &t) {
    all.states += t.states;
    all.refused_states += t.refused_states;
    all.trips += t.trips;
    all.refused_trips += t.refused_trips;
    all.wrong += t.wrong;
  };
  for (int32_t fluid = 1; fluid <= 28; ++fluid) {
    const Crit c = multifluid_crit(fluid);
    Tally on, beside;
    for (int32_t unit : {BRIMO_UNIT_SI_MASS, BRIMO_UNIT_SI_MOLE}) {
      add(on, critical_roundtrip::on_critical_isotherm_and_isobar(ARPETX, "multi-fluid", fluid, unit, c.Tc, c.Pc,
                                                                  kDrawsOn, rng));
      add(beside,
          critical_roundtrip::beside_saturation_line(ARPETX, "multi-fluid", fluid, unit, c.Tc, kDrawsBeside, rng));
    }
    for (const Tally *tally : {&on, &beside}) {
      const Tally &t = *tally;
      const char *where = tally == &on ? "on the critical isotherm and isobar" : "beside the saturation line";
      EXPECT_EQ(t.wrong, 0) << "multi-fluid " << fluid << " " << where;
      EXPECT_LT(t.refused_states, 0.01 * t.states)
          << "multi-fluid " << fluid << " " << where << ": job 1 refused " << t.refused_states << " of " << t.states;
      EXPECT_LT(t.refused_trips, 0.01 * t.trips)
          << "multi-fluid " << fluid << " " << where << ": refused " << t.refused_trips << " of " << t.trips
          << " round trips";
    }
  }
}

// Job 4 below Tc: a saturated state wherever the equation has coexistence,
// that is at every temperature up to the equation's own critical one (or
// up to Tc where that lies higher): refusals only in one band right below
// Tc, never between answered temperatures (argon's and carbon dioxide's
// saturation failed at scattered temperatures within 1e-4 of Tc, every
// fluid's within 1e-9).  Its pressure divides job 1's liquid from its
// vapour there.
TEST(MultiFluidCriticalRoundTrip, SaturationUpToTheEquationsCriticalPoint) {
  constexpr int kSteps = 64;
  constexpr double kBeside = 1e-6;
  for (int32_t fluid = 1; fluid <= 28; ++fluid) {
    const Crit c = multifluid_crit(fluid);
    for (int32_t unit : {BRIMO_UNIT_SI_MASS, BRIMO_UNIT_SI_MOLE}) {
      double refused_from = 0.0;   // the first refused distance, going towards Tc
      for (int i = kSteps; i >= 0; --i) {   // from 1e-1 below Tc up to 1e-9
        const double d = std::pow(10.0, -9.0 + 8.0 * i / kSteps);
        State in;
        in.T = critical_roundtrip::T_in_unit(c.Tc * (1.0 - d), unit);
        in.x = 0.5;
        const State sat = critical_roundtrip::call(ARPETX, fluid, BRIMO_JOB_TX, unit, in);
        if (sat.phase == BRIMO_PHASE_NONE) {
          if (refused_from == 0.0) refused_from = d;
          continue;
        }
        EXPECT_EQ(refused_from, 0.0) << "multi-fluid " << fluid << " unit " << unit << ": job 4 at " << d
                                     << " below Tc answered, refused at " << refused_from;
        for (double side : {1.0, -1.0}) {
          State tp;
          tp.T = sat.T;
          tp.P = sat.P * (1.0 + side * kBeside);
          tp = critical_roundtrip::call(ARPETX, fluid, BRIMO_JOB_TP, unit, tp);
          EXPECT_EQ(tp.phase, side > 0 ? BRIMO_PHASE_COMPRESSED_LIQUID : BRIMO_PHASE_SUPERHEATED_VAPOUR)
              << "multi-fluid " << fluid << " unit " << unit << ": job 1 at " << d << " below Tc, P "
              << tp.P << " beside job 4's " << sat.P;
        }
      }
    }
  }
}

// Single states job 1 once refused between answered neighbours: ammonia's
// compressed liquid at Pc where its saturated-liquid estimate has a pole.
TEST(MultiFluidCriticalRoundTrip, StatesRefusedBetweenAnsweredNeighbours) {
  struct Case {
    int32_t fluid, unit;
    double T, P;
    int32_t phase;
  };
  const Case cases[] = {
      {1, BRIMO_UNIT_SI_MASS, 132.12400246747308, 11.33320125, BRIMO_PHASE_COMPRESSED_LIQUID},
      {1, BRIMO_UNIT_SI_MASS, 132.1265, 11.33320125, BRIMO_PHASE_COMPRESSED_LIQUID},
  };
  for (const Case &k : cases) {
    State in;
    in.T = k.T;
    in.P = k.P;
    const State got = critical_roundtrip::call(ARPETX, k.fluid, BRIMO_JOB_TP, k.unit, in);
    EXPECT_EQ(got.phase, k.phase) << "multi-fluid " << k.fluid << " at T " << k.T << " P " << k.P;
    Tally t;
    critical_roundtrip::check_state(ARPETX, "multi-fluid", k.fluid, k.unit, k.T, k.P, multifluid_crit(k.fluid).Tc,
                                    t);
    EXPECT_EQ(t.wrong + t.refused_trips, 0) << "multi-fluid " << k.fluid << " at T " << k.T << " P " << k.P;
  }
}

// Next to Tc the isotherms of argon and ethanol fold within the loop, close
// to the critical volume: at a pressure the equation's saturation calls
// liquid (vapour), job 1 took a root there, between the saturated volumes,
// as the compressed liquid (superheated vapour), and jobs 2 and 3 at its
// volume answered a two-phase state.  A liquid's volume lies at most at the
// saturated liquid's (job 4, x = 0), a vapour's at least at the saturated
// vapour's (x = 1).  Within the band below Tc (kCriticalBand) the
// temperature is Tc for every job: job 1 answers the dense fluid there.
TEST(MultiFluidCriticalRoundTrip, JobOneNextToTcTakesARootBeyondItsSaturatedVolume) {
  struct Case {
    int32_t fluid;
    double T, P;   // K, MPa
  };
  const Case cases[] = {
      {6, 150.66329999969867, 4.8600000054828643},    // argon, 2e-12 below Tc, P above the saturation
      {23, 513.89999999486101, 6.1480000006652267},   // ethanol, 1e-11 below Tc, P below it
      {23, 513.89999999922907, 6.148000001206551},
      {6, 150.66329999999996, 4.86000000554},          // within the band: Tc
      {23, 513.89999999999986, 6.14800000131},
  };
  constexpr double kBelowTheHair = 3e-12;
  for (const Case &k : cases) {
    if (brimo::within_critical_temperature_band(k.T, multifluid_crit(k.fluid).Tc)) {
      State in;
      in.T = k.T;
      in.P = k.P;
      in.x = 0.5;
      const State got = critical_roundtrip::call(ARPETX, k.fluid, BRIMO_JOB_TP, BRIMO_UNIT_SI_MOLE, in);
      EXPECT_EQ(got.phase, BRIMO_PHASE_DENSE) << "multi-fluid " << k.fluid << " at T " << k.T;
      EXPECT_EQ(got.T, k.T) << "multi-fluid " << k.fluid;
      Tally t;
      critical_roundtrip::check_state(ARPETX, "multi-fluid", k.fluid, BRIMO_UNIT_SI_MOLE, k.T, k.P,
                                      multifluid_crit(k.fluid).Tc, t);
      EXPECT_EQ(t.wrong, 0) << "multi-fluid " << k.fluid << " at T " << k.T << " P " << k.P;
      continue;
    }
    State in;
    in.T = k.T;
    in.x = 0.0;
    State f = critical_roundtrip::call(ARPETX, k.fluid, BRIMO_JOB_TX, BRIMO_UNIT_SI_MOLE, in);
    if (f.phase == BRIMO_PHASE_NONE) {
      in.T = multifluid_crit(k.fluid).Tc * (1.0 - kBelowTheHair);
      f = critical_roundtrip::call(ARPETX, k.fluid, BRIMO_JOB_TX, BRIMO_UNIT_SI_MOLE, in);
    }
    in.x = 1.0;
    const State g = critical_roundtrip::call(ARPETX, k.fluid, BRIMO_JOB_TX, BRIMO_UNIT_SI_MOLE, in);
    in.T = k.T;
    ASSERT_EQ(f.phase, BRIMO_PHASE_SATURATED_LIQUID) << "multi-fluid " << k.fluid << " at T " << k.T;
    ASSERT_EQ(g.phase, BRIMO_PHASE_SATURATED_VAPOUR) << "multi-fluid " << k.fluid << " at T " << k.T;
    in.P = k.P;
    in.x = 0.5;
    const State got = critical_roundtrip::call(ARPETX, k.fluid, BRIMO_JOB_TP, BRIMO_UNIT_SI_MOLE, in);
    // The molar unit gives densities: a liquid's at least the saturated liquid's.
    const bool liquid = k.P > f.P;
    EXPECT_EQ(got.phase, liquid ? BRIMO_PHASE_COMPRESSED_LIQUID : BRIMO_PHASE_SUPERHEATED_VAPOUR)
        << "multi-fluid " << k.fluid << " at T " << k.T << " P " << k.P;
    if (got.phase == BRIMO_PHASE_COMPRESSED_LIQUID) {
      EXPECT_GE(got.v, f.v) << "multi-fluid " << k.fluid << " at T " << k.T;
    } else if (got.phase == BRIMO_PHASE_SUPERHEATED_VAPOUR) {
      EXPECT_LE(got.v, g.v) << "multi-fluid " << k.fluid << " at T " << k.T;
    }
    Tally t;
    critical_roundtrip::check_state(ARPETX, "multi-fluid", k.fluid, BRIMO_UNIT_SI_MOLE, k.T, k.P,
                                    multifluid_crit(k.fluid).Tc, t);
    EXPECT_EQ(t.wrong, 0) << "multi-fluid " << k.fluid << " at T " << k.T << " P " << k.P;
  }
}

// Within a hair (1e-12) below Tc, where the saturation is not followed up,
// job 1 took liquid or vapour from the correlation, whose pressure lies
// below the equation's saturation there for ammonia and methanol (their
// own critical points lie above the table's): a liquid above the
// saturation temperature that jobs 5 to 7 find at its pressure (they
// answered a two-phase state 0.02 K and 0.9 K lower).  That band is Tc
// for every job now (kCriticalBand): job 1 there gives the phase it gives
// at Tc itself, outside it the phase it gives just below it, and every
// round trip its state.
TEST(MultiFluidCriticalRoundTrip, NextToTcJobOneDecidesAsAtTcOrJustBelowIt) {
  struct Case {
    int32_t fluid, unit;
    double T, P;   // T in the unit's scale, P in MPa
  };
  const Case cases[] = {
      {1, BRIMO_UNIT_SI_MASS, 132.24999999999994, 11.335},          // ammonia, a few roundings below 132.25 C
      {1, BRIMO_UNIT_SI_MASS, 132.24999999959459, 11.333201249972101},
      {1, BRIMO_UNIT_SI_MOLE, 405.39999999993154, 11.333201249990259},
      {24, BRIMO_UNIT_SI_MASS, 239.44999999974368, 8.104},            // methanol at its Pc
      {6, BRIMO_UNIT_SI_MOLE, 150.66329999999996, 4.859996},          // argon, between the two pressures
  };
  constexpr double kBelowTheHair = 1e-11;
  for (const Case &k : cases) {
    const Crit c = multifluid_crit(k.fluid);
    State in;
    in.T = k.T;
    in.P = k.P;
    in.x = 0.5;
    const State got = critical_roundtrip::call(ARPETX, k.fluid, BRIMO_JOB_TP, k.unit, in);
    State kelvin;
    kelvin.T = k.T;
    brimo::tcnvrt(kelvin.T, k.unit, BRIMO_UNIT_SI_MOLE);
    const bool at_tc = brimo::within_critical_temperature_band(kelvin.T, c.Tc);
    in.T = critical_roundtrip::T_in_unit(at_tc ? c.Tc : c.Tc * (1.0 - kBelowTheHair), k.unit);
    const State below = critical_roundtrip::call(ARPETX, k.fluid, BRIMO_JOB_TP, k.unit, in);
    ASSERT_NE(below.phase, BRIMO_PHASE_NONE) << "multi-fluid " << k.fluid << " below the hair";
    EXPECT_EQ(got.phase, below.phase) << "multi-fluid " << k.fluid << " unit " << k.unit << " at T " << k.T
                                      << " P " << k.P;
    Tally t;
    critical_roundtrip::check_state(ARPETX, "multi-fluid", k.fluid, k.unit, k.T, k.P, c.Tc, t);
    EXPECT_EQ(t.wrong, 0) << "multi-fluid " << k.fluid << " unit " << k.unit << " at T " << k.T << " P " << k.P;
  }
}

namespace {

bool same_value(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// Every job from single-phase and two-phase states, with each argument the
// job does not name filled with 0, NaN or 1e300: the answers are the same
// bit for bit (x is compared only where the answer writes it).
TEST(MultiFluidCriticalRoundTrip, OnlyTheGivenPairIsRead) {
  const double fills[] = {0.0, std::numeric_limits<double>::quiet_NaN(), 1e300};
  for (int32_t fluid = 1; fluid <= 28; ++fluid) {
    const Crit c = multifluid_crit(fluid);
    for (int32_t unit : {BRIMO_UNIT_SI_MASS, BRIMO_UNIT_SI_MOLE}) {
      for (double tr : {0.9, 0.999, 1.001, 1.1}) {
        for (double pr : {0.5, 0.999, 1.001, 2.0}) {
          State in;
          in.T = critical_roundtrip::T_in_unit(tr * c.Tc, unit);
          in.P = pr * c.Pc;
          in.x = 0.5;
          const State ref = critical_roundtrip::call(ARPETX, fluid, BRIMO_JOB_TP, unit, in);
          if (ref.phase == BRIMO_PHASE_NONE) continue;
          for (int32_t job = BRIMO_JOB_TP; job <= BRIMO_JOB_PX; ++job) {
            std::vector<State> answers;
            for (double fill : fills) {
              State given{fill, fill, fill, fill, fill, fill, fill, -1, -1};
              const bool gives_T = job <= BRIMO_JOB_TX;
              if (gives_T) given.T = ref.T;
              else given.P = ref.P;
              if (job == BRIMO_JOB_TP) given.P = ref.P;
              if (job == BRIMO_JOB_TV || job == BRIMO_JOB_PV) given.v = ref.v;
              if (job == BRIMO_JOB_TS || job == BRIMO_JOB_PS) given.s = ref.s;
              if (job == BRIMO_JOB_PH) given.h = ref.h;
              if (job == BRIMO_JOB_TX || job == BRIMO_JOB_PX) given.x = 0.25;
              answers.push_back(critical_roundtrip::call(ARPETX, fluid, job, unit, given));
            }
            for (size_t i = 1; i < answers.size(); ++i) {
              const State &a = answers[0], &b = answers[i];
              const bool writes_x = b.phase >= BRIMO_PHASE_SATURATED_LIQUID && b.phase <= BRIMO_PHASE_SATURATED_VAPOUR;
              const bool same = a.phase == b.phase &&
                                (a.phase == BRIMO_PHASE_NONE ||
                                 (same_value(a.P, b.P) && same_value(a.v, b.v) && same_value(a.T, b.T) &&
                                  same_value(a.u, b.u) && same_value(a.h, b.h) && same_value(a.s, b.s) &&
                                  (!writes_x || same_value(a.x, b.x))));
              EXPECT_TRUE(same) << "multi-fluid " << fluid << " unit " << unit << " job " << job << " from T "
                                << ref.T << " P " << ref.P << ", others " << fills[i] << ": phase " << b.phase
                                << " T " << b.T << " P " << b.P << " against phase " << a.phase << " T " << a.T
                                << " P " << a.P;
            }
          }
        }
      }
    }
  }
}

// Jobs 5 to 7 with a given value between those of two job-1 states a hair
// apart next to the critical point (either side of Tc, P either side of Pc):
// where job 1 jumps between the dense fluid's two roots, just above the
// table's Tc and below the equation's own, the value has no job-1 state and
// must be refused; any answer given must be job 1's state at its (T, P).
TEST(MultiFluidCriticalRoundTrip, ValuesBetweenJobOneStatesGiveJobOnesStateOrNone) {
  std::mt19937_64 rng(5757);
  auto uniform = [&rng]() { return static_cast<double>(rng() >> 11) * 0x1.0p-53; };
  auto offset = [&]() {
    const double d = std::pow(10.0, -6.0 + 5.0 * uniform());
    return uniform() < 0.5 ? -d : d;
  };
  for (int32_t fluid = 1; fluid <= 28; ++fluid) {
    const Crit c = multifluid_crit(fluid);
    for (int32_t unit : {BRIMO_UNIT_SI_MASS, BRIMO_UNIT_SI_MOLE}) {
      int other = 0;
      for (int i = 0; i < 300; ++i) {
        const double T = c.Tc * (1.0 + offset()), P = c.Pc * (1.0 + offset());
        State in;
        in.T = critical_roundtrip::T_in_unit(T, unit);
        in.P = P;
        const State a = critical_roundtrip::call(ARPETX, fluid, BRIMO_JOB_TP, unit, in);
        in.T = critical_roundtrip::T_in_unit(T * (1.0 + 1e-3 * uniform()), unit);
        const State b = critical_roundtrip::call(ARPETX, fluid, BRIMO_JOB_TP, unit, in);
        if (a.phase == BRIMO_PHASE_NONE || b.phase == BRIMO_PHASE_NONE) continue;
        const double w = uniform();
        for (int32_t job : {BRIMO_JOB_PV, BRIMO_JOB_PH, BRIMO_JOB_PS}) {
          State g;
          g.P = a.P;
          double State::*y = job == BRIMO_JOB_PV ? &State::v : job == BRIMO_JOB_PH ? &State::h : &State::s;
          g.*y = a.*y + w * (b.*y - a.*y);
          g = critical_roundtrip::call(ARPETX, fluid, job, unit, g);
          if (!critical_roundtrip::single_phase(g.phase) || g.status != 0) continue;
          State k;
          k.T = g.T;
          k.P = g.P;
          k = critical_roundtrip::call(ARPETX, fluid, BRIMO_JOB_TP, unit, k);
          if (!(std::fabs(k.v - g.v) <= 1e-7 * std::fabs(g.v)) && ++other <= 2) {
            ADD_FAILURE() << "multi-fluid " << fluid << " unit " << unit << " job " << job << ": T " << g.T
                          << " P " << g.P << " v " << g.v << " phase " << g.phase << ", job 1 there: v "
                          << k.v << " phase " << k.phase;
          }
        }
      }
      EXPECT_EQ(other, 0) << "multi-fluid " << fluid << " unit " << unit << ": answers other than job 1's state";
    }
  }
}
