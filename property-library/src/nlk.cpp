// Lee-Kesler equation of state for the simple and the reference fluid, the
// correlation of the saturation pressure, and the chart states built from
// them.  B. I. Lee and M. G. Kesler, AIChE Journal 21(3), 510-527 (1975),
// Table 1 for the constants.
#include "nlk.h"

#include <cmath>
#include <initializer_list>

namespace brimo {
namespace {

struct LkConstants {
  double b1, b2, b3, b4, c1, c2, c3, c4, d1, d2, beta, gamma, vc;
};

constexpr LkConstants kLk[2] = {
    {0.1181193, 0.265728, 0.15479, 0.030323, 0.0236744, 0.0186984, 0.0, 0.042724, 1.55488e-5,
     6.23689e-5, 0.65392, 0.060167, 0.2901},
    {0.2026579, 0.331511, 0.027655, 0.203488, 0.0313385, 0.0503618, 0.016901, 0.041577,
     4.8736e-5, 7.40336e-6, 1.226, 0.03754, 0.25513338},
};

// Saturation-pressure correlation, rows for omega^0, omega^1, omega^2:
// A, B, C, k.
constexpr double kPsat[3][4] = {
    {-1.815110542392346, -6.708118272565978, 0.9427598872115701, 3.0},
    {2.213099435434809, -12.98702563663239, 11.53585082587099, 2.0},
    {9.056326732021313, 1.759735352254352, 2.957430310966719, 2.0},
};

// Start volumes of the liquid and vapour branches: least-squares fits to
// each fluid's own saturated roots, Tr 0.30 to 0.999, X = (1 - Tr)^(1/3):
// liquid vc exp(sum c_k X^k), vapour vc exp(sum c_k X^k / Tr).
constexpr double kLiqStart[2][6] = {
    {-0.8439688945279884, -8.040023450764785, 34.07911114044635, -64.20684289817994,
     58.42862257879332, -21.03998217816785},
    {-1.892028356364827, 1.3658595142154455, -3.0060746408337264, 8.64045702638214,
     -12.281315777501858, 5.952114421288538},
};
constexpr double kVapStart[2][7] = {
    {0.5707672175024293, 9.532996975444775, -18.434286446672843, 8.632538263920553,
     44.331942422845806, -78.98781551220421, 40.697509671734466},
    {-0.5338671138934047, 30.516415275926292, -123.95037234055582, 281.96051057861956,
     -326.538955326034, 168.55197487412264, -18.494589470299882},
};

constexpr double kTol = 1e-7;
constexpr double kDenseStep = 0.0005;   // 0.05 %
constexpr double kBranchStep = 0.00025; // 0.025 %
// The walk from a branch's start to its spinodal begins with a step of
// kBranchStep; each step after it is kStepGrowth times the last, up to
// kMaxStep.  Far from the critical point the loop spans factors of volume
// far above 1 + kMaxStep and the walk brackets its end; the widest walk (a
// vapour start near Tr = 0.3 down to its spinodal, a factor of about 4e7 in
// volume) takes some 370 steps.  Near the critical point the loop is
// narrow: from 1 - Tr of about 2e-6 on a grown step can leap over it, and a
// start can lie beyond it on the other branch.  Such a walk finds no sign
// change: it is ended once past kWalkLow vc (shrinking) or kWalkHigh vc
// (growing), or where the equation no longer gives finite numbers, and the
// loop is then found from its middle instead (loopMiddle).  Every spinodal
// of either fluid for Tr from 0.3 to 1 lies between 0.36 vc and 67 vc, so
// no walk that brackets one reaches those bounds.  The bracket found is
// bisected to kTol.
constexpr double kStepGrowth = 1.5;
constexpr double kMaxStep = 0.05;
constexpr double kWalkLow = 0.1;
constexpr double kWalkHigh = 1000.0;
// Near the critical point dPr/dvr has a single maximum over the volumes
// kLoopLow vc to kLoopHigh vc, the middle of the unstable loop where there
// is one; both ends are stable.  The maximum is located by golden-section
// search to a relative width of kLoopTol.
constexpr double kLoopLow = 0.5;
constexpr double kLoopHigh = 2.0;
constexpr double kLoopTol = 1e-12;
// Pass limits: a walk's steps, and the passes of a Newton or bisection
// iteration, which halves the bracket at worst.
constexpr int kMaxSteps = 400000;
constexpr int kMaxIterations = 300;

double nextStep(double step) { return step * kStepGrowth < kMaxStep ? step * kStepGrowth : kMaxStep; }

struct State {
  double Pr, Z, FP, DH, DS, dPdv, extra;
};

State eval(int flag, double vr, double Tr) {
  State s{};
  zpvt(flag, s.Pr, vr, Tr, s.Z, s.FP, s.DH, s.DS, s.dPdv, s.extra);
  return s;
}

void writeMissing(double *const *outs, int n) {
  for (int i = 0; i < n; ++i) *outs[i] = kChartMissing;
}

// A point where the equation no longer gives finite numbers: vr * vr
// overflows (dPr/dvr then reads 0) or the terms in 1/vr^5 do.  Its sign of
// dPr/dvr says nothing about the loop.
bool offTheDoubles(double vr, const State &s) {
  return !std::isfinite(vr * vr) || !std::isfinite(s.Pr) || !std::isfinite(s.dPdv);
}

// The volume of largest dPr/dvr between kLoopLow vc and kLoopHigh vc, by
// golden-section search.
double loopMiddle(int flag, double Tr) {
  const double g = 0.5 * (std::sqrt(5.0) - 1.0);
  double a = kLoopLow * kLk[flag].vc, b = kLoopHigh * kLk[flag].vc;
  double c = b - g * (b - a), d = a + g * (b - a);
  double sc = eval(flag, c, Tr).dPdv, sd = eval(flag, d, Tr).dPdv;
  for (int pass = 0; pass < kMaxIterations && b - a > kLoopTol * a; ++pass) {
    if (sc > sd) {
      b = d;
      d = c;
      sd = sc;
      c = b - g * (b - a);
      sc = eval(flag, c, Tr).dPdv;
    } else {
      a = c;
      c = d;
      sc = sd;
      d = a + g * (b - a);
      sd = eval(flag, d, Tr).dPdv;
    }
  }
  return sc > sd ? c : d;
}

enum class SpinodalSearch { kFound, kNoLoop, kNotFound };

// The spinodal of zpeak.  kNoLoop: the isotherm has no unstable loop (just
// below Tr = 1, above the critical temperature of the fluid's own
// equation); kNotFound: no bracket, or above Tr = 1.
SpinodalSearch findSpinodal(int flag, double Tr, int mode, double &Pr, double &vr) {
  double vl, vg, vd;
  zinit(flag, Tr, vl, vg, vd);
  if (Tr > 1.0) return SpinodalSearch::kNotFound;
  double v = mode == 1 ? vl : vg;
  State s = eval(flag, v, Tr);
  const bool startStable = s.dPdv < 0.0;
  // Liquid side: larger volumes lead to the spinodal; vapour side: smaller.
  const bool grow = (mode == 1) == startStable;
  double vStable = v, vUnstable = v;
  bool bracketed = false;
  double h = kBranchStep;
  for (int step = 0; step < kMaxSteps; ++step, h = nextStep(h)) {
    const double vn = grow ? v * (1.0 + h) : v * (1.0 - h);
    if (grow ? vn > kWalkHigh * kLk[flag].vc : vn < kWalkLow * kLk[flag].vc) break;
    const State sn = eval(flag, vn, Tr);
    if (offTheDoubles(vn, sn)) break;
    if ((sn.dPdv < 0.0) != startStable) {
      vStable = startStable ? v : vn;
      vUnstable = startStable ? vn : v;
      bracketed = true;
      break;
    }
    v = vn;
  }
  if (!bracketed) {
    // The walk leapt over a narrow loop or began beyond it: bracket the
    // spinodal between the loop's middle and the stable end on its side.
    const double vm = loopMiddle(flag, Tr);
    const double vEnd = (mode == 1 ? kLoopLow : kLoopHigh) * kLk[flag].vc;
    if (!(eval(flag, vEnd, Tr).dPdv < 0.0)) return SpinodalSearch::kNotFound;
    if (!(eval(flag, vm, Tr).dPdv >= 0.0)) return SpinodalSearch::kNoLoop;
    vStable = vEnd;
    vUnstable = vm;
  }
  double vm = 0.5 * (vStable + vUnstable);
  for (int pass = 0; pass < kMaxIterations; ++pass) {
    vm = 0.5 * (vStable + vUnstable);
    if (std::fabs(vUnstable - vStable) / vm < kTol) break;
    s = eval(flag, vm, Tr);
    if (s.dPdv < 0.0) vStable = vm;
    else vUnstable = vm;
  }
  s = eval(flag, vm, Tr);
  Pr = s.Pr;
  vr = vm;
  return SpinodalSearch::kFound;
}

}  // namespace

void zdata(const int &flag, double &PC, double &TC, double &VC, double &PMAX, double &TMAX,
           double &TMIN) {
  PC = 1.0;
  TC = 1.0;
  VC = kLk[flag == 1 ? 1 : 0].vc;
  PMAX = 10.0;
  TMAX = 5.0;
  TMIN = 0.3;
}

void zpvt(const int &flag, double &Pr, const double &vr, const double &Tr, double &Z, double &FP,
          double &DH, double &DS, double &dPdv, double &extra) {
  const LkConstants &k = kLk[flag == 1 ? 1 : 0];
  const double T2 = Tr * Tr, T3 = T2 * Tr;
  const double B = k.b1 - k.b2 / Tr - k.b3 / T2 - k.b4 / T3;
  const double C = k.c1 - k.c2 / Tr + k.c3 / T3;
  const double D = k.d1 + k.d2 / Tr;
  const double v2 = vr * vr, v5 = v2 * v2 * vr;
  const double g = k.gamma / v2;
  const double e = std::exp(-g);
  Z = 1.0 + B / vr + C / v2 + D / v5 + k.c4 / (T3 * v2) * (k.beta + g) * e;
  Pr = Z * Tr / vr;
  dPdv = -(Tr / v2) * (1.0 + 2.0 * B / vr + 3.0 * C / v2 + 6.0 * D / v5 +
                       k.c4 / (T3 * v2) * e * (3.0 * k.beta + (5.0 - 2.0 * (k.beta + g)) * g));
  const double E = k.c4 / (2.0 * T3 * k.gamma) * (k.beta + 1.0 - (k.beta + 1.0 + g) * e);
  FP = Z > 0.0 ? Z - 1.0 - std::log(Z) + B / vr + C / (2.0 * v2) + D / (5.0 * v5) + E : 0.0;
  DH = -Tr * (Z - 1.0 - (k.b2 + 2.0 * k.b3 / Tr + 3.0 * k.b4 / T2) / (Tr * vr) -
              (k.c2 - 3.0 * k.c3 / T2) / (2.0 * Tr * v2) + k.d2 / (5.0 * Tr * v5) + 3.0 * E);
  DS = FP + DH / Tr;
  extra = E;
}

void zpsat(double &Prsat, const double &Tr, const double &omega) {
  if (Tr >= 1.0) {
    Prsat = 1.0;
    return;
  }
  double lnP = 0.0, w = 1.0;
  for (int n = 0; n < 3; ++n) {
    const double A = kPsat[n][0], B = kPsat[n][1], C = kPsat[n][2], kk = kPsat[n][3];
    lnP += w * (A * std::log(Tr) + B * (1.0 / Tr - Tr) +
                C * (std::pow(Tr, kk) - 1.0 + kk * kk * (1.0 - Tr)));
    w *= omega;
  }
  Prsat = std::exp(lnP);
}

void ztsat(const double &Pr, double &Tr, const double &omega) {
  double lo = 0.3, hi = 1.0;
  for (int pass = 0; pass < kMaxIterations; ++pass) {
    Tr = 0.5 * (lo + hi);
    double Ps = 0.0;
    zpsat(Ps, Tr, omega);
    if ((hi - lo) / Tr <= kTol || std::fabs(Ps - Pr) / Pr <= kTol) return;
    if (Ps >= Pr) hi = Tr;
    else lo = Tr;
  }
}

void zinit(const int &flag, const double &Tr, double &vliq, double &vvap, double &vdense) {
  const int f = flag == 1 ? 1 : 0;
  const double t = Tr < 0.3 ? 0.3 : (Tr > 4.0 ? 4.0 : Tr);
  vdense = f == 0 ? ((0.049272 - 0.0061412 * t) * t - 0.0031794) * t + 0.087669
                  : ((0.077106 - 0.010981 * t) * t - 0.023515) * t + 0.075399;
  if (Tr > 1.0) return;
  const double X = std::cbrt(1.0 - Tr);
  double sl = 0.0, sv = 0.0, p = 1.0;
  for (int k = 0; k < 7; ++k) {
    p *= X;
    if (k < 6) sl += kLiqStart[f][k] * p;
    sv += kVapStart[f][k] * p;
  }
  vliq = kLk[f].vc * std::exp(sl);
  vvap = kLk[f].vc * std::exp(sv / Tr);
}

bool zpeak(const int &flag, const double &Tr, double &Pr, double &vr, const int &mode) {
  return findSpinodal(flag == 1 ? 1 : 0, Tr, mode, Pr, vr) == SpinodalSearch::kFound;
}

bool zvpt(const int &flag, const double &Pr, double &vr, const double &Tr, double &Z,
          double &FP, double &DH, double &DS, double &dPdv, double &extra, int &phase) {
  const int f = flag == 1 ? 1 : 0;
  auto finish = [&](double v) {
    const State s = eval(f, v, Tr);
    vr = v;
    Z = s.Z;
    FP = s.FP;
    DH = s.DH;
    DS = s.DS;
    dPdv = s.dPdv;
    extra = s.extra;
    return true;
  };
  if (Tr == 1.0 && Pr == 1.0) {
    phase = 1;
    return finish(kLk[f].vc);
  }
  double vl, vg, vd;
  zinit(f, Tr, vl, vg, vd);
  double lower = 0.0, upper = 0.0;
  const auto denseBounds = [&] {
    double v = vd;
    bool haveUpper = false, found = false;
    for (int step = 0; step < kMaxSteps; ++step) {
      if (eval(f, v, Tr).Pr <= Pr) {
        upper = v;
        haveUpper = true;
        v *= 1.0 - kDenseStep;
      } else {
        lower = v;
        found = true;
        break;
      }
    }
    if (!found) return false;
    if (!haveUpper) {
      found = false;
      for (int step = 0; step < 2000; ++step) {
        v *= 2.0;
        if (eval(f, v, Tr).Pr <= Pr) {
          upper = v;
          found = true;
          break;
        }
        lower = v;
      }
      if (!found) return false;
    }
    return true;
  };
  // Just below Tr = 1, above the critical temperature of the fluid's own
  // equation (1 - 2.8e-7 for the simple fluid, 1 - 7.6e-8 for the reference
  // fluid), the isotherm has no unstable loop: its single state at each
  // pressure is that of the liquid and of the vapour branch alike, found as
  // on the dense branch.
  SpinodalSearch search = SpinodalSearch::kNotFound;
  double Psp = 0.0, vsp = 0.0;
  if (phase == 2 || phase == 3) search = findSpinodal(f, Tr, 1, Psp, vsp);
  else if (phase == 5 || phase == 6) search = findSpinodal(f, Tr, 2, Psp, vsp);
  else if (phase != 1) return false;
  if (phase == 1 || search == SpinodalSearch::kNoLoop) {
    if (!denseBounds()) return false;
  } else if (search != SpinodalSearch::kFound) {
    return false;
  } else if (phase == 2 || phase == 3) {
    if (Pr < Psp) return finish(vsp);
    upper = vsp;
    double v = vd < vsp ? vd : vsp;
    bool found = false;
    for (int step = 0; step < kMaxSteps; ++step) {
      const State s = eval(f, v, Tr);
      if (s.dPdv >= 0.0 || s.Pr < Pr) {
        if (s.dPdv < 0.0) upper = v;
        v *= 1.0 - kBranchStep;
      } else {
        lower = v;
        found = true;
        break;
      }
    }
    if (!found) return false;
  } else {
    if (Pr > Psp) return finish(vsp);
    lower = vsp;
    double v = 2.0 * vsp;
    bool found = false;
    for (int step = 0; step < kMaxSteps; ++step) {
      // Where v * v overflows (pressures below some 1e-154) the slope reads
      // 0 and no state is found: the walk would only go on to its last step.
      if (!std::isfinite(v * v)) return false;
      const State s = eval(f, v, Tr);
      if (s.dPdv >= 0.0) {
        v *= 1.0 + kBranchStep;
      } else if (s.Pr >= Pr) {
        lower = v;
        v *= 2.0;
      } else {
        upper = v;
        found = true;
        break;
      }
    }
    if (!found) return false;
  }

  // Safeguarded Newton iteration between the bounds.
  double v = 0.5 * (lower + upper);
  for (int pass = 0; pass < kMaxIterations; ++pass) {
    const State s = eval(f, v, Tr);
    const double dP = s.Pr - Pr;
    if (dP >= 0.0) lower = v;
    else upper = v;
    const double step = dP / s.dPdv;
    if (std::fabs(dP / Pr) < kTol || std::fabs(step / v) < kTol) return finish(v);
    v -= step;
    if (!(v > lower && v < upper)) v = 0.5 * (lower + upper);
  }
  return false;
}

namespace {

void zmtp_solve(double &Tr, double &Pr, const double &omega, int &phase, double &Z, double &DH,
                double &DS, double &FP, double &Z0, double &DH0, double &DS0, double &FP0,
                double &Z1, double &DH1, double &DS1, double &FP1) {
  double *const outs[12] = {&Z, &DH, &DS, &FP, &Z0, &DH0, &DS0, &FP0, &Z1, &DH1, &DS1, &FP1};
  if (!std::isfinite(Tr) || !std::isfinite(Pr) || !std::isfinite(omega)) {
    phase = 0;
    writeMissing(outs, 12);
    return;
  }
  if (Tr < 0.3) Tr = 0.3;
  if (Tr > 5.0) Tr = 5.0;
  if (Pr <= 0.0) Pr = 1.0;
  if (Pr > 10.0) Pr = 10.0;
  if (Tr >= 1.0) {
    phase = 1;
  } else {
    double Prsat = 0.0;
    zpsat(Prsat, Tr, omega);
    if (Pr > Prsat) phase = 2;
    else if (Pr < Prsat) phase = 5;
    else {
      // On the saturation line the state is not defined by (Tr, Pr).
      phase = 0;
      writeMissing(outs, 12);
      return;
    }
  }
  double r[2][4];
  for (int f = 0; f < 2; ++f) {
    double vr, dPdv, extra;
    int code = phase;
    if (!zvpt(f, Pr, vr, Tr, r[f][0], r[f][3], r[f][1], r[f][2], dPdv, extra, code)) {
      phase = 0;
      writeMissing(outs, 12);
      return;
    }
    if (code == 1) phase = 1;
  }
  for (int i = 0; i < 4; ++i) {
    const double dev = (r[1][i] - r[0][i]) / kOmegaRef;
    *outs[4 + i] = r[0][i];
    *outs[8 + i] = dev;
    *outs[i] = r[0][i] + omega * dev;
  }
}

void zmtpx_solve(int &option, double &Tr, double &Pr, const double &omega, double &x,
                 int &phase, double *out) {
  auto missing = [&] {
    phase = 0;
    for (int i = 0; i < 32; ++i) out[i] = kChartMissing;
  };
  // Option 2 gives Pr and writes Tr; option 1 (and any other value, which
  // falls back to it) gives Tr and writes Pr: only the given one is read.
  const double given = option == 2 ? Pr : Tr;
  if (!std::isfinite(given) || !std::isfinite(omega) || !std::isfinite(x)) {
    missing();
    return;
  }
  if (x < 0.0) x = 0.0;
  if (x > 1.0) x = 1.0;
  if (option == 1) {
    if (Tr < 0.3) Tr = 0.3;
    if (Tr > 1.0) Tr = 1.0;
  } else {
    if (Pr <= 0.0 || Pr > 1.0) Pr = 1.0;
  }
  if (option != 1 && option != 2) {
    // The option falls back to a given Tr, which is then held to its range
    // too (it was not checked above).
    option = 1;
    if (Tr < 0.3) Tr = 0.3;
    if (Tr > 1.0) Tr = 1.0;
  }

  // liq[f][i], vap[f][i]: Z, DH, DS, FP of fluid f (0 simple, 1 reference).
  double liq[2][4], vap[2][4];
  if ((option == 1 && Tr == 1.0) || (option == 2 && Pr == 1.0)) {
    phase = 1;
    Tr = 1.0;
    Pr = 1.0;
    for (int f = 0; f < 2; ++f) {
      const State s = eval(f, kLk[f].vc, 1.0);
      const double q[4] = {s.Z, s.DH, s.DS, s.FP};
      for (int i = 0; i < 4; ++i) liq[f][i] = vap[f][i] = q[i];
    }
  } else {
    if (option == 1) zpsat(Pr, Tr, omega);
    else ztsat(Pr, Tr, omega);
    for (int f = 0; f < 2; ++f) {
      double Pl, vl, Pg, vg;
      if (!zpeak(f, Tr, Pl, vl, 1) || !zpeak(f, Tr, Pg, vg, 2)) {
        missing();
        return;
      }
      double vr, dPdv, extra;
      int code = 3;
      const double PrL = Pr > Pl ? Pr : Pl;
      if (!zvpt(f, PrL, vr, Tr, liq[f][0], liq[f][3], liq[f][1], liq[f][2], dPdv, extra, code)) {
        missing();
        return;
      }
      code = 5;
      const double PrG = Pr < Pg ? Pr : Pg;
      if (!zvpt(f, PrG, vr, Tr, vap[f][0], vap[f][3], vap[f][1], vap[f][2], dPdv, extra, code)) {
        missing();
        return;
      }
      phase = code;
    }
  }

  // Both phases share the vapour's fugacity at saturation.
  liq[0][3] = vap[0][3];
  double devL[4], devG[4], satL[4], satG[4];
  for (int i = 0; i < 4; ++i) {
    devL[i] = (liq[1][i] - liq[0][i]) / kOmegaRef;
    devG[i] = (vap[1][i] - vap[0][i]) / kOmegaRef;
  }
  devL[3] = devG[3];
  for (int i = 0; i < 4; ++i) {
    satL[i] = liq[0][i] + omega * devL[i];
    satG[i] = vap[0][i] + omega * devG[i];
    out[4 + i] = satL[i];
    out[8 + i] = satG[i] - satL[i];
    out[12 + i] = satG[i];
    out[16 + i] = liq[0][i];
    out[20 + i] = devL[i];
    out[24 + i] = vap[0][i];
    out[28 + i] = devG[i];
    out[i] = satL[i] + x * (satG[i] - satL[i]);
  }
  out[3] = satG[3];
}

}  // namespace

bool chart_omega(double omega) { return omega > kOmegaMin && omega < kOmegaMax; }

void zmtp(double &Tr, double &Pr, const double &omega, int &phase, double &Z, double &DH,
          double &DS, double &FP, double &Z0, double &DH0, double &DS0, double &FP0, double &Z1,
          double &DH1, double &DS1, double &FP1) {
  double *const outs[12] = {&Z, &DH, &DS, &FP, &Z0, &DH0, &DS0, &FP0, &Z1, &DH1, &DS1, &FP1};
  const double Tr_in = Tr, Pr_in = Pr;
  phase = 0;
  if (chart_omega(omega))
    zmtp_solve(Tr, Pr, omega, phase, Z, DH, DS, FP, Z0, DH0, DS0, FP0, Z1, DH1, DS1, FP1);
  // A state has finite values and a positive Z, for the fluid and the
  // simple fluid alike.
  bool ok = phase != 0 && Z > 0.0 && Z0 > 0.0;
  for (int i = 0; ok && i < 12; ++i) ok = std::isfinite(*outs[i]);
  if (!ok) {
    phase = 0;
    writeMissing(outs, 12);
    Tr = Tr_in;
    Pr = Pr_in;
  }
}

void zmtpx(int &option, double &Tr, double &Pr, const double &omega, double &x, int &phase,
           double *out) {
  const int option_in = option;
  const double Tr_in = Tr, Pr_in = Pr, x_in = x;
  phase = 0;
  if (chart_omega(omega)) zmtpx_solve(option, Tr, Pr, omega, x, phase, out);
  // Z of the mixture, of both saturated phases and of the simple fluid's
  // saturated phases must be positive; the vapour-minus-liquid group and the
  // deviations may have either sign.
  bool ok = phase != 0;
  for (int i = 0; ok && i < 32; ++i) ok = std::isfinite(out[i]);
  for (int i : {0, 4, 12, 16, 24}) ok = ok && out[i] > 0.0;
  // Below the critical point a saturation lies at 0 < Pr < 1: the vapour
  // pressure correlation, taken at a negative omega far from the one it was
  // fitted for, gives pressures above Pc (or none) at some Tr.
  if (phase == 5) ok = ok && Pr > 0.0 && Pr < 1.0;
  if (!ok) {
    phase = 0;
    for (int i = 0; i < 32; ++i) out[i] = kChartMissing;
    option = option_in;
    Tr = Tr_in;
    Pr = Pr_in;
    x = x_in;
  }
}

}  // namespace brimo
