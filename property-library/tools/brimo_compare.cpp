// Compares two builds of the shared library call by call, over the sweep's
// grid (every export, brimo_sweep's calls) and the near-critical grid of the
// round trips (job 1 at the grid's (T, P), then jobs 5, 6 and 7 from each
// single-phase answer, unit 2, for every multi-fluid and refrigerant), and
// prints per export and job:
// - the calls, the states each build answers, the states the old build
//   answers and the new one refuses (lost) and the other way round; a
//   refused real-fluid call whose old answer was another state (it did not
//   keep a given value, or it is single-phase and the old build's own job 1
//   at its (T, P) gives another volume) is counted apart ("other"), not as
//   lost;
// - the largest relative change of a value between two answers outside the
//   critical region, with its call: |new - old| / max(|new|, |old|, floor)
//   over every real the call writes (both NaN: no change; one NaN:
//   infinite), and the calls whose phase code or status differs.  The floor
//   is the fluid's own scale for the values whose zero is a convention (a
//   real fluid's u and h: R Tc, its s: R, in the call's units, R taken from
//   the old build's dilute gas at Tc; its T: 1), 1 for every value of the
//   other exports, 0 for a real fluid's P, v and x.  A real-fluid call
//   lies in the critical region when the old answer's T and P both lie
//   within 5 % of the fluid's critical constants (CRITX); the other exports
//   have none;
// then per export the slowest call of each build (the least of five runs
// of the slowest few calls of each row).  Ends with the totals and whether no answered
// state was lost, no value outside the critical region moved by more than
// 1e-9 relative and every call took at most 1 ms (exit code 0 only then).
//
// Usage: brimo_compare old.so [new.so, default this build] [points per axis,
//                      default 24] [row filter]
//   row filter: only the rows whose name starts with it (e.g. ARPETX, or
//   near for the near-critical grid).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "brimo_codes.h"
#include "brimo_tables.h"
#include "near_critical_grid.h"
#include "opened_exports.h"
#include "sweep_calls.h"

namespace {

using brimo_tools::Exports;
using brimo_tools::SweepCall;
using brimo_tools::SweepOutputs;

constexpr double kCriticalRegion = 0.05;  // relative to Tc and Pc
constexpr double kChangeLimit = 1e-9;
constexpr double kCallLimitMs = 1.0;

// The two builds; `current` is the one the sweep's calls reach (they hold a
// reference to it) and is switched between them for each call.
Exports g_old, g_new, current;

enum class Kind { kWater, kRefrigerant, kMultiFluid, kOther };

// Where a row's outputs keep what: the real-fluid calls write P v T u h s x
// phase status; every other export's last output is its status (phase code
// for the charts).
struct RowKind {
  Kind kind = Kind::kOther;
  bool status_is_phase = false;  // the charts: 0 is refused
  bool kelvin = false;           // T in K (unit 2), else C (unit 1)
};

RowKind kind_of(const std::string &row) {
  RowKind k;
  const bool near = row.rfind("near-critical ", 0) == 0;
  const std::string name = near ? row.substr(14) : row;
  k.kelvin = near;
  if (name.rfind("STEAMX", 0) == 0) k.kind = Kind::kWater;
  else if (name.rfind("FREONX", 0) == 0) k.kind = Kind::kRefrigerant;
  else if (name.rfind("ARPETX", 0) == 0) k.kind = Kind::kMultiFluid;
  k.status_is_phase = name.rfind("ZMTP", 0) == 0;
  return k;
}

bool answered(const RowKind &k, const SweepOutputs &out) {
  if (out.empty()) return false;
  if (k.kind == Kind::kOther) {
    if (k.status_is_phase) return out.back() != 0.0;
    return out.size() == 3 ? out[0] != -1.0 : out.back() == 0.0;  // CRITX writes nothing when refused
  }
  return int(out[7]) != BRIMO_PHASE_NONE && out[8] == 0.0;
}

double relative_change(double a, double b, double floor) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0.0 : HUGE_VAL;
  if (a == b) return 0.0;
  if (std::isinf(a) || std::isinf(b)) return HUGE_VAL;
  return std::fabs(a - b) / std::max({std::fabs(a), std::fabs(b), floor});
}

struct Critical {
  double Pc = 0, Tc = 0;
};

std::map<std::pair<int, int>, Critical> g_critical;  // (model, fluid)

Critical critical_of(int32_t model, int32_t fluid) {
  auto it = g_critical.find({model, fluid});
  if (it != g_critical.end()) return it->second;
  double Pc = 0, vc = 0, Tc = 0;
  int32_t m = model, f = fluid;
  g_old.critx(&m, &f, &Pc, &vc, &Tc);
  return g_critical[{model, fluid}] = Critical{Pc, Tc};
}

int32_t model_of(const RowKind &k) {
  return k.kind == Kind::kWater ? 3 : k.kind == Kind::kRefrigerant ? 2 : 1;
}

// The gas constant of a real fluid in the call's units (unit 2 in the
// near-critical rows, else 1): P v / T of the old build's state at Tc and
// 1e-6 Pc, where the gas is ideal to parts in 1e6; 0 when it refuses.
std::map<std::pair<int, int>, double> g_gas_constant;  // (model, fluid), unit by row

double gas_constant(const RowKind &k, int32_t fluid) {
  const int32_t model = model_of(k);
  const int key_fluid = (k.kelvin ? 100 : 0) + (model == 3 ? 1 : fluid);
  auto it = g_gas_constant.find({model, key_fluid});
  if (it != g_gas_constant.end()) return it->second;
  const Critical c = critical_of(model, model == 3 ? 1 : fluid);
  int32_t f = fluid, job = BRIMO_JOB_TP, unit = k.kelvin ? BRIMO_UNIT_SI_MOLE : BRIMO_UNIT_SI_MASS;
  int32_t phase = 0, status = -1;
  double P = 1e-6 * c.Pc, v = 0, T = k.kelvin ? c.Tc : c.Tc - 273.15, u = 0, h = 0, s = 0, x = 0;
  if (model == 3) g_old.steamx(&job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
  else if (model == 2) g_old.freonx(&f, &job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
  else g_old.arpetx(&f, &job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
  // Under unit 2 the water and multi-fluid families give a molar density.
  const bool density = k.kelvin && k.kind != Kind::kRefrigerant;
  const double Pv = density ? P / v : P * v;
  const double R = status == 0 && phase != BRIMO_PHASE_NONE ? 1000.0 * Pv / c.Tc : 0.0;
  return g_gas_constant[{model, key_fluid}] = std::isfinite(R) && R > 0.0 ? R : 0.0;
}

// The floor of output i of a row (see the head of the file).
double floor_of(const RowKind &k, int32_t fluid, size_t i) {
  if (k.kind == Kind::kOther) return 1.0;
  switch (i) {  // P v T u h s x
    case 2: return 1.0;
    case 3:
    case 4: return std::max(1.0, gas_constant(k, fluid) * critical_of(model_of(k), model_of(k) == 3 ? 1 : fluid).Tc);
    case 5: return std::max(1.0, gas_constant(k, fluid));
    default: return 0.0;
  }
}

// The job of a real-fluid row ("... job 5"), 0 for the others.
int job_of(const std::string &row) {
  const size_t at = row.rfind("job ");
  return at == std::string::npos ? 0 : std::atoi(row.c_str() + at + 4);
}

// Whether a real fluid's old answer was another state than the one asked
// for: a refused call writes nothing, so the new build's outputs are the
// given values, and the old answer did not keep one of them; or the old
// answer is single-phase and the old build's own job 1 at its (T, P) gives
// another volume (a state on a branch job 1 does not take there).
bool old_answer_was_another_state(const RowKind &k, int32_t fluid, int job,
                                  const SweepOutputs &old_out, const SweepOutputs &refused) {
  static constexpr int pair[9][2] = {{0, 0}, {2, 0}, {2, 1}, {2, 5}, {2, 6},
                                     {0, 1}, {0, 4}, {0, 5}, {0, 6}};
  if (k.kind == Kind::kOther || job < 1 || job > 8 || old_out.size() < 9 || refused.size() < 7)
    return false;
  for (int i : pair[job]) {
    const double a = old_out[i], b = refused[i];
    if (relative_change(a, b, floor_of(k, fluid, i)) > kChangeLimit) return true;
  }
  const int phase = int(old_out[7]);
  if (job == BRIMO_JOB_TP ||
      !(phase == BRIMO_PHASE_DENSE || phase == BRIMO_PHASE_COMPRESSED_LIQUID ||
        phase == BRIMO_PHASE_SUPERHEATED_VAPOUR))
    return false;
  int32_t f = fluid, j = BRIMO_JOB_TP, unit = k.kelvin ? BRIMO_UNIT_SI_MOLE : BRIMO_UNIT_SI_MASS;
  int32_t ph = 0, status = -1;
  double P = old_out[0], v = 0, T = old_out[2], u = 0, h = 0, s = 0, x = 0;
  if (k.kind == Kind::kWater) g_old.steamx(&j, &unit, &P, &v, &T, &u, &h, &s, &x, &ph, &status);
  else if (k.kind == Kind::kRefrigerant) g_old.freonx(&f, &j, &unit, &P, &v, &T, &u, &h, &s, &x, &ph, &status);
  else g_old.arpetx(&f, &j, &unit, &P, &v, &T, &u, &h, &s, &x, &ph, &status);
  constexpr double kSameVolume = 1e-7;
  return status == 0 && ph != BRIMO_PHASE_NONE && relative_change(v, old_out[1], 0.0) > kSameVolume;
}

bool in_critical_region(const RowKind &k, int fluid, const SweepOutputs &out) {
  if (k.kind == Kind::kOther || out.size() < 3) return false;
  const int32_t model = model_of(k);
  const Critical c = critical_of(model, k.kind == Kind::kWater ? 1 : fluid);
  const double T = k.kelvin ? out[2] : out[2] + 273.15;
  return std::fabs(out[0] / c.Pc - 1.0) <= kCriticalRegion &&
         std::fabs(T / c.Tc - 1.0) <= kCriticalRegion;
}

double ms_of(const Exports &build, const SweepCall &fn, SweepOutputs &out) {
  current = build;
  out.clear();
  const auto start = std::chrono::steady_clock::now();
  fn(out);
  const auto end = std::chrono::steady_clock::now();
  current = g_old;
  return std::chrono::duration<double, std::milli>(end - start).count();
}

std::string print_outputs(const SweepOutputs &out) {
  std::string s;
  for (size_t i = 0; i < out.size() && i < 9; ++i) s += brimo_tools::sweep_detail::text(" %.10g", out[i]);
  if (out.size() > 9) s += " ...";
  return s;
}

class Comparison : public brimo_tools::SweepVisitor {
 public:
  explicit Comparison(std::string filter) : filter_(std::move(filter)) {}

  bool row(const std::string &name) override {
    if (name.rfind(filter_, 0) != 0) return false;
    row_ = Row{};
    row_.name = name;
    kind_ = kind_of(name);
    return true;
  }

  void call(const std::string &given, SweepCall fn) override {
    SweepOutputs a, b;
    const double ms_old = ms_of(g_old, fn, a);
    const double ms_new = ms_of(g_new, fn, b);
    ++row_.calls;
    const bool old_answers = answered(kind_, a), new_answers = answered(kind_, b);
    row_.old_answered += old_answers;
    row_.new_answered += new_answers;
    int fluid = 0;
    std::sscanf(given.c_str(), "fluid %d", &fluid);
    if (old_answers && !new_answers) {
      if (old_answer_was_another_state(kind_, fluid, job_of(row_.name), a, b)) {
        if (++row_.other <= 3)
          row_.notes.push_back("  refused, old answer was another state: " + given + "\n    old" +
                               print_outputs(a) + "\n    new" + print_outputs(b));
      } else if (++row_.lost <= 3) {
        row_.notes.push_back("  lost: " + given + "\n    old" + print_outputs(a) + "\n    new" + print_outputs(b));
      }
    }
    if (!old_answers && new_answers) ++row_.gained;
    if (old_answers && new_answers) {
      const bool critical = in_critical_region(kind_, fluid, a);
      // Phase and status at the end of a real fluid's outputs, the status
      // (or the chart's phase) at the end of the others'; CRITX has none.
      const size_t codes = kind_.kind != Kind::kOther ? 2 : a.size() == 3 ? 0 : 1;
      bool codes_differ = a.size() != b.size();
      double change = 0.0;
      for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (i + codes >= a.size()) codes_differ |= a[i] != b[i];
        else change = std::max(change, relative_change(a[i], b[i], floor_of(kind_, fluid, i)));
      }
      if (codes_differ) ++(critical ? row_.codes_changed_critical : row_.codes_changed);
      if (critical) {
        ++row_.critical;
        row_.worst_critical = std::max(row_.worst_critical, change);
      } else if (change > row_.worst || (codes_differ && row_.worst_call.empty())) {
        row_.worst = std::max(row_.worst, change);
        row_.worst_call = given + "\n    old" + print_outputs(a) + "\n    new" + print_outputs(b);
      }
    }
    keep_slowest(slowest_[row_.name].old_build, given, fn, ms_old);
    keep_slowest(slowest_[row_.name].new_build, given, fn, ms_new);
  }

  void end_row() override {
    std::printf("%-26s %7ld %7ld %7ld %5ld %5ld %6ld %7ld %9.2e %6ld %9.2e %5ld\n", row_.name.c_str(),
                row_.calls, row_.old_answered, row_.new_answered, row_.lost, row_.other, row_.gained,
                row_.codes_changed, row_.worst, row_.critical, row_.worst_critical,
                row_.codes_changed_critical);
    if (row_.worst > kChangeLimit) std::printf("  largest change: %s\n", row_.worst_call.c_str());
    for (const std::string &n : row_.notes) std::printf("%s\n", n.c_str());
    std::fflush(stdout);
    total_lost_ += row_.lost;
    total_other_ += row_.other;
    total_codes_changed_ += row_.codes_changed;
    total_worst_ = std::max(total_worst_, row_.worst);
  }

  // The slowest call of each export and build: the slowest few of each row
  // (export and job) timed again, the slowest of them.
  double report_slowest() {
    std::printf("\n%-26s %10s %10s  call\n", "export", "old ms", "new ms");
    struct Worst {
      double old_ms = 0.0, new_ms = 0.0;
      std::string given_old, given_new;
    };
    std::map<std::string, Worst> per_export;
    for (auto &[row, kept] : slowest_) {
      Worst &w = per_export[export_of(row)];
      std::string given_old, given_new;
      const double old_ms = slowest_of(g_old, kept.old_build, given_old);
      const double new_ms = slowest_of(g_new, kept.new_build, given_new);
      if (old_ms > w.old_ms) w.old_ms = old_ms, w.given_old = given_old;
      if (new_ms > w.new_ms) w.new_ms = new_ms, w.given_new = given_new;
    }
    double worst = 0.0;
    for (auto &[name, w] : per_export) {
      const double worst_old = w.old_ms, worst_new = w.new_ms;
      const std::string &given_old = w.given_old, &given_new = w.given_new;
      std::printf("%-26s %10.4f %10.4f  new: %s%s%s\n", name.c_str(), worst_old, worst_new,
                  given_new.c_str(), given_old == given_new ? "" : "; old: ",
                  given_old == given_new ? "" : given_old.c_str());
      worst = std::max(worst, worst_new);
    }
    return worst;
  }

  long lost() const { return total_lost_; }
  long other() const { return total_other_; }
  long codes_changed() const { return total_codes_changed_; }
  double worst() const { return total_worst_; }

 private:
  struct Row {
    std::string name;
    long calls = 0, old_answered = 0, new_answered = 0, lost = 0, other = 0, gained = 0;
    long codes_changed = 0, critical = 0, codes_changed_critical = 0;
    double worst = 0.0, worst_critical = 0.0;
    std::string worst_call;
    std::vector<std::string> notes;
  };
  struct Timed {
    double ms;
    std::string given;
    SweepCall fn;
  };

  struct Slowest {
    std::vector<Timed> old_build, new_build;  // the slowest few of each
  };

  // The slowest of the kept calls, each the least of five runs.
  static double slowest_of(const Exports &build, const std::vector<Timed> &kept, std::string &given) {
    double worst = 0.0;
    for (const Timed &t : kept) {
      double least = HUGE_VAL;
      SweepOutputs out;
      for (int i = 0; i < 5; ++i) least = std::min(least, ms_of(build, t.fn, out));
      if (least > worst) worst = least, given = t.given;
    }
    return worst;
  }

  static std::string export_of(const std::string &row) {
    const bool near = row.rfind("near-critical ", 0) == 0;
    const std::string name = near ? row.substr(14) : row;
    return name.substr(0, name.find(' '));
  }

  void keep_slowest(std::vector<Timed> &kept, const std::string &given, const SweepCall &fn, double ms) {
    constexpr size_t kKept = 4;
    if (kept.size() == kKept && ms <= kept.back().ms) return;
    kept.push_back({ms, row_.name + ": " + given, fn});
    std::sort(kept.begin(), kept.end(), [](const Timed &x, const Timed &y) { return x.ms > y.ms; });
    if (kept.size() > kKept) kept.pop_back();
  }

  std::string filter_;
  Row row_;
  RowKind kind_;
  std::map<std::string, Slowest> slowest_;
  long total_lost_ = 0, total_other_ = 0, total_codes_changed_ = 0;
  double total_worst_ = 0.0;
};

// The near-critical grid: job 1 at each (T, P), then jobs 5, 6 and 7 from
// the single-phase states the old build answers (the new one's where the old
// refuses), as the round-trip test calls them.
void near_critical(const char *name, int32_t model, int32_t fluids,
                   const brimo_tools::NearCriticalGrid &grid, brimo_tools::SweepVisitor &visitor) {
  const bool refrigerant = model == 2;
  auto call = [refrigerant](int32_t fluid, int32_t job, const double in[7], SweepOutputs &out) {
    int32_t f = fluid, j = job, unit = BRIMO_UNIT_SI_MOLE, phase = -1, status = -1;
    double r[7];
    std::copy(in, in + 7, r);
    if (refrigerant)
      current.freonx(&f, &j, &unit, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &phase, &status);
    else
      current.arpetx(&f, &j, &unit, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &phase, &status);
    out.insert(out.end(), r, r + 7);
    out.push_back(phase);
    out.push_back(status);
  };
  auto single = [](const SweepOutputs &o) {
    const int phase = int(o[7]);
    return o[8] == 0.0 && (phase == BRIMO_PHASE_DENSE || phase == BRIMO_PHASE_COMPRESSED_LIQUID ||
                           phase == BRIMO_PHASE_SUPERHEATED_VAPOUR);
  };
  // The job-1 answers of every fluid, for the rows of jobs 5 to 7.
  std::vector<std::pair<int32_t, SweepOutputs>> states;
  using brimo_tools::sweep_detail::text;
  if (visitor.row(text("near-critical %s job 1", name))) {
    for (int32_t fluid = 1; fluid <= fluids; ++fluid) {
      const Critical c = critical_of(model, fluid);
      for (double pr : grid.pr)
        for (double tr : grid.tr) {
          const double in[7] = {pr * c.Pc, 0, tr * c.Tc, 0, 0, 0, 0.5};
          const SweepCall fn = [call, fluid, in](SweepOutputs &out) { call(fluid, BRIMO_JOB_TP, in, out); };
          visitor.call(text("fluid %d P/Pc=%.9g T/Tc=%.9g", fluid, pr, tr), fn);
          SweepOutputs a, b;
          ms_of(g_old, fn, a);
          ms_of(g_new, fn, b);
          if (single(a)) states.push_back({fluid, a});
          else if (single(b)) states.push_back({fluid, b});
        }
    }
    visitor.end_row();
  }
  for (int32_t job : {BRIMO_JOB_PV, BRIMO_JOB_PH, BRIMO_JOB_PS}) {
    if (!visitor.row(text("near-critical %s job %d", name, job))) continue;
    for (const auto &[fluid, ref] : states) {
      double in[7] = {ref[0], 0, -1.0, -1.0, 0, 0, 0.5};
      const int given = job == BRIMO_JOB_PV ? 1 : job == BRIMO_JOB_PH ? 4 : 5;
      in[given] = ref[given];
      visitor.call(text("fluid %d P=%.12g %c=%.12g (T %.12g K)", fluid, in[0], "PvTuhsx"[given], in[given], ref[2]),
                   [call, fluid = fluid, job, in](SweepOutputs &out) { call(fluid, job, in, out); });
    }
    visitor.end_row();
  }
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: brimo_compare old.so [new.so] [points per axis] [row filter]\n");
    return 2;
  }
  const char *new_path = argc > 2 ? argv[2] : BRIMO_TABLES_SO;
  const int n = argc > 3 ? std::atoi(argv[3]) : 24;
  const std::string filter = argc > 4 ? argv[4] : "";
  if (n < 2) return 2;
  if (!brimo_tools::OpenExports(argv[1], g_old) || !brimo_tools::OpenExports(new_path, g_new)) return 2;
  current = g_old;
  std::printf("old: %s\nnew: %s\n%d points per axis; critical region: T and P within %g %% of Tc and Pc\n\n",
              argv[1], new_path, n, 100 * kCriticalRegion);
  std::printf("%-26s %7s %7s %7s %5s %5s %6s %7s %9s %6s %9s %5s\n", "export and job", "calls", "old ok",
              "new ok", "lost", "other", "gained", "codes", "change", "crit.", "crit.chg", "codes");
  std::printf("%-26s %7s %7s %7s %5s %5s %6s %7s %9s %6s %9s %5s\n", "", "", "", "", "", "state", "",
              "changed", "outside", "calls", "", "crit.");
  Comparison comparison(filter);
  brimo_tools::SweepAll(current, n, comparison);
  near_critical("ARPETX", 1, 28, brimo_tools::NearCriticalBelow(), comparison);
  near_critical("FREONX", 2, 12, brimo_tools::NearCriticalBelowAndFarAbove(), comparison);
  const double slowest = comparison.report_slowest();
  std::printf("\nstates lost: %ld (refused where the old answer was another state: %ld);\n"
              "phase or status changed outside the critical region: %ld;\n"
              "largest relative change outside the critical region: %.3g (limit %g);\n"
              "slowest call of the new build: %.4f ms (limit %g ms)\n",
              comparison.lost(), comparison.other(), comparison.codes_changed(), comparison.worst(), kChangeLimit,
              slowest, kCallLimitMs);
  const bool ok = comparison.lost() == 0 && comparison.codes_changed() == 0 &&
                  comparison.worst() <= kChangeLimit && slowest <= kCallLimitMs;
  std::printf("%s\n", ok ? "no lost state, no change beyond the limit, every call within 1 ms"
                         : "SEE ABOVE: a limit is broken");
  return ok ? 0 : 1;
}
