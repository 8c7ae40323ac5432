// Steam properties for moist air from the Keenan-Keyes-Hill-Moore (1969)
// fundamental equation (spvt): saturation pressure and the volume at a
// given (P, T) and phase by a safeguarded Newton iteration.
#include "nmoair.h"

#include <cmath>
#include <cstdio>

#include "subs_water.h"

namespace brimo {
namespace {

constexpr double kPc = 22.0893486063217;
constexpr double kTc = 374.136;
constexpr double kVc = 0.0031545741324921135;
constexpr double kPtp = 0.00061134386763595;
constexpr double kTtp = 0.01;
constexpr double kTmin = -40.0;
constexpr double kR = 0.46151;
constexpr double kStep = 0.005;
constexpr double kTol = 1e-7;
constexpr int kPassLimit = 1000;
constexpr int kBracketLimit = 20000;

// Vapour pressure above the liquid and sublimation pressure (kPa) of ice.
constexpr double kF[8] = {-741.9242, -29.721,  -11.55286, -0.8685635,
                          0.1094098, 0.439993, 0.2520658, 0.05218684};
constexpr double kB[6] = {0.61078, 0.050117, 0.0018524, 3.92e-05, 4.7517e-07, 2.5851e-09};

double liquidStart(double T) {
  const double X = std::cbrt(kTc - T);
  return kVc + X * (-0.0006385679994121299 +
                    X * (0.001196524542620525 +
                         X * (-0.0002541007752743736 +
                              X * (2.161999382759199e-05 + X * -8.063118358378354e-07)))) /
                   (1.0 + X * (-1.638425203747242 + X * 0.1627578062658324));
}

double vapourStart(double T) {
  if (T >= kTtp) {
    const double X = std::cbrt(kTc - T);
    const double X2 = X * X, X3 = X2 * X, X4 = X3 * X, X9 = X4 * X4 * X;
    const double N = 0.1548110335390485 * X + 0.1068691948254904 * X2 -
                     0.0168181251150088 * X3 + 0.003050201706916714 * X4 +
                     6.205181190355546e-09 * X9 * X;
    const double D = 1.0 + 0.04037878253844324 * X - 5.822124048913927e-09 * X9;
    return kVc * std::exp(N / D);
  }
  const double TK = T + 273.15;
  return ((((7.234954986785199e-11 * TK - 8.961672757582032e-08) * TK +
            4.280320506492583e-05) * TK - 0.00940879025749721) * TK + 0.7724282121809477) *
             TK + 12.87575780531681;
}

// Pressure and dP/dv of the equation at (v, T); the full evaluation.
void pressureAt(double v, double T, double &P, double &dPdv) {
  double u, h, s, dPdT, cv, cp;
  spvt(P, v, T, u, h, s, dPdv, dPdT, cv, cp);
}

}  // namespace

void sdata(double &Pc, double &Tc, double &vc, double &Ptp, double &Ttp, double &vIce,
           double &vLiquid, double &vVapour) {
  Pc = kPc;
  Tc = kTc;
  vc = kVc;
  Ptp = kPtp;
  Ttp = kTtp;
  vIce = 0.0010908;
  vLiquid = static_cast<double>(0.00100022554397583f);
  vVapour = 206.132164720241;
}

void spsat(double &T, double &P, double &dPdT) {
  double Pc, Tc, vc, Ptp, Ttp, vi, vl, vv;
  sdata(Pc, Tc, vc, Ptp, Ttp, vi, vl, vv);
  if (T < kTmin) T = kTmin;
  if (T > Tc) T = Tc;
  if (T < Ttp) {
    P = 0.001 * (kB[0] + T * (kB[1] + T * (kB[2] + T * (kB[3] + T * (kB[4] + T * kB[5])))));
    dPdT = 0.001 * (kB[1] + T * (2 * kB[2] + T * (3 * kB[3] + T * (4 * kB[4] + T * 5 * kB[5]))));
    return;
  }
  const double TK = T + 273.15;
  const double w = 0.65 - 0.01 * T;
  double F = kF[7], F1 = 7 * kF[7];
  for (int i = 6; i >= 0; --i) F = F * w + kF[i];
  for (int i = 6; i >= 1; --i) F1 = F1 * w + i * kF[i];
  P = Pc * std::exp(0.01 * (Tc - T) / TK * F);
  dPdT = 0.01 * P * (-0.01 * (Tc - T) / TK * F1 - (Tc + 273.15) / (TK * TK) * F);
}

bool svpt(double &P, double &v, const double &T, double &u, double &h, double &s,
          const int &phase, double &dPdv, double &dPdT, double &cv, double &cp) {
  if (phase < 1 || phase > 6) return false;
  double Pe = 0.0;  // the equation's pressure; the given P is kept
  if (T == kTc && P == kPc) {
    v = kVc;
    spvt(P, v, T, u, h, s, dPdv, dPdT, cv, cp);
    return true;
  }
  if (T > 373.0 && T <= kTc && (phase == 3 || phase == 4)) {
    if (phase == 3) v = 0.001 * (T > 374.0 ? 2.0221 * T - 753.37 : 0.371 * T - 135.87);
    else v = 0.001 * (T > 374.0 ? 688.15 - 1.8309 * T : 233.41 - 0.615 * T);
    spvt(Pe, v, T, u, h, s, dPdv, dPdT, cv, cp);
    return true;
  }
  if (phase == 6) {
    const double TK = T + 273.15;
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
    return true;
  }
  if (!(P > 0.0) || !std::isfinite(P) || !std::isfinite(T)) return false;

  const double TK = T + 273.15;
  const bool liquid = phase == 2 || phase == 3;
  const bool vapour = phase == 4 || phase == 5;
  double vmin = 0.0, vmax = 0.0;
  bool bracketed = false;
  if (phase == 1 || liquid) {
    const double down = phase == 1 ? 0.5 : 1.0 - kStep;
    const double up = phase == 1 ? 2.0 : 1.0 + kStep;
    v = phase == 1 ? 0.001 * kR * TK / P : liquidStart(T);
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
    v = 0.001 * kR * TK / P;
    int i = 0;
    for (; i < kBracketLimit; ++i) {
      pressureAt(v, T, Pe, dPdv);
      if (!(Pe >= P)) break;
      vmin = v;
      v *= 1.0 + kStep;
    }
    vmax = v;
    if (vmin == 0.0) {
      v = vapourStart(T);
      for (int j = 0; j < kBracketLimit; ++j) {
        pressureAt(v, T, Pe, dPdv);
        if (dPdv >= 0.0) {
          v *= 1.0 + kStep;
          continue;
        }
        if (Pe >= P) {
          vmin = v;
          break;
        }
        vmax = v;
        v *= 1.0 - kStep;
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
    if (pass % 100 == 0) std::printf("... PROCESSING %d\n", pass);
    if (dPdv >= 0.0 || Pe <= 0.0) {
      if (liquid) vmax = v;
      if (vapour) vmin = v;
      v = 0.5 * (vmin + vmax);
      continue;
    }
    const double r = (Pe - P) / P;
    if (std::fabs(r) < kTol) {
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
