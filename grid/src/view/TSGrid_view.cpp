// Services of the grid's view that the data model calls: cell indexes,
// sizes, update and paint locks, selections, events, the current cell and
// the repaint requests. Repaint requests and scroll-bar updates are also
// noted in the service log ("InvalidateCol 2") next to their real work;
// the model's tests read it.
#include <algorithm>
#include <optional>

#include "TSGrid_axis.h"
#include "TSGrid_draw.h"

namespace {
// UpdateComboSize: also when the size is unchanged.
constexpr bool kForceComboSize = true;
}  // namespace

// ----- cell indexes -----

void TtsBaseGrid::AddCellIndex(int c, int r) {
  if (c >= 0) {
    if (c >= int(ColCellIndex.size())) ColCellIndex.resize(c + 1);
    if (!ColCellIndex[c]) ColCellIndex[c] = std::make_unique<std::set<int>>();
    ColCellIndex[c]->insert(r);
  }
  if (r >= 0) {
    if (r >= int(RowCellIndex.size())) RowCellIndex.resize(r + 1);
    if (!RowCellIndex[r]) RowCellIndex[r] = std::make_unique<std::set<int>>();
    RowCellIndex[r]->insert(c);
  }
}

void TtsBaseGrid::RemoveCellIndex(int c, int r) {
  if (c >= 0 && c < int(ColCellIndex.size()) && ColCellIndex[c]) {
    ColCellIndex[c]->erase(r);
    if (ColCellIndex[c]->empty()) ColCellIndex[c].reset();
  }
  if (r >= 0 && r < int(RowCellIndex.size()) && RowCellIndex[r]) {
    RowCellIndex[r]->erase(c);
    if (RowCellIndex[r]->empty()) RowCellIndex[r].reset();
  }
}

void TtsBaseGrid::ResizeCellIndexLists(int, int) {
  bool design = ComponentState & csDesigning;
  if (ColCount() < int(ColCellIndex.size()) && design) {
    // at design time sets beyond the count are kept
  } else {
    ColCellIndex.resize(ColCount());
  }
  if (RowCount() < int(RowCellIndex.size()) && design) {
  } else {
    RowCellIndex.resize(RowCount());
  }
}

// ----- sizes -----

void TtsBaseGrid::AfterColResize(int dataCol) {
  // the next drop-down is prepared again, with the column's new width
  ComboPreparedMark = false;
  DoColResized(dataCol);
  UpdateScrollBars();
}

void TtsBaseGrid::AfterRowResize(int dataRow) {
  DoRowResized(dataRow);
  UpdateScrollBars();
}

bool TtsBaseGrid::ChangeColWidth(int displayCol, int w) {
  if (displayCol < 0 || displayCol >= ColCount() || GetColWidth(displayCol) == w) return false;
  {
    // One width changes; the bulk hook (which syncs every column object to
    // the shown widths) does not run while it is applied.
    HookHold hold(inWidthsChanged_);
    brimo::TCustomGrid_ts::SetColWidth(displayCol, w);
  }
  Rec("ChangeColWidth " + std::to_string(displayCol) + " " + std::to_string(w));
  ColWidthChanged(displayCol);
  return true;
}

// One column's width or one row's height changed: a hidden one keeps no
// size, an open drop-down list takes its new size, and the form designer
// hears of it. The fixed columns' and rows' extent is computed when asked,
// and the callers place the editor again once their whole change is done.
void TtsBaseGrid::ColWidthChanged(int displayCol) {
  const TtsCol* col = displayCol >= 1 ? Col(DisplayToDataCol(displayCol)) : nullptr;
  if (col && !col->Visible && GetColWidth(displayCol) != 0) ChangeColWidth(displayCol, 0);
  ItemSizeChanged();
}

void TtsBaseGrid::RowHeightChanged(int displayRow) {
  if (displayRow >= 1 && !IsRowVisible(DisplayToDataRow(displayRow)) &&
      brimo::TCustomGrid_ts::GetRowHeight(displayRow) != 0)
    ChangeRowHeight(displayRow, 0);
  ItemSizeChanged();
}

void TtsBaseGrid::ItemSizeChanged() {
  if (IsComboGrid && OwnerGrid && OwnerGrid->IsComboDroppedDown())
    ResizeDropDown(GetDropDownCols(), GetDropDownRows());
  NotifyDesigner();
}

bool TtsBaseGrid::ChangeRowHeight(int displayRow, int h) {
  if (displayRow < 0 || displayRow >= RowCount() ||
      brimo::TCustomGrid_ts::GetRowHeight(displayRow) == h)
    return false;
  {
    HookHold hold(inHeightsChanged_);
    brimo::TCustomGrid_ts::SetRowHeight(displayRow, h);
  }
  Rec("ChangeRowHeight " + std::to_string(displayRow) + " " + std::to_string(h));
  RowHeightChanged(displayRow);
  return true;
}

// ----- locks -----

void TtsBaseGrid::ChangePaintLock(bool release) {
  if (!release) {
    ++PaintLock;
    return;
  }
  if (PaintLock > 0) --PaintLock;
  if (PaintLock != 0) return;
  if (ComboResizePending) {
    ComboResizePending = false;
    UpdateComboSize(GetDropDownCols(), GetDropDownRows(), kForceComboSize);
  }
  RetryPaint();  // a paint declined under the lock
}

void TtsBaseGrid::ChangeRedrawLock(bool release) {
  if (!release)
    ++RedrawLockCount;
  else if (RedrawLockCount > 0)
    --RedrawLockCount;
  SendRedrawState();
  if (RedrawLockCount == 0) {
    if (EditorShowPending) ShowEditor();
    Invalidate();
    Update();
  }
}

void TtsBaseGrid::SendRedrawState() {
  HandleNeeded();
  Rec(IsRedrawLockFree() ? "SetRedraw 1" : "SetRedraw 0");
  SetRedraw(IsRedrawLockFree());
}

void TtsBaseGrid::ChangeFocusPaintLock(bool acquire) {
  if (acquire)
    ++FocusPaintLockCount;
  else if (FocusPaintLockCount > 0)
    --FocusPaintLockCount;
}

void TtsBaseGrid::ChangeDropDownSizingLock(bool release) {
  if (!release)
    ++DropDownSizingLockCount;
  else if (DropDownSizingLockCount > 0)
    --DropDownSizingLockCount;
}

void TtsBaseGrid::ChangeUpdateLevel(bool begin) {
  if (begin) {
    if (!IsInUpdate()) EnterUpdate();
    ++UpdateLevel;
    return;
  }
  if (UpdateLevel == 0) return;
  --UpdateLevel;
  if (!IsInUpdate()) LeaveUpdate();
}

void TtsBaseGrid::EnterUpdate() {
  ChangePaintLock(false);
  HideEditor(heForced);
  DeferredUpdates = 0;
}

void TtsBaseGrid::LeaveUpdate() {
  ScopeExit release([this] { ChangePaintLock(true); });
  ApplyDeferredUpdates();
  ShowEditor();
  Invalidate();
}

void TtsBaseGrid::ApplyDeferredUpdates() {
  uint8_t due = DeferredUpdates;
  DeferredUpdates = 0;
  if (due & duRefreshTopLeft) RefreshTopLeft(tlrDirect);
  if (due & duTopLeftMoved) TopLeftChangedResponse();
}

void TtsBaseGrid::RefreshTopLeft(TtsTopLeftRefresh how) {
  if (IsInUpdate()) {
    DeferredUpdates |= duRefreshTopLeft;
    return;
  }
  Rec("RefreshTopLeft");
  std::optional<PaintHold> hold;
  if (how == tlrInPaintLock) hold.emplace(*this);
  int col = std::clamp(int(LeftCol()), std::min(FixedDisplayCols(), ColCount() - 1),
                       std::max(ColCount() - 1, 0));
  int row = std::clamp(int(TopRow()), std::min(FixedDisplayRows(), RowCount() - 1),
                       std::max(RowCount() - 1, 0));
  ScrollToTopLeft(col, row);
}

void TtsBaseGrid::TopLeftMoved(const brimo::TGridCoord& oldTopLeft) {
  if (IsInUpdate()) {
    DeferredUpdates |= duTopLeftMoved;
    return;
  }
  // Without a window no pixels move and nothing is reported: the next move
  // made with a window reports from the origin last reported.
  if (!HandleAllocated()) return;
  // no paint lock here: the move scrolls the window's pixels and paints the
  // uncovered strip
  brimo::TCustomGrid_ts::TopLeftMoved(oldTopLeft);
  UpdateScrollPos();
  TopLeftChangedResponse();
}

void TtsBaseGrid::TopLeftChangedResponse() {
  ++TopLeftResponseDepth;
  ScopeExit leave([this] { --TopLeftResponseDepth; });
  if (HandleAllocated()) {
    PaintHold hold(*this);
    // back within the origins that still fill the window
    int maxCol = GetMaxLeftCol(), maxRow = GetMaxTopRow();
    if (LeftCol() > maxCol || TopRow() > maxRow)
      ScrollToTopLeft(std::min(int(LeftCol()), maxCol), std::min(int(TopRow()), maxRow));
  }
  if (TopLeftResponseDepth > 1) return;
  NotifyTopLeftChanged(true);
}

void TtsBaseGrid::ChangeValueFetchLock(bool release) {
  if (!release)
    ++ValueFetchLock;
  else if (ValueFetchLock > 0)
    --ValueFetchLock;
}

// ----- editing state -----

bool TtsBaseGrid::CanEdit() const {
  return !IsDesignGrid() && EditModeActive() && Rows() > 0 && Cols() > 0;
}

bool TtsBaseGrid::CanFocusCells() const {
  return !IsDesignGrid() && CellModeActive() && Rows() > 0 && Cols() > 0;
}

// ----- current cell -----

void TtsBaseGrid::SetCurrentPosition(int displayCol, int displayRow) {
  PrevCol = CurCol;
  PrevRow = CurRow;
  // a column moved under the current position counts as a new column
  if (displayCol != CurCol || DisplayToDataCol(CurCol) != CurDataCol) {
    CurCol = displayCol;
    CurDataCol = DisplayToDataCol(displayCol);
  }
  if (displayRow != CurRow || DisplayToDataRow(CurRow) != CurDataRow) {
    CurRow = displayRow;
    CurDataRow = DisplayToDataRow(displayRow);
  }
  Press.DragEndCol = displayCol;  // a column drag selection starts from here
}

void TtsBaseGrid::ChangeCurrentCell(int displayCol, int displayRow, bool repaint, bool notify) {
  int oldDataCol = CurDataCol, oldDataRow = CurDataRow;
  SetCurrentPosition(displayCol, displayRow);
  // A held cell button belongs to its cell: once the current cell leaves
  // it (a key, a handler hiding it), it shows released and repeats no more.
  if (Press.MouseStatus == msButtonDown && Press.ButtonCol >= 1 && !PressedButtonIsCurrent())
    ReleaseButtonStates();
  bool dataCellChanged = oldDataCol != CurDataCol || oldDataRow != CurDataRow;
  if (dataCellChanged) {
    // A new cell starts from its own value. The held value is kept when it
    // already belongs to the new data cell: the cell being edited only got
    // another index (rows or columns removed or moved before it), and its
    // pending edit must not be lost.
    if (!CurrentCell->IsAt(CurDataCol, CurDataRow)) ResetCurrentCell();
    // Without AlwaysShowEditor a new cell starts out of edit mode. With it,
    // the reset would switch edit mode on at every new cell; it is left as
    // it is instead, because edit mode is off when a grid is made and must
    // stay off until the first edit (F2, a typed character, a click on the
    // current cell, the setter), and on from then: a first arrow key in a
    // new grid does not hand the cell to the editor unasked. The keys that
    // act "while the grid edits" (Escape, Enter, Tab) therefore test the
    // grid's mode, not this flag.
    if (!AlwaysShowEditor) ResetEditorVisibility();
    // the date-time picker is prepared once per visit of a cell
    DateTimePickerReady = false;
  }
  // The insert row is tested when the current row changes (the same data
  // row can neither enter nor leave it), always repainting its row: the two
  // flags of this routine are the callers' focus repaint and change notice.
  // The row count it changes moves the current cell again, which must not
  // test once more.
  if (oldDataRow != CurDataRow && !InsertRowCheck) {
    InsertRowCheck = true;
    ScopeExit checked([this] { InsertRowCheck = false; });
    CheckInsertRow(oldDataRow);
  }
  // the base grid's current cell follows (it has no place on the row bar or heading)
  if (displayCol >= 1 && displayRow >= 1 && displayCol < ColCount() && displayRow < RowCount())
    MoveCurrent(displayCol, displayRow, true, false);
  if (repaint) PaintFocusCell(displayCol, displayRow, false);
  if (notify && dataCellChanged) NotifyCellChanged();
}

void TtsBaseGrid::MoveCurrentCell(int displayCol, int displayRow, bool repaint, bool notify) {
  // the indicator follows the current row however the move ends
  ScopeExit indicator([this] { DrawRowIndicator(CurRow); });
  ChangeCurrentCell(displayCol, displayRow, repaint, notify);
}

// ----- selections -----

// Moving an item from one display position to another carries the current
// position along when the current item lies between the two ends.
void TtsBaseGrid::ClipSelectionRange(TtsAxis axis, int from, int to) {
  AxisParts ax(*this, axis);
  int cur = ax.Cur();
  if (cur == from)
    cur = to;
  else if (from < to && cur > from && cur <= to)
    --cur;
  else if (to < from && cur >= to && cur < from)
    ++cur;
  if (cur == ax.Cur()) return;
  HideFocus(false);
  const bool cols = axis == TtsAxis::Cols;
  ChangeCurrentCell(cols ? cur : CurCol, cols ? CurRow : cur, false, false);
  ShowFocus(false);
  NotifyCellChanged();
}

void TtsBaseGrid::SelectItemRange(TtsAxis axis, int first, int last) {
  AxisParts ax(*this, axis);
  if (first > last) std::swap(first, last);
  first = std::max(first, 1);
  last = std::min(last, ax.Base() - 1);
  bool any = false;
  for (int p = first; p <= last; ++p)
    if (ax.Shows(ax.DataAt(p))) any |= ax.sel.Put(p, true);
  if (any) MarkSelectChanged(ax.Slot());
  if (SelectionKind == gsNone && ax.sel.Count > 0) SelectionKind = ax.Kind();
}

void TtsBaseGrid::DeselectItemRange(TtsAxis axis, int first, int last) {
  AxisParts ax(*this, axis);
  if (first > last) std::swap(first, last);
  first = std::max(first, 1);
  last = std::min(last, ax.Base() - 1);
  bool any = false;
  for (int p = first; p <= last; ++p) any |= ax.sel.Put(p, false);
  if (any) MarkSelectChanged(ax.Slot());
  if (ax.sel.Count == 0 && SelectionKind == ax.Kind()) SelectionKind = gsNone;
}

void TtsBaseGrid::UpdateSelectionKind() {
  if (ColSelection.Count > 0)
    SelectionKind = gsColsSelected;
  else if (RowSelection.Count > 0)
    SelectionKind = gsRowsSelected;
  else if (RangeLeft || RangeTop || RangeRight || RangeBottom)
    SelectionKind = gsCellsSelected;
  else
    SelectionKind = gsNone;
}

bool TtsBaseGrid::InRangeSelection(int dc, int dr) const {
  return SelectionKind == gsCellsSelected && dc >= RangeLeft && dc <= RangeRight &&
         dr >= RangeTop && dr <= RangeBottom;
}

bool TtsBaseGrid::IsCellSelected(int dc, int dr) const {
  if (dc == DrawnCol && dr == DrawnRow) return DrawnSelected;  // being drawn in that look
  if (dr == 0) return ColSelection.IsSelected(dc);
  if (dc == 0) return RowSelection.IsSelected(dr);
  if (ColSelection.IsSelected(dc) || RowSelection.IsSelected(dr)) return true;
  return InRangeSelection(dc, dr);
}

// An end of the range that was hidden moves inwards past the hidden items;
// a range left without an item is cleared.
void TtsBaseGrid::UpdateRangeSelection(TtsAxis axis, int display) {
  if (!(RangeLeft || RangeTop || RangeRight || RangeBottom)) return;
  AxisParts ax(*this, axis);
  int& low = ax.cols ? RangeLeft : RangeTop;
  int& high = ax.cols ? RangeRight : RangeBottom;
  if (display < low || display > high) return;
  auto hidden = [&ax](int p) { return !ax.Shows(ax.DataAt(p)); };
  if (display == low) {
    MarkSelectChanged(pslRange);
    for (++low; low <= high && hidden(low);) ++low;
  } else if (display == high) {
    MarkSelectChanged(pslRange);
    for (--high; high >= low && hidden(high);) --high;
  }
  if (high < low)
    ClearRangeSelection();
  else
    KeepAnchorInRange();
  Invalidate();
}

// The anchor cell is left as it is: it is the range's, not the range.
void TtsBaseGrid::ClearRangeSelection() {
  MarkSelectChanged(pslRange);
  RangeLeft = RangeTop = RangeRight = RangeBottom = 0;
  if (SelectionKind == gsCellsSelected) SelectionKind = gsNone;
}

void TtsBaseGrid::KeepAnchorInRange() {
  if (!(RangeLeft || RangeTop || RangeRight || RangeBottom)) return;
  Press.AnchorCol = std::clamp(RangeAnchorCol(), RangeLeft, RangeRight);
  Press.AnchorRow = std::clamp(RangeAnchorRow(), RangeTop, RangeBottom);
}

// ----- repaint requests -----

void TtsBaseGrid::Invalidate() {
  if (IsInUpdate()) return;
  Rec("Invalidate");
  brimo::WinControl::Invalidate();
}

void TtsBaseGrid::InvalidateCell(int dc, int dr) {
  if (IsInUpdate()) return;
  Rec("InvalidateCell " + std::to_string(dc) + " " + std::to_string(dr));
  if (HandleAllocated()) InvalidateRect(CellRangeRect(dc, dr, dc, dr), false);
}

void TtsBaseGrid::InvalidateCol(int dc) {
  if (IsInUpdate()) return;
  Rec("InvalidateCol " + std::to_string(dc));
  if (!HandleAllocated()) return;
  int lastRow = LastVisibleRow();
  InvalidateRect(CellRangeRect(dc, std::max(int(TopRow()), FixedDisplayRows()), dc, lastRow),
                 false);
  if (GetHeadingOn() || EffectiveFixedRows() > 0)
    InvalidateRect(CellRangeRect(dc, 0, dc, std::min(EffectiveFixedRows(), lastRow)), false);
}

void TtsBaseGrid::InvalidateRow(int dr) {
  if (IsInUpdate()) return;
  Rec("InvalidateRow " + std::to_string(dr));
  if (!HandleAllocated()) return;
  int lastCol = LastVisibleCol();
  InvalidateRect(CellRangeRect(std::max(int(LeftCol()), FixedDisplayCols()), dr, lastCol, dr),
                 false);
  if (GetRowBarOn() || EffectiveFixedCols() > 0)
    InvalidateRect(CellRangeRect(0, dr, std::min(EffectiveFixedCols(), lastCol), dr), false);
}

bool TtsBaseGrid::RequestCellRepaint(int dc, int dr) {
  if (DrawingToCanvas) return false;
  InvalidateCell(dc, dr);
  return true;
}

bool TtsBaseGrid::RequestColRepaint(int dc) {
  if (DrawingToCanvas) return false;
  InvalidateCol(dc);
  return true;
}

bool TtsBaseGrid::RequestRowRepaint(int dr) {
  if (DrawingToCanvas) return false;
  InvalidateRow(dr);
  return true;
}

bool TtsBaseGrid::IsInsertRowShown(int displayRow) const {
  return GridMode == gmEditInsert && InsertRowCount > 0 && displayRow == RowCount() - 1;
}

// The insert row that typing in the row above it added, while that new row
// is not yet committed.
bool TtsBaseGrid::IsPendingInsertRow(int displayRow) const {
  return InsertPending && IsInsertRowShown(displayRow);
}

TtsGridMode TtsBaseGrid::EditModeNameToGridMode(const std::string& text) {
  std::string t = text;
  for (auto& ch : t) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  if (t == "emnone") return gmListBox;
  if (t == "emeditinsert") return gmEditInsert;
  if (t == "embrowse") return gmBrowse;
  return gmEdit;
}

void TtsBaseGrid::SetEditModeName(int legacy) {
  int m = (legacy == 0 || legacy == 2 || legacy == 3) ? legacy : 1;
  SetGridMode(TtsGridMode(m));
}

void TtsBaseGrid::SetHeadingAlignmentCode(uint8_t code) {
  if (code == headingAlignmentCode_) return;
  headingAlignmentCode_ = code;
  TtsHorzAlignment h = gm::AlignmentToHorzAlignment(code, true);
  HeadingHorzAlignment = h == htaLeft ? htaDefault : h;
  if (GetHeadingOn()) InvalidateRow(0);
}
