// The edit entry points the cell presses call, in their smallest working
// form: whether editing is allowed, entering edit mode, whether the editor
// window is up, whether a drop-down cell may be entered, and the spin step.
// The editing layer's full forms replace this file.
#include <algorithm>

#include "TSEditAdapters.h"
#include "TSGrid_draw.h"

namespace {
constexpr int kSelectAll = 0;
}  // namespace

bool TtsBaseGrid::EditAllowed() {
  if (GridMode != gmEdit && GridMode != gmEditInsert) return false;
  if (SelectionKind != selNone) return false;
  if (IsCellReadOnly(CurDataCol, CurDataRow)) return false;
  return !IsCellSelected(CurCol, CurRow);
}

bool TtsBaseGrid::CanShowEditor() { return !IsDesignGrid() && EditAllowed(); }

bool TtsBaseGrid::EnterEditMode(int selectMode, bool repaint) {
  if (!CanEdit() || CurrentCell->EditMode || !EditAllowed()) return false;
  HideFocus(false);
  CurrentCell->EditMode = true;
  Rec("EnterEditMode");
  SetEditSelectMode(selectMode);
  if (selectMode == kSelectAll) {
    ResetCurrentCellValue();
    CurrentCell->SelectAllOnSetup = true;
  }
  RefreshEditor(true);
  if (repaint) InvalidateCell(CurCol, CurRow);
  return CurrentCell->EditMode;
}

bool TtsBaseGrid::EditorWindowShown() {
  TtsCustomGridControl* adapter = ActiveControl();
  return adapter && adapter->IsTextEditor() && CurrentCell->EditMode && adapter->GetVisible();
}

bool TtsBaseGrid::CanEnterCell(int dataCol, int dataRow,
                               std::initializer_list<TtsButtonType> buttonTypes) {
  TtsButtonType type = GetEffectiveButtonType(dataCol, dataRow);
  if (std::find(buttonTypes.begin(), buttonTypes.end(), type) == buttonTypes.end()) return false;
  if (IsCellReadOnly(dataCol, dataRow) || (GridMode != gmEdit && GridMode != gmEditInsert))
    return false;
  if (type == btDateTimeDropDown || type == btDateTimePopup)
    return EffectiveDateTimeDef(dataCol, dataRow) != nullptr;
  return true;
}

void TtsBaseGrid::SpinCellValue(int dataCol, int dataRow, bool up) {
  Rec("SpinCellValue " + std::to_string(dataCol) + " " + std::to_string(dataRow) + " " +
      (up ? "up" : "down"));
}
