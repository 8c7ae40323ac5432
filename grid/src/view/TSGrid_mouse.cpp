// The grid's press-and-release layer: which area a press hit and which
// operation it starts, the mouse status naming that operation, the cursor
// over each area (GetMouseCursor), the click events fired at the release,
// and the grid's part in drag and drop (a press on the selection may start
// a drag; the drag's events). The presses in data cells and on cell
// buttons are view/TSGrid_cellpress.cpp, resizing view/TSGrid_sizing.cpp,
// the tracking while the button is held view/TSGrid_tracking.cpp and the
// editor's replay of a press editing/TSGrid_cellvalue.cpp.
#include <QApplication>

#include "TSEditAdapters.h"
#include "TSGrid_draw.h"
#include "drag.h"

using brimo::MouseButton;
using brimo::ssAlt;
using brimo::ssCtrl;
using brimo::ssDouble;
using brimo::ssLeft;
using brimo::ssShift;

namespace {
// The replayed press leaves the mouse with the editor.
constexpr bool kEditorTakesCapture = true;

// The grid's three cursors are registered with the window layer once.
void RegisterGridCursors() {
  static const bool done = [] {
    brimo::WinControl::RegisterCursor(TtsBaseGrid::crRangeSelect,
                                      gridunit::Cursor(GridCursor::ArrowRev));
    brimo::WinControl::RegisterCursor(TtsBaseGrid::crRowSelect,
                                      gridunit::Cursor(GridCursor::HorArrowRight));
    brimo::WinControl::RegisterCursor(TtsBaseGrid::crColSelect,
                                      gridunit::Cursor(GridCursor::VertArrowDown));
    return true;
  }();
  (void)done;
}
}  // namespace

void TtsBaseGrid::SetMouseStatus(TtsMouseStatus status) {
  Press.MouseStatus = status;
  // The anchor names its cell only while a drag selects from it.
  const bool dragSelect = status == msRowSelect || status == msColSelect || status == msCellSelect;
  Press.AnchorCol.Follow(dragSelect);
  Press.AnchorRow.Follow(dragSelect);
  // A range drag that ended where it could not span its anchor again
  // (released outside the window, the mouse taken away) after a handler
  // moved the anchor's cell keeps the range as it stands and takes the
  // anchor into it.
  if (!dragSelect) KeepAnchorInRange();
  NotifyMouseStatus();
}

TtsClickPosition TtsBaseGrid::ClickPositionOf(int dataCol, int dataRow) {
  if (dataCol < 0 || dataRow < 0) return cpOutside;
  if (dataCol == 0 && dataRow == 0) return cpTopLeft;
  if (dataCol == 0) return cpRowBar;
  if (dataRow == 0) return cpHeading;
  return cpCell;
}

bool TtsBaseGrid::SelectionIncludesFixedCol() const {
  return EffectiveFixedCols() > 0 && ColSelection.First >= 1 &&
         ColSelection.First <= EffectiveFixedCols();
}

bool TtsBaseGrid::SelectionIncludesFixedRow() const {
  return EffectiveFixedRows() > 0 && RowSelection.First >= 1 &&
         RowSelection.First <= EffectiveFixedRows();
}

// A selected cell, except the heading of movable selected columns and the
// row-bar cell of movable selected rows: a press there starts a move.
bool TtsBaseGrid::IsInSelectedArea(int c, int r) const {
  if (!IsCellSelected(c, r)) return false;
  if (r == 0 && ColSelectMode == csMulti && ColMoving && !SelectionIncludesFixedCol()) return false;
  if (c == 0 && RowMoving && !SelectionIncludesFixedRow()) return false;
  return true;
}

// The grid is the focused control of its window (also while the window
// itself is not the active one).
bool TtsBaseGrid::HasFocus() const {
  // the in-place editor is a window on the grid
  QWidget* focused = window()->focusWidget();
  return focused == this || (focused && isAncestorOf(focused));
}

bool TtsBaseGrid::StartResizeIfZone(int x, int y, int r, int c) {
  TtsMouseStatus zone = GetResizeZone(x, y, r, c);
  if (zone == msNone) return false;
  SetMouseStatus(zone);
  return true;
}

void TtsBaseGrid::SetClickDownCell(int c, int r) {
  Press.DownCol = c;
  Press.DownRow = r;
}

void TtsBaseGrid::SetClickUpCell(int c, int r) {
  Press.UpCol = c;
  Press.UpRow = r;
}

void TtsBaseGrid::Click() {
  if (OnClick) OnClick();
}

void TtsBaseGrid::DblClick() {
  if (OnDblClick) OnDblClick();
}

bool TtsBaseGrid::ClickCell(int colDown, int rowDown, int colUp, int rowUp,
                            TtsClickPosition downPos, TtsClickPosition upPos) {
  if (DoClickCell(colDown, rowDown, colUp, rowUp, downPos, upPos)) return true;
  // a click on a combo's list chooses its row for the grid it drops from
  if (IsComboGrid && OwnerGrid && !IsDesignGrid())
    OwnerGrid->ComboValueSelected(this, colDown, rowDown, colUp, rowUp);
  return false;
}

bool TtsBaseGrid::DoClickCell(int colDown, int rowDown, int colUp, int rowUp,
                              TtsClickPosition downPos, TtsClickPosition upPos) {
  if (!OnClickCell) return false;
  OnClickCell(colDown, rowDown, colUp, rowUp, downPos, upPos);
  return true;
}

void TtsBaseGrid::DoDblClickCell(int dataCol, int dataRow, TtsClickPosition pos) {
  if (OnDblClickCell) OnDblClickCell(dataCol, dataRow, pos);
}
void TtsBaseGrid::DoHeadingDown(int dataCol) {
  if (OnHeadingDown) OnHeadingDown(dataCol);
}
void TtsBaseGrid::DoHeadingUp(int dataCol, MouseButton button) {
  if (OnHeadingUp) OnHeadingUp(dataCol, button);
}
void TtsBaseGrid::DoHeadingClick(int dataCol) {
  if (OnHeadingClick) OnHeadingClick(dataCol);
}
void TtsBaseGrid::DoCanStartDrag() {
  if (OnCanStartDrag) OnCanStartDrag();
}

void TtsBaseGrid::DoStartDrag(QObject*& dragged) {
  if (OnStartDrag) OnStartDrag(dragged);
}

void TtsBaseGrid::DragOver(QObject* source, int x, int y, brimo::DragState state, bool& accept) {
  accept = bool(OnDragOver);
  if (OnDragOver) OnDragOver(source, x, y, state, accept);
}

void TtsBaseGrid::DragDrop(QObject* source, int x, int y) {
  if (OnDragDrop) OnDragDrop(source, x, y);
}

void TtsBaseGrid::DoEndDrag(QObject* target, int x, int y) {
  if (OnEndDrag) OnEndDrag(target, x, y);
}

// A position counts as reachable unless it lies past the last shown row
// (column) while no scrollable row (column) shows at all.
bool TtsBaseGrid::CanNavigate(int c, int r) const {
  if (r > LastVisibleRow() && LastVisibleRow() < FixedDisplayRows()) return false;
  if (GridMode != gmListBox && c > LastVisibleCol() && LastVisibleCol() < FixedDisplayCols())
    return false;
  return true;
}

// ----- press -----

bool TtsBaseGrid::CanLeaveForPress(int& col, int& row, int targetDataCol, int targetDataRow) {
  FollowPress(col, row);
  ScopeExit forget([this] { FollowPress(-1, -1); });
  if (!CanLeaveCell(targetDataCol, targetDataRow, true)) return false;
  if (!FollowedPress(col, row)) {
    col = row = -1;
    return false;
  }
  return true;
}

void TtsBaseGrid::MouseDown(MouseButton button, int shift, int x, int y) {
  if (IsDesignGrid()) {
    int c = -1, r = -1;
    MouseToCell(x, y, c, r);
    if (button == brimo::mbLeft && StartResizeIfZone(x, y, r, c))
      DrawResizeLine(x, y);
    else
      brimo::TCustomGrid_ts::MouseDown(button, shift, x, y);
    return;
  }
  // any mouse message ends a running automatic scroll
  AutoScroll.Stop();
  if (button != brimo::mbLeft && LeftPressHeld()) {
    // Another button while the left one holds the grid only reports itself
    // (OnMouseDown here, OnMouseUp at its release). Its own press steps
    // would move the current cell and clear the selection under the held
    // operation: a drag would lose its anchor, a held heading its up and
    // click events, and a held cell button would go up on another cell. A
    // menu shown for it takes the mouse away, which ends the left press
    // keeping what it selected, so the menu acts on that.
    if (OnMouseDown) OnMouseDown(button, shift, x, y);
    return;
  }
  AsMouseHandling([&] { PressWithButton(button, shift, x, y); });
}

void TtsBaseGrid::PressWithButton(MouseButton button, int shift, int x, int y) {
  Press.Begin(button == brimo::mbLeft    ? TtsPressRecord::pbLeft
              : button == brimo::mbRight ? TtsPressRecord::pbRight
                                         : TtsPressRecord::pbOther);
  // the grid holds the mouse from a left press to its release
  if (button == brimo::mbLeft) SetMouseCapture(true);
  bool focused = true;
  if (button == brimo::mbLeft || button == brimo::mbRight) {
    if (isVisible() && CanTakeFocus() && !HasFocus()) FocusGrid();
    focused = HasFocus() || !CheckMouseFocus;
  }
  bool timerRan = StopTimer(ButtonTimer);
  if (focused && button != brimo::mbMiddle) {
    int c = -1, r = -1;
    MouseToCell(x, y, c, r);
    if (button == brimo::mbRight)
      RightPress(c, r);
    else
      LeftPress(shift, x, y, c, r);
  }
  if (timerRan && !MouseCapture()) StartButtonTimer();
  if (Press.ForwardClickPending) {
    Press.ClickPending = false;
    SetMouseCapture(false);
    ForwardEditorClick(kEditorTakesCapture);
    return;
  }
  if (Press.PressStartedDrag) {
    // the drag holds the mouse until its release
    SetMouseCapture(false);
    return;
  }
  // OnMouseDown comes last of the press's events. A handler raised during
  // the press (OnButtonDown, OnHeadingDown, OnSelectChanged...) that pumps
  // events may let the queued release through first, so OnMouseUp can come
  // before it; the press is still carried out whole, and nothing is lost.
  // A row (column) drag selects from the current row (column) the press
  // left: held in the record, it names that row whatever a handler moves.
  if (Press.MouseStatus == msRowSelect) Press.AnchorRow = CurRow;
  if (Press.MouseStatus == msColSelect) Press.AnchorCol = CurCol;
  if (OnMouseDown) OnMouseDown(button, shift, x, y);
}

// A right press moves the current cell to an unselected cell, so that a
// menu on the selection keeps it.
void TtsBaseGrid::RightPress(int c, int r) {
  CloseDropDownsExceptAt(c, r);
  if (c < 0 || r < 0 || (c == 0 && r == 0)) return;
  if ((c == CurCol && r == CurRow) || IsCellSelected(c, r)) return;
  int col = c == 0 ? CurCol : c, row = r == 0 ? CurRow : r;
  CellMouseDown(brimo::ssRight, 0, row, col, 0);
}

void TtsBaseGrid::LeftPress(int shift, int x, int y, int c, int r) {
  bool onZone = StartResizeIfZone(x, y, r, c);
  SetClickDownCell(c, r);
  bool headingButton = r == 0 && IsHeadingButtonAt(x, y, c);
  if ((shift & ssDouble) && !IsOnCellButton(x, y, c, r) && (!headingButton || onZone)) {
    if (onZone) {
      DrawResizeLine(x, y);
      Press.DblClickOnBorder = true;
    }
    if (EditorDblClickAt(c, r)) {
      Press.DblClickConsumed = true;
    } else if (!onZone) {
      DblClick();
      DblClickCell(c >= 0 ? DisplayToDataCol(c) : c, r >= 0 ? DisplayToDataRow(r) : r);
      Press.DblClickConsumed = !RepeatCellMouseDown(shift, x, y);
    } else {
      // a double click on a border restores the designed size at the
      // release: the line stays where the border is, whatever the moves
      Press.DblClickConsumed = true;
    }
  } else {
    ClearButtonPress();
    PressArea(shift, x, y, c, r, onZone);
  }
  if (Press.HeadingCol >= 0 && Press.MouseStatus != msHeadingDown) {
    SetMouseStatus(msHeadingDown);
    Press.PressedMouseDown = true;
    InvalidateCell(DataToDisplayCol(Press.HeadingCol), 0);
    DoHeadingDown(Press.HeadingCol);
    if (!MouseCapture() && Press.HeadingCol >= 0) {
      Press.PressedMouseDown = false;
      InvalidateCell(DataToDisplayCol(Press.HeadingCol), 0);
    }
  }
}

// The area under a left press decides what starts.
void TtsBaseGrid::PressArea(int shift, int x, int y, int c, int r, bool onZone) {
  // A drop-down the press opened keeps the operation: its list takes the
  // held button over, and the release, forwarded to it, ends the operation.
  ScopeExit settle([this] {
    if (!MouseCapture() && !IsDroppedDown() && Press.HeadingCol < 0 &&
        Press.MouseStatus != msHeadingDown && !Press.MouseLostPending)
      SetMouseStatus(msNone);
  });
  if (onZone) {
    CloseDropDowns(false);
    DrawResizeLine(x, y);
    return;
  }
  if (c < 0 || r < 0) {
    CloseDropDowns(false);
    return;
  }
  bool modified = shift & (ssShift | ssCtrl);
  if (IsInSelectedArea(c, r) && (shift & ssLeft) && !modified) {
    CloseDropDowns(false);
    DoCanStartDrag();
    if (brimo::Dragging()) {
      Press.PressStartedDrag = true;
      return;
    }
  }
  bool atLeftEdge = c > 0 && r > 0 && x < ColLeft(c) + 3;
  bool rangeMode = GridMode != gmListBox && CellSelectMode == cmRange;
  if ((atLeftEdge && rangeMode) || (SelectionKind == gsCellsSelected && (shift & ssShift))) {
    CloseDropDowns(false);
    SelectCellsTo(shift, x, r, c, y);
  } else if (c > 0 && r > 0) {
    CloseDropDownsExceptAt(c, r);
    if (IsOnCellButton(x, y, c, r))
      CellButtonMouseDown(shift, x, r, c, y);
    else
      CellMouseDown(shift, x, r, c, y);
  } else if (c == 0 && r == 0) {
    CloseDropDowns(false);
    SelectAllRows(true);
  } else if (c == 0) {
    CloseDropDowns(false);
    RowBarClick(shift, x, r, c, y);
  } else {
    CloseDropDowns(false);
    if (IsHeadingButtonAt(x, y, c) && !(shift & (ssShift | ssAlt | ssCtrl))) {
      Press.HeadingCol = DisplayToDataCol(c);
      Press.PressedOnButton = IsOnHeadingButton(x, y, c);
    } else if (Press.MouseStatus != msHeadingDown) {
      HeadingMouseDown(shift, x, r, c, y);
    }
  }
  SelectCurrentRowIfNone(false);
  NotifyGridStatus();
}

// ----- release -----

void TtsBaseGrid::MouseUp(MouseButton button, int shift, int x, int y) {
  if (button == brimo::mbLeft && ForwardMouseToComboList(true, shift, x, y)) return;
  auto baseMouseUp = [&] {
    try {
      brimo::TCustomGrid_ts::MouseUp(button, shift, x, y);
    } catch (const brimo::EGridIndexOutOfRange&) {
      // a release over a column or row that went away meanwhile: nothing to
      // report to the user; any other failure passes on
    }
  };
  if (IsDesignGrid() && Press.MouseStatus == msNone) {
    baseMouseUp();
    return;
  }
  // any mouse message ends a running automatic scroll
  AutoScroll.Stop();
  const bool orphaned = button == brimo::mbLeft && Press.ReleaseOrphaned;
  if ((button != brimo::mbLeft && LeftPressHeld()) || orphaned) {
    // The release of a button pressed beside the held left one, or of a
    // left press whose operation already ended when the mouse was taken
    // away: nothing to end, nothing clicked; it only reports itself.
    if (orphaned) Press.ReleaseOrphaned = false;
    baseMouseUp();
    return;
  }
  if (button == brimo::mbLeft) SetMouseCapture(false);
  StopTimer(ButtonTimer);
  if (button == brimo::mbLeft) {
    int c = -1, r = -1;
    MouseToCell(x, y, c, r);
    SetClickUpCell(c, r);
    TtsMouseStatus status = Press.MouseStatus;
    TtsSpinHalf pressedHalf = Press.ButtonPressPart;
    {
      ScopeExit idle([this] { SetMouseStatus(msNone); });
      CommitMouseOperation(status, button, x, y);
    }
    if (IsResizeStatus(status)) Update();
    NotifyGridStatus();
    ShowEditor();
    if (status == msButtonDown && !Press.DblClickConsumed) FireButtonRelease(x, y, pressedHalf);
    // A move or a resize clicks nothing at its release, and neither does
    // one that Escape cancelled before it: the release still ends the
    // press that began the move or resize (the user never clicked a cell),
    // so OnClick and OnClickCell stay away whichever way the operation
    // ended. A selection drag that Escape undid still clicks, as a press
    // and release in the cells always do.
    const TtsMouseStatus cancelled = Press.Cancelled;
    const bool cancelledMoveOrResize =
        IsResizeStatus(cancelled) || cancelled == msRowMove || cancelled == msColMove;
    bool clickable =
        (status <= msAllRowsSelect || status == msHeadingDown) && !cancelledMoveOrResize;
    // a press whose column or row a handler deleted meanwhile clicks nothing
    if (!Press.DblClickConsumed && clickable && !PressItemGone() &&
        (Press.ClickPending || HasFocus())) {
      Press.ClickPending = false;
      Click();
      // the press record names the items themselves, wherever handlers
      // moved, reordered or hid them meanwhile
      int dc = Press.DownCol.Data(), dr = Press.DownRow.Data();
      int uc = Press.UpCol.Data(), ur = Press.UpRow.Data();
      ClickCell(dc, dr, uc, ur, ClickPositionOf(dc, dr), ClickPositionOf(uc, ur));
    }
    Press.DblClickConsumed = false;
  }
  Press.ClickPending = false;
  baseMouseUp();
  brimo::Point p = CursorPosClient();
  int hc = -1, hr = -1;
  MouseToCell(p.X, p.Y, hc, hr);
  TrackButtonHover(p.X, p.Y, hr, hc);
}

void TtsBaseGrid::CommitMouseOperation(TtsMouseStatus status, MouseButton button, int x, int y) {
  AutoScroll.Stop();
  switch (status) {
    case msRowSelect:
    case msColSelect:
    case msCellSelect:
      // A handler that moved columns or rows after the range's last step
      // (or a press released where it went down) can leave the anchor
      // outside the range: the release, the drag's last position, spans
      // the anchor and the cell released on again.
      if (status == msCellSelect && !PressItemGone() && !AnchorInRange() && x >= 0 && y >= 0 &&
          x < ClientWidth() && y < ClientHeight()) {
        int c = -1, r = -1;
        MouseToCell(x, y, c, r);
        ExtendRangeTo(c, r);
      }
      EndDragSelection(status);
      break;
    case msRowResize:
    case msColResize:
    case msHeadingResize:
    case msRowBarResize:
      EndResize(status, x, y);
      break;
    case msRowMove:
    case msColMove:
      EndMove(status);
      break;
    case msHeadingDown:
      EndHeadingPress(true, button);
      break;
    case msButtonDown:
      EndButtonPress(x, y);
      break;
    default:
      break;
  }
}

// A heading whose column a handler deleted during the press gets its up
// with column -1 and no click.
//
// While a heading is held the other headings are drawn without their raised
// edge; a paint during the hold (a handler that changed the grid, say) may
// have drawn them so, and the whole heading row is drawn again.
void TtsBaseGrid::EndHeadingPress(bool commit, MouseButton button) {
  int dataCol = Press.HeadingCol;
  if (dataCol == kPressItemGone) {
    Press.HeadingCol = -1;
    Press.PressedOnButton = Press.PressedMouseDown = false;
    InvalidateRow(0);
    DoHeadingUp(-1, button);
    return;
  }
  if (dataCol < 0) return;
  bool shownPressed = Press.PressedMouseDown;
  Press.HeadingCol = -1;
  Press.PressedOnButton = Press.PressedMouseDown = false;
  InvalidateRow(0);
  DoHeadingUp(dataCol, button);
  // OnHeadingUp may have deleted columns: the click goes to the pressed
  // heading where it now stands, and to none when its column went
  if (commit && shownPressed && !PressItemGone()) DoHeadingClick(Press.DownCol.Data());
}

// ----- cursor -----

int TtsBaseGrid::CursorAt(int x, int y) {
  RegisterGridCursors();
  int c = -1, r = -1;
  MouseToCell(x, y, c, r);
  int shape = GetMouseCursor(x, y, r, c);
  return shape == crBaseHandling ? brimo::TCustomGrid_ts::CursorAt(x, y) : shape;
}

int TtsBaseGrid::GetMouseCursor(int x, int y, int r, int c) {
  if (Press.MouseStatus == msColResize || Press.MouseStatus == msRowBarResize)
    return brimo::crHSplit;
  if (Press.MouseStatus == msRowResize || Press.MouseStatus == msHeadingResize)
    return brimo::crVSplit;
  if (Press.MouseStatus == msButtonDown) return crBaseHandling;
  if (x >= ClientWidth() || y >= ClientHeight()) return brimo::crDefault;
  TtsMouseStatus zone = GetResizeZone(x, y, r, c);
  if (zone == msColResize || zone == msRowBarResize) return brimo::crHSplit;
  if (zone == msRowResize || zone == msHeadingResize) return brimo::crVSplit;
  if (c >= 0 && r >= 0 && IsInSelectedArea(c, r) && SelectedAreaCursor != brimo::crDefault)
    return SelectedAreaCursor;
  if (c < 0 || r < 0) return Cursor;
  if (c > 0 && r > 0) {
    bool rangeMode = GridMode != gmListBox && CellSelectMode == cmRange;
    if (rangeMode && x < ColLeft(c) + 3)
      return CanSelectAt(c, r) && !IsPendingInsertRow(r) ? crRangeSelect : Cursor;
    if ((GridMode == gmEdit || GridMode == gmEditInsert) &&
        !IsCellReadOnly(DisplayToDataCol(c), DisplayToDataRow(r))) {
      TtsDropDownStyle style = ddDropDown;
      TtsButtonType b = EffectiveButtonType(DisplayToDataCol(c), DisplayToDataRow(r), style);
      bool list = (b == btCombo || b == btDateTimeDropDown) && style == ddDropDownList;
      if (!list) {
        TtsControlType t = EffectiveControlType(DisplayToDataCol(c), DisplayToDataRow(r));
        if (t == ctPicture || t == ctNone) return crBaseHandling;
        if ((t == ctText || t == ctDefault) && AlwaysShowEditor && !IsOnCellButton(x, y, c, r))
          return brimo::crIBeam;
      }
    }
    return Cursor;
  }
  if (r == 0 && c > 0) {
    if (ColSelectMode != csMulti) return Cursor;
    bool movable = ColSelection.IsSelected(c) && ColMoving && !SelectionIncludesFixedCol();
    if (movable) return Cursor;
    bool headingCell = HasHeadingCellButton(c);
    return CanSelectAt(c, -1) && !IsOnHeadingButton(x, y, c) && !headingCell ? crColSelect : Cursor;
  }
  if (c == 0 && r > 0) {
    if (RowSelectMode == rsNone) return Cursor;
    bool movable = SelectionKind == gsRowsSelected && RowSelection.IsSelected(r) && RowMoving &&
                   !SelectionIncludesFixedRow();
    if (movable) return Cursor;
    return CanSelectAt(-1, r) && !IsPendingInsertRow(r) ? crRowSelect : Cursor;
  }
  return Cursor;
}
