// Psychrometrics: moist air as an ideal mixture of dry air (the air table)
// and water vapour (the steam equation), with the humidity ratio, relative
// humidity, wet-bulb (adiabatic saturation) and dew-point temperatures.
#include "moair.h"

#include <cmath>

#include "brimo_codes.h"
#include "ngas.h"
#include "nmoair.h"
#include "subs_exit_rule.h"

namespace brimo {

constinit thread_local double MOISTP[11];

namespace {

constexpr double kEps = 0.62185;       // molar-mass ratio in the solver
constexpr double kEpsMole = 0.62192;   // in the vapour mole fraction
constexpr double kRa = 0.2870315;      // dry air, kJ/(kg K)
constexpr double kRv = 0.46151;        // water vapour
constexpr double kCpa = 1.0035, kCpv = 1.8723, kCw = 4.184;
constexpr double kPsiToMPa = 0.006894757;
// 1 ft3/lbm = 0.3048^3 m3 / 0.45359237 kg.
constexpr double kM3KgPerFt3Lbm = 0.062427961;
constexpr double kTsatMin = -40.0, kTsatMax = 374.14;
// Pass limit of the Newton iterations: they meet their tolerances in a
// handful of passes; a limit reached is a refused call.
constexpr int kMaxNewton = 50;
// An output with no value: the 32-bit missing value, widened.
constexpr double kMissingF = static_cast<double>(3.42132e20f);

constinit thread_local double HOFF = 0.0;

// Dew point of a vapour pressure.  Below the lowest saturation pressure of
// the steam equation (air drier than a dew point of -40 C, dry air
// included) there is none to report: the missing value.  False when the
// pressure lies above the saturation line's range or the inversion fails.
bool dewPoint(double PV, double &Tdew) {
  double dPdT;
  if (psatn(2, Tdew, PV, dPdT)) return true;
  if (Tdew == kTsatMin) {
    Tdew = kMissingF;
    return true;
  }
  return false;
}

// Humidity ratio of a vapour pressure; false when it reaches the total
// pressure (no moist-air state).
bool humidity(double Pv, double P, double &w) {
  if (!(Pv < P)) return false;
  w = kEps * Pv / (P - Pv);
  return true;
}

}  // namespace

double hair(const double &T) {
  double u, h, s, Pr, vr;
  fnair((T) + BRIMO_ZERO_CELSIUS_K, u, h, s, Pr, vr);
  return (h);
}

double tair(const double &h) {
  const double x = h / 100.0;
  return x * (x * (0.6322986 - 0.0988448 * x) + 98.4192) - 271.8991;
}

double tsair(const double &h) {
  const double x = h / 100.0;
  if (h <= 282.95) return -49.65 - 1.664 * h + x * x * (80.48 + x * (7.502 - 4.586 * x));
  if (h <= 547.44) return 6.164 * h - 733.066 + x * x * (-191.28 + x * (27.104 - 1.454 * x));
  return 0.07618 * h + 18.42 + x * x * (-0.3222 + x * (0.005745 - 0.00003356 * x));
}

bool psatn(const int &option, double &T, double &P, double &dPdT) {
  if (option != 2) {
    if (T <= kTsatMin) T = kTsatMin;
    if (T >= kTsatMax) T = kTsatMax;
    double Td = T, Pd, dd;
    spsat(Td, Pd, dd);
    P = (Pd);
    dPdT = (dd);
    return std::isfinite(P);
  }
  // Inverse.  Outside the line's range the temperature is held to the
  // nearer end and the call reports it.
  double Tlo = kTsatMin, Plo, Phi, d;
  spsat(Tlo, Plo, d);
  double Thi = kTsatMax, dummy;
  spsat(Thi, Phi, dummy);
  if (!(P >= (Plo))) {
    T = kTsatMin;
    return false;
  }
  if (P > (Phi)) {
    T = (Thi);
    return false;
  }
  double Pk = 1000.0 * P;
  if (Pk > 22090.0) Pk = 22090.0;
  const double L = std::log(Pk);
  double Ts = Pk < 0.6113
                 ? 105.6 * (1.0 - std::sqrt(1.0 + 0.233973 * (-0.493 - L)))
                 : L * (L * (0.04948 * L + 0.8284) + 14.514) + 6.929 +
                       Pk * (0.04855 - 0.0001944 * Pk);
  for (int pass = 0; pass < kMaxNewton; ++pass) {
    double Td = Ts, Pd, dd;
    spsat(Td, Pd, dd);
    const double step = ((Pd - P) / dd);
    Ts = (Td) - step;
    if (std::fabs(step) <= 1e-4) {
      T = Ts;
      return true;
    }
  }
  return false;
}

bool hsatf(const double &T, const double &P, double &v, double &h, double &s) {
  double Pd = P, vd, ud, hd, sd, a, b, c, e;
  const int phase = T < 0.01 ? 6 : 3;
  if (!svpt(Pd, vd, T, ud, hd, sd, phase, a, b, c, e)) return false;
  v = (vd);
  h = (hd);
  s = (sd);
  return true;
}

bool hsatgn(const double &T, const double &P, double &v, double &h, double &s) {
  if (T < kTsatMin || T >= kTsatMax) return false;
  double Pd = P, vd, ud, hd, sd, a, b, c, e;
  if (!svpt(Pd, vd, T, ud, hd, sd, 4, a, b, c, e)) return false;
  v = (vd);
  h = (hd);
  s = (sd);
  return true;
}

namespace {

// Wet bulb by bisection on the adiabatic-saturation balance
//   f(Tw) = hair(Tw) + ws(Tw) hg(Tw) - (ws(Tw) - w) hf(Tw) - ht,
// which is at most 0 at -40 C (for air at or above -40 C) and positive at
// the dry bulb (ws(T) > w) or just below the boiling point at P (ws grows
// without bound).  Serves where the Newton iteration of tadw, started from
// the enthalpy fits, fails: very humid air near the boiling point, whose
// start estimates lie far outside the fits' range.  False without a sign
// change; then there is no wet bulb at or above -40 C.
bool wetBulbBisection(double T, double Tcap, double ht, double w, double &Twet) {
  const double P = MOISTP[0];
  // Sign of f at Tw: +1, -1, or 0 when it cannot be evaluated.
  auto sign = [&](double Tw) {
    double Tc = Tw, PV, dPdT, ws, vf, hf, sf, vg, hg, sg;
    if (!psatn(1, Tc, PV, dPdT)) return 0;
    if (!humidity(PV, P, ws)) return 1;  // at or above the boiling point
    if (!hsatf(Tw, PV, vf, hf, sf) || !hsatgn(Tw, PV, vg, hg, sg)) return 0;
    const double f = hair(Tw) + ws * hg - (ws - w) * hf - ht;
    return f > 0.0 ? 1 : (f < 0.0 ? -1 : 0);
  };
  double lo = kTsatMin, hi = T < Tcap ? T : Tcap;
  if (!(hi > lo) || sign(lo) != -1 || sign(hi) != 1) return false;
  for (int pass = 0; pass < 60 && hi - lo > 1e-5; ++pass) {  // 240 K / 2^60
    const double mid = 0.5 * (lo + hi);
    const int sm = sign(mid);
    if (sm == 0) return false;
    (sm > 0 ? hi : lo) = mid;
  }
  Twet = 0.5 * (lo + hi);
  double Tc = Twet, PV, dPdT;
  if (!psatn(1, Tc, PV, dPdT)) return false;
  return hsatf(Twet, PV, MOISTP[7], MOISTP[3], MOISTP[5]);
}

// The Newton iteration on the adiabatic-saturation balance.
enum class WetBulb { Found, BelowRange, Failed };
WetBulb tadwNewton(const double &ht, const double &w, double &Twet, double &Tcap);

}  // namespace

bool tadw(const double &T, const double &ht, const double &w, double &Twet) {
  double Tcap = kTsatMax;
  double Tw = Twet;
  const WetBulb r = tadwNewton(ht, w, Tw, Tcap);
  if (r == WetBulb::Found) {
    Twet = Tw;
    return true;
  }
  if (wetBulbBisection(T, Tcap, ht, w, Twet)) return true;
  if (r == WetBulb::BelowRange) {
    Twet = kMissingF;
    return true;
  }
  return false;
}

namespace {

WetBulb tadwNewton(const double &ht, const double &w, double &Twet, double &Tcap) {
  const double P = MOISTP[0];
  double PV, dPdT, OMS, dOMS, HV, hf, HT0, DIV, vg, sg;
  // Saturation humidity, its slope and the saturated liquid at Twet.
  auto atWetBulb = [&](bool withVapour) {
    if (!psatn(1, Twet, PV, dPdT)) return false;
    if (!humidity(PV, P, OMS)) return false;
    dOMS = OMS * dPdT / PV * (OMS / kEps + 1.0);
    if (!hsatf(Twet, PV, MOISTP[7], MOISTP[3], MOISTP[5])) return false;
    hf = MOISTP[3];
    if (!withVapour) return true;
    if (!hsatgn(Twet, PV, vg, HV, sg)) return false;
    HT0 = hair(Twet) + OMS * HV;
    DIV = kCpa + kCpv * OMS + kCw * (w - OMS) + (HV - hf) * dOMS;
    return true;
  };
  // The wet bulb lies below the boiling point at the total pressure, where
  // the saturation humidity becomes infinite: estimates are kept below it.
  double Ptot = P, dd;
  Tcap = kTsatMax;
  psatn(2, Tcap, Ptot, dd);
  Tcap -= 1e-3;
  auto cap = [&](double Tnew, double Tfrom) {
    return Tnew < Tcap ? Tnew : 0.5 * ((Tfrom < Tcap ? Tfrom : Tcap - 1.0) + Tcap);
  };
  Twet = cap(tsair(ht), Tcap - 1.0);
  if (!atWetBulb(false)) return WetBulb::Failed;
  Twet = cap(tsair(ht + (OMS - w) * hf), Twet);
  if (Twet < kTsatMin) Twet = kTsatMin;  // the start estimate, held to the range
  if (!hsatgn(Twet, PV, vg, HV, sg)) return WetBulb::Failed;
  HT0 = hair(Twet) + OMS * HV;
  DIV = kCpa + kCpv * OMS + kCw * (w - OMS) + (HV - hf) * dOMS;
  double T0 = Twet;
  for (int pass = 0; pass < kMaxNewton; ++pass) {
    Twet = cap(((OMS - w) * hf + ht - HT0) / DIV + T0, T0);
    if (!std::isfinite(Twet)) return WetBulb::Failed;
    if (std::fabs(Twet - T0) <= 1e-4) return WetBulb::Found;
    if (Twet < kTsatMin && T0 <= kTsatMin) {
      // The wet bulb lies below the lowest temperature of the steam
      // equation: there is none to report.
      return WetBulb::BelowRange;
    }
    T0 = Twet;
    if (!atWetBulb(true)) return WetBulb::Failed;
  }
  return WetBulb::Failed;
}

}  // namespace

void moistn(const int &job, double &T, double &ht, double &w, double &phi, double &Twet,
            double &Tdew, double &omf, int &status) {
  status = 0;
  omf = 0.0;
  const double P = MOISTP[0];
  double PG = 0, PV = 0, dPdT = 0, ha = 0;
  auto refuse = [&] { status = 4; };
  if (job < 1 || job > 8) return refuse();

  if (job <= 4 || job == 8) {
    if (!(T > -60.0 && T <= 200.0)) return refuse();
    psatn(1, T, PG, dPdT);
    ha = hair(T);
    MOISTP[1] = ha;
    if (!hsatgn(T, PG, MOISTP[8], MOISTP[4], MOISTP[6])) return refuse();
  }
  double &hg = MOISTP[4];
  bool wetBulbStep = true, dewPointStep = true;

  switch (job) {
    case 1:
      if (!(w >= 0.0)) return refuse();
      PV = P * w / (w + kEps);
      phi = PV / PG;
      if (phi > 1.0) {
        double wsat;
        if (!humidity(PG, P, wsat)) return refuse();
        phi = 1.0;
        omf = w - wsat;
        w -= omf;
        PV = PG;
      }
      ht = ha + w * hg;
      break;
    case 2:
      if (!(phi >= 0.0 && phi <= 1.0)) return refuse();
      PV = phi * PG;
      if (!humidity(PV, P, w)) return refuse();
      ht = ha + w * hg;
      break;
    case 3: {
      if (!(Twet >= -60.0 && Twet <= T)) return refuse();
      double PGW, ws, vgw, hgw, sgw;
      psatn(1, Twet, PGW, dPdT);
      if (!humidity(PGW, P, ws)) return refuse();
      if (!hsatgn(Twet, PGW, vgw, hgw, sgw)) return refuse();
      if (!hsatf(Twet, PGW, MOISTP[7], MOISTP[3], MOISTP[5])) return refuse();
      const double hfw = MOISTP[3];
      w = (hair(Twet) + ws * hgw - ws * hfw - ha) / (hg - hfw);
      // A wet bulb too low for the dry bulb has no moist-air state.
      if (!(w >= 0.0)) return refuse();
      PV = w * P / (w + kEps);
      phi = PV / PG;
      ht = ha + w * hg;
      if (!dewPoint(PV, Tdew)) return refuse();
      MOISTP[9] = MOISTP[3];
      return;
    }
    case 4:
      w = (ht - ha) / hg;
      if (!(w >= 0.0)) return refuse();
      PV = w * P / (w + kEps);
      phi = PV / PG;
      if (phi > 1.0) {
        double wsat;
        if (!humidity(PG, P, wsat)) return refuse();
        phi = 1.0;
        omf = w - wsat;
        w -= omf;
        ht = ha + w * hg;
        Twet = T;
        Tdew = T;
        return;
      }
      ht = ha + w * hg;
      break;
    case 8:
      // The dew point cannot lie above the dry bulb.
      if (!(Tdew <= T)) return refuse();
      psatn(1, Tdew, PV, dPdT);
      phi = PV / PG;
      if (!humidity(PV, P, w)) return refuse();
      ht = ha + w * hg;
      dewPointStep = false;
      break;
    case 5: {
      if (!(w >= 0.0)) return refuse();
      PV = w * P / (w + kEps);
      if (!dewPoint(PV, Tdew)) return refuse();
      // Dry air has no dew point; the start then uses the saturated-air
      // estimate alone.
      double T0 = Tdew == kMissingF ? tsair(ht) : 2.0 * tsair(ht) - Tdew;
      bool converged = false;
      for (int pass = 0; pass < kMaxNewton; ++pass) {
        double Ps;
        double Tc = T0;
        psatn(1, Tc, Ps, dPdT);
        if (!hsatgn(T0, Ps, MOISTP[8], MOISTP[4], MOISTP[6])) return refuse();
        T = (ht - w * hg - hair(T0)) / (kCpa + kCpv * w) + T0;
        if (!std::isfinite(T)) return refuse();
        if (std::fabs(T - T0) <= 1e-5) {
          converged = true;
          break;
        }
        T0 = T;
      }
      if (!converged) return refuse();
      psatn(1, T, PG, dPdT);
      phi = PV / PG;
      if (phi > 1.0) {
        status = 2;
        return;
      }
      dewPointStep = false;  // Tdew is already known
      break;
    }
    case 6: {
      if (!(phi > 0.0 && phi <= 1.0)) return refuse();
      // Above the temperature at which phi PG reaches P there is no moist
      // air: the Newton iteration is kept below it.
      double Tcap = 200.0, Pcap = P / phi, dd;
      if (psatn(2, Tcap, Pcap, dd) && Tcap > 200.0) Tcap = 200.0;
      if (Tcap > 200.0) Tcap = 200.0;
      double T0 = phi * tsair(ht) + (1.0 - phi) * tair(ht);
      if (!(T0 < Tcap)) T0 = Tcap - 1.0;
      bool converged = false;
      for (int pass = 0; pass < kMaxNewton; ++pass) {
        double Tc = T0;
        psatn(1, Tc, PG, dPdT);
        if (!humidity(phi * PG, P, w)) return refuse();
        const double dwdT = w * dPdT / PG * (w / kEps + 1.0);
        if (!hsatgn(T0, PG, MOISTP[8], MOISTP[4], MOISTP[6])) return refuse();
        const double dT = (ht - w * hg - hair(T0)) / (kCpa + kCpv * w + hg * dwdT);
        T = T0 + dT;
        if (!std::isfinite(T)) return refuse();
        if (std::fabs(dT) <= 1e-5) {
          converged = true;
          break;
        }
        if (!(T < Tcap)) T = 0.5 * (T0 + Tcap);
        T0 = T;
      }
      if (!converged) return refuse();
      psatn(1, T, PG, dPdT);
      PV = phi * PG;
      if (!humidity(PV, P, w)) return refuse();
      break;
    }
    case 7: {
      if (!(w >= 0.0) || !(phi > 0.0 && phi <= 1.0)) return refuse();
      PV = w * P / (w + kEps);
      PG = PV / phi;
      if (!psatn(2, T, PG, dPdT)) return refuse();
      if (!hsatgn(T, PG, MOISTP[8], MOISTP[4], MOISTP[6])) return refuse();
      ht = w * hg + hair(T);
      break;
    }
  }

  if (dewPointStep && !dewPoint(PV, Tdew)) return refuse();
  if (wetBulbStep) {
    if (!tadw(T, ht, w, Twet)) return refuse();
    MOISTP[9] = MOISTP[3];
    double vd, sd;
    if (Tdew != kMissingF) hsatf(Tdew, PV, vd, MOISTP[10], sd);
  }
}

MoistReport moist_report(double T, double ht, double w, double phi, double Twet, double Tdew,
                         double omf, double offset, bool english, bool wetBulb) {
  const double Ptot = MOISTP[0];
  MoistReport r;
  r.Yv = w / (w + kEpsMole);
  double u, hd, sd, Pr, vr;
  fnair(T + BRIMO_ZERO_CELSIUS_K, u, hd, sd, Pr, vr);
  MOISTP[1] = hd - offset;
  ht -= offset;
  MOISTP[2] = sd - kRa * std::log((1.0 - r.Yv) * Ptot / 0.1);
  const double PV = r.Yv * Ptot;
  // The vapour is an ideal gas at its partial pressure PV: its entropy is
  // that of the saturated vapour at T (word 6, at the saturation pressure PG)
  // less Rv ln(PV/PG).  Dry air has no vapour: no vapour entropy to report,
  // and no term in st.
  double Tg = T, PG = 0.0, dPdT = 0.0;
  psatn(1, Tg, PG, dPdT);
  const double svap =
      PV > 0.0 && PG > 0.0 ? MOISTP[6] - kRv * std::log(PV / PG) : kMissingF;
  r.Rmix = kRa + kRv * w;
  r.st = MOISTP[2] + (PV > 0.0 ? w * svap : 0.0);
  r.Pt = Ptot;
  r.Pv = 1000.0 * PV;
  r.Pa = 1000.0 * Ptot - r.Pv;
  // m3 per kg of dry air: kJ/(kg K) times K over kPa.
  r.v = (T + BRIMO_ZERO_CELSIUS_K) * r.Rmix / (1000.0 * Ptot);
  r.ha = MOISTP[1];
  r.hv = MOISTP[4];
  r.sa = MOISTP[2];
  r.sv = svap;
  if (english) {
    r.Pt = Ptot / kPsiToMPa;
    r.Pv = PV / kPsiToMPa;
    r.Pa = r.Pt - r.Pv;
    ht /= 2.326;
    r.ha /= 2.326;
    r.hv /= 2.326;
    r.st /= 4.1868;
    r.sa /= 4.1868;
    if (r.sv != kMissingF) r.sv /= 4.1868;
    r.Rmix /= 4.1868;
    T = 1.8 * T + 32.0;
    if (wetBulb && Twet != kMissingF) Twet = 1.8 * Twet + 32.0;
    if (Tdew != kMissingF) Tdew = 1.8 * Tdew + 32.0;
    r.v /= kM3KgPerFt3Lbm;
  }
  r.T = T;
  r.Twet = Twet;
  r.ht = ht;
  r.w = w;
  r.phi = 100.0 * phi;
  r.Tdew = Tdew;
  r.omf = omf;
  return r;
}

namespace {

// The reported values (in the caller's units, as 32-bit reals) are a state of
// moist air: every value finite, temperatures above 0 K, pressures, volume
// and gas constant positive, a relative humidity in 0..100 %, a vapour
// fraction in 0..1, and vapour present exactly when the humidity ratio, the
// relative humidity and the vapour pressure say so.  Order of `out`: T, Twet,
// P, ht, w, phi, Tdew, omf, ha, sa, hv, sv, Yv, st, Pv, Pa, Rmix, v.
bool physical(const float (&out)[18], bool english) {
  for (float value : out)
    if (!std::isfinite(value)) return false;
  const float T = out[0], Twet = out[1], P = out[2], w = out[4], phi = out[5], Tdew = out[6],
              omf = out[7], Yv = out[12], Pv = out[14], Pa = out[15], Rmix = out[16], v = out[17];
  const float missing = static_cast<float>(kMissingF);
  auto above_zero_kelvin = [&](float t) {
    if (t == missing) return true;
    const double celsius = english ? (t - 32.0) / 1.8 : t;
    return celsius + BRIMO_ZERO_CELSIUS_K > 0.0;
  };
  if (!above_zero_kelvin(T) || !above_zero_kelvin(Twet) || !above_zero_kelvin(Tdew)) return false;
  if (!(P > 0.0f && Pa > 0.0f && Rmix > 0.0f && v > 0.0f)) return false;
  if (!(w >= 0.0f && omf >= 0.0f && Pv >= 0.0f && phi >= 0.0f && phi <= 100.0f && Yv >= 0.0f &&
        Yv <= 1.0f))
    return false;
  const bool vapour = Pv > 0.0f;
  return (w > 0.0f) == vapour && (phi > 0.0f) == vapour;
}

}  // namespace

void psychro(int &job, int &unit, float &T, float &Twet, float &P, float &ht, float &w,
             float &phi, float &Tdew, float &omf, float &ha, float &sa, float &hv, float &sv,
             float &Yv, float &st, float &Pv, float &Pa, float &Rmix, float &v, int &status) {
  // Work on copies: a refused call leaves the caller's values as they were.
  double t = T, twet = Twet, p = P, h = ht, ww = w, ph = phi / 100.0, tdew = Tdew, of = 0.0;
  const double given[8][2] = {{t, ww}, {t, ph}, {t, twet}, {t, h},
                              {h, ww}, {h, ph}, {ww, ph}, {t, tdew}};
  const bool english = unit == 2;
  MOISTP[0] = unit == 1 ? p : p * kPsiToMPa;
  status = 0;
  if (job < 1 || job > 8 || !std::isfinite(given[job - 1][0]) ||
      !std::isfinite(given[job - 1][1]) || !(MOISTP[0] > 0.0) || !std::isfinite(MOISTP[0])) {
    status = 4;
    return;
  }
  HOFF = hair(253.15 - BRIMO_ZERO_CELSIUS_K);
  if (english) {
    if (job <= 4 || job == 8) t = (t - 32.0) / 1.8;
    if (job == 3) twet = (twet - 32.0) / 1.8;
    if (job == 8) tdew = (tdew - 32.0) / 1.8;
    h *= 2.326;
  }
  h += HOFF;
  moistn(job, t, h, ww, ph, twet, tdew, of, status);
  // Status 2: the (ht, w) pair lies beyond saturation, where the mixture
  // holds more vapour than air can (a relative humidity above 100 %): no
  // state of moist air, so nothing is written.
  if (status != 0) return;

  const MoistReport r = moist_report(t, h, ww, ph, twet, tdew, of, HOFF, english, true);
  const float out[18] = {float(r.T),  float(r.Twet), float(r.Pt), float(r.ht),  float(r.w),
                         float(r.phi), float(r.Tdew), float(r.omf), float(r.ha),  float(r.sa),
                         float(r.hv),  float(r.sv),   float(r.Yv),  float(r.st),  float(r.Pv),
                         float(r.Pa),  float(r.Rmix), float(r.v)};
  if (!physical(out, english)) {
    status = 4;
    return;
  }
  float *const dst[18] = {&T,  &Twet, &P,  &ht, &w,  &phi, &Tdew, &omf, &ha,
                          &sa, &hv,   &sv, &Yv, &st, &Pv,  &Pa,   &Rmix, &v};
  for (int i = 0; i < 18; ++i) *dst[i] = out[i];
  // A unit code other than 2 was served as SI, and says so.
  if (unit != 1 && unit != 2) unit = 1;
}

}  // namespace brimo
