// Deleting and moving columns and rows: edge cases, block moves against
// the expected order, and random operations against a reference model, with
// the model checker after every operation.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "grid_model_check.h"

namespace {

std::string Name(int i) { return "C" + std::to_string(i); }

// A grid whose columns are named by their headings and whose rows are known
// by their ids, with widths, heights, cell elements and stored values that
// tell them apart.
void Label(TtsGrid& g, int cols, int rows) {
  g.SetCols(cols);
  g.SetRows(rows);
  g.SetStoreData(true);
  for (int c = 1; c <= cols; ++c) {
    g.Col(c)->SetHeading(Name(c));
    g.Col(c)->SetWidth(30 + c);
  }
}

TEST(GridDelete, RangesAreClipped) {
  struct Case {
    int a, b;
    std::vector<int> survivors;
  };
  const Case cases[] = {
      {3, 5, {1, 2}},        {6, 9, {1, 2, 3, 4}}, {0, 1, {2, 3, 4}}, {3, 2, {1, 2, 3, 4}},
      {-5, 0, {1, 2, 3, 4}}, {1, 4, {}},           {2, 2, {1, 3, 4}},
  };
  for (const Case& c : cases) {
    TtsGrid g;
    Label(g, 4, 4);
    std::vector<int> ids;
    for (int r = 1; r <= 4; ++r) ids.push_back(g.GetRowId(r));
    for (int r = 1; r <= 4; ++r)
      g.SetCellValue(1, r, brimo::Variant::FromString("r" + std::to_string(r)));
    g.DeleteRows(c.a, c.b);
    EXPECT_EQ(CheckGridModel(g), "") << c.a << ".." << c.b;
    ASSERT_EQ(g.Rows(), int(c.survivors.size())) << c.a << ".." << c.b;
    for (int i = 0; i < g.Rows(); ++i) {
      EXPECT_EQ(g.GetRowId(i + 1), ids[c.survivors[i] - 1]);
      EXPECT_EQ(g.DataRowOfId(ids[c.survivors[i] - 1]), i + 1);
      EXPECT_EQ(g.CellValue(1, i + 1).ToString(),
                std::string("r" + std::to_string(c.survivors[i])));
    }
    g.DeleteCols(c.a, c.b);
    EXPECT_EQ(CheckGridModel(g), "") << c.a << ".." << c.b;
    ASSERT_EQ(g.Cols(), int(c.survivors.size()));
    for (int i = 0; i < g.Cols(); ++i) EXPECT_EQ(g.Col(i + 1)->HeadingText, Name(c.survivors[i]));
  }
}

TEST(GridDelete, CellElementsAndKeepFontEntriesAreRekeyed) {
  TtsGrid g;
  Label(g, 6, 4);
  g.SetCellColor(5, 2, 0x00AA00);
  g.SetCellColor(3, 2, 0x0000AA);
  g.SetCellKeepFont(6, 3, true);
  g.SetCellKeepFont(3, 1, true);
  g.Col(5)->SetKeepFont(true);
  g.Col(3)->SetKeepFont(true);
  g.SetRowKeepFont(4, true);
  // a cached lookup of the old key must not survive the re-keying
  EXPECT_EQ(g.GetCellColor(5, 2), 0x00AA00);
  g.DeleteCols(3, 3);
  EXPECT_MODEL_OK(g);
  EXPECT_EQ(g.GetCellColor(4, 2), 0x00AA00);
  EXPECT_EQ(g.GetCellColor(3, 2), clNotSet);  // the element of (3, 2) is gone
  EXPECT_EQ(g.CellProps->Find(5, 2), nullptr);
  EXPECT_TRUE(g.GetCellKeepFont(5, 3));
  EXPECT_EQ(g.KeepFontCells, (std::vector<int>{5, 3}));
  EXPECT_EQ(g.KeepFontCols, (std::vector<int>{4}));
  EXPECT_TRUE(g.Col(4)->KeepFont);
  g.DeleteRows(1, 1);
  EXPECT_MODEL_OK(g);
  EXPECT_EQ(g.KeepFontCells, (std::vector<int>{5, 2}));
  EXPECT_EQ(g.KeepFontRows, (std::vector<int>{3}));
  EXPECT_EQ(g.GetCellColor(4, 1), 0x00AA00);
  // shrinking the counts lets go of the items beyond
  g.SetCols(3);
  g.SetRows(2);
  EXPECT_MODEL_OK(g);
  EXPECT_TRUE(g.KeepFontCells.empty());
  EXPECT_TRUE(g.KeepFontCols.empty());
  EXPECT_TRUE(g.KeepFontRows.empty());
}

TEST(GridDelete, CurrentCellStaysOnItsCell) {
  TtsGrid g;
  Label(g, 6, 6);
  g.SetCellValue(4, 5, brimo::Variant::FromString("here"));
  g.SetCurrentDataCell(4, 5);
  EXPECT_EQ(g.CurrentCell->GetValue().ToString(), std::string("here"));
  g.DeleteCols(2, 2);  // below the current column
  EXPECT_MODEL_OK(g);
  EXPECT_EQ(g.CurDataCol, 3);
  EXPECT_TRUE(g.CurrentCell->IsAt(3, 5));
  EXPECT_EQ(g.CellValue(g.CurDataCol, g.CurDataRow).ToString(), std::string("here"));
  g.DeleteRows(1, 2);
  EXPECT_EQ(g.CurDataRow, 3);
  EXPECT_TRUE(g.CurrentCell->IsAt(3, 3));
  // deleting the current column drops the edit value and moves on
  g.DeleteCols(3, 3);
  EXPECT_MODEL_OK(g);
  EXPECT_TRUE(g.CurrentCell->IsEmpty());
  EXPECT_GE(g.CurCol, 1);
  EXPECT_LE(g.CurCol, g.Cols());
  // a refused leave changes nothing
  g.CellEditPending = true;
  g.OnEndCellEdit = [](int, int, bool& cancel) { cancel = true; };
  int cols = g.Cols();
  g.DeleteCols(g.CurDataCol, g.CurDataCol);
  EXPECT_EQ(g.Cols(), cols);
  // so does deleting the selected columns when the current one is selected
  g.CellEditPending = false;
  g.SelectCols(g.CurCol, g.CurCol, true);
  ASSERT_EQ(g.ColSelection.Count, 1);
  g.CellEditPending = true;
  g.DeleteSelectedCols();
  EXPECT_EQ(g.Cols(), cols);
  EXPECT_MODEL_OK(g);
}

TEST(GridDelete, InsertRowSurvives) {
  TtsGrid g;
  Label(g, 3, 4);
  g.SetGridMode(gmEditInsert);
  g.GridRows->EnsureRow(g.RowCount() - 1)->SetColor(0x0000FF);  // marks the insert row's slot
  const int insertId = g.GridRows->GetRowId(g.RowCount() - 1);
  {
    // placed inside an update level the current cell stays on the insert
    // row (a move onto it otherwise makes it a data row)
    TtsBaseGrid::UpdateHold hold(g);
    g.ChangeCurrentCell(1, g.RowCount() - 1, false, false);
  }
  g.DeleteRows(3, 4);
  EXPECT_MODEL_OK(g);
  EXPECT_EQ(g.Rows(), 2);
  EXPECT_EQ(g.InsertRowCount, 1);
  EXPECT_EQ(g.RowCount(), 4);
  EXPECT_TRUE(g.IsInsertRowShown(g.CurRow));
  EXPECT_EQ(g.GridRows->GetRowId(3), insertId);
  EXPECT_EQ(g.GridRows->RowObject(3)->Color, 0x0000FF);
  // only the insert row selected: nothing is deleted
  g.RowSelection.Put(3, true);
  g.SelectionKind = gsRowsSelected;
  g.DeleteSelectedRows();
  EXPECT_EQ(g.Rows(), 2);
  // the insert row is left out of a larger selection
  g.RowSelection.Put(1, true);
  g.DeleteSelectedRows();
  EXPECT_MODEL_OK(g);
  EXPECT_EQ(g.Rows(), 1);
  EXPECT_EQ(g.InsertRowCount, 1);
}

TEST(GridDelete, SelectedColumnsFireTheirEvents) {
  TtsGrid g;
  Label(g, 6, 3);
  g.Col(6)->SetDisplayCol(1);
  std::vector<int> deleted;
  g.OnDeleteCol = [&](int dc, bool byUser) {
    EXPECT_FALSE(byUser);
    deleted.push_back(dc);
  };
  g.SelectCols(1, 1, true);  // data column 6
  g.SelectCols(3, 4, true);  // data columns 2 and 3
  g.DeleteSelectedCols();
  EXPECT_MODEL_OK(g);
  EXPECT_EQ(deleted,
            (std::vector<int>{3, 2, 4}));  // from the last selected to the first, live indexes
  EXPECT_EQ(g.ColSelection.Count, 0);
  ASSERT_EQ(g.Cols(), 3);
  const char* expect[] = {"C1", "C4", "C5"};
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(g.Col(g.DisplayToDataCol(p))->HeadingText, expect[p - 1]);
}

TEST(GridMove, SelectedColumnsGatherAtTheDropPosition) {
  TtsGrid g;
  Label(g, 9, 2);
  int to = 0, count = 0;
  bool byUser = false;
  g.OnColMoved = [&](int t, int n, bool u) {
    to = t;
    count = n;
    byUser = u;
  };
  g.SelectCols(3, 3, true);
  g.SelectCols(7, 8, true);
  g.MoveColsTo(7, 2);
  EXPECT_MODEL_OK(g);
  EXPECT_EQ(g.Col(3)->DisplayCol, 2);
  EXPECT_EQ(g.Col(7)->DisplayCol, 3);
  EXPECT_EQ(g.Col(8)->DisplayCol, 4);
  EXPECT_EQ(g.ColSelection.First, 2);
  EXPECT_EQ(g.ColSelection.Last, 4);
  EXPECT_EQ(g.ColSelection.Count, 3);
  EXPECT_EQ(to, 2);
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(byUser);
  for (int p = 1; p <= 9; ++p)
    EXPECT_EQ(g.GetColWidth(p), g.Col(g.DisplayToDataCol(p))->Width) << p;
}

TEST(GridMove, RowMoveKeepsDataIndexIdAndValues) {
  TtsGrid g;
  Label(g, 2, 6);
  std::vector<int> ids;
  for (int r = 1; r <= 6; ++r) {
    ids.push_back(g.GetRowId(r));
    g.SetCellValue(1, r, brimo::Variant::FromString("v" + std::to_string(r)));
  }
  g.SetRowHeightOf(2, 31);
  g.SetCurrentDataCell(1, 2);
  g.MoveRowsTo(2, 5);
  EXPECT_MODEL_OK(g);
  EXPECT_EQ(g.DataToDisplayRow(2), 5);
  EXPECT_EQ(g.brimo::TCustomGrid_ts::GetRowHeight(5), 31);
  EXPECT_EQ(g.CurRow, 5);
  EXPECT_EQ(g.CurDataRow, 2);
  for (int r = 1; r <= 6; ++r) {
    EXPECT_EQ(g.GetRowId(r), ids[r - 1]);
    EXPECT_EQ(g.CellValue(1, r).ToString(), std::string("v" + std::to_string(r)));
  }
}

// The expected display order after a block move: unselected items keep their
// order, the selected ones form a block in their previous order, starting at
// b - s leftwards (s selected left of b) or ending at b + s rightwards (s
// selected right of b).
std::vector<int> ExpectedBlock(const std::vector<int>& order, const std::set<int>& selPos, int a,
                               int b) {
  std::vector<int> sel, rest;
  for (int p = 1; p < int(order.size()); ++p) (selPos.count(p) ? sel : rest).push_back(order[p]);
  int n = int(sel.size()), start;
  if (b < a) {
    int s = 0;
    for (int p : selPos) s += p < b;
    start = b - s;
  } else {
    int s = 0;
    for (int p : selPos) s += p > b;
    start = b + s - n + 1;
  }
  std::vector<int> out(1, order[0]);
  out.insert(out.end(), rest.begin(), rest.begin() + (start - 1));
  out.insert(out.end(), sel.begin(), sel.end());
  out.insert(out.end(), rest.begin() + (start - 1), rest.end());
  return out;
}

void BlockMoveCols(int total, int selected, unsigned seed) {
  std::mt19937 rng(seed);
  TtsGrid g;
  Label(g, total, 2);
  for (int c = 5; c <= total; c += 7) g.Col(c)->SetVisible(false);  // the visible list is in use
  for (int trial = 0; trial < 6; ++trial) {
    g.ColSelection.Clear();
    std::set<int> sel;
    while (int(sel.size()) < selected) {
      int p = 1 + int(rng() % total);
      if (g.Col(g.DisplayToDataCol(p))->Visible) sel.insert(p);
    }
    for (int p : sel) g.ColSelection.Put(p, true);
    g.SelectionKind = gsColsSelected;
    std::vector<int> order(total + 1);
    for (int p = 0; p <= total; ++p) order[p] = g.DisplayToDataCol(p);
    int a = *std::next(sel.begin(), int(rng() % sel.size()));
    int b = 1 + int(rng() % total);
    if (a == b) continue;
    std::vector<int> expect = ExpectedBlock(order, sel, a, b);
    g.MoveColsTo(a, b);
    ASSERT_EQ(CheckGridModel(g), "") << selected << " trial " << trial;
    for (int p = 1; p <= total; ++p) {
      ASSERT_EQ(g.DisplayToDataCol(p), expect[p]) << selected << " trial " << trial << " at " << p;
      TtsCol* c = g.Col(g.DisplayToDataCol(p));
      ASSERT_EQ(g.GetColWidth(p), c->Visible ? c->Width : 0) << p;
    }
    ASSERT_EQ(g.ColSelection.Count, selected);
    ASSERT_EQ(g.ColSelection.Last - g.ColSelection.First + 1, selected);
  }
}

void BlockMoveRows(int total, int selected, unsigned seed) {
  std::mt19937 rng(seed);
  TtsGrid g;
  Label(g, 2, total);
  for (int r = 4; r <= total; r += 9) g.SetRowVisible(r, false);
  for (int r = 2; r <= total; r += 5) g.SetRowHeightOf(r, 20 + r % 17);
  for (int trial = 0; trial < 6; ++trial) {
    g.RowSelection.Clear();
    std::set<int> sel;
    while (int(sel.size()) < selected) {
      int p = 1 + int(rng() % total);
      if (g.IsRowVisible(g.DisplayToDataRow(p))) sel.insert(p);
    }
    for (int p : sel) g.RowSelection.Put(p, true);
    g.SelectionKind = gsRowsSelected;
    std::vector<int> order(total + 1);
    for (int p = 0; p <= total; ++p) order[p] = g.DisplayToDataRow(p);
    int a = *std::next(sel.begin(), int(rng() % sel.size()));
    int b = 1 + int(rng() % total);
    if (a == b) continue;
    std::vector<int> expect = ExpectedBlock(order, sel, a, b);
    g.MoveRowsTo(a, b);
    ASSERT_EQ(CheckGridModel(g), "") << selected << " trial " << trial;
    for (int p = 1; p <= total; ++p) {
      int d = g.DisplayToDataRow(p);
      ASSERT_EQ(d, expect[p]) << selected << " trial " << trial << " at " << p;
      ASSERT_EQ(g.brimo::TCustomGrid_ts::GetRowHeight(p),
                g.IsRowVisible(d) ? g.GridRows->GetRowHeight(d) : 0)
          << p;
    }
    ASSERT_EQ(g.RowSelection.Last - g.RowSelection.First + 1, selected);
  }
}

TEST(GridMove, BlockOfThreeColumns) { BlockMoveCols(12, 3, 7); }
TEST(GridMove, BlockOf150Columns) { BlockMoveCols(400, 150, 8); }
TEST(GridMove, BlockOfThreeRows) { BlockMoveRows(12, 3, 9); }
TEST(GridMove, BlockOf150Rows) { BlockMoveRows(400, 150, 10); }

// ----- random operations against a reference model -----

struct Reference {
  std::vector<std::string> cols{""};       // data order
  std::vector<std::string> colsShown{""};  // display order
  std::vector<int> rows{0};                // ids in data order
  std::vector<int> rowsShown{0};           // ids in display order
  std::map<std::pair<std::string, int>, int> tags;
  std::map<std::pair<std::string, int>, std::string> values;
  // The cell range (display positions; all 0 for none): a removed position
  // before it moves it up one, one inside it takes the far edge in, the
  // range's only column or row clears it. Its anchor stays on its cell, and
  // on the cell after it (before it, at the end) when its own goes.
  int left = 0, top = 0, right = 0, bottom = 0, anchorCol = 0, anchorRow = 0;
  void RangeLoses(bool cols, int p) {
    int& low = cols ? left : top;
    int& high = cols ? right : bottom;
    int& anchor = cols ? anchorCol : anchorRow;
    const int items = int(cols ? colsShown.size() : rowsShown.size()) - 1;
    if (anchor > p || (anchor == p && p == items)) --anchor;
    if (!(left || top || right || bottom) || p > high) return;
    if (p < low) {
      --low;
      --high;
    } else if (low == high) {
      left = top = right = bottom = 0;
    } else {
      --high;
    }
    anchor = std::clamp(anchor, low, high);
  }
  int ColShownAt(const std::string& c) const {
    return int(std::find(colsShown.begin(), colsShown.end(), c) - colsShown.begin());
  }
  int RowShownAt(int id) const {
    return int(std::find(rowsShown.begin(), rowsShown.end(), id) - rowsShown.begin());
  }

  static void Erase(std::vector<std::string>& v, const std::string& x) {
    v.erase(std::find(v.begin(), v.end(), x));
  }
  static void Erase(std::vector<int>& v, int x) { v.erase(std::find(v.begin(), v.end(), x)); }
  void DropCol(std::string c) {  // by value: c may be an element of cols
    Erase(cols, c);
    Erase(colsShown, c);
    std::erase_if(tags, [&](auto& kv) { return kv.first.first == c; });
    std::erase_if(values, [&](auto& kv) { return kv.first.first == c; });
  }
  void DropRow(int id) {
    Erase(rows, id);
    Erase(rowsShown, id);
    std::erase_if(tags, [&](auto& kv) { return kv.first.second == id; });
    std::erase_if(values, [&](auto& kv) { return kv.first.second == id; });
  }
};

std::string Differs(TtsGrid& g, const Reference& ref) {
  if (g.Cols() != int(ref.cols.size()) - 1) return "column count";
  if (std::vector<int>({g.RangeLeft, g.RangeTop, g.RangeRight, g.RangeBottom}) !=
      std::vector<int>({ref.left, ref.top, ref.right, ref.bottom}))
    return "cell range";
  if ((ref.left || ref.top || ref.right || ref.bottom) &&
      (g.RangeAnchorCol() != ref.anchorCol || g.RangeAnchorRow() != ref.anchorRow))
    return "cell range's anchor";
  if (g.Rows() != int(ref.rows.size()) - 1) return "row count";
  std::map<std::string, int> colOf;
  std::map<int, int> rowOf;
  for (int d = 1; d <= g.Cols(); ++d) {
    if (g.Col(d)->HeadingText != ref.cols[d]) return "column at data " + std::to_string(d);
    if (g.Col(g.DisplayToDataCol(d))->HeadingText != ref.colsShown[d])
      return "column at display " + std::to_string(d);
    colOf[ref.cols[d]] = d;
  }
  for (int d = 1; d <= g.Rows(); ++d) {
    if (g.GetRowId(d) != ref.rows[d]) return "row at data " + std::to_string(d);
    if (g.GetRowId(g.DisplayToDataRow(d)) != ref.rowsShown[d])
      return "row at display " + std::to_string(d);
    if (g.DataRowOfId(ref.rows[d]) != d) return "DataRowOfId " + std::to_string(ref.rows[d]);
    rowOf[ref.rows[d]] = d;
  }
  if (g.CellProps->Size() != int(ref.tags.size())) return "element count";
  for (auto& [key, tag] : ref.tags)
    if (g.GetCellTag(colOf[key.first], rowOf[key.second]) != tag) return "tag of " + key.first;
  for (auto& [key, v] : ref.values)
    if (g.CellValue(colOf[key.first], rowOf[key.second]).ToString() != v)
      return "value of " + key.first;
  for (int p = 1; p <= g.Cols(); ++p) {
    TtsCol* c = g.Col(g.DisplayToDataCol(p));
    if (g.GetColWidth(p) != (c->Visible ? c->Width : 0)) return "width at " + std::to_string(p);
  }
  for (int p = 1; p <= g.Rows(); ++p) {
    int d = g.DisplayToDataRow(p);
    if (g.brimo::TCustomGrid_ts::GetRowHeight(p) !=
        (g.IsRowVisible(d) ? g.GridRows->GetRowHeight(d) : 0))
      return "height at " + std::to_string(p);
  }
  for (size_t i = 0; i + 1 < g.KeepFontCells.size(); i += 2) {
    TtsCellElement* e = g.CellProps->Find(g.KeepFontCells[i], g.KeepFontCells[i + 1]);
    if (!e || !e->KeepFont) return "keep-font cell without its element";
  }
  for (int r : g.KeepFontRows)
    if (!g.GridRows->RowObject(r) || !g.GridRows->RowObject(r)->KeepFont) return "keep-font row";
  return "";
}

std::string Shown(TtsGrid& g, const Reference& ref) {
  std::string s = "grid:";
  for (int p = 1; p <= g.Cols(); ++p) s += " " + g.Col(g.DisplayToDataCol(p))->HeadingText;
  s += "\ndata:";
  for (int d = 1; d <= g.Cols(); ++d) s += " " + g.Col(d)->HeadingText;
  s += "\nref: ";
  for (size_t p = 1; p < ref.colsShown.size(); ++p) s += " " + ref.colsShown[p];
  return s;
}

TEST(GridDelete, RandomOperationsAgainstAReferenceModel) {
  std::mt19937 rng(2024), rangeRng(87);
  for (int round = 0; round < 40; ++round) {
    TtsGrid g;
    Reference ref;
    const int cols = 14, rows = 30;
    Label(g, cols, rows);
    for (int c = 1; c <= cols; ++c) ref.cols.push_back(Name(c));
    ref.colsShown = ref.cols;
    for (int r = 1; r <= rows; ++r) ref.rows.push_back(g.GetRowId(r));
    ref.rowsShown = ref.rows;
    for (int k = 0; k < 40; ++k) {
      int c = 1 + int(rng() % cols), r = 1 + int(rng() % rows);
      g.SetCellTag(c, r, 100 + k);
      if (k % 5 == 0) g.SetCellKeepFont(c, r, true);
      ref.tags[{Name(c), ref.rows[r]}] = 100 + k;
      std::string v = "v" + std::to_string(k);
      g.SetCellValue(c, r, brimo::Variant::FromString(v));
      ref.values[{Name(c), ref.rows[r]}] = v;
    }
    g.Col(3)->SetVisible(false);
    g.SetRowVisible(7, false);
    g.SetRowHeightOf(9, 33);
    g.SetRowKeepFont(11, true);
    for (int step = 0; step < 40 && g.Cols() > 1 && g.Rows() > 1; ++step) {
      int op = int(rng() % 7);
      int nc = g.Cols(), nr = g.Rows();
      if (!(ref.left || ref.top || ref.right || ref.bottom) && op != 2 && op != 3) {
        // a cell range with its anchor somewhere inside
        ref.left = 1 + int(rangeRng() % nc);
        ref.right = std::min(nc, ref.left + int(rangeRng() % 4));
        ref.top = 1 + int(rangeRng() % nr);
        ref.bottom = std::min(nr, ref.top + int(rangeRng() % 6));
        g.ColSelection.Clear();
        g.RowSelection.Clear();
        g.RangeLeft = ref.left;
        g.RangeTop = ref.top;
        g.RangeRight = ref.right;
        g.RangeBottom = ref.bottom;
        ref.anchorCol = ref.left + int(rangeRng() % (ref.right - ref.left + 1));
        ref.anchorRow = ref.top + int(rangeRng() % (ref.bottom - ref.top + 1));
        g.Press.AnchorCol = ref.anchorCol;
        g.Press.AnchorRow = ref.anchorRow;
        g.SelectionKind = gsCellsSelected;
      }
      std::string what = "round " + std::to_string(round) + " step " + std::to_string(step) +
                         " op " + std::to_string(op);
      std::string before = Shown(g, ref);
      if (op == 0) {
        int a = 1 + int(rng() % nc), b = std::min(nc, a + int(rng() % 3));
        for (int d = b; d >= a; --d) {
          ref.RangeLoses(true, ref.ColShownAt(ref.cols[d]));
          ref.DropCol(ref.cols[d]);
        }
        what += " cols " + std::to_string(a) + ".." + std::to_string(b);
        g.DeleteCols(a, b);
      } else if (op == 1) {
        int a = 1 + int(rng() % nr), b = std::min(nr, a + int(rng() % 4));
        for (int d = b; d >= a; --d) {
          ref.RangeLoses(false, ref.RowShownAt(ref.rows[d]));
          ref.DropRow(ref.rows[d]);
        }
        g.DeleteRows(a, b);
      } else if (op == 2) {
        g.ClearRangeSelection();
        ref.left = ref.top = ref.right = ref.bottom = 0;
        g.ColSelection.Clear();
        std::vector<std::string> drop;
        for (int p = 1; p <= nc; ++p)
          if (rng() % 4 == 0 && g.Col(g.DisplayToDataCol(p))->Visible) {
            g.ColSelection.Put(p, true);
            drop.push_back(ref.colsShown[p]);
          }
        g.SelectionKind = g.ColSelection.Count ? gsColsSelected : gsNone;
        if (int(drop.size()) == nc) continue;
        for (auto& c : drop) ref.DropCol(c);
        g.DeleteSelectedCols();
      } else if (op == 3) {
        g.ClearRangeSelection();
        ref.left = ref.top = ref.right = ref.bottom = 0;
        g.RowSelection.Clear();
        std::vector<int> drop;
        for (int p = 1; p <= nr; ++p)
          if (rng() % 5 == 0) {
            g.RowSelection.Put(p, true);
            drop.push_back(ref.rowsShown[p]);
          }
        g.SelectionKind = g.RowSelection.Count ? gsRowsSelected : gsNone;
        for (int id : drop) ref.DropRow(id);
        g.DeleteSelectedRows();
      } else if (op == 4) {  // move one column (the range stays where it is shown)
        g.ColSelection.Clear();
        g.UpdateSelectionKind();
        int a = 1 + int(rng() % nc), b = 1 + int(rng() % nc);
        std::string x = ref.colsShown[a];
        ref.colsShown.erase(ref.colsShown.begin() + a);
        ref.colsShown.insert(ref.colsShown.begin() + b, x);
        g.MoveColsTo(a, b);
      } else if (op == 5) {  // move one row
        g.RowSelection.Clear();
        g.UpdateSelectionKind();
        int a = 1 + int(rng() % nr), b = 1 + int(rng() % nr);
        int x = ref.rowsShown[a];
        ref.rowsShown.erase(ref.rowsShown.begin() + a);
        ref.rowsShown.insert(ref.rowsShown.begin() + b, x);
        g.MoveRowsTo(a, b);
      } else {  // shrink the counts
        int c2 = std::max(1, nc - int(rng() % 2)), r2 = std::max(1, nr - int(rng() % 3));
        while (int(ref.cols.size()) - 1 > c2) {
          ref.RangeLoses(true, ref.ColShownAt(ref.cols.back()));
          ref.DropCol(ref.cols.back());
        }
        while (int(ref.rows.size()) - 1 > r2) {
          ref.RangeLoses(false, ref.RowShownAt(ref.rows.back()));
          ref.DropRow(ref.rows.back());
        }
        g.SetCols(c2);
        g.SetRows(r2);
      }
      ASSERT_EQ(CheckGridModel(g), "") << what;
      ASSERT_EQ(Differs(g, ref), "") << what << "\nbefore " << before << "\n" << Shown(g, ref);
      bool anyVisible = false;
      for (int d = 1; d <= g.Cols(); ++d) anyVisible |= g.Col(d)->Visible;
      if (anyVisible) {  // with every column hidden no column can be entered
        ASSERT_GE(g.CurCol, 1) << what;
        ASSERT_LE(g.CurCol, g.Cols()) << what;
      }
      if (g.Rows() > 0) {
        ASSERT_GE(g.CurRow, 1) << what;
        ASSERT_LE(g.CurRow, g.Rows()) << what;
      }
      ASSERT_EQ(g.CurDataCol, g.DisplayToDataCol(g.CurCol)) << what;
    }
  }
}

}  // namespace
