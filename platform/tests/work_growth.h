// How a piece of work grows with its input, measured against a plain pass
// over as many bytes in the same run. The processor time a piece of work
// takes per byte is not the same at every size, whatever the work: a small
// input and what the work builds from it stay in the core's own caches, a
// large one does not, and how much of the shared caches and of the memory
// bus it gets depends on what the other cores do (on a busy machine linear
// work measured 65 to 150 times as long for sixteen times the input, where
// a count of its instructions grew 13 to 19 times). So each size is timed
// twice in one round, the work and a pass that copies and reads through a
// buffer of the input's size (linear, and held back by the same caches and
// memory), and the growth is the ratio of the work's two times divided by
// that of the pass's: about 1 for work that grows as its input (0.4 to 2.5
// measured on two cores beside a build), about the size factor, 16, for
// work that grows as the square of its input, and between the two for work
// with a quadratic part beside a linear one (a date reader that tried every
// run of blanks: 9). The allocator keeps the memory it is given back
// (KeepFreedMemory), so that after the first round no run pays the system
// for fresh pages. The pass's buffer is allocated before its clock starts:
// the first large block asked for after the work has the allocator merge
// the small blocks the work freed, a cost of the work's (after a store of
// many keys was read, a pass of 16 KB that allocated its buffer took 200 us
// instead of 20).
// The inputs are small (kWorkBytes: 16 KB and 256 KB) so that work that
// grows as the square of its input ends within seconds even on the larger
// one (a store reader that looked up each key by a walk over the keys read:
// 2 s on 256 KB, 42 s on 1 MB).
// Each time is the least of several rounds (thread processor time, which
// leaves out the time other programs take from the thread). A round counts
// only when its pass grew with its input, at least a quarter as much: one
// whose small pass was held up says nothing of the work (16 KB passed in
// 302 us beside 256 KB in 270 us, and that alone made linear work's growth
// 16). While the growth is over the bound, more rounds are run, up to three
// times as many. A growth over twice the bound from three counted rounds is
// no noise: each of its times is the least of three, so a disturbance holds
// it there only by holding up all three rounds (linear work measured over
// it from two rounds once in 260 trials on a loaded core, and never over 3
// from five). It fails then, so that work that grows much faster than its
// input fails within seconds instead of running on.
#pragma once

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace brimo::test {

enum WorkSize { wsSmall, wsLarge };

// One round's times: the work's and the plain pass's, by size.
struct WorkRound {
  std::int64_t WorkNs[2], PassNs[2];
};

struct WorkTimes {
  // the work's times and the plain pass's, by size: the least of the rounds
  // counted
  std::int64_t WorkNs[2] = {1, 1}, PassNs[2] = {1, 1};
  int Rounds = 0;  // the rounds counted
  // How much faster than linear the work grows: 1 for linear work; without
  // a round counted, nothing was measured, and that is no pass.
  double Growth() const {
    if (Rounds == 0) return std::numeric_limits<double>::infinity();
    return (double(WorkNs[wsLarge]) / double(WorkNs[wsSmall])) /
           (double(PassNs[wsLarge]) / double(PassNs[wsSmall]));
  }
  // The growth in percent, for a test's record: one too large for an int
  // (none measured among them) is recorded as the largest int, where
  // converting it would be undefined.
  int GrowthPercent() const {
    const double percent = 100 * Growth();
    constexpr int most = std::numeric_limits<int>::max();
    return percent < double(most) ? int(percent) : most;
  }
  // For a message: both times of each size.
  std::string Text() const {
    if (Rounds == 0) return "no round's plain pass grew with its input";
    auto us = [](std::int64_t ns) { return std::to_string(ns / 1000) + " us"; };
    return "work " + us(WorkNs[wsSmall]) + " and " + us(WorkNs[wsLarge]) + ", plain pass " +
           us(PassNs[wsSmall]) + " and " + us(PassNs[wsLarge]) + " (" + std::to_string(Rounds) +
           " rounds): growth " + std::to_string(Growth());
  }
  // Takes a round whose inputs differ `sizeFactor` times in size: counted
  // (its times kept where they are the least) only when its pass grew at
  // least a quarter as much. Answers whether the measure is decided: a
  // growth over twice `bound` from three counted rounds, or under `bound`
  // from `runs`.
  bool TakeRound(const WorkRound& r, double sizeFactor, double bound, int runs) {
    constexpr int roundsToFail = 3;  // counted rounds from which a growth over 2 bound fails
    if (double(r.PassNs[wsLarge]) < sizeFactor / 4 * double(r.PassNs[wsSmall])) return false;
    for (WorkSize size : {wsSmall, wsLarge}) {
      WorkNs[size] = Rounds == 0 ? r.WorkNs[size] : std::min(WorkNs[size], r.WorkNs[size]);
      PassNs[size] = Rounds == 0 ? r.PassNs[size] : std::min(PassNs[size], r.PassNs[size]);
    }
    ++Rounds;
    return (Rounds >= roundsToFail && Growth() > 2 * bound) || (Rounds >= runs && Growth() < bound);
  }
};

// The sizes of the two inputs of a test that sizes its input in bytes.
inline constexpr std::size_t kWorkBytes[2] = {std::size_t(1) << 14, std::size_t(1) << 18};

// The growth allowed: between that of linear work (up to about 3 on a busy
// machine) and that of work growing as the square of an input sixteen times
// larger (about 16).
inline constexpr double kGrowthBound = 6;

inline std::int64_t ThreadCpuNs() {
  timespec ts{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// From here on, memory freed stays with the process and a large block comes
// from it too (for the rest of the test program: only its footprint grows).
// Otherwise each block from 128 KB up is mapped afresh and each of its pages
// faulted in and cleared by the system on first use, at a cost that depends
// on the machine's load far more than on the work (a 1 MB file of one long
// line read in 45 ms on a busy machine, in 1.7 ms with its memory kept).
inline void KeepFreedMemory() {
  ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
  ::mallopt(M_TRIM_THRESHOLD, 512 << 20);
}

// The linear pass: copies `bytes` into `copy`, a buffer of their size made
// for it (as reading a file into memory does), and reads the copy through.
inline std::uint64_t PlainPass(const std::string& bytes, char* copy) {
  std::memcpy(copy, bytes.data(), bytes.size());
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) sum = sum * 31 + (unsigned char)copy[i];
  return sum;
}

// `work` does the work on its input of the size asked for; `bytes` are the
// sizes of the two inputs.
inline WorkTimes MeasureWorkGrowth(const std::function<void(WorkSize)>& work,
                                   const std::size_t (&bytes)[2], double bound = kGrowthBound,
                                   int runs = 5) {
  KeepFreedMemory();
  const double sizeFactor = double(bytes[wsLarge]) / double(bytes[wsSmall]);
  const std::string buffers[2] = {std::string(bytes[wsSmall], 'b'),
                                  std::string(bytes[wsLarge], 'b')};
  volatile std::uint64_t kept = 0;  // the passes' results, so they are not dropped
  auto timed = [](const std::function<void()>& f) {
    const std::int64_t start = ThreadCpuNs();
    f();
    return std::max<std::int64_t>(ThreadCpuNs() - start, 1);
  };
  WorkTimes t;
  for (int round = 0; round < 3 * runs; ++round) {
    WorkRound r{};
    for (WorkSize size : {wsSmall, wsLarge}) {
      {
        const std::unique_ptr<char[]> copy(new char[bytes[size]]);
        r.PassNs[size] = timed([&] { kept = kept + PlainPass(buffers[size], copy.get()); });
      }
      r.WorkNs[size] = timed([&] { work(size); });
    }
    if (t.TakeRound(r, sizeFactor, bound, runs)) break;
  }
  return t;
}

}  // namespace brimo::test
