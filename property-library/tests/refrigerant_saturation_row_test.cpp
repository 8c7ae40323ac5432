// A saturation row fed back to job 1: the T, P and x of a saturated state or
// mixture that job 4 (given T) or job 8 (given P) answers, given to job 1,
// give that state again, in every unit code, for every refrigerant, over the
// whole saturation line (from 0.45 Tc, where the model's range ends, to the
// critical point).  The P of such a row lies within the rounding of a unit
// conversion or of the saturation temperature's inversion of the vapour
// pressure at T, on either side of it; there the quality decides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "brimo_codes.h"
#include "brimo_tables.h"
#include "real_fluid_test_calls.h"
#include "subs_refrigerant.h"
#include "subs_units.h"

namespace {

using real_fluid::answered;
using real_fluid::freonx;
using real_fluid::State;

// The same value to 1e-9, relative; for u, h and s, whose zero is a
// convention of each refrigerant's reference state, at least relative to
// the refrigerant's gas-constant scales J R Tc and J R in the unit code.
bool close(double a, double b, double floor = 0.0) {
  return std::fabs(a - b) <= 1e-9 * std::max(std::fabs(b), floor);
}
void scales(int ir, int unit, double &energy, double &entropy) {
  brimo::freond(ir);
  const auto &r = brimo::fredat;
  double P = 0, v = 0, u = 0, h = brimo::consfr.J * r.R * r.Tc, s = brimo::consfr.J * r.R;
  if (unit == BRIMO_UNIT_SI_MASS || unit == BRIMO_UNIT_SI_MOLE) brimo::xunit(P, v, u, h, s, 2);
  if (unit == BRIMO_UNIT_SI_MOLE || unit == BRIMO_UNIT_ENGLISH_MOLE) {
    h *= brimo::freon_molar_mass(ir);
    s *= brimo::freon_molar_mass(ir);
  }
  energy = h;
  entropy = s;
}

struct Counts {
  int trips = 0, same = 0, refused = 0, wrong = 0;
};
struct Tally {
  Counts all, of_job4, of_job8;
  std::ostringstream examples;
};

// Job 1 given the row's own T, P and x.
void feed_back(int32_t ir, int32_t unit, int32_t job, const State &row, Tally &t) {
  if (!answered(row)) return;
  State in;
  in.T = row.T;
  in.P = row.P;
  in.x = row.x;
  const State o = freonx(ir, BRIMO_JOB_TP, unit, in);
  Counts &per = job == BRIMO_JOB_TX ? t.of_job4 : t.of_job8;
  double energy, entropy;
  scales(ir, unit, energy, entropy);
  const bool same = answered(o) && o.phase == row.phase && o.x == row.x && o.T == row.T &&
                    o.P == row.P && close(o.v, row.v) && close(o.h, row.h, energy) &&
                    close(o.s, row.s, entropy) && close(o.u, row.u, energy);
  for (Counts *c : {&t.all, &per}) {
    ++c->trips;
    ++(same ? c->same : answered(o) ? c->wrong : c->refused);
  }
  if (same) return;
  if (t.all.refused + t.all.wrong <= 8) {
    t.examples.precision(17);
    t.examples << "\n  refrigerant " << ir << " unit " << unit << " job " << job << " row (T "
               << row.T << ", P " << row.P << ", x " << row.x << ", v " << row.v << ", phase "
               << row.phase << "): job 1 status " << o.status << " phase " << o.phase << " T "
               << o.T << " P " << o.P << " x " << o.x << " v " << o.v;
  }
}

}  // namespace

TEST(RefrigerantSaturationRow, JobOneGivenARowsTPAndXGivesThatState) {
  constexpr int kPoints = 24;
  Tally tally;
  for (int32_t ir = 1; ir <= brimo::kFreonCount; ++ir) {
    brimo::freond(ir);
    const auto r = brimo::fredat;
    double PL, slope;
    brimo::fpsat(ir, 0.45 * r.Tc, PL, slope);
    for (int32_t unit = BRIMO_UNIT_SI_MASS; unit <= BRIMO_UNIT_ENGLISH_MOLE; ++unit) {
      for (int i = 0; i <= kPoints; ++i) {
        // From the range's end to the critical point, closer together next
        // to it, and within the blended last 1 R (the last point is Tc).
        const double f = double(i) / kPoints;
        const double TR = i == kPoints ? r.Tc : 0.45 * r.Tc + (0.55 * r.Tc) * (1.0 - (1.0 - f) * (1.0 - f));
        const double Ppsia = PL * std::pow(r.Pc / PL, f);
        for (double x : {0.0, 0.3, 1.0}) {
          State byT;
          byT.T = TR - r.offset;
          if (unit != BRIMO_UNIT_ENGLISH_MASS) brimo::tcnvrt(byT.T, BRIMO_UNIT_ENGLISH_MASS, unit);
          byT.x = x;
          feed_back(ir, unit, BRIMO_JOB_TX, freonx(ir, BRIMO_JOB_TX, unit, byT), tally);
          State byP;
          byP.P = unit <= BRIMO_UNIT_SI_MOLE ? Ppsia * brimo::kPsiToMPa : Ppsia;
          byP.x = x;
          feed_back(ir, unit, BRIMO_JOB_PX, freonx(ir, BRIMO_JOB_PX, unit, byP), tally);
        }
      }
      // Within the last 1 R, where the line is blended towards the critical
      // point.
      for (double below : {0.9, 0.5, 1e-3, 1e-7}) {
        for (double x : {0.0, 0.3, 1.0}) {
          State byT;
          byT.T = r.Tc - below - r.offset;
          if (unit != BRIMO_UNIT_ENGLISH_MASS) brimo::tcnvrt(byT.T, BRIMO_UNIT_ENGLISH_MASS, unit);
          byT.x = x;
          feed_back(ir, unit, BRIMO_JOB_TX, freonx(ir, BRIMO_JOB_TX, unit, byT), tally);
        }
      }
    }
  }
  const auto print = [](const char *what, const Counts &c) {
    std::printf("saturation rows of %s to job 1: %d trips, %d same, %d refused, %d wrong\n", what,
                c.trips, c.same, c.refused, c.wrong);
  };
  print("job 4", tally.of_job4);
  print("job 8", tally.of_job8);
  EXPECT_EQ(tally.all.refused, 0) << tally.examples.str();
  EXPECT_EQ(tally.all.wrong, 0) << tally.examples.str();
}
