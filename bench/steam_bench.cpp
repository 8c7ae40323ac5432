// STEAMX per job in liquid, vapour, supercritical and two-phase states.
// Each state is computed once from (T, P) or (T, x); every job is then timed
// with its own pair taken from that state.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "brimo_tables.h"

namespace {

struct State {
  double P, v, T, u, h, s, x;
};

State make_state(int32_t job, double T, double P, double x) {
  int32_t unit = 1, phase, status;
  State a{P, 0, T, 0, 0, 0, x};
  STEAMX(&job, &unit, &a.P, &a.v, &a.T, &a.u, &a.h, &a.s, &a.x, &phase, &status);
  return a;
}

void run_job(benchmark::State &bs, State given, int32_t job) {
  int32_t unit = 1, phase = 0, status = 0;
  for (auto _ : bs) {
    State a = given;
    STEAMX(&job, &unit, &a.P, &a.v, &a.T, &a.u, &a.h, &a.s, &a.x, &phase, &status);
    benchmark::DoNotOptimize(a);
  }
  if (status != 0) bs.SkipWithError("refused");
}

const char *kJobNames[] = {"", "1_TP", "2_Tv", "3_Ts", "4_Tx", "5_Pv", "6_Ph", "7_Ps", "8_Px"};

int register_all() {
  struct Region { const char *name; int32_t job; double T, P, x; };
  const Region regions[] = {
      {"liquid", 1, 150.0, 5.0, 0},
      {"vapour", 1, 250.0, 1.0, 0},
      {"supercritical", 1, 500.0, 30.0, 0},
      {"two_phase", 4, 150.0, 0, 0.4},
  };
  for (const auto &r : regions) {
    const State s = make_state(r.job, r.T, r.P, r.x);
    for (int32_t job = 1; job <= 8; ++job) {
      const bool two_phase = r.job == 4;
      if (two_phase && job == 1) continue;          // (T, P) fixes no state in the dome
      if (!two_phase && (job == 4 || job == 8)) continue;  // no quality
      const std::string name = std::string("STEAMX/") + r.name + "/job" + kJobNames[job];
      benchmark::RegisterBenchmark(name.c_str(), run_job, s, job);
    }
  }
  return 0;
}

const int kRegistered = register_all();

}  // namespace
