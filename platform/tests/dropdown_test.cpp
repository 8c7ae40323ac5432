// The drop-down host and watcher: presses reported once with the widget that
// got them (not again for the copies handed to parents), deactivation
// reported, and the host shown without taking the activation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <vector>

#include "dropdown.h"

using namespace brimo;

namespace {

// Sends a press as the window system would deliver it to a widget.
void Press(QWidget* w, Qt::MouseButton button, QPoint at = {2, 2}, quint64 time = 1) {
  QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), QPointF(w->mapToGlobal(at)), button, button,
                Qt::NoModifier);
  e.setTimestamp(time);
  QApplication::sendEvent(w, &e);
}

// A child that ignores presses, so Qt hands the press on to its parent.
struct IgnoringChild : QWidget {
  using QWidget::QWidget;
  void mousePressEvent(QMouseEvent* e) override { e->ignore(); }
};

struct Watched : ::testing::Test {
  std::vector<QWidget*> pressed;
  int deactivations = 0;
  DropDownWatcher watcher{[this](QWidget* w) { pressed.push_back(w); },
                          [this] { ++deactivations; }};
};

}  // namespace

TEST_F(Watched, LeftAndRightPressesAreReportedOnceWithTheirReceiver) {
  QWidget form;
  auto* child = new IgnoringChild(&form);
  form.resize(100, 100);
  child->setGeometry(10, 10, 20, 20);
  Press(child, Qt::LeftButton, {2, 2}, 10);
  Press(&form, Qt::RightButton, {50, 50}, 20);
  Press(&form, Qt::MiddleButton, {50, 50}, 30);
  // the ignored press reached the form as well, but is one press
  EXPECT_EQ(pressed, (std::vector<QWidget*>{child, &form}));
  // the same spot pressed again later is a new press
  Press(child, Qt::LeftButton, {2, 2}, 40);
  EXPECT_EQ(pressed.size(), 3u);
}

TEST_F(Watched, DeactivationOfATopLevelWindowIsReportedAndPressesStillArrive) {
  QWidget form;
  QWidget child(&form);
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(&child, &deactivate);  // not a top-level window
  EXPECT_EQ(deactivations, 0);
  QApplication::sendEvent(&form, &deactivate);
  EXPECT_EQ(deactivations, 1);

  struct Counting : QWidget {
    int presses = 0;
    void mousePressEvent(QMouseEvent*) override { ++presses; }
  } target;
  Press(&target, Qt::LeftButton);
  EXPECT_EQ(target.presses, 1);  // the watcher never swallows the press
}

TEST(DropDownWatcherLife, AGoneWatcherReportsNothing) {
  int calls = 0;
  {
    DropDownWatcher w([&](QWidget*) { ++calls; }, [&] { ++calls; });
  }
  QWidget form;
  Press(&form, Qt::LeftButton);
  EXPECT_EQ(calls, 0);
}

TEST(DropDownHostWindow, ShowsWithoutTakingTheActivationFromTheOwnersForm) {
  QWidget form;
  form.setGeometry(50, 50, 200, 100);
  form.show();
  form.activateWindow();
  QApplication::setActiveWindow(&form);
  ASSERT_EQ(QApplication::activeWindow(), &form);

  DropDownHost host(&form);
  host.ShowAt({60, 150}, {80, 40});
  QApplication::processEvents();
  EXPECT_TRUE(host.isVisible());
  EXPECT_TRUE(host.isWindow());
  EXPECT_EQ(host.geometry(), QRect(60, 150, 80, 40));
  EXPECT_EQ(QApplication::activeWindow(), &form);
  EXPECT_EQ(host.Owner(), &form);
}
