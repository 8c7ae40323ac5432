// Ideal-gas parts of the multi-fluid equations of state.  Each fluid's
// constants fix its heat capacity and the zero of its u, h and s.
#include "subs_multifluid_ideal.h"

#include <cmath>

#include "subs_multifluid_data.h"

namespace brimo {

namespace {

constexpr double kT0 = 298.15;   // reference temperature of the integrated parts, K
constexpr double kP0 = 101.325;  // reference pressure, kPa

// alpha0 = a1 + a2 tau + c ln tau + sum b_j tau^p_j + sum v_k ln(1 - exp(-u_k tau)),
// with u_k the characteristic temperatures divided by Tc.
struct TauForm {
  double a1, a2, c;
  int np;
  double b[3], p[3];
  int nk;
  double v[7], u[7];
};

void tau_form(const TauForm &f, double tau, double &AI0, double &AI1, double &AI2) {
  AI0 = f.a1 + f.a2 * tau + f.c * std::log(tau);
  AI1 = f.a2 * tau + f.c;
  AI2 = -f.c;
  for (int j = 0; j < f.np; ++j) {
    const double term = f.b[j] * std::pow(tau, f.p[j]);
    AI0 += term;
    AI1 += f.p[j] * term;
    AI2 += f.p[j] * (f.p[j] - 1.0) * term;
  }
  for (int k = 0; k < f.nk; ++k) {
    const double x = f.u[k] * tau;
    const double e = std::exp(-x);
    const double om = -std::expm1(-x);  // 1 - e
    AI0 += f.v[k] * std::log(om);
    AI1 += f.v[k] * x * e / om;
    const double q = x / om;
    AI2 -= f.v[k] * e * q * q;
  }
}

// R-134a: Tillner-Roth and Baehr, J. Phys. Chem. Ref. Data 23 (1994) 657.
const TauForm kR134a = {-1.019535,     9.047135, -1.629789, 2, {-9.723916, -3.92717},
                        {-0.5, -0.75}, 0,        {},        {}};
// R-152a: Tillner-Roth, Int. J. Thermophys. 16 (1995) 91 (its -ln tau is the
// c term).
const TauForm kR152a = {
    10.87227, 6.839515, -1.0, 3, {-20.78887, -0.6539092, 0.03342831}, {-0.25, -2.0, -4.0},
    0,        {},       {}};
// Carbon dioxide: Span and Wagner, J. Phys. Chem. Ref. Data 25 (1996) 1509,
// with a1, a2 of this library's reference state; the last v_k held in single
// precision.
const TauForm kCo2 = {-2.60157014,
                      3.1506060141,
                      2.5,
                      0,
                      {},
                      {},
                      5,
                      {1.99427042, 0.62105248, 0.41195293, 1.04028922, 0.08327677845954895},
                      {3.15163, 6.1119, 6.77708, 11.32384, 27.08792}};
// Tillner-Roth and Yokozeki, J. Phys. Chem. Ref. Data 26 (1997) 1273.
const TauForm kR32 = {-8.258096,
                      6.353098,
                      3.004486,
                      0,
                      {},
                      {},
                      4,
                      {1.160761, 2.645151, 5.794987, 1.129475},
                      {2.2718538, 11.914421, 5.1415638, 32.768217}};
// Sunaga, Tillner-Roth, Sato and Watanabe, Int. J. Thermophys. 19 (1998) 1623.
const TauForm kR125 = {-12.9469,
                       8.512891,
                       4.911212,
                       0,
                       {},
                       {},
                       3,
                       {6.856764, 4.885985, 3.292859},
                       {1.9757425, 4.7965398, 5.4932421}};
// R-143a: Lemmon and Jacobsen, J. Phys. Chem. Ref. Data 29 (2000) 521.
const TauForm kR143a = {
    5.903087, 7.307253, -1.0, 1, {-16.59105}, {-0.33}, 2, {4.4402, 3.7515}, {5.1784408, 2.3795962}};
// R-410A, R-404A, R-507A, R-407C: Lemmon, Int. J. Thermophys. 24 (2003) 991,
// with a1, a2 of this library's reference state.
const TauForm kR410a = {43.640811,
                        3.55337795,
                        -1.0,
                        1,
                        {-46.87575},
                        {-0.1},
                        3,
                        {2.0623, 5.9751, 1.5612},
                        {2.02326, 5.00154, 11.2484}};
const TauForm kR404a = {16.307313,
                        2.98460582,
                        -1.0,
                        1,
                        {-18.8664},
                        {-0.3},
                        3,
                        {0.63078, 3.5979, 5.0335},
                        {1.19617, 2.32861, 5.00188}};
const TauForm kR507a = {19.374715,
                        2.89780376,
                        -1.0,
                        1,
                        {-21.6054},
                        {-0.25},
                        3,
                        {0.95006, 4.1887, 5.5184},
                        {1.05886, 2.37081, 5.14305}};
const TauForm kR407c = {10.2780359,
                        3.85328073,
                        -1.0,
                        1,
                        {-14.3914},
                        {-0.4},
                        3,
                        {1.4245, 3.9419, 3.1209},
                        {2.40437, 5.25122, 13.3632}};
// R-245fa, nitrous oxide: Lemmon and Span, J. Chem. Eng. Data 51 (2006) 785
// (c = c0 - 1).
const TauForm kR245fa = {-13.4283638514,
                         9.87236538,
                         4.0 - 1.0,
                         0,
                         {},
                         {},
                         3,
                         {5.5728, 10.385, 12.554},
                         {0.519711583, 2.3644536, 5.73555576}};
const TauForm kN2o = {-4.4262736272,
                      4.3120475243,
                      3.5 - 1.0,
                      0,
                      {},
                      {},
                      3,
                      {2.1769, 1.6145, 0.48393},
                      {2.839881106, 7.663478935, 17.59821659}};
// Ethanol: Dillon and Penoncello, Int. J. Thermophys. 25 (2004) 321; a1 and a2
// fix this library's zero of u, h and s.
const TauForm kEthanol = {1.0,
                          1.0,
                          6.41129 - 1.0,
                          0,
                          {},
                          {},
                          4,
                          {1.95989, 7.60084, 3.89583, 4.23238},
                          {1.3504573, 3.014205, 5.664526, 9.065966}};
// Methanol: Sun and Ely, Fluid Phase Equilib. 222-223 (2004) 107; a1 and a2
// fix this library's zero of u, h and s.
const TauForm kMethanol = {
    -13.4283638514,
    9.87236538,
    3.9007912 - 1.0,
    0,
    {},
    {},
    7,
    {10.992677, 18.33683, -16.366004, -6.2332348, 2.8035363, 1.0778099, 0.96965697},
    {4.11978538, 3.265, 3.7694635, 2.93149355, 8.22555789, 10.3162789, 0.532489267}};

// cp0/R = c0 + c1 T^t + Planck-Einstein terms, in alpha0 form:
// alpha0 = a1 + a2 tau + (c0 - 1) ln tau - c1 T^t/(t (t + 1)) + sum v_k ln(1 - e_k).
// Hydrogen sulfide, sulfur dioxide, carbon monoxide: Lemmon and Span,
// J. Chem. Eng. Data 51 (2006) 785.
struct TPowForm {
  double a1, a2, c0, c1, t;
  int nk;
  double v[2], u[2];
};
const TPowForm kH2s = {
    -4.0740770957,           3.7632137341, 4.0, 1.4327e-06, 1.5, 2, {1.1364, 1.9721},
    {4.88608952, 10.6271777}};
const TPowForm kSo2 = {-4.5328346436,
                       4.4777967379,
                       4.0,
                       7.2453e-05,
                       1.0,
                       2,
                       {1.062, 1.9401},
                       {1.799647037, 4.298253762}};
const TPowForm kCo = {-3.3728318564, 3.3683460039, 3.5, 2.2311e-07, 1.5, 1,
                      {1.0128},      {23.25003763}};

void tpow_form(const TPowForm &f, double tau, double &AI0, double &AI1, double &AI2) {
  const double T = FIXSTA[kTc] / tau;
  const double cT = f.c1 * std::pow(T, f.t);
  AI0 = f.a1 + f.a2 * tau + (f.c0 - 1.0) * std::log(tau) - cT / (f.t * (f.t + 1.0));
  AI1 = f.a2 * tau + (f.c0 - 1.0) + cT / (f.t + 1.0);
  AI2 = (1.0 - f.c0) - cT;
  for (int k = 0; k < f.nk; ++k) {
    const double x = f.u[k] * tau;
    const double e = std::exp(-x);
    const double om = -std::expm1(-x);
    AI0 += f.v[k] * std::log(om);
    AI1 += f.v[k] * x * e / om;
    const double q = x / om;
    AI2 -= f.v[k] * e * q * q;
  }
}

// Methane (Friend, Ely and Ingham, J. Phys. Chem. Ref. Data 18 (1989) 583) and
// ethane (Friend, Ingham and Ely, J. Phys. Chem. Ref. Data 20 (1991) 275).
struct AlkaneForm {
  double a0, a1, a2, a3, a4, a5, b;
};
const AlkaneForm kMethane = {-10.413865, 2.5998324, -3.3854083, 1.6900979,
                             -0.3911541, 4.7206715, -10.543907};
const AlkaneForm kEthane = {-23.446765,  3.8159476, 8.6021299, -3.3075735,
                            -0.55956678, 5.0722267, -5.5074874};

void alkane_form(const AlkaneForm &f, double tau, double &AI0, double &AI1, double &AI2) {
  const double t13 = std::cbrt(1.0 / tau);  // tau^(-1/3)
  const double t23 = t13 * t13;
  const double e = std::exp(f.b * tau);
  const double om = -std::expm1(f.b * tau);  // 1 - e
  const double q = f.b * tau / om;
  AI0 = f.a0 + f.a1 * std::log(tau) + f.a2 * t13 + f.a3 * t23 + f.a4 / tau + f.a5 * std::log(om);
  AI1 = f.a1 - (f.a2 * t13 + 2.0 * f.a3 * t23) / 3.0 - f.a4 / tau - f.a5 * q * e;
  AI2 = -f.a1 + (4.0 * f.a2 * t13 + 10.0 * f.a3 * t23) / 9.0 + 2.0 * f.a4 / tau - f.a5 * e * q * q;
}

// Planck-Einstein heat capacity E(x) = x^2 e^x/(e^x - 1)^2, x = theta/T, with its
// integral over T (theta/(e^x - 1)) and over T divided by T
// (x/(e^x - 1) - ln(1 - e^-x)).
void planck(double theta, double T, double &E, double &I, double &IT) {
  const double x = theta / T;
  const double em1 = std::expm1(x);
  const double ex = em1 + 1.0;
  E = x * x * ex / (em1 * em1);
  I = theta / em1;
  IT = x / em1 - std::log(-std::expm1(-x));
}

// cp0/R = g1/T^3 + g2/T^2 + g3/T + g4 + g5 T + g6 T^2 + g7 T^3 + g8 E(theta/T).
struct PolyPlanck {
  double g[8];
  double theta;
};

void poly_planck(const PolyPlanck &f, double T, double &cp0, double &CPI, double &CPTI) {
  const double *g = f.g;
  double E, I, IT;
  planck(f.theta, T, E, I, IT);
  const double T2 = T * T, T3 = T2 * T;
  cp0 = g[0] / T3 + g[1] / T2 + g[2] / T + g[3] + g[4] * T + g[5] * T2 + g[6] * T3 + g[7] * E;
  CPI = -g[0] / (2.0 * T2) - g[1] / T + g[2] * std::log(T) + g[3] * T + g[4] * T2 / 2.0 +
        g[5] * T3 / 3.0 + g[6] * T3 * T / 4.0 + g[7] * I;
  CPTI = -g[0] / (3.0 * T3) - g[1] / (2.0 * T2) - g[2] / T + g[3] * std::log(T) + g[4] * T +
         g[5] * T2 / 2.0 + g[6] * T3 / 3.0 + g[7] * IT;
}

// Nitrogen: Jacobsen, Stewart and Jahangiri, J. Phys. Chem. Ref. Data 15 (1986) 735.
const PolyPlanck kNitrogenCp0 = {
    {-837.079888737, 37.9147114487, -0.601737844275, 3.50418363823, -8.74955653028e-06,
     1.48958507239e-08, -2.56370354277e-12, 1.00773735767},
    3353.4061};
constexpr double kNitrogenR = 8.31434;
// Propane and isobutane: Younglove and Ely, J. Phys. Chem. Ref. Data 16 (1987) 577.
const PolyPlanck kPropaneCp0 = {{3125245.0099, -114152.53638, 1497.165072, -5.4041204338,
                                 0.039215452897, -2.1738913926e-05, 4.8274541303e-09, 3.1907016349},
                                1500.0};
const PolyPlanck kIsobutaneCp0 = {
    {17027919.006, -472697.24737, 4730.1406581, -17.231723278, 0.058491344291, 8.9440351886e-06,
     -1.8274599197e-08, -19.283021962},
    3000.0};
// Ethylene: 4 plus its twelve vibrations (wave numbers in 1/cm), Jahangiri,
// Jacobsen, Stewart and McCarty, J. Phys. Chem. Ref. Data 15 (1986) 593.
constexpr double kC2 = 1.4388325;  // second radiation constant, cm K
constexpr double kEthyleneWaves[12] = {3026, 1623, 1342, 1023, 3103, 1236,
                                       949,  943,  3106, 826,  2989, 1444};
// Younglove and McLinden, J. Phys. Chem. Ref. Data 23 (1994) 731.
constexpr double kR123Cp0[4] = {2.046009, 22.231991, -11.658491, 2.691665};
constexpr double kR123Tr = 456.831;

// Oxygen reference constants of its equation (Schmidt and Wagner, Fluid
// Phase Equilib. 19 (1985) 175), kJ/kg and kJ/(kg K).
constexpr double kOxygenH0 = -0.5930628;
constexpr double kOxygenS0 = 4.4671;

}  // namespace

void aa03(const double &tau, double &AI0, double &AI1, double &AI2) {
  alkane_form(kMethane, tau, AI0, AI1, AI2);
}
void aa08(const double &tau, double &AI0, double &AI1, double &AI2) {
  alkane_form(kEthane, tau, AI0, AI1, AI2);
}
void aa14(const double &tau, double &AI0, double &AI1, double &AI2) {
  tau_form(kR32, tau, AI0, AI1, AI2);
}
void aa15(const double &tau, double &AI0, double &AI1, double &AI2) {
  tau_form(kR125, tau, AI0, AI1, AI2);
}
void aa16(const double &tau, double &AI0, double &AI1, double &AI2) {
  tau_form(kR143a, tau, AI0, AI1, AI2);
}
void aa17(const double &tau, double &AI0, double &AI1, double &AI2) {
  tau_form(kR410a, tau, AI0, AI1, AI2);
}
void aa18(const double &tau, double &AI0, double &AI1, double &AI2) {
  tau_form(kR404a, tau, AI0, AI1, AI2);
}
void aa19(const double &tau, double &AI0, double &AI1, double &AI2) {
  tau_form(kR507a, tau, AI0, AI1, AI2);
}
void aa20(const double &tau, double &AI0, double &AI1, double &AI2) {
  tau_form(kR407c, tau, AI0, AI1, AI2);
}
void aa21(const double &tau, double &AI0, double &AI1, double &AI2) {
  tau_form(kR245fa, tau, AI0, AI1, AI2);
}
void aa23(const double &tau, double &AI0, double &AI1, double &AI2) {
  tau_form(kEthanol, tau, AI0, AI1, AI2);
}
void aa24(const double &tau, double &AI0, double &AI1, double &AI2) {
  tau_form(kMethanol, tau, AI0, AI1, AI2);
}
void aa26(const double &tau, double &AI0, double &AI1, double &AI2) {
  tau_form(kN2o, tau, AI0, AI1, AI2);
}
void aa25(const double &tau, double &AI0, double &AI1, double &AI2) {
  tpow_form(kH2s, tau, AI0, AI1, AI2);
}
void aa27(const double &tau, double &AI0, double &AI1, double &AI2) {
  tpow_form(kSo2, tau, AI0, AI1, AI2);
}
void aa28(const double &tau, double &AI0, double &AI1, double &AI2) {
  tpow_form(kCo, tau, AI0, AI1, AI2);
}

void aideal_r134a(double delta, double tau, double &AI0, double &AI1, double &AI2) {
  tau_form(kR134a, tau, AI0, AI1, AI2);
  AI0 += std::log(delta);
}
void aideal_r152a(double delta, double tau, double &AI0, double &AI1, double &AI2) {
  tau_form(kR152a, tau, AI0, AI1, AI2);
  AI0 += std::log(delta);
}
void aideal_co2(double delta, double tau, double &AI0, double &AI1, double &AI2) {
  tau_form(kCo2, tau, AI0, AI1, AI2);
  AI0 += std::log(delta);
}

void aideal_oxygen(double delta, double tau, double T, double &AI0, double &AI1, double &AI2) {
  const double *k = PVTCID + 106;  // k[1]..k[9] are words 107..115
  const double t2 = tau * tau, t3 = t2 * tau;
  const double x = k[9] * tau;
  const double em1 = std::expm1(x);
  const double cp0r = k[1] * t3 + k[2] * t2 + k[3] * tau + k[4] + k[5] / tau + k[6] / t2 +
                      k[7] / t3 + k[8] * x * x * (em1 + 1.0) / (em1 * em1);
  const double xint1 = k[1] * t3 / 3.0 + k[2] * t2 / 2.0 + k[3] * tau + k[4] * std::log(tau) -
                       k[5] / tau - k[6] / (2.0 * t2) - k[7] / (3.0 * t3) +
                       k[8] * (std::log(-std::expm1(-x)) - x / em1);
  const double xint2 = k[1] * t3 / 2.0 + k[2] * t2 + k[3] * tau * std::log(tau) - k[4] -
                       k[5] / (2.0 * tau) - k[6] / (3.0 * t2) - k[7] / (4.0 * t3) - k[8] * x / em1;
  const double R = FIXSTA[kRm];
  AI1 = kOxygenH0 / (R * T) - 1.0 - xint2;
  AI0 = AI1 - kOxygenS0 / R + std::log(delta / tau) + xint1;
  AI2 = 1.0 - cp0r;
}

void aint4(const double &T, double &cp0, double &CPI, double &CPTI) {
  poly_planck(kNitrogenCp0, T, cp0, CPI, CPTI);
  cp0 *= kNitrogenR;
  CPI *= kNitrogenR;
  CPTI *= kNitrogenR;
}
void aint7(const double &T, double &cp0, double &CPI, double &CPTI) {
  poly_planck(kPropaneCp0, T, cp0, CPI, CPTI);
}
void aint10(const double &T, double &cp0, double &CPI, double &CPTI) {
  poly_planck(kIsobutaneCp0, T, cp0, CPI, CPTI);
}
void aint9(const double &T, double &cp0, double &CPI, double &CPTI) {
  cp0 = 4.0;
  CPI = 4.0 * T;
  CPTI = 4.0 * std::log(T);
  for (double w : kEthyleneWaves) {
    double E, I, IT;
    planck(kC2 * w, T, E, I, IT);
    cp0 += E;
    CPI += I;
    CPTI += IT;
  }
}
void aint12(const double &T, double &cp0, double &CPI, double &CPTI) {
  const double *c = kR123Cp0;
  const double tr = T / kR123Tr;
  cp0 = c[0] + tr * (c[1] + tr * (c[2] + tr * c[3]));
  CPI = T * (c[0] + c[1] * tr / 2.0 + c[2] * tr * tr / 3.0 + c[3] * tr * tr * tr / 4.0);
  CPTI = c[0] * std::log(T) + c[1] * tr + c[2] * tr * tr / 2.0 + c[3] * tr * tr * tr / 3.0;
}

void mf_ideal_cp0(double rho, double T, double R, double h0ref, double s0ref, double cp0,
                  double CPI, double CPTI, double CPI0, double CPTI0, double &u0, double &a0,
                  double &cv0) {
  const double rho0 = kP0 / (R * kT0);
  u0 = h0ref - R * T + (CPI - CPI0);
  a0 = u0 - T * (s0ref - R * std::log(rho * T / (rho0 * kT0)) + (CPTI - CPTI0));
  cv0 = cp0 - R;
}

// Ammonia: Haar and Gallagher, J. Phys. Chem. Ref. Data 7 (1978) 635.
void aa01(const double &T, double &A0, double &A0T, double &A0TT) {
  constexpr double R = 0.48821407;
  constexpr double g[12] = {0,
                            -3.872727,
                            0.64463724,
                            3.2238759,
                            -0.0021376925,
                            8.6890833e-06,
                            -2.4085149e-08,
                            3.6893175e-11,
                            -3.5034664e-14,
                            2.056303e-17,
                            -6.85342e-21,
                            9.939243e-25};
  const double c0 = std::log(4.818) - 1.0;
  const double lnT = std::log(T);
  // sum_{i=2..11} g_i T^(i-2) and its derivatives, by Horner's rule.
  double s0 = g[11], s1 = 9.0 * g[11], s2 = 72.0 * g[11];
  for (int i = 10; i >= 2; --i) {
    s0 = s0 * T + g[i];
    if (i >= 3) s1 = s1 * T + (i - 2) * g[i];
    if (i >= 4) s2 = s2 * T + (i - 2) * (i - 3) * g[i];
  }
  A0 = R * (T * c0 + (1.0 + g[1]) * T * lnT + s0);
  A0T = R * (c0 + (1.0 + g[1]) * (lnT + 1.0) + s1);
  A0TT = R * ((1.0 + g[1]) / T + s2);
}

double acp0r(int fluid, double T) {
  if (fluid < 1 || fluid > kMfFluids) return 0.0;
  const double tau = FIXSTA[kTc] / T;
  double a0, a1, a2, cp0, ci, cti;
  switch (fluid) {
    case 1: {
      double A0, A0T, A0TT;
      aa01(T, A0, A0T, A0TT);
      return 1.0 - T * A0TT / 0.48821407;
    }
    case 2:
      aideal_r134a(1.0, tau, a0, a1, a2);
      break;
    case 3:
      aa03(tau, a0, a1, a2);
      break;
    case 4:
      aint4(T, cp0, ci, cti);
      return cp0 / kNitrogenR;
    case 5:
      aideal_oxygen(1.0, tau, T, a0, a1, a2);
      break;
    case 6:
    case 22:
      return 2.5;
    case 7:
      aint7(T, cp0, ci, cti);
      return cp0;
    case 8:
      aa08(tau, a0, a1, a2);
      break;
    case 9:
      aint9(T, cp0, ci, cti);
      return cp0;
    case 10:
      aint10(T, cp0, ci, cti);
      return cp0;
    case 11:
      aideal_r152a(1.0, tau, a0, a1, a2);
      break;
    case 12:
      aint12(T, cp0, ci, cti);
      return cp0;
    case 13:
      aideal_co2(1.0, tau, a0, a1, a2);
      break;
    case 14:
      aa14(tau, a0, a1, a2);
      break;
    case 15:
      aa15(tau, a0, a1, a2);
      break;
    case 16:
      aa16(tau, a0, a1, a2);
      break;
    case 17:
      aa17(tau, a0, a1, a2);
      break;
    case 18:
      aa18(tau, a0, a1, a2);
      break;
    case 19:
      aa19(tau, a0, a1, a2);
      break;
    case 20:
      aa20(tau, a0, a1, a2);
      break;
    case 21:
      aa21(tau, a0, a1, a2);
      break;
    case 23:
      aa23(tau, a0, a1, a2);
      break;
    case 24:
      aa24(tau, a0, a1, a2);
      break;
    case 25:
      aa25(tau, a0, a1, a2);
      break;
    case 26:
      aa26(tau, a0, a1, a2);
      break;
    case 27:
      aa27(tau, a0, a1, a2);
      break;
    default:
      aa28(tau, a0, a1, a2);
      break;
  }
  return 1.0 - a2;
}

}  // namespace brimo
