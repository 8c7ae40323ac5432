// The edit cycle of the current cell and row: starting an edit, what a
// change typed into the editor does, finishing the cell (mask check on
// exit, OnEndCellEdit) and the row (OnEndRowEdit) when they are left, undo
// of a cell and of a row, and the insert row of gmEditInsert.
//
// A cell edit and a row edit start together; leaving the cell within the
// row merges the cell edit into the row edit, leaving the row commits it.
// With stored data the row as it was before its edit is kept in the store's
// undo buffer until the row edit is committed or undone.
#include "TSEditAdapters.h"
#include "TSGrid_model.h"
#include "TSMask.h"
#include "TSScopeExit.h"

namespace {
constexpr bool kByUser = true;
constexpr bool kNotByUser = false;
constexpr int kMaskExitFlagBit = 2;  // option bit handed to the validation on exit
}  // namespace

// ----- starting -----

bool TtsBaseGrid::BeginCellEdit() {
  if (!CanEdit()) return false;
  if (!CanStartCellEdit() || !CanStartRowEdit()) return false;
  CellEditPending = RowEditPending = CurrentRowChanged = true;
  InvalidateRow(CurRow);
  return true;
}

bool TtsBaseGrid::CanStartCellEdit() {
  if (CellEditPending) return true;
  bool cancel = false;
  DoStartCellEdit(CurDataCol, CurDataRow, cancel);
  return !cancel;
}

bool TtsBaseGrid::CanStartRowEdit() {
  if (RowEditPending) return true;
  bool cancel = false;
  DoStartRowEdit(CurDataRow, cancel);
  if (cancel) return false;
  if (StoreDataOn && Store && CurDataRow >= 1) Store->SaveRowToBuffer(CurDataRow);
  return true;
}

// ----- a change in the editor -----

bool TtsBaseGrid::IsInsertRow(int displayRow) const {
  return GridMode == gmEditInsert && displayRow == RowCount() - 1;
}

void TtsBaseGrid::HandleEditorModified(bool modified, bool byUser, bool typed) {
  if (!HasPainted) return;
  const bool onLastRow = IsInsertRow(CurRow);
  if (modified) {
    CellEditPending = CurrentRowChanged = true;
    if (RowBarIndicator && RowShowsChanged(CurDataRow)) DrawRowIndicator(CurRow);
    if (onLastRow && InsertRowCount == 0) {
      // typing in the row that was the insert row adds the next one below
      SetInsertRowCount(1);
      InsertPending = true;
      ChangeRowCount(Rows());
    }
  }
  if (!modified || LoadingForPaint) return;
  if (!byUser && onLastRow) return;
  CellEdited(CurDataCol, CurDataRow, byUser);
  if (CellEditPending) RowEditPending = true;
  ComboFollowEdit(typed);
}

void TtsBaseGrid::CellEdited(int dataCol, int dataRow, bool byUser) {
  if (StoreDataOn && dataCol >= 1 && dataRow >= 1) {
    TtsControlType t = EffectiveControlType(dataCol, dataRow);
    if (t == ctDefault) t = ctText;
    WriteStoredCell(dataCol, dataRow, CoerceCellValue(t, CurrentCell->EditValue), t);
  }
  DoCellEdit(dataCol, dataRow, byUser);
}

// ----- leaving a cell or a row -----

bool TtsBaseGrid::CanLeaveCell(int targetCol, int targetRow, bool byUser) {
  if (InCanLeaveCell) return true;
  InCanLeaveCell = true;
  ScopeExit guard([this] { InCanLeaveCell = false; });
  if (!CellEditPending && !RowEditPending) return true;
  if (targetRow != CurDataRow) return FinishEdits(byUser);
  if (targetCol == CurDataCol) return true;
  return FinishCellEdit(byUser);
}

bool TtsBaseGrid::FinishEdits(bool byUser) {
  if (!FinishCellEdit(byUser)) return false;
  return FinishRowEdit(byUser);
}

bool TtsBaseGrid::FinishCellEdit(bool byUser) {
  if (!CellEditPending) return true;
  ComboAutoFillOnExit();
  if (!CheckCellMask() || !CanEndCellEdit(byUser)) return false;
  MarkCellEditDone();
  return true;
}

bool TtsBaseGrid::FinishRowEdit(bool) {
  if (!RowEditPending) return true;
  if (!CanEndRowEdit()) return false;
  MarkRowEditDone(CurDataRow);
  return true;
}

bool TtsBaseGrid::CheckCellMask() {
  if (CurrentControlType() != ctText && CurrentControlType() != ctDefault) return true;
  std::string name;
  CurrentMaskName(name);
  brimo::TtsMaskDef* mask = MaskLink ? MaskLink->FindMask(name) : nullptr;
  if (!mask || !(mask->CheckFlags & brimo::mcCheckOnExit)) return true;
  const std::string text = CurrentCell->Editor.Text;
  std::string completion;
  if (!mask->ValidateText(text, completion, mask->Options & kMaskExitFlagBit, brimo::mmExit)) {
    bool accept = false;
    InvalidMaskValue(accept);
    return accept;
  }
  if (!completion.empty()) {
    // the completed text becomes the edit value, caret at its end; set on
    // the cell and the window here and reported as the program's edit
    const std::string completed = text + completion;
    CurrentCell->EditValue = brimo::Variant::FromString(completed);
    CurrentCell->Editor.Text = completed;
    CurrentCell->Editor.SelStart = int(completed.size());
    CurrentCell->Editor.SelLength = 0;
    CurrentCell->EditorChange();
    if (EditControl && EditControl->GetVisible()) {
      EditControl->SetValue(CurrentCell->EditValue);
      EditControl->Edit().SetSelStart(int(completed.size()));
    }
    CellEdited(CurDataCol, CurDataRow, kNotByUser);
    InvalidateCell(CurCol, CurRow);
  }
  return true;
}

// A handler that fails counts as a refusal: the cell is not left and
// nothing reaches the user, who can still correct the value and leave once
// the handler agrees.
bool TtsBaseGrid::CanEndCellEdit(bool) {
  bool cancel = false;
  try {
    DoEndCellEdit(CurDataCol, CurDataRow, cancel);
  } catch (...) {
    Rec("OnEndCellEdit failed");
    return false;
  }
  return !cancel;
}

bool TtsBaseGrid::CanEndRowEdit() {
  bool cancel = false;
  DoEndRowEdit(CurDataRow, cancel);
  if (cancel) return false;
  if (StoreDataOn && Store) Store->ClearBuffer();
  return true;
}

void TtsBaseGrid::MarkCellEditDone() {
  if (!CellEditPending) return;
  CellEditMerged = true;
  CellEditPending = false;
}

void TtsBaseGrid::MarkRowEditDone(int dataRow) {
  if (!RowEditPending) return;
  if (dataRow >= 1 && dataRow <= Rows() && RowChangedIndicator == riOn &&
      dataRow < int(RowChangedBits.size()))
    RowChangedBits[size_t(dataRow)] = RowChangedBits[size_t(dataRow)] || CurrentRowChanged;
  RowEditPending = CellEditMerged = CellEditPending = InsertPending = CurrentRowChanged = false;
}

// ----- undo -----

bool TtsBaseGrid::UndoCellEdit(bool byUser) {
  bool cancel = false;
  DoUndoCellEdit(CurDataCol, CurDataRow, byUser, cancel);
  return !cancel;
}

bool TtsBaseGrid::UndoRowEdit(bool byUser, bool apply) {
  if (!apply) return true;
  bool cancel = false;
  DoUndoRowEdit(CurDataRow, byUser, cancel);
  if (cancel) return false;
  if (StoreDataOn && Store && CurDataRow >= 1) Store->RestoreRowFromBuffer(CurDataRow);
  return true;
}

bool TtsBaseGrid::CanUndoRow(bool forceRowUndo, bool& apply) {
  apply = RowEditPending && !(!forceRowUndo && CellEditPending && CellEditMerged);
  return apply;
}

bool TtsBaseGrid::UndoEdit(bool forceRowUndo, bool byUser, bool& undone, bool& keepValue) {
  UndoRunning = true;
  ScopeExit running([this] { UndoRunning = false; });
  bool apply = false;
  const bool rowUndo = CanUndoRow(forceRowUndo, apply);
  const bool cellEdited = CellEditPending;
  undone = rowUndo || cellEdited;
  bool ok = true;
  if (cellEdited) ok = UndoCellEdit(byUser);
  if (ok && rowUndo) ok = UndoRowEdit(byUser, apply);
  if (!ok) return false;
  keepValue = true;
  if ((cellEdited && !byUser) || (!cellEdited && rowUndo)) {
    ResetCurrentCellValue();
    keepValue = false;
  }
  if (rowUndo) {
    CellEditPending = RowEditPending = CellEditMerged = CurrentRowChanged = false;
    const bool changedBit = GetRowChanged(CurDataRow);
    if (IsInsertRowShown(CurRow + 1) && !changedBit && InsertPending) {
      // the row typed in goes back to being the insert row
      SetInsertRowCount(0);
      ChangeRowCount(Rows());
    }
    InsertPending = false;
    InvalidateRow(CurRow);
  } else if (cellEdited) {
    CellEditPending = false;
    InvalidateCell(CurCol, CurRow);
  }
  return true;
}

void TtsBaseGrid::ShowStoredCellAgain() {
  ResetCurrentCellValue();
  TtsCustomGridControl* editor = ActiveControl();
  if (editor && editor->GetVisible()) PushEditorValue(*editor, CellValue(CurDataCol, CurDataRow));
  InvalidateCell(CurCol, CurRow);
}

// ----- the insert row -----

void TtsBaseGrid::CheckInsertRow(int previousDataRow) {
  if (GridMode != gmEditInsert || IsInUpdate() || Destroying() || DefaultsInProgress) return;
  if (CurRow == RowCount() - 1 && InsertRowCount > 0) {
    UpdateInsertRow(true);
  } else if (previousDataRow == Rows() && previousDataRow != CurDataRow && InsertRowCount == 0) {
    // Only once the row is left: a move along the new row keeps it a data
    // row, or the user would find the row being typed in turned back into
    // the insert row under the editor.
    AppendInsertRow();
  }
}

void TtsBaseGrid::UpdateInsertRow(bool repaint) {
  SetInsertRowCount(0);
  ChangeRowCount(Rows() + 1);
  CurDataRow = DisplayToDataRow(CurRow);
  NotifyInsertRow(Rows(), kByUser);
  if (!repaint) return;
  InvalidateRow(RowCount() - 1);
  RepaintRowBar(RowCount() - 1);  // its row-bar cell loses the insert-row picture at once
}

// The untouched new row is dropped as a deleted row, and its selection
// mark goes with it: the insert row that takes its place holds none.
void TtsBaseGrid::AppendInsertRow() {
  const int dropped = Rows();
  DeselectRowRange(RowCount() - 1, RowCount() - 1);
  SetInsertRowCount(1);
  ChangeRowCount(Rows() - 1);
  NotifyDeleteRow(dropped, kByUser);
  InvalidateRow(RowCount() - 1);
  RepaintRowBar(RowCount() - 1);
}

void TtsBaseGrid::NotifyInsertRow(int dataRow, bool byUser) { DoInsertRow(dataRow, byUser); }

// ----- edit events -----

void TtsBaseGrid::DoInsertRow(int dataRow, bool byUser) {
  if (OnInsertRow && CanFireEvents()) OnInsertRow(dataRow, byUser);
}

void TtsBaseGrid::DoStartCellEdit(int dataCol, int dataRow, bool& cancel) {
  cancel = false;
  if (OnStartCellEdit) OnStartCellEdit(dataCol, dataRow, cancel);
}

void TtsBaseGrid::DoStartRowEdit(int dataRow, bool& cancel) {
  cancel = false;
  if (OnStartRowEdit) OnStartRowEdit(dataRow, cancel);
}

void TtsBaseGrid::DoEndCellEdit(int dataCol, int dataRow, bool& cancel) {
  cancel = false;
  if (OnEndCellEdit) OnEndCellEdit(dataCol, dataRow, cancel);
}

void TtsBaseGrid::DoEndRowEdit(int, bool& cancel) {
  cancel = false;
  if (OnEndRowEdit) OnEndRowEdit(CurDataRow, cancel);
}

void TtsBaseGrid::DoCellEdit(int dataCol, int dataRow, bool byUser) {
  if (OnCellEdit) OnCellEdit(dataCol, dataRow, byUser);
}

void TtsBaseGrid::DoUndoCellEdit(int dataCol, int dataRow, bool byUser, bool& cancel) {
  cancel = false;
  if (OnUndoCellEdit) OnUndoCellEdit(dataCol, dataRow, byUser, cancel);
}

void TtsBaseGrid::DoUndoRowEdit(int dataRow, bool byUser, bool& cancel) {
  cancel = false;
  if (OnUndoRowEdit) OnUndoRowEdit(dataRow, byUser, cancel);
}

void TtsBaseGrid::InvalidMaskValue(bool& accept) {
  DoInvalidMaskValue(CurDataCol, CurDataRow, accept);
}

void TtsBaseGrid::DoInvalidMaskValue(int dataCol, int dataRow, bool& accept) {
  accept = false;
  if (OnInvalidMaskValue) OnInvalidMaskValue(dataCol, dataRow, accept);
}
