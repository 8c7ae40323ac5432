// Exports of the multi-fluid family.
#include "brimo_tables.h"
#include "subs_float_env.h"
#include "subs_multifluid_solve.h"
#include "subs_units.h"

namespace {
thread_local int32_t g_icheck_x = 0;     // status word of ARPETX's driver call; nothing reads it
thread_local int32_t g_icheck_test = 0;  // the same for ARPETXTEST
}  // namespace

extern "C" BRIMO_API void ARPETX(int32_t *fluid, int32_t *job, int32_t *unit, double *P, double *v,
                                 double *T, double *u, double *h, double *s, double *x,
                                 int32_t *phase, int32_t *status) {
  const brimo::FloatEnvironmentHold hold;
  *status = 0;
  if (brimo::job_given_absolute_zero_or_below(*job, *unit, *T)) {  // refused: phase 0 only
    *phase = BRIMO_PHASE_NONE;
    return;
  }
  brimo::arpet(*fluid, *job, *unit, *P, *v, *T, *u, *h, *s, *x, *phase, g_icheck_x);
}

extern "C" BRIMO_API void ARPETXTEST(int32_t *fluid, int32_t *job, int32_t *unit, double *P,
                                     double *v, double *T, double *u, double *h, double *s,
                                     double *x, int32_t *phase, int32_t *status) {
  const brimo::FloatEnvironmentHold hold;
  (void)status;
  if (brimo::job_given_absolute_zero_or_below(*job, *unit, *T)) {  // refused: phase 0 only
    *phase = BRIMO_PHASE_NONE;
    return;
  }
  brimo::arpet(*fluid, *job, *unit, *P, *v, *T, *u, *h, *s, *x, *phase, g_icheck_test);
}
