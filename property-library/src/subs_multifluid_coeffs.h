// Coefficient tables of the multi-fluid equations of state (residual parts).
// The numbers live in subs_multifluid_coeffs.cpp, generated from the published
// equations by tools/gen_multifluid_tables.py.
#pragma once

namespace brimo {

// One series row: n delta^d tau^t, times exp(-delta^l) in an exponential group.
// d is real for every fluid (nitrogen and R-152a carry real d; R-152a has 1.5).
struct MfTerm {
  double n, t, d;
};

// A fluid's series: the first npoly rows are polynomial, the rest fall into
// groups of consecutive rows sharing the exponent l of exp(-delta^l).
struct MfGroup {
  int start;  // first row of the group, counted from 0
  int l;
};
struct MfSeries {
  const MfTerm *rows;
  int nrows;
  int npoly;
  int ngroups;
  MfGroup groups[6];
};

// Carbon dioxide, Gaussian bell terms:
// n delta^d tau^t exp(-alpha (delta - 1)^2 - beta (tau - gamma)^2).
struct MfGaussTerm {
  double n, d, t, alpha, beta, gamma;
};

// Carbon dioxide, non-analytic terms n Delta^b delta psi with
// theta = (1 - tau) + A ((delta - 1)^2)^(1/(2 betaexp)),
// Delta = theta^2 + B ((delta - 1)^2)^a, psi = exp(-C (delta - 1)^2 - D (tau - 1)^2).
struct MfNonAnalyticTerm {
  double n, b, C, D, a, B, A, betaexp;
};

// Indexed by multi-fluid number; entries 0 and 1 (ammonia) are empty.
extern const MfSeries kSeries[29];
extern const MfGaussTerm kCo2Gauss[5];
extern const MfNonAnalyticTerm kCo2NonAnalytic[3];
// Ammonia: kAmmoniaC[i - 1][j] = c(j, i), the coefficient of rho^(i-1) X^j.
extern const double kAmmoniaC[9][6];

}  // namespace brimo
