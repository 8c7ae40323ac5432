// Fixed states of the 28 fluids of the multi-fluid family and the loader
// `adata` that writes them into the shared blocks.
#include "subs_multifluid_data.h"

namespace brimo {

constinit thread_local double CONST[5] = {};
constinit thread_local double FIXSTA[19] = {};
constinit thread_local double SATDEN[37] = {};
constinit thread_local double PVTCID[116] = {};

namespace {

// Fixed states (SI; v per unit mass), with the unit class of the equation.
// Critical constants and gas constants are those the fluid's equation of
// state reduces with (see the paper cited with each coefficient table).
// Several critical volumes are a molar volume divided by M, stored to the
// digits shown.  Propane's molar mass and the triple-point pressures of R-123
// and carbon dioxide are held at their single-precision values.
//
// The lowest temperature of fluids 16 to 27 is the triple point its equation
// cites (R-143a 161.34 K; R-245fa 171.05 K; hydrogen sulfide 187.7 K,
// nitrous oxide 182.33 K, sulfur dioxide 197.7 K, all three with R-245fa
// from Lemmon and Span 2006; ethanol 159 K, Dillon and Penoncello 2004) or,
// for the pseudo-pure blends R-410A, R-404A, R-507A and R-407C, the lower
// temperature limit of their equations (200 K, Lemmon 2003).  Their lowest
// pressure is the equation's own saturation pressure at that temperature
// (asat), so that the P-given jobs and the phase decisions meet at one point.
struct MfFixed {
  double Pc, vc, Tc, Ptp, Ttp, Pmax, Tmax, R, M;
  int unit_class;
};

// clang-format off
//  Pc MPa, vc m3/kg, Tc K, Ptp MPa, Ttp K, Pmax MPa, Tmax K, R kJ/(kmol K), M kg/kmol, class
const MfFixed kFixed[kMfFluids] = {
    {11.33320125, 0.004255000694, 405.4, 0.0060767256, 195.48, 1000, 800, 8.31451, 17.03026, 0},  // 1 ammonia
    {4.05928, 0.001968503937, 374.18, 0.000391, 169.85, 70, 480, 8.314471, 102.032, 1},  // 2 R-134a
    {4.5992, 0.006147793812, 190.551, 0.011696, 90.6854, 200, 600, 8.31451, 16.043, 2},  // 3 methane
    {3.3978, 0.003193808898, 126.193, 0.01252, 63.148, 1000, 2000, 8.31434, 28.0134, 2},  // 4 nitrogen
    {5.043, 0.002292822591, 154.581, 0.00014633, 54.361, 80, 450, 8.31434, 31.9988, 1},  // 5 oxygen
    {4.86, 0.00188356225, 150.6633, 0.06895, 83.804, 1000, 1200, 8.31434, 39.948, 2},  // 6 argon
    {4.24766, 0.004535353121, 369.85, 1.685e-10, 85.47, 100, 600, 8.31434, 44.09799957, 2},  // 7 propane
    {4.8718, 0.004840718576, 305.33, 1.13e-06, 90.352, 70, 625, 8.31451, 30.07, 2},  // 8 ethane
    {5.0401, 0.004669313694, 282.3452, 0.0001225, 103.986, 260, 450, 8.31434, 28.054, 1},  // 9 ethylene
    {3.64, 0.004457072817, 407.85, 1.9481e-08, 113.55, 35, 600, 8.31434, 58.125, 2},  // 10 isobutane
    {4.51675, 0.002717391304, 386.41, 0.0015, 154.56, 30, 435, 8.314471, 66.051, 1},  // 11 R-152a
    {3.6618, 0.001818181647, 456.831, 0.0099999998, 166, 40, 500, 8.31451, 152.93, 2},  // 12 R-123
    {7.3773, 0.002138579983, 304.1282, 0.5179499984, 216.592, 800, 1100, 8.31451, 44.0098, 1},  // 13 carbon dioxide
    {5.782, 0.002358490566, 351.255, 4.8e-05, 136.34, 70, 435, 8.31451, 52.024, 2},  // 14 R-32
    {3.6175, 0.00176056338, 339.165, 0.003, 172.52, 68, 475, 8.314471, 120.022, 2},  // 15 R-125
    {3.761, 0.002320185257, 345.857, 0.0010749454431984865, 161.34, 50, 450, 8.314472, 84.041, 2},  // 16 R-143a
    {4.9012, 0.002178506521, 344.494, 0.029072081203000495, 200, 50, 1000, 8.314472, 72.5854, 1},  // 17 R-410A
    {3.7348, 0.002073988408, 345.27, 0.022189973814046686, 200, 50, 500, 8.314472, 97.6038, 1},  // 18 R-404A
    {3.7049, 0.002037751096, 343.765, 0.023246935601894978, 200, 50, 500, 8.314472, 98.8592, 1},  // 19 R-507A
    {4.6317, 0.002205407529, 359.345, 0.014974028210824259, 200, 50, 500, 8.314472, 86.2036, 1},  // 20 R-407C
    {3.651, 0.001937666925, 427.16, 1.2514805988923996e-05, 171.05, 200, 500, 8.314472, 134.04794, 1},  // 21 R-245fa
    {2.6786, 0.002075055255, 44.4918, 0.043464, 24.56, 700, 700, 8.31434, 20.179, 2},  // 22 neon
    {6.148, 0.003623240601, 513.9, 8.7832527709186331e-10, 159, 200, 650, 8.314472, 46.06844, 1},  // 23 ethanol
    {8.104, 0.003715538312, 512.6, 0.0001835, 175.59, 200, 1000, 8.314472, 32.04, 1},  // 24 methanol
    {9, 0.002879486295, 373.1, 0.02325885584253029, 187.7, 170, 760, 8.314472, 34.08088, 1},  // 25 hydrogen sulfide
    {7.245, 0.002212333309, 309.52, 0.087837439211899945, 182.33, 50, 550, 8.314472, 44.0128, 1},  // 26 nitrous oxide
    {7.884, 0.001904751597, 430.64, 0.0016602201928811401, 197.7, 35, 525, 8.314472, 64.0638, 1},  // 27 sulfur dioxide
    {3.494, 0.003290452323, 132.86, 0.01545, 68.16, 100, 500, 8.314472, 28.0101, 1},  // 28 carbon monoxide
};
// clang-format on

// Triple-point volumes read by the density estimates of propane and
// isobutane: molar volumes (m3/kmol) divided by M.
constexpr double kPropaneVfTpMolar = 0.06011060351045925;
constexpr double kPropaneVgTpMolar = 4206098843.3228183;
constexpr double kIsobutaneVfTpMolar = 0.07840062720501764;
constexpr double kIsobutaneVgTpMolar = 48463700.688184544;
// Argon: 0.8 times its triple-point liquid volume.
constexpr double kArgonVfTp = 0.0007056389656;

// Oxygen ideal-gas heat capacity, cp0/R as powers of T from T^-3 to T^3 plus
// one Planck-Einstein term (Younglove, J. Phys. Chem. Ref. Data 11 Suppl. 1,
// 1982), rescaled to tau = Tc/T.  The T^-1 constant is held in single
// precision.
void load_oxygen_ideal(double Tc) {
  PVTCID[107] = -4981.9985371193 / (Tc * Tc * Tc);
  PVTCID[108] = 230.247779995218 / (Tc * Tc);
  PVTCID[109] = -3.455653190612793 / Tc;
  PVTCID[110] = 3.52187677367116;
  PVTCID[111] = -4.3542021602442e-5 * Tc;
  PVTCID[112] = 1.34635345013162e-8 * Tc * Tc;
  PVTCID[113] = 1.62059825959105e-11 * Tc * Tc * Tc;
  PVTCID[114] = 1.03146851572565;
  PVTCID[115] = 2239.18105 / Tc;
}

}  // namespace

int mf_unit_class(int fluid) {
  if (fluid < 1 || fluid > kMfFluids) return -1;
  return kFixed[fluid - 1].unit_class;
}

void adata(const int &fluid) {
  CONST[1] = 0.0;
  CONST[2] = 1.0;
  CONST[3] = 2.0;
  CONST[4] = 1.0 / 3.0;
  // A number outside the table loads no fluid: the previous fluid's words
  // stay as they were, consistent with each other.
  if (fluid < 1 || fluid > kMfFluids) return;
  const MfFixed &f = kFixed[fluid - 1];
  FIXSTA[kPc] = f.Pc;
  FIXSTA[kVc] = f.vc;
  FIXSTA[kTc] = f.Tc;
  FIXSTA[kPtp] = f.Ptp;
  FIXSTA[kTtp] = f.Ttp;
  FIXSTA[kPmax] = f.Pmax;
  FIXSTA[kTmax] = f.Tmax;
  FIXSTA[kRmol] = f.R;
  FIXSTA[kM] = f.M;
  switch (fluid) {
    case 5:
      load_oxygen_ideal(f.Tc);
      break;
    case 6:
      FIXSTA[kVmin] = 0.8 * kArgonVfTp;
      break;
    case 7:
      FIXSTA[kVftp] = kPropaneVfTpMolar / f.M;
      FIXSTA[kVgtp] = kPropaneVgTpMolar / f.M;
      FIXSTA[kVmin] = 0.75 * FIXSTA[kVftp];
      break;
    case 10:
      FIXSTA[kVftp] = kIsobutaneVfTpMolar / f.M;
      FIXSTA[kVgtp] = kIsobutaneVgTpMolar / f.M;
      FIXSTA[kVmin] = 0.8 * FIXSTA[kVftp];
      break;
    default:
      break;
  }
  FIXSTA[kRm] = FIXSTA[kRmol] / FIXSTA[kM];
}

}  // namespace brimo
