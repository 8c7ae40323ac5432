/* BrimoTables: the thermodynamic property library.
 *
 * Every export takes every argument by reference: the caller passes the
 * address of its own variable, owns it, and the library keeps no address
 * after it returns.  Integers are 32-bit signed, reals are 64-bit IEEE
 * doubles, except that every real of PSYCHROX is a 32-bit float.  Where an
 * export has a status it is the last integer argument and 0 means success.
 *
 * Calling convention: on Linux x86-64 there is no stdcall; the exports use
 * the platform's one C calling convention (System V AMD64), with C linkage
 * and undecorated names.
 *
 * Threads: every export may be called from several threads at once.  The
 * working blocks (the loaded fluid's constants and the work values of a
 * call) are kept per thread, so calls on different threads never see each
 * other's, and a thread gets exactly the results it would get alone.
 *
 * Refusals: a call either succeeds or is refused.  A success is a physical
 * state: every value the call computes is a finite number, the absolute
 * temperature is above 0 K, pressure and volume are positive, a single-phase
 * state is mechanically stable ((dP/dv)T < 0) with positive heat
 * capacities, except the critical point itself, which a family answers at
 * its table's constants (where its equation's own slope need not be zero,
 * as each export says), Z is positive on the charts,
 * and a two-phase code comes with a quality in 0..1.  Given values outside a
 * model's range may still be held to it and written back, as each export
 * says.  Anything else is refused with the family's refusal status (or phase
 * code 0 where there is no status), and a refused call writes nothing: every
 * argument but the status and the phase code stays as the caller passed it.
 * (The charts write their missing value, 3.42132e20, into every result of a
 * call without one.)  The library never writes to standard output.
 *
 * Absolute zero: a given temperature at or below absolute zero (0 K,
 * -273.15 C, -459.67 F, 0 R, to within the rounding of its conversion to
 * kelvin; -inf included) is refused by every export that reads it, in every
 * unit system, with that export's refusal and nothing written: STEAMX,
 * FREONX, ARPETX and ARPETXTEST (jobs 1 to 4), PSYCHROX (T of jobs 1 to 4
 * and 8, Twet of job 3, Tdew of job 8), the charts (a reduced temperature
 * Tr <= 0: no result) and PROCESSX (T1, or T2 given).  NGASX and AIRX hold
 * it, as every temperature below their range, to the range's lower end with
 * status 1 (the state there written back).  A temperature above it that lies
 * below a model's range is held or refused as that export says.
 *
 * Floating point: every export leaves the caller's floating-point
 * environment as it found it.  The exception flags are as they were on
 * entry (the library raises none: its searches meet and handle invalid
 * operations and overflows on their way, and report a refusal by status or
 * phase code only); the library works with every exception masked, so a
 * caller's enabled traps never fire inside it, and in round-to-nearest
 * without flush-to-zero, so its results do not depend on the caller's
 * rounding mode; the caller's traps and rounding mode are back on return.
 *
 * The job, unit and phase codes of the real-fluid exports, their fluid
 * numbers, the models of CRITX and PROCESSX, the species of NGASX, the
 * kinds, given properties and statuses of PROCESSX and the job codes of
 * PSYCHROX are named in brimo_codes.h.
 *
 * Arguments read and written: every argument of every export must be the
 * address of a variable of the caller's, also where its value is not read,
 * since a success writes every output.  What each export reads is said with
 * it; every other argument is an output only (its value on entry does not
 * change the result), except where an export says that it leaves an output
 * as passed (ARPETX's x in a single-phase result).
 */
#ifndef BRIMO_TABLES_H
#define BRIMO_TABLES_H

#include <stdint.h>

#include "brimo_codes.h"

#if defined(BRIMO_TABLES_BUILD)
#define BRIMO_API __attribute__((visibility("default")))
#else
#define BRIMO_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Water and steam.  job: BrimoJob, unit: BrimoUnit, phase: BrimoPhase
 * (brimo_codes.h).  P..x carry the given pair in and every property out.
 * Read, here and in FREONX and ARPETX: job, unit (and the fluid number) and
 * the job's given pair: job 1 T and P, 2 T and v, 3 T and s, 4 T and x,
 * 5 P and v, 6 P and h, 7 P and s, 8 P and x (the job 1 of FREONX and of
 * ARPETX also reads x, as said there; STEAMX's job 1 does not).  Nothing
 * else is read, but every argument must be passed (P to jobs 2 to 4, T to
 * jobs 5 to 8, u, phase and status to every job).  A single-phase result
 * carries x = 2.
 * status 1: refused, nothing written: a job code outside 1..8 or a unit code
 * outside 1..4, a given value that is not a finite number, a temperature
 * at or below absolute zero, x outside 0..1 (jobs 4 and 8), v <= 0 (jobs
 * 2 and 5), P <= 0 (jobs 1, 6 and 7), a pressure above the top (below), and
 * a pair with no state in the model.  Jobs 5 and 8 hold a P below the
 * sublimation pressure at -40 C (1.2861e-5 MPa), 0 and below included, to
 * it (status 0, that pressure written back), and jobs 6 and 7 a positive
 * one below it where the h or s lies below that of the state at (P, Tc)
 * (job 1 answers a vapour at any positive P).  The critical point given exactly in C (374.136 C and
 * 22.0893486063217 MPa to job 1, that pressure and vc = 1/317 m3/kg to job
 * 5) is the dense fluid (phase 1), whatever x holds; jobs 4 and 8 give it at
 * the quality they are given.  Typed in K, F or R, 374.136 C converts to a
 * temperature a rounding below it and is taken as that temperature.  The
 * equation's own critical temperature (about 374.095 C) lies below the
 * table's: at and next to the table's critical point the isotherms fall, and
 * every single-phase answer there is mechanically stable, (Tc, vc) included.
 * Between 373 C and Tc the saturated states are fitted: job 1 decides the
 * phase by the vapour pressure alone (the liquid above it, the vapour
 * below); a pair of another job that names a saturated state of jobs 4 and 8
 * is that state, any other is job 1's state where job 1 has one with it,
 * else the fits' mixture, else refused.  Job 1 on the vapour pressure is
 * refused: (T, P) fixes no state there.  "On it" takes in the rounding of
 * T's and P's unit conversions and of the saturation temperature job 8
 * finds from P (a few parts in 1e14 of P), so a saturated state of jobs 4
 * and 8 given back with its own T and P is refused in every unit system;
 * at the triple point, where the sublimation and vaporization pressures
 * differ by 2e-5, every pressure between them is on it.  The triple point (0.01
 * C) typed in any unit system is the triple point: a converted temperature
 * within the conversion's rounding of it is taken as it.  Below it lie the
 * saturated solid and the solid-vapour mixture (phases 8 and 9); the model's
 * only solid is the saturated one, so above the triple-point pressure a
 * (P, h) or (P, s) on the solid's side has no state and is refused: below
 * Pc an h below 0.01 kJ/kg or an s below 0 (ice's among them), at and above
 * Pc every h or s whose liquid would lie below the triple-point temperature
 * (above about 40 MPa the liquid there has s < 0 and is answered).  Below
 * Pc an h from 0.01 kJ/kg, or an s from 0, up to the liquid's at the triple
 * point is answered as the equation's liquid, a little below 0.01 C (at 20
 * MPa down to about -5 C), where job 1 answers the saturated solid.  Job 5
 * answers a liquid only where job 1 answers it at the T found and the given
 * P: at or above the triple point, at every pressure, and below Pc at or
 * above the vapour pressure at that T.  A (P, v) whose liquid lies elsewhere
 * has no state and is refused: a v below the smallest of the equation's
 * liquid at P (at the density maximum, near 4 C at low pressures), which
 * the equation meets only below -40 C or supercooled below the triple point
 * (0.0008 MPa with 0.001 m3/kg), and, at a P whose saturation temperature
 * lies below the density maximum (the liquids of P lie between the triple
 * point and it), a v below that of every liquid of P, which the equation
 * meets only above that saturation temperature, where P lies below the
 * vapour pressure (0.00064 MPa with 0.0010001494 m3/kg).  The model
 * ranges from -40 C, where a lower temperature above absolute zero is held (status 0, -40 C
 * written back), up to 100 MPa for every phase: a given pressure above it,
 * or a state found above it from (T, v) or (T, s), is refused.  The given
 * pair comes back as passed, bit for bit, unless held to the range: T to
 * -40 C, jobs 4 and 8 to the ends of the saturation line, and the value
 * that jobs 2, 3, 6 and 7 replace by the saturated solid's. */
BRIMO_API void STEAMX(int32_t *job, int32_t *unit, double *P, double *v,
                      double *T, double *u, double *h, double *s, double *x,
                      int32_t *phase, int32_t *status);

/* Halocarbon refrigerants 1..12 (BrimoRefrigerant); arguments otherwise as
 * STEAMX.  status 4: refused.  Job 1 reads x besides T and P: on the vapour
 * pressure and at the critical point a quality in 0..1 is kept (any other
 * value is not).  The critical point is answered on the saturation line
 * (phase 3, or the caller's quality where job 1, 4 or 8 is given one), and a
 * given temperature within a part in 1e12 of Tc below it is Tc.  Jobs 5,
 * 6 and 7 answer a single-phase state at Tc where job 1's state at Tc (or
 * within a part in 1e12 above it) and the given P has the given v, h or s;
 * a temperature they find elsewhere, however close to Tc, stands.  Jobs 4 and
 * 8 above the critical point are refused, except job 4 at a T within a
 * part in 1e12 above Tc or, for a refrigerant whose Rankine offset exceeds
 * 459.67, within that excess above it (up to 0.03 R: Tc in R divided by
 * 1.8, given in K, lands there): held at Tc, it answers the critical point
 * with Tc written back.  Within 1 R
 * (5/9 K) below Tc the saturated states are blended towards the critical
 * point: a pair that there belongs both to a saturated state or mixture and
 * to a single-phase state of job 1 is refused, and so is a single-phase
 * state one of whose own pairs names the critical point.  A single-phase
 * state below Tc lies below the vapour pressure (where job 1 answers it):
 * above Pc, jobs 5, 6 and 7 refuse the equation's states below Tc that job
 * 1 holds to the saturated liquid.  Job 1 on the saturation line (P within
 * the rounding of the vapour pressure at T, as a row of job 4 or 8 gives it)
 * answers the saturated state of the x it is given when x is a quality.
 * Range: every state lies at or above TL, the refrigerant's triple point
 * where its data ends, or 0.45 Tc where that is lower than the triple point
 * (R-113 and R-C318, whose range thus runs 17.6 K and 58.5 K below their
 * triple points of 236.93 K and 233.35 K) or no triple point is carried (the
 * blends ).  TL: R-11 162.68 K, R-12 116.10 K, R-13 92.00 K,
 * R-14 89.54 K, R-21 142.80 K, R-22 115.73 K, R-23 118.02 K, R-113
 * 219.29 K, R-114 180.63 K, R-500 170.40 K, R-502 159.89 K, R-C318
 * 174.81 K.  Down to TL job 1 gives
 * a liquid (P above the vapour pressure at T) as the saturated liquid at T,
 * P replaced by the vapour pressure, and a vapour at its T and P.  A state
 * below TL is held there in the phase it was given in (and the held values
 * written back): a T below it becomes TL (with a P, a liquid where P lies at
 * or above the vapour pressure carried on below TL through Psat(TL) and its
 * slope, ln P linear in 1/T, not the vapour-pressure fit: the saturated
 * liquid at TL; else a vapour keeping its P; with a v or s, the given value
 * kept: a vapour's, a mixture's where it lies under the dome at TL too or
 * is the saturated liquid's or vapour's value there (that saturated state), a
 * liquid's replaced by vf or sf at TL, and a mixture whose value lies outside
 * the dome at TL refused), a P with x below Psat(TL) becomes Psat(TL),
 * and a P with v, h or s whose state lies below TL gives the saturated
 * liquid or mixture at TL (P replaced by Psat(TL); the saturated liquid or
 * vapour at TL, the given value kept, where the value is that state's) or
 * the vapour at TL and the given P (the given v, h or s replaced).  The saturated-liquid search
 * of jobs 5, 6 and 7 stops at 0.45 Tc: a v, h or s below the saturated
 * liquid's there gives that liquid (at its vapour pressure, or at the given
 * P where jobs 6 and 7 are given one at or above it).
 * Above Tc the equations of have no
 * state at some pressures above Pc up to about 1.34 Tc (the isotherm turns
 * back below P), and far above Pc at higher temperatures too (R-13 from
 * about 10 Pc, R-502 from about 38 Pc, up to 2.5 Tc and beyond): refused. */
BRIMO_API void FREONX(int32_t *fluid, int32_t *job, int32_t *unit, double *P,
                      double *v, double *T, double *u, double *h, double *s,
                      double *x, int32_t *phase, int32_t *status);

/* Multi-fluid family 1..28 (BrimoMultiFluid); arguments as FREONX, and the
 * same arguments read as STEAMX's, except that job 1 also reads x: at a P
 * within the rounding of the vapour pressure at T (as a row of job 4 or 8
 * gives it back, in any unit system) a quality in 0..1 names the saturated
 * state answered; without one the liquid is answered above the vapour
 * pressure, the vapour below it and the saturated liquid on it.  A
 * single-phase result leaves x as passed (only two-phase results and jobs 4
 * and 8 write it).  Always
 * reports status 0, also where a given value was held to the range (and
 * written back held): a refused input shows only as phase 0
 * (BRIMO_PHASE_NONE).  A v that is not positive (0, -0, any negative
 * value; jobs 2 and 5, in every unit code) is refused before any value is
 * held, as STEAMX and FREONX refuse it.  Every other given value comes back as passed.  Where
 * the entropy of an isotherm passes a minimum and rises again towards the
 * top pressure (ammonia's liquid above about 400 MPa, ethanol's below
 * 170 K), a (T, s) of job 3 has two states: the one of lower pressure is
 * answered.  Where the liquid's volume falls with T from the melting line
 * and passes a minimum along the isobar (ethanol below about 180 K, ammonia
 * above about 350 MPa), a (P, v) of job 5 between the minimum and the
 * volume at the melting line has two states: the warmer one is answered, as
 * STEAMX answers water's about 4 C (a v below the minimum is held to the
 * state of least volume at P).  In ammonia's dense fluid at its top
 * pressures (about 1000 MPa, next to where its equation has no stable
 * state) the isobar's volume turns too, and there job 5 may answer the
 * colder of two such states.  Where a fluid's equation has no stable state (a heat capacity
 * turns negative, or the isotherm never reaches the pressure) job 1 is
 * refused, and so are the jobs 2 and 3 that would hold their value to such a
 * state at the top pressure: ethanol's liquid from 159 K (168 MPa and above)
 * to 165 K (199 MPa), ammonia's liquid from about 280 K (735 MPa) to 310 K
 * (845 MPa at 300 K), and ammonia from about 510 to 730 K above its
 * isotherm's highest pressure (933 MPa at 600 K).  A pair that names the
 * critical point is answered there as the table gives it (Tc, Pc and vc
 * themselves, phase 1), where the equation's own dP/dv is not zero (its
 * critical point lies a little off the table's); every other
 * single-phase answer, however close to it, has dP/dv < 0.  A given T
 * within 1e-12 (relative) of Tc is Tc for every job (and comes back as
 * given), and at Tc a v within 1e-12 of vc names the critical point.  Jobs
 * 5, 6 and 7 answer a single-phase state at Tc (its phase job 1's there)
 * where job 1's state at Tc and the given P has the given v, h or s; a
 * temperature they find elsewhere, however close to Tc, stands.  Jobs
 * 4 and 8 answer the equation's coexisting pair up to the lower of its own
 * critical temperature and the table's Tc (job 8 up to the equation's
 * vapour pressure there, above Pc too where the equation's critical point
 * lies above the table's: methanol, carbon monoxide and seven more; a
 * higher P is held to Pc), and from the fluid's lowest temperature, the
 * triple point's: job 8 from the equation's vapour pressure there, a lower
 * pressure held to it (argon, ethane, ethylene, carbon dioxide, R-32 and
 * carbon monoxide store a triple-point pressure a little below it, up to
 * 0.6 %: job 8 refuses the pressures between). */
BRIMO_API void ARPETX(int32_t *fluid, int32_t *job, int32_t *unit, double *P,
                      double *v, double *T, double *u, double *h, double *s,
                      double *x, int32_t *phase, int32_t *status);

/* As ARPETX, but never writes its status argument. */
BRIMO_API void ARPETXTEST(int32_t *fluid, int32_t *job, int32_t *unit,
                          double *P, double *v, double *T, double *u,
                          double *h, double *s, double *x, int32_t *phase,
                          int32_t *status);

/* Critical constants in SI (MPa, m3/kg, K).  model: 2 refrigerant family,
 * 3 water, anything else the multi-fluid family.  Reads model and fluid
 * (not the fluid under model 3); writes Pc, vc and Tc.  A fluid number the
 * family does not know (a refrigerant outside 1..12, a multi-fluid outside
 * 1..28) writes nothing: Pc, vc and Tc keep what the caller put in them. */
BRIMO_API void CRITX(int32_t *model, int32_t *fluid, double *Pc, double *vc,
                     double *Tc);

/* Ideal-gas species 1..12 (BrimoSpecies).  input: 1 T, 2 h, 3 s0 given
 * (BrimoNgasInput); scale: 1 C, 2 K,
 * 3 F, 4 R (3 and 4 select English energy units).  Reads species, input,
 * scale and the given one of T, h and s0.  status 0: a state; 1: the
 * given T, h or s0 lay outside 100..6000 K and every output describes the
 * nearer end (written back); 4: refused (a code outside its range, a given
 * value that is not a finite number), nothing written. */
BRIMO_API void NGASX(int32_t *species, int32_t *input, int32_t *scale,
                     double *T, double *u, double *h, double *s0, double *M,
                     double *R, double *Pref, int32_t *status);

/* Ideal-gas air.  input: 1 T, 2 u, 3 h, 4 s0, 5 Pr, 6 vr given;
 * basis: 1 per unit mass, 2 per mole.  Reads input, scale, basis and the
 * given one of T, u, h, s0, Pr and vr.  status 0: a state; 1: the given value
 * lay outside 90..4000 K and every output describes the nearer end (written
 * back); 2: a bad input code or a given value that is not a finite number;
 * 3: a bad scale or basis code.  Under 2 and 3 nothing is written. */
BRIMO_API void AIRX(int32_t *input, int32_t *scale, int32_t *basis, double *T,
                    double *u, double *h, double *s0, double *Pr, double *vr,
                    double *M, double *R, int32_t *status);

/* Moist air, in 32-bit reals.  job: BrimoPsychroJob, unit:
 * BrimoPsychroUnit (brimo_codes.h).  Reads job, unit, P and the job's given
 * pair: job 1 T and w, 2 T and phi, 3 T and Twet, 4 T and ht, 5 ht and w,
 * 6 ht and phi, 7 w and phi, 8 T and Tdew (phi in percent).  status 0: a
 * state; 2: the (ht, w) pair lies beyond saturation; 4: refused.  Under 2
 * and 4 nothing is written. */
BRIMO_API void PSYCHROX(int32_t *job, int32_t *unit, float *T, float *Twet,
                        float *P, float *ht, float *w, float *phi, float *Tdew,
                        float *omf, float *ha, float *sa, float *hv, float *sv,
                        float *Yv, float *st, float *Pv, float *Pa, float *Rmix,
                        float *v, int32_t *status);

/* Generalized compressibility charts (Lee-Kesler), dimensionless.  No
 * status: phase 0 is a call without a result (omega must lie between -1
 * and 2, both excluded).  Reads Tr, Pr and omega. */
BRIMO_API void ZMTP_EXPORT(double *Tr, double *Pr, double *omega,
                           int32_t *phase, double *Z, double *DH, double *DS,
                           double *FP, double *Z0, double *DH0, double *DS0,
                           double *FP0, double *Z1, double *DH1, double *DS1,
                           double *FP1);

/* Chart saturation.  Groups of Z, DH, DS, FP: mixture at x; saturated
 * liquid; vapour minus liquid; saturated vapour; liquid simple fluid; liquid
 * deviation; vapour simple fluid; vapour deviation.  No status.  Reads
 * option, omega, x and Tr (option 2: Pr instead; it writes the other). */
BRIMO_API void ZMTPX_EXPORT(
    int32_t *option, double *Tr, double *Pr, double *omega, double *x,
    int32_t *phase, double *Zm, double *DHm, double *DSm, double *FPm,
    double *Zf, double *DHf, double *DSf, double *FPf, double *Zfg,
    double *DHfg, double *DSfg, double *FPfg, double *Zg, double *DHg,
    double *DSg, double *FPg, double *Zf0, double *DHf0, double *DSf0,
    double *FPf0, double *Zf1, double *DHf1, double *DSf1, double *FPf1,
    double *Zg0, double *DHg0, double *DSg0, double *FPg0, double *Zg1,
    double *DHg1, double *DSg1, double *FPg1);

/* Process between two states, SI per unit mass with T in C.  kind 1..9
 * (BrimoProcessKind), selector 1..6 (T, P, v, s, u, h of state 2 given;
 * BrimoProcessGiven); Pp, vp, Tp, sp receive the 50 points of the path.
 * model: 1 multi-fluid (ARPETX's family), 2 refrigerant (FREONX's), 3
 * water, 4 ideal gas, 5 air (BrimoModel).  status 0: success; any other:
 * refused, nothing written (BrimoProcessStatus says which).  Reads kind,
 * selector, model, fluid, state 1 (T1, v1, P1, u1, h1 and s1: all six must
 * form a state), the selector's value of state 2, n (kind 8) and B (kind
 * 9); `unused` is not read.  A process succeeds only having kept what its
 * kind holds (its property of state 1, or for kinds 7 to 9 the pressure its
 * relation gives at each volume), at state 2 and at every point of the
 * path, and the value given for state 2, in every model, to a part in 1e12
 * (T in kelvin, s against 1 kJ/(kg K), u and h against 1000 kJ/kg; given
 * P2, a polytropic's or a line's state 2 also to the rounding of the v2
 * worked out from it); a model that answers another state (a state held at
 * the end of its range, a refrigerant's liquid given a v or s of its own)
 * makes it refused: status 1, or 2 where the multi-fluid family held the
 * state to its range.
 *
 * The path: point 1 is state 1, point 50 state 2, and points 2 to 49 are
 * states of the process stepped evenly between them: in v along an
 * isotherm, an isobar and the relations of kinds 7 to 9, in T along an
 * isochore and an isentrope, in P for throttling (kind 6).  A point that
 * cannot be found refuses the process (where water's other ways of
 * stepping, below, find no path either).
 *
 * Water (model 3): below its density maximum (near 4 C) two liquids of one
 * P share a v, an isentrope's s at one T names two pressures, and v turns
 * back across freezing, so:
 * - an isobar whose path stepped in v is refused or turns back (T and h
 *   not moving one way from state 1 to state 2), or with an end on the cold
 *   side of the density maximum, is stepped in h by (P, h).  Above the
 *   triple-point pressure the model has no state between the liquid at the
 *   triple-point temperature and the solid just below it: a path across
 *   freezing is stepped in T on the solid's stretch and goes straight from
 *   the one to the other, its points shared out by each stretch's length in
 *   h;
 * - an isentrope whose path stepped in T is refused or turns back (P not
 *   moving one way), or with an end on the cold side of the density
 *   maximum, is stepped in P by (P, s); water there cools as it is
 *   compressed, so T may pass a minimum between the ends;
 * - kinds 7 to 9 from a liquid on the cold side of the density maximum take,
 *   for state 2 and every point, the colder liquid of each (P, v) where that
 *   liquid carries the whole process (reached without passing the maximum).
 *   Where it does not (the colder liquid would freeze first, or the end is
 *   warmer than any such liquid), state 2 and the points are STEAMX's job 5
 *   answers, the warmer liquid, and the path starts with a step from state
 *   1 to the warmer liquid of its P and v, then follows the relation;
 * - where two states of the process share the value given for state 2 (kind
 *   2 given v, kind 3 given P, from cold water), state 2 is job 5's answer,
 *   the warmer liquid.
 *
 * Refrigerants (model 2): a liquid end is the saturated liquid at T2 (its v,
 * u, h and s) at the process's pressure, where that pressure lies below Pc;
 * at and above Pc the family has no liquid at a (P, v), and it is refused.
 * Below 0.45 Tc, where FREONX's jobs 5, 6 and 7 answer a smaller v, h or s
 * with the saturated liquid at 0.45 Tc, a state 2 or path point found from
 * such a pair is the saturated liquid of the given v, h or s at the
 * process's pressure, down to the end of the family's range (TL, as FREONX
 * says; a value below that liquid's there is refused), so that a liquid
 * cooled or heated across 0.45 Tc gives one answer from every start and by
 * every selector.  The multi-fluid family's liquids are compressed liquids,
 * above Pc too. */
BRIMO_API void PROCESSX(int32_t *kind, int32_t *selector, int32_t *unused,
                        double *n, double *B, double *T1, double *v1,
                        double *P1, double *u1, double *h1, double *s1,
                        double *T2, double *v2, double *P2, double *u2,
                        double *h2, double *s2, double *W, double *Q,
                        double *Wflow, double *Qflow, double *Pp, double *vp,
                        double *Tp, double *sp, int32_t *model, int32_t *fluid,
                        int32_t *status);

#ifdef __cplusplus
}
#endif

#endif
