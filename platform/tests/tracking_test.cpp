// The tracking loop on a stopped clock: a pass only once its wait has run
// out, the end step once however the loop ends, and a failing pass ending
// the loop before the error passes on.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <stdexcept>
#include <string>
#include "input.h"
#include "tracking.h"

using namespace brimo;

namespace {
struct LoopProbe {
  TrackingLoop loop;
  uint32_t clock = 5000;
  bool goesOn = true;
  int passesLeft = 100, ends = 0, delay = 50;
  LoopProbe() {
    SetTickSource([this] { return clock; });
  }
  ~LoopProbe() { SetTickSource({}); }
  void Start() {
    TrackingLoop::Steps s;
    s.GoesOn = [this] { return goesOn; };
    s.Delay = [this] { return delay; };
    s.Pass = [this] {
      if (passesLeft == -1) throw std::runtime_error("pass failed");
      return --passesLeft > 0;
    };
    s.End = [this] { ++ends; };
    loop.Start(std::move(s));
  }
  void Wait(int ms) {
    clock += uint32_t(ms);
    loop.Tick();
  }
};
}  // namespace

TEST(TrackingLoop, PassesFollowTheWaitAndEndOnce) {
  struct Case {
    const char* Name;
    int PassesLeft;     // passes the loop can make
    bool StopAfterTwo;  // the condition fails (or the owner stops it)
    bool OwnerStops;
    int Passes, Ends;
  } cases[] = {
      {"runs out", 3, false, false, 3, 1},
      {"condition fails", 100, true, false, 2, 1},
      {"owner stops it", 100, true, true, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    LoopProbe p;
    p.passesLeft = c.PassesLeft;
    p.Start();
    p.Wait(49);
    EXPECT_EQ(p.loop.Passes(), 0) << "a pass before its wait";
    for (int i = 0; i < 10 && p.loop.Running(); ++i) {
      p.Wait(i == 0 ? 1 : 50);
      if (c.StopAfterTwo && p.loop.Passes() == 2) {
        if (c.OwnerStops)
          p.loop.Stop();
        else
          p.goesOn = false;
      }
    }
    p.Wait(50);
    EXPECT_FALSE(p.loop.Running());
    EXPECT_EQ(p.loop.Passes(), c.Passes);
    EXPECT_EQ(p.ends, c.Ends);
    p.loop.Stop();
    EXPECT_EQ(p.ends, c.Ends) << "stopping a loop that ended runs nothing";
  }
}

TEST(TrackingLoop, FailingPassEndsTheLoop) {
  LoopProbe p;
  p.passesLeft = -1;
  p.delay = 0;
  p.Start();
  EXPECT_THROW(p.loop.Tick(), std::runtime_error);
  EXPECT_FALSE(p.loop.Running());
  EXPECT_EQ(p.ends, 1);
}

// On the real timer: the passes come from the event loop, nothing waits.
TEST(TrackingLoop, RunsOnTheEventLoop) {
  SetTickSource({});
  TrackingLoop loop;
  int passes = 0;
  TrackingLoop::Steps s;
  s.Delay = [] { return 0; };
  s.Pass = [&] { return ++passes < 3; };
  loop.Start(std::move(s));
  EXPECT_EQ(passes, 0);
  for (int i = 0; i < 50 && loop.Running(); ++i) QCoreApplication::processEvents();
  EXPECT_EQ(passes, 3);
  EXPECT_FALSE(loop.Running());
}
