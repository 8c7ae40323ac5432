// Around each refrigerant's critical point: a state from (T, P) is found
// again from every other pair of its properties, or refused; never another
// state reported as a success.  Job 1 refuses only where the equation of
// state itself has no state (its gas branch ends below the given pressure).
// And the exports answer alike whatever their written-only arguments hold
// (FREONX, STEAMX, the chart exports and CRITX).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "brimo_codes.h"
#include "brimo_tables.h"
#include "subs_refrigerant.h"
#include "subs_units.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int32_t kRefrigerantModel = 2;  // CRITX model of the refrigerant family

struct State {
  double P = 0, v = 0, T = 0, u = 0, h = 0, s = 0, x = 0;
  int32_t phase = -1, status = -1;
};

State freonx(int32_t ir, int32_t job, int32_t unit, State in) {
  FREONX(&ir, &job, &unit, &in.P, &in.v, &in.T, &in.u, &in.h, &in.s, &in.x, &in.phase, &in.status);
  return in;
}

bool refused(const State &o) { return o.status != 0 || o.phase == BRIMO_PHASE_NONE; }

// Absolute temperature of T in unit code `unit`.
double absolute(double T, int unit) {
  brimo::tcnvrt(T, unit, BRIMO_UNIT_SI_MOLE);
  return T;
}

// The critical point of CRITX in unit code `unit`.
void critical_point(int32_t ir, int unit, double &Tc, double &Pc) {
  int32_t model = kRefrigerantModel;
  double vc;
  CRITX(&model, &ir, &Pc, &vc, &Tc);
  brimo::tcnvrt(Tc, BRIMO_UNIT_SI_MOLE, unit);
  if (unit == BRIMO_UNIT_ENGLISH_MASS || unit == BRIMO_UNIT_ENGLISH_MOLE) Pc /= brimo::kPsiToMPa;
}

// Whether the equation of state has a single-phase state at (T, P) (T in
// R, P in psia): the pressure rises along the gas branch, from the ideal gas
// down to the first volume where (dP/dv)T turns non-negative (or to the
// co-volume); a state exists below the highest pressure the branch reaches.
// At or above Tc a small van der Waals loop about vc may end the branch (the
// equation's own critical point a little above Tc); below it the isotherm
// goes on, and a state exists where it rises above P before it turns again.
// The spurious branch next to the co-volume lies far below, past an unstable
// stretch reaching below 0.9 vc: no state of the fluid.
bool equation_has_state(int ir, double T, double P) {
  brimo::freond(ir);
  const brimo::FreonRecord &r = brimo::fredat;
  auto slope = [&](double v, double &p) {
    double dPdT, d2, dPdv;
    brimo::fpvt(ir, p, v, T, dPdT, d2, dPdv);
    return dPdv;
  };
  double stable = 10.0 * r.R * T / P, p = 0.0;
  double unstable = stable;
  bool found = false;
  while (stable > r.bv * 1.0001) {
    const double next = r.bv + 0.998 * (stable - r.bv);
    if (!(slope(next, p) < 0.0)) {
      unstable = next;
      found = true;
      break;
    }
    if (p > P) return true;
    stable = next;
  }
  if (!found) return false;
  for (int i = 0; i < 200 && unstable < stable * (1.0 - 1e-15); ++i) {
    const double mid = 0.5 * (stable + unstable);
    if (slope(mid, p) < 0.0) {
      if (p > P) return true;
      stable = mid;
    } else {
      unstable = mid;
    }
  }
  if (T < r.Tc) return false;
  // Across the loop, in 100 steps down to 0.9 vc, to its liquid side.
  const double step = (unstable - 0.9 * r.vc) / 100.0;
  double v = unstable;
  while (!(slope(v, p) < 0.0)) {
    v -= step;
    if (!(v > 0.9 * r.vc)) return false;
  }
  for (; v > r.bv; v -= 1e-3 * (v - r.bv) + 1e-6 * r.vc) {
    if (!(slope(v, p) < 0.0)) return false;
    if (p > P) return true;
  }
  return false;
}

// (T, P) of unit code `unit` in the family's internal R and psia.
void internal(int ir, int unit, double T, double P, double &TR, double &Ppsia) {
  brimo::freond(ir);
  TR = T;
  if (unit != BRIMO_UNIT_ENGLISH_MASS) brimo::tcnvrt(TR, unit, BRIMO_UNIT_ENGLISH_MASS);
  TR += brimo::fredat.offset;
  Ppsia = unit <= BRIMO_UNIT_SI_MOLE ? P / brimo::kPsiToMPa : P;
}

// The outcome of finding `ref` again from the pair of `job`.
enum class Trip { kSame, kRefused, kWrong };

Trip round_trip(int32_t ir, int32_t job, int32_t unit, const State &ref, std::string &why) {
  State in;
  in.P = in.v = in.T = in.u = in.h = in.s = kNaN;  // written only: never read
  in.x = kNaN;
  const bool givenT = job <= BRIMO_JOB_TS;
  if (givenT)
    in.T = ref.T;
  else
    in.P = ref.P;
  double State::*given = job == BRIMO_JOB_TV || job == BRIMO_JOB_PV ? &State::v
                         : job == BRIMO_JOB_PH                     ? &State::h
                                                                   : &State::s;
  in.*given = ref.*given;
  const State o = freonx(ir, job, unit, in);
  if (refused(o)) return Trip::kRefused;
  const double Tref = absolute(ref.T, unit), Tgot = absolute(o.T, unit);
  const bool same = std::fabs(Tgot - Tref) <= 1e-8 * Tref && std::fabs(o.P - ref.P) <= 1e-8 * ref.P &&
                    o.*given == ref.*given && (givenT ? o.T == ref.T : o.P == ref.P);
  if (same) return Trip::kSame;
  std::ostringstream m;
  m.precision(17);
  m << "job " << job << ": T " << o.T << " P " << o.P << " phase " << o.phase << " (the state: T "
    << ref.T << " P " << ref.P << " phase " << ref.phase << ")";
  why = m.str();
  return Trip::kWrong;
}

constexpr int32_t kTripJobs[] = {BRIMO_JOB_TV, BRIMO_JOB_TS, BRIMO_JOB_PV, BRIMO_JOB_PH,
                                 BRIMO_JOB_PS};

// Counts of one fluid's sweep.
struct Tally {
  int states = 0, refused_with_state = 0, trips = 0, trips_refused = 0, wrong = 0;
  std::ostringstream examples;
};

// Job 1 at (T, P) (T in K, P in the unit's pressure): a refusal counts
// against it only where the equation has a state; every single-phase answer
// is found again by jobs 2, 3, 5, 6 and 7, or the trip is refused.
void check_state(int32_t ir, int32_t unit, double TK, double P, Tally &tally) {
  State in;
  in.T = TK;
  brimo::tcnvrt(in.T, BRIMO_UNIT_SI_MOLE, unit);
  in.P = P;
  in.v = in.u = in.h = in.s = in.x = kNaN;
  const State ref = freonx(ir, BRIMO_JOB_TP, unit, in);
  if (refused(ref)) {
    double TR, Ppsia;
    internal(ir, unit, in.T, in.P, TR, Ppsia);
    // (The scan of the isotherm can miss a loop narrower than its step,
    // next to the equation's own critical point: such a state counts as
    // refused with a state.)
    if (equation_has_state(ir, TR, Ppsia)) {
      ++tally.states;
      if (++tally.refused_with_state <= 3) {
        tally.examples.precision(17);
        tally.examples << " (T " << in.T << ", P " << in.P << ")";
      }
    }
    return;
  }
  ++tally.states;
  if (ref.phase != BRIMO_PHASE_DENSE && ref.phase != BRIMO_PHASE_SUPERHEATED_VAPOUR) return;
  for (int32_t job : kTripJobs) {
    std::string why;
    ++tally.trips;
    switch (round_trip(ir, job, unit, ref, why)) {
      case Trip::kSame: break;
      case Trip::kRefused: ++tally.trips_refused; break;
      case Trip::kWrong:
        if (++tally.wrong <= 3) ADD_FAILURE() << "refrigerant " << ir << " unit " << unit << " " << why;
        break;
    }
  }
}

// No wrong answer; job 1 refuses under 1 % of the states where the
// equation has one, and under 1 % of the round trips are refused.
void expect_clean(const Tally &t, const std::string &where, int min_trips) {
  EXPECT_EQ(t.wrong, 0) << where;
  EXPECT_GE(t.trips, min_trips) << where;
  EXPECT_LE(100 * t.refused_with_state, t.states)
      << where << ": job 1 refused " << t.refused_with_state << " of " << t.states
      << " states where the equation has one, e.g." << t.examples.str();
  EXPECT_LE(100 * t.trips_refused, t.trips) << where << ": " << t.trips_refused << " of " << t.trips;
}

constexpr int32_t kSweepUnits[] = {BRIMO_UNIT_SI_MASS, BRIMO_UNIT_SI_MOLE};

// A relative distance 1e-9 to 1e-1 (log-uniform), on either side.
struct Distance {
  std::mt19937_64 rng;
  double operator()(double lowest = -9.0, double highest = -1.0) {
    const double d = std::pow(10.0, std::uniform_real_distribution<double>(lowest, highest)(rng));
    return std::bernoulli_distribution(0.5)(rng) ? d : -d;
  }
};

}  // namespace

// Job 1 at (T, P) drawn at relative distances 1e-9 to 1e-1 from the critical
// point, on either side in T and P; every single-phase answer found again by
// jobs 2, 3, 5, 6 and 7.
TEST(RefrigerantCriticalRoundTrip, AroundEveryCriticalPoint) {
  constexpr int kDraws = 2000;
  for (int32_t unit : kSweepUnits) {
    for (int32_t ir = 1; ir <= brimo::kFreonCount; ++ir) {
      double Tc, Pc;
      critical_point(ir, unit, Tc, Pc);
      const double TcK = absolute(Tc, unit);
      Distance draw{std::mt19937_64(20261213 + 100 * ir + unit)};
      Tally tally;
      for (int i = 0; i < kDraws; ++i) {
        const double dT = draw(), dP = draw();
        check_state(ir, unit, TcK * (1.0 + dT), Pc * (1.0 + dP), tally);
      }
      expect_clean(tally, "refrigerant " + std::to_string(ir) + " unit " + std::to_string(unit), kDraws);
    }
  }
}

// Where the saturation line ends: the exact critical isotherm (T as CRITX
// gives it, P drawn), the exact critical isobar (P = Pc, T drawn), and the
// vapour next to the line just below Tc (T drawn below Tc, P drawn below
// the vapour pressure job 1 decides by).
TEST(RefrigerantCriticalRoundTrip, OnTheCriticalIsothermAndIsobarAndBesideTheLine) {
  constexpr int kDraws = 600;
  enum Region { kIsotherm, kIsobar, kBesideLine };
  const struct {
    Region region;
    const char *name;
  } kRegions[] = {{kIsotherm, "critical isotherm"}, {kIsobar, "critical isobar"},
                  {kBesideLine, "beside the saturation line"}};
  for (const auto &region : kRegions) {
    for (int32_t unit : kSweepUnits) {
      for (int32_t ir = 1; ir <= brimo::kFreonCount; ++ir) {
        double Tc, Pc;
        critical_point(ir, unit, Tc, Pc);
        const double TcK = absolute(Tc, unit);
        Distance draw{std::mt19937_64(20261214 + 1000 * region.region + 100 * ir + unit)};
        Tally tally;
        for (int i = 0; i < kDraws; ++i) {
          double TK = TcK, P = Pc;
          switch (region.region) {
            case kIsotherm: P = Pc * (1.0 + draw()); break;
            case kIsobar: TK = TcK * (1.0 + draw()); break;
            case kBesideLine: {
              TK = TcK * (1.0 - std::fabs(draw(-9.0, -2.0)));
              double T = TK, TR, Ppsia, Psat, slope;
              brimo::tcnvrt(T, BRIMO_UNIT_SI_MOLE, unit);
              internal(ir, unit, T, Pc, TR, Ppsia);
              brimo::fpsat(ir, TR, Psat, slope);
              P = Psat * (1.0 - std::fabs(draw(-9.0, -2.0)));
              if (unit <= BRIMO_UNIT_SI_MOLE) P *= brimo::kPsiToMPa;
              break;
            }
          }
          check_state(ir, unit, TK, P, tally);
        }
        expect_clean(tally,
                     std::string(region.name) + ": refrigerant " + std::to_string(ir) + " unit " +
                         std::to_string(unit),
                     kDraws / 4);
      }
    }
  }
}

// R-12 vapour a part in a million below Tc and a part in 1e8 below the
// vapour pressure: at job 1's line the gas branch ends just short of P, and
// a little hotter the isotherm reaches P only below vc (below the end of
// that branch, past a flat stretch about vc).  Every other pair finds it.
TEST(RefrigerantCriticalRoundTrip, VapourBelowTheBranchEndBesideTheLine) {
  constexpr int32_t kR12 = 2;
  const struct {
    int32_t unit;
    double T, P;
  } kStates[] = {
      {BRIMO_UNIT_ENGLISH_MASS, 233.59941674815394, 596.89670247219829},
      {BRIMO_UNIT_ENGLISH_MASS, 233.59945602344789, 596.89662793997911},
      {BRIMO_UNIT_SI_MASS, 111.99967592719838, 4.1154575181445274},
      {BRIMO_UNIT_SI_MASS, 111.99968044183481, 4.1154578637079675},
      {BRIMO_UNIT_SI_MOLE, 385.14967820714645, 4.1154576710563857},
  };
  for (const auto &state : kStates) {
    State in;
    in.T = state.T;
    in.P = state.P;
    in.v = in.u = in.h = in.s = in.x = kNaN;
    const State ref = freonx(kR12, BRIMO_JOB_TP, state.unit, in);
    ASSERT_EQ(ref.phase, BRIMO_PHASE_SUPERHEATED_VAPOUR) << "T " << state.T << " P " << state.P;
    for (int32_t job : kTripJobs) {
      std::string why;
      EXPECT_EQ(round_trip(kR12, job, state.unit, ref, why), Trip::kSame)
          << "unit " << state.unit << " T " << state.T << " job " << job << " " << why;
    }
  }
}

// The critical point that CRITX gives, in every unit code: job 1 answers it
// whatever x holds (x is the caller's only when it is a quality), and every
// other pair of its properties finds it again.
TEST(RefrigerantCriticalRoundTrip, CritxPointInEveryUnitCode) {
  for (int32_t unit = BRIMO_UNIT_SI_MASS; unit <= BRIMO_UNIT_ENGLISH_MOLE; ++unit) {
    for (int32_t ir = 1; ir <= brimo::kFreonCount; ++ir) {
      const std::string where = "refrigerant " + std::to_string(ir) + " unit " + std::to_string(unit);
      State in;
      critical_point(ir, unit, in.T, in.P);
      in.v = in.u = in.h = in.s = kNaN;
      in.x = kNaN;
      const State ref = freonx(ir, BRIMO_JOB_TP, unit, in);
      ASSERT_FALSE(refused(ref)) << where;
      EXPECT_EQ(ref.x, 0.0) << where;
      EXPECT_EQ(ref.phase, BRIMO_PHASE_SATURATED_LIQUID) << where;
      for (double x : {1e300, -1.0, 0.0}) {
        in.x = x;
        const State o = freonx(ir, BRIMO_JOB_TP, unit, in);
        EXPECT_EQ(std::memcmp(&o, &ref, sizeof o), 0) << where << " x " << x;
      }
      in.x = 0.25;
      EXPECT_EQ(freonx(ir, BRIMO_JOB_TP, unit, in).phase, BRIMO_PHASE_LIQUID_VAPOUR) << where;
      for (int32_t job : kTripJobs) {
        std::string why;
        EXPECT_EQ(round_trip(ir, job, unit, ref, why), Trip::kSame) << where << " job " << job << " " << why;
      }
    }
  }
}

namespace {

// Values a written-only argument may hold on entry.
constexpr double kFillers[] = {0.0, kNaN, 1e300};

bool same_bits(const double *a, const double *b, int n) { return std::memcmp(a, b, n * sizeof *a) == 0; }

// Whether `job` is given a pair of `seed`'s values: (T, Psat) is the one
// pair where job 1 reads x; a single-phase state has no quality to give
// jobs 4 and 8.
bool has_pair(int32_t job, const State &seed) {
  const bool two_phase = seed.phase == BRIMO_PHASE_LIQUID_VAPOUR;
  return !(two_phase ? job == BRIMO_JOB_TP : job == BRIMO_JOB_TX || job == BRIMO_JOB_PX);
}

// The pair of `job` taken from `seed`, every written-only argument holding
// kFillers[f] (and phase and status zero for the first filler only).
State given_pair(int32_t job, const State &seed, int f) {
  const double fill = kFillers[f];
  State in{fill, fill, fill, fill, fill, fill, fill, f == 0 ? 0 : -77, f == 0 ? 0 : 77};
  const bool givenT = job <= BRIMO_JOB_TX;
  (givenT ? in.T : in.P) = givenT ? seed.T : seed.P;
  switch (job) {
    case BRIMO_JOB_TV: case BRIMO_JOB_PV: in.v = seed.v; break;
    case BRIMO_JOB_TS: case BRIMO_JOB_PS: in.s = seed.s; break;
    case BRIMO_JOB_PH: in.h = seed.h; break;
    case BRIMO_JOB_TX: case BRIMO_JOB_PX: in.x = seed.x; break;
    default: in.P = seed.P; break;  // job 1: (T, P)
  }
  return in;
}

}  // namespace

// An export's answer depends on the given values alone: what its
// written-only arguments hold on entry (zero, NaN, 1e300) changes nothing.
TEST(RefrigerantCriticalRoundTrip, WrittenOnlyArgumentsAreNotRead) {
  // FREONX: every job from a vapour state, a dense state and a two-phase
  // state of each refrigerant (job 1 off the saturation line, where x is
  // written only).
  for (int32_t ir = 1; ir <= brimo::kFreonCount; ++ir) {
    double Tc, Pc;
    critical_point(ir, BRIMO_UNIT_SI_MOLE, Tc, Pc);
    State seeds[3];
    seeds[0].T = 0.95 * Tc, seeds[0].P = 0.3 * Pc;
    seeds[1].T = 1.3 * Tc, seeds[1].P = 1.5 * Pc;
    for (int k = 0; k < 2; ++k) seeds[k] = freonx(ir, BRIMO_JOB_TP, BRIMO_UNIT_SI_MOLE, seeds[k]);
    seeds[2].T = 0.9 * Tc, seeds[2].x = 0.4;
    seeds[2] = freonx(ir, BRIMO_JOB_TX, BRIMO_UNIT_SI_MOLE, seeds[2]);
    for (const State &seed : seeds) {
      ASSERT_EQ(seed.status, 0) << "refrigerant " << ir;
      for (int32_t job = BRIMO_JOB_TP; job <= BRIMO_JOB_PX; ++job) {
        if (!has_pair(job, seed)) continue;
        State first;
        for (int f = 0; f < 3; ++f) {
          const State o = freonx(ir, job, BRIMO_UNIT_SI_MOLE, given_pair(job, seed, f));
          if (f == 0) {
            first = o;
            EXPECT_EQ(o.status, 0) << "refrigerant " << ir << " job " << job;
          } else {
            EXPECT_EQ(std::memcmp(&o, &first, sizeof o), 0)
                << "refrigerant " << ir << " job " << job << " fill " << kFillers[f];
          }
        }
      }
    }
  }

  // STEAMX the same way: a vapour, a dense, a liquid and a two-phase state.
  {
    State seeds[4];
    const double TP[3][2] = {{200, 0.1}, {400, 30}, {50, 1}};  // C, MPa
    int32_t unit = BRIMO_UNIT_SI_MASS;
    for (int k = 0; k < 3; ++k) {
      State &q = seeds[k];
      q.T = TP[k][0], q.P = TP[k][1];
      int32_t job = BRIMO_JOB_TP;
      STEAMX(&job, &unit, &q.P, &q.v, &q.T, &q.u, &q.h, &q.s, &q.x, &q.phase, &q.status);
    }
    seeds[3].T = 100, seeds[3].x = 0.4;
    int32_t tx = BRIMO_JOB_TX;
    State &q = seeds[3];
    STEAMX(&tx, &unit, &q.P, &q.v, &q.T, &q.u, &q.h, &q.s, &q.x, &q.phase, &q.status);
    for (const State &seed : seeds) {
      ASSERT_EQ(seed.status, 0);
      for (int32_t job = BRIMO_JOB_TP; job <= BRIMO_JOB_PX; ++job) {
        if (!has_pair(job, seed)) continue;
        State first;
        for (int f = 0; f < 3; ++f) {
          State in = given_pair(job, seed, f);
          int32_t j = job;
          STEAMX(&j, &unit, &in.P, &in.v, &in.T, &in.u, &in.h, &in.s, &in.x, &in.phase, &in.status);
          if (f == 0) {
            first = in;
            EXPECT_EQ(in.status, 0) << "water job " << job;
          } else {
            EXPECT_EQ(std::memcmp(&in, &first, sizeof in), 0) << "water job " << job << " fill " << kFillers[f];
          }
        }
      }
    }
  }

  // ZMTPX_EXPORT: option 1 writes Pr, option 2 writes Tr; ZMTP_EXPORT and
  // CRITX write only their results.
  for (int32_t option : {1, 2}) {
    for (double given : {0.55, 0.8, 1.0}) {
      double first[36];
      for (int f = 0; f < 3; ++f) {
        const double fill = kFillers[f];
        int32_t opt = option, phase = f == 0 ? 0 : 5;
        double Tr = option == 1 ? given * 1.0 + 0.15 : fill, Pr = option == 2 ? given : fill;
        double omega = 0.2, x = 0.3, out[32];
        for (double &o : out) o = fill;
        double *o = out;
        ZMTPX_EXPORT(&opt, &Tr, &Pr, &omega, &x, &phase, o, o + 1, o + 2, o + 3, o + 4, o + 5, o + 6,
                     o + 7, o + 8, o + 9, o + 10, o + 11, o + 12, o + 13, o + 14, o + 15, o + 16, o + 17,
                     o + 18, o + 19, o + 20, o + 21, o + 22, o + 23, o + 24, o + 25, o + 26, o + 27, o + 28,
                     o + 29, o + 30, o + 31);
        double all[36] = {Tr, Pr, x, double(phase)};
        std::memcpy(all + 4, out, sizeof out);
        if (f == 0) {
          std::memcpy(first, all, sizeof all);
          EXPECT_NE(phase, 0) << "option " << option << " given " << given;
        } else {
          EXPECT_TRUE(same_bits(all, first, 36)) << "option " << option << " given " << given << " fill " << fill;
        }
      }
    }
  }
  for (double Tr0 : {0.8, 1.0, 1.5}) {
    double first[15];
    for (int f = 0; f < 3; ++f) {
      const double fill = kFillers[f];
      double Tr = Tr0, Pr = 0.9, omega = 0.2, v[12];
      for (double &o : v) o = fill;
      int32_t phase = f == 0 ? 0 : 5;
      ZMTP_EXPORT(&Tr, &Pr, &omega, &phase, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7, v + 8,
                  v + 9, v + 10, v + 11);
      double all[15] = {Tr, Pr, double(phase)};
      std::memcpy(all + 3, v, sizeof v);
      if (f == 0) std::memcpy(first, all, sizeof all);
      else EXPECT_TRUE(same_bits(all, first, 15)) << "Tr " << Tr0 << " fill " << fill;
    }
  }
  for (int32_t model : {1, 2, 3}) {
    double first[3];
    for (int f = 0; f < 3; ++f) {
      int32_t m = model, fluid = 4;
      double c[3] = {kFillers[f], kFillers[f], kFillers[f]};
      CRITX(&m, &fluid, c, c + 1, c + 2);
      if (f == 0) std::memcpy(first, c, sizeof c);
      else EXPECT_TRUE(same_bits(c, first, 3)) << "model " << model << " fill " << kFillers[f];
    }
  }
}
