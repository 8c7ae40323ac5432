// What the grid's view draws with: the per-cell draw record, the record an
// OnGetDrawInfo handler receives, and the unit-wide objects every grid of
// the process shares (the off-screen canvases, the twelve small pictures,
// the three cursors, the halftone mask).
//
// Coordinates are client pixels; rectangles exclude their right and bottom
// edges. A cell's grid lines are its last pixel column and row.
#pragma once
#include <QCursor>
#include "TSGrid_model.h"
#include "TSMemoryCanvas.h"

// The per-cell draw record filled by TtsBaseGrid::GetCellDrawInfo.
struct TtsCellDrawRecord {
  int DisplayCol = -1, DisplayRow = -1;
  int DataCol = -1, DataRow = -1;
  TtsControlType ControlType = ctNone;
  brimo::Rect CellRect;     // without grid lines; not cut to the client area
  brimo::Rect LineRect;     // cut client rectangle with its grid lines; what a selection inverts
  brimo::Rect ContentRect;  // the cell less its button (headings: their own layout)
  brimo::Rect ButtonRect;   // the cell button's area; a heading's button and sort-picture area
  bool HasButton = false;
  TtsButtonType ButtonType = btNone;  // data cells
  TtsDropDownStyle DropDownStyle = ddDropDown;
  const TsFont* Font = nullptr;  // the scratch copy once anything changed it
  bool Is3D = false;
  TtsHorzAlignment HorzAlignment = htaLeft;
  TtsVertAlignment VertAlignment = vtaTop;
  TColor Color = clWindow;
  bool DrawnByEditor = false;
  TtsWordWrap WordWrap = wwDefault;
  TColor TransparentColor = brimo::clDefault;
};

// What an OnGetDrawInfo handler may change for one data cell.
struct TtsDrawInfo {
  TsFont* Font = nullptr;  // the grid's scratch copy: change it freely
  TColor Color = clWindow;
  TtsWordWrap WordWrap = wwDefault;
  TColor TransparentColor = brimo::clDefault;
  TtsVertAlignment VertAlignment = vtaTop;
  TtsHorzAlignment HorzAlignment = htaLeft;  // htaDefault counts as htaLeft
};

// The grey of 3-D cell lines and heading frames.
constexpr TColor clGridShadow = 0x808080;

// Unit-wide drawing objects, created on first use and shared by every grid.
enum class GridPicture : int {
  DotArrowRight,  // current-row indicator, 6 x 11
  InsertRow,      // 9 x 11
  ChangedRow,     // 11 x 11
  ArrowCombo,     // 5 x 5
  ButDetail,      // 7 x 5
  SortUp,         // 12 x 13 each
  SortDown,
  SortBullet,
  SpinUp,  // 7 x 4
  SpinDown,
  SpinLeft,  // 4 x 7
  SpinRight,
  Count
};
enum class GridCursor : int { ArrowRev, HorArrowRight, VertArrowDown, Count };

// The mouse status is one of the border resizes.
inline bool IsResizeStatus(TtsMouseStatus s) { return s >= msRowResize && s <= msRowBarResize; }

namespace gridunit {
brimo::TtsMemoryCanvas& GridCanvas();
brimo::TtsMemoryCanvas& EditorCanvas();
const brimo::Bitmap& Picture(GridPicture p);
// The cursors, 32 x 32 with a white outline.
const QCursor& Cursor(GridCursor c);
// The 8 x 8 halftone mask: black where x + y is even.
const brimo::Bitmap& HalftoneMask();
// Replaces how canvases on the grid's off-screen images are made (tests
// install a device with fixed text metrics); empty restores the default.
void SetCanvasFactory(brimo::TtsMemoryCanvas::CanvasFactory f);
std::unique_ptr<brimo::Canvas> MakeCanvas(QImage* image);
}  // namespace gridunit

template <class F>
void TtsBaseGrid::WalkAxis(bool columns, F fn) const {
  int count = columns ? ColCount() : RowCount();
  int fixed = std::min(count, columns ? FixedDisplayCols() : FixedDisplayRows());
  int origin = std::max(fixed, columns ? int(LeftCol()) : int(TopRow()));
  int limit = columns ? ClientWidth() : ClientHeight();
  int pos = 0;
  auto visit = [&](int d) {
    int extent = columns ? GetColWidth(d) : GetRowHeight(d);
    if (extent <= 0) return true;  // hidden: takes no room
    if (pos > limit || !fn(d, pos, extent)) return false;
    pos += extent;
    return true;
  };
  for (int d = 0; d < fixed; ++d)
    if (!visit(d)) return;
  for (int d = origin; d < count; ++d)
    if (!visit(d)) return;
}
