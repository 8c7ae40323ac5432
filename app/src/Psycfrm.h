// The psychrometric table window. This stage docks an empty window of the right
// class that keeps its results through its holder grid; its fields,
// commands and dialogs arrive with the table window itself.
#pragma once
#include "Abstable.h"

namespace brimo {

class TPsychform : public TAbsTable {
 public:
  explicit TPsychform(QWidget* owner);
  void ResetTable() override {}
  void Calculate() override {}
  void RestoreResults() override;
  void SaveResults() override;
  void AddProcessPlot(const double*, const double*, const double*, const double*) override {}
};

}  // namespace brimo
