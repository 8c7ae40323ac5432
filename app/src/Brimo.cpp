// The desktop program Brimo.
#include "Help.h"
#include "Main.h"
#include "Startup.h"

int main(int argc, char** argv) {
  brimo::TApplication app(argc, argv);
  app.setApplicationName("Brimo");
  app.setApplicationVersion(BRIMO_VERSION);
  brimo::THelpSession help(app.arguments());
  brimo::StartProgram(1500);
  return app.exec();
}
