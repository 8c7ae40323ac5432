/* A caller in plain C: both headers compile as C (with the build's warnings
 * as errors), and a program linked to the shared library calls the exports
 * by the names of brimo_codes.h.  Exits 1 on the first wrong answer. */
#include <stdio.h>

#include "brimo_codes.h"
#include "brimo_tables.h"

static int failed(const char *what) {
  fprintf(stderr, "wrong: %s\n", what);
  return 1;
}

int main(void) {
  /* A fluid number CRITX does not know: the outputs stay as passed. */
  int32_t model = BRIMO_MODEL_REFRIGERANT, fluid = BRIMO_REFRIGERANT_COUNT + 1;
  double Pc = 0.0, vc = 0.0, Tc = 0.0;
  CRITX(&model, &fluid, &Pc, &vc, &Tc);
  if (Pc != 0.0 || vc != 0.0 || Tc != 0.0) return failed("CRITX wrote for an unknown refrigerant");
  fluid = BRIMO_REFRIGERANT_R22;
  CRITX(&model, &fluid, &Pc, &vc, &Tc);
  if (!(Tc > 369.0 && Tc < 369.5)) return failed("CRITX: the critical temperature of R-22");

  /* Nitrogen's molar mass by its species name. */
  int32_t species = BRIMO_SPECIES_N2, input = BRIMO_NGAS_GIVEN_T, scale = BRIMO_UNIT_SI_MOLE;
  int32_t status = -1;
  double T = 300.0, u = 0.0, h = 0.0, s0 = 0.0, M = 0.0, R = 0.0, Pref = 0.0;
  NGASX(&species, &input, &scale, &T, &u, &h, &s0, &M, &R, &Pref, &status);
  if (status != BRIMO_NGAS_OK || M != 28.0134) return failed("NGASX: nitrogen");

  /* Air heated at constant pressure; then a given property that the kind
   * does not take. */
  int32_t kind = BRIMO_PROCESS_CONSTANT_P, given = BRIMO_PROCESS_GIVEN_T, unused = 0;
  int32_t air = BRIMO_MODEL_AIR, none = 0;
  double n = 1.3, B = 0.0, T1 = 20.0, v1 = 0.8413, P1 = 0.1, u1 = 209.0, h1 = 293.0, s1 = 6.8;
  double T2 = 100.0, v2 = 0.0, P2 = 0.0, u2 = 0.0, h2 = 0.0, s2 = 0.0;
  double W = 0.0, Q = 0.0, Wflow = 0.0, Qflow = 0.0;
  double Pp[50], vp[50], Tp[50], sp[50];
  PROCESSX(&kind, &given, &unused, &n, &B, &T1, &v1, &P1, &u1, &h1, &s1, &T2, &v2, &P2, &u2, &h2,
           &s2, &W, &Q, &Wflow, &Qflow, Pp, vp, Tp, sp, &air, &none, &status);
  if (status != BRIMO_PROCESS_OK || P2 != P1) return failed("PROCESSX: constant pressure");
  kind = BRIMO_PROCESS_CONSTANT_T;
  PROCESSX(&kind, &given, &unused, &n, &B, &T1, &v1, &P1, &u1, &h1, &s1, &T2, &v2, &P2, &u2, &h2,
           &s2, &W, &Q, &Wflow, &Qflow, Pp, vp, Tp, sp, &air, &none, &status);
  if (status != BRIMO_PROCESS_REFUSED) return failed("PROCESSX: T given at constant T");
  return 0;
}
