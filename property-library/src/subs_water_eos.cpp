// The fundamental equation of water and steam: a Helmholtz function
//   psi(rho, T) = psi0(T) + R T [ln rho + rho Q(rho, tau)],  tau = 1000 / TK,
// after J. H. Keenan, F. G. Keyes, P. G. Hill and J. G. Moore, "Steam Tables",
// Wiley, New York (1969).  rho is in g/cm3.
#include <cmath>

#include "subs_water.h"

namespace brimo {

namespace {

// The calling thread's latest evaluation of the equation at (v, T).
struct LatestEvaluation {
  double v, T, dpdv, cv, cp;
};
thread_local LatestEvaluation g_latest{-1.0, 0.0, 0.0, 0.0, 0.0};

constexpr WaterConstants kWater = {
    22.0893486063217,         // Pc, MPa
    374.136,                  // Tc, C
    0.0031545741324921135,    // vc, m3/kg (1/317)
    0.00061134386763595,      // Ptp, MPa
    0.01,                     // Ttp, C
    -40.0,                    // Tmin, C
    // Pmin: the sublimation polynomial at -40 C (kPa to MPa).
    0.001 * (0.61078 + -40.0 * (0.050117 + -40.0 * (0.0018524 + -40.0 * (3.92e-05 +
             -40.0 * (4.7517e-07 + -40.0 * 2.5851e-09))))),
    0.46151,                  // R, kJ/(kg K)
    1e-7,                     // tolerance
    0.005,                    // relative step
    // Ptop: the equation was fitted to measurements up to 100 MPa; beyond
    // it its liquid's heat capacities stray (cp at 25 C is 40 % low at 500
    // MPa) and turn negative from about 700 MPa, and the model has no solid
    // but the saturated one.
    100.0,
};

constexpr double kTauC = 1.544912;  // 1000 / Tc in K
constexpr double kTauA = 2.5;       // columns 2..7
constexpr double kE = 4.8;
constexpr double kR = 0.46151;

// A(i, j), i = 1..10 rows, j = 1..7 columns (stored [j][i]).
constexpr double kA[7][10] = {
    {29.492937, -132.13917, 274.64632, -360.93828, 342.18431, -244.50042, 155.18535,
     5.9728487, -410.30848, -416.0586},
    {-5.198586, 7.7779182, -33.301902, -16.254622, -177.31074, 127.48742, 137.46153,
     155.97836, 337.3118, -209.88866},
    {6.8335354, -26.149751, 65.326396, -26.181978, 0, 0, 0, 0, -137.46618, -733.96848},
    {-0.1564104, -0.72546108, -9.2734289, 4.312584, 0, 0, 0, 0, 6.7874983, 10.401717},
    {-6.3972405, 26.409282, -47.740374, 56.32313, 0, 0, 0, 0, 136.87317, 645.8188},
    {-3.9661401, 15.453061, -29.14247, 29.568796, 0, 0, 0, 0, 79.84797, 399.1757},
    {-0.69048554, 2.7407416, -5.102807, 3.9636085, 0, 0, 0, 0, 13.041253, 71.531353},
};

// Ideal-gas constants C1..C8 (TK in K, kJ/kg).
constexpr double kC[8] = {1857.065, 3.22912, -0.000419465, 3.66649e-08,
                          -2.05516e-11, 4.85233e-15, 46.0, -1.011249};

// Reference offsets that put u and s of the triple-point liquid at zero.
constexpr double kUOffset = 0.01459551639407719;
constexpr double kSOffset = 5.353064160473764e-05;

// One column with e = exp(-E rho) supplied (the same for every column).
inline void column(double rho, int j, double e, double &Q, double &dQ, double &d2Q) {
  const double *a = kA[j - 1];
  const double d = rho - (j == 1 ? 0.634 : 1.0);
  const int n = j <= 2 ? 8 : 4;
  // Sums over rows 2..n of A(i, j) d^(i-1) and their two d-derivatives.
  double q = a[0], dq = 0.0, d2q = 0.0;
  double dk = 1.0;  // d^(i-1) for i = 1
  double dkm1 = 0.0, dkm2 = 0.0;
  for (int i = 2; i <= n; ++i) {
    dkm2 = dkm1;
    dkm1 = dk;
    dk *= d;  // d^(i-1)
    q += a[i - 1] * dk;
    dq += (i - 1) * a[i - 1] * dkm1;
    if (i >= 3) d2q += (i - 1) * (i - 2) * a[i - 1] * dkm2;
  }
  const double g = a[8] + a[9] * rho;
  Q = q + e * g;
  dQ = dq + e * (a[9] - kE * g);
  d2Q = d2q + kE * e * (kE * g - 2.0 * a[9]);
}

// Column 1's polynomial, sum A(i, 1) (rho - 0.634)^(i-1), re-expanded in
// d = rho - 1 so that it joins the other columns' sum.
struct Shifted {
  double c[8];
};
constexpr Shifted column1_in_d() {
  Shifted r{};
  constexpr double s = 1.0 - 0.634;  // (rho - 0.634) = d + s
  for (int k = 0; k < 8; ++k) {
    double binom = 1.0, sp = 1.0;  // C(i, k) and s^(i-k) for i = k
    for (int i = k; i < 8; ++i) {
      r.c[k] += kA[0][i] * binom * sp;
      binom = binom * (i + 1) / (i + 1 - k);
      sp *= s;
    }
  }
  return r;
}
constexpr Shifted kColumn1 = column1_in_d();

// p(x) = c[0] + c[1] x + ... + c[N-1] x^(N-1) and its first two derivatives.
template <int N>
inline void horner2(const double *c, double x, double &p, double &p1, double &p2) {
  p = c[N - 1];
  p1 = 0.0;
  p2 = 0.0;
  for (int k = N - 2; k >= 0; --k) {
    p2 = p2 * x + p1;
    p1 = p1 * x + p;
    p = p * x + c[k];
  }
  p2 *= 2.0;
}

// p(x) and its first four derivatives.
template <int N>
inline void horner4(const double *c, double x, double (&p)[5]) {
  p[0] = c[N - 1];
  p[1] = p[2] = p[3] = p[4] = 0.0;
  for (int k = N - 2; k >= 0; --k) {
    p[4] = p[4] * x + p[3];
    p[3] = p[3] * x + p[2];
    p[2] = p[2] * x + p[1];
    p[1] = p[1] * x + p[0];
    p[0] = p[0] * x + c[k];
  }
  p[2] *= 2.0;
  p[3] *= 6.0;
  p[4] *= 24.0;
}

// p(x) and its first derivative.
template <int N>
inline void horner1(const double *c, double x, double &p, double &p1) {
  p = c[N - 1];
  p1 = 0.0;
  for (int k = N - 2; k >= 0; --k) {
    p1 = p1 * x + p;
    p = p * x + c[k];
  }
}

}  // namespace

// The sums over the columns at one density (Q and its derivatives in rho
// and tau).
struct WaterIsotherm::Sums {
  double Q, Qr, Qrr, Qt, Qrt, Qtt, Qrrr, Qrrrr;
};

WaterIsotherm::WaterIsotherm(double T) : T_(T), TK_(T + BRIMO_ZERO_CELSIUS_K) {
  tau_ = 1000.0 / TK_;
  const double f = tau_ - kTauC;
  const double t = tau_ - kTauA;
  // Weights of columns 2..7 (m = j - 2) in Q = q1 + f sum_m q_m t^m and in
  // its first two tau-derivatives.
  const double t2 = t * t, t3 = t2 * t, t4 = t3 * t, t5 = t4 * t;
  const double wq[6] = {f, f * t, f * t2, f * t3, f * t4, f * t5};
  const double wt[6] = {1.0, t + f, t2 + 2.0 * f * t, t3 + 3.0 * f * t2, t4 + 4.0 * f * t3,
                        t5 + 5.0 * f * t4};
  const double wtt[6] = {0.0,          2.0,
                         4.0 * t + 2.0 * f,         6.0 * t2 + 6.0 * f * t,
                         8.0 * t3 + 12.0 * f * t2, 10.0 * t4 + 20.0 * f * t3};
  // Column 1 (weight 1 in Q), rows 1..8 of column 2 and rows 1..4 of
  // columns 3..7 (the others are 0).
  for (int i = 0; i < 8; ++i) {
    q_[i] = kColumn1.c[i] + wq[0] * kA[1][i];
    qt_[i] = wt[0] * kA[1][i];
  }
  for (int i = 0; i < 4; ++i) {
    double a = 0.0, b = 0.0, c = 0.0;
    for (int m = 1; m < 6; ++m) {
      a += wq[m] * kA[m + 1][i];
      b += wt[m] * kA[m + 1][i];
      c += wtt[m] * kA[m + 1][i];
    }
    q_[i] += a;
    qt_[i] += b;
    qtt_[i] = c;
  }
  // The exponential term, rows 9 and 10 of every column; column 1's has
  // weight 1 in Q.
  for (int i = 0; i < 2; ++i) {
    double a = kA[0][8 + i], b = 0.0, c = 0.0;
    for (int m = 0; m < 6; ++m) {
      a += wq[m] * kA[m + 1][8 + i];
      b += wt[m] * kA[m + 1][8 + i];
      c += wtt[m] * kA[m + 1][8 + i];
    }
    g_[i] = a;
    gt_[i] = b;
    gtt_[i] = c;
  }
}

void WaterIsotherm::sums(double rho, Extra extra, Sums &r, Exponent exponent) const {
  // Close to the latest exponent taken by exp, exp(y) = 1 + y + ... +
  // y^5/120 (the next term is below 1e-17) from it: the same value to
  // rounding.  The anchor stays, so the series never compounds.
  const double y = -kE * (rho - rho_e_);
  double e;
  if (exponent == Exponent::kFromNearby && std::fabs(y) < 1e-3) {
    e = e_ * (1.0 + y * (1.0 + y * (0.5 + y * (1.0 / 6 + y * (1.0 / 24 + y * (1.0 / 120))))));
  } else {
    e = std::exp(-kE * rho);
    rho_e_ = rho;
    e_ = e;
  }
  const double d = rho - 1.0;
  const double g = g_[0] + g_[1] * rho;
  if (extra == Extra::kHigherRho) {
    // d^k/drho^k of e g is (-E)^k e (g - k g1 / E).
    double p[5];
    horner4<8>(q_, d, p);
    r.Q = p[0] + e * g;
    r.Qr = p[1] + e * (g_[1] - kE * g);
    r.Qrr = p[2] + kE * e * (kE * g - 2.0 * g_[1]);
    r.Qrrr = p[3] + kE * kE * e * (3.0 * g_[1] - kE * g);
    r.Qrrrr = p[4] + kE * kE * kE * e * (kE * g - 4.0 * g_[1]);
    return;
  }
  double p, p1, p2;
  horner2<8>(q_, d, p, p1, p2);
  r.Q = p + e * g;
  r.Qr = p1 + e * (g_[1] - kE * g);
  r.Qrr = p2 + kE * e * (kE * g - 2.0 * g_[1]);
  if (extra != Extra::kTau) return;
  double pt, pt1, ptt;
  horner1<8>(qt_, d, pt, pt1);
  ptt = ((qtt_[3] * d + qtt_[2]) * d + qtt_[1]) * d + qtt_[0];
  const double gt = gt_[0] + gt_[1] * rho;
  r.Qt = pt + e * gt;
  r.Qrt = pt1 + e * (gt_[1] - kE * gt);
  r.Qtt = ptt + e * (gtt_[0] + gtt_[1] * rho);
}

void WaterIsotherm::pressure(int level, double v, double &P, double &dpdv,
                             double &dpdt) const {
  const double rho = 0.001 / v;
  Sums r;
  sums(rho, level != 1 && level != 2 ? Extra::kTau : Extra::kNone, r);
  P = rho * kR * TK_ * (1.0 + rho * r.Q + rho * rho * r.Qr);
  if (level == 1) return;
  const double dpdrho =
      kR * TK_ * (1.0 + 2.0 * rho * r.Q + 4.0 * rho * rho * r.Qr + rho * rho * rho * r.Qrr);
  dpdv = -1000.0 * rho * rho * dpdrho;
  if (level == 2) return;
  dpdt = rho * kR * (1.0 + rho * r.Q + rho * rho * r.Qr - rho * tau_ * (r.Qt + rho * r.Qrt));
}

void WaterIsotherm::pressure_in_rho(double rho, double &P, double (&dP)[3]) const {
  Sums r;
  sums(rho, Extra::kHigherRho, r);
  const double RT = kR * TK_, rho2 = rho * rho, rho3 = rho2 * rho;
  P = rho * RT * (1.0 + rho * r.Q + rho2 * r.Qr);
  dP[0] = RT * (1.0 + 2.0 * rho * r.Q + 4.0 * rho2 * r.Qr + rho3 * r.Qrr);
  dP[1] = RT * (2.0 * r.Q + 10.0 * rho * r.Qr + 7.0 * rho2 * r.Qrr + rho3 * r.Qrrr);
  dP[2] = RT * (12.0 * r.Qr + 24.0 * rho * r.Qrr + 10.0 * rho2 * r.Qrrr + rho3 * r.Qrrrr);
}

void WaterIsotherm::virial(double &B, double &C) const {
  // Z = 1 + rho Q + rho^2 dQ/drho, so B = Q(0) and C = 2 dQ/drho(0): the
  // polynomial at d = -1 and exp(-E rho) = 1.
  double p = 0.0, p1 = 0.0;
  for (int k = 7; k >= 0; --k) {
    p1 = -p1 + p;
    p = -p + q_[k];
  }
  B = p + g_[0];
  C = 2.0 * (p1 + g_[1] - kE * g_[0]);
}

void WaterIsotherm::properties(double &P, double v, double &u, double &h, double &s,
                               double &dpdv, double &dpdt, double &cv, double &cp) const {
  const double rho = 0.001 / v, TK = TK_, tau = tau_;
  Sums r;
  sums(rho, Extra::kTau, r, Exponent::kOwn);
  P = rho * kR * TK * (1.0 + rho * r.Q + rho * rho * r.Qr);
  const double dpdrho =
      kR * TK * (1.0 + 2.0 * rho * r.Q + 4.0 * rho * rho * r.Qr + rho * rho * rho * r.Qrr);
  dpdv = -1000.0 * rho * rho * dpdrho;
  dpdt = rho * kR * (1.0 + rho * r.Q + rho * rho * r.Qr - rho * tau * (r.Qt + rho * r.Qrt));
  double psi0, dpsi0, d2psi0;
  sa0(T_, psi0, dpsi0, d2psi0);
  u = 1000.0 * rho * kR * r.Qt + psi0 - TK * dpsi0;
  s = -dpsi0 - kR * (std::log(rho) + rho * (r.Q - tau * r.Qt));
  cv = -(tau * tau * rho * kR * r.Qtt + TK * d2psi0);
  cp = cv - 1000.0 * TK * dpdt * dpdt / dpdv;
  u -= kUOffset;
  s -= kSOffset;
  h = 1000.0 * P * v + u;
  g_latest = {v, T_, dpdv, cv, cp};
}

const WaterConstants &sdatac() { return kWater; }

void srf(double rho, int j, double &Q, double &dQ, double &d2Q) {
  if (j < 1 || j > 7) return;
  column(rho, j, std::exp(-kE * rho), Q, dQ, d2Q);
}

void sa0(double T, double &psi0, double &dpsi0, double &d2psi0) {
  const double TK = T + BRIMO_ZERO_CELSIUS_K;
  const double L = std::log(TK);
  psi0 = kC[0] + TK * (kC[1] + TK * (kC[2] + TK * (kC[3] + TK * (kC[4] + TK * kC[5])))) +
         (kC[6] + kC[7] * TK) * L;
  dpsi0 = kC[1] + TK * (2 * kC[2] + TK * (3 * kC[3] + TK * (4 * kC[4] + TK * 5 * kC[5]))) +
          kC[6] / TK + kC[7] * (1.0 + L);
  d2psi0 = 2 * kC[2] + TK * (6 * kC[3] + TK * (12 * kC[4] + TK * 20 * kC[5])) -
           kC[6] / (TK * TK) + kC[7] / TK;
}

void sponly(int level, double &P, double v, double T, double &dpdv, double &dpdt) {
  WaterIsotherm(T).pressure(level, v, P, dpdv, dpdt);
}

void spvt(double &P, double v, double T, double &u, double &h, double &s, double &dpdv,
          double &dpdt, double &cv, double &cp) {
  WaterIsotherm(T).properties(P, v, u, h, s, dpdv, dpdt, cv, cp);
}

void water_derivatives(double v, double T, double &dpdv, double &cv, double &cp) {
  if (!(g_latest.v == v && g_latest.T == T)) {
    double P, u, h, s, dpdt;
    spvt(P, v, T, u, h, s, dpdv, dpdt, cv, cp);
  }
  dpdv = g_latest.dpdv;
  cv = g_latest.cv;
  cp = g_latest.cp;
}

}  // namespace brimo
