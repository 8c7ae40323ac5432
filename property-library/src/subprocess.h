// The property dispatcher and the process calculator.
//
// `prop` computes a state of any substance the library knows from a given
// pair, always in SI per unit mass with T in C; `process` finds the final
// state of a process, its work and heat and 50 points of its path, computing
// every state through `prop`.
#pragma once

namespace brimo {

// Prop models: 1 multi-fluid family, 2 refrigerant family, 3 water,
// 4 ideal-gas species, 5 air; any other value is served as 1.
// Job codes: 1 (T,P) 2 (T,v) 3 (T,s) 4 (T,x) 5 (P,v) 6 (P,h) 7 (P,s) 8 (P,x);
// 9 and above are refused with status 1.
//
// P MPa, v m3/kg, T C, u and h kJ/kg, s kJ/(kg K), x quality.  The given
// pair is read and the other values written.  `status` is read as well as
// written: a status of 1 passed in returns at once and writes nothing.
// Statuses: 0 success; 1 refused here (job from 9 up, a given T at or below
// absolute zero, a quality job for a gas, a gas P or v that is not a
// positive number); 4 a species outside
// 1..12; otherwise the driver's own, passed through: water 1 refused;
// refrigerant 4 refused; multi-fluid 1 refused, 2 held to its range;
// species 1 held to 100..6000 K, 4 refused; air 1 held to 90..4000 K, 2 a
// given value that is not a number.
// `guess`, when given, is a nearby state (P, v, T, u, h, s, x in the same
// units) that the multi-fluid searches start from; the result is the same
// within their tolerance.  The other models are fast enough without one.
// `worked_out`, when given, is the rounding the given pair carries from the
// caller's own arithmetic (a process's v2 or P2 worked out along its
// relation); water takes a v within it of a saturated volume as that
// saturated state, as it takes one within a conversion's rounding.  The
// other models do not read it.
struct MfState;
struct GivenRounding;
void prop(const int &model, const int &fluid, const int &job, double &P, double &v,
          double &T, double &u, double &h, double &s, double &x, int &status,
          const MfState *guess = nullptr, const GivenRounding *worked_out = nullptr);

// Process kinds: 1 constant T, 2 constant P, 3 constant v, 4 constant s,
// 5 constant u, 6 constant h, 7 Pv = C, 8 Pv^n = C, 9 P = P1 + B (v - v1);
// any other value is served as 1.  Selector 1..6: which of T, P, v, s, u, h
// of state 2 is given.  States are T, v, P, u, h, s; work and heat kJ/kg.
// Pp, vp, Tp, sp receive kProcessPoints values each.  `unused` is not read.
// status: 0 success, 1 refused input, else the first failing model status.
// A success is made of states: state 1 given as one, state 2 and every path
// point finite with T above 0 K and positive P and v, the work and heat
// finite.  Anything else is refused (status 1 when no model call failed),
// and a call that does not succeed writes nothing: every argument stays as
// the caller passed it.  A process succeeds only having kept what its kind
// holds (its property of state 1, or for kinds 7 to 9 the pressure its
// relation gives at each volume), at state 2 and at every point of the
// path, and the value given for state 2, in every model, to a part in 1e12
// (T in kelvin, s against 1 kJ/(kg K), u and h against 1000 kJ/kg; given
// P2, the state 2 of kinds 8 and 9 also to the rounding of the v2 worked
// out from it); otherwise it is refused, with status 1, or with a failing
// model call's own status.  A refrigerant's liquid is its
// saturated liquid at T (v, u, h, s) at the process's pressure, below Pc
// (from Pc up the family has no liquid at a (P, v): refused), down to the
// end of the family's range: also below 0.45 Tc, where the family's
// (P, v), (P, h) and (P, s) jobs answer a smaller v, h or s with the
// saturated liquid at 0.45 Tc (job 5 at its vapour pressure), a process's
// state 2 or path point from such a pair is the saturated liquid of that v,
// h or s at the process's pressure, so that a liquid cooled or heated
// across 0.45 Tc gives one answer from every start and by every selector.
// A v, h or s below the liquid's at the range's end has no state: refused.
inline constexpr int kProcessPoints = 50;

// The path: point 1 is state 1, point 50 state 2, and points 2 to 49 are
// states of the process stepped evenly between them: in v along an isotherm
// (T, v), a constant-u path (v, u) and the P-v relations of kinds 7 to 9
// (P, v); in T along an isochore (T, v) and an isentrope (T, s); in P for
// throttling (P, h).  Water's (P, v) and (T, s) can name two states of one
// process (below its density maximum, near 4 C, two liquids of one P share
// a v, and an isentrope's s at one T two pressures; its v across freezing
// turns back), so for water:
// - an isobar whose path stepped in v turns back (T and h not moving one
//   way from state 1 to state 2), or with an end on the cold side of the
//   density maximum (where v turns back, so that a path stepped in v
//   leaps over a stretch), is stepped in h by (P, h); above the
//   triple-point pressure the model has no state between the liquid at the
//   triple-point temperature and the solid just below it, and its solid
//   answers (T, P) alone: a path across freezing is stepped in T on the
//   solid's stretch and goes straight from the one to the other, its points
//   shared out by each stretch's length in h;
// - an isentrope whose path stepped in T is refused or turns back (P not
//   moving one way), or with an end on the cold side of the density
//   maximum, is stepped in P by (P, s).  Below the density maximum
//   water cools as it is compressed at constant s, so T may pass a minimum
//   between the ends;
// - kinds 7 to 9 from a liquid on the cold side of the density maximum take,
//   for state 2 and every point, the colder liquid of each (P, v) where that
//   liquid carries the whole process (the one reached without passing the
//   maximum); elsewhere (the colder liquid would freeze first, or the end is
//   warmer than any such liquid) state 2 and the points are the (P, v)
//   answers as the model gives them, the warmer liquid: no liquid along the
//   relation joins state 1 to that end, and the path starts with a step
//   from state 1 to the warmer liquid of its P and v (the water warmed at
//   that P and back to its v, with no net work), then follows the relation.
// Where two states of the process share the value given for state 2 (kind
// 2 given v, kind 3 given P from water below its density maximum), state 2
// is the model's answer to the pair, the warmer liquid.
// A point that cannot be found refuses the process.  The other models' v
// rises with T along every isobar and their T with P along every isentrope:
// their paths are stepped as above alone.

void process(const int &kind, const int &selector, const int &unused, const double &n,
             const double &B, const double &T1, const double &v1, const double &P1,
             const double &u1, const double &h1, const double &s1, double &T2, double &v2,
             double &P2, double &u2, double &h2, double &s2, double &W, double &Q,
             double &Wflow, double &Qflow, double *Pp, double *vp, double *Tp, double *sp,
             const int &model, const int &fluid, int &status);

}  // namespace brimo
