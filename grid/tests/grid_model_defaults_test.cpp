// A new grid against the property tables; errors with the grid's name;
// timers; design state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TSGrid_persist.h"
#include "grid_model_check.h"

namespace {

struct Row {
  const char* name;
  long long actual, expected;
};

// The published grid-level properties against the table of defaults.
void ExpectPublishedDefaults(TtsGrid& g, const char* what) {
  const Row rows[] = {
      {"AlwaysShowEditor", g.AlwaysShowEditor, 1},
      {"AlwaysShowFocus", g.AlwaysShowFocus, 0},
      {"AlwaysShowScrollBar", g.AlwaysShowScrollBar, ssNone},
      {"AutoScale", g.AutoScale, 0},
      {"ButtonEdgeWidth", g.ButtonEdgeWidth, 2},
      {"CellSelectMode", g.CellSelectMode, cmRange},
      {"CenterPicture", g.CenterPicture, 1},
      {"CheckBoxStyle", g.CheckBoxStyle, stCheck},
      {"CheckBoxValues empty", g.CheckBoxValues.empty(), 1},
      {"CheckMouseFocus", g.CheckMouseFocus, 1},
      {"ColMoving", g.ColMoving, 1},
      {"Cols", g.Cols(), 4},
      {"ColSelectMode", g.ColSelectMode, csMulti},
      {"DateTimeDef none", g.DateTimeDef == nullptr, 1},
      {"ImageList none", g.ImageList() == nullptr, 1},
      {"MaskDefs none", g.MaskDefs() == nullptr, 1},
      {"GridReport none", g.GridReport == nullptr, 1},
      {"DefaultButtonHeight", g.DefaultButtonHeight, 9},
      {"DefaultButtonWidth", g.DefaultButtonWidth, 11},
      {"DefaultColWidth", g.DefaultColWidth(), 64},
      {"DefaultRowHeight", g.DefaultRowHeight(), 14},
      {"DrawOverlap", g.DrawOverlap, doDrawColOnTop},
      {"EditColor", g.EditColor, clNotSet},
      {"EditFontColor", g.EditFontColor, clNotSet},
      {"ExportDelimiter", g.ExportDelimiter == ",", 1},
      {"FixedColCount", g.FixedColCount, 0},
      {"FixedRowCount", g.FixedRowCount, 0},
      {"FixedLineColor", g.FixedLineColor, 0},
      {"FlatButtons", g.FlatButtons, 1},
      {"FocusBorder", g.FocusBorder, fbDot},
      {"FocusColor", g.FocusColor, clNotSet},
      {"FocusBorderColor", g.FocusBorderColor, clNotSet},
      {"FocusFontColor", g.FocusFontColor, clNotSet},
      {"GridLines", g.GridLines, glBoth},
      {"GridMode", g.GridMode, gmEdit},
      {"Heading3D", g.Heading3D, 1},
      {"HeadingButton", g.HeadingButton, hbNone},
      {"HeadingColor", g.HeadingColor, clBtnFace},
      {"HeadingFont copy of Font", (*g.HeadingFont == g.Font), 1},
      {"HeadingHeight", g.GetHeadingHeight(), 15},
      {"height of row 0", g.GetRowHeight(0), 15},
      {"HeadingHorzAlignment", g.HeadingHorzAlignment, htaDefault},
      {"HorzAlignment", g.HorzAlignment, htaDefault},
      {"HeadingOn", g.GetHeadingOn(), 1},
      {"HeadingParentFont", g.HeadingParentFont, 1},
      {"HeadingVertAlignment", g.HeadingVertAlignment, vtaDefault},
      {"VertAlignment", g.VertAlignment, vtaDefault},
      {"RowBarAlignment", g.RowBarAlignment, vtaDefault},
      {"HeadingWordWrap", g.HeadingWordWrap, wwDefault},
      {"WordWrap", g.WordWrap, wwDefault},
      {"InactiveButtonState", g.InactiveButtonState, ibsBackGround},
      {"Is3D", g.Is3D, 0},
      {"KeepAspectRatio", g.KeepAspectRatio, 0},
      {"LineColor", g.LineColor, 0xC0C0C0},
      {"PrintTitle empty", g.PrintTitle.empty(), 1},
      {"PrintCols", g.PrintCols, 0},
      {"PrintLinesPerPage", g.PrintLinesPerPage, 40},
      {"PrintOrientation", g.PrintOrientation, pmLandscape},
      {"PrintTotals", g.PrintTotals, 1},
      {"PrintWithGridFormats", g.PrintWithGridFormats, 1},
      {"ProvideGridMenu", g.ProvideGridMenu, 0},
      {"AlwaysDetectButton", g.AlwaysDetectButton, 0},
      {"ReadOnlyButton", g.ReadOnlyButton, 1},
      {"ResizeCols", g.ResizeCols, rcSingle},
      {"ResizeRows", g.ResizeRows, rrAll},
      {"ResizeColsInGrid", g.ResizeColsInGrid, 0},
      {"ResizeRowsInGrid", g.ResizeRowsInGrid, 0},
      {"RowBarIndicator", g.RowBarIndicator, 1},
      {"RowBarOn", g.GetRowBarOn(), 1},
      {"RowBarWidth", g.GetRowBarWidth(), 14},
      {"width of column 0", g.GetColWidth(0), 14},
      {"RowChangedIndicator", g.RowChangedIndicator, riOn},
      {"RowMoving", g.RowMoving, 1},
      {"Rows", g.Rows(), 4},
      {"RowSelectMode", g.RowSelectMode, rsMulti},
      {"ScrollBars", g.ScrollBars, ssBoth},
      {"ScrollSpeed", g.ScrollSpeed, spVariable},
      {"SelectedAreaCursor", g.SelectedAreaCursor, 0},
      {"SelectFixed", g.SelectFixed, 1},
      {"SelectionColor", g.SelectionColor, int32_t(0x8000000D)},
      {"SelectionFontColor", g.SelectionFontColor, int32_t(0x8000000E)},
      {"SelectionType", g.SelectionType, sltDefault},
      {"ShrinkPicture", g.ShrinkPicture, 1},
      {"StretchPicture", g.StretchPicture, 1},
      {"SkipReadOnly", g.SkipReadOnly, 1},
      {"SpinButtonHeight", g.SpinButtonHeight, 9},
      {"SpinButtonWidth", g.SpinButtonWidth, 11},
      {"SpinRepeatDelay", g.SpinRepeatDelay, 80},
      {"SpinStartDelay", g.SpinStartDelay, 500},
      {"StoreData", g.GetStoreData(), 0},
      {"TabRowWrap", g.TabRowWrap, 1},
      {"WantTabs", g.WantTabs, 1},
      {"ThumbTracking", g.ThumbTracking, 0},
      {"TransparentColor", g.TransparentColor, clNotSet},
      {"XMLExport StandAlone", g.XMLExport->StandAlone, 1},
  };
  for (const Row& r : rows) EXPECT_EQ(r.actual, r.expected) << what << ": " << r.name;
  EXPECT_EQ(g.XMLExport->Version, "1.0") << what;
  EXPECT_EQ(g.XMLExport->DataPacketVersion, "2.0") << what;
  EXPECT_EQ(g.XMLExport->Encoding, "") << what;
}

TEST(GridModelDefaults, PublishedPropertiesMatchTheTable) {
  TtsGrid g;
  EXPECT_MODEL_OK(g);
  ExpectPublishedDefaults(g, "a new grid");
  const Row rows[] = {
      // internal state
      {"base column count", g.ColCount(), 5},
      {"base row count", g.RowCount(), 5},
      {"base fixed columns", g.FixedCols(), 1},
      {"base fixed rows", g.FixedRows(), 1},
      {"base grid-line width", g.GridLineWidth(), 0},
      {"base options", g.Options(), 0},
      {"base scroll bars", g.brimo::TCustomGrid_ts::ScrollBars(), brimo::ssNone},
      {"current display column", g.CurCol, 1},
      {"current display row", g.CurRow, 1},
      {"current data column", g.CurDataCol, 1},
      {"current data row", g.CurDataRow, 1},
      {"selection kind", g.SelectionKind, gsNone},
      {"selected columns", g.ColSelection.Count, 0},
      {"selected rows", g.RowSelection.Count, 0},
      {"range", g.RangeLeft | g.RangeTop | g.RangeRight | g.RangeBottom, 0},
      {"cell cache invalid", g.CacheInvalid, 1},
      {"slow scroll delay", g.ScrollDelaySlow, 200},
      {"fast scroll delay", g.ScrollDelayFast, 0},
      {"button timer", g.ButtonTimer, 0},
      {"spin timer", g.SpinTimer, 0},
      {"spin start phase", g.Press.SpinStartPhase, 1},
      {"combo", g.Combo == nullptr, 1},
      {"error switch", g.ErrorSwitch, 1},
      {"row objects (heading only)", g.GridRows->ObjectCount(), 1},
      {"cell elements", g.CellProps->Size(), 0},
  };
  for (const Row& r : rows) EXPECT_EQ(r.actual, r.expected) << r.name;
  EXPECT_TRUE(g.ServiceLog.empty());
  EXPECT_FALSE(g.OnColMoved || g.OnRowMoved || g.OnSelectChanged || g.OnCellLoaded);
}

// Every grid-level property the form stream writes, changed and then reset
// to the defaults: the reset grid agrees with the table, and the form
// stream finds every property at its default again (a new grid's value).
TEST(GridModelDefaults, ResetToDefaultsAgreesWithANewGrid) {
  TtsGrid g;
  std::vector<std::string> changed;
  for (const brimo::PropInfo* p : GridProps().All()) {
    if (!p->HasDefault) continue;
    const brimo::Variant v = p->Get(&g);
    EXPECT_FALSE(p->DiffersFromDefault(&g)) << "a new grid: " << p->Name;
    brimo::Variant other;
    switch (p->Kind) {
      case brimo::PropKind::Boolean:
        other = brimo::Variant::FromBoolean(!v.ToBoolean());
        break;
      case brimo::PropKind::Enum:
        other = brimo::Variant::FromInteger((v.ToInt32() + 1) % int(p->EnumNames.size()));
        break;
      case brimo::PropKind::Set:
        other = brimo::Variant::FromInteger(v.ToInt32() ^ 1);
        break;
      case brimo::PropKind::Integer:
        other = brimo::Variant::FromInteger(v.ToInt32() + 3);
        break;
      case brimo::PropKind::String:
        // check-box values must have the "Checked|Unchecked" form
        other =
            brimo::Variant::FromString(p->Name == "CheckBoxValues" ? "On|Off" : v.ToString() + "x");
        break;
      default:
        continue;
    }
    p->Set(&g, other);
    if (p->DiffersFromDefault(&g)) changed.push_back(p->Name);
  }
  // most of the table is changed: the reset below has work to do
  EXPECT_GT(changed.size(), 60u);
  g.ResetProps(pkGrid | pkCols | pkRows | pkCells);
  EXPECT_MODEL_OK(g);
  ExpectPublishedDefaults(g, "reset to the defaults");
  for (const brimo::PropInfo* p : GridProps().All()) {
    if (p->HasDefault) {
      EXPECT_FALSE(p->DiffersFromDefault(&g)) << "after the reset: " << p->Name;
    }
  }
}

TEST(GridModelDefaults, NewColumnsAndHeadingRow) {
  TtsGrid g;
  for (int d = 0; d <= 4; ++d) {
    TtsCol* c = g.Col(d);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->DisplayCol, d);
    EXPECT_EQ(c->Id, d);
    EXPECT_EQ(c->Color, clNotSet);
    EXPECT_TRUE(c->ParentFont && c->HeadingParentFont && c->ParentCombo && c->Visible);
    EXPECT_EQ(c->HeadingButton, cbGrid);
    EXPECT_EQ(c->SpinOptions, spoAll);
    EXPECT_EQ(c->SpinIncrement, 1.0);
    EXPECT_EQ(c->DropDownStyleField, ddDropDown);
    EXPECT_FALSE(c->PrintTotals);
    if (d > 0) {
      EXPECT_EQ(c->Width, 64);
      EXPECT_TRUE(c->IsDefault()) << d;
    }
  }
  EXPECT_EQ(g.Col(0)->Width, 14);
  TtsRow* h = g.GridRows->RowObject(0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->Height, 15);
  EXPECT_EQ(g.GetVersion(), "2.20.23");
  g.SetVersion("9.9");
  EXPECT_EQ(g.GetVersion(), "2.20.23");
}

TEST(GridModelErrors, MessagesNameTheGrid) {
  TtsGrid g;
  g.Name = "Grid1";
  struct Case {
    TtsAxis axis;
    int index, lo, hi;
    const char* msg;
  };
  const Case cases[] = {
      {TtsAxis::Cols, 0, 1, 4, "Grid1: Column index 0 out of range"},
      {TtsAxis::Rows, 5, 1, 4, "Grid1: Row index 5 out of range"},
      {TtsAxis::Rows, -1, 0, 4, "Grid1: Row index -1 out of range"},
  };
  for (const Case& c : cases) {
    try {
      g.CheckIndex(c.axis, c.index, c.lo, c.hi);
      ADD_FAILURE() << c.msg;
    } catch (const EInvalidGridOperation& e) {
      EXPECT_STREQ(e.what(), c.msg);
    }
  }
  EXPECT_TRUE(g.CheckIndex(TtsAxis::Cols, 4, 1, 4));
  // a combo list grid names its owner
  TtsComboGrid list(&g);
  list.Name = "ignored";
  try {
    list.CheckIndex(TtsAxis::Cols, 0, 1, 4);
    ADD_FAILURE();
  } catch (const EInvalidGridOperation& e) {
    EXPECT_STREQ(e.what(), "Grid1.Combo: Column index 0 out of range");
  }
  // unknown field name, column 0, malformed check-box values
  g.Col(2)->SetFieldName("Pressure");
  EXPECT_EQ(g.GetCol(Str("pressure")), g.Col(2));
  g.Col(3)->SetFieldName("Éntropie");  // letter case is ignored beyond ASCII too
  EXPECT_EQ(g.GetCol(Str("éNTROPIE")), g.Col(3));
  try {
    g.GetCol(Str("Temp"));
    ADD_FAILURE();
  } catch (const EInvalidGridOperation& e) {
    EXPECT_STREQ(e.what(), "Grid1: Unknown field name 'Temp'");
  }
  try {
    g.GetCol(Int(0));
    ADD_FAILURE();
  } catch (const EInvalidGridOperation& e) {
    EXPECT_STREQ(e.what(), "Grid1: Column index 0 out of range");
  }
  try {
    g.Col(1)->SetCheckBoxValues("Yes");
    ADD_FAILURE();
  } catch (const EInvalidGridOperation& e) {
    EXPECT_STREQ(e.what(),
                 "Grid1: Invalid CheckBoxValues. CheckBoxValues have the format "
                 "'Checked|Unchecked|Grayed'. The Grayed value is optional");
  }
  EXPECT_EQ(g.Col(1)->CheckBoxValues, "");
  g.Col(1)->SetCheckBoxValues("Yes|No");
  EXPECT_EQ(g.Col(1)->CheckBoxValues, "Yes|No");
  // The column takes exactly the texts the shared triple check takes: an
  // unchecked text and at most three parts (an empty grayed text is allowed).
  struct {
    const char* text;
    bool taken;
  } triples[] = {{"Y|N|?", true}, {"Y|N|", true}, {"", true},
                 {"Y||?", false}, {"Y", false},   {"a|b|c|d", false}};
  for (const auto& t : triples) {
    g.Col(3)->SetCheckBoxValues("old|value");
    bool taken = true;
    try {
      g.Col(3)->SetCheckBoxValues(t.text);
    } catch (const EInvalidGridOperation&) {
      taken = false;
    }
    EXPECT_EQ(taken, t.taken) << t.text;
    EXPECT_EQ(g.Col(3)->CheckBoxValues, t.taken ? t.text : "old|value") << t.text;
  }
  // re-entry from the cell-loading event
  g.OnCellLoaded = [&](int c, int r, brimo::Variant&) {
    brimo::Variant v;
    g.GetCellValue(c, r, v);
  };
  try {
    brimo::Variant v;
    g.GetCellValue(1, 1, v);
    ADD_FAILURE();
  } catch (const EInvalidGridOperation& e) {
    EXPECT_STREQ(e.what(), "Grid1: Cannot get Cell property value while in OnCellLoaded event");
  }
  EXPECT_FALSE(g.InCellLoaded);
  EXPECT_MODEL_OK(g);
}

TEST(GridModelErrors, CellValueTypesPerControlType) {
  TtsGrid g;
  g.Name = "G";
  brimo::Bitmap bmp;
  const brimo::Variant str = Str("x"), num = Int(1), nul = brimo::Variant::Null(),
                       dbl = brimo::Variant::FromDouble(2.5),
                       obj = brimo::Variant::FromObject(&bmp),
                       bol = brimo::Variant::FromBoolean(true),
                       sml = brimo::Variant::FromSmallInt(2);
  struct Case {
    TtsControlType t;
    brimo::Variant v;
    bool ok;
  };
  const Case cases[] = {
      {ctText, str, true},     {ctText, nul, false},   {ctText, num, false},
      {ctText, obj, false},    {ctCheck, str, true},   {ctCheck, num, true},
      {ctCheck, nul, true},    {ctCheck, dbl, false},  {ctCheck, bol, false},
      {ctPicture, str, true},  {ctPicture, obj, true}, {ctPicture, nul, false},
      {ctPicture, dbl, false}, {ctNone, dbl, true},    {ctDefault, nul, true},
      {ctCheck, sml, true},
  };
  for (const Case& c : cases) {
    bool ok;
    try {
      ok = g.CheckCellValueType(c.t, c.v);
    } catch (const EInvalidGridOperation&) {
      ok = false;
    }
    EXPECT_EQ(ok, c.ok) << int(c.t) << " type " << brimo::VarTypeName(c.v.Type());
  }
  try {
    g.CheckCellValueType(ctPicture, dbl);
  } catch (const EInvalidGridOperation& e) {
    EXPECT_STREQ(
        e.what(),
        "G: Invalid cell value. A picture column requires a value of type TBitmap or string");
  }
  g.ComponentState |= csDesigning;  // design state accepts anything
  for (const Case& c : cases) EXPECT_TRUE(g.CheckCellValueType(c.t, c.v));
}

TEST(GridModelTimers, SpinAndButtonTimers) {
  TtsGrid g;
  EXPECT_FALSE(g.StopTimer(g.ButtonTimer));  // not running: false, nothing changes
  EXPECT_TRUE(g.ServiceLog.empty());
  g.StartSpinTimer(true);
  g.StartSpinTimer(true);  // the first timer is kept
  g.TimerTick(2);          // first tick: repeat delay from now on
  g.TimerTick(2);
  g.StartButtonTimer();
  g.StartButtonTimer();
  const std::vector<std::string> want = {"SetTimer 2 500", "SetTimer 2 80", "SetTimer 1 50"};
  EXPECT_EQ(g.ServiceLog, want);
  EXPECT_FALSE(g.Press.SpinStartPhase);
  EXPECT_TRUE(g.StopTimer(g.SpinTimer));
  EXPECT_EQ(g.SpinTimer, 0);
}

TEST(GridModelDesign, DesignStateAndComboGrid) {
  TtsGrid g;
  EXPECT_FALSE(g.IsDesignGrid());
  g.DesignCopy = true;
  EXPECT_TRUE(IsDesignGrid(&g));
  TtsComboGrid list(&g);
  EXPECT_TRUE(list.IsDesignGrid());  // asks its owner
  g.DesignCopy = false;
  EXPECT_FALSE(list.IsDesignGrid());
  // button types and combos are ignored on a combo list grid
  list.Col(1)->SetButtonType(btCombo);
  EXPECT_EQ(list.Col(1)->ButtonType, btDefault);
  list.SetCellButtonType(1, 1, btCombo);
  EXPECT_EQ(list.CellProps->Size(), 0);
  EXPECT_MODEL_OK(list);
}

}  // namespace
