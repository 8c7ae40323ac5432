// Copying a grid by property kinds, with and without its stored values;
// resetting kinds to a fresh grid's; the image-list id table.
#include <gtest/gtest.h>

#include "grid_copy_compare.h"
#include "grid_model_check.h"

namespace {

std::string Name(int i) { return "C" + std::to_string(i); }

int g_tagObjectA = 0, g_tagObjectB = 0;

// A grid with something set on every layer: grid properties, moved and
// hidden columns and rows, cell elements with Tag, Object and keep-font,
// stored values of three kinds, selections and changed-row flags.
void Furnish(TtsGrid& g) {
  g.SetComponentName("Results");
  g.SetCols(6);
  g.SetRows(9);
  g.SetDefaultRowHeight(17);
  g.SetDrawOverlap(doDrawRowOnTop);
  g.LineColor = 0x00112233;
  g.PrintTitle = "Saturation table";
  g.Font.SetSize(10);
  g.SetStoreData(true);
  g.Col(1)->SetHeading("T [K]");
  g.Col(1)->SetColor(0x0000FF);
  g.Col(2)->SetWidth(120);
  g.Col(2)->SetControlType(ctCheck);
  g.Col(3)->SetVisible(false);
  g.Col(4)->SetMaxLength(12);
  g.Col(5)->SetKeepFont(true);
  g.Col(6)->SetDisplayCol(2);  // a moved column
  g.SetRowColor(2, 0x00FF00);
  g.SetRowHeightOf(4, 30);
  g.SetRowVisible(5, false);
  g.SetRowKeepFont(7, true);
  g.SetDataToDisplayRow(8, 1);  // a moved row
  g.SetCellColor(1, 1, 0x123456);
  g.SetCellTag(2, 3, 77);
  g.SetCellObject(4, 6, &g_tagObjectA);
  g.SetCellKeepFont(6, 9, true);
  g.SetCellReadOnly(5, 2, roOn);
  g.SetCellValue(1, 1, brimo::Variant::FromString("273.16"));
  g.SetCellValue(2, 2, Int(1));
  g.SetCellValue(2, 3, brimo::Variant::Null());
  g.SetCellValue(6, 9, brimo::Variant::FromString("last"));
  g.ImageListIds = {"pumps", "valves"};
  g.SetRowChanged(3, true);
  g.SelectRows(4, 6, true);
}

TEST(GridCopy, HolderRoundTripIsEqualCellByCellAndPropertyByProperty) {
  TtsGrid g;
  Furnish(g);
  ASSERT_EQ(CheckGridModel(g), "");
  const TtsPropKinds all = pkGrid | pkCols | pkRows | pkCells;

  TtsGrid holder;  // the hidden holder a table's results wait in
  holder.AssignFrom(g, all, true);
  EXPECT_MODEL_OK(holder);
  EXPECT_EQ(CompareGrids(holder, g), "");

  // the shown grid is reused by another table, then the results come back
  TtsGrid other;
  other.SetCols(3);
  other.SetRows(2);
  other.SetStoreData(true);
  other.SetCellValue(3, 2, brimo::Variant::FromString("other"));
  other.SetCellTag(1, 1, 5);
  other.SelectCols(1, 1, true);
  g.AssignFrom(other, all, true);
  EXPECT_MODEL_OK(g);
  EXPECT_EQ(CompareGrids(g, other), "");
  g.AssignFrom(holder, all, true);
  EXPECT_MODEL_OK(g);
  EXPECT_EQ(CompareGrids(g, holder), "");
  // the parts the original copy lost
  EXPECT_EQ(g.GetCellTag(2, 3), 77);
  EXPECT_EQ(g.GetCellObject(4, 6), &g_tagObjectA);
  EXPECT_TRUE(g.GetCellKeepFont(6, 9));
  EXPECT_EQ(g.CellValue(6, 9).ToString(), std::string("last"));
  EXPECT_EQ(g.DisplayToDataCol(2), 6);
  EXPECT_EQ(g.DataToDisplayRow(8), 1);
  EXPECT_EQ(g.RowSelection.Count, 2);  // 4 and 6: hidden row 5 is not selected
  EXPECT_EQ(g.SelectionKind, gsRowsSelected);

  // Assign is the same whole copy
  TtsGrid viaAssign;
  viaAssign.Assign(g);
  EXPECT_MODEL_OK(viaAssign);
  EXPECT_EQ(CompareGrids(viaAssign, g), "");
}

TEST(GridCopy, KindsCopyOnlyTheirLayers) {
  TtsGrid src;
  Furnish(src);
  struct Case {
    const char* what;
    TtsPropKinds kinds;
    bool cols, rows, cells, gridProps;
  };
  const Case cases[] = {
      {"grid", pkGrid, false, false, false, true},
      {"cols", pkCols, true, false, false, false},
      {"rows", pkRows, false, true, false, false},
      {"cells", pkCells, false, false, true, false},
      {"grid+cols", pkGrid | pkCols, true, false, false, true},
  };
  for (const Case& c : cases) {
    TtsGrid g;
    g.SetDefaultRowHeight(20);
    const int cols0 = g.Cols(), rows0 = g.Rows(), width0 = g.DefaultColWidth(),
              height0 = g.DefaultRowHeight();
    g.AssignFrom(src, c.kinds, false);
    EXPECT_EQ(CheckGridModel(g), "") << c.what;
    // Cols and DefaultColWidth come with pkCols only; Rows and
    // DefaultRowHeight with pkRows (pkCells only ever grows the counts)
    EXPECT_EQ(g.Cols(), c.cols || c.cells ? src.Cols() : cols0) << c.what;
    EXPECT_EQ(g.Rows(), c.rows || c.cells ? src.Rows() : rows0) << c.what;
    EXPECT_EQ(g.DefaultColWidth(), c.cols ? src.DefaultColWidth() : width0) << c.what;
    EXPECT_EQ(g.DefaultRowHeight(), c.rows ? src.DefaultRowHeight() : height0) << c.what;
    EXPECT_EQ(g.LineColor == src.LineColor, c.gridProps) << c.what;
    EXPECT_EQ(g.Col(1)->HeadingText == "T [K]", c.cols) << c.what;
    EXPECT_EQ(g.Rows() >= 2 && g.GetRowColor(2) == 0x00FF00, c.rows) << c.what;
    EXPECT_EQ(g.CellProps->Size() > 0, c.cells) << c.what;
    EXPECT_EQ(g.RowSelection.Count > 0, c.rows) << c.what;
    // StoreData is a grid-level property; the values come only with the data
    EXPECT_EQ(g.GetStoreData(), c.gridProps) << c.what;
    EXPECT_TRUE(!g.Store || g.Store->LastUsedRow() == 0) << c.what;
  }
}

TEST(GridCopy, DefaultRowHeightCopiedExactlyWhenItDiffers) {
  TtsGrid src, g;
  src.SetDefaultRowHeight(18);
  src.SetDefaultColWidth(99);
  g.AssignFrom(src, pkRows, false);
  EXPECT_EQ(g.DefaultRowHeight(), 18);
  EXPECT_EQ(g.DefaultColWidth(), 64);  // whatever the column widths are
  g.AssignFrom(src, pkCols, false);
  EXPECT_EQ(g.DefaultColWidth(), 99);
  EXPECT_MODEL_OK(g);
}

// The size constraints (the window's smallest and largest size) come with
// the grid's properties unless the caller names them.
TEST(GridCopy, SizeConstraintsFollowUnlessExcluded) {
  TtsGrid src, g, kept;
  src.setMinimumSize(40, 30);
  src.setMaximumSize(400, 300);
  g.AssignFrom(src, pkGrid, false);
  EXPECT_EQ(g.minimumSize(), QSize(40, 30));
  EXPECT_EQ(g.maximumSize(), QSize(400, 300));
  kept.setMinimumSize(10, 10);
  kept.AssignGridProps(src, "Color;CONSTRAINTS");
  EXPECT_EQ(kept.minimumSize(), QSize(10, 10));
  EXPECT_EQ(kept.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

// A new default width or height is what every column and row object holds
// afterwards, so a copy that re-applies the objects' widths (after a move)
// shows what the source showed. A hidden column takes it too (the new
// default discards every width) and shows it when it is shown again.
TEST(GridCopy, NewDefaultSizesReachTheColumnAndRowObjects) {
  TtsGrid src;
  src.Col(3)->SetVisible(false);
  src.SetRowColor(2, 0x00FF00);  // a row with an object
  src.SetDefaultColWidth(70);
  src.SetDefaultRowHeight(20);
  for (int d = 1; d <= 4; ++d) {
    EXPECT_EQ(src.Col(d)->Width, 70) << d;
    EXPECT_EQ(src.GetColWidth(src.Col(d)->DisplayCol), d == 3 ? 0 : 70) << d;
    EXPECT_EQ(src.Col(d)->BaseWidth, 64) << d;  // what a width reset restores
    EXPECT_EQ(src.Col(d)->IsDefault(), d != 3) << d;
  }
  EXPECT_EQ(src.GetRowHeightOf(2), 20);
  EXPECT_EQ(src.GetRowHeightOf(3), 20);
  EXPECT_MODEL_OK(src);

  src.Col(4)->SetDisplayCol(1);  // moved: the copy re-applies widths
  TtsGrid copy;
  copy.AssignFrom(src, pkCols | pkRows, false);
  EXPECT_MODEL_OK(copy);
  for (int p = 1; p <= 4; ++p) EXPECT_EQ(copy.GetColWidth(p), src.GetColWidth(p)) << p;
  EXPECT_EQ(copy.GetRowHeightOf(2), 20);
  EXPECT_EQ(CompareGrids(copy, src), "");
  src.Col(3)->SetVisible(true);
  EXPECT_EQ(src.GetColWidth(src.Col(3)->DisplayCol), 70);

  // A default below 1 becomes 1, with every column's width.
  copy.SetDefaultColWidth(0);
  EXPECT_EQ(copy.DefaultColWidth(), 1);
  for (int d = 1; d <= 4; ++d) EXPECT_EQ(copy.Col(d)->Width, 1) << d;
  EXPECT_MODEL_OK(copy);
}

TEST(GridCopy, AssignDataKeepsOnlyCellsInsideTheGrid) {
  TtsGrid big, small;
  big.SetCols(6);
  big.SetRows(8);
  big.SetStoreData(true);
  big.SetCellValue(2, 2, brimo::Variant::FromString("in"));
  big.SetCellValue(6, 2, brimo::Variant::FromString("right"));
  big.SetCellValue(2, 8, brimo::Variant::FromString("below"));
  small.AssignData(big);
  EXPECT_MODEL_OK(small);
  EXPECT_EQ(small.CellValue(2, 2).ToString(), std::string("in"));
  EXPECT_EQ(small.Store->LastUsedRow(), 2);
  EXPECT_EQ(small.Store->UsedColCount(2), 2);
  small.AssignData(small);  // from itself: nothing
  EXPECT_EQ(small.CellValue(2, 2).ToString(), std::string("in"));
}

TEST(GridCopy, ResetPropsOfColumnsOnly) {
  TtsGrid g;
  Furnish(g);
  g.SelectCols(1, 2, true);
  TtsGrid before;
  before.AssignFrom(g, pkGrid | pkRows | pkCells, true);
  g.ResetProps(pkCols);
  EXPECT_MODEL_OK(g);
  EXPECT_EQ(g.ColSelection.Count, 0);
  EXPECT_FALSE(g.GetStoreData());
  EXPECT_EQ(g.Store, nullptr);
  EXPECT_EQ(g.Cols(), 4);
  EXPECT_TRUE(g.Col(1)->HeadingText.empty());
  EXPECT_EQ(g.Col(1)->DisplayCol, 1);
  // grid-level, row and cell properties as they were
  EXPECT_EQ(g.LineColor, before.LineColor);
  EXPECT_EQ(g.PrintTitle, before.PrintTitle);
  EXPECT_EQ(g.Rows(), before.Rows());
  EXPECT_EQ(g.GetRowColor(2), 0x00FF00);
  EXPECT_EQ(g.DataToDisplayRow(8), 1);
  EXPECT_EQ(g.GetCellTag(2, 3), 77);
  EXPECT_EQ(g.GetCellColor(1, 1), 0x123456);

  g.ResetProps(pkGrid | pkCols | pkRows | pkCells);
  EXPECT_MODEL_OK(g);
  TtsGrid fresh;
  fresh.SetComponentName(g.Name);
  EXPECT_EQ(CompareGrids(g, fresh), "");
}

TEST(GridCopy, AnExceptionInsideTheCopyClosesTheUpdateLevel) {
  TtsGrid src, g;
  src.SetCols(3);
  g.OnColCountChanged = [](int, int) { throw std::runtime_error("refused"); };
  EXPECT_THROW(g.AssignFrom(src, pkCols, false), std::runtime_error);
  EXPECT_EQ(g.UpdateLevel, 0);
  EXPECT_FALSE(g.Assigning);
}

TEST(GridCopy, DesignTimeCopyTakesTheDisplayOrderAsDataOrder) {
  TtsGrid src;
  src.SetCols(4);
  src.SetRows(3);
  src.SetStoreData(true);
  for (int c = 1; c <= 4; ++c) src.Col(c)->SetHeading(Name(c));
  src.SetCellColor(3, 2, 0x00ABCD);
  src.SetCellValue(3, 2, Str("moved"));
  src.SetDataToDisplayRow(3, 1);
  src.SetCellValue(1, 3, Str("top"));
  src.Col(3)->SetDisplayCol(1);
  src.ComponentState |= csDesigning;
  TtsGrid copy;
  copy.SetRows(3);
  copy.SetStoreData(true);
  copy.SetCellValue(4, 2, Str("own"));  // a row the source leaves empty
  copy.Assign(src);  // not designing itself: takes the source's design state as a design copy
  EXPECT_TRUE(copy.DesignCopy);
  EXPECT_MODEL_OK(copy);
  const char* order[] = {"C3", "C1", "C2", "C4"};
  for (int d = 1; d <= 4; ++d) {
    EXPECT_EQ(copy.Col(d)->HeadingText, order[d - 1]) << d;
    EXPECT_EQ(copy.Col(d)->DisplayCol, d) << d;
  }
  EXPECT_EQ(copy.DataToDisplayRow(3), 3);
  EXPECT_EQ(copy.GetCellColor(1, 3), 0x00ABCD);  // (3, 2) shown at (1, 3)
  EXPECT_EQ(copy.CellValue(1, 3).ToString(), "moved");
  EXPECT_EQ(copy.CellValue(2, 1).ToString(), "top");  // (1, 3) shown at (2, 1)
  EXPECT_TRUE(copy.CellValue(4, 2).IsEmpty());        // the copy holds the source's values only
}

TEST(GridCopy, ImageListIdsNeverRenumber) {
  TtsGrid g;
  // entries are numbered by position and stored picture cells refer to the
  // numbers; the list is not sorted
  g.ImageListIds = {"valves", "pumps", "fans"};
  struct Case {
    const char* id;
    int index;
  };
  const Case cases[] = {{"pumps", 1}, {"fans", 2}, {"valves", 0}, {"aaa", 3},
                        {"pumps", 1}, {"zzz", 4},  {"aaa", 3}};
  for (const Case& c : cases) EXPECT_EQ(g.ImageListId(c.id), c.index) << c.id;
  const std::vector<std::string> expect = {"valves", "pumps", "fans", "aaa", "zzz"};
  EXPECT_EQ(g.ImageListIds, expect);
  (void)g_tagObjectB;
}

}  // namespace

// The fresh grid a reset copies from is made where the grid sits: given
// the grid's parent, its heading takes the parent's font, so a heading that
// follows its parent again after the reset shows the parent's font, not a
// new grid's default. A list grid resets from a list grid.
TEST(GridCopy, ResetPropsTakesAFreshGridFromTheGridsPlace) {
  QWidget form;
  QFont large = form.font();
  large.setPointSize(23);
  form.setFont(large);
  TtsGrid g;
  g.setParent(&form);
  ASSERT_EQ(g.HeadingFont->Size(), 23) << "a new grid's heading follows its parent";
  TsFont own;
  own.SetSize(11);
  g.SetHeadingFont(&own);
  ASSERT_FALSE(g.HeadingParentFont);
  g.ResetProps(pkGrid);
  EXPECT_TRUE(g.HeadingParentFont);
  EXPECT_EQ(g.HeadingFont->Size(), 23);
  EXPECT_MODEL_OK(g);
  EXPECT_TRUE(form.findChildren<TtsBaseGrid*>().size() == 1u) << "the fresh grid is gone";
  g.setParent(nullptr);

  TtsComboGrid list(&g);
  EXPECT_NE(dynamic_cast<TtsComboGrid*>(list.CreateFreshGrid().get()), nullptr);
}
