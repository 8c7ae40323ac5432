#include "control.h"
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace brimo {

static std::function<Point()>& CursorProvider() {
  static std::function<Point()> f;
  return f;
}
void WinControl::SetCursorPosProvider(std::function<Point()> p) { CursorProvider() = std::move(p); }

WinControl::WinControl(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}
WinControl::~WinControl() = default;

void WinControl::SetBounds(int left, int top, int w, int h) {
  bool resized = w != width() || h != height();
  inSetBounds_ = true;
  setGeometry(left, top, std::max(0, w), std::max(0, h));
  inSetBounds_ = false;
  // A hidden widget gets its resize event only when shown; the handler
  // runs now so that the control's geometry is current at once.
  if (resized && !isVisible()) WMSize();
}

void WinControl::HandleNeeded() { handle_ = true; }

void WinControl::Record(const InvalidationRecord& r) {
  if (logging_) invLog_.push_back(r);
}

void WinControl::Invalidate() {
  if (!handle_) return;
  Record(InvalidationRecord{ClientRect(), true, true});
  update();
}

void WinControl::InvalidateRect(const Rect& r, bool erase) {
  if (!handle_ || r.IsEmpty()) return;
  Record(InvalidationRecord{r, false, erase});
  update(QRect(r.Left, r.Top, r.Width(), r.Height()));
}

void WinControl::ValidateRect(const Rect&) {}

void WinControl::Update() {
  if (handle_ && isVisible()) repaint();
}

void WinControl::ScrollWindowEx(int dx, int dy, const Rect& scroll, const Rect& clip, bool erase) {
  if (!handle_) return;
  if (logging_) scrollLog_.push_back(ScrollRecord{dx, dy, scroll, clip});
  Rect r = IntersectRect(scroll, clip);
  if (!r.IsEmpty()) InvalidateRect(r, erase);
}

void WinControl::SetTimer(int id, int ms) { timers_[id].start(std::max(1, ms), this); }
void WinControl::KillTimer(int id) {
  auto it = timers_.find(id);
  if (it != timers_.end()) {
    it->second.stop();
    timers_.erase(it);
  }
}
bool WinControl::TimerActive(int id) const {
  auto it = timers_.find(id);
  return it != timers_.end() && it->second.isActive();
}

void WinControl::SetCursorShape(int c) {
  cursor_ = c;
  Qt::CursorShape s = Qt::ArrowCursor;
  switch (c) {
    case crHSplit:
      s = Qt::SplitHCursor;
      break;
    case crVSplit:
      s = Qt::SplitVCursor;
      break;
    case crIBeam:
      s = Qt::IBeamCursor;
      break;
    case crCross:
      s = Qt::CrossCursor;
      break;
    case crSizeWE:
      s = Qt::SizeHorCursor;
      break;
    case crNo:
      s = Qt::ForbiddenCursor;
      break;
    default:
      break;
  }
  setCursor(s);
}

Point WinControl::CursorPosClient() const {
  if (CursorProvider()) {
    Point p = CursorProvider()();
    QPoint q = mapFromGlobal(QPoint(p.X, p.Y));
    return Point{q.x(), q.y()};
  }
  QPoint q = mapFromGlobal(QCursor::pos());
  return Point{q.x(), q.y()};
}

void WinControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  Canvas c(&p, width(), height());
  Paint(c);
}

void WinControl::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (!inSetBounds_ || isVisible()) WMSize();
}

void WinControl::showEvent(QShowEvent* e) {
  handle_ = true;
  QWidget::showEvent(e);
}

void WinControl::timerEvent(QTimerEvent* e) {
  for (auto& [id, t] : timers_)
    if (t.timerId() == e->timerId()) {
      WMTimer(id);
      return;
    }
  QWidget::timerEvent(e);
}

static int ShiftOf(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
  int s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (b & Qt::LeftButton) s |= ssLeft;
  if (b & Qt::RightButton) s |= ssRight;
  if (b & Qt::MiddleButton) s |= ssMiddle;
  return s;
}
static MouseButton ButtonOf(Qt::MouseButton b) {
  return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft;
}

void WinControl::mousePressEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  MouseDown(ButtonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), p.x(), p.y());
}
void WinControl::mouseDoubleClickEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  MouseDown(ButtonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()) | ssDouble, p.x(), p.y());
}
void WinControl::mouseMoveEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  MouseMove(ShiftOf(e->modifiers(), e->buttons()), p.x(), p.y());
  int c = CursorAt(p.x(), p.y());
  if (c != cursor_) SetCursorShape(c);
}
void WinControl::mouseReleaseEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  MouseUp(ButtonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), p.x(), p.y());
}
void WinControl::wheelEvent(QWheelEvent* e) {
  wheelAccum_ += e->angleDelta().y();
  QPoint p = e->position().toPoint();
  int shift = ShiftOf(e->modifiers(), e->buttons());
  // one handler call per notch of 120
  for (int k = 0; k < 100 && (wheelAccum_ >= 120 || wheelAccum_ <= -120); ++k) {
    if (wheelAccum_ > 0) {
      wheelAccum_ -= 120;
      DoMouseWheelUp(shift, Point{p.x(), p.y()});
    } else {
      wheelAccum_ += 120;
      DoMouseWheelDown(shift, Point{p.x(), p.y()});
    }
  }
  e->accept();
}

}  // namespace brimo
