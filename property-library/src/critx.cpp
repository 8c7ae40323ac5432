// Critical constants of the real-fluid families, and their export.
#include "critx.h"

#include "brimo_tables.h"
#include "subs_float_env.h"
#include "subs_multifluid_solve.h"
#include "subs_refrigerant.h"
#include "subs_water.h"

namespace brimo {

void crit(int model, int fluid, double &Pc, double &vc, double &Tc) {
  switch (model) {
    case 2:  // refrigerant family: a number outside 1..12 writes nothing
      freon_crit(fluid, Pc, vc, Tc);
      break;
    case 3:  // water: the fluid number is not read
      crit_water(Pc, vc, Tc);
      break;
    default:  // multi-fluid family (1, and every other value); a number
              // outside 1..28 leaves the outputs unwritten
      mf_crit(fluid, Pc, vc, Tc);
      break;
  }
}

}  // namespace brimo

extern "C" BRIMO_API void CRITX(int32_t *model, int32_t *fluid, double *Pc, double *vc,
                                double *Tc) {
  const brimo::FloatEnvironmentHold hold;
  brimo::crit(*model, *fluid, *Pc, *vc, *Tc);
}
