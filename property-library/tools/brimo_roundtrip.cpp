// Round trips over the whole domain of the three real-fluid families, run by
// hand (not by CTest).  For every fluid of STEAMX, FREONX and ARPETX and
// every unit code 1..4 it makes reference states: job 1 over a grid of
// (T, P) across the fluid's range (kept where job 1 answers a single-phase
// state with T and P as given, not held to the range or the line), job 2
// over the same T and the span of those states' volumes (states job 2
// answers, whether or not job 1 finds them), job 4 over T from the bottom
// of the range to Tc and job 8 over P up to Pc, both at x = 0, 0.37 and 1.
// Each reference state is then given back to every job with its own pair,
// as the library wrote it (jobs 4 and 8 only for saturated states and
// mixtures; job 1 also gets the state's x).  A trip is
//   same     the answer is the reference state: T (in K), P and v within
//            1e-5 relative, h and s within 1e-5 relative plus 1e-6 of the
//            largest |h| or |s| of the fluid's references in that unit;
//   refused  the export refuses the pair (phase 0);
//   wrong    any other answer.
// Also printed: the slowest call per export and job among the trips, each
// of the slowest few timed again as the least of five runs, and a few
// refused and wrong trips per family and job.
//
// The ranges (SI, T in K): water 233.15 K (-40 C) to 1294 K (2 Tc), P from
// 1.3e-5 to 100 MPa; refrigerants 0.5 Tc to 2.5 Tc, P from 1e-4 Pc to
// 10 Pc; multi-fluids their table's Ttp to Tmax, P from the larger of Ptp
// and 1e-6 Pc to Pmax.  P steps are logarithmic, T steps even.
//
// The library is opened with dlopen, so the same program runs any build.
// Usage: brimo_roundtrip [library] [points per axis, default 40] [family]
//                        [examples per family and job, default 3]
//   family: STEAMX, FREONX or ARPETX to run one family only ("all": every
//   family).
// Run time grows with the square of the points: 40 takes about half a
// minute, 80 about two minutes.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "brimo_tables.h"
#include "opened_exports.h"

namespace {

using brimo_tools::Exports;

enum Family { kWater, kRefrigerant, kMultiFluid, kFamilies };
const char *const kFamilyName[kFamilies] = {"STEAMX", "FREONX", "ARPETX"};
constexpr int kJobs = 8;
constexpr double kPsiToMPa = 0.00689475729318;

// Ttp (K), Tmax (K), Pmax (MPa), Ptp (MPa) of multi-fluids 1..28, from the
// family's fluid table.
const double kMultiFluidRange[28][4] = {
    {195.48, 800, 1000, 0.0060767256},  {169.85, 480, 70, 0.000391},
    {90.6854, 600, 200, 0.011696},      {63.148, 2000, 1000, 0.01252},
    {54.361, 450, 80, 0.00014633},      {83.804, 1200, 1000, 0.06895},
    {85.47, 600, 100, 1.685e-10},       {90.352, 625, 70, 1.13e-06},
    {103.986, 450, 260, 0.0001225},     {113.55, 600, 35, 1.9481e-08},
    {154.56, 435, 30, 0.0015},          {166, 500, 40, 0.0099999998},
    {216.592, 1100, 800, 0.5179499984}, {136.34, 435, 70, 4.8e-05},
    {172.52, 475, 68, 0.003},           {161.34, 450, 50, 0.0010749454431984865},
    {200, 1000, 50, 0.029072081203000495}, {200, 500, 50, 0.022189973814046686},
    {200, 500, 50, 0.023246935601894978}, {200, 500, 50, 0.014974028210824259},
    {171.05, 500, 200, 1.2514805988923996e-05}, {24.56, 700, 700, 0.043464},
    {159, 650, 200, 8.7832527709186331e-10}, {175.59, 1000, 200, 0.0001835},
    {187.7, 760, 170, 0.02325885584253029}, {182.33, 550, 50, 0.087837439211899945},
    {197.7, 525, 35, 0.0016602201928811401}, {68.16, 500, 100, 0.01545},
};

// A state as the exports take it: P v T u h s x, phase, status.
struct State {
  double r[7] = {};  // P v T u h s x
  int32_t phase = 0, status = 0;
};
enum { P_, V_, T_, U_, H_, S_, X_ };

struct Call {
  Family family;
  int32_t fluid, job, unit;
  State in;
};

State run(const Exports &ex, const Call &c) {
  State s = c.in;
  int32_t fluid = c.fluid, job = c.job, unit = c.unit;
  double *r = s.r;
  if (c.family == kWater)
    ex.steamx(&job, &unit, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &s.phase, &s.status);
  else if (c.family == kRefrigerant)
    ex.freonx(&fluid, &job, &unit, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &s.phase, &s.status);
  else
    ex.arpetx(&fluid, &job, &unit, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &s.phase, &s.status);
  return s;
}

double to_unit_T(double K, int unit) {
  switch (unit) {
    case 1: return K - 273.15;
    case 3: return (K - 273.15) * 1.8 + 32.0;
    case 4: return K * 1.8;
    default: return K;
  }
}
double to_kelvin(double T, int unit) {
  switch (unit) {
    case 1: return T + 273.15;
    case 3: return (T - 32.0) / 1.8 + 273.15;
    case 4: return T / 1.8;
    default: return T;
  }
}
double to_unit_P(double MPa, int unit) { return unit >= 3 ? MPa / kPsiToMPa : MPa; }

// The two given values of each job (indices into State::r).
const int kGiven[kJobs + 1][2] = {{0, 0}, {T_, P_}, {T_, V_}, {T_, S_}, {T_, X_},
                                  {P_, V_}, {P_, H_}, {P_, S_}, {P_, X_}};

bool saturated(const State &s) {
  return s.phase == 3 || s.phase == 4 || s.phase == 5 || s.phase == 8 || s.phase == 9;
}

bool close(double a, double b, double rel, double floor) {
  return std::fabs(a - b) <= rel * std::max(std::fabs(a), std::fabs(b)) + floor;
}

struct Timed {
  double ms;
  Call call;
};

struct Tally {
  long trips = 0, same = 0, refused = 0, wrong = 0;
  std::vector<std::string> refused_examples, wrong_examples;
  std::vector<Timed> slowest;  // the few slowest calls, slowest first
};

std::string describe(const Call &c, const State &ref, const State &got) {
  char b[600];
  std::snprintf(b, sizeof b,
                "fluid %d unit %d: given %.17g, %.17g (ref P %.17g v %.17g T %.17g h %.17g s %.17g x %.6g "
                "phase %d) -> P %.17g v %.17g T %.17g h %.17g s %.17g x %.6g phase %d",
                c.fluid, c.unit, c.in.r[kGiven[c.job][0]], c.in.r[kGiven[c.job][1]], ref.r[P_], ref.r[V_],
                ref.r[T_], ref.r[H_], ref.r[S_], ref.r[X_], ref.phase, got.r[P_], got.r[V_], got.r[T_],
                got.r[H_], got.r[S_], got.r[X_], got.phase);
  return b;
}

class RoundTrips {
 public:
  RoundTrips(const Exports &ex, int points, size_t examples) : ex_(ex), n_(points), examples_(examples) {}

  void family(Family f) {
    const int fluids = f == kWater ? 1 : f == kRefrigerant ? int{BRIMO_REFRIGERANT_COUNT} : int{BRIMO_MULTIFLUID_COUNT};
    for (int fluid = 1; fluid <= fluids; ++fluid)
      for (int unit = 1; unit <= 4; ++unit) fluid_unit(f, fluid, unit);
  }

  void report() {
    std::printf("%-7s %3s %10s %10s %10s %10s\n", "family", "job", "trips", "same", "refused", "wrong");
    for (int f = 0; f < kFamilies; ++f) {
      Tally total;
      for (int job = 1; job <= kJobs; ++job) {
        const Tally &t = tally_[f][job];
        if (t.trips == 0) continue;
        std::printf("%-7s %3d %10ld %10ld %10ld %10ld\n", kFamilyName[f], job, t.trips, t.same, t.refused,
                    t.wrong);
        total.trips += t.trips, total.same += t.same, total.refused += t.refused, total.wrong += t.wrong;
      }
      if (total.trips)
        std::printf("%-7s %3s %10ld %10ld %10ld %10ld\n", kFamilyName[f], "all", total.trips, total.same,
                    total.refused, total.wrong);
    }
    std::printf("\nslowest call per export and job (least of five runs, ms):\n");
    for (int f = 0; f < kFamilies; ++f) {
      double worst = 0;
      std::string worst_text;
      for (int job = 1; job <= kJobs; ++job) {
        Tally &t = tally_[f][job];
        if (t.slowest.empty()) continue;
        double best_ms = 0;
        const Call *best = nullptr;
        for (const Timed &timed : t.slowest) {
          double least = 1e300;
          for (int i = 0; i < 5; ++i) least = std::min(least, time_ms(timed.call));
          if (least > best_ms) best_ms = least, best = &timed.call;
        }
        char b[300];
        std::snprintf(b, sizeof b, "fluid %d unit %d given %.17g, %.17g", best->fluid, best->unit,
                      best->in.r[kGiven[job][0]], best->in.r[kGiven[job][1]]);
        std::printf("  %s job %d: %.3f  (%s)\n", kFamilyName[f], job, best_ms, b);
        if (best_ms > worst) worst = best_ms, worst_text = b;
      }
      if (worst > 0) std::printf("  %s slowest: %.3f ms\n", kFamilyName[f], worst);
    }
    std::printf("\nexamples (first few per family and job):\n");
    for (int f = 0; f < kFamilies; ++f)
      for (int job = 1; job <= kJobs; ++job) {
        for (const auto &e : tally_[f][job].refused_examples)
          std::printf("  %s job %d refused: %s\n", kFamilyName[f], job, e.c_str());
        for (const auto &e : tally_[f][job].wrong_examples)
          std::printf("  %s job %d wrong: %s\n", kFamilyName[f], job, e.c_str());
      }
  }

 private:
  double time_ms(const Call &c) {
    const auto start = std::chrono::steady_clock::now();
    const State s = run(ex_, c);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    sink_ += s.r[0];
    return ms;
  }

  // Runs a call, timing it, and keeps it among its row's slowest.
  State timed(const Call &c) {
    const auto start = std::chrono::steady_clock::now();
    const State s = run(ex_, c);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::vector<Timed> &slow = tally_[c.family][c.job].slowest;
    constexpr size_t kKept = 3;
    if (slow.size() < kKept || ms > slow.back().ms) {
      slow.push_back({ms, c});
      std::sort(slow.begin(), slow.end(), [](const Timed &a, const Timed &b) { return a.ms > b.ms; });
      if (slow.size() > kKept) slow.pop_back();
    }
    return s;
  }

  void fluid_unit(Family f, int fluid, int unit) {
    int32_t model = f == kWater ? 3 : f == kRefrigerant ? 2 : 1, number = fluid;
    double Pc = 0, vc = 0, TcK = 0;
    ex_.critx(&model, &number, &Pc, &vc, &TcK);
    double Tlo, Thi, Plo, Phi;
    switch (f) {
      case kWater: Tlo = 233.15, Thi = 2.0 * TcK, Plo = 1.3e-5, Phi = 100.0; break;
      case kRefrigerant: Tlo = 0.5 * TcK, Thi = 2.5 * TcK, Plo = 1e-4 * Pc, Phi = 10.0 * Pc; break;
      default: {
        const double *r = kMultiFluidRange[fluid - 1];
        Tlo = r[0], Thi = r[1], Phi = r[2], Plo = std::max(r[3], 1e-6 * Pc);
      }
    }
    std::vector<State> refs;
    const auto axis = [&](double lo, double hi, int i, bool log) {
      const double t = n_ > 1 ? double(i) / (n_ - 1) : 0.0;
      return log ? lo * std::pow(hi / lo, t) : lo + (hi - lo) * t;
    };
    for (int i = 0; i < n_; ++i) {
      for (int k = 0; k < n_; ++k) {
        Call c{f, fluid, 1, unit, {}};
        c.in.r[T_] = to_unit_T(axis(Tlo, Thi, i, false), unit);
        c.in.r[P_] = to_unit_P(axis(Plo, Phi, k, true), unit);
        c.in.r[X_] = 0.5;
        const State s = run(ex_, c);
        // Refused, or a saturated answer (a mixture, or a state held to the
        // line: the line's states come from jobs 4 and 8).
        if (s.phase == 0 || saturated(s)) continue;
        if (!close(s.r[T_], c.in.r[T_], 1e-9, 0) || !close(s.r[P_], c.in.r[P_], 1e-9, 0)) continue;  // held
        refs.push_back(s);
      }
    }
    // Job 2 over T and the span of volumes (or molar densities) of job 1's
    // states: the states job 2 answers, single phase or mixtures, whether
    // or not job 1 finds them.
    if (!refs.empty()) {
      double vlo = refs[0].r[V_], vhi = vlo;
      for (const State &s : refs) vlo = std::min(vlo, s.r[V_]), vhi = std::max(vhi, s.r[V_]);
      for (int i = 0; i < n_; ++i) {
        for (int k = 0; k < n_; ++k) {
          Call c{f, fluid, 2, unit, {}};
          c.in.r[T_] = to_unit_T(axis(Tlo, Thi, i, false), unit);
          c.in.r[V_] = axis(vlo, vhi, k, true);
          const State s = run(ex_, c);
          if (s.phase == 0) continue;
          if (!close(s.r[T_], c.in.r[T_], 1e-9, 0) || !close(s.r[V_], c.in.r[V_], 1e-9, 0)) continue;  // held
          refs.push_back(s);
        }
      }
    }
    const double TcU = to_unit_T(TcK, unit), PcU = to_unit_P(Pc, unit);
    for (int i = 0; i < n_; ++i) {
      for (double x : {0.0, 0.37, 1.0}) {
        Call c4{f, fluid, 4, unit, {}};
        c4.in.r[T_] = to_unit_T(axis(Tlo, std::min(Thi, TcK), i, false), unit);
        c4.in.r[X_] = x;
        const State s4 = run(ex_, c4);
        if (s4.phase != 0 && s4.r[T_] < TcU) refs.push_back(s4);
        Call c8{f, fluid, 8, unit, {}};
        c8.in.r[P_] = to_unit_P(axis(Plo, std::min(Phi, Pc), i, true), unit);
        c8.in.r[X_] = x;
        const State s8 = run(ex_, c8);
        if (s8.phase != 0 && s8.r[P_] < PcU) refs.push_back(s8);
      }
    }
    double hmax = 0, smax = 0;
    for (const State &s : refs) hmax = std::max(hmax, std::fabs(s.r[H_])), smax = std::max(smax, std::fabs(s.r[S_]));
    for (const State &ref : refs) {
      for (int job = 1; job <= kJobs; ++job) {
        if ((job == 4 || job == 8) && !saturated(ref)) continue;
        Call c{f, fluid, job, unit, {}};
        // Arguments not given hold values far from the state's, so that a
        // job that read them would show it.
        for (double &v : c.in.r) v = 12345.0;
        c.in.r[kGiven[job][0]] = ref.r[kGiven[job][0]];
        c.in.r[kGiven[job][1]] = ref.r[kGiven[job][1]];
        if (job == 1) c.in.r[X_] = ref.r[X_];
        const State got = timed(c);
        Tally &t = tally_[f][job];
        ++t.trips;
        if (got.phase == 0) {
          ++t.refused;
          if (t.refused_examples.size() < examples_) t.refused_examples.push_back(describe(c, ref, got));
          continue;
        }
        constexpr double kRel = 1e-5, kFloor = 1e-6;
        const bool same = close(to_kelvin(got.r[T_], unit), to_kelvin(ref.r[T_], unit), kRel, 0) &&
                          close(got.r[P_], ref.r[P_], kRel, 0) && close(got.r[V_], ref.r[V_], kRel, 0) &&
                          close(got.r[H_], ref.r[H_], kRel, kFloor * hmax) &&
                          close(got.r[S_], ref.r[S_], kRel, kFloor * smax);
        if (same) {
          ++t.same;
        } else {
          ++t.wrong;
          if (t.wrong_examples.size() < examples_) t.wrong_examples.push_back(describe(c, ref, got));
        }
      }
    }
  }

  const Exports &ex_;
  int n_;
  size_t examples_;
  Tally tally_[kFamilies][kJobs + 1];
  double sink_ = 0;
};

}  // namespace

int main(int argc, char **argv) {
  const char *path = argc > 1 ? argv[1] : BRIMO_TABLES_SO;
  const int points = argc > 2 ? std::max(2, std::atoi(argv[2])) : 40;
  const std::string only = argc > 3 && std::string(argv[3]) != "all" ? argv[3] : "";
  const size_t examples = argc > 4 ? size_t(std::max(0, std::atoi(argv[4]))) : 3;
  Exports ex{};
  if (!brimo_tools::OpenExports(path, ex)) return 1;
  std::printf("library %s, %d points per axis\n\n", path, points);
  const auto start = std::chrono::steady_clock::now();
  RoundTrips trips(ex, points, examples);
  for (int f = 0; f < kFamilies; ++f)
    if (only.empty() || only == kFamilyName[f]) trips.family(Family(f));
  trips.report();
  std::printf("\nrun time %.1f s\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return 0;
}
