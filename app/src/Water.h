// The water table's fluid object (steam tables through the water routine).
#pragma once
#include "Fldobj.h"

namespace brimo {

class TWaterObj : public TFluidObj {
 public:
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
  void SubstanceName(std::string& text) override;

 protected:
  std::string RowTitle() override;
};

}  // namespace brimo
