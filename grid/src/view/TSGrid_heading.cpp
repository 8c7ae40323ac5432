// Fixed cells and the current cell's look: the faces and frames of the
// heading row, the row bar and the corner, heading texts, sort pictures and
// small heading buttons, the pressed heading; the focus marking and the
// selected look (coloured or inverted).
#include <algorithm>
#include "TSCommon.h"
#include "TSGLib.h"
#include "TSEditAdapters.h"
#include "TSGrid_draw.h"

using brimo::Canvas;
using brimo::Rect;

namespace {
// Raises the focus suppression counter for a scope.
class FocusSuppressed {
 public:
  explicit FocusSuppressed(int& counter) : n_(counter) { ++n_; }
  ~FocusSuppressed() { --n_; }
  FocusSuppressed(const FocusSuppressed&) = delete;
  FocusSuppressed& operator=(const FocusSuppressed&) = delete;

 private:
  int& n_;
};
}  // namespace

// ----- fixed cells -----

bool TtsBaseGrid::HasHeadingButton(int c) const {
  TtsCol* col = Col(DisplayToDataCol(c));
  if (!col) return false;
  return col->HeadingButton == cbButton ||
         (col->HeadingButton == cbGrid && HeadingButton == hbButton);
}

bool TtsBaseGrid::HasHeadingCellButton(int c) const {
  TtsCol* col = Col(DisplayToDataCol(c));
  if (!col) return false;
  return col->HeadingButton == cbCell || (col->HeadingButton == cbGrid && HeadingButton == hbCell);
}

bool TtsBaseGrid::IsPressedWholeCell(int dataCol) const {
  return dataCol >= 1 && Press.HeadingCol == dataCol && !Press.PressedOnButton &&
         Press.PressedMouseDown;
}

void TtsBaseGrid::DrawFixedCellFace(const Rect& rect, int c) {
  Canvas& cv = *canvas_;
  int dataCol = c > 0 ? DisplayToDataCol(c) : 0;
  cv.GetBrush().Style = brimo::bsSolid;
  cv.GetBrush().Color = c <= 0 ? HeadingColor : EffectiveCellColor(dataCol, 0, false);
  Rect face{rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1};
  cv.FillRect(face);
  if (c > 0 && IsPressedWholeCell(dataCol)) {
    cv.DrawEdge(face, brimo::bdrSunkenInner, brimo::bfLeft | brimo::bfTop);
  } else if (Heading3D) {
    cv.DrawEdge(face, brimo::bdrRaisedInner, brimo::bfLeft | brimo::bfTop);
  }
}

void TtsBaseGrid::DrawFixedCellFrame(const Rect& rect, TColor color) {
  Canvas& cv = *canvas_;
  brimo::Pen keep = cv.GetPen();
  cv.GetPen() = brimo::Pen{color, 1, brimo::psSolid, brimo::pmCopy};
  cv.MoveTo(rect.Left, rect.Bottom - 1);
  cv.LineTo(rect.Right - 1, rect.Bottom - 1);
  cv.LineTo(rect.Right - 1, rect.Top - 1);
  cv.GetPen() = keep;
}

void TtsBaseGrid::DrawHeadingCell(int c, const Rect&) {
  TtsCol* col = Col(DisplayToDataCol(c));
  if (!col || !col->Visible) return;
  int accel = 0;
  std::string text;
  brimo::StripAccelerator(col->GetHeading(), accel, text);
  if (text.empty() && !HasHeadingButton(c) && !HasHeadingCellButton(c) &&
      col->SortPicture == spNone)
    return;
  TtsCellDrawRecord rec;
  GetCellDrawInfo(c, 0, rec, true);
  Canvas& cv = *canvas_;
  cv.GetBrush().Style = brimo::bsSolid;
  cv.GetBrush().Color = rec.Color;
  cv.GetFont() = *rec.Font;
  bool pressed = IsPressedWholeCell(rec.DataCol);
  if (rec.ContentRect.Width() >= 3 && !text.empty()) {
    Rect textRect = rec.ContentRect;
    if (pressed && rec.HorzAlignment != htaLeft) textRect.Right += 1;
    brimo::DrawAlignedText(cv, text.c_str(), GetHeadingHeight(), accel, rec.WordWrap != wwOff,
                           brimo::TtsVertAlignment(rec.VertAlignment),
                           brimo::TtsHorzAlignment(rec.HorzAlignment), rec.ContentRect.Top,
                           rec.ContentRect.Left + 3, textRect);
  }
  bool downOnCell = Press.PressedMouseDown && !Press.PressedOnButton && HasHeadingCellButton(c) &&
                    Press.HeadingCol == rec.DataCol;
  if (rec.Is3D && !downOnCell && (Press.HeadingCol < 0 || Press.HeadingCol == rec.DataCol) &&
      !rec.CellRect.IsEmpty()) {
    Rect r = rec.CellRect;
    cv.DrawEdge(r, brimo::bdrRaisedInner, brimo::bfLeft | brimo::bfTop);
  }
  DrawSortPicture(cv, c, rec);
}

void TtsBaseGrid::FillDesignFixedCell(const Rect& r) {
  if (!canvas_) return;
  canvas_->GetBrush().Style = brimo::bsSolid;
  canvas_->GetBrush().Color = Color;
  canvas_->FillRect(Rect{r.Left, r.Top, r.Right - 1, r.Bottom - 1});
}

const brimo::Bitmap* TtsBaseGrid::GetSortPicture(TtsSortPicture p) const {
  switch (p) {
    case spUp:
      return &gridunit::Picture(GridPicture::SortUp);
    case spDown:
      return &gridunit::Picture(GridPicture::SortDown);
    case spBullet:
      return &gridunit::Picture(GridPicture::SortBullet);
    default:
      return nullptr;
  }
}

void TtsBaseGrid::DrawSortPicture(Canvas& cv, int c, TtsCellDrawRecord& rec) {
  if (!rec.HasButton || rec.ContentRect.Right >= rec.CellRect.Right) return;
  TtsCol* col = Col(rec.DataCol);
  if (!col) return;
  const Rect& b = rec.ButtonRect;
  TColor face = EffectiveCellColor(rec.DataCol, 0, false);
  bool small = HasHeadingButton(c);
  bool right = rec.HorzAlignment == htaRight;
  bool downHere = Press.PressedMouseDown && Press.HeadingCol == rec.DataCol;
  cv.GetBrush().Style = brimo::bsSolid;
  cv.GetBrush().Color = face;
  if (small)
    cv.FillRect(Rect{b.Left - 1 + (right ? 1 : 0), b.Top, std::min(b.Right + 1, rec.CellRect.Right),
                     b.Bottom - 1});
  if (const brimo::Bitmap* pic = GetSortPicture(col->SortPicture)) {
    int p = downHere ? 1 : 0;
    int r = right && (col->SortPicture == spUp || col->SortPicture == spDown) ? 1 : 0;
    int x = b.Left + p - r + 2, y = b.Top + p;
    int w = std::min(11, b.Width() - p - 2), h = std::min(13 - p, b.Height() - p - 1);
    // the picture's black pixels are drawn, the rest takes the heading's colour
    cv.GetBrush().Color = brimo::clBtnText;
    for (int py = 0; py < h; ++py)
      for (int px = 0; px < w; ++px)
        if (pic->Image().pixel(px, py) == qRgb(0, 0, 0))
          cv.FillRect(Rect{x + px, y + py, x + px + 1, y + py + 1});
    cv.GetBrush().Color = face;
  }
  if (!small) return;
  brimo::Pen keep = cv.GetPen();
  cv.GetPen() = brimo::Pen{};
  int x0 = b.Left, y0 = rec.CellRect.Top;
  std::optional<Rect> keepClip = cv.ClipRect();
  cv.SetClipRect(brimo::IntersectRect(b, keepClip ? *keepClip : b));
  auto line = [&](TColor color, int x1, int y1, int x2, int y2) {
    cv.GetPen().Color = color;
    cv.MoveTo(x1, y1);
    cv.LineTo(x2, y2);
  };
  bool pressedButton = downHere && Press.PressedOnButton;
  bool wholeCell = IsPressedWholeCell(rec.DataCol);
  if (!pressedButton) {
    // The face line beside the square. For a right-aligned heading it runs
    // just inside the area's right edge and shows. For any other heading it
    // runs one pixel left of the square, outside the button area, and the
    // clip to the area (every line of the frame is cut to it) takes it away
    // whole: it draws nothing. It stays in the list so that the frame is
    // drawn line for line as the raised look is made; the pixel column
    // left of the area keeps the heading colour the fill above gave it.
    if (!right)
      line(brimo::clBtnFace, x0 - 1, y0, x0 - 1, y0 + 14);
    else if (b.Width() >= 14)
      line(brimo::clBtnFace, b.Right - 1, y0, b.Right - 1, y0 + 14);
    line(brimo::clWhite, x0, y0, x0, y0 + 13);
    line(brimo::clWhite, x0, y0, x0 + 13, y0);
    if (b.Height() >= 3 && b.Width() >= 2) {
      if (b.Height() > 13) line(brimo::clBtnShadow, x0, y0 + 13, x0 + 14, y0 + 13);
      if (b.Width() >= 14 && !wholeCell) line(brimo::clBtnShadow, x0 + 13, y0, x0 + 13, y0 + 14);
    }
  } else {
    line(brimo::clBlack, x0, y0, x0 + (right ? 13 : 14), y0);
    line(brimo::clBlack, x0, y0, x0, y0 + 14);
    if (right && rec.CellRect.Right > x0 + 13 && !wholeCell)
      line(brimo::clBtnShadow, x0 + 13, y0, x0 + 13, y0 + 14);
    if (b.Height() > 14) line(brimo::clBtnShadow, x0 + 1, y0 + 13, x0 + 14, y0 + 13);
  }
  cv.SetClipRect(keepClip);
  cv.GetPen() = keep;
}

// ----- focus marking and the selected look -----

bool TtsBaseGrid::UsesSelectionColor() const {
  if (IsComboGrid && OwnerGrid && SelectionType == sltDefault)
    return OwnerGrid->UsesSelectionColor();
  return SelectionType == sltColor && SelectionColor != clNotSet;
}

bool TtsBaseGrid::NeedsFocusRect() const {
  return (FocusBorder != fbNone || FocusColor != clNotSet || FocusFontColor != clNotSet) &&
         GridMode != gmListBox && SelectionKind == gsNone;
}

bool TtsBaseGrid::MayShowFocus(int c, int r) {
  if (c < 1 || r < 1) return false;
  if (!CurrentCell || !CurrentCell->EditMode || CurrentReadOnly()) return true;
  TtsControlType t = CurrentControlType();
  bool editable = (GridMode == gmEdit || GridMode == gmEditInsert) && EditorKeysAllowed();
  if ((t == ctText || t == ctCheck) && editable) return false;
  if (IsDesignGrid()) return true;
  // The editor is shown at once (never held back until after a paint), so
  // only its window showing is asked.
  TtsCustomGridControl* control = GetEditControl(t);
  return !(control && control->GetVisible());
}

bool TtsBaseGrid::IsFocusCellVisible(int c, int r, bool check) {
  if (c != CurCol || r != CurRow || c > Cols() || r > RowCount() - 1) return false;
  if (FocusSuppression > 0 || !NeedsFocusRect()) return false;
  if (check && !(hasFocus() || AlwaysShowFocus)) return false;
  return MayShowFocus(c, r);
}

void TtsBaseGrid::DrawCellFocus(int c, int r) {
  if (canvas_ && IsFocusCellVisible(c, r, true)) DrawFocusMarking(*canvas_, c, r);
}

void TtsBaseGrid::DrawFocusMarking(Canvas& cv, int c, int r) {
  FocusTouchesFixedRows = FocusTouchesFixedCols = false;
  Rect cell = CellRangeRect(c, r, c, r);
  if (cell.IsEmpty() && FocusBorder != fbNone) return;
  int w = GetColWidth(c), h = GetRowHeight(r);
  cell.Right = cell.Left + w - VertLineWidth;
  cell.Bottom = cell.Top + h - HorzLineWidth;
  switch (FocusBorder) {
    case fbDot: {
      TColor keepFont = cv.GetFont().FontColor();
      bool both = FocusColor != clNotSet && FocusFontColor != clNotSet;
      cv.GetBrush().Color = both ? FocusColor : Color;
      cv.GetFont().SetColor(both ? FocusFontColor : Font.FontColor());
      cv.DrawFocusRect(cell);
      cv.GetFont().SetColor(keepFont);
      break;
    }
    case fbDash: {
      brimo::Pen keep = cv.GetPen();
      cv.GetPen() = brimo::Pen{FocusBorderColor != clNotSet ? FocusBorderColor : brimo::clBlack, 1,
                               brimo::psDash, brimo::pmCopy};
      cv.Polyline({{cell.Left + 1, cell.Top},
                   {cell.Right - 1, cell.Top},
                   {cell.Right - 1, cell.Bottom - 1},
                   {cell.Left + 1, cell.Bottom - 1},
                   {cell.Left + 1, cell.Top}});
      cv.GetPen() = keep;
      break;
    }
    case fbSingle:
    case fbDouble: {
      brimo::Brush keep = cv.GetBrush();
      cv.GetBrush() = brimo::Brush{FocusBorderColor != clNotSet ? FocusBorderColor : brimo::clBlack,
                                   brimo::bsSolid};
      if (!cell.IsEmpty()) {
        cv.FrameRect(Rect{cell.Left + 1, cell.Top, cell.Left + w - 1, cell.Top + h - 1});
        if (FocusBorder == fbDouble)
          cv.FrameRect(Rect{cell.Left + 1, cell.Top + 1, cell.Left + w - 2, cell.Top + h - 2});
        FocusTouchesFixedRows = cell.Top <= ScrollAreaTop();
        FocusTouchesFixedCols = cell.Left <= ScrollAreaLeft();
      }
      cv.GetBrush() = keep;
      break;
    }
    default:
      break;
  }
}

void TtsBaseGrid::PaintFocusCell(int dc, int dr, bool force) {
  if (IsInUpdate()) return;
  if (force || FocusBorder == fbSingle || FocusBorder == fbDouble) {
    Rec("InvalidateFocus " + std::to_string(dc) + " " + std::to_string(dr));
    // the frame reaches the neighbouring pixels: one more to the left and up
    Rect r = CellRangeRect(dc, dr, dc, dr);
    if (!r.IsEmpty()) InvalidateRect(Rect{r.Left - 1, r.Top - 1, r.Right, r.Bottom}, false);
  } else {
    InvalidateCell(dc, dr);
  }
}

void TtsBaseGrid::HideFocus(bool updateNow) {
  Rec("HideFocus " + std::to_string(updateNow));
  if (!IsFocusCellVisible(CurCol, CurRow, true)) return;
  FocusSuppressed suppress(FocusSuppression);
  PaintFocusCell(CurCol, CurRow, false);
  if (updateNow && CanPaintNow()) Update();
}

void TtsBaseGrid::ShowFocus(bool updateNow) {
  Rec("ShowFocus " + std::to_string(updateNow));
  if (!IsFocusCellVisible(CurCol, CurRow, true)) return;
  PaintFocusCell(CurCol, CurRow, false);
  if (updateNow && CanPaintNow()) Update();
}

void TtsBaseGrid::RefreshFocus(bool force) {
  UpdateHalftoneBrush(false);
  PaintFocusCell(CurCol, CurRow, force);
}

void TtsBaseGrid::UpdateHalftoneBrush(bool create) {
  if (SelectionColor == clNotSet && FocusColor == clNotSet)
    halftone_.reset();
  else if (create && !halftone_)
    halftone_ = std::make_unique<brimo::Bitmap>();
}

// Pixels whose x + y (device coordinates) is even take the colour, the
// others keep what was drawn, so neighbouring cells form one checkerboard.
void TtsBaseGrid::DrawHalftoneOverlay(const Rect& r, TColor color) {
  UpdateHalftoneBrush(true);
  if (!halftone_ || !canvas_) return;
  TColor rgb = brimo::Color::ToRGB(color);
  if (rgb != halftoneColor_) {
    halftone_->SetSize(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        halftone_->Image().setPixelColor(
            x, y, (x + y) % 2 == 0 ? brimo::Color::ToQColor(rgb) : QColor(Qt::black));
    halftoneColor_ = rgb;
  }
  Rect area = r;
  if (canvas_->ClipRect()) area = brimo::IntersectRect(area, *canvas_->ClipRect());
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left + ((area.Left + y) % 2 != 0 ? 1 : 0); x < area.Right; x += 2)
      canvas_->SetPixel(x, y, rgb);
}

void TtsBaseGrid::UpdateWithoutFocus(bool suppress) {
  if (!suppress) {
    Update();
    return;
  }
  FocusSuppressed hold(FocusSuppression);
  Update();
}

// ----- heading buttons under the mouse -----

bool TtsBaseGrid::IsOnHeadingButton(int x, int y, int c) {
  if (!HasHeadingButton(c)) return false;
  TtsCellDrawRecord rec;
  GetCellDrawInfo(c, 0, rec, true);
  Rect b = rec.ButtonRect;
  b.Bottom = std::min(b.Bottom, b.Top + 14);
  return x >= b.Left && x < b.Right && y < b.Bottom;
}

bool TtsBaseGrid::IsHeadingButtonAt(int x, int y, int c) {
  if (Press.HeadingCol >= 0 || c < 1 || c > Cols() || IsCellSelected(c, 0)) return false;
  if (IsOnHeadingButton(x, y, c)) return true;
  return HasHeadingCellButton(c) && GetHeadingOn() && y <= GetHeadingHeight();
}
