// The grid model's consistency check (see TSGrid_check.h).
#include "TSGrid_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "TSGrid_model.h"

namespace {

// Height of an AVL subtree of cell elements, or -1 when it breaks the tree's
// rules: each balance is the right height less the left one and lies in -1
// to 1, and every element belongs to the grid.
int CellTreeHeight(const brimo::TtsSetNode* n, const TtsBaseGrid& g, int& nodes) {
  if (!n) return 0;
  ++nodes;
  auto* e = dynamic_cast<TtsCellElement*>(static_cast<const brimo::TtsObjectSetNode*>(n)->Element);
  if (!e || e->Grid != &g) return -1;
  const int l = CellTreeHeight(n->Left, g, nodes), r = CellTreeHeight(n->Right, g, nodes);
  if (l < 0 || r < 0 || n->Balance != r - l || n->Balance < -1 || n->Balance > 1) return -1;
  return 1 + std::max(l, r);
}

}  // namespace

std::string CheckGridModel(TtsBaseGrid& g) {
  auto fail = [](const std::string& s) { return s; };
  if (g.ColCount() != g.DataColCount + 1) return fail("base column count");
  if (g.RowCount() != g.DataRowCount + g.InsertRowCount + 1) return fail("base row count");
  if (g.GridCols->Count != g.ColCount()) return fail("column store size");
  if (g.GridRows->Count != g.RowCount()) return fail("row store size");
  if (int(g.DisplayToDataColMap.size()) != g.ColCount()) return fail("column map size");
  if (int(g.DisplayToDataRowMap.size()) != g.RowCount()) return fail("row map size");
  // display <-> data maps mutually inverse
  for (int p = 0; p < g.ColCount(); ++p) {
    int d = g.DisplayToDataCol(p);
    if (d < 0 || d >= g.ColCount())
      return fail("column map entry out of range at " + std::to_string(p));
    if (g.DataToDisplayCol(d) != p)
      return fail("column maps not inverse at display " + std::to_string(p));
  }
  for (int d = 0; d < g.ColCount(); ++d)
    if (g.DisplayToDataCol(g.DataToDisplayCol(d)) != d)
      return fail("column maps not inverse at data " + std::to_string(d));
  for (int p = 0; p < g.RowCount(); ++p) {
    int d = g.DisplayToDataRow(p);
    if (d < 0 || d >= g.RowCount())
      return fail("row map entry out of range at " + std::to_string(p));
    if (g.DataToDisplayRow(d) != p)
      return fail("row maps not inverse at display " + std::to_string(p));
  }
  // row objects: only where needed, heading row always
  if (!g.GridRows->RowObject(0)) return fail("heading row object missing");
  for (int r = 1; r < g.RowCount(); ++r) {
    TtsRow* o = g.GridRows->RowObject(r);
    if (o && o->DataRow != r) return fail("row object data row");
    if (o && o->IsDisposable()) return fail("default row object kept at " + std::to_string(r));
  }
  // the cell property set is a balanced search tree in key order
  int nodes = 0;
  if (CellTreeHeight(g.CellProps->Root(), g, nodes) < 0) return fail("cell set tree unbalanced");
  if (nodes != g.CellProps->Count()) return fail("cell set count");
  const std::vector<TtsCellElement*> cells = g.CellProps->ToList();
  for (size_t i = 1; i < cells.size(); ++i)
    if (cells[i - 1]->CompareKey(cells[i]->DataCol, cells[i]->DataRow) != brimo::cmpAfter)
      return fail("cell set out of key order");
  // cell index sets equal the element keys
  std::set<std::pair<int, int>> keys, byCol, byRow;
  for (TtsCellElement* e : cells) {
    keys.insert({e->DataCol, e->DataRow});
    if (e->IsDefault()) return fail("default cell element kept");
    if (e->DataCol < 1 || e->DataCol > g.Cols() || e->DataRow < 1 || e->DataRow >= g.RowCount())
      return fail("cell element outside the grid");
  }
  for (int c = 0; c < int(g.ColCellIndex.size()); ++c)
    if (g.ColCellIndex[c]) {
      if (g.ColCellIndex[c]->empty()) return fail("empty column index set kept");
      for (int r : *g.ColCellIndex[c]) byCol.insert({c, r});
    }
  for (int r = 0; r < int(g.RowCellIndex.size()); ++r)
    if (g.RowCellIndex[r]) {
      if (g.RowCellIndex[r]->empty()) return fail("empty row index set kept");
      for (int c : *g.RowCellIndex[r]) byRow.insert({c, r});
    }
  if (keys != byCol) return fail("column cell index differs from element keys");
  if (keys != byRow) return fail("row cell index differs from element keys");
  // the element cache never answers for another cell
  if (!g.CacheInvalid && g.CachedElement != g.CellProps->Find(g.CachedCol, g.CachedRow))
    return fail("stale cell-element cache");
  // stored values within Cols x Rows
  if (g.Store) {
    if (!g.StoreDataOn) return fail("store without StoreData");
    for (int r = 1; r < g.Store->RowCapacity(); ++r) {
      int used = g.Store->UsedColCount(r);
      if (r > g.Rows() && used > 0)
        return fail("stored value beyond Rows in row " + std::to_string(r));
      if (used > g.Cols()) return fail("stored value beyond Cols in row " + std::to_string(r));
    }
  } else if (g.StoreDataOn) {
    return fail("StoreData without store");
  }
  // selections and flags sized to the base counts
  if (g.ColSelection.GetSize() != g.ColCount() || g.RowSelection.GetSize() != g.RowCount())
    return fail("selection sizes");
  if (int(g.RowChangedBits.size()) != g.RowCount()) return fail("row-changed bits size");
  // a cell range is kept as the rectangle it covers
  if (g.RangeLeft > g.RangeRight || g.RangeTop > g.RangeBottom) return fail("cell range reversed");
  // and holds its anchor, except while a drag extends it (a handler may
  // have moved the anchor's cell until the next step spans it again)
  if (g.SelectionKind == gsCellsSelected && g.Press.MouseStatus != msCellSelect &&
      !g.AnchorInRange())
    return fail("cell range without its anchor");
  // visible lists agree with the objects
  for (int p = 1; p <= g.Cols(); ++p)
    if (g.VisibleCols.IsVisible(p) != g.Col(g.DisplayToDataCol(p))->Visible)
      return fail("visible column list at " + std::to_string(p));
  for (int p = 1; p <= g.Rows(); ++p)
    if (g.VisibleRows.IsVisible(p) != g.IsRowVisible(g.DisplayToDataRow(p)))
      return fail("visible row list at " + std::to_string(p));
  return "";
}

// Runs the check when the outermost model change ends (also when it ends by
// an exception); reading a grid or layout is one change, checked once done.
void TtsBaseGrid::EndModelChange(bool check) {
  if (--modelChangeDepth_ > 0 || !check || !constructed_ || IsReading() || Destroying()) return;
  const std::string broken = CheckGridModel(*this);
  if (broken.empty()) return;
  std::fprintf(stderr, "grid model check failed: %s\n", broken.c_str());
  std::abort();
}
