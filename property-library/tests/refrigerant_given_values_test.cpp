// Every job gives back the two values it was given bit for bit, as the
// caller passed them, wherever it answers the state they name: states of the
// model (single-phase states of job 1 below and above Tc, saturated states
// and mixtures of jobs 4 and 8) given to every job as its own pair, for
// every refrigerant and unit code.  (A value the model holds, a pressure
// replaced by the vapour pressure on the liquid side, is no state's own pair
// and is not in the table.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <vector>

#include "brimo_codes.h"
#include "brimo_tables.h"
#include "real_fluid_test_calls.h"
#include "subs_refrigerant.h"
#include "subs_units.h"

namespace {

using real_fluid::answered;
using real_fluid::freonx;
using real_fluid::saturated;
using real_fluid::State;

using real_fluid::given_pair;

}  // namespace

TEST(RefrigerantGivenValues, EveryJobGivesBackItsGivenPairBitForBit) {
  int trips = 0, kept = 0, refused = 0, rewritten = 0;
  int per_job[9] = {};
  std::ostringstream examples;
  examples.precision(17);
  for (int32_t ir = 1; ir <= brimo::kFreonCount; ++ir) {
    brimo::freond(ir);
    const auto r = brimo::fredat;
    for (int32_t unit = BRIMO_UNIT_SI_MASS; unit <= BRIMO_UNIT_ENGLISH_MOLE; ++unit) {
      const auto in_unit_T = [&](double TR) { return real_fluid::freon_T_in_unit(TR, r.offset, unit); };
      const auto in_unit_P = [&](double Ppsia) { return real_fluid::freon_P_in_unit(Ppsia, unit); };
      std::vector<State> states;
      // Job 1's vapour below Tc and dense fluid above it.
      for (double tr : {0.6, 0.8, 0.95}) {
        double Ps, slope;
        brimo::fpsat(ir, tr * r.Tc, Ps, slope);
        for (double pr : {0.2, 0.9}) {
          State in;
          in.T = in_unit_T(tr * r.Tc);
          in.P = in_unit_P(pr * Ps);
          states.push_back(freonx(ir, BRIMO_JOB_TP, unit, in));
        }
      }
      // (Some 5 % above Tc the equation of R-11 and others has no state at
      // 1.5 Pc: its isotherm turns back below it.)
      for (double tr : {1.05, 1.3, 2.0})
        for (double pr : {0.5, tr > 1.1 ? 1.5 : 0.9, 4.0}) {
          if (tr < 1.1 && pr > 1.0) continue;
          State in;
          in.T = in_unit_T(tr * r.Tc);
          in.P = in_unit_P(pr * r.Pc);
          states.push_back(freonx(ir, BRIMO_JOB_TP, unit, in));
        }
      // Saturated states and mixtures from T and from P.
      for (double tr : {0.5, 0.7, 0.9})
        for (double x : {0.0, 0.4, 1.0}) {
          State in;
          in.T = in_unit_T(tr * r.Tc);
          in.x = x;
          states.push_back(freonx(ir, BRIMO_JOB_TX, unit, in));
          double Ps, slope;
          brimo::fpsat(ir, tr * r.Tc, Ps, slope);
          State byP;
          byP.P = in_unit_P(0.7 * Ps);
          byP.x = x;
          states.push_back(freonx(ir, BRIMO_JOB_PX, unit, byP));
        }
      for (const State &ref : states) {
        ASSERT_TRUE(answered(ref)) << "refrigerant " << ir << " unit " << unit << " T " << ref.T
                                   << " P " << ref.P << " x " << ref.x;
        for (int32_t job = BRIMO_JOB_TP; job <= BRIMO_JOB_PX; ++job) {
          const bool quality_job = job == BRIMO_JOB_TX || job == BRIMO_JOB_PX;
          if (quality_job && !saturated(ref.phase)) continue;  // x names no single-phase state
          const real_fluid::GivenPair p = given_pair(job);
          State in;
          in.*p.first = ref.*p.first;
          in.*p.second = ref.*p.second;
          // Job 1 on the saturation line is told the quality.
          if (job == BRIMO_JOB_TP) in.x = ref.x;
          const State o = freonx(ir, job, unit, in);
          ++trips;
          if (!answered(o)) {
            ++refused;
            continue;
          }
          if (o.*p.first == in.*p.first && o.*p.second == in.*p.second) {
            ++kept;
            continue;
          }
          ++rewritten;
          ++per_job[job];
          if (rewritten <= 8)
            examples << "\n  refrigerant " << ir << " unit " << unit << " job " << job
                     << " phase " << ref.phase << ": given (" << in.*p.first << ", "
                     << in.*p.second << "), back (" << o.*p.first << ", " << o.*p.second << ")";
        }
      }
    }
  }
  std::ostringstream jobs;
  for (int job = 1; job <= 8; ++job) jobs << " " << job << ":" << per_job[job];
  std::printf("given pairs: %d trips, %d kept bit for bit, %d refused, %d rewritten (per job%s)\n",
              trips, kept, refused, rewritten, jobs.str().c_str());
  EXPECT_EQ(rewritten, 0) << examples.str();
  // States of the model well away from the critical point: none refused.
  EXPECT_EQ(refused, 0);
}
