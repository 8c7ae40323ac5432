// The saturation line of water and the inversions of the fundamental equation:
// saturation pressure and temperature, the saturated states, the volume at a
// given (P, T) and phase, and the temperature at a given (P, v).
//
// Every Newton iteration that converges takes its last (converged) step
// before the final evaluation, so a result sits far inside the tolerance and
// states computed from different given pairs agree closely.
#include <cmath>

#include "subs_saturation_series.h"
#include "subs_water.h"

namespace brimo {

namespace {

constexpr int kVolumePassLimit = 1000;  // safeguarded volume iteration
constexpr int kNewtonPassLimit = 200;   // the other Newton iterations
constexpr int kBracketStepLimit = 20000;

// Vapour pressure above the liquid: ln(P / Pc) = 0.01 (Tc - T) / TK * F(w),
// w = 0.65 - 0.01 T (Keenan, Keyes, Hill and Moore, 1969).
constexpr double kF[8] = {-741.9242, -29.721,   -11.55286, -0.8685635,
                          0.1094098, 0.439993, 0.2520658, 0.05218684};
// Sublimation pressure in kPa, polynomial in T (C).
constexpr double kB[6] = {0.61078, 0.050117, 0.0018524, 3.92e-05, 4.7517e-07, 2.5851e-09};

// Start volume of the liquid (and of the compressed liquid).  The rational
// correlation has a pole just below Tc (near 373.86 C), so above 373 C the
// near-critical fit of the saturated liquid is the start instead.
double liquid_volume(double T) {
  if (T > kWaterFittedLineFrom && T <= sdatac().Tc) return water_near_critical_volume(T, true);
  return water_liquid_correlation(T);
}

// The precomputed line of water (T in C): the vapour pressure of spsatc
// and the equation's saturated volumes at it, from the triple point to 373 C.
bool line_at_T(double T, SatPoint &pt) { return sat_series_at_T(kSatLineWater, T + 273.15, pt); }

// The state at the volume v taken from the line, when the equation's
// pressure there is P to within a volume step of 1e-10 relative (else false
// and the caller iterates as without the line).
bool state_on_line(double P, double v, double T, double &vout, double &u, double &h, double &s) {
  double Pv, dpdv, dpdt, cv, cp;
  spvt(Pv, v, T, u, h, s, dpdv, dpdt, cv, cp);
  if (!(dpdv < 0.0) || !(std::fabs((P - Pv) / dpdv) <= 1e-10 * v)) return false;
  vout = v;
  return true;
}

// (1 + z)^a with |a| <= 1, for the liquid's Tait start: the binomial
// series where |z| <= 0.02 (seven terms leave under 1e-13 relative), pow
// elsewhere.
double tait_power(double z, double a) {
  if (!(std::fabs(z) <= 0.02)) return std::pow(1.0 + z, a);
  constexpr double kInv[7] = {0.0, 1.0, 1.0 / 2, 1.0 / 3, 1.0 / 4, 1.0 / 5, 1.0 / 6};
  double term = 1.0, sum = 1.0;
  for (int k = 1; k <= 6; ++k) {
    term *= (a - (k - 1)) * kInv[k] * z;
    sum += term;
  }
  return sum;
}

// Evaluations of the equation taken by the latest volume search from a
// start on this thread (0 when it fell back to the bracketed search).
thread_local int volume_passes = 0;

// The branch a volume search must end on: above < v < below.
struct Branch {
  double below = HUGE_VAL, above = 0.0;
};

// The step in rho towards P from (rho, Pv, P1 = dP/drho, P2 = d2P/drho2):
// the nearer root of the osculating parabola, Pv + P1 s + P2 s^2 / 2 = P,
// in the form that does not cancel; Newton's step where the parabola misses
// P.  Held within 30 % of rho.
double curved_step(double rho, double P, double Pv, double P1, double P2) {
  const double dP = P - Pv;
  const double disc = P1 * P1 + 2.0 * P2 * dP;
  const double step = disc >= 0.0 ? 2.0 * dP / (P1 + std::sqrt(disc)) : dP / P1;
  return std::fmin(std::fmax(step, -0.3 * rho), 0.3 * rho);
}

// P(v) = P at T from the start density rho (g/cm3), for the single-phase
// branches (dense fluid, compressed liquid, superheated vapour): steps in
// the density to the root of the isotherm's osculating parabola, which
// follow its curvature on both sides of the critical density.  The search
// ends with a step short enough that the parabola's own error, P3 s^3 /
// (6 P1), is below 1e-14 of rho (from a good start that is the first).  A
// root is kept only on the branch asked for; false sends the caller to the
// bracketed search.
bool volume_from_start(const WaterIsotherm &iso, double P, double rho, double &v,
                       const Branch &branch) {
  constexpr double kShort = 1e-5;     // longest last step, relative
  constexpr double kLeftOver = 1e-14;  // largest error it may leave, relative
  for (int passes = 1; passes <= 12; ++passes) {
    double Pv, dP[3];
    iso.pressure_in_rho(rho, Pv, dP);
    if (!(dP[0] > 0.0) || !(Pv > 0.0)) break;
    const double step = curved_step(rho, P, Pv, dP[0], dP[1]);
    const bool last = std::fabs(step) < kShort * rho &&
                      std::fabs(dP[2] * step * step * step) < 6.0 * kLeftOver * dP[0] * rho;
    rho += step;
    if (last) {
      const double x = 0.001 / rho;
      if (!(x < branch.below && x > branch.above)) break;
      v = x;
      volume_passes = passes;
      return true;
    }
  }
  volume_passes = 0;  // the bracketed search takes over
  return false;
}

}  // namespace

double water_near_critical_volume(double T, bool liquid) {
  if (liquid) return 0.001 * (T > 374.0 ? 2.0221 * T - 753.37 : 0.371 * T - 135.87);
  return 0.001 * (T > 374.0 ? 688.15 - 1.8309 * T : 233.41 - 0.615 * T);
}

double water_liquid_correlation(double T) {
  const WaterConstants &k = sdatac();
  const double X = std::cbrt(k.Tc - T);
  return k.vc +
         X * (-0.0006385679994121299 +
              X * (0.001196524542620525 +
                   X * (-0.0002541007752743736 +
                        X * (2.161999382759199e-05 + X * -8.063118358378354e-07)))) /
             (1.0 + X * (-1.638425203747242 + X * 0.1627578062658324));
}

double water_vapour_correlation(double T) {
  const WaterConstants &k = sdatac();
  if (T >= k.Ttp) {
    const double X = std::cbrt(k.Tc - T);
    const double X2 = X * X, X3 = X2 * X, X4 = X3 * X, X9 = X4 * X4 * X;
    const double N = 0.1548110335390485 * X + 0.1068691948254904 * X2 -
                     0.0168181251150088 * X3 + 0.003050201706916714 * X4 +
                     6.205181190355546e-09 * X9 * X;
    const double D = 1.0 + 0.04037878253844324 * X - 5.822124048913927e-09 * X9;
    return k.vc * std::exp(N / D);
  }
  const double TK = T + BRIMO_ZERO_CELSIUS_K;
  return ((((7.234954986785199e-11 * TK - 8.961672757582032e-08) * TK +
            4.280320506492583e-05) * TK - 0.00940879025749721) * TK +
          0.7724282121809477) * TK + 12.87575780531681;
}

void water_solid_state(double P, double T, double &v, double &u, double &h, double &s) {
  const double TK = T + BRIMO_ZERO_CELSIUS_K;
  v = 0.001 * (((((-1.091718597890109e-11 * TK + 1.411156968958762e-08) * TK -
                  7.283842402680201e-06) * TK + 0.001876699994073639) * TK -
                0.2412101184575849) * TK + 13.44372664538203);
  h = ((((-2.859725222956816e-09 * TK + 3.644282651555405e-06) * TK -
         0.001856318793383007) * TK + 0.4761194078048973) * TK - 59.97979367870691) * TK +
      2419.531564372965;
  s = ((((2.092054996766854e-11 * TK - 2.05316583832098e-08) * TK +
         7.371858218446321e-06) * TK - 0.001098678881471681) * TK + 0.0495196288327777) *
          TK - 0.5279045509594074;
  u = h - 1000.0 * P * v;
}

void spsatc(double &T, double &P, double &dpdt) {
  const WaterConstants &k = sdatac();
  if (T < k.Tmin) T = k.Tmin;
  if (T > k.Tc) T = k.Tc;
  if (T < k.Ttp) {
    P = 0.001 * (kB[0] + T * (kB[1] + T * (kB[2] + T * (kB[3] + T * (kB[4] + T * kB[5])))));
    dpdt = 0.001 * (kB[1] + T * (2 * kB[2] + T * (3 * kB[3] + T * (4 * kB[4] + T * 5 * kB[5]))));
    return;
  }
  const double TK = T + BRIMO_ZERO_CELSIUS_K;
  const double w = 0.65 - 0.01 * T;
  double F = kF[7], F1 = 7 * kF[7];
  for (int i = 6; i >= 0; --i) F = F * w + kF[i];
  for (int i = 6; i >= 1; --i) F1 = F1 * w + i * kF[i];
  P = k.Pc * std::exp(0.01 * (k.Tc - T) / TK * F);
  dpdt = 0.01 * P * (-0.01 * (k.Tc - T) / TK * F1 - (k.Tc + BRIMO_ZERO_CELSIUS_K) / (TK * TK) * F);
}

bool stsatc(double &T, double &P, double &dpdt) {
  const WaterConstants &k = sdatac();
  if (P < k.Pmin) P = k.Pmin;
  if (P > k.Pc) P = k.Pc;
  const double y = std::log(1000.0 * P);
  double lo, hi;
  SatPoint pt;
  if (P < k.Ptp) {
    T = (0.432 * y + 12.44) * y + 5.993;
    lo = k.Tmin;
    hi = k.Ttp;
  } else {
    // The precomputed line inverts to the root within rounding; the
    // iteration below then ends at its first pass.
    T = sat_series_at_P(kSatLineWater, P, pt) ? pt.T - 273.15
                                              : ((0.262 * y - 0.746) * y + 17.807) * y + 6.444;
    lo = k.Ttp;
    hi = k.Tc;
  }
  // The answer lies on the branch of the line that P selects: rounding must
  // not carry it across the triple point.
  // Below the triple-point pressure the answer lies strictly below Ttp (the
  // solid side).
  const double lo0 = lo, hi0 = P < k.Ptp ? std::nextafter(k.Ttp, k.Tmin) : hi;
  auto on_branch = [&] { T = T < lo0 ? lo0 : T > hi0 ? hi0 : T; };
  // The start as well: next to Pc the correlation starts above Tc, where
  // spsatc holds T to Tc and the first step, taken from the start, would
  // land above Tc and be held there (P a few parts in 1e13 below Pc gave
  // Tc itself instead of the temperature 1e-11 K below it).
  on_branch();
  for (int pass = 0; pass < kNewtonPassLimit; ++pass) {
    double Tt = T, Ps;
    spsatc(Tt, Ps, dpdt);
    const double dP = Ps - P;
    if (dP >= 0) hi = T; else lo = T;
    const double step = dP / dpdt;
    const bool done = std::fabs(dP / P) <= k.tol || std::fabs(step / T) < k.tol;
    double Tn = T - step;
    if (done) {
      // One more step from the converged one: the step after the test
      // leaves about 1e-12 K, which next to Tc is more than the distance
      // to it; this one leaves rounding.
      T = Tn;
      on_branch();
      Tt = T;
      spsatc(Tt, Ps, dpdt);
      T -= (Ps - P) / dpdt;
      on_branch();
      return true;
    }
    if (!(Tn >= lo && Tn <= hi)) Tn = 0.5 * (lo + hi);
    // The bracket has closed on a point where the two branches of the line
    // meet (the sublimation and vaporization curves differ by a few parts in
    // 1e5 at the triple point): that point is the answer.
    if (hi - lo <= 1e-12 * (1.0 + std::fabs(T))) {
      T = dP < 0 ? hi : lo;
      on_branch();
      return true;
    }
    T = Tn;
  }
  return false;
}

bool ssatc(int option, double &T, double &P, WaterSat &sat) {
  const WaterConstants &k = sdatac();
  double dpdt;
  bool ok = true;
  SatPoint pt;
  bool on_line = false;
  if (option == 1) {
    if (T > k.Tc) T = k.Tc;
    if (T < k.Tmin) T = k.Tmin;
    spsatc(T, P, dpdt);
    on_line = T >= k.Ttp && line_at_T(T, pt);
  } else {
    if (P < k.Pmin) P = k.Pmin;
    if (P > k.Pc) P = k.Pc;
    on_line = P >= k.Ptp && sat_series_at_P(kSatLineWater, P, pt) && pt.exact;
    if (on_line) {
      // The inverse of the line, then the step of stsatc's first pass onto
      // the vapour-pressure line itself (a change of about 1e-14 in T,
      // below what the saturated states from the line would show).
      double Tl = pt.T - 273.15, Ps;
      spsatc(Tl, Ps, dpdt);
      T = std::fmin(std::fmax(Tl - (Ps - P) / dpdt, k.Ttp), k.Tc);
    } else {
      ok = stsatc(T, P, dpdt);
    }
  }
  // The saturation pressure is the line's; the equation's pressures at the
  // two volumes found (equal to it within the tolerance) are not kept.
  if (ok && on_line && pt.exact) {
    sat_states_from_line(pt, P, sat);
    sat.vfg = sat.vg - sat.vf;
    sat.ufg = sat.ug - sat.uf;
    sat.hfg = sat.hg - sat.hf;
    sat.sfg = sat.sg - sat.sf;
    return true;
  }
  if (ok && T >= k.Ttp && (on_line || line_at_T(T, pt)) &&
      state_on_line(P, pt.vf, T, sat.vf, sat.uf, sat.hf, sat.sf) &&
      state_on_line(P, pt.vg, T, sat.vg, sat.ug, sat.hg, sat.sg)) {
    sat.vfg = sat.vg - sat.vf;
    sat.ufg = sat.ug - sat.uf;
    sat.hfg = sat.hg - sat.hf;
    sat.sfg = sat.sg - sat.sf;
    return true;
  }
  double dpdv, cv, cp, Pf = P, Pg = P;
  ok = svptc(Pf, sat.vf, T, sat.uf, sat.hf, sat.sf, T >= k.Ttp ? kWaterSatLiquid : kWaterSolid,
             dpdv, dpdt, cv, cp) && ok;
  ok = svptc(Pg, sat.vg, T, sat.ug, sat.hg, sat.sg, kWaterSatVapour, dpdv, dpdt, cv, cp) && ok;
  sat.vfg = sat.vg - sat.vf;
  sat.ufg = sat.ug - sat.uf;
  sat.hfg = sat.hg - sat.hf;
  sat.sfg = sat.sg - sat.sf;
  return ok;
}

int water_volume_passes() { return volume_passes; }

bool svptc(double &P, double &v, double T, double &u, double &h, double &s, int phase,
           double &dpdv, double &dpdt, double &cv, double &cp) {
  volume_passes = 0;
  if (phase < 0 || phase > 6) return true;
  const WaterConstants &k = sdatac();
  const WaterIsotherm iso(T);
  if (T == k.Tc && P == k.Pc) {
    v = k.vc;
    iso.properties(P, v, u, h, s, dpdv, dpdt, cv, cp);
    return true;
  }
  if (T > kWaterFittedLineFrom && T <= k.Tc && (phase == kWaterSatLiquid || phase == kWaterSatVapour)) {
    // Near the critical point the saturated volumes follow linear fits
    // (cm3/g); the equation's pressure there is not used.
    double Pd;
    v = water_near_critical_volume(T, phase == kWaterSatLiquid);
    iso.properties(Pd, v, u, h, s, dpdv, dpdt, cv, cp);
    return true;
  }
  if (phase == kWaterSolid) {
    water_solid_state(P, T, v, u, h, s);
    return true;
  }
  if (phase == kWaterTwoPhase) return false;  // no start value for a mixture

  const double TK = T + BRIMO_ZERO_CELSIUS_K;
  double Pv, dummy = 0;
  if (phase == kWaterDense || phase == kWaterLiquid || phase == kWaterVapour) {
    // The search from a start close to the root, taken from the line where it
    // covers T: for the compressed liquid the Tait form through the
    // saturated liquid with its bulk modulus Kf,
    //   v = vf (Kf / (Kf + n (P - Psat)))^(1/n),
    // with n fitted to the equation over T and P (sat_water_start);
    // for the vapour Z = 1 + B rho + C rho^2 + D rho^3 with the equation's
    // own virial coefficients B and C (from its density derivatives at
    // rho = 0) and D through the saturated vapour; for the dense fluid
    // its fitted grid (water_dense_start).  Off the line and the grid: the
    // correlations, or the ideal gas; for the dense fluid the ideal gas with
    // a generalized second virial coefficient.  The bracketed search below
    // remains for a start that does not lead there.
    SatPoint pt;
    double Kf = 0.0, n = 0.0;
    const bool liquid = phase == kWaterLiquid;
    const bool on_line = phase != kWaterDense && T >= k.Ttp &&
                         sat_water_start(TK, pt, liquid ? &Kf : nullptr, P, liquid ? &n : nullptr);
    // Densities in g/cm3.
    const double rho_id = P / (k.R * TK);  // the ideal gas
    double rho;
    Branch branch;
    if (liquid) {
      // The Tait form only where the line gave its values (off the line Kf
      // and n are 0, and z would be 0/0); the correlation, which costs as
      // much as the rest of a liquid (T, P) call's start, only without it.
      double x = 0.0;
      bool tait = false;
      if (on_line && n > 0.0) {
        const double z = n * (P - pt.P) / Kf;
        if (z > -1.0) {
          x = pt.vf * tait_power(z, -1.0 / n);
          tait = true;
        }
      }
      if (!tait) x = liquid_volume(T);
      rho = 0.001 / x;
      branch.below = on_line ? pt.vf * (1.0 + 1e-9) : k.vc;
    } else if (phase == kWaterVapour) {
      rho = rho_id;
      if (on_line) {
        double B, C, D = 0.0;
        iso.virial(B, C);
        const double iRT = 1.0 / (k.R * TK);  // g/(cm3 MPa)
        const double zg = 1000.0 * pt.P * pt.vg * iRT, rg = 0.001 / pt.vg, vg = 1000.0 * pt.vg;
        // Where the saturated vapour is dense (Z below kDilute), the quartic
        // through it strays from the isotherm between the two: the cubic
        // (C through the saturated vapour) starts better there.
        constexpr double kDilute = 0.6;
        if (zg > kDilute) D = (zg - 1.0 - rg * (B + C * rg)) * vg * vg * vg;
        else C = (zg - 1.0 - B * rg) * vg * vg;
        // rho Z(rho) = P / (R T) solved on the polynomial, from its first
        // order.
        const double target = rho_id;
        rho = target * (1.0 - B * target);
        for (int i = 0; i < 4; ++i) {
          const double f = rho * (1.0 + rho * (B + rho * (C + rho * D))) - target;
          rho -= f / (1.0 + rho * (2.0 * B + rho * (3.0 * C + rho * 4.0 * D)));
        }
        if (!(rho > 0.0)) rho = rho_id;
      }
      branch.above = on_line ? pt.vg * (1.0 - 1e-9) : k.vc;
    } else if (!water_dense_start(T, P, rho)) {
      // Z = 1 + B0 Pr/Tr, B0 of the Pitzer-Curl correlation.
      const double tr = TK / (k.Tc + 273.15), pr = P / k.Pc, itr = 1.0 / tr;
      const double b0 = 0.1445 - itr * (0.33 + itr * (0.1385 + itr * 0.0121));
      const double z = std::fmin(std::fmax(1.0 + b0 * pr * itr, 0.25), 1.3);
      rho = rho_id / z;
    }
    double x;
    if (volume_from_start(iso, P, rho, x, branch)) {
      // The liquid's pressure is a small difference of large terms: where
      // its rounding leaves the pressure at the volume found off by more
      // than a few parts in 1e13, one more step from this evaluation.
      const double Pgiven = P;
      v = x;
      iso.properties(P, v, u, h, s, dpdv, dpdt, cv, cp);
      if (std::fabs(P - Pgiven) > 5e-13 * Pgiven && dpdv < 0.0) {
        v += (Pgiven - P) / dpdv;
        P = Pgiven;
        iso.properties(P, v, u, h, s, dpdv, dpdt, cv, cp);
      }
      return true;
    }
  }
  if (phase == kWaterSatVapour) {
    // Plain Newton from the saturated-vapour correlation.
    v = water_vapour_correlation(T);
    bool ok = false;
    for (int pass = 0; pass < kNewtonPassLimit; ++pass) {
      iso.pressure(2, v, Pv, dpdv, dummy);
      for (int grow = 0; dpdv >= 0 && grow < kNewtonPassLimit; ++grow) {
        v *= 1.05;
        iso.pressure(2, v, Pv, dpdv, dummy);
      }
      const double dP = P - Pv;
      const double step = dP / dpdv;
      if (std::fabs(dP / P) < k.tol) {
        if (v + step > 0) v += step;
        ok = true;
        break;
      }
      v += step;
      if (!(v > 0)) break;
    }
    iso.properties(P, v, u, h, s, dpdv, dpdt, cv, cp);
    return ok;
  }

  // Bracket the volume: Vmin has P(v) above the given P, Vmax below.
  double vmin = 0, vmax = 0;
  bool bracketed = false;
  if (phase == kWaterDense) {
    v = 0.001 * k.R * TK / P;
    for (int i = 0; i < kBracketStepLimit && !bracketed; ++i) {
      iso.pressure(1, v, Pv, dpdv, dummy);
      if (Pv < P) {
        vmax = v;
        v *= 0.5;
      } else {
        vmin = v;
        v *= 2.0;
      }
      bracketed = vmin != 0 && vmax != 0;
    }
  } else if (phase == kWaterLiquid || phase == kWaterSatLiquid) {
    v = liquid_volume(T);
    for (int i = 0; i < kBracketStepLimit && !bracketed; ++i) {
      iso.pressure(1, v, Pv, dpdv, dummy);
      if (Pv < P) {
        vmax = v;
        v *= 0.995;
      } else {
        vmin = v;
        v *= 1.005;
      }
      bracketed = vmin != 0 && vmax != 0;
    }
  } else {  // superheated vapour
    v = 0.001 * k.R * TK / P;
    int i = 0;
    for (; i < kBracketStepLimit; ++i) {
      iso.pressure(1, v, Pv, dpdv, dummy);
      if (!(Pv >= P)) break;
      vmin = v;
      v *= 1.005;
    }
    vmax = v;
    if (vmin == 0) {
      // A lower bound on the stable vapour side, from the saturated vapour.
      v = water_vapour_correlation(T);
      for (int j = 0; j < kBracketStepLimit; ++j) {
        iso.pressure(2, v, Pv, dpdv, dummy);
        if (dpdv >= 0) {
          v *= 1.005;
          continue;
        }
        if (Pv >= P) {
          vmin = v;
          break;
        }
        vmax = v;
        v *= 0.995;
      }
    }
    bracketed = vmin != 0 && i < kBracketStepLimit;
  }
  if (!bracketed) {
    iso.properties(P, v, u, h, s, dpdv, dpdt, cv, cp);
    return false;
  }

  // Safeguarded Newton iteration on P(v) = P inside [Vmin, Vmax].
  bool ok = false;
  v = 0.5 * (vmin + vmax);
  for (int pass = 1;; ++pass) {
    iso.pressure(2, v, Pv, dpdv, dummy);
    if (dpdv >= 0 || Pv <= 0) {
      // Unstable or meaningless point: move the bound on its side.
      if (phase == kWaterLiquid || phase == kWaterSatLiquid) vmax = v;
      if (phase == kWaterVapour) vmin = v;
      v = 0.5 * (vmin + vmax);
    } else {
      const double r = (Pv - P) / P;
      const double delta = -(Pv - P) / dpdv;
      double vn = v + delta;
      if (std::fabs(r) < k.tol) {
        if (vn >= vmin && vn <= vmax) v = vn;
        ok = true;
        break;
      }
      if (r > 0) vmin = v; else vmax = v;
      if (vn < vmin || vn > vmax) vn = 0.5 * (vmin + vmax);
      if (std::fabs(delta / v) < 1e-12) {
        // The step has stalled at the precision of the numbers: finish on
        // the stable side.
        double d2;
        iso.pressure(2, vn, Pv, d2, dummy);
        v = vn;
        if (d2 < 0) {
          ok = true;
          break;
        }
        continue;
      }
      v = vn;
    }
    if (pass >= kVolumePassLimit) break;
  }
  iso.properties(P, v, u, h, s, dpdv, dpdt, cv, cp);
  return ok;
}

bool stpv(double P, double v, double &T, double &u, double &h, double &s, double &dpdv,
          double &dpdt, double &cv, double &cp) {
  const WaterConstants &k = sdatac();
  bool ok = true;
  if (P >= k.Pc) {
    T = k.Tc;
  } else {
    double Ps = P, d;
    ok = stsatc(T, Ps, d);
  }
  bool converged = false;
  for (int pass = 0; ok && pass < kNewtonPassLimit; ++pass) {
    double Pv;
    sponly(3, Pv, v, T, dpdv, dpdt);
    const double dP = Pv - P;
    const double step = dP / dpdt;
    if (std::fabs(dP / P) < k.tol) {
      if (std::fabs(step) < 1e-6 * (T + BRIMO_ZERO_CELSIUS_K)) T -= step;
      converged = true;
      break;
    }
    T -= step;
    if (!std::isfinite(T)) break;
  }
  double Pv;
  spvt(Pv, v, T, u, h, s, dpdv, dpdt, cv, cp);
  return ok && converged;
}

}  // namespace brimo
