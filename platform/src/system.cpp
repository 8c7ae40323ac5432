#include "system.h"
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>

namespace brimo {

namespace {

Rect FromQt(const QRect& r) { return Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

QScreen* ScreenOf(const Point& p) {
  QScreen* s = QGuiApplication::screenAt(QPoint(p.X, p.Y));
  return s ? s : QGuiApplication::primaryScreen();
}

class QtSystemSource : public SystemSource {
 public:
  Rect ScreenAt(const Point& p) const override {
    QScreen* s = ScreenOf(p);
    return s ? FromQt(s->geometry()) : Rect{};
  }
  Rect WorkAreaAt(const Point& p) const override {
    QScreen* s = ScreenOf(p);
    return s ? FromQt(s->availableGeometry()) : Rect{};
  }
  int Metric(SystemMetric m) const override {
    QStyle* st = QApplication::style();
    switch (m) {
      case SM_CXVSCROLL:
      case SM_CYHSCROLL:
        return st ? st->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
      case SM_CXDOUBLECLK:
      case SM_CYDOUBLECLK:
        return 4;
      case SM_CXDRAG:
      case SM_CYDRAG:
        return QGuiApplication::styleHints()->startDragDistance();
    }
    return 0;
  }
  int WheelScrollLines() const override {
    return QGuiApplication::styleHints()->wheelScrollLines();
  }
  Point CursorPos() const override {
    QPoint p = QCursor::pos();
    return Point{p.x(), p.y()};
  }
};

const SystemSource*& Current() {
  static QtSystemSource qtSource;
  static const SystemSource* current = &qtSource;
  return current;
}

}  // namespace

const SystemSource& System() { return *Current(); }

SystemSourceOverride::SystemSourceOverride(std::unique_ptr<SystemSource> source)
    : source_(std::move(source)), previous_(Current()) {
  Current() = source_.get();
}
SystemSourceOverride::~SystemSourceOverride() { Current() = previous_; }

int FixedSystemSource::Metric(SystemMetric m) const {
  switch (m) {
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return ScrollBarSize;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    case SM_CXDRAG:
    case SM_CYDRAG:
      return 4;
  }
  return 0;
}

}  // namespace brimo
