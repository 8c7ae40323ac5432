// Fluid objects: each binds one table (water, refrigerants, cryogens) to the
// real-fluid routines of the property library. An object keeps the last
// general and saturation states of its table, computes a new state, writes
// its results rows, names its substance and supplies the data of its
// diagrams and the molar mass the unit conversions need.
#pragma once
#include <cstdint>
#include <string>

#include "TSGrid_model.h"
#include "brimo_codes.h"

namespace brimo {

// One general state; its fields follow the arguments of the property
// routines.
struct TStateRec {
  int32_t Job = 1;     // given pair 1..8
  uint8_t Units = 0;   // unit code of the reals; 0 = not yet computed
  double P, v, T, u, h, s, x;
  int32_t Phase = -1;
  TStateRec();
};

// The last saturation result.
struct TSatStateRec {
  uint8_t Units = 0;
  double Psat, Tsat;
  double hf, hg, sf, sg, vf, vg, uf, ug;
  double hmix, smix, vmix, umix;
  double x;
  // The phase code of the first row's state (the call at x = 0): the
  // saturated liquid, or for water below its triple point the saturated
  // solid.
  int32_t PhaseF = BRIMO_PHASE_SATURATED_LIQUID;
  int32_t GivenProperty = 0;    // 0 temperature, 1 pressure
  int32_t MixtureProperty = 0;  // 0 quality, 1 enthalpy, 2 entropy, 3 volume
  TSatStateRec();
};

// A diagram point, English per-mass units (s in Btu/lbm/R or v in ft3/lbm;
// T in F or P in psia).
struct TPlotPoint {
  float x, y;
};
// Axis limits: x min, x max, y min, y max.
struct TPlotLimits {
  float XMin, XMax, YMin, YMax;
};

// The constant diagram lists of one substance.
struct TDiagramData {
  const TPlotPoint* TsDome;
  int TsDomeCount;
  const TPlotPoint* TsIsobar;
  int TsIsobarCount;
  const TPlotPoint* PvDome;
  int PvDomeCount;
  TPlotLimits TsLimits;
  TPlotLimits PvLimits;
};

// Display text of each phase code 0..9.
extern const char* const RegionNames[10];

class TFluidObj {
 public:
  virtual ~TFluidObj() = default;

  int32_t ResultCount = 0;
  TStateRec State;
  TSatStateRec SatState;
  uint8_t HasResult = 0;

  virtual long double MolecularWeight() = 0;
  virtual int ReservedQuery() = 0;
  virtual int TsCriticalIsobar(const TPlotPoint*& points) = 0;
  virtual int TsSaturationDome(const TPlotPoint*& points) = 0;
  // False for a substance without limits (nothing written).
  virtual bool TsPlotLimits(TPlotLimits& limits) = 0;
  virtual int PvSaturationDome(const TPlotPoint*& points) = 0;
  virtual bool PvPlotLimits(TPlotLimits& limits) = 0;
  virtual double CriticalPressure() = 0;  // psia
  // The units row of the current unit system, when one is due
  // (AddUnitsRowWhenDue): the general and the saturation results of the
  // three tables share it.
  void WriteUnitsRowIfDue(TtsGrid& results);
  virtual void WriteResultRow(TtsGrid& results) = 0;
  virtual void WriteSaturationRows(TtsGrid& results, bool withMixture) = 0;
  virtual void CalculateState(TStateRec& state, int32_t& status) = 0;
  virtual void ReservedHook() {}
  virtual void TableClosed() {}
  virtual void SubstanceName(std::string& text) = 0;
  virtual void SelectSubstance(int index);
  virtual int SubstanceIndex() { return 0; }

 protected:
  // Row writers shared by the three objects; the title of a row is built by
  // RowTitle.
  void WriteResultRowCommon(TtsGrid& results);
  void WriteSaturationRowsCommon(TtsGrid& results, bool withMixture);
  virtual std::string RowTitle();
  // Calls the library for the state; `fluid` and `arpet` choose the routine
  // (fluid 0: water). Under the per-mole codes the water and multi-fluid
  // routines read and write a molar density in v: the record always carries
  // the molar volume, so the value is inverted on the way in and out.
  static void CallLibrary(int fluid, bool arpet, TStateRec& state, int32_t& status);
};

// Converts a stored state or saturation state to the current unit code and
// sets its units-row flag; nothing when the codes are equal.
void UpdateStateUnits(TFluidObj& obj);
void UpdateSaturationUnits(TFluidObj& obj);
// Converts a saturation record to the unit code `to` (its Units included);
// the flag stays as it is.
void ConvertSatState(TSatStateRec& ss, long double molarMass, int to);

}  // namespace brimo
