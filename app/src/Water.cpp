#include "Water.h"

namespace brimo {

namespace {
#include "Water_diagram.inc"
const TDiagramData& D() { return kWaterDiagrams[0]; }
}  // namespace

long double TWaterObj::MolecularWeight() { return 18.01588264609651L; }

int TWaterObj::TsCriticalIsobar(const TPlotPoint*& p) {
  p = D().TsIsobar;
  return D().TsIsobarCount;
}

int TWaterObj::TsSaturationDome(const TPlotPoint*& p) {
  p = D().TsDome;
  return D().TsDomeCount;
}

bool TWaterObj::TsPlotLimits(TPlotLimits& l) {
  l = D().TsLimits;
  return true;
}

int TWaterObj::PvSaturationDome(const TPlotPoint*& p) {
  p = D().PvDome;
  return D().PvDomeCount;
}

bool TWaterObj::PvPlotLimits(TPlotLimits& l) {
  l = D().PvLimits;
  return true;
}

double TWaterObj::CriticalPressure() { return 3204.0f; }

void TWaterObj::WriteResultRow(TtsGrid& g) { WriteResultRowCommon(g); }
void TWaterObj::WriteSaturationRows(TtsGrid& g, bool mix) { WriteSaturationRowsCommon(g, mix); }

void TWaterObj::CalculateState(TStateRec& state, int32_t& status) {
  CallLibrary(0, false, state, status);
}

void TWaterObj::SubstanceName(std::string& text) { text = "Water"; }

std::string TWaterObj::RowTitle() { return std::to_string(ResultCount); }

}  // namespace brimo
