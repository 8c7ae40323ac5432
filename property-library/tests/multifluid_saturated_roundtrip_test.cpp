// Saturated states of every multi-fluid up to its equation's own critical
// temperature: job 4 answers wherever the isotherm still has its loop (a
// coexisting pair), and every saturated state the library answers (jobs 4
// and 8 at x = 0 and 1) comes back from its (T, v), (T, s), (P, v), (P, h)
// and (P, s) as that state, or is refused; never another state reported as
// success.  Temperatures run up to a hair below the critical point and to
// the table's Tc as each unit system holds it, and 1 to 3 roundings of the
// unit below it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "brimo_codes.h"
#include "brimo_tables.h"
#include "critical_roundtrip.h"
#include "subs_multifluid_solve.h"

namespace {

using critical_roundtrip::State;
using critical_roundtrip::Crit;
using critical_roundtrip::multifluid_crit;

// The equation's own critical temperature, to a few parts in 1e15: the
// highest T whose isotherm still rises somewhere next to the critical
// volume (dP/dv > 0 at its peak), by bisection between 0.98 Tc and 1.03 Tc.
// The equation alone decides, not the library's saturation.
bool isotherm_has_loop(int32_t fluid, double T) {
  const brimo::MfFixed &f = brimo::mf_fixed();
  // The peak of dP/dv is searched from the best of a scan of volumes about vc.
  constexpr int kScan = 200;
  double best = -HUGE_VAL, vbest = f.vc;
  for (int i = 0; i <= kScan; ++i) {
    const double v = f.vc * std::exp(-0.5 + 1.0 * i / kScan);
    brimo::MfProps p;
    brimo::mf_props(fluid, v, T, p);
    if (p.dPdv > best) {
      best = p.dPdv;
      vbest = v;
    }
  }
  return brimo::mf_dpdv_peak(fluid, T, vbest) > 0.0;
}

double own_critical_temperature(int32_t fluid) {
  brimo::mf_select(fluid);
  const double Tc = brimo::mf_fixed().Tc;
  double lo = 0.98 * Tc, hi = 1.03 * Tc;
  if (!isotherm_has_loop(fluid, lo)) return 0.0;
  if (isotherm_has_loop(fluid, hi)) return hi;
  while (hi - lo > 4e-16 * hi) {
    const double mid = 0.5 * (lo + hi);
    (isotherm_has_loop(fluid, mid) ? lo : hi) = mid;
  }
  return lo;
}

constexpr int32_t kUnits[] = {BRIMO_UNIT_SI_MASS, BRIMO_UNIT_SI_MOLE, BRIMO_UNIT_ENGLISH_MASS,
                              BRIMO_UNIT_ENGLISH_MOLE};

// Temperatures (K) below the top of coexistence `top` (the lower of the
// equation's own critical temperature and the table's Tc): relative
// distances 1e-12 to 1e-3 below it, and the table's Tc itself when the
// equation's loop lasts up to it.
std::vector<double> temperatures_below(double top) {
  std::vector<double> Ts;
  constexpr int kPerDecade = 2;
  for (int i = 0; i <= 9 * kPerDecade; ++i) Ts.push_back(top * (1.0 - std::pow(10.0, -12.0 + double(i) / kPerDecade)));
  return Ts;
}

// States further below the top of coexistence than this (relative) are
// held to the round trip; closer ones are tallied.
constexpr double kCloseToTop = 1e-6;
constexpr int32_t kApart = 1, kClose = 2;

struct Tally {
  int asked = 0, refused = 0, trips = 0, refused_trips = 0, wrong = 0, other_branch = 0;
};

// The phase codes under which a saturated state (phase 3 or 5) may come
// back as itself: its own, the two-phase code (a quality a rounding off its
// end), the single phase on its side (a state on the saturation line,
// reached from the branch), and the dense fluid's code at Tc.
bool same_phase(int32_t sat_phase, int32_t got, bool at_Tc) {
  const int32_t side = sat_phase == BRIMO_PHASE_SATURATED_LIQUID ? BRIMO_PHASE_COMPRESSED_LIQUID
                                                                 : BRIMO_PHASE_SUPERHEATED_VAPOUR;
  return got == sat_phase || got == BRIMO_PHASE_LIQUID_VAPOUR || got == side ||
         (at_Tc && got == BRIMO_PHASE_DENSE);
}

// Every round trip from the saturated state `sat`: the same state (T, P, v,
// h and s within 1e-8, h and s on the scale of P v; the given pair kept) or
// a refusal.
void feed_back(int32_t fluid, int32_t unit, const State &sat, double Tc_K, Tally &tally, bool report) {
  constexpr double kSame = 1e-8;
  const double Tc_abs = unit >= BRIMO_UNIT_ENGLISH_MASS ? 1.8 * Tc_K : Tc_K;
  const double Tabs = critical_roundtrip::absolute_T(sat.T, unit);
  const double Pv = std::fabs(sat.h - sat.u);
  auto near = [&](double a, double b, double scale) { return std::fabs(a - b) <= kSame * scale; };
  for (int32_t job : critical_roundtrip::kRoundTripJobs) {
    ++tally.trips;
    State given;
    given.x = 0.5;
    const bool gives_T = job == BRIMO_JOB_TV || job == BRIMO_JOB_TS;
    (gives_T ? given.T : given.P) = gives_T ? sat.T : sat.P;
    double State::*y = job == BRIMO_JOB_TV || job == BRIMO_JOB_PV ? &State::v
                       : job == BRIMO_JOB_PH                      ? &State::h
                                                                  : &State::s;
    given.*y = sat.*y;
    const State got = critical_roundtrip::call(ARPETX, fluid, job, unit, given);
    if (got.phase == BRIMO_PHASE_NONE) {
      ++tally.refused_trips;
      continue;
    }
    // A saturated state never comes back as the other branch's single phase
    // (a saturated liquid labelled superheated vapour), even where its value
    // reaches the call only to the rounding of its units, or where the loop
    // next to the equation's own critical point lies within the rounding of P.
    const int32_t other = sat.phase == BRIMO_PHASE_SATURATED_LIQUID ? BRIMO_PHASE_SUPERHEATED_VAPOUR
                                                                     : BRIMO_PHASE_COMPRESSED_LIQUID;
    if (got.phase == other && ++tally.other_branch <= 5)
      ADD_FAILURE() << "multi-fluid " << fluid << " unit " << unit << " job " << job << " from the saturated state T "
                    << sat.T << " v " << sat.v << " s " << sat.s << " phase " << sat.phase << ": phase " << got.phase;
    const bool at_Tc = near(Tabs, Tc_abs, Tc_abs);
    const bool same = got.status == 0 && same_phase(sat.phase, got.phase, at_Tc) &&
                      near(critical_roundtrip::absolute_T(got.T, unit), Tabs, Tabs) && near(got.P, sat.P, sat.P) &&
                      near(got.v, sat.v, sat.v) && near(got.h, sat.h, std::fmax(std::fabs(sat.h), Pv)) &&
                      near(got.s, sat.s, std::fmax(std::fabs(sat.s), Pv / Tabs)) &&
                      (gives_T ? got.T == sat.T : got.P == sat.P);
    if (!same && ++tally.wrong <= 5 && report)
      ADD_FAILURE() << "multi-fluid " << fluid << " unit " << unit << " job " << job << " from the saturated state T "
                    << sat.T << " P " << sat.P << " v " << sat.v << " h " << sat.h << " s " << sat.s << " phase "
                    << sat.phase << ": T " << got.T << " P " << got.P << " v " << got.v << " h " << got.h << " s "
                    << got.s << " phase " << got.phase;
  }
}

}  // namespace

TEST(MultiFluidSaturatedRoundTrip, JobFourWhereverTheEquationHasAPair) {
  for (int32_t fluid = 1; fluid <= 28; ++fluid) {
    const Crit c = multifluid_crit(fluid);
    const double own = own_critical_temperature(fluid);
    const double top = std::fmin(own, c.Tc);
    std::vector<double> Ts = temperatures_below(top);
    Ts.push_back(c.Tc * (1.0 - 1e-12));
    Ts.push_back(std::nextafter(c.Tc, 0.0));
    int refused = 0;
    for (double T : Ts) {
      brimo::mf_select(fluid);
      if (!(T < c.Tc) || !isotherm_has_loop(fluid, T)) continue;
      for (double x : {0.0, 1.0}) {
        State in;
        in.T = T;
        in.x = x;
        const State sat = critical_roundtrip::call(ARPETX, fluid, BRIMO_JOB_TX, BRIMO_UNIT_SI_MOLE, in);
        if (sat.phase == BRIMO_PHASE_NONE && ++refused <= 2)
          ADD_FAILURE() << "multi-fluid " << fluid << ": job 4 refused at T " << T << " K (x " << x
                        << "), whose isotherm has a loop (the equation's own Tc " << own << " K)";
      }
    }
    std::printf("multi-fluid %d: own Tc %.15g K (table %.15g), job 4 refused at %d loops\n", fluid, own, c.Tc, refused);
  }
}

TEST(MultiFluidSaturatedRoundTrip, SaturatedStatesComeBackAsThemselves) {
  Tally all;
  for (int32_t fluid = 1; fluid <= 28; ++fluid) {
    const Crit c = multifluid_crit(fluid);
    const double own = own_critical_temperature(fluid);
    const double top = std::fmin(own, c.Tc);
    Tally apart, close;
    for (int32_t unit : kUnits) {
      std::vector<State> given;
      for (double T : temperatures_below(top))
        for (double x : {0.0, 1.0}) {
          State in;
          in.T = critical_roundtrip::T_in_unit(T, unit);
          in.x = x;
          in.phase = BRIMO_JOB_TX;
          in.status = T <= top * (1.0 - kCloseToTop) ? kApart : kClose;
          given.push_back(in);
        }
      // The table's Tc as the unit holds it, and 1 to 3 of its roundings below.
      double T = critical_roundtrip::T_in_unit(c.Tc, unit);
      for (int ulps = 0; ulps <= 3; ++ulps, T = std::nextafter(T, -HUGE_VAL))
        for (double x : {0.0, 1.0}) {
          State in;
          in.T = T;
          in.x = x;
          in.phase = BRIMO_JOB_TX;
          in.status = kClose;
          given.push_back(in);
        }
      // Job 8 up to the critical pressure.
      for (int i = 0; i <= 18; ++i)
        for (double x : {0.0, 1.0}) {
          State in;
          const double d = std::pow(10.0, -12.0 + i / 2.0);
          in.P = critical_roundtrip::P_in_unit(c.Pc * (1.0 - d), unit);
          in.x = x;
          in.phase = BRIMO_JOB_PX;
          in.status = d >= kCloseToTop ? kApart : kClose;
          given.push_back(in);
        }
      for (State in : given) {
        const int32_t job = in.phase;
        Tally &tally = in.status == kApart ? apart : close;
        in.phase = in.status = -1;
        const State sat = critical_roundtrip::call(ARPETX, fluid, job, unit, in);
        ++tally.asked;
        if (sat.phase == BRIMO_PHASE_NONE) {
          ++tally.refused;
          continue;
        }
        if (sat.phase != BRIMO_PHASE_SATURATED_LIQUID && sat.phase != BRIMO_PHASE_SATURATED_VAPOUR) continue;
        feed_back(fluid, unit, sat, c.Tc, tally, &tally == &apart);
      }
    }
    for (const Tally *t : {&apart, &close})
      std::printf("multi-fluid %2d %s: %d saturated states asked, %d refused; %d trips, %d refused, %d wrong\n",
                  fluid, t == &apart ? "apart" : "close", t->asked, t->refused, t->trips, t->refused_trips,
                  t->wrong);
    all.wrong += apart.wrong;
    all.other_branch += apart.other_branch + close.other_branch;
  }
  EXPECT_EQ(all.wrong, 0);
  EXPECT_EQ(all.other_branch, 0);
}
