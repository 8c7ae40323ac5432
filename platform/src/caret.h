// A caret that a window draws itself: a bar or a shape bitmap (a slanted
// caret for italic text) inverted on the window's surface at a client
// point. While shown it blinks on a timer; nothing polls. The window takes
// the caret off its surface before each paint and puts it back afterwards
// (WinControl::PaintFrame), so painting never leaves a stale inversion.
#pragma once
#include <QBasicTimer>
#include <QImage>
#include <QObject>
#include "types.h"

namespace brimo {

class WinControl;

class Caret : public QObject {
 public:
  explicit Caret(WinControl& owner);
  ~Caret() override;
  Caret(const Caret&) = delete;
  Caret& operator=(const Caret&) = delete;

  // A solid bar of width x height pixels.
  void Create(int width, int height);
  // A shape: its white pixels are inverted, black ones left alone.
  void Create(const QImage& shape);
  void Destroy();
  bool Exists() const { return exists_; }

  void SetPos(int x, int y);
  Point Pos() const { return pos_; }
  Size ShapeSize() const { return Size{shape_.width(), shape_.height()}; }
  // Shown carets blink; a hidden one is off the surface.
  void Show();
  void Hide();
  bool Shown() const { return shown_; }
  // Whether the caret is inverted on the surface right now (blink phase).
  bool Drawn() const { return drawn_; }
  // The blink period in milliseconds (0: no blinking, always on).
  void SetBlinkTime(int ms);
  int BlinkTime() const { return blinkMs_; }

  // Called by the owning window around a paint or a scroll of its surface.
  void BeginSurfaceChange();
  void EndSurfaceChange();

 protected:
  void timerEvent(QTimerEvent* e) override;

 private:
  void Toggle();  // inverts the shape once on the surface
  void Restart();
  WinControl& owner_;
  QImage shape_;
  Point pos_{0, 0};
  bool exists_ = false, shown_ = false, drawn_ = false, suspended_ = false;
  int blinkMs_;
  QBasicTimer timer_;
};

}  // namespace brimo
