// Unit systems: conversions, labels, missing values, the units dialog and
// the results number format.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

#include "Abstable.h"
#include "UnitConv.h"
#include "Unitsdlg.h"

using namespace brimo;

namespace {
enum Kind { kT, kP, kV, kE, kS };
struct ConvCase {
  Kind kind;
  double in;
  int from, to;
  double M;
  double expected;
  double relTol;
};

double Convert(const ConvCase& c) {
  double v = c.in;
  switch (c.kind) {
    case kT: ConvertTemperature(v, c.from, c.to); break;
    case kP: ConvertPressure(v, c.from, c.to); break;
    case kV: ConvertVolume(v, c.from, c.to, c.M); break;
    case kE: ConvertEnergy(v, c.from, c.to, c.M); break;
    case kS: ConvertEntropy(v, c.from, c.to, c.M); break;
  }
  return v;
}
}  // namespace

TEST(UnitConv, ConversionTable) {
  const ConvCase cases[] = {
      {kT, 100, 1, 3, 0, 212, 1e-12},
      {kT, 100, 1, 4, 0, 671.67, 1e-12},
      {kT, 0, 3, 1, 0, -17.777777777777778, 1e-12},
      {kT, 491.67, 4, 2, 0, 273.15, 1e-12},
      {kT, 300, 2, 2, 0, 300, 0},
      {kT, 25, 0, 1, 0, 25, 0},  // unknown source: unchanged
      {kT, 25, 1, 7, 0, 25, 0},  // unknown target: unchanged
      {kP, 1, 1, 3, 0, 145.0377377, 1e-8},
      {kP, 14.69595, 3, 1, 0, 0.101325, 1e-6},
      {kP, 2, 1, 2, 0, 2, 0},
      {kP, 2, 3, 4, 0, 2, 0},
      {kV, 1, 1, 3, 0, 16.0184634, 1e-8},
      {kV, 1, 1, 2, 18.015, 18.015, 1e-14},  // m3/kg to m3/kmol = dm3/mol
      {kV, 18.015, 2, 1, 18.015, 1, 1e-14},
      {kV, 1, 1, 4, 18.015, 18.015 / 0.062427961, 1e-14},
      {kE, 1, 1, 3, 0, 0.4299226139, 1e-9},
      {kE, 1, 1, 2, 18.015, 18.015, 1e-14},
      {kE, 1, 1, 1, 18.015, 1, 0},
      {kE, 1, 3, 3, 18.015, 1, 0},
      {kS, 1, 1, 3, 0, 0.2388458966, 1e-9},
      {kS, 1, 2, 1, 2, 0.5, 1e-14},
  };
  for (const ConvCase& c : cases) {
    double got = Convert(c);
    EXPECT_NEAR(got, c.expected, c.relTol * std::fabs(c.expected))
        << "kind " << c.kind << " " << c.in << " from " << c.from << " to " << c.to;
  }
}

TEST(UnitConv, TheFreezingPointThereAndBackIsExact) {
  // 0 C and 0 F through every other scale and back: no residue of the
  // rounded kelvin value is left where the value is 0.
  const double freezing[5] = {0, 0, 273.15, 32, 491.67};  // by code
  for (int from : {1, 3})
    for (double start : {0.0, freezing[from]})
      for (int to = 1; to <= 4; ++to) {
        SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to) + " at " +
                     std::to_string(start));
        double v = start;
        ConvertTemperature(v, from, to);
        if (start == freezing[from]) {
          EXPECT_NEAR(v, freezing[to], 1e-12);
        }
        ConvertTemperature(v, to, from);
        // 0 exactly; another value within rounding, shown as entered.
        if (start == 0) {
          EXPECT_EQ(v, 0);
        } else {
          EXPECT_NEAR(v, start, 1e-12);
          EXPECT_EQ(FormatValue(v), FormatValue(start));
        }
      }
  // A small temperature that is no residue stays, down to 5e-13 degrees
  // (the residue at 273 K is about 5e-14).
  for (double small : {1e-6, 1e-12, 5e-13, -5e-13})
    for (int scale : {1, 3}) {
      double v = small;
      ConvertTemperature(v, scale, scale);
      EXPECT_NE(v, 0) << small << " in scale " << scale;
      EXPECT_NEAR(v, small, 1e-13) << small << " in scale " << scale;
    }
}

TEST(UnitConv, ATypedTemperatureThereAndBackIsExact) {
  // A value as typed in any scale, through every scale and back: exactly
  // the value typed (32 F came back as 32.000000000000007, 491.67 R as
  // 491.67000000000007); one that is no short decimal stays within rounding.
  for (double typed : {0.0, 32.0, -40.0, 98.6, 273.15, 491.67, 1e-6, 1234.5678, -17.5, 1e-12})
    for (int from = 1; from <= 4; ++from)
      for (int to = 1; to <= 4; ++to) {
        double v = typed;
        ConvertTemperature(v, from, to);
        ConvertTemperature(v, to, from);
        EXPECT_EQ(v, typed) << typed << " in " << from << " through " << to;
      }
  const double third = 1.0 / 3.0;
  double v = third;
  ConvertTemperature(v, 3, 1);
  ConvertTemperature(v, 1, 3);
  EXPECT_NEAR(v, third, 1e-12);
  // The shortest decimal within a band: none nearer than 17 digits leaves
  // the value; the band reaching 0 gives 0.
  const struct {
    double value, band, expected;
  } shortest[] = {{32.000000000000007, 1e-13, 32},
                  {491.67000000000007, 1e-13, 491.67},
                  {-1.5e-14, 2e-14, 0},
                  {third, 1e-20, third},
                  {12.5, 0, 12.5},
                  {1e-6, 1e-13, 1e-6}};
  for (const auto& c : shortest)
    EXPECT_EQ(ShortestDecimalWithin(c.value, c.band), c.expected) << c.value << " " << c.band;
}

TEST(UnitConv, MissingAndNaNPassEveryConversion) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double m : {MissingValue, nan}) {
    for (int from = 0; from <= 4; ++from)
      for (int to = 0; to <= 4; ++to)
        for (Kind k : {kT, kP, kV, kE, kS}) {
          double v = Convert({k, m, from, to, 18.0, 0, 0});
          EXPECT_TRUE(IsMissing(v));
          if (!std::isnan(m)) {
            EXPECT_EQ(v, MissingValue);
          }
        }
  }
  EXPECT_TRUE(IsMissing(MissingValueSingle));
  EXPECT_FALSE(IsMissing(0.0));
  // The marker's exact bits.
  double mv = MissingValue;
  uint64_t bits;
  std::memcpy(&bits, &mv, 8);
  EXPECT_EQ(bits, 0x44328C09094E95F2ull);
}

TEST(UnitConv, LabelsAndCounterparts) {
  uint8_t keep = CurrentUnits;
  CurrentUnits = 0;
  for (int k = 0; k < 5; ++k) EXPECT_EQ(UnitLabel(k), "");
  CurrentUnits = 2;
  EXPECT_EQ(UnitLabel(2), "dm3/mol");
  CurrentUnits = 4;
  EXPECT_EQ(UnitLabel(4), "Btu/lbmol/R");
  CurrentUnits = keep;
  EXPECT_EQ(UnitLabelOf(3, 1), "psia");
  for (int c = 1; c <= 4; ++c) {
    EXPECT_EQ(PerMassUnits(c), c <= 2 ? 1 : 3);
    EXPECT_EQ(PerMoleUnits(c), c <= 2 ? 2 : 4);
  }
}

TEST(UnitsDialog, OkTakesTheSelectionCancelKeepsTheCode) {
  uint8_t keep = CurrentUnits;
  CurrentUnits = 2;
  UnitsDialogRunHook = [](TUnitsDialog& d) {
    EXPECT_TRUE(d.SiMoleUnits->isChecked());  // the current system is selected
    d.BritishUnits->setChecked(true);
    return 0;  // Cancel
  };
  EXPECT_EQ(ShowUnitsDialog(), 0);
  EXPECT_EQ(CurrentUnits, 2);
  UnitsDialogRunHook = [](TUnitsDialog& d) {
    d.BritishMoleUnits->setChecked(true);
    return 1;
  };
  EXPECT_EQ(ShowUnitsDialog(), 1);
  EXPECT_EQ(CurrentUnits, 4);
  // A code outside 1..4 selects nothing; OK then keeps the code.
  CurrentUnits = 0;
  UnitsDialogRunHook = [](TUnitsDialog& d) {
    EXPECT_FALSE(d.SIUnits->isChecked() || d.SiMoleUnits->isChecked() ||
                 d.BritishUnits->isChecked() || d.BritishMoleUnits->isChecked());
    return 1;
  };
  EXPECT_EQ(ShowUnitsDialog(), 1);
  EXPECT_EQ(CurrentUnits, 0);
  UnitsDialogRunHook = nullptr;
  CurrentUnits = keep;
}

TEST(ResultsFormat, GeneralFourDigits) {
  SetResultDecimalSeparator('.');
  const std::pair<double, const char*> cases[] = {
      {273.16, "273.2"},     {0.00012346, "0.0001235"}, {123456, "1.235E5"},
      {0.000012, "1.2E-5"},  {3.42132e20, "3.421E20"},   {0, "0"},
      {9999.4, "9999"},      {9999.6, "1E4"},            {-1.5, "-1.5"},
      {0.1, "0.1"},          {100, "100"},               {1e-4, "0.0001"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
      // Exact halves round away from zero; a value just below a half
      // (1.0005 is 1.000499999... in binary) rounds down.
      {10.125, "10.13"},     {12345, "1.235E4"},        {-1.0625, "-1.063"},
      {99995, "1E5"},        {1.0005, "1"},             {1.0625e7, "1.063E7"},
  };
  for (auto& [v, s] : cases) EXPECT_EQ(FormatResult(v), s) << v;
  // The read-outs' fixed notation ("%.4f", "%f" with two decimals).
  const std::tuple<double, int, const char*> fixed[] = {
      {0.125, 2, "0.13"},     {-0.125, 2, "-0.13"}, {0.03125, 4, "0.0313"},
      {2.675, 2, "2.67"},     {99.995, 2, "100.00"}, {9.99995, 4, "10.0000"},
      {250, 2, "250.00"},     {3.42132e20, 2, "342132000000000000000.00"},
  };
  for (auto& [v, d, text] : fixed) EXPECT_EQ(RoundFixed(v, d), text) << v;
  SetResultDecimalSeparator(',');
  EXPECT_EQ(FormatResult(273.16), "273,2");
  SetResultDecimalSeparator('.');
}
