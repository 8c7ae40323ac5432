/* BrimoTables: the codes of the real-fluid exports (STEAMX, FREONX, ARPETX,
 * ARPETXTEST), named once for the library and its callers.  Plain C, like
 * brimo_tables.h.
 */
#ifndef BRIMO_CODES_H
#define BRIMO_CODES_H

/* Job code: the pair of given properties. */
enum BrimoJob {
  BRIMO_JOB_TP = 1, /* T and P */
  BRIMO_JOB_TV = 2, /* T and v */
  BRIMO_JOB_TS = 3, /* T and s */
  BRIMO_JOB_TX = 4, /* T and the quality x (saturation) */
  BRIMO_JOB_PV = 5, /* P and v */
  BRIMO_JOB_PH = 6, /* P and h */
  BRIMO_JOB_PS = 7, /* P and s */
  BRIMO_JOB_PX = 8  /* P and the quality x (saturation) */
};

/* Unit code: the unit system of a state (also the temperature scale: C, K,
 * F, R).  Under the molar codes v is a molar density for the water and
 * multi-fluid families and a molar volume for the refrigerants. */
enum BrimoUnit {
  BRIMO_UNIT_SI_MASS = 1,      /* C, MPa, m3/kg, kJ/kg, kJ/(kg K) */
  BRIMO_UNIT_SI_MOLE = 2,      /* K, MPa, kmol/m3 or m3/kmol, kJ/kmol, kJ/(kmol K) */
  BRIMO_UNIT_ENGLISH_MASS = 3, /* F, psia, ft3/lbm, Btu/lbm, Btu/(lbm R) */
  BRIMO_UNIT_ENGLISH_MOLE = 4  /* R, psia, lbmol/ft3 or ft3/lbmol, Btu/lbmol, Btu/(lbmol R) */
};

/* Phase code: the region of a result.  BRIMO_PHASE_NONE is a refused call.
 * The saturated solid and the solid-vapour mixture come only from the water
 * family, below its triple point; no family produces the compressed solid. */
enum BrimoPhase {
  BRIMO_PHASE_NONE = 0,
  BRIMO_PHASE_DENSE = 1, /* at or above the critical temperature */
  BRIMO_PHASE_COMPRESSED_LIQUID = 2,
  BRIMO_PHASE_SATURATED_LIQUID = 3,
  BRIMO_PHASE_LIQUID_VAPOUR = 4,
  BRIMO_PHASE_SATURATED_VAPOUR = 5,
  BRIMO_PHASE_SUPERHEATED_VAPOUR = 6,
  BRIMO_PHASE_COMPRESSED_SOLID = 7,
  BRIMO_PHASE_SATURATED_SOLID = 8,
  BRIMO_PHASE_SOLID_VAPOUR = 9
};

/* 0 C in kelvin. */
#define BRIMO_ZERO_CELSIUS_K 273.15

#endif
