// Multi-fluid saturation: the saturated liquid and vapour of the equation of
// state, of equal pressure and equal Gibbs energy, by Newton iteration on
// the two volumes (and on T when P is given), started from the ancillary
// estimates.
#include <cmath>

#include "subs_multifluid_data.h"
#include "subs_multifluid_solve.h"
#include "subs_units.h"
#include "subs_saturation_series.h"
#include "subs_work_budget.h"

namespace brimo {

namespace {

// Passes of the joint iteration: from the ancillary estimates, and from a
// start next to the answer (the series' states near the critical point),
// from which it converges in a few passes or not at all.
constexpr int kJointPasses = 80;
constexpr int kStartPasses = 24;
// The largest step of either volume from such a start, as a fraction of the
// pair's gap.
constexpr double kStartStepOfGap = 0.5;

bool asat_joint(int fluid, int option, double T, double P, MfSat &sat,
                const SatPoint *start = nullptr, int passes = kJointPasses);

// Newton on T (Clapeyron slope) over saturation states at given T, kept in a
// bracket: the slower but sure way to the saturation at a given P where the
// joint iteration fails (close to the critical point).
bool asat_p_by_t(int fluid, double P, double t, MfSat &sat) {
  const MfFixed &f = mf_fixed();
  double tlo = f.Ttp, thi = f.Tc;
  t = std::fmin(std::fmax(t, tlo), critical_band_floor(thi));
  for (int pass = 0; pass < 80; ++pass) {
    MfSat s1;
    if (!asat(fluid, 1, t, 0.0, s1)) {
      thi = t;   // above the equation's own critical point, or no convergence
    } else {
      const double r = s1.P - P;
      if (std::fabs(r) <= 1e-12 * P) {
        sat = s1;
        sat.P = P;
        return true;
      }
      if (r > 0.0) thi = t;
      else tlo = t;
      const double slope = (s1.sg - s1.sf) / (s1.vg - s1.vf) / 1000.0;   // MPa/K
      const double tn = t - r / slope;
      if (std::isfinite(tn) && tn > tlo && tn < thi) {
        t = tn;
        continue;
      }
    }
    if (thi - tlo <= 1e-13 * thi) return false;
    t = 0.5 * (tlo + thi);
  }
  return false;
}

// Newton on P at fixed T: the liquid and vapour roots of the isotherm at P,
// and the step dP = (gg - gf)/(vg - vf) that equalises their Gibbs energies.
// Slower than the joint iteration but it cannot fall onto the trivial
// solution vf = vg, which the joint one may near the critical point.
bool asat_by_p(int fluid, double T, MfSat &sat) {
  const MfFixed &f = mf_fixed();
  double P, d;
  apsat(fluid, T, P, d);
  P = std::fmin(P, 0.999 * f.Pc);
  // Pressures known to lie below (plo) and above (phi) the saturation: a
  // missing liquid root (below its spinodal) puts P below, a missing vapour
  // root above.  Next to the critical point the loop spans a few parts in
  // 1e5 of P: a step that leaves the bracket is replaced by its middle, once
  // both ends are known.
  double plo = 0.0, phi = 0.0;
  auto next = [&](double want) {
    if (plo > 0.0 && phi > 0.0 && !(want > plo && want < phi)) return 0.5 * (plo + phi);
    return want;
  };
  double vl = 0.0, vv = 0.0;
  MfProps pl, pv;
  for (int pass = 0; pass < 80; ++pass) {
    const bool okl = avpt(fluid, P, T, 2, vl, pl, vl, VolumeStart::kEstimatesOnly);
    const bool okv = okl && avpt(fluid, P, T, 6, vv, pv, vv, VolumeStart::kEstimatesOnly);
    if (!okl) {   // below the liquid's spinodal pressure
      plo = P;
      P = next(P * 1.02);
      vl = vv = 0.0;
      continue;
    }
    if (!okv) {   // above the vapour's spinodal pressure
      phi = P;
      P = next(P * 0.98);
      vl = vv = 0.0;
      continue;
    }
    if (!(vv > vl * (1.0 + 1e-9))) return false;
    const double dg = (pv.h - T * pv.s) - (pl.h - T * pl.s);
    const double dp = dg / (vv - vl) / 1000.0;
    if (std::fabs(dp) <= 1e-12 * P) {
      sat.T = T;
      sat.P = P;
      sat.vf = vl; sat.vg = vv;
      sat.uf = pl.u; sat.ug = pv.u;
      sat.hf = pl.h; sat.hg = pv.h;
      sat.sf = pl.s; sat.sg = pv.s;
      return vv > f.vc && vl < f.vc;
    }
    P = next(std::fmin(std::fmax(P - dp, 0.5 * P), 1.5 * P));
    if (!std::isfinite(P) || (phi > 0.0 && phi - plo <= 1e-15 * phi)) return false;
  }
  return false;
}

}  // namespace

double mf_dpdv_peak(int fluid, double T, double &v) {
  MfProps p;
  auto g = [&](double x) {
    mf_props(fluid, x, T, p);
    return p.dPdv;
  };
  double gv = g(v);
  for (int pass = 0; pass < 30; ++pass) {
    const double h = 1e-4 * v;
    const double gp = g(v + h), gm = g(v - h);
    gv = g(v);
    const double d1 = (gp - gm) / (2 * h), d2 = (gp - 2 * gv + gm) / (h * h);
    if (!(d2 < 0.0)) break;
    const double step = std::fmin(std::fmax(-d1 / d2, -0.1 * v), 0.1 * v);
    v += step;
    if (std::fabs(step) < 1e-9 * v) break;
  }
  return g(v);
}

namespace {

// The hair of the saturation line above the precomputed series: from their
// top Thigh up to the end of coexistence, the equation's own critical
// temperature Ttop (or the table's Tc where that lies lower).  There the
// saturated densities still go as sqrt(Ttop - T) from the critical density,
// so the series' volumes at Thigh, scaled so, start the joint iteration
// close enough for it to finish in a few passes; ln P runs straight in T
// from Thigh to the end.  This replaces the search from the ancillary
// estimates, which next to the critical point costs hundreds of volume
// searches and fails at last above the equation's critical pressure.
struct LineTop {
  double Thigh, Phigh, vfhigh, vghigh;  // the series' last state
  double Ttop, rhoc;                    // the equation's critical T and density
  double Tend, Pend;                    // the end of coexistence
  bool open;                            // the loop is still open at Ttop
  double beta;                          // exponent of the densities' approach
};

SatPoint top_start(const LineTop &t, double T) {
  const double r = std::pow(std::fmax(1.0 - T / t.Ttop, 0.0) / (1.0 - t.Thigh / t.Ttop), t.beta);
  SatPoint s{};
  s.T = T;
  s.vf = 1.0 / (t.rhoc + (1.0 / t.vfhigh - t.rhoc) * r);
  s.vg = 1.0 / (t.rhoc + (1.0 / t.vghigh - t.rhoc) * r);
  return s;
}

bool line_top(int fluid, const SatLine &l, const SatPoint &hi, LineTop &t) {
  t.Thigh = l.Thigh;
  t.Phigh = hi.P;
  t.vfhigh = hi.vf;
  t.vghigh = hi.vg;
  t.Ttop = l.Ttop;
  // The critical volume: where dP/dv peaks on the Ttop isotherm, searched
  // from the mean density of the series' last pair (the diameter is nearly
  // straight up to the critical point).
  double vce = 2.0 / (1.0 / hi.vf + 1.0 / hi.vg);
  mf_dpdv_peak(fluid, t.Ttop, vce);
  if (!(vce > hi.vf && vce < hi.vg)) return false;
  t.rhoc = 1.0 / vce;
  // The densities' difference goes as (Ttop - T)^beta: beta = 1/2 next to
  // the critical point of an analytic equation, nearer 1/3 over the last
  // kelvins of an equation with non-analytic terms (carbon dioxide).  Its
  // value over the series' last stretch (four times the distance to Ttop
  // against once) scales the start.
  constexpr double kBetaStretch = 4.0;
  constexpr double kBetaLow = 0.3, kBetaHigh = 0.5;
  t.beta = 0.5;
  SatPoint below;
  if (sat_series_volumes_at_T(fluid, t.Ttop - kBetaStretch * (t.Ttop - t.Thigh), below)) {
    const double b = std::log((1.0 / below.vf - 1.0 / below.vg) / (1.0 / hi.vf - 1.0 / hi.vg)) /
                     std::log(kBetaStretch);
    if (std::isfinite(b)) t.beta = std::fmin(std::fmax(b, kBetaLow), kBetaHigh);
  }
  // Argon's isotherm at Ttop falls to dP/dv = 0 at that volume but rises
  // beside it: its loop stays open up to above the table's Tc, and the
  // saturation goes on up to Tc, from the series' last pair.
  // (A rise below 1e-6 of Pc/vc is the rounding of Ttop itself.)
  constexpr int kLoopSamples = 32;
  constexpr double kOpenRise = 1e-6;
  const MfFixed &f = mf_fixed();
  t.open = false;
  for (int i = 1; i < kLoopSamples && !t.open; ++i) {
    MfProps p;
    mf_props(fluid, hi.vf + (hi.vg - hi.vf) * i / kLoopSamples, t.Ttop, p);
    t.open = p.dPdv > kOpenRise * f.Pc / f.vc;
  }
  t.Tend = t.open ? critical_band_floor(f.Tc) : std::fmin(t.Ttop, critical_band_floor(f.Tc));
  if (t.open) {
    MfSat end;
    SatPoint s = hi;
    s.T = t.Tend;
    if (!asat_joint(fluid, 1, t.Tend, 0.0, end, &s, kStartPasses)) return false;
    t.Pend = end.P;
  } else if (t.Tend < t.Ttop) {
    MfSat end;
    const SatPoint s = top_start(t, t.Tend);
    if (!asat_joint(fluid, 1, t.Tend, 0.0, end, &s)) return false;
    t.Pend = end.P;
  } else {
    MfProps p;
    mf_props(fluid, vce, t.Ttop, p);
    t.Pend = p.P;
  }
  return std::isfinite(t.Pend) && t.Pend > t.Phigh;
}

// The pair (vf, vg) at T, each volume's properties in pf and pg, and the
// Newton step on both volumes at fixed T towards equal pressures and equal
// Gibbs energies.
void pair_newton_step(int fluid, double T, double vf, double vg, MfProps &pf, MfProps &pg,
                      double &dvf, double &dvg) {
  mf_props(fluid, vf, T, pf);
  mf_props(fluid, vg, T, pg);
  const double erg = (pg.h - T * pg.s) - (pf.h - T * pf.s);
  const double erp = 1000.0 * (pg.P - pf.P);
  dvg = (erg - vf * erp) / (1000.0 * pg.dPdv) / (vf - vg);
  dvf = (erg - vg * erp) / (1000.0 * pf.dPdv) / (vf - vg);
}

// The saturation at T of the pair (vf, vg) with the properties pf and pg,
// at the vapour's pressure.
void store_pair(double T, double vf, double vg, const MfProps &pf, const MfProps &pg, MfSat &sat) {
  sat.T = T;
  sat.P = pg.P;
  sat.vf = vf; sat.vg = vg;
  sat.uf = pf.u; sat.ug = pg.u;
  sat.hf = pf.h; sat.hg = pg.h;
  sat.sf = pf.s; sat.sg = pg.s;
}

// The pair at T from the loop's own shape, where the joint iteration from the
// scaled start does not finish (within about 1e-9 of Ttop its residuals are
// at their rounding while the pair's gap is still far from settled).  About
// the loop's inflection vi (where dP/dv peaks, at b > 0) the isotherm is the
// cubic P(vi) + b x + c x^3 in x = v - vi, to terms of the fourth order in
// the loop's width; its equal-area pair lies at x = -+sqrt(-b/c), at P(vi).
// Newton steps on both volumes then take it to the equation's rounding.
bool asat_loop(int fluid, double T, const LineTop &t, MfSat &sat) {
  // The inflection is searched from the largest dP/dv over a band about the
  // scaled start's mean volume (the loop's middle may move off the critical
  // volume fast below the top: R-407C's by 5 % within 2e-5 of it).
  const SatPoint s = top_start(t, T);
  const double vmean = 2.0 / (1.0 / s.vf + 1.0 / s.vg);
  constexpr int kBandSamples = 48;
  constexpr double kBandLow = 0.8, kBandHigh = 1.25;
  double vi = vmean, best = -HUGE_VAL;
  for (int i = 0; i <= kBandSamples; ++i) {
    const double v = vmean * kBandLow * std::pow(kBandHigh / kBandLow, double(i) / kBandSamples);
    MfProps p;
    mf_props(fluid, v, T, p);
    if (p.dPdv > best) {
      best = p.dPdv;
      vi = v;
    }
  }
  const double b = mf_dpdv_peak(fluid, T, vi);
  if (!(b > 0.0)) return false;   // no loop: above the equation's critical temperature
  // The third derivative of P, by differences of dP/dv: it varies on the
  // scale of v, not of the loop.
  constexpr double kStepOfV = 1e-4;
  const double dv = kStepOfV * vi;
  MfProps pf, pg;
  mf_props(fluid, vi + dv, T, pf);
  const double gp = pf.dPdv;
  mf_props(fluid, vi - dv, T, pf);
  const double gm = pf.dPdv;
  const double c = (gp - 2.0 * b + gm) / (dv * dv) / 6.0;
  const double half = std::sqrt(-b / c);
  if (!(half > 0.0 && half < 0.5 * vi)) return false;
  double vf = vi - half, vg = vi + half;
  // Newton steps on both volumes while they shrink and stay well inside the
  // pair's gap: at the ends of so small a loop dP/dv is only -2b, and a
  // step taken from residuals at their rounding would throw the pair off.
  constexpr int kSteps = 8;
  constexpr double kStepOfGap = 0.25;
  double last = HUGE_VAL;
  for (int pass = 0; pass < kSteps; ++pass) {
    double dvf, dvg;
    pair_newton_step(fluid, T, vf, vg, pf, pg, dvf, dvg);
    const double size = std::fmax(std::fabs(dvf), std::fabs(dvg));
    if (!(size < last) || !(size <= kStepOfGap * (vg - vf))) break;
    vf += dvf;
    vg += dvg;
    last = size;
  }
  mf_props(fluid, vf, T, pf);
  mf_props(fluid, vg, T, pg);
  // The pair must meet both conditions as the joint iteration's answers do.
  constexpr double kResidual = 1e-11;
  const double ergr = ((pg.h - T * pg.s) - (pf.h - T * pf.s)) / (mf_fixed().Rm * T);
  if (!(vf < vi && vg > vi && pf.dPdv < 0.0 && pg.dPdv < 0.0 && pg.P > 0.0 && std::isfinite(pg.P) &&
        std::fabs(pg.P - pf.P) <= kResidual * pg.P && std::fabs(ergr) <= kResidual))
    return false;
  store_pair(T, vf, vg, pf, pg, sat);
  return true;
}

// Saturation above the series (T above Thigh, or P above the pressure
// there).  Sets `done` when this decides the call: the result, or no
// coexistence (beyond the end of the line); else the caller searches.
bool asat_top(int fluid, int option, double T, double P, MfSat &sat, bool &done) {
  done = false;
  const SatLine *l = sat_line(fluid);
  SatPoint hi;
  if (!l || !sat_series_volumes_at_T(fluid, l->Thigh, hi)) return false;
  if (option == 1 ? !(T > l->Thigh) : !(P > hi.P)) return false;
  LineTop t;
  // The top depends on the fluid alone: found once per thread and fluid
  // (next to Tc every saturation call needs it, and finding it costs more
  // than the saturation itself).  It is found outside the call's work
  // budget: the call that happens to find it first spends no more of its
  // budget than any later one, so its answer does not depend on what the
  // thread computed before.
  struct CachedTop {
    bool known, found;
    LineTop top;
  };
  thread_local CachedTop cache[kMfFluids + 1] = {};
  CachedTop &c = cache[fluid];
  if (!c.known) {
    const WorkBudgetSuspension outside_budget;
    c.found = line_top(fluid, *l, hi, c.top);
    c.known = true;
  }
  t = c.top;
  if (!c.found) {
    // No critical point of the equation found at the line's top (ethanol's
    // isotherm at Tc still falls and rises over a wide band of volumes: the
    // coexisting pair there is far apart).  The series' last pair, a hair
    // below, then starts the joint iteration; only where that fails does
    // the caller's slower search run.
    SatPoint s = hi;
    if (option == 1) s.T = T;
    done = asat_joint(fluid, option, T, P, sat, &s);
    return done;
  }
  done = true;
  // At a given T the pair is followed up to the end of coexistence itself:
  // the equation's own critical temperature, or the table's Tc where the
  // loop lasts beyond it (the hair below Tc included, where the loop is
  // still open).
  const MfFixed &f = mf_fixed();
  const double Tlast = t.open ? f.Tc : std::fmin(t.Ttop, f.Tc);
  if (option == 1 ? !(T < Tlast) : !(P < t.Pend)) return false;   // no coexistence
  if (option == 2) {
    T = t.Thigh + (t.Tend - t.Thigh) * std::log(P / t.Phigh) / std::log(t.Pend / t.Phigh);
  }
  const SatPoint s = top_start(t, T);
  if (!t.open && asat_joint(fluid, option, T, P, sat, &s, kStartPasses)) return true;
  // The scaled start misses where the loop does not close at Ttop (argon's
  // equation keeps a loop next to vc up to above the table's Tc, so its
  // pair hardly narrows above the series): at a given T the series' last
  // pair as it stands, then the caller's search from the estimates.  At a
  // given P the joint iteration may end on a pair other than the one found
  // at its T, which decides job 1 (argon's isotherms there fold twice): for
  // such a loop the saturations at T are searched for P, else no other
  // start (the jobs at a given P search along job 1's states).
  if (option != 1) return t.open && asat_p_by_t(fluid, P, T, sat);
  if (!t.open && asat_loop(fluid, T, t, sat)) return true;
  SatPoint last = hi;
  last.T = T;
  if (asat_joint(fluid, option, T, P, sat, &last, kStartPasses)) return true;
  done = false;
  return false;
}

// asat, with the line's point at T or P looked up (on_line) or not found.
bool asat_from(int fluid, int option, double T, double P, MfSat &sat, bool on_line, SatPoint &pt) {
  if (on_line && pt.exact) {
    sat.T = pt.T;
    sat.P = pt.P;
    sat_states_from_line(pt, pt.P, sat);
    return true;
  }
  if (on_line && asat_joint(fluid, option, T, P, sat, &pt)) return true;
  if (!on_line && sat_line(fluid)) {
    bool done;
    const bool found = asat_top(fluid, option, T, P, sat, done);
    if (done) return found;
  }
  return asat_equation(fluid, option, T, P, sat);
}

}  // namespace

bool asat(int fluid, int option, double T, double P, MfSat &sat) {
  // The precomputed line gives the saturated states to about 1e-12 where
  // it is exact; next to the critical point its values start the joint
  // iteration, which accepts them at its first pass (two evaluations of the
  // equation) or finishes from them.  Above the line's top, in the hair
  // below the critical point, its last state scaled towards the critical
  // point starts it (asat_top).  The search from the ancillary estimates
  // remains below the line's range and for a start the joint iteration
  // cannot finish.
  SatPoint pt;
  const bool on_line = option == 1 ? sat_series_at_T(fluid, T, pt) : sat_series_at_P(fluid, P, pt);
  return asat_from(fluid, option, T, P, sat, on_line, pt);
}

bool asat_on_line_at_P(int fluid, double P, const SatPoint &line, MfSat &sat) {
  SatPoint pt = line;
  return asat_from(fluid, 2, 0.0, P, sat, true, pt);
}

void asat_refine(int fluid, MfSat &sat) {
  const double T = sat.T;
  double vf = sat.vf, vg = sat.vg, last = HUGE_VAL;
  MfProps pf, pg;
  for (int pass = 0; pass < 8; ++pass) {
    double dvf, dvg;
    pair_newton_step(fluid, T, vf, vg, pf, pg, dvf, dvg);
    const double size = std::fmax(std::fabs(dvf) / vf, std::fabs(dvg) / vg);
    if (!(size < last)) break;
    vf += dvf;
    vg += dvg;
    last = size;
  }
  mf_props(fluid, vf, T, pf);
  mf_props(fluid, vg, T, pg);
  store_pair(T, vf, vg, pf, pg, sat);
}

bool asat_equation(int fluid, int option, double T, double P, MfSat &sat) {
  if (option != 1) {
    if (asat_joint(fluid, 2, T, P, sat)) return true;
    double t = 0.0, d;
    if (!(P > 0.0)) return false;
    if (!atsat(fluid, t, P, d)) {
      double plo;
      apsat(fluid, mf_fixed().Ttp, plo, d);
      t = P < plo ? mf_fixed().Ttp : mf_fixed().Tc;
    }
    return asat_p_by_t(fluid, P, t, sat);
  }
  if (asat_joint(fluid, 1, T, P, sat)) return true;
  const MfFixed &f = mf_fixed();
  return T >= f.Ttp && T < f.Tc && asat_by_p(fluid, T, sat);
}

namespace {

// Newton on both volumes (and on T when P is given) together, from the
// ancillary estimates or from `start` (T and both volumes).
bool asat_joint(int fluid, int option, double T, double P, MfSat &sat, const SatPoint *start, int passes) {
  const MfFixed &f = mf_fixed();
  double dpdt;
  double vf, vg, vsmall;
  if (start) {
    if (option != 1) T = start->T;
    vf = start->vf;
    vg = start->vg;
  } else if (option == 1) {
    if (!(T >= f.Ttp * (1.0 - 1e-12) && T < f.Tc)) return false;
    apsat(fluid, T, P, dpdt);
  } else {
    if (!(P > 0.0)) return false;
    if (!atsat(fluid, T, P, dpdt)) {
      // Outside the correlation's span the iteration starts at its nearer end
      // (the equation's own saturation may still lie inside Ttp..Tc).
      double plo;
      apsat(fluid, f.Ttp, plo, dpdt);
      T = P < plo ? f.Ttp : f.Tc * 0.999;
    }
  }
  if (!start) {
    ainit_checked(fluid, T, vf, vg, vsmall);
    if (!(vf > 0.0 && vg > vf) || !std::isfinite(vg)) return false;
  }
  // The volumes stay on their sides of the critical one: the table's, or
  // from a start that of its mean density (next to the equation's own
  // critical point, which may lie off the table's).
  const double vmid = start ? 2.0 / (1.0 / vf + 1.0 / vg) : f.vc;
  vf = std::fmin(vf, vmid);
  vg = std::fmax(vg, vmid);

  MfProps pf{}, pg{};
  for (int pass = 0; pass < passes; ++pass) {
    mf_props(fluid, vf, T, pf);
    mf_props(fluid, vg, T, pg);
    const double gf = pf.h - T * pf.s, gg = pg.h - T * pg.s;
    const double erg = gg - gf;   // kJ/kg
    double dvf, dvg, epp;
    double tnew = T;
    if (option == 1) {
      // Newton on (vf, vg) for PG = PF and GG = GF at fixed T.
      const double erp = 1000.0 * (pg.P - pf.P);   // kPa
      dvg = (erg - vf * erp) / (1000.0 * pg.dPdv) / (vf - vg);
      dvf = (erg - vg * erp) / (1000.0 * pf.dPdv) / (vf - vg);
      // The vapour's pressure is the precise one: near the triple point the
      // liquid's is a small difference of large terms.
      epp = erp / pg.P / 1000.0;
      P = pg.P;
    } else {
      // Newton on (vf, vg, T) for PG = PF = P and GG = GF.
      const double dpg = P - pg.P, dpf = P - pf.P;
      const double dt = (erg + 1000.0 * (vg * dpg - vf * dpf)) / (pg.s - pf.s);
      dvf = (dpf - pf.dPdT * dt) / pf.dPdv;
      dvg = (dpg - pg.dPdT * dt) / pg.dPdv;
      epp = std::fmax(std::fabs(dpg), std::fabs(dpf)) / P;
      tnew = T + dt;
    }
    const double ergr = erg / (f.Rm * T);
    if (!std::isfinite(epp) || !std::isfinite(erg) || !std::isfinite(dvf) || !std::isfinite(dvg)) return false;
    // Converged when the residuals vanish, or when the Newton steps have
    // shrunk to rounding while the residuals are small: the state of this
    // evaluation is the answer.
    const bool small_res = std::fabs(epp) <= 1e-11 && std::fabs(ergr) <= 1e-11;
    // (Near the triple point the liquid's pressure is a small difference of
    // large terms and cannot meet a relative test; the steps still vanish.)
    const bool small_step = std::fabs(dvf) <= 1e-10 * vf && std::fabs(dvg) <= 1e-10 * vg &&
                            std::fabs(tnew - T) <= 1e-10 * T && std::fabs(ergr) <= 1e-10;
    if (small_res || small_step) {
      // Both volumes on the critical one, or a non-physical pair (either
      // volume on the loop's rising part, held there by the bound at the
      // critical volume): no result.
      if (vg - vf <= 0.0 || !(pg.P > 0.0) || !(P > 0.0) || !(pf.dPdv < 0.0) || !(pg.dPdv < 0.0)) return false;
      sat.T = T;
      sat.P = P;
      sat.vf = vf; sat.vg = vg;
      sat.uf = pf.u; sat.ug = pg.u;
      sat.hf = pf.h; sat.hg = pg.h;
      sat.sf = pf.s; sat.sg = pg.s;
      return true;
    }
    if (std::fabs(dvg) >= 0.2 * vg) dvg = std::copysign(0.2 * vg, dvg);
    if (std::fabs(dvf) >= 0.05 * vf) dvf = std::copysign(0.05 * vf, dvf);
    if (start) {
      // From a start next to the critical point the pair's gap is the scale
      // of the iteration: within a few 1e-9 of the equation's critical
      // temperature the Jacobian is nearly singular, and a step of several
      // gaps throws the pair across the loop, back and forth.
      const double gap = kStartStepOfGap * (vg - vf);
      if (std::fabs(dvf) > gap) dvf = std::copysign(gap, dvf);
      if (std::fabs(dvg) > gap) dvg = std::copysign(gap, dvg);
    }
    vf = std::fmin(vf + dvf, vmid);
    vg = std::fmax(vg + dvg, vmid);
    if (option == 2) {
      // Keep T inside the range of coexistence, with at most a 2 % step.
      const double dtmax = 0.02 * T;
      if (tnew - T > dtmax) tnew = T + dtmax;
      if (T - tnew > dtmax) tnew = T - dtmax;
      T = std::fmin(std::fmax(tnew, f.Ttp), critical_band_floor(f.Tc));
    }
  }
  return false;
}

}  // namespace

}  // namespace brimo
