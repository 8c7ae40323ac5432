// Update locks and deferred work, the redraw flag, the order of the grid's
// events, events while loading, and row selections under random select,
// deselect, move and delete operations against a reference set, with the
// surface checked against a full repaint after each step.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "grid_view_oracle.h"

using brimo::test::RecordingDevice;
using brimo::test::SetUpGrid;
using brimo::test::SurfaceMatchesRepaint;

namespace {

// The records of one service ("SetRedraw 0" is of "SetRedraw").
std::vector<std::string> LogLines(const TtsBaseGrid& g, const std::string& service) {
  std::vector<std::string> out;
  for (const auto& s : g.ServiceLog)
    if (s == service || s.rfind(service + " ", 0) == 0) out.push_back(s);
  return out;
}

// 4 columns of 20 pixels and 20 rows of 10 in a 140 x 80 client area: rows
// 1 to 6 show, the rest lie below the view.
struct LockGrid : ::testing::Test {
  RecordingDevice device;
  TtsGrid g;
  std::vector<std::string> events;
  void SetUp() override {
    SetUpGrid(g, 4, 20, 20, 10, 140, 80);
    g.Invalidate();
    g.Update();
    g.OnColChanged = [this](int o, int n) { Add("col", o, n); };
    g.OnRowChanged = [this](int o, int n) { Add("row", o, n); };
    g.OnCellChanged = [this](int oc, int nc, int orow, int nrow) {
      events.push_back("cell " + std::to_string(oc) + "," + std::to_string(orow) + ">" +
                       std::to_string(nc) + "," + std::to_string(nrow));
    };
    g.OnSelectChanged = [this](TtsSelectType type, bool byUser) { Add("select", type, byUser); };
    g.OnGridStatusChanged = [this](TtsGridStatus o, TtsGridStatus n) { Add("status", o, n); };
    g.OnTopLeftChanged = [this](int oc, int orow, int nc, int nr, bool) {
      events.push_back("topleft " + std::to_string(oc) + "," + std::to_string(orow) + ">" +
                       std::to_string(nc) + "," + std::to_string(nr));
    };
    g.ServiceLog.clear();
  }
  void Add(const char* name, int a, int b) {
    events.push_back(std::string(name) + " " + std::to_string(a) + " " + std::to_string(b));
  }
};

TEST_F(LockGrid, NestedBeginEndUpdateSendTheRedrawFlagAsCountedAndRepaintOnceAtTheEnd) {
  g.BeginUpdate();
  g.BeginUpdate();
  g.SetCellValue(1, 1, brimo::Variant::FromString("held"));
  EXPECT_FALSE(g.CanPaintNow());
  g.EndUpdate();
  EXPECT_TRUE(LogLines(g, "Invalidate").empty());
  g.EndUpdate();
  std::vector<std::string> want{"SetRedraw 0", "SetRedraw 0", "SetRedraw 0", "SetRedraw 1"};
  EXPECT_EQ(LogLines(g, "SetRedraw"), want);
  EXPECT_EQ(LogLines(g, "Invalidate"), std::vector<std::string>{"Invalidate"});
  EXPECT_EQ(g.RedrawLockCount, 0);
  EXPECT_TRUE(g.CanPaintNow());
  EXPECT_TRUE(SurfaceMatchesRepaint(g));

  // an unmatched EndUpdate leaves the count at 0 and still sends 1 and repaints
  g.ServiceLog.clear();
  g.EndUpdate();
  EXPECT_EQ(g.RedrawLockCount, 0);
  EXPECT_EQ(LogLines(g, "SetRedraw"), std::vector<std::string>{"SetRedraw 1"});
  EXPECT_EQ(LogLines(g, "Invalidate").size(), 1u);
}

TEST_F(LockGrid, DeferredViewOriginWorkRunsOnceAfterTheLastUpdateLevelCloses) {
  g.ChangeUpdateLevel(true);
  g.ChangeUpdateLevel(true);
  g.SetTopRow(3);
  g.RefreshTopLeft(tlrDirect);
  g.RefreshTopLeft(tlrDirect);
  g.ChangeUpdateLevel(false);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(LogLines(g, "RefreshTopLeft").empty());
  g.ChangeUpdateLevel(false);
  EXPECT_EQ(LogLines(g, "RefreshTopLeft").size(), 1u);
  EXPECT_EQ(events, std::vector<std::string>{"topleft 1,1>1,3"});
  EXPECT_EQ(LogLines(g, "HideEditor"), std::vector<std::string>{"HideEditor 1"});
  EXPECT_EQ(LogLines(g, "ShowEditor"), std::vector<std::string>{"ShowEditor"});
  EXPECT_EQ(g.PaintLock, 0);
  EXPECT_EQ(g.DeferredUpdates, 0);
  g.Update();
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
}

// A view origin moved past the last full page while updates were held is
// brought back to it when the level closes, and reported once.
TEST_F(LockGrid, AnOriginMovedPastTheLastPageDuringAnUpdateComesBackToIt) {
  const int maxTop = g.GetMaxTopRow();
  ASSERT_LT(maxTop, 20);
  g.ChangeUpdateLevel(true);
  g.SetTopRow(20);
  EXPECT_EQ(g.TopRow(), 20);  // moved only: no clamping while held
  g.ChangeUpdateLevel(false);
  EXPECT_EQ(g.TopRow(), maxTop);
  EXPECT_EQ(events, std::vector<std::string>{"topleft 1,1>1," + std::to_string(maxTop)});
  g.Update();
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
}

TEST_F(LockGrid, CountersAndMouseStatusAreBackAfterAnExceptionInsideALockedBlock) {
  g.SelectionType = sltColor;  // selection repaints take the paint lock
  struct Case {
    const char* name;
    std::function<void()> arm, run;
  };
  auto thrower = [](auto&&...) { throw std::runtime_error("handler"); };
  Case cases[] = {
      {"closing an update level", [&] { g.OnTopLeftChanged = thrower; },
       [&] {
         g.ChangeUpdateLevel(true);
         g.SetTopRow(4);
         g.ChangeUpdateLevel(false);
       }},
      {"selecting rows", [&] { g.OnSelectChanged = thrower; }, [&] { g.SelectRows(2, 3, true); }},
      {"toggling all rows", [&] { g.OnSelectChanged = thrower; }, [&] { g.SelectAllRows(true); }},
      {"selecting columns after rows", [&] { g.OnSelectChanged = thrower; },
       [&] { g.SelectCols(1, 2, true); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    g.OnSelectChanged = nullptr;
    g.OnTopLeftChanged = nullptr;
    c.arm();
    EXPECT_THROW(c.run(), std::runtime_error);
    EXPECT_EQ(g.PaintLock, 0);
    EXPECT_EQ(g.UpdateLevel, 0);
    EXPECT_EQ(g.RedrawLockCount, 0);
    EXPECT_EQ(g.FocusPaintLockCount, 0);
    EXPECT_EQ(g.Press.MouseStatus, msNone);
  }
}

TEST_F(LockGrid, CurrentCellMovesRaiseColumnRowAndCellChangedInThisOrder) {
  struct Case {
    const char* name;
    TtsGridMode mode;
    int col, row;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"column and row", gmEdit, 3, 4, {"col 1 3", "row 1 4", "cell 1,1>3,4"}},
      {"column only", gmEdit, 2, 1, {"col 1 2", "cell 1,1>2,1"}},
      {"row only", gmEdit, 1, 5, {"row 1 5", "cell 1,1>1,5"}},
      {"the same cell", gmEdit, 1, 1, {}},
      {"no column event in a list grid", gmListBox, 3, 4, {"row 1 4", "cell 1,1>3,4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g.SetGridMode(c.mode);
    g.SetCurrentDataCell(1, 1);
    events.clear();
    g.SetCurrentDataCell(c.col, c.row);
    EXPECT_EQ(events, c.want);
  }
}

TEST_F(LockGrid, SelectChangedFiresPerTypeInOrderAndTheStatusOnce) {
  g.SelectCols(2, 3, true);
  events.clear();
  g.SelectRows(2, 4, true);
  std::vector<std::string> want{"select 1 0", "select 0 0", "status 1 2"};
  EXPECT_EQ(events, want);

  // marks are kept until a flush, which fires each type once, rows first
  events.clear();
  g.MarkSelectChanged(pslCols);
  g.MarkSelectChanged(pslRows);
  g.MarkSelectChanged(pslRows);
  g.FlushSelectChanged(true);
  g.FlushSelectChanged(true);
  want = {"select 0 1", "select 1 1"};
  EXPECT_EQ(events, want);

  // deselecting rows while columns are selected does nothing and fires nothing
  g.SelectCols(1, 1, true);
  events.clear();
  g.SelectRows(1, 3, false);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(g.ColSelection.Count, 1);
}

TEST_F(LockGrid, SelectingEveryRowOnScreenOverColumnsOrARangeDrawsTheWholeViewAtOnce) {
  struct Case {
    const char* name;
    bool columns;  // else a cell range
    TtsSelectionType look;
    int from, to;
  };
  const Case cases[] = {
      {"columns, inverted, all rows", true, sltDefault, 1, 20},
      {"columns, coloured, all rows", true, sltColor, 1, 20},
      {"range, inverted, from the top row", false, sltDefault, 1, 6},
      {"range, coloured, all rows", false, sltColor, 1, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.SelectRows(1, 20, false);
    g.SelectionType = c.look;
    if (c.columns) {
      g.SelectCols(2, 3, true);
    } else {
      g.SelectCols(1, 4, false);
      g.RangeLeft = 2, g.RangeTop = 2, g.RangeRight = 3, g.RangeBottom = 4;
      g.SelectionKind = gsCellsSelected;
      g.NotifyGridStatus();
      g.Invalidate();
    }
    g.Update();
    events.clear();
    g.SelectRows(c.from, c.to, true);
    const char* cleared = c.columns ? "select 1 0" : "select 2 0";
    const char* status = c.columns ? "status 1 2" : "status 3 2";
    EXPECT_EQ(events, (std::vector<std::string>{cleared, "select 0 0", status}));
    EXPECT_EQ(g.SelectionKind, gsRowsSelected);
    EXPECT_EQ(g.ColSelection.Count, 0);
    EXPECT_EQ(g.RangeRight, 0);
    EXPECT_EQ(g.RowSelection.Count, c.to - c.from + 1);
    g.Update();
    EXPECT_TRUE(SurfaceMatchesRepaint(g));
  }
}

TEST_F(LockGrid, MovedColumnsAndRowsCarryTheCurrentCellAlong) {
  g.SetCurrentDisplayCell(4, 3);
  const int dataCol = g.CurDataCol, dataRow = g.CurDataRow;
  g.SelectCols(2, 2, true);
  events.clear();
  g.SetDataToDisplayCol(g.DisplayToDataCol(2), 4);  // 3 and 4 shift left
  EXPECT_TRUE(g.ColSelection.IsSelected(4));
  EXPECT_FALSE(g.ColSelection.IsSelected(2));
  EXPECT_EQ(g.CurCol, 3);
  EXPECT_EQ(g.CurDataCol, dataCol);
  g.SelectCols(1, 4, false);
  g.SetDataToDisplayRow(g.DisplayToDataRow(3), 1);  // the current row itself
  EXPECT_EQ(g.CurRow, 1);
  EXPECT_EQ(g.CurDataRow, dataRow);
  EXPECT_EQ(g.PrevRow, 3);
  for (const auto& e : events) EXPECT_EQ(e.rfind("cell", 0), std::string::npos) << e;
  g.Update();
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
}

TEST_F(LockGrid, GuardedEventsStaySilentWhileTheGridIsLoaded) {
  int colCounts = 0;
  g.OnColCountChanged = [&](int, int) { ++colCounts; };
  g.ComponentState |= csLoading;
  g.SetCurrentDataCell(3, 4);
  g.SelectCols(1, 2, true);
  g.SelectRows(2, 3, true);
  g.SetTopRow(5);
  g.SetCols(6);
  g.ComponentState &= uint8_t(~csLoading);
  for (const auto& e : events) EXPECT_EQ(e.rfind("status", 0), 0u) << e;  // unguarded
  EXPECT_EQ(colCounts, 0);
}

TEST_F(LockGrid, SelectRowsClampsAndFollowsTheSingleRowMode) {
  g.SelectRows(5, 2, true);  // reversed bounds select nothing
  EXPECT_EQ(g.RowSelection.Count, 0);
  g.SelectRows(0, 3, true);  // row 0 is never selected
  EXPECT_FALSE(g.RowSelection.IsSelected(0));
  EXPECT_EQ(g.RowSelection.Count, 3);
  g.RowSelectMode = rsSingle;
  g.SelectRows(2, 4, true);  // a range in single mode does nothing
  EXPECT_EQ(g.RowSelection.Count, 3);
  g.SetCurrentDataCell(1, 1);
  g.SelectRows(3, 3, true);
  EXPECT_FALSE(g.RowSelection.IsSelected(1));
  EXPECT_TRUE(g.RowSelection.IsSelected(3));
  EXPECT_EQ(g.CurRow, 3);
  g.Update();
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
}

TEST_F(LockGrid, SelectAllRowsTogglesWhenEveryVisibleRowIsSelected) {
  g.OnMouseStatusChanged = [this](TtsMouseStatus o, TtsMouseStatus n) { Add("mouse", o, n); };
  g.SelectAllRows(true);
  EXPECT_EQ(events,
            (std::vector<std::string>{"mouse 0 4", "select 0 1", "status 0 2", "mouse 4 0"}));
  EXPECT_EQ(g.RowSelection.Count, 20);
  g.SelectRows(7, 7, false);
  g.SelectAllRows(true);
  EXPECT_EQ(g.RowSelection.Count, 20);
  g.SelectAllRows(true);
  EXPECT_EQ(g.RowSelection.Count, 0);
  EXPECT_EQ(g.Press.MouseStatus, msNone);
  g.Update();
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
}

TEST_F(LockGrid, DeselectingFromAnUnselectedAnchorClearsRowsOffScreenToo) {
  g.SelectRows(3, 15, true);   // rows 7 and beyond lie below the view
  g.SetCurrentDataCell(1, 1);  // an unselected anchor
  g.SelectRowsFromAnchor(5);
  EXPECT_EQ(g.RowSelection.Count, 0);
  EXPECT_EQ(g.CurRow, 5);
  g.Update();
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
}

TEST_F(LockGrid, SetCurrentDataRowTakesOnlyDataRows) {
  g.SetCurrentDataCell(2, 3);
  for (int bad : {0, -1, 21, 100}) {
    g.SetCurrentDataRow(bad);
    EXPECT_EQ(g.CurDataRow, 3) << bad;
  }
  g.SetCurrentDataRow(20);
  EXPECT_EQ(g.CurDataRow, 20);
}

TEST_F(LockGrid, EditorChangeOutsideTheGridLeavesTheScratchRowAlone) {
  auto stored = [&](int c, int r) {
    brimo::Variant v;
    g.ReadStoredCell(c, r, v, ctText);
    return v.IsEmpty() ? std::string() : v.ToString();
  };
  g.WriteStoredCell(1, 0, brimo::Variant::FromString("scratch"), ctText);
  g.ChangeCurrentCell(0, 0, false, false);  // outside the grid
  g.CurrentCell->Editor.Text = "typed";
  g.EditorChange(true);
  EXPECT_EQ(stored(1, 0), "scratch");
  EXPECT_EQ(stored(0, 0), "");
  g.ChangeCurrentCell(2, 3, false, false);
  g.EditorChange(true);
  EXPECT_EQ(g.CellValue(2, 3).ToString(), "typed");
}

TEST_F(LockGrid, RowSelectionsFollowARandomReferenceSetAndDrawAsARepaintWould) {
  // first half in the selection colour (changes held and painted), second
  // half inverted (changes and row-bar indicators drawn at once)
  g.SelectionType = sltColor;
  std::mt19937 rng(21);
  // selected state by display row, index 0 unused
  std::vector<bool> ref(21, false);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int step = 0; step < 200; ++step) {
    if (step == 100) g.SelectionType = sltDefault;
    int rows = g.Rows();
    int kind = pick(0, 7);
    std::string what;
    if (kind <= 1 || rows < 2) {
      int a = pick(1, std::max(rows, 1)), b = pick(a, std::max(rows, 1));
      what = "select " + std::to_string(a) + ".." + std::to_string(b);
      g.SelectRows(a, b, true);
      for (int r = a; r <= std::min(b, rows); ++r) ref[r] = true;
    } else if (kind == 2) {
      int a = pick(1, rows), b = pick(a, rows);
      what = "deselect " + std::to_string(a) + ".." + std::to_string(b);
      g.SelectRows(a, b, false);
      for (int r = a; r <= b; ++r) ref[r] = false;
    } else if (kind == 3) {
      int from = pick(1, rows), to = pick(1, rows);
      what = "move " + std::to_string(from) + " to " + std::to_string(to);
      g.SetDataToDisplayRow(g.DisplayToDataRow(from), to);
      if (from != to) {
        bool s = ref[from];
        ref.erase(ref.begin() + from);
        ref.insert(ref.begin() + to, s);
      }
    } else if (kind == 4 && rows > 3) {
      int dataRow = pick(1, rows);
      int at = g.DataToDisplayRow(dataRow);
      what = "delete data row " + std::to_string(dataRow);
      g.DeleteRows(dataRow, dataRow);
      ref.erase(ref.begin() + at);
    } else if (kind == 6) {
      int row = pick(1, rows);
      what = "current row " + std::to_string(row);
      g.SetCurrentDisplayCell(g.CurCol, row);
    } else if (kind == 7) {
      // as an edit of the current row marks it: its cell cleared of the
      // old picture, the new one drawn at once
      int dataRow = g.CurDataRow;
      bool changed = !g.GetRowChanged(dataRow);
      what = std::string(changed ? "mark" : "unmark") + " current row changed";
      g.SetRowChanged(dataRow, changed);
      g.RepaintRowBar(g.CurRow);
      if (g.RowSelection.IsSelected(g.CurRow))
        g.DrawSelectedRowIndicator(g.CurRow);
      else
        g.DrawRowIndicator(g.CurRow);
    } else {
      int top = pick(1, std::max(1, rows - 3));
      what = "top row " + std::to_string(top);
      g.SetTopRow(top);
    }
    SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
    ASSERT_EQ(int(ref.size()), g.Rows() + 1);
    int count = 0;
    for (int r = 1; r <= g.Rows(); ++r) {
      ASSERT_EQ(g.RowSelection.IsSelected(r), bool(ref[r])) << "row " << r;
      count += ref[r];
    }
    ASSERT_EQ(g.RowSelection.Count, count);
    g.Update();
    g.ServiceLog.clear();
    ASSERT_TRUE(SurfaceMatchesRepaint(g));
    if (g.Rows() < 4) {
      g.SetRows(20);
      ref.resize(21, false);
    }
  }
}

TEST_F(LockGrid, RowSelectModeChangesKeepWhatTheNewModeAllows) {
  struct Case {
    const char* name;
    int currentRow;
    TtsRowSelectMode mode;
    std::vector<int> want;
  };
  const Case cases[] = {
      {"single keeps the selected current row", 3, rsSingle, {3}},
      {"single drops all when the current row is not selected", 5, rsSingle, {}},
      {"none drops all", 3, rsNone, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g.SetRowSelectMode(rsMulti);
    g.SetCurrentDataCell(1, c.currentRow);
    g.SelectRows(1, 20, false);
    g.SelectRows(2, 4, true);
    events.clear();
    g.SetRowSelectMode(c.mode);
    std::vector<int> selected;
    for (int r = 1; r <= 20; ++r)
      if (g.RowSelection.IsSelected(r)) selected.push_back(r);
    EXPECT_EQ(selected, c.want);
    EXPECT_EQ(events.front(), "select 0 0");
    g.Update();
    EXPECT_TRUE(SurfaceMatchesRepaint(g));
  }
}

TEST_F(LockGrid, GridModeAddsAndDropsTheInsertRowAndSelectFixedOffDeselectsFixedRows) {
  int base = g.RowCount();
  g.SetGridMode(gmEditInsert);
  EXPECT_EQ(g.RowCount(), base + 1);
  EXPECT_EQ(g.Rows(), 20);
  g.SetGridMode(gmEdit);
  EXPECT_EQ(g.RowCount(), base);

  g.FixedRowCount = 2;
  g.SelectRows(1, 3, true);
  g.SetSelectFixed(false);
  EXPECT_FALSE(g.RowSelection.IsSelected(1));
  EXPECT_FALSE(g.RowSelection.IsSelected(2));
  EXPECT_TRUE(g.RowSelection.IsSelected(3));
  g.Update();
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
}

}  // namespace
