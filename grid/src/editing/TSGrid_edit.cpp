// Services of cell editing and drop-downs that the data model calls: value
// conversion, read-only answers, a changed mask reaching the editor, the
// editor's changes reaching the current cell and the store, current-cell
// placement, fonts kept in step and the date-time definition bookkeeping.
// Some also note themselves in the service log, which the model's tests
// read.
#include <algorithm>

#include "TSGrid_model.h"
#include "TSDateTimeDef.h"
#include "TSEditAdapters.h"

// ----- values -----

bool TtsBaseGrid::IsCellReadOnly(int c, int r) {
  if (c < 1 || c > Cols() || r < 1 || r > Rows()) return false;
  return !IsCellEditable(c, r);
}

bool TtsBaseGrid::IsSpecialPropCode(int id) {
  return id == rgColor || id == rgFont || id == rgAlign || id == rgAlignment || id == rgWordWrap ||
         id == rgParentFont || id == rgPictures;
}

brimo::Variant TtsBaseGrid::CoerceCellValue(TtsControlType t, const brimo::Variant& v) {
  if (t == ctText && !v.IsEmpty() && !v.IsNull() && v.Type() != brimo::VarType::String &&
      v.Type() != brimo::VarType::ObjectRef)
    return brimo::Variant::FromString(v.ToString());
  return v;
}

void TtsBaseGrid::CellMaskChanged(int c, const brimo::Variant& r) {
  if (Destroying()) return;
  int row = r.ToInt32();
  Rec("CellMaskChanged " + std::to_string(c) + " " + std::to_string(row));
  if (c >= 1 && c <= Cols() && row >= 1 && row <= Rows() && c == CurDataCol && row == CurDataRow)
    SetupEditorMask();
}

// ----- current cell placement -----

void TtsBaseGrid::MoveToEnterableCol(int from, bool, bool skipReadOnly) {
  auto enterable = [&](int p) {
    if (p < 1 || p >= ColCount()) return false;
    TtsCol* c = Col(DisplayToDataCol(p));
    return c && c->Visible && !(skipReadOnly && c->ReadOnly);
  };
  int target = 0;
  if (from > Cols()) {
    target = 0;
  } else {
    for (int p = std::max(from, 1); p <= Cols() && !target; ++p)
      if (enterable(p)) target = p;
    for (int p = std::min(from, Cols()); p >= 1 && !target; --p)
      if (enterable(p)) target = p;
  }
  if (target == CurCol) return;
  ChangeCurrentCell(target, CurRow, true, true);
}

void TtsBaseGrid::MoveToEnterableRow(int from, bool, bool, bool skipReadOnly) {
  auto enterable = [&](int p) {
    if (p < 1 || p > Rows()) return false;
    int d = DisplayToDataRow(p);
    return IsRowVisible(d) && !(skipReadOnly && GetRowReadOnly(d));
  };
  int start = std::min(std::max(from, 1), Rows());
  int target = 0;
  for (int p = start; p <= Rows() && !target; ++p)
    if (enterable(p)) target = p;
  for (int p = start - 1; p >= 1 && !target; --p)
    if (enterable(p)) target = p;
  if (target == CurRow) return;
  ChangeCurrentCell(CurCol, target, true, true);
  InvalidateCell(0, PrevRow);
  InvalidateCell(0, target);
}

void TtsBaseGrid::EditorChange(bool textChanged) {
  CurrentCell->EditorChange();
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
  MoveToEnterableCol(CurCol, false, SkipsReadOnly());
  MoveToEnterableRow(CurRow, false, IsSingleRowListMode(), SkipsReadOnly());
}

void TtsBaseGrid::SetCurrentDataCell(int c, int r) {
  int dc = DataToDisplayCol(c), dr = DataToDisplayRow(r);
  if (dc == CurCol && dr == CurRow) return;
  int oldRow = CurRow;
  ChangeCurrentCell(dc, dr, true, true);
  if (oldRow != CurRow) {  // the current-row indicator moves with the row
    InvalidateCell(0, oldRow);
    InvalidateCell(0, CurRow);
  }
}

// ----- fonts kept in step -----

void TtsBaseGrid::NotifyCellPropsChanged() {
  for (size_t i = 0; i + 1 < KeepFontCells.size(); i += 2) {
    TtsCellElement* e = CellProps->Find(KeepFontCells[i], KeepFontCells[i + 1]);
    if (e) e->SyncFont();
  }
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

void TtsBaseGrid::ResetDateTimeDropDownFor(TtsDateTimeDefComponent* d) {
  if (Destroying() || !d) return;
  if (d == EffectiveDateTimeDef(CurDataCol, CurDataRow)) ResetDateTimeDropDown();
}

void TtsBaseGrid::DateTimeDefChanged(TtsDateTimeDefComponent* d) {
  if (Destroying() || !d) return;
  if (d == DateTimeDefInUse) ForgetDateTimeDef();
  if (d == EffectiveDateTimeDef(CurDataCol, CurDataRow)) ResetDateTimeDropDown();
}

void TtsBaseGrid::UseDateTimeDef(TtsDateTimeDefComponent* d) {
  if (DateTimeLink) DateTimeLink->Attach(d);
}

void TtsBaseGrid::ReleaseDateTimeDef(TtsDateTimeDefComponent* d) {
  if (DateTimeLink) DateTimeLink->Detach(d);
}
