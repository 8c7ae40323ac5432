// Data of the twelve halocarbon refrigerants and the loader of the working
// record.
//
// Coefficients of the Martin-Hou equation of state, the ideal-gas heat
// capacity, the vapour-pressure equations and the saturated-liquid density
// correlations: R. C. Downing, "Refrigerant equations", ASHRAE Transactions
// 80(2), 158-169 (1974).  English units throughout: T in R, P in psia,
// v in ft3/lbm, energies in Btu/lbm.
#include <cmath>

#include "subs_refrigerant.h"

namespace brimo {

constinit thread_local FreonConstants consfr{};
constinit thread_local FreonRecord fredat{};

namespace {

// Refrigerants: 1 R-11, 2 R-12, 3 R-13, 4 R-14, 5 R-21, 6 R-22, 7 R-23,
// 8 R-113, 9 R-114, 10 R-500, 11 R-502, 12 R-C318.

// Pc (psia), Tc (R), vc (ft3/lbm)
const double kCritical[12][3] = {
    {639.5, 848.07, 0.028927},  // 1 R-11
    {596.9, 693.3, 0.0287},  // 2 R-12
    {561.3, 543.6, 0.0277239},  // 3 R-13
    {543.16, 409.5, 0.02560163},  // 4 R-14
    {749.5, 812.9, 0.0305666},  // 5 R-21
    {721.906, 664.5, 0.030525},  // 6 R-22
    {701.42, 538.33, 0.03051},  // 7 R-23
    {495.26, 877.0, 0.0281075},  // 8 R-113
    {473.187, 753.95, 0.027533},  // 9 R-114
    {641.908, 681.59, 0.032258},  // 10 R-500
    {591.0, 639.56, 0.028571},  // 11 R-502
    {403.57, 699.27, 0.02584},  // 12 R-C318
};

// added to a temperature in F to form the equation's R
const double kRankineOffset[12] = {
    459.67, 459.7, 459.67, 459.69, 459.6, 459.69, 459.69, 459.6, 459.69, 459.67, 459.67, 459.69,
};

// kg/kmol (= lbm/lbmol).  Each value agrees with the refrigerant's own gas
// constant R of the P-v-T equation (M = 10.7316 / R), so per-mole results
// are those of the right substance.
const double kMolarMass[12] = {
    137.382, 120.93, 104.459, 88.01, 102.923, 86.48, 70.013, 187.38, 170.922, 99.31, 111.63, 200.04,
};

// Triple-point temperatures (K) of the pure refrigerants: the lower limits
// the published wide-range reference equations of state of these fluids
// state (R-11: Jacobsen, Penoncello and Lemmon 1992: Marx,
// Pruss and Wagner 1992; R-13: Magee, Outcalt and Ely 2000,
// R-114 and R-C318: Platzer, Polt and Maurer 1990; R-22: Kamei, Beyerlein
// and Jacobsen 1995; R-23: Penoncello, Shan and Jacobsen 2000); 0 for
// the azeotropic blends, which have no triple point of their
// own (their freezing is not carried).  R-113's and R-C318's lie above
// 0.45 Tc, where their range ends instead (17.6 K and 58.5 K lower).  Only
// the temperature is taken: the vapour pressure the model answers there is
// its own fit's, carried below the range it was fitted to, and can differ
// from the published reference equations' several times over (R-13's is 4.5
// times theirs, R-22's 34 % higher).
const double kTriplePointK[12] = {
    162.68, 116.099, 92.0, 89.54, 142.8, 115.73, 118.02, 236.93, 180.63, 0.0, 0.0, 233.35,
};

// X (h), Y (s)
const double kReference[12][2] = {
    {50.5418, -0.0918395},  // 1 R-11
    {39.556551, -0.016537936},  // 2 R-12
    {20.911, -0.05676},  // 3 R-13
    {86.102162, 0.36172528},  // 4 R-14
    {0.0, 0.0},  // 5 R-21
    {62.4009, -0.0453335},  // 6 R-22
    {0.0, 0.0},  // 7 R-23
    {25.198, -0.40552},  // 8 R-113
    {25.33966211, -0.1151371756},  // 9 R-114
    {46.4734, -0.09012707564},  // 10 R-500
    {35.308, -0.07444},  // 11 R-502
    {12.19214242, -0.16828871},  // 12 R-C318
};

// cv0 = a + b T + c T^2 + d T^3 + f / T^2: a, b, c, d, f
const double kIdealGas[12][5] = {
    {0.023815, 0.0002798823, -2.123734e-07, 5.999018e-11, -336.80703},  // 1 R-11
    {0.0080945, 0.000332662, -2.413896e-07, 6.72363e-11, 0.0},  // 2 R-12
    {0.01602, 0.0002823, -1.159e-07, 0.0, 0.0},  // 3 R-13
    {0.0300559282, 0.000237043352, -2.85660077e-08, -2.95338806e-11, 0.0},  // 4 R-14
    {0.0427, 0.00014, 0.0, 0.0, 0.0},  // 5 R-21
    {0.02812836, 0.0002255408, -6.509607e-08, 0.0, 257.341},  // 6 R-22
    {0.07628087, -7.561805e-06, 3.9065696e-07, -2.454905e-10, 0.0},  // 7 R-23
    {0.07963, 0.0001159, 0.0, 0.0, 0.0},  // 8 R-113
    {0.0175, 0.000349, -1.67e-07, 0.0, 0.0},  // 9 R-114
    {0.026803537, 0.00028373408, -9.7167893e-08, 0.0, 0.0},  // 10 R-500
    {0.020419, 0.0002996802, -1.409043e-07, 2.210861e-11, 64.058511},  // 11 R-502
    {0.0225178157, 0.000369907814, -1.64842522e-07, 2.152780846e-11, 0.0},  // 12 R-C318
};

// R, b, A2, B2, C2, A3, B3, C3, A4, B4, C4, A5, B5, C5, k
const double kPvt[12][15] = {
    {0.078117, 0.0019, -3.126759, 0.001318523, -35.76999, -0.025341, 4.875121e-05, 1.220367, 0.001687277, -1.805062e-06, 0.0, -2.35893e-05, 2.448303e-08, -0.0001478379, 4.5},  // 1 R-11
    {0.088734, 0.0065093886, -3.40972713, 0.00159434848, -56.7627671, 0.0602394465, -1.87961843e-05, 1.31139908, -0.00054873701, 0.0, 0.0, 0.0, 3.468834e-09, -2.54390678e-05, 5.475},  // 2 R-12
    {0.102728, 0.0048, -3.083417, 0.002341695, -18.212643, 0.058854, -5.671268e-05, 0.571958, -0.001026061, 1.338679e-06, 0.0, 5.290649e-06, -7.395111e-09, -3.874233e-05, 4.0},  // 3 R-13
    {0.1219336, 0.0015, -2.162959, 0.002135114, -18.941131, 0.004404057, 1.282818e-05, 0.539776, 0.0001921072, -3.918263e-07, 0.0, -4.481049e-06, 9.062318e-09, -4.836678e-05, 4.0},  // 4 R-14
    {0.10427, 0.0, -7.316, 0.0046421, 0.0, -0.20382376, 0.0003593, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},  // 5 R-21
    {0.124098, 0.002, -4.353547, 0.002407252, -44.066868, -0.017464, 7.62789e-05, 1.483763, 0.002310142, -3.605723e-06, 0.0, -3.724044e-05, 5.355465e-08, -0.0001845051, 4.2},  // 6 R-22
    {0.15327, 0.00125, -4.679499, 0.003472778, -159.775232, -0.012475, 7.733388e-05, 5.941212, 0.002068042, -3.684238e-06, 0.0, -3.868546e-05, 6.455643e-08, -0.0007394214, 5.5},  // 7 R-23
    {0.05728, 0.0, -4.035, 0.002618, 0.0, -0.0214, 5e-05, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},  // 8 R-113
    {0.062780807, 0.005914907, -2.3856704, 0.0010801207, -6.5643648, 0.034055687, -5.3336494e-06, 0.16366057, -0.0003857481, 0.0, 0.0, 1.6017659e-06, 6.2632341e-10, -1.0165314e-05, 3.0},  // 9 R-114
    {0.10805, 0.006034229, -4.549888, 0.002308415, -92.90748, 0.08660634, -3.141665e-05, 2.742282, -0.0008726016, 0.0, 0.0, -1.375958e-06, 9.14957e-09, -0.0002102661, 5.475},  // 10 R-500
    {0.096125, 0.00167, -3.2613344, 0.0020576287, -24.24879, 0.034866748, -8.6791313e-06, 0.33274779, -0.00085765677, 7.0240549e-07, 0.022412368, 8.8368967e-06, -7.9168095e-09, -0.00037167231, 4.2},  // 11 R-502
    {0.053645698, 0.0060114165, -1.8947274, 0.00098484745, -28.542156, 0.026479892, -6.862101e-06, 0.66384636, -0.00024565234, 0.0, 0.0, 6.0887086e-07, 8.269634e-10, -3.849145e-05, 5.0},  // 12 R-C318
};

// A, B, C, D, E, F
const double kVapourPressure[12][6] = {
    {42.14702865, -4344.343807, -12.84596753, 0.004008372507, 0.0313605356, 862.07},  // 1 R-11
    {39.88381727, -3436.632228, -12.47152228, 0.00473044244, 0.0, 0.0},  // 2 R-12
    {25.96797498, -2709.538217, -7.172343913, 0.00254515398, 0.2803010913, 546.0},  // 3 R-13
    {20.71545389, -2467.505285, -4.69017025, 0.00064798076, 0.770707795, 424.0},  // 4 R-14
    {-6.763009, 0.9930515, -2.587071, -2.995493, 0.0, 0.0},  // 5 R-21
    {29.35754453, -3845.193152, -7.86103122, 0.002190939, 0.445746703, 686.1},  // 6 R-22
    {328.90853, -7952.76913, -144.5142304, 0.2421150182, -0.0002128066524, 9.43495542e-08},  // 7 R-23
    {-7.19106, 1.36398, -3.07294, -1.94561, 0.0, 0.0},  // 8 R-113
    {27.071306, -5113.7021, -6.3086761, 0.0006913003, 0.78142111, 768.35},  // 9 R-114
    {17.780935, -3422.69717, -3.63691, 0.00050272207, 0.4629401, 695.57},  // 10 R-500
    {10.644955, -3671.153813, -0.369835, -0.001746352, 0.8161139, 654.0},  // 11 R-502
    {15.63242, -4301.063, -2.128401, -0.00119759, 0.6625898, 714.0},  // 12 R-C318
};

// L1 .. L7
const double kLiquid[12][7] = {
    {34.57, 57.63811, 43.6322, -42.82356, 36.70663, 0.0, 0.0},  // 1 R-11
    {34.84, 53.341187, 0.0, 18.69137, 0.0, 21.98396, -3.150994},  // 2 R-12
    {36.06996128, 54.395124, 0.0, 8.512776, 0.0, 25.879906, 9.589006},  // 3 R-13
    {39.06, 69.56848907, 4.58661139, 36.17166615, -8.05898583, 0.0, 0.0},  // 4 R-14
    {32.71545, 58.30688, 14.2278566, 15.0896, 0.0, 0.0, 0.0},  // 5 R-21
    {32.76, 54.6344093, 36.74892, -22.2925657, 20.47328862, 0.0, 0.0},  // 6 R-22
    {32.7758, 63.37784, -25.30533, 144.16182, -106.1328, 0.0, 0.0},  // 7 R-23
    {35.57772, 62.97364, 40.83825, -43.99862, 40.392458, 0.0, 0.0},  // 8 R-113
    {36.32, 61.146414, 0.0, 16.418015, 0.0, 17.476838, 1.119828},  // 9 R-114
    {31.0, 43.562, 74.709, -87.583, 56.483, 0.0, 0.0},  // 10 R-500
    {35.0, 53.48437, 63.86417, -70.08066, 48.47901, 0.0, 0.0},  // 11 R-502
    {38.7, 70.858318, 23.609759, 15.989182, -8.9243856, 0.0, 0.0},  // 12 R-C318
};
// Vapour-pressure form: 1 log-form with the E (F - T)/T log10(F - T) term,
// 2 power series in T, 3 reduced form in theta = 1 - T/Tc.
const int kPsatForm[12] = {1, 2, 1, 1, 3, 1, 2, 3, 1, 1, 1, 1};

inline int row(int ir) { return ir - 1; }

}  // namespace

void fcdata(const int &ir, double &Pc, double &Tc, double &vc) {
  const double *r = kCritical[row(ir)];
  Pc = r[0];
  Tc = r[1];
  vc = r[2];
}

void ftdata(const int &ir, double &offset) { offset = kRankineOffset[row(ir)]; }

void fadata(const int &ir, double &X, double &Y) {
  X = kReference[row(ir)][0];
  Y = kReference[row(ir)][1];
}

void fhdata(const int &ir, double &a, double &b, double &c, double &d, double &f) {
  const double *r = kIdealGas[row(ir)];
  a = r[0];
  b = r[1];
  c = r[2];
  d = r[3];
  f = r[4];
}

void fgdata(const int &ir, double &R, double &b, double &A2, double &B2, double &C2,
            double &A3, double &B3, double &C3, double &A4, double &B4, double &C4,
            double &A5, double &B5, double &C5, double &k) {
  const double *r = kPvt[row(ir)];
  R = r[0];
  b = r[1];
  A2 = r[2];
  B2 = r[3];
  C2 = r[4];
  A3 = r[5];
  B3 = r[6];
  C3 = r[7];
  A4 = r[8];
  B4 = r[9];
  C4 = r[10];
  A5 = r[11];
  B5 = r[12];
  C5 = r[13];
  k = r[14];
}

void fpdata(const int &ir, double &A, double &B, double &C, double &D, double &E, double &F) {
  const double *r = kVapourPressure[row(ir)];
  A = r[0];
  B = r[1];
  C = r[2];
  D = r[3];
  E = r[4];
  F = r[5];
}

void fldata(const int &ir, double &L1, double &L2, double &L3, double &L4, double &L5,
            double &L6, double &L7) {
  const double *r = kLiquid[row(ir)];
  L1 = r[0];
  L2 = r[1];
  L3 = r[2];
  L4 = r[3];
  L5 = r[4];
  L6 = r[5];
  L7 = r[6];
}

double freon_molar_mass(int ir) { return kMolarMass[row(ir)]; }

int freon_psat_form(int ir) { return kPsatForm[row(ir)]; }

double freon_triple_point_K(int ir) { return kTriplePointK[row(ir)]; }

void freond(const int &ir) {
  consfr.zero = 0.0;
  consfr.one = 1.0;
  consfr.two = 2.0;
  consfr.ten = 10.0;
  consfr.third = 1.0 / 3.0;
  consfr.J = 0.185053;
  consfr.ln10 = std::log(2.0) * std::log2(10.0);

  FreonRecord &r = fredat;
  fcdata(ir, r.Pc, r.Tc, r.vc);
  fadata(ir, r.X, r.Y);
  fhdata(ir, r.a, r.b, r.c, r.d, r.f);
  fgdata(ir, r.R, r.bv, r.A[2], r.B[2], r.C[2], r.A[3], r.B[3], r.C[3], r.A[4], r.B[4],
         r.C[4], r.A[5], r.B[5], r.C[5], r.k);
  r.A[0] = r.A[1] = r.B[0] = r.B[1] = r.C[0] = r.C[1] = 0.0;
  fpdata(ir, r.pA, r.pB, r.pC, r.pD, r.pE, r.pF);
  r.L[0] = 0.0;
  fldata(ir, r.L[1], r.L[2], r.L[3], r.L[4], r.L[5], r.L[6], r.L[7]);
  ftdata(ir, r.offset);
  r.psatForm = freon_psat_form(ir);
}

}  // namespace brimo
