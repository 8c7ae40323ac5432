// Unit codes and the conversions the real-fluid families share.
#pragma once

#include "brimo_codes.h"

namespace brimo {

// Temperature-scale codes: 1 C, 2 K, 3 F, 4 R.  Unit codes: BrimoUnit (the
// unit code is also the temperature scale).

// The property a solver is given besides P or T (its `which` argument).
enum GivenProperty { kGivenVolume, kGivenEnthalpy, kGivenEntropy };

// One English unit expressed in SI.
inline constexpr double kPsiToMPa = 0.00689475729318;
inline constexpr double kFt3LbmToM3Kg = 0.062427961;
inline constexpr double kBtuLbmToKJKg = 2.326;
inline constexpr double kBtuLbmRToKJKgK = 4.1868;

// Converts T in place from scale `from` to scale `to`; an unknown `from`
// leaves T unchanged, an unknown `to` too.
void tcnvrt(double &T, const int &from, const int &to);

// The rounding a temperature given as `given` carries once converted to
// another scale by a conversion that adds offsets of up to `offset` degrees
// (273.15 from C to K, 459.67 from F to R): each step of the conversion (the given decimal, the
// offset, the factor 1.8, the sum) rounds by half a unit in the last place
// of a value no larger than |given| plus the offset; four such units bound
// the whole.
double conversion_rounding(double given, double offset);

// Direction 1: SI per mass to English per mass; any other: English to SI.
void xunit(double &P, double &v, double &u, double &h, double &s, const int &direction);

// Jobs 1..8 of the real-fluid families take the pairs (T, P), (T, v), (T, s),
// (T, x), (P, v), (P, h), (P, s), (P, x); true when both given values of
// `job` are finite numbers.
bool given_finite(int job, double P, double v, double T, double h, double s, double x);
// Whether the given pair of `job` holds the temperature (jobs 1 to 4).
inline bool gives_temperature(int job) { return job >= BRIMO_JOB_TP && job <= BRIMO_JOB_TX; }

// Molar basis (v as a molar density, kmol/m3; u, h, s per kmol) to mass
// basis (v in m3/kg; per kg) with molar mass M, and back.  A density of
// zero is left as it is.
void molar_to_mass(double M, double &v, double &u, double &h, double &s);
void mass_to_molar(double M, double &v, double &u, double &h, double &s);

// Writes the letter of scale `code` ("CKFR"); other codes leave it as it was.
void tunits(char &letter, const int &code);

}  // namespace brimo
