// The saturation dialog of the water, refrigerant and cryogen tables: the
// saturated liquid and vapour at a given temperature or pressure, and on
// request one mixture point given by its quality, enthalpy, entropy or
// volume. "Mixture" computes the saturation state and opens the mixture
// inputs; OK computes again, stores the result in the fluid object's
// SatState and writes two or three rows (after a units row when due).
//
// The refrigerants of the refrigerant family are computed at most at their
// critical temperature: a higher given temperature is lowered to it, and the
// saturated liquid's u, h and s are then left undefined (NaN), shown empty.
#pragma once
#include "Abstable.h"
#include "Fldobj.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace brimo {

class TEditFloat;

// Statuses the saturation dialog takes as success.
inline constexpr int32_t kSatStatusOk = 0;
inline constexpr int32_t kSatStatusNearCritical = 20;

class TFluidSatDialog : public TDialogBox {
 public:
  TFluidSatDialog(QWidget* owner, TFluidObj* fluid);  // builds the form, then FormCreate

  // The working copy shared by every run of the dialog.
  static TSatStateRec SatWork;

  TFluidObj* Fluid;
  QGroupBox *GroupBox1, *MixturePanel;
  QRadioButton *TSelect, *PSelect, *XSelect, *HSelect, *SSelect, *VSelect;
  TEditFloat *TValue, *PValue, *XValue, *HValue, *SValue, *VValue;
  QLabel *TUnits, *punits, *hunits, *sunits, *vunits;
  QLabel *xfValue, *xgValue, *hfValue, *HGValue, *sfvalue, *SGValue, *vfvalue, *VGValue;
  QPushButton* MixtureBtn;
  int HelpContext = 0;

  void TSelectClick();
  void MixtureBtnClick();
  void XSelectClick();
  void GroupBox1Enter();
  void MixturePanelEnter();
  void OKBtnClick();

 private:
  // One row of the mixture group: its radio button, field, units label and
  // the liquid's and vapour's value labels (the quality has no units).
  struct TMixtureRow {
    QRadioButton* select;
    TEditFloat* value;
    QLabel *units, *fluid, *vapor;
  };
  TMixtureRow mixtureRows_[4];
  // The default button follows the group the focus enters.
  TAppSignalLink followFocus_;
  // Rows of mixtureRows_ are the MixtureProperty codes (quality, enthalpy,
  // entropy, volume); kNoMixture: no mixture point given.
  static constexpr int kNoMixture = -1;
  void FormCreate();
  void Redisplay();
  // The given temperature or pressure; false (with the message) when its
  // field is empty or not a number.
  bool ReadPrimary(double& given);
  // The chosen mixture field's row and number (kNoMixture for an empty
  // field); false (with the message) when its text is not a number.
  bool ReadMixture(int& row, double& value);
  bool SaturationStep(double given);
  void MixtureStep(int row, double value);
  // The refrigerant family's critical temperature in the copy's unit code
  // when the fluid is one of its refrigerants; false otherwise.
  bool CriticalTemperatureCap(double& Tc);
};

}  // namespace brimo
