#include "UnitConv.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brimo {

uint8_t CurrentUnits = 3;

namespace {
// One English unit in SI, held in extended precision.
constexpr long double kPsiaInMPa = 0.00689475729318L;
constexpr long double kFt3LbmInM3Kg = 0.062427961L;
constexpr long double kBtuLbmInKJKg = 2.326L;
constexpr long double kBtuLbmRInKJKgK = 4.1868L;

const char* const kLabels[5][5] = {
    {"", "", "", "", ""},
    {"C", "MPa", "m3/kg", "kJ/kg", "kJ/kg/K"},
    {"K", "MPa", "dm3/mol", "kJ/kmol", "kJ/kmol/K"},
    {"F", "psia", "ft3/lbm", "Btu/lbm", "Btu/lbm/R"},
    {"R", "psia", "ft3/lbmol", "Btu/lbmol", "Btu/lbmol/R"},
};

bool IsSI(int code) { return code <= 2; }
bool IsEnglish(int code) { return code >= 3; }
bool IsPerMass(int code) { return (code & 1) != 0; }

// SI to English divides by the factor, English to SI multiplies.
long double SystemStep(long double v, int from, int to, long double factor) {
  if (IsSI(from) && IsEnglish(to)) return v / factor;
  if (IsEnglish(from) && IsSI(to)) return v * factor;
  return v;
}

// Per mass to per mole multiplies by the molar mass, per mole to per mass
// divides (energies, entropies, and the volume, whose per-mole form is the
// molar volume).
long double MassMoleStep(long double v, int from, int to, long double M) {
  if (IsPerMass(from) && !IsPerMass(to)) return v * M;
  if (!IsPerMass(from) && IsPerMass(to)) return v / M;
  return v;
}

void ConvertExtensive(double& value, int from, int to, long double M, long double factor) {
  if (IsMissing(value)) return;
  long double v = SystemStep(value, from, to, factor);
  value = static_cast<double>(MassMoleStep(v, from, to, M));
}
}  // namespace

namespace {
// 10^n, exact for 0 <= n <= 22 (read from a table: conversions of whole
// diagrams go through here).
double PowerOfTen(int n) {
  static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  return n >= 0 && n <= 22 ? kExact[n] : std::pow(10.0, n);
}
}  // namespace

double ShortestDecimalWithin(double value, double band, int maxDigits) {
  if (!std::isfinite(value) || !(band > 0)) return value;
  if (std::fabs(value) <= band) return 0;
  const int magnitude = int(std::floor(std::log10(std::fabs(value))));
  // `value` rounded to `digits` significant digits, as the double nearest
  // to that decimal (a power of ten below 1 divides: it is not exact).
  auto rounded = [&](int digits) {
    const int exponent = magnitude - digits + 1;
    if (exponent >= 0) {
      const double step = PowerOfTen(exponent);
      return std::round(value / step) * step;
    }
    const double scale = PowerOfTen(-exponent);
    return std::round(value * scale) / scale;
  };
  // The fewest digits whose decimal lies within the band: more digits only
  // come nearer, so the count is found by halving.
  int low = 1, high = std::clamp(maxDigits, 1, kDoubleDigits);
  if (std::fabs(rounded(high) - value) > band) return value;
  while (low < high) {
    const int mid = (low + high) / 2;
    if (std::fabs(rounded(mid) - value) <= band)
      high = mid;
    else
      low = mid + 1;
  }
  return rounded(high);
}

bool IsMissing(double v) { return std::isnan(v) || v == MissingValue; }
bool IsMissing(float v) { return std::isnan(v) || v == MissingValueSingle; }

void InitUnits() { CurrentUnits = 3; }

int PerMassUnits(int code) { return code <= 2 ? 1 : 3; }
int PerMoleUnits(int code) { return code <= 2 ? 2 : 4; }

std::string UnitLabelOf(int code, int kind) {
  if (code < 0 || code > 4 || kind < 0 || kind > 4) return std::string();
  return kLabels[code][kind];
}

std::string UnitLabel(int kind) { return UnitLabelOf(CurrentUnits, kind); }

void ConvertTemperature(double& value, int from, int to) {
  if (IsMissing(value)) return;
  const double given = value;
  long double v = value;
  double kelvin;
  switch (from) {
    case 1: kelvin = static_cast<double>(v + 273.15L); break;
    case 2: kelvin = static_cast<double>(v); break;
    case 3: kelvin = static_cast<double>((v - 32.0L) / 1.8L + 273.15L); break;
    case 4: kelvin = static_cast<double>(v / 1.8L); break;
    default: return;
  }
  long double K = kelvin;
  switch (to) {
    case 1: value = static_cast<double>(K - 273.15L); break;
    case 2: value = kelvin; break;
    case 3: value = static_cast<double>((K - 273.15L) * 1.8L + 32.0L); break;
    case 4: value = static_cast<double>(K * 1.8L); break;
    default: return;
  }
  // The kelvin value is rounded to a float64, so a scale with an offset
  // gets back a residue of that rounding: 0 C there and back would read
  // -2.273E-14, and 32 F 32.000000000000007. A result within a few units in
  // the last place of its kelvin value (measured in the result's degrees)
  // of a shorter decimal is that decimal, so a temperature typed in one
  // scale comes back exactly as typed; a genuine value that differs from
  // every shorter decimal by more than that (1e-12 degrees, say) is kept.
  // Only a decimal of a few digits is taken so: the 15 digits of a value
  // converted from a typed one (-17.7777777777778 C from 0 F) are kept, so
  // that converting them back finds the typed value within its band.
  // The rounding is that of the largest number the conversion handles:
  // the kelvin value, the input in kelvin, or the offset of 273.15 (0 K
  // through C and back rounds at -273.15).
  constexpr double kResidueUlps = 4;
  constexpr double kOffset = 273.15;
  const double inputDegree = from == 3 || from == 4 ? 1.8 : 1.0;  // per kelvin
  const double largest = std::max({std::fabs(kelvin), kOffset, std::fabs(given) / inputDegree});
  const double ulp = std::nextafter(largest, HUGE_VAL) - largest;
  const double degree = to == 3 || to == 4 ? 1.8 : 1.0;  // result degrees per kelvin
  constexpr int kTypedDigits = 12;
  value = ShortestDecimalWithin(value, kResidueUlps * ulp * degree, kTypedDigits);
}

namespace {
constexpr int kKelvinUnits = 2;  // SI per mole: temperatures in K
// Relative agreement of two kelvin values that differ only by rounding.
constexpr double kSameKelvin = 1e-12;
// What the offsets of the Celsius and Fahrenheit scales leave of absolute
// zero through a conversion: a few units in the last place of 273.15 K.
constexpr double kAbsoluteZeroResidue = 1e-12;  // K
}  // namespace

bool SameTemperature(double a, double b, int units) {
  if (IsMissing(a) || IsMissing(b)) return false;
  ConvertTemperature(a, units, kKelvinUnits);
  ConvertTemperature(b, units, kKelvinUnits);
  return std::fabs(a - b) <= kSameKelvin * std::max(std::fabs(a), std::fabs(b));
}

bool AboveAbsoluteZero(double T, int units) {
  if (IsMissing(T)) return false;
  ConvertTemperature(T, units, kKelvinUnits);
  return T > kAbsoluteZeroResidue;
}

void ConvertPressure(double& value, int from, int to) {
  if (IsMissing(value)) return;
  value = static_cast<double>(SystemStep(value, from, to, kPsiaInMPa));
}

void ConvertVolume(double& value, int from, int to, long double M) {
  ConvertExtensive(value, from, to, M, kFt3LbmInM3Kg);
}

void ConvertEnergy(double& value, int from, int to, long double M) {
  ConvertExtensive(value, from, to, M, kBtuLbmInKJKg);
}

void ConvertEnthalpy(double& value, int from, int to, long double M) {
  ConvertExtensive(value, from, to, M, kBtuLbmInKJKg);
}

void ConvertEntropy(double& value, int from, int to, long double M) {
  ConvertExtensive(value, from, to, M, kBtuLbmRInKJKgK);
}

void ConvertState(double& P, double& v, double& u, long double M, int to, int from, double& s,
                  double& h) {
  ConvertPressure(P, from, to);
  ConvertVolume(v, from, to, M);
  ConvertEnergy(u, from, to, M);
  ConvertEnthalpy(h, from, to, M);
  ConvertEntropy(s, from, to, M);
}

}  // namespace brimo
