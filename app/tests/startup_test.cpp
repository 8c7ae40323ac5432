// The start-up order behind the splash window.
#include <gtest/gtest.h>

#include <QApplication>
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
