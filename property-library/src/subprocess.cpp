#include "subprocess.h"

#include <algorithm>
#include <cmath>

#include "brimo_codes.h"
#include "ngas.h"
#include "subs_exit_rule.h"
#include "subs_multifluid_solve.h"
#include "subs_refrigerant.h"
#include "subs_units.h"
#include "subs_water.h"

namespace brimo {

namespace {

constexpr double kReferencePressure = 0.1;  // MPa, datum of the gas entropies

// A pressure or volume that an ideal-gas formula may divide by or take the
// logarithm of.
bool usable(double value) { return value > 0.0 && std::isfinite(value); }

// A gas has no quality (jobs 4 and 8); a given P (jobs 1, 5, 6, 7) or v
// (jobs 2, 5) must be usable.
bool gas_input_refused(int job, double P, double v) {
  if (job == 4 || job == 8) return true;
  const bool givesP = job <= 1 || job >= 5;
  const bool givesV = job == 2 || job == 5;
  return (givesP && !usable(P)) || (givesV && !usable(v));
}

// The gas models find the T of a given h or s0 by bisection, to 0.01 K (a
// species) or 1e-5 relative (air).  A process keeps its constant and the
// value given for its end (see process_kept), so the T found is closed on
// the given value: Newton steps with one difference quotient for the slope
// (cp or cp / T, positive everywhere), good to about 1e-7, so that each
// step leaves a residual some 1e7 times smaller; two steps reach the
// rounding of T.  `value` is the property at T (K), `y` its value at TK as
// the search left it; the result stays in [lo, hi].
template <class Value>
double close_on_given(const Value &value, double TK, double y, double target, double lo,
                      double hi) {
  constexpr int kSteps = 4;
  const double dT = 1e-7 * TK;
  const double slope = (value(TK + dT) - y) / dT;
  if (!(slope > 0.0)) return TK;
  for (int step = 0; step < kSteps && y != target; ++step) {
    const double next = std::clamp(TK - (y - target) / slope, lo, hi);
    if (next == TK) break;
    TK = next;
    y = value(TK);
  }
  return TK;
}

// Ideal-gas species: the species model works on molar values with T in K and
// entropies at 0.1 MPa; the ideal-gas law closes the gap to the state's P.
void propIdealGas(const int &species, const int &job, double &P, double &v, double &T,
                  double &u, double &h, double &s, int &status) {
  if (species < 1 || species > 12) {  // the molar mass would be left unset: input error
    status = 1;
    return;
  }
  if (gas_input_refused(job, P, v)) {
    status = 1;
    return;
  }
  // The species model is called in kelvin: a range end given in Celsius
  // (-173.15 C) is that end, not the value one ulp below it.
  double TK = kelvin_in_range(T + BRIMO_ZERO_CELSIUS_K, T, kScaleCelsius, kNgasTmin, kNgasTmax);
  const int ITUNIT = 2;
  double WGAS = 0.0;
  mws(species, WGAS);
  // One gas constant throughout, the species model's own: a (P, v) or (P, s)
  // pair then comes back as it was given.
  double RGAS = 0.0;
  rconst(ITUNIT, RGAS);
  double ST = 0.0;
  double P0 = kReferencePressure;
  int JGAS = 1;
  switch (job) {
    case 5:
      TK = P * v * 1000.0 * WGAS / RGAS;
      break;
    case 6:
      h *= WGAS;
      JGAS = 2;
      break;
    case 7:
      ST = s * WGAS + RGAS * std::log(P / kReferencePressure);
      JGAS = 3;
      break;
    default:
      break;
  }
  const double target = JGAS == 2 ? h : ST;
  ngas(species, JGAS, ITUNIT, TK, u, h, ST, WGAS, RGAS, P0, status);
  if (status == 0 && JGAS != 1) {
    const auto value = [species, JGAS](double t) {
      double ht = 0.0, st = 0.0;
      nsubst(species, t, ht, st);
      return JGAS == 2 ? ht : st;
    };
    TK = close_on_given(value, TK, JGAS == 2 ? h : ST, target, kNgasTmin, kNgasTmax);
    nsubst(species, TK, h, ST);
    u = h - RGAS * TK;
  }
  if (job == 2) {
    P = RGAS * TK / (v * WGAS * 1000.0);
  } else if (job == 3) {
    P = kReferencePressure * std::exp((ST - s * WGAS) / RGAS);
  }
  if (!usable(P)) {  // a pressure the formulas below cannot take
    if (status == 0) status = 1;
    return;
  }
  h /= WGAS;
  u /= WGAS;
  s = (ST - RGAS * std::log(P / kReferencePressure)) / WGAS;
  // A given v (jobs 2 and 5) is kept as it was passed, as the real-fluid
  // drivers keep theirs: worked out anew it would carry the rounding of
  // R T / P, which the relation of a steep straight line or a large
  // polytropic exponent multiplies.
  if (job != 2 && job != 5) v = RGAS * TK / (P * WGAS * 1000.0);
  T = TK - BRIMO_ZERO_CELSIUS_K;
}

// Ideal-gas air per unit mass: the air table gives the standard-state
// entropy at 0.1 MPa; the ideal-gas law closes the gap to the state's P.
void propAir(const int &job, double &P, double &v, double &T, double &u, double &h,
             double &s, int &status) {
  if (gas_input_refused(job, P, v)) {
    status = 1;
    return;
  }
  // Called in kelvin, as the species above: a range end given in Celsius is
  // that end.
  double TK = kelvin_in_range(T + BRIMO_ZERO_CELSIUS_K, T, kScaleCelsius, kAirTmin, kAirTmax);
  const int ITUNIT = 2;
  const int IMUNIT = 1;
  double RGAS = 0.2870315;
  double WGAS = 0.0;
  double ST = 0.0, PR = 0.0, VR = 0.0;
  int JGAS = 1;
  switch (job) {
    case 5:
      TK = P * v * 1000.0 / RGAS;
      break;
    case 6:
      JGAS = 3;
      break;
    case 7:
      ST = RGAS * std::log(P / kReferencePressure) + s;
      JGAS = 4;
      break;
    default:
      break;
  }
  const double target = JGAS == 3 ? h : ST;
  air(JGAS, ITUNIT, IMUNIT, TK, u, h, ST, PR, VR, WGAS, RGAS, status);
  if (status == 0 && JGAS != 1) {
    const auto value = [JGAS](double t) {
      double ut, ht, st, pt, vt;
      fnair(t, ut, ht, st, pt, vt);
      return JGAS == 3 ? ht : st;
    };
    TK = close_on_given(value, TK, JGAS == 3 ? h : ST, target, kAirTmin, kAirTmax);
    fnair(TK, u, h, ST, PR, VR);
  }
  if (job == 2) {
    P = RGAS * TK / (v * 1000.0);
  } else if (job == 3) {
    P = kReferencePressure * std::exp(-(s - ST) / RGAS);
  }
  if (!usable(P)) {
    if (status == 0) status = 1;
    return;
  }
  s = ST - RGAS * std::log(P / kReferencePressure);
  if (job != 2 && job != 5) v = RGAS * TK / (P * 1000.0);  // a given v kept, as above
  T = TK - BRIMO_ZERO_CELSIUS_K;
}

}  // namespace

void prop(const int &model, const int &fluid, const int &job, double &P, double &v,
          double &T, double &u, double &h, double &s, double &x, int &status,
          const MfState *guess, const GivenRounding *worked_out) {
  int IUNIT = 1;
  if (job >= 9 || job_given_absolute_zero_or_below(job, kScaleCelsius, T)) status = 1;
  if (status == 1) return;
  int IPHASE = 0;
  int fluidNo = fluid, jobNo = job;  // the drivers take their codes by reference
  switch (model) {
    case 2:
      freon(fluidNo, jobNo, IUNIT, P, v, T, u, h, s, x, IPHASE, status);
      break;
    case 3:
      steam(jobNo, IUNIT, P, v, T, u, h, s, x, IPHASE, status, worked_out);
      break;
    case 4:
      propIdealGas(fluid, job, P, v, T, u, h, s, status);
      return;
    case 5:
      propAir(job, P, v, T, u, h, s, status);
      return;
    default:
      arpet(fluidNo, jobNo, IUNIT, P, v, T, u, h, s, x, IPHASE, status, guess);
      break;
  }
}

namespace {

// A process's states: its path points, point 0 state 1 and the last state 2,
// each in SI with T in C.  P, v, T and s go back to the caller; u and h stay
// here for the check of the kinds that hold them.
struct ProcessPath {
  double P[kProcessPoints], v[kProcessPoints], T[kProcessPoints], s[kProcessPoints];
  double u[kProcessPoints], h[kProcessPoints];
};

// Job code of state 2 by kind and given property (T, P, v, s, u, h); 0 is a
// combination the kind does not take, 9 and up are pairs the dispatcher
// refuses, 15 marks the pairs of kinds 7 to 9 that no job describes.
constexpr int kStateJob[9][6] = {
    {0, 1, 2, 3, 0, 0},      {1, 0, 5, 7, 9, 6},  {2, 5, 0, 10, 11, 12},
    {3, 7, 10, 0, 13, 14},   {0, 9, 11, 13, 0, 0}, {0, 6, 12, 14, 0, 0},
    {0, 5, 5, 15, 0, 0},     {0, 5, 5, 15, 0, 0},  {15, 5, 5, 15, 15, 15},
};

// How far (relative) a process may move what it holds: the rounding of the
// unit conversions its states went through, no more.  The drivers write a
// given value they kept back as it was passed, and the gas models close
// their searches on it (close_on_given).  A temperature is measured in
// kelvin; the zero of an entropy, an energy is a convention: one next to it
// is measured against the order of the values of every model, 1 kJ/(kg K)
// and 1000 kJ/kg.
constexpr double kKeptTolerance = 1e-12;
constexpr double kEntropyScale = 1.0;
constexpr double kEnergyScale = 1000.0;

// Whether two values of property `which` (0 T, 1 P, 2 v, 3 s, 4 u, 5 h, the
// selector's order less one) agree to kKeptTolerance.
bool same_value(int which, double a, double b) {
  double scale = std::max(std::fabs(a), std::fabs(b));
  if (which == 0) scale += BRIMO_ZERO_CELSIUS_K;
  if (which == 3) scale = std::max(scale, kEntropyScale);
  if (which >= 4) scale = std::max(scale, kEnergyScale);
  return std::fabs(a - b) <= kKeptTolerance * scale;
}

// Whether a process kept what its kind holds and the value the caller gave
// for state 2: kinds 1 to 6 their property of state 1 (T, P, v, s, u, h),
// kinds 7 to 9 the pressure their relation gives at each volume (P v = C,
// P v^n = C, P = P1 + B (v - v1)), at state 2 and at every point of the
// path; and state 2's selected property as given.  A model that answers
// another state than the pair it was given (a state beyond its range held
// at the range's end, a refrigerant's liquid given a v or s of its own)
// made no process of that kind, and the process is refused.  `k` is the
// kind as served (1 to 9, the polytropic with n = 1 as 7).
bool process_kept(int k, int selector, double n, double B, double given, const ProcessPath &p) {
  const int last = kProcessPoints - 1;
  const double *held[] = {p.T, p.P, p.v, p.s, p.u, p.h};
  if (!same_value(selector - 1, held[selector - 1][last], given)) return false;
  const double P1 = p.P[0], v1 = p.v[0];
  for (int i = 1; i < kProcessPoints; ++i) {
    if (k <= 6) {
      if (!same_value(k - 1, held[k - 1][i], held[k - 1][0])) return false;
      continue;
    }
    const double v = p.v[i];
    const double relation = k == 7   ? P1 * v1 / v
                            : k == 8 ? P1 * std::pow(v1 / v, n)
                                     : P1 + B * (v - v1);
    const double scale = k == 9 ? std::max(P1, std::fabs(B * (v - v1))) : 0.0;
    double allowed = kKeptTolerance * std::max({std::fabs(p.P[i]), std::fabs(relation), scale});
    // Given P2, the polytropic and the line work v2 out from it, and v2's
    // rounding times the relation's slope can exceed a part in 1e12 of P (a
    // steep line, a large n, a gas's large v): that much is allowed, where
    // it is still a small part of the process's pressure change.  (A line
    // so steep that v2 rounds to v1 draws no path: refused.)
    if (i == last && selector == 2 && k != 7) {
      const double slope = k == 9 ? std::fabs(B) : std::fabs(n * relation / v);
      const double rounding = slope * (std::nextafter(v, HUGE_VAL) - v);
      if (rounding <= 1e-6 * std::fabs(p.P[i] - P1)) allowed += rounding;
    }
    if (std::fabs(p.P[i] - relation) > allowed) return false;
  }
  return true;
}

// Whether `value` moves one way along the path, from point 1 to point 50,
// within a part in 1e9 of the values (plus `floor`, the offset of a scale
// whose zero is a convention): a stepped pair that names two states along
// the process folds the path back, by far more.
bool moves_one_way(const double *value, double floor) {
  const int last = kProcessPoints - 1;
  const double direction = value[last] - value[0];
  for (int i = 1; i <= last; ++i) {
    const double step = value[i] - value[i - 1];
    const double tolerance =
        1e-9 * (std::max(std::fabs(value[i]), std::fabs(value[i - 1])) + floor);
    if (direction > 0.0 ? step < -tolerance
                        : direction < 0.0 ? step > tolerance : std::fabs(step) > tolerance)
      return false;
  }
  return true;
}

// Whether the path lies on its process between its ends in order: an
// isobar's T and h, an isentrope's P move one way from state 1 to state 2.
bool path_in_order(int k, const ProcessPath &p) {
  if (k == 2) return moves_one_way(p.T, BRIMO_ZERO_CELSIUS_K) && moves_one_way(p.h, kEnergyScale);
  if (k == 4) return moves_one_way(p.P, 0.0);
  return true;
}

// Water's liquid below the temperature of its greatest density: there two
// liquids of one pressure share a v, the colder one on the cold side of the
// maximum, and the (P, v) job answers the warmer.  The maximum lies near
// 4 C at low pressures and falls with P, below the triple point from some
// 30 MPa up; above it v rises with T along the isobar.
constexpr double kWaterDensityMaxBound = 4.5;  // C, above the maximum at every P

// The warmer of two liquids that share a v lies below this (C): water at
// 0 C is as dense as at about 8 C.
constexpr double kWaterWarmLiquidBound = 9.0;

// The water liquid at (T, P) by job 1, or false.
bool water_liquid(double P, double T, double &v, double &u, double &h, double &s) {
  double p = P, x = 0.0;
  int status = 0;
  v = u = h = s = 0.0;
  prop(3, 1, 1, p, v, T, u, h, s, x, status);
  return status == 0 && std::isfinite(v);
}

// Whether the water liquid at (P, T) with volume v lies on the warm side
// of the density maximum, where v rises with T.
bool water_warm_side(double P, double T, double v) {
  double vt, u, h, s;
  return water_liquid(P, T + 1e-3, vt, u, h, s) && vt > v;
}

// Whether (P, T, v) is water's liquid on the cold side of its density
// maximum, where v falls as T rises along the isobar and T as P rises
// along the isentrope.
bool water_cold_side(double P, double T, double v) {
  const WaterConstants &water = sdatac();
  return P > water.Ptp && T >= water.Ttp && T < kWaterDensityMaxBound && v < 2e-3 &&
         !water_warm_side(P, T, v);
}

// The T in [lo, hi] where `f` (a function of T, false where it has no
// value) is zero, given its values flo and fhi of opposite signs at the two
// ends: regula falsi in its Illinois form (the weight of an end kept twice
// in a row halved), a trial point outside the bracket replaced by its
// midpoint, until the bracket is narrower than `resolution` (K).  `root` is
// the bracket's lower end, or the T where f is zero.  False where f has no
// value, or where the bracket is still wider after kPasses passes (`root`
// not written).
template <class F>
bool root_in_T(double lo, double flo, double hi, double fhi, double resolution, const F &f,
               double &root) {
  constexpr int kPasses = 200;
  int moved = 0;  // the end the last step moved: -1 lo, 1 hi
  for (int pass = 0; hi - lo > resolution && flo != 0.0; ++pass) {
    if (pass == kPasses) return false;
    double t = (lo * fhi - hi * flo) / (fhi - flo);
    if (!(t > lo && t < hi)) t = 0.5 * (lo + hi);
    double value = 0.0;
    if (!f(t, value)) return false;
    if (value == 0.0) {
      root = t;
      return true;
    }
    if ((value > 0.0) == (flo > 0.0)) {
      lo = t, flo = value;
      if (moved == -1) fhi *= 0.5;
      moved = -1;
    } else {
      hi = t, fhi = value;
      if (moved == 1) flo *= 0.5;
      moved = 1;
    }
  }
  root = lo;
  return true;
}

// The colder of the two water liquids at (P, v), given the warmer at T (the
// one the (P, v) job answers).  Along the isobar v falls from the triple
// point to the density maximum and rises beyond it, so the colder lies
// between Ttp and the warmer, below every T of smaller v: such a T, found
// by halving towards the warmer, brackets it, and root_in_T closes the
// bracket.  v is kept as given.  False when v lies above the liquid's at
// the triple point (the colder liquid would be ice), or when root_in_T
// fails.
bool water_cold_liquid(double P, double v, double &T, double &u, double &h, double &s) {
  const double warm = T;
  double lo = sdatac().Ttp, hi = warm, vt, ut, ht, st;
  if (!water_liquid(P, lo, vt, ut, ht, st) || v > vt) return false;
  double flo = vt - v, fhi = 0.0;
  for (double t = 0.5 * (lo + hi);; t = 0.5 * (t + warm)) {
    if (!(t > lo && t < warm)) {  // the two liquids meet at the maximum
      lo = hi = warm;
      break;
    }
    if (!water_liquid(P, t, vt, ut, ht, st)) return false;
    if (vt < v) {
      hi = t, fhi = vt - v;
      break;
    }
    lo = t, flo = vt - v;
  }
  const auto excess = [&](double t, double &value) {
    if (!water_liquid(P, t, vt, ut, ht, st)) return false;
    value = vt - v;
    return true;
  };
  double vl;
  return root_in_T(lo, flo, hi, fhi, 1e-12, excess, T) && water_liquid(P, T, vl, u, h, s);
}

// The path of an isentrope stepped in P, evenly from P1 to P2, each point
// by (P, s1).  `path` holds both ends; `compute` is the process's model call.
template <class Compute>
void isentrope_path(ProcessPath &path, const Compute &compute) {
  const int last = kProcessPoints - 1;
  double P = path.P[0], v = path.v[0], T = path.T[0], u = path.u[0], h = path.h[0];
  double s = path.s[0], x = 0.0;
  for (int i = 1; i < last; ++i) {
    const MfState previous{P, v, T, u, h, s, x};
    P = path.P[0] + i * (path.P[last] - path.P[0]) / last;
    s = path.s[0];
    compute(7, P, v, T, u, h, s, x, &previous);
    path.P[i] = P, path.v[i] = v, path.T[i] = T, path.s[i] = s, path.u[i] = u, path.h[i] = h;
  }
}

// The path of an isobar stepped in h by (P, h), evenly over the enthalpies
// the model has states for.  Water above its triple-point pressure has no
// (P, h) for the solid, and no state between its liquid at the triple-point
// temperature and the solid just below it: a solid end's stretch is stepped
// in T by (T, P), and the path goes straight from the liquid at the triple
// point to that solid, the points shared out by the length in h of each
// stretch.  `path` holds both ends.
template <class Compute>
void isobar_path(ProcessPath &path, const Compute &compute) {
  const int last = kProcessPoints - 1;
  const WaterConstants &water = sdatac();
  const double P1 = path.P[0];
  const auto solid = [&](int i) {
    return P1 > water.Ptp && path.T[i] < water.Ttp && path.h[i] < 0.0;
  };
  // Stretches in order from state 1: each from a to b in its stepped
  // property (h, or T for the solid), with its length in h.
  struct Stretch {
    int job;
    double a, b, length;
  } stretch[2];
  int count = 0;
  const bool solid1 = solid(0), solid2 = solid(last);
  if (solid1 && solid2) {
    stretch[count++] = {1, path.T[0], path.T[last], std::fabs(path.h[last] - path.h[0])};
  } else if (solid1 || solid2) {
    double P = P1, v, T = water.Ttp, u, h = 0.0, s, x = 0.0;
    compute(1, P, v, T, u, h, s, x);  // the liquid at the triple-point temperature
    const double hLiquid = h;
    T = water.Ttp - 1e-6, P = P1;
    compute(1, P, v, T, u, h, s, x);  // the solid next to it
    const double hSolid = h;
    const int cold = solid1 ? 0 : last, warm = last - cold;
    const Stretch melted{6, path.h[warm], hLiquid, std::fabs(path.h[warm] - hLiquid)};
    const Stretch frozen{1, path.T[cold], water.Ttp, std::fabs(hSolid - path.h[cold])};
    if (solid1) {
      stretch[count++] = frozen;
      stretch[count++] = {6, melted.b, melted.a, melted.length};
    } else {
      stretch[count++] = melted;
      stretch[count++] = {1, frozen.b, frozen.a, frozen.length};
    }
  } else {
    stretch[count++] = {6, path.h[0], path.h[last], std::fabs(path.h[last] - path.h[0])};
  }
  // Ends at the joint itself (the liquid at the triple point, the solid next
  // to it) leave both stretches without length: the points go to the
  // solid's, the liquid's being that one state.
  if (count == 2 && !(stretch[0].length + stretch[1].length > 0.0))
    (stretch[0].job == 1 ? stretch[0] : stretch[1]).length = 1.0;
  const double length = count == 1 ? 1.0 : stretch[0].length + stretch[1].length;
  if (count == 1) stretch[0].length = 1.0;
  double P = P1, v = path.v[0], T = path.T[0], u = path.u[0], h = path.h[0], s = path.s[0];
  double x = 0.0;
  for (int i = 1; i < last; ++i) {
    const MfState previous{P, v, T, u, h, s, x};
    double along = i * length / last;
    int j = 0;
    if (count == 2 && along > stretch[0].length) along -= stretch[0].length, j = 1;
    const Stretch &st = stretch[j];
    const double value = st.a + along / st.length * (st.b - st.a);
    P = P1;
    // A solid point stays below the triple point, where (T, P) gives the solid.
    if (st.job == 1)
      T = std::min(value, std::nextafter(water.Ttp, -HUGE_VAL));
    else
      h = value;
    compute(st.job, P, v, T, u, h, s, x, &previous);
    path.P[i] = P, path.v[i] = v, path.T[i] = T, path.s[i] = s, path.u[i] = u, path.h[i] = h;
  }
}

// A refrigerant's liquid at a process's pressure below 0.45 Tc.  The
// family's (P, v), (P, h) and (P, s) jobs seek a liquid's temperature only
// down to 0.45 Tc and answer a smaller v, h or s with the saturated liquid
// there (x = 0, its own v, h or s in place of the given one; job 5 also puts
// its vapour pressure in place of P).  A process's liquid is the saturated
// liquid at T at the process's pressure down to the end of the family's
// range, as its state 2 given T is: such an answer of `job` is replaced by
// the saturated liquid whose v, h or s is the one given, its T found by
// root_in_T on the saturated-liquid line (job 4 at x = 0, where v, h and s
// all rise with T) between the range's end and the held T, with P and the
// given value as given.  A value below the liquid's at the range's end has
// no state: the answer stays, and the process is refused (not kept), as it
// is where root_in_T fails.  (Job 5 also answers a v within its tolerance
// below vf at P's saturation temperature with that saturated liquid, P
// kept: that answer stays.)
void refrigerant_liquid_below_search(int fluid, int job, double givenP, double given, double &P,
                                     double &v, double &T, double &u, double &h, double &s,
                                     double x, int status) {
  if (job < 5 || job > 7) return;
  double &y = job == 5 ? v : job == 6 ? h : s;
  double Pc = 0.0, vc = 0.0, Tc = 0.0;
  if (status != 0 || x != 0.0 || !(y > given) || (job == 5 && P == givenP) ||
      !freon_crit(fluid, Pc, vc, Tc) || !(givenP < Pc) ||
      !(T + BRIMO_ZERO_CELSIUS_K < 0.5 * Tc))
    return;
  double Pf = 0.0, vf = 0.0, uf = 0.0, hf = 0.0, sf = 0.0, xf = 0.0;
  const double &yf = job == 5 ? vf : job == 6 ? hf : sf;
  const auto saturated_liquid = [&](double &t) {  // job 4 at x = 0
    int st = 0;
    xf = 0.0;
    prop(2, fluid, 4, Pf, vf, t, uf, hf, sf, xf, st);
    return st == 0;
  };
  const auto excess = [&](double t, double &value) {
    if (!saturated_liquid(t)) return false;
    value = yf - given;
    return true;
  };
  double lo = 1.0 - BRIMO_ZERO_CELSIUS_K, hi = T;  // 1 K: job 4 holds it at the range's end
  if (!saturated_liquid(lo) || !(yf <= given) || !(lo < hi)) return;
  const double flo = yf - given;
  constexpr double kResolution = 1e-13;  // relative, in kelvin
  double t = lo;
  if (!root_in_T(lo, flo, hi, y - given, kResolution * (hi + BRIMO_ZERO_CELSIUS_K), excess, t) ||
      !saturated_liquid(t))
    return;
  P = givenP, T = t, v = vf, u = uf, h = hf, s = sf;
  y = given;
}

void process_solve(const int &kind, const int &selector, const double &n, const double &B,
                   const double &T1, const double &v1, const double &P1, const double &u1,
                   const double &h1, const double &s1, double &T2, double &v2, double &P2,
                   double &u2, double &h2, double &s2, double &W, double &Q, double &Wflow,
                   double &Qflow, ProcessPath &path, const int &model, const int &fluid,
                   bool coldBranch, bool &replaced, int &k, int &status) {
  status = 0;
  const int NPOINT = kProcessPoints;

  k = (kind >= 2 && kind <= 9) ? kind : 1;
  // The polytropic with n = 1 (or an n that does not compare) is Pv = C.
  if (k == 8 && !(n < 1.0 || n > 1.0)) k = 7;

  switch (k) {  // kinds 1..6 keep one property of state 1
    case 1: T2 = T1; break;
    case 2: P2 = P1; break;
    case 3: v2 = v1; break;
    case 4: s2 = s1; break;
    case 5: u2 = u1; break;
    case 6: h2 = h1; break;
    default: break;
  }
  if (selector < 1 || selector > 6) {
    status = 1;
    return;
  }
  const int IJOB = kStateJob[k - 1][selector - 1];
  if (IJOB == 0) {
    status = 1;
    return;
  }
  if (k == 7 || k == 8) {
    // Pv^n = C with C > 0: both ends need a positive P and v (the formulas
    // below divide by P2, v2 and the path by every v between v1 and v2).
    const bool given2 = selector == 2 ? P2 > 0.0 : selector == 3 ? v2 > 0.0 : true;
    if (!(P1 > 0.0) || !(v1 > 0.0) || !given2) {
      status = 1;
      return;
    }
    if (k == 8 && selector == 2 && n == 0.0) {  // v2 needs 1/n
      status = 1;
      return;
    }
  }
  if (k == 9 && selector == 2 && !(std::fabs(B) > 0.0)) {  // v2 needs 1/B
    status = 1;
    return;
  }
  // What kinds 7 to 9 work out of the other given value carries the
  // rounding of that arithmetic (half an ulp a step, the power's relative
  // rounding times its exponent, a sum's of its largest term), handed to
  // the model with the pair: at a pressure whose liquids lie below the
  // density maximum, a v2 worked out an ulp of v1 below the saturated
  // liquid's has no liquid state, and is that saturated liquid.
  GivenRounding worked{};
  if (k < 7) {
    // nothing worked out: the pair is given
  } else if (selector == 2) {
    if (k == 7) v2 = P1 * v1 / P2;
    if (k == 8) v2 = v1 * std::pow(P1 / P2, 1.0 / n);
    if (k == 9) v2 = v1 + (P2 - P1) / B;
    const double dv = k == 9 ? (std::fabs(P1) + std::fabs(P2)) / std::fabs(B) : 0.0;
    worked.v = k == 9 ? 2.0 * kUlp * (std::fabs(v1) + std::fabs(v2) + dv)
                      : (k == 7 ? 2.0 : 3.0 + 1.0 / std::fabs(n)) * kUlp * std::fabs(v2);
  } else if (selector == 3) {
    if (k == 7) P2 = P1 * v1 / v2;
    if (k == 8) P2 = P1 * std::pow(v1 / v2, n);
    if (k == 9) P2 = P1 + B * (v2 - v1);
    const double dP = std::fabs(B) * (std::fabs(v1) + std::fabs(v2));
    worked.P = k == 9 ? 2.0 * kUlp * (std::fabs(P1) + std::fabs(P2) + dP)
                      : (k == 7 ? 2.0 : 3.0 + std::fabs(n)) * kUlp * std::fabs(P2);
  }

  // The first failing status is kept: a later success must not hide it.  A
  // status of 1 also stops every later model call (the dispatcher returns at
  // once), as it always has; other failures let the path go on.
  int kept = 0;
  auto compute = [&](int job, double &P, double &v, double &T, double &u, double &h,
                     double &s, double &x, const MfState *guess = nullptr,
                     const GivenRounding *rounding = nullptr) {
    int callStatus = kept;
    prop(model, fluid, job, P, v, T, u, h, s, x, callStatus, guess, rounding);
    if (kept == 0) kept = callStatus;
  };

  double X2 = 0.0;
  const double givenT2 = T2, givenP2 = P2;
  const double givenY2 = IJOB == 5 ? v2 : IJOB == 6 ? h2 : s2;
  compute(IJOB, P2, v2, T2, u2, h2, s2, X2, nullptr, &worked);
  if (model == 2)
    refrigerant_liquid_below_search(fluid, IJOB, givenP2, givenY2, P2, v2, T2, u2, h2, s2, X2, kept);
  // A refrigerant's liquid is its saturated liquid at T (its v, u, h and s)
  // at every pressure above the vapour pressure, and its driver given such
  // a (T, P) answers with the vapour pressure in place of the P.  State 2
  // is that liquid at the process's pressure, as the path's (P, v) points
  // in the liquid keep theirs: below Pc, the family's liquid range.  From Pc
  // up its (P, v) job has no liquid below Tc (the equation's own states
  // there lie on no isotherm of the model), so a liquid end at such a P is
  // no state of the model, and the vapour pressure stays (and is refused
  // as not kept).
  double Pc = 0.0, vc = 0.0, Tc = 0.0;
  if (model == 2 && IJOB == 1 && kept == 0 && X2 == 0.0 && T2 == givenT2 && P2 < givenP2 &&
      freon_crit(fluid, Pc, vc, Tc) && givenP2 < Pc)
    P2 = givenP2;

  // With `coldBranch`, kinds 7 to 9 from water's liquid on the cold side of
  // its density maximum stay on that side: a (P, v) that the model answers
  // with the warmer liquid is the colder one, which the process reaches
  // without passing the maximum (`replaced` tells that one was); where the
  // colder liquid has no such v this way is refused.
  const WaterConstants &water = sdatac();
  const bool coldWater = coldBranch && model == 3 && k >= 7 && water_cold_side(P1, T1, v1);
  const auto stay_cold = [&](double P, double v, double &T, double &u, double &h, double &s) {
    if (!coldWater || kept != 0 || !(v < 2e-3) || T < water.Ttp) return;
    const bool warm = T > kWaterWarmLiquidBound;  // no colder liquid has its v
    if (!warm && !water_warm_side(P, T, v)) return;
    replaced = true;
    if (warm || !water_cold_liquid(P, v, T, u, h, s)) kept = 1;
  };
  if (IJOB == 5) stay_cold(P2, v2, T2, u2, h2, s2);
  const int state2Status = kept;

  const double TABS = T2 + BRIMO_ZERO_CELSIUS_K;
  switch (k) {
    case 1:
      Q = TABS * (s2 - s1);
      W = Q + u1 - u2;
      Qflow = TABS * (s2 - s1);
      Wflow = Qflow + h1 - h2;
      break;
    case 2:
      W = 1000.0 * P1 * (v2 - v1);
      Q = h2 - h1;
      Wflow = 0.0;
      Qflow = h2 - h1;
      break;
    case 3:
      W = 0.0;
      Q = u2 - u1;
      Wflow = -1000.0 * v1 * (P2 - P1);
      Qflow = h2 - h1 + Wflow;
      break;
    case 4:
      W = u1 - u2;
      Q = 0.0;
      Wflow = h1 - h2;
      Qflow = 0.0;
      break;
    case 5:
      Q = TABS * (s2 - s1);
      W = Q;
      Qflow = TABS * (s2 - s1);
      Wflow = 1000.0 * (P1 * v1 - P2 * v2) + Qflow;
      break;
    case 6:
      // First law of the closed system: W = Q - (u2 - u1); with h2 = h1
      // this is Q + 1000 (P2 v2 - P1 v1).
      Q = TABS * (s2 - s1);
      W = Q + u1 - u2;
      Qflow = TABS * (s2 - s1);
      Wflow = Qflow;
      break;
    case 7:
      W = 1000.0 * P1 * v1 * std::log(v2 / v1);
      Q = u2 - u1 + W;
      Wflow = W;
      Qflow = h2 - h1 + Wflow;
      break;
    case 8:
      W = 1000.0 * (P2 * v2 - P1 * v1) / (1.0 - n);
      Q = u2 - u1 + W;
      Wflow = 1000.0 * n * (P2 * v2 - P1 * v1) / (1.0 - n);
      Qflow = h2 - h1 + Wflow;
      break;
    default:  // 9
      W = 500.0 * (P1 + P2) * (v2 - v1);
      Q = u2 - u1 + W;
      Wflow = -500.0 * (P2 - P1) * (v1 + v2);
      Qflow = h2 - h1 + Wflow;
      break;
  }

  // An isobar stepped in v, an isentrope stepped in T name two states of
  // the process where water's v turns back: across freezing, and at the
  // density maximum, which a process with an end on its cold side passes or
  // (the pairs answered on the warm side) skips.  There the path is stepped
  // in what names one, h along the isobar, P along the isentrope: at once
  // for an end on the cold side, and where the path as stepped is refused
  // or turns back.  The other models' v rises with T along every isobar and
  // their T with P along every isentrope, and their paths stay as stepped
  // (the state 1 a caller gives them need not be the state of its pair, and
  // is not checked).
  const bool waterFold = model == 3 && state2Status == 0 && (k == 2 || k == 4);
  const bool restep = waterFold && (water_cold_side(P1, T1, v1) || water_cold_side(P2, T2, v2));

  // Path points 2..49, evenly spaced in the stepped property.  The current
  // point's values carry over from one point to the next, and each point's
  // search starts from the previous one.  Once a model call has failed the
  // process is refused with its status, so the points after it are not
  // worked out.
  double P = P1, v = v1, T = T1, u = u1, h = h1, s = s1, x = 0.0;
  const int last = NPOINT - 1;
  for (int i = 1; i < last && kept == 0 && !restep; ++i) {
    const MfState previous{P, v, T, u, h, s, x};
    const double vi = v1 + i * (v2 - v1) / last;
    const double TVAR = T1 + i * (T2 - T1) / last;
    int JOB = 5;
    switch (k) {
      case 1: JOB = 2; T = T1; v = vi; break;
      case 2: JOB = 5; P = P1; v = vi; break;
      case 3: JOB = 2; T = TVAR; v = v1; break;
      case 4: JOB = 3; T = TVAR; s = s1; break;
      case 5: JOB = 11; v = vi; u = u1; break;
      case 6:  // throttling: (P, h) with P evenly spaced from P1 to P2
        JOB = 6; P = P1 + i * (P2 - P1) / last; h = h1; break;
      case 7: JOB = 5; P = P1 * v1 / vi; v = vi; break;
      case 8: JOB = 5; P = P1 * std::pow(v1 / vi, n); v = vi; break;
      default: JOB = 5; P = P1 + B * (vi - v1); v = vi; break;
    }
    const double givenP = P, givenY = JOB == 5 ? v : h;  // the path's jobs 5 and 6
    compute(JOB, P, v, T, u, h, s, x, &previous);
    if (JOB == 5 && k >= 7) stay_cold(P, v, T, u, h, s);
    if (model == 2)
      refrigerant_liquid_below_search(fluid, JOB, givenP, givenY, P, v, T, u, h, s, x, kept);
    path.P[i] = P;
    path.v[i] = v;
    path.T[i] = T;
    path.s[i] = s;
    path.u[i] = u;
    path.h[i] = h;
  }
  path.P[0] = P1, path.v[0] = v1, path.T[0] = T1, path.s[0] = s1, path.u[0] = u1, path.h[0] = h1;
  path.P[last] = P2, path.v[last] = v2, path.T[last] = T2, path.s[last] = s2;
  path.u[last] = u2, path.h[last] = h2;
  if (waterFold && (restep || kept != 0 || !path_in_order(k, path))) {
    kept = 0;
    if (k == 2)
      isobar_path(path, compute);
    else
      isentrope_path(path, compute);
  }
  status = kept;
}

// A state in SI with T in C: finite, above 0 K, positive P and v.
bool physical_state(double T, double v, double P, double u, double h, double s) {
  return all_finite({T, v, P, u, h, s}) && positive_state(T + BRIMO_ZERO_CELSIUS_K, P, v);
}

}  // namespace

void process(const int &kind, const int &selector, const int & /*unused*/, const double &n,
             const double &B, const double &T1, const double &v1, const double &P1,
             const double &u1, const double &h1, const double &s1, double &T2, double &v2,
             double &P2, double &u2, double &h2, double &s2, double &W, double &Q,
             double &Wflow, double &Qflow, double *Pp, double *vp, double *Tp, double *sp,
             const int &model, const int &fluid, int &status) {
  // State 1 must be a state.  (An exponent or slope that makes no state 2
  // or path is caught with the results below.)
  if (!physical_state(T1, v1, P1, u1, h1, s1)) {
    status = 1;
    return;
  }
  // Everything is worked out on copies and written only for a success, so
  // that a refused call leaves every argument as the caller passed it.
  const double slots[] = {T2, P2, v2, s2, u2, h2};
  const double given = selector >= 1 && selector <= 6 ? slots[selector - 1] : 0.0;
  struct Attempt {
    double t2, V2, p2, U2, H2, S2, w, q, wflow, qflow;
    ProcessPath path;
    int k, st;
    bool replaced, ok;
  };
  const auto attempt = [&](bool coldBranch) {
    Attempt a{T2, v2, P2, u2, h2, s2, W, Q, Wflow, Qflow, {}, 1, 0, false, false};
    process_solve(kind, selector, n, B, T1, v1, P1, u1, h1, s1, a.t2, a.V2, a.p2, a.U2, a.H2,
                  a.S2, a.w, a.q, a.wflow, a.qflow, a.path, model, fluid, coldBranch, a.replaced,
                  a.k, a.st);
    // A success: state 2 and every point of the path are states, the work
    // and the heat finite numbers, and the process kept what its kind holds.
    a.ok = a.st == 0 && physical_state(a.t2, a.V2, a.p2, a.U2, a.H2, a.S2) &&
           all_finite({a.w, a.q, a.wflow, a.qflow});
    for (int i = 0; a.ok && i < kProcessPoints; ++i)
      a.ok = all_finite({a.path.P[i], a.path.v[i], a.path.T[i], a.path.s[i]}) &&
             positive_state(a.path.T[i] + BRIMO_ZERO_CELSIUS_K, a.path.P[i], a.path.v[i]);
    a.ok = a.ok && process_kept(a.k, selector, n, B, given, a.path);
    return a;
  };
  // Cold water's (P, v) kinds on the colder liquid; where that liquid does
  // not carry the whole process (it would freeze first, or has no state of
  // some point's P and v), no liquid along the relation joins state 1 to
  // the end, and the answer is the one of the (P, v) pairs as the model
  // gives them: the warmer liquid, the path stepping from state 1 to the
  // warmer liquid of its P and v.
  Attempt a = attempt(true);
  if (!a.ok && a.replaced) a = attempt(false);
  if (!a.ok) {
    status = a.st != 0 ? a.st : 1;
    return;
  }
  double t2 = a.t2, V2 = a.V2, p2 = a.p2, U2 = a.U2, H2 = a.H2, S2 = a.S2;
  double w = a.w, q = a.q, wflow = a.wflow, qflow = a.qflow;
  const ProcessPath &path = a.path;
  T2 = t2, v2 = V2, P2 = p2, u2 = U2, h2 = H2, s2 = S2;
  W = w, Q = q, Wflow = wflow, Qflow = qflow;
  for (int i = 0; i < kProcessPoints; ++i) {
    Pp[i] = path.P[i];
    vp[i] = path.v[i];
    Tp[i] = path.T[i];
    sp[i] = path.s[i];
  }
  status = 0;
}

}  // namespace brimo
