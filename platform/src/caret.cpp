#include "caret.h"
#include <QGuiApplication>
#include <QStyleHints>
#include <QTimerEvent>
#include "control.h"

namespace brimo {

static int DefaultBlinkTime() {
  // The style's flash time is a whole on-off cycle.
  int flash = QGuiApplication::styleHints()->cursorFlashTime();
  return flash > 0 ? flash / 2 : 0;
}

Caret::Caret(WinControl& owner) : owner_(owner), blinkMs_(DefaultBlinkTime()) {
  owner_.AttachCaret(this);
}

Caret::~Caret() {
  Destroy();
  owner_.AttachCaret(nullptr);
}

void Caret::Create(int width, int height) {
  QImage bar(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  bar.fill(Qt::white);
  Create(bar);
}

void Caret::Create(const QImage& shape) {
  Destroy();
  shape_ = shape.convertToFormat(QImage::Format_RGB32);
  exists_ = true;
  shown_ = false;
}

void Caret::Destroy() {
  if (!exists_) return;
  Hide();
  exists_ = false;
  shape_ = QImage();
}

void Caret::SetPos(int x, int y) {
  if (pos_ == Point{x, y}) return;
  bool was = drawn_;
  if (was) Toggle();
  pos_ = {x, y};
  if (was) Toggle();
}

void Caret::Show() {
  if (!exists_ || shown_) return;
  shown_ = true;
  if (!drawn_ && !suspended_) Toggle();
  Restart();
}

void Caret::Hide() {
  if (!shown_) return;
  shown_ = false;
  timer_.stop();
  if (drawn_) Toggle();
}

void Caret::SetBlinkTime(int ms) {
  blinkMs_ = std::max(0, ms);
  Restart();
}

void Caret::Restart() {
  timer_.stop();
  if (shown_ && blinkMs_ > 0) timer_.start(blinkMs_, this);
}

void Caret::BeginSurfaceChange() {
  suspended_ = true;
  if (drawn_) Toggle();
}

void Caret::EndSurfaceChange() {
  suspended_ = false;
  // after a change the caret reappears at once: typing keeps it visible
  if (shown_ && !drawn_) Toggle();
  Restart();
}

void Caret::timerEvent(QTimerEvent* e) {
  if (e->timerId() != timer_.timerId()) return QObject::timerEvent(e);
  if (shown_ && !suspended_) Toggle();
}

void Caret::Toggle() {
  if (!owner_.HandleAllocated()) {
    drawn_ = !drawn_;
    return;
  }
  WinControl::WindowDC dc(owner_);
  Canvas& c = dc.GetCanvas();
  for (int y = 0; y < shape_.height(); ++y)
    for (int x = 0; x < shape_.width(); ++x)
      if ((shape_.pixel(x, y) & 0xFFFFFF) != 0) {
        int px = pos_.X + x, py = pos_.Y + y;
        if (px < 0 || py < 0 || px >= owner_.width() || py >= owner_.height()) continue;
        c.SetPixel(px, py, c.GetPixel(px, py) ^ 0xFFFFFF);
      }
  drawn_ = !drawn_;
}

}  // namespace brimo
