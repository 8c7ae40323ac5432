// Round trips: a state computed from (T, P) or (T, x) is given to every other
// job as that job's pair, and the same state must come back, in all four
// unit systems.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "subs_units.h"
#include "subs_water.h"

namespace {

struct State {
  double P = 0, v = 0, T = 0, u = 0, h = 0, s = 0, x = 0;
  int phase = 0, status = 0;
};

State run(int job, int unit, State in) {
  brimo::steam(job, unit, in.P, in.v, in.T, in.u, in.h, in.s, in.x, in.phase, in.status);
  return in;
}

// The pair of `job` taken from a full state; everything else is garbage.
State pair_of(int job, const State &a) {
  State g;
  g.P = g.v = g.T = g.u = g.h = g.s = -12345.0;
  g.x = -7.0;
  switch (job) {
    case 1: g.T = a.T, g.P = a.P; break;
    case 2: g.T = a.T, g.v = a.v; break;
    case 3: g.T = a.T, g.s = a.s; break;
    case 4: g.T = a.T, g.x = a.x; break;
    case 5: g.P = a.P, g.v = a.v; break;
    case 6: g.P = a.P, g.h = a.h; break;
    case 7: g.P = a.P, g.s = a.s; break;
    case 8: g.P = a.P, g.x = a.x; break;
  }
  return g;
}

::testing::AssertionResult same_state(const State &a, const State &b) {
  auto near = [](double p, double q) {
    return std::fabs(p - q) <= 1e-6 * std::max(std::fabs(p), std::fabs(q)) + 1e-9;
  };
  const char *names[] = {"P", "v", "T", "u", "h", "s"};
  const double pa[] = {a.P, a.v, a.T, a.u, a.h, a.s};
  const double pb[] = {b.P, b.v, b.T, b.u, b.h, b.s};
  for (int i = 0; i < 6; ++i)
    if (!near(pa[i], pb[i]))
      return ::testing::AssertionFailure()
             << names[i] << " " << pa[i] << " vs " << pb[i];
  if (std::fabs(a.x - b.x) > 1e-6)
    return ::testing::AssertionFailure() << "x " << a.x << " vs " << b.x;
  if (a.phase != b.phase)
    return ::testing::AssertionFailure() << "phase " << a.phase << " vs " << b.phase;
  if (b.status != 0) return ::testing::AssertionFailure() << "status " << b.status;
  return ::testing::AssertionSuccess();
}

// (T, P) in C and MPa, expressed in the unit system `unit`.
State given_tp(double T, double P, int unit) {
  State g;
  g.T = T;
  g.P = P;
  brimo::tcnvrt(g.T, 1, unit);
  if (unit >= 3) g.P /= brimo::kPsiToMPa;
  return g;
}

void round_trip(const State &a, int unit, const std::vector<int> &jobs, const std::string &what) {
  for (int job : jobs) {
    const State b = run(job, unit, pair_of(job, a));
    EXPECT_TRUE(same_state(a, b)) << what << ", unit " << unit << ", job " << job;
  }
}

}  // namespace

// Single-phase states from (T, P).  Liquid states stay above 20 C: near the
// density maximum (4 C) neither (T, s) nor (P, v) fixes a liquid state, since
// s and P hardly change with v along an isotherm and isochore there.
TEST(WaterRoundTrip, SinglePhaseFromTP) {
  struct Case { double T, P; int phase; const char *region; };
  const Case cases[] = {
      {25, 1, 2, "compressed liquid"},    {25, 50, 2, "compressed liquid"},
      {100, 0.5, 2, "compressed liquid"}, {200, 5, 2, "compressed liquid"},
      {300, 20, 2, "compressed liquid"},  {350, 50, 2, "compressed liquid"},
      {60, 100, 2, "compressed liquid"},  {370, 22, 2, "compressed liquid"},
      {120, 0.1, 6, "superheated vapour"}, {200, 0.5, 6, "superheated vapour"},
      {300, 1, 6, "superheated vapour"},  {370, 20, 6, "superheated vapour"},
      {150, 0.2, 6, "superheated vapour"}, {10, 0.001, 6, "superheated vapour"},
      {400, 25, 1, "supercritical"},      {500, 30, 1, "supercritical"},
      {700, 50, 1, "supercritical"},      {400, 100, 1, "supercritical"},
      {380, 23, 1, "supercritical"},      {374.5, 22.5, 1, "supercritical"},
      {800, 0.05, 1, "supercritical"},    {1200, 10, 1, "supercritical"},
      {500, 1, 1, "supercritical"},
      {-20, 5e-5, 6, "vapour below the triple point"},
      {-35, 1.5e-5, 6, "vapour below the triple point"},
      {-10, 1e-4, 6, "vapour below the triple point"},
  };
  for (int unit = 1; unit <= 4; ++unit) {
    for (const auto &c : cases) {
      const State a = run(1, unit, given_tp(c.T, c.P, unit));
      const std::string what = std::string(c.region) + " at " + std::to_string(c.T) + " C, " +
                               std::to_string(c.P) + " MPa";
      ASSERT_EQ(a.status, 0) << what;
      EXPECT_EQ(a.phase, c.phase) << what;
      EXPECT_EQ(a.x, 2.0) << what;
      round_trip(a, unit, {2, 3, 5, 6, 7}, what);
    }
  }
}

// Two-phase states from (T, x), liquid-vapour and solid-vapour.  (T, P) does
// not fix a state in the dome and is left out.  At 374.05 C the equation's
// loop lies wholly below the vapour pressure and job 1 has no mixture there:
// the fitted mixtures inside the loop's metastable and unstable parts come
// back as mixtures, the one next to x = 1 is job 1's vapour (below).
TEST(WaterRoundTrip, TwoPhaseFromTX) {
  struct Case { double T; std::vector<double> qualities; };
  const std::vector<double> all = {0.002, 0.3, 0.75, 0.999};
  const Case cases[] = {{-30, all}, {-10, all}, {0.01, all}, {1, all},   {50, all},
                        {100, all}, {200, all}, {300, all},  {360, all}, {372, all},
                        {373.5, all}, {374.05, {0.002, 0.3, 0.75}}};
  for (int unit = 1; unit <= 4; ++unit) {
    for (const Case &c : cases) {
      const double T = c.T;
      for (double x : c.qualities) {
        State g;
        g.T = T;
        if (unit != 1) brimo::tcnvrt(g.T, 1, unit);  // in C as typed
        g.x = x;
        const State a = run(4, unit, g);
        const std::string what = "two-phase at " + std::to_string(T) + " C, x " +
                                 std::to_string(x);
        ASSERT_EQ(a.status, 0) << what;
        // The triple point typed in any unit system is on the liquid's side,
        // wherever its conversion to C rounds.
        EXPECT_EQ(a.phase, T < 0.01 ? 9 : 4) << what;
        round_trip(a, unit, {2, 3, 5, 6, 7, 8}, what);
      }
    }
  }
}

// Where the fitted saturated volumes next to the critical point lie outside
// the equation's loop, a (T, v) of a fitted mixture is a single-phase state
// of job 1: jobs 2 and 3 give that state with job 1's phase, not a mixture.
TEST(WaterRoundTrip, FittedMixturesThatAreJobOneStates) {
  for (double x : {0.999, 0.9999}) {
    State g;
    g.T = 374.05;
    g.x = x;
    const State a = run(4, 1, g);
    ASSERT_EQ(a.status, 0);
    for (int job : {2, 3}) {
      const State b = run(job, 1, pair_of(job, a));
      ASSERT_EQ(b.status, 0) << "x " << x << " job " << job;
      State tp;
      tp.T = b.T;
      tp.P = b.P;
      const State one = run(1, 1, tp);
      EXPECT_EQ(b.phase, 6) << "x " << x << " job " << job;
      EXPECT_EQ(one.phase, b.phase) << "x " << x << " job " << job;
      // Job 1's volume search ends within 1e-7 of P; next to the loop the
      // isotherm is flat enough to leave a few parts in 1e6 of v.
      EXPECT_NEAR(one.v, b.v, 1e-5 * b.v) << "x " << x << " job " << job;
    }
  }
}
