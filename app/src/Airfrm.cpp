#include "Airfrm.h"

#include "SSHolder.h"

namespace brimo {

TAirForm::TAirForm(QWidget* owner) : TAbsTable(owner) { setObjectName("AirForm"); }

void TAirForm::RestoreResults() {
  if (SSHolderForm) RestoreFrom(SSHolderForm->GridAir.get());
}

void TAirForm::SaveResults() {
  if (SSHolderForm) SaveInto(SSHolderForm->GridAir.get());
}

}  // namespace brimo
