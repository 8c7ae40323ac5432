// Tracking while the left button is held, driven by Qt mouse events on the
// grid window with the clock and the cursor position injected: drag
// selection against the inversion rule (and a random reference), the ends
// at the release and at Escape, automatic scrolling at each speed as timer
// steps, and column moves with their indicator; every selection a drag or
// a Shift press makes, in each direction. The model checker runs after
// each, and the window must look as a full repaint draws it.
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <random>
#include <string>
#include <vector>
#include "grid_model_check.h"
#include "grid_pointer.h"
#include "grid_view_oracle.h"
#include "input.h"
#include "system.h"

using namespace brimo;
using namespace brimo::test;

namespace {
constexpr auto kCtrl = Qt::ControlModifier;

template <class Grid = TtsGrid>
struct DragGridOf : GridPointer {
  RecordingDevice device;
  Grid g;
  uint32_t clock = 100000;

  DragGridOf(int cols, int rows, int w, int h) : GridPointer(g, 0) {
    SetTickSource([this] { return clock; });
    WinControl::SetCursorPosProvider([this] { return CursorPos(); });
    beforePress = [this] { clock += 1000; };  // never the second press of a double click
    SetUpGrid(g, cols, rows, 30, 12, w, h);
    g.show();
    g.activateWindow();
    g.setFocus();
  }
  ~DragGridOf() {
    SetTickSource({});
    WinControl::SetCursorPosProvider({});
  }

  QPoint Center(int c, int r) const {
    Rect rc = g.GetCellRect(c, r);
    return QPoint((rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2);
  }
  QPoint Bar(int r) const { return Center(0, r); }
  QPoint Head(int c) const { return Center(c, 0); }

  void Escape() {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&g, &down);
  }
  // What the tracking timer does when its wait has run out.
  void Wait(int ms) {
    clock += uint32_t(ms);
    g.AutoScroll.Tick();
  }

  // Pending invalidations painted, the window shows what a full repaint draws.
  ::testing::AssertionResult LooksRepainted() {
    g.Update();
    return SurfaceMatchesRepaint(g);
  }

  static std::string List(const TtsSelection& s) {
    std::string out;
    for (int p = s.First; p >= 1; p = s.NextSelected(p))
      out += (out.empty() ? "" : ",") + std::to_string(p);
    return out;
  }
};

using DragGrid = DragGridOf<>;

// rows N..M as "N,...,M"
std::string Span(int first, int last) {
  std::string out;
  for (int p = first; p <= last; ++p) out += (out.empty() ? "" : ",") + std::to_string(p);
  return out;
}
}  // namespace

// Row-bar and heading drags: the span follows the pointer there and back;
// the release keeps it, Escape undoes what the press and the drag did.
TEST(GridDragSelect, RowsAndColumnsCommittedOrCancelled) {
  enum Axis { onRows, onCols, onSingleRows };
  enum End { release, escape };
  struct Case {
    const char* Name;
    Axis On;
    std::vector<int> Before;  // positions Ctrl-pressed first
    Qt::KeyboardModifiers Mods;
    std::vector<int> Path;  // press, then each drag position
    End Ending;
    const char* Selected;
  } cases[] = {
      {"rows 3 to 7 and back to 5", onRows, {}, {}, {3, 7, 5}, release, "3,4,5"},
      {"rows 3 to 7 and back to 5, Escape", onRows, {}, {}, {3, 7, 5}, escape, ""},
      {"rows across the anchor", onRows, {}, {}, {5, 8, 2}, release, "2,3,4,5"},
      {"rows back onto the anchor", onRows, {}, {}, {5, 8, 5}, release, "5"},
      // a Ctrl press on an unselected row inverts what the drag passes
      {"ctrl over two selected rows", onRows, {5, 6}, kCtrl, {4, 6}, release, "4"},
      {"ctrl drag, Escape restores", onRows, {5, 6}, kCtrl, {4, 7}, escape, "5,6"},
      // with single-row selection the one selected row follows the pointer
      {"single row 3 to 7 and back to 5", onSingleRows, {}, {}, {3, 7, 5}, release, "5"},
      {"columns 1 to 3", onCols, {}, {}, {1, 3}, release, "1,2,3"},
      {"columns 4 to 1, Escape", onCols, {}, {}, {4, 1}, escape, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    DragGrid d(5, 10, 220, 160);
    if (c.On == onSingleRows) d.g.SetRowSelectMode(rsSingle);
    auto at = [&](int p) { return c.On == onCols ? d.Head(p) : d.Bar(p); };
    if (!c.Before.empty()) {
      d.Down(at(c.Before[0]));
      d.Up(at(c.Before[0]));
      for (size_t i = 1; i < c.Before.size(); ++i) {
        d.Down(at(c.Before[i]), kCtrl);
        d.Up(at(c.Before[i]));
      }
    }
    d.Down(at(c.Path[0]), c.Mods);
    for (size_t i = 1; i < c.Path.size(); ++i) {
      d.Drag(at(c.Path[i]), c.Mods);
      EXPECT_MODEL_OK(d.g);
      EXPECT_TRUE(d.LooksRepainted());
    }
    if (c.Ending == escape) {
      d.Escape();
      EXPECT_EQ(d.g.Press.MouseStatus, msNone);
    }
    d.Up(at(c.Path.back()));
    const TtsSelection& set = c.On == onCols ? d.g.ColSelection : d.g.RowSelection;
    if (c.On == onSingleRows) {
      EXPECT_EQ(d.g.CurRow, 5);
    }
    EXPECT_EQ(DragGrid::List(set), c.Selected);
    EXPECT_EQ(d.g.Press.MouseStatus, msNone);
    EXPECT_MODEL_OK(d.g);
    EXPECT_TRUE(d.LooksRepainted());
  }
}

// Random drags against the rule itself: compared with the state before the
// drag began, exactly the rows strictly between the anchor and the pointer's
// row, and that row, are inverted.
TEST(GridDragSelect, RandomDragsKeepTheInversionRule) {
  std::mt19937 rng(31);
  const int rows = 12;
  DragGrid d(3, rows, 140, 200);
  int dragged = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int pressed = 1 + int(rng() % rows);
    bool ctrl = rng() % 2 == 0 && d.g.SelectionKind == gsRowsSelected;
    d.Down(d.Bar(pressed), ctrl ? kCtrl : Qt::NoModifier);
    // the current row is the anchor; only a press that made the pressed row
    // current starts a drag of its own
    const int anchor = d.g.CurRow, pressEnd = d.g.Press.DragEndRow;
    if (anchor != pressed) {
      d.Up(d.pointer);
      continue;
    }
    ++dragged;
    auto between = [anchor](int end, int r) {
      return end != anchor && r != anchor && (r - anchor) * (end - r) >= 0;
    };
    std::vector<bool> afterPress(rows + 1);
    for (int r = 1; r <= rows; ++r) afterPress[r] = d.g.RowSelection.IsSelected(r);
    for (int step = 0; step < 6; ++step) {
      int to = 1 + int(rng() % rows);
      d.Drag(d.Bar(to), ctrl ? kCtrl : Qt::NoModifier);
      for (int r = 1; r <= rows; ++r) {
        bool expected = (afterPress[r] != between(pressEnd, r)) != between(to, r);
        ASSERT_EQ(d.g.RowSelection.IsSelected(r), expected)
            << "row " << r << " anchor " << anchor << " pointer " << to;
      }
    }
    d.Up(d.pointer);
    ASSERT_EQ(CheckGridModel(d.g), "");
  }
  EXPECT_GT(dragged, 20);
  EXPECT_TRUE(d.LooksRepainted());
}

// Held below the grid, a row drag scrolls one row per delay and selects
// what scrolls in; the loop waits on the timer, never in a loop of its own.
TEST(GridAutoScroll, RowDragScrollsOneRowPerDelayAtEachSpeed) {
  auto source = std::make_unique<FixedSystemSource>();
  SystemSourceOverride system(std::move(source));
  struct Case {
    const char* Name;
    TtsScrollSpeed Speed;
    int Below;  // pixels below the grid's client area
    int Delay;  // the wait before each step
  } cases[] = {
      {"high", spHigh, 2, 0},
      {"low", spLow, 2, 200},
      {"variable, near the edge", spVariable, 2, 200},
      {"variable, far out", spVariable, 25, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    DragGrid d(3, 40, 140, 100);
    d.g.ScrollSpeed = c.Speed;
    d.Down(d.Bar(2));
    QPoint below(60, d.g.ClientHeight() + c.Below);
    d.Drag(below);
    ASSERT_TRUE(d.g.AutoScroll.Running());
    const int top = d.g.TopRow();
    // before the first step the drag reaches the last row in view
    EXPECT_EQ(DragGrid::List(d.g.RowSelection), Span(2, d.g.LastVisibleRow()));
    if (c.Delay > 0) {
      d.Wait(c.Delay - 1);
      EXPECT_EQ(d.g.TopRow(), top) << "a step before its delay";
    }
    for (int step = 1; step <= 3; ++step) {
      d.Wait(c.Delay > 0 ? (step == 1 ? 1 : c.Delay) : 0);
      EXPECT_EQ(d.g.TopRow(), top + step);
      EXPECT_EQ(DragGrid::List(d.g.RowSelection), Span(2, d.g.LastVisibleRow()));
      EXPECT_MODEL_OK(d.g);
    }
    EXPECT_EQ(d.g.AutoScroll.Passes(), 3);
    // a pointer moved by one pixel ends the loop; the move itself starts another
    d.pointer.ry() += 1;
    d.Wait(1000);
    EXPECT_FALSE(d.g.AutoScroll.Running());
    EXPECT_EQ(d.g.TopRow(), top + 3);
    d.Drag(d.pointer);
    EXPECT_TRUE(d.g.AutoScroll.Running());
    d.Up(d.pointer);
    EXPECT_FALSE(d.g.AutoScroll.Running());
    EXPECT_EQ(DragGrid::List(d.g.RowSelection), Span(2, d.g.LastVisibleRow()));
    EXPECT_MODEL_OK(d.g);
    EXPECT_TRUE(d.LooksRepainted());
  }
}

// The loop ends at the first mouse message or Escape waiting for the
// window, runs to the end of the rows and stops there, and a drag above
// the rows scrolls back unless the selection lies in the fixed rows.
TEST(GridAutoScroll, EndsAtWaitingInputOrTheLastRow) {
  {
    SCOPED_TRACE("a waiting Escape ends the loop, then cancels the drag");
    DragGrid d(3, 40, 140, 100);
    d.g.ScrollSpeed = spHigh;
    d.Down(d.Bar(2));
    d.Drag(QPoint(60, d.g.ClientHeight() + 5));
    d.Wait(0);
    PostInput(&d.g, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    const int top = d.g.TopRow();
    d.Wait(0);
    EXPECT_FALSE(d.g.AutoScroll.Running());
    EXPECT_EQ(d.g.TopRow(), top);
    QApplication::sendPostedEvents(&d.g);  // the Escape arrives
    EXPECT_EQ(d.g.Press.MouseStatus, msNone);
    EXPECT_EQ(DragGrid::List(d.g.RowSelection), "");
    EXPECT_MODEL_OK(d.g);
    EXPECT_TRUE(d.LooksRepainted());
  }
  {
    SCOPED_TRACE("a waiting mouse message ends the loop");
    DragGrid d(3, 40, 140, 100);
    d.g.ScrollSpeed = spHigh;
    d.Down(d.Bar(2));
    d.Drag(QPoint(60, d.g.ClientHeight() + 5));
    PostInput(&d.g, new QMouseEvent(QEvent::MouseMove, QPointF(60, 50), QPointF(60, 50),
                                    Qt::NoButton, Qt::LeftButton, Qt::NoModifier));
    d.Wait(0);
    EXPECT_FALSE(d.g.AutoScroll.Running());
    EXPECT_EQ(d.g.AutoScroll.Passes(), 0);
    QApplication::sendPostedEvents(&d.g);
    d.Up(d.pointer);
  }
  {
    SCOPED_TRACE("to the last row and back to the top");
    DragGrid d(3, 20, 140, 100);
    d.g.ScrollSpeed = spHigh;
    d.Down(d.Bar(2));
    d.Drag(QPoint(60, d.g.ClientHeight() + 5));
    for (int i = 0; i < 40 && d.g.AutoScroll.Running(); ++i) d.Wait(0);
    EXPECT_FALSE(d.g.AutoScroll.Running());
    EXPECT_EQ(d.g.TopRow(), d.g.GetMaxTopRow());
    EXPECT_EQ(DragGrid::List(d.g.RowSelection), Span(2, 20));
    d.Drag(QPoint(60, 2));  // over the heading: back up
    for (int i = 0; i < 40 && d.g.AutoScroll.Running(); ++i) d.Wait(0);
    EXPECT_EQ(d.g.TopRow(), d.g.FirstScrollableRow());
    EXPECT_EQ(DragGrid::List(d.g.RowSelection), "1,2");
    d.Up(d.pointer);
    EXPECT_MODEL_OK(d.g);
    EXPECT_TRUE(d.LooksRepainted());
  }
  {
    SCOPED_TRACE("a just dropped-down list scrolls only once the pointer was over its rows");
    DragGrid d(3, 40, 140, 100);
    d.g.ScrollSpeed = spHigh;
    d.Down(d.Bar(2));
    d.g.AutoScrollSuspended = true;
    d.Drag(QPoint(60, d.g.ClientHeight() + 5));
    EXPECT_FALSE(d.g.AutoScroll.Running());
    d.Drag(d.Bar(3));
    EXPECT_FALSE(d.g.AutoScrollSuspended);
    d.Drag(QPoint(60, d.g.ClientHeight() + 5));
    EXPECT_TRUE(d.g.AutoScroll.Running());
    d.Up(d.pointer);
  }
  {
    SCOPED_TRACE("selected fixed rows do not scroll");
    DragGrid d(3, 40, 140, 100);
    d.g.FixedRowCount = 2;
    d.g.Invalidate();
    d.g.Update();
    d.g.SetTopRow(10);
    d.Down(d.Bar(1));
    d.Drag(QPoint(60, 2));
    EXPECT_FALSE(d.g.AutoScroll.Running());
    EXPECT_EQ(d.g.TopRow(), 10);
    d.Up(d.pointer);
  }
}

// A column dragged by its heading: the band shows where it will land and
// the release moves it there, with OnColMoved, and makes the column dropped
// on current (also when a selected block was dragged by another of its
// columns); a selected block dropped onto itself shows no band and moves
// nothing; Escape drops the move.
TEST(GridMoveByDrag, ColumnMovedByDrag) {
  struct Case {
    const char* Name;
    std::vector<int> Select;  // columns selected first (Ctrl adds)
    int From, To;
    bool Escape;
    bool BandShown;
    const char* Order;  // data columns by display position after the release
    const char* Moved;  // OnColMoved
    int CurCol;
  } cases[] = {
      {"one column to the right", {2}, 2, 4, false, true, "1,3,4,2,5", "4x1", 4},
      {"one column to the left", {4}, 4, 1, false, true, "4,1,2,3,5", "1x1", 1},
      {"block 2-3 by column 2 onto 5", {2, 3}, 2, 5, false, true, "1,4,5,2,3", "4x2", 5},
      {"block 3-4 by column 4 onto 1", {3, 4}, 4, 1, false, true, "3,4,1,2,5", "1x2", 1},
      {"a block onto itself", {2, 3, 4}, 3, 4, false, false, "1,2,3,4,5", "", 4},
      {"dropped at Escape", {2}, 2, 4, true, true, "1,2,3,4,5", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    DragGrid d(5, 6, 200, 120);
    d.g.ColMoving = true;
    std::string moved;
    d.g.OnColMoved = [&](int to, int count, bool byUser) {
      moved += std::to_string(to) + "x" + std::to_string(count) + (byUser ? "" : "(code)");
    };
    for (size_t i = 0; i < c.Select.size(); ++i) {
      d.Down(d.Head(c.Select[i]), i == 0 ? Qt::NoModifier : kCtrl);
      d.Up(d.Head(c.Select[i]));
    }
    QImage before = d.g.Surface().copy();
    d.Down(d.Head(c.From));
    ASSERT_EQ(d.g.Press.MouseStatus, msColMove);
    d.Drag(d.Head(c.To));
    EXPECT_EQ(d.g.Press.MoveTarget, c.To);
    EXPECT_EQ(d.g.Press.BandShown, c.BandShown);
    if (c.BandShown) {
      Rect rc = d.g.GetCellRect(c.To, 0);
      int x = c.To > c.From ? rc.Right : rc.Left;
      EXPECT_NE(d.g.Surface().pixel(x, 30), before.pixel(x, 30)) << "band at " << x;
    } else {
      EXPECT_EQ(d.g.Surface(), before);
    }
    if (c.Escape) d.Escape();
    d.Up(d.Head(c.To));
    EXPECT_FALSE(d.g.Press.BandShown);
    std::string order;
    for (int p = 1; p <= 5; ++p)
      order += (order.empty() ? "" : ",") + std::to_string(d.g.DisplayToDataCol(p));
    EXPECT_EQ(order, c.Order);
    EXPECT_EQ(moved, c.Moved);
    EXPECT_EQ(d.g.CurCol, c.CurCol);
    EXPECT_EQ(d.g.Press.MouseStatus, msNone);
    EXPECT_MODEL_OK(d.g);
    EXPECT_TRUE(d.LooksRepainted());
  }
}

// A column move toward columns out of view scrolls them in; the band
// shows after the last column once it is in view.
TEST(GridMoveByDrag, ColumnMoveScrollsToTheLastColumn) {
  DragGrid d(10, 4, 160, 80);
  d.g.ColMoving = true;
  d.g.ScrollSpeed = spHigh;
  d.Down(d.Head(2));
  d.Up(d.Head(2));
  d.Down(d.Head(2));
  d.Drag(QPoint(d.g.ClientWidth() + 3, 5));
  ASSERT_TRUE(d.g.AutoScroll.Running());
  EXPECT_FALSE(d.g.Press.BandShown);  // the target lies off view while scrolling
  for (int i = 0; i < 20 && d.g.AutoScroll.Running(); ++i) d.Wait(0);
  EXPECT_EQ(d.g.LeftCol(), d.g.GetMaxLeftCol());
  EXPECT_EQ(d.g.Press.MoveTarget, 10);
  EXPECT_TRUE(d.g.Press.BandShown);
  d.Up(d.pointer);
  EXPECT_EQ(d.g.DisplayToDataCol(10), 2);
  EXPECT_EQ(d.g.CurCol, 10);
  EXPECT_MODEL_OK(d.g);
  EXPECT_TRUE(d.LooksRepainted());
}

// A row dragged by its row-bar cell lands below the target row with
// OnRowMoved; the current row follows its data row.
TEST(GridMoveByDrag, RowMovedByDrag) {
  DragGrid d(3, 8, 140, 160);
  d.g.RowMoving = true;
  std::string moved;
  d.g.OnRowMoved = [&](int to, int count, bool) {
    moved += std::to_string(to) + "x" + std::to_string(count);
  };
  d.Down(d.Bar(2));
  d.Up(d.Bar(2));
  d.Down(d.Bar(2));
  ASSERT_EQ(d.g.Press.MouseStatus, msRowMove);
  d.Drag(d.Bar(5));
  EXPECT_TRUE(d.g.Press.BandShown);
  d.Up(d.Bar(5));
  std::string order;
  for (int p = 1; p <= 6; ++p)
    order += (order.empty() ? "" : ",") + std::to_string(d.g.DisplayToDataRow(p));
  EXPECT_EQ(order, "1,3,4,5,2,6");
  EXPECT_EQ(moved, "5x1");
  EXPECT_EQ(d.g.CurRow, 5);
  EXPECT_FALSE(d.g.Press.BandShown);
  EXPECT_MODEL_OK(d.g);
  EXPECT_TRUE(d.LooksRepainted());
}

// A cell range follows the pointer from a cell's left edge, scrolls on
// both axes at once beyond a corner, and Escape clears it.
TEST(GridDragSelect, CellRangeFollowsThePointer) {
  DragGrid d(12, 30, 160, 100);
  d.g.ScrollSpeed = spHigh;
  auto edge = [&](int c, int r) {
    Rect rc = d.g.GetCellRect(c, r);
    return QPoint(rc.Left + 1, (rc.Top + rc.Bottom) / 2);
  };
  d.Down(edge(1, 2));
  ASSERT_EQ(d.g.Press.MouseStatus, msCellSelect);
  d.Drag(d.Center(3, 4));
  EXPECT_EQ(d.g.SelectionKind, gsCellsSelected);
  EXPECT_EQ(std::vector<int>({d.g.RangeLeft, d.g.RangeTop, d.g.RangeRight, d.g.RangeBottom}),
            std::vector<int>({1, 2, 3, 4}));
  EXPECT_TRUE(d.LooksRepainted());
  // beyond the bottom-right corner both axes scroll to their ends
  d.Drag(QPoint(d.g.ClientWidth() + 4, d.g.ClientHeight() + 4));
  for (int i = 0; i < 60 && d.g.AutoScroll.Running(); ++i) d.Wait(0);
  EXPECT_EQ(d.g.LeftCol(), d.g.GetMaxLeftCol());
  EXPECT_EQ(d.g.TopRow(), d.g.GetMaxTopRow());
  EXPECT_EQ(d.g.RangeRight, 12);
  EXPECT_EQ(d.g.RangeBottom, 30);
  EXPECT_MODEL_OK(d.g);
  d.Escape();
  EXPECT_EQ(d.g.SelectionKind, gsNone);
  d.Up(d.pointer);
  EXPECT_EQ(d.g.Press.MouseStatus, msNone);
  EXPECT_MODEL_OK(d.g);
  EXPECT_TRUE(d.LooksRepainted());
}

// Every selection a drag or a Shift press makes, in each direction from its
// anchor (cell 3,4) and in each grid mode where the press selects: a cell
// range from a cell's left edge, rows from the row bar (dragged on into the
// cells) or from any cell of a list grid, columns from a heading. Each way
// first reaches the opposite corner and then its own, so the span crosses
// the anchor. The range is the rectangle it covers with the anchor kept
// apart, the anchor stays current, and the window shows what is selected.
TEST(GridDragSelect, EachDirectionByDragAndByShiftPress) {
  enum Kind { cellRange, rowBar, listRows, headings };
  enum By { byDrag, byShiftPress };
  struct Direction {
    const char* Name;
    int ToCol, ToRow;              // the target cell
    int Left, Top, Right, Bottom;  // the rectangle the anchor and the target span
    int OppositeCol, OppositeRow;  // reached first
  } directions[] = {
      {"down-right", 5, 6, 3, 4, 5, 6, 1, 2},
      {"down-left", 1, 6, 1, 4, 3, 6, 5, 2},
      {"up-right", 5, 2, 3, 2, 5, 4, 1, 6},
      {"up-left", 1, 2, 1, 2, 3, 4, 5, 6},
  };
  struct KindCase {
    const char* Name;
    Kind On;
    std::vector<TtsGridMode> Modes;
  } kinds[] = {
      {"cell range", cellRange, {gmBrowse, gmEdit, gmEditInsert}},
      {"row bar", rowBar, {gmBrowse, gmEdit, gmEditInsert, gmListBox}},
      {"list rows", listRows, {gmListBox}},
      {"headings", headings, {gmBrowse, gmEdit, gmEditInsert, gmListBox}},
  };
  constexpr int anchorCol = 3, anchorRow = 4, cols = 5, rows = 8;
  for (const KindCase& k : kinds)
    for (TtsGridMode mode : k.Modes)
      for (By by : {byDrag, byShiftPress})
        for (const Direction& dir : directions) {
          SCOPED_TRACE(std::string(k.Name) + (by == byDrag ? " dragged " : " Shift-pressed ") +
                       dir.Name + " in mode " + std::to_string(mode));
          DragGrid d(cols, rows, 200, 160);
          d.g.SetGridMode(mode);
          auto edge = [&](int c, int r) {
            Rect rc = d.g.GetCellRect(c, r);
            return QPoint(rc.Left + 1, (rc.Top + rc.Bottom) / 2);
          };
          // where the press lands: a Shift press in the row bar or the
          // heading, a drag anywhere over the cells
          auto at = [&](int c, int r, bool pressed) {
            if (k.On == rowBar && pressed) return d.Bar(r);
            if (k.On == headings && pressed) return d.Head(c);
            return d.Center(c, r);
          };
          QPoint start = k.On == cellRange  ? edge(anchorCol, anchorRow)
                         : k.On == rowBar   ? d.Bar(anchorRow)
                         : k.On == headings ? d.Head(anchorCol)
                                            : d.Center(anchorCol, anchorRow);
          d.Down(start);
          if (by == byDrag) {
            d.Drag(at(dir.OppositeCol, dir.OppositeRow, false));
            d.Drag(at(dir.ToCol, dir.ToRow, false));
            d.Up(at(dir.ToCol, dir.ToRow, false));
          } else {
            d.Up(start);
            for (QPoint p :
                 {at(dir.OppositeCol, dir.OppositeRow, true), at(dir.ToCol, dir.ToRow, true)}) {
              d.Down(p, Qt::ShiftModifier);
              d.Up(p);
            }
          }
          const bool range = k.On == cellRange, byCols = k.On == headings;
          const TtsGridStatus kind = range    ? gsCellsSelected
                                     : byCols ? gsColsSelected
                                              : gsRowsSelected;
          EXPECT_EQ(d.g.SelectionKind, kind);
          EXPECT_EQ(
              std::vector<int>({d.g.RangeLeft, d.g.RangeTop, d.g.RangeRight, d.g.RangeBottom}),
              range ? std::vector<int>({dir.Left, dir.Top, dir.Right, dir.Bottom})
                    : std::vector<int>({0, 0, 0, 0}));
          if (range) {
            EXPECT_EQ(d.g.RangeAnchorCol(), anchorCol);
            EXPECT_EQ(d.g.RangeAnchorRow(), anchorRow);
          }
          EXPECT_EQ(DragGrid::List(d.g.RowSelection),
                    range || byCols ? "" : Span(dir.Top, dir.Bottom));
          EXPECT_EQ(DragGrid::List(d.g.ColSelection), byCols ? Span(dir.Left, dir.Right) : "");
          std::string selected, expected;
          for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= cols; ++c) {
              const std::string cell = " " + std::to_string(c) + "," + std::to_string(r);
              const bool inCols = c >= dir.Left && c <= dir.Right;
              const bool inRows = r >= dir.Top && r <= dir.Bottom;
              if (d.g.IsCellSelected(c, r)) selected += cell;
              if (range ? inCols && inRows : byCols ? inCols : inRows) expected += cell;
            }
          EXPECT_EQ(selected, expected);
          if (!byCols) {
            EXPECT_EQ(d.g.CurRow, anchorRow);
          }
          if (range || byCols) {
            EXPECT_EQ(d.g.CurCol, anchorCol);
          }
          EXPECT_EQ(d.g.Press.MouseStatus, msNone);
          EXPECT_MODEL_OK(d.g);
          EXPECT_TRUE(d.LooksRepainted());
        }
}

namespace {
// A grid told what the row-bar rules did, with a start row of its own.
struct TellingGrid : TtsGrid {
  std::vector<std::string> told;
  int startRow = 0;
  void NotifyRowSelected(int r) override { told.push_back("selected " + std::to_string(r)); }
  void NotifyRowRangeSelected(int r) override { told.push_back("range " + std::to_string(r)); }
  void SetAnchorRow(int r) override {
    told.push_back("anchor " + std::to_string(r));
    TtsGrid::SetAnchorRow(r);
  }
  int GetSelectStartRow() const override {
    return startRow > 0 ? startRow : TtsGrid::GetSelectStartRow();
  }
};
}  // namespace

// The row-bar rules reach the grid's own operations, which a descendant
// replaces; the set operations, queries and draw-now routines of rows.
TEST(GridSelectOps, RowBarRulesGoThroughTheGridsOwnOperations) {
  DragGridOf<TellingGrid> d(5, 10, 220, 160);
  TellingGrid& g = d.g;
  d.Down(d.Bar(3));
  d.Up(d.Bar(3));
  EXPECT_EQ(g.told, (std::vector<std::string>{"selected 3", "anchor 3"}));
  g.told.clear();
  d.Down(d.Bar(6), Qt::ShiftModifier);
  d.Up(d.Bar(6));
  EXPECT_EQ(DragGrid::List(g.RowSelection), "3,4,5,6");
  EXPECT_EQ(g.told, (std::vector<std::string>{"range 6", "anchor 6"}));
  g.startRow = 4;  // a Shift range from the descendant's start row
  d.Down(d.Bar(8), Qt::ShiftModifier);
  d.Up(d.Bar(8));
  EXPECT_EQ(DragGrid::List(g.RowSelection), "4,5,6,7,8");
  EXPECT_EQ(g.CurRow, 3);
  EXPECT_EQ(g.CompareToCurrentRow(2), -1);
  EXPECT_EQ(g.CompareToCurrentRow(3), 0);
  EXPECT_EQ(g.CompareToCurrentRow(9), 1);

  EXPECT_TRUE(g.NoRowSelectedIn(1, 3));
  EXPECT_TRUE(g.NoRowSelectedIn(6, 2));  // an empty range
  EXPECT_FALSE(g.NoRowSelectedIn(3, 4));
  EXPECT_TRUE(g.AllRowsSelectedIn(4, 8));
  EXPECT_FALSE(g.AllRowsSelectedIn(4, 9));
  g.GridRows->EnsureRow(9)->SetVisible(false);  // a hidden row does not count
  EXPECT_TRUE(g.AllRowsSelectedIn(4, 9));

  // drawn in the opposite state and back: the window shows the sets again
  ASSERT_TRUE(d.LooksRepainted());
  g.DrawRowsNow(5, 2, false);
  EXPECT_FALSE(d.LooksRepainted());
  g.DrawRowsNow(2, 5, true);
  EXPECT_TRUE(d.LooksRepainted());

  g.SetRowSelection(2, 2);
  EXPECT_EQ(DragGrid::List(g.RowSelection), "2");
  g.DeselectAllRows();
  EXPECT_EQ(g.RowSelection.Count, 0);
  g.SetColSelection(2, 3);
  EXPECT_EQ(DragGrid::List(g.ColSelection), "2,3");
  EXPECT_TRUE(g.AllColsSelectedIn(2, 3));
  EXPECT_TRUE(g.NoColSelectedIn(4, 5));
  g.DeselectAllCols();
  EXPECT_EQ(g.ColSelection.Count, 0);
  g.UpdateSelectionKind();
  EXPECT_MODEL_OK(g);

  // making one row the only selected one brings the drag end to the current cell
  g.GridMode = gmListBox;
  g.SetRowSelectMode(rsSingle);
  g.Press.DragEndRow = g.Press.DragEndCol = 1;
  g.SelectOnlyRow(6, false);
  EXPECT_EQ(g.CurRow, 6);
  EXPECT_EQ(g.Press.DragEndRow, 6);
  EXPECT_EQ(g.Press.DragEndCol, g.CurCol);
  EXPECT_EQ(DragGrid::List(g.RowSelection), "6");
  EXPECT_MODEL_OK(g);
}
