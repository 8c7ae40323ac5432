// The ideal-gas table: twelve species. The user gives a pressure and one of
// temperature, enthalpy or standard-state entropy s0; the library computes
// the others per mole; the window shows them on a molar and a mass basis
// with the species' constants, and writes a units row (when one is due)
// and a result row. Built like the air table; the state lives in GasRec
// for the whole run, with u, h and s0 per mole in the SI or English units
// of its unit code and R always in kJ/kmol/K.
#pragma once
#include <cstdint>
#include <functional>

#include "Airfrm.h"

namespace brimo {

// Gas input codes: which property is given.
enum TGasInput : int32_t { giT = 1, giH, giS0 };
inline constexpr int kSpeciesCount = 12;

struct TSpecies {
  const char* Name;
  double MolarMass;
};
// By species number - 1.
extern const TSpecies SpeciesTable[kSpeciesCount];
// The entry of a species number (the first one for a number out of range).
const TSpecies& Species(int number);

struct TGasRec {
  int32_t Gas = 1;
  int32_t Given = giT;
  uint8_t Units = 1;
  double T = MissingValue;
  double u = MissingValue, h = MissingValue;
  double s0 = MissingValue;
  double Pref = MissingValue;
  double M = MissingValue;
  double R = MissingValue;
  double P = 0.1;
  int32_t Status = 0;
  uint8_t NewResult = 0;
  int32_t ResultCount = 0;
};
extern TGasRec GasRec;

void CallGas(TGasRec& g);
extern std::function<void(TGasRec& g)> GasCallHook;
void UpdateGasUnits();
// The species of the table: another one clears the shown result (its
// state stays as the next dialog's starting values).
void SelectGasSpecies(int number);

class TGasForm : public TGasTableForm {
 public:
  explicit TGasForm(QWidget* owner);  // FormCreate

  void RestoreResults() override;
  void SaveResults() override;
  void ShowValues() override;
  void WriteUnitsRowIfDue() override;
  void WriteResultRow() override;
  void miPlotProcessClick() override;

 protected:
  bool RunStateDialog() override;
  long double PathMolarMass() const override { return Species(GasRec.Gas).MolarMass; }
};

class TGasDialog : public TDialogBox {
 public:
  TGasDialog(QWidget* owner, TGasForm* table);  // builds the form, then FormCreate

  enum TField { fT, fH, fS, FieldCount };
  TGasForm* Table;
  TEditFloat* PValue;
  QLabel* PUnits;
  QRadioButton* Inputs[FieldCount];  // Tinput, HInput, SInput
  TEditFloat* Values[FieldCount];    // TValue, HValue, SValue
  QLabel* Units[FieldCount];         // Tunits, Hunits, Sunits

  void TinputClick();
  void OKBtnClick();

 private:
  void FormCreate();
};

}  // namespace brimo
