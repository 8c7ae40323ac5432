// Round trips of the refrigerant family: a state computed from (T, P) in the
// vapour or from (T, x) under the dome is computed again from every other
// pair of its properties, in all four unit codes, for every refrigerant.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "brimo_tables.h"
#include "subs_refrigerant.h"
#include "subs_units.h"

namespace {

struct State {
  double P = 0, v = 0, T = 0, u = 0, h = 0, s = 0, x = 0;
  int phase = -1, status = -1;
};

State call(int ir, int job, int unit, State in) {
  State o = in;
  FREONX(&ir, &job, &unit, &o.P, &o.v, &o.T, &o.u, &o.h, &o.s, &o.x, &o.phase, &o.status);
  return o;
}

// A state given in the family's English units (T in F, P in psia) taken into
// unit code `unit`.
void to_unit(int unit, double TF, double Ppsia, double &T, double &P) {
  T = TF;
  if (unit != 3) brimo::tcnvrt(T, 3, unit);
  P = (unit == 1 || unit == 2) ? Ppsia * brimo::kPsiToMPa : Ppsia;
}

double absolute_T(double T, int unit) {
  brimo::tcnvrt(T, unit, 2);
  return T;
}

// Scales below which u, h and s are compared absolutely: the gas-constant
// energy J R Tc and entropy J R of the refrigerant, in the unit code.
void scales(int ir, int unit, double &energy, double &entropy) {
  brimo::freond(ir);
  const auto &r = brimo::fredat;
  double P = 0, v = 0, u = 0, h = brimo::consfr.J * r.R * r.Tc, s = brimo::consfr.J * r.R;
  if (unit == 1 || unit == 2) brimo::xunit(P, v, u, h, s, 2);
  if (unit == 2 || unit == 4) {
    h *= brimo::freon_molar_mass(ir);
    s *= brimo::freon_molar_mass(ir);
  }
  energy = h;
  entropy = s;
}

bool close(double a, double b, double floor) {
  return std::fabs(a - b) <= 1e-6 * std::max({std::fabs(a), std::fabs(b), floor});
}

void expect_same(int ir, int unit, int job, const State &ref, const State &got) {
  double es, ss;
  scales(ir, unit, es, ss);
  const std::string where = "refrigerant " + std::to_string(ir) + " unit " +
                            std::to_string(unit) + " job " + std::to_string(job) +
                            " from T=" + std::to_string(ref.T) + " P=" + std::to_string(ref.P) +
                            " x=" + std::to_string(ref.x);
  ASSERT_EQ(got.status, 0) << where;
  EXPECT_EQ(got.phase, ref.phase) << where;
  EXPECT_TRUE(close(got.P, ref.P, 0)) << where << " P " << got.P << " vs " << ref.P;
  EXPECT_TRUE(close(got.v, ref.v, 0)) << where << " v " << got.v << " vs " << ref.v;
  EXPECT_TRUE(close(absolute_T(got.T, unit), absolute_T(ref.T, unit), 0))
      << where << " T " << got.T << " vs " << ref.T;
  EXPECT_TRUE(close(got.u, ref.u, es)) << where << " u " << got.u << " vs " << ref.u;
  EXPECT_TRUE(close(got.h, ref.h, es)) << where << " h " << got.h << " vs " << ref.h;
  EXPECT_TRUE(close(got.s, ref.s, ss)) << where << " s " << got.s << " vs " << ref.s;
  EXPECT_NEAR(got.x, ref.x, 1e-6) << where;
}

// Sets the given pair of `job` from `ref`; everything else is garbage.
State given(int job, const State &ref) {
  State in;
  in.P = in.v = in.T = in.u = in.h = in.s = 12345.0;
  in.x = 0.5;
  switch (job) {
    case 1: in.T = ref.T; in.P = ref.P; break;
    case 2: in.T = ref.T; in.v = ref.v; break;
    case 3: in.T = ref.T; in.s = ref.s; break;
    case 4: in.T = ref.T; in.x = ref.x; break;
    case 5: in.P = ref.P; in.v = ref.v; break;
    case 6: in.P = ref.P; in.h = ref.h; break;
    case 7: in.P = ref.P; in.s = ref.s; break;
    case 8: in.P = ref.P; in.x = ref.x; break;
  }
  return in;
}

TEST(RefrigerantRoundTrip, VapourFromTP) {
  for (int ir = 1; ir <= 12; ++ir) {
    brimo::freond(ir);
    const auto r = brimo::fredat;
    // (T/Tc, P/Psat(T)) below Tc; (T/Tc, P/Pc) above it.
    const struct { double tr, pr; } below[] = {{0.6, 0.5}, {0.75, 0.9}, {0.9, 0.3}, {0.97, 0.8}};
    const struct { double tr, pr; } above[] = {{1.05, 0.5}, {1.3, 0.9}, {1.2, 1.5}, {1.6, 3.0}};
    std::vector<std::pair<double, double>> states;  // (T in R, P in psia)
    for (auto c : below) {
      double T = c.tr * r.Tc, Ps, d;
      brimo::fpsat(ir, T, Ps, d);
      states.push_back({T, c.pr * Ps});
    }
    for (auto c : above) states.push_back({c.tr * r.Tc, c.pr * r.Pc});
    for (int unit = 1; unit <= 4; ++unit) {
      for (auto [TR, Ppsia] : states) {
        State ref;
        to_unit(unit, TR - r.offset, Ppsia, ref.T, ref.P);
        ref = call(ir, 1, unit, ref);
        ASSERT_EQ(ref.status, 0);
        ASSERT_TRUE(ref.phase == 6 || ref.phase == 1) << ir << " " << TR << " " << Ppsia;
        for (int job : {2, 3, 5, 6, 7}) expect_same(ir, unit, job, ref, call(ir, job, unit, given(job, ref)));
      }
    }
  }
}

TEST(RefrigerantRoundTrip, DomeFromTx) {
  for (int ir = 1; ir <= 12; ++ir) {
    brimo::freond(ir);
    const auto r = brimo::fredat;
    for (int unit = 1; unit <= 4; ++unit) {
      for (double tr : {0.55, 0.7, 0.85, 0.97}) {
        for (double x : {0.0, 0.3, 1.0}) {
          State ref;
          double dummy;
          to_unit(unit, tr * r.Tc - r.offset, 1.0, ref.T, dummy);
          ref.x = x;
          ref = call(ir, 4, unit, ref);
          ASSERT_EQ(ref.status, 0);
          ASSERT_EQ(ref.phase, x == 0.0 ? 3 : x == 1.0 ? 5 : 4);
          for (int job : {2, 3, 5, 6, 7, 8}) expect_same(ir, unit, job, ref, call(ir, job, unit, given(job, ref)));
        }
      }
    }
  }
}

}  // namespace

// A pair on the liquid side of the saturation line (P above Psat(T), the
// saturated liquid's v, h or s at T) is answered with the saturated liquid
// at T itself: as exact away from the critical point as the searches' stop
// test (a looser acceptance moved T there by parts in 1e7), and within 1 R
// of Tc, where the saturation's liquid volume is blended towards vc, found
// at T as well (the search solves for the volume the saturation reports).
// (Within that 1 R the blended h and s need not rise with T: R-21's fall
// towards the equation's critical values, and its (P, h) and (P, s) there
// are also states under the dome at Tsat(P).  Only v is checked there.)
TEST(RefrigerantRoundTrip, LiquidSideGivesTheSaturatedLiquid) {
  for (int ir = 1; ir <= 12; ++ir) {
    brimo::freond(ir);
    const auto r = brimo::fredat;
    for (int unit = 1; unit <= 4; ++unit) {
      for (double TR : {0.55 * r.Tc, 0.7 * r.Tc, 0.85 * r.Tc, 0.97 * r.Tc, r.Tc - 0.5}) {
        State sat;
        double dummy;
        to_unit(unit, TR - r.offset, 1.0, sat.T, dummy);
        sat.x = 0.0;
        sat = call(ir, 4, unit, sat);
        ASSERT_EQ(sat.status, 0);
        double Pc = r.Pc, unused;
        to_unit(unit, 0.0, r.Pc, unused, Pc);
        for (int job : {5, 6, 7}) {
          if (job != 5 && TR > r.Tc - 1.0) continue;
          State in = given(job, sat);
          in.P = sat.P + 0.3 * (Pc - sat.P);
          const State got = call(ir, job, unit, in);
          const std::string where = "refrigerant " + std::to_string(ir) + " unit " +
                                    std::to_string(unit) + " job " + std::to_string(job) +
                                    " T " + std::to_string(sat.T);
          ASSERT_EQ(got.status, 0) << where;
          EXPECT_EQ(got.phase, 3) << where;
          EXPECT_NEAR(absolute_T(got.T, unit), absolute_T(sat.T, unit),
                      1e-10 * absolute_T(sat.T, unit))
              << where;
          EXPECT_EQ(got.P, in.P) << where;
          const double given_value = job == 5 ? got.v : job == 6 ? got.h : got.s;
          EXPECT_EQ(given_value, job == 5 ? sat.v : job == 6 ? sat.h : sat.s) << where;
        }
      }
    }
  }
}
