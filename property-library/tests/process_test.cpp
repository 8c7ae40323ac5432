// The process calculator through PROCESSX: selector and input refusals, the
// path, the work and heat, for every prop model.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "brimo_codes.h"
#include "process_support.h"

using brimo_test::fromPx;
using brimo_test::fromTP;
using brimo_test::fromTx;
using brimo_test::ProcessCall;
using brimo_test::propState;
using brimo_test::State;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kUntouched = 777.0;

ProcessCall airCall(int kind, int selector) {
  ProcessCall c;
  c.kind = kind;
  c.selector = selector;
  c.model = 5;
  c.fluid = 0;
  c.setState1(fromTP(5, 0, 300.0, 0.5));
  c.T2 = c.v2 = c.P2 = c.u2 = c.h2 = c.s2 = kUntouched;
  c.W = c.Q = c.Wflow = c.Qflow = kUntouched;
  return c;
}

// One process to check: state 1 from (T1, P1), or from (P1, x1) when x1 is
// not negative; `given` is the selected property of state 2, multiplied by
// the state-1 value of that property when `relative`.
struct Case {
  std::string name;
  int model, fluid;
  double T1, P1, x1;
  int kind, selector;
  double given;
  bool relative;
  double n = 1.3, B = 0.0;
  double tol = 1e-6;     // relative tolerance of the defining relation
  double lawTol = 1e-6;  // of the closed-system first law, relative to the energies
};

double state1Value(const ProcessCall &c, int selector) {
  const double values[] = {c.T1, c.P1, c.v1, c.s1, c.u1, c.h1};
  return values[selector - 1];
}

// h at a path point: from (T, P) for the gases (exact), from (P, s) for the
// real fluids (which may be two-phase).
double enthalpyAt(int model, int fluid, double P, double T, double s) {
  if (model == 4 || model == 5) return fromTP(model, fluid, T, P).h;
  State in;
  in.P = P;
  in.s = s;
  return propState(model, fluid, 7, in).h;
}

void checkProcess(const Case &k) {
  SCOPED_TRACE(k.name);
  const State s1 = k.x1 >= 0 ? fromPx(k.model, k.fluid, k.P1, k.x1)
                             : fromTP(k.model, k.fluid, k.T1, k.P1);
  ASSERT_EQ(s1.status, 0);
  ProcessCall c;
  c.kind = k.kind;
  c.selector = k.selector;
  c.n = k.n;
  c.B = k.B;
  c.model = k.model;
  c.fluid = k.fluid;
  c.setState1(s1);
  const double given = k.relative ? k.given * state1Value(c, k.selector) : k.given;
  c.give(given);
  c.run();
  ASSERT_EQ(c.status, 0);

  // the path starts at state 1 and ends at state 2
  EXPECT_EQ(c.Pp[0], c.P1);
  EXPECT_EQ(c.vp[0], c.v1);
  EXPECT_EQ(c.Tp[0], c.T1);
  EXPECT_EQ(c.sp[0], c.s1);
  EXPECT_EQ(c.Pp[49], c.P2);
  EXPECT_EQ(c.vp[49], c.v2);
  EXPECT_EQ(c.Tp[49], c.T2);
  EXPECT_EQ(c.sp[49], c.s2);

  // the defining relation at every point
  for (int i = 0; i < 50; ++i) {
    SCOPED_TRACE(testing::Message() << "point " << i + 1);
    const double P = c.Pp[i], v = c.vp[i], T = c.Tp[i] + BRIMO_ZERO_CELSIUS_K, s = c.sp[i];
    switch (k.kind) {
      case 1: EXPECT_NEAR(T, c.T1 + BRIMO_ZERO_CELSIUS_K, k.tol * T); break;
      case 2: EXPECT_NEAR(P, c.P1, k.tol * c.P1); break;
      case 3: EXPECT_NEAR(v, c.v1, k.tol * c.v1); break;
      case 4: EXPECT_NEAR(s, c.s1, k.tol * std::fabs(c.s1)); break;
      case 6:
        EXPECT_NEAR(enthalpyAt(k.model, k.fluid, P, c.Tp[i], s), c.h1, k.tol * std::fabs(c.h1));
        break;
      case 7: EXPECT_NEAR(P * v, c.P1 * c.v1, k.tol * c.P1 * c.v1); break;
      case 8:
        EXPECT_NEAR(P * std::pow(v, k.n), c.P1 * std::pow(c.v1, k.n),
                    k.tol * c.P1 * std::pow(c.v1, k.n));
        break;
      case 9: EXPECT_NEAR(P, c.P1 + k.B * (v - c.v1), k.tol * c.P1); break;
      default: FAIL() << "kind " << k.kind;
    }
  }
  // the stepped property is evenly spaced between the ends
  for (int i = 1; i < 49; ++i) {
    const double f = i / 49.0;
    switch (k.kind) {
      case 3:
      case 4:
        EXPECT_NEAR(c.Tp[i], c.T1 + f * (c.T2 - c.T1), 1e-9 * (std::fabs(c.T1) + 300)) << i;
        break;
      case 6:
        EXPECT_NEAR(c.Pp[i], c.P1 + f * (c.P2 - c.P1), 1e-9 * c.P1) << i;
        break;
      default:
        EXPECT_NEAR(c.vp[i], c.v1 + f * (c.v2 - c.v1), 1e-6 * c.v1) << i;
        break;
    }
  }
  // the selected property of state 2 is the given one
  const double got[] = {c.T2, c.P2, c.v2, c.s2, c.u2, c.h2};
  EXPECT_NEAR(got[k.selector - 1], given, k.tol * std::fabs(given) + 1e-9);

  // first law, closed system and steady flow
  const double scale = std::max({std::fabs(c.Q), std::fabs(c.W), std::fabs(c.u1),
                                 std::fabs(c.u2), std::fabs(c.h1), std::fabs(c.h2), 1e-3});
  EXPECT_NEAR(c.Q - c.W, c.u2 - c.u1, k.lawTol * scale);
  // steady flow: kind 6 takes h2 = h1, which the model meets to its tolerance
  EXPECT_NEAR(c.Qflow - c.Wflow, c.h2 - c.h1, std::max(k.tol, k.lawTol) * scale);
}

// For each model, one process of every kind it serves (kind 5 is refused by
// the selector table for every model).  `gasHTol` is the relative
// tolerance where a gas model reaches a given h by inverting h(T) with its
// own bisection tolerance (the constant-enthalpy path, a given h2).
std::vector<Case> gasCases(const std::string &name, int model, int fluid, double gasHTol) {
  return {
      {name + " kind 1 T, P2", model, fluid, 300, 0.5, -1, 1, 2, 4.0, true},
      {name + " kind 1 T, v2", model, fluid, 300, 0.5, -1, 1, 3, 2.5, true},
      {name + " kind 1 T, s2", model, fluid, 300, 0.5, -1, 1, 4, 0.95, true},
      {name + " kind 2 P, T2", model, fluid, 300, 0.5, -1, 2, 1, 900, false},
      {name + " kind 2 P, v2", model, fluid, 300, 0.5, -1, 2, 3, 0.6, true},
      {name + " kind 2 P, s2", model, fluid, 300, 0.5, -1, 2, 4, 1.1, true, 1.3, 0.0, gasHTol},
      {name + " kind 2 P, h2", model, fluid, 300, 0.5, -1, 2, 6, 1.5, true, 1.3, 0.0, gasHTol},
      {name + " kind 3 v, T2", model, fluid, 300, 0.5, -1, 3, 1, 40, false},
      {name + " kind 3 v, P2", model, fluid, 300, 0.5, -1, 3, 2, 2.0, true},
      {name + " kind 4 s, T2", model, fluid, 300, 0.5, -1, 4, 1, 700, false},
      {name + " kind 4 s, P2", model, fluid, 300, 0.5, -1, 4, 2, 6.0, true, 1.3, 0.0, gasHTol},
      {name + " kind 6 h, P2", model, fluid, 500, 2.0, -1, 6, 2, 0.05, true, 1.3, 0.0, gasHTol},
      {name + " kind 7 Pv, P2", model, fluid, 300, 0.5, -1, 7, 2, 3.0, true},
      {name + " kind 7 Pv, v2", model, fluid, 300, 0.5, -1, 7, 3, 1.7, true},
      {name + " kind 8 Pv^n, P2", model, fluid, 300, 0.5, -1, 8, 2, 6.0, true, 1.4},
      {name + " kind 8 Pv^n, v2", model, fluid, 300, 0.5, -1, 8, 3, 4.0, true, 1.25},
      {name + " kind 9 line, v2", model, fluid, 300, 0.5, -1, 9, 3, 0.5, true, 1.3, -2.0},
      {name + " kind 9 line, P2", model, fluid, 300, 0.5, -1, 9, 2, 0.8, true, 1.3, 1.5},
  };
}

// Water, and a refrigerant of either family: a process of every kind with
// the paths crossing the two-phase region where the kind allows.  Water's
// state 1 values: superheated at (300 C, 1 MPa), (400 C, 5 MPa); the
// refrigerant's: vapour at (40 C, 0.3 MPa), saturated liquid at 1 MPa.
std::vector<Case> waterCases() {
  const int m = 3, f = 0;
  return {
      {"water kind 1 T, P2", m, f, 200, 0.5, -1, 1, 2, 2.0, true},
      {"water kind 1 T, v2", m, f, 200, 0.5, -1, 1, 3, 3.0, true},
      {"water kind 1 T, s2", m, f, 200, 0.5, -1, 1, 4, 1.05, true},
      {"water kind 1 T, into the dome", m, f, 150, 0.1, -1, 1, 3, 0.05, true},
      {"water kind 2 P, T2 through the dome", m, f, 100, 1.0, -1, 2, 1, 300, false},
      {"water kind 2 P, h2", m, f, 100, 1.0, -1, 2, 6, 2000, false},
      {"water kind 2 P, s2", m, f, 300, 1.0, -1, 2, 4, 6.0, false},
      {"water kind 3 v, T2 into the dome", m, f, 400, 5.0, -1, 3, 1, 150, false},
      {"water kind 3 v, P2", m, f, 400, 5.0, -1, 3, 2, 1.6, true},
      {"water kind 4 s, T2 into the dome", m, f, 400, 5.0, -1, 4, 1, 100, false},
      {"water kind 4 s, P2", m, f, 400, 5.0, -1, 4, 2, 0.01, true},
      {"water kind 6 h, P2", m, f, 400, 5.0, -1, 6, 2, 0.02, true},
      {"water kind 6 h, saturated liquid", m, f, 0, 5.0, 0.0, 6, 2, 0.04, true},
      {"water kind 7 Pv, P2", m, f, 300, 1.0, -1, 7, 2, 0.2, true},
      {"water kind 7 Pv, v2", m, f, 300, 1.0, -1, 7, 3, 0.5, true},
      {"water kind 8 Pv^n, P2", m, f, 300, 1.0, -1, 8, 2, 3.0, true, 1.3},
      {"water kind 8 Pv^n, v2", m, f, 300, 1.0, -1, 8, 3, 4.0, true, 1.25},
      {"water kind 9 line, v2", m, f, 300, 1.0, -1, 9, 3, 0.5, true, 1.3, -4.0},
      {"water kind 9 line, P2", m, f, 300, 1.0, -1, 9, 2, 0.8, true, 1.3, 1.5},
  };
}

std::vector<Case> refrigerantCases(const std::string &name, int m, int f, double tol) {
  std::vector<Case> cases = {
      {name + " kind 1 T, P2", m, f, 40, 0.3, -1, 1, 2, 2.0, true},
      {name + " kind 1 T, v2", m, f, 40, 0.3, -1, 1, 3, 2.0, true},
      {name + " kind 1 T, s2", m, f, 40, 0.3, -1, 1, 4, 1.02, true},
      {name + " kind 2 P, T2", m, f, 40, 0.3, -1, 2, 1, 100, false},
      {name + " kind 2 P, h2 into the dome", m, f, 40, 0.3, -1, 2, 6, 0.5, true},
      {name + " kind 3 v, T2 into the dome", m, f, 40, 0.3, -1, 3, 1, -20, false},
      {name + " kind 3 v, P2", m, f, 40, 0.3, -1, 3, 2, 1.5, true},
      {name + " kind 4 s, T2", m, f, 40, 0.3, -1, 4, 1, 80, false},
      {name + " kind 4 s, P2", m, f, 40, 0.3, -1, 4, 2, 3.0, true},
      {name + " kind 6 h, throttling", m, f, 0, 1.0, 0.0, 6, 2, 0.15, true},
      {name + " kind 7 Pv, P2", m, f, 40, 0.3, -1, 7, 2, 2.0, true},
      {name + " kind 8 Pv^n, P2", m, f, 40, 0.3, -1, 8, 2, 2.0, true, 1.1},
      {name + " kind 9 line, v2", m, f, 40, 0.3, -1, 9, 3, 0.7, true, 1.3, -5.0},
  };
  for (Case &c : cases) c.tol = c.lawTol = tol;
  return cases;
}

}  // namespace

// Selectors a kind does not take return at once with status 1, after the
// copy of the kind's constant property; pairs that no job serves, and the
// inputs the formulas cannot divide by, are refused with status 1.
TEST(Process, RefusedSelectionsAndInputs) {
  struct Case {
    int kind, selector;
    double n, B, given;
    bool atOnce;  // nothing but the constant property written
  };
  const Case cases[] = {
      {1, 1, 1.3, 0, 100, true},  {1, 5, 1.3, 0, 100, true}, {1, 6, 1.3, 0, 100, true},
      {4, 4, 1.3, 0, 100, true},  {5, 1, 1.3, 0, 100, true}, {5, 5, 1.3, 0, 100, true},
      {6, 1, 1.3, 0, 100, true},  {6, 6, 1.3, 0, 100, true}, {7, 1, 1.3, 0, 100, true},
      {8, 6, 1.3, 0, 100, true},  {2, 0, 1.3, 0, 100, true}, {2, 7, 1.3, 0, 100, true},
      {-4, 9, 1.3, 0, 100, true},
      // pairs the dispatcher refuses: (P,u), (v,s), (v,u), (v,h), (s,u), (s,h), 15
      {2, 5, 1.3, 0, 100, false}, {3, 4, 1.3, 0, 7, false},  {3, 5, 1.3, 0, 100, false},
      {3, 6, 1.3, 0, 500, false}, {4, 3, 1.3, 0, 1, false},  {4, 5, 1.3, 0, 100, false},
      {4, 6, 1.3, 0, 500, false}, {5, 2, 1.3, 0, 1, false},  {5, 3, 1.3, 0, 1, false},
      {5, 4, 1.3, 0, 7, false},   {6, 3, 1.3, 0, 1, false},  {6, 4, 1.3, 0, 7, false},
      {7, 4, 1.3, 0, 7, false},   {8, 4, 1.3, 0, 7, false},  {9, 1, 1.3, 1, 400, false},
      {9, 4, 1.3, 1, 7, false},   {9, 5, 1.3, 1, 100, false}, {9, 6, 1.3, 1, 500, false},
      // divisions: Pv^n = C needs positive P and v, 1/n, 1/B
      {7, 3, 1.3, 0, 0.0, true},  {7, 3, 1.3, 0, -0.2, true}, {7, 2, 1.3, 0, 0.0, true},
      {8, 3, 1.3, 0, 0.0, true},  {8, 2, 1.3, 0, -1.0, true}, {8, 2, 0.0, 0, 1.0, true},
      {9, 2, 1.3, 0.0, 1.0, true}, {9, 2, 1.3, kNaN, 1.0, true},
      // a straight line to a negative pressure: the gas state refuses it
      {9, 3, 1.3, 10.0, 0.01, false},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << k.kind << " selector " << k.selector
                                    << " n " << k.n << " B " << k.B << " given " << k.given);
    ProcessCall c = airCall(k.kind, k.selector);
    c.n = k.n;
    c.B = k.B;
    c.give(k.given);
    const ProcessCall before = c;
    c.run();
    EXPECT_EQ(c.status, 1);
    if (k.atOnce) {
      EXPECT_EQ(c.W, kUntouched);
      EXPECT_EQ(c.Qflow, kUntouched);
      EXPECT_EQ(c.Pp[10], 0.0);
    }
    // Refused: state 2 as passed, the constant property of the kind included.
    const double *was[] = {&before.T2, &before.P2, &before.v2, &before.s2, &before.u2,
                           &before.h2};
    const double *now[] = {&c.T2, &c.P2, &c.v2, &c.s2, &c.u2, &c.h2};
    for (int p = 0; p < 6; ++p) EXPECT_EQ(*now[p], *was[p]) << "property " << p;
  }
}

// Kinds outside 1..9 are served as constant temperature.
TEST(Process, OtherKindsAreConstantTemperature) {
  for (int kind : {0, 10, -1}) {
    ProcessCall c = airCall(kind, 2);
    c.give(1.0);
    c.run();
    EXPECT_EQ(c.status, 0) << kind;
    EXPECT_EQ(c.T2, c.T1) << kind;
    ProcessCall ref = airCall(1, 2);
    ref.give(1.0);
    ref.run();
    EXPECT_EQ(c.W, ref.W) << kind;
    EXPECT_EQ(c.vp[20], ref.vp[20]) << kind;
  }
}

// The polytropic with n = 1, or with an n that does not compare, is Pv = C.
TEST(Process, PolytropicWithUnitExponentIsPvConstant) {
  for (int selector : {2, 3}) {
    ProcessCall ref = airCall(7, selector);
    ref.give(selector == 2 ? 2.0 : 0.1);
    ref.run();
    ASSERT_EQ(ref.status, 0);
    for (double n : {1.0, kNaN}) {
      ProcessCall c = airCall(8, selector);
      c.n = n;
      c.give(selector == 2 ? 2.0 : 0.1);
      c.run();
      EXPECT_EQ(c.status, 0);
      EXPECT_EQ(c.v2, ref.v2);
      EXPECT_EQ(c.P2, ref.P2);
      EXPECT_EQ(c.W, ref.W);
      EXPECT_EQ(c.Q, ref.Q);
      EXPECT_EQ(c.Wflow, ref.Wflow);
      EXPECT_EQ(c.Qflow, ref.Qflow);
      for (int i = 0; i < 50; ++i) EXPECT_EQ(c.Pp[i], ref.Pp[i]) << i;
    }
  }
}

// Constant pressure on an ideal gas: no flow work, both heats h2 - h1, every
// path pressure P1 and the volumes evenly spaced.
TEST(Process, ConstantPressureOnAnIdealGas) {
  ProcessCall c;
  c.kind = 2;
  c.selector = 1;
  c.model = 4;
  c.fluid = 5;  // CO2
  c.setState1(fromTP(4, 5, 50.0, 0.2));
  c.give(800.0);
  c.run();
  ASSERT_EQ(c.status, 0);
  EXPECT_EQ(c.Wflow, 0.0);
  EXPECT_DOUBLE_EQ(c.Q, c.h2 - c.h1);
  EXPECT_DOUBLE_EQ(c.Qflow, c.h2 - c.h1);
  EXPECT_NEAR(c.W, 1000.0 * 0.2 * (c.v2 - c.v1), 1e-12);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(c.Pp[i], 0.2) << i;
    EXPECT_NEAR(c.vp[i], c.v1 + i * (c.v2 - c.v1) / 49.0, 1e-12) << i;
  }
}

// One process of every kind each gas model serves.  A given h or s (a
// constant-enthalpy or constant-entropy process, a given h2 or s2) is met
// to rounding: the search for T is closed on it, not left at the gas
// model's own bisection tolerance (0.01 K, 1e-5 relative for air).
TEST(Process, GasModels) {
  std::vector<Case> cases = gasCases("N2", 4, 1, 1e-12);
  for (const Case &c : gasCases("H2O gas", 4, 7, 1e-12)) cases.push_back(c);
  for (const Case &c : gasCases("air", 5, 0, 1e-12)) cases.push_back(c);
  for (const Case &c : cases) checkProcess(c);
}

TEST(Process, Water) {
  for (const Case &c : waterCases()) checkProcess(c);
}

// The refrigerant family's solvers and saturation inversions work to 1e-5
// relative; its states, and so the relations between them, hold to that.
// (Its liquid states are the saturated liquid at T, so the cases stay in the
// vapour and the two-phase region.)
TEST(Process, RefrigerantFamily) {
  for (int fluid : {2, 6}) {
    const std::string name = fluid == 2 ? "R-12" : "R-22";
    for (const Case &c : refrigerantCases(name, 2, fluid, 1e-5)) checkProcess(c);
  }
}

// A refrigerant's liquid is the saturated liquid at its T: heated at
// constant v or s, every point of the path would come back with the
// saturated liquid's own v or s, so the process is refused (status 1);
// cooled, it runs into the dome and keeps its constant exactly.
TEST(Process, RefrigerantConstantKeptOrRefused) {
  for (int fluid = 1; fluid <= 12; ++fluid) {
    double Pc = 0, vc = 0, Tc = 0;
    int32_t model = 2, f = fluid;
    CRITX(&model, &f, &Pc, &vc, &Tc);
    const State liquid = fromPx(2, fluid, 0.3 * Pc, 0.0);
    ASSERT_EQ(liquid.status, 0);
    for (int kind : {3, 4}) {
      for (double dT : {15.0, -15.0}) {
        SCOPED_TRACE(testing::Message()
                     << "refrigerant " << fluid << ", kind " << kind << ", dT " << dT);
        ProcessCall c;
        c.kind = kind;
        c.selector = 1;
        c.model = 2;
        c.fluid = fluid;
        c.setState1(liquid);
        c.give(liquid.T + dT);
        c.run();
        if (dT > 0.0) {
          EXPECT_EQ(c.status, 1);
          continue;
        }
        ASSERT_EQ(c.status, 0);
        const double constant = kind == 3 ? c.v1 : c.s1;
        EXPECT_EQ(kind == 3 ? c.v2 : c.s2, constant);
        for (int i = 0; i < 50; ++i) EXPECT_EQ(kind == 3 ? c.vp[i] : c.sp[i], constant) << i;
      }
    }
  }
}

// A refrigerant's liquid is its saturated liquid at T (v, u, h, s) at every
// pressure above the vapour pressure.  A process ending in it keeps the
// pressure of its kind at state 2 and at every point of the path: P1 cooled
// at constant pressure (a condenser, a subcooler), the P2 given compressed
// at constant temperature, the relation's for kinds 7 to 9 (compressed
// from the saturated liquid), with W and Q by the kind's formulas.  A
// relation the model meets with no state (a liquid denser than any of its
// range) is refused.  Start states at 1 atm and at a condenser's pressure,
// the vapour pressure at 40 C (at Tc - 15 K for the refrigerants whose Tc
// lies below 55 C).
TEST(Process, RefrigerantLiquidEndKeepsThePressure) {
  struct End {
    const char *name;
    int kind, selector;
    double factor;  // kinds 7 to 9: v2 / v1
    bool kept;
  };
  const End ends[] = {
      {"kind 2 cooled 20 K below saturation", 2, 1, 0.0, true},
      {"kind 1 compressed to twice the vapour pressure, below Pc", 1, 2, 0.0, true},
      {"kind 7 compressed liquid", 7, 3, 0.995, true},
      {"kind 8 compressed liquid", 8, 3, 0.995, true},
      {"kind 9 compressed liquid", 9, 3, 0.995, true},
      {"kind 7 beyond every liquid", 7, 3, 0.5, false},
      {"kind 8 beyond every liquid", 8, 3, 0.5, false},
      {"kind 9 beyond every liquid", 9, 3, 0.5, false},
  };
  for (int fluid = 1; fluid <= 12; ++fluid) {
    double Pc = 0, vc = 0, Tc = 0;
    int32_t model = 2, f = fluid;
    CRITX(&model, &f, &Pc, &vc, &Tc);
    // at 40 C, or at Tc - 15 K (CRITX gives Tc in K)
    const double Pcondenser = fromTx(2, fluid, std::min(40.0, Tc - BRIMO_ZERO_CELSIUS_K - 15.0), 1.0).P;
    for (const double P1 : {0.101325, Pcondenser}) {
      const State saturated = fromPx(2, fluid, P1, 1.0), liquid1 = fromPx(2, fluid, P1, 0.0);
      ASSERT_EQ(saturated.status, 0) << "refrigerant " << fluid << ", P1 " << P1;
      for (const End &e : ends) {
        SCOPED_TRACE(testing::Message() << "refrigerant " << fluid << ", P1 " << P1 << ", "
                                        << e.name);
        ProcessCall c;
        c.kind = e.kind;
        c.selector = e.selector;
        c.model = 2;
        c.fluid = fluid;
        c.B = -5.0 * P1 / liquid1.v;
        c.setState1(e.kind <= 2 ? fromTP(2, fluid, saturated.T + 10.0, P1) : liquid1);
        double Pgiven = 0.0;
        if (e.kind == 2) {
          c.give(saturated.T - 20.0);
        } else if (e.kind == 1) {
          // twice the vapour pressure, below Pc (the family's liquid range)
          const double Psat = fromTx(2, fluid, c.T1, 1.0).P;
          Pgiven = std::min(2.0 * Psat, 0.5 * (Psat + Pc));
          c.give(Pgiven);
        } else {
          c.give(e.factor * c.v1);
        }
        const ProcessCall before = c;
        c.run();
        if (!e.kept) {
          EXPECT_NE(c.status, 0);
          EXPECT_EQ(c.P2, before.P2);
          EXPECT_EQ(c.W, before.W);
          continue;
        }
        ASSERT_EQ(c.status, 0);
        // the pressure of the kind, at state 2 and along the path
        for (int i = 0; i < 50; ++i) {
          SCOPED_TRACE(testing::Message() << "point " << i + 1);
          const double v = c.vp[i];
          switch (e.kind) {
            case 1: EXPECT_EQ(c.Tp[i], c.T1); break;
            case 2: EXPECT_EQ(c.Pp[i], c.P1); break;
            case 7: EXPECT_NEAR(c.Pp[i], c.P1 * c.v1 / v, 1e-13 * c.Pp[i]); break;
            case 8: EXPECT_NEAR(c.Pp[i], c.P1 * std::pow(c.v1 / v, c.n), 1e-13 * c.Pp[i]); break;
            default: EXPECT_NEAR(c.Pp[i], c.P1 + c.B * (v - c.v1), 1e-13 * c.Pp[i]); break;
          }
        }
        if (e.kind == 1) {
          EXPECT_EQ(c.P2, Pgiven);
        } else if (e.kind >= 7) {
          EXPECT_EQ(c.v2, e.factor * c.v1);
        }
        // the saturated liquid at T2
        const State liquid = fromTx(2, fluid, c.T2, 0.0);
        ASSERT_EQ(liquid.status, 0);
        EXPECT_LT(liquid.P, c.P2);
        EXPECT_NEAR(c.v2, liquid.v, 1e-5 * liquid.v);
        EXPECT_NEAR(c.u2, liquid.u, 1e-9 * (std::fabs(liquid.u) + 100.0));
        EXPECT_NEAR(c.h2, liquid.h, 1e-9 * (std::fabs(liquid.h) + 100.0));
        EXPECT_NEAR(c.s2, liquid.s, 1e-9 * (std::fabs(liquid.s) + 1.0));
        // work and heat by the kind's formulas
        const double TABS = c.T2 + BRIMO_ZERO_CELSIUS_K;
        double W = 0.0, Q = 0.0;
        switch (e.kind) {
          case 1: Q = TABS * (c.s2 - c.s1); W = Q + c.u1 - c.u2; break;
          case 2: W = 1000.0 * c.P1 * (c.v2 - c.v1); Q = c.h2 - c.h1; break;
          case 7: W = 1000.0 * c.P1 * c.v1 * std::log(c.v2 / c.v1); Q = c.u2 - c.u1 + W; break;
          case 8:
            W = 1000.0 * (c.P2 * c.v2 - c.P1 * c.v1) / (1.0 - c.n);
            Q = c.u2 - c.u1 + W;
            break;
          default: W = 500.0 * (c.P1 + c.P2) * (c.v2 - c.v1); Q = c.u2 - c.u1 + W; break;
        }
        EXPECT_DOUBLE_EQ(c.W, W);
        EXPECT_DOUBLE_EQ(c.Q, Q);
      }
    }
  }
}

// A process whose end the model holds at its range's end, or answers with
// another state than the one given, is refused, and writes nothing: a final
// T below a refrigerant's range, water below -40 C or below its lowest
// pressure.
TEST(Process, EndBeyondTheRangeIsRefused) {
  struct Refused {
    const char *name;
    int model, fluid;
    double T1, x1;  // state 1: the saturated state at T1 (C) of quality x1
    int kind, selector;
    double given;
  };
  const Refused cases[] = {
      {"R-113 constant P to -100 C", 2, 8, 20.0, 1.0, 2, 1, -100.0},
      {"R-113 constant s to -100 C", 2, 8, 20.0, 1.0, 4, 1, -100.0},
      {"R-12 constant P to -200 C", 2, 2, -20.0, 1.0, 2, 1, -200.0},
      {"water Pv = C below its lowest pressure", 3, 0, -40.0, 0.0, 7, 2, 6.43048e-6},
      {"water constant v to -60 C", 3, 0, -40.0, 0.0, 3, 1, -60.0},
      {"water constant P to -60 C", 3, 0, -40.0, 0.0, 2, 1, -60.0},
      {"water constant s to -60 C", 3, 0, -40.0, 1.0, 4, 1, -60.0},
  };
  for (const Refused &k : cases) {
    SCOPED_TRACE(k.name);
    const State s1 = fromTx(k.model, k.fluid, k.T1, k.x1);
    ASSERT_EQ(s1.status, 0);
    ProcessCall c;
    c.kind = k.kind;
    c.selector = k.selector;
    c.model = k.model;
    c.fluid = k.fluid;
    c.setState1(s1);
    c.T2 = c.v2 = c.P2 = c.u2 = c.h2 = c.s2 = kUntouched;
    c.W = c.Q = kUntouched;
    c.give(k.given);
    c.run();
    EXPECT_NE(c.status, 0);
    const double given[] = {c.T2, c.P2, c.v2, c.s2, c.u2, c.h2};
    EXPECT_EQ(given[k.selector - 1], k.given);
    EXPECT_EQ(c.W, kUntouched);
    EXPECT_EQ(c.Q, kUntouched);
  }
}

// A refrigerant's liquid ends at the process's pressure only below Pc: from
// Pc up the family's (P, v) has no liquid below Tc, so such an end is no
// state of the model and is refused, as a pressure no model holds is.
// Below it the end is the model's own state at its (P, v).
TEST(Process, RefrigerantLiquidEndAtOrAbovePcIsRefused) {
  for (int fluid = 1; fluid <= 12; ++fluid) {
    double Pc = 0, vc = 0, Tc = 0;
    int32_t model = 2, f = fluid;
    CRITX(&model, &f, &Pc, &vc, &Tc);
    const State s1 = fromTx(2, fluid, Tc - BRIMO_ZERO_CELSIUS_K - 40.0, 1.0);
    ASSERT_EQ(s1.status, 0) << "refrigerant " << fluid;
    for (const double P2 : {0.999 * Pc, Pc, 1.5 * Pc, 1e300}) {
      SCOPED_TRACE(testing::Message() << "refrigerant " << fluid << ", P2 " << P2);
      ProcessCall c;
      c.kind = 1;
      c.selector = 2;
      c.model = 2;
      c.fluid = fluid;
      c.setState1(s1);
      c.T2 = c.v2 = c.u2 = c.h2 = c.s2 = c.W = c.Q = kUntouched;
      c.give(P2);
      c.run();
      if (P2 >= Pc) {
        EXPECT_NE(c.status, 0);
        EXPECT_EQ(c.v2, kUntouched);
        EXPECT_EQ(c.W, kUntouched);
        continue;
      }
      ASSERT_EQ(c.status, 0);
      EXPECT_EQ(c.P2, P2);
      State pv;
      pv.P = c.P2;
      pv.v = c.v2;
      const State own = propState(2, fluid, 5, pv);
      ASSERT_EQ(own.status, 0);
      EXPECT_NEAR(own.T, c.T2, 1e-5 * (c.T2 + BRIMO_ZERO_CELSIUS_K));
      EXPECT_EQ(own.P, c.P2);
    }
  }
}

// Below 0.45 Tc a refrigerant's liquid at a process's pressure is still the
// saturated liquid at T, down to the end of the family's range: the (P, v),
// (P, h) and (P, s) jobs stop their liquid search at 0.45 Tc, and a process
// whose state 2 or path point came from them there was refused or answered
// depending on where it started (R-11's saturated liquid at 30 C cooled to
// -65 C: refused, a path point's v below the liquid's at 0.45 Tc; from
// 103.8 C to -65.8 C the coarser steps passed over it).  Cooled at constant
// pressure below 0.45 Tc from every start (saturated liquids, a vapour),
// the final state named by its T, v, s or h, every refrigerant whose range
// reaches below 0.45 Tc: one answer, the saturated liquid at T2 at P1, every
// point at P1, its T falling from T1 to T2, the liquid points below 0.45 Tc
// the saturated liquid of their v.
TEST(Process, RefrigerantLiquidBelowTheLiquidSearchKeepsThePressure) {
  struct Start {
    const char *name;
    double fraction;  // T1 / Tc
    double x;         // quality at T1; 2: the vapour at half the vapour pressure
  };
  const Start starts[] = {{"saturated liquid at 0.5 Tc", 0.5, 0.0},
                          {"saturated liquid at 0.7 Tc", 0.7, 0.0},
                          {"saturated liquid at 0.9 Tc", 0.9, 0.0},
                          {"mixture at 0.6 Tc", 0.6, 0.5},
                          {"vapour at 0.7 Tc", 0.7, 2.0}};
  int reached = 0;
  for (int fluid = 1; fluid <= 12; ++fluid) {
    double Pc = 0, vc = 0, Tc = 0;
    int32_t model = 2, f = fluid;
    CRITX(&model, &f, &Pc, &vc, &Tc);
    const double TL = 0.45 * Tc - BRIMO_ZERO_CELSIUS_K;
    const double end = fromTx(2, fluid, 1.0 - BRIMO_ZERO_CELSIUS_K, 0.0).T;  // held there
    if (end > TL - 2.0) continue;  // no liquid below 0.45 Tc in its range
    ++reached;
    const double T2 = 0.5 * (end + TL);
    const State liquid2 = fromTx(2, fluid, T2, 0.0);
    ASSERT_EQ(liquid2.status, 0);
    for (const Start &st : starts) {
      const double T1 = st.fraction * Tc - BRIMO_ZERO_CELSIUS_K;
      const State s1 = st.x <= 1.0 ? fromTx(2, fluid, T1, st.x)
                                   : fromTP(2, fluid, T1, 0.5 * fromTx(2, fluid, T1, 1.0).P);
      ASSERT_EQ(s1.status, 0);
      for (const int selector : {1, 3, 4, 6}) {
        SCOPED_TRACE(testing::Message() << "refrigerant " << fluid << ", " << st.name
                                        << " cooled to " << T2 << " C, selector " << selector);
        ProcessCall c;
        c.kind = 2;
        c.selector = selector;
        c.model = 2;
        c.fluid = fluid;
        c.setState1(s1);
        const double given[] = {T2, 0.0, liquid2.v, liquid2.s, 0.0, liquid2.h};
        c.give(given[selector - 1]);
        c.run();
        ASSERT_EQ(c.status, 0);
        EXPECT_EQ(c.P2, c.P1);
        EXPECT_NEAR(c.T2, T2, 1e-6 * (T2 + BRIMO_ZERO_CELSIUS_K));
        EXPECT_NEAR(c.v2, liquid2.v, 1e-9 * liquid2.v);
        EXPECT_NEAR(c.h2, liquid2.h, 1e-6 * (std::fabs(liquid2.h) + 100.0));
        for (int i = 1; i < 50; ++i) {
          SCOPED_TRACE(testing::Message() << "point " << i + 1);
          EXPECT_EQ(c.Pp[i], c.P1);
          // (in the dome at the saturation temperature of P1, a rounding off T1)
          EXPECT_LE(c.Tp[i], c.Tp[i - 1] + 1e-9 * (c.Tp[i - 1] + BRIMO_ZERO_CELSIUS_K));
          if (c.Tp[i] < TL - 0.01 && i < 49) {
            const State own = fromTx(2, fluid, c.Tp[i], 0.0);
            EXPECT_NEAR(c.vp[i], own.v, 1e-9 * own.v);
          }
        }
      }
    }
  }
  EXPECT_EQ(reached, 8);  // R-113 and the blends' ranges end at 0.45 Tc
  // R-11's saturated liquid at 30 C and at 103.8 C, cooled to -65 C and -65.8 C
  for (const double T1 : {30.0, 103.8}) {
    for (const double T2 : {-65.0, -65.8}) {
      SCOPED_TRACE(testing::Message() << "R-11 from " << T1 << " C to " << T2 << " C");
      ProcessCall c;
      c.kind = 2;
      c.selector = 1;
      c.model = 2;
      c.fluid = 1;
      c.setState1(fromTx(2, 1, T1, 0.0));
      c.give(T2);
      c.run();
      ASSERT_EQ(c.status, 0);
      EXPECT_EQ(c.T2, T2);
      EXPECT_EQ(c.P2, c.P1);
    }
  }
}

// Water held at the volume of its liquid at 1.797 C to a pressure whose
// liquids all lie below 0.6376 C and have a larger volume: no state 2, the
// process is refused (it ended in the liquid at 1.797 C above its vapour
// pressure).  To higher pressures it ends in a state: a mixture at
// 0.0008 MPa (saturated at 3.77 C), a liquid of that volume at 0.01 MPa.
TEST(Process, WaterConstantVolumeToAPressureWithNoLiquidOfItsVolume) {
  const State s1 = fromTP(3, 0, 1.7970301517667568, 0.001);
  ASSERT_EQ(s1.status, 0);
  for (const double P2 : {0.0006397889431592243, 0.0008, 0.01}) {
    SCOPED_TRACE(testing::Message() << "P2 " << P2);
    ProcessCall c = brimo_test::waterCall(3, 2, s1);
    c.give(P2);
    c.run();
    if (P2 < 0.0007) {
      EXPECT_NE(c.status, 0);
      continue;
    }
    ASSERT_EQ(c.status, 0);
    EXPECT_EQ(c.v2, s1.v);
    const State own = fromTP(3, 0, c.T2, c.P2);
    if (P2 > 0.001) {
      EXPECT_NEAR(own.v, c.v2, 1e-9 * c.v2);
    }
  }
}

// A polytropic or a straight line aimed at water's saturated liquid, its
// state 2 named by P2 (v2 worked out along the relation) or by v2 (P2
// worked out): what is worked out lands a rounding of the relation's terms
// off the saturated liquid's value (an ulp of a vapour's v1 of 200 m3/kg
// is 4e-11 of vf).  At 0.5 C and 2 C, where the liquids at P lie below the
// density maximum and a v below vf(P) has no liquid, that was answered as a
// liquid up to 8e-7 K above the boiling point, or refused; at 50 C as a
// liquid a few 1e-8 K below it.  Each is the saturated liquid, as its own
// (P, v) given exactly is.
TEST(Process, WaterLineEndingOnTheSaturatedLiquidWorkedOut) {
  const State starts[] = {fromTP(3, 0, 1.0, 0.00065), fromTP(3, 0, 100.0, 0.0007),
                          fromTP(3, 0, 250.0, 1.0), fromTP(3, 0, 400.0, 10.0)};
  for (const double Tend : {0.5, 2.0, 50.0}) {
    const State end = fromTx(3, 0, Tend, 0.0);
    ASSERT_EQ(end.status, 0);
    for (const State &s1 : starts) {
      ASSERT_EQ(s1.status, 0);
      for (const int kind : {8, 9}) {
        for (const int selector : {2, 3}) {
          SCOPED_TRACE(testing::Message() << "kind " << kind << " selector " << selector << " from "
                                          << s1.T << " C, " << s1.P << " MPa to the saturated liquid at "
                                          << Tend << " C");
          ProcessCall c = brimo_test::waterCall(kind, selector, s1);
          c.B = (end.P - s1.P) / (end.v - s1.v);
          c.n = std::log(end.P / s1.P) / std::log(s1.v / end.v);
          c.give(selector == 2 ? end.P : end.v);
          c.run();
          ASSERT_EQ(c.status, 0);
          EXPECT_NEAR(c.T2, Tend, 1e-9);
          EXPECT_NEAR(c.P2, end.P, 1e-9 * end.P);
          EXPECT_NEAR(c.v2, end.v, 1e-9 * end.v);
          EXPECT_NEAR(c.h2, end.h, 1e-9 * (end.h + 1000.0));
          EXPECT_NEAR(c.s2, end.s, 1e-9 * (end.s + 1.0));
        }
      }
    }
  }
}

// The same liquid below 0.45 Tc taken by the other kinds whose state 2 or
// path comes from a (P, v), (P, h) or (P, s) there: heated at constant P
// across 0.45 Tc, held at constant v or s to twice its pressure, throttled
// to half of it, and kinds 7 to 9 compressing it slightly.  Every one keeps
// what its kind holds (the process's own check) and ends in the saturated
// liquid at its P2.  (Each was refused.)
TEST(Process, RefrigerantLiquidBelowTheLiquidSearchByEveryKind) {
  struct Row {
    const char *name;
    int kind, selector;
  };
  const Row rows[] = {{"kind 2 heated to 0.55 Tc", 2, 1},  {"kind 3 to twice P1", 3, 2},
                      {"kind 4 to twice P1", 4, 2},        {"kind 6 throttled to half P1", 6, 2},
                      {"kind 7, v2 = 0.9999 v1", 7, 3},    {"kind 8, v2 = 0.9999 v1", 8, 3},
                      {"kind 9, v2 = 0.9999 v1", 9, 3}};
  for (int fluid = 1; fluid <= 12; ++fluid) {
    double Pc = 0, vc = 0, Tc = 0;
    int32_t model = 2, f = fluid;
    CRITX(&model, &f, &Pc, &vc, &Tc);
    const double TL = 0.45 * Tc - BRIMO_ZERO_CELSIUS_K;
    const double end = fromTx(2, fluid, 1.0 - BRIMO_ZERO_CELSIUS_K, 0.0).T;
    if (end > TL - 2.0) continue;
    // the saturated liquid midway between the range's end and 0.45 Tc, at
    // the vapour pressure at 0.6 Tc
    State s1 = fromTx(2, fluid, 0.5 * (end + TL), 0.0);
    ASSERT_EQ(s1.status, 0);
    s1.P = fromTx(2, fluid, 0.6 * Tc - BRIMO_ZERO_CELSIUS_K, 0.0).P;
    for (const Row &r : rows) {
      SCOPED_TRACE(testing::Message() << "refrigerant " << fluid << ", " << r.name);
      ProcessCall c;
      c.kind = r.kind;
      c.selector = r.selector;
      c.model = 2;
      c.fluid = fluid;
      c.setState1(s1);
      c.B = -1e4;
      if (r.kind == 2) c.give(0.55 * Tc - BRIMO_ZERO_CELSIUS_K);
      else if (r.kind == 6) c.give(0.5 * s1.P);
      else if (r.kind <= 4) c.give(2.0 * s1.P);
      else c.give(0.9999 * s1.v);
      c.run();
      ASSERT_EQ(c.status, 0);
      const State liquid = fromTx(2, fluid, c.T2, 0.0);
      EXPECT_LT(liquid.P, c.P2);
      EXPECT_NEAR(c.v2, liquid.v, 1e-9 * liquid.v);
      EXPECT_NEAR(c.s2, liquid.s, 1e-6 * (std::fabs(liquid.s) + 1.0));
    }
  }
}

// A gas model gives a v it was given back as passed (jobs 2 and 5), as the
// real-fluid drivers do: worked out anew from R T / P, its rounding times
// |B| for a steep straight line, or times n for a large exponent, moved the
// pressure of the path's points off their relation by more than a part in
// 1e12 at a gas's low pressure (its large v), and the process was refused;
// given P2, v2 worked out from it carries that rounding too, and is allowed
// it.  A line so steep that v2 rounds to v1 has no path: refused.
TEST(Process, SteepLineAndLargeExponentAreKept) {
  struct Kept {
    const char *name;
    int kind, selector;
    double nOrB, factor;  // the given P2 or v2 over state 1's
  };
  const Kept cases[] = {
      {"line B -10, state 2 at state 1", 9, 2, -10.0, 1.0},
      {"line B 10, given twice P1", 9, 2, 10.0, 2.0},
      {"line B -10, given v2", 9, 3, -10.0, 1.0 - 1e-6},
      {"polytropic n 1e4, given v2", 8, 3, 1e4, 1.0 - 1e-4},
      {"polytropic n 1e4, given P2", 8, 2, 1e4, 2.0},
  };
  for (const int model : {4, 5}) {  // N2, air
    for (const Kept &k : cases) {
      SCOPED_TRACE(testing::Message() << "model " << model << ", " << k.name);
      ProcessCall c;
      c.kind = k.kind;
      c.selector = k.selector;
      c.model = model;
      c.fluid = model == 4 ? 1 : 0;
      c.setState1(fromTP(model, c.fluid, -150.0, 0.001));
      if (k.kind == 8) c.n = k.nOrB;
      c.B = k.nOrB;
      c.give(k.factor * (k.selector == 2 ? c.P1 : c.v1));
      c.run();
      ASSERT_EQ(c.status, 0);
      for (int i = 0; i < 50; ++i) {
        const double relation =
            k.kind == 8 ? c.P1 * std::pow(c.v1 / c.vp[i], c.n) : c.P1 + c.B * (c.vp[i] - c.v1);
        // given P2, state 2 to v2's rounding times the slope
        const double slope = k.kind == 9 ? std::fabs(c.B) : c.n * c.Pp[i] / c.vp[i];
        const double v2Rounding = i == 49 && k.selector == 2
                                      ? slope * (std::nextafter(c.vp[i], HUGE_VAL) - c.vp[i])
                                      : 0.0;
        EXPECT_NEAR(c.Pp[i], relation, 1e-12 * c.Pp[i] + v2Rounding) << "point " << i + 1;
        if (i > 0 && i < 49) {
          EXPECT_EQ(c.vp[i], c.v1 + i * (c.v2 - c.v1) / 49) << "point " << i + 1;
        }
      }
    }
    ProcessCall vertical;
    vertical.kind = 9;
    vertical.selector = 2;
    vertical.model = model;
    vertical.fluid = model == 4 ? 1 : 0;
    vertical.setState1(fromTP(model, vertical.fluid, 25.0, 0.1));
    vertical.B = 1e300;
    vertical.give(0.2);
    vertical.run();
    EXPECT_EQ(vertical.status, 1) << "model " << model;
  }
}

// The multi-fluid family: two of its refrigerants.
TEST(Process, MultiFluidFamily) {
  for (const Case &c : refrigerantCases("R-134a", 1, 2, 1e-6)) checkProcess(c);
  for (const Case &c : refrigerantCases("propane", 1, 7, 1e-6)) checkProcess(c);
}

// Each path point of the multi-fluid family starts its search from the point
// before it; it is the state its own pair gives from no start, within the
// searches' tolerance.  Among the paths: the isobar of carbon dioxide at its
// triple-point pressure, below the equation's own saturation there, and
// paths through the two-phase region.
TEST(Process, MultiFluidPathPointsAreTheirOwnStates) {
  struct PathCase {
    int fluid;
    double T1, P1;
    int kind, selector;
    double given;
  };
  const PathCase cases[] = {
      {13, -56.558, 0.51795, 2, 1, 0.0},  // carbon dioxide, (P, v)
      {2, 20.0, 0.2, 7, 2, 1e-4},         // R-134a, Pv = C to a low pressure
      {2, 40.0, 0.3, 2, 6, 150.0},        // R-134a, (P, v) into the dome
      {7, 40.0, 0.3, 4, 2, 2.0},          // propane, (T, s)
      {2, 40.0, 0.3, 6, 2, 0.05},         // R-134a, (P, h)
      {13, 0.0, 5.0, 6, 2, 1.0},          // carbon dioxide, (P, h) through the dome
  };
  for (const PathCase &k : cases) {
    SCOPED_TRACE(testing::Message() << "fluid " << k.fluid << " kind " << k.kind);
    ProcessCall c;
    c.kind = k.kind;
    c.selector = k.selector;
    c.model = 1;
    c.fluid = k.fluid;
    c.setState1(fromTP(1, k.fluid, k.T1, k.P1));
    c.give(k.given);
    c.run();
    ASSERT_EQ(c.status, 0);
    for (int i = 1; i < 49; ++i) {
      SCOPED_TRACE(testing::Message() << "point " << i + 1);
      State in;
      int job = 5;
      in.P = c.Pp[i];
      in.v = c.vp[i];
      in.T = c.Tp[i];
      in.s = c.sp[i];
      if (k.kind == 4) job = 3;  // (T, s)
      if (k.kind == 6) {         // (P, h)
        job = 6;
        in.h = c.h1;
      }
      const State own = propState(1, k.fluid, job, in);
      ASSERT_EQ(own.status, 0);
      EXPECT_NEAR(own.T + BRIMO_ZERO_CELSIUS_K, c.Tp[i] + BRIMO_ZERO_CELSIUS_K,
                  1e-9 * (own.T + BRIMO_ZERO_CELSIUS_K));
      EXPECT_NEAR(own.v, c.vp[i], 1e-9 * own.v);
      EXPECT_NEAR(own.P, c.Pp[i], 1e-9 * own.P);
      EXPECT_NEAR(own.s, c.sp[i], 1e-9 * std::max(std::fabs(own.s), 1.0));
    }
  }
}

// A failing state 2 is not hidden by the path points computed after it: the
// refrigerant driver refuses a volume at or below its equation's b (status
// 4), the path at the given T then runs through valid volumes, and the first
// failure is what the call reports; a call that fails writes nothing.
TEST(Process, FirstFailureIsKept) {
  ProcessCall c;
  c.kind = 1;
  c.selector = 3;
  c.model = 2;
  c.fluid = 2;
  c.setState1(fromTP(2, 2, 40.0, 0.3));
  c.give(1e-5);
  const ProcessCall before = c;
  c.run();
  EXPECT_EQ(c.status, 4);
  // Refused: nothing written.
  EXPECT_EQ(c.v2, before.v2);
  EXPECT_EQ(c.W, before.W);
  EXPECT_EQ(c.vp[20], before.vp[20]);
}

// Throttling: constant enthalpy from a high to a low pressure, the one
// final-state property a throttling takes being P.  Steam from superheated
// vapour cools; saturated liquid flashes into the dome.
TEST(Process, Throttling) {
  struct Case {
    const char *name;
    int model, fluid;
    double T1, P1, x1, P2;
  };
  const Case cases[] = {
      {"steam", 3, 0, 400, 5.0, -1, 0.1},
      {"steam, saturated liquid", 3, 0, 0, 5.0, 0.0, 0.2},
      {"R-134a", 1, 2, 80, 2.0, -1, 0.3},
      {"R-134a, saturated liquid", 1, 2, 0, 1.0, 0.0, 0.15},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    const State s1 = k.x1 >= 0 ? fromPx(k.model, k.fluid, k.P1, k.x1)
                               : fromTP(k.model, k.fluid, k.T1, k.P1);
    ProcessCall c;
    c.kind = 6;
    c.selector = 2;
    c.model = k.model;
    c.fluid = k.fluid;
    c.setState1(s1);
    c.give(k.P2);
    c.run();
    ASSERT_EQ(c.status, 0);
    EXPECT_NEAR(c.h2, c.h1, 1e-6 * std::fabs(c.h1));
    EXPECT_LT(c.T2, c.T1);
    EXPECT_GT(c.s2, c.s1);
    // closed system: W = Q + u1 - u2 = Q + 1000 (P2 v2 - P1 v1)
    EXPECT_NEAR(c.W, c.Q + c.u1 - c.u2, 1e-9 * std::fabs(c.Q));
    EXPECT_NEAR(c.W, c.Q + 1000.0 * (c.P2 * c.v2 - c.P1 * c.v1), 1e-6 * std::fabs(c.Q));
    EXPECT_EQ(c.Wflow, c.Qflow);
    for (int i = 1; i < 49; ++i) {
      EXPECT_NEAR(c.Pp[i], c.P1 + i * (c.P2 - c.P1) / 49.0, 1e-12) << i;
      EXPECT_LE(c.Pp[i], c.Pp[i - 1]) << i;
      EXPECT_GE(c.sp[i], c.sp[i - 1] - 1e-9) << i;
    }
  }
}
