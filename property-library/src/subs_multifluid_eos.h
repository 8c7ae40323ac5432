// Multi-fluid family: the Helmholtz-energy frame shared by the 28 equations
// of state, the per-fluid equation routines apvt1..apvt28 and the dispatch
// `apvt`.
//
// Every equation routine takes (P, v, T, u, h, s, dPdv, dPdT, cv, cp): v in
// m3/kg and T in K in, the rest out, in the units of the fluid's unit class:
//   class 0 (ammonia):  MPa, MPa/K, MPa per m3/kg, kJ/kg, kJ/(kg K)
//   class 1:            kPa, kPa/K, kPa per m3/kg, kJ/kg, kJ/(kg K)
//   class 2:            kPa, kPa/K, kPa per m3/kmol, kJ/kmol, kJ/(kmol K)
// The routines read the current fluid's FIXSTA words (vc, Tc, R, R/M, M), so
// `adata` must have loaded that fluid first.  They check nothing: v and T must
// be positive; cp is not finite where dP/dv = 0 (the limit of stability).
#pragma once

#include "subs_multifluid_coeffs.h"

namespace brimo {

// Residual sums of the reduced Helmholtz energy alphar(delta, tau):
// A00 = alphar, A10 = delta d/ddelta, A20 = delta^2 d2/ddelta2,
// A01 = tau d/dtau, A02 = tau^2 d2/dtau2, A11 = delta tau d2/ddelta dtau.
struct MfResidual {
  double A00 = 0, A10 = 0, A20 = 0, A01 = 0, A02 = 0, A11 = 0;
};

// Ideal-gas values: AI0 = alpha0 (with ln delta), AI1 = tau d(alpha0)/dtau,
// AI2 = tau^2 d2(alpha0)/dtau2.
struct MfIdeal {
  double AI0 = 0, AI1 = 0, AI2 = 0;
};

// Reduced state at (v, T) for the current fluid: delta = vc/v, tau = Tc/T,
// and the density and gas constant in the units of the unit class (1: kg/m3
// and R/M from FIXSTA word 11; 2: kmol/m3 and the molar R of word 10).
struct MfReduced {
  double delta, tau, rho, R;
};
MfReduced mf_reduce(double v, double T, int unit_class);

// Adds the rows [0, count) of one group with exponent l (0: polynomial rows)
// at delta = vc/v and tau = Tc/T.  ln_delta, ln_tau and delta^l are passed in
// so that a caller summing several groups computes them once.
void aterms(const MfTerm *rows, int count, int l, double delta_l, double ln_delta, double ln_tau,
            MfResidual &r);
// Adds every row of a fluid's series.
void aseries(const MfSeries &set, double delta, double tau, MfResidual &r);

// Properties from the sums for an equation with a closed-form ideal part
// (rho and R in the class's units; T in K).
void mf_props_alpha(double rho, double R, double T, const MfResidual &r, const MfIdeal &id,
                    double &P, double &u, double &h, double &s, double &dPdv, double &dPdT,
                    double &cv, double &cp);
// Properties from the sums for an equation whose ideal part comes from an
// integrated heat capacity: u0, a0 and cv0 are the ideal-gas internal energy,
// Helmholtz energy and isochoric heat capacity at (rho, T).
void mf_props_cp0(double rho, double R, double T, const MfResidual &r, double u0, double a0,
                  double cv0, double &P, double &u, double &h, double &s, double &dPdv,
                  double &dPdT, double &cv, double &cp);

// Ammonia: one row i (1..9) of the coefficient matrix as a quintic in X, with
// its first and second derivatives.
void atf1(const double &X, const int &i, double &F, double &F1, double &F2);

// The equations, one per multi-fluid number (arguments as described above).
void apvt1(double &P, const double &v, const double &T, double &u, double &h, double &s,
           double &dPdv, double &dPdT, double &cv, double &cp);  // ammonia, density polynomial
void apvt2(double &P, const double &v, const double &T, double &u, double &h, double &s,
           double &dPdv, double &dPdT, double &cv, double &cp);  // R-134a
void apvt3(double &P, const double &v, const double &T, double &u, double &h, double &s,
           double &dPdv, double &dPdT, double &cv, double &cp);  // methane
void apvt4(double &P, const double &v, const double &T, double &u, double &h, double &s,
           double &dPdv, double &dPdT, double &cv, double &cp);  // nitrogen
void apvt5(double &P, const double &v, const double &T, double &u, double &h, double &s,
           double &dPdv, double &dPdT, double &cv, double &cp);  // oxygen
void apvt6(double &P, const double &v, const double &T, double &u, double &h, double &s,
           double &dPdv, double &dPdT, double &cv, double &cp);  // argon
void apvt7(double &P, const double &v, const double &T, double &u, double &h, double &s,
           double &dPdv, double &dPdT, double &cv,
           double &cp);  // propane (series plus temperature-only term)
void apvt8(double &P, const double &v, const double &T, double &u, double &h, double &s,
           double &dPdv, double &dPdT, double &cv, double &cp);  // ethane
void apvt9(double &P, const double &v, const double &T, double &u, double &h, double &s,
           double &dPdv, double &dPdT, double &cv, double &cp);  // ethylene
void apvt10(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv,
            double &cp);  // isobutane (series plus temperature-only term)
void apvt11(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp);  // R-152a
void apvt12(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv,
            double &cp);  // R-123 (series plus temperature-only term)
void apvt13(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv,
            double &cp);  // carbon dioxide (series, Gaussian, non-analytic)
void apvt14(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp);
void apvt15(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp);
void apvt16(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp);  // R-143a
void apvt17(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp);  // R-410A
void apvt18(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp);  // R-404A
void apvt19(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp);  // R-507A
void apvt20(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp);  // R-407C
void apvt21(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp);  // R-245fa
void apvt22(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp);  // neon
void apvt23(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp);  // ethanol
void apvt24(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp);  // methanol
void apvt25(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp);  // hydrogen sulfide
void apvt26(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp);  // nitrous oxide
void apvt27(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp);  // sulfur dioxide
void apvt28(double &P, const double &v, const double &T, double &u, double &h, double &s,
            double &dPdv, double &dPdT, double &cv, double &cp);  // carbon monoxide

// The family's one property evaluation: calls apvt<fluid> and brings its
// results into the family's internal units (T K, P MPa, v m3/kg, u and h
// kJ/kg, s, cv and cp kJ/(kg K), dPdv MPa per m3/kg, dPdT MPa/K).  Class 1
// and 2 results have P, dPdT and dPdv multiplied by 0.001; class 2 results
// then have u, h, s, cv and cp divided by M and dPdv multiplied by M.  For a
// number outside 1..28 nothing is called and nothing is written.  v and T are
// not checked: callers keep them inside the fluid's range.
void apvt(const int &fluid, double &P, const double &v, const double &T, double &u, double &h,
          double &s, double &dPdv, double &dPdT, double &cv, double &cp);

// dPdv, cv and cp of `fluid` at (v, T) in apvt's units: taken from the
// calling thread's latest apvt evaluation when that was at this T and a v
// within 1e-6 v (the last Newton step of the solvers), evaluated otherwise.
void mf_derivatives(int fluid, double v, double T, double &dPdv, double &cv, double &cp);

}  // namespace brimo
