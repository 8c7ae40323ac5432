// Unit codes and the conversions the real-fluid families share.
#pragma once

#include <cmath>
#include <limits>

#include "brimo_codes.h"

namespace brimo {

// Temperature-scale codes.  Unit codes: BrimoUnit (the unit code is also
// the temperature scale).
enum TemperatureScale { kScaleCelsius = 1, kScaleKelvin = 2, kScaleFahrenheit = 3, kScaleRankine = 4 };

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

// ---------------------------------------------------------------------------
// Values within the rounding of a unit conversion or an inverse.
//
// One rule for every family: a value within the rounding of a unit
// conversion (or of an inverse evaluated from such a value) is that value.
// -183.15 C converted to kelvin lands an ulp below 90 K; Tc given in F
// reaches the family's rankine a few ulps off it; a pressure job 4 wrote in
// psia and given back to job 1 differs from the vapour pressure by the
// rounding of two conversions.  Such a value is the range end, the critical
// constant, the vapour pressure: the family takes it as that, exactly.
//
// How a driver uses it:
// 1. Keep the caller's given value (`given`, as passed) and convert it as
//    before.  The rounding the converted value carries is
//      temperature_rounding(given, unit, internal_scale, added_offset)
//    for a temperature converted by tcnvrt from the unit code's scale to the
//    family's (plus an offset the family adds after it, the refrigerants'
//    own), and value_rounding(converted) for a P, v, u, h or s that went
//    through xunit or a molar form.  A value the driver did not convert
//    carries no rounding: use 0 (temperature_rounding gives 0 itself when
//    `from` equals `to` and nothing is added).
// 2. Where the value is compared with a value of the model (a range end,
//    a critical constant, a saturated value), test
//      within_rounding(value, target, rounding)
//    or take the target where it is within: snap_within_rounding(value,
//    target, rounding), snap_range_end(value, lo, hi, rounding).  Nothing
//    beyond the rounding is taken: a value 1e-12 relative from the target
//    (well above the rounding for values of order 1 to 1e4) stays as given.
// 3. An inverse carries the rounding of its argument through its slope:
//    the vapour pressure at a converted T is off by |dPsat/dT| times the
//    rounding of T.  So P within the rounding of Psat(T) is
//      within_rounding(P, Psat, value_rounding(P) + |dPsat/dT| * rounding_T
//                               + solver_tolerance)
//    where solver_tolerance is the stopping tolerance of the inverse that
//    produced a given value (a T solved from P), stated by the solver that
//    stops there; it is a property of that solver, not of the conversion,
//    and a value evaluated directly (Psat from T) has none.
//    (inverse_rounding below writes it once).
// The bounds are a few units in the last place of the largest magnitude a
// conversion passes through, so they never reach a value a caller typed
// differently on purpose: 90 K given as 89.9999999999 K stays below 90 K.
// ---------------------------------------------------------------------------

// The rounding each given value of a call carries once converted from the
// caller's units into a family's (temperature_rounding and value_rounding
// below, in the family's units), for the comparisons of step 2; zero for a
// value given in the family's own units.  Every family's driver builds one
// for its call and hands its solvers a pointer to it; a solver called
// without one (nullptr: a solver's own call at values it computed) takes its
// values as exact.
struct GivenRounding {
  double T = 0.0, P = 0.0, v = 0.0, h = 0.0, s = 0.0;
};

// The rounding a solver was handed, or none (every value exact).
inline GivenRounding carried_rounding(const GivenRounding *rounding) {
  return rounding != nullptr ? *rounding : GivenRounding{};
}

// The unit in the last place of 1 (DBL_EPSILON): a value's last place is
// this times its magnitude, to a factor of 2.
inline constexpr double kUlp = std::numeric_limits<double>::epsilon();

// Units in the last place that bound a conversion's rounding.  Each step of
// a conversion (a sum, a product or a quotient, and each decimal constant in
// it: 273.15, 1.8, a factor of xunit, a molar mass) rounds by at most half a
// unit in the last place of the largest magnitude on the path; the longest
// path (F to F through kelvin with an offset added after) has 13 such steps
// together with the caller's own decimal, and a value the library wrote in
// the caller's units and is given back (out and in again) about as many: 8
// units bound each.
inline constexpr double kConversionUlps = 8.0;

// The rounding (in degrees of scale `to`) of a temperature given as `given`
// in scale `from` once converted by tcnvrt to scale `to`, with `added` (in
// degrees of `to`; a family's own offset, 0 if none) added after it.  0
// where nothing is converted: `from` equal to `to` with nothing added, or a
// scale code outside 1..4 (tcnvrt leaves T) with nothing added.  Not
// checked: `given` finite (a non-finite value gives a non-finite bound).
double temperature_rounding(double given, int from, int to, double added = 0.0);

// The rounding of a pressure, volume, energy or entropy `converted` by
// xunit and the molar forms (either way, or out and in again).
double value_rounding(double converted);

// The rounding of a value y = f(x) evaluated (or solved) at an argument x
// that carries `rounding_argument` (its conversion's rounding, plus the
// stopping tolerance of the inverse that produced it, in x's units), for a
// comparison with a given y that carries `rounding_value` (plus any
// tolerance in y's units): rule 3 above, |dy/dx| being `slope`.
inline double inverse_rounding(double rounding_value, double slope, double rounding_argument) {
  return rounding_value + std::fabs(slope) * rounding_argument;
}

// Whether `value` is `target` to within `rounding` (>= 0).
inline bool within_rounding(double value, double target, double rounding) {
  return std::fabs(value - target) <= rounding;
}

// `target` where `value` is within `rounding` of it, else `value`.
inline double snap_within_rounding(double value, double target, double rounding) {
  return within_rounding(value, target, rounding) ? target : value;
}

// A value beyond the range [lo, hi] by no more than `rounding` is the end it
// passes and comes back as that end; any other value comes back as it is
// (inside the range, or beyond it by more: the caller holds or refuses it).
double snap_range_end(double value, double lo, double hi, double rounding);

// A temperature `TK` in kelvin, converted from `given` in scale `scale`
// (1..4; by whatever formula the caller's model states), against the
// model's range [lo, hi] K: within the rounding of that conversion of an
// end it is that end (snap_range_end); beyond an end by more it is held
// there and `held` is set, where the caller holds (nullptr: returned as
// it is, for a caller that leaves the hold to the model it calls).  The
// ideal-gas species, the air table and the processes on them take their
// temperature so.
double kelvin_in_range(double TK, double given, int scale, double lo, double hi,
                       bool *held = nullptr);

// Whether a temperature `T` given in scale `scale` (1..4) is at or below
// absolute zero: its kelvin value is at most the rounding of its conversion
// (0 K given as -273.15 C or -459.67 F is 0 K), and every value below, -inf
// included (+inf is not).  Every export refuses such a temperature at its entry, with its
// own refusal, before a family sees it.  Not a number, or a scale outside
// 1..4: false (the families refuse those as such).
bool at_or_below_absolute_zero(double T, int scale);
// The same for a temperature held in a 32-bit real (PSYCHROX): the bound is
// the conversion's rounding in units of a float's last place, so -273.15
// typed as a float (-273.149994 C) is 0 K.
bool at_or_below_absolute_zero(float T, int scale);

// A given temperature within this (relative) of the critical temperature
// of a refrigerant or a multi-fluid is that critical temperature, for every
// job of those two families (a temperature a search ends at follows
// kFoundTemperatureReach below); at Tc, so is a volume within it of vc.
// Water's jobs have no such band: they test T against Tc exactly (T == Tc,
// T >= Tc).
// Wider than the rounding of a conversion (a few parts in 1e16): at the
// saturation line's very end the saturated states and the single-phase
// states found at Tc differ by the gap between the table's critical point
// and the equation's own, and a pair there (one job's row given to another)
// names the critical point.  One band for every job, so that "at Tc" and
// "on the dome" are decided alike.
inline constexpr double kCriticalBand = 1e-12;
// Whether T lies within that band of Tc (either side).
inline bool within_critical_temperature_band(double T, double Tc) {
  return std::fabs(T - Tc) <= kCriticalBand * Tc;
}
// The band's lower edge below Tc, Tc (1 - kCriticalBand): a temperature
// below it lies below the band (the saturation line's states are sought
// there); at or above it, in the band or beyond, it is Tc.  Every test
// against the band below Tc is this one.
inline double critical_band_floor(double Tc) { return Tc * (1.0 - kCriticalBand); }
inline bool below_critical_band(double T, double Tc) { return T < critical_band_floor(Tc); }
// The band's upper edge above Tc, Tc (1 + kCriticalBand): the top of the
// temperatures that are Tc, where a search for the dense fluid's first
// state above the band starts.
inline double critical_band_ceiling(double Tc) { return Tc * (1.0 + kCriticalBand); }
// Just below the band (twice its width below Tc): where a saturation that
// is not found within the band is sought in its place.
inline constexpr double kBandEdgeBelowTc = 2.0 * kCriticalBand;
inline double below_band_edge(double Tc) { return Tc * (1.0 - kBandEdgeBelowTc); }
// A temperature a search ended at (jobs 5 to 7, given P and v, h or s) is
// only as near its state's as the search's stop test on the given value
// allows, which next to Tc is coarser than the band: such a T may fall
// inside the band for a state job 1 places just outside it, or outside for
// one job 1 answers at Tc.  So the band alone does not decide for it.  A
// found T within this (relative) of Tc is Tc exactly where job 1's own
// state at Tc and the given P has the given value (to its rounding), and
// otherwise stays as found.  Each family applies this one test.
inline constexpr double kFoundTemperatureReach = 1e-10;
inline bool within_found_temperature_reach(double T, double Tc) {
  return std::fabs(T - Tc) <= kFoundTemperatureReach * Tc;
}

// Direction 1: SI per mass to English per mass; any other: English to SI.
void xunit(double &P, double &v, double &u, double &h, double &s, const int &direction);

// Jobs 1..8 of the real-fluid families take the pairs (T, P), (T, v), (T, s),
// (T, x), (P, v), (P, h), (P, s), (P, x); true when both given values of
// `job` are finite numbers.
bool given_finite(int job, double P, double v, double T, double h, double s, double x);
// The values of a call by name (P, v, T, h, s and x; u is never given).
struct GivenValues {
  bool T = false, P = false, v = false, h = false, s = false, x = false;
};
// The pair `job` (1..8) is given: T with P, v, s or x (jobs 1 to 4), P with
// v, h, s or x (jobs 5 to 8).  Any other job: none.
GivenValues given_values(int job);

// A driver's answer `out`, in the caller's units, with every given value
// flagged in `kept` (one the solver kept, not held to a bound) replaced by
// the caller's own as passed (`passed`): converted to a family's units and
// back such a value may come out a rounding off, and a search ends at the
// equation's value within its tolerance of the given one; the caller gets
// back what it gave.  A value the solver held comes back held.  `State`
// has the members P, v, T, h, s and x.
template <class State>
void write_back_kept(const GivenValues &kept, const State &passed, State &out) {
  if (kept.T) out.T = passed.T;
  if (kept.P) out.P = passed.P;
  if (kept.v) out.v = passed.v;
  if (kept.h) out.h = passed.h;
  if (kept.s) out.s = passed.s;
  if (kept.x) out.x = passed.x;
}

// Whether the given pair of `job` holds the temperature (jobs 1 to 4).
inline bool gives_temperature(int job) { return job >= BRIMO_JOB_TP && job <= BRIMO_JOB_TX; }
// Whether the given pair of `job` holds the volume (jobs 2 and 5).
inline bool gives_volume(int job) { return job == BRIMO_JOB_TV || job == BRIMO_JOB_PV; }
// False when `job` reads a volume and `v` (as passed, in any unit code: a
// specific volume or a molar density) is not a positive number: 0, -0, a
// negative value (the least subnormal included) is no volume, and every
// family refuses it at its entry, before any value is held to a range.
inline bool given_volume_positive(int job, double v) { return !gives_volume(job) || v > 0.0; }

// Whether `job` (a real-fluid job code) is given a temperature, jobs 1 to 4,
// and that temperature, in the scale of unit code `unit`, is at or below
// absolute zero.
inline bool job_given_absolute_zero_or_below(int job, int unit, double T) {
  return gives_temperature(job) && at_or_below_absolute_zero(T, unit);
}

// Molar basis (v as a molar density, kmol/m3; u, h, s per kmol) to mass
// basis (v in m3/kg; per kg) with molar mass M, and back.  A density of
// zero is left as it is.
void molar_to_mass(double M, double &v, double &u, double &h, double &s);
void mass_to_molar(double M, double &v, double &u, double &h, double &s);

// Writes the letter of scale `code` ("CKFR"); other codes leave it as it was.
void tunits(char &letter, const int &code);

}  // namespace brimo
