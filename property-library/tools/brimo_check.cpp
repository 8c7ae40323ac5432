// Console check of the property library: one state of every model through
// the library's exports (linked against the shared library, so every export
// must be present there).  Exits with 1 when any call fails.
#include <cstdio>

#include "brimo_tables.h"

namespace {

int failures = 0;

void verdict(bool ok) {
  std::printf("  %s\n", ok ? "ok" : "FAILED");
  if (!ok) ++failures;
}

void water() {
  int32_t job = 1, unit = 1, phase = 0, status = -1;
  double P = 1.0, v = 0, T = 300.0, u = 0, h = 0, s = 0, x = 0;
  STEAMX(&job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
  std::printf("water           STEAMX       T = %g C, P = %g MPa: v = %.6g m3/kg, h = %.6g kJ/kg,"
              " s = %.6g kJ/kg/K, phase %d",
              T, P, v, h, s, phase);
  verdict(status == 0 && phase == 6);
}

void refrigerant() {
  int32_t fluid = 2, job = 8, unit = 1, phase = 0, status = -1;
  double P = 0.5, v = 0, T = 0, u = 0, h = 0, s = 0, x = 1.0;
  FREONX(&fluid, &job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
  std::printf("refrigerant     FREONX       R-12 saturated vapour at %g MPa: T = %.5g C,"
              " v = %.5g m3/kg, h = %.6g kJ/kg, phase %d",
              P, T, v, h, phase);
  verdict(status == 0 && phase == 5);
}

void multiFluid() {
  int32_t fluid = 2, job = 4, unit = 1, phase = 0, status = -1;
  double P = 0, v = 0, T = 25.0, u = 0, h = 0, s = 0, x = 0.5;
  ARPETX(&fluid, &job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
  std::printf("multi-fluid     ARPETX       R-134a at %g C, x = %g: P = %.5g MPa,"
              " v = %.5g m3/kg, h = %.6g kJ/kg, phase %d",
              T, x, P, v, h, phase);
  verdict(status == 0 && phase == 4);
}

void critical() {
  int32_t model = 1, fluid = 13;
  double Pc = 0, vc = 0, Tc = 0;
  CRITX(&model, &fluid, &Pc, &vc, &Tc);
  std::printf("critical point  CRITX        carbon dioxide: Pc = %.5g MPa, vc = %.5g m3/kg,"
              " Tc = %.6g K",
              Pc, vc, Tc);
  verdict(Pc > 7.0 && Pc < 7.5 && Tc > 304.0 && Tc < 304.3);
}

void idealGas() {
  int32_t species = 5, input = 1, scale = 1, status = -1;
  double T = 1000.0, u = 0, h = 0, s0 = 0, M = 0, R = 0, Pref = 0;
  NGASX(&species, &input, &scale, &T, &u, &h, &s0, &M, &R, &Pref, &status);
  std::printf("ideal gas       NGASX        CO2 at %g C: h = %.6g kJ/kmol, s0 = %.6g kJ/kmol/K,"
              " M = %g",
              T, h, s0, M);
  verdict(status == 0);
}

void air() {
  int32_t input = 1, scale = 1, basis = 1, status = -1;
  double T = 25.0, u = 0, h = 0, s0 = 0, Pr = 0, vr = 0, M = 0, R = 0;
  AIRX(&input, &scale, &basis, &T, &u, &h, &s0, &Pr, &vr, &M, &R, &status);
  std::printf("air             AIRX         T = %g C: u = %.6g kJ/kg, h = %.6g kJ/kg,"
              " s0 = %.6g kJ/kg/K, Pr = %.5g",
              T, u, h, s0, Pr);
  verdict(status == 0);
}

void psychrometrics() {
  int32_t job = 2, unit = 1, status = -1;
  float T = 25.0f, Twet = 0, P = 0.101325f, ht = 0, w = 0, phi = 50.0f, Tdew = 0, omf = 0,
        ha = 0, sa = 0, hv = 0, sv = 0, Yv = 0, st = 0, Pv = 0, Pa = 0, Rmix = 0, v = 0;
  PSYCHROX(&job, &unit, &T, &Twet, &P, &ht, &w, &phi, &Tdew, &omf, &ha, &sa, &hv, &sv, &Yv,
           &st, &Pv, &Pa, &Rmix, &v, &status);
  std::printf("psychrometrics  PSYCHROX     T = %g C, phi = %g %%: w = %.5g, Twet = %.4g C,"
              " Tdew = %.4g C, ht = %.5g kJ/kg",
              T, phi, w, Twet, Tdew, ht);
  verdict(status == 0);
}

void chart() {
  double Tr = 1.2, Pr = 2.0, omega = 0.1;
  int32_t phase = -1;
  double Z = 0, DH = 0, DS = 0, FP = 0, Z0 = 0, DH0 = 0, DS0 = 0, FP0 = 0, Z1 = 0, DH1 = 0,
         DS1 = 0, FP1 = 0;
  ZMTP_EXPORT(&Tr, &Pr, &omega, &phase, &Z, &DH, &DS, &FP, &Z0, &DH0, &DS0, &FP0, &Z1, &DH1,
              &DS1, &FP1);
  std::printf("chart           ZMTP_EXPORT  Tr = %g, Pr = %g, omega = %g: Z = %.5g,"
              " (h*-h)/RTc = %.5g, (s*-s)/R = %.5g",
              Tr, Pr, omega, Z, DH, DS);
  verdict(phase == 1 && Z > 0.0 && Z < 1.0);
}

void chartSaturation() {
  int32_t option = 1, phase = -1;
  double Tr = 0.7, Pr = 0, omega = 0.0, x = 0.5;
  double g[32] = {};
  double *o = g;
  ZMTPX_EXPORT(&option, &Tr, &Pr, &omega, &x, &phase, o, o + 1, o + 2, o + 3, o + 4, o + 5,
               o + 6, o + 7, o + 8, o + 9, o + 10, o + 11, o + 12, o + 13, o + 14, o + 15,
               o + 16, o + 17, o + 18, o + 19, o + 20, o + 21, o + 22, o + 23, o + 24, o + 25,
               o + 26, o + 27, o + 28, o + 29, o + 30, o + 31);
  std::printf("chart, sat.     ZMTPX_EXPORT Tr = %g, omega = %g: Pr sat = %.5g, Z liquid ="
              " %.4g, Z vapour = %.4g",
              Tr, omega, Pr, g[4], g[12]);
  verdict(Pr > 0.0 && Pr < 1.0 && g[4] < g[12]);
}

void process() {
  int32_t kind = 6, selector = 2, unused = 0, model = 3, fluid = 0, status = -1;
  double n = 1.3, B = 0;
  double T1 = 400.0, v1 = 0, P1 = 5.0, u1 = 0, h1 = 0, s1 = 0;
  {
    int32_t job = 1, unit = 1, phase = 0, st = -1;
    double x = 0;
    STEAMX(&job, &unit, &P1, &v1, &T1, &u1, &h1, &s1, &x, &phase, &st);
  }
  double T2 = 0, v2 = 0, P2 = 0.1, u2 = 0, h2 = 0, s2 = 0, W = 0, Q = 0, Wf = 0, Qf = 0;
  double Pp[50], vp[50], Tp[50], sp[50];
  PROCESSX(&kind, &selector, &unused, &n, &B, &T1, &v1, &P1, &u1, &h1, &s1, &T2, &v2, &P2,
           &u2, &h2, &s2, &W, &Q, &Wf, &Qf, Pp, vp, Tp, sp, &model, &fluid, &status);
  std::printf("process         PROCESSX     steam throttled from %g C, %g MPa to %g MPa:"
              " T2 = %.5g C, s2 - s1 = %.5g kJ/kg/K, path T[25] = %.5g C",
              T1, P1, P2, T2, s2 - s1, Tp[24]);
  verdict(status == 0 && T2 < T1 && s2 > s1);
}

void multiFluidUnreported() {
  int32_t fluid = 2, job = 4, unit = 1, phase = 0, status = 77;
  double P = 0, v = 0, T = 25.0, u = 0, h = 0, s = 0, x = 0.5;
  ARPETXTEST(&fluid, &job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
  // This export writes no status by design: the caller's marker must come
  // back unchanged.
  std::printf("multi-fluid     ARPETXTEST   R-134a at %g C, x = %g: P = %.5g MPa"
              " (writes no status by design; caller's value %d unchanged)",
              T, x, P, status);
  verdict(phase == 4 && status == 77);
}

}  // namespace

int main() {
  std::printf("BrimoTables console check: one state of every model (SI per unit mass)\n");
  water();
  refrigerant();
  multiFluid();
  multiFluidUnreported();
  critical();
  idealGas();
  air();
  psychrometrics();
  chart();
  chartSaturation();
  process();
  if (failures == 0) {
    std::printf("All eleven exports answered.\n");
    return 0;
  }
  std::printf("%d of the checks FAILED.\n", failures);
  return 1;
}
