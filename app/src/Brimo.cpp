// The desktop program Brimo.
#include "Main.h"
#include "Startup.h"

int main(int argc, char** argv) {
  brimo::TApplication app(argc, argv);
  app.setApplicationName("Brimo");
  app.setApplicationVersion(BRIMO_VERSION);
  brimo::StartProgram(1500);
  return app.exec();
}
