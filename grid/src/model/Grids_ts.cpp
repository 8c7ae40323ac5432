#include "Grids_ts.h"
#include "filer.h"
#include "TSInplaceEdit.h"
#include "TSScopeExit.h"
#include "input.h"
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <algorithm>

namespace brimo {

namespace {
constexpr char kBackspace = '\b';
}  // namespace

EGridIndexOutOfRange::EGridIndexOutOfRange() : EInvalidGridOperation("Grid index out of range") {}

// ====================================================================== extents
void ModifyExtents(TExtentsList& list, int index, int amount, int dflt) {
  if (amount == 0) return;
  int n = list ? static_cast<int>(list->size()) : 0;
  if (index < 0 || index > n) throw EGridIndexOutOfRange();
  int64_t newCount = static_cast<int64_t>(n) + amount;
  if (newCount < 0) throw EInvalidGridOperation("Too many rows or columns deleted");
  if (newCount > 0x7FFFFFD) throw EInvalidGridOperation("Grid too large for operation");
  if (newCount == 0) {
    list.reset();
    return;
  }
  if (!list) list.emplace();
  list->resize(static_cast<size_t>(newCount));
  for (int64_t v = index; v < newCount; ++v) (*list)[static_cast<size_t>(v)] = dflt;
}

void UpdateExtents(TExtentsList& list, int newCount, int dflt) {
  int n = list ? static_cast<int>(list->size()) : 0;
  ModifyExtents(list, n, newCount - n, dflt);
}

void MoveExtent(TExtentsList& list, int from, int to) {
  if (!list) return;
  int n = static_cast<int>(list->size());
  if (from < 0 || from >= n || to < 0 || to >= n || from == to) return;
  int32_t v = (*list)[static_cast<size_t>(from)];
  list->erase(list->begin() + from);
  list->insert(list->begin() + to, v);
}

bool CompareExtents(const TExtentsList& a, const TExtentsList& b) {
  if (!a && !b) return true;
  if (!a || !b) return false;
  return *a == *b;
}

int TBaseGridAxisInfo::ExtentOf(int index) const {
  return Horizontal ? Grid->GetColWidth(index) : Grid->GetRowHeight(index);
}

// ====================================================================== construction
TCustomGrid_ts::TCustomGrid_ts(QWidget* parent) : WinControl(parent) {
  SetBounds(0, 0, colCount_ * defaultColWidth_, rowCount_ * defaultRowHeight_);
  InitialPosition();
}

TCustomGrid_ts::~TCustomGrid_ts() = default;

void TCustomGrid_ts::InitialPosition() {
  topLeft_ = current_ = anchor_ = TGridCoord{fixedCols_, fixedRows_};
  if (options_ & optRowSelect) anchor_.X = colCount_ - 1;
}

// ====================================================================== sizes
int32_t TCustomGrid_ts::GetColWidth(int32_t i) const {
  if (colWidths_ && i >= 0 && i < static_cast<int32_t>(colWidths_->size()))
    return (*colWidths_)[static_cast<size_t>(i)];
  return defaultColWidth_;
}
int32_t TCustomGrid_ts::GetRowHeight(int32_t i) const {
  if (rowHeights_ && i >= 0 && i < static_cast<int32_t>(rowHeights_->size()))
    return (*rowHeights_)[static_cast<size_t>(i)];
  return defaultRowHeight_;
}

void TCustomGrid_ts::SetColWidth(int32_t index, int32_t value) {
  if (!colWidths_) UpdateExtents(colWidths_, colCount_, defaultColWidth_);
  if (index < 0 || index >= colCount_) throw EGridIndexOutOfRange();
  int32_t& slot = (*colWidths_)[static_cast<size_t>(index)];
  if (value != slot) {
    InvalidateGrid();
    slot = value;
    ColWidthsChanged();
  }
}

void TCustomGrid_ts::SetRowHeight(int32_t index, int32_t value) {
  if (!rowHeights_) UpdateExtents(rowHeights_, rowCount_, defaultRowHeight_);
  if (index < 0 || index >= rowCount_) throw EGridIndexOutOfRange();
  int32_t& slot = (*rowHeights_)[static_cast<size_t>(index)];
  if (value != slot) {
    InvalidateGrid();
    slot = value;
    RowHeightsChanged();
  }
}

bool TCustomGrid_ts::GetTabStop(int32_t index) const {
  if (tabStops_ && index >= 0 && index < static_cast<int32_t>(tabStops_->size()))
    return (*tabStops_)[static_cast<size_t>(index)] != 0;
  return true;
}

void TCustomGrid_ts::SetTabStop(int32_t index, bool value) {
  if (!tabStops_) UpdateExtents(tabStops_, colCount_, 1);
  if (index < 0 || index >= colCount_) throw EGridIndexOutOfRange();
  (*tabStops_)[static_cast<size_t>(index)] = value ? 1 : 0;
}

void TCustomGrid_ts::DefineProperties(Filer& f, const TCustomGrid_ts* ancestor) {
  if (!saveCellExtents_) return;
  auto define = [&](const char* name, const TExtentsList& list, const TExtentsList* ancestorList,
                    void (TCustomGrid_ts::*set)(int32_t, int32_t)) {
    const bool hasData = list && (!ancestorList || !CompareExtents(list, *ancestorList));
    f.DefineProperty(
        name,
        [this, set](Reader& r) {
          r.ReadListBegin();
          for (int32_t i = 0; !r.EndOfList(); ++i) (this->*set)(i, r.ReadInteger());
          r.ReadListEnd();
        },
        [&list](Writer& w) {
          w.WriteListBegin();
          for (int32_t v : *list) w.WriteInteger(v);
          w.WriteListEnd();
        },
        hasData);
  };
  define("ColWidths", colWidths_, ancestor ? &ancestor->colWidths_ : nullptr,
         &TCustomGrid_ts::SetColWidth);
  define("RowHeights", rowHeights_, ancestor ? &ancestor->rowHeights_ : nullptr,
         &TCustomGrid_ts::SetRowHeight);
}

void TCustomGrid_ts::SetDefaultColWidth(int32_t value) {
  colWidths_.reset();
  defaultColWidth_ = value;
  ColWidthsChanged();
  InvalidateGrid();
}

void TCustomGrid_ts::SetDefaultRowHeight(int32_t value) {
  rowHeights_.reset();
  defaultRowHeight_ = value;
  RowHeightsChanged();
  InvalidateGrid();
}

void TCustomGrid_ts::ColWidthsChanged() {
  UpdateScrollRange();
  UpdateEdit();
}
void TCustomGrid_ts::RowHeightsChanged() {
  UpdateScrollRange();
  UpdateEdit();
}

void TCustomGrid_ts::SetColCount(int32_t value) {
  if (value == colCount_) return;
  if (value < 1) value = 1;
  if (value == colCount_) return;
  if (fixedCols_ >= value) SetFixedCols(value - 1);
  ChangeSize(value, rowCount_);
  if (options_ & optRowSelect) {
    anchor_.X = colCount_ - 1;
    InvalidateGrid();
  }
}

void TCustomGrid_ts::SetRowCount(int32_t value) {
  if (value == rowCount_) return;
  if (value < 1) value = 1;
  if (value == rowCount_) return;
  if (fixedRows_ >= value) SetFixedRows(value - 1);
  ChangeSize(colCount_, value);
}

void TCustomGrid_ts::SetFixedCols(int32_t value) {
  if (value == fixedCols_) return;
  if (value < 0) throw EGridIndexOutOfRange();
  if (value >= colCount_)
    throw EInvalidGridOperation("Fixed column count must be less than column count");
  fixedCols_ = value;
  InitialPosition();
  InvalidateGrid();
}

void TCustomGrid_ts::SetFixedRows(int32_t value) {
  if (value == fixedRows_) return;
  if (value < 0) throw EGridIndexOutOfRange();
  if (value >= rowCount_)
    throw EInvalidGridOperation("Fixed row count must be less than row count");
  fixedRows_ = value;
  InitialPosition();
  InvalidateGrid();
}

void TCustomGrid_ts::SetGridLineWidth(int32_t value) {
  if (value != gridLineWidth_) {
    gridLineWidth_ = value;
    InvalidateGrid();
  }
}
void TCustomGrid_ts::SetBorderStyle(TGridBorderStyle value) {
  if (value != borderStyle_) {
    borderStyle_ = value;
    RecreateWnd();
  }
}
void TCustomGrid_ts::SetScrollBars(TScrollStyle value) {
  if (value != scrollBars_) {
    scrollBars_ = value;
    RecreateWnd();
  }
}

void TCustomGrid_ts::ChangeSize(int32_t newColCount, int32_t newRowCount) {
  int32_t oldCol = colCount_, oldRow = rowCount_;
  TGridCoord oldTopLeft = topLeft_;
  std::optional<TBaseGridDrawInfo> oldInfo;
  if (HandleAllocated()) {
    oldInfo.emplace();
    CalcDrawInfo(*oldInfo);
  }
  try {
    colCount_ = newColCount;
    rowCount_ = newRowCount;
    if (fixedCols_ > colCount_) fixedCols_ = colCount_ - 1;
    if (fixedRows_ > rowCount_) fixedRows_ = rowCount_ - 1;
    ApplySizeChange(oldCol, oldRow, oldTopLeft, oldInfo);
  } catch (...) {
    colCount_ = oldCol;
    rowCount_ = oldRow;
    try {
      ApplySizeChange(oldCol, oldRow, oldTopLeft, oldInfo);
    } catch (...) {}
    InvalidateGrid();
    throw;
  }
}

void TCustomGrid_ts::ApplySizeChange(int32_t oldCol, int32_t oldRow, const TGridCoord& oldTopLeft,
                                     const std::optional<TBaseGridDrawInfo>& oldInfo) {
  if (colWidths_) UpdateExtents(colWidths_, colCount_, defaultColWidth_);
  if (tabStops_) UpdateExtents(tabStops_, colCount_, 1);
  if (rowHeights_) UpdateExtents(rowHeights_, rowCount_, defaultRowHeight_);
  TGridCoord c{std::min(current_.X, colCount_ - 1), std::min(current_.Y, rowCount_ - 1)};
  if (!(c == current_)) MoveCurrent(c.X, c.Y, true, true);
  if (!(anchor_ == current_)) MoveAnchor(current_);
  if (!(topLeft_ == oldTopLeft)) {
    InvalidateGrid();
  } else if (HandleAllocated() && oldInfo) {
    TBaseGridDrawInfo info;
    CalcDrawInfo(info);
    int hc = std::min(oldInfo->Horz.LastFullCell, info.Horz.LastFullCell);
    int x = LinePos(info.Horz, hc);
    if (x < 0) x = info.Horz.FixedEnd;
    Rect hr{x, 0, ClientWidth(), ClientHeight()};
    if (UseRightToLeftAlignment()) hr = Rect{0, 0, ClientWidth() - x, ClientHeight()};
    InvalidateRect(hr, false);
    int vc = std::min(oldInfo->Vert.LastFullCell, info.Vert.LastFullCell);
    int y = LinePos(info.Vert, vc);
    if (y < 0) y = info.Vert.FixedEnd;
    InvalidateRect(Rect{0, y, ClientWidth(), ClientHeight()}, false);
  }
  UpdateScrollRange();
  SizeChanged(oldCol, oldRow);
}

// ====================================================================== draw info
void TCustomGrid_ts::CalcAxis(TBaseGridAxisInfo& a, bool horizontal, int extent) const {
  uint16_t opt = options_;
  a.Grid = this;
  a.Horizontal = horizontal;
  bool lines = horizontal ? (opt & (optFixedVertLines | optVertLines))
                          : (opt & (optFixedHorzLines | optHorzLines));
  a.LineWidth = lines ? gridLineWidth_ : 0;
  a.FixedCount = horizontal ? fixedCols_ : fixedRows_;
  a.FirstScrollCell = horizontal ? topLeft_.X : topLeft_.Y;
  a.CellCount = horizontal ? colCount_ : rowCount_;
  a.FixedEnd = 0;
  for (int i = 0; i < a.FixedCount; ++i) a.FixedEnd += a.ExtentOf(i) + a.LineWidth;
  a.ClientExtent = extent;
  a.GridEnd = a.FullCellsEnd = a.FixedEnd;
  a.LastFullCell = a.FirstScrollCell;
  for (int i = a.FirstScrollCell; i < a.CellCount; ++i) {
    a.GridEnd += a.ExtentOf(i) + a.LineWidth;
    if (a.GridEnd > extent + a.LineWidth) {
      a.GridEnd = extent;
      break;
    }
    a.LastFullCell = i;
    a.FullCellsEnd = a.GridEnd;
  }
}

void TCustomGrid_ts::CalcDrawInfoXY(TBaseGridDrawInfo& info, int width, int height) const {
  CalcAxis(info.Horz, true, width);
  CalcAxis(info.Vert, false, height);
}

void TCustomGrid_ts::CalcDrawInfo(TBaseGridDrawInfo& info) const {
  CalcDrawInfoXY(info, ClientWidth(), ClientHeight());
}

int TCustomGrid_ts::CalcMaxCell(const TBaseGridAxisInfo& a, int s) const {
  if (s < a.FixedCount) return s;
  int room = a.ClientExtent + a.LineWidth;
  int result = s;
  bool taken = false;
  for (int i = s; i >= a.FixedCount; --i) {
    int size = a.ExtentOf(i);
    if (size == 0) continue;
    room -= size + a.LineWidth;
    if (room < a.FixedEnd) {
      if (!taken && a.ExtentOf(s) == 0) result = i;
      break;
    }
    result = i;
    taken = true;
  }
  return result;
}

TGridCoord TCustomGrid_ts::CalcMaxTopLeft(const TGridCoord& coord,
                                          const TBaseGridDrawInfo& info) const {
  return TGridCoord{CalcMaxCell(info.Horz, coord.X), CalcMaxCell(info.Vert, coord.Y)};
}

int TCustomGrid_ts::AxisCellAt(const TBaseGridAxisInfo& a, int p) const {
  if (p < a.FixedEnd) {
    int pos = 0;
    for (int i = 0; i < a.FixedCount; ++i) {
      pos += a.ExtentOf(i) + a.LineWidth;
      if (pos > p) return i;
    }
    return -1;
  }
  int pos = a.FixedEnd;
  for (int i = a.FirstScrollCell; i < a.CellCount; ++i) {
    pos += a.ExtentOf(i) + a.LineWidth;
    if (pos > p) return i;
  }
  return -1;
}

TGridCoord TCustomGrid_ts::MouseToCell(int x, int y) const {
  TBaseGridDrawInfo info;
  CalcDrawInfo(info);
  int px = UseRightToLeftAlignment() ? ClientWidth() - x : x;
  TGridCoord c{AxisCellAt(info.Horz, px), AxisCellAt(info.Vert, y)};
  if (c.X < 0 || c.Y < 0) return TGridCoord{-1, -1};
  return c;
}

int TCustomGrid_ts::LinePos(const TBaseGridAxisInfo& a, int cell) const {
  int pos, i;
  if (cell < a.FixedCount) {
    pos = 0;
    i = 0;
  } else if (cell < a.FirstScrollCell)
    return -1;
  else {
    pos = a.FixedEnd;
    i = a.FirstScrollCell;
  }
  for (; i < cell; ++i) {
    pos += a.ExtentOf(i) + a.LineWidth;
    if (pos > a.ClientExtent) return -1;
  }
  return pos;
}

bool TCustomGrid_ts::AxisRange(const TBaseGridAxisInfo& a, int lo, int hi, bool withLine,
                               int& start, int& end) const {
  if (lo >= a.FixedCount && lo < a.FirstScrollCell) {
    if (hi < a.FirstScrollCell) return false;
    lo = a.FirstScrollCell;
  }
  if (hi > a.LastFullCell) {
    if (a.LastFullCell + 1 < a.CellCount) {
      hi = a.LastFullCell + 1;
      if (LinePos(a, hi) < 0) hi = a.LastFullCell;
    } else {
      hi = a.LastFullCell;
    }
  }
  int s = LinePos(a, lo);
  if (s < 0) return false;
  int e = LinePos(a, hi);
  if (e >= 0)
    e += a.ExtentOf(hi);
  else
    e = s + a.ExtentOf(lo);
  if (e > a.ClientExtent) e = a.ClientExtent;
  if (withLine) e += a.LineWidth;
  start = s;
  end = e;
  return true;
}

Rect TCustomGrid_ts::RangeRect(const TGridRect& range) const {
  TBaseGridDrawInfo info;
  CalcDrawInfo(info);
  if (range.Right < range.Left || range.Bottom < range.Top) return Rect{};
  if (range.Left > info.Horz.LastFullCell + 1 || range.Top > info.Vert.LastFullCell + 1)
    return Rect{};
  Rect r;
  if (!AxisRange(info.Horz, range.Left, range.Right, false, r.Left, r.Right)) return Rect{};
  if (!AxisRange(info.Vert, range.Top, range.Bottom, false, r.Top, r.Bottom)) return Rect{};
  if (UseRightToLeftAlignment()) {
    int l = r.Left;
    r.Left = ClientWidth() - r.Right;
    r.Right = ClientWidth() - l;
  }
  return r;
}

Rect TCustomGrid_ts::BoxRect(const TGridRect& range) const {
  TBaseGridDrawInfo info;
  CalcDrawInfo(info);
  if (range.Right < range.Left || range.Bottom < range.Top) return Rect{};
  if (range.Left > info.Horz.LastFullCell + 1 || range.Top > info.Vert.LastFullCell + 1)
    return Rect{};
  Rect r;
  if (!AxisRange(info.Horz, range.Left, range.Right, true, r.Left, r.Right)) return Rect{};
  if (!AxisRange(info.Vert, range.Top, range.Bottom, true, r.Top, r.Bottom)) return Rect{};
  if (UseRightToLeftAlignment()) {
    int l = r.Left;
    r.Left = ClientWidth() - r.Right;
    r.Right = ClientWidth() - l;
  }
  return r;
}

Rect TCustomGrid_ts::CellRect(int32_t col, int32_t row) const {
  return RangeRect(TGridRect{col, row, col, row});
}

void TCustomGrid_ts::InvalidateCell(int32_t col, int32_t row) {
  InvalidateRange(TGridRect{col, row, col, row});
}

void TCustomGrid_ts::InvalidateRange(const TGridRect& range) {
  if (!HandleAllocated()) return;
  Rect r = BoxRect(range);
  if (!r.IsEmpty()) InvalidateRect(r, false);
}

void TCustomGrid_ts::InvalidateGrid() { Invalidate(); }

int32_t TCustomGrid_ts::VisibleRowCount() const {
  TBaseGridDrawInfo info;
  CalcDrawInfo(info);
  return info.Vert.LastFullCell - topLeft_.Y + 1;
}

int32_t TCustomGrid_ts::VisibleColCount() const {
  TBaseGridDrawInfo info;
  CalcDrawInfo(info);
  return info.Horz.LastFullCell - topLeft_.X + 1;
}

TGridRect TCustomGrid_ts::Selection() const {
  return TGridRect{std::min(current_.X, anchor_.X), std::min(current_.Y, anchor_.Y),
                   std::max(current_.X, anchor_.X), std::max(current_.Y, anchor_.Y)};
}

void TCustomGrid_ts::InvalidateSelectionChange(const TGridRect& oldSel, const TGridRect& newSel) {
  if (!HandleAllocated() || oldSel == newSel) return;
  Rect a = BoxRect(oldSel), b = BoxRect(newSel);
  Rect i = IntersectRect(a, b);
  if (i.IsEmpty()) {
    if (!a.IsEmpty()) InvalidateRect(a, false);
    if (!b.IsEmpty()) InvalidateRect(b, false);
    return;
  }
  Rect u = UnionRect(a, b);
  // strips of the union around the intersection, each cut to the part
  // that lies in one of the two rectangles
  Rect strips[4] = {{u.Left, u.Top, i.Left, u.Bottom},
                    {i.Left, u.Top, i.Right, i.Top},
                    {i.Right, u.Top, u.Right, u.Bottom},
                    {i.Left, i.Bottom, i.Right, u.Bottom}};
  for (const Rect& s : strips) {
    if (s.IsEmpty()) continue;
    Rect pa = IntersectRect(s, a), pb = IntersectRect(s, b);
    if (!pa.IsEmpty()) InvalidateRect(pa, false);
    if (!pb.IsEmpty()) InvalidateRect(pb, false);
  }
}

// ====================================================================== top-left and scrolling
void TCustomGrid_ts::SetLeftCol(int32_t value) {
  if (value != topLeft_.X) ScrollToTopLeft(value, topLeft_.Y);
}
void TCustomGrid_ts::SetTopRow(int32_t value) {
  if (value != topLeft_.Y) ScrollToTopLeft(topLeft_.X, value);
}

void TCustomGrid_ts::ScrollToTopLeft(int32_t col, int32_t row) {
  if (col == topLeft_.X && row == topLeft_.Y) return;
  Update();
  TGridCoord old = topLeft_;
  topLeft_ = TGridCoord{col, row};
  TopLeftMoved(old);
}

bool TCustomGrid_ts::ScrollAmount(const TBaseGridAxisInfo& a, int oldCell, int newCell,
                                  int& amount) const {
  int lo = std::min(oldCell, newCell), hi = std::max(oldCell, newCell);
  int64_t sum = 0;
  int64_t area = a.GridEnd - a.FixedEnd;
  for (int i = lo; i < hi; ++i) {
    sum += a.ExtentOf(i) + a.LineWidth;
    if (sum > area) return false;
  }
  amount = static_cast<int>(newCell > oldCell ? -sum : sum);
  return true;
}

void TCustomGrid_ts::TopLeftMoved(const TGridCoord& old) {
  UpdateScrollPos();
  TBaseGridDrawInfo info;
  CalcDrawInfo(info);
  int dx = 0, dy = 0;
  if (ScrollAmount(info.Horz, old.X, topLeft_.X, dx) &&
      ScrollAmount(info.Vert, old.Y, topLeft_.Y, dy)) {
    if (dx != 0 || dy != 0) ScrollCells(dx, dy, info);
  } else {
    InvalidateGrid();
  }
  TopLeftChanged();
}

void TCustomGrid_ts::ScrollCells(int dx, int dy, const TBaseGridDrawInfo& info) {
  if (!HandleAllocated()) return;
  bool erase = !defaultDrawing_;
  const TBaseGridAxisInfo& h = info.Horz;
  const TBaseGridAxisInfo& v = info.Vert;
  if (dy == 0) {
    Rect r{h.FixedEnd, 0, h.ClientExtent, v.ClientExtent};
    int sx = dx;
    if (UseRightToLeftAlignment()) {
      r = Rect{ClientWidth() - h.ClientExtent, 0, ClientWidth() - h.FixedEnd, v.ClientExtent};
      sx = -dx;
    }
    ScrollWindowEx(sx, 0, r, r, erase);
  } else if (dx != 0) {
    Rect band{h.FixedEnd, 0, h.ClientExtent, v.FixedEnd};
    ScrollWindowEx(dx, 0, band, band, erase);
    Rect side{0, v.FixedEnd, h.FixedEnd, v.ClientExtent};
    ScrollWindowEx(0, dy, side, side, erase);
    Rect data{h.FixedEnd, v.FixedEnd, h.ClientExtent, v.ClientExtent};
    ScrollWindowEx(dx, dy, data, data, erase);
  } else {
    Rect r{0, v.FixedEnd, h.ClientExtent, v.ClientExtent};
    ScrollWindowEx(0, dy, r, r, erase);
  }
  if (options_ & optRowSelect) InvalidateRange(Selection());
}

void TCustomGrid_ts::TopLeftChanged() {
  if (editorMode_ && inplaceCol_ >= 0) UpdateEdit();
}

void TCustomGrid_ts::ScrollIntoView(const TGridCoord& cell) {
  if (!HandleAllocated()) return;
  TBaseGridDrawInfo info;
  CalcDrawInfo(info);
  bool inH = cell.X >= topLeft_.X && cell.X <= info.Horz.LastFullCell;
  bool inV = cell.Y >= topLeft_.Y && cell.Y <= info.Vert.LastFullCell;
  if (inH && inV) return;
  TGridCoord maxTL = CalcMaxTopLeft(cell, info);
  Update();
  TGridCoord old = topLeft_;
  if (cell.X < topLeft_.X)
    topLeft_.X = std::max(cell.X, fixedCols_);
  else if (cell.X > info.Horz.LastFullCell)
    topLeft_.X = std::max(maxTL.X, fixedCols_);
  if (cell.Y < topLeft_.Y)
    topLeft_.Y = std::max(cell.Y, fixedRows_);
  else if (cell.Y > info.Vert.LastFullCell)
    topLeft_.Y = std::max(maxTL.Y, fixedRows_);
  if (!(old == topLeft_)) TopLeftMoved(old);
}

void TCustomGrid_ts::ScrollLine(bool horizontal, int step) {
  int first = horizontal ? topLeft_.X : topLeft_.Y;
  int fixed = horizontal ? fixedCols_ : fixedRows_;
  int count = horizontal ? colCount_ : rowCount_;
  int i = first + step;
  while (i >= fixed && i < count && (horizontal ? GetColWidth(i) : GetRowHeight(i)) == 0) i += step;
  if (i < fixed || i >= count) return;
  if (horizontal)
    ScrollToTopLeft(i, topLeft_.Y);
  else
    ScrollToTopLeft(topLeft_.X, i);
}

void TCustomGrid_ts::TakeFocus() {
  if (isVisible() && isEnabled() && (focusPolicy() & Qt::TabFocus) && !Designing() && !hasFocus())
    setFocus(Qt::OtherFocusReason);
}

void TCustomGrid_ts::WMHScroll(ScrollCode code, int pos) { ScrollMessage(true, code, pos); }
void TCustomGrid_ts::WMVScroll(ScrollCode code, int pos) { ScrollMessage(false, code, pos); }

namespace {
// The thumb's positions 0..127 over the first cells fixed..maxFirst.
constexpr int kThumbRange = 127;
int ThumbToCell(int pos, int fixed, int maxFirst) {
  pos = std::clamp(pos, 0, kThumbRange);
  return fixed +
         static_cast<int>((static_cast<int64_t>(pos) * (maxFirst - fixed) + kThumbRange / 2) /
                          kThumbRange);
}
}  // namespace

void TCustomGrid_ts::ScrollMessage(bool horizontal, ScrollCode code, int pos) {
  TakeFocus();
  if (code == SB_THUMBTRACK && !(options_ & optThumbTracking)) return;
  if (horizontal && colCount_ == 1) return ScrollPixels(code, pos);
  TBaseGridDrawInfo info;
  CalcDrawInfo(info);
  const TBaseGridAxisInfo& axis = horizontal ? info.Horz : info.Vert;
  const TGridCoord maxTL = CalcMaxTopLeft(TGridCoord{colCount_ - 1, rowCount_ - 1}, info);
  const int fixed = axis.FixedCount, maxFirst = std::max(horizontal ? maxTL.X : maxTL.Y, fixed);
  const int first = axis.FirstScrollCell;
  const int page = std::max(1, axis.LastFullCell - first + 1);
  int target = first;
  switch (code) {
    case SB_LINEUP:
    case SB_LINEDOWN: {
      // one cell on, past cells of size 0
      const int step = code == SB_LINEUP ? -1 : 1;
      target = first + step;
      while (target > fixed && target < maxFirst && axis.ExtentOf(target) == 0) target += step;
      break;
    }
    case SB_PAGEUP:
      target = first - page;
      break;
    case SB_PAGEDOWN:
      target = first + page;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      target = ThumbToCell(pos, fixed, maxFirst);
      break;
    case SB_TOP:
      target = fixed;
      break;
    case SB_BOTTOM:
      target = maxFirst;
      break;
    default:
      return;
  }
  target = std::clamp(target, fixed, maxFirst);
  if (target == first) return;
  if (horizontal)
    ScrollToTopLeft(target, topLeft_.Y);
  else
    ScrollToTopLeft(topLeft_.X, target);
}

// A grid of one column: the column moves by pixels under the client area;
// a line is the width of a "0", a page what lies right of the fixed columns.
void TCustomGrid_ts::ScrollPixels(ScrollCode code, int pos) {
  TBaseGridDrawInfo info;
  CalcDrawInfo(info);
  const int maxOffset = std::max(0, GetColWidth(0) + info.Horz.LineWidth - ClientWidth());
  const int line = std::max(1, QFontMetrics(font()).horizontalAdvance(QLatin1Char('0')));
  const int page = std::max(1, ClientWidth() - info.Horz.FixedEnd);
  int offset = colOffset_;
  switch (code) {
    case SB_LINEUP:
      offset -= line;
      break;
    case SB_LINEDOWN:
      offset += line;
      break;
    case SB_PAGEUP:
      offset -= page;
      break;
    case SB_PAGEDOWN:
      offset += page;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      offset = ThumbToCell(pos, 0, maxOffset);
      break;
    case SB_TOP:
      offset = 0;
      break;
    case SB_BOTTOM:
      offset = maxOffset;
      break;
    default:
      return;
  }
  offset = std::clamp(offset, 0, maxOffset);
  if (offset == colOffset_) return;
  const int dx = colOffset_ - offset;
  colOffset_ = offset;
  const Rect client = ClientRect();
  ScrollWindowEx(dx, 0, client, client, !defaultDrawing_);
}

void TCustomGrid_ts::CMFontChanged() {
  if (inplaceEdit_) inplaceEdit_->SetEditorFont(Font::FromQFont(font()));
}

void TCustomGrid_ts::CMCtl3DChanged() { RecreateWnd(); }

WindowEdge TCustomGrid_ts::EdgeStyle() const {
  if (borderStyle_ != bsSingle) return WindowEdge::None;
  return Ctl3D() ? WindowEdge::ClientEdge : WindowEdge::Border;
}

void TCustomGrid_ts::showEvent(QShowEvent* e) {
  WinControl::showEvent(e);
  UpdateScrollRange();
}

void TCustomGrid_ts::UpdateScrollRange() {
  if (scrollBars_ == ssNone || !HandleAllocated()) {
    hRange_ = vRange_ = 0;
    return;
  }
  TBaseGridDrawInfo info;
  CalcDrawInfo(info);
  TGridCoord maxTL = CalcMaxTopLeft(TGridCoord{colCount_ - 1, rowCount_ - 1}, info);
  hRange_ =
      (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) && fixedCols_ < maxTL.X ? 127 : 0;
  vRange_ = (scrollBars_ == ssVertical || scrollBars_ == ssBoth) && fixedRows_ < maxTL.Y ? 127 : 0;
  TGridCoord old = topLeft_;
  topLeft_.X = std::min(topLeft_.X, std::max(maxTL.X, fixedCols_));
  topLeft_.Y = std::min(topLeft_.Y, std::max(maxTL.Y, fixedRows_));
  if (!(old == topLeft_))
    TopLeftMoved(old);
  else
    UpdateScrollPos();
}

void TCustomGrid_ts::UpdateScrollPos() {
  if (scrollBars_ == ssNone || !HandleAllocated()) {
    hPos_ = vPos_ = 0;
    return;
  }
  TBaseGridDrawInfo info;
  CalcDrawInfo(info);
  TGridCoord maxTL = CalcMaxTopLeft(TGridCoord{colCount_ - 1, rowCount_ - 1}, info);
  auto pos = [](int first, int fixed, int maxFirst) {
    if (maxFirst <= fixed) return 0;
    return static_cast<int>(static_cast<int64_t>(first - fixed) * 127 / (maxFirst - fixed));
  };
  hPos_ = hRange_ ? pos(topLeft_.X, fixedCols_, maxTL.X) : 0;
  vPos_ = vRange_ ? pos(topLeft_.Y, fixedRows_, maxTL.Y) : 0;
}

// ====================================================================== current cell
void TCustomGrid_ts::MoveCurrent(int32_t col, int32_t row, bool moveAnchor, bool show) {
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) throw EGridIndexOutOfRange();
  if (!SelectCell(col, row)) return;
  TGridRect oldSel = Selection();
  TGridCoord oldCur = current_;
  current_ = TGridCoord{col, row};
  if (!(options_ & optAlwaysShowEditor)) HideEditor();
  if (moveAnchor || !(options_ & optRangeSelect)) {
    anchor_ = current_;
    if (options_ & optRowSelect) anchor_.X = colCount_ - 1;
  }
  if (options_ & optRowSelect) current_.X = fixedCols_;
  if (show) ScrollIntoView(current_);
  InvalidateSelectionChange(oldSel, Selection());
  InvalidateCell(oldCur.X, oldCur.Y);
  InvalidateCell(current_.X, current_.Y);
}

void TCustomGrid_ts::MoveAnchor(const TGridCoord& cell) {
  if (!((options_ & optRangeSelect) && !(options_ & optEditing))) {
    MoveCurrent(cell.X, cell.Y, true, true);
    return;
  }
  TGridRect oldSel = Selection();
  anchor_ = cell;
  if (options_ & optRowSelect) anchor_.X = colCount_ - 1;
  ScrollIntoView(anchor_);
  InvalidateSelectionChange(oldSel, Selection());
}

void TCustomGrid_ts::FocusCell(int32_t col, int32_t row, bool moveAnchor) {
  MoveCurrent(col, row, moveAnchor, true);
  UpdateEdit();
  Click();
}

void TCustomGrid_ts::SetRow(int32_t row) {
  if (row != current_.Y) FocusCell(current_.X, row, true);
}
void TCustomGrid_ts::SetCol(int32_t col) {
  if (col != current_.X) FocusCell(col, current_.Y, true);
}

void TCustomGrid_ts::Click() {
  if (OnClick) OnClick();
}
void TCustomGrid_ts::DblClick() {
  if (OnDblClick) OnDblClick();
}

bool TCustomGrid_ts::DoMouseWheelDown(int shift, Point p) {
  bool handled = OnMouseWheelDown && OnMouseWheelDown(shift, p);
  if (!handled && current_.Y < rowCount_ - 1) SetRow(current_.Y + 1);
  return true;
}

bool TCustomGrid_ts::DoMouseWheelUp(int shift, Point p) {
  bool handled = OnMouseWheelUp && OnMouseWheelUp(shift, p);
  if (!handled && current_.Y > fixedRows_) SetRow(current_.Y - 1);
  return true;
}

// ====================================================================== moves
static void MoveAdjust(int32_t& v, int32_t from, int32_t to) {
  if (v == from)
    v = to;
  else if (from < to && v > from && v <= to)
    --v;
  else if (to < from && v >= to && v < from)
    ++v;
}

void TCustomGrid_ts::MoveColumn(int32_t from, int32_t to) {
  if (from == to) return;
  if (from < 0 || to < 0 || from >= colCount_ || to >= colCount_) throw EGridIndexOutOfRange();
  MoveExtent(colWidths_, from, to);
  MoveExtent(tabStops_, from, to);
  MoveAdjust(current_.X, from, to);
  MoveAdjust(anchor_.X, from, to);
  if (inplaceCol_ != -1) MoveAdjust(inplaceCol_, from, to);
  InvalidateRange(TGridRect{std::min(from, to), 0, std::max(from, to), rowCount_ - 1});
  ColumnMoved(from, to);
  if (colWidths_) ColWidthsChanged();
  UpdateEdit();
}

void TCustomGrid_ts::MoveRow(int32_t from, int32_t to) {
  if (from == to) return;
  if (from < 0 || to < 0 || from >= rowCount_ || to >= rowCount_) throw EGridIndexOutOfRange();
  MoveExtent(rowHeights_, from, to);
  MoveAdjust(current_.Y, from, to);
  MoveAdjust(anchor_.Y, from, to);
  if (inplaceRow_ != -1) MoveAdjust(inplaceRow_, from, to);
  RowMoved(from, to);
  if (rowHeights_) RowHeightsChanged();
  UpdateEdit();
}

void TCustomGrid_ts::DeleteColumn(int32_t index) {
  MoveColumn(index, colCount_ - 1);
  SetColCount(colCount_ - 1);
}

void TCustomGrid_ts::DeleteRow(int32_t index) {
  MoveRow(index, rowCount_ - 1);
  SetRowCount(rowCount_ - 1);
}

// ====================================================================== options and editor state
void TCustomGrid_ts::SetOptions(uint16_t value) {
  if (value == options_) return;
  if (value & optRowSelect) value = static_cast<uint16_t>(value & ~optAlwaysShowEditor);
  options_ = value;
  if (!editorMode_) {
    if (options_ & optAlwaysShowEditor)
      ShowEditor();
    else
      HideEditor();
  }
  if (options_ & optRowSelect) MoveCurrent(current_.X, current_.Y, true, false);
  InvalidateGrid();
}

bool TCustomGrid_ts::CanEditShow() const {
  if (!(options_ & optEditing) || (options_ & optRowSelect)) return false;
  if (!editorMode_ || Designing() || !HandleAllocated()) return false;
  return (options_ & optAlwaysShowEditor) || IsActiveControl();
}

bool TCustomGrid_ts::IsActiveControl() const {
  // The in-place editor holding the focus counts as the grid: the form takes
  // the grid as its focused control while the editor has the focus.
  QWidget* form = window();
  QWidget* focused = form != this ? form->focusWidget() : QApplication::focusWidget();
  for (QWidget* w = focused; w; w = w->parentWidget())
    if (w == this) return true;
  return false;
}

// The base's in-place editor exists only for a grid that switches on
// optEditing itself; the grid layer edits with its own editor windows.
std::unique_ptr<TInplaceEdit> TCustomGrid_ts::CreateEditor() {
  return std::make_unique<TInplaceEdit>();
}

void TCustomGrid_ts::LoadInplaceEditor() {
  inplaceCol_ = current_.X;
  inplaceRow_ = current_.Y;
  inplaceEdit_->UpdateContents();
  canEditModify_ = GetEditLimit() != -1;
  inplaceEdit_->SelectAll();
}

void TCustomGrid_ts::UpdateEdit() {
  if (!CanEditShow()) return;
  if (!inplaceEdit_) {
    inplaceEdit_ = CreateEditor();
    inplaceEdit_->SetGrid(this);
    LoadInplaceEditor();
  } else if (inplaceCol_ != current_.X || inplaceRow_ != current_.Y) {
    HideInplaceEditor();
    LoadInplaceEditor();
  }
  if (CanEditShow()) inplaceEdit_->Place(CellRect(current_.X, current_.Y));
}

void TCustomGrid_ts::HideInplaceEditor() {
  if (!inplaceEdit_) return;
  // the text is committed; the editor is hidden also when that fails
  ScopeExit hide([&] {
    inplaceCol_ = inplaceRow_ = -1;
    inplaceEdit_->Place(Rect{});
  });
  CommitInplaceText();
}

void TCustomGrid_ts::CommitInplaceText() {
  if (inplaceEdit_ && inplaceCol_ != -1 && inplaceRow_ != -1)
    SetEditText(inplaceCol_, inplaceRow_, inplaceEdit_->Text);
}

void TCustomGrid_ts::ShowEditor() {
  editorMode_ = true;
  UpdateEdit();
}

void TCustomGrid_ts::HideEditor() {
  editorMode_ = false;
  HideInplaceEditor();
  inplaceCol_ = inplaceRow_ = -1;
}

void TCustomGrid_ts::EditChar(const std::string& ch) {
  if (ch.empty() || !(options_ & optEditing)) return;
  const bool backspace = ch[0] == kBackspace;
  if (!backspace && static_cast<unsigned char>(ch[0]) < 32) return;
  ShowEditor();
  if (!inplaceEdit_ || inplaceEdit_->isHidden()) return;
  if (backspace)
    QCoreApplication::postEvent(inplaceEdit_.get(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier));
  else
    PostText(inplaceEdit_.get(), ch);
}

void TCustomGrid_ts::KeyDown(int key, int shift) {
  if (key == VK_BACK && (shift & (ssShift | ssCtrl | ssAlt)) == 0)
    EditChar(std::string(1, kBackspace));
}

void TCustomGrid_ts::KeyPress(const std::string& text) { EditChar(text); }

void TCustomGrid_ts::SetEditorMode(bool value) {
  if (!value) {
    HideEditor();
    return;
  }
  ShowEditor();
  if (inplaceEdit_ && inplaceCol_ != -1) inplaceEdit_->CaretToEnd();
}

void TCustomGrid_ts::UpdateDesigner() {
  if (Designing() && HandleAllocated()) ++designerNotifications_;
}

// ====================================================================== mouse states
bool TCustomGrid_ts::BeginColumnDrag(int32_t&, int32_t&, const Point&) { return true; }
bool TCustomGrid_ts::BeginRowDrag(int32_t&, int32_t&, const Point&) { return true; }
bool TCustomGrid_ts::CheckColumnDrag(int32_t&, int32_t&, const Point&) { return true; }
bool TCustomGrid_ts::CheckRowDrag(int32_t&, int32_t&, const Point&) { return true; }
bool TCustomGrid_ts::EndColumnDrag(int32_t&, int32_t&, const Point&) { return true; }
bool TCustomGrid_ts::EndRowDrag(int32_t&, int32_t&, const Point&) { return true; }

void TCustomGrid_ts::TimedScroll(int direction) {
  TGridCoord a = anchor_;
  if ((direction & sdLeft) && a.X > fixedCols_) --a.X;
  if ((direction & sdRight) && a.X < colCount_ - 1) ++a.X;
  if ((direction & sdUp) && a.Y > fixedRows_) --a.Y;
  if ((direction & sdDown) && a.Y < rowCount_ - 1) ++a.Y;
  if (!(a == anchor_)) MoveAnchor(a);
}

void TCustomGrid_ts::DrawXorLine(Point a, Point b, int width) {
  if (InvalidationLogging()) xorLog_.push_back(XorLineRecord{a, b, width});
}

void TCustomGrid_ts::CalcSizingState(int x, int y, TGridState& state, int32_t& index,
                                     int32_t& sizingPos, int32_t& sizingOfs,
                                     const TBaseGridDrawInfo& info) const {
  state = stNormal;
  index = -1;
  uint16_t opt = EffectiveOptions();
  if (!(opt & (optRowSizing | optColSizing))) return;
  bool rtl = UseRightToLeftAlignment();
  int mx = rtl ? ClientWidth() - x : x;
  auto test = [&](const TBaseGridAxisInfo& a, int p, TGridState s) {
    int w = a.LineWidth;
    int back = w <= 6 ? (7 - w) / 2 : 0;
    int fore = w <= 6 ? 7 - (7 - w) / 2 : w;
    int line = a.FixedEnd;
    for (int i = a.FirstScrollCell; i < a.CellCount; ++i) {
      line += a.ExtentOf(i);
      if (line > a.GridEnd) break;
      if (p >= line - back && p <= line + fore) {
        state = s;
        index = i;
        sizingPos = line;
        sizingOfs = line - p;
        return;
      }
      line += w;
    }
    if (a.GridEnd == a.ClientExtent && p >= a.ClientExtent - back && p <= a.ClientExtent) {
      state = s;
      index = a.LastFullCell + 1;
      sizingPos = a.ClientExtent;
      sizingOfs = a.ClientExtent - p;
    }
  };
  if ((opt & optColSizing) && mx > info.Horz.FixedEnd && y < info.Vert.FixedEnd) {
    test(info.Horz, mx, stColSizing);
    if (state == stColSizing && rtl) {
      // keep the line in window coordinates while dragging
      sizingPos = ClientWidth() - sizingPos;
      sizingOfs = sizingPos - x;
    }
  } else if ((opt & optRowSizing) && y > info.Vert.FixedEnd && mx < info.Horz.FixedEnd) {
    test(info.Vert, y, stRowSizing);
  }
}

void TCustomGrid_ts::DrawSizingLine(const TBaseGridDrawInfo& info) {
  if (gridState_ == stColSizing) {
    DrawXorLine(Point{sizingPos_, 0}, Point{sizingPos_, info.Vert.GridEnd}, 1);
  } else if (gridState_ == stRowSizing) {
    if (UseRightToLeftAlignment())
      DrawXorLine(Point{info.Horz.ClientExtent, sizingPos_},
                  Point{info.Horz.ClientExtent - info.Horz.GridEnd, sizingPos_}, 1);
    else
      DrawXorLine(Point{0, sizingPos_}, Point{info.Horz.GridEnd, sizingPos_}, 1);
  }
}

void TCustomGrid_ts::DrawMove() {
  if (gridState_ != stRowMoving && gridState_ != stColMoving) return;
  Rect r = CellRect(gridState_ == stColMoving ? movePos_ : fixedCols_,
                    gridState_ == stRowMoving ? movePos_ : fixedRows_);
  if (gridState_ == stRowMoving) {
    int y = moveIndex_ < movePos_ ? r.Bottom : r.Top;
    DrawXorLine(Point{0, y}, Point{ClientWidth(), y}, 5);
  } else {
    bool right = moveIndex_ < movePos_;
    if (UseRightToLeftAlignment()) right = !right;
    int x = right ? r.Right : r.Left;
    DrawXorLine(Point{x, 0}, Point{x, ClientHeight()}, 5);
  }
}

int TCustomGrid_ts::CellStart(const TBaseGridAxisInfo& a, int index) const {
  int pos = a.FixedEnd;
  for (int i = a.FirstScrollCell; i < index && i < a.CellCount; ++i)
    pos += a.ExtentOf(i) + a.LineWidth;
  return pos;
}

void TCustomGrid_ts::MoveAndScroll(int mouse, int cellHit, TBaseGridDrawInfo& info, bool rows,
                                   const Point& pt) {
  TBaseGridAxisInfo* a = rows ? &info.Vert : &info.Horz;
  if (!rows && UseRightToLeftAlignment()) mouse = ClientWidth() - mouse;
  if (cellHit == movePos_) return;
  if (movePos_ == a->FixedCount && mouse < a->FixedEnd) return;
  if (movePos_ == a->CellCount - 1 && mouse > a->GridEnd) return;
  DrawMove();
  int target = movePos_;
  if (mouse < a->FixedEnd) {
    if (movePos_ > a->FixedCount) {
      ScrollLine(!rows, -1);
      CalcDrawInfo(info);
    }
    target = a->FirstScrollCell;
  } else if (mouse >= a->FullCellsEnd) {
    if (movePos_ == a->LastFullCell && movePos_ < a->CellCount - 1) {
      ScrollLine(!rows, 1);
      CalcDrawInfo(info);
    }
    target = a->LastFullCell;
  } else if (cellHit >= 0) {
    target = cellHit;
  }
  int32_t origin = moveIndex_;
  bool ok = rows ? CheckRowDrag(origin, target, pt) : CheckColumnDrag(origin, target, pt);
  if (ok) movePos_ = target;
  DrawMove();
}

void TCustomGrid_ts::MouseDown(MouseButton button, int shift, int x, int y) {
  // the editor pairs its next press with this one into a double click
  if (inplaceEdit_ && button == mbLeft) inplaceEdit_->ClickTime = GetTickCount();
  // Only the editor window goes (its text committed); EditorMode stays, so
  // the editor comes back at the cell the press makes current.
  HideInplaceEditor();
  if (!Designing()) {
    const bool hasForm = window() != this;
    const bool canFocus = isVisible() && isEnabled() && focusPolicy() != Qt::NoFocus;
    if (canFocus || !hasForm) {
      if (canFocus && !hasFocus()) setFocus(Qt::MouseFocusReason);
      if (!IsActiveControl()) {
        if (GetCapture() == this) ReleaseCapture();
        return;
      }
    }
  }
  if (button == mbLeft && (shift & ssDouble)) DblClick();
  bool lineDrawn = false;
  if (button == mbLeft) {
    TBaseGridDrawInfo info;
    CalcDrawInfo(info);
    TGridState st;
    int32_t idx, pos, ofs;
    CalcSizingState(x, y, st, idx, pos, ofs, info);
    if (st != stNormal) {
      gridState_ = st;
      sizingIndex_ = idx;
      sizingPos_ = pos;
      sizingOfs_ = ofs;
      DrawSizingLine(info);
      return;
    }
    TGridCoord cell = MouseToCell(x, y);
    uint16_t opt = EffectiveOptions();
    Point pt{x, y};
    if ((opt & optRowMoving) && cell.X >= 0 && cell.X < fixedCols_ && cell.Y >= fixedRows_) {
      moveIndex_ = movePos_ = cell.Y;
      if (BeginRowDrag(moveIndex_, movePos_, pt)) {
        gridState_ = stRowMoving;
        Update();
        DrawMove();
        lineDrawn = true;
        SetTimer(1, 60);
      }
    } else if ((opt & optColMoving) && cell.Y >= 0 && cell.Y < fixedRows_ && cell.X >= fixedCols_) {
      moveIndex_ = movePos_ = cell.X;
      if (BeginColumnDrag(moveIndex_, movePos_, pt)) {
        gridState_ = stColMoving;
        Update();
        DrawMove();
        lineDrawn = true;
        SetTimer(1, 60);
      }
    } else if (cell.X >= fixedCols_ && cell.Y >= fixedRows_) {
      if (opt & optEditing) {
        if (cell == current_)
          ShowEditor();
        else {
          MoveCurrent(cell.X, cell.Y, true, true);
          UpdateEdit();
        }
        Click();
      } else {
        gridState_ = stSelecting;
        SetTimer(1, 60);
        if (shift & ssShift)
          MoveAnchor(cell);
        else
          MoveCurrent(cell.X, cell.Y, true, true);
      }
    }
  }
  try {
    if (OnMouseDown) OnMouseDown(button, shift, x, y);
  } catch (...) {
    if (lineDrawn) DrawMove();
    throw;
  }
}

void TCustomGrid_ts::MouseMove(int shift, int x, int y) {
  TBaseGridDrawInfo info;
  CalcDrawInfo(info);
  switch (gridState_) {
    case stColSizing:
    case stRowSizing:
      DrawSizingLine(info);
      sizingPos_ = (gridState_ == stRowSizing ? y : x) + sizingOfs_;
      DrawSizingLine(info);
      break;
    case stSelecting:
    case stRowMoving:
    case stColMoving: {
      TGridCoord cell = MouseToCell(x, y);
      if (cell.X >= fixedCols_ && cell.Y >= fixedRows_ && cell.X <= info.Horz.LastFullCell + 1 &&
          cell.Y <= info.Vert.LastFullCell + 1) {
        if (gridState_ == stSelecting) {
          if (!(cell == anchor_)) MoveAnchor(cell);
        } else if (gridState_ == stRowMoving) {
          MoveAndScroll(y, cell.Y, info, true, Point{x, y});
        } else {
          MoveAndScroll(x, cell.X, info, false, Point{x, y});
        }
      }
      break;
    }
    default:
      break;
  }
  if (OnMouseMove) OnMouseMove(shift, x, y);
}

void TCustomGrid_ts::MouseUp(MouseButton button, int shift, int x, int y) {
  struct Normalize {
    TGridState& s;
    ~Normalize() { s = stNormal; }
  } normalize{gridState_};
  TBaseGridDrawInfo info;
  CalcDrawInfo(info);
  switch (gridState_) {
    case stSelecting:
      MouseMove(shift, x, y);
      KillTimer(1);
      UpdateEdit();
      Click();
      break;
    case stColSizing:
    case stRowSizing: {
      DrawSizingLine(info);
      bool cols = gridState_ == stColSizing;
      int pos = sizingPos_;
      if (cols && UseRightToLeftAlignment()) pos = ClientWidth() - pos;
      const TBaseGridAxisInfo& a = cols ? info.Horz : info.Vert;
      int newSize = pos - CellStart(a, sizingIndex_);
      if (newSize > 1) {
        gridState_ = stNormal;
        if (cols)
          SetColWidth(sizingIndex_, newSize);
        else
          SetRowHeight(sizingIndex_, newSize);
        UpdateDesigner();
      }
      break;
    }
    case stRowMoving:
    case stColMoving: {
      DrawMove();
      KillTimer(1);
      bool rows = gridState_ == stRowMoving;
      int32_t origin = moveIndex_, dest = movePos_;
      Point pt{x, y};
      bool ok = rows ? EndRowDrag(origin, dest, pt) : EndColumnDrag(origin, dest, pt);
      if (ok && movePos_ != moveIndex_) {
        gridState_ = stNormal;
        if (rows)
          MoveRow(moveIndex_, movePos_);
        else
          MoveColumn(moveIndex_, movePos_);
        UpdateDesigner();
      }
      UpdateEdit();
      break;
    }
    default:
      UpdateEdit();
      break;
  }
  gridState_ = stNormal;
  if (OnMouseUp) OnMouseUp(button, shift, x, y);
}

void TCustomGrid_ts::WMTimer(int) {
  if (gridState_ != stSelecting && gridState_ != stRowMoving && gridState_ != stColMoving) return;
  Point p = CursorPosClient();
  TBaseGridDrawInfo info;
  CalcDrawInfo(info);
  if (gridState_ == stSelecting) {
    int flags = 0;
    int px = UseRightToLeftAlignment() ? ClientWidth() - p.X : p.X;
    if (px < info.Horz.FixedEnd)
      flags |= sdLeft;
    else if (px > info.Horz.FullCellsEnd)
      flags |= sdRight;
    if (p.Y < info.Vert.FixedEnd)
      flags |= sdUp;
    else if (p.Y > info.Vert.FullCellsEnd)
      flags |= sdDown;
    if (flags) TimedScroll(flags);
    return;
  }
  TGridCoord cell = MouseToCell(p.X, p.Y);
  if (gridState_ == stRowMoving)
    MoveAndScroll(p.Y, cell.Y, info, true, p);
  else
    MoveAndScroll(p.X, cell.X, info, false, p);
}

void TCustomGrid_ts::CancelMode() {
  TBaseGridDrawInfo info;
  CalcDrawInfo(info);
  switch (gridState_) {
    case stSelecting:
      KillTimer(1);
      break;
    case stColSizing:
    case stRowSizing:
      DrawSizingLine(info);
      break;
    case stRowMoving:
    case stColMoving:
      DrawMove();
      KillTimer(1);
      break;
    default:
      break;
  }
  gridState_ = stNormal;
}

int TCustomGrid_ts::CursorAt(int x, int y) {
  TGridState st = gridState_;
  if (st == stNormal) {
    TBaseGridDrawInfo info;
    CalcDrawInfo(info);
    int32_t idx, pos, ofs;
    CalcSizingState(x, y, st, idx, pos, ofs, info);
  }
  if (st == stRowSizing) return crVSplit;
  if (st == stColSizing) return crHSplit;
  return crDefault;
}

// Arrows always; with row selection off, Tab when the tabs option is set
// and characters when the editing option is.
int TCustomGrid_ts::WMGetDlgCode() {
  int code = DLGC_WANTARROWS;
  if (!(options_ & optRowSelect)) {
    if (options_ & optTabs) code |= DLGC_WANTTAB;
    if (options_ & optEditing) code |= DLGC_WANTCHARS;
  }
  return code;
}

bool TCustomGrid_ts::CMWantSpecialKey(int key, int /*shift*/) {
  return key == VK_RETURN && (options_ & optEditing);
}

void TCustomGrid_ts::WMSize() {
  UpdateScrollRange();
  if (UseRightToLeftAlignment()) InvalidateGrid();
}

}  // namespace brimo
