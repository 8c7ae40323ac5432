#include "Psycfrm.h"

#include "SSHolder.h"

namespace brimo {

TPsychform::TPsychform(QWidget* owner) : TAbsTable(owner) { setObjectName("Psychform"); }

void TPsychform::RestoreResults() {
  if (SSHolderForm) RestoreFrom(SSHolderForm->GridPsychro.get());
}

void TPsychform::SaveResults() {
  if (SSHolderForm) SaveInto(SSHolderForm->GridPsychro.get());
}

}  // namespace brimo
