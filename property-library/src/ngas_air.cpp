// Ideal-gas air: a fixed mixture of nitrogen, oxygen and argon whose
// nitrogen and oxygen values come from the species formulas and their
// corrections.  Properties per unit mass, T in K, s0 at 0.1 MPa.
#include <cmath>

#include "brimo_codes.h"
#include "ngas.h"
#include "subs_exit_rule.h"
#include "subs_units.h"

namespace brimo {
namespace {

constexpr double kR = 8.3144125;
constexpr double kXN2 = 0.7803, kXO2 = 0.2099, kXAr = 0.0098;
constexpr double kRelTol = 1e-5;
constexpr int kMaxBisections = 200;  // the bracket shrinks to 1e-5 in ~20

// Value of property `input` (2 u, 3 h, 4 s0, 5 Pr, 6 vr) at T.
double airProperty(int input, const double &T, double &u, double &h, double &s0, double &Pr,
                   double &vr) {
  fnair(T, u, h, s0, Pr, vr);
  switch (input) {
    case 2: return u;
    case 3: return h;
    case 4: return s0;
    case 5: return Pr;
    default: return vr;
  }
}

}  // namespace

void fnar(const double &T, double &s, double &h) {
  h = 2.5 * kR * T;
  s = kR * (1.5 * std::log(39.948) + 2.5 * std::log(T) + 2.5) - 30.361529144;
}

void fnn2(const double &T, double &s, double &h) {
  nsubst(1, T, h, s);
  h += kR * 3.497547833927166 * 298.15;
}

void fno2(const double &T, double &s, double &h) {
  nsubst(3, T, h, s);
  h += kR * 3.5051325707512 * 298.15;
}

void fnair(const double &T, double &u, double &h, double &s0, double &Pr, double &vr) {
  double sAr, hAr, sN2, hN2, sO2, hO2;
  fnar(T, sAr, hAr);
  fnn2(T, sN2, hN2);
  fno2(T, sO2, hO2);
  h = (kXN2 * hN2 + kXO2 * hO2 + kXAr * hAr) / kAirM;
  sN2 -= kR * std::log(kXN2);
  sO2 -= kR * std::log(kXO2);
  sAr -= kR * std::log(kXAr);
  s0 = (kXN2 * sN2 + kXO2 * sO2 + kXAr * sAr) / kAirM;
  Pr = std::exp(s0 / kAirR - 83.0 * kAirR);
  vr = 0.666855 * T / Pr;
  u = h - kAirR * T;
}

void air(const int &input, const int &scale, const int &basis, double &T, double &u,
         double &h, double &s0, double &Pr, double &vr, double &M, double &R, int &status) {
  status = 0;
  if (input < 1 || input > 6) status = 2;
  if (scale < 1 || scale > 4 || basis < 1 || basis > 2) status = 3;
  // A refused call (status 2 or 3, here and for a given value that is not a
  // number below) writes nothing, M and R included: every export leaves its
  // arguments as passed when it refuses, and a caller that reads M and R
  // after a refusal would take the constants for a result.
  if (status != 0) return;

  const bool english = scale >= 3;
  const double lnAtm = kAirR * std::log(1.01325);
  double TK = 0.0;
  if (input == 1) {
    if (!std::isfinite(T)) {
      status = 2;
      return;
    }
    switch (scale) {
      case 1: TK = T + BRIMO_ZERO_CELSIUS_K; break;
      case 2: TK = T; break;
      case 3: TK = (T + 459.67) / 1.8; break;
      default: TK = T / 1.8; break;
    }
    bool held = false;
    TK = kelvin_in_range(TK, T, scale, kAirTmin, kAirTmax, &held);
    if (held) status = 1;
    fnair(TK, u, h, s0, Pr, vr);
  } else {
    double given = input == 2 ? u : input == 3 ? h : input == 4 ? s0 : input == 5 ? Pr : vr;
    if (!std::isfinite(given)) {
      status = 2;
      return;
    }
    if (input <= 4) {
      if (basis == 2) given /= kAirM;
      if (english) given = input == 4 ? given * 4.1868 + lnAtm : given * 2.326;
    }
    double uu, hh, ss, pp, vv;
    const double xlo = airProperty(input, kAirTmin, uu, hh, ss, pp, vv);
    const double xhi = airProperty(input, kAirTmax, uu, hh, ss, pp, vv);
    double FL = xlo - given;
    const double FR = xhi - given;
    if (FL * FR > 0.0) {
      status = 1;
      const bool belowLow = input == 6 ? given > xlo : given < xlo;
      TK = belowLow ? kAirTmin : kAirTmax;
      fnair(TK, u, h, s0, Pr, vr);
    } else if (FL == 0.0 || FR == 0.0) {
      // The given value is that of a range end.  The bisection below keeps
      // the lower half only on a sign change against FL, so with FL = 0 it
      // would walk to the upper end instead.
      TK = FL == 0.0 ? kAirTmin : kAirTmax;
      fnair(TK, u, h, s0, Pr, vr);
    } else {
      double Tlow = kAirTmin, Thigh = kAirTmax;
      bool converged = false;
      for (int pass = 0; pass < kMaxBisections; ++pass) {
        TK = 0.5 * (Tlow + Thigh);
        const double F = airProperty(input, TK, uu, hh, ss, pp, vv) - given;
        if (std::fabs(F / given) < kRelTol || std::fabs((Thigh - Tlow) / TK) < kRelTol) {
          converged = true;
          break;
        }
        if (FL * F < 0.0) {
          Thigh = TK;
        } else {
          Tlow = TK;
          FL = F;
        }
      }
      if (!converged) {  // cannot happen with a finite bracket; never a result
        status = 2;
        return;
      }
      u = uu;
      h = hh;
      s0 = ss;
      Pr = pp;
      vr = vv;
    }
  }

  // Written only with a result: a refused call leaves every argument as
  // passed.
  M = kAirM;
  R = kAirR;
  switch (scale) {
    case 1: T = TK - BRIMO_ZERO_CELSIUS_K; break;
    case 2: T = TK; break;
    case 3: T = 1.8 * TK - 459.67; break;
    default: T = 1.8 * TK; break;
  }
  if (english) {
    u /= 2.326;
    h /= 2.326;
    s0 = (s0 - lnAtm) / 4.1868;
    R = kAirR / 4.1868;
  }
  if (basis == 2) {
    u *= kAirM;
    h *= kAirM;
    s0 *= kAirM;
  }
}

}  // namespace brimo
