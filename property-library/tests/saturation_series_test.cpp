// The precomputed saturation lines against the solvers they stand in for:
// the multi-fluid equal-Gibbs iteration from the ancillary estimates, and
// the water equation's volumes on its vapour-pressure line.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "subs_multifluid_solve.h"
#include "subs_saturation_series.h"
#include "subs_water.h"

namespace {

using brimo::MfSat;
using brimo::SatPoint;

double rel(double a, double b) { return std::fabs(a - b) / std::fmax(std::fabs(a), std::fabs(b)); }

// Random temperatures over the part of the line with its full accuracy
// (below 0.99 Ttop) and a few within 1 % of Ttop.
std::vector<double> sample(const brimo::SatLine &l, std::mt19937 &rng) {
  std::uniform_real_distribution<double> far(l.Tlow, std::fmin(l.Thigh, 0.99 * l.Ttop));
  std::uniform_real_distribution<double> near(std::fmin(l.Thigh, 0.99 * l.Ttop), l.Thigh);
  std::vector<double> T{l.Tlow, l.Thigh};
  for (int i = 0; i < 12; ++i) T.push_back(far(rng));
  for (int i = 0; i < 4; ++i) T.push_back(near(rng));
  return T;
}

class MultiFluidLine : public ::testing::TestWithParam<int> {};

// Saturation at T and at P, from the line, agrees with the iteration from
// the ancillary estimates to 1e-10 (v, P, T) and 1e-10 of the scale of h and
// s.  Within 1 % of Ttop the iteration's own stopping point is looser than
// that (its residual test leaves the volumes up to about 1e-8 apart there):
// both are then compared with the root refined to rounding.
TEST_P(MultiFluidLine, AgreesWithTheEqualGibbsSolution) {
  const int fluid = GetParam();
  ASSERT_TRUE(brimo::mf_select(fluid));
  const brimo::SatLine *l = brimo::sat_line(fluid);
  ASSERT_NE(l, nullptr) << "fluid " << fluid << " has no line";
  const brimo::MfFixed &f = brimo::mf_fixed();
  EXPECT_EQ(l->Tlow, f.Ttp);
  std::mt19937 rng(fluid);
  for (double T : sample(*l, rng)) {
    MfSat ref, at_t, at_p;
    ASSERT_TRUE(brimo::asat_equation(fluid, 1, T, 0.0, ref)) << T;
    // Allowed difference of v, h, s: 1e-10 relative (h and s on a scale of
    // at least R Tc and R); next to Ttop, where the iteration stops up to
    // about 1e-8 from the root, 1e-9 or ten times its own distance from it.
    const bool near = T > 0.99 * l->Ttop;
    const MfSat old = ref;
    if (near) brimo::asat_refine(fluid, ref);
    auto allowed = [&](double o, double r, double scale) {
      const double base = 1e-10 * std::fmax(std::fabs(r), scale);
      return near ? std::fmax(10 * base, 10 * std::fabs(o - r)) : base;
    };
    SatPoint pt;
    ASSERT_TRUE(brimo::sat_series_at_T(fluid, T, pt)) << T;
    const double series_tol = near ? 1e-7 : 1e-10;
    EXPECT_LE(rel(pt.P, ref.P), series_tol) << "fluid " << fluid << " T " << T;
    EXPECT_LE(rel(pt.vf, ref.vf), series_tol) << "fluid " << fluid << " T " << T;
    EXPECT_LE(rel(pt.vg, ref.vg), series_tol) << "fluid " << fluid << " T " << T;

    ASSERT_TRUE(brimo::asat(fluid, 1, T, 0.0, at_t)) << T;
    ASSERT_TRUE(brimo::asat(fluid, 2, 0.0, ref.P, at_p)) << T;
    const double R = f.Rm, RT = f.Rm * f.Tc;
    for (const MfSat *s : {&at_t, &at_p}) {
      EXPECT_LE(rel(s->T, ref.T), 1e-10) << "fluid " << fluid << " T " << T;
      EXPECT_LE(std::fabs(s->P - ref.P), allowed(old.P, ref.P, 0)) << "fluid " << fluid << " T " << T;
      EXPECT_LE(std::fabs(s->vf - ref.vf), allowed(old.vf, ref.vf, 0)) << "fluid " << fluid << " T " << T;
      EXPECT_LE(std::fabs(s->vg - ref.vg), allowed(old.vg, ref.vg, 0)) << "fluid " << fluid << " T " << T;
      EXPECT_LE(std::fabs(s->hf - ref.hf), allowed(old.hf, ref.hf, RT)) << "fluid " << fluid << " T " << T;
      EXPECT_LE(std::fabs(s->hg - ref.hg), allowed(old.hg, ref.hg, RT)) << "fluid " << fluid << " T " << T;
      EXPECT_LE(std::fabs(s->sf - ref.sf), allowed(old.sf, ref.sf, R)) << "fluid " << fluid << " T " << T;
      EXPECT_LE(std::fabs(s->sg - ref.sg), allowed(old.sg, ref.sg, R)) << "fluid " << fluid << " T " << T;
    }
  }
}

// The phase of a (T, P) state a millionth off the saturation pressure
// follows the equation's own line, and the state lies on its branch.
TEST_P(MultiFluidLine, PhaseNextToTheLineFollowsTheEquation) {
  const int fluid = GetParam();
  ASSERT_TRUE(brimo::mf_select(fluid));
  const brimo::SatLine *l = brimo::sat_line(fluid);
  ASSERT_NE(l, nullptr);
  for (double frac : {0.05, 0.5, 0.95}) {
    const double T = l->Tlow + frac * (std::fmin(l->Thigh, 0.99 * l->Ttop) - l->Tlow);
    MfSat ref;
    ASSERT_TRUE(brimo::asat_equation(fluid, 1, T, 0.0, ref));
    for (double side : {1.0, -1.0}) {
      brimo::MfState st{ref.P * (1.0 + side * 1e-6), 0, T, 0, 0, 0, 0};
      int ier;
      const int phase = brimo::amtp(fluid, st, ier);
      EXPECT_EQ(phase, side > 0 ? 2 : 6) << "fluid " << fluid << " T " << T;
      // (At low pressure the liquid's volume moves by less than rounding.)
      if (side > 0) EXPECT_LE(st.v, ref.vf * (1 + 1e-9)) << "fluid " << fluid << " T " << T;
      else EXPECT_GT(st.v, ref.vg) << "fluid " << fluid << " T " << T;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllFluids, MultiFluidLine, ::testing::Range(1, 29));

TEST(SaturationSeries, OutsideTheLineTheSeriesDeclineAndTheSolversStillAnswer) {
  EXPECT_EQ(brimo::sat_line(0), nullptr);
  EXPECT_EQ(brimo::sat_line(brimo::kSatLineWater + 1), nullptr);
  ASSERT_TRUE(brimo::mf_select(2));
  const brimo::SatLine *l = brimo::sat_line(2);
  SatPoint pt;
  EXPECT_FALSE(brimo::sat_series_at_T(2, l->Tlow * (1 - 1e-9), pt));
  EXPECT_FALSE(brimo::sat_series_at_T(2, 0.5 * (l->Thigh + l->Ttop), pt));
  ASSERT_TRUE(brimo::sat_series_at_T(2, l->Thigh, pt));
  EXPECT_FALSE(brimo::sat_series_at_P(2, pt.P * (1 + 1e-9), pt));
  EXPECT_FALSE(brimo::sat_series_at_P(2, 0.0, pt));
  // Between the line's end and the critical point the iteration answers.
  MfSat s;
  const double T = 0.5 * (l->Thigh + std::fmin(l->Ttop, brimo::mf_fixed().Tc));
  ASSERT_TRUE(brimo::asat(2, 1, T, 0.0, s));
  EXPECT_LT(s.vf, s.vg);
}

// Water: the line's volumes are the equation's roots at the vapour pressure
// of spsatc, and its inverse is the saturation temperature.
TEST(SaturationSeries, WaterLineIsTheEquationsVolumesOnTheVapourPressureLine) {
  const brimo::SatLine *l = brimo::sat_line(brimo::kSatLineWater);
  ASSERT_NE(l, nullptr);
  std::mt19937 rng(29);
  for (double TK : sample(*l, rng)) {
    // Kept on the vaporization side of the triple point in C as well.
    double T = std::fmax(TK - 273.15, brimo::sdatac().Ttp), P, d;
    TK = T + 273.15;
    brimo::spsatc(T, P, d);
    SatPoint pt;
    if (!brimo::sat_series_at_T(brimo::kSatLineWater, TK, pt)) {
      EXPECT_LT(TK, l->Tlow);  // 0.01 C in K may round below 273.16
      continue;
    }
    EXPECT_LE(rel(pt.P, P), 1e-12) << T;
    for (double v : {pt.vf, pt.vg}) {
      double Pv, dpdv, dpdt;
      brimo::sponly(2, Pv, v, T, dpdv, dpdt);
      EXPECT_LE(std::fabs((Pv - P) / dpdv), 1e-11 * v) << T;
    }
    double Tb = 0, Pb = P;
    ASSERT_TRUE(brimo::stsatc(Tb, Pb, d));
    EXPECT_NEAR(Tb, T, 1e-12 * TK);
    brimo::WaterSat sat;
    double T1 = T, P1 = 0;
    ASSERT_TRUE(brimo::ssatc(1, T1, P1, sat));
    EXPECT_LE(rel(sat.vf, pt.vf), 1e-10) << T;
    EXPECT_LE(rel(sat.vg, pt.vg), 1e-10) << T;
  }
}

// The single-phase volume at (T, P) lies on the branch asked for, also a
// hair off the saturation line where the start lies next to the other
// branch, and reproduces P.
TEST(SaturationSeries, WaterVolumeStaysOnItsBranch) {
  for (double T : {0.5, 20.0, 150.0, 300.0, 370.0}) {
    double P, d;
    double Tt = T;
    brimo::spsatc(Tt, P, d);
    brimo::WaterSat sat;
    double T1 = T, P1 = 0;
    ASSERT_TRUE(brimo::ssatc(1, T1, P1, sat));
    const struct {
      int phase;
      double factor;
    } cases[] = {{brimo::kWaterLiquid, 1 + 1e-9}, {brimo::kWaterLiquid, 1.5},
                 {brimo::kWaterLiquid, 100.0 / P}, {brimo::kWaterVapour, 1 - 1e-9},
                 {brimo::kWaterVapour, 0.5},      {brimo::kWaterVapour, 1e-3}};
    for (const auto &c : cases) {
      const double Pg = P * c.factor;
      double Pw = Pg, v, u, h, s, dpdv, dpdt, cv, cp;
      ASSERT_TRUE(brimo::svptc(Pw, v, T, u, h, s, c.phase, dpdv, dpdt, cv, cp)) << T;
      // The root to within the rounding of the equation's pressure (a
      // small difference of large terms in the liquid at low pressure).
      EXPECT_LT(dpdv, 0.0);
      EXPECT_LE(std::fabs((Pw - Pg) / dpdv), 1e-12 * v) << T << " " << Pg;
      if (c.phase == brimo::kWaterLiquid) EXPECT_LT(v, sat.vf * (1 + 1e-12)) << T << " " << Pg;
      else EXPECT_GT(v, sat.vg * (1 - 1e-12)) << T << " " << Pg;
    }
  }
}

// Single-phase (T, P) across the water equation's range: evaluations of the
// equation taken by the Newton search for the volume (the start, then one
// per step), and the state is the root on the phase that smtp decides.  Two
// (the start plus one step) is the aim, one where the start is close enough
// for its step to end the search; `most` holds each state at its present
// count, so that none gets slower unnoticed.
TEST(SaturationSeries, WaterVolumeSearchPasses) {
  struct Case {
    double T, P;  // C, MPa; P < 0: that factor of the vapour pressure at T
    int most;     // evaluations at most
    const char *region;
  };
  const Case cases[] = {
      {0.5, 100, 2, "liquid at high pressure"},
      {20, 50, 1, "liquid at high pressure"},
      {20, 100, 2, "liquid at high pressure"},
      {60, 100, 2, "liquid at high pressure"},
      {150, 5, 1, "liquid"},
      {200, 5, 2, "liquid"},
      {300, 10, 2, "liquid"},
      {300, 20, 2, "liquid"},
      {350, 50, 2, "liquid at high pressure"},
      {350, 100, 2, "liquid at high pressure"},
      {370, 22, 2, "liquid near the critical point"},
      {372.9, 30, 2, "liquid near the critical point"},
      {20, -1.001, 1, "liquid next to the line"},
      {150, -1.0001, 1, "liquid next to the line"},
      {300, -1.000001, 1, "liquid next to the line"},
      {370, -1.001, 2, "liquid next to the line"},
      {100, -0.999, 1, "vapour next to the line"},
      {250, -0.9999, 1, "vapour next to the line"},
      {250, -0.75, 2, "vapour"},
      {300, -0.99, 2, "vapour next to the line"},
      {370, -0.999, 4, "vapour near the critical point"},
      {370, -0.9, 3, "vapour near the critical point"},
      {120, 0.1, 1, "vapour"},
      {250, 1, 1, "vapour"},
      {300, 1, 1, "vapour"},
      {100, 0.05, 1, "low-pressure vapour"},
      {10, 0.001, 1, "low-pressure vapour"},
      {50, 1e-4, 1, "low-pressure vapour"},
      {374.5, 22.5, 2, "near-critical dense fluid"},
      {380, 23, 2, "near-critical dense fluid"},
      {376, 30, 1, "near-critical dense fluid"},
      {374.2, 22.2, 1, "near-critical dense fluid"},
      {374.3, 21.6, 2, "near-critical dense fluid"},
      {374.6, 23.1, 2, "near-critical dense fluid"},
      {378, 22.45, 2, "near-critical dense fluid"},
      {374.25, 22.15, 5, "dense fluid at the critical point"},
      {400, 25, 2, "dense fluid"},
      {400, 100, 1, "dense fluid"},
      {390, 40.5, 2, "dense fluid"},
      {385, 60.5, 2, "dense fluid"},
      {500, 30, 2, "dense fluid"},
      {600, 77, 2, "supercritical"},
      {700, 50, 1, "supercritical"},
      {800, 0.05, 2, "supercritical"},
      {1200, 10, 2, "supercritical"},
      {500, 1, 2, "supercritical"},
  };
  for (const auto &c : cases) {
    double T = c.T, P = c.P, d;
    if (P < 0) {
      double Tt = T;
      brimo::spsatc(Tt, P, d);
      P *= -c.P;
    }
    const double Pg = P;
    double v = 0, u, h, s;
    int phase;
    ASSERT_TRUE(brimo::smtp(P, v, T, u, h, s, phase)) << c.region << " " << c.T << " " << Pg;
    const int passes = brimo::water_volume_passes();
    EXPECT_GE(passes, 1) << c.region << " " << c.T << " C " << Pg << " MPa";
    EXPECT_LE(passes, c.most) << c.region << " " << c.T << " C " << Pg << " MPa";
    double Pv, dpdv, dpdt;
    brimo::sponly(2, Pv, v, T, dpdv, dpdt);
    EXPECT_LT(dpdv, 0.0);
    // The root to 1e-12, or as far as the pressure's own rounding resolves
    // it where the isotherm is nearly flat: next to the critical point the
    // equation's terms cancel to a pressure known to about 1e-13.
    const double resolved = 1e-13 * Pg / std::fabs(dpdv);
    EXPECT_LE(std::fabs((Pv - Pg) / dpdv), 1e-12 * v + resolved)
        << c.region << " " << c.T << " " << Pg;
  }
}

}  // namespace
