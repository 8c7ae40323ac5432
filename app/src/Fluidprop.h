// The general-state dialog of the water, refrigerant and cryogen tables:
// two given properties (one of eight pairs) in, the state computed by the
// table's fluid object, stored in it and written as a results row (after a
// units row when one is due). The input part of the form (the pair and the
// six value rows) is TStateInputs, which the process wizard shows as its
// initial-state page.
#pragma once
#include "Abstable.h"
#include "Fldobj.h"

class QButtonGroup;
class QLabel;
class QPushButton;

namespace brimo {

class TEditFloat;

// Codes of the state input form.
struct TStateInputCodes {
  // Given pairs by item index (job code - 1).
  enum TInputType { itTP, itTV, itTS, itTX, itPV, itPH, itPS, itPX };
  // Rows of the form, in the order of the State fields they show.
  enum TRow { rowT, rowP, rowV, rowH, rowS, rowX, RowCount };
};

// The input-type radio group beside the six value rows; the rows of the
// chosen pair are enabled and their labels black, the others grey.
class TStateInputs : public QWidget, public TStateInputCodes {
 public:
  explicit TStateInputs(QWidget* parent);

  QButtonGroup* InputTypes;
  QLabel* Names[RowCount];
  QLabel* Units[RowCount];
  TEditFloat* Values[RowCount];

  int ItemIndex() const;
  // An index outside 0..7 leaves no item selected.
  void SetItemIndex(int index);
  void InputTypesClick();
  // Unit labels of the current unit system.
  void ShowUnitLabels();
  // The pair of the state's job and its stored values (missing ones left
  // as they are).
  void Load(const TStateRec& state);
  // Reads a pending edit of every enabled field; false (with the field's
  // message shown) when one is not accepted.
  bool CommitEnabled();
  // Job from the chosen pair; P, v, T, h, s, x from the fields; u := 0.
  void ReadInto(TStateRec& state) const;
};

// Jobs whose pair includes the pressure.
bool PressureGiven(int job);
// The jobs whose given pair holds the temperature (1 to 4).
bool TemperatureGiven(int job);
// The checks of a given pair before the library is called: a given
// pressure not above 0 (kPressureNotPositive) or a given temperature not
// above absolute zero in the current unit system (kTemperatureNotAboveZero)
// is answered with its message; false then.
bool GivenPairAccepted(const TStateRec& state);
// Brings a computed quality into [0, 1]; a NaN becomes 0.
void ClampQuality(double& x);
// A successful state: stored in the fluid object, a units row when one is
// due, then its result row, each selected as it is written.
void StoreGeneralState(TFluidObj& fluid, const TStateRec& state, TtsGrid& results);

class TFluidPropDialog : public TDialogBox, public TStateInputCodes {
 public:
  TFluidPropDialog(QWidget* owner, TFluidObj* fluid);  // builds the form, then FormCreate

  TFluidObj* Fluid;
  TStateInputs* Inputs;
  // The parts of Inputs, by their form names.
  QButtonGroup* InputTypes;
  TEditFloat *TValue, *PValue, *VValue, *HValue, *SValue, *XValue;
  QLabel** Names;
  QLabel** Units;
  TEditFloat** Values;
  int HelpContext = 0;

  int ItemIndex() const { return Inputs->ItemIndex(); }
  void SetItemIndex(int index) { Inputs->SetItemIndex(index); }
  void InputTypesClick() { Inputs->InputTypesClick(); }
  void OKBtnClick();

 private:
  void FormCreate();
};

}  // namespace brimo
