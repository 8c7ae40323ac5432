#include "drag.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "control.h"

namespace brimo {

namespace {

// The window of this layer at a screen point: the widget there, or the
// nearest window of this layer it lies in.
WinControl* WindowAt(const QPoint& global) {
  QWidget* w = QApplication::widgetAt(global);
  if (!w) {
    // no window system answer (a headless screen): the visible top-level
    // windows, the last shown first
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (auto it = tops.rbegin(); it != tops.rend() && !w; ++it) {
      QWidget* top = *it;
      if (!top->isVisible() || !top->geometry().contains(global)) continue;
      QWidget* child = top->childAt(top->mapFromGlobal(global));
      w = child ? child : top;
    }
  }
  for (; w; w = w->parentWidget())
    if (auto* c = dynamic_cast<WinControl*>(w)) return c;
  return nullptr;
}

// Where a drag begins: the pointer as the source window sees it.
QPoint StartPoint(WinControl* source) {
  Point p = source->CursorPosClient();
  return source->mapToGlobal(QPoint(p.X, p.Y));
}

class DragSession : public QObject {
 public:
  DragSession(WinControl* source, QObject* dragged, DragStart start, int threshold)
      : source_(source),
        dragged_(dragged ? dragged : source),
        started_(start == dragImmediate),
        origin_(StartPoint(source)),
        last_(origin_),
        threshold_(threshold) {
    QApplication::setOverrideCursor(Qt::ForbiddenCursor);
  }
  ~DragSession() override { QApplication::restoreOverrideCursor(); }
  DragSession(const DragSession&) = delete;
  DragSession& operator=(const DragSession&) = delete;

  WinControl* Source() const { return source_; }
  // The screen point of the latest move.
  QPoint Last() const { return last_; }
  // The drag ends: the drop when asked and a target accepted, the leave
  // otherwise, then the source's end.
  void Finish(bool drop, const QPoint& global);

 protected:
  bool eventFilter(QObject* receiver, QEvent* e) override;

 private:
  void Move(const QPoint& global);
  QPointer<WinControl> source_;
  QPointer<QObject> dragged_;
  QPointer<WinControl> target_;
  bool started_;
  bool accepted_ = false;
  QPoint origin_, last_;
  int threshold_;
};

std::unique_ptr<DragSession>& Session() {
  static std::unique_ptr<DragSession> session;
  return session;
}

// Takes the running session out of its slot before it is finished, so a
// handler that starts a new drag or cancels this one finds none running.
void EndSession(bool drop, QPoint global) {
  std::unique_ptr<DragSession> ending = std::move(Session());
  if (!ending) return;
  qApp->removeEventFilter(ending.get());
  ending->Finish(drop, global);
}

bool DragSession::eventFilter(QObject* receiver, QEvent* e) {
  // a mouse event reaches the window system's window first and then the
  // widget: the widget's copy is the one taken
  if (!receiver->isWidgetType()) return false;
  switch (e->type()) {
    case QEvent::MouseMove:
      Move(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
      return true;
    case QEvent::MouseButtonRelease: {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() == Qt::LeftButton) EndSession(true, m->globalPosition().toPoint());
      return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      return true;
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        EndSession(false, last_);
        return true;
      }
      return false;
    default:
      return false;
  }
}

void DragSession::Move(const QPoint& global) {
  last_ = global;
  if (!started_) {
    QPoint d = global - origin_;
    if (std::abs(d.x()) < threshold_ && std::abs(d.y()) < threshold_) return;
    started_ = true;
  }
  WinControl* under = WindowAt(global);
  if (target_ && target_ != under) {
    bool ignored = false;
    QPoint p = target_->mapFromGlobal(global);
    target_->DragOver(dragged_, p.x(), p.y(), dsDragLeave, ignored);
  }
  DragState state = target_ == under ? dsDragMove : dsDragEnter;
  target_ = under;
  accepted_ = false;
  if (under) {
    QPoint p = under->mapFromGlobal(global);
    under->DragOver(dragged_, p.x(), p.y(), state, accepted_);
  }
  QApplication::changeOverrideCursor(accepted_ ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

void DragSession::Finish(bool drop, const QPoint& global) {
  WinControl* target = nullptr;
  QPoint at;
  if (target_ && drop && started_ && accepted_) {
    target = target_;
    at = target->mapFromGlobal(global);
    target->DragDrop(dragged_, at.x(), at.y());
  } else if (target_) {
    bool ignored = false;
    QPoint p = target_->mapFromGlobal(global);
    target_->DragOver(dragged_, p.x(), p.y(), dsDragLeave, ignored);
  }
  if (source_) source_->DoEndDrag(target, at.x(), at.y());
}

}  // namespace

void BeginDrag(WinControl* source, DragStart start, int threshold) {
  if (!source || Session()) return;
  QObject* dragged = nullptr;
  source->DoStartDrag(dragged);
  Session() = std::make_unique<DragSession>(source, dragged, start, threshold);
  qApp->installEventFilter(Session().get());
}

bool Dragging() { return Session() != nullptr; }

WinControl* DragSource() { return Session() ? Session()->Source() : nullptr; }

void CancelDrag() {
  if (Session()) EndSession(false, Session()->Last());
}

}  // namespace brimo
