// The grid's side of its editor windows: creating the adapters and binding
// their events to the grid's editor handlers, parenting the windows once
// the grid's window exists, and the requests the data model makes of the
// editor (mask, maximum length). Which cell shows an editor is
// TSGrid_showedit.cpp, the edit cycle the handlers drive TSGrid_editcycle.cpp;
// the handlers of keys, clicks and drags are seams that do nothing yet.
#include "TSEditAdapters.h"
#include "TSGrid_model.h"
#include "TSMask.h"

namespace {
constexpr uint16_t kEscapeKey = 27;
constexpr bool kRepaint = true, kNoNotify = false;
constexpr int kSelectAll = 0;  // edit select mode
}  // namespace

void TtsBaseGrid::CreateEditControls() {
  // the grid's check-box style and the active adapter start at their
  // members' defaults
  EditControl = std::make_unique<TtsEditGridControl>(this);
  CheckControl = std::make_unique<TtsCheckGridControl>(this);
  // both windows are parked above the client area until a cell needs them
  const int parkedTop = -EditControl->GetHeight() - 1;
  for (TtsCustomGridControl* a : {static_cast<TtsCustomGridControl*>(EditControl.get()),
                                  static_cast<TtsCustomGridControl*>(CheckControl.get())}) {
    a->SetGrid(this);
    a->SetTop(parkedTop);
    a->SetTextOffset(kEditorTextOffset);
    a->SetCursor(CursorShape());
    if (a == CheckControl.get()) {
      CheckControl->SetCheckBoxStyle(CheckBoxStyle);
      CheckControl->SetCheckBoxValues(CheckBoxValues);
    }
    BindEditorEvents(*a);
  }
  for (auto& d : DefaultControls) d = std::make_unique<TtsDefaultGridControl>(this);
}

void TtsBaseGrid::DestroyEditControls() {
  EditControl.reset();
  CheckControl.reset();
  for (auto& d : DefaultControls) d.reset();
}

TtsCustomGridControl* TtsBaseGrid::ActiveControl() {
  switch (ActiveAdapter) {
    case TtsEditorKind::Text:
      return EditControl.get();
    case TtsEditorKind::Check:
      return CheckControl.get();
    default:
      return DefaultControls[0].get();
  }
}

// Also after the window was made again: the current cell, its editor and
// the scroll bars are set up afresh on the new window.
void TtsBaseGrid::CreateWnd() {
  TCustomGrid_ts::CreateWnd();
  AttachEditControls();
  ChangeCurrentCell(CurCol, CurRow, kRepaint, kNoNotify);
  if (TtsCustomGridControl* a = ActiveControl()) a->Hide();
  SetEditSelectMode(kSelectAll);
  ShowEditor();
  UpdateScrollBars();
}

void TtsBaseGrid::AttachEditControls() {
  if (!HandleAllocated() || !EditControl) return;
  // the grid is the parent control in either case: a Qt child window
  EditControl->SetParent(this);
  if (CheckControl) CheckControl->SetParent(this);
}

void TtsBaseGrid::BindEditorEvents(TtsCustomGridControl& a) {
  // Each handler is the grid's own virtual operation, so a grid class that
  // overrides one changes the editor's behaviour.
  a.SetOnNavigate([this](TtsGridControl*, uint16_t& k, int s) { EditorNavigate(k, s); });
  a.SetOnChar([this](TtsGridControl*, char& k) { EditorChar(k); });
  a.SetOnChange([this](TtsGridControl* w, bool valueChanged) {
    // the data model keeps the editor's text and selection as of its last change
    if (auto* box = dynamic_cast<TtsGridEditBox*>(w)) {
      CurrentCell->Editor.Text = box->Text;
      CurrentCell->Editor.SelStart = box->SelStart;
      CurrentCell->Editor.SelLength = box->SelLength;
    }
    EditorChange(valueChanged);
  });
  a.SetOnModified([this](TtsGridControl*, bool c, bool u, bool t) { EditorModified(c, u, t); });
  a.SetOnStartEdit([this](TtsGridControl*, bool& cancel) { EditorStartEdit(cancel); });
  a.SetOnReadOnlyQuery([this](TtsGridControl*, bool u, bool& ro) { EditorReadOnlyQuery(u, ro); });
  a.SetOnEscape([this](TtsGridControl*, bool u, bool& cancel) { EditorEscape(u, cancel); });
  a.SetOnKeyDown([this](TtsGridControl*, uint16_t& k, int s) { EditorKeyDown(k, s); });
  a.SetOnKeyUp([this](TtsGridControl*, uint16_t& k, int s) { EditorKeyUp(k, s); });
  a.SetOnKeyPress([this](TtsGridControl*, char& k) { EditorKeyPress(k); });
  a.SetOnClick([this](TtsGridControl*) { EditorClick(); });
  a.SetOnDblClick([this](TtsGridControl*) { EditorDblClick(); });
  a.SetOnMouseDown([this](TtsGridControl*, brimo::MouseButton b, int s, int x, int y) {
    EditorMouseDown(b, s, x, y);
  });
  a.SetOnMouseUp([this](TtsGridControl*, brimo::MouseButton b, int s, int x, int y) {
    EditorMouseUp(b, s, x, y);
  });
  a.SetOnMouseMove([this](TtsGridControl*, int s, int x, int y) { EditorMouseMove(s, x, y); });
  a.SetOnDragDrop([this](TtsGridControl*) { EditorDragDrop(); });
  a.SetOnDragOver([this](TtsGridControl*) { EditorDragOver(); });
  a.SetOnEndDrag([this](TtsGridControl*) { EditorEndDrag(); });
  a.SetOnStartDrag([this](TtsGridControl*) { EditorStartDrag(); });
  a.SetOnKillFocus([this](TtsGridControl*) { EditorKillFocus(); });
  a.SetOnWantKey([this](TtsGridControl*, uint16_t k, bool& want) { EditorWantKey(k, want); });
  a.SetOnInvalidMaskEdit([this](TtsGridControl*, const std::string& text, bool& accept) {
    EditorInvalidMaskEdit(text, accept);
  });
  a.SetOnTextResized([this](TtsGridControl*, bool byUser) { EditorTextResized(byUser); });
}

// ----- handlers

void TtsBaseGrid::EditorReadOnlyQuery(bool byUser, bool& readOnly) {
  readOnly = false;
  if (byUser && !InCellLoaded && ValueFetchLock == 0)
    readOnly = !CanModifyCol(CurDataCol, true) || CurrentReadOnly();
}

void TtsBaseGrid::EditorStartEdit(bool& cancel) { cancel = !TryStartEdit(false); }

void TtsBaseGrid::EditorModified(bool changed, bool byUser, bool typed) {
  HandleEditorModified(changed, byUser, typed);
}

void TtsBaseGrid::EditorWantKey(uint16_t key, bool& want) {
  want = key != kEscapeKey || CellEditPending || RowEditPending ||
         (MouseStatus != msNone && MouseStatus != msButtonDown) || !ComboSearchText.empty() ||
         IsInsertRow(CurRow);
}

// Escape in the editor undoes the running edit; the editor restores the text
// it started with only when the grid keeps the cell's value.
void TtsBaseGrid::EditorEscape(bool byUser, bool& cancel) {
  // an open drop-down takes the Escape: it closes, nothing is undone
  if (IsDroppedDown()) {
    cancel = true;
    CloseDropDownsByKey();
    return;
  }
  bool undone = false, keepValue = false;
  cancel = !(UndoEdit(false, byUser, undone, keepValue) && keepValue);
}

void TtsBaseGrid::EditorInvalidMaskEdit(const std::string&, bool& accept) { accept = false; }
// Keys the editor does not use itself (arrows past its text, Tab, Enter)
// move the current cell as they would in the grid.
void TtsBaseGrid::EditorNavigate(uint16_t& key, int shift) { ProcessKeyDown(key, shift); }
// While the date-time drop-down is open the keys are its picker's, also
// those typed into the editor.
void TtsBaseGrid::EditorKeyDown(uint16_t& key, int shift) {
  if (key != 0 && IsDateTimeDroppedDown()) ProcessDateTimeKey(key, shift);
}
void TtsBaseGrid::EditorKeyUp(uint16_t&, int) {}
void TtsBaseGrid::EditorKeyPress(char&) {}
void TtsBaseGrid::EditorClick() {}
void TtsBaseGrid::EditorDblClick() {}
void TtsBaseGrid::EditorMouseDown(brimo::MouseButton, int, int, int) {}
void TtsBaseGrid::EditorMouseUp(brimo::MouseButton, int, int, int) {}
void TtsBaseGrid::EditorMouseMove(int, int, int) {}
void TtsBaseGrid::EditorDragDrop() {}
void TtsBaseGrid::EditorDragOver() {}
void TtsBaseGrid::EditorEndDrag() {}
void TtsBaseGrid::EditorStartDrag() {}
void TtsBaseGrid::EditorKillFocus() {}
void TtsBaseGrid::EditorTextResized(bool) {}

// ----- requests of the data model

void TtsBaseGrid::SetupEditorMask() {
  Rec("SetupEditorMask");
  TtsCustomGridControl* a = ActiveControl();
  if (!a || Destroying()) return;
  std::string name;
  CurrentMaskName(name);
  a->SetMaskDefs(MaskDefs());
  a->SetMaskName(name);
}

void TtsBaseGrid::UpdateEditorMaxLength(int displayCol, int len) {
  Rec("UpdateEditorMaxLength " + std::to_string(displayCol) + " " + std::to_string(len));
  if (displayCol == CurCol && CurrentCell->EditMode && ActiveControl())
    ActiveControl()->SetMaxLength(len);
}
