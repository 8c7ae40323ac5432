// Services of cell editing and drop-downs that the data model calls: value
// conversion, read-only answers, a changed mask reaching the editor, the
// editor's changes reaching the current cell and the store, current-cell
// placement, fonts kept in step and the date-time definition bookkeeping.
// Some also note themselves in the service log, which the model's tests
// read.
#include <algorithm>
#include <cstdint>

#include "TSGrid_model.h"
#include "TSDateTimeDef.h"
#include "TSEditAdapters.h"

namespace {
constexpr bool kHideFocus = true;
constexpr bool kNoRepaint = false, kNotify = true;
}  // namespace

// ----- values -----

// The insert row's cells count too (rows up to RowCount() - 1): a column
// that cannot be edited shows no button and is skipped on the insert row as
// on the rows above it.
bool TtsBaseGrid::IsCellReadOnly(int c, int r) {
  if (c < 1 || c > Cols() || r < 1 || r > RowCount() - 1) return false;
  return !IsCellEditable(c, r);
}

bool TtsBaseGrid::IsSpecialPropCode(int id) {
  return id == rgColor || id == rgFont || id == rgAlign || id == rgAlignment || id == rgWordWrap ||
         id == rgParentFont || id == rgPictures;
}

brimo::Variant TtsBaseGrid::CoerceCellValue(TtsControlType t, const brimo::Variant& v) {
  if (t != ctText || v.IsEmpty() || v.IsNull() || v.Type() == brimo::VarType::String) return v;
  // An object value is its identity, a number; a text cell holds its text
  // like that of any other number (the variant itself has no text for it).
  if (v.Type() == brimo::VarType::ObjectRef)
    return brimo::Variant::FromString(
        std::to_string(reinterpret_cast<std::uintptr_t>(v.ToObject())));
  return brimo::Variant::FromString(v.ToString());
}

void TtsBaseGrid::CellMaskChanged(int c, const brimo::Variant& r) {
  if (Destroying()) return;
  int row = r.ToInt32();
  Rec("CellMaskChanged " + std::to_string(c) + " " + std::to_string(row));
  if (c >= 1 && c <= Cols() && row >= 1 && row <= Rows() && c == CurDataCol && row == CurDataRow)
    SetupEditorMask();
}

// ----- current cell placement -----

// The current column (row) moves to the nearest enterable one from a
// display position; in every case the current cell starts from its stored
// value again and the editor and focus mark show. A start beyond the last
// column (columns removed) finds the last enterable column: the current
// cell stays inside the grid rather than losing its column.
void TtsBaseGrid::MoveToEnterableCol(int from, bool hideFocus, bool selectableOnly,
                                     bool skipReadOnly) {
  int target = 0;
  if (!FindNextCol(from - 1, skipReadOnly, selectableOnly, target) &&
      !FindPrevCol(from, skipReadOnly, selectableOnly, target))
    target = FirstEnterableCol(skipReadOnly);
  if (target != CurCol || DisplayToDataCol(target) != CurDataCol) {
    HideEditor(heNormal);
    if (hideFocus) HideFocus(false);
    ChangeCurrentCell(target, CurRow, false, false);
  }
  ShowAfterEnterableMove();
}

// The insert row is not entered: the last enterable row before it is.
void TtsBaseGrid::MoveToEnterableRow(int from, bool hideFocus, bool selectableOnly,
                                     bool skipReadOnly) {
  int target = 0;
  const bool found = FindNextRow(from - 1, skipReadOnly, selectableOnly, target);
  if (!found || IsInsertRowShown(target) || target > Rows()) {
    target = 0;
    FindPrevRow(std::min(from, Rows() + 1), skipReadOnly, selectableOnly, target);
  }
  target = std::min(target, Rows());
  // no row may be entered (all hidden): the current row stays among the rows
  if (target == 0 && Rows() > 0) target = std::clamp(from, 1, Rows());
  if (target != CurRow || DisplayToDataRow(target) != CurDataRow) {
    HideEditor(heNormal);
    if (hideFocus) HideFocus(false);
    const int oldRow = CurRow;
    RepaintRowBar(oldRow);
    ChangeCurrentCell(CurCol, target, false, false);
    if (IsRowSelected(DisplayToDataRow(CurRow)))
      DrawSelectedRowIndicator(CurRow);
    else
      DrawRowIndicator(CurRow);
  }
  ShowAfterEnterableMove();
}

void TtsBaseGrid::ShowAfterEnterableMove() {
  ResetCurrentCellValue();
  SetEditSelectMode(0);
  ShowEditor();
  ShowFocus(false);
  NotifyCellChanged();
}

void TtsBaseGrid::EditorChange(bool textChanged) {
  CurrentCell->EditorChange();
  // The cell under a shown editor is painted through the editor (see
  // HideEditorWindow): a change of its text or selection, which repaints
  // only the editor's own window, has the cell painted again as well, so
  // the grid's pixels there never show an older look of it.
  if (EditorPlaced) InvalidateCell(CurCol, CurRow);
  // a value the grid itself pushed into the editor is the cell's own
  if (!textChanged || PushingEditorValue) return;
  brimo::Variant value = ActiveAdapter == TtsEditorKind::Check
                             ? CheckControl->GetValue()
                             : brimo::Variant::FromString(CurrentCell->Editor.Text);
  CurrentCell->EditValue = value;
  if (!StoreDataOn) return;
  // Data column or row 0 means outside the grid; row 0 of the store is the
  // scratch row of a pending row undo and must not be written.
  int c = GetCurrentDataCol(), r = GetCurrentDataRow();
  if (c < 1 || r < 1) return;
  TtsControlType t = EffectiveControlType(c, r);
  if (t == ctDefault) t = ctText;
  WriteStoredCell(c, r, CoerceCellValue(t, value), t);
}

void TtsBaseGrid::MoveToEnterableCell() {
  MoveToEnterableCol(CurCol, !kHideFocus, IsSingleRowListMode(), SkipsReadOnly());
  MoveToEnterableRow(CurRow, !kHideFocus, IsSingleRowListMode(), SkipsReadOnly());
}

void TtsBaseGrid::SetCurrentDataCell(int c, int r) {
  int dc = DataToDisplayCol(c), dr = DataToDisplayRow(r);
  if (dc == CurCol && dr == CurRow) {
    // The same display cell for another data cell (the current data cell
    // was left behind its display cell): take it and notify, the focus mark
    // staying where it is.
    if (c != CurDataCol || r != CurDataRow) ChangeCurrentCell(dc, dr, kNoRepaint, kNotify);
    return;
  }
  int oldRow = CurRow;
  ChangeCurrentCell(dc, dr, true, true);
  if (oldRow != CurRow) {  // the current-row indicator moves with the row
    InvalidateCell(0, oldRow);
    InvalidateCell(0, CurRow);
  }
}

// ----- fonts kept in step -----

void TtsBaseGrid::NotifyCellPropsChanged() {
  int c, r;
  for (int at = 0; NextCoordPair(KeepFontCells, at, c, r);)
    if (TtsCellElement* e = CellProps->Find(c, r)) e->SyncFont();
}

void TtsBaseGrid::GridFontChanged() {
  if (DefaultsInProgress) return;
  for (int dc : KeepFontCols)
    if (TtsCol* c = Col(dc)) c->SyncFont();
  for (int dr : KeepFontRows)
    if (TtsRow* r = GridRows->RowObject(dr)) r->SyncFont();
  NotifyCellPropsChanged();
  if (HeadingParentFont && HeadingFont) {
    auto keep = HeadingFont->OnChange;
    HeadingFont->OnChange = nullptr;
    HeadingFont->Assign(Font);
    HeadingFont->OnChange = keep;
  }
  Invalidate();
}

// Called back by columns, rows and cell elements while they die. During the
// grid's own destruction the drop-downs and the editor they would touch may
// already be gone, so it does nothing then.
void TtsBaseGrid::ResetDateTimeDropDown() {
  if (Destroying()) return;
  Rec("ResetDateTimeDropDown");
  DateTimePickerReady = false;
  ForgetDateTimeDef();
}

// Both ask about the definition the picker holds a copy of
// (DateTimeDefInUse): that copy is what a change or a removal leaves stale.
// An element going away is no longer found by the current cell's look-up,
// so the cell's effective definition could not tell it.
void TtsBaseGrid::ResetDateTimeDropDownFor(TtsDateTimeDefComponent* d) {
  if (Destroying() || !d) return;
  if (d == DateTimeDefInUse) ResetDateTimeDropDown();
}

void TtsBaseGrid::DateTimeDefChanged(TtsDateTimeDefComponent* d) {
  if (Destroying() || !d) return;
  if (d == DateTimeDefInUse) ForgetDateTimeDef();
}

void TtsBaseGrid::UseDateTimeDef(TtsDateTimeDefComponent* d) {
  if (DateTimeLink) DateTimeLink->Attach(d);
}

void TtsBaseGrid::ReleaseDateTimeDef(TtsDateTimeDefComponent* d) {
  if (DateTimeLink) DateTimeLink->Detach(d);
}
