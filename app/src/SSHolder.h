// The hidden holder window: one results grid per table keeps that table's
// rows while another table is shown.
#pragma once
#include <QDialog>
#include <array>
#include <memory>

#include "TSGrid_model.h"

class QTabWidget;

namespace brimo {

class TSSHolderForm : public QDialog {
 public:
  explicit TSSHolderForm(QWidget* owner = nullptr);
  ~TSSHolderForm() override;

  std::unique_ptr<TtsGrid> GridWater, GridFreons, GridCryos, GridAir, GridGases, GridCompress,
      GridPsychro;
  // The seven grids in page order.
  std::array<TtsGrid*, 7> Grids() const;

 private:
  QTabWidget* pages_;
};

// The holder window of the running program; null while it does not exist.
extern TSSHolderForm* SSHolderForm;

}  // namespace brimo
