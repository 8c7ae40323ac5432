// Changing a screen's size in a test, and putting it back.
#pragma once
#include <QCoreApplication>
#include <QRect>
#include <QScreen>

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
