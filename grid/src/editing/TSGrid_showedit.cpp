// When the editor window may appear over the current cell, how it is sized
// and prepared for that cell, and edit mode: entering it, leaving it and the
// start of an edit. The editor is placed and revealed at once when shown
// (the paint of the current cell draws around it); moves and scrolls hide it
// first and show it again at the new current cell while edit mode is on.
#include <algorithm>

#include "TSEditAdapters.h"
#include "TSGrid_draw.h"
#include "TSScopeExit.h"

namespace {
constexpr int kSelectAll = 0, kCaretOnly = 2;
constexpr bool kEditable = true, kSelectable = true;
}  // namespace

// ----- gates -----

bool TtsBaseGrid::EditAllowed() {
  return (GridMode == gmEdit || GridMode == gmEditInsert) && SelectionKind == gsNone &&
         !IsCellReadOnly(CurDataCol, CurDataRow) && !CurrentSelected();
}

bool TtsBaseGrid::CanShowEditor() {
  return !IsDesignGrid() && CurrentCellInView() && EditAllowed();
}

bool TtsBaseGrid::CurrentCellInView() const {
  if (CurRow < TopRow() && CurRow >= FixedDisplayRows()) return false;
  if (CurCol < LeftCol() && CurCol >= FixedDisplayCols()) return false;
  return CurRow <= LastVisibleRow() && CurCol <= LastVisibleCol() && CurRow > 0 && CurCol > 0;
}

bool TtsBaseGrid::IsEditing() { return EditAllowed() && CurrentCell->EditMode && CanEdit(); }

bool TtsBaseGrid::EditorShouldFocus() {
  TtsCustomGridControl* a = ActiveControl();
  if (!a || IsDesignGrid() || Press.MouseStatus != msNone || Press.ForwardClickPending)
    return false;
  return (hasFocus() || a->Focused()) && a->GetVisible();
}

bool TtsBaseGrid::IsCellEditable(int c, int r) {
  TtsCol* col = Col(c);
  if (!col || !col->Visible || !IsRowVisible(r)) return false;
  if (IsDesignGrid() && StoreDataOn) return true;
  switch (GetCellReadOnlyCached(c, r)) {
    case roOff:
      return true;
    case roOn:
      return false;
    default:
      return !col->GetReadOnly() && !GetRowReadOnly(r);
  }
}

// ----- showing -----

void TtsBaseGrid::ShowEditor() {
  Rec("ShowEditor");
  if (!EditControl || Destroying() || IsDesignGrid() || !HandleAllocated() || IsInUpdate()) return;
  EditorShowPending = false;
  EditorHideRequested = false;
  if (!CanShowEditor()) {
    // the current cell's adapter stays ready, its window parked outside
    ActiveAdapter = EditorKindFor(CurrentControlType());
    TtsCustomGridControl& a = *ActiveControl();
    a.SetLeft(-a.GetWidth());
    a.SetTop(-a.GetHeight());
    SetupEditorMask();
    return;
  }
  const bool wasPlaced = EditorPlaced;
  EditorPlaced = true;
  SelectEditorFor(CurrentControlType());
  TtsCustomGridControl& a = *ActiveControl();
  if (a.GetVisible() || wasPlaced) {
    int oldCol = -1, oldRow = -1;
    MouseToCell(a.GetLeft(), a.GetTop(), oldCol, oldRow);
    HideEditorWindow(false);
    // No mark of a resize since the last show is kept: the old cell is
    // invalidated after a resize too, which repaints the window anyway.
    if ((oldCol != CurCol || oldRow != CurRow) && oldCol > 0 && oldRow > 0)
      InvalidateCell(oldCol, oldRow);
  }
  SetupEditor(a);
  SetupEditorMask();
  // the editor takes the current cell's value with the selection asked for
  if (&a == EditControl.get()) {
    CurrentCell->LoadValue();
    if (EditSelectMode == kSelectAll) CurrentCell->Editor.SelectAll();
    const int start = CurrentCell->Editor.SelStart, length = CurrentCell->Editor.SelLength;
    PushEditorValue(a, CurrentCell->EditValue);
    EditControl->Edit().SetSelStart(start);
    EditControl->Edit().SetSelLength(length);
  } else if (&a == CheckControl.get()) {
    CurrentCell->LoadValue();
    PushEditorValue(
        a, CheckBoxValueOf(CurrentCell->EditValue.IsEmpty() ? brimo::Variant::FromInteger(cbGrayed)
                                                            : CurrentCell->EditValue));
  }
  if (!DrawingToCanvas) InvalidateCell(CurCol, CurRow);
  RevealEditor();
}

// A cell whose control type is left at its default on every level is a
// text cell, so it takes the text editor.
TtsBaseGrid::TtsEditorKind TtsBaseGrid::EditorKindFor(TtsControlType t) {
  switch (t) {
    case ctText:
    case ctDefault:
      return TtsEditorKind::Text;
    case ctCheck:
      return TtsEditorKind::Check;
    case ctPicture:
      return TtsEditorKind::Picture;
    default:
      return TtsEditorKind::Plain;
  }
}

void TtsBaseGrid::SelectEditorFor(TtsControlType t) {
  const TtsEditorKind wanted = EditorKindFor(t);
  if (ActiveAdapter == wanted) return;
  HideEditorWindow(true);
  ActiveAdapter = wanted;
  ResetCurrentCellValue();
}

void TtsBaseGrid::SetupEditor(TtsCustomGridControl& a) {
  if (!HandleAllocated() || IsDesignGrid()) return;
  const int c = CurDataCol, r = CurDataRow;
  const bool look3D = Effective3D(c, r);
  const TsFont* cellFont = EffectiveCellFont(c, r);
  TColor color = EffectiveCellColor(c, r, look3D);
  TColor fontColor = cellFont ? cellFont->FontColor() : clNotSet;
  const bool textAdapter = &a == EditControl.get();
  if (textAdapter) {
    if (EditColor != clNotSet) color = EditColor;
    if (EditFontColor != clNotSet) fontColor = EditFontColor;
  }
  const int vertLine = VertLineWidth > 0 ? 1 : 0, horzLine = HorzLineWidth > 0 ? 1 : 0;
  int width = GetColWidth(CurCol) - vertLine - kEditorTextOffset;
  int height = GetRowHeight(CurRow) - horzLine;
  a.SetEditable(kEditable);
  a.SetSelectable(kSelectable);
  TtsDropDownStyle style = ddDropDown;
  const TtsButtonType button = EffectiveButtonType(c, r, style);
  if (button != btNone) {
    width = std::max(0, width - CellButtonTotalWidth(c, r));
    if (button == btCombo || button == btDateTimeDropDown || button == btDateTimePopup) {
      a.SetEditable(style != ddDropDownList);
      a.SetSelectable(style != ddDropDownList);
    } else if (button == btVertSpin || button == btHorzSpin) {
      a.SetEditable(EffectiveSpinOptions(c, r) & (1 << spoKeyEdit));
    }
  } else if (look3D && vertLine == 0) {
    width -= 1;
  }
  if (look3D && horzLine == 0) height -= 1;
  if (CanShowEditor()) {
    brimo::Rect cell = GetCellRect(CurCol, CurRow);
    a.SetLeft(cell.Left + kEditorTextOffset);
    a.SetTop(cell.Top);
    a.SetWidth(std::max(0, width));
    a.SetHeight(std::max(0, height));
  }
  a.SetColor(color);
  TsFont font;
  font.Assign(cellFont ? *cellFont : Font);
  if (fontColor != clNotSet) font.SetColor(fontColor);
  a.SetFont(font);
  a.SetHorzAlignment(EffectiveHorzAlignment(c, r));
  a.SetVertAlignment(EffectiveVertAlignment(c, r));
  a.SetWordWrap(EffectiveWordWrap(c, r));
  const TtsCol* col = Col(c);
  a.SetMaxLength(col ? col->MaxLength : 0);
  a.SetWantTabs(WantTabs);
  a.SetAlwaysShowFocus(AlwaysShowFocus);
  if (&a == CheckControl.get()) {
    CheckControl->SetCtl3D(look3D);
    CheckControl->SetCheckBoxStyle(CheckBoxStyle);
    CheckControl->SetAllowGrayed(col && col->AllowGrayed);
    SetupCheckValues();
  }
}

bool TtsBaseGrid::SetupCheckValues() {
  Rec("SetupCheckValues");
  if (ActiveAdapter != TtsEditorKind::Check || !CheckControl) return false;
  std::string values;
  CurrentCheckBoxValues(values);
  if (CheckControl->GetCheckBoxValues() == values) return false;
  CheckControl->SetCheckBoxValues(values);
  return true;
}

void TtsBaseGrid::PushEditorValue(TtsCustomGridControl& a, const brimo::Variant& v) {
  PushingEditorValue = true;
  ScopeExit pushed([this] { PushingEditorValue = false; });
  a.SetValue(v);
}

void TtsBaseGrid::ApplyEditorLayout(const TtsCellDrawRecord& info) {
  TtsCustomGridControl* a = ActiveControl();
  if (!a) return;
  if (a->GetColor() != info.Color) a->SetColor(info.Color);
  if (info.Font && !(a->GetFont() == *info.Font)) a->SetFont(*info.Font);
  if (a->GetHorzAlignment() != info.HorzAlignment) a->SetHorzAlignment(info.HorzAlignment);
  if (a->GetVertAlignment() != info.VertAlignment) a->SetVertAlignment(info.VertAlignment);
  if (a->GetWordWrap() != info.WordWrap) a->SetWordWrap(info.WordWrap);
}

void TtsBaseGrid::RevealEditor() {
  if (IsDesignGrid() || !HandleAllocated() || !CurrentCell->EditMode) return;
  if (GridMode != gmEdit && GridMode != gmEditInsert) return;
  if (!CurrentCellInView()) return;
  TtsCustomGridControl* a = ActiveControl();
  if (!a) return;
  EditorPlaced = true;
  a->SetVisible(true);
  if (EditorShouldFocus() && FocusEntryCount == 0) a->SetFocus();
  a->Repaint();
}

// ----- hiding -----

bool TtsBaseGrid::HideEditor(TtsHideEditor how) {
  Rec("HideEditor " + std::to_string(int(how)));
  const bool placed = EditorPlaced;
  if ((how == heForced || placed) && !IsInUpdate()) HideEditorNow(how == heForced);
  return placed;
}

bool TtsBaseGrid::HideEditorNow(bool invalidateOld) {
  const bool placed = EditorPlaced;
  if (!EditControl || Destroying() || IsDesignGrid() || !HandleAllocated() || IsInUpdate())
    return placed;
  EditorShowPending = false;
  EditorHideRequested = true;
  EditorPlaced = false;
  HideEditorWindow(invalidateOld);
  return placed;
}

void TtsBaseGrid::HideEditorWindow(bool invalidateOld) {
  TtsCustomGridControl* a = ActiveControl();
  if (!a || Destroying() || !HandleAllocated() || IsInUpdate()) return;
  HidingEditor = true;
  ScopeExit hiding([this] { HidingEditor = false; });
  const bool hadFocus = a->Focused();
  a->Hide();
  if (hadFocus && isVisible()) {
    // the focus goes back to the grid, not on to the next control of the form
    setFocus(Qt::OtherFocusReason);
    if (!hasFocus()) activateWindow();
  }
  // The cell under the editor is painted again either way: a kept cell is
  // then drawn through the editor as it looks now, since the grid's pixels
  // there are older than the editor's last changes (its selection, its
  // focus), which repainted only the editor's own window.
  EditorHiddenKeepingCell = !invalidateOld;
  int c = -1, r = -1;
  MouseToCell(a->GetLeft(), a->GetTop(), c, r);
  if (c > 0 && r > 0) InvalidateCell(c, r);
}

// An editor that was never placed stays where it is unless forced: the
// next move or edit-mode change shows it.
void TtsBaseGrid::HideEditorAndRedrawCell(bool redraw) {
  if (!EditorHideRequested) HideEditorNow(false);
  if (redraw && EditModeActive()) InvalidateCell(CurCol, CurRow);
}

// Unless forced, an editor that is not placed is left to the next show,
// which each move, scroll and edit-mode change runs: the setters that
// refresh it run also while the editor is put away (a selection, a cell
// that may not be edited, a move that hid it before the current cell
// changes), and showing it then would place it at a cell being left.
void TtsBaseGrid::RefreshEditor(bool force) {
  Rec("RefreshEditor");
  if (!EditControl || Destroying() || !(force || EditorPlaced)) return;
  HideEditor(force ? heForced : heNormal);
  ShowEditor();
}

// ----- edit mode -----

void TtsBaseGrid::SetEditMode(bool on, bool refresh, int selectMode) {
  if (CurrentCell->EditMode == on) return;
  CurrentCell->EditMode = on;
  if (IsEditing()) {
    SetEditSelectMode(selectMode);
    if (selectMode == kSelectAll) {
      CurrentCell->RefreshEditor();
    } else if (selectMode == kCaretOnly) {
      CurrentCell->LoadValue();
      CurrentCell->Editor.SetSelLength(0);
    }
  }
  if (refresh) RefreshEditor(true);
}

void TtsBaseGrid::EnterCurrentInsertRow() {
  if (IsInsertRowShown(CurRow) && !IsDesignGrid() && EditAllowed()) UpdateInsertRow(true);
}

bool TtsBaseGrid::EnterEditMode(int selectMode, bool repaint) {
  EnterCurrentInsertRow();
  if (!CanEdit() || CurrentCell->EditMode || !EditAllowed()) return false;
  bool cancel = false;
  DoShowEditor(CurDataCol, CurDataRow, cancel);
  if (cancel) return false;
  HideFocus(false);
  SetEditMode(true, true, selectMode);
  if (repaint) Invalidate();
  return CurrentCell->EditMode;
}

void TtsBaseGrid::DoShowEditor(int dataCol, int dataRow, bool& cancel) {
  cancel = false;
  if (OnShowEditor) OnShowEditor(dataCol, dataRow, cancel);
}

bool TtsBaseGrid::LeaveEditMode() {
  if (!CurrentCell->EditMode || AlwaysShowEditor) return false;
  if (!CanLeaveCell(CurDataCol, CurDataRow, true)) return false;
  SetEditMode(AlwaysShowEditor, true, EditSelectMode);
  ShowFocus(false);
  Invalidate();
  return !CurrentCell->EditMode;
}

bool TtsBaseGrid::TryStartEdit(bool repaint) { return TryStartEditWith(kSelectAll, repaint); }

bool TtsBaseGrid::TryStartEditWith(int selectMode, bool repaint) {
  EnterCurrentInsertRow();
  if (!EditAllowed() || !CanEdit()) return false;
  if (!BeginCellEdit() || !CanModifyCol(CurDataCol, true)) return false;
  return CurrentCell->EditMode || EnterEditMode(selectMode, repaint);
}

void TtsBaseGrid::LockEditor(bool unlock) {
  if (!unlock)
    ++EditorLockCount;
  else if (EditorLockCount > 0)
    --EditorLockCount;
}
