// Closing drop-downs: presses outside a grid's windows and a lost activation
// close them, two grids are visited last-registered first, the registry is
// empty (and the watcher gone) after every close and after a grid dies with
// its drop-down open, also when a close destroys another registered grid;
// and the placement of a drop-down in the work area. A plain widget on the
// date-time host stands for the list or picker.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <memory>
#include <vector>

#include "grid_view_oracle.h"
#include "system.h"

using namespace brimo;
using namespace brimo::test;

namespace {

void Press(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
  static quint64 clock = 0;
  QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(w->mapToGlobal(QPoint(2, 2))),
                button, button, Qt::NoModifier);
  e.setTimestamp(++clock);
  QApplication::sendEvent(w, &e);
}

// Opens the grid's date-time drop-down with a plain widget on it.
QWidget* OpenDropDown(TtsBaseGrid& g) {
  DropDownHost& host = g.DateTimeDropDownHost();
  auto* content = host.findChild<QWidget*>();
  if (!content) content = new QWidget(&host);
  content->setGeometry(0, 0, 40, 40);
  host.ShowAt({0, 0}, {40, 40});
  TtsBaseGrid::InstallDropDownHooks(&g);
  return content;
}

using Grids = std::vector<TtsBaseGrid*>;

// A form holding two grids and another control.
struct DropDownForm : ::testing::Test {
  RecordingDevice device;
  QWidget form;
  TtsGrid first, second;
  QWidget other{&form};

  void SetUp() override {
    for (TtsGrid* g : {&first, &second}) {
      SetUpGrid(*g, 3, 5, 20, 10, 80, 60);
      g->setParent(&form);
    }
    second.move(100, 0);
    other.setGeometry(0, 100, 50, 20);
  }
  void TearDown() override {
    for (TtsGrid* g : {&first, &second}) g->CloseDropDowns(false);
    EXPECT_TRUE(TtsBaseGrid::DropDownGrids().empty());
    EXPECT_FALSE(TtsBaseGrid::DropDownHooksInstalled());
  }
};

}  // namespace

TEST_F(DropDownForm, PressesOnTheGridsOwnWindowsKeepItOpenOthersCloseIt) {
  QWidget onGrid(&first);  // a window on the grid, as its editor is
  struct Case {
    const char* where;
    QWidget* target;
    Qt::MouseButton button;
    bool staysOpen;
  };
  const Case cases[] = {
      {"the list", nullptr, Qt::LeftButton, true},
      {"the grid", &first, Qt::RightButton, true},
      {"a window on the grid", &onGrid, Qt::LeftButton, true},
      {"the form", &form, Qt::LeftButton, false},
      {"another control", &other, Qt::RightButton, false},
      {"a second grid", &second, Qt::LeftButton, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    QWidget* list = OpenDropDown(first);
    first.ServiceLog.clear();
    Press(c.target ? c.target : list, c.button);
    EXPECT_EQ(first.IsDateTimeDroppedDown(), c.staysOpen);
    EXPECT_EQ(TtsBaseGrid::DropDownGrids(), c.staysOpen ? Grids{&first} : Grids{});
    EXPECT_EQ(TtsBaseGrid::DropDownHooksInstalled(), c.staysOpen);
    if (!c.staysOpen) {
      EXPECT_EQ(first.ServiceLog,
                (std::vector<std::string>{"CloseDropDowns 0", "EndDateTimeDropDown"}));
    }
  }
  // a middle button press is no closing press
  OpenDropDown(first);
  Press(&other, Qt::MiddleButton);
  EXPECT_TRUE(first.IsDateTimeDroppedDown());
}

TEST_F(DropDownForm, TwoGridsAreVisitedFromTheLastRegistered) {
  OpenDropDown(first);
  OpenDropDown(second);
  Press(&second);  // the visit stops at once
  EXPECT_EQ(TtsBaseGrid::DropDownGrids(), (Grids{&first, &second}));
  Press(&first);  // closes the second on its way to the first
  EXPECT_EQ(TtsBaseGrid::DropDownGrids(), Grids{&first});
  EXPECT_FALSE(second.IsDateTimeDroppedDown());
  EXPECT_TRUE(first.IsDateTimeDroppedDown());
}

TEST_F(DropDownForm, LosingTheActivationClosesEveryDropDown) {
  OpenDropDown(first);
  OpenDropDown(second);
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(&form, &deactivate);
  EXPECT_FALSE(first.IsDateTimeDroppedDown());
  EXPECT_FALSE(second.IsDateTimeDroppedDown());
  EXPECT_TRUE(TtsBaseGrid::DropDownGrids().empty());
}

TEST_F(DropDownForm, AGridRegisteredTwiceLeavesWithOneClose) {
  OpenDropDown(first);
  TtsBaseGrid::InstallDropDownHooks(&first);
  EXPECT_EQ(TtsBaseGrid::DropDownGrids(), Grids{&first});
  first.CloseDropDowns(true);
  EXPECT_TRUE(TtsBaseGrid::DropDownGrids().empty());
  EXPECT_FALSE(TtsBaseGrid::DropDownHooksInstalled());
}

namespace {

// A grid whose close destroys another grid, as a handler may.
struct DestroyingGrid : TtsGrid {
  std::unique_ptr<TtsGrid>* victim = nullptr;
  bool CloseComboDropDown(bool, bool) override {
    if (victim) victim->reset();
    return false;
  }
};

}  // namespace

TEST(DropDownRegistry, AGridDestroyedWithItsDropDownOpenLeavesIt) {
  RecordingDevice device;
  QWidget outside;
  auto doomed = std::make_unique<TtsGrid>();
  SetUpGrid(*doomed, 2, 2, 20, 10, 60, 40);
  OpenDropDown(*doomed);
  TtsBaseGrid::InstallDropDownHooks(doomed.get());  // a second open path
  doomed.reset();
  EXPECT_TRUE(TtsBaseGrid::DropDownGrids().empty());
  EXPECT_FALSE(TtsBaseGrid::DropDownHooksInstalled());
  Press(&outside);  // nothing left to visit

  // Registered by a path that the grid's own close does not know (as a
  // combo's list grid is): destruction still takes it out.
  auto listGrid = std::make_unique<TtsGrid>();
  TtsBaseGrid::InstallDropDownHooks(listGrid.get());
  listGrid.reset();
  EXPECT_TRUE(TtsBaseGrid::DropDownGrids().empty());
  EXPECT_FALSE(TtsBaseGrid::DropDownHooksInstalled());

  // A close that destroys a grid still waiting in the same visit: the
  // destroyed grid is skipped, never used.
  auto victim = std::make_unique<TtsGrid>();
  DestroyingGrid killer;
  killer.victim = &victim;
  for (TtsBaseGrid* g :
       {static_cast<TtsBaseGrid*>(victim.get()), static_cast<TtsBaseGrid*>(&killer)}) {
    SetUpGrid(static_cast<TtsGrid&>(*g), 2, 2, 20, 10, 60, 40);
    OpenDropDown(*g);
  }
  Press(&outside);
  EXPECT_FALSE(victim);
  EXPECT_FALSE(killer.IsDateTimeDroppedDown());
  EXPECT_TRUE(TtsBaseGrid::DropDownGrids().empty());
  EXPECT_FALSE(TtsBaseGrid::DropDownHooksInstalled());
}

TEST(DropDownPlacement, StaysInTheWorkAreaOfItsScreen) {
  // A second screen to the right of a first one 1920 wide: a point that
  // would fit by the work area's size alone still has to move.
  const Rect second{1920, 0, 3840, 1040};
  const int rise = 20 - 1;  // a 20-pixel row under a 1-pixel grid line
  struct Case {
    const char* what;
    Point at;
    Size size;
    Point expected;
  } cases[] = {
      {"fits", {2000, 100}, {200, 150}, {2000, 100}},
      {"at the right edge moves left", {3700, 100}, {200, 150}, {3640, 100}},
      {"wider than the area stops at its left", {3700, 100}, {2500, 150}, {1920, 100}},
      {"at the last row opens above the cell", {2000, 1000}, {200, 150}, {2000, 1000 - rise - 150}},
      {"above would pass the top", {2000, 1000}, {200, 1030}, {2000, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TtsBaseGrid::FitIntoWorkArea(second, c.at, c.size, rise), c.expected);
  }

  // The grid's own fit: its screen's work area (here a second screen) and
  // its row height.
  auto source = std::make_unique<FixedSystemSource>();
  source->WorkArea = second;
  SystemSourceOverride onSecondScreen(std::move(source));
  RecordingDevice device;
  TtsGrid g;
  SetUpGrid(g, 2, 3, 20, 10, 60, 40);
  const Size size{100, 80};
  EXPECT_EQ(g.FitDropDownToWorkArea(1, 2, {3800, 1030}, size),
            (Point{3840 - 100, 1030 - (10 - g.HorzLineWidth) - 80}));
  EXPECT_EQ(g.CentreInWorkArea(size), (Point{1920 + (1920 - 100) / 2, (1040 - 80) / 2}));
}
