#include "Startup.h"

#include <QApplication>

#include "Main.h"
#include "Psycfrm.h"
#include "SSHolder.h"
#include "Splash.h"
#include "UnitConv.h"
#include "Unitsdlg.h"

namespace brimo {

TStartupForms StartProgram(int splashWaitMs) {
  InitUnits();
  {
    TSplashForm splash;
    ShowSplashFor(splash, splashWaitMs);
  }
  TStartupForms forms;
  // The application's forms, owned by the application object's lifetime:
  // the main window frees itself when it closes, the others with the
  // application (they have the main window as parent).
  forms.Main = new TMainForm();
  auto* units = new TUnitsDialog(forms.Main);
  units->hide();
  auto* holder = new TSSHolderForm(forms.Main);
  holder->hide();
  {
    // Never shown: opening it stamps the psychrometric record's unit system.
    TPsycDialog stamp(forms.Main, nullptr);
  }
  auto* splash2 = new TSplashForm(forms.Main);
  splash2->hide();
  forms.Main->show();
  return forms;
}

}  // namespace brimo
