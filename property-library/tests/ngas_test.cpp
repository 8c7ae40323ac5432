// Ideal-gas species: the fitted corrections against the JANAF tables, the
// driver's limits, statuses and unit systems.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "brimo_codes.h"
#include "brimo_tables.h"
#include "reference_data.h"
#include "ngas.h"
#include "subprocess.h"

namespace {

constexpr double kR = 8.3144125;
constexpr int kSBreak[13] = {1500, 3000, 2000, 1000, 2500, 2500, 2000, 2000, 500, 2500, 1000, 500, 1500};
constexpr int kHBreak[13] = {1500, 3000, 3000, 1000, 2500, 3000, 2000, 2500, 500, 2500, 1000, 500, 1500};

nlohmann::json janaf() { return brimo_test::readReferenceJson("ideal-gas/janaf-tables.json"); }

struct Out {
  double T, u, h, s0, M, R, Pref;
  int status;
};

Out callNgas(int species, int input, int scale, double T, double h, double s0) {
  Out o{T, -1.0, h, s0, -1.0, -1.0, -1.0, -99};
  NGASX(&species, &input, &scale, &o.T, &o.u, &o.h, &o.s0, &o.M, &o.R, &o.Pref, &o.status);
  return o;
}

}  // namespace

// Every tabulated point of every species (13 = graphite, served internally)
// lies within the largest residual of its own fit.
TEST(NgasJanaf, EveryTabulatedPointWithinFitResidual) {
  const auto data = janaf();
  int checked = 0;
  for (const auto &sp : data["species"]) {
    if (!sp["species_number"].is_number()) continue;
    const int k = sp["species_number"];
    for (const auto &row : sp["rows"]) {
      const double T = row[0], S = row[2], dH = row[3];
      double h = 0.0, s = 0.0;
      brimo::nsubst(k, T, h, s);
      const double tolH = brimo::kNgasFitResidual[k - 1][T <= kHBreak[k - 1] ? 0 : 1] + 1e-6;
      const double tolS = brimo::kNgasFitResidual[k - 1][T <= kSBreak[k - 1] ? 2 : 3] + 1e-9;
      EXPECT_NEAR(h, 1000.0 * dH, tolH) << "species " << k << " T " << T;
      EXPECT_NEAR(s, S, tolS) << "species " << k << " T " << T;
      ++checked;
    }
  }
  EXPECT_GT(checked, 800);
}

// The fit residuals stay at the size of the tables' rounding, far below the
// correction itself (a wrong datum would show as hundreds of kJ/kmol).
TEST(NgasJanaf, ResidualsAreSmall) {
  for (int k = 0; k < 12; ++k) {
    const double hmax = k == 8 ? 14.0 : 2.5;  // H2 above 500 K fits worst
    EXPECT_LT(brimo::kNgasFitResidual[k][0], hmax) << k + 1;
    EXPECT_LT(brimo::kNgasFitResidual[k][1], hmax) << k + 1;
    EXPECT_LT(brimo::kNgasFitResidual[k][2], 0.006) << k + 1;
    EXPECT_LT(brimo::kNgasFitResidual[k][3], 0.006) << k + 1;
  }
}

// Through the export, in K: a few temperatures per species against JANAF.
TEST(NgasJanaf, ExportAtFewTemperatures) {
  const auto data = janaf();
  for (const auto &sp : data["species"]) {
    if (!sp["species_number"].is_number()) continue;
    const int k = sp["species_number"];
    if (k > 12) continue;
    for (const auto &row : sp["rows"]) {
      const double T = row[0];
      if (T != 298.15 && T != 1000.0 && T != 3000.0 && T != 6000.0) continue;
      const Out o = callNgas(k, 1, 2, T, 0, 0);
      ASSERT_EQ(o.status, 0);
      EXPECT_NEAR(o.h, 1000.0 * double(row[3]), brimo::kNgasFitResidual[k - 1][T <= kHBreak[k - 1] ? 0 : 1] + 1e-6);
      EXPECT_NEAR(o.s0, double(row[2]), brimo::kNgasFitResidual[k - 1][T <= kSBreak[k - 1] ? 2 : 3] + 1e-9);
      EXPECT_NEAR(o.u, o.h - kR * T, 1e-9);
      EXPECT_DOUBLE_EQ(o.Pref, 0.1);
      EXPECT_DOUBLE_EQ(o.R, kR);
    }
  }
}

TEST(Ngas, PrintedRowsKept) {
  EXPECT_EQ(brimo::CH1I[0][0], 53.4271);
  EXPECT_EQ(brimo::CS1I[0][5], 0.00101069);
  EXPECT_EQ(brimo::CH2I[12][0], 83268.2);
  EXPECT_EQ(brimo::CH2I[12][5], -9.17655);
}

TEST(Ngas, ChebyshevBasis) {
  // T(k-1) at x = 0.3 by the recurrence; fcheby covers k = 1..10 only.
  const double a = 100, b = 1100, T = 0.5 * (0.3 * (b - a) + a + b);
  double t0 = 1, t1 = 0.3;
  EXPECT_DOUBLE_EQ(brimo::fcheby(1, T, a, b), 1.0);
  EXPECT_NEAR(brimo::fcheby(2, T, a, b), 0.3, 1e-15);
  for (int k = 3; k <= 10; ++k) {
    const double t2 = 2 * 0.3 * t1 - t0;
    EXPECT_NEAR(brimo::fcheby(k, T, a, b), t2, 1e-13) << k;
    t0 = t1;
    t1 = t2;
  }
  EXPECT_EQ(brimo::fcheby(0, T, a, b), 0.0);
  EXPECT_EQ(brimo::fcheby(11, T, a, b), 0.0);
}

// Limits and refusals: statuses and the state that comes with them.
TEST(Ngas, LimitsAndStatuses) {
  double h100, s100, h6000, s6000;
  brimo::nsubst(1, 100.0, h100, s100);
  brimo::nsubst(1, 6000.0, h6000, s6000);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    int species, input, scale;
    double T, h, s0;
    int status;
    double Tout;  // K; < 0: outputs untouched
  } cases[] = {
      {1, 1, 2, 50.0, 0, 0, 1, 100.0},
      {1, 1, 1, -223.15, 0, 0, 1, 100.0},
      {1, 1, 2, 7000.0, 0, 0, 1, 6000.0},
      {1, 1, 2, 100.0, 0, 0, 0, 100.0},
      {1, 2, 2, 0, h6000 + 10.0, 0, 1, 6000.0},
      {1, 2, 2, 0, h100 - 10.0, 0, 1, 100.0},
      {1, 3, 2, 0, 0, s6000 + 1.0, 1, 6000.0},
      {1, 3, 2, 0, 0, s100 - 1.0, 1, 100.0},
      {13, 1, 2, 300.0, 0, 0, 4, -1},
      {0, 1, 2, 300.0, 0, 0, 4, -1},
      {1, 0, 2, 300.0, 0, 0, 4, -1},
      {1, 4, 2, 300.0, 0, 0, 4, -1},
      {1, 1, 0, 300.0, 0, 0, 4, -1},
      {1, 1, 5, 300.0, 0, 0, 4, -1},
      {1, 1, 2, nan, 0, 0, 4, -1},
      {1, 1, 2, inf, 0, 0, 4, -1},
      {1, 2, 2, 0, nan, 0, 4, -1},
      {1, 3, 2, 0, 0, -inf, 4, -1},
  };
  for (const auto &c : cases) {
    const Out o = callNgas(c.species, c.input, c.scale, c.T, c.h, c.s0);
    EXPECT_EQ(o.status, c.status) << c.species << " " << c.input << " " << c.scale;
    if (c.Tout < 0) {
      EXPECT_EQ(o.u, -1.0);
      EXPECT_EQ(o.M, -1.0);
      EXPECT_EQ(o.R, -1.0);
      continue;
    }
    double T = o.T;
    if (c.scale == 1) T += BRIMO_ZERO_CELSIUS_K;
    EXPECT_NEAR(T, c.Tout, 1e-9);
    double h, s;
    brimo::nsubst(c.species, c.Tout, h, s);
    EXPECT_NEAR(o.h, h, 1e-9);
    EXPECT_NEAR(o.s0, s, 1e-12);
  }
}

// Inversions: the found T reproduces the given value within the bisection's
// tolerances, and the state is that of the found T.
TEST(Ngas, InverseFromEnthalpyAndEntropy) {
  for (int k = 1; k <= 12; ++k) {
    for (double T : {150.0, 298.15, 777.7, 2500.0, 5900.0}) {
      const Out f = callNgas(k, 1, 2, T, 0, 0);
      const Out bh = callNgas(k, 2, 2, 0, f.h, 0);
      ASSERT_EQ(bh.status, 0);
      EXPECT_TRUE(std::fabs(bh.T - T) <= 0.011 || std::fabs(bh.h - f.h) <= 0.1) << k << " " << T;
      const Out bs = callNgas(k, 3, 2, 0, 0, f.s0);
      ASSERT_EQ(bs.status, 0);
      // Stops on a bracket of 0.01 K or a residual of 1e-4 kJ/(kmol K).
      EXPECT_TRUE(std::fabs(bs.T - T) <= 0.011 || std::fabs(bs.s0 - f.s0) <= 1e-4) << k << " " << T;
      double h, s;
      brimo::nsubst(k, bs.T, h, s);
      EXPECT_EQ(bs.s0, s);
      EXPECT_EQ(bs.h, h);
    }
  }
}

// English scales: Btu/lbmol, s0 referred to 1 atm, Pref in psia; R stays SI.
TEST(Ngas, EnglishScales) {
  const Out si = callNgas(5, 1, 2, 500.0, 0, 0);
  const Out f = callNgas(5, 1, 3, 500.0 * 1.8 - 459.67, 0, 0);
  const Out r = callNgas(5, 1, 4, 900.0, 0, 0);
  ASSERT_EQ(f.status, 0);
  EXPECT_NEAR(f.h, si.h / 2.326, 1e-9);
  EXPECT_NEAR(f.u, si.u / 2.326, 1e-9);
  EXPECT_NEAR(f.s0, (si.s0 - kR * std::log(1.01325)) / 4.1868, 1e-12);
  EXPECT_NEAR(f.Pref, 14.695948, 1e-6);
  EXPECT_DOUBLE_EQ(f.Pref, double(101.325f) / 6.89475729318);
  EXPECT_DOUBLE_EQ(f.R, kR);
  EXPECT_NEAR(r.h, f.h, 1e-9);
  EXPECT_NEAR(r.T, 900.0, 1e-9);
  // s0 given under F: datum moved to 0.1 MPa before the search, back after.
  const Out g = callNgas(5, 3, 3, 0, 0, f.s0);
  ASSERT_EQ(g.status, 0);
  EXPECT_NEAR(g.T, f.T, 0.02);
  EXPECT_NEAR(g.s0, f.s0, 1e-4 / 4.1868 + 1e-6);
  EXPECT_DOUBLE_EQ(g.Pref, f.Pref);
}

TEST(Ngas, MolarMassesAndGasConstant) {
  double M = -1;
  brimo::mws(13, M);
  EXPECT_EQ(M, 12.011);
  brimo::mws(14, M);
  EXPECT_EQ(M, 12.011);  // untouched
  double R;
  brimo::rconst(3, R);
  EXPECT_NEAR(R, kR / 4.1868, 1e-15);
  EXPECT_EQ(callNgas(7, 1, 2, 300, 0, 0).M, 18.015);
}

// The ends of the air and ideal-gas ranges typed in each temperature scale:
// a value that converts to an end within the conversion's rounding is that
// end (status 0, the end's state); a value beyond it, however little beyond
// the rounding, is held to the end with status 1, absolute zero and below
// included.
TEST(GasRangeEnds, TypedInEveryScale) {
  enum Model { kAir, kGas };
  struct Case {
    Model model;
    int scale;
    double T;  // in the scale's own degrees, as typed
    int status;
    double TK;  // the state's temperature
  } cases[] = {
      // air 90 K and 4000 K
      {kAir, 1, -183.15, 0, 90.0},      {kAir, 2, 90.0, 0, 90.0},
      {kAir, 3, -297.67, 0, 90.0},      {kAir, 4, 162.0, 0, 90.0},
      {kAir, 1, 3726.85, 0, 4000.0},    {kAir, 2, 4000.0, 0, 4000.0},
      {kAir, 3, 6740.33, 0, 4000.0},    {kAir, 4, 7200.0, 0, 4000.0},
      {kAir, 1, -183.16, 1, 90.0},      {kAir, 2, 89.99, 1, 90.0},
      {kAir, 3, -297.68, 1, 90.0},      {kAir, 4, 161.99, 1, 90.0},
      {kAir, 1, -183.1500000001, 1, 90.0}, {kAir, 2, 90.0 * (1 - 1e-12), 1, 90.0},
      {kAir, 3, -297.6700000001, 1, 90.0}, {kAir, 4, 162.0 * (1 - 1e-12), 1, 90.0},
      {kAir, 1, 3726.86, 1, 4000.0},    {kAir, 2, 4000.0 * (1 + 1e-12), 1, 4000.0},
      {kAir, 3, 6740.34, 1, 4000.0},    {kAir, 4, 7200.01, 1, 4000.0},
      {kAir, 1, -273.15, 1, 90.0},      {kAir, 2, 0.0, 1, 90.0},
      {kAir, 3, -459.67, 1, 90.0},      {kAir, 4, -1.0, 1, 90.0},
      // ideal gases 100 K and 6000 K
      {kGas, 1, -173.15, 0, 100.0},     {kGas, 2, 100.0, 0, 100.0},
      {kGas, 3, -279.67, 0, 100.0},     {kGas, 4, 180.0, 0, 100.0},
      {kGas, 1, 5726.85, 0, 6000.0},    {kGas, 2, 6000.0, 0, 6000.0},
      {kGas, 3, 10340.33, 0, 6000.0},   {kGas, 4, 10800.0, 0, 6000.0},
      {kGas, 1, -173.16, 1, 100.0},     {kGas, 2, 99.99, 1, 100.0},
      {kGas, 3, -279.68, 1, 100.0},     {kGas, 4, 179.99, 1, 100.0},
      {kGas, 1, -173.1500000001, 1, 100.0}, {kGas, 2, 100.0 * (1 - 1e-12), 1, 100.0},
      {kGas, 3, -279.6700000001, 1, 100.0}, {kGas, 4, 180.0 * (1 - 1e-12), 1, 100.0},
      {kGas, 1, 5726.86, 1, 6000.0},    {kGas, 2, 6000.0 * (1 + 1e-12), 1, 6000.0},
      {kGas, 3, 10340.34, 1, 6000.0},   {kGas, 4, 10800.01, 1, 6000.0},
      {kGas, 1, -273.15, 1, 100.0},     {kGas, 2, 0.0, 1, 100.0},
      {kGas, 3, -459.67, 1, 100.0},     {kGas, 4, -1.0, 1, 100.0},
  };
  auto kelvin = [](double T, int scale) {
    switch (scale) {
      case 1: return T + BRIMO_ZERO_CELSIUS_K;
      case 3: return (T + 459.67) / 1.8;
      case 4: return T / 1.8;
      default: return T;
    }
  };
  for (const Case &c : cases) {
    SCOPED_TRACE((c.model == kAir ? "air" : "gas") + std::string(" scale ") +
                 std::to_string(c.scale) + " T " + std::to_string(c.T));
    if (c.model == kAir) {
      int input = 1, scale = c.scale, basis = 1, status = -9;
      double T = c.T, u = 0, h = 0, s0 = 0, Pr = 0, vr = 0, M = 0, R = 0;
      AIRX(&input, &scale, &basis, &T, &u, &h, &s0, &Pr, &vr, &M, &R, &status);
      EXPECT_EQ(status, c.status);
      EXPECT_NEAR(kelvin(T, c.scale), c.TK, 1e-9);
      double ru, rh, rs, rPr, rvr;
      brimo::fnair(c.TK, ru, rh, rs, rPr, rvr);
      EXPECT_NEAR(Pr, rPr, 1e-12 * rPr);
      continue;
    }
    for (int species = 1; species <= 12; ++species) {
      const Out o = callNgas(species, 1, c.scale, c.T, 0, 0);
      EXPECT_EQ(o.status, c.status) << "species " << species;
      EXPECT_NEAR(kelvin(o.T, c.scale), c.TK, 1e-9) << "species " << species;
      double h, s;
      brimo::nsubst(species, c.TK, h, s);
      if (c.scale <= 2) {
        EXPECT_NEAR(o.h, h, 1e-9 * std::fabs(h) + 1e-9) << "species " << species;
      }
    }
  }
}

// The process calculator's state routine takes T in Celsius and calls the
// air and species models in kelvin: the range ends given in Celsius are the
// ends there too, and what lies beyond them is held (status 1).
TEST(GasRangeEnds, ProcessStatesGivenInCelsius) {
  constexpr int kModelIdealGas = 4, kModelAir = 5, kJobTP = 1;
  struct Case {
    int model;
    double T;  // C, as typed
    int status;
  } cases[] = {
      {kModelAir, -183.15, 0},  {kModelAir, 3726.85, 0},  {kModelAir, -183.16, 1},
      {kModelAir, 3726.86, 1},  {kModelAir, -273.15, 1},  {kModelIdealGas, -173.15, 0},
      {kModelIdealGas, 5726.85, 0}, {kModelIdealGas, -173.16, 1}, {kModelIdealGas, 5726.86, 1},
      {kModelIdealGas, -300.0, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE("model " + std::to_string(c.model) + " T " + std::to_string(c.T));
    for (int species : {1, 5, 12}) {
      double P = 0.1, v = 0, T = c.T, u = 0, h = 0, s = 0, x = 0;
      int status = 0;
      brimo::prop(c.model, species, kJobTP, P, v, T, u, h, s, x, status);
      EXPECT_EQ(status, c.status) << "species " << species;
      if (c.model == kModelAir) break;
    }
  }
}
