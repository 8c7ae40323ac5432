#include "About.h"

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
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OKButton");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  lay->addWidget(ok);
}

}  // namespace brimo
