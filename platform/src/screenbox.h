// The part of an area that a retained image of it needs to cover, and what
// tells a widget that keeps one when that part may have moved.
#pragma once
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <vector>

class QEvent;
class QObject;

namespace brimo {

// `area` (in `widget`'s coordinates) cut to the size of the desktop and
// placed to hold what the screens can show of it; where `was` still holds
// that part, `was` is kept. Both `was` and the result are relative to the
// area's top-left corner. Never larger than the desktop, so that an image
// kept for a huge window costs no more than one for a screen-sized one.
QRect ScreenBoundBox(const QWidget& widget, const QRect& area, const QRect& was);

// Calls `follow`, while `context` lives, when a screen is added, removed or
// resized: each changes what the screens can show.
void FollowScreenChanges(QObject& context, const std::function<void()>& follow);

// The parents between a widget and its window, whose moves take the widget
// along without telling it (Qt shifts the pixels it shows).
class ParentMoves {
 public:
  // Has `widget` filter its parents' events. The chain is taken afresh at
  // every call: a widget given another parent is shown again, so a call at
  // every show keeps it.
  void Watch(QWidget& widget);
  // Whether `e`, seen by the widget's event filter, is a move of one of them.
  bool Moved(const QObject* watched, const QEvent& e) const;

 private:
  std::vector<QPointer<QWidget>> parents_;
};

}  // namespace brimo
