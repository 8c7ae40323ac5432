// Job 3 over whole isotherms of every multi-fluid, up to the pressure limit:
// the entropy job 1 gives at (T, P) leads job 3 back to that state.  Where
// the equation's entropy passes a minimum along the isotherm and rises again
// (ammonia's liquid above about 400 MPa, ethanol's below 170 K), a given s
// has a second state; job 3 answers the one of lower pressure, and the
// table checks on the equation (job 1 at the answered pressure) that it has
// the given s.  Never success with another s, never a value held to the
// pressure limit while a state of the branch has it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "brimo_codes.h"
#include "critical_roundtrip.h"
#include "real_fluid_test_calls.h"
#include "subs_multifluid_solve.h"

namespace {

using real_fluid::arpetx;
using real_fluid::State;

using real_fluid::kUnits;

struct Tally {
  int trips = 0, same = 0, other_state = 0, refused = 0, wrong = 0;
};

// Job 3 from job 1's single-phase state `ref` at temperature T (the unit's).
void trip(int32_t fluid, int32_t unit, const State &ref, Tally &tally) {
  ++tally.trips;
  State given;
  given.T = ref.T;
  given.s = ref.s;
  const State got = arpetx(fluid, BRIMO_JOB_TS, unit, given);
  if (got.phase == BRIMO_PHASE_NONE) {
    if (++tally.refused <= 3)
      ADD_FAILURE() << "multi-fluid " << fluid << " unit " << unit << ": job 3 refused T " << ref.T << " s "
                    << ref.s << " (job 1's state at P " << ref.P << ")";
    return;
  }
  const double Pv = std::fabs(ref.h - ref.u);
  const double s_scale = std::fmax(std::fabs(ref.s), Pv / critical_roundtrip::absolute_T(ref.T, unit));
  auto near = [](double a, double b, double scale, double tol) { return std::fabs(a - b) <= tol * scale; };
  // (T, v) fixes the state; P follows (a liquid's P is fixed by its v to
  // far fewer digits than v itself).
  if (got.status == 0 && got.phase == ref.phase && near(got.v, ref.v, ref.v, 1e-9) &&
      near(got.s, ref.s, s_scale, 1e-9)) {
    ++tally.same;
    return;
  }
  // Another state: it must be one of the equation's with the given s (job 1
  // at its pressure gives its volume and the given s), at a lower pressure.
  if (got.status == 0 && got.P < ref.P) {
    State at;
    at.T = ref.T;
    at.P = got.P;
    at.x = got.x;
    const State eq = arpetx(fluid, BRIMO_JOB_TP, unit, at);
    if (eq.phase != BRIMO_PHASE_NONE && near(eq.v, got.v, got.v, 1e-7) && near(eq.s, ref.s, s_scale, 1e-9)) {
      ++tally.other_state;
      return;
    }
  }
  if (++tally.wrong <= 5)
    ADD_FAILURE() << "multi-fluid " << fluid << " unit " << unit << ": job 1 at T " << ref.T << " P " << ref.P
                  << " gives s " << ref.s << " v " << ref.v << " phase " << ref.phase << "; job 3 gives P "
                  << got.P << " v " << got.v << " s " << got.s << " phase " << got.phase << " status "
                  << got.status;
}

// The roots of P(v) = P on `fluid`'s isotherm T (the equation's own units),
// from a scan of ln v over v0 to v0 * span in 1500 steps, each crossing
// bisected 60 times; stable where dP/dv < 0 and cv and cp are positive.
struct Root {
  double v;
  bool stable;
};
std::vector<Root> isotherm_roots(int32_t fluid, double T, double P, double v0, double span) {
  constexpr int kScan = 1500;
  std::vector<Root> roots;
  double vprev = 0.0, Pprev = 0.0;
  for (int i = 0; i <= kScan; ++i) {
    const double v = v0 * std::pow(span, double(i) / kScan);
    brimo::MfProps p;
    brimo::mf_props(fluid, v, T, p);
    const double Pv = p.P;
    if (i > 0 && (Pprev - P) * (Pv - P) <= 0.0) {
      double a = vprev, b = v;
      for (int k = 0; k < 60; ++k) {
        const double m = 0.5 * (a + b);
        brimo::mf_props(fluid, m, T, p);
        ((p.P - P) * (Pprev - P) > 0.0 ? a : b) = m;
      }
      brimo::mf_props(fluid, 0.5 * (a + b), T, p);
      roots.push_back({0.5 * (a + b), p.dPdv < 0.0 && p.cv > 0.0 && p.cp > 0.0});
    }
    vprev = v;
    Pprev = Pv;
  }
  return roots;
}

}  // namespace

TEST(MultiFluidJobThree, EveryEntropyOfTheIsothermUpToThePressureLimit) {
  Tally all;
  constexpr int kTemperatures = 12, kPressures = 24;
  constexpr double kDecades = 4.0;
  for (int32_t fluid = 1; fluid <= 28; ++fluid) {
    brimo::mf_select(fluid);
    const brimo::MfFixed f = brimo::mf_fixed();
    Tally tally;
    for (int32_t unit : kUnits) {
      std::vector<State> given;
      for (int i = 0; i < kTemperatures; ++i) {
        const double T = f.Ttp + (f.Tmax - f.Ttp) * (i + 0.37) / kTemperatures;
        for (int k = 0; k < kPressures; ++k) {
          State in;
          in.T = critical_roundtrip::T_in_unit(T, unit);
          in.P = critical_roundtrip::P_in_unit(f.Pmax * std::pow(10.0, -kDecades * k / (kPressures - 1)), unit);
          given.push_back(in);
        }
      }
      for (const State &in : given) {
        const State ref = arpetx(fluid, BRIMO_JOB_TP, unit, in);
        if (ref.status != 0 || !critical_roundtrip::single_phase(ref.phase)) continue;
        trip(fluid, unit, ref, tally);
      }
    }
    std::printf("multi-fluid %2d: %d trips, %d same, %d another state with that s, %d refused, %d wrong\n", fluid,
                tally.trips, tally.same, tally.other_state, tally.refused, tally.wrong);
    all.trips += tally.trips;
    all.refused += tally.refused;
    all.wrong += tally.wrong;
  }
  EXPECT_GT(all.trips, 28 * 4 * kTemperatures * kPressures / 2);
  EXPECT_EQ(all.refused, 0);
  EXPECT_EQ(all.wrong, 0);
}

// The states the search found the fault with, and the isotherms' bends.
TEST(MultiFluidJobThree, StatesOnIsothermsWhoseEntropyBends) {
  struct Row {
    int32_t fluid, unit;
    double T, P;
  };
  const Row rows[] = {
      {1, BRIMO_UNIT_SI_MASS, -28.61814298036947, 285.09951881475058},    // ammonia's liquid
      {23, BRIMO_UNIT_SI_MOLE, 167.32823071073761, 60.219044330565808},   // ethanol's liquid
      {1, BRIMO_UNIT_SI_MASS, -9.7622533333333195, 307.029062975785},     // refused before
      {23, BRIMO_UNIT_SI_MOLE, 165.05566666666667, 4.74275},              // refused before
      {1, BRIMO_UNIT_SI_MOLE, 243.23708, 307.029062975785},               // held to the limit before
  };
  for (const Row &r : rows) {
    State in;
    in.T = r.T;
    in.P = r.P;
    const State ref = arpetx(r.fluid, BRIMO_JOB_TP, r.unit, in);
    ASSERT_EQ(ref.phase, BRIMO_PHASE_COMPRESSED_LIQUID) << r.fluid << " " << r.T << " " << r.P;
    Tally tally;
    trip(r.fluid, r.unit, ref, tally);
    EXPECT_EQ(tally.same, 1) << "multi-fluid " << r.fluid << " T " << r.T << " P " << r.P;
  }
}

// Ethanol's liquid near its triple point up to the pressure limit: job 1
// answers wherever the liquid branch (volumes below the saturated liquid's)
// has a stable root, and refuses only where it has none, the reason checked
// on the equation: there the liquid's root has a negative heat capacity
// (cv < 0 from about 175 MPa at 161 K, 190 MPa at 165 K), and the only
// other roots with dP/dv < 0 lie inside the equation's loop, between the
// saturated volumes at T (an oscillation of the equation at about 0.43 vc,
// where the isotherm rises to 240 MPa and then plunges to -1e9 MPa), which
// no state of the fluid takes.
TEST(MultiFluidJobOne, EthanolsColdLiquidIsRefusedOnlyWhereItsBranchHasNoStableState) {
  constexpr int32_t kEthanol = 23;
  int answered = 0, refused = 0;
  brimo::mf_select(kEthanol);
  const double Ttp = brimo::mf_fixed().Ttp;   // 159 K, the lowest temperature
  for (double T = Ttp; T <= 170.0; T += 0.75) {
    brimo::mf_select(kEthanol);
    brimo::MfSat sat;
    ASSERT_TRUE(brimo::asat(kEthanol, 1, T, 0.0, sat)) << T;
    for (double P = 150.0; P <= 200.0; P += 5.0) {
      // The roots of P(v) = P from 0.8 vf to 3 vf.
      const std::vector<Root> roots = isotherm_roots(kEthanol, T, P, 0.8 * sat.vf, 3.0 / 0.8);
      bool liquid_stable = false;
      for (const Root &r : roots)
        if (r.v < sat.vf && r.stable) liquid_stable = true;
      State in;
      in.T = T;
      in.P = P;
      const State got = arpetx(kEthanol, BRIMO_JOB_TP, BRIMO_UNIT_SI_MOLE, in);
      if (got.phase == BRIMO_PHASE_NONE) {
        ++refused;
        EXPECT_FALSE(liquid_stable) << "T " << T << " P " << P << ": refused, but the liquid branch has a stable root";
        for (const Root &r : roots) {
          if (r.stable) {
            EXPECT_GT(r.v, sat.vf) << "T " << T << " P " << P << ": a stable root beside the loop";
          }
        }
      } else {
        ++answered;
        EXPECT_TRUE(liquid_stable) << "T " << T << " P " << P;
        EXPECT_EQ(got.phase, BRIMO_PHASE_COMPRESSED_LIQUID) << "T " << T << " P " << P;
      }
    }
  }
  std::printf("ethanol %g to 170 K, 150 to 200 MPa: %d answered, %d refused\n", Ttp, answered, refused);
  EXPECT_GT(answered, 0);
  EXPECT_GT(refused, 0);
}

// Ammonia at the top of its range: job 1 answers wherever the isotherm has a
// stable state at P, and refuses only where it has none, checked on the
// equation: the cold liquid's heat capacity turns negative (from about 735
// MPa at 280 K), and above about 510 K the isotherm's pressure peaks below
// the range's top (933 MPa at 600 K).
TEST(MultiFluidJobOne, AmmoniaAtTheTopPressuresIsRefusedOnlyWhereTheEquationHasNoStableState) {
  constexpr int32_t kAmmonia = 1;
  int answered = 0, refused = 0;
  for (double T : {270.0, 280.0, 290.0, 300.0, 310.0, 320.0, 500.0, 520.0, 600.0, 700.0, 730.0, 760.0}) {
    for (double P = 700.0; P <= 1000.0; P += 20.0) {
      brimo::mf_select(kAmmonia);
      // The roots of P(v) = P over the dense volumes.
      constexpr double kVlo = 0.8e-3, kVhi = 4e-3;   // m3/kg
      bool stable_root = false;
      for (const Root &r : isotherm_roots(kAmmonia, T, P, kVlo, kVhi / kVlo))
        if (r.stable) stable_root = true;
      State in;
      in.T = T;
      in.P = P;
      in.x = 2.0;
      const State got = arpetx(kAmmonia, BRIMO_JOB_TP, BRIMO_UNIT_SI_MOLE, in);
      if (got.phase == BRIMO_PHASE_NONE) {
        ++refused;
        EXPECT_FALSE(stable_root) << "T " << T << " P " << P << ": refused, but the isotherm has a stable state";
      } else {
        ++answered;
        // Held to the melting line (status 2) or the state at P.
        EXPECT_TRUE(got.status == 2 || stable_root) << "T " << T << " P " << P;
      }
    }
  }
  std::printf("ammonia 270 to 760 K, 700 to 1000 MPa: %d answered, %d refused\n", answered, refused);
  EXPECT_GT(answered, 0);
  EXPECT_GT(refused, 0);
}
