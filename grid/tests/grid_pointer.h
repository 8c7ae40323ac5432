// The mouse of a grid test: points on a cell (its middle, its left edge, its
// button) and left-button presses, drags and releases sent to the grid as Qt
// mouse events. The last position sent is kept in `pointer`, so a cursor
// position provider can report it while a gesture runs. Positions are in the
// grid's client pixels; nothing checks that a cell is in view.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <functional>
#include "TSGrid_draw.h"
#include "TSGrid_model.h"

namespace brimo::test {

// A mouse event sent to any window of a grid (the grid, its editor, a
// drop-down) at `at`, in that window's pixels: a press holds `button`, a
// move drags with it held, a release lets it go.
inline void SendMouse(QWidget& w, QEvent::Type type, QPoint at,
                      Qt::MouseButton button = Qt::LeftButton) {
  const Qt::MouseButtons held =
      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  if (type == QEvent::MouseMove) button = Qt::NoButton;
  QMouseEvent e(type, QPointF(at), QPointF(w.mapToGlobal(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

class GridPointer {
 public:
  // buttonDepth: how far below the top of a cell's button OnButton points
  // (on a spin button, a depth inside its upper half).
  GridPointer(TtsGrid& grid, int buttonDepth) : grid_(grid), buttonDepth_(buttonDepth) {}

  QPoint pointer;

  // The pointer's position on the screen, for a cursor position provider.
  Point CursorPos() const {
    QPoint s = grid_.mapToGlobal(pointer);
    return Point{s.x(), s.y()};
  }
  QPoint Middle(int c, int r) const {
    Rect rc = grid_.GetCellRect(c, r);
    return QPoint((rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2);
  }
  QPoint LeftEdge(int c, int r) const {
    Rect rc = grid_.GetCellRect(c, r);
    return QPoint(rc.Left + 1, (rc.Top + rc.Bottom) / 2);
  }
  // On the cell's button, 4 pixels in from its right side.
  QPoint OnButton(int c, int r) {
    TtsCellDrawRecord rec;
    grid_.GetCellDrawInfo(c, r, rec, true);
    return QPoint(rec.ButtonRect.Right - 4, rec.ButtonRect.Top + buttonDepth_);
  }
  void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held,
            Qt::KeyboardModifiers mods = Qt::NoModifier) {
    pointer = p;
    QMouseEvent e(type, QPointF(p), QPointF(grid_.mapToGlobal(p)), button, held, mods);
    QApplication::sendEvent(&grid_, &e);
  }
  // Run before every press Down sends (a test's clock stepped on, so that
  // no press is the second of a double click).
  std::function<void()> beforePress;
  void Down(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    if (beforePress) beforePress();
    Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
  }
  void Drag(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, mods);
  }
  void Up(QPoint p) { Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }
  void Click(QPoint p) {
    Down(p);
    Up(p);
  }

 private:
  TtsGrid& grid_;
  int buttonDepth_;
};

}  // namespace brimo::test
