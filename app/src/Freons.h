// The refrigerant table's fluid object: twenty refrigerants, each computed
// by the refrigerant routine or the multi-fluid routine.
#pragma once
#include "Fldobj.h"

namespace brimo {

// One substance of a table: menu caption, name shown, routine (true: the
// multi-fluid routine), the routine's fluid number, molar mass (kg/kmol),
// critical pressure (psia).
struct TSubstanceEntry {
  const char* Caption;
  const char* Name;
  bool Arpet;
  int32_t Number;
  long double MolarMass;
  float Pc;
};

extern const TSubstanceEntry FreonTable[20];

class TFreonObj : public TFluidObj {
 public:
  TFreonObj();
  long double MolecularWeight() override;
  int ReservedQuery() override { return 0; }
  int TsCriticalIsobar(const TPlotPoint*& points) override;
  int TsSaturationDome(const TPlotPoint*& points) override;
  bool TsPlotLimits(TPlotLimits& limits) override;
  int PvSaturationDome(const TPlotPoint*& points) override;
  bool PvPlotLimits(TPlotLimits& limits) override;
  double CriticalPressure() override;
  void WriteResultRow(TtsGrid& results) override;
  void WriteSaturationRows(TtsGrid& results, bool withMixture) override;
  // An exception raised in the library becomes status -9999.
  void CalculateState(TStateRec& state, int32_t& status) override;
  void ReservedHook() override {}
  void TableClosed() override {}
  void SubstanceName(std::string& text) override;
  void SelectSubstance(int index) override;
  int SubstanceIndex() override { return Index; }

  uint8_t Index = 1;

 private:
  const TSubstanceEntry* Entry() const;
  const TDiagramData* Diagram() const;
};

}  // namespace brimo
