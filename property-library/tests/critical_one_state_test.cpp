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
#include <string>

#include "brimo_codes.h"
#include "brimo_tables.h"
#include "critical_roundtrip.h"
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
    int calls = 0, refused = 0, differ = 0;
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
            ++calls;
            if (row.phase == BRIMO_PHASE_NONE) {
              ++refused;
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
              ++calls;
              if (o.phase == BRIMO_PHASE_NONE) ++refused;
              else if (!same_state(o, row)) ++differ;
              EXPECT_TRUE(same_state(o, row)) << at << ", job 4 x " << x << " then job " << job << ": phase "
                                              << o.phase << " v " << o.v << " for " << row.phase << " v " << row.v;
            }
          }
          for (int kv = -4; kv <= 4; ++kv) {
            State in;
            in.T = T;
            in.v = ulps_off(vu, kv);
            const State o2 = call(fam.fn, fluid, BRIMO_JOB_TV, unit, in);
            ++calls;
            if (o2.phase == BRIMO_PHASE_NONE) {
              ++refused;
              ADD_FAILURE() << at << ": job 2 refused v " << kv << " ulps";
              continue;
            }
            State back;
            back.T = o2.T;
            back.P = o2.P;
            back.x = o2.x;
            const State o1 = call(fam.fn, fluid, BRIMO_JOB_TP, unit, back);
            ++calls;
            if (o1.phase == BRIMO_PHASE_NONE) ++refused;
            else if (!same_state(o1, o2)) ++differ;
            EXPECT_TRUE(same_state(o1, o2)) << at << ", v " << kv << " ulps: job 2 phase " << o2.phase << " v "
                                            << o2.v << ", job 1 phase " << o1.phase << " v " << o1.v;
          }
        }
      }
    }
    EXPECT_EQ(refused + differ, 0) << fam.name << ": " << refused << " refused, " << differ << " differ of "
                                   << calls;
  }
}
