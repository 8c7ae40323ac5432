#include "screenbox.h"
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace brimo {

// An area (a window's client area) cut to the desktop (all screens) as it
// lies now, grown to at most the desktop's size around that part, and kept
// where it was while it still holds it: a window the screen shows whole is
// covered whole, and a window that is larger than the screen costs no more
// than the screen.
QRect ScreenBoundBox(const QWidget& widget, const QRect& area, const QRect& was) {
  const QSize client = area.size();
  const QScreen* s = widget.screen();
  const QRect desk = s ? s->virtualGeometry() : QRect(QPoint(0, 0), client);
  const QSize size(std::min(client.width(), desk.width()),
                   std::min(client.height(), desk.height()));
  const QRect deskHere(widget.mapFromGlobal(desk.topLeft()) - area.topLeft(), desk.size());
  const QRect shown = QRect(QPoint(0, 0), client) & deskHere;
  // one axis: the start of `extent` pixels out of `length` that holds the
  // shown span [from, to) when there is one
  auto place = [&](int start, int length, int extent, int from, int to) {
    if (!shown.isEmpty()) start = std::max(std::min(start, from), to - extent);
    return std::clamp(start, 0, length - extent);
  };
  const int x =
      place(was.left(), client.width(), size.width(), shown.left(), shown.left() + shown.width());
  const int y =
      place(was.top(), client.height(), size.height(), shown.top(), shown.top() + shown.height());
  return QRect(QPoint(x, y), size);
}

void FollowScreenChanges(QObject& context, const std::function<void()>& follow) {
  auto watchScreen = [&context, follow](QScreen* s) {
    QObject::connect(s, &QScreen::virtualGeometryChanged, &context, follow);
  };
  for (QScreen* s : QGuiApplication::screens()) watchScreen(s);
  QObject::connect(qApp, &QGuiApplication::screenAdded, &context,
                   [watchScreen, follow](QScreen* s) {
                     watchScreen(s);
                     follow();
                   });
  // a screen that goes is still listed while this is told
  QObject::connect(
      qApp, &QGuiApplication::screenRemoved, &context, [follow](QScreen*) { follow(); },
      Qt::QueuedConnection);
}

void ParentMoves::Watch(QWidget& widget) {
  std::vector<QPointer<QWidget>> parents;
  for (QWidget* p = widget.isWindow() ? nullptr : widget.parentWidget(); p;
       p = p->isWindow() ? nullptr : p->parentWidget())
    parents.emplace_back(p);
  if (parents == parents_) return;
  for (const QPointer<QWidget>& p : parents_)
    if (p) p->removeEventFilter(&widget);
  for (const QPointer<QWidget>& p : parents) p->installEventFilter(&widget);
  parents_ = std::move(parents);
}

bool ParentMoves::Moved(const QObject* watched, const QEvent& e) const {
  return e.type() == QEvent::Move &&
         std::find(parents_.begin(), parents_.end(), watched) != parents_.end();
}

}  // namespace brimo
