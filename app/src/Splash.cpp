#include "Splash.h"

#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace brimo {

TSplashForm::TSplashForm(QWidget* owner) : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("SplashForm");
  setFixedSize(452, 207);
  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::Box);
  frame->setGeometry(0, 0, 452, 207);
  auto* lay = new QVBoxLayout(frame);
  auto* title = new QLabel("Brimo", frame);
  QFont f = title->font();
  f.setPointSize(24);
  f.setBold(true);
  title->setFont(f);
  title->setAlignment(Qt::AlignCenter);
  auto* sub = new QLabel("Thermodynamic property tables and charts", frame);
  sub->setAlignment(Qt::AlignCenter);
  auto* credits = new QLabel("Property library BrimoTables\nVersion 1.0", frame);
  credits->setAlignment(Qt::AlignCenter);
  auto* wait = new QLabel("Now loading. Please wait...", frame);
  wait->setAlignment(Qt::AlignCenter);
  lay->addWidget(title);
  lay->addWidget(sub);
  lay->addWidget(credits);
  lay->addWidget(wait);
  if (QScreen* s = screen()) move(s->geometry().center() - rect().center());
}

}  // namespace brimo
