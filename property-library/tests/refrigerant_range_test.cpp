// The refrigerant answers run down to each refrigerant's triple point (or
// to 0.45 Tc, where the saturated-liquid search of jobs 5, 6 and 7 ends,
// when that lies lower or no triple point is carried): between the two, job
// 1 answers as it does in the rest of the range (a liquid is the saturated
// liquid at its own T, P replaced by the vapour pressure; a vapour keeps T
// and P).  A state below the range is held at its end, in the phase it was
// given in, and the held values are written back, from every job, in every
// unit code, for every refrigerant (R-22 at -200 C and 1 MPa is the
// saturated liquid at its triple point).  At the end itself, and within the
// rounding of a conversion below it, a given temperature is kept as given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "brimo_codes.h"
#include "brimo_tables.h"
#include "process_support.h"
#include "real_fluid_test_calls.h"
#include "subs_refrigerant.h"
#include "subs_units.h"

namespace {

using real_fluid::freonx;
using real_fluid::State;

bool close(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::fabs(b); }

// The end of each refrigerant's range, from the data carried: the triple
// point (K), or 0.45 Tc (Tc in the equation's R) where that is higher than
// the triple point or none is carried; and whether job 5's liquid below the
// range's vapour pressure (below) lies within the quality's snap of the
// saturated liquid, and so is held at the range's end.
struct RangeEnd {
  double triple_K, Tc_R;  // one of the two, the other 0
  bool liquid_volume_snaps;
};
const RangeEnd kRangeEnds[brimo::kFreonCount] = {
    {162.68, 0, false},
    {116.099, 0, true},
    {92.0, 0, true},
    {89.54, 0, false},
    {142.8, 0, true},
    {115.73, 0, true},
    {118.02, 0, false},
    {0, 877.0, false},    // R-113 (triple point 236.93 K, above 0.45 Tc)
    {180.63, 0, false},
    {0, 681.59, false},   // R-500 (no triple point carried)
    {0, 639.56, false},   // R-502 (no triple point carried)
    {0, 699.27, false},   // R-C318 (triple point 233.35 K, above 0.45 Tc)
};

// The lowest temperature of refrigerant ir's answers, in the equation's R.
double lowest_T(int32_t ir) {
  brimo::freond(ir);
  const RangeEnd &e = kRangeEnds[ir - 1];
  return e.triple_K > 0 ? e.triple_K * 1.8 + (brimo::fredat.offset - 459.67) : 0.45 * e.Tc_R;
}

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
    const double TL = lowest_T(ir);
    const auto r = brimo::fredat;
    double PL, slope;
    brimo::fpsat(ir, TL, PL, slope);
    // The end of the saturated-liquid search of jobs 5, 6 and 7.
    const double TS = 0.45 * r.Tc;
    for (int32_t unit = BRIMO_UNIT_SI_MASS; unit <= BRIMO_UNIT_ENGLISH_MOLE; ++unit) {
      const auto T_in = [&](double TR) { return real_fluid::freon_T_in_unit(TR, r.offset, unit); };
      const auto P_in = [&](double Ppsia) { return real_fluid::freon_P_in_unit(Ppsia, unit); };
      // The states at the range's end: saturated liquid, a mixture, and the
      // vapour at 1e-4 of its vapour pressure (a vapour below the end too).
      State at;
      at.T = T_in(TL);
      at.x = 0.0;
      const State liquid = freonx(ir, BRIMO_JOB_TX, unit, at);
      at.x = 0.3;
      const State mixture = freonx(ir, BRIMO_JOB_TX, unit, at);
      State vin;
      vin.T = T_in(TL);
      vin.P = P_in(1e-4 * PL);
      const State vapour = freonx(ir, BRIMO_JOB_TP, unit, vin);
      at.T = T_in(TS);
      at.x = 0.0;
      const State search_end_liquid = freonx(ir, BRIMO_JOB_TX, unit, at);
      ASSERT_EQ(liquid.status, 0);
      ASSERT_EQ(search_end_liquid.status, 0);
      ASSERT_EQ(vapour.phase, BRIMO_PHASE_SUPERHEATED_VAPOUR);
      // The vapour's v, h and s at a temperature below the range: a pair of
      // jobs 5, 6 and 7 whose state lies below it (P below PL).
      State low;
      low.T = T_in(0.9 * TL);
      low.P = vin.P;
      brimo::freond(ir);
      double vlow, ulow, hlow, slow;
      {
        double TRl = 0.9 * TL, Pl = 1e-4 * PL;
        ASSERT_TRUE(brimo::fvg(ir, TRl, Pl, vlow));
        brimo::fuhs(ir, Pl, vlow, TRl, ulow, hlow, slow);
        in_unit(ir, unit, vlow, hlow, slow);
      }
      // The saturated liquid's v, h and s at a temperature below the range,
      // below the liquid's at the saturation temperature of the vapour's
      // pressure half the vapour pressure at the end (about 0.97 of the
      // end): a pair of jobs 5, 6 and 7 on the liquid side there.
      double vliq, hliq, sliq;
      {
        double TRl = 0.8 * TL, Pl = 0;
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
        const State *or_want = nullptr;
      };
      const double below = T_in(0.9 * TL);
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
          // at its end: below the liquid search too, the saturated liquid at
          // the search's end, at the vapour pressure there; or, where its
          // volume lies within the quality's snap of the saturated liquid's
          // at its pressure (the vapour's volume there some 1e8 times the
          // liquid's), the saturated liquid held at the range's end.
          {"job 5, liquid below the range's vapour pressure", BRIMO_JOB_PV, {P_in(0.5 * PL), vliq, 0, 0, 0, 0, 0}, &search_end_liquid, false, &liquid},
          {"job 6, liquid below the range's vapour pressure", BRIMO_JOB_PH, {P_in(0.5 * PL), 0, 0, 0, hliq, 0, 0}, &search_end_liquid, false},
          {"job 7, liquid below the range's vapour pressure", BRIMO_JOB_PS, {P_in(0.5 * PL), 0, 0, 0, 0, sliq, 0}, &search_end_liquid, false},
      };
      for (const Case &c : cases) {
        const std::string where = std::string(c.what) + ", refrigerant " + std::to_string(ir) +
                                  ", unit " + std::to_string(unit);
        const State o = freonx(ir, c.job, unit, c.in);
        const State &w = c.or_want && kRangeEnds[ir - 1].liquid_volume_snaps ? *c.or_want : *c.want;
        ASSERT_EQ(o.status, 0) << where;
        EXPECT_EQ(o.phase, w.phase) << where;
        EXPECT_EQ(o.T, w.T) << where;  // the end, written back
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

// Between the triple point and 0.45 Tc job 1 answers the phase it is given:
// above the vapour pressure at T the saturated liquid at T (P replaced by the
// vapour pressure, as job 4 at x = 0 gives it), below it the vapour at T
// and P.  Below the range's end a liquid whose pressure lies between the
// vapour pressures at its own T and at the end stays a liquid (the
// saturated liquid at the end), and a vapour stays a vapour.  (The range
// was held at 0.45 Tc keeping P: R-22 at -130 C and 0.0001 MPa, a liquid,
// came back as the vapour at -107.04 C.)
TEST(RefrigerantRange, JobOneAnswersThePhaseGivenDownToTheTriplePoint) {
  {
    State in;
    in.T = -130.0;
    in.P = 0.0001;
    const State o = freonx(6, BRIMO_JOB_TP, BRIMO_UNIT_SI_MASS, in);
    ASSERT_EQ(o.status, 0);
    EXPECT_EQ(o.phase, BRIMO_PHASE_SATURATED_LIQUID);
    EXPECT_EQ(o.T, -130.0);
    EXPECT_NEAR(o.P, 6.847e-5, 1e-8);
  }
  for (int32_t ir = 1; ir <= brimo::kFreonCount; ++ir) {
    const double TL = lowest_T(ir);
    const auto r = brimo::fredat;
    const double TS = 0.45 * r.Tc;
    for (int32_t unit : real_fluid::kUnits) {
      const auto T_in = [&](double TR) { return real_fluid::freon_T_in_unit(TR, r.offset, unit); };
      const auto P_in = [&](double Ppsia) { return real_fluid::freon_P_in_unit(Ppsia, unit); };
      // Temperatures in the range (the end, two between it and 0.45 Tc,
      // where the range reaches below it), each with a pressure a third
      // above and a third below the vapour pressure there.
      std::vector<double> temperatures = {TL};
      if (TL < TS) temperatures.insert(temperatures.end(), {TL + 0.3 * (TS - TL), TS - 1e-3 * TL});
      for (double TR : temperatures) {
        double Psat, slope;
        brimo::freond(ir);
        brimo::fpsat(ir, TR, Psat, slope);
        for (double factor : {1.3, 0.7}) {
          const std::string where = "refrigerant " + std::to_string(ir) + ", unit " +
                                    std::to_string(unit) + ", T " + std::to_string(TR) +
                                    " R, P " + std::to_string(factor) + " Psat";
          State in;
          in.T = T_in(TR);
          in.P = P_in(factor * Psat);
          const State o = freonx(ir, BRIMO_JOB_TP, unit, in);
          ASSERT_EQ(o.status, 0) << where;
          EXPECT_EQ(o.T, in.T) << where;
          if (factor > 1.0) {
            State at;
            at.T = in.T;
            const State want = freonx(ir, BRIMO_JOB_TX, unit, at);
            EXPECT_EQ(o.phase, BRIMO_PHASE_SATURATED_LIQUID) << where;
            EXPECT_TRUE(close(o.P, want.P)) << where;
            EXPECT_TRUE(close(o.v, want.v)) << where;
          } else {
            EXPECT_EQ(o.phase, BRIMO_PHASE_SUPERHEATED_VAPOUR) << where;
            EXPECT_EQ(o.P, in.P) << where;
          }
        }
      }
      // Held: 5 R below the end, where the vapour pressure lies well below
      // nine tenths of the end's.
      double PL, slope;
      brimo::freond(ir);
      brimo::fpsat(ir, TL, PL, slope);
      State end;
      end.T = T_in(TL);
      const State end_liquid = freonx(ir, BRIMO_JOB_TX, unit, end);
      State liquid;
      liquid.T = T_in(TL - 5.0);
      liquid.P = P_in(0.9 * PL);
      const State held_liquid = freonx(ir, BRIMO_JOB_TP, unit, liquid);
      const std::string where = "refrigerant " + std::to_string(ir) + ", unit " + std::to_string(unit);
      ASSERT_EQ(held_liquid.status, 0) << where;
      EXPECT_EQ(held_liquid.phase, BRIMO_PHASE_SATURATED_LIQUID) << where;
      EXPECT_EQ(held_liquid.T, end.T) << where;
      EXPECT_TRUE(close(held_liquid.P, end_liquid.P)) << where;
      State vapour = liquid;
      vapour.P = P_in(1e-3 * PL);
      const State held_vapour = freonx(ir, BRIMO_JOB_TP, unit, vapour);
      ASSERT_EQ(held_vapour.status, 0) << where;
      EXPECT_EQ(held_vapour.phase, BRIMO_PHASE_SUPERHEATED_VAPOUR) << where;
      EXPECT_EQ(held_vapour.T, end.T) << where;
      EXPECT_EQ(held_vapour.P, vapour.P) << where;
      // A (T, v) or (T, s) mixture at its own T below the end is a mixture
      // held at the end with its value, or refused (held as it stood, a
      // volume in the wider dome below came back as a vapour or the
      // saturated liquid; held with its quality, with another value).
      double TR = TL - 5.0, Pm = 0.0;
      brimo::FreonSat st;
      brimo::freond(ir);
      ASSERT_TRUE(brimo::fsat(1, ir, TR, Pm, st)) << where;
      double vm = st.vf + 0.5 * (st.vg - st.vf), sm = st.sf + 0.5 * (st.sg - st.sf), hm = 0.0;
      in_unit(ir, unit, vm, hm, sm);
      State mixture_v, mixture_s;
      mixture_v.T = mixture_s.T = liquid.T;
      mixture_v.v = vm;
      mixture_s.s = sm;
      for (const auto &[job, in] : {std::pair{BRIMO_JOB_TV, mixture_v}, std::pair{BRIMO_JOB_TS, mixture_s}}) {
        const State o = freonx(ir, job, unit, in);
        if (o.status == 4) continue;
        ASSERT_EQ(o.status, 0) << where << ", job " << job;
        EXPECT_EQ(o.phase, BRIMO_PHASE_LIQUID_VAPOUR) << where << ", job " << job;
        EXPECT_EQ(o.T, end.T) << where << ", job " << job;
        EXPECT_EQ(job == BRIMO_JOB_TV ? o.v : o.s, job == BRIMO_JOB_TV ? in.v : in.s) << where << ", job " << job;
      }
    }
  }
}

// At the range's ends: job 8 given a row of job 4 at the end (the lowest
// temperature, and 0.45 Tc) keeps the row's P bit for bit (the row's P
// carries the rounding of the end's temperature as written, through the
// line's slope, and was rewritten in its last digits); and jobs 2 and 5
// answering the saturated liquid answer its volume (next to 0.45 Tc the dome
// is so wide that a volume 4e-5 above vf was taken for x = 0 and kept).
TEST(RefrigerantRange, RowsAtTheEndsComeBackAsThemselves) {
  for (int32_t ir = 1; ir <= brimo::kFreonCount; ++ir) {
    const double TL = lowest_T(ir);
    const auto r = brimo::fredat;
    for (int32_t unit : real_fluid::kUnits) {
      for (double TR : {TL, 0.45 * r.Tc}) {
        for (double x : {0.0, 0.5, 1.0}) {
          State in;
          in.T = real_fluid::freon_T_in_unit(TR, r.offset, unit);
          in.x = x;
          const State row = freonx(ir, BRIMO_JOB_TX, unit, in);
          State byP;
          byP.P = row.P;
          byP.x = x;
          const State back = freonx(ir, BRIMO_JOB_PX, unit, byP);
          const std::string where = "refrigerant " + std::to_string(ir) + ", unit " +
                                    std::to_string(unit) + ", T " + std::to_string(TR) + " R, x " +
                                    std::to_string(x);
          ASSERT_EQ(back.status, 0) << where;
          EXPECT_EQ(back.P, row.P) << where;
          EXPECT_TRUE(close(back.T, row.T) || std::fabs(back.T - row.T) < 1e-9) << where;
        }
      }
    }
  }
  // R-C318 in F: T a hair above its range's end, v 4e-5 above vf there.
  State in;
  in.T = -145.0185;
  in.x = 0.0;
  const State liquid = freonx(12, BRIMO_JOB_TX, BRIMO_UNIT_ENGLISH_MASS, in);
  const double v = 0.0085199097029494322;
  ASSERT_GT(v, liquid.v * (1.0 + 1e-5));
  State tv;
  tv.T = in.T;
  tv.v = v;
  State pv;
  pv.P = liquid.P;
  pv.v = v;
  for (const auto &[job, given] : {std::pair{BRIMO_JOB_TV, tv}, std::pair{BRIMO_JOB_PV, pv}}) {
    const State o = freonx(12, job, BRIMO_UNIT_ENGLISH_MASS, given);
    ASSERT_EQ(o.status, 0) << "job " << job;
    if (o.phase == BRIMO_PHASE_SATURATED_LIQUID)
      EXPECT_TRUE(close(o.v, liquid.v)) << "job " << job << ": v " << o.v << " for vf " << liquid.v;
    else
      EXPECT_EQ(o.phase, BRIMO_PHASE_LIQUID_VAPOUR) << "job " << job;
  }
}

namespace {

// Whether `got` is `want` to 1e-12 (relative).
bool kept(double got, double want) {
  return std::fabs(got - want) <= 1e-12 * std::max(std::fabs(got), std::fabs(want));
}

}  // namespace

// A (T, v) or (T, s) pair given a temperature below the range's end either
// answers with the given value written back, or is refused; a
// constant-volume or constant-entropy process given a final temperature
// there is refused (the pair would hold it at the end, not at the T
// given): a
// liquid's value is the saturated liquid's at the end, as in the range; a
// mixture held at the end keeps its value where it lies under the dome
// there.  (A mixture held with its quality came back with another v or s,
// and the process with it.)  The same pairs in the range are answered
// alike: a vapour or a mixture keeps its value, a liquid has the saturated
// liquid's.  A volume above vf by more than a part in 1e9 of vf is a
// mixture, however wide the dome (R-12 next to its triple point was
// answered as the saturated liquid, 2.6 % off the given volume).
TEST(RefrigerantRange, HeldPairsAndProcessesKeepTheirValue) {
  struct Row {
    const char *what;
    double q;  // quality at the state's own T: below 0 liquid, above 1 vapour
  };
  const Row rows[] = {{"liquid", -0.01}, {"mixture of low quality", 1e-4}, {"mixture", 0.5}, {"vapour", 1.5}};
  int held_answered = 0;
  for (int32_t ir = 1; ir <= brimo::kFreonCount; ++ir) {
    const double TL = lowest_T(ir);
    const auto r = brimo::fredat;
    for (double below : {-10.0, 1e-6, 0.1, 5.0, 40.0}) {  // K below the end; -10: a control in the range
      const double TR = TL - 1.8 * below;
      brimo::freond(ir);
      brimo::FreonSat st;
      double t = TR, p = 0.0;
      if (!brimo::fsat(1, ir, t, p, st)) continue;  // the fits give no dome there
      for (const Row &row : rows) {
        const double q = row.q < 0.0 ? 0.0 : row.q;
        double v = row.q < 0.0 ? st.vf * (1.0 + row.q) : st.vf + q * (st.vg - st.vf);
        double s = row.q < 0.0 ? st.sf + row.q * (st.sg - st.sf) : st.sf + q * (st.sg - st.sf);
        for (int32_t unit : real_fluid::kUnits) {
          double vu = v, su = s, hu = 0.0;
          in_unit(ir, unit, vu, hu, su);
          State end;
          end.T = real_fluid::freon_T_in_unit(below > 0.0 ? TL : TR, r.offset, unit);
          const State liquid = freonx(ir, BRIMO_JOB_TX, unit, end);
          for (int32_t job : {BRIMO_JOB_TV, BRIMO_JOB_TS}) {
            State in;
            in.T = real_fluid::freon_T_in_unit(TR, r.offset, unit);
            (job == BRIMO_JOB_TV ? in.v : in.s) = job == BRIMO_JOB_TV ? vu : su;
            const State o = freonx(ir, job, unit, in);
            const double given = job == BRIMO_JOB_TV ? in.v : in.s;
            const double got = job == BRIMO_JOB_TV ? o.v : o.s;
            const double want = row.q < 0.0 ? (job == BRIMO_JOB_TV ? liquid.v : liquid.s) : given;
            const std::string where = std::string(row.what) + ", refrigerant " + std::to_string(ir) +
                                      ", unit " + std::to_string(unit) + ", job " + std::to_string(job) +
                                      ", " + std::to_string(below) + " K below the end";
            if (below < 0.0 || row.q < 0.0 || row.q > 1.0) {
              ASSERT_EQ(o.status, 0) << where;
            }
            if (o.status != 0) {
              EXPECT_EQ(o.status, 4) << where;
              continue;
            }
            if (below > 0.0) ++held_answered;
            EXPECT_TRUE(kept(got, want)) << where << ": " << got << " for " << want;
            if (row.q > 0.0 && row.q < 1.0) {
              EXPECT_EQ(o.phase, BRIMO_PHASE_LIQUID_VAPOUR) << where;
            }
          }
        }
        // The process from a state 20 K above the end, in SI, given a final
        // T below it: refused, nothing written.
        if (below < 0.0) continue;
        real_fluid::State start;
        start.T = real_fluid::freon_T_in_unit(TL + 36.0, r.offset, BRIMO_UNIT_SI_MASS);
        start.x = q > 1.0 ? 1.0 : q;
        start = freonx(ir, BRIMO_JOB_TX, BRIMO_UNIT_SI_MASS, start);
        ASSERT_EQ(start.status, 0);
        for (int32_t kind : {3, 4}) {
          brimo_test::ProcessCall call;
          call.kind = kind;
          call.selector = 1;
          call.model = 2;
          call.fluid = ir;
          call.T1 = start.T, call.v1 = start.v, call.P1 = start.P;
          call.u1 = start.u, call.h1 = start.h, call.s1 = start.s;
          call.T2 = real_fluid::freon_T_in_unit(TR, r.offset, BRIMO_UNIT_SI_MASS);
          call.run();
          const std::string where = std::string(row.what) + " start, refrigerant " + std::to_string(ir) +
                                    ", kind " + std::to_string(kind) + ", " + std::to_string(below) +
                                    " K below the end";
          EXPECT_NE(call.status, 0) << where;
          EXPECT_EQ(call.T2, real_fluid::freon_T_in_unit(TR, r.offset, BRIMO_UNIT_SI_MASS)) << where;
        }
      }
    }
  }
  // Not every held pair is refused.
  EXPECT_GT(held_answered, 0);
  // R-12 a hair above its range's end, 2.6 % above vf.
  State in;
  in.T = -157.0457;
  in.v = 0.000571636;
  const State o = freonx(2, BRIMO_JOB_TV, BRIMO_UNIT_SI_MASS, in);
  ASSERT_EQ(o.status, 0);
  EXPECT_EQ(o.phase, BRIMO_PHASE_LIQUID_VAPOUR);
  EXPECT_EQ(o.v, in.v);
}

// Job 5 given a volume just below vf at the saturation temperature of its
// P (within its liquid search's tolerance, 1e-5) answers the saturated
// liquid at that P, v replaced by vf, as job 2 answers a volume below vf at
// its T: not a liquid at a temperature whose vapour pressure lies off P.
TEST(RefrigerantRange, VolumeJustBelowTheLiquidsIsTheSaturatedLiquidAtP) {
  for (int32_t ir = 1; ir <= brimo::kFreonCount; ++ir) {
    brimo::freond(ir);
    const auto r = brimo::fredat;
    for (int32_t unit : real_fluid::kUnits) {
      for (double fraction : {0.45, 0.5, 0.6}) {
        State at;
        at.T = real_fluid::freon_T_in_unit(fraction * r.Tc, r.offset, unit);
        at.x = 0.0;
        const State row = freonx(ir, BRIMO_JOB_TX, unit, at);
        State sat;
        sat.P = row.P;
        sat.x = 0.0;
        const State line = freonx(ir, BRIMO_JOB_PX, unit, sat);
        ASSERT_EQ(line.status, 0);
        // Within the liquid search's tolerance (1e-5) below vf: the saturated
        // liquid at P.  Farther below, the liquid search runs: the saturated
        // liquid at the T whose vf is v (to the search's tolerance), v and P
        // kept.  (At 0.45 Tc, the search's lower end, such a v is the
        // saturated liquid there.)
        for (double below : {1e-9, 1e-7, 6.21e-7, 3e-6, 9e-6, 1e-4, 1e-3}) {
          const bool searched = below > 1e-5;
          if (searched && fraction == 0.45) continue;
          State in;
          in.P = row.P;
          in.v = line.v * (1.0 - below);
          const State o = freonx(ir, BRIMO_JOB_PV, unit, in);
          const std::string where = "refrigerant " + std::to_string(ir) + ", unit " + std::to_string(unit) +
                                    ", " + std::to_string(fraction) + " Tc, v " + std::to_string(below) +
                                    " below vf";
          ASSERT_EQ(o.status, 0) << where;
          EXPECT_EQ(o.phase, BRIMO_PHASE_SATURATED_LIQUID) << where;
          EXPECT_EQ(o.P, in.P) << where;
          if (!searched) {
            EXPECT_TRUE(kept(o.T, line.T)) << where << ": T " << o.T << " for " << line.T;
            // (A volume within a part in 1e9 of vf is that volume, kept.)
            EXPECT_TRUE(kept(o.v, line.v) || (below < 1e-8 && o.v == in.v)) << where << ": v " << o.v << " for " << line.v;
            continue;
          }
          EXPECT_EQ(o.v, in.v) << where;
          State at_t;
          at_t.T = o.T;
          at_t.x = 0.0;
          const State liquid_at_t = freonx(ir, BRIMO_JOB_TX, unit, at_t);
          EXPECT_NEAR(liquid_at_t.v, in.v, 1e-5 * in.v) << where;
        }
      }
    }
  }
}

// The saturated liquid or vapour at the range's end, given back with a
// temperature or a pressure below the end, is that state, its value kept bit
// for bit: at its own lower T (or the saturation temperature of its P) it
// lies under the dome by a quality of some 1e-11 (the liquid) or short of
// the wider dome's vapour, and at the end it is the dome's edge.  (Held with
// that quality the volume moved, and the pair (T, v) was refused, where the
// saturated liquid at the end was answered with v kept.)  A process from
// that state at constant v or s, given a T or P beyond the end, would end
// there with its constant but not at the T or P given: it is refused.  (hg
// at the end lies beyond the saturated vapour at the lower saturation
// temperature of P: a vapour, held as one with h replaced.)
TEST(RefrigerantRange, SaturatedStatesAtTheEndGivenBackFromBelowKeepTheirValue) {
  struct Given {
    int32_t job;
    double State::*value;
    bool vapour;
  };
  const Given given[] = {{BRIMO_JOB_TV, &State::v, false}, {BRIMO_JOB_TV, &State::v, true},
                         {BRIMO_JOB_TS, &State::s, false}, {BRIMO_JOB_TS, &State::s, true},
                         {BRIMO_JOB_PV, &State::v, false}, {BRIMO_JOB_PV, &State::v, true},
                         {BRIMO_JOB_PH, &State::h, false}, {BRIMO_JOB_PS, &State::s, false},
                         {BRIMO_JOB_PS, &State::s, true}};
  for (int32_t ir = 1; ir <= brimo::kFreonCount; ++ir) {
    const double TL = lowest_T(ir);
    const double offset = brimo::fredat.offset;
    for (int32_t unit : real_fluid::kUnits) {
      State at_end;
      at_end.T = real_fluid::freon_T_in_unit(TL, offset, unit);
      const State liquid = freonx(ir, BRIMO_JOB_TX, unit, at_end);
      at_end.x = 1.0;
      const State vapour = freonx(ir, BRIMO_JOB_TX, unit, at_end);
      ASSERT_EQ(liquid.status, 0);
      ASSERT_EQ(vapour.status, 0);
      for (const Given &g : given) {
        const State &end = g.vapour ? vapour : liquid;
        // T from 1e-6 K to 40 K below TL, or P from a part in 1e8 to 90 % below Psat(TL).
        const bool by_T = g.job == BRIMO_JOB_TV || g.job == BRIMO_JOB_TS;
        const std::vector<double> steps =
            by_T ? std::vector<double>{1e-6, 0.1, 5.0, 40.0} : std::vector<double>{1e-8, 1e-3, 0.1, 0.9};
        for (double below : steps) {
          State in;
          if (by_T)
            in.T = real_fluid::freon_T_in_unit(TL - 1.8 * below, offset, unit);
          else
            in.P = end.P * (1.0 - below);
          in.*g.value = end.*g.value;
          const State o = freonx(ir, g.job, unit, in);
          const std::string where = "refrigerant " + std::to_string(ir) + ", unit " + std::to_string(unit) +
                                    ", job " + std::to_string(g.job) + (g.vapour ? ", vapour" : ", liquid") +
                                    ", " + std::to_string(below) + " below";
          EXPECT_EQ(o.status, 0) << where;
          if (o.status != 0) continue;
          EXPECT_EQ(o.phase, g.vapour ? BRIMO_PHASE_SATURATED_VAPOUR : BRIMO_PHASE_SATURATED_LIQUID) << where;
          EXPECT_EQ(o.*g.value, end.*g.value) << where;
          EXPECT_EQ(o.T, end.T) << where;
        }
      }
      // Not the edge: a volume between vf at its own T and vf at the end, a
      // mixture of a quality below 1e-9 there and a liquid at the end, lies
      // below the end's saturated liquid by far more than a part in 1e9 of
      // vf.  The end's dome is so wide that classify's quality snap spans it,
      // but the saturated liquid would not keep it: refused, or written back.
      for (double below : {5.0, 40.0}) {
        const double TR = TL - 1.8 * below;
        brimo::FreonSat own, end_sat;
        double t = TR, p = 0.0, tl = TL, pl = 0.0;
        if (!brimo::fsat(1, ir, t, p, own) || !brimo::fsat(1, ir, tl, pl, end_sat)) continue;
        double v = 0.5 * (own.vf + end_sat.vf), h = 0.0, s = 0.0;
        in_unit(ir, unit, v, h, s);
        State in;
        in.T = real_fluid::freon_T_in_unit(TR, offset, unit);
        in.v = v;
        const State o = freonx(ir, BRIMO_JOB_TV, unit, in);
        EXPECT_TRUE(o.status == 4 || (o.status == 0 && o.v == in.v))
            << "refrigerant " << ir << ", unit " << unit << ", " << below << " K below: status "
            << o.status << ", v " << o.v << " for " << in.v;
      }
      if (unit != BRIMO_UNIT_SI_MASS) continue;
      for (const State *start : {&liquid, &vapour}) {
        for (int32_t kind : {BRIMO_PROCESS_CONSTANT_V, BRIMO_PROCESS_CONSTANT_S}) {
          for (int32_t selector : {BRIMO_PROCESS_GIVEN_T, BRIMO_PROCESS_GIVEN_P}) {
            brimo_test::ProcessCall call;
            call.kind = kind;
            call.selector = selector;
            call.model = BRIMO_MODEL_REFRIGERANT;
            call.fluid = ir;
            call.T1 = start->T, call.v1 = start->v, call.P1 = start->P;
            call.u1 = start->u, call.h1 = start->h, call.s1 = start->s;
            call.give(selector == BRIMO_PROCESS_GIVEN_T ? start->T - 5.0 : 0.5 * start->P);
            const double given2 = selector == BRIMO_PROCESS_GIVEN_T ? call.T2 : call.P2;
            call.run();
            const std::string where = "refrigerant " + std::to_string(ir) + ", kind " + std::to_string(kind) +
                                      ", selector " + std::to_string(selector) +
                                      (start == &vapour ? ", vapour" : ", liquid");
            EXPECT_NE(call.status, 0) << where;
            EXPECT_EQ(selector == BRIMO_PROCESS_GIVEN_T ? call.T2 : call.P2, given2) << where;
          }
        }
      }
    }
  }
}
