// The select operations of the grid (rows, columns, clearing one kind for
// another), the select-changed queue and the dispatch of the published
// events. A selection change draws at once only the rows or columns on
// screen whose state changes; positions off screen change without drawing.
#include <algorithm>

#include "TSGrid_draw.h"

namespace {
// The paint lock taken around a selection repaint when the selection has
// its own colour; the window is updated after the release, exceptions too.
class SelectionPaintHold {
 public:
  explicit SelectionPaintHold(TtsBaseGrid& g) : g_(g), held_(g.UsesSelectionColor()) {
    if (held_) g_.ChangePaintLock(false);
  }
  ~SelectionPaintHold() {
    if (!held_) return;
    g_.ChangePaintLock(true);
    g_.Update();
  }
  SelectionPaintHold(const SelectionPaintHold&) = delete;
  SelectionPaintHold& operator=(const SelectionPaintHold&) = delete;

 private:
  TtsBaseGrid& g_;
  bool held_;
};

constexpr uint8_t KindBit(TtsSelectionKind s) { return uint8_t(1u << s); }
}  // namespace

// Whether a display row is on screen: a fixed row, or a scrollable row from
// the top row to the last visible row.
static bool RowOnScreen(const TtsBaseGrid& g, int r) {
  if (r < 1) return false;
  if (r < g.FixedDisplayRows()) return true;
  return r >= g.TopRow() && r <= g.LastVisibleRow();
}

static bool ColOnScreen(const TtsBaseGrid& g, int c) {
  if (c < 1) return false;
  if (c < g.FixedDisplayCols()) return true;
  return c >= g.LeftCol() && c <= g.LastVisibleCol();
}

// Draws every selected row on screen unselected and deselects all rows.
static void ClearAllRows(TtsBaseGrid& g, int keepRow) {
  std::vector<int> shown;
  for (int r = g.RowSelection.First; r >= 1 && r <= g.RowSelection.Last; ++r)
    if (r != keepRow && g.RowSelection.IsSelected(r) && RowOnScreen(g, r)) shown.push_back(r);
  if (g.RowSelection.Count > 0) g.DeselectRowRange(1, g.RowCount() - 1);
  for (int r : shown) g.DrawRowNow(r, false, nullptr);
}

// keep: the kinds (bits of TtsSelectionKind) that stay; every other kind in
// force is drawn unselected where it shows and cleared.
void TtsBaseGrid::ClearOtherSelections(uint8_t keep, bool update) {
  auto kind = TtsSelectionKind(SelectionKind);
  if (kind == selNone || (keep & KindBit(kind))) return;
  {
    SelectionPaintHold hold(*this);
    if (kind == selCols) {
      std::vector<int> shown;
      for (int c = ColSelection.First; c >= 1 && c <= ColSelection.Last; ++c)
        if (ColSelection.IsSelected(c) && ColOnScreen(*this, c)) shown.push_back(c);
      ColSelection.Clear();
      MarkSelectChanged(pslCols);
      for (int c : shown) DrawHeadingNow(c, 3, nullptr, false);
    } else if (kind == selRows) {
      ClearAllRows(*this, -1);
    } else {
      int l = std::min(RangeLeft, RangeRight), rgt = std::max(RangeLeft, RangeRight);
      int t = std::min(RangeTop, RangeBottom), b = std::max(RangeTop, RangeBottom);
      RangeLeft = RangeTop = RangeRight = RangeBottom = 0;
      MarkSelectChanged(pslRange);
      SelectionKind = selNone;
      DrawRangeNow(l, t, rgt, b, nullptr, false, brimo::Rect{});
    }
    SelectionKind = selNone;
  }
  if (update) Update();
}

// Selects (deselects) the rows first..last that are on screen run by run
// and draws each changed run at once; rows off screen change undrawn.
static void UpdateRowRuns(TtsBaseGrid& g, int first, int last, bool select) {
  auto apply = [&](int a, int b) {
    if (select)
      g.SelectRowRange(a, b);
    else
      g.DeselectRowRange(a, b);
  };
  int r = first;
  while (r <= last) {
    int end = r;
    if (!RowOnScreen(g, r)) {
      // a stretch off screen changes in one step, undrawn
      while (end + 1 <= last && !RowOnScreen(g, end + 1)) ++end;
      apply(r, end);
    } else if (g.RowSelection.IsSelected(r) != select) {
      while (end + 1 <= last && RowOnScreen(g, end + 1) &&
             g.RowSelection.IsSelected(end + 1) != select)
        ++end;
      apply(r, end);
      for (int i = r; i <= end; ++i)
        if (g.IsRowVisible(g.DisplayToDataRow(i))) g.DrawRowNow(i, select, nullptr);
    }
    r = end + 1;
  }
}

// Selecting from the top through at least the last visible row while a
// selection is in force turns every cell on screen selected.
static bool SelectsWholeView(const TtsBaseGrid& g, int from, int to, bool select) {
  if (!select || g.SelectionKind == selNone || to < g.LastVisibleRow()) return false;
  return !(from >= 2 && (from > g.TopRow() || g.EffectiveFixedRows() > 0));
}

// Rows replace the selection in force: with rows selected the unselected
// ones on screen are drawn selected; with columns or a cell range the other
// kind is cleared and the whole area on screen drawn selected in one go,
// the headings of the columns that were selected drawn unselected.
static void SelectOverWholeView(TtsBaseGrid& g, int from, int to, bool byUser) {
  if (g.SelectionKind == selRows) {
    g.FlushSelectChanged(byUser);
    UpdateRowRuns(g, from, to, true);
    return;
  }
  std::vector<int> headings;
  if (g.SelectionKind == selCols) {
    for (int c = g.ColSelection.First; c >= 1 && c <= g.ColSelection.Last; ++c)
      if (g.ColSelection.IsSelected(c) && ColOnScreen(g, c)) headings.push_back(c);
    g.ColSelection.Clear();
    g.MarkSelectChanged(pslCols);
  } else {
    g.RangeLeft = g.RangeTop = g.RangeRight = g.RangeBottom = 0;
    g.MarkSelectChanged(pslRange);
  }
  g.SelectionKind = selNone;
  g.FlushSelectChanged(byUser);
  g.SelectRowRange(from, to);
  for (int c : headings) g.DrawHeadingNow(c, 1, nullptr, false);
  const int lastCol = g.LastVisibleCol(), lastRow = g.LastVisibleRow();
  if (g.EffectiveFixedRows() > 0)
    g.DrawRangeNow(0, 1, lastCol, std::min(g.EffectiveFixedRows(), lastRow), nullptr, true,
                   brimo::Rect{});
  const int first = std::max(int(g.TopRow()), g.FixedDisplayRows());
  if (first <= lastRow) g.DrawRangeNow(0, first, lastCol, lastRow, nullptr, true, brimo::Rect{});
}

static void SelectRowsBy(TtsBaseGrid& g, int from, int to, bool select, bool byUser) {
  if (g.RowSelectMode == rsNone) return;
  if (!select && g.IsSingleRowListMode()) return;
  if (from > g.RowCount() - 1 || to <= 0) return;
  if (!select && g.SelectionKind != selRows) return;
  from = std::max(from, 1);
  to = std::min(to, g.Rows());
  if (to < from) return;
  bool single = g.RowSelectMode == rsSingle;
  if (single && select && from != to) return;
  if (!g.CanLeaveCell(-1, -1, false)) return;
  {
    SelectionPaintHold hold(g);
    g.HideEditor(heNormal);
    g.HideFocus(false);
    if (single && select && from != g.CurRow && g.SelectionKind == selRows &&
        g.RowSelection.IsSelected(g.CurRow)) {
      g.DeselectRowRange(g.CurRow, g.CurRow);
      if (RowOnScreen(g, g.CurRow)) g.DrawRowNow(g.CurRow, false, nullptr);
    }
    if (SelectsWholeView(g, from, to, select)) {
      SelectOverWholeView(g, from, to, byUser);
    } else {
      g.ClearOtherSelections(KindBit(selRows), false);
      g.FlushSelectChanged(byUser);
      UpdateRowRuns(g, from, to, select);
    }
    if (single && select && from != g.CurRow) {
      g.RepaintRowBar(g.CurRow);
      g.ChangeCurrentCell(g.CurCol, from, false, false);
      g.DrawSelectedRowIndicator(from);
    }
  }
  g.ShowEditor();
  g.ShowFocus(false);
  g.NotifyCellChanged();
  g.SelectCurrentRowIfNone(false);
  g.FlushSelectChanged(byUser);
  g.NotifyGridStatus();
}

void TtsBaseGrid::SelectRows(int first, int last, bool select) {
  SelectRowsBy(*this, first, last, select, false);
}

void TtsBaseGrid::SelectAllRows(bool toggle) {
  if (RowSelectMode != rsMulti || !CanLeaveCell(-1, -1, true)) return;
  HideEditor(heNormal);
  bool select = true;
  if (toggle) SetMouseStatus(msAllRowsSelect);
  ScopeExit reset([this, toggle] {
    if (toggle) SetMouseStatus(msNone);
  });
  if (toggle) {
    int visibleDataRows = VisibleRows.Count() - (InsertRowCount > 0 ? 1 : 0);
    select = visibleDataRows != RowSelection.Count;
  }
  SelectRowsBy(*this, 1, Rows(), select, true);
}

void TtsBaseGrid::SelectRowsFromAnchor(int displayRow) {
  int anchor = CurRow;
  if (displayRow < 1 || displayRow >= RowCount()) return;
  SelectionPaintHold hold(*this);
  if (RowSelection.IsSelected(anchor)) {
    int a = std::min(anchor, displayRow), b = std::max(anchor, displayRow);
    for (int r = RowSelection.First; r >= 1 && r <= RowSelection.Last; ++r)
      if (RowSelection.IsSelected(r) && (r < a || r > b)) {
        DeselectRowRange(r, r);
        if (RowOnScreen(*this, r)) DrawRowNow(r, false, nullptr);
      }
    UpdateRowRuns(*this, a, b, true);
  } else {
    // Every selected row is deselected; only those on screen are drawn.
    ClearAllRows(*this, -1);
    if (displayRow != CurRow) {
      RepaintRowBar(CurRow);
      ChangeCurrentCell(CurCol, displayRow, false, false);
      DrawRowIndicator(displayRow);
      NotifyCellChanged();
    }
  }
  if (RowSelection.Count > 0) SelectionKind = selRows;
}

void TtsBaseGrid::SelectCols(int first, int last, bool select) {
  if (ColSelectMode == csNone || first > ColCount() - 1 || last < 1) return;
  if (!select && SelectionKind != selCols) return;
  first = std::max(first, 1);
  last = std::min(last, ColCount() - 1);
  if (last < first || !CanLeaveCell(-1, -1, false)) return;
  HideEditor(heNormal);
  ClearOtherSelections(KindBit(selCols), true);
  FlushSelectChanged(false);
  int c = first;
  while (c <= last) {
    if (ColSelection.IsSelected(c) == select) {
      ++c;
      continue;
    }
    int end = c;
    while (end + 1 <= last && ColSelection.IsSelected(end + 1) != select) ++end;
    if (select)
      SelectColRange(c, end);
    else
      DeselectColRange(c, end);
    for (int i = c; i <= end; ++i)
      if (ColOnScreen(*this, i)) DrawHeadingNow(i, 3, nullptr, select);
    c = end + 1;
  }
  ShowEditor();
  SelectCurrentRowIfNone(false);
  FlushSelectChanged(false);
  NotifyGridStatus();
}

void TtsBaseGrid::SelectCurrentRowIfNone(bool deferred) {
  if (!IsSingleRowListMode()) return;
  if (SelectionKind == selNone || (SelectionKind == selRows && !RowSelection.IsSelected(CurRow)))
    SelectOnlyRow(CurRow, deferred);
}

void TtsBaseGrid::SelectOnlyRow(int row, bool deferred) {
  if (RowCount() < 2) return;
  if (row < 1 || row > RowCount() - 1) row = 1;
  int oldRow = CurRow;
  {
    SelectionPaintHold hold(*this);
    std::vector<int> shown;
    for (int r = RowSelection.First; r >= 1 && r <= RowSelection.Last; ++r)
      if (r != row && RowSelection.IsSelected(r) && RowOnScreen(*this, r)) shown.push_back(r);
    if (RowSelection.Count > 0) DeselectRowRange(1, RowCount() - 1);
    ClearOtherSelections(KindBit(selRows), false);
    SelectRowRange(row, row);
    if (row != CurRow) ChangeCurrentCell(CurCol, row, false, false);
    for (int r : shown) {
      if (deferred)
        InvalidateRow(r);
      else
        DrawRowNow(r, false, nullptr);
    }
    if (deferred)
      InvalidateRow(row);
    else if (RowOnScreen(*this, row))
      DrawRowNow(row, true, nullptr);
    if (oldRow != CurRow) {
      // the new row's indicator came with its row
      if (deferred)
        InvalidateCell(0, oldRow);
      else
        RepaintRowBar(oldRow);
    }
  }
  NotifyCellChanged();
}

int TtsBaseGrid::GetCurrentDataRow() const {
  return CurRow <= 0 || CurRow >= RowCount() ? 0 : DisplayToDataRow(CurRow);
}

int TtsBaseGrid::GetCurrentDataCol() const {
  return CurCol <= 0 || CurCol >= ColCount() ? 0 : DisplayToDataCol(CurCol);
}

// Data rows 1 to the last only: row 0 is the heading.
void TtsBaseGrid::SetCurrentDataRow(int dataRow) {
  if (dataRow < 1 || dataRow > RowCount() - 1) return;
  SetCurrentDisplayCell(CurCol, DataToDisplayRow(dataRow));
}

void TtsBaseGrid::SetCurrentDisplayCell(int col, int row) {
  if (col == CurCol && row == CurRow) return;
  if (!CanLeaveCell(DisplayToDataCol(col), DisplayToDataRow(row), false)) return;
  HideEditor(heNormal);
  HideFocus(false);
  if (row == CurRow) {
    ChangeCurrentCell(col, row, false, false);
  } else {
    int old = CurRow;
    if (IsSingleRowListMode() && RowSelection.IsSelected(old)) {
      DeselectRowRange(old, old);
      if (RowOnScreen(*this, old)) DrawRowNow(old, false, nullptr);
    }
    RepaintRowBar(old);
    ChangeCurrentCell(col, row, false, false);
    if (RowSelection.IsSelected(row))
      DrawSelectedRowIndicator(row);
    else
      DrawRowIndicator(row);
  }
  ShowEditor();
  ShowFocus(false);
  NotifyCellChanged();
  SelectCurrentRowIfNone(false);
  FlushSelectChanged(false);
}

// ----- select-changed queue -----

void TtsBaseGrid::FireSelectChangedIfPending(TtsSelectChange slot, bool byUser) {
  if (!PendingSelChanged[slot]) return;
  PendingSelChanged[slot] = false;
  DoSelectChanged(slot, byUser);
}

void TtsBaseGrid::FlushSelectChanged(bool byUser) {
  for (TtsSelectChange t : {pslRows, pslCols, pslRange}) FireSelectChangedIfPending(t, byUser);
}

void TtsBaseGrid::NotifyGridStatus() {
  if (SelectionKind == LastNotifiedKind) return;
  uint8_t old = LastNotifiedKind;
  LastNotifiedKind = SelectionKind;
  DoGridStatusChanged(old, SelectionKind);
}

// ----- event dispatch -----

void TtsBaseGrid::DoColChanged(int oldCol) {
  if (OnColChanged && CanFireEvents()) OnColChanged(oldCol, CurDataCol);
}

void TtsBaseGrid::DoRowChanged(int oldRow, int newRow) {
  if (OnRowChanged && CanFireEvents()) OnRowChanged(oldRow, newRow);
}

void TtsBaseGrid::DoCellChanged(int oldCol, int newCol, int oldRow, int newRow) {
  if (OnCellChanged && CanFireEvents()) OnCellChanged(oldCol, newCol, oldRow, newRow);
}

void TtsBaseGrid::DoSelectChanged(int selectType, bool byUser) {
  if (OnSelectChanged && CanFireEvents()) OnSelectChanged(selectType, byUser);
}

void TtsBaseGrid::DoGridStatusChanged(int oldStatus, int newStatus) {
  if (OnGridStatusChanged) OnGridStatusChanged(oldStatus, newStatus);
}

void TtsBaseGrid::SetMouseStatus(int status) {
  if (status == MouseStatus) return;
  int old = MouseStatus;
  MouseStatus = status;
  DoMouseStatusChanged(old, status);
}

void TtsBaseGrid::DoMouseStatusChanged(int oldStatus, int newStatus) {
  if (OnMouseStatusChanged) OnMouseStatusChanged(oldStatus, newStatus);
}

void TtsBaseGrid::DoColCountChanged(int oldCount, int newCount) {
  if (OnColCountChanged && CanFireEvents()) OnColCountChanged(oldCount, newCount);
}

void TtsBaseGrid::DoRowCountChanged(int oldCount, int newCount) {
  if (OnRowCountChanged && CanFireEvents()) OnRowCountChanged(oldCount, newCount);
}

void TtsBaseGrid::DoColResized(int dataCol) {
  if (OnColResized && CanFireEvents()) OnColResized(dataCol);
}

void TtsBaseGrid::DoRowResized(int dataRow) {
  if (OnRowResized && CanFireEvents()) OnRowResized(dataRow);
}

void TtsBaseGrid::DoTopLeftChanged(int oldCol, int oldRow, int newCol, int newRow, bool byUser) {
  if (OnTopLeftChanged && CanFireEvents()) OnTopLeftChanged(oldCol, oldRow, newCol, newRow, byUser);
}

void TtsBaseGrid::DoColMoved(int to, int count, bool byUser) {
  if (OnColMoved && CanFireEvents()) OnColMoved(to, count, byUser);
}

void TtsBaseGrid::DoRowMoved(int to, int count, bool byUser) {
  if (OnRowMoved && CanFireEvents()) OnRowMoved(to, count, byUser);
}

void TtsBaseGrid::DoDeleteCol(int dataCol, bool byUser) {
  if (OnDeleteCol && CanFireEvents()) OnDeleteCol(dataCol, byUser);
}

void TtsBaseGrid::NotifyDeleteRow(int dataRow, bool byUser) {
  if (OnDeleteRow && CanFireEvents()) OnDeleteRow(dataRow, byUser);
}

// The current cell moved to another data cell: column, row, then cell.
void TtsBaseGrid::NotifyCellChanged() {
  int oldCol = NotifiedDataCol, oldRow = NotifiedDataRow;
  if (oldCol == CurDataCol && oldRow == CurDataRow) return;
  NotifiedDataCol = CurDataCol;
  NotifiedDataRow = CurDataRow;
  if (oldCol != CurDataCol && GridMode != gmListBox) DoColChanged(oldCol);
  if (oldRow != CurDataRow) DoRowChanged(oldRow, CurDataRow);
  DoCellChanged(oldCol, CurDataCol, oldRow, CurDataRow);
}

// ----- select modes -----

void TtsBaseGrid::SetRowSelectMode(TtsRowSelectMode m) {
  if (m == RowSelectMode || (IsComboGrid && !IsDesignGrid())) return;
  HideEditor(heForced);
  RowSelectMode = m;
  if (SelectionKind == selRows) {
    SelectionPaintHold hold(*this);
    if (m == rsNone) {
      ClearAllRows(*this, -1);
    } else if (m == rsSingle) {
      bool currentSelected = RowSelection.IsSelected(CurRow);
      ClearAllRows(*this, currentSelected ? CurRow : -1);
      if (currentSelected) SelectRowRange(CurRow, CurRow);
    }
  }
  ShowEditor();
  SelectCurrentRowIfNone(false);
  FlushSelectChanged(false);
  NotifyGridStatus();
}

void TtsBaseGrid::SetSelectFixed(bool on) {
  SelectFixed = on;
  if (!on && EffectiveFixedRows() > 0) {
    {
      SelectionPaintHold hold(*this);
      std::vector<int> shown;
      for (int r = 1; r <= std::min(EffectiveFixedRows(), RowCount() - 1); ++r)
        if (RowSelection.IsSelected(r)) shown.push_back(r);
      DeselectRowRange(1, EffectiveFixedRows());
      for (int r : shown) DrawRowNow(r, false, nullptr);
    }
    if (IsSingleRowListMode() && CurRow >= 1 && CurRow <= EffectiveFixedRows())
      MoveToEnterableRow(CurRow, true, true, SkipsReadOnly());
  }
  SelectCurrentRowIfNone(false);
  FlushSelectChanged(false);
  NotifyGridStatus();
}
