// Steam properties for moist air from the Keenan-Keyes-Hill-Moore (1969)
// fundamental equation (spvt): saturation pressure and the volume at a
// given (P, T) and phase by a safeguarded Newton iteration.  The constants,
// the saturation line and the start-volume and ice correlations are the
// water family's own (subs_water.h); the volume iteration here keeps the
// given P and evaluates the full equation.
#include "nmoair.h"

#include <cmath>

#include "subs_water.h"

namespace brimo {
namespace {

constexpr int kPassLimit = 1000;
constexpr int kBracketLimit = 20000;

// Pressure and dP/dv of the equation at (v, T); the full evaluation.
void pressureAt(double v, double T, double &P, double &dPdv) {
  double u, h, s, dPdT, cv, cp;
  spvt(P, v, T, u, h, s, dPdv, dPdT, cv, cp);
}

}  // namespace

void sdata(double &Pc, double &Tc, double &vc, double &Ptp, double &Ttp, double &vIce,
           double &vLiquid, double &vVapour) {
  const WaterConstants &k = sdatac();
  Pc = k.Pc;
  Tc = k.Tc;
  vc = k.vc;
  Ptp = k.Ptp;
  Ttp = k.Ttp;
  vIce = 0.0010908;
  vLiquid = static_cast<double>(0.00100022554397583f);
  vVapour = 206.132164720241;
}

// The same saturation line as the water family's.
void spsat(double &T, double &P, double &dPdT) { spsatc(T, P, dPdT); }

bool svpt(double &P, double &v, const double &T, double &u, double &h, double &s,
          const int &phase, double &dPdv, double &dPdT, double &cv, double &cp) {
  if (phase < 1 || phase > 6) return false;
  const WaterConstants &k = sdatac();
  double Pe = 0.0;  // the equation's pressure; the given P is kept
  if (T == k.Tc && P == k.Pc) {
    v = k.vc;
    spvt(P, v, T, u, h, s, dPdv, dPdT, cv, cp);
    return true;
  }
  if (T > 373.0 && T <= k.Tc && (phase == 3 || phase == 4)) {
    v = water_near_critical_volume(T, phase == 3);
    spvt(Pe, v, T, u, h, s, dPdv, dPdT, cv, cp);
    return true;
  }
  if (phase == 6) {
    water_solid_state(P, T, v, u, h, s);
    return true;
  }
  if (!(P > 0.0) || !std::isfinite(P) || !std::isfinite(T)) return false;

  const double TK = T + BRIMO_ZERO_CELSIUS_K;
  const bool liquid = phase == 2 || phase == 3;
  const bool vapour = phase == 4 || phase == 5;
  double vmin = 0.0, vmax = 0.0;
  bool bracketed = false;
  if (phase == 1 || liquid) {
    const double down = phase == 1 ? 0.5 : 1.0 - k.step;
    const double up = phase == 1 ? 2.0 : 1.0 + k.step;
    v = phase == 1 ? 0.001 * k.R * TK / P : water_liquid_correlation(T);
    for (int i = 0; i < kBracketLimit && !bracketed; ++i) {
      pressureAt(v, T, Pe, dPdv);
      if (Pe < P) {
        vmax = v;
        v *= down;
      } else {
        vmin = v;
        v *= up;
      }
      bracketed = vmin != 0.0 && vmax != 0.0;
    }
  } else if (vapour) {
    // From the ideal-gas volume towards larger volumes; a lower bound on the
    // stable vapour side otherwise from the saturated-vapour correlation.
    v = 0.001 * k.R * TK / P;
    int i = 0;
    for (; i < kBracketLimit; ++i) {
      pressureAt(v, T, Pe, dPdv);
      if (!(Pe >= P)) break;
      vmin = v;
      v *= 1.0 + k.step;
    }
    vmax = v;
    if (vmin == 0.0) {
      v = water_vapour_correlation(T);
      for (int j = 0; j < kBracketLimit; ++j) {
        pressureAt(v, T, Pe, dPdv);
        if (dPdv >= 0.0) {
          v *= 1.0 + k.step;
          continue;
        }
        if (Pe >= P) {
          vmin = v;
          break;
        }
        vmax = v;
        v *= 1.0 - k.step;
      }
    }
    bracketed = vmin != 0.0 && i < kBracketLimit;
  }
  if (!bracketed) return false;

  // Safeguarded Newton iteration on P(v) = P inside [vmin, vmax].
  v = 0.5 * (vmin + vmax);
  bool converged = false;
  for (int pass = 1; pass <= kPassLimit; ++pass) {
    pressureAt(v, T, Pe, dPdv);
    if (dPdv >= 0.0 || Pe <= 0.0) {
      if (liquid) vmax = v;
      if (vapour) vmin = v;
      v = 0.5 * (vmin + vmax);
      continue;
    }
    const double r = (Pe - P) / P;
    if (std::fabs(r) < k.tol) {
      converged = true;
      break;
    }
    if (r > 0.0) vmin = v;
    else vmax = v;
    const double delta = -(Pe - P) / dPdv;
    double vn = v + delta;
    if (vn < vmin || vn > vmax) vn = 0.5 * (vmin + vmax);
    if (std::fabs(delta / v) < 1e-12) {
      double d2;
      pressureAt(vn, T, Pe, d2);
      v = vn;
      if (d2 < 0.0) {
        converged = true;
        break;
      }
      continue;
    }
    v = vn;
  }
  spvt(Pe, v, T, u, h, s, dPdv, dPdT, cv, cp);
  return converged;
}

}  // namespace brimo
