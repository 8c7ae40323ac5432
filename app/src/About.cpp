#include "About.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brimo {

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner) {
  setObjectName("AboutBox");
  setWindowTitle("About");
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(new QLabel("Brimo", this));
  lay->addWidget(new QLabel(QStringLiteral("Version " BRIMO_VERSION), this));
  lay->addWidget(new QLabel("Thermodynamic property tables and charts", this));
  Secret = new QLabel("Property routines, tables and diagrams:\nthe Brimo developers", this);
  Secret->setObjectName("Secret");
  Secret->hide();
  lay->addWidget(Secret);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OKButton");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  ok->installEventFilter(this);
  OKButton = ok;
  lay->addWidget(ok);
}

void TAboutBox::OKButtonKeyPress(QChar key) {
  if (key == QChar::fromLatin1(kSecretKey)) Secret->show();
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == OKButton && event->type() == QEvent::KeyPress) {
    const QString t = static_cast<QKeyEvent*>(event)->text();
    if (t.size() == 1) OKButtonKeyPress(t[0]);
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace brimo
