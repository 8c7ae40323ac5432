// Export of the ideal-gas species model.
#include "brimo_tables.h"
#include "subs_float_env.h"
#include "ngas.h"

extern "C" BRIMO_API void NGASX(int32_t *species, int32_t *input, int32_t *scale, double *T,
                                double *u, double *h, double *s0, double *M, double *R,
                                double *Pref, int32_t *status) {
  const brimo::FloatEnvironmentHold hold;
  brimo::ngas(*species, *input, *scale, *T, *u, *h, *s0, *M, *R, *Pref, *status);
}
