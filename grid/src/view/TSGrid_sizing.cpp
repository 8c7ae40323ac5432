// Column and row sizing by mouse: the border zones, the dotted XOR line that
// follows the pointer, the size applied at the release (one column or row,
// or all of them), the double click that restores a border's designed size,
// the base grid's sizes kept in step with the column and row objects after
// a bulk change, and the view origin kept inside its limits and reported.
// Columns and rows mirror each other; each routine is written once with the
// axis a parameter (columns: true).
#include <algorithm>
#include <cmath>

#include "TSGrid_draw.h"

namespace {
constexpr bool kColumns = true, kRows = false;
bool IsColumnStatus(TtsMouseStatus s) { return s == msColResize || s == msRowBarResize; }
// Round half to even, as the view origin is rounded.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

// ----- zones -----

// The scan walks the borders in drawing order (row bar or heading first when
// shown, the fixed ones, then from the view origin; hidden ones take no room)
// and stops at the first zone holding the pointer.
TtsMouseStatus TtsBaseGrid::BorderZone(bool columns, int p) {
  if (columns ? ResizeCols == rcNone : ResizeRows == rrNone) return msNone;
  const int limit = AxisClient(columns);
  const int after = columns ? 1 : 2;  // pixels past the border line
  int hit = -1, line = 0;
  WalkAxis(columns, [&](int d, int start, int extent) {
    int border = start + extent - 1;
    if (border - 2 >= limit) return false;
    if (p >= border - 2 && p <= border + after) {
      hit = d;
      line = border;
      return false;
    }
    return true;
  });
  if (hit < 0) return msNone;
  Press.ResizeItem.SetAxis(columns ? TtsAxis::Cols : TtsAxis::Rows);
  Press.ResizeItem = hit;
  Press.ResizeLinePos = line;
  Press.ResizeGrabOffset = line - p;
  if (columns) return hit == 0 ? msRowBarResize : msColResize;
  return hit == 0 ? msHeadingResize : msRowResize;
}

// Rows are sized from the row bar (everywhere with ResizeRowsInGrid), and
// the heading from the corner just around its lower border; columns from
// the heading (everywhere with ResizeColsInGrid), and the row bar from the
// corner just around its right border.
TtsMouseStatus TtsBaseGrid::GetResizeZone(int x, int y, int r, int c) {
  const int barWidth = AxisSize(kColumns, 0), headingHeight = AxisSize(kRows, 0);
  const bool onHeadingBorder =
      x >= 0 && x <= barWidth && y >= headingHeight - 2 && y <= headingHeight + 2;
  const bool onRowBarBorder =
      x >= barWidth - 2 && x <= barWidth + 2 && y >= 0 && y <= headingHeight;
  if ((c == 0 || ResizeRowsInGrid) && (r > 0 || onHeadingBorder)) {
    TtsMouseStatus zone = BorderZone(kRows, y);
    if (zone != msNone) return zone;
  }
  if ((r == 0 || ResizeColsInGrid) && (c >= 1 || onRowBarBorder)) return BorderZone(kColumns, x);
  return msNone;
}

// ----- the line -----

// A one-pixel dotted line in XOR: the dots are black (which XOR leaves as
// they are), the gaps take the grid's colour, so the line shows on any
// background and a second drawing puts every pixel back. It is taken off
// exactly as it was drawn, wherever the grid's end or the window's width
// has moved meanwhile.
void TtsBaseGrid::DrawResizeLine(int, int) {
  if (!HandleAllocated()) return;
  if (Press.LineShown) {
    Press.LineShown = false;
    brimo::WinControl::WindowDC dc(*this);
    XorResizeLine(dc.GetCanvas(), Press.Line);
    return;
  }
  if (!IsResizeStatus(Press.MouseStatus)) return;
  Update();
  const bool columns = IsColumnStatus(Press.MouseStatus);
  // across the window, or to the end of the last column (row) when it shows
  int gridEnd = 0;
  WalkAxis(!columns, [&](int, int start, int extent) {
    gridEnd = start + extent;
    return true;
  });
  Press.Line = {columns, Press.ResizeLinePos, std::min(AxisClient(!columns), gridEnd)};
  Press.LineShown = true;
  brimo::WinControl::WindowDC dc(*this);
  XorResizeLine(dc.GetCanvas(), Press.Line);
}

void TtsBaseGrid::XorResizeLine(brimo::Canvas& cv, const TtsDrawnLine& line) {
  brimo::Canvas::Batch batch(cv);
  brimo::Pen& pen = cv.GetPen();
  const brimo::Pen kept = pen;
  pen.Style = brimo::psSolid;
  pen.Mode = brimo::pmXor;
  pen.Width = 1;
  pen.Color = Color;
  for (int i = 1; i < line.Length; i += 2) {
    int x = line.Columns ? line.Pos : i, y = line.Columns ? i : line.Pos;
    cv.MoveTo(x, y);
    if (line.Columns)
      cv.LineTo(x, y + 1);
    else
      cv.LineTo(x + 1, y);
  }
  pen = kept;
}

void TtsBaseGrid::MoveResizeLine(int x, int y) {
  if (!IsResizeStatus(Press.MouseStatus)) return;
  if (Press.LineShown) DrawResizeLine(x, y);
  Press.ResizeLinePos = (IsColumnStatus(Press.MouseStatus) ? x : y) + Press.ResizeGrabOffset;
  DrawResizeLine(x, y);
}

// ----- the release -----

void TtsBaseGrid::EndResize(TtsMouseStatus status, int x, int y) {
  FinishResize(status, x, y, reCommit);
}

void TtsBaseGrid::FinishResize(TtsMouseStatus status, int x, int y, TtsResizeEnd end) {
  if (!IsResizeStatus(status)) return;
  FinishAxisResize(IsColumnStatus(status), x, y, end);
}

void TtsBaseGrid::FinishAxisResize(bool columns, int x, int y, TtsResizeEnd end) {
  ScopeExit clearDouble([this] { Press.DblClickOnBorder = false; });
  if (Press.LineShown) DrawResizeLine(x, y);
  Press.LineShown = false;
  const int index = Press.ResizeItem;
  const int count = columns ? ColCount() : RowCount();
  if (end == reCancel || index < 0 || index >= count) return;
  const int start = columns ? ColLeft(index) : RowTop(index);
  if (start < 0) return;
  const int size = AxisSize(columns, index);
  const bool all = columns ? ResizeCols == rcAll : ResizeRows == rrAll;
  int line = 0;
  if (size + start == Press.ResizeLinePos + 1 && Press.DblClickOnBorder) {
    // a double click on the border, released where it was: the designed size
    int designed = 0;
    if (index == 0)
      designed = columns ? DesignRowBarWidth : DesignHeadingHeight;
    else if (all)
      designed = columns ? InitialDefaultColWidth : InitialDefaultRowHeight;
    else
      designed = columns ? Col(DisplayToDataCol(index))->BaseWidth
                         : GridRows->GetRowBaseHeight(DisplayToDataRow(index));
    line = start + designed - 1;
  } else {
    line = (columns ? x : y) + Press.ResizeGrabOffset;
    if (!(IsComboGrid && IsDesignGrid())) line = std::min(line, AxisClient(columns));
  }
  if (line <= start) return;  // a size below 1 is not applied
  const int newSize = line - start + 1;
  const int current = columns ? CurCol : CurRow;
  auto hideEditor = [&] {
    if (all || index == current) HideEditor(heForced);
  };
  if (index > 0 && (newSize == size || !all)) {
    if (newSize != size) {
      hideEditor();
      if (columns)
        Col(DisplayToDataCol(index))->SetWidthNoNotify(newSize);
      else
        GridRows->ResizeRow(DisplayToDataRow(index), newSize);
      RefreshTopLeft(tlrInPaintLock);
    }
  } else if (index > 0) {
    hideEditor();
    EndAxisResize(columns, newSize, tlaKeepUnderPointer);
    RefreshTopLeft(tlrInPaintLock);
  } else {
    // the row bar or the heading; its designed size stays
    hideEditor();
    HookHold byMouse(columns ? Press.DraggingRowBar : Press.DraggingHeading);
    if (columns)
      Col(0)->SetWidth(newSize);
    else
      GridRows->RowObject(0)->SetHeight(newSize);
  }
  if (!columns) Update();
  ShowEditor();
}

// ----- one size for all -----

void TtsBaseGrid::EndColResize(int width, TtsTopLeftAdjust adjust) {
  EndAxisResize(kColumns, width, adjust);
}
void TtsBaseGrid::EndRowResize(int height, TtsTopLeftAdjust adjust) {
  EndAxisResize(kRows, height, adjust);
}

void TtsBaseGrid::EndAxisResize(bool columns, int size, TtsTopLeftAdjust adjust) {
  const int oldStart = columns ? ColLeft(Press.ResizeItem) : RowTop(Press.ResizeItem);
  {
    PaintHold paint(*this);
    HookHold byMouse(columns ? Press.DefaultColWidthByMouse : Press.DefaultRowHeightByMouse);
    if (columns)
      SetDefaultColWidth(size);
    else
      SetDefaultRowHeight(size);
    // the default reached the row bar (heading) too: it gets its own back
    bool putBack = columns ? GetRowBarOn() && ChangeColWidth(0, GetRowBarWidth())
                           : GetHeadingOn() && ChangeRowHeight(0, GetHeadingHeight());
    if (putBack) UpdateScrollBars();
  }
  if (adjust == tlaKeepUnderPointer) AdjustOriginForSize(columns, Press.ResizeItem, size, oldStart);
}

void TtsBaseGrid::AdjustTopRowForHeight(int displayRow, int height, int oldTop) {
  AdjustOriginForSize(kRows, displayRow, height, oldTop);
}
void TtsBaseGrid::AdjustLeftColForWidth(int displayCol, int width, int oldLeft) {
  AdjustOriginForSize(kColumns, displayCol, width, oldLeft);
}

int TtsBaseGrid::RowsFitting(int height, int top) const { return ItemsFitting(kRows, height, top); }
int TtsBaseGrid::ColsFitting(int width) const {
  return ItemsFitting(kColumns, width, ScrollAreaStart(kColumns));
}

int TtsBaseGrid::ItemsFitting(bool columns, int size, int start) const {
  const int count = columns ? ColCount() : RowCount();
  return std::min((AxisClient(columns) - start) / std::max(size, 1) + 1, count - 1);
}

// After every row took the same height, the resized row goes back to the y
// the pointer left it at, as far as it then shows whole and the rows still
// fill the window.
void TtsBaseGrid::AdjustOriginForSize(bool columns, int index, int size, int oldStart) {
  if (!HandleAllocated() || index < 0) return;
  const int fixedEnd = columns ? FixedDisplayCols() : FixedDisplayRows();
  const int fixedExtent = ScrollAreaStart(columns);
  const int client = AxisClient(columns);
  if (index < fixedEnd || fixedExtent >= client) return;
  const int count = columns ? ColCount() : RowCount();
  const int h = std::max(size, 1);
  int origin = index - RoundEven(double(oldStart - fixedExtent) / h);
  if (origin > index) {
    origin = index;
  } else {
    while (origin < index && int64_t(h) * (index - origin + 1) > client - fixedExtent) ++origin;
  }
  const int fitting = ItemsFitting(columns, h, fixedExtent);
  if (origin + fitting > count) {
    origin = count - fitting;
    if (fitting < count - 1) ++origin;
  }
  origin = std::max(origin, FirstScrollable(columns));
  PaintHold paint(*this);
  if (origin == OriginOf(columns)) return;
  if (columns)
    SetLeftCol(origin);
  else
    SetTopRow(origin);
}

// ----- sizes kept in step after a bulk change -----

void TtsBaseGrid::SizesChangedTail(bool columns, int changedSize) {
  if (!constructed_) return;
  ShowEditor();
  if (columns)
    AfterColResize(-1);
  else
    AfterRowResize(-1);
  // at design time, a column (row) sized in the designer with rcAll (rrAll)
  // gives its size to all
  const bool all = columns ? ResizeCols == rcAll : ResizeRows == rrAll;
  const bool byMouse = columns ? Press.DefaultColWidthByMouse : Press.DefaultRowHeightByMouse;
  const brimo::TGridState sizing = columns ? brimo::stColSizing : brimo::stRowSizing;
  if (IsDesignGrid() && changedSize >= 0 && all && !byMouse && GridState() == sizing)
    EndAxisResize(columns, changedSize, tlaNone);
  ItemSizeChanged();  // an open drop-down list takes its new size; the designer hears
}

// ----- view origin -----

void TtsBaseGrid::TopLeftChanged() {
  brimo::TCustomGrid_ts::TopLeftChanged();
  ClampTopLeft();
}

void TtsBaseGrid::ClampTopLeft() {
  ++ClampTopLeftDepth;
  ScopeExit leave([this] { --ClampTopLeftDepth; });
  if (HandleAllocated()) {
    int col = std::min(int(LeftCol()), GetMaxLeftCol());
    int row = std::min(int(TopRow()), GetMaxTopRow());
    if (col != LeftCol() || row != TopRow()) {
      PaintHold paint(*this);
      ScrollToTopLeft(col, row);
    }
  }
  if (ClampTopLeftDepth == 1) NotifyTopLeftChanged(true);
}

// The last reported pair is replaced before the event, so a handler that
// raises does not have the same move reported again.
void TtsBaseGrid::NotifyTopLeftChanged(bool byUser) {
  if (LeftCol() == NotifiedLeftCol && TopRow() == NotifiedTopRow) return;
  UpdateScrollPos();
  int oldCol = NotifiedLeftCol, oldRow = NotifiedTopRow;
  NotifiedLeftCol = LeftCol();
  NotifiedTopRow = TopRow();
  DoTopLeftChanged(oldCol, oldRow, LeftCol(), TopRow(), byUser);
}
