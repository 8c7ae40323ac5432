// The one application object of the benchmark binary (offscreen unless a
// platform is chosen), shared by every benchmark that needs widgets.
#pragma once
#include <QApplication>

inline QApplication& BenchApp() {
  static int argc = 1;
  static char name[] = "brimo_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}
