// The cryogen table's fluid object: eleven cryogenic fluids (one a disabled
// placeholder), computed by the multi-fluid routine.
#pragma once
#include "Freons.h"

namespace brimo {

extern const TSubstanceEntry CryoTable[11];

class TCryoObj : public TFluidObj {
 public:
  TCryoObj();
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
  // An exception raised in the library reaches the caller.
  void CalculateState(TStateRec& state, int32_t& status) override;
  void ReservedHook() override {}
  void TableClosed() override {}
  void SubstanceName(std::string& text) override;
  void SelectSubstance(int index) override;
  int SubstanceIndex() override { return Index; }

  uint8_t Index = 0;  // ammonia

 private:
  const TSubstanceEntry* Entry() const;
  const TDiagramData* Diagram() const;
};

}  // namespace brimo
