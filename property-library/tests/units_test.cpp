#include <gtest/gtest.h>

#include "subs_units.h"

using brimo::tcnvrt;
using brimo::tunits;
using brimo::xunit;

TEST(Units, TemperatureScales) {
  struct Case { double in; int from, to; double out; };
  const Case cases[] = {
      {100.0, 1, 3, 212.0},  {491.67, 4, 1, 0.0},     {300.0, 2, 2, 300.0},
      {0.0, 1, 2, 273.15},   {-40.0, 3, 1, -40.0},    {300.0, 2, 4, 540.0},
      {42.0, 5, 1, 42.0},    {42.0, 1, 0, 42.0},      {42.0, 0, 0, 42.0},
  };
  for (const auto &c : cases) {
    double T = c.in;
    tcnvrt(T, c.from, c.to);
    EXPECT_NEAR(T, c.out, 1e-10) << c.in << " from " << c.from << " to " << c.to;
  }
}

TEST(Units, EnglishAndSI) {
  double P = 0.101325, v = 1.0, u = 2.326, h = 4.652, s = 4.1868;
  xunit(P, v, u, h, s, 1);
  EXPECT_NEAR(P, 14.6959, 1e-4);
  EXPECT_NEAR(v, 1.0 / 0.062427961, 1e-9);
  EXPECT_DOUBLE_EQ(u, 1.0);
  EXPECT_DOUBLE_EQ(h, 2.0);
  EXPECT_DOUBLE_EQ(s, 1.0);
  xunit(P, v, u, h, s, 2);
  EXPECT_NEAR(P, 0.101325, 1e-15);
  EXPECT_NEAR(v, 1.0, 1e-15);
  EXPECT_NEAR(s, 4.1868, 1e-15);
}

TEST(Units, ScaleLetters) {
  char c = '?';
  tunits(c, 3);
  EXPECT_EQ(c, 'F');
  tunits(c, 7);
  EXPECT_EQ(c, 'F');
  tunits(c, 1);
  EXPECT_EQ(c, 'C');
}
