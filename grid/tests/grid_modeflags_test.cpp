// The editor, focus, read-only, tab, button-look and row-bar flags: what
// each setter changes and shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TSEditAdapters.h"
#include "grid_view_oracle.h"

using brimo::test::RecordingDevice;
using brimo::test::SetUpGrid;
using brimo::test::SurfaceMatchesRepaint;

namespace {

struct ModeFlags : ::testing::Test {
  RecordingDevice device;
  TtsGrid g;
  void SetUp() override {
    SetUpGrid(g, 4, 8, 30, 20, 140, 120);
    g.Invalidate();
    g.Update();
    g.ServiceLog.clear();
  }
  bool Logged(const std::string& s) const {
    return std::find(g.ServiceLog.begin(), g.ServiceLog.end(), s) != g.ServiceLog.end();
  }
  // The black pixels of the current row's row-bar cell.
  int BlackInRowBar(int displayRow) {
    int top = 15 + (displayRow - 1) * 20, n = 0;
    for (int y = top + 1; y < top + 19; ++y)
      for (int x = 1; x < 13; ++x) n += (g.Surface().pixel(x, y) & 0xFFFFFF) == 0;
    return n;
  }
};

TEST_F(ModeFlags, RowChangedIndicatorOffForgetsTheMarksAndTheCurrentRowShowsTheArrow) {
  g.SetCurrentDisplayCell(1, 2);
  g.SetRowChanged(2, true);
  g.SetRowChanged(5, true);
  g.InvalidateCell(0, 2);
  g.Update();
  const int changedPixels = BlackInRowBar(2);
  for (TtsRowChangedIndicator mode : {riOff, riAutoReset}) {
    g.SetRowChangedIndicator(riOn);
    g.SetRowChanged(2, true);
    g.SetRowChanged(5, true);
    g.SetRowChangedIndicator(mode);
    EXPECT_FALSE(g.GetRowChanged(2));
    EXPECT_FALSE(g.GetRowChanged(5));
    g.Update();
    EXPECT_NE(BlackInRowBar(2), changedPixels) << "the changed picture went away";
    EXPECT_TRUE(SurfaceMatchesRepaint(g));
  }
  g.SetRowChangedIndicator(riOn);
  EXPECT_FALSE(g.GetRowChanged(2));  // back on, the marks stay forgotten
}

TEST_F(ModeFlags, SkipReadOnlyMovesTheCurrentColumnOffAReadOnlyOne) {
  g.SetSkipReadOnly(false);
  g.Col(2)->SetReadOnly(true);
  g.SetCurrentDisplayCell(2, 3);
  g.SetSkipReadOnly(true);
  EXPECT_EQ(g.CurCol, 3);
  EXPECT_EQ(g.CurRow, 3);
  g.Update();
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
}

TEST_F(ModeFlags, AlwaysShowEditorSetsTheEditModeUnlessAnEditRuns) {
  g.SetAlwaysShowEditor(false);
  EXPECT_FALSE(g.CurrentCell->EditMode);
  // the editor is shown again only when the edit mode changes
  for (bool on : {true, false}) {
    g.ServiceLog.clear();
    g.SetAlwaysShowEditor(on);
    EXPECT_EQ(g.CurrentCell->EditMode, on);
    EXPECT_TRUE(Logged("RefreshEditor")) << on;
  }
  g.SetAlwaysShowEditor(true);
  g.CellEditPending = true;
  g.SetAlwaysShowEditor(false);
  EXPECT_FALSE(g.AlwaysShowEditor);
  EXPECT_TRUE(g.CurrentCell->EditMode);  // the running edit keeps it
}

TEST_F(ModeFlags, AlwaysShowFocusShowsTheMarkOnAGridWithoutFocus) {
  ASSERT_FALSE(g.hasFocus());
  QImage before = g.Surface().copy();
  g.SetAlwaysShowFocus(true);
  g.Update();
  EXPECT_TRUE(Logged("RefreshEditor"));
  EXPECT_NE(g.Surface(), before);
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
  g.SetAlwaysShowFocus(false);
  g.Update();
  EXPECT_EQ(g.Surface(), before);
}

// The tab flag reaches the editor; the button look and the row-bar
// indicator show at the next paint without a repaint asked for.
TEST_F(ModeFlags, TabsButtonLookAndRowBarIndicatorTakeEffectAtOnce) {
  g.SetCurrentDisplayCell(1, 2);
  g.Col(2)->SetButtonType(btNormal);
  g.Update();
  for (bool on : {false, true}) {
    g.SetWantTabs(on);
    EXPECT_EQ(g.ActiveControl()->GetWantTabs(), on);
  }
  const QImage flat = g.Surface().copy();
  g.SetFlatButtons(false);
  g.Update();
  EXPECT_NE(g.Surface(), flat) << "raised buttons";
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
  const int arrow = BlackInRowBar(2);
  g.SetRowBarIndicator(false);
  g.Update();
  EXPECT_LT(BlackInRowBar(2), arrow) << "the current-row arrow went away";
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
}

}  // namespace
