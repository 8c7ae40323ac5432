// Runs a step when a scope ends, by any exit. The step may fail: on a normal
// exit its exception reaches the caller; while another exception is already
// passing, the step's own failure is dropped so that the first one does.
#pragma once

#include <exception>
#include <utility>

template <class F>
class ScopeExit {
 public:
  explicit ScopeExit(F step) : step_(std::move(step)), passing_(std::uncaught_exceptions()) {}
  ~ScopeExit() noexcept(false) {
    if (std::uncaught_exceptions() == passing_) {
      step_();
      return;
    }
    try {
      step_();
    } catch (...) {}
  }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  F step_;
  int passing_;
};
