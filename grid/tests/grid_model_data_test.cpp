// Stored cell values per control type, a property value's text under a
// comma-decimal locale, and the display order under moves
// and count changes, with the model checker after every operation.
#include <gtest/gtest.h>

#include <clocale>
#include <random>
#include <string>

#include "grid_model_check.h"

namespace {

TEST(GridModelStoredData, KindsPerControlType) {
  brimo::Bitmap bmp;
  struct Case {
    TtsControlType t;
    brimo::Variant v;
    uint8_t kind;
  };
  const std::vector<Case> cases = {
      {ctText, Str("a"), 1},
      {ctDefault, Str("a"), 1},
      {ctCheck, Str("Yes"), 1},
      {ctCheck, brimo::Variant::Null(), 5},
      {ctCheck, Int(1), 2},
      {ctPicture, Str("pic"), 4},
      {ctPicture, brimo::Variant::FromObject(&bmp), 3},
      {ctNone, Str("a"), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TtsBaseGrid::StoredKindOf(c.t, c.v), c.kind) << int(c.t);
  struct Fit {
    TtsControlType t;
    uint8_t kinds[6];
  };  // fits for kinds 0..5
  const Fit fits[] = {
      {ctText, {0, 1, 0, 0, 0, 0}},
      {ctCheck, {0, 1, 1, 0, 0, 1}},
      {ctPicture, {0, 0, 0, 1, 1, 0}},
      {ctNone, {0, 0, 0, 0, 0, 0}},
  };
  for (const Fit& f : fits)
    for (uint8_t k = 0; k < 6; ++k)
      EXPECT_EQ(TtsBaseGrid::KindFitsControlType(f.t, k), bool(f.kinds[k]))
          << int(f.t) << " kind " << int(k);
}

TEST(GridModelStoredData, ValuesThroughTheStoreAndValidation) {
  TtsGrid g;
  brimo::Variant v;
  g.GetCellValue(1, 1, v);
  EXPECT_TRUE(v.IsEmpty());  // without StoreData: Unassigned, no failure
  g.SetCellValue(1, 1, Str("lost"));
  EXPECT_EQ(g.Store, nullptr);
  g.SetStoreData(true);
  EXPECT_MODEL_OK(g);
  // a check-box column holds strings, Null and integers
  g.Col(2)->SetControlType(ctCheck);
  g.SetCellValue(2, 1, Str("Yes"));
  g.SetCellValue(2, 2, brimo::Variant::Null());
  g.SetCellValue(2, 3, Int(1));
  g.SetCellValue(1, 1, Str("text"));
  EXPECT_EQ(g.Store->GetCellKind(2, 1), 1);
  EXPECT_EQ(g.Store->GetCellKind(2, 2), 5);
  EXPECT_EQ(g.Store->GetCellKind(2, 3), 2);
  EXPECT_EQ(g.CellValue(2, 3).ToInt32(), 1);
  EXPECT_EQ(g.CellValue(1, 1).ToString(), "text");
  EXPECT_MODEL_OK(g);
  // setting a cell's control type to its current answer touches nothing
  g.SetCellControlType(2, 1, ctDefault);
  EXPECT_EQ(g.Store->GetCellKind(2, 1), 1);
  // changing the column to pictures drops all three
  g.Col(2)->SetControlType(ctPicture);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(g.Store->GetCellKind(2, r), 0) << r;
  EXPECT_EQ(g.Store->GetCellKind(1, 1), 1);
  // a ctNone row keeps nothing
  g.GridRows->EnsureRow(1)->SetControlType(ctNone);
  EXPECT_EQ(g.Store->GetCellKind(1, 1), 0);
  EXPECT_MODEL_OK(g);
  // a cell made ctCheck keeps its integer; made ctText it drops it
  g.SetCellValue(3, 2, Str("7"));
  g.SetCellControlType(3, 2, ctCheck);
  EXPECT_EQ(g.Store->GetCellKind(3, 2), 1);
  g.SetCellValue(3, 2, Int(0));
  g.SetCellControlType(3, 2, ctText);
  EXPECT_EQ(g.Store->GetCellKind(3, 2), 0);
  // switching StoreData off frees the values
  g.SetStoreData(false);
  EXPECT_EQ(g.Store, nullptr);
  EXPECT_TRUE(g.CellValue(1, 1).IsEmpty());
  EXPECT_MODEL_OK(g);
}

TEST(GridModelStoredData, CountChangesKeepValuesInsideTheGrid) {
  TtsGrid g;
  g.SetStoreData(true);
  g.SetCols(6);
  g.SetRows(6);
  for (int c = 1; c <= 6; ++c)
    for (int r = 1; r <= 6; ++r)
      g.SetCellValue(c, r, brimo::Variant::FromString(std::to_string(c * 10 + r)));
  g.SetCellColor(6, 6, 3);
  g.SetCellColor(2, 2, 4);
  EXPECT_MODEL_OK(g);
  g.SetCols(4);
  EXPECT_MODEL_OK(g);
  g.SetRows(3);
  EXPECT_MODEL_OK(g);
  EXPECT_EQ(g.CellProps->Size(), 1);
  g.SetCols(6);
  g.SetRows(6);
  EXPECT_MODEL_OK(g);
  EXPECT_TRUE(g.CellValue(6, 6).IsEmpty());  // nothing comes back
  EXPECT_EQ(g.GetCellColor(6, 6), clNotSet);
  EXPECT_EQ(g.CellValue(2, 3).ToString(), "23");
  EXPECT_EQ(g.GetCellColor(2, 2), 4);
}

TEST(GridModelDisplayOrder, RandomMovesHidesAndCountChanges) {
  std::mt19937 rng(12345);
  TtsGrid g;
  g.SetStoreData(true);
  std::vector<int> colMoves, rowMoves;
  g.OnColMoved = [&](int to, int n, bool) {
    colMoves.push_back(to);
    EXPECT_EQ(n, 1);
  };
  g.OnRowMoved = [&](int to, int, bool) { rowMoves.push_back(to); };
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int step = 0; step < 400; ++step) {
    int op = pick(0, 9);
    int cols = g.Cols(), rows = g.Rows();
    if (op == 0)
      g.SetCols(pick(1, 9));
    else if (op == 1)
      g.SetRows(pick(1, 9));
    else if (op == 2 && cols > 0)
      g.SetDataToDisplayCol(pick(1, cols), pick(1, cols));
    else if (op == 3 && rows > 0)
      g.SetDataToDisplayRow(pick(1, rows), pick(1, rows));
    else if (op == 4 && cols > 0)
      g.Col(pick(1, cols))->SetVisible(pick(0, 1));
    else if (op == 5 && rows > 0)
      g.SetRowVisible(pick(1, rows), pick(0, 1));
    else if (op == 6 && cols > 0 && rows > 0)
      g.SetCellColor(pick(1, cols), pick(1, rows), pick(0, 1) ? 5 : clNotSet);
    else if (op == 7 && cols > 0 && rows > 0)
      g.SetCellValue(pick(1, cols), pick(1, rows), Str("v"));
    else if (op == 8 && rows > 0)
      g.SetRowColor(pick(1, rows), pick(0, 1) ? 9 : clNotSet);
    else if (op == 9 && cols > 0)
      g.SelectCols(pick(1, cols), pick(1, cols), pick(0, 1));
    std::string bad = CheckGridModel(g);
    ASSERT_EQ(bad, "") << "step " << step << " op " << op;
    // ids increase with the data row, so every row is found by its id
    for (int r = 1; r <= g.Rows(); ++r) ASSERT_EQ(g.DataRowOfId(g.GridRows->GetRowId(r)), r);
    // the current cell stays on a real position
    ASSERT_GE(g.CurCol, 0);
    ASSERT_LT(g.CurCol, g.ColCount());
  }
  EXPECT_FALSE(colMoves.empty());
  EXPECT_FALSE(rowMoves.empty());
}

TEST(GridModelDisplayOrder, VisibleItemsCases) {
  TtsVisibleItems v;
  v.SetCount(5, 1);
  int i;
  EXPECT_FALSE(v.Materialised);
  v.Remove(3);
  EXPECT_EQ(v.Count(), 4);
  EXPECT_EQ((std::vector<int>{v.Item(1), v.Item(2), v.Item(3), v.Item(4)}),
            (std::vector<int>{1, 2, 4, 5}));
  v.MoveItem(2, 5);
  EXPECT_EQ((std::vector<int>{v.Item(1), v.Item(2), v.Item(3), v.Item(4)}),
            (std::vector<int>{1, 3, 4, 5}));
  TtsVisibleItems w;
  w.SetCount(5, 1);
  w.Remove(3);
  w.MoveItem(5, 1);
  EXPECT_EQ((std::vector<int>{w.Item(1), w.Item(2), w.Item(3), w.Item(4)}),
            (std::vector<int>{1, 2, 3, 5}));
  TtsVisibleItems imp;
  imp.SetCount(4, 1);
  EXPECT_FALSE(imp.Find(6, i));
  EXPECT_EQ(i, 5);
  EXPECT_TRUE(imp.Find(3, i));
  EXPECT_EQ(i, 3);
  imp.MoveItem(1, 3);  // an implicit list is unaffected
  EXPECT_FALSE(imp.Materialised);
}

TEST(GridModelDisplayOrder, SelectionBitsFollowMovedRows) {
  TtsGrid g;
  g.SetRows(6);
  g.SetRowSelected(2, true);
  EXPECT_EQ(g.SelectionKind, gsRowsSelected);
  g.SetDataToDisplayRow(2, 5);
  EXPECT_TRUE(g.IsRowSelected(2));
  EXPECT_TRUE(g.RowSelection.IsSelected(5));
  EXPECT_EQ(g.RowSelection.Count, 1);
  EXPECT_EQ(g.RowSelection.First, 5);
  // the current cell stays on its data row
  g.SetCurrentDataCell(1, 3);
  g.SetDataToDisplayRow(3, 1);
  EXPECT_EQ(g.CurDataRow, 3);
  EXPECT_EQ(g.CurRow, 1);
  g.SetCurrentDataCell(2, 3);
  EXPECT_EQ(g.brimo::TCustomGrid_ts::Col(), 2);  // the base grid's current cell follows
  EXPECT_EQ(g.Row(), 1);
  EXPECT_MODEL_OK(g);
  // TtsSelection edge cases
  TtsSelection s;
  s.SetSize(10);
  s.Put(3, true);
  s.Put(7, true);
  EXPECT_FALSE(s.IsSelected(0));
  EXPECT_FALSE(s.IsSelected(10));
  EXPECT_EQ(s.CountInRange(8, 2), s.CountInRange(2, 8));
  s.SetSize(5);
  EXPECT_EQ(s.Count, 1);
  EXPECT_EQ(s.Last, 3);
  s.SetSize(2);
  EXPECT_EQ(s.Count, 0);
  EXPECT_EQ(s.First, -1);
  EXPECT_EQ(s.Last, -1);
}

// A property value's text does not follow the C library's locale, which Qt
// sets to the user's (a comma-decimal one here).
TEST(GridModelStoredData, ADoublePropertyValuesTextIsTheSameUnderACommaLocale) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "de_DE.UTF-8 is not installed (scripts/deps.sh generates it)";
  const std::string texts[] = {TsVariant(2.5).AsString(), TsVariant(1e20).AsString()};
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(texts[0], "2.5");
  EXPECT_EQ(texts[1], "1e+20");
}

}  // namespace
