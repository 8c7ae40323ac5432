// The named fluid numbers and job codes of brimo_codes.h name what the
// library computes: each fluid constant gives that fluid's critical
// temperature, each PSYCHROX job constant reads its pair, each species its
// molar mass, each process kind keeps what it names, and each status and
// CRITX's answer to an unknown fluid are what the exports give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "brimo_tables.h"

namespace {

struct Critical {
  double Pc = 0, vc = 0, Tc = 0;
};
Critical critical(int32_t model, int32_t fluid) {
  Critical c;
  CRITX(&model, &fluid, &c.Pc, &c.vc, &c.Tc);
  return c;
}

// Phase of job 1 at (T, P) in unit 1: 0 where the fluid number is refused.
int32_t phase_of(bool refrigerant, int32_t fluid) {
  int32_t job = BRIMO_JOB_TP, unit = BRIMO_UNIT_SI_MOLE, phase = -1, status = -1;
  double P = 0.1, v = 0, T = 300, u = 0, h = 0, s = 0, x = 0;
  if (refrigerant) FREONX(&fluid, &job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
  else ARPETX(&fluid, &job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
  return phase;
}

TEST(Codes, FluidNumbersNameTheirFluids) {
  struct Fluid {
    int32_t code;
    double value;  // the fluid table's Pc (refrigerants) or Tc (multi-fluids)
  };
  // Refrigerants by their critical pressure (psia; CRITX gives it in MPa).
  constexpr double psi = 0.00689475729318;
  const Fluid refrigerants[] = {
      {BRIMO_REFRIGERANT_R11, 639.5 * psi},    {BRIMO_REFRIGERANT_R12, 596.9 * psi},
      {BRIMO_REFRIGERANT_R13, 561.3 * psi},    {BRIMO_REFRIGERANT_R14, 543.16 * psi},
      {BRIMO_REFRIGERANT_R21, 749.5 * psi},    {BRIMO_REFRIGERANT_R22, 721.906 * psi},
      {BRIMO_REFRIGERANT_R23, 701.42 * psi},   {BRIMO_REFRIGERANT_R113, 495.26 * psi},
      {BRIMO_REFRIGERANT_R114, 473.187 * psi}, {BRIMO_REFRIGERANT_R500, 641.908 * psi},
      {BRIMO_REFRIGERANT_R502, 591.0 * psi},   {BRIMO_REFRIGERANT_RC318, 403.57 * psi},
  };
  const Fluid multifluids[] = {
      {BRIMO_MULTIFLUID_AMMONIA, 405.4},          {BRIMO_MULTIFLUID_R134A, 374.18},
      {BRIMO_MULTIFLUID_METHANE, 190.551},        {BRIMO_MULTIFLUID_NITROGEN, 126.193},
      {BRIMO_MULTIFLUID_OXYGEN, 154.581},         {BRIMO_MULTIFLUID_ARGON, 150.6633},
      {BRIMO_MULTIFLUID_PROPANE, 369.85},         {BRIMO_MULTIFLUID_ETHANE, 305.33},
      {BRIMO_MULTIFLUID_ETHYLENE, 282.3452},      {BRIMO_MULTIFLUID_ISOBUTANE, 407.85},
      {BRIMO_MULTIFLUID_R152A, 386.41},           {BRIMO_MULTIFLUID_R123, 456.831},
      {BRIMO_MULTIFLUID_CARBON_DIOXIDE, 304.1282}, {BRIMO_MULTIFLUID_R32, 351.255},
      {BRIMO_MULTIFLUID_R125, 339.165},           {BRIMO_MULTIFLUID_R143A, 345.857},
      {BRIMO_MULTIFLUID_R410A, 344.494},          {BRIMO_MULTIFLUID_R404A, 345.27},
      {BRIMO_MULTIFLUID_R507A, 343.765},          {BRIMO_MULTIFLUID_R407C, 359.345},
      {BRIMO_MULTIFLUID_R245FA, 427.16},          {BRIMO_MULTIFLUID_NEON, 44.4918},
      {BRIMO_MULTIFLUID_ETHANOL, 513.9},          {BRIMO_MULTIFLUID_METHANOL, 512.6},
      {BRIMO_MULTIFLUID_HYDROGEN_SULFIDE, 373.1}, {BRIMO_MULTIFLUID_NITROUS_OXIDE, 309.52},
      {BRIMO_MULTIFLUID_SULFUR_DIOXIDE, 430.64},  {BRIMO_MULTIFLUID_CARBON_MONOXIDE, 132.86},
  };
  constexpr int32_t kRefrigerantModel = 2, kMultiFluidModel = 1;
  ASSERT_EQ(std::size(refrigerants), size_t{BRIMO_REFRIGERANT_COUNT});
  ASSERT_EQ(std::size(multifluids), size_t{BRIMO_MULTIFLUID_COUNT});
  for (const Fluid &f : refrigerants)
    EXPECT_DOUBLE_EQ(critical(kRefrigerantModel, f.code).Pc, f.value) << "refrigerant " << f.code;
  for (const Fluid &f : multifluids)
    EXPECT_EQ(critical(kMultiFluidModel, f.code).Tc, f.value) << "multi-fluid " << f.code;
  // The counts end the families' numbers.
  EXPECT_NE(phase_of(true, BRIMO_REFRIGERANT_COUNT), BRIMO_PHASE_NONE);
  EXPECT_EQ(phase_of(true, BRIMO_REFRIGERANT_COUNT + 1), BRIMO_PHASE_NONE);
  EXPECT_NE(phase_of(false, BRIMO_MULTIFLUID_COUNT), BRIMO_PHASE_NONE);
  EXPECT_EQ(phase_of(false, BRIMO_MULTIFLUID_COUNT + 1), BRIMO_PHASE_NONE);
}

// Moist air at 25 C, 0.101325 MPa, w = 0.01: each job given its named pair
// of that state gives the state back.
TEST(Codes, PsychroJobsReadTheirNamedPair) {
  struct Air {
    float T = 0, Twet = 0, P = 0.101325f, ht = 0, w = 0, phi = 0, Tdew = 0;
    int32_t status = -1;
  };
  const auto run = [](int32_t job, Air a) {
    int32_t unit = BRIMO_PSYCHRO_UNIT_SI;
    float out[11];
    PSYCHROX(&job, &unit, &a.T, &a.Twet, &a.P, &a.ht, &a.w, &a.phi, &a.Tdew, &out[0], &out[1], &out[2],
             &out[3], &out[4], &out[5], &out[6], &out[7], &out[8], &out[9], &out[10], &a.status);
    return a;
  };
  Air given;
  given.T = 25.0f;
  given.w = 0.01f;
  const Air ref = run(BRIMO_PSYCHRO_T_W, given);
  ASSERT_EQ(ref.status, 0);
  const auto pair = [&](float Air::*a, float Air::*b) {
    Air in;
    in.*a = ref.*a;
    in.*b = ref.*b;
    return in;
  };
  struct Case {
    int32_t job;
    float Air::*first;
    float Air::*second;
  };
  const Case cases[] = {
      {BRIMO_PSYCHRO_T_PHI, &Air::T, &Air::phi},   {BRIMO_PSYCHRO_T_TWET, &Air::T, &Air::Twet},
      {BRIMO_PSYCHRO_T_HT, &Air::T, &Air::ht},     {BRIMO_PSYCHRO_HT_W, &Air::ht, &Air::w},
      {BRIMO_PSYCHRO_HT_PHI, &Air::ht, &Air::phi}, {BRIMO_PSYCHRO_W_PHI, &Air::w, &Air::phi},
      {BRIMO_PSYCHRO_T_TDEW, &Air::T, &Air::Tdew},
  };
  for (const Case &c : cases) {
    const Air a = run(c.job, pair(c.first, c.second));
    EXPECT_EQ(a.status, 0) << c.job;
    EXPECT_NEAR(a.T, ref.T, 0.02) << c.job;
    EXPECT_NEAR(a.w, ref.w, 2e-5) << c.job;
  }
}

// Each named species is the gas of that name (its molar mass, kg/kmol);
// the given-value codes read what they name, and the statuses are those
// NGASX gives.
TEST(Codes, SpeciesAndTheirCodesNameWhatNgasxComputes) {
  struct Species {
    int32_t code;
    double M;
  };
  const Species species[] = {
      {BRIMO_SPECIES_N2, 28.0134}, {BRIMO_SPECIES_N, 14.007},  {BRIMO_SPECIES_O2, 31.9988},
      {BRIMO_SPECIES_O, 16.0},     {BRIMO_SPECIES_CO2, 44.01}, {BRIMO_SPECIES_CO, 28.01},
      {BRIMO_SPECIES_H2O, 18.015}, {BRIMO_SPECIES_OH, 17.007}, {BRIMO_SPECIES_H2, 2.016},
      {BRIMO_SPECIES_H, 1.008},    {BRIMO_SPECIES_NO, 30.006}, {BRIMO_SPECIES_NO2, 46.005},
  };
  ASSERT_EQ(std::size(species), size_t{BRIMO_SPECIES_COUNT});
  struct Gas {
    double T = 0, u = 0, h = 0, s0 = 0, M = 0, R = 0, Pref = 0;
    int32_t status = -1;
  };
  const auto ngasx = [](int32_t code, int32_t input, Gas g) {
    int32_t scale = BRIMO_UNIT_SI_MOLE;  // K
    NGASX(&code, &input, &scale, &g.T, &g.u, &g.h, &g.s0, &g.M, &g.R, &g.Pref, &g.status);
    return g;
  };
  for (const Species &sp : species) {
    Gas given;
    given.T = 1000.0;
    const Gas at = ngasx(sp.code, BRIMO_NGAS_GIVEN_T, given);
    EXPECT_EQ(at.status, BRIMO_NGAS_OK) << sp.code;
    EXPECT_EQ(at.M, sp.M) << sp.code;
    Gas byH, byS;
    byH.h = at.h;
    byS.s0 = at.s0;
    EXPECT_NEAR(ngasx(sp.code, BRIMO_NGAS_GIVEN_H, byH).T, 1000.0, 0.01) << sp.code;
    EXPECT_NEAR(ngasx(sp.code, BRIMO_NGAS_GIVEN_S0, byS).T, 1000.0, 0.01) << sp.code;
  }
  Gas cold;
  cold.T = 50.0;
  EXPECT_EQ(ngasx(BRIMO_SPECIES_N2, BRIMO_NGAS_GIVEN_T, cold).status, BRIMO_NGAS_HELD);
  EXPECT_EQ(ngasx(BRIMO_SPECIES_COUNT + 1, BRIMO_NGAS_GIVEN_T, Gas{}).status, BRIMO_NGAS_REFUSED);
}

namespace {

struct ProcessCall {
  int32_t kind = BRIMO_PROCESS_CONSTANT_T, given = BRIMO_PROCESS_GIVEN_P, unused = 0;
  int32_t model = BRIMO_MODEL_WATER, fluid = 0, status = -1;
  double n = 1.3, B = -10.0;
  double T1 = 0, v1 = 0, P1 = 0, u1 = 0, h1 = 0, s1 = 0;
  double T2 = 0, v2 = 0, P2 = 0, u2 = 0, h2 = 0, s2 = 0, W = 0, Q = 0, Wflow = 0, Qflow = 0;
  double Pp[50] = {}, vp[50] = {}, Tp[50] = {}, sp[50] = {};
  void run() {
    PROCESSX(&kind, &given, &unused, &n, &B, &T1, &v1, &P1, &u1, &h1, &s1, &T2, &v2, &P2, &u2,
             &h2, &s2, &W, &Q, &Wflow, &Qflow, Pp, vp, Tp, sp, &model, &fluid, &status);
  }
};

}  // namespace

// Each named process kind keeps what it names from state 1 (steam at 200 C
// and 0.5 MPa, state 2 given by its pressure); the named statuses are what
// PROCESSX reports for a refused input, a state the refrigerant family
// refuses and one the multi-fluid family holds to its range; and CRITX
// leaves its outputs as passed for a fluid number it does not know.
TEST(Codes, ProcessCodesAndCritxNameWhatTheExportsDo) {
  ProcessCall start;
  {
    int32_t job = BRIMO_JOB_TP, unit = BRIMO_UNIT_SI_MASS, phase = -1, status = -1;
    double x = 0;
    start.T1 = 200.0;
    start.P1 = 0.5;
    STEAMX(&job, &unit, &start.P1, &start.v1, &start.T1, &start.u1, &start.h1, &start.s1, &x,
           &phase, &status);
    ASSERT_EQ(status, 0);
  }
  struct Kind {
    int32_t kind, given;
    double value;  // P2, or T2 for the constant-pressure kind
    double (*kept)(const ProcessCall &);  // the property the kind holds, state 2 less state 1
  };
  const Kind kinds[] = {
      {BRIMO_PROCESS_CONSTANT_T, BRIMO_PROCESS_GIVEN_P, 0.3, [](const ProcessCall &c) { return c.T2 - c.T1; }},
      {BRIMO_PROCESS_CONSTANT_P, BRIMO_PROCESS_GIVEN_T, 250.0, [](const ProcessCall &c) { return c.P2 - c.P1; }},
      {BRIMO_PROCESS_CONSTANT_V, BRIMO_PROCESS_GIVEN_P, 0.6, [](const ProcessCall &c) { return c.v2 - c.v1; }},
      {BRIMO_PROCESS_CONSTANT_S, BRIMO_PROCESS_GIVEN_P, 0.3, [](const ProcessCall &c) { return c.s2 - c.s1; }},
      {BRIMO_PROCESS_PV_CONSTANT, BRIMO_PROCESS_GIVEN_P, 0.3,
       [](const ProcessCall &c) { return c.P2 * c.v2 - c.P1 * c.v1; }},
      {BRIMO_PROCESS_POLYTROPIC, BRIMO_PROCESS_GIVEN_P, 0.3,
       [](const ProcessCall &c) { return c.P2 * std::pow(c.v2, c.n) - c.P1 * std::pow(c.v1, c.n); }},
      {BRIMO_PROCESS_LINEAR, BRIMO_PROCESS_GIVEN_P, 0.45,
       [](const ProcessCall &c) { return c.P2 - c.P1 - c.B * (c.v2 - c.v1); }},
  };
  for (const Kind &k : kinds) {
    ProcessCall c = start;
    c.kind = k.kind;
    c.given = k.given;
    (k.given == BRIMO_PROCESS_GIVEN_T ? c.T2 : c.P2) = k.value;
    c.run();
    ASSERT_EQ(c.status, BRIMO_PROCESS_OK) << "kind " << k.kind;
    EXPECT_NEAR(k.kept(c), 0.0, 1e-9) << "kind " << k.kind;
    EXPECT_TRUE(c.T2 != c.T1 || c.P2 != c.P1) << "kind " << k.kind;  // not state 1 again
  }

  ProcessCall refused = start;  // constant T with T2 given: not a pair
  refused.given = BRIMO_PROCESS_GIVEN_T;
  refused.run();
  EXPECT_EQ(refused.status, BRIMO_PROCESS_REFUSED);
  ProcessCall noRefrigerant = start;  // a refrigerant number the family does not know
  noRefrigerant.model = BRIMO_MODEL_REFRIGERANT;
  noRefrigerant.fluid = BRIMO_REFRIGERANT_COUNT + 1;
  noRefrigerant.P2 = 0.3;
  noRefrigerant.run();
  EXPECT_EQ(noRefrigerant.status, BRIMO_PROCESS_REFRIGERANT_REFUSED);
  ProcessCall beyond = start;  // nitrogen heated at constant P far past its range
  beyond.model = BRIMO_MODEL_MULTIFLUID;
  beyond.fluid = BRIMO_MULTIFLUID_NITROGEN;
  beyond.kind = BRIMO_PROCESS_CONSTANT_P;
  beyond.given = BRIMO_PROCESS_GIVEN_T;
  beyond.T2 = 5000.0;
  beyond.run();
  EXPECT_EQ(beyond.status, BRIMO_PROCESS_MULTIFLUID_HELD);

  const struct {
    int32_t model, fluid;
  } unknown[] = {
      {BRIMO_MODEL_REFRIGERANT, 0},
      {BRIMO_MODEL_REFRIGERANT, BRIMO_REFRIGERANT_COUNT + 1},
      {BRIMO_MODEL_MULTIFLUID, 0},
      {BRIMO_MODEL_MULTIFLUID, BRIMO_MULTIFLUID_COUNT + 1},
      {BRIMO_MODEL_AIR, -5},  // any model but 2 and 3 is the multi-fluid family
  };
  for (const auto &u : unknown) {
    Critical c{-1.0, -2.0, 0.0};
    int32_t model = u.model, fluid = u.fluid;
    CRITX(&model, &fluid, &c.Pc, &c.vc, &c.Tc);
    EXPECT_EQ(c.Pc, -1.0) << u.model << " " << u.fluid;
    EXPECT_EQ(c.vc, -2.0) << u.model << " " << u.fluid;
    EXPECT_EQ(c.Tc, 0.0) << u.model << " " << u.fluid;
  }
  EXPECT_EQ(critical(BRIMO_MODEL_WATER, 12345).Tc, 647.286);
}

}  // namespace
