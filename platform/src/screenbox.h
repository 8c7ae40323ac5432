// The part of an area that a retained image of it needs to cover.
#pragma once
#include <QRect>

class QWidget;

namespace brimo {

// `area` (in `widget`'s coordinates) cut to the size of the desktop and
// placed to hold what the screens can show of it; where `was` still holds
// that part, `was` is kept. Both `was` and the result are relative to the
// area's top-left corner. Never larger than the desktop, so that an image
// kept for a huge window costs no more than one for a screen-sized one.
QRect ScreenBoundBox(const QWidget& widget, const QRect& area, const QRect& was);

}  // namespace brimo
