// Throws hostile and random values at every export of the library and
// checks each call (see hostile_calls.h).  Usage: brimo_hostile [calls]
// [seed]; by default a million calls.  Prints the counts and the first
// faults, and exits with 1 when there was any.
#include <cstdio>
#include <cstdlib>

#include "hostile_calls.h"

int main(int argc, char **argv) {
  const long long calls = argc > 1 ? std::atoll(argv[1]) : 1000000;
  const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261212;
  if (calls <= 0) {
    std::fprintf(stderr, "usage: brimo_hostile [calls] [seed]\n");
    return 2;
  }
  brimo_hostile::Hostile hostile(seed);
  const brimo_hostile::Counts c = hostile.run(calls);
  std::printf("calls %lld, seed %llu\n", static_cast<long long>(c.calls), seed);
  std::printf("successes %lld, refusals %lld\n", static_cast<long long>(c.successes),
              static_cast<long long>(c.refusals));
  for (int f = 0; f < brimo_hostile::kFaultClasses; ++f)
    std::printf("%-40s %lld\n", brimo_hostile::fault_name(f), static_cast<long long>(c.faults[f]));
  std::printf("%-40s %lld\n", "bytes printed by the library", static_cast<long long>(c.printed_bytes));
  std::printf("slowest call %.3f ms: %s\n", c.slowest_call_ms, c.slowest_call.c_str());
  for (const std::string &example : c.examples) std::printf("  %s\n", example.c_str());
  return c.total_faults() == 0 ? 0 : 1;
}
