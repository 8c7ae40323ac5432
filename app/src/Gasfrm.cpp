#include "Gasfrm.h"

#include "SSHolder.h"

namespace brimo {

TGasForm::TGasForm(QWidget* owner) : TAbsTable(owner) { setObjectName("GasForm"); }

void TGasForm::RestoreResults() {
  if (SSHolderForm) RestoreFrom(SSHolderForm->GridGases.get());
}

void TGasForm::SaveResults() {
  if (SSHolderForm) SaveInto(SSHolderForm->GridGases.get());
}

}  // namespace brimo
