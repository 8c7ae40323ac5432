// The caller's floating-point environment across every export, called over
// the sweep's grid (every k-th call of it), as an outside caller opening the
// library with dlopen sees it.  Each call is made three times:
//   1. flags clear, defaults otherwise: no flag is raised by the call;
//   2. every flag set before the call: every one is still set after it;
//   3. traps on invalid operation, division by zero and overflow, rounding
//      upwards: the call is not stopped, gives bit for bit what call 1 gave,
//      and the traps and the rounding mode are as they were after it.
// The test runs against the optimised library and an unoptimised build of
// it, whose intermediate operations differ.
// Usage: float_env_test library [points per axis, default 6] [every k-th call, default 1]
// Prints the calls that break a rule and exits with 1 when there is any.
#include <dlfcn.h>
#include <csignal>
#include <unistd.h>

#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "brimo_tables.h"

#include "../../tools/opened_exports.h"
#include "../../tools/sweep_calls.h"

namespace {

using brimo_tools::SweepCall;
using brimo_tools::SweepOutputs;

constexpr int kTraps = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// The call under way, for the report of a trap.
char g_current[512] = "";

void on_trap(int) {
  static const char kText[] = "trapped inside the library: ";
  (void)!write(2, kText, sizeof kText - 1);
  (void)!write(2, g_current, std::strlen(g_current));
  (void)!write(2, "\n", 1);
  _exit(1);
}

bool same_bits(const SweepOutputs &a, const SweepOutputs &b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

class EnvironmentCheck : public brimo_tools::SweepVisitor {
 public:
  explicit EnvironmentCheck(long every) : every_(every) {}

  bool row(const std::string &name) override {
    row_ = name;
    return true;
  }
  void end_row() override {}

  void call(const std::string &given, SweepCall fn) override {
    if (seen_++ % every_ == 0) run(given, fn);
  }

  // ARPETXTEST is not among the sweep's exports: a few of its calls.
  void check_arpetxtest(void *library) {
    auto arpetxtest = reinterpret_cast<decltype(&ARPETXTEST)>(dlsym(library, "ARPETXTEST"));
    if (!arpetxtest) {
      fail("ARPETXTEST", "not exported");
      return;
    }
    row_ = "ARPETXTEST";
    for (int32_t fluid : {1, 7, 28})
      for (double P : {0.0, 0.1, 5.0, 1e300})
        run("fluid " + std::to_string(fluid) + " P " + std::to_string(P),
            [arpetxtest, fluid, P](SweepOutputs &out) {
              int32_t f = fluid, job = 1, unit = 1, phase = 0, status = 77;
              double r[7] = {P, 0.0, 20.0, 0.0, 0.0, 0.0, 0.0};
              arpetxtest(&f, &job, &unit, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6],
                         &phase, &status);
              out.insert(out.end(), r, r + 7);
              out.push_back(phase);
              out.push_back(status);
            });
  }

  long calls() const { return calls_; }
  long failures() const { return failures_; }

 private:
  void fail(const std::string &what, const char *rule) {
    if (++failures_ <= 40) std::printf("%s: %s\n", what.c_str(), rule);
  }

  void run(const std::string &given, const SweepCall &fn) {
    ++calls_;
    std::snprintf(g_current, sizeof g_current, "%s %s", row_.c_str(), given.c_str());
    check(fn);
  }

  void check(const SweepCall &fn) {
    const std::string what = g_current;
    SweepOutputs plain, trapped;

    std::feclearexcept(FE_ALL_EXCEPT);
    fn(plain);
    if (const int raised = std::fetestexcept(FE_ALL_EXCEPT)) {
      fail(what, raised & kTraps ? "raised invalid, division by zero or overflow"
                                 : "raised inexact or underflow");
      std::feclearexcept(FE_ALL_EXCEPT);
    }

    std::feraiseexcept(FE_ALL_EXCEPT);
    SweepOutputs again;
    fn(again);
    if (std::fetestexcept(FE_ALL_EXCEPT) != FE_ALL_EXCEPT) fail(what, "cleared a flag set before");
    std::feclearexcept(FE_ALL_EXCEPT);

    std::fesetround(FE_UPWARD);
    feenableexcept(kTraps);
    fn(trapped);
    const int traps = fegetexcept();
    const int rounding = std::fegetround();
    fedisableexcept(kTraps);
    std::fesetround(FE_TONEAREST);
    if (traps != kTraps) fail(what, "changed the caller's traps");
    if (rounding != FE_UPWARD) fail(what, "changed the caller's rounding mode");
    if (!same_bits(plain, trapped))
      fail(what, "gave other results under the caller's traps and rounding mode");
    if (!same_bits(plain, again)) fail(what, "gave other results with the flags set before");
    std::feclearexcept(FE_ALL_EXCEPT);
  }

  long every_;
  long seen_ = 0, calls_ = 0, failures_ = 0;
  std::string row_;
};

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: float_env_test library [points per axis] [every k-th call]\n");
    return 2;
  }
  const int n = argc > 2 ? std::atoi(argv[2]) : 6;
  const long every = argc > 3 ? std::atol(argv[3]) : 1;
  if (n < 2 || every < 1) return 2;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // what was found reaches the log before a trap ends us
  brimo_tools::Exports ex;
  if (!brimo_tools::OpenExports(argv[1], ex)) return 2;
  void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);  // the same handle, opened again
  std::signal(SIGFPE, on_trap);

  EnvironmentCheck check(every);
  brimo_tools::SweepAll(ex, n, check);
  check.check_arpetxtest(library);
  std::printf("%ld calls, %ld broke a rule\n", check.calls(), check.failures());
  return check.failures() == 0 ? 0 : 1;
}
