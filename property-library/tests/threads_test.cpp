// The library from several threads at once: eight threads, each on a fluid
// of its own, must get bit for bit what one thread alone gets.
#include <gtest/gtest.h>

#include <array>
#include <barrier>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "brimo_codes.h"
#include "brimo_tables.h"

namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 40;

void put(std::vector<double> &out, std::initializer_list<double> values) {
  out.insert(out.end(), values.begin(), values.end());
}

// One thread's work: every multi-fluid job for fluid `lane + 1`, two
// refrigerants, moist air at a temperature of its own and the critical
// constants of its fluids.  Everything returned goes into one vector.
std::vector<double> work(int lane) {
  std::vector<double> out;
  // Single-phase (T, P) in K under unit code 2, then the other pairs from it.
  int32_t fluid = lane + 1, unit = 2, phase = 0, status = 0;
  int32_t model = 1;
  double Pc = 0, vc = 0, Tc = 0;
  CRITX(&model, &fluid, &Pc, &vc, &Tc);
  put(out, {Pc, vc, Tc});
  const double T1 = 1.2 * Tc, P1 = 0.5 * Pc;
  for (int32_t job = 1; job <= 8; ++job) {
    double P = P1, v = 0, T = T1, u = 0, h = 0, s = 0, x = 0.3;
    if (job != 1) {  // the pair of `job` taken from the (T, P) state
      int32_t j1 = 1;
      ARPETX(&fluid, &j1, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
      if (job == 4 || job == 8) {
        T = 0.8 * Tc;
        P = 0.2 * Pc;
        x = 0.3;
      }
    }
    int32_t j = job;
    ARPETX(&fluid, &j, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
    put(out, {P, v, T, u, h, s, x, double(phase), double(status)});
  }

  int32_t refrigerant = lane % 12 + 1, fmodel = 2;
  CRITX(&fmodel, &refrigerant, &Pc, &vc, &Tc);
  put(out, {Pc, vc, Tc});
  for (int32_t job : {1, 4, 6}) {
    double P = 0.3 * Pc, v = 0, T = 1.1 * Tc - BRIMO_ZERO_CELSIUS_K, u = 0, h = 0, s = 0, x = 0.5;
    if (job == 4) T = 0.8 * Tc - BRIMO_ZERO_CELSIUS_K;
    if (job == 6) h = 250.0;
    int32_t j = job, u1 = 1;
    FREONX(&refrigerant, &j, &u1, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
    put(out, {P, v, T, u, h, s, x, double(phase), double(status)});
  }

  int32_t pjob = 2, punit = 1, pstatus = 0;
  float T = 10.0f + 3.0f * lane, Twet = 0, P = 0.101325f, ht = 0, w = 0, phi = 60.0f, Tdew = 0,
        omf = 0, ha = 0, sa = 0, hv = 0, sv = 0, Yv = 0, st = 0, Pv = 0, Pa = 0, Rmix = 0,
        vm = 0;
  PSYCHROX(&pjob, &punit, &T, &Twet, &P, &ht, &w, &phi, &Tdew, &omf, &ha, &sa, &hv, &sv, &Yv,
           &st, &Pv, &Pa, &Rmix, &vm, &pstatus);
  put(out, {T, Twet, ht, w, phi, Tdew, omf, ha, sa, hv, sv, Yv, st, Pv, Pa, Rmix, vm,
            double(pstatus)});
  return out;
}

bool same_bits(const std::vector<double> &a, const std::vector<double> &b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(LibraryThreads, EightThreadsGetWhatOneThreadGets) {
  std::array<std::vector<double>, kThreads> alone;
  for (int lane = 0; lane < kThreads; ++lane) alone[lane] = work(lane);
  // The lanes really differ, so that mixed-up working blocks would show.
  for (int lane = 1; lane < kThreads; ++lane) ASSERT_FALSE(same_bits(alone[0], alone[lane]));

  std::array<int, kThreads> mismatches{};
  std::barrier start(kThreads);
  std::vector<std::thread> threads;
  for (int lane = 0; lane < kThreads; ++lane)
    threads.emplace_back([&, lane] {
      start.arrive_and_wait();
      for (int round = 0; round < kRounds; ++round)
        if (!same_bits(work(lane), alone[lane])) ++mismatches[lane];
    });
  for (std::thread &t : threads) t.join();
  for (int lane = 0; lane < kThreads; ++lane)
    EXPECT_EQ(mismatches[lane], 0) << "lane " << lane << " (multi-fluid " << lane + 1 << ")";
}

}  // namespace
