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

// The density and temperature functions of Q and their derivatives
// (Q, dQ/drho, d2Q/drho2, dQ/dtau, d2Q/drho dtau, d2Q/dtau2).
struct Residual {
  double rho, TK, tau;
  double Q, Qr, Qrr, Qt, Qrt, Qtt;
};

inline void residual(double v, double T, bool need_tau2, Residual &r) {
  const double rho = 0.001 / v;
  const double e = std::exp(-kE * rho);
  double q[7], dq[7], d2q[7];
  for (int j = 1; j <= 7; ++j) column(rho, j, e, q[j - 1], dq[j - 1], d2q[j - 1]);
  const double TK = T + BRIMO_ZERO_CELSIUS_K;
  const double tau = 1000.0 / TK;
  const double t = tau - kTauA;
  double S = 0, S1 = 0, S2 = 0, St = 0, S1t = 0, Stt = 0;
  double tp = 1.0;  // t^(j-2)
  for (int j = 2; j <= 7; ++j) {
    S += q[j - 1] * tp;
    S1 += dq[j - 1] * tp;
    S2 += d2q[j - 1] * tp;
    tp *= t;
  }
  tp = 1.0;  // t^(j-3)
  for (int j = 3; j <= 7; ++j) {
    St += (j - 2) * q[j - 1] * tp;
    S1t += (j - 2) * dq[j - 1] * tp;
    tp *= t;
  }
  if (need_tau2) {
    tp = 1.0;  // t^(j-4)
    for (int j = 4; j <= 7; ++j) {
      Stt += (j - 2) * (j - 3) * q[j - 1] * tp;
      tp *= t;
    }
  }
  const double f = tau - kTauC;
  r.rho = rho;
  r.TK = TK;
  r.tau = tau;
  r.Q = q[0] + f * S;
  r.Qr = dq[0] + f * S1;
  r.Qrr = d2q[0] + f * S2;
  r.Qt = S + f * St;
  r.Qrt = S1 + f * S1t;
  r.Qtt = 2.0 * St + f * Stt;
}

}  // namespace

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
  Residual r;
  residual(v, T, false, r);
  const double rho = r.rho;
  P = rho * kR * r.TK * (1.0 + rho * r.Q + rho * rho * r.Qr);
  if (level == 1) return;
  const double dpdrho =
      kR * r.TK * (1.0 + 2.0 * rho * r.Q + 4.0 * rho * rho * r.Qr + rho * rho * rho * r.Qrr);
  dpdv = -1000.0 * rho * rho * dpdrho;
  if (level == 2) return;
  dpdt = rho * kR * (1.0 + rho * r.Q + rho * rho * r.Qr - rho * r.tau * (r.Qt + rho * r.Qrt));
}

void spvt(double &P, double v, double T, double &u, double &h, double &s, double &dpdv,
          double &dpdt, double &cv, double &cp) {
  Residual r;
  residual(v, T, true, r);
  const double rho = r.rho, TK = r.TK, tau = r.tau;
  P = rho * kR * TK * (1.0 + rho * r.Q + rho * rho * r.Qr);
  const double dpdrho =
      kR * TK * (1.0 + 2.0 * rho * r.Q + 4.0 * rho * rho * r.Qr + rho * rho * rho * r.Qrr);
  dpdv = -1000.0 * rho * rho * dpdrho;
  dpdt = rho * kR * (1.0 + rho * r.Q + rho * rho * r.Qr - rho * tau * (r.Qt + rho * r.Qrt));
  double psi0, dpsi0, d2psi0;
  sa0(T, psi0, dpsi0, d2psi0);
  u = 1000.0 * rho * kR * r.Qt + psi0 - TK * dpsi0;
  s = -dpsi0 - kR * (std::log(rho) + rho * (r.Q - tau * r.Qt));
  cv = -(tau * tau * rho * kR * r.Qtt + TK * d2psi0);
  cp = cv - 1000.0 * TK * dpdt * dpdt / dpdv;
  u -= kUOffset;
  s -= kSOffset;
  h = 1000.0 * P * v + u;
  g_latest = {v, T, dpdv, cv, cp};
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
