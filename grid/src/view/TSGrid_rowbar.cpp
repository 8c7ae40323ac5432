// The row bar's indicators: the arrow of the current row, the changed-row
// picture, the insert-row picture of gmEditInsert, and redrawing a row-bar
// cell without them. A picture is merged into its cell rather than copied:
// onto an unselected cell its white turns into the heading colour
// (cmMergeCopy with the heading-coloured brush); onto a selected cell, which
// shows inverted, its black turns white and its white leaves the cell as it
// is (cmMergePaint). So drawing a picture onto a selected cell gives the
// pixels of drawing it unselected and inverting the cell afterwards, which
// is what a paint does.
#include <algorithm>

#include "TSGrid_draw.h"

using brimo::Bitmap;
using brimo::Canvas;
using brimo::CopyMode;
using brimo::Rect;

namespace {
// The current row's indicator with the given merge: the changed-row picture
// while the row counts as changed, else the insert-row picture where the
// grid shows it on the current row, else the arrow.
void DrawCurrentIndicator(TtsBaseGrid& g, int displayRow, CopyMode op) {
  if (!g.RowBarIndicator) return;
  if (g.RowShowsChanged(g.DisplayToDataRow(displayRow)))
    g.DrawRowBarBitmap(displayRow, GridPicture::ChangedRow, op, true);
  else if (g.ShowsInsertIndicator())
    g.DrawInsertRowIndicator();
  else
    g.DrawRowBarBitmap(displayRow, GridPicture::DotArrowRight, op, true);
}
}  // namespace

bool TtsBaseGrid::IsRowBarRowShown(int r) const {
  if (r < 1) return false;
  if (r >= FixedDisplayRows() && r < TopRow()) return false;  // scrolled out above
  return r <= LastVisibleRow();
}

bool TtsBaseGrid::RowShowsChanged(int dataRow) const {
  if (RowChangedIndicator == riOn && GetRowChanged(dataRow)) return true;
  return (RowChangedIndicator == riOn || RowChangedIndicator == riAutoReset) && CurrentRowChanged;
}

void TtsBaseGrid::DrawRowIndicator(int r) { DrawCurrentIndicator(*this, r, brimo::cmMergeCopy); }

void TtsBaseGrid::DrawSelectedRowIndicator(int r) {
  DrawCurrentIndicator(*this, r, brimo::cmMergePaint);
}

void TtsBaseGrid::DrawInsertRowIndicator() {
  int last = RowCount() - 1;
  // a paint inverts a selected cell after its picture; drawn at once onto a
  // selected cell the picture merges inverted
  bool ontoSelected = RowSelection.IsSelected(last) && !DrawingToCanvas;
  DrawRowBarBitmap(last, GridPicture::InsertRow,
                   ontoSelected ? brimo::cmMergePaint : brimo::cmMergeCopy, false);
}

void TtsBaseGrid::DrawRowBarIndicatorOf(int r) {
  if (r < 1 || RowBarFaceOnly) return;
  // no row below the heading but the insert row
  const bool onlyInsertRow = IsInsertRow(1);
  if (r == CurRow && !onlyInsertRow) {
    DrawRowIndicator(r);
  } else if (IsInsertRow(r)) {
    if (r != CurRow || ShowsInsertIndicator())
      DrawInsertRowIndicator();
    else
      DrawRowIndicator(r);
  }
}

bool TtsBaseGrid::RowBarPictureRects(int r, const Bitmap& picture, Rect& target, Rect& source) {
  Rect cell = GetCellRect(0, r);
  if (cell.IsEmpty()) return false;
  if (VertLineWidth == 0) cell.Right -= 1;
  if (HorzLineWidth == 0) cell.Bottom -= 1;
  if (cell.Left >= cell.Right || cell.Top >= cell.Bottom) return false;
  const int bw = picture.Width(), bh = picture.Height();
  const int left = std::max(1, (cell.Width() - 1) / 2 - bw / 2 + 1);
  TtsVertAlignment align = RowBarAlignment != vtaDefault ? RowBarAlignment : VertAlignment;
  if (align == vtaDefault) align = vtaTop;
  const int rowHeight = GetRowHeight(r);
  auto textHeight = [this] {
    Canvas& cv = MeasureCanvas();
    cv.GetFont() = Font;
    return cv.TextHeight("X");
  };
  int offset = 0;
  if (align == vtaCenter) {
    offset = std::max(1, rowHeight / 2 - bh / 2);
  } else if (align == vtaBottom) {
    // where a centred line of text at the bottom of the cell would be
    int t = textHeight();
    offset = rowHeight + (t / 2 - bh / 2) - t - 1;
  } else {
    int t = textHeight();
    offset = std::max(1, t / 2 - bh / 2);
  }
  int top = cell.Top + offset;
  const int right = std::min(left + bw, cell.Right);
  const int bottom = std::min(top + bh, cell.Bottom);
  top = std::max(top, cell.Top + 1);
  target = Rect{left, top, right, bottom};
  if (target.IsEmpty()) return false;
  source = Rect{0, 0, std::min(bw, target.Width()), target.Height()};
  if (target.Height() < bh && VertAlignment == vtaBottom) {
    // a picture taller than its room shows its lower part
    source.Top += bh - target.Height();
    source.Bottom += bh - target.Height();
  }
  return true;
}

const Bitmap& TtsBaseGrid::LoadGridBitmap(const Bitmap& picture) {
  if (!workBitmap_) workBitmap_ = std::make_unique<Bitmap>();
  Bitmap& work = *workBitmap_;
  if (work.Width() < picture.Width() || work.Height() < picture.Height())
    work.SetSize(std::max(work.Width(), picture.Width()),
                 std::max(work.Height(), picture.Height()));
  Canvas& cv = work.GetCanvas();
  cv.SetCopyMode(brimo::cmSrcCopy);
  cv.CopyRect(Rect{0, 0, picture.Width(), picture.Height()}, picture.Image(),
              Rect{0, 0, picture.Width(), picture.Height()});
  return work;
}

void TtsBaseGrid::DrawRowBarBitmap(int r, GridPicture picture, CopyMode op, bool repaintInsertRow) {
  if (!GetRowBarOn() || !IsRowBarRowShown(r)) return;
  // a paint draws into its own canvas; at once only when the grid may draw
  if (!DrawingToCanvas && !CanPaintCellNow(0, r)) return;
  // the insert-row picture underneath is cleared first (a paint has just
  // drawn the cell)
  if (repaintInsertRow && IsInsertRow(r) && !DrawingToCanvas) PaintRowBarCell(r);
  const Bitmap& bmp = gridunit::Picture(picture);
  Rect target, source;
  if (!RowBarPictureRects(r, bmp, target, source)) return;
  const Bitmap& work = LoadGridBitmap(bmp);
  auto draw = [&](Canvas& cv) {
    brimo::Brush keep = cv.GetBrush();
    cv.GetBrush() = brimo::Brush{HeadingColor, brimo::bsSolid};
    cv.SetCopyMode(op);
    cv.CopyRect(target, work.Image(), source);
    cv.SetCopyMode(brimo::cmSrcCopy);
    cv.GetBrush() = keep;
  };
  if (DrawingToCanvas && canvas_) {
    draw(*canvas_);
  } else {
    WindowDC dc(*this);
    draw(dc.GetCanvas());
  }
}

void TtsBaseGrid::PaintRowBarCell(int r) {
  Rect area = GetCellRect(0, r);
  if (area.IsEmpty()) return;
  area.Right += VertLineWidth;  // the cell's own lines are drawn again
  area.Bottom += HorzLineWidth;
  bool selected = RowSelection.IsSelected(r) && !DrawingToCanvas;
  HookHold faceOnly(RowBarFaceOnly);
  DrawRangeNow(0, r, 0, r, nullptr, selected, area);
}

void TtsBaseGrid::RepaintRowBar(int r) {
  if (!GetRowBarOn() || !IsRowBarRowShown(r) || !CanPaintCellNow(0, r)) return;
  PaintRowBarCell(r);
  if (IsInsertRow(r)) DrawInsertRowIndicator();
}
