// Wanted and effective fixed counts: the property keeps what was asked for,
// the view fixes what the columns and rows present allow, and the form
// stream stores the wanted count.
#include <gtest/gtest.h>

#include "grid_persist_helpers.h"
#include "grid_view_oracle.h"

using brimo::test::RecordingDevice;
using brimo::test::SetUpGrid;
using brimo::test::SurfaceMatchesRepaint;

namespace {

TEST(FixedCounts, EffectiveCountsFollowWhatIsPresent) {
  struct Case {
    const char* name;
    int cols, rows;
    TtsGridMode mode;
    int hideCol;  // data column hidden first, 0 none
    int wantedCols, wantedRows;
    int effectiveCols, effectiveRows;
  };
  const Case cases[] = {
      {"none wanted", 4, 4, gmEdit, 0, 0, 0, 0, 0},
      {"fewer than present", 4, 6, gmEdit, 0, 2, 3, 2, 3},
      {"all but one", 4, 6, gmEdit, 0, 3, 5, 3, 5},
      {"more than present", 4, 3, gmEdit, 0, 9, 5, 3, 2},
      {"nothing present", 0, 0, gmEdit, 0, 2, 2, 0, 0},
      {"one of each present", 1, 1, gmEdit, 0, 1, 1, 0, 0},
      {"the insert row counts as present", 4, 3, gmEditInsert, 0, 0, 5, 0, 3},
      {"a hidden column still counts", 4, 4, gmEdit, 2, 3, 0, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TtsGrid g;
    g.SetCols(c.cols);
    g.SetRows(c.rows);
    g.SetGridMode(c.mode);
    if (c.hideCol) g.Col(c.hideCol)->SetVisible(false);
    g.SetFixedColCount(c.wantedCols);
    g.SetFixedRowCount(c.wantedRows);
    g.SetFixedColCount(-1);  // ignored
    EXPECT_EQ(g.FixedColCount, c.wantedCols);
    EXPECT_EQ(g.FixedRowCount, c.wantedRows);
    EXPECT_EQ(g.EffectiveFixedCols(), c.effectiveCols);
    EXPECT_EQ(g.EffectiveFixedRows(), c.effectiveRows);
    EXPECT_EQ(g.FixedDisplayRows(), 1 + c.effectiveRows);
  }
}

TEST(FixedCounts, AWantedCountTakesEffectWhenEnoughRowsExistAndTheStreamKeepsIt) {
  RecordingDevice device;
  TtsGrid g;
  SetUpGrid(g, 3, 3, 30, 10, 120, 60);
  g.SetFixedRowCount(5);
  EXPECT_EQ(g.EffectiveFixedRows(), 2);
  g.Update();
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
  g.SetRows(12);
  EXPECT_EQ(g.FixedRowCount, 5);
  EXPECT_EQ(g.EffectiveFixedRows(), 5);
  EXPECT_GE(int(g.TopRow()), 6);  // the view origin lies beyond the fixed rows
  g.Update();
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
  g.SetRows(2);
  EXPECT_EQ(g.EffectiveFixedRows(), 1);
  EXPECT_GE(int(g.TopRow()), 2);

  TtsGrid read;
  persist_test::LoadForm(read, persist_test::SaveForm(g));
  EXPECT_EQ(read.FixedRowCount, 5);
  EXPECT_EQ(read.EffectiveFixedRows(), 1);
}

}  // namespace
