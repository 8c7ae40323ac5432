#include "Cryos.h"

#include "UnitConv.h"

namespace brimo {

namespace {
#include "Cryos_diagrams.inc"
}  // namespace

// Index 4 (helium) is a placeholder: its number lies outside the
// multi-fluid family, its molar mass and critical pressure are placeholders
// and its diagram is ethylene's. Propane's molar mass is the library's.
const TSubstanceEntry CryoTable[11] = {
    {"Ammonia", "Ammonia", true, 1, 17.03026L, 1643.7f},
    {"Argon", "Argon", true, 6, 39.948L, 704.8f},
    {"Ethane", "Ethane", true, 8, 30.07L, 706.4f},
    {"Ethylene", "Ethylene", true, 9, 28.054L, 730.5f},
    {"Helium", "Helium", true, 110, 30.0L, 700.0f},
    {"Iso-Butane", "Iso-Butane", true, 10, 58.125L, 527.6f},
    {"Methane", "Methane", true, 3, 16.043L, 667.0f},
    {"Neon", "Neon", true, 22, 20.179L, 388.49f},
    {"Nitrogen", "Nitrogen", true, 4, 28.0134L, 493.3f},
    {"Oxygen", "Oxygen", true, 5, 31.9988L, 730.2f},
    {"Propane", "Propane", true, 7, 44.09799957L, 615.7f},
};

TCryoObj::TCryoObj() = default;

const TSubstanceEntry* TCryoObj::Entry() const { return Index < 11 ? &CryoTable[Index] : nullptr; }
const TDiagramData* TCryoObj::Diagram() const {
  return Index < 11 ? &kCryoDiagrams[Index == 4 ? 3 : (Index > 4 ? Index - 1 : Index)] : nullptr;
}

long double TCryoObj::MolecularWeight() { return Entry() ? Entry()->MolarMass : 0; }
double TCryoObj::CriticalPressure() { return Entry() ? Entry()->Pc : 0; }

int TCryoObj::TsCriticalIsobar(const TPlotPoint*& p) {
  if (!Diagram()) return 0;
  p = Diagram()->TsIsobar;
  return Diagram()->TsIsobarCount;
}

int TCryoObj::TsSaturationDome(const TPlotPoint*& p) {
  if (!Diagram()) return 0;
  p = Diagram()->TsDome;
  return Diagram()->TsDomeCount;
}

bool TCryoObj::TsPlotLimits(TPlotLimits& l) {
  if (!Diagram()) return false;
  l = Diagram()->TsLimits;
  return true;
}

int TCryoObj::PvSaturationDome(const TPlotPoint*& p) {
  if (!Diagram()) return 0;
  p = Diagram()->PvDome;
  return Diagram()->PvDomeCount;
}

bool TCryoObj::PvPlotLimits(TPlotLimits& l) {
  if (!Diagram()) return false;
  l = Diagram()->PvLimits;
  return true;
}

void TCryoObj::WriteResultRow(TtsGrid& g) { WriteResultRowCommon(g); }
void TCryoObj::WriteSaturationRows(TtsGrid& g, bool mix) { WriteSaturationRowsCommon(g, mix); }

void TCryoObj::CalculateState(TStateRec& state, int32_t& status) {
  // Every index has an entry; an exception raised in the library reaches
  // the caller.
  const TSubstanceEntry* e = Entry();
  CallLibrary(e ? e->Number : 0, true, state, status);
}

void TCryoObj::SubstanceName(std::string& text) { text = Entry() ? Entry()->Name : ""; }

void TCryoObj::SelectSubstance(int index) {
  TFluidObj::SelectSubstance(index);
  Index = uint8_t(index);
}

}  // namespace brimo
