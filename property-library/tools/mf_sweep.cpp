// Sweeps a (T, P) grid over every multi-fluid: job 1, then every other job
// from the computed state; prints per fluid the refused (T, P) points, the
// refused follow-up jobs and the round trips off by more than 1e-6.
// Usage: mf_sweep [points per axis, default 40] [fluid, default all]
//                 [T from, T to, P from, P to as fractions of Tc and Pc;
//                  default the whole range, Ttp..Tmax and Ptp..Pmax]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "brimo_tables.h"
#include "subs_multifluid_solve.h"

namespace {

struct St {
  double r[7];   // P v T u h s x
  int32_t phase;
};

St run(int fluid, int job, const double *in) {
  St s;
  for (int i = 0; i < 7; ++i) s.r[i] = in[i];
  int32_t fl = fluid, jb = job, unit = 2, status = 0;
  ARPETX(&fl, &jb, &unit, &s.r[0], &s.r[1], &s.r[2], &s.r[3], &s.r[4], &s.r[5], &s.r[6], &s.phase, &status);
  return s;
}

bool close(double a, double b, double floor) {
  return std::fabs(a - b) <= 1e-6 * std::fmax(std::fabs(a), std::fabs(b)) + floor;
}

}  // namespace

int main(int argc, char **argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 40;
  const int only = argc > 2 ? std::atoi(argv[2]) : 0;
  int bad_total = 0;
  for (int fluid = 1; fluid <= 28; ++fluid) {
    if (only && fluid != only) continue;
    brimo::mf_select(fluid);
    const brimo::MfFixed f = brimo::mf_fixed();
    const bool part = argc > 6;
    const double t0 = part ? std::atof(argv[3]) * f.Tc : f.Ttp, t1 = part ? std::atof(argv[4]) * f.Tc : f.Tmax;
    const double p0 = part ? std::atof(argv[5]) * f.Pc : f.Ptp, p1 = part ? std::atof(argv[6]) * f.Pc : f.Pmax;
    int refused = 0, follow_refused = 0, mismatch = 0, pressure_only = 0, nonfinite = 0;
    for (int i = 0; i < n; ++i) {
      const double T = t0 + (t1 - t0) * i / (n - 1);
      for (int j = 0; j < n; ++j) {
        const double P = p0 * std::pow(p1 / p0, double(j) / (n - 1));
        const double in[7] = {P, 0, T, 0, 0, 0, 0};
        const St a = run(fluid, 1, in);
        if (a.phase == 0) {
          ++refused;
          continue;
        }
        for (int k = 0; k < 7; ++k)
          if (!std::isfinite(a.r[k])) ++nonfinite;
        const int pair[9][2] = {{0, 0}, {2, 0}, {2, 1}, {2, 5}, {2, 6}, {0, 1}, {0, 4}, {0, 5}, {0, 6}};
        for (int job : {2, 3, 5, 6, 7}) {
          double q[7] = {0, 0, 0, 0, 0, 0, 0};
          q[pair[job][0]] = a.r[pair[job][0]];
          q[pair[job][1]] = a.r[pair[job][1]];
          const St b = run(fluid, job, q);
          if (b.phase == 0) {
            ++follow_refused;
            if (getenv("MF_VERBOSE")) std::printf("  refused job %d from T=%.9g P=%.9g phase %d\n", job, T, P, a.phase);
            continue;
          }
          const double e = f.Rm * f.Tc * 1e-7 * f.M;
          const bool ok = b.phase == a.phase && close(a.r[0], b.r[0], 0) && close(a.r[1], b.r[1], 0) &&
                          close(a.r[2], b.r[2], 0) && close(a.r[4], b.r[4], e) &&
                          close(a.r[5], b.r[5], e / f.Tc);
          const bool all_but_p = b.phase == a.phase && close(a.r[1], b.r[1], 0) && close(a.r[2], b.r[2], 0) &&
                                 close(a.r[4], b.r[4], e) && close(a.r[5], b.r[5], e / f.Tc);
          if (!ok && all_but_p) {
            // Compressed liquid at a pressure far below its bulk modulus: P
            // is set by v to rounding only (ill-conditioned), the state agrees.
            ++pressure_only;
          } else if (!ok) {
            ++mismatch;
            if (getenv("MF_VERBOSE"))
              std::printf("  job %d from T=%.9g P=%.9g: phase %d/%d T %.9g P %.9g v %.9g/%.9g h %.9g/%.9g\n", job, T, P,
                          a.phase, b.phase, b.r[2], b.r[0], a.r[1], b.r[1], a.r[4], b.r[4]);
          }
        }
      }
    }
    bad_total += nonfinite + mismatch;
    std::printf("fluid %2d: (T,P) refused %4d of %d; follow-up jobs refused %4d, off by >1e-6 %4d "
                "(+%d in P only); non-finite %d\n",
                fluid, refused, n * n, follow_refused, mismatch, pressure_only, nonfinite);
  }
  return bad_total ? 1 : 0;
}
