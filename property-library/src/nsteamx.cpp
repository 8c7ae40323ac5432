// Export of the water and steam family.
#include "brimo_tables.h"
#include "subs_float_env.h"
#include "subs_units.h"
#include "subs_water.h"

extern "C" BRIMO_API void STEAMX(int32_t *job, int32_t *unit, double *P, double *v,
                                 double *T, double *u, double *h, double *s, double *x,
                                 int32_t *phase, int32_t *status) {
  const brimo::FloatEnvironmentHold hold;
  if (brimo::job_given_absolute_zero_or_below(*job, *unit, *T)) {  // refused, nothing written
    *phase = BRIMO_PHASE_NONE;
    *status = 1;
    return;
  }
  int ph = 0, st = 0;
  brimo::steam(*job, *unit, *P, *v, *T, *u, *h, *s, *x, ph, st);
  *phase = ph;
  *status = st;
}
