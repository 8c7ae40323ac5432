// The water and steam driver: checks a call, converts the given state into
// the family's internal units, runs the job solver of the given pair,
// converts every property back and reports the phase region.
#include <cmath>

#include "subs_exit_rule.h"
#include "subs_units.h"
#include "subs_water.h"

namespace brimo {

namespace {

// Shared phase code of an internal one; T in C.
int shared_phase(int internal, double T, double x) {
  switch (internal) {
    case kWaterDense: return BRIMO_PHASE_DENSE;
    case kWaterLiquid: return BRIMO_PHASE_COMPRESSED_LIQUID;
    case kWaterSatLiquid: return BRIMO_PHASE_SATURATED_LIQUID;
    case kWaterSatVapour: return BRIMO_PHASE_SATURATED_VAPOUR;
    case kWaterVapour: return BRIMO_PHASE_SUPERHEATED_VAPOUR;
    case kWaterSolid: return BRIMO_PHASE_SATURATED_SOLID;
    default: break;
  }
  if (T >= sdatac().Ttp) {
    if (x == 0.0) return BRIMO_PHASE_SATURATED_LIQUID;
    if (x == 1.0) return BRIMO_PHASE_SATURATED_VAPOUR;
    return BRIMO_PHASE_LIQUID_VAPOUR;
  }
  if (x == 0.0) return BRIMO_PHASE_SATURATED_SOLID;
  if (x == 1.0) return BRIMO_PHASE_SATURATED_VAPOUR;
  return BRIMO_PHASE_SOLID_VAPOUR;
}

// A temperature typed in another scale than C and converted to C carries
// the conversion's rounding: 0.01 C typed as 32.018 F or 491.688 R lands
// 9e-15 below it, and typed as 273.16 K 5e-14 above it (temperature_rounding
// bounds it).  A converted T within that of the triple point is the triple
// point, so that the phase there (liquid at Ttp, solid below it) is the same whatever the
// unit code.  The critical temperature is not taken so: a saturated state
// of jobs 4 and 8 an ulp below Tc, given back in K, F or R, is that state,
// not the critical point.
double triple_point_within_rounding(double T, double given, int unit) {
  if (unit == BRIMO_UNIT_SI_MASS) return T;  // given in C: nothing converted
  return snap_within_rounding(T, sdatac().Ttp, temperature_rounding(given, unit, kScaleCelsius));
}

// A call's values, in the order of its arguments.
struct WaterValues {
  double P, v, T, u, h, s, x;
};

bool gives_pressure(int job) { return job == BRIMO_JOB_TP || job >= BRIMO_JOB_PV; }

// The model ends at Ptop for every phase.  A given pressure converted from
// psia carries the conversion's rounding: the top typed in psia is the top.
// A pressure found from (T, v) or (T, s) carries the resolution of the
// searches that found the given value and the state (job 1's state at the
// top given back that way comes within a few parts in 1e12 of it).
enum class PressureFrom { kGiven, kFound };
bool beyond_top(double P, double rounding_P, PressureFrom from) {
  constexpr double kFoundResolution = 1e-10;  // relative, the searches'
  const double top = sdatac().Ptop;
  return !(P <= top + (from == PressureFrom::kFound ? kFoundResolution * top : rounding_P));
}

// Whether the solver held a given value (internal units) to the model's
// range: it changes a given T or P only so (to -40 C; jobs 4 and 8 to the
// ends of the saturation line), and a given v, h or s only to replace it by
// the saturated solid's for a pair on the solid's side.  Any other change is
// its own rounding (a mixture mixed again, a value computed at the state it
// found), and the caller gets the value it gave.  `range`: the value is
// T or P.
bool held(bool range, double given, double solved, int internal) {
  if (given == solved) return false;
  return range || internal == kWaterSolid;
}

// A solved state (internal units) is a physical one.
bool physical(int internal, double P, double v, double T, double u, double h, double s, double x) {
  const double TK = T + BRIMO_ZERO_CELSIUS_K;
  if (!all_finite({P, v, T, u, h, s}) || !positive_state(TK, P, v)) return false;
  switch (internal) {
    case kWaterDense:
    case kWaterLiquid:
    case kWaterVapour: {
      // No state is exempt, the critical point included: the equation's
      // own critical temperature (about 374.095 C) lies below the table's,
      // so its isotherm through the table's (Tc, vc) falls (dP/dv about
      // -2.7 MPa kg/m3 there, and below -0.2 within 1e-4 of it).
      double dpdv, cv, cp;
      water_derivatives(v, T, dpdv, cv, cp);
      return stable_single_phase(dpdv, cv, cp);
    }
    case kWaterTwoPhase: return quality_in_range(x);
    default: return true;
  }
}

}  // namespace

void steam(int job, int unit, double &P, double &v, double &T, double &u, double &h,
           double &s, double &x, int &phase, int &status, const GivenRounding *worked_out) {
  status = 0;
  phase = BRIMO_PHASE_NONE;
  if (job < BRIMO_JOB_TP || job > BRIMO_JOB_PX || unit < BRIMO_UNIT_SI_MASS || unit > BRIMO_UNIT_ENGLISH_MOLE) {
    status = 1;
    return;
  }
  // Refusals before anything is converted; the arguments stay as given.
  // A given value that is not a finite number would otherwise loop or come
  // back as NaN under status 0.  A non-positive pressure has no state for
  // the pairs that use it directly (jobs 5 and 8 hold it to the model's
  // range instead).
  if (!given_finite(job, P, v, T, h, s, x) || ((job == BRIMO_JOB_TX || job == BRIMO_JOB_PX) && (x < 0 || x > 1)) ||
      !given_volume_positive(job, v) || ((job == BRIMO_JOB_TP || job == BRIMO_JOB_PH || job == BRIMO_JOB_PS) && P <= 0)) {
    status = 1;
    return;
  }
  const double in[7] = {P, v, T, u, h, s, x};

  if (unit != BRIMO_UNIT_SI_MASS) {
    tcnvrt(T, unit, BRIMO_UNIT_SI_MASS);
    if (gives_temperature(job)) T = triple_point_within_rounding(T, in[2], unit);
  }
  if (unit == BRIMO_UNIT_SI_MOLE || unit == BRIMO_UNIT_ENGLISH_MOLE) molar_to_mass(kWaterMolarMass, v, u, h, s);
  if (unit == BRIMO_UNIT_ENGLISH_MASS || unit == BRIMO_UNIT_ENGLISH_MOLE) xunit(P, v, u, h, s, 2);
  // What the solver is given, in its units.
  const WaterValues given{P, v, T, u, h, s, x};

  int internal = kWaterTwoPhase;
  // The rounding the given P carries (converted from psia, or not at all).
  const double rounding_P =
      unit == BRIMO_UNIT_ENGLISH_MASS || unit == BRIMO_UNIT_ENGLISH_MOLE ? value_rounding(P) : 0.0;
  // Above the model's top pressure no phase has a state: refused, as a
  // pressure found above it below.
  bool ok = !(gives_pressure(job) && beyond_top(P, rounding_P, PressureFrom::kGiven));
  // The rounding each given value carries from its conversion (none in C
  // and SI per mass, where nothing is converted, and none for a value the
  // conversion left without a number, such as the infinite volume of a
  // molar density of 5e-324: it is refused as it is).
  const bool converted = unit != BRIMO_UNIT_SI_MASS;
  const auto carried = [converted](double y) {
    return converted && std::isfinite(y) ? value_rounding(y) : 0.0;
  };
  const GivenRounding before = carried_rounding(worked_out);
  const GivenRounding rounding{temperature_rounding(in[2], unit, kScaleCelsius) + before.T,
                               rounding_P + before.P, carried(v) + before.v,
                               carried(h) + before.h, carried(s) + before.s};
  if (ok) switch (job) {
    case BRIMO_JOB_TP: ok = smtp(P, v, T, u, h, s, internal, &rounding); break;
    case BRIMO_JOB_TV: ok = smtv(P, v, T, u, h, s, x, internal, &rounding); break;
    case BRIMO_JOB_TS: ok = smts(P, v, T, u, h, s, x, internal, &rounding); break;
    case BRIMO_JOB_TX: ok = smtxc(P, v, T, u, h, s, x); break;
    case BRIMO_JOB_PV: ok = smpv(P, v, T, u, h, s, x, internal, &rounding); break;
    case BRIMO_JOB_PH: ok = smph(P, v, T, u, h, s, x, internal, &rounding); break;
    case BRIMO_JOB_PS: ok = smps(P, v, T, u, h, s, x, internal, &rounding); break;
    default: ok = smpx(P, v, T, u, h, s, x); break;
  }
  if (ok) ok = physical(internal, P, v, T, u, h, s, x) && !beyond_top(P, 0.0, PressureFrom::kFound);
  if (ok) {
    // Job 1 answers single-phase states only (x is written, never read).
    if (job == BRIMO_JOB_TP) x = 2.0;
    const WaterValues solved{P, v, T, u, h, s, x};
    if (unit != BRIMO_UNIT_SI_MASS) tcnvrt(T, BRIMO_UNIT_SI_MASS, unit);
    if (unit == BRIMO_UNIT_ENGLISH_MASS || unit == BRIMO_UNIT_ENGLISH_MOLE) xunit(P, v, u, h, s, 1);
    if (unit == BRIMO_UNIT_SI_MOLE || unit == BRIMO_UNIT_ENGLISH_MOLE) mass_to_molar(kWaterMolarMass, v, u, h, s);
    // The given pair comes back as the caller passed it, bit for bit,
    // unless it was held to the model's range (not through the conversions
    // into the family's units and back, which round).
    const GivenValues pair = given_values(job);
    const GivenValues kept = {pair.T && !held(true, given.T, solved.T, internal),
                              pair.P && !held(true, given.P, solved.P, internal),
                              pair.v && !held(false, given.v, solved.v, internal),
                              pair.h && !held(false, given.h, solved.h, internal),
                              pair.s && !held(false, given.s, solved.s, internal),
                              pair.x && !held(false, given.x, solved.x, internal)};
    WaterValues answer{P, v, T, u, h, s, x};
    write_back_kept(kept, WaterValues{in[0], in[1], in[2], in[3], in[4], in[5], in[6]}, answer);
    P = answer.P, v = answer.v, T = answer.T, h = answer.h, s = answer.s, x = answer.x;
    // The caller's units must hold the state too (a huge or tiny volume
    // can overflow there).
    ok = all_finite({P, v, T, u, h, s}) && v > 0.0;
    phase = shared_phase(internal, solved.T, x);
  }
  if (!ok) {
    // No state: an iteration failed to converge, or the pair lies where the
    // model has none.  Refuse, and give the caller its values back.
    P = in[0], v = in[1], T = in[2], u = in[3], h = in[4], s = in[5], x = in[6];
    phase = BRIMO_PHASE_NONE;
    status = 1;
  }
}

void crit_water(double &Pc, double &vc, double &Tc) {
  const WaterConstants &k = sdatac();
  Pc = k.Pc;
  vc = k.vc;
  Tc = 647.286;  // 374.136 C
}

}  // namespace brimo
