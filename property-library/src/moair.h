// Moist air (psychrometrics) at a given total pressure from one of eight
// pairs of given properties.  Values cross the interface as 32-bit reals.
// Internal units: T in C, P in MPa, enthalpies in kJ per kg of dry air (the
// air table's own datum inside the solver), entropies in kJ/(kg K), humidity
// ratio w in kg water per kg dry air, relative humidity phi as a fraction.
#pragma once

namespace brimo {

// Working words of the calling thread's last call: 0 P; 1 ha; 2 sa; 3 hf at the wet bulb;
// 4 hg at T; 5 sf at the wet bulb; 6 sg at T; 7 vf at the wet bulb; 8 vg at
// T; 9 copy of word 3 after the wet-bulb step; 10 hf at the dew point.
extern constinit thread_local double MOISTP[11];

// Driver.  job 1 (T,w) 2 (T,phi) 3 (T,Twet) 4 (T,ht) 5 (ht,w) 6 (ht,phi)
// 7 (w,phi) 8 (T,Tdew); unit 1 SI (C, MPa, kJ/kg), 2 English (F, psia,
// Btu/lbm); any other unit: P read as psia, then SI, and 1 written back on
// success.  phi in percent.  status 0: a state of moist air, written;
// 2: the (ht,w) pair lies beyond saturation; 4: refused.  Under 2 and 4
// nothing is written: every argument stays as the caller passed it.
void psychro(int &job, int &unit, float &T, float &Twet, float &P, float &ht, float &w,
             float &phi, float &Tdew, float &omf, float &ha, float &sa, float &hv, float &sv,
             float &Yv, float &st, float &Pv, float &Pa, float &Rmix, float &v, int &status);

// The reported properties of a state solved by moistn (total pressure from
// MOISTP[0], hg and sg at T from words 4 and 6): enthalpies shifted down by
// `offset` (ht given in the air table's datum), phi in percent, SI (C, MPa
// for Pt, kPa for the partial pressures, kJ/kg, m3 per kg dry air) or
// English (F, psia, Btu/lbm, ft3 per lbm dry air).  Twet is converted only
// when `wetBulb` (it was computed).  Writes ha and sa (SI) to words 1 and 2.
// A missing value (3.42132e20) stays missing.
struct MoistReport {
  double T, Twet, ht, w, phi, Tdew, omf, ha, sa, hv, sv, Yv, st, Pt, Pv, Pa, Rmix, v;
};
MoistReport moist_report(double T, double ht, double w, double phi, double Twet, double Tdew,
                         double omf, double offset, bool english, bool wetBulb);

// The solver for the eight pairs, internal units, ht in the air table's
// datum, total pressure from MOISTP[0].
void moistn(const int &job, double &T, double &ht, double &w, double &phi, double &Twet,
            double &Tdew, double &omf, int &status);

// Wet-bulb (adiabatic saturation) temperature from ht and w; false when its
// iteration does not converge or the vapour pressure reaches P.  A wet bulb
// below -40 C (the steam equation's lowest temperature) comes back as the
// missing value 3.42132e20.
bool tadw(const double &T, const double &ht, const double &w, double &Twet);

// Saturated liquid (ice below 0.01 C) and saturated vapour at (P, T); false
// when the state has no result (hsatgn: T below -40 C or at or above
// 374.14 C writes nothing).
bool hsatf(const double &T, const double &P, double &v, double &h, double &s);
bool hsatgn(const double &T, const double &P, double &v, double &h, double &s);

// Dry-air enthalpy at T (C), air-table datum.
double hair(const double &T);
// Starting temperatures (C) from an enthalpy: dry air, and saturated air.
double tair(const double &h);
double tsair(const double &h);

// Option 2: T from P (false when P is outside the saturation line's range,
// T then held to its nearer end, or the iteration fails); any other option:
// P and dP/dT at T, T held to [-40, 374.14] in place.
bool psatn(const int &option, double &T, double &P, double &dPdT);

}  // namespace brimo
