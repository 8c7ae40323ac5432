// The grid's text editor: created with the grid, parented once the grid's
// window exists, its events reaching the grid's editor handlers, and the
// data model's requests (mask, maximum length, show and hide) reaching it.
#include <gtest/gtest.h>
#include "TSEditAdapters.h"
#include "grid_view_oracle.h"

using namespace brimo;
using brimo::test::RecordingDevice;

namespace {

struct GridEditor : ::testing::Test {
  RecordingDevice device;
  TtsGrid g;
  void SetUp() override {
    brimo::test::SetUpGrid(g, 3, 3, 60, 17, 300, 120);
    g.SetCellValue(1, 1, Variant::FromString("abc"));
    g.SetCurrentDataCell(1, 1);
  }
  TtsGridEditBox& Box() { return g.EditControl->Edit(); }
  void StartEditing() {
    ASSERT_TRUE(g.CurrentCell->TryStartEdit());
    g.ShowEditor();
  }
};

TEST_F(GridEditor, AdaptersAreCreatedParkedAndParentedWithTheWindow) {
  TtsGrid fresh;
  ASSERT_TRUE(fresh.EditControl);
  EXPECT_EQ(fresh.EditControl->GetTop(), -2) << "parked above the client area";
  EXPECT_EQ(fresh.EditControl->GetParent(), nullptr);
  fresh.HandleNeeded();
  EXPECT_EQ(fresh.EditControl->GetParent(), &fresh);
  EXPECT_EQ(Box().TextOffset, 3);
  EXPECT_FALSE(g.DefaultControls[0]->GetHandle());
  EXPECT_EQ(g.ActiveControl(), g.EditControl.get());
  // one control per kind: pictures the first default control, the rest the second
  EXPECT_EQ(g.GetEditControl(ctText), g.EditControl.get());
  EXPECT_EQ(g.GetEditControl(ctCheck), g.CheckControl.get());
  EXPECT_EQ(g.GetEditControl(ctPicture), g.DefaultControls[0].get());
  EXPECT_EQ(g.GetEditControl(ctNone), g.DefaultControls[1].get());
}

TEST_F(GridEditor, EditModeShowsTheEditorOverTheCellAndTypingReachesTheStore) {
  g.ShowEditor();
  EXPECT_FALSE(g.EditControl->GetVisible()) << "not in edit mode";
  StartEditing();
  ASSERT_TRUE(g.EditControl->GetVisible());
  Rect cell = g.GetCellRect(g.CurCol, g.CurRow);
  EXPECT_EQ(g.EditControl->GetLeft(), cell.Left + 3);
  EXPECT_EQ(g.EditControl->GetTop(), cell.Top);
  EXPECT_EQ(Box().Text, "abc");
  Box().SelectAll();
  for (char c : std::string("xy")) Box().WMChar(c);
  EXPECT_EQ(g.CellValue(1, 1).ToString(), "xy");
  EXPECT_TRUE(g.CellEditPending);
  g.HideEditor(heNormal);
  EXPECT_FALSE(g.EditControl->GetVisible());
}

TEST_F(GridEditor, ReadOnlyColumnsAndTheGridsMaskAndLengthApply) {
  TtsSimpleMaskDefs defs(nullptr);
  defs.AddMask("two", "##");
  g.SetMaskDefs(&defs);
  g.Col(1)->SetMaskName("two");
  StartEditing();
  EXPECT_EQ(Box().MaskName, "two");
  Box().SetText("");
  Box().WMChar('a');
  Box().WMChar('1');
  EXPECT_EQ(Box().Text, "1");
  g.Col(1)->SetMaxLength(1);
  EXPECT_EQ(Box().MaxLength, 1);
  Box().WMChar('2');
  EXPECT_EQ(Box().Text, "1");
  g.SkipReadOnly = false;  // the current cell stays in the read-only column
  g.Col(1)->SetReadOnly(true);
  Box().SelectAll();
  Box().WMChar('5');
  EXPECT_EQ(Box().Text, "1") << "a read-only column refuses the edit";
}

TEST_F(GridEditor, EscapeIsWantedOnlyWhileAnEditRuns) {
  bool want = true;
  g.EditorWantKey(27, want);
  EXPECT_FALSE(want);
  g.EditorWantKey('A', want);
  EXPECT_TRUE(want);
  StartEditing();
  g.EditorWantKey(27, want);
  EXPECT_TRUE(want);
}

}  // namespace
