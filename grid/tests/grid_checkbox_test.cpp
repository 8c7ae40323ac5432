// The check-box editor window: the toggle cycle through the values text,
// mouse and space-bar press tracking, undo, stored states outside the three
// and the pixels of the shared state bitmap and of the drawn box.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "TSEditAdapters.h"
#include "TSGridCheckBox.h"
#include "input.h"

using namespace brimo;

namespace {

struct Recorder {
  std::vector<std::string> log;
  bool cancelStart = false;
  void Bind(TtsGridControl& c) {
    c.OnStartEdit = [this](TtsGridControl*, bool& cancel) { cancel = cancelStart; };
    c.OnNavigate = [this](TtsGridControl*, uint16_t& key, int) {
      log.push_back("Navigate " + std::to_string(key));
    };
    c.OnNavigateKeyUp = [this](TtsGridControl*, uint16_t& key, int) {
      log.push_back("KeyUp " + std::to_string(key));
    };
    c.OnChar = [this](TtsGridControl*, char& key) { log.push_back("Char " + std::to_string(key)); };
    c.OnChange = [this](TtsGridControl*, bool) { log.push_back("Change"); };
    c.OnModified = [this](TtsGridControl*, bool changed, bool byUser, bool) {
      log.push_back("Modified " + std::to_string(changed) + std::to_string(byUser));
    };
    c.OnClick = [this](TtsGridControl*) { log.push_back("Click"); };
  }
};

class CheckBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    box.SetBounds(0, 0, 40, 20);
    box.Show();
    rec.Bind(box);
  }
  void TearDown() override {
    if (GetCapture() == &box) ReleaseCapture();
  }
  void Click(int x, int y) {
    box.WMLButtonDown(ssLeft, 5, 5);
    box.MouseMove(ssLeft, x, y);
    box.WMLButtonUp(0, x, y);
  }
  std::string ValueText() const {
    const Variant& v = box.GetValue();
    if (v.Type() != VarType::String) return v.ToString();
    std::string quoted(1, '\'');
    quoted.append(v.ToString()).push_back('\'');
    return quoted;
  }
  TtsGridCheckBox box;
  Recorder rec;
};

TEST_F(CheckBoxTest, TogglesThroughTheCycleOfItsSettings) {
  struct Case {
    bool allowGrayed;
    const char* values;
    std::vector<std::pair<int, std::string>> cycle;  // state and value after each click
  };
  const Case cases[] = {
      {false, "", {{1, "1"}, {0, "0"}, {1, "1"}}},
      {true, "", {{1, "1"}, {2, "2"}, {0, "0"}}},
      {true, "Yes|No|Maybe", {{1, "'Yes'"}, {2, "'Maybe'"}, {0, "'No'"}}},
      {false, "Yes|No|Maybe", {{1, "'Yes'"}, {0, "'No'"}}},
      // no grayed part: the empty grayed value reads back as grayed
      {true, "Yes|No", {{1, "'Yes'"}, {2, "''"}, {0, "'No'"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.values) + (c.allowGrayed ? " grayed" : ""));
    box.SetAllowGrayed(c.allowGrayed);
    box.CheckBoxValues = c.values;
    box.SetValue(Variant::FromInteger(0));
    for (const auto& [state, value] : c.cycle) {
      Click(5, 5);
      EXPECT_EQ(box.State, state);
      EXPECT_EQ(ValueText(), value);
    }
  }
}

TEST_F(CheckBoxTest, MousePressIsTrackedAndOnlyAReleaseOverTheBoxToggles) {
  box.WMLButtonDown(ssLeft, 5, 5);
  EXPECT_TRUE(box.MouseTracking);
  EXPECT_TRUE(box.PressedLook);
  box.MouseMove(ssLeft, 60, 5);
  EXPECT_FALSE(box.PressedLook);
  rec.log.clear();
  box.WMLButtonUp(0, 60, 5);
  EXPECT_EQ(box.State, cbUnchecked);
  EXPECT_EQ(rec.log, std::vector<std::string>{"Click"});
  EXPECT_NE(GetCapture(), &box);

  // out and back in (the 3 pixels left of the window count) toggles once
  box.WMLButtonDown(ssLeft, 5, 5);
  box.MouseMove(ssLeft, 5, 30);
  box.MouseMove(ssLeft, -3, 5);
  EXPECT_TRUE(box.PressedLook);
  rec.log.clear();
  box.WMLButtonUp(0, -3, 5);
  EXPECT_EQ(box.State, cbChecked);
  EXPECT_FALSE(box.PressedLook);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"Change", "Modified 11", "Click"}));

  // a refused edit tracks nothing and changes nothing
  rec.cancelStart = true;
  rec.log.clear();
  box.WMLButtonDown(ssLeft, 5, 5);
  EXPECT_FALSE(box.MouseTracking);
  EXPECT_FALSE(box.PressedLook);
  box.WMLButtonUp(0, 5, 5);
  EXPECT_EQ(box.State, cbChecked);
  EXPECT_EQ(rec.log, std::vector<std::string>{"Click"});
}

TEST_F(CheckBoxTest, SpaceTogglesOnReleaseAndSwallowsKeysWhileHeld) {
  box.WMChar(' ');
  EXPECT_TRUE(box.SpacePressed);
  EXPECT_EQ(box.State, cbUnchecked);
  box.WMChar('a');
  box.WMKeyDown(VK_DOWN, 0);
  EXPECT_TRUE(rec.log.empty());
  box.WMKeyUp(VK_SPACE, 0);
  EXPECT_EQ(box.State, cbChecked);
  EXPECT_FALSE(box.SpacePressed);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"Click", "KeyUp 32", "Change", "Modified 11"}));

  // refused: nothing toggles, and keys typed until the space comes up are swallowed
  rec.cancelStart = true;
  rec.log.clear();
  box.WMChar(' ');
  EXPECT_TRUE(box.SpaceRefused);
  box.WMChar('b');
  box.WMKeyUp(VK_SPACE, 0);
  EXPECT_FALSE(box.SpaceRefused);
  EXPECT_EQ(box.State, cbChecked);
  EXPECT_EQ(rec.log, std::vector<std::string>{"KeyUp 32"});
}

TEST_F(CheckBoxTest, EscapeRestoresTheValueBeforeTheFirstToggleThenGoesToTheGrid) {
  box.SetAllowGrayed(true);
  box.CheckBoxValues = "Yes|No|Maybe";
  box.SetValue(Variant::FromString("No"));
  Click(5, 5);
  Click(5, 5);
  EXPECT_EQ(ValueText(), "'Maybe'");
  rec.log.clear();
  box.WMKeyDown(VK_ESCAPE, 0);
  EXPECT_EQ(ValueText(), "'No'");
  EXPECT_EQ(box.State, cbUnchecked);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"Change", "Modified 00", "Change"}));
  rec.log.clear();
  box.WMKeyDown(VK_ESCAPE, 0);
  EXPECT_EQ(rec.log, std::vector<std::string>{"Navigate 27"});
  // Ctrl+Z undoes as Esc does
  Click(5, 5);
  box.WMKeyDown('Z', ssCtrl);
  EXPECT_EQ(ValueText(), "'No'");
}

TEST_F(CheckBoxTest, StoredStatesOutsideTheThreeCountAsGrayed) {
  Bitmap grayed(40, 20), odd(40, 20);
  box.SetValue(Variant::FromInteger(2));
  box.DrawCheckBox(grayed.GetCanvas(), {0, 0, 40, 20}, false);
  for (int stored : {5, -1, 255}) {
    SCOPED_TRACE(stored);
    box.SetValue(Variant::FromInteger(stored));
    EXPECT_EQ(box.State, cbGrayed);
    for (bool pressed : {false, true}) {
      CopyMode mode;
      Rect src;
      const Bitmap& b = box.GetCheckBitmap(stored, mode, pressed, src);
      EXPECT_EQ(src.Top, TtsGridCheckBox::CellSize * box.GrayedCell);
      EXPECT_LE(src.Bottom, b.Height());
    }
    box.DrawCheckBox(odd.GetCanvas(), {0, 0, 40, 20}, false);
    EXPECT_EQ(odd.Image(), grayed.Image());
    // the next click leaves grayed for unchecked
    Click(5, 5);
    EXPECT_EQ(box.State, cbUnchecked);
  }
}

TEST_F(CheckBoxTest, SetValueWithTheUncheckedTextShowsTheEmptyBox) {
  box.CheckBoxValues = "On|Off";
  box.SetValue(Variant::FromString("off"));
  EXPECT_EQ(box.State, cbUnchecked);
}

// Pixels of the shared bitmap: cell n at rows 13n..13n+12.
TEST(CheckBoxBitmap, CellsHoldTheirLooks) {
  const Bitmap& b = TtsGridCheckBox::StateBitmap();
  ASSERT_EQ(b.Width(), 13);
  ASSERT_EQ(b.Height(), 234);
  auto px = [&](int cell, int x, int y) {
    return Color::ToQColor(Color::FromQColor(b.Image().pixelColor(x, cell * 13 + y))).rgb() &
           0xFFFFFF;
  };
  constexpr unsigned white = 0xFFFFFF, black = 0, light = 0xC0C0C0;
  // check style: a black mark on white when checked, white when unchecked
  EXPECT_EQ(px(3, 3, 5), black);   // start of the mark (interior 1, 3)
  EXPECT_EQ(px(3, 10, 2), white);  // corner away from the mark
  for (int y = 2; y < 11; ++y)
    for (int x = 2; x < 11; ++x) ASSERT_EQ(px(4, x, y), white) << x << "," << y;
  // grayed check: light grey hatch, grey mark
  EXPECT_EQ(px(5, 2, 2), light);
  EXPECT_EQ(px(5, 3, 5), 0x808080u);
  // cross: the centre black when checked; grayed hatch every second pixel
  EXPECT_EQ(px(0, 6, 6), black);
  EXPECT_EQ(px(2, 4, 4), black);
  EXPECT_EQ(px(2, 5, 4), white);
  // pressed unchecked: light grey for white inside
  EXPECT_EQ(px(4 + 9, 6, 6), light);
  // flat checked: the one-pixel X, white off it
  EXPECT_EQ(px(6, 6, 6), black);
  EXPECT_EQ(px(6, 6, 3), white);
}

TEST_F(CheckBoxTest, FlatBoxTakesTheCellColourOthersKeepWhite) {
  constexpr TColor cellColor = 0x00FFFF;  // yellow
  for (TtsCheckBoxStyle style : {stFlat, stCheck, stCross}) {
    SCOPED_TRACE(static_cast<int>(style));
    box.SetCheckBoxStyle(style);
    box.SetValue(Variant::FromInteger(0));
    Bitmap target(40, 20);
    Canvas& c = target.GetCanvas();
    c.GetBrush().Color = cellColor;
    box.DrawCheckBox(c, {0, 0, 40, 20}, false);
    // box at ((40 - 13) / 2 - 1, (20 - 13) / 2 + 1) = (12, 4); its centre
    const TColor centre = c.GetPixel(12 + 6, 4 + 6);
    EXPECT_EQ(centre, style == stFlat ? cellColor : brimo::clWhite);
    EXPECT_EQ(c.GetPixel(2, 10), cellColor);
  }
}

TEST(CheckBoxAdapter, PaintsTheBoxAtTheCellPositionGivenAndDropsThePressOnRelease) {
  TtsCheckGridControl a(nullptr);
  a.SetValue(Variant::FromInteger(1));
  Bitmap target(60, 40);
  Canvas& c = target.GetCanvas();
  c.GetBrush().Color = brimo::clWhite;
  a.PaintCell(c, 20, {0, 0, 40, 30}, 0, 10, false);
  // the box drawn in (0, 10, 40, 30) sits at (12, 14): the check mark starts at interior (1, 3)
  EXPECT_EQ(c.GetPixel(12 + 3, 14 + 5), brimo::clBlack);
  a.Check().PressedLook = true;
  a.SetMouseCapture(false);
  EXPECT_FALSE(a.Check().PressedLook);
}

}  // namespace
