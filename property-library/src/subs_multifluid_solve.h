// Multi-fluid family: driver, ancillary estimates, saturation and the job
// solvers.  Internal units: T K, P MPa, v m3/kg, u and h kJ/kg, s kJ/(kg K).
#pragma once

#include "subs_units.h"

namespace brimo {

// Fixed states of the current fluid, read from the fluid table after a load.
struct MfFixed {
  double Pc, vc, Tc;     // critical point
  double Ptp, Ttp;       // triple point
  double vftp, vgtp;     // saturated volumes at the triple point (propane, isobutane)
  double Pmax, Tmax;     // range limits
  double Rm;             // specific gas constant, kJ/(kg K)
  double M;              // molar mass, kg/kmol
  double vmin;           // smallest volume of argon, propane and isobutane
};

// One evaluation of the equation of state at (v, T).
struct MfProps {
  double P, u, h, s, dPdv, dPdT, cv, cp;
};

// Loads the fluid's constants (false for a number outside 1..28).
bool mf_select(int fluid);
const MfFixed &mf_fixed();
void mf_props(int fluid, double v, double T, MfProps &p);

// Ancillary estimates (current fluid).
// Writes the fluid's ancillary words into the SATDEN block.
void mf_load_ancillaries(int fluid);
void ainit(int fluid, double T, double &vf, double &vg, double &vsmall);
// ainit with its vapour volume checked against the ideal gas (used by the
// saturation and volume searches).
void ainit_checked(int fluid, double T, double &vf, double &vg, double &vsmall);
void amelt(int fluid, int option, double &T, double &P);
void apsat(int fluid, double T, double &Psat, double &dPdT);
// Band of |ln(Pcorr/Psat)| within which the correlation cannot tell the
// phase and the equation's own saturation must decide.
double apsat_band(int fluid);
// Temperature of the correlation's vapour pressure P; false when P lies
// outside the range the correlation spans between Ttp and Tc.
bool atsat(int fluid, double &T, double P, double &dPdT);

// The largest dP/dv of the isotherm T near v (Newton on its v-derivative,
// taken by differences); v is moved to where it lies.  At the equation's
// own critical temperature the peak is zero, at its critical volume.
double mf_dpdv_peak(int fluid, double T, double &v);

// Where the equation's own critical temperature lies above the table's, the
// saturation at a given T is followed up to Tc itself; at a given P, and in
// the searches over T, up to the critical band below it (kCriticalBand of
// subs_units.h, 6 to 9 roundings of Tc): a given T within that band is Tc
// for every job (the driver takes it so), and a search does not go on into
// it.

// Saturated liquid (f) and vapour (g) of the equation of state.
struct MfSat {
  double T, P;
  double vf, vg, uf, ug, hf, hg, sf, sg;
};
// option 1: T given; option 2: P given.  False when no coexisting pair was
// found (no root of the correlation, or the iteration did not converge).
// Starts from the precomputed saturation line where it covers T (P).
bool asat(int fluid, int option, double T, double P, MfSat &sat);
// The same with the line's point at P (option 2) already found by the
// caller (`sat_series_at_P` returned true for it): not looked up again.
struct SatPoint;
bool asat_on_line_at_P(int fluid, double P, const SatPoint &line, MfSat &sat);
// The same from the ancillary estimates alone: the solution the precomputed
// lines are fitted to.
bool asat_equation(int fluid, int option, double T, double P, MfSat &sat);
// Newton steps on both volumes at sat.T, continued while they shrink: a
// saturation state refined to the rounding of the equation (the solvers stop
// at residuals of about 1e-11, which near Tc leave the volumes looser).
void asat_refine(int fluid, MfSat &sat);

// Working state of a solver: the seven state variables.
struct MfState {
  double P, v, T, u, h, s, x;
};

// Where avpt starts without a volume from the caller: from the saturation
// line's volumes where the line covers T (else the ancillary estimates), or
// from the estimates only.  The equation's own saturation, which the line is
// fitted to, takes the estimates only, so the fit never rests on itself.
enum class VolumeStart { kLineOrEstimates, kEstimatesOnly };

// v at (P, T) on the branch of `phase` (1 dense, 2 liquid, 6 vapour);
// `hint`, when positive, is a volume to start from.
bool avpt(int fluid, double P, double T, int phase, double &v, MfProps &p, double hint = 0.0,
          VolumeStart start = VolumeStart::kLineOrEstimates);

// The scale a given v, h or s (internal units) of the selected fluid is
// measured against, for its residual and for its agreement with another
// value: a volume's own size; an enthalpy's or entropy's size, but no less
// than the model's own scale (Rm Tc, Rm), since their zero is a convention
// that a state may lie on (a reference state's saturated liquid sits on it)
// and a band relative to the value alone would vanish there.
double mf_value_scale(GivenProperty which, double y);

// Job solvers: return the phase code (0: refused, the state is then not
// meaningful); `ier` := 1 when a given value was replaced by a bound.
// `guess`, where taken, is a nearby state (its T and v, internal units) to
// start the search from, as the next point of a process path has in the
// previous one: the result is the same within the search's tolerance, and a
// guess that leads nowhere costs the search the steps it took.
// `rounding` (GivenRounding of subs_units.h, internal units) is the rounding
// each given value carries from the caller's units: a given value within it
// of a range end, a critical constant or a saturated value is that value.
// The driver passes its call's (whose values may themselves come from an
// inverse: job 8's saturation temperature); a solver's own call at values it
// computed passes none (nullptr) and they are taken exactly.
int amtp(int fluid, MfState &st, int &ier, const GivenRounding *rounding = nullptr);
int amtv(int fluid, MfState &st, int &ier, const GivenRounding *rounding = nullptr);
int amts(int fluid, MfState &st, int &ier, const MfState *guess = nullptr, const GivenRounding *rounding = nullptr);
int amtpx(int fluid, int option, MfState &st, int &ier, const GivenRounding *rounding = nullptr);
int ampv(int fluid, MfState &st, int &ier, const MfState *guess = nullptr, const GivenRounding *rounding = nullptr);
int amph(int fluid, MfState &st, int &ier, const MfState *guess = nullptr, const GivenRounding *rounding = nullptr);
int amps(int fluid, MfState &st, int &ier, const MfState *guess = nullptr, const GivenRounding *rounding = nullptr);

// The family's entry: all arguments in and out as the export passes them;
// `guess` (in the call's units) is handed to the job solver.
void arpet(int &fluid, int &job, int &unit, double &P, double &v, double &T, double &u,
           double &h, double &s, double &x, int &phase, int &status,
           const MfState *guess = nullptr);

// Critical constants (MPa, m3/kg, K) of multi-fluid number `fluid`; false
// (nothing written) for a number outside 1..28.
bool mf_crit(int fluid, double &Pc, double &vc, double &Tc);

}  // namespace brimo
