// The row bar's indicators on the window surface: which picture a row
// shows, where it sits, how much of it shows, and when nothing is drawn;
// and what a cell drawn at once reports about its look.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "grid_view_oracle.h"

using brimo::Rect;
using brimo::test::RecordingDevice;
using brimo::test::SetUpGrid;
using brimo::test::SurfaceMatchesRepaint;

namespace {

// 3 columns of 30 pixels and 12 rows of 20 in a 120 x 120 client area: a
// 15-pixel heading, then rows 1 to 6 show (row 6 cut at the bottom).
struct RowBar : ::testing::Test {
  RecordingDevice device;
  TtsGrid g;
  void SetUp() override {
    SetUpGrid(g, 3, 12, 30, 20, 120, 120);
    g.Invalidate();
    g.Update();
  }
  int RowTopOf(int displayRow) const { return 15 + (displayRow - 1) * 20; }
  // Whether the surface shows the picture with its top-left pixel at (x, y),
  // black where the picture is black, `back` elsewhere; rows rows of it.
  ::testing::AssertionResult Shows(GridPicture p, int x, int y, TColor back, int rows = -1,
                                   int firstRow = 0) {
    const brimo::Bitmap& pic = gridunit::Picture(p);
    QRgb backRgb = brimo::Color::ToQColor(back).rgb() & 0xFFFFFF;
    if (rows < 0) rows = pic.Height();
    for (int py = 0; py < rows; ++py)
      for (int px = 0; px < pic.Width(); ++px) {
        bool black = (pic.Image().pixel(px, firstRow + py) & 0xFFFFFF) == 0;
        QRgb want = black ? 0 : backRgb;
        QRgb got = g.Surface().pixel(x + px, y + py) & 0xFFFFFF;
        if (got != want)
          return ::testing::AssertionFailure() << "pixel (" << x + px << ", " << y + py << ") is "
                                               << std::hex << got << ", not " << want;
      }
    return ::testing::AssertionSuccess();
  }
  // No black pixel inside the row bar cell of a row (its lines left out).
  bool RowBarBlank(int displayRow) {
    for (int y = RowTopOf(displayRow) + 1; y < RowTopOf(displayRow) + 19; ++y)
      for (int x = 1; x < 13; ++x)
        if ((g.Surface().pixel(x, y) & 0xFFFFFF) == 0) return false;
    return true;
  }
};

TEST_F(RowBar, CurrentRowShowsTheArrowOrTheChangedPictureByTheIndicatorMode) {
  struct Case {
    const char* name;
    TtsRowChangedIndicator mode;
    bool changedBit, rowEditChanged;
    GridPicture want;
    int x;  // the picture's left edge: centred in the 13-pixel cell
  };
  const Case cases[] = {
      {"plain row: the arrow", riOn, false, false, GridPicture::DotArrowRight, 4},
      {"changed bit with riOn", riOn, true, false, GridPicture::ChangedRow, 2},
      {"changed bit ignored with riOff", riOff, true, false, GridPicture::DotArrowRight, 4},
      {"changed bit ignored with riAutoReset", riAutoReset, true, false, GridPicture::DotArrowRight,
       4},
      {"row edit changed with riAutoReset", riAutoReset, false, true, GridPicture::ChangedRow, 2},
      {"row edit changed with riOff", riOff, false, true, GridPicture::DotArrowRight, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.RowChangedIndicator = c.mode;
    g.CurrentRowChanged = c.rowEditChanged;
    g.SetRowChanged(g.DisplayToDataRow(3), c.changedBit);
    g.SetCurrentDisplayCell(1, 3);  // the indicator is drawn at once
    // vtaTop with 13-pixel text: one pixel below the row's top
    EXPECT_TRUE(Shows(c.want, c.x, RowTopOf(3) + 1, brimo::clBtnFace));
    EXPECT_TRUE(RowBarBlank(2)) << "only the current row carries an indicator";
    EXPECT_TRUE(SurfaceMatchesRepaint(g));
    g.SetCurrentDisplayCell(1, 2);
    EXPECT_TRUE(RowBarBlank(3));
    g.SetRowChanged(g.DisplayToDataRow(3), false);
  }
}

TEST_F(RowBar, SelectedRowShowsThePictureInvertedAndTheInsertRowItsOwn) {
  g.SetCurrentDisplayCell(1, 2);
  g.SelectRows(4, 4, true);
  g.SetCurrentDisplayCell(1, 4);  // onto a selected row: merged inverted
  const brimo::Bitmap& arrow = gridunit::Picture(GridPicture::DotArrowRight);
  int y = RowTopOf(4) + 1;
  for (int py = 0; py < arrow.Height(); ++py)
    for (int px = 0; px < arrow.Width(); ++px) {
      bool black = (arrow.Image().pixel(px, py) & 0xFFFFFF) == 0;
      QRgb face = ~brimo::Color::ToQColor(brimo::clBtnFace).rgb() & 0xFFFFFF;
      EXPECT_EQ(g.Surface().pixel(4 + px, y + py) & 0xFFFFFF, black ? 0xFFFFFFu : face)
          << px << "," << py;
    }
  EXPECT_TRUE(SurfaceMatchesRepaint(g));

  g.SelectRows(1, 12, false);
  g.SetRows(4);
  g.SetGridMode(gmEditInsert);  // row 5 is the insert row
  g.SetCurrentDisplayCell(1, 2);
  g.Update();
  EXPECT_TRUE(Shows(GridPicture::InsertRow, 3, RowTopOf(5) + 1, brimo::clBtnFace));
  EXPECT_TRUE(Shows(GridPicture::DotArrowRight, 4, RowTopOf(2) + 1, brimo::clBtnFace));
  // the current row moving onto the insert row shows the arrow there
  g.SetCurrentDisplayCell(1, 5);
  EXPECT_TRUE(RowBarBlank(2));
  EXPECT_TRUE(Shows(GridPicture::DotArrowRight, 4, RowTopOf(5) + 1, brimo::clBtnFace));
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
  g.SetCurrentDisplayCell(1, 1);
  EXPECT_TRUE(Shows(GridPicture::InsertRow, 3, RowTopOf(5) + 1, brimo::clBtnFace));
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
}

TEST_F(RowBar, NothingIsDrawnWhereTheRowDoesNotShowOrTheGridMayNotDraw) {
  // which rows count as showing in the row bar
  g.FixedRowCount = 1;
  g.SetTopRow(4);
  struct Shown {
    int row;
    bool shown;
  };
  for (Shown s : {Shown{0, false}, Shown{1, true}, Shown{2, false}, Shown{3, false}, Shown{4, true},
                  Shown{8, true}, Shown{9, false}})
    EXPECT_EQ(g.IsRowBarRowShown(s.row), s.shown) << "row " << s.row;
  g.FixedRowCount = 0;
  g.SetTopRow(1);
  g.Invalidate();
  g.Update();

  // the indicator off: no picture, yet the cell itself is repainted
  g.SetCurrentDisplayCell(1, 2);
  g.RowBarIndicator = false;
  {
    brimo::WinControl::WindowDC dc(g);
    dc.GetCanvas().GetBrush().Color = brimo::clBlack;
    dc.GetCanvas().FillRect(Rect{0, RowTopOf(2), 14, RowTopOf(3)});
  }
  g.DrawRowIndicator(2);
  EXPECT_FALSE(RowBarBlank(2));  // nothing drawn over the scribble
  g.PaintRowBarCell(2);
  EXPECT_TRUE(RowBarBlank(2));
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
  g.RowBarIndicator = true;

  // under the paint lock the cell is invalidated instead
  g.SetInvalidationLogging(true);
  g.ClearLogs();
  g.ChangePaintLock(false);
  g.DrawRowIndicator(2);
  g.ChangePaintLock(true);
  ASSERT_EQ(g.InvalidationLog().size(), 1u);
  EXPECT_TRUE(RowBarBlank(2));
  g.Update();
  EXPECT_TRUE(Shows(GridPicture::DotArrowRight, 4, RowTopOf(2) + 1, brimo::clBtnFace));
}

TEST_F(RowBar, APictureTallerThanItsRowShowsItsTopOrWithBottomAlignmentItsLowerPart) {
  g.SetDefaultRowHeight(8);  // 7 pixels inside the lines, 6 for the picture
  g.SetCurrentDisplayCell(1, 2);
  int top = 15 + 8 + 1;
  g.Invalidate();
  g.Update();
  EXPECT_TRUE(Shows(GridPicture::DotArrowRight, 4, top, brimo::clBtnFace, 6, 0));
  g.VertAlignment = vtaBottom;
  g.Invalidate();
  g.Update();
  EXPECT_TRUE(Shows(GridPicture::DotArrowRight, 4, top, brimo::clBtnFace, 5, 6));
}

// A move of the current cell that fails after the position changed.
struct FailingMoveGrid : TtsGrid {
  bool fail = false;
  void ChangeCurrentCell(int col, int row, bool repaint, bool notify) override {
    TtsGrid::ChangeCurrentCell(col, row, repaint, notify);
    if (fail) throw std::runtime_error("move refused");
  }
};

TEST(RowBarMove, TheIndicatorFollowsTheCurrentRowAlsoWhenTheMoveFails) {
  RecordingDevice device;
  FailingMoveGrid g;
  SetUpGrid(g, 3, 12, 30, 20, 120, 120);
  g.Invalidate();
  g.Update();
  g.fail = true;
  EXPECT_THROW(g.MoveCurrentCell(1, 3, false, false), std::runtime_error);
  EXPECT_EQ(g.CurRow, 3);
  const brimo::Bitmap& arrow = gridunit::Picture(GridPicture::DotArrowRight);
  for (int py = 0; py < arrow.Height(); ++py)  // the arrow's column at its tip
    EXPECT_EQ(g.Surface().pixel(4, 15 + 2 * 20 + 1 + py) & 0xFFFFFF,
              arrow.Image().pixel(0, py) & 0xFFFFFF ? 0xD4D0C8u : 0u)
        << py;
}

TEST_F(RowBar, CellsDrawnAtOnceReportTheLookTheyAreDrawnIn) {
  std::vector<bool> seen;
  g.OnGetDrawInfo = [&](int c, int r, TtsDrawInfo&) {
    seen.push_back(g.IsCellSelected(g.DataToDisplayCol(c), g.DataToDisplayRow(r)));
  };
  g.DrawRowNow(2, true, nullptr);  // an unselected row drawn selected
  EXPECT_EQ(seen, std::vector<bool>(3, true));
  EXPECT_FALSE(g.IsCellSelected(1, 2));
  EXPECT_EQ(g.DrawnCol, -1);
  EXPECT_EQ(g.DrawnRow, -1);
}

}  // namespace
