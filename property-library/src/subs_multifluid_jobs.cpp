// Multi-fluid job solvers: from any of the eight given pairs to the whole
// state.  Every loop is bounded; a search that ends without a root refuses
// the input (phase 0) rather than return a state that merely looks computed.
#include <cmath>
#include <initializer_list>
#include <limits>

#include "subs_multifluid_solve.h"
#include "subs_saturation_series.h"
#include "subs_units.h"

namespace brimo {

double mf_value_scale(GivenProperty which, double y) {
  const MfFixed &f = mf_fixed();
  return which == kGivenVolume ? std::fabs(y)
                               : std::fmax(std::fabs(y), which == kGivenEnthalpy ? f.Rm * f.Tc : f.Rm);
}
namespace {

constexpr int kMaxEvals = 1000;    // equation evaluations of one volume search
constexpr int kMaxNewton = 200;    // passes of one bracketed Newton search
// Above this fraction of Tc (and of Pc), a saturation that cannot be found
// means a temperature (pressure) above the equation's own critical point.
constexpr double kNoDomeT = 0.95;
constexpr double kNoDomeP = 0.7;
// The saturation solved at T and the one solved at P (and the precomputed
// line, good to about 1e-12) meet each other to their stopping residual of
// 1e-11 only: a saturated value or pressure found by one of them is the
// other's to that tolerance, relative.
constexpr double kSaturationAgreement = 1e-11;
// The volume search at (P, T) stops at a pressure residual of this, relative.
constexpr double kVolumeSearchResidual = 1e-11;

// Bracketed Newton on x: `f(x, r, d)` gives the residual r and its slope d.
// `rising`: r grows with x.  Stops when |r| <= rtol*rscale; a step below
// 1e-12 relative, or a bracket closed to rounding, ends the search too, but
// the point is a root only when its residual is within the looser
// kNearRoot: a bracket end the residual never crossed (the given value lies
// beyond the branch searched) is not an answer.  The last evaluation is at
// the returned x.
constexpr double kRootResidual = 1e-11;
constexpr double kNearRoot = 1e-9;
template <class F>
bool bnewton(double lo, double hi, double x, bool rising, double rscale, F f, double &xout) {
  if ((x - lo) * (x - hi) > 0.0) x = 0.5 * (lo + hi);
  for (int pass = 0; pass < kMaxNewton; ++pass) {
    double r, d;
    if (!f(x, r, d) || !std::isfinite(r)) return false;
    if ((r >= 0.0) == rising) hi = x;
    else lo = x;
    const double dx = r / d;
    if (std::fabs(r) <= kRootResidual * rscale) {
      xout = x;
      return true;
    }
    if (std::fabs(dx) <= 1e-12 * std::fabs(x) || std::fabs(hi - lo) <= 1e-14 * std::fabs(x)) {
      if (!(std::fabs(r) <= kNearRoot * rscale)) return false;
      xout = x;
      return true;
    }
    const double xn = x - dx;
    x = (std::isfinite(xn) && (xn - lo) * (xn - hi) < 0.0) ? xn : 0.5 * (lo + hi);
  }
  return false;
}

// A given value equal to a critical constant within the rounding of its
// unit conversion (the caller's units hold Tc, Pc and vc only to their
// rounding) is the critical point itself, not a state next to it (the
// table's critical point is not exactly the equation's, and next to it the
// equation's own state at the rounded value is another state):
// within_rounding(given, critical, rounding).

// A given value beyond a limit of the range (Ttp, Tmax, Ptp, Pmax) is held
// to it, `ier` := 1.  One beyond it by no more than the rounding of its unit
// conversion (Ttp typed in degrees Fahrenheit reaches kelvin an ulp or two
// below it) is the limit as given: taken as it, with `ier` left, so that
// the caller's value is written back as passed.
void hold_to_limit(double &given, double limit, double rounding, int &ier) {
  if (!within_rounding(given, limit, rounding)) ier = 1;
  given = limit;
}

void crit_state(int fluid, MfState &st) {
  const MfFixed &f = mf_fixed();
  MfProps p;
  mf_props(fluid, f.vc, f.Tc, p);
  st.T = f.Tc;
  st.P = f.Pc;
  st.v = f.vc;
  st.u = p.u;
  st.h = p.h;
  st.s = p.s;
}

void put(MfState &st, double v, const MfProps &p) {
  st.v = v;
  st.P = p.P;
  st.u = p.u;
  st.h = p.h;
  st.s = p.s;
}

// Two-phase state at quality x from the saturated states.
int two_phase(MfState &st, const MfSat &sat, double x) {
  st.T = sat.T;
  st.P = sat.P;
  st.x = x;
  st.v = sat.vf + x * (sat.vg - sat.vf);
  st.u = sat.uf + x * (sat.ug - sat.uf);
  st.h = sat.hf + x * (sat.hg - sat.hf);
  st.s = sat.sf + x * (sat.sg - sat.sf);
  return x == 0.0 ? 3 : (x == 1.0 ? 5 : 4);
}

// Quality of a given value y between its saturated values; the state is
// written with the given value kept exactly.  A y within `band` (its
// rounding) of a saturated value is that saturated state, x 0 or 1 exactly:
// near the triple point the vapour's volume is 1e7 times the liquid's, and a
// quality of a rounding would move the liquid's volume by parts in 1e7.
int two_phase_y(MfState &st, const MfSat &sat, double yf, double yg, double y, double band) {
  double x = (yg > yf) ? std::fmin(std::fmax((y - yf) / (yg - yf), 0.0), 1.0) : 0.0;
  if (within_rounding(y, yf, band)) x = 0.0;
  else if (within_rounding(y, yg, band)) x = 1.0;
  return two_phase(st, sat, x);
}

// The equation's saturation pressure at T decides liquid against vapour
// where the correlation is too close to call.  Returns 2 (liquid), 6
// (vapour), 4 (exactly saturated, `sat` filled) or 0 (no saturation found).
// Where the precomputed line covers T, it decides instead of the correlation
// (its band is its own accuracy), and `line` receives its values;
// `sat_found` tells that the equation's saturation decided (`sat` filled;
// within the hair below Tc, the saturation just below the hair).
int tp_phase(int fluid, double T, double P, const GivenRounding *rounding, MfSat &sat, SatPoint &line, bool &on_line,
             bool &sat_found) {
  const GivenRounding given = carried_rounding(rounding);
  constexpr double kLineBand = 1e-7;
  double pc, d, band;
  on_line = sat_series_volumes_at_T(fluid, T, line);
  if (on_line) {
    pc = line.P;
    band = kLineBand;
  } else {
    apsat(fluid, T, pc, d);
    band = apsat_band(fluid);
  }
  const double lr = std::log(P / pc);
  sat_found = false;
  if (lr > band) return 2;
  if (lr < -band) return 6;
  sat_found = asat(fluid, 1, T, 0.0, sat);
  if (!sat_found) {
    const double tc = mf_fixed().Tc;
    // Within the hair below Tc where a saturation at T is not found, the
    // equation may still have its loop (its own critical point lies above
    // the table's: ammonia, methanol; argon's stays open): the saturation
    // just below the hair decides there, as below it.  The correlation's
    // pressure differs from it by up to a per cent next to Tc, and a liquid
    // taken from the correlation would lie above the saturation
    // temperature that jobs 5 to 7 find at its pressure.
    // Its volumes, a hair off those at T, bound the branch's root in amtp.
    if (!below_critical_band(T, tc) && asat(fluid, 1, below_band_edge(tc), 0.0, sat)) {
      sat_found = true;
      return P > sat.P ? 2 : 6;
    }
    // Close to Tc the equation's own critical temperature may lie below the
    // table's (R-407C 0.8 %, the other blends R-410A, R-404A and R-507A,
    // ethylene 0.009 %, R-123, carbon monoxide and R-245fa by 2e-6 to 1e-7,
    // isobutane, ethane and carbon dioxide by 2e-10 and less): no
    // coexistence, a single-valued isotherm, liquid-like at the higher
    // pressures.
    if (T > kNoDomeT * tc) return lr > 0.0 ? 2 : 6;
    return 0;
  }
  // A caller's P within the rounding of the vapour pressure at T is that
  // pressure (a pressure written by job 4 in the caller's units, or job 8's
  // pressure with the temperature the saturation at it found): the
  // saturated state, whose quality the caller's x names.  The rounding of
  // T reaches the vapour pressure through its slope (Clapeyron's).
  if (rounding != nullptr) {
    const double dPdT = (sat.sg - sat.sf) / (1000.0 * (sat.vg - sat.vf));
    const double on_line_rounding = inverse_rounding(given.P + kSaturationAgreement * sat.P, dPdT, given.T);
    if (within_rounding(P, sat.P, on_line_rounding)) return 4;
  }
  if (P > sat.P) return 2;
  if (P < sat.P) return 6;
  return 4;
}

// The smallest volume of the isotherm T on the branch of `phase`: the volume
// at the pressure limit Ptop, or, where the equation cannot reach Ptop at
// this temperature (ammonia above about 480 K), the volume of the highest
// pressure of the isotherm (`reached` false).  False when neither is found.
bool top_volume(int fluid, double Ptop, double T, int phase, double &v, MfProps &p, bool &reached) {
  reached = avpt(fluid, Ptop, T, phase, v, p);
  if (reached) return true;
  const MfFixed &f = mf_fixed();
  double vf, vg, vsmall;
  ainit_checked(fluid, T, vf, vg, vsmall);
  double x = phase == 1 ? f.vc : vf;
  MfProps q;
  bool found = false;
  for (int i = 0; i < 400; ++i, x *= 0.98) {
    mf_props(fluid, x, T, q);
    if (!std::isfinite(q.P) || !(q.dPdv < 0.0) || (found && !(q.P > p.P))) break;
    v = x;
    p = q;
    found = true;
  }
  return found;
}

// The fitted melting lines of ethane, ethylene and carbon dioxide start a
// little below the equation's vapour pressure at the triple point (ethylene's
// by 11 %) and cross it within a few microkelvin above Ttp: there the liquid
// has no compressed states, and its state at the highest pressure of its
// range is the saturated liquid.  True when the range's top `phigh` at T
// lies at or below the equation's saturation pressure, `sat` then holding
// the saturation at T.  The correlation's pressure, within its band of the
// equation's, rules out every other temperature at the cost of one estimate.
bool top_below_saturation(int fluid, double T, double phigh, MfSat &sat) {
  double pcorr, d;
  apsat(fluid, T, pcorr, d);
  constexpr double kBandMargin = 2.0;
  if (phigh > pcorr * std::exp(kBandMargin * apsat_band(fluid))) return false;
  return asat(fluid, 1, T, 0.0, sat) && phigh <= sat.P;
}

}  // namespace

bool avpt(int fluid, double P, double T, int phase, double &v, MfProps &p, double hint, VolumeStart start) {
  const MfFixed &f = mf_fixed();
  if (T == f.Tc && P == f.Pc) {
    v = f.vc;
    mf_props(fluid, v, T, p);
    return true;
  }
  double vf, vg, vsmall;
  ainit_checked(fluid, T, vf, vg, vsmall);
  // Without a start from the caller, where the saturation line covers T its
  // volumes replace the estimates: they start the search on the branch
  // asked for, and a root must lie on its side of the pair's mean density as
  // well as near its own saturated volume (next to Tc the liquid's branch,
  // stretched below the saturation pressure, reaches beyond vc, and the
  // estimates' error there spans the gap between the branches).  A caller's
  // start (from the line, or the root at a nearby T) is on its branch.
  SatPoint line;
  const bool on_line = !(hint > 0.0) && start == VolumeStart::kLineOrEstimates && T < f.Tc &&
                       sat_series_volumes_at_T(fluid, T, line);
  if (on_line) {
    vf = line.vf;
    vg = line.vg;
    vsmall = std::fmin(vsmall, 0.9 * vf);
  }
  const double vdiv = on_line ? 2.0 / (1.0 / vf + 1.0 / vg) : 0.0;
  auto on_branch = [&](double x) {
    if (T >= f.Tc || phase == 1) return true;
    if (on_line) return phase == 2 ? x < std::fmin(vdiv, 1.1 * vf) : x > std::fmax(vdiv, 0.7 * vg);
    return phase == 2 ? x < std::fmin(f.vc, 1.1 * vf) : x > std::fmax(f.vc, 0.7 * vg);
  };
  int evals = 0;
  auto eval = [&](double vv) {
    ++evals;
    mf_props(fluid, vv, T, p);
    return std::isfinite(p.P);
  };

  // Fast path: damped Newton from a start volume (the caller's hint, else the
  // estimate of the branch); accepted only on the branch asked for, else the
  // bracketing search below decides.
  {
    double x = hint;
    if (!(x > 0.0)) {
      if (phase == 2 && T < f.Tc) x = vf;
      else if (phase == 6 && T < f.Tc) x = vg;
      else {
        // Dense fluid: the ideal-gas volume corrected by the generalized
        // second virial coefficient, Z = 1 + (0.083 - 0.422/Tr^1.6) Pr/Tr.
        const double tr = T / f.Tc, pr = P / f.Pc;
        const double z = std::fmin(std::fmax(1.0 + (0.083 - 0.422 / std::pow(tr, 1.6)) * pr / tr, 0.25), 1.3);
        x = std::fmax(z * f.Rm * T / (1000.0 * P), 1.1 * vsmall);
      }
    }
    for (int i = 0; i < 16; ++i) {
      if (!eval(x) || !(p.dPdv < 0.0)) break;
      const double r = p.P - P;
      double dx = r / p.dPdv;
      if (std::fabs(dx) <= 1e-7 * x && std::fabs(dx) > 1e-12 * x) {
        // The last Newton step is small enough that the state at its end
        // follows to rounding from this evaluation (the neglected terms are
        // of order (dx/x)^2): P = the given pressure, u and s along the
        // isotherm (du = (T dP/dT - P) dv, ds = dP/dT dv), h = u + P v.
        const double dv = -dx;
        p.u += 1000.0 * (T * p.dPdT - p.P) * dv;
        p.s += 1000.0 * p.dPdT * dv;
        x += dv;
        p.P = P;
        p.h = p.u + 1000.0 * P * x;
        dx = 0.0;
      }
      if (std::fabs(r) <= kVolumeSearchResidual * P || std::fabs(dx) <= 1e-12 * x) {
        // Below Tc an isotherm of a multi-parameter equation may fall in
        // more than one place; the root must lie on its branch.
        if (on_branch(x)) {
          v = x;
          return true;
        }
        break;
      }
      double xn = x - dx;
      if (phase != 2 && p.P > 0.0) {
        // On the gas side ln P is nearly linear in ln v: step on that scale.
        const double dl = std::log(p.P / P) / (x * p.dPdv / p.P);
        xn = x * std::exp(-std::fmin(std::fmax(dl, -0.7), 0.7));
      }
      x = std::fmin(std::fmax(xn, 0.5 * x), 2.0 * x);
    }
  }

  double vmin = 0.0, vmax = 0.0, x = 0.0;
  auto walk_down_from_vsmall = [&]() {
    x = vsmall;
    while (true) {
      if (evals >= kMaxEvals || !eval(x)) return false;
      if (p.P <= P) {
        vmax = x;
        x *= 1.0 - 0.005;
      } else {
        vmin = x;
        return true;
      }
    }
  };
  if (phase == 1) {
    x = f.vc;
    while (true) {
      if (evals >= kMaxEvals || !eval(x)) return false;
      if (p.P > P) {
        vmin = x;
        x *= 2.0;
      } else {
        vmax = x;
        break;
      }
    }
    if (vmin == 0.0 && !walk_down_from_vsmall()) return false;
  } else if (phase == 2) {
    x = vf;
    while (true) {
      if (evals >= kMaxEvals || !eval(x)) return false;
      if (p.dPdv >= 0.0) {
        x *= 1.0 - 0.0025;
      } else if (p.P < P) {
        vmax = x;
        if (vmin == 0.0 && !walk_down_from_vsmall()) return false;
        break;
      } else {
        vmin = x;
        x *= 1.0 + 0.005;
      }
    }
  } else {
    x = vg;
    while (true) {
      if (evals >= kMaxEvals || !eval(x)) return false;
      if (p.P >= P) {
        vmin = x;
        x *= 2.0;
      } else {
        vmax = x;
        break;
      }
    }
    if (vmin == 0.0) {
      x = vg;
      while (true) {
        if (evals >= kMaxEvals || !eval(x)) return false;
        if (p.dPdv >= 0.0 || p.P <= 0.0) {
          x *= 1.0 + 0.005;
        } else if (p.P < P) {
          vmax = x;
          x *= 1.0 - 0.0025;
        } else {
          vmin = x;
          break;
        }
      }
    }
  }
  auto newton_in = [&](double lo, double hi) {
    return bnewton(lo, hi, 0.5 * (lo + hi), false, P,
                   [&](double vv, double &r, double &d) {
                     if (evals >= kMaxEvals || !eval(vv)) return false;
                     r = p.P - P;
                     d = p.dPdv;
                     return true;
                   },
                   v);
  };
  const bool found = newton_in(vmin, vmax);
  // The equation's own saturation (started from the estimates only) takes
  // the root as found: it pairs the roots itself and rejects a pair off the
  // critical volume's sides, and the saturation line is fitted to it.
  if (start == VolumeStart::kEstimatesOnly) return found;
  if (found && p.dPdv < 0.0 && on_branch(v)) return true;
  // Next to Tc, where the estimates miss the saturated volumes, the walks
  // above may close on the isotherm's unstable middle root, or on the other
  // branch stretched beyond its saturated volume.  The branch's
  // own root is then the outermost one: the vapour's the largest, reached
  // from the ideal gas's side, the liquid's the smallest, reached from
  // vsmall, each walked along the stable branch only (a walk that meets
  // dP/dv >= 0 before P has no root on its branch).
  auto walk = [&](bool vapour) {
    constexpr double kStep = 1.03;
    double a = vapour ? 2.0 * f.Rm * T / (1000.0 * P) : vsmall;
    if (!eval(a) || !(p.dPdv < 0.0) || (vapour ? p.P >= P : p.P <= P)) return false;
    while (evals < kMaxEvals) {
      const double b = vapour ? a / kStep : a * kStep;
      if (!eval(b) || !(p.dPdv < 0.0)) return false;
      if (vapour ? p.P >= P : p.P <= P) {
        return newton_in(std::fmin(a, b), std::fmax(a, b)) && p.dPdv < 0.0;
      }
      a = b;
    }
    return false;
  };
  if (phase == 2) return walk(false);
  return walk(true) || (phase == 1 && walk(false));
}

int amtp(int fluid, MfState &st, int &ier, const GivenRounding *rounding) {
  const GivenRounding given = carried_rounding(rounding);
  const MfFixed &f = mf_fixed();
  ier = 0;
  if (st.T > f.Tmax) hold_to_limit(st.T, f.Tmax, given.T, ier);
  else if (st.T < f.Ttp) hold_to_limit(st.T, f.Ttp, given.T, ier);
  if (st.P > f.Pmax) hold_to_limit(st.P, f.Pmax, given.P, ier);
  else if (st.P <= 0.0) { st.P = f.Ptp; ier = 1; }
  if (within_rounding(st.T, f.Tc, given.T) && within_rounding(st.P, f.Pc, given.P)) {
    crit_state(fluid, st);
    return 1;
  }
  int phase = 1;
  double hint = 0.0, retry_from = 0.0;
  MfSat sat;
  bool sat_found = false;
  if (st.T < f.Tc) {
    double pm, T = st.T;
    amelt(fluid, 1, T, pm);
    const double phigh = std::fmin(pm, f.Pmax);
    // A pressure on the melting line at a temperature given to its rounding
    // (a state that jobs 5 to 7 held to the line, written in the caller's
    // units and read back) lies on the line: it is kept as given.  The
    // rounding is that of T's conversion and of the line's inverse form
    // (the melting temperature at P, a power of P, carries a few roundings
    // of its own).  Next to the triple point the line's pressure at T is a
    // small difference of large terms, and a rounding of T moves it by up
    // to a part in 1e9.
    constexpr double kMeltingInverseRounding = 1e-13;
    double pm_up, T_up = st.T + given.T + kMeltingInverseRounding * st.T;
    amelt(fluid, 1, T_up, pm_up);
    if (st.P > std::fmin(pm_up, f.Pmax)) {
      // Where the range's top lies at or below the vapour pressure, a
      // pressure above it is held to the saturated liquid; one between the
      // two is a vapour's, as given.
      MfSat top;
      if (!top_below_saturation(fluid, st.T, phigh, top)) {
        st.P = phigh;
        ier = 1;
      } else if (st.P > top.P) {
        ier = 1;
        return two_phase(st, top, 0.0);
      }
    }
    SatPoint line;
    bool on_line;
    phase = tp_phase(fluid, st.T, st.P, rounding, sat, line, on_line, sat_found);
    if (phase == 0) return 0;
    if (phase == 4) {
      // P is the saturation pressure: the saturated state at the quality
      // passed in.  Without a quality (x outside 0..1) nothing names a state
      // on the line: a P only within the rounding of the vapour pressure
      // keeps its side (the liquid above it, the vapour below), and P equal
      // to it is the saturated liquid.
      const bool quality = st.x >= 0.0 && st.x <= 1.0;
      if (quality || st.P == sat.P) return two_phase(st, sat, quality ? st.x : 0.0);
      phase = st.P > sat.P ? 2 : 6;
    }
    if (on_line) {
      // Start from the saturated state of the branch: the liquid's volume,
      // or for the vapour the ideal gas with its compressibility taken
      // linearly in P from the saturated vapour's.
      const double z = 1000.0 * line.P * line.vg / (f.Rm * st.T);
      hint = phase == 2 ? line.vf
                        : f.Rm * st.T / (1000.0 * st.P) * (1.0 + (z - 1.0) * st.P / line.P);
    } else if (sat_found) {
      // Above the line, next to Tc, the loop may be narrower than the
      // volume searches' steps: where they miss the root, it lies just
      // beyond its saturated volume.
      retry_from = phase == 2 ? sat.vf : sat.vg;
    }
  }
  // Next to Tc an isotherm may also fold within its loop (argon's and
  // ethanol's fall again for a stretch close to the critical volume), and a
  // search started near vc may end on that stretch.  Where the equation's
  // saturation named the branch, a root between the saturated volumes is
  // not on it: the branch's root, beyond its saturated volume, is searched
  // from there, else the state is refused.
  // (Within kLoopInRounding of the saturation pressure the loop next to Tc
  // may lie within the searches' tolerance on P: a root anywhere in it
  // meets the pressure to that rounding.)
  constexpr double kInsideGap = 1e-3;   // of the gap: far beyond the saturation's rounding
  constexpr double kLoopInRounding = 1e-9;
  auto beyond_saturation = [&](double x) {
    if (!sat_found || std::fabs(st.P - sat.P) <= kLoopInRounding * sat.P) return true;
    const double margin = kInsideGap * (sat.vg - sat.vf);
    return phase == 2 ? x <= sat.vf + margin : x >= sat.vg - margin;
  };
  MfProps p;
  double v;
  bool found = avpt(fluid, st.P, st.T, phase, v, p, hint) ||
               (retry_from > 0.0 && avpt(fluid, st.P, st.T, phase, v, p, retry_from));
  if (found && !beyond_saturation(v))
    found = avpt(fluid, st.P, st.T, phase, v, p, phase == 2 ? sat.vf : sat.vg) && beyond_saturation(v);
  if (!found) return 0;
  // A root on the other side of the loop than the branch named, where the
  // loop lies within the rounding of P (next to the equation's own critical
  // point the whole loop meets P to the searches' tolerance): the state is
  // the named branch's saturated one, not a vapour at the liquid's volume.
  if (sat_found && phase != 1) {
    const double margin = kInsideGap * (sat.vg - sat.vf);
    if (phase == 2 ? v > sat.vf + margin : v < sat.vg - margin)
      return two_phase(st, sat, phase == 2 ? 0.0 : 1.0);
  }
  st.v = v;
  st.u = p.u;
  st.h = p.h;
  st.s = p.s;
  return phase;
}

namespace {

// Next to the critical point the table's critical constants, the
// correlations and the equation's own saturation and critical point differ
// slightly; there job 1 decides the phase of (T, P) from the equation's
// saturation, and every other job must find the state job 1 gives at its
// (T, P), under job 1's phase code.  Below this fraction of Tc they agree by
// construction (the saturation decides everywhere).
constexpr double kNearCriticalT = 0.9;

// Jobs 2 and 3: a given v or s within its rounding beyond a saturated value
// at T is that saturated state.  The caller's units hold the saturated value
// only to their rounding (v as a molar density, s per mole), and a value job
// 8 gave comes from the saturation at its pressure, which meets the one at
// T only to the saturation's agreement; just beyond the pair the single
// phase's state would be labelled by job 1's state at its pressure, which
// next to the critical point, at a loop too flat for the equation to
// resolve, may be the other branch's.  The agreement is measured against
// the value's scale (mf_value_scale), not its size alone.
double saturated_agreement(GivenProperty which, double y, double y_rounding) {
  return y_rounding + kSaturationAgreement * mf_value_scale(which, y);
}
double saturated_value_band(GivenProperty which, double y, double y_rounding,
                            const GivenRounding *rounding) {
  return rounding != nullptr ? saturated_agreement(which, y, y_rounding) : 0.0;
}

int amtv_search(int fluid, MfState &st, int &ier, const GivenRounding *rounding) {
  const GivenRounding given = carried_rounding(rounding);
  const MfFixed &f = mf_fixed();
  ier = 0;
  if (st.T > f.Tmax) hold_to_limit(st.T, f.Tmax, given.T, ier);
  else if (st.T < f.Ttp) hold_to_limit(st.T, f.Ttp, given.T, ier);
  // At Tc a volume within the critical band of vc names the critical point
  // too: there the isotherm is so flat that job 1, given the equation's own
  // pressure at such a volume, finds another volume at it (4e-4 of vc
  // away for ethane).
  if (within_rounding(st.T, f.Tc, given.T) &&
      within_rounding(st.v, f.vc, std::fmax(given.v, kCriticalBand * f.vc))) {
    crit_state(fluid, st);
    return 1;
  }
  MfProps p;
  double vtop;
  int phase;
  if (st.T >= f.Tc) {
    phase = 1;
    bool reached;
    if (!top_volume(fluid, f.Pmax, st.T, 1, vtop, p, reached)) return 0;
    if (st.v < vtop) {
      if (!reached) return 0;
      put(st, vtop, p);
      st.P = f.Pmax;
      ier = 1;
      return phase;
    }
  } else {
    MfSat sat;
    const bool dome = asat(fluid, 1, st.T, 0.0, sat);
    if (!dome && st.T <= kNoDomeT * f.Tc) return 0;
    // Without coexistence the isotherm is single-valued: liquid below vc.
    if (!dome) sat.vf = sat.vg = f.vc;
    const double band = dome ? saturated_value_band(kGivenVolume, st.v, given.v, rounding) : 0.0;
    if (st.v < sat.vf - band) {
      phase = 2;
      double pm, T = st.T;
      amelt(fluid, 1, T, pm);
      const double phigh = std::fmin(pm, f.Pmax);
      if (dome && phigh <= sat.P) {
        // No compressed liquid at T (the range's top lies at or below the
        // vapour pressure): the given v is held to the saturated liquid's.
        ier = 1;
        return two_phase(st, sat, 0.0);
      }
      bool reached;
      if (!top_volume(fluid, phigh, st.T, 2, vtop, p, reached)) return 0;
      if (st.v < vtop) {
        if (!reached) return 0;
        put(st, vtop, p);
        st.P = phigh;
        ier = 1;
        return phase;
      }
    } else if (st.v > sat.vg + band || !dome) {
      phase = 6;
    } else {
      const double v = st.v;
      const int ph = two_phase_y(st, sat, sat.vf, sat.vg, v, band);
      st.v = v;
      return ph;
    }
  }
  mf_props(fluid, st.v, st.T, p);
  st.P = p.P;
  st.u = p.u;
  st.h = p.h;
  st.s = p.s;
  return phase;
}

// The bracket [lo, hi] of the root of lowest pressure (largest volume) of
// s(v) = s on the isotherm T between vtop (entropy stop) and vhigh, where
// s(vhigh) >= s:
// the isotherm is walked down from vhigh in steps of a fixed ratio, and
// where its entropy passes a minimum between two steps (dP/dT at constant v,
// which is ds/dv, changes sign from + to -) the minimum is found by
// bisection on that sign and tried too.  False when no state between them
// has the given s (it lies below every entropy of the stretch).
bool lowest_pressure_entropy_root(int fluid, double T, double s, double vtop, double stop,
                                  double vhigh, int &evals, double &lo, double &hi) {
  constexpr int kSteps = 48;
  constexpr int kBisections = 60;
  MfProps p;
  mf_props(fluid, vhigh, T, p);
  ++evals;
  if (!std::isfinite(p.s)) return false;
  if (p.s < s) return false;
  if (!(vhigh > vtop)) {   // the branch's top is its only state
    lo = hi = vtop;
    return stop <= s;
  }
  const double ratio = std::pow(vtop / vhigh, 1.0 / kSteps);
  double vprev = vhigh, dprev = p.dPdT;
  for (int i = 1; i <= kSteps; ++i) {
    const double v = i == kSteps ? vtop : vhigh * std::pow(ratio, i);
    mf_props(fluid, v, T, p);
    ++evals;
    // At vtop the entropy the volume search gave there (the state at the
    // pressure limit as job 1 gives it), not one a rounding off it.
    if (i == kSteps) p.s = std::fmin(stop, p.s);
    if (!std::isfinite(p.s)) return false;
    if (p.s <= s) {
      lo = v;
      hi = vprev;
      return true;
    }
    if (dprev > 0.0 && p.dPdT < 0.0) {
      // s falls from vprev towards smaller volumes, then rises again before
      // v: its minimum lies between.
      double a = v, b = vprev;   // dP/dT < 0 at a, > 0 at b
      MfProps q;
      for (int k = 0; k < kBisections && b - a > 1e-15 * b; ++k) {
        const double m = 0.5 * (a + b);
        mf_props(fluid, m, T, q);
        ++evals;
        (q.dPdT < 0.0 ? a : b) = m;
      }
      mf_props(fluid, b, T, q);
      ++evals;
      if (std::isfinite(q.s) && q.s <= s) {
        lo = b;
        hi = vprev;
        return true;
      }
    }
    vprev = v;
    dprev = p.dPdT;
  }
  return false;
}

int amts_search(int fluid, MfState &st, int &ier, const MfState *guess, const GivenRounding *rounding) {
  const GivenRounding given = carried_rounding(rounding);
  const MfFixed &f = mf_fixed();
  ier = 0;
  if (st.T > f.Tmax) hold_to_limit(st.T, f.Tmax, given.T, ier);
  else if (st.T < f.Ttp) hold_to_limit(st.T, f.Ttp, given.T, ier);
  if (within_rounding(st.T, f.Tc, given.T)) {
    // The critical point itself: its entropy needs one evaluation at (vc, Tc).
    MfProps pc;
    mf_props(fluid, f.vc, f.Tc, pc);
    if (within_rounding(st.s, pc.s, given.s)) {
      crit_state(fluid, st);
      return 1;
    }
  }
  const double T = st.T, s = st.s;
  MfProps p;
  double vlow, vhigh, v;
  int phase;
  int evals = 0;
  auto sv = [&](double vv) {
    ++evals;
    mf_props(fluid, vv, T, p);
    return std::isfinite(p.s);
  };
  // Along the isotherm s rises with v by at most about Rm ln(v2 / v1) once
  // the gas is dilute (ds = (dP/dT)v dv): an s that needs more than twice
  // that up to the largest volume a double holds has no state (a hostile
  // s of 1e300 would otherwise double v until the doubles overflow).
  const double ln_vmax = std::log(std::numeric_limits<double>::max());
  auto grow = [&](double v0) {   // VHIGH by doubling until s(v) >= s
    v = v0;
    while (true) {
      if (evals >= kMaxEvals || !sv(v)) return false;
      if (p.s < s && s - p.s > 2.0 * f.Rm * (ln_vmax - std::log(v))) return false;
      if (p.s < s) {
        vlow = v;
        v *= 2.0;
      } else {
        vhigh = v;
        return true;
      }
    }
  };
  // Entropy need not fall with pressure all the way up the isotherm: some
  // equations give a liquid (or dense fluid) whose s passes a minimum and
  // rises again towards the pressure limit (ammonia above about 400 MPa,
  // ethanol below 170 K above about 40 MPa).  A given s may then have two
  // states, or one beyond the entropy at the limit: the state is the one of
  // lowest pressure (the largest volume) with the given s, the one the
  // isotherm reaches first from the saturation or the gas side, and a
  // value is held to the limit only where no state of the branch has it.
  // `top` is the volume at the pressure limit (or at the isotherm's highest
  // pressure, `reached` false), `ptop` its properties.
  auto from_branch_top = [&](double top, const MfProps &ptop, bool reached, double Plimit) {
    double lo, hi;
    // The entropy at the limit given back in the caller's units comes back
    // a rounding off it, and job 1's state at the limit, found by its own
    // volume search, differs from this one by that search's tolerance on P
    // (ds = dP/dT dv at constant T): that is the state at the limit, not
    // one beyond.
    const double search_tolerance =
        1000.0 * std::fabs(ptop.dPdT / ptop.dPdv) * kVolumeSearchResidual * Plimit;
    const double stop =
        within_rounding(s, ptop.s, given.s + search_tolerance) ? std::fmin(s, ptop.s) : ptop.s;
    if (lowest_pressure_entropy_root(fluid, T, s, top, stop, vhigh, evals, lo, hi)) {
      vlow = lo;
      vhigh = hi;
      return -1;   // search on
    }
    if (!reached) return 0;
    put(st, top, ptop);
    st.P = Plimit;
    ier = 1;
    return phase;
  };
  if (T >= f.Tc) {
    phase = 1;
    bool reached;
    if (!top_volume(fluid, f.Pmax, T, 1, vlow, p, reached)) return 0;
    const double top = vlow;
    const MfProps ptop = p;
    if (!grow(std::fmax(f.vc, vlow))) return 0;
    const int held = from_branch_top(top, ptop, reached, f.Pmax);
    if (held >= 0) return held;
  } else {
    MfSat sat;
    const bool dome = asat(fluid, 1, T, 0.0, sat);
    if (!dome) {
      if (T <= kNoDomeT * f.Tc) return 0;
      // No coexistence: the entropy at vc divides liquid from vapour.
      mf_props(fluid, f.vc, T, p);
      sat.vf = sat.vg = f.vc;
      sat.sf = sat.sg = p.s;
    }
    const double band = dome ? saturated_value_band(kGivenEntropy, s, given.s, rounding) : 0.0;
    if (s < sat.sf - band) {
      phase = 2;
      double pm, TT = T;
      amelt(fluid, 1, TT, pm);
      const double phigh = std::fmin(pm, f.Pmax);
      if (dome && phigh <= sat.P) {
        // No compressed liquid at T: the given s is held to the saturated
        // liquid's.
        ier = 1;
        return two_phase(st, sat, 0.0);
      }
      bool reached;
      if (!top_volume(fluid, phigh, T, 2, vlow, p, reached)) return 0;
      vhigh = sat.vf;
      const int held = from_branch_top(vlow, p, reached, phigh);
      if (held >= 0) return held;
    } else if (s <= sat.sg + band && dome) {
      const int ph = two_phase_y(st, sat, sat.sf, sat.sg, s, band);
      st.s = s;
      return ph;
    } else {
      phase = 6;
      vlow = sat.vg;
      if (!grow(2.0 * sat.vg)) return 0;
      if (!dome) vlow = f.vc;
    }
  }
  const double scale = mf_value_scale(kGivenEntropy, s);
  const double v0 = guess && std::isfinite(guess->v) ? guess->v : 0.5 * (vlow + vhigh);
  if (!bnewton(vlow, vhigh, v0, true, scale,
               [&](double vv, double &r, double &d) {
                 if (evals >= kMaxEvals || !sv(vv)) return false;
                 r = p.s - s;
                 d = 1000.0 * p.dPdT;
                 return true;
               },
               v))
    return 0;
  mf_props(fluid, v, T, p);
  put(st, v, p);
  return phase;
}

}  // namespace

int amtpx(int fluid, int option, MfState &st, int &ier, const GivenRounding *rounding) {
  const GivenRounding given = carried_rounding(rounding);
  const MfFixed &f = mf_fixed();
  ier = 0;
  if (st.x < 0.0) { st.x = 0.0; ier = 1; }
  else if (st.x > 1.0) { st.x = 1.0; ier = 1; }
  // Tc or Pc given in the caller's units may reach the family's a rounding
  // above it: that is the critical point as given, not a value held to it.
  // At the line's bottom, where the lowest pressure is the equation's
  // saturation pressure at the lowest temperature, a caller's row of the
  // other job (its P from the saturation at T, its T from the one at P)
  // lands within the saturations' agreement beyond the end: that end too.
  const double agreement = rounding != nullptr ? kSaturationAgreement : 0.0;
  if (option == 1) {
    if (st.T < f.Ttp) hold_to_limit(st.T, f.Ttp, given.T + agreement * f.Ttp, ier);
    else if (st.T > f.Tc) {
      if (!within_rounding(st.T, f.Tc, given.T)) ier = 1;
      st.T = f.Tc;
    }
    if (st.T == f.Tc) {
      crit_state(fluid, st);
      return 1;
    }
  } else {
    // Pc given in the caller's units may reach the family's a rounding below
    // it too: the critical point (the equation's saturation at a pressure
    // just below Pc need not exist, and the row of job 4 at Tc was refused).
    if (st.P < f.Pc && within_rounding(st.P, f.Pc, given.P)) st.P = f.Pc;
    if (st.P < f.Ptp) {
      // The line's bottom is the equation's saturation at the lowest
      // temperature.  Where its pressure lies below the stored lowest
      // pressure (R-123's by a factor of 2000), the pressures between have
      // saturated states above Ttp, which job 4 gives and jobs 5 to 7 take:
      // only a pressure below the bottom's is held, to the bottom.
      MfSat bottom;
      const bool below = asat(fluid, 1, f.Ttp, 0.0, bottom) && bottom.P < f.Ptp;
      const double lower = below ? bottom.P : f.Ptp;
      if (st.P < lower) {
        hold_to_limit(st.P, lower, given.P + agreement * lower, ier);
        if (below) return two_phase(st, bottom, st.x);
      }
    } else if (st.P > f.Pc) {
      // Where the equation's own critical point lies above the table's, its
      // vapour pressure passes Pc below Tc, and job 4's rows there (within
      // 0.04 to 0.3 K of Tc for methanol, carbon monoxide and seven more)
      // lie above Pc: on the dome, where job 4 answers the saturation at P
      // (its temperature below the critical band, and the saturation at it
      // giving P back, to the two saturations' agreement each way), P is the
      // saturation's.  Above it, P is held to Pc.
      // (Where the saturation at the band's edge itself is not found, a
      // row a little below it is on the dome all the same.)
      MfSat sat, back;
      if (asat(fluid, 2, 0.0, st.P, sat) && below_critical_band(sat.T, f.Tc) &&
          asat(fluid, 1, sat.T, 0.0, back) &&
          within_rounding(back.P, st.P, 2.0 * kSaturationAgreement * st.P))
        return two_phase(st, sat, st.x);
      if (!within_rounding(st.P, f.Pc, given.P)) ier = 1;
      st.P = f.Pc;
    }
    if (st.P == f.Pc) {
      crit_state(fluid, st);
      return 1;
    }
  }
  MfSat sat;
  if (!asat(fluid, option, st.T, st.P, sat)) return 0;
  return two_phase(st, sat, st.x);
}

namespace {

// Jobs 5 to 7: the given value of a state and its slope dy/dT along the
// isobar (p at T).
double given_of(GivenProperty which, const MfState &st) {
  return which == kGivenVolume ? st.v : (which == kGivenEnthalpy ? st.h : st.s);
}
double isobar_slope(GivenProperty which, const MfProps &p, double T) {
  return which == kGivenVolume ? -p.dPdT / p.dPdv : (which == kGivenEnthalpy ? p.cp : p.cp / T);
}

// The temperature in [lo, hi] where the liquid's volume at P is least, from
// lo, where it falls with T ((dP/dT)v <= 0, `vlo` and `plo` the state there):
// bisection on the sign of (dP/dT)v, the sign of (dv/dT)P, to a part in 1e13
// of T.  False when a volume search fails.  Where the volume falls all the
// way to hi, hi is the minimum.
bool isobar_volume_minimum(int fluid, double P, double lo, double vlo, const MfProps &plo,
                           double hi, double &tmin, double &vmin, MfProps &pmin) {
  MfProps p;
  double v = vlo;
  if (!avpt(fluid, P, hi, 2, v, p, vlo)) return false;
  tmin = lo;
  vmin = vlo;
  pmin = plo;
  if (!(p.dPdT > 0.0)) {
    tmin = hi;
    vmin = v;
    pmin = p;
    return true;
  }
  double a = lo, b = hi;
  v = vlo;
  while (b - a > 1e-13 * b) {
    const double m = 0.5 * (a + b);
    if (!avpt(fluid, P, m, 2, v, p, v)) return false;
    if (p.dPdT > 0.0) {
      b = m;
    } else {
      a = m;
    }
    if (v < vmin) {
      tmin = m;
      vmin = v;
      pmin = p;
    }
  }
  return true;
}

// Jobs 5 to 7: P and one of v, h, s given.
// The given property of a state (v, and its properties p).
double y_of(GivenProperty which, double v, const MfProps &p) {
  return which == kGivenVolume ? v : (which == kGivenEnthalpy ? p.h : p.s);
}

// Fast path: Newton on (v, T) together for P(v, T) = P and y(v, T) = y,
// from the guess inside the bracket, else (or when that fails) from the
// interpolated bracket ends; the result must lie in the bracket and on the
// phase's branch, else the nested search below decides.
// From t0 and v0 (the bracket's interpolation) or from `guess`; true with
// the state in st.
bool isobar_joint_newton(int fluid, GivenProperty which, double P, double y, double scale,
                         double tlow, double thigh, int phase, double t0, double v0,
                         const MfState *guess, MfState &st) {
  const MfFixed &f = mf_fixed();
  const bool from_guess = guess && std::isfinite(guess->T) && std::isfinite(guess->v) &&
                          guess->T >= tlow && guess->T <= thigh && guess->v > 0.0;
  for (int start = from_guess ? 0 : 1; start < 2; ++start) {
    double t = start == 0 ? guess->T : t0, x = start == 0 ? guess->v : v0;
    for (int i = 0; i < 30; ++i) {
      MfProps p;
      mf_props(fluid, x, t, p);
      if (!std::isfinite(p.P) || !(p.dPdv < 0.0)) break;
      const double r1 = p.P - P, r2 = y_of(which, x, p) - y;
      const double a = p.dPdv, b = p.dPdT;   // dP/dv, dP/dT
      double c, d;                           // dy/dv, dy/dT
      if (which == kGivenVolume) {
        c = 1.0;
        d = 0.0;
      } else if (which == kGivenEnthalpy) {
        c = 1000.0 * (t * p.dPdT + x * p.dPdv);
        d = p.cv + 1000.0 * x * p.dPdT;
      } else {
        c = 1000.0 * p.dPdT;
        d = p.cv / t;
      }
      const double det = a * d - b * c;
      const double dv = (r1 * d - b * r2) / det, dt = (a * r2 - c * r1) / det;
      if (!std::isfinite(dv) || !std::isfinite(dt)) break;
      if ((std::fabs(r1) <= 1e-11 * P && std::fabs(r2) <= 1e-11 * scale) ||
          (std::fabs(dv) <= 1e-12 * x && std::fabs(dt) <= 1e-12 * t)) {
        bool ok = t >= tlow && t <= thigh;
        if (ok && phase != 1 && t < f.Tc) {
          double vf, vg, vs;
          ainit_checked(fluid, t, vf, vg, vs);
          ok = phase == 2 ? x < std::fmin(f.vc, 1.1 * vf) : x > std::fmax(f.vc, 0.7 * vg);
        }
        if (ok) {
          st.T = t;
          put(st, x, p);
          st.P = P;
          return true;
        }
        break;
      }
      x = std::fmin(std::fmax(x - dv, 0.5 * x), 2.0 * x);
      t = std::fmin(std::fmax(t - dt, tlow), thigh);
    }
  }
  return false;
}

// The given value of a state, to be written.
double &given_value(GivenProperty which, MfState &st) {
  return which == kGivenVolume ? st.v : (which == kGivenEnthalpy ? st.h : st.s);
}

// The branch of the isobar P whose states may have the given y, and its
// temperature bracket: the dense fluid above the value at Tc (phase 1), the
// liquid from the melting line `tmelt` (2), the vapour (6); -1 with the
// branch in phase, tlow and thigh, else the answer itself: 0 for no state,
// or the saturated state or mixture (written into st) that y names on the
// dome.  `given_y` is the rounding y carries.
int isobar_branch(int fluid, GivenProperty which, double P, double y, double given_y, MfState &st,
                  double &tmelt, int &phase, double &tlow, double &thigh) {
  const MfFixed &f = mf_fixed();
  tmelt = f.Ttp;
  if (P > f.Ptp) {
    double pp = P;
    amelt(fluid, 2, tmelt, pp);
    if (!(tmelt >= f.Ttp)) tmelt = f.Ttp;
  }
  MfProps p;
  double v;
  if (!avpt(fluid, P, f.Tc, 1, v, p)) return 0;
  const double ycrit = y_of(which, v, p);
  if (y >= ycrit) {
    phase = 1;
    tlow = f.Tc;
    thigh = f.Tmax;
  } else if (P >= f.Pc) {
    phase = 2;
    tlow = tmelt;
    thigh = f.Tc;
  } else {
    // Below the equation's saturation pressure at Ttp only vapour exists in
    // the range; that pressure, not the stored Ptp, decides (they differ).
    MfSat sat, tp;
    SatPoint line;
    bool vapour_only = false, no_dome = false;
    // The saturation at P is searched between Ttp and Tc only, so off the
    // line and clearly below the pressure at Ttp (the line's) the search
    // cannot succeed: it would only spend its passes failing.
    constexpr double kBelowTriple = 1.0 - 1e-9;
    // The line's point at P, once found, also starts the saturation at P.
    const bool line_at_P = P < kNoDomeP * f.Pc && sat_series_at_P(fluid, P, line);
    if (P < kNoDomeP * f.Pc && !line_at_P && asat(fluid, 1, f.Ttp, 0.0, tp) &&
        P < kBelowTriple * tp.P) {
      vapour_only = true;
    } else if (!(line_at_P ? asat_on_line_at_P(fluid, P, line, sat) : asat(fluid, 2, 0.0, P, sat))) {
      if (P > kNoDomeP * f.Pc) no_dome = true;   // above the equation's critical pressure
      else if (asat(fluid, 1, f.Ttp, 0.0, tp) && P < tp.P) vapour_only = true;
      else return 0;
    }
    if (vapour_only) {
      phase = 6;
      tlow = f.Ttp;
      thigh = f.Tc;
    } else if (no_dome) {
      phase = 2;   // one branch from the melting line to Tc (relabelled at the end)
      tlow = tmelt;
      thigh = f.Tc;
    } else {
      const double yf =
          which == kGivenVolume ? sat.vf : (which == kGivenEnthalpy ? sat.hf : sat.sf);
      const double yg =
          which == kGivenVolume ? sat.vg : (which == kGivenEnthalpy ? sat.hg : sat.sg);
      // A given value within the saturation's own accuracy beyond a
      // saturated one is that saturated state: the saturation at T (job
      // 4's) and the one at its pressure (the line's values, good to about
      // 1e-12, or the solvers', to residuals of 1e-11) agree to that only,
      // and the branch beyond has no other state that close to the line;
      // so is one within the rounding of the caller's units.
      const double saturated_band = saturated_agreement(which, y, given_y);
      if (y < yf - saturated_band) {
        phase = 2;
        tlow = tmelt;
        thigh = sat.T;
        if (thigh <= tlow) return 0;   // no liquid between the melting line and Tsat
      } else if (y <= yg + saturated_band) {
        const int ph = two_phase_y(st, sat, yf, yg, y, saturated_band);
        given_value(which, st) = y;
        return ph;
      } else {
        phase = 6;
        tlow = sat.T;
        thigh = f.Tc;
      }
    }
  }
  return -1;
}

int amp_y(int fluid, GivenProperty which, MfState &st, int &ier, const MfState *guess,
          const GivenRounding *rounding) {
  const GivenRounding given = carried_rounding(rounding);
  const MfFixed &f = mf_fixed();
  ier = 0;
  if (st.P > f.Pmax) hold_to_limit(st.P, f.Pmax, given.P, ier);
  else if (st.P <= 0.0) { st.P = f.Ptp; ier = 1; }
  const double P = st.P;
  const auto yof = [which](double v, const MfProps &p) { return y_of(which, v, p); };
  const double y = given_value(which, st);
  const double given_y = which == kGivenVolume ? given.v : (which == kGivenEnthalpy ? given.h : given.s);
  if (within_rounding(P, f.Pc, given.P)) {
    // The critical point itself: y there needs one evaluation at (vc, Tc).
    MfProps pc;
    mf_props(fluid, f.vc, f.Tc, pc);
    if (within_rounding(y, yof(f.vc, pc), given_y)) {
      crit_state(fluid, st);
      return 1;
    }
  }
  double tmelt = f.Ttp, tlow = 0.0, thigh = 0.0;
  int phase = 0;
  const int branch = isobar_branch(fluid, which, P, y, given_y, st, tmelt, phase, tlow, thigh);
  if (branch >= 0) return branch;
  MfProps p;
  double v;
  MfProps pl, ph;
  double vl, vh;
  // A given value beyond the bracket is held to the bracket's end only where
  // that end is a limit of the fluid's range (the melting line, Ttp, Tmax).
  // An end at Tc or at the saturation temperature is no limit: a value
  // beyond it belongs to another branch (next to the critical point, where
  // the table's Tc and the equation's own differ), and holding it there
  // would report another state as the answer.  The search along job 1's
  // states then decides.
  // An end whose value meets the given one to the searches' tolerance is
  // the root itself (the critical isotherm, given exactly).
  const bool low_is_limit = tlow == tmelt || tlow == f.Ttp;
  const bool high_is_limit = thigh == f.Tmax;
  const double scale = mf_value_scale(which, y);
  auto at_end = [&](double t, double vend, const MfProps &pend) {
    st.T = t;
    put(st, vend, pend);
    st.P = P;
    return phase;
  };
  if (!avpt(fluid, P, tlow, phase, vl, pl)) return 0;
  // Where the liquid's volume falls with T from the melting line (dP/dT < 0
  // there: ethanol's liquid below about 180 K, ammonia's above about
  // 350 MPa), the isobar's volume passes a minimum and every volume between
  // it and the one at the melting line belongs to two states.  Job 5
  // answers the warmer one, on the stretch from the minimum up, where the
  // volume rises with T towards the saturated liquid (or Tc), as water's
  // job 5 answers the warmer of its two states about 4 C; the colder
  // stretch is not searched.  A volume below the minimum lies beyond every
  // liquid state at P: held to the nearest one, the state of least volume
  // (the melting line's volume is not the nearest there).
  if (which == kGivenVolume && phase == 2 && !(pl.dPdT > 0.0)) {
    double tmin, vmin;
    MfProps pmin;
    if (!isobar_volume_minimum(fluid, P, tlow, vl, pl, thigh, tmin, vmin, pmin)) return 0;
    if (y < vmin) {
      if (!(std::fabs(y - vmin) <= kNearRoot * mf_value_scale(which, y))) ier = 1;
      return at_end(tmin, vmin, pmin);
    }
    tlow = tmin;
    vl = vmin;
    pl = pmin;
  }
  if (y < yof(vl, pl)) {
    if (std::fabs(y - yof(vl, pl)) <= kNearRoot * scale) return at_end(tlow, vl, pl);
    if (!low_is_limit) return 0;
    ier = 1;
    return at_end(tlow, vl, pl);
  }
  if (!avpt(fluid, P, thigh, phase, vh, ph)) return 0;
  if (y > yof(vh, ph)) {
    if (std::fabs(y - yof(vh, ph)) <= kNearRoot * scale) return at_end(thigh, vh, ph);
    // At Tc itself job 1 takes the dense fluid's root, which next to the
    // critical point may lie beyond the liquid-like one the branch ends at
    // (isobutane just below Pc): a value of that root is the state at Tc.
    if (thigh == f.Tc && phase != 1) {
      MfProps pd;
      double vd;
      if (avpt(fluid, P, f.Tc, 1, vd, pd) && std::fabs(y - yof(vd, pd)) <= kNearRoot * scale) {
        st.T = f.Tc;
        put(st, vd, pd);
        st.P = P;
        return 1;
      }
    }
    if (!high_is_limit) return 0;
    ier = 1;
    return at_end(thigh, vh, ph);
  }
  const double yl = yof(vl, pl), yh = yof(vh, ph);
  const double w = yh > yl ? std::fmin(std::fmax((y - yl) / (yh - yl), 0.0), 1.0) : 0.5;
  const double t0 = tlow + (thigh - tlow) * w;

  // Fast path first (isobar_joint_newton), then the nested search below.
  if (isobar_joint_newton(fluid, which, P, y, scale, tlow, thigh, phase, t0, vl * std::pow(vh / vl, w),
                          guess, st))
    return phase;

  // Newton on T; each point by the volume search at (P, T) in the phase,
  // started from the previous volume.
  // Next to the critical point the branch's root may jump to another
  // stretch of the isotherm as T moves (the isobar just above Pc folds):
  // the residual then changes sign across the jump, and the search would
  // close its bracket on it at the cost of a slow volume search per step.
  // Ends kFoldWidth of T apart whose volumes still differ by kFoldVolume
  // hold such a jump, not a root (on one stretch, even next to the critical
  // point, v changes by far less over so small a step in T): the search
  // along job 1's states decides.
  constexpr double kFoldWidth = 1e-10, kFoldVolume = 1e-3;
  double t_below = 0.0, v_below = 0.0, t_above = 0.0, v_above = 0.0;
  double T;
  v = std::fabs(y - yl) < std::fabs(y - yh) ? vl : vh;
  if (!bnewton(tlow, thigh, t0, true, scale,
               [&](double t, double &r, double &d) {
                 if (!avpt(fluid, P, t, phase, v, p, v)) return false;
                 r = yof(v, p) - y;
                 d = isobar_slope(which, p, t);
                 (r < 0.0 ? t_below : t_above) = t;
                 (r < 0.0 ? v_below : v_above) = v;
                 return !(t_below > 0.0 && t_above > 0.0 && std::fabs(t_above - t_below) <= kFoldWidth * t &&
                          std::fabs(v_above - v_below) > kFoldVolume * std::fmin(v_above, v_below));
               },
               T))
    return 0;
  return at_end(T, v, p);
}

// A compressed-liquid result above vc below Tc can only come from a pressure
// without coexistence: it is vapour-like.
// A result at Tc (an end of the temperature bracket) is dense fluid.
int relabel(int phase, const MfState &st) {
  const MfFixed &f = mf_fixed();
  if (phase != 0 && phase != 3 && phase != 4 && phase != 5 && st.T >= f.Tc) return 1;
  return phase == 2 && st.v > f.vc ? 6 : phase;
}

// Above this fraction of Tc the equation's own critical temperature lies
// below (methanol's lies 1.8 % above the table's): job 1's dense fluid is
// single-valued, and the branch search's state is job 1's.
constexpr double kNearCriticalTop = 1.05;
// Below this fraction of the correlation's saturation pressure job 1 takes
// a state as vapour from the correlation alone (far outside its band), and
// the isobar meets the vapour branch once: job 1 has nothing to add there.
constexpr double kBelowDome = 0.5;

// Job 1 at (T, P): its single-phase state, phase code 0 for a refusal, a
// replaced value or a saturated state; `held` tells a replaced value (a
// pressure at the melting line or the range's top, held by job 1 to it).
int tp_state(int fluid, double T, double P, MfState &j, bool *held = nullptr) {
  j = MfState{P, 0.0, T, 0.0, 0.0, 0.0, 0.0};
  int ier = 0;
  const int ph = amtp(fluid, j, ier);
  if (held) *held = ier != 0;
  if (ier != 0 || ph == 4) return 0;
  // Job 1's saturated state (at the vapour pressure itself, or where the
  // loop lies within the rounding of P) ends its branch: the liquid's or
  // the vapour's state at (T, P).
  if (ph == 3) return 2;
  if (ph == 5) return 6;
  return ph;
}

// Two volumes of the isotherm T at one pressure are one state when the
// isotherm falls all the way between them: where it is nearly flat (on the
// critical isotherm, dP/dv vanishes at the critical volume) the rounding of
// P alone moves the root by more than any fixed volume tolerance.  States
// on two branches have the isotherm's loop between them, whose rising part
// spans a good part of the gap: the samples find it.
bool same_branch(int fluid, double T, double va, double vb) {
  constexpr int kSamples = 16;
  MfProps p;
  for (int i = 0; i <= kSamples; ++i) {
    mf_props(fluid, va + (vb - va) * i / kSamples, T, p);
    if (!(p.dPdv < 0.0)) return false;
  }
  return true;
}

// The phase code job 1 gives for the single-phase state `st` next to the
// critical point, or 0 when job 1 at its (T, P) finds another state (the
// state lies on a branch job 1 does not take there).
// How a state's volume must meet job 1's: to kSameVolume, or anywhere on
// the same falling stretch of the isotherm (jobs 2 and 3, which have no
// other search to fall back on; jobs 5 to 7 search along job 1's states).
enum class VolumeMatch { kWithinTolerance, kOnTheSameBranch };

int tp_phase_of(int fluid, int phase, const MfState &st, VolumeMatch match) {
  constexpr double kSameVolume = 1e-7;   // far below the gap between branches
  const MfFixed &f = mf_fixed();
  if (phase != 1 && phase != 2 && phase != 6) return phase;
  // Above Tc too, up to the equation's own critical temperature (up to a
  // few per cent above the table's, ammonia 0.35 %, methanol 1.8 %): there
  // the dense fluid's isotherm still has two roots at a pressure just above
  // Pc, and a branch search may end on the one job 1 does not take.
  if (st.T < kNearCriticalT * f.Tc || st.T > kNearCriticalTop * f.Tc) return phase;
  if (phase == 6) {
    double ps, dps;
    apsat(fluid, st.T, ps, dps);
    if (st.P < kBelowDome * ps) return phase;
  }
  // Likewise above Tc far below Pc: a second root of the isotherm needs a
  // pressure next to its loop's, near Pc (and job 1 at the pressure of a
  // hostile volume such as 1e300 would only search through the doubles).
  if (phase == 1 && st.P < kBelowDome * f.Pc) return phase;
  MfState j;
  bool held = false;
  const int ph = tp_state(fluid, st.T, st.P, j, &held);
  // At the top of the range (the melting line's pressure, reached to its
  // rounding) job 1 holds the pressure and has no state of its own to compare.
  if (held) return phase;
  if (ph == 0) return 0;
  if (!(std::fabs(j.v - st.v) <= kSameVolume * st.v) &&
      !(match == VolumeMatch::kOnTheSameBranch && same_branch(fluid, st.T, st.v, j.v)))
    return 0;
  return ph;
}

// Jobs 5 to 7 along job 1's states at P from the melting line (or 0.9 Tc)
// up to Tc, and beyond it up to Tmax, where the branch search disagreed
// with job 1: y of job 1's state rises with T on each branch and jumps up
// where job 1 crosses the equation's saturation, so a bracketed search
// (Newton with the slope of y along the isobar, else regula falsi) finds
// the T whose job-1 state has the given y, or shows that none has it (y
// within the jump: refused).
int amp_y_by_tp(int fluid, GivenProperty which, MfState &st, double tlow) {
  const MfFixed &f = mf_fixed();
  const double P = st.P;
  const double y = given_of(which, st), scale = mf_value_scale(which, y);
  auto yof = [&](const MfState &j) { return given_of(which, j); };
  // dy/dT along the isobar at job 1's state.
  auto slope = [&](const MfState &j) {
    MfProps p;
    mf_props(fluid, j.v, j.T, p);
    return isobar_slope(which, p, j.T);
  };
  MfState jl, jh, j;
  // The top of the bracket is just below Tc: at Tc itself job 1 takes the
  // dense fluid's root, which may lie below the vapour's.
  // Where the equation's own critical point lies above the table's, the
  // saturation is followed up to the critical band below Tc only
  // (kCriticalBand), and a T within that band is Tc for every job: the
  // bracket then ends below it.  (Within the rounding of Tc, job 1 at Pc gives the
  // critical point itself, which the critical-point test has decided
  // already: the ends lie beyond.)
  double lo = tlow, hi = lo;
  int phl = tp_state(fluid, lo, P, jl), phh = 0;
  if (phl == 0) return 0;
  // Job 1 may refuse a temperature in that hair (no saturation found there
  // and no root on the branch the correlation names): the next lower top.
  double rl = yof(jl) - y, rh = -1.0;
  MfState jhair;
  int phhair = 0;
  for (double below : {kBandEdgeBelowTc, 2e-9, 1e-7, 1e-5}) {
    const double top = f.Tc * (1.0 - below);
    const int ph = tp_state(fluid, top, P, j);
    if (ph == 0) continue;
    if (below == kBandEdgeBelowTc) {
      jhair = j;
      phhair = ph;
    }
    phh = ph;
    jh = j;
    hi = top;
    rh = yof(jh) - y;
    if (rh >= 0.0) break;
  }
  if (rh < 0.0) {
    // Above every state below Tc: the dense fluid's, from the first
    // temperature above Tc (at the table's critical point itself the
    // critical volume stands in for the equation's root, so the value on
    // the critical isotherm does not divide the two sides exactly).
    lo = critical_band_ceiling(f.Tc);
    hi = f.Tmax;
    phl = tp_state(fluid, lo, P, jl);
    phh = tp_state(fluid, hi, P, jh);
    if (phl == 0 || phh == 0) return 0;
    rl = yof(jl) - y;
    rh = yof(jh) - y;
    if (rl > 0.0 && phhair != 0) {
      // Below the dense fluid's too: within the hair below Tc (where Tc
      // given in degrees Celsius comes back, a rounding below it) job 1's
      // states follow the correlation's decision, up to the last
      // temperature below Tc.
      const double last_below_tc = std::nextafter(f.Tc, 0.0);
      const int ph = tp_state(fluid, last_below_tc, P, j);
      if (ph == 0) return 0;
      lo = jhair.T;
      jl = jhair;
      phl = phhair;
      rl = yof(jl) - y;
      hi = last_below_tc;
      jh = j;
      phh = ph;
      rh = yof(jh) - y;
    }
  }
  if (rl > 0.0 || rh < 0.0) return 0;
  if (std::fabs(rh) <= kRootResidual * scale) {   // an end is the state itself
    st = jh;
    return phh;
  }
  // Newton starts from the nearer end.
  const bool from_low = std::fabs(rl) < std::fabs(rh);
  const MfState &start = from_low ? jl : jh;
  double t = start.T - (yof(start) - y) / slope(start);
  // A Newton step that lands on another branch (across job 1's jump at the
  // saturation) is taken back halfway towards the branch it started from,
  // rather than stepping on from the other branch and back again.
  double from_T = start.T;
  int from_ph = from_low ? phl : phh;
  int side = 0;
  // Job 1's volumes at the bracket's ends: a bracket closed to 1e-10 of T
  // whose ends still differ in volume by a per cent or more holds job 1's
  // jump at the equation's saturation, not a root (on a branch the volume
  // changes by far less over so small a step, even next to the equation's
  // own critical point), and the given value lies within the jump.
  constexpr double kJumpWidth = 1e-10, kJumpVolume = 0.01;
  double vlo = jl.v, vhi = jh.v;
  for (int pass = 0; pass < 200; ++pass) {
    if (!(t > lo && t < hi)) t = rh > rl ? lo - rl * (hi - lo) / (rh - rl) : 0.5 * (lo + hi);
    if (!(t > lo && t < hi)) t = 0.5 * (lo + hi);
    const int ph = tp_state(fluid, t, P, j);
    if (ph == 0) return 0;
    const double r = yof(j) - y;
    const bool closed = hi - lo <= 4e-16 * hi;
    if (std::fabs(r) <= kRootResidual * scale || (closed && std::fabs(r) <= kNearRoot * scale)) {
      st = j;
      return ph;
    }
    if (closed) return 0;
    // Illinois: halve the weight of an end kept twice in a row.
    if (r > 0.0) {
      hi = t;
      rh = r;
      vhi = j.v;
      if (side == 1) rl *= 0.5;
      side = 1;
    } else {
      lo = t;
      rl = r;
      vlo = j.v;
      if (side == -1) rh *= 0.5;
      side = -1;
    }
    if (hi - lo <= kJumpWidth * hi && !(std::fabs(vhi - vlo) < kJumpVolume * std::fmin(vlo, vhi)))
      return 0;
    if (ph != from_ph) {
      t = 0.5 * (from_T + t);
    } else {
      from_T = j.T;
      t = j.T - r / slope(j);
    }
  }
  return 0;
}

// Jobs 5 to 7: the branch search, its state checked against job 1 next to
// the critical point and found along job 1's states where they disagree.
int amp_y_agreed(int fluid, GivenProperty which, MfState &st, int &ier, const MfState *guess,
                 const GivenRounding *rounding) {
  const MfState given = st;
  const int ph = relabel(amp_y(fluid, which, st, ier, guess, rounding), st);
  if (ier != 0) return ph;
  if (ph != 0) {  // a two-phase code comes back as it is
    const int agreed = tp_phase_of(fluid, ph, st, VolumeMatch::kWithinTolerance);
    if (agreed != 0) return agreed;
  }
  // A refusal or a state job 1 does not give: search along job 1's states.
  const MfFixed &f = mf_fixed();
  st = given;
  ier = 0;
  const double P = st.P;
  if (!(P > 0.0 && P <= f.Pmax)) return 0;
  double tmelt = f.Ttp;
  if (P > f.Ptp) {
    double pp = P;
    amelt(fluid, 2, tmelt, pp);
    if (!(tmelt >= f.Ttp)) tmelt = f.Ttp;
  }
  const double tlow = std::fmax(tmelt, kNearCriticalT * f.Tc);
  if (!(tlow < f.Tc)) return 0;
  // Far below the saturation pressure at tlow job 1 takes every state from
  // tlow up as vapour (up to Tc) or dense fluid (above it), from the
  // correlation alone: the branch searches above took the same states, and
  // the search along job 1's states would only repeat their refusal, at the
  // cost of a dozen volume searches (a hostile pressure far below the
  // triple point's spends a millisecond on them).
  double ps, dps;
  apsat(fluid, tlow, ps, dps);
  if (P < kBelowDome * ps) return 0;
  return amp_y_by_tp(fluid, which, st, tlow);
}

}  // namespace

int ampv(int fluid, MfState &st, int &ier, const MfState *guess, const GivenRounding *rounding) {
  return amp_y_agreed(fluid, kGivenVolume, st, ier, guess, rounding);
}
int amph(int fluid, MfState &st, int &ier, const MfState *guess, const GivenRounding *rounding) {
  return amp_y_agreed(fluid, kGivenEnthalpy, st, ier, guess, rounding);
}
int amps(int fluid, MfState &st, int &ier, const MfState *guess, const GivenRounding *rounding) {
  return amp_y_agreed(fluid, kGivenEntropy, st, ier, guess, rounding);
}

// Jobs 2 and 3: the state at (T, v) or (T, s), under the phase code job 1
// gives at its (T, P) next to the critical point; a state on a branch job 1
// does not take there is refused rather than reported under another code.
int amtv(int fluid, MfState &st, int &ier, const GivenRounding *rounding) {
  const int ph = amtv_search(fluid, st, ier, rounding);
  return ier != 0 ? ph : tp_phase_of(fluid, ph, st, VolumeMatch::kOnTheSameBranch);
}
int amts(int fluid, MfState &st, int &ier, const MfState *guess, const GivenRounding *rounding) {
  const int ph = amts_search(fluid, st, ier, guess, rounding);
  return ier != 0 ? ph : tp_phase_of(fluid, ph, st, VolumeMatch::kOnTheSameBranch);
}

}  // namespace brimo
