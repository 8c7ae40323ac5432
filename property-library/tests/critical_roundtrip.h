// Round trips from a single-phase (T, P) state of a real-fluid export: the
// state's own v, s, h found again through jobs 2, 3, 5, 6 and 7.  Each trip
// either gives back the same state (T and P within 1e-8 relative, the given
// value kept) or is refused (phase 0); any other answer is a wrong state
// reported as success.  The export is passed in, so the multi-fluid and the
// refrigerant families share the checker.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "brimo_codes.h"
#include "brimo_tables.h"
#include "real_fluid_test_calls.h"

namespace critical_roundtrip {

using RealFluidExport = void (*)(int32_t *, int32_t *, int32_t *, double *, double *, double *,
                                 double *, double *, double *, double *, int32_t *, int32_t *);

using State = real_fluid::State;

// The critical point CRITX reports for a multi-fluid: Pc MPa, vc m3/kg,
// Tc K.
struct Crit {
  double Pc, vc, Tc;
};

inline Crit multifluid_crit(int32_t fluid) {
  int32_t model = 1;
  Crit c{};
  CRITX(&model, &fluid, &c.Pc, &c.vc, &c.Tc);
  return c;
}

inline State call(RealFluidExport fn, int32_t fluid, int32_t job, int32_t unit, State in) {
  fn(&fluid, &job, &unit, &in.P, &in.v, &in.T, &in.u, &in.h, &in.s, &in.x, &in.phase, &in.status);
  return in;
}

// Absolute temperature (K or R) of a temperature in `unit`'s scale.
inline double absolute_T(double T, int unit) {
  switch (unit) {
    case BRIMO_UNIT_SI_MASS: return T + BRIMO_ZERO_CELSIUS_K;
    case BRIMO_UNIT_ENGLISH_MASS: return T + 459.67;
    default: return T;
  }
}

// Tc (K) and Pc (MPa) in `unit`'s temperature scale and pressure unit.
inline double T_in_unit(double T_K, int unit) {
  switch (unit) {
    case BRIMO_UNIT_SI_MASS: return T_K - BRIMO_ZERO_CELSIUS_K;
    case BRIMO_UNIT_ENGLISH_MASS: return (T_K - BRIMO_ZERO_CELSIUS_K) * 1.8 + 32.0;
    case BRIMO_UNIT_ENGLISH_MOLE: return T_K * 1.8;
    default: return T_K;
  }
}
inline double P_in_unit(double P_MPa, int unit) {
  constexpr double kPsiToMPa = 0.00689475729318;
  return unit >= BRIMO_UNIT_ENGLISH_MASS ? P_MPa / kPsiToMPa : P_MPa;
}

inline bool single_phase(int32_t phase) {
  return phase == BRIMO_PHASE_DENSE || phase == BRIMO_PHASE_COMPRESSED_LIQUID ||
         phase == BRIMO_PHASE_SUPERHEATED_VAPOUR;
}

inline bool close(double a, double b, double scale) { return std::fabs(a - b) <= 1e-8 * scale; }

enum class Outcome { kSame, kRefused, kWrong };

// Job `job` (2, 3, 5, 6 or 7) from the single-phase answer `ref` of job 1.
// `Tc_abs`: the critical temperature in the unit's absolute scale (K or R);
// a state at Tc to within the tolerance may carry either side's phase code.
inline Outcome round_trip(RealFluidExport fn, int32_t fluid, int32_t unit, int32_t job, const State &ref,
                          double Tc_abs, State &got) {
  State given;
  given.P = given.T = given.v = given.h = given.s = given.u = 0.0;
  given.x = 0.5;
  const bool gives_T = job == BRIMO_JOB_TV || job == BRIMO_JOB_TS;
  if (gives_T) given.T = ref.T;
  else given.P = ref.P;
  double State::*y = job == BRIMO_JOB_TV || job == BRIMO_JOB_PV ? &State::v
                     : job == BRIMO_JOB_PH                      ? &State::h
                                                                : &State::s;
  given.*y = ref.*y;
  got = call(fn, fluid, job, unit, given);
  if (got.phase == BRIMO_PHASE_NONE) return Outcome::kRefused;
  // Scales of the given value: h and s against P v and P v / T, which keep
  // their size where h or s passes through zero.
  const double Pv = std::fabs(ref.h - ref.u), Tabs = absolute_T(ref.T, unit);
  const double scale = y == &State::v ? std::fabs(ref.v)
                       : y == &State::h ? std::fmax(std::fabs(ref.h), Pv)
                                        : std::fmax(std::fabs(ref.s), Pv / Tabs);
  const bool at_Tc = close(Tabs, Tc_abs, Tc_abs);
  const bool same_phase = got.phase == ref.phase || (at_Tc && single_phase(got.phase));
  const bool same = got.status == 0 && same_phase && close(absolute_T(got.T, unit), Tabs, Tabs) && close(got.P, ref.P, ref.P) &&
                    close(got.*y, ref.*y, scale) && (gives_T ? got.T == ref.T : got.P == ref.P);
  return same ? Outcome::kSame : Outcome::kWrong;
}

struct Tally {
  int states = 0, refused_states = 0, trips = 0, refused_trips = 0, wrong = 0;
};

constexpr int32_t kRoundTripJobs[] = {BRIMO_JOB_TV, BRIMO_JOB_TS, BRIMO_JOB_PV, BRIMO_JOB_PH, BRIMO_JOB_PS};

// Job 1 at (T, P) in `unit`, then every round trip from a single-phase
// answer; the first few wrong answers are reported with their states.
// `Tc_K`: the fluid's critical temperature, K.
inline void check_state(RealFluidExport fn, const std::string &label, int32_t fluid, int32_t unit, double T,
                        double P, double Tc_K, Tally &tally) {
  const double Tc_abs = unit >= BRIMO_UNIT_ENGLISH_MASS ? 1.8 * Tc_K : Tc_K;
  State in;
  in.T = T;
  in.P = P;
  in.x = 0.5;
  const State ref = call(fn, fluid, BRIMO_JOB_TP, unit, in);
  ++tally.states;
  if (ref.phase == BRIMO_PHASE_NONE) {
    ++tally.refused_states;
    return;
  }
  if (!single_phase(ref.phase) || ref.status != 0) return;
  for (int32_t job : kRoundTripJobs) {
    State got;
    ++tally.trips;
    switch (round_trip(fn, fluid, unit, job, ref, Tc_abs, got)) {
      case Outcome::kSame: break;
      case Outcome::kRefused: ++tally.refused_trips; break;
      case Outcome::kWrong:
        if (++tally.wrong <= 3) {
          ADD_FAILURE() << label << " " << fluid << " unit " << unit << " job " << job << " from T "
                        << ref.T << " P " << ref.P << " (v " << ref.v << " h " << ref.h << " s " << ref.s
                        << " phase " << ref.phase << "): T " << got.T << " P " << got.P << " v " << got.v
                        << " h " << got.h << " s " << got.s << " phase " << got.phase << " status "
                        << got.status;
        }
        break;
    }
  }
}

// A relative distance drawn log-uniformly from `closest` to 1e-1, on either
// side or below (negative) only.
enum class Side { kEither, kBelow };
inline double draw_distance(std::mt19937_64 &rng, double closest, Side side = Side::kEither) {
  auto uniform = [&rng]() { return static_cast<double>(rng() >> 11) * 0x1.0p-53; };
  const double decades = -1.0 - std::log10(closest);
  const double d = closest * std::pow(10.0, decades * uniform());
  return side == Side::kBelow || uniform() < 0.5 ? -d : d;
}

// Job 1 at `draws` states (T, P) around (Tc, Pc) (K, MPa), each at a
// relative distance `closest` (1e-6 unless given) to 1e-1 (log-uniform,
// either side) in T and in P.
inline Tally around_critical_point(RealFluidExport fn, const std::string &label, int32_t fluid, int32_t unit,
                                   double Tc, double Pc, int draws, std::mt19937_64 &rng,
                                   double closest = 1e-6) {
  Tally tally;
  for (int i = 0; i < draws; ++i) {
    const double T = Tc * (1.0 + draw_distance(rng, closest)), P = Pc * (1.0 + draw_distance(rng, closest));
    check_state(fn, label, fluid, unit, T_in_unit(T, unit), P_in_unit(P, unit), Tc, tally);
  }
  return tally;
}

// On the critical isotherm and the critical isobar themselves: `draws`
// states with T exactly Tc and P drawn at `closest` to 1e-1 from Pc, and as
// many with P exactly Pc and T drawn.
inline Tally on_critical_isotherm_and_isobar(RealFluidExport fn, const std::string &label, int32_t fluid,
                                             int32_t unit, double Tc, double Pc, int draws,
                                             std::mt19937_64 &rng, double closest = 1e-9) {
  Tally tally;
  for (int i = 0; i < draws; ++i) {
    const double P = Pc * (1.0 + draw_distance(rng, closest));
    check_state(fn, label, fluid, unit, T_in_unit(Tc, unit), P_in_unit(P, unit), Tc, tally);
    const double T = Tc * (1.0 + draw_distance(rng, closest));
    check_state(fn, label, fluid, unit, T_in_unit(T, unit), P_in_unit(Pc, unit), Tc, tally);
  }
  return tally;
}

// Just beside the saturation line below Tc: at `draws` temperatures drawn
// at `closest` to 1e-1 below Tc, the saturation pressure that job 4 gives
// (x = 0), then job 1 at that pressure times 1 plus or minus a distance
// drawn from `closest` to 1e-3 (liquid above, vapour below).  Temperatures
// without a saturated state (above the equation's own critical point) are
// passed over.
inline Tally beside_saturation_line(RealFluidExport fn, const std::string &label, int32_t fluid, int32_t unit,
                                    double Tc, int draws, std::mt19937_64 &rng, double closest = 1e-9) {
  constexpr double kBandWidth = 1e-3, kWidest = 1e-1;   // kWidest: draw_distance's
  Tally tally;
  for (int i = 0; i < draws; ++i) {
    State in;
    in.T = T_in_unit(Tc * (1.0 + draw_distance(rng, closest, Side::kBelow)), unit);
    in.x = 0.0;
    const State sat = call(fn, fluid, BRIMO_JOB_TX, unit, in);
    const double e = kBandWidth / kWidest * draw_distance(rng, closest * kWidest / kBandWidth);
    if (sat.phase == BRIMO_PHASE_NONE) continue;
    check_state(fn, label, fluid, unit, sat.T, sat.P * (1.0 + e), Tc, tally);
  }
  return tally;
}

}  // namespace critical_roundtrip
