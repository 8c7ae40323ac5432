// Steam properties for moist air: the saturation (sublimation) pressure and
// the saturated liquid, ice and vapour states of water, from the same
// fundamental equation, constants and saturation line as the water family.
// Units: T in C, P in MPa, v in m3/kg, u and h in kJ/kg, s in kJ/(kg K).
#pragma once

namespace brimo {

// Critical and triple-point constants: Pc, Tc, vc, Ptp, Ttp and the volumes
// of ice, liquid and vapour at the triple point.
void sdata(double &Pc, double &Tc, double &vc, double &Ptp, double &Ttp, double &vIce,
           double &vLiquid, double &vVapour);

// Saturation (T >= Ttp) or sublimation pressure and dP/dT at T; T is held
// to [-40 C, Tc] and written back.
void spsat(double &T, double &P, double &dPdT);

// The state of internal phase `phase` (1 dense, 2 compressed liquid, 3
// saturated liquid, 4 saturated vapour, 5 superheated vapour, 6 solid) at
// (P, T).  P is not rewritten, except at exactly (Pc, Tc).  Returns false
// when the volume iteration did not converge within its pass limit (the
// outputs then hold no valid state) or the phase code is not served (0 or
// outside 1..6: nothing written).
bool svpt(double &P, double &v, const double &T, double &u, double &h, double &s,
          const int &phase, double &dPdv, double &dPdT, double &cv, double &cp);

}  // namespace brimo
