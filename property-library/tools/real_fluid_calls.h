// Calls into the real-fluid exports with one record of a state, shared by the
// tests and the console sweeps.  Units are the unit code's own (T in C, K, F
// or R; P in MPa or psia; v, u, h, s per mass or per mole); nothing given is
// checked here: the export itself answers bad input.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "brimo_codes.h"
#include "brimo_tables.h"
#include "subs_refrigerant.h"

namespace real_fluid {

// The arguments of one export call: the state given in, the state answered.
struct State {
  double P = 0, v = 0, T = 0, u = 0, h = 0, s = 0, x = 0;
  int32_t phase = -1, status = -1;
};

constexpr int32_t kUnits[] = {BRIMO_UNIT_SI_MASS, BRIMO_UNIT_SI_MOLE, BRIMO_UNIT_ENGLISH_MASS,
                              BRIMO_UNIT_ENGLISH_MOLE};

// Refrigerant `ir`, job `job`, unit code `unit`.
inline State freonx(int32_t ir, int32_t job, int32_t unit, State in) {
  FREONX(&ir, &job, &unit, &in.P, &in.v, &in.T, &in.u, &in.h, &in.s, &in.x, &in.phase, &in.status);
  return in;
}

// Water's export in the shape of the family exports that take a fluid (the
// fluid is ignored), so that checkers taking an export take it too.
inline void steamx_as_family(int32_t * /*fluid*/, int32_t *job, int32_t *unit, double *P, double *v, double *T,
                             double *u, double *h, double *s, double *x, int32_t *phase, int32_t *status) {
  STEAMX(job, unit, P, v, T, u, h, s, x, phase, status);
}

inline State steamx(int32_t job, int32_t unit, State in) {
  STEAMX(&job, &unit, &in.P, &in.v, &in.T, &in.u, &in.h, &in.s, &in.x, &in.phase, &in.status);
  return in;
}

inline bool answered(const State &o) { return o.status == 0 && o.phase != BRIMO_PHASE_NONE; }

inline bool saturated(int32_t phase) {
  return phase == BRIMO_PHASE_SATURATED_LIQUID || phase == BRIMO_PHASE_LIQUID_VAPOUR ||
         phase == BRIMO_PHASE_SATURATED_VAPOUR;
}

// The volumes (ft3/lbm) on refrigerant `ir`'s isotherm TR (R) where the
// equation's pressure is P (psia), from a scan of ln v between the co-volume
// and far in the gas, each crossing refined by bisection.  The refrigerant
// must be selected (brimo::freond) first.
inline std::vector<double> freon_isotherm_volumes(int ir, double TR, double P) {
  const auto &r = brimo::fredat;
  const double lo = std::log(r.bv > 0.0 ? 1.001 * r.bv : 0.05 * r.vc);
  const double hi = std::log(100.0 * r.R * TR / P);
  auto excess = [&](double v) {
    double p, dPdT, d2, dPdv;
    brimo::fpvt(ir, p, v, TR, dPdT, d2, dPdv);
    return p - P;
  };
  constexpr int kSteps = 600;
  std::vector<double> out;
  double a = std::exp(lo), fa = excess(a);
  for (int i = 1; i <= kSteps; ++i) {
    const double b = std::exp(lo + (hi - lo) * i / kSteps), fb = excess(b);
    if ((fa > 0.0) != (fb > 0.0)) {
      double l = a, h = b, fl = fa;
      for (int k = 0; k < 80 && h - l > 1e-15 * h; ++k) {
        const double m = 0.5 * (l + h), fm = excess(m);
        if ((fm > 0.0) == (fl > 0.0)) {
          l = m;
          fl = fm;
        } else {
          h = m;
        }
      }
      out.push_back(0.5 * (l + h));
    }
    a = b;
    fa = fb;
  }
  return out;
}

}  // namespace real_fluid
