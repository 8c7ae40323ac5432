// The tests' calls into the real-fluid families: the export wrappers and the
// State record of ../tools/real_fluid_calls.h, the multi-fluid driver called
// directly, and which two members of a State each job is given.
#pragma once

#include <cstdint>

#include "../tools/real_fluid_calls.h"
#include "brimo_codes.h"
#include "subs_multifluid_solve.h"
#include "subs_units.h"
#include "subs_water.h"

namespace real_fluid {

// The multi-fluid driver for `fluid`, job `job`, unit code `unit`, with the
// phase and status it answers cleared first.
inline State arpetx(int32_t fluid, int32_t job, int32_t unit, State in) {
  int f = fluid, j = job, u = unit;
  in.phase = in.status = -1;
  brimo::arpet(f, j, u, in.P, in.v, in.T, in.u, in.h, in.s, in.x, in.phase, in.status);
  return in;
}

// The two members of State that job `job` is given.
struct GivenPair {
  double State::*first;
  double State::*second;
};
inline GivenPair given_pair(int32_t job) {
  switch (job) {
    case BRIMO_JOB_TP: return {&State::T, &State::P};
    case BRIMO_JOB_TV: return {&State::T, &State::v};
    case BRIMO_JOB_TS: return {&State::T, &State::s};
    case BRIMO_JOB_TX: return {&State::T, &State::x};
    case BRIMO_JOB_PV: return {&State::P, &State::v};
    case BRIMO_JOB_PH: return {&State::P, &State::h};
    case BRIMO_JOB_PS: return {&State::P, &State::s};
    default: return {&State::P, &State::x};
  }
}

// A water state of `unit` in water's own units (C, MPa, m3/kg, kJ/kg).
inline State water_internal(State a, int32_t unit) {
  brimo::tcnvrt(a.T, unit, BRIMO_UNIT_SI_MASS);
  if (unit == BRIMO_UNIT_SI_MOLE || unit == BRIMO_UNIT_ENGLISH_MOLE)
    brimo::molar_to_mass(brimo::kWaterMolarMass, a.v, a.u, a.h, a.s);
  if (unit >= BRIMO_UNIT_ENGLISH_MASS) brimo::xunit(a.P, a.v, a.u, a.h, a.s, 2);
  return a;
}

// A water state in water's own units written in `unit`'s (T untouched): the
// inverse of water_internal but for T.
inline State water_in_unit(State a, int32_t unit) {
  if (unit >= BRIMO_UNIT_ENGLISH_MASS) brimo::xunit(a.P, a.v, a.u, a.h, a.s, 1);
  if (unit == BRIMO_UNIT_SI_MOLE || unit == BRIMO_UNIT_ENGLISH_MOLE)
    brimo::mass_to_molar(brimo::kWaterMolarMass, a.v, a.u, a.h, a.s);
  return a;
}

// A refrigerant's absolute temperature TR (R) as typed in `unit`, `offset`
// being the refrigerant's own (brimo::fredat.offset, TR - offset in F).
inline double freon_T_in_unit(double TR, double offset, int32_t unit) {
  double T = TR - offset;
  if (unit != BRIMO_UNIT_ENGLISH_MASS) brimo::tcnvrt(T, BRIMO_UNIT_ENGLISH_MASS, unit);
  return T;
}

// A refrigerant's pressure (psia) as typed in `unit`.
inline double freon_P_in_unit(double Ppsia, int32_t unit) {
  return unit <= BRIMO_UNIT_SI_MOLE ? Ppsia * brimo::kPsiToMPa : Ppsia;
}

}  // namespace real_fluid
