// Around the critical point of water: each single-phase (T, P) state is
// found again from its (T, v), (T, s), (P, v), (P, h) and (P, s), or
// refused; never another state reported as success.  Drawn at distances
// down to 1e-9 of Tc and Pc, on the critical isotherm and isobar
// themselves, and in a band just beside the saturation line below Tc, where
// the line's saturated states are fitted and the equation's loop lies
// partly or wholly below the vapour pressure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "brimo_codes.h"
#include "brimo_tables.h"
#include "critical_roundtrip.h"

namespace {

using critical_roundtrip::Tally;

// STEAMX in the checker's form (the fluid number is not read).
void steamx(int32_t * /*fluid*/, int32_t *job, int32_t *unit, double *P, double *v, double *T, double *u,
            double *h, double *s, double *x, int32_t *phase, int32_t *status) {
  STEAMX(job, unit, P, v, T, u, h, s, x, phase, status);
}

constexpr int32_t kWaterModel = 3;  // CRITX model of the water family
constexpr int32_t kUnits[] = {BRIMO_UNIT_SI_MASS, BRIMO_UNIT_SI_MOLE, BRIMO_UNIT_ENGLISH_MASS,
                              BRIMO_UNIT_ENGLISH_MOLE};

struct Crit {
  double Pc, vc, Tc;  // MPa, m3/kg, K
};

Crit water_crit() {
  int32_t model = kWaterModel, fluid = 1;
  Crit c{};
  CRITX(&model, &fluid, &c.Pc, &c.vc, &c.Tc);
  return c;
}

class Draw {
 public:
  explicit Draw(uint64_t seed) : rng_(seed) {}
  double uniform() { return static_cast<double>(rng_() >> 11) * 0x1.0p-53; }
  // A relative distance 10^lo to 10^hi, log-uniform.
  double distance(double lo, double hi) { return std::pow(10.0, lo + (hi - lo) * uniform()); }
  double signed_distance(double lo, double hi) { return uniform() < 0.5 ? -distance(lo, hi) : distance(lo, hi); }

 private:
  std::mt19937_64 rng_;
};

void check(int32_t unit, double T_K, double P_MPa, double Tc_K, Tally &t) {
  critical_roundtrip::check_state(steamx, "water", 1, unit, critical_roundtrip::T_in_unit(T_K, unit),
                                  critical_roundtrip::P_in_unit(P_MPa, unit), Tc_K, t);
}

void expect_clean(const Tally &t, const std::string &what) {
  EXPECT_EQ(t.wrong, 0) << what << ": wrong states";
  EXPECT_LT(t.refused_states, 0.01 * t.states) << what << ": job 1 refused " << t.refused_states << " of " << t.states;
  EXPECT_LT(t.refused_trips, 0.01 * t.trips) << what << ": refused " << t.refused_trips << " of " << t.trips
                                             << " round trips";
}

}  // namespace

// Drawn around (Tc, Pc), and on the critical isotherm and isobar themselves
// (one distance exactly 0, the other drawn); in Celsius also at the
// critical temperature as the constants give it (374.136, which
// 647.286 K - 273.15 misses by a rounding).
TEST(WaterCriticalRoundTrip, AroundTheCriticalPointAndOnItsIsothermAndIsobar) {
  const Crit c = water_crit();
  Draw draw(61);
  for (int32_t unit : kUnits) {
    Tally around, exact;
    for (int i = 0; i < 1500; ++i) {
      const double T = c.Tc * (1.0 + draw.signed_distance(-9.0, -1.0));
      const double P = c.Pc * (1.0 + draw.signed_distance(-9.0, -1.0));
      check(unit, T, P, c.Tc, around);
    }
    for (int i = 0; i < 300; ++i) {
      const double d = draw.signed_distance(-9.0, -1.0);
      check(unit, c.Tc, c.Pc * (1.0 + d), c.Tc, exact);
      check(unit, c.Tc * (1.0 + d), c.Pc, c.Tc, exact);
      if (unit == BRIMO_UNIT_SI_MASS)
        critical_roundtrip::check_state(steamx, "water", 1, unit, 374.136, c.Pc * (1.0 + d), c.Tc, exact);
    }
    expect_clean(around, "around, unit " + std::to_string(unit));
    expect_clean(exact, "isotherm and isobar, unit " + std::to_string(unit));
  }
}

// Just above and below the vapour pressure (1e-10 to 1e-2 of it) at 1e-9 to
// 1e-1 below Tc: the vapour pressure is job 4's.
TEST(WaterCriticalRoundTrip, BesideTheSaturationLineBelowTc) {
  const Crit c = water_crit();
  Draw draw(616161);
  for (int32_t unit : kUnits) {
    Tally t;
    for (int i = 0; i < 1500; ++i) {
      critical_roundtrip::State sat;
      sat.T = critical_roundtrip::T_in_unit(c.Tc * (1.0 - draw.distance(-9.0, -1.0)), unit);
      sat.x = 0.5;
      sat = critical_roundtrip::call(steamx, 1, BRIMO_JOB_TX, unit, sat);
      ASSERT_EQ(sat.status, 0) << "unit " << unit << " T " << sat.T;
      critical_roundtrip::check_state(steamx, "water", 1, unit, sat.T, sat.P * (1.0 + draw.signed_distance(-10.0, -2.0)),
                                      c.Tc, t);
    }
    expect_clean(t, "unit " + std::to_string(unit));
  }
}

// The saturated liquid and vapour (x exactly 0 and 1) next to the critical
// point, from (T, x) and from (P, x), given back as (T, v), (T, s), (P, v),
// (P, h) and (P, s): each comes back at the same (T, P) (as the mixture at
// that x, or as a single phase on the line itself), or as job 1's state at
// the (T, P) found; never refused.  A pair from (T, x) given with its P meets
// a saturation temperature found again from P, which differs from the given
// T by rounding.
TEST(WaterCriticalRoundTrip, SaturatedEndsNextToTheCriticalPoint) {
  const Crit c = water_crit();
  const double Tc = c.Tc - BRIMO_ZERO_CELSIUS_K;
  int refused = 0, wrong = 0, trips = 0;
  for (int32_t job_given : {BRIMO_JOB_TX, BRIMO_JOB_PX}) {
    critical_roundtrip::State lo;
    lo.T = 372.9;
    lo.x = 0.0;
    lo = critical_roundtrip::call(steamx, 1, BRIMO_JOB_TX, BRIMO_UNIT_SI_MASS, lo);
    ASSERT_EQ(lo.status, 0);
    for (int i = 0; i < 400; ++i) {
      const double f = (i + 0.5) / 400.0;
      for (double x : {0.0, 1.0}) {
        critical_roundtrip::State sat;
        sat.x = x;
        if (job_given == BRIMO_JOB_TX)
          sat.T = lo.T + f * (Tc - lo.T);
        else
          sat.P = lo.P + f * (c.Pc - lo.P);
        sat = critical_roundtrip::call(steamx, 1, job_given, BRIMO_UNIT_SI_MASS, sat);
        ASSERT_EQ(sat.status, 0);
        for (int32_t job : critical_roundtrip::kRoundTripJobs) {
          critical_roundtrip::State given;
          given.x = 0.5;
          const bool gives_T = job == BRIMO_JOB_TV || job == BRIMO_JOB_TS;
          (gives_T ? given.T : given.P) = gives_T ? sat.T : sat.P;
          double critical_roundtrip::State::*y =
              job == BRIMO_JOB_TV || job == BRIMO_JOB_PV ? &critical_roundtrip::State::v
              : job == BRIMO_JOB_PH                      ? &critical_roundtrip::State::h
                                                         : &critical_roundtrip::State::s;
          given.*y = sat.*y;
          const critical_roundtrip::State got =
              critical_roundtrip::call(steamx, 1, job, BRIMO_UNIT_SI_MASS, given);
          ++trips;
          if (got.status != 0 || got.phase == BRIMO_PHASE_NONE) {
            ++refused;
            continue;
          }
          const bool same_point =
              std::fabs(got.T - sat.T) <= 1e-9 * c.Tc && std::fabs(got.P - sat.P) <= 1e-9 * c.Pc;
          bool same = same_point;
          if (critical_roundtrip::single_phase(got.phase) && !same_point) {
            critical_roundtrip::State tp;
            tp.T = got.T;
            tp.P = got.P;
            tp.x = 0.5;
            const critical_roundtrip::State one =
                critical_roundtrip::call(steamx, 1, BRIMO_JOB_TP, BRIMO_UNIT_SI_MASS, tp);
            // Job 1's volume search ends within 1e-7 of P; next to the loop
            // the isotherm is flat enough to leave a few parts in 1e6 of v.
            same = one.status == 0 && one.phase == got.phase &&
                   std::fabs(one.v - got.v) <= 1e-5 * got.v;
          } else if (!critical_roundtrip::single_phase(got.phase)) {
            same = same_point && std::fabs(got.x - x) <= 1e-9;
          }
          if (!same && ++wrong <= 3)
            ADD_FAILURE() << "job " << job << " from job " << job_given << " x " << x << " T "
                          << sat.T << " P " << sat.P << ": T " << got.T << " P " << got.P << " x "
                          << got.x << " phase " << got.phase;
        }
      }
    }
  }
  EXPECT_EQ(refused, 0) << "of " << trips;
  EXPECT_EQ(wrong, 0) << "of " << trips;
}
