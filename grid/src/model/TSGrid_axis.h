// One axis of the grid: what the routines written once for columns and rows
// need of the axis they work on. Columns keep their display position in the
// column object and are all present; rows are sparse and keep theirs in the
// row store's index map. Everything else (display map, selection, visible
// list, cell index lists, keep-font list, removed count, size hook) has the
// same shape on both axes and is reached here by reference.
//
// Internal to the model's sources; nothing here checks its indexes: callers
// pass data indexes 0..Base()-1 and display positions 0..Base()-1.
#pragma once

#include <algorithm>

#include "TSGrid_model.h"

class TtsBaseGrid::AxisParts {
 public:
  AxisParts(TtsBaseGrid& grid, TtsAxis axis)
      : g(grid),
        cols(axis == TtsAxis::Cols),
        sel(cols ? grid.ColSelection : grid.RowSelection),
        visible(cols ? grid.VisibleCols : grid.VisibleRows),
        cellIndex(cols ? grid.ColCellIndex : grid.RowCellIndex),
        keepFont(cols ? grid.KeepFontCols : grid.KeepFontRows),
        map(cols ? grid.DisplayToDataColMap : grid.DisplayToDataRowMap),
        removed(cols ? grid.RemovedCols : grid.RemovedRows),
        dataCount(cols ? grid.DataColCount : grid.DataRowCount),
        reported(cols ? grid.reportedCols_ : grid.reportedRows_),
        inSizesChanged(cols ? grid.inWidthsChanged_ : grid.inHeightsChanged_) {}

  TtsBaseGrid& g;
  const bool cols;
  TtsSelection& sel;
  TtsVisibleItems& visible;
  std::vector<std::unique_ptr<std::set<int>>>& cellIndex;
  std::vector<int>& keepFont;
  std::vector<int>& map;  // display position -> data index
  int& removed;
  int& dataCount;
  int& reported;  // the data count the count-changed event last reported
  bool& inSizesChanged;

  // Data items (without the heading or row bar, the insert row or removed ones).
  int Items() const { return cols ? g.Cols() : g.Rows(); }
  // Base count: heading or row bar, data items, insert row.
  int Base() const { return cols ? g.ColCount() : g.RowCount(); }
  int FirstScrollable() const { return cols ? g.LeftCol() : g.TopRow(); }
  const char* Noun() const { return cols ? "Col" : "Row"; }

  // The cell at this axis's item and the other axis's item.
  int CellCol(int item, int other) const { return cols ? item : other; }
  int CellRow(int item, int other) const { return cols ? other : item; }

  int DisplayOf(int data) const {
    return cols ? g.Col(data)->DisplayCol : g.GridRows->MapIndex(data);
  }
  // Rewrites one data -> display entry; the caller keeps the maps inverse.
  void SetDisplayOf(int data, int display) {
    if (cols)
      g.Col(data)->DisplayCol = display;
    else
      g.GridRows->SetMapIndex(data, display);
  }
  bool ItemVisible(int data) const { return cols ? g.Col(data)->Visible : g.IsRowVisible(data); }
  // As ItemVisible; a column whose object is not built yet counts as shown.
  bool Shows(int data) const {
    return cols ? (!g.Col(data) || g.Col(data)->Visible) : g.IsRowVisible(data);
  }
  int DataAt(int display) const {
    return cols ? g.DisplayToDataCol(display) : g.DisplayToDataRow(display);
  }
  TtsGridStatus Kind() const { return cols ? gsColsSelected : gsRowsSelected; }
  TtsSelectType Slot() const { return cols ? pslCols : pslRows; }
  int LastVisible() const { return cols ? g.LastVisibleCol() : g.LastVisibleRow(); }
  // The width (height) the item has when shown.
  int ItemSize(int data) const {
    return cols ? g.Col(data)->Width : g.GridRows->GetRowHeight(data);
  }
  // The base grid's width (height) at a display position.
  int Size(int display) const {
    return cols ? g.brimo::TCustomGrid_ts::GetColWidth(display)
                : g.brimo::TCustomGrid_ts::GetRowHeight(display);
  }
  void SetSize(int display, int v) {
    if (cols)
      g.brimo::TCustomGrid_ts::SetColWidth(display, v);
    else
      g.brimo::TCustomGrid_ts::SetRowHeight(display, v);
  }
  void SizesChanged() {
    if (cols)
      g.ColWidthsChanged();
    else
      g.RowHeightsChanged();
  }
  // The edit value's data index on this axis.
  int& CurrentCellData() { return cols ? g.CurrentCell->DataCol : g.CurrentCell->DataRow; }
  int& CurData() { return cols ? g.CurDataCol : g.CurDataRow; }
  int& Cur() { return cols ? g.CurCol : g.CurRow; }

  // The current item moves to the nearest enterable one from a display
  // position (read-only items skipped as the grid does; rows selectable
  // only in a single-row list grid).
  void MoveToEnterable(int from) {
    if (cols)
      g.MoveToEnterableCol(from, !kHideFocus, g.IsSingleRowListMode(), g.SkipsReadOnly());
    else
      g.MoveToEnterableRow(from, !kHideFocus, g.IsSingleRowListMode(), g.SkipsReadOnly());
  }
  static constexpr bool kHideFocus = true;

  void Select(int first, int last) {
    if (cols)
      g.SelectColRange(first, last);
    else
      g.SelectRowRange(first, last);
  }
  void Deselect(int first, int last) {
    if (cols)
      g.DeselectColRange(first, last);
    else
      g.DeselectRowRange(first, last);
  }
  void MoveDisplay(int from, int to) {
    if (cols)
      g.MoveColDisplay(from, to);
    else
      g.MoveRowDisplay(from, to);
  }
  void MoveSizes(int from, int to) {
    if (cols)
      g.MoveColWidths(from, to);
    else
      g.MoveRowHeights(from, to);
  }
  // Whether any display position from one end to the other (either order) is
  // fixed or within the scrolled view: a move shifts every item in between.
  bool AnyInView(int a, int b) const {
    const int lo = std::min(a, b), hi = std::max(a, b);
    const int fixed = cols ? g.EffectiveFixedCols() : g.EffectiveFixedRows();
    return lo <= fixed || (hi >= FirstScrollable() && lo <= LastVisible());
  }
  void DoMoved(int toDisplay, int count, bool byUser) {
    if (cols)
      g.DoColMoved(toDisplay, count, byUser);
    else
      g.DoRowMoved(toDisplay, count, byUser);
  }
};
