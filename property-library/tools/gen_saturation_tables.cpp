// Builds the saturation-line series of src/subs_saturation_tables.inc from
// the library's own saturation solvers (see src/subs_saturation_series.h).
//
//   gen_saturation_tables --out FILE     write the tables
//   gen_saturation_tables --check FILE   rebuild them and compare with FILE
//                                        byte for byte (exit 1 on a difference)
//   gen_saturation_tables --report       per line: segments and the largest
//                                        difference between the series and the
//                                        solver, away from Ttop and next to it
//
// Each line is cut into segments in w = sqrt(1 - T/Ttop); a segment is fitted
// at the Chebyshev nodes of its interval and halved until the series meet
// the solver to kFitTol (in ln P, ln vf, ln vg) at the points between the
// nodes and at the ends, or until it is as narrow as kMinWidth.  Within 1 %
// of Ttop the series only start the solver, which finishes from them: there
// kNearTol is enough.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "errors.h"
#include "file_size_signal.h"
#include "stream.h"
#include "subs_multifluid_solve.h"
#include "subs_saturation_series.h"
#include "subs_water.h"

namespace {

using brimo::kSatSeriesTerms;

constexpr double kFitTol = 5e-13;     // accepted difference in ln P, ln v
constexpr double kMinWidth = 4e-3;    // narrowest segment, in w (the solver's own
                                      // scatter, a few 1e-12 at worst, sets a floor)
constexpr double kNearW = 0.1;        // next to Ttop (within 1 %) ...
constexpr double kNearTol = 1e-9;     // ... the solver finishes from looser values
constexpr double kNearMinWidth = 1e-3;
constexpr double kExactTol = 1e-11;   // a segment this close stands for the solver
constexpr double kHairW = 3e-3;       // the series stop at w = kHairW (T = Ttop (1 - 1e-5))
constexpr double kPi = 3.14159265358979323846;

// ln P, ln vf, ln vg, hf, hg, sf, sg.
constexpr int kQuantities = 7;
struct Values {
  double q[kQuantities];
};
using Solver = std::function<bool(double T, Values &)>;

struct Segment {
  double wlo, whi;
  double c[kQuantities][kSatSeriesTerms];
  double err;     // largest difference at the check points (h, s scaled)
  double err_pv;  // the same for ln P, ln vf and ln vg alone
};

// The scales of the differences: ln values as they are, h over R Ttop, s
// over R.
struct Scales {
  double q[kQuantities];
};

struct Line {
  double Ttop = 0, Tlow = 0, Thigh = 0;
  std::vector<Segment> segs;
  bool ok = false;
};

double tof(double Ttop, double w) { return Ttop * (1.0 - w * w); }

double eval(const double *c, double x) { return brimo::chebyshev(c, kSatSeriesTerms, x); }

// Fits [wlo, whi]; false when the solver fails at a node or check point.
bool fit(const Solver &solve, const Scales &sc, double Ttop, double wlo, double whi,
         Segment &seg) {
  const int n = kSatSeriesTerms;
  seg.wlo = wlo;
  seg.whi = whi;
  double f[kQuantities][kSatSeriesTerms];
  for (int j = 0; j < n; ++j) {
    const double x = std::cos(kPi * (j + 0.5) / n);
    Values v;
    if (!solve(tof(Ttop, 0.5 * (wlo + whi) + 0.5 * (whi - wlo) * x), v)) return false;
    for (int q = 0; q < kQuantities; ++q) f[q][j] = v.q[q];
  }
  for (int q = 0; q < kQuantities; ++q)
    for (int k = 0; k < n; ++k) {
      double sum = 0.0;
      for (int j = 0; j < n; ++j) sum += f[q][j] * std::cos(kPi * k * (j + 0.5) / n);
      seg.c[q][k] = (k == 0 ? 1.0 : 2.0) * sum / n;
    }
  // Check between the nodes and at both ends.
  seg.err = seg.err_pv = 0.0;
  for (int j = 0; j <= n; ++j) {
    const double x = std::cos(kPi * j / n);
    Values v;
    if (!solve(tof(Ttop, 0.5 * (wlo + whi) + 0.5 * (whi - wlo) * x), v)) return false;
    for (int q = 0; q < kQuantities; ++q) {
      const double e = std::fabs(eval(seg.c[q], x) - v.q[q]) / sc.q[q];
      seg.err = std::fmax(seg.err, e);
      if (q < 3) seg.err_pv = std::fmax(seg.err_pv, e);
    }
  }
  return true;
}

bool build(const Solver &solve, const Scales &sc, double Ttop, double wlo, double whi,
           std::vector<Segment> &out) {
  Segment seg;
  if (!fit(solve, sc, Ttop, wlo, whi, seg)) return false;
  const bool near = whi <= kNearW;
  if (seg.err <= (near ? kNearTol : kFitTol) || whi - wlo <= (near ? kNearMinWidth : kMinWidth)) {
    out.push_back(seg);
    return true;
  }
  const double wm = 0.5 * (wlo + whi);
  return build(solve, sc, Ttop, wlo, wm, out) && build(solve, sc, Ttop, wm, whi, out);
}

Line make_line(const Solver &solve, double R, double Ttop, double Tlow, double whair) {
  const Scales sc{{1, 1, 1, R * Ttop, R * Ttop, R, R}};
  Line l;
  l.Ttop = Ttop;
  l.Tlow = Tlow;
  l.Thigh = tof(Ttop, whair);
  const double wmax = std::sqrt(1.0 - Tlow / Ttop);
  // Parts: eighths of the range, the last of them halved down to whair
  // (the curvature grows towards Ttop).  Built from the low-temperature end;
  // where the solver fails, the line ends at the last part it completed.
  std::vector<double> ends;
  for (int i = 8; i >= 1; --i) ends.push_back(wmax * i / 8);
  while (ends.back() / 2 > whair) ends.push_back(ends.back() / 2);
  ends.push_back(whair);
  std::vector<Segment> parts;
  for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
    std::vector<Segment> part;
    if (!build(solve, sc, Ttop, ends[i + 1], ends[i], part)) {
      l.Thigh = tof(Ttop, ends[i]);
      break;
    }
    parts.insert(parts.begin(), part.begin(), part.end());
  }
  l.segs = parts;
  l.ok = !parts.empty();
  return l;
}

// ---- The lines ----------------------------------------------------------------

Solver multifluid_solver(int fluid) {
  return [fluid](double T, Values &v) {
    brimo::MfSat sat;
    if (!brimo::asat_equation(fluid, 1, T, 0.0, sat)) {
      if (std::getenv("GEN_SAT_DEBUG")) std::fprintf(stderr, "fluid %d: no saturation at %.17g K\n", fluid, T);
      return false;
    }
    // Fitted to the root itself, not to where the solver stopped.
    brimo::asat_refine(fluid, sat);
    v = {{std::log(sat.P), std::log(sat.vf), std::log(sat.vg), sat.hf, sat.hg, sat.sf, sat.sg}};
    return true;
  };
}

// The equation's own critical temperature: where the peak of dP/dv along
// the isotherm reaches zero (secant in T).  0 when it is not found.
double equation_critical_T(int fluid, double Tc, double vc) {
  double v = vc, t0 = Tc * 0.999, t1 = Tc;
  double g0 = brimo::mf_dpdv_peak(fluid, t0, v), g1 = brimo::mf_dpdv_peak(fluid, t1, v);
  for (int pass = 0; pass < 40; ++pass) {
    if (!(g1 != g0) || !std::isfinite(g1)) return 0.0;
    const double t2 = t1 - g1 * (t1 - t0) / (g1 - g0);
    if (!(t2 > 0.9 * Tc && t2 < 1.1 * Tc)) return 0.0;
    t0 = t1;
    g0 = g1;
    t1 = t2;
    g1 = brimo::mf_dpdv_peak(fluid, t1, v);
    if (std::fabs(t1 - t0) < 1e-12 * t1) return t1;
  }
  return 0.0;
}

Line multifluid_line(int fluid) {
  brimo::mf_select(fluid);
  const brimo::MfFixed f = brimo::mf_fixed();
  const Solver solve = multifluid_solver(fluid);
  // Ttop: the equation's own critical temperature, about which the
  // saturated densities go as sqrt(Ttop - T); the table's Tc where that is
  // not found.
  const double Tce = equation_critical_T(fluid, f.Tc, f.vc);
  const double Ttop = Tce > 0.0 ? Tce : f.Tc;
  // The line ends at the table's Tc where that lies below Ttop.
  const double whair = std::fmax(kHairW, Ttop > f.Tc ? std::sqrt(1.0 - f.Tc / Ttop) : 0.0);
  return make_line(solve, f.Rm, Ttop, f.Ttp, whair);
}

// Water: the vapour-pressure line (T >= Ttp) with the equation's volumes on
// it, up to 373 C where the saturated volumes become linear fits.
constexpr double kWaterTop = 373.0;  // C

Line water_line() {
  const brimo::WaterConstants &k = brimo::sdatac();
  const Solver solve = [](double TK, Values &v) {
    double T = TK - 273.15, P, d, vf, vg, u, h, s, dpdv, dpdt, cv, cp;
    brimo::spsatc(T, P, d);
    double Pf = P, Pg = P;
    if (!brimo::svptc(Pf, vf, T, u, h, s, brimo::kWaterSatLiquid, dpdv, dpdt, cv, cp)) return false;
    if (!brimo::svptc(Pg, vg, T, u, h, s, brimo::kWaterSatVapour, dpdv, dpdt, cv, cp)) return false;
    // Newton on P(v) = P while the steps shrink: the roots to rounding.
    for (double *x : {&vf, &vg}) {
      double last = HUGE_VAL;
      for (int pass = 0; pass < 8; ++pass) {
        double Pv;
        brimo::sponly(2, Pv, *x, T, dpdv, dpdt);
        const double step = (P - Pv) / dpdv;
        if (!(std::fabs(step) < last)) break;
        *x += step;
        last = std::fabs(step);
      }
    }
    double Pd, uf, hf, sf, ug, hg, sg;
    brimo::spvt(Pd, vf, T, uf, hf, sf, dpdv, dpdt, cv, cp);
    brimo::spvt(Pd, vg, T, ug, hg, sg, dpdv, dpdt, cv, cp);
    v = {{std::log(P), std::log(vf), std::log(vg), hf, hg, sf, sg}};
    return true;
  };
  const double Ttop = k.Tc + 273.15;
  const double whigh = std::sqrt(1.0 - (kWaterTop + 273.15) / Ttop);
  return make_line(solve, k.R, Ttop, k.Ttp + 273.15, whigh);
}

// Water's dense-fluid density (g/cm3) at (T, P) above the critical
// temperature, where the isotherm rises monotonically: bisection on P(rho),
// then Newton while its steps shrink, so the result is the root to rounding
// and depends on the equation alone.  NaN where the grid's isotherm is not
// monotone over the bracket.
double dense_root(double T, double P) {
  constexpr double kTop = 1.25;  // far above any root of the grid
  double lo = 1e-6, hi = kTop, Pv, dpdv, dpdt;
  for (double rho = lo; rho < kTop; rho += 1e-3) {
    brimo::sponly(2, Pv, 0.001 / rho, T, dpdv, dpdt);
    if (!(dpdv < 0.0)) return NAN;
  }
  brimo::sponly(1, Pv, 0.001 / hi, T, dpdv, dpdt);
  if (!(Pv > P)) return NAN;
  for (int i = 0; i < 60; ++i) {
    const double mid = 0.5 * (lo + hi);
    brimo::sponly(1, Pv, 0.001 / mid, T, dpdv, dpdt);
    (Pv < P ? lo : hi) = mid;
  }
  double v = 0.001 / (0.5 * (lo + hi)), last = HUGE_VAL;
  for (int pass = 0; pass < 8; ++pass) {
    brimo::sponly(2, Pv, v, T, dpdv, dpdt);
    const double step = (P - Pv) / dpdv;
    if (!(std::fabs(step) < last)) break;
    v += step;
    last = std::fabs(step);
  }
  return 0.001 / v;
}

// Start values of water's single-phase volume search, per segment of its
// line: ln of the saturated liquid's bulk modulus -vf dP/dv (MPa) and the
// compressed liquid's Tait exponent n (see brimo::kSatTaitTop).
struct WaterStart {
  double c[brimo::kSatWaterStartSeries][kSatSeriesTerms];
};

// The compressed liquid's volume at (T, P): Newton on P(v) from the Tait
// form with n = 7, a fixed number of steps, so that the result depends on
// the equation alone (not on the start tables the library holds).
double liquid_root(double T, double P, double vf, double Kf, double Psat) {
  double v = vf * std::pow(Kf / (Kf + 7.0 * (P - Psat)), 1.0 / 7.0);
  for (int i = 0; i < 40; ++i) {
    double Pv, dpdv, dpdt;
    brimo::sponly(2, Pv, v, T, dpdv, dpdt);
    v -= (Pv - P) / dpdv;
  }
  return v;
}

// The exponent n with vf (Kf / (Kf + n (P - Psat)))^(1/n) = v, by bisection
// (the right side falls as n grows).
double tait_exponent(double vf, double Kf, double dP, double v) {
  auto f = [&](double n) { return std::log(vf / v) - std::log1p(n * dP / Kf) / n; };
  double lo = 0.5, hi = 40.0;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    if ((f(mid) > 0.0) == (f(lo) > 0.0)) lo = mid;
    else hi = mid;
  }
  return 0.5 * (lo + hi);
}

std::vector<WaterStart> water_starts(const Line &l) {
  const int n = kSatSeriesTerms;
  constexpr int m = brimo::kSatWaterStartSeries;
  constexpr int kTaitNodes = brimo::kSatTaitTerms;
  std::vector<WaterStart> out;
  for (const Segment &seg : l.segs) {
    double f[m][kSatSeriesTerms];
    for (int j = 0; j < n; ++j) {
      const double x = std::cos(kPi * (j + 0.5) / n);
      const double w = 0.5 * (seg.wlo + seg.whi) + 0.5 * (seg.whi - seg.wlo) * x;
      const double TK = tof(l.Ttop, w), T = TK - 273.15;
      const double vf = std::exp(eval(seg.c[1], x)), Psat = std::exp(eval(seg.c[0], x));
      double Pv, dpdv, dpdt;
      brimo::sponly(2, Pv, vf, T, dpdv, dpdt);
      const double Kf = -vf * dpdv;
      f[0][j] = std::log(Kf);
      // The exponent at the Chebyshev nodes of X = 2 sqrt(u) - 1, u the
      // pressure's share of the way from Psat to the top, and its series in X.
      double nk[kTaitNodes];
      for (int i = 0; i < kTaitNodes; ++i) {
        const double X = std::cos(kPi * (i + 0.5) / kTaitNodes), t = 0.5 * (X + 1.0);
        const double dP = t * t * (brimo::kSatTaitTop - Psat);
        nk[i] = tait_exponent(vf, Kf, dP, liquid_root(T, Psat + dP, vf, Kf, Psat));
      }
      for (int k = 0; k < kTaitNodes; ++k) {
        double sum = 0.0;
        for (int i = 0; i < kTaitNodes; ++i)
          sum += nk[i] * std::cos(kPi * k * (i + 0.5) / kTaitNodes);
        f[1 + k][j] = (k == 0 ? 1.0 : 2.0) * sum / kTaitNodes;
      }
    }
    WaterStart ws;
    for (int q = 0; q < m; ++q)
      for (int k = 0; k < n; ++k) {
        double sum = 0.0;
        for (int j = 0; j < n; ++j) sum += f[q][j] * std::cos(kPi * k * (j + 0.5) / n);
        ws.c[q][k] = (k == 0 ? 1.0 : 2.0) * sum / n;
      }
    out.push_back(ws);
  }
  return out;
}

// ---- Output -------------------------------------------------------------------

void put(std::ostringstream &o, double x) {
  char b[40];
  std::snprintf(b, sizeof b, "%.17g", x);
  o << b;
}

void put_series(std::ostringstream &o, const double *c) {
  o << "{";
  for (int k = 0; k < kSatSeriesTerms; ++k) {
    if (k) o << ", ";
    put(o, c[k]);
  }
  o << "}";
}

double eval_lnP(const Segment &s, double x) { return eval(s.c[0], x); }

std::string render(const std::vector<Line> &lines) {
  std::ostringstream o;
  o << "// Written by tools/gen_saturation_tables.cpp from the library's own saturation\n"
       "// solvers; do not edit (rerun the generator after a change to an equation).\n"
       "// Segment: wlo, whi, ln P at wlo and at whi, exact, then the series of ln P, ln vf,\n"
       "// ln vg, hf, hg, sf, sg.\n"
       "// clang-format off\n"
       "const SatSegment kSatSegments[] = {\n";
  std::vector<int> first;
  int count = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    first.push_back(count);
    o << "    // line " << n + 1 << "\n";
    // Stored in increasing w: the generator's order.
    for (const Segment &s : lines[n].segs) {
      o << "    {";
      put(o, s.wlo);
      o << ", ";
      put(o, s.whi);
      o << ", ";
      put(o, eval_lnP(s, -1.0));
      o << ", ";
      put(o, eval_lnP(s, 1.0));
      o << ", " << (s.err <= kExactTol ? 1 : 0);
      for (int q = 0; q < kQuantities; ++q) {
        o << ",\n     ";
        put_series(o, s.c[q]);
      }
      o << "},\n";
      ++count;
    }
  }
  if (count == 0) o << "    {},\n";
  o << "};\n\n// Ttop, Tlow, Thigh (K), first segment, count.\n"
       "const SatLine kSatLines[kSatLineWater] = {\n";
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const Line &l = lines[n];
    o << "    {";
    put(o, l.Ttop);
    o << ", ";
    put(o, l.Tlow);
    o << ", ";
    put(o, l.Thigh);
    o << ", " << first[n] << ", " << (l.ok ? l.segs.size() : 0) << "},  // line " << n + 1 << "\n";
  }
  o << "};\n\n// Water's volume starts, one entry per segment of its line: the series of\n"
       "// ln(-vf dP/dv) (MPa) and of the compressed liquid's Tait exponent (its\n"
       "// three Chebyshev coefficients).\n"
       "const double kSatWaterStart[][kSatWaterStartSeries][kSatSeriesTerms] = {\n";
  const std::vector<WaterStart> ws = water_starts(lines.back());
  for (const WaterStart &w : ws) {
    o << "    {";
    for (int q = 0; q < brimo::kSatWaterStartSeries; ++q) {
      if (q > 0) o << ",\n     ";
      put_series(o, w.c[q]);
    }
    o << "},\n";
  }
  if (ws.empty()) o << "    {},\n";
  o << "};\n\n// Water's dense fluid: ln rho (g/cm3) at the grid's T (rows) and P.\n"
       "const double kDenseStartLnRho[kDenseStartNT][kDenseStartNP] = {\n";
  for (double dT : brimo::kDenseStartDT) {
    o << "    {";
    bool first_value = true;
    for (double P : brimo::kDenseStartP) {
      if (!first_value) o << ", ";
      first_value = false;
      const double rho = dense_root(brimo::sdatac().Tc + dT, P);
      if (!(rho > 0.0)) {
        std::fprintf(stderr, "no single dense root at %g C, %g MPa\n", brimo::sdatac().Tc + dT, P);
        std::exit(1);
      }
      put(o, std::log(rho));
    }
    o << "},\n";
  }
  o << "};\n// clang-format on\n";
  return o.str();
}

std::vector<Line> all_lines() {
  std::vector<Line> lines;
  for (int fluid = 1; fluid <= 28; ++fluid) {
    Line l = multifluid_line(fluid);
    if (!l.ok) l.segs.clear();
    lines.push_back(l);
  }
  lines.push_back(water_line());
  if (!lines.back().ok) lines.back().segs.clear();
  return lines;
}

int report(const std::vector<Line> &lines) {
  std::printf("largest difference between the series and the solver, below 0.99 Ttop and\n"
              "within 1 %% of it: of ln P, ln vf, ln vg; of all (hf, hg over R Ttop; sf, sg over R)\n");
  std::printf("line  segments  Tlow K     Thigh K      P,v below  P,v within all below  all within\n");
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const Line &l = lines[n];
    double far = 0.0, near = 0.0, far_pv = 0.0, near_pv = 0.0;
    for (const Segment &s : l.segs) {
      // 1 % of Ttop below it: w = 0.1.
      const bool is_near = s.whi <= 0.1;
      (is_near ? near : far) = std::fmax(is_near ? near : far, s.err);
      (is_near ? near_pv : far_pv) = std::fmax(is_near ? near_pv : far_pv, s.err_pv);
    }
    if (std::getenv("GEN_SAT_DEBUG"))
      for (const Segment &s : l.segs) std::printf("      %.6f %.6f %.2e\n", s.wlo, s.whi, s.err);
    std::printf("%4zu  %8zu  %9.4f  %11.6f  %9.2e  %9.2e  %9.2e  %9.2e%s\n", n + 1, l.segs.size(),
                l.Tlow, l.Thigh, far_pv, near_pv, far, near, l.ok ? "" : "  (no series)");
  }
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  brimo::IgnoreFileSizeSignal();  // a write past the limit fails, reported below
  if (argc < 2) {
    std::fprintf(stderr, "usage: gen_saturation_tables --out FILE | --check FILE | --report\n");
    return 2;
  }
  const std::vector<Line> lines = all_lines();
  if (std::strcmp(argv[1], "--report") == 0) return report(lines);
  if (argc < 3) {
    std::fprintf(stderr, "%s needs a file name\n", argv[1]);
    return 2;
  }
  const std::string text = render(lines);
  if (std::strcmp(argv[1], "--out") == 0) {
    try {
      brimo::WriteWholeFile(argv[2], text);  // all or nothing
    } catch (const brimo::EFileError &e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
    return 0;
  }
  if (std::strcmp(argv[1], "--check") == 0) {
    std::ifstream in(argv[2], std::ios::binary);
    std::ostringstream have;
    have << in.rdbuf();
    if (!in && !in.eof()) {
      std::fprintf(stderr, "cannot read %s\n", argv[2]);
      return 1;
    }
    if (have.str() == text) return 0;
    std::fprintf(stderr, "%s differs from what the generator builds now: rerun it with --out\n",
                 argv[2]);
    return 1;
  }
  std::fprintf(stderr, "unknown option %s\n", argv[1]);
  return 2;
}
