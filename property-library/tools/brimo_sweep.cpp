// Times the calls of every export of a shared library over grids of given
// values (the models' ranges, far beyond them, about the critical point and
// special values), and prints per export and job (or input, option, process
// model) the slowest call.  Each call's time is the least of five runs, so
// that a call interrupted by the machine's other work does not count as
// slow; the slowest few of every row are timed so.  The library is opened
// with dlopen, as an outside caller would, so the same program times any
// build of it.
// Usage: brimo_sweep [library] [points per axis, default 24] [row filter]
//   row filter: run only the rows whose name starts with it (e.g. ARPETX).
#include <algorithm>
#include <array>
#include <cstdarg>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "brimo_tables.h"
#include "opened_exports.h"

namespace {

brimo_tools::Exports ex;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kSpecial[] = {kNaN, kInf, -kInf, 0.0, -1.0, 1e300, -1e300, 4.9e-324};

// An axis: n values from lo to hi (logarithmic when `log`), then the
// special values.
std::vector<double> axis(double lo, double hi, int n, bool log) {
  std::vector<double> a;
  for (int i = 0; i < n; ++i) {
    const double f = n > 1 ? double(i) / (n - 1) : 0.0;
    a.push_back(log ? lo * std::pow(hi / lo, f) : lo + (hi - lo) * f);
  }
  a.insert(a.end(), std::begin(kSpecial), std::end(kSpecial));
  return a;
}

double ms_of(const std::function<void()> &call) {
  const auto start = std::chrono::steady_clock::now();
  call();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// One row of the table: the calls of one export and job.
struct Row {
  explicit Row(std::string row_name = "") : name(std::move(row_name)) {}
  std::string name;
  long calls = 0;
  struct Timed {
    double ms;
    std::string given;
    std::function<void()> call;
  };
  std::vector<Timed> slowest;  // the slowest few on one run

  void add(const std::string &given, std::function<void()> call) {
    const double ms = ms_of(call);
    ++calls;
    constexpr size_t kKept = 4;
    if (slowest.size() == kKept && ms <= slowest.back().ms) return;
    slowest.push_back({ms, given, std::move(call)});
    std::sort(slowest.begin(), slowest.end(), [](const Timed &a, const Timed &b) { return a.ms > b.ms; });
    if (slowest.size() > kKept) slowest.pop_back();
  }
  void report() {
    double worst = 0.0;
    std::string given;
    for (Timed &t : slowest) {
      double least = t.ms;
      for (int i = 0; i < 4; ++i) least = std::min(least, ms_of(t.call));
      if (least > worst) {
        worst = least;
        given = t.given;
      }
    }
    std::printf("%-24s %8ld calls  slowest %9.4f ms  %s\n", name.c_str(), calls, worst, given.c_str());
    std::fflush(stdout);
  }
};

const char *filter = "";
bool wanted(const std::string &name) { return name.rfind(filter, 0) == 0; }

std::string text(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string text(const char *format, ...) {
  char buffer[400];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// ---- real fluids ------------------------------------------------------------
struct FluidCall {
  int32_t family, fluid, job, unit;
  double in[7];  // P v T u h s x
};

void run_fluid(const FluidCall &c) {
  int32_t fluid = c.fluid, job = c.job, unit = c.unit, phase = 0, status = 0;
  double r[7];
  std::memcpy(r, c.in, sizeof r);
  if (c.family == 0)
    ex.steamx(&job, &unit, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &phase, &status);
  else if (c.family == 1)
    ex.freonx(&fluid, &job, &unit, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &phase, &status);
  else
    ex.arpetx(&fluid, &job, &unit, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &phase, &status);
}

// The ranges of a fluid in SI per unit mass (T in C): from its critical
// point, with R estimated as Pc vc / (0.27 Tc).
struct Ranges {
  std::vector<double> T, P, v, h, s, x;
};

Ranges ranges(double Pc, double vc, double Tc, int n) {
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
Ranges near_critical(double Pc, double vc, double Tc, int n) {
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

void sweep_fluid(int32_t family, int32_t fluid, const Ranges &g, std::vector<Row> &rows) {
  // Index of the two given values of each job in P v T u h s x.
  const int pair[9][2] = {{0, 0}, {2, 0}, {2, 1}, {2, 5}, {2, 6}, {0, 1}, {0, 4}, {0, 5}, {0, 6}};
  const std::vector<double> *axis_of[7] = {&g.P, &g.v, &g.T, nullptr, &g.h, &g.s, &g.x};
  for (int32_t job = 1; job <= 8; ++job) {
    Row &row = rows[job - 1];
    for (double a : *axis_of[pair[job][0]])
      for (double b : *axis_of[pair[job][1]]) {
        FluidCall c{family, fluid, job, 1, {0, 0, 0, 0, 0, 0, 0}};
        c.in[pair[job][0]] = a;
        c.in[pair[job][1]] = b;
        row.add(text("fluid %d %c=%.9g %c=%.9g", fluid, "PvTuhsx"[pair[job][0]], a,
                     "PvTuhsx"[pair[job][1]], b),
                [c] { run_fluid(c); });
      }
  }
}

void fluid_family(const char *name, int32_t family, int32_t model, int32_t fluids, int n) {
  std::vector<Row> rows(8);
  for (int job = 1; job <= 8; ++job) rows[job - 1].name = text("%s job %d", name, job);
  if (!wanted(rows[0].name)) return;
  for (int32_t fluid = 1; fluid <= fluids; ++fluid) {
    double Pc = 0, vc = 0, Tc = 0;
    int32_t m = model, f = fluid;
    ex.critx(&m, &f, &Pc, &vc, &Tc);
    sweep_fluid(family, fluid, ranges(Pc, vc, Tc, n), rows);
    sweep_fluid(family, fluid, near_critical(Pc, vc, Tc, n), rows);
  }
  for (Row &row : rows) row.report();
}

// ---- the other models --------------------------------------------------------
void ideal_gases(int n) {
  for (int32_t input = 1; input <= 3; ++input) {
    Row row(text("NGASX input %d", input));
    if (!wanted(row.name)) continue;
    const std::vector<double> values = axis(-1e6, 1e6, 8 * n, false);
    for (int32_t species = 0; species <= 13; ++species)
      for (int32_t scale = 1; scale <= 4; ++scale)
        for (double value : values)
          row.add(text("species %d scale %d value %.9g", species, scale, value), [=] {
            int32_t sp = species, in = input, sc = scale, status = 0;
            double r[7] = {input == 1 ? value : 300.0, 0, input == 2 ? value : 0, input == 3 ? value : 0, 0, 0, 0};
            ex.ngasx(&sp, &in, &sc, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &status);
          });
    row.report();
  }
}

void air(int n) {
  for (int32_t input = 1; input <= 6; ++input) {
    Row row(text("AIRX input %d", input));
    if (!wanted(row.name)) continue;
    const std::vector<double> values = axis(-1e5, 1e5, 8 * n, false);
    const std::vector<double> small = axis(1e-30, 1e30, 4 * n, true);
    for (int32_t scale = 1; scale <= 4; ++scale)
      for (int32_t basis = 1; basis <= 2; ++basis)
        for (const auto *set : {&values, &small})
          for (double value : *set)
            row.add(text("scale %d basis %d value %.9g", scale, basis, value), [=] {
              int32_t in = input, sc = scale, ba = basis, status = 0;
              double r[8] = {};
              r[input - 1] = value;
              ex.airx(&in, &sc, &ba, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &r[7], &status);
            });
    row.report();
  }
}

void psychrometrics(int n) {
  // The given pairs of jobs 1..8, as indices into T Twet P ht w phi Tdew.
  const int pair[8][2] = {{0, 4}, {0, 5}, {0, 1}, {0, 3}, {3, 4}, {3, 5}, {4, 5}, {0, 6}};
  const std::vector<double> T = axis(-100.0, 250.0, n, false), ht = axis(-200.0, 2000.0, n, false),
                            w = axis(1e-7, 10.0, n, true), phi = axis(-10.0, 120.0, n, false);
  const std::vector<double> *axis_of[7] = {&T, &T, nullptr, &ht, &w, &phi, &T};
  for (int32_t job = 1; job <= 8; ++job) {
    Row row(text("PSYCHROX job %d", job));
    if (!wanted(row.name)) continue;
    for (int32_t unit = 1; unit <= 2; ++unit)
      for (double P : {0.101325, 0.01, 2.0})
        for (double a : *axis_of[pair[job - 1][0]])
          for (double b : *axis_of[pair[job - 1][1]])
            row.add(text("unit %d P=%g %.9g %.9g", unit, P, a, b), [=] {
              int32_t jb = job, un = unit, status = 0;
              float f[18] = {};
              f[2] = float(unit == 1 ? P : P * 145.0377);
              f[pair[job - 1][0]] = float(a);
              f[pair[job - 1][1]] = float(b);
              ex.psychrox(&jb, &un, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8],
                          &f[9], &f[10], &f[11], &f[12], &f[13], &f[14], &f[15], &f[16], &f[17],
                          &status);
            });
    row.report();
  }
}

void charts(int n) {
  const std::vector<double> Tr = axis(0.01, 10.0, 2 * n, true), Pr = axis(1e-6, 200.0, 2 * n, true);
  const std::vector<double> omegas = axis(-0.999, 1.999, std::max(n / 3, 3), false);
  Row row("ZMTP_EXPORT");
  if (wanted(row.name)) {
    for (double omega : omegas)
      for (double t : Tr)
        for (double p : Pr)
          row.add(text("Tr=%.9g Pr=%.9g omega=%.9g", t, p, omega), [=] {
            double tr = t, pr = p, om = omega, o[12];
            int32_t phase = 0;
            ex.zmtp(&tr, &pr, &om, &phase, o, o + 1, o + 2, o + 3, o + 4, o + 5, o + 6, o + 7, o + 8,
                    o + 9, o + 10, o + 11);
          });
    row.report();
  }
  for (int32_t option = 1; option <= 2; ++option) {
    Row sat(text("ZMTPX_EXPORT option %d", option));
    if (!wanted(sat.name)) continue;
    const std::vector<double> &given = option == 1 ? Tr : Pr;
    for (double omega : omegas)
      for (double g : given)
        sat.add(text("%s=%.9g omega=%.9g", option == 1 ? "Tr" : "Pr", g, omega), [=] {
          int32_t op = option, phase = 0;
          double tr = option == 1 ? g : 0.0, pr = option == 2 ? g : 0.0, om = omega, x = 0.5, o[32];
          ex.zmtpx(&op, &tr, &pr, &om, &x, &phase, o, o + 1, o + 2, o + 3, o + 4, o + 5, o + 6, o + 7,
                   o + 8, o + 9, o + 10, o + 11, o + 12, o + 13, o + 14, o + 15, o + 16, o + 17, o + 18,
                   o + 19, o + 20, o + 21, o + 22, o + 23, o + 24, o + 25, o + 26, o + 27, o + 28,
                   o + 29, o + 30, o + 31);
        });
    sat.report();
  }
}

// Processes of every kind and selector from one state 1 per model, the given
// value of state 2 on an axis of its own.
void processes(int n) {
  struct Start {
    int32_t model, fluid;
    double T, P;
  };
  const Start starts[] = {{1, 2, 20.0, 0.2}, {1, 20, 20.0, 1.0}, {2, 2, 20.0, 0.2},
                          {3, 0, 300.0, 1.0}, {4, 5, 300.0, 0.1}, {5, 0, 300.0, 0.1}};
  for (int32_t model = 1; model <= 5; ++model) {
    Row row(text("PROCESSX model %d", model));
    if (!wanted(row.name)) continue;
    for (const Start &start : starts) {
      if (start.model != model) continue;
      double s1[6] = {start.T, 1.0, start.P, 0.0, 0.0, 0.0};  // T v P u h s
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
            row.add(text("fluid %d kind %d selector %d value %.9g", start.fluid, kind, selector, value), [=] {
              int32_t k = kind, sel = selector, unused = 0, md = model, fl = start.fluid, status = 0;
              double nn = 1.3, B = -0.5, a[6];
              std::memcpy(a, s1, sizeof a);
              double s2[6] = {};
              s2[std::array<int, 6>{0, 2, 1, 5, 3, 4}[selector - 1]] = value;
              double W, Q, Wf, Qf, Pp[50], vp[50], Tp[50], sp[50];
              ex.processx(&k, &sel, &unused, &nn, &B, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &s2[0],
                          &s2[1], &s2[2], &s2[3], &s2[4], &s2[5], &W, &Q, &Wf, &Qf, Pp, vp, Tp, sp,
                          &md, &fl, &status);
            });
    }
    row.report();
  }
}

}  // namespace

int main(int argc, char **argv) {
  const char *path = argc > 1 ? argv[1] : BRIMO_TABLES_SO;
  const int n = argc > 2 ? std::atoi(argv[2]) : 24;
  if (argc > 3) filter = argv[3];
  if (n < 2) {
    std::fprintf(stderr, "usage: brimo_sweep [library] [points per axis] [row filter]\n");
    return 2;
  }
  if (!brimo_tools::OpenExports(path, ex)) return 2;

  fluid_family("STEAMX", 0, 3, 1, n);
  fluid_family("FREONX", 1, 2, 12, n);
  fluid_family("ARPETX", 2, 1, 28, n);
  ideal_gases(n);
  air(n);
  psychrometrics(n);
  charts(n);
  processes(n);
  return 0;
}
