#include "Unitsdlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

#include "Abstable.h"
#include "Help.h"
#include "UnitConv.h"

namespace brimo {

std::function<int(TUnitsDialog&)> UnitsDialogRunHook;

TUnitsDialog::TUnitsDialog(QWidget* owner) : QDialog(owner) {
  setObjectName("UnitsDialog");
  setWindowTitle("Units");
  auto* box = new QGroupBox(this);
  auto* grid = new QGridLayout(box);
  const char* heads[5] = {"T", "P", "V", "U/H", "S"};
  for (int k = 0; k < 5; ++k) grid->addWidget(new QLabel(heads[k], box), 0, k + 1);
  QRadioButton** buttons[4] = {&SIUnits, &SiMoleUnits, &BritishUnits, &BritishMoleUnits};
  const char* names[4] = {"SIUnits", "SiMoleUnits", "BritishUnits", "BritishMoleUnits"};
  for (int code = 1; code <= 4; ++code) {
    auto* rb = new QRadioButton(QString("&%1.").arg(code), box);
    rb->setObjectName(names[code - 1]);
    *buttons[code - 1] = rb;
    grid->addWidget(rb, code, 0);
    const int kinds[5] = {0, 1, 2, 3, 4};
    for (int k = 0; k < 5; ++k)
      grid->addWidget(new QLabel(QString::fromStdString(UnitLabelOf(code, kinds[k])), box), code,
                      k + 1);
  }
  auto* ok = new QPushButton("OK", this);
  auto* cancel = new QPushButton("Cancel", this);
  auto* help = new QPushButton("Help", this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  SetHelpContext(this, HelpContext);
  connect(help, &QPushButton::clicked, this, [this] { ShowHelpContext(HelpContext); });
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  row->addWidget(help);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(box);
  lay->addLayout(row);
  setFixedSize(sizeHint());
  // The button of the current system is selected and active.
  if (CurrentUnits >= 1 && CurrentUnits <= 4) {
    QRadioButton* cur = *buttons[CurrentUnits - 1];
    cur->setChecked(true);
    cur->setFocus();
  }
}

int ShowUnitsDialog() {
  auto dlg = std::make_unique<TUnitsDialog>(nullptr);
  int result = UnitsDialogRunHook ? UnitsDialogRunHook(*dlg) : RunModal(*dlg);
  if (result == QDialog::Accepted) {
    QRadioButton* order[4] = {dlg->SIUnits, dlg->SiMoleUnits, dlg->BritishUnits,
                              dlg->BritishMoleUnits};
    for (int i = 0; i < 4; ++i)
      if (order[i]->isChecked()) {
        CurrentUnits = uint8_t(i + 1);
        break;
      }
  }
  return result;
}

}  // namespace brimo
