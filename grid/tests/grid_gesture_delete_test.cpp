// A handler that deletes columns or rows while a mouse gesture is under way
// (OnMouseDown, OnButtonDown, OnHeadingDown): the release must report the
// item that was pressed, wherever it now stands, and no click when it went;
// every down gets one up. Events are logged by the items' own names (the
// column's heading, a row's value in the last column), so an event naming
// whatever took a deleted item's index shows at once.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "grid_model_check.h"
#include "grid_pointer.h"
#include "grid_press_log.h"
#include "grid_view_oracle.h"
#include "input.h"
#include "stream.h"

using namespace brimo;
using namespace brimo::test;

namespace {
constexpr int kCols = 5, kRows = 8;

// Five columns A..E of 40 pixels and eight rows r1..r8 of 16, all in view;
// the handler under test (duringPress) runs at the gesture's own down event
// where it has one.
struct GestureGrid : LoggedPressGrid {
  GestureGrid() : LoggedPressGrid(kCols, kRows, 300, 200, 4) { inDownEvent = true; }
};

enum Gesture {
  rangeDrag,
  rowBarDrag,
  headingDrag,
  colMove,
  rowMove,
  borderResize,
  cellButton,
  spinButton,
  buttonHeld,
  spinHeld,
  cellClick,
  headingButton
};
enum Where { before, at, after };
enum Axis { rows, cols };
}  // namespace

// Each gesture, with a handler of its press deleting a column or row before
// the pressed one, the pressed one itself, or one after it, and the release
// where the press went down (after a drag where noted).
TEST(GestureUnderDeletion, TheReleaseNamesThePressedItemOrClicksNothing) {
  struct Case {
    const char* Name;
    Gesture Kind;
    Axis Deleted;
    Where Which;
    const char* Events;
    const char* After;  // the order (moves) or what is selected
  } cases[] = {
      // range from B r4 dragged to C r6 (the range is in item names; "-"
      // none, "" not compared)
      {"range, row before", rangeDrag, rows, before, "Down; ClickCell B r4-C r7; Up", "B r4-C r7"},
      {"range, pressed row", rangeDrag, rows, at, "Down; Up", "-"},
      {"range, row after", rangeDrag, rows, after, "Down; ClickCell B r4-C r6; Up", "B r4-C r6"},
      {"range, column before", rangeDrag, cols, before, "Down; ClickCell B r4-D r6; Up",
       "B r4-D r6"},
      {"range, pressed column", rangeDrag, cols, at, "Down; Up", "-"},
      // row bar r4 dragged to the bar of the sixth row
      {"row bar, row before", rowBarDrag, rows, before, "Down; ClickCell bar r4-bar r7; Up",
       "r4,r5,r6,r7"},
      {"row bar, pressed row", rowBarDrag, rows, at, "Down; Up", "-"},
      {"row bar, row after", rowBarDrag, rows, after, "Down; ClickCell bar r4-bar r6; Up",
       "r4,r5,r6"},
      // heading B dragged to the third heading
      {"heading, column before", headingDrag, cols, before, "Down; ClickCell B head-D head; Up",
       "BCD"},
      {"heading, pressed column", headingDrag, cols, at, "Down; Up", "-"},
      {"heading, column after", headingDrag, cols, after, "Down; ClickCell B head-C head; Up",
       "BC"},
      // selected column B moved onto the fourth column, row r4 onto the sixth
      {"column move, column before", colMove, cols, before, "Down; Up", "CDEB"},
      {"column move, pressed column", colMove, cols, at, "Down; Up", "ACDE"},
      {"column move, column after", colMove, cols, after, "Down; Up", "ACEB"},
      {"row move, row before", rowMove, rows, before, "Down; Up", "r2,r3,r5,r6,r7,r4,r8"},
      {"row move, pressed row", rowMove, rows, at, "Down; Up", "r1,r2,r3,r5,r6,r7,r8"},
      {"row move, row after", rowMove, rows, after, "Down; Up", "r1,r2,r3,r5,r6,r4,r8"},
      // the right border of B (the lower one of r4's row bar cell) dragged
      // 30 (20) pixels on: the held item takes the line, wherever it now starts
      {"column border, column before", borderResize, cols, before, "Down; Up",
       "B:110 C:40 D:40 E:40"},
      {"column border, pressed column", borderResize, cols, at, "Down; Up", "A:40 C:40 D:40 E:40"},
      {"column border, column after", borderResize, cols, after, "Down; Up", "A:40 B:70 C:40 E:40"},
      {"row border, row before", borderResize, rows, before, "Down; Up",
       "r2:16 r3:16 r4:52 r5:16 r6:16 r7:16 r8:16"},
      {"row border, pressed row", borderResize, rows, at, "Down; Up",
       "r1:16 r2:16 r3:16 r5:16 r6:16 r7:16 r8:16"},
      {"row border, row after", borderResize, rows, after, "Down; Up",
       "r1:16 r2:16 r3:16 r4:36 r5:16 r6:16 r8:16"},
      // the button of B r4, released where it was pressed
      {"button, row before", cellButton, rows, before, "ButtonDown B r4; Down; ButtonUp B r4; Up",
       ""},
      {"button, pressed row", cellButton, rows, at, "ButtonDown B r4; Down; ButtonUp B -; Up", ""},
      {"button, row after", cellButton, rows, after,
       "ButtonDown B r4; Down; ButtonClick B r4; ButtonUp B r4; Up", ""},
      {"button, column before", cellButton, cols, before,
       "ButtonDown B r4; Down; ButtonUp B r4; Up", ""},
      {"button, pressed column", cellButton, cols, at, "ButtonDown B r4; Down; ButtonUp - r4; Up",
       ""},
      {"button, column after", cellButton, cols, after,
       "ButtonDown B r4; Down; ButtonClick B r4; ButtonUp B r4; Up", ""},
      // the upper half of B r4's spin button: no step for a cell that went
      {"spin, row before", spinButton, rows, before,
       "SpinDown B r4 up; Repeat B r4 up 1; Down; SpinUp B r4 up; Up", ""},
      {"spin, pressed row", spinButton, rows, at, "SpinDown B r4 up; Down; SpinUp B - up; Up", ""},
      {"spin, row after", spinButton, rows, after,
       "SpinDown B r4 up; Repeat B r4 up 1; Down; SpinClick B r4 up; SpinUp B r4 up; Up", ""},
      {"spin, pressed column", spinButton, cols, at, "SpinDown B r4 up; Down; SpinUp - r4 up; Up",
       ""},
      // the same buttons held: the pointer moves on the button and the
      // repeat timer ticks before the release; a button whose cell went is
      // pressed and stepped no more, not even the one of the cell in its place
      {"held button, pressed row", buttonHeld, rows, at, "ButtonDown B r4; Down; ButtonUp B -; Up",
       ""},
      {"held spin, row after", spinHeld, rows, after,
       "SpinDown B r4 up; Repeat B r4 up 1; Down; Repeat B r4 up 2; SpinClick B r4 up; SpinUp B r4 "
       "up; Up",
       ""},
      {"held spin, pressed row", spinHeld, rows, at, "SpinDown B r4 up; Down; SpinUp B - up; Up",
       ""},
      // a click in B r4
      {"click, row before", cellClick, rows, before, "Down; ClickCell B r4-B r5; Up", ""},
      {"click, pressed row", cellClick, rows, at, "Down; Up", ""},
      {"click, row after", cellClick, rows, after, "Down; ClickCell B r4-B r4; Up", ""},
      {"click, column before", cellClick, cols, before, "Down; ClickCell B r4-C r4; Up", ""},
      {"click, pressed column", cellClick, cols, at, "Down; Up", ""},
      // heading B acting as a button
      {"heading button, column before", headingButton, cols, before,
       "HeadingDown B head; Down; HeadingUp B head; HeadingClick B head; ClickCell B head-C head; "
       "Up",
       ""},
      {"heading button, pressed column", headingButton, cols, at,
       "HeadingDown B head; Down; HeadingUp - head; Up", ""},
      {"heading button, column after", headingButton, cols, after,
       "HeadingDown B head; Down; HeadingUp B head; HeadingClick B head; ClickCell B head-B head; "
       "Up",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    GestureGrid t;
    TtsGrid& g = t.g;
    // the pressed item: column B (2) or row r4 (4); after it: D or r7 (the
    // last column keeps the rows' names)
    const int pressed = c.Deleted == cols ? 2 : 4;
    const int victim = c.Which == before ? 1
                       : c.Which == at   ? pressed
                                         : pressed + (c.Deleted == cols ? 2 : 3);
    t.duringPress = [&g, &c, victim] {
      if (c.Deleted == cols)
        g.DeleteCols(victim, victim);
      else
        g.DeleteRows(victim, victim);
    };
    switch (c.Kind) {
      case rangeDrag:
        t.Down(t.LeftEdge(2, 4));
        t.Drag(t.Middle(3, 6));
        t.Up(t.Middle(3, 6));
        break;
      case rowBarDrag:
        t.Down(t.Middle(0, 4));
        t.Drag(t.Middle(0, 6));
        t.Up(t.Middle(0, 6));
        break;
      case headingDrag:
        t.Down(t.Middle(2, 0));
        t.Drag(t.Middle(3, 0));
        t.Up(t.Middle(3, 0));
        break;
      case colMove:
      case rowMove: {
        const bool onCols = c.Kind == colMove;
        g.ColMoving = g.RowMoving = true;
        QPoint from = onCols ? t.Middle(2, 0) : t.Middle(0, 4);
        QPoint to = onCols ? t.Middle(4, 0) : t.Middle(0, 6);
        auto keep = std::move(t.duringPress);
        t.Click(from);  // selects the item; the next press moves it
        t.duringPress = std::move(keep);
        t.events.clear();
        t.Down(from);
        ASSERT_EQ(g.Press.MouseStatus, onCols ? msColMove : msRowMove);
        t.Drag(to);
        t.Up(to);
        break;
      }
      case borderResize: {
        const bool onCols = c.Deleted == cols;
        g.ResizeColsInGrid = g.ResizeRowsInGrid = true;
        g.ResizeCols = rcSingle;
        g.ResizeRows = rrSingle;
        Rect rc = g.GetCellRect(onCols ? 2 : 0, onCols ? 0 : 4);
        QPoint border =
            onCols ? QPoint(rc.Right - 1, rc.Top + 5) : QPoint(rc.Left + 5, rc.Bottom - 1);
        t.Down(border);
        ASSERT_EQ(g.Press.MouseStatus, onCols ? msColResize : msRowResize);
        QPoint to = border + (onCols ? QPoint(30, 0) : QPoint(0, 20));
        t.Drag(to);
        t.Up(to);
        std::string sizes;
        if (onCols)
          for (int k = 1; k <= g.Cols(); ++k)
            sizes += g.Col(k)->HeadingText + ":" + std::to_string(g.Col(k)->Width) + " ";
        else
          for (int k = 1; k <= g.Rows(); ++k)
            sizes += g.CellValue(g.Cols(), k).ToString() + ":" +
                     std::to_string(g.GetRowHeight(g.DataToDisplayRow(k))) + " ";
        sizes.pop_back();
        EXPECT_EQ(sizes, c.After);
        break;
      }
      case cellButton: {
        g.Col(2)->SetButtonType(btNormal);
        QPoint on = t.OnButton(2, 4);
        t.Down(on);
        t.Up(on);
        break;
      }
      case spinButton: {
        g.Col(2)->SetButtonType(btVertSpin);
        QPoint on = t.OnButton(2, 4);
        t.Down(on);
        EXPECT_EQ(g.SpinTimer != 0, c.Which != at) << "the repeat runs on a cell still there";
        t.Up(on);
        break;
      }
      case buttonHeld:
      case spinHeld: {
        g.Col(2)->SetButtonType(c.Kind == spinHeld ? btVertSpin : btNormal);
        QPoint on = t.OnButton(2, 4);
        t.Down(on);
        t.Drag(on + QPoint(0, 1));
        EXPECT_EQ(g.Press.ButtonCol >= 0, c.Which != at) << "a button shows pressed";
        if (g.SpinTimer != 0) g.SpinRepeatTick();
        t.Up(on + QPoint(0, 1));
        break;
      }
      case cellClick:
        t.Click(t.Middle(2, 4));
        break;
      case headingButton:
        g.HeadingButton = hbCell;
        t.Click(t.Middle(2, 0));
        break;
    }
    EXPECT_EQ(t.Count("ButtonDown"), t.Count("ButtonUp"));
    EXPECT_EQ(t.Count("SpinDown"), t.Count("SpinUp"));
    EXPECT_EQ(t.Count("HeadingDown"), t.Count("HeadingUp"));
    EXPECT_EQ(t.Count("Down"), t.Count("Up"));
    EXPECT_EQ(t.Events(), c.Events);
    EXPECT_EQ(g.Press.MouseStatus, msNone);
    EXPECT_FALSE(g.MouseCapture());
    switch (c.Kind) {
      case colMove:
        EXPECT_EQ(t.ColOrder(), c.After);
        break;
      case rowMove:
        EXPECT_EQ(t.RowOrder(), c.After);
        break;
      case rangeDrag: {
        std::string range = "-";
        if (g.SelectionKind == gsCellsSelected) {
          auto name = [&](int c, int r) {
            return t.Name(g.DisplayToDataCol(c), g.DisplayToDataRow(r));
          };
          range = name(std::min(g.RangeLeft, g.RangeRight), std::min(g.RangeTop, g.RangeBottom)) +
                  "-" +
                  name(std::max(g.RangeLeft, g.RangeRight), std::max(g.RangeTop, g.RangeBottom));
        }
        if (*c.After) {
          EXPECT_EQ(range, c.After);
        }
        break;
      }
      case rowBarDrag: {
        std::string selected;
        for (int p = g.RowSelection.First; p >= 1; p = g.RowSelection.NextSelected(p))
          selected += (selected.empty() ? "" : ",") +
                      g.CellValue(g.Cols(), g.DisplayToDataRow(p)).ToString();
        if (selected.empty()) selected = "-";
        if (*c.After) {
          EXPECT_EQ(selected, c.After);
        }
        break;
      }
      case headingDrag: {
        std::string selected;
        for (int p = g.ColSelection.First; p >= 1; p = g.ColSelection.NextSelected(p))
          selected += g.Col(g.DisplayToDataCol(p))->HeadingText;
        if (selected.empty()) selected = "-";
        if (*c.After) {
          EXPECT_EQ(selected, c.After);
        }
        break;
      }
      default:
        break;
    }
    EXPECT_TRUE((g.Update(), SurfaceMatchesRepaint(g)));
    EXPECT_MODEL_OK(g);
  }
}

// With 0..3 fixed columns and 0..3 fixed rows, a press in a fixed cell, a
// scrollable cell and cells beside the fixed lines redraws what it changes
// at once; the window must then be what a full repaint draws (the fixed
// line stands after the last fixed column, never after an earlier one).
TEST(GestureUnderDeletion, FixedLinesAfterAPressMatchARepaint) {
  const QPoint presses[] = {{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 1}, {5, 2}, {5, 3}, {1, 1}};
  for (int fixedCols = 0; fixedCols <= 3; ++fixedCols)
    for (int fixedRows = 0; fixedRows <= 3; ++fixedRows)
      for (QPoint cell : presses) {
        SCOPED_TRACE(std::to_string(fixedCols) + " fixed columns, " + std::to_string(fixedRows) +
                     " fixed rows, press on " + std::to_string(cell.x()) + "," +
                     std::to_string(cell.y()));
        GestureGrid t;
        t.g.SetFixedColCount(fixedCols);
        t.g.SetFixedRowCount(fixedRows);
        t.g.Invalidate();
        t.g.Update();
        ASSERT_TRUE(SurfaceMatchesRepaint(t.g));
        t.Click(t.Middle(cell.x(), cell.y()));
        t.g.Update();
        EXPECT_TRUE(SurfaceMatchesRepaint(t.g));
      }
}

namespace {
// The window's whole surface (the scroll bars' strips included) against a
// full repaint of the same size.
::testing::AssertionResult WholeSurfaceRepainted(TtsGrid& g) {
  // as the event loop would: the paints asked for run, and the bars follow
  // each paint
  for (int round = 0; round < 5; ++round) QApplication::processEvents();
  if (g.ClientWidth() != g.width() || g.ClientHeight() != g.height())
    return ::testing::AssertionFailure() << "a scroll bar still shows";
  return SurfaceMatchesRepaint(g);
}
}  // namespace

// A shown grid with a vertical scroll bar that loses it as rows go: the
// strip the bar covered is painted as grid, not left with its old pixels.
TEST(GestureUnderDeletion, TheScrollBarsStripIsPaintedWhenTheBarGoes) {
  enum Change { setRows1, setRows0, deleteRows, hideRows, loadLayout };
  const struct {
    const char* Name;
    Change How;
  } cases[] = {
      {"SetRows(1)", setRows1},
      {"SetRows(0)", setRows0},
      {"rows 2..8 deleted", deleteRows},
      {"rows 2..8 hidden", hideRows},
      {"a one-row layout loaded", loadLayout},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    RecordingDevice device;
    TtsGrid g;
    SetUpGrid(g, 4, 8, 60, 16, 260, 130);
    g.show();
    g.Update();
    QApplication::processEvents();
    ASSERT_LT(g.ClientWidth(), g.width()) << "the grid shows a vertical scroll bar";
    switch (c.How) {
      case setRows1:
        g.SetRows(1);
        break;
      case setRows0:
        g.SetRows(0);
        break;
      case deleteRows:
        g.DeleteRows(2, 8);
        break;
      case hideRows:
        for (int r = 2; r <= 8; ++r) g.SetRowVisible(r, false);
        break;
      case loadLayout: {
        TtsGrid one;
        SetUpGrid(one, 4, 1, 60, 16, 260, 130);
        brimo::MemoryStream m;
        one.SaveToStreamDefault(m, true);
        m.SetPosition(0);
        g.LoadFromStream(m, true);
        break;
      }
    }
    EXPECT_TRUE(WholeSurfaceRepainted(g));
  }
}

// The dotted line of a held border while an OnMouseMove handler changes
// the grid under it: Rows set to 0 or 1 takes the vertical scroll bar away
// (the line then reaches into the strip the bar left) and repaints the
// window under the line, as a plain repaint does. The release takes the
// line off exactly as it was drawn: the window then equals a repaint, no
// dot left in the strip or elsewhere.
TEST(GestureUnderDeletion, AHeldBordersLineLeavesNoDotsWhenTheGridChangesUnderIt) {
  enum Change { rowsToZero, rowsToOne, repaintOnly };
  const struct {
    const char* Name;
    bool Rows;  // a row border, else a column border
    Change How;
  } cases[] = {
      {"row border, Rows 0", true, rowsToZero},
      {"row border, Rows 1", true, rowsToOne},
      {"row border, the window repainted", true, repaintOnly},
      {"column border, Rows 0", false, rowsToZero},
      {"column border, Rows 1", false, rowsToOne},
      {"column border, the window repainted", false, repaintOnly},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    RecordingDevice device;
    TtsGrid g;
    SetUpGrid(g, 8, 30, 40, 16, 330, 220);
    g.ResizeRowsInGrid = g.ResizeColsInGrid = true;
    g.show();
    g.Update();
    QApplication::processEvents();
    ASSERT_LT(g.ClientWidth(), g.width()) << "the grid shows a vertical scroll bar";
    QPoint pointer;
    WinControl::SetCursorPosProvider([&] {
      QPoint s = g.mapToGlobal(pointer);
      return Point{s.x(), s.y()};
    });
    auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
      pointer = p;
      QMouseEvent e(type, QPointF(p), QPointF(g.mapToGlobal(p)), button, held, Qt::NoModifier);
      QApplication::sendEvent(&g, &e);
    };
    auto runEvents = [] {
      for (int round = 0; round < 5; ++round) QApplication::processEvents();
    };
    const Rect cell = g.GetCellRect(2, 2);
    const QPoint down = c.Rows ? QPoint(cell.Left + 5, cell.Bottom - 1)
                               : QPoint(cell.Right - 1, g.GetCellRect(2, 0).Top + 5);
    const QPoint step = c.Rows ? QPoint(0, 9) : QPoint(9, 0);
    bool once = true;
    g.OnMouseMove = [&](int shift, int, int) {
      if (!once || !(shift & ssLeft)) return;
      once = false;
      if (c.How == repaintOnly) {
        g.Invalidate();
      } else {
        g.SetRows(c.How == rowsToOne ? 1 : 0);
      }
    };
    send(QEvent::MouseButtonPress, down, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(g.Press.MouseStatus, c.Rows ? msRowResize : msColResize);
    // the event loop runs between the messages: paints asked for are done,
    // the scroll bars follow them
    for (int k = 1; k <= 2; ++k) {
      send(QEvent::MouseMove, down + k * step, Qt::NoButton, Qt::LeftButton);
      runEvents();
    }
    send(QEvent::MouseButtonRelease, down + 2 * step, Qt::LeftButton, Qt::NoButton);
    runEvents();
    WinControl::SetCursorPosProvider({});
    EXPECT_EQ(g.Press.MouseStatus, msNone);
    EXPECT_TRUE(SurfaceMatchesRepaint(g));
  }
}

// A drag carried on by the auto-scroll loop past the bottom (right) edge,
// with an OnTopLeftChanged handler that deletes an item at the loop's first
// step: a drag whose pressed item went ends its loop and selects no further;
// one whose pressed item stays goes on to the end.
TEST(GestureUnderDeletion, TheAutoScrollLoopEndsWhenThePressedItemGoes) {
  struct Case {
    const char* Name;
    Gesture Kind;
    Where Which;
    bool Runs;             // the loop still runs after its passes
    const char* Selected;  // the rows (columns) selected at the release
  } cases[] = {
      // what the drag selected before its pressed item went stays selected
      {"row bar, row before", rowBarDrag, before, true, "r4..r15"},
      {"row bar, pressed row", rowBarDrag, at, false, "r5..r11"},
      {"range, pressed row", rangeDrag, at, false, "r5..r12"},
      {"heading, column before", headingDrag, before, true, "B..K"},
      {"heading, pressed column", headingDrag, at, false, "C..G"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    GestureGrid t;
    TtsGrid& g = t.g;
    const bool onCols = c.Kind == headingDrag;
    g.SetCols(12);
    g.SetRows(30);
    for (int k = 1; k <= 12; ++k) {
      g.Col(k)->SetWidth(40);
      g.Col(k)->SetHeading(std::string(1, char('A' + k - 1)));
    }
    for (int r = 1; r <= 30; ++r)
      g.SetCellValue(12, r, Variant::FromString("r" + std::to_string(r)));
    g.Update();
    bool deleted = false;
    const int victim = c.Which == before ? 1 : onCols ? 2 : 4;
    g.OnTopLeftChanged = [&](int, int, int, int, bool) {
      if (deleted) return;
      deleted = true;
      onCols ? g.DeleteCols(victim, victim) : g.DeleteRows(victim, victim);
    };
    QPoint from = c.Kind == rowBarDrag  ? t.Middle(0, 4)
                  : c.Kind == rangeDrag ? t.LeftEdge(2, 4)
                                        : t.Middle(2, 0);
    QPoint past =
        onCols ? QPoint(g.ClientWidth() + 5, from.y()) : QPoint(from.x(), g.ClientHeight() + 5);
    t.Down(from);
    t.Drag(past);
    ASSERT_TRUE(g.AutoScroll.Running());
    for (int i = 0; i < 3 && g.AutoScroll.Running(); ++i) {
      t.clock += 1000;
      g.AutoScroll.Tick();
    }
    EXPECT_TRUE(deleted);
    EXPECT_EQ(g.AutoScroll.Running(), c.Runs);
    t.Up(past);
    auto name = [&](int p) {
      return onCols ? g.Col(g.DisplayToDataCol(p))->HeadingText
                    : g.CellValue(12, g.DisplayToDataRow(p)).ToString();
    };
    std::string selected = "-";
    if (g.SelectionKind == gsCellsSelected) {
      selected = name(g.RangeTop) + ".." + name(g.RangeBottom);
    } else {
      TtsSelection& set = onCols ? g.ColSelection : g.RowSelection;
      int first = set.First, last = first;
      for (int p = first; p >= 1; p = set.NextSelected(p)) last = p;
      if (first >= 1) selected = name(first) + ".." + name(last);
    }
    EXPECT_EQ(selected, c.Selected);
    EXPECT_EQ(g.Press.MouseStatus, msNone);
    EXPECT_TRUE((g.Update(), SurfaceMatchesRepaint(g)));
    EXPECT_MODEL_OK(g);
  }
}

namespace {
enum Meanwhile { modalBox, rightClick, wheelNotch };

// A modal box that the deleting handler shows and the user closes again:
// the grid loses the mouse while the button is still down.
void ShowModalBox() {
  QDialog box;
  box.setModal(true);
  QTimer::singleShot(0, &box, [&box] { box.reject(); });
  box.exec();
}
}  // namespace

// A handler of the press deletes a column or row, and the gesture is
// interrupted as well: the same handler then shows a modal box (the grid
// loses the mouse; the release still arrives after it closed), or the right
// button is pressed and released, or the wheel turned, with the left button
// held. Every down still gets one up naming the pressed item (-1 for an
// index whose item went), no click names another item, and nothing is left
// running.
TEST(GestureUnderDeletion, ADeletionAndAnInterruptionTogether) {
  struct Case {
    const char* Name;
    Gesture Kind;
    Axis Deleted;
    Where Which;
    Meanwhile Also;
    const char* Events;
    const char* Range;  // the range drag's range, "" not compared
  } cases[] = {
      {"button, pressed row, modal box", cellButton, rows, at, modalBox,
       "ButtonDown B r4; Down; ButtonUp B -; Up", ""},
      {"button, pressed column, modal box", cellButton, cols, at, modalBox,
       "ButtonDown B r4; Down; ButtonUp - r4; Up", ""},
      {"button, row before, modal box", cellButton, rows, before, modalBox,
       "ButtonDown B r4; Down; ButtonUp B r4; Up", ""},
      {"button, pressed row, right click", cellButton, rows, at, rightClick,
       "ButtonDown B r4; Down; Down; Up; ButtonUp B -; Up", ""},
      {"button, row before, right click", cellButton, rows, before, rightClick,
       "ButtonDown B r4; Down; Down; Up; ButtonUp B r4; Up", ""},
      {"button, pressed row, wheel", cellButton, rows, at, wheelNotch,
       "ButtonDown B r4; Down; ButtonUp B -; Up", ""},
      {"spin, pressed row, modal box", spinButton, rows, at, modalBox,
       "SpinDown B r4 up; Down; SpinUp B - up; Up", ""},
      {"spin, row before, modal box", spinButton, rows, before, modalBox,
       "SpinDown B r4 up; Repeat B r4 up 1; Down; SpinUp B r4 up; Up", ""},
      {"spin, pressed column, right click", spinButton, cols, at, rightClick,
       "SpinDown B r4 up; Down; Down; Up; SpinUp - r4 up; Up", ""},
      {"heading button, pressed column, modal box", headingButton, cols, at, modalBox,
       "HeadingDown B head; Down; HeadingUp - head; Up", ""},
      {"heading button, column before, modal box", headingButton, cols, before, modalBox,
       "HeadingDown B head; Down; HeadingUp B head; Up", ""},
      {"heading button, pressed column, right click", headingButton, cols, at, rightClick,
       "HeadingDown B head; Down; Down; Up; HeadingUp - head; Up", ""},
      {"heading button, pressed column, wheel", headingButton, cols, at, wheelNotch,
       "HeadingDown B head; Down; HeadingUp - head; Up", ""},
      // range pressed at B r4, dragged to the third column, sixth row
      {"range, pressed row, modal box", rangeDrag, rows, at, modalBox, "Down; Up", "-"},
      {"range, row before, modal box", rangeDrag, rows, before, modalBox, "Down; Up", "B r4-B r4"},
      {"range, pressed row, right click", rangeDrag, rows, at, rightClick, "Down; Down; Up; Up",
       "-"},
      {"range, row before, right click", rangeDrag, rows, before, rightClick,
       "Down; Down; Up; ClickCell B r4-C r7; Up", "B r4-C r7"},
      {"range, column before, wheel", rangeDrag, cols, before, wheelNotch,
       "Down; ClickCell B r4-D r6; Up", "B r4-D r6"},
      {"range, pressed column, wheel", rangeDrag, cols, at, wheelNotch, "Down; Up", "-"},
      {"row bar, pressed row, right click", rowBarDrag, rows, at, rightClick, "Down; Down; Up; Up",
       ""},
      {"click, pressed row, modal box", cellClick, rows, at, modalBox, "Down; Up", ""},
      {"click, row before, right click", cellClick, rows, before, rightClick,
       "Down; Down; Up; ClickCell B r4-B r5; Up", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    GestureGrid t;
    TtsGrid& g = t.g;
    const int pressed = c.Deleted == cols ? 2 : 4;
    const int victim = c.Which == before ? 1 : pressed;
    t.duringPress = [&g, &c, victim] {
      if (c.Deleted == cols)
        g.DeleteCols(victim, victim);
      else
        g.DeleteRows(victim, victim);
      if (c.Also == modalBox) ShowModalBox();
    };
    QPoint press, to;
    switch (c.Kind) {
      case cellButton:
      case spinButton:
        g.Col(2)->SetButtonType(c.Kind == spinButton ? btVertSpin : btNormal);
        press = to = t.OnButton(2, 4);
        break;
      case headingButton:
        g.HeadingButton = hbCell;
        press = to = t.Middle(2, 0);
        break;
      case rangeDrag:
        press = t.LeftEdge(2, 4), to = t.Middle(3, 6);
        break;
      case rowBarDrag:
        press = t.Middle(0, 4), to = t.Middle(0, 6);
        break;
      default:
        press = to = t.Middle(2, 4);
        break;
    }
    t.Down(press);
    switch (c.Also) {
      case modalBox:
        EXPECT_EQ(g.Press.MouseStatus, msNone) << "the operation outlived the lost mouse";
        EXPECT_FALSE(g.MouseCapture());
        break;
      case rightClick:
        t.Send(QEvent::MouseButtonPress, t.Middle(4, 7), Qt::RightButton,
               Qt::LeftButton | Qt::RightButton);
        t.Send(QEvent::MouseButtonRelease, t.Middle(4, 7), Qt::RightButton, Qt::LeftButton);
        break;
      case wheelNotch: {
        QWheelEvent e(QPointF(press), QPointF(g.mapToGlobal(press)), QPoint(), QPoint(0, -120),
                      Qt::LeftButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&g, &e);
        break;
      }
    }
    t.Drag(to);
    t.Up(to);
    EXPECT_EQ(t.Count("ButtonDown"), t.Count("ButtonUp"));
    EXPECT_EQ(t.Count("SpinDown"), t.Count("SpinUp"));
    EXPECT_EQ(t.Count("HeadingDown"), t.Count("HeadingUp"));
    EXPECT_EQ(t.Count("Down"), t.Count("Up"));
    EXPECT_EQ(t.Events(), c.Events);
    EXPECT_EQ(g.Press.MouseStatus, msNone);
    EXPECT_FALSE(g.MouseCapture());
    EXPECT_EQ(g.SpinTimer, 0) << "a spin button repeats after its release";
    if (*c.Range) {
      std::string range = "-";
      if (g.SelectionKind == gsCellsSelected)
        range = t.Name(g.DisplayToDataCol(g.RangeLeft), g.DisplayToDataRow(g.RangeTop)) + "-" +
                t.Name(g.DisplayToDataCol(g.RangeRight), g.DisplayToDataRow(g.RangeBottom));
      EXPECT_EQ(range, c.Range);
    }
    EXPECT_TRUE((g.Update(), SurfaceMatchesRepaint(g)));
    EXPECT_MODEL_OK(g);
    // the keys reach the grid again
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&g, &esc);
    const int row = g.CurRow;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&g, &down);
    EXPECT_EQ(g.CurRow, row + 1) << "Down ignored after the gesture";
  }
}

// The handlers of the release itself (OnButtonClick, OnSpinButtonClick,
// OnHeadingUp, OnHeadingClick) may delete columns or rows too: the events
// after them still name the pressed item (-1 for an index whose item went)
// and the cell released on, never what took their place.
TEST(GestureUnderDeletion, AReleaseHandlerDeletesAnItem) {
  enum Deleter { buttonClick, spinClick, headingUp, headingClick };
  struct Case {
    const char* Name;
    Deleter By;
    Axis Deleted;
    Where Which;
    const char* Events;
  } cases[] = {
      {"ButtonClick, pressed row", buttonClick, rows, at,
       "ButtonDown B r4; ButtonClick B r4; ButtonUp B -"},
      {"ButtonClick, pressed column", buttonClick, cols, at,
       "ButtonDown B r4; ButtonClick B r4; ButtonUp - r4"},
      {"ButtonClick, row before", buttonClick, rows, before,
       "ButtonDown B r4; ButtonClick B r4; ButtonUp B r4"},
      {"SpinButtonClick, pressed row", spinClick, rows, at,
       "SpinDown B r4 up; Repeat B r4 up 1; SpinClick B r4 up; SpinUp B - up"},
      {"HeadingUp, pressed column", headingUp, cols, at, "HeadingDown B head; HeadingUp B head"},
      {"HeadingUp, column before", headingUp, cols, before,
       "HeadingDown B head; HeadingUp B head; HeadingClick B head; ClickCell B head-B head"},
      {"HeadingUp, column after", headingUp, cols, after,
       "HeadingDown B head; HeadingUp B head; HeadingClick B head; ClickCell B head-B head"},
      {"HeadingClick, pressed column", headingClick, cols, at,
       "HeadingDown B head; HeadingUp B head; HeadingClick B head"},
      {"HeadingClick, column before", headingClick, cols, before,
       "HeadingDown B head; HeadingUp B head; HeadingClick B head; ClickCell B head-B head"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    GestureGrid t;
    TtsGrid& g = t.g;
    auto log = [&t](const std::string& s) { t.events.push_back(s); };
    // only the handler under test deletes; the press's own events log
    g.OnMouseDown = nullptr;
    g.OnMouseUp = nullptr;
    g.OnButtonDown = [&](int col, int row) { log("ButtonDown " + t.Name(col, row)); };
    g.OnSpinButtonDown = [&](int col, int row, TtsSpinHalf) {
      log("SpinDown " + t.Name(col, row) + " up");
    };
    g.OnHeadingDown = [&](int col) { log("HeadingDown " + t.Name(col, 0)); };
    const int pressed = c.Deleted == cols ? 2 : 4;
    const int victim = c.Which == before ? 1 : c.Which == at ? pressed : pressed + 2;
    auto remove = [&g, &c, victim] {
      if (c.Deleted == cols)
        g.DeleteCols(victim, victim);
      else
        g.DeleteRows(victim, victim);
    };
    QPoint at;
    switch (c.By) {
      case buttonClick:
      case spinClick:
        g.Col(2)->SetButtonType(c.By == spinClick ? btVertSpin : btNormal);
        at = t.OnButton(2, 4);
        if (c.By == buttonClick)
          g.OnButtonClick = [&](int col, int row) {
            log("ButtonClick " + t.Name(col, row));
            remove();
          };
        else
          g.OnSpinButtonClick = [&](int col, int row, TtsSpinHalf) {
            log("SpinClick " + t.Name(col, row) + " up");
            remove();
          };
        break;
      case headingUp:
      case headingClick:
        g.HeadingButton = hbCell;
        at = t.Middle(2, 0);
        if (c.By == headingUp)
          g.OnHeadingUp = [&](int col, MouseButton) {
            log("HeadingUp " + t.Name(col, 0));
            remove();
          };
        else
          g.OnHeadingClick = [&](int col) {
            log("HeadingClick " + t.Name(col, 0));
            remove();
          };
        break;
    }
    t.Click(at);
    EXPECT_EQ(t.Events(), c.Events);
    EXPECT_EQ(g.Press.MouseStatus, msNone);
    EXPECT_EQ(g.SpinTimer, 0);
    EXPECT_TRUE((g.Update(), SurfaceMatchesRepaint(g)));
    EXPECT_MODEL_OK(g);
  }
}

namespace {
// A key to whatever has the focus (the grid or its editor).
void TypeKey(TtsGrid& g, int key, const char* text) {
  QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : &g;
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(text));
  QApplication::sendEvent(to, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(text));
  QApplication::sendEvent(to, &up);
  QCoreApplication::sendPostedEvents();
  g.Update();
}
}  // namespace

// Leaving an edited row for a press elsewhere asks OnEndRowEdit first, and
// moving the current cell fires OnRowChanged; a handler of either may
// delete rows (an empty row dropped, say). The press then goes on to the
// item it was made on, where that now stands, and starts nothing on an
// item that took the place of one that went.
TEST(GestureUnderDeletion, AHandlerDeletesRowsBeforeThePressMoves) {
  enum Press { cellPress, rowBarPress, rangePress };
  enum Handler { endRowEdit, rowChanged };
  struct Case {
    const char* Name;
    Press Kind;
    Handler By;
    int Victim;           // the data row the handler deletes
    const char* Current;  // the current cell after the press, by name
    const char* Range;    // the range after a range press ("-" none)
  } cases[] = {
      {"cell, the edited row", cellPress, endRowEdit, 2, "B r6", ""},
      {"cell, a row before", cellPress, endRowEdit, 1, "B r6", ""},
      {"cell, a row after", cellPress, endRowEdit, 8, "B r6", ""},
      {"row bar, the edited row", rowBarPress, endRowEdit, 2, "B r6", ""},
      {"range, the edited row", rangePress, endRowEdit, 2, "B r6", "B r6-B r6"},
      // the pressed row itself went: the press moves nowhere
      {"cell, the pressed row", cellPress, endRowEdit, 6, "B r2", ""},
      {"row bar, the pressed row", rowBarPress, endRowEdit, 6, "B r2", ""},
      {"range, the pressed row", rangePress, endRowEdit, 6, "B r2", "-"},
      // deleted as the current row changes: the current cell has moved
      // on already; the range starts on the pressed cell, or not at all
      {"range, OnRowChanged, the edited row", rangePress, rowChanged, 2, "B r6", "B r6-B r6"},
      {"range, OnRowChanged, a row before", rangePress, rowChanged, 1, "B r6", "B r6-B r6"},
      {"range, OnRowChanged, the pressed row", rangePress, rowChanged, 6, "B r7", "-"},
      {"cell, OnRowChanged, the edited row", cellPress, rowChanged, 2, "B r6", ""},
      {"row bar, OnRowChanged, the edited row", rowBarPress, rowChanged, 2, "B r6", ""},
      {"row bar, OnRowChanged, a row before", rowBarPress, rowChanged, 1, "B r6", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    GestureGrid t;
    TtsGrid& g = t.g;
    g.OnMouseDown = nullptr;
    g.RowSelectMode = rsMulti;
    t.Click(t.Middle(2, 2));
    TypeKey(g, Qt::Key_X, "x");
    ASSERT_TRUE(g.RowEditPending);
    bool armed = true;
    auto run = [&] {
      if (std::exchange(armed, false)) g.DeleteRows(c.Victim, c.Victim);
    };
    if (c.By == endRowEdit)
      g.OnEndRowEdit = [&](int, bool&) { run(); };
    else
      g.OnRowChanged = [&](int, int) { run(); };
    const QPoint at = c.Kind == rowBarPress  ? t.Middle(0, 6)
                      : c.Kind == rangePress ? t.LeftEdge(2, 6)
                                             : t.Middle(2, 6);
    t.Click(at);
    EXPECT_FALSE(armed) << "the handler ran";
    EXPECT_EQ(t.Name(g.CurDataCol, g.CurDataRow), c.Current);
    if (*c.Range) {
      std::string range = "-";
      if (g.SelectionKind == gsCellsSelected) {
        range = t.Name(g.DisplayToDataCol(g.RangeLeft), g.DisplayToDataRow(g.RangeTop)) + "-" +
                t.Name(g.DisplayToDataCol(g.RangeRight), g.DisplayToDataRow(g.RangeBottom));
        EXPECT_EQ(
            t.Name(g.DisplayToDataCol(g.RangeAnchorCol()), g.DisplayToDataRow(g.RangeAnchorRow())),
            c.Current)
            << "the anchor is the pressed cell";
      }
      EXPECT_EQ(range, c.Range);
    }
    if (c.Kind == rowBarPress && c.Victim != 6) {
      EXPECT_EQ(g.RowSelection.Count, 1);
      EXPECT_TRUE(g.RowSelection.IsSelected(g.CurRow)) << "the pressed row is selected";
    }
    EXPECT_EQ(g.Press.MouseStatus, msNone);
    EXPECT_TRUE((g.Update(), SurfaceMatchesRepaint(g)));
    EXPECT_MODEL_OK(g);
  }
}
