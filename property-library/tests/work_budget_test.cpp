// The work bound of one export call: a call that runs out of its budget is
// refused and writes nothing, and the calls next to it are still solved.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "brimo_codes.h"
#include "brimo_tables.h"
#include "subs_work_budget.h"

namespace {

struct Call {
  int32_t fluid, job, unit;
  double P, v, T, u, h, s, x;
  int32_t phase, status;
};

Call arpetx(Call c) {
  ARPETX(&c.fluid, &c.job, &c.unit, &c.P, &c.v, &c.T, &c.u, &c.h, &c.s, &c.x, &c.phase, &c.status);
  return c;
}

}  // namespace

TEST(WorkBudget, SpentOnlyWhileOpenAndSharedByNestedEntries) {
  EXPECT_TRUE(brimo::WorkBudget::spend(1000000));  // none open: internal callers are not bound
  EXPECT_FALSE(brimo::WorkBudget::exhausted());
  {
    const brimo::WorkBudget outer(10);
    EXPECT_TRUE(brimo::WorkBudget::spend(4));
    {
      const brimo::WorkBudget nested(1000);  // shares the outer budget: 6 left
      EXPECT_TRUE(brimo::WorkBudget::spend(6));
      EXPECT_FALSE(brimo::WorkBudget::exhausted());
      EXPECT_FALSE(brimo::WorkBudget::spend(1));
      EXPECT_TRUE(brimo::WorkBudget::exhausted());
    }
    EXPECT_TRUE(brimo::WorkBudget::exhausted());  // still the outer one's
  }
  EXPECT_FALSE(brimo::WorkBudget::exhausted());
  EXPECT_TRUE(brimo::WorkBudget::spend(1));
}

// R-407C between its equation's own critical pressure and the table's: the
// (P, v) search there took half a second; it now runs out of its budget and
// is refused with every argument as passed.  Below the band the same volume
// is solved as before.
TEST(WorkBudget, CallThatRunsOutIsRefusedUntouched) {
  for (double P : {4.4, 4.5, 4.6}) {
    const Call given{20, BRIMO_JOB_PV, BRIMO_UNIT_SI_MASS, P, 0.002, -7, -7, -7, -7, -7, -1, -1};
    Call got = arpetx(given);
    EXPECT_EQ(got.phase, BRIMO_PHASE_NONE) << P;
    got.phase = given.phase;
    got.status = given.status;
    EXPECT_EQ(std::memcmp(&got, &given, sizeof got), 0) << P;
  }
  const Call below = arpetx({20, BRIMO_JOB_PV, BRIMO_UNIT_SI_MASS, 4.2, 0.002, 0, 0, 0, 0, 0, -1, -1});
  EXPECT_EQ(below.phase, BRIMO_PHASE_LIQUID_VAPOUR);
  EXPECT_NEAR(below.T, 81.33, 0.01);
}
