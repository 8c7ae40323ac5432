// The short form of the hostile-call run (the tool brimo_hostile runs the
// long one by hand): every export under hostile and random values, and not
// one fault of any class.
#include <gtest/gtest.h>

#include "../tools/hostile_calls.h"

TEST(HostileCalls, NoFaultOfAnyClass) {
  brimo_hostile::Hostile hostile(20261212);
  const brimo_hostile::Counts c = hostile.run(20000);
  EXPECT_GT(c.successes, 10000);
  EXPECT_GT(c.refusals, 2000);
  for (int f = 0; f < brimo_hostile::kFaultClasses; ++f)
    EXPECT_EQ(c.faults[f], 0) << brimo_hostile::fault_name(f);
  EXPECT_EQ(c.printed_bytes, 0) << "the library wrote to standard output";
  for (const std::string &example : c.examples) ADD_FAILURE() << example;
}
