// Ammonia: the equation of Haar and Gallagher (J. Phys. Chem. Ref. Data 7
// (1978) 635), A(rho, T) = A0(T) + R T (ln rho + rho Q(rho, tau)) with rho in
// g/cm3, tau = 500/T and Q a polynomial of degree 8 in rho whose coefficients
// are quintics in X = tau - tau_c.  Class 0: MPa and per-kg energies directly.
#include <cmath>

#include "subs_multifluid_eos.h"
#include "subs_multifluid_ideal.h"

namespace brimo {

namespace {
constexpr double kR = 0.48821407;             // kJ/(kg K), the equation's own
constexpr double kTauC = 1.233349778;         // 500 K / 405.4 K
constexpr double kU0off = 943.1323311233334;  // kJ/kg added to u
constexpr double kS0off = 4.985043730197413;  // kJ/(kg K) subtracted from s
}  // namespace

void atf1(const double &X, const int &i, double &F, double &F1, double &F2) {
  const double *c = kAmmoniaC[i - 1];
  F = c[0] + X * (c[1] + X * (c[2] + X * (c[3] + X * (c[4] + X * c[5]))));
  F1 = c[1] + X * (2.0 * c[2] + X * (3.0 * c[3] + X * (4.0 * c[4] + X * 5.0 * c[5])));
  F2 = 2.0 * c[2] + X * (6.0 * c[3] + X * (12.0 * c[4] + X * 20.0 * c[5]));
}

void apvt1(double &P, const double &v, const double &T, double &u, double &h, double &s,
           double &dPdv, double &dPdT, double &cv, double &cp) {
  const double rho = 0.001 / v;
  const double tau = 500.0 / T;
  const double X = tau - kTauC;
  double Q = 0, Qt = 0, Qtt = 0, Qr = 0, Qrt = 0, Qrr = 0;
  double rp = 1.0;              // rho^(i-1)
  double rp1 = 0.0, rp2 = 0.0;  // rho^(i-2), rho^(i-3) (0 while the power is negative)
  for (int i = 1; i <= 9; ++i) {
    double F, F1, F2;
    atf1(X, i, F, F1, F2);
    Q += F * rp;
    Qt += F1 * rp;
    Qtt += F2 * rp;
    Qr += (i - 1) * F * rp1;
    Qrt += (i - 1) * F1 * rp1;
    Qrr += (i - 1) * (i - 2) * F * rp2;
    rp2 = rp1;
    rp1 = rp;
    rp *= rho;
  }
  const double z = 1.0 + rho * Q + rho * rho * Qr;
  P = rho * kR * T * z;
  const double dPdrho =
      kR * T * (1.0 + 2.0 * rho * Q + 4.0 * rho * rho * Qr + rho * rho * rho * Qrr);
  dPdv = -1000.0 * rho * rho * dPdrho;
  dPdT = rho * kR * (z - rho * tau * (Qt + rho * Qrt));
  double A0, A0T, A0TT;
  aa01(T, A0, A0T, A0TT);
  u = 500.0 * rho * kR * Qt + A0 - T * A0T;
  s = -A0T - kR * (std::log(rho) + rho * (Q - tau * Qt));
  cv = -(rho * kR * tau * tau * Qtt + T * A0TT);
  cp = cv - 1000.0 * T * dPdT * dPdT / dPdv;
  u += kU0off;
  s -= kS0off;
  h = 1000.0 * P * v + u;
}

}  // namespace brimo
