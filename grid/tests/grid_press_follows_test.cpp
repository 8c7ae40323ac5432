// A mouse gesture whose pressed item is moved, reordered, sorted, hidden or
// made read-only by a handler, or left by a key, before the release: the
// press keeps naming its item. Only the pressed cell's value changes, every
// down gets one up, down, click and up name the pressed item where it now
// is, and the window equals a repaint. Events are logged by the items' own
// names (the column's heading, a row's name in the last column), so an
// event naming whatever took the pressed item's position shows at once.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "grid_model_check.h"
#include "TSEditAdapters.h"
#include "TSGridEditBox.h"
#include "grid_pointer.h"
#include "grid_press_log.h"
#include "grid_view_oracle.h"
#include "input.h"
#include "stream.h"

using namespace brimo;
using namespace brimo::test;

namespace {
constexpr int kCols = 6, kRows = 10;
constexpr int kPressedCol = 2, kPressedRow = 3;  // B r3

// Six columns A..F of 40 pixels, ten rows r1..r10 of 16, all in view; the
// cells of A..E hold 100c + r as text, F the rows' names.
struct PressGrid : LoggedPressGrid {
  PressGrid() : LoggedPressGrid(kCols, kRows, 330, 220, 3) {
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c < kCols; ++c)
        g.SetCellValue(c, r, Variant::FromString(std::to_string(100 * c + r)));
    g.Update();
  }
  // Every stored value of A..E by data cell, the edit in progress included.
  std::vector<std::string> Values() {
    std::vector<std::string> out;
    for (int c = 1; c < kCols; ++c)
      for (int r = 1; r <= kRows; ++r) {
        bool current = c == g.CurDataCol && r == g.CurDataRow && g.CellEditPending;
        out.push_back(current ? g.CurrentCell->GetValue().ToString()
                              : g.CellValue(c, r).ToString());
      }
    return out;
  }
};

enum Gesture {
  cellButton,
  spinHold,
  headingPress,
  rangeDrag,
  rowBarDrag,
  colMove,
  rowMove,
  borderResize
};
enum Change {
  keyDown,
  keyRight,
  keyTab,
  keyPageDown,
  reorderCols,
  reorderRows,
  moveCols,
  moveRows,
  sortRows,
  hideCol,
  hideRow,
  readOnly
};
const char* const kGestureNames[] = {"cell button", "spin hold",    "heading press",
                                     "range drag",  "row-bar drag", "column move",
                                     "row move",    "border resize"};
const char* const kChangeNames[] = {"Down",
                                    "Right",
                                    "Tab",
                                    "PageDown",
                                    "SetDataToDisplayCol(1, last)",
                                    "SetDataToDisplayRow(1, last)",
                                    "MoveColsTo(2, 5)",
                                    "MoveRowsTo(3, 1)",
                                    "rows sorted in reverse",
                                    "pressed column hidden",
                                    "pressed row hidden",
                                    "pressed column read-only"};

void Apply(PressGrid& t, Change change) {
  TtsGrid& g = t.g;
  switch (change) {
    case keyDown:
      t.Key(Qt::Key_Down);
      break;
    case keyRight:
      t.Key(Qt::Key_Right);
      break;
    case keyTab:
      t.Key(Qt::Key_Tab);
      break;
    case keyPageDown:
      t.Key(Qt::Key_PageDown);
      break;
    case reorderCols:
      g.SetDataToDisplayCol(1, kCols);
      break;
    case reorderRows:
      g.SetDataToDisplayRow(1, kRows);
      break;
    case moveCols:
      g.MoveColsTo(2, 5);
      break;
    case moveRows:
      g.MoveRowsTo(3, 1);
      break;
    case sortRows:
      for (int d = 1; d <= kRows; ++d) g.SetDataToDisplayRow(kRows + 1 - d, d);
      break;
    case hideCol:
      g.Col(kPressedCol)->SetVisible(false);
      break;
    case hideRow:
      g.SetRowVisible(kPressedRow, false);
      break;
    case readOnly:
      g.Col(kPressedCol)->SetReadOnly(true);
      break;
  }
}
bool IsKey(Change c) { return c <= keyPageDown; }
}  // namespace

// Every gesture against every change made while the button is held (a key
// pressed, or a handler: OnMouseDown, and for a button or heading press also
// its own down event), released where it was pressed (after a drag where
// the gesture drags).
TEST(PressFollowsItsItem, EveryGestureAgainstEveryChange) {
  for (int gi = cellButton; gi <= borderResize; ++gi)
    for (int ci = keyDown; ci <= readOnly; ++ci)
      for (bool inDownEvent : {false, true}) {
        const auto gesture = Gesture(gi);
        const auto change = Change(ci);
        const bool hasDownEvent =
            gesture == cellButton || gesture == spinHold || gesture == headingPress;
        if (inDownEvent && (IsKey(change) || !hasDownEvent)) continue;
        SCOPED_TRACE(std::string(kGestureNames[gi]) + ", " + kChangeNames[ci] +
                     (inDownEvent ? " (from the down event)" : ""));
        PressGrid t;
        t.inDownEvent = inDownEvent;
        TtsGrid& g = t.g;
        const bool onButton = gesture == cellButton || gesture == spinHold;
        if (onButton) {
          // B and C carry the button, so that a key moving right lands on one
          const TtsButtonType type = gesture == spinHold ? btVertSpin : btNormal;
          g.Col(2)->SetButtonType(type);
          g.Col(3)->SetButtonType(type);
          g.SetCurrentDisplayCell(kPressedCol, kPressedRow);
          g.Update();
        }
        g.HeadingButton = hbCell;
        g.ColMoving = g.RowMoving = true;
        g.ResizeColsInGrid = true;
        g.ResizeCols = rcSingle;
        std::string pressedName = "B r3";
        QPoint down, to;
        switch (gesture) {
          case cellButton:
          case spinHold:
            down = to = t.OnButton(kPressedCol, kPressedRow);
            break;
          case headingPress:
            down = to = t.Middle(kPressedCol, 0);
            pressedName = "B head";
            break;
          case rangeDrag:
            down = t.LeftEdge(kPressedCol, kPressedRow);
            to = t.Middle(4, 6);
            break;
          case rowBarDrag:
            down = t.Middle(0, kPressedRow);
            to = t.Middle(0, 6);
            pressedName = "bar r3";
            break;
          case colMove:
          case rowMove: {
            g.HeadingButton = hbButton;
            const bool cols = gesture == colMove;
            down = cols ? t.Middle(kPressedCol, 0) : t.Middle(0, kPressedRow);
            to = cols ? t.Middle(5, 0) : t.Middle(0, 7);
            t.Click(down);  // selects the item; the next press moves it
            t.events.clear();
            break;
          }
          case borderResize: {
            Rect rc = g.GetCellRect(kPressedCol, 0);
            down = QPoint(rc.Right - 1, rc.Top + 5);
            to = down + QPoint(30, 0);
            break;
          }
        }
        const std::vector<std::string> before = t.Values();
        if (!IsKey(change)) t.duringPress = [&t, change] { Apply(t, change); };
        t.Down(down);
        if (gesture == colMove) {
          ASSERT_EQ(g.Press.MouseStatus, msColMove);
        } else if (gesture == rowMove) {
          ASSERT_EQ(g.Press.MouseStatus, msRowMove);
        } else if (gesture == borderResize) {
          ASSERT_EQ(g.Press.MouseStatus, msColResize);
        }
        if (IsKey(change)) Apply(t, change);
        // a held button is released on itself, where it now stands
        if (onButton && g.Col(kPressedCol)->Visible && g.GetRowVisible(kPressedRow))
          to = t.OnButton(g.DataToDisplayCol(kPressedCol), g.DataToDisplayRow(kPressedRow));
        t.Drag(to + QPoint(0, 1));
        for (int tick = 0; tick < 3; ++tick)
          if (g.SpinTimer != 0) g.SpinRepeatTick();
        t.Drag(to);
        t.Up(to);
        QApplication::processEvents();

        // only the pressed cell's value may change, and only by its spin
        const std::vector<std::string> after = t.Values();
        for (size_t k = 0; k < after.size(); ++k) {
          const int c = int(k) / kRows + 1, r = int(k) % kRows + 1;
          if (gesture == spinHold && c == kPressedCol && r == kPressedRow) {
            // the held upper half steps the pressed cell up, or, once the
            // current cell left it, leaves it
            EXPECT_TRUE(after[k] == before[k] || std::stoi(after[k]) > std::stoi(before[k]))
                << after[k];
            if (!IsKey(change) && change != hideCol && change != hideRow && change != readOnly) {
              EXPECT_NE(after[k], before[k]) << "the held spin button stepped nothing";
            }
            continue;
          }
          EXPECT_EQ(after[k], before[k]) << "cell " << t.Name(c, r) << " changed";
        }
        // every down has exactly one up
        for (const char* pair : {"Button", "Spin", "Heading"}) {
          std::string d = std::string(pair) + "Down", u = std::string(pair) + "Up";
          EXPECT_LE(t.Count(d), 1);
          EXPECT_EQ(t.Count(d), t.Count(u)) << pair;
        }
        EXPECT_EQ(t.Count("Down"), 1);
        EXPECT_EQ(t.Count("Up"), 1);
        // a release on the pressed cell, heading or row bar clicks once (a
        // button hidden or made read-only, or a heading that moved from
        // under the pointer, is released off it); a move or a resize clicks
        // nothing (checked below)
        const bool buttonGoneFromPointer =
            onButton && (change == hideCol || change == hideRow || change == readOnly);
        const bool headingGoneFromPointer =
            gesture == headingPress &&
            (change == reorderCols || change == moveCols || change == hideCol);
        if (gesture != colMove && gesture != rowMove && gesture != borderResize &&
            !buttonGoneFromPointer && !headingGoneFromPointer) {
          const char* click = gesture == cellButton     ? "ButtonClick"
                              : gesture == spinHold     ? "SpinClick"
                              : gesture == headingPress ? "HeadingClick"
                                                        : "ClickCell";
          EXPECT_EQ(t.Count(click), 1) << click;
        }
        // down, click and up name the pressed item; moves and resizes click
        // nothing
        for (const std::string& e : t.events) {
          if (e == "Down" || e == "Up") continue;
          if (e.rfind("ClickCell ", 0) == 0) {
            EXPECT_FALSE(gesture == colMove || gesture == rowMove || gesture == borderResize) << e;
            EXPECT_EQ(e.substr(10, pressedName.size() + 1), pressedName + "-") << e;
            continue;
          }
          EXPECT_EQ(LoggedPressGrid::ItemOf(e), pressedName) << e;
        }
        if (onButton) {
          EXPECT_EQ(t.Count(gesture == spinHold ? "SpinDown" : "ButtonDown"), 1);
        }
        if (gesture == headingPress) {
          EXPECT_EQ(t.Count("HeadingDown"), 1);
        }
        // the held border resizes its own column and no other (taking the
        // line wherever the column now starts)
        if (gesture == borderResize) {
          if (change <= keyPageDown) {
            EXPECT_EQ(g.Col(kPressedCol)->Width, 70);
          }
          for (int c = 1; c <= kCols; ++c)
            if (c != kPressedCol) {
              EXPECT_EQ(g.Col(c)->Width, 40) << t.Name(c, 0);
            }
        }
        // a move carries the pressed item onto the target under the pointer
        if ((gesture == colMove || gesture == rowMove) && change != hideCol && change != hideRow) {
          if (gesture == colMove) {
            EXPECT_EQ(g.DataToDisplayCol(kPressedCol), 5);
          } else {
            EXPECT_EQ(g.DataToDisplayRow(kPressedRow), 7);
          }
        }
        EXPECT_EQ(g.Press.MouseStatus, msNone);
        EXPECT_FALSE(g.MouseCapture());
        EXPECT_EQ(g.SpinTimer, 0);
        g.Update();
        EXPECT_TRUE(SurfaceMatchesRepaint(g));
        EXPECT_MODEL_OK(g);
      }
}

// Escape cancels a move or a border resize; the release that follows still
// ends the press that began it and clicks nothing (no OnClick, no
// OnClickCell), as a release after a completed move or resize. A selection
// drag that Escape undid still clicks at its release.
TEST(PressFollowsItsItem, EscapeDuringAMoveOrResizeLeavesTheReleaseWithoutAClick) {
  enum Kind { colMoveEsc, rowMoveEsc, colBorderEsc, rowBorderEsc, rangeDragEsc };
  const struct {
    const char* Name;
    Kind How;
    const char* Events;
  } cases[] = {
      {"column move", colMoveEsc, "Down; Up"},
      {"row move", rowMoveEsc, "Down; Up"},
      {"column border", colBorderEsc, "Down; Up"},
      {"row border", rowBorderEsc, "Down; Up"},
      {"range drag (still clicks)", rangeDragEsc, "Down; Click; ClickCell B r3-D r6; Up"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    PressGrid t;
    TtsGrid& g = t.g;
    g.OnClick = [&t] { t.events.push_back("Click"); };
    g.ColMoving = g.RowMoving = true;
    g.ResizeColsInGrid = g.ResizeRowsInGrid = true;
    g.ResizeCols = rcSingle;
    g.ResizeRows = rrSingle;
    QPoint down, to;
    switch (c.How) {
      case colMoveEsc:
        down = t.Middle(2, 0);
        to = t.Middle(5, 0);
        t.Click(down);
        break;
      case rowMoveEsc:
        down = t.Middle(0, 3);
        to = t.Middle(0, 7);
        t.Click(down);
        break;
      case colBorderEsc: {
        Rect rc = g.GetCellRect(2, 0);
        down = QPoint(rc.Right - 1, rc.Top + 5);
        to = down + QPoint(30, 0);
        break;
      }
      case rowBorderEsc: {
        Rect rc = g.GetCellRect(0, 3);
        down = QPoint(rc.Left + 5, rc.Bottom - 1);
        to = down + QPoint(0, 20);
        break;
      }
      case rangeDragEsc:
        down = t.LeftEdge(2, 3);
        to = t.Middle(4, 6);
        break;
    }
    const std::string order = [&] {
      std::string o;
      for (int d = 1; d <= kCols; ++d) o += g.Col(g.DisplayToDataCol(d))->HeadingText;
      for (int d = 1; d <= kRows; ++d) o += std::to_string(g.DisplayToDataRow(d));
      return o;
    }();
    t.events.clear();
    t.Down(down);
    ASSERT_NE(g.Press.MouseStatus, msNone);
    t.Drag(to);
    t.Key(Qt::Key_Escape);
    EXPECT_EQ(g.Press.MouseStatus, msNone);
    t.Up(to);
    std::string all;
    for (const auto& e : t.events) all += (all.empty() ? "" : "; ") + e;
    EXPECT_EQ(all, c.Events);
    // the cancelled operation changed nothing
    std::string now;
    for (int d = 1; d <= kCols; ++d) now += g.Col(g.DisplayToDataCol(d))->HeadingText;
    for (int d = 1; d <= kRows; ++d) now += std::to_string(g.DisplayToDataRow(d));
    EXPECT_EQ(now, order);
    EXPECT_EQ(g.Col(2)->Width, 40);
    EXPECT_EQ(g.GetRowHeight(3), 16);
    EXPECT_FALSE(g.MouseCapture());
    g.Update();
    EXPECT_TRUE(SurfaceMatchesRepaint(g));
  }
}

// A drag that selects from its pressed item (a range from the pressed cell,
// rows from the pressed row, carried on past the edge by the automatic
// scroll) while a handler of its press reorders, moves or adds columns or
// rows, or moves the current cell: the pressed cell stays the range's
// anchor (and the current cell, unless a handler moved that), and the
// selection spans it and the item under the pointer.
TEST(PressFollowsItsItem, ADragSelectsFromThePressedItemWhereverItWasMoved) {
  enum Drag { range, rowBar, autoScroll, rangeNoMove };
  const char* const dragNames[] = {"range drag", "row-bar drag", "automatic scroll",
                                   "range press released where it went down"};
  struct Reorder {
    const char* Name;
    std::function<void(TtsGrid&)> Apply;
  };
  const Reorder changes[] = {
      {"SetDataToDisplayCol(1, 6)", [](TtsGrid& g) { g.SetDataToDisplayCol(1, kCols); }},
      {"SetDataToDisplayRow(1, 10)", [](TtsGrid& g) { g.SetDataToDisplayRow(1, kRows); }},
      {"MoveColsTo(1, 4)", [](TtsGrid& g) { g.MoveColsTo(1, 4); }},
      {"MoveRowsTo(1, 5)", [](TtsGrid& g) { g.MoveRowsTo(1, 5); }},
      {"a column added before A",
       [](TtsGrid& g) {
         g.SetCols(g.ColCount());
         g.SetDataToDisplayCol(g.ColCount() - 1, 1);
       }},
      {"a row added before r1",
       [](TtsGrid& g) {
         g.SetRows(g.RowCount());
         g.SetDataToDisplayRow(g.RowCount() - 1, 1);
       }},
      {"the current cell moved to A r8", [](TtsGrid& g) { g.SetCurrentDataCell(1, 8); }},
  };
  for (int d = range; d <= rangeNoMove; ++d)
    for (const Reorder& change : changes) {
      SCOPED_TRACE(std::string(dragNames[d]) + ", " + change.Name);
      PressGrid t;
      TtsGrid& g = t.g;
      if (d == autoScroll) {
        g.SetRows(30);
        g.Update();
      }
      const QPoint down =
          d == rowBar ? t.Middle(0, kPressedRow) : t.LeftEdge(kPressedCol, kPressedRow);
      const QPoint to = d == rangeNoMove  ? down
                        : d == autoScroll ? QPoint(t.Middle(4, 6).x(), g.ClientHeight() + 5)
                        : d == rowBar     ? t.Middle(0, 6)
                                          : t.Middle(4, 6);
      t.duringPress = [&] { change.Apply(g); };
      t.Down(down);
      if (d != rangeNoMove) t.Drag(to);
      if (d == autoScroll) {
        ASSERT_TRUE(g.AutoScroll.Running());
        for (int i = 0; i < 3 && g.AutoScroll.Running(); ++i) {
          t.clock += 1000;
          g.AutoScroll.Tick();
        }
      }
      t.Up(to);
      const int pc = g.DataToDisplayCol(kPressedCol), pr = g.DataToDisplayRow(kPressedRow);
      const bool currentMoved = std::string(change.Name).rfind("the current cell", 0) == 0;
      if (!currentMoved) {
        EXPECT_EQ(g.CurRow, pr);
      }
      if (d == rowBar) {
        int uc = -1, ur = -1;
        g.MouseToCell(to.x(), to.y(), uc, ur);
        for (int p = 1; p < g.RowCount(); ++p)
          EXPECT_EQ(g.RowSelection.IsSelected(p), p >= std::min(pr, ur) && p <= std::max(pr, ur))
              << "row " << p;
        continue;
      }
      if (!currentMoved) {
        EXPECT_EQ(g.CurCol, pc);
      }
      ASSERT_EQ(g.SelectionKind, gsCellsSelected);
      EXPECT_EQ(g.RangeAnchorCol(), pc);
      EXPECT_EQ(g.RangeAnchorRow(), pr);
      EXPECT_LE(g.RangeLeft, pc);
      EXPECT_GE(g.RangeRight, pc);
      EXPECT_LE(g.RangeTop, pr);
      EXPECT_GE(g.RangeBottom, pr);
      if (d == range || d == rangeNoMove) {
        int uc = -1, ur = -1;
        g.MouseToCell(to.x(), to.y(), uc, ur);
        EXPECT_EQ(g.RangeLeft, std::min(pc, uc));
        EXPECT_EQ(g.RangeRight, std::max(pc, uc));
        EXPECT_EQ(g.RangeTop, std::min(pr, ur));
        EXPECT_EQ(g.RangeBottom, std::max(pr, ur));
      } else {
        EXPECT_GT(g.RangeBottom, 10);  // carried on past the window's last row
      }
    }
}

// A column or row move whose band is showing when the grid is painted anew
// under it (a cell repainted, the window resized, rows added, a column
// widened) or scrolled (a window too small for all columns and rows), then
// moved on and ended every way: the band is taken off where it was drawn,
// and the window equals a repaint.
TEST(PressFollowsItsItem, AMoveBandPaintedOverLeavesNothingOnTheWindow) {
  struct Repaint {
    const char* Name;
    std::function<void(TtsGrid&, bool cols)> Apply;
    bool SmallWindow = false;
  };
  const Repaint repaints[] = {
      {"cells repainted",
       [](TtsGrid& g, bool) {
         for (int c = 3; c <= 5; ++c)
           for (int r = 5; r <= 7; ++r) g.InvalidateCell(c, r);
       }},
      {"window resized", [](TtsGrid& g, bool) { g.SetBounds(0, 0, 320, 210); }},
      {"rows grown", [](TtsGrid& g, bool) { g.SetRows(12); }},
      {"a column widened", [](TtsGrid& g, bool) { g.Col(1)->SetWidth(46); }},
      {"the view scrolled by one",
       [](TtsGrid& g, bool cols) { cols ? g.SetLeftCol(2) : g.SetTopRow(2); }, true},
  };
  enum End { escape, onSource, onTarget };
  const char* const endNames[] = {"Escape then release", "released on the source",
                                  "released on a new target"};
  for (bool cols : {true, false})
    for (const Repaint& repaint : repaints)
      for (int end = escape; end <= onTarget; ++end) {
        SCOPED_TRACE(std::string(cols ? "column move, " : "row move, ") + repaint.Name + ", " +
                     endNames[end]);
        PressGrid t;
        TtsGrid& g = t.g;
        g.ColMoving = g.RowMoving = true;
        g.HeadingButton = hbButton;
        if (repaint.SmallWindow) g.SetBounds(0, 0, 230, 150);  // A..E and r1..r8 in view
        g.Invalidate();
        g.Update();
        auto at = [&](int p) { return cols ? t.Middle(p, 0) : t.Middle(0, p); };
        const QPoint source = at(cols ? 2 : 3);
        t.Click(source);
        t.Down(source);
        ASSERT_EQ(g.Press.MouseStatus, cols ? msColMove : msRowMove);
        t.Drag(at(cols ? 4 : 6));
        repaint.Apply(g, cols);
        g.Update();
        if (repaint.SmallWindow) {
          ASSERT_EQ(cols ? g.LeftCol() : g.TopRow(), 2);  // it did scroll
        }
        t.Drag(at(cols ? 5 : 7));
        if (end == escape) {
          t.Key(Qt::Key_Escape);
          t.Up(at(cols ? 5 : 7));
        } else {
          t.Drag(end == onSource ? source : at(cols ? 5 : 7));
          t.Up(end == onSource ? source : at(cols ? 5 : 7));
        }
        QApplication::processEvents();
        g.Update();
        EXPECT_EQ(g.Press.MouseStatus, msNone);
        EXPECT_TRUE(SurfaceMatchesRepaint(g));
      }
}

// An editor hidden keeping its cell (the cell is then drawn through it)
// after its look changed since the grid last painted under it (its
// selection collapsed, or the focus went to another field), and a press
// whose OnMouseDown takes the columns down to one and back (the editor's
// cell goes, its selected text was on the window): the window equals a
// repaint after the release and after the editor is hidden, in a window
// and in a dialog, in every mode.
TEST(PressFollowsItsItem, AnEditorHiddenKeepingItsCellLeavesNoOlderLook) {
  enum Change { selectionCollapses, focusGoes, colsOneAndBackOnPress };
  const char* const changeNames[] = {"the selection collapses", "the focus goes",
                                     "OnMouseDown sets Cols 1 and back"};
  for (int change = selectionCollapses; change <= colsOneAndBackOnPress; ++change)
    for (const GridHost& host : EveryGridHost()) {
      const bool edits = host.Edits();
      if (change != colsOneAndBackOnPress && !edits) continue;  // no editor to hide
      SCOPED_TRACE(std::string(changeNames[change]) + ", " + host.Name());
      std::unique_ptr<QWidget> window = host.MakeWindow();
      PressGrid t;
      TtsGrid& g = t.g;
      QLineEdit other(window.get());
      g.setParent(window.get());
      other.setGeometry(0, 240, 80, 20);
      window->resize(340, 270);
      window->show();
      QApplication::setActiveWindow(window.get());
      g.SetGridMode(host.Mode);
      g.setFocus();
      g.Update();
      t.Click(t.Middle(kPressedCol, kPressedRow));
      t.Click(t.Middle(kPressedCol, kPressedRow));
      TtsCustomGridControl* a = g.ActiveControl();
      if (edits) {
        ASSERT_TRUE(a && a->GetVisible());
        auto* box = dynamic_cast<TtsGridEditBox*>(a->Control.get());
        ASSERT_TRUE(box);
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        box->SelectAll();
        g.Invalidate();
        g.Update();
        if (change == focusGoes)
          other.setFocus();
        else if (change == selectionCollapses)
          box->SetSelLength(0);
      }
      if (change == colsOneAndBackOnPress) {
        t.duringPress = [&g] {
          g.SetCols(1);
          g.SetCols(kCols);
        };
        t.Click(t.Middle(kPressedCol, kPressedRow));
        QApplication::processEvents();
        g.Update();
        EXPECT_TRUE(SurfaceMatchesRepaint(g)) << "after the release";
      }
      g.HideEditor(heNormal);
      g.Update();
      EXPECT_TRUE(SurfaceMatchesRepaint(g));
      g.setParent(nullptr);
    }
}

// The cell range and its anchor are display positions: a column dragged by
// its heading, rows sorted or moved, columns moved or reordered, a layout
// loaded between a drag-selection and a Shift press leave both where they
// are, and Shift+click spans the anchor cell and the cell clicked (Shift
// with an arrow or Page Down leaves the range as it was). Selected B3..D6
// (range 2,3-4,6, anchor 2,3) in a grid without column selection.
TEST(PressFollowsItsItem, ShiftExtendsTheRangeFromItsAnchorCellAfterAReorder) {
  enum Act { shiftClick, shiftRight, shiftPageDown };
  const char* const actNames[] = {"Shift+click (5, 7)", "Shift+Right", "Shift+PageDown"};
  struct Reorder {
    const char* Name;
    std::function<void(PressGrid&, const std::string& layout)> Apply;
  };
  const Reorder changes[] = {
      {"column B dragged by its heading onto column 5",
       [](PressGrid& t, const std::string&) {
         t.Down(t.Middle(2, 0));
         t.Drag(t.Middle(4, 0));
         t.Drag(t.Middle(5, 0));
         t.Up(t.Middle(5, 0));
       }},
      {"rows sorted in reverse",
       [](PressGrid& t, const std::string&) {
         for (int d = 1; d <= kRows; ++d) t.g.SetDataToDisplayRow(kRows + 1 - d, d);
       }},
      {"MoveRowsTo(3, 9)", [](PressGrid& t, const std::string&) { t.g.MoveRowsTo(3, 9); }},
      {"MoveColsTo(2, 6)", [](PressGrid& t, const std::string&) { t.g.MoveColsTo(2, 6); }},
      {"SetDataToDisplayCol(2, 1)",
       [](PressGrid& t, const std::string&) { t.g.SetDataToDisplayCol(2, 1); }},
      {"a layout with B at column 5 loaded",
       [](PressGrid& t, const std::string& layout) {
         MemoryStream m(layout);
         t.g.LoadFromStream(m, true);
       }},
  };
  for (int a = shiftClick; a <= shiftPageDown; ++a)
    for (const Reorder& change : changes) {
      SCOPED_TRACE(std::string(change.Name) + ", " + actNames[a]);
      PressGrid t;
      TtsGrid& g = t.g;
      g.ColSelectMode = csNone;
      g.ColMoving = true;
      // the layout: this grid with B shown at column 5
      g.SetDataToDisplayCol(2, 5);
      MemoryStream saved;
      g.SaveToStream(saved, pkGrid | pkCols | pkRows, TtsResetGroups::All(), false);
      g.SetDataToDisplayCol(2, 2);
      g.Update();
      t.Down(t.LeftEdge(2, 3));
      t.Drag(t.Middle(3, 5));
      t.Drag(t.Middle(4, 6));
      t.Up(t.Middle(4, 6));
      ASSERT_EQ(g.SelectionKind, gsCellsSelected);
      ASSERT_EQ(std::vector<int>({g.RangeLeft, g.RangeTop, g.RangeRight, g.RangeBottom}),
                std::vector<int>({2, 3, 4, 6}));
      change.Apply(t, saved.Bytes());
      g.Update();
      // (a layout's reset step may have shrunk the range with the rows)
      const std::vector<int> before = {g.RangeLeft, g.RangeTop, g.RangeRight, g.RangeBottom};
      if (a == shiftClick) {
        t.Down(t.Middle(5, 7), Qt::ShiftModifier);
        t.Up(t.Middle(5, 7));
      } else {
        const int key = a == shiftRight ? Qt::Key_Right : Qt::Key_PageDown;
        QKeyEvent down(QEvent::KeyPress, key, Qt::ShiftModifier);
        QApplication::sendEvent(&g, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::ShiftModifier);
        QApplication::sendEvent(&g, &up);
      }
      g.Update();
      const std::vector<int> want = a == shiftClick ? std::vector<int>({2, 3, 5, 7}) : before;
      EXPECT_EQ(g.SelectionKind, gsCellsSelected);
      EXPECT_EQ(std::vector<int>({g.RangeLeft, g.RangeTop, g.RangeRight, g.RangeBottom}), want);
      EXPECT_EQ(g.RangeAnchorCol(), 2);
      EXPECT_EQ(g.RangeAnchorRow(), 3);
      EXPECT_TRUE(g.AnchorInRange());
      EXPECT_MODEL_OK(g);
      EXPECT_TRUE(SurfaceMatchesRepaint(g));
    }
}

// An edit ended by Tab, then F2 on the next cell (the editor there
// collapses its selection): the window equals a repaint, with no selection
// colour left under the editor, in a window and in a dialog.
TEST(PressFollowsItsItem, F2AfterAnEditEndedByTabLeavesNoSelectionColour) {
  for (const GridHost& host : EveryGridHost()) {
    if (!host.Edits()) continue;
    SCOPED_TRACE(host.Name());
    std::unique_ptr<QWidget> window = host.MakeWindow();
    PressGrid t;
    TtsGrid& g = t.g;
    g.setParent(window.get());
    window->resize(340, 240);
    window->show();
    QApplication::setActiveWindow(window.get());
    g.SetGridMode(host.Mode);
    g.SetCurrentDisplayCell(1, 2);
    g.setFocus();
    g.Update();
    auto focused = [&g]() -> QWidget* {
      QWidget* w = QApplication::focusWidget();
      return w ? w : &g;
    };
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(focused(), &x);
    QCoreApplication::sendPostedEvents();
    for (int key : {int(Qt::Key_Tab), int(Qt::Key_F2)}) {
      QWidget* w = focused();
      QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
      QApplication::sendEvent(w, &down);
      QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
      QApplication::sendEvent(w, &up);
      QCoreApplication::sendPostedEvents();
      g.Update();
    }
    EXPECT_EQ(g.CurCol, 2);
    EXPECT_EQ(g.CellValue(1, 2).ToString(), "x");
    EXPECT_MODEL_OK(g);
    EXPECT_TRUE(SurfaceMatchesRepaint(g));
  }
}

// A position enters the press record as it is made and follows removals
// from then on; as it goes it leaves the record, so that a later removal
// reaches only the positions that still are.
TEST(PressFollowsItsItem, APositionEntersTheRecordAndLeavesItAsItGoes) {
  TtsGrid g;
  g.SetCols(6);
  g.SetRows(4);
  const size_t held = g.Press.Positions.size();
  {
    TtsPressPos extra(g.Press.Positions, g, TtsAxis::Cols, puDisplay, -1);
    extra = 4;
    ASSERT_EQ(g.Press.Positions.size(), held + 1);
    g.DeleteCols(2, 2);
    EXPECT_EQ(int(extra), 3);
  }
  EXPECT_EQ(g.Press.Positions.size(), held);
  g.DeleteCols(2, 2);
  EXPECT_EQ(g.Cols(), 4);
  EXPECT_MODEL_OK(g);
}

// A range drag whose anchor cell a handler moved after the drag's last step
// ends with the anchor inside the range however it ends: released outside
// the window (no cell to span to) or the mouse taken away; the next
// Shift+click then spans from a cell of the range.
TEST(PressFollowsItsItem, ARangeDragEndsWithItsAnchorInTheRange) {
  for (bool lost : {false, true}) {
    SCOPED_TRACE(lost ? "the mouse taken away" : "released outside the window");
    PressGrid t;
    TtsGrid& g = t.g;
    t.Down(t.LeftEdge(2, 3));
    t.Drag(t.Middle(3, 5));
    t.Drag(t.Middle(4, 6));
    g.MoveColsTo(2, 6);  // a handler: the anchor's column, B, goes to 6
    if (lost)
      g.CaptureLost();
    else
      t.Up(QPoint(-5, t.Middle(4, 6).y()));
    g.Update();
    EXPECT_EQ(g.Press.MouseStatus, msNone);
    ASSERT_EQ(g.SelectionKind, gsCellsSelected);
    EXPECT_EQ(std::vector<int>({g.RangeLeft, g.RangeTop, g.RangeRight, g.RangeBottom}),
              std::vector<int>({2, 3, 4, 6}));
    EXPECT_TRUE(g.AnchorInRange());
    EXPECT_MODEL_OK(g);
  }
}
