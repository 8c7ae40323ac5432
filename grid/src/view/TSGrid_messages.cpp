// What the grid does with the messages of its window: size, focus, the
// cursor, the dialog code, its timers, the two scroll bars, the clipboard
// commands, font changes, the context menu and the mouse wheel. Most
// handlers are short and hand over to the routines that own the behaviour;
// around them the in-place editor is hidden while a scroll bar moves and
// shown again at its end and when the grid gets the focus, and a scroll
// closes an open drop-down. No form designer hosts the grid, so there is no
// design-time hit test or design-time cursor to answer, and the window is
// never erased before a paint (every paint covers the client area); a
// cursor the application sets for the whole screen wins over the grid's by
// itself.
#include <algorithm>
#include <cstdlib>

#include "TSCommon.h"
#include "TSEditAdapters.h"
#include "TSGrid_draw.h"
#include "dropdown.h"
#include "text.h"
#include "input.h"
#include "system.h"

using brimo::Point;
using brimo::ScrollCode;

namespace {
// The axis of a scroll message (the scroll routines' columns flag).
constexpr bool kColumnAxis = true, kRowAxis = false;
constexpr bool kWheelDown = true, kWheelUp = false;
}  // namespace

// ----- size -----

void TtsBaseGrid::DoResize() {
  if (OnResize) OnResize();
}

void TtsBaseGrid::WMSize() {
  brimo::TCustomGrid_ts::WMSize();
  RefreshTopLeft(tlrInPaintLock);
  ClampTopLeft();  // a larger window may show the last rows from an earlier top
  ResizeDropDown(GetDropDownCols(), GetDropDownRows());
  if (!(ComponentState & csLoading)) DoResize();
  UpdateScrollBars();
}

// ----- focus -----

// The focus coming back while the editor is being hidden, or after a hide
// that no show has followed yet, leaves the editor as it is.
void TtsBaseGrid::WMSetFocus() {
  if (Destroying() || HidingEditor || EditorHideRequested) return;
  TtsCustomGridControl* editor = ActiveControl();
  if (!editor || !editor->GetVisible())
    ShowEditor();
  else if (EditorShouldFocus())
    editor->SetFocus();
  ShowFocus(false);
}

void TtsBaseGrid::WMKillFocus() {
  if (Destroying()) return;
  RefocusEditor = false;
  KeyboardNavigation = false;
  // the focus marking changes to the look of a grid without the focus
  if (!AlwaysShowEditor || IsFocusCellVisible(CurCol, CurRow, false))
    PaintFocusCell(CurCol, CurRow, false);
}

// Hiding the editor hands the focus back to the grid, and a repeating spin
// button keeps the grid busy: neither is the user entering the grid.
// However the focus came (a press, Tab, SetFocus), entering counts as the
// grid's own focus handling (IsFocusing): an editor shown meanwhile does not
// take the focus from it.
void TtsBaseGrid::DoEnter() {
  ++FocusEntryCount;
  ScopeExit leave([this] { --FocusEntryCount; });
  if (SpinTimer != 0 || HidingEditor) return;
  if (ActiveEditorVisible()) ActiveControl()->Repaint();
  if (OnEnter) OnEnter();
}

void TtsBaseGrid::DoExit() {
  if (HidingEditor || ExitNesting > 0) return;
  // a cell edit that cannot be finished keeps the focus in the grid
  auto takeFocusBack = [this] {
    SetFocus();
    if (!HasFocus()) activateWindow();
  };
  {
    ++ExitNesting;
    ScopeExit leave([this] { --ExitNesting; });
    bool finished = false;
    try {
      finished = FinishCellEdit(true);
    } catch (...) {
      takeFocusBack();
      throw;
    }
    if (!finished) {
      takeFocusBack();
      return;
    }
  }
  if (!IsDesignGrid()) CloseDropDowns(false);
  ClearComboSearchText();
  if (ActiveEditorVisible()) ActiveControl()->Repaint();
  if (OnExit) OnExit();
}

// ----- keys the grid takes itself -----

// An open drop-down takes every key, Escape and Enter among them: they
// close it or choose from it, and a form around the grid (a dialog's Cancel
// or default button) must not have them first. The list opens with the
// grid keeping the focus whenever edit mode is off (F4, Alt+Down, the
// cell's button), so the grid asks as its editor does.
int TtsBaseGrid::WMGetDlgCode() {
  int code = brimo::TCustomGrid_ts::WMGetDlgCode() | brimo::DLGC_WANTCHARS;
  bool ctrlDown = brimo::KeyboardShiftState() & brimo::ssCtrl;
  if (WantTabs && !ctrlDown && (EditModeActive() || NeedsFocusRect())) code |= brimo::DLGC_WANTTAB;
  if (IsDroppedDown()) code |= brimo::DLGC_WANTALLKEYS;
  return code;
}

QVariant TtsBaseGrid::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled:
      return CanEdit();
    case Qt::ImCursorRectangle: {
      const brimo::Rect r = GetCellRect(CurCol, CurRow);
      return QRect(r.Left, r.Top, r.Width(), r.Height());
    }
    default:
      return brimo::TCustomGrid_ts::inputMethodQuery(query);
  }
}

// Escape is kept from the form whenever the grid has a use for it, by the
// rule its editor window asks with: an edit to undo, a mouse operation to
// cancel, a type-ahead search to end, a drop-down to close, the insert row
// just entered to leave. Otherwise it is the form's.
bool TtsBaseGrid::CMWantSpecialKey(int key, int shift) {
  if (key == brimo::VK_ESCAPE) {
    bool want = false;
    EditorWantKey(uint16_t(key), want);
    if (want) return true;
  }
  return brimo::TCustomGrid_ts::CMWantSpecialKey(key, shift);
}

// ----- cursor -----

// Each pointer move reaches here before the cursor is chosen (CursorAt,
// which asks GetMouseCursor for the cell under the point).
void TtsBaseGrid::WMNCHitTest(Point screen) { LastHitPoint = screen; }

// ----- timers -----

void TtsBaseGrid::WMTimer(int id) {
  if (id == kScrollDelayTimer) {
    KillTimer(kScrollDelayTimer);
    if (OnScrollDelayElapsed) OnScrollDelayElapsed();
    return;
  }
  if (id == gtButton)
    CheckButtonUnderMouse();
  else if (id == gtSpin)
    SpinRepeatTick();
  brimo::TCustomGrid_ts::WMTimer(id);
}

// ----- scroll bars -----

void TtsBaseGrid::ScrollMessage(bool columns, ScrollCode code, int pos) {
  CloseDropDowns(false);
  // a step back at the first scrollable column or row does nothing at all
  bool atStart = OriginOf(columns) <= FirstScrollable(columns);
  if (atStart && (code == brimo::SB_LINEUP || code == brimo::SB_PAGEUP)) return;
  // the editor stays hidden while the bar moves and comes back at its end
  if (code != brimo::SB_ENDSCROLL)
    HideEditorAndRedrawCell(!hasFocus() && !(ActiveControl() && ActiveControl()->Focused()));
  HandleScroll(columns, code, pos);
  UpdateScrollPos();
  if (code == brimo::SB_ENDSCROLL) ShowEditor();
  // vertical steps are painted one by one; horizontal ones at the end
  if (code == brimo::SB_ENDSCROLL || !columns) Update();
}

void TtsBaseGrid::WMVScroll(ScrollCode code, int pos) { ScrollMessage(kRowAxis, code, pos); }
void TtsBaseGrid::WMHScroll(ScrollCode code, int pos) { ScrollMessage(kColumnAxis, code, pos); }

// ----- clipboard commands -----

void TtsBaseGrid::WMCut() { CurrentCell->CutToClipboard(); }
void TtsBaseGrid::WMCopy() { CurrentCell->CopyToClipboard(); }
void TtsBaseGrid::WMPaste() { CurrentCell->PasteFromClipboard(); }

// ----- fonts -----

// The drop-down forms show their lists in the grid's font.
void TtsBaseGrid::CMFontChanged() {
  GridFontChanged();
  if (ComboDropDownForm) ComboDropDownForm->setFont(Font.ToQFont());
  if (DateTimeDropDownForm) DateTimeDropDownForm->setFont(Font.ToQFont());
}

// ----- cursor of the cells -----

void TtsBaseGrid::SetCursor(int cursor) {
  if (cursor == Cursor) return;
  Cursor = cursor;
  CMCursorChanged();
}

void TtsBaseGrid::CMCursorChanged() {
  if (EditControl) EditControl->SetCursor(Cursor);
  if (CheckControl) CheckControl->SetCursor(Cursor);
}

// The window the grid sits in changed its font: a heading font that follows
// the parent takes it and goes on following.
void TtsBaseGrid::CMParentFontChanged() {
  if (!HeadingParentFont || !HeadingFont || !parentWidget()) return;
  TakeParentHeadingFont(TsFont::FromQFont(parentWidget()->font()));
}

// ----- accelerator characters -----

int TtsBaseGrid::FindAccelCol(const std::string& text) const {
  for (int d = 1; d <= Cols(); ++d) {
    int dataCol = DisplayToDataCol(d);
    const TtsCol* col = Col(dataCol);
    if (!col || col->HeadingAccelPos <= 0) continue;
    int pos = 0;
    std::string shown;
    brimo::StripAccelerator(col->HeadingText, pos, shown);
    const char* at = shown.c_str() + (pos - 1);
    int len = std::max(1, brimo::MbCharLength(at));
    if (brimo::AnsiSameText(std::string_view(at, size_t(len)), text)) return dataCol;
  }
  return 0;
}

bool TtsBaseGrid::CMDialogChar(const std::string& text) {
  bool canFocus = isVisible() && isEnabled() && focusPolicy() != Qt::NoFocus;
  int dataCol = canFocus ? FindAccelCol(text) : 0;
  if (dataCol == 0) return false;
  DoHeadingClick(dataCol);
  return true;
}

// ----- context menu -----

bool TtsBaseGrid::DoContextPopup(Point client) {
  if (brimo::TCustomGrid_ts::DoContextPopup(client)) return true;  // OnContextPopup took it
  if (!GridMenuWanted()) return false;
  ShowGridMenu(client.X, client.Y);
  return true;
}

// ----- mouse wheel -----

// A wheel event a handler took is done. A plain turn scrolls the view by
// the system's wheel lines (at most a window of whole rows), as a scroll
// bar's line steps, ended once the notches are used up; with Shift, Ctrl
// or Alt held the base grid moves the current row instead.
bool TtsBaseGrid::WheelTurned(bool down, int shift, Point p) {
  // The wheel is a mouse message: it ends a running automatic scroll. While
  // a press holds an operation, the turn's handler still hears of it, but
  // the grid does nothing more: scrolling or moving the current row under
  // the press would leave its anchor, its move band or its resize line
  // behind; the next move carries the operation on.
  AutoScroll.Stop();
  auto& handler = down ? OnMouseWheelDown : OnMouseWheelUp;
  if (Press.MouseStatus != msNone) {
    if (handler) handler(shift, p);
    return true;
  }
  if (shift & (brimo::ssShift | brimo::ssCtrl | brimo::ssAlt))
    return down ? brimo::TCustomGrid_ts::DoMouseWheelDown(shift, p)
                : brimo::TCustomGrid_ts::DoMouseWheelUp(shift, p);
  if (handler && handler(shift, p)) return true;
  int lines =
      std::clamp(brimo::System().WheelScrollLines(), 1, std::max(1, FullyVisibleRowCount()));
  for (int k = 0; k < lines; ++k) WMVScroll(down ? brimo::SB_LINEDOWN : brimo::SB_LINEUP, 0);
  if (std::abs(WheelAccumulator()) < 120) WMVScroll(brimo::SB_ENDSCROLL, 0);
  return true;
}

bool TtsBaseGrid::DoMouseWheelDown(int shift, Point p) { return WheelTurned(kWheelDown, shift, p); }
bool TtsBaseGrid::DoMouseWheelUp(int shift, Point p) { return WheelTurned(kWheelUp, shift, p); }
