// Shared helpers of the dispatcher and process tests.
#pragma once

#include <cmath>

#include "brimo_tables.h"
#include "subprocess.h"

namespace brimo_test {

struct State {
  double P = 0, v = 0, T = 0, u = 0, h = 0, s = 0, x = 0;
  int status = 0;
};

// A state through the dispatcher: the given pair of `job` is taken from `in`.
inline State propState(int model, int fluid, int job, State in) {
  State r = in;
  r.status = 0;
  brimo::prop(model, fluid, job, r.P, r.v, r.T, r.u, r.h, r.s, r.x, r.status);
  return r;
}

inline State fromTP(int model, int fluid, double T, double P) {
  State in;
  in.T = T;
  in.P = P;
  return propState(model, fluid, 1, in);
}

inline State fromTx(int model, int fluid, double T, double x) {
  State in;
  in.T = T;
  in.x = x;
  return propState(model, fluid, 4, in);
}

inline State fromPx(int model, int fluid, double P, double x) {
  State in;
  in.P = P;
  in.x = x;
  return propState(model, fluid, 8, in);
}

// All arguments of one PROCESSX call.
struct ProcessCall {
  int32_t kind = 1, selector = 1, unused = 0;
  double n = 1.3, B = 0.0;
  double T1 = 0, v1 = 0, P1 = 0, u1 = 0, h1 = 0, s1 = 0;
  double T2 = 0, v2 = 0, P2 = 0, u2 = 0, h2 = 0, s2 = 0;
  double W = 0, Q = 0, Wflow = 0, Qflow = 0;
  double Pp[50] = {}, vp[50] = {}, Tp[50] = {}, sp[50] = {};
  int32_t model = 4, fluid = 1, status = -7;

  void setState1(const State &s) {
    T1 = s.T; v1 = s.v; P1 = s.P; u1 = s.u; h1 = s.h; s1 = s.s;
  }
  // Puts `value` into the state-2 slot of the selector (T, P, v, s, u, h).
  void give(double value) {
    double *slot[] = {&T2, &P2, &v2, &s2, &u2, &h2};
    if (selector >= 1 && selector <= 6) *slot[selector - 1] = value;
  }
  void run() {
    PROCESSX(&kind, &selector, &unused, &n, &B, &T1, &v1, &P1, &u1, &h1, &s1, &T2, &v2, &P2,
             &u2, &h2, &s2, &W, &Q, &Wflow, &Qflow, Pp, vp, Tp, sp, &model, &fluid, &status);
  }
};

// A water process of `kind` and `selector` from state 1 `one`.
inline ProcessCall waterCall(int kind, int selector, const State &one) {
  ProcessCall c;
  c.kind = kind;
  c.selector = selector;
  c.model = 3;
  c.fluid = 0;
  c.setState1(one);
  return c;
}

inline double relErr(double a, double b, double scale) {
  return std::fabs(a - b) / scale;
}

}  // namespace brimo_test
