// Ideal-gas species: statistical-thermodynamics formulas (translation, rigid
// rotation, harmonic vibration, electronic levels) plus Chebyshev
// corrections fitted over two temperature ranges.
#include "ngas.h"

#include <cmath>

#include "subs_units.h"

namespace brimo {
namespace {

constexpr double kR = 8.3144125;  // kJ/(kmol K)

struct Level {
  double g, theta;
};
struct Mode {
  double theta, d;
};

// Enthalpy relative to the sensible enthalpy at 298.15 K (H0) and entropy
// with its constant C:  h = R T (a + Uv + Ue) - H0, s0 = R (a ln T + C + Sv + Se).
void statistical(const double &T, double a, const Mode *modes, int nmodes, double g0,
                 const Level *levels, int nlevels, double H0, double C, double &h,
                 double &s0) {
  double ue = 0.0, se = 0.0;
  if (nlevels > 0) {
    double ze = g0, sum = 0.0;
    for (int i = 0; i < nlevels; ++i) {
      const double x = levels[i].theta / T;
      const double e = std::exp(-x);
      ze += levels[i].g * e;
      sum += levels[i].g * x * e;
    }
    ue = sum / ze;
    se = std::log(ze) + ue;
  }
  double uv = 0.0, lv = 0.0;
  for (int i = 0; i < nmodes; ++i) {
    const double x = modes[i].theta / T;
    uv += modes[i].d * x / std::expm1(x);
    lv += modes[i].d * std::log(-std::expm1(-x));
  }
  const double sv = uv - lv;
  h = kR * T * (a + uv + ue) - H0;
  s0 = kR * (a * std::log(T) + C + sv + se);
}

// Range breaks of the corrections (K): entropy and enthalpy.
constexpr double kSBreak[13] = {1500, 3000, 2000, 1000, 2500, 2500, 2000,
                                2000, 500,  2500, 1000, 500,  1500};
constexpr double kHBreak[13] = {1500, 3000, 3000, 1000, 2500, 3000, 2000,
                                2500, 500,  2500, 1000, 500,  1500};
constexpr double kMolarMass[13] = {28.0134, 14.007, 31.9988, 16.0,  44.01,  28.01,  18.015,
                                   17.007,  2.016,  1.008,   30.006, 46.005, 12.011};

// 101.325 kPa held in single precision, in psia.
const double kPrefEnglish = static_cast<double>(101.325f) / 6.89475729318;

}  // namespace

void n2(const double &T, double &h, double &s0) {
  static const Mode m[] = {{3392, 1}};
  statistical(T, 3.5, m, 1, 0, nullptr, 0, 8677, 3.0981, h, s0);
}
void n(const double &T, double &h, double &s0) {
  static const Level l[] = {{10, 27666}};
  statistical(T, 2.5, nullptr, 0, 4, l, 1, 6197, 2.8076, h, s0);
}
void o2(const double &T, double &h, double &s0) {
  static const Mode m[] = {{2273.6, 1}};
  static const Level l[] = {{2, 11340.5}, {1, 18878}};
  statistical(T, 3.5, m, 1, 3, l, 2, 8686, 3.6213, h, s0);
}
void o(const double &T, double &h, double &s0) {
  static const Level l[] = {{3, 228.05}, {1, 325.89}, {5, 22830}};
  statistical(T, 2.5, nullptr, 0, 5, l, 3, 6726, 3.0071, h, s0);
}
void co2(const double &T, double &h, double &s0) {
  static const Mode m[] = {{1932, 1}, {960, 2}, {3380, 1}};
  statistical(T, 3.5, m, 3, 0, nullptr, 0, 9366, 5.4062, h, s0);
}
void co(const double &T, double &h, double &s0) {
  static const Mode m[] = {{3121, 1}};
  statistical(T, 3.5, m, 1, 0, nullptr, 0, 8677, 3.8247, h, s0);
}
void h2o(const double &T, double &h, double &s0) {
  static const Mode m[] = {{5261.8, 1}, {2294.3, 1}, {5403.8, 1}};
  statistical(T, 4.0, m, 3, 0, nullptr, 0, 9924, -0.10438, h, s0);
}
void oh(const double &T, double &h, double &s0) {
  static const Mode m[] = {{5374, 1}};
  static const Level l[] = {{2, 201}};
  statistical(T, 3.5, m, 1, 2, l, 1, 9240, 0.7955, h, s0);
}
void h2(const double &T, double &h, double &s0) {
  static const Mode m[] = {{6338, 1}};
  statistical(T, 3.5, m, 1, 0, nullptr, 0, 8676, -4.2648, h, s0);
}
void xh(const double &T, double &h, double &s0) {
  static const Level l[] = {{8, 118353}};
  statistical(T, 2.5, nullptr, 0, 2, l, 1, 6197, -1.1453, h, s0);
}
void no1(const double &T, double &h, double &s0) {
  static const Mode m[] = {{2738.9, 1}};
  static const Level l[] = {{2, 174.2}};
  statistical(T, 3.5, m, 1, 2, l, 1, 9197, 4.0543, h, s0);
}
void no2(const double &T, double &h, double &s0) {
  static const Mode m[] = {{1953.6, 1}, {1088.4, 1}, {2396.3, 1}};
  statistical(T, 4.0, m, 3, 0, nullptr, 0, 10187, 5.927, h, s0);
}
// Graphite: the corrections carry the whole value.
void c(const double &, double &h, double &s0) {
  h = 0.0;
  s0 = 0.0;
}

double fcheby(const int &k, const double &T, const double &a, const double &b) {
  const double x = (2.0 * T - a - b) / (b - a);
  const double x2 = x * x;
  switch (k) {
    case 1: return 1.0;
    case 2: return x;
    case 3: return 2.0 * x2 - 1.0;
    case 4: return (4.0 * x2 - 3.0) * x;
    case 5: return (8.0 * x2 - 8.0) * x2 + 1.0;
    case 6: return ((16.0 * x2 - 20.0) * x2 + 5.0) * x;
    case 7: return ((32.0 * x2 - 48.0) * x2 + 18.0) * x2 - 1.0;
    case 8: return (((64.0 * x2 - 112.0) * x2 + 56.0) * x2 - 7.0) * x;
    case 9: return (((128.0 * x2 - 256.0) * x2 + 160.0) * x2 - 32.0) * x2 + 1.0;
    case 10: return ((((256.0 * x2 - 576.0) * x2 + 432.0) * x2 - 120.0) * x2 + 9.0) * x;
    default: return 0.0;
  }
}

double ycheby(const int &n, const double *coef, const double &T, const double &a,
              const double &b) {
  double y = 0.0;
  for (int k = 1; k <= n; ++k) y += coef[k - 1] * fcheby(k, T, a, b);
  return y;
}

void corrct(const int &species, const double &T, double &dh, double &ds) {
  const int i = (species >= 1 && species <= 13) ? species - 1 : 12;
  const double sb = kSBreak[i], hb = kHBreak[i];
  ds = (T <= sb) ? ycheby(6, CS1I[i], T, kNgasTmin, sb) : ycheby(6, CS2I[i], T, sb, kNgasTmax);
  dh = (T <= hb) ? ycheby(6, CH1I[i], T, kNgasTmin, hb) : ycheby(6, CH2I[i], T, hb, kNgasTmax);
}

void nsubst(const int &species, const double &T, double &h, double &s0) {
  switch (species) {
    case 1: n2(T, h, s0); break;
    case 2: n(T, h, s0); break;
    case 3: o2(T, h, s0); break;
    case 4: o(T, h, s0); break;
    case 5: co2(T, h, s0); break;
    case 6: co(T, h, s0); break;
    case 7: h2o(T, h, s0); break;
    case 8: oh(T, h, s0); break;
    case 9: h2(T, h, s0); break;
    case 10: xh(T, h, s0); break;
    case 11: no1(T, h, s0); break;
    case 12: no2(T, h, s0); break;
    default: c(T, h, s0); break;
  }
  double dh = 0.0, ds = 0.0;
  corrct(species, T, dh, ds);
  h += dh;
  s0 += ds;
}

double fhhst(const int &species, const double &T, const double &target) {
  double h = 0.0, s = 0.0;
  nsubst(species, T, h, s);
  return h - target;
}

double fshst(const int &species, const double &T, const double &target) {
  double h = 0.0, s = 0.0;
  nsubst(species, T, h, s);
  return s - target;
}

void bisect(NgasResidual residual, double lower, double upper, const double &tolT,
            const double &tolF, double &root, double &froot, const int &species,
            const double &target, int &flag) {
  flag = 0;
  double fl = residual(species, lower, target);
  const double fu = residual(species, upper, target);
  if (!(fl * fu <= 0.0)) {
    flag = 7;
    return;
  }
  for (int step = 0; step < 5000; ++step) {
    root = 0.5 * (lower + upper);
    froot = residual(species, root, target);
    if (upper - lower <= tolT || std::fabs(froot) <= tolF) return;
    if (fl * froot <= 0.0) {
      upper = root;
    } else {
      lower = root;
      fl = froot;
    }
  }
  flag = 7;
}

void nhst(const int &species, double &h, double &s0, double &T, const int &mode) {
  double froot = 0.0;
  int flag = 0;
  if (mode == 2)
    bisect(fhhst, kNgasTmin, kNgasTmax, 0.01, 0.1, T, froot, species, h, flag);
  else
    bisect(fshst, kNgasTmin, kNgasTmax, 0.01, 0.0001, T, froot, species, s0, flag);
  nsubst(species, T, h, s0);
}

void xcnvrt(const int &kind, double &value, const int &code) {
  double f = 1.0;
  switch (kind) {
    case 1: case 3: f = 2.326; break;
    case 2: case 4: f = 4.1868; break;
    case 5: f = 6.89475729318; break;
    default: return;
  }
  if (code == 1 || code == 2) value *= f;
  else if (code == 3 || code == 4) value /= f;
}

void mws(const int &species, double &M) {
  if (species >= 1 && species <= 13) M = kMolarMass[species - 1];
}

void rconst(const int &code, double &R) {
  R = kR;
  if (code == 3 || code == 4) R /= 4.1868;
}

void ngas(const int &species, const int &input, const int &scale, double &T, double &u,
          double &h, double &s0, double &M, double &R, double &Pref, int &status) {
  status = 0;
  if (species < 1 || species > 12 || input < 1 || input > 3 || scale < 1 || scale > 4) {
    status = 4;
    return;
  }
  // A given value that is not a number (or infinite) cannot be held to the
  // range: refused like an invalid code, outputs untouched.
  const double given = input == 1 ? T : (input == 2 ? h : s0);
  if (!std::isfinite(given)) {
    status = 4;
    return;
  }
  const bool english = scale >= 3;
  rconst(1, R);
  mws(species, M);

  double TK = T;
  if (input == 1) {
    tcnvrt(TK, scale, 2);
    // A range end given in another scale than kelvin (-173.15 C) is that
    // end, not the value an ulp beyond it; beyond by more, held there.
    bool held = false;
    TK = kelvin_in_range(TK, T, scale, kNgasTmin, kNgasTmax, &held);
    if (held) status = 1;
    nsubst(species, TK, h, s0);
  } else {
    double hlo, slo, hhi, shi;
    nsubst(species, kNgasTmin, hlo, slo);
    nsubst(species, kNgasTmax, hhi, shi);
    double target = given;
    if (english) {
      xcnvrt(input == 2 ? 1 : 2, target, 1);
      if (input == 3) target += R * std::log(1.01325);
    }
    const double lo = input == 2 ? hlo : slo;
    const double hi = input == 2 ? hhi : shi;
    if (target > hi) {
      status = 1;
      TK = kNgasTmax;
      h = hhi;
      s0 = shi;
    } else if (target < lo) {
      status = 1;
      TK = kNgasTmin;
      h = hlo;
      s0 = slo;
    } else {
      if (input == 2) h = target;
      else s0 = target;
      nhst(species, h, s0, TK, input);
    }
  }
  u = h - R * TK;
  T = TK;
  tcnvrt(T, 2, scale);
  Pref = 0.1;
  if (english) {
    Pref = kPrefEnglish;
    s0 -= R * std::log(1.01325);
    xcnvrt(1, h, 3);
    xcnvrt(1, u, 3);
    xcnvrt(2, s0, 3);
  }
}

}  // namespace brimo
