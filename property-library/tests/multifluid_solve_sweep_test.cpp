// A (T, P) grid from the triple point to the range limits of every fluid:
// every call ends, and a non-zero phase never comes with a non-finite value.
// The (P, h) and (P, s) jobs then start from each computed state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "brimo_tables.h"
#include "subs_multifluid_solve.h"

namespace {

bool finite(const double *r) {
  for (int i = 0; i < 7; ++i)
    if (!std::isfinite(r[i])) return false;
  return true;
}

TEST(MultiFluidSweep, CoarseGridEndsWithFiniteStates) {
  const int nT = 9, nP = 9;
  for (int fluid = 1; fluid <= 28; ++fluid) {
    ASSERT_TRUE(brimo::mf_select(fluid));
    const brimo::MfFixed f = brimo::mf_fixed();
    int refused = 0, calls = 0;
    for (int i = 0; i < nT; ++i) {
      const double T = f.Ttp + (f.Tmax - f.Ttp) * i / (nT - 1);
      for (int j = 0; j < nP; ++j) {
        const double P = f.Ptp * std::pow(f.Pmax / f.Ptp, double(j) / (nP - 1));
        int32_t fl = fluid, job = 1, unit = 2, phase = -1, status = -1;
        double r[7] = {P, 0, T, 0, 0, 0, 0};   // P v T u h s x
        ARPETX(&fl, &job, &unit, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &phase, &status);
        ++calls;
        EXPECT_EQ(status, 0);
        if (phase == 0) {
          ++refused;
          continue;
        }
        EXPECT_TRUE(finite(r)) << "fluid " << fluid << " T " << T << " P " << P;
        for (int32_t j2 : {6, 7}) {
          double q[7] = {r[0], 0, 0, 0, j2 == 6 ? r[4] : 0, j2 == 7 ? r[5] : 0, 0};
          ARPETX(&fl, &j2, &unit, &q[0], &q[1], &q[2], &q[3], &q[4], &q[5], &q[6], &phase, &status);
          ++calls;
          if (phase == 0) {
            ++refused;
            continue;
          }
          EXPECT_TRUE(finite(q)) << "fluid " << fluid << " job " << j2 << " T " << T << " P " << P;
        }
      }
    }
    std::printf("fluid %2d: %d of %d calls refused\n", fluid, refused, calls);
  }
}

}  // namespace
