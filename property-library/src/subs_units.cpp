#include "subs_units.h"

#include <cmath>
#include <limits>

namespace brimo {

void tcnvrt(double &T, const int &from, const int &to) {
  double kelvin;
  switch (from) {
    case 1: kelvin = T + BRIMO_ZERO_CELSIUS_K; break;
    case 2: kelvin = T; break;
    case 3: kelvin = (T - 32.0) / 1.8 + BRIMO_ZERO_CELSIUS_K; break;
    case 4: kelvin = T / 1.8; break;
    default: return;
  }
  switch (to) {
    case 1: T = kelvin - BRIMO_ZERO_CELSIUS_K; break;
    case 2: T = kelvin; break;
    case 3: T = (kelvin - BRIMO_ZERO_CELSIUS_K) * 1.8 + 32.0; break;
    case 4: T = kelvin * 1.8; break;
    default: break;
  }
}

double conversion_rounding(double given, double offset) {
  constexpr double kRoundingUnits = 4.0;
  return kRoundingUnits * std::numeric_limits<double>::epsilon() * (std::fabs(given) + offset);
}

void xunit(double &P, double &v, double &u, double &h, double &s, const int &direction) {
  if (direction == 1) {
    P /= kPsiToMPa;
    v /= kFt3LbmToM3Kg;
    u /= kBtuLbmToKJKg;
    h /= kBtuLbmToKJKg;
    s /= kBtuLbmRToKJKgK;
  } else {
    P *= kPsiToMPa;
    v *= kFt3LbmToM3Kg;
    u *= kBtuLbmToKJKg;
    h *= kBtuLbmToKJKg;
    s *= kBtuLbmRToKJKgK;
  }
}

bool given_finite(int job, double P, double v, double T, double h, double s, double x) {
  switch (job) {
    case 1: return std::isfinite(T) && std::isfinite(P);
    case 2: return std::isfinite(T) && std::isfinite(v);
    case 3: return std::isfinite(T) && std::isfinite(s);
    case 4: return std::isfinite(T) && std::isfinite(x);
    case 5: return std::isfinite(P) && std::isfinite(v);
    case 6: return std::isfinite(P) && std::isfinite(h);
    case 7: return std::isfinite(P) && std::isfinite(s);
    default: return std::isfinite(P) && std::isfinite(x);
  }
}

void molar_to_mass(double M, double &v, double &u, double &h, double &s) {
  if (v != 0) v = 1.0 / v;
  v /= M;
  u /= M;
  h /= M;
  s /= M;
}

void mass_to_molar(double M, double &v, double &u, double &h, double &s) {
  v = 1.0 / (v * M);
  u *= M;
  h *= M;
  s *= M;
}

void tunits(char &letter, const int &code) {
  if (code >= 1 && code <= 4) letter = "CKFR"[code - 1];
}

}  // namespace brimo
