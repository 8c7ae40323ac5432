// Keyboard navigation driven by key events sent to the grid's window: each
// case starts at a cell, presses one key and checks the current cell, the
// top row and the selected row, with the model checker after the step.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QKeyEvent>
#include <algorithm>
#include <string>
#include <vector>
#include "grid_model_check.h"
#include "grid_view_oracle.h"

using namespace brimo;
using namespace brimo::test;

namespace {
// 4 columns of 20 pixels, 20 rows of 10 under a 15-pixel heading; the
// window shows 5 rows whole. Column 3 and row 4 are read-only.
constexpr int kCols = 4, kRows = 20, kRowsShown = 5;
constexpr int kNoSelection = 0;

void SetUpNavGrid(TtsGrid& g) {
  SetUpGrid(g, kCols, kRows, 20, 10, 200, 15 + kRowsShown * 10 + 2);
  g.UpdateScrollBars();
  g.Col(3)->SetReadOnly(true);
  g.GridRows->EnsureRow(4)->SetReadOnly(true);
}

void Press(TtsGrid& g, int qtKey, Qt::KeyboardModifiers mods) {
  QKeyEvent down(QEvent::KeyPress, qtKey, mods);
  QCoreApplication::sendEvent(&g, &down);
  QKeyEvent up(QEvent::KeyRelease, qtKey, mods);
  QCoreApplication::sendEvent(&g, &up);
}

// Places the current cell and the view without going through the keys.
void Start(TtsGrid& g, int col, int row, int top) {
  g.SetTopRow(top);
  g.SetCurrentDisplayCell(col, row);
}

int SelectedRow(TtsGrid& g) {
  for (int r = 1; r <= g.Rows(); ++r)
    if (g.IsRowSelected(r)) return r;
  return kNoSelection;
}
}  // namespace

TEST(GridNavigate, KeysMoveTheCurrentCellAndTheView) {
  // ReadOnly1, ReadOnly4: column 1 or 4 read-only as well.
  enum Setup { EditGrid, NoWrap, NoSkip, RowsSelected, ListBox, InsertGrid, ReadOnly1, ReadOnly4 };
  struct Case {
    const char* Name;
    Setup Kind;
    int Col, Row, Top;
    int Key;
    Qt::KeyboardModifiers Mods;
    int WantCol, WantRow, WantTop, WantSelected;
  } cases[] = {
      {"down one row", EditGrid, 1, 1, 1, Qt::Key_Down, Qt::NoModifier, 1, 2, 1, kNoSelection},
      {"down skips the read-only row", EditGrid, 1, 3, 1, Qt::Key_Down, Qt::NoModifier, 1, 5, 1,
       kNoSelection},
      {"down past the view scrolls one row", EditGrid, 1, 5, 1, Qt::Key_Down, Qt::NoModifier, 1, 6,
       2, kNoSelection},
      {"down at the last row stays", EditGrid, 1, 20, 16, Qt::Key_Down, Qt::NoModifier, 1, 20, 16,
       kNoSelection},
      {"up skips the read-only row", EditGrid, 2, 5, 1, Qt::Key_Up, Qt::NoModifier, 2, 3, 1,
       kNoSelection},
      {"up above the view scrolls", EditGrid, 2, 6, 6, Qt::Key_Up, Qt::NoModifier, 2, 5, 5,
       kNoSelection},
      {"read-only rows entered without skipping", NoSkip, 1, 3, 1, Qt::Key_Down, Qt::NoModifier, 1,
       4, 1, kNoSelection},
      {"tab skips the read-only column", EditGrid, 2, 1, 1, Qt::Key_Tab, Qt::NoModifier, 4, 1, 1,
       kNoSelection},
      {"tab wraps to the next row", EditGrid, 4, 2, 1, Qt::Key_Tab, Qt::NoModifier, 1, 3, 1,
       kNoSelection},
      {"tab wraps over the read-only row", EditGrid, 4, 3, 1, Qt::Key_Tab, Qt::NoModifier, 1, 5, 1,
       kNoSelection},
      {"tab at the row's end without wrap", NoWrap, 4, 2, 1, Qt::Key_Tab, Qt::NoModifier, 4, 2, 1,
       kNoSelection},
      {"tab at the last cell stays", EditGrid, 4, 20, 16, Qt::Key_Tab, Qt::NoModifier, 4, 20, 16,
       kNoSelection},
      {"shift+tab wraps back", EditGrid, 1, 3, 1, Qt::Key_Backtab, Qt::ShiftModifier, 4, 2, 1,
       kNoSelection},
      {"enter moves on like tab", EditGrid, 2, 1, 1, Qt::Key_Return, Qt::NoModifier, 4, 1, 1,
       kNoSelection},
      {"right skips the read-only column", EditGrid, 2, 1, 1, Qt::Key_Right, Qt::NoModifier, 4, 1,
       1, kNoSelection},
      {"left", EditGrid, 4, 1, 1, Qt::Key_Left, Qt::NoModifier, 2, 1, 1, kNoSelection},
      {"page down", EditGrid, 1, 1, 1, Qt::Key_PageDown, Qt::NoModifier, 1, 6, 6, kNoSelection},
      {"page down at the last page keeps it full", EditGrid, 1, 14, 12, Qt::Key_PageDown,
       Qt::NoModifier, 1, 19, 16, kNoSelection},
      {"page down within the last page goes to the last row", EditGrid, 1, 17, 16, Qt::Key_PageDown,
       Qt::NoModifier, 1, 20, 16, kNoSelection},
      {"page down at the last row stays", EditGrid, 1, 20, 16, Qt::Key_PageDown, Qt::NoModifier, 1,
       20, 16, kNoSelection},
      {"page up", EditGrid, 1, 16, 12, Qt::Key_PageUp, Qt::NoModifier, 1, 11, 7, kNoSelection},
      {"page up near the top goes to the first row", EditGrid, 1, 3, 1, Qt::Key_PageUp,
       Qt::NoModifier, 1, 1, 1, kNoSelection},
      {"ctrl+end", EditGrid, 1, 1, 1, Qt::Key_End, Qt::ControlModifier, 4, 20, 16, kNoSelection},
      {"ctrl+home", EditGrid, 2, 18, 16, Qt::Key_Home, Qt::ControlModifier, 1, 1, 1, kNoSelection},
      {"ctrl+down", EditGrid, 2, 2, 1, Qt::Key_Down, Qt::ControlModifier, 2, 20, 16, kNoSelection},
      {"ctrl+up", EditGrid, 2, 18, 16, Qt::Key_Up, Qt::ControlModifier, 2, 1, 1, kNoSelection},
      {"ctrl+left", EditGrid, 4, 2, 1, Qt::Key_Left, Qt::ControlModifier, 1, 2, 1, kNoSelection},
      {"ctrl+home from a skipped cell before the first one stays", ReadOnly1, 1, 1, 1, Qt::Key_Home,
       Qt::ControlModifier, 1, 1, 1, kNoSelection},
      {"ctrl+home from a skipped cell in a later row goes back", ReadOnly1, 1, 3, 1, Qt::Key_Home,
       Qt::ControlModifier, 2, 1, 1, kNoSelection},
      {"ctrl+end from a skipped cell after the last one stays", ReadOnly4, 4, 20, 16, Qt::Key_End,
       Qt::ControlModifier, 4, 20, 16, kNoSelection},
      {"ctrl+left from a skipped cell goes on to the first one", ReadOnly1, 1, 2, 1, Qt::Key_Left,
       Qt::ControlModifier, 2, 2, 1, kNoSelection},
      {"ctrl+right skips the read-only last column", NoSkip, 1, 2, 1, Qt::Key_Right,
       Qt::ControlModifier, 4, 2, 1, kNoSelection},
      {"selected row follows down", RowsSelected, 1, 2, 1, Qt::Key_Down, Qt::NoModifier, 1, 3, 1,
       3},
      {"selected row follows a page down", RowsSelected, 1, 2, 1, Qt::Key_PageDown, Qt::NoModifier,
       1, 7, 6, 7},
      {"list grid selects the row it moves to", ListBox, 1, 2, 1, Qt::Key_Down, Qt::NoModifier, 1,
       3, 1, 3},
      {"a plain Home is left to the editor", EditGrid, 2, 2, 1, Qt::Key_Home, Qt::NoModifier, 2, 2,
       1, kNoSelection},
      {"ctrl+end brings the insert row into view below the last row", InsertGrid, 1, 1, 1,
       Qt::Key_End, Qt::ControlModifier, 4, 20, 17, kNoSelection},
      {"down onto the last row leaves the insert row below the view", InsertGrid, 1, 19, 15,
       Qt::Key_Down, Qt::NoModifier, 1, 20, 16, kNoSelection},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RecordingDevice device;
    TtsGrid g;
    SetUpNavGrid(g);
    if (c.Kind == NoWrap) g.TabRowWrap = false;
    if (c.Kind == NoSkip) g.SetSkipReadOnly(false);
    if (c.Kind == InsertGrid) g.SetGridMode(gmEditInsert);
    if (c.Kind == ReadOnly1) g.Col(1)->SetReadOnly(true);
    if (c.Kind == ReadOnly4) g.Col(4)->SetReadOnly(true);
    if (c.Kind == ListBox) {
      g.SetGridMode(gmListBox);
      g.SetRowSelectMode(rsSingle);
    }
    Start(g, c.Col, c.Row, c.Top);
    if (c.Kind == RowsSelected) g.SelectRowRange(c.Row, c.Row);
    Press(g, c.Key, c.Mods);
    EXPECT_EQ(g.CurCol, c.WantCol);
    EXPECT_EQ(g.CurRow, c.WantRow);
    EXPECT_EQ(g.TopRow(), c.WantTop);
    EXPECT_EQ(SelectedRow(g), c.WantSelected);
    EXPECT_MODEL_OK(g);
  }
}

// A refused leave check keeps the cell and the view, and the key is still
// taken: nothing moves until the handler lets go.
TEST(GridNavigate, RefusedLeaveKeepsTheCellAndTheView) {
  RecordingDevice device;
  TtsGrid g;
  SetUpNavGrid(g);
  Start(g, 1, 5, 1);
  bool allow = false;
  g.OnEndCellEdit = [&](int, int, bool& cancel) { cancel = !allow; };
  g.CellEditPending = g.RowEditPending = true;
  Press(g, Qt::Key_PageDown, Qt::NoModifier);
  Press(g, Qt::Key_Down, Qt::NoModifier);
  EXPECT_EQ(g.CurRow, 5);
  EXPECT_EQ(g.TopRow(), 1);
  allow = true;
  Press(g, Qt::Key_Down, Qt::NoModifier);
  EXPECT_EQ(g.CurRow, 6);
  EXPECT_MODEL_OK(g);
}

// A key pressed while the current cell is scrolled out of view first brings
// it back, columns only while a cell mode is on: a list box or a row
// selection brings back only the rows, for the vertical keys; the Ctrl
// jumps bring back neither axis they jump along.
TEST(GridNavigate, AKeyScrollsAnOutOfViewCellBackAlongTheAxesItMay) {
  enum Setup { EditGrid, ListBox, RowsSelected };
  struct Case {
    const char* Name;
    Setup Kind;
    int Key;
    Qt::KeyboardModifiers Mods;
    int WantLeft, WantTop, WantRow;
  } cases[] = {
      {"edit grid, Up: both back", EditGrid, Qt::Key_Up, Qt::NoModifier, 2, 1, 1},
      {"list box, Up: rows only", ListBox, Qt::Key_Up, Qt::NoModifier, 10, 1, 1},
      {"list box, Escape: neither", ListBox, Qt::Key_Escape, Qt::NoModifier, 10, 10, 2},
      {"rows selected, Up: rows only", RowsSelected, Qt::Key_Up, Qt::NoModifier, 10, 1, 1},
      {"edit grid, Ctrl+Up: columns only", EditGrid, Qt::Key_Up, Qt::ControlModifier, 2, 1, 1},
  };
  RecordingDevice device;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TtsGrid g;
    // 20 columns of 20 pixels and 20 rows of 10: 4 columns and 5 rows show
    SetUpGrid(g, 20, 20, 20, 10, 14 + 4 * 20 + 2, 15 + 5 * 10 + 2);
    g.UpdateScrollBars();
    if (c.Kind == ListBox) g.SetGridMode(gmListBox);
    g.SetCurrentDisplayCell(2, 2);
    if (c.Kind == RowsSelected) g.SelectRows(2, 2, true);
    g.SetLeftCol(10);
    g.SetTopRow(10);
    ASSERT_FALSE(g.CurrentCellVisible());
    Press(g, c.Key, c.Mods);
    EXPECT_EQ(g.LeftCol(), c.WantLeft);
    EXPECT_EQ(g.TopRow(), c.WantTop);
    EXPECT_EQ(g.CurRow, c.WantRow);
    EXPECT_MODEL_OK(g);
  }
}

// Scrolling the current cell back when nothing needs to scroll leaves the
// editor where it is; a fixed target row (column) brings the view back to
// the first scrollable row (column).
TEST(GridNavigate, ScrollingToTheCurrentOrAFixedCell) {
  RecordingDevice device;
  TtsGrid g;
  SetUpNavGrid(g);
  g.SetFixedRowCount(1);
  Start(g, 2, 6, 6);
  ASSERT_TRUE(g.CurrentCellVisible());
  g.ServiceLog.clear();
  g.ScrollToCurrentCell(true, true);
  EXPECT_EQ(g.TopRow(), 6);
  EXPECT_EQ(g.ServiceLog, std::vector<std::string>{}) << "the editor stays as it is";
  // the fixed row 1 made current from a scrolled view
  g.ScrollToCell(2, 1, 2, true, false, 0);
  EXPECT_EQ(g.CurRow, 1);
  EXPECT_EQ(g.TopRow(), g.FirstScrollableRow());
  // and a fixed target column to the first scrollable column
  g.SetFixedColCount(1);
  g.SetBounds(0, 0, 14 + 3 * 20, g.height());
  g.SetLeftCol(3);
  ASSERT_EQ(g.LeftCol(), 3);
  g.ScrollToCell(1, 1, 1, true, false, 0);
  EXPECT_EQ(g.CurCol, 1);
  EXPECT_EQ(g.LeftCol(), g.FirstScrollableCol());
  EXPECT_MODEL_OK(g);
}

// A scroll to a cell always hides the editor (forced, also where it was
// not placed); a move to another row that scrolls invalidates the old
// row's bar cell only when asked.
TEST(GridNavigate, ScrollingToACellInAnotherRowInvalidatesTheOldRowBarOnlyWhenAsked) {
  for (bool invalidateOldRowBar : {false, true}) {
    RecordingDevice device;
    TtsGrid g;
    SetUpNavGrid(g);
    Start(g, 2, 2, 1);
    g.Update();
    g.ServiceLog.clear();
    g.ScrollToCell(2, 12, 3, true, invalidateOldRowBar, 0);
    EXPECT_EQ(g.CurRow, 12);
    EXPECT_GT(g.TopRow(), 2);
    ASSERT_FALSE(g.ServiceLog.empty());
    EXPECT_EQ(g.ServiceLog.front(), "HideEditor " + std::to_string(int(heForced)));
    const bool barInvalidated = std::find(g.ServiceLog.begin(), g.ServiceLog.end(),
                                          "InvalidateCell 0 2") != g.ServiceLog.end();
    EXPECT_EQ(barInvalidated, invalidateOldRowBar);
    EXPECT_MODEL_OK(g);
  }
}

// A data cell left behind its display cell (set directly, as a caller
// walking the rows does) is taken again when that cell is made current.
TEST(GridNavigate, SettingTheCurrentDataCellTakesItAtTheSameDisplayCell) {
  RecordingDevice device;
  TtsGrid g;
  SetUpNavGrid(g);
  Start(g, 1, 5, 1);
  g.CurDataRow = 7;
  g.SetCurrentDataCell(1, 5);
  EXPECT_EQ(g.CurRow, 5);
  EXPECT_EQ(g.CurDataRow, 5);
  EXPECT_MODEL_OK(g);
}
