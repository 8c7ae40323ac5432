// The rule every export checks before it reports a success: a result is a
// physical state.  Every value the call computes is a finite number, the
// absolute temperature is above 0 K, pressure and volume are positive, a
// single-phase state is mechanically stable ((dP/dv)T < 0; a family that
// reports its critical point as single phase exempts that one point, see
// stable_single_phase) with a positive heat capacity, and a two-phase
// state has a quality in 0..1.  A call whose result breaks the rule is
// refused with its family's refusal status and writes nothing.
#pragma once

#include <cmath>
#include <initializer_list>

namespace brimo {

// True when every value is a finite number.
inline bool all_finite(std::initializer_list<double> values) {
  for (double value : values)
    if (!std::isfinite(value)) return false;
  return true;
}

// Absolute temperature above 0 K, positive pressure and volume.
inline bool positive_state(double T_K, double P, double v) {
  return T_K > 0.0 && P > 0.0 && v > 0.0;
}

// A single-phase state of an equation of state: (dP/dv)T below zero and
// positive heat capacities.
inline bool stable_single_phase(double dPdv, double cv, double cp) {
  return dPdv < 0.0 && cv > 0.0 && cp > 0.0 && std::isfinite(cp);
}

// The same, where the family reports its critical point as a single-phase
// state: the critical point itself passes (see exactly_at_critical_point;
// the equation's own critical point lies close to, not exactly at, the
// table's, so its slope there need not be zero).  The multi-fluids use this
// form.  The refrigerants report their critical point on the saturation
// line and use the test above; so does water, whose equation's own critical
// temperature lies below the table's, so that its isotherm falls through the
// table's critical point.
inline bool stable_single_phase(double dPdv, double cv, double cp, bool at_critical_point) {
  if (at_critical_point) return true;
  return stable_single_phase(dPdv, cv, cp);
}

// (T, v) is the critical point exactly as a solver writes it: a solver that
// takes a given pair as the critical point answers its table's Tc and vc
// themselves, so before any conversion back to the caller's units they
// compare equal.  A state merely next to it, however close, is tested as
// any other (next to the critical point the equation's isotherm may still
// rise with v where its own critical point lies above the table's).
inline bool exactly_at_critical_point(double T, double v, double Tc, double vc) {
  return T == Tc && v == vc;
}

// A quality under a two-phase code.
inline bool quality_in_range(double x) { return x >= 0.0 && x <= 1.0; }

}  // namespace brimo
