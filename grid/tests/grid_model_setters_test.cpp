// Column, row and cell setters checked against the services they call.
#include <gtest/gtest.h>

#include <functional>

#include "grid_model_check.h"
#include "TSGrid_persist.h"
#include "work_growth.h"

namespace {

using Log = std::vector<std::string>;
using namespace brimo::test;

struct SetterCase {
  const char* name;
  std::function<void(TtsGrid&)> act;
  Log want;
};

void RunTable(const std::vector<SetterCase>& cases) {
  for (const SetterCase& c : cases) {
    TtsGrid g;
    g.Name.assign(1, 'G');
    g.ServiceLog.clear();
    c.act(g);
    EXPECT_EQ(g.ServiceLog, c.want) << c.name;
    EXPECT_MODEL_OK(g) << c.name;
  }
}

TEST(GridModelSetters, ColumnSettersAndTheirServices) {
  const TColor red = 0x0000FF;
  RunTable({
      {"colour, other column", [&](TtsGrid& g) { g.Col(2)->SetColor(red); }, {"InvalidateCol 2"}},
      {"colour, current column",
       [&](TtsGrid& g) { g.Col(1)->SetColor(red); },
       {"InvalidateCol 1", "RefreshEditor"}},
      {"colour unchanged", [&](TtsGrid& g) { g.Col(2)->SetColor(clNotSet); }, {}},
      {"colour while drawing off-screen",
       [&](TtsGrid& g) {
         g.DrawingToCanvas = true;
         g.Col(1)->SetColor(red);
       },
       {}},
      {"colour inside an update level",
       [&](TtsGrid& g) {
         g.ChangeUpdateLevel(true);
         g.Col(1)->SetColor(red);
       },
       {"HideEditor 1", "RefreshEditor"}},
      {"word wrap", [&](TtsGrid& g) { g.Col(3)->SetWordWrap(wwOn); }, {"InvalidateCol 3"}},
      {"horizontal alignment",
       [&](TtsGrid& g) { g.Col(2)->SetHorzAlignment(htaCenter); },
       {"InvalidateCol 2"}},
      {"stretch picture",
       [&](TtsGrid& g) { g.Col(2)->SetStretchPicture(dopOn); },
       {"InvalidateCol 2"}},
      {"3-D, current",
       [&](TtsGrid& g) { g.Col(1)->SetIs3D(true); },
       {"InvalidateCol 1", "RefreshEditor"}},
      {"allow grayed, other",
       [&](TtsGrid& g) { g.Col(2)->SetAllowGrayed(true); },
       {"InvalidateCol 2"}},
      {"read-only, other", [&](TtsGrid& g) { g.Col(2)->SetReadOnly(true); }, {"InvalidateCol 2"}},
      {"read-only, current: the current cell moves on",
       [&](TtsGrid& g) { g.Col(1)->SetReadOnly(true); },
       {"InvalidateCol 1", "HideEditor 0", "ShowEditor", "ShowFocus 0"}},
      {"control type, current",
       [&](TtsGrid& g) { g.Col(1)->SetControlType(ctCheck); },
       {"HideFocus 0", "InvalidateCol 1", "RefreshEditor", "HideFocus 0"}},
      {"button type combo",
       [&](TtsGrid& g) { g.Col(2)->SetButtonType(btCombo); },
       {"InvalidateCol 2"}},
      {"button type date-time, current",
       [&](TtsGrid& g) { g.Col(1)->SetButtonType(btDateTimePopup); },
       {"InvalidateCol 1", "RefreshEditor", "ResetDateTimeDropDown"}},
      {"drop-down style, current",
       [&](TtsGrid& g) { g.Col(1)->SetDropDownStyle(ddDropDownList); },
       {"RefreshEditor"}},
      {"heading colour",
       [&](TtsGrid& g) { g.Col(2)->SetHeadingColor(red); },
       {"InvalidateCell 2 0"}},
      {"sort picture", [&](TtsGrid& g) { g.Col(2)->SetSortPicture(spUp); }, {"InvalidateCell 2 0"}},
      {"heading text (always stored)",
       [&](TtsGrid& g) { g.Col(2)->SetHeading(""); },
       {"InvalidateCell 2 0"}},
      {"max length below 0 is 0", [&](TtsGrid& g) { g.Col(2)->SetMaxLength(-5); }, {}},
      {"max length",
       [&](TtsGrid& g) { g.Col(2)->SetMaxLength(10); },
       {"UpdateEditorMaxLength 2 10"}},
      {"mask name, other", [&](TtsGrid& g) { g.Col(2)->SetMaskName("m"); }, {}},
      {"mask name, current", [&](TtsGrid& g) { g.Col(1)->SetMaskName("m"); }, {"SetupEditorMask"}},
      {"check-box values, current",
       [&](TtsGrid& g) { g.Col(1)->SetCheckBoxValues("Y|N"); },
       {"SetupCheckValues", "InvalidateCol 1"}},
      {"width",
       [&](TtsGrid& g) { g.Col(2)->SetWidth(80); },
       {"ChangeColWidth 2 80", "UpdateScrollBars", "RefreshEditor"}},
      {"hide a selected column",
       [&](TtsGrid& g) {
         g.SelectCols(3, 3, true);
         g.ServiceLog.clear();
         g.Col(3)->SetVisible(false);
       },
       {"ChangeColWidth 3 0", "RefreshTopLeft", "UpdateScrollBars", "RefreshEditor"}},
      {"hide the current column",
       [&](TtsGrid& g) { g.Col(1)->SetVisible(false); },
       {"ChangeColWidth 1 0", "HideEditor 0", "ShowEditor", "ShowFocus 0", "RefreshTopLeft",
        "HideEditor 0", "UpdateScrollBars", "RefreshEditor"}},
      {"move a column",
       [&](TtsGrid& g) { g.Col(1)->SetDisplayCol(3); },
       {"ShowEditor", "UpdateScrollBars", "HideFocus 0", "ShowFocus 0", "Invalidate",
        "UpdateScrollBars", "RefreshTopLeft", "RefreshEditor"}},
      {"display column out of range is ignored",
       [&](TtsGrid& g) { g.Col(1)->SetDisplayCol(5); },
       {}},
      {"grid button width",
       [&](TtsGrid& g) { g.SetDefaultButtonWidth(12); },
       {"ReleaseButtons", "RefreshEditor", "HideEditor 1", "ShowEditor"}},
      {"grid spin height",
       [&](TtsGrid& g) { g.SetSpinButtonHeight(10); },
       {"ReleaseSpinButtons", "RefreshEditor", "HideEditor 1", "ShowEditor"}},
  });
}

TEST(GridModelSetters, ColumnEffectsBesideTheServices) {
  TtsGrid g;
  TtsCol* c = g.Col(2);
  c->SetHorzAlignment(htaCenter);
  EXPECT_EQ(c->LegacyAlignment, taCenter);
  EXPECT_TRUE(c->LegacyAlign);
  c->SetHorzAlignment(htaDefault);
  EXPECT_EQ(c->LegacyAlignment, taLeftJustify);
  EXPECT_FALSE(c->LegacyAlign);
  c->SetAlignment(taCenter);  // flag off: stays default
  EXPECT_EQ(c->HorzAlignment, htaDefault);
  c->SetAlign(true);
  EXPECT_EQ(c->HorzAlignment, htaCenter);
  c->SetHeading("Save && E&xit");
  EXPECT_EQ(c->HeadingAccelPos, 9);
  c->SetHeading("");
  c->SetFieldName("Temp");
  EXPECT_EQ(c->GetHeading(), "Temp");
  EXPECT_FALSE(c->IsHeadingStored());
  c->SetFieldName("");
  c->SetHeading("two words");
  EXPECT_EQ(c->GetXMLFieldName(), "two_words");
  c->SetHeading("");
  EXPECT_EQ(c->GetXMLFieldName(), "");
  c->SetAlign(false);
  c->SetAlignment(taLeftJustify);
  EXPECT_TRUE(c->IsDefault());
  // fonts: an equal font still switches ParentFont off; none switches it on
  TsFont f = g.Font;
  c->SetFont(&f);
  EXPECT_FALSE(c->ParentFont);
  c->SetFont(nullptr);
  EXPECT_TRUE(c->ParentFont);
  EXPECT_TRUE(c->IsDefault());
  // a mouse resize keeps BaseWidth; rgColWidth restores the programmed width
  c->SetWidth(90);
  c->SetWidthNoNotify(120);
  EXPECT_EQ(g.GetColWidth(2), 120);
  c->ResetProperties({rgColWidth});
  EXPECT_EQ(c->Width, 90);
  EXPECT_EQ(g.GetColWidth(2), 90);
  // resetting every group keeps control type, style and heading text
  c->SetControlType(ctCheck);
  c->SetDropDownStyle(ddDropDownList);
  c->SetHeading("H");
  c->SetColor(5);
  c->TagValue = 3;
  c->ResetProperties(TtsResetGroups::All());
  EXPECT_EQ(c->ControlType, ctCheck);
  EXPECT_EQ(c->DropDownStyleField, ddDropDownList);
  EXPECT_EQ(c->HeadingText, "H");
  EXPECT_EQ(c->Color, clNotSet);
  EXPECT_EQ(c->TagValue, 0);
  // hiding the current column moves the current cell to the next enterable one
  g.Col(1)->SetVisible(false);
  EXPECT_EQ(g.CurCol, 2);
  EXPECT_MODEL_OK(g);
  // a column that cannot be left keeps its visibility
  g.CellEditPending = true;
  g.OnEndCellEdit = [](int, int, bool& cancel) { cancel = true; };
  g.Col(2)->SetVisible(false);
  EXPECT_TRUE(g.Col(2)->Visible);
  g.CellEditPending = false;
  EXPECT_MODEL_OK(g);
}

TEST(GridModelSetters, RowSettersAndTheirServices) {
  const TColor blue = 0xFF0000;
  RunTable({
      {"colour, other row", [&](TtsGrid& g) { g.SetRowColor(2, blue); }, {"InvalidateRow 2"}},
      {"colour, current row",
       [&](TtsGrid& g) { g.SetRowColor(1, blue); },
       {"InvalidateRow 1", "RefreshEditor"}},
      {"default colour on a row without object",
       [&](TtsGrid& g) { g.SetRowColor(2, clNotSet); },
       {}},
      {"control type, current",
       [&](TtsGrid& g) { g.GridRows->EnsureRow(1)->SetControlType(ctCheck); },
       {"HideFocus 0", "InvalidateRow 1", "RefreshEditor", "ShowFocus 0"}},
      {"3-D, other", [&](TtsGrid& g) { g.SetRowIs3D(3, true); }, {"InvalidateRow 3"}},
      {"height",
       [&](TtsGrid& g) { g.SetRowHeightOf(2, 20); },
       {"ChangeRowHeight 2 20", "UpdateScrollBars", "RefreshEditor"}},
      {"hide the current row",
       [&](TtsGrid& g) { g.SetRowVisible(1, false); },
       {"ChangeRowHeight 1 0", "HideEditor 0", "InvalidateCell 0 1", "InvalidateCell 0 2",
        "ShowEditor", "ShowFocus 0", "RefreshTopLeft", "HideEditor 0", "UpdateScrollBars",
        "RefreshEditor"}},
      {"move a row",
       [&](TtsGrid& g) { g.SetDataToDisplayRow(1, 4); },
       {"ShowEditor", "UpdateScrollBars", "HideFocus 0", "ShowFocus 0", "Invalidate",
        "UpdateScrollBars", "RefreshTopLeft", "RefreshEditor"}},
  });
}

TEST(GridModelSetters, CellSettersAndTheirServices) {
  RunTable({
      {"colour", [](TtsGrid& g) { g.SetCellColor(2, 3, 5); }, {"InvalidateCell 2 3"}},
      {"colour of the current cell",
       [](TtsGrid& g) { g.SetCellColor(1, 1, 5); },
       {"InvalidateCell 1 1", "RefreshEditor", "InvalidateCell 1 1"}},
      {"default colour creates nothing", [](TtsGrid& g) { g.SetCellColor(2, 3, clNotSet); }, {}},
      {"colour while drawing off-screen",
       [](TtsGrid& g) {
         g.DrawingToCanvas = true;
         g.SetCellColor(2, 3, 5);
       },
       {}},
      {"control type while drawing off-screen",
       [](TtsGrid& g) {
         g.DrawingToCanvas = true;
         g.SetCellControlType(2, 3, ctCheck);
       },
       {"InvalidateCell 2 3"}},
      {"mask name reaches CellMaskChanged",
       [](TtsGrid& g) { g.SetCellMaskName(2, 3, "m"); },
       {"CellMaskChanged 2 3"}},
      {"mask name of the current cell",
       [](TtsGrid& g) { g.SetCellMaskName(1, 1, "m"); },
       {"CellMaskChanged 1 1", "SetupEditorMask"}},
      {"parent combo: no repaint", [](TtsGrid& g) { g.SetCellParentCombo(2, 3, false); }, {}},
      {"button type date-time",
       [](TtsGrid& g) { g.SetCellButtonType(2, 3, btDateTimeDropDown); },
       {"ResetDateTimeDropDown", "InvalidateCell 2 3"}},
      {"moved cell repaints at its display position",
       [](TtsGrid& g) {
         g.SetDataToDisplayRow(3, 1);
         g.Col(2)->SetDisplayCol(4);
         g.ServiceLog.clear();
         g.SetCellIs3D(2, 3, true);
       },
       {"InvalidateCell 4 1"}},
  });
}

}  // namespace

// Shrinking from the largest counts a form stream may set ends as in a grid
// that never grew, in one linear pass: heights and widths are brought in
// line once, not after each removed row or column (a stream of a hundred
// bytes once held the program for half an hour).
TEST(GridModelCounts, ShrinkingFromTheStreamLimits) {
  auto shape = [](TtsGrid& g) {
    g.SetCols(4);
    g.SetRows(7);
    g.SetRowVisible(3, false);
    g.SetRowHeightOf(5, 30);
  };
  TtsGrid small, big;
  shape(small);
  shape(big);
  big.SetRows(kMaxStreamGridRows);
  big.SetCols(kMaxStreamGridCols);
  big.SetRows(7);
  big.SetCols(4);
  ASSERT_EQ(big.Rows(), 7);
  ASSERT_EQ(big.Cols(), 4);
  for (int r = 0; r <= 7; ++r) EXPECT_EQ(big.GetRowHeight(r), small.GetRowHeight(r)) << r;
  EXPECT_MODEL_OK(big);
}

// Growing to a count and shrinking back is linear in the count: sixteen
// times the rows or columns take about sixteen times the processor time, as
// a plain pass over as many bytes as the lines' records does (a pass over
// every row after each removed one takes some 256 times as long, a growth
// of about 16). The larger counts are the stream's limits.
TEST(GridModelCounts, ShrinkingWorkGrowsAsTheCount) {
  struct Case {
    const char* what;
    int largest;
    void (TtsGrid::*set)(int);
    int (TtsGrid::*count)() const;
  };
  const Case cases[] = {
      {"rows", kMaxStreamGridRows, &TtsGrid::SetRows, &TtsGrid::Rows},
      {"columns", kMaxStreamGridCols, &TtsGrid::SetCols, &TtsGrid::Cols},
  };
  constexpr size_t kLineBytes = 16;  // about what a row or column's record holds
  for (const Case& c : cases) {
    TtsGrid grids[2];
    for (TtsGrid& g : grids) {
      g.SetCols(4);
      g.SetRows(7);
    }
    int wrong = 0;  // counts not reached
    const WorkTimes t = MeasureWorkGrowth(
        [&](WorkSize size) {
          TtsGrid& g = grids[size];
          const int n = size == wsSmall ? c.largest / 16 : c.largest;
          (g.*c.set)(n);
          wrong += (g.*c.count)() != n;
          (g.*c.set)(4);
          wrong += (g.*c.count)() != 4;
        },
        {kLineBytes * size_t(c.largest / 16), kLineBytes * size_t(c.largest)});
    EXPECT_EQ(wrong, 0) << c.what;
    RecordProperty(std::string("GrowthPercent ") + c.what, t.GrowthPercent());
    EXPECT_LT(t.Growth(), kGrowthBound)
        << c.what << ": " << c.largest / 16 << " and " << c.largest << ", " << t.Text();
  }
}
