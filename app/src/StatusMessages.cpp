#include "StatusMessages.h"

#include "Abstable.h"
#include "PlotProcessWiz.h"
#include "uExternalCalc.h"

namespace brimo {

const char* StateStatusMessage(int32_t status) {
  if (status == 0) return "";
  return status == kStatusMathError ? "Table encountered a mathematical error."
                                    : "Invalid input parameters.";
}

void ShowMathException(const EMathError& e) {
  ShowMessageBox(TMsgKind::Error, QString("Mathematical exception occurred in table: ") + e.what());
}

void ShowStateStatus(int32_t status) {
  if (status != 0) ShowMessageBox(TMsgKind::Error, StateStatusMessage(status));
}

const char* ProcessStatusMessage(int32_t status) {
  switch (status) {
    case prOk: return "";
    case prInputSelection: return "Error in input selection!";
    case prProperties: return "Error in properties!";
    default: return "Unknown error!";
  }
}

void ShowProcessStatus(int32_t status) {
  if (status != 0) ShowMessageBox(TMsgKind::Error, ProcessStatusMessage(status), kProcessErrorCaption);
}

}  // namespace brimo
