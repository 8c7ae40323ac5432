// Export of the psychrometric model (32-bit reals).
#include "brimo_tables.h"
#include "subs_float_env.h"
#include "moair.h"

extern "C" BRIMO_API void PSYCHROX(int32_t *job, int32_t *unit, float *T, float *Twet, float *P,
                                   float *ht, float *w, float *phi, float *Tdew, float *omf,
                                   float *ha, float *sa, float *hv, float *sv, float *Yv,
                                   float *st, float *Pv, float *Pa, float *Rmix, float *v,
                                   int32_t *status) {
  const brimo::FloatEnvironmentHold hold;
  brimo::psychro(*job, *unit, *T, *Twet, *P, *ht, *w, *phi, *Tdew, *omf, *ha, *sa, *hv, *sv,
                 *Yv, *st, *Pv, *Pa, *Rmix, *v, *status);
}
