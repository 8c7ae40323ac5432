// The named fluid numbers and job codes of brimo_codes.h name what the
// library computes: each fluid constant gives that fluid's critical
// temperature, each PSYCHROX job constant reads its pair.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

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

}  // namespace
