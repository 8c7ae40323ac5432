// Scroll-bar unit, system unit and input unit.
#include <gtest/gtest.h>
#include <vector>
#include "control.h"
#include "input.h"
#include "scrollbar.h"
#include "system.h"

using namespace brimo;

namespace {
struct ScrollCall {
  ScrollBarKind Bar;
  ScrollCode Code;
  int Pos;
};
class ScrollWindow : public WinControl {
 public:
  std::vector<ScrollCall> Calls;
  int Sizes = 0;
  void WMVScroll(ScrollCode c, int pos) override { Calls.push_back({SB_VERT, c, pos}); }
  void WMHScroll(ScrollCode c, int pos) override { Calls.push_back({SB_HORZ, c, pos}); }
  void WMSize() override { ++Sizes; }
};
}  // namespace

TEST(ScrollBarUnit, PositionIsClampedToTheLastPage) {
  ScrollWindow w;
  ScrollBarUnit& bars = w.ScrollBars();
  bars.SetScrollInfo(SB_VERT, ScrollInfo{1, 10, 4, 50});
  EXPECT_EQ(bars.GetScrollPos(SB_VERT), 7);  // positions 7..10 make the last page of 4
  bars.SetScrollPos(SB_VERT, -3);
  EXPECT_EQ(bars.GetScrollPos(SB_VERT), 1);
  bars.SetScrollInfo(SB_HORZ, ScrollInfo{0, 32767, 1, 16384});
  EXPECT_EQ(bars.GetScrollPos(SB_HORZ), 16384);
  EXPECT_EQ(bars.SetInfoCount(), 2);
  // the Qt bar's range ends at the last thumb position
  auto* q = dynamic_cast<QtScrollBarUnit*>(&bars);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->Bar(SB_VERT)->maximum(), 7);
  EXPECT_EQ(q->Bar(SB_VERT)->pageStep(), 4);
}

TEST(ScrollBarUnit, ShownBarsNarrowTheClientAreaAndDisabledBarsStay) {
  ScrollWindow w;
  w.SetBounds(0, 0, 200, 100);
  ScrollBarUnit& bars = w.ScrollBars();
  int sizesBefore = w.Sizes;
  bars.ShowScrollBar(SB_VERT, true);
  EXPECT_EQ(w.ClientWidth(), 200 - bars.Thickness(SB_VERT));
  EXPECT_EQ(w.ClientHeight(), 100);
  EXPECT_GT(w.Sizes, sizesBefore);  // the window hears of its new client size
  bars.EnableScrollBar(SB_VERT, ESB_DISABLE_BOTH);
  EXPECT_TRUE(bars.IsShown(SB_VERT));
  EXPECT_FALSE(bars.IsEnabled(SB_VERT));
  bars.ShowScrollBar(SB_VERT, false);
  EXPECT_EQ(w.ClientWidth(), 200);
}

TEST(ScrollBarUnit, ActionsBecomeScrollCodesAndTheWindowDecidesThePosition) {
  ScrollWindow w;
  auto* q = dynamic_cast<QtScrollBarUnit*>(&w.ScrollBars());
  ASSERT_NE(q, nullptr);
  q->SetScrollInfo(SB_VERT, ScrollInfo{1, 100, 10, 5});
  const struct {
    QAbstractSlider::SliderAction Action;
    ScrollCode Code;
  } cases[] = {{QAbstractSlider::SliderSingleStepSub, SB_LINEUP},
               {QAbstractSlider::SliderSingleStepAdd, SB_LINEDOWN},
               {QAbstractSlider::SliderPageStepSub, SB_PAGEUP},
               {QAbstractSlider::SliderPageStepAdd, SB_PAGEDOWN},
               {QAbstractSlider::SliderToMinimum, SB_TOP},
               {QAbstractSlider::SliderToMaximum, SB_BOTTOM}};
  for (const auto& c : cases) {
    w.Calls.clear();
    q->Bar(SB_VERT)->triggerAction(c.Action);
    ASSERT_EQ(w.Calls.size(), 1u) << c.Code;
    EXPECT_EQ(w.Calls[0].Bar, SB_VERT);
    EXPECT_EQ(w.Calls[0].Code, c.Code);
    EXPECT_EQ(q->Bar(SB_VERT)->value(), 5) << "the bar keeps its position until the window sets it";
  }
}

TEST(SystemUnit, ATestSourceAnswersUntilItsGuardEnds) {
  WinControl w;
  w.SetBounds(0, 0, 50, 50);
  auto fixed = std::make_unique<FixedSystemSource>();
  fixed->Cursor = Point{1234, 567};
  fixed->WheelLines = 7;
  Point screenOfOrigin;
  {
    QPoint g = w.mapToGlobal(QPoint(0, 0));
    screenOfOrigin = Point{g.x(), g.y()};
    SystemSourceOverride guard(std::move(fixed));
    EXPECT_EQ(System().WheelScrollLines(), 7);
    EXPECT_EQ(System().ScreenAt(Point{5, 5}), (Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(System().Metric(SM_CXVSCROLL), 16);
    EXPECT_EQ(w.CursorPosClient(), (Point{1234 - screenOfOrigin.X, 567 - screenOfOrigin.Y}));
  }
  EXPECT_EQ(dynamic_cast<const FixedSystemSource*>(&System()), nullptr);
  EXPECT_FALSE(System().ScreenAt(Point{0, 0}).IsEmpty());
}

TEST(InputUnit, KeysShiftStatesAndTicks) {
  const struct {
    int Qt;
    uint16_t Vk;
  } keys[] = {{Qt::Key_A, 'A'},
              {Qt::Key_7, '7'},
              {Qt::Key_F1, VK_F1},
              {Qt::Key_F12, VK_F1 + 11},
              {Qt::Key_Escape, VK_ESCAPE},
              {Qt::Key_Enter, VK_RETURN},
              {Qt::Key_PageDown, VK_NEXT},
              {Qt::Key_Home, VK_HOME},
              {Qt::Key_Down, VK_DOWN},
              {Qt::Key_Backtab, VK_TAB},
              {Qt::Key_Delete, VK_DELETE},
              {Qt::Key_Eacute, VK_NONE}};
  for (const auto& k : keys) EXPECT_EQ(VirtualKeyFromQt(k.Qt), k.Vk) << k.Qt;

  EXPECT_EQ(ShiftStateFromQt(Qt::ShiftModifier | Qt::ControlModifier, Qt::LeftButton),
            ssShift | ssCtrl | ssLeft);
  EXPECT_EQ(ShiftStateFromQt(Qt::AltModifier, Qt::RightButton | Qt::MiddleButton),
            ssAlt | ssRight | ssMiddle);
  EXPECT_EQ(ShiftStateFromQt(Qt::NoModifier, Qt::NoButton), 0);

  uint32_t a = GetTickCount(), b = GetTickCount();
  EXPECT_LE(a, b);
  SetTickSource([] { return 4242u; });
  EXPECT_EQ(GetTickCount(), 4242u);
  SetTickSource(nullptr);
  EXPECT_GE(GetTickCount(), b);
  EXPECT_GT(DoubleClickTime(), 0);
}

// A second press counts as a double click only with the same button, in
// time and near the first; the press after a double click starts over.
TEST(InputUnit, DoubleClicksByTimeButtonAndDistance) {
  uint32_t now = 1000;
  SetTickSource([&now] { return now; });
  const uint32_t window = uint32_t(DoubleClickTime());
  const int slop = DoubleClickTracker::kDoubleClickSlop;
  const struct {
    const char* Name;
    uint32_t Later;
    int Button, Dx, Dy;
    bool Double;
  } cases[] = {
      {"in time, same place", window, 0, 0, 0, true},
      {"too late", window + 1, 0, 0, 0, false},
      {"other button", 10, 1, 0, 0, false},
      {"just near enough", 10, 0, slop, -slop, true},
      {"too far", 10, 0, slop + 1, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    DoubleClickTracker t;
    EXPECT_FALSE(t.Press(0, 50, 50));
    now += c.Later;
    EXPECT_EQ(t.Press(c.Button, 50 + c.Dx, 50 + c.Dy), c.Double);
    now += 1;
    EXPECT_EQ(t.Press(c.Button, 50 + c.Dx, 50 + c.Dy), !c.Double);  // a third starts over
  }
  SetTickSource(nullptr);
}
