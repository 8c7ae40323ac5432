// The tests' calls into the real-fluid families: the export wrappers and the
// State record of ../tools/real_fluid_calls.h, the multi-fluid driver called
// directly, and which two members of a State each job is given.
#pragma once

#include <cstdint>

#include "../tools/real_fluid_calls.h"
#include "brimo_codes.h"
#include "subs_multifluid_solve.h"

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

}  // namespace real_fluid
