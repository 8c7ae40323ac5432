// The critical-constant query behind CRITX.
#pragma once

namespace brimo {

// Critical constants of one fluid in SI (Pc MPa, vc m3/kg, Tc K).  model: 2
// refrigerant family, 3 water, any other value the multi-fluid family.  A
// family that is not present leaves the outputs unwritten.
void crit(int model, int fluid, double &Pc, double &vc, double &Tc);

}  // namespace brimo
