// Waiting in a test on what the event loop brings: each wait ends when what
// it waits for has come, not after a time, and a limit far above any
// machine's pace ends one that would never end, with a failure.
#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <functional>

// Runs events until done() holds, sleeping until each event comes; false
// when the limit ended the wait first.
inline bool RunEventsUntil(const std::function<bool()>& done) {
  const QDeadlineTimer limit(30000);
  QTimer wake;  // lets the limit be seen while nothing else comes
  wake.start(20);
  while (!done() && !limit.hasExpired()) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return done();
}

// Runs the events a change of windows or screens brings, and those they post
// in turn (a paint, the update it asks of its window, the copy to the
// screen), until `pending` no longer holds and three rounds more have run:
// they come in order, not at a time. False when the limit came first.
inline bool SettleEvents(const std::function<bool()>& pending = [] { return false; }) {
  if (!RunEventsUntil([&pending] { return !pending(); })) return false;
  for (int round = 0; round < 3; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  return !pending();
}
