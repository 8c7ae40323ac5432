// The sweep's calls: every export of the library over grids of given values
// (the models' ranges, far beyond them, about the critical point and special
// values), grouped in rows of one export and job (or input, option, process
// model).  brimo_sweep times them; the floating-point environment test runs
// them to see what they leave behind.
//
// A visitor receives, per row, row(name) (false skips the row), then one
// call(given, fn) per call and end_row().  fn makes the call from the same
// given values every time and appends everything the call wrote (reals,
// integers as reals) to the vector it is given.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "opened_exports.h"

namespace brimo_tools {

using SweepOutputs = std::vector<double>;
using SweepCall = std::function<void(SweepOutputs &)>;

struct SweepVisitor {
  virtual ~SweepVisitor() = default;
  virtual bool row(const std::string &name) = 0;
  virtual void call(const std::string &given, SweepCall fn) = 0;
  virtual void end_row() = 0;
};

namespace sweep_detail {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kSpecial[] = {kNaN, kInf, -kInf, 0.0, -1.0, 1e300, -1e300, 4.9e-324};

// An axis: n values from lo to hi (logarithmic when `log`), then the
// special values.
inline std::vector<double> axis(double lo, double hi, int n, bool log) {
  std::vector<double> a;
  for (int i = 0; i < n; ++i) {
    const double f = n > 1 ? double(i) / (n - 1) : 0.0;
    a.push_back(log ? lo * std::pow(hi / lo, f) : lo + (hi - lo) * f);
  }
  a.insert(a.end(), std::begin(kSpecial), std::end(kSpecial));
  return a;
}

inline std::string text(const char *format, ...) __attribute__((format(printf, 1, 2)));
inline std::string text(const char *format, ...) {
  char buffer[400];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

template <typename T>
void append(SweepOutputs &out, const T *values, int count) {
  for (int i = 0; i < count; ++i) out.push_back(double(values[i]));
}

// ---- real fluids ------------------------------------------------------------
enum class Family { kWater, kRefrigerant, kMultiFluid };

struct FluidCall {
  Family family;
  int32_t fluid, job, unit;
  double in[7];  // P v T u h s x
};

inline void run_fluid(const Exports &ex, const FluidCall &c, SweepOutputs &out) {
  int32_t fluid = c.fluid, job = c.job, unit = c.unit, phase = 0, status = 0;
  double r[7];
  std::memcpy(r, c.in, sizeof r);
  if (c.family == Family::kWater)
    ex.steamx(&job, &unit, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &phase, &status);
  else if (c.family == Family::kRefrigerant)
    ex.freonx(&fluid, &job, &unit, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &phase, &status);
  else
    ex.arpetx(&fluid, &job, &unit, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &phase, &status);
  append(out, r, 7);
  out.push_back(phase);
  out.push_back(status);
}

// The ranges of a fluid in SI per unit mass (T in C): from its critical
// point, with R estimated as Pc vc / (0.27 Tc).
struct Ranges {
  std::vector<double> T, P, v, h, s, x;
};

inline Ranges ranges(double Pc, double vc, double Tc, int n) {
  const double R = 1000.0 * Pc * vc / (0.27 * Tc);
  Ranges g;
  g.T = axis(0.15 * Tc - 273.15, 4.0 * Tc - 273.15, n, false);
  g.P = axis(1e-7 * Pc, 200.0 * Pc, n, true);
  g.v = axis(0.1 * vc, 1e6 * vc, n, true);
  g.h = axis(-30.0 * R * Tc, 60.0 * R * Tc, n, false);
  g.s = axis(-20.0 * R, 40.0 * R, n, false);
  g.x = axis(-0.25, 1.25, std::max(n / 4, 3), false);
  return g;
}

// The same about the critical point, where the searches work hardest.
inline Ranges near_critical(double Pc, double vc, double Tc, int n) {
  const double R = 1000.0 * Pc * vc / (0.27 * Tc);
  Ranges g;
  g.T = axis(0.95 * Tc - 273.15, 1.05 * Tc - 273.15, n, false);
  g.P = axis(0.8 * Pc, 1.2 * Pc, n, false);
  g.v = axis(0.5 * vc, 2.0 * vc, n, true);
  g.h = axis(-5.0 * R * Tc, 5.0 * R * Tc, n, false);
  g.s = axis(-5.0 * R, 5.0 * R, n, false);
  g.x = axis(0.0, 1.0, 3, false);
  return g;
}

// The calls of one job of one fluid over one set of ranges.
inline void sweep_job(const Exports &ex, Family family, int32_t fluid, int32_t job,
                      const Ranges &g, SweepVisitor &visitor) {
  // Index of the two given values of each job in P v T u h s x.
  static constexpr int pair[9][2] = {{0, 0}, {2, 0}, {2, 1}, {2, 5}, {2, 6},
                                     {0, 1}, {0, 4}, {0, 5}, {0, 6}};
  const std::vector<double> *axis_of[7] = {&g.P, &g.v, &g.T, nullptr, &g.h, &g.s, &g.x};
  for (double a : *axis_of[pair[job][0]])
    for (double b : *axis_of[pair[job][1]]) {
      FluidCall c{family, fluid, job, 1, {0, 0, 0, 0, 0, 0, 0}};
      c.in[pair[job][0]] = a;
      c.in[pair[job][1]] = b;
      visitor.call(text("fluid %d %c=%.9g %c=%.9g", fluid, "PvTuhsx"[pair[job][0]], a,
                        "PvTuhsx"[pair[job][1]], b),
                   [&ex, c](SweepOutputs &out) { run_fluid(ex, c, out); });
    }
}

inline void fluid_family(const Exports &ex, const char *name, Family family, int32_t model,
                         int32_t fluids, int n, SweepVisitor &visitor) {
  for (int32_t job = 1; job <= 8; ++job) {
    if (!visitor.row(text("%s job %d", name, job))) continue;
    for (int32_t fluid = 1; fluid <= fluids; ++fluid) {
      double Pc = 0, vc = 0, Tc = 0;
      int32_t m = model, f = fluid;
      ex.critx(&m, &f, &Pc, &vc, &Tc);
      sweep_job(ex, family, fluid, job, ranges(Pc, vc, Tc, n), visitor);
      sweep_job(ex, family, fluid, job, near_critical(Pc, vc, Tc, n), visitor);
    }
    visitor.end_row();
  }
}

// ---- critical constants ------------------------------------------------------
inline void critical_constants(const Exports &ex, SweepVisitor &visitor) {
  if (!visitor.row("CRITX")) return;
  for (int32_t model = 0; model <= 6; ++model)
    for (int32_t fluid = -1; fluid <= 30; ++fluid)
      visitor.call(text("model %d fluid %d", model, fluid), [&ex, model, fluid](SweepOutputs &out) {
        int32_t m = model, f = fluid;
        double c[3] = {-1.0, -1.0, -1.0};
        ex.critx(&m, &f, &c[0], &c[1], &c[2]);
        append(out, c, 3);
      });
  visitor.end_row();
}

// ---- the other models --------------------------------------------------------
inline void ideal_gases(const Exports &ex, int n, SweepVisitor &visitor) {
  for (int32_t input = 1; input <= 3; ++input) {
    if (!visitor.row(text("NGASX input %d", input))) continue;
    const std::vector<double> values = axis(-1e6, 1e6, 8 * n, false);
    for (int32_t species = 0; species <= 13; ++species)
      for (int32_t scale = 1; scale <= 4; ++scale)
        for (double value : values)
          visitor.call(text("species %d scale %d value %.9g", species, scale, value),
                       [&ex, input, species, scale, value](SweepOutputs &out) {
                         int32_t sp = species, in = input, sc = scale, status = 0;
                         double r[7] = {input == 1 ? value : 300.0, 0, input == 2 ? value : 0,
                                        input == 3 ? value : 0, 0, 0, 0};
                         ex.ngasx(&sp, &in, &sc, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6],
                                  &status);
                         append(out, r, 7);
                         out.push_back(status);
                       });
    visitor.end_row();
  }
}

inline void air(const Exports &ex, int n, SweepVisitor &visitor) {
  for (int32_t input = 1; input <= 6; ++input) {
    if (!visitor.row(text("AIRX input %d", input))) continue;
    const std::vector<double> values = axis(-1e5, 1e5, 8 * n, false);
    const std::vector<double> small = axis(1e-30, 1e30, 4 * n, true);
    for (int32_t scale = 1; scale <= 4; ++scale)
      for (int32_t basis = 1; basis <= 2; ++basis)
        for (const auto *set : {&values, &small})
          for (double value : *set)
            visitor.call(text("scale %d basis %d value %.9g", scale, basis, value),
                         [&ex, input, scale, basis, value](SweepOutputs &out) {
                           int32_t in = input, sc = scale, ba = basis, status = 0;
                           double r[8] = {};
                           r[input - 1] = value;
                           ex.airx(&in, &sc, &ba, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6],
                                   &r[7], &status);
                           append(out, r, 8);
                           out.push_back(status);
                         });
    visitor.end_row();
  }
}

inline void psychrometrics(const Exports &ex, int n, SweepVisitor &visitor) {
  // The given pairs of jobs 1..8, as indices into T Twet P ht w phi Tdew.
  static constexpr int pair[8][2] = {{0, 4}, {0, 5}, {0, 1}, {0, 3},
                                     {3, 4}, {3, 5}, {4, 5}, {0, 6}};
  const std::vector<double> T = axis(-100.0, 250.0, n, false), ht = axis(-200.0, 2000.0, n, false),
                            w = axis(1e-7, 10.0, n, true), phi = axis(-10.0, 120.0, n, false);
  const std::vector<double> *axis_of[7] = {&T, &T, nullptr, &ht, &w, &phi, &T};
  for (int32_t job = 1; job <= 8; ++job) {
    if (!visitor.row(text("PSYCHROX job %d", job))) continue;
    for (int32_t unit = 1; unit <= 2; ++unit)
      for (double P : {0.101325, 0.01, 2.0})
        for (double a : *axis_of[pair[job - 1][0]])
          for (double b : *axis_of[pair[job - 1][1]]) {
            // The given values are made here, so that the call itself does
            // no arithmetic of the caller's.
            std::array<float, 18> given{};
            given[2] = float(unit == 1 ? P : P * 145.0377);
            given[pair[job - 1][0]] = float(a);
            given[pair[job - 1][1]] = float(b);
            visitor.call(text("unit %d P=%g %.9g %.9g", unit, P, a, b),
                         [&ex, job, unit, given](SweepOutputs &out) {
                           int32_t jb = job, un = unit, status = 0;
                           std::array<float, 18> f = given;
                           ex.psychrox(&jb, &un, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6],
                                       &f[7], &f[8], &f[9], &f[10], &f[11], &f[12], &f[13], &f[14],
                                       &f[15], &f[16], &f[17], &status);
                           append(out, f.data(), 18);
                           out.push_back(status);
                         });
          }
    visitor.end_row();
  }
}

inline void charts(const Exports &ex, int n, SweepVisitor &visitor) {
  const std::vector<double> Tr = axis(0.01, 10.0, 2 * n, true), Pr = axis(1e-6, 200.0, 2 * n, true);
  const std::vector<double> omegas = axis(-0.999, 1.999, std::max(n / 3, 3), false);
  if (visitor.row("ZMTP_EXPORT")) {
    for (double omega : omegas)
      for (double t : Tr)
        for (double p : Pr)
          visitor.call(text("Tr=%.9g Pr=%.9g omega=%.9g", t, p, omega),
                       [&ex, t, p, omega](SweepOutputs &out) {
                         double tr = t, pr = p, om = omega, o[12] = {};
                         int32_t phase = 0;
                         ex.zmtp(&tr, &pr, &om, &phase, o, o + 1, o + 2, o + 3, o + 4, o + 5,
                                 o + 6, o + 7, o + 8, o + 9, o + 10, o + 11);
                         append(out, o, 12);
                         out.push_back(phase);
                       });
    visitor.end_row();
  }
  for (int32_t option = 1; option <= 2; ++option) {
    if (!visitor.row(text("ZMTPX_EXPORT option %d", option))) continue;
    const std::vector<double> &given = option == 1 ? Tr : Pr;
    for (double omega : omegas)
      for (double g : given)
        visitor.call(text("%s=%.9g omega=%.9g", option == 1 ? "Tr" : "Pr", g, omega),
                     [&ex, option, g, omega](SweepOutputs &out) {
                       int32_t op = option, phase = 0;
                       double tr = option == 1 ? g : 0.0, pr = option == 2 ? g : 0.0, om = omega,
                              x = 0.5, o[32] = {};
                       ex.zmtpx(&op, &tr, &pr, &om, &x, &phase, o, o + 1, o + 2, o + 3, o + 4,
                                o + 5, o + 6, o + 7, o + 8, o + 9, o + 10, o + 11, o + 12, o + 13,
                                o + 14, o + 15, o + 16, o + 17, o + 18, o + 19, o + 20, o + 21,
                                o + 22, o + 23, o + 24, o + 25, o + 26, o + 27, o + 28, o + 29,
                                o + 30, o + 31);
                       append(out, o, 32);
                       out.push_back(phase);
                     });
    visitor.end_row();
  }
}

// Processes of every kind and selector from one state 1 per model, the given
// value of state 2 on an axis of its own.
inline void processes(const Exports &ex, int n, SweepVisitor &visitor) {
  struct Start {
    int32_t model, fluid;
    double T, P;
  };
  static constexpr Start starts[] = {{1, 2, 20.0, 0.2}, {1, 20, 20.0, 1.0}, {2, 2, 20.0, 0.2},
                                     {3, 0, 300.0, 1.0}, {4, 5, 300.0, 0.1}, {5, 0, 300.0, 0.1}};
  for (int32_t model = 1; model <= 5; ++model) {
    if (!visitor.row(text("PROCESSX model %d", model))) continue;
    for (const Start &start : starts) {
      if (start.model != model) continue;
      std::array<double, 6> s1 = {start.T, 1.0, start.P, 0.0, 0.0, 0.0};  // T v P u h s
      if (model <= 3) {
        int32_t job = 1, unit = 1, phase = 0, status = 0, fluid = start.fluid;
        double x = 0;
        double &T = s1[0], &v = s1[1], &P = s1[2], &u = s1[3], &h = s1[4], &s = s1[5];
        if (model == 3) ex.steamx(&job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
        else if (model == 2) ex.freonx(&fluid, &job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
        else ex.arpetx(&fluid, &job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
      }
      // State 2's given value: T, P, v, s, u, h.
      const std::vector<double> given[6] = {axis(-200.0, 2000.0, n, false), axis(1e-4, 100.0, n, true),
                                            axis(1e-4, 100.0, n, true),     axis(-5.0, 15.0, n, false),
                                            axis(-500.0, 5000.0, n, false), axis(-500.0, 5000.0, n, false)};
      for (int32_t kind = 1; kind <= 9; ++kind)
        for (int32_t selector = 1; selector <= 6; ++selector)
          for (double value : given[selector - 1])
            visitor.call(
                text("fluid %d kind %d selector %d value %.9g", start.fluid, kind, selector, value),
                [&ex, model, fluid = start.fluid, kind, selector, value, s1](SweepOutputs &out) {
                  int32_t k = kind, sel = selector, unused = 0, md = model, fl = fluid, status = 0;
                  double nn = 1.3, B = -0.5;
                  std::array<double, 6> a = s1;
                  double s2[6] = {};
                  s2[std::array<int, 6>{0, 2, 1, 5, 3, 4}[selector - 1]] = value;
                  double work[4] = {}, Pp[50] = {}, vp[50] = {}, Tp[50] = {}, sp[50] = {};
                  ex.processx(&k, &sel, &unused, &nn, &B, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5],
                              &s2[0], &s2[1], &s2[2], &s2[3], &s2[4], &s2[5], &work[0], &work[1],
                              &work[2], &work[3], Pp, vp, Tp, sp, &md, &fl, &status);
                  append(out, s2, 6);
                  append(out, work, 4);
                  append(out, Pp, 50);
                  append(out, vp, 50);
                  append(out, Tp, 50);
                  append(out, sp, 50);
                  out.push_back(status);
                });
    }
    visitor.end_row();
  }
}

}  // namespace sweep_detail

// Every row of the sweep with n points per axis (plus the special values).
inline void SweepAll(const Exports &ex, int n, SweepVisitor &visitor) {
  using namespace sweep_detail;
  fluid_family(ex, "STEAMX", Family::kWater, 3, 1, n, visitor);
  fluid_family(ex, "FREONX", Family::kRefrigerant, 2, 12, n, visitor);
  fluid_family(ex, "ARPETX", Family::kMultiFluid, 1, 28, n, visitor);
  critical_constants(ex, visitor);
  ideal_gases(ex, n, visitor);
  air(ex, n, visitor);
  psychrometrics(ex, n, visitor);
  charts(ex, n, visitor);
  processes(ex, n, visitor);
}

}  // namespace brimo_tools
