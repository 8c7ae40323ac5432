// What the grid does while the left button is held after a press: every
// mouse move carries on the operation the press started (a row, column or
// cell-range selection, a column or row move with its indicator, a resize
// line, a held heading), and with the pointer beyond an edge of the
// scrollable area the view scrolls one step per delay (a tracking loop on
// the platform's timer, never a wait). The release commits the operation
// (MouseUp); Escape cancels it (EndMouseOperation).
#include <QPoint>
#include <algorithm>

#include "TSGrid_axis.h"
#include "TSGrid_draw.h"

using brimo::Rect;
using brimo::ssLeft;
using brimo::ssMiddle;
using brimo::ssRight;

namespace {
constexpr bool kCommit = true, kCancel = false;
// Whether the search for an enterable position skips read-only ones, and
// whether it keeps to selectable ones.
constexpr bool kKeepReadOnly = false, kSelectableOnly = true, kAnyRow = false;
constexpr int kMoveBandWidth = 2;
int Sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

// ----- dispatch -----

void TtsBaseGrid::MouseMove(int shift, int x, int y) {
  if (ForwardMouseToComboList(false, shift, x, y)) return;
  if (IsDesignGrid() && Press.MouseStatus == msNone) {
    brimo::TCustomGrid_ts::MouseMove(shift, x, y);
    return;
  }
  // a mouse message ends a running automatic scroll; this move goes on from
  // where it stopped
  AutoScroll.Stop();
  AsMouseHandling([&] {
    MoveWithButtons(shift, x, y);
    brimo::TCustomGrid_ts::MouseMove(shift, x, y);
  });
}

void TtsBaseGrid::MoveWithButtons(int shift, int x, int y) {
  InMouseMove = true;
  ScopeExit leave([this] { InMouseMove = false; });
  int c = -1, r = -1;
  MouseToCellClamped(x, y, c, r);
  if ((shift & ssLeft) && !Press.DblClickConsumed) {
    ScopeExit settle([this] {
      if (!MouseCapture() && !Press.MouseLostPending) SetMouseStatus(msNone);
    });
    switch (Press.MouseStatus) {
      case msRowSelect:
        DragRowSelectMove(x, y, r, c);
        break;
      case msColSelect:
        DragColSelectMove(x, y, r, c);
        break;
      case msCellSelect:
        DragRangeMove(x, y, r, c);
        break;
      case msRowResize:
      case msColResize:
      case msHeadingResize:
      case msRowBarResize:
        MoveResizeLine(x, y);
        break;
      case msRowMove:
        RowMoveTrack(x, y, r, c);
        break;
      case msColMove:
        ColMoveTrack(x, y, r, c);
        break;
      case msButtonDown:
        TrackButtonPress(x, y, r, c);
        break;
      case msHeadingDown:
        TrackHeadingPress(x, y, r, c);
        break;
      default:
        break;
    }
  } else if ((shift & ssRight) && Press.MouseStatus == msHeadingDown) {
    TrackHeadingPress(x, y, r, c);
  } else if (!(shift & ssMiddle) && !Press.DblClickConsumed) {
    TrackButtonHover(x, y, r, c);
    if (!MouseCapture() && !Press.MouseLostPending) SetMouseStatus(msNone);
  }
}

void TtsBaseGrid::AsMouseHandling(const std::function<void()>& work) {
  ++MouseHandlingDepth;
  ScopeExit leave([this] {
    if (--MouseHandlingDepth == 0 && Press.MouseLostPending) EndLostMouseOperation();
  });
  work();
}

// The platform took the mouse away: the release of the held press will not
// come (or comes to nothing), so no click follows; the operation ends now,
// or once the grid's own handling of a press or move is done, so that a
// handler that showed a window sees the operation as it left it.
void TtsBaseGrid::CaptureLost() {
  Press.ClickPending = false;
  Press.ReleaseOrphaned = true;
  if (MouseHandlingDepth > 0)
    Press.MouseLostPending = true;
  else
    EndLostMouseOperation();
}

void TtsBaseGrid::EndLostMouseOperation() {
  Press.MouseLostPending = false;
  EndHeldOperation(TtsHeldEnd::Lost);
}

// A drag selection whose pressed item a handler deleted follows the pointer
// no further: its anchor went, and nothing else can stand for it.
void TtsBaseGrid::DragRowSelectMove(int x, int y, int row, int col) {
  if (PressItemGone()) return;
  PointerInside = x >= 0 && x < ClientWidth() && y >= ScrollAreaTop() && y < ClientHeight();
  row = std::min(row, Rows());
  if (AutoScrollVertStep(x, y, row, col) || AutoScrollSuspended) return;
  DragRowSelectBy(row);
}

void TtsBaseGrid::DragRowSelectBy(int row) {
  const int side = CompareToCurrentRow(row);
  if (side > 0)
    DragRowSelectDown(row);
  else if (side < 0)
    DragRowSelectUp(row);
  else
    DragRowSelectSame(row);
}

bool TtsBaseGrid::DragsRowSpans() const {
  return RowSelectMode == rsMulti && !IsSingleRowListMode();
}

void TtsBaseGrid::DragRowSelectDown(int row) {
  if (DragsRowSpans())
    DragSelectTo(TtsAxis::Rows, row);
  else
    DragSingleRowTo(row, kTowardsEnd);
}

void TtsBaseGrid::DragRowSelectUp(int row) {
  if (DragsRowSpans())
    DragSelectTo(TtsAxis::Rows, row);
  else
    DragSingleRowTo(row, kTowardsStart);
}

void TtsBaseGrid::DragRowSelectSame(int row) {
  if (DragsRowSpans())
    DragSelectTo(TtsAxis::Rows, row);
  else
    DragSingleRowTo(row, kAtCurrent);
}

void TtsBaseGrid::DragColSelectMove(int x, int y, int row, int col) {
  if (PressItemGone()) return;
  if (AutoScrollHorzStep(x, y, row, col)) return;
  DragSelectTo(TtsAxis::Cols, col);
}

// Either step considers both axes for a cell range, so the first that
// scrolls starts the loop for both.
void TtsBaseGrid::DragRangeMove(int x, int y, int row, int col) {
  if (PressItemGone()) return;
  if (AutoScrollHorzStep(x, y, row, col)) return;
  if (AutoScrollVertStep(x, y, row, col)) return;
  ExtendRangeTo(col, row);
}

// The held heading shows pressed only while the pointer is on it.
void TtsBaseGrid::TrackHeadingPress(int x, int y, int row, int col) {
  if (Press.HeadingCol < 0) return;
  int pressed = DataToDisplayCol(Press.HeadingCol);
  bool on = col == pressed && row == 0 && y > 0 &&
            (!Press.PressedOnButton || IsOnHeadingButton(x, y, col));
  if (on == Press.PressedMouseDown) return;
  Press.PressedMouseDown = on;
  InvalidateCell(pressed, 0);
}

// ----- drag rules -----

// Brings the drag end to p keeping the inversion invariant, inverting only
// the positions whose state must change.
void TtsBaseGrid::DragSelectTo(TtsAxis axis, int p) {
  const bool cols = axis == TtsAxis::Cols;
  if (!cols && !DragsRowSpans()) {
    DragRowSelectBy(p);
    return;
  }
  const int anchor = cols ? Press.AnchorCol : Press.AnchorRow;
  TtsPressPos& end = cols ? Press.DragEndCol : Press.DragEndRow;
  p = std::max(p, cols ? FirstEnterableCol(kKeepReadOnly)
                       : FirstEnterableRow(kKeepReadOnly, kSelectableOnly));
  if (!cols && IsInsertRowShown(p)) --p;
  int lastShown = cols ? LastVisibleCol() : LastVisibleRow();
  if (lastShown < (cols ? FixedDisplayCols() : FixedDisplayRows())) p = std::min(p, lastShown);
  if (p == end || p < 1) return;
  const int side = Sign(p - anchor), endSide = Sign(end - anchor);
  if (side != 0 && endSide == -side) {
    // across the anchor: back to the press's state on the old side first
    ToggleItemRange(axis, anchor + endSide, end);
    ToggleItemRange(axis, anchor + side, p);
  } else if (side == 0 || std::abs(p - anchor) < std::abs(end - anchor)) {
    ToggleItemRange(axis, p + endSide, end);
  } else {
    ToggleItemRange(axis, end + side, p);
  }
  end = p;
  FlushSelectChanged(true);
}

// Single-row selection: the one selected row follows the pointer and is
// the current row. A drop-down list shows no chosen row while the pointer
// is outside its rows: there the row under the pointer stays current but
// unselected, and it is selected again once the pointer is back inside.
void TtsBaseGrid::DragSingleRowTo(int p, int direction) {
  const int first = FirstEnterableRow(kKeepReadOnly, kSelectableOnly);
  const int last = LastEnterableRow(kKeepReadOnly, kSelectableOnly);
  if (first < 1 || last < first) return;
  const bool choose = !IsComboGrid || PointerInside;
  auto drawRow = [this](int r, bool selected) {
    if (selected)
      SelectRowRange(r, r);
    else
      DeselectRowRange(r, r);
    if (ItemOnScreen(TtsAxis::Rows, r)) DrawRowNow(r, selected, nullptr);
  };
  const int old = Press.DragEndRow;
  const bool atStart = old <= first, atEnd = old >= last;
  if (direction == kTowardsEnd && atEnd) return;
  if (direction == kAtCurrent || (direction == kTowardsStart && atStart)) {
    // no move: the row under the pointer is chosen only inside the list
    if (CurRow >= 1 && RowSelection.IsSelected(CurRow) != choose) drawRow(CurRow, choose);
    FlushSelectChanged(true);
    return;
  }
  p = std::clamp(p, first, last);
  if (IsInsertRowShown(p) && p > first) --p;
  if (old >= 1 && old != p && RowSelection.IsSelected(old)) drawRow(old, false);
  if (direction == kTowardsStart && old == TopRow() && TopRow() != FirstScrollableRow()) {
    // from the top row of a scrolled view: no row-bar repaint
    ChangeCurrentCell(CurCol, std::max(p, 1), false, false);
  } else {
    MoveCurrentRowByClick(p);
  }
  if (choose && !RowSelection.IsSelected(CurRow)) drawRow(CurRow, true);
  Press.DragEndRow = CurRow;
  NotifyCellChanged();
  FlushSelectChanged(true);
}

void TtsBaseGrid::ToggleRowRange(int first, int last) {
  ToggleItemRange(TtsAxis::Rows, first, last);
}
void TtsBaseGrid::ToggleColRange(int first, int last) {
  ToggleItemRange(TtsAxis::Cols, first, last);
}

void TtsBaseGrid::ToggleItemRange(TtsAxis axis, int first, int last) {
  AxisParts ax(*this, axis);
  if (first > last) std::swap(first, last);
  first = std::max(first, 1);
  last = std::min(last, ax.Base() - 1);
  for (int p = first; p <= last; ++p) {
    if (!ax.Shows(ax.DataAt(p))) continue;
    bool was = ax.sel.IsSelected(p);
    if (was)
      DeselectItemRange(axis, p, p);
    else
      SelectItemRange(axis, p, p);
    if (ax.sel.IsSelected(p) != was && ItemOnScreen(axis, p)) DrawItemNow(axis, p, !was);
  }
}

// ----- automatic scrolling -----

int TtsBaseGrid::AutoScrollDelay(int x, int y, int axis) {
  return ScrollSpeed == spHigh  ? ScrollDelayFast
         : ScrollSpeed == spLow ? ScrollDelaySlow
                                : VariableScrollDelay(x, y, axis);
}

// Selected rows (a cell range) lying wholly within the fixed rows (columns).
bool TtsBaseGrid::SelectionWithinFixed(TtsAxis axis) const {
  const bool cols = axis == TtsAxis::Cols;
  const int fixedEnd = cols ? FixedDisplayCols() : FixedDisplayRows();
  if (SelectionKind == gsCellsSelected) {
    const int lo = cols ? RangeLeft : RangeTop, hi = cols ? RangeRight : RangeBottom;
    return lo >= 1 && hi < fixedEnd;
  }
  const TtsSelection& set = cols ? ColSelection : RowSelection;
  if (SelectionKind != (cols ? gsColsSelected : gsRowsSelected)) return false;
  return set.First >= 1 && set.Last < fixedEnd;
}

bool TtsBaseGrid::AutoScrollVertStep(int x, int y, int& row, int& col) {
  (void)x;
  const bool scrollableInView = LastVisibleRow() >= FixedDisplayRows();
  if (y < ClientHeight() || !scrollableInView) {
    const bool belowFixed = y >= ScrollAreaTop();
    const bool atFirst = TopRow() <= FirstScrollableRow();
    if (belowFixed || atFirst || SelectionWithinFixed(TtsAxis::Rows)) {
      if (AutoScrollSuspended && belowFixed) AutoScrollSuspended = false;
      return false;
    }
    if (!AutoScrollSuspended) AutoScrollLoop(sdUp, row, col);
    return true;
  }
  if (AutoScrollSuspended) return true;
  if (TopRow() >= GetMaxTopRow()) return false;
  AutoScrollLoop(sdDown, row, col);
  return true;
}

bool TtsBaseGrid::AutoScrollHorzStep(int x, int y, int& row, int& col) {
  (void)y;
  const bool scrollableInView = LastVisibleCol() >= FixedDisplayCols();
  bool scrolled = false;
  if (x < ClientWidth() || !scrollableInView) {
    const bool rightOfFixed = x >= ScrollAreaLeft();
    const bool atFirst = LeftCol() <= FirstScrollableCol();
    if (!rightOfFixed && !atFirst && !SelectionWithinFixed(TtsAxis::Cols)) {
      if (!AutoScrollSuspended) AutoScrollLoop(sdLeft, row, col);
      scrolled = true;
    }
  } else if (AutoScrollSuspended) {
    scrolled = true;
  } else if (LeftCol() < GetMaxLeftCol()) {
    AutoScrollLoop(sdRight, row, col);
    scrolled = true;
  }
  if (!scrolled) AutoScrollSuspended = false;
  return scrolled;
}

// The loop runs after this returns, one step per timer tick; the row and
// column the caller passed stay as they are. One loop serves every
// operation and direction (AutoScrollPass, ExtendToEdge) rather than a
// routine of its own per operation and side: the window layer runs no
// nested message loop inside a mouse handler, so the loop cannot wait in
// place and is driven by the timer instead.
void TtsBaseGrid::AutoScrollLoop(TtsScrollDirection direction, int&, int&) {
  int h = direction == sdRight ? 1 : direction == sdLeft ? -1 : 0;
  int v = direction == sdDown ? 1 : direction == sdUp ? -1 : 0;
  if (Press.MouseStatus == msCellSelect) {
    // a cell range follows the pointer on both axes at once
    brimo::Point p = CursorPosClient();
    if (h == 0) h = p.X < ScrollAreaLeft() ? -1 : p.X >= ClientWidth() ? 1 : 0;
    if (v == 0) v = p.Y < ScrollAreaTop() ? -1 : p.Y >= ClientHeight() ? 1 : 0;
  }
  StartAutoScroll(h, v);
}

void TtsBaseGrid::StartAutoScroll(int h, int v) {
  const brimo::Point start = CursorPosClient();
  const int axis = h != 0 && v != 0 ? kScrollAxisBoth : h != 0 ? kScrollAxisHorz : kScrollAxisVert;
  const bool move = Press.MouseStatus == msColMove || Press.MouseStatus == msRowMove;
  if (move && (Press.MouseStatus == msColMove ? h : v) < 0) {
    // towards the start a move only takes its band off before the loop;
    // the target changes with the first step, so a release before it
    // moves nothing new
    if (Press.BandShown) DrawMoveIndicator();
  } else {
    ExtendToEdge(h, v, start.X, start.Y);
  }
  Update();
  brimo::TrackingLoop::Steps steps;
  steps.GoesOn = [this, h, v, start] {
    brimo::Point p = CursorPosClient();
    bool still = (h == 0 || p.X == start.X) && (v == 0 || p.Y == start.Y);
    return still && !MouseMessagePending() && !EscapePending();
  };
  steps.Delay = [this, axis, start] {
    const brimo::Point screen = ClientToScreen(start);
    return AutoScrollDelay(screen.X, screen.Y, axis);
  };
  steps.Pass = [this, h, v, start] {
    bool more = false;
    AsMouseHandling([&] { more = AutoScrollPass(h, v, start.X, start.Y); });
    return more;
  };
  AutoScroll.Start(std::move(steps));
}

// One pass: one step on each axis that can still scroll, the operation
// carried to the new edge; where neither can scroll any more the operation
// reaches the cell under the pointer and the loop ends.
//
// A handler (OnTopLeftChanged, OnSelectChanged...) that deletes the pressed
// item during the loop ends it: the drag follows the pointer no further.
bool TtsBaseGrid::AutoScrollPass(int h, int v, int x, int y) {
  if (PressItemGone()) return false;
  auto canScroll = [this](bool columns, int dir) {
    if (dir > 0) return columns ? LeftCol() < GetMaxLeftCol() : TopRow() < GetMaxTopRow();
    if (dir < 0)
      return columns ? LeftCol() > FirstScrollableCol() : TopRow() > FirstScrollableRow();
    return false;
  };
  bool canH = canScroll(true, h), canV = canScroll(false, v);
  if (canH) ScrollOneStep(true, h);
  if (canV) ScrollOneStep(false, v);
  if (canH || canV) ExtendToEdge(h, v, x, y);
  bool more = !PressItemGone() && (canScroll(true, h) || canScroll(false, v));
  if (!more) ExtendToEdge(0, 0, x, y);
  Update();
  return more;
}

void TtsBaseGrid::ScrollOneStep(bool columns, int dir) {
  HandleScroll(columns, dir > 0 ? brimo::SB_LINEDOWN : brimo::SB_LINEUP, 0);
  UpdateScrollPos();
}

// Carries the operation to the edge of the view on the loop's side (h, v:
// -1, 0, 1); with neither, to the cell under the pointer (x, y). The moves
// keep their target off view (no indicator) while the view scrolls, and
// show it where the view ends.
void TtsBaseGrid::ExtendToEdge(int h, int v, int x, int y) {
  if (PressItemGone()) return;  // nothing left to carry
  int pc = -1, pr = -1;
  MouseToCellClamped(x, y, pc, pr);
  switch (Press.MouseStatus) {
    case msRowSelect:
      if (v > 0)
        DragSelectTo(TtsAxis::Rows, LastVisibleRow());
      else if (v < 0)
        DragSelectTo(TtsAxis::Rows, RowSelectMode == rsMulti ? TopRow() - 1 : TopRow());
      else
        DragSelectTo(TtsAxis::Rows, std::min(pr, Rows()));
      break;
    case msColSelect:
      DragSelectTo(TtsAxis::Cols, h > 0 ? LastVisibleCol() : h < 0 ? LeftCol() - 1 : pc);
      break;
    case msCellSelect: {
      int c = h > 0 ? std::min(LastVisibleCol() + 1, ColCount() - 1) : h < 0 ? LeftCol() - 1 : pc;
      int r = v > 0 ? std::min(LastVisibleRow() + 1, RowCount() - 1) : v < 0 ? TopRow() - 1 : pr;
      ExtendRangeTo(c, r);
      break;
    }
    case msColMove:
    case msRowMove: {
      const bool cols = Press.MouseStatus == msColMove;
      const int dir = cols ? h : v;
      const int first = cols ? FirstNonFixedCol() : FirstNonFixedRow();
      const int last = cols ? LastEnterableCol(kKeepReadOnly)
                            : std::min(LastEnterableRow(kKeepReadOnly, kAnyRow), Rows());
      bool& pastEnd = Press.MovePastEnd;
      if (Press.BandShown) DrawMoveIndicator();
      if (dir > 0) {
        int lastShown = cols ? LastVisibleCol() : LastVisibleRow();
        Rect cell = cols ? GetCellRect(lastShown, 0) : GetCellRect(0, lastShown);
        bool partly = cols ? cell.Right > ClientWidth() : cell.Bottom > ClientHeight();
        Press.MoveTarget = std::clamp(lastShown + (partly ? 0 : 1), first, last);
        pastEnd = false;
      } else if (dir < 0) {
        Press.MoveTarget = std::clamp((cols ? LeftCol() : TopRow()) - 1, first, last);
        pastEnd = false;
      } else {
        // the view ends: the target shows again
        bool towardEnd = (cols ? x >= ClientWidth() : y >= ClientHeight());
        Press.MoveTarget = towardEnd ? last : std::clamp(cols ? LeftCol() : TopRow(), first, last);
        pastEnd = towardEnd;
        DrawMoveIndicator();
      }
      break;
    }
    default:
      break;
  }
}

// ----- column and row moves -----

void TtsBaseGrid::ColMoveTrack(int x, int y, int row, int col) {
  if (AutoScrollHorzStep(x, y, row, col)) return;
  SetMoveTarget(TtsAxis::Cols, col);
}

void TtsBaseGrid::RowMoveTrack(int x, int y, int row, int col) {
  if (AutoScrollVertStep(x, y, row, col)) return;
  SetMoveTarget(TtsAxis::Rows, row);
}

// The target follows the pointer position p within the movable positions;
// on the last one the pointer's side of its leading edge says whether the
// band stands after it.
void TtsBaseGrid::SetMoveTarget(TtsAxis axis, int p) {
  const bool cols = axis == TtsAxis::Cols;
  const bool& shown = Press.BandShown;
  bool& pastEnd = Press.MovePastEnd;
  const int first = cols ? FirstNonFixedCol() : FirstNonFixedRow();
  const int last = cols ? LastEnterableCol(kKeepReadOnly)
                        : std::min(LastEnterableRow(kKeepReadOnly, kAnyRow), Rows());
  // the pressed item was deleted during the move: nothing is moved
  if (last < first || Press.MoveSource < 1) return;
  brimo::Point ptr = CursorPosClient();
  if (Press.MoveTarget == last && Press.MoveTarget != Press.MoveSource) {
    bool past = cols ? ptr.X >= ColLeft(last) : ptr.Y >= RowTop(last);
    if (past != pastEnd) {
      if (shown) DrawMoveIndicator();
      pastEnd = past;
    }
  }
  p = std::clamp(p, first, last);
  if (p != Press.MoveTarget) {
    if (shown) DrawMoveIndicator();
    pastEnd = false;
    Press.MoveTarget = p;
    DrawMoveIndicator();
  } else if (!shown) {
    DrawMoveIndicator();
  }
}

void TtsBaseGrid::DrawMoveIndicator() {
  if (!HandleAllocated()) return;
  if (Press.BandShown) {
    Press.BandShown = false;
    WindowDC dc(*this);
    dc.GetCanvas().InvertRect(Press.Band);
    return;
  }
  if (Press.MouseStatus != msColMove && Press.MouseStatus != msRowMove) return;
  const bool cols = Press.MouseStatus == msColMove;
  const TtsAxis axis = cols ? TtsAxis::Cols : TtsAxis::Rows;
  if (!ItemOnScreen(axis, Press.MoveTarget) || MoveSpanSelected(axis)) return;
  // the band stands on the target's far edge when the move goes towards
  // the end, on its near edge otherwise
  const bool farEdge = Press.MoveTarget > Press.MoveSource || Press.MovePastEnd;
  Rect band;
  if (cols) {
    Rect cell = GetCellRect(Press.MoveTarget, 0);
    const int x = farEdge ? cell.Right : cell.Left;
    const int bottom = std::min(ClientHeight(), LastVisibleRowBottom());
    band = Rect{x - kMoveBandWidth / 2, 0, x + kMoveBandWidth / 2, bottom};
    if (band.Left < 0 || band.Right > ClientWidth()) return;
  } else {
    Rect cell = GetCellRect(0, Press.MoveTarget);
    const int y = farEdge ? cell.Bottom : cell.Top;
    const int right = std::min(ClientWidth(), GetCellRect(LastVisibleCol(), 0).Right);
    band = Rect{0, y - kMoveBandWidth / 2, right, y + kMoveBandWidth / 2};
    if (band.Top < 0 || band.Bottom > ClientHeight()) return;
  }
  Press.Band = band;
  Press.BandShown = true;
  WindowDC dc(*this);
  dc.GetCanvas().InvertRect(band);
}

// Every position from the source to the target is selected: a selected
// block dropped onto itself, which shows nothing and moves nothing.
bool TtsBaseGrid::MoveSpanSelected(TtsAxis axis) const {
  const TtsSelection& set = axis == TtsAxis::Cols ? ColSelection : RowSelection;
  int lo = std::min(Press.MoveSource, Press.MoveTarget),
      hi = std::max(Press.MoveSource, Press.MoveTarget);
  if (lo < 1) return false;
  for (int p = lo; p <= hi; ++p)
    if (!set.IsSelected(p)) return false;
  return true;
}

void TtsBaseGrid::EndColMove(bool commit) { FinishMove(TtsAxis::Cols, commit); }
void TtsBaseGrid::EndRowMove(bool commit) { FinishMove(TtsAxis::Rows, commit); }

void TtsBaseGrid::FinishMove(TtsAxis axis, bool commit) {
  const bool cols = axis == TtsAxis::Cols;
  if (Press.BandShown) DrawMoveIndicator();
  ScopeExit forget([this] {
    Press.MovePastEnd = false;
    Press.MoveSource = Press.MoveTarget = -1;
    SetCursorShape(Cursor);
  });
  if (!commit) {
    SetMouseCapture(false);
    return;
  }
  if (Press.MoveSource < 1 || Press.MoveTarget < 1 || Press.MoveSource == Press.MoveTarget ||
      MoveSpanSelected(axis))
    return;
  if (cols) {
    // the column dropped on becomes current, whichever column of a
    // selected block was pressed
    const int target = Press.MoveTarget;
    MoveColsTo(Press.MoveSource, target);
    ChangeCurrentCell(target, CurRow, false, false);
    ShowEditor();
    ShowFocus(false);
  } else {
    // the current row follows its data row (MoveRowsTo)
    MoveRowsTo(Press.MoveSource, Press.MoveTarget);
  }
  Update();
  NotifyCellChanged();
}

// ----- ends -----

void TtsBaseGrid::EndDragSelection(TtsMouseStatus status) {
  if (status == msRowSelect)
    EndRowDragSelect(kCommit);
  else if (status == msColSelect)
    EndColDragSelect(kCommit);
  else if (status == msCellSelect)
    EndRangeDragSelect(kCommit);
}

void TtsBaseGrid::EndMove(TtsMouseStatus status) {
  if (status == msRowMove)
    EndRowMove(kCommit);
  else if (status == msColMove)
    EndColMove(kCommit);
}

// Cancel: the anchor and everything the drag passed go back to the state
// before the press after a Ctrl press; after a plain press they end up
// unselected.
void TtsBaseGrid::EndRowDragSelect(bool commit) {
  if (!commit) {
    if (!IsSingleRowListMode()) ToggleRowRange(Press.AnchorRow, Press.DragEndRow);
    SetMouseCapture(false);
  }
  FlushSelectChanged(true);
}

void TtsBaseGrid::EndColDragSelect(bool commit) {
  if (!commit) {
    ToggleColRange(Press.AnchorCol, Press.DragEndCol);
    SetMouseCapture(false);
  }
  FlushSelectChanged(true);
}

void TtsBaseGrid::EndRangeDragSelect(bool commit) {
  if (!commit) {
    if (SelectionKind == gsCellsSelected) ClearOtherSelections(0, true);
    SetMouseCapture(false);
  }
  FlushSelectChanged(true);
}

void TtsBaseGrid::EndMouseOperation() {
  if (Press.MouseStatus == msButtonDown) return;
  EndHeldOperation(TtsHeldEnd::Escape);
}

// Escape cancels the operation. When the mouse was taken away, what a drag
// selected stays, as at a release (the user did not undo it), while a
// resize or a move, whose release point never came, is dropped; a held
// heading or cell button goes up without a click.
void TtsBaseGrid::EndHeldOperation(TtsHeldEnd how) {
  const TtsMouseStatus status = Press.MouseStatus;
  AutoScroll.Stop();
  if (status == msNone) return;
  const bool keep = how == TtsHeldEnd::Lost;
  if (how == TtsHeldEnd::Escape) Press.Cancelled = status;
  {
    ScopeExit idle([this] { SetMouseStatus(msNone); });
    brimo::Point p = CursorPosClient();
    switch (status) {
      case msRowSelect:
        EndRowDragSelect(keep ? kCommit : kCancel);
        break;
      case msColSelect:
        EndColDragSelect(keep ? kCommit : kCancel);
        break;
      case msCellSelect:
        EndRangeDragSelect(keep ? kCommit : kCancel);
        break;
      case msRowResize:
      case msHeadingResize:
      case msColResize:
      case msRowBarResize:
        FinishResize(status, p.X, p.Y, reCancel);
        break;
      case msRowMove:
        EndRowMove(kCancel);
        break;
      case msColMove:
        EndColMove(kCancel);
        break;
      case msHeadingDown:
        EndHeadingPress(kCancel, brimo::mbLeft);
        break;
      case msButtonDown:
        AbandonButtonPress();
        break;
      default:
        break;
    }
  }
  if (IsResizeStatus(status)) Update();
  NotifyGridStatus();
  if (keep) ShowEditor();
}

// The up event of the press goes to the button it went down on: ButtonUp
// after ButtonDown (a plain or a pop-up date button), SpinButtonUp after
// SpinButtonDown; a combo or a drop-down date button fired no down event.
// As at a release, a cell that a handler deleted during the press gets its
// up with -1 for the index whose item went.
void TtsBaseGrid::AbandonButtonPress() {
  const TtsSpinHalf half = Press.ButtonPressPart;
  ReleaseButtonStates();
  Press.LetGoOfButton();
  int dataCol = -1, dataRow = -1;
  TtsButtonType type = btNone;
  if (!PressedButtonCell(dataCol, dataRow, type)) return;
  if (type == btNormal || type == btDateTimePopup)
    ButtonUp(dataCol, dataRow);
  else if (IsSpinButtonType(type) && half != shNone)
    SpinButtonUp(dataCol, dataRow, half);
}
