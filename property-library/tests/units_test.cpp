#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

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

// The conversion of tcnvrt in long double: the exact value to compare with.
long double exact_conversion(long double T, int from, int to) {
  long double K = T;
  if (from == 1) K = T + 273.15L;
  if (from == 3) K = (T - 32.0L) / 1.8L + 273.15L;
  if (from == 4) K = T / 1.8L;
  if (to == 1) return K - 273.15L;
  if (to == 3) return (K - 273.15L) * 1.8L + 32.0L;
  if (to == 4) return K * 1.8L;
  return K;
}

// Every temperature a caller gives, converted to a family's scale (with the
// family's offset added after, as the refrigerants do), lands within
// temperature_rounding of the exact conversion; and so does a temperature
// the library wrote out in the caller's scale and is given back.
TEST(Units, TemperatureRoundingBoundsEveryConversion) {
  using brimo::temperature_rounding;
  const double added_offsets[] = {0.0, 459.6, 459.69, 460.0};
  for (int from = 1; from <= 4; ++from) {
    for (int to = 1; to <= 4; ++to) {
      if (from == to) continue;  // not converted
      for (double added : added_offsets) {
        for (double K = 0.5; K < 12000.0; K *= 1.0137) {
          // In: a caller's value, converted.
          double given = K;
          tcnvrt(given, 2, from);
          double converted = given;
          tcnvrt(converted, from, to);
          converted += added;
          const long double exact = exact_conversion(given, from, to) + added;
          const double rounding = temperature_rounding(given, from, to, added);
          EXPECT_LE(static_cast<double>(std::fabs(converted - exact)), rounding)
              << K << " K from " << from << " to " << to << " + " << added;
          // Out and in: the family's value written in the caller's scale.
          double internal = K;
          tcnvrt(internal, 2, to);
          internal += added;
          double written = internal - added;
          tcnvrt(written, to, from);
          double back = written;
          tcnvrt(back, from, to);
          back += added;
          EXPECT_TRUE(brimo::within_rounding(back, internal, temperature_rounding(written, from, to, added)))
              << K << " K from " << from << " to " << to << " + " << added;
        }
      }
    }
  }
}

TEST(Units, WithinRoundingTakesOnlyTheRounding) {
  using brimo::snap_range_end;
  using brimo::temperature_rounding;
  struct Case {
    double given;
    int scale;
    double target;  // a range end in kelvin
    bool taken;
  };
  const Case cases[] = {
      {-183.15, 1, 90.0, true},            {-297.67, 3, 90.0, true},
      {162.0, 4, 90.0, true},              {90.0, 2, 90.0, true},
      {-183.1500000001, 1, 90.0, false},   {-297.6700000001, 3, 90.0, false},
      {162.0 * (1 - 1e-12), 4, 90.0, false}, {90.0 * (1 - 1e-12), 2, 90.0, false},
      {std::nextafter(90.0, 0.0), 2, 90.0, false},  // given in kelvin: nothing converted
      {5726.85, 1, 6000.0, true},          {10340.33, 3, 6000.0, true},
      {5726.8500000001, 1, 6000.0, false}, {10340.3300000001, 3, 6000.0, false},
  };
  for (const auto &c : cases) {
    double K = c.given;
    tcnvrt(K, c.scale, 2);
    const double rounding = temperature_rounding(c.given, c.scale, 2);
    const double lo = c.target < 1000 ? c.target : 0.0, hi = c.target < 1000 ? 1e9 : c.target;
    // Snapped to the end where beyond it within the rounding; else as it is.
    const bool beyond = K < lo || K > hi;
    EXPECT_EQ(snap_range_end(K, lo, hi, rounding), c.taken && beyond ? c.target : K)
        << c.given << " in scale " << c.scale;
    EXPECT_EQ(brimo::within_rounding(K, c.target, rounding), c.taken) << c.given;
    EXPECT_EQ(brimo::snap_within_rounding(K, c.target, rounding) == c.target, c.taken) << c.given;
  }
  // The triple point 0.01 C in the other scales, converted to Celsius.
  for (const auto &[given, scale] : {std::pair{273.16, 2}, {32.018, 3}, {491.688, 4}}) {
    double C = given;
    tcnvrt(C, scale, 1);
    EXPECT_TRUE(brimo::within_rounding(C, 0.01, temperature_rounding(given, scale, 1))) << given;
  }
  // Nothing converted, nothing added: no rounding.
  EXPECT_EQ(temperature_rounding(300.0, 2, 2), 0.0);
  EXPECT_EQ(temperature_rounding(300.0, 7, 2), 0.0);
  EXPECT_GT(temperature_rounding(300.0, 3, 3, 459.67), 0.0);
}

// A pressure, volume, energy or entropy through xunit and a molar form, out
// and in again, lands within value_rounding of where it started.
TEST(Units, ValueRoundingBoundsEveryConversion) {
  using brimo::value_rounding;
  const double molar_masses[] = {18.01588264609651, 120.91, 17.03026, 4.0026};
  for (double M : molar_masses) {
    for (double y = 1e-9; y < 1e9; y *= 1.173) {
      for (double sign : {1.0, -1.0}) {
        const double given = sign * y;
        // Out: SI mass to English mole (the longest path), then in again.
        double P = given, v = y, u = given, h = given, s = given;
        xunit(P, v, u, h, s, 1);
        brimo::mass_to_molar(M, v, u, h, s);
        brimo::molar_to_mass(M, v, u, h, s);
        xunit(P, v, u, h, s, 2);
        EXPECT_TRUE(brimo::within_rounding(P, given, value_rounding(given))) << P << " " << given;
        EXPECT_TRUE(brimo::within_rounding(v, y, value_rounding(y))) << v << " " << y;
        EXPECT_TRUE(brimo::within_rounding(h, given, value_rounding(given))) << h << " " << given;
        EXPECT_TRUE(brimo::within_rounding(s, given, value_rounding(given))) << s << " " << given;
      }
    }
  }
  EXPECT_FALSE(brimo::within_rounding(1.0 + 1e-12, 1.0, value_rounding(1.0)));
}

// At or below absolute zero in every scale: exactly at it, within the
// rounding of the conversion above it, below it; not a number, +inf, an
// unknown scale and every temperature just beyond the rounding are not.
TEST(Units, AtOrBelowAbsoluteZero) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double T;
    int scale;
    bool below;
  };
  const Case cases[] = {
      {-273.15, 1, true},   {0.0, 2, true},       {-459.67, 3, true},  {0.0, 4, true},
      {-0.0, 2, true},      {-274.15, 1, true},   {-1e-300, 2, true},  {-460.0, 3, true},
      {-1e300, 1, true},    {-1e300, 2, true},    {-1e300, 3, true},   {-1e300, 4, true},
      {-inf, 1, true},      {-inf, 4, true},      {std::nextafter(-273.15, 0.0), 1, true},
      {-273.15 + 4e-12, 1, false}, {1e-12, 2, false}, {-459.67 + 7.2e-12, 3, false},
      {1.8e-12, 4, false},  {4.9e-324, 2, false}, {inf, 1, false},     {inf, 2, false},
      {std::nan(""), 1, false}, {-300.0, 0, false}, {-300.0, 5, false}, {25.0, 1, false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(brimo::at_or_below_absolute_zero(c.T, c.scale), c.below) << c.T << " in scale " << c.scale;
  }
  // In a 32-bit real -273.15 C is -273.149994: 0 K to within its rounding.
  EXPECT_TRUE(brimo::at_or_below_absolute_zero(-273.15f, 1));
  EXPECT_TRUE(brimo::at_or_below_absolute_zero(-459.67f, 3));
  EXPECT_TRUE(brimo::at_or_below_absolute_zero(-std::numeric_limits<float>::infinity(), 1));
  EXPECT_FALSE(brimo::at_or_below_absolute_zero(std::numeric_limits<float>::infinity(), 1));
  EXPECT_FALSE(brimo::at_or_below_absolute_zero(-273.149f, 1));
  EXPECT_FALSE(brimo::at_or_below_absolute_zero(-60.0f, 3));
}
