// Saturation through the exports: ARPETX jobs 8 (P, x) and 4 (T, x) for
// R-134a, carbon dioxide, nitrogen and ammonia, and STEAMX jobs 8 and 4 for
// water.  Each row cycles through eight saturation pressures (temperatures)
// spread from near the triple point to near the critical point, so that the
// time is an average over the line rather than one favoured point.
// Also (T, P) and (P, h) of both exports over the same spread of states.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "brimo_tables.h"

namespace {

constexpr int kPoints = 8;

struct Fluid {
  const char *name;
  int32_t number;  // multi-fluid number; 0 for water through STEAMX
  double Tlo, Thi;  // K: a span of the saturation line
};

const Fluid kFluids[] = {
    {"R-134a", 2, 175.0, 370.0},
    {"CO2", 13, 218.0, 303.0},
    {"nitrogen", 4, 64.0, 125.0},
    {"ammonia", 1, 197.0, 403.0},
    {"water", 0, 274.0, 645.0},
};

struct Call {
  double P, v, T, u, h, s, x;
};

// One export call with unit code 1 (T in C).
int32_t call(const Fluid &f, int32_t job, Call &c) {
  int32_t unit = 1, phase = 0, status = 0, fluid = f.number;
  if (f.number == 0)
    STEAMX(&job, &unit, &c.P, &c.v, &c.T, &c.u, &c.h, &c.s, &c.x, &phase, &status);
  else
    ARPETX(&fluid, &job, &unit, &c.P, &c.v, &c.T, &c.u, &c.h, &c.s, &c.x, &phase, &status);
  return status;
}

double temperature(const Fluid &f, int i) {
  return f.Tlo + (f.Thi - f.Tlo) * i / (kPoints - 1) - 273.15;
}

// Saturation from (T, x) (job 4) or (P, x) (job 8).
void run_sat(benchmark::State &bs, const Fluid &f, int32_t job) {
  double given[kPoints];
  for (int i = 0; i < kPoints; ++i) {
    Call c{0, 0, temperature(f, i), 0, 0, 0, 0.4};
    call(f, 4, c);
    given[i] = job == 4 ? c.T : c.P;
  }
  int i = 0, refused = 0;
  for (auto _ : bs) {
    Call c{0, 0, 0, 0, 0, 0, 0.4};
    (job == 4 ? c.T : c.P) = given[i];
    refused += call(f, job, c) != 0;
    benchmark::DoNotOptimize(c);
    i = (i + 1) % kPoints;
  }
  if (refused) bs.SkipWithError("refused");
}

// Single-phase (T, P) (job 1) and (P, h) (job 6): liquid at twice the
// saturation pressure and vapour at half of it, alternating.
void run_single(benchmark::State &bs, const Fluid &f, int32_t job) {
  Call given[kPoints];
  for (int i = 0; i < kPoints; ++i) {
    Call sat{0, 0, temperature(f, i), 0, 0, 0, 0.0};
    call(f, 4, sat);
    Call c{sat.P * (i % 2 == 0 ? 2.0 : 0.5), 0, sat.T, 0, 0, 0, 0};
    call(f, 1, c);
    given[i] = c;
  }
  int i = 0, refused = 0;
  for (auto _ : bs) {
    Call c = given[i];
    refused += call(f, job, c) != 0;
    benchmark::DoNotOptimize(c);
    i = (i + 1) % kPoints;
  }
  if (refused) bs.SkipWithError("refused");
}

int register_all() {
  for (const Fluid &f : kFluids) {
    const std::string ex = f.number == 0 ? "STEAMX" : "ARPETX";
    const struct {
      const char *tag;
      int32_t job;
      bool sat;
    } rows[] = {{"Px", 8, true}, {"Tx", 4, true}, {"TP", 1, false}, {"Ph", 6, false}};
    for (const auto &r : rows) {
      const std::string name = "Sat/" + ex + "/" + r.tag + "/" + f.name;
      if (r.sat)
        benchmark::RegisterBenchmark(name.c_str(), run_sat, f, r.job)->Unit(benchmark::kMicrosecond);
      else
        benchmark::RegisterBenchmark(name.c_str(), run_single, f, r.job)
            ->Unit(benchmark::kMicrosecond);
    }
  }
  return 0;
}

const int kRegistered = register_all();

}  // namespace
