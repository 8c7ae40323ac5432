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
#include "real_fluid_test_calls.h"
#include "subs_units.h"
#include "subs_water.h"

namespace {

using real_fluid::State;

using real_fluid::kUnits;
using real_fluid::steamx;

// A temperature in C and a pressure in MPa as typed in `unit`.
double T_in(double T_C, int unit) {
  if (unit != BRIMO_UNIT_SI_MASS) brimo::tcnvrt(T_C, BRIMO_UNIT_SI_MASS, unit);
  return T_C;
}
double P_in(double P_MPa, int unit) { return critical_roundtrip::P_in_unit(P_MPa, unit); }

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
  const State one = steamx(BRIMO_JOB_TP, unit, tp);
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
          const State ref = steamx(BRIMO_JOB_TP, unit, tp);
          ASSERT_EQ(ref.status, 0) << "job 1 at " << T << " C, " << P << " MPa";
          ASSERT_EQ(ref.phase, from_ice ? BRIMO_PHASE_SATURATED_SOLID : BRIMO_PHASE_COMPRESSED_LIQUID)
              << "job 1 at " << T << " C, " << P << " MPa, unit " << unit;
          for (int32_t job : kJobs) {
            State given;
            given.P = ref.P;
            double State::*y = job == BRIMO_JOB_PV ? &State::v : job == BRIMO_JOB_PH ? &State::h : &State::s;
            given.*y = ref.*y;
            const State got = steamx(job, unit, given);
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
            const bool ok = real_fluid::water_internal(got, unit).T >= k.Tmin &&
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

// The model's range ends at kTop MPa for every phase: a pressure above it,
// given (jobs 1, 5, 6, 7 and 8) or found (jobs 2 and 3), is refused, and a
// refusal writes nothing.  Every region that reaches the top, in every unit
// system: at the top each job answers (jobs 2, 3, 5, 6 and 7 with the values
// of job 1's state there give that state again), 1e-12 above it and far
// beyond (1e10, 1e20 and 1e300 MPa, and the infinite pressure) each refuses.
// (Ice was answered at any pressure, as the saturated solid with u = -P v,
// while 25 C was refused from about 760 MPa, where the equation's heat
// capacities turn negative.)
TEST(WaterRange, PressureAboveTheTop) {
  const brimo::WaterConstants &k = brimo::sdatac();
  const double kTop = k.Ptop;
  struct Region {
    const char *name;
    double T;  // C
  };
  const Region regions[] = {{"ice", -40.0}, {"ice", -20.0},        {"ice", 0.0},    {"liquid", 0.01},
                            {"liquid", 25.0}, {"liquid", 300.0}, {"dense", 400.0}, {"dense", 500.0},
                            {"dense", 1300.0}};
  const double beyond[] = {kTop * (1.0 + 1e-12), 1e10, 1e20, 1e300, std::numeric_limits<double>::infinity()};
  int answered = 0, refused = 0, wrong = 0;
  auto report = [&](bool ok, const std::string &what) {
    if (!ok && ++wrong <= 8) ADD_FAILURE() << what;
  };
  for (int32_t unit : kUnits) {
    for (const Region &r : regions) {
      const std::string where = std::string(r.name) + " at " + std::to_string(r.T) + " C, unit " + std::to_string(unit);
      State tp;
      tp.T = T_in(r.T, unit);
      tp.P = P_in(kTop, unit);
      const State top = steamx(BRIMO_JOB_TP, unit, tp);
      report(top.status == 0, where + ": job 1 at the top refused");
      if (top.status != 0) continue;
      ++answered;
      // The state at the top from its other pairs.
      for (int32_t job : critical_roundtrip::kRoundTripJobs) {
        State given;
        const real_fluid::GivenPair pair = real_fluid::given_pair(job);
        given.*pair.first = top.*pair.first;
        given.*pair.second = top.*pair.second;
        const State got = steamx(job, unit, given);
        // Ice's (T, v) and (T, s) are the saturated solid at T, on the
        // sublimation line, and its (P, v) also names a warm liquid; its
        // (P, h) and (P, s) have no state above the triple-point pressure.
        const bool ice = top.phase == BRIMO_PHASE_SATURATED_SOLID;
        const bool ok = !ice ? got.status == 0 && same_state(got, top, unit)
                        : job == BRIMO_JOB_PH || job == BRIMO_JOB_PS ? got.status == 1
                                                                     : got.status == 0;
        report(ok, where + ": job " + std::to_string(job) + " from the state at the top gives phase " +
                       std::to_string(got.phase) + " status " + std::to_string(got.status));
      }
      // Above the top: every job given the pressure.
      for (double P : beyond) {
        for (int32_t job : {BRIMO_JOB_TP, BRIMO_JOB_PV, BRIMO_JOB_PH, BRIMO_JOB_PS, BRIMO_JOB_PX}) {
          State given = top;
          given.P = P_in(P, unit);
          given.x = 0.5;
          given.phase = given.status = -1;
          const State got = steamx(job, unit, given);
          ++refused;
          std::ostringstream what;
          what.precision(17);
          what << where << ": job " << job << " at " << P << " MPa: status " << got.status << " phase " << got.phase
               << " T " << got.T << " P " << got.P << " u " << got.u;
          report(got.status == 1 && got.phase == BRIMO_PHASE_NONE && untouched(got, given), what.str());
        }
      }
      // Above the top by 1e-6, found from (T, v) and (T, s).
      if (top.phase == BRIMO_PHASE_SATURATED_SOLID) continue;
      State above = real_fluid::water_internal(top, unit);
      double P, dpdv, dpdt, cv, cp;
      above.v *= 1.0 - 1e-6;
      brimo::spvt(P, above.v, above.T, above.u, above.h, above.s, dpdv, dpdt, cv, cp);
      ASSERT_GT(P, kTop * (1.0 + 1e-9)) << where;
      if (unit >= BRIMO_UNIT_ENGLISH_MASS) brimo::xunit(P, above.v, above.u, above.h, above.s, 1);
      if (unit == BRIMO_UNIT_SI_MOLE || unit == BRIMO_UNIT_ENGLISH_MOLE)
        brimo::mass_to_molar(brimo::kWaterMolarMass, above.v, above.u, above.h, above.s);
      for (int32_t job : {BRIMO_JOB_TV, BRIMO_JOB_TS}) {
        State given;
        given.T = top.T;
        (job == BRIMO_JOB_TV ? given.v : given.s) = job == BRIMO_JOB_TV ? above.v : above.s;
        const State got = steamx(job, unit, given);
        ++refused;
        report(got.status == 1 && untouched(got, given),
               where + ": job " + std::to_string(job) + " 1e-6 above the top gives status " +
                   std::to_string(got.status) + " P " + std::to_string(got.P));
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << answered << " states at the top and " << refused << " calls above it";
}

// Every job, in every unit system, given a pair taken from a state over the
// whole domain (job 1's single-phase states from -40 C to 1300 C and from
// the lowest pressure to the top; jobs 4 and 8's saturated states and
// mixtures), writes both given values back as the caller passed them, bit
// for bit.  A value the model holds to its range comes back held: the
// saturated solid that jobs 2, 3, 5, 6 and 7 give for a pair on the solid's
// side carries the solid's own v, s, v, h or s in place of the given one; a
// temperature between absolute zero and -40 C is -40 C in the caller's
// scale (status 0, as the model's range starts there), with the other given
// value as passed.  (Job 1 wrote back the pressure its volume search ended
// at, up to 7e-10 from the given one, and every job converted its given
// values to its own units and back.)
TEST(WaterRange, GivenValuesWrittenBackAsPassed) {
  const brimo::WaterConstants &k = brimo::sdatac();
  const double temperatures[] = {-40.0, -39.999, -20.0, 0.0,   0.01,  0.02,    4.0,    25.0,
                                 100.0, 200.0,   350.0, 373.5, 374.05, 374.136, 400.0, 600.0, 1000.0, 1300.0};
  const double pressures[] = {1.3e-5, 1e-4, 1e-3, 0.101325, 0.5, 1.0, 10.0, 22.0, k.Pc, 30.0, 100.0};
  const double qualities[] = {0.0, 0.3, 1.0};
  constexpr int32_t kPair[9][2] = {{0, 0}, {2, 0}, {2, 1}, {2, 5}, {2, 6}, {0, 1}, {0, 4}, {0, 5}, {0, 6}};
  auto value = [](State &a, int i) -> double & {
    double *fields[7] = {&a.P, &a.v, &a.T, &a.u, &a.h, &a.s, &a.x};
    return *fields[i];
  };
  int calls[9] = {}, answered[9] = {}, rewritten[9] = {}, bad_refusals = 0;
  // One call of `job`: a refusal writes nothing; an answer carries the given
  // pair bit for bit.
  auto check = [&](int32_t job, int32_t unit, State given) {
    State got = steamx(job, unit, given);
    ++calls[job];
    if (got.status != 0) {
      if (!untouched(got, given) && ++bad_refusals <= 3) ADD_FAILURE() << "a refusal wrote into its arguments";
      return got;
    }
    ++answered[job];
    bool kept = true;
    for (int i : kPair[job]) {
      const bool solid_value = i == kPair[job][1] && got.phase == BRIMO_PHASE_SATURATED_SOLID &&
                               (job == BRIMO_JOB_TV || job == BRIMO_JOB_TS || job == BRIMO_JOB_PV ||
                                job == BRIMO_JOB_PH || job == BRIMO_JOB_PS);
      kept = kept && (solid_value || same_bits(value(got, i), value(given, i)));
    }
    if (!kept && ++rewritten[job] <= 2) {
      std::ostringstream what;
      what.precision(17);
      what << "unit " << unit << " job " << job << ": given T " << given.T << " P " << given.P << " v " << given.v
           << " h " << given.h << " s " << given.s << " x " << given.x << ", written back T " << got.T << " P "
           << got.P << " v " << got.v << " h " << got.h << " s " << got.s << " x " << got.x;
      ADD_FAILURE() << what.str();
    }
    return got;
  };
  for (int32_t unit : kUnits) {
    // The states, from the values as typed.
    std::vector<State> states;
    for (double T : temperatures)
      for (double P : pressures) {
        State tp;
        tp.T = T_in(T, unit);
        tp.P = P_in(P, unit);
        const State a = check(BRIMO_JOB_TP, unit, tp);
        if (a.status == 0) states.push_back(a);
      }
    for (double T : temperatures)
      for (double x : qualities) {
        if (T > k.Tc) continue;
        State tx;
        tx.T = T_in(T, unit);
        tx.x = x;
        const State a = check(BRIMO_JOB_TX, unit, tx);
        ASSERT_EQ(a.status, 0);
        states.push_back(a);
        State px;
        px.P = P_in(std::fmin(std::fmax(real_fluid::water_internal(a, unit).P, k.Pmin), k.Pc), unit);
        px.x = x;
        const State b = check(BRIMO_JOB_PX, unit, px);
        ASSERT_EQ(b.status, 0);
        states.push_back(b);
      }
    // Every job from the pairs of the states.
    for (State a : states) {
      const bool mixture = a.x >= 0.0 && a.x <= 1.0;
      for (int32_t job = BRIMO_JOB_TP; job <= BRIMO_JOB_PX; ++job) {
        if ((job == BRIMO_JOB_TP && mixture) || ((job == BRIMO_JOB_TX || job == BRIMO_JOB_PX) && !mixture)) continue;
        State given;
        given.P = given.v = given.T = given.u = given.h = given.s = 0.0;
        given.x = 0.5;
        for (int i : kPair[job]) value(given, i) = value(a, i);
        check(job, unit, given);
      }
    }
    // Below the model's range, held to -40 C (jobs 1 to 4), with the other
    // given value from ice at 1 MPa and the solid-vapour mixture there.
    const double below[] = {-40.0 - 1e-9, -100.0, -273.15 + 1e-6};
    double Tmin = k.Tmin;
    if (unit != BRIMO_UNIT_SI_MASS) brimo::tcnvrt(Tmin, BRIMO_UNIT_SI_MASS, unit);
    State tx;
    tx.T = Tmin;
    tx.x = 0.5;
    const State mix = steamx(BRIMO_JOB_TX, unit, tx);
    ASSERT_EQ(mix.status, 0);
    for (double T : below) {
      for (int32_t job : {BRIMO_JOB_TP, BRIMO_JOB_TV, BRIMO_JOB_TS, BRIMO_JOB_TX}) {
        State given = mix;
        given.T = T_in(T, unit);
        given.P = P_in(1.0, unit);
        State got = steamx(job, unit, given);
        const int other = kPair[job][1];
        std::ostringstream what;
        what.precision(17);
        what << "unit " << unit << " job " << job << " at " << T << " C: status " << got.status << " T " << got.T
             << " against " << Tmin;
        EXPECT_TRUE(got.status == 0 && same_bits(got.T, Tmin) && same_bits(value(got, other), value(given, other)))
            << what.str();
      }
    }
  }
  // The refusals: ice's (P, h) and (P, s) above the triple-point pressure,
  // and (T, s) next to the liquid's density maximum (4 C), where s hardly
  // changes along the isotherm.
  for (int32_t job = BRIMO_JOB_TP; job <= BRIMO_JOB_PX; ++job) {
    EXPECT_EQ(rewritten[job], 0) << "job " << job << " of " << answered[job];
    EXPECT_GE(answered[job], calls[job] * 85 / 100) << "job " << job;
    std::printf("job %d: %d calls, %d answered, %d with a given value rewritten\n", job, calls[job], answered[job],
                rewritten[job]);
  }
}

// (P, v) below the liquid's smallest volume at P (near 4 C at low pressures)
// in every unit system, from the lowest pressures of the liquid to the top:
// the liquid branch has no state in the model there.  Each answer is
// refused (nothing written) or a state from -40 C up, and at and above Pc
// no liquid below the triple point (as jobs 6 and 7 there); job 1's liquids
// given back are answered as job 1's state.  (Job 5 answered the equation's
// liquid down to -51.5 C: 0.1 MPa and 0.00099 m3/kg gave -48.9 C.)
TEST(WaterRange, VolumeBelowTheLiquidsSmallest) {
  const brimo::WaterConstants &k = brimo::sdatac();
  const double pressures[] = {0.1, 5.0, 20.0, k.Pc * (1 - 1e-12), k.Pc, 25.0, 50.0, 100.0};
  struct Row {
    double T;       // C, job 1's liquid at (T, P) gives v
    double factor;  // v given = factor * that v
  };
  const Row rows[] = {{4.0, 1.0},    {0.01, 1.0},   {2.0, 1.0},   {4.0, 1 - 1e-12}, {4.0, 0.9999},
                      {4.0, 0.999},  {4.0, 0.995},  {4.0, 0.99},  {4.0, 0.98},      {0.01, 0.97}};
  int calls = 0, answered = 0, refused = 0, wrong = 0, lost = 0;
  for (int32_t unit : kUnits) {
    for (double P : pressures) {
      for (const Row &r : rows) {
        State tp;
        tp.T = T_in(r.T, unit);
        tp.P = P_in(P, unit);
        const State ref = steamx(BRIMO_JOB_TP, unit, tp);
        ASSERT_EQ(ref.status, 0) << "job 1 at " << r.T << " C, " << P << " MPa";
        State given;
        given.P = ref.P;
        given.v = r.factor == 1.0 ? ref.v : ref.v * (unit == BRIMO_UNIT_SI_MOLE || unit == BRIMO_UNIT_ENGLISH_MOLE ? 1.0 / r.factor : r.factor);
        const State got = steamx(BRIMO_JOB_PV, unit, given);
        ++calls;
        std::ostringstream what;
        what.precision(17);
        what << "unit " << unit << " P " << P << " MPa, v of " << r.T << " C x " << r.factor << ": status "
             << got.status << " phase " << got.phase << " T " << got.T;
        if (got.status != 0) {
          ++refused;
          EXPECT_TRUE(untouched(got, given)) << what.str();
          if (r.factor == 1.0 && ++lost <= 3) ADD_FAILURE() << "job 1's liquid refused, " << what.str();
          continue;
        }
        ++answered;
        const double T = real_fluid::water_internal(got, unit).T;
        const bool in_range = T >= k.Tmin && !(P >= k.Pc && T < k.Ttp - 1e-9);
        const bool ok = in_range && (r.factor != 1.0 || same_state(got, ref, unit) || job_one_state(got, unit));
        if (!ok && ++wrong <= 5) ADD_FAILURE() << what.str();
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << calls;
  EXPECT_EQ(lost, 0) << "of " << calls;
  std::printf("job 5 below the liquid's smallest volume: %d answered, %d refused of %d\n", answered, refused, calls);
}

// Job 5 at and below the triple-point pressure, in every unit system, from
// the saturated solid that jobs 8 (at P) and 4 (at T) give: its own v is
// that saturated solid (x = 0, its T); a v above it the solid and vapour; a
// v below it lies on the solid's side and is answered, as jobs 2, 6 and 7
// answer that side, as the saturated solid with the solid's own v in place
// of the given one.  (Job 5 answered such a v, 0.001 m3/kg at 0.0005 MPa
// among them, with the saturated solid's T, h and s under the given v.)
TEST(WaterRange, VolumeBelowTheSaturatedSolid) {
  struct Source {
    int32_t job;   // BRIMO_JOB_PX at P, or BRIMO_JOB_TX at T
    double value;  // P in MPa or T in C
  };
  const brimo::WaterConstants &k = brimo::sdatac();
  const Source sources[] = {{BRIMO_JOB_PX, 0.0005}, {BRIMO_JOB_PX, 1e-4},  {BRIMO_JOB_PX, k.Ptp * (1.0 - 1e-9)},
                            {BRIMO_JOB_TX, -10.0},  {BRIMO_JOB_TX, -40.0}, {BRIMO_JOB_TX, -1e-3}};
  // The given v over the saturated solid's (1: the row's v as passed);
  // 0.917 is 0.001 m3/kg at 0.0005 MPa.
  const double factors[] = {1.0, 1.0 - 1e-6, 0.917, 0.5, 1.0 + 1e-6};
  for (int32_t unit : kUnits) {
    for (const Source &src : sources) {
      State line;
      line.x = 0.0;
      if (src.job == BRIMO_JOB_PX) line.P = P_in(src.value, unit);
      else line.T = T_in(src.value, unit);
      const State row = steamx(src.job, unit, line);
      ASSERT_EQ(row.status, 0) << "unit " << unit << " source " << src.value;
      ASSERT_EQ(row.phase, BRIMO_PHASE_SATURATED_SOLID) << "unit " << unit << " source " << src.value;
      const State row_si = real_fluid::water_internal(row, unit);
      for (double f : factors) {
        State given;
        given.P = row.P;
        if (f == 1.0) {
          given.v = row.v;
        } else {
          State v_si;
          v_si.v = row_si.v * f;
          given.v = real_fluid::water_in_unit(v_si, unit).v;
        }
        const State got = steamx(BRIMO_JOB_PV, unit, given);
        std::ostringstream what;
        what.precision(17);
        what << "unit " << unit << " source " << src.value << " v x " << f << ": status " << got.status << " phase "
             << got.phase << " T " << got.T << " x " << got.x;
        ASSERT_EQ(got.status, 0) << what.str();
        const State got_si = real_fluid::water_internal(got, unit);
        EXPECT_NEAR(got_si.T, row_si.T, 1e-9) << what.str();
        EXPECT_TRUE(same_bits(got.P, given.P)) << what.str();
        if (f < 1.0) {
          // The saturated solid's v, h and s (its T lies within the
          // sublimation search's resolution of the row's).
          EXPECT_EQ(got.phase, BRIMO_PHASE_SATURATED_SOLID) << what.str();
          EXPECT_EQ(got.x, 2.0) << what.str();
          EXPECT_NEAR(got_si.v, row_si.v, 1e-9 * row_si.v) << what.str();
          EXPECT_NEAR(got_si.h, row_si.h, 1e-9 * std::fabs(row_si.h)) << what.str();
          EXPECT_NEAR(got_si.s, row_si.s, 1e-9 * std::fabs(row_si.s)) << what.str();
          continue;
        }
        EXPECT_TRUE(same_bits(got.v, given.v)) << what.str();
        if (f == 1.0) {
          EXPECT_EQ(got.phase, BRIMO_PHASE_SATURATED_SOLID) << what.str();
          EXPECT_EQ(got.x, 0.0) << what.str();
        } else {
          EXPECT_EQ(got.phase, BRIMO_PHASE_SOLID_VAPOUR) << what.str();
          EXPECT_GT(got.x, 0.0) << what.str();
          EXPECT_LT(got.x, 1e-5) << what.str();
        }
      }
    }
    // At the triple-point pressure itself the line is found at Ttp and its
    // first state is the saturated liquid: a v below the liquid's is the
    // liquid's side, never the saturated solid (which carried the liquid's
    // values under the solid's name).
    State line;
    line.P = P_in(k.Ptp, unit);
    line.x = 0.0;
    const State row = steamx(BRIMO_JOB_PX, unit, line);
    ASSERT_EQ(row.phase, BRIMO_PHASE_SATURATED_LIQUID) << "unit " << unit;
    for (double f : {1.0 - 1e-9, 0.999, 0.99}) {
      State v_si;
      v_si.v = real_fluid::water_internal(row, unit).v * f;
      State given;
      given.P = row.P;
      given.v = real_fluid::water_in_unit(v_si, unit).v;
      const State got = steamx(BRIMO_JOB_PV, unit, given);
      EXPECT_TRUE(got.status != 0 || got.phase == BRIMO_PHASE_COMPRESSED_LIQUID)
          << "unit " << unit << " v x " << f << ": status " << got.status << " phase " << got.phase;
    }
  }
}

// Job 5's liquid is job 1's state at its own (T, P): at or above the triple
// point and, below Pc, at or below P's saturation temperature.  A (P, v)
// whose only roots on the liquid branch lie elsewhere has no state and is
// refused, with nothing written: a v below every liquid's at a pressure
// whose saturation temperature lies below the density maximum (at
// 0.00063979 MPa the liquids lie between the melting line and 0.6376 C,
// with v from 1.00019e-3 up; the v of the liquid at 1.797 C was answered
// as that liquid, which lies above its vapour pressure), and the v of a
// supercooled liquid (0.0008 MPa and 0.001 m3/kg was answered at -38.9 C,
// where job 1 gives ice).  The pairs around them stay answered.  Then
// every answer of job 5 over a grid of P and v in every unit system, dense
// where the saturation temperature lies below 4 C and v next to the
// liquid's: each single-phase answer is job 1's state at its (T, P).
TEST(WaterRange, VolumeWithNoStateAtItsPressure) {
  struct Row {
    double P, v;  // MPa, m3/kg
    bool answered;
  };
  const Row rows[] = {
      {0.0006397889431592243, 0.0010001493992079081, false},  // a liquid above Tsat
      {0.0006397889431592243, 0.00100018, false},
      {0.0006397889431592243, 0.0010002, true},  // the liquid next to the melting line
      {0.0006397889431592243, 1.0, true},        // a mixture
      {0.0006397889431592243, 300.0, true},      // the vapour
      {0.0008, 0.0010001493992079081, true},     // the liquid at 1.797 C, below Tsat here
      {0.0008022654338012, 0.001, false},        // supercooled, -38.9 C
      {0.1, 0.0010001, true},
      {0.1, 0.00101, true},
  };
  for (int32_t unit : kUnits) {
    for (const Row &r : rows) {
      State si;
      si.P = r.P;
      si.v = r.v;
      const State typed = real_fluid::water_in_unit(si, unit);
      State given;
      given.P = typed.P;
      given.v = typed.v;
      const State got = steamx(BRIMO_JOB_PV, unit, given);
      SCOPED_TRACE(testing::Message() << "unit " << unit << ", P " << r.P << " MPa, v " << r.v
                                      << ": status " << got.status << ", T " << got.T);
      if (!r.answered) {
        EXPECT_NE(got.status, 0);
        EXPECT_TRUE(untouched(got, given));
        continue;
      }
      ASSERT_EQ(got.status, 0);
      if (!real_fluid::saturated(got.phase)) {
        EXPECT_TRUE(job_one_state(got, unit));
      }
    }
  }
  std::vector<double> pressures, volumes;
  for (int i = 0; i <= 40; ++i) pressures.push_back(0.000612 * std::pow(100.0 / 0.000612, i / 40.0));
  for (int i = 0; i <= 12; ++i) pressures.push_back(0.000612 + (0.0009 - 0.000612) * i / 12.0);
  for (int i = 0; i <= 30; ++i) volumes.push_back(9.8e-4 * std::pow(1000.0 / 9.8e-4, i / 30.0));
  for (int i = 0; i <= 24; ++i) volumes.push_back(0.99995e-3 + (1.0003e-3 - 0.99995e-3) * i / 24.0);
  int answered = 0, wrong = 0;
  for (int32_t unit : kUnits) {
    for (double P : pressures) {
      for (double v : volumes) {
        State si;
        si.P = P;
        si.v = v;
        const State typed = real_fluid::water_in_unit(si, unit);
        State given;
        given.P = typed.P;
        given.v = typed.v;
        const State got = steamx(BRIMO_JOB_PV, unit, given);
        if (got.status != 0 || real_fluid::saturated(got.phase) ||
            got.phase == BRIMO_PHASE_SATURATED_SOLID || got.phase == BRIMO_PHASE_SOLID_VAPOUR)
          continue;
        ++answered;
        if (!job_one_state(got, unit) && ++wrong <= 5)
          ADD_FAILURE() << "unit " << unit << ", P " << P << " MPa, v " << v << ": phase "
                        << got.phase << ", T " << got.T << " is not job 1's state there";
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << answered << " single-phase answers";
}
