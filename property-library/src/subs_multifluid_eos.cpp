// The Helmholtz-energy frame of the multi-fluid family: the series terms with
// their derivative sums, the property formulas, and the dispatch `apvt`.
#include "subs_multifluid_eos.h"

#include <cmath>
#include <limits>

#include "subs_multifluid_data.h"
#include "subs_work_budget.h"

namespace brimo {

namespace {
// The calling thread's latest evaluation of an equation at (v, T).
struct LatestEvaluation {
  int fluid;
  double v, T, dPdv, cv, cp;
};
thread_local LatestEvaluation g_latest{0, 0.0, 0.0, 0.0, 0.0, 0.0};
}  // namespace

MfReduced mf_reduce(double v, double T, int unit_class) {
  MfReduced z;
  z.delta = FIXSTA[kVc] / v;
  z.tau = FIXSTA[kTc] / T;
  if (unit_class == 2) {
    z.rho = 1.0 / (v * FIXSTA[kM]);
    z.R = FIXSTA[kRmol];
  } else {
    z.rho = 1.0 / v;
    z.R = FIXSTA[kRm];
  }
  return z;
}

void aterms(const MfTerm *rows, int count, int l, double delta_l, double ln_delta, double ln_tau,
            MfResidual &r) {
  // Term n delta^d tau^t exp(-delta^l) (for l = 0 the exponential factor is
  // dropped, and delta_l must be 0).  One exp per term: the powers of delta
  // and tau are taken through their logarithms, which serves real d and t.
  const double ldl = l * delta_l;
  const double l2dl = l * ldl;
  for (int i = 0; i < count; ++i) {
    const MfTerm &row = rows[i];
    double e = row.t * ln_tau - delta_l;
    if (row.d != 0.0) e += row.d * ln_delta;
    const double term = row.n * std::exp(e);
    const double term1 = row.d - ldl;
    r.A00 += term;
    r.A01 += row.t * term;
    r.A02 += row.t * (row.t - 1.0) * term;
    r.A10 += term1 * term;
    r.A11 += row.t * term1 * term;
    r.A20 += ((term1 - 1.0) * term1 - l2dl) * term;
  }
}

void aseries(const MfSeries &set, double delta, double tau, MfResidual &r) {
  const double ln_delta = std::log(delta);
  const double ln_tau = std::log(tau);
  const int poly_end = set.ngroups > 0 ? set.groups[0].start : set.nrows;
  aterms(set.rows, poly_end, 0, 0.0, ln_delta, ln_tau, r);
  for (int g = 0; g < set.ngroups; ++g) {
    const int start = set.groups[g].start;
    const int end = g + 1 < set.ngroups ? set.groups[g + 1].start : set.nrows;
    const int l = set.groups[g].l;
    double delta_l = delta;
    for (int k = 1; k < l; ++k) delta_l *= delta;
    aterms(set.rows + start, end - start, l, delta_l, ln_delta, ln_tau, r);
  }
}

void mf_props_alpha(double rho, double R, double T, const MfResidual &r, const MfIdeal &id,
                    double &P, double &u, double &h, double &s, double &dPdv, double &dPdT,
                    double &cv, double &cp) {
  const double Z = 1.0 + r.A10;
  P = rho * R * T * Z;
  dPdv = -rho * rho * R * T * (1.0 + 2.0 * r.A10 + r.A20);
  dPdT = rho * R * (1.0 + r.A10 - r.A11);
  u = R * T * (r.A01 + id.AI1);
  h = R * T * (Z + r.A01 + id.AI1);
  s = R * (r.A01 + id.AI1 - r.A00 - id.AI0);
  cv = -R * (r.A02 + id.AI2);
  cp = cv - T * dPdT * dPdT / dPdv;
}

void mf_props_cp0(double rho, double R, double T, const MfResidual &r, double u0, double a0,
                  double cv0, double &P, double &u, double &h, double &s, double &dPdv,
                  double &dPdT, double &cv, double &cp) {
  P = rho * R * T * (1.0 + r.A10);
  dPdv = -rho * rho * R * T * (1.0 + 2.0 * r.A10 + r.A20);
  dPdT = rho * R * (1.0 + r.A10 - r.A11);
  u = u0 + R * T * r.A01;
  const double a = a0 + R * T * r.A00;
  cv = cv0 - R * r.A02;
  h = P / rho + u;
  s = (u - a) / T;
  cp = cv - T * dPdT * dPdT / dPdv;
}

void apvt(const int &fluid, double &P, const double &v, const double &T, double &u, double &h,
          double &s, double &dPdv, double &dPdT, double &cv, double &cp) {
  using Equation = void (*)(double &, const double &, const double &, double &, double &, double &,
                            double &, double &, double &, double &);
  static const Equation kEquations[kMfFluids] = {
      apvt1,  apvt2,  apvt3,  apvt4,  apvt5,  apvt6,  apvt7,  apvt8,  apvt9,  apvt10,
      apvt11, apvt12, apvt13, apvt14, apvt15, apvt16, apvt17, apvt18, apvt19, apvt20,
      apvt21, apvt22, apvt23, apvt24, apvt25, apvt26, apvt27, apvt28};
  const int unit_class = mf_unit_class(fluid);
  if (unit_class < 0) return;
  // One evaluation's cost in the units of WorkBudget (about 0.1 us each),
  // per equation as timed: the ammonia form is the cheapest, the equations
  // with Gaussian and non-analytic terms (9, 13) the dearest.
  static constexpr int8_t kCost[kMfFluids] = {1, 2, 3, 3, 3, 2, 3, 3, 6, 3, 2, 3, 7, 2,
                                              2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 2, 2, 2, 2};
  if (!WorkBudget::spend(kCost[fluid - 1])) {
    P = u = h = s = dPdv = dPdT = cv = cp = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  kEquations[fluid - 1](P, v, T, u, h, s, dPdv, dPdT, cv, cp);
  if (unit_class != 0) {
    // kPa -> MPa.
    P *= 0.001;
    dPdT *= 0.001;
    dPdv *= 0.001;
    if (unit_class == 2) {
      // Per kmol -> per kg; the derivative per molar volume -> per specific volume.
      const double M = FIXSTA[kM];
      u /= M;
      h /= M;
      s /= M;
      cv /= M;
      cp /= M;
      dPdv *= M;
    }
  }
  g_latest = {fluid, v, T, dPdv, cv, cp};
}

void mf_derivatives(int fluid, double v, double T, double &dPdv, double &cv, double &cp) {
  // The solvers finish with a Newton step of at most 1e-7 v that they take
  // without evaluating again: an evaluation that close on the same isotherm
  // has the state's derivatives to that rounding.
  constexpr double kSameVolume = 1e-6;
  if (!(g_latest.fluid == fluid && g_latest.T == T &&
        std::fabs(g_latest.v - v) <= kSameVolume * v)) {
    double P, u, h, s, dPdT;
    apvt(fluid, P, v, T, u, h, s, dPdv, dPdT, cv, cp);
  }
  dPdv = g_latest.dPdv;
  cv = g_latest.cv;
  cp = g_latest.cp;
}

}  // namespace brimo
