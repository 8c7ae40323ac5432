// Test-side reference evaluator for the multi-fluid equations of state.
//
// Written from the published forms, independently of the library's routines:
// the residual part is summed term by term straight from the coefficient
// files (NN-name.json), the ideal-gas part from the written formulas, and
// every derivative comes from hyper-dual arithmetic (exact first and second
// derivatives of whatever the code evaluates), not from hand-derived sums.
#pragma once

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "reference_data.h"

namespace mfref {

using nlohmann::json;

// ---------------------------------------------------------------- data files

// Path below the data folder of fluid `fluid`'s coefficient file.
inline std::string data_file(int fluid) {
  static const char *names[29] = {"",
                                  "ammonia",
                                  "r134a",
                                  "methane",
                                  "nitrogen",
                                  "oxygen",
                                  "argon",
                                  "propane",
                                  "ethane",
                                  "ethylene",
                                  "isobutane",
                                  "r152a",
                                  "r123",
                                  "carbon-dioxide",
                                  "r32",
                                  "r125",
                                  "r143a",
                                  "r410a",
                                  "r404a",
                                  "r507a",
                                  "r407c",
                                  "r245fa",
                                  "neon",
                                  "ethanol",
                                  "methanol",
                                  "hydrogen-sulfide",
                                  "nitrous-oxide",
                                  "sulfur-dioxide",
                                  "carbon-monoxide"};
  char buf[64];
  std::snprintf(buf, sizeof buf, "multifluid/%02d-%s.json", fluid, names[fluid]);
  return buf;
}

inline std::string data_path(int fluid) { return brimo_test::referenceDataPath(data_file(fluid)); }

inline const json &data(int fluid) {
  static json cache[29];
  if (cache[fluid].is_null()) cache[fluid] = brimo_test::readReferenceJson(data_file(fluid));
  return cache[fluid];
}

// ------------------------------------------------------ hyper-dual numbers
// x = f + a e1 + b e2 + ab e1 e2 with e1^2 = e2^2 = 0: seeding a and b gives
// f(x) with its first derivatives along e1, e2 and the mixed second one.
struct HD {
  double f = 0, a = 0, b = 0, ab = 0;
  HD() = default;
  HD(double v) : f(v) {}  // NOLINT: constants mix freely
  HD(double v, double da, double db, double dab) : f(v), a(da), b(db), ab(dab) {}
};
inline HD operator+(HD x, HD y) { return {x.f + y.f, x.a + y.a, x.b + y.b, x.ab + y.ab}; }
inline HD operator-(HD x, HD y) { return {x.f - y.f, x.a - y.a, x.b - y.b, x.ab - y.ab}; }
inline HD operator-(HD x) { return {-x.f, -x.a, -x.b, -x.ab}; }
inline HD operator*(HD x, HD y) {
  return {x.f * y.f, x.f * y.a + x.a * y.f, x.f * y.b + x.b * y.f,
          x.f * y.ab + x.a * y.b + x.b * y.a + x.ab * y.f};
}
// g(x) from g, g', g'' at x.f.
inline HD chain(HD x, double g0, double g1, double g2) {
  return {g0, g1 * x.a, g1 * x.b, g1 * x.ab + g2 * x.a * x.b};
}
inline HD inv(HD x) { return chain(x, 1 / x.f, -1 / (x.f * x.f), 2 / (x.f * x.f * x.f)); }
inline HD operator/(HD x, HD y) { return x * inv(y); }
inline HD exp(HD x) {
  const double e = std::exp(x.f);
  return chain(x, e, e, e);
}
inline HD log(HD x) { return chain(x, std::log(x.f), 1 / x.f, -1 / (x.f * x.f)); }
inline HD pow(HD x, double p) {
  if (p == 0) return HD(1.0);
  return chain(x, std::pow(x.f, p), p * std::pow(x.f, p - 1), p * (p - 1) * std::pow(x.f, p - 2));
}

// ------------------------------------------------ ideal-gas parts (formulas)
// alpha0 = ln delta + a1 + a2 tau + c ln tau + sum b tau^p + sum v ln(1 - exp(-u tau)).
struct TauIdeal {
  double a1, a2, c;
  std::vector<std::pair<double, double>> power;   // (b, p)
  std::vector<std::pair<double, double>> planck;  // (v, u)
};
// cp0/R = c0 + sum c T^p + sum v E(theta/T), integrated from T0 with the
// reference enthalpy h0 and entropy s0 (per kmol) at T0 and P0.
struct Cp0Ideal {
  double c0;
  std::vector<std::pair<double, double>> power;   // (c, p)
  std::vector<std::pair<double, double>> planck;  // (v, theta)
  double h0, s0;                                  // kJ/kmol, kJ/(kmol K)
};

struct Fluid {
  int number = 0;
  double Tc = 0, vc = 0, M = 0, R = 0;  // K, m3/kg, kg/kmol, kJ/(kmol K)
  int kind = 0;                         // 0 tau form, 1 cp0 form, 2 oxygen, 3 ammonia
  TauIdeal tau_ideal;
  Cp0Ideal cp0_ideal;
};

// The ideal-gas constants of each fluid as this library defines them (the
// published heat capacities, with the library's zero of u, h and s).
inline Fluid fluid(int n) {
  const json &d = data(n);
  Fluid f;
  f.number = n;
  if (n == 1) {
    f.kind = 3;
    f.Tc = 405.4;
    f.vc = d["equation"]["vc_m3_per_kg"];
    f.M = 17.03026;
    f.R = 8.31451;
    return f;
  }
  const json &e = d["equation"];
  f.Tc = e["Tc_K"];
  f.vc = e["vc_m3_per_kg"];
  f.M = e["M_kg_per_kmol"];
  if (n == 7) f.M = 44.09799957;  // held in single precision by the library
  f.R = double(e["R_J_per_mol_K"]);
  auto kind2 = [&](double a1, double a2, double c0, double c1, double t,
                   std::vector<std::pair<double, double>> planck) {
    f.tau_ideal = {a1, a2, c0 - 1, {{-c1 * std::pow(f.Tc, t) / (t * (t + 1)), -t}}, planck};
  };
  auto published_cp0 = [&](double h0, double s0) {
    const json &p = d["ideal_gas"]["published"];
    f.kind = 1;
    f.cp0_ideal.c0 = p["c0"];
    for (const auto &x : p["power_terms"])
      f.cp0_ideal.power.push_back({x["c"].get<double>(), x["p"].get<double>()});
    for (const auto &x : p["planck_terms"])
      f.cp0_ideal.planck.push_back({x["v"].get<double>(), x["theta_K"].get<double>()});
    f.cp0_ideal.h0 = h0;
    f.cp0_ideal.s0 = s0;
  };
  switch (n) {
    case 2:
      f.tau_ideal = {-1.019535, 9.047135, -1.629789, {{-9.723916, -0.5}, {-3.92717, -0.75}}, {}};
      break;
    case 3:
      f.tau_ideal = {-10.413865,
                     0,
                     2.5998324,
                     {{-3.3854083, -1.0 / 3}, {1.6900979, -2.0 / 3}, {-0.3911541, -1}},
                     {{4.7206715, 10.543907}}};
      break;
    case 4:
      published_cp0(8669.0, 191.502);
      break;
    case 5:
      f.kind = 2;
      break;
    case 6:
      published_cp0(6197.0, 154.732);
      break;
    case 7:
      published_cp0(14740.2, 270.203);
      break;
    case 8:
      f.tau_ideal = {-23.446765,
                     0,
                     3.8159476,
                     {{8.6021299, -1.0 / 3}, {-3.3075735, -2.0 / 3}, {-0.55956678, -1}},
                     {{5.0722267, 5.5074874}}};
      break;
    case 9:
      published_cp0(29610.0, 219.225);
      break;
    case 10:
      published_cp0(17932.6, 295.39);
      break;
    case 11:
      f.tau_ideal = {
          10.87227, 6.839515, -1, {{-20.78887, -0.25}, {-0.6539092, -2}, {0.03342831, -4}}, {}};
      break;
    case 12:
      published_cp0(36341.293878617, 124.807892582675);
      break;
    case 13:
      f.tau_ideal = {-2.60157014,
                     3.1506060141,
                     2.5,
                     {},
                     {{1.99427042, 3.15163},
                      {0.62105248, 6.1119},
                      {0.41195293, 6.77708},
                      {1.04028922, 11.32384},
                      {0.08327677845954895, 27.08792}}};
      break;
    case 14:
      f.tau_ideal = {-8.258096,
                     6.353098,
                     3.004486,
                     {},
                     {{1.160761, 2.2718538},
                      {2.645151, 11.914421},
                      {5.794987, 5.1415638},
                      {1.129475, 32.768217}}};
      break;
    case 15:
      f.tau_ideal = {-12.9469,
                     8.512891,
                     4.911212,
                     {},
                     {{6.856764, 1.9757425}, {4.885985, 4.7965398}, {3.292859, 5.4932421}}};
      break;
    case 16:
      f.tau_ideal = {
          5.903087, 7.307253, -1, {{-16.59105, -0.33}}, {{4.4402, 5.1784408}, {3.7515, 2.3795962}}};
      break;
    case 17:
      f.tau_ideal = {43.640811,
                     3.55337795,
                     -1,
                     {{-46.87575, -0.1}},
                     {{2.0623, 2.02326}, {5.9751, 5.00154}, {1.5612, 11.2484}}};
      break;
    case 18:
      f.tau_ideal = {16.307313,
                     2.98460582,
                     -1,
                     {{-18.8664, -0.3}},
                     {{0.63078, 1.19617}, {3.5979, 2.32861}, {5.0335, 5.00188}}};
      break;
    case 19:
      f.tau_ideal = {19.374715,
                     2.89780376,
                     -1,
                     {{-21.6054, -0.25}},
                     {{0.95006, 1.05886}, {4.1887, 2.37081}, {5.5184, 5.14305}}};
      break;
    case 20:
      f.tau_ideal = {10.2780359,
                     3.85328073,
                     -1,
                     {{-14.3914, -0.4}},
                     {{1.4245, 2.40437}, {3.9419, 5.25122}, {3.1209, 13.3632}}};
      break;
    case 21:
      f.tau_ideal = {-13.4283638514,
                     9.87236538,
                     3,
                     {},
                     {{5.5728, 0.519711583}, {10.385, 2.3644536}, {12.554, 5.73555576}}};
      break;
    case 22:
      published_cp0(7400.474347, 114.6012059);
      break;
    case 23:
      f.tau_ideal = {
          1,
          1,
          5.41129,
          {},
          {{1.95989, 1.3504573}, {7.60084, 3.014205}, {3.89583, 5.664526}, {4.23238, 9.065966}}};
      break;
    case 24:
      f.tau_ideal = {-13.4283638514,
                     9.87236538,
                     2.9007912,
                     {},
                     {{10.992677, 4.11978538},
                      {18.33683, 3.265},
                      {-16.366004, 3.7694635},
                      {-6.2332348, 2.93149355},
                      {2.8035363, 8.22555789},
                      {1.0778099, 10.3162789},
                      {0.96965697, 0.532489267}}};
      break;
    case 25:
      kind2(-4.0740770957, 3.7632137341, 4, 1.4327e-06, 1.5,
            {{1.1364, 4.88608952}, {1.9721, 10.6271777}});
      break;
    case 26:
      f.tau_ideal = {-4.4262736272,
                     4.3120475243,
                     2.5,
                     {},
                     {{2.1769, 2.839881106}, {1.6145, 7.663478935}, {0.48393, 17.59821659}}};
      break;
    case 27:
      kind2(-4.5328346436, 4.4777967379, 4, 7.2453e-05, 1,
            {{1.062, 1.799647037}, {1.9401, 4.298253762}});
      break;
    case 28:
      kind2(-3.3728318564, 3.3683460039, 3.5, 2.2311e-07, 1.5, {{1.0128, 23.25003763}});
      break;
    default:
      break;
  }
  return f;
}

// Integrals of the generic cp0/R from T0 to T: over T, and over T divided by T.
inline HD cp0_int(const Cp0Ideal &c, HD T, double T0) {
  auto F = [&](HD t) {
    HD s = c.c0 * t;
    for (auto [cc, p] : c.power) s = s + (p == -1 ? cc * log(t) : cc * pow(t, p + 1) / (p + 1));
    for (auto [v, th] : c.planck) s = s + v * th / (exp(th / t) - 1.0);
    return s;
  };
  return F(T) - F(HD(T0));
}
inline HD cp0_int_over_T(const Cp0Ideal &c, HD T, double T0) {
  auto F = [&](HD t) {
    HD s = c.c0 * log(t);
    for (auto [cc, p] : c.power) s = s + (p == 0 ? cc * log(t) : cc * pow(t, p) / p);
    for (auto [v, th] : c.planck) {
      HD x = th / t;
      s = s + v * (x / (exp(x) - 1.0) - log(1.0 - exp(-x)));
    }
    return s;
  };
  return F(T) - F(HD(T0));
}

inline HD alpha0(const Fluid &f, HD delta, HD tau) {
  switch (f.kind) {
    case 0: {
      const TauIdeal &t = f.tau_ideal;
      HD a = log(delta) + t.a1 + t.a2 * tau + t.c * log(tau);
      for (auto [b, p] : t.power) a = a + b * pow(tau, p);
      for (auto [v, u] : t.planck) a = a + v * log(1.0 - exp(-u * tau));
      return a;
    }
    case 1: {
      // a0 = u0 - T (s0 - R ln(rho T/(rho0 T0)) + int cp0/T), u0 = h0 - R T + int cp0.
      const double T0 = 298.15, P0 = 101.325;
      const Cp0Ideal &c = f.cp0_ideal;
      HD T = f.Tc / tau;
      HD rho_ratio = delta * (f.R * T0 / (f.vc * f.M * P0));  // rho/rho0
      HD u0_RT = c.h0 / (f.R * T) - 1.0 + cp0_int(c, T, T0) / T;
      return u0_RT - (c.s0 / f.R - log(rho_ratio * T / T0) + cp0_int_over_T(c, T, T0));
    }
    case 2: {
      // Oxygen: cp0/R in tau, k1..k9 (rescaled powers of T from T^-3 to T^3 and
      // one Planck term), reference H0 and S0 per kg.
      const double Tc = f.Tc;
      const double k[10] = {0,
                            -4981.9985371193 / (Tc * Tc * Tc),
                            230.247779995218 / (Tc * Tc),
                            -3.455653190612793 / Tc,
                            3.52187677367116,
                            -4.3542021602442e-5 * Tc,
                            1.34635345013162e-8 * Tc * Tc,
                            1.62059825959105e-11 * Tc * Tc * Tc,
                            1.03146851572565,
                            2239.18105 / Tc};
      const double Rm = f.R / f.M;
      HD x = k[9] * tau;
      HD t2 = tau * tau, t3 = t2 * tau;
      HD xint1 = k[1] * t3 / 3.0 + k[2] * t2 / 2.0 + k[3] * tau + k[4] * log(tau) - k[5] / tau -
                 k[6] / (2.0 * t2) - k[7] / (3.0 * t3) +
                 k[8] * (log(1.0 - exp(-x)) - x / (exp(x) - 1.0));
      HD xint2 = k[1] * t3 / 2.0 + k[2] * t2 + k[3] * tau * log(tau) - k[4] - k[5] / (2.0 * tau) -
                 k[6] / (3.0 * t2) - k[7] / (4.0 * t3) - k[8] * x / (exp(x) - 1.0);
      HD ai1 = -0.5930628 * tau / (Rm * Tc) - 1.0 - xint2;
      return ai1 - 4.4671 / Rm + log(delta / tau) + xint1;
    }
    default:
      return HD(0.0);
  }
}

// ------------------------------------------- residual part (published form)
inline HD alphar(int n, HD delta, HD tau) {
  const json &e = data(n)["equation"];
  HD a(0.0);
  for (const auto &r : e["terms"]) {
    const double nn = r["n"].get<double>(), t = r["t"].get<double>(), d = r["d"].get<double>();
    const int l = r["l"].get<int>();
    HD term = nn * pow(tau, t);
    if (d != 0) term = term * pow(delta, d);
    if (l != 0) term = term * exp(-pow(delta, l));
    a = a + term;
  }
  if (e.contains("temperature_only_term")) {
    const json &c = e["temperature_only_term"];
    a = a - pow(tau, 3) * (double(c["c1"]) + double(c["c2"]) * tau + double(c["c3"]) * tau * tau);
  }
  if (e.contains("gaussian_terms")) {
    for (const auto &g : e["gaussian_terms"]) {
      HD dd = delta - double(g["epsilon"]), tg = tau - double(g["gamma"]);
      a = a + double(g["n"]) * pow(delta, double(g["d"])) * pow(tau, double(g["t"])) *
                  exp(-double(g["alpha"]) * dd * dd - double(g["beta"]) * tg * tg);
    }
    for (const auto &g : e["nonanalytic_terms"]) {
      HD w = (delta - 1.0) * (delta - 1.0);
      HD theta = (1.0 - tau) + double(g["A"]) * pow(w, 1.0 / (2.0 * double(g["beta"])));
      HD Delta = theta * theta + double(g["B"]) * pow(w, double(g["a"]));
      HD psi = exp(-double(g["C"]) * w - double(g["D"]) * (tau - 1.0) * (tau - 1.0));
      a = a + double(g["n"]) * pow(Delta, double(g["b"])) * delta * psi;
    }
  }
  return a;
}

// ----------------------------------------------------------- properties
// Internal units of the family: MPa, kJ/kg, kJ/(kg K), MPa per m3/kg, MPa/K.
struct Props {
  double P, u, h, s, dPdv, dPdT, cv, cp;
};

// Ammonia: A(rho, T) = A0(T) + R T (ln rho + rho Q), rho in g/cm3, kJ/kg.
inline HD ammonia_free_energy(HD rho, HD T) {
  const double R = 0.48821407;
  const json &c = data(1)["equation"]["coefficients_c_j_i"]["values"];
  HD tau = 500.0 / T;
  HD X = tau - 1.233349778;
  HD Q(0.0), rp(1.0);
  for (int i = 0; i < 9; ++i) {
    HD poly(0.0), xp(1.0);
    for (int j = 0; j < 6; ++j) {
      poly = poly + double(c[i][j]) * xp;
      xp = xp * X;
    }
    Q = Q + poly * rp;
    rp = rp * rho;
  }
  const double g[12] = {0,
                        -3.872727,
                        0.64463724,
                        3.2238759,
                        -0.0021376925,
                        8.6890833e-06,
                        -2.4085149e-08,
                        3.6893175e-11,
                        -3.5034664e-14,
                        2.056303e-17,
                        -6.85342e-21,
                        9.939243e-25};
  HD A0 = T * (std::log(4.818) - 1.0) + (1.0 + g[1]) * T * log(T);
  for (int i = 2; i <= 11; ++i) A0 = A0 + g[i] * pow(T, i - 2);
  A0 = R * A0;
  return A0 + R * T * (log(rho) + rho * Q);
}

inline Props reference(int n, double v, double T) {
  Props p{};
  if (n == 1) {
    const double rho = 0.001 / v;
    HD rr = ammonia_free_energy(HD(rho, 1, 1, 0), HD(T));
    HD tt = ammonia_free_energy(HD(rho), HD(T, 1, 1, 0));
    HD rt = ammonia_free_energy(HD(rho, 1, 0, 0), HD(T, 0, 1, 0));
    const double A = rr.f, A_r = rr.a, A_rr = rr.ab, A_T = tt.a, A_TT = tt.ab, A_rT = rt.ab;
    p.P = rho * rho * A_r;
    const double dPdrho = 2 * rho * A_r + rho * rho * A_rr;
    p.dPdv = -1000 * rho * rho * dPdrho;
    p.dPdT = rho * rho * A_rT;
    p.s = -A_T - 4.985043730197413;
    p.u = A - T * A_T + 943.1323311233334;
    p.h = p.u + 1000 * p.P * v;
    p.cv = -T * A_TT;
    p.cp = p.cv - 1000 * T * p.dPdT * p.dPdT / p.dPdv;
    return p;
  }
  const Fluid f = fluid(n);
  const double delta = f.vc / v, tau = f.Tc / T;
  auto alpha = [&](HD d, HD t) { return alpha0(f, d, t) + alphar(n, d, t); };
  HD dd = alpha(HD(delta, 1, 1, 0), HD(tau));
  HD tt = alpha(HD(delta), HD(tau, 1, 1, 0));
  HD dt = alpha(HD(delta, 1, 0, 0), HD(tau, 0, 1, 0));
  const double a = dd.f, ad = delta * dd.a, add = delta * delta * dd.ab;
  const double at = tau * tt.a, att = tau * tau * tt.ab, adt = delta * tau * dt.ab;
  const double Rm = f.R / f.M, rho = 1 / v;
  p.P = rho * Rm * T * ad / 1000;
  p.dPdT = rho * Rm * (ad - adt) / 1000;
  p.dPdv = -rho * rho * Rm * T * (2 * ad + add) / 1000;
  p.u = Rm * T * at;
  p.h = p.u + 1000 * p.P * v;
  p.s = Rm * (at - a);
  p.cv = -Rm * att;
  p.cp = p.cv - 1000 * T * p.dPdT * p.dPdT / p.dPdv;
  return p;
}

}  // namespace mfref
