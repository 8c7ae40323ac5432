// Multi-fluid driver: checks the call, converts the caller's units to the
// family's (K, MPa, m3/kg, kJ/kg, kJ/(kg K)), runs the job solver and
// converts back.  A refused input leaves phase 0 and every argument as it
// was passed.
#include <cmath>
#include <limits>

#include "subs_exit_rule.h"
#include "subs_multifluid_data.h"
#include "subs_multifluid_eos.h"
#include "subs_multifluid_solve.h"
#include "subs_units.h"
#include "subs_work_budget.h"

namespace brimo {

namespace {
thread_local MfFixed g_fixed{};

// The work one call may take, in the units of WorkBudget: about half a
// millisecond of evaluations, which leaves room for the solvers' own
// arithmetic (and for the slower arithmetic of values near the limits of
// the doubles) within a millisecond.  A guard against hostile input only:
// the searches that succeed take up to about 4500, in the hair below the
// critical point where jobs 5 to 7 follow job 1's states.
constexpr int64_t kCallBudget = 5000;
}  // namespace

bool mf_select(int fluid) {
  if (fluid < 1 || fluid > kMfFluids) return false;
  adata(fluid);
  mf_load_ancillaries(fluid);
  g_fixed.Pc = FIXSTA[kPc];
  g_fixed.vc = FIXSTA[kVc];
  g_fixed.Tc = FIXSTA[kTc];
  g_fixed.Ptp = FIXSTA[kPtp];
  g_fixed.Ttp = FIXSTA[kTtp];
  g_fixed.vftp = FIXSTA[kVftp];
  g_fixed.vgtp = FIXSTA[kVgtp];
  g_fixed.Pmax = FIXSTA[kPmax];
  g_fixed.Tmax = FIXSTA[kTmax];
  g_fixed.Rm = FIXSTA[kRm];
  g_fixed.M = FIXSTA[kM];
  g_fixed.vmin = FIXSTA[kVmin];
  return true;
}

const MfFixed &mf_fixed() { return g_fixed; }

void mf_props(int fluid, double v, double T, MfProps &p) {
  apvt(fluid, p.P, v, T, p.u, p.h, p.s, p.dPdv, p.dPdT, p.cv, p.cp);
}

namespace {

// A solved state (internal units) under phase code `ph` is a physical one.
bool physical(int fluid, int ph, const MfState &st) {
  if (!all_finite({st.P, st.v, st.T, st.u, st.h, st.s}) || !positive_state(st.T, st.P, st.v))
    return false;
  switch (ph) {
    case BRIMO_PHASE_DENSE:
    case BRIMO_PHASE_COMPRESSED_LIQUID:
    case BRIMO_PHASE_SUPERHEATED_VAPOUR: {
      double dPdv, cv, cp;
      mf_derivatives(fluid, st.v, st.T, dPdv, cv, cp);
      // Only the critical point itself is exempt: its answer holds the
      // table's Tc and vc exactly (the equation's own critical point lies
      // near, not at, them), and every other state, next to it included,
      // must be stable.
      const MfFixed &f = mf_fixed();
      return stable_single_phase(dPdv, cv, cp, exactly_at_critical_point(st.T, st.v, f.Tc, f.vc));
    }
    case BRIMO_PHASE_LIQUID_VAPOUR: return quality_in_range(st.x);
    default: return true;
  }
}

}  // namespace

namespace {

// The caller's values in the family's units: K, MPa, per kg.
MfState to_family_units(int unit, double M, MfState a) {
  if (unit != BRIMO_UNIT_SI_MOLE) tcnvrt(a.T, unit, BRIMO_UNIT_SI_MOLE);
  if (unit == BRIMO_UNIT_SI_MOLE || unit == BRIMO_UNIT_ENGLISH_MOLE) molar_to_mass(M, a.v, a.u, a.h, a.s);
  if (unit == BRIMO_UNIT_ENGLISH_MASS || unit == BRIMO_UNIT_ENGLISH_MOLE) {
    const int to_si = 2;
    xunit(a.P, a.v, a.u, a.h, a.s, to_si);
  }
  return a;
}

// A state in the family's units written in the caller's.
MfState to_caller_units(int unit, double M, MfState a) {
  if (unit != BRIMO_UNIT_SI_MOLE) tcnvrt(a.T, BRIMO_UNIT_SI_MOLE, unit);
  if (unit == BRIMO_UNIT_ENGLISH_MASS || unit == BRIMO_UNIT_ENGLISH_MOLE) {
    const int to_english = 1;
    xunit(a.P, a.v, a.u, a.h, a.s, to_english);
  }
  if (unit == BRIMO_UNIT_SI_MOLE || unit == BRIMO_UNIT_ENGLISH_MOLE) mass_to_molar(M, a.v, a.u, a.h, a.s);
  return a;
}

// A given value whose converted form overflows is no value the family can
// take: a molar density so small that its volume overflows, an h or s in
// English units beyond the doubles in SI (held to Tmax, the caller's value
// came back with that state).
// A pressure so small that even at the triple point the ideal gas's
// volume overflows has no state with a volume to report (the searches
// would only wander through the doubles' denormal range first).
bool given_converted_usable(int job, const MfState &st) {
  const double converted_y = job == BRIMO_JOB_TV || job == BRIMO_JOB_PV ? st.v
                             : job == BRIMO_JOB_PH                      ? st.h
                                                                        : st.s;
  const bool reads_y = job == BRIMO_JOB_TV || job == BRIMO_JOB_TS || (job >= BRIMO_JOB_PV && job <= BRIMO_JOB_PS);
  if (reads_y && !std::isfinite(converted_y)) return false;
  const bool gives_P = job == BRIMO_JOB_TP || (job >= BRIMO_JOB_PV && job <= BRIMO_JOB_PS);
  return !(gives_P && st.P > 0.0 && !std::isfinite(mf_fixed().Rm * mf_fixed().Ttp / (1000.0 * st.P)));
}

// The rounding the given values carry from the caller's units (none in
// the family's own: kelvin, MPa, per kg).
// `T_given` is the caller's temperature, `st` the converted values.
GivenRounding given_rounding(int job, int unit, double T_given, const MfState &st) {
  GivenRounding rounding;
  rounding.T = temperature_rounding(T_given, unit, kScaleKelvin);
  const bool english = unit == BRIMO_UNIT_ENGLISH_MASS || unit == BRIMO_UNIT_ENGLISH_MOLE;
  if (english) rounding.P = value_rounding(st.P);
  if (unit != BRIMO_UNIT_SI_MASS) {
    if (job == BRIMO_JOB_TV || job == BRIMO_JOB_PV) rounding.v = value_rounding(st.v);
    else if (job == BRIMO_JOB_PH) rounding.h = value_rounding(st.h);
    else if (job == BRIMO_JOB_TS || job == BRIMO_JOB_PS) rounding.s = value_rounding(st.s);
  }
  return rounding;
}

// The job solver of `job`.
int solve(int fluid, int job, MfState &st, int &ier, const MfState *near, const GivenRounding &rounding) {
  switch (job) {
    case BRIMO_JOB_TP: return amtp(fluid, st, ier, &rounding);
    case BRIMO_JOB_TV: return amtv(fluid, st, ier, &rounding);
    case BRIMO_JOB_TS: return amts(fluid, st, ier, near, &rounding);
    case BRIMO_JOB_TX: return amtpx(fluid, 1, st, ier, &rounding);
    case BRIMO_JOB_PV: return ampv(fluid, st, ier, near, &rounding);
    case BRIMO_JOB_PH: return amph(fluid, st, ier, near, &rounding);
    case BRIMO_JOB_PS: return amps(fluid, st, ier, near, &rounding);
    default: return amtpx(fluid, 2, st, ier, &rounding);
  }
}

// A single-phase result whose T a search found next to Tc is at Tc where
// job 1's state at Tc and the given P is the given one (the rule of
// kFoundTemperatureReach): T and phase are then job 1's at Tc.  Elsewhere
// the found T and its phase stand.
// `given` is the pair as the solver received it; returns the phase code.
int found_temperature_at_tc(int fluid, int job, int ph, int ier, const MfState &given,
                            const GivenRounding &rounding, MfState &st) {
  const bool single_phase =
      ph == BRIMO_PHASE_DENSE || ph == BRIMO_PHASE_COMPRESSED_LIQUID || ph == BRIMO_PHASE_SUPERHEATED_VAPOUR;
  if (!(single_phase && job >= BRIMO_JOB_PV && job <= BRIMO_JOB_PS && ier == 0 &&
        within_found_temperature_reach(st.T, mf_fixed().Tc)))
    return ph;
  // Job 1's own call: T and P alone (no given v, h or s to start from).
  MfState at_tc{};
  at_tc.P = given.P;
  at_tc.T = mf_fixed().Tc;
  int ier_tc = 0;
  const GivenRounding P_alone{0.0, rounding.P};
  const int ph_tc = amtp(fluid, at_tc, ier_tc, &P_alone);
  const double y = job == BRIMO_JOB_PV ? given.v : job == BRIMO_JOB_PH ? given.h : given.s;
  const double y_tc = job == BRIMO_JOB_PV ? at_tc.v : job == BRIMO_JOB_PH ? at_tc.h : at_tc.s;
  const double y_given_rounding = job == BRIMO_JOB_PV ? rounding.v : job == BRIMO_JOB_PH ? rounding.h : rounding.s;
  const double y_rounding = y_given_rounding + value_rounding(y);
  if ((ph_tc == BRIMO_PHASE_DENSE || ph_tc == BRIMO_PHASE_COMPRESSED_LIQUID ||
       ph_tc == BRIMO_PHASE_SUPERHEATED_VAPOUR) &&
      ier_tc == 0 && within_rounding(y_tc, y, y_rounding)) {
    st.T = mf_fixed().Tc;
    return ph_tc;
  }
  return ph;
}

// Which given values come back as passed (see below): all where no bound
// replaced a value; where one did, every other, the solver having left it
// (T, P and x), or moved it by no more than its rounding or, for a v, h or
// s a search ended at the equation's value of, by no more than the
// searches' tolerance on a root (a held value lies beyond its bound by
// more: the state at the bound comes back).
GivenValues kept_given(int job, int ier, const MfState &given, const GivenRounding &rounding,
                     const MfState &st) {
  constexpr double kSearchTolerance = 1e-9;
  const bool held = ier != 0;
  const auto left = [&](double out, double in, double r) { return !held || within_rounding(out, in, r); };
  const auto keep_y = [&](GivenProperty which, double out, double in, double y_rounding) {
    return left(out, in, y_rounding + kSearchTolerance * mf_value_scale(which, in));
  };
  GivenValues k = given_values(job);
  k.T = k.T && left(st.T, given.T, rounding.T);
  k.P = k.P && left(st.P, given.P, rounding.P);
  k.x = k.x && left(st.x, given.x, 0.0);
  k.v = k.v && keep_y(kGivenVolume, st.v, given.v, rounding.v);
  k.s = k.s && keep_y(kGivenEntropy, st.s, given.s, rounding.s);
  k.h = k.h && keep_y(kGivenEnthalpy, st.h, given.h, rounding.h);
  return k;
}

}  // namespace

void arpet(int &fluid, int &job, int &unit, double &P, double &v, double &T, double &u, double &h,
           double &s, double &x, int &phase, int &status, const MfState *guess) {
  phase = BRIMO_PHASE_NONE;
  status = 0;
  if (job < BRIMO_JOB_TP || job > BRIMO_JOB_PX || unit < BRIMO_UNIT_SI_MASS || unit > BRIMO_UNIT_ENGLISH_MOLE || fluid < 1 || fluid > 28) {
    status = 1;
    return;
  }
  // The given pair must be numbers: NaN or infinity is refused outright,
  // and so is a volume that is not positive, before any value is held to
  // the range (held, T or P came back with the given v written back, or a
  // molar density of zero replaced by a volume).
  if (!given_finite(job, P, v, T, h, s, x) || !given_volume_positive(job, v)) {
    status = 1;
    return;
  }
  if (!mf_select(fluid)) {
    status = 1;
    return;
  }
  const double M = mf_fixed().M;
  const WorkBudget budget(kCallBudget);

  MfState st = to_family_units(unit, M, MfState{P, v, T, u, h, s, x});
  if (!given_converted_usable(job, st)) {
    status = 1;
    return;
  }
  MfState start{};
  if (guess) start = to_family_units(unit, M, *guess);
  const MfState *const near = guess ? &start : nullptr;
  const GivenRounding rounding = given_rounding(job, unit, T, st);

  // A given temperature within the band of Tc is Tc, for every job (jobs 1
  // to 4 decided "at Tc" each its own way: Tc less an ulp was refused by job
  // 4 and answered single phase by job 2 where job 1 at that state's own T
  // and P answered the saturated liquid).  It comes back as given.
  if (gives_temperature(job) && within_critical_temperature_band(st.T, mf_fixed().Tc))
    st.T = mf_fixed().Tc;

  const MfState given_internal = st;
  int ier = 0;
  int ph = solve(fluid, job, st, ier, near, rounding);
  if (ph == 0 || !physical(fluid, ph, st) || WorkBudget::exhausted()) {
    status = 1;   // refused: nothing written
    return;
  }
  ph = found_temperature_at_tc(fluid, job, ph, ier, given_internal, rounding, st);
  const GivenValues keep = kept_given(job, ier, given_internal, rounding, st);
  st = to_caller_units(unit, M, st);
  // The caller's units must hold the state too (a huge or tiny volume can
  // overflow there).
  if (!all_finite({st.P, st.v, st.T, st.u, st.h, st.s}) || !(st.v > 0.0)) {
    status = 1;
    return;
  }
  // Every given value that no bound replaced is left as passed, also where
  // a bound replaced the other one.
  write_back_kept(keep, MfState{P, v, T, u, h, s, x}, st);
  P = st.P;
  v = st.v;
  T = st.T;
  u = st.u;
  h = st.h;
  s = st.s;
  x = st.x;
  phase = ph;
  status = ier != 0 ? 2 : 0;
}

bool mf_crit(int fluid, double &Pc, double &vc, double &Tc) {
  if (!mf_select(fluid)) return false;
  const MfFixed &f = mf_fixed();
  Pc = f.Pc;
  vc = f.vc;
  Tc = f.Tc;
  return true;
}

}  // namespace brimo
