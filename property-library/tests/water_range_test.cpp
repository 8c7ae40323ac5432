// Water at the ends of its range: ice given back at the pressures of the
// compressed liquid, pressures above the model's top, and given values
// written back as the caller passed them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "brimo_codes.h"
#include "brimo_tables.h"
#include "critical_roundtrip.h"
#include "subs_units.h"
#include "subs_water.h"

namespace {

using critical_roundtrip::State;

void steamx(int32_t * /*fluid*/, int32_t *job, int32_t *unit, double *P, double *v, double *T, double *u,
            double *h, double *s, double *x, int32_t *phase, int32_t *status) {
  STEAMX(job, unit, P, v, T, u, h, s, x, phase, status);
}

State call(int32_t job, int32_t unit, State in) { return critical_roundtrip::call(steamx, 1, job, unit, in); }

constexpr int32_t kUnits[] = {BRIMO_UNIT_SI_MASS, BRIMO_UNIT_SI_MOLE, BRIMO_UNIT_ENGLISH_MASS,
                              BRIMO_UNIT_ENGLISH_MOLE};

// A temperature in C and a pressure in MPa as typed in `unit`.
double T_in(double T_C, int unit) {
  if (unit != BRIMO_UNIT_SI_MASS) brimo::tcnvrt(T_C, BRIMO_UNIT_SI_MASS, unit);
  return T_C;
}
double P_in(double P_MPa, int unit) { return critical_roundtrip::P_in_unit(P_MPa, unit); }

// A state of `unit` in the family's own units (C, MPa, m3/kg, kJ/kg).
State internal(State a, int unit) {
  brimo::tcnvrt(a.T, unit, BRIMO_UNIT_SI_MASS);
  if (unit == BRIMO_UNIT_SI_MOLE || unit == BRIMO_UNIT_ENGLISH_MOLE)
    brimo::molar_to_mass(brimo::kWaterMolarMass, a.v, a.u, a.h, a.s);
  if (unit >= BRIMO_UNIT_ENGLISH_MASS) brimo::xunit(a.P, a.v, a.u, a.h, a.s, 2);
  return a;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A refusal writes nothing: every argument but phase and status as passed.
bool untouched(const State &got, const State &given) {
  return same_bits(got.P, given.P) && same_bits(got.v, given.v) && same_bits(got.T, given.T) &&
         same_bits(got.u, given.u) && same_bits(got.h, given.h) && same_bits(got.s, given.s) &&
         same_bits(got.x, given.x);
}

bool close(double a, double b, double scale) { return std::fabs(a - b) <= 1e-8 * scale; }

// Whether two answers (of one unit system) are the same state: the same
// phase, T, P, v, h and s within 1e-8 (h and s against P v and P v / T,
// which keep their size where h or s passes through zero).
bool same_state(const State &a, const State &b, int32_t unit) {
  const double Pv = std::fabs(b.h - b.u), Tabs = critical_roundtrip::absolute_T(b.T, unit);
  return a.phase == b.phase && close(critical_roundtrip::absolute_T(a.T, unit), Tabs, Tabs) &&
         close(a.P, b.P, b.P) && close(a.v, b.v, std::fabs(b.v)) && close(a.h, b.h, std::fmax(std::fabs(b.h), Pv)) &&
         close(a.s, b.s, std::fmax(std::fabs(b.s), Pv / Tabs));
}

// Whether `got` is job 1's state at its own (T, P).
bool job_one_state(const State &got, int32_t unit) {
  State tp;
  tp.T = got.T;
  tp.P = got.P;
  const State one = call(BRIMO_JOB_TP, unit, tp);
  return one.status == 0 && same_state(one, got, unit);
}

}  // namespace

// Job 1's ice (the saturated solid at T, -40 to 0 C, above the sublimation
// pressure) at pressures from below the critical pressure up to the top of
// the model, given back as (P, v), (P, h) and (P, s) in every unit system.
// The model has ice only as the saturated solid on the sublimation line;
// above the triple-point pressure a pair on the solid's side has no state
// and is refused.  Each answer is refused, or is the state it came from, or
// is job 1's state at the (T, P) it reports (the (P, v) of ice, and of a
// liquid next to the density maximum, also names a warmer liquid); never a
// state below the model's lowest temperature.  Job 1's liquids just above
// the triple point (whose entropy is below zero above about 40 MPa) are not
// refused.  (Jobs 6 and 7 took ice's h and s above Pc for a liquid down to
// -60 C and below.)
TEST(WaterRange, IceGivenBackAtHighPressure) {
  const brimo::WaterConstants &k = brimo::sdatac();
  const double pressures[] = {5.0,   20.0, k.Pc * (1 - 1e-12), k.Pc, k.Pc * (1 + 1e-12), 25.0,
                              40.0,  60.0, 91.434486343914671, 99.0, 100.0};
  const double ice[] = {-40.0, -40.0 + 1e-12, -35.0, -20.0, -10.0, -1.0, -1e-6, 0.0};
  const double liquid[] = {0.01, 0.01 + 1e-12, 0.5, 2.0};
  constexpr int32_t kJobs[] = {BRIMO_JOB_PV, BRIMO_JOB_PH, BRIMO_JOB_PS};
  int calls = 0, wrong = 0, lost = 0;
  int same[9] = {}, refused[9] = {}, wrong_of[9] = {};
  for (int32_t unit : kUnits) {
    for (double P : pressures) {
      for (bool from_ice : {true, false}) {
        for (double T : from_ice ? std::vector<double>(std::begin(ice), std::end(ice))
                                 : std::vector<double>(std::begin(liquid), std::end(liquid))) {
          State tp;
          tp.T = T_in(T, unit);
          tp.P = P_in(P, unit);
          const State ref = call(BRIMO_JOB_TP, unit, tp);
          ASSERT_EQ(ref.status, 0) << "job 1 at " << T << " C, " << P << " MPa";
          ASSERT_EQ(ref.phase, from_ice ? BRIMO_PHASE_SATURATED_SOLID : BRIMO_PHASE_COMPRESSED_LIQUID)
              << "job 1 at " << T << " C, " << P << " MPa, unit " << unit;
          for (int32_t job : kJobs) {
            State given;
            given.P = ref.P;
            double State::*y = job == BRIMO_JOB_PV ? &State::v : job == BRIMO_JOB_PH ? &State::h : &State::s;
            given.*y = ref.*y;
            const State got = call(job, unit, given);
            ++calls;
            std::ostringstream what;
            what.precision(17);
            what << "unit " << unit << " job " << job << " from " << T << " C, " << P << " MPa: T " << got.T
                 << " P " << got.P << " v " << got.v << " h " << got.h << " s " << got.s << " phase " << got.phase;
            if (got.status != 0) {
              ++refused[job];
              EXPECT_TRUE(untouched(got, given)) << what.str();
              if (!from_ice && ++lost <= 3) ADD_FAILURE() << "liquid refused, " << what.str();
              continue;
            }
            const bool ok = internal(got, unit).T >= k.Tmin &&
                            (same_state(got, ref, unit) || job_one_state(got, unit));
            if (ok) {
              ++same[job];
              continue;
            }
            ++wrong_of[job];
            if (++wrong <= 5) ADD_FAILURE() << what.str();
          }
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << calls;
  EXPECT_EQ(lost, 0) << "of " << calls;
  for (int32_t job : kJobs)
    std::printf("job %d: %d the same or job 1's state, %d refused, %d wrong\n", job, same[job], refused[job],
                wrong_of[job]);
}
