#include "TSGrid_defrefs.h"
#include <cstdint>
#include "persistent.h"
#include "TSDBCol.h"
#include "TSDateTimeDef.h"
#include "TSGridReport.h"
#include "TSImageList.h"
#include "TSMask.h"
#include "TSGrid_model.h"

namespace {
// One waiting slot per reference: the kind in the top byte, then 28 bits
// each for the data column and row (the stream's counts stay below both).
int64_t SlotKey(TtsDefRefSlot slot, int dataCol, int dataRow) {
  constexpr uint64_t mask = (uint64_t(1) << 28) - 1;
  return int64_t((uint64_t(slot) << 56) | ((uint64_t(uint32_t(dataCol)) & mask) << 28) |
                 (uint64_t(uint32_t(dataRow)) & mask));
}

template <class T>
T* As(brimo::Component* c) {
  return dynamic_cast<T*>(c);
}

// A waiting name's component came: the reference is set through the grid,
// as a program would set it, when its holder is still there.
void FillIn(TtsBaseGrid& g, TtsDefRefSlot slot, int dataCol, int dataRow, brimo::Component* c) {
  TtsBaseGrid::ModelChange change(g);
  const bool colIn = dataCol >= 1 && dataCol <= g.Cols();
  const bool rowIn = dataRow >= 1 && dataRow <= g.Rows();
  switch (slot) {
    case drMaskDefs:
      g.SetMaskDefs(As<brimo::TtsMaskDefsComponent>(c));
      break;
    case drImageList:
      g.SetImageList(As<brimo::TtsImageListComponent>(c));
      break;
    case drGridDateTimeDef:
      g.SetDateTimeDef(As<TtsDateTimeDefComponent>(c));
      break;
    case drColDateTimeDef:
      if (colIn) g.Col(dataCol)->SetDateTimeDef(As<TtsDateTimeDefComponent>(c));
      break;
    case drRowDateTimeDef:
      if (rowIn) g.SetRowDateTimeDef(dataRow, As<TtsDateTimeDefComponent>(c));
      break;
    case drCellDateTimeDef:
      if (colIn && rowIn) g.SetCellDateTimeDef(dataCol, dataRow, As<TtsDateTimeDefComponent>(c));
      break;
    case drColComboDatasource:
      if (auto* col = colIn ? dynamic_cast<TtsDBCol*>(g.Col(dataCol)) : nullptr)
        col->SetComboDatasource(As<TtsDataSource>(c));
      break;
    case drGridReport:
      if (auto* grid = dynamic_cast<TtsCustomGrid*>(&g))
        grid->SetGridReport(As<TosCustomGridReport>(c));
      break;
  }
}
}  // namespace

brimo::Component* DefRefRoot(const TtsBaseGrid& g) {
  if (g.IsComboGrid && g.OwnerGrid) return DefRefRoot(*g.OwnerGrid);
  return g.Owner;
}

std::string DefRefName(const TtsBaseGrid& g, const brimo::Object* c) {
  auto* comp = dynamic_cast<const brimo::Component*>(c);
  brimo::Component* root = DefRefRoot(g);
  if (!comp || !root || comp->Owner() != root) return {};
  return comp->Name();
}

void ReadDefRef(TtsBaseGrid& g, TtsDefRefSlot slot, int dataCol, int dataRow,
                const std::string& name, const std::function<void(brimo::Component*)>& setNow) {
  brimo::Component* root = DefRefRoot(g);
  brimo::Component* found = root && !name.empty() ? root->FindComponent(name) : nullptr;
  // The setter also forgets a name an earlier read left waiting here.
  setNow(found);
  if (found || !root || name.empty()) return;
  TtsBaseGrid* grid = &g;
  brimo::WaitForComponent(root, name, grid, SlotKey(slot, dataCol, dataRow),
                          [grid, slot, dataCol, dataRow](brimo::Component* c) {
                            FillIn(*grid, slot, dataCol, dataRow, c);
                          });
}

void ForgetWaitingDefRef(const TtsBaseGrid& g, TtsDefRefSlot slot, int dataCol, int dataRow) {
  brimo::CancelWaitingReference(&g, SlotKey(slot, dataCol, dataRow));
}

void ForgetWaitingDefRefs(const TtsBaseGrid& g) { brimo::CancelWaitingReferences(&g); }

int WaitingDefRefCount(const TtsBaseGrid& g) { return brimo::WaitingReferenceCount(&g); }
