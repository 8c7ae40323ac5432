// Every state computed twice on a fresh thread: the thread's first call into
// the library must give bit for bit what its repeat gives.  A thread's first
// call is where a library opened at run time first reaches its per-thread
// blocks, so the program is built twice: linked to the shared library, and
// (BRIMO_OPEN_AT_RUN_TIME) not linked to it, opening it with dlopen as an
// outside caller would.  Usage: first_call_test [library path]; prints the
// calls that differ and exits with 1 when there is any.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "brimo_codes.h"
#include "brimo_tables.h"

#include "../../tools/opened_exports.h"

namespace {

// The exports, reached either way.
using brimo_tools::Exports;

#ifdef BRIMO_OPEN_AT_RUN_TIME
bool open_exports(const char *path, Exports &e) { return brimo_tools::OpenExports(path, e); }
#else
bool open_exports(const char *, Exports &e) {
  e = Exports{&STEAMX, &FREONX,   &ARPETX,      &CRITX,        &NGASX,
              &AIRX,   &PSYCHROX, &ZMTP_EXPORT, &ZMTPX_EXPORT, &PROCESSX};
  return true;
}
#endif

Exports ex;

// One call's arguments after the call, as bytes, and whether it succeeded.
struct Outcome {
  std::vector<unsigned char> bytes;
  bool success = false;
};

template <typename Record>
Outcome outcome(const Record &r, bool success) {
  Outcome o;
  o.bytes.resize(sizeof r);
  std::memcpy(o.bytes.data(), &r, sizeof r);
  o.success = success;
  return o;
}

struct Case {
  std::string name;
  std::function<Outcome()> call;  // one call from the same given values
};

// ---- the real-fluid families ------------------------------------------------
enum class Family { kWater, kRefrigerant, kMultiFluid };

struct FluidState {
  int32_t fluid = 0, job = 1, unit = BRIMO_UNIT_SI_MASS;
  double P = 0, v = 0, T = 0, u = 0, h = 0, s = 0, x = 0;
  int32_t phase = 0, status = -1;
};

void fluid_call(Family family, FluidState &a) {
  switch (family) {
    case Family::kWater:
      ex.steamx(&a.job, &a.unit, &a.P, &a.v, &a.T, &a.u, &a.h, &a.s, &a.x, &a.phase, &a.status);
      break;
    case Family::kRefrigerant:
      ex.freonx(&a.fluid, &a.job, &a.unit, &a.P, &a.v, &a.T, &a.u, &a.h, &a.s, &a.x, &a.phase,
                &a.status);
      break;
    case Family::kMultiFluid:
      ex.arpetx(&a.fluid, &a.job, &a.unit, &a.P, &a.v, &a.T, &a.u, &a.h, &a.s, &a.x, &a.phase,
                &a.status);
      break;
  }
}

// The calls that build the cases run on a thread of their own, twice, and
// keep the repeat: their values must not depend on what is being tested.
template <typename Fn>
void settled(Fn &&fn) {
  std::thread([&] {
    fn();
    fn();
  }).join();
}

FluidState settled_state(Family family, FluidState given) {
  FluidState out;
  settled([&] {
    out = given;
    fluid_call(family, out);
  });
  return out;
}

const char *family_name(Family family) {
  return family == Family::kWater ? "STEAMX" : family == Family::kRefrigerant ? "FREONX" : "ARPETX";
}

void add_fluid_case(std::vector<Case> &cases, Family family, const FluidState &given) {
  char name[200];
  std::snprintf(name, sizeof name, "%s fluid %d job %d P=%.9g v=%.9g T=%.9g h=%.9g s=%.9g x=%g",
                family_name(family), given.fluid, given.job, given.P, given.v, given.T, given.h,
                given.s, given.x);
  cases.push_back({name, [family, given] {
                     FluidState a = given;
                     fluid_call(family, a);
                     return outcome(a, a.status == 0 && a.phase != BRIMO_PHASE_NONE);
                   }});
}

// The pair of `job` taken from a computed state.
FluidState pair_of(const FluidState &state, int32_t job) {
  FluidState q;
  q.fluid = state.fluid;
  q.unit = state.unit;
  q.job = job;
  if (job <= BRIMO_JOB_TX) q.T = state.T;
  else q.P = state.P;
  if (job == BRIMO_JOB_TV || job == BRIMO_JOB_PV) q.v = state.v;
  if (job == BRIMO_JOB_TS || job == BRIMO_JOB_PS) q.s = state.s;
  if (job == BRIMO_JOB_PH) q.h = state.h;
  return q;
}

// (T, P) states (liquid, vapour, dense fluid) and two saturation states; then
// every other job from each of them.
void add_fluid_cases(std::vector<Case> &cases, Family family, int32_t fluid,
                     const std::vector<std::pair<double, double>> &tp, double Tsat, double Psat) {
  std::vector<FluidState> states;
  for (const auto &[T, P] : tp) {
    FluidState g;
    g.fluid = fluid;
    g.T = T;
    g.P = P;
    add_fluid_case(cases, family, g);
    states.push_back(settled_state(family, g));
  }
  FluidState t;
  t.fluid = fluid;
  t.job = BRIMO_JOB_TX;
  t.T = Tsat;
  t.x = 0.4;
  add_fluid_case(cases, family, t);
  states.push_back(settled_state(family, t));
  FluidState p;
  p.fluid = fluid;
  p.job = BRIMO_JOB_PX;
  p.P = Psat;
  p.x = 1.0;
  add_fluid_case(cases, family, p);
  states.push_back(settled_state(family, p));
  for (const FluidState &state : states)
    for (int32_t job = BRIMO_JOB_TV; job <= BRIMO_JOB_PS; ++job)
      if (job != BRIMO_JOB_TX) add_fluid_case(cases, family, pair_of(state, job));
}

struct Crit {
  double Pc = 0, vc = 0, Tc = 0;
};

Crit crit(int32_t model, int32_t fluid) {
  Crit c;
  settled([&] { ex.critx(&model, &fluid, &c.Pc, &c.vc, &c.Tc); });
  return c;
}

// A fluid of the refrigerant or multi-fluid family, placed by its critical
// point (T in C).
void add_family_fluid(std::vector<Case> &cases, Family family, int32_t model, int32_t fluid) {
  const Crit c = crit(model, fluid);
  const double Tc = c.Tc - BRIMO_ZERO_CELSIUS_K;
  add_fluid_cases(cases, family, fluid,
                  {{0.78 * c.Tc - BRIMO_ZERO_CELSIUS_K, 0.6 * c.Pc},
                   {0.9 * c.Tc - BRIMO_ZERO_CELSIUS_K, 0.1 * c.Pc},
                   {Tc + 0.2 * c.Tc, 1.3 * c.Pc}},
                  0.85 * c.Tc - BRIMO_ZERO_CELSIUS_K, 0.3 * c.Pc);
}

// ---- the other models --------------------------------------------------------
struct GasState {
  int32_t species = 0, input = 1, scale = 1;
  double T = 0, u = 0, h = 0, s0 = 0, M = 0, R = 0, Pref = 0;
  int32_t status = -1;
};

void add_gas_cases(std::vector<Case> &cases) {
  for (int32_t species = 1; species <= 12; ++species) {
    GasState g;
    g.species = species;
    g.T = 700.0;
    GasState state;
    settled([&] {
      state = g;
      ex.ngasx(&state.species, &state.input, &state.scale, &state.T, &state.u, &state.h,
               &state.s0, &state.M, &state.R, &state.Pref, &state.status);
    });
    for (int32_t input = 1; input <= 3; ++input) {
      GasState q = g;
      q.input = input;
      q.T = input == 1 ? state.T : 0.0;
      q.h = input == 2 ? state.h : 0.0;
      q.s0 = input == 3 ? state.s0 : 0.0;
      cases.push_back({"NGASX species " + std::to_string(species) + " input " + std::to_string(input),
                       [q] {
                         GasState a = q;
                         ex.ngasx(&a.species, &a.input, &a.scale, &a.T, &a.u, &a.h, &a.s0, &a.M,
                                  &a.R, &a.Pref, &a.status);
                         return outcome(a, a.status == 0);
                       }});
    }
  }
}

struct AirState {
  int32_t input = 1, scale = 1, basis = 1;
  double T = 0, u = 0, h = 0, s0 = 0, Pr = 0, vr = 0, M = 0, R = 0;
  int32_t status = -1;
};

void air_call(AirState &a) {
  ex.airx(&a.input, &a.scale, &a.basis, &a.T, &a.u, &a.h, &a.s0, &a.Pr, &a.vr, &a.M, &a.R,
          &a.status);
}

void add_air_cases(std::vector<Case> &cases) {
  for (int32_t basis = 1; basis <= 2; ++basis) {
    AirState g;
    g.basis = basis;
    g.T = 450.0;
    AirState state;
    settled([&] {
      state = g;
      air_call(state);
    });
    for (int32_t input = 1; input <= 6; ++input) {
      AirState q = g;
      q.input = input;
      const double given[6] = {state.T, state.u, state.h, state.s0, state.Pr, state.vr};
      double *slot[6] = {&q.T, &q.u, &q.h, &q.s0, &q.Pr, &q.vr};
      *slot[0] = 0.0;
      *slot[input - 1] = given[input - 1];
      cases.push_back({"AIRX basis " + std::to_string(basis) + " input " + std::to_string(input), [q] {
                         AirState a = q;
                         air_call(a);
                         return outcome(a, a.status == 0);
                       }});
    }
  }
}

struct MoistState {
  int32_t job = 2, unit = 1;
  float T = 0, Twet = 0, P = 0.101325f, ht = 0, w = 0, phi = 0, Tdew = 0, omf = 0, ha = 0, sa = 0,
        hv = 0, sv = 0, Yv = 0, st = 0, Pv = 0, Pa = 0, Rmix = 0, v = 0;
  int32_t status = -1;
};

void moist_call(MoistState &a) {
  ex.psychrox(&a.job, &a.unit, &a.T, &a.Twet, &a.P, &a.ht, &a.w, &a.phi, &a.Tdew, &a.omf, &a.ha,
              &a.sa, &a.hv, &a.sv, &a.Yv, &a.st, &a.Pv, &a.Pa, &a.Rmix, &a.v, &a.status);
}

void add_moist_air_cases(std::vector<Case> &cases) {
  MoistState g;
  g.T = 30.0f;
  g.phi = 40.0f;
  MoistState state;
  settled([&] {
    state = g;
    moist_call(state);
  });
  // The given pairs of jobs 1..8: (T, w) (T, phi) (T, Twet) (T, ht) (ht, w)
  // (ht, phi) (w, phi) (T, Tdew).
  for (int32_t job = 1; job <= 8; ++job) {
    MoistState q;
    q.job = job;
    q.P = state.P;
    const bool givesT = job <= 4 || job == 8;
    if (givesT) q.T = state.T;
    if (job == 1 || job == 5 || job == 7) q.w = state.w;
    if (job == 2 || job == 6 || job == 7) q.phi = state.phi;
    if (job == 3) q.Twet = state.Twet;
    if (job == 4 || job == 5 || job == 6) q.ht = state.ht;
    if (job == 8) q.Tdew = state.Tdew;
    cases.push_back({"PSYCHROX job " + std::to_string(job), [q] {
                       MoistState a = q;
                       moist_call(a);
                       return outcome(a, a.status == 0);
                     }});
  }
}

struct ChartState {
  double Tr = 0, Pr = 0, omega = 0;
  int32_t phase = -1;
  double out[12] = {};
};

struct ChartSatState {
  int32_t option = 1;
  double Tr = 0, Pr = 0, omega = 0, x = 0.5;
  int32_t phase = -1;
  double out[32] = {};
};

void add_chart_cases(std::vector<Case> &cases) {
  const double states[][3] = {{1.2, 2.0, 0.1}, {0.7, 0.02, 0.2}, {0.7, 5.0, 0.3}, {3.0, 8.0, 0.0}};
  for (const auto &s : states) {
    ChartState q;
    q.Tr = s[0];
    q.Pr = s[1];
    q.omega = s[2];
    char name[100];
    std::snprintf(name, sizeof name, "ZMTP_EXPORT Tr=%g Pr=%g omega=%g", s[0], s[1], s[2]);
    cases.push_back({name, [q] {
                       ChartState a = q;
                       double *o = a.out;
                       ex.zmtp(&a.Tr, &a.Pr, &a.omega, &a.phase, o, o + 1, o + 2, o + 3, o + 4,
                               o + 5, o + 6, o + 7, o + 8, o + 9, o + 10, o + 11);
                       return outcome(a, a.phase != BRIMO_PHASE_NONE);
                     }});
  }
  const double sat[][3] = {{1, 0.7, 0.0}, {1, 0.95, 0.4}, {2, 0.3, 0.1}, {2, 0.9, 0.25}};
  for (const auto &s : sat) {
    ChartSatState q;
    q.option = static_cast<int32_t>(s[0]);
    (q.option == 1 ? q.Tr : q.Pr) = s[1];
    q.omega = s[2];
    char name[100];
    std::snprintf(name, sizeof name, "ZMTPX_EXPORT option %d at %g omega=%g", q.option, s[1], s[2]);
    cases.push_back({name, [q] {
                       ChartSatState a = q;
                       double *o = a.out;
                       ex.zmtpx(&a.option, &a.Tr, &a.Pr, &a.omega, &a.x, &a.phase, o, o + 1, o + 2,
                                o + 3, o + 4, o + 5, o + 6, o + 7, o + 8, o + 9, o + 10, o + 11,
                                o + 12, o + 13, o + 14, o + 15, o + 16, o + 17, o + 18, o + 19,
                                o + 20, o + 21, o + 22, o + 23, o + 24, o + 25, o + 26, o + 27,
                                o + 28, o + 29, o + 30, o + 31);
                       return outcome(a, a.phase != BRIMO_PHASE_NONE);
                     }});
  }
}

struct ProcessState {
  int32_t kind = 2, selector = 1, unused = 0;  // constant pressure, T2 given
  double n = 1.3, B = 0.0;
  double T1 = 0, v1 = 0, P1 = 0, u1 = 0, h1 = 0, s1 = 0;
  double T2 = 0, v2 = 0, P2 = 0, u2 = 0, h2 = 0, s2 = 0;
  double W = 0, Q = 0, Wflow = 0, Qflow = 0;
  double Pp[50] = {}, vp[50] = {}, Tp[50] = {}, sp[50] = {};
  int32_t model = 0, fluid = 0, status = -1;
};

// One heating at constant pressure per model (1 multi-fluid, 2 refrigerant,
// 3 water, 4 ideal gas, 5 air), state 1 from the model's own export where it
// has one.
void add_process_cases(std::vector<Case> &cases) {
  struct Heating {
    int32_t model, fluid;
    double P, T1, T2;
  };
  const Heating heatings[] = {
      {1, 2, 0.2, 0.0, 50.0}, {2, 2, 0.2, 0.0, 50.0}, {3, 0, 1.0, 200.0, 300.0},
      {4, 5, 0.1, 300.0, 600.0}, {5, 0, 0.1, 300.0, 600.0}};
  for (const Heating &heating : heatings) {
    ProcessState q;
    q.model = heating.model;
    q.fluid = heating.fluid;
    q.T1 = heating.T1;
    q.P1 = heating.P;
    q.P2 = heating.P;
    q.T2 = heating.T2;
    q.v1 = 1.0;
    if (heating.model <= 3) {
      const Family family = heating.model == 1   ? Family::kMultiFluid
                            : heating.model == 2 ? Family::kRefrigerant
                                                 : Family::kWater;
      FluidState g;
      g.fluid = heating.fluid;
      g.T = heating.T1;
      g.P = heating.P;
      const FluidState s = settled_state(family, g);
      q.v1 = s.v;
      q.u1 = s.u;
      q.h1 = s.h;
      q.s1 = s.s;
    }
    cases.push_back({"PROCESSX model " + std::to_string(heating.model), [q] {
                       ProcessState a = q;
                       ex.processx(&a.kind, &a.selector, &a.unused, &a.n, &a.B, &a.T1, &a.v1, &a.P1,
                                   &a.u1, &a.h1, &a.s1, &a.T2, &a.v2, &a.P2, &a.u2, &a.h2, &a.s2,
                                   &a.W, &a.Q, &a.Wflow, &a.Qflow, a.Pp, a.vp, a.Tp, a.sp, &a.model,
                                   &a.fluid, &a.status);
                       return outcome(a, a.status == 0);
                     }});
  }
}

void add_critical_cases(std::vector<Case> &cases) {
  for (int32_t model = 1; model <= 3; ++model)
    cases.push_back({"CRITX model " + std::to_string(model), [model] {
                       int32_t m = model, fluid = 1;
                       Crit c;
                       ex.critx(&m, &fluid, &c.Pc, &c.vc, &c.Tc);
                       return outcome(c, c.Tc > 0.0);
                     }});
}

// ---- a thread's history -------------------------------------------------------
// Calls next to the critical point of every real fluid (where the
// multi-fluid saturation needs per-thread work the first time it reaches a
// fluid's top): each call alone on a fresh thread must give what a thread
// that has already made every call of the sweep gives.  A refusal is a
// result here like any other.
std::vector<Case> near_critical_sweep() {
  std::vector<Case> cases;
  const double below_tc[] = {1e-2, 1e-4, 1e-6, 1e-9};
  const double qualities[] = {0.0, 1.0};
  // Stretches of v / vc at Pc: every fluid's, and a finer one of carbon
  // dioxide's, where the search along job 1's states takes nearly all of a
  // call's work limit (a top found within the limit tipped calls there into
  // a refusal).
  struct Stretch {
    Family family;
    int32_t fluid;  // 0: every fluid of the family
    double from, step;
    int count;
  };
  constexpr int32_t kCarbonDioxide = 13;
  const Stretch stretches[] = {{Family::kWater, 0, 0.9, 0.0025, 81},
                               {Family::kRefrigerant, 0, 0.9, 0.0025, 81},
                               {Family::kMultiFluid, 0, 0.9, 0.0025, 81},
                               {Family::kMultiFluid, kCarbonDioxide, 0.97, 0.0001, 151}};
  struct Members {
    Family family;
    int32_t model, first, last;  // CRITX's model; fluid numbers
  };
  const Members families[] = {{Family::kWater, 3, 0, 0}, {Family::kRefrigerant, 2, 1, 12}, {Family::kMultiFluid, 1, 1, 28}};
  for (const Members &m : families)
    for (int32_t fluid = m.first; fluid <= m.last; ++fluid) {
      const Crit c = crit(m.model, fluid);
      for (const double d : below_tc)
        for (const double x : qualities) {
          FluidState g;
          g.fluid = fluid;
          g.unit = BRIMO_UNIT_SI_MOLE;  // T in K
          g.job = BRIMO_JOB_TX;
          g.T = c.Tc * (1.0 - d);
          g.x = x;
          add_fluid_case(cases, m.family, g);
        }
      for (const Stretch &stretch : stretches) {
        if (stretch.family != m.family || (stretch.fluid != 0 && stretch.fluid != fluid)) continue;
        for (int i = 0; i < stretch.count; ++i) {
          FluidState g;
          g.fluid = fluid;
          g.job = BRIMO_JOB_PV;
          g.P = c.Pc;
          g.v = c.vc * (stretch.from + stretch.step * i);
          add_fluid_case(cases, m.family, g);
        }
      }
    }
  return cases;
}

// The sweep's calls each on a fresh thread against a warm thread's repeat;
// prints the calls that differ and returns their number.
int fresh_against_warm(const std::vector<Case> &cases) {
  std::vector<Outcome> warm(cases.size());
  std::thread([&] {
    for (const Case &c : cases) c.call();
    for (size_t i = 0; i < cases.size(); ++i) warm[i] = cases[i].call();
  }).join();
  int differ = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    Outcome fresh;
    std::thread([&] { fresh = cases[i].call(); }).join();
    if (fresh.bytes != warm[i].bytes || fresh.success != warm[i].success) {
      ++differ;
      std::printf("a fresh thread differs from a warm one: %s (%s, warm %s)\n",
                  cases[i].name.c_str(), fresh.success ? "success" : "refused",
                  warm[i].success ? "success" : "refused");
    }
  }
  std::printf("%zu calls on fresh threads, %d differ from a warm thread\n", cases.size(), differ);
  return differ;
}

}  // namespace

int main(int argc, char **argv) {
  const char *path = argc > 1 ? argv[1] : BRIMO_TABLES_SO;
  if (!open_exports(path, ex)) return 2;

  std::vector<Case> cases;
  // Water: the states of a thread's first call seen wrong from a library
  // opened at run time, then every job from liquid, vapour, dense fluid and
  // saturation states.
  add_fluid_cases(cases, Family::kWater, 0, {{150.0, 5.0}, {250.0, 1.0}, {500.0, 30.0}}, 100.0, 1.0);
  for (const auto &[T, P] : std::vector<std::pair<double, double>>{
           {20.0, 0.1}, {370.0, 22.0}, {1000.0, 50.0}}) {
    FluidState g;
    g.T = T;
    g.P = P;
    add_fluid_case(cases, Family::kWater, g);
  }
  for (int32_t fluid = 1; fluid <= 12; ++fluid)
    add_family_fluid(cases, Family::kRefrigerant, 2, fluid);
  for (int32_t fluid = 1; fluid <= 28; ++fluid)
    add_family_fluid(cases, Family::kMultiFluid, 1, fluid);
  add_gas_cases(cases);
  add_air_cases(cases);
  add_moist_air_cases(cases);
  add_chart_cases(cases);
  add_process_cases(cases);
  add_critical_cases(cases);

  int differ = 0, refused = 0;
  for (const Case &c : cases) {
    Outcome first, repeat;
    std::thread([&] {
      first = c.call();
      repeat = c.call();
    }).join();
    if (first.bytes != repeat.bytes || first.success != repeat.success) {
      ++differ;
      std::printf("first call differs from its repeat: %s (%s, then %s)\n", c.name.c_str(),
                  first.success ? "success" : "refused", repeat.success ? "success" : "refused");
    } else if (!repeat.success) {
      ++refused;
      std::printf("refused (no state to compare): %s\n", c.name.c_str());
    }
  }
  std::printf("%zu states, %d differ, %d refused\n", cases.size(), differ, refused);
  const int history = fresh_against_warm(near_critical_sweep());
  return differ == 0 && refused == 0 && history == 0 ? 0 : 1;
}
