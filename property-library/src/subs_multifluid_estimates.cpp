// Multi-fluid ancillary correlations: saturated-volume estimates, smallest
// volume, melting line and vapour pressure of each fluid.  They only start
// and bracket the searches on the equation of state; the equation itself
// decides every phase.
//
// Saturated-volume coefficients: fitted to the saturated volumes of each
// fluid's equation of state (see the coefficient files); ammonia, R-134a and
// carbon dioxide keep their published ancillary coefficients.  Vapour-pressure
// correlations: the published forms, with coefficients refitted to the
// equation's saturation pressure where the published set departs from it by
// more than 2 %.  Ammonia's melting line: P = Ptp + ln(T/Ttp)/S23 with
// S23 = 4.0e-4 per MPa (slope 12.8 MPa/K at the triple point, cf. Gao et al.,
// J. Phys. Chem. Ref. Data 52 (2023) 013102).  Nitrogen's melting line:
// P = S23 + S24 T^1.795 with S24 = 0.0926302 MPa and S23 putting P(Ttp) at
// Ptp, the Simon line Ptp + 157.9 MPa ((T/Ttp)^1.795 - 1) (70 MPa at
// 77.35 K); a ten times larger S24 would let the liquid run far into the
// solid.  The melting lines of ethane, ethylene and carbon dioxide start a
// little below the equation's vapour pressure at Ttp; the job solvers hold
// a liquid there to the saturated liquid.
#include <cmath>
#include <limits>

#include "subs_multifluid_data.h"
#include "subs_multifluid_solve.h"
#include "subs_work_budget.h"

namespace brimo {
namespace {

// The cost of one ancillary estimate in the units of WorkBudget (a few
// powers and an exponential).
constexpr int64_t kAncillaryCost = 2;

struct AncRow {
  double S[34];   // words S(1)..S(33); S(22) the liquid estimate's beta
  double betav;   // beta of the vapour estimate
  char psat;      // vapour-pressure form
  double vsmall;  // smallest volume where it is a constant (0: by formula)
  double band;    // |ln(Pcorr/Psat)| below which the equation must decide
};

const AncRow kAnc[28] = {
#include "subs_multifluid_anctab.inc"
};

inline const AncRow &row(int fluid) { return kAnc[fluid - 1]; }

// Exponents held in single precision.
constexpr double k035 = 0.3499999940395355;
constexpr double k0325 = 0.32499998807907104;

inline double pw(double x, double e) { return x > 0.0 ? std::pow(x, e) : 0.0; }

double form_z(int fluid, const MfFixed &f, const double *S, double beta, double T) {
  const double Tr = T / f.Tc, tau = 1.0 - Tr;
  double ps, dp;
  apsat(fluid, T, ps, dp);
  const double Zc = 1000.0 * f.Pc * f.vc / (f.Rm * f.Tc);
  const double Pr = ps / f.Pc;
  const double W = S[8] * pw(tau, beta) + S[9] * pw(tau, 2.0 * beta) +
                   S[10] * (tau + tau * tau * tau * tau) + S[11] * tau * tau;
  return f.vc * (1.0 - (1.0 - std::pow(Tr, 8) / Pr) / Zc + (1.0 - 1.0 / Zc) * W / (1.0 + S[12] * tau)) /
         std::pow(Tr, 7);
}

double form_a(const double *S, double tau) {
  return S[8] * pw(tau, k035) + S[9] * pw(tau, 2.0 / 3.0) + S[10] * pw(tau, 7.0 / 6.0) +
         S[11] * pw(tau, 11.0 / 6.0) + S[12] * pw(tau, 2.5) + S[13] * pw(tau, 17.0 / 3.0);
}

double clampd(double x, double lo, double hi) { return x < lo ? lo : (x > hi ? hi : x); }

}  // namespace

double apsat_band(int fluid) { return row(fluid).band; }

void mf_load_ancillaries(int fluid) {
  const AncRow &r = row(fluid);
  for (int n = 1; n <= 33; ++n) SATDEN[n] = r.S[n];
}

void ainit(int fluid, double T, double &vf, double &vg, double &vsmall) {
  if (!WorkBudget::spend(kAncillaryCost)) {
    vf = vg = vsmall = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  const MfFixed &f = mf_fixed();
  const AncRow &r = row(fluid);
  const double *S = r.S;
  const double M = f.M;

  // Smallest volume worth searching at T.
  switch (fluid) {
    case 1: vsmall = (0.96077 + 0.0010496 * clampd(T, 290.0, 760.0)) * 0.001; break;
    case 2: case 14: vsmall = 1.0 / 1650.0; break;
    case 3: {
      const double X = clampd(T, 109.6, 600.0);
      vsmall = 1.0 / (586.82 - 1.1132 * X + 0.00074777 * X * X);
      break;
    }
    case 4: {
      const double X = clampd(T, 195.0, 1200.0);
      vsmall = 1.0 / ((44.552 - 0.0205 * X + 5.8256e-6 * X * X) * M);
      break;
    }
    case 5:
      // Linear in T from 0.00081271 m3/kg at 100.006 K to 0.001405557 at
      // Tmax (held at most at the latter): below the liquid's volume down to
      // the triple point.
      vsmall = std::fmin(0.001405557, 0.001405557 + (0.00081271 - 0.001405557) * (f.Tmax - T) /
                                                        (f.Tmax - 100.006));
      break;
    case 6: case 7: case 10: vsmall = f.vmin; break;   // a fraction of the triple-point liquid volume
    case 8: vsmall = 1.0 / (22.0 * M); break;
    case 9: vsmall = 1.0 / (25.0 * M); break;
    case 11: vsmall = 1.0 / 1400.0; break;
    case 12: vsmall = 1.0 / 1774.0; break;
    case 15: vsmall = r.vsmall; break;
    case 22: case 26: case 27: case 28: vsmall = 1.0 / 1252.5; break;
    case 23: case 24: vsmall = 1.0 / 1000.0; break;
    case 25: vsmall = 1.0 / 1200.0; break;
    default: vsmall = 1.0 / 1500.0; break;   // 13, 16 to 21
  }

  if (T >= f.Tc) {
    vf = vg = f.vc;
    return;
  }
  const double vc = f.vc, Tc = f.Tc;
  const double Tr = T / Tc, tau = 1.0 - Tr, th = Tc / T - 1.0;
  const double beta = S[22], bv = r.betav;
  double rl = 1.0;   // rho/rhoc of the liquid
  double rv = 1.0;   // rho/rhoc of the vapour
  switch (fluid) {
    case 1: {
      const double X = std::cbrt(Tc - T), X2 = X * X;
      vf = vc + (S[3] * X + S[4] * X2 + S[5] * X2 * X2) / (1.0 - S[1] * X - S[2] * X2 * X);
      vg = vc * std::exp((S[10] * X + S[11] * X2 + S[12] * X2 * X + S[13] * X2 * X2 + S[14] * X2 * X2 * X) /
                         (1.0 - S[8] * X - S[9] * X2));
      return;
    }
    case 2: case 14: case 15:
      rl = 1.0 + S[1] * pw(tau, 1.0 / 3) + S[2] * pw(tau, 2.0 / 3) + S[3] * tau + S[4] * pw(tau, 4.0 / 3);
      if (fluid == 2)
        rv = 1.0 + S[8] * pw(tau, 1.0 / 3) + S[9] * pw(tau, 2.0 / 3) + S[10] * tau + S[11] * pw(tau, 4.0 / 3);
      else   // the vapour form of fluids 16 to 21
        rv = 1.0 / std::exp(S[8] * pw(tau, bv) + S[9] * pw(tau, 4.0 / 3) + S[10] * pw(tau, 11.0 / 3) +
                            S[11] * pw(tau, 23.0 / 3));
      break;
    case 3: case 8: {
      double num = S[1] * pw(tau, beta) + S[2] * tau * tau + S[3] * tau * tau * tau;
      if (fluid == 8) num += S[5] * tau * tau * tau * tau;
      rl = 1.0 + num / (1.0 + S[4] * pw(tau, 1.0 - beta));
      vf = vc / rl;
      vg = form_z(fluid, f, S, bv, T);
      return;
    }
    case 4:
      rl = 1.0 + S[18] * pw(tau, 0.325) + S[1] * pw(tau, 2.0 / 3) + S[2] * pw(tau, 4.0 / 3) +
           S[3] * pw(tau, 5.0 / 3) + S[4] * tau * tau + S[5] * pw(tau, 7.0 / 3) + S[6] * tau * tau * tau +
           S[7] * pw(tau, 10.0 / 3) + S[17] * pw(tau, 11.0 / 3) + S[19] * std::log(Tc / T);
      rv = std::exp(S[16] * pw(tau, 0.325) + S[8] * pw(tau, 2.0 / 3) + S[9] * tau + S[10] * pw(tau, 4.0 / 3) +
                    S[11] * pw(tau, 5.0 / 3) + S[12] * tau * tau + S[13] * pw(tau, 7.0 / 3) +
                    S[14] * pw(tau, 11.0 / 3) + S[15] * std::log(Tc / T));
      break;
    case 5:
      rl = 1.0 + S[1] * pw(tau, 1.0 / 3) + S[2] * pw(tau, 2.0 / 3) + S[3] * tau * tau * tau;
      rv = 1.0 / std::exp(S[8] * pw(tau, 1.0 / 3) + S[9] * pw(tau, 2.0 / 3) + S[10] * tau +
                          S[11] * pw(tau, 5.0 / 3) + S[12] * std::pow(tau, 4) + S[13] * std::pow(tau, 9));
      break;
    case 6:
      rl = std::exp(S[1] * pw(tau, k035) + S[2] * pw(tau, 0.5) + S[3] * pw(tau, 7.0 / 3) +
                    S[4] * pw(tau, 2.5) + S[5] * pw(tau, 8.0 / 3));
      rv = std::exp(form_a(S, tau));
      break;
    case 7: case 10: {
      const double X = (Tc - T) / (Tc - f.Ttp);
      const double E = S[1] * std::log(X) + S[2] - S[2] / X + S[3] * (1.0 - std::pow(X, -2.0 / 3)) +
                       S[4] * (1.0 - std::pow(X, -1.0 / 3)) + S[5] * (1.0 - std::cbrt(X)) +
                       S[6] * (1.0 - std::pow(X, 2.0 / 3)) + S[7] * (1.0 - X);
      vf = vc / (1.0 + (vc / f.vftp - 1.0) * std::exp(E));
      const double F = S[8] * X * Tc / T + S[9] * std::pow(X, S[21]) + S[10] * X +
                       S[11] * std::pow(X, 4.0 / 3) + S[12] * std::pow(X, 5.0 / 3) + S[13] * X * X;
      vg = vc * std::pow(f.vgtp / vc, F);
      return;
    }
    case 9:
      rl = 1.0 + (S[1] != 0.0 && th > 0.0 ? S[1] * std::pow(th, -1.0 / 3) : 0.0) + S[2] * pw(th, 1.0 / 3) +
           S[3] * pw(th, 2.0 / 3) + S[4] * pw(th, 4.0 / 3) + S[5] * pw(th, 5.0 / 3) +
           S[6] * pw(th, 8.0 / 3) + S[7] * pw(th, k0325);
      rv = std::exp(S[8] * pw(th, 1.0 / 3) + S[9] * th + S[10] * pw(th, 4.0 / 3) + S[11] * pw(th, 5.0 / 3) +
                    S[12] * pw(th, 7.0 / 3) + S[13] * pw(th, 8.0 / 3) + S[14] * std::log(T / Tc));
      break;
    case 11:
      rl = 1.0 + S[1] * pw(tau, 1.0 / 6) + S[2] * pw(tau, 1.0 / 3) + S[3] * pw(tau, 0.5) + S[4] * tau;
      rv = 1.0 / std::exp(S[8] * pw(tau, 1.0 / 6) + S[9] * pw(tau, 1.0 / 3) + S[10] * tau +
                          S[11] * tau * tau + S[12] * std::pow(tau, 3) + S[13] * std::pow(tau, 4) +
                          S[14] * std::pow(tau, 5));
      break;
    case 12: {
      rl = 1.0 + S[1] * pw(tau, beta) + S[2] * pw(tau, 2.0 / 3) + S[3] * tau + S[4] * pw(tau, 4.0 / 3);
      vf = vc / rl;
      double ps, dp;
      apsat(fluid, T, ps, dp);
      const double Zc = 1000.0 * f.Pc * vc / (f.Rm * Tc);
      const double Z = 1.0 + (Zc - 1.0) * (ps / f.Pc / Tr) *
                                 (1.0 + pw(tau, bv) * (S[8] + S[9] * Tr + S[10] * Tr * Tr + S[11] * Tr * Tr * Tr));
      vg = Z * f.Rm * T / (1000.0 * ps);
      return;
    }
    case 13:
      rl = std::exp(S[1] * pw(tau, beta) + S[2] * pw(tau, 0.5) + S[3] * pw(tau, 5.0 / 3) +
                    S[4] * pw(tau, 11.0 / 6));
      rv = std::exp(S[8] * pw(tau, bv) + S[9] * pw(tau, 0.5) + S[10] * tau + S[11] * pw(tau, 7.0 / 3) +
                    S[12] * pw(tau, 14.0 / 3));
      break;
    case 16: case 17: case 18: case 19: case 20: case 21:
      rl = 1.0 + S[1] * pw(tau, 1.0 / 3) + S[2] * pw(tau, 2.0 / 3) + S[3] * pw(tau, 8.0 / 3);
      rv = 1.0 / std::exp(S[8] * pw(tau, bv) + S[9] * pw(tau, 4.0 / 3) + S[10] * pw(tau, 11.0 / 3) +
                          S[11] * pw(tau, 23.0 / 3));
      break;
    case 22: case 26: case 27: case 28:
      rl = 1.0 + S[1] * th + S[2] * pw(th, 5.0 / 3) + S[3] * th * th * th + S[4] * std::log(T / Tc) +
           S[5] * pw(th, beta);
      rv = std::exp(form_a(S, tau));
      break;
    case 23:
      rl = 1.0 + S[1] * pw(tau, 1.0 / 3) + S[2] * tau + S[3] * pw(tau, 5.0 / 3) + S[4] * tau * tau +
           S[5] * pw(tau, 8.0 / 3);
      rv = 1.0 / std::exp(S[8] * pw(tau, 2.0 / 3) + S[9] * pw(tau, 5.0 / 3) + S[10] * pw(tau, 10.0 / 3) +
                          S[11] * pw(tau, 16.0 / 3));
      break;
    case 24:
      rl = 1.0 + S[1] * pw(tau, beta) - S[2] * tau + S[3] * (Tr * Tr - 1.0) + S[4] * (Tr * Tr * Tr - 1.0);
      rv = std::exp(S[8] * (1.0 - Tc / T) + S[9] * pw(tau, bv) + S[10] * tau + S[11] * tau * tau);
      break;
    case 25:
      rl = std::exp(S[1] * pw(tau, beta) + S[2] * pw(tau, 0.5) + S[3] * pw(tau, 2.5));
      rv = std::exp(S[8] * pw(tau, bv) + S[9] * pw(tau, 5.0 / 6) + S[10] * pw(tau, 1.5) +
                    S[11] * pw(tau, 2.5) + S[12] * pw(tau, 25.0 / 6) + S[13] * pw(tau, 47.0 / 6));
      break;
    default:
      break;
  }
  vf = vc / rl;
  vg = vc / rv;
}

void ainit_checked(int fluid, double T, double &vf, double &vg, double &vsmall) {
  ainit(fluid, T, vf, vg, vsmall);
  const MfFixed &f = mf_fixed();
  if (T >= f.Tc) return;
  // A published vapour form may leave its range (R-134a's goes to vc well
  // below Tc): the vapour's compressibility must lie between about 0.2 and 1.
  double ps, d;
  apsat(fluid, T, ps, d);
  const double vid = f.Rm * T / (1000.0 * ps);
  const double z = vg / vid;
  if (!(z > 0.2 && z < 1.05)) {
    const double pr = std::fmin(ps / f.Pc, 1.0);
    vg = std::fmax(vid * (1.0 - 0.7 * std::pow(pr, 0.8)), f.vc);
  }
  // Ammonia's liquid form has a pole about 0.11 K below Tc: just below it the
  // form gives a volume far under the smallest one, where the equation has
  // no liquid and the searches would start on a non-physical branch.  A
  // saturated liquid below half the smallest volume is no estimate.
  constexpr double kBelowSmallest = 0.5;
  if (!(vf > 0.0 && vf < f.vc) || vf < kBelowSmallest * vsmall)
    vf = std::fmin(std::fmax(vsmall * 1.2, 0.5 * f.vc), f.vc);
  // Several fixed smallest volumes lie above the saturated liquid's volume
  // near the triple point (R-410A, R-407C, R-245fa, sulfur dioxide): the
  // search must start below the liquid.
  vsmall = std::fmin(vsmall, 0.9 * vf);
}

void amelt(int fluid, int option, double &T, double &P) {
  const MfFixed &f = mf_fixed();
  const double *S = row(fluid).S;
  switch (fluid) {
    case 1:   // P = Ptp + ln(T/Ttp)/S23
      if (option == 1) P = f.Ptp + std::log(T / f.Ttp) / S[23];
      else T = f.Ttp * std::exp((P - f.Ptp) * S[23]);
      return;
    case 3: case 4: case 5: case 7: case 8: case 9: case 10:
      if (option == 1) P = S[23] + S[24] * std::pow(T, S[25]);
      else T = std::pow((P - S[23]) / S[24], 1.0 / S[25]);
      return;
    case 6:
      if (option == 1) P = S[23] * std::pow(T + S[26], S[25]) + S[24];
      else T = std::pow((P - S[24]) / S[23], 1.0 / S[25]) - S[26];
      return;
    case 13:
      if (option == 1) {
        const double t = T / f.Ttp - 1.0;
        P = S[23] * (1.0 + S[24] * t + S[25] * t * t);
      } else {
        const double H = S[24] / (2.0 * S[25]);
        T = f.Ttp * (1.0 - H + std::sqrt(std::fmax(0.0, H * H + (P / f.Ptp - 1.0) / S[25])));
      }
      return;
    default:   // no melting line: the pressure limit and the triple point bound the liquid
      if (option == 1) P = f.Pmax;
      else T = f.Ttp;
      return;
  }
}

void apsat(int fluid, double T, double &Psat, double &dPdT) {
  if (!WorkBudget::spend(kAncillaryCost)) {
    Psat = dPdT = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  const MfFixed &f = mf_fixed();
  const AncRow &r = row(fluid);
  const double *a = r.S + 26;   // a[1]..a[6] = S(27)..S(32)
  const double Tc = f.Tc, Tr = T / Tc;
  const double tau = std::fmax(1.0 - Tr, 0.0);
  // Forms S(tau)/Tr: value and derivative of S.
  double Sv = 0.0, dS = 0.0;
  auto term = [&](double c, double e) {
    if (tau <= 0.0) {
      if (e == 1.0) dS += c;
      return;
    }
    const double p = std::pow(tau, e);
    Sv += c * p;
    dS += c * e * p / tau;
  };
  switch (r.psat) {
    case 'A': term(a[1], 1); term(a[2], 1.5); term(a[3], 2.5); term(a[4], 5); break;
    case 'B': term(a[1], 1); term(a[2], 1.5); term(a[3], 2); term(a[4], 4); break;
    case 'E': term(a[1], 1); term(a[2], 1.5); term(a[3], 3); term(a[4], 7); term(a[5], 9); break;
    case 'F': term(a[1], 1); term(a[2], 1.5); term(a[3], 3); term(a[4], 6); break;
    case 'H': term(a[1], 1); term(a[2], 1.5); term(a[3], 2); term(a[4], 3); term(a[5], 5.5); break;
    case 'I': term(a[1], 1); term(a[2], 1.5); term(a[3], 2); term(a[4], 4); term(a[5], 6.5); break;
    case 'J': term(a[1], 1); term(a[2], 1.5); term(a[3], 2); term(a[4], 3.5); term(a[5], 5.5); break;
    case 'K': term(a[1], 1); term(a[2], a[5]); term(a[3], a[6]); term(a[4], 5); break;
    case 'M': {
      // a1 tau^0.5 has an infinite slope at Tc; the slope is taken just below it.
      const double t = std::fmax(tau, 1e-12);
      Sv = a[1] * std::sqrt(tau) + a[2] * tau + a[3] * tau * tau * tau + a[4] * std::pow(tau, 5.5);
      dS = 0.5 * a[1] / std::sqrt(t) + a[2] + 3.0 * a[3] * t * t + 5.5 * a[4] * std::pow(t, 4.5);
      break;
    }
    case 'O': term(a[1], 1); term(a[2], 1.5); term(a[3], 2); term(a[4], 4.5); break;
    case 'C': {
      const double F = a[1] * tau / Tr + a[2] * tau + a[3] * std::pow(tau, a[6]) + a[4] * tau * tau +
                       a[5] * tau * tau * tau;
      const double dF = a[1] / (Tr * Tr) + a[2] + a[3] * a[6] * (tau > 0 ? std::pow(tau, a[6] - 1.0) : 0.0) +
                        2.0 * a[4] * tau + 3.0 * a[5] * tau * tau;
      Psat = f.Pc * std::exp(F);
      dPdT = -(Psat / Tc) * dF;
      return;
    }
    case 'D': {
      const double th = std::fmax(Tc / T - 1.0, 0.0);
      auto p = [&](double e) { return th > 0 ? std::pow(th, e) : 0.0; };
      const double F = 1.0 + a[1] * th + a[2] * p(1.9) + a[3] * p(2.4) + a[4] * p(3.5) + a[5] * p(5.5) +
                       a[6] * p(7.0);
      const double dF = a[1] + 1.9 * a[2] * p(0.9) + 2.4 * a[3] * p(1.4) + 3.5 * a[4] * p(2.5) +
                        5.5 * a[5] * p(4.5) + 7.0 * a[6] * p(6.0);
      Psat = f.Pc * Tr * F;
      dPdT = f.Pc * (F / Tc - dF / T);
      return;
    }
    case 'G': {
      const double d = 1.0 - f.Ttp / Tc;
      const double X = (1.0 - f.Ttp / T) / d;
      const double om = std::fmax(1.0 - X, 0.0);
      const double F = X * (a[1] + a[2] * X + a[3] * X * X + a[4] * X * X * X + a[5] * std::pow(om, a[6]));
      const double dF = a[1] + 2.0 * a[2] * X + 3.0 * a[3] * X * X + 4.0 * a[4] * X * X * X +
                        a[5] * std::pow(om, a[6]) -
                        a[5] * a[6] * X * (om > 0 ? std::pow(om, a[6] - 1.0) : 0.0);
      Psat = f.Ptp * std::exp(F);
      dPdT = Psat * dF * f.Ttp / (d * T * T);
      return;
    }
    case 'L': {
      const double w = r.S[33];
      const double F = 5.3727 * (1.0 - 1.0 / Tr) +
                       w * (7.49408 - 11.18177 * Tr * Tr * Tr + 3.68769 * std::pow(Tr, 6) + 17.92998 * std::log(Tr));
      const double dF = 5.3727 / (Tr * Tr) +
                        w * (-33.54531 * Tr * Tr + 22.12614 * std::pow(Tr, 5) + 17.92998 / Tr);
      Psat = f.Pc * std::exp(F);
      dPdT = Psat * dF / Tc;
      return;
    }
    case 'N': {
      const double t1 = tau > 0 ? std::pow(tau, 1.89) : 0.0, t2 = tau > 0 ? std::pow(tau, 5.67) : 0.0;
      const double B = a[1] + a[2] * t1 + a[3] * t2;
      const double dB = -(1.89 * a[2] * (tau > 0 ? t1 / tau : 0.0) + 5.67 * a[3] * (tau > 0 ? t2 / tau : 0.0));
      const double F = B * std::log(Tr);
      const double dF = B / Tr + dB * std::log(Tr);
      Psat = f.Pc * std::exp(F);
      dPdT = Psat * dF / Tc;
      return;
    }
    default: break;
  }
  Psat = f.Pc * std::exp(Sv / Tr);
  dPdT = -(Sv / Tr + dS) * Psat / T;
}

bool atsat(int fluid, double &T, double P, double &dPdT) {
  const MfFixed &f = mf_fixed();
  if (!(P > 0.0)) return false;
  double plo, phi, d;
  apsat(fluid, f.Ttp, plo, d);
  apsat(fluid, f.Tc, phi, d);
  if (P < plo * (1.0 - 1e-12) || P > phi * (1.0 + 1e-12)) return false;   // no root in Ttp..Tc
  double tlo = f.Ttp, thi = f.Tc;
  double t = 0.5 * (tlo + thi);
  for (int pass = 0; pass < 200; ++pass) {
    double px;
    apsat(fluid, t, px, dPdT);
    const double dp = px - P;
    if (dp >= 0.0) thi = t;
    else tlo = t;
    const double dt = dp / dPdT;
    if (std::fabs(dp / P) <= 1e-12 || std::fabs(dt / t) < 1e-13 || thi - tlo < 1e-12 * t) {
      T = t;
      return true;
    }
    t -= dt;
    if ((t - tlo) * (t - thi) > 0.0 || !std::isfinite(t)) t = 0.5 * (tlo + thi);
  }
  return false;
}

}  // namespace brimo
