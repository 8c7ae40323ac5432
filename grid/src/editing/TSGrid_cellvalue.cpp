// Cell values as editing sees them: fetching a cell's value (the edit buffer
// of the current cell wins, OnCellLoaded may supply it), pushing a value
// into the editor by control type, the current cell's part of drawing a
// cell, the change notifications after a move, the current cell's clipboard
// operations, a double click on a cell, and the replay of the press that
// started editing.
#include "TSCommon.h"
#include "TSGLib.h"
#include "TSEditAdapters.h"
#include "TSGrid_draw.h"
#include "TSGrid_model.h"
#include "TSScopeExit.h"
#include "input.h"

using brimo::Variant;
using brimo::VarType;

namespace {
constexpr int kCheckGrayed = 2;
constexpr int kPictureEmpty = 0;
// The edit select modes: what a value push does to the editor's text.
constexpr int kSelectAll = 0, kLeaveSelection = 1, kCaretOnly = 2;
constexpr bool kByUser = true;
constexpr bool kNotByUser = false, kNotAsChange = false;

bool IsIntegerValue(const Variant& v) {
  return v.Type() == VarType::Integer || v.Type() == VarType::SmallInt || v.Type() == VarType::Byte;
}

}  // namespace

Variant TtsBaseGrid::EmptyValueOf(TtsControlType t) {
  switch (t) {
    case ctText:
      return Variant::FromString("");
    case ctCheck:
      return Variant::FromInteger(kCheckGrayed);
    case ctPicture:
      return Variant::FromInteger(kPictureEmpty);
    default:
      return Variant();
  }
}

namespace {
void FreeBitmapObject(brimo::Object* o) { delete o; }
}  // namespace

// ----- fetching a value -----

void TtsBaseGrid::GetCellValue(int c, int r, Variant& result) {
  result = Variant();
  if (c < 1 || c > Cols() || r < 1 || r > Rows()) return;
  TtsControlType t = EffectiveControlType(c, r);
  if (t == ctNone) return;
  if (CurrentCell->IsAt(c, r)) {
    result = CurrentCell->EditValue;
    return;
  }
  // one request slot: a fetch from inside OnCellLoaded is refused
  if (CellLoad.Pending || InCellLoaded) {
    RaiseGridErrorIfOn("Cannot get Cell property value while in OnCellLoaded event");
    return;
  }
  CellLoad.Pending = true;
  CellLoad.DataCol = c;
  CellLoad.DataRow = r;
  CellLoad.Value = Variant();
  ScopeExit clear([this] { CellLoad = CellLoadRequest{}; });
  if (StoreDataOn) ReadStoredCell(c, r, CellLoad.Value, t);
  // the handler may answer through the value or by setting the cell
  const Variant given = CellLoad.Value;
  Variant value = given;
  if (RaiseCellLoaded(c, r, value) &&
      (value.Type() != given.Type() || !brimo::VariantOpEqual(value, given)))
    CellLoad.Value = value;
  result = CellLoad.Value;
}

bool TtsBaseGrid::TakesCellLoadValue(int c, int r, const Variant& v) {
  if (!CellLoad.Pending || c != CellLoad.DataCol || r != CellLoad.DataRow) return false;
  CellLoad.Value = v;
  return true;
}

// ----- pushing a value into the editor -----

Variant TtsBaseGrid::CheckBoxValueOf(const Variant& value) {
  if (IsIntegerValue(value) || value.Type() == VarType::String || value.IsNull()) return value;
  return Variant::FromInteger(kCheckGrayed);
}

Variant TtsBaseGrid::StoreCellValue(TtsControlType t, const Variant& value, bool byUser,
                                    bool asChange) {
  Variant v = value.IsEmpty() ? EmptyValueOf(t) : value;
  TtsCustomGridControl* adapter = ActiveControl();
  auto push = [&](const Variant& pushed) {
    CurrentCell->ApplyEditedValue(pushed, false);
    if (!adapter) return;
    if (asChange)
      adapter->ChangeValue(pushed, byUser);
    else
      PushEditorValue(*adapter, pushed);
  };
  switch (t) {
    case ctText:
      if (!v.IsNull()) push(v);
      break;
    case ctCheck:
      v = CheckBoxValueOf(v);
      push(v);
      break;
    case ctPicture: {
      if (v.IsNull()) break;
      if (v.Type() == VarType::String) {
        CurrentCell->Start(v, false);
      } else if (brimo::Bitmap* source = brimo::VariantToBitmap(v)) {
        // the cell keeps its own copy: the source may go while it is current
        auto* copy = new brimo::Bitmap;
        copy->Assign(*source);
        CurrentCell->FreeObject = FreeBitmapObject;
        CurrentCell->Start(brimo::BitmapToVariant(copy), true);
      }
      CurrentCell->Stretch = StretchPicture;
      CurrentCell->Shrink = ShrinkPicture;
      CurrentCell->Center = CenterPicture;
      CurrentCell->KeepAspect = KeepAspectRatio;
      CurrentCell->TransparentColor = TransparentColor;
      if (asChange) EditorModified(true, byUser, false);
      break;
    }
    default:
      break;
  }
  return v;
}

void TtsBaseGrid::ApplyEditedValue(const Variant& value, bool asChange, bool byUser) {
  if (!CanFocusCells()) return;
  TtsControlType t = CurrentControlType();
  SelectEditorFor(t);
  if (ActiveControl()) SetupEditor(*ActiveControl());
  if (t == ctDefault) t = ctText;
  StoreCellValue(t, value, byUser, asChange);
  SetupEditorMask();
  TtsCustomGridControl* adapter = ActiveControl();
  if (!value.IsEmpty() && !value.IsNull() && t != ctPicture && adapter && adapter->IsTextEditor()) {
    if (EditSelectMode == kSelectAll) {
      adapter->SelectAll();
      CurrentCell->Editor.SelectAll();
    } else if (EditSelectMode == kCaretOnly) {
      adapter->SetSelLength(0);
      CurrentCell->Editor.SetSelLength(0);
    }
    CurrentCell->EditorChange();
  }
  EditSelectMode = kLeaveSelection;
}

// The current cell's part of drawing a cell: a value only wanted by a
// pending fetch is taken and not drawn; the value drawn for the current
// cell in edit mode reaches the editor, and the cell is drawn with the
// editor (the editor paints its content) while the editor stands over it
// or was hidden leaving the cell as it was. An editor placed while its
// window was hidden takes the cell's look at this paint.
bool TtsBaseGrid::PrepareCurrentCellDraw(const Variant& value, TtsCellDrawRecord& rec) {
  if (TakesCellLoadValue(rec.DataCol, rec.DataRow, value)) return false;
  const TtsCol* col = Col(rec.DataCol);
  if (!col || !col->Visible || !IsRowVisible(rec.DataRow)) return false;
  rec.DrawnByEditor = false;
  if (EditModeActive() && rec.DisplayCol == CurCol && rec.DisplayRow == CurRow) {
    // The value reaches the editor only in edit mode: entering it pushes
    // the current value anyway (select mode 0), and a push while the editor
    // stays hidden would leave the current cell holding a copy of the value,
    // answered by GetCellValue while nobody edits it.
    if (CurrentCell->EditMode) {
      bool holds = CurrentCell->IsAt(rec.DataCol, rec.DataRow) &&
                   brimo::VariantsEqual(CurrentCell->EditValue, value);
      if (!holds) ApplyEditedValue(value, false, false);
    }
    TtsCustomGridControl* adapter = ActiveControl();
    if (rec.ControlType != ctPicture && adapter) {
      if (!adapter->GetVisible() && EditorPlaced) EditorLayoutDue = true;
      rec.DrawnByEditor =
          CurrentCell->EditMode && CanShowEditor() && (EditorPlaced || EditorHiddenKeepingCell);
    }
  }
  return true;
}

// The current cell's value, once loaded, is what GetCellValue answers for
// its cell, what a paint of the cell shows and what an edit starts from. A
// value the program sets for that cell replaces it at once: the cell may not
// be drawn now (a redraw hold, scrolled out of view, no window), and a paint
// pushes nothing while edit mode is off. In edit mode the editor takes it as
// the paint's push would; otherwise the held copy is dropped, and the next
// read fetches the cell's value as for any other cell.
void TtsBaseGrid::KeepCurrentCellValue(int dataCol, int dataRow, const Variant& value) {
  if (!CurrentCell || !CurrentCell->IsAt(dataCol, dataRow)) return;
  if (brimo::VariantsEqual(CurrentCell->EditValue, value)) return;
  if (CurrentCell->EditMode && dataCol == CurDataCol && dataRow == CurDataRow)
    ApplyEditedValue(value, kNotAsChange, kNotByUser);
  else
    CurrentCell->Clear();
}

// A picture is drawn straight from its bitmap, so no bitmap canvas is ever
// taken over and nothing but the paint target needs attaching again.
void TtsBaseGrid::RestoreCanvasHandle() {
  if (DrawingToCanvas && HasPainted && PaintTarget && canvas_ != PaintTarget) canvas_ = PaintTarget;
}

// ----- change notifications -----

bool TtsBaseGrid::CheckColChanged() {
  if (NotifiedDataCol == CurDataCol) return false;
  int old = NotifiedDataCol;
  NotifiedDataCol = CurDataCol;
  if (GridMode != gmListBox) DoColChanged(old);
  return true;
}

bool TtsBaseGrid::CheckRowChanged() {
  if (NotifiedDataRow == CurDataRow) return false;
  int old = NotifiedDataRow;
  NotifiedDataRow = CurDataRow;
  DoRowChanged(old, CurDataRow);
  return true;
}

void TtsBaseGrid::FireCellChanged(int oldCol, int newCol, int oldRow, int newRow) {
  DoCellChanged(oldCol, newCol, oldRow, newRow);
}

// The current cell moved to another data cell: column, row, then cell.
void TtsBaseGrid::NotifyCellChanged() {
  int oldCol = NotifiedDataCol, oldRow = NotifiedDataRow;
  bool colChanged = CheckColChanged();
  bool rowChanged = CheckRowChanged();
  if (!colChanged && !rowChanged) return;
  // the combo is prepared again and its type-ahead starts afresh in the new cell
  ComboPreparedMark = false;
  ClearComboSearchText();
  FireCellChanged(oldCol, CurDataCol, oldRow, CurDataRow);
}

void TtsBaseGrid::NotifyGridStatus() {
  if (SelectionKind == LastNotifiedKind) return;
  if (SelectionKind != gsNone) {
    // a selection takes the place of editing: the editor shows again only
    // where it always shows
    ResetCurrentCellValue();
    ResetEditorVisibility();
    EditSelectMode = kSelectAll;
  }
  TtsGridStatus old = LastNotifiedKind;
  LastNotifiedKind = SelectionKind;
  DoGridStatusChanged(old, SelectionKind);
}

void TtsBaseGrid::NotifyMouseStatus() {
  if (Press.MouseStatus == LastNotifiedMouseStatus) return;
  if (Press.MouseStatus >= msRowSelect && Press.MouseStatus <= msAllRowsSelect && EditModeActive())
    InvalidateCell(CurCol, CurRow);
  TtsMouseStatus old = LastNotifiedMouseStatus;
  LastNotifiedMouseStatus = Press.MouseStatus;
  DoMouseStatusChanged(old, Press.MouseStatus);
}

// ----- the current cell's clipboard -----

// With the editor window up the window's own clipboard operations run (its
// change events write the cell); without it the current cell's record.
bool TtsBaseGrid::EditorWindowShown() {
  return ActiveEditorVisible() && ActiveControl()->IsTextEditor();
}

bool TtsBaseGrid::ActiveEditorVisible() {
  TtsCustomGridControl* adapter = ActiveControl();
  return adapter && CurrentCell->EditMode && adapter->GetVisible();
}

bool TtsBaseGrid::CopyCellToClipboard() {
  if (CurrentControlType() == ctText && EditorWindowShown()) {
    ActiveControl()->CopyToClipboard();
    return true;
  }
  return CurrentCell->CopyToClipboard();
}

TtsGridEditBox* TtsBaseGrid::LoadEditorText() {
  if (!EditControl) return nullptr;
  TtsGridEditBox& box = EditControl->Edit();
  // loading the window reports its own selection back: keep the cell's first
  const int start = CurrentCell->Editor.SelStart, length = CurrentCell->Editor.SelLength;
  if (box.Text != CurrentCell->Editor.Text)
    PushEditorValue(*EditControl, Variant::FromString(CurrentCell->Editor.Text));
  box.SetSelStart(start);
  box.SetSelLength(length);
  return &box;
}

void TtsBaseGrid::ShowCurrentSelection(TtsSelectionShown shown) {
  if (ActiveAdapter != TtsEditorKind::Text) return;
  TtsGridEditBox* box = LoadEditorText();
  if (!box) return;
  if (shown == TtsSelectionShown::All) {
    EditControl->SelectAll();
    return;
  }
  // the adapter counts characters; the current cell keeps byte offsets
  const std::string& text = CurrentCell->Editor.Text;
  const int size = int(text.size()), start = CurrentCell->Editor.SelStart;
  const int length = CurrentCell->Editor.SelLength;
  EditControl->SetSelStart(brimo::CharsOfBytes(text.c_str(), start, size));
  EditControl->SetSelLength(brimo::CharsOfBytes(text.c_str() + start, length, size - start));
}

bool TtsBaseGrid::EditSelectionInEditor(TtsClipboardEdit edit, bool byUser) {
  if (!LoadEditorText()) return false;
  if (edit == TtsClipboardEdit::Cut)
    EditControl->CutToClipboard(byUser);
  else
    EditControl->PasteFromClipboard(byUser);
  return true;
}

// TryStartEdit holds the grid's edit checks (CanEdit among them) and asks
// them only after entering the insert row where an insert grid without data
// rows starts: a paste there enters the row, as typing does.
bool TtsBaseGrid::CurrentCellTakesClipboardEdit() {
  TtsCustomGridControl* adapter = ActiveControl();
  return CurrentControlType() == ctText && adapter && adapter->GetEditable() && TryStartEdit(false);
}

bool TtsBaseGrid::CutCellToClipboard() {
  if (!CurrentCellTakesClipboardEdit()) return false;
  if (!EditorWindowShown()) return CurrentCell->CutSelection(kByUser);
  ActiveControl()->CutToClipboard(kByUser);
  return true;
}

bool TtsBaseGrid::PasteCellFromClipboard() {
  if (!CurrentCellTakesClipboardEdit()) return false;
  if (!EditorWindowShown()) return CurrentCell->PasteSelection(kByUser);
  return ActiveControl()->PasteFromClipboard(kByUser);
}

// ----- clicks -----

void TtsBaseGrid::DblClickCell(int dataCol, int dataRow) {
  DoDblClickCell(dataCol, dataRow, ClickPositionOf(dataCol, dataRow));
}

// Replays into the editor window the press that started editing, at the
// same place on the screen.
void TtsBaseGrid::ForwardEditorClick(bool capture) {
  if (!Press.ForwardClickPending || !EditControl) return;
  ScopeExit done([this] {
    Press.ForwardClickPending = false;
    TtsCustomGridControl* adapter = ActiveControl();
    if (adapter && !adapter->Focused() && EditorShouldFocus()) adapter->SetFocus();
  });
  TtsCustomGridControl& adapter = *ActiveControl();
  int x = Press.ForwardClickX - adapter.GetLeft(), y = Press.ForwardClickY - adapter.GetTop();
  if (x < 0 || y < 0) return;
  // a double click reaches the editor as a plain press, its own handler
  // detached so the grid does not see the press a second time
  auto handler = adapter.GetOnMouseDown();
  if (Press.ForwardClickDouble) adapter.SetOnMouseDown(nullptr);
  {
    ScopeExit reattach([&adapter, handler] { adapter.SetOnMouseDown(handler); });
    // a press reaching a window gives it the mouse, as its own presses do:
    // the check box tracks the press from here to the release
    brimo::SetCapture(adapter.Control.get());
    // a single press the window saw: its release clicks, as its own do
    adapter.Control->MouseDownSeen = !Press.ForwardClickDouble;
    adapter.Control->MouseDown(brimo::mbLeft, Press.ForwardClickDouble ? 0 : brimo::ssLeft, x, y);
  }
  // a press that opened a drop-down list from the editor left the mouse
  // with the grid, which ends that press at the release
  if (adapter.Focused() && Press.MouseStatus != msButtonDown) adapter.SetMouseCapture(capture);
}
