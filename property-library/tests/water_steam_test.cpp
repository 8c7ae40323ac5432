// The water driver through its export: steam-table points, phase codes,
// unit systems, refusals, and the critical constants.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "brimo_tables.h"
#include "critx.h"
#include "subs_water.h"

namespace {

struct Call {
  int32_t job, unit;
  double P, v, T, u, h, s, x;
  int32_t phase = -1, status = -1;
  Call &run() {
    STEAMX(&job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
    return *this;
  }
};

Call make(int job, int unit, double P, double v, double T, double u, double h, double s,
          double x) {
  return Call{job, unit, P, v, T, u, h, s, x};
}

}  // namespace

TEST(Steam, SteamTablePoints) {
  // Saturation at 100 C.
  Call f = make(4, 1, 0, 0, 100.0, 0, 0, 0, 0.0).run();
  Call g = make(4, 1, 0, 0, 100.0, 0, 0, 0, 1.0).run();
  ASSERT_EQ(f.status, 0);
  EXPECT_NEAR(f.P, 0.101, 0.001);
  EXPECT_NEAR(g.h - f.h, 2257.0, 0.5);
  EXPECT_EQ(f.phase, 3);
  EXPECT_EQ(g.phase, 5);
  // Triple-point liquid.
  Call t = make(4, 1, 0, 0, 0.01, 0, 0, 0, 0.0).run();
  EXPECT_NEAR(t.u, 0.0, 1e-6);
  EXPECT_NEAR(t.s, 0.0, 1e-6);
  // Critical point through the saturation line.
  Call c = make(8, 1, 30.0, 0, 0, 0, 0, 0, 0.5).run();
  EXPECT_NEAR(c.P, 22.089, 0.001);
  EXPECT_NEAR(c.T, 374.136, 1e-9);
  // Superheated vapour at 1 MPa, 300 C and compressed liquid at 10 MPa,
  // 100 C (published tables of this equation: 0.2579, 3051.2, 7.1229 and
  // 0.0010385, 426.5).
  Call sv = make(1, 1, 1.0, 0, 300.0, 0, 0, 0, 0).run();
  EXPECT_NEAR(sv.v, 0.2579, 1e-4);
  EXPECT_NEAR(sv.h, 3051.2, 0.1);
  EXPECT_NEAR(sv.s, 7.1229, 1e-3);
  EXPECT_EQ(sv.phase, 6);
  Call cl = make(1, 1, 10.0, 0, 100.0, 0, 0, 0, 0).run();
  EXPECT_NEAR(cl.v, 0.0010385, 1e-7);
  EXPECT_NEAR(cl.h, 426.5, 0.1);
  EXPECT_EQ(cl.phase, 2);
}

TEST(Steam, PhaseCodes) {
  struct Case { Call in; int phase; const char *what; };
  const double Pc = 22.0893486063217, Tc = 374.136;
  const Case cases[] = {
      {make(4, 1, 0, 0, -10.0, 0, 0, 0, 0.5), 9, "solid-vapour mixture"},
      {make(4, 1, 0, 0, -10.0, 0, 0, 0, 0.0), 8, "saturated solid (x = 0)"},
      {make(4, 1, 0, 0, -10.0, 0, 0, 0, 1.0), 5, "saturated vapour below Ttp"},
      {make(4, 2, 0, 0, 263.15, 0, 0, 0, 0.5), 9, "solid-vapour mixture in kelvin"},
      {make(4, 1, 0, 0, 50.0, 0, 0, 0, 0.5), 4, "liquid-vapour mixture"},
      {make(8, 1, 1.0, 0, 0, 0, 0, 0, 0.0), 3, "saturated liquid"},
      // (T, P) at the critical point is the dense fluid, as every other
      // pair of the state gives it; the x passed in is not read.
      {make(1, 1, Pc, 0, Tc, 0, 0, 0, 0.5), 1, "critical point, x 0.5 passed in"},
      {make(1, 1, Pc, 0, Tc, 0, 0, 0, 0.0), 1, "critical point, x 0 passed in"},
      {make(1, 1, Pc, 0, Tc, 0, 0, 0, 1.0), 1, "critical point, x 1 passed in"},
      {make(5, 1, Pc, 1.0 / 317.0, 0, 0, 0, 0, 0.5), 1, "(P, v) at the critical point"},
      {make(2, 1, 0, 1.0 / 317.0, Tc, 0, 0, 0, 0.5), 1, "(T, v) at the critical point"},
      {make(1, 1, 0.1, 0, -10.0, 0, 0, 0, 0), 8, "ice at (T, P)"},
      {make(1, 1, 0.1, 0, 50.0, 0, 0, 0, 0), 2, "compressed liquid"},
      {make(1, 1, 0.01, 0, 50.0, 0, 0, 0, 0), 6, "superheated vapour"},
      {make(1, 1, 1.0, 0, 500.0, 0, 0, 0, 0), 1, "dense fluid at low pressure"},
      {make(2, 1, 0, 0.001, -10.0, 0, 0, 0, 0), 8, "(T, v) below the solid's volume"},
      {make(5, 1, 0.0004, 0.001, 0, 0, 0, 0, 0), 8, "(P, v) below the solid's volume"},
      {make(6, 1, 0.0004, 0, 0, 0, -400.0, 0, 0), 8, "(P, h) below the solid's enthalpy"},
      {make(7, 1, 0.0004, 0, 0, 0, 0, -2.0, 0), 8, "(P, s) below the solid's entropy"},
      {make(3, 1, 0, 0, -10.0, 0, 0, -2.0, 0), 8, "(T, s) below the solid's entropy"},
      {make(3, 1, 0, 0, -10.0, 0, 0, 2.0, 0), 9, "(T, s) solid-vapour mixture"},
      {make(6, 1, 1.0, 0, 0, 0, 1500.0, 0, 0), 4, "(P, h) in the dome"},
  };
  for (auto c : cases) {
    c.in.run();
    EXPECT_EQ(c.in.status, 0) << c.what;
    EXPECT_EQ(c.in.phase, c.phase) << c.what;
  }
}

TEST(Steam, SolidAndCriticalDetails) {
  // (T, v) below the solid's volume returns the saturated solid and
  // overwrites v.
  Call a = make(2, 1, 0, 0.001, -10.0, 0, 0, 0, 0).run();
  EXPECT_NEAR(a.v, 0.001089, 1e-6);
  EXPECT_NEAR(a.P, 0.00026, 1e-5);
  // (P, h) below the solid's enthalpy: h becomes the solid's.
  Call b = make(6, 1, 0.0004, 0, 0, 0, -400.0, 0, 0).run();
  EXPECT_LT(b.h, -340.0);
  EXPECT_GT(b.h, -350.0);
  // (T, P) exactly on the saturation line fixes no state: refused, and v,
  // u, h, s and x stay as given.
  double T = 80.0, Psat, dpdt;
  brimo::spsatc(T, Psat, dpdt);
  Call c = make(1, 1, Psat, 11.0, 80.0, 12.0, 13.0, 14.0, 0.25).run();
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(c.phase, 0);
  EXPECT_EQ(c.x, 0.25);
  EXPECT_EQ(c.v, 11.0);
  EXPECT_EQ(c.u, 12.0);
  EXPECT_EQ(c.h, 13.0);
  EXPECT_EQ(c.s, 14.0);
  // (T, P) at the critical point: v = vc.
  Call d = make(1, 1, 22.0893486063217, 0, 374.136, 0, 0, 0, 0.5).run();
  EXPECT_DOUBLE_EQ(d.v, 1.0 / 317.0);
  // (T, x) above Tc is held to the critical point.
  Call e = make(4, 1, 0, 0, 400.0, 0, 0, 0, 0.5).run();
  EXPECT_EQ(e.T, 374.136);
  EXPECT_EQ(e.P, 22.0893486063217);
  EXPECT_DOUBLE_EQ(e.v, 1.0 / 317.0);
  // Temperatures below -40 C and pressures below the sublimation pressure at
  // -40 C are held, and the held value comes back.
  Call f = make(1, 1, 0.1, 0, -60.0, 0, 0, 0, 0).run();
  EXPECT_EQ(f.T, -40.0);
  Call g = make(8, 1, 1e-7, 0, 0, 0, 0, 0, 0.5).run();
  EXPECT_EQ(g.P, brimo::sdatac().Pmin);
  EXPECT_NEAR(g.T, -40.0, 1e-9);
  // Entropy 0 uses the absolute test.
  Call h = make(7, 1, 1.0, 0, 0, 0, 0, 0.0, 0).run();
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.phase, 2);
  EXPECT_NEAR(h.s, 0.0, 1e-7);
}

TEST(Steam, UnitSystems) {
  // A liquid near 27 C given as a molar density in kmol/m3 and kelvin.
  Call a = make(2, 2, 0, 55.5, 300.0, 0, 0, 0, 0).run();
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.phase, 2);
  EXPECT_NEAR(a.v, 55.5, 1e-12);
  EXPECT_EQ(a.T, 300.0);
  // One state in the four systems.
  Call si = make(1, 1, 1.0, 0, 300.0, 0, 0, 0, 0).run();
  Call mol = make(1, 2, 1.0, 0, 573.15, 0, 0, 0, 0).run();
  Call en = make(1, 3, 1.0 / 0.00689475729318, 0, 572.0, 0, 0, 0, 0).run();
  Call enm = make(1, 4, 1.0 / 0.00689475729318, 0, 573.15 * 1.8, 0, 0, 0, 0).run();
  const double M = brimo::kWaterMolarMass;
  EXPECT_NEAR(mol.v, 1.0 / (si.v * M), 1e-9 * mol.v);
  EXPECT_NEAR(mol.h, si.h * M, 1e-9 * mol.h);
  EXPECT_NEAR(mol.s, si.s * M, 1e-9 * mol.s);
  EXPECT_NEAR(en.v, si.v / 0.062427961, 1e-9 * en.v);
  EXPECT_NEAR(en.h, si.h / 2.326, 1e-9 * en.h);
  EXPECT_NEAR(en.s, si.s / 4.1868, 1e-9 * en.s);
  EXPECT_NEAR(enm.h, en.h * M, 1e-9 * enm.h);
  EXPECT_NEAR(enm.v, 1.0 / (en.v * M), 1e-9 * enm.v);
  EXPECT_NEAR(enm.T, 573.15 * 1.8, 1e-9);
}

TEST(Steam, Refusals) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case { Call in; const char *what; };
  const Case cases[] = {
      {make(9, 1, 1, 1, 1, 1, 1, 1, 0.5), "job 9"},
      {make(0, 1, 1, 1, 1, 1, 1, 1, 0.5), "job 0"},
      {make(1, 5, 1, 1, 100, 1, 1, 1, 0.5), "unit 5"},
      {make(8, 1, 1, 1, 1, 1, 1, 1, 1.2), "quality above 1"},
      {make(4, 1, 1, 1, 100, 1, 1, 1, -0.1), "quality below 0"},
      {make(2, 2, 1, 0, 300, 1, 1, 1, 0.5), "molar density 0"},
      {make(5, 1, 1, -1, 1, 1, 1, 1, 0.5), "negative volume"},
      {make(1, 1, nan, 1, 100, 1, 1, 1, 0.5), "NaN pressure"},
      {make(1, 1, 1, 1, inf, 1, 1, 1, 0.5), "infinite temperature"},
      {make(2, 1, 1, nan, 100, 1, 1, 1, 0.5), "NaN volume"},
      {make(3, 1, 1, 1, 100, 1, 1, -inf, 0.5), "infinite entropy"},
      {make(4, 1, 1, 1, 100, 1, 1, 1, nan), "NaN quality (T, x)"},
      {make(5, 1, inf, 1, 1, 1, 1, 1, 0.5), "infinite pressure (P, v)"},
      {make(6, 1, 1, 1, 1, 1, nan, 1, 0.5), "NaN enthalpy"},
      {make(7, 1, nan, 1, 1, 1, 1, 6, 0.5), "NaN pressure (P, s)"},
      {make(8, 1, 1, 1, 1, 1, 1, 1, nan), "NaN quality (P, x)"},
      {make(1, 1, 0, 1, 100, 1, 1, 1, 0.5), "zero pressure (T, P)"},
      {make(6, 1, -1, 1, 1, 1, 2000, 1, 0.5), "negative pressure (P, h)"},
      {make(7, 1, 0, 1, 1, 1, 1, 6, 0.5), "zero pressure (P, s)"},
      // Below 0.01 kJ/kg or 0 kJ/(kg K) on the liquid side above the triple-
      // point pressure lies compressed ice, which the model does not hold.
      {make(6, 1, 1.0, 1, 1, 1, 0.005, 1, 0.5), "(P, h) on the ice side at 1 MPa"},
      {make(7, 1, 1.0, 1, 1, 1, 1, -0.01, 0.5), "(P, s) on the ice side at 1 MPa"},
      // Far outside the equation's range: no convergence.
      {make(7, 1, 60.0, 1, 1, 1, 1, 10.5, 0.5), "(P, s) far beyond the range"},
      {make(3, 1, 1, 1, 500.0, 1, 1, 0.4, 0.5), "(T, s) far beyond the range"},
  };
  for (auto c : cases) {
    const Call before = c.in;
    c.in.run();
    EXPECT_EQ(c.in.status, 1) << c.what;
    EXPECT_EQ(c.in.phase, 0) << c.what;
    if (c.in.job >= 1 && c.in.job <= 8 && c.in.unit >= 1 && c.in.unit <= 4) {
      // The arguments come back as given.
      const double b[] = {before.P, before.v, before.T, before.u, before.h, before.s, before.x};
      const double a[] = {c.in.P, c.in.v, c.in.T, c.in.u, c.in.h, c.in.s, c.in.x};
      for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(std::memcmp(&a[i], &b[i], sizeof(double)) == 0) << c.what << " arg " << i;
    }
  }
}

TEST(Crit, WaterAndUnbuiltFamilies) {
  for (int32_t fluid : {0, 1, 99}) {
    int32_t model = 3;
    double Pc = 0, vc = 0, Tc = 0;
    CRITX(&model, &fluid, &Pc, &vc, &Tc);
    EXPECT_EQ(Pc, 22.0893486063217);
    EXPECT_EQ(vc, 0.0031545741324921135);
    EXPECT_EQ(Tc, 647.286);
  }
}
