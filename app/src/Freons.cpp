#include "Freons.h"

#include "UnitConv.h"

namespace brimo {

namespace {
#include "Freons_diagrams.inc"
}  // namespace

// Molar masses are those the library uses for the same fluids, so that a
// stored state converted between per-mass and per-mole systems agrees with
// a fresh calculation.
const TSubstanceEntry FreonTable[20] = {
    {"CO2", "CO2", true, 13, 44.0098L, 1069.0f},
    {"R-11", "R-11", false, 1, 137.382L, 635.0f},
    {"R-12", "R-12", false, 2, 120.93L, 596.9f},
    {"R-13", "R-13", false, 3, 104.459L, 561.3f},
    {"R-14", "R-14", false, 4, 88.01L, 543.1f},
    {"R-21", "R-21", false, 5, 102.923L, 749.5f},
    {"R-22", "R-22", false, 6, 86.48L, 721.8f},
    {"R-23", "R-23", false, 7, 70.013L, 701.4f},
    {"R-113", "R-113", false, 8, 187.38L, 495.3f},
    {"R-114", "R-114", false, 9, 170.922L, 472.9f},
    {"R-123", "R-123", true, 12, 152.93L, 531.1f},
    {"R-134a", "R-134a", true, 2, 102.032L, 589.0f},
    {"R-152a", "R-152a", true, 11, 66.051L, 654.4f},
    {"R-404a", "R-404a", true, 18, 97.6038L, 541.6869f},
    {"R-407c", "R-407c", true, 20, 86.2036L, 671.771f},
    {"R-410a", "R-410a", true, 17, 72.5854L, 710.8589f},
    {"R-500", "R-500", false, 10, 99.31L, 602.0f},
    {"R-502", "R-502", false, 11, 111.63L, 590.4f},
    {"R-507a", "R-507a", true, 19, 98.8592L, 537.3503f},
    {"R-c318", "R-C318", false, 12, 200.04L, 403.2f},
};

TFreonObj::TFreonObj() = default;

const TSubstanceEntry* TFreonObj::Entry() const { return Index < 20 ? &FreonTable[Index] : nullptr; }
const TDiagramData* TFreonObj::Diagram() const {
  return Index < 20 ? &kFreonDiagrams[Index] : nullptr;
}

long double TFreonObj::MolecularWeight() { return Entry() ? Entry()->MolarMass : 0; }
double TFreonObj::CriticalPressure() { return Entry() ? Entry()->Pc : 0; }

int TFreonObj::TsCriticalIsobar(const TPlotPoint*& p) {
  if (!Diagram()) return 0;
  p = Diagram()->TsIsobar;
  return Diagram()->TsIsobarCount;
}

int TFreonObj::TsSaturationDome(const TPlotPoint*& p) {
  if (!Diagram()) return 0;
  p = Diagram()->TsDome;
  return Diagram()->TsDomeCount;
}

bool TFreonObj::TsPlotLimits(TPlotLimits& l) {
  if (!Diagram()) return false;
  l = Diagram()->TsLimits;
  return true;
}

int TFreonObj::PvSaturationDome(const TPlotPoint*& p) {
  if (!Diagram()) return 0;
  p = Diagram()->PvDome;
  return Diagram()->PvDomeCount;
}

bool TFreonObj::PvPlotLimits(TPlotLimits& l) {
  if (!Diagram()) return false;
  l = Diagram()->PvLimits;
  return true;
}

void TFreonObj::WriteResultRow(TtsGrid& g) {
  if (State.Phase < 0) State.Phase = 0;
  WriteResultRowCommon(g);
}
void TFreonObj::WriteSaturationRows(TtsGrid& g, bool mix) { WriteSaturationRowsCommon(g, mix); }

void TFreonObj::CalculateState(TStateRec& state, int32_t& status) {
  const TSubstanceEntry* e = Entry();
  if (!e) {  // no substance selected: nothing to call
    state.Units = CurrentUnits;
    state.Phase = 0;
    status = -9999;
    return;
  }
  try {
    CallLibrary(e->Number, e->Arpet, state, status);
  } catch (...) {
    status = -9999;
  }
}

void TFreonObj::SubstanceName(std::string& text) { text = Entry() ? Entry()->Name : ""; }

void TFreonObj::SelectSubstance(int index) {
  TFluidObj::SelectSubstance(index);
  Index = uint8_t(index);
}

}  // namespace brimo
