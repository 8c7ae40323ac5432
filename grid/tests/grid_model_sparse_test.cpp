// Sparse rows and cell elements: created for a non-default value, dropped
// when back at the defaults; the element cache; callbacks during destruction.
#include <gtest/gtest.h>

#include <functional>
#include <new>

#include "grid_model_check.h"
#include "TSDateTimeDef.h"

namespace {

// References all grids hold to a definition: the sum of its link counts.
int UsesOf(const brimo::TtsDateTimeDefComponent& d) {
  int n = 0;
  for (int u : d.LinkUses()) n += u;
  return n;
}

TEST(GridModelSparse, RowObjectsComeAndGo) {
  TtsGrid g;
  g.Name = "G";
  EXPECT_EQ(g.GetRowColor(2), clNotSet);
  EXPECT_EQ(g.GridRows->RowObject(2), nullptr);
  g.SetRowColor(2, clNotSet);
  EXPECT_EQ(g.GridRows->RowObject(2), nullptr);
  g.SetRowColor(2, 0x123456);
  EXPECT_NE(g.GridRows->RowObject(2), nullptr);
  EXPECT_MODEL_OK(g);
  g.SetRowColor(2, clNotSet);
  EXPECT_EQ(g.GridRows->RowObject(2), nullptr);
  g.SetRowHeightOf(3, g.DefaultRowHeight());
  EXPECT_EQ(g.GridRows->RowObject(3), nullptr);
  // only the height: back at the default, the object goes
  g.SetRowHeightOf(3, 30);
  EXPECT_EQ(g.GetRowHeightOf(3), 30);
  g.SetRowHeightOf(3, 14);
  EXPECT_EQ(g.GridRows->RowObject(3), nullptr);
  // a mouse resize after a programmed height keeps the object (base height differs)
  g.SetRowHeightOf(3, 30);
  g.GridRows->ResizeRow(3, 14);
  ASSERT_NE(g.GridRows->RowObject(3), nullptr);
  EXPECT_FALSE(g.GridRows->RowObject(3)->IsDisposable());
  g.GridRows->RowObject(3)->ResetProperties({rgRowHeight});
  EXPECT_EQ(g.GridRows->RowObject(3)->Height, 30);
  EXPECT_MODEL_OK(g);
  // a moved row with every property at its default has no object
  g.SetDataToDisplayRow(4, 1);
  EXPECT_EQ(g.GridRows->RowObject(4), nullptr);
  g.SetRowColor(4, 7);
  EXPECT_EQ(g.GridRows->RowObject(4)->GetDisplayRow(), 1);
  g.GridRows->RowObject(4)->ResetProperties({rgDisplayPos, rgColor});
  EXPECT_EQ(g.DataToDisplayRow(4), 4);
  EXPECT_EQ(g.GridRows->RowObject(4)->Color, clNotSet);
  g.GridRows->DisposeIfDefault(4);
  EXPECT_EQ(g.GridRows->RowObject(4), nullptr);
  EXPECT_MODEL_OK(g);
  // the heading row's object is never disposed
  g.GridRows->DisposeIfDefault(0);
  EXPECT_NE(g.GridRows->GetRow(0), nullptr);
}

TEST(GridModelSparse, ColumnStoreIdsAndResize) {
  TtsGrid g;
  g.SetCols(6);
  EXPECT_EQ(g.Col(5)->Id, 5);
  EXPECT_EQ(g.Col(6)->Id, 6);
  g.SetCols(2);
  g.SetCols(4);
  EXPECT_EQ(g.Col(3)->Id, 7);
  EXPECT_EQ(g.Col(4)->Id, 8);
  EXPECT_EQ(g.DataColOfId(8), 4);
  EXPECT_EQ(g.DataColOfId(5), -1);
  EXPECT_MODEL_OK(g);
}

TEST(GridModelSparse, CellElementsComeAndGo) {
  TtsGrid g;
  TtsCellElement* e = nullptr;
  EXPECT_FALSE(
      g.CellProps->SetElementProp(2, 2, true, 0, rgColor, TsVariant(int32_t(clNotSet)), e));
  EXPECT_EQ(g.CellProps->Size(), 0);
  g.SetCellColor(2, 2, 9);
  EXPECT_EQ(g.CellProps->Size(), 1);
  EXPECT_MODEL_OK(g);
  g.SetCellColor(2, 2, clNotSet);
  EXPECT_EQ(g.CellProps->Size(), 0);
  EXPECT_MODEL_OK(g);
  g.SetCellReadOnly(2, 2, roOn);
  g.SetCellColor(2, 2, 9);
  g.SetCellColor(2, 2, clNotSet);
  EXPECT_EQ(g.CellProps->Size(), 1);  // read-only keeps it
  EXPECT_EQ(g.GetCellReadOnly(2, 2), roOn);
  g.SetCellReadOnly(2, 2, roDefault);
  EXPECT_EQ(g.CellProps->Size(), 0);
  // a tag alone keeps an element; resetting rgTag drops it
  g.SetCellTag(3, 4, 42);
  EXPECT_EQ(g.CellProps->Size(), 1);
  g.ResetCellProps({rgColor});
  EXPECT_EQ(g.CellProps->Size(), 1);
  g.ResetCellProps({rgTag});
  EXPECT_EQ(g.CellProps->Size(), 0);
  EXPECT_MODEL_OK(g);
  // a reset repaints a cell once and never creates elements
  g.SetCellColor(3, 3, 1);
  g.SetCellIs3D(3, 3, true);
  g.SetCellWordWrap(3, 3, wwOn);
  g.ServiceLog.clear();
  g.ResetCellProps(TtsResetGroups::All());
  EXPECT_EQ(g.ServiceLog, std::vector<std::string>{"InvalidateCell 3 3"});
  EXPECT_EQ(g.CellProps->Size(), 0);
  // keep-font twice on, once off: out of the list, element gone
  g.SetCellKeepFont(2, 3, true);
  g.SetCellKeepFont(2, 3, true);
  EXPECT_EQ(g.KeepFontCells, (std::vector<int>{2, 3}));
  g.SetCellKeepFont(2, 3, false);
  EXPECT_TRUE(g.KeepFontCells.empty());
  EXPECT_EQ(g.CellProps->Size(), 0);
  EXPECT_MODEL_OK(g);
  // AssignProps leaves the target's tag and object
  TtsCellElement a(&g, 1, 1), b(&g, 2, 2);
  a.TagValue = 5;
  a.Color = 3;
  b.TagValue = 7;
  b.ObjectRef = &g;
  b.AssignProps(a);
  EXPECT_EQ(b.Color, 3);
  EXPECT_EQ(b.TagValue, 7);
  EXPECT_EQ(b.ObjectRef, &g);
}

// A grid whose cell index fails once armed, after indexing the cell, as a
// failed allocation inside it would.
struct FailingIndexGrid : TtsGrid {
  bool fail = false;
  void AddCellIndex(int c, int r) override {
    TtsGrid::AddCellIndex(c, r);
    if (fail) throw std::bad_alloc();
  }
};

// A cell element that cannot be added is released once and is in no set:
// the grid keeps no element, no index and no keep-font entry for the cell,
// and its other cells are as before.
TEST(GridModelFaults, ElementThatCannotBeAddedHasOneOwner) {
  const std::function<void(TtsGrid&)> writes[] = {
      [](TtsGrid& g) { g.SetCellColor(3, 2, 0x0000FF); },
      [](TtsGrid& g) { g.SetCellKeepFont(3, 2, true); },
  };
  for (const auto& write : writes) {
    FailingIndexGrid g;
    g.SetCellColor(1, 1, 0x00FF00);
    g.SetCellColor(4, 3, 0x00FF00);
    g.fail = true;
    EXPECT_THROW(write(g), std::bad_alloc);
    g.fail = false;
    EXPECT_EQ(g.CellProps->Find(3, 2), nullptr);
    EXPECT_EQ(g.CellProps->Size(), 2);
    EXPECT_TRUE(g.KeepFontCells.empty());
    EXPECT_MODEL_OK(g);
    write(g);  // the same write succeeds afterwards
    EXPECT_NE(g.CellProps->Find(3, 2), nullptr);
    EXPECT_MODEL_OK(g);
  }
}

// The keep-font list's pair routines work on whole pairs only.
TEST(GridModelSparse, CoordPairListsWorkOnWholePairs) {
  TtsCoordList l;
  AddCoordPair(l, 1, 2);
  AddCoordPair(l, 2, 3);
  AddCoordPair(l, 1, 2);
  RemoveCoordPair(l, 2, 2);  // the 2, 2 across two pairs is no pair
  EXPECT_EQ(l, (TtsCoordList{1, 2, 2, 3, 1, 2}));
  RemoveCoordPair(l, 1, 2);  // the first equal pair only
  EXPECT_EQ(l, (TtsCoordList{2, 3, 1, 2}));
  SetCoordPair(l, 2, 5, 6);
  SetCoordPair(l, 3, 7, 8);  // no whole pair starts there
  SetCoordPair(l, 4, 7, 8);
  EXPECT_EQ(l, (TtsCoordList{2, 3, 5, 6}));
  l.push_back(9);  // a lone last entry is not read as a pair
  std::vector<std::pair<int, int>> read;
  int at = 0, c = -1, r = -1;
  while (NextCoordPair(l, at, c, r)) read.emplace_back(c, r);
  EXPECT_EQ(read, (std::vector<std::pair<int, int>>{{2, 3}, {5, 6}}));
  EXPECT_EQ(at, 4);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(r, 0);
}

TEST(GridModelSparse, CellFontsAndParentFont) {
  TtsGrid g;
  g.SetCellParentFont(2, 2, false);  // takes a copy of the font it shows
  ASSERT_NE(g.GetCellFont(2, 2), nullptr);
  EXPECT_TRUE((*g.GetCellFont(2, 2) == g.Font));
  EXPECT_FALSE(g.GetCellParentFont(2, 2));
  g.SetCellParentFont(2, 2, true);
  EXPECT_EQ(g.CellProps->Size(), 0);
  // while written to a stream, a cell following its parent answers none
  g.SetCellKeepFont(3, 3, true);
  g.ComponentState |= csWriting;
  EXPECT_EQ(g.GetCellFont(3, 3), nullptr);
  g.ComponentState &= ~csWriting;
  EXPECT_NE(g.GetCellFont(3, 3), nullptr);  // keep-font cell holds a copy
  // a grid font change reaches keep-font cells
  g.Font.SetSize(12);
  EXPECT_EQ(g.GetCellFont(3, 3)->Size(), 12);
  EXPECT_MODEL_OK(g);
}

// Re-keying an element must drop the cached lookup: otherwise a getter
// answers another cell's element and a setter replaces the moved element.
TEST(GridModelFaults, ReKeyedElementIsNotServedFromTheCache) {
  TtsGrid g;
  g.SetCellColor(3, 2, 111);
  EXPECT_EQ(g.GetCellColor(3, 2), 111);       // cached (3, 2) -> element
  EXPECT_EQ(g.GetCellColor(2, 2), clNotSet);  // cached (2, 2) -> none
  TtsCellElement* e = g.CellProps->Find(3, 2);
  g.RemoveCellIndex(3, 2);
  g.CellProps->SetElementCoord(e, 2, 2);  // as a deletion of column 2 shifts cells left
  g.AddCellIndex(2, 2);
  EXPECT_MODEL_OK(g);
  EXPECT_EQ(g.GetCellColor(3, 2), clNotSet);
  EXPECT_EQ(g.GetCellColor(2, 2), 111);
  g.SetCellTag(2, 2, 5);  // must change the moved element, not replace it
  EXPECT_EQ(g.CellProps->Size(), 1);
  EXPECT_EQ(g.GetCellColor(2, 2), 111);
  EXPECT_EQ(g.GetCellTag(2, 2), 5);
  EXPECT_MODEL_OK(g);
}

// Columns, rows and elements call back into the grid while the grid is
// destroyed; those callbacks must not reach the combo, drop-down or editor.
TEST(GridModelFaults, DestructionCallbacksAreGuarded) {
  std::vector<std::string> after;
  brimo::TtsSimpleDateTimeDef d1, d2;
  TtsGrid comboOwner;
  TtsCombo combo(&comboOwner);
  {
    TtsGrid g;
    g.Col(1)->SetButtonType(btCombo);
    g.Col(1)->AssignCombo(&combo);
    g.Col(2)->SetDateTimeDef(&d1);
    g.SetRowDateTimeDef(2, &d2);
    g.GridRows->EnsureRow(3)->AssignCombo(&combo);
    g.SetCellButtonType(2, 2, btCombo);
    g.SetCellCombo(2, 2, &combo);
    g.SetCellDateTimeDef(3, 3, &d1);
    g.SetDateTimeDef(&d2);
    EXPECT_EQ(UsesOf(d1), 2);
    EXPECT_EQ(UsesOf(d2), 2);
    EXPECT_MODEL_OK(g);
    g.OnService = [&](const std::string& s) {
      if (g.Destroying()) after.push_back(s);
    };
  }
  for (const std::string& s : after) {
    EXPECT_EQ(s.find("RefreshCombo"), std::string::npos) << s;
    EXPECT_EQ(s.find("ResetDateTimeDropDown"), std::string::npos) << s;
    EXPECT_EQ(s.find("PrepareCombo"), std::string::npos) << s;
  }
  EXPECT_EQ(UsesOf(d1), 0);
  EXPECT_EQ(UsesOf(d2), 0);
}

TEST(GridModelSparse, DateTimeDefinitionRemoved) {
  TtsGrid g;
  brimo::TtsSimpleDateTimeDef d;
  g.SetDateTimeDef(&d);
  g.Col(1)->SetDateTimeDef(&d);
  g.SetRowDateTimeDef(2, &d);
  g.SetCellDateTimeDef(3, 3, &d);
  EXPECT_EQ(UsesOf(d), 4);
  g.DateTimeDefRemoved(&d);
  EXPECT_EQ(UsesOf(d), 0);
  EXPECT_EQ(g.GridRows->RowObject(2), nullptr);
  EXPECT_EQ(g.CellProps->Size(), 0);
  EXPECT_MODEL_OK(g);
}

}  // namespace
