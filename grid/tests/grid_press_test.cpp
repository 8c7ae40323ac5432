// Presses delivered to the grid window as Qt mouse events: the selection,
// current cell, events and mouse status they leave in each area with each
// modifier and select mode (and the window as a full repaint would draw
// it), the cursor over each area, double clicks by the injected clock, and
// the model checker after every step.
#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>
#include "grid_model_check.h"
#include "grid_pointer.h"
#include "grid_view_oracle.h"
#include "input.h"

using namespace brimo;
using namespace brimo::test;

namespace {
// Four columns and ten rows in a window that shows them all.
struct PressGrid : GridPointer {
  RecordingDevice device;
  TtsGrid g;
  std::vector<std::string> events;
  uint32_t clock = 100000;

  PressGrid() : GridPointer(g, 0) {
    // every press a second after the one before: no double clicks unless asked
    SetTickSource([this] { return clock += 1000; });
    SetUpGrid(g, 4, 10, 30, 12, 200, 160);
    g.show();
    g.activateWindow();
    g.setFocus();
    auto log = [this](const std::string& s) { events.push_back(s); };
    g.OnSelectChanged = [log](TtsSelectType type, bool byUser) {
      log("Select" +
          std::string(type == pslRows   ? "Rows"
                      : type == pslCols ? "Cols"
                                        : "Range") +
          (byUser ? "" : "(code)"));
    };
    g.OnRowChanged = [log](int, int r) { log("Row" + std::to_string(r)); };
    g.OnColChanged = [log](int, int c) { log("Col" + std::to_string(c)); };
    g.OnMouseStatusChanged = [log](TtsMouseStatus, TtsMouseStatus s) {
      log("Status" + std::to_string(s));
    };
    g.OnClick = [log] { log("Click"); };
    g.OnDblClick = [log] { log("DblClick"); };
    g.OnClickCell = [log](int c0, int r0, int c1, int r1, TtsClickPosition p0,
                          TtsClickPosition p1) {
      log("ClickCell" + std::to_string(c0) + "," + std::to_string(r0) + "-" + std::to_string(c1) +
          "," + std::to_string(r1) + ":" + std::to_string(p0) + std::to_string(p1));
    };
    g.OnMouseDown = [log](MouseButton, int, int, int) { log("Down"); };
    g.OnMouseUp = [log](MouseButton, int, int, int) { log("Up"); };
  }
  ~PressGrid() { SetTickSource({}); }

  // "bar 3", "head 2", "corner", "cell 2 3", "edge 2 3" (a cell's left edge)
  QPoint At(const std::string& area) {
    std::istringstream in(area);
    std::string kind;
    int a = 0, b = 0;
    in >> kind >> a >> b;
    int c = kind == "bar" ? 0 : kind == "corner" ? 0 : a;
    int r = kind == "bar" ? a : kind == "head" || kind == "corner" ? 0 : b;
    Rect rc = g.GetCellRect(c, r);
    int x = kind == "edge" ? rc.Left + 1 : (rc.Left + rc.Right) / 2;
    return QPoint(x, (rc.Top + rc.Bottom) / 2);
  }

  void Press(const std::string& area, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QPoint p = At(area);
    Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
    Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
  }
  int CursorOver(const std::string& area) {
    Send(QEvent::MouseMove, At(area), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    return g.CursorShape();
  }

  static std::string List(const TtsSelection& s) {
    std::string out;
    for (int p = s.First; p >= 1; p = s.NextSelected(p))
      out += (out.empty() ? "" : ",") + std::to_string(p);
    return out;
  }
  std::string Range() const {
    if (g.SelectionKind != gsCellsSelected) return "";
    return std::to_string(std::min(g.RangeLeft, g.RangeRight)) + ".." +
           std::to_string(std::max(g.RangeLeft, g.RangeRight)) + "x" +
           std::to_string(std::min(g.RangeTop, g.RangeBottom)) + ".." +
           std::to_string(std::max(g.RangeTop, g.RangeBottom));
  }
  std::string Events() const {
    std::string out;
    for (const auto& e : events) out += (out.empty() ? "" : " ") + e;
    return out;
  }
};

enum PressMode { modeMulti, modeSingle, modeMoving, modeFixedRow };

void Apply(TtsGrid& g, PressMode m) {
  g.RowMoving = g.ColMoving = m == modeMoving;
  if (m == modeSingle) g.SetRowSelectMode(rsSingle);
  if (m == modeFixedRow) {  // row 1 frozen and not selectable
    g.FixedRowCount = 1;
    g.SelectFixed = false;
    g.Invalidate();  // the count is a plain field: the window learns of it here
    g.Update();
  }
}

constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kShiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
}  // namespace

TEST(GridPressMatrix, SelectionEventsAndStatusByAreaModifierAndMode) {
  struct Step {
    std::string Area;
    Qt::KeyboardModifiers Mods;
  };
  struct Case {
    const char* Name;
    PressMode Mode;
    std::vector<Step> Before;
    Step Press;
    const char *Rows, *Cols, *Range;
    int CurCol, CurRow;
    const char* Events;  // of the last press
  } cases[] = {
      {"bar plain",
       modeMulti,
       {},
       {"bar 3", {}},
       "3",
       "",
       "",
       1,
       3,
       "Status1 Row3 SelectRows Down Status0 Click ClickCell0,3-0,3:11 Up"},
      {"bar shift from a selected anchor",
       modeMulti,
       {{"bar 3", {}}},
       {"bar 6", kShift},
       "3,4,5,6",
       "",
       "",
       1,
       3,
       "Status1 SelectRows Down Status0 Click ClickCell0,6-0,6:11 Up"},
      {"bar ctrl adds",
       modeMulti,
       {{"bar 3", {}}},
       {"bar 6", kCtrl},
       "3,6",
       "",
       "",
       1,
       6,
       "Status1 Row6 SelectRows Down Status0 Click ClickCell0,6-0,6:11 Up"},
      {"bar shift+ctrl adds the span",
       modeMulti,
       {{"bar 3", {}}},
       {"bar 6", kShiftCtrl},
       "3,4,5,6",
       "",
       "",
       1,
       6,
       "Status1 Row6 SelectRows Down Status0 Click ClickCell0,6-0,6:11 Up"},
      {"bar ctrl on a selected row deselects it",
       modeMulti,
       {{"bar 3", {}}, {"bar 5", kCtrl}},
       {"bar 5", kCtrl},
       "3",
       "",
       "",
       1,
       5,
       "Status1 SelectRows Down Status0 Click ClickCell0,5-0,5:11 Up"},
      {"bar shift from an unselected anchor",
       modeMulti,
       {{"bar 3", {}}, {"bar 5", kCtrl}, {"bar 5", kCtrl}},
       {"bar 8", kShift},
       "",
       "",
       "",
       1,
       8,
       "Status1 Row8 SelectRows Down Status0 Click ClickCell0,8-0,8:11 Up"},
      {"bar shift+ctrl from an unselected anchor",
       modeMulti,
       {{"bar 3", {}}, {"bar 7", kCtrl}, {"bar 5", kCtrl}, {"bar 5", kCtrl}},
       {"bar 8", kShiftCtrl},
       "3",
       "",
       "",
       1,
       8,
       "Status1 Row8 SelectRows Down Status0 Click ClickCell0,8-0,8:11 Up"},
      {"bar shift with nothing selected",
       modeMulti,
       {},
       {"bar 4", kShift},
       "4",
       "",
       "",
       1,
       4,
       "Status1 Row4 SelectRows Down Status0 Click ClickCell0,4-0,4:11 Up"},
      {"heading plain",
       modeMulti,
       {},
       {"head 2", {}},
       "",
       "2",
       "",
       2,
       1,
       "Status2 Col2 SelectCols Down Status0 Click ClickCell2,0-2,0:00 Up"},
      {"heading shift",
       modeMulti,
       {{"head 1", {}}},
       {"head 3", kShift},
       "",
       "1,2,3",
       "",
       1,
       1,
       "Status2 SelectCols Down Status0 Click ClickCell3,0-3,0:00 Up"},
      {"heading ctrl",
       modeMulti,
       {{"head 1", {}}},
       {"head 3", kCtrl},
       "",
       "1,3",
       "",
       3,
       1,
       "Status2 Col3 SelectCols Down Status0 Click ClickCell3,0-3,0:00 Up"},
      {"heading shift+ctrl",
       modeMulti,
       {{"head 4", {}}},
       {"head 2", kShiftCtrl},
       "",
       "2,3,4",
       "",
       2,
       1,
       "Status2 Col2 SelectCols Down Status0 Click ClickCell2,0-2,0:00 Up"},
      {"bar after a column selection",
       modeMulti,
       {{"head 2", {}}},
       {"bar 4", {}},
       "4",
       "",
       "",
       2,
       4,
       "Status1 SelectCols Row4 SelectRows Down Status0 Click ClickCell0,4-0,4:11 Up"},
      {"corner selects all rows",
       modeMulti,
       {},
       {"corner", {}},
       "1,2,3,4,5,6,7,8,9,10",
       "",
       "",
       1,
       1,
       "Status4 SelectRows Status0 Down Click ClickCell0,0-0,0:22 Up"},
      {"cell edge starts a range",
       modeMulti,
       {},
       {"edge 2 2", {}},
       "",
       "",
       "2..2x2..2",
       2,
       2,
       "Status3 Col2 Row2 SelectRange Down Status0 Click ClickCell2,2-2,2:33 Up"},
      {"shift press extends the range",
       modeMulti,
       {{"edge 4 5", {}}},
       {"cell 2 2", kShift},
       "",
       "",
       "2..4x2..5",
       4,
       5,
       "Status3 SelectRange Down Status0 Click ClickCell2,2-2,2:33 Up"},
      {"edge of the one-cell range changes nothing",
       modeMulti,
       {{"edge 2 2", {}}},
       {"edge 2 2", {}},
       "",
       "",
       "2..2x2..2",
       2,
       2,
       "Status3 Down Status0 Click ClickCell2,2-2,2:33 Up"},
      // only Shift extends a range: a Ctrl press moves the current cell
      {"ctrl press in a cell with a range",
       modeMulti,
       {{"edge 2 2", {}}},
       {"cell 3 3", kCtrl},
       "",
       "",
       "",
       3,
       3,
       "Col3 Row3 SelectRange Down Click ClickCell3,3-3,3:33 Up"},
      {"bar after a range",
       modeMulti,
       {{"edge 2 2", {}}},
       {"bar 4", {}},
       "4",
       "",
       "",
       2,
       4,
       "Status1 SelectRange Row4 SelectRows Down Status0 Click ClickCell0,4-0,4:11 Up"},
      {"single: shift acts plain",
       modeSingle,
       {{"bar 3", {}}},
       {"bar 6", kShift},
       "6",
       "",
       "",
       1,
       6,
       "Status1 Row6 SelectRows Down Status0 Click ClickCell0,6-0,6:11 Up"},
      {"single: ctrl acts plain",
       modeSingle,
       {{"bar 3", {}}},
       {"bar 6", kCtrl},
       "6",
       "",
       "",
       1,
       6,
       "Status1 Row6 SelectRows Down Status0 Click ClickCell0,6-0,6:11 Up"},
      {"moving: plain press on a selected row starts a move",
       modeMoving,
       {{"bar 3", {}}},
       {"bar 3", {}},
       "3",
       "",
       "",
       1,
       3,
       "Status9 Down Status0 Up"},
      {"moving: shift press extends from the selected current row",
       modeMoving,
       {{"bar 3", {}}},
       {"bar 6", kShift},
       "3,4,5,6",
       "",
       "",
       1,
       3,
       "Status1 SelectRows Down Status0 Click ClickCell0,6-0,6:11 Up"},
      {"moving: a plain press on the selection moves nothing, shift extends from the current row",
       modeMoving,
       {{"bar 3", {}}, {"bar 5", kShift}, {"bar 4", {}}},
       {"bar 8", kShift},
       "3,4,5,6,7,8",
       "",
       "",
       1,
       3,
       "Status1 SelectRows Down Status0 Click ClickCell0,8-0,8:11 Up"},
      {"moving: ctrl press on a selected row toggles it",
       modeMoving,
       {{"bar 3", {}}},
       {"bar 3", kCtrl},
       "",
       "",
       "",
       1,
       3,
       "Status1 SelectRows Down Status0 Click ClickCell0,3-0,3:11 Up"},
      {"moving: plain press on a selected heading starts a move",
       modeMoving,
       {{"head 2", {}}},
       {"head 2", {}},
       "",
       "2",
       "",
       2,
       1,
       "Status10 Down Status0 Up"},
      {"fixed row that may not be selected",
       modeFixedRow,
       {},
       {"bar 1", {}},
       "",
       "",
       "",
       1,
       1,
       "Down Click ClickCell0,1-0,1:11 Up"},
      {"fixed row: the next one selects",
       modeFixedRow,
       {},
       {"bar 2", {}},
       "2",
       "",
       "",
       1,
       2,
       "Status1 Row2 SelectRows Down Status0 Click ClickCell0,2-0,2:11 Up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    PressGrid p;
    Apply(p.g, c.Mode);
    for (const Step& s : c.Before) {
      p.Press(s.Area, s.Mods);
      EXPECT_MODEL_OK(p.g);
    }
    p.events.clear();
    p.Press(c.Press.Area, c.Press.Mods);
    EXPECT_MODEL_OK(p.g);
    p.g.Update();
    EXPECT_TRUE(SurfaceMatchesRepaint(p.g));
    EXPECT_EQ(PressGrid::List(p.g.RowSelection), c.Rows);
    EXPECT_EQ(PressGrid::List(p.g.ColSelection), c.Cols);
    EXPECT_EQ(p.Range(), c.Range);
    EXPECT_EQ(p.g.CurCol, c.CurCol);
    EXPECT_EQ(p.g.CurRow, c.CurRow);
    EXPECT_EQ(p.Events(), c.Events);
    EXPECT_EQ(p.g.Press.MouseStatus, msNone);
  }
}

TEST(GridPressMatrix, CursorOverEachArea) {
  struct Case {
    const char* Name;
    PressMode Mode;
    const char* Select;  // pressed first, or ""
    const char* Area;
    int Cursor;
  } cases[] = {
      {"row bar", modeMulti, "", "bar 4", TtsBaseGrid::crRowSelect},
      {"heading", modeMulti, "", "head 2", TtsBaseGrid::crColSelect},
      {"top-left corner", modeMulti, "", "corner", crDefault},
      {"text cell with its editor", modeMulti, "", "cell 2 3", crIBeam},
      {"cell's left edge", modeMulti, "", "edge 2 3", TtsBaseGrid::crRangeSelect},
      {"selected row of a movable selection", modeMoving, "bar 4", "bar 4", crDefault},
      {"selected heading of a movable selection", modeMoving, "head 2", "head 2", crDefault},
      {"selected row without moving", modeMulti, "bar 4", "bar 4", TtsBaseGrid::crRowSelect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    PressGrid p;
    Apply(p.g, c.Mode);
    if (*c.Select) p.Press(c.Select);
    EXPECT_EQ(p.CursorOver(c.Area), c.Cursor);
  }
  PressGrid p;
  p.g.GridMode = gmBrowse;
  EXPECT_EQ(p.CursorOver("cell 2 3"), crDefault);
  p.g.SelectedAreaCursor = crCross;
  p.Press("edge 2 3");
  EXPECT_EQ(p.CursorOver("cell 2 3"), crCross);
}

// The top-left corner selects every visible data row, and deselects them
// when all are selected, in each grid mode: the insert row of an
// edit-insert grid is no data row and counts neither way, a hidden row is
// never selected. The insert row entered first is a data row until the
// Ctrl press leaves it untouched: it turns back into the insert row and
// its mark goes with the dropped row.
TEST(GridPressMatrix, TopLeftCornerTogglesAllRowsInEachMode) {
  enum Setup { asNew, rowHidden, insertRowEntered };
  struct Case {
    const char* Name;
    TtsGridMode Mode;
    Setup Before;
    const char* All;          // every visible data row
    const char* AllButThree;  // after a Ctrl press on row 3
    const char* AllAtEnd;     // every visible data row after that press
  } cases[] = {
      {"browse", gmBrowse, asNew, "1,2,3,4,5,6,7,8,9,10", "1,2,4,5,6,7,8,9,10",
       "1,2,3,4,5,6,7,8,9,10"},
      {"edit", gmEdit, asNew, "1,2,3,4,5,6,7,8,9,10", "1,2,4,5,6,7,8,9,10", "1,2,3,4,5,6,7,8,9,10"},
      {"edit-insert", gmEditInsert, asNew, "1,2,3,4,5,6,7,8,9,10", "1,2,4,5,6,7,8,9,10",
       "1,2,3,4,5,6,7,8,9,10"},
      {"edit-insert, row 5 hidden", gmEditInsert, rowHidden, "1,2,3,4,6,7,8,9,10",
       "1,2,4,6,7,8,9,10", "1,2,3,4,6,7,8,9,10"},
      {"edit-insert, insert row entered", gmEditInsert, insertRowEntered, "1,2,3,4,5,6,7,8,9,10,11",
       "1,2,4,5,6,7,8,9,10", "1,2,3,4,5,6,7,8,9,10"},
      {"list", gmListBox, asNew, "1,2,3,4,5,6,7,8,9,10", "1,2,4,5,6,7,8,9,10",
       "1,2,3,4,5,6,7,8,9,10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    PressGrid p;
    p.g.SetGridMode(c.Mode);
    if (c.Before == rowHidden) p.g.GridRows->EnsureRow(5)->SetVisible(false);
    if (c.Before == insertRowEntered) {
      p.Press("cell 2 11");
      ASSERT_EQ(p.g.Rows(), 11);
    }
    struct Step {
      const char* Area;
      Qt::KeyboardModifiers Mods;
      const char* Rows;
    } steps[] = {
        {"corner", {}, c.All},           {"corner", {}, ""},         {"corner", {}, c.All},
        {"bar 3", kCtrl, c.AllButThree}, {"corner", {}, c.AllAtEnd}, {"corner", {}, ""},
    };
    for (const Step& s : steps) {
      p.Press(s.Area, s.Mods);
      EXPECT_EQ(PressGrid::List(p.g.RowSelection), s.Rows) << s.Area;
      EXPECT_EQ(p.g.SelectionKind, *s.Rows ? gsRowsSelected : gsNone) << s.Area;
      EXPECT_EQ(p.g.Press.MouseStatus, msNone);
      EXPECT_MODEL_OK(p.g);
      p.g.Update();
      EXPECT_TRUE(SurfaceMatchesRepaint(p.g)) << s.Area;
    }
    EXPECT_EQ(p.g.Rows(), 10);
  }
}

// The insert row takes part in no row or range selection while the new
// row above it is pending: the cursor over it stays the grid's, and a press
// in its row bar only moves the current cell there.
TEST(GridPressMatrix, InsertRowWhileANewRowIsPending) {
  PressGrid p;
  p.g.SetGridMode(gmEditInsert);
  const int insert = p.g.RowCount() - 1;
  ASSERT_TRUE(p.g.IsInsertRowShown(insert));
  const std::string bar = "bar " + std::to_string(insert);
  const std::string edge = "edge 2 " + std::to_string(insert);
  EXPECT_EQ(p.CursorOver(bar), TtsBaseGrid::crRowSelect);
  EXPECT_EQ(p.CursorOver(edge), TtsBaseGrid::crRangeSelect);
  p.g.InsertPending = true;
  EXPECT_EQ(p.CursorOver(bar), crDefault);
  EXPECT_EQ(p.CursorOver(edge), crDefault);
  p.Press("bar 3");
  p.Press(bar);
  EXPECT_EQ(p.g.CurRow, insert);
  EXPECT_EQ(p.g.RowSelection.Count, 0);
  EXPECT_EQ(p.g.Press.MouseStatus, msNone);
  p.g.InsertPending = false;
  EXPECT_MODEL_OK(p.g);
}

// The last row in edit-insert mode stays the insert row for the row bar
// once it is entered: a press on its row bar starts no row move.
TEST(GridPressMatrix, TheEnteredInsertRowStartsNoRowMove) {
  PressGrid p;
  p.g.SetGridMode(gmEditInsert);
  p.g.SetRowSelectMode(rsNone);
  p.g.RowMoving = true;
  const std::string last = std::to_string(p.g.RowCount() - 1);
  p.Press("cell 2 " + last);
  ASSERT_EQ(p.g.CurRow, p.g.RowCount() - 1);
  ASSERT_FALSE(p.g.IsInsertRowShown(p.g.CurRow)) << "entered: a data row now";
  p.events.clear();
  p.Press("bar " + last);
  EXPECT_EQ(p.Events().find("Status" + std::to_string(msRowMove)), std::string::npos) << p.Events();
  EXPECT_EQ(p.g.Press.MouseStatus, msNone);
  EXPECT_MODEL_OK(p.g);
}

// The second press within the double-click time (by the window's clock)
// is a double click: OnDblClick fires and its release fires no click.
TEST(GridPressMatrix, DoubleClickByTheInjectedClock) {
  PressGrid p;
  p.g.GridMode = gmBrowse;  // no editor takes the presses or the double click
  p.g.OnDblClickCell = [&p](int c, int r, TtsClickPosition) {
    p.events.push_back("DblClickCell" + std::to_string(c) + "," + std::to_string(r));
  };
  QPoint at = p.At("cell 2 3");
  auto pressAt = [&](uint32_t tick) {
    p.clock = tick - 1000;  // the next reading gives tick
    p.Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    p.Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  };
  uint32_t t = 500000;
  pressAt(t);
  p.events.clear();
  pressAt(t + uint32_t(DoubleClickTime()) + 1);  // too late: a click
  EXPECT_EQ(p.Events(), "Down Click ClickCell2,3-2,3:33 Up");
  p.events.clear();
  pressAt(t + 2 * uint32_t(DoubleClickTime()));  // in time: a double click
  EXPECT_EQ(p.Events(), "DblClick DblClickCell2,3 Down Up");
  p.events.clear();
  pressAt(t + 2 * uint32_t(DoubleClickTime()) + 10);  // the third press starts over
  EXPECT_EQ(p.Events(), "Down Click ClickCell2,3-2,3:33 Up");
}

// A press in the heading released over a data cell reports both positions.
TEST(GridPressMatrix, ClickCellCarriesBothPositions) {
  PressGrid p;
  p.g.ColSelectMode = csNone;  // the heading press selects nothing, only moves the column
  p.g.ColMoving = false;
  p.Send(QEvent::MouseButtonPress, p.At("head 3"), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  p.Send(QEvent::MouseButtonRelease, p.At("cell 2 4"), Qt::LeftButton, Qt::NoButton,
         Qt::NoModifier);
  EXPECT_EQ(p.Events(), "Col3 Down Click ClickCell3,0-2,4:03 Up");
  EXPECT_MODEL_OK(p.g);
}

// A heading that acts as a button: held down, it reports down; released on
// it, up and a click; the heading is drawn pressed only while held.
TEST(GridPressMatrix, HeadingButtonPressAndRelease) {
  PressGrid p;
  p.g.HeadingButton = hbCell;
  p.g.OnHeadingDown = [&p](int c) { p.events.push_back("HeadingDown" + std::to_string(c)); };
  p.g.OnHeadingUp = [&p](int c, MouseButton) {
    p.events.push_back("HeadingUp" + std::to_string(c));
  };
  p.g.OnHeadingClick = [&p](int c) { p.events.push_back("HeadingClick" + std::to_string(c)); };
  QPoint at = p.At("head 2");
  p.Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(p.g.Press.MouseStatus, msHeadingDown);
  EXPECT_TRUE(p.g.IsPressedWholeCell(2));
  EXPECT_EQ(p.g.ColSelection.Count, 0);
  p.Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  EXPECT_EQ(p.Events(),
            "Status12 HeadingDown2 Down HeadingUp2 HeadingClick2 Status0 Click "
            "ClickCell2,0-2,0:00 Up");
  EXPECT_FALSE(p.g.IsPressedWholeCell(2));
  p.g.Update();
  EXPECT_TRUE(SurfaceMatchesRepaint(p.g));
}

// An error raised by a handler during a press passes on; the operation it
// began stays named until the release, which ends it and lets the mouse go.
TEST(GridPressMatrix, HandlerErrorDuringAPress) {
  PressGrid p;
  p.g.OnSelectChanged = [](int, bool) { throw std::runtime_error("handler failed"); };
  QPoint at = p.At("bar 3");
  EXPECT_THROW(p.g.MouseDown(mbLeft, ssLeft, at.x(), at.y()), std::runtime_error);
  EXPECT_EQ(p.g.Press.MouseStatus, msRowSelect);
  EXPECT_TRUE(p.g.MouseCapture());
  p.g.OnSelectChanged = nullptr;
  p.g.MouseUp(mbLeft, 0, at.x(), at.y());
  EXPECT_EQ(p.g.Press.MouseStatus, msNone);
  EXPECT_FALSE(p.g.MouseCapture());
  EXPECT_MODEL_OK(p.g);
}
