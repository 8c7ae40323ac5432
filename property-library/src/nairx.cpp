// Export of the ideal-gas air table.
#include "brimo_tables.h"
#include "subs_float_env.h"
#include "ngas.h"

extern "C" BRIMO_API void AIRX(int32_t *input, int32_t *scale, int32_t *basis, double *T,
                               double *u, double *h, double *s0, double *Pr, double *vr,
                               double *M, double *R, int32_t *status) {
  const brimo::FloatEnvironmentHold hold;
  brimo::air(*input, *scale, *basis, *T, *u, *h, *s0, *Pr, *vr, *M, *R, *status);
}
