// A temperature at or below absolute zero, given to any export in any unit
// system, is refused at the export's entry with its own refusal, writing
// nothing; a temperature just above it reaches the family as before.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "brimo_tables.h"
#include "moair.h"
#include "ngas.h"
#include "nlk.h"
#include "subprocess.h"
#include "subs_multifluid_solve.h"
#include "subs_refrigerant.h"
#include "subs_units.h"
#include "subs_water.h"

namespace {

// Every argument of one call after it (reals as doubles, integers as
// doubles), and the status and phase (-99 where the export has none).
struct Outcome {
  std::vector<double> before, after;
  int status = -99, phase = -99;
};

bool same_bits(const std::vector<double> &a, const std::vector<double> &b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// The four scales' absolute zero and degree in kelvin.
double zero_of(int scale) { return scale == 1 ? -273.15 : scale == 3 ? -459.67 : 0.0; }
double degree_of(int scale) { return scale >= 3 ? 1.8 : 1.0; }

enum class Given { kZero, kBelow, kHuge, kAbove };
const Given kGivens[] = {Given::kZero, Given::kBelow, Given::kHuge, Given::kAbove};
const char *name_of(Given g) {
  return g == Given::kZero ? "0 K" : g == Given::kBelow ? "1 K below" : g == Given::kHuge ? "-1e300" : "just above 0 K";
}

// The temperature of `given` in `scale`.  Just above 0 K: 1e-12 K in the
// exact scales (K, R); in C and F 1e-12 K lies within the rounding of the
// conversion to kelvin (about 1e-12 K there), so 4e-12 K; in a 32-bit real
// (PSYCHROX) whose rounding there is about 5e-4 K, 1e-3 K.
double temperature(Given given, int scale, bool single_precision) {
  switch (given) {
    case Given::kZero: return zero_of(scale);
    case Given::kBelow: return zero_of(scale) - degree_of(scale);
    case Given::kHuge: return -1e300;
    default:
      if (single_precision) return zero_of(scale) + 1e-3 * degree_of(scale);
      return zero_of(scale) + (scale == 1 || scale == 3 ? 4e-12 : 1e-12) * degree_of(scale);
  }
}

// What a row expects at or below 0 K.
enum class Expect {
  kRefused,  // the export's refusal, every argument as passed
  kHeld,     // held to the model's range with status 1, as any T below it
};

struct Row {
  std::string name;
  int scale;
  int refusal_status;  // -99: the export has none (phase 0 only)
  Expect expect;
  std::function<Outcome(double)> call;    // the export
  std::function<Outcome(double)> driver;  // the family behind it, unguarded
  std::function<Outcome(double)> held;    // kHeld: the same call at a T below the range
};

// The real-fluid exports: STEAMX, FREONX, ARPETX, ARPETXTEST.
using FamilyExport = void (*)(int32_t *, int32_t *, int32_t *, double *, double *, double *,
                              double *, double *, double *, double *, int32_t *, int32_t *);

Outcome real_fluid(int fluid, int job, int unit, double T,
                   const std::function<void(int32_t *, int32_t *, int32_t *, double *, double *,
                                            double *, double *, double *, double *, double *,
                                            int32_t *, int32_t *)> &fn) {
  int32_t f = fluid, j = job, un = unit, phase = -5, status = -5;
  double P = unit >= 3 ? 145.0 : 1.0, v = 0.1, u = 11.5, h = 22.5, s = 1.25, x = 0.5;
  Outcome o;
  o.before = {double(f), double(j), double(un), P, v, T, u, h, s, x};
  fn(&f, &j, &un, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
  o.after = {double(f), double(j), double(un), P, v, T, u, h, s, x};
  o.status = status;
  o.phase = phase;
  return o;
}

std::vector<Row> rows() {
  std::vector<Row> r;
  for (int unit = 1; unit <= 4; ++unit) {
    for (int job = BRIMO_JOB_TP; job <= BRIMO_JOB_TX; ++job) {
      const std::string where = " job " + std::to_string(job) + " unit " + std::to_string(unit);
      r.push_back({"STEAMX" + where, unit, 1, Expect::kRefused,
                   [=](double T) {
                     return real_fluid(0, job, unit, T, [](int32_t *, int32_t *j, int32_t *un, double *P,
                                                            double *v, double *t, double *u, double *h,
                                                            double *s, double *x, int32_t *ph, int32_t *st) {
                       STEAMX(j, un, P, v, t, u, h, s, x, ph, st);
                     });
                   },
                   [=](double T) {
                     return real_fluid(0, job, unit, T, [](int32_t *, int32_t *j, int32_t *un, double *P,
                                                            double *v, double *t, double *u, double *h,
                                                            double *s, double *x, int32_t *ph, int32_t *st) {
                       int p = 0, s2 = 0;
                       brimo::steam(*j, *un, *P, *v, *t, *u, *h, *s, *x, p, s2);
                       *ph = p;
                       *st = s2;
                     });
                   },
                   nullptr});
      for (int fluid = 1; fluid <= 12; ++fluid) {
        const std::string w = where + " fluid " + std::to_string(fluid);
        r.push_back({"FREONX" + w, unit, 4, Expect::kRefused,
                     [=](double T) { return real_fluid(fluid, job, unit, T, FREONX); },
                     [=](double T) {
                       return real_fluid(fluid, job, unit, T, [](int32_t *f, int32_t *j, int32_t *un, double *P,
                                                                  double *v, double *t, double *u, double *h,
                                                                  double *s, double *x, int32_t *ph, int32_t *st) {
                         brimo::freon(*f, *j, *un, *P, *v, *t, *u, *h, *s, *x, *ph, *st);
                       });
                     },
                     nullptr});
      }
      for (int fluid = 1; fluid <= 28; ++fluid) {
        const std::string w = where + " fluid " + std::to_string(fluid);
        const auto driver = [=](double T) {
          return real_fluid(fluid, job, unit, T, [](int32_t *f, int32_t *j, int32_t *un, double *P, double *v,
                                                    double *t, double *u, double *h, double *s, double *x,
                                                    int32_t *ph, int32_t *st) {
            int ignored = 0;
            brimo::arpet(*f, *j, *un, *P, *v, *t, *u, *h, *s, *x, *ph, ignored);
            *st = 0;
          });
        };
        r.push_back({"ARPETX" + w, unit, 0, Expect::kRefused,
                     [=](double T) { return real_fluid(fluid, job, unit, T, ARPETX); }, driver, nullptr});
        // ARPETXTEST leaves the status word (-5 here) as it was.
        const auto test_driver = [=](double T) {
          Outcome o = driver(T);
          o.status = -5;
          return o;
        };
        r.push_back({"ARPETXTEST" + w, unit, -5, Expect::kRefused,
                     [=](double T) { return real_fluid(fluid, job, unit, T, ARPETXTEST); }, test_driver,
                     nullptr});
      }
    }
    // The ideal-gas species and air hold a T below their range (100 K,
    // 90 K) to its end with status 1, 0 K and below as any other.
    double below_range = 50.0;
    brimo::tcnvrt(below_range, brimo::kScaleKelvin, unit);
    for (int species = 1; species <= 12; ++species) {
      const auto gas = [=](bool exported) {
        return [=](double T) {
          int32_t sp = species, input = 1, scale = unit, status = -5;
          double u = 1, h = 2, s0 = 3, M = 4, R = 5, Pref = 6;
          Outcome o;
          o.before = {T, u, h, s0, M, R, Pref};
          if (exported) NGASX(&sp, &input, &scale, &T, &u, &h, &s0, &M, &R, &Pref, &status);
          else brimo::ngas(sp, input, scale, T, u, h, s0, M, R, Pref, status);
          o.after = {T, u, h, s0, M, R, Pref};
          o.status = status;
          return o;
        };
      };
      r.push_back({"NGASX species " + std::to_string(species) + " scale " + std::to_string(unit), unit, 1,
                   Expect::kHeld, gas(true), gas(false),
                   [=](double) { return gas(true)(below_range); }});
    }
    for (int basis = 1; basis <= 2; ++basis) {
      const auto air = [=](bool exported) {
        return [=](double T) {
          int32_t input = 1, scale = unit, b = basis, status = -5;
          double u = 1, h = 2, s0 = 3, Pr = 4, vr = 5, M = 6, R = 7;
          Outcome o;
          o.before = {T, u, h, s0, Pr, vr, M, R};
          if (exported) AIRX(&input, &scale, &b, &T, &u, &h, &s0, &Pr, &vr, &M, &R, &status);
          else brimo::air(input, scale, b, T, u, h, s0, Pr, vr, M, R, status);
          o.after = {T, u, h, s0, Pr, vr, M, R};
          o.status = status;
          return o;
        };
      };
      r.push_back({"AIRX basis " + std::to_string(basis) + " scale " + std::to_string(unit), unit, 1,
                   Expect::kHeld, air(true), air(false), [=](double) { return air(true)(below_range); }});
    }
  }
  // PSYCHROX: T of jobs 1-4 and 8, Twet of job 3, Tdew of job 8; unit 2 in
  // F, any other in C.
  for (int unit = 1; unit <= 4; ++unit) {
    const int scale = unit == 2 ? brimo::kScaleFahrenheit : brimo::kScaleCelsius;
    enum Slot { kT, kTwet, kTdew };
    for (auto [job, slot] : {std::pair{1, kT}, {2, kT}, {3, kT}, {4, kT}, {8, kT}, {3, kTwet}, {8, kTdew}}) {
      const auto psy = [=](bool exported) {
        return [=](double given) {
          int32_t j = job, un = unit, status = -5;
          // A moist-air state at 20 C (68 F), 0.1 MPa: w, phi, Twet, ht, Tdew as the jobs read them.
          float f[18] = {unit == 2 ? 68.f : 20.f, unit == 2 ? 55.f : 12.f, unit == 2 ? 14.5f : 0.1f, 30.f,
                         0.008f, 50.f, unit == 2 ? 46.f : 8.f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
          f[slot == kT ? 0 : slot == kTwet ? 1 : 6] = static_cast<float>(given);
          Outcome o;
          for (float x : f) o.before.push_back(x);
          o.before.push_back(un);
          if (exported)
            PSYCHROX(&j, &un, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8], &f[9], &f[10],
                     &f[11], &f[12], &f[13], &f[14], &f[15], &f[16], &f[17], &status);
          else
            brimo::psychro(j, un, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11],
                           f[12], f[13], f[14], f[15], f[16], f[17], status);
          for (float x : f) o.after.push_back(x);
          o.after.push_back(un);
          o.status = status;
          return o;
        };
      };
      const char *slot_name = slot == kT ? "T" : slot == kTwet ? "Twet" : "Tdew";
      r.push_back({"PSYCHROX job " + std::to_string(job) + " " + slot_name + " unit " + std::to_string(unit),
                   scale, 4, Expect::kRefused, psy(true), psy(false), nullptr});
    }
  }
  // The charts: a reduced temperature (scale kelvin); ZMTPX reads it under
  // every option but 2.
  {
    const auto zmtp = [](bool exported) {
      return [=](double Tr) {
        double Pr = 0.5, omega = 0.1, out[12];
        for (double &o : out) o = 7.0;
        int32_t phase = -5;
        Outcome o;
        o.before = {Tr, Pr, omega};
        o.before.insert(o.before.end(), 12, brimo::kChartMissing);  // a call without a result
        if (exported)
          ZMTP_EXPORT(&Tr, &Pr, &omega, &phase, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5], &out[6],
                      &out[7], &out[8], &out[9], &out[10], &out[11]);
        else
          brimo::zmtp(Tr, Pr, omega, phase, out[0], out[1], out[2], out[3], out[4], out[5], out[6], out[7],
                      out[8], out[9], out[10], out[11]);
        o.after = {Tr, Pr, omega};
        for (double v : out) o.after.push_back(v);
        o.phase = phase;
        return o;
      };
    };
    r.push_back({"ZMTP_EXPORT", brimo::kScaleKelvin, -99, Expect::kRefused, zmtp(true), zmtp(false), nullptr});
    for (int option : {1, 3}) {
      const auto zmtpx = [=](bool exported) {
        return [=](double Tr) {
          int32_t opt = option, phase = -5;
          double Pr = 0.5, omega = 0.1, x = 0.5, out[32];
          for (double &o : out) o = 7.0;
          Outcome o;
          o.before = {double(opt), Tr, Pr, omega, x};
          o.before.insert(o.before.end(), 32, brimo::kChartMissing);
          if (exported) {
            double *p = out;
            ZMTPX_EXPORT(&opt, &Tr, &Pr, &omega, &x, &phase, p, p + 1, p + 2, p + 3, p + 4, p + 5, p + 6, p + 7,
                         p + 8, p + 9, p + 10, p + 11, p + 12, p + 13, p + 14, p + 15, p + 16, p + 17, p + 18,
                         p + 19, p + 20, p + 21, p + 22, p + 23, p + 24, p + 25, p + 26, p + 27, p + 28, p + 29,
                         p + 30, p + 31);
          } else {
            brimo::zmtpx(opt, Tr, Pr, omega, x, phase, out);
          }
          o.after = {double(opt), Tr, Pr, omega, x};
          for (double v : out) o.after.push_back(v);
          o.phase = phase;
          return o;
        };
      };
      r.push_back({"ZMTPX_EXPORT option " + std::to_string(option), brimo::kScaleKelvin, -99, Expect::kRefused,
                   zmtpx(true), zmtpx(false), nullptr});
    }
  }
  // The dispatcher behind PROCESSX (C), every model, jobs given T; and
  // PROCESSX given T1, or T2 (selector 1) at constant pressure.
  for (int model = 1; model <= 5; ++model) {
    for (int job = BRIMO_JOB_TP; job <= BRIMO_JOB_TX; ++job) {
      const auto prop = [=](bool guarded) {
        return [=](double T) {
          double P = 1.0, v = 0.1, u = 11.5, h = 22.5, s = 1.25, x = 0.5;
          int status = 0;
          Outcome o;
          o.before = {P, v, T, u, h, s, x};
          if (guarded) {
            brimo::prop(model, 1, job, P, v, T, u, h, s, x, status);
          } else {  // the family itself, as the dispatcher calls it
            int fluid = 1, j = job, unit = 1, phase = 0;
            switch (model) {
              case 2: brimo::freon(fluid, j, unit, P, v, T, u, h, s, x, phase, status); break;
              case 3: brimo::steam(j, unit, P, v, T, u, h, s, x, phase, status); break;
              case 4: case 5: brimo::prop(model, 1, job, P, v, T, u, h, s, x, status); break;
              default: brimo::arpet(fluid, j, unit, P, v, T, u, h, s, x, phase, status); break;
            }
          }
          o.after = {P, v, T, u, h, s, x};
          o.status = status;
          return o;
        };
      };
      r.push_back({"dispatcher model " + std::to_string(model) + " job " + std::to_string(job),
                   brimo::kScaleCelsius, 1, Expect::kRefused, prop(true), prop(false), nullptr});
    }
    for (int selector : {0, 1}) {  // 0: T1 given, 1: T2 given
      const auto process = [=](double T) {
        // State 1: 300 K and 0.1 MPa of the model's fluid 1.
        double P1 = 0.1, v1 = 0, T1 = 26.85, u1 = 0, h1 = 0, s1 = 0, x1 = 0;
        int st1 = 0;
        brimo::prop(model, 1, 1, P1, v1, T1, u1, h1, s1, x1, st1);
        int32_t kind = 2, sel = 1, unused = 0, m = model, fluid = 1, status = -5;
        double n = 1.3, B = 0, T2 = 50, v2 = 1, P2 = 1, u2 = 1, h2 = 1, s2 = 1, W = 1, Q = 1, Wf = 1, Qf = 1;
        double Pp[50] = {}, vp[50] = {}, Tp[50] = {}, sp[50] = {};
        (selector == 0 ? T1 : T2) = T;
        const auto all = [&] {
          std::vector<double> a = {T1, v1, P1, u1, h1, s1, T2, v2, P2, u2, h2, s2, W, Q, Wf, Qf};
          for (int i = 0; i < 50; ++i) a.insert(a.end(), {Pp[i], vp[i], Tp[i], sp[i]});
          return a;
        };
        Outcome o;
        o.before = all();
        PROCESSX(&kind, &sel, &unused, &n, &B, &T1, &v1, &P1, &u1, &h1, &s1, &T2, &v2, &P2, &u2, &h2, &s2, &W,
                 &Q, &Wf, &Qf, Pp, vp, Tp, sp, &m, &fluid, &status);
        o.after = all();
        o.status = status;
        return o;
      };
      r.push_back({"PROCESSX model " + std::to_string(model) + (selector == 0 ? " T1" : " T2"),
                   brimo::kScaleCelsius, 1, Expect::kRefused, process, nullptr, nullptr});
    }
  }
  return r;
}

TEST(AbsoluteZero, RefusedByEveryExportInEveryUnitSystem) {
  int checked = 0;
  for (const Row &row : rows()) {
    for (Given given : kGivens) {
      const double T = temperature(given, row.scale, row.name.rfind("PSYCHROX", 0) == 0);
      const std::string what = row.name + ", " + name_of(given);
      const Outcome o = row.call(T);
      if (given == Given::kAbove) {
        // Not refused by this rule: the export answers as its family does.
        if (!row.driver) continue;
        const Outcome d = row.driver(T);
        EXPECT_TRUE(same_bits(o.after, d.after) && o.status == d.status && o.phase == d.phase) << what;
        ++checked;
        continue;
      }
      if (row.expect == Expect::kHeld) {
        const Outcome h = row.held(T);
        EXPECT_EQ(o.status, row.refusal_status) << what;
        EXPECT_TRUE(same_bits(o.after, h.after)) << what << ": not held as a T below the range";
      } else {
        if (row.refusal_status != -99) {
          EXPECT_EQ(o.status, row.refusal_status) << what;
        }
        if (o.phase != -99) {
          EXPECT_EQ(o.phase, BRIMO_PHASE_NONE) << what;
        }
        EXPECT_TRUE(same_bits(o.after, o.before)) << what << ": refused, yet an argument was written";
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 3000);
}

}  // namespace
