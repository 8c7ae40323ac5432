// Cell buttons in the grid: the shared button objects, the button drawn at
// a data cell's right edge in its three looks (normal, hot, pressed), the
// hovered and pressed button cells, the hit tests of buttons and spin
// halves, and the spin button's repeat tick.
//
// Positions are display positions unless named data; -1 means none. The
// looks and spin halves are the codes of TSCellButton.h.
#include <algorithm>

#include "TSGrid_draw.h"

using brimo::Canvas;
using brimo::Rect;

namespace {

// The line drawn left of and above a button face.
constexpr TColor clButtonLine = 0xC0C0C0;

bool HorzLinesOn(TtsGridLines g) { return g == glHorzLines || g == glBoth; }

void Fill(Canvas& c, const Rect& r, TColor color) {
  if (r.IsEmpty()) return;
  c.GetBrush().Style = brimo::bsSolid;
  c.GetBrush().Color = color;
  c.FillRect(r);
}

void Edge(Canvas& c, Rect r, int edge, int flags) {
  if (!r.IsEmpty()) c.DrawEdge(r, edge, flags);
}

// Which one-pixel lines go left of and above a face.
enum FaceLines : int { flNone = 0, flLeft = 1, flTop = 2 };

void FaceLinesOf(Canvas& c, const Rect& r, int lines) {
  if (lines & flLeft) Fill(c, Rect{r.Left - 1, r.Top, r.Left, r.Bottom}, clButtonLine);
  if (lines & flTop) Fill(c, Rect{r.Left - 1, r.Top - 1, r.Right, r.Top}, clButtonLine);
}

// A face standing out: lit left and top, shaded right (when the face is
// about as wide as the whole button) and bottom (when as high).
void RaisedFace(Canvas& c, const Rect& r, TColor face, int lines, int totalH, int totalW) {
  Fill(c, r, face);
  FaceLinesOf(c, r, lines);
  Edge(c, r, brimo::bdrRaisedInner, brimo::bfLeft | brimo::bfTop);
  if (r.Width() >= totalW - 1) Edge(c, r, brimo::bdrRaisedInner, brimo::bfRight);
  if (r.Height() >= totalH) Edge(c, r, brimo::bdrRaisedInner, brimo::bfBottom);
}

// A face pushed in: shaded left and top.
void PressedFace(Canvas& c, const Rect& r, TColor face, int lines, int totalH, int totalW) {
  Fill(c, r, face);
  FaceLinesOf(c, r, lines);
  if (r.Width() >= totalW - 1) Edge(c, r, brimo::bdrSunkenInner, brimo::bfRight);
  if (r.Height() >= totalH - 1) Edge(c, r, brimo::bdrSunkenInner, brimo::bfBottom);
  Edge(c, r, brimo::bdrSunkenOuter, brimo::bfLeft | brimo::bfTop);
}

// Copies part of a picture with its white taking the brush colour.
void MergeCopy(Canvas& c, const Rect& dest, const brimo::Bitmap& bmp, const Rect& src,
               TColor brush) {
  if (dest.IsEmpty()) return;
  brimo::CopyMode keep = c.GetCopyMode();
  c.GetBrush().Color = brush;
  c.SetCopyMode(brimo::cmMergeCopy);
  c.CopyRect(dest, bmp.Image(), src);
  c.SetCopyMode(keep);
}

// Copies part of a picture with its pixels of colour `transparent` taking
// the brush colour.
void BrushCopy(Canvas& c, const Rect& dest, const brimo::Bitmap& bmp, const Rect& src,
               TColor transparent, TColor brush) {
  if (dest.IsEmpty()) return;
  QImage part = bmp.Image()
                    .copy(src.Left, src.Top, src.Width(), src.Height())
                    .convertToFormat(QImage::Format_RGB32);
  QRgb from = brimo::Color::ToQColor(transparent).rgb() | 0xFF000000;
  QRgb to = brimo::Color::ToQColor(brush).rgb() | 0xFF000000;
  for (int y = 0; y < part.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
    for (int x = 0; x < part.width(); ++x)
      if ((line[x] | 0xFF000000) == from) line[x] = to;
  }
  brimo::CopyMode keep = c.GetCopyMode();
  c.SetCopyMode(brimo::cmSrcCopy);
  c.CopyRect(dest, part, Rect{0, 0, part.width(), part.height()});
  c.SetCopyMode(keep);
}

}  // namespace

// ----- the button objects -----

TtsCustomButton* TtsBaseGrid::GetCellButton(int displayCol, TtsButtonType type) {
  switch (type) {
    case btCombo:
      if (!ComboButton)
        ComboButton =
            std::make_unique<TtsComboButton>(this, &gridunit::Picture(GridPicture::ArrowCombo),
                                             clNotSet, DefaultButtonWidth, DefaultButtonHeight);
      return ComboButton.get();
    case btNormal: {
      TtsCol* col = displayCol >= 1 ? Col(DisplayToDataCol(displayCol)) : nullptr;
      if (col && col->CellButton) return col->CellButton.get();
      if (!NormalButton)
        NormalButton =
            std::make_unique<TtsNormalButton>(this, &gridunit::Picture(GridPicture::ButDetail),
                                              clNotSet, DefaultButtonWidth, DefaultButtonHeight);
      return NormalButton.get();
    }
    case btVertSpin:
      if (!VertSpinButton)
        VertSpinButton = std::make_unique<TtsVertSpinButton>(this, nullptr, clNotSet,
                                                             SpinButtonWidth, SpinButtonHeight);
      return VertSpinButton.get();
    case btHorzSpin:
      // the two sizes swap: a half is as wide as a vertical half is high
      if (!HorzSpinButton)
        HorzSpinButton = std::make_unique<TtsHorzSpinButton>(this, nullptr, clNotSet,
                                                             SpinButtonHeight, SpinButtonWidth);
      return HorzSpinButton.get();
    case btDateTimeDropDown:
      if (!DateTimeDropDownButton)
        DateTimeDropDownButton =
            std::make_unique<TtsDateTimeButton>(this, &gridunit::Picture(GridPicture::ArrowCombo),
                                                clNotSet, DefaultButtonWidth, DefaultButtonHeight);
      return DateTimeDropDownButton.get();
    case btDateTimePopup:
      if (!DateTimePopupButton)
        DateTimePopupButton =
            std::make_unique<TtsDateTimeButton>(this, &gridunit::Picture(GridPicture::ButDetail),
                                                clNotSet, DefaultButtonWidth, DefaultButtonHeight);
      return DateTimePopupButton.get();
    case btNone:
    case btDefault:
      break;
  }
  return ComboButton.get();
}

TtsCustomButton* TtsBaseGrid::CellButtonAt(int dataCol, int dataRow) {
  TtsButtonType type = GetEffectiveButtonType(dataCol, dataRow);
  if (type == btNone) return nullptr;
  return GetCellButton(DataToDisplayCol(dataCol), type);
}

int TtsBaseGrid::CellButtonTotalWidth(int dataCol, int dataRow) {
  TtsCustomButton* b = CellButtonAt(dataCol, dataRow);
  return b ? b->GetTotalWidth() : 0;
}

void TtsBaseGrid::ReleaseButtons() {
  Rec("ReleaseButtons");
  bool freed = false;
  if (ComboButton && ComboButton->IsDefaultBitmap()) {
    ComboButton.reset();
    freed = true;
  }
  if (NormalButton && NormalButton->IsDefaultBitmap()) {
    NormalButton.reset();
    freed = true;
  }
  if (freed) Invalidate();
}

void TtsBaseGrid::ReleaseSpinButtons() {
  Rec("ReleaseSpinButtons");
  bool freed = VertSpinButton || HorzSpinButton;
  VertSpinButton.reset();
  HorzSpinButton.reset();
  if (freed) Invalidate();
}

// ----- active and raised -----

bool TtsBaseGrid::IsButtonActive(int c, int r) {
  if (c != CurCol || r != CurRow || !EditModeActive() || FocusSuppression != 0) return false;
  return !IsCellReadOnly(DisplayToDataCol(c), DisplayToDataRow(r));
}

bool TtsBaseGrid::IsButtonRaised(int c, int r) {
  return !FlatButtons && (InactiveButtonState == ibsBackGround || IsButtonActive(c, r));
}

TColor TtsBaseGrid::InactiveButtonColor(int c, int r) {
  if (InactiveButtonState == ibsBackGround || IsButtonActive(c, r)) return brimo::clBtnFace;
  return clNotSet;
}

TColor TtsBaseGrid::GetButtonColor(TColor color, const TtsCellDrawRecord& rec, bool selected) {
  if (color != clNotSet) return color;
  if (selected && UsesSelectionColor()) return SelectionColor;
  if (FocusColor != clNotSet && IsFocusCellVisible(rec.DisplayCol, rec.DisplayRow, true))
    return FocusColor;
  return rec.Color;
}

// ----- drawing -----

void TtsBaseGrid::DrawButtonArea(TtsCellDrawRecord& rec, bool selected) {
  if (!rec.HasButton || rec.ButtonRect.IsEmpty() || !canvas_) return;
  FillCellBackground(rec, rec.ButtonRect, selected);
  if (rec.Is3D && !(rec.DrawnByEditor && rec.ControlType == ctText))
    Edge(*canvas_, rec.ButtonRect, brimo::bdrRaisedInner, brimo::bfTop);
}

void TtsBaseGrid::DrawCellButton(TtsCellDrawRecord& rec, bool selected) {
  if (!rec.HasButton || !canvas_) return;
  int c = rec.DisplayCol, r = rec.DisplayRow;
  TtsButtonLook look = blNormal;
  TtsSpinHalf pressedHalf = shNone;
  TColor color;
  if (Press.MouseStatus == msButtonDown && c == Press.ButtonCol && r == Press.ButtonRow) {
    look = blPressed;
    pressedHalf = Press.PressedSpinHalf;
    color = brimo::clBtnFace;
  } else if (c == Press.HoverCol && r == Press.HoverRow) {
    look = blHot;
    color = brimo::clBtnFace;
  } else {
    color = InactiveButtonColor(c, r);
  }
  if (IsSpinButtonType(rec.ButtonType)) {
    if (color != clNotSet)
      DrawSpinButton(rec.ButtonType, shsBoth, selected, rec, color, pressedHalf);
    return;
  }
  if (color != clNotSet) DrawButtonFace(color, look, selected, rec, rec.ButtonType);
  DrawButtonPicture(rec, color, look, rec.ButtonType);
}

void TtsBaseGrid::DrawButtonFace(TColor color, TtsButtonLook look, bool selected,
                                 TtsCellDrawRecord& rec, TtsButtonType type) {
  TtsCustomButton* b = GetCellButton(rec.DisplayCol, type);
  const Rect& br = rec.ButtonRect;
  if (br.IsEmpty() || !b) return;
  Canvas& cv = *canvas_;
  bool raised =
      look == blHot || (look == blNormal && IsButtonRaised(rec.DisplayCol, rec.DisplayRow));
  Rect face = br;
  if (look != blNormal || !FlatButtons) {
    face.Left = std::min(face.Left + 1, face.Right);
    face.Top += 1 - HorzLineWidth;
    face.Bottom = std::min(face.Bottom, face.Top + b->GetTotalHeight());
  } else {
    int edge = ButtonEdgeWidth;
    face.Left = std::max(br.Left + edge, br.Right - b->GetButtonWidth() - edge);
    face.Right = std::max(face.Left, br.Right - edge);
    face.Top = br.Top + edge;
    face.Bottom = std::min(br.Bottom, face.Top + b->GetButtonHeight());
  }
  TColor brush = GetButtonColor(color, rec, selected);
  int lines = flLeft | (HorzLinesOn(GridLines) ? flNone : flTop);
  if (raised) {
    RaisedFace(cv, face, brush, lines, b->GetTotalHeight(), b->GetTotalWidth());
  } else if (look == blPressed) {
    PressedFace(cv, face, brush, lines, b->GetTotalHeight(), b->GetTotalWidth());
  } else {
    Fill(cv, face, brush);
    // a framed current cell keeps its frame clear of the button's edge
    bool framed = IsFocusCellVisible(rec.DisplayCol, rec.DisplayRow, true) &&
                  FocusBorder != fbNone && FocusBorder != fbSingle &&
                  !(rec.DrawnByEditor && rec.ControlType == ctText && SelectionKind != gsNone);
    if (rec.Is3D && !framed) Edge(cv, br, brimo::bdrRaisedInner, brimo::bfTop);
  }
}

void TtsBaseGrid::DrawButtonPicture(TtsCellDrawRecord& rec, TColor color, TtsButtonLook look,
                                    TtsButtonType type) {
  if (type == btNone || rec.ButtonRect.IsEmpty()) return;
  TtsCustomButton* b = GetCellButton(rec.DisplayCol, type);
  const brimo::Bitmap* bmp = b ? b->GetBitmap() : nullptr;
  if (!bmp || bmp->Empty()) return;
  if (InactiveButtonState == ibsNone && look == blNormal &&
      !IsButtonActive(rec.DisplayCol, rec.DisplayRow))
    return;
  TColor brush = color != clNotSet ? color : rec.Color;
  const Rect& cell = rec.CellRect;
  int edge = ButtonEdgeWidth, press = look == blPressed ? 1 : 0;
  int bw = bmp->Width(), bh = bmp->Height();
  Rect dest;
  dest.Left = std::max(0, (b->GetButtonWidth() - bw) / 2) +
              std::max(cell.Left + edge + 3, cell.Right + edge - b->GetTotalWidth()) + press;
  dest.Right = std::min(dest.Left + bw, cell.Right - edge);
  dest.Top =
      cell.Top + 1 - HorzLineWidth + edge + std::max(0, (b->GetButtonHeight() - bh) / 2) + press;
  dest.Bottom = std::min(dest.Top + std::min(bh, b->GetButtonHeight() - press), cell.Bottom);
  if (dest.IsEmpty()) return;
  Rect src{0, 0, dest.Width(), dest.Height()};
  if (b->GetColor() == clNotSet)
    MergeCopy(*canvas_, dest, *bmp, src, brush);
  else
    BrushCopy(*canvas_, dest, *bmp, src, b->GetColor(), brush);
}

void TtsBaseGrid::SpinHalfRects(TtsButtonType type, const Rect& button, Rect& upRight,
                                Rect& downLeft) {
  TtsCustomButton* b = GetCellButton(-1, type);
  int top = button.Top - HorzLineWidth + 1;
  if (type == btVertSpin) {
    int h = std::min(std::max(3, (button.Bottom - top) / 2), b->GetTotalHeight() / 2);
    int left = std::min(button.Left + 1, button.Right);
    upRight = Rect{left, top, button.Right, top + h};
    downLeft = Rect{left, top + h, button.Right, top + 2 * h};
    return;
  }
  int w = std::min(std::max(3, (button.Width() - 1) / 2), b->GetTotalWidth() / 2);
  int h = std::min(button.Bottom - top, b->GetTotalHeight());
  int left = std::min(button.Left + 1, button.Right);
  int shift = std::max(0, button.Right - (left + 2 * w));
  downLeft = Rect{left + shift, top, left + shift + w, top + h};
  upRight = Rect{left + shift + w, top, left + shift + 2 * w, top + h};
}

void TtsBaseGrid::DrawSpinButton(TtsButtonType type, int halves, bool selected,
                                 TtsCellDrawRecord& rec, TColor color, TtsSpinHalf pressedHalf) {
  if (rec.ButtonRect.IsEmpty()) return;
  TtsCustomButton* b = GetCellButton(rec.DisplayCol, type);
  Canvas& cv = *canvas_;
  TColor brush = GetButtonColor(color, rec, selected);
  bool vertical = type == btVertSpin;
  bool horzOff = !HorzLinesOn(GridLines);
  Rect upRight, downLeft;
  SpinHalfRects(type, rec.ButtonRect, upRight, downLeft);
  auto drawHalf = [&](const Rect& half, TtsSpinHalf which, GridPicture arrow) {
    if (half.IsEmpty()) return;
    bool isRight = !vertical && which == shUpRight;
    bool isDown = vertical && which == shDownLeft;
    int lines = (isRight ? flNone : flLeft) | (!isDown && horzOff ? flTop : flNone);
    bool pressed = which == pressedHalf;
    if (pressed)
      PressedFace(cv, half, brush, lines, half.Height(), half.Width());
    else
      RaisedFace(cv, half, brush, lines, half.Height(), half.Width());
    const brimo::Bitmap& bmp = gridunit::Picture(arrow);
    int aw = bmp.Width(), ah = bmp.Height();
    if (vertical) {
      aw = std::min(aw, b->GetTotalWidth() - 3);
      ah = std::min(ah, half.Height() - 4);
    } else {
      aw = std::min(aw, half.Width() - 4);
      ah = std::min(ah, half.Height() - 2);
    }
    aw = std::min(std::max(aw, 2), half.Width() - 2);
    ah = std::min(std::max(ah, 2), half.Height() - 2);
    if (aw <= 0 || ah <= 0) return;
    int spareW = (vertical ? b->GetTotalWidth() - 1 : half.Width()) - aw;
    int spareH = half.Height() - ah;
    int x = half.Left + spareW / 2, y = half.Top + spareH / 2;
    if (spareH % 2 != 0 && (isDown || !vertical)) y += 1;
    if (isRight && spareW % 2 != 0) x += 1;
    if (pressed) {
      x += 1;
      y += 1;
    }
    Rect dest = brimo::IntersectRect(Rect{x, y, x + aw, y + ah}, half);
    if (dest.IsEmpty()) return;
    int sx = arrow == GridPicture::SpinRight ? bmp.Width() - aw : (bmp.Width() - aw) / 2;
    int sy = arrow == GridPicture::SpinDown ? bmp.Height() - ah
             : vertical                     ? 0
                                            : (bmp.Height() - ah) / 2;
    sx += dest.Left - x;
    sy += dest.Top - y;
    MergeCopy(cv, dest, bmp, Rect{sx, sy, sx + dest.Width(), sy + dest.Height()}, brush);
  };
  if (halves & shsUpRight)
    drawHalf(upRight, shUpRight, vertical ? GridPicture::SpinUp : GridPicture::SpinRight);
  if (halves & shsDownLeft)
    drawHalf(downLeft, shDownLeft, vertical ? GridPicture::SpinDown : GridPicture::SpinLeft);
}

void TtsBaseGrid::RedrawCellButton(int c, int r, TtsButtonLook look, TColor color,
                                   TtsSpinHalf pressedHalf, int halves) {
  if (c < 1 || r < 1 || c >= ColCount() || r >= RowCount()) return;
  TtsCellDrawRecord rec;
  GetCellDrawInfo(c, r, rec, true);
  if (rec.ButtonRect.IsEmpty() || !rec.HasButton) return;
  bool selected = IsCellSelected(c, r);
  GetCellDrawAttributes(rec, c == CurCol && r == CurRow && IsButtonActive(c, r));
  bool raised = look != blNormal || IsButtonRaised(c, r);
  bool focusShown = IsFocusCellVisible(c, r, true);
  if (focusShown && !raised) {
    // the focus frame runs over the button: the whole cell repaints
    Press.HoverCol = Press.HoverRow = -1;
    Press.ButtonCol = Press.ButtonRow = -1;
    InvalidateRect(rec.ButtonRect, false);
    Update();
    return;
  }
  if (!BeginRectDraw(rec.ButtonRect)) {
    InvalidateRect(rec.ButtonRect, false);
    return;
  }
  {
    ScopeExit done([&] { EndRectDraw(rec.ButtonRect); });
    // the whole area first, as a repaint draws it: a selected cell's button
    // is inverted as a whole below, so no pixel may keep its old look
    DrawButtonArea(rec, selected);
    if (IsSpinButtonType(rec.ButtonType)) {
      if (color != clNotSet)
        DrawSpinButton(rec.ButtonType, halves, selected, rec, color, pressedHalf);
    } else {
      DrawButtonFace(color, look, selected, rec, rec.ButtonType);
      DrawButtonPicture(rec, color, look, rec.ButtonType);
    }
    if (look != blHot && !UsesSelectionColor() && selected) InvertRect(rec.ButtonRect);
  }
  if (look != blHot && !UsesSelectionColor() && selected) return;
  // a plain focus frame of the next cell may run through this button
  bool frame = FocusBorder == fbSingle || FocusBorder == fbDouble;
  bool noVert = VertLineWidth == 0, noHorz = HorzLineWidth == 0;
  bool touches = (c == CurCol - 1 && r == CurRow && noVert) ||
                 (c == CurCol && r == CurRow - 1 && noHorz) ||
                 (c == CurCol - 1 && r == CurRow - 1 && noVert && noHorz);
  constexpr bool kLater = false;
  if (!raised && frame && touches && IsFocusCellVisible(CurCol, CurRow, true)) ShowFocus(kLater);
}

// ----- hover and press states -----

void TtsBaseGrid::ClearButtonPress() {
  Press.ButtonCol = Press.ButtonRow = -1;
  Press.PressedSpinHalf = shNone;
  Press.SpinRepeatCount = 0;
  StopTimer(SpinTimer);
}

void TtsBaseGrid::ReleaseButtonStates() {
  StopTimer(ButtonTimer);
  // both spin halves are drawn back: the button area is drawn anew whole
  if (Press.HoverCol >= 0 && Press.HoverRow >= 0) {
    int c = Press.HoverCol, r = Press.HoverRow;
    Press.HoverCol = Press.HoverRow = -1;
    Press.HoverSpinHalf = shNone;
    RedrawCellButton(c, r, blNormal, InactiveButtonColor(c, r), shNone, shsBoth);
  }
  if (Press.ButtonCol >= 0 && Press.ButtonRow >= 0) {
    int c = Press.ButtonCol, r = Press.ButtonRow;
    ClearButtonPress();
    RedrawCellButton(c, r, blNormal, InactiveButtonColor(c, r), shNone, shsBoth);
  }
}

void TtsBaseGrid::ValidateButtonStates() {
  if (Press.HoverCol >= ColCount() || Press.HoverRow >= RowCount()) {
    Press.HoverCol = Press.HoverRow = -1;
    Press.HoverSpinHalf = shNone;
  }
  if (Press.ButtonCol >= ColCount() || Press.ButtonRow >= RowCount()) ClearButtonPress();
}

void TtsBaseGrid::CheckButtonUnderMouse() {
  Rec("CheckButtonUnderMouse");
  brimo::Point p = CursorPosClient();
  int c = -1, r = -1;
  MouseToCell(p.X, p.Y, c, r);
  if (c >= 1 && r >= 1 && IsOverCellButton(p.X, p.Y, r, c)) return;
  ReleaseButtonStates();
}

// ----- hit tests -----

bool TtsBaseGrid::CanDetectButton(int x, int y, TtsButtonType type, int r, int c) {
  if (IsPointInDropDown(x, y)) return false;
  if (c < 1 || r < 1 || c >= ColCount() || r >= RowCount()) return false;
  if (x >= ClientWidth() || y >= ClientHeight() || type == btNone) return false;
  if (AlwaysDetectButton) return true;
  return (GridMode == gmEdit || GridMode == gmEditInsert) &&
         !IsCellReadOnly(DisplayToDataCol(c), DisplayToDataRow(r));
}

bool TtsBaseGrid::IsOverCellButton(int x, int y, int r, int c) {
  if (c < 1 || r < 1 || c >= ColCount() || r >= RowCount()) return false;
  TtsButtonType type = GetEffectiveButtonType(DisplayToDataCol(c), DisplayToDataRow(r));
  if (!CanDetectButton(x, y, type, r, c)) return false;
  TtsCustomButton* b = GetCellButton(c, type);
  if (!b) return false;
  Rect cell = GetCellRect(c, r);
  if (cell.IsEmpty()) return false;
  cell.Right = cell.Left + GetColWidth(c) - VertLineWidth;
  cell.Bottom = cell.Top + GetRowHeight(r) - HorzLineWidth;
  return x > std::max(cell.Left + 3, cell.Right - b->GetTotalWidth()) && x <= cell.Right &&
         y >= cell.Top && y <= std::min(cell.Bottom, cell.Top + b->GetTotalHeight());
}

bool TtsBaseGrid::IsButtonHit(int x, int y, int r, int c) {
  if (IsOverCellButton(x, y, r, c)) return true;
  if (c < 1 || r < 1 || c >= ColCount() || r >= RowCount()) return false;
  TtsDropDownStyle style = ddDropDown;
  TtsButtonType type = EffectiveButtonType(DisplayToDataCol(c), DisplayToDataRow(r), style);
  if (type != btCombo && type != btDateTimeDropDown) return false;
  return CanDetectButton(x, y, type, r, c) && style == ddDropDownList;
}

TtsSpinHalf TtsBaseGrid::SpinHalfAt(int x, int y, int r, int c) {
  if (c < 1 || r < 1 || c >= ColCount() || r >= RowCount()) return shNone;
  TtsButtonType type = GetEffectiveButtonType(DisplayToDataCol(c), DisplayToDataRow(r));
  if (!IsSpinButtonType(type)) return shNone;
  TtsCellDrawRecord rec;
  GetCellDrawInfo(c, r, rec, false);
  Rect upRight, downLeft;
  SpinHalfRects(type, rec.ButtonRect, upRight, downLeft);
  auto inside = [&](const Rect& h) {
    return x >= h.Left && x < h.Right && y >= h.Top && y < h.Bottom;
  };
  if (inside(upRight)) return shUpRight;
  if (inside(downLeft)) return shDownLeft;
  return shNone;
}

bool TtsBaseGrid::IsOnSpinHalf(int x, int y, TtsSpinHalf half, int r, int c) {
  return half != shNone && half == SpinHalfAt(x, y, r, c);
}

// ----- spin repeat -----

// The repeat steps the cell whose button is held (drawn pressed; the button
// shows pressed only on the pressed cell), and only while it is the current
// cell:
// keys pass during a held button (they move the current cell), and a
// handler may hide, remove or make read-only the pressed cell, which moves
// the current cell on. Stepping "the current cell" then would change a cell
// the user never pressed; the repeat ends instead, and the press's up
// event still names the pressed cell at the release.
void TtsBaseGrid::SpinRepeatTick() {
  Rec("SpinRepeatTick");
  bool alive = HasFocus() && Press.MouseStatus == msButtonDown && MouseCapture() &&
               Press.PressedSpinHalf != shNone && SpinTimer != 0 && PressedButtonIsCurrent();
  if (!alive) {
    StopTimer(SpinTimer);
    ReleaseButtonStates();
    return;
  }
  TimerTick(gtSpin);  // after the first step the repeat delay applies
  ++Press.SpinRepeatCount;
  try {
    SpinRepeat(Press.ButtonCol.Data(), Press.ButtonRow.Data(), Press.PressedSpinHalf,
               Press.SpinRepeatCount);
  } catch (...) {
    // no button stays drawn pressed
    ClearButtonPress();
    DrawCellNow(CurCol, CurRow, nullptr, IsCellSelected(CurCol, CurRow), ClientRect());
    throw;
  }
}
