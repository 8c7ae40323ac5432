// Refrigerant job solvers, the family driver and its critical constants.
//
// A solver finds the whole state from one pair of given properties in the
// family's English units and reports the region through x: 0 saturated
// liquid, between 0 and 1 liquid-vapour mixture, 1 saturated vapour,
// 2 single phase.  The model has no compressed-liquid surface: a state on the
// liquid side of the saturation line is answered with the saturated liquid
// at the temperature that matches the given pair.  The saturated-liquid
// search of jobs 5, 6 and 7 does not go below 0.45 Tc (liquid_search_end_T);
// every other answer runs down to where the refrigerant's data ends, its
// triple point (lowest_T), and a state below that is held there in the phase
// it was given in.
#include <algorithm>
#include <cmath>
#include <limits>

#include "subs_exit_rule.h"
#include "subs_refrigerant.h"
#include "subs_units.h"
#include "subs_work_budget.h"

namespace brimo {

namespace {

constexpr double kTight = 1e-11;   // stop test of the Newton searches
constexpr int kNewtonPasses = 100;
constexpr int kSearchPasses = 200;
// The work one call may take, in the units of WorkBudget: a few thousand
// evaluations, well under a millisecond.  The searches that succeed take a
// few hundred at most, the hardest (P, h) and (P, s) far above Pc, whose
// temperature steps pass isotherms without a state at P, about 700.
constexpr int64_t kCallBudget = 4000;

inline bool finite(double x) { return std::isfinite(x); }

// A value given as the critical one may arrive a few units in the last
// place off it after the unit conversion: within the rounding it carries
// (the solver's `rounding`, the shared rule of subs_units.h) it is the critical
// point (within_rounding).  A temperature within the critical band of Tc
// (within_critical_temperature_band, subs_units.h) is Tc, for every job, and
// so is a result's where job 1 takes it as Tc (a found one by the rule of
// kFoundTemperatureReach, subs_units.h): within 1 R below Tc the saturated
// states are blended towards the table's critical point, and at the line's
// very end they differ from the single-phase states found at Tc by the gap
// between the table's critical point and the equation's (R-12's (P, v) at
// a saturated liquid 1e-14 below Tc finds a dense fluid 2e-6 R above it):
// the pairs there name the critical point.

// Residual test on h or s: relative above a threshold of |y|, absolute below.
inline bool residual_ok(double dy, double y, double threshold) {
  const double scale = std::fabs(y) > threshold ? std::fabs(y) : 1.0;
  return std::fabs(dy) / scale <= kTight;
}

void critical_state(const int &ir, double &P, double &v, double &u, double &h, double &s) {
  const FreonRecord &r = fredat;
  fuhs(ir, r.Pc, r.vc, r.Tc, u, h, s);
  P = r.Pc;
  v = r.vc;
}

// The saturated-liquid search of jobs 5, 6 and 7 runs from 0.45 Tc up: a
// given v, h or s below the saturated liquid's there is answered with that
// liquid.
constexpr double kLiquidSearchEndFraction = 0.45;
double liquid_search_end_T() { return kLiquidSearchEndFraction * fredat.Tc; }

// The lowest temperature of every other answer: the refrigerant's triple
// point, where its data ends (below it the vapour-pressure and
// liquid-density fits describe no fluid).  Where the triple point lies above
// 0.45 Tc (R-113, R-C318), or none is carried (the blends ),
// the range ends at 0.45 Tc as the liquid search does, so that no state
// answered there is lost.  In the family's R (the refrigerant's own Rankine
// offset added to F).
double lowest_T(const int &ir) {
  const FreonRecord &r = fredat;
  const double triple = freon_triple_point_K(ir) * 1.8 + (r.offset - 459.67);
  const double end = liquid_search_end_T();
  return triple > 0.0 && triple < end ? triple : end;
}

// Whether (T, P) with T below lowest_T() lies on the liquid side of the
// saturation line: P at or above the vapour pressure carried on below the
// range's end by the Clausius-Clapeyron form ln P = A - B / T through the
// vapour pressure and its slope there (the fits themselves are no fluid
// below it).  Held at the end, such a state stays a liquid: the saturated
// liquid there.
bool liquid_below_range(const int &ir, double T, double P) {
  const double Tb = lowest_T(ir);
  double Pb, slope;
  fpsat(ir, Tb, Pb, slope);
  const double B = Tb * Tb * slope / Pb;
  return std::log(P) >= std::log(Pb) - B * (1.0 / T - 1.0 / Tb);
}

// The rounding a temperature TR (R) of a result carries once written in any
// unit code and given back: the largest of the four codes' conversions.
double written_T_rounding(double TR) {
  const FreonRecord &r = fredat;
  double most = 0.0;
  for (int unit = BRIMO_UNIT_SI_MASS; unit <= BRIMO_UNIT_ENGLISH_MOLE; ++unit) {
    double T = TR - r.offset;
    if (unit != BRIMO_UNIT_ENGLISH_MASS) tcnvrt(T, BRIMO_UNIT_ENGLISH_MASS, unit);
    most = std::max(most, temperature_rounding(T, unit, kScaleFahrenheit, r.offset));
  }
  return most;
}

// A state a (P, v), (P, h) or (P, s) search finds below the range's end
// (P below the vapour pressure there) held there: job 1's state at the
// range's end and the given P, a vapour, its v, h and s replacing the given
// one.
bool held_at_range_end(const int &ir, double &T, const double &P, double &v, double &u,
                       double &h, double &s, double &x) {
  const double TL = lowest_T(ir);
  double vv;
  if (!fvg(ir, TL, P, vv)) return false;
  T = TL;
  v = vv;
  fuhs(ir, P, v, T, u, h, s);
  x = 2.0;
  return true;
}

// Mixes the saturated states by x.
void mix(const FreonSat &st, double x, double &v, double &u, double &h, double &s) {
  v = st.vf + x * (st.vg - st.vf);
  u = st.uf + x * (st.ug - st.uf);
  h = st.hf + x * (st.hg - st.hf);
  s = st.sf + x * (st.sg - st.sf);
}

// Where a given y lies against the saturated values yf < yg: -1 on the
// liquid side, +1 beyond the saturated vapour, 0 under the dome with its
// quality in x.  A quality within 1e-9 of 0 or 1 is the saturated state
// itself: the given value then differs from the saturated one only by the
// round-off of the saturation solver.  So is a value within the rounding of
// a unit conversion of yf or yg: next to the critical point the dome is
// narrower than that rounding and the quality carries no meaning.  At the
// critical point (yf = yg) a value not below it counts as the saturated
// liquid, and so does a value within the rounding of a unit conversion
// below it.  `rounding` is the rounding that y carries from its conversion
// (the shared rule).  Within 1 R of Tc the saturated values at the given T
// or P move fast along the blended line, and a saturated state's own value
// given back lands off the line by the rounding of T or P through that
// slope: there a value within kCriticalBand (relative) of yf or yg is that value
// too.  (Away from Tc that band lies well inside the quality's kSnap.)
// A volume (`volume`) above vf is measured against vf itself, not against
// the dome's width: next to the triple point vg is some 1e7 times vf, and a
// quality of 1e-9 there spans a volume a few per cent above vf, a mixture
// whose volume the saturated liquid would not keep.
constexpr double kSnap = 1e-9;
int classify(double y, double yf, double yg, double rounding, double &x, bool volume = false) {
  const double scale_g = std::max(std::fabs(yf), std::fabs(yg));
  const double rounding_g = std::max(rounding, kCriticalBand * scale_g);
  const double rounding_f =
      volume ? std::max(rounding, kCriticalBand * std::fabs(yf)) : rounding_g;
  const double d = yg - yf;
  if (d > 0.0 && within_rounding(y, yf, rounding_f)) {
    x = 0.0;
    return 0;
  }
  if (d > 0.0 && within_rounding(y, yg, rounding_g)) {
    x = 1.0;
    return 0;
  }
  if (!(d > 0.0)) {
    if (within_rounding(y, yf, rounding_g)) {
      x = 0.0;
      return 0;
    }
    if (y < yf) return -1;
    if (y > yg) return 1;
    x = 0.0;
    return 0;
  }
  const double q = (y - yf) / d;
  if (q < -kSnap) return -1;
  if (q > 1.0 + kSnap) return 1;
  const bool liquid = q < kSnap && (!volume || y - yf <= kSnap * std::fabs(yf));
  x = liquid ? 0.0 : q > 1.0 - kSnap ? 1.0 : q;
  return 0;
}

// The volume a (T, v) or (P, v) pair answers on the line: the given v in a
// mixture, and in a saturated state (a quality that classify took as 0 or
// 1) that state's own vf or vg, `mixed`.  A v within its rounding and a
// part in 1e9 (kSnap, relative to the volume itself) of vf or vg stays as
// given: a saturated state's own v given back lands off the line by the
// rounding of T or P through its slope.  One farther off (next to the
// range's end the dome is so wide that a quality within classify's snap
// spans a volume 4e-5 of vf) is no volume of the saturated state answered.
double saturated_volume(double given, double x, double mixed, double rounding) {
  if (x != 0.0 && x != 1.0) return given;
  return within_rounding(given, mixed, rounding + kSnap * std::fabs(mixed)) ? given : mixed;
}

double liquid_value(GivenProperty which, const FreonSat &st) {
  switch (which) {
    case kGivenVolume: return st.vf;
    case kGivenEnthalpy: return st.hf;
    default: return st.sf;
  }
}

double vapour_value(GivenProperty which, const FreonSat &st) {
  switch (which) {
    case kGivenVolume: return st.vg;
    case kGivenEnthalpy: return st.hg;
    default: return st.sg;
  }
}

// Where a value y of the property `which` lies against the saturated states
// the fits give at T (carried on below the range), as classify places it.
// A volume that classify takes for the saturated state but that state would
// not keep (saturated_volume: below vf by more than a part in 1e9 of vf
// itself, which a quality within classify's snap spans next to the triple
// point, where vg is some 1e7 times vf) is no saturated state's value: a
// liquid's.
enum class LineSide { kLiquid, kSaturatedLiquid, kMixture, kSaturatedVapour, kVapour, kNoLine };
LineSide line_side(const int &ir, GivenProperty which, double T, double y, double rounding) {
  FreonSat st;
  double t = T, p, q = 0.0;
  if (!fsat(1, ir, t, p, st)) return LineSide::kNoLine;
  const int side = classify(y, liquid_value(which, st), vapour_value(which, st), rounding, q,
                            which == kGivenVolume);
  if (side != 0) return side < 0 ? LineSide::kLiquid : LineSide::kVapour;
  if (q == 0.0 && which == kGivenVolume && saturated_volume(y, q, st.vf, rounding) != y)
    return LineSide::kLiquid;
  return q == 0.0 ? LineSide::kSaturatedLiquid : q == 1.0 ? LineSide::kSaturatedVapour : LineSide::kMixture;
}

// Whether a value is a saturated state's at the range's end itself (its
// liquid's or its vapour's, within what classify takes for it): the state a
// mixture below the end reaches there with that value, at the dome's edge.
// (The saturated liquid at the end cooled at constant v lies under the dome
// at its own lower T by a quality of some 1e-11.)
bool saturated_at_end(LineSide at_end) {
  return at_end == LineSide::kSaturatedLiquid || at_end == LineSide::kSaturatedVapour;
}

// A saturated state or mixture that a (P, v), (P, h) or (P, s) pair finds
// below the range's end (P below the vapour pressure there) held there with
// its quality q, as job 8 holds a P with x: P is replaced by the vapour
// pressure at the end and v, h and s by the mixture's there.  (Held as the
// vapour at the given P, a saturated liquid below the end came back as a
// vapour.)  A value (`which`, carrying `rounding`) that is the saturated
// liquid's or vapour's at the end is that state, the value kept as jobs 2,
// 3, 5, 6 and 7 keep it on the line in the range.
bool held_mixture(const int &ir, GivenProperty which, double rounding, double q, double &T,
                  double &P, double &v, double &u, double &h, double &s, double &x) {
  double &given = which == kGivenVolume ? v : which == kGivenEnthalpy ? h : s;
  const double keep = given;
  T = lowest_T(ir);
  const LineSide at_end = line_side(ir, which, T, keep, rounding);
  x = at_end == LineSide::kSaturatedLiquid ? 0.0 : at_end == LineSide::kSaturatedVapour ? 1.0 : q;
  if (!fmtx(ir, T, P, v, u, h, s, x)) return false;
  if (saturated_at_end(at_end))
    given = which == kGivenVolume ? saturated_volume(keep, x, v, rounding) : keep;
  return true;
}

bool liquid_at(const int &ir, GivenProperty which, double T, double &y, FreonSat &st) {
  if (which == kGivenVolume) {  // the liquid volume alone needs no saturation state
    // As fsat reports it (blended next to Tc), the value the given volume
    // was classified against: the bracket [TL, Tsat] then holds a root.
    fvf_sat(ir, T, y);
    return finite(y);
  }
  double t = T, p;
  if (!fsat(1, ir, t, p, st)) return false;
  y = liquid_value(which, st);
  return true;
}

// Temperature in [lo, hi] at which the saturated liquid's property equals
// `given` (the property rises with T).  Secant steps across the bracket,
// which shrinks on the side of each residual; a step that leaves the bracket
// restarts from its midpoint.  The answer is a
// temperature whose residual meets the stop test: a bracket that closes on a
// jump of the property, or on an end that is not a root, finds nothing.
// Within kScatterBand of Tc the saturated liquid's h and s carry the scatter
// of the vapour volume at the end of its branch (parts in 1e9 of h, R-12
// about 1 R below Tc), and the bracket need not close on a tighter residual
// within the work of one call: there a temperature whose residual is within
// kScatterResidual of the given value is the root.  Away from Tc the
// tighter test alone decides, as it always has.
constexpr double kScatterBand = 0.01;      // relative to Tc
constexpr double kScatterResidual = 1e-9;  // relative to the given value
bool liquid_search(const int &ir, GivenProperty which, double given, double lo, double ylo,
                   double hi, double yhi, double &T) {
  const FreonRecord &r = fredat;
  const double thr = which == kGivenVolume ? 0.0 : 1.0;
  const double band = (1.0 - kScatterBand) * r.Tc;
  double t = 0.5 * (lo + hi);
  FreonSat st;
  for (int pass = 0; pass < kSearchPasses; ++pass) {
    double y;
    if (!liquid_at(ir, which, t, y, st)) return false;
    const bool met = residual_ok(given - y, given, thr);
    if (!met && t > band && std::fabs(given - y) <= kScatterResidual * std::fabs(given)) {
      T = t;
      return true;
    }
    if (given > y) {
      lo = t;
      ylo = y;
    } else {
      hi = t;
      yhi = y;
    }
    double next = t + (hi - lo) * (given - y) / (yhi - ylo);
    if (!(next >= lo && next <= hi)) next = 0.5 * (lo + hi);
    // Without a root yet, a step onto an end (evaluated already) is no
    // progress: the midpoint instead, and none when no number is left
    // between the ends (the bracket closed on a jump, not a root).
    if (!met && !(next > lo && next < hi)) {
      next = 0.5 * (lo + hi);
      if (!(next > lo && next < hi)) return false;
    }
    const double step = next - t;
    // A root: the residual meets the test, and the step or the bracket is
    // at the stop test.  A bracket closed to the stop test without a root
    // goes on halving.
    const bool done = met && (std::fabs(step / t) < kTight || hi - lo <= kTight * next);
    t = next;
    if (done) {
      T = t;
      return true;
    }
  }
  return false;
}

// Saturated liquid at T written as the state (P left to the caller).
bool saturated_liquid(const int &ir, double T, double &v, double &u, double &h, double &s) {
  double t = T, p;
  FreonSat st;
  if (!fsat(1, ir, t, p, st)) return false;
  v = st.vf;
  u = st.uf;
  h = st.hf;
  s = st.sf;
  return true;
}

// Whether job 1 answers (T, P) in the single phase, from the vapour root
// that fvg found there: T at or above Tc, or P below fpsat(T).
bool job1_line_passed(const int &ir, double T, double P) {
  const FreonRecord &r = fredat;
  if (T >= r.Tc) return true;
  double Psat, slope;
  fpsat(ir, T, Psat, slope);
  return P < Psat;
}

// T at fixed P for a given h (which = h) or s (which = s): Newton steps,
// dh/dT = cp and ds/dT = cp/T, with the vapour volume at each trial T from
// fvg.  The steps are safeguarded by a bracket: a trial T where the
// equation has no vapour state at P (fvg finds no root, or h or s is not
// finite) lies below the answer; a step that leaves the bracket, or a
// heat capacity that is not positive, is replaced by bisection, or by a 5 %
// move towards the answer while the bracket has no end on that side.
bool newton_p(const int &ir, GivenProperty which, double &T, const double &P, double &v,
              double &u, double &h, double &s, int passes = kNewtonPasses,
              bool *beyond_state = nullptr) {
  const double given = which == kGivenEnthalpy ? h : s;
  double t = T, lo = 0.0, hi = HUGE_VAL;
  for (int pass = 0; pass < kNewtonPasses; ++pass) {
    if (pass >= passes && !(beyond_state && *beyond_state)) return false;
    double vv, uu, hh, ss, cp, cv;
    const bool root = fvg(ir, t, P, vv);
    fuhs(ir, P, vv, t, uu, hh, ss);
    fcpcv(ir, vv, t, cp, cv);
    const double dy = which == kGivenEnthalpy ? hh - given : ss - given;
    const double slope = which == kGivenEnthalpy ? cp : cp / t;
    double next;
    if (!root || !finite(dy)) {  // no vapour state at P: colder than the answer
      lo = t;
      next = std::isfinite(hi) ? 0.5 * (lo + hi) : 1.05 * t;
    } else {
      if (dy < 0.0) {
        lo = std::max(lo, t);
        if (beyond_state && !*beyond_state) *beyond_state = job1_line_passed(ir, t, P);
      } else {
        hi = std::min(hi, t);
      }
      next = slope > 0.0 ? t - dy / slope : HUGE_VAL;
      // Next to the critical point cp grows so large that the rounding of
      // T alone leaves a residual above the test: a residual within what a
      // few units in the last place of T make is met.
      const bool at_rounding = std::fabs(dy) <= slope * value_rounding(t);
      if (finite(next) && std::fabs((next - t) / next) <= kTight &&
          (residual_ok(dy, given, 1.0) || at_rounding)) {
        if (!fvg(ir, next, P, vv)) return false;
        fuhs(ir, P, vv, next, uu, hh, ss);
        T = next;
        v = vv;
        u = uu;
        // The given property stays as given (it is met to the tolerance).
        if (which == kGivenEnthalpy)
          s = ss;
        else
          h = hh;
        return true;
      }
      if (!(next > lo && next < hi)) {
        if (lo > 0.0 && std::isfinite(hi))
          next = 0.5 * (lo + hi);
        else
          next = dy < 0.0 ? 1.05 * t : t / 1.05;
      }
    }
    if (!(next > 0.0) || !finite(next)) return false;
    t = next;
  }
  return false;
}

// The critical point as a job's answer.  It lies on the saturation line
// (its end) as much as on the single-phase surface; a job that is not given
// a quality reports it as the saturated liquid, as it does a pair on the
// liquid side of the point.
void critical_answer(const int &ir, double &T, double &P, double &v, double &u, double &h,
                     double &s, double &x) {
  const FreonRecord &r = fredat;
  critical_state(ir, P, v, u, h, s);
  T = r.Tc;
  x = 0.0;
}

// Within 1 R below Tc the saturated states are blended towards the critical
// point (fsat), while job 1 decides the phase from the vapour pressure
// fpsat(T) alone: there the blended line and the vapour-pressure curve part
// (by up to 2e-4 of P, and up to 12 % of the vapour volume).  The values
// stay the blended ones, and a pair may then belong to two states that the
// library answers: a single-phase state of job 1 (T and the state's
// pressure give it back) and a saturated state or mixture of the blended
// line (job 4 or 8 gives it, and job 1 gives the saturated liquid above the
// vapour pressure), whose pressure differs.  The rule, the same for every
// job given a pair:
// - single phase where job 1 answers it and the value lies off the blended
//   line (on its liquid side, or beyond the saturated vapour);
// - refused where job 1 answers it and the value lies on the blended line
//   (a saturated state, or a mixture): the pair fixes no one state;
// - otherwise the place against the blended states, and beyond the blended
//   saturated vapour, where job 1 has no single-phase state, no state of
//   the model (refused).
bool in_blend(double T) { return T > fredat.Tc - 1.0; }

// What a pair whose value lies at `side` against the blended line (see
// classify) is where job 1 answers (`job1`) or does not answer it as single
// phase: the rule of in_blend.
enum class BlendAnswer { kSinglePhase, kAmbiguous, kLine, kNoState };
BlendAnswer blend_answer(bool job1, int side) {
  if (job1) return side == 0 ? BlendAnswer::kAmbiguous : BlendAnswer::kSinglePhase;
  return side > 0 ? BlendAnswer::kNoState : BlendAnswer::kLine;
}
// The answers that refuse the pair.
bool refuses(BlendAnswer answer) {
  return answer == BlendAnswer::kAmbiguous || answer == BlendAnswer::kNoState;
}

// Whether (T, v) is a single-phase state of job 1: T at or above Tc, or its
// pressure below fpsat(T) and v the root that fvg finds at that pressure.
bool job1_single_phase(const int &ir, double T, double v) {
  const FreonRecord &r = fredat;
  double P, dPdT, d2, dPdv;
  fpvt(ir, P, v, T, dPdT, d2, dPdv);
  if (!(dPdv < 0.0) || !(P > 0.0)) return false;
  // At or above Tc a stable root is single phase where the driver takes it
  // for a state (not the spurious branch next to the co-volume).  A search
  // that ends within the critical band below it has found Tc.
  if (T >= r.Tc || within_critical_temperature_band(T, r.Tc))
    return dPdT > 0.0 && (fgas_branch(ir, v, T) || fdense_branch(ir, v, T));
  double Psat, slope;
  fpsat(ir, T, Psat, slope);
  if (!(P < Psat)) return false;
  double vj;
  return fvg(ir, T, P, vj) && fsame_branch(ir, T, v, vj);
}

// Passes of the search for job 1's state from (P, h) or (P, s) where the
// value lies on the blend's two-phase or liquid side but next to the end of
// the gas branch (its isotherm at the line without a root at P): one that
// is there lies next to the start and is found within a few; one that is
// not would otherwise spend the call's work on isotherms without a vapour
// root.  Once the search meets a state of job 1 at P below the value, the
// value lies in job 1's single phase and the search goes on to its end.
constexpr int kCandidatePasses = 15;
// How close to job 1's line (relative) a value counts as beyond it, and how
// close to the end of the gas branch it may lie for job 1's state to be sought.
constexpr double kLineMargin = 1e-6;
constexpr double kBranchMargin = 1e-2;
// How far below the value at the fold of the gas branch (relative) a value
// lies beyond the rounding of the fold's search.
constexpr double kFoldMargin = 1e-9;

// The end of the gas branch that first reaches P as T rises from T0, where
// the branch at T0 ends below P (v0 next to that end): the fold (T, v)
// where the isotherm's pressure has its maximum P ((dP/dv)T = 0, P(v, T) =
// P), found by Newton steps on both equations from (T0, v0), the second
// derivatives by central differences; false without a converged maximum.
// Job 1's states at P lie at and above the fold's T on that branch, and h
// and s rise with T along the isobar: none has a value below the fold's.
constexpr int kFoldPasses = 30;
constexpr double kFoldStep = 1e-12;      // relative stop test of the steps
constexpr double kFoldResidual = 1e-9;   // relative pressure residual at the fold
constexpr double kFoldDelta = 1e-6;      // relative increments of the differences
bool branch_fold(const int &ir, double P, double T0, double v0, double &T, double &v) {
  const FreonRecord &r = fredat;
  auto slope = [&ir](double vv, double tt) {
    double p, dPdT, d2, dPdv;
    fpvt(ir, p, vv, tt, dPdT, d2, dPdv);
    return dPdv;
  };
  double t = T0, vv = v0;
  for (int pass = 0; pass < kFoldPasses; ++pass) {
    double p, dPdT, d2, dPdv;
    fpvt(ir, p, vv, t, dPdT, d2, dPdv);
    const double dv = kFoldDelta * vv, dt = kFoldDelta * t;
    const double Pvv = (slope(vv + dv, t) - slope(vv - dv, t)) / (2.0 * dv);
    const double PvT = (slope(vv, t + dt) - slope(vv, t - dt)) / (2.0 * dt);
    // [dP/dv dP/dT; Pvv PvT] (step v, step T) = (P(v, T) - P, dP/dv)
    const double det = dPdv * PvT - dPdT * Pvv;
    const double f1 = p - P, f2 = dPdv;
    const double sv = (f1 * PvT - dPdT * f2) / det, st = (dPdv * f2 - Pvv * f1) / det;
    if (!finite(sv) || !finite(st)) return false;
    vv -= sv;
    t -= st;
    if (!(vv > r.bv) || !(t > 0.0)) return false;
    if (std::fabs(sv) <= kFoldStep * vv && std::fabs(st) <= kFoldStep * t) {
      fpvt(ir, p, vv, t, dPdT, d2, dPdv);
      // A maximum of the isotherm at P, not its minimum.
      if (!(slope(vv + dv, t) < 0.0 && slope(vv - dv, t) > 0.0) ||
          !(std::fabs(p - P) <= kFoldResidual * P))
        return false;
      T = t;
      v = vv;
      return true;
    }
  }
  return false;
}

// Where a given h or s at a pressure P below Pc lies against job 1's
// single-phase states at P, which begin at job 1's line (the temperature
// where fpsat reaches P, or Tc where fpsat(Tc) stays below P): +1 beyond
// the vapour there, -1 not beyond it, 0 unknown (the equation has no vapour
// root at P on that isotherm, and the value lies near its branch's end).
// h and s rise with T along the isobar.  `job1_has_value` tells whether job
// 1 surely has a state at P with the value.
int beyond_job1_line(const int &ir, GivenProperty which, double P, double given,
                     bool &job1_has_value) {
  const FreonRecord &r = fredat;
  job1_has_value = false;
  double Pc_sat, slope, T1 = r.Tc;
  fpsat(ir, r.Tc, Pc_sat, slope);
  if (P < Pc_sat && !ftsat(ir, T1, P, slope)) return 0;
  double v1, u1, h1, s1;
  const bool root = fvg(ir, T1, P, v1);
  fuhs(ir, P, v1, T1, u1, h1, s1);
  const double y1 = which == kGivenEnthalpy ? h1 : s1;
  // Without a root v1 is the end of the gas branch, whose pressure stays
  // below P: job 1's states at P begin a little higher, close to that end,
  // at the fold where that branch first reaches P.  A value below the
  // fold's (beyond the rounding of its search) has no state of job 1 at P.
  if (!root) {
    double Tf, vf;
    if (branch_fold(ir, P, T1, v1, Tf, vf)) {
      double uf, hf, sf;
      fuhs(ir, P, vf, Tf, uf, hf, sf);
      const double yf = which == kGivenEnthalpy ? hf : sf;
      if (given < yf - kFoldMargin * std::fabs(yf)) return -1;
      // Above it job 1 has a state at P with the value: along the isobar
      // the branch's roots run on from the fold, their h and s rising with
      // T without bound.
      job1_has_value = given > yf + kFoldMargin * std::fabs(yf);
    }
    return given > y1 - kBranchMargin * std::fabs(y1) ? 0 : -1;
  }
  // Next to the critical point the isobar is so flat in T that the vapour
  // volume found at T1 carries more than the tolerance of the search:
  // values that close to the line count as beyond it, and job 1's test
  // itself decides (job1_single_phase).  Clearly above it job 1 has a
  // state at P with the value (h and s rise with T along the isobar from
  // the root at T1).
  job1_has_value = given > y1 + kLineMargin * std::fabs(y1);
  return given > y1 - kLineMargin * std::fabs(y1) ? 1 : -1;
}

// The vapour pressure at T.
double fpsat_at(const int &ir, double T) {
  double P, slope;
  fpsat(ir, T, P, slope);
  return P;
}

// How close below the vapour pressure (relative) job 1's vapour may be the
// saturated vapour itself: where its v, h or s lies within the quality's
// kSnap of the saturated vapour's (classify).  A vapour a relative dP below
// the line has v, h and s off the saturated vapour's by about dP/P of the
// dome's width or more, so a band ten times kSnap holds every such vapour.
// (Not a rounding of the given values: those within it of the line are the
// line itself, and their quality decides, on_saturation_line.)
constexpr double kLineRounding = 10.0 * kSnap;

// Whether a given P is the saturation line's pressure at a given T < Tc to
// within the rounding the pair carries: that of the unit conversions of T
// (through the line's slope) and of P, and the tolerance of the saturation
// temperature's search, which gave T where job 8 found it from P.  The line
// is the vapour pressure fpsat(T) and, within 1 R of Tc, also the blended
// line that jobs 4 and 8 answer there (see in_blend): a saturation row's T
// and P lie on the one or the other.
bool on_saturation_line(const int &ir, double T, double P, const GivenRounding &carried) {
  const FreonRecord &r = fredat;
  const auto within = [&](double Pline, double slope) {
    const double rounding = inverse_rounding(carried.P, slope, carried.T + kTsatTolerance * T);
    return within_rounding(P, Pline, rounding);
  };
  double Psat, dPdT;
  fpsat(ir, T, Psat, dPdT);
  if (within(Psat, dPdT)) return true;
  if (!in_blend(T)) return false;
  double P1, s1;
  fpsat(ir, r.Tc - 1.0, P1, s1);
  const double slope = r.Pc - P1;  // per R
  return within(P1 + (T - (r.Tc - 1.0)) * slope, slope);
}

}  // namespace

// Job 4, (T, x).  Above Tc there is no saturated state: refused.  No given
// value is compared with one of the model's, so the rounding is not read.
bool fmtx(const int &ir, double &T, double &P, double &v, double &u, double &h, double &s,
          double &x, const GivenRounding * /*rounding*/) {
  const FreonRecord &r = fredat;
  // A refrigerant whose Rankine offset exceeds 459.67 places Tc / 1.8 K (the
  // critical temperature of the absolute scales without the offset, which a
  // caller may hold) up to 0.03 R above its own Tc: a saturation
  // temperature capped at that value is the critical point too.
  const double band = kCriticalBand * r.Tc + std::max(0.0, r.offset - 459.67);
  if (T > r.Tc && T <= r.Tc + band) T = r.Tc;
  if (T > r.Tc) return false;
  if (T == r.Tc) {
    critical_state(ir, P, v, u, h, s);
    return true;
  }
  FreonSat st;
  double t = T;
  if (!fsat(1, ir, t, P, st)) return false;
  mix(st, x, v, u, h, s);
  return true;
}

// Job 1, (T, P).
bool fmtp(const int &ir, double &T, double &P, double &v, double &u, double &h, double &s,
          double &x, const GivenRounding *rounding) {
  const GivenRounding carried = carried_rounding(rounding);
  const FreonRecord &r = fredat;
  if (within_critical_temperature_band(T, r.Tc) && within_rounding(P, r.Pc, carried.P)) {
    // On the saturation line's end the pair fixes no quality: the caller's
    // is kept when it is one (as on the line below Tc), else the saturated
    // liquid.  A value that is no quality is never taken for one.
    const double keep = x;
    critical_answer(ir, T, P, v, u, h, s, x);
    if (keep >= 0.0 && keep <= 1.0) x = keep;
    return true;
  }
  if (T < r.Tc) {
    // On the saturation line (to within the rounding of the given values)
    // the pair fixes no quality: a given quality decides, and the given P
    // stays as given.  (A saturation row's T and P, converted or found by
    // the inverse of the vapour pressure, land a rounding off the line on
    // either side.)
    if (quality_in_range(x) && on_saturation_line(ir, T, P, carried)) {
      const double keep = P;
      if (!fmtx(ir, T, P, v, u, h, s, x)) return false;
      P = keep;
      return true;
    }
    double Psat, dPdT;
    fpsat(ir, T, Psat, dPdT);
    if (P > Psat) {  // liquid side: held to the saturated liquid
      x = 0.0;
      return fmtx(ir, T, P, v, u, h, s, x);
    }
    if (P == Psat) {
      // On the line the pair fixes no quality: keep the caller's when it is
      // one, else the saturated vapour.
      if (!(x >= 0.0 && x <= 1.0)) x = 1.0;
      return fmtx(ir, T, P, v, u, h, s, x);
    }
  }
  x = 2.0;
  if (!fvg(ir, T, P, v)) return false;
  fuhs(ir, P, v, T, u, h, s);
  if (T < r.Tc && !in_blend(T) && P > (1.0 - kLineRounding) * fpsat_at(ir, T)) {
    // A vapour within the rounding of the vapour pressure whose volume,
    // enthalpy or entropy the other jobs take for the saturated vapour's
    // (see classify; against the line at T given T, at P given P) is the
    // saturated vapour: its pairs give that state back, not this one.
    const auto on_line = [&](const FreonSat &st) {
      double q = 0.0;
      return classify(v, st.vf, st.vg, value_rounding(v), q, true) == 0 ||
             classify(h, st.hf, st.hg, value_rounding(h), q) == 0 ||
             classify(s, st.sf, st.sg, value_rounding(s), q) == 0;
    };
    FreonSat at_T, at_P;
    double t = T, p = P, tp = T, pp = P;
    if ((fsat(1, ir, t, p, at_T) && on_line(at_T)) || (fsat(2, ir, tp, pp, at_P) && on_line(at_P))) {
      x = 1.0;
      return fmtx(ir, T, P, v, u, h, s, x);
    }
  }
  return true;
}

// Job 2, (T, v).
bool fmtv(const int &ir, double &T, double &P, double &v, double &u, double &h, double &s,
          double &x, const GivenRounding *rounding) {
  const GivenRounding carried = carried_rounding(rounding);
  const FreonRecord &r = fredat;
  if (within_critical_temperature_band(T, r.Tc) && within_rounding(v, r.vc, carried.v)) {
    critical_answer(ir, T, P, v, u, h, s, x);
    return true;
  }
  // At Tc itself (the critical point apart) job 1 answers single phase.
  if (T < r.Tc) {
    FreonSat st;
    double t = T, p, q = 0.0;
    const bool line = fsat(1, ir, t, p, st);
    const int side = line ? classify(v, st.vf, st.vg, carried.v, q, true) : 1;
    const BlendAnswer answer = in_blend(T) ? blend_answer(job1_single_phase(ir, T, v), side)
                               : line      ? BlendAnswer::kLine
                                           : BlendAnswer::kNoState;
    if (refuses(answer)) return false;
    if (answer == BlendAnswer::kLine) {
      P = p;
      if (side < 0) {
        x = 0.0;
        return fmtx(ir, T, P, v, u, h, s, x);
      }
      if (side == 0) {
        x = q;
        double vv;
        mix(st, x, vv, u, h, s);
        v = saturated_volume(v, x, vv, carried.v);
        return true;
      }
    }
  }
  x = 2.0;
  double dPdT, d2, dPdv;
  fpvt(ir, P, v, T, dPdT, d2, dPdv);
  fuhs(ir, P, v, T, u, h, s);
  return true;
}

namespace {

// Newton on v at the given T for the given s, from the volume vv:
// (ds/dv)_T = J (dP/dT)_v > 0.  The steps are safeguarded by a bracket
// (b, hi): a trial volume on the spurious branch next to b (dP/dT not
// positive) lies below the answer, and a step that leaves the bracket is
// replaced by its midpoint, or by doubling v while no upper end is known.
// P, v, u and h are written only on success (s stays as given: it is met to
// the tolerance).
bool newton_v(const int &ir, const double &T, const double &s, double vv, double &P,
              double &v, double &u, double &h) {
  const FreonRecord &r = fredat;
  const double J = consfr.J;
  // A start at or below the co-volume b, where the equation has no value
  // (ln(v - b)), begins at 2 b instead: the answer lies above b.
  if (!(vv > r.bv)) vv = 2.0 * r.bv;
  double lo = r.bv, hi = HUGE_VAL;
  for (int pass = 0; pass < kNewtonPasses; ++pass) {
    double p, dPdT, d2, dPdv, uu, hh, sx;
    fpvt(ir, p, vv, T, dPdT, d2, dPdv);
    fuhs(ir, p, vv, T, uu, hh, sx);
    const double ds = sx - s;
    double next;
    if (!finite(ds) || !(dPdT > 0.0)) {
      lo = vv;
      next = std::isfinite(hi) ? 0.5 * (lo + hi) : 2.0 * vv;
    } else {
      if (ds < 0.0)
        lo = std::max(lo, vv);
      else
        hi = std::min(hi, vv);
      next = vv - ds / (J * dPdT);
      if (finite(next) && std::fabs((next - vv) / next) <= kTight &&
          residual_ok(ds, s, 1e-5)) {
        v = next;
        fpvt(ir, P, v, T, dPdT, d2, dPdv);
        double s_met;
        fuhs(ir, P, v, T, u, h, s_met);
        return true;
      }
      if (!(next > lo && next < hi))
        next = std::isfinite(hi) ? 0.5 * (lo + hi) : 2.0 * vv;
    }
    if (!finite(next)) return false;
    vv = next;
  }
  return false;
}

}  // namespace

// Job 3, (T, s).
bool fmts(const int &ir, double &T, double &P, double &v, double &u, double &h, double &s,
          double &x, const GivenRounding *rounding) {
  const GivenRounding carried = carried_rounding(rounding);
  const FreonRecord &r = fredat;
  const double J = consfr.J;
  double vv;
  if (within_critical_temperature_band(T, r.Tc)) {
    double uc, hc, sc;
    fuhs(ir, r.Pc, r.vc, r.Tc, uc, hc, sc);
    if (within_rounding(s, sc, carried.s)) {  // the critical point, not a state of the equation's surface
      critical_answer(ir, T, P, v, u, h, s, x);
      return true;
    }
  }
  if (T >= r.Tc) {
    double u1, h1, s1;
    fvg(ir, T, r.Pc, vv);  // a start volume
    fuhs(ir, r.Pc, vv, T, u1, h1, s1);
    vv *= std::exp((s - s1) / (J * r.R));
  } else {
    FreonSat st;
    double t = T;
    if (!fsat(1, ir, t, P, st)) return false;
    double q = 0.0;
    const int side = classify(s, st.sf, st.sg, carried.s, q);
    vv = st.vg * std::exp((s - st.sg) / (J * r.R));
    if (in_blend(T)) {  // see in_blend
      double p, vs, us, hs;
      const bool job1 =
          newton_v(ir, T, s, vv, p, vs, us, hs) && job1_single_phase(ir, T, vs);
      const BlendAnswer answer = blend_answer(job1, side);
      if (refuses(answer)) return false;
      if (answer == BlendAnswer::kSinglePhase) {
        P = p;
        v = vs;
        u = us;
        h = hs;
        x = 2.0;
        return true;
      }
    }
    if (side < 0) {
      x = 0.0;
      return fmtx(ir, T, P, v, u, h, s, x);
    }
    if (side == 0) {
      x = q;
      double ss;
      mix(st, x, v, u, h, ss);
      return true;
    }
  }
  if (!newton_v(ir, T, s, vv, P, v, u, h)) return false;
  x = 2.0;
  return true;
}

namespace {

// Newton on T at the given P and v from t; T, u, h and s are written only
// on success.
bool newton_t(const int &ir, const double &P, const double &v, double t, double &T, double &u,
              double &h, double &s) {
  for (int pass = 0; pass < kNewtonPasses; ++pass) {
    double p, dPdT, d2, dPdv;
    fpvt(ir, p, v, t, dPdT, d2, dPdv);
    const double dP = p - P;
    const double step = dP / dPdT;
    if (!finite(step)) return false;
    t -= step;
    if (!(t > 0.0)) return false;
    if (std::fabs(dP / P) < kTight && std::fabs(step / t) < kTight) {
      T = t;
      fuhs(ir, P, v, T, u, h, s);
      return true;
    }
  }
  return false;
}

}  // namespace

// The tolerance (relative) of job 5's liquid search on the volume: a given
// v this close below vf at the saturation temperature of P meets it there.
constexpr double kLiquidVolumeTolerance = 1e-5;

// Job 5, (P, v).
bool fmpv(const int &ir, double &T, double &P, double &v, double &u, double &h, double &s,
          double &x, const GivenRounding *rounding) {
  const GivenRounding carried = carried_rounding(rounding);
  const FreonRecord &r = fredat;
  double t;
  if (within_rounding(P, r.Pc, carried.P) && within_rounding(v, r.vc, carried.v)) {
    critical_answer(ir, T, P, v, u, h, s, x);
    return true;
  }
  if (P >= r.Pc) {
    t = r.Tc;
  } else {
    FreonSat st;
    double p = P;
    t = T;
    if (!fsat(2, ir, t, p, st)) return false;
    double q = 0.0;
    const int side = classify(v, st.vf, st.vg, carried.v, q, true);
    // Job 1's state (see in_blend) may lie below the end of the gas branch
    // at its line (a little hotter the isotherm reaches P only below vc):
    // the search on T at v, a few evaluations, is tried for every v.
    if (in_blend(t)) {
      double tn, un, hn, sn;
      const bool job1 = newton_t(ir, P, v, t, tn, un, hn, sn) && job1_single_phase(ir, tn, v);
      const BlendAnswer answer = blend_answer(job1, side);
      if (refuses(answer)) return false;
      if (answer == BlendAnswer::kSinglePhase) {
        T = tn;
        u = un;
        h = hn;
        s = sn;
        x = 2.0;
        return true;
      }
    }
    // A volume below vf within the liquid search's tolerance is that
    // liquid: the saturated liquid at P, its v replaced by vf (as job 2
    // answers a volume below vf at T), not a liquid at a temperature whose
    // vapour pressure lies off P.
    if (side < 0 && v >= (1.0 - kLiquidVolumeTolerance) * st.vf && t >= lowest_T(ir)) {
      T = t;
      x = 0.0;
      mix(st, x, v, u, h, s);
      return true;
    }
    if (side < 0) {
      const double TL = liquid_search_end_T();
      double vL;
      fvf(ir, TL, vL);
      x = 0.0;
      if (v < vL) {  // below the search range: the saturated liquid at 0.45 Tc
        T = TL;
        return fmtx(ir, T, P, v, u, h, s, x);
      }
      double tl;
      if (!liquid_search(ir, kGivenVolume, v, TL, vL, t, st.vf, tl)) return false;
      T = tl;
      // The given P is kept, and the given v (met to the tolerance).
      const double keep = v;
      if (!saturated_liquid(ir, T, v, u, h, s)) return false;
      v = keep;
      return true;
    }
    if (side == 0 && t < lowest_T(ir))
      return held_mixture(ir, kGivenVolume, carried.v, q, T, P, v, u, h, s, x);
    if (side == 0) {
      T = t;
      x = q;
      double vv;
      mix(st, x, vv, u, h, s);
      v = saturated_volume(v, x, vv, carried.v);
      return true;
    }
  }
  if (!newton_t(ir, P, v, t, T, u, h, s)) return false;
  if (T < lowest_T(ir)) return held_at_range_end(ir, T, P, v, u, h, s, x);
  x = 2.0;
  return true;
}

namespace {

// Jobs 6 and 7, (P, h) and (P, s): `which` names the given property.
bool fmp_hs(const int &ir, GivenProperty which, double &T, double &P, double &v, double &u,
            double &h, double &s, double &x, const GivenRounding *rounding) {
  const GivenRounding carried = carried_rounding(rounding);
  const FreonRecord &r = fredat;
  double &given = which == kGivenEnthalpy ? h : s;
  double t;
  const double given_rounding = which == kGivenEnthalpy ? carried.h : carried.s;
  if (within_rounding(P, r.Pc, carried.P)) {
    double uc, hc, sc;
    fuhs(ir, r.Pc, r.vc, r.Tc, uc, hc, sc);
    if (within_rounding(given, which == kGivenEnthalpy ? hc : sc, given_rounding)) {
      critical_answer(ir, T, P, v, u, h, s, x);
      return true;
    }
  }
  if (P >= r.Pc) {
    t = r.Tc;
  } else {
    FreonSat st;
    double p = P;
    t = T;
    if (!fsat(2, ir, t, p, st)) return false;
    const double yf = liquid_value(which, st);
    const double yg = vapour_value(which, st);
    double q = 0.0;
    const int side = classify(given, yf, yg, given_rounding, q);
    if (in_blend(t)) {  // see in_blend
      bool job1_has_value = false;
      const int beyond = beyond_job1_line(ir, which, P, given, job1_has_value);
      // On the blended line a value that job 1 has at P is ambiguous,
      // wherever its state lies: no need to find it.
      if (side == 0 && job1_has_value) return false;
      if (beyond >= 0) {
        double tn = 0.5 * (t + r.Tc), vn = v, un = u, hn = h, sn = s;
        const int passes = beyond > 0 || side > 0 ? kNewtonPasses : kCandidatePasses;
        bool beyond_state = false;
        const bool found = newton_p(ir, which, tn, P, vn, un, hn, sn, passes, &beyond_state);
        if (found && job1_single_phase(ir, tn, vn)) {
          if (blend_answer(true, side) == BlendAnswer::kAmbiguous) return false;
          T = tn;
          v = vn;
          u = un;
          h = hn;
          s = sn;
          x = 2.0;
          return true;
        }
        // Job 1 has a state at P below the value (and the search found
        // none with the value itself): the value is no liquid or mixture.
        if (beyond_state) return false;
      }
      if (side > 0) return false;
    }
    if (side < 0) {
      const double TL = liquid_search_end_T();
      FreonSat sl;
      double yl;
      if (!liquid_at(ir, which, TL, yl, sl)) return false;
      x = 0.0;
      if (given < yl) {  // below the search range: the saturated liquid at 0.45 Tc
        T = TL;
        v = sl.vf;
        u = sl.uf;
        h = sl.hf;
        s = sl.sf;
        // The given P is kept where the liquid at TL is one: at or above the
        // vapour pressure there.  Below it (beyond its rounding) the liquid
        // would lie at a pressure where TL is vapour, and job 1 given its
        // own T and P would answer a vapour: P is held to the vapour
        // pressure at TL, as job 5 holds it.
        double PL, slope;
        fpsat(ir, TL, PL, slope);
        if (P < PL && !within_rounding(P, PL, carried.P)) P = PL;
        return true;
      }
      double tl;
      if (!liquid_search(ir, which, given, TL, yl, t, yf, tl)) return false;
      T = tl;
      // The given P is kept, and the given h or s (met to the tolerance).
      const double keep = given;
      if (!saturated_liquid(ir, T, v, u, h, s)) return false;
      given = keep;
      return true;
    }
    if (side == 0 && t < lowest_T(ir))
      return held_mixture(ir, which, given_rounding, q, T, P, v, u, h, s, x);
    if (side == 0) {
      T = t;
      x = q;
      double keep = given;
      mix(st, x, v, u, h, s);
      given = keep;
      return true;
    }
    t = 0.5 * (t + r.Tc);
  }
  if (!newton_p(ir, which, t, P, v, u, h, s)) return false;
  if (t < lowest_T(ir)) return held_at_range_end(ir, T, P, v, u, h, s, x);
  T = t;
  x = 2.0;
  return true;
}

}  // namespace

// Job 6, (P, h).
bool fmph(const int &ir, double &T, double &P, double &v, double &u, double &h, double &s,
          double &x, const GivenRounding *rounding) {
  return fmp_hs(ir, kGivenEnthalpy, T, P, v, u, h, s, x, rounding);
}

// Job 7, (P, s).
bool fmps(const int &ir, double &T, double &P, double &v, double &u, double &h, double &s,
          double &x, const GivenRounding *rounding) {
  return fmp_hs(ir, kGivenEntropy, T, P, v, u, h, s, x, rounding);
}

// Job 8, (P, x).  Above Pc there is no saturated state: refused.
bool fmpx(const int &ir, double &T, double &P, double &v, double &u, double &h, double &s,
          double &x, const GivenRounding *rounding) {
  const GivenRounding carried = carried_rounding(rounding);
  const FreonRecord &r = fredat;
  if (P > r.Pc && within_rounding(P, r.Pc, carried.P)) P = r.Pc;
  if (P > r.Pc) return false;
  if (P == r.Pc) {
    double p;
    critical_state(ir, p, v, u, h, s);
    T = r.Tc;
    return true;
  }
  // Below the vapour pressure at the range's end: held there.  A P within
  // the rounding of a conversion of it is that pressure, kept as given, and
  // so is the pressure of a row at the end given back: job 4 found it at
  // the end's temperature as written in the caller's units, a rounding off
  // the end, and its P carries that rounding through the line's slope.
  const double TL = lowest_T(ir);
  double PL, slope;
  fpsat(ir, TL, PL, slope);
  if (P < PL) {
    const double keep = P;
    T = TL;
    if (!fmtx(ir, T, P, v, u, h, s, x)) return false;  // P held to PL
    if (within_rounding(keep, PL, inverse_rounding(carried.P, slope, written_T_rounding(TL))))
      P = keep;
    return true;
  }
  FreonSat st;
  double t = T, p = P;
  if (!fsat(2, ir, t, p, st)) return false;
  T = t;
  mix(st, x, v, u, h, s);
  return true;
}

namespace {

// Whether a pair of the state (T, P, v, h, s) names the critical point, as
// the solvers test it: T or P at the critical value, and with it P, v or s
// (T given) or v, h or s (P given).
bool names_critical_point(const int &ir, double T, double P, double v, double h, double s) {
  const FreonRecord &r = fredat;
  const bool at_T = within_critical_temperature_band(T, r.Tc),
             at_P = within_rounding(P, r.Pc, value_rounding(P));
  if (!at_T && !at_P) return false;
  double uc, hc, sc;
  fuhs(ir, r.Pc, r.vc, r.Tc, uc, hc, sc);
  const bool at_v = within_rounding(v, r.vc, value_rounding(v)),
             at_s = within_rounding(s, sc, value_rounding(s));
  return (at_T && (at_P || at_v || at_s)) ||
         (at_P && (at_v || within_rounding(h, hc, value_rounding(h)) || at_s));
}

// Whether job 1, given a single-phase result's own T and P, finds it: its
// vapour root at (T, P) lies on the result's stretch of the isotherm (job
// 1's own result is that root: not asked).  A
// volume at or above vc is the gas branch's by itself.  Below vc the gas
// branch runs on, stable, to pressures of 1e11 psia and more a little above
// the co-volume (R-21 at 2.4 Tc and a volume 1/50 of the liquid's), where
// job 1 has no state: those are no states of the fluid either.
bool job1_finds(const int &ir, double T, double P, double v) {
  if (!(v < fredat.vc)) return true;
  double vj;
  return fvg(ir, T, P, vj) && fsame_branch(ir, T, v, vj);
}

using Solver = bool (*)(const int &, double &, double &, double &, double &, double &,
                        double &, double &, const GivenRounding *);
const Solver kSolvers[8] = {fmtp, fmtv, fmts, fmtx, fmpv, fmph, fmps, fmpx};

// Whether job 1 takes P, given to `job` (5, 6 or 7) with its v, h or s, as a
// single-phase state at Tc: the value lies between job 1's at Tc and at the
// top of the band (job 1 answers a T in the band above Tc there, reported at
// Tc; one below is taken as Tc itself), to the rounding the value carries.
bool job1_at_tc_has(const int &ir, int job, double P, double v, double h, double s,
                    const GivenRounding &carried) {
  double lo = 0.0, hi = 0.0, rounding = 0.0, given = 0.0;
  for (const double T0 : {fredat.Tc, critical_band_ceiling(fredat.Tc)}) {
    double T = T0, p = P, vt = 0.0, ut = 0.0, ht = 0.0, st = 0.0, x = -1.0;
    if (!fmtp(ir, T, p, vt, ut, ht, st, x, &carried) || !(x == 2.0 || x == -1.0)) return false;
    const double y = job == BRIMO_JOB_PV ? vt : job == BRIMO_JOB_PH ? ht : st;
    if (T0 == fredat.Tc) lo = hi = y;
    lo = std::min(lo, y);
    hi = std::max(hi, y);
  }
  switch (job) {
    case BRIMO_JOB_PV: given = v, rounding = carried.v; break;
    case BRIMO_JOB_PH: given = h, rounding = carried.h; break;
    default: given = s, rounding = carried.s; break;
  }
  return given >= lo - rounding && given <= hi + rounding;
}

// Whether a (T, v) or (T, s) pair whose T lies below the range's end TL
// keeps its phase held at TL with its value (the hold answers the pair
// (TL, y), which writes y back: as given in a mixture or a vapour, as vf or
// sf on the liquid side, as job 2 or 3 answers a liquid).  A liquid or a
// vapour keeps its side (vf and sf rise with T, vg falls); a mixture at its
// own T (against the saturated states the fits give there, carried on below
// the range) is one at TL where its value lies under the dome there too, the
// dome being wider below TL, or at its edge (saturated_at_end).  A pair that
// is not is refused: held with its quality instead, its value would be
// rewritten, and held with its value it would turn into another phase.
bool held_keeps_phase(const int &ir, GivenProperty which, double T, double TL, double y,
                      double rounding) {
  const auto liquid = [](LineSide side) {
    return side == LineSide::kLiquid || side == LineSide::kSaturatedLiquid;
  };
  const auto vapour = [](LineSide side) {
    return side == LineSide::kVapour || side == LineSide::kSaturatedVapour;
  };
  const LineSide own = line_side(ir, which, T, y, rounding);
  if (own == LineSide::kNoLine) return true;
  const LineSide at_end = line_side(ir, which, TL, y, rounding);
  if (own == LineSide::kMixture) return at_end == LineSide::kMixture || saturated_at_end(at_end);
  return liquid(own) ? liquid(at_end) : vapour(at_end);
}

}  // namespace

namespace {

// The state a call works on, in the family's units (R, psia, ft3/lbm, Btu/lbm).
struct FreonWork {
  double P, v, T, u, h, s, x;
};

// The caller's values in the family's units: T in F plus the refrigerant's
// own offset, the rest per mass in English units.
FreonWork to_family_units(int unit, double M, double offset, FreonWork w) {
  if (unit != BRIMO_UNIT_ENGLISH_MASS) tcnvrt(w.T, unit, BRIMO_UNIT_ENGLISH_MASS);
  w.T += offset;
  switch (unit) {
    case BRIMO_UNIT_SI_MASS: xunit(w.P, w.v, w.u, w.h, w.s, 1); break;
    case BRIMO_UNIT_SI_MOLE:
      w.v /= M; w.u /= M; w.h /= M; w.s /= M;
      xunit(w.P, w.v, w.u, w.h, w.s, 1);
      break;
    case BRIMO_UNIT_ENGLISH_MOLE: w.v /= M; w.u /= M; w.h /= M; w.s /= M; break;
    default: break;
  }
  return w;
}

// A state in the family's units written in the caller's.
FreonWork to_caller_units(int unit, double M, double offset, FreonWork w) {
  w.T -= offset;
  if (unit != BRIMO_UNIT_ENGLISH_MASS) tcnvrt(w.T, BRIMO_UNIT_ENGLISH_MASS, unit);
  switch (unit) {
    case BRIMO_UNIT_SI_MASS: xunit(w.P, w.v, w.u, w.h, w.s, 2); break;
    case BRIMO_UNIT_SI_MOLE:
      xunit(w.P, w.v, w.u, w.h, w.s, 2);
      w.v *= M; w.u *= M; w.h *= M; w.s *= M;
      break;
    case BRIMO_UNIT_ENGLISH_MOLE: w.v *= M; w.u *= M; w.h *= M; w.s *= M; break;
    default: break;
  }
  return w;
}

// The rounding the given values carry from the conversion, for the
// solvers' tests against the model's values.
// (A P, v, h or s given in the family's own units may have been converted
// by the caller all the same: CRITX gives the critical constants in SI
// alone, and a caller working in English units converts them.  So each
// carries the rounding of one conversion out and in, under every code.)
GivenRounding given_rounding(double T_given, int unit, const FreonWork &w) {
  return GivenRounding{temperature_rounding(T_given, unit, kScaleFahrenheit, fredat.offset),
                       value_rounding(w.P), value_rounding(w.v), value_rounding(w.h),
                       value_rounding(w.s)};
}

// The given temperature as the solvers take it.  One within the critical
// band below Tc (within_critical_temperature_band, wider than the rounding
// of a unit conversion) is Tc, for every job: there the saturation line
// has ended, and the pair
// is single phase or the critical point itself.  (Taken for a
// temperature below Tc, it would meet the blended line at its very end,
// whose states differ from the single-phase ones found at Tc by the gap
// between the table's critical point and the equation's.)  One within the
// rounding of a conversion below the range's end (the triple point,
// lowest_T) is that end, and comes back as given; one farther below is held
// there by hold_below_range.
double given_temperature(const int &ir, int job, double T, double rounding_T) {
  const FreonRecord &r = fredat;
  if (gives_temperature(job) && T < r.Tc && within_critical_temperature_band(T, r.Tc)) T = r.Tc;
  if (gives_temperature(job) && std::isfinite(T)) T = snap_range_end(T, lowest_T(ir), HUGE_VAL, rounding_T);
  return T;
}

// A given temperature below the range's end TL held there.  The hold keeps
// the phase given.  Held at TL with the given P, a liquid
// whose P lies between the vapour pressures at its own T and at TL would
// turn into a vapour: a liquid (T, P) (liquid_below_range) is answered
// with the saturated liquid at TL instead (job 4 at x = 0, P replaced by
// the vapour pressure there), as job 1 answers a liquid in the range.  A
// (T, v) or (T, s) keeps its value too, or is refused (held_keeps_phase).
// (A temperature at or below absolute zero in the caller's own scale is
// no temperature to hold: the Rankine offsets of some refrigerants place
// it a little above 0 R inside.)  Returns the job the solver runs for the
// held pair (job 4 for a held liquid (T, P)), or 0 for a refused pair;
// `given_K` is the given temperature in K.
int hold_below_range(const int &ir, int job, double given_K, const GivenRounding &rounding,
                     FreonWork &w) {
  const double TL = lowest_T(ir);
  if (!(gives_temperature(job) && std::isfinite(w.T) && w.T < TL && given_K > 0.0)) return job;
  int solver_job = job;
  if (job == BRIMO_JOB_TP && w.P > 0.0 && liquid_below_range(ir, w.T, w.P)) {
    solver_job = BRIMO_JOB_TX;
    w.x = 0.0;
  } else if (job == BRIMO_JOB_TV || job == BRIMO_JOB_TS) {
    const bool volume = job == BRIMO_JOB_TV;
    if (!held_keeps_phase(ir, volume ? kGivenVolume : kGivenEntropy, w.T, TL, volume ? w.v : w.s,
                          volume ? rounding.v : rounding.s))
      return 0;
  }
  w.T = TL;
  return solver_job;
}

// Given values in internal units: an absolute temperature and a pressure
// must be positive, and a volume must exceed the co-volume b of the
// equation of state (at or below it the equation has no meaning).
bool given_pair_usable(int job, const FreonWork &w) {
  bool ok = given_finite(job, w.P, w.v, w.T, w.h, w.s, w.x);
  if (gives_temperature(job) && !(w.T > 0.0)) ok = false;
  if (job >= BRIMO_JOB_PV && !(w.P > 0.0)) ok = false;  // P given
  if ((job == BRIMO_JOB_TV || job == BRIMO_JOB_PV) && !(w.v > fredat.bv)) ok = false;
  return ok;
}

// A single-phase result at Tc is at Tc exactly, its phase decided there,
// not by the side of Tc its last digits fell on: for a given T, one within
// the critical band; for a T a search found (jobs 5 to 7), one within
// reach of Tc where job 1's state at Tc and the given P is the given one
// (the rule of kFoundTemperatureReach).  Elsewhere the found T stands.
// `given` is the pair as the solver received it.
void single_phase_at_tc(const int &ir, int solver_job, const FreonWork &given,
                        const GivenRounding &rounding, FreonWork &w) {
  const FreonRecord &r = fredat;
  if (!(w.x == 2.0 || w.x == -1.0)) return;
  const bool at_tc = gives_temperature(solver_job)
                         ? within_critical_temperature_band(w.T, r.Tc)
                         : solver_job != BRIMO_JOB_PX && within_found_temperature_reach(w.T, r.Tc) &&
                               job1_at_tc_has(ir, solver_job, w.P, given.v, given.h, given.s, rounding);
  if (at_tc) w.T = r.Tc;
}

// Whether a solver's result is a state: finite, with positive T and P and a
// volume above b.  A single-phase result must be stable, with pressure rising with
// temperature at constant volume: next to the co-volume the truncated
// equation has a spurious branch where it falls, and beyond the range of
// its heat-capacity fit cv turns negative (a pair then fixes no single
// state).  A two-phase result has a quality in 0..1.
//
// The critical point is the table's (Tc, Pc, vc and the h and s there),
// and every job answers it as such where its pair names it (to within
// the rounding of a unit conversion), reporting it on the saturation line
// (x 0 or the caller's quality).  The equation's own state at Tc and vc
// need not be it: its pressure there is 2.76 Pc for R-21, 1.21 Pc for
// R-113, 1.00014 Pc for R-C318.  So the one rule for every job: a
// single-phase result is refused when one of its own pairs (T, P),
// (T, v), (T, s), (P, v), (P, h), (P, s) names the critical point, since
// that pair gives the critical point back.  No single-phase result is
// exempt from the stability test.
//
// Below Tc a single-phase result lies where job 1, given its own T and
// P, answers it: at a pressure below the vapour pressure.  Above Pc the
// searches of jobs 5, 6 and 7 run on the equation alone, and where the
// equation's own critical point lies well below the table's (R-21, R-113,
// R-C318) they meet its states at temperatures below Tc and pressures far
// above the vapour pressure, which job 1 answers as the saturated liquid
// and job 2 places on the saturation line: no one state, refused.
bool result_is_state(const int &ir, int solver_job, const FreonWork &w) {
  const FreonRecord &r = fredat;
  if (!(all_finite({w.T, w.P, w.v, w.u, w.h, w.s}) && !std::isnan(w.x) &&
        positive_state(w.T, w.P, w.v) && w.v > r.bv))
    return false;
  if (!(w.x == 2.0 || w.x == -1.0)) return quality_in_range(w.x);
  double dPdT, dPdv, cv, cp;
  fderivs(ir, w.v, w.T, dPdT, dPdv, cv, cp);
  return !names_critical_point(ir, w.T, w.P, w.v, w.h, w.s) &&
         (within_critical_temperature_band(w.T, r.Tc) || job1_line_passed(ir, w.T, w.P)) &&
         dPdT > 0.0 && stable_single_phase(dPdv, cv, cp) &&
         ((fgas_branch(ir, w.v, w.T) && (solver_job == BRIMO_JOB_TP || job1_finds(ir, w.T, w.P, w.v))) ||
          fdense_branch(ir, w.v, w.T));
}

// The phase code of a result: dense above Tc, else by its quality.
int phase_of(bool dense, double x) {
  if (dense) return BRIMO_PHASE_DENSE;
  if (x == -1.0) return BRIMO_PHASE_COMPRESSED_LIQUID;
  if (x == 0.0) return BRIMO_PHASE_SATURATED_LIQUID;
  if (x == 2.0) return BRIMO_PHASE_SUPERHEATED_VAPOUR;
  if (x == 1.0) return BRIMO_PHASE_SATURATED_VAPOUR;
  return BRIMO_PHASE_LIQUID_VAPOUR;
}

}  // namespace

void freon(const int &ir, const int &job, const int &unit, double &P, double &v, double &T,
           double &u, double &h, double &s, double &x, int &phase, int &status) {
  phase = BRIMO_PHASE_NONE;
  status = 0;
  if (job < BRIMO_JOB_TP || job > BRIMO_JOB_PX || unit < BRIMO_UNIT_SI_MASS ||
      unit > BRIMO_UNIT_ENGLISH_MOLE || ir < 1 || ir > kFreonCount) {
    status = 4;
    return;
  }
  // A quality outside 0..1 would be mixed beyond the saturation line:
  // meaningless, refused.
  if (!given_finite(job, P, v, T, h, s, x) || !given_volume_positive(job, v) ||
      ((job == BRIMO_JOB_TX || job == BRIMO_JOB_PX) && !(x >= 0.0 && x <= 1.0))) {
    status = 4;
    return;
  }

  freond(ir);
  const FreonRecord &r = fredat;
  const double M = freon_molar_mass(ir);
  const WorkBudget budget(kCallBudget);

  FreonWork w = to_family_units(unit, M, r.offset, FreonWork{P, v, T, u, h, s, x});
  const GivenRounding rounding = given_rounding(T, unit, w);
  w.T = given_temperature(ir, job, w.T, rounding.T);
  // The given pair in internal units as the solver receives it.
  const FreonWork given = w;
  double given_K = T;
  tcnvrt(given_K, unit, BRIMO_UNIT_SI_MOLE);
  const int solver_job = hold_below_range(ir, job, given_K, rounding, w);
  bool ok = solver_job != 0 && given_pair_usable(job, w);
  if (ok) ok = kSolvers[solver_job - 1](ir, w.T, w.P, w.v, w.u, w.h, w.s, w.x, &rounding);
  if (ok) single_phase_at_tc(ir, solver_job, given, rounding, w);
  if (ok) ok = result_is_state(ir, solver_job, w);
  if (!ok || WorkBudget::exhausted()) {  // refused: phase 0, the caller's arguments untouched
    status = 4;
    return;
  }
  // The given values the solver kept (left as it received them).
  const GivenValues pair = given_values(job);
  const GivenValues kept = {pair.T && w.T == given.T, pair.P && w.P == given.P,
                            pair.v && w.v == given.v, pair.h && w.h == given.h,
                            pair.s && w.s == given.s, pair.x && w.x == given.x};

  const bool dense = w.T > r.Tc;
  w = to_caller_units(unit, M, r.offset, w);
  // The caller's units must hold the state too (a huge volume can overflow
  // there).
  if (!all_finite({w.P, w.v, w.T, w.u, w.h, w.s}) || !(w.v > 0.0)) {
    status = 4;
    return;
  }
  // One it held (to the model's range or to the critical point) comes back
  // held.
  write_back_kept(kept, FreonWork{P, v, T, u, h, s, x}, w);
  P = w.P; v = w.v; T = w.T; u = w.u; h = w.h; s = w.s; x = w.x;
  phase = phase_of(dense, x);
}

bool freon_crit(int ir, double &Pc, double &vc, double &Tc) {
  if (ir < 1 || ir > kFreonCount) return false;
  double P, T, v, offset;
  fcdata(ir, P, T, v);
  ftdata(ir, offset);
  double u = 0.0, h = 0.0, s = 0.0;
  xunit(P, v, u, h, s, 2);
  Pc = P;
  vc = v;
  // The driver reads an absolute temperature as degrees F plus the
  // refrigerant's own Rankine offset, which is not 459.67 for every
  // refrigerant (459.6 to 459.7): Tc / 1.8 K alone would lie up to 0.07 R
  // off the critical temperature the driver works with, and a job given it
  // would miss the critical point.  For an offset of 459.67 this is Tc / 1.8.
  Tc = (T + (459.67 - offset)) / 1.8;
  return true;
}

}  // namespace brimo
