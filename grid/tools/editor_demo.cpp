// The grid's in-place text editor in a small window, to look at and type
// into by hand: a one-line editor (left aligned, with a "##-##-####" picture
// mask and at most 10 characters) and a word-wrapped one below it. Tab moves
// between them; the events the editors raise are written to standard output.
#include <QWidget>
#include <cstdio>
#include "TSGridEditBox.h"
#include "TSMask.h"
#include "application.h"

int main(int argc, char** argv) {
  brimo::Application app(argc, argv);
  QWidget window;
  window.setWindowTitle("Editor");
  window.resize(320, 130);
  brimo::TtsSimpleMaskDefs masks(nullptr);
  masks.AddMask("date", "##-##-####");

  TtsGridEditBox line(&window), wrapped(&window);
  for (TtsGridEditBox* e : {&line, &wrapped}) {
    e->Color = brimo::clWindow;
    e->WindowFont.SetName("DejaVu Sans");
    e->WindowFont.SetSize(11);
    e->OnChange = [](TtsGridControl*, bool value) {
      std::printf("change %s\n", value ? "value" : "selection");
    };
    e->OnNavigate = [](TtsGridControl*, uint16_t& key, int) {
      std::printf("to the grid: key %u\n", unsigned(key));
    };
    e->WantTabs = false;
  }
  line.WordWrap = wwOff;
  line.SetMaskDefs(&masks);
  line.SetMaskName("date");
  line.SetMaxLength(10);
  line.SetBounds(10, 10, 300, 22);
  wrapped.SetBounds(10, 42, 300, 78);
  wrapped.SetText("Wrapped text: a longer line that the editor breaks at blanks.");
  line.HandleNeeded();
  wrapped.HandleNeeded();
  line.Show();
  wrapped.Show();
  window.show();
  // without a window manager nothing activates the window by itself
  window.activateWindow();
  line.SetFocus();
  std::fflush(stdout);
  return app.exec();
}
