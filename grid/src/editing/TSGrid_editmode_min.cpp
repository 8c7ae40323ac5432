// The edit-mode entry points in their smallest working form: entering and
// leaving edit mode, starting an edit, and undoing the pending edit. The
// key dispatcher, typing, the clipboard and spin steps call these by name;
// the full edit cycle (start and end events, mask checks on exit, the row
// copy an undo restores) replaces them.
#include "TSEditAdapters.h"
#include "TSGrid_model.h"

namespace {
constexpr bool kByUser = true;
constexpr int kSelectAll = 0;
}  // namespace

bool TtsBaseGrid::EditAllowed() {
  if (GridMode != gmEdit && GridMode != gmEditInsert) return false;
  if (SelectionKind != selNone) return false;
  if (IsCellReadOnly(CurDataCol, CurDataRow)) return false;
  return !IsCellSelected(CurCol, CurRow);
}

bool TtsBaseGrid::EnterEditMode(int selectMode, bool repaint) {
  if (!CanEdit() || CurrentCell->EditMode || !EditAllowed()) return false;
  HideFocus(false);
  CurrentCell->EditMode = true;
  Rec("EnterEditMode");
  SetEditSelectMode(selectMode);
  if (selectMode == kSelectAll) {
    // the value is pushed into the editor again, all of it selected
    ResetCurrentCellValue();
    CurrentCell->SelectAllOnSetup = true;
  }
  RefreshEditor(true);
  if (repaint) InvalidateCell(CurCol, CurRow);
  return CurrentCell->EditMode;
}

bool TtsBaseGrid::LeaveEditMode() {
  if (!CurrentCell->EditMode || AlwaysShowEditor) return false;
  if (!CanLeaveCell(CurDataCol, CurDataRow, kByUser)) return false;
  CurrentCell->EditMode = false;
  HideEditor(heForced);
  ShowFocus(false);
  InvalidateCell(CurCol, CurRow);
  return !CurrentCell->EditMode;
}

bool TtsBaseGrid::TryStartEdit(bool repaint) {
  if (!EditAllowed() || !CanEdit()) return false;
  if (!CurrentCell->BeginCellEdit() || !CanModifyCol(CurDataCol, false)) return false;
  // the row as it was before this row's edit, for an undo
  if (StoreDataOn && Store && !RowEditPending && !CellEditPending)
    Store->SaveRowToBuffer(CurDataRow);
  if (CurrentCell->EditMode) return true;
  return EnterEditMode(0, repaint);
}

bool TtsBaseGrid::UndoEdit(bool, bool, bool& undone, bool& keepValue) {
  undone = CellEditPending || RowEditPending;
  keepValue = true;
  if (!undone) return true;
  CellEditPending = RowEditPending = false;
  if (StoreDataOn && Store) Store->RestoreRowFromBuffer(CurDataRow);
  ResetCurrentCellValue();
  keepValue = false;
  RefreshEditor();
  InvalidateRow(CurRow);
  return true;
}

bool TtsBaseGrid::EditorShouldFocus() {
  TtsCustomGridControl* adapter = ActiveControl();
  bool focus = HasFocus() || (adapter && adapter->Focused());
  return focus && adapter && adapter->GetVisible() && MouseStatus == msNone && !IsDesignGrid();
}
