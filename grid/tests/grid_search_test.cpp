// Searches for enterable columns and rows, and the largest top row they
// allow.
#include <gtest/gtest.h>
#include <string>
#include "grid_view_oracle.h"

using namespace brimo;
using namespace brimo::test;

namespace {
// Eight rows: row 1 user-fixed, 3 hidden, 5 and 8 read-only. Six columns:
// column 1 user-fixed, 2 hidden, 4 and 6 read-only.
void MakeLandscape(TtsGrid& g) {
  g.SetCols(6);
  g.SetRows(8);
  g.FixedRowCount = 1;
  g.FixedColCount = 1;
  g.SetRowVisible(3, false);
  g.GridRows->EnsureRow(5)->SetReadOnly(true);
  g.GridRows->EnsureRow(8)->SetReadOnly(true);
  g.Col(2)->SetVisible(false);
  g.Col(4)->SetReadOnly(true);
  g.Col(6)->SetReadOnly(true);
}
}  // namespace

TEST(GridSearch, NextAndPreviousByRule) {
  struct Case {
    const char* Name;
    bool Columns, Forward;
    int From;
    bool Skip, SelectableOnly, SelectFixed;
    TtsGridMode Mode;
    int Found;  // 0: none
  } cases[] = {
      {"next row from the heading", false, true, 0, false, false, true, gmEdit, 1},
      {"next row passes a hidden one", false, true, 2, false, false, true, gmEdit, 4},
      {"next row keeps a read-only one", false, true, 4, false, false, true, gmEdit, 5},
      {"next row skips a read-only one", false, true, 4, true, false, true, gmEdit, 6},
      {"no next row after the last", false, true, 8, false, false, true, gmEdit, 0},
      {"last read-only row skipped: none", false, true, 7, true, false, true, gmEdit, 0},
      {"prev row from past the end", false, false, 9, false, false, true, gmEdit, 8},
      {"prev row skipping", false, false, 9, true, false, true, gmEdit, 7},
      {"prev row passes a hidden one", false, false, 4, false, false, true, gmEdit, 2},
      {"fixed row not selectable", false, false, 2, false, true, false, gmEdit, 0},
      {"fixed row selectable with SelectFixed", false, false, 2, false, true, true, gmEdit, 1},
      {"list box always asks selectable", false, true, 0, false, false, false, gmListBox, 2},
      {"list box never skips read-only", false, true, 4, true, false, true, gmListBox, 5},
      {"next column passes a hidden one", true, true, 1, false, false, true, gmEdit, 3},
      {"next column skips read-only", true, true, 3, true, false, true, gmEdit, 5},
      {"prev column skipping from past the end", true, false, 7, true, false, true, gmEdit, 5},
      {"fixed column not selectable", true, false, 3, false, true, false, gmEdit, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TtsGrid g;
    MakeLandscape(g);
    g.SelectFixed = c.SelectFixed;
    g.GridMode = c.Mode;
    int found = -7;
    bool ok = c.Columns ? (c.Forward ? g.FindNextCol(c.From, c.Skip, c.SelectableOnly, found)
                                     : g.FindPrevCol(c.From, c.Skip, c.SelectableOnly, found))
                        : (c.Forward ? g.FindNextRow(c.From, c.Skip, c.SelectableOnly, found)
                                     : g.FindPrevRow(c.From, c.Skip, c.SelectableOnly, found));
    EXPECT_EQ(ok, c.Found != 0);
    if (ok) {
      EXPECT_EQ(found, c.Found);
    }
  }
}

TEST(GridSearch, FirstAndLastEnterable) {
  TtsGrid g;
  MakeLandscape(g);
  EXPECT_EQ(g.FirstEnterableCol(false), 1);
  EXPECT_EQ(g.LastEnterableCol(false), 6);
  EXPECT_EQ(g.LastEnterableCol(true), 5);
  EXPECT_EQ(g.FirstEnterableRow(false, false), 1);
  EXPECT_EQ(g.LastEnterableRow(true, false), 7);
  EXPECT_EQ(g.FirstNonFixedCol(), 3);
  EXPECT_EQ(g.FirstNonFixedRow(), 2);
  g.SelectFixed = false;
  EXPECT_EQ(g.FirstEnterableRow(false, true), 2);

  // Every row read-only and skipped: none, except the insert row of gmEditInsert.
  TtsGrid h;
  h.SetCols(2);
  h.SetRows(2);
  for (int r = 1; r <= 2; ++r) h.GridRows->EnsureRow(r)->SetReadOnly(true);
  EXPECT_EQ(h.FirstEnterableRow(true, false), 0);
  EXPECT_EQ(h.LastEnterableRow(true, false), 0);
  h.SetGridMode(gmEditInsert);
  EXPECT_EQ(h.FirstEnterableRow(true, false), 0);  // the insert row lies past Rows
  EXPECT_EQ(h.LastEnterableRow(true, false), 3);
  h.SetRowVisible(1, false);
  h.SetRowVisible(2, false);
  EXPECT_EQ(h.FirstNonFixedRow(), 3);
}

// The largest top row stops at the last shown row, and in gmEditInsert lets
// the insert row be the last one shown; hidden rows at the end take no room.
TEST(GridSearch, MaxTopRowKeepsToShownRows) {
  RecordingDevice device;
  TtsGrid g;
  SetUpGrid(g, 2, 10, 20, 10, 120, 55);  // four rows fit under the heading
  EXPECT_EQ(g.GetMaxTopRow(), 7);
  for (int r = 8; r <= 10; ++r) g.SetRowVisible(r, false);
  EXPECT_EQ(g.GetMaxTopRow(), 4);
  g.SetGridMode(gmEditInsert);  // rows 1..7 shown, then the insert row
  EXPECT_EQ(g.GetMaxTopRow(), 5);
  for (int r = 1; r <= 7; ++r) g.SetRowVisible(r, false);
  EXPECT_EQ(g.GetMaxTopRow(), 11);  // only the insert row shows
}
