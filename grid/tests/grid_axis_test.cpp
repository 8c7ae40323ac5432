// The routines written once for both axes, run by one test body over
// columns and over rows: deletes and count changes with hidden items, and
// block moves whose size step fails part way.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "grid_model_check.h"
#include "grid_view_oracle.h"

namespace {

// A grid whose size hooks can be made to fail on their n-th call.
class FailingSizesGrid : public TtsGrid {
 public:
  int failAfter = -1;  // calls left before a hook throws; -1 never

 protected:
  void ColWidthsChanged() override {
    Tick();
    TtsGrid::ColWidthsChanged();
  }
  void RowHeightsChanged() override {
    Tick();
    TtsGrid::RowHeightsChanged();
  }

 private:
  void Tick() {
    if (failAfter < 0) return;
    if (failAfter-- == 0) throw std::runtime_error("size hook failed");
  }
};

// The column or row side of a grid, as the tests drive it.
struct Side {
  TtsBaseGrid& g;
  TtsAxis axis;
  bool cols() const { return axis == TtsAxis::Cols; }
  void SetCount(int n) { cols() ? g.SetCols(n) : g.SetRows(n); }
  int Count() const { return cols() ? g.Cols() : g.Rows(); }
  void Hide(int data) {
    if (cols())
      g.Col(data)->SetVisible(false);
    else
      g.SetRowVisible(data, false);
  }
  bool Visible(int data) const { return cols() ? g.Col(data)->Visible : g.IsRowVisible(data); }
  int DataAt(int display) const {
    return cols() ? g.DisplayToDataCol(display) : g.DisplayToDataRow(display);
  }
  TtsSelection& Sel() { return cols() ? g.ColSelection : g.RowSelection; }
  TtsVisibleItems& List() { return cols() ? g.VisibleCols : g.VisibleRows; }
  void Select(int display) {
    Sel().Put(display, true);
    g.SelectionKind = cols() ? gsColsSelected : gsRowsSelected;
  }
  // Marks data item d so that it can be followed: a cell colour in the
  // first cell of the other axis.
  void Mark(int d) {
    if (cols())
      g.SetCellColor(d, 1, d);
    else
      g.SetCellColor(1, d, d);
  }
  TColor MarkOf(int d) { return cols() ? g.GetCellColor(d, 1) : g.GetCellColor(1, d); }
};

const TtsAxis kAxes[] = {TtsAxis::Cols, TtsAxis::Rows};
const char* Name(TtsAxis a) { return a == TtsAxis::Cols ? "columns" : "rows"; }

// Items 1..n marked by their number; every hideEvery-th item hidden, so the
// visible list is a materialised list.
void Prepare(Side s, int n, int hideEvery) {
  s.SetCount(n);
  for (int d = 1; d <= n; ++d) {
    s.Mark(d);
    if (hideEvery > 0 && d % hideEvery == 0) s.Hide(d);
  }
}

TEST(GridAxis, DeletesAndShrinksKeepHiddenItemsAndTheVisibleList) {
  struct Case {
    const char* what;
    int first, last;  // deleted range; first 0: the count shrinks to last
    int left;
  };
  const Case cases[] = {
      {"a hidden item", 3, 3, 8},
      {"a range over hidden items", 2, 7, 3},
      {"the last items", 8, 9, 7},
      {"count shrinks below hidden items", 0, 5, 5},
      {"count shrinks to nothing", 0, 0, 0},
  };
  for (TtsAxis axis : kAxes)
    for (const Case& c : cases) {
      TtsGrid g;
      Side s{g, axis};
      Prepare(s, 9, 3);
      std::vector<int> survivors;
      for (int d = 1; d <= 9; ++d)
        if (c.first == 0 ? d <= c.last : (d < c.first || d > c.last)) survivors.push_back(d);
      if (c.first == 0)
        s.SetCount(c.last);
      else if (s.cols())
        g.DeleteCols(c.first, c.last);
      else
        g.DeleteRows(c.first, c.last);
      ASSERT_EQ(CheckGridModel(g), "") << Name(axis) << ": " << c.what;
      ASSERT_EQ(s.Count(), c.left) << Name(axis) << ": " << c.what;
      int shown = 0;
      for (int p = 1; p <= s.Count(); ++p) {
        const int was = survivors[size_t(p - 1)];
        EXPECT_EQ(s.MarkOf(s.DataAt(p)), was) << Name(axis) << ": " << c.what << " at " << p;
        EXPECT_EQ(s.Visible(s.DataAt(p)), was % 3 != 0) << Name(axis) << ": " << c.what;
        shown += was % 3 != 0;
      }
      EXPECT_EQ(s.List().Count(), shown) << Name(axis) << ": " << c.what;
    }
}

// A block move whose size step fails leaves the display order, the
// selection and the visible list in agreement, item by item (a few selected)
// as well as with the list rebuilt at the end (many selected).
TEST(GridAxis, MoveThatFailsPartWayLeavesAConsistentModel) {
  struct Case {
    int items, selected, failAfter;
  };
  const Case cases[] = {{12, 3, 1}, {400, 150, 20}, {400, 150, 0}};
  for (TtsAxis axis : kAxes)
    for (const Case& c : cases) {
      FailingSizesGrid g;
      Side s{g, axis};
      Prepare(s, c.items, 7);
      for (int p = 2, n = 0; n < c.selected; p += 2)
        if (s.Visible(s.DataAt(p))) {
          s.Select(p);
          ++n;
        }
      const int from = s.Sel().Last, to = 1;
      g.failAfter = c.failAfter;
      EXPECT_THROW(s.cols() ? g.MoveColsTo(from, to) : g.MoveRowsTo(from, to), std::runtime_error)
          << Name(axis) << " " << c.selected;
      g.failAfter = -1;
      ASSERT_EQ(CheckGridModel(g), "") << Name(axis) << " " << c.selected;
      EXPECT_EQ(s.Sel().Count, c.selected);
      // every item is still there once, marked as before
      std::vector<int> seen(size_t(c.items) + 1, 0);
      for (int p = 1; p <= c.items; ++p) ++seen[size_t(s.MarkOf(s.DataAt(p)))];
      for (int d = 1; d <= c.items; ++d) EXPECT_EQ(seen[size_t(d)], 1) << Name(axis) << " " << d;
      // and the grid moves on normally afterwards
      s.Sel().Clear();
      g.SelectionKind = gsNone;
      s.cols() ? g.MoveColsTo(1, c.items) : g.MoveRowsTo(1, c.items);
      EXPECT_EQ(CheckGridModel(g), "") << Name(axis);
    }
}

}  // namespace

namespace {

// A count change the count-changed event refuses leaves the counts, the
// stores and the visible list as they were.
TEST(GridAxis, RefusedCountChangeKeepsTheModelWhole) {
  for (TtsAxis axis : kAxes)
    for (int to : {2, 9}) {
      TtsGrid g;
      Side s{g, axis};
      Prepare(s, 5, 2);
      const auto refuse = [](int, int) { throw std::runtime_error("refused"); };
      if (s.cols())
        g.OnColCountChanged = refuse;
      else
        g.OnRowCountChanged = refuse;
      EXPECT_THROW(s.SetCount(to), std::runtime_error) << Name(axis) << " to " << to;
      ASSERT_EQ(CheckGridModel(g), "") << Name(axis) << " to " << to;
      if (s.cols())
        g.OnColCountChanged = nullptr;
      else
        g.OnRowCountChanged = nullptr;
      // the next change starts from the data count the grid really has
      s.SetCount(7);
      EXPECT_EQ(s.Count(), 7);
      EXPECT_EQ(CheckGridModel(g), "") << Name(axis);
    }
}

}  // namespace

// One item carried to another display position, then the count shrunk: the
// survivors keep their display order on the positions 1..n, with their
// visibility.
TEST(GridAxis, MovedItemThenShrinkKeepsTheDisplayOrder) {
  struct Case {
    const char* what;
    int data, to, shrinkTo;
  };
  const Case cases[] = {
      {"forward, survivor moved", 2, 5, 4},
      {"backward, survivor moved", 5, 1, 5},
      {"a hidden item moved, then dropped", 4, 6, 3},
      {"the moved item dropped", 6, 2, 5},
  };
  for (TtsAxis axis : kAxes)
    for (const Case& c : cases) {
      TtsGrid g;
      Side s{g, axis};
      Prepare(s, 6, 4);
      std::vector<int> order{1, 2, 3, 4, 5, 6};
      std::erase(order, c.data);
      order.insert(order.begin() + (c.to - 1), c.data);
      if (s.cols())
        g.Col(c.data)->SetDisplayCol(c.to);
      else
        g.SetDataToDisplayRow(c.data, c.to);
      ASSERT_EQ(CheckGridModel(g), "") << Name(axis) << ": " << c.what;
      for (int p = 1; p <= 6; ++p)
        ASSERT_EQ(s.DataAt(p), order[size_t(p - 1)]) << Name(axis) << ": " << c.what << " at " << p;
      s.SetCount(c.shrinkTo);
      std::erase_if(order, [&](int d) { return d > c.shrinkTo; });
      ASSERT_EQ(CheckGridModel(g), "") << Name(axis) << ": " << c.what << " after the shrink";
      int shown = 0;
      for (int p = 1; p <= c.shrinkTo; ++p) {
        const int d = order[size_t(p - 1)];
        EXPECT_EQ(s.DataAt(p), d) << Name(axis) << ": " << c.what << " at " << p;
        EXPECT_EQ(s.MarkOf(d), d) << Name(axis) << ": " << c.what;
        EXPECT_EQ(s.Visible(d), d != 4) << Name(axis) << ": " << c.what;
        shown += d != 4;
      }
      EXPECT_EQ(s.List().Count(), shown) << Name(axis) << ": " << c.what;
    }
}

// Selecting and deselecting along one axis, and selecting along the other
// (which clears the first), with the view scrolled so that some positions
// lie off screen and one item hidden: the selection skips the hidden item,
// each operation reports one change of its own kind, and what is drawn at
// once equals a full repaint.
TEST(GridAxis, SelectionByAxisDrawsWhatChangesOnScreen) {
  struct Step {
    const char* what;
    TtsAxis axis;  // kAxes[0] for the axis under test, kAxes[1] the other
    bool select;
    int first, last;
    std::vector<int> selected;  // on the axis under test, afterwards
  };
  const Step steps[] = {
      {"select over hidden and off-screen items", kAxes[0], true, 1, 7, {1, 2, 4, 5, 6, 7}},
      {"deselect on and off screen", kAxes[0], false, 2, 4, {1, 5, 6, 7}},
      {"select again where some are selected", kAxes[0], true, 4, 6, {1, 4, 5, 6, 7}},
      {"select on the other axis", kAxes[1], true, 2, 2, {}},
  };
  for (TtsAxis axis : kAxes) {
    const TtsAxis other = axis == TtsAxis::Cols ? TtsAxis::Rows : TtsAxis::Cols;
    TtsGrid g;
    // 8 x 8 items of 20 x 10 pixels; the client area shows about 3 columns
    // and 5 rows from the top left moved to the second item
    brimo::test::SetUpGrid(g, 8, 8, 20, 10, 80, 70);
    g.SetLeftCol(2);
    g.SetTopRow(2);
    Side s{g, axis};
    s.Hide(3);
    g.Update();
    std::vector<TtsSelectType> changes;
    g.OnSelectChanged = [&](TtsSelectType slot, bool) { changes.push_back(slot); };
    for (const Step& st : steps) {
      const TtsAxis on = st.axis == kAxes[0] ? axis : other;
      changes.clear();
      if (on == TtsAxis::Cols)
        g.SelectCols(st.first, st.last, st.select);
      else
        g.SelectRows(st.first, st.last, st.select);
      ASSERT_EQ(CheckGridModel(g), "") << Name(axis) << ": " << st.what;
      std::vector<int> selected;
      for (int p = 1; p <= 8; ++p)
        if (s.Sel().IsSelected(p)) selected.push_back(p);
      EXPECT_EQ(selected, st.selected) << Name(axis) << ": " << st.what;
      const bool cols = on == TtsAxis::Cols;
      EXPECT_EQ(g.SelectionKind, cols ? gsColsSelected : gsRowsSelected)
          << Name(axis) << ": " << st.what;
      // the cleared axis reports its change too, before the new one
      std::vector<TtsSelectType> expected;
      if (on != axis) expected.push_back(axis == TtsAxis::Cols ? pslCols : pslRows);
      expected.push_back(cols ? pslCols : pslRows);
      EXPECT_EQ(changes, expected) << Name(axis) << ": " << st.what;
      EXPECT_TRUE(brimo::test::SurfaceMatchesRepaint(g)) << Name(axis) << ": " << st.what;
    }
  }
}

// An item's own combo, assigned and dropped, on the current item and on
// another: the item holds a copy, the shared combo is unprepared only for the
// current item, a dropped bound definition is forgotten, and a combo grid's
// items take none.
TEST(GridAxis, ItemComboAssignedAndDropped) {
  TtsGrid srcOwner;
  TtsCombo src(&srcOwner);
  src.SetValueCol(2);
  for (TtsAxis axis : kAxes)
    for (bool current : {true, false}) {
      TtsGrid g;
      g.SetCols(4);
      g.SetRows(4);
      g.ChangeCurrentCell(1, 1, false, false);
      const int d = current ? 1 : 3;
      TtsAxisItem* item =
          axis == TtsAxis::Cols ? static_cast<TtsAxisItem*>(g.Col(d)) : g.GridRows->EnsureRow(d);
      const std::string what = std::string(Name(axis)) + (current ? ", current" : ", other");
      item->SetButtonType(btCombo);  // a definition applies only under a combo button
      // A prepared shared combo bound to some definition: making the current
      // item's own combo unprepares it and forgets the bound one.
      TtsCombo other(&g);
      g.ComboPreparedMark = true;
      g.BoundCombo = &other;
      g.ServiceLog.clear();
      item->AssignCombo(&src);
      ASSERT_TRUE(item->OwnCombo) << what;
      EXPECT_NE(item->OwnCombo.get(), &src) << what;
      EXPECT_EQ(item->OwnCombo->GetValueCol(), 2) << what;
      EXPECT_FALSE(item->ParentCombo) << what;
      EXPECT_EQ(g.EffectiveCombo(1, 1) == item->OwnCombo.get(), current) << what;
      EXPECT_EQ(g.ComboPreparedMark, !current) << what;
      EXPECT_EQ(g.BoundCombo == &other, !current) << what;
      g.ServiceLog.clear();
      item->AssignCombo(item->OwnCombo.get());  // its own: nothing to do
      EXPECT_TRUE(g.ServiceLog.empty()) << what;
      // Dropping the bound definition forgets it, current or not.
      g.BoundCombo = item->OwnCombo.get();
      item->AssignCombo(nullptr);
      EXPECT_FALSE(item->OwnCombo) << what;
      EXPECT_EQ(g.BoundCombo, nullptr) << what;
      EXPECT_MODEL_OK(g);

      TtsComboGrid list(&g);
      TtsAxisItem* listItem = axis == TtsAxis::Cols ? static_cast<TtsAxisItem*>(list.Col(1))
                                                    : list.GridRows->EnsureRow(1);
      listItem->AssignCombo(&src);
      EXPECT_FALSE(listItem->OwnCombo) << what;
    }
}
