// How a piece of work grows with its input: the processor time the calling
// thread spends on a small and on a large input, as the ratio of the two.
// Thread CPU time leaves out the time other work on the machine takes from
// the thread, and both inputs are chosen larger than the processor's first
// caches, so that the cost per byte is the same for both sizes and the ratio
// is that of the work alone. The sizes are run in turn and each takes the
// quickest of several runs; a ratio over the bound is measured again, up to
// three times in all. A ratio four times the bound is no noise: it fails at
// once, so that work that grows much faster than its input fails within
// seconds instead of running on.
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
  const double plainlyOver = 4 * bound;
  auto measure = [&work, runs, plainlyOver] {
    WorkTimes t{std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()};
    for (int run = 0; run < runs && !(run > 0 && t.Ratio() > plainlyOver); ++run) {
      std::int64_t start = ThreadCpuNs();
      work(wsSmall);
      t.SmallNs = std::max<std::int64_t>(std::min(t.SmallNs, ThreadCpuNs() - start), 1);
      start = ThreadCpuNs();
      work(wsLarge);
      t.LargeNs = std::max<std::int64_t>(std::min(t.LargeNs, ThreadCpuNs() - start), 1);
    }
    return t;
  };
  WorkTimes times;
  for (int attempt = 0; attempt < 3; ++attempt) {
    times = measure();
    if (times.Ratio() < bound || times.Ratio() > plainlyOver) break;
  }
  return times;
}

}  // namespace brimo::test
