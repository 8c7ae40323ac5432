// Job 5 along isobars where the liquid's volume passes a minimum (it falls
// with T from the melting line: ethanol's liquid below about 180 K,
// ammonia's above about 350 MPa).  Every volume between the minimum and the
// one at the melting line belongs to two states of the isobar; job 5
// answers the warmer one, and job 1's state given back comes back as itself
// or as that twin (checked on the equation: job 1 at the answered T has the
// given v).  A volume below the minimum lies beyond every liquid state at P
// and is held to the nearest, the state of least volume.  (Job 5 held every
// volume below the one at the melting line there to the melting line:
// ethanol's liquid at -108.29 C came back at -114.15 C with another v.)
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "brimo_codes.h"
#include "real_fluid_test_calls.h"

namespace {

using real_fluid::arpetx;
using real_fluid::State;

bool same(double a, double b, double rel) { return std::fabs(a - b) <= rel * std::fabs(b); }

}  // namespace

TEST(MultiFluidJobFive, IsobarsThroughTheLiquidsVolumeMinimumGiveJobOnesStateOrItsWarmerTwin) {
  {
    State in;
    in.T = -108.29194054356503;
    in.P = 3.9458609993308793e-06;
    const State ref = arpetx(23, BRIMO_JOB_TP, BRIMO_UNIT_SI_MASS, in);
    ASSERT_EQ(ref.phase, BRIMO_PHASE_COMPRESSED_LIQUID);
    const State got = arpetx(23, BRIMO_JOB_PV, BRIMO_UNIT_SI_MASS, ref);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.v, ref.v);
    EXPECT_NEAR(got.T, ref.T, 1e-7);
  }
  struct Isobar {
    int32_t fluid;
    double P;             // MPa
    double T_lo, T_hi;    // K, the stretch sampled
  };
  const Isobar isobars[] = {
      {23, 3.9458609993308793e-06, 159.2, 185.0}, {23, 1.0, 159.2, 185.0}, {23, 100.0, 160.0, 190.0},
      {1, 400.0, 200.0, 300.0},                   {1, 721.0, 230.0, 340.0}, {1, 600.0, 220.0, 320.0},
  };
  constexpr int kSteps = 40;
  for (const Isobar &b : isobars) {
    int twins = 0;
    double least = HUGE_VAL;
    for (int i = 0; i <= kSteps; ++i) {
      State in;
      in.T = b.T_lo + (b.T_hi - b.T_lo) * i / kSteps;
      in.P = b.P;
      const State ref = arpetx(b.fluid, BRIMO_JOB_TP, BRIMO_UNIT_SI_MOLE, in);
      // Only job 1's own liquid at the given P (not one held to the
      // melting pressure).
      if (ref.status != 0 || ref.phase != BRIMO_PHASE_COMPRESSED_LIQUID) continue;
      least = std::fmin(least, 1.0 / ref.v);
      const std::string where = "fluid " + std::to_string(b.fluid) + ", P " + std::to_string(b.P) +
                                " MPa, T " + std::to_string(in.T) + " K";
      const State got = arpetx(b.fluid, BRIMO_JOB_PV, BRIMO_UNIT_SI_MOLE, ref);
      ASSERT_EQ(got.status, 0) << where;
      EXPECT_EQ(got.phase, BRIMO_PHASE_COMPRESSED_LIQUID) << where;
      EXPECT_EQ(got.P, ref.P) << where;
      EXPECT_TRUE(same(got.v, ref.v, 1e-9)) << where << ": v " << got.v << " for " << ref.v;
      if (same(got.T, ref.T, 1e-7)) continue;
      ++twins;
      EXPECT_GT(got.T, ref.T) << where;
      State at;
      at.T = got.T;
      at.P = b.P;
      const State twin = arpetx(b.fluid, BRIMO_JOB_TP, BRIMO_UNIT_SI_MOLE, at);
      EXPECT_TRUE(same(twin.v, ref.v, 1e-9)) << where << ": the twin at " << got.T << " K has v "
                                             << twin.v << ", not " << ref.v;
    }
    EXPECT_GT(twins, 0) << "fluid " << b.fluid << ", P " << b.P << ": no stretch where v falls";
    // Below the least volume of the isobar: held (the driver's status 2; the
    // export ARPETX reports 0 for every call) to the state of
    // least volume, of no more volume than every sampled state, more than
    // the given one, and with the given P.  (Under unit 2 v is the molar
    // density: its inverse the molar volume.)
    State below;
    below.P = b.P;
    below.v = 1.0 / (least * (1.0 - 1e-4));
    const State got = arpetx(b.fluid, BRIMO_JOB_PV, BRIMO_UNIT_SI_MOLE, below);
    const std::string where = "fluid " + std::to_string(b.fluid) + ", P " + std::to_string(b.P);
    EXPECT_EQ(got.status, 2) << where;
    EXPECT_EQ(got.phase, BRIMO_PHASE_COMPRESSED_LIQUID) << where;
    EXPECT_EQ(got.P, b.P) << where;
    EXPECT_LE(1.0 / got.v, least * (1.0 + 1e-12)) << where;
    EXPECT_GT(1.0 / got.v, 1.0 / below.v) << where;
  }
}
