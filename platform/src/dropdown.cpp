#include "dropdown.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

namespace brimo {

namespace {

constexpr Qt::WindowFlags kDropDownFlags = Qt::ToolTip | Qt::FramelessWindowHint;
constexpr Qt::WindowFlags kPopupFlags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

}  // namespace

DropDownHost::DropDownHost(QWidget* owner) : QWidget(nullptr, kDropDownFlags), owner_(owner) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
}

void DropDownHost::ShowAt(const Point& screenPoint, const Size& size) {
  setGeometry(screenPoint.X, screenPoint.Y, size.cx, size.cy);
  show();
}

void DropDownHost::SetDropDownStyle(bool dropDown) {
  dropDownStyle_ = dropDown;
  setWindowFlags(dropDown ? kDropDownFlags : kPopupFlags);
  setAttribute(Qt::WA_ShowWithoutActivating, dropDown);
  setFocusPolicy(dropDown ? Qt::NoFocus : Qt::StrongFocus);
  if (dropDown) setWindowTitle(QString());
}

void DropDownHost::RunHandler(const std::function<void()>& handler) {
  if (!handler) return;
  try {
    handler();
  } catch (...) {
    // Nothing may leave an event handler: the loop ends and RunModal raises.
    if (!failure_) failure_ = std::current_exception();
    hide();
    if (loop_) loop_->quit();
  }
}

void DropDownHost::RunModal() {
  QEventLoop loop;
  QPointer<DropDownHost> alive(this);
  loop_ = &loop;
  failure_ = nullptr;
  setWindowModality(Qt::ApplicationModal);
  create();
  if (owner_ && owner_->window()->windowHandle())
    windowHandle()->setTransientParent(owner_->window()->windowHandle());
  show();
  raise();
  activateWindow();
  QTimer::singleShot(0, this, [this] { RunHandler(OnActivate); });
  if (isVisible()) loop.exec();
  if (!alive) return;
  loop_ = nullptr;
  hide();
  setWindowModality(Qt::NonModal);
  // the activation goes back to the owner's form, as from any modal window
  if (owner_ && owner_->isVisible()) owner_->window()->activateWindow();
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void DropDownHost::closeEvent(QCloseEvent* event) {
  RunHandler(OnClose);
  event->accept();
}

void DropDownHost::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (loop_) loop_->quit();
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
