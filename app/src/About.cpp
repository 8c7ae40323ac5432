#include "About.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Splash.h"

namespace brimo {

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner) {
  setObjectName("AboutBox");
  setWindowTitle("About");
  auto* lay = new QVBoxLayout(this);
  auto* panel = new QFrame(this);
  panel->setObjectName("Panel");
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFrameShadow(QFrame::Sunken);
  auto* panelLay = new QHBoxLayout(panel);
  panelLay->setSpacing(14);
  panelLay->addWidget(new TProductPicture(panel, 96), 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* name = new QLabel(kProductName, panel);
  name->setObjectName("ProductName");
  QFont f = name->font();
  f.setPointSize(16);
  f.setBold(true);
  name->setFont(f);
  texts->addWidget(name);
  auto* version = new QLabel(QStringLiteral("Version " BRIMO_VERSION), panel);
  version->setObjectName("Version");
  texts->addWidget(version);
  texts->addSpacing(6);
  for (const QString& line : CreditLines()) texts->addWidget(new QLabel(line, panel));
  Secret = new QLabel(
      "Equations of state, saturation lines and diagrams,\n"
      "the results grid and its reports: the Brimo developers",
      panel);
  Secret->setObjectName("Secret");
  Secret->hide();
  texts->addSpacing(6);
  texts->addWidget(Secret);
  texts->addStretch();
  panelLay->addLayout(texts, 1);
  lay->addWidget(panel);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OKButton");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  ok->installEventFilter(this);
  OKButton = ok;
  lay->addWidget(ok, 0, Qt::AlignHCenter);
  // The box takes the size its texts need.
  lay->setSizeConstraint(QLayout::SetFixedSize);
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
