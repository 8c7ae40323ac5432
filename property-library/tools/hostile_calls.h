// Hostile and random calls of every export of the library, with the checks
// every call must pass:
//  - a success is a physical state: every value the call computes finite,
//    T above 0 K, P and v positive, a quality in 0..1 under a two-phase code,
//    a positive Z on the charts, a relative humidity in 0..100 %;
//  - a refused call leaves every argument as the caller passed it (compared
//    byte for byte, so a NaN must come back with its own bits);
//  - status and phase codes are those the family documents;
//  - nothing is written to standard output.
// Used by the short test in the suite and by the tool `brimo_hostile`, which
// runs the long form by hand.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "brimo_codes.h"
#include "brimo_tables.h"

namespace brimo_hostile {

// Fault classes; every one of them must stay at zero.
enum Fault {
  kNotFinite,          // a success with a computed value that is not a finite number
  kNotPhysical,        // a success that is no physical state
  kChangedOnRefusal,   // a refused call that changed one of its arguments
  kUnknownCode,        // a status or phase code the family does not have
  kRoundTripMismatch,  // a pair taken from a state gives another state
  kFaultClasses
};

inline const char *fault_name(int fault) {
  static const char *const kNames[kFaultClasses] = {
      "value not finite under success", "no physical state under success",
      "argument changed by a refused call", "unknown status or phase code",
      "round trip to another state"};
  return kNames[fault];
}

struct Counts {
  int64_t calls = 0;
  int64_t successes = 0;
  int64_t refusals = 0;
  int64_t faults[kFaultClasses] = {};
  int64_t printed_bytes = 0;
  double slowest_call_ms = 0.0;
  std::string slowest_call;
  std::vector<std::string> examples;  // the first faults, described

  int64_t total_faults() const {
    int64_t n = printed_bytes > 0 ? 1 : 0;
    for (int64_t f : faults) n += f;
    return n;
  }
};

// The unit code's temperature in kelvin (1 C, 2 K, 3 F, 4 R).
inline double kelvin(int unit, double T) {
  switch (unit) {
    case 1: return T + BRIMO_ZERO_CELSIUS_K;
    case 2: return T;
    case 3: return (T - 32.0) / 1.8 + BRIMO_ZERO_CELSIUS_K;
    default: return T / 1.8;
  }
}

class Hostile {
 public:
  explicit Hostile(uint64_t seed) : rng_(seed) {}

  // Runs `calls` calls (a round trip counts as its calls) and returns the
  // counts.  Standard output is caught for the whole run.
  Counts run(int64_t calls) {
    counts_ = Counts{};
    std::fflush(stdout);
    std::cout.flush();
    FILE *caught = std::tmpfile();
    const int saved = dup(1);
    if (caught) dup2(fileno(caught), 1);
    while (counts_.calls < calls) one_call();
    std::fflush(stdout);
    std::cout.flush();
    if (caught) {
      dup2(saved, 1);
      std::fseek(caught, 0, SEEK_END);
      counts_.printed_bytes = std::ftell(caught);
      std::fclose(caught);
    }
    close(saved);
    return counts_;
  }

 private:
  // ---- values ---------------------------------------------------------------
  double uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng_); }
  int pick(int n) { return std::uniform_int_distribution<>(0, n - 1)(rng_); }
  bool chance(double p) { return uniform(0.0, 1.0) < p; }

  double special() {
    constexpr double kSpecial[] = {0.0,
                                   -0.0,
                                   1.0,
                                   -1.0,
                                   0.5,
                                   2.0,
                                   1e-6,
                                   -BRIMO_ZERO_CELSIUS_K,
                                   -459.67,
                                   std::numeric_limits<double>::quiet_NaN(),
                                   -std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::max(),
                                   -std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::min(),
                                   -std::numeric_limits<double>::min(),
                                   std::numeric_limits<double>::denorm_min(),
                                   -std::numeric_limits<double>::denorm_min(),
                                   1e-300,
                                   1e300,
                                   3.4028234663852886e38,
                                   1e20};
    return kSpecial[pick(sizeof kSpecial / sizeof kSpecial[0])];
  }
  // Any real: a special value, a number in an engineering range, or a
  // random magnitude of either sign.
  double real() {
    const int kind = pick(10);
    if (kind < 3) return special();
    if (kind < 7) return uniform(-500.0, 3000.0);
    const double magnitude = std::pow(10.0, uniform(-320.0, 308.0));
    return chance(0.5) ? magnitude : -magnitude;
  }
  float real32() {
    const int kind = pick(10);
    if (kind < 3) {
      constexpr float kSpecial[] = {0.0f,
                                    -0.0f,
                                    1.0f,
                                    100.0f,
                                    -459.67f,
                                    std::numeric_limits<float>::quiet_NaN(),
                                    std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity(),
                                    std::numeric_limits<float>::max(),
                                    -std::numeric_limits<float>::max(),
                                    std::numeric_limits<float>::denorm_min(),
                                    1e20f,
                                    1e-30f};
      return kSpecial[pick(sizeof kSpecial / sizeof kSpecial[0])];
    }
    if (kind < 7) return static_cast<float>(uniform(-100.0, 300.0));
    const double magnitude = std::pow(10.0, uniform(-45.0, 38.5));
    return static_cast<float>(chance(0.5) ? magnitude : -magnitude);
  }
  // A code: mostly in [lo, hi], sometimes one beyond, sometimes extreme.
  int32_t code(int lo, int hi) {
    const int kind = pick(10);
    if (kind < 7) return lo + pick(hi - lo + 1);
    if (kind < 9) return chance(0.5) ? lo - 1 : hi + 1;
    constexpr int32_t kExtreme[] = {std::numeric_limits<int32_t>::min(),
                                    std::numeric_limits<int32_t>::max(), -1, 0, 77};
    return kExtreme[pick(5)];
  }

  // ---- recording ------------------------------------------------------------
  void fault(Fault f, const std::string &what) {
    ++counts_.faults[f];
    if (counts_.examples.size() < 20)
      counts_.examples.push_back(std::string(fault_name(f)) + ": " + what);
  }
  // A success's values must all be finite numbers.
  template <typename Values>
  bool finite_or_fault(const Values &values, const std::string &what) {
    for (double value : values)
      if (!std::isfinite(value)) {
        fault(kNotFinite, what);
        return false;
      }
    return true;
  }
  // A refused call's record must be as it was passed, but for its status.
  template <typename Record>
  void unchanged_or_fault(Record expect, const Record &now, const std::string &what) {
    expect.status = now.status;
    if (std::memcmp(&expect, &now, sizeof now) != 0) fault(kChangedOnRefusal, what);
  }

  // Runs one call; true when it was the slowest so far (the caller then
  // names it).
  template <typename Call>
  bool timed(Call &&call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    ++counts_.calls;
    if (took.count() <= counts_.slowest_call_ms) return false;
    counts_.slowest_call_ms = took.count();
    return true;
  }

  // ---- the real-fluid families ----------------------------------------------
  struct Fluid {
    int32_t family;  // 0 water, 1 refrigerants, 2 multi-fluid, 3 multi-fluid test entry
    int32_t fluid, job, unit;
    double P, v, T, u, h, s, x;
    int32_t phase, status;

    std::string describe() const {
      char text[320];
      std::snprintf(text, sizeof text,
                    "family %d fluid %d job %d unit %d P=%.17g v=%.17g T=%.17g u=%.17g "
                    "h=%.17g s=%.17g x=%.17g phase %d status %d",
                    family, fluid, job, unit, P, v, T, u, h, s, x, phase, status);
      return text;
    }
  };

  void call(Fluid &a) {
    const Fluid passed = a;
    const bool slowest = timed([&] {
      switch (a.family) {
        case 0:
          STEAMX(&a.job, &a.unit, &a.P, &a.v, &a.T, &a.u, &a.h, &a.s, &a.x, &a.phase, &a.status);
          break;
        case 1:
          FREONX(&a.fluid, &a.job, &a.unit, &a.P, &a.v, &a.T, &a.u, &a.h, &a.s, &a.x, &a.phase,
                 &a.status);
          break;
        case 2:
          ARPETX(&a.fluid, &a.job, &a.unit, &a.P, &a.v, &a.T, &a.u, &a.h, &a.s, &a.x, &a.phase,
                 &a.status);
          break;
        default:
          ARPETXTEST(&a.fluid, &a.job, &a.unit, &a.P, &a.v, &a.T, &a.u, &a.h, &a.s, &a.x,
                     &a.phase, &a.status);
          break;
      }
    });
    if (slowest) counts_.slowest_call = passed.describe();
  }

  // Checks one real-fluid call against what was passed; true for a success.
  bool check(const Fluid &before, const Fluid &a) {
    const int32_t refusal_status[4] = {1, 4, 0, before.status};
    bool refused;
    if (a.family == 3 && a.status != before.status) {
      fault(kChangedOnRefusal, "ARPETXTEST wrote its status: " + a.describe());
      return false;
    }
    if (a.family >= 2) {
      refused = a.phase == 0;
      if (a.family == 2 && a.status != 0) fault(kUnknownCode, a.describe());
    } else {
      refused = a.status != 0;
      if (refused && a.status != refusal_status[a.family]) fault(kUnknownCode, a.describe());
    }
    if (refused) {
      ++counts_.refusals;
      if (a.phase != 0) fault(kUnknownCode, a.describe());
      // Everything but the phase and status as passed.
      Fluid expect = before;
      expect.phase = a.phase;
      expect.status = a.status;
      if (std::memcmp(&expect, &a, sizeof a) != 0)
        fault(kChangedOnRefusal, before.describe() + " -> " + a.describe());
      return false;
    }
    ++counts_.successes;
    const int max_phase = a.family == 0 ? 9 : 6;
    if (a.phase < 1 || a.phase > max_phase || a.phase == 7) fault(kUnknownCode, a.describe());
    if (a.job != before.job || a.unit != before.unit || a.fluid != before.fluid)
      fault(kChangedOnRefusal, "a code argument was rewritten: " + a.describe());
    // Saturated liquid or vapour and the mixtures carry a quality (job 1
    // marks a single-phase state, the water family's solid included, with
    // x = 2).
    const bool two_phase = (a.phase >= 3 && a.phase <= 5) || a.phase == 9;
    const double computed[6] = {a.P, a.v, a.T, a.u, a.h, a.s};
    if (!finite_or_fault(computed, before.describe() + " -> " + a.describe())) return true;
    if (!(kelvin(a.unit, a.T) > 0.0 && a.P > 0.0 && a.v > 0.0) ||
        (two_phase && !(a.x >= 0.0 && a.x <= 1.0)))
      fault(kNotPhysical, before.describe() + " -> " + a.describe());
    return true;
  }

  // True when the call wrote back a given value of its pair.
  static bool held(const Fluid &before, const Fluid &a) {
    const double given[8][2] = {{a.T, a.P}, {a.T, a.v}, {a.T, a.s}, {a.T, a.x},
                                {a.P, a.v}, {a.P, a.h}, {a.P, a.s}, {a.P, a.x}};
    const double passed[8][2] = {{before.T, before.P}, {before.T, before.v}, {before.T, before.s},
                                 {before.T, before.x}, {before.P, before.v}, {before.P, before.h},
                                 {before.P, before.s}, {before.P, before.x}};
    const int j = a.job - 1;
    return given[j][0] != passed[j][0] || given[j][1] != passed[j][1];
  }

  Fluid hostile_fluid(int family) {
    Fluid a{};
    a.family = family;
    a.fluid = family == 1 ? code(1, 12) : code(1, 28);
    a.job = code(1, 8);
    a.unit = code(1, 4);
    a.P = real(), a.v = real(), a.T = real(), a.u = real(), a.h = real(), a.s = real();
    a.x = chance(0.5) ? uniform(-0.2, 1.2) : real();
    a.phase = -7;
    a.status = -7;
    return a;
  }

  // A state from (T, P) in the unit's scale, then every other pair taken
  // from it: each must come back as a state, and a single-phase one must be
  // the same state.
  void round_trip(int family) {
    Fluid a{};
    a.family = family;
    a.fluid = family == 1 ? 1 + pick(12) : 1 + pick(28);
    a.unit = 1 + pick(4);
    a.job = 1;
    const double TK = std::pow(10.0, uniform(std::log10(60.0), std::log10(2000.0)));
    const double PMPa = std::pow(10.0, uniform(-5.0, 2.5));
    switch (a.unit) {
      case 1: a.T = TK - BRIMO_ZERO_CELSIUS_K; break;
      case 2: a.T = TK; break;
      case 3: a.T = (TK - BRIMO_ZERO_CELSIUS_K) * 1.8 + 32.0; break;
      default: a.T = TK * 1.8; break;
    }
    a.P = a.unit >= 3 ? PMPa / 0.00689475729318 : PMPa;
    a.x = 0.5;
    a.phase = a.status = -7;
    Fluid before = a;
    call(a);
    if (!check(before, a)) return;
    const Fluid state = a;
    const bool single = state.phase == 1 || state.phase == 2 || state.phase == 6;
    for (int32_t job = 2; job <= 8; ++job) {
      if (!single && job != 4 && job != 8) continue;
      Fluid b = state;
      b.job = job;
      b.phase = b.status = -7;
      if (job == 4 || job == 8) b.x = chance(0.5) ? uniform(0.0, 1.0) : (chance(0.5) ? 0.0 : 1.0);
      before = b;
      call(b);
      if (!check(before, b) || !single || job == 4 || job == 8) continue;
      // A given value held to the model's range gives another state by
      // design; otherwise the pair must return the state it was taken from.
      if (held(before, b)) continue;
      // Liquid water's density has a maximum (near 4 C at low pressure), so
      // below about 60 C a (P, v) pair belongs to two temperatures.
      if (a.family == 0 && job == 5 && state.phase == 2 && kelvin(state.unit, state.T) < 333.15)
        continue;
      // So is a multi-fluid liquid's where its volume passes a minimum
      // along the isobar (ethanol, ammonia): job 5 answers the warmer of the
      // two, the same pair when job 1 at its T and P has the given v.
      if (a.family == 2 && job == 5 && state.phase == 2 && b.phase == 2 &&
          kelvin(b.unit, b.T) > kelvin(state.unit, state.T)) {
        Fluid twin = state;
        twin.T = b.T;
        twin.phase = twin.status = -7;
        call(twin);
        if (twin.phase == 2 && std::fabs(twin.v - state.v) <= 1e-6 * state.v) continue;
      }
      // T and v identify the state (a liquid's P moves far with the last
      // digit of v).
      const double dT = std::fabs(kelvin(b.unit, b.T) - kelvin(state.unit, state.T));
      const double dv = std::fabs(b.v - state.v);
      // (A compressed liquid's entropy and energy hardly move with P, so
      // its (T, s) may land in the dome next to it: only a state of the
      // same phase is compared.)
      if (b.phase == state.phase &&
          (dT > 1e-4 * kelvin(state.unit, state.T) || dv > 1e-4 * state.v))
        fault(kRoundTripMismatch, state.describe() + " => " + b.describe());
    }
  }

  // ---- the other exports ----------------------------------------------------
  void critx() {
    int32_t model = code(1, 3), fluid = code(1, 28);
    const double sentinel = -12345.0;
    double Pc = sentinel, vc = sentinel, Tc = sentinel;
    timed([&] { CRITX(&model, &fluid, &Pc, &vc, &Tc); });
    const bool written = Pc != sentinel || vc != sentinel || Tc != sentinel;
    if (!written) {
      ++counts_.refusals;
      return;
    }
    ++counts_.successes;
    if (!(std::isfinite(Pc) && std::isfinite(vc) && std::isfinite(Tc)))
      fault(kNotFinite, "CRITX model " + std::to_string(model) + " fluid " + std::to_string(fluid));
    else if (!(Pc > 0 && vc > 0 && Tc > 0))
      fault(kNotPhysical, "CRITX model " + std::to_string(model) + " fluid " + std::to_string(fluid));
  }

  // Explicit padding words, so that whole records compare byte for byte.
  struct Gas {
    int32_t a, b, c, pad;
    double T, u, h, s0, M, R, P3, P4;  // NGASX: M R Pref; AIRX: Pr vr M R
    int32_t status, pad2;
  };
  void ngasx() {
    Gas g{code(1, 12), code(1, 3), code(1, 4), 0, real(), real(), real(), real(), real(),
          real(), real(), real(), -7, 0};
    const Gas before = g;
    const bool slowest = timed([&] { NGASX(&g.a, &g.b, &g.c, &g.T, &g.u, &g.h, &g.s0, &g.M, &g.R, &g.P3, &g.status); });
    gas_check("NGASX", slowest, before, g, {4}, {g.T, g.u, g.h, g.s0, g.M, g.R, g.P3});
  }
  void airx() {
    Gas g{code(1, 6), code(1, 4), code(1, 2), 0, real(), real(), real(), real(), real(),
          real(), real(), real(), -7, 0};
    const Gas before = g;
    const bool slowest = timed([&] {
      AIRX(&g.a, &g.b, &g.c, &g.T, &g.u, &g.h, &g.s0, &g.P3, &g.P4, &g.M, &g.R, &g.status);
    });
    gas_check("AIRX", slowest, before, g, {2, 3}, {g.T, g.u, g.h, g.s0, g.P3, g.P4, g.M, g.R});
  }
  // Statuses 0 and 1 (held to the range) carry a result; `refusals` lists
  // the refusal statuses.  T is in the scale of argument c (NGASX) or b
  // (AIRX), both 1 C, 2 K, 3 F, 4 R.
  void gas_check(const char *name, bool slowest, const Gas &before, const Gas &g,
                 std::initializer_list<int> refusals, std::initializer_list<double> values) {
    char text[200];
    std::snprintf(text, sizeof text, "%s %d %d %d T=%.17g status %d", name, before.a, before.b,
                  before.c, before.T, g.status);
    if (slowest) counts_.slowest_call = text;
    for (int r : refusals)
      if (g.status == r) {
        ++counts_.refusals;
        unchanged_or_fault(before, g, text);
        return;
      }
    if (g.status != 0 && g.status != 1) {
      fault(kUnknownCode, text);
      return;
    }
    ++counts_.successes;
    if (!finite_or_fault(values, text)) return;
    const int scale = name[0] == 'N' ? g.c : g.b;
    if (!(kelvin(scale, g.T) > 0.0)) fault(kNotPhysical, text);
  }

  struct Moist {
    int32_t job, unit;
    float f[18];  // T Twet P ht w phi Tdew omf ha sa hv sv Yv st Pv Pa Rmix v
    int32_t status;
  };
  void psychrox() {
    Moist m{};
    m.job = code(1, 8);
    m.unit = code(1, 2);
    for (float &value : m.f) value = real32();
    if (chance(0.5)) m.f[2] = static_cast<float>(m.unit == 2 ? uniform(1, 100) : uniform(0.01, 1));
    m.status = -7;
    const Moist before = m;
    float *f = m.f;
    const bool slowest = timed([&] {
      PSYCHROX(&m.job, &m.unit, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8],
               &f[9], &f[10], &f[11], &f[12], &f[13], &f[14], &f[15], &f[16], &f[17], &m.status);
    });
    char text[200];
    std::snprintf(text, sizeof text, "PSYCHROX job %d unit %d T=%.9g P=%.9g status %d", before.job,
                  before.unit, before.f[0], before.f[2], m.status);
    if (slowest) counts_.slowest_call = text;
    if (m.status == 2 || m.status == 4) {
      ++counts_.refusals;
      unchanged_or_fault(before, m, text);
      return;
    }
    if (m.status != 0) {
      fault(kUnknownCode, text);
      return;
    }
    ++counts_.successes;
    if (!finite_or_fault(m.f, text)) return;
    const bool english = m.unit == 2;
    const float missing = 3.42132e20f;
    auto above_zero = [&](float t) {
      return t == missing || kelvin(english ? 3 : 1, t) > 0.0;
    };
    const float phi = f[5], w = f[4], Pv = f[14];
    if (!above_zero(f[0]) || !above_zero(f[1]) || !above_zero(f[6]) || !(f[2] > 0) ||
        !(phi >= 0 && phi <= 100) || !(w >= 0) || !(Pv >= 0) || !(f[15] > 0) || !(f[17] > 0))
      fault(kNotPhysical, text);
  }

  void zmtp() {
    double in[3] = {chance(0.5) ? uniform(0.2, 6) : real(), chance(0.5) ? uniform(0, 12) : real(),
                    chance(0.6) ? uniform(-0.5, 1.5) : real()};
    double Tr = in[0], Pr = in[1], omega = in[2], o[12];
    int32_t phase = -7;
    const bool slowest = timed([&] {
      ZMTP_EXPORT(&Tr, &Pr, &omega, &phase, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6],
                  &o[7], &o[8], &o[9], &o[10], &o[11]);
    });
    char text[200];
    std::snprintf(text, sizeof text, "ZMTP Tr=%.17g Pr=%.17g omega=%.17g phase %d", in[0], in[1],
                  in[2], phase);
    if (slowest) counts_.slowest_call = text;
    if (phase == 0) {
      ++counts_.refusals;
      const double now[3] = {Tr, Pr, omega};
      if (std::memcmp(now, in, sizeof in) != 0) fault(kChangedOnRefusal, text);
      return;
    }
    if (phase != 1 && phase != 2 && phase != 5) {
      fault(kUnknownCode, text);
      return;
    }
    ++counts_.successes;
    if (!finite_or_fault(o, text)) return;
    if (!(o[0] > 0 && o[4] > 0)) fault(kNotPhysical, text);
  }

  void zmtpx() {
    int32_t option = code(1, 2), option_in = option;
    double in[4] = {chance(0.5) ? uniform(0.2, 1.2) : real(), chance(0.5) ? uniform(0, 1.2) : real(),
                    chance(0.6) ? uniform(-0.5, 1.5) : real(), chance(0.6) ? uniform(0, 1) : real()};
    double Tr = in[0], Pr = in[1], omega = in[2], x = in[3], o[32];
    int32_t phase = -7;
    const bool slowest = timed([&] {
      ZMTPX_EXPORT(&option, &Tr, &Pr, &omega, &x, &phase, &o[0], &o[1], &o[2], &o[3], &o[4],
                   &o[5], &o[6], &o[7], &o[8], &o[9], &o[10], &o[11], &o[12], &o[13], &o[14],
                   &o[15], &o[16], &o[17], &o[18], &o[19], &o[20], &o[21], &o[22], &o[23],
                   &o[24], &o[25], &o[26], &o[27], &o[28], &o[29], &o[30], &o[31]);
    });
    char text[220];
    std::snprintf(text, sizeof text, "ZMTPX option %d Tr=%.17g Pr=%.17g omega=%.17g x=%.17g phase %d",
                  option_in, in[0], in[1], in[2], in[3], phase);
    if (slowest) counts_.slowest_call = text;
    if (phase == 0) {
      ++counts_.refusals;
      const double now[4] = {Tr, Pr, omega, x};
      if (std::memcmp(now, in, sizeof in) != 0 || option != option_in)
        fault(kChangedOnRefusal, text);
      return;
    }
    if (phase != 1 && phase != 5) {
      fault(kUnknownCode, text);
      return;
    }
    ++counts_.successes;
    if (!finite_or_fault(o, text)) return;
    if (!(o[0] > 0 && o[4] > 0 && o[12] > 0 && o[16] > 0 && o[24] > 0)) fault(kNotPhysical, text);
  }

  struct Process {
    int32_t kind, selector, unused, pad;
    double n, B, state1[6], state2[6], work[4];
    double path[4][50];
    int32_t model, fluid, status, pad2;
  };
  void processx() {
    Process p{};
    p.kind = code(1, 9);
    p.selector = code(1, 6);
    p.unused = code(0, 1);
    p.n = chance(0.5) ? uniform(-2, 3) : real();
    p.B = chance(0.5) ? uniform(-50, 50) : real();
    p.model = code(1, 5);
    p.fluid = code(1, 12);
    // State 1: a water state half of the time (T v P u h s), else anything.
    if (p.model == 3 && chance(0.5)) {
      int32_t job = 1, unit = 1, phase = 0, status = 0;
      double P = std::pow(10.0, uniform(-2, 1.5)), v = 0, T = uniform(0, 800), u = 0, h = 0,
             s = 0, x = 0;
      STEAMX(&job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
      const double s1[6] = {T, v, P, u, h, s};
      std::memcpy(p.state1, s1, sizeof s1);
    } else {
      for (double &value : p.state1) value = chance(0.6) ? uniform(0.01, 500) : real();
    }
    for (double &value : p.state2) value = chance(0.6) ? uniform(0.01, 500) : real();
    for (double &value : p.work) value = -7.0;
    p.status = -7;
    const Process before = p;
    double *s1 = p.state1, *s2 = p.state2, *w = p.work;
    const bool slowest = timed([&] {
      PROCESSX(&p.kind, &p.selector, &p.unused, &p.n, &p.B, &s1[0], &s1[1], &s1[2], &s1[3], &s1[4],
               &s1[5], &s2[0], &s2[1], &s2[2], &s2[3], &s2[4], &s2[5], &w[0], &w[1], &w[2], &w[3],
               p.path[0], p.path[1], p.path[2], p.path[3], &p.model, &p.fluid, &p.status);
    });
    char text[200];
    std::snprintf(text, sizeof text, "PROCESSX kind %d selector %d model %d fluid %d status %d",
                  before.kind, before.selector, before.model, before.fluid, p.status);
    if (slowest) counts_.slowest_call = text;
    if (p.status != 0) {
      ++counts_.refusals;
      if (p.status != 1 && p.status != 2 && p.status != 4) fault(kUnknownCode, text);
      unchanged_or_fault(before, p, text);
      return;
    }
    ++counts_.successes;
    const double computed[10] = {s2[0], s2[1], s2[2], s2[3], s2[4], s2[5], w[0], w[1], w[2], w[3]};
    if (!finite_or_fault(computed, text)) return;
    for (const auto &points : p.path)
      if (!finite_or_fault(points, text)) return;
    bool physical = s2[0] + BRIMO_ZERO_CELSIUS_K > 0 && s2[1] > 0 && s2[2] > 0;
    for (int i = 0; i < 50; ++i) {
      physical = physical && p.path[0][i] > 0 && p.path[1][i] > 0 && p.path[2][i] + BRIMO_ZERO_CELSIUS_K > 0;
    }
    if (!physical) fault(kNotPhysical, text);
  }

  void one_call() {
    switch (pick(16)) {
      case 0: case 1: round_trip(0); break;
      case 2: case 3: round_trip(1); break;
      case 4: case 5: round_trip(2); break;
      case 6: case 7: {
        Fluid a = hostile_fluid(pick(4));
        const Fluid before = a;
        call(a);
        check(before, a);
        break;
      }
      case 8: critx(); break;
      case 9: ngasx(); break;
      case 10: airx(); break;
      case 11: case 12: psychrox(); break;
      case 13: zmtp(); break;
      case 14: zmtpx(); break;
      default: processx(); break;
    }
  }

  std::mt19937_64 rng_;
  Counts counts_;
};

}  // namespace brimo_hostile
