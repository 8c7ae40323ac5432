// Generalized charts next to Tr = 1, where the unstable loop of each fluid's
// isotherm is narrow: the saturation (ZMTPX_EXPORT) and the states beside
// it (ZMTP_EXPORT) at distances from the critical point drawn down to 1e-9,
// and on the critical isotherm and isobar.  Each answer is checked against
// the equation itself: the loop's ends are found here, independently of the
// library, and every liquid and vapour of the simple and the reference
// fluid must be a state of its own branch at the pressure it was asked for
// (or at the branch's spinodal where the chart holds it there).  An answer
// either passes or is refused; a refusal is expected only where a fluid's
// isotherm has no loop, and others are counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "brimo_tables.h"
#include "nlk.h"

namespace {

constexpr double kVc[2] = {0.2901, 0.25513338};
// Relative pressure within which a chart state is taken to be at the
// pressure asked for: the library stops its iterations at 1e-7 in pressure
// or in volume, and dPr/dvr is below 5 next to Tr = 1.
constexpr double kPressureTol = 5e-7;
// The library bisects a loop's end to 1e-7 in volume: a branch reaches that
// far into the loop.  Absolute slack on Z for the last digits of the
// deviation terms the reference fluid is rebuilt from.
constexpr double kSpinodalTol = 1e-7;
constexpr double kZSlack = 1e-9;
constexpr double kRefusalShare = 0.01;

struct Point {
  double P, Z, dPdv;
};

Point at(int flag, double vr, double Tr) {
  Point p{};
  double FP, DH, DS, extra;
  brimo::zpvt(flag, p.P, vr, Tr, p.Z, FP, DH, DS, p.dPdv, extra);
  return p;
}

struct Loop {
  double vLiquid, vVapour;  // the spinodals: ends of the unstable loop
};

// The unstable loop of the isotherm, from the equation: the largest dPr/dvr
// between vc/2 and 2 vc (golden section), then each end by bisection on the
// sign of dPr/dvr.  None where that largest slope is negative.
std::optional<Loop> loopOf(int flag, double Tr) {
  if (Tr >= 1.0) return std::nullopt;
  const double g = 0.5 * (std::sqrt(5.0) - 1.0);
  double a = 0.5 * kVc[flag], b = 2.0 * kVc[flag];
  for (int i = 0; i < 120; ++i) {
    const double c = b - g * (b - a), d = a + g * (b - a);
    if (at(flag, c, Tr).dPdv > at(flag, d, Tr).dPdv) b = d;
    else a = c;
  }
  const double mid = 0.5 * (a + b);
  if (at(flag, mid, Tr).dPdv < 0.0) return std::nullopt;
  auto end = [&](double stable) {
    double s = stable, u = mid;
    for (int i = 0; i < 200; ++i) {
      const double m = 0.5 * (s + u);
      (at(flag, m, Tr).dPdv < 0.0 ? s : u) = m;
    }
    return 0.5 * (s + u);
  };
  return Loop{end(0.5 * kVc[flag]), end(2.0 * kVc[flag])};
}

// Volume between lo and hi (pressure falling with volume there) where the
// pressure is P.
double volumeAt(int flag, double Tr, double P, double lo, double hi) {
  for (int i = 0; i < 200; ++i) {
    const double m = 0.5 * (lo + hi);
    (at(flag, m, Tr).P > P ? lo : hi) = m;
  }
  return 0.5 * (lo + hi);
}

enum class Branch { kLiquid, kVapour, kAny };

// Whether Z is fluid `flag`'s state at Tr on `branch` at pressure P, or at
// the branch's spinodal where P lies beyond it.  Without a loop the isotherm
// has a single state at each pressure, which serves every branch.
bool onBranch(int flag, double Tr, double P, double Z, Branch branch) {
  const std::optional<Loop> loop = loopOf(flag, Tr);
  double vLo = 0.3 * kVc[flag], vHi = 100.0 * kVc[flag];
  if (loop && branch == Branch::kLiquid) vHi = loop->vLiquid * (1 + kSpinodalTol);
  if (loop && branch == Branch::kVapour) vLo = loop->vVapour * (1 - kSpinodalTol);
  const double Pmax = at(flag, vLo, Tr).P, Pmin = at(flag, vHi, Tr).P;
  // Past the spinodal the state is held at the spinodal's pressure.
  const double Pt = std::clamp(P, Pmin, Pmax);
  auto clampP = [&](double p) { return std::clamp(p, Pmin, Pmax); };
  const double v1 = volumeAt(flag, Tr, clampP(Pt * (1 + kPressureTol)), vLo, vHi);
  const double v2 = volumeAt(flag, Tr, clampP(Pt * (1 - kPressureTol)), vLo, vHi);
  const double z1 = at(flag, v1, Tr).Z, z2 = at(flag, v2, Tr).Z;
  double lo = std::min(z1, z2), hi = std::max(z1, z2);
  // Within kPressureTol of a spinodal the range runs to the branch's end
  // (the isotherm is flat there, so the end is not found by pressure).
  for (double vEnd : {vLo, vHi}) {
    if (std::fabs(at(flag, vEnd, Tr).P - Pt) > kPressureTol * Pt) continue;
    lo = std::min(lo, at(flag, vEnd, Tr).Z);
    hi = std::max(hi, at(flag, vEnd, Tr).Z);
  }
  return Z >= lo - kZSlack && Z <= hi + kZSlack;
}

bool hasLoops(double Tr) { return loopOf(0, Tr) && loopOf(1, Tr); }

struct Saturation {
  int32_t option, phase = -1;
  double Tr, Pr, omega, x = 0.5;
  double v[32];  // mix, f, fg, g, f0, f1, g0, g1 (Z DH DS FP each)
};

Saturation saturation(int32_t option, double Tr, double Pr, double omega) {
  Saturation s{option, -1, Tr, Pr, omega, 0.5, {}};
  double *v = s.v;
  ZMTPX_EXPORT(&s.option, &s.Tr, &s.Pr, &s.omega, &s.x, &s.phase, v, v + 1, v + 2, v + 3, v + 4,
               v + 5, v + 6, v + 7, v + 8, v + 9, v + 10, v + 11, v + 12, v + 13, v + 14, v + 15,
               v + 16, v + 17, v + 18, v + 19, v + 20, v + 21, v + 22, v + 23, v + 24, v + 25,
               v + 26, v + 27, v + 28, v + 29, v + 30, v + 31);
  return s;
}

// What is wrong with an answered saturation, or empty when it is right.
std::string saturationFault(const Saturation &s) {
  for (double q : s.v)
    if (!std::isfinite(q)) return "an output is not finite";
  const double Zf = s.v[4], Zg = s.v[12];
  // Z of the liquid and the vapour of the simple and the reference fluid.
  const double Zl[2] = {s.v[16], s.v[16] + brimo::kOmegaRef * s.v[20]};
  const double Zv[2] = {s.v[24], s.v[24] + brimo::kOmegaRef * s.v[28]};
  if (s.Tr == 1.0) {
    if (s.phase != 1 || s.Pr != 1.0) return "the critical point is not phase 1 at Pr = 1";
    for (int f = 0; f < 2; ++f)
      if (std::fabs(Zl[f] - at(f, kVc[f], 1.0).Z) > kZSlack || Zv[f] != Zl[f])
        return "the critical point is not the equation at vc";
    return "";
  }
  if (s.phase != 5) return "phase " + std::to_string(s.phase);
  double Ps;
  brimo::zpsat(Ps, s.Tr, s.omega);
  if (s.option == 1 && s.Pr != Ps) return "Pr is not the saturation pressure";
  for (int f = 0; f < 2; ++f) {
    if (!onBranch(f, s.Tr, s.Pr, Zl[f], Branch::kLiquid))
      return "liquid of fluid " + std::to_string(f) + " is not on its branch";
    if (!onBranch(f, s.Tr, s.Pr, Zv[f], Branch::kVapour))
      return "vapour of fluid " + std::to_string(f) + " is not on its branch";
    if (!(Zv[f] > Zl[f])) return "vapour Z of fluid " + std::to_string(f) + " not above liquid Z";
  }
  if (!(Zg > Zf)) return "saturated vapour Z not above liquid Z";
  if (s.v[7] != s.v[15]) return "liquid and vapour fugacity differ";
  return "";
}

struct Tally {
  int answered = 0, noState = 0, refused = 0, wrong = 0;
  std::string firstWrong;
  void fault(const std::string &what, const std::string &where) {
    if (what.empty()) return;
    if (wrong++ == 0) firstWrong = what + " at " + where;
  }
  void check(const char *name) const {
    EXPECT_EQ(wrong, 0) << name << ": first " << firstWrong;
    EXPECT_LT(refused, kRefusalShare * (answered + refused))
        << name << ": " << refused << " refused of " << answered + refused;
    EXPECT_GT(answered, 1000) << name;
  }
};

std::string where(double Tr, double Pr, double omega) {
  std::ostringstream o;
  o.precision(17);
  o << "Tr " << Tr << " Pr " << Pr << " omega " << omega;
  return o.str();
}

}  // namespace

// Saturation at 1 - Tr drawn from 1e-9 to 1e-2 (option 1), at 1 - Pr drawn
// so that Tr falls there too (option 2), at the distances where the loop
// was missed or run off, and exactly at Tr = 1.
TEST(ChartCriticalRegion, SaturationNextToTrOne) {
  std::mt19937 rng(61);
  std::uniform_real_distribution<double> exponent(-9.0, -2.0), omegaDraw(0.0, 0.5);
  Tally tally;
  auto run = [&](int32_t option, double Tr, double Pr, double omega) {
    const Saturation s = saturation(option, Tr, Pr, omega);
    double TrAsked = Tr;
    if (option == 2) brimo::ztsat(Pr, TrAsked, omega);
    if (s.phase == 0) {
      (hasLoops(TrAsked) ? tally.refused : tally.noState)++;
      return;
    }
    ++tally.answered;
    tally.fault(saturationFault(s), where(Tr, Pr, omega));
  };
  for (double d : {0.0, 3e-7, 7e-7, 1e-6, 1.5e-6, 2e-6, 2.4e-6})
    for (double omega : {0.0, 0.1, 0.3978, 0.5}) run(1, 1.0 - d, 0.0, omega);
  for (int i = 0; i < 2500; ++i) {
    const double omega = i % 10 == 0 ? 0.0 : omegaDraw(rng);
    run(1, 1.0 - std::pow(10.0, exponent(rng)), 0.0, omega);
    run(2, 0.0, 1.0 - 6.0 * std::pow(10.0, exponent(rng)), omega);
  }
  tally.check("saturation");
  EXPECT_GT(tally.noState, 0);  // the region just below Tr = 1 is drawn
}

// States beside the saturation line, Pr = Psat (1 +- e) with e drawn from
// 1e-9 to 1e-2, on the critical isobar (Pr = 1, Tr below 1) and on the
// critical isotherm (Tr = 1): the simple and the reference fluid on the
// branch of the phase returned.
TEST(ChartCriticalRegion, StatesBesideSaturation) {
  std::mt19937 rng(1061);
  std::uniform_real_distribution<double> exponent(-9.0, -2.0), omegaDraw(0.0, 0.5);
  Tally tally;
  for (int i = 0; i < 2500; ++i) {
    const double omega = i % 10 == 0 ? 0.0 : omegaDraw(rng);
    const double d = std::pow(10.0, exponent(rng)), e = std::pow(10.0, exponent(rng));
    double Tr = 1.0 - d, Ps;
    brimo::zpsat(Ps, Tr, omega);
    double Pr;
    switch (i % 4) {
      case 0: Pr = Ps * (1 + e); break;
      case 1: Pr = Ps * (1 - e); break;
      case 2: Pr = 1.0; break;
      default:
        Tr = 1.0;
        Pr = i % 8 == 3 ? 1.0 + e : 1.0 - e;
    }
    const double TrIn = Tr, PrIn = Pr;
    double om = omega;
    int32_t phase = -1;
    double v[12];
    ZMTP_EXPORT(&Tr, &Pr, &om, &phase, v, v + 1, v + 2, v + 3, v + 4,
                v + 5, v + 6, v + 7, v + 8, v + 9, v + 10, v + 11);
    if (phase == 0) {
      ++tally.refused;
      continue;
    }
    ++tally.answered;
    const std::string at = where(TrIn, PrIn, omega);
    const int expected = TrIn >= 1.0 ? 1 : (PrIn > Ps ? 2 : 5);
    if (phase != expected) {
      tally.fault("phase " + std::to_string(phase), at);
      continue;
    }
    const Branch branch = phase == 2 ? Branch::kLiquid : phase == 5 ? Branch::kVapour : Branch::kAny;
    const double Z[2] = {v[4], v[4] + brimo::kOmegaRef * v[8]};
    for (int f = 0; f < 2; ++f)
      if (!onBranch(f, Tr, Pr, Z[f], branch))
        tally.fault("fluid " + std::to_string(f) + " not on the branch of phase " +
                        std::to_string(phase),
                    at);
  }
  tally.check("beside saturation");
}

// The spinodal search itself where its walk leaps over the narrow loop or
// starts beyond it: the loop's end, or no result exactly where the isotherm
// has no loop.
TEST(ChartCriticalRegion, SpinodalNextToTrOne) {
  for (double d : {1e-2, 2.4e-6, 2e-6, 1e-6, 3e-7, 2.9e-7, 2.8e-7, 1e-7, 7e-8, 1e-9}) {
    const double Tr = 1.0 - d;
    for (int flag = 0; flag < 2; ++flag) {
      const std::optional<Loop> loop = loopOf(flag, Tr);
      for (int mode = 1; mode <= 2; ++mode) {
        double Pr = -1.0, vr = -1.0;
        const bool found = brimo::zpeak(flag, Tr, Pr, vr, mode);
        ASSERT_EQ(found, loop.has_value()) << "1 - Tr " << d << " flag " << flag;
        if (!found) {
          EXPECT_EQ(vr, -1.0);  // nothing written
          continue;
        }
        const double end = mode == 1 ? loop->vLiquid : loop->vVapour;
        EXPECT_NEAR(vr, end, 1e-7 * end) << "1 - Tr " << d << " flag " << flag << " mode " << mode;
        EXPECT_EQ(Pr, at(flag, vr, Tr).P);
      }
    }
  }
}
