#include "TSGridCheckBox.h"
#include "TSCommon.h"
#include "TSGrid_model.h"
#include "input.h"

using namespace brimo;

namespace {
constexpr int kCell = TtsGridCheckBox::CellSize;
constexpr TColor kLightGrey = 0xC0C0C0, kGrey = 0x808080;
// First cell of each style's three (checked, unchecked, grayed).
constexpr int kCrossBase = 0, kCheckBase = 3, kFlatBase = 6;

void Hatch(Canvas& c, int top, const Rect& area, TColor color) {
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x)
      if ((x - y) % 2 == 0) c.SetPixel(x, top + y, color);
}

void CheckMark(Canvas& c, int top, TColor color) {
  // interior coordinates: the white square inside the sunken frame
  const Rect in{2, top + 2, kCell - 2, top + kCell - 2};
  c.GetPen().Color = color;
  for (int k = 0; k < 3; ++k)
    c.Polyline({{in.Left + 1, in.Top + 3 + k},
                {in.Right - 6, in.Bottom - 4 + k},
                {in.Right - 1, in.Top + k}});
}

void Cross(Canvas& c, int top, const Rect& area, int thickness) {
  const int half = thickness / 2;
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x) {
      const int d1 = (x - area.Left) - (y - area.Top);
      const int d2 = (x - area.Left) + (y - area.Top) - (area.Width() - 1);
      if (std::abs(d1) <= half || std::abs(d2) <= half) c.SetPixel(x, top + y, brimo::clBlack);
    }
}

// One framed cell of the cross or check style.
void SunkenCell(Canvas& c, int cell) {
  const int top = cell * kCell;
  Rect frame{0, top, kCell, top + kCell};
  c.DrawEdge(frame, edgeSunken, bfRect);
  c.GetBrush().Color = brimo::clWhite;
  c.FillRect({2, top + 2, kCell - 2, top + kCell - 2});
}

void BuildStateBitmap(Bitmap& bmp) {
  bmp.SetSize(kCell, kCell * TtsGridCheckBox::CellCount);
  Canvas& c = bmp.GetCanvas();
  const Rect interior{2, 2, kCell - 2, kCell - 2};
  for (int i = 0; i < 3; ++i) SunkenCell(c, kCrossBase + i);
  Cross(c, kCrossBase * kCell, interior, 3);
  Hatch(c, (kCrossBase + 2) * kCell, interior, brimo::clBlack);
  for (int i = 0; i < 3; ++i) SunkenCell(c, kCheckBase + i);
  CheckMark(c, kCheckBase * kCell, brimo::clBlack);
  Hatch(c, (kCheckBase + 2) * kCell, interior, kLightGrey);
  CheckMark(c, (kCheckBase + 2) * kCell, kGrey);
  for (int i = 0; i < 3; ++i) {
    const int top = (kFlatBase + i) * kCell;
    Rect frame{0, top, kCell, top + kCell};
    c.DrawEdge(frame, i == 0 ? bdrRaisedOuter : edgeSunken, bfRect | bfMono);
  }
  Cross(c, kFlatBase * kCell, {0, 0, kCell, kCell}, 1);
  Hatch(c, (kFlatBase + 2) * kCell, {1, 1, kCell - 1, kCell - 1}, brimo::clBlack);
  // the pressed looks: grey for white inside the frame, or a second frame
  for (int n = 0; n < TtsGridCheckBox::PressedOffset; ++n) {
    const int from = n * kCell, to = (n + TtsGridCheckBox::PressedOffset) * kCell;
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x) c.SetPixel(x, to + y, c.GetPixel(x, from + y));
    if (n < kFlatBase) {
      for (int y = 1; y < kCell - 1; ++y)
        for (int x = 1; x < kCell - 1; ++x)
          if (c.GetPixel(x, to + y) == brimo::clWhite) c.SetPixel(x, to + y, kLightGrey);
    } else {
      Rect inner{1, to + 1, kCell - 1, to + kCell - 1};
      c.DrawEdge(inner, n == kFlatBase ? bdrRaisedOuter : edgeSunken, bfRect | bfMono);
    }
  }
}
}  // namespace

TtsGridCheckBox::TtsGridCheckBox(QWidget* owner) : TtsGridControl(owner) {
  TrackDoubleClicks = false;
  SetCursorShape(crDefault);
  StateBitmap();
}

TtsCheckState TtsGridCheckBox::ClampState(int state) {
  return state == cbUnchecked ? cbUnchecked : state == cbChecked ? cbChecked : cbGrayed;
}

const Bitmap& TtsGridCheckBox::StateBitmap() {
  // built by the first check box, freed when the program ends
  static Bitmap bitmap;
  static const bool built = [] {
    BuildStateBitmap(bitmap);
    return true;
  }();
  (void)built;
  return bitmap;
}

// ----- value

void TtsGridCheckBox::AssignValue(const Variant& v, ChangeKind kind, Origin origin) {
  UndoAvailable = false;
  if (v.IsNull() || v.IsEmpty() || v.Type() == VarType::String) {
    Value = v;
    State = ClampState(VariantToCheckState(v, CheckBoxValues));
  } else if (!CheckBoxValues.empty()) {
    State = ClampState(v.ToInt32());
    CheckStateToVariant(State, CheckBoxValues, Value);
  } else {
    Value = v;
    State = ClampState(v.ToInt32());
  }
  Invalidate();
  if (OnChange) OnChange(this, true);
  if (OnModified) OnModified(this, kind == ChangeKind::Edit, origin == Origin::User, false);
}

void TtsGridCheckBox::SetValue(const Variant& v) {
  if (CanModify(false)) AssignValue(v, ChangeKind::Programmatic, Origin::Program);
}

void TtsGridCheckBox::ChangeValue(const Variant& v, bool byUser) {
  if (CanStartEdit(false))
    AssignValue(v, ChangeKind::Edit, byUser ? Origin::User : Origin::Program);
}

void TtsGridCheckBox::SetCheckBoxStyle(TtsCheckBoxStyle s) {
  const int base = s == stFlat ? kFlatBase : s == stCheck ? kCheckBase : kCrossBase;
  CheckedCell = base;
  UncheckedCell = base + 1;
  GrayedCell = base + 2;
  CheckBoxStyle = s;
}

void TtsGridCheckBox::Toggle() {
  if (!UndoAvailable) {
    UndoValue = Value;
    UndoAvailable = true;
  }
  const TtsCheckState now = ClampState(State);
  State = now == cbUnchecked ? cbChecked
          : now == cbChecked ? (AllowGrayed ? cbGrayed : cbUnchecked)
                             : cbUnchecked;
  if (!CheckBoxValues.empty()) {
    // a values text without a grayed part sends grayed back to the state
    // its value maps to
    CheckStateToVariant(State, CheckBoxValues, Value);
    State = ClampState(VariantToCheckState(Value, CheckBoxValues));
  } else {
    Value = Variant::FromInteger(State);
  }
}

void TtsGridCheckBox::FireUserChange() {
  if (OnChange) OnChange(this, true);
  if (OnModified) OnModified(this, true, true, false);
}

// ----- drawing

const Bitmap& TtsGridCheckBox::GetCheckBitmap(int state, CopyMode& mode, bool usePressed,
                                              Rect& srcRect) const {
  const TtsCheckState s = ClampState(state);
  int cell = s == cbChecked ? CheckedCell : s == cbUnchecked ? UncheckedCell : GrayedCell;
  cell = std::clamp(cell, 0, PressedOffset - 1);
  const bool pressed = MouseTracking ? PressedLook : SpacePressed;
  if (usePressed && pressed) cell += PressedOffset;
  srcRect = {0, kCell * cell, kCell, kCell * (cell + 1)};
  // The flat cells merge with the brush, their pressed looks too: a flat
  // box held down keeps the cell's colour inside.
  const int plain = cell % PressedOffset;
  mode = plain >= kFlatBase ? cmMergeCopy : cmSrcCopy;
  return StateBitmap();
}

void TtsGridCheckBox::DrawCheckBox(Canvas& canvas, const Rect& rect, bool showFocus) {
  const int w = rect.Width(), h = rect.Height();
  if (w <= 0 || h <= 0) return;
  Bitmap work(w, h);
  Canvas& c = work.GetCanvas();
  c.GetBrush() = canvas.GetBrush();
  c.GetPen() = canvas.GetPen();
  c.FillRect({0, 0, w, h});
  CopyMode mode = cmSrcCopy;
  Rect src;
  const Bitmap& states = GetCheckBitmap(State, mode, true, src);
  const int boxLeft = (w - kCell) / 2 - 1;
  const int boxTop = (h - kCell) / 2 + (Ctl3D ? 1 : 0);
  if (showFocus) {
    int l = std::max(0, boxLeft - 5), t = std::max(0, boxTop - 2);
    int r = std::min(w, boxLeft + kCell + 5), b = std::min(h, boxTop + kCell + 2);
    if (Ctl3D) {
      if (l == 0) l = 1;
      if (t == 0) t = 1;
    }
    // keep the rectangle centred on the box
    const int leftMargin = boxLeft - l, rightMargin = r - (boxLeft + kCell);
    if (leftMargin < rightMargin) r = boxLeft + kCell + leftMargin;
    const int topMargin = boxTop - t, bottomMargin = b - (boxTop + kCell);
    if (topMargin < bottomMargin) b = boxTop + kCell + topMargin;
    c.DrawFocusRect({l, t, r, b});
  }
  Rect dest{boxLeft, boxTop, boxLeft + kCell, boxTop + kCell};
  Rect clipped = IntersectRect(dest, {0, 0, w, h});
  if (!clipped.IsEmpty()) {
    Rect from{src.Left + clipped.Left - dest.Left, src.Top + clipped.Top - dest.Top,
              src.Left + clipped.Right - dest.Left, src.Top + clipped.Bottom - dest.Top};
    c.SetCopyMode(mode);
    c.CopyRect(clipped, states.Image(), from);
    c.SetCopyMode(cmSrcCopy);
  }
  const CopyMode keep = canvas.GetCopyMode();
  canvas.SetCopyMode(cmSrcCopy);
  canvas.CopyRect(rect, work.Image(), {0, 0, w, h});
  canvas.SetCopyMode(keep);
  if (Ctl3D) {
    Rect top = rect;
    canvas.DrawEdge(top, bdrRaisedInner, bfTop);
  }
}

void TtsGridCheckBox::PaintControl(Canvas& c) {
  c.GetBrush().Color = Color;
  const bool gridFocused = Grid && Grid->hasFocus();
  DrawCheckBox(c, {0, 0, width(), height()}, Focused() || gridFocused || AlwaysShowFocus);
}

void TtsGridCheckBox::RepaintNow() {
  Invalidate();
  Update();
}

void TtsGridCheckBox::ReleasePressed() {
  PressedLook = false;
  Invalidate();
}

// ----- mouse

bool TtsGridCheckBox::InsideBox(int x, int y) const {
  // the 3 pixels left of the window count as the box
  return x >= -3 && x < width() && y >= 0 && y < height();
}

void TtsGridCheckBox::MouseDown(MouseButton b, int shift, int x, int y) {
  if (!Focused() && isEnabled() && isVisible()) SetFocus();
  if (b == mbLeft && Editable) {
    MouseTracking = GetCapture() == this;
    if (MouseTracking) {
      if (!CanStartEdit(true)) {
        MouseTracking = false;
      } else {
        PressedLook = true;
        RepaintNow();
      }
    }
  }
  TtsGridControl::MouseDown(b, shift, x, y);
}

void TtsGridCheckBox::MouseMove(int shift, int x, int y) {
  if (MouseTracking && GetCapture() != this) {
    MouseTracking = false;
    ReleasePressed();
  }
  if (MouseTracking && InsideBox(x, y) != PressedLook) {
    PressedLook = !PressedLook;
    RepaintNow();
  }
  TtsGridControl::MouseMove(shift, x, y);
}

void TtsGridCheckBox::MouseUp(MouseButton b, int shift, int x, int y) {
  bool changed = false;
  if (b == mbLeft && MouseTracking) {
    MouseTracking = false;
    if (PressedLook) {
      ReleasePressed();
      Toggle();
      Invalidate();
      changed = true;
    }
  }
  if (b == mbLeft) {
    if (GetCapture() == this) ReleaseCapture();
  } else if (MouseTracking && GetCapture() != this) {
    MouseTracking = false;
    ReleasePressed();
  }
  if (changed) FireUserChange();
  TtsGridControl::MouseUp(b, shift, x, y);
}

void TtsGridCheckBox::WMLButtonUp(int keyState, int x, int y) {
  // the capture is released in MouseUp, after the tracking has ended
  ClickArmed = true;
  MouseUp(mbLeft, keyState, x, y);
}

// ----- keys and focus

bool TtsGridCheckBox::KeyUndo(uint16_t& key) {
  if (!UndoAvailable) return false;
  key = 0;
  bool cancel = false;
  if (OnEscape) OnEscape(this, true, cancel);
  if (!cancel) {
    AssignValue(UndoValue, ChangeKind::Programmatic, Origin::Program);
    UndoAvailable = false;
  }
  return true;
}

void TtsGridCheckBox::DoKeyDown(uint16_t& key, int shift) {
  TtsGridControl::DoKeyDown(key, shift);
  bool undone = false;
  if (key != 0 && (SpacePressed || PressedLook || SpaceRefused)) {
    key = 0;
  } else if ((key == VK_ESCAPE && (shift & (ssShift | ssAlt | ssCtrl)) == 0) ||
             (key == 'Z' && (shift & (ssShift | ssAlt | ssCtrl)) == ssCtrl)) {
    undone = KeyUndo(key);
  }
  if (key != 0 && OnNavigate) OnNavigate(this, key, shift);
  if (undone && OnChange) OnChange(this, true);
}

void TtsGridCheckBox::DoKeyPress(char& key) {
  TtsGridControl::DoKeyPress(key);
  if (key != 0 && (SpacePressed || PressedLook || SpaceRefused)) key = 0;
  if (key == ' ') {
    SpaceDown();
    key = 0;
  }
  if (key != 0 && OnChar) OnChar(this, key);
}

void TtsGridCheckBox::SpaceDown() {
  if (SpacePressed || SpaceRefused) return;
  SpaceRefused = true;
  if (CanStartEdit(true)) {
    SpaceRefused = false;
    SpacePressed = true;
    RepaintNow();
  }
}

void TtsGridCheckBox::DoKeyUp(uint16_t& key, int shift) {
  TtsGridControl::DoKeyUp(key, shift);
  bool changed = false;
  if (key == VK_SPACE && SpacePressed) {
    SpacePressed = false;
    if (!SpaceRefused) {
      Toggle();
      Invalidate();
      Click();
      changed = true;
    }
  }
  if (key == VK_SPACE && SpaceRefused) SpaceRefused = false;
  if (key != 0 && OnNavigateKeyUp) OnNavigateKeyUp(this, key, shift);
  if (changed) FireUserChange();
}

void TtsGridCheckBox::FocusGained() {
  RepaintNow();
  SpaceRefused = false;
}

void TtsGridCheckBox::WMKillFocus() {
  TtsGridControl::WMKillFocus();
  if (!Destroying() && isVisible()) RepaintNow();
}
