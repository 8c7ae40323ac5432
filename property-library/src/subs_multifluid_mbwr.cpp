// Propane, isobutane and R-123: the Helmholtz form of their 32-coefficient
// modified Benedict-Webb-Rubin equations.  37 rows (19 polynomial, 18 with
// exp(-delta^2)) plus a temperature-only term -tau^3 (c1 + c2 tau + c3 tau^2)
// with c1..c3 equal to the coefficients of rows 20-22, which carry no power
// of delta; together those four make c_k tau^t_k (exp(-delta^2) - 1), so the
// residual part vanishes at zero density.  Class 2 (kPa, per kmol).
#include <cmath>

#include "subs_multifluid_data.h"
#include "subs_multifluid_eos.h"
#include "subs_multifluid_ideal.h"

namespace brimo {

namespace {

constexpr int kPolyRows = 19;  // rows 1-19
constexpr int kTempRows = 3;   // rows 20-22: d = 0, paired with the temperature-only term

using HeatCapacity = void (*)(const double &, double &, double &, double &);

void mbwr_form(int fluid, HeatCapacity aint, double CPI0, double CPTI0, double h0ref, double s0ref,
               double &P, double v, double T, double &u, double &h, double &s, double &dPdv,
               double &dPdT, double &cv, double &cp) {
  const MfReduced z = mf_reduce(v, T, 2);
  const MfSeries &set = kSeries[fluid];
  const double ln_delta = std::log(z.delta);
  const double ln_tau = std::log(z.tau);
  const double d2 = z.delta * z.delta;
  MfResidual r;
  aterms(set.rows, kPolyRows, 0, 0.0, ln_delta, ln_tau, r);
  // c tau^t (exp(-delta^2) - 1): the rows without a power of delta joined to
  // the temperature-only term, evaluated with expm1 so that the sum is exact
  // at low density.
  const double e2 = std::exp(-d2);
  const double g = std::expm1(-d2);
  for (int i = kPolyRows; i < kPolyRows + kTempRows; ++i) {
    const MfTerm &row = set.rows[i];
    const double ct = row.n * std::exp(row.t * ln_tau);
    const double F = ct * g;
    const double G = -2.0 * d2 * e2 * ct;  // delta dF/ddelta
    r.A00 += F;
    r.A01 += row.t * F;
    r.A02 += row.t * (row.t - 1.0) * F;
    r.A10 += G;
    r.A11 += row.t * G;
    r.A20 += d2 * (4.0 * d2 - 2.0) * e2 * ct;
  }
  const int rest = kPolyRows + kTempRows;
  aterms(set.rows + rest, set.nrows - rest, 2, d2, ln_delta, ln_tau, r);

  const double R = z.R;
  double cp0, ci, cti;
  aint(T, cp0, ci, cti);
  double u0, a0, cv0;
  mf_ideal_cp0(z.rho, T, R, h0ref, s0ref, R * cp0, R * ci, R * cti, R * CPI0, R * CPTI0, u0, a0,
               cv0);
  mf_props_cp0(z.rho, R, T, r, u0, a0, cv0, P, u, h, s, dPdv, dPdT, cv, cp);
}

// The heat-capacity integrals at the reference temperature 298.15 K,
// constants of the fluid evaluated once.
struct Reference {
  double CPI0, CPTI0;
};
Reference at_reference(HeatCapacity aint) {
  double cp0, ci, cti;
  aint(298.15, cp0, ci, cti);
  return {ci, cti};
}

}  // namespace

// Propane: reference 14740.2 kJ/kmol, 270.203 kJ/(kmol K) at 298.15 K.
void apvt7(double &P, const double &v, const double &T, double &u, double &h, double &s,
           double &dPdv, double &dPdT, double &cv, double &cp) {
  static const Reference ref = at_reference(aint7);
  mbwr_form(7, aint7, ref.CPI0, ref.CPTI0, 14740.2, 270.203, P, v, T, u, h, s, dPdv, dPdT, cv, cp);
}

// Isobutane: reference 17932.6 kJ/kmol, 295.39 kJ/(kmol K).
void apvt10(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp) {
  static const Reference ref = at_reference(aint10);
  mbwr_form(10, aint10, ref.CPI0, ref.CPTI0, 17932.6, 295.39, P, v, T, u, h, s, dPdv, dPdT, cv, cp);
}

// reference 36341.293878617 kJ/kmol, 124.807892582675 kJ/(kmol K).
void apvt12(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp) {
  static const Reference ref = at_reference(aint12);
  mbwr_form(12, aint12, ref.CPI0, ref.CPTI0, 36341.293878617, 124.807892582675, P, v, T, u, h, s,
            dPdv, dPdT, cv, cp);
}

}  // namespace brimo
