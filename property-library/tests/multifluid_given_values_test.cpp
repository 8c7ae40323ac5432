// Every job of the multi-fluid driver, in every unit system, writes the
// given pair back bit for bit as passed wherever it answers with status 0
// (converted to the family's units and back, or ended at the equation's
// value by a search, it would come out a rounding off).  The pairs come from
// states of job 1 over the whole range and from two-phase states of job 4.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "brimo_codes.h"
#include "critical_roundtrip.h"
#include "subs_multifluid_solve.h"

namespace {

using critical_roundtrip::State;

State driver(int32_t fluid, int32_t job, int32_t unit, State in) {
  int f = fluid, j = job, u = unit;
  in.phase = in.status = -1;
  brimo::arpet(f, j, u, in.P, in.v, in.T, in.u, in.h, in.s, in.x, in.phase, in.status);
  return in;
}

// The two values job `job` reads.
struct Pair {
  double State::*a;
  double State::*b;
};
Pair given_pair(int32_t job) {
  switch (job) {
    case BRIMO_JOB_TP: return {&State::T, &State::P};
    case BRIMO_JOB_TV: return {&State::T, &State::v};
    case BRIMO_JOB_TS: return {&State::T, &State::s};
    case BRIMO_JOB_TX: return {&State::T, &State::x};
    case BRIMO_JOB_PV: return {&State::P, &State::v};
    case BRIMO_JOB_PH: return {&State::P, &State::h};
    case BRIMO_JOB_PS: return {&State::P, &State::s};
    default: return {&State::P, &State::x};
  }
}

}  // namespace

TEST(MultiFluidDriver, EveryGivenValueComesBackAsPassed) {
  constexpr int kPoints = 6;
  int answered[9] = {}, changed[9] = {};
  for (int32_t fluid = 1; fluid <= 28; ++fluid) {
    brimo::mf_select(fluid);
    const brimo::MfFixed f = brimo::mf_fixed();
    for (int32_t unit = BRIMO_UNIT_SI_MASS; unit <= BRIMO_UNIT_ENGLISH_MOLE; ++unit) {
      std::vector<State> refs;
      for (int i = 0; i < kPoints; ++i)
        for (int k = 0; k < kPoints; ++k) {
          State in;
          in.T = critical_roundtrip::T_in_unit(f.Ttp + (f.Tmax - f.Ttp) * (i + 0.3) / kPoints, unit);
          in.P = critical_roundtrip::P_in_unit(f.Ptp * std::pow(f.Pmax / f.Ptp, (k + 0.6) / kPoints), unit);
          const State ref = driver(fluid, BRIMO_JOB_TP, unit, in);
          if (ref.status == 0 && ref.phase != BRIMO_PHASE_NONE) refs.push_back(ref);
        }
      for (int i = 0; i < kPoints; ++i) {
        State in;
        in.T = critical_roundtrip::T_in_unit(f.Ttp + (f.Tc - f.Ttp) * (i + 0.5) / kPoints, unit);
        in.x = 0.3;
        const State ref = driver(fluid, BRIMO_JOB_TX, unit, in);
        if (ref.status == 0 && ref.phase != BRIMO_PHASE_NONE) refs.push_back(ref);
      }
      for (const State &ref : refs)
        for (int32_t job = BRIMO_JOB_TP; job <= BRIMO_JOB_PX; ++job) {
          const Pair pair = given_pair(job);
          State in;
          in.*pair.a = ref.*pair.a;
          in.*pair.b = ref.*pair.b;
          if (job == BRIMO_JOB_TP) in.x = ref.x;
          if (job == BRIMO_JOB_TX || job == BRIMO_JOB_PX) in.x = ref.phase == BRIMO_PHASE_LIQUID_VAPOUR ? ref.x : 0.5;
          const State got = driver(fluid, job, unit, in);
          if (got.status != 0 || got.phase == BRIMO_PHASE_NONE) continue;
          ++answered[job];
          if (got.*pair.a == in.*pair.a && got.*pair.b == in.*pair.b) continue;
          if (++changed[job] <= 3)
            ADD_FAILURE() << "multi-fluid " << fluid << " unit " << unit << " job " << job << ": given "
                          << in.*pair.a << ", " << in.*pair.b << " written back as " << got.*pair.a << ", "
                          << got.*pair.b;
        }
    }
  }
  for (int32_t job = BRIMO_JOB_TP; job <= BRIMO_JOB_PX; ++job) {
    std::printf("job %d: %d answered, %d with a given value not as passed\n", job, answered[job], changed[job]);
    EXPECT_GT(answered[job], 28 * 4 * 4) << "job " << job;
    EXPECT_EQ(changed[job], 0) << "job " << job;
  }
}
