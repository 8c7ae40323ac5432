// Export of the psychrometric model (32-bit reals).
#include "brimo_tables.h"
#include "subs_float_env.h"
#include "moair.h"
#include "subs_units.h"

extern "C" BRIMO_API void PSYCHROX(int32_t *job, int32_t *unit, float *T, float *Twet, float *P,
                                   float *ht, float *w, float *phi, float *Tdew, float *omf,
                                   float *ha, float *sa, float *hv, float *sv, float *Yv,
                                   float *st, float *Pv, float *Pa, float *Rmix, float *v,
                                   int32_t *status) {
  const brimo::FloatEnvironmentHold hold;
  // A given temperature at or below absolute zero is refused, nothing
  // written: T of jobs 1 to 4 and 8, Twet of job 3, Tdew of job 8.  Under
  // unit code 2 they are in F, under any other in C.
  const int scale = *unit == 2 ? brimo::kScaleFahrenheit : brimo::kScaleCelsius;
  const auto below = [scale](float t) { return brimo::at_or_below_absolute_zero(t, scale); };
  const bool gives_T = (*job >= 1 && *job <= 4) || *job == 8;
  if ((gives_T && below(*T)) || (*job == 3 && below(*Twet)) || (*job == 8 && below(*Tdew))) {
    *status = 4;
    return;
  }
  brimo::psychro(*job, *unit, *T, *Twet, *P, *ht, *w, *phi, *Tdew, *omf, *ha, *sa, *hv, *sv,
                 *Yv, *st, *Pv, *Pa, *Rmix, *v, *status);
}
