// Combo definitions: the defaults of a new definition and its list grid,
// the list's setters, copying and resetting a definition, the grid's combo
// factories and cell definitions, and definitions in the form stream.
#include <gtest/gtest.h>

#include <string>

#include "grid_model_check.h"
#include "grid_persist_helpers.h"
#include "TSCombo.h"

namespace {

using persist_test::CompareGrids;

brimo::Variant Text(const char* s) { return brimo::Variant::FromString(s); }

// The error text an operation raises, or "" when it raises none.
template <typename F>
std::string ErrorOf(F f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// A list with settings on every layer: counts, a column, a row, a cell,
// stored values and the combo settings.
void FillList(TtsCombo& c) {
  TtsComboGrid& list = *c.ComboGrid();
  list.SetCols(2);
  list.SetRows(3);
  list.SetStoreData(true);
  list.SetCellValue(1, 1, Text("Apple"));
  list.SetCellValue(2, 3, Text("Banana"));
  list.Col(2)->SetWidth(90);
  list.SetRowColor(2, brimo::clRed);
  list.SetCellColor(1, 3, brimo::clBlue);
  c.SetDropDownRows(7);
  c.SetDropDownCols(2);
  c.SetValueCol(2);
  c.SetComboDisplayCol(2);
  c.SetValueColSorted(true);
  c.SetCompareType(ctOwn);
  c.SetAutoFill(true);
  c.SetAutoSearch(asCenter);
  c.SetAutoFillConvertCase(afcNone);
  c.SetDropDownStyle(ddDropDownList);
}

// Two lists' properties, columns, rows, cells and values, "" when equal.
// The row selection is left out: a list box selects its current row, which
// is no part of a definition.
std::string CompareLists(TtsComboGrid& a, TtsComboGrid& b) {
  for (TtsComboGrid* l : {&a, &b}) l->ClearAxisSelection(TtsAxis::Rows, -1);
  return CompareGrids(a, b);
}

// Every combo setting of two definitions, "" when equal.
std::string CompareSettings(const TtsCombo& a, const TtsCombo& b) {
  std::string d;
  auto check = [&d](const char* name, int x, int y) {
    if (x != y && d.empty())
      d = std::string(name) + ": " + std::to_string(x) + " vs " + std::to_string(y);
  };
  check("DropDownRows", a.GetDropDownRows(), b.GetDropDownRows());
  check("DropDownCols", a.GetDropDownCols(), b.GetDropDownCols());
  check("ValueCol", a.GetValueCol(), b.GetValueCol());
  check("ComboDisplayCol", a.GetComboDisplayCol(), b.GetComboDisplayCol());
  check("ValueColSorted", a.GetValueColSorted(), b.GetValueColSorted());
  check("CompareType", a.GetCompareType(), b.GetCompareType());
  check("AutoSearch", a.GetAutoSearch(), b.GetAutoSearch());
  check("AutoFill", a.GetAutoFill(), b.GetAutoFill());
  check("AutoFillConvertCase", a.GetAutoFillConvertCase(), b.GetAutoFillConvertCase());
  check("DropDownStyle", a.GetDropDownStyle(), b.GetDropDownStyle());
  return d;
}

// A grid class that supplies no combos.
class NoComboGrid : public TtsCustomGrid {
 public:
  NoComboGrid() { Construct(); }
  std::unique_ptr<TtsCombo> CreateCombo() override { return TtsBaseGrid::CreateCombo(); }
  std::unique_ptr<TtsComboGrid> CreateComboGrid() override {
    return TtsBaseGrid::CreateComboGrid();
  }
};

}  // namespace

// A new definition at run time and in design mode: the list sits hidden in
// the grid's combo host, knows its owner and definition, and has the
// defaults of its mode.
TEST(ComboDefinition, NewDefinitionDefaults) {
  for (bool design : {false, true}) {
    SCOPED_TRACE(design ? "design" : "run time");
    TtsGrid g;
    if (design) g.ComponentState |= csDesigning;
    g.Col(2)->SetWidth(80);
    g.Col(2)->SetButtonType(btCombo);
    TtsCombo* c = g.Col(2)->EnsureOwnCombo();
    ASSERT_NE(c, nullptr);
    TtsComboGrid& list = *c->ComboGrid();
    EXPECT_EQ(list.Cols(), design ? 2 : 1);
    EXPECT_EQ(list.Rows(), design ? 4 : 0);
    EXPECT_EQ(c->GetDropDownRows(), 4);
    EXPECT_EQ(c->GetDropDownCols(), design ? 2 : 1);
    EXPECT_EQ(c->GetValueCol(), 1);
    EXPECT_EQ(c->GetComboDisplayCol(), 1);
    EXPECT_EQ(c->GetCompareType(), ctCaseInsensitive);
    EXPECT_EQ(c->GetAutoSearch(), asNone);
    EXPECT_FALSE(c->GetAutoFill());
    EXPECT_EQ(c->GetDropDownStyle(), ddDropDown);
    EXPECT_FALSE(list.GetStoreData());
    EXPECT_EQ(list.GridMode, design ? gmEdit : gmListBox);
    EXPECT_EQ(list.RowSelectMode, design ? rsMulti : rsSingle);
    EXPECT_FALSE(list.GetHeadingOn());
    EXPECT_FALSE(list.GetRowBarOn());
    EXPECT_EQ(list.ScrollBars, ssVertical);
    EXPECT_EQ(list.DefaultRowHeight(), g.BaseRowHeight);
    EXPECT_EQ(list.DefaultColWidth(), 90);  // the column's width + 10
    EXPECT_EQ(list.GetOwnerGrid(), &g);
    EXPECT_EQ(list.GetOwnerCombo(), c);
    EXPECT_EQ(list.parentWidget(), &g.GetComboDropDownForm());
    EXPECT_TRUE(list.isHidden());
    EXPECT_MODEL_OK(g);
    EXPECT_MODEL_OK(list);
  }
  // The shared combo is made once, its list shown in the still hidden host.
  TtsGrid g;
  TtsCombo* shared = g.GetCombo();
  EXPECT_EQ(g.GetCombo(), shared);
  EXPECT_FALSE(shared->ComboGrid()->isHidden());
  EXPECT_FALSE(g.GetComboDropDownForm().isVisible());
  EXPECT_FALSE(g.GetComboDropDownForm().isEnabled());
  // New lists take the grid's scaled row height.
  g.SetAutoScale(true);
  g.ChangeScale(3, 2);
  EXPECT_EQ(TtsCombo(&g).ComboGrid()->DefaultRowHeight(), 21);
}

// A grid that is not a list answers the fixed values and ignores the
// setters; the list's setters store, and a definition passes on only
// changed values.
TEST(ComboDefinition, ListSettersAndTheirFollowUps) {
  TtsGrid g;
  g.SetDropDownRows(9);
  g.SetValueCol(3);
  g.SetAutoFill(true);
  EXPECT_EQ(g.GetDropDownRows(), 0);
  EXPECT_EQ(g.GetValueCol(), 0);
  EXPECT_FALSE(g.GetAutoFill());
  EXPECT_EQ(g.GetOwnerCombo(), nullptr);

  // AutoFill switched on also switches AutoSearch to asTop, but not while
  // a stream is read and not when AutoSearch already has a value.
  struct Case {
    const char* name;
    TtsComboAutoSearchType before;
    bool reading;
    TtsComboAutoSearchType after;
  };
  for (const Case& k : {Case{"plain", asNone, false, asTop}, Case{"reading", asNone, true, asNone},
                        Case{"already set", asBottom, false, asBottom}}) {
    SCOPED_TRACE(k.name);
    TtsCombo c(&g);
    c.SetAutoSearch(k.before);
    if (k.reading) c.ComboGrid()->ComponentState |= csReading;
    c.SetAutoFill(true);
    EXPECT_TRUE(c.GetAutoFill());
    EXPECT_EQ(c.GetAutoSearch(), k.after);
  }

  // A changed drop-down size makes the owner forget its bound definition
  // (so that the next preparation copies it again); an unchanged one, or a
  // change under the sizing lock, does not.
  TtsCombo c(&g);
  g.BoundCombo = &c;
  c.SetDropDownRows(4);
  EXPECT_EQ(g.BoundCombo, &c);
  c.ComboGrid()->ChangeDropDownSizingLock(false);
  c.SetDropDownCols(3);
  c.ComboGrid()->ChangeDropDownSizingLock(true);
  EXPECT_EQ(g.BoundCombo, &c);
  c.SetDropDownRows(6);
  EXPECT_EQ(g.BoundCombo, nullptr);

  // A changed drop-down style makes the owner re-show its editor.
  g.ServiceLog.clear();
  c.SetDropDownStyle(ddDropDown);
  EXPECT_TRUE(g.ServiceLog.empty());
  c.SetDropDownStyle(ddDropDownList);
  ASSERT_FALSE(g.ServiceLog.empty());
  EXPECT_EQ(g.ServiceLog.front(), "RefreshEditor");
}

// Assign gives the list everything of the source's list; Reset returns it
// to a fresh list and unbinds it from the owner.
TEST(ComboDefinition, AssignAndReset) {
  TtsGrid g;
  TtsCombo src(&g), dst(&g), fresh(&g);
  FillList(src);
  dst.Assign(src);
  TtsComboGrid& list = *dst.ComboGrid();
  EXPECT_EQ(CompareLists(list, *src.ComboGrid()), "");
  EXPECT_EQ(CompareSettings(dst, src), "");
  EXPECT_EQ(list.CellValue(2, 3).ToString(), "Banana");
  EXPECT_EQ(list.GetCellColor(1, 3), brimo::clBlue);
  EXPECT_EQ(list.GetOwnerCombo(), &dst);  // still its own definition's
  EXPECT_MODEL_OK(list);

  // Another definition bound: Reset leaves it bound.
  g.ComboPreparedMark = true;
  g.BoundCombo = &src;
  dst.Reset();
  EXPECT_EQ(g.BoundCombo, &src);
  EXPECT_EQ(CompareLists(list, *fresh.ComboGrid()), "");
  EXPECT_EQ(CompareSettings(dst, fresh), "");
  EXPECT_EQ(list.CellValue(2, 3).ToString(), "");
  EXPECT_MODEL_OK(list);
  // The bound one: Reset unprepares and forgets it.
  src.Reset();
  EXPECT_FALSE(g.ComboPreparedMark);
  EXPECT_EQ(g.BoundCombo, nullptr);
  EXPECT_EQ(src.ComboGrid()->IsDropDownSizingFree(), true);
  EXPECT_EQ(src.ComboGrid()->PaintLock, 0);
}

// The shared combo follows its bound definition: a reset of the grid's
// combo, a refresh with and without resetting the list, a refresh for some
// other definition and a removed owner.
TEST(ComboDefinition, SharedComboFollowsTheBoundDefinition) {
  TtsGrid g;
  TtsCombo bound(&g), other(&g);
  TtsCombo& shared = *g.GetCombo();
  auto prepare = [&] {
    shared.ComboGrid()->SetRows(5);
    g.ComboPreparedMark = true;
    g.BoundCombo = &bound;
  };
  prepare();
  g.RefreshComboOf(&other, true);  // not the bound one: nothing
  EXPECT_TRUE(g.ComboPreparedMark);
  EXPECT_EQ(g.BoundCombo, &bound);
  g.RefreshComboOf(&bound, false);  // unprepared, list kept
  EXPECT_FALSE(g.ComboPreparedMark);
  EXPECT_EQ(g.BoundCombo, nullptr);
  EXPECT_EQ(shared.ComboGrid()->Rows(), 5);
  prepare();
  g.RefreshCombo(true);  // unprepared, list reset
  EXPECT_EQ(g.BoundCombo, nullptr);
  EXPECT_EQ(shared.ComboGrid()->Rows(), 0);
  prepare();
  g.ComboOwnerRemoved(&other);
  EXPECT_EQ(g.BoundCombo, &bound);
  g.ComboOwnerRemoved(&bound);
  EXPECT_EQ(g.BoundCombo, nullptr);
  EXPECT_TRUE(g.ComboPreparedMark);  // removing an owner only unbinds
  prepare();
  g.ResetCombo();
  EXPECT_FALSE(g.ComboPreparedMark);
  EXPECT_EQ(g.BoundCombo, nullptr);
  EXPECT_EQ(shared.ComboGrid()->Rows(), 0);
  // A list grid keeps no shared combo state of its own.
  TtsComboGrid& list = *bound.ComboGrid();
  list.ComboPreparedMark = true;
  list.RefreshCombo(false);
  EXPECT_TRUE(list.ComboPreparedMark);
}

// A list's cell values come from its own OnCellLoaded, then from its owner's
// OnComboCellLoaded, which names the definition.
TEST(ComboDefinition, OwnerLoadsTheListsCells) {
  TtsGrid g;
  TtsCombo c(&g);
  TtsComboGrid& list = *c.ComboGrid();
  list.SetRows(2);
  std::vector<std::string> calls;
  list.OnCellLoaded = [&](int col, int row, brimo::Variant& v) {
    calls.push_back("list " + std::to_string(col) + "," + std::to_string(row));
    v = Text("Banana");
  };
  g.OnComboCellLoaded = [&](TtsCombo* combo, int col, int row, brimo::Variant& v) {
    calls.push_back("owner " + std::to_string(col) + "," + std::to_string(row) +
                    (combo == &c ? " own" : " other") + " " + v.ToString());
    if (row == 2) v = Text("Apple");
  };
  EXPECT_EQ(list.CellValue(1, 1).ToString(), "Banana");
  EXPECT_EQ(list.CellValue(1, 2).ToString(), "Apple");
  EXPECT_EQ(calls, (std::vector<std::string>{"list 1,1", "owner 1,1 own Banana", "list 1,2",
                                             "owner 1,2 own Banana"}));
}

// A grid class without combos raises its two texts on the first use.
TEST(ComboDefinition, GridClassWithoutCombosRaisesItsTexts) {
  NoComboGrid g;
  g.Name = "Grid1";
  EXPECT_EQ(ErrorOf([&] { g.GetCombo(); }),
            "Grid1: Cannot create combo box. Method CreateCombo has not been implemented in "
            "derived class");
  EXPECT_EQ(ErrorOf([&] { TtsCombo c(&g); }),
            "Grid1: Cannot create combo box. Method CreateComboGrid has not been implemented in "
            "derived class");
  EXPECT_EQ(g.Combo, nullptr);
}

// A cell's own definition: rows 1 to the last row and columns 1 to Cols;
// outside them the grid's index error, or nothing at all with errors off.
TEST(ComboDefinition, CellDefinitionsAndTheirRange) {
  TtsGrid g;
  g.SetCols(3);
  g.SetRows(4);
  g.Col(2)->SetWidth(50);
  struct Case {
    int col, row;
    const char* error;
  };
  for (const Case& k :
       {Case{2, 1, ""}, Case{2, 4, ""}, Case{2, 0, "Row index 0 out of range"},
        Case{0, 1, "Column index 0 out of range"}, Case{4, 1, "Column index 4 out of range"},
        Case{1, -1, "Row index -1 out of range"}, Case{1, 5, "Row index 5 out of range"}}) {
    SCOPED_TRACE(std::to_string(k.col) + "," + std::to_string(k.row));
    std::string err = ErrorOf([&] { g.CreateCellCombo(k.col, k.row); });
    if (*k.error) {
      EXPECT_NE(err.find(k.error), std::string::npos) << err;
      g.ErrorSwitch = false;
      EXPECT_EQ(ErrorOf([&] { g.CreateCellCombo(k.col, k.row); }), "");
      EXPECT_EQ(g.FindCellElement(k.col, k.row, false), nullptr);
      g.ErrorSwitch = true;
    } else {
      EXPECT_EQ(err, "");
      TtsCombo* c = g.GetCellCombo(k.col, k.row);
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->ComboGrid()->DefaultColWidth(), 60);
    }
  }
  // The current cell's new definition unprepares the shared combo.
  g.ChangeCurrentCell(3, 2, false, false);
  g.ComboPreparedMark = true;
  g.CreateCellCombo(g.CurDataCol, g.CurDataRow);
  EXPECT_FALSE(g.ComboPreparedMark);
  EXPECT_MODEL_OK(g);
}

// Definitions on a column, a row and a cell go through the form stream as
// their lists' images; one whose button type is not btCombo is not written.
// Reading into a grid that already has definitions replaces their lists.
TEST(ComboDefinition, FormStreamRoundTrip) {
  TtsGrid a;
  a.SetCols(4);
  a.SetRows(4);
  a.Col(2)->SetButtonType(btCombo);
  FillList(*a.Col(2)->EnsureOwnCombo());
  a.GridRows->EnsureRow(3)->SetButtonType(btCombo);
  a.GridRows->EnsureRow(3)->EnsureOwnCombo()->SetValueCol(3);
  a.SetCellButtonType(1, 2, btCombo);
  a.CreateCellCombo(1, 2);
  a.GetCellCombo(1, 2)->ComboGrid()->SetRows(2);
  a.GetCellCombo(1, 2)->ComboGrid()->SetStoreData(true);
  a.GetCellCombo(1, 2)->ComboGrid()->SetCellValue(1, 2, Text("Apricot"));
  a.Col(3)->EnsureOwnCombo()->SetValueCol(2);  // button type not btCombo
  const std::string bytes = persist_test::SaveForm(a);
  auto count = [&bytes](const std::string& tag) {
    int n = 0;
    for (size_t p = bytes.find(tag); p != std::string::npos; p = bytes.find(tag, p + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("\x09"
                  "Col.Combo"),
            1);  // not the one of column 3
  EXPECT_EQ(count("\x09"
                  "Row.Combo"),
            1);
  EXPECT_EQ(count("\x0a"
                  "Cell.Combo"),
            1);

  for (bool hadDefinitions : {false, true}) {
    SCOPED_TRACE(hadDefinitions ? "over existing definitions" : "into a new grid");
    TtsGrid b;
    if (hadDefinitions) {
      b.SetCols(4);
      b.Col(2)->EnsureOwnCombo()->ComboGrid()->SetRows(9);
      b.Col(2)->OwnCombo->SetAutoFillConvertCase(afcOnExit);
    }
    persist_test::LoadForm(b, bytes);
    for (auto [x, y] : {std::pair{a.Col(2)->OwnCombo.get(), b.Col(2)->OwnCombo.get()},
                        std::pair{a.GridRows->RowObject(3)->OwnCombo.get(),
                                  b.GridRows->RowObject(3)->OwnCombo.get()},
                        std::pair{a.GetCellCombo(1, 2), b.GetCellCombo(1, 2)}}) {
      ASSERT_NE(y, nullptr);
      EXPECT_EQ(CompareLists(*x->ComboGrid(), *y->ComboGrid()), "");
      EXPECT_EQ(CompareSettings(*x, *y), "");
      EXPECT_EQ(y->ComboGrid()->Name, "");
      EXPECT_EQ(y->ComboGrid()->GetOwnerCombo(), y);
      EXPECT_EQ(y->ComboGrid()->GetOwnerGrid(), &b);
      EXPECT_MODEL_OK(*y->ComboGrid());
    }
    EXPECT_EQ(b.GetCellCombo(1, 2)->ComboGrid()->CellValue(1, 2).ToString(), "Apricot");
    EXPECT_EQ(b.Col(2)->OwnCombo->ComboGrid()->CellValue(1, 1).ToString(), "Apple");
    EXPECT_EQ(b.Col(3)->OwnCombo, nullptr);
    EXPECT_MODEL_OK(b);
    EXPECT_EQ(persist_test::SaveForm(b), bytes);
  }
}
