// Round trips through every job of the multi-fluid family, for all 28
// fluids and all four unit codes, and the saturation conditions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "brimo_tables.h"
#include "subs_multifluid_solve.h"
#include "subs_units.h"

namespace {

struct Out {
  double P = 0, v = 0, T = 0, u = 0, h = 0, s = 0, x = 0;
  int phase = -1, status = -1;
};

Out call(int fluid, int job, int unit, Out in) {
  int32_t f = fluid, j = job, un = unit, ph = -1, st = -1;
  ARPETX(&f, &j, &un, &in.P, &in.v, &in.T, &in.u, &in.h, &in.s, &in.x, &ph, &st);
  in.phase = ph;
  in.status = st;
  return in;
}

// The state's temperature and pressure in unit code `unit` from K and MPa.
void to_unit(int unit, double TK, double PMPa, double &T, double &P) {
  T = TK;
  brimo::tcnvrt(T, 2, unit);
  P = unit >= 3 ? PMPa / brimo::kPsiToMPa : PMPa;
}

struct Scale {
  double e, s;   // energy and entropy scales in the unit code
};

Scale scales(int unit) {
  const brimo::MfFixed &f = brimo::mf_fixed();
  double e = f.Rm * f.Tc, s = f.Rm;
  if (unit == 2 || unit == 4) { e *= f.M; s *= f.M; }
  if (unit >= 3) { e /= brimo::kBtuLbmToKJKg; s /= brimo::kBtuLbmRToKJKgK; }
  return {e, s};
}

bool near(double a, double b, double abs_floor) {
  return std::fabs(a - b) <= 1e-6 * std::fmax(std::fabs(a), std::fabs(b)) + abs_floor;
}

std::string show(const Out &o) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "P=%.12g v=%.12g T=%.12g u=%.12g h=%.12g s=%.12g x=%.6g phase=%d st=%d", o.P,
                o.v, o.T, o.u, o.h, o.s, o.x, o.phase, o.status);
  return buf;
}

void expect_same(const Out &a, const Out &b, const Scale &sc, bool two_phase, const std::string &what) {
  const bool ok = a.phase == b.phase && near(a.P, b.P, 0) && near(a.v, b.v, 0) && near(a.T, b.T, 1e-9) &&
                  near(a.u, b.u, 1e-7 * sc.e) && near(a.h, b.h, 1e-7 * sc.e) && near(a.s, b.s, 1e-7 * sc.s) &&
                  (!two_phase || std::fabs(a.x - b.x) <= 1e-6);
  EXPECT_TRUE(ok) << what << "\n  ref " << show(a) << "\n  got " << show(b);
}

// Every other job given its pair from the reference state.
void round_trip(int fluid, int unit, const Out &ref, bool two_phase, const std::string &tag) {
  const Scale sc = scales(unit);
  const int jobs_single[] = {2, 3, 5, 6, 7};
  for (int job : jobs_single) {
    Out in;
    in.x = ref.x;
    switch (job) {
      case 2: in.T = ref.T; in.v = ref.v; break;
      case 3: in.T = ref.T; in.s = ref.s; break;
      case 5: in.P = ref.P; in.v = ref.v; break;
      case 6: in.P = ref.P; in.h = ref.h; break;
      case 7: in.P = ref.P; in.s = ref.s; break;
    }
    const Out got = call(fluid, job, unit, in);
    expect_same(ref, got, sc, two_phase, tag + " job " + std::to_string(job));
  }
  if (two_phase) {
    Out in;
    in.P = ref.P;
    in.x = ref.x;
    expect_same(ref, call(fluid, 8, unit, in), sc, true, tag + " job 8");
  } else {
    Out in;
    in.T = ref.T;
    in.P = ref.P;
    expect_same(ref, call(fluid, 1, unit, in), sc, false, tag + " job 1 again");
  }
}

class MultiFluid : public ::testing::TestWithParam<int> {};

TEST_P(MultiFluid, EveryJobReturnsTheSameState) {
  const int fluid = GetParam();
  ASSERT_TRUE(brimo::mf_select(fluid));
  const brimo::MfFixed f = brimo::mf_fixed();
  // A subcritical temperature well inside the range, its saturation pressure
  // from the equation, a supercritical point inside the limits.
  const double Tsub = f.Ttp + 0.6 * (f.Tc - f.Ttp);
  brimo::MfSat sat;
  ASSERT_TRUE(brimo::asat(fluid, 1, Tsub, 0.0, sat));
  const double Tsup = std::fmin(1.2 * f.Tc, 0.5 * (f.Tc + f.Tmax));
  const double Psup = std::fmin(2.0 * f.Pc, 0.5 * (f.Pc + f.Pmax));
  double pm, tt = Tsub;
  brimo::amelt(fluid, 1, tt, pm);
  const double Pliq = std::fmin(std::fmin(4.0 * sat.P, sat.P + 0.5 * (f.Pc - sat.P) + 0.1 * f.Pc),
                                0.5 * (std::fmin(pm, f.Pmax) + sat.P));
  struct Case { const char *name; double T, P; int phase; };
  const Case cases[] = {{"liquid", Tsub, Pliq, 2}, {"vapour", Tsub, 0.5 * sat.P, 6}, {"dense", Tsup, Psup, 1}};
  for (int unit = 1; unit <= 4; ++unit) {
    const std::string u = "fluid " + std::to_string(fluid) + " unit " + std::to_string(unit) + " ";
    for (const Case &c : cases) {
      Out in;
      to_unit(unit, c.T, c.P, in.T, in.P);
      in.x = 0.25;
      const Out ref = call(fluid, 1, unit, in);
      ASSERT_EQ(ref.phase, c.phase) << u << c.name << " " << show(ref);
      EXPECT_EQ(ref.status, 0);
      round_trip(fluid, unit, ref, false, u + c.name);
    }
    Out in;
    to_unit(unit, f.Ttp + 0.7 * (f.Tc - f.Ttp), 1.0, in.T, in.P);
    in.x = 0.37;
    const Out ref = call(fluid, 4, unit, in);
    ASSERT_EQ(ref.phase, 4) << u << "dome " << show(ref);
    round_trip(fluid, unit, ref, true, u + "dome");
  }
}

TEST_P(MultiFluid, SaturationHasEqualPressureAndGibbsEnergy) {
  const int fluid = GetParam();
  ASSERT_TRUE(brimo::mf_select(fluid));
  const brimo::MfFixed f = brimo::mf_fixed();
  for (double frac : {0.3, 0.6, 0.9}) {
    const double T = f.Ttp + frac * (f.Tc - f.Ttp);
    brimo::MfSat sat;
    ASSERT_TRUE(brimo::asat(fluid, 1, T, 0.0, sat)) << T;
    brimo::MfProps pf, pg;
    brimo::mf_props(fluid, sat.vf, T, pf);
    brimo::mf_props(fluid, sat.vg, T, pg);
    EXPECT_NEAR(pf.P / pg.P, 1.0, 1e-7) << "fluid " << fluid << " T " << T;
    EXPECT_NEAR((pf.h - T * pf.s) - (pg.h - T * pg.s), 0.0, 1e-7 * f.Rm * T) << "fluid " << fluid << " T " << T;
    EXPECT_LT(sat.vf, f.vc);
    EXPECT_GT(sat.vg, f.vc);
    // The same pair from the pressure side.
    brimo::MfSat back;
    ASSERT_TRUE(brimo::asat(fluid, 2, 0.0, sat.P, back));
    EXPECT_NEAR(back.T / T, 1.0, 1e-9) << "fluid " << fluid;
  }
}

INSTANTIATE_TEST_SUITE_P(AllFluids, MultiFluid, ::testing::Range(1, 29));

}  // namespace
