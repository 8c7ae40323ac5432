#include "dropdown.h"

#include <QApplication>
#include <QMouseEvent>

namespace brimo {

DropDownHost::DropDownHost(QWidget* owner)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), owner_(owner) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
}

void DropDownHost::ShowAt(const Point& screenPoint, const Size& size) {
  setGeometry(screenPoint.X, screenPoint.Y, size.cx, size.cy);
  show();
}

DropDownWatcher::DropDownWatcher(PressHandler onPress, DeactivateHandler onDeactivate)
    : onPress_(std::move(onPress)), onDeactivate_(std::move(onDeactivate)) {
  if (qApp) qApp->installEventFilter(this);
}

DropDownWatcher::~DropDownWatcher() {
  if (qApp) qApp->removeEventFilter(this);
}

namespace {

bool IsClosingPress(const QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress &&
      event->type() != QEvent::NonClientAreaMouseButtonPress)
    return false;
  auto button = static_cast<const QMouseEvent*>(event)->button();
  return button == Qt::LeftButton || button == Qt::RightButton;
}

}  // namespace

bool DropDownWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (IsClosingPress(event)) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    bool propagatedCopy = lastPressed_ && widget->isAncestorOf(lastPressed_) &&
                          mouse->timestamp() == lastTimestamp_ &&
                          mouse->globalPosition() == lastGlobal_;
    if (propagatedCopy) return false;
    lastPressed_ = widget;
    lastTimestamp_ = mouse->timestamp();
    lastGlobal_ = mouse->globalPosition();
    if (onPress_) onPress_(widget);
  } else if (event->type() == QEvent::WindowDeactivate && widget->isWindow()) {
    if (onDeactivate_) onDeactivate_();
  }
  return false;
}

}  // namespace brimo
