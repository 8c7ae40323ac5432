// Steam saturation for moist air, from the water fundamental equation with
// constants of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "nmoair.h"
#include "subs_water.h"

TEST(PsychroSteam, SaturationPressure) {
  double T = 100.0, P, dPdT;
  brimo::spsat(T, P, dPdT);
  EXPECT_NEAR(P, 0.10132, 5e-5);
  EXPECT_NEAR(dPdT, 0.003619, 2e-5);  // steam tables: 3.62 kPa/K at 100 C
  T = -50.0;
  brimo::spsat(T, P, dPdT);
  EXPECT_EQ(T, -40.0);
  EXPECT_NEAR(P, 1.286e-5, 2e-8);
  T = 400.0;
  brimo::spsat(T, P, dPdT);
  EXPECT_EQ(T, 374.136);
  EXPECT_NEAR(P, 22.0893486063217, 1e-9);
  // Both branches meet near the triple point.
  double Ta = 0.0099999, Tb = 0.01, Pa, Pb;
  brimo::spsat(Ta, Pa, dPdT);
  brimo::spsat(Tb, Pb, dPdT);
  EXPECT_NEAR(Pa, Pb, 2e-4 * Pb);
}

TEST(PsychroSteam, SaturatedStates) {
  double T = 20.0, P, dPdT;
  brimo::spsat(T, P, dPdT);
  const double Pgiven = P;
  double v, u, h, s, dPdv, cv, cp;
  ASSERT_TRUE(brimo::svpt(P, v, T, u, h, s, 4, dPdv, dPdT, cv, cp));
  EXPECT_EQ(P, Pgiven);  // the given pressure is kept
  EXPECT_NEAR(v, 57.79, 0.05);    // steam tables at 20 C
  EXPECT_NEAR(h, 2538.1, 1.0);
  EXPECT_NEAR(s, 8.666, 0.005);
  EXPECT_LT(dPdv, 0.0);
  ASSERT_TRUE(brimo::svpt(P, v, T, u, h, s, 3, dPdv, dPdT, cv, cp));
  EXPECT_EQ(P, Pgiven);
  EXPECT_NEAR(v, 0.0010018, 2e-6);
  EXPECT_NEAR(h, 83.9, 0.3);

  // Ice from its own formulas; u = h - 1000 P v.
  T = -10.0;
  brimo::spsat(T, P, dPdT);
  ASSERT_TRUE(brimo::svpt(P, v, T, u, h, s, 6, dPdv, dPdT, cv, cp));
  EXPECT_NEAR(v, 0.001089, 2e-6);
  EXPECT_NEAR(h, -354.1, 1.0);
  EXPECT_DOUBLE_EQ(u, h - 1000.0 * P * v);

  // Exactly the critical point: the equation's pressure there.
  double Pc = 22.0893486063217, Tc = 374.136;
  ASSERT_TRUE(brimo::svpt(Pc, v, Tc, u, h, s, 4, dPdv, dPdT, cv, cp));
  EXPECT_EQ(v, 0.0031545741324921135);
  EXPECT_NEAR(Pc, 22.089, 0.05);
}

TEST(PsychroSteam, PhasesNotServedWriteNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int phase : {0, 7, -1}) {
    double P = 0.001, T = 20.0, v = -1, u = -1, h = -1, s = -1, a = -1, b = -1, c = -1, d = -1;
    EXPECT_FALSE(brimo::svpt(P, v, T, u, h, s, phase, a, b, c, d));
    EXPECT_EQ(v, -1.0);
    EXPECT_EQ(h, -1.0);
  }
  double P = nan, T = 20.0, v, u, h, s, a, b, c, d;
  EXPECT_FALSE(brimo::svpt(P, v, T, u, h, s, 5, a, b, c, d));
}

// The same saturation line as the water family, at every temperature.
TEST(PsychroSteam, SameLineAsWaterFamily) {
  for (double T = -45.0; T <= 380.0; T += 0.37) {
    double Ta = T, Tb = T, Pa, Pb, da, db;
    brimo::spsat(Ta, Pa, da);
    brimo::spsatc(Tb, Pb, db);
    EXPECT_EQ(Ta, Tb);
    EXPECT_EQ(Pa, Pb) << T;
    EXPECT_EQ(da, db) << T;
  }
}
