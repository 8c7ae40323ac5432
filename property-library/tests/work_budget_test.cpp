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

Call freonx(Call c) {
  FREONX(&c.fluid, &c.job, &c.unit, &c.P, &c.v, &c.T, &c.u, &c.h, &c.s, &c.x, &c.phase, &c.status);
  return c;
}

// A call that runs out of its budget is refused with every argument as
// passed; the same call with the whole budget is solved.  (The test's own
// budget is the outermost one, which the export's entry shares.)  The
// states: R-407C liquid between its equation's own critical pressure and
// the table's, and refrigerant 2 far above Pc.
TEST(WorkBudget, CallThatRunsOutIsRefusedUntouched) {
  struct Case {
    Call (*export_call)(Call);
    Call given;
    int64_t scant;
  };
  const Case cases[] = {
      {arpetx, {20, BRIMO_JOB_PV, BRIMO_UNIT_SI_MASS, 4.5, 0.0007, -7, -7, -7, -7, -7, -1, -1}, 20},
      {freonx, {2, BRIMO_JOB_PH, BRIMO_UNIT_SI_MASS, 80.0, -7, -7, -7, 700.0, -7, -7, -1, -1}, 50},
  };
  for (const Case &c : cases) {
    {
      const brimo::WorkBudget scant(c.scant);
      Call got = c.export_call(c.given);
      EXPECT_EQ(got.phase, BRIMO_PHASE_NONE) << c.given.fluid;
      got.phase = c.given.phase;
      got.status = c.given.status;
      EXPECT_EQ(std::memcmp(&got, &c.given, sizeof got), 0) << c.given.fluid;
    }
    const Call solved = c.export_call(c.given);
    EXPECT_NE(solved.phase, BRIMO_PHASE_NONE) << c.given.fluid;
    EXPECT_EQ(solved.status, 0) << c.given.fluid;
  }
}

// Multi-fluid calls next to the critical point that once spent the whole
// work limit, each within a part of it now: neon's (P, h) just above Pc,
// whose liquid search closed on a fold of the isobar before the search
// along job 1's states answered it, and ethylene's (T, v) above Tc at a
// hostile volume, whose job 1 check searched the doubles for the pressure
// of v = 1e300.  The test's own budget is the outermost one.
TEST(WorkBudget, NearCriticalCallsWithinAPartOfTheLimit) {
  struct Case {
    Call given;
    int64_t units;
    int32_t phase;
  };
  const Case cases[] = {
      {{22, BRIMO_JOB_PH, BRIMO_UNIT_SI_MOLE, 2.6786297532312187, -7, -7, -7, 1202.0666310056511, -7, -7, -1, -1},
       4000,
       BRIMO_PHASE_SUPERHEATED_VAPOUR},
      {{9, BRIMO_JOB_TV, BRIMO_UNIT_SI_MASS, -7, 1e300, 18.4021087, -7, -7, -7, -7, -1, -1}, 200, BRIMO_PHASE_NONE},
  };
  for (const Case &c : cases) {
    const brimo::WorkBudget part(c.units);
    const Call got = arpetx(c.given);
    EXPECT_FALSE(brimo::WorkBudget::exhausted()) << "multi-fluid " << c.given.fluid << " job " << c.given.job;
    EXPECT_EQ(got.phase, c.phase) << "multi-fluid " << c.given.fluid << " job " << c.given.job;
  }
}
