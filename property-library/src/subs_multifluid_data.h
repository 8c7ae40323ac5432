// Multi-fluid family: the fluid numbers, the shared constant blocks and
// `adata`, which loads the fixed states of one fluid into them.
//
// Multi-fluid numbers: 1 ammonia, 2 R-134a, 3 methane, 4 nitrogen, 5 oxygen,
// 6 argon, 7 propane, 8 ethane, 9 ethylene, 10 isobutane, 11 R-152a, 12 R-123,
// 13 carbon dioxide, 14 R-32, 15 R-125, 16 R-143a, 17 R-410A, 18 R-404A,
// 19 R-507A, 20 R-407C, 21 R-245fa, 22 neon, 23 ethanol, 24 methanol,
// 25 hydrogen sulfide, 26 nitrous oxide, 27 sulfur dioxide, 28 carbon monoxide.
#pragma once

namespace brimo {

inline constexpr int kMfFluids = 28;

// The blocks are per-thread words numbered from 1 (element 0 is unused), so
// that CONST[n], FIXSTA[n], SATDEN[n] and PVTCID[n] are words C(n), F(n), S(n)
// and the oxygen ideal-gas word n.  They start as zeros and hold the fluid of
// the latest `adata` call; words a fluid does not write keep the previous
// fluid's values.
extern constinit thread_local double CONST[5];     // 0, 1, 2, 1/3 (rewritten by every adata call)
extern constinit thread_local double FIXSTA[19];   // fixed states of the current fluid, see below
extern constinit thread_local double SATDEN[37];   // ancillary coefficients (saturated densities,
                            // melting line, vapour pressure)
extern constinit thread_local double PVTCID[116];  // words 107..115: oxygen ideal-gas coefficients

// FIXSTA word numbers (SI, per unit mass unless said otherwise).
inline constexpr int kPc = 1;      // critical pressure, MPa
inline constexpr int kVc = 2;      // critical specific volume, m3/kg
inline constexpr int kTc = 3;      // critical temperature, K
inline constexpr int kPtp = 4;     // triple-point pressure, MPa
inline constexpr int kTtp = 5;     // triple-point temperature, K (lowest T accepted)
inline constexpr int kVftp = 6;    // saturated-liquid volume at the triple point, m3/kg
inline constexpr int kVgtp = 7;    // saturated-vapour volume at the triple point, m3/kg
inline constexpr int kPmax = 8;    // highest pressure accepted, MPa
inline constexpr int kTmax = 9;    // highest temperature accepted, K
inline constexpr int kRmol = 10;   // molar gas constant of the fluid's equation, kJ/(kmol K)
inline constexpr int kRm = 11;     // specific gas constant R/M, kJ/(kg K)
inline constexpr int kM = 12;      // molar mass, kg/kmol
inline constexpr int kTmelt = 13;  // working word of the P-given job solvers
inline constexpr int kVmin = 15;   // smallest specific volume, m3/kg (also solver work word)

// Unit class of a fluid's equation (0 ammonia: MPa, per kg; 1: kPa, per kg;
// 2: kPa, per kmol); -1 for a number outside 1..28.
int mf_unit_class(int fluid);

// Loads the data of multi-fluid number `fluid`: the CONST words, the fluid's
// FIXSTA words (its own gas constant in word 10), the oxygen PVTCID words when
// fluid is 5, and finally Rm := R/M.  A number outside 1..28 writes the CONST
// words only: the previous fluid's words stay in place, consistent with each
// other.  The SATDEN words are not written here yet (the ancillary
// correlations that read them come with the saturation routines).
void adata(const int &fluid);

}  // namespace brimo
