// The text editor's model, layout, caret, scrolling, painting and the
// operations that set its text and selection from outside.
#include "TSGridEditBox.h"
#include <QGuiApplication>
#include <QInputMethod>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "TSGLib.h"
#include "TSGrid_draw.h"
#include "TSGrid_model.h"
#include "TSMbcs.h"

using brimo::Canvas;
using brimo::CharsOfBytes;
using brimo::CountedCharLengthAt;
using brimo::EndsWithLineBreak;
using brimo::Font;
using brimo::HasRoomForWrap;
using brimo::IsBlankChar;
using brimo::IsLineBreakChar;
using brimo::PrevCharLength;
using brimo::Rect;
using brimo::TextMetrics;
using brimo::TtsMaskDef;

namespace {
brimo::TtsHorzAlignment H(TtsHorzAlignment h) { return static_cast<brimo::TtsHorzAlignment>(h); }
brimo::TtsVertAlignment V(TtsVertAlignment v) { return static_cast<brimo::TtsVertAlignment>(v); }
}  // namespace

void TtsEditMaskLink::ItemChanged(TtsMaskDef*) { Editor->DropCachedMask(); }
void TtsEditMaskLink::ListChanged() { Editor->DropCachedMask(); }

TtsGridEditBox::TtsGridEditBox(QWidget* owner)
    : TtsGridControl(owner), MaskLink(std::make_unique<TtsEditMaskLink>(this)), caret_(*this) {
  Lines.Add(0);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, true);
}

TtsGridEditBox::~TtsGridEditBox() { destroying_ = true; }

Canvas& TtsGridEditBox::Measure() {
  if (!measure_) {
    measureImage_ = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
    measure_ = gridunit::MakeCanvas(measureImage_.get());
  }
  if (!(measure_->GetFont() == WindowFont)) measure_->GetFont().Assign(WindowFont);
  return *measure_;
}

// ----- layout

int TtsGridEditBox::Gap() { return FarEastLineGap(Measure().GetTextMetrics()); }
int TtsGridEditBox::LineHeight() { return Measure().GetTextMetrics().Height + Gap(); }

int TtsGridEditBox::LineLength(int i) const {
  int end = i + 1 < Lines.Count() ? Lines.GetItem(i + 1) : static_cast<int>(Text.size());
  return end - Lines.GetItem(i);
}

bool TtsGridEditBox::MultiLine() {
  return WordWrap != wwOff && HasRoomForWrap(height() - Gap(), LineHeight());
}

void TtsGridEditBox::Wrap() {
  WrapTextLines(Measure(), Text.c_str(), height(), 0, Lines, WordWrap != wwOff, H(HorzAlignment),
                width());
  if (Lines.Count() == 0) Lines.Add(0);
}

void TtsGridEditBox::Relayout() {
  Wrap();
  HorzOrigin = LeftRules() ? 0 : static_cast<int>(Text.size());
  SetCaret(CaretPos, CaretPrefersNextLine);
  ScrollCaretIntoView(true, 0.25);
}

void TtsGridEditBox::WMSize() { Relayout(); }

void TtsGridEditBox::SetEditorFont(const Font& f) {
  WindowFont.Assign(f);
  if (!HandleAllocated()) return;
  Wrap();
  SetCaret(CaretPos, CaretPrefersNextLine);
  Invalidate();
}

void TtsGridEditBox::SetHorzAlignment(TtsHorzAlignment v) {
  if (v == HorzAlignment) return;
  HorzAlignment = v;
  RightMargin = v == htaRight || v == htaDefault ? 1 : 0;
  Relayout();
  Invalidate();
}

void TtsGridEditBox::SetVertAlignment(TtsVertAlignment v) {
  if (v == VertAlignment) return;
  VertAlignment = v;
  Relayout();
  Invalidate();
}

void TtsGridEditBox::SetWordWrap(TtsWordWrap v) {
  if (v == WordWrap) return;
  WordWrap = v;
  Relayout();
  Invalidate();
}

// ----- caret geometry

int TtsGridEditBox::Width(int from, int bytes) {
  if (bytes <= 0) return 0;
  int w = 0;
  Canvas& c = Measure();
  // one line: a line break measures as a blank; wrapped: as nothing
  MeasureFlatText(c, c.GetTextMetrics(), Text.c_str() + from, w, false, MultiLine(), bytes);
  return w;
}

int TtsGridEditBox::LineStartX(int lineStart, int bytes) {
  switch (HorzAlignment) {
    case htaRight:
      return width();
    case htaCenter: {
      Canvas& c = Measure();
      int w = 0;
      MeasureFlatText(c, c.GetTextMetrics(), Text.c_str() + lineStart, w, true, MultiLine(), bytes);
      int x = (width() + TextOffset - w) / 2;
      return x < TextOffset ? 0 : x - TextOffset;
    }
    default:
      return 0;
  }
}

void TtsGridEditBox::SetCaret(int pos, bool prefersNextLine) {
  int n = static_cast<int>(Text.size());
  pos = std::clamp(pos, 0, n);
  CaretPos = pos;
  CaretPrefersNextLine = prefersNextLine;
  int line = 0;
  while (line + 1 < LineCount() && LineStart(line) + LineLength(line) < pos) ++line;
  CaretLine = line;
  CaretCol = pos - LineStart(line);
  if (CaretLine < LineCount() - 1 && CaretCol == LineLength(CaretLine) &&
      (prefersNextLine || (pos > 0 && IsLineBreakChar(Text.c_str(), pos - 1)))) {
    ++CaretLine;
    CaretCol = 0;
  }
  ComputeCaretPoint();
}

void TtsGridEditBox::ComputeCaretPoint() {
  if (HorzAlignment == htaDefault) {
    CaretX = CaretY = 0;
    return;
  }
  Canvas& c = Measure();
  TextMetrics tm = c.GetTextMetrics();
  int gap = FarEastLineGap(tm);
  int top = FirstLineTop(gap, TextRect(), &Lines, tm, V(VertAlignment), gap);
  const char* t = Text.c_str();
  int n = static_cast<int>(Text.size());
  int x0 = width() - RightMargin - tm.Overhang;
  if (MultiLine()) {
    int lh = tm.Height + gap;
    if (LeftRules()) {
      if (TopLine > LineCount() - 1) TopLine = 0;
    } else if (TopLine > LineCount() - 1) {
      TopLine = LineCount() - 1;
    }
    CaretY = (CaretLine - TopLine) * lh + top;
    int start = LineStart(CaretLine), len = LineLength(CaretLine);
    if (LeftRules()) {
      int x = LineStartX(start, len);
      int col = CaretCol;
      int w = Width(start, col);
      // a caret behind trailing blanks of a wrapped line stays in the window
      while (x + w >= width() && col > 0 &&
             IsBlankChar(t, start + col - PrevCharLength(t, start + col))) {
        col -= PrevCharLength(t, start + col);
        w = Width(start, col);
      }
      CaretX = x + w;
    } else {
      int col = CaretCol;
      int w = Width(start + col, len - col);
      while (x0 - w < 0 && col < len && IsBlankChar(t, start + col)) {
        col += CountedCharLengthAt(t, start + col);
        w = Width(start + col, len - col);
      }
      CaretX = x0 - w;
    }
    return;
  }
  if (HorzOrigin > n) HorzOrigin = LeftRules() ? 0 : n;
  int start = LeftRules() ? LineStartX(0, n) : x0;
  if (HorzOrigin < CaretPos)
    CaretX = start + Width(HorzOrigin, CaretPos - HorzOrigin);
  else
    CaretX = start - Width(CaretPos, HorzOrigin - CaretPos);
  CaretY = top;
}

int TtsGridEditBox::CharAtX(int from, int bytes, int x, bool rightRules) {
  const char* t = Text.c_str();
  if (!rightRules) {
    int n = static_cast<int>(Text.size());
    int startX = MultiLine() ? LineStartX(from, bytes) : LineStartX(0, n);
    int pos = 0, xx = startX;
    while (pos < bytes && !IsLineBreakChar(t, from + pos)) {
      int cl = CountedCharLengthAt(t, from + pos);
      int w = Width(from + pos, cl);
      if (x < xx + w) return 2 * (x - xx) < w ? pos : pos + cl;  // halfway: after
      xx += w;
      pos += cl;
    }
    return pos;
  }
  TextMetrics tm = Measure().GetTextMetrics();
  int xx = width() - RightMargin - tm.Overhang;
  int pos = bytes;
  while (pos > 0) {
    int pl = PrevCharLength(t, from + pos);
    int w = Width(from + pos - pl, pl);
    if (x >= xx - w) return 2 * (xx - x) < w ? pos : pos - pl;  // halfway: before
    xx -= w;
    pos -= pl;
  }
  return 0;
}

int TtsGridEditBox::PositionFromPoint(int x, int y, bool& prefersNextLine) {
  const char* t = Text.c_str();
  int n = static_cast<int>(Text.size());
  if (MultiLine()) {
    TextMetrics tm = Measure().GetTextMetrics();
    int gap = FarEastLineGap(tm);
    int top = FirstLineTop(gap, TextRect(), &Lines, tm, V(VertAlignment), gap);
    int hit = -1;
    for (int i = std::max(0, TopLine); i < LineCount(); ++i)
      if (y < (i - TopLine + 1) * tm.Height + top) {
        hit = i;
        break;
      }
    if (hit < 0) {
      prefersNextLine = true;
      return n;
    }
    int start = LineStart(hit), len = LineLength(hit);
    int shown = len;
    if (shown > 0 && EndsWithLineBreak(t, start + shown)) shown -= PrevCharLength(t, start + shown);
    int col = CharAtX(start, shown, x, !LeftRules());
    prefersNextLine = col < len;
    return start + col;
  }
  int pos;
  if (LeftRules())
    pos = HorzOrigin + CharAtX(HorzOrigin, n - HorzOrigin, x, false);
  else
    pos = CharAtX(0, HorzOrigin, x, true);
  prefersNextLine = pos < n;
  return pos;
}

bool TtsGridEditBox::ScrollCaretIntoView(bool repaint, double factor) {
  bool moved = false;
  const char* t = Text.c_str();
  int n = static_cast<int>(Text.size());
  if (MultiLine()) {
    int lh = LineHeight();
    // The line steps stop at the caret's own line (and at the first line): a
    // window lower than one line could otherwise never fit the caret.
    if (height() < lh + CaretY) {
      while (height() < lh + CaretY && TopLine < CaretLine) {
        CaretY -= lh;
        ++TopLine;
        moved = true;
      }
    } else if (CaretY < 0) {
      while (CaretY < 0 && TopLine > 0) {
        CaretY += lh;
        --TopLine;
        moved = true;
      }
    }
  } else {
    int overhang = Measure().GetTextMetrics().Overhang;
    if (CaretX + overhang >= width() && CaretX > 0) {
      int limit = static_cast<int>(std::nearbyint((1 - factor) * width()));
      while (CaretX + overhang >= limit && CaretX > 0 && HorzOrigin < n) {
        int cl = CountedCharLengthAt(t, HorzOrigin);
        CaretX -= Width(HorzOrigin, cl);
        HorzOrigin += cl;
        moved = true;
      }
    } else if (CaretX < 0) {
      int limit = static_cast<int>(std::nearbyint(factor * width()));
      while (CaretX < limit && HorzOrigin > 0) {
        int pl = PrevCharLength(t, HorzOrigin);
        CaretX += Width(HorzOrigin - pl, pl);
        HorzOrigin -= pl;
        moved = true;
      }
    }
  }
  if (moved && repaint) {
    Invalidate();
    Update();
  }
  PlaceSystemCaret();
  return moved;
}

// ----- caret

void TtsGridEditBox::PlaceSystemCaret() {
  if (!CaretCreated) return;
  caret_.SetPos(CaretX, CaretY);
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void TtsGridEditBox::CreateCaretShape() {
  CaretBitmap.reset();
  TextMetrics tm = Measure().GetTextMetrics();
  int slant = (WindowFont.Style() & brimo::fsItalic) || tm.Italic ? tm.Overhang : 0;
  if (slant > 0 && (WindowFont.Style() & brimo::fsBold)) --slant;
  if (slant <= 0) return;
  int w = slant + 1, h = std::max(1, tm.Height);
  CaretBitmap = std::make_unique<QImage>(w, h, QImage::Format_RGB32);
  CaretBitmap->fill(Qt::black);
  QPainter p(CaretBitmap.get());
  p.setPen(QPen(Qt::white, 1));
  p.drawLine(0, h - 1, w - 1, 0);
}

void TtsGridEditBox::ShowCaret() {
  CaretWanted = true;
  if (!CaretCreated) return;
  caret_.SetPos(CaretX, CaretY);
  caret_.Show();
}

void TtsGridEditBox::HideCaret() {
  CaretWanted = false;
  if (CaretCreated) caret_.Hide();
}

void TtsGridEditBox::FocusGained() {
  CreateCaretShape();
  if (CaretBitmap)
    caret_.Create(*CaretBitmap);
  else
    caret_.Create(1, Measure().GetTextMetrics().Height);
  CaretCreated = true;
  if (CaretShowAllowed)
    ShowCaret();
  else
    CaretShowPending = true;
  if (SelLength > 0) Invalidate();
}

void TtsGridEditBox::WMKillFocus() {
  TtsGridControl::WMKillFocus();
  if (destroying_) return;
  HideCaret();
  caret_.Destroy();
  CaretBitmap.reset();
  CaretCreated = KeyRepeat = MouseSelecting = false;
  if (SelLength > 0) Invalidate();
}

int TtsGridEditBox::CursorAt(int, int) {
  return Editable || Selectable ? brimo::crIBeam : brimo::crDefault;
}

// ----- text and selection from outside

void TtsGridEditBox::CollapseAt(int pos) {
  if (SelStart != pos || SelLength != 0) {
    SelStart = pos;
    SelLength = 0;
    SelStartChars = SelLengthChars = 0;
    Invalidate();
  }
}

void TtsGridEditBox::AfterTextChange() {
  int h = height();
  if (OnChange) OnChange(this, true);
  if (OnTextResized) OnTextResized(this, true);
  if (height() != h) Wrap();
}

void TtsGridEditBox::AssignText(const std::string& s, bool asEdit, bool byUser) {
  if (asEdit && byUser && (Editable || Selectable))
    SaveUndoText();
  else
    UndoAvailable = false;
  Text = s;
  Wrap();
  SetCaret(0, true);
  CollapseAt(0);
  if (asEdit) {
    int h = height();
    if (OnChange) OnChange(this, true);
    if (OnTextResized) OnTextResized(this, byUser);
    if (height() != h) Wrap();
  }
  int n = static_cast<int>(Text.size());
  HorzOrigin = LeftRules() ? 0 : n;
  CollapseAt(0);
  if (!MultiLine() && HorzAlignment == htaRight)
    SetCaret(n, false);
  else
    SetCaret(0, true);
  ScrollCaretIntoView(false, 0.25);
  Invalidate();
  if (OnChange) OnChange(this, true);
  if (OnModified) OnModified(this, asEdit, byUser, false);
}

void TtsGridEditBox::SetText(const std::string& s) {
  if (CanModify(false)) AssignText(s, false, false);
}

void TtsGridEditBox::ChangeText(const std::string& s, bool byUser) {
  if (CanStartEdit(false)) AssignText(s, true, byUser);
}

void TtsGridEditBox::SetSelStart(int pos) {
  if (pos < 0 || pos > static_cast<int>(Text.size()) || (pos == SelStart && SelLength == 0)) return;
  SelStart = pos;
  SelLength = 0;
  SelStartChars = SelLengthChars = 0;
  Invalidate();
  if (OnChange) OnChange(this, false);
}

void TtsGridEditBox::SetSelLength(int n) {
  if (n < 0) return;
  n = std::min(n, static_cast<int>(Text.size()) - SelStart);
  if (n == SelLength) return;
  SelLength = n;
  SelLengthChars = 0;
  Invalidate();
  if (OnChange) OnChange(this, false);
}

void TtsGridEditBox::CaretToSelStart() {
  if (CaretPos == SelStart) return;
  SetCaret(SelStart, true);
  ScrollCaretIntoView(true, 0.25);
}

void TtsGridEditBox::SelectAll() {
  int n = static_cast<int>(Text.size());
  if (!MultiLine() && HorzAlignment == htaRight)
    SetCaret(n, false);
  else
    SetCaret(0, true);
  PlaceSystemCaret();
  SelStart = 0;
  SelLength = n;
  SelStartChars = SelLengthChars = 0;
  Invalidate();
}

void TtsGridEditBox::ReplaceSelection(const std::string& s) {
  int start = SelStart, len = SelLength;
  Text.replace(size_t(start), size_t(len), s);
  if (start < HorzOrigin) {
    // keep the visible part steady
    if (start + len <= HorzOrigin)
      HorzOrigin += static_cast<int>(s.size()) - len;
    else
      HorzOrigin = start;
  }
  Wrap();
  SetCaret(start + static_cast<int>(s.size()), CaretPrefersNextLine);
  CollapseAt(CaretPos);
  AfterTextChange();
  ScrollCaretIntoView(false, 0.25);
  Invalidate();
}

void TtsGridEditBox::SetSelText(const std::string& s) {
  if ((s.empty() && SelLength == 0) || !CanStartEdit(false)) return;
  ReplaceSelection(s);
  if (OnChange) OnChange(this, true);
  if (OnModified) OnModified(this, true, false, false);
}

int TtsGridEditBox::SelStartInChars() {
  if (SelStartChars == 0) SelStartChars = CharsOfBytes(Text.c_str(), SelStart, int(Text.size()));
  return SelStartChars;
}

int TtsGridEditBox::SelLengthInChars() {
  if (SelLengthChars == 0)
    SelLengthChars = CharsOfBytes(Text.c_str() + SelStart, SelLength, int(Text.size()) - SelStart);
  return SelLengthChars;
}

// ----- painting

void TtsGridEditBox::PaintControl(Canvas& c) {
  if (c.GetBrush().Color != Color) c.GetBrush().Color = Color;
  c.GetFont().Assign(WindowFont);
  PaintText(c, height(), TextRect(), 0, 0);
}

void TtsGridEditBox::PaintText(Canvas& canvas, int h, const Rect& rect, int left, int top) {
  bool gridFocused = Grid && Grid->hasFocus();
  bool showSelection = Focused() || gridFocused || AlwaysShowFocus;
  DrawEditText(canvas, Text.c_str(), h, WordWrap != wwOff, V(VertAlignment), H(HorzAlignment),
               clHighlightText, clHighlight, showSelection ? SelLength : 0, SelStart, &Lines,
               TopLine, HorzOrigin, top, left, rect);
}
