// Ideal-gas parts of the multi-fluid equations of state.
//
// Closed-form parts return, at tau = Tc/T, AI0 = alpha0, AI1 = tau
// d(alpha0)/dtau and AI2 = tau^2 d2(alpha0)/dtau2 (AI0 without the ln delta
// term unless said otherwise; the equation adds it).  Integrated heat
// capacities return, at T in K, cp0, its integral over T and the integral of
// cp0/T (integration constants arbitrary: only differences from the reference
// temperature 298.15 K are used).
#pragma once

namespace brimo {

// Methane and ethane: a0 + a1 ln tau + a2 tau^(-1/3) + a3 tau^(-2/3) + a4/tau
// + a5 ln(1 - exp(b tau)).
void aa03(const double &tau, double &AI0, double &AI1, double &AI2);
void aa08(const double &tau, double &AI0, double &AI1, double &AI2);

// Logarithm, power and Planck-Einstein terms in tau (R-32 .. R-407C,
// R-245fa, ethanol, methanol, nitrous oxide).
void aa14(const double &tau, double &AI0, double &AI1, double &AI2);
void aa15(const double &tau, double &AI0, double &AI1, double &AI2);
void aa16(const double &tau, double &AI0, double &AI1, double &AI2);
void aa17(const double &tau, double &AI0, double &AI1, double &AI2);
void aa18(const double &tau, double &AI0, double &AI1, double &AI2);
void aa19(const double &tau, double &AI0, double &AI1, double &AI2);
void aa20(const double &tau, double &AI0, double &AI1, double &AI2);
void aa21(const double &tau, double &AI0, double &AI1, double &AI2);
void aa23(const double &tau, double &AI0, double &AI1, double &AI2);
void aa24(const double &tau, double &AI0, double &AI1, double &AI2);
void aa26(const double &tau, double &AI0, double &AI1, double &AI2);
// The same with a power of the absolute temperature T = Tc/tau (Tc from
// FIXSTA word 3): hydrogen sulfide, sulfur dioxide, carbon monoxide.
void aa25(const double &tau, double &AI0, double &AI1, double &AI2);
void aa27(const double &tau, double &AI0, double &AI1, double &AI2);
void aa28(const double &tau, double &AI0, double &AI1, double &AI2);

// Parts the equations of R-134a, R-152a and carbon dioxide carry inline; these
// include the ln delta term (R-152a as ln(delta/tau)).
void aideal_r134a(double delta, double tau, double &AI0, double &AI1, double &AI2);
void aideal_r152a(double delta, double tau, double &AI0, double &AI1, double &AI2);
void aideal_co2(double delta, double tau, double &AI0, double &AI1, double &AI2);
// Oxygen: cp0 in tau from the PVTCID words 107..115 (loaded by adata for
// fluid 5), with the reference constants of its equation; includes
// ln(delta/tau).  T in K, R = FIXSTA word 11.
void aideal_oxygen(double delta, double tau, double T, double &AI0, double &AI1, double &AI2);

// Heat capacities integrated from a fixed point: nitrogen (kJ/(kmol K), gas
// constant 8.31434 included), propane, ethylene, isobutane, R-123 (as
// cp0/R, CPI/R, CPTI/R).
void aint4(const double &T, double &cp0, double &CPI, double &CPTI);
void aint7(const double &T, double &cp0, double &CPI, double &CPTI);
void aint9(const double &T, double &cp0, double &CPI, double &CPTI);
void aint10(const double &T, double &cp0, double &CPI, double &CPTI);
void aint12(const double &T, double &cp0, double &CPI, double &CPTI);

// Ideal gas of an integrated-heat-capacity equation at (rho, T): with the
// reference state T0 = 298.15 K, P0 = 101.325 kPa, rho0 = P0/(R T0) (rho and
// R in the equation's units) and the reference enthalpy h0ref and entropy
// s0ref, returns u0 = h0ref - R T + int(cp0 dT, T0..T),
// a0 = u0 - T (s0ref - R ln(rho T/(rho0 T0)) + int(cp0/T dT, T0..T)) and
// cv0 = cp0 - R.  cp0, CPI, CPTI at T and CPI0, CPTI0 at T0 in the units of R.
void mf_ideal_cp0(double rho, double T, double R, double h0ref, double s0ref, double cp0,
                  double CPI, double CPTI, double CPI0, double CPTI0, double &u0, double &a0,
                  double &cv0);

// Ammonia: the ideal-gas Helmholtz energy A0(T) in kJ/kg and its first and
// second temperature derivatives.
void aa01(const double &T, double &A0, double &A0T, double &A0TT);

// cp0/R of fluid `fluid`'s ideal-gas part at T (for ammonia, cp0 over its
// equation's 0.48821407 kJ/(kg K)); the fluid must be loaded by adata.
// Returns 0 for a number outside 1..28.
double acp0r(int fluid, double T);

}  // namespace brimo
