// Ideal-gas species (statistical thermodynamics plus fitted Chebyshev
// corrections) and ideal-gas air built on the nitrogen and oxygen species.
// Internal units: T in K, h and u in kJ/kmol, s0 in kJ/(kmol K) at 0.1 MPa.
#pragma once

namespace brimo {

// Correction tables (ngas_cheby.cpp, generated): six Chebyshev coefficients
// per species 1..13, entropy low/high range and enthalpy low/high range.
extern const double CS1I[13][6];
extern const double CS2I[13][6];
extern const double CH1I[13][6];
extern const double CH2I[13][6];
// Largest residual of each fit at the tabulated reference points:
// h low, h high (kJ/kmol), s0 low, s0 high (kJ/(kmol K)).
extern const double kNgasFitResidual[13][4];

inline constexpr double kNgasTmin = 100.0;
inline constexpr double kNgasTmax = 6000.0;

// Ideal-gas species driver.  species 1..12; input 1 T, 2 h, 3 s0 given;
// scale 1 C, 2 K, 3 F, 4 R (3 and 4: Btu/lbmol and s0 at 1 atm).
// status 0 ok, 1 held to 100..6000 K, 4 refused (outputs untouched).
void ngas(const int &species, const int &input, const int &scale, double &T, double &u,
          double &h, double &s0, double &M, double &R, double &Pref, int &status);

// h and s0 at T (K) of species 1..13 with the corrections; any number
// outside 1..12 is served as species 13 (graphite).
void nsubst(const int &species, const double &T, double &h, double &s0);

// Finds T (K) from h (mode 2) or s0 (mode 3) by bisection on 100..6000 K,
// then sets h and s0 at that T.
void nhst(const int &species, double &h, double &s0, double &T, const int &mode);

double fhhst(const int &species, const double &T, const double &target);
double fshst(const int &species, const double &T, const double &target);

using NgasResidual = double (*)(const int &species, const double &T, const double &target);

// Bisection on [lower, upper]; flag 7 when the bracket holds no sign change
// or the step count passes 5000, else 0.
void bisect(NgasResidual residual, double lower, double upper, const double &tolT,
            const double &tolF, double &root, double &froot, const int &species,
            const double &target, int &flag);

// The two Chebyshev corrections of a species at T (K).
void corrct(const int &species, const double &T, double &dh, double &ds);

// Sum of coef[k] T(k)(x) for k = 0..n-1, x = (2T - a - b)/(b - a).
double ycheby(const int &n, const double *coef, const double &T, const double &a,
              const double &b);
// T(k-1)(x) for k = 1..10, 0 for any other k.
double fcheby(const int &k, const double &T, const double &a, const double &b);

// English/SI factor in place: kind 1, 3 energy (2.326), 2, 4 entropy
// (4.1868), 5 pressure (6.89475729318 kPa/psi); code 1, 2 to SI, 3, 4 to
// English.
void xcnvrt(const int &kind, double &value, const int &code);

// Molar mass of species 1..13 (kg/kmol); any other number leaves M as it was.
void mws(const int &species, double &M);
// Universal gas constant, kJ/(kmol K); scale 3 or 4: Btu/(lbmol R).
void rconst(const int &code, double &R);

// Statistical formulas of the species (h relative to the sensible enthalpy
// at 298.15 K, s0 at 0.1 MPa), without the corrections.
void n2(const double &T, double &h, double &s0);
void n(const double &T, double &h, double &s0);
void o2(const double &T, double &h, double &s0);
void o(const double &T, double &h, double &s0);
void co2(const double &T, double &h, double &s0);
void co(const double &T, double &h, double &s0);
void h2o(const double &T, double &h, double &s0);
void oh(const double &T, double &h, double &s0);
void h2(const double &T, double &h, double &s0);
void xh(const double &T, double &h, double &s0);
void no1(const double &T, double &h, double &s0);
void no2(const double &T, double &h, double &s0);
void c(const double &T, double &h, double &s0);

// ---- Ideal-gas air (ngas_air.cpp) ----

inline constexpr double kAirM = 28.9669;       // kg/kmol
inline constexpr double kAirR = 0.2870315;     // kJ/(kg K)
inline constexpr double kAirTmin = 90.0;       // K
inline constexpr double kAirTmax = 4000.0;     // K

// Air driver.  input 1 T, 2 u, 3 h, 4 s0, 5 Pr, 6 vr given; scale 1..4;
// basis 1 per unit mass, 2 per mole.  status 0 ok, 1 held to 90..4000 K,
// 2 bad input code or a given value that is not a finite number, 3 bad
// scale or basis code.
void air(const int &input, const int &scale, const int &basis, double &T, double &u,
         double &h, double &s0, double &Pr, double &vr, double &M, double &R, int &status);

// Properties of air at T (K), SI per unit mass.
void fnair(const double &T, double &u, double &h, double &s0, double &Pr, double &vr);

// Molar entropy and enthalpy of argon, nitrogen and oxygen in the mixture.
void fnar(const double &T, double &s, double &h);
void fnn2(const double &T, double &s, double &h);
void fno2(const double &T, double &s, double &h);

}  // namespace brimo
