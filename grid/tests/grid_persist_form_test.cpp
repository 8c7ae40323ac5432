// A grid's form stream: round trips compared property by property and cell
// by cell, display order in every permutation, the stored values' bytes, the
// legacy properties, and the cell facade.
#include <algorithm>
#include <numeric>
#include "grid_model_check.h"
#include "grid_persist_helpers.h"
#include "TS2DStorage.h"

using namespace persist_test;

namespace {
// The form stream of a grid named "G" whose properties the body writes.
std::string GridForm(const std::function<void(brimo::Writer&)>& body) {
  brimo::MemoryStream m;
  brimo::Writer w(m);
  m.WriteBytes("BRC1");
  m.WriteUInt8(7);
  m.WriteBytes("TtsGrid");
  m.WriteUInt8(1);
  m.WriteBytes("G");
  body(w);
  w.WriteListEnd();
  w.WriteListEnd();
  return m.Bytes();
}
}  // namespace

TEST(GridFormStream, RoundTripKeepsEverySettingAndValue) {
  TtsGrid a;
  Decorate(a);
  std::string bytes = SaveForm(a);
  TtsGrid b;
  LoadForm(b, bytes);
  EXPECT_EQ(CompareGrids(a, b), "");
  EXPECT_EQ(b.Name, "Results");
  EXPECT_EQ(b.Col(3)->Width, 64);  // not lost although 64 is the usual default
  EXPECT_EQ(b.GridRows->RowObject(2)->Height, 14);
  EXPECT_TRUE(b.Col(4)->PrintTotals);  // a column whose only setting is PrintTotals
  // It writes the same bytes again, except that its cells may go out in
  // another order (their set's tree took another shape while they were read).
  const std::string again = SaveForm(b);
  ASSERT_EQ(again.size(), bytes.size());
  const size_t cells = bytes.find("CellProperties"), data = bytes.find(
                                                         "\x04"
                                                         "Data");
  EXPECT_EQ(again.substr(0, cells), bytes.substr(0, cells));
  EXPECT_EQ(again.substr(data), bytes.substr(data));
  TtsGrid c;
  LoadForm(c, again);
  EXPECT_EQ(CompareGrids(a, c), "");
  // "Data" holds exactly the cell store's own stream.
  brimo::MemoryStream store;
  a.Store->SaveToStream(store);
  EXPECT_EQ(FindBinaryProperty(bytes, "Data"), store.Bytes());
}

TEST(GridFormStream, DefaultGridWritesNoCollectionsAndNoData) {
  TtsGrid a;
  std::string bytes = SaveForm(a);
  for (const char* n : {"ColProperties", "RowProperties", "CellProperties", "Data"})
    EXPECT_EQ(bytes.find(n), std::string::npos) << n;
  EXPECT_NE(bytes.find("Cols"), std::string::npos);  // always written
  // A moved row without settings still gets its item.
  a.SetDataToDisplayRow(4, 2);
  bytes = SaveForm(a);
  EXPECT_NE(bytes.find("RowProperties"), std::string::npos);
  EXPECT_EQ(bytes.find("Row."), std::string::npos);
  TtsGrid b;
  LoadForm(b, bytes);
  EXPECT_EQ(CompareGrids(a, b), "");
  EXPECT_EQ(b.GridRows->ObjectCount(), a.GridRows->ObjectCount());  // no row object left behind
}

namespace {
// Shows data rows (or columns) in the order given: order[p - 1] at display p.
void ShowRows(TtsBaseGrid& g, const std::vector<int>& order) {
  for (int p = 1; p <= int(order.size()); ++p) g.SetDataToDisplayRow(order[p - 1], p);
}
void ShowCols(TtsBaseGrid& g, const std::vector<int>& order) {
  for (int p = 1; p <= int(order.size()); ++p) g.Col(order[p - 1])->SetDisplayCol(p);
}
std::vector<int> RowOrder(TtsBaseGrid& g) {
  std::vector<int> o;
  for (int p = 1; p <= g.Rows(); ++p) o.push_back(g.DisplayToDataRow(p));
  return o;
}
std::vector<int> ColOrder(TtsBaseGrid& g) {
  std::vector<int> o;
  for (int p = 1; p <= g.Cols(); ++p) o.push_back(g.DisplayToDataCol(p));
  return o;
}
}  // namespace

// Rows shown 3,2,4,1 used to read back as 3,4,2,1: unmoved rows are not
// written, and moving the others one at a time displaced them.
TEST(GridFormStream, DisplayOrderSurvivesEveryPermutation) {
  {
    TtsGrid a;
    ShowRows(a, {3, 2, 4, 1});
    ASSERT_EQ(RowOrder(a), (std::vector<int>{3, 2, 4, 1}));
    TtsGrid b;
    LoadForm(b, SaveForm(a));
    EXPECT_EQ(RowOrder(b), (std::vector<int>{3, 2, 4, 1}));
  }
  int checked = 0;
  for (int n = 1; n <= 6; ++n) {
    std::vector<int> perm(static_cast<size_t>(n), 0);
    std::iota(perm.begin(), perm.end(), 1);
    TtsGrid a;
    a.SetRows(n);
    a.SetCols(n);
    do {
      ShowRows(a, perm);
      ShowCols(a, perm);
      ASSERT_EQ(RowOrder(a), perm);
      ASSERT_EQ(ColOrder(a), perm);
      TtsGrid b;
      LoadForm(b, SaveForm(a));
      ASSERT_EQ(RowOrder(b), perm) << "rows, n = " << n;
      ASSERT_EQ(ColOrder(b), perm) << "columns, n = " << n;
      ++checked;
    } while (std::next_permutation(perm.begin(), perm.end()));
  }
  EXPECT_EQ(checked, 1 + 2 + 6 + 24 + 120 + 720);
}

// A cell data stream naming cells beyond the counts read with it: those
// values are dropped once the grid is read, as a count change drops them.
TEST(GridFormStream, StoredValuesBeyondTheCountsAreDropped) {
  TtsGrid a;
  a.SetCols(2);
  a.SetRows(2);
  a.SetStoreData(true);
  a.SetCellValue(2, 2, Str("inside"));
  a.Store->SetCell(3, 1, brimo::skString, Str("right of Cols"));
  a.Store->SetCell(1, 5, brimo::skString, Str("below Rows"));
  TtsGrid b;
  LoadForm(b, SaveForm(a));
  EXPECT_EQ(CheckGridModel(b), "");
  EXPECT_EQ(b.CellValue(2, 2).ToString(), "inside");
  EXPECT_EQ(b.Store->UsedColCount(1), 0);
  EXPECT_EQ(b.Store->LastUsedRow(), 2);
}

TEST(GridFormStream, LegacyPropertiesAreReadOnly) {
  TtsGrid g;
  LoadForm(g, GridForm([](brimo::Writer& w) {
             w.WritePropName("EditMode");
             w.WriteIdent("emBrowse");
           }));
  EXPECT_EQ(g.GridMode, gmBrowse);
  LoadForm(g, GridForm([](brimo::Writer& w) {
             w.WritePropName("EditMode");
             w.WriteIdent("emWhatever");
           }));
  EXPECT_EQ(g.GridMode, gmEdit);
  // Eight widths into a grid of five base columns: the first five apply.
  LoadForm(g, GridForm([](brimo::Writer& w) {
             w.WritePropName("ColWidths");
             w.WriteListBegin();
             for (int i = 0; i < 8; ++i) w.WriteInteger(30 + i);
             w.WriteListEnd();
           }));
  EXPECT_EQ(g.GetColWidth(4), 34);
  // Reading "Data" into a grid that stores nothing switches storing on.
  TtsGrid src;
  src.SetStoreData(true);
  src.SetCellValue(2, 2, brimo::Variant::FromString("x"));
  brimo::MemoryStream data;
  src.Store->SaveToStream(data);
  TtsGrid dst;
  LoadForm(dst, GridForm([&](brimo::Writer& w) {
             w.WritePropName("Data");
             w.WriteBinary(data.Bytes());
           }));
  EXPECT_TRUE(dst.GetStoreData());
  EXPECT_EQ(dst.CellValue(2, 2).ToString(), "x");
}

TEST(GridFormStream, AncestorSuppressesEqualColumnsOnly) {
  TtsGrid base, derived;
  base.Col(2)->SetColor(0x00FF00FF);
  derived.Col(2)->SetColor(0x00FF00FF);
  base.SetCellColor(1, 1, 5);
  derived.SetCellColor(1, 1, 5);
  TtsGridStreamRoot anc(base);
  brimo::MemoryStream m;
  WriteGridComponent(derived, m, &anc);
  EXPECT_EQ(m.Bytes().find("ColProperties"), std::string::npos);
  EXPECT_NE(m.Bytes().find("CellProperties"), std::string::npos);  // not in design state
  // The collections built for the writing are gone with it.
  EXPECT_EQ(FindPersistState(derived), nullptr);
}

TEST(GridCell, FacadeAssignAndItems) {
  TtsGrid g;
  TtsCell a(&g, 1, brimo::Variant::FromInteger(1)), b(&g, 2, brimo::Variant::FromInteger(3));
  g.SetCellColor(1, 1, 0x00ABCDEF);
  g.SetCellWordWrap(1, 1, wwOn);
  TsFont f;
  f.SetSize(20);
  g.SetCellFont(1, 1, &f);
  b.Assign(a);
  EXPECT_EQ(g.GetCellColor(2, 3), 0x00ABCDEF);
  EXPECT_EQ(g.GetCellWordWrap(2, 3), wwOn);
  EXPECT_FALSE(g.GetCellParentFont(2, 3));
  EXPECT_EQ(g.GetCellFont(2, 3)->Size(), 20);
  // From a cell that follows the parent font, the target follows it too.
  TtsCell plain(&g, 4, brimo::Variant::FromInteger(4));
  b.Assign(plain);
  EXPECT_TRUE(g.GetCellParentFont(2, 3));
  EXPECT_EQ(g.GetCellColor(2, 3), clNotSet);
  // Two cells with settings give two items, each writing only what it sets.
  TtsGrid h;
  h.SetCellColor(1, 2, 7);
  h.SetCellIs3D(3, 4, true);
  auto coll = BuildCellCollection(h, true);
  ASSERT_EQ(coll->Count(), 2);
  std::string bytes = SaveForm(h);
  EXPECT_EQ(bytes.find("Cell.Is3D"), bytes.rfind("Cell.Is3D"));
  EXPECT_NE(bytes.find("Cell.Color"), std::string::npos);
  EXPECT_EQ(bytes.find("Cell.WordWrap"), std::string::npos);
  brimo::Persistent p;
  EXPECT_THROW(a.Assign(p), brimo::EConvertError);
}

TEST(GridFormStream, BorderStyleIsStreamedAndCopiedWithItsDefault) {
  TtsGrid a;
  EXPECT_EQ(SaveForm(a).find("BorderStyle"), std::string::npos);  // bsSingle is not written
  a.SetBorderStyle(brimo::bsNone);
  const std::string bytes = SaveForm(a);
  EXPECT_NE(bytes.find("BorderStyle"), std::string::npos);
  TtsGrid b;
  LoadForm(b, bytes);
  EXPECT_EQ(b.BorderStyle(), brimo::bsNone);

  // A copy of the grid's properties takes it, and so loses its frame.
  TtsGrid c;
  c.SetBounds(0, 0, 200, 100);
  c.HandleNeeded();
  const int framed = c.ClientWidth();
  c.AssignFrom(a, pkGrid, false);
  EXPECT_EQ(c.BorderStyle(), brimo::bsNone);
  EXPECT_GT(c.ClientWidth(), framed);
  TtsGrid fresh;
  c.AssignFrom(fresh, pkGrid, false);
  EXPECT_EQ(c.BorderStyle(), brimo::bsSingle);
  EXPECT_EQ(c.ClientWidth(), framed);
}

// Column and row items that name a column or row the grid does not have are
// refused with the grid's own index messages; the grid keeps its counts.
TEST(GridFormStream, ItemsBeyondTheGridAreRefusedWithItsIndexMessages) {
  TtsGrid src;
  src.SetCols(6);
  src.SetRows(6);
  src.Col(6)->SetColor(0x0000FF);
  src.SetRowColor(6, 0x00FF00);
  auto cols = BuildColCollection(src, true);
  auto rows = BuildRowCollection(src, true);
  ASSERT_EQ(cols->Count(), 1);
  ASSERT_EQ(rows->Count(), 1);
  struct Case {
    const char* property;
    brimo::Collection* items;
    const char* message;
  };
  const Case cases[] = {
      {"ColProperties", cols.get(), "G: Column index 6 out of range"},
      {"RowProperties", rows.get(), "G: Row index 6 out of range"},
  };
  for (const Case& c : cases) {
    TtsGrid g;
    g.SetComponentName("G");
    const std::string bytes = GridForm([&](brimo::Writer& w) {
      w.WritePropName(c.property);
      w.WriteCollection(*c.items);
    });
    try {
      LoadForm(g, bytes);
      ADD_FAILURE() << c.property << ": no error";
    } catch (const std::exception& e) {  // the reader names the property it was reading
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(g.Cols(), 4) << c.property;
    EXPECT_EQ(g.Rows(), 4) << c.property;
    EXPECT_EQ(CheckGridModel(g), "") << c.property;
  }
}

namespace {

// The cells' keys in the pre-order of the grid's cell set, read off the tree.
void PreOrderKeys(const brimo::TtsSetNode* n, std::vector<std::pair<int, int>>& out) {
  if (!n) return;
  auto* e = static_cast<TtsCellElement*>(static_cast<const brimo::TtsObjectSetNode*>(n)->Element);
  out.emplace_back(e->DataCol, e->DataRow);
  PreOrderKeys(n->Left, out);
  PreOrderKeys(n->Right, out);
}

std::vector<std::pair<int, int>> ItemKeys(TtsBaseGrid& g) {
  std::vector<std::pair<int, int>> keys;
  auto coll = BuildCellCollection(g, true);
  for (int i = 0; i < coll->Count(); ++i) {
    auto* it = static_cast<TtsCellItem*>(coll->Items(i));
    keys.emplace_back(it->DataCol, it->DataRow);
  }
  return keys;
}

}  // namespace

// Cells are written in the pre-order of the cell set's tree, which depends on
// the order the settings were made in; a reader places each item by its own
// position, so grids written in any order read back equal.
TEST(GridFormStream, CellsAreWrittenInTreePreOrderAndReadBackEqual) {
  // Three cells of one row set left to right: the tree rotates, so its root
  // (the middle cell) goes out first, unlike key order.
  TtsGrid small;
  for (int c = 1; c <= 3; ++c) small.SetCellColor(c, 1, 0x00000010 + c);
  EXPECT_EQ(ItemKeys(small), (std::vector<std::pair<int, int>>{{2, 1}, {1, 1}, {3, 1}}));

  // Forty cells set in a scrambled order and, in a second grid, in key order.
  TtsGrid scrambled, sorted;
  scrambled.SetCols(8);
  scrambled.SetRows(5);
  sorted.SetCols(8);
  sorted.SetRows(5);
  for (int i = 0; i < 40; ++i) {
    const int k = (i * 17) % 40;  // 17 is prime to 40: every cell once
    scrambled.SetCellColor(k % 8 + 1, k / 8 + 1, 0x00010000 + k);
    scrambled.SetCellTag(k % 8 + 1, k / 8 + 1, k + 1);
    sorted.SetCellColor(i % 8 + 1, i / 8 + 1, 0x00010000 + i);
    sorted.SetCellTag(i % 8 + 1, i / 8 + 1, i + 1);
  }
  ASSERT_EQ(CompareGrids(scrambled, sorted), "");
  for (TtsGrid* g : {&scrambled, &sorted}) {
    std::vector<std::pair<int, int>> tree;
    PreOrderKeys(g->CellProps->Root(), tree);
    EXPECT_EQ(ItemKeys(*g), tree);
    EXPECT_EQ(CheckGridModel(*g), "");
  }
  EXPECT_NE(ItemKeys(scrambled), ItemKeys(sorted));  // two tree shapes, two write orders
  // A set copied node for node keeps the shape, so it writes the same order.
  TtsGrid copy;
  copy.SetCols(8);
  copy.SetRows(5);
  copy.CellProps->AssignSet(*scrambled.CellProps);
  EXPECT_EQ(ItemKeys(copy), ItemKeys(scrambled));
  EXPECT_EQ(CheckGridModel(copy), "");
  brimo::TtsIntegerSet other;
  EXPECT_THROW(copy.CellProps->AssignSet(other), EInvalidGridOperation);
  const std::string a = SaveForm(scrambled), b = SaveForm(sorted);
  EXPECT_NE(a, b);
  for (const std::string* bytes : {&a, &b}) {
    TtsGrid back;
    LoadForm(back, *bytes);
    EXPECT_EQ(CompareGrids(back, sorted), "");
    EXPECT_EQ(CheckGridModel(back), "");
  }
}
