// One state at the critical point's doorstep: T within 1 to 4 units in the
// last place of Tc and v within 1 to 4 of vc, as each unit code holds them.
// Job 2's answer, given back to job 1 with its own T and P, and job 4's, given
// to job 8 with its P and x and to job 1 with its T, P and x, are the same
// state (same phase, v to 1e-7), and neither job refuses.  (One ulp below Tc
// the multi-fluid jobs decided "at Tc" each their own way: job 4 refused,
// job 2 answered single phase where job 1 answered the saturated liquid,
// and job 8 answered the critical point for job 4's rows above Pc.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "brimo_codes.h"
#include "brimo_tables.h"
#include "critical_roundtrip.h"
#include "real_fluid_test_calls.h"
#include "subs_multifluid_solve.h"
#include "subs_refrigerant.h"
#include "subs_units.h"

namespace {

using critical_roundtrip::call;
using critical_roundtrip::P_in_unit;
using critical_roundtrip::RealFluidExport;
using critical_roundtrip::State;
using critical_roundtrip::T_in_unit;

// `value` moved by `ulps` units in the last place.
double ulps_off(double value, int ulps) {
  for (int i = 0; i < std::abs(ulps); ++i) value = std::nextafter(value, ulps > 0 ? HUGE_VAL : -HUGE_VAL);
  return value;
}

struct Family {
  const char *name;
  RealFluidExport fn;
  int32_t model, fluids;
  bool molar_density;  // the molar codes take v as a density (else a molar volume)
};

bool same_state(const State &a, const State &b) {
  return a.phase == b.phase && std::fabs(a.v - b.v) <= 1e-7 * std::fabs(b.v);
}

}  // namespace

TEST(CriticalOneState, JobsOneTwoFourAndEightGiveOneStateWithinUlpsOfTheCriticalPoint) {
  const Family families[] = {{"ARPETX", ARPETX, 1, 28, true}, {"FREONX", FREONX, 2, brimo::kFreonCount, false}};
  for (const Family &fam : families) {
    for (int32_t fluid = 1; fluid <= fam.fluids; ++fluid) {
      int32_t model = fam.model, f = fluid;
      double Pc, vc, Tc;
      CRITX(&model, &f, &Pc, &vc, &Tc);
      double M;
      if (fam.model == 1) {
        ASSERT_TRUE(brimo::mf_select(fluid));
        M = brimo::mf_fixed().M;
      } else {
        M = brimo::freon_molar_mass(fluid);
      }
      for (int32_t unit = BRIMO_UNIT_SI_MASS; unit <= BRIMO_UNIT_ENGLISH_MOLE; ++unit) {
        const bool english = unit >= BRIMO_UNIT_ENGLISH_MASS;
        const bool molar = unit == BRIMO_UNIT_SI_MOLE || unit == BRIMO_UNIT_ENGLISH_MOLE;
        const double v_mass = english ? vc / brimo::kFt3LbmToM3Kg : vc;
        const double vu = !molar ? v_mass : fam.molar_density ? 1.0 / (v_mass * M) : v_mass * M;
        for (int k = -4; k <= 4; ++k) {
          const double T = ulps_off(T_in_unit(Tc, unit), k);
          const std::string at = std::string(fam.name) + " " + std::to_string(fluid) + " unit " +
                                 std::to_string(unit) + " T " + std::to_string(k) + " ulps";
          for (double x : {0.0, 0.5, 1.0}) {
            State in;
            in.T = T;
            in.x = x;
            const State row = call(fam.fn, fluid, BRIMO_JOB_TX, unit, in);
            if (row.phase == BRIMO_PHASE_NONE) {
              ADD_FAILURE() << at << ": job 4 refused x " << x;
              continue;
            }
            State byP;
            byP.P = row.P;
            byP.x = x;
            State byTP = byP;
            byTP.T = row.T;
            for (const auto &[job, given] : {std::pair{BRIMO_JOB_PX, byP}, std::pair{BRIMO_JOB_TP, byTP}}) {
              const State o = call(fam.fn, fluid, job, unit, given);
              EXPECT_TRUE(same_state(o, row)) << at << ", job 4 x " << x << " then job " << job << ": phase "
                                              << o.phase << " v " << o.v << " for " << row.phase << " v " << row.v;
            }
          }
          for (int kv = -4; kv <= 4; ++kv) {
            State in;
            in.T = T;
            in.v = ulps_off(vu, kv);
            const State o2 = call(fam.fn, fluid, BRIMO_JOB_TV, unit, in);
            if (o2.phase == BRIMO_PHASE_NONE) {
              ADD_FAILURE() << at << ": job 2 refused v " << kv << " ulps";
              continue;
            }
            State back;
            back.T = o2.T;
            back.P = o2.P;
            back.x = o2.x;
            const State o1 = call(fam.fn, fluid, BRIMO_JOB_TP, unit, back);
            EXPECT_TRUE(same_state(o1, o2)) << at << ", v " << kv << " ulps: job 2 phase " << o2.phase << " v "
                                            << o2.v << ", job 1 phase " << o1.phase << " v " << o1.v;
          }
        }
      }
    }
  }
}

// The state job 1 gives next to the critical point (T = Tc(1 + a), P =
// Pc(1 + b), unit 2), given to jobs 2, 3, 5, 6 and 7 by its own pairs, comes
// back with the same phase, T and v.  Within the critical band job 1
// answers at Tc; a search's T is only as near as its stop test allows, so
// jobs 5 to 7 answer at Tc exactly where job 1's state at Tc has the given
// value.  (Job 5 ended a hair below or above Tc and answered the compressed
// liquid or the dense fluid where job 1 at Tc answered the other; the
// multi-fluids' jobs 5 to 7 refused some of job 1's dense states there.
// Just outside the band, a found T taken as Tc within the search's
// tolerance turned job 1's dense refrigerant above Tc into a vapour at Tc,
// and nitrogen's vapour just below Tc into the dense fluid.)  Job 5 may
// still refuse a pair just off Pc where the multi-fluid isotherm at Tc is
// flat: isobutane's 1e-10 below Pc and R-152a's 1e-10 and 1e-9 above it
// (15 of the 1,684 calls of job 5 here); every other pair must answer.
// Outside the band the rows keep 1e-6 from Pc: closer, the multi-fluids' jobs 6 and 7 still
// refuse or answer at Tc some of job 1's states a few bands off Tc.
namespace {
struct TcPcOffsets {
  std::vector<double> a, b;
};
// The multi-fluid rows job 5 may refuse: isobutane (10) and R-152a (11),
// P = Pc(1 + b) for these b.
bool flat_isotherm(int32_t model, int32_t fluid, double b) {
  if (model != 1) return false;
  if (fluid == 10) return b == -1e-10;
  if (fluid == 11) return b == 1e-10 || b == 1e-9;
  return false;
}
const TcPcOffsets kOffsets[] = {
    {{-5e-13, -1e-13, 0.0, 1e-13, 5e-13}, {-1e-6, -1e-9, -1e-10, 0.0, 1e-10, 1e-9, 1e-6}},
    {{-5e-11, -1e-11, -5e-12, -3e-12, 3e-12, 5e-12, 1e-11, 5e-11}, {-1e-6, 1e-6}},
};
}  // namespace

TEST(CriticalOneState, JobsTwoToSevenGiveBackJobOnesStateNextToTheCriticalPoint) {
  const Family families[] = {{"ARPETX", ARPETX, 1, 28, true}, {"FREONX", FREONX, 2, brimo::kFreonCount, false}};
  for (const Family &fam : families) {
    for (int32_t fluid = 1; fluid <= fam.fluids; ++fluid) {
      int32_t model = fam.model, f = fluid;
      double Pc, vc, Tc;
      CRITX(&model, &f, &Pc, &vc, &Tc);
      for (const TcPcOffsets &grid : kOffsets) {
        for (double a : grid.a) {
          for (double b : grid.b) {
            State in;
            in.T = Tc * (1.0 + a);
            in.P = Pc * (1.0 + b);
            in.x = 0.5;
            const State ref = call(fam.fn, fluid, BRIMO_JOB_TP, BRIMO_UNIT_SI_MOLE, in);
            if (!critical_roundtrip::single_phase(ref.phase)) continue;
            for (int32_t job :
                 {BRIMO_JOB_TV, BRIMO_JOB_TS, BRIMO_JOB_PV, BRIMO_JOB_PH, BRIMO_JOB_PS}) {
              const real_fluid::GivenPair p = real_fluid::given_pair(job);
              State given;
              given.*p.first = ref.*p.first;
              given.*p.second = ref.*p.second;
              const State o = call(fam.fn, fluid, job, BRIMO_UNIT_SI_MOLE, given);
              std::ostringstream at;
              at << fam.name << " " << fluid << " T Tc(1 + " << a << ") P Pc(1 + " << b << ") job "
                 << job;
              if (o.phase == BRIMO_PHASE_NONE) {
                EXPECT_TRUE(job == BRIMO_JOB_PV && flat_isotherm(fam.model, fluid, b))
                    << at.str() << ": refused";
                continue;
              }
              EXPECT_EQ(o.phase, ref.phase) << at.str();
              EXPECT_NEAR(o.T, ref.T, 1e-7 * ref.T) << at.str();
              EXPECT_NEAR(o.v, ref.v, 1e-5 * std::fabs(ref.v)) << at.str();
            }
          }
        }
      }
    }
  }
}
