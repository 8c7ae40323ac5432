// The refrigerant model's range begins at 0.45 Tc: a state below it is held
// at its end and the held values are written back, from every job, in every
// unit code, for every refrigerant (R-22 at -200 C and 1 MPa is the
// saturated liquid at 0.45 Tc, not a liquid below its triple point; a
// saturated liquid there lies at its vapour pressure, whatever pair gave it).  At the
// end itself, and within the rounding of a conversion below it, a given
// temperature is kept as given.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "brimo_codes.h"
#include "brimo_tables.h"
#include "real_fluid_calls.h"
#include "subs_refrigerant.h"
#include "subs_units.h"

namespace {

using real_fluid::freonx;
using real_fluid::State;

bool close(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::fabs(b); }

// Refrigerant `ir`'s v, h and s, given in the equation's English per-mass
// units, turned into `unit`'s.
void in_unit(int32_t ir, int32_t unit, double &v, double &h, double &s) {
  double P = 0, u = 0;
  if (unit == BRIMO_UNIT_SI_MASS || unit == BRIMO_UNIT_SI_MOLE) brimo::xunit(P, v, u, h, s, 2);
  if (unit == BRIMO_UNIT_SI_MOLE || unit == BRIMO_UNIT_ENGLISH_MOLE) {
    const double M = brimo::freon_molar_mass(ir);
    v *= M;
    h *= M;
    s *= M;
  }
}

}  // namespace

TEST(RefrigerantRange, StatesBelowTheRangeAreHeldAtItsEnd) {
  for (int32_t ir = 1; ir <= brimo::kFreonCount; ++ir) {
    brimo::freond(ir);
    const auto r = brimo::fredat;
    const double TL = 0.45 * r.Tc;
    double PL, slope;
    brimo::fpsat(ir, TL, PL, slope);
    for (int32_t unit = BRIMO_UNIT_SI_MASS; unit <= BRIMO_UNIT_ENGLISH_MOLE; ++unit) {
      const auto T_in = [&](double TR) { return real_fluid::freon_T_in_unit(TR, r.offset, unit); };
      const auto P_in = [&](double Ppsia) { return real_fluid::freon_P_in_unit(Ppsia, unit); };
      // The states at the range's end: saturated liquid, a mixture, and the
      // vapour at half its vapour pressure.
      State at;
      at.T = T_in(TL);
      at.x = 0.0;
      const State liquid = freonx(ir, BRIMO_JOB_TX, unit, at);
      at.x = 0.3;
      const State mixture = freonx(ir, BRIMO_JOB_TX, unit, at);
      State vin;
      vin.T = T_in(TL);
      vin.P = P_in(0.5 * PL);
      const State vapour = freonx(ir, BRIMO_JOB_TP, unit, vin);
      ASSERT_EQ(liquid.status, 0);
      ASSERT_EQ(vapour.phase, BRIMO_PHASE_SUPERHEATED_VAPOUR);
      // The vapour's v, h and s at a temperature below the range: a pair of
      // jobs 5, 6 and 7 whose state lies below it (P below PL).
      State low;
      low.T = T_in(0.4 * r.Tc);
      low.P = vin.P;
      brimo::freond(ir);
      double vlow, ulow, hlow, slow;
      {
        double TRl = 0.4 * r.Tc, Pl = 0.5 * PL;
        ASSERT_TRUE(brimo::fvg(ir, TRl, Pl, vlow));
        brimo::fuhs(ir, Pl, vlow, TRl, ulow, hlow, slow);
        in_unit(ir, unit, vlow, hlow, slow);
      }
      // The saturated liquid's v, h and s at a temperature below the range,
      // below the liquid's at the saturation temperature of the vapour's
      // pressure (about 0.43 Tc): a pair of jobs 5, 6 and 7 on the liquid
      // side there.
      double vliq, hliq, sliq;
      {
        double TRl = 0.35 * r.Tc, Pl = 0;
        brimo::FreonSat st;
        ASSERT_TRUE(brimo::fsat(1, ir, TRl, Pl, st));
        vliq = st.vf;
        hliq = st.hf;
        sliq = st.sf;
        in_unit(ir, unit, vliq, hliq, sliq);
      }
      struct Case {
        const char *what;
        int32_t job;
        State in;
        const State *want;
        bool keepP;
      };
      const double below = T_in(0.3 * r.Tc);
      const double far_below = unit == BRIMO_UNIT_SI_MASS ? -200.0 : below;
      const double just_below = T_in(TL * (1.0 - 1e-12));
      const Case cases[] = {
          {"job 1, liquid side far below", BRIMO_JOB_TP, {P_in(145.0), 0, far_below, 0, 0, 0, 0.5}, &liquid, false},
          {"job 1, liquid side 1e-12 below", BRIMO_JOB_TP, {P_in(145.0), 0, just_below, 0, 0, 0, 0.5}, &liquid, false},
          {"job 1, vapour below", BRIMO_JOB_TP, {vin.P, 0, below, 0, 0, 0, 0}, &vapour, true},
          {"job 2, vapour volume below", BRIMO_JOB_TV, {0, vapour.v, below, 0, 0, 0, 0}, &vapour, false},
          {"job 3, vapour entropy below", BRIMO_JOB_TS, {0, 0, below, 0, 0, vapour.s, 0}, &vapour, false},
          {"job 4, below", BRIMO_JOB_TX, {0, 0, below, 0, 0, 0, 0.3}, &mixture, false},
          {"job 8, below the range's vapour pressure", BRIMO_JOB_PX, {P_in(0.5 * PL), 0, 0, 0, 0, 0, 0.3}, &mixture, false},
          {"job 5, vapour below", BRIMO_JOB_PV, {low.P, vlow, 0, 0, 0, 0, 0}, &vapour, true},
          {"job 6, vapour below", BRIMO_JOB_PH, {low.P, 0, 0, 0, hlow, 0, 0}, &vapour, true},
          {"job 7, vapour below", BRIMO_JOB_PS, {low.P, 0, 0, 0, 0, slow, 0}, &vapour, true},
          // A liquid below the range at a pressure below the vapour pressure
          // at its end: the saturated liquid there, at that vapour pressure.
          {"job 5, liquid below the range's vapour pressure", BRIMO_JOB_PV, {low.P, vliq, 0, 0, 0, 0, 0}, &liquid, false},
          {"job 6, liquid below the range's vapour pressure", BRIMO_JOB_PH, {low.P, 0, 0, 0, hliq, 0, 0}, &liquid, false},
          {"job 7, liquid below the range's vapour pressure", BRIMO_JOB_PS, {low.P, 0, 0, 0, 0, sliq, 0}, &liquid, false},
      };
      for (const Case &c : cases) {
        const std::string where = std::string(c.what) + ", refrigerant " + std::to_string(ir) +
                                  ", unit " + std::to_string(unit);
        const State o = freonx(ir, c.job, unit, c.in);
        const State &w = *c.want;
        ASSERT_EQ(o.status, 0) << where;
        EXPECT_EQ(o.phase, w.phase) << where;
        EXPECT_EQ(o.T, w.T) << where;  // the range's end, written back
        if (c.keepP)
          EXPECT_EQ(o.P, c.in.P) << where;
        else
          EXPECT_TRUE(close(o.P, w.P)) << where << ": P " << o.P << " vs " << w.P;
        EXPECT_TRUE(close(o.v, w.v)) << where << ": v " << o.v << " vs " << w.v;
        EXPECT_TRUE(close(o.h, w.h) || std::fabs(o.h - w.h) < 1e-9) << where;
      }
      // At the end itself the temperature is kept as given.
      State end;
      end.T = T_in(TL);
      end.P = P_in(145.0);
      const State kept = freonx(ir, BRIMO_JOB_TP, unit, end);
      EXPECT_EQ(kept.T, end.T);
      EXPECT_EQ(kept.phase, BRIMO_PHASE_SATURATED_LIQUID);
    }
  }
}
