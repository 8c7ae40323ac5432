// The program's start-up: the splash window, then the application forms in
// their order.
#pragma once

namespace brimo {

class TMainForm;

struct TStartupForms {
  TMainForm* Main = nullptr;
};

// Shows the splash window, repaints it, waits splashWaitMs, frees it; then
// creates the main window, a units dialog that is never shown, the hidden
// results holder window and a second, hidden splash window, and shows the
// main window.
TStartupForms StartProgram(int splashWaitMs);

}  // namespace brimo
