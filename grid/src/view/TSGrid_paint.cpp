// How the grid gets its pixels onto the window: the paint (the first one
// straight onto the window, every later one through the shared off-screen
// canvas and one copy of the update box), the walk over grid lines, rows,
// cells and background, the repaint requests and the paths that draw cells
// at once outside a paint.
#include <algorithm>
#include <vector>
#include "TSCommon.h"
#include "TSGrid_draw.h"

using brimo::Canvas;
using brimo::Rect;

namespace {

// Grids whose paint was declined while another grid held the shared canvas;
// each is asked to paint again when the canvas is unlocked.
std::vector<TtsBaseGrid*>& DeclinedGrids() {
  static std::vector<TtsBaseGrid*> grids;
  return grids;
}

// One hold of the shared grid canvas.
class GridCanvasLock {
 public:
  explicit GridCanvasLock(const TtsBaseGrid& g) { gridunit::GridCanvas().Lock(&g); }
  ~GridCanvasLock() {
    gridunit::GridCanvas().Unlock();
    std::vector<TtsBaseGrid*> waiting;
    waiting.swap(DeclinedGrids());
    for (TtsBaseGrid* g : waiting) g->RetryPaint();
  }
  GridCanvasLock(const GridCanvasLock&) = delete;
  GridCanvasLock& operator=(const GridCanvasLock&) = delete;
};

// Sets a flag for a scope (the painting flag) with the grid's drawing
// canvas and the canvas the paint belongs to, and clears all three however
// the scope ends.
class PaintingScope {
 public:
  PaintingScope(TtsBaseGrid& g, Canvas*& canvas, Canvas* target)
      : flag_(g.DrawingToCanvas), canvas_(canvas), target_(g.PaintTarget) {
    flag_ = true;
    canvas_ = target;
    target_ = target;
  }
  ~PaintingScope() {
    flag_ = false;
    canvas_ = nullptr;
    target_ = nullptr;
  }
  PaintingScope(const PaintingScope&) = delete;
  PaintingScope& operator=(const PaintingScope&) = delete;

 private:
  bool& flag_;
  Canvas*& canvas_;
  Canvas*& target_;
};

Rect ClampToClient(Rect r, int w, int h) {
  r.Left = std::max(r.Left, 0);
  r.Top = std::max(r.Top, 0);
  r.Right = std::min(r.Right, w);
  r.Bottom = std::min(r.Bottom, h);
  return r;
}

}  // namespace

// ----- painting -----

void TtsBaseGrid::SetGridLines(TtsGridLines v) {
  if (v == GridLines) return;
  GridLines = v;
  SyncLineWidths();
  Invalidate();
  RefreshEditor(true);
}

// Streams and copies set GridLines directly; painting re-derives the widths.
void TtsBaseGrid::SyncLineWidths() {
  HorzLineWidth = GridLines == glHorzLines || GridLines == glBoth ? 1 : 0;
  VertLineWidth = GridLines == glVertLines || GridLines == glBoth ? 1 : 0;
}

bool TtsBaseGrid::CanPaintNow() const {
  return HandleAllocated() && Redraw() && PaintLock == 0 && !IsInUpdate() &&
         !gridunit::GridCanvas().HeldByOther(this);
}

bool TtsBaseGrid::PaintDeclined() const {
  if (PaintLock > 0) return true;  // the lock's release asks again
  if (!gridunit::GridCanvas().HeldByOther(this)) return false;
  auto& waiting = DeclinedGrids();
  auto* self = const_cast<TtsBaseGrid*>(this);
  if (std::find(waiting.begin(), waiting.end(), self) == waiting.end()) waiting.push_back(self);
  return true;
}

void TtsBaseGrid::Paint(Canvas& windowCanvas) {
  // deferred scroll-bar work follows every paint, also one that raised
  ScopeExit dueWork([this] { ApplyDueScrollBarWork(); });
  SyncLineWidths();
  LastLoadedRow = -1;  // OnRowLoaded fires again for every row this paint reaches
  if (!HasPainted) {
    // the first paint goes straight to the window; nothing is copied
    PaintingScope painting(*this, canvas_, &windowCanvas);
    Canvas::Batch batch(windowCanvas);
    PaintCells();
    DoPaint();
    DrawPressMarks(windowCanvas);
    HasPainted = true;
    return;
  }
  GridCanvasLock lock(*this);
  BeginMemoryCanvas();
  auto& memory = gridunit::GridCanvas();
  Rect box = windowCanvas.ClipRect() ? *windowCanvas.ClipRect() : ClientRect();
  memory.SetClipRect(box);
  {
    PaintingScope painting(*this, canvas_, memory.GetCanvas());
    CanvasPriming = false;  // our canvases need no priming on a new surface
    Canvas::Batch batch(*canvas_);
    PaintCells();
    DoPaint();
    // A held border's line and a move's band keep showing where the window
    // is painted anew (a handler's change, a scroll bar that went), so
    // taking them off later restores the grid there instead of drawing them
    // again.
    DrawPressMarks(*canvas_);
  }
  box = ClampToClient(box, ClientWidth(), ClientHeight());
  windowCanvas.CopyRect(box, *memory.Image(), memory.ImageRect(box));
}

void TtsBaseGrid::DrawPressMarks(Canvas& cv) {
  if (Press.LineShown) XorResizeLine(cv, Press.Line);
  if (Press.BandShown) cv.InvertRect(Press.Band);
}

void TtsBaseGrid::PaintTo(Canvas& target) {
  SyncLineWidths();
  LastLoadedRow = -1;
  PaintingScope painting(*this, canvas_, &target);
  Canvas::Batch batch(target);
  PaintCells();
  DoPaint();
}

void TtsBaseGrid::DoPaint() {
  if (OnPaint) OnPaint();
}

void TtsBaseGrid::PaintCells() {
  Rect clip = canvas_->ClipRect() ? *canvas_->ClipRect() : ClientRect();
  clip = ClampToClient(clip, ClientWidth(), ClientHeight());
  DrawGridLines(clip);
  int rightEdge = 0, bottomEdge = 0;
  PaintRows(clip, rightEdge, bottomEdge);
  PaintBackground(rightEdge, bottomEdge);
}

void TtsBaseGrid::PaintRows(const Rect& clip, int& rightEdge, int& bottomEdge) {
  rightEdge = ClientWidth() + 1;
  bottomEdge = ClientHeight() + 1;
  int y = 0;
  bool ranOut = true;
  auto row = [&](int d) {
    if (y >= clip.Bottom) return false;
    int h = GetRowHeight(d);
    if (h > 0 && y + h > clip.Top) PaintRowCells(d, y, h, clip, rightEdge);
    y += std::max(h, 0);
    return true;
  };
  int fixed = std::min(RowCount(), FixedDisplayRows());
  for (int d = 0; d < fixed && ranOut; ++d) ranOut = row(d);
  for (int d = std::max(fixed, int(TopRow())); d < RowCount() && ranOut; ++d) ranOut = row(d);
  if (ranOut) bottomEdge = std::min(bottomEdge, y);
}

void TtsBaseGrid::PaintRowCells(int displayRow, int y, int height, const Rect& clip,
                                int& rightEdge) {
  int x = 0;
  bool ranOut = true;
  auto col = [&](int d) {
    if (x >= clip.Right) return false;
    int w = GetColWidth(d);
    if (w > 0 && x + w > clip.Left)
      DrawCell(*canvas_, d, displayRow, Rect{x, y, x + w, y + height});
    x += std::max(w, 0);
    return true;
  };
  int fixed = std::min(ColCount(), FixedDisplayCols());
  for (int d = 0; d < fixed && ranOut; ++d) ranOut = col(d);
  for (int d = std::max(fixed, int(LeftCol())); d < ColCount() && ranOut; ++d) ranOut = col(d);
  if (ranOut) rightEdge = std::min(rightEdge, x);
}

void TtsBaseGrid::PaintBackground(int rightEdge, int bottomEdge) {
  Canvas& c = *canvas_;
  c.GetBrush().Color = Color;
  c.GetBrush().Style = brimo::bsSolid;
  if (rightEdge < ClientWidth()) c.FillRect(Rect{rightEdge, 0, ClientWidth(), bottomEdge});
  if (bottomEdge < ClientHeight()) c.FillRect(Rect{0, bottomEdge, ClientWidth(), ClientHeight()});
}

// Grid lines of the clip: each cell's last pixel row and column, drawn in
// joined runs of one colour; 3-D cells get grey lines even without
// GridLines, the line after the last fixed row (column) is FixedLineColor
// when that is set.
void TtsBaseGrid::DrawGridLines(const Rect& clipIn) {
  Canvas& c = *canvas_;
  brimo::Pen keep = c.GetPen();
  c.GetPen() = brimo::Pen{};
  bool horzOn = GridLines == glHorzLines || GridLines == glBoth;
  bool vertOn = GridLines == glVertLines || GridLines == glBoth;
  Rect clip = clipIn;
  clip.Left = std::max(clip.Left, ColCount() > 0 ? GetColWidth(0) : 0);
  clip.Top = std::max(clip.Top, RowCount() > 0 ? GetRowHeight(0) : 0);
  if (clip.IsEmpty()) {
    c.GetPen() = keep;
    return;
  }
  // the showing positions of one axis after the row bar (heading), with starts
  struct Item {
    int d, start, extent;
  };
  auto items = [&](bool columns, int limit) {
    std::vector<Item> list;
    WalkAxis(columns, [&](int d, int start, int extent) {
      if (start >= limit) return false;
      if (d > 0) list.push_back(Item{d, start, extent});
      return true;
    });
    return list;
  };
  std::vector<Item> cols = items(true, clip.Right), rows = items(false, clip.Bottom + 1);
  // The last showing fixed column (row) of the whole grid, whatever the clip
  // reaches: a clip that ends inside the fixed part must not take its last
  // fixed column for the one the fixed line follows.
  auto lastShowingFixed = [&](bool columns) {
    int last = -1;
    const int fixed = columns ? FixedDisplayCols() : FixedDisplayRows();
    WalkAxis(columns, [&](int d, int, int) {
      if (d >= fixed) return false;
      if (d > 0) last = d;
      return true;
    });
    return last;
  };
  const int lastFixedCol = lastShowingFixed(true), lastFixedRow = lastShowingFixed(false);
  std::vector<int> dataCols(cols.size()), dataRows(rows.size());
  for (size_t i = 0; i < cols.size(); ++i) dataCols[i] = DisplayToDataCol(cols[i].d);
  for (size_t i = 0; i < rows.size(); ++i) dataRows[i] = DisplayToDataRow(rows[i].d);

  // one line across the other axis: segments per cell, joined by colour and look
  auto line = [&](bool horizontal, int at, bool fixedLine, size_t lineIndex) {
    const std::vector<Item>& across = horizontal ? cols : rows;
    bool on = horizontal ? horzOn : vertOn;
    int runStart = 0, runEnd = 0;
    TColor runColor = 0;
    bool run3D = false, inRun = false;
    auto flush = [&]() {
      if (!inRun || !(run3D || on)) return;
      c.GetPen().Color = runColor;
      if (horizontal) {
        c.MoveTo(runStart, at);
        c.LineTo(runEnd, at);
      } else {
        c.MoveTo(at, runStart);
        c.LineTo(at, runEnd);
      }
    };
    for (size_t k = 0; k < across.size(); ++k) {
      const Item& it = across[k];
      TColor color;
      bool is3D = false;
      if (fixedLine) {
        color = FixedLineColor;
      } else {
        int dc = horizontal ? dataCols[k] : dataCols[lineIndex];
        int dr = horizontal ? dataRows[lineIndex] : dataRows[k];
        is3D = Effective3D(dc, dr);
        color = is3D ? clGridShadow : LineColor;
      }
      int s = it.start, e = it.start + it.extent;
      if (inRun && color == runColor && is3D == run3D && s == runEnd) {
        runEnd = e;
        continue;
      }
      flush();
      inRun = true;
      runStart = s;
      runEnd = e;
      runColor = color;
      run3D = is3D;
    }
    flush();
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    const Item& it = rows[i];
    int at = it.start + it.extent - 1;
    if (at < clip.Top || at >= clip.Bottom) continue;
    line(true, at, it.d == lastFixedRow && FixedLineColor != clNotSet && horzOn, i);
  }
  for (size_t i = 0; i < cols.size(); ++i) {
    const Item& it = cols[i];
    int at = it.start + it.extent - 1;
    if (at < clip.Left || at >= clip.Right) continue;
    line(false, at, it.d == lastFixedCol && FixedLineColor != clNotSet && vertOn, i);
  }
  c.GetPen() = keep;
}

// ----- the shared off-screen canvas -----

void TtsBaseGrid::BeginMemoryCanvas() {
  auto& memory = gridunit::GridCanvas();
  // as large as the part of the window its surface keeps, in the window's
  // coordinates
  const Rect kept = SurfaceRect();
  if (HoldsGridCanvas) {
    memory.Grow(kept.Width(), kept.Height());
  } else {
    memory.Acquire(kept.Width(), kept.Height());
    HoldsGridCanvas = true;
  }
  memory.SetOrigin(brimo::Point{kept.Left, kept.Top});
}

void TtsBaseGrid::EndMemoryCanvas() {
  auto& waiting = DeclinedGrids();
  waiting.erase(std::remove(waiting.begin(), waiting.end(), this), waiting.end());
  if (!HoldsGridCanvas) return;
  GridCanvasLock lock(*this);
  gridunit::GridCanvas().Release();
  HoldsGridCanvas = false;
}

bool TtsBaseGrid::BeginRectDraw(const Rect& r) {
  if (DrawingToCanvas || !HandleAllocated()) return false;
  gridunit::GridCanvas().Lock(this);
  try {
    BeginMemoryCanvas();
  } catch (...) {
    gridunit::GridCanvas().Unlock();
    throw;
  }
  gridunit::GridCanvas().SetClipRect(r);
  canvas_ = gridunit::GridCanvas().GetCanvas();
  PaintTarget = canvas_;
  CanvasPriming = false;
  DrawingToCanvas = true;
  return true;
}

void TtsBaseGrid::EndRectDraw(const Rect& r) {
  // the unlock and the flags are undone however the copy ends
  GridCanvasLock unlock(*this);
  gridunit::GridCanvas().Unlock();  // the hold taken by BeginRectDraw
  PaintingScope done(*this, canvas_, canvas_);
  auto& memory = gridunit::GridCanvas();
  if (r.IsEmpty() || canvas_ != memory.GetCanvas()) return;
  Rect box = ClampToClient(r, ClientWidth(), ClientHeight());
  WindowDC dc(*this);
  dc.GetCanvas().CopyRect(box, *memory.Image(), memory.ImageRect(box));
}

namespace {
// BeginRectDraw .. EndRectDraw for a scope.
class RectDraw {
 public:
  RectDraw(TtsBaseGrid& g, const Rect& r) : g_(g), r_(r), started_(g.BeginRectDraw(r)) {}
  ~RectDraw() {
    if (started_) g_.EndRectDraw(r_);
  }
  bool Started() const { return started_; }
  RectDraw(const RectDraw&) = delete;
  RectDraw& operator=(const RectDraw&) = delete;

 private:
  TtsBaseGrid& g_;
  Rect r_;
  bool started_;
};
}  // namespace

// ----- drawing at once -----

void TtsBaseGrid::InvertRect(const Rect& r) {
  if (r.IsEmpty()) return;
  if (canvas_ && (DrawingToCanvas || CanPaintNow())) {
    brimo::CopyMode keep = canvas_->GetCopyMode();
    canvas_->InvertRect(r);
    canvas_->SetCopyMode(keep);
  } else {
    InvalidateRect(r, false);
  }
}

void TtsBaseGrid::DrawRangeNow(int leftCol, int topRow, int rightCol, int bottomRow, Canvas* dc,
                               bool selected, const Rect& clip) {
  if (!HandleAllocated()) return;
  int fixedRows = FixedDisplayRows(), fixedCols = FixedDisplayCols();
  if (bottomRow >= fixedRows && bottomRow < TopRow()) bottomRow = fixedRows - 1;
  if (rightCol >= fixedCols && rightCol < LeftCol()) rightCol = fixedCols - 1;
  RepaintCellRect(dc, Rect{leftCol, topRow, rightCol, bottomRow}, selected, clip);
}

bool TtsBaseGrid::CanPaintCellNow(int c, int r) {
  if (CanPaintNow()) return true;
  InvalidateCell(c, r);
  return false;
}

void TtsBaseGrid::InvertCellArea(Canvas* dc, const Rect& r, bool) {
  if (r.IsEmpty()) return;
  if (dc && CanPaintNow())
    dc->InvertRect(r);
  else
    InvalidateRect(r, false);
}

// Every cell of the range is drawn again in the look asked for, with its
// lines, through the shared canvas and then copied to the window. Drawing
// rather than inverting keeps the look right whatever a cell showed before.
// The focus marking is not held back meanwhile (the focus-paint lock stays
// free): it is part of the current cell's drawing and shows exactly when a
// paint would show it, so a cell redrawn here keeps it.
void TtsBaseGrid::RepaintCellRect(Canvas* dc, const Rect& range, bool selected, const Rect& clip) {
  if (dc && selected && !clip.IsEmpty()) {
    // a cell's selected look drawn by inversion of its lines rectangle
    InvertCellArea(dc, clip, selected);
    return;
  }
  Rect area = CellRangeRect(range.Left, range.Top, range.Right, range.Bottom);
  if (!clip.IsEmpty()) area = brimo::IntersectRect(area, clip);
  if (area.IsEmpty()) return;
  if (!CanPaintNow()) {
    InvalidateRect(area, false);
    return;
  }
  RectDraw draw(*this, area);
  if (!draw.Started()) {
    InvalidateRect(area, false);
    return;
  }
  LastLoadedRow = -1;
  Canvas::Batch batch(*canvas_);
  DrawGridLines(area);
  auto cells = [&](bool columns, int a, int b) {
    std::vector<std::pair<int, int>> list;  // display index, start
    WalkAxis(columns, [&](int d, int start, int) {
      if (d >= a && d <= b) list.emplace_back(d, start);
      return true;
    });
    return list;
  };
  ScopeExit noneDrawn([this] {
    DrawnCol = DrawnRow = -1;
    DrawnSelected = false;
  });
  for (auto [r, y] : cells(false, range.Top, range.Bottom))
    for (auto [c, x] : cells(true, range.Left, range.Right)) {
      DrawnCol = c;
      DrawnRow = r;
      DrawnSelected = selected && c > 0 && r > 0;  // a fixed cell counts as unselected
      Rect rc{x, y, x + GetColWidth(c), y + GetRowHeight(r)};
      DrawDisplayCell(c, r, selected, rc);
    }
}

void TtsBaseGrid::DrawCellNow(int c, int r, Canvas* dc, bool selected, const Rect& clip) {
  DrawRangeNow(c, r, c, r, dc, selected, clip);
}

void TtsBaseGrid::DrawRowNow(int r, bool selected, Canvas* dc) {
  int last = LastVisibleCol();
  int fixedRight = std::min(EffectiveFixedCols(), last);
  bool fixedPart = GetRowBarOn() || EffectiveFixedCols() > 0;
  int scrollFirst = std::max(int(LeftCol()), FixedDisplayCols());
  bool scrollPart = ColCount() > FixedDisplayCols();
  int left = fixedPart ? 0 : scrollFirst;
  int right =
      scrollPart ? std::min(scrollFirst + FullyVisibleColCount(), ColCount() - 1) : fixedRight;
  DrawRangeNow(left, r, right, r, dc, selected, Rect{});
}

void TtsBaseGrid::DrawHeadingNow(int c, int kind, Canvas* dc, bool selected) {
  int last = LastVisibleRow();
  if ((GetHeadingOn() && (kind == 1 || kind == 3)) || EffectiveFixedRows() > 0) {
    int top = kind == 2 ? 1 : 0;
    int bottom = kind == 1 ? 0 : std::min(EffectiveFixedRows(), last);
    if (bottom >= top) DrawRangeNow(c, top, c, bottom, dc, selected, Rect{});
  }
  if (kind == 2 || kind == 3) {
    int first = std::max(int(TopRow()), FixedDisplayRows());
    int bottom = std::min(first + FullyVisibleRowCount(), RowCount() - 1);
    if (bottom >= first) DrawRangeNow(c, first, c, bottom, dc, selected, Rect{});
  }
}

void TtsBaseGrid::DrawRowBarNow(bool selected) {
  if (!GetRowBarOn()) return;
  if (EffectiveFixedRows() > 0)
    DrawRangeNow(0, 1, 0, EffectiveFixedRows(), nullptr, selected, Rect{});
  int first = std::max(int(TopRow()), FixedDisplayRows());
  DrawRangeNow(0, first, 0, LastVisibleRow(), nullptr, selected, Rect{});
}

// One rule serves every selection kind: each shown cell whose selected look
// differs between the present selection and the new range is drawn again,
// in runs along a row. That is the same set of cells a separate rule per
// kind (range against range, columns, rows) would draw, so no cell is drawn
// that keeps its look.
void TtsBaseGrid::RedrawSelectionChange(int leftCol, int topRow, int bottomRow, int rightCol) {
  if (SelectionKind == gsNone || !HandleAllocated()) return;
  if (leftCol > rightCol) std::swap(leftCol, rightCol);
  if (topRow > bottomRow) std::swap(topRow, bottomRow);
  leftCol = std::max(leftCol, 1);
  topRow = std::max(topRow, 1);
  rightCol = std::min(rightCol, LastVisibleCol());
  bottomRow = std::min(bottomRow, LastVisibleRow());
  bool emptyRange = leftCol > rightCol || topRow > bottomRow;
  if (emptyRange && SelectionKind == gsCellsSelected) return;
  auto selectedAfter = [&](int c, int r) {
    return !emptyRange && c >= leftCol && c <= rightCol && r >= topRow && r <= bottomRow;
  };
  auto showing = [&](bool columns) {
    std::vector<int> list;
    WalkAxis(columns, [&](int d, int start, int) {
      if (start < (columns ? ClientWidth() : ClientHeight())) list.push_back(d);
      return true;
    });
    return list;
  };
  std::vector<int> cols = showing(true), rows = showing(false);
  // per row, runs of neighbouring cells that change to the same look
  for (int r : rows) {
    int runFirst = -1, runLast = -1;
    bool runLook = false;
    auto flush = [&]() {
      if (runFirst >= 0) DrawRangeNow(runFirst, r, runLast, r, nullptr, runLook, Rect{});
      runFirst = -1;
    };
    for (int c : cols) {
      bool after = selectedAfter(c, r);
      if (IsCellSelected(c, r) == after) {
        flush();
        continue;
      }
      if (runFirst >= 0 && runLook == after) {
        runLast = c;
        continue;
      }
      flush();
      runFirst = runLast = c;
      runLook = after;
    }
    flush();
  }
}
