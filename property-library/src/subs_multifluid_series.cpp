// The 23 fluids whose residual part is a plain series of polynomial and
// exponential terms (coefficients in subs_multifluid_coeffs.cpp), each with
// its ideal-gas part.
#include <cmath>

#include "subs_multifluid_data.h"
#include "subs_multifluid_eos.h"
#include "subs_multifluid_ideal.h"

namespace brimo {

namespace {

using TauIdeal = void (*)(const double &, double &, double &, double &);

// The integrals of a heat capacity at the reference temperature 298.15 K are
// constants of the fluid: evaluated once.
struct Cp0Integrals {
  double cp0, CPI, CPTI;
};
Cp0Integrals at_reference(void (*aint)(const double &, double &, double &, double &)) {
  Cp0Integrals r;
  aint(298.15, r.cp0, r.CPI, r.CPTI);
  return r;
}

// Series plus a closed-form ideal part in tau; the equation adds ln delta.
void series_tau(int fluid, int unit_class, TauIdeal ideal, double &P, double v, double T, double &u,
                double &h, double &s, double &dPdv, double &dPdT, double &cv, double &cp) {
  const MfReduced z = mf_reduce(v, T, unit_class);
  MfResidual r;
  aseries(kSeries[fluid], z.delta, z.tau, r);
  MfIdeal id;
  ideal(z.tau, id.AI0, id.AI1, id.AI2);
  id.AI0 += std::log(z.delta);
  mf_props_alpha(z.rho, z.R, T, r, id, P, u, h, s, dPdv, dPdT, cv, cp);
}

// Series plus an ideal part from a heat capacity integrated from 298.15 K.
// cp0, CPI, CPTI at T and CPI0, CPTI0 at 298.15 K, in the units of z.R.
void series_cp0(int fluid, int unit_class, double h0ref, double s0ref, double cp0, double CPI,
                double CPTI, double CPI0, double CPTI0, double &P, double v, double T, double &u,
                double &h, double &s, double &dPdv, double &dPdT, double &cv, double &cp) {
  const MfReduced z = mf_reduce(v, T, unit_class);
  MfResidual r;
  aseries(kSeries[fluid], z.delta, z.tau, r);
  double u0, a0, cv0;
  mf_ideal_cp0(z.rho, T, z.R, h0ref, s0ref, cp0, CPI, CPTI, CPI0, CPTI0, u0, a0, cv0);
  mf_props_cp0(z.rho, z.R, T, r, u0, a0, cv0, P, u, h, s, dPdv, dPdT, cv, cp);
}

// Monatomic ideal gas, cp0 = 5/2 R (argon, neon; class 2).
void series_monatomic(int fluid, double h0ref, double s0ref, double &P, double v, double T,
                      double &u, double &h, double &s, double &dPdv, double &dPdT, double &cv,
                      double &cp) {
  const double cp0 = 2.5 * FIXSTA[kRmol];
  series_cp0(fluid, 2, h0ref, s0ref, cp0, cp0 * (T - 298.15), cp0 * std::log(T / 298.15), 0.0, 0.0,
             P, v, T, u, h, s, dPdv, dPdT, cv, cp);
}

}  // namespace

// R-134a (class 1), ideal part inline.
void apvt2(double &P, const double &v, const double &T, double &u, double &h, double &s,
           double &dPdv, double &dPdT, double &cv, double &cp) {
  const MfReduced z = mf_reduce(v, T, 1);
  MfResidual r;
  aseries(kSeries[2], z.delta, z.tau, r);
  MfIdeal id;
  aideal_r134a(z.delta, z.tau, id.AI0, id.AI1, id.AI2);
  mf_props_alpha(z.rho, z.R, T, r, id, P, u, h, s, dPdv, dPdT, cv, cp);
}

// Methane (class 2).
void apvt3(double &P, const double &v, const double &T, double &u, double &h, double &s,
           double &dPdv, double &dPdT, double &cv, double &cp) {
  series_tau(3, 2, aa03, P, v, T, u, h, s, dPdv, dPdT, cv, cp);
}

// Nitrogen (class 2): heat capacity integral, reference 8669.0 kJ/kmol and
// 191.502 kJ/(kmol K) at 298.15 K, 101.325 kPa.
void apvt4(double &P, const double &v, const double &T, double &u, double &h, double &s,
           double &dPdv, double &dPdT, double &cv, double &cp) {
  static const Cp0Integrals ref = at_reference(aint4);
  double cp0, ci, cti;
  aint4(T, cp0, ci, cti);
  series_cp0(4, 2, 8669.0, 191.502, cp0, ci, cti, ref.CPI, ref.CPTI, P, v, T, u, h, s, dPdv, dPdT,
             cv, cp);
}

// Oxygen (class 1), heat capacity in tau inline.
void apvt5(double &P, const double &v, const double &T, double &u, double &h, double &s,
           double &dPdv, double &dPdT, double &cv, double &cp) {
  const MfReduced z = mf_reduce(v, T, 1);
  MfResidual r;
  aseries(kSeries[5], z.delta, z.tau, r);
  MfIdeal id;
  aideal_oxygen(z.delta, z.tau, T, id.AI0, id.AI1, id.AI2);
  mf_props_alpha(z.rho, z.R, T, r, id, P, u, h, s, dPdv, dPdT, cv, cp);
}

// Argon (class 2): reference 6197.0 kJ/kmol, 154.732 kJ/(kmol K).
void apvt6(double &P, const double &v, const double &T, double &u, double &h, double &s,
           double &dPdv, double &dPdT, double &cv, double &cp) {
  series_monatomic(6, 6197.0, 154.732, P, v, T, u, h, s, dPdv, dPdT, cv, cp);
}

// Ethane (class 2).
void apvt8(double &P, const double &v, const double &T, double &u, double &h, double &s,
           double &dPdv, double &dPdT, double &cv, double &cp) {
  series_tau(8, 2, aa08, P, v, T, u, h, s, dPdv, dPdT, cv, cp);
}

// Ethylene (class 1, per kg): reference 29610 kJ/kmol and 219.225 kJ/(kmol K)
// divided by M.
void apvt9(double &P, const double &v, const double &T, double &u, double &h, double &s,
           double &dPdv, double &dPdT, double &cv, double &cp) {
  const double R = FIXSTA[kRm], M = FIXSTA[kM];
  static const Cp0Integrals ref = at_reference(aint9);
  double cp0, ci, cti;
  aint9(T, cp0, ci, cti);
  series_cp0(9, 1, 29610.0 / M, 219.225 / M, R * cp0, R * ci, R * cti, R * ref.CPI, R * ref.CPTI, P,
             v, T, u, h, s, dPdv, dPdT, cv, cp);
}

// R-152a (class 1), ideal part inline.
void apvt11(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp) {
  const MfReduced z = mf_reduce(v, T, 1);
  MfResidual r;
  aseries(kSeries[11], z.delta, z.tau, r);
  MfIdeal id;
  aideal_r152a(z.delta, z.tau, id.AI0, id.AI1, id.AI2);
  mf_props_alpha(z.rho, z.R, T, r, id, P, u, h, s, dPdv, dPdT, cv, cp);
}

void apvt14(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp) {
  series_tau(14, 2, aa14, P, v, T, u, h, s, dPdv, dPdT, cv, cp);
}
void apvt15(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp) {
  series_tau(15, 2, aa15, P, v, T, u, h, s, dPdv, dPdT, cv, cp);
}
void apvt16(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp) {
  series_tau(16, 2, aa16, P, v, T, u, h, s, dPdv, dPdT, cv, cp);
}
void apvt17(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp) {
  series_tau(17, 1, aa17, P, v, T, u, h, s, dPdv, dPdT, cv, cp);
}
void apvt18(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp) {
  series_tau(18, 1, aa18, P, v, T, u, h, s, dPdv, dPdT, cv, cp);
}
void apvt19(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp) {
  series_tau(19, 1, aa19, P, v, T, u, h, s, dPdv, dPdT, cv, cp);
}
void apvt20(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp) {
  series_tau(20, 1, aa20, P, v, T, u, h, s, dPdv, dPdT, cv, cp);
}
void apvt21(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp) {
  series_tau(21, 1, aa21, P, v, T, u, h, s, dPdv, dPdT, cv, cp);
}

// Neon (class 2): reference 7400.474347 kJ/kmol, 114.6012059 kJ/(kmol K).
void apvt22(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp) {
  series_monatomic(22, 7400.474347, 114.6012059, P, v, T, u, h, s, dPdv, dPdT, cv, cp);
}

// Ethanol: its last two rows carry exp(-delta^4), as the published equation
// has them (the table's groups say so).
void apvt23(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp) {
  series_tau(23, 1, aa23, P, v, T, u, h, s, dPdv, dPdT, cv, cp);
}
void apvt24(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp) {
  series_tau(24, 1, aa24, P, v, T, u, h, s, dPdv, dPdT, cv, cp);
}
void apvt25(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp) {
  series_tau(25, 1, aa25, P, v, T, u, h, s, dPdv, dPdT, cv, cp);
}
void apvt26(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp) {
  series_tau(26, 1, aa26, P, v, T, u, h, s, dPdv, dPdT, cv, cp);
}
void apvt27(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp) {
  series_tau(27, 1, aa27, P, v, T, u, h, s, dPdv, dPdT, cv, cp);
}
void apvt28(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp) {
  series_tau(28, 1, aa28, P, v, T, u, h, s, dPdv, dPdT, cv, cp);
}

}  // namespace brimo
