// The general-state dialog of the water, refrigerant and cryogen tables:
// two given properties (one of eight pairs) in, the state computed by the
// table's fluid object, stored in it and written as a results row (after a
// units row when one is due).
#pragma once
#include "Abstable.h"

class QButtonGroup;
class QLabel;
class QPushButton;

namespace brimo {

class TEditFloat;
class TFluidObj;

class TFluidPropDialog : public TDialogBox {
 public:
  TFluidPropDialog(QWidget* owner, TFluidObj* fluid);  // builds the form, then FormCreate

  // Given pairs by item index (job code - 1).
  enum TInputType { itTP, itTV, itTS, itTX, itPV, itPH, itPS, itPX };
  // Rows of the form, in the order of the State fields they show.
  enum TRow { rowT, rowP, rowV, rowH, rowS, rowX, RowCount };

  TFluidObj* Fluid;
  QButtonGroup* InputTypes;
  TEditFloat *TValue, *PValue, *VValue, *HValue, *SValue, *XValue;
  QLabel* Names[RowCount];
  QLabel* Units[RowCount];
  TEditFloat* Values[RowCount];
  int HelpContext = 0;

  int ItemIndex() const;
  void SetItemIndex(int index);
  void InputTypesClick();
  void OKBtnClick();

 private:
  void FormCreate();
};

}  // namespace brimo
