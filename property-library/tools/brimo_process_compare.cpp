// Compares PROCESSX of two builds of the shared library over a table of
// processes: the real-fluid models (several fluids each; the ideal-gas
// species and air are in brimo_compare's PROCESSX rows), ordinary start states
// (water also cold, near its density maximum and frozen, at 1 atm and
// above), kinds 1 to 9, selectors 1 to 6, ordinary ends around state 1
// (water's kinds 8 and 9 also with exponents and slopes of its liquid).
// Every value the call writes is compared, state 2, W, Q, Wflow, Qflow,
// the 50 path points and the status, to the bit (NaN equal to NaN).
// Prints the calls and the changed calls per model and kind, the changes
// listed (up to a limit per model and kind): start, kind, selector, given
// value, old and new status, T2, the path's T range and whether it runs one
// way (in T, or in P for kind 4); then the time per
// call of each build per model and kind and over all, measured side by side
// in the same run (each call the least of three runs of each build, taken
// in turn), and their ratio.
//
// Usage: brimo_process_compare old.so new.so [examples per model and kind,
//                              default 3]
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "opened_exports.h"

namespace {

using brimo_tools::Exports;

struct Start {
  int32_t model, fluid;
  double T, P;
};

struct Result {
  double s2[6], work[4], Pp[50], vp[50], Tp[50], sp[50];
  int32_t status;
};

struct Call {
  int32_t model, fluid, kind, selector;
  double s1[6];  // T v P u h s
  double value;
  double n = 1.3, B = -0.5;
};

bool same(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameResult(const Result &a, const Result &b) {
  if (a.status != b.status) return false;
  const double *x = a.s2, *y = b.s2;
  const int count = (sizeof(Result) - sizeof(int32_t)) / sizeof(double);
  for (int i = 0; i < count; ++i)
    if (!same(x[i], y[i])) return false;
  return true;
}

Result run(const Exports &ex, const Call &c, double &seconds) {
  Result r{};
  int32_t k = c.kind, sel = c.selector, unused = 0, md = c.model, fl = c.fluid;
  double n = c.n, B = c.B;
  double a[6];
  std::copy(c.s1, c.s1 + 6, a);
  double s2[6] = {};  // T v P u h s
  s2[std::array<int, 6>{0, 2, 1, 5, 3, 4}[c.selector - 1]] = c.value;
  const auto t0 = std::chrono::steady_clock::now();
  ex.processx(&k, &sel, &unused, &n, &B, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &s2[0], &s2[1],
              &s2[2], &s2[3], &s2[4], &s2[5], &r.work[0], &r.work[1], &r.work[2], &r.work[3], r.Pp,
              r.vp, r.Tp, r.sp, &md, &fl, &r.status);
  seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::copy(s2, s2 + 6, r.s2);
  return r;
}

// State 1 by job 1 of the real fluid's own export at (T, P).
bool stateOne(const Exports &ex, const Start &st, double s1[6]) {
  double T = st.T, P = st.P, v = 0, u = 0, h = 0, s = 0, x = 0;
  int32_t job = 1, unit = 1, phase = 0, status = 0, fluid = st.fluid;
  if (st.model == 3) ex.steamx(&job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
  else if (st.model == 2) ex.freonx(&fluid, &job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
  else if (st.model == 1) ex.arpetx(&fluid, &job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
  else
    return false;  // the gases: see the sweep's PROCESSX rows (brimo_compare)
  if (status != 0) return false;
  s1[0] = T, s1[1] = v, s1[2] = P, s1[3] = u, s1[4] = h, s1[5] = s;
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s old.so new.so [examples]\n", argv[0]);
    return 2;
  }
  Exports oldEx, newEx;
  if (!brimo_tools::OpenExports(argv[1], oldEx) || !brimo_tools::OpenExports(argv[2], newEx))
    return 2;
  const int examples = argc > 3 ? std::atoi(argv[3]) : 3;

  std::vector<Start> starts;
  for (double T : {-15.0, -5.0, 1.0, 2.0, 3.0, 3.5, 5.0, 10.0, 25.0, 100.0, 300.0, 500.0})
    for (double P : {0.101325, 1.0, 5.0}) starts.push_back({3, 0, T, P});
  for (int fluid : {1, 2, 5, 10, 15, 20, 25})
    for (auto TP : {std::pair{20.0, 0.2}, {20.0, 1.0}, {-20.0, 0.5}, {150.0, 3.0}})
      starts.push_back({1, fluid, TP.first, TP.second});
  for (int fluid = 1; fluid <= 12; ++fluid)
    for (auto TP : {std::pair{20.0, 0.2}, {-20.0, 0.1}, {30.0, 1.0}})
      starts.push_back({2, fluid, TP.first, TP.second});

  std::vector<Call> calls;
  for (const Start &st : starts) {
    double s1[6];
    if (!stateOne(oldEx, st, s1)) continue;
    const double T1 = s1[0], v1 = s1[1], P1 = s1[2], u1 = s1[3], h1 = s1[4], S1 = s1[5];
    const std::vector<double> given[6] = {
        {T1 - 20, T1 - 5, T1 - 1, T1 + 1, T1 + 5, T1 + 50},
        {P1 * 0.5, P1 * 0.9, P1 * 1.1, P1 * 3, P1 * 10},
        {v1 * 0.5, v1 * 0.99, v1 * 1.01, v1 * 2},
        {S1 - 0.1, S1 - 0.01, S1 + 0.01, S1 + 0.1},
        {u1 - 20, u1 - 2, u1 + 2, u1 + 20, u1 + 200},
        {h1 - 20, h1 - 2, h1 + 2, h1 + 20, h1 + 200}};
    for (int32_t kind = 1; kind <= 9; ++kind)
      for (int32_t sel = 1; sel <= 6; ++sel)
        for (double value : given[sel - 1]) {
          Call c{st.model, st.fluid, kind, sel, {}, value};
          std::copy(s1, s1 + 6, c.s1);
          calls.push_back(c);
          // The liquid's own scales: an exponent and a slope that keep
          // water's liquid a liquid over these ends.
          if (st.model == 3 && (kind == 8 || kind == 9))
            for (double nb : {1e4, -1e4, 1e5, -1e5, 1e6, -1e6}) {
              c.n = c.B = nb;
              calls.push_back(c);
            }
        }
  }

  struct Tally {
    int calls = 0, changed = 0;
    double oldSeconds = 0.0, newSeconds = 0.0;
  };
  std::map<std::pair<int, int>, Tally> tally;  // by (model, kind)
  std::map<std::pair<int, int>, int> shown;
  double oldSeconds = 0.0, newSeconds = 0.0;
  int changed = 0, gained = 0, lost = 0;
  for (const Call &c : calls) {
    auto &t = tally[{c.model, c.kind}];
    // The least of three runs of each build, taken in turn.
    double oldBest = HUGE_VAL, newBest = HUGE_VAL;
    Result a{}, b{};
    for (int pass = 0; pass < 3; ++pass) {
      double seconds = 0.0;
      a = run(oldEx, c, seconds);
      oldBest = std::min(oldBest, seconds);
      seconds = 0.0;
      b = run(newEx, c, seconds);
      newBest = std::min(newBest, seconds);
    }
    t.oldSeconds += oldBest, t.newSeconds += newBest;
    ++t.calls;
    if (sameResult(a, b)) continue;
    ++t.changed, ++changed;
    if (a.status == 0 && b.status != 0) ++lost;
    if (a.status != 0 && b.status == 0) ++gained;
    if (shown[{c.model, c.kind}]++ >= examples) continue;
    const auto range = [](const Result &r) {
      return std::pair{*std::min_element(r.Tp, r.Tp + 50), *std::max_element(r.Tp, r.Tp + 50)};
    };
    const auto ra = range(a), rb = range(b);
    // Whether the path runs one way in T (an isobar) or P (an isentrope).
    const auto inOrder = [&c](const Result &r) {
      const double *value = c.kind == 4 ? r.Pp : r.Tp;
      const double direction = value[49] - value[0];
      for (int i = 1; i < 50; ++i) {
        const double step = value[i] - value[i - 1];
        if (direction >= 0 ? step < -1e-9 * std::fabs(value[i]) : step > 1e-9 * std::fabs(value[i]))
          return 0;
      }
      return 1;
    };
    std::printf(
        "  model %d fluid %d kind %d sel %d n/B %g: T1 %.6g P1 %.6g given %.9g | old st %d T2 %.9g "
        "P2 %.6g path T %.6g..%.6g in order %d | new st %d T2 %.9g P2 %.6g path T %.6g..%.6g "
        "in order %d\n",
        c.model, c.fluid, c.kind, c.selector, c.kind == 8 ? c.n : c.B, c.s1[0], c.s1[2], c.value, a.status, a.s2[0],
        a.s2[2], ra.first, ra.second, inOrder(a), b.status, b.s2[0], b.s2[2], rb.first, rb.second,
        inOrder(b));
  }
  std::printf("model kind calls changed us/call old new new/old\n");
  for (const auto &[key, t] : tally) {
    std::printf("%5d %4d %5d %7d %10.2f %6.2f %7.3f\n", key.first, key.second, t.calls, t.changed,
                1e6 * t.oldSeconds / t.calls, 1e6 * t.newSeconds / t.calls,
                t.newSeconds / t.oldSeconds);
    oldSeconds += t.oldSeconds, newSeconds += t.newSeconds;
  }
  std::printf("calls %zu changed %d (refused before, answered now %d; answered before, refused "
              "now %d)\n",
              calls.size(), changed, gained, lost);
  std::printf("time per call: old %.2f us, new %.2f us, new/old %.3f\n",
              1e6 * oldSeconds / calls.size(), 1e6 * newSeconds / calls.size(),
              newSeconds / oldSeconds);
  return 0;
}
