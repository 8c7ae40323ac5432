// The benchmark binary's entry: the application object is made before the
// first benchmark and destroyed after the last, once every object the
// benchmarks kept is gone, so no Qt object outlives it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench_app.h"
#include "file_conditions.h"
#include "file_size_signal.h"

namespace {
QApplication* gApp = nullptr;
std::vector<std::function<void()>> gKept;

void ReleaseKept() {
  while (!gKept.empty()) {
    std::function<void()> release = std::move(gKept.back());
    gKept.pop_back();
    release();
  }
}
}  // namespace

QApplication& BenchApp() {
  if (!gApp) {
    std::fputs("brimo_bench: the application is asked for outside the run\n", stderr);
    std::abort();
  }
  return *gApp;
}

void BenchKeepRelease(std::function<void()> release) { gKept.push_back(std::move(release)); }

int main(int argc, char** argv) {
  // The exports and the results file (--benchmark_out) are written like the
  // program's: a file-size limit fails the write instead of ending the run.
  brimo::IgnoreFileSizeSignal();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const file_conditions::Folder runtime;  // outlives the application
  file_conditions::KeepQtRuntimeFilesIn(runtime);
  int qtArgc = 1;
  char name[] = "brimo_bench";
  char* qtArgv[] = {name, nullptr};
  {
    QApplication app(qtArgc, qtArgv);
    gApp = &app;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ReleaseKept();
    gApp = nullptr;
  }
  return 0;
}
