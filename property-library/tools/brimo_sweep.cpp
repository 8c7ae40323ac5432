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
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "brimo_tables.h"
#include "opened_exports.h"
#include "sweep_calls.h"

namespace {

using brimo_tools::SweepCall;
using brimo_tools::SweepOutputs;

SweepOutputs outputs;  // reused, so that a call's time holds no allocation

double ms_of(const SweepCall &call) {
  outputs.clear();
  const auto start = std::chrono::steady_clock::now();
  call(outputs);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Keeps the slowest few calls of each row and reports the slowest of them,
// each timed again.
class Timer : public brimo_tools::SweepVisitor {
 public:
  explicit Timer(const char *filter) : filter_(filter) {}

  bool row(const std::string &name) override {
    if (name.rfind(filter_, 0) != 0) return false;
    name_ = name;
    calls_ = 0;
    slowest_.clear();
    return true;
  }

  void call(const std::string &given, SweepCall fn) override {
    const double ms = ms_of(fn);
    ++calls_;
    constexpr size_t kKept = 4;
    if (slowest_.size() == kKept && ms <= slowest_.back().ms) return;
    slowest_.push_back({ms, given, std::move(fn)});
    std::sort(slowest_.begin(), slowest_.end(),
              [](const Timed &a, const Timed &b) { return a.ms > b.ms; });
    if (slowest_.size() > kKept) slowest_.pop_back();
  }

  void end_row() override {
    double worst = 0.0;
    std::string given;
    for (Timed &t : slowest_) {
      double least = t.ms;
      for (int i = 0; i < 4; ++i) least = std::min(least, ms_of(t.call));
      if (least > worst) {
        worst = least;
        given = t.given;
      }
    }
    std::printf("%-24s %8ld calls  slowest %9.4f ms  %s\n", name_.c_str(), calls_, worst,
                given.c_str());
    std::fflush(stdout);
  }

 private:
  struct Timed {
    double ms;
    std::string given;
    SweepCall call;
  };
  const char *filter_;
  std::string name_;
  long calls_ = 0;
  std::vector<Timed> slowest_;  // the slowest few on one run
};

}  // namespace

int main(int argc, char **argv) {
  const char *path = argc > 1 ? argv[1] : BRIMO_TABLES_SO;
  const int n = argc > 2 ? std::atoi(argv[2]) : 24;
  const char *filter = argc > 3 ? argv[3] : "";
  if (n < 2) {
    std::fprintf(stderr, "usage: brimo_sweep [library] [points per axis] [row filter]\n");
    return 2;
  }
  brimo_tools::Exports ex;
  if (!brimo_tools::OpenExports(path, ex)) return 2;
  Timer timer(filter);
  brimo_tools::SweepAll(ex, n, timer);
  return 0;
}
