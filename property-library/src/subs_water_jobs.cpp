// The eight job solvers of the water family: from a given pair of properties
// to the phase region and every other property, in internal units.
//
// Two-phase states are mixed linearly between the saturated states; a
// single-phase result of jobs 2, 3, 5, 6 and 7 (and of job 1) carries x = 2.
// Each solver returns false when its iteration did not converge or when the
// given pair lies where the model has no state; the driver then refuses.
#include <algorithm>
#include <cmath>
#include <limits>

#include "subs_units.h"
#include "subs_water.h"

namespace brimo {

namespace {

constexpr int kPassLimit = 200;
constexpr int kHalvingLimit = 64;
constexpr double kVmin = 0.0009;  // the Newton steps keep v at or above this
// Enthalpy below which a liquid-side state is taken for the solid (a
// single-precision 0.01 kJ/kg).
constexpr double kSolidEnthalpy = 0.009999999776482582;

void mix(const WaterSat &sat, double x, double &v, double &u, double &h, double &s) {
  v = sat.vf + x * sat.vfg;
  u = sat.uf + x * sat.ufg;
  h = sat.hf + x * sat.hfg;
  s = sat.sf + x * sat.sfg;
}

void copy_f(const WaterSat &sat, double &v, double &u, double &h, double &s) {
  v = sat.vf;
  u = sat.uf;
  h = sat.hf;
  s = sat.sf;
}

// Convergence of a given s (threshold 1e-7) or h (threshold 1e-6).
bool energy_converged(double given, double diff, double threshold) {
  const double tol = sdatac().tol;
  if (std::fabs(given) > threshold) return std::fabs(diff / given) < tol;
  return std::fabs(diff) < tol;
}

// Above the critical pressure jobs 6 and 7 take the liquid branch for every
// h or s below the dense fluid's, with no test of their own for the solid's
// side.  Job 1 gives no liquid below the triple point (ice there), and the
// model's only solid is the saturated solid on the sublimation line, which
// ends at the triple-point pressure: a given h or s below the liquid's at
// the triple point (ice's, for one) has no state at these pressures and is
// refused, as below Pc above the triple-point pressure.  The search would
// otherwise end on the equation's liquid far below the model's lowest
// temperature.  A liquid given back from the triple point itself is found
// again a few parts in 1e13 below it; kTripleSearch keeps it.
bool below_the_liquid(double T) {
  constexpr double kTripleSearch = 1e-9;  // K, far above the search's resolution
  return T < sdatac().Ttp - kTripleSearch;
}

// The critical state with P left as given.  Jobs 1 and 5, given exactly the
// critical point, report it as the dense fluid (x = 2), as jobs 2, 3, 6 and
// 7 report the same state from its pairs (T = Tc, and h and s at or above
// the critical state's): one answer for the state, whatever the caller left
// in x, which these jobs only write.  Jobs 4 and 8 give it at the quality
// they are given.
void critical_state(double &v, double &T, double &u, double &h, double &s) {
  const WaterConstants &k = sdatac();
  double Pd, dpdv, dpdt, cv, cp;
  v = k.vc;
  T = k.Tc;
  spvt(Pd, v, T, u, h, s, dpdv, dpdt, cv, cp);
}

// Newton in (v, T) on P(v, T) = P and h(v, T) = h (enthalpy) or
// s(v, T) = s (otherwise), from the start (v, T).  The final evaluation is at
// the returned (v, T) and writes u, h and s.
bool newton_vt(bool enthalpy, double P, double &v, double &T, double &u, double &h,
               double &s) {
  const WaterConstants &k = sdatac();
  const double given = enthalpy ? h : s;
  bool converged = false;
  double Pv, hx, sx, dpdv, dpdt, cv, cp;
  for (int pass = 0; pass < kPassLimit; ++pass) {
    spvt(Pv, v, T, u, hx, sx, dpdv, dpdt, cv, cp);
    const double dP = P - Pv, TK = T + BRIMO_ZERO_CELSIUS_K;
    double dy, dT, dv;
    if (enthalpy) {
      dy = given - hx;
      const double A = dy - 1000.0 * v * dP;
      const double D = -cp * dpdv;
      dT = 1000.0 * TK * dP * dpdt / D + A / cp;
      dv = (A * dpdt - cv * dP) / D;
    } else {
      dy = given - sx;
      const double D = -cp * dpdv / TK;
      dT = (1000.0 * dpdt * dP - dpdv * dy) / D;
      dv = (dpdt * dy - cv * dP / TK) / D;
    }
    for (int i = 0; v + dv < kVmin && i < kHalvingLimit; ++i) dv *= 0.5;
    const bool done =
        std::fabs(dv / v) <= k.tol && energy_converged(given, dy, enthalpy ? 1e-6 : 1e-7);
    v += dv;
    T += dT;
    if (done) {
      converged = true;
      break;
    }
    if (!std::isfinite(v) || !std::isfinite(T)) break;
  }
  spvt(Pv, v, T, u, h, s, dpdv, dpdt, cv, cp);
  return converged;
}

// ---- Next to the critical point, where the line is fitted ----------------
//
// Between kWaterFittedLineFrom and Tc the saturated states are linear fits
// of the volumes, while job 1 decides the phase by the vapour pressure of
// spsatc alone: the liquid below P, the vapour above it, each the equation's
// own root.  The two disagree there.  The equation's loop does not straddle
// spsatc's pressure as the fits do (at 374 C its saturated vapour at that
// pressure is 2 % denser than the fit's); from about 374.003 C up the whole
// loop lies below that pressure, and from about 374.095 C (the equation's
// own critical temperature) up there is no loop: job 1's states pass
// continuously from liquid to vapour and it has no two-phase state at all.
// Classifying against the fits made other jobs call job 1's vapour a
// mixture.  The fits' values are kept for the mixtures (jobs 4 and 8, and
// the quality of a two-phase answer); the phase is decided as job 1 decides
// it: a single-phase state found from the given pair is answered when it is
// job 1's state at its (T, P), with job 1's phase; otherwise the pair is a
// mixture when the fits give it a quality within 0..1, and has no state when
// they do not (a metastable or unstable point of the loop outside the fits).

bool on_fitted_line(double T) { return T > kWaterFittedLineFrom && T < sdatac().Tc; }

// Whether the roots v and w of one pressure on the isotherm at T are the
// same root: the isotherm falls all the way between them.  (Job 1's volume
// search stops within 1e-7 of the pressure, which on the flat isotherms
// next to the loop leaves a few parts in 1e6 of v.)
bool same_root(double T, double v, double w) {
  if (std::fabs(v - w) <= 1e-9 * v) return true;
  constexpr int kSamples = 16;
  const WaterIsotherm iso(T);
  for (int i = 0; i <= kSamples; ++i) {
    double P, dpdv, dpdt;
    iso.pressure(2, v + (w - v) * i / kSamples, P, dpdv, dpdt);
    if (!(dpdv < 0.0)) return false;
  }
  return true;
}

// Job 1's phase at (T, P) when its state there is the root v, else the
// two-phase code.
int job_one_phase_at(double P, double v, double T) {
  double P1 = P, v1 = 0.0, T1 = T, u1, h1, s1;
  int phase = kWaterTwoPhase;
  if (!(P > 0.0) || !smtp(P1, v1, T1, u1, h1, s1, phase) || T1 != T) return kWaterTwoPhase;
  return phase != kWaterTwoPhase && same_root(T, v, v1) ? phase : kWaterTwoPhase;
}

// Job 1's phase for the state (P, v, T) that another job found: job 1's own
// phase when its state at (T, P) is this one, else the two-phase code.
//
// Next to the critical point the equation's pressure is a small difference
// of large terms: along the isotherm it scatters by a few parts in 1e14 from
// one volume to the next, more than the slope moves it.  A state that jobs
// 3, 5, 6 and 7 find again from job 1's state next to the vapour pressure
// (from its s, v or h) may then have its P on the other side of the vapour
// pressure than job 1's, or exactly on it: job 1 at that P takes its other
// root, or has none.  The T that jobs 5, 6 and 7 find from a given P
// scatters as well (1e-11 K), which moves the vapour pressure by as much
// again.  A state within kPressureScatter of the vapour pressure is
// therefore job 1's state from the side where job 1 gives that root.
constexpr double kPressureScatter = 1e-12;  // relative, above both scatters

int job_one_phase(double P, double v, double T) {
  const int phase = job_one_phase_at(P, v, T);
  if (phase != kWaterTwoPhase) return phase;
  double Ts = T, Psat, dpdt;
  spsatc(Ts, Psat, dpdt);
  if (Ts != T || !(std::fabs(P - Psat) <= kPressureScatter * Psat)) return kWaterTwoPhase;
  // The other side than P's (job 1 at P has taken P's side's root); both,
  // the vapour's first, at P = Psat, where job 1 has no state.
  auto from_side = [&](double side) {
    return job_one_phase_at(Psat * (1.0 + side * kPressureScatter), v, T);
  };
  if (P > Psat) return from_side(-1.0);
  if (P < Psat) return from_side(1.0);
  const int vapour = from_side(-1.0);
  return vapour != kWaterTwoPhase ? vapour : from_side(1.0);
}

// The fits' quality of a given y (v, h or s) between the saturated values yf
// and yf + yfg; exactly 0 or 1 for a y that is one of the saturated values
// to rounding.  The saturated liquid or vapour of jobs 4 and 8, given back
// with a P whose saturation temperature is found again, lands a few parts in
// 1e14 to either side of it.
double fitted_quality(double y, double yf, double yfg) {
  constexpr double kSameValue = 1e-10;  // relative
  const double yg = yf + yfg;
  if (std::fabs(y - yf) <= kSameValue * std::fabs(yf)) return 0.0;
  if (std::fabs(y - yg) <= kSameValue * std::fabs(yg)) return 1.0;
  return (y - yf) / yfg;
}

// The answer of a job on the fitted part of the line, once its search for a
// single-phase state (P, v, T) has run (`found` when it converged): the
// saturated state of the fits when the given value is one of theirs
// (xf exactly 0 or 1); else the single-phase state with job 1's phase when
// job 1 gives it; else the mixture of the fits at (Psat, Tsat) with quality
// xf when xf lies within 0..1; else false.
//
// A saturated state of the fits lies off the equation: at the fitted
// saturated vapour's (T, v) the equation's pressure is below the vapour
// pressure by up to about 1e-5 of it, and job 1 at that pressure has a
// vapour of (almost) the same volume.  The pair is both; it is answered as
// the saturated state that jobs 4 and 8 give, so that a saturated state
// given back is found again.  Job 1's states within rounding of those
// volumes (and entropies and enthalpies) are the ones given up for it.
//
// Above about 374.129 C the fitted liquid is less dense than the fitted
// vapour (the two lines cross there); both lie within 0.05 % of vc and the
// equation has no loop there.  The library keeps the fits as they are,
// with yfg < 0: jobs 4 and 8 give the fits' states at the quality given,
// and a given v, h or s between the two ends is the fits' mixture only
// where job 1 has no state with that pair.
bool settle_on_fitted_line(bool found, const WaterSat &sat, double Psat, double Tsat, double xf,
                           double &P, double &v, double &T, double &u, double &h, double &s,
                           double &x, int &phase) {
  const bool saturated_end = xf == 0.0 || xf == 1.0;
  if (found && !saturated_end) {
    // Below the triple point job 1 gives the saturated solid, which is no
    // state of the equation: a liquid found there (supercooled, at these
    // pressures) stays the compressed liquid.
    phase = T < sdatac().Ttp ? kWaterLiquid : job_one_phase(P, v, T);
    if (phase != kWaterTwoPhase) {
      x = 2.0;
      return true;
    }
  }
  phase = kWaterTwoPhase;
  if (!(xf >= 0.0 && xf <= 1.0)) return false;
  P = Psat;
  T = Tsat;
  x = xf;
  mix(sat, x, v, u, h, s);
  return true;
}

// The highest pressure of the isotherm's loop at T (above
// kWaterFittedLineFrom, where the loop lies well inside 0.75 vc to 1.5 vc),
// found by bisection on the sign of dP/dv between the samples that bracket
// it; false when the isotherm has no loop there.
bool loop_top(double T, double &top) {
  // The equation's own critical temperature lies near 374.0949889 C: at and
  // above this bound no isotherm has a point with dP/dv >= 0, and the scan
  // below would pass over all its samples in vain.
  constexpr double kNoLoopFrom = 374.09499;
  if (T >= kNoLoopFrom) return false;
  constexpr double kStep = 1.002;
  const double vc = sdatac().vc, end = 1.5 * vc;
  const WaterIsotherm iso(T);
  double prev = 0.75 * vc, Pw, slope, dpdt;
  iso.pressure(2, prev, Pw, slope, dpdt);
  for (double w = prev * kStep; w < end * kStep; w *= kStep) {
    double dpdv;
    iso.pressure(2, w, Pw, dpdv, dpdt);
    if (slope >= 0.0 && dpdv < 0.0) {
      double a = prev, b = w;
      for (int i = 0; i < 60; ++i) {
        const double m = 0.5 * (a + b);
        double Pm, dm;
        iso.pressure(2, m, Pm, dm, dpdt);
        (dm >= 0.0 ? a : b) = m;
      }
      double da;
      iso.pressure(2, a, top, da, dpdt);
      return true;
    }
    slope = dpdv;
    prev = w;
  }
  return false;
}

// Job 1's vapour at (P, T): the equation's root on the vapour side of its
// loop.  On the fitted part of the line the loop can lie wholly below a P
// still under spsatc's pressure: the isotherm's only root then lies on its
// liquid branch and is job 1's vapour (the vapour search would seek it on
// the vapour side for long, in vain).  Above the equation's own critical
// temperature (near 374.095 C) the isotherm has no loop, and its only root
// is taken from either side.
bool vapour_state(double &P, double &v, double T, double &u, double &h, double &s, double &dpdv,
                  double &dpdt, double &cv, double &cp) {
  const double given = P;
  const bool fitted = on_fitted_line(T);
  double top = 0.0;
  const bool loop = fitted && loop_top(T, top);
  if (loop && top < P) return svptc(P, v, T, u, h, s, kWaterLiquid, dpdv, dpdt, cv, cp);
  if (svptc(P, v, T, u, h, s, kWaterVapour, dpdv, dpdt, cv, cp)) return true;
  if (!fitted || loop) return false;
  P = given;
  return svptc(P, v, T, u, h, s, kWaterLiquid, dpdv, dpdt, cv, cp);
}

// A state at (P, T) on the fitted part of the line, once the volume search
// has found v: the isotherm is so flat there that the search, which stops
// within 1e-7 of the given pressure, can leave the equation's pressure at v
// (which job 1 reports) on the other side of the vapour pressure than the
// given one that decided the phase, or, next to the top of the equation's
// loop, on the other side of that top (job 1 at the pressure reported then
// takes the other root).  Newton steps along the isotherm bring it to the
// given pressure to rounding; a step that would leave the stable branch or
// not come closer is not taken.
void settle_pressure(double given, double &P, double &v, double T, double &u, double &h,
                     double &s) {
  constexpr double kClose = 1e-14;     // relative
  constexpr double kLongest = 1e-4;    // longest step, relative to v
  constexpr int kSteps = 8;
  if (std::fabs(P - given) <= kClose * given) return;
  const WaterIsotherm iso(T);
  double Pv, dpdv, dpdt;
  iso.pressure(2, v, Pv, dpdv, dpdt);
  for (int i = 0; i < kSteps && std::fabs(Pv - given) > kClose * given && dpdv < 0.0; ++i) {
    const double step = (given - Pv) / dpdv;
    if (!(std::fabs(step) <= kLongest * v)) break;
    double Pn, dn;
    iso.pressure(2, v + step, Pn, dn, dpdt);
    if (!(dn < 0.0) || !(std::fabs(Pn - given) < std::fabs(Pv - given))) break;
    v += step;
    Pv = Pn;
    dpdv = dn;
  }
  double cv, cp;
  iso.properties(P, v, u, h, s, dpdv, dpdt, cv, cp);
}

// The given value of jobs 5, 6 and 7 besides P.
enum class GivenY { kVolume, kEnthalpy, kEntropy };

// Jobs 5, 6 and 7 at a P on the fitted part of the line: a given y that is
// one of the fits' saturated values at P's saturation temperature is that
// saturated state (x exactly 0 or 1; see settle_on_fitted_line), also where
// the dense fluid or the compressed liquid has a state with the pair (the
// fits' ends next to Tc lie up to 0.5 % on either side of vc).  False
// otherwise, and nothing is written.
bool saturated_end_at_P(double P, GivenY given, double y, double &v, double &T, double &u,
                        double &h, double &s, double &x) {
  const WaterConstants &k = sdatac();
  double Tfrom = kWaterFittedLineFrom, Pfrom, dpdt;
  spsatc(Tfrom, Pfrom, dpdt);
  if (!(P > Pfrom && P < k.Pc)) return false;
  double Tsat = 0.0, Psat = P;
  WaterSat sat;
  // (Tsat is Tc itself for P within rounding of Pc: the fits' values there.)
  if (!ssatc(2, Tsat, Psat, sat) || !(Tsat > kWaterFittedLineFrom && Tsat <= k.Tc)) return false;
  const double xf = given == GivenY::kVolume     ? fitted_quality(y, sat.vf, sat.vfg)
                    : given == GivenY::kEnthalpy ? fitted_quality(y, sat.hf, sat.hfg)
                                                 : fitted_quality(y, sat.sf, sat.sfg);
  if (!(xf == 0.0 || xf == 1.0)) return false;
  T = Tsat;
  x = xf;
  mix(sat, x, v, u, h, s);
  return true;
}

// A given v, h or s within `rounding` (the rounding its conversion from
// the caller's units carries) of a saturated value yf or yg at the state's
// T or P is that saturated value.  A saturated state's own value written in
// one unit system and given back in it lands a rounding to either side of
// the line: above it, it would be answered as a mixture of quality 1e-17
// (ice at 32 F given back by T and s: the solid and vapour), below it as
// the single phase next to the line, where the same state given in C and
// SI is the saturated one.  So is a y within the rounding of the mixing
// by which jobs 4 and 8 write it, yf + x (yg - yf), which at x = 1 lands an
// ulp or two of the larger end off yg (the saturated vapour at 200 C, given
// back by T and s, was answered as the superheated vapour); at x = 0 it is
// yf itself, so yf's band is ulps of yf alone: one of yg's size would take
// real states next to yf (vg is up to 1e7 times vf: a liquid 1e-10, a solid
// and vapour 1e-9 relative off vf are answered as such).  Any other y comes
// back as given.
// (With `rounding_f` and `rounding_g` apart: the roundings yf and yg carry
// themselves, as the line's values at a P that carries one.)
double onto_saturated_value(double y, double yf, double yg, double rounding_f, double rounding_g) {
  constexpr double kMixingUlps = 4.0;
  const double band_f = rounding_f + kMixingUlps * kUlp * std::fabs(yf);
  const double band_g = rounding_g + kMixingUlps * kUlp * std::fmax(std::fabs(yf), std::fabs(yg));
  if (within_rounding(y, yf, band_f)) return yf;
  if (within_rounding(y, yg, band_g)) return yg;
  return y;
}

double onto_saturated_value(double y, double yf, double yg, double rounding) {
  return onto_saturated_value(y, yf, yg, rounding, rounding);
}

// A given v next to the saturated volumes at P, where P carries a rounding
// (its conversion, or a process's arithmetic): vf and vg at P move with it
// by their slopes along the line, and a v within that of vf or vg is the
// saturated state there, as a v within its own rounding is.  (At 0.00071
// MPa, P worked out along a process's line 5e-12 off the vapour pressure at
// 2 C moves vf there by 8 ulps.)  The slopes are taken over a step of a
// part in 1e6 of P, far above the resolution of the saturation temperature
// found from P; only for a v within that part of vf or vg, where the band
// can matter.
double onto_saturated_volume(double v, double P, const WaterSat &sat, const GivenRounding &given) {
  constexpr double kSlopeStep = 1e-6;
  double rounding_f = given.v, rounding_g = given.v;
  const bool next_to_line = within_rounding(v, sat.vf, kSlopeStep * sat.vf) ||
                            within_rounding(v, sat.vg, kSlopeStep * sat.vg);
  if (given.P > 0.0 && next_to_line) {
    const WaterConstants &k = sdatac();
    double Pstep = P * (1.0 + kSlopeStep), T = 0.0;
    if (!(Pstep < k.Pc)) Pstep = P * (1.0 - kSlopeStep);
    WaterSat moved;
    if (ssatc(2, T, Pstep, moved) && Pstep != P) {
      const double dP = Pstep - P;
      rounding_f = inverse_rounding(given.v, (moved.vf - sat.vf) / dP, given.P);
      rounding_g = inverse_rounding(given.v, (moved.vg - sat.vg) / dP, given.P);
    }
  }
  return onto_saturated_value(v, sat.vf, sat.vg, rounding_f, rounding_g);
}

// A v this far (relative) below the saturated solid's at a pressure below
// the triple point's is that solid's own v, and comes back as given.  The
// saturated solid that job 4 gives at its T, given back by its (P, v), is
// met again at the sublimation temperature found from P, which lies off T
// by that search's resolution, and at the lowest pressure by the hold of P
// to the range's end (a few parts in 1e13 of P): its v comes out a few
// parts in 1e12 off.  The solid's v changes by about 1.5e-4 of itself per
// kelvin, so the reach spans under 1e-5 K of the line.  A v below it by
// more is held to the saturated solid's.
constexpr double kSolidVolumeReach = 1e-9;

// Which side of the vapour pressure a state of job 1 lies on.
enum class Side { kAbove, kBelow };

bool on_side(double P, double Psat, Side side) { return side == Side::kAbove ? P > Psat : P < Psat; }

// Job 1's state (P, v, T) moved, where the equation's pressure at v (which
// job 1 reports) lies on the other side of the vapour pressure Psat than the
// given one: v steps away from Psat's side by 1 ulp, 2 ulps, 4 ulps ... until
// the pressure there lies on `side`.  The isotherm is so flat next to the
// critical point that the pressure's rounding (a few parts in 1e15) can
// outweigh the search's last step.  False when that takes more than 1e-9 of
// v (no such state: the pair is refused).
bool onto_side(double Psat, Side side, double &P, double &v, double T, double &u, double &h,
               double &s) {
  constexpr double kFurthest = 1e-9;  // relative to v
  const WaterIsotherm iso(T);
  // P falls as v grows on a stable branch.
  const double direction = side == Side::kAbove ? -1.0 : 1.0;
  for (double step = std::nextafter(v, HUGE_VAL) - v; step <= kFurthest * v; step *= 2.0) {
    double Pn, un, hn, sn, dpdv, dpdt, cv, cp;
    const double vn = v + direction * step;
    iso.properties(Pn, vn, un, hn, sn, dpdv, dpdt, cv, cp);
    if (on_side(Pn, Psat, side) && dpdv < 0.0) {
      P = Pn, v = vn, u = un, h = hn, s = sn;
      return true;
    }
  }
  return false;
}

// A start for jobs 6 and 7 on the fitted part of the line where the given y
// (h or s) lies between the fits' saturated values: job 1's states next to
// the line at (P, Tsat) on either side; false when y lies between those too.
// A y close to one of them starts there as well: it may be that state (or
// one next to it) given back, whose own P and T lie a few parts in 1e14
// from the ones here; where the isotherm is nearly flat (next to the top of
// the equation's loop) that moves y by up to a few parts in 1e10 to either
// side.  The search then decides: its state is answered only where job 1
// gives it.
bool start_beside_line(double P, double Tsat, GivenY given, double y, double &v, double &T) {
  constexpr double kClose = 1e-8;  // relative
  double Pf = P, Pg = P, vf, vg, uf, ug, hf, hg, sf, sg, dpdv, dpdt, cv, cp;
  if (!svptc(Pf, vf, Tsat, uf, hf, sf, kWaterLiquid, dpdv, dpdt, cv, cp) ||
      !vapour_state(Pg, vg, Tsat, ug, hg, sg, dpdv, dpdt, cv, cp))
    return false;
  settle_pressure(P, Pf, vf, Tsat, uf, hf, sf);
  settle_pressure(P, Pg, vg, Tsat, ug, hg, sg);
  const bool enthalpy = given == GivenY::kEnthalpy;
  const double yf = enthalpy ? hf : sf, yg = enthalpy ? hg : sg;
  T = Tsat;
  if (y < yf + kClose * std::fabs(yf)) v = vf;
  else if (y > yg - kClose * std::fabs(yg)) v = vg;
  else return false;
  return true;
}

// Whether job 1's (T, P) lies on the saturation line: P within the rounding
// of the vapour pressure Psat at T (dpdt its slope there).  (T, P) then
// fixes no state (any quality, any volume between the saturated ones), and
// the call is refused as exactly on it; otherwise a saturated state of jobs
// 4 and 8 given back would be answered as a liquid or vapour, whichever
// side the roundings fell on.  The band: the rounding of T and P and the
// resolution of the saturation temperature job 8 finds from P, through the
// line's slope.  At the triple point the line joins its sublimation and
// vaporization branches, 2e-5 apart in P: the pressures between them are on
// the line there.  The line's end, the critical point, is a state (job 1
// answers it), and so is every pressure within the rounding of Pc.  T in C,
// within [Tmin, Tc).
bool on_vapour_pressure(double T, double P, double Psat, double dpdt, const GivenRounding &rounding) {
  const WaterConstants &k = sdatac();
  const double band_T = rounding.T + kWaterSatInverseUlps * kUlp * (T + BRIMO_ZERO_CELSIUS_K);
  const double band_P = inverse_rounding(rounding.P, dpdt, band_T);
  if (within_rounding(P, k.Pc, band_P)) return false;
  if (within_rounding(P, Psat, band_P)) return true;
  if (!within_rounding(T, k.Ttp, band_T)) return false;
  double Tv = k.Ttp, Ti = std::nextafter(k.Ttp, k.Tmin), Pv, Pi, slope;
  spsatc(Tv, Pv, slope);
  spsatc(Ti, Pi, slope);
  return P >= std::fmin(Pv, Pi) - band_P && P <= std::fmax(Pv, Pi) + band_P;
}

}  // namespace

bool smtp(double &P, double &v, double &T, double &u, double &h, double &s, int &phase,
          const GivenRounding *rounding) {
  const WaterConstants &k = sdatac();
  phase = kWaterTwoPhase;
  if (T == k.Tc && P == k.Pc) {
    critical_state(v, T, u, h, s);
    phase = kWaterDense;  // as every other job answers this state
    return true;
  }
  if (T < k.Tmin) T = k.Tmin;
  double Psat = 0.0;
  if (T >= k.Tc) {
    phase = kWaterDense;
  } else {
    double dpdt;
    spsatc(T, Psat, dpdt);
    if (rounding != nullptr && on_vapour_pressure(T, P, Psat, dpdt, *rounding)) return false;
    if (P > Psat) phase = T >= k.Ttp ? kWaterLiquid : kWaterSolid;
    else if (P < Psat) phase = kWaterVapour;
    // On the vapour pressure itself (T, P) fixes no state: any quality, any
    // volume between the saturated ones.  There is nothing to report, so
    // the call is refused (the caller's v, u, h, s and x are neither read
    // nor written).
    else return false;
  }
  double dpdv, dpdt, cv, cp;
  const double given = P;
  const bool found = phase == kWaterVapour
                         ? vapour_state(P, v, T, u, h, s, dpdv, dpdt, cv, cp)
                         : svptc(P, v, T, u, h, s, phase, dpdv, dpdt, cv, cp);
  // The equation's pressure at the volume found must lie on the side of the
  // line that the given one, which decided the phase, lies on: the state's
  // own (T, v) is then this state again.
  bool ok = found;
  if (found && (phase == kWaterVapour || phase == kWaterLiquid)) {
    const Side side = phase == kWaterLiquid ? Side::kAbove : Side::kBelow;
    if (on_fitted_line(T)) settle_pressure(given, P, v, T, u, h, s);
    ok = on_side(P, Psat, side) || onto_side(Psat, side, P, v, T, u, h, s);
  }
  // The state is at the given pressure: the equation's at the volume found
  // differs by the search's resolution (and, on the liquid, whose pressure
  // is a small difference of large terms, by its rounding: up to parts in
  // 1e9 at the lowest pressures).
  P = given;
  return ok;
}

bool smtv(double &P, double &v, double &T, double &u, double &h, double &s, double &x,
          int &phase, const GivenRounding *rounding) {
  const WaterConstants &k = sdatac();
  x = 2.0;
  phase = kWaterTwoPhase;
  if (T < k.Tmin) T = k.Tmin;
  if (T >= k.Tc) {
    phase = kWaterDense;
  } else {
    WaterSat sat;
    if (!ssatc(1, T, P, sat)) return false;
    if (on_fitted_line(T)) {
      // The phase as job 1 decides it (see above).
      const double Psat = P;
      double dpdv, dpdt, cv, cp;
      spvt(P, v, T, u, h, s, dpdv, dpdt, cv, cp);
      return settle_on_fitted_line(P > 0.0, sat, Psat, T, fitted_quality(v, sat.vf, sat.vfg), P, v,
                                   T, u, h, s, x, phase);
    }
    v = onto_saturated_value(v, sat.vf, sat.vg, carried_rounding(rounding).v);
    if (v < sat.vf) {
      if (T < k.Ttp) {
        copy_f(sat, v, u, h, s);
        phase = kWaterSolid;
        return true;
      }
      phase = kWaterLiquid;
    } else if (v <= sat.vg) {
      x = (v - sat.vf) / sat.vfg;
      mix(sat, x, v, u, h, s);
      return true;
    } else {
      phase = kWaterVapour;
    }
  }
  double dpdv, dpdt, cv, cp;
  spvt(P, v, T, u, h, s, dpdv, dpdt, cv, cp);
  return true;
}

bool smts(double &P, double &v, double &T, double &u, double &h, double &s, double &x,
          int &phase, const GivenRounding *rounding) {
  const WaterConstants &k = sdatac();
  x = 2.0;
  phase = kWaterTwoPhase;
  if (T < k.Tmin) T = k.Tmin;
  WaterSat sat;
  bool fitted = false;
  double Psat = 0.0;
  const double given = s;
  if (T >= k.Tc) {
    phase = kWaterDense;
    v = k.vc;
  } else {
    if (!ssatc(1, T, P, sat)) return false;
    Psat = P;
    fitted = on_fitted_line(T);
    if (!fitted) s = onto_saturated_value(s, sat.sf, sat.sg, carried_rounding(rounding).s);
    if (s < sat.sf) {
      if (T < k.Ttp) {
        copy_f(sat, v, u, h, s);
        phase = kWaterSolid;
        return true;
      }
      phase = kWaterLiquid;
      v = sat.vf;
    } else if (s <= sat.sg) {
      x = (s - sat.sf) / sat.sfg;
      if (fitted) {
        // Job 1 may have a single-phase state here (see above): the search
        // starts inside the fits' mixture.
        v = sat.vf + x * sat.vfg;
      } else {
        mix(sat, x, v, u, h, s);
        return true;
      }
    } else {
      phase = kWaterVapour;
      v = sat.vg * std::exp((s - sat.sg) / k.R);
    }
  }
  // Newton on v at the given T (ds/dv = 1000 dP/dT), kept inside the
  // bracket once both ends are known.
  double lo = 0, hi = 0, hx, sx, dpdv, dpdt, cv, cp;
  bool converged = false;
  for (int pass = 0; pass < kPassLimit; ++pass) {
    spvt(P, v, T, u, hx, sx, dpdv, dpdt, cv, cp);
    const double ds = sx - s;
    if (ds > 0) hi = v; else lo = v;
    double delta = ds / (1000.0 * dpdt);
    for (int i = 0; v - delta < kVmin && i < kHalvingLimit; ++i) delta *= 0.5;
    double vn = v - delta;
    if (lo != 0 && hi != 0 && (vn < lo || vn > hi)) vn = 0.5 * (lo + hi);
    const bool done = std::fabs((vn - v) / v) <= k.tol && energy_converged(s, ds, 1e-7);
    v = vn;
    if (done) {
      converged = true;
      break;
    }
    if (!std::isfinite(v)) break;
  }
  spvt(P, v, T, u, h, s, dpdv, dpdt, cv, cp);
  if (fitted)
    return settle_on_fitted_line(converged, sat, Psat, T, fitted_quality(given, sat.sf, sat.sfg), P,
                                 v, T, u, h, s, x, phase);
  return converged;
}

bool smtxc(double &P, double &v, double &T, double &u, double &h, double &s, double &x) {
  const WaterConstants &k = sdatac();
  if (T > k.Tc) T = k.Tc;
  if (T < k.Tmin) T = k.Tmin;
  if (T == k.Tc) {
    P = k.Pc;
    critical_state(v, T, u, h, s);
    return true;
  }
  WaterSat sat;
  const bool ok = ssatc(1, T, P, sat);
  mix(sat, x, v, u, h, s);
  return ok;
}

bool smpv(double &P, double &v, double &T, double &u, double &h, double &s, double &x,
          int &phase, const GivenRounding *rounding) {
  const WaterConstants &k = sdatac();
  x = 2.0;
  phase = kWaterTwoPhase;
  // A liquid answered is job 1's state at its own T and P: at or above the
  // triple point (job 1 gives ice below it, at every pressure) and, below
  // Pc, with P at or above the vapour pressure at T (job 1 gives the vapour
  // below it).  The search for T on the liquid branch ends on the
  // equation's liquid wherever the isobar meets v: below the model's lowest
  // temperature for a v below the liquid's smallest volume at P (near 4 C;
  // at 0.1 MPa, v = 0.00099 m3/kg gave -48.9 C), supercooled below the
  // triple point (at 0.0008 MPa, v = 0.001 m3/kg gave -38.9 C), or above
  // Tsat where that lies below the density maximum (at 0.00064 MPa, whose
  // liquids lie between the melting line and 0.64 C, a v below all of
  // theirs gave 1.8 C).  Such a pair has no state in the model: refused.
  // The vapour pressure is spsatc's at the T found, as job 1 decides the
  // phase (the saturation temperature found from P lies off it by its
  // search's resolution), and a liquid within kPressureScatter below it is
  // job 1's from the liquid's side (the saturated liquid given back as its
  // (P, v) is found a few parts in 1e12 of a kelvin above the line).  (On
  // the fitted part of the line job 1's own phase decides.)
  auto liquid_in_range = [&k, &P](double T_found, bool below_line) {
    if (!(T_found >= k.Tmin) || below_the_liquid(T_found)) return false;
    if (!below_line) return true;
    double t = T_found, Psat, dpdt;
    spsatc(t, Psat, dpdt);
    return !(P < (1.0 - kPressureScatter) * Psat);
  };
  if (P == k.Pc && v == k.vc) {
    critical_state(v, T, u, h, s);
    phase = kWaterDense;  // as job 1 and every other job answer this state
    return true;
  }
  if (saturated_end_at_P(P, GivenY::kVolume, v, v, T, u, h, s, x)) return true;
  double Pcv, dpdv, dpdt, cv, cp;
  sponly(1, Pcv, v, k.Tc, dpdv, dpdt);
  if (P >= Pcv) {
    phase = kWaterDense;
  } else if (P >= k.Pc) {
    phase = kWaterLiquid;
  } else {
    WaterSat sat;
    if (!ssatc(2, T, P, sat)) return false;
    if (on_fitted_line(T)) {
      // The phase as job 1 decides it (see above).
      const double Tsat = T;
      const bool found = stpv(P, v, T, u, h, s, dpdv, dpdt, cv, cp);
      return settle_on_fitted_line(found, sat, P, Tsat, fitted_quality(v, sat.vf, sat.vfg), P, v, T,
                                   u, h, s, x, phase) &&
             (phase != kWaterLiquid || liquid_in_range(T, false));
    }
    v = onto_saturated_volume(v, P, sat, carried_rounding(rounding));
    // Below the triple-point pressure the line's first state is the
    // saturated solid (at the triple-point pressure itself, where the line
    // is found at Ttp, it is the saturated liquid, as for jobs 6 and 7).
    const bool solid_line = T < k.Ttp;
    if (solid_line && v < sat.vf && within_rounding(v, sat.vf, kSolidVolumeReach * sat.vf)) v = sat.vf;
    if (v < sat.vf) {
      // Below the triple-point pressure a v on the solid's side is
      // answered, as by jobs 2, 6 and 7, as the saturated solid at P's
      // sublimation temperature, with the solid's v in place of the given
      // one (held, as a T below the range is): that solid's T, h and s
      // under the given v would be another state under this one's name.
      // The saturated solid's own v, to its rounding and to the line's
      // reach, was taken above and comes back as given.
      if (solid_line) {
        copy_f(sat, v, u, h, s);
        phase = kWaterSolid;
        return true;
      }
      phase = kWaterLiquid;
    } else if (v <= sat.vg) {
      x = (v - sat.vf) / sat.vfg;
      mix(sat, x, v, u, h, s);
      return true;
    } else {
      phase = kWaterVapour;
    }
  }
  const bool found = stpv(P, v, T, u, h, s, dpdv, dpdt, cv, cp);
  return found && (phase != kWaterLiquid || liquid_in_range(T, P < k.Pc));
}

bool smph(double &P, double &v, double &T, double &u, double &h, double &s, double &x,
          int &phase, const GivenRounding *rounding) {
  const WaterConstants &k = sdatac();
  phase = kWaterTwoPhase;
  if (saturated_end_at_P(P, GivenY::kEnthalpy, h, v, T, u, h, s, x)) return true;
  double Pw = P, hc, hx, dpdv, dpdt, cv, cp;
  WaterSat sat;
  bool fitted = false;  // P on the fitted part of the line, below Pc
  bool above_pc = false;  // the liquid branch at or above Pc
  double Tsat = 0.0;
  // The state at the critical temperature divides dense fluid from the rest.
  if (!svptc(Pw, v, k.Tc, u, hc, s, kWaterDense, dpdv, dpdt, cv, cp)) return false;
  if (h >= hc) {
    phase = kWaterDense;
    // The answer lies at or above Tc; the start values are kept there, where
    // the isotherms have no loop (near the critical point a step by the
    // local cp can fall far below Tc).
    T = k.Tc + (h - hc) / cp;
    for (int i = 0; i < 2; ++i) {
      Pw = P;
      if (!svptc(Pw, v, T, u, hx, s, kWaterDense, dpdv, dpdt, cv, cp)) return false;
      T = std::max(T + (h - hx) / cp, k.Tc);
    }
  } else if (P < k.Pc) {
    if (!ssatc(2, T, P, sat)) return false;
    fitted = on_fitted_line(T);
    Tsat = T;
    if (!fitted) h = onto_saturated_value(h, sat.hf, sat.hg, carried_rounding(rounding).h);
    if (h < sat.hf) {
      if (h < kSolidEnthalpy) {
        // On the solid side.  Above the triple-point pressure the model has
        // no solid state (ice there is compressed, not saturated): refuse.
        if (T >= k.Ttp) return false;
        copy_f(sat, v, u, h, s);
        x = 2.0;
        phase = kWaterSolid;
        return true;
      }
      phase = kWaterLiquid;
      T = (0.27073 - 3.582e-05 * h) * h - 4.3416;
      Pw = P;
      if (!svptc(Pw, v, T, u, hx, s, kWaterLiquid, dpdv, dpdt, cv, cp)) return false;
      T += (h - hx) / cp;
    } else if (h <= sat.hg) {
      // Job 1 may have a single-phase state here on the fitted part of the
      // line (see above).
      if (!fitted || !start_beside_line(P, Tsat, GivenY::kEnthalpy, h, v, T)) {
        x = (h - sat.hf) / sat.hfg;
        mix(sat, x, v, u, h, s);
        return true;
      }
    } else {
      phase = kWaterVapour;
      T = Tsat + (k.Tc - Tsat) * (h - sat.hg) / (hc - sat.hg);
      v = sat.vg * (T + BRIMO_ZERO_CELSIUS_K) / (Tsat + BRIMO_ZERO_CELSIUS_K);
    }
  } else {
    phase = kWaterLiquid;
    above_pc = true;
    // A liquid below Tc; the start value is held there.
    T = std::min(0.23585 * h - 8.09e-06 * h * h, k.Tc);
    Pw = P;
    if (!svptc(Pw, v, T, u, hx, s, kWaterLiquid, dpdv, dpdt, cv, cp)) return false;
    T += (h - hx) / cp;
  }
  x = 2.0;
  const double given = h;
  const bool found = newton_vt(true, P, v, T, u, h, s);
  if (above_pc && below_the_liquid(T)) return false;
  if (!fitted) return found;
  return settle_on_fitted_line(found, sat, P, Tsat, fitted_quality(given, sat.hf, sat.hfg), P, v, T,
                               u, h, s, x, phase);
}

bool smps(double &P, double &v, double &T, double &u, double &h, double &s, double &x,
          int &phase, const GivenRounding *rounding) {
  const WaterConstants &k = sdatac();
  x = 2.0;
  phase = kWaterTwoPhase;
  if (saturated_end_at_P(P, GivenY::kEntropy, s, v, T, u, h, s, x)) return true;
  double Pw = P, sc, sx, dpdv, dpdt, cv, cp;
  if (!svptc(Pw, v, k.Tc, u, h, sc, kWaterDense, dpdv, dpdt, cv, cp)) return false;
  const double cpc = cp;
  bool correct = true;  // one correction step by svptc before the Newton
  WaterSat sat;
  bool fitted = false;  // P on the fitted part of the line, below Pc
  bool above_pc = false;  // the liquid branch at or above Pc
  double Tsat = 0.0;
  if (s >= sc) {
    phase = kWaterDense;
    if (v <= k.vc) v = k.vc;
    T = (k.Tc + BRIMO_ZERO_CELSIUS_K) * std::exp((s - sc) / cp) - BRIMO_ZERO_CELSIUS_K;
  } else if (P < k.Pc) {
    if (!ssatc(2, T, P, sat)) return false;
    fitted = on_fitted_line(T);
    Tsat = T;
    if (!fitted) s = onto_saturated_value(s, sat.sf, sat.sg, carried_rounding(rounding).s);
    if (s < sat.sf) {
      if (s < 0) {
        // On the solid side; above the triple-point pressure there is no
        // saturated solid in the model: refuse.
        if (T >= k.Ttp) return false;
        copy_f(sat, v, u, h, s);
        phase = kWaterSolid;
        return true;
      }
      phase = kWaterLiquid;
      T = ((46.247 - 7.33 * s) * s + 16.751) * s + 12.321;
    } else if (s <= sat.sg) {
      // Job 1 may have a single-phase state here on the fitted part of the
      // line (see above).
      if (!fitted || !start_beside_line(P, Tsat, GivenY::kEntropy, s, v, T)) {
        x = (s - sat.sf) / sat.sfg;
        mix(sat, x, v, u, h, s);
        return true;
      }
      correct = false;
    } else {
      phase = kWaterVapour;
      const double TsK = T + BRIMO_ZERO_CELSIUS_K;
      const double TK = TsK * std::exp((s - sat.sg) / cpc);
      v = sat.vg * TK / TsK;
      T = TK - BRIMO_ZERO_CELSIUS_K;
      correct = false;
    }
  } else {
    phase = kWaterLiquid;
    above_pc = true;
    v = k.vc;
    T = std::min(7.2 * s * s + 68.6 * s, k.Tc);
  }
  double u2, h2;
  if (correct) {
    Pw = P;
    if (!svptc(Pw, v, T, u2, h2, sx, phase, dpdv, dpdt, cv, cp)) return false;
    T = (T + BRIMO_ZERO_CELSIUS_K) * std::exp((s - sx) / cp) - BRIMO_ZERO_CELSIUS_K;
    // Keep the start on the side of Tc where the answer lies.
    if (phase == kWaterDense) T = std::max(T, k.Tc);
    if (phase == kWaterLiquid && P >= k.Pc) T = std::min(T, k.Tc);
  }
  const double given = s;
  const bool found = newton_vt(false, P, v, T, u, h, s);
  if (above_pc && below_the_liquid(T)) return false;
  if (!fitted) return found;
  return settle_on_fitted_line(found, sat, P, Tsat, fitted_quality(given, sat.sf, sat.sfg), P, v, T,
                               u, h, s, x, phase);
}

bool smpx(double &P, double &v, double &T, double &u, double &h, double &s, double &x) {
  const WaterConstants &k = sdatac();
  if (P < k.Pmin) P = k.Pmin;
  if (P > k.Pc) P = k.Pc;
  if (P == k.Pc) {
    critical_state(v, T, u, h, s);
    return true;
  }
  WaterSat sat;
  const bool ok = ssatc(2, T, P, sat);
  mix(sat, x, v, u, h, s);
  return ok;
}

}  // namespace brimo
