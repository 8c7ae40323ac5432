// Tracking steps: a loop that would repeat while a mouse button is held
// (scroll one more row, extend the selection one more row, ...) run as
// single passes on a timer instead, so the event loop keeps running between
// passes and nothing waits or spins. Each pass does what one turn of the
// loop does; the code after the loop is the end step.
//
// Before every pass the loop's condition is read; the pass runs once the
// wait asked for (by GetTickCount, so tests may stop the clock) has passed
// since the start or the previous pass. The loop ends when the condition no
// longer holds, when a pass answers that there is nothing more to do, or
// when its owner stops it (a mouse message, a release, an Escape press);
// the end step then runs once, however it ended.
#pragma once
#include <QTimer>
#include <cstdint>
#include <functional>

namespace brimo {

class TrackingLoop {
 public:
  struct Steps {
    std::function<bool()> GoesOn;  // the loop's condition, read before every pass
    std::function<int()> Delay;    // milliseconds to wait before the next pass
    std::function<bool()> Pass;    // one turn; false when nothing more can be done
    std::function<void()> End;     // what follows the loop
  };

  TrackingLoop();
  TrackingLoop(const TrackingLoop&) = delete;
  TrackingLoop& operator=(const TrackingLoop&) = delete;

  // Starts a loop (a running one is ended first); the first pass comes
  // after the first wait.
  void Start(Steps steps);
  // Ends a running loop: the end step runs. Nothing when none runs.
  void Stop();
  bool Running() const { return running_; }
  // What the timer does when it fires: the condition, then the pass when
  // its wait has run out, else the timer set again for the rest of it.
  // Tests that stop the clock call it themselves.
  void Tick();
  // Passes run since the loop started.
  int Passes() const { return passes_; }

 private:
  void Arm();
  Steps steps_;
  bool running_ = false;
  int passes_ = 0;
  uint32_t waitStart_ = 0;
  QTimer timer_;
};

}  // namespace brimo
