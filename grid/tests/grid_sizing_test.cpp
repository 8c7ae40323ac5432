// Column and row sizing by mouse, through Qt mouse events on the grid
// window: where the border zones lie, the dotted XOR line on the window's
// surface (drawn, moved and erased), the size applied at the release for one
// column or row and for all, the designed size a double click on a border
// restores, the view origin after all rows change height and after the
// window grows, and the model checker after each.
#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <string>
#include <vector>
#include "grid_model_check.h"
#include "grid_pointer.h"
#include "grid_view_oracle.h"
#include "input.h"
#include "stream.h"
#include "TSGrid_persist.h"

using namespace brimo;
using namespace brimo::test;

namespace {
// Four columns of 30 behind the 14-pixel row bar (column borders at x 13,
// 43, 73, 103, 133) and rows of 12 under the 15-pixel heading (row borders
// at y 14, 26, 38, ...), in a window that shows them all.
struct SizingGrid : GridPointer {
  RecordingDevice device;
  TtsGrid g;
  uint32_t clock = 100000;
  std::vector<int> resized;  // data columns OnColResized reported

  explicit SizingGrid(int rows = 10) : GridPointer(g, 0) {
    // presses a second apart: no double click unless a test asks for one
    SetTickSource([this] { return clock += 1000; });
    SetUpGrid(g, 4, rows, 30, 12, 200, 160);
    g.show();
    g.activateWindow();
    g.setFocus();
    g.Update();
    g.OnColResized = [this](int c) { resized.push_back(c); };
  }
  ~SizingGrid() { SetTickSource({}); }

  void Press(int x, int y) { Down(QPoint(x, y)); }
  void Release(int x, int y) { Up(QPoint(x, y)); }
  // A press on a border, the line following the pointer to (x2, y2), the
  // release there.
  void Drag(int x1, int y1, int x2, int y2) {
    Press(x1, y1);
    g.MoveResizeLine(x2, y2);
    Release(x2, y2);
  }
  // Two presses within the double-click time, released where they were.
  void DoubleClick(int x, int y) {
    Press(x, y);
    Release(x, y);
    clock -= 1000 - 10;  // the next press 10 ms after this one
    Press(x, y);
    Release(x, y);
  }
  int Width(int dataCol) { return g.Col(dataCol)->Width; }
  std::vector<int> Widths() {
    std::vector<int> w;
    for (int c = 0; c <= 4; ++c) w.push_back(g.GetColWidth(c));
    return w;
  }
};

QImage ClientImage(TtsBaseGrid& g) {
  return g.Surface().copy(0, 0, g.ClientWidth(), g.ClientHeight());
}
}  // namespace

TEST(GridSizing, ResizeZonesByPointAndSettings) {
  enum Setup { plain, colsInGrid, rowsInGrid, noColSizing, noRowSizing };
  struct Case {
    const char* name;
    Setup setup;
    int x, y;
    int status, index;
  } cases[] = {
      {"heading, 2 left of column 1's border", plain, 41, 7, msColResize, 1},
      {"heading, on the border line", plain, 43, 7, msColResize, 1},
      {"heading, 1 right of the border", plain, 44, 7, msColResize, 1},
      {"heading, 2 right of the border", plain, 45, 7, msNone, -1},
      {"heading, 3 left of the border", plain, 40, 7, msNone, -1},
      {"heading, the last column's border", plain, 133, 7, msColResize, 4},
      {"cell on a column border, in-grid off", plain, 43, 30, msNone, -1},
      {"cell on a column border, in-grid on", colsInGrid, 43, 30, msColResize, 1},
      {"corner at the row bar's border", plain, 12, 7, msRowBarResize, 0},
      {"row bar, 2 above row 1's border", plain, 5, 24, msRowResize, 1},
      {"row bar, 2 below row 1's border", plain, 5, 28, msRowResize, 1},
      {"row bar, 3 below row 1's border", plain, 5, 29, msNone, -1},
      {"row bar at the heading's border", plain, 5, 14, msHeadingResize, 0},
      {"row bar just below the heading zone", plain, 5, 17, msNone, -1},
      {"cell on a row border, in-grid off", plain, 60, 26, msNone, -1},
      {"cell on a row border, in-grid on", rowsInGrid, 60, 26, msRowResize, 1},
      {"no column sizing, even in the heading", noColSizing, 43, 7, msNone, -1},
      {"no row sizing, even in the row bar", noRowSizing, 5, 26, msNone, -1},
  };
  for (const Case& k : cases) {
    SizingGrid s;
    TtsGrid& g = s.g;
    g.ResizeColsInGrid = k.setup == colsInGrid;
    g.ResizeRowsInGrid = k.setup == rowsInGrid;
    if (k.setup == noColSizing) g.ResizeCols = rcNone;
    if (k.setup == noRowSizing) g.ResizeRows = rrNone;
    int c = -1, r = -1;
    g.MouseToCell(k.x, k.y, c, r);
    g.Press.ResizeItem = -1;
    EXPECT_EQ(g.GetResizeZone(k.x, k.y, r, c), k.status) << k.name;
    EXPECT_EQ(g.Press.ResizeItem, k.index) << k.name;
    if (k.status != msNone) {
      EXPECT_EQ(g.Press.ResizeGrabOffset,
                g.Press.ResizeLinePos -
                    (k.status == msColResize || k.status == msRowBarResize ? k.x : k.y))
          << k.name;
      // the cursor over the zone is the split one of its direction
      bool columns = k.status == msColResize || k.status == msRowBarResize;
      EXPECT_EQ(g.GetMouseCursor(k.x, k.y, r, c), columns ? crHSplit : crVSplit) << k.name;
    }
  }
}

// The press on a border draws the dotted line over the border, a move puts
// it under the pointer, and every pixel it passed is back as it was; the
// release leaves the surface as a full repaint draws it.
TEST(GridSizing, XorLineDrawnMovedAndErased) {
  SizingGrid s;
  TtsGrid& g = s.g;
  const QImage before = ClientImage(g);
  s.Press(43, 7);
  ASSERT_EQ(g.Press.MouseStatus, msColResize);
  QImage shown = ClientImage(g);
  // every other pixel of x 43 changed, down to the last row's bottom only
  const int gridBottom = 15 + 10 * 12;
  for (int y = 0; y < g.ClientHeight(); ++y) {
    bool changed = shown.pixel(43, y) != before.pixel(43, y);
    EXPECT_EQ(changed, y % 2 == 1 && y < gridBottom) << "y " << y;
  }
  // and nothing else did
  QImage rest = shown;
  for (int y = 0; y < g.ClientHeight(); ++y) rest.setPixel(43, y, before.pixel(43, y));
  EXPECT_EQ(rest, before);

  g.MoveResizeLine(60, 7);
  QImage moved = ClientImage(g);
  EXPECT_EQ(moved.copy(43, 0, 1, g.ClientHeight()), before.copy(43, 0, 1, g.ClientHeight()));
  EXPECT_NE(moved.pixel(60, 1), before.pixel(60, 1));
  EXPECT_EQ(moved.pixel(60, 2), before.pixel(60, 2));

  // Escape's ending only takes the line away
  g.FinishResize(msColResize, 60, 7, TtsBaseGrid::reCancel);
  EXPECT_EQ(ClientImage(g), before);
  EXPECT_EQ(s.Width(1), 30);
  s.Release(60, 7);  // the operation ended above: the status was still held
  EXPECT_MODEL_OK(g);
}

TEST(GridSizing, ReleaseCommitsOneOrAll) {
  struct Case {
    const char* name;
    TtsResizeCols mode;
    int toX;
    std::vector<int> widths;  // display columns 0..4 after the release
    int defaultWidth;
  } cases[] = {
      {"one column", rcSingle, 90, {14, 30, 47, 30, 30}, 64},
      {"released where it was", rcSingle, 73, {14, 30, 30, 30, 30}, 64},
      {"left of the column's left edge: nothing", rcSingle, 40, {14, 30, 30, 30, 30}, 64},
      {"beyond the window: up to the client width", rcSingle, 400, {14, 30, 0, 30, 30}, 64},
      {"all columns", rcAll, 90, {14, 47, 47, 47, 47}, 47},
  };
  for (const Case& k : cases) {
    SizingGrid s;
    TtsGrid& g = s.g;
    g.ResizeCols = k.mode;
    std::vector<int> want = k.widths;
    if (want[2] == 0) want[2] = g.ClientWidth() - 44 + 1;
    s.Drag(73, 7, k.toX, 7);
    EXPECT_EQ(s.Widths(), want) << k.name;
    EXPECT_EQ(s.Width(2), want[2]) << k.name;
    EXPECT_EQ(g.DefaultColWidth(), k.defaultWidth) << k.name;
    // the designed widths stay: the column's own and the default
    EXPECT_EQ(g.Col(2)->BaseWidth, 30) << k.name;
    EXPECT_EQ(g.InitialDefaultColWidth, 64) << k.name;
    EXPECT_EQ(g.Press.MouseStatus, msNone) << k.name;
    EXPECT_TRUE(SurfaceMatchesRepaint(g)) << k.name;
    EXPECT_MODEL_OK(g) << k.name;
  }
}

TEST(GridSizing, RowsHeadingAndRowBarCommit) {
  {
    SizingGrid s;  // rrAll by default: every row takes the new height
    s.Drag(5, 26, 5, 40);
    EXPECT_EQ(s.g.DefaultRowHeight(), 26);
    EXPECT_EQ(s.g.GetRowHeight(7), 26);
    EXPECT_EQ(s.g.GetHeadingHeight(), 15);
    EXPECT_EQ(s.g.InitialDefaultRowHeight, 12);
    EXPECT_MODEL_OK(s.g);
  }
  {
    SizingGrid s;
    s.g.ResizeRows = rrSingle;
    s.Drag(5, 38, 5, 30);  // row 2 (27..38) to 4 pixels
    EXPECT_EQ(s.g.GetRowHeight(2), 4);
    EXPECT_EQ(s.g.GetRowHeight(3), 12);
    EXPECT_EQ(s.g.GridRows->GetRowBaseHeight(2), 12);
    EXPECT_MODEL_OK(s.g);
  }
  {
    SizingGrid s;
    s.Drag(5, 14, 5, 29);  // the heading to 30
    EXPECT_EQ(s.g.GetHeadingHeight(), 30);
    EXPECT_EQ(s.g.GetRowHeight(0), 30);
    EXPECT_EQ(s.g.DesignHeadingHeight, 15);
    s.Drag(13, 7, 25, 7);  // the row bar to 26
    EXPECT_EQ(s.g.GetRowBarWidth(), 26);
    EXPECT_EQ(s.g.GetColWidth(0), 26);
    EXPECT_EQ(s.g.DesignRowBarWidth, 14);
    // a later bulk change keeps the sizes the mouse gave
    s.g.SetDefaultColWidth(40);
    EXPECT_EQ(s.g.GetColWidth(0), 26);
    EXPECT_MODEL_OK(s.g);
  }
}

// A double click on a border, released without moving, restores the
// designed size: the column's own, the designed default for all, the
// designed row-bar width.
TEST(GridSizing, DoubleClickRestoresTheDesignedSize) {
  struct Case {
    const char* name;
    TtsResizeCols mode;
    int fromX, toX;                  // the drag that changes the size first
    int borderX;                     // where the border is then
    std::vector<int> afterDblClick;  // display columns 0..4
  } cases[] = {
      {"one column", rcSingle, 73, 90, 90, {14, 30, 30, 30, 30}},
      // every column 47 wide: column 2's border is at 14 + 2 * 47 - 1
      {"all columns: the designed default", rcAll, 73, 90, 107, {14, 64, 64, 64, 64}},
      {"the row bar", rcSingle, 13, 25, 25, {14, 30, 30, 30, 30}},
  };
  for (const Case& k : cases) {
    SizingGrid s;
    TtsGrid& g = s.g;
    g.ResizeCols = k.mode;
    s.Drag(k.fromX, 7, k.toX, 7);
    ASSERT_NE(s.Widths(), k.afterDblClick) << k.name;
    s.DoubleClick(k.borderX, 7);
    EXPECT_EQ(s.Widths(), k.afterDblClick) << k.name;
    EXPECT_FALSE(g.Press.DblClickOnBorder) << k.name;
    EXPECT_MODEL_OK(g) << k.name;
  }
  // a double click that then drags elsewhere takes the pointer's size
  SizingGrid s;
  s.Drag(73, 7, 90, 7);
  s.Press(90, 7);
  s.Release(90, 7);
  s.clock -= 990;
  s.Press(90, 7);
  s.g.MoveResizeLine(80, 7);
  s.Release(80, 7);
  EXPECT_EQ(s.Width(2), 37);
  EXPECT_MODEL_OK(s.g);

  // a double click ended by Escape leaves no restore behind for the next
  // plain click on the border
  s.Press(80, 7);
  s.Release(80, 7);
  s.clock -= 990;
  s.Press(80, 7);
  s.g.FinishResize(msColResize, 80, 7, TtsBaseGrid::reCancel);
  s.g.SetMouseStatus(msNone);  // as Escape's ending leaves it
  s.Release(80, 7);
  s.Press(80, 7);
  s.Release(80, 7);
  EXPECT_EQ(s.Width(2), 37);
  EXPECT_MODEL_OK(s.g);
}

// After every row took one height, the resized row goes back to where the
// pointer left it, as far as it shows whole and the rows fill the window.
TEST(GridSizing, TopRowKeepsTheResizedRowUnderThePointer) {
  SizingGrid s(30);
  TtsGrid& g = s.g;
  ASSERT_EQ(g.ClientHeight(), 160);  // no horizontal bar: 145 pixels of rows
  g.SetDefaultRowHeight(24);
  struct Case {
    int row, oldTop, top;
  } cases[] = {
      {20, 87, 17},   // row 20 stays at y 87
      {29, 147, 24},  // moved up until it shows whole
      {30, 20, 25},   // the rows still fill the window
      {5, 300, 1},    // not before the first scrollable row
  };
  for (const Case& k : cases) {
    g.SetTopRow(1);
    g.AdjustTopRowForHeight(k.row, 24, k.oldTop);
    EXPECT_EQ(g.TopRow(), k.top) << "row " << k.row;
    EXPECT_MODEL_OK(g);
  }
}

// Scrolled to the end, a taller window shows the last rows from a lower
// top row; the move is reported once, as the user's.
TEST(GridSizing, LargerWindowLowersTheTopRow) {
  SizingGrid s(30);
  TtsGrid& g = s.g;
  g.SetTopRow(g.GetMaxTopRow());
  const int scrolledTop = g.TopRow();
  std::vector<std::string> moves;
  g.OnTopLeftChanged = [&](int, int oldRow, int, int newRow, bool byUser) {
    moves.push_back(std::to_string(oldRow) + ">" + std::to_string(newRow) +
                    (byUser ? " user" : " code"));
  };
  g.SetBounds(0, 0, 200, 300);
  EXPECT_LT(g.TopRow(), scrolledTop);
  EXPECT_EQ(g.TopRow(), g.GetMaxTopRow());
  EXPECT_LE(g.RowTop(30) + 12, g.ClientHeight());
  EXPECT_GT(15 + 12 * (30 - g.TopRow() + 2), g.ClientHeight());  // one more would not fit
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0], std::to_string(scrolledTop) + ">" + std::to_string(g.TopRow()) + " user");
  EXPECT_MODEL_OK(g);
}

// Before the grid has a window, a moved origin is kept but not reported;
// moves made with the window are.
TEST(GridSizing, AnOriginMovedWithoutAWindowIsReportedWithTheNextMove) {
  TtsGrid g;
  g.SetRows(30);
  std::vector<int> newRows;
  g.OnTopLeftChanged = [&](int, int, int, int newRow, bool) { newRows.push_back(newRow); };
  g.SetTopRow(5);
  EXPECT_EQ(g.TopRow(), 5);
  EXPECT_TRUE(newRows.empty());
  SetUpGrid(g, 4, 30, 30, 12, 200, 160);
  newRows.clear();  // what the set-up itself reported
  const int next = g.TopRow() + 1;
  g.SetTopRow(next);
  EXPECT_EQ(newRows, std::vector<int>{next});
  EXPECT_MODEL_OK(g);
}

TEST(GridSizing, DefaultSizeBelowOneBecomesOne) {
  SizingGrid s;
  s.g.SetDefaultRowHeight(0);
  EXPECT_EQ(s.g.DefaultRowHeight(), 1);
  EXPECT_EQ(s.g.GetRowHeight(3), 1);
  EXPECT_MODEL_OK(s.g);
}

// A new default row height puts every row back at it: {a row's own height,
// the same default, another height} x {in use, while a form is read}. A row
// whose object held only its height keeps none; one with other settings keeps
// its object; the model check passes.
TEST(GridSizing, ANewDefaultRowHeightDropsRowObjectsThatBecameDefault) {
  enum When { inUse, reading };
  for (When when : {inUse, reading})
    for (int height : {14, 20, 30}) {
      TtsGrid g;
      g.SetRows(4);
      g.SetDefaultRowHeight(20);
      g.GridRows->EnsureRow(2)->SetHeight(14);
      g.GridRows->EnsureRow(3)->SetHeight(14);
      g.GridRows->EnsureRow(3)->SetColor(0x00FF0000);
      const std::string what =
          std::string(when == reading ? "reading, " : "in use, ") + std::to_string(height);
      if (when == reading) {
        TtsGrid source;
        source.SetRows(4);
        source.SetDefaultRowHeight(height);
        brimo::MemoryStream m;
        WriteGridComponent(source, m);
        m.SetPosition(0);
        ReadGridComponent(g, m);
      } else {
        g.SetDefaultRowHeight(height);
      }
      EXPECT_MODEL_OK(g) << what;
      EXPECT_EQ(g.GetRowHeight(2), height) << what;
      EXPECT_NE(g.GridRows->RowObject(3), nullptr) << what;
    }
}
