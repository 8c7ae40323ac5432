// Unit systems of the program: the current unit code, the unit labels, the
// conversions of single values between the four systems and the marker of a
// missing value.
//
// Unit codes: 1 SI per unit mass, 2 SI per mole, 3 English per unit mass,
// 4 English per mole. Codes up to 2 count as SI, codes from 3 as English;
// odd codes are per unit mass, even codes per mole (so 0 counts as SI and
// per mole).
#pragma once
#include <cstdint>
#include <string>

namespace brimo {

// The unit code of everything shown and entered.
extern uint8_t CurrentUnits;

// 3.42132e20 stands for "no value" in every state field and result.
inline constexpr double MissingValue = 3.42132e20;
inline constexpr float MissingValueSingle = 3.42132e20f;

// A value counts as missing when it equals MissingValue or is a NaN.
bool IsMissing(double v);
bool IsMissing(float v);

// Start values of the unit: CurrentUnits := 3.
void InitUnits();

// Per-mass (1, 1, 3, 3) and per-mole (2, 2, 4, 4) counterparts of a code.
int PerMassUnits(int code);
int PerMoleUnits(int code);

// Label kinds: 0 temperature, 1 pressure, 2 specific volume, 3 energy,
// 4 entropy.
std::string UnitLabel(int kind);
std::string UnitLabelOf(int code, int kind);

// The decimal with the fewest significant digits within `band` of `value`
// (0 when the band reaches it), the double nearest to it; `value` itself
// when none with at most `maxDigits` digits is, or it is not finite.
inline constexpr int kDoubleDigits = 17;
double ShortestDecimalWithin(double value, double band, int maxDigits = kDoubleDigits);

// Conversions change the value in place; source code first. A temperature
// comes back as given after a conversion there and back.
void ConvertTemperature(double& value, int from, int to);
void ConvertPressure(double& value, int from, int to);
void ConvertVolume(double& value, int from, int to, long double molarMass);
void ConvertEnergy(double& value, int from, int to, long double molarMass);
void ConvertEnthalpy(double& value, int from, int to, long double molarMass);
void ConvertEntropy(double& value, int from, int to, long double molarMass);
// The five values of one state, P, v, u, h, s; note: target code first.
void ConvertState(double& P, double& v, double& u, long double molarMass, int to, int from,
                  double& s, double& h);

// Whether two temperatures in the scale of unit code `units` are one
// temperature: their kelvin values agree within the rounding that the
// library's and the program's conversions leave (a relative 1e-12), so a
// temperature handed back through kelvin is the one given, and one the
// library held to another value is not.
bool SameTemperature(double a, double b, int units);
// Whether a temperature in the scale of unit code `units` lies above
// absolute zero: 0 K, 0 R, -273.15 C and -459.67 F (each within the rounding
// of its conversion) and anything below are not.
bool AboveAbsoluteZero(double T, int units);

}  // namespace brimo
