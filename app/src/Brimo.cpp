// The desktop program Brimo.
#include "Help.h"
#include "Main.h"
#include "Startup.h"
#include <csignal>

int main(int argc, char** argv) {
  // A file-size limit (ulimit -f) would end the program at the first write
  // past it, unsaved work lost; ignored, that write fails and the save
  // reports it like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  brimo::TApplication app(argc, argv);
  app.setApplicationName("Brimo");
  app.setApplicationVersion(BRIMO_VERSION);
  brimo::THelpSession help(app.arguments());
  brimo::StartProgram(1500);
  return app.exec();
}
