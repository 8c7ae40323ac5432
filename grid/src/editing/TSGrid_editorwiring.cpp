// The grid's side of its editor windows: creating the adapters and binding
// their events to the grid's editor handlers, parenting the windows once
// the grid's window exists, and the requests the data model makes of the
// editor (mask, maximum length). The handlers hand the editor's keys to the
// grid's key handling (with the editor lock held, so the grid's own
// navigation leaves them to the editor), raise the grid's click, mouse and
// drag events for what happens in the editor (points in the grid's client
// coordinates) and start the list of a drop-down-list cell pressed in its
// editor. Which cell shows an editor is TSGrid_showedit.cpp, the edit cycle
// the handlers drive TSGrid_editcycle.cpp.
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

namespace {
TtsCustomGridControl* ControlOfKind(TtsBaseGrid& g, TtsBaseGrid::TtsEditorKind k) {
  switch (k) {
    case TtsBaseGrid::TtsEditorKind::Text:
      return g.EditControl.get();
    case TtsBaseGrid::TtsEditorKind::Check:
      return g.CheckControl.get();
    case TtsBaseGrid::TtsEditorKind::Picture:
      return g.DefaultControls[0].get();
    default:
      return g.DefaultControls[1].get();
  }
}
}  // namespace

TtsCustomGridControl* TtsBaseGrid::ActiveControl() { return ControlOfKind(*this, ActiveAdapter); }

// ctDefault is a text cell (every level unset resolves to ctText), so it
// takes the text editor rather than the second default control.
TtsCustomGridControl* TtsBaseGrid::GetEditControl(TtsControlType t) {
  return ControlOfKind(*this, EditorKindFor(t));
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
  a.SetOnDragDrop(
      [this](TtsGridControl*, QObject* source, int x, int y) { EditorDragDrop(source, x, y); });
  a.SetOnDragOver([this](TtsGridControl*, QObject* source, int x, int y, brimo::DragState state,
                         bool& accept) { EditorDragOver(source, x, y, state, accept); });
  a.SetOnEndDrag(
      [this](TtsGridControl*, QObject* target, int x, int y) { EditorEndDrag(target, x, y); });
  a.SetOnStartDrag([this](TtsGridControl*, QObject*& dragged) { EditorStartDrag(dragged); });
  a.SetOnKillFocus([this](TtsGridControl*) { EditorKillFocus(); });
  a.SetOnWantKey([this](TtsGridControl*, uint16_t k, bool& want) { EditorWantKey(k, want); });
  a.SetOnInvalidMaskEdit([this](TtsGridControl*, const std::string& text, bool& accept) {
    EditorInvalidMaskEdit(text, accept);
  });
  a.SetOnTextResized([this](TtsGridControl*, bool byUser) { EditorTextResized(byUser); });
}

// ----- handlers

// Only a user's edit asks the column; the editor painting the cell or a
// value being fetched never counts as one.
void TtsBaseGrid::EditorReadOnlyQuery(bool byUser, bool& readOnly) {
  readOnly = false;
  if (byUser && !DrawingThroughEditor && IsValueFetchIdle())
    readOnly = !CanModifyCol(CurDataCol, true);
}

// Both start checks run through TryStartEdit, which also enters edit mode:
// a change the editor starts by itself edits the cell as a typed key does.
void TtsBaseGrid::EditorStartEdit(bool& cancel) { cancel = !TryStartEdit(false); }

void TtsBaseGrid::EditorModified(bool changed, bool byUser, bool typed) {
  HandleEditorModified(changed, byUser, typed);
}

// Escape is asked for while the grid has a use for it: an edit to undo, a
// mouse operation to cancel, a type-ahead search to end, a drop-down to
// close, or the insert row just entered to leave (back to the row above, or,
// on the first row of an insert grid without data rows, turned back into the
// insert row). The insert row not entered yet (where an insert grid without
// data rows starts) and one with rows selected have nothing to leave: there
// the key is a dialog's, which could not be cancelled with it otherwise.
void TtsBaseGrid::EditorWantKey(uint16_t key, bool& want) {
  want = key != kEscapeKey || CellEditPending || RowEditPending ||
         (Press.MouseStatus != msNone && Press.MouseStatus != msButtonDown) ||
         !ComboSearchText.empty() || IsDroppedDown() || EscapeLeavesInsertRow();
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

void TtsBaseGrid::EditorInvalidMaskEdit(const std::string& text, bool& accept) {
  InvalidMaskEdit(text, accept);
}

void TtsBaseGrid::InvalidMaskEdit(const std::string& keys, bool& accept) {
  DoInvalidMaskEdit(keys, CurDataCol, CurDataRow, accept);
}

void TtsBaseGrid::DoInvalidMaskEdit(const std::string& keys, int dataCol, int dataRow,
                                    bool& accept) {
  accept = false;
  if (OnInvalidMaskEdit) OnInvalidMaskEdit(keys, dataCol, dataRow, accept);
}

void TtsBaseGrid::EditorTextResized(bool byUser) { DoEditTextResized(byUser); }

void TtsBaseGrid::DoEditTextResized(bool byUser) {
  if (OnEditTextResized) OnEditTextResized(byUser);
}

// Keys the editor does not use itself (arrows past its text, Tab, Enter)
// move the current cell as they would in the grid.
void TtsBaseGrid::EditorNavigate(uint16_t& key, int shift) { ProcessKeyDown(key, shift); }

// The editor's keys reach the grid's key handling first: OnKeyDown and
// OnKeyPress may take them (a key they clear comes back cleared); with the
// lock held the grid's own navigation leaves the key to the editor, only an
// open date-time drop-down still takes it.
void TtsBaseGrid::EditorKeyDown(uint16_t& key, int shift) {
  EditorLockHold lock(*this);
  DoKeyDown(key, shift);
  if (key != 0 && IsDateTimeDroppedDown()) ProcessDateTimeKey(key, shift);
}

void TtsBaseGrid::EditorKeyUp(uint16_t& key, int shift) { KeyUp(key, shift); }

void TtsBaseGrid::EditorKeyPress(char& key) {
  EditorLockHold lock(*this);
  HandleKeyPress(key);
}

brimo::Point TtsBaseGrid::EditorToGrid(int x, int y) {
  TtsCustomGridControl* adapter = ActiveControl();
  if (!adapter) return brimo::Point{x, y};
  QPoint p = adapter->Control->mapTo(this, QPoint(x, y));
  return brimo::Point{p.x(), p.y()};
}

// A click in the editor is a click on the current cell; in a combo's list
// it chooses the current row unless OnClickCell took the click.
void TtsBaseGrid::EditorClick() {
  Click();
  SetClickUpCell(CurCol, CurRow);
  const TtsClickPosition pos = ClickPositionOf(CurDataCol, CurDataRow);
  ClickCell(CurDataCol, CurDataRow, CurDataCol, CurDataRow, pos, pos);
}

void TtsBaseGrid::EditorDblClick() {
  DblClick();
  DblClickCell(CurDataCol, CurDataRow);
}

// A left press in an editor that cannot be typed into, over a cell whose
// drop-down list is its only input, is a press on the cell's button: the
// list opens (or closes) and the grid holds the mouse to the release.
void TtsBaseGrid::EditorMouseDown(brimo::MouseButton button, int shift, int x, int y) {
  const brimo::Point p = EditorToGrid(x, y);
  TtsCustomGridControl* adapter = ActiveControl();
  if ((HasFocus() || !CheckMouseFocus) && button == brimo::mbLeft) {
    SetClickDownCell(CurCol, CurRow);
    int c = -1, r = -1;
    MouseToCell(p.X, p.Y, c, r);
    if (adapter && !adapter->GetEditable() && c > 0 && r > 0 &&
        IsDropDownListCell(DisplayToDataCol(c), DisplayToDataRow(r))) {
      brimo::SetCapture(this);
      Press.DblClickConsumed = false;
      ClearButtonPress();
      CellButtonMouseDown(shift | brimo::ssLeft, p.X, r, c, p.Y);
    }
  }
  if (OnMouseDown) OnMouseDown(button, shift, p.X, p.Y);
}

void TtsBaseGrid::EditorMouseMove(int shift, int x, int y) {
  const brimo::Point p = EditorToGrid(x, y);
  if (OnMouseMove) OnMouseMove(shift, p.X, p.Y);
}

void TtsBaseGrid::EditorMouseUp(brimo::MouseButton button, int shift, int x, int y) {
  const brimo::Point p = EditorToGrid(x, y);
  if (OnMouseUp) OnMouseUp(button, shift, p.X, p.Y);
}

void TtsBaseGrid::EditorStartDrag(QObject*& dragged) { DoStartDrag(dragged); }

void TtsBaseGrid::EditorDragOver(QObject* source, int x, int y, brimo::DragState state,
                                 bool& accept) {
  const brimo::Point p = EditorToGrid(x, y);
  DragOver(source, p.X, p.Y, state, accept);
}

void TtsBaseGrid::EditorDragDrop(QObject* source, int x, int y) {
  const brimo::Point p = EditorToGrid(x, y);
  DragDrop(source, p.X, p.Y);
}

void TtsBaseGrid::EditorEndDrag(QObject* target, int x, int y) {
  const brimo::Point p = EditorToGrid(x, y);
  DoEndDrag(target, p.X, p.Y);
}

void TtsBaseGrid::EditorKillFocus() {}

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
