// The units dialog: chooses the unit system of the whole program.
#pragma once
#include <QDialog>
#include <functional>

class QRadioButton;

namespace brimo {

class TUnitsDialog : public QDialog {
 public:
  explicit TUnitsDialog(QWidget* owner = nullptr);
  QRadioButton* SIUnits;
  QRadioButton* SiMoleUnits;
  QRadioButton* BritishUnits;
  QRadioButton* BritishMoleUnits;
  int HelpContext = 125;  // kHelpUnitsDialog
};

// Runs the units dialog modally; on OK sets CurrentUnits to the selected
// system. Returns the modal result (1 = OK).
int ShowUnitsDialog();

// Tests replace the modal run: the hook gets the created dialog and
// answers the modal result.
extern std::function<int(TUnitsDialog&)> UnitsDialogRunHook;

}  // namespace brimo
