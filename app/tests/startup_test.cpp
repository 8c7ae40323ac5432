// The start-up order behind the splash window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTemporaryDir>

#include "Main.h"
#include "SSHolder.h"
#include "Splash.h"
#include "Startup.h"
#include "UnitConv.h"
#include "Unitsdlg.h"

using namespace brimo;

TEST(Startup, FormsInOrderAndTheFirstTableShown) {
  QTemporaryDir prog, cfg;
  TMainForm::ProgramFolderOverride = prog.path();
  TMainForm::ConfigFolderOverride = cfg.path();
  CurrentUnits = 2;
  TStartupForms forms = StartProgram(0);
  QPointer<TMainForm> main = forms.Main;
  ASSERT_TRUE(main);
  EXPECT_EQ(MainForm, main.data());
  EXPECT_TRUE(main->isVisible());
  EXPECT_EQ(CurrentUnits, 1);  // 3 while the units start, then the settings' default
  // No splash is left on screen; the second splash, the units dialog and
  // the holder window exist hidden.
  int splashes = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (dynamic_cast<TSplashForm*>(w)) {
      ++splashes;
      EXPECT_FALSE(w->isVisible());
    }
  }
  EXPECT_EQ(splashes, 1);
  ASSERT_NE(SSHolderForm, nullptr);
  EXPECT_FALSE(SSHolderForm->isVisible());
  int unitsDialogs = 0;
  for (QObject* o : main->children())
    if (auto* d = dynamic_cast<TUnitsDialog*>(o)) {
      ++unitsDialogs;
      EXPECT_FALSE(d->isVisible());
    }
  EXPECT_EQ(unitsDialogs, 1);
  EXPECT_NE(main->TableWindow, nullptr);
  main->close();
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(main.isNull());
  EXPECT_EQ(SSHolderForm, nullptr);  // freed with the main window
  TMainForm::ProgramFolderOverride.clear();
  TMainForm::ConfigFolderOverride.clear();
}

// The splash window is painted at once, then kept on screen for its wait,
// which sleeps in the event loop rather than blocking it.
TEST(Startup, SplashPaintsBeforeItsWait) {
  struct PaintWatch : QObject {
    QElapsedTimer clock;
    qint64 firstPaint = -1;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint && paints++ == 0) firstPaint = clock.elapsed();
      return false;
    }
  } watch;
  TSplashForm splash;
  splash.installEventFilter(&watch);
  watch.clock.start();
  constexpr int kWaitMs = 400;
  ShowSplashFor(splash, kWaitMs);
  const qint64 waited = watch.clock.elapsed();
  EXPECT_TRUE(splash.isVisible());
  EXPECT_GE(watch.paints, 1);
  EXPECT_GE(watch.firstPaint, 0);
  RecordProperty("FirstPaintMs", int(watch.firstPaint));
  RecordProperty("WaitedMs", int(waited));
  EXPECT_LT(watch.firstPaint, kWaitMs / 2);
  EXPECT_GE(waited, kWaitMs - 5);
  EXPECT_LT(waited, kWaitMs + 1000);
}
