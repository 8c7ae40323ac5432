// The select operations of the grid (rows, columns, clearing one kind for
// another), the select-changed queue and the dispatch of the published
// events. A selection change draws at once only the rows or columns on
// screen whose state changes; positions off screen change without drawing.
#include <algorithm>

#include "TSGrid_axis.h"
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

constexpr uint8_t KindBit(TtsGridStatus s) { return uint8_t(1u << s); }
}  // namespace

// DrawHeadingNow's kind for the heading and the column's cells below it.
constexpr int kHeadingAndCells = 3;

bool TtsBaseGrid::ItemOnScreen(TtsAxis axis, int display) const {
  const bool cols = axis == TtsAxis::Cols;
  if (display < 1) return false;
  if (display < (cols ? FixedDisplayCols() : FixedDisplayRows())) return true;
  return display >= (cols ? LeftCol() : TopRow()) &&
         display <= (cols ? LastVisibleCol() : LastVisibleRow());
}

void TtsBaseGrid::DrawItemNow(TtsAxis axis, int display, bool selected) {
  if (axis == TtsAxis::Cols)
    DrawHeadingNow(display, kHeadingAndCells, nullptr, selected);
  else
    DrawRowNow(display, selected, nullptr);
}

void TtsBaseGrid::ClearAxisSelection(TtsAxis axis, int keep) {
  AxisParts ax(*this, axis);
  std::vector<int> shown;
  for (int p = ax.sel.First; p >= 1 && p <= ax.sel.Last; ++p)
    if (p != keep && ax.sel.IsSelected(p) && ItemOnScreen(axis, p)) shown.push_back(p);
  if (ax.sel.Count > 0) ax.Deselect(1, ax.Base() - 1);
  for (int p : shown) DrawItemNow(axis, p, false);
}

// keep: the kinds (bits of TtsGridStatus) that stay; every other kind in
// force is drawn unselected where it shows and cleared.
void TtsBaseGrid::ClearOtherSelections(uint8_t keep, bool update) {
  auto kind = TtsGridStatus(SelectionKind);
  if (kind == gsNone || (keep & KindBit(kind))) return;
  {
    SelectionPaintHold hold(*this);
    if (kind == gsColsSelected || kind == gsRowsSelected) {
      ClearAxisSelection(kind == gsColsSelected ? TtsAxis::Cols : TtsAxis::Rows, -1);
    } else {
      const int l = RangeLeft, t = RangeTop, rgt = RangeRight, b = RangeBottom;
      ClearRangeSelection();
      DrawRangeNow(l, t, rgt, b, nullptr, false, brimo::Rect{});
    }
    SelectionKind = gsNone;
  }
  if (update) Update();
}

void TtsBaseGrid::UpdateSelectionRuns(TtsAxis axis, int first, int last, bool select) {
  AxisParts ax(*this, axis);
  auto apply = [&](int a, int b) {
    if (select)
      ax.Select(a, b);
    else
      ax.Deselect(a, b);
  };
  int p = first;
  while (p <= last) {
    int end = p;
    if (!ItemOnScreen(axis, p)) {
      while (end + 1 <= last && !ItemOnScreen(axis, end + 1)) ++end;
      apply(p, end);
    } else if (ax.sel.IsSelected(p) != select) {
      while (end + 1 <= last && ItemOnScreen(axis, end + 1) && ax.sel.IsSelected(end + 1) != select)
        ++end;
      apply(p, end);
      for (int i = p; i <= end; ++i)
        if (ax.Shows(ax.DataAt(i))) DrawItemNow(axis, i, select);
    }
    p = end + 1;
  }
}

// Selecting from the top through at least the last visible row while a
// selection is in force turns every cell on screen selected.
static bool SelectsWholeView(const TtsBaseGrid& g, int from, int to, bool select) {
  if (!select || g.SelectionKind == gsNone || to < g.LastVisibleRow()) return false;
  return !(from >= 2 && (from > g.TopRow() || g.EffectiveFixedRows() > 0));
}

// Rows replace the selection in force: with rows selected the unselected
// ones on screen are drawn selected; with columns or a cell range the other
// kind is cleared and the whole area on screen drawn selected in one go,
// the headings of the columns that were selected drawn unselected.
static void SelectOverWholeView(TtsBaseGrid& g, int from, int to, bool byUser) {
  if (g.SelectionKind == gsRowsSelected) {
    g.FlushSelectChanged(byUser);
    g.UpdateSelectionRuns(TtsAxis::Rows, from, to, true);
    return;
  }
  std::vector<int> headings;
  if (g.SelectionKind == gsColsSelected) {
    for (int c = g.ColSelection.First; c >= 1 && c <= g.ColSelection.Last; ++c)
      if (g.ColSelection.IsSelected(c) && g.ItemOnScreen(TtsAxis::Cols, c)) headings.push_back(c);
    g.ColSelection.Clear();
    g.MarkSelectChanged(pslCols);
  } else {
    g.ClearRangeSelection();
  }
  g.SelectionKind = gsNone;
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

// Selecting rows and selecting columns share their runs (above) but not
// their rules: rows have the single-select mode that moves the current row,
// the list mode that never leaves the current row unselected, and a paint
// hold with the focus hidden; columns have none of these.
static void SelectRowsBy(TtsBaseGrid& g, int from, int to, bool select, bool byUser) {
  if (g.RowSelectMode == rsNone) return;
  if (!select && g.IsSingleRowListMode()) return;
  if (from > g.RowCount() - 1 || to <= 0) return;
  if (!select && g.SelectionKind != gsRowsSelected) return;
  from = std::max(from, 1);
  to = std::min(to, g.Rows());
  if (to < from) return;
  bool single = g.RowSelectMode == rsSingle;
  if (single && select && from != to) return;
  if (!g.CanLeaveCell(-1, -1, false)) return;
  {
    SelectionPaintHold hold(g);
    if (g.HideEditor(heNormal)) g.Update();
    g.HideFocus(false);
    if (single && select && from != g.CurRow && g.SelectionKind == gsRowsSelected &&
        g.RowSelection.IsSelected(g.CurRow)) {
      g.DeselectRowRange(g.CurRow, g.CurRow);
      if (g.ItemOnScreen(TtsAxis::Rows, g.CurRow)) g.DrawRowNow(g.CurRow, false, nullptr);
    }
    if (SelectsWholeView(g, from, to, select)) {
      SelectOverWholeView(g, from, to, byUser);
    } else {
      g.ClearOtherSelections(KindBit(gsRowsSelected), false);
      g.FlushSelectChanged(byUser);
      g.UpdateSelectionRuns(TtsAxis::Rows, from, to, select);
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
  if (HideEditor(heNormal)) Update();
  bool select = true;
  if (toggle) SetMouseStatus(msAllRowsSelect);
  ScopeExit reset([this, toggle] {
    if (toggle) SetMouseStatus(msNone);
  });
  if (toggle) {
    // The visible list holds the data rows; the insert row is taken off
    // only when it has been listed too (shown again after being hidden).
    const int insertRow = RowCount() - 1;
    const bool insertListed = IsInsertRowShown(insertRow) && VisibleRows.IsVisible(insertRow);
    const int visibleDataRows = VisibleRows.Count() - (insertListed ? 1 : 0);
    select = visibleDataRows != RowSelection.Count;
  }
  SelectRowsBy(*this, 1, Rows(), select, true);
}

void TtsBaseGrid::SelectRowsFromAnchor(int displayRow) {
  if (IsPendingInsertRow(displayRow)) return;
  int anchor = GetSelectStartRow();
  if (displayRow < 1 || displayRow >= RowCount()) return;
  SelectionPaintHold hold(*this);
  if (RowSelection.IsSelected(anchor)) {
    int a = std::min(anchor, displayRow), b = std::max(anchor, displayRow);
    for (int r = RowSelection.First; r >= 1 && r <= RowSelection.Last; ++r)
      if (RowSelection.IsSelected(r) && (r < a || r > b)) {
        DeselectRowRange(r, r);
        if (ItemOnScreen(TtsAxis::Rows, r)) DrawRowNow(r, false, nullptr);
      }
    UpdateSelectionRuns(TtsAxis::Rows, a, b, true);
    NotifyRowRangeSelected(displayRow);
  } else {
    // Every selected row is deselected; only those on screen are drawn.
    ClearAxisSelection(TtsAxis::Rows, -1);
    if (displayRow != CurRow) {
      RepaintRowBar(CurRow);
      ChangeCurrentCell(CurCol, displayRow, false, false);
      DrawRowIndicator(displayRow);
      NotifyCellChanged();
    }
  }
  if (RowSelection.Count > 0) SelectionKind = gsRowsSelected;
}

void TtsBaseGrid::SelectCols(int first, int last, bool select) {
  if (ColSelectMode == csNone || first > ColCount() - 1 || last < 1) return;
  if (!select && SelectionKind != gsColsSelected) return;
  first = std::max(first, 1);
  last = std::min(last, ColCount() - 1);
  if (last < first || !CanLeaveCell(-1, -1, false)) return;
  if (HideEditor(heNormal)) Update();
  ClearOtherSelections(KindBit(gsColsSelected), true);
  FlushSelectChanged(false);
  UpdateSelectionRuns(TtsAxis::Cols, first, last, select);
  ShowEditor();
  SelectCurrentRowIfNone(false);
  FlushSelectChanged(false);
  NotifyGridStatus();
}

void TtsBaseGrid::SelectCurrentRowIfNone(bool deferred) {
  if (!IsSingleRowListMode()) return;
  if (SelectionKind == gsNone ||
      (SelectionKind == gsRowsSelected && !RowSelection.IsSelected(CurRow)))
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
      if (r != row && RowSelection.IsSelected(r) && ItemOnScreen(TtsAxis::Rows, r))
        shown.push_back(r);
    if (RowSelection.Count > 0) DeselectAllRows();
    ClearOtherSelections(KindBit(gsRowsSelected), false);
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
    else if (ItemOnScreen(TtsAxis::Rows, row))
      DrawRowNow(row, true, nullptr);
    if (oldRow != CurRow) {
      // the new row's indicator came with its row
      if (deferred)
        InvalidateCell(0, oldRow);
      else
        RepaintRowBar(oldRow);
    }
  }
  Press.DragEndCol = CurCol;
  Press.DragEndRow = CurRow;
  NotifyCellChanged();
}

int TtsBaseGrid::GetCurrentDataRow() const {
  return CurRow <= 0 || CurRow >= RowCount() ? 0 : DisplayToDataRow(CurRow);
}

int TtsBaseGrid::GetCurrentDataCol() const {
  return CurCol <= 0 || CurCol >= ColCount() ? 0 : DisplayToDataCol(CurCol);
}

bool TtsBaseGrid::IsCurrentRowSelected() const { return IsRowSelected(GetCurrentDataRow()); }

void TtsBaseGrid::SelectCurrentRow() { SelectRowRange(CurRow, CurRow); }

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
      if (ItemOnScreen(TtsAxis::Rows, old)) DrawRowNow(old, false, nullptr);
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

// ----- the draw-now routines, set operations and queries of one axis -----

namespace {
constexpr int kSkip = -1;  // a look: the position is not drawn
}  // namespace

void TtsBaseGrid::DrawPickedItemsNow(TtsAxis axis, int from, int to, int part,
                                     const std::function<int(int, bool)>& look) {
  AxisParts ax(*this, axis);
  const int last = std::min(ax.Base() - 1, ax.LastVisible());
  const int lo = std::max(std::min(from, to), 1), hi = std::min(std::max(from, to), last);
  if (lo > hi) return;
  const int step = from <= to ? 1 : -1;
  for (int p = step > 0 ? lo : hi; p >= lo && p <= hi; p += step) {
    if (!ItemOnScreen(axis, p)) continue;
    const int drawn = look(p, ax.sel.IsSelected(p));
    if (drawn == kSkip) continue;
    if (axis == TtsAxis::Cols)
      DrawHeadingNow(p, part, nullptr, drawn != 0);
    else
      DrawRowNow(p, drawn != 0, nullptr);
  }
}

void TtsBaseGrid::DrawItemsNow(TtsAxis axis, int from, int to, bool actual) {
  AxisParts ax(*this, axis);
  DrawPickedItemsNow(axis, from, to, kColWholePart, [&](int p, bool selected) {
    if (!ax.Shows(ax.DataAt(p))) return kSkip;
    return int(actual ? selected : !selected);
  });
}

void TtsBaseGrid::DrawSelectedRowsNow(int from, int to, bool selected) {
  DrawPickedItemsNow(TtsAxis::Rows, from, to, kColWholePart,
                     [selected](int, bool is) { return is ? int(selected) : kSkip; });
}

void TtsBaseGrid::DrawUnselectedRowsNow(int from, int to) {
  DrawPickedItemsNow(TtsAxis::Rows, from, to, kColWholePart, [this](int p, bool is) {
    return !is && IsRowVisible(DisplayToDataRow(p)) ? 1 : kSkip;
  });
}

void TtsBaseGrid::DrawSelectedColsNow(int from, int to) {
  DrawPickedItemsNow(TtsAxis::Cols, from, to, kColWholePart,
                     [](int, bool is) { return is ? 1 : kSkip; });
}

void TtsBaseGrid::ClearSelectedColsNow(int from, int to) {
  DrawPickedItemsNow(TtsAxis::Cols, from, to, kColWholePart,
                     [](int, bool is) { return is ? 0 : kSkip; });
}

void TtsBaseGrid::ClearSelectedHeadingsNow(int from, int to) {
  DrawPickedItemsNow(TtsAxis::Cols, from, to, kColHeadingPart,
                     [](int, bool is) { return is ? 0 : kSkip; });
}

void TtsBaseGrid::DrawUnselectedColsNow(int from, int to, int part) {
  DrawPickedItemsNow(TtsAxis::Cols, from, to, part, [](int, bool is) { return is ? kSkip : 1; });
}

void TtsBaseGrid::DrawRangeSelectedNow(int left, int top, int bottom, int right) {
  DrawRangeNow(std::max(left, 1), std::max(top, 1), std::min(right, LastVisibleCol()),
               std::min(bottom, LastVisibleRow()), nullptr, true, brimo::Rect{});
}

void TtsBaseGrid::DrawRangeUnselectedNow(int left, int top, int bottom, int right) {
  DrawRangeNow(std::max(left, 1), std::max(top, 1), std::min(right, LastVisibleCol()),
               std::min(bottom, LastVisibleRow()), nullptr, false, brimo::Rect{});
}

void TtsBaseGrid::SetAxisSelection(TtsAxis axis, int from, int to) {
  if (axis == TtsAxis::Rows)
    DeselectAllRows();
  else
    DeselectAllCols();
  AxisParts(*this, axis).Select(from, to);
}

bool TtsBaseGrid::NoItemSelectedIn(TtsAxis axis, int from, int to) const {
  if (from > to) return true;
  const TtsSelection& sel = axis == TtsAxis::Cols ? ColSelection : RowSelection;
  return sel.CountInRange(from, to) == 0;
}

bool TtsBaseGrid::AllItemsSelectedIn(TtsAxis axis, int from, int to) {
  AxisParts ax(*this, axis);
  const int lo = std::max(from, 1), hi = std::min(to, ax.Base() - 1);
  for (int p = lo; p <= hi; ++p)
    if (!ax.sel.IsSelected(p) && ax.Shows(ax.DataAt(p))) return false;
  return true;
}

// ----- select-changed queue -----

void TtsBaseGrid::FireSelectChangedIfPending(TtsSelectType slot, bool byUser) {
  if (!PendingSelChanged[slot]) return;
  PendingSelChanged[slot] = false;
  DoSelectChanged(slot, byUser);
}

void TtsBaseGrid::FlushSelectChanged(bool byUser) {
  for (TtsSelectType t : {pslRows, pslCols, pslRange}) FireSelectChangedIfPending(t, byUser);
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

void TtsBaseGrid::DoSelectChanged(TtsSelectType selectType, bool byUser) {
  if (OnSelectChanged && CanFireEvents()) OnSelectChanged(selectType, byUser);
}

void TtsBaseGrid::DoGridStatusChanged(TtsGridStatus oldStatus, TtsGridStatus newStatus) {
  if (OnGridStatusChanged) OnGridStatusChanged(oldStatus, newStatus);
}

void TtsBaseGrid::DoMouseStatusChanged(TtsMouseStatus oldStatus, TtsMouseStatus newStatus) {
  if (OnMouseStatusChanged) OnMouseStatusChanged(oldStatus, newStatus);
}

void TtsBaseGrid::DoColCountChanged(int oldCount, int newCount) {
  if (OnColCountChanged && CanFireEvents()) OnColCountChanged(oldCount, newCount);
}

void TtsBaseGrid::DoRowCountChanged(int oldCount, int newCount) {
  if (OnRowCountChanged && CanFireEvents()) OnRowCountChanged(oldCount, newCount);
}

void TtsBaseGrid::NotifyRowCountChanged(int oldCount, int newCount) {
  if (oldCount != newCount) DoRowCountChanged(oldCount, newCount);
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

void TtsBaseGrid::DoInsertCol(int dataCol, bool byUser) {
  if (OnInsertCol && CanFireEvents()) OnInsertCol(dataCol, byUser);
}

void TtsBaseGrid::NotifyDeleteRow(int dataRow, bool byUser) { DoDeleteRow(dataRow, byUser); }

void TtsBaseGrid::DoDeleteRow(int dataRow, bool byUser) {
  if (OnDeleteRow && CanFireEvents()) OnDeleteRow(dataRow, byUser);
}

// ----- select modes -----

void TtsBaseGrid::SetRowSelectMode(TtsRowSelectMode m) {
  if (m == RowSelectMode || (IsComboGrid && !IsDesignGrid() && !IsReading())) return;
  if (HideEditor(heForced)) Update();
  RowSelectMode = m;
  if (SelectionKind == gsRowsSelected) {
    SelectionPaintHold hold(*this);
    if (m == rsNone) {
      ClearAxisSelection(TtsAxis::Rows, -1);
    } else if (m == rsSingle) {
      bool currentSelected = IsCurrentRowSelected();
      ClearAxisSelection(TtsAxis::Rows, currentSelected ? CurRow : -1);
      if (currentSelected) SelectCurrentRow();
    }
  }
  if (IsDesignGrid() && m != rsSingle) ClearAxisSelection(TtsAxis::Rows, -1);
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
