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

namespace {

// The size of a degree of scale `code` in kelvin; 0 for a code tcnvrt does
// not convert.
double degree_in_kelvin(int code) {
  switch (code) {
    case 1: case 2: return 1.0;
    case 3: case 4: return 1.0 / 1.8;
    default: return 0.0;
  }
}

// The constants tcnvrt adds or subtracts on the way from or to scale
// `code`, in kelvin (F: 32 F and 273.15 K).
double offset_in_kelvin(int code) {
  switch (code) {
    case 1: return BRIMO_ZERO_CELSIUS_K;
    case 3: return BRIMO_ZERO_CELSIUS_K + 32.0 / 1.8;
    default: return 0.0;
  }
}

}  // namespace

double temperature_rounding(double given, int from, int to, double added) {
  const double d_from = degree_in_kelvin(from), d_to = degree_in_kelvin(to);
  const bool converted = from != to && d_from > 0.0 && d_to > 0.0;
  if (!converted && added == 0.0) return 0.0;
  // The largest magnitude on the path, in degrees of `to`: the given value,
  // the kelvin value and every constant added on the way bound it.
  const double path = converted
                          ? (std::fabs(given) * d_from + offset_in_kelvin(from) + offset_in_kelvin(to)) / d_to
                          : std::fabs(given);
  return kConversionUlps * kUlp * (path + std::fabs(added));
}

double value_rounding(double converted) { return kConversionUlps * kUlp * std::fabs(converted); }

double kelvin_in_range(double TK, double given, int scale, double lo, double hi, bool *held) {
  TK = snap_range_end(TK, lo, hi, temperature_rounding(given, scale, kScaleKelvin));
  if (held != nullptr) {
    *held = TK < lo || TK > hi;
    if (TK < lo) TK = lo;
    if (TK > hi) TK = hi;
  }
  return TK;
}

double snap_range_end(double value, double lo, double hi, double rounding) {
  if (value < lo && lo - value <= rounding) return lo;
  if (value > hi && value - hi <= rounding) return hi;
  return value;
}

bool at_or_below_absolute_zero(double T, int scale) {
  if (std::isnan(T) || degree_in_kelvin(scale) == 0.0) return false;
  if (std::isinf(T)) return T < 0.0;  // +inf: its rounding would be infinite too
  double K = T;
  tcnvrt(K, scale, kScaleKelvin);
  return K <= temperature_rounding(T, scale, kScaleKelvin);
}

bool at_or_below_absolute_zero(float T, int scale) {
  if (std::isnan(T) || degree_in_kelvin(scale) == 0.0) return false;
  if (std::isinf(T)) return T < 0.0f;
  double K = T;
  tcnvrt(K, scale, kScaleKelvin);
  constexpr double kFloatUlpsPerDoubleUlp =
      static_cast<double>(std::numeric_limits<float>::epsilon()) / kUlp;
  return K <= kFloatUlpsPerDoubleUlp * temperature_rounding(T, scale, kScaleKelvin);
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

GivenValues given_values(int job) {
  GivenValues g;
  if (job < BRIMO_JOB_TP || job > BRIMO_JOB_PX) return g;
  g.T = gives_temperature(job);
  g.P = !g.T || job == BRIMO_JOB_TP;
  g.v = gives_volume(job);
  g.h = job == BRIMO_JOB_PH;
  g.s = job == BRIMO_JOB_TS || job == BRIMO_JOB_PS;
  g.x = job == BRIMO_JOB_TX || job == BRIMO_JOB_PX;
  return g;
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
