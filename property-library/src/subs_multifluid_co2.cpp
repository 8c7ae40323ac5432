// Carbon dioxide: the reference equation of Span and Wagner (J. Phys. Chem.
// Ref. Data 25 (1996) 1509): 34 series rows, five Gaussian bell terms and
// three non-analytic terms that shape the critical region.  Class 1 (kPa,
// per kg).
#include <cmath>

#include "subs_multifluid_data.h"
#include "subs_multifluid_eos.h"
#include "subs_multifluid_ideal.h"

namespace brimo {

namespace {

void gaussian_terms(double delta, double tau, MfResidual &r) {
  const double dm1 = delta - 1.0;
  const double w = dm1 * dm1;
  for (const MfGaussTerm &g : kCo2Gauss) {
    const double tg = tau - g.gamma;
    const double term =
        g.n * std::pow(delta, g.d) * std::pow(tau, g.t) * std::exp(-g.alpha * w - g.beta * tg * tg);
    const double TT = g.t - 2.0 * g.beta * tau * tg;
    const double DD = g.d - 2.0 * g.alpha * delta * dm1;
    r.A00 += term;
    r.A01 += TT * term;
    r.A02 += (TT * TT - g.t - 2.0 * g.beta * tau * tau) * term;
    r.A10 += DD * term;
    r.A11 += DD * TT * term;
    r.A20 += (g.d * (g.d - 1.0) +
              g.alpha * delta * (4.0 * g.alpha * delta * w - 4.0 * g.d * dm1 - 2.0 * delta)) *
             term;
  }
}

// The non-analytic terms n Delta^b delta psi.  Every power of w = (delta - 1)^2
// below is positive, so the critical isochore (w = 0) needs no special case:
// there the second density derivative of Delta takes its limit 0 instead of
// dividing 0 by 0.  Only at the critical point itself (w = 0 and tau = 1,
// Delta = 0) are the temperature derivatives of Delta^b unbounded (cv diverges
// there); the terms are then taken at the neighbouring temperature
// T (1 + 1e-9), so that the caller gets the finite values of a state a
// microkelvin away.
void nonanalytic_terms(double delta, double tau_in, MfResidual &r) {
  const double dm1 = delta - 1.0;
  const double w = dm1 * dm1;
  double tau = tau_in;
  if (w == 0.0 && tau == 1.0) tau = 1.0 / (1.0 + 1e-9);
  const double tm1 = tau - 1.0;
  for (const MfNonAnalyticTerm &na : kCo2NonAnalytic) {
    const double A = na.A, B = na.B, C = na.C, D = na.D, a = na.a, b = na.b;
    const double ex = 1.0 / (2.0 * na.betaexp);                // 1/(2 beta)
    const double wq1 = w > 0.0 ? std::pow(w, ex - 1.0) : 0.0;  // w^(1/(2 beta) - 1)
    const double wa1 = w > 0.0 ? std::pow(w, a - 1.0) : 0.0;   // w^(a - 1)
    const double theta = -tm1 + A * w * wq1;
    const double Delta = theta * theta + B * w * wa1;
    const double psi = std::exp(-C * w - D * tm1 * tm1);
    const double term = na.n * std::pow(Delta, b) * delta * psi;
    const double inner = A * theta * (2.0 / na.betaexp) * wq1 + 2.0 * B * a * wa1;
    const double Dd = dm1 * inner;
    const double Ddd = inner + 4.0 * B * a * (a - 1.0) * wa1 +
                       2.0 * (A / na.betaexp) * (A / na.betaexp) * w * wq1 * wq1 +
                       A * theta * (4.0 / na.betaexp) * (ex - 1.0) * wq1;
    const double q = Dd / Delta;
    const double pd = 1.0 - 2.0 * C * delta * dm1;  // 1 + delta psi_delta/psi
    r.A00 += term;
    r.A01 += -2.0 * tau * term * (b * theta / Delta + D * tm1);
    r.A02 += tau * tau * term *
             (2.0 * b / Delta + 4.0 * b * (b - 1.0) * theta * theta / (Delta * Delta) +
              8.0 * b * D * theta * tm1 / Delta + 2.0 * D * (2.0 * D * tm1 * tm1 - 1.0));
    r.A10 += term * (pd + b * delta * q);
    r.A20 += term * delta *
             (C * (2.0 * delta * (2.0 * C * w - 1.0) - 4.0 * dm1) +
              b * (2.0 * pd * q + delta * ((b - 1.0) * q * q + Ddd / Delta)));
    r.A11 += tau * term *
             (D * tm1 * (4.0 * C * delta * dm1 - 2.0 - 2.0 * b * delta * q) -
              2.0 * b * theta * pd / Delta -
              2.0 * b * delta * ((b - 1.0) * theta * q + (A / na.betaexp) * dm1 * wq1) / Delta);
  }
}

}  // namespace

void apvt13(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp) {
  const MfReduced z = mf_reduce(v, T, 1);
  MfResidual r;
  aseries(kSeries[13], z.delta, z.tau, r);
  gaussian_terms(z.delta, z.tau, r);
  nonanalytic_terms(z.delta, z.tau, r);
  MfIdeal id;
  aideal_co2(z.delta, z.tau, id.AI0, id.AI1, id.AI2);
  mf_props_alpha(z.rho, z.R, T, r, id, P, u, h, s, dPdv, dPdT, cv, cp);
}

}  // namespace brimo
