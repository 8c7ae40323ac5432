// How a piece of work grows with its input: the processor time the calling
// thread spends on a small and on a large input, as the ratio of the two.
// Thread CPU time leaves out the time other work on the machine takes from
// the thread, and both inputs are chosen far larger than the processor's
// first caches, so that the cost per byte is the same for both sizes and
// the ratio is that of the work alone. The sizes are run in turn, each takes
// the quickest of several runs, and a ratio over the bound is measured
// again, up to three times in all: work that grows faster than its input
// fails every time.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

namespace brimo::test {

struct WorkTimes {
  std::int64_t SmallNs = 1, LargeNs = 1;
  double Ratio() const { return double(LargeNs) / double(SmallNs); }
};

enum WorkSize { wsSmall, wsLarge };

inline std::int64_t ThreadCpuNs() {
  timespec ts{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

inline WorkTimes MeasureWorkGrowth(const std::function<void(WorkSize)>& work, double bound,
                                   int runs = 5) {
  auto measure = [&work, runs] {
    WorkTimes t{std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()};
    for (int run = 0; run < runs; ++run) {
      std::int64_t start = ThreadCpuNs();
      work(wsSmall);
      t.SmallNs = std::min(t.SmallNs, ThreadCpuNs() - start);
      start = ThreadCpuNs();
      work(wsLarge);
      t.LargeNs = std::min(t.LargeNs, ThreadCpuNs() - start);
    }
    t.SmallNs = std::max<std::int64_t>(t.SmallNs, 1);
    t.LargeNs = std::max<std::int64_t>(t.LargeNs, 1);
    return t;
  };
  WorkTimes times;
  for (int attempt = 0; attempt < 3; ++attempt) {
    times = measure();
    if (times.Ratio() < bound) break;
  }
  return times;
}

}  // namespace brimo::test
