// Job 1 above the critical temperature: wherever the equation has a
// single-phase state at (T, P) that job 2 gives (T and that state's volume
// giving P back), job 1 at (T, P) gives the same state; where job 2 has none,
// job 1 refuses.  The states are sought on the isotherm itself, by scanning
// its volumes for the pressure, so a state job 1 misses is found all the
// same; jobs 6 and 7, given P and that state's h or s, give it back too.
// Every refrigerant, T from Tc to 2.5 Tc and P from Pc to 100 Pc (beyond
// some 40 Pc the ideal gas's volume lies below the co-volume).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "brimo_codes.h"
#include "brimo_tables.h"
#include "../tools/real_fluid_calls.h"
#include "subs_refrigerant.h"

namespace {

using real_fluid::answered;
using real_fluid::State;

// English per unit mass: T in F, P in psia, v in ft3/lbm.
State freonx(int32_t ir, int32_t job, State in) { return real_fluid::freonx(ir, job, BRIMO_UNIT_ENGLISH_MASS, in); }

// The volumes on the isotherm TR (R) where the equation's pressure is P (psia).
std::vector<double> crossings(int ir, double TR, double P) {
  brimo::freond(ir);
  return real_fluid::freon_isotherm_volumes(ir, TR, P);
}

}  // namespace

TEST(RefrigerantSupercritical, JobOneGivesEveryStateJobTwoGives) {
  constexpr int kTemperatures = 25, kPressures = 55;
  constexpr double kSame = 1e-8;  // relative
  int trips = 0, same = 0, refused_both = 0, refused = 0, wrong = 0;
  int missed[brimo::kFreonCount + 1] = {};
  std::ostringstream examples;
  examples.precision(17);
  for (int32_t ir = 1; ir <= brimo::kFreonCount; ++ir) {
    brimo::freond(ir);
    const auto r = brimo::fredat;
    for (int i = 0; i < kTemperatures; ++i) {
      // From Tc itself to 2.5 Tc, denser next to Tc (the states once refused lie
      // 4 to 65 % above it).
      const double f = double(i) / (kTemperatures - 1);
      const double TR = r.Tc * (1.0 + 1.5 * f * f);
      for (int j = 0; j < kPressures; ++j) {
        const double P = r.Pc * std::pow(10.0, 2.0 * j / (kPressures - 1));
        // The critical point itself is the table's, answered on the line.
        if (i == 0 && j == 0) continue;
        State in;
        in.T = TR - r.offset;
        in.P = P;
        const State one = freonx(ir, BRIMO_JOB_TP, in);
        // Job 2's states at (T, P): its answer at every volume where the
        // isotherm's pressure is P (and at job 1's volume), kept where it
        // gives P back as a single-phase state.
        std::vector<double> volumes = crossings(ir, TR, P);
        if (answered(one)) volumes.push_back(one.v);
        std::vector<State> twos;
        for (double v : volumes) {
          State g;
          g.T = in.T;
          g.v = v;
          const State two = freonx(ir, BRIMO_JOB_TV, g);
          if (answered(two) && std::fabs(two.P - P) <= kSame * P &&
              (two.phase == BRIMO_PHASE_DENSE || two.phase == BRIMO_PHASE_SUPERHEATED_VAPOUR))
            twos.push_back(two);
        }
        ++trips;
        const std::string where = "refrigerant " + std::to_string(ir) + " T " +
                                  std::to_string(TR / r.Tc) + " Tc, P " +
                                  std::to_string(P / r.Pc) + " Pc";
        if (twos.empty()) {
          if (answered(one)) {
            ++wrong;
            examples << "\n  " << where << ": job 1 answers v " << one.v
                     << ", which job 2 does not give back";
          } else {
            ++refused_both;
          }
          continue;
        }
        if (!answered(one)) {
          ++refused;
          ++missed[ir];
          if (refused <= 8)
            examples << "\n  " << where << ": job 1 refuses, job 2 gives v " << twos[0].v;
          continue;
        }
        bool found = false;
        for (const State &two : twos)
          found = found || (one.phase == two.phase && std::fabs(one.v - two.v) <= kSame * two.v &&
                            std::fabs(one.h - two.h) <= kSame * std::fabs(two.h) + 1e-9 &&
                            std::fabs(one.s - two.s) <= kSame * std::fabs(two.s) + 1e-12);
        // Jobs 6 and 7 search T along the isobar with the same volume search.
        for (int32_t job : {BRIMO_JOB_PH, BRIMO_JOB_PS}) {
          State g;
          g.P = P;
          (job == BRIMO_JOB_PH ? g.h : g.s) = job == BRIMO_JOB_PH ? one.h : one.s;
          const State back = freonx(ir, job, g);
          if (found && !(answered(back) && std::fabs(back.T + r.offset - TR) <= kSame * TR)) {
            found = false;
            examples << "\n  " << where << ": job " << job << " status " << back.status << " T "
                     << back.T;
          }
        }
        if (found) {
          ++same;
        } else {
          ++wrong;
          examples << "\n  " << where << ": job 1 v " << one.v << " phase " << one.phase
                   << ", job 2 v " << twos[0].v << " phase " << twos[0].phase;
        }
      }
    }
  }
  std::ostringstream per;
  for (int ir = 1; ir <= brimo::kFreonCount; ++ir) per << " " << ir << ":" << missed[ir];
  std::printf("job 1 above Tc: %d trips, %d same, %d refused by both, %d refused by job 1 "
              "alone (per refrigerant%s), %d wrong\n",
              trips, same, refused_both, refused, per.str().c_str(), wrong);
  EXPECT_EQ(refused, 0) << examples.str();
  EXPECT_EQ(wrong, 0) << examples.str();
}

// The other way round: every state job 2 answers above Tc at a volume below
// vc, down to vc/1000, job 1 given its own T and P gives back.  (Next to the
// co-volume the gas branch ran on, stable, to 1e11 psia and more: R-21 at
// 2.4 Tc and a volume 1/50 of the liquid's answered 1.1e11 psia, a state job
// 1 refuses.)
TEST(RefrigerantSupercritical, JobTwoAnswersOnlyStatesJobOneGivesBack) {
  int answered_states = 0;
  for (int32_t ir = 1; ir <= brimo::kFreonCount; ++ir) {
    brimo::freond(ir);
    const auto r = brimo::fredat;
    for (double tr : {1.2, 1.8, 2.4}) {
      for (double vr : {0.9, 0.5, 0.2, 0.05, 0.01, 0.001}) {
        State in;
        in.T = tr * r.Tc - r.offset;
        in.v = vr * r.vc;
        const State o = freonx(ir, BRIMO_JOB_TV, in);
        if (!answered(o)) continue;
        ++answered_states;
        State back_in;
        back_in.T = o.T;
        back_in.P = o.P;
        const State back = freonx(ir, BRIMO_JOB_TP, back_in);
        const std::string where = "refrigerant " + std::to_string(ir) + ", T " +
                                  std::to_string(tr) + " Tc, v " + std::to_string(vr) + " vc: P " +
                                  std::to_string(o.P);
        ASSERT_TRUE(answered(back)) << where;
        EXPECT_NEAR(back.v, o.v, 1e-6 * o.v) << where;
      }
    }
  }
  EXPECT_GT(answered_states, 0);
}
