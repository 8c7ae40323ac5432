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
#include "real_fluid_test_calls.h"
#include "subs_multifluid_solve.h"

namespace {

using real_fluid::arpetx;
using real_fluid::State;

using real_fluid::given_pair;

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
          const State ref = arpetx(fluid, BRIMO_JOB_TP, unit, in);
          if (ref.status == 0 && ref.phase != BRIMO_PHASE_NONE) refs.push_back(ref);
        }
      for (int i = 0; i < kPoints; ++i) {
        State in;
        in.T = critical_roundtrip::T_in_unit(f.Ttp + (f.Tc - f.Ttp) * (i + 0.5) / kPoints, unit);
        in.x = 0.3;
        const State ref = arpetx(fluid, BRIMO_JOB_TX, unit, in);
        if (ref.status == 0 && ref.phase != BRIMO_PHASE_NONE) refs.push_back(ref);
      }
      for (const State &ref : refs)
        for (int32_t job = BRIMO_JOB_TP; job <= BRIMO_JOB_PX; ++job) {
          const real_fluid::GivenPair pair = given_pair(job);
          State in;
          in.*pair.first = ref.*pair.first;
          in.*pair.second = ref.*pair.second;
          if (job == BRIMO_JOB_TP) in.x = ref.x;
          if (job == BRIMO_JOB_TX || job == BRIMO_JOB_PX) in.x = ref.phase == BRIMO_PHASE_LIQUID_VAPOUR ? ref.x : 0.5;
          const State got = arpetx(fluid, job, unit, in);
          if (got.status != 0 || got.phase == BRIMO_PHASE_NONE) continue;
          ++answered[job];
          if (got.*pair.first == in.*pair.first && got.*pair.second == in.*pair.second) continue;
          if (++changed[job] <= 3)
            ADD_FAILURE() << "multi-fluid " << fluid << " unit " << unit << " job " << job << ": given "
                          << in.*pair.first << ", " << in.*pair.second << " written back as " << got.*pair.first << ", "
                          << got.*pair.second;
        }
    }
  }
  for (int32_t job = BRIMO_JOB_TP; job <= BRIMO_JOB_PX; ++job) {
    std::printf("job %d: %d answered, %d with a given value not as passed\n", job, answered[job], changed[job]);
    EXPECT_GT(answered[job], 28 * 4 * 4) << "job " << job;
    EXPECT_EQ(changed[job], 0) << "job " << job;
  }
}

// Where a bound replaces one given value (status 2), the other comes back as
// passed too, bit for bit, in every unit system: T with a quality beyond
// 0..1 (jobs 4 and 8: P), P with T beyond the range's ends (job 1) and T
// with P beyond the top (job 1), v and s with T beyond Tmax (jobs 2, 3), v,
// h and s with P beyond the top (jobs 5 to 7).
TEST(MultiFluidDriver, TheGivenValueNoBoundReplacedComesBackAsPassed) {
  int checked = 0;
  for (int32_t fluid : {BRIMO_MULTIFLUID_R134A, BRIMO_MULTIFLUID_METHANE, BRIMO_MULTIFLUID_NITROGEN,
                        BRIMO_MULTIFLUID_CARBON_DIOXIDE, BRIMO_MULTIFLUID_R32, BRIMO_MULTIFLUID_METHANOL}) {
    brimo::mf_select(fluid);
    const brimo::MfFixed f = brimo::mf_fixed();
    for (int32_t unit = BRIMO_UNIT_SI_MASS; unit <= BRIMO_UNIT_ENGLISH_MOLE; ++unit) {
      const auto T_u = [&](double T_K) { return critical_roundtrip::T_in_unit(T_K, unit); };
      const auto P_u = [&](double P) { return critical_roundtrip::P_in_unit(P, unit); };
      // States to take v, h and s from: at Tmax and 0.37 Pmax; at 0.83 Tmax and Pmax.
      State a, b;
      a.T = T_u(f.Tmax);
      a.P = P_u(0.37 * f.Pmax);
      a = arpetx(fluid, BRIMO_JOB_TP, unit, a);
      b.T = T_u(0.83 * f.Tmax);
      b.P = P_u(f.Pmax);
      b = arpetx(fluid, BRIMO_JOB_TP, unit, b);
      ASSERT_EQ(a.status, 0) << fluid << " " << unit;
      ASSERT_EQ(b.status, 0) << fluid << " " << unit;
      struct Row {
        int32_t job;
        State in;
        double State::*kept;
      };
      std::vector<Row> rows;
      const double Tmid = f.Ttp + 0.61 * (f.Tc - f.Ttp);
      for (double x : {1.25, -0.5}) {
        State in;
        in.T = T_u(Tmid);
        in.x = x;
        rows.push_back({BRIMO_JOB_TX, in, &State::T});
        in = State{};
        in.P = P_u(0.43 * f.Pc);
        in.x = x;
        rows.push_back({BRIMO_JOB_PX, in, &State::P});
      }
      for (double T_K : {1.3 * f.Tmax, 0.7 * f.Ttp}) {
        // (At Ttp a pressure above the triple point's lies beyond the
        // melting line, and is held too: a vapour's below it.)
        State in;
        in.T = T_u(T_K);
        in.P = P_u(T_K > f.Tmax ? 0.0455 * f.Pc : 0.5 * f.Ptp);
        rows.push_back({BRIMO_JOB_TP, in, &State::P});
      }
      {
        State in;
        in.T = T_u(0.97 * f.Tmax);
        in.P = P_u(1.7 * f.Pmax);
        rows.push_back({BRIMO_JOB_TP, in, &State::T});
      }
      {
        State in;
        in.T = T_u(1.2 * f.Tmax);
        in.v = a.v;
        rows.push_back({BRIMO_JOB_TV, in, &State::v});
        in = State{};
        in.T = T_u(1.2 * f.Tmax);
        in.s = a.s;
        rows.push_back({BRIMO_JOB_TS, in, &State::s});
      }
      for (int32_t job : {BRIMO_JOB_PV, BRIMO_JOB_PH, BRIMO_JOB_PS}) {
        State in;
        in.P = P_u(1.5 * f.Pmax);
        in.v = b.v;
        in.h = b.h;
        in.s = b.s;
        rows.push_back({job, in, job == BRIMO_JOB_PV ? &State::v : job == BRIMO_JOB_PH ? &State::h : &State::s});
      }
      for (const Row &r : rows) {
        const State got = arpetx(fluid, r.job, unit, r.in);
        ASSERT_NE(got.phase, BRIMO_PHASE_NONE) << "multi-fluid " << fluid << " unit " << unit << " job " << r.job;
        EXPECT_EQ(got.status, 2) << "multi-fluid " << fluid << " unit " << unit << " job " << r.job;
        EXPECT_EQ(got.*r.kept, r.in.*r.kept) << "multi-fluid " << fluid << " unit " << unit << " job " << r.job;
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 6 * 4 * 12);
}
