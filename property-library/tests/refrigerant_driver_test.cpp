// The refrigerant driver: refusals, held states, critical-point answers and
// the unit codes, through the export.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "brimo_tables.h"
#include "subs_refrigerant.h"
#include "subs_units.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Call {
  int ir, job, unit;
  double P, v, T, u, h, s, x;
  int phase = -1, status = -1;
};

Call run(Call c) {
  FREONX(&c.ir, &c.job, &c.unit, &c.P, &c.v, &c.T, &c.u, &c.h, &c.s, &c.x, &c.phase, &c.status);
  return c;
}

// (T in F, x) or (T in F, P in psia) under unit code 3.
Call tx(int ir, double T, double x) { return run({ir, 4, 3, 0, 0, T, 0, 0, 0, x}); }

bool same_bits(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || a == b;
}

TEST(RefrigerantDriver, RefusalsLeaveArgumentsUntouched) {
  const double b12 = 0.0065093886;  // co-volume of R-12, ft3/lbm
  struct Case { const char *what; Call in; };
  const Case cases[] = {
      {"refrigerant 13", {13, 1, 3, 20, 0, 50, 0, 0, 0, 0}},
      {"refrigerant 0", {0, 1, 3, 20, 0, 50, 0, 0, 0, 0}},
      {"unit code 5", {2, 1, 5, 20, 0, 50, 0, 0, 0, 0}},
      {"unit code 0", {2, 1, 0, 20, 0, 50, 0, 0, 0, 0}},
      {"job 9", {2, 9, 3, 20, 0, 50, 0, 0, 0, 0}},
      {"job 0", {2, 0, 3, 20, 0, 50, 0, 0, 0, 0}},
      {"job 4, x = 1.2", {2, 4, 3, 0, 0, 20, 0, 0, 0, 1.2}},
      {"job 4, x = -0.1", {2, 4, 3, 0, 0, 20, 0, 0, 0, -0.1}},
      {"job 8, x = 1.2", {2, 8, 3, 50, 0, 0, 0, 0, 0, 1.2}},
      {"job 8, x NaN", {2, 8, 3, 50, 0, 0, 0, 0, 0, kNaN}},
      {"job 2, v = b", {2, 2, 3, 0, b12, 20, 0, 0, 0, 0}},
      {"job 2, v below b", {2, 2, 3, 0, 0.005, 20, 0, 0, 0, 0}},
      {"job 5, v = 0 (R-21, b = 0)", {5, 5, 3, 20, 0, 0, 0, 0, 0, 0}},
      {"job 5, v < 0, unit 2", {2, 5, 2, 0.5, -1, 0, 0, 0, 0, 0}},
      {"job 1, T NaN", {2, 1, 3, 20, 0, kNaN, 0, 0, 0, 0}},
      {"job 1, P infinite", {2, 1, 1, kInf, 0, 20, 0, 0, 0, 0}},
      {"job 6, h NaN", {2, 6, 3, 20, 0, 0, 0, kNaN, 0, 0}},
      {"job 7, s infinite", {2, 7, 4, 20, 0, 0, 0, 0, -kInf, 0}},
      {"job 3, T below absolute zero", {2, 3, 3, 0, 0, -500, 0, 0, 0.1, 0}},
      {"job 4, T = 0 R", {2, 4, 4, 0, 0, 0, 0, 0, 0, 0.5}},
      {"job 6, P = 0", {2, 6, 3, 0, 0, 0, 0, 80, 0, 0}},
      {"job 8, P < 0", {2, 8, 1, -0.1, 0, 0, 0, 0, 0, 0.5}},
      {"job 4 above Tc", {2, 4, 3, 0, 0, 300, 0, 0, 0, 0.5}},
      {"job 8 above Pc", {2, 8, 3, 700, 0, 0, 0, 0, 0, 0.5}},
      // The equation has no state at 1.5 Pc just above Tc: the vapour-volume
      // search ends at its pass limit.
      {"job 1, R-11 at 1.001 Tc and 1.5 Pc", {1, 1, 3, 1.5 * 639.5, 0, 1.001 * 848.07 - 459.67, 0, 0, 0, 0}},
  };
  for (const auto &c : cases) {
    Call in = c.in;
    in.u = 11.0;  // a value no solver would return as it stands
    const Call out = run(in);
    EXPECT_EQ(out.status, 4) << c.what;
    EXPECT_EQ(out.phase, 0) << c.what;
    EXPECT_TRUE(same_bits(out.P, in.P) && same_bits(out.v, in.v) && same_bits(out.T, in.T) &&
                same_bits(out.u, in.u) && same_bits(out.h, in.h) && same_bits(out.s, in.s) &&
                same_bits(out.x, in.x))
        << c.what;
  }
}

TEST(RefrigerantDriver, SaturationPoints) {
  // R-12 (2) and R-22 (6) at 0 F, English units per unit mass.
  const Call r12 = tx(2, 0.0, 0.5);
  ASSERT_EQ(r12.status, 0);
  EXPECT_EQ(r12.phase, 4);
  const Call r12g = tx(2, 0.0, 1.0), r12f = tx(2, 0.0, 0.0);
  EXPECT_EQ(r12g.phase, 5);
  EXPECT_EQ(r12f.phase, 3);
  struct Row { const char *what; double got, want, tol; };
  const Call r22 = tx(6, 0.0, 1.0);
  const Row rows[] = {
      {"R-12 P", r12.P, 23.849, 0.001},   {"R-12 vg", r12g.v, 1.6089, 1e-4},
      {"R-12 hg", r12g.h, 77.27, 0.01},   {"R-12 sg", r12g.s, 0.16888, 1e-5},
      {"R-12 hf", r12f.h, 8.52, 0.01},    {"R-12 sf", r12f.s, 0.0193, 1e-4},
      {"R-22 P", r22.P, 38.66, 0.01},     {"R-22 hg", r22.h, 104.47, 0.01},
  };
  for (const auto &r : rows) EXPECT_NEAR(r.got, r.want, r.tol) << r.what;
  // The mixture is the linear blend of the two saturated states.
  EXPECT_NEAR(r12.h, r12f.h + 0.5 * (r12g.h - r12f.h), 1e-12);
}

TEST(RefrigerantDriver, ReferenceStateAtMinus40F) {
  // h and s of the saturated liquid are zero at -40 F for the refrigerants
  // whose constants X and Y are set on that reference.  (R-14 is above its
  // critical temperature there; R-21, R-23 and R-113 use other references.)
  for (int ir : {1, 2, 3, 6, 9, 10, 11, 12}) {
    const Call f = tx(ir, -40.0, 0.0);
    ASSERT_EQ(f.status, 0) << ir;
    EXPECT_NEAR(f.h, 0.0, 1e-3) << ir;
    EXPECT_NEAR(f.s, 0.0, 1e-5) << ir;
  }
}

TEST(RefrigerantDriver, HeldStates) {
  const Call sat0 = tx(2, 0.0, 0.0);  // R-12 saturated liquid at 0 F
  brimo::freond(2);
  const double TL = 0.45 * brimo::fredat.Tc - brimo::fredat.offset;  // F
  const Call satL = tx(2, TL, 0.0);

  struct Case { const char *what; Call in; const Call *want; bool keepP; };
  const Case cases[] = {
      // (T, P) on the liquid side: the saturated liquid, P replaced by Psat.
      {"job 1, 0 F and 100 psia", {2, 1, 3, 100, 0, 0, 0, 0, 0, 0.7}, &sat0, false},
      // (T, v) below vf: v replaced by vf.
      {"job 2, v < vf", {2, 2, 3, 0, 0.0105, 0, 0, 0, 0, 0.7}, &sat0, false},
      {"job 3, s < sf", {2, 3, 3, 0, 0, 0, 0, 0, 0.0, 0.7}, &sat0, false},
      // (P, h) between hf(0.45 Tc) and hf(Tsat): the saturated liquid whose
      // h is the given one, at the given P.
      {"job 6, liquid search", {2, 6, 3, 100, 0, 0, 0, sat0.h, 0, 0.7}, &sat0, true},
      {"job 7, liquid search", {2, 7, 3, 100, 0, 0, 0, 0, sat0.s, 0.7}, &sat0, true},
      {"job 5, liquid search", {2, 5, 3, 100, sat0.v, 0, 0, 0, 0, 0.7}, &sat0, true},
      // Below the saturated liquid at 0.45 Tc: held there, the given h or s
      // replaced; job 5 also replaces P by Psat(0.45 Tc).
      {"job 6 below hf(0.45 Tc)", {2, 6, 3, 100, 0, 0, 0, satL.h - 5, 0, 0.7}, &satL, true},
      {"job 7 below sf(0.45 Tc)", {2, 7, 3, 100, 0, 0, 0, 0, satL.s - 0.01, 0.7}, &satL, true},
      {"job 5 below vf(0.45 Tc)", {2, 5, 3, 100, 0.95 * satL.v, 0, 0, 0, 0, 0.7}, &satL, false},
  };
  for (const auto &c : cases) {
    const Call out = run(c.in);
    const Call &w = *c.want;
    ASSERT_EQ(out.status, 0) << c.what;
    EXPECT_EQ(out.phase, 3) << c.what;
    EXPECT_EQ(out.x, 0.0) << c.what;
    EXPECT_NEAR(out.T, w.T, 1e-6) << c.what;
    EXPECT_NEAR(out.P, c.keepP ? c.in.P : w.P, 1e-9) << c.what;
    EXPECT_NEAR(out.v, w.v, 1e-9) << c.what;
    EXPECT_NEAR(out.h, w.h, 1e-6) << c.what;
    EXPECT_NEAR(out.s, w.s, 1e-9) << c.what;
  }
}

TEST(RefrigerantDriver, CriticalPoint) {
  for (int ir = 1; ir <= 12; ++ir) {
    brimo::freond(ir);
    const auto r = brimo::fredat;
    // Job 1 at exactly (Tc, Pc) leaves x as passed in.
    for (double x0 : {0.0, 0.3, 1.0}) {
      double T = r.Tc, P = r.Pc, v = 0, u = 0, h = 0, s = 0, x = x0;
      ASSERT_TRUE(brimo::fmtp(ir, T, P, v, u, h, s, x));
      EXPECT_EQ(x, x0);
      EXPECT_EQ(v, r.vc);
    }
    // Job 5 at exactly (Pc, vc) writes T = Tc.
    double T = 0, P = r.Pc, v = r.vc, u = 0, h = 0, s = 0, x = 0.3;
    ASSERT_TRUE(brimo::fmpv(ir, T, P, v, u, h, s, x));
    EXPECT_EQ(T, r.Tc);
    // A saturation temperature given as the critical temperature of the
    // absolute scales (Tc / 1.8 K) is the critical point, or lies just below
    // it for the refrigerants whose Rankine offset is below 459.67; its
    // phase follows x.
    double Tc_K = r.Tc / 1.8;
    const Call c = run({ir, 4, 2, 0, 0, Tc_K, 0, 0, 0, 0.5});
    ASSERT_EQ(c.status, 0) << ir;
    EXPECT_EQ(c.phase, 4) << ir;
    if (r.offset >= 459.67) {
      EXPECT_NEAR(c.P, r.Pc * brimo::kPsiToMPa, 1e-9) << ir;
    }
    const Call cx = run({ir, 8, 3, r.Pc, 0, 0, 0, 0, 0, 0.0});
    ASSERT_EQ(cx.status, 0) << ir;
    EXPECT_EQ(cx.phase, 3) << ir;
    EXPECT_NEAR(cx.T + r.offset, r.Tc, 1e-9) << ir;
    EXPECT_NEAR(cx.v, r.vc, 1e-12) << ir;
  }
}

TEST(RefrigerantDriver, PressureOnTheSaturationLine) {
  // (T, Psat(T)) fixes no quality: the caller's x is kept when it is one,
  // else the saturated vapour; nothing stale comes back.
  brimo::freond(2);
  const double T = 459.7;  // 0 F
  double Ps, d;
  brimo::fpsat(2, T, Ps, d);
  const Call mix = tx(2, 0.0, 0.25);
  const Call a = run({2, 1, 3, Ps, 99, 0.0, 99, 99, 99, 0.25});
  ASSERT_EQ(a.status, 0);
  EXPECT_EQ(a.phase, 4);
  EXPECT_NEAR(a.h, mix.h, 1e-9);
  const Call b = run({2, 1, 3, Ps, 99, 0.0, 99, 99, 99, 2.0});
  EXPECT_EQ(b.phase, 5);
  EXPECT_NEAR(b.h, tx(2, 0.0, 1.0).h, 1e-9);
}

TEST(RefrigerantDriver, NearCriticalBlend) {
  // Within 1 R of Tc the saturated states run straight to the critical point;
  // a pressure given in that band gives back the temperature whose blended
  // pressure it is, for refrigerants whose vapour-pressure equation ends
  // above Pc (R-500, R-C318) as well as below it.
  for (int ir : {2, 10, 12}) {
    brimo::freond(ir);
    const auto r = brimo::fredat;
    brimo::FreonSat at1, mid, top;
    double T1 = r.Tc - 1.0, P1, Tm = r.Tc - 0.5, Pm, Tt = r.Tc, Pt;
    ASSERT_TRUE(brimo::fsat(1, ir, T1, P1, at1));
    ASSERT_TRUE(brimo::fsat(1, ir, Tm, Pm, mid));
    ASSERT_TRUE(brimo::fsat(1, ir, Tt, Pt, top));
    EXPECT_NEAR(mid.vf, 0.5 * (at1.vf + r.vc), 1e-12) << ir;
    EXPECT_NEAR(mid.vg, 0.5 * (at1.vg + r.vc), 1e-12) << ir;
    EXPECT_NEAR(Pm, 0.5 * (P1 + r.Pc), 1e-9) << ir;
    EXPECT_NEAR(top.vf, r.vc, 1e-12) << ir;
    EXPECT_NEAR(top.vg, r.vc, 1e-12) << ir;
    EXPECT_NEAR(top.hf, top.hg, 1e-9) << ir;
    EXPECT_NEAR(Pt, r.Pc, 1e-9) << ir;
    double T = 0, P = Pm;
    brimo::FreonSat back;
    ASSERT_TRUE(brimo::fsat(2, ir, T, P, back));
    EXPECT_NEAR(T, Tm, 1e-9) << ir;
    EXPECT_EQ(P, Pm) << ir;
    EXPECT_NEAR(back.hg, mid.hg, 1e-9) << ir;
  }
}

TEST(RefrigerantDriver, MolarUnits) {
  // Unit code 2 carries the molar volume (m3/kmol), no inversion; code 4
  // (ft3/lbmol) likewise.  R-12 vapour at 0 F and 10 psia.
  const double M = brimo::freon_molar_mass(2);
  const Call e = run({2, 1, 3, 10.0, 0, 0.0, 0, 0, 0, 0});
  ASSERT_EQ(e.phase, 6);
  double TK = 0.0;
  brimo::tcnvrt(TK, 3, 2);
  const Call m = run({2, 1, 2, 10.0 * brimo::kPsiToMPa, 0, TK, 0, 0, 0, 0});
  ASSERT_EQ(m.status, 0);
  EXPECT_NEAR(m.v, e.v * brimo::kFt3LbmToM3Kg * M, 1e-9 * m.v);
  EXPECT_NEAR(m.h, e.h * brimo::kBtuLbmToKJKg * M, 1e-9 * std::fabs(m.h));
  EXPECT_NEAR(m.s, e.s * brimo::kBtuLbmRToKJKgK * M, 1e-9 * std::fabs(m.s));
  EXPECT_NEAR(m.T, TK, 1e-9);
  // The molar volume given back under code 2 is the same state.
  const Call back = run({2, 2, 2, 0, m.v, m.T, 0, 0, 0, 0});
  EXPECT_NEAR(back.P, m.P, 1e-9 * m.P);
  // Code 4: T = 491.67 R is 32 F; a saturation job leaves it unchanged.
  const Call r4 = run({2, 4, 4, 0, 0, 491.67, 0, 0, 0, 0.5});
  const Call r3 = tx(2, 32.0, 0.5);
  ASSERT_EQ(r4.status, 0);
  EXPECT_NEAR(r4.T, 491.67, 1e-9);
  EXPECT_NEAR(r4.P, r3.P, 1e-9);
  EXPECT_NEAR(r4.v, r3.v * M, 1e-9);
  EXPECT_NEAR(r4.h, r3.h * M, 1e-7);
}

TEST(RefrigerantDriver, TellingCoefficients) {
  // A few entries that set a refrigerant apart, as the readers return them.
  double R, b, A2, B2, C2, A3, B3, C3, A4, B4, C4, A5, B5, C5, k;
  brimo::fgdata(11, R, b, A2, B2, C2, A3, B3, C3, A4, B4, C4, A5, B5, C5, k);
  EXPECT_EQ(C4, 0.022412368);  // the only non-zero C4 (R-502)
  EXPECT_EQ(k, 4.2);
  double A, B, C, D, E, F;
  brimo::fpdata(7, A, B, C, D, E, F);  // R-23: vapour-pressure form 2
  EXPECT_EQ(F, 9.43495542e-08);
  EXPECT_EQ(brimo::freon_psat_form(7), 2);
  EXPECT_EQ(brimo::freon_psat_form(8), 3);
  double L1, L2, L3, L4, L5, L6, L7;
  brimo::fldata(3, L1, L2, L3, L4, L5, L6, L7);
  EXPECT_EQ(L7, 9.589006);
  double off;
  brimo::ftdata(5, off);
  EXPECT_EQ(off, 459.6);
  double a, bb, c, d, f;
  brimo::fhdata(1, a, bb, c, d, f);
  EXPECT_EQ(f, -336.80703);
  double X, Y;
  brimo::fadata(9, X, Y);
  EXPECT_EQ(Y, -0.1151371756);
  EXPECT_EQ(brimo::freon_molar_mass(12), 200.04);
}

TEST(RefrigerantDriver, MolarMassMatchesGasConstant) {
  // The universal gas constant, 10.7316 psia ft3/(lbmol R), over each
  // refrigerant's R gives its molar mass; a mismatch would put every
  // per-mole result on another substance's scale.
  for (int ir = 1; ir <= 12; ++ir) {
    brimo::freond(ir);
    EXPECT_NEAR(10.7316 / brimo::fredat.R / brimo::freon_molar_mass(ir), 1.0, 1e-3) << ir;
  }
}

TEST(RefrigerantDriver, SweepGivesStatesOrRefusals) {
  // Every refrigerant, every job over a wide grid: each call ends, and
  // either refuses (status 4, phase 0) or returns finite values.
  for (int ir = 1; ir <= 12; ++ir) {
    brimo::freond(ir);
    const auto r = brimo::fredat;
    for (double tr = 0.3; tr < 2.5; tr += 0.11) {
      for (double lp = -4.0; lp < 0.8; lp += 0.25) {
        const Call ref = run({ir, 1, 3, r.Pc * std::pow(10.0, lp), 0, tr * r.Tc - r.offset, 0, 0, 0, 0});
        for (int job = 1; job <= 8; ++job) {
          Call in = ref;
          in.job = job;
          if (job == 4 || job == 8) in.x = 0.5;
          if (ref.status != 0) {  // the raw grid values as given pair
            in.P = r.Pc * std::pow(10.0, lp);
            in.T = tr * r.Tc - r.offset;
            in.v = in.h = in.s = tr;
          }
          const Call out = run(in);
          if (out.status != 0) {
            EXPECT_EQ(out.status, 4);
            EXPECT_EQ(out.phase, 0);
            continue;
          }
          EXPECT_NE(out.phase, 0);
          EXPECT_TRUE(std::isfinite(out.P) && std::isfinite(out.v) && std::isfinite(out.T) &&
                      std::isfinite(out.u) && std::isfinite(out.h) && std::isfinite(out.s))
              << ir << " job " << job;
        }
      }
    }
  }
}

}  // namespace
