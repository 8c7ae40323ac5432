/* BrimoTables: the codes of the real-fluid exports (STEAMX, FREONX, ARPETX,
 * ARPETXTEST), their fluid numbers, the models of CRITX and PROCESSX, the
 * species of NGASX, the kinds, given properties and statuses of PROCESSX and
 * the job codes of PSYCHROX, named once for the library and its callers.
 * Plain C, like brimo_tables.h.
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

/* Refrigerant number: argument 1 of FREONX (and the fluid of CRITX under
 * model 2). */
enum BrimoRefrigerant {
  BRIMO_REFRIGERANT_R11 = 1,
  BRIMO_REFRIGERANT_R12 = 2,
  BRIMO_REFRIGERANT_R13 = 3,
  BRIMO_REFRIGERANT_R14 = 4,
  BRIMO_REFRIGERANT_R21 = 5,
  BRIMO_REFRIGERANT_R22 = 6,
  BRIMO_REFRIGERANT_R23 = 7,
  BRIMO_REFRIGERANT_R113 = 8,
  BRIMO_REFRIGERANT_R114 = 9,
  BRIMO_REFRIGERANT_R500 = 10,
  BRIMO_REFRIGERANT_R502 = 11,
  BRIMO_REFRIGERANT_RC318 = 12,
  BRIMO_REFRIGERANT_COUNT = 12
};

/* Multi-fluid number: argument 1 of ARPETX and ARPETXTEST (and the fluid of
 * CRITX under model 1). */
enum BrimoMultiFluid {
  BRIMO_MULTIFLUID_AMMONIA = 1,
  BRIMO_MULTIFLUID_R134A = 2,
  BRIMO_MULTIFLUID_METHANE = 3,
  BRIMO_MULTIFLUID_NITROGEN = 4,
  BRIMO_MULTIFLUID_OXYGEN = 5,
  BRIMO_MULTIFLUID_ARGON = 6,
  BRIMO_MULTIFLUID_PROPANE = 7,
  BRIMO_MULTIFLUID_ETHANE = 8,
  BRIMO_MULTIFLUID_ETHYLENE = 9,
  BRIMO_MULTIFLUID_ISOBUTANE = 10,
  BRIMO_MULTIFLUID_R152A = 11,
  BRIMO_MULTIFLUID_R123 = 12,
  BRIMO_MULTIFLUID_CARBON_DIOXIDE = 13,
  BRIMO_MULTIFLUID_R32 = 14,
  BRIMO_MULTIFLUID_R125 = 15,
  BRIMO_MULTIFLUID_R143A = 16,
  BRIMO_MULTIFLUID_R410A = 17,
  BRIMO_MULTIFLUID_R404A = 18,
  BRIMO_MULTIFLUID_R507A = 19,
  BRIMO_MULTIFLUID_R407C = 20,
  BRIMO_MULTIFLUID_R245FA = 21,
  BRIMO_MULTIFLUID_NEON = 22,
  BRIMO_MULTIFLUID_ETHANOL = 23,
  BRIMO_MULTIFLUID_METHANOL = 24,
  BRIMO_MULTIFLUID_HYDROGEN_SULFIDE = 25,
  BRIMO_MULTIFLUID_NITROUS_OXIDE = 26,
  BRIMO_MULTIFLUID_SULFUR_DIOXIDE = 27,
  BRIMO_MULTIFLUID_CARBON_MONOXIDE = 28,
  BRIMO_MULTIFLUID_COUNT = 28
};

/* Model: argument 1 of CRITX and argument 26 of PROCESSX.  CRITX takes 2
 * for the refrigerants, 3 for water and any other value for the multi-fluid
 * family; PROCESSX takes 1 to 5 and serves any other value as 1.
 *
 * CRITX and a fluid number it does not know (a refrigerant outside 1..12,
 * a multi-fluid outside 1..28): it writes nothing, so Pc, vc and Tc keep the
 * values the caller put in them.  A caller that sets them to 0 first sees a
 * fluid number not known as Tc = 0. */
enum BrimoModel {
  BRIMO_MODEL_MULTIFLUID = 1, /* fluid: BrimoMultiFluid */
  BRIMO_MODEL_REFRIGERANT = 2, /* fluid: BrimoRefrigerant */
  BRIMO_MODEL_WATER = 3,      /* the fluid number is not read */
  BRIMO_MODEL_IDEAL_GAS = 4,  /* PROCESSX only; fluid: BrimoSpecies */
  BRIMO_MODEL_AIR = 5         /* PROCESSX only; the fluid number is not read */
};

/* Ideal-gas species: argument 1 of NGASX (and the fluid of PROCESSX under
 * BRIMO_MODEL_IDEAL_GAS). */
enum BrimoSpecies {
  BRIMO_SPECIES_N2 = 1,
  BRIMO_SPECIES_N = 2,
  BRIMO_SPECIES_O2 = 3,
  BRIMO_SPECIES_O = 4,
  BRIMO_SPECIES_CO2 = 5,
  BRIMO_SPECIES_CO = 6,
  BRIMO_SPECIES_H2O = 7,
  BRIMO_SPECIES_OH = 8,
  BRIMO_SPECIES_H2 = 9,
  BRIMO_SPECIES_H = 10,
  BRIMO_SPECIES_NO = 11,
  BRIMO_SPECIES_NO2 = 12,
  BRIMO_SPECIES_COUNT = 12
};

/* Given value of NGASX (argument 2). */
enum BrimoNgasInput {
  BRIMO_NGAS_GIVEN_T = 1,
  BRIMO_NGAS_GIVEN_H = 2,
  BRIMO_NGAS_GIVEN_S0 = 3
};

/* Status of NGASX. */
enum BrimoNgasStatus {
  BRIMO_NGAS_OK = 0,
  BRIMO_NGAS_HELD = 1,   /* the given value lay outside 100..6000 K: the nearer end */
  BRIMO_NGAS_REFUSED = 4 /* a code outside its range or a given value that
                          * is not a finite number: nothing written */
};

/* Process kind of PROCESSX (argument 1): what the process keeps from state 1,
 * or the path it follows.  Any other value is served as 1. */
enum BrimoProcessKind {
  BRIMO_PROCESS_CONSTANT_T = 1,
  BRIMO_PROCESS_CONSTANT_P = 2,
  BRIMO_PROCESS_CONSTANT_V = 3,
  BRIMO_PROCESS_CONSTANT_S = 4,
  BRIMO_PROCESS_CONSTANT_U = 5,
  BRIMO_PROCESS_CONSTANT_H = 6,
  BRIMO_PROCESS_PV_CONSTANT = 7, /* P v = C */
  BRIMO_PROCESS_POLYTROPIC = 8,  /* P v^n = C (n = 1 is kind 7) */
  BRIMO_PROCESS_LINEAR = 9       /* P = P1 + B (v - v1) */
};

/* Which property of state 2 PROCESSX is given (argument 2). */
enum BrimoProcessGiven {
  BRIMO_PROCESS_GIVEN_T = 1,
  BRIMO_PROCESS_GIVEN_P = 2,
  BRIMO_PROCESS_GIVEN_V = 3,
  BRIMO_PROCESS_GIVEN_S = 4,
  BRIMO_PROCESS_GIVEN_U = 5,
  BRIMO_PROCESS_GIVEN_H = 6
};

/* Status of PROCESSX.  Every status but 0 is a refusal, and a refused call
 * writes nothing. */
enum BrimoProcessStatus {
  BRIMO_PROCESS_OK = 0,
  /* the input (a given property the kind does not take, a state 1 that is
   * not a state, an n or B that gives no state 2), a state that the water,
   * multi-fluid, ideal-gas or air model refuses, or that the ideal-gas or
   * air model holds to its temperature range, a path that is not made of
   * states, or a process that did not keep what its kind holds or the value
   * given for state 2 */
  BRIMO_PROCESS_REFUSED = 1,
  /* a state that the multi-fluid family holds to its range (or a value
   * given to the air model that is not a number) */
  BRIMO_PROCESS_MULTIFLUID_HELD = 2,
  BRIMO_PROCESS_REFRIGERANT_REFUSED = 4 /* a state the refrigerant family refuses */
};

/* Job code of PSYCHROX: the given pair (T dry bulb, w humidity ratio, phi
 * relative humidity, Twet wet bulb, ht mixture enthalpy, Tdew dew point). */
enum BrimoPsychroJob {
  BRIMO_PSYCHRO_T_W = 1,
  BRIMO_PSYCHRO_T_PHI = 2,
  BRIMO_PSYCHRO_T_TWET = 3,
  BRIMO_PSYCHRO_T_HT = 4,
  BRIMO_PSYCHRO_HT_W = 5,
  BRIMO_PSYCHRO_HT_PHI = 6,
  BRIMO_PSYCHRO_W_PHI = 7,
  BRIMO_PSYCHRO_T_TDEW = 8
};

/* Unit code of PSYCHROX (any other is taken as SI and written back as 1). */
enum BrimoPsychroUnit {
  BRIMO_PSYCHRO_UNIT_SI = 1,     /* C, MPa (kPa for Pv, Pa), kJ/kg, kJ/(kg K) */
  BRIMO_PSYCHRO_UNIT_ENGLISH = 2 /* F, psia, Btu/lbm, Btu/(lbm R) */
};

/* 0 C in kelvin. */
#define BRIMO_ZERO_CELSIUS_K 273.15

#endif
