// Refrigerant equation of state, caloric properties and saturation line.
//
// P-v-T: truncated Martin-Hou form
//   P = R T w + sum_{i=2..5} (Ai + Bi T + Ci E) w^i,  w = 1/(v - b),
//   E = exp(-k T / Tc),
// with h and s from the residual integrals of that equation plus the
// ideal-gas heat capacity cv0 = a + b T + c T^2 + d T^3 + f / T^2.
//
// The inversions (saturation temperature, vapour volume, the Newton searches
// of the job solvers) are driven to a tight stop test so that a state found
// from one pair of properties is found again from any other pair of the same
// state; each one is bounded and reports failure instead of returning an
// unconverged value.
#include <algorithm>
#include <cmath>
#include <limits>

#include "subs_refrigerant.h"
#include "subs_units.h"
#include "subs_work_budget.h"

namespace brimo {

namespace {

// Stop test of the iterative inversions (relative).
constexpr double kTight = 1e-11;
constexpr int kTsatPasses = 200;
// Full Newton steps that take a converged saturation temperature to the
// rounding of T.
constexpr int kPolishSteps = 3;
// Band below Tc (relative) where the saturation temperature is polished.
constexpr double kPolishBand = 0.005;
constexpr int kVgPasses = 300;
constexpr int kNewtonPasses = 100;
// Largest last step (relative) of the vapour-volume search above Pc once
// its pressure meets the stop test.
constexpr double kVolumeStep = 1e-9;
// Half-width (relative to vc) of the band about vc that holds a van der
// Waals loop left on an isotherm at or above Tc, and the relative steps
// that cross it downwards (R-114's loop at Tc spans 0.3 % of vc).
constexpr double kLoopBand = 0.01;
constexpr double kLoopStep = 1e-4;
// Falls into such a loop after which the steps cross it.
constexpr int kLoopHits = 3;
// A pressure residual within this many units in the last place of P (the
// equation sums terms larger than P) is the rounding of the equation's
// evaluation (not of a unit conversion: kConversionUlps).
constexpr double kEvaluationUlps = 64.0;
// Largest relative pressure gap between the end of the equation's vapour
// branch and the vapour-pressure curve that fsat bridges.
constexpr double kBranchGap = 1e-4;

inline bool finite(double x) { return std::isfinite(x); }

// The cost of one evaluation of the equation or of the vapour-pressure
// line, in the units of WorkBudget.
constexpr int64_t kEvaluationCost = 1;

}  // namespace

void fpvt(const int &, double &P, const double &v, const double &T, double &dPdT,
          double &d2PdT2, double &dPdv) {
  if (!WorkBudget::spend(kEvaluationCost)) {
    P = dPdT = d2PdT2 = dPdv = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  const FreonRecord &r = fredat;
  const double E = std::exp(-r.k * T / r.Tc);
  const double w = 1.0 / (v - r.bv);
  const double kE = r.k * E / r.Tc;
  double wi = w;  // w^(i-1) at the top of pass i
  double p = r.R * T * w, dpdt = r.R * w, c2 = 0.0, dv = r.R * T;
  for (int i = 2; i <= 5; ++i) {
    const double Fi = r.A[i] + r.B[i] * T + r.C[i] * E;
    dv += i * Fi * wi;
    wi *= w;  // now w^i
    p += Fi * wi;
    dpdt += (r.B[i] - r.C[i] * kE) * wi;
    c2 += r.C[i] * wi;
  }
  P = p;
  dPdT = dpdt;
  d2PdT2 = (r.k / r.Tc) * (r.k / r.Tc) * E * c2;
  dPdv = -w * w * dv;
}

void fuhs(const int &, const double &P, const double &v, const double &T, double &u,
          double &h, double &s) {
  const FreonRecord &r = fredat;
  const double J = consfr.J;
  const double E = std::exp(-r.k * T / r.Tc);
  const double w = 1.0 / (v - r.bv);
  const double kT = r.k * T / r.Tc;
  const double kE = r.k * E / r.Tc;
  double wi = 1.0, sh = 0.0, ss = 0.0;
  for (int i = 2; i <= 5; ++i) {
    wi *= w;  // w^(i-1)
    const double n = i - 1;
    sh += (r.A[i] + r.C[i] * E * (1.0 + kT)) * wi / n;
    ss += (r.B[i] - r.C[i] * kE) * wi / n;
  }
  const double T2 = T * T;
  h = J * (sh + P * v) + r.a * T + r.b * T2 / 2.0 + r.c * T2 * T / 3.0 +
      r.d * T2 * T2 / 4.0 - r.f / T + r.X;
  s = J * (r.R * std::log(v - r.bv) - ss) + r.a * std::log(T) + r.b * T + r.c * T2 / 2.0 +
      r.d * T2 * T / 3.0 - r.f / (2.0 * T2) + r.Y;
  u = h - J * P * v;
}

void fcpcv(const int &ir, const double &v, const double &T, double &cp, double &cv) {
  double dPdT, dPdv;
  fderivs(ir, v, T, dPdT, dPdv, cv, cp);
}

void fderivs(const int &ir, const double &v, const double &T, double &dPdT, double &dPdv,
             double &cv, double &cp) {
  const FreonRecord &r = fredat;
  const double E = std::exp(-r.k * T / r.Tc);
  const double w = 1.0 / (v - r.bv);
  double wi = 1.0, sc = 0.0;
  for (int i = 2; i <= 5; ++i) {
    wi *= w;
    sc += r.C[i] * wi / (i - 1);
  }
  const double kk = (r.k / r.Tc) * (r.k / r.Tc);
  cv = r.a + r.b * T + r.c * T * T + r.d * T * T * T + r.f / (T * T) -
       consfr.J * T * kk * E * sc;
  double P, d2;
  fpvt(ir, P, v, T, dPdT, d2, dPdv);
  cp = cv - consfr.J * T * dPdT * dPdT / dPdv;
}

void fpsat(const int &, const double &T, double &P, double &dPdT) {
  if (!WorkBudget::spend(kEvaluationCost)) {
    P = dPdT = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  const FreonRecord &r = fredat;
  const double ln10 = consfr.ln10;
  switch (r.psatForm) {
    case 1: {
      const double lg = std::log10(r.pF - T);
      const double lp = r.pA + r.pB / T + r.pC * std::log10(T) + r.pD * T +
                        r.pE * (r.pF - T) / T * lg;
      P = std::pow(10.0, lp);
      dPdT = P * (ln10 * r.pD + (r.pC - r.pE) / T - ln10 * (r.pB + r.pE * r.pF * lg) / (T * T));
      break;
    }
    case 2: {
      const double lp = r.pA + r.pB / T + r.pC * std::log10(T) + r.pD * T + r.pE * T * T +
                        r.pF * T * T * T;
      P = std::pow(10.0, lp);
      dPdT = P * ln10 * (r.pD + 2.0 * r.pE * T + 3.0 * r.pF * T * T - r.pB / (T * T)) +
             P * r.pC / T;
      break;
    }
    default: {
      const double Tr = T / r.Tc;
      const double th = 1.0 - Tr;
      const double sq = std::sqrt(th);
      const double th2 = th * th;
      const double lr = (r.pA * th + r.pB * th * sq + r.pC * th2 * th + r.pD * th2 * th2 * th2) / Tr;
      P = r.Pc * std::exp(lr);
      dPdT = -(r.pA + 1.5 * r.pB * sq + 3.0 * r.pC * th2 + 6.0 * r.pD * th2 * th2 * th + lr) * P / T;
      break;
    }
  }
}

// Saturation temperature at P: Newton on the vapour-pressure equation from
// 0.9 Tc, each step limited to a tenth of T and then halved.
bool ftsat(const int &ir, double &T, const double &P, double &dPdT) {
  const FreonRecord &r = fredat;
  double t = 0.9 * r.Tc;
  for (int pass = 0; pass < kTsatPasses; ++pass) {
    double Pt, slope;
    fpsat(ir, t, Pt, slope);
    const double dP = Pt - P;
    double step = dP / slope;
    if (!finite(step)) return false;
    const double lim = 0.1 * t;
    step = std::clamp(step, -lim, lim) / 2.0;
    t -= step;
    if (!(t > 0.0)) return false;
    if (std::fabs(dP / P) <= kTight && std::fabs(step / t) < kTsatTolerance) {
      // The halved steps stop a part in 1e11 off the root, some 1e-9 R
      // next to Tc: there the saturated states, which change fast with T,
      // found at that T differ from those job 4 gives at the root by more
      // than their rounding, and a saturated state given by its P and v, h
      // or s would not be found on the line again.  Full Newton steps from
      // here reach the rounding of T.  (Farther from Tc the states found
      // are the same to within that rounding, and stay as they were.)
      double last = t > (1.0 - kPolishBand) * r.Tc ? HUGE_VAL : 0.0;
      for (int k = 0; k < kPolishSteps; ++k) {
        fpsat(ir, t, Pt, slope);
        const double full = (Pt - P) / slope;
        if (!finite(full) || !(std::fabs(full) < last)) break;
        last = std::fabs(full);
        t -= full;
      }
      T = t;
      fpsat(ir, t, Pt, dPdT);
      return true;
    }
  }
  return false;
}

void fvf_sat(const int &ir, const double &T, double &vf) {
  const FreonRecord &r = fredat;
  if (!(T > r.Tc - 1.0)) {
    fvf(ir, T, vf);
    return;
  }
  double v1;
  fvf(ir, r.Tc - 1.0, v1);
  vf = T == r.Tc ? r.vc : v1 + (T - (r.Tc - 1.0)) * (r.vc - v1);
}

void fvf(const int &, const double &T, double &vf) {
  const FreonRecord &r = fredat;
  const double th = 1.0 - T / r.Tc;
  const double ph = std::cbrt(th);
  const double ph2 = ph * ph;
  const double rho = r.L[1] + r.L[2] * ph + r.L[3] * ph2 + r.L[4] * ph2 * ph +
                     r.L[5] * ph2 * ph2 + r.L[6] * std::sqrt(th) + r.L[7] * th * th;
  vf = 1.0 / rho;
}

namespace {

// The root at P on the isotherm T's gas branch: the stretch where the
// pressure rises steadily as v falls from the gas side, up to the branch's
// maximum (beyond it the truncated equation turns back, and its roots next
// to the co-volume are no states of the fluid).  Walks down from a volume
// below P by steps of at most kScanRatio, then closes a bracket on the root;
// where the walk meets the branch's maximum first, the maximum is sought by
// bisection between the last stable volume and the unstable one, and the
// branch has no root when the maximum lies below P.  Used above Pc, where
// full Newton steps from the gas side may leap past a maximum that lies
// just above P and the walk back up the unstable side repeats itself.
constexpr double kScanRatio = 0.8;
constexpr int kScanPasses = 200;
// Width (relative) to which the branch's maximum is pinned: the pressure
// there is flat to far below the rounding of P.
constexpr double kMaximumWidth = 1e-9;
bool gas_branch_root(const int &ir, double T, double P, double &v) {
  const FreonRecord &r = fredat;
  struct Point {
    double v, p, dPdT, dPdv;
    bool number() const { return finite(p) && finite(dPdv); }
    bool stable() const { return dPdv < 0.0; }
  };
  const auto at = [&](double vv) {
    Point q{vv, 0.0, 0.0, 0.0};
    double d2;
    fpvt(ir, q.p, vv, T, q.dPdT, d2, q.dPdv);
    return q;
  };
  // Below this volume the equation has no state of the fluid (next to the
  // co-volume, or far below vc where b is 0).
  const double floor = std::max(r.bv, 0.1 * r.vc);
  int passes = 0;
  // A start on the gas branch with its pressure below P.  Far above Pc
  // (tens of Pc) the ideal gas's volume lies at or below the floor, even
  // below the co-volume, where the equation has no meaning: the start is
  // then vc, on the gas side of every root of the branch.
  // (A value that is no number ends the search: the equation has no
  // meaning there, or the call's work is spent.)
  const double ideal = r.R * T / P;
  Point hi = at(ideal > floor ? ideal : r.vc);
  while (!(hi.stable() && hi.p < P)) {
    if (++passes > kScanPasses || !hi.number()) return false;
    hi = at(2.0 * hi.v);
  }
  if (!hi.number()) return false;
  // Walk down: each step Newton's, no longer than kScanRatio of v.
  Point lo{};
  bool bracket = false;
  while (!bracket) {
    if (++passes > kScanPasses) return false;
    const double newton = hi.v - (hi.p - P) / hi.dPdv;
    const double next = std::max(newton, kScanRatio * hi.v);
    if (!(next > floor)) return false;
    const Point t = at(next);
    if (!t.number()) return false;
    if (t.stable() && t.p < P) {
      hi = t;
    } else if (t.stable()) {
      lo = t;
      bracket = true;
    } else {
      // The branch's maximum lies between t and hi: false position on the
      // slope (the Illinois rule) until a stable volume reaches P, or the maximum is pinned to
      // kMaximumWidth and lies below P.
      double u = t.v, su = t.dPdv;
      int side = 0;
      while (!bracket) {
        if (++passes > kScanPasses) return false;
        if (hi.v - u <= kMaximumWidth * hi.v) return false;  // the maximum lies below P
        double m = hi.v - hi.dPdv * (hi.v - u) / (hi.dPdv - su);
        if (!(m > u && m < hi.v)) m = 0.5 * (u + hi.v);
        const Point q = at(m);
        if (!q.number()) return false;
        if (!q.stable()) {
          u = m;
          su = q.dPdv;
          if (side == -1) hi.dPdv *= 0.5;
          side = -1;
        } else if (q.p < P) {
          hi = q;
          if (side == 1) su *= 0.5;
          side = 1;
        } else {
          lo = q;
          bracket = true;
        }
      }
    }
  }
  // The root lies in (lo.v, hi.v), on one stable stretch: Newton steps kept
  // in the bracket, bisection where a step leaves it.
  Point c = lo.p - P < P - hi.p ? lo : hi;
  while (true) {
    if (++passes > kScanPasses) return false;
    const double dP = c.p - P;
    const double step = dP / c.dPdv;
    double next = c.v - step;
    if (!(next > lo.v && next < hi.v)) next = 0.5 * (lo.v + hi.v);
    const bool at_rounding = std::fabs(dP) <= kEvaluationUlps * kUlp * P;
    if (std::fabs(dP / P) < kTight && (std::fabs(step / c.v) < kVolumeStep || at_rounding)) {
      if (!(c.dPdT > 0.0)) return false;
      v = c.v;
      return true;
    }
    if (!(next > lo.v && next < hi.v)) return false;  // the bracket closed without the test met
    c = at(next);
    if (!c.number() || !c.stable()) return false;
    (c.p < P ? hi : lo) = c;
  }
}

}  // namespace

// Vapour volume at (T, P): damped Newton on the P-v-T equation from the
// ideal-gas volume.  At or below Pc the volume is kept at or above a floor
// that starts at vc and rises past every point of the unstable branch met.
// Without convergence v is the stable point whose pressure came closest to
// P, and `gap` (when given) receives that point's relative pressure error.
bool fvg(const int &ir, const double &T, const double &P, double &v, double *gap) {
  const FreonRecord &r = fredat;
  double vv = r.R * T / P;
  double vmin = r.vc;
  double best_v = vv, best_gap = HUGE_VAL;
  if (T - r.offset > 190.0) vv -= 0.004;
  // Two ways the steps cannot end, cut short (the search would otherwise
  // spend all its passes, 300 evaluations, on an isotherm without a root
  // at P, which the (P, h) and (P, s) searches far above Pc pass on their
  // way to the answer):
  // - at or below the co-volume, where the equation has no meaning: far
  //   above Pc the ideal gas's volume starts there, and the steps that
  //   reach the root from there leave it within a few passes;
  // - the walk up the unstable branch returning to the floor vmin it
  //   returned to before, with vmin unchanged: the passes from there
  //   repeat the same volumes.
  constexpr int kCoVolumePasses = 20;
  // The co-volume read once: `fredat` is thread-local, and in a shared
  // library each read of it goes through the thread-local lookup.
  const double bv = r.bv;
  const bool above_pc = P > r.Pc;
  // The pressure meets the stop test; above Pc the full steps are then as
  // small as the rounding of P allows: just above the critical point
  // (dP/dv)T nears zero and a residual of a few units in the last place of
  // P moves v by up to some 1e-10 of itself.
  const double step_stop = above_pc ? kVolumeStep : kTight;
  int at_covolume = 0;
  double floor_reached = 0.0, unstable_floor = -1.0;
  // The equation's own critical point may lie a little above Tc (R-114's by
  // about 1e-4 R): on the isotherms between, a small van der Waals loop
  // remains about vc, and above its pressures the isotherm's one root is the
  // dense one below the loop, which the walk up from the gas side never
  // reaches.  Once that walk has nowhere left to go, the steps cross the
  // loop downwards (`dense`) and go on from its liquid side; the loop must
  // lie within kLoopBand of vc (a loop reaching further is the spurious
  // branch next to the co-volume, no state of the fluid).
  const bool loop_may_hide_root = above_pc && !below_critical_band(T, r.Tc);
  bool dense = false, dense_stable = false;
  int loop_hits = 0;
  double lowest_unstable = HUGE_VAL;
  for (int pass = 0; pass < kVgPasses; ++pass) {
    double Pv, dPdT, d2, dPdv;
    fpvt(ir, Pv, vv, T, dPdT, d2, dPdv);
    const double dP = Pv - P;
    if (!finite(dP) || !finite(dPdv)) break;
    if (!(vv > bv) && ++at_covolume > kCoVolumePasses) break;
    if (dPdv >= 0.0) {
      if (dense) {  // still in the loop on the way down, or a second one: none near vc
        if (dense_stable) break;
        vv *= 1.0 - kLoopStep;
        if (vv < (1.0 - kLoopBand) * r.vc) break;
        continue;
      }
      lowest_unstable = std::min(lowest_unstable, vv);
      // Back on a floor met unstable before, with nothing else changed
      // since: the walk up from it and the step back down to it repeat the
      // same two volumes for the rest of the passes (the end of the gas
      // branch lies between them, below P).
      const bool back_on_floor = vv == vmin && vv == unstable_floor;
      if (vv == vmin) unstable_floor = vv;
      vmin = std::max(vmin, vv);
      const bool near_critical_loop = loop_may_hide_root && vmin <= (1.0 + kLoopBand) * r.vc &&
                                      lowest_unstable >= (1.0 - kLoopBand) * r.vc;
      if (back_on_floor && !near_critical_loop) break;
      // The steps fall into a loop that narrow again and again (the walk up
      // leaps over it each time): the gas branch ends below P.
      if (near_critical_loop && ++loop_hits >= kLoopHits) {
        dense = true;
        vv = lowest_unstable * (1.0 - kLoopStep);
        continue;
      }
      vv = std::max(1.005 * vv, vmin);
      if (vv == vmin) {
        if (floor_reached == vmin) {
          if (!near_critical_loop) break;
          dense = true;
          vv = lowest_unstable * (1.0 - kLoopStep);
          continue;
        }
        floor_reached = vmin;
      }
      continue;
    }
    if (dense) dense_stable = true;
    if (std::fabs(dP / P) < best_gap) {
      best_gap = std::fabs(dP / P);
      best_v = vv;
    }
    double step = dP / dPdv;
    if (!above_pc) {
      step /= 2.0;
      // Close to the critical point the equation may reach P only below vc
      // (its critical point is not exactly the table's): the floor vc, with
      // no unstable point met, then holds the steps off the root.  Where
      // the isotherm is stable at vc with its pressure there below P, the
      // root lies below vc: no floor.
      if (vv - step < vmin && vmin == r.vc && lowest_unstable == HUGE_VAL) {
        double Pvc, dTc, d2c, dvc;
        fpvt(ir, Pvc, r.vc, T, dTc, d2c, dvc);
        if (dvc < 0.0 && Pvc < P) vmin = bv;
      }
      // Without the floor a step from the flat isotherm about vc may reach
      // the co-volume, where the equation has no meaning: half way to it.
      const double next = std::max(vv - step, vmin);
      vv = next > bv ? next : bv + 0.5 * (vv - bv);
    } else {
      double next = vv - step;
      // A full step may cross the co-volume, where the equation has no
      // meaning: go half way towards it instead.
      if (!(next > bv)) next = bv + 0.5 * (vv - bv);
      vv = next;
    }
    // Next to the critical point the isotherm is so flat that a residual
    // of the rounding of P alone moves v by more than the step test allows:
    // a residual within a few units in the last place of P is met.
    const bool at_rounding = std::fabs(dP) <= kEvaluationUlps * kUlp * P;
    if (std::fabs(dP / P) < kTight && (std::fabs(step / vv) < step_stop || at_rounding)) {
      // Above Pc the full steps can land on the equation's spurious branch
      // next to the co-volume, where the pressure falls as the temperature
      // rises: no state of the fluid.
      if (!(dPdT > 0.0)) break;
      // They can also land on the stable stretch of that spurious branch
      // (R-502 some 17 % above Tc at 3 Pc) while the gas branch has a root
      // at P: that root is the state.  (A dense root below a loop about vc
      // stays as it is where the gas branch ends below P.)
      double vg;
      if (above_pc && !dense && vv < r.vc && gas_branch_root(ir, T, P, vg) &&
          std::fabs(vg - vv) > kVolumeStep * vg)
        vv = vg;
      v = vv;
      if (gap) *gap = 0.0;
      return true;
    }
  }
  // Above Pc a maximum of the gas branch just above P (the equation turns
  // back well above vc at some 5 to 65 % above Tc) stops the steps: the
  // bracketed walk down that branch finds its root.
  if (above_pc && !dense && gas_branch_root(ir, T, P, v)) {
    if (gap) *gap = 0.0;
    return true;
  }
  v = best_v;
  if (gap) *gap = best_gap;
  return false;
}

namespace {

// Saturation temperature at P when P lies at or above Psat(Tc - 1): within
// 1 R of Tc the saturation line runs straight from (Tc - 1, Psat(Tc - 1)) to
// the critical point (see the blend in fsat), so T follows from that line
// and the state found at that T carries the given P again.
bool blended_tsat(const int &ir, const double &P, double &T, double &dPdT) {
  const FreonRecord &r = fredat;
  double P1, s1;
  fpsat(ir, r.Tc - 1.0, P1, s1);
  if (P < P1 || !(r.Pc > P1)) return false;
  // The line's end is the critical point itself, not Tc - 1 + 1 rounded,
  // and so is a temperature within the critical band below Tc
  // (below_critical_band: a given temperature that close is Tc).
  T = P == r.Pc ? r.Tc : r.Tc - 1.0 + (P - P1) / (r.Pc - P1);
  if (!below_critical_band(T, r.Tc)) T = r.Tc;
  dPdT = s1;
  return true;
}

}  // namespace

bool fsat(const int &option, const int &ir, double &T, double &P, FreonSat &sat) {
  const FreonRecord &r = fredat;
  const double J = consfr.J;
  double t = T, p = P, dPdT;
  if (option == 1) {
    if (!(t <= r.Tc)) return false;
    fpsat(ir, t, p, dPdT);
  } else {
    if (!(p <= r.Pc)) return false;
    if (!blended_tsat(ir, p, t, dPdT) && !ftsat(ir, t, p, dPdT)) return false;
  }
  // Within 1 R of Tc the states are computed at Tc - 1 and blended linearly
  // towards the critical point.
  const bool blend = t > r.Tc - 1.0;
  double ts = t, ps = p;
  if (blend) {
    ts = r.Tc - 1.0;
    fpsat(ir, ts, ps, dPdT);
  }
  FreonSat o;
  // Close to Tc the equation's vapour branch may end a little below the
  // vapour-pressure curve (R-12 within about 1.3 R of Tc, by up to 4e-5 of
  // P): the saturated vapour is then the end of that branch, where the
  // pressure comes closest.  A wider gap is no saturated state.
  double gap;
  if (!fvg(ir, ts, ps, o.vg, &gap) && !(gap <= kBranchGap)) return false;
  fvf(ir, ts, o.vf);
  o.vfg = o.vg - o.vf;
  o.hfg = J * ts * dPdT * o.vfg;  // Clapeyron
  o.sfg = o.hfg / ts;
  fuhs(ir, ps, o.vg, ts, o.ug, o.hg, o.sg);
  o.hf = o.hg - o.hfg;
  o.sf = o.sg - o.sfg;
  o.uf = o.hf - J * ps * o.vf;
  o.ug = o.hg - J * ps * o.vg;
  o.ufg = o.ug - o.uf;
  if (blend) {
    double uc, hc, sc;
    fuhs(ir, r.Pc, r.vc, r.Tc, uc, hc, sc);
    // At Tc itself the states are the critical ones exactly (Tc - (Tc - 1)
    // need not round to 1, nor x + (c - x) to c).
    if (t == r.Tc) {
      ps = r.Pc;
      o.vf = o.vg = r.vc;
      o.hf = o.hg = hc;
      o.sf = o.sg = sc;
    } else {
      const double f = t - (r.Tc - 1.0);
      ps += f * (r.Pc - ps);
      o.vf += f * (r.vc - o.vf);
      o.vg += f * (r.vc - o.vg);
      o.hf += f * (hc - o.hf);
      o.hg += f * (hc - o.hg);
      o.sf += f * (sc - o.sf);
      o.sg += f * (sc - o.sg);
    }
    o.vfg = o.vg - o.vf;
    o.hfg = o.hg - o.hf;
    o.sfg = o.hfg / t;
    o.ug = o.hg - J * ps * o.vg;
    o.uf = o.hf - J * ps * o.vf;
    o.ufg = o.ug - o.uf;
  }
  sat = o;
  T = t;
  if (option == 1) P = ps;
  return true;
}

bool ftpv(const int &ir, const double &P, const double &v, double &T) {
  const FreonRecord &r = fredat;
  double t = r.Tc, dPdT;
  if (P < r.Pc && !ftsat(ir, t, P, dPdT)) return false;
  for (int pass = 0; pass < kNewtonPasses; ++pass) {
    double Pv, d2, dPdv;
    fpvt(ir, Pv, v, t, dPdT, d2, dPdv);
    if (!finite(Pv) || !finite(dPdT)) return false;
    if (std::fabs(Pv - P) < 1e-7) {
      T = t;
      return true;
    }
    t -= (Pv - P) / dPdT;
  }
  return false;
}

bool fgas_branch(const int &ir, const double &v, const double &T) {
  const FreonRecord &r = fredat;
  constexpr int kSamples = 32;
  if (!(v < r.vc)) return true;
  const double ratio = std::pow(r.vc / v, 1.0 / kSamples);
  double vv = v;
  for (int i = 0; i < kSamples; ++i) {
    vv *= ratio;
    double P, dPdT, d2, dPdv;
    fpvt(ir, P, vv, T, dPdT, d2, dPdv);
    if (!(dPdv < 0.0)) return false;
  }
  return true;
}

bool fdense_branch(const int &ir, const double &v, const double &T) {
  const FreonRecord &r = fredat;
  constexpr int kSamples = 32;
  // Stable from v up to the band about vc where such a loop lies.
  const double top = std::max(v, (1.0 - kLoopBand) * r.vc);
  if (!(v < r.vc)) return false;
  const double ratio = std::pow(top / v, 1.0 / kSamples);
  double vv = v, P = 0.0;
  for (int i = 0; i <= kSamples; ++i) {
    double p, dPdT, d2, dPdv;
    fpvt(ir, p, vv, T, dPdT, d2, dPdv);
    if (!(dPdv < 0.0)) return false;
    if (i == 0) P = p;
    vv *= ratio;
  }
  // Below Tc only a state that job 1 places in the single phase: its
  // pressure below the vapour pressure (R-500's fpsat passes Pc a little
  // below Tc, where its equation's own critical point lies).
  if (below_critical_band(T, r.Tc)) {
    double Psat, slope;
    fpsat(ir, T, Psat, slope);
    if (!(P < Psat)) return false;
  }
  // The state job 1 finds at its (T, P): the isotherm has no other root
  // there (above the loop's pressures the gas branch ends below P).
  double vj;
  return fvg(ir, T, P, vj) && fsame_branch(ir, T, v, vj);
}

bool fsame_branch(const int &ir, const double &T, const double &v1, const double &v2) {
  constexpr int kSamples = 16;
  const double lo = std::min(v1, v2), step = (std::max(v1, v2) - lo) / kSamples;
  for (int i = 0; i <= kSamples; ++i) {
    double P, dPdT, d2, dPdv;
    fpvt(ir, P, lo + i * step, T, dPdT, d2, dPdv);
    if (!(dPdv < 0.0)) return false;
  }
  return true;
}

bool fvpt(const int &ir, const double &P, double &v, const double &T) {
  const FreonRecord &r = fredat;
  double vv = 1.1 * r.vc;
  if (P < r.Pc) {
    double t = T, p = P;
    FreonSat sat;
    if (fsat(1, ir, t, p, sat))
      vv = sat.vg;
    else
      vv = r.R * T / P;
  }
  for (int pass = 0; pass < kNewtonPasses; ++pass) {
    double Pv, dPdT, d2, dPdv;
    fpvt(ir, Pv, vv, T, dPdT, d2, dPdv);
    const double step = (Pv - P) / dPdv;
    if (!finite(step)) return false;
    vv -= step;
    if (std::fabs((Pv - P) / P) < 1e-7 && std::fabs(step / vv) < 1e-7) {
      v = vv;
      return true;
    }
  }
  return false;
}

}  // namespace brimo
