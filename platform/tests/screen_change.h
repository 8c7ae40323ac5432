// Changing a screen's size in a test, and putting it back.
#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <functional>

// Qt's platform side, as a platform plugin calls it when a screen changes
// size (its header is not installed).
class QWindowSystemInterface {
 public:
  static void handleScreenGeometryChange(QScreen* screen, const QRect& geometry,
                                         const QRect& available);
};

// Gives the screen back the geometry it had when made.
struct ScreenBack {
  QScreen* screen;
  QRect geometry, available;
  ~ScreenBack() {
    QWindowSystemInterface::handleScreenGeometryChange(screen, geometry, available);
    QCoreApplication::processEvents();
  }
};

// Runs the events a change of windows or screens brings, and those they post
// in turn (a paint, the update it asks of its window, the copy to the
// screen), until `pending` no longer holds and three rounds more have run:
// they come in order, not at a time. While `pending` holds the wait sleeps
// until an event comes; a limit far above any machine's pace ends a wait
// that would never end, with false.
inline bool SettleEvents(const std::function<bool()>& pending = [] { return false; }) {
  const QDeadlineTimer limit(30000);
  QTimer wake;  // lets the limit be seen while nothing else comes
  wake.start(20);
  for (int quiet = 0; quiet < 3 && !limit.hasExpired();) {
    QCoreApplication::sendPostedEvents();
    if (pending()) {
      quiet = 0;
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    } else {
      ++quiet;
      QCoreApplication::processEvents();
    }
  }
  return !pending();
}
