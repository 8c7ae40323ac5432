#include <gtest/gtest.h>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include "Grids_ts.h"
#include "errors.h"
#include "filer.h"

using namespace brimo;

namespace {
class TestGrid : public TCustomGrid_ts {
 public:
  TestGrid() {
    // geometry is measured on a frameless window
    SetBorderStyle(bsNone);
    HandleNeeded();
    SetBounds(0, 0, 200, 100);
    SetInvalidationLogging(true);
    ClearLogs();
  }
  int topLeftMoves = 0, sizeChanges = 0;
  bool failSizeChange = false;
  void TopLeftMoved(const TGridCoord& old) override {
    ++topLeftMoves;
    TCustomGrid_ts::TopLeftMoved(old);
  }
  using TCustomGrid_ts::EffectiveOptions;

 protected:
  void SizeChanged(int32_t, int32_t) override {
    ++sizeChanges;
    if (failSizeChange) throw EInvalidGridOperation("refused");
  }
};

bool Logged(const TestGrid& g, const Rect& r) {
  for (auto& rec : g.InvalidationLog())
    if (!rec.Whole && rec.R == r) return true;
  return false;
}
bool WholeLogged(const TestGrid& g) {
  for (auto& rec : g.InvalidationLog())
    if (rec.Whole) return true;
  return false;
}
}  // namespace

TEST(BaseGrid, CreationDefaults) {
  TCustomGrid_ts g;
  EXPECT_EQ(g.ColCount(), 5);
  EXPECT_EQ(g.RowCount(), 5);
  EXPECT_EQ(g.FixedCols(), 1);
  EXPECT_EQ(g.FixedRows(), 1);
  EXPECT_EQ(g.DefaultColWidth(), 64);
  EXPECT_EQ(g.DefaultRowHeight(), 24);
  EXPECT_EQ(g.GridLineWidth(), 1);
  EXPECT_EQ(g.Options(), 0x001F);
  EXPECT_EQ(g.DesignOptions(), 0x00C0);
  EXPECT_EQ(g.ScrollBars(), ssBoth);
  EXPECT_EQ(g.BorderStyle(), bsSingle);
  EXPECT_EQ(g.FixedColor(), clBtnFace);
  EXPECT_TRUE(g.DefaultDrawing());
  EXPECT_TRUE(g.SaveCellExtents());
  EXPECT_EQ(g.ClientWidth(), 320);
  EXPECT_EQ(g.ClientHeight(), 120);
  EXPECT_EQ(g.TopLeft(), (TGridCoord{1, 1}));
  EXPECT_EQ(g.Current(), (TGridCoord{1, 1}));
  EXPECT_EQ(g.Anchor(), (TGridCoord{1, 1}));
  EXPECT_FALSE(g.ColWidths().has_value());
}

TEST(BaseGrid, DrawInfo) {
  TestGrid g;
  TBaseGridDrawInfo i;
  g.CalcDrawInfo(i);
  struct Row {
    const TBaseGridAxisInfo& a;
    int lw, fixedEnd, gridEnd, extent, lastFull, fullEnd, first, count;
  };
  const Row rows[] = {{i.Horz, 1, 65, 200, 200, 2, 195, 1, 5},
                      {i.Vert, 1, 25, 100, 100, 3, 100, 1, 5}};
  for (const Row& r : rows) {
    EXPECT_EQ(r.a.LineWidth, r.lw);
    EXPECT_EQ(r.a.FixedEnd, r.fixedEnd);
    EXPECT_EQ(r.a.GridEnd, r.gridEnd);
    EXPECT_EQ(r.a.ClientExtent, r.extent);
    EXPECT_EQ(r.a.LastFullCell, r.lastFull);
    EXPECT_EQ(r.a.FullCellsEnd, r.fullEnd);
    EXPECT_EQ(r.a.FirstScrollCell, r.first);
    EXPECT_EQ(r.a.CellCount, r.count);
  }
  EXPECT_EQ(g.VisibleRowCount(), 3);
  // no line options: no line widths; all cells fit, so the grid ends early
  g.SetOptions(0);
  g.SetRowCount(3);
  g.CalcDrawInfo(i);
  EXPECT_EQ(i.Horz.LineWidth, 0);
  EXPECT_EQ(i.Vert.FixedEnd, 24);
  EXPECT_EQ(i.Vert.GridEnd, 72);
  EXPECT_EQ(i.Vert.LastFullCell, 2);
  // too small for even one scrolling cell: LastFullCell stays the first scrolling cell
  g.CalcDrawInfoXY(i, 30, 10);
  EXPECT_EQ(i.Horz.LastFullCell, 1);
  EXPECT_EQ(i.Horz.GridEnd, 30);
  // a zero-width column is skipped and takes no room
  g.SetColWidth(2, 0);
  g.CalcDrawInfo(i);
  EXPECT_EQ(i.Horz.LastFullCell, 3);
  EXPECT_EQ(i.Horz.FullCellsEnd, 64 * 3);
}

TEST(BaseGrid, HitTests) {
  TestGrid g;
  struct Case {
    int x, y;
    TGridCoord cell;
  };
  const Case cases[] = {{0, 0, {0, 0}},    {64, 24, {0, 0}},   {65, 25, {1, 1}},
                        {129, 49, {1, 1}}, {130, 50, {2, 2}},  {199, 99, {3, 3}},
                        {-1, 10, {0, 0}},  {10, 500, {-1, -1}}};
  for (const Case& c : cases) EXPECT_EQ(g.MouseToCell(c.x, c.y), c.cell) << c.x << "," << c.y;
  g.SetOptions(0);      // no lines, as every grid of the program runs
  g.SetColWidth(2, 0);  // a zero-width column is never found
  EXPECT_EQ(g.MouseToCell(127, 30).X, 1);
  EXPECT_EQ(g.MouseToCell(128, 30).X, 3);
  g.SetRightToLeft(true);
  EXPECT_EQ(g.MouseToCell(199, 10),
            (TGridCoord{0, 0}));  // near the right edge: the first fixed column
  EXPECT_EQ(g.MouseToCell(200 - 127, 30).X, 1);
}

TEST(BaseGrid, RangeRectangles) {
  TestGrid g;
  struct Case {
    TGridRect range;
    Rect rect;
    Rect box;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {0, 0, 64, 24}, {0, 0, 65, 25}},
      {{1, 1, 1, 1}, {65, 25, 129, 49}, {65, 25, 130, 50}},
      {{3, 1, 3, 1}, {195, 25, 200, 49}, {195, 25, 201, 50}},  // partly visible: clipped
      {{1, 1, 4, 4}, {65, 25, 200, 100}, {65, 25, 201, 101}},  // beyond the last full cell
      {{4, 1, 4, 1}, {}, {}},                                  // starts beyond the visible cells
      {{2, 1, 1, 1}, {}, {}},                                  // reversed
      {{0, 0, 2, 1}, {0, 0, 194, 49}, {0, 0, 195, 50}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(g.RangeRect(c.range), c.rect) << c.range.Left << ".." << c.range.Right;
    EXPECT_EQ(g.BoxRect(c.range), c.box) << c.range.Left << ".." << c.range.Right;
  }
  g.SetLeftCol(2);
  EXPECT_EQ(g.RangeRect(TGridRect{1, 1, 2, 1}),
            (Rect{65, 25, 129, 49}));                     // begins at the first scrolling column
  EXPECT_EQ(g.RangeRect(TGridRect{1, 1, 1, 1}), Rect{});  // wholly scrolled out
  g.SetRightToLeft(true);
  EXPECT_EQ(g.CellRect(0, 0), (Rect{136, 0, 200, 24}));
}

TEST(BaseGrid, SizesAndCounts) {
  TestGrid g;
  EXPECT_EQ(g.GetColWidth(3), 64);
  g.SetColWidth(3, 10);  // creates the whole list at once
  ASSERT_TRUE(g.ColWidths().has_value());
  EXPECT_EQ(g.ColWidths()->size(), 5u);
  EXPECT_EQ(g.GetColWidth(4), 64);
  g.SetColWidth(2, 0);
  g.SetDefaultColWidth(50);  // discards every width, hidden ones too
  EXPECT_FALSE(g.ColWidths().has_value());
  EXPECT_EQ(g.GetColWidth(2), 50);
  try {
    g.SetColWidth(5, 1);
    FAIL();
  } catch (const EInvalidGridOperation& e) {
    EXPECT_STREQ(e.what(), "Grid index out of range");
  }
  EXPECT_THROW(g.SetFixedCols(5), EInvalidGridOperation);
  try {
    g.SetFixedRows(5);
  } catch (const EInvalidGridOperation& e) {
    EXPECT_STREQ(e.what(), "Fixed row count must be less than row count");
  }
  EXPECT_THROW(g.SetFixedCols(-1), EInvalidGridOperation);
  g.SetColCount(0);
  EXPECT_EQ(g.ColCount(), 1);
  EXPECT_EQ(g.FixedCols(), 0);
  // shrinking below the current row moves the current cell and collapses the anchor
  g.SetColCount(5);
  g.SetOptions(optRangeSelect);
  g.SetRowCount(10);
  g.MoveCurrent(2, 8, true, false);
  g.MoveAnchor(TGridCoord{3, 9});
  EXPECT_EQ(g.Anchor(), (TGridCoord{3, 9}));
  g.SetRowCount(4);
  EXPECT_EQ(g.Current().Y, 3);
  EXPECT_EQ(g.Anchor(), g.Current());
  // widths follow a count change at the end
  g.SetColWidth(1, 7);
  g.SetColCount(7);
  EXPECT_EQ(g.ColWidths()->size(), 7u);
  EXPECT_EQ(g.GetColWidth(6), 50);
  EXPECT_EQ(g.GetColWidth(1), 7);
}

TEST(BaseGrid, FailedCountChangeRestoresCounts) {
  TestGrid g;
  g.failSizeChange = true;
  EXPECT_THROW(g.SetRowCount(9), EInvalidGridOperation);
  EXPECT_EQ(g.RowCount(), 5);
  EXPECT_TRUE(WholeLogged(g));
}

TEST(BaseGrid, ExtentsOperations) {
  TExtentsList l;
  ModifyExtents(l, 0, 3, 7);
  EXPECT_EQ(*l, (std::vector<int32_t>{7, 7, 7}));
  UpdateExtents(l, 1, 9);
  EXPECT_EQ(*l, (std::vector<int32_t>{7}));
  EXPECT_THROW(ModifyExtents(l, 0, -2, 0), EInvalidGridOperation);
  EXPECT_THROW(ModifyExtents(l, 5, 1, 0), EInvalidGridOperation);
  EXPECT_THROW(ModifyExtents(l, 1, 0x7FFFFFF, 0), EInvalidGridOperation);
  UpdateExtents(l, 0, 0);
  EXPECT_FALSE(l.has_value());
  TExtentsList a{{1, 2, 3}};
  MoveExtent(a, 0, 2);
  EXPECT_EQ(*a, (std::vector<int32_t>{2, 3, 1}));
  EXPECT_TRUE(CompareExtents(TExtentsList{}, TExtentsList{}));
  EXPECT_FALSE(CompareExtents(a, TExtentsList{}));
}

TEST(BaseGrid, ScrollingTopLeft) {
  TestGrid g;
  g.SetRowCount(40);
  g.SetColCount(20);
  g.ClearLogs();
  int moves = g.topLeftMoves;
  g.ScrollToTopLeft(1, 1);  // the same top-left cell: nothing
  EXPECT_EQ(g.topLeftMoves, moves);
  g.SetLeftCol(2);  // horizontal only: the heading moves too
  ASSERT_EQ(g.ScrollLog().size(), 1u);
  EXPECT_EQ(g.ScrollLog()[0].Dx, -65);
  EXPECT_EQ(g.ScrollLog()[0].Scroll, (Rect{65, 0, 200, 100}));
  g.ClearLogs();
  g.SetTopRow(2);  // vertical only: the heading stays
  ASSERT_EQ(g.ScrollLog().size(), 1u);
  EXPECT_EQ(g.ScrollLog()[0].Dy, -25);
  EXPECT_EQ(g.ScrollLog()[0].Scroll, (Rect{0, 25, 200, 100}));
  g.ClearLogs();
  g.ScrollToTopLeft(3, 3);  // both: three bands
  EXPECT_EQ(g.ScrollLog().size(), 3u);
  g.ClearLogs();
  g.SetTopRow(30);  // more than a screen: repaint instead
  EXPECT_TRUE(g.ScrollLog().empty());
  EXPECT_TRUE(WholeLogged(g));
  // moving the current cell scrolls it into view
  g.MoveCurrent(5, 35, true, true);
  TBaseGridDrawInfo i;
  g.CalcDrawInfo(i);
  EXPECT_EQ(i.Vert.LastFullCell, 35);
  EXPECT_THROW(g.MoveCurrent(5, 40, true, true), EInvalidGridOperation);
}

// The base grid's own scroll messages, per axis. A frameless 200 x 100
// grid: rows of 25 pixels with their lines (three fully visible under the
// heading), columns of 65; the largest top row of 40 is 37, the largest
// left column of 20 is 18.
TEST(BaseGrid, ScrollMessages) {
  struct Case {
    const char* what;
    bool horizontal;
    int start;
    ScrollCode code;
    int pos;
    int expected;
    bool thumbTracking = false;
    int hiddenCell = -1;
  };
  const Case cases[] = {
      {"line down", false, 1, SB_LINEDOWN, 0, 2},
      {"line up at the first row", false, 1, SB_LINEUP, 0, 1},
      {"line down past a hidden row", false, 1, SB_LINEDOWN, 0, 3, false, 2},
      {"line up past a hidden row", false, 4, SB_LINEUP, 0, 2, false, 3},
      {"line down at the last top row", false, 37, SB_LINEDOWN, 0, 37},
      {"page down: the visible rows", false, 1, SB_PAGEDOWN, 0, 4},
      {"page up", false, 10, SB_PAGEUP, 0, 7},
      {"page down held at the end", false, 36, SB_PAGEDOWN, 0, 37},
      {"page up held at the start", false, 2, SB_PAGEUP, 0, 1},
      {"thumb at 0", false, 20, SB_THUMBPOSITION, 0, 1},
      {"thumb at 127", false, 1, SB_THUMBPOSITION, 127, 37},
      {"thumb half way", false, 1, SB_THUMBPOSITION, 64, 19},
      {"thumb tracked without the option", false, 1, SB_THUMBTRACK, 64, 1},
      {"thumb tracked with the option", false, 1, SB_THUMBTRACK, 64, 19, true},
      {"bottom", false, 1, SB_BOTTOM, 0, 37},
      {"top", false, 20, SB_TOP, 0, 1},
      {"end of scrolling", false, 5, SB_ENDSCROLL, 0, 5},
      {"column line right", true, 1, SB_LINEDOWN, 0, 2},
      {"column page right", true, 1, SB_PAGEDOWN, 0, 3},
      {"column thumb at 127", true, 1, SB_THUMBPOSITION, 127, 18},
      {"column line left past a hidden column", true, 5, SB_LINEUP, 0, 3, false, 4},
  };
  for (const Case& c : cases) {
    TestGrid g;
    g.SetBorderStyle(bsNone);
    g.SetRowCount(40);
    g.SetColCount(20);
    if (c.thumbTracking) g.SetOptions(g.Options() | optThumbTracking);
    if (c.hiddenCell >= 0) {
      if (c.horizontal)
        g.SetColWidth(c.hiddenCell, 0);
      else
        g.SetRowHeight(c.hiddenCell, 0);
    }
    if (c.horizontal) {
      g.SetLeftCol(c.start);
      g.WMHScroll(c.code, c.pos);
      EXPECT_EQ(g.LeftCol(), c.expected) << c.what;
      EXPECT_EQ(g.TopRow(), 1) << c.what;
    } else {
      g.SetTopRow(c.start);
      g.WMVScroll(c.code, c.pos);
      EXPECT_EQ(g.TopRow(), c.expected) << c.what;
      EXPECT_EQ(g.LeftCol(), 1) << c.what;
    }
  }
}

// A grid of one column scrolls it by pixels: a line is a "0", a page the
// client width; the thumb maps onto the part that does not fit.
TEST(BaseGrid, SingleColumnScrollsByPixels) {
  TestGrid g;
  g.SetBorderStyle(bsNone);
  g.SetColCount(1);
  g.SetColWidth(0, 500);
  g.ClearLogs();
  const int maxOffset = 500 + 1 - 200;
  const int line = QFontMetrics(g.font()).horizontalAdvance(QLatin1Char('0'));
  g.WMHScroll(SB_LINEDOWN, 0);
  EXPECT_EQ(g.ColOffset(), line);
  ASSERT_EQ(g.ScrollLog().size(), 1u);
  EXPECT_EQ(g.ScrollLog()[0].Dx, -line);
  g.WMHScroll(SB_LINEUP, 0);
  EXPECT_EQ(g.ColOffset(), 0);
  g.WMHScroll(SB_PAGEDOWN, 0);
  EXPECT_EQ(g.ColOffset(), 200);
  g.WMHScroll(SB_PAGEDOWN, 0);
  EXPECT_EQ(g.ColOffset(), maxOffset);
  g.WMHScroll(SB_TOP, 0);
  EXPECT_EQ(g.ColOffset(), 0);
  g.WMHScroll(SB_THUMBPOSITION, 127);
  EXPECT_EQ(g.ColOffset(), maxOffset);
  g.WMHScroll(SB_BOTTOM, 0);  // already there: nothing scrolls
  EXPECT_EQ(g.ScrollLog().size(), 6u);
  EXPECT_EQ(g.TopLeft(), (TGridCoord{0, 1}));
}

// The frame around the client area, probed on the window's picture: a
// sunken two-pixel client edge with the 3-D look, a black line without it,
// nothing without a border. The client area (painted green) lies inside.
TEST(BaseGrid, BorderFrames) {
  struct PaintedGrid : TestGrid {
    void Paint(Canvas& c) override {
      c.GetBrush().Color = clLime;
      c.FillRect(ClientRect());
    }
  };
  struct Probe {
    int x, y;
    TColor color;
  };
  struct Case {
    const char* what;
    TGridBorderStyle style;
    bool ctl3D;
    int edge;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {"client edge",
       bsSingle,
       true,
       2,
       {{0, 0, clBtnShadow},
        {198, 0, clBtnShadow},
        {0, 98, clBtnShadow},
        {199, 99, clBtnHighlight},
        {199, 0, clBtnHighlight},
        {0, 99, clBtnHighlight},
        {1, 1, cl3DDkShadow},
        {1, 97, cl3DDkShadow},
        {198, 98, cl3DLight},
        {198, 1, cl3DLight},
        {2, 2, clLime},
        {197, 97, clLime}}},
      {"plain border",
       bsSingle,
       false,
       1,
       {{0, 0, clWindowFrame},
        {199, 99, clWindowFrame},
        {100, 0, clWindowFrame},
        {0, 50, clWindowFrame},
        {1, 1, clLime},
        {198, 98, clLime}}},
      {"no border", bsNone, true, 0, {{0, 0, clLime}, {199, 99, clLime}}},
  };
  for (const Case& c : cases) {
    PaintedGrid g;
    g.SetScrollBars(ssNone);
    int made = g.RecreateCount();
    g.SetCtl3D(c.ctl3D);
    g.SetBorderStyle(c.style);
    if (c.style != bsNone) {
      EXPECT_GT(g.RecreateCount(), made) << c.what;
    }
    EXPECT_EQ(g.EdgeWidth(), c.edge) << c.what;
    EXPECT_EQ(g.ClientWidth(), 200 - 2 * c.edge) << c.what;
    EXPECT_EQ(g.ClientHeight(), 100 - 2 * c.edge) << c.what;
    QImage shot = g.grab().toImage();
    for (const Probe& p : c.probes)
      EXPECT_EQ(shot.pixel(p.x, p.y) & 0xFFFFFFu, Color::ToQColor(p.color).rgb() & 0xFFFFFFu)
          << c.what << " at " << p.x << "," << p.y;
    // client coordinates start inside the frame
    EXPECT_EQ(g.ClientToScreen(Point{0, 0}).X - g.mapToGlobal(QPoint(0, 0)).x(), c.edge) << c.what;
  }
}

TEST(BaseGrid, WheelMovesTheCurrentRow) {
  TestGrid g;
  int clicks = 0;
  g.OnClick = [&] { ++clicks; };
  EXPECT_TRUE(g.DoMouseWheelDown(0, Point{}));
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(clicks, 1);
  g.SetRow(4);
  EXPECT_TRUE(g.DoMouseWheelDown(0, Point{}));  // last row: nothing, still handled
  EXPECT_EQ(g.Row(), 4);
  g.SetRow(1);
  EXPECT_TRUE(g.DoMouseWheelUp(0, Point{}));  // stops at the first scrolling row
  EXPECT_EQ(g.Row(), 1);
  g.OnMouseWheelDown = [](int, Point) { return true; };
  EXPECT_TRUE(g.DoMouseWheelDown(0, Point{}));
  EXPECT_EQ(g.Row(), 1);
}

TEST(BaseGrid, SelectionRepaintsOnlyTheDifference) {
  TestGrid g;
  g.ClearLogs();
  g.MoveAnchor(TGridCoord{2, 1});
  EXPECT_EQ(g.Selection(), (TGridRect{1, 1, 2, 1}));
  EXPECT_TRUE(Logged(g, Rect{130, 25, 195, 50}));
  for (auto& rec : g.InvalidationLog())
    EXPECT_FALSE(rec.R.Left < 130 && rec.R.Top == 25 && rec.R.Bottom == 50);
}

TEST(BaseGrid, DesignerColumnSizing) {
  TestGrid g;
  g.SetDesigning(true);
  g.SetOptions(0);  // line width 0
  TBaseGridDrawInfo info;
  g.CalcDrawInfo(info);
  const int end = 64 + 64;  // end of column 1
  struct Case {
    int dx;
    TGridState state;
  };
  const Case cases[] = {{-3, stColSizing}, {4, stColSizing}, {5, stNormal}, {-4, stNormal}};
  for (const Case& c : cases) {
    TGridState st;
    int32_t idx, pos, ofs;
    g.CalcSizingState(end + c.dx, 5, st, idx, pos, ofs, info);
    EXPECT_EQ(st, c.state) << c.dx;
    if (st == stColSizing) {
      EXPECT_EQ(idx, 1);
      EXPECT_EQ(pos, end);
    }
  }
  EXPECT_EQ(g.CursorAt(end, 5), crHSplit);
  EXPECT_EQ(g.CursorAt(end, 50), crDefault);
  // dragging to a width of 1 or less leaves the width
  g.MouseDown(mbLeft, ssLeft, end, 5);
  EXPECT_EQ(g.GridState(), stColSizing);
  g.MouseMove(ssLeft, 65, 5);
  g.MouseUp(mbLeft, 0, 65, 5);
  EXPECT_EQ(g.GridState(), stNormal);
  EXPECT_EQ(g.GetColWidth(1), 64);
  g.MouseDown(mbLeft, ssLeft, end, 5);
  g.MouseMove(ssLeft, end + 20, 5);
  g.MouseUp(mbLeft, 0, end + 20, 5);
  EXPECT_EQ(g.GetColWidth(1), 84);
  EXPECT_EQ(g.DesignerNotifications(), 1);
  EXPECT_FALSE(g.XorLineLog().empty());  // the sizing line was drawn and erased
  EXPECT_EQ(g.XorLineLog().size() % 2, 0u);
}

TEST(BaseGrid, OptionsAndThumbTracking) {
  TestGrid g;
  g.SetOptions(optRowSelect | optAlwaysShowEditor | optEditing);
  EXPECT_EQ(g.Options(), optRowSelect | optEditing);
  EXPECT_EQ(g.Anchor().X, g.ColCount() - 1);  // whole rows
  EXPECT_EQ(g.Current().X, g.FixedCols());
  g.SetOptions(0);
  g.ClearLogs();
  g.SetOptions(optThumbTracking);
  EXPECT_TRUE(WholeLogged(g));
  g.ClearLogs();
  g.SetOptions(0);
  EXPECT_TRUE(WholeLogged(g));
  EXPECT_FALSE(g.CanEditShow());
}

namespace {
class ReadOnlyCells : public TestGrid {
 public:
  int GetEditLimit() override { return -1; }
};
}  // namespace

TEST(BaseGrid, EditLimitMinusOneLoadsReadOnly) {
  ReadOnlyCells g;
  g.SetOptions(optEditing | optAlwaysShowEditor);
  EXPECT_TRUE(g.EditorMode());
  EXPECT_EQ(g.InplaceCol(), g.Col());
  EXPECT_FALSE(g.CanEditModifyFlag());
  g.HideEditor();
  EXPECT_EQ(g.InplaceCol(), -1);
}

TEST(BaseGrid, SelectingScrollsTheAnchorOnTheTimer) {
  QWidget form;
  auto* grid = new TestGrid;
  TestGrid& g = *grid;
  g.SetRowCount(20);
  // a press on a grid that does not become the active control does nothing
  g.MouseDown(mbLeft, ssLeft, 70, 30);
  EXPECT_EQ(g.GridState(), stNormal);
  g.MouseUp(mbLeft, 0, 70, 30);
  g.setParent(&form);
  g.SetBounds(0, 0, 200, 100);
  form.resize(210, 110);
  form.show();
  QApplication::setActiveWindow(&form);
  g.MouseDown(mbLeft, ssLeft, 70, 30);  // cell (1, 1): selecting starts
  EXPECT_TRUE(g.hasFocus()) << "the press took the focus";
  EXPECT_EQ(g.GridState(), stSelecting);
  EXPECT_TRUE(g.TimerActive(1));
  QPoint origin = g.mapToGlobal(QPoint(0, 0));
  WinControl::SetCursorPosProvider([origin] {
    return Point{origin.x() + 70, origin.y() + 150};
  });  // below the grid
  g.WMTimer(1);
  g.WMTimer(1);
  EXPECT_EQ(g.Anchor().Y, 3);
  EXPECT_EQ(g.Current().Y, 1);
  WinControl::SetCursorPosProvider(nullptr);
  g.MouseUp(mbLeft, 0, 70, 30);
  EXPECT_EQ(g.GridState(), stNormal);
  EXPECT_FALSE(g.TimerActive(1));
}

TEST(BaseGrid, MovingColumnsAndRows) {
  TestGrid g;
  g.SetColWidth(1, 11);
  g.SetColWidth(3, 33);
  g.MoveCurrent(3, 2, true, false);
  g.MoveColumn(3, 1);
  EXPECT_EQ(g.GetColWidth(1), 33);
  EXPECT_EQ(g.GetColWidth(2), 11);
  EXPECT_EQ(g.Col(), 1);
  g.MoveRow(2, 4);
  EXPECT_EQ(g.Row(), 4);
  g.DeleteRow(1);
  EXPECT_EQ(g.RowCount(), 4);
  EXPECT_EQ(g.Row(), 3);
}

// The base grid's own stream properties "ColWidths" and "RowHeights".
namespace {
const PropTable kBareGridTable{"TCustomGrid_ts"};

class BaseGridRoot : public StreamRoot {
 public:
  BaseGridRoot(TCustomGrid_ts& g, const TCustomGrid_ts* ancestor = nullptr)
      : g_(g), anc_(ancestor) {}
  std::string StreamClassName() override { return "TCustomGrid_ts"; }
  std::string StreamName() override { return "Grid1"; }
  PropTarget StreamTarget() override { return PropTarget{&kBareGridTable, &g_}; }
  void DefineProperties(Filer& f) override { g_.DefineProperties(f, anc_); }
  void SetStreamState(uint16_t, bool) override {}

 private:
  TCustomGrid_ts& g_;
  const TCustomGrid_ts* anc_;
};
}  // namespace

TEST(BaseGridStreaming, CellExtentsRoundTripOnlyWhenSavedAndDifferent) {
  TCustomGrid_ts src;
  src.SetColWidth(2, 90);
  src.SetRowHeight(3, 40);
  TCustomGrid_ts dst;
  BaseGridRoot r(src), w(dst);
  LoadRootFromBytes(w, SaveRootToBytes(r));
  ASSERT_TRUE(dst.ColWidths() && dst.RowHeights());
  EXPECT_EQ(*dst.ColWidths(), *src.ColWidths());
  EXPECT_EQ(*dst.RowHeights(), *src.RowHeights());

  // No list, the same lists as the ancestor, or saving off: nothing written.
  TCustomGrid_ts plain;
  BaseGridRoot plainRoot(plain);
  const std::string empty = SaveRootToBytes(plainRoot);
  BaseGridRoot againstAncestor(src, &dst);
  EXPECT_EQ(SaveRootToBytes(againstAncestor), empty);
  dst.SetColWidth(1, 10);
  EXPECT_GT(SaveRootToBytes(againstAncestor).size(), empty.size());  // widths differ now
  src.SetSaveCellExtents(false);
  EXPECT_EQ(SaveRootToBytes(r), empty);

  // More widths than the grid has columns: a malformed stream.
  src.SetSaveCellExtents(true);
  src.SetColCount(8);
  src.SetColWidth(7, 33);
  TCustomGrid_ts narrow;
  BaseGridRoot narrowRoot(narrow);
  EXPECT_THROW(LoadRootFromBytes(narrowRoot, SaveRootToBytes(r)), EReadError);
}
