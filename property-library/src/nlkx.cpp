// Exports of the generalized compressibility charts.
#include <initializer_list>

#include "brimo_tables.h"
#include "subs_float_env.h"
#include "nlk.h"
#include "subs_units.h"

extern "C" BRIMO_API void ZMTP_EXPORT(double *Tr, double *Pr, double *omega, int32_t *phase,
                                      double *Z, double *DH, double *DS, double *FP, double *Z0,
                                      double *DH0, double *DS0, double *FP0, double *Z1,
                                      double *DH1, double *DS1, double *FP1) {
  const brimo::FloatEnvironmentHold hold;
  if (brimo::at_or_below_absolute_zero(*Tr, brimo::kScaleKelvin)) {  // no result
    *phase = 0;
    for (double *out : {Z, DH, DS, FP, Z0, DH0, DS0, FP0, Z1, DH1, DS1, FP1})
      *out = brimo::kChartMissing;
    return;
  }
  brimo::zmtp(*Tr, *Pr, *omega, *phase, *Z, *DH, *DS, *FP, *Z0, *DH0, *DS0, *FP0, *Z1, *DH1,
              *DS1, *FP1);
}

extern "C" BRIMO_API void ZMTPX_EXPORT(
    int32_t *option, double *Tr, double *Pr, double *omega, double *x, int32_t *phase,
    double *Zm, double *DHm, double *DSm, double *FPm, double *Zf, double *DHf, double *DSf,
    double *FPf, double *Zfg, double *DHfg, double *DSfg, double *FPfg, double *Zg, double *DHg,
    double *DSg, double *FPg, double *Zf0, double *DHf0, double *DSf0, double *FPf0, double *Zf1,
    double *DHf1, double *DSf1, double *FPf1, double *Zg0, double *DHg0, double *DSg0,
    double *FPg0, double *Zg1, double *DHg1, double *DSg1, double *FPg1) {
  const brimo::FloatEnvironmentHold hold;
  double out[32];
  // Option 2 gives Pr; any other gives Tr (a reduced temperature, so at or
  // below 0 is at or below absolute zero: no result).
  if (*option != 2 && brimo::at_or_below_absolute_zero(*Tr, brimo::kScaleKelvin)) {
    *phase = 0;
    for (double &o : out) o = brimo::kChartMissing;
  } else {
    brimo::zmtpx(*option, *Tr, *Pr, *omega, *x, *phase, out);
  }
  double *const dst[32] = {Zm,  DHm,  DSm,  FPm,  Zf,  DHf,  DSf,  FPf,  Zfg, DHfg, DSfg,
                           FPfg, Zg,  DHg,  DSg,  FPg,  Zf0, DHf0, DSf0, FPf0, Zf1, DHf1,
                           DSf1, FPf1, Zg0, DHg0, DSg0, FPg0, Zg1, DHg1, DSg1, FPg1};
  for (int i = 0; i < 32; ++i) *dst[i] = out[i];
}
