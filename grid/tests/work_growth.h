// How a piece of work grows with its input: the time of a small and a large
// input measured in one run, as the ratio of the two. The sizes are run in
// turn, so that a busy spell of the machine falls on both, each size takes
// the quickest of nine runs, and a ratio over the bound is measured again,
// up to three times in all: work that grows faster than its input fails
// every time, a noisy machine seldom twice.
#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <limits>

namespace brimo::test {

struct WorkTimes {
  qint64 SmallNs = 1, LargeNs = 1;
  double Ratio() const { return double(LargeNs) / double(SmallNs); }
};

enum WorkSize { wsSmall, wsLarge };

inline WorkTimes MeasureWorkGrowth(const std::function<void(WorkSize)>& work, double bound) {
  auto measure = [&work] {
    WorkTimes t{std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()};
    for (int run = 0; run < 9; ++run) {
      QElapsedTimer clock;
      clock.start();
      work(wsSmall);
      t.SmallNs = std::min(t.SmallNs, clock.nsecsElapsed());
      clock.restart();
      work(wsLarge);
      t.LargeNs = std::min(t.LargeNs, clock.nsecsElapsed());
    }
    t.SmallNs = std::max<qint64>(t.SmallNs, 1);
    t.LargeNs = std::max<qint64>(t.LargeNs, 1);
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
