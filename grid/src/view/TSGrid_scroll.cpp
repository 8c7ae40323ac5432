// Scrolling: moving the window's pixels when the view origin changes (by
// scroll mode), the largest origin that still fills the window, the scroll
// bars' range, page and thumb (scaled above 32767 positions), scroll-bar
// actions, and the delay between automatic scroll steps of a mouse drag.
// Columns and rows mirror each other; one routine serves both axes, the
// axis a parameter (columns: true).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "TSGrid_draw.h"
#include "input.h"
#include "system.h"

using brimo::Rect;
using brimo::ScrollBarKind;
using brimo::ScrollCode;

namespace {
constexpr int kMaxScrollPos = 32767;
// Round half to even, as the scroll positions are rounded.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

// ----- helpers on one axis -----

int TtsBaseGrid::AxisClient(bool columns) const { return columns ? ClientWidth() : ClientHeight(); }
int TtsBaseGrid::AxisSize(bool columns, int d) const {
  return columns ? GetColWidth(d) : GetRowHeight(d);
}
Rect TtsBaseGrid::AxisRect(bool columns, int from, int to) const {
  return columns ? Rect{from, 0, to, ClientHeight()} : Rect{0, from, ClientWidth(), to};
}
TtsVisibleItems& TtsBaseGrid::VisibleList(bool columns) {
  return columns ? VisibleCols : VisibleRows;
}
const TtsVisibleItems& TtsBaseGrid::VisibleList(bool columns) const {
  return columns ? VisibleCols : VisibleRows;
}
int TtsBaseGrid::PositionOf(bool columns, int display) const {
  int pos = 0;
  const TtsVisibleItems& list = VisibleList(columns);
  if (list.Find(display, pos)) return pos;
  return std::min(pos, list.Count());  // a hidden item: the position after it
}
int TtsBaseGrid::OriginOf(bool columns) const { return columns ? LeftCol() : TopRow(); }

int TtsBaseGrid::LastVisibleRowBottom() const {
  Rect r = GetCellRect(0, LastVisibleRow());
  return std::min(r.Bottom + HorzLineWidth, ClientHeight());
}

// ----- origin limits -----

int TtsBaseGrid::MaxOriginPos(bool columns) const {
  if (!HandleAllocated()) return 0;
  const TtsVisibleItems& list = VisibleList(columns);
  int n = list.Count();
  if (n <= 0) return 0;
  int fixedEnd = columns ? FixedDisplayCols() : FixedDisplayRows();
  int limit = AxisClient(columns), p = n;
  int y = ScrollAreaStart(columns) + AxisSize(columns, list.Item(p));
  while (p > 1) {
    int before = list.Item(p - 1);
    if (before < fixedEnd || y + AxisSize(columns, before) > limit) break;
    y += AxisSize(columns, before);
    --p;
  }
  int first = PositionOf(columns, FirstScrollable(columns));
  return std::min(std::max(p, first), n);
}

int TtsBaseGrid::MaxOrigin(bool columns) const {
  if (!HandleAllocated()) return 0;
  int count = columns ? ColCount() : RowCount();
  int fixedEnd = columns ? FixedDisplayCols() : FixedDisplayRows();
  int r = count - 1;
  if (r < fixedEnd) return FirstScrollable(columns);
  int y = ScrollAreaStart(columns) + AxisSize(columns, r);
  while (r > fixedEnd && y + AxisSize(columns, r - 1) <= AxisClient(columns)) {
    --r;
    y += AxisSize(columns, r);
  }
  // a hidden one gives way to the next that shows
  while (r < count - 1 && AxisSize(columns, r) == 0) ++r;
  // Within the enterable positions (read-only ones count: they are shown and
  // scrolled to like any other); in gmEditInsert the insert row may be the
  // last one shown.
  int first = columns ? FirstEnterableCol(false) : FirstEnterableRow(false, false);
  int last = columns                            ? LastEnterableCol(false)
             : IsInsertRowShown(RowCount() - 1) ? RowCount() - 1
                                                : LastEnterableRow(false, false);
  if (last < first || last == 0) return FirstScrollable(columns);
  r = std::max(std::min(r, last), first);
  return std::max(r, FirstScrollable(columns));
}

int TtsBaseGrid::GetMaxTopRow() const { return MaxOrigin(false); }
int TtsBaseGrid::GetMaxLeftCol() const { return MaxOrigin(true); }
int TtsBaseGrid::MaxTopRowPos() const { return MaxOriginPos(false); }
int TtsBaseGrid::MaxLeftColPos() const { return MaxOriginPos(true); }

// ----- scroll range and thumb -----

TtsScrollRange TtsBaseGrid::GetScrollRange(bool columns) const {
  TtsScrollRange s;
  s.FirstPos = PositionOf(columns, FirstScrollable(columns));
  s.LastPos = VisibleList(columns).Count();
  s.Range = s.LastPos - s.FirstPos + 1;
  s.Max = std::min(kMaxScrollPos, s.Range);
  if (s.Max < s.Range) {
    s.Scaled = true;
    s.Range = MaxOriginPos(columns) - s.FirstPos;
    s.Max = std::min(s.Max, s.Range);
  }
  return s;
}

int TtsBaseGrid::GetScrollThumbPos(bool columns) const {
  TtsScrollRange s = GetScrollRange(columns);
  if (s.Range <= 0) return 1;
  int p = PositionOf(columns, std::max(OriginOf(columns), FirstScrollable(columns)));
  int count = VisibleList(columns).Count();
  if (s.Scaled) {
    int pos = RoundEven(double(s.Max) / s.Range * (p - s.FirstPos));
    return pos > count ? s.LastPos : pos;
  }
  int pos = p - s.FirstPos + 1;
  return pos > count ? MaxOriginPos(columns) : pos;
}

int TtsBaseGrid::ScrollPosToItem(int max, int range, int lastPos) const {
  return std::max(1, RoundEven(double(lastPos - MaxTopRowPos() + 1) / range * max));
}

// ----- the bars -----

bool TtsBaseGrid::AxisAllowed(bool columns) const {
  return ScrollBars == ssBoth || ScrollBars == (columns ? ssHorizontal : ssVertical);
}
bool TtsBaseGrid::AlwaysShowsBar(bool columns) const {
  bool named =
      AlwaysShowScrollBar == ssBoth || AlwaysShowScrollBar == (columns ? ssHorizontal : ssVertical);
  return named && AxisAllowed(columns);
}

bool TtsBaseGrid::NeedsScrollBar(bool columns, int extent) const {
  if (!HandleAllocated() || !AxisAllowed(columns)) return false;
  int count = columns ? ColCount() : RowCount();
  int p = ScrollAreaStart(columns), c = 0;
  for (int d = columns ? FixedDisplayCols() : FixedDisplayRows(); d < count && p <= extent; ++d) {
    int size = AxisSize(columns, d);
    p += size;
    if (size > 0) ++c;
  }
  if (p <= extent) return false;
  return c > 1 || VisibleList(columns).Count() - PositionOf(columns, FirstScrollable(columns)) > 0;
}

bool TtsBaseGrid::ScrollBarNeeded(bool columns) {
  ScrollBarKind other = columns ? brimo::SB_VERT : brimo::SB_HORZ;
  brimo::ScrollBarUnit& bars = WindowScrollBars();
  int extent = AxisClient(columns);
  if (!bars.IsShown(other) && AlwaysShowsBar(!columns)) extent -= bars.Thickness(other);
  return NeedsScrollBar(columns, extent);
}

void TtsBaseGrid::UpdateScrollBar(bool columns, bool needed) {
  ScrollBarKind bar = columns ? brimo::SB_HORZ : brimo::SB_VERT;
  brimo::ScrollBarUnit& bars = WindowScrollBars();
  bool& shown = columns ? HorzBarShown : VertBarShown;
  if (needed) {
    TtsScrollRange s = GetScrollRange(columns);
    brimo::ScrollInfo now = bars.GetScrollInfo(bar), next = now;
    next.nMin = s.Scaled ? 0 : 1;
    next.nMax = s.Max;
    next.nPage = s.Range == 0 ? 0
                 : s.Scaled   ? 1
                            : std::max(1, RoundEven(double(s.LastPos - MaxOriginPos(columns) + 1) /
                                                    s.Range * s.Max));
    int thumb = GetScrollThumbPos(columns);
    shown = true;
    if (next.nMin != now.nMin || next.nMax != now.nMax || next.nPage != now.nPage ||
        thumb != now.nPos) {
      next.nPos = thumb;
      bars.SetScrollInfo(bar, next);
    }
    bars.EnableScrollBar(bar, brimo::ESB_ENABLE_BOTH);
    bars.ShowScrollBar(bar, true);
    return;
  }
  bool always = AlwaysShowsBar(columns);
  if (!shown && !always) return;
  shown = always;
  if (always) {
    bars.ShowScrollBar(bar, true);
    bars.EnableScrollBar(bar, brimo::ESB_DISABLE_BOTH);
  } else {
    bars.ShowScrollBar(bar, false);
  }
}

void TtsBaseGrid::UpdateScrollBars() {
  Rec(IsInUpdate() ? "UpdateScrollBars deferred" : "UpdateScrollBars");
  if (!HandleAllocated()) return;
  if (!CanPaintNow()) {
    BarsDue = true;
    return;
  }
  if (UpdatingScrollBars) {
    BarsDueAgain = true;
    return;
  }
  UpdatingScrollBars = true;
  ScopeExit done([this] { UpdatingScrollBars = false; });
  UpdateScrollBar(true, ScrollBarNeeded(true));
  UpdateScrollBar(false, ScrollBarNeeded(false));
  BarsDue = false;
}

void TtsBaseGrid::UpdateScrollPos() {
  if (!HandleAllocated() || ScrollBars == ssNone) return;
  if (!CanPaintNow()) {
    PositionDue = true;
    return;
  }
  brimo::ScrollBarUnit& bars = WindowScrollBars();
  for (bool columns : {true, false}) {
    if (!AxisAllowed(columns)) continue;
    ScrollBarKind bar = columns ? brimo::SB_HORZ : brimo::SB_VERT;
    int pos = GetScrollThumbPos(columns);
    if (bars.GetScrollPos(bar) != pos) bars.SetScrollPos(bar, pos);
  }
  PositionDue = false;
}

// Deferred scroll-bar work, done once a paint has run.
void TtsBaseGrid::ApplyDueScrollBarWork() {
  if (BarsDue || BarsDueAgain) {
    BarsDueAgain = false;
    UpdateScrollBars();
  }
  if (PositionDue) UpdateScrollPos();
}

brimo::ScrollBarUnit& TtsBaseGrid::WindowScrollBars() { return brimo::WinControl::ScrollBars(); }

// ----- scroll-bar actions -----

void TtsBaseGrid::HandleScroll(bool columns, ScrollCode code, int pos) {
  // the focus in the editor counts as the grid's: the editor keeps it
  if (isVisible() && !Designing() && focusPolicy() != Qt::NoFocus && !HasFocus()) setFocus();
  const TtsVisibleItems& list = VisibleList(columns);
  int count = list.Count();
  int q = PositionOf(columns, std::max(OriginOf(columns), FirstScrollable(columns)));
  TtsScrollRange s = GetScrollRange(columns);
  auto fromThumb = [&] {
    if (s.Scaled) {
      int t = RoundEven(double(s.Range) / s.Max * pos) + s.FirstPos;
      return t > count ? MaxOriginPos(columns) : t;
    }
    int t = s.FirstPos + pos - 1;
    return t > count ? s.LastPos : t;
  };
  switch (code) {
    case brimo::SB_LINEUP:
      --q;
      break;
    case brimo::SB_LINEDOWN:
      ++q;
      break;
    case brimo::SB_PAGEUP:
      q -= std::max(1, PageCount(columns, false));
      break;
    case brimo::SB_PAGEDOWN:
      q += std::max(1, PageCount(columns, true));
      break;
    case brimo::SB_TOP:
      q = s.FirstPos;
      break;
    case brimo::SB_BOTTOM:
      q = count;
      break;
    case brimo::SB_THUMBPOSITION:
      q = fromThumb();
      break;
    case brimo::SB_THUMBTRACK:
      if (ThumbTracking) q = fromThumb();
      break;
    default:
      break;
  }
  int target = q > count ? list.Item(s.LastPos) : q < 1 ? FirstScrollable(columns) : list.Item(q);
  target = std::min(std::max(target, FirstScrollable(columns)), MaxOrigin(columns));
  if (target != OriginOf(columns)) {
    if (columns)
      ScrollToTopLeft(target, TopRow());
    else
      ScrollToTopLeft(LeftCol(), target);
  }
  ShowFocus(true);
  // the thumb shows where the view went, also when it stayed
  UpdateScrollPos();
}

// ----- moving the pixels -----

void TtsBaseGrid::ScrollArea(int left, int top, int right, int bottom, int delta, bool horizontal) {
  Rect r{left, top, right, bottom};
  ScrollWindowEx(horizontal ? delta : 0, horizontal ? 0 : delta, r, r, false);
}

void TtsBaseGrid::ScrollAreaOf(bool columns, int from, int to, int delta) {
  Rect r = AxisRect(columns, from, to);
  ScrollArea(r.Left, r.Top, r.Right, r.Bottom, delta, columns);
}

// Validates a rectangle, paints what else is pending, then marks the
// rectangle again: a later paint redraws it.
void TtsBaseGrid::PaintAroundLater(const Rect& r) {
  ValidateRect(r);
  Update();
  InvalidateRect(r, false);
}
// The same, painted at once.
void TtsBaseGrid::RepaintNow(const Rect& r) {
  ValidateRect(r);
  InvalidateRect(r, false);
  Update();
}

bool TtsBaseGrid::KeepsAFifth(bool columns, int delta) const {
  int s = AxisClient(columns) - ScrollAreaStart(columns);
  int k = s - std::abs(delta);
  return 5 * k >= s;
}

// The end of the columns (rows) from the origin that fit after a move of delta.
int TtsBaseGrid::FitEnd(bool columns, int delta) const {
  int y = std::abs(delta) + ScrollAreaStart(columns), limit = AxisClient(columns);
  int count = columns ? ColCount() : RowCount();
  for (int d = OriginOf(columns); d < count && y + AxisSize(columns, d) <= limit; ++d)
    y += AxisSize(columns, d);
  return y;
}

void TtsBaseGrid::ScrollTowardStart(bool columns, int delta) {
  int fixed = ScrollAreaStart(columns), client = AxisClient(columns);
  if (!KeepsAFifth(columns, delta)) {
    InvalidateRect(AxisRect(columns, fixed, client), false);
    return;
  }
  int end = std::min(FitEnd(columns, delta), client);
  if (columns ? FocusTouchesFixedCols : FocusTouchesFixedRows) {
    InvalidateRect(AxisRect(columns, fixed - 1, fixed), false);
    Update();
  }
  ScrollAreaOf(columns, fixed, end, delta);
  PaintAroundLater(AxisRect(columns, end + delta, client));
}

void TtsBaseGrid::ScrollTowardEnd(bool columns, int delta) {
  int fixed = ScrollAreaStart(columns), client = AxisClient(columns);
  if (!KeepsAFifth(columns, delta)) {
    InvalidateRect(AxisRect(columns, fixed, client), false);
    return;
  }
  int end = columns ? client : LastVisibleRowBottom();
  ScrollAreaOf(columns, fixed, end, delta);
  PaintAroundLater(AxisRect(columns, fixed - 1, fixed + delta));
}

void TtsBaseGrid::ScrollColsAroundCell(int dx) {
  int fixed = ScrollAreaStart(true), client = ClientWidth();
  if (dx < 0) {
    ScrollAreaOf(true, fixed, OldCellRect.Left - 3, dx);
    RepaintNow(AxisRect(true, OldCellRect.Left + dx - 3, client));
  } else if (dx > 0) {
    ScrollAreaOf(true, OldCellRect.Right, client, dx);
    RepaintNow(AxisRect(true, fixed, OldCellRect.Right + dx));
  }
}

void TtsBaseGrid::ScrollRowsAroundCell(int dy) {
  int fixed = ScrollAreaStart(false), client = ClientHeight();
  if (dy < 0) {
    if (fixed < OldCellRect.Bottom + dy) {
      ScrollAreaOf(false, fixed, OldCellRect.Top, dy);
      RepaintNow(AxisRect(false, OldCellRect.Top + dy, client));
    } else {
      ScrollTowardStart(false, dy);
      Update();
    }
  } else if (dy > 0) {
    if (OldCellRect.Top + dy < client) {
      ScrollAreaOf(false, OldCellRect.Bottom, LastVisibleRowBottom(), dy);
      RepaintNow(AxisRect(false, fixed, OldCellRect.Bottom + dy));
    } else {
      ScrollTowardEnd(false, dy);
      Update();
    }
  }
}

void TtsBaseGrid::ScrollRowsAroundRow(int dy) {
  int fixed = ScrollAreaStart(false), client = ClientHeight();
  if (dy < 0) {
    ScrollAreaOf(false, fixed, OldRowRect.Top, dy);
    RepaintNow(AxisRect(false, OldRowRect.Top + dy, client));
  } else if (dy > 0) {
    int t = std::max(OldRowRect.Bottom + HorzLineWidth, fixed);
    ScrollAreaOf(false, t, LastVisibleRowBottom(), dy);
    RepaintNow(AxisRect(false, fixed, t + dy));
  }
}

void TtsBaseGrid::ScrollCells(int dx, int dy, const brimo::TBaseGridDrawInfo& info) {
  if (!CanPaintNow()) {
    Invalidate();
    return;
  }
  // What the press shows over the grid would travel with the pixels: it is
  // taken off before they move and drawn again after, the line of a held
  // border where it was, a move's band at its target where that now is.
  const bool line = Press.LineShown, band = Press.BandShown;
  if (line) DrawResizeLine(0, 0);
  if (band) DrawMoveIndicator();
  ScopeExit drawAgain([this, line, band] {
    if (line) {
      brimo::WinControl::WindowDC dc(*this);
      XorResizeLine(dc.GetCanvas(), Press.Line);
      Press.LineShown = true;
    }
    if (band) DrawMoveIndicator();
  });
  switch (ScrollMode) {
    case smSpareRow:
      ScrollRowsAroundRow(dy);
      return;
    case smSpareCell:
      if (dy == 0)
        ScrollColsAroundCell(dx);
      else if (dx != 0)
        brimo::TCustomGrid_ts::ScrollCells(dx, dy, info);
      else if (OldCellRect.IsEmpty())
        ScrollRowsAroundRow(dy);
      else
        ScrollRowsAroundCell(dy);
      return;
    case smPlain:
      break;
  }
  if (dx == 0 && dy < 0)
    ScrollTowardStart(false, dy);
  else if (dx == 0 && dy > 0)
    ScrollTowardEnd(false, dy);
  else if (dy == 0 && dx < 0)
    ScrollTowardStart(true, dx);
  else if (dy == 0 && dx > 0)
    ScrollTowardEnd(true, dx);
  else
    brimo::TCustomGrid_ts::ScrollCells(dx, dy, info);
}

void TtsBaseGrid::MoveTopLeft(int newLeftCol, int newTopRow, TtsScrollMode mode) {
  ScrollMode = mode;
  ScopeExit reset([this] { ScrollMode = smPlain; });
  OldCellRect = CellRangeRect(PrevCol, PrevRow, PrevCol, PrevRow);
  if (!OldCellRect.IsEmpty()) {
    OldCellRect.Left += 3;
    bool framed = (FocusBorder == fbSingle || FocusBorder == fbDouble) &&
                  IsFocusCellVisible(PrevCol, PrevRow, false);
    if (framed) {
      OldCellRect.Left -= 1;
      OldCellRect.Top -= 1;
    }
  }
  OldRowRect = GetCellRect(0, PrevRow);
  bool colMoves = newLeftCol != LeftCol(), rowMoves = newTopRow != TopRow();
  if (colMoves && rowMoves)
    ScrollToTopLeft(newLeftCol, newTopRow);
  else if (colMoves)
    SetLeftCol(newLeftCol);
  else if (rowMoves)
    SetTopRow(newTopRow);
}

// ----- automatic scrolling while the mouse drags beyond an edge -----

int TtsBaseGrid::VariableScrollDelay(int x, int y, int axis) {
  const brimo::Point client = ScreenToClient(brimo::Point{x, y});
  const QPoint c(client.X, client.Y);
  const brimo::SystemSource& sys = brimo::System();
  Rect screen = sys.ScreenAt(brimo::Point{x, y});
  int zone = 30, horz = 0, vert = 0;
  if (axis == kScrollAxisHorz || axis == kScrollAxisBoth) {
    int fixed = ScrollAreaLeft();
    if (c.x() < ClientWidth()) {
      horz = c.x() > fixed ? 0 : fixed - c.x();
      zone = std::min(30, ClientToScreen(brimo::Point{fixed, 0}).X - screen.Left);
    } else {
      horz = c.x() - ClientWidth();
      zone = std::min(30, screen.Right - x);
    }
  }
  if (axis == kScrollAxisVert || axis == kScrollAxisBoth) {
    int fixed = ScrollAreaTop(), bottom = LastVisibleRowBottom();
    if (c.y() < bottom) {
      vert = c.y() > fixed ? 0 : fixed - c.y();
      zone = std::min(zone, ClientToScreen(brimo::Point{0, fixed}).Y - screen.Top);
    } else {
      vert = c.y() - bottom;
      zone = std::min(zone, screen.Bottom - y);
    }
  }
  int distance = axis == kScrollAxisHorz   ? horz
                 : axis == kScrollAxisVert ? vert
                                           : std::max(horz, vert);
  // With the grid's edge at or past the screen's edge there is no zone to
  // grade the delay in: the pointer is as far out as it can get.
  if (zone <= 0) return ScrollDelayFast;
  int d = std::min(distance, zone) * std::abs(ScrollDelaySlow - ScrollDelayFast) / zone;
  return d < ScrollDelaySlow / 2 ? ScrollDelaySlow : ScrollDelayFast;
}

// Never waits here: when the delay has not run out, a timer is set for the
// rest and false is answered; the drag goes on when the timer fires
// (OnScrollDelayElapsed). A mouse message or an Escape press waiting for
// the window breaks the wait off: false, no timer, and the wait's start is
// kept, so the next call goes on with the same wait.
bool TtsBaseGrid::WaitScrollDelay(int x, int y, int axis) {
  if (ScrollSpeed == spHigh && ScrollDelayFast == 0) return true;
  int delay = AutoScrollDelay(x, y, axis);
  uint32_t now = brimo::GetTickCount();
  if (Press.ScrollWaitStart == 0) Press.ScrollWaitStart = std::max<uint32_t>(now, 1);
  uint32_t waited = now - Press.ScrollWaitStart;
  if (waited >= uint32_t(delay)) {
    Press.ScrollWaitStart = 0;
    KillTimer(kScrollDelayTimer);
    return true;
  }
  if (MouseMessagePending() || EscapePending()) {
    KillTimer(kScrollDelayTimer);
    return false;
  }
  SetTimer(kScrollDelayTimer, int(uint32_t(delay) - waited));
  return false;
}

bool TtsBaseGrid::EscapePending() const { return brimo::InputWaiting(this, brimo::wiEscapeDown); }
bool TtsBaseGrid::MouseMessagePending() const { return brimo::InputWaiting(this, brimo::wiMouse); }
