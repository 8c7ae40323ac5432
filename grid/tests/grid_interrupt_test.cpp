// Gestures interrupted while the left button is held: another button
// pressed and released, a wheel notch, a modal box shown by a handler,
// another window activated, the grid disabled by a handler, a release
// before the automatic scroll's first step; every gesture of the grid
// against each of them. Afterwards no
// operation is left running, the grid holds no mouse, every down event
// has its up event, keys reach the grid and the window looks as a full
// repaint draws it.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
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

struct HeldGrid : GridPointer {
  RecordingDevice device;
  TtsGrid g;
  uint32_t clock = 100000;
  std::vector<std::string> events;

  HeldGrid(int cols, int rows, int colWidth, int w, int h) : GridPointer(g, 0) {
    SetTickSource([this] { return clock; });
    WinControl::SetCursorPosProvider([this] { return CursorPos(); });
    beforePress = [this] { clock += 1000; };  // never the second press of a double click
    SetUpGrid(g, cols, rows, colWidth, 20, w, h);
    g.show();
    Activate();
    auto at = [](int c, int r) { return " " + std::to_string(c) + "," + std::to_string(r); };
    g.OnButtonDown = [=, this](int c, int r) { events.push_back("ButtonDown" + at(c, r)); };
    g.OnButtonUp = [=, this](int c, int r) { events.push_back("ButtonUp" + at(c, r)); };
    g.OnButtonClick = [=, this](int c, int r) { events.push_back("ButtonClick" + at(c, r)); };
  }
  ~HeldGrid() {
    SetTickSource({});
    WinControl::SetCursorPosProvider({});
  }
  void Activate() {
    g.activateWindow();
    g.setFocus();
    QApplication::processEvents();
  }

  QPoint Center(int c, int r) const {
    Rect rc = g.GetCellRect(c, r);
    return QPoint((rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2);
  }
  QPoint OnButton(int c, int r) {
    TtsCellDrawRecord rec;
    g.GetCellDrawInfo(c, r, rec, true);
    return QPoint(rec.ButtonRect.Right - 4, (rec.ButtonRect.Top + rec.ButtonRect.Bottom) / 2);
  }

  void DoubleDown(QPoint p) {
    clock += 1000;
    Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    clock += 10;
    Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
  }
  // The right button pressed and released while the left one stays down.
  void RightClickHeld(QPoint p) {
    Send(QEvent::MouseButtonPress, p, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    Send(QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::LeftButton);
  }
  void WheelNotch(QPoint p, int delta) {
    QWheelEvent e(QPointF(p), QPointF(g.mapToGlobal(p)), QPoint(), QPoint(0, delta), Qt::LeftButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&g, &e);
  }
  void Key(int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&g, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&g, &up);
  }
  void Wait(int ms) {
    clock += uint32_t(ms);
    g.AutoScroll.Tick();
  }
  std::string Events() {
    std::string all;
    for (const std::string& e : events) all += (all.empty() ? "" : "; ") + e;
    events.clear();
    return all;
  }
  ::testing::AssertionResult LooksRepainted() {
    g.Update();
    return SurfaceMatchesRepaint(g);
  }
  std::string Order(bool cols, int count) {
    std::string out;
    for (int p = 1; p <= count; ++p)
      out += (out.empty() ? "" : ",") +
             std::to_string(cols ? g.DisplayToDataCol(p) : g.DisplayToDataRow(p));
    return out;
  }
  std::string Selected(const TtsSelection& s) {
    std::string out;
    for (int p = s.First; p >= 1; p = s.NextSelected(p))
      out += (out.empty() ? "" : ",") + std::to_string(p);
    return out;
  }
  std::string Range() {
    if (g.SelectionKind != gsCellsSelected) return "none";
    return std::to_string(g.RangeLeft) + "," + std::to_string(g.RangeTop) + "-" +
           std::to_string(g.RangeRight) + "," + std::to_string(g.RangeBottom);
  }
};

// A modal box that a handler shows and the user closes again: the release
// of the held button happens while it is up, so the grid never gets it.
void ShowModalBox() {
  QDialog box;
  box.setModal(true);
  QTimer::singleShot(0, &box, [&box] { box.reject(); });
  box.exec();
}

}  // namespace

// Every gesture against every interruption. Each gesture is pressed, dragged
// once inside the grid, then interrupted and (where the release still
// comes) released at the same point. A second button pressed beside the
// left one only reports itself: it moves no current cell and clears no
// selection, so the held operation goes on as if it had not come. An operation that keeps the grid
// goes on to its usual result; one whose release was taken away keeps what a drag selected and
// drops a move or a resize; a held cell button goes up either way, clicked only by a release on it.
TEST(GridInterruptedGesture, EveryGestureAgainstEveryInterruption) {
  enum Gesture {
    rangeDrag,
    rowBarDrag,
    headingDrag,
    colMove,
    rowMove,
    borderResize,
    cellButton,
    headingButton
  };
  enum Interruption {
    secondButton,
    wheelNotch,
    modalBox,
    otherWindow,
    disabledByHandler,
    releaseBeforeLoop
  };
  const char* gestureNames[] = {
      "range drag", "row-bar drag",  "heading drag",      "column move",
      "row move",   "border resize", "cell-button press", "heading-button press"};
  const char* interruptionNames[] = {"a second button",
                                     "a wheel notch",
                                     "a modal box",
                                     "another window activated",
                                     "the grid disabled by a handler",
                                     "a release before the first loop pass"};
  for (int gi = rangeDrag; gi <= headingButton; ++gi) {
    for (int ii = secondButton; ii <= releaseBeforeLoop; ++ii) {
      const auto gesture = Gesture(gi);
      const auto interruption = Interruption(ii);
      SCOPED_TRACE(std::string(gestureNames[gi]) + " x " + interruptionNames[ii]);
      HeldGrid d(10, 12, 40, 260, 150);
      d.g.GridMode = gmEdit;
      d.g.ScrollSpeed = spHigh;
      d.g.ColMoving = true;
      d.g.RowMoving = true;
      d.g.Col(2)->SetButtonType(btNormal);
      d.g.Invalidate();
      d.g.Update();
      // the press, the one drag inside the grid, and where the pointer
      // leaves the view for the automatic scroll
      QPoint press, drag, beyond;
      const QPoint below(100, d.g.ClientHeight() + 5), rightOf(d.g.ClientWidth() + 5, 50);
      switch (gesture) {
        case rangeDrag:
          press = d.LeftEdge(2, 2), drag = d.Center(4, 4), beyond = below;
          break;
        case rowBarDrag:
          press = d.Center(0, 2), drag = d.Center(0, 4), beyond = below;
          break;
        case headingDrag:
          press = d.Center(2, 0), drag = d.Center(4, 0), beyond = rightOf;
          break;
        case colMove:
          // the view scrolled on, the column pressed is the one selected
          d.g.SetLeftCol(3);
          d.Click(d.Center(4, 0));
          press = d.Center(4, 0), drag = d.Center(5, 0), beyond = QPoint(2, 10);
          break;
        case rowMove:
          d.g.SetTopRow(3);
          d.Click(d.Center(0, 4));
          press = d.Center(0, 4), drag = d.Center(0, 5), beyond = QPoint(10, 2);
          break;
        case borderResize: {
          Rect rc = d.g.GetCellRect(3, 0);
          press = QPoint(rc.Right - 1, 5), drag = QPoint(rc.Right + 19, 5), beyond = rightOf;
          break;
        }
        case cellButton:
          d.Click(d.Center(2, 3));
          press = d.OnButton(2, 3), drag = press + QPoint(-1, 0), beyond = below;
          break;
        case headingButton:
          // the headings act as cells: a press holds the heading down
          d.g.SetHeadingButton(hbCell);
          d.g.OnHeadingDown = [&d](int c) {
            d.events.push_back("HeadingDown " + std::to_string(c));
          };
          d.g.OnHeadingUp = [&d](int c, MouseButton) {
            d.events.push_back("HeadingUp " + std::to_string(c));
          };
          d.g.OnHeadingClick = [&d](int c) {
            d.events.push_back("HeadingClick " + std::to_string(c));
          };
          press = d.Center(2, 0), drag = press + QPoint(1, 0), beyond = rightOf;
          break;
      }
      int wheelTurns = 0;
      d.g.OnMouseWheelDown = d.g.OnMouseWheelUp = [&wheelTurns](int, Point) {
        ++wheelTurns;
        return false;
      };
      d.events.clear();
      const int width3 = d.g.Col(3)->Width;
      const int top = d.g.TopRow();
      d.Down(press);
      ASSERT_NE(d.g.Press.MouseStatus, msNone);
      bool releaseComes = true;
      bool lost = false;
      QPoint releaseAt = drag;
      if (interruption == releaseBeforeLoop) {
        d.Drag(beyond);
        releaseAt = beyond;
      } else {
        bool armed = true;  // outlives the handler, which the drag below calls
        if (interruption == modalBox || interruption == disabledByHandler) {
          d.g.OnMouseMove = [&armed, &d, interruption](int, int, int) {
            if (!std::exchange(armed, false)) return;
            if (interruption == modalBox)
              ShowModalBox();
            else
              d.g.setEnabled(false);
          };
        }
        d.Drag(drag);
        d.g.OnMouseMove = nullptr;
        switch (interruption) {
          case secondButton:
            d.RightClickHeld(d.Center(6, 5));
            d.Drag(drag);
            break;
          case wheelNotch:
            d.WheelNotch(drag, -120);
            EXPECT_EQ(d.g.TopRow(), top) << "the wheel scrolled under the held press";
            EXPECT_EQ(wheelTurns, 1) << "the wheel's handler did not hear of the turn";
            d.Drag(drag);
            break;
          case modalBox:
            releaseComes = false;
            lost = true;
            break;
          case otherWindow: {
            QWidget other;
            other.resize(80, 60);
            other.show();
            other.activateWindow();
            QApplication::processEvents();
            lost = true;
            break;
          }
          case disabledByHandler:
            // enabled again before the release, which then clicks nothing
            lost = true;
            break;
          default:
            break;
        }
      }
      if (lost) {
        EXPECT_EQ(d.g.Press.MouseStatus, msNone) << "the operation outlived the lost mouse";
        EXPECT_FALSE(d.g.MouseCapture());
      }
      d.g.setEnabled(true);
      if (releaseComes) d.Up(releaseAt);
      d.Activate();
      EXPECT_EQ(d.g.Press.MouseStatus, msNone);
      EXPECT_FALSE(d.g.MouseCapture());
      EXPECT_FALSE(d.g.AutoScroll.Running());
      EXPECT_FALSE(d.g.Press.BandShown);
      // what the gesture left
      const bool inGrid = interruption != releaseBeforeLoop;
      switch (gesture) {
        case rangeDrag:
          if (inGrid) {
            EXPECT_EQ(d.Range(), "2,2-4,4");
          }
          break;
        case rowBarDrag:
          if (inGrid) {
            EXPECT_EQ(d.Selected(d.g.RowSelection), "2,3,4");
          }
          break;
        case headingDrag:
          if (inGrid) {
            EXPECT_EQ(d.Selected(d.g.ColSelection), "2,3,4");
          }
          break;
        case colMove:
          EXPECT_EQ(d.Order(true, 6), lost || !inGrid ? "1,2,3,4,5,6" : "1,2,3,5,4,6");
          break;
        case rowMove:
          EXPECT_EQ(d.Order(false, 6), lost || !inGrid ? "1,2,3,4,5,6" : "1,2,3,5,4,6");
          break;
        case borderResize:
          if (inGrid) {
            EXPECT_EQ(d.g.Col(3)->Width, lost ? width3 : width3 + 20);
          }
          break;
        case cellButton:
          // the button went down on data cell 2,3; the up event names it
          EXPECT_EQ(d.Events(), lost || !inGrid ? "ButtonDown 2,3; ButtonUp 2,3"
                                                : "ButtonDown 2,3; ButtonClick 2,3; ButtonUp 2,3");
          break;
        case headingButton:
          // released off the heading, or lost: up without a click
          EXPECT_EQ(d.Events(), lost || !inGrid ? "HeadingDown 2; HeadingUp 2"
                                                : "HeadingDown 2; HeadingUp 2; HeadingClick 2");
          break;
      }
      EXPECT_TRUE(d.LooksRepainted());
      EXPECT_MODEL_OK(d.g);
      // the keys work again: Escape leaves a selection, Down moves on
      d.Key(Qt::Key_Escape);
      const int row = d.g.CurRow;
      d.Key(Qt::Key_Down);
      EXPECT_EQ(d.g.CurRow, row + 1) << "Down ignored after the gesture";
      EXPECT_TRUE(d.LooksRepainted());
    }
  }
}

// The range's anchor is a cell of its own: a drag goes on from it whatever
// happened to the range meanwhile, and a range cleared under the held
// button stays cleared (nothing of it shows or answers as selected).
TEST(GridInterruptedGesture, RangeDragKeepsItsAnchor) {
  enum Meanwhile { rightClick, handlerSelectsRows, handlerClearsRange };
  struct Case {
    const char* Name;
    Meanwhile What;
    const char* Range;  // after the release
    const char* Rows;   // selected rows after the release
  } cases[] = {
      {"a right click on another cell", rightClick, "2,2-5,5", ""},
      {"a handler selects a row", handlerSelectsRows, "none", "1"},
      {"a handler clears the range", handlerClearsRange, "none", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    HeldGrid d(8, 12, 30, 300, 300);
    d.g.GridMode = gmEdit;
    d.Down(d.LeftEdge(2, 2));
    d.Drag(d.Center(4, 4));
    ASSERT_EQ(d.Range(), "2,2-4,4");
    bool armed = true;  // outlives the handler, which the drags below call
    if (c.What == rightClick) {
      d.RightClickHeld(d.Center(6, 6));
    } else {
      d.g.OnSelectChanged = [&](TtsSelectType, bool) {
        if (!std::exchange(armed, false)) return;
        if (c.What == handlerSelectsRows)
          d.g.SelectRows(1, 1, true);
        else
          d.g.ClearOtherSelections(0, true);
      };
      d.Drag(d.Center(5, 4));
    }
    d.Drag(d.Center(5, 5));
    d.Up(d.Center(5, 5));
    d.g.OnSelectChanged = nullptr;
    EXPECT_EQ(d.Range(), c.Range);
    EXPECT_EQ(d.Selected(d.g.RowSelection), c.Rows);
    // no cell outside what the status says is answered as selected
    for (int col = 1; col <= 8; ++col)
      for (int row = 1; row <= 12; ++row)
        EXPECT_EQ(d.g.IsCellSelected(col, row), d.g.RowSelection.IsSelected(row) ||
                                                    (d.g.SelectionKind == gsCellsSelected &&
                                                     col >= 2 && col <= 5 && row >= 2 && row <= 5))
            << col << "," << row;
    EXPECT_EQ(d.g.Press.MouseStatus, msNone);
    EXPECT_TRUE(d.LooksRepainted());
    EXPECT_MODEL_OK(d.g);
  }
}

// A wheel notch is a mouse message: it ends the automatic scroll of every
// operation that scrolls, and the view stays where the loop left it.
TEST(GridInterruptedGesture, WheelEndsTheAutomaticScroll) {
  enum Gesture { rowBarDrag, headingDrag, rangeDrag, colMove, rowMove };
  const char* names[] = {"row-bar drag", "heading drag", "range drag", "column move", "row move"};
  for (int gi = rowBarDrag; gi <= rowMove; ++gi) {
    SCOPED_TRACE(names[gi]);
    HeldGrid d(10, 12, 40, 200, 150);
    d.g.ScrollSpeed = spHigh;
    d.g.ColMoving = d.g.RowMoving = true;
    const QPoint below(60, d.g.ClientHeight() + 5), rightOf(d.g.ClientWidth() + 5, 50);
    QPoint press, beyond;
    switch (Gesture(gi)) {
      case rowBarDrag:
        press = d.Center(0, 2), beyond = below;
        break;
      case headingDrag:
        press = d.Center(2, 0), beyond = rightOf;
        break;
      case rangeDrag:
        d.g.GridMode = gmEdit;
        press = d.LeftEdge(2, 2), beyond = below;
        break;
      case colMove:
        d.Click(d.Center(2, 0));
        press = d.Center(2, 0), beyond = QPoint(d.g.ClientWidth() + 5, 10);
        break;
      case rowMove:
        d.Click(d.Center(0, 2));
        press = d.Center(0, 2), beyond = QPoint(10, d.g.ClientHeight() + 5);
        break;
    }
    d.Down(press);
    d.Drag(beyond);
    ASSERT_TRUE(d.g.AutoScroll.Running());
    d.Wait(0);
    const int left = d.g.LeftCol(), top = d.g.TopRow();
    d.WheelNotch(beyond, 120);
    EXPECT_FALSE(d.g.AutoScroll.Running());
    for (int i = 0; i < 3; ++i) d.Wait(0);
    EXPECT_EQ(d.g.LeftCol(), left);
    EXPECT_EQ(d.g.TopRow(), top);
    d.Up(beyond);
    EXPECT_EQ(d.g.Press.MouseStatus, msNone);
    EXPECT_TRUE(d.LooksRepainted());
    EXPECT_MODEL_OK(d.g);
  }
}

// A double click on a column border restores the column's designed width
// at the release, also when the pointer moved before it.
TEST(GridInterruptedGesture, DoubleClickOnABorderRestoresTheDesignedWidth) {
  for (int moved : {0, 30, -10}) {
    SCOPED_TRACE(moved);
    HeldGrid d(6, 6, 40, 300, 150);
    Rect rc = d.g.GetCellRect(2, 0);
    // a mouse resize to 60 keeps the designed width 40
    d.Down(QPoint(rc.Right - 1, 5));
    d.Drag(QPoint(rc.Right + 19, 5));
    d.Up(QPoint(rc.Right + 19, 5));
    ASSERT_EQ(d.g.Col(2)->Width, 60);
    rc = d.g.GetCellRect(2, 0);
    const QPoint border(rc.Right - 1, 5);
    d.DoubleDown(border);
    d.Drag(border + QPoint(moved, 0));
    d.Up(border + QPoint(moved, 0));
    EXPECT_EQ(d.g.Col(2)->Width, 40);
    EXPECT_EQ(d.g.Press.MouseStatus, msNone);
    EXPECT_TRUE(d.LooksRepainted());
  }
}
