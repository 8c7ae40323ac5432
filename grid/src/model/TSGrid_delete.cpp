// Deleting and moving columns and rows. A deleted item is first carried to
// the end of the data range with everything that belongs to it (object,
// display position, width or height, selection mark, cell elements and
// their indexes, keep-font entries, changed-row flag), the counts are
// reduced once at the end. Moving changes display positions only.
#include <algorithm>
#include <cassert>

#include "TSGrid_axis.h"

// ----- selected range following a deleted display column or row -----

// low <= high: the range's two edges on the axis of the deleted position p.
static void RangeFollowDeleted(int& low, int& high, int p, bool& emptied, bool& changed) {
  emptied = changed = false;
  if (p > high) return;
  changed = true;
  if (p < low) {
    --low;
    --high;
  } else if (low == high) {
    emptied = true;
  } else {
    --high;
  }
}

void TtsBaseGrid::RangeSelectionDeleted(TtsAxis axis, int p) {
  if (!(RangeLeft || RangeTop || RangeRight || RangeBottom)) return;
  bool emptied, changed;
  const bool cols = axis == TtsAxis::Cols;
  RangeFollowDeleted(cols ? RangeLeft : RangeTop, cols ? RangeRight : RangeBottom, p, emptied,
                     changed);
  if (emptied) {
    ClearRangeSelection();
    UpdateSelectionKind();
  } else {
    if (changed) MarkSelectChanged(pslRange);
    KeepAnchorInRange();
  }
}

// ----- a mouse gesture whose items are removed -----

// Handlers run during a press (OnMouseDown, OnButtonDown, OnHeadingDown,
// OnSelectChanged...) may remove columns or rows before the release, and
// those of the release (OnButtonClick, OnHeadingUp...) before its last
// events. The press record names items by their data indexes and follows
// each removal here; moves, reorders, hiding and sorting need nothing, as
// they leave data indexes alone. The release then reports the item that was
// pressed, at its new position, and no click at all when that item itself
// went: its events never name whatever took its index. Every down still
// gets its up (with -1 for an index whose item went). Called before display
// position p (data item k) is taken out.
// (Columns and rows a handler adds need no such care: they are appended
// after all others, and the one item an append moves, the insert row, has
// already become a data row when a press on it reaches any handler.)
void TtsBaseGrid::PressItemRemoved(TtsAxis axis, int p, int k) {
  const bool cols = axis == TtsAxis::Cols;
  TakeMoveBandOff();
  const bool dragSelecting = Press.MouseStatus == msRowSelect || Press.MouseStatus == msColSelect ||
                             Press.MouseStatus == msCellSelect;
  const int dragAnchor = !dragSelecting ? (cols ? CurCol : CurRow)
                         : cols         ? Press.AnchorCol
                                        : Press.AnchorRow;
  const bool moving = Press.MouseStatus == (cols ? msColMove : msRowMove);
  const int items = cols ? ColCount() - 1 : RowCount() - 1;
  const TtsPressRecord::TtsRemoval gone =
      Press.FollowRemoved(axis, p, k, items, dragAnchor,
                          moving ? TtsPressRecord::rmMoving : TtsPressRecord::rmNotMoving);
  // a pressed spin button whose cell went repeats no more
  if (gone.Button) ClearButtonPress();
}

// A move's band is taken off the window while the positions it was drawn
// for still hold, before a removal, a reorder or a hide changes them (the
// next pointer move draws it again where its target now is).
void TtsBaseGrid::TakeMoveBandOff() {
  if (Press.BandShown) DrawMoveIndicator();
}

// ----- cell elements and keep-font lists -----

void TtsBaseGrid::RemoveCellProps(TtsAxis axis, int k) {
  AxisParts ax(*this, axis);
  if (k < 0 || k >= int(ax.cellIndex.size()) || !ax.cellIndex[k]) return;
  std::vector<int> others(ax.cellIndex[k]->begin(), ax.cellIndex[k]->end());
  for (int o : others) {
    const int c = ax.CellCol(k, o), r = ax.CellRow(k, o);
    if (TtsCellElement* e = CellProps->Find(c, r))
      CellProps->RemoveElement(e);
    else
      RemoveCellIndex(c, r);
    RemoveCoordPair(KeepFontCells, c, r);
  }
  if (k < int(ax.cellIndex.size())) ax.cellIndex[k].reset();
  InvalidateCellCache();
}

void TtsBaseGrid::ShiftCellProps(TtsAxis axis, int k, int last) {
  AxisParts ax(*this, axis);
  for (int j = k + 1; j <= last && j < int(ax.cellIndex.size()); ++j) {
    if (!ax.cellIndex[j]) continue;
    std::vector<int> others(ax.cellIndex[j]->begin(), ax.cellIndex[j]->end());
    for (int o : others) {
      TtsCellElement* e = CellProps->Find(ax.CellCol(j, o), ax.CellRow(j, o));
      RemoveCellIndex(ax.CellCol(j, o), ax.CellRow(j, o));
      if (!e) continue;
      CellProps->SetElementCoord(e, ax.CellCol(j - 1, o), ax.CellRow(j - 1, o));
      AddCellIndex(ax.CellCol(j - 1, o), ax.CellRow(j - 1, o));
    }
    if (j < int(ax.cellIndex.size())) ax.cellIndex[j].reset();
  }
}

void TtsBaseGrid::ShiftKeepFont(TtsAxis axis, int k) {
  AxisParts ax(*this, axis);
  std::vector<int>& list = ax.keepFont;
  list.erase(std::remove(list.begin(), list.end(), k), list.end());
  for (int& i : list)
    if (i > k) --i;
  int c, r;
  for (int at = 0, next = 0; NextCoordPair(KeepFontCells, next, c, r); at = next) {
    int& item = ax.cols ? c : r;
    if (item <= k) continue;
    --item;
    SetCoordPair(KeepFontCells, at, c, r);
  }
}

// ----- repaint from an item to the edge -----

void TtsBaseGrid::InvalidateFrom(TtsAxis axis, int k) {
  AxisParts ax(*this, axis);
  if (!HandleAllocated() || IsInUpdate() || k < 1 || k > ax.Items()) return;
  int p = ax.DisplayOf(k);
  if (p <= ax.FirstScrollable()) {
    Invalidate();
    return;
  }
  Rec(std::string("InvalidateFrom") + ax.Noun() + " " + std::to_string(p));
  // from the item's edge on to the far edge; an item past the view shows nothing
  const int edge = axis == TtsAxis::Cols ? ColLeft(p) : RowTop(p);
  if (edge < 0) return;
  brimo::Rect area = ClientRect();
  (axis == TtsAxis::Cols ? area.Left : area.Top) = edge;
  InvalidateRect(area, false);
}

// ----- carrying one item to the end of the data range -----

// Carries data item k to the data index last: k's display position moves to
// last, the items above k move down one data index and one display position
// where theirs was above k's.
void TtsBaseGrid::RemoveDataItem(TtsAxis axis, int k, int last) {
  AxisParts ax(*this, axis);
  const int L = last;
  const int p = ax.DisplayOf(k);
  PressItemRemoved(axis, p, k);
  if (ax.sel.IsSelected(p)) ax.Deselect(p, p);
  RangeSelectionDeleted(axis, p);
  RemoveCellProps(axis, k);
  ShiftKeepFont(axis, k);
  ShiftCellProps(axis, k, L);
  if (ax.visible.Materialised) ax.visible.MoveItem(p, L);
  if (ax.CurrentCellData() == k)
    ResetCurrentCellValue();
  else if (ax.CurrentCellData() > k)
    --ax.CurrentCellData();
  {
    // Sizes move as one step (see MoveColWidths); hidden sizes are
    // re-imposed once the positions agree again.
    HookHold hold(ax.inSizesChanged);
    for (int i = p + 1; i <= L; ++i) {
      ax.SetSize(i - 1, ax.Size(i));
      const int d = ax.map[i];
      ax.SetDisplayOf(d, i - 1);
      ax.map[i - 1] = d;
      if (ax.sel.IsSelected(i)) {
        ax.sel.Put(i - 1, true);
        ax.sel.Put(i, false);
      }
    }
    ax.map[L] = k;
    if (ax.cols) {
      std::unique_ptr<TtsCol> carried = std::move(GridCols->Slot(k));
      GridCols->MoveCols(k + 1, k, L - k);
      carried->DisplayCol = L;
      GridCols->Slot(L) = std::move(carried);
    } else {
      std::unique_ptr<TtsRow> carried = std::move(GridRows->Slot(k));
      const bool carriedChanged = k < int(RowChangedBits.size()) && RowChangedBits[k];
      // Row objects, ids and data-to-display entries move down together.
      GridRows->MoveRows(k + 1, k, L - k);
      for (int j = k; j < L && j + 1 < int(RowChangedBits.size()); ++j)
        RowChangedBits[j] = RowChangedBits[j + 1];
      if (L < int(RowChangedBits.size())) RowChangedBits[L] = carriedChanged;
      for (int j = k; j < L; ++j)
        if (TtsRow* r = GridRows->RowObject(j)) r->DataRow = j;
      GridRows->SetMapIndex(L, L);
      if (carried) carried->DataRow = L;
      GridRows->Slot(L) = std::move(carried);
    }
    // The items now at k..L-1 were k+1..L: their display entries follow.
    for (int j = k; j < L; ++j) {
      const int disp = ax.DisplayOf(j);
      --ax.map[disp];
      const int size = ax.Size(disp);
      const bool shown = ax.ItemVisible(j);
      if (shown && size == 0)
        ax.SetSize(disp, ax.ItemSize(j));
      else if (!shown && size != 0)
        ax.SetSize(disp, 0);
    }
    ax.map[L] = L;
    assert(ax.DisplayOf(L) == L && "the carried item ends at the last data index and position");
    ++ax.removed;
  }
  ax.SizesChanged();
}

// The widths or heights are brought in line once, after the last removal,
// not after each: each pass looks at every column or row.
void TtsBaseGrid::RemoveTrailing(TtsAxis axis, int n) {
  AxisParts ax(*this, axis);
  {
    HookHold hold(ax.inSizesChanged);
    int L = ax.Base() - 1 - ax.removed;
    for (int j = ax.Items(); j > n && j >= 1; --j, --L) RemoveDataItem(axis, j, L);
  }
  ax.SizesChanged();
}

// ----- deleting by data range -----

// What every deletion does once its items are gone and painting is back on.
void TtsBaseGrid::FinishDelete() {
  UpdateScrollBars();
  ShowEditor();
  SelectCurrentRowIfNone(false);
  FlushSelectChanged(false);
  NotifyGridStatus();
}

// Deletes the data items of one axis from the highest down: each is carried
// to the end of the data range (last counts down from the base count - 1, so
// that the insert row of gmEditInsert is carried down with the data rows and
// stays last), its stored values go and its delete event fires.
void TtsBaseGrid::DeleteOne(TtsAxis axis, int k, int last) {
  InvalidateFrom(axis, k);
  RemoveDataItem(axis, k, last);
  if (axis == TtsAxis::Cols) {
    DeleteStoredCols(k, k);
    DoDeleteCol(k, false);
  } else {
    DeleteStoredRows(k, k);
    NotifyDeleteRow(k, false);
  }
}

// After a deletion shrank the count: the current cell moves on from display
// position cur when its item went, back to the insert row when it was there,
// or stays on its data item, now at curData.
void TtsBaseGrid::PlaceCurrentAfterDelete(TtsAxis axis, bool curDeleted, bool curWasInsert, int cur,
                                          int curData) {
  AxisParts ax(*this, axis);
  if (curDeleted) {
    const int from = std::min(std::max(cur, 1), ax.Items());
    if (ax.Items() > 0) {
      ax.MoveToEnterable(from);
    } else if (!ax.cols && InsertRowCount > 0) {
      ChangeCurrentCell(CurCol, RowCount() - 1, true, true);
    }
  } else if (curWasInsert) {
    if (CurRow != RowCount() - 1) ChangeCurrentCell(CurCol, RowCount() - 1, true, true);
  } else if (ax.cols) {
    SetCurrentDataCell(curData, CurDataRow);
  } else {
    SetCurrentDataCell(CurDataCol, curData);
  }
}

// When the last data row goes in gmEditInsert, the insert row is all that
// is left: it is (again) the one insert row and no edit is pending.
void TtsBaseGrid::KeepInsertRow(bool lastDeleted) {
  if (!lastDeleted || GridMode != gmEditInsert) return;
  SetInsertRowCount(1);
  RowEditPending = CellEditPending = false;
}

void TtsBaseGrid::DeleteRange(TtsAxis axis, int a, int b) {
  ModelChange change(*this);
  AxisParts ax(*this, axis);
  if (ax.Items() < a || b < 1) return;
  a = std::max(a, 1);
  b = std::min(b, ax.Items());
  if (b < a) return;
  const int origCurData = ax.CurData();
  const bool curDeleted = origCurData >= a && origCurData <= b;
  const bool curWasInsert = !ax.cols && IsInsertRowShown(CurRow);
  if (curDeleted &&
      !(ax.cols ? CanLeaveCell(-1, CurDataRow, false) : CanLeaveCell(CurDataCol, -1, false)))
    return;
  const bool lastDeleted = !ax.cols && b == Rows();
  HideEditor(heNormal);
  int cur = ax.Cur(), below = 0;
  {
    PaintHold hold(*this);
    int L = ax.Base() - 1;
    for (int j = b; j >= a; --j, --L) {
      if (ax.DisplayOf(j) < cur) --cur;
      if (j < origCurData) ++below;
      DeleteOne(axis, j, L);
    }
    KeepInsertRow(lastDeleted);
    ChangeItemCount(axis, ax.dataCount - (b - a + 1));
    RefreshTopLeft(tlrInPaintLock);
    PlaceCurrentAfterDelete(axis, curDeleted, curWasInsert, cur, origCurData - below);
    ResizeDropDown(GetDropDownCols(), GetDropDownRows());
  }
  FinishDelete();
}

// The insert row, when selected, is not deleted.
void TtsBaseGrid::DeleteSelection(TtsAxis axis) {
  ModelChange change(*this);
  AxisParts ax(*this, axis);
  if (ax.sel.Count == 0) return;
  int start = ax.sel.Last;
  int n = ax.sel.Count;
  if (!ax.cols && start > Rows()) {
    if (n == 1) return;
    start = ax.sel.PrevSelected(start);
    --n;
  }
  const bool curWasInsert = !ax.cols && IsInsertRowShown(CurRow);
  const bool curSelected = ax.sel.IsSelected(ax.Cur()) && !curWasInsert;
  // as for a range: the current cell's pending edit must be finished first
  if (curSelected &&
      !(ax.cols ? CanLeaveCell(-1, CurDataRow, false) : CanLeaveCell(CurDataCol, -1, false)))
    return;
  const bool lastDeleted =
      !ax.cols && (DisplayToDataRow(start) == Rows() || RowSelection.IsSelected(Rows()));
  HideEditor(heNormal);
  int cur = ax.Cur(), curData = ax.CurData();
  {
    PaintHold hold(*this);
    int L = ax.Base() - 1;
    int bound = n;
    for (int d = start; d != -1 && bound-- > 0; d = ax.sel.PrevSelected(d), --L) {
      const int k = ax.map[d];
      if (d < cur) --cur;
      if (k < curData) --curData;
      DeleteOne(axis, k, L);
    }
    KeepInsertRow(lastDeleted);
    ChangeItemCount(axis, ax.dataCount - n);
    // Columns re-apply the view origin before the current cell moves on,
    // rows after it and outside the paint lock's own refresh.
    if (ax.cols) RefreshTopLeft(tlrInPaintLock);
    PlaceCurrentAfterDelete(axis, curSelected, curWasInsert, cur, curData);
    if (!ax.cols) RefreshTopLeft(tlrDirect);
    ResizeDropDown(GetDropDownCols(), GetDropDownRows());
  }
  FinishDelete();
}

// ----- moving -----

void TtsBaseGrid::RebuildVisible(TtsAxis axis) {
  AxisParts ax(*this, axis);
  if (!ax.visible.Materialised) return;
  // A listed insert row stays listed.
  const bool insertListed = !ax.cols && InsertRowCount > 0 && VisibleRows.IsVisible(RowCount() - 1);
  ax.visible.Fill(0, 0);
  ax.visible.VisibleCount = 0;
  for (int p = 1; p <= ax.Items(); ++p)
    if (ax.ItemVisible(ax.map[p])) ax.visible.Add(p);
  if (insertListed) VisibleRows.Add(RowCount() - 1);
}

int TtsBaseGrid::SelectedBetween(TtsAxis axis, int x, int y) const {
  const TtsSelection& sel = axis == TtsAxis::Cols ? ColSelection : RowSelection;
  if (y < x) return sel.CountInRange(y + 1, x);
  if (x < y) return -sel.CountInRange(x, y - 1);
  return 0;
}

namespace {

// One block move over a selection: the moves, the visible-list update and
// the size carried along are the grid's per axis.
struct BlockMover {
  TtsSelection& sel;
  int limit;                            // highest display position that may take part
  std::function<void(int, int)> place;  // move item g to t (display order, list, size)

  // Places the selected items so that they are contiguous in their previous
  // order, with the item dragged from a landing at b plus the number of
  // selected items between.
  void Run(int a, int b) {
    int n = sel.Count;
    auto put = [&](int g, int t) {
      if (g == t) return;
      sel.Put(t, true);
      sel.Put(g, false);
      place(g, t);
    };
    if (b < a) {
      int s = sel.CountInRange(1, b - 1);
      // selected items left of b, nearest first, to b-1, b-2, ...
      for (int t = b - 1, k = 0; k < s; ++k, --t) put(sel.PrevSelected(t + 1), t);
      // the others, left to right, to b, b+1, ...
      for (int t = b, k = 0; k < n - s; ++k, ++t) put(sel.NextSelected(t - 1), t);
    } else {
      int s = sel.CountInRange(b + 1, limit);
      // selected items right of b, nearest first, to b+1, b+2, ...
      for (int t = b + 1, k = 0; k < s; ++k, ++t) put(sel.NextSelected(t - 1), t);
      // the others, right to left, to b, b-1, ...
      for (int t = b, k = 0; k < n - s; ++k, --t) put(sel.PrevSelected(t + 1), t);
    }
  }
};

}  // namespace

// A move keeps the same data cell current; only its display position
// changes. With a selection, the selected items move as a block (an insert
// row's mark is dropped first: it never moves). Above this many selected
// items the visible list is rebuilt once at the end instead of being moved
// along item by item.
constexpr int kRebuildVisibleFrom = 100;

void TtsBaseGrid::MoveItemsTo(TtsAxis axis, int a, int b) {
  ModelChange change(*this);
  AxisParts ax(*this, axis);
  if (a == b || a < 1 || b < 1 || a > ax.Items() || b > ax.Items()) return;
  if (!ax.cols && GridMode == gmEditInsert && InsertRowCount > 0 &&
      RowSelection.IsSelected(RowCount() - 1)) {
    PaintHold hold(*this);
    DeselectRowRange(RowCount() - 1, RowCount() - 1);
  }
  const int curData = ax.CurData();
  const bool curInsert = !ax.cols && IsInsertRowShown(CurRow);
  int toDisplay = b, count = 1;
  if (ax.sel.Count == 0) {
    ax.MoveDisplay(a, b);
    ax.visible.MoveItem(a, b);
    ax.MoveSizes(a, b);
  } else {
    const bool itemByItem = ax.sel.Count < kRebuildVisibleFrom;
    BlockMover m{ax.sel, ax.Items(), [&](int g, int t) {
                   ax.MoveDisplay(g, t);
                   if (itemByItem) ax.visible.MoveItem(g, t);
                   ax.MoveSizes(g, t);
                 }};
    {
      // The visible list follows the display order also when a step fails.
      struct RebuildAtExit {
        TtsBaseGrid& g;
        TtsAxis axis;
        bool on;
        ~RebuildAtExit() {
          if (on) g.RebuildVisible(axis);
        }
      } rebuild{*this, axis, !itemByItem};
      m.Run(a, b);
    }
    toDisplay = ax.sel.First;
    count = ax.sel.Count;
  }
  if (!curInsert && curData >= 1 && curData <= ax.Items()) {
    ax.Cur() = ax.DisplayOf(curData);
    ax.CurData() = curData;
  }
  ax.DoMoved(toDisplay, count, true);
  UpdateScrollBars();
  Invalidate();
}
