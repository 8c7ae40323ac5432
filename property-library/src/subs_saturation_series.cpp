// Evaluation and inversion of the precomputed saturation lines.
#include <cmath>

#include "subs_saturation_series.h"
#include "subs_water.h"

namespace brimo {

#include "subs_saturation_tables.inc"

namespace {

inline double local_x(const SatSegment &s, double w) {
  return (2.0 * w - s.wlo - s.whi) / (s.whi - s.wlo);
}

// The volumes and `exact` at the basis t of segment s.
void volumes(const SatSegment &s, double T, const double *t, SatPoint &pt) {
  pt.T = T;
  pt.vf = std::exp(chebyshev_dot(s.lnvf, t, kSatSeriesTerms));
  pt.vg = std::exp(chebyshev_dot(s.lnvg, t, kSatSeriesTerms));
  pt.exact = s.exact != 0;
}

// Everything but P at the basis t of segment s.
void fill(const SatSegment &s, double T, const double *t, SatPoint &pt) {
  volumes(s, T, t, pt);
  pt.hf = chebyshev_dot(s.hf, t, kSatSeriesTerms);
  pt.hg = chebyshev_dot(s.hg, t, kSatSeriesTerms);
  pt.sf = chebyshev_dot(s.sf, t, kSatSeriesTerms);
  pt.sg = chebyshev_dot(s.sg, t, kSatSeriesTerms);
}

// The segment of `line` that holds T (`index` its place within the line),
// with the basis t and P there; nullptr outside the line.
const SatSegment *at_T(int line, double T, int &index, double *t, SatPoint &pt) {
  const SatLine *l = sat_line(line);
  if (!l || !(T >= l->Tlow && T <= l->Thigh)) return nullptr;
  const double w = std::sqrt(1.0 - T / l->Ttop);
  const SatSegment *seg = kSatSegments + l->first;
  // Segments in increasing w; the first whose upper end reaches w.
  int lo = 0, hi = l->count - 1;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (seg[mid].whi < w) lo = mid + 1;
    else hi = mid;
  }
  index = lo;
  chebyshev_basis(std::fmin(std::fmax(local_x(seg[lo], w), -1.0), 1.0), kSatSeriesTerms, t);
  pt.P = std::exp(chebyshev_dot(seg[lo].lnP, t, kSatSeriesTerms));
  return seg + lo;
}

}  // namespace

const SatLine *sat_line(int line) {
  if (line < 1 || line > kSatLineWater) return nullptr;
  const SatLine &l = kSatLines[line - 1];
  return l.count > 0 ? &l : nullptr;
}

bool sat_series_at_T(int line, double T, SatPoint &pt) {
  int i;
  double t[kSatSeriesTerms];
  const SatSegment *s = at_T(line, T, i, t, pt);
  if (s) fill(*s, T, t, pt);
  return s != nullptr;
}

bool sat_series_volumes_at_T(int line, double T, SatPoint &pt) {
  int i;
  double t[kSatSeriesTerms];
  const SatSegment *s = at_T(line, T, i, t, pt);
  if (s) volumes(*s, T, t, pt);
  return s != nullptr;
}

bool sat_water_start(double TK, SatPoint &pt, double *Kf, double P, double *n) {
  static_assert(kSatTaitTerms == 3, "the exponent's sum below has three terms");
  int i;
  double t[kSatSeriesTerms];
  const SatSegment *s = at_T(kSatLineWater, TK, i, t, pt);
  if (!s) return false;
  pt.T = TK;
  pt.exact = s->exact != 0;
  pt.vf = pt.vg = NAN;
  if (Kf) {
    pt.vf = std::exp(chebyshev_dot(s->lnvf, t, kSatSeriesTerms));
    *Kf = std::exp(chebyshev_dot(kSatWaterStart[i][0], t, kSatSeriesTerms));
  } else {
    pt.vg = std::exp(chebyshev_dot(s->lnvg, t, kSatSeriesTerms));
  }
  if (n) {
    constexpr double kTait = 7.0;
    const double dP = P - pt.P;
    *n = kTait;
    if (Kf && dP > kSatTaitFrom * *Kf) {
      double c[kSatTaitTerms];
      for (int k = 0; k < kSatTaitTerms; ++k)
        c[k] = chebyshev_dot(kSatWaterStart[i][1 + k], t, kSatTaitSeriesTerms);
      const double u = std::fmin(dP / (kSatTaitTop - pt.P), 1.0);
      const double X = 2.0 * std::sqrt(u) - 1.0;
      *n = c[0] + X * c[1] + (2.0 * X * X - 1.0) * c[2];
    }
  }
  return true;
}

namespace {

// The inverse denominators of the cubic Lagrange weights of each window of
// four nodes of a grid: inv[i][a] = 1 / prod over b != a of (x[i+a] - x[i+b]).
template <int N>
struct CubicWindows {
  double inv[N - 3][4];
};
template <int N>
constexpr CubicWindows<N> cubic_windows(const double (&x)[N]) {
  CubicWindows<N> w{};
  for (int i = 0; i + 3 < N; ++i)
    for (int a = 0; a < 4; ++a) {
      double den = 1.0;
      for (int b = 0; b < 4; ++b)
        if (b != a) den *= x[i + a] - x[i + b];
      w.inv[i][a] = 1.0 / den;
    }
  return w;
}
constexpr auto kDenseWindowsT = cubic_windows(kDenseStartDT);
constexpr auto kDenseWindowsP = cubic_windows(kDenseStartP);

// The window of four nodes of `x` around t (it starts at i; t between the
// middle two where the grid allows) and the Lagrange weights of the cubic
// through them.
template <int N>
void cubic_window(const double (&x)[N], const CubicWindows<N> &windows, double t, int &i,
                  double w[4]) {
  // The interval [x[m], x[m+1]] that holds t.
  int lo = 0, hi = N - 2;
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (x[mid] <= t) lo = mid;
    else hi = mid - 1;
  }
  i = lo < 1 ? 0 : lo - 1 > N - 4 ? N - 4 : lo - 1;
  const double d0 = t - x[i], d1 = t - x[i + 1], d2 = t - x[i + 2], d3 = t - x[i + 3];
  const double *inv = windows.inv[i];
  w[0] = d1 * d2 * d3 * inv[0];
  w[1] = d0 * d2 * d3 * inv[1];
  w[2] = d0 * d1 * d3 * inv[2];
  w[3] = d0 * d1 * d2 * inv[3];
}

}  // namespace

bool water_dense_start(double T, double P, double &rho) {
  const double dT = T - sdatac().Tc;
  if (!(dT >= 0.0 && dT <= kDenseStartDT[kDenseStartNT - 1] && P >= kDenseStartP[0] &&
        P <= kDenseStartP[kDenseStartNP - 1]))
    return false;
  int i, j;
  double wt[4], wp[4];
  cubic_window(kDenseStartDT, kDenseWindowsT, dT, i, wt);
  cubic_window(kDenseStartP, kDenseWindowsP, P, j, wp);
  double sum = 0.0;
  for (int a = 0; a < 4; ++a) {
    const double *row = kDenseStartLnRho[i + a] + j;
    sum += wt[a] * (wp[0] * row[0] + wp[1] * row[1] + wp[2] * row[2] + wp[3] * row[3]);
  }
  rho = std::exp(sum);
  return true;
}

bool sat_series_at_P(int line, double P, SatPoint &pt) {
  const SatLine *l = sat_line(line);
  if (!l || !(P > 0.0)) return false;
  const SatSegment *seg = kSatSegments + l->first;
  const double y = std::log(P);
  // ln P falls as w grows: from lnPlo of the first segment down to lnPhi
  // of the last.
  if (!(y <= seg[0].lnPlo && y >= seg[l->count - 1].lnPhi)) return false;
  int lo = 0, hi = l->count - 1;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (seg[mid].lnPhi > y) lo = mid + 1;
    else hi = mid;
  }
  const SatSegment &s = seg[lo];
  // Newton on the series in x, kept inside [-1, 1], from the inverse
  // quadratic through the segment's ends and its middle (where T_k(0) is
  // 0 or +-1): close enough that two steps mostly suffice.
  double ymid = 0.0;
  for (int k = 0; k < kSatSeriesTerms; k += 4) ymid += s.lnP[k] - s.lnP[k + 2];
  const double a = s.lnPlo, b = ymid, c = s.lnPhi;  // at x = -1, 0, 1
  double x = ((y - b) * (y - c)) / ((a - b) * (a - c)) * -1.0 +
             ((y - a) * (y - b)) / ((c - a) * (c - b)) * 1.0;
  if (!std::isfinite(x)) x = 0.0;
  double xlo = -1.0, xhi = 1.0;
  for (int pass = 0; pass < 12; ++pass) {
    x = std::fmin(std::fmax(x, xlo), xhi);
    double d;
    const double f = chebyshev(s.lnP, kSatSeriesTerms, x, &d) - y;
    if (f > 0.0) xlo = x;  // ln P too high: w too small
    else xhi = x;
    if (!(d < 0.0)) break;
    const double dx = f / d;
    x -= dx;
    // Quadratic convergence: after a step of 1e-7 the error in x is of
    // order 1e-14, that in T below 1e-14 relative.
    if (std::fabs(dx) <= 1e-7) break;
  }
  x = std::fmin(std::fmax(x, -1.0), 1.0);
  const double w = 0.5 * (s.wlo + s.whi) + 0.5 * (s.whi - s.wlo) * x;
  const double T = l->Ttop * (1.0 - w * w);
  double t[kSatSeriesTerms];
  chebyshev_basis(x, kSatSeriesTerms, t);
  fill(s, T, t, pt);
  pt.P = P;
  return T >= l->Tlow * (1.0 - 1e-13) && T <= l->Thigh * (1.0 + 1e-13);
}

}  // namespace brimo
