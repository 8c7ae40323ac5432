#include "Comprfrm.h"

#include "SSHolder.h"

namespace brimo {

TComprform::TComprform(QWidget* owner) : TAbsTable(owner) { setObjectName("Comprform"); }

void TComprform::RestoreResults() {
  if (SSHolderForm) RestoreFrom(SSHolderForm->GridCompress.get());
}

void TComprform::SaveResults() {
  if (SSHolderForm) SaveInto(SSHolderForm->GridCompress.get());
}

}  // namespace brimo
