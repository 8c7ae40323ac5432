// The property dispatcher: refusals, the ideal-gas and air conversions, and
// round trips of every job each model serves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "brimo_codes.h"
#include "ngas.h"
#include "process_support.h"

using brimo::prop;
using brimo_test::fromTP;
using brimo_test::propState;
using brimo_test::State;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kUntouched = 777.0;

State untouched() {
  State s;
  s.P = s.v = s.T = s.u = s.h = s.s = s.x = kUntouched;
  return s;
}

}  // namespace

// Refused calls: the status, and for the refusals made before any work that
// nothing was written.
TEST(Dispatcher, RefusedInput) {
  struct Case {
    int model, fluid, job;
    double P, v, T;
    int status;
    bool writesNothing;
  };
  const Case cases[] = {
      // job codes from 9 up, every model
      {1, 2, 9, 0.1, 1, 25, 1, true},   {2, 2, 10, 0.1, 1, 25, 1, true},
      {3, 0, 12, 0.1, 1, 25, 1, true},  {4, 1, 15, 0.1, 1, 25, 1, true},
      {5, 0, 9, 0.1, 1, 25, 1, true},
      // species outside 1..12: the molar mass would stay unset
      {4, 0, 1, 0.1, 1, 25, 1, true},   {4, 13, 1, 0.1, 1, 25, 1, true},
      {4, -1, 5, 0.1, 1, 25, 1, true},
      // no quality for a gas
      {4, 1, 4, 0.1, 1, 25, 1, true},   {4, 1, 8, 0.1, 1, 25, 1, true},
      {5, 0, 4, 0.1, 1, 25, 1, true},   {5, 0, 8, 0.1, 1, 25, 1, true},
      // pressures and volumes the ideal-gas law cannot take
      {4, 1, 1, 0.0, 1, 25, 1, true},   {4, 1, 1, -0.1, 1, 25, 1, true},
      {4, 1, 1, kNaN, 1, 25, 1, true},  {4, 1, 2, 0.1, 0.0, 25, 1, true},
      {4, 1, 2, 0.1, -1, 25, 1, true},  {4, 1, 5, 0.0, 1, 25, 1, true},
      {4, 1, 5, 0.1, 0.0, 25, 1, true}, {4, 1, 6, 0.0, 1, 25, 1, true},
      {4, 1, 7, -1.0, 1, 25, 1, true},  {4, 1, 2, 0.1, kNaN, 25, 1, true},
      {5, 0, 1, 0.0, 1, 25, 1, true},   {5, 0, 2, 0.1, 0.0, 25, 1, true},
      {5, 0, 5, 0.1, -2, 25, 1, true},  {5, 0, 6, -0.1, 1, 25, 1, true},
      {5, 0, 7, 0.0, 1, 25, 1, true},   {5, 0, 1, kNaN, 1, 25, 1, true},
  };
  for (const Case &c : cases) {
    State s = untouched();
    s.P = c.P;
    s.v = c.v;
    s.T = c.T;
    int status = 0;
    prop(c.model, c.fluid, c.job, s.P, s.v, s.T, s.u, s.h, s.s, s.x, status);
    SCOPED_TRACE(testing::Message() << "model " << c.model << " fluid " << c.fluid << " job "
                                    << c.job << " P " << c.P << " v " << c.v);
    EXPECT_EQ(status, c.status);
    if (c.writesNothing) {
      EXPECT_EQ(s.u, kUntouched);
      EXPECT_EQ(s.h, kUntouched);
      EXPECT_EQ(s.s, kUntouched);
    }
  }
}

// A status of 1 passed in stops the call before any work, for every model.
TEST(Dispatcher, StatusOnePassedInReturnsAtOnce) {
  for (int model : {1, 2, 3, 4, 5}) {
    State s = untouched();
    s.T = 25;
    s.P = 0.1;
    int status = 1;
    prop(model, 1, 1, s.P, s.v, s.T, s.u, s.h, s.s, s.x, status);
    EXPECT_EQ(status, 1) << model;
    EXPECT_EQ(s.v, kUntouched) << model;
    EXPECT_EQ(s.h, kUntouched) << model;
    EXPECT_EQ(s.T, 25.0) << model;
  }
}

// Ideal gas at 25 C and 0.1 MPa: s is the standard-state entropy per unit
// mass and v follows from the ideal-gas law with the species model's R.
TEST(Dispatcher, IdealGasAtTheReferenceState) {
  for (int species = 1; species <= 12; ++species) {
    State s = fromTP(4, species, 25.0, 0.1);
    ASSERT_EQ(s.status, 0) << species;
    double M = 0, h0 = 0, s0 = 0;
    brimo::mws(species, M);
    brimo::nsubst(species, 298.15, h0, s0);
    EXPECT_NEAR(s.s, s0 / M, 1e-12 * std::fabs(s0 / M) + 1e-15) << species;
    EXPECT_NEAR(s.h, h0 / M, 1e-12) << species;
    EXPECT_NEAR(s.v, 8.3144125 * 298.15 / (0.1 * M * 1000.0), 1e-12) << species;
    EXPECT_NEAR(s.u, s.h - 8.3144125 * 298.15 / M, 1e-9) << species;
    EXPECT_DOUBLE_EQ(s.T, 25.0) << species;
  }
}

// A gas or air temperature held at its limit reports status 1 and the state
// at the limit; the conversions are still made.
TEST(Dispatcher, HeldTemperatures) {
  State g = fromTP(4, 1, -200.0, 0.1);  // 73 K: held at 100 K
  EXPECT_EQ(g.status, 1);
  EXPECT_NEAR(g.T, 100.0 - BRIMO_ZERO_CELSIUS_K, 1e-9);
  EXPECT_NEAR(g.v, 8.3144125 * 100.0 / (0.1 * 28.0134 * 1000.0), 1e-12);
  State a = fromTP(5, 0, 4000.0, 0.1);  // 4273 K: held at 4000 K
  EXPECT_EQ(a.status, 1);
  EXPECT_NEAR(a.T, 4000.0 - BRIMO_ZERO_CELSIUS_K, 1e-9);
  EXPECT_NEAR(a.v, 0.2870315 * 4000.0 / 100.0, 1e-12);
}

// Air, job 7 at 0.1 MPa: the air table receives s itself as s0.
TEST(Dispatcher, AirEntropyAtTheReferencePressure) {
  State ref = fromTP(5, 0, 200.0, 0.1);
  State in;
  in.P = 0.1;
  in.s = ref.s;
  State r = propState(5, 0, 7, in);
  ASSERT_EQ(r.status, 0);
  EXPECT_NEAR(r.T, 200.0, 1e-5 * 473.15 * 10);
  EXPECT_NEAR(r.s, ref.s, 1e-5 * ref.s);
}

// From (T, P), every other job the gas models serve, given its pair from
// that state, returns the same state.  The (P, h) and (P, s) jobs invert the
// models by bisection: to 0.01 K for the species; to 1e-5 relative in the
// given h or s0 for air, which is up to about 1e-4 relative in T.
TEST(Dispatcher, GasRoundTrips) {
  struct Model { int model, fluid; double invTolK, invTolRel; };
  const Model models[] = {{4, 1, 0.01, 0}, {4, 5, 0.01, 0}, {4, 9, 0.01, 0},
                          {4, 7, 0.01, 0}, {5, 0, 0, 1e-4}};
  const double temps[] = {-50.0, 25.0, 600.0, 1500.0};
  const double pressures[] = {0.01, 0.1, 3.0};
  for (const Model &m : models) {
    for (double T : temps) {
      for (double P : pressures) {
        const State ref = fromTP(m.model, m.fluid, T, P);
        ASSERT_EQ(ref.status, 0);
        for (int job : {2, 3, 5, 6, 7}) {
          State in;
          switch (job) {
            case 2: in.T = ref.T; in.v = ref.v; break;
            case 3: in.T = ref.T; in.s = ref.s; break;
            case 5: in.P = ref.P; in.v = ref.v; break;
            case 6: in.P = ref.P; in.h = ref.h; break;
            default: in.P = ref.P; in.s = ref.s; break;
          }
          const State r = propState(m.model, m.fluid, job, in);
          SCOPED_TRACE(testing::Message() << "model " << m.model << " fluid " << m.fluid
                                          << " T " << T << " P " << P << " job " << job);
          ASSERT_EQ(r.status, 0);
          const bool inverted = job == 6 || job == 7;
          const double tolT = inverted ? m.invTolK + m.invTolRel * (T + BRIMO_ZERO_CELSIUS_K) : 1e-9 * (T + BRIMO_ZERO_CELSIUS_K);
          EXPECT_NEAR(r.T, ref.T, tolT);
          const double rel = inverted ? tolT / (T + BRIMO_ZERO_CELSIUS_K) : 1e-9;
          EXPECT_NEAR(r.P, ref.P, rel * ref.P);
          EXPECT_NEAR(r.v, ref.v, rel * ref.v);
          // h and s move with T by cp dT and cp dT / T
          const double cpMax = m.model == 4 ? 60.0 / 2.0 : 1.4;  // kJ/(kg K), generous
          EXPECT_NEAR(r.h, ref.h, cpMax * tolT + 1e-9 * std::fabs(ref.h));
          EXPECT_NEAR(r.s, ref.s, cpMax * tolT / (T + BRIMO_ZERO_CELSIUS_K) + 1e-9 * std::fabs(ref.s));
        }
      }
    }
  }
}

// The real-fluid families are their drivers called with unit code 1: the
// state equals the export's in SI per unit mass, whichever job.
TEST(Dispatcher, RealFluidsAreTheirDriversInSI) {
  struct Case {
    int model, fluid, job;
    double P, v, T, h, s, x;
  };
  const Case cases[] = {
      {3, 0, 1, 1.0, 0, 300, 0, 0, 0},     {3, 0, 4, 0, 0, 120, 0, 0, 0.3},
      {3, 0, 6, 0.2, 0, 0, 2000, 0, 0},    {3, 0, 7, 10.0, 0, 0, 0, 6.5, 0},
      {2, 2, 1, 0.3, 0, 40, 0, 0, 0},      {2, 6, 8, 0.5, 0, 0, 0, 0, 0.6},
      {2, 1, 5, 0.1, 0.5, 0, 0, 0, 0},
      // the multi-fluid family, also for the prop models 0 and 9
      {1, 2, 1, 0.3, 0, 40, 0, 0, 0},      {0, 2, 6, 0.3, 0, 0, 300, 0, 0},
      {9, 13, 2, 0, 0.01, 20, 0, 0, 0},    {-3, 1, 8, 1.0, 0, 0, 0, 0, 0.4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << " fluid " << c.fluid << " job "
                                    << c.job);
    State in;
    in.P = c.P; in.v = c.v; in.T = c.T; in.h = c.h; in.s = c.s; in.x = c.x;
    const State r = propState(c.model, c.fluid, c.job, in);
    State e = in;
    int32_t job = c.job, unit = 1, fluid = c.fluid, phase = -1, status = -1;
    if (c.model == 3) {
      STEAMX(&job, &unit, &e.P, &e.v, &e.T, &e.u, &e.h, &e.s, &e.x, &phase, &status);
    } else if (c.model != 2) {
      ARPETX(&fluid, &job, &unit, &e.P, &e.v, &e.T, &e.u, &e.h, &e.s, &e.x, &phase, &status);
      ASSERT_NE(phase, 0);
    } else {
      FREONX(&fluid, &job, &unit, &e.P, &e.v, &e.T, &e.u, &e.h, &e.s, &e.x, &phase, &status);
    }
    ASSERT_EQ(status, 0);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.P, e.P);
    EXPECT_EQ(r.v, e.v);
    EXPECT_EQ(r.T, e.T);
    EXPECT_EQ(r.u, e.u);
    EXPECT_EQ(r.h, e.h);
    EXPECT_EQ(r.s, e.s);
    EXPECT_EQ(r.x, e.x);
  }
}

// The drivers' refusals reach the caller with the drivers' own statuses.
TEST(Dispatcher, DriverStatusesPassThrough) {
  struct Case {
    int model, fluid, job;
    double P, v, T, x;
    int status;
  };
  const Case cases[] = {
      {3, 0, 8, 1.0, 0, 0, 1.2, 1},    // water: quality above 1
      {3, 0, 2, 0, -1.0, 100, 0, 1},   // water: volume at or below 0
      {2, 2, 2, 0, 1e-5, 40, 0, 4},    // refrigerant: volume below b
      {2, 13, 1, 0.1, 0, 25, 0, 4},    // refrigerant number outside 1..12
      {2, 2, 4, 0, 0, 0, -0.5, 4},     // refrigerant: quality below 0
      {1, 29, 1, 0.1, 0, 25, 0, 1},    // multi-fluid number outside 1..28
      {7, 0, 1, 0.1, 0, 25, 0, 1},     // any other model is the multi-fluid family
      {1, 2, 1, 0.1, 0, 2000, 0, 2},   // multi-fluid: T held at its upper limit
  };
  for (const Case &c : cases) {
    State in;
    in.P = c.P; in.v = c.v; in.T = c.T; in.x = c.x;
    EXPECT_EQ(propState(c.model, c.fluid, c.job, in).status, c.status)
        << "model " << c.model << " fluid " << c.fluid << " job " << c.job;
  }
}
