// Precomputed saturation lines: for each multi-fluid equation (numbers 1..28)
// and for the water equation, ln Psat, ln vf, ln vg and the saturated
// enthalpies and entropies as Chebyshev series,
// fitted by tools/gen_saturation_tables.cpp to the library's own saturation
// solvers (the equal-Gibbs iteration of the multi-fluid family; the vapour-
// pressure line of water with the equation's volumes on it).
//
// Variable: w = sqrt(1 - T/Ttop), where Ttop is the top of the line the
// solver reaches (the critical temperature, or the equation's own where that
// lies lower).  Near Ttop the saturated densities of an analytic equation go
// as sqrt(Ttop - T), which a series in w follows without loss.  A line is cut
// into segments [wlo, whi]; each segment holds one series per quantity in
// x = (2 w - wlo - whi) / (whi - wlo) on [-1, 1].
//
// Units: T in K, P in MPa, v in m3/kg (water too: the caller converts from C).
// The series cover Tlow <= T <= Thigh only (Thigh a hair below Ttop, where the
// solver must finish the job); outside that range they answer false and the
// caller solves from its own start values.  The tables are constant data.
#pragma once

namespace brimo {

inline constexpr int kSatSeriesTerms = 16;

struct SatSegment {
  double wlo, whi;
  double lnPlo, lnPhi;  // ln P at wlo and at whi (from the series)
  // 1 when every series of the segment meets the solver to 1e-11 (relative;
  // h on the scale R Tc, s on R): its values are the saturated states.  0
  // next to Ttop, where they only start the solver.
  int exact;
  double lnP[kSatSeriesTerms], lnvf[kSatSeriesTerms], lnvg[kSatSeriesTerms];
  double hf[kSatSeriesTerms], hg[kSatSeriesTerms], sf[kSatSeriesTerms], sg[kSatSeriesTerms];
};

struct SatLine {
  double Ttop;          // K
  double Tlow, Thigh;   // K: the range the series cover
  int first, count;     // segments, in increasing w (decreasing T)
};

// Line number of the water equation in the table (after the 28 multi-fluids).
inline constexpr int kSatLineWater = 29;

// Values on the line of `line` (1..28 multi-fluid, kSatLineWater water):
// T in K, P in MPa, v in m3/kg, h in kJ/kg, s in kJ/(kg K) (the family's
// internal units).  `exact`: the values are the saturated states to about
// 1e-12; else they are a start for the solver.
struct SatPoint {
  double T, P, vf, vg, hf, hg, sf, sg;
  bool exact;
};

// The line of `line`, or nullptr for a number without one.
const SatLine *sat_line(int line);

// Saturation at T; false outside [Tlow, Thigh].
bool sat_series_at_T(int line, double T, SatPoint &pt);
// The same for T, P, vf, vg and `exact` only (h and s not written).
bool sat_series_volumes_at_T(int line, double T, SatPoint &pt);
// Saturation at P, T by inverting the ln P series; false outside the
// pressures of [Tlow, Thigh].
bool sat_series_at_P(int line, double P, SatPoint &pt);

// Water's compressed liquid follows the Tait form from its saturated state,
//   v = vf (Kf / (Kf + n (P - Psat)))^(1/n),
// with the exponent n fitted at each T as a Chebyshev series of three terms
// in X = 2 sqrt((P - Psat) / (kSatTaitTop - Psat)) - 1: exact at that
// series' nodes, up to the top pressure kSatTaitTop (MPa).
inline constexpr double kSatTaitTop = 100.0;
inline constexpr int kSatTaitTerms = 3;
// The exponent's series in T fall to 1e-9 of it within their first eight
// terms (the rest is below what a start value needs).
inline constexpr int kSatTaitSeriesTerms = 8;
// Series per segment of water's line: ln Kf and the Tait coefficients.
inline constexpr int kSatWaterStartSeries = 1 + kSatTaitTerms;

// Water's line (T, P and `exact`) with the start values of its
// single-phase volume search at TK (K): with Kf (the liquid's start), the
// saturated liquid's volume vf, its bulk modulus Kf = -vf dP/dv (MPa) and,
// with n too, the Tait exponent n at the pressure P (MPa); without Kf (the
// vapour's start), the saturated vapour's volume vg.  The volume not asked
// for is NaN.  Within kSatTaitFrom Kf of Psat the fixed n = 7 starts as
// well as the fitted one, and costs less; above kSatTaitTop the exponent
// at the top is taken.  False outside the line.
inline constexpr double kSatTaitFrom = 0.01;
bool sat_water_start(double TK, SatPoint &pt, double *Kf, double P, double *n);

// Water's dense fluid above the critical temperature: ln rho (rho in g/cm3)
// on a grid of T (C, as offsets from the critical temperature, closer next
// to it) and P (MPa, closer next to the critical pressure), from the
// equation's own roots; a start is the bicubic through the 4 x 4 nodes
// around (T, P).  Off by 2 % at worst within a few tenths of a kelvin and a
// few tenths of a megapascal of the critical point, by 1e-4 or less over
// most of the grid.
inline constexpr double kDenseStartDT[] = {
    0.0,  0.05, 0.1,  0.175, 0.25, 0.375, 0.5,   0.75,  1.0,   1.5,   2.0,   3.0,   4.0,
    6.0,  8.0,  11.0, 15.0,  20.0, 26.0,  33.0,  42.0,  55.0,  70.0,  90.0,  115.0, 145.0,
    180.0, 225.0, 275.0, 330.0, 390.0, 430.0};
inline constexpr double kDenseStartP[] = {
    10.0, 13.0, 16.0, 18.0, 19.5, 20.5, 21.2,  21.5, 21.7, 21.85, 22.0, 22.1, 22.2, 22.3, 22.4,
    22.55, 22.7, 22.85, 23.0, 23.25, 23.5, 24.2, 25.0, 26.5, 28.0, 30.0, 33.0, 37.0, 42.0, 48.0,
    55.0, 63.0, 72.0, 82.0, 92.0, 100.0};
inline constexpr int kDenseStartNT = sizeof(kDenseStartDT) / sizeof(double);
inline constexpr int kDenseStartNP = sizeof(kDenseStartP) / sizeof(double);
// The density start at T (C) and P (MPa); false outside the grid.
bool water_dense_start(double T, double P, double &rho);

// The saturated states of `pt` at the pressure P (MPa) into a family's
// saturation record (members vf, vg, uf, ug, hf, hg, sf, sg), with
// u = h - P v.
template <class Sat>
void sat_states_from_line(const SatPoint &pt, double P, Sat &sat) {
  sat.vf = pt.vf;
  sat.vg = pt.vg;
  sat.hf = pt.hf;
  sat.hg = pt.hg;
  sat.sf = pt.sf;
  sat.sg = pt.sg;
  sat.uf = pt.hf - 1000.0 * P * pt.vf;
  sat.ug = pt.hg - 1000.0 * P * pt.vg;
}

// Chebyshev polynomials T_0..T_{n-1} at x; with `dt`, also their
// x-derivatives.  T_k comes from T_a T_b - T_(a-b) with a + b = k, a - b at
// most 1, so the serial chain grows with log2 n instead of n; the sums
// over several series that share x then run side by side.  (T_k's rounding
// grows faster along this chain than along the three-term recurrence, but
// stays far below what the tables' decaying high coefficients would show.)
inline void chebyshev_basis(double x, int n, double *t, double *dt = nullptr) {
  t[0] = 1.0;
  t[1] = x;
  for (int k = 2; k < n; ++k) {
    const int b = k / 2, a = k - b;
    t[k] = 2.0 * t[a] * t[b] - t[a - b];
  }
  if (!dt) return;
  // dT_k/dx = k U_{k-1}; U_0 = 1, U_1 = 2x, U_k = 2x U_{k-1} - U_{k-2}.
  double u2 = 0.0, u1 = 1.0;
  dt[0] = 0.0;
  dt[1] = 1.0;
  for (int k = 2; k < n; ++k) {
    const double u = 2.0 * x * u1 - u2;
    u2 = u1;
    u1 = u;
    dt[k] = k * u;
  }
}

// Sum of c[k] t[k] over k < n (n even).
inline double chebyshev_dot(const double *c, const double *t, int n) {
  double a = 0.0, b = 0.0;
  for (int k = 0; k < n; k += 2) {
    a += c[k] * t[k];
    b += c[k + 1] * t[k + 1];
  }
  return a + b;
}

// The sum of c[0..n) T_k(x) (n even, at most kSatSeriesTerms) and, with `dfdx`, its x-derivative.
inline double chebyshev(const double *c, int n, double x, double *dfdx = nullptr) {
  double t[kSatSeriesTerms], dt[kSatSeriesTerms];
  chebyshev_basis(x, n, t, dfdx ? dt : nullptr);
  if (dfdx) *dfdx = chebyshev_dot(c, dt, n);
  return chebyshev_dot(c, t, n);
}

// The generator's tables (subs_saturation_tables.inc), reached through
// sat_line; declared here so that the generator can compare against them.
extern const SatSegment kSatSegments[];
extern const SatLine kSatLines[kSatLineWater];
extern const double kSatWaterStart[][kSatWaterStartSeries][kSatSeriesTerms];
extern const double kDenseStartLnRho[kDenseStartNT][kDenseStartNP];

}  // namespace brimo
