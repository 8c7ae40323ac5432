// Export of the process calculator.
#include "brimo_tables.h"
#include "subs_float_env.h"
#include "subprocess.h"

extern "C" BRIMO_API void PROCESSX(int32_t *kind, int32_t *selector, int32_t *unused,
                                   double *n, double *B, double *T1, double *v1, double *P1,
                                   double *u1, double *h1, double *s1, double *T2, double *v2,
                                   double *P2, double *u2, double *h2, double *s2, double *W,
                                   double *Q, double *Wflow, double *Qflow, double *Pp,
                                   double *vp, double *Tp, double *sp, int32_t *model,
                                   int32_t *fluid, int32_t *status) {
  const brimo::FloatEnvironmentHold hold;
  brimo::process(*kind, *selector, *unused, *n, *B, *T1, *v1, *P1, *u1, *h1, *s1, *T2, *v2,
                 *P2, *u2, *h2, *s2, *W, *Q, *Wflow, *Qflow, Pp, vp, Tp, sp, *model, *fluid,
                 *status);
}
