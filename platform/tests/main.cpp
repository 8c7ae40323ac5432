// Test entry: a QApplication exists for every test (fonts, images, widgets).
#include <QApplication>
#include <gtest/gtest.h>

#include "file_conditions.h"

int main(int argc, char** argv) {
  const file_conditions::Folder runtime;  // outlives the application
  file_conditions::KeepQtRuntimeFilesIn(runtime);
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                  : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
