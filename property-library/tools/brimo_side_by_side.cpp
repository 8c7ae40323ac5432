// Times the single-state calls of the benchmarks (STEAMX per job in liquid,
// vapour, supercritical and two-phase states, FREONX per job for R-12 and
// R-22, ARPETX jobs 1, 6 and 8 for four fluids) with two or more builds of
// the shared library in one run: each call is timed in short batches that
// alternate between the builds, so the machine's other work falls on all of
// them alike.  Prints per call the time of each build (ns per call: the
// tenth percentile of its batches, since the batches the machine's other work
// falls on are the slow ones) and its ratio to the first build's.  The given values of every call come from the
// first build.
//
// The caller's exception flags on each call are all clear (`clear`, what a
// program that has done no floating-point work of its own has), all set
// (`set`, what most programs have after their first arithmetic), or as the
// program has them (`asis`).
// Usage: brimo_side_by_side [--flags=clear|set|asis] [--rounds=N] [--filter=text]
//                           first.so [other.so ...]
#include <xmmintrin.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "brimo_codes.h"
#include "brimo_tables.h"
#include "opened_exports.h"

namespace {

using brimo_tools::Exports;

struct Given {
  double P = 0, v = 0, T = 0, u = 0, h = 0, s = 0, x = 0;
};

enum class Family { kWater, kRefrigerant, kMultiFluid };

struct Case {
  std::string name;
  Family family;
  int32_t fluid, job, unit;
  Given given;
};

int32_t call(const Exports &ex, Family family, int32_t fluid, int32_t job, int32_t unit, Given &g) {
  int32_t phase = 0, status = 0;
  if (family == Family::kWater)
    ex.steamx(&job, &unit, &g.P, &g.v, &g.T, &g.u, &g.h, &g.s, &g.x, &phase, &status);
  else if (family == Family::kRefrigerant)
    ex.freonx(&fluid, &job, &unit, &g.P, &g.v, &g.T, &g.u, &g.h, &g.s, &g.x, &phase, &status);
  else
    ex.arpetx(&fluid, &job, &unit, &g.P, &g.v, &g.T, &g.u, &g.h, &g.s, &g.x, &phase, &status);
  return status;
}

// The full state from job 1 (T, P) or job 4 (T, x) by the first build.
Given state_of(const Exports &ex, Family family, int32_t fluid, int32_t unit, int32_t job, double T,
               double second) {
  Given g;
  g.T = T;
  if (job == BRIMO_JOB_TP) g.P = second; else g.x = second;
  call(ex, family, fluid, job, unit, g);
  return g;
}

const char *const kJobNames[] = {"", "1_TP", "2_Tv", "3_Ts", "4_Tx", "5_Pv", "6_Ph", "7_Ps", "8_Px"};

// The calls of bench/steam_bench.cpp, freon_bench.cpp and multifluid_bench.cpp.
std::vector<Case> cases(const Exports &ex) {
  std::vector<Case> all;
  struct Region { const char *name; int32_t job; double T, second; };
  const Region water[] = {{"liquid", 1, 150.0, 5.0}, {"vapour", 1, 250.0, 1.0},
                          {"supercritical", 1, 500.0, 30.0}, {"two_phase", 4, 150.0, 0.4}};
  for (const Region &r : water) {
    const Given g = state_of(ex, Family::kWater, 0, BRIMO_UNIT_SI_MASS, r.job, r.T, r.second);
    const bool dome = r.job == BRIMO_JOB_TX;
    for (int32_t job = 1; job <= 8; ++job) {
      if (dome ? job == BRIMO_JOB_TP : job == BRIMO_JOB_TX || job == BRIMO_JOB_PX) continue;
      all.push_back({std::string("STEAMX/") + r.name + "/job" + kJobNames[job], Family::kWater, 0,
                     job, BRIMO_UNIT_SI_MASS, g});
    }
  }
  for (int32_t ir : {2, 6}) {
    const Given vapour = state_of(ex, Family::kRefrigerant, ir, BRIMO_UNIT_ENGLISH_MASS, 1, 100.0, 50.0);
    const Given dome = state_of(ex, Family::kRefrigerant, ir, BRIMO_UNIT_ENGLISH_MASS, 4, 20.0, 0.4);
    for (int32_t job : {1, 2, 3, 5, 6, 7})
      all.push_back({"FREONX/" + std::to_string(ir) + "/vapour/job" + kJobNames[job],
                     Family::kRefrigerant, ir, job, BRIMO_UNIT_ENGLISH_MASS, vapour});
    for (int32_t job : {2, 3, 4, 5, 6, 7, 8})
      all.push_back({"FREONX/" + std::to_string(ir) + "/two_phase/job" + kJobNames[job],
                     Family::kRefrigerant, ir, job, BRIMO_UNIT_ENGLISH_MASS, dome});
  }
  {
    Given liquid = state_of(ex, Family::kRefrigerant, 2, BRIMO_UNIT_ENGLISH_MASS, 4, 0.0, 0.0);
    liquid.P = 100.0;
    for (int32_t job : {6, 7})
      all.push_back({std::string("FREONX/2/liquid/job") + kJobNames[job], Family::kRefrigerant, 2,
                     job, BRIMO_UNIT_ENGLISH_MASS, liquid});
  }
  struct Point { int32_t fluid; double T, P, Px; const char *name; };
  const Point points[] = {{3, -150.0, 1.0, 1.0, "methane"},
                          {2, 50.0, 0.5, 0.5, "R-134a"},
                          {13, 60.0, 10.0, 5.0, "CO2"},
                          {1, 20.0, 5.0, 0.8, "ammonia"}};
  for (int32_t job : {1, 6, 8})
    for (const Point &p : points) {
      Given g = state_of(ex, Family::kMultiFluid, p.fluid, BRIMO_UNIT_SI_MASS, 1, p.T, p.P);
      const double h = g.h;
      g = Given{};
      g.P = job == BRIMO_JOB_PX ? p.Px : p.P;
      g.T = p.T;
      g.h = h;
      g.x = 0.4;
      all.push_back({std::string("ARPETX/") + p.name + "/job" + kJobNames[job], Family::kMultiFluid,
                     p.fluid, job, BRIMO_UNIT_SI_MASS, g});
    }
  return all;
}

enum class CallerFlags { kClear, kSet, kAsIs };

// ns per call over a batch of n calls.
double batch_ns(const Exports &ex, const Case &c, int n, CallerFlags flags) {
  constexpr unsigned kFlags = 0x3Fu;
  if (flags == CallerFlags::kClear) _mm_setcsr(_mm_getcsr() & ~kFlags);
  if (flags == CallerFlags::kSet) _mm_setcsr(_mm_getcsr() | kFlags);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) {
    Given g = c.given;
    call(ex, c.family, c.fluid, c.job, c.unit, g);
    asm volatile("" : : "r"(&g) : "memory");
  }
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(end - start).count() / n;
}

double tenth_percentile(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 10];
}

}  // namespace

int main(int argc, char **argv) {
  CallerFlags flags = CallerFlags::kClear;
  int rounds = 201;
  std::string filter;
  std::vector<const char *> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--flags=clear") flags = CallerFlags::kClear;
    else if (a == "--flags=set") flags = CallerFlags::kSet;
    else if (a == "--flags=asis") flags = CallerFlags::kAsIs;
    else if (a.rfind("--rounds=", 0) == 0) rounds = std::atoi(a.c_str() + 9);
    else if (a.rfind("--filter=", 0) == 0) filter = a.substr(9);
    else if (a.rfind("--", 0) == 0) rounds = 0;  // an unknown option: the usage
    else paths.push_back(argv[i]);
  }
  if (paths.empty() || rounds < 1) {
    std::fprintf(stderr,
                 "usage: brimo_side_by_side [--flags=clear|set|asis] [--rounds=N] [--filter=text] "
                 "first.so [other.so ...]\n");
    return 2;
  }
  std::vector<Exports> builds(paths.size());
  for (size_t b = 0; b < paths.size(); ++b)
    if (!brimo_tools::OpenExports(paths[b], builds[b])) return 2;

  std::printf("%-34s", "call (ns per call)");
  for (size_t b = 0; b < paths.size(); ++b) std::printf(" %9s%zu", "build", b);
  for (size_t b = 1; b < paths.size(); ++b) std::printf("  %5zu/0", b);
  std::printf("\n");
  std::vector<std::vector<double>> ratio_logs(paths.size());
  for (const Case &c : cases(builds[0])) {
    if (c.name.find(filter) == std::string::npos) continue;
    // Every build answers as the first does, or the comparison is void.
    for (size_t b = 0; b < builds.size(); ++b) {
      Given g = c.given;
      if (call(builds[b], c.family, c.fluid, c.job, c.unit, g) != 0)
        std::printf("%s: build %zu refuses\n", c.name.c_str(), b);
    }
    // A batch of about 20 us: warm up, then size it from the first build.
    for (const Exports &ex : builds) batch_ns(ex, c, 200, flags);
    const int n = std::clamp(int(2e4 / batch_ns(builds[0], c, 200, flags)), 10, 1000);
    std::vector<std::vector<double>> ns(builds.size());
    for (int r = 0; r < rounds; ++r)
      for (size_t k = 0; k < builds.size(); ++k) {
        const size_t b = (k + r) % builds.size();  // each build first in turn
        ns[b].push_back(batch_ns(builds[b], c, n, flags));
      }
    std::printf("%-34s", c.name.c_str());
    std::vector<double> med(builds.size());
    for (size_t b = 0; b < builds.size(); ++b) std::printf(" %10.1f", med[b] = tenth_percentile(ns[b]));
    for (size_t b = 1; b < builds.size(); ++b) {
      std::printf("  %7.3f", med[b] / med[0]);
      ratio_logs[b].push_back(std::log(med[b] / med[0]));
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  for (size_t b = 1; b < builds.size(); ++b) {
    double sum = 0;
    for (double l : ratio_logs[b]) sum += l;
    if (!ratio_logs[b].empty())
      std::printf("build %zu / build 0, geometric mean over %zu calls: %.3f\n", b,
                  ratio_logs[b].size(), std::exp(sum / ratio_logs[b].size()));
  }
  return 0;
}
