// Round trips next to the critical pressure, where the (P, v), (P, h) and
// (P, s) searches meet the top of the saturation line (and, for some
// multi-fluid equations, their own critical point below the table's): a
// single-phase state from (T, P) is found again from its P and each of v, h
// and s, for every multi-fluid and every refrigerant; for the refrigerants
// also far above Pc, where their vapour search must not start below the
// equation's co-volume.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "brimo_codes.h"
#include "brimo_tables.h"
#include "subs_multifluid_solve.h"
#include "subs_saturation_series.h"
#include "../tools/near_critical_grid.h"

namespace {

struct State {
  double P = 0, v = 0, T = 0, u = 0, h = 0, s = 0, x = 0;
  int32_t phase = -1, status = -1;
};

enum class Family { kMultiFluid, kRefrigerant };

State call(Family family, int32_t fluid, int32_t job, State in) {
  int32_t unit = BRIMO_UNIT_SI_MOLE;  // K and MPa: T compared as given
  if (family == Family::kMultiFluid)
    ARPETX(&fluid, &job, &unit, &in.P, &in.v, &in.T, &in.u, &in.h, &in.s, &in.x, &in.phase, &in.status);
  else
    FREONX(&fluid, &job, &unit, &in.P, &in.v, &in.T, &in.u, &in.h, &in.s, &in.x, &in.phase, &in.status);
  return in;
}

using Grid = brimo_tools::NearCriticalGrid;

// Every job-1 state of the grid that is single phase and kept as given
// (status 0), then jobs 5, 6 and 7 from it.  Returns the number of states
// tried; a failure is reported with its state.
int round_trips(Family family, int fluid, const Grid &grid) {
  int32_t model = family == Family::kMultiFluid ? 1 : 2, number = fluid;
  double Pc, vc, Tc;
  CRITX(&model, &number, &Pc, &vc, &Tc);
  const char *name = family == Family::kMultiFluid ? "multi-fluid " : "refrigerant ";
  int states = 0, failures = 0;
  for (double pr : grid.pr) {
    for (double tr : grid.tr) {
      State in;
      in.P = pr * Pc;
      in.T = tr * Tc;
      in.x = 0.5;
      const State ref = call(family, fluid, BRIMO_JOB_TP, in);
      const bool single = ref.phase == BRIMO_PHASE_DENSE || ref.phase == BRIMO_PHASE_COMPRESSED_LIQUID ||
                          ref.phase == BRIMO_PHASE_SUPERHEATED_VAPOUR;
      if (!single || ref.status != 0) continue;
      ++states;
      for (int32_t job : {BRIMO_JOB_PV, BRIMO_JOB_PH, BRIMO_JOB_PS}) {
        State given;
        given.P = ref.P;
        given.T = given.u = -1.0;
        given.x = 0.5;
        if (job == BRIMO_JOB_PV) given.v = ref.v;
        if (job == BRIMO_JOB_PH) given.h = ref.h;
        if (job == BRIMO_JOB_PS) given.s = ref.s;
        const State got = call(family, fluid, job, given);
        const bool ok = got.phase != BRIMO_PHASE_NONE && got.status == 0 && got.P == ref.P &&
                        std::fabs(got.T - ref.T) <= 1e-8 * ref.T;
        if (!ok && ++failures <= 3) {
          ADD_FAILURE() << name << fluid << " job " << job << " from P/Pc " << pr << " T/Tc " << tr
                        << " (P " << ref.P << " MPa, T " << ref.T << " K, phase " << ref.phase
                        << "): phase " << got.phase << " status " << got.status << " T " << got.T;
        }
      }
    }
  }
  if (failures > 3) ADD_FAILURE() << name << fluid << ": " << failures << " failed round trips in all";
  return states;
}

}  // namespace

TEST(NearCriticalRoundTrip, MultiFluidsBelowTheCriticalPressure) {
  const Grid grid = brimo_tools::NearCriticalBelow();
  for (int fluid = 1; fluid <= 28; ++fluid) {
    // Most of the grid is compressed liquid (the rest lies below the triple
    // point or above the melting line, or is not kept as given).
    EXPECT_GE(round_trips(Family::kMultiFluid, fluid, grid), 60) << "multi-fluid " << fluid;
  }
}

TEST(NearCriticalRoundTrip, RefrigerantsBelowAndFarAboveTheCriticalPressure) {
  const Grid grid = brimo_tools::NearCriticalBelowAndFarAbove();
  // The refrigerants' liquid is the saturated liquid: the grid's single
  // phase is its vapour and dense fluid.
  for (int fluid = 1; fluid <= 12; ++fluid)
    EXPECT_GE(round_trips(Family::kRefrigerant, fluid, grid), 100) << "refrigerant " << fluid;
}

// A process whose path crosses the band below the critical pressure: the
// R-407C liquid at 4.863 MPa and -24.4 C expanded to 1.6 times its volume
// along Pv = C and Pv^1.3 = C passes 4.39-4.63 MPa, where the equation's own
// critical pressure lies below the table's.  Every path point is a (P, v)
// state there, and the whole process is answered.
TEST(NearCriticalRoundTrip, ProcessAcrossTheBandIsAnswered) {
  for (int32_t kind : {7, 8}) {
    int32_t fluid = 20, job = BRIMO_JOB_TP, unit = BRIMO_UNIT_SI_MASS, phase = -1, status = -1;
    double P1 = 4.863, v1 = 0, T1 = -24.4, u1 = 0, h1 = 0, s1 = 0, x = 0.5;
    ARPETX(&fluid, &job, &unit, &P1, &v1, &T1, &u1, &h1, &s1, &x, &phase, &status);
    ASSERT_EQ(phase, BRIMO_PHASE_COMPRESSED_LIQUID);
    int32_t selector = 3, unused = 0, model = 1;
    double n = 1.3, B = 0, T2 = 0, v2 = 1.6 * v1, P2 = 0, u2 = 0, h2 = 0, s2 = 0, W = 0, Q = 0, Wflow = 0,
           Qflow = 0, Pp[50] = {}, vp[50] = {}, Tp[50] = {}, sp[50] = {};
    status = -1;
    PROCESSX(&kind, &selector, &unused, &n, &B, &T1, &v1, &P1, &u1, &h1, &s1, &T2, &v2, &P2, &u2, &h2, &s2,
             &W, &Q, &Wflow, &Qflow, Pp, vp, Tp, sp, &model, &fluid, &status);
    EXPECT_EQ(status, 0) << "kind " << kind;
    EXPECT_LT(P2, 4.39) << "kind " << kind;
  }
}

// The volume search on a branch next to Tc: a pressure a little above
// (below) the saturation pressure has its liquid (vapour) root beyond the
// saturated volume of that branch.  Next to Tc an isotherm also falls through
// P on the stretched liquid's branch, beyond vc; the search must not take
// that root for the vapour's.
TEST(NearCriticalRoundTrip, VolumeSearchKeepsToItsBranchNextToTc) {
  for (int fluid = 1; fluid <= 28; ++fluid) {
    ASSERT_TRUE(brimo::mf_select(fluid));
    const brimo::MfFixed f = brimo::mf_fixed();
    const brimo::SatLine *line = brimo::sat_line(fluid);
    ASSERT_NE(line, nullptr);
    for (double tr : {0.99, 0.995, 0.998, 0.999, 0.9995}) {
      const double T = tr * f.Tc;
      brimo::MfSat sat;
      if (T > line->Thigh || !brimo::asat(fluid, 1, T, 0.0, sat)) continue;
      for (double dp : {1e-3, 1e-4}) {
        brimo::MfProps p;
        double v = 0.0;
        ASSERT_TRUE(brimo::avpt(fluid, sat.P * (1.0 - dp), T, BRIMO_PHASE_SUPERHEATED_VAPOUR, v, p));
        EXPECT_GT(v, sat.vg) << "fluid " << fluid << " T/Tc " << tr << " P/Psat " << 1.0 - dp;
        ASSERT_TRUE(brimo::avpt(fluid, sat.P * (1.0 + dp), T, BRIMO_PHASE_COMPRESSED_LIQUID, v, p));
        EXPECT_LT(v, sat.vf) << "fluid " << fluid << " T/Tc " << tr << " P/Psat " << 1.0 + dp;
      }
    }
  }
}
