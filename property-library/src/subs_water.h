// Water and steam: the Keenan-Keyes-Hill-Moore (1969) fundamental equation,
// its saturation line and inversions, the eight job solvers and the driver.
//
// Internal units: T in C (TK = T + BRIMO_ZERO_CELSIUS_K), P in MPa, v in m3/kg, u and h in
// kJ/kg, s, cv and cp in kJ/(kg K), dP/dv in MPa/(m3/kg), dP/dT in MPa/K.
// The constants are fixed and every working value is a local or, for the
// latest evaluation of the equation, per thread, so these routines may be
// called from any thread.
#pragma once

#include "brimo_codes.h"
#include "subs_units.h"

namespace brimo {

// Fixed states and numbers of the water family.
struct WaterConstants {
  double Pc;    // critical pressure, MPa
  double Tc;    // critical temperature, C
  double vc;    // critical volume, m3/kg (1/317)
  double Ptp;   // triple-point pressure, MPa
  double Ttp;   // triple-point temperature, C
  double Tmin;  // lowest temperature of the model, C
  double Pmin;  // sublimation pressure at Tmin, MPa
  double R;     // gas constant, kJ/(kg K)
  double tol;   // convergence tolerance
  double step;  // relative bracketing step
  double Ptop;  // highest pressure of the model, MPa
};

inline constexpr double kWaterMolarMass = 18.01588264609651;  // kg/kmol

// Internal phase codes of the water family.
enum WaterPhase : int {
  kWaterTwoPhase = 0,
  kWaterDense = 1,
  kWaterLiquid = 2,
  kWaterSatLiquid = 3,
  kWaterSatVapour = 4,
  kWaterVapour = 5,
  kWaterSolid = 6,
};

// The constant block (computed at compile time; the same on every call).
const WaterConstants &sdatac();

// ---- Fundamental equation -------------------------------------------------

// Every property at (v, T).
void spvt(double &P, double v, double T, double &u, double &h, double &s,
          double &dpdv, double &dpdt, double &cv, double &cp);

// (dP/dv)T, cv and cp at (v, T): taken from the calling thread's latest
// spvt evaluation when that was at exactly (v, T), evaluated otherwise.
void water_derivatives(double v, double T, double &dpdv, double &cv, double &cp);

// Pressure only (level 1), also dP/dv (level 2), also dP/dT (any other
// level).  Outputs beyond the level are left untouched.
void sponly(int level, double &P, double v, double T, double &dpdv, double &dpdt);

// The equation along one isotherm.  The seven columns of the residual
// function are summed once with their weights in tau, so each evaluation at
// a density is one polynomial per function and one exponential; an
// iteration over v at fixed T builds one and evaluates it at every pass.
// Agrees with a column-by-column evaluation to rounding (a few parts in
// 1e16 of each term).  T in C, v in m3/kg, v > 0 (not checked).
class WaterIsotherm {
 public:
  explicit WaterIsotherm(double T);
  double T() const { return T_; }
  // As sponly: P only (level 1), also dP/dv (level 2), also dP/dT (any
  // other level); outputs beyond the level are left untouched.
  void pressure(int level, double v, double &P, double &dpdv, double &dpdt) const;
  // P and its first three derivatives in the density rho = 0.001 / v
  // (g/cm3): dP[k] = d^(k+1)P/drho^(k+1) (MPa (cm3/g)^(k+1)), for steps that
  // follow the isotherm's curvature.
  void pressure_in_rho(double rho, double &P, double (&dP)[3]) const;
  // The second and third virial coefficients, Z = P / (rho R T) = 1 + B rho
  // + C rho^2 + ... (B in cm3/g, C in cm6/g2).
  void virial(double &B, double &C) const;
  // As spvt (and recorded for water_derivatives in the same way); the
  // result depends on (v, T) alone, not on the isotherm's evaluations
  // before it, so a state reported by one job is the same to the last bit
  // when another job evaluates it again.
  void properties(double &P, double v, double &u, double &h, double &s, double &dpdv,
                  double &dpdt, double &cv, double &cp) const;

 private:
  struct Sums;
  // What sums() adds to Q, dQ/drho and d2Q/drho2.
  enum class Extra { kNone, kTau, kHigherRho };
  // How sums() takes exp(-E rho): from the latest exponent when close by
  // (within the iterations), or always by exp (a reported state, which
  // must not depend on the evaluations before it).
  enum class Exponent { kFromNearby, kOwn };
  void sums(double rho, Extra extra, Sums &r, Exponent exponent = Exponent::kFromNearby) const;

  double T_, TK_, tau_;
  // The columns with their weights in tau for Q, dQ/dtau and d2Q/dtau2:
  // polynomials in rho - 1 and the factor of exp(-E rho) as g0 + g1 rho.
  double q_[8], qt_[8], qtt_[4];
  double g_[2], gt_[2], gtt_[2];
  // exp(-E rho) at the latest density where exp was taken: an evaluation
  // close by (the last step of a search) takes its own from it.
  mutable double rho_e_ = -1.0, e_ = 0.0;
};

// Column j (1..7) of the residual function at density rho (g/cm3).
void srf(double rho, int j, double &Q, double &dQ, double &d2Q);

// Ideal-gas Helmholtz function and its T-derivatives at T (C).
void sa0(double T, double &psi0, double &dpsi0, double &d2psi0);

// ---- Saturation line and inversions ----------------------------------------
// Routines returning bool report false when an iteration did not converge
// within its pass limit; their outputs are then not a valid state.

// Saturation (T >= Ttp) or sublimation pressure at T; T held to [Tmin, Tc].
void spsatc(double &T, double &P, double &dpdt);

// Saturation temperature at P; P held to [Pmin, Pc].
bool stsatc(double &T, double &P, double &dpdt);
// The saturation temperature that stsatc (or ssatc at a given P) finds lies
// within this many units in the last place of its absolute temperature of
// one whose vapour pressure is P (at the triple point the two branches of
// the line meet 2e-5 apart, and a P between them is found at Ttp).
inline constexpr double kWaterSatInverseUlps = 16.0;

// Saturated states at T (option 1) or P (any other option).  f is the
// saturated liquid, or the saturated solid below the triple point.
struct WaterSat {
  double vf, vfg, vg, uf, ufg, ug, hf, hfg, hg, sf, sfg, sg;
};
bool ssatc(int option, double &T, double &P, WaterSat &sat);

// Correlations of the saturated states, used as start values of the volume
// iterations (also by the psychrometric steam routines).
// Saturated-liquid volume at T below Tc; the rational form has a pole near
// 373.86 C.
double water_liquid_correlation(double T);
// Saturated-vapour volume at T, above and below the triple point.
double water_vapour_correlation(double T);
// Above this temperature (C) and up to Tc the saturated volumes are linear
// fits, not the equation's own.
inline constexpr double kWaterFittedLineFrom = 373.0;
// Linear fits (cm3/g) of the saturated liquid (liquid = true) or vapour
// volume for kWaterFittedLineFrom < T <= Tc.
double water_near_critical_volume(double T, bool liquid);
// The saturated solid at (P, T), fitted to tables of ice.
void water_solid_state(double P, double T, double &v, double &u, double &h, double &s);

// The state of internal phase `phase` at (P, T).  P is rewritten with the
// equation's pressure at the volume found (except near the critical point).
// A phase outside 0..6 returns at once without writing anything.
bool svptc(double &P, double &v, double T, double &u, double &h, double &s, int phase,
           double &dpdv, double &dpdt, double &cv, double &cp);

// Evaluations of the equation taken by the calling thread's latest svptc in
// its Newton search from a start (dense fluid, compressed liquid and
// superheated vapour); 0 when that call took another path.
int water_volume_passes();

// Temperature at (P, v) and the properties there; P is not rewritten.
bool stpv(double P, double v, double &T, double &u, double &h, double &s, double &dpdv,
          double &dpdt, double &cv, double &cp);

// ---- Job solvers (internal units; phase is the internal code) -------------

// Job 1.  Given `rounding` (GivenRounding of subs_units.h: the rounding the
// given T, in K or C alike, and P, in MPa, carry from their conversions; 0
// for a value given so), a P within it (and within the resolution of a
// saturation temperature found from P) of the vapour pressure at T is on
// it; without, only a P exactly equal to it.
bool smtp(double &P, double &v, double &T, double &u, double &h, double &s, int &phase,
          const GivenRounding *rounding = nullptr);
bool smtv(double &P, double &v, double &T, double &u, double &h, double &s, double &x,
          int &phase, const GivenRounding *rounding = nullptr);
bool smts(double &P, double &v, double &T, double &u, double &h, double &s, double &x,
          int &phase, const GivenRounding *rounding = nullptr);
bool smtxc(double &P, double &v, double &T, double &u, double &h, double &s, double &x);
bool smpv(double &P, double &v, double &T, double &u, double &h, double &s, double &x,
          int &phase, const GivenRounding *rounding = nullptr);
bool smph(double &P, double &v, double &T, double &u, double &h, double &s, double &x,
          int &phase, const GivenRounding *rounding = nullptr);
bool smps(double &P, double &v, double &T, double &u, double &h, double &s, double &x,
          int &phase, const GivenRounding *rounding = nullptr);
bool smpx(double &P, double &v, double &T, double &u, double &h, double &s, double &x);

// ---- Driver ------------------------------------------------------------

// job 1..8, unit 1..4; the given pair in, every property out; phase is the
// shared phase code, status 0 or 1 (refused).  `worked_out`, where given, is
// the rounding the given values already carry from the caller's own
// arithmetic (a process's v2 worked out from P2 along its relation), added
// to what their conversion carries.
void steam(int job, int unit, double &P, double &v, double &T, double &u, double &h,
           double &s, double &x, int &phase, int &status,
           const GivenRounding *worked_out = nullptr);

// Critical constants in SI: Pc in MPa, vc in m3/kg, Tc in K.
void crit_water(double &Pc, double &vc, double &Tc);

}  // namespace brimo
