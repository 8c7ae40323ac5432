// The grid's view: pixels on the window surface (offscreen), text through
// the canvas's text operations, geometry tables, and the oracle that every
// partial or immediate drawing equals a full repaint.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include "event_wait.h"
#include "TSCommon.h"
#include "grid_view_oracle.h"

using namespace brimo;
using brimo::test::RecordingDevice;
using brimo::test::SetUpGrid;
using brimo::test::SurfaceMatchesRepaint;

namespace {
// 4 columns of 20 pixels and 6 rows of 10 behind a 14-pixel row bar and a
// 15-pixel heading, in a 140 x 80 client area: column k starts at
// 14 + 20 (k - 1), row k at 15 + 10 (k - 1); the grid ends at x 94, y 75.
struct SmallGrid : ::testing::Test {
  RecordingDevice device;
  TtsGrid g;
  void SetUp() override {
    SetUpGrid(g, 4, 6, 20, 10, 140, 80);
    for (int c = 1; c <= 4; ++c) g.Col(c)->SetColor(clWhite);
    g.Color = clYellow;  // the background beyond the cells
    Repaint();
  }
  void Repaint() {
    g.Invalidate();
    g.Update();
  }
  TColor At(int x, int y) const { return g.SurfacePixel(x, y); }
};
const TColor kSilver = Color::ToRGB(brimo::clSilver), kWhite = Color::ToRGB(clWhite),
             kYellow = Color::ToRGB(clYellow);
TColor Inverted(TColor c) { return Color::ToRGB(c) ^ 0xFFFFFF; }
}  // namespace

TEST_F(SmallGrid, GridLinesForEachSettingAndTheBackground) {
  g.SetCellIs3D(2, 2, true);  // 3-D cells keep grey lines whatever GridLines says
  struct Case {
    TtsGridLines lines;
    TColor vert, horz;
  } cases[] = {{glNone, kWhite, kWhite},
               {glHorzLines, kWhite, kSilver},
               {glVertLines, kSilver, kWhite},
               {glBoth, kSilver, kSilver}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.lines));
    g.SetGridLines(c.lines);
    g.Update();
    EXPECT_EQ(At(33, 20), c.vert);                      // column 1's last pixel column, row 1
    EXPECT_EQ(At(20, 24), c.horz);                      // row 1's last pixel row, column 1
    EXPECT_EQ(At(53, 30), Color::ToRGB(clGridShadow));  // the 3-D cell's line
    EXPECT_EQ(At(40, 34), Color::ToRGB(clGridShadow));
    EXPECT_EQ(At(100, 20), kYellow);  // right of the last column
    EXPECT_EQ(At(20, 77), kYellow);   // below the last row
    EXPECT_EQ(At(93, 74), c.vert == kSilver || c.horz == kSilver ? kSilver : kWhite);
    // heading and row bar end in their own frame line (grey with Heading3D)
    EXPECT_EQ(At(20, 14), Color::ToRGB(clGridShadow));
    EXPECT_EQ(At(13, 20), Color::ToRGB(clGridShadow));
    EXPECT_TRUE(SurfaceMatchesRepaint(g));
  }
}

TEST_F(SmallGrid, FixedLineAfterTheLastFixedColumnOnlyWhenSetAndLinesOn) {
  g.FixedColCount = 1;
  g.SetFixedCols(2);
  g.FixedLineColor = clRed;
  Repaint();
  EXPECT_EQ(At(33, 20), Color::ToRGB(clRed));
  EXPECT_EQ(At(53, 20), kSilver);
  g.FixedLineColor = clNotSet;
  Repaint();
  EXPECT_EQ(At(33, 20), kSilver);
  g.FixedLineColor = clRed;
  g.SetGridLines(glHorzLines);
  g.Update();
  EXPECT_EQ(At(33, 20), kWhite);
}

TEST_F(SmallGrid, SelectedRowIsInvertedOverItsLinesUnlessColouredAndFallsBackToInversion) {
  g.SelectRows(2, 2, true);
  g.Update();
  EXPECT_EQ(At(40, 30), Inverted(clWhite));          // cell content
  EXPECT_EQ(At(53, 30), Inverted(brimo::clSilver));  // its right line
  EXPECT_EQ(At(40, 34), Inverted(brimo::clSilver));  // its bottom line
  EXPECT_EQ(At(40, 24), kSilver);                    // the line above belongs to row 1
  EXPECT_EQ(At(5, 30), Inverted(brimo::clBtnFace));  // row bar cell
  EXPECT_TRUE(SurfaceMatchesRepaint(g));

  g.SelectionType = sltColor;
  g.SelectionColor = clRed;
  Repaint();
  EXPECT_EQ(At(40, 30), Color::ToRGB(clRed));
  EXPECT_EQ(At(53, 30), kSilver);
  EXPECT_EQ(At(5, 30), Inverted(brimo::clBtnFace));  // fixed cells are always inverted
  EXPECT_TRUE(SurfaceMatchesRepaint(g));

  g.SelectionColor = clNotSet;  // colour mode without a colour: inversion
  Repaint();
  EXPECT_EQ(At(40, 30), Inverted(clWhite));
}

TEST_F(SmallGrid, DrawInfoColoursOneRowWithACopyOfTheFontAndTextGoesThroughTheCanvas) {
  std::vector<std::pair<int, int>> asked;
  g.OnGetDrawInfo = [&](int c, int r, TtsDrawInfo& info) {
    asked.emplace_back(c, r);
    if (r == 3) {
      info.Color = clLime;
      info.Font->SetColor(clNavy);
      info.HorzAlignment = ::htaDefault;  // counts as left
    }
  };
  g.SetCellValue(1, 3, Variant::FromString("ab"));
  g.SetCellValue(1, 4, Variant::FromString("cd"));
  device.Clear();
  Repaint();
  EXPECT_EQ(At(20, 40), Color::ToRGB(clLime));
  EXPECT_EQ(At(20, 50), kWhite);
  EXPECT_EQ(g.Font.FontColor(), clWindowText);  // the grid's font is untouched
  for (auto [c, r] : asked) {
    EXPECT_GE(c, 1);
    EXPECT_GE(r, 1);  // never the heading or the row bar
  }
  std::vector<test::DrawnText> texts = device.Texts();
  auto find = [&](const std::string& s) {
    for (auto& t : texts)
      if (t.Text == s) return t;
    return test::DrawnText{-1, -1, "", Rect{}, 0};
  };
  test::DrawnText ab = find("ab"), cd = find("cd");
  EXPECT_EQ(ab.X, 17);  // 3 pixels right of the content's left edge
  EXPECT_EQ(ab.Y, 35);
  EXPECT_EQ(ab.Clip, (Rect{14, 35, 33, 44}));
  EXPECT_EQ(ab.Color, Color::ToRGB(clNavy));
  EXPECT_EQ(cd.Color, Color::ToRGB(clWindowText));
}

// The draw-info event runs only for a data cell that shows; a cell out of
// view still answers its button type.
TEST_F(SmallGrid, DrawInfoIsAskedOnlyForACellThatShows) {
  g.SetRows(12);
  g.Col(2)->SetButtonType(btCombo);
  std::vector<std::pair<int, int>> asked;
  g.OnGetDrawInfo = [&](int c, int r, TtsDrawInfo&) { asked.emplace_back(c, r); };
  TtsCellDrawRecord rec;
  g.GetCellDrawInfo(2, 10, rec, true);  // below the window
  EXPECT_TRUE(rec.CellRect.IsEmpty());
  EXPECT_EQ(rec.ButtonType, btCombo);
  EXPECT_TRUE(asked.empty());
  g.GetCellDrawInfo(2, 2, rec, true);
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{2, 2}}));
  EXPECT_EQ(rec.ButtonType, btCombo);
}

// A paint-cell handler that cancels takes the cell's content over; the grid
// still draws the focus marking and, on a heading, the sort picture. One
// that does not cancel is painted over by the grid.
TEST_F(SmallGrid, PaintCellHandlerTakesTheContentOverOnlyWhenItCancels) {
  g.SetCellValue(2, 2, Variant::FromString("ab"));
  g.SetCurrentDataCell(2, 2);
  g.GridMode = gmBrowse;  // the current cell shows its dotted frame
  g.AlwaysShowFocus = true;
  g.HeadingButton = hbCell;
  g.Col(3)->SetSortPicture(spBullet);
  g.Col(3)->SetWidth(30);
  struct Call {
    int c, r;
    Rect rect;
    TtsPaintCellState state;
  };
  std::vector<Call> calls;
  bool cancel = true;
  g.OnPaintCell = [&](int c, int r, const Rect& rect, TtsPaintCellState state, bool& stop) {
    calls.push_back({c, r, rect, state});
    if ((c == 2 && r == 2) || (c == 3 && r == 0)) {
      g.GridCanvas()->GetBrush().Color = clRed;
      g.GridCanvas()->FillRect(rect);
      stop = cancel;
    }
  };
  device.Clear();
  Repaint();
  bool textDrawn = false;
  for (auto& t : device.Texts()) textDrawn |= t.Text == "ab";
  EXPECT_FALSE(textDrawn);
  const TColor red = Color::ToRGB(clRed);
  EXPECT_EQ(At(40, 30), red);
  // the dotted frame over the handler's painting: the cell's corner pixel
  EXPECT_NE(At(34, 25), red);
  // the heading keeps the handler's fill and gets its bullet on top
  int bullet = 0, filled = 0;
  for (int y = 0; y < 14; ++y)
    for (int x = 54; x < 83; ++x) {
      bullet += At(x, y) == Color::ToRGB(brimo::clBtnText);
      filled += At(x, y) == red;
    }
  EXPECT_EQ(bullet, 4 + 6 * 4 + 4);
  EXPECT_GT(filled, 0);
  bool current = false, rowBar = false;
  for (const Call& k : calls) {
    if (k.c == 2 && k.r == 2) current = (k.state & pcsCurrent) && !(k.state & pcsFixed);
    rowBar |= k.c == 0;
  }
  EXPECT_TRUE(current);
  EXPECT_FALSE(rowBar);

  cancel = false;  // the grid draws the cell over the handler's painting
  device.Clear();
  Repaint();
  EXPECT_EQ(At(40, 30), kWhite);
  textDrawn = false;
  for (auto& t : device.Texts()) textDrawn |= t.Text == "ab";
  EXPECT_TRUE(textDrawn);
}

// A right-aligned heading's small button stands at the cell's left, a
// 14-pixel square: raised, its right line is the shadow's (the face's when
// the whole heading is held); pressed, it keeps the shadow's right line.
TEST_F(SmallGrid, RightAlignedHeadingButtonFrame) {
  g.HeadingButton = hbButton;
  g.SetHeadingColor(clYellow);
  g.Col(1)->SetHeadingHorzAlignment(::htaRight);
  const int x0 = 14, right = x0 + 13;  // column 1's heading starts at x 14
  const TColor shadow = Color::ToRGB(brimo::clBtnShadow), face = Color::ToRGB(brimo::clBtnFace);
  struct Case {
    const char* look;
    bool onButton, down;
    TColor atRight, pastRight;
  } cases[] = {
      {"raised", false, false, shadow, kYellow},
      {"whole heading held", false, true, kYellow, face},
      {"button pressed", true, true, shadow, kYellow},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.look);
    g.Press.HeadingCol = k.down ? 1 : -1;
    g.Press.PressedOnButton = k.onButton;
    g.Press.PressedMouseDown = k.down;
    Repaint();
    EXPECT_EQ(At(right, 5), k.atRight);
    EXPECT_EQ(At(right + 1, 5), k.pastRight);
  }
  g.Press.HeadingCol = -1;
  g.Press.PressedOnButton = g.Press.PressedMouseDown = false;
}

TEST_F(SmallGrid, HiddenColumnTakesNoRoomAndIsNotDrawn) {
  std::vector<int> cols;
  g.OnGetDrawInfo = [&](int c, int, TtsDrawInfo&) { cols.push_back(c); };
  g.SetCellValue(3, 1, Variant::FromString("x"));
  g.Col(2)->SetVisible(false);
  device.Clear();
  g.Update();
  EXPECT_EQ(g.ColLeft(2), -1);
  EXPECT_EQ(g.ColLeft(3), 34);
  EXPECT_EQ(std::count(cols.begin(), cols.end(), 2), 0);
  bool found = false;
  for (auto& t : device.Texts()) found |= t.Text == "x" && t.X == 37;
  EXPECT_TRUE(found);
  EXPECT_EQ(At(20, 20), kWhite);
  EXPECT_EQ(At(80, 20), kYellow);  // the grid now ends at x 74
}

TEST_F(SmallGrid, RowLoadedFiresOncePerRowPerPaintBeforeItsCells) {
  g.SetStoreData(false);
  std::vector<std::string> events;
  g.OnRowLoaded = [&](int r) { events.push_back("row " + std::to_string(r)); };
  g.OnCellLoaded = [&](int c, int r, Variant& v) {
    events.push_back("cell " + std::to_string(r));
    v = Variant::FromString(std::to_string(c * 10 + r));
  };
  for (int pass = 0; pass < 2; ++pass) {
    events.clear();
    Repaint();
    for (int r = 1; r <= 6; ++r) {
      std::string row = "row " + std::to_string(r), cell = "cell " + std::to_string(r);
      auto first = std::find(events.begin(), events.end(), row);
      EXPECT_EQ(std::count(events.begin(), events.end(), row), 1) << r;
      EXPECT_LT(first - events.begin(),
                std::find(events.begin(), events.end(), cell) - events.begin());
    }
  }
  EXPECT_NE(device.Texts().size(), 0u);
}

TEST_F(SmallGrid, ImmediateDrawingAndScrollingEqualAFullRepaint) {
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 4; ++c) g.SetCellValue(c, r, Variant::FromString(std::to_string(c * r)));
  g.Update();
  ASSERT_TRUE(SurfaceMatchesRepaint(g));
  g.SetCellValue(2, 3, Variant::FromString("new"));  // stored, invalidated, painted
  g.Update();
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
  g.ChangeCurrentCell(3, 4, false, false);  // the row bar's indicator moves too
  g.Invalidate();
  g.Update();
  g.SetCellValue(3, 4, Variant::FromString("now"));  // the current cell: drawn at once
  EXPECT_FALSE(g.PaintPending());
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
  g.SelectRows(5, 5, true);
  g.Update();
  g.DrawRowNow(5, true, nullptr);
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
  g.SetRows(12);  // taller than the window: scrolling moves pixels
  for (int r = 7; r <= 12; ++r) g.SetCellValue(1, r, Variant::FromString(std::to_string(r * 100)));
  g.Update();
  g.SetTopRow(3);
  EXPECT_LT(g.UpdateBox().Height(), 40);  // only the uncovered strip waits for a paint
  g.Update();
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
  g.SetTopRow(2);
  g.Update();
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
}

TEST_F(SmallGrid, SelectionChangeRedrawsOnlyTheCellsWhoseLookChanges) {
  int drawn = 0;
  g.OnGetDrawInfo = [&](int, int, TtsDrawInfo&) { ++drawn; };
  auto takeRange = [&](int l, int t, int r, int b) {
    g.RowSelection.Clear();
    g.RangeLeft = l;
    g.RangeTop = t;
    g.RangeRight = r;
    g.RangeBottom = b;
    g.SelectionKind = gsCellsSelected;
  };
  takeRange(2, 2, 3, 4);
  Repaint();
  struct Change {
    int l, t, r, b;  // the new range
    int cells;       // data cells whose look changes
  } changes[] = {
      {3, 3, 4, 5, 8},  // overlapping: 4 leave, 4 join, the 2 shared keep their look
      {1, 1, 1, 1, 7},  // apart: the old 6 and the new 1
  };
  for (const Change& k : changes) {
    SCOPED_TRACE(k.cells);
    drawn = 0;
    g.RedrawSelectionChange(k.l, k.t, k.b, k.r);
    EXPECT_EQ(drawn, k.cells);
    takeRange(k.l, k.t, k.r, k.b);  // the model follows; the window shows it already
    EXPECT_FALSE(g.PaintPending());
    EXPECT_TRUE(SurfaceMatchesRepaint(g));
  }
  // rows selected before: the row's data cells keep their look, its row bar
  // cell is drawn unselected
  g.RangeLeft = g.RangeTop = g.RangeRight = g.RangeBottom = 0;
  g.SelectionKind = gsNone;
  g.SelectRows(2, 2, true);
  Repaint();
  drawn = 0;
  g.RedrawSelectionChange(1, 2, 2, 4);
  EXPECT_EQ(drawn, 0);
  takeRange(1, 2, 4, 2);
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
  // nothing selected: the caller draws
  g.RangeLeft = g.RangeTop = g.RangeRight = g.RangeBottom = 0;
  g.SelectionKind = gsNone;
  Repaint();
  drawn = 0;
  g.RedrawSelectionChange(1, 1, 2, 2);
  EXPECT_EQ(drawn, 0);
}

TEST_F(SmallGrid, SelectedPicturesAreTintedInOneCheckerboard) {
  g.Col(2)->SetControlType(ctPicture);
  g.Col(3)->SetControlType(ctPicture);
  Bitmap picture(30, 30);  // white, larger than a cell
  g.SetStoreData(false);
  g.OnCellLoaded = [&](int c, int, Variant& v) {
    if (c == 2 || c == 3) v = BitmapToVariant(&picture);
  };
  g.SelectionType = sltColor;
  g.SelectionColor = clRed;
  g.SelectRows(2, 2, true);
  Repaint();
  // columns 2 and 3 of row 2: x 34..53 and 54..73, y 25..34
  for (int x : {35, 36, 52, 55, 56}) {
    for (int y : {26, 27}) {
      TColor want = (x + y) % 2 == 0 ? Color::ToRGB(clRed) : kWhite;
      EXPECT_EQ(At(x, y), want) << x << "," << y;
    }
  }
  EXPECT_TRUE(g.HasHalftoneBrush());
  g.SelectionColor = clNotSet;
  g.FocusColor = clNotSet;
  g.RefreshFocus(false);
  EXPECT_FALSE(g.HasHalftoneBrush());
}

TEST_F(SmallGrid, PaintDeclinedUnderThePaintLockIsPaintedWhenTheLockEnds) {
  g.show();
  QCoreApplication::processEvents();
  int before = g.PaintCount();
  {
    TtsBaseGrid::PaintHold hold(g);
    g.SetCellValue(1, 1, Variant::FromString("held"));
    g.Update();
    EXPECT_EQ(g.PaintCount(), before);
    EXPECT_TRUE(g.PaintPending());
  }
  EXPECT_TRUE(RunEventsUntil([this] { return !g.PaintPending(); }));
  EXPECT_GT(g.PaintCount(), before);
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
  g.hide();
}

TEST(GridGeometry, CellRectanglesPointsAndExtents) {
  RecordingDevice device;
  TtsGrid g;
  g.ScrollBars = ::ssNone;  // the whole window is client area
  // five columns of 20 in a client 100 wide: the last one is cut at x 100
  SetUpGrid(g, 5, 6, 20, 10, 100, 80);
  struct RectCase {
    int c, r;
    Rect want;
  } rects[] = {
      {0, 0, Rect{0, 0, 13, 14}},   {1, 1, Rect{14, 15, 33, 24}},
      {4, 1, Rect{74, 15, 93, 24}}, {5, 1, Rect{94, 15, 100, 24}},  // cut: keeps its last pixel
      {2, 6, Rect{34, 65, 53, 74}}, {1, 0, Rect{14, 0, 33, 14}},
  };
  for (auto& k : rects) EXPECT_EQ(g.GetCellRect(k.c, k.r), k.want) << k.c << "," << k.r;
  struct PointCase {
    int x, y, c, r;
  } points[] = {{0, 0, 0, 0},    {14, 15, 1, 1},   {33, 24, 1, 1}, {34, 25, 2, 2},
                {100, 20, 5, 1}, {101, 20, -1, 1}, {-1, 5, -1, 0}, {50, 79, 2, -1}};
  for (auto& p : points) {
    int c = 0, r = 0;
    g.MouseToCell(p.x, p.y, c, r);
    EXPECT_EQ(c, p.c) << p.x << "," << p.y;
    EXPECT_EQ(r, p.r) << p.x << "," << p.y;
  }
  EXPECT_EQ(g.LastVisibleCol(), 5);
  EXPECT_EQ(g.LastVisibleRow(), 6);
  EXPECT_EQ(g.FullyVisibleColCount(), 4);
  EXPECT_EQ(g.CellRangeRect(1, 1, 2, 2), (Rect{14, 15, 54, 35}));
  // page steps and counts from a given first column or row (5 x 20 pixels
  // behind the 14-pixel row bar in 100; 6 x 10 behind the 15-pixel heading in 80)
  struct AxisCase {
    const char* name;
    int got, want;
  } axis[] = {
      {"first scrollable col", g.FirstScrollableCol(), 1},
      {"last col from 3", g.LastVisibleColFrom(3), 5},
      {"last row from 2", g.LastVisibleRowFrom(2), 6},
      {"fully visible cols from 2", g.FullyVisibleColCountFrom(2), 4},
      {"page right", g.PageRightColCount(), 4},
      {"page down", g.PageDownRowCount(), 6},
      {"page left at the origin", g.PageLeftColCount(), 0},
  };
  for (auto& k : axis) EXPECT_EQ(k.got, k.want) << k.name;
  // a window three rows high lets row 3 be the top row
  g.SetBounds(0, 0, 100, 45);
  g.SetTopRow(3);
  EXPECT_EQ(g.PageUpRowCount(), 2);
  g.SetBounds(0, 0, 100, 80);
  g.SetTopRow(1);
  g.Col(1)->SetVisible(false);
  EXPECT_EQ(g.FirstScrollableCol(), 2);
  g.Col(1)->SetVisible(true);
  g.SetLeftCol(2);  // column 1 scrolled out to the left
  EXPECT_EQ(g.ColLeft(1), -1);
  EXPECT_TRUE(g.GetCellRect(1, 1).IsEmpty());
  EXPECT_EQ(g.ColLeft(2), 14);
  g.SetLeftCol(1);
  g.SetRowBarOn(false);
  g.SetHeadingOn(false);
  EXPECT_EQ(g.ColLeft(1), 0);
  EXPECT_EQ(g.RowTop(1), 0);
  TtsGrid windowless;
  EXPECT_EQ(windowless.ColLeft(1), -1);
  EXPECT_TRUE(windowless.GetCellRect(1, 1).IsEmpty());
}

TEST(GridHeadings, TallHeadingWrapsItsTextAndPressedHeadingLooksSunken) {
  RecordingDevice device;
  TtsGrid g;
  SetUpGrid(g, 2, 3, 84, 10, 200, 100);
  g.Col(1)->SetHeading("Specific Volume");
  g.Col(2)->SetHeading("Internal Energy");
  auto headingTexts = [&]() {
    std::vector<test::DrawnText> out;
    for (auto& t : device.Texts())
      if (t.Y < g.GetHeadingHeight()) out.push_back(t);
    return out;
  };
  // one line in the default 15-pixel heading: the text is cut at the cell
  device.Clear();
  g.Invalidate();
  g.Update();
  auto one = headingTexts();
  ASSERT_EQ(one.size(), 2u);
  EXPECT_EQ(one[0].Text, "Specific Volume");
  EXPECT_EQ(one[0].Clip.Right, 14 + 84 - 2);  // content ends one pixel before the frame
  // 45 pixels: each heading wraps into two whole lines
  g.GridRows->RowObject(0)->SetHeight(45);
  device.Clear();
  g.Invalidate();
  g.Update();
  auto two = headingTexts();
  ASSERT_EQ(two.size(), 4u);
  EXPECT_EQ(two[0].Text.substr(0, 8), "Specific");
  EXPECT_EQ(two[1].Text, "Volume");
  EXPECT_EQ(two[0].X, 17);
  EXPECT_EQ(two[0].Y, 0);
  EXPECT_EQ(two[1].Y, 13);
  EXPECT_EQ(two[3].Text, "Energy");
  // a heading held down as a whole cell is sunken (also without Heading3D)
  // and its text moves one pixel right and down
  g.Heading3D = false;
  g.Press.HeadingCol = 1;
  g.Press.PressedMouseDown = true;
  device.Clear();
  g.Invalidate();
  g.Update();
  auto pressed = headingTexts();
  ASSERT_FALSE(pressed.empty());
  EXPECT_EQ(pressed[0].X, 18);
  EXPECT_EQ(pressed[0].Y, 1);
  EXPECT_EQ(g.SurfacePixel(14, 20), Color::ToRGB(cl3DDkShadow));
  EXPECT_EQ(g.SurfacePixel(20, 0), Color::ToRGB(cl3DDkShadow));
  EXPECT_EQ(g.SurfacePixel(98, 20), Color::ToRGB(brimo::clBtnFace));  // the next heading is flat
  EXPECT_EQ(g.SurfacePixel(97, 20), Color::ToRGB(brimo::clBlack));    // its frame without Heading3D
}

TEST_F(SmallGrid, FocusFramesAndWhenNoMarkingIsDrawn) {
  g.AlwaysShowFocus = true;
  g.GridMode = gmBrowse;
  g.ChangeCurrentCell(2, 2, false, false);  // cell x 34..54, y 25..35
  const TColor black = Color::ToRGB(brimo::clBlack);
  struct Case {
    TtsFocusBorder border;
    TColor outer, inner;  // (35, 30) and (36, 26)
  } cases[] = {{fbSingle, black, kWhite}, {fbDouble, black, black}, {fbNone, kWhite, kWhite}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.border));
    g.FocusBorder = c.border;
    Repaint();
    EXPECT_EQ(At(35, 30), c.outer);
    EXPECT_EQ(At(40, 25), c.outer);  // top
    EXPECT_EQ(At(52, 30), c.outer);  // right, one pixel before the line
    EXPECT_EQ(At(40, 33), c.outer);  // bottom
    EXPECT_EQ(At(40, 26), c.inner);  // the second frame, one further in
    EXPECT_EQ(At(53, 30), kSilver);  // the grid line stays
    EXPECT_EQ(At(34, 30), kWhite);
  }
  g.FocusBorder = fbDot;
  Repaint();
  EXPECT_EQ(At(34, 25), black);  // the dotted frame starts at the corner
  g.FocusColor = clAqua;         // the cell is filled with the focus colour too
  Repaint();
  EXPECT_EQ(At(40, 30), Color::ToRGB(clAqua));
  g.SelectRows(4, 4, true);  // anything selected: no marking, no focus colour
  Repaint();
  EXPECT_EQ(At(40, 30), kWhite);
  EXPECT_EQ(At(34, 25), kWhite);
  g.SelectRows(4, 4, false);
  g.GridMode = gmListBox;
  Repaint();
  EXPECT_EQ(At(34, 25), kWhite);
}

TEST(GridMeasure, TextSizesFollowTheFontNotAFixedPitch) {
  RecordingDevice device;
  TtsGrid g;
  SetUpGrid(g, 2, 2, 60, 14, 200, 100);
  g.SetCellValue(1, 1, Variant::FromString("abcd"));
  g.SetCellValue(2, 1, Variant::FromString("one two three"));
  g.Col(2)->SetWordWrap(wwOn);
  EXPECT_EQ(g.GetCellTextWidth(1, 1), 24);  // 4 characters of the 6-pixel test device
  EXPECT_EQ(g.GetFontHeight(), 13);
  int w = 0, h = 0;
  g.GetCellTextSize(1, Variant::FromInteger(1), w, h);
  EXPECT_EQ(w, 25);  // plus one
  EXPECT_EQ(h, 13);
  g.GetCellTextSize(2, Variant::FromInteger(1), w, h);  // 56 pixels available: wraps
  EXPECT_EQ(h, 26);
  EXPECT_LE(w, 57);
  g.Col(1)->SetControlType(ctCheck);
  g.GetCellTextSize(1, Variant::FromInteger(1), w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  g.ChangeCurrentCell(2, 1, false, false);
  EXPECT_EQ(g.CurrentCell->GetTextHeight(), 26);
}

TEST(GridMeasure, ACellButtonTakesItsWidthOffTheTextsRoom) {
  RecordingDevice device;
  TtsGrid g;
  SetUpGrid(g, 2, 2, 60, 14, 200, 100);
  g.SetCellValue(1, 1, Variant::FromString("abcd efgh"));  // 54 pixels: one line in 56
  g.Col(1)->SetWordWrap(wwOn);
  int w = 0, h = 0;
  g.GetCellTextSize(1, Variant::FromInteger(1), w, h);
  EXPECT_EQ(h, 13);
  g.Col(1)->SetButtonType(btNormal);  // 15 pixels of button leave 41: two lines
  g.GetCellTextSize(1, Variant::FromInteger(1), w, h);
  EXPECT_EQ(h, 26);
  EXPECT_LE(w, 42);
}
