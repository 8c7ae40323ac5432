// Halocarbon refrigerant family: twelve refrigerants, each described by a
// truncated Martin-Hou equation of state, an ideal-gas heat capacity, a
// vapour-pressure equation and a saturated-liquid density correlation.
//
// Internal units: T in R, P in psia, v in ft3/lbm, u and h in Btu/lbm,
// s, cv and cp in Btu/(lbm R).  Every routine below takes the refrigerant
// number first and reads the refrigerant's data from the working record that
// `freond` filled; the number itself is not read again.
//
// The iterative routines return false when they cannot reach a converged
// answer (pass limit, or a value that left the equation's domain); the
// driver turns that into a refused call.
#pragma once

#include "subs_units.h"

namespace brimo {

inline constexpr int kFreonCount = 12;

// Family constants, reset on every load: 0, 1, 2, 10, 1/3, J (Btu per
// psia ft3) and ln 10.
struct FreonConstants {
  double zero, one, two, ten, third, J, ln10;
};

// The selected refrigerant's data, copied from the tables by `freond`.
struct FreonRecord {
  double Pc, Tc, vc;                 // psia, R, ft3/lbm
  double X, Y;                       // h and s reference constants
  double a, b, c, d, f;              // cv0 = a + b T + c T^2 + d T^3 + f/T^2
  double R, bv;                      // gas constant, co-volume b
  double A[6], B[6], C[6];           // indices 2..5 used
  double k;
  double pA, pB, pC, pD, pE, pF;     // vapour-pressure constants
  double L[8];                       // liquid-density constants, L[1]..L[7]
  double offset;                     // added to F to form R
  int psatForm;                      // vapour-pressure form 1, 2 or 3
};

extern constinit thread_local FreonConstants consfr;
extern constinit thread_local FreonRecord fredat;

// Stopping tolerance of the saturation temperature's search (ftsat),
// relative to T: a saturation temperature it found lies within this of the
// root of the vapour-pressure equation.
inline constexpr double kTsatTolerance = 1e-11;

// ---- tables and loader ------------------------------------------------------
void fcdata(const int &ir, double &Pc, double &Tc, double &vc);
void ftdata(const int &ir, double &offset);
void fadata(const int &ir, double &X, double &Y);
void fhdata(const int &ir, double &a, double &b, double &c, double &d, double &f);
void fgdata(const int &ir, double &R, double &b, double &A2, double &B2, double &C2,
            double &A3, double &B3, double &C3, double &A4, double &B4, double &C4,
            double &A5, double &B5, double &C5, double &k);
void fpdata(const int &ir, double &A, double &B, double &C, double &D, double &E, double &F);
void fldata(const int &ir, double &L1, double &L2, double &L3, double &L4, double &L5,
            double &L6, double &L7);
// Molar mass (kg/kmol) used for the molar unit codes.
double freon_molar_mass(int ir);
// Vapour-pressure form (1, 2 or 3) of refrigerant ir.
int freon_psat_form(int ir);
// Triple-point temperature (K) of refrigerant ir; 0 where none is carried
// (the blends ).
double freon_triple_point_K(int ir);
// Sets the family constants and fills the working record.
void freond(const int &ir);

// ---- equation of state and saturation ---------------------------------------
void fpvt(const int &ir, double &P, const double &v, const double &T, double &dPdT,
          double &d2PdT2, double &dPdv);
void fuhs(const int &ir, const double &P, const double &v, const double &T, double &u,
          double &h, double &s);
void fcpcv(const int &ir, const double &v, const double &T, double &cp, double &cv);
// (dP/dT)v, (dP/dv)T, cv and cp at (v, T) from one evaluation.
void fderivs(const int &ir, const double &v, const double &T, double &dPdT, double &dPdv,
             double &cv, double &cp);
void fpsat(const int &ir, const double &T, double &P, double &dPdT);
bool ftsat(const int &ir, double &T, const double &P, double &dPdT);
void fvf(const int &ir, const double &T, double &vf);
// The saturated-liquid volume as fsat reports it: fvf, blended linearly
// towards vc within 1 R of Tc.  No vapour state is needed.
void fvf_sat(const int &ir, const double &T, double &vf);
// Vapour volume at (T, P).  Without a converged root v is the stable point
// whose pressure came closest and `gap` receives its relative pressure error.
bool fvg(const int &ir, const double &T, const double &P, double &v, double *gap = nullptr);
// Saturated states.  option 1: T given (P written); any other value: P
// given (T written).  Returns false (nothing written) above the critical
// point or when the inversion fails.
struct FreonSat {
  double vf, vfg, vg, uf, ufg, ug, hf, hfg, hg, sf, sfg, sg;
};
bool fsat(const int &option, const int &ir, double &T, double &P, FreonSat &sat);
// True when a single-phase volume v below the critical volume lies on the
// isotherm's branch that reaches the gas: the pressure falls all the way
// from v to vc.  Beyond the densities it was fitted to, the truncated
// equation's isotherms turn back and rise again next to the co-volume, and a
// root there is no state of the fluid.  (Sampled at 32 volumes, evenly
// spaced in ln v.)
bool fgas_branch(const int &ir, const double &v, const double &T);
// True when the isotherm T is stable ((dP/dv)T < 0) all the way between the
// volumes v1 and v2 (sampled): two roots of one pressure on it are then one
// root, however flat the isotherm (two distinct roots have an unstable
// stretch between them).
bool fsame_branch(const int &ir, const double &T, const double &v1, const double &v2);
// True when a volume v below vc is the dense root that lies below a van der
// Waals loop left about vc (the equation's own critical point a little above
// T) in job 1's single phase (T at or above Tc, or v's pressure below
// fpsat(T)): the isotherm is stable from v up to the loop's band and v is
// the volume that fvg finds at v's pressure, the isotherm's one root there.
bool fdense_branch(const int &ir, const double &v, const double &T);
bool ftpv(const int &ir, const double &P, const double &v, double &T);
bool fvpt(const int &ir, const double &P, double &v, const double &T);

// ---- job solvers ------------------------------------------------------------
// Each takes (refrigerant, T, P, v, u, h, s, x) in internal units and reports
// the region through x: 0 saturated liquid, between 0 and 1 mixture,
// 1 saturated vapour, 2 single phase.  `rounding` (GivenRounding of
// subs_units.h; T in R, P in psia, v, h and s in their internal units) is the
// rounding each given value carries from the caller's units: a value within
// it of a value of the model (the vapour pressure, a critical constant) is
// that value.  `freon` passes its call's; without one (nullptr) the given
// values are taken as exact.
bool fmtp(const int &ir, double &T, double &P, double &v, double &u, double &h, double &s, double &x,
          const GivenRounding *rounding = nullptr);
bool fmtv(const int &ir, double &T, double &P, double &v, double &u, double &h, double &s, double &x,
          const GivenRounding *rounding = nullptr);
bool fmts(const int &ir, double &T, double &P, double &v, double &u, double &h, double &s, double &x,
          const GivenRounding *rounding = nullptr);
bool fmtx(const int &ir, double &T, double &P, double &v, double &u, double &h, double &s, double &x,
          const GivenRounding *rounding = nullptr);
bool fmpv(const int &ir, double &T, double &P, double &v, double &u, double &h, double &s, double &x,
          const GivenRounding *rounding = nullptr);
bool fmph(const int &ir, double &T, double &P, double &v, double &u, double &h, double &s, double &x,
          const GivenRounding *rounding = nullptr);
bool fmps(const int &ir, double &T, double &P, double &v, double &u, double &h, double &s, double &x,
          const GivenRounding *rounding = nullptr);
bool fmpx(const int &ir, double &T, double &P, double &v, double &u, double &h, double &s, double &x,
          const GivenRounding *rounding = nullptr);

// ---- driver -----------------------------------------------------------------
// Status 0 on success, 4 for a refused call (phase 0, arguments untouched).
void freon(const int &ir, const int &job, const int &unit, double &P, double &v, double &T,
           double &u, double &h, double &s, double &x, int &phase, int &status);

// Critical constants of refrigerant ir in SI (MPa, m3/kg, K); false (nothing
// written) for a number outside 1..12.
bool freon_crit(int ir, double &Pc, double &vc, double &Tc);

}  // namespace brimo
