// Generalized compressibility charts: the Lee-Kesler corresponding-states
// method.  A fluid is the simple fluid plus omega times the deviation of the
// reference fluid (n-octane, omega 0.3978) from it.  Everything is reduced
// and dimensionless: DH = (h* - h)/(R Tc), DS = (s* - s)/R, FP = ln(f/P).
#pragma once

namespace brimo {

// Written into every output of a call that has no result (chart phase 0).
inline constexpr double kChartMissing = 3.42132e20;
inline constexpr double kOmegaRef = 0.3978;
// Acentric factors the charts accept, both bounds excluded: above -1 by the
// factor's definition (a reduced vapour pressure below 1 at Tr = 0.7), below
// 2 because the charts extrapolate linearly in omega from the reference
// fluid and the largest factors of real substances are about 1.5.
inline constexpr double kOmegaMin = -1.0;
inline constexpr double kOmegaMax = 2.0;
bool chart_omega(double omega);

// Reduced critical constants and the ranges of the charts for fluid flag
// 0 (simple) or 1 (reference).
void zdata(const int &flag, double &PC, double &TC, double &VC, double &PMAX, double &TMAX,
           double &TMIN);

// Everything at (Tr, vr): Pr, Z, FP, DH, DS, dPr/dvr; `extra` is unused.
void zpvt(const int &flag, double &Pr, const double &vr, const double &Tr, double &Z, double &FP,
          double &DH, double &DS, double &dPdv, double &extra);

// Volume on the branch of `phase` (1 dense, 2 and 3 liquid, 5 and 6 vapour)
// at (Tr, Pr), then zpvt there.  Returns false, writing nothing, when a
// bracket or iteration reaches its pass limit or the branch has no spinodal.
// Just below Tr = 1, where the isotherm of the fluid's own equation has no
// unstable loop, the liquid and vapour branches give its single state.
bool zvpt(const int &flag, const double &Pr, double &vr, const double &Tr, double &Z,
          double &FP, double &DH, double &DS, double &dPdv, double &extra, int &phase);

// Saturation pressure of the correlation (1 at or above Tr = 1) and its
// inverse by bisection on [0.3, 1].
void zpsat(double &Prsat, const double &Tr, const double &omega);
void ztsat(const double &Pr, double &Tr, const double &omega);

// Spinodal of the isotherm (dPr/dvr = 0) on the liquid (mode 1) or vapour
// (mode 2) side.  Returns false, writing nothing, where the isotherm has no
// unstable loop or none is bracketed.
bool zpeak(const int &flag, const double &Tr, double &Pr, double &vr, const int &mode);

// Start volumes: liquid and vapour (Tr <= 1 only) and dense.
void zinit(const int &flag, const double &Tr, double &vliq, double &vvap, double &vdense);

// The chart state at (Tr, Pr) for acentric factor omega; out-of-range
// inputs are held and written back.  phase 0: no result (Pr on the
// saturation line, a non-finite input, omega outside the accepted range, an
// iteration that did not converge, or a result that is no state: a value
// not finite or Z not positive), every output then kChartMissing and Tr and
// Pr as passed.
void zmtp(double &Tr, double &Pr, const double &omega, int &phase, double &Z, double &DH,
          double &DS, double &FP, double &Z0, double &DH0, double &DS0, double &FP0, double &Z1,
          double &DH1, double &DS1, double &FP1);

// Saturation of the charts at Tr (option 1) or Pr (option 2).  out[32]:
// groups of Z, DH, DS, FP: mixture at x, saturated liquid, vapour minus
// liquid, saturated vapour, liquid simple fluid, liquid deviation, vapour
// simple fluid, vapour deviation.  phase 1 at the critical point, 5
// otherwise, 0 when there is no result (as for zmtp; outputs kChartMissing,
// option, Tr, Pr and x as passed).
void zmtpx(int &option, double &Tr, double &Pr, const double &omega, double &x, int &phase,
           double *out);

}  // namespace brimo
