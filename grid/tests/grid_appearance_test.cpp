// The grid's published look: defaults, equal-value no-ops and the services
// each change asks for; effects on the window surface; scaling; the counts
// of fully visible columns and rows.
#include <gtest/gtest.h>

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "TSEditAdapters.h"
#include "grid_model_check.h"
#include "grid_persist_helpers.h"
#include "grid_view_oracle.h"

using namespace brimo;
using brimo::test::RecordingDevice;
using brimo::test::SetUpGrid;
using brimo::test::SurfaceMatchesRepaint;

namespace {

using Log = std::vector<std::string>;
const Log kRefreshEditor = {"RefreshEditor", "HideEditor 1", "ShowEditor"};
Log Then(Log a, const Log& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One published property: its default, a setter call with the default
// (nothing happens), one with another value (the services asked for).
struct PropCase {
  const char* name;
  std::function<long long(TtsGrid&)> get;
  long long dflt;
  std::function<void(TtsGrid&, long long)> set;
  long long other;
  Log want;
};

template <class T, class Arg>
PropCase Prop(const char* name, T TtsBaseGrid::*field, void (TtsBaseGrid::*setter)(Arg), T dflt,
              T other, Log want) {
  return {name,
          [field](TtsGrid& g) { return static_cast<long long>(g.*field); },
          static_cast<long long>(dflt),
          [setter](TtsGrid& g, long long v) { (g.*setter)(static_cast<T>(v)); },
          static_cast<long long>(other),
          std::move(want)};
}

const Log kInvalidate = {"Invalidate"};
const Log kHeadingRow = {"InvalidateRow 0"};

TEST(GridAppearance, DefaultsNoOpsAndTheServicesEachChangeAsksFor) {
  const TColor red = 0x0000FF;
  const std::vector<PropCase> cases = {
      // something is selected (row 2), so the selection look repaints
      Prop("SelectionColor", &TtsBaseGrid::SelectionColor, &TtsBaseGrid::SetSelectionColor,
           ::clHighlight, red, kInvalidate),
      Prop("SelectionFontColor", &TtsBaseGrid::SelectionFontColor,
           &TtsBaseGrid::SetSelectionFontColor, ::clHighlightText, red, kInvalidate),
      Prop("SelectionType", &TtsBaseGrid::SelectionType, &TtsBaseGrid::SetSelectionType, sltDefault,
           sltColor, kInvalidate),
      Prop("FocusBorder", &TtsBaseGrid::FocusBorder, &TtsBaseGrid::SetFocusBorder, fbDot, fbSingle,
           {"InvalidateFocus 1 1"}),
      Prop("FocusBorderColor", &TtsBaseGrid::FocusBorderColor, &TtsBaseGrid::SetFocusBorderColor,
           clNotSet, red, {"InvalidateCell 1 1"}),
      Prop("FocusColor", &TtsBaseGrid::FocusColor, &TtsBaseGrid::SetFocusColor, clNotSet, red,
           {"InvalidateCell 1 1"}),
      Prop("FocusFontColor", &TtsBaseGrid::FocusFontColor, &TtsBaseGrid::SetFocusFontColor,
           clNotSet, red, {"InvalidateCell 1 1"}),
      Prop("FixedLineColor", &TtsBaseGrid::FixedLineColor, &TtsBaseGrid::SetFixedLineColor,
           ::clBlack, red, kInvalidate),
      Prop("HeadingColor", &TtsBaseGrid::HeadingColor, &TtsBaseGrid::SetHeadingColor, ::clBtnFace,
           red, kInvalidate),
      Prop("LineColor", &TtsBaseGrid::LineColor, &TtsBaseGrid::SetLineColor, ::clSilver, red,
           kInvalidate),
      Prop("GridLines", &TtsBaseGrid::GridLines, &TtsBaseGrid::SetGridLines, glBoth, glVertLines,
           Then(kInvalidate, kRefreshEditor)),
      Prop("Is3D", &TtsBaseGrid::Is3D, &TtsBaseGrid::SetIs3D, false, true,
           Then(kInvalidate, kRefreshEditor)),
      Prop("Heading3D", &TtsBaseGrid::Heading3D, &TtsBaseGrid::SetHeading3D, true, false,
           {"InvalidateRow 0", "InvalidateCol 0"}),
      Prop("EditColor", &TtsBaseGrid::EditColor, &TtsBaseGrid::SetEditColor, clNotSet, red,
           kRefreshEditor),
      Prop("EditFontColor", &TtsBaseGrid::EditFontColor, &TtsBaseGrid::SetEditFontColor, clNotSet,
           red, kRefreshEditor),
      Prop("WordWrap", &TtsBaseGrid::WordWrap, &TtsBaseGrid::SetWordWrap, wwDefault, wwOn,
           Then(kInvalidate, kRefreshEditor)),
      Prop("HeadingWordWrap", &TtsBaseGrid::HeadingWordWrap, &TtsBaseGrid::SetHeadingWordWrap,
           wwDefault, wwOn, kHeadingRow),
      Prop("HorzAlignment", &TtsBaseGrid::HorzAlignment, &TtsBaseGrid::SetHorzAlignment, htaDefault,
           htaRight, kInvalidate),
      Prop("VertAlignment", &TtsBaseGrid::VertAlignment, &TtsBaseGrid::SetVertAlignment, vtaDefault,
           vtaBottom, kInvalidate),
      Prop("HeadingHorzAlignment", &TtsBaseGrid::HeadingHorzAlignment,
           &TtsBaseGrid::SetHeadingHorzAlignment, htaDefault, htaCenter, kHeadingRow),
      Prop("HeadingVertAlignment", &TtsBaseGrid::HeadingVertAlignment,
           &TtsBaseGrid::SetHeadingVertAlignment, vtaDefault, vtaTop, kHeadingRow),
      Prop("RowBarAlignment", &TtsBaseGrid::RowBarAlignment, &TtsBaseGrid::SetRowBarAlignment,
           vtaDefault, vtaCenter, {"InvalidateCol 0"}),
      Prop("HeadingButton", &TtsBaseGrid::HeadingButton, &TtsBaseGrid::SetHeadingButton, hbNone,
           hbButton, kHeadingRow),
      Prop("InactiveButtonState", &TtsBaseGrid::InactiveButtonState,
           &TtsBaseGrid::SetInactiveButtonState, ibsBackGround, ibsPicture,
           Then(kInvalidate, kRefreshEditor)),
      Prop("ButtonEdgeWidth", &TtsBaseGrid::ButtonEdgeWidth, &TtsBaseGrid::SetButtonEdgeWidth, 2, 3,
           Then(kInvalidate, kRefreshEditor)),
      Prop("DefaultButtonWidth", &TtsBaseGrid::DefaultButtonWidth,
           &TtsBaseGrid::SetDefaultButtonWidth, 11, 13, Then({"ReleaseButtons"}, kRefreshEditor)),
      Prop("DefaultButtonHeight", &TtsBaseGrid::DefaultButtonHeight,
           &TtsBaseGrid::SetDefaultButtonHeight, 9, 10, Then({"ReleaseButtons"}, kRefreshEditor)),
      Prop("SpinButtonWidth", &TtsBaseGrid::SpinButtonWidth, &TtsBaseGrid::SetSpinButtonWidth, 11,
           13, Then({"ReleaseSpinButtons"}, kRefreshEditor)),
      Prop("SpinButtonHeight", &TtsBaseGrid::SpinButtonHeight, &TtsBaseGrid::SetSpinButtonHeight, 9,
           10, Then({"ReleaseSpinButtons"}, kRefreshEditor)),
      Prop("ReadOnlyButton", &TtsBaseGrid::ReadOnlyButton, &TtsBaseGrid::SetReadOnlyButton, true,
           false, Then(kInvalidate, kRefreshEditor)),
      Prop("StretchPicture", &TtsBaseGrid::StretchPicture, &TtsBaseGrid::SetStretchPicture, true,
           false, kInvalidate),
      Prop("ShrinkPicture", &TtsBaseGrid::ShrinkPicture, &TtsBaseGrid::SetShrinkPicture, true,
           false, kInvalidate),
      Prop("CenterPicture", &TtsBaseGrid::CenterPicture, &TtsBaseGrid::SetCenterPicture, true,
           false, kInvalidate),
      Prop("KeepAspectRatio", &TtsBaseGrid::KeepAspectRatio, &TtsBaseGrid::SetKeepAspectRatio,
           false, true, kInvalidate),
      Prop("TransparentColor", &TtsBaseGrid::TransparentColor, &TtsBaseGrid::SetTransparentColor,
           clNotSet, red, kInvalidate),
      Prop("AutoScale", &TtsBaseGrid::AutoScale, &TtsBaseGrid::SetAutoScale, false, true, {}),
      Prop("ScrollBars", &TtsBaseGrid::ScrollBars, &TtsBaseGrid::SetScrollBars, ::ssBoth,
           ::ssVertical, {"UpdateScrollBars"}),
      Prop("AlwaysShowScrollBar", &TtsBaseGrid::AlwaysShowScrollBar,
           &TtsBaseGrid::SetAlwaysShowScrollBar, ::ssNone, ::ssBoth, {"UpdateScrollBars"}),
      Prop("ThumbTracking", &TtsBaseGrid::ThumbTracking, &TtsBaseGrid::SetThumbTracking, false,
           true, {}),
  };
  for (const PropCase& c : cases) {
    SCOPED_TRACE(c.name);
    TtsGrid g;
    g.SelectRows(2, 2, true);
    EXPECT_EQ(c.get(g), c.dflt);
    g.ServiceLog.clear();
    c.set(g, c.dflt);
    EXPECT_EQ(g.ServiceLog, Log{});
    c.set(g, c.other);
    EXPECT_EQ(c.get(g), c.other);
    EXPECT_EQ(g.ServiceLog, c.want);
    g.ServiceLog.clear();
    c.set(g, c.other);
    EXPECT_EQ(g.ServiceLog, Log{});
    EXPECT_MODEL_OK(g);
  }
}

TEST(GridAppearance, DerivedStateFollowsTheSetters) {
  TtsGrid g;
  struct Lines {
    TtsGridLines lines;
    int vert, horz;
  } lines[] = {{glNone, 0, 0}, {glVertLines, 1, 0}, {glHorzLines, 0, 1}, {glBoth, 1, 1}};
  for (const Lines& l : lines) {
    g.SetGridLines(l.lines);
    EXPECT_EQ(g.VertLineWidth, l.vert) << int(l.lines);
    EXPECT_EQ(g.HorzLineWidth, l.horz) << int(l.lines);
  }
  struct Heading {
    TtsHorzAlignment align;
    int code;
  } headings[] = {{htaRight, 1}, {htaCenter, 2}, {htaLeft, 0}, {htaDefault, 0}};
  for (const Heading& h : headings) {
    g.SetHeadingHorzAlignment(h.align);
    EXPECT_EQ(g.HeadingAlignmentCode(), h.code) << int(h.align);
  }
  g.SetHeadingAlignmentCode(2);
  EXPECT_EQ(g.HeadingHorzAlignment, htaCenter);
  g.SetHeadingAlignmentCode(7);
  EXPECT_EQ(g.HeadingHorzAlignment, htaDefault);

  // leaving a framed border repaints the frame's wider area
  g.SetFocusBorder(fbDouble);
  g.ServiceLog.clear();
  g.SetFocusBorder(fbNone);
  EXPECT_EQ(g.ServiceLog, Log{"InvalidateFocus 1 1"});

  // the picture options reach the current cell's copy, except while painting
  g.SetStretchPicture(false);
  g.SetKeepAspectRatio(true);
  g.SetTransparentColor(clRed);
  EXPECT_FALSE(g.CurrentCell->Stretch);
  EXPECT_TRUE(g.CurrentCell->KeepAspect);
  EXPECT_EQ(g.CurrentCell->TransparentColor, clRed);
  g.DrawingToCanvas = true;
  g.ServiceLog.clear();
  g.SetCenterPicture(false);
  EXPECT_FALSE(g.CenterPicture);
  EXPECT_TRUE(g.CurrentCell->Center);
  EXPECT_EQ(g.ServiceLog, Log{});
  g.DrawingToCanvas = false;

  // the halftone bitmap exists only while a selection or focus colour is set
  EXPECT_NE(g.GetSelectionBrushBitmap(), nullptr);
  g.SetSelectionColor(clNotSet);
  EXPECT_EQ(g.GetSelectionBrushBitmap(), nullptr);
  g.SetFocusColor(clRed);
  EXPECT_NE(g.GetSelectionBrushBitmap(), nullptr);
}

TEST(GridAppearance, CheckBoxValuesAcceptsTwoOrThreePartsAndKeepsTheOldTextOtherwise) {
  TtsGrid g;
  g.Name = "Grid1";
  const std::string message =
      "Grid1: Invalid CheckBoxValues. CheckBoxValues have the format "
      "'Checked|Unchecked|Grayed'. The Grayed value is optional";
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {{"Yes|No", true}, {"Yes|No|Maybe", true}, {"", true},         {"YesNo", false},
               {"Yes|", false},  {"Yes||Maybe", false},  {"a|b|c|d", false}, {"On|Off", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string before = g.CheckBoxValues;
    g.ServiceLog.clear();
    if (c.accepted) {
      g.SetCheckBoxValues(c.text);
      EXPECT_EQ(g.CheckBoxValues, c.text);
      if (before != c.text) {
        EXPECT_EQ(g.ServiceLog, (Log{"SetupCheckValues", "Invalidate"}));
      }
    } else {
      try {
        g.SetCheckBoxValues(c.text);
        ADD_FAILURE() << "accepted";
      } catch (const EInvalidGridOperation& e) {
        EXPECT_EQ(std::string(e.what()), message);
      }
      EXPECT_EQ(g.CheckBoxValues, before);
      EXPECT_EQ(g.ServiceLog, Log{});
    }
  }
}

// A form stream goes through the same check: a bad text fails the read.
TEST(GridAppearance, CheckBoxValuesFromAFormStreamAreChecked) {
  TtsGrid source;
  source.SetCheckBoxValues("Yes|No");
  std::string bytes = persist_test::SaveForm(source);
  const size_t at = bytes.find("Yes|No");
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, 6, "YesNo!");
  TtsGrid target;
  EXPECT_THROW(persist_test::LoadForm(target, bytes), EReadError);
  EXPECT_EQ(target.CheckBoxValues, "");
}

TEST(GridAppearance, HeadingFontAndFollowingTheParentsFont) {
  QWidget parent;
  QFont big = parent.font();
  big.setPointSize(15);
  parent.setFont(big);
  TtsGrid g;
  g.setParent(&parent);

  TsFont own;
  own.SetSize(11);
  g.SetHeadingFont(&own);
  EXPECT_FALSE(g.HeadingParentFont);
  EXPECT_EQ(g.HeadingFont->Size(), 11);

  g.ServiceLog.clear();
  g.SetHeadingParentFont(true);
  EXPECT_TRUE(g.HeadingParentFont);
  EXPECT_EQ(*g.HeadingFont, TsFont::FromQFont(parent.font()));
  EXPECT_EQ(g.ServiceLog, kHeadingRow);

  // a change made to the heading font itself stops the following
  g.HeadingFont->SetSize(9);
  EXPECT_FALSE(g.HeadingParentFont);
  g.setParent(nullptr);
}

// 4 columns of 20 pixels and 6 rows of 10 behind a 14-pixel row bar and a
// 15-pixel heading, in a 140 x 80 client area (the view tests' grid).
struct ShownGrid : ::testing::Test {
  RecordingDevice device;
  TtsGrid g;
  void SetUp() override {
    SetUpGrid(g, 4, 6, 20, 10, 140, 80);
    for (int c = 1; c <= 4; ++c) g.Col(c)->SetColor(clWhite);
    g.Invalidate();
    g.Update();
  }
  TColor At(int x, int y) const { return g.SurfacePixel(x, y); }
};

// Each setter repaints what it changes: the next paint shows it without
// anything else asking for a repaint.
TEST_F(ShownGrid, EachLookReachesTheSurfaceOnTheNextPaint) {
  const TColor red = Color::ToRGB(clRed), blue = Color::ToRGB(clBlue),
               shadow = Color::ToRGB(clGridShadow), black = Color::ToRGB(::clBlack);
  g.SelectRows(2, 2, true);
  g.Update();
  struct Case {
    const char* name;
    std::function<void(TtsGrid&)> set;
    int x, y;
    TColor before, after;
  } cases[] = {
      {"LineColor", [](TtsGrid& g) { g.SetLineColor(clRed); }, 33, 20, Color::ToRGB(::clSilver),
       red},
      {"HeadingColor", [](TtsGrid& g) { g.SetHeadingColor(clBlue); }, 25, 7,
       Color::ToRGB(::clBtnFace), blue},
      {"Heading3D", [](TtsGrid& g) { g.SetHeading3D(false); }, 20, 14, shadow, black},
      {"GridLines", [](TtsGrid& g) { g.SetGridLines(glHorzLines); }, 33, 50, red,
       Color::ToRGB(clWhite)},
      // 3-D cells keep grey lines whatever GridLines says
      {"Is3D", [](TtsGrid& g) { g.SetIs3D(true); }, 73, 20, Color::ToRGB(clWhite), shadow},
      {"SelectionType and colour",
       [](TtsGrid& g) {
         g.SetSelectionColor(clBlue);
         g.SetSelectionType(sltColor);
       },
       40, 28, Color::ToRGB(clWhite) ^ 0xFFFFFF, blue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(At(c.x, c.y), c.before);
    c.set(g);
    g.Update();
    EXPECT_EQ(At(c.x, c.y), c.after);
    EXPECT_TRUE(SurfaceMatchesRepaint(g));
  }
}

TEST_F(ShownGrid, AlignmentMovesTheCellText) {
  g.SetCellValue(1, 1, Variant::FromString("ab"));
  g.Update();
  auto textX = [&] {
    for (const auto& t : device.Texts())
      if (t.Text == "ab") return t.X;
    return -1;
  };
  device.Clear();
  g.Invalidate();
  g.Update();
  const int left = textX();
  device.Clear();
  g.SetHorzAlignment(htaRight);
  g.Update();
  const int right = textX();
  EXPECT_GT(right, left);
  EXPECT_LE(right + 12, 34);  // inside column 1 (x 14 .. 33)
}

// The dashed focus border: a dashed frame one pixel in from the left, in
// the border colour.
TEST_F(ShownGrid, DashedFocusBorder) {
  g.SetAlwaysShowFocus(true);
  g.SetFocusBorderColor(clRed);
  g.SetFocusBorder(fbDash);
  g.Update();
  const TColor red = Color::ToRGB(clRed);
  EXPECT_EQ(At(15, 15), red);  // cell (1, 1) spans x 14 .. 32, y 15 .. 23
  EXPECT_EQ(At(31, 23), red);
  int marked = 0;
  for (int x = 15; x < 32; ++x) marked += At(x, 15) == red;
  EXPECT_GT(marked, 0);
  EXPECT_LT(marked, 17);  // dashes, not a line
  EXPECT_NE(At(14, 18), red);
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
}

// The current cell in edit mode: no marking where its editor edits it,
// the marking again while editing is locked; outside the editing modes the
// marking shows unless the in-place control of its type is showing.
TEST_F(ShownGrid, FocusMarkingGivesWayToTheEditor) {
  g.SetAlwaysShowFocus(true);
  g.CurrentCell->EditMode = true;
  auto shows = [&] { return g.IsFocusCellVisible(g.CurCol, g.CurRow, true); };
  EXPECT_FALSE(shows());
  {
    TtsBaseGrid::EditorLockHold lock(g);
    EXPECT_TRUE(shows());
  }
  g.GridMode = gmBrowse;
  EXPECT_TRUE(shows());
  TtsCustomGridControl* text = g.GetEditControl(ctText);
  ASSERT_EQ(text, g.EditControl.get());
  text->SetVisible(true);
  EXPECT_FALSE(shows());
  text->SetVisible(false);
  EXPECT_TRUE(shows());
  g.CurrentCell->EditMode = false;
  g.GridMode = gmEdit;
}

// ----- scaling -----

TEST(GridScaling, RowsColsAndCellFontsByTheirFlags) {
  TtsGrid g;
  g.SetCols(3);
  g.SetRows(3);
  g.Col(2)->SetWidth(30);
  g.GridRows->EnsureRow(2)->SetHeight(20);
  TsFont f;
  f.SetSize(10);
  g.Col(3)->SetFont(&f);
  g.GridRows->EnsureRow(1)->SetFont(&f);
  g.SetCellFont(1, 1, &f);

  g.ScaleRows(2, 1, sfHeight);
  EXPECT_EQ(g.DefaultRowHeight(), 28);
  EXPECT_EQ(g.GridRows->RowObject(2)->Height, 40);
  EXPECT_EQ(g.GetRowHeight(2), 40);
  EXPECT_EQ(g.GetRowHeight(3), 28);
  EXPECT_EQ(g.GetHeadingHeight(), 15);  // the heading is not a data row
  EXPECT_EQ(g.GridRows->RowObject(1)->GetFont()->Size(), 10);
  EXPECT_MODEL_OK(g);

  g.ScaleCols(2, 1, sfFont);  // fonts only: widths stay
  EXPECT_EQ(g.Col(2)->Width, 30);
  EXPECT_EQ(g.GetColWidth(2), 30);
  EXPECT_EQ(g.Col(3)->GetFont()->Size(), 20);
  EXPECT_MODEL_OK(g);

  g.ScaleCols(3, 2, sfWidth);
  EXPECT_EQ(g.DefaultColWidth(), 96);
  EXPECT_EQ(g.Col(2)->Width, 45);
  EXPECT_EQ(g.GetColWidth(2), 45);
  EXPECT_EQ(g.GetColWidth(0), 14);  // the row bar keeps its width
  EXPECT_MODEL_OK(g);

  g.ScaleRows(1, 1, sfHeight | sfFont);  // M = D: nothing
  EXPECT_EQ(g.GridRows->RowObject(2)->Height, 40);
  g.ScaleCellFonts(3, 2, sfFont);
  EXPECT_EQ(g.GetCellFont(1, 1)->Size(), 15);
  g.ScaleCellFonts(3, 2, sfHeight);  // no font flag: sizes stay
  EXPECT_EQ(g.GetCellFont(1, 1)->Size(), 15);
  EXPECT_MODEL_OK(g);
}

TEST(GridScaling, ChangeScaleOnlyWithAutoScaleAndAComboListGridFollowsItsOwner) {
  TtsGrid g;
  g.ChangeScale(2, 1);
  EXPECT_EQ(g.DefaultRowHeight(), 14);
  g.SetAutoScale(true);
  g.ChangeScale(2, 1);
  EXPECT_EQ(g.DefaultRowHeight(), 28);
  EXPECT_EQ(g.DefaultColWidth(), 128);
  EXPECT_MODEL_OK(g);

  TtsGrid owner;
  TtsComboGrid list(&owner);
  list.SetAutoScale(true);
  EXPECT_FALSE(list.GetAutoScale());
  owner.SetAutoScale(true);
  EXPECT_TRUE(list.GetAutoScale());
  EXPECT_EQ(&list.GetGridBitmap(), &owner.GetGridBitmap());

  // A column's own list scales as a whole grid: widths and heights alike.
  TtsGrid h;
  h.SetCols(1);
  TtsComboGrid& own = *h.Col(1)->EnsureOwnCombo()->ComboGrid();
  own.Col(1)->SetWidth(40);
  const int rowHeight = own.DefaultRowHeight(), colWidth = own.DefaultColWidth();
  h.SetAutoScale(true);
  h.ChangeScale(2, 1);
  EXPECT_EQ(own.DefaultColWidth(), 2 * colWidth);
  EXPECT_EQ(own.GetColWidth(own.DataToDisplayCol(1)), 80);
  EXPECT_EQ(own.DefaultRowHeight(), 2 * rowHeight);
  EXPECT_MODEL_OK(own);
}

// Every size the grid keeps scales by M/D: the heading font only when it
// does not follow the parent's, the heading height, the row bar, the
// columns before the rows; a list's row height only outside design.
TEST(GridScaling, ChangeScaleSizesEveryPartInOrder) {
  TtsGrid g;
  g.SetCols(2);
  g.SetRows(2);
  g.SetAutoScale(true);
  TsFont heading;
  heading.SetSize(10);
  g.SetHeadingFont(&heading);
  ASSERT_FALSE(g.HeadingParentFont);
  std::vector<std::string> order;
  g.OnColResized = [&](int dataCol) {
    if (dataCol == -1) order.push_back("cols");
  };
  g.OnRowResized = [&](int dataRow) {
    if (dataRow == -1) order.push_back("rows");
  };
  g.ChangeScale(3, 2);
  EXPECT_EQ(g.HeadingFont->Size(), 15);
  EXPECT_EQ(g.GetHeadingHeight(), 23);  // 15 * 3 / 2, rounded
  EXPECT_EQ(g.GetRowHeight(0), 23);
  EXPECT_EQ(g.GetRowBarWidth(), 21);
  EXPECT_EQ(g.GetColWidth(0), 21);
  EXPECT_EQ(g.DefaultColWidth(), 96);
  EXPECT_EQ(g.DefaultRowHeight(), 21);
  EXPECT_EQ(g.BaseRowHeight, 21);
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order.front(), "cols");
  EXPECT_EQ(order.back(), "rows");
  EXPECT_MODEL_OK(g);

  // M = D scales nothing; a heading font following the parent keeps its size;
  // at design time the lists' row height stays.
  g.ChangeScale(2, 2);
  EXPECT_EQ(g.GetHeadingHeight(), 23);
  g.SetHeadingParentFont(true);
  g.DesignCopy = true;
  g.ChangeScale(2, 1);
  EXPECT_EQ(g.HeadingFont->Size(), 15);
  EXPECT_EQ(g.GetHeadingHeight(), 46);
  EXPECT_EQ(g.GetRowBarWidth(), 42);
  EXPECT_EQ(g.BaseRowHeight, 21);
  g.DesignCopy = false;
  EXPECT_MODEL_OK(g);
}

// ----- fully visible counts -----

TEST(GridFullyVisible, RowsAndColumnsThatFitWholly) {
  TtsGrid none;
  EXPECT_EQ(none.FullyVisibleRowCount(), 0);  // no window
  struct Case {
    int clientHeight;
    TtsGridLines lines;
    int rows;
  } cases[] = {{99, glBoth, 6}, {98, glBoth, 6}, {98, glVertLines, 5}, {97, glBoth, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clientHeight);
    SCOPED_TRACE(int(c.lines));
    TtsGrid g;
    g.SetScrollBars(::ssNone);
    g.SetGridLines(c.lines);
    SetUpGrid(g, 3, 10, 30, 14, 200, c.clientHeight);
    EXPECT_EQ(g.FullyVisibleRowCount(), c.rows);
  }
  // columns of 30 behind the 14-pixel row bar; a hidden one counts
  TtsGrid g;
  g.SetScrollBars(::ssNone);
  SetUpGrid(g, 5, 3, 30, 14, 105, 100);
  EXPECT_EQ(g.FullyVisibleColCount(), 3);  // 14 + 90 = 104, the last line outside
  g.Col(2)->SetVisible(false);
  EXPECT_EQ(g.FullyVisibleColCount(), 4);
}

}  // namespace
