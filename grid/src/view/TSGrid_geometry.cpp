// Where things are in the grid's window: column lefts and row tops, cell
// and range rectangles, the cell under a point, the last columns and rows
// that show and how many fit. Computed on demand from the sizes of the
// base grid (a hidden column or row has size 0), the view origin and the
// client size; nothing is cached.
#include <algorithm>
#include "TSEditAdapters.h"
#include "TSGrid_draw.h"

using brimo::Rect;

namespace {
// Start of a display position on one axis, -1 when it does not show.
template <class Walk>
int StartOf(Walk walk, int index) {
  int found = -1;
  walk([&](int d, int start, int) {
    if (d != index) return true;
    found = start;
    return false;
  });
  return found;
}
}  // namespace

int TtsBaseGrid::ColLeft(int c) const {
  if (!HandleAllocated() || c < 0 || c >= ColCount()) return -1;
  if (c == 0) return 0;
  int x = StartOf([&](auto fn) { WalkAxis(true, fn); }, c);
  return x > ClientWidth() ? -1 : x;
}

int TtsBaseGrid::RowTop(int r) const {
  if (!HandleAllocated() || r < 0 || r >= RowCount()) return -1;
  if (r == 0) return 0;
  int y = StartOf([&](auto fn) { WalkAxis(false, fn); }, r);
  return y > ClientHeight() ? -1 : y;
}

Rect TtsBaseGrid::CellClientRect(int c, int r) const {
  if (!HandleAllocated()) return Rect{};
  int x = ColLeft(c), y = RowTop(r);
  if (x < 0 || y < 0) return Rect{};
  int w = c < ColCount() ? GetColWidth(c) : 0, h = r < RowCount() ? GetRowHeight(r) : 0;
  return Rect{x, y, std::min(x + w, ClientWidth()), std::min(y + h, ClientHeight())};
}

Rect TtsBaseGrid::GetCellRect(int c, int r) const {
  Rect rc = CellClientRect(c, r);
  if (rc.IsEmpty()) return Rect{};
  if (rc.Left >= ClientWidth() || rc.Top >= ClientHeight()) return Rect{};
  // a cell cut by the client edge keeps its last pixel (its line is not shown)
  if (rc.Right < ClientWidth() || GetColWidth(c) == rc.Width()) rc.Right -= VertLineWidth;
  if (rc.Bottom < ClientHeight() || GetRowHeight(r) == rc.Height()) rc.Bottom -= HorzLineWidth;
  return rc;
}

Rect TtsBaseGrid::CellRangeRect(int c1, int r1, int c2, int r2) const {
  if (!HandleAllocated() || c2 < 0 || r2 < 0 || c1 > LastVisibleCol() || r1 > LastVisibleRow())
    return Rect{};
  // the span of the showing positions within [a, b] on one axis
  auto span = [&](bool columns, int a, int b, int& lo, int& hi) {
    lo = -1;
    hi = -1;
    WalkAxis(columns, [&](int d, int start, int extent) {
      if (d >= a && d <= b) {
        if (lo < 0) lo = start;
        hi = std::max(hi, start + extent);
      }
      return true;
    });
    return lo >= 0;
  };
  Rect r;
  if (!span(true, c1, c2, r.Left, r.Right) || !span(false, r1, r2, r.Top, r.Bottom)) return Rect{};
  r.Right = std::min(r.Right, ClientWidth());
  r.Bottom = std::min(r.Bottom, ClientHeight());
  return r.IsEmpty() ? Rect{} : r;
}

bool TtsBaseGrid::RectInClip(const Rect& r) const {
  if (!canvas_ || !canvas_->ClipRect()) return true;
  const Rect& c = *canvas_->ClipRect();
  return !(c.Right < r.Left || c.Left + VertLineWidth - 1 >= r.Right || c.Bottom < r.Top ||
           c.Top + HorzLineWidth - 1 >= r.Bottom);
}

int TtsBaseGrid::PositionAt(bool columns, int p) const {
  if (!HandleAllocated() || p < 0 || p > (columns ? ClientWidth() : ClientHeight())) return -1;
  int found = -1;
  WalkAxis(columns, [&](int d, int start, int extent) {
    if (p >= start && p < start + extent) {
      found = d;
      return false;
    }
    return true;
  });
  return found;
}

int TtsBaseGrid::XToCol(int x) const { return PositionAt(true, x); }
int TtsBaseGrid::YToRow(int y) const { return PositionAt(false, y); }

void TtsBaseGrid::MouseToCell(int x, int y, int& c, int& r) const {
  c = XToCol(x);
  r = YToRow(y);
}

// Past the cells the last column (row) that shows is taken, not the grid's
// last one: a pointer beyond the client area must not carry a drag to
// columns the view has not scrolled to.
void TtsBaseGrid::MouseToCellClamped(int x, int y, int& c, int& r) const {
  MouseToCell(x, y, c, r);
  if (c < 0) c = x > 0 ? LastVisibleCol() : 0;
  if (r < 0) r = y > 0 ? LastVisibleRow() : 0;
}

// Without a window the client area is unknown: every column and row from
// the view origin on counts as showing.
int TtsBaseGrid::LastShowing(bool columns) const {
  if (!HandleAllocated()) return (columns ? ColCount() : RowCount()) - 1;
  int limit = columns ? ClientWidth() : ClientHeight(), last = 0;
  WalkAxis(columns, [&](int d, int start, int) {
    if (start < limit) last = d;
    return start < limit;
  });
  return last;
}

int TtsBaseGrid::LastVisibleCol() const { return LastShowing(true); }
int TtsBaseGrid::LastVisibleRow() const { return LastShowing(false); }

// The width of the row bar and fixed columns (height of heading and fixed rows).
int TtsBaseGrid::ScrollAreaStart(bool columns) const {
  int fixed = std::min(columns ? ColCount() : RowCount(),
                       columns ? FixedDisplayCols() : FixedDisplayRows());
  int p = 0;
  for (int d = 0; d < fixed; ++d) p += columns ? GetColWidth(d) : GetRowHeight(d);
  return p;
}

int TtsBaseGrid::ScrollAreaLeft() const { return ScrollAreaStart(true); }
int TtsBaseGrid::ScrollAreaTop() const { return ScrollAreaStart(false); }

// How many columns (rows) from `first` fit wholly behind the fixed part;
// raw display positions, hidden ones included. A column fits when its end
// less its grid line lies inside the client area (a column of width 0 has
// no line of its own).
int TtsBaseGrid::FullyVisibleCountFrom(bool columns, int first) const {
  const int limit = columns ? ClientWidth() : ClientHeight();
  const int count = columns ? ColCount() : RowCount();
  const int line = columns ? VertLineWidth : HorzLineWidth;
  int p = ScrollAreaStart(columns), n = 0;
  for (int d = first; d < count && p < limit; ++d) {
    const int extent = columns ? GetColWidth(d) : GetRowHeight(d);
    p += extent;
    if (limit >= p - (extent > 0 ? line : 0)) ++n;
  }
  return n;
}

// From the view origin; 0 without a window.
int TtsBaseGrid::FullyVisibleCount(bool columns) const {
  if (!HandleAllocated()) return 0;
  return FullyVisibleCountFrom(columns, columns ? std::max(int(LeftCol()), FixedDisplayCols())
                                                : std::max(int(TopRow()), FixedDisplayRows()));
}

// The last column (row) that would show if `first` were the first
// scrollable one; at least `first`.
int TtsBaseGrid::LastShowingFrom(bool columns, int first) const {
  int limit = columns ? ClientWidth() : ClientHeight();
  int count = columns ? ColCount() : RowCount();
  int p = ScrollAreaStart(columns), added = 0;
  for (int d = first; d < count && p < limit; ++d, ++added)
    p += columns ? GetColWidth(d) : GetRowHeight(d);
  return std::max(first, first + added - 1);
}

// The first scrollable column (row); a hidden one gives way to the next
// that shows, when there is one.
int TtsBaseGrid::FirstScrollable(bool columns) const {
  int first = columns ? FixedDisplayCols() : FixedDisplayRows();
  int count = columns ? ColCount() : RowCount();
  for (int d = first; d < count; ++d)
    if ((columns ? GetColWidth(d) : GetRowHeight(d)) > 0) return d;
  return first;
}

// Visible scrollable columns (rows) that fit wholly in the client area,
// walking back from the one before the view origin, or on from the origin.
int TtsBaseGrid::PageCount(bool columns, bool forward) const {
  int limit = columns ? ClientWidth() : ClientHeight();
  int fixed = columns ? FixedDisplayCols() : FixedDisplayRows();
  int origin = std::max(fixed, columns ? int(LeftCol()) : int(TopRow()));
  int count = columns ? ColCount() : RowCount();
  int p = ScrollAreaStart(columns) - (columns ? VertLineWidth : HorzLineWidth), n = 0;
  for (int d = forward ? origin : origin - 1; d >= fixed && d < count; d += forward ? 1 : -1) {
    int extent = columns ? GetColWidth(d) : GetRowHeight(d);
    if (extent <= 0) continue;
    if (p + extent > limit) break;
    p += extent;
    ++n;
  }
  return n;
}

int TtsBaseGrid::FullyVisibleColCount() const { return FullyVisibleCount(true); }
int TtsBaseGrid::FullyVisibleRowCount() const { return FullyVisibleCount(false); }

bool TtsBaseGrid::CellIsShowing(int c, int r) const {
  return HandleAllocated() && GetCellRect(c, r).Right > 0;
}

// ----- the view origin -----

int TtsBaseGrid::ShownOrigin(bool columns, int target) const {
  const int present = columns ? LeftCol() : TopRow();
  const int first = FirstScrollable(columns);
  target = std::max(target, first);
  auto shown = [&](int d) {
    return columns ? Col(DisplayToDataCol(d)) && Col(DisplayToDataCol(d))->Visible
                   : IsRowVisible(DisplayToDataRow(d));
  };
  if (target >= (columns ? ColCount() : RowCount()) || shown(target)) return target;
  auto next = [&](int& found) {
    return columns ? FindNextCol(target, false, false, found)
                   : FindNextRow(target, false, false, found);
  };
  // a previous item only counts while it scrolls
  auto prev = [&](int& found) {
    bool any = columns ? FindPrevCol(target, false, false, found)
                       : FindPrevRow(target, false, false, found);
    return any && found >= first;
  };
  int found = 0;
  const bool towardStart = target < present;
  if (towardStart ? prev(found) || next(found) : next(found) || prev(found)) return found;
  return present;
}

void TtsBaseGrid::ScrollToTopLeft(int32_t col, int32_t row) {
  if (IsInUpdate()) {
    brimo::TCustomGrid_ts::ScrollToTopLeft(col, row);
    return;
  }
  if (HandleAllocated()) {
    // The largest origin is never before the first scrollable item, so an
    // origin there needs no walk back from the end (appending rows under a
    // view at the top asks this for every row).
    if (col > FirstScrollable(true)) col = std::min(int(col), GetMaxLeftCol());
    if (row > FirstScrollable(false)) row = std::min(int(row), GetMaxTopRow());
  }
  col = ShownOrigin(true, col);
  row = ShownOrigin(false, row);
  if (col == LeftCol() && row == TopRow()) return;
  ReleaseButtonStates();
  const bool editorShown = HideEditor(heNormal);
  const Rect oldCell = CellClientRect(CurCol, CurRow);
  brimo::TCustomGrid_ts::ScrollToTopLeft(col, row);
  // the current cell's old place shows what scrolled there
  if (!oldCell.IsEmpty() && !(CellClientRect(CurCol, CurRow) == oldCell))
    InvalidateRect(oldCell, false);
  if (editorShown) ShowEditor();
}
