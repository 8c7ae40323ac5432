// Effective attributes under DrawOverlap, as a table per attribute, and the
// checked versus unchecked accessors.
#include <gtest/gtest.h>

#include <functional>

#include "grid_model_check.h"

namespace {

// One attribute: how to set it on the column, the row and the cell (with
// three distinct values A, B, C) and how to read the effective value.
struct Attr {
  const char* name;
  std::function<void(TtsGrid&)> setCol, setRow, setCell;
  std::function<long(TtsGrid&)> eff;
  long colVal, rowVal, cellVal, none;
};

TEST(GridModelResolution, DrawOverlapTablePerAttribute) {
  const int C = 2, R = 3;
  TsFont fcol, frow, fcell;
  fcol.SetSize(10);
  frow.SetSize(11);
  fcell.SetSize(12);
  const std::vector<Attr> attrs = {
      {"colour", [](TtsGrid& g) { g.Col(C)->SetColor(1); }, [](TtsGrid& g) { g.SetRowColor(R, 2); },
       [](TtsGrid& g) { g.SetCellColor(C, R, 3); },
       [](TtsGrid& g) { return long(g.EffectiveCellColor(C, R, false)); }, 1, 2, 3, long(clWindow)},
      {"font", [&](TtsGrid& g) { g.Col(C)->SetFont(&fcol); },
       [&](TtsGrid& g) { g.SetRowFont(R, &frow); },
       [&](TtsGrid& g) { g.SetCellFont(C, R, &fcell); },
       [](TtsGrid& g) { return long(g.EffectiveCellFont(C, R)->Size()); }, 10, 11, 12, 8},
      {"word wrap", [](TtsGrid& g) { g.Col(C)->SetWordWrap(wwOn); },
       [](TtsGrid& g) { g.GridRows->EnsureRow(R)->SetWordWrap(wwOff); },
       [](TtsGrid& g) { g.SetCellWordWrap(C, R, wwOn); },
       [](TtsGrid& g) { return long(g.EffectiveWordWrap(C, R)); }, wwOn, wwOff, wwOn, wwDefault},
      {"horizontal alignment", [](TtsGrid& g) { g.Col(C)->SetHorzAlignment(htaRight); },
       [](TtsGrid& g) { g.SetRowHorzAlignment(R, htaCenter); },
       [](TtsGrid& g) { g.SetCellHorzAlignment(C, R, htaLeft); },
       [](TtsGrid& g) { return long(g.EffectiveHorzAlignment(C, R)); }, htaRight, htaCenter,
       htaLeft, htaLeft},
      {"vertical alignment", [](TtsGrid& g) { g.Col(C)->SetVertAlignment(vtaBottom); },
       [](TtsGrid& g) { g.SetRowVertAlignment(R, vtaCenter); },
       [](TtsGrid& g) { g.SetCellVertAlignment(C, R, vtaTop); },
       [](TtsGrid& g) { return long(g.EffectiveVertAlignment(C, R)); }, vtaBottom, vtaCenter,
       vtaTop, vtaTop},
      {"control type", [](TtsGrid& g) { g.Col(C)->SetControlType(ctCheck); },
       [](TtsGrid& g) { g.GridRows->EnsureRow(R)->SetControlType(ctPicture); },
       [](TtsGrid& g) { g.SetCellControlType(C, R, ctNone); },
       [](TtsGrid& g) { return long(g.EffectiveControlType(C, R)); }, ctCheck, ctPicture, ctNone,
       ctText},
      {"button type", [](TtsGrid& g) { g.Col(C)->SetButtonType(btCombo); },
       [](TtsGrid& g) { g.GridRows->EnsureRow(R)->SetButtonType(btVertSpin); },
       [](TtsGrid& g) { g.SetCellButtonType(C, R, btNone); },
       [](TtsGrid& g) { return long(g.GetEffectiveButtonType(C, R)); }, btCombo, btVertSpin, btNone,
       btNone},
      {"mask name", [](TtsGrid& g) { g.Col(C)->SetMaskName("a"); },
       [](TtsGrid& g) { g.GridRows->EnsureRow(R)->SetMaskName("bb"); },
       [](TtsGrid& g) { g.SetCellMaskName(C, R, "ccc"); },
       [](TtsGrid& g) {
         std::string s;
         g.EffectiveMaskName(C, R, s);
         return long(s.size());
       },
       1, 2, 3, 0},
      {"stretch picture", [](TtsGrid& g) { g.Col(C)->SetStretchPicture(dopOn); },
       [](TtsGrid& g) { g.GridRows->EnsureRow(R)->SetStretchPicture(dopOff); },
       [](TtsGrid& g) { g.SetCellStretchPicture(C, R, dopOn); },
       [](TtsGrid& g) { return long(g.EffectiveStretchPicture(C, R)); }, dopOn, dopOff, dopOn,
       dopDefault},
      {"spin increment (spin buttons)",
       [](TtsGrid& g) {
         g.Col(C)->SetButtonType(btVertSpin);
         g.Col(C)->SetSpinIncrement(2);
       },
       [](TtsGrid& g) {
         auto* r = g.GridRows->EnsureRow(R);
         r->SetButtonType(btHorzSpin);
         r->SetSpinIncrement(3);
       },
       [](TtsGrid& g) {
         g.SetCellButtonType(C, R, btVertSpin);
         g.SetCellSpinIncrement(C, R, 4);
       },
       [](TtsGrid& g) { return long(g.EffectiveSpinIncrement(C, R)); }, 2, 3, 4, 0},
  };
  for (const Attr& a : attrs) {
    for (int mask = 0; mask < 8; ++mask) {
      for (TtsDrawOverlap ov : {doDrawColOnTop, doDrawRowOnTop}) {
        TtsGrid g;
        g.SetDrawOverlap(ov);
        bool col = mask & 1, row = mask & 2, cell = mask & 4;
        if (col) a.setCol(g);
        if (row) a.setRow(g);
        if (cell) a.setCell(g);
        long want = a.none;
        if (cell)
          want = a.cellVal;
        else if (col && row)
          want = ov == doDrawColOnTop ? a.colVal : a.rowVal;
        else if (col)
          want = a.colVal;
        else if (row)
          want = a.rowVal;
        EXPECT_EQ(a.eff(g), want) << a.name << " col " << col << " row " << row << " cell " << cell
                                  << " overlap " << int(ov);
        EXPECT_MODEL_OK(g);
      }
    }
  }
}

TEST(GridModelResolution, RulesBesideTheLayerOrder) {
  TtsGrid g;
  // 3-D: any layer; a 3-D cell without colours paints in the button face
  g.Col(2)->SetIs3D(true);
  EXPECT_TRUE(g.Effective3D(2, 1));
  EXPECT_FALSE(g.Effective3D(1, 1));
  EXPECT_EQ(g.EffectiveCellColor(2, 1, true), clBtnFace);
  EXPECT_EQ(g.EffectiveCellColor(2, 1, false), clWindow);
  // a column's legacy alignment read as right with the flag off
  g.Col(3)->LegacyAlignment = taRightJustify;
  EXPECT_EQ(g.EffectiveHorzAlignment(3, 1), htaRight);
  // a read-only cell shows no button while ReadOnlyButton is off
  g.Col(4)->SetButtonType(btCombo);
  g.SetCellReadOnly(4, 2, roOn);
  EXPECT_EQ(g.GetEffectiveButtonType(4, 2), btCombo);
  g.ReadOnlyButton = false;
  EXPECT_EQ(g.GetEffectiveButtonType(4, 2), btNone);
  // a column following its parent font and a row with its own: the row's in both modes
  TsFont f;
  f.SetSize(20);
  g.SetRowFont(3, &f);
  EXPECT_EQ(g.EffectiveCellFont(1, 3)->Size(), 20);
  g.SetDrawOverlap(doDrawRowOnTop);
  EXPECT_EQ(g.EffectiveCellFont(1, 3)->Size(), 20);
  // headings
  EXPECT_EQ(g.EffectiveControlType(1, 0), ctNone);
  EXPECT_EQ(g.EffectiveCellColor(1, 0, false), clBtnFace);
  g.Col(1)->SetHeadingColor(77);
  EXPECT_EQ(g.EffectiveCellColor(1, 0, false), 77);
  EXPECT_EQ(g.EffectiveHeadingHorzAlignment(1), htaLeft);
  g.HorzAlignment = htaCenter;
  EXPECT_EQ(g.EffectiveHeadingHorzAlignment(1), htaCenter);
  EXPECT_EQ(g.EffectiveHeadingFont(1), g.HeadingFont.get());
  EXPECT_TRUE(g.Effective3D(0, 2));
  // check-box values: the column's, else the grid's
  g.CheckBoxValues = "On|Off";
  std::string s;
  g.EffectiveCheckBoxValues(1, 1, s);
  EXPECT_EQ(s, "On|Off");
  g.Col(1)->SetCheckBoxValues("Y|N|?");
  g.EffectiveCheckBoxValues(1, 1, s);
  EXPECT_EQ(s, "Y|N|?");
  EXPECT_MODEL_OK(g);
}

TEST(GridModelResolution, CheckedVersusUncheckedAccessors) {
  TtsGrid g;
  g.Name = "G";
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* error;
  };
  const int base = g.RowCount();
  const std::vector<Case> cases = {
      {"GetRowColor(0)", [&] { g.GetRowColor(0); }, "G: Row index 0 out of range"},
      {"GetRowColor(base)", [&] { g.GetRowColor(base); }, "G: Row index 5 out of range"},
      {"SetRowColor(-1)", [&] { g.SetRowColor(-1, 1); }, "G: Row index -1 out of range"},
      {"GetRowVisible(5)", [&] { g.GetRowVisible(5); }, "G: Row index 5 out of range"},
      {"SetRowChanged(0)", [&] { g.SetRowChanged(0, true); }, "G: Row index 0 out of range"},
      {"GetRowId(0)", [&] { g.GetRowId(0); }, "G: Row index 0 out of range"},
      {"SetCellColor(0,1)", [&] { g.SetCellColor(0, 1, 1); }, "G: Column index 0 out of range"},
      {"SetCellColor(5,1)", [&] { g.SetCellColor(5, 1, 1); }, "G: Column index 5 out of range"},
      {"SetCellColor(1,5)", [&] { g.SetCellColor(1, 5, 1); }, "G: Row index 5 out of range"},
      {"GetEffectiveControlType(1,0)", [&] { g.GetEffectiveControlType(1, Int(0)); },
       "G: Row index 0 out of range"},
      {"GetEffectiveCombo(9,1)", [&] { g.GetEffectiveCombo(9, Int(1)); },
       "G: Column index 9 out of range"},
      {"GridCols->GetCol(5)", [&] { g.GridCols->GetCol(Int(5)); },
       "G: Column index 5 out of range"},
      {"GridRows->GetRow(5)", [&] { g.GridRows->GetRow(5); }, "G: Row index 5 out of range"},
      // unchecked: the default, never a raise
      {"SetCellValue(1,5)", [&] { g.SetCellValue(1, 5, Str("x")); }, nullptr},
      {"GetRowReadOnly(0)", [&] { EXPECT_FALSE(g.GetRowReadOnly(0)); }, nullptr},
      {"GetRowReadOnly(9)", [&] { EXPECT_FALSE(g.GetRowReadOnly(9)); }, nullptr},
      {"IsRowVisible(-1)", [&] { EXPECT_FALSE(g.IsRowVisible(-1)); }, nullptr},
      {"IsRowVisible(base)", [&] { EXPECT_FALSE(g.IsRowVisible(base)); }, nullptr},
      {"IsRowVisible(0)", [&] { EXPECT_TRUE(g.IsRowVisible(0)); }, nullptr},
      {"GetRowChanged(9)", [&] { EXPECT_FALSE(g.GetRowChanged(9)); }, nullptr},
      {"IsRowSelected(0)", [&] { EXPECT_FALSE(g.IsRowSelected(0)); }, nullptr},
      {"GetCellColor(9,9)", [&] { EXPECT_EQ(g.GetCellColor(9, 9), clNotSet); }, nullptr},
      {"GetCellReadOnly(-1,0)", [&] { EXPECT_EQ(g.GetCellReadOnly(-1, 0), roDefault); }, nullptr},
      {"EffectiveControlType(9,1)", [&] { EXPECT_EQ(g.EffectiveControlType(9, 1), ctNone); },
       nullptr},
      {"EffectiveMaskName(1,9)",
       [&] {
         std::string s;
         g.EffectiveMaskName(1, 9, s);
         EXPECT_EQ(s, "");
       },
       nullptr},
      {"DataToDisplayCol(base)", [&] { EXPECT_EQ(g.DataToDisplayCol(g.ColCount()), 0); }, nullptr},
      {"DisplayColAt(base)", [&] { EXPECT_EQ(g.DisplayColAt(g.ColCount()), -1); }, nullptr},
      {"DataRowAt(0)", [&] { EXPECT_EQ(g.DataRowAt(0), -1); }, nullptr},
      {"DisplayToDataRow(0)", [&] { EXPECT_EQ(g.DisplayToDataRow(0), 0); }, nullptr},
      {"IsCellReadOnly(0,0)", [&] { EXPECT_FALSE(g.IsCellReadOnly(0, 0)); }, nullptr},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      EXPECT_EQ(c.error, nullptr) << c.name << " did not raise";
    } catch (const EInvalidGridOperation& e) {
      ASSERT_NE(c.error, nullptr) << c.name << " raised " << e.what();
      EXPECT_STREQ(e.what(), c.error) << c.name;
    }
    EXPECT_MODEL_OK(g) << c.name;
  }
  EXPECT_EQ(g.GridRows->ObjectCount(), 1);
  EXPECT_EQ(g.CellProps->Size(), 0);
}

// A cell setter checks its cell also when the lookup cache holds that cell
// from an unchecked getter; with the checks off it leaves a cell outside the
// grid alone, and a row id outside answers -1.
TEST(GridModelResolution, CellSettersCheckTheirCellWhateverTheCacheHolds) {
  TtsGrid g;
  g.Name = "G";
  g.SetCellColor(1, 1, 5);  // lookups now go through the cache
  struct Case {
    const char* name;
    int c, r;
    std::function<void()> set;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"SetCellColor(0,1)", 0, 1, [&] { g.SetCellColor(0, 1, 7); },
       "G: Column index 0 out of range"},
      {"SetCellTag(2,0)", 2, 0, [&] { g.SetCellTag(2, 0, 7); }, "G: Row index 0 out of range"},
      {"SetCellControlType(9,1)", 9, 1, [&] { g.SetCellControlType(9, 1, ctCheck); },
       "G: Column index 9 out of range"},
      {"SetCellParentFont(0,2)", 0, 2, [&] { g.SetCellParentFont(0, 2, false); },
       "G: Column index 0 out of range"},
      {"SetCellKeepFont(1,9)", 1, 9, [&] { g.SetCellKeepFont(1, 9, true); },
       "G: Row index 9 out of range"},
  };
  for (const Case& c : cases) {
    g.GetCellColor(c.c, c.r);  // the unchecked getter fills the cache
    try {
      c.set();
      ADD_FAILURE() << c.name << " did not raise";
    } catch (const EInvalidGridOperation& e) {
      EXPECT_STREQ(e.what(), c.error) << c.name;
    }
    g.ErrorSwitch = false;
    g.GetCellColor(c.c, c.r);
    EXPECT_NO_THROW(c.set()) << c.name;
    g.ErrorSwitch = true;
    EXPECT_EQ(g.CellProps->Size(), 1) << c.name;
    EXPECT_MODEL_OK(g) << c.name;
  }
  g.ErrorSwitch = false;
  EXPECT_EQ(g.GetRowId(0), -1);
  EXPECT_EQ(g.GetRowId(g.RowCount()), -1);
  EXPECT_EQ(g.GetRowId(1), g.GridRows->GetRowId(1));
}

}  // namespace
