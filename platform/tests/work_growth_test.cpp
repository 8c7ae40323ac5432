// The growth measure's judgement of its rounds, from round times given
// here: a disturbed round neither fails sound linear work nor counts, work
// growing as the square of its input is failed after three counted rounds,
// and a measure without a counted round is no pass.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "work_growth.h"

using namespace brimo::test;

namespace {

constexpr double kSizeFactor = 16;  // the large input is 16 times the small one
constexpr int kRuns = 5;

// Rounds in microseconds: work small and large, pass small and large.
WorkRound Round(std::int64_t workSmall, std::int64_t workLarge, std::int64_t passSmall,
                std::int64_t passLarge) {
  return {{workSmall * 1000, workLarge * 1000}, {passSmall * 1000, passLarge * 1000}};
}
const WorkRound kLinear = Round(20, 320, 17, 260);
const WorkRound kQuadratic = Round(20, 5120, 17, 260);

// Takes the rounds in order, as MeasureWorkGrowth does, up to its 3 kRuns;
// `decidedAt` is the round (from 1) after which the measure stopped, 0
// where it ran through.
WorkTimes Judge(const std::vector<WorkRound>& rounds, int& decidedAt) {
  WorkTimes t;
  decidedAt = 0;
  for (int i = 0; i < int(rounds.size()) && i < 3 * kRuns; ++i)
    if (t.TakeRound(rounds[size_t(i)], kSizeFactor, kGrowthBound, kRuns)) {
      decidedAt = i + 1;
      break;
    }
  return t;
}

TEST(WorkGrowth, RoundsAreJudgedByTheLeastOfTheCountedOnes) {
  const WorkRound smallPassHeldUp = Round(20, 320, 302, 270);  // alone a growth of 16
  const WorkRound largeWorkHeldUp = Round(20, 5120, 17, 260);
  struct Case {
    const char* what;
    std::vector<WorkRound> rounds;
    int decidedAt;  // 0: ran through every round
    int counted;
    bool passes;  // growth under the bound
  } cases[] = {
      {"linear", std::vector<WorkRound>(15, kLinear), 5, 5, true},
      {"a held-up small pass is not counted",
       {smallPassHeldUp, kLinear, smallPassHeldUp, kLinear, kLinear, kLinear, kLinear},
       7,
       5,
       true},
      {"two held-up large works in a row fail nothing",
       {largeWorkHeldUp, largeWorkHeldUp, kLinear, kLinear, kLinear},
       5,
       5,
       true},
      {"quadratic fails after three counted rounds",
       {kQuadratic, smallPassHeldUp, kQuadratic, kQuadratic, kQuadratic},
       4,
       3,
       false},
      {"over the bound, under twice it: every round",
       std::vector<WorkRound>(15, Round(20, 2880, 17, 260)), 0, 15, false},
      {"no pass grew: nothing measured", std::vector<WorkRound>(15, smallPassHeldUp), 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int decidedAt = -1;
    const WorkTimes t = Judge(c.rounds, decidedAt);
    EXPECT_EQ(decidedAt, c.decidedAt);
    EXPECT_EQ(t.Rounds, c.counted);
    EXPECT_EQ(t.Growth() < kGrowthBound, c.passes) << t.Text();
  }
}

// Nothing measured is no pass, and its record is a number.
TEST(WorkGrowth, NoCountedRoundIsNoPass) {
  const WorkTimes none;
  EXPECT_FALSE(none.Growth() < kGrowthBound);
  EXPECT_EQ(none.GrowthPercent(), std::numeric_limits<int>::max());
  EXPECT_EQ(none.Text(), "no round's plain pass grew with its input");
}

}  // namespace
