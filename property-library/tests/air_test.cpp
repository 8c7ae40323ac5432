// Ideal-gas air: limits and statuses, unit systems and bases, relative
// pressure and volume, and the mixture against the JANAF tables.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "brimo_codes.h"
#include "brimo_tables.h"
#include "reference_data.h"
#include "ngas.h"

namespace {

struct Air {
  double T, u, h, s0, Pr, vr, M, R;
  int status;
};

Air callAir(int input, int scale, int basis, Air in) {
  Air o = in;
  AIRX(&input, &scale, &basis, &o.T, &o.u, &o.h, &o.s0, &o.Pr, &o.vr, &o.M, &o.R, &o.status);
  return o;
}

Air atT(double TK) { return callAir(1, 2, 1, Air{TK, 0, 0, 0, 0, 0, 0, 0, -9}); }
Air given(double T, double u = 0, double h = 0, double s0 = 0, double Pr = 0, double vr = 0) {
  return Air{T, u, h, s0, Pr, vr, 0, 0, -9};
}

}  // namespace

TEST(Air, LimitsAndStatuses) {
  const Air at90 = atT(90.0), at4000 = atT(4000.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    int input, scale, basis;
    Air in;
    int status;
    double TK;  // < 0: refused, nothing written
  } cases[] = {
      {1, 2, 1, given(90.0), 0, 90.0},
      {1, 2, 1, given(89.0), 1, 90.0},
      {1, 1, 1, given(4000.0), 1, 4000.0},
      {6, 2, 1, given(0, 0, 0, 0, 0, at90.vr * 1.5), 1, 90.0},
      {6, 2, 1, given(0, 0, 0, 0, 0, at4000.vr * 0.5), 1, 4000.0},
      {3, 2, 1, given(0, 0, at4000.h + 1.0), 1, 4000.0},
      {5, 2, 1, given(0, 0, 0, 0, at90.Pr * 0.5), 1, 90.0},
      {7, 2, 1, given(300.0), 2, -1},
      {0, 2, 1, given(300.0), 2, -1},
      {1, 5, 1, given(300.0), 3, -1},
      {1, 2, 3, given(300.0), 3, -1},
      {7, 2, 0, given(300.0), 3, -1},  // the later check wins
      {1, 2, 1, given(nan), 2, -1},
      {3, 2, 1, given(0, 0, nan), 2, -1},
  };
  for (const auto &c : cases) {
    Air in = c.in;
    in.M = in.R = -1;
    in.status = -9;
    if (c.TK < 0) in.u = in.Pr = -7;
    const Air o = callAir(c.input, c.scale, c.basis, in);
    EXPECT_EQ(o.status, c.status) << c.input << " " << c.scale << " " << c.basis;
    if (c.TK < 0) {
      EXPECT_EQ(o.M, -1);
      EXPECT_EQ(o.R, -1);
      EXPECT_EQ(o.u, -7);
      EXPECT_EQ(o.Pr, -7);
      continue;
    }
    EXPECT_EQ(o.M, 28.9669);
    EXPECT_EQ(o.R, 0.2870315);
    const Air ref = atT(c.TK);
    const double TK = c.scale == 1 ? o.T + BRIMO_ZERO_CELSIUS_K : o.T;
    EXPECT_NEAR(TK, c.TK, 1e-9);
    EXPECT_NEAR(o.h, ref.h, 1e-9);
    EXPECT_NEAR(o.vr, ref.vr, 1e-9 * ref.vr);
  }
}

// Pr and vr do not depend on the temperature scale or the basis, and
// vr = 0.666855 T/Pr holds for every result; each given property returns
// the temperature it came from.
TEST(Air, InvarianceAndInversion) {
  for (double TK : {90.0, 95.0, 298.15, 1234.5, 3900.0, 4000.0}) {
    const Air ref = atT(TK);
    EXPECT_NEAR(ref.vr, 0.666855 * TK / ref.Pr, 1e-12 * ref.vr);
    for (int scale = 1; scale <= 4; ++scale) {
      for (int basis = 1; basis <= 2; ++basis) {
        double T = scale == 1 ? TK - BRIMO_ZERO_CELSIUS_K : scale == 2 ? TK : scale == 3 ? 1.8 * TK - 459.67 : 1.8 * TK;
        const Air o = callAir(1, scale, basis, given(T));
        ASSERT_EQ(o.status, 0);
        EXPECT_NEAR(o.Pr, ref.Pr, 1e-12 * ref.Pr);
        EXPECT_NEAR(o.vr, ref.vr, 1e-12 * ref.vr);
        for (int input = 2; input <= 6; ++input) {
          const Air b = callAir(input, scale, basis, o);
          // At a range end the value brought back through the unit system
          // may round to just outside the range: the end itself, status 1.
          if (TK == 90.0 || TK == 4000.0)
            ASSERT_LE(b.status, 1) << input;
          else
            ASSERT_EQ(b.status, 0) << input;
          const double bk = scale == 1 ? b.T + BRIMO_ZERO_CELSIUS_K : scale == 2 ? b.T : scale == 3 ? (b.T + 459.67) / 1.8 : b.T / 1.8;
          // Stops on 1e-5 relative in the property or in the bracket.
          const double given[] = {0, 0, o.u, o.h, o.s0, o.Pr, o.vr};
          const double got[] = {0, 0, b.u, b.h, b.s0, b.Pr, b.vr};
          EXPECT_TRUE(std::fabs(bk - TK) <= 2e-5 * TK ||
                      std::fabs(got[input] - given[input]) <= 2e-5 * std::fabs(given[input]))
              << "input " << input << " scale " << scale << " basis " << basis;
          EXPECT_NEAR(b.vr, 0.666855 * bk / b.Pr, 1e-12 * b.vr);
        }
      }
    }
  }
}

TEST(Air, EnglishMolarBasis) {
  const Air si = atT(500.0);
  const Air o = callAir(1, 3, 2, given(500.0 * 1.8 - 459.67));
  ASSERT_EQ(o.status, 0);
  EXPECT_NEAR(o.R, 0.068556, 1e-6);
  EXPECT_NEAR(o.h, si.h / 2.326 * 28.9669, 1e-9);
  EXPECT_NEAR(o.u, si.u / 2.326 * 28.9669, 1e-9);
  EXPECT_NEAR(o.s0, (si.s0 - 0.2870315 * std::log(1.01325)) / 4.1868 * 28.9669, 1e-9);
  const Air m = callAir(1, 2, 2, given(500.0));
  EXPECT_NEAR(m.h, si.h * 28.9669, 1e-9);
  EXPECT_EQ(m.R, 0.2870315);  // R stays per unit mass
}

// The N2/O2/Ar mixture against JANAF: h(T) - h(298.15) and s0 with the
// mixing term, per unit mass.
TEST(Air, MixtureAgainstJanaf) {
  const auto data = brimo_test::readReferenceJson("ideal-gas/janaf-tables.json");
  const nlohmann::json *n2 = nullptr, *o2 = nullptr, *ar = nullptr;
  for (const auto &sp : data["species"]) {
    if (sp["name"] == "N2") n2 = &sp["rows"];
    if (sp["name"] == "O2") o2 = &sp["rows"];
    if (sp["name"] == "Ar") ar = &sp["rows"];
  }
  ASSERT_TRUE(n2 && o2 && ar);
  const double R = 8.3144125, x[3] = {0.7803, 0.2099, 0.0098};
  const double mix = -R * (x[0] * std::log(x[0]) + x[1] * std::log(x[1]) + x[2] * std::log(x[2]));
  const Air a298 = atT(298.15);
  // Mole-fraction weighted fit residuals: 0.7803 x 0.86 + 0.2099 x 1.15 kJ/kmol
  // and 0.7803 x 0.00094 + 0.2099 x 0.0024 kJ/(kmol K), plus argon's share.
  const double tolHK = 1.0, tolSK = 0.002;
  for (size_t i = 0; i < n2->size(); ++i) {
    const double T = (*n2)[i][0];
    if (T < 100.0 || T > 4000.0 || T != double((*o2)[i][0]) || T != double((*ar)[i][0])) continue;
    const double H = 1000.0 * (x[0] * double((*n2)[i][3]) + x[1] * double((*o2)[i][3]) + x[2] * double((*ar)[i][3]));
    const double S = x[0] * double((*n2)[i][2]) + x[1] * double((*o2)[i][2]) + x[2] * double((*ar)[i][2]) + mix;
    const Air a = atT(T);
    EXPECT_NEAR((a.h - a298.h) * 28.9669, H, tolHK) << T;
    EXPECT_NEAR(a.s0 * 28.9669, S, tolSK) << T;
  }
}
