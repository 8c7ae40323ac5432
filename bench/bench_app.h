// The one application object of the benchmark binary (offscreen unless a
// platform is chosen), shared by every benchmark that needs widgets.
//
// main (bench_main.cpp) owns it for the whole run and destroys it after
// every Qt object a benchmark made: a benchmark keeps nothing of Qt in a
// static of its own; what it builds once for its later calls it hands to
// BenchKeep, which destroys it, last kept first, before the application.
#pragma once
#include <QApplication>
#include <functional>
#include <memory>

QApplication& BenchApp();

void BenchKeepRelease(std::function<void()> release);

// Keeps an object for the later calls of a benchmark.
template <class T>
T& BenchKeep(std::unique_ptr<T> object) {
  T* kept = object.release();
  BenchKeepRelease([kept] { delete kept; });
  return *kept;
}
