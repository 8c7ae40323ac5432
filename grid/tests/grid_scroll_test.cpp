// Scrolling and scroll bars: the bars' range, page, thumb and visibility,
// scroll-bar actions, partial window scrolls in every mode checked against
// a full repaint, and the automatic-scroll delay.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <memory>
#include <string>
#include "grid_view_oracle.h"
#include "input.h"
#include "system.h"

using namespace brimo;
using namespace brimo::test;

namespace {
// Rows 10 pixels high under a 15-pixel heading; columns 20 wide after a
// 14-pixel row bar.
void Fill(TtsGrid& g) {
  for (int r = 1; r <= std::min(g.Rows(), 40); ++r)
    for (int c = 1; c <= g.Cols(); ++c)
      g.SetCellValue(c, r, Variant::FromString(std::to_string(r * 10 + c)));
}
}  // namespace

TEST(GridScrollBars, RangePageThumbAndVisibility) {
  struct Case {
    const char* Name;
    int Cols, Rows, ColWidth, W, H;
    ::TtsScrollBars Always;
    int Min, Max, Page;  // of the vertical bar
    bool VertShown, VertEnabled, HorzShown;
  } cases[] = {
      // 10 rows, 4 fit at the bottom-most origin (15 + 4 x 10 = 55)
      {"ten rows", 2, 10, 20, 120, 55, ::ssNone, 1, 10, 4, true, true, false},
      {"40,000 rows scaled", 2, 40000, 20, 120, 80, ::ssNone, 0, 32767, 1, true, true, false},
      {"few rows, always shown", 2, 3, 20, 120, 80, ::ssVertical, 0, 0, 0, true, false, false},
      {"few rows", 2, 3, 20, 120, 80, ::ssNone, 0, 0, 0, false, true, false},
      {"one column wider than the window", 1, 3, 300, 120, 80, ::ssNone, 0, 0, 0, false, true,
       false},
      {"three columns wider than the window", 3, 3, 60, 120, 80, ::ssNone, 0, 0, 0, false, true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RecordingDevice device;
    TtsGrid g;
    g.AlwaysShowScrollBar = c.Always;
    SetUpGrid(g, c.Cols, c.Rows, c.ColWidth, 10, c.W, c.H);
    g.UpdateScrollBars();
    ScrollBarUnit& bars = g.WindowScrollBars();
    EXPECT_EQ(bars.IsShown(SB_VERT), c.VertShown);
    EXPECT_EQ(bars.IsEnabled(SB_VERT), c.VertEnabled);
    EXPECT_EQ(bars.IsShown(SB_HORZ), c.HorzShown);
    if (c.VertShown && c.VertEnabled) {
      ScrollInfo info = bars.GetScrollInfo(SB_VERT);
      EXPECT_EQ(info.nMin, c.Min);
      EXPECT_EQ(info.nMax, c.Max);
      EXPECT_EQ(info.nPage, c.Page);
      EXPECT_EQ(info.nPos, c.Min == 0 ? 0 : 1);
    }
    // unchanged values are not set again
    int sets = bars.SetInfoCount();
    g.UpdateScrollBars();
    EXPECT_EQ(bars.SetInfoCount(), sets);
  }
}

TEST(GridScrollBars, ActionsMoveTheOriginWithinItsLimits) {
  RecordingDevice device;
  TtsGrid g;
  SetUpGrid(g, 2, 10, 20, 10, 120, 55);  // top rows 1..7
  struct Step {
    ScrollCode Code;
    int Pos;
    bool Tracking;
    int Top;  // after the step
  } steps[] = {{SB_LINEUP, 0, false, 1},         {SB_LINEDOWN, 0, false, 2},
               {SB_PAGEDOWN, 0, false, 6},       {SB_PAGEDOWN, 0, false, 7},
               {SB_PAGEUP, 0, false, 3},         {SB_THUMBTRACK, 5, false, 3},
               {SB_THUMBTRACK, 5, true, 5},      {SB_THUMBPOSITION, 2, false, 2},
               {SB_THUMBPOSITION, 99, false, 7}, {SB_TOP, 0, false, 1},
               {SB_BOTTOM, 0, false, 7},         {SB_ENDSCROLL, 0, false, 7}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.Code) + " " + std::to_string(s.Pos));
    g.ThumbTracking = s.Tracking;
    g.WMVScroll(s.Code, s.Pos);
    EXPECT_EQ(g.TopRow(), s.Top);
    EXPECT_EQ(g.WindowScrollBars().GetScrollPos(SB_VERT), s.Top);
  }
}

TEST(GridScrollBars, ScaledThumbFindsTheMiddle) {
  RecordingDevice device;
  TtsGrid g;
  SetUpGrid(g, 2, 40000, 20, 10, 120, 80);
  TtsScrollRange s = g.GetVertScrollRange();
  ASSERT_TRUE(s.Scaled);
  g.WMVScroll(SB_THUMBPOSITION, 16384);
  int expected = int(std::nearbyint(double(s.Range) / s.Max * 16384)) + s.FirstPos;
  EXPECT_EQ(g.TopRow(), expected);
  EXPECT_NEAR(g.TopRow(), 20000, 5);
  EXPECT_NEAR(g.WindowScrollBars().GetScrollPos(SB_VERT), 16384, 1);
  g.WMVScroll(SB_BOTTOM, 0);
  EXPECT_EQ(g.TopRow(), g.GetMaxTopRow());
  EXPECT_EQ(g.WindowScrollBars().GetScrollPos(SB_VERT), 32767);
}

// Every scroll, whatever its mode, leaves the window as a full repaint would.
TEST(GridScrolling, EveryModeMatchesAFullRepaint) {
  struct Move {
    const char* Name;
    int Col, Row;  // the new origin
    TtsScrollMode Mode;
    bool Scrolls;  // pixels moved rather than the whole cell area repainted
  } moves[] = {
      {"down one row", 1, 2, smPlain, true},
      {"up one row", 1, 1, smPlain, true},
      {"right one column", 2, 1, smPlain, true},
      {"left one column", 1, 1, smPlain, true},
      {"down past four fifths", 1, 9, smPlain, false},
      {"back up past four fifths", 1, 1, smPlain, false},
      {"both axes at once", 2, 3, smPlain, true},
      {"sparing the cell, down", 2, 5, smSpareCell, true},
      {"sparing the cell, up", 2, 4, smSpareCell, true},
      {"sparing the cell, left", 1, 4, smSpareCell, true},
      {"sparing the cell, right", 2, 4, smSpareCell, true},
      {"sparing the row, down", 2, 6, smSpareRow, true},
      {"sparing the row, up", 2, 5, smSpareRow, true},
  };
  RecordingDevice device;
  TtsGrid g;
  SetUpGrid(g, 6, 20, 20, 10, 110, 90);
  Fill(g);
  g.FocusBorder = fbSingle;
  g.Invalidate();
  g.Update();
  ASSERT_TRUE(SurfaceMatchesRepaint(g));
  g.SetInvalidationLogging(true);
  for (const Move& m : moves) {
    SCOPED_TRACE(m.Name);
    g.ChangeCurrentCell(3, std::max(m.Row + 1, 2), false, false);
    g.Invalidate();  // the row bar's indicator moves too
    g.Update();
    ASSERT_TRUE(SurfaceMatchesRepaint(g));
    g.ClearLogs();
    g.MoveTopLeft(m.Col, m.Row, m.Mode);
    EXPECT_EQ(g.ScrollMode, smPlain);
    EXPECT_EQ(g.LeftCol(), m.Col);
    EXPECT_EQ(g.TopRow(), m.Row);
    EXPECT_EQ(!g.ScrollLog().empty(), m.Scrolls);
    g.Update();
    EXPECT_TRUE(SurfaceMatchesRepaint(g));
  }
}

// A shown grid with its real fonts and scroll bars: after each step the
// screen shows what the surface holds, and the surface what a full repaint
// draws.
TEST(GridScrolling, ScreenAndSurfaceAfterStepsWithRealText) {
  TtsGrid g;
  SetUpGrid(g, 8, 200, 60, 17, 400, 300);
  for (int r = 1; r <= 200; ++r)
    for (int c = 1; c <= 8; ++c)
      g.SetCellValue(c, r, Variant::FromString(std::to_string(r * 13.25 + c * 0.5)));
  g.show();
  auto settle = [&] {
    g.Update();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  };
  settle();
  struct Step {
    const char* Name;
    int Bar, Code;
  } steps[] = {{"line down", SB_VERT, SB_LINEDOWN},    {"line down again", SB_VERT, SB_LINEDOWN},
               {"page down", SB_VERT, SB_PAGEDOWN},    {"line up", SB_VERT, SB_LINEUP},
               {"column right", SB_HORZ, SB_LINEDOWN}, {"column left", SB_HORZ, SB_LINEUP},
               {"to the bottom", SB_VERT, SB_BOTTOM},  {"page up", SB_VERT, SB_PAGEUP}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Name);
    int top = g.TopRow(), left = g.LeftCol();
    if (s.Bar == SB_VERT)
      g.WMVScroll(ScrollCode(s.Code), 0);
    else
      g.WMHScroll(ScrollCode(s.Code), 0);
    EXPECT_TRUE(g.TopRow() != top || g.LeftCol() != left);
    settle();
    EXPECT_TRUE(SurfaceMatchesRepaint(g));
    QRect client(0, 0, g.ClientWidth(), g.ClientHeight());
    QImage shown =
        g.screen()->grabWindow(g.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.copy(client), g.Surface().copy(client).convertToFormat(QImage::Format_RGB32));
  }
  g.hide();
}

TEST(GridScrolling, AutomaticScrollDelayAndItsWait) {
  auto source = std::make_unique<FixedSystemSource>();
  Rect screen = source->Screen;
  SystemSourceOverride system(std::move(source));
  RecordingDevice device;
  TtsGrid g;
  SetUpGrid(g, 3, 30, 20, 10, 110, 90);
  QPoint origin = g.mapToGlobal(QPoint(0, 0));
  int bottom = origin.y() + g.LastVisibleRowBottom();
  int x = origin.x() + 50;
  struct Case {
    const char* Name;
    int Y;
    int Delay;
  } cases[] = {{"just below the last row", bottom + 5, 200},
               {"far below", bottom + 20, 0},
               // the grid reaches the screen's edge: no zone to grade in
               {"at the screen's edge", screen.Bottom, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(g.VariableScrollDelay(x, c.Y, kScrollAxisVert), c.Delay);
  }

  uint32_t now = 1000;
  SetTickSource([&] { return now; });
  g.ScrollSpeed = spLow;
  EXPECT_FALSE(g.WaitScrollDelay(x, bottom + 5, kScrollAxisVert));
  EXPECT_TRUE(g.TimerActive(kScrollDelayTimer));  // the rest is waited by a timer
  now += 150;
  EXPECT_FALSE(g.WaitScrollDelay(x, bottom + 5, kScrollAxisVert));  // the same wait goes on
  now += 50;
  EXPECT_TRUE(g.WaitScrollDelay(x, bottom + 5, kScrollAxisVert));
  EXPECT_FALSE(g.TimerActive(kScrollDelayTimer));
  EXPECT_EQ(g.Press.ScrollWaitStart, 0u);
  g.ScrollSpeed = spHigh;
  EXPECT_TRUE(g.WaitScrollDelay(x, bottom + 5, kScrollAxisVert));
  SetTickSource(nullptr);
}

// The base grid's index error during a release (a column or row that went
// away meanwhile) is dropped; every other error passes on.
TEST(GridMouseRelease, DropsTheBaseIndexErrorAndPassesOthersOn) {
  RecordingDevice device;
  TtsGrid g;
  g.Name = "Grid1";
  SetUpGrid(g, 2, 3, 20, 10, 120, 80);
  auto messageOf = [&g] {
    try {
      g.MouseUp(mbLeft, 0, 20, 20);
    } catch (const EInvalidGridOperation& e) {
      return std::string(e.what());
    }
    return std::string("nothing raised");
  };
  g.OnMouseUp = [](MouseButton, int, int, int) { throw EGridIndexOutOfRange(); };
  EXPECT_EQ(messageOf(), "nothing raised");
  g.OnMouseUp = [](MouseButton, int, int, int) { throw EInvalidGridOperation("other"); };
  EXPECT_EQ(messageOf(), "other");
  g.OnMouseUp = [](MouseButton, int, int, int) { throw EConvertError("not the grid's"); };
  EXPECT_THROW(g.MouseUp(mbLeft, 0, 20, 20), EConvertError);
}

// A grid showing both scroll bars shrinks until neither is needed (its rows
// go, or its columns go and come back while the current cell moves): after
// one Update the window equals a repaint, the strips the bars leave
// included, in a window and in a dialog, in every mode.
TEST(ScrollBarsGo, TheWindowEqualsARepaintAfterOneUpdate) {
  enum Shrink { rowsToOne, rowsToNone, colsToOneAndBack };
  const char* const shrinkNames[] = {"SetRows(1)", "SetRows(0)", "Cols 1 and back to 4"};
  for (int shrink = rowsToOne; shrink <= colsToOneAndBack; ++shrink)
    for (const GridHost& host : EveryGridHost()) {
      SCOPED_TRACE(std::string(shrinkNames[shrink]) + ", " + host.Name());
      std::unique_ptr<QWidget> window = host.MakeWindow();
      auto* g = new TtsGrid;
      g->setParent(window.get());
      g->SetCols(4);
      g->SetRows(8);
      g->SetStoreData(true);
      for (int c = 1; c <= 4; ++c) g->Col(c)->SetWidth(60);
      g->SetDefaultRowHeight(18);
      g->SetGridMode(host.Mode);
      g->SetBounds(0, 0, 260, 130);
      window->resize(280, 190);
      window->show();
      g->HandleNeeded();
      g->Update();
      ASSERT_TRUE(g->WindowScrollBars().IsShown(SB_HORZ) && g->WindowScrollBars().IsShown(SB_VERT));
      switch (shrink) {
        case rowsToOne:
          g->SetRows(1);
          break;
        case rowsToNone:
          g->SetRows(0);
          break;
        case colsToOneAndBack:
          g->SetCols(1);
          g->SetCols(4);
          g->SetRows(1);
          break;
      }
      g->SetCurrentDataCell(1, 1);
      g->Update();
      EXPECT_TRUE(SurfaceMatchesRepaint(*g));
    }
}
