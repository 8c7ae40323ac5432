#include "Splash.h"

#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cstdint>

#include "input.h"

namespace brimo {

QStringList CreditLines() {
  return {"Thermodynamic property tables and charts",
          "Water and steam, refrigerants, cryogens, air,",
          "ideal gases, moist air and generalized charts",
          "Property routines of the BrimoTables library"};
}

TProductPicture::TProductPicture(QWidget* parent, int side) : QWidget(parent) {
  setObjectName("Picture");
  setFixedSize(side, side);
}

void TProductPicture::paintEvent(QPaintEvent*) {
  // The regions as the fluid diagrams colour them: teal above the dome and
  // left of the critical isobar (liquid), red right of it (vapour and dense
  // fluid), purple inside the dome.
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
  auto at = [&r](double x, double y) {  // x, y in 0..1, y upwards
    return QPointF(r.left() + x * r.width(), r.bottom() - y * r.height());
  };
  p.fillRect(rect(), QColor(0, 128, 128));
  QPainterPath right;
  right.moveTo(at(0.5, 0.78));
  right.cubicTo(at(0.62, 0.86), at(0.78, 0.92), at(1, 1));
  right.lineTo(at(1, 0));
  right.lineTo(at(0.5, 0));
  right.closeSubpath();
  p.fillPath(right, QColor(255, 0, 0));
  QPainterPath dome;
  dome.moveTo(at(0.1, 0.06));
  dome.cubicTo(at(0.22, 0.55), at(0.4, 0.78), at(0.5, 0.78));
  dome.cubicTo(at(0.6, 0.78), at(0.82, 0.55), at(0.92, 0.06));
  dome.closeSubpath();
  p.fillPath(dome, QColor(128, 0, 128));
  p.setPen(QPen(Qt::white, 2));
  p.drawPath(dome);
  QPainterPath isobar;
  isobar.moveTo(at(0.02, 0.1));
  isobar.cubicTo(at(0.12, 0.5), at(0.34, 0.78), at(0.5, 0.78));
  isobar.cubicTo(at(0.62, 0.86), at(0.78, 0.92), at(1, 1));
  p.drawPath(isobar);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

TSplashForm::TSplashForm(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("SplashForm");
  setAutoFillBackground(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::Box);
  outer->addWidget(frame);
  auto* lay = new QHBoxLayout(frame);
  lay->setContentsMargins(12, 12, 12, 12);
  lay->setSpacing(14);
  lay->addWidget(new TProductPicture(frame, 150), 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* title = new QLabel(kProductName, frame);
  title->setObjectName("ProductName");
  QFont f = title->font();
  f.setPointSize(22);
  f.setBold(true);
  title->setFont(f);
  texts->addWidget(title);
  for (const QString& line : CreditLines()) texts->addWidget(new QLabel(line, frame));
  texts->addStretch();
  auto* wait = new QLabel("Now loading. Please wait...", frame);
  wait->setObjectName("WaitText");
  texts->addWidget(wait);
  lay->addLayout(texts, 1);
  // 452 x 207, or what the texts need in the fonts at hand.
  setFixedSize(sizeHint().expandedTo(QSize(452, 207)));
  if (QScreen* s = screen()) move(s->geometry().center() - rect().center());
}

void ShowSplashFor(TSplashForm& splash, int waitMs) {
  QEventLoop loop;
  // The wait is measured by the tick count (tests stop that clock): when the
  // timer fires before the tick count has moved on by `waitMs`, it is set
  // again for the rest, and stays active until the wait is over.
  const uint32_t wait = uint32_t(std::max(waitMs, 0));
  const uint32_t start = GetTickCount();
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.setTimerType(Qt::PreciseTimer);
  QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
    const uint32_t waited = GetTickCount() - start;
    if (waited < wait)
      deadline.start(int(wait - waited));
    else
      loop.quit();
  });
  constexpr QEventLoop::ProcessEventsFlags kNoInput = QEventLoop::ExcludeUserInputEvents;
  deadline.start(int(wait));
  splash.show();
  splash.raise();
  // The window system maps the window a little later: wait (without input)
  // until it is exposed, so the paint below reaches the screen.
  if (QWindow* w = splash.windowHandle(); w && !w->isExposed()) {
    struct ExposeWatch : QObject {
      QWindow* window;
      QEventLoop* loop;
      ExposeWatch(QWindow* w, QEventLoop* l) : window(w), loop(l) {}
      bool eventFilter(QObject* o, QEvent* e) override {
        if (o == window && e->type() == QEvent::Expose) loop->quit();  // after it is handled
        return false;
      }
    } watch(w, &loop);
    w->installEventFilter(&watch);
    while (!w->isExposed() && deadline.isActive()) loop.exec(kNoInput);
    w->removeEventFilter(&watch);
  }
  splash.repaint();
  QGuiApplication::sync();
  QCoreApplication::processEvents(kNoInput);
  if (deadline.isActive()) loop.exec(kNoInput);
}

}  // namespace brimo
