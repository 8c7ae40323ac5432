// Deleting and moving columns and rows. A deleted item is first carried to
// the end of the data range with everything that belongs to it (object,
// display position, width or height, selection mark, cell elements and
// their indexes, keep-font entries, changed-row flag), the counts are
// reduced once at the end. Moving changes display positions only.
#include <algorithm>

#include "TSGrid_model.h"

// ----- selected range following a deleted display column or row -----

static void RangeFollowDeleted(int& a, int& b, int p, bool& emptied, bool& changed) {
  int lo = std::min(a, b), hi = std::max(a, b);
  emptied = changed = false;
  if (p > hi) return;
  changed = true;
  if (p < lo) {
    --a;
    --b;
  } else if (lo == hi) {
    emptied = true;
  } else if (b >= a) {
    --b;
  } else {
    --a;
  }
}

void TtsBaseGrid::RangeSelectionColDeleted(int p) {
  if (!(RangeLeft || RangeTop || RangeRight || RangeBottom)) return;
  bool emptied, changed;
  RangeFollowDeleted(RangeLeft, RangeRight, p, emptied, changed);
  if (emptied) RangeLeft = RangeTop = RangeRight = RangeBottom = 0;
  if (changed) MarkSelectChanged(2);
  if (emptied) UpdateSelectionKind();
}

void TtsBaseGrid::RangeSelectionRowDeleted(int p) {
  if (!(RangeLeft || RangeTop || RangeRight || RangeBottom)) return;
  bool emptied, changed;
  RangeFollowDeleted(RangeTop, RangeBottom, p, emptied, changed);
  if (emptied) RangeLeft = RangeTop = RangeRight = RangeBottom = 0;
  if (changed) MarkSelectChanged(2);
  if (emptied) UpdateSelectionKind();
}

// ----- cell elements and keep-font lists -----

static void DropKeepFontCell(std::vector<int>& list, int c, int r) {
  for (size_t i = 0; i + 1 < list.size(); i += 2)
    if (list[i] == c && list[i + 1] == r) {
      list.erase(list.begin() + i, list.begin() + i + 2);
      return;
    }
}

void TtsBaseGrid::RemoveColCellProps(int k) {
  if (k < 0 || k >= int(ColCellIndex.size()) || !ColCellIndex[k]) return;
  std::vector<int> rows(ColCellIndex[k]->begin(), ColCellIndex[k]->end());
  for (int r : rows) {
    if (TtsCellElement* e = CellProps->Find(k, r))
      CellProps->RemoveElement(e);
    else
      RemoveCellIndex(k, r);
    DropKeepFontCell(KeepFontCells, k, r);
  }
  if (k < int(ColCellIndex.size())) ColCellIndex[k].reset();
  InvalidateCellCache();
}

void TtsBaseGrid::RemoveRowCellProps(int k) {
  if (k < 0 || k >= int(RowCellIndex.size()) || !RowCellIndex[k]) return;
  std::vector<int> cols(RowCellIndex[k]->begin(), RowCellIndex[k]->end());
  for (int c : cols) {
    if (TtsCellElement* e = CellProps->Find(c, k))
      CellProps->RemoveElement(e);
    else
      RemoveCellIndex(c, k);
    DropKeepFontCell(KeepFontCells, c, k);
  }
  if (k < int(RowCellIndex.size())) RowCellIndex[k].reset();
  InvalidateCellCache();
}

void TtsBaseGrid::ShiftColCellProps(int k, int last) {
  for (int j = k + 1; j <= last && j < int(ColCellIndex.size()); ++j) {
    if (!ColCellIndex[j]) continue;
    std::vector<int> rows(ColCellIndex[j]->begin(), ColCellIndex[j]->end());
    for (int r : rows) {
      TtsCellElement* e = CellProps->Find(j, r);
      RemoveCellIndex(j, r);
      if (!e) continue;
      CellProps->SetElementCoord(e, j - 1, r);
      AddCellIndex(j - 1, r);
    }
    if (j < int(ColCellIndex.size())) ColCellIndex[j].reset();
  }
}

void TtsBaseGrid::ShiftRowCellProps(int k, int last) {
  for (int j = k + 1; j <= last && j < int(RowCellIndex.size()); ++j) {
    if (!RowCellIndex[j]) continue;
    std::vector<int> cols(RowCellIndex[j]->begin(), RowCellIndex[j]->end());
    for (int c : cols) {
      TtsCellElement* e = CellProps->Find(c, j);
      RemoveCellIndex(c, j);
      if (!e) continue;
      CellProps->SetElementCoord(e, c, j - 1);
      AddCellIndex(c, j - 1);
    }
    if (j < int(RowCellIndex.size())) RowCellIndex[j].reset();
  }
}

void TtsBaseGrid::ShiftKeepFontCols(int k) {
  KeepFontCols.erase(std::remove(KeepFontCols.begin(), KeepFontCols.end(), k), KeepFontCols.end());
  for (int& c : KeepFontCols)
    if (c > k) --c;
  for (size_t i = 0; i + 1 < KeepFontCells.size(); i += 2)
    if (KeepFontCells[i] > k) --KeepFontCells[i];
}

void TtsBaseGrid::ShiftKeepFontRows(int k) {
  KeepFontRows.erase(std::remove(KeepFontRows.begin(), KeepFontRows.end(), k), KeepFontRows.end());
  for (int& r : KeepFontRows)
    if (r > k) --r;
  for (size_t i = 0; i + 1 < KeepFontCells.size(); i += 2)
    if (KeepFontCells[i + 1] > k) --KeepFontCells[i + 1];
}

// ----- repaint from an item to the edge -----

void TtsBaseGrid::InvalidateFromCol(int k) {
  if (!HandleAllocated() || IsInUpdate() || k < 1 || k > Cols()) return;
  int p = DataToDisplayCol(k);
  if (p <= LeftCol())
    Invalidate();
  else
    Rec("InvalidateFromCol " + std::to_string(p));
}

void TtsBaseGrid::InvalidateFromRow(int k) {
  if (!HandleAllocated() || IsInUpdate() || k < 1 || k > Rows()) return;
  int p = DataToDisplayRow(k);
  if (p <= TopRow())
    Invalidate();
  else
    Rec("InvalidateFromRow " + std::to_string(p));
}

// ----- carrying one item to the end of the data range -----

void TtsBaseGrid::RemoveDataCol(int k, int last) {
  const int L = last;
  int p = Col(k)->DisplayCol;
  if (ColSelection.IsSelected(p)) DeselectColRange(p, p);
  RangeSelectionColDeleted(p);
  RemoveColCellProps(k);
  ShiftKeepFontCols(k);
  ShiftColCellProps(k, L);
  if (VisibleCols.Materialised) VisibleCols.MoveItem(p, L);
  if (CurrentCell->DataCol == k)
    ResetCurrentCellValue();
  else if (CurrentCell->DataCol > k)
    --CurrentCell->DataCol;
  {
    // Widths move as one step (see MoveColWidths); hidden widths are
    // re-imposed once the positions agree again.
    HookHold hold(inWidthsChanged_);
    for (int i = p + 1; i <= L; ++i) {
      brimo::TCustomGrid_ts::SetColWidth(i - 1, GetColWidth(i));
      int d = DisplayToDataColMap[i];
      --Col(d)->DisplayCol;
      DisplayToDataColMap[i - 1] = d;
      if (ColSelection.IsSelected(i)) {
        ColSelection.Put(i - 1, true);
        ColSelection.Put(i, false);
      }
    }
    DisplayToDataColMap[L] = k;
    std::unique_ptr<TtsCol> removed = std::move(GridCols->Slot(k));
    GridCols->MoveCols(k + 1, k, L - k);
    for (int j = k + 1; j <= L; ++j) {
      TtsCol* c = Col(j - 1);
      --DisplayToDataColMap[c->DisplayCol];
      int w = GetColWidth(c->DisplayCol);
      if (c->Visible && w == 0)
        brimo::TCustomGrid_ts::SetColWidth(c->DisplayCol, c->Width);
      else if (!c->Visible && w != 0)
        brimo::TCustomGrid_ts::SetColWidth(c->DisplayCol, 0);
    }
    DisplayToDataColMap[L] = L;
    removed->DisplayCol = L;
    GridCols->Slot(L) = std::move(removed);
    ++RemovedCols;
  }
  ColWidthsChanged();
}

void TtsBaseGrid::RemoveDataRow(int k, int last) {
  const int L = last;
  int p = GridRows->MapIndex(k);
  if (RowSelection.IsSelected(p)) DeselectRowRange(p, p);
  RangeSelectionRowDeleted(p);
  RemoveRowCellProps(k);
  ShiftKeepFontRows(k);
  ShiftRowCellProps(k, L);
  if (VisibleRows.Materialised) VisibleRows.MoveItem(p, L);
  if (CurrentCell->DataRow == k)
    ResetCurrentCellValue();
  else if (CurrentCell->DataRow > k)
    --CurrentCell->DataRow;
  {
    HookHold hold(inHeightsChanged_);
    for (int i = p + 1; i <= L; ++i) {
      brimo::TCustomGrid_ts::SetRowHeight(i - 1, brimo::TCustomGrid_ts::GetRowHeight(i));
      int d = DisplayToDataRowMap[i];
      GridRows->SetMapIndex(d, i - 1);
      DisplayToDataRowMap[i - 1] = d;
      if (RowSelection.IsSelected(i)) {
        RowSelection.Put(i - 1, true);
        RowSelection.Put(i, false);
      }
    }
    DisplayToDataRowMap[L] = k;
    std::unique_ptr<TtsRow> removed = std::move(GridRows->Slot(k));
    bool removedChanged = k < int(RowChangedBits.size()) && RowChangedBits[k];
    // Row objects, ids and data-to-display entries move down together.
    GridRows->MoveRows(k + 1, k, L - k);
    for (int j = k; j < L && j + 1 < int(RowChangedBits.size()); ++j)
      RowChangedBits[j] = RowChangedBits[j + 1];
    if (L < int(RowChangedBits.size())) RowChangedBits[L] = removedChanged;
    for (int j = k + 1; j <= L; ++j) {
      if (TtsRow* r = GridRows->RowObject(j - 1)) r->DataRow = j - 1;
      int disp = GridRows->MapIndex(j - 1);
      --DisplayToDataRowMap[disp];
      int h = brimo::TCustomGrid_ts::GetRowHeight(disp);
      bool visible = IsRowVisible(j - 1);
      if (visible && h == 0)
        brimo::TCustomGrid_ts::SetRowHeight(disp, GridRows->GetRowHeight(j - 1));
      else if (!visible && h != 0)
        brimo::TCustomGrid_ts::SetRowHeight(disp, 0);
    }
    DisplayToDataRowMap[L] = L;
    GridRows->SetMapIndex(L, L);
    if (removed) removed->DataRow = L;
    GridRows->Slot(L) = std::move(removed);
    ++RemovedRows;
  }
  RowHeightsChanged();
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

void TtsBaseGrid::DeleteCols(int a, int b) {
  if (Cols() < a || b < 1) return;
  a = std::max(a, 1);
  b = std::min(b, Cols());
  if (b < a) return;
  const int origCurData = CurDataCol;
  const bool curDeleted = origCurData >= a && origCurData <= b;
  if (curDeleted && !CanLeaveCell(-1, CurDataRow, false)) return;
  HideEditor(false);
  int cur = CurCol, below = 0;
  {
    PaintHold hold(*this);
    int L = ColCount() - 1;
    for (int j = b; j >= a; --j, --L) {
      InvalidateFromCol(j);
      if (Col(j)->DisplayCol < cur) --cur;
      if (j < origCurData) ++below;
      RemoveDataCol(j, L);
      DeleteStoredCols(j, j);
      DoDeleteCol(j, false);
    }
    ChangeColCount(DataColCount - (b - a + 1));
    RefreshTopLeft(false);
    if (curDeleted) {
      if (Cols() > 0)
        MoveToEnterableCol(std::min(std::max(cur, 1), Cols()), false, SkipsReadOnly());
    } else {
      SetCurrentDataCell(origCurData - below, CurDataRow);
    }
    Rec("ResizeDropDown");
  }
  FinishDelete();
}

// The insert row of gmEditInsert stays last: it is carried down with the
// data rows (L starts at the base row count - 1) and is current again when
// it was.
void TtsBaseGrid::DeleteRows(int a, int b) {
  if (Rows() < a || b < 1) return;
  a = std::max(a, 1);
  b = std::min(b, Rows());
  if (b < a) return;
  const int origCurData = CurDataRow;
  const bool curDeleted = origCurData >= a && origCurData <= b;
  const bool curWasInsert = IsInsertRow(CurRow);
  if (curDeleted && !CanLeaveCell(CurDataCol, -1, false)) return;
  const bool lastDeleted = b == Rows();
  HideEditor(false);
  int cur = CurRow, below = 0;
  {
    PaintHold hold(*this);
    int L = RowCount() - 1;
    for (int j = b; j >= a; --j, --L) {
      InvalidateFromRow(j);
      if (GridRows->MapIndex(j) < cur) --cur;
      if (j < origCurData) ++below;
      RemoveDataRow(j, L);
      DeleteStoredRows(j, j);
      NotifyDeleteRow(j, false);
    }
    if (lastDeleted && GridMode == gmEditInsert) {
      SetInsertRowCount(1);
      RowEditPending = CellEditPending = false;
    }
    ChangeRowCount(DataRowCount - (b - a + 1));
    RefreshTopLeft(false);
    if (curDeleted) {
      if (Rows() > 0)
        MoveToEnterableRow(cur, false, IsSingleRowListMode(), SkipsReadOnly());
      else if (InsertRowCount > 0)
        ChangeCurrentCell(CurCol, RowCount() - 1, true, true);
    } else if (curWasInsert) {
      if (CurRow != RowCount() - 1) ChangeCurrentCell(CurCol, RowCount() - 1, true, true);
    } else {
      SetCurrentDataCell(CurDataCol, origCurData - below);
    }
    Rec("ResizeDropDown");
  }
  FinishDelete();
}

// ----- deleting the selection -----

void TtsBaseGrid::DeleteSelectedCols() {
  if (ColSelection.Count == 0) return;
  const int n = ColSelection.Count;
  const bool curSelected = ColSelection.IsSelected(CurCol);
  int cur = CurCol, curData = CurDataCol;
  {
    PaintHold hold(*this);
    int L = ColCount() - 1;
    int bound = n;
    for (int d = ColSelection.Last; d != -1 && bound-- > 0; d = ColSelection.PrevSelected(d), --L) {
      int h = DisplayToDataCol(d);
      InvalidateFromCol(h);
      if (d < cur) --cur;
      if (h < curData) --curData;
      RemoveDataCol(h, L);
      DeleteStoredCols(h, h);
      DoDeleteCol(h, false);
    }
    ChangeColCount(DataColCount - n);
    RefreshTopLeft(false);
    if (curSelected) {
      if (Cols() > 0)
        MoveToEnterableCol(std::min(std::max(cur, 1), Cols()), false, SkipsReadOnly());
    } else {
      SetCurrentDataCell(curData, CurDataRow);
    }
    Rec("ResizeDropDown");
  }
  FinishDelete();
}

void TtsBaseGrid::DeleteSelectedRows() {
  if (RowSelection.Count == 0) return;
  int start = RowSelection.Last;
  int n = RowSelection.Count;
  if (start > Rows()) {  // the insert row is selected: it stays
    if (n == 1) return;
    start = RowSelection.PrevSelected(start);
    --n;
  }
  const bool curSelected = RowSelection.IsSelected(CurRow) && !IsInsertRow(CurRow);
  const bool curWasInsert = IsInsertRow(CurRow);
  const bool lastDeleted = DisplayToDataRow(start) == Rows() || RowSelection.IsSelected(Rows());
  int cur = CurRow, curData = CurDataRow;
  {
    PaintHold hold(*this);
    int L = RowCount() - 1;
    int bound = n;
    for (int d = start; d != -1 && bound-- > 0; d = RowSelection.PrevSelected(d), --L) {
      int h = DisplayToDataRow(d);
      InvalidateFromRow(h);
      if (d < cur) --cur;
      if (h < curData) --curData;
      RemoveDataRow(h, L);
      DeleteStoredRows(h, h);
      NotifyDeleteRow(h, false);
    }
    if (lastDeleted && GridMode == gmEditInsert) {
      SetInsertRowCount(1);
      RowEditPending = CellEditPending = false;
    }
    ChangeRowCount(DataRowCount - n);
    if (curSelected) {
      int from = cur;
      if (IsInsertRow(from)) --from;
      if (Rows() > 0)
        MoveToEnterableRow(std::max(from, 1), false, IsSingleRowListMode(), SkipsReadOnly());
      else if (InsertRowCount > 0)
        ChangeCurrentCell(CurCol, RowCount() - 1, true, true);
    } else if (curWasInsert) {
      if (CurRow != RowCount() - 1) ChangeCurrentCell(CurCol, RowCount() - 1, true, true);
    } else {
      SetCurrentDataCell(CurDataCol, curData);
    }
    RefreshTopLeft(true);
    Rec("ResizeDropDown");
  }
  FinishDelete();
}

// ----- moving -----

void TtsBaseGrid::RebuildVisibleCols() {
  if (!VisibleCols.Materialised) return;
  VisibleCols.Fill(0, 0);
  VisibleCols.VisibleCount = 0;
  for (int p = 1; p <= Cols(); ++p)
    if (Col(DisplayToDataCol(p))->Visible) VisibleCols.Add(p);
}

void TtsBaseGrid::RebuildVisibleRows() {
  if (!VisibleRows.Materialised) return;
  bool insertListed = InsertRowCount > 0 && VisibleRows.IsVisible(RowCount() - 1);
  VisibleRows.Fill(0, 0);
  VisibleRows.VisibleCount = 0;
  for (int p = 1; p <= Rows(); ++p)
    if (IsRowVisible(DisplayToDataRow(p))) VisibleRows.Add(p);
  if (insertListed) VisibleRows.Add(RowCount() - 1);
}

int TtsBaseGrid::SelectedColsBetween(int x, int y) const {
  if (y < x) return SelectedColCount(y + 1, x);
  if (x < y) return -SelectedColCount(x, y - 1);
  return 0;
}

int TtsBaseGrid::SelectedRowsBetween(int x, int y) const {
  if (y < x) return SelectedRowCount(y + 1, x);
  if (x < y) return -SelectedRowCount(x, y - 1);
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

// A move keeps the same data cell current; only its display position changes.
void TtsBaseGrid::MoveColsTo(int a, int b) {
  if (a == b || a < 1 || b < 1 || a > Cols() || b > Cols()) return;
  int curData = CurDataCol;
  int toDisplay = b, count = 1;
  if (ColSelection.Count == 0) {
    MoveColDisplay(a, b);
    UpdateVisibleCols(a, b);
    MoveColWidths(a, b);
  } else {
    const int n = ColSelection.Count;
    BlockMover m{ColSelection, ColCount() - 1, [&](int g, int t) {
                   MoveColDisplay(g, t);
                   if (n < 100) UpdateVisibleCols(g, t);
                   MoveColWidths(g, t);
                 }};
    try {
      m.Run(a, b);
    } catch (...) {
      if (n >= 100) RebuildVisibleCols();
      throw;
    }
    if (n >= 100) RebuildVisibleCols();
    toDisplay = ColSelection.First;
    count = ColSelection.Count;
  }
  if (curData >= 1 && curData <= Cols()) {
    CurCol = DataToDisplayCol(curData);
    CurDataCol = curData;
  }
  DoColMoved(toDisplay, count, true);
  UpdateScrollBars();
  Invalidate();
}

void TtsBaseGrid::MoveRowsTo(int a, int b) {
  if (a == b || a < 1 || b < 1 || a > Rows() || b > Rows()) return;
  if (GridMode == gmEditInsert && InsertRowCount > 0 && RowSelection.IsSelected(RowCount() - 1)) {
    ChangePaintLock(false);
    DeselectRowRange(RowCount() - 1, RowCount() - 1);
    ChangePaintLock(true);
  }
  int curData = CurDataRow;
  bool curInsert = IsInsertRow(CurRow);
  int toDisplay = b, count = 1;
  if (RowSelection.Count == 0) {
    MoveRowDisplay(a, b);
    UpdateVisibleRows(a, b);
    MoveRowHeights(a, b);
  } else {
    const int n = RowSelection.Count;
    BlockMover m{RowSelection, Rows(), [&](int g, int t) {
                   MoveRowDisplay(g, t);
                   if (n < 100) UpdateVisibleRows(g, t);
                   MoveRowHeights(g, t);
                 }};
    m.Run(a, b);
    if (n >= 100) RebuildVisibleRows();
    toDisplay = RowSelection.First;
    count = RowSelection.Count;
  }
  if (!curInsert && curData >= 1 && curData <= Rows()) {
    CurRow = DataToDisplayRow(curData);
    CurDataRow = curData;
  }
  DoRowMoved(toDisplay, count, true);
  UpdateScrollBars();
  Invalidate();
}

// ----- count shrinking -----

// The widths or heights are brought in line once, after the last removal,
// not after each: each pass looks at every column or row.
void TtsBaseGrid::RemoveTrailingCols(int n) {
  {
    HookHold hold(inWidthsChanged_);
    int L = ColCount() - 1 - RemovedCols;
    for (int j = Cols(); j > n && j >= 1; --j, --L) RemoveDataCol(j, L);
  }
  ColWidthsChanged();
}

void TtsBaseGrid::RemoveTrailingRows(int n) {
  {
    HookHold hold(inHeightsChanged_);
    int L = RowCount() - 1 - RemovedRows;
    for (int j = Rows(); j > n && j >= 1; --j, --L) RemoveDataRow(j, L);
  }
  RowHeightsChanged();
}
