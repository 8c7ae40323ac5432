// Water processes whose stepped pair names two states: an isobar across
// freezing, an isentrope and the (P, v) kinds in the liquid below its
// density maximum.  Every path point is a state of the process, in order
// between its ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "process_support.h"

using brimo_test::fromTP;
using brimo_test::ProcessCall;
using brimo_test::propState;
using brimo_test::State;
using brimo_test::waterCall;

namespace {

constexpr double kAtm = 0.101325;

// Whether `value` runs from its first to its last entry without turning
// back (beyond `slack`).
bool oneWay(const double *value, double slack) {
  const double direction = value[49] - value[0];
  for (int i = 1; i < 50; ++i) {
    const double step = value[i] - value[i - 1];
    if (direction >= 0 ? step < -slack : step > slack) return false;
  }
  return true;
}

// Whether water's liquid at (T, P) lies on the cold side of its density
// maximum: v falls as T rises there.
bool coldSide(double T, double P) {
  return fromTP(3, 1, T + 1e-3, P).v < fromTP(3, 1, T, P).v;
}

// Water cooled at 1 atm across freezing, and warmed back: T and h of every
// point between the ends and in order, no point wet (every point is the
// state job 1 gives at its T and P).  Also from the liquid at the triple
// point itself and to the ice a microkelvin below it, where the stretches
// on either side of the freeze have no length.
TEST(ProcessWaterPath, IsobarAcrossFreezingRunsOneWay) {
  for (double warm : {25.0, 10.0, 2.0, 0.01}) {
    for (double cold : {0.0, -5.0, -15.0, 0.01 - 1e-6}) {
      for (bool cooling : {true, false}) {
        const double T1 = cooling ? warm : cold, T2 = cooling ? cold : warm;
        SCOPED_TRACE(std::to_string(T1) + " C to " + std::to_string(T2) + " C");
        ProcessCall c = waterCall(2, 1, fromTP(3, 1, T1, kAtm));
        c.T2 = T2;
        c.run();
        ASSERT_EQ(c.status, 0);
        double h[50];
        int wet = 0;
        for (int i = 0; i < 50; ++i) {
          EXPECT_EQ(c.Pp[i], kAtm) << i;
          const State at = fromTP(3, 1, c.Tp[i], kAtm);
          ASSERT_EQ(at.status, 0) << i;
          if (std::fabs(at.v - c.vp[i]) > 1e-9 * at.v) ++wet;
          EXPECT_NEAR(at.s, c.sp[i], 1e-9) << i;
          h[i] = at.h;
          EXPECT_GE(c.Tp[i], std::min(T1, T2)) << i;
          EXPECT_LE(c.Tp[i], std::max(T1, T2)) << i;
        }
        EXPECT_EQ(wet, 0);
        EXPECT_TRUE(oneWay(c.Tp, 0.0));
        EXPECT_TRUE(oneWay(h, 1e-9));
        EXPECT_TRUE(oneWay(c.sp, 1e-12));
      }
    }
  }
}

// Water processes with an end on the cold side of the density maximum, at
// 1 atm and 5 MPa: an isobar heated or cooled across the maximum, and an
// isentrope expanded from cold liquid till it flashes.  Where v turns back
// (the isobar) or T does (the isentrope), a path stepped in v or T leaps
// over that stretch in one step; here no step of the path's T (the
// isobar) or P (the isentrope) exceeds twice its mean step.
TEST(ProcessWaterPath, PathsAcrossTheDensityMaximumLeapNothing) {
  struct Case {
    int kind;
    double T1, T2;
  };
  const Case cases[] = {{2, 2.0, 6.1},  {2, 1.0, 8.0},  {2, 2.0, 20.0}, {2, 6.1, 2.0},
                        {2, 20.0, 2.0}, {2, 1.0, 3.0},  {4, 2.0, 1.0},  {4, 1.0, 0.0}};
  for (double P1 : {kAtm, 5.0}) {
    for (const Case &k : cases) {
      SCOPED_TRACE("kind " + std::to_string(k.kind) + ", " + std::to_string(P1) + " MPa, " +
                   std::to_string(k.T1) + " C to " + std::to_string(k.T2) + " C");
      ProcessCall c = waterCall(k.kind, 1, fromTP(3, 1, k.T1, P1));
      c.T2 = k.T2;
      c.run();
      ASSERT_EQ(c.status, 0);
      const double *stepped = k.kind == 2 ? c.Tp : c.Pp;
      EXPECT_TRUE(oneWay(stepped, 0.0));
      const double mean = std::fabs(stepped[49] - stepped[0]) / 49;
      for (int i = 1; i < 50; ++i)
        EXPECT_LE(std::fabs(stepped[i] - stepped[i - 1]), 2.0 * mean) << i;
    }
  }
}

// Isentropic pumps of cold water to three times the pressure: every point
// is the state of its P at s1, P rising, T between the isentrope's states
// (below its density maximum water cools as it is compressed, then warms:
// T passes a minimum between the ends there, no point lies above T1 and T2
// both).
TEST(ProcessWaterPath, ColdWaterPumpsFollowTheIsentrope) {
  for (double T1 : {1.0, 2.0, 3.0, 3.5}) {
    for (double P1 : {0.1, 2.0, 5.0}) {
      SCOPED_TRACE(std::to_string(T1) + " C, " + std::to_string(P1) + " MPa");
      ProcessCall c = waterCall(4, 2, fromTP(3, 1, T1, P1));
      c.P2 = 3.0 * P1;
      c.run();
      ASSERT_EQ(c.status, 0);
      EXPECT_TRUE(oneWay(c.Pp, 0.0));
      for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(c.sp[i], c.s1) << i;
        EXPECT_LE(c.Tp[i], std::max(c.T1, c.T2) + 1e-12) << i;
        State in;
        in.P = c.Pp[i];
        in.s = c.s1;
        const State at = propState(3, 1, 7, in);
        EXPECT_NEAR(at.T, c.Tp[i], 1e-9) << i;
      }
    }
  }
}

// Kinds 7 to 9 from cold liquid water to an end on the same side of the
// density maximum: state 2 and every point are the colder liquid of their
// (P, v) (job 1 at their T and P gives their v); the line's and P v = C's
// points lie between the ends' temperatures.
TEST(ProcessWaterPath, PressureVolumeKindsStayOnTheColdLiquid) {
  struct Case {
    int kind, selector;
    double T1, T2, P2;  // the end: the liquid at T2 and P2
  };
  const Case cases[] = {
      {7, 3, 1.0, 1.5, 0.0}, {7, 3, 2.0, 2.5, 0.0}, {7, 3, 3.0, 3.3, 0.0},
      {8, 2, 1.0, 0.6, 0.5}, {8, 2, 2.0, 1.5, 0.3}, {8, 2, 3.0, 2.0, 0.2},
      {9, 2, 1.0, 1.5, 0.5}, {9, 2, 2.0, 1.5, 0.5}, {9, 3, 3.0, 3.2, 1.0},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE("kind " + std::to_string(k.kind) + " from " + std::to_string(k.T1) + " C");
    const State one = fromTP(3, 1, k.T1, kAtm);
    ProcessCall c = waterCall(k.kind, k.selector, one);
    // Kind 7 keeps P v, so its end's P hardly moves: its v2 is the cold
    // liquid's at T2 and 1 atm.
    const State end = fromTP(3, 1, k.T2, k.kind == 7 ? kAtm : k.P2);
    if (k.kind == 8) c.n = std::log(end.P / one.P) / std::log(one.v / end.v);
    if (k.kind == 9) c.B = (end.P - one.P) / (end.v - one.v);
    c.give(k.selector == 2 ? end.P : end.v);
    c.run();
    EXPECT_EQ(c.status, 0);
    if (c.status != 0) continue;
    EXPECT_TRUE(coldSide(c.T2, c.P2));
    EXPECT_NEAR(c.T2, k.T2, k.kind == 7 ? 0.01 : 1e-6);
    const State check = fromTP(3, 1, c.T2, c.P2);
    EXPECT_NEAR(check.v, c.v2, 1e-12 * c.v2);
    for (int i = 0; i < 50; ++i) {
      const State at = fromTP(3, 1, c.Tp[i], c.Pp[i]);
      EXPECT_NEAR(at.v, c.vp[i], 1e-12 * at.v) << i;
      EXPECT_TRUE(coldSide(c.Tp[i], c.Pp[i])) << i;
      if (k.kind == 8) continue;  // its curve may warm past T2 and come back
      EXPECT_GE(c.Tp[i], std::min(c.T1, c.T2) - 1e-9) << i;
      EXPECT_LE(c.Tp[i], std::max(c.T1, c.T2) + 1e-9) << i;
    }
  }
}

}  // namespace
