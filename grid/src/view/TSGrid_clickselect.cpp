// What a left press does to the selection: in the row bar (rows, or the
// start of a row move), in a column heading (columns, or the start of a
// column move) and at a data cell's left edge or with Shift while a range
// is selected (a cell range). Plain, Ctrl, Shift and Shift+Ctrl presses;
// the current row (column, cell) is the anchor of a Shift selection.
// Changes are drawn at once where they show; each entry point ends by
// reporting the changes as made by the user.
#include <algorithm>
#include <vector>

#include "TSGrid_draw.h"

using brimo::ssCtrl;
using brimo::ssShift;

namespace {
enum PressKind { pressPlain, pressCtrl, pressShift, pressShiftCtrl };
PressKind KindOf(int shift) {
  bool s = shift & ssShift, c = shift & ssCtrl;
  return s && c ? pressShiftCtrl : s ? pressShift : c ? pressCtrl : pressPlain;
}
constexpr uint8_t KeepOnly(TtsGridStatus k) { return uint8_t(1u << k); }
}  // namespace

bool TtsBaseGrid::ShowsOnScreen(bool columns, int d) const {
  if (d < 1 || !HandleAllocated()) return false;
  if (d < (columns ? FixedDisplayCols() : FixedDisplayRows())) return true;
  return columns ? d >= LeftCol() && d <= LastVisibleCol() : d >= TopRow() && d <= LastVisibleRow();
}

void TtsBaseGrid::ReselectAxis(bool columns, int first, int last,
                               const std::function<bool(int, bool)>& wanted) {
  TtsSelection& set = columns ? ColSelection : RowSelection;
  int end = (columns ? ColCount() : RowCount()) - 1;
  std::vector<int> positions;
  for (int p = set.First; p >= 1; p = set.NextSelected(p)) positions.push_back(p);
  if (first > last) std::swap(first, last);
  for (int p = std::max(first, 1); p <= std::min(last, end); ++p)
    if (!set.IsSelected(p)) positions.push_back(p);
  for (int p : positions) {
    bool now = set.IsSelected(p), want = wanted(p, now);
    if (want == now) continue;
    if (columns) {
      want ? SelectColRange(p, p) : DeselectColRange(p, p);
      if (ShowsOnScreen(columns, p)) DrawHeadingNow(p, 3, nullptr, want);
    } else {
      want ? SelectRowRange(p, p) : DeselectRowRange(p, p);
      if (set.IsSelected(p) == want && ShowsOnScreen(columns, p)) DrawRowNow(p, want, nullptr);
    }
  }
}

void TtsBaseGrid::MoveCurrentRowByClick(int row) {
  if (row == CurRow) return;
  int old = CurRow;
  ChangeCurrentCell(CurCol, row, false, false);
  InvalidateCell(0, old);
  InvalidateCell(0, row);
}

// ----- row bar -----

void TtsBaseGrid::RowBarClick(int shift, int, int row, int col, int) {
  if (!CanSelectAt(-1, row) || !CanNavigate(col, row)) return;
  if (RowSelectMode == rsNone) {
    bool insert = IsInsertRow(row);
    if (row != CurRow && CanLeaveForPress(col, row, -1, -1)) {
      insert = IsInsertRow(row);  // the row followed what leaving deleted
      if (row >= 1) {
        if (HideEditor(heNormal)) Update();
        InvalidateCell(CurCol, CurRow);
        HideFocus(false);
        MoveCurrentRowByClick(row);
      }
      if (!RowMoving || insert) {
        EditSelectMode = 0;
        ShowEditor();
        ShowFocus(false);
      } else {
        Update();
        SelectRowsByMouse(shift, row);
      }
      Press.DragEndCol = CurCol;
      SetAnchorRow(row);
    } else if (row == CurRow && RowMoving && !insert) {
      SelectRowsByMouse(shift, row);
    }
  } else {
    bool leaving = row != CurRow || !RowSelection.IsSelected(CurRow);
    if (leaving && !CanLeaveForPress(col, row, -1, -1)) return;
    if (row >= 1) {
      SelectRowsByMouse(shift, row);
      Press.DragEndCol = col;
      SetAnchorRow(row);
    }
  }
  NotifyCellChanged();
  FlushSelectChanged(true);
}

void TtsBaseGrid::SelectRowsByMouse(int shift, int row) {
  PressKind kind = KindOf(shift);
  bool insert = IsInsertRow(row);
  bool toMove = (kind == pressPlain && RowSelection.IsSelected(row)) || RowSelectMode == rsNone;
  if (toMove && !SelectionIncludesFixedRow() && RowMoving && !insert) {
    if (HideEditor(heNormal)) Update();
    HideFocus(false);
    StartRowMove(row);
    return;
  }
  if (RowSelectMode == rsNone) return;
  if (HideEditor(heNormal)) Update();
  if (!IsPendingInsertRow(row)) SetMouseStatus(msRowSelect);
  ClearOtherSelections(KeepOnly(gsRowsSelected), true);
  HideFocus(false);
  FlushSelectChanged(true);
  if (SelectionKind != gsRowsSelected || RowSelectMode == rsSingle) {
    if (kind == pressCtrl && !IsSingleRowListMode())
      CtrlClickRow(row);
    else
      PlainClickRow(row);
  } else if (kind == pressShiftCtrl) {
    AddRowsFromAnchor(row);
  } else if (kind == pressShift) {
    SelectRowsFromAnchor(row);
  } else if (kind == pressCtrl) {
    CtrlClickRow(row);
  } else {
    PlainClickRow(row);
  }
  ShowFocus(false);
}

void TtsBaseGrid::PlainClickRow(int row) {
  NotifyRowSelected(row);
  bool selected = RowSelection.IsSelected(row);
  if (IsPendingInsertRow(row)) {
    ClickMoveCurrentCell(CurCol, row, kKeepEditSelectMode, -1);
  } else if (selected && row == CurRow) {
    DrawSelectedRowsNow(1, row - 1, false);
    DrawSelectedRowsNow(row + 1, TopRow() + FullyVisibleRowCount(), false);
    SetRowSelection(row, row);
  } else if (selected) {
    SelectOnlyRow(row, false);
  } else {
    ClickSelectRow(row);
  }
}

void TtsBaseGrid::ClickSelectRow(int row) {
  if (SelectionKind == gsCellsSelected) {
    MoveCurrentRowByClick(row);
    RedrawSelectionChange(1, row, row, LastVisibleCol());
    ClearRangeSelection();
    FlushSelectChanged(true);
    SelectRowRange(row, row);
    InvalidateCell(0, row);
  } else {
    ReselectAxis(false, row, row, [row](int p, bool) { return p == row; });
    MoveCurrentRowByClick(row);
  }
  NotifyCellChanged();
}

void TtsBaseGrid::CtrlClickRow(int row) {
  if (IsPendingInsertRow(row)) return;
  NotifyRowSelected(row);
  bool selected = RowSelection.IsSelected(row);
  if (IsSingleRowListMode() && row == CurRow && selected) return;
  if (RowSelectMode == rsSingle && row != CurRow) {
    PlainClickRow(row);
    return;
  }
  ReselectAxis(false, row, row, [row](int p, bool now) { return p == row ? !now : now; });
  MoveCurrentRowByClick(row);
  NotifyCellChanged();
}

// Shift+Ctrl: the anchor's state spreads over the span, and the pressed
// row becomes current.
void TtsBaseGrid::AddRowsFromAnchor(int row) {
  if (IsPendingInsertRow(row)) return;
  int anchor = CurRow;
  bool anchorSelected = RowSelection.IsSelected(anchor);
  int lo = std::min(anchor, row), hi = std::max(anchor, row);
  ReselectAxis(false, lo, hi, [&](int p, bool now) {
    bool inSpan = p >= lo && p <= hi;
    if (!inSpan) return now;
    return anchorSelected ? true : (p == anchor ? now : false);
  });
  if (!anchorSelected) DeselectRowRange(anchor, anchor);
  MoveCurrentRowByClick(row);
  NotifyRowSelected(row);
  NotifyCellChanged();
}

// ----- column heading -----

void TtsBaseGrid::HeadingMouseDown(int shift, int x, int row, int col, int y) {
  if (!CanSelectAt(col, -1)) return;
  if (ColSelectMode == csMulti || ColMoving) {
    if (!CanLeaveForPress(col, row, -1, -1)) return;
    SelectColsByMouse(shift, col);
  } else {
    CellMouseDown(shift, x, CurRow, col, y);
  }
  Press.DragEndCol = col;
  Press.DragEndRow = row;
  FlushSelectChanged(true);
}

void TtsBaseGrid::SelectColsByMouse(int shift, int col) {
  PressKind kind = KindOf(shift);
  bool toMove = (kind == pressPlain && ColSelection.IsSelected(col)) || ColSelectMode == csNone;
  if (toMove && ColMoving && !SelectionIncludesFixedCol()) {
    if (HideEditor(heNormal)) Update();
    HideFocus(false);
    StartColMove(col);
    return;
  }
  if (ColSelectMode != csMulti) return;
  if (HideEditor(heNormal)) Update();
  SetMouseStatus(msColSelect);
  ClearOtherSelections(KeepOnly(gsColsSelected), true);
  HideFocus(false);
  FlushSelectChanged(true);
  if (SelectionKind != gsColsSelected) {
    ClickSelectCol(col);
  } else if (kind == pressShiftCtrl) {
    AddColsFromCurrent(col);
  } else if (kind == pressShift) {
    SelectColsFromCurrent(col);
  } else if (kind == pressCtrl) {
    CtrlClickCol(col);
  } else {
    ClickSelectCol(col);
  }
  ShowFocus(false);
}

void TtsBaseGrid::ClickSelectCol(int col) {
  if (SelectionKind == gsCellsSelected) {
    RedrawSelectionChange(col, 1, LastVisibleRow(), col);
    ClearRangeSelection();
    FlushSelectChanged(true);
    SelectColRange(col, col);
    InvalidateCell(col, 0);
  } else {
    ReselectAxis(true, col, col, [col](int p, bool) { return p == col; });
  }
  ChangeCurrentCell(col, CurRow, false, false);
  NotifyCellChanged();
}

void TtsBaseGrid::CtrlClickCol(int col) {
  ReselectAxis(true, col, col, [col](int p, bool now) { return p == col ? !now : now; });
  ChangeCurrentCell(col, CurRow, false, false);
  NotifyCellChanged();
}

// Shift: the span from the current column replaces the selection; the
// current column stays.
void TtsBaseGrid::SelectColsFromCurrent(int col) {
  int anchor = CurCol;
  if (ColSelection.IsSelected(anchor)) {
    int lo = std::min(anchor, col), hi = std::max(anchor, col);
    ReselectAxis(true, lo, hi, [&](int p, bool) { return p >= lo && p <= hi; });
  } else {
    ReselectAxis(true, col, col, [](int, bool) { return false; });
    ChangeCurrentCell(col, CurRow, false, false);
  }
  NotifyCellChanged();
}

void TtsBaseGrid::AddColsFromCurrent(int col) {
  int anchor = CurCol;
  bool anchorSelected = ColSelection.IsSelected(anchor);
  int lo = std::min(anchor, col), hi = std::max(anchor, col);
  ReselectAxis(true, lo, hi, [&](int p, bool now) {
    if (p < lo || p > hi) return now;
    return anchorSelected ? true : (p == anchor ? now : false);
  });
  if (!anchorSelected) DeselectColRange(anchor, anchor);
  ChangeCurrentCell(col, CurRow, false, false);
  NotifyCellChanged();
}

// ----- moves -----

void TtsBaseGrid::StartRowMove(int row) {
  SetCursorShape(brimo::crDrag);
  Update();
  SetMouseStatus(msRowMove);
  Press.MoveSource.SetAxis(TtsAxis::Rows);
  Press.MoveTarget.SetAxis(TtsAxis::Rows);
  Press.MoveSource = Press.MoveTarget = row;
  DrawMoveIndicator();
}

void TtsBaseGrid::StartColMove(int col) {
  SetCursorShape(brimo::crDrag);
  Update();
  SetMouseStatus(msColMove);
  Press.MoveSource.SetAxis(TtsAxis::Cols);
  Press.MoveTarget.SetAxis(TtsAxis::Cols);
  Press.MoveSource = Press.MoveTarget = col;
  DrawMoveIndicator();
}

// ----- cell range -----

void TtsBaseGrid::SelectCellsTo(int shift, int x, int row, int col, int y) {
  if (!CanSelectAt(col, row) || !CanLeaveForPress(col, row, -1, -1)) return;
  if (IsPendingInsertRow(row)) {
    CellMouseDown(shift, x, row, col, y);
    return;
  }
  SetMouseStatus(msCellSelect);
  bool inForce = SelectionKind == gsCellsSelected;
  if (inForce && (shift & ssShift)) {
    ExtendRangeTo(col, row);
  } else {
    bool sameCell =
        inForce && RangeLeft == col && RangeRight == col && RangeTop == row && RangeBottom == row;
    if (!sameCell) StartRangeSelection(col, row);
  }
  FlushSelectChanged(true);
}

// The pressed cell is the whole range and its anchor. The handlers of the
// current cell's move (OnRowChanged...) may delete columns or rows: the
// range starts on the pressed cell where it now is, and, when that went,
// there is no range.
void TtsBaseGrid::StartRangeSelection(int col, int row) {
  FollowPress(col, row);
  ScopeExit forget([this] { FollowPress(-1, -1); });
  auto pressedCellGone = [&] {
    if (FollowedPress(col, row)) return false;
    ClearOtherSelections(0, true);
    NotifyCellChanged();
    FlushSelectChanged(true);
    return true;
  };
  if (SelectionKind == gsCellsSelected) {
    MoveCurrentRowByClick(row);
    if (pressedCellGone()) return;
    if (col != CurCol) ChangeCurrentCell(col, row, false, false);
    if (pressedCellGone()) return;
    RedrawSelectionChange(col, row, row, col);
  } else {
    if (HideEditor(heNormal)) Update();
    ClickMoveCurrentCell(col, row, kKeepEditSelectMode, -1);
    if (pressedCellGone()) return;
  }
  SelectionKind = gsCellsSelected;
  RangeLeft = RangeRight = col;
  RangeTop = RangeBottom = row;
  Press.AnchorCol = col;
  Press.AnchorRow = row;
  InvalidateCell(col, row);
  NotifyCellChanged();
  MarkSelectChanged(pslRange);
  FlushSelectChanged(true);
}

// The range becomes the rectangle spanned by the anchor and the pressed
// cell, in whichever direction that lies; the current cell stays. Only a
// range in force is extended: one cleared while the button was held (by a
// handler, say) stays cleared, and the drag goes on selecting nothing.
void TtsBaseGrid::ExtendRangeTo(int col, int row) {
  if (SelectionKind != gsCellsSelected) return;
  col = std::max(col, FirstEnterableCol(SkipsReadOnly()));
  row = std::max(row, FirstEnterableRow(SkipsReadOnly(), false));
  if (IsPendingInsertRow(row)) {
    int before = 0;
    if (!FindPrevRow(row, false, false, before)) return;
    row = before;
  }
  const int anchorCol = RangeAnchorCol(), anchorRow = RangeAnchorRow();
  const int left = std::min(anchorCol, col), right = std::max(anchorCol, col);
  const int top = std::min(anchorRow, row), bottom = std::max(anchorRow, row);
  if (left == RangeLeft && right == RangeRight && top == RangeTop && bottom == RangeBottom) {
    FlushSelectChanged(true);
    return;
  }
  RedrawSelectionChange(left, top, bottom, right);
  RangeLeft = left;
  RangeRight = right;
  RangeTop = top;
  RangeBottom = bottom;
  MarkSelectChanged(pslRange);
  FlushSelectChanged(true);
}

void TtsBaseGrid::ClickMoveCurrentCell(int col, int row, int editSelectMode, int preferredCol) {
  HideFocus(false);
  int oldRow = CurRow;
  ScopeExit finish([this, oldRow, row] {
    if (oldRow != row) InvalidateCell(0, oldRow);
    NotifyCellChanged();
  });
  ChangeCurrentCell(col, row, false, false);
  if (editSelectMode != kKeepEditSelectMode) EditSelectMode = editSelectMode;
  ClearOtherSelections(0, true);
  InvalidateCell(0, row);
  if (preferredCol != -1 && preferredCol != col) {
    int dc = DisplayToDataCol(preferredCol), dr = DisplayToDataRow(row);
    TtsCol* c = Col(dc);
    bool locked = IsCellReadOnly(dc, dr) && c && c->GetReadOnly();
    if (!locked) ChangeCurrentCell(preferredCol, row, false, false);
  }
}
