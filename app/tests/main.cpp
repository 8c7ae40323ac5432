// Test entry: one application object for every test, offscreen unless the
// caller chose a platform (so the suite runs by hand without a display).
#include <gtest/gtest.h>

#include "Main.h"
#include "file_conditions.h"

int main(int argc, char** argv) {
  const file_conditions::Folder runtime;  // outlives the application
  file_conditions::KeepQtRuntimeFilesIn(runtime);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  brimo::TApplication app(argc, argv);
  app.setApplicationName("Brimo");
  return RUN_ALL_TESTS();
}
