// The eight job solvers of the water family: from a given pair of properties
// to the phase region and every other property, in internal units.
//
// Two-phase states are mixed linearly between the saturated states; a
// single-phase result of jobs 2, 3, 5, 6 and 7 (and of job 1) carries x = 2.
// Each solver returns false when its iteration did not converge or when the
// given pair lies where the model has no state; the driver then refuses.
#include <algorithm>
#include <cmath>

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

// The critical state with P left as given.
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

}  // namespace

bool smtp(double &P, double &v, double &T, double &u, double &h, double &s, int &phase) {
  const WaterConstants &k = sdatac();
  phase = kWaterTwoPhase;
  if (T == k.Tc && P == k.Pc) {
    critical_state(v, T, u, h, s);
    return true;
  }
  if (T < k.Tmin) T = k.Tmin;
  if (T >= k.Tc) {
    phase = kWaterDense;
  } else {
    double Psat, dpdt;
    spsatc(T, Psat, dpdt);
    if (P > Psat) phase = T >= k.Ttp ? kWaterLiquid : kWaterSolid;
    else if (P < Psat) phase = kWaterVapour;
    else return true;  // on the saturation line: the pair fixes no state
  }
  double dpdv, dpdt, cv, cp;
  return svptc(P, v, T, u, h, s, phase, dpdv, dpdt, cv, cp);
}

bool smtv(double &P, double &v, double &T, double &u, double &h, double &s, double &x,
          int &phase) {
  const WaterConstants &k = sdatac();
  x = 2.0;
  phase = kWaterTwoPhase;
  if (T < k.Tmin) T = k.Tmin;
  if (T >= k.Tc) {
    phase = kWaterDense;
  } else {
    WaterSat sat;
    if (!ssatc(1, T, P, sat)) return false;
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
          int &phase) {
  const WaterConstants &k = sdatac();
  x = 2.0;
  phase = kWaterTwoPhase;
  if (T < k.Tmin) T = k.Tmin;
  if (T >= k.Tc) {
    phase = kWaterDense;
    v = k.vc;
  } else {
    WaterSat sat;
    if (!ssatc(1, T, P, sat)) return false;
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
      mix(sat, x, v, u, h, s);
      return true;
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
          int &phase) {
  const WaterConstants &k = sdatac();
  x = 2.0;
  phase = kWaterTwoPhase;
  if (P == k.Pc && v == k.vc) {
    critical_state(v, T, u, h, s);
    return true;
  }
  double Pcv, dpdv, dpdt, cv, cp;
  sponly(1, Pcv, v, k.Tc, dpdv, dpdt);
  if (P >= Pcv) {
    phase = kWaterDense;
  } else if (P >= k.Pc) {
    phase = kWaterLiquid;
  } else {
    WaterSat sat;
    if (!ssatc(2, T, P, sat)) return false;
    if (v < sat.vf) {
      if (P <= k.Ptp) {
        u = sat.uf;
        h = sat.hf;
        s = sat.sf;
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
  return stpv(P, v, T, u, h, s, dpdv, dpdt, cv, cp);
}

bool smph(double &P, double &v, double &T, double &u, double &h, double &s, double &x,
          int &phase) {
  const WaterConstants &k = sdatac();
  phase = kWaterTwoPhase;
  double Pw = P, hc, hx, dpdv, dpdt, cv, cp;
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
    WaterSat sat;
    if (!ssatc(2, T, P, sat)) return false;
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
      x = (h - sat.hf) / sat.hfg;
      mix(sat, x, v, u, h, s);
      return true;
    } else {
      phase = kWaterVapour;
      const double Tsat = T;
      T = Tsat + (k.Tc - Tsat) * (h - sat.hg) / (hc - sat.hg);
      v = sat.vg * (T + BRIMO_ZERO_CELSIUS_K) / (Tsat + BRIMO_ZERO_CELSIUS_K);
    }
  } else {
    phase = kWaterLiquid;
    // A liquid below Tc; the start value is held there.
    T = std::min(0.23585 * h - 8.09e-06 * h * h, k.Tc);
    Pw = P;
    if (!svptc(Pw, v, T, u, hx, s, kWaterLiquid, dpdv, dpdt, cv, cp)) return false;
    T += (h - hx) / cp;
  }
  x = 2.0;
  return newton_vt(true, P, v, T, u, h, s);
}

bool smps(double &P, double &v, double &T, double &u, double &h, double &s, double &x,
          int &phase) {
  const WaterConstants &k = sdatac();
  x = 2.0;
  phase = kWaterTwoPhase;
  double Pw = P, sc, sx, dpdv, dpdt, cv, cp;
  if (!svptc(Pw, v, k.Tc, u, h, sc, kWaterDense, dpdv, dpdt, cv, cp)) return false;
  const double cpc = cp;
  bool correct = true;  // one correction step by svptc before the Newton
  if (s >= sc) {
    phase = kWaterDense;
    if (v <= k.vc) v = k.vc;
    T = (k.Tc + BRIMO_ZERO_CELSIUS_K) * std::exp((s - sc) / cp) - BRIMO_ZERO_CELSIUS_K;
  } else if (P < k.Pc) {
    WaterSat sat;
    if (!ssatc(2, T, P, sat)) return false;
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
      x = (s - sat.sf) / sat.sfg;
      mix(sat, x, v, u, h, s);
      return true;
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
  return newton_vt(false, P, v, T, u, h, s);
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
