#include "tracking.h"

#include "input.h"

namespace brimo {

TrackingLoop::TrackingLoop() {
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
}

void TrackingLoop::Start(Steps steps) {
  Stop();
  steps_ = std::move(steps);
  running_ = true;
  passes_ = 0;
  waitStart_ = GetTickCount();
  Arm();
}

void TrackingLoop::Stop() {
  if (!running_) return;
  running_ = false;
  timer_.stop();
  // the steps may start another loop from the end step
  Steps ended = std::move(steps_);
  steps_ = {};
  if (ended.End) ended.End();
}

void TrackingLoop::Arm() {
  int delay = steps_.Delay ? steps_.Delay() : 0;
  uint32_t waited = GetTickCount() - waitStart_;
  int rest = waited >= uint32_t(delay) ? 0 : int(uint32_t(delay) - waited);
  timer_.start(rest);
}

void TrackingLoop::Tick() {
  if (!running_) return;
  if (steps_.GoesOn && !steps_.GoesOn()) {
    Stop();
    return;
  }
  int delay = steps_.Delay ? steps_.Delay() : 0;
  if (GetTickCount() - waitStart_ < uint32_t(delay)) {
    Arm();
    return;
  }
  bool more = false;
  try {
    more = steps_.Pass && steps_.Pass();
  } catch (...) {
    Stop();
    throw;
  }
  if (!running_) return;  // the pass ended the loop itself
  ++passes_;
  waitStart_ = GetTickCount();
  if (more)
    Arm();
  else
    Stop();
}

}  // namespace brimo
