// The fixture of the table tests: a main window with its holder grids in
// temporary folders, message boxes and modal runs through the program's
// hooks (so nothing blocks), and fluid objects whose calculation a test
// scripts.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <vector>

#include "About.h"
#include "Airfrm.h"
#include "Cryos.h"
#include "EditFloat.h"
#include "Fluidfrm.h"
#include "Fluidprop.h"
#include "Fluidsat.h"
#include "Freons.h"
#include "Gasfrm.h"
#include "Main.h"
#include "Psycfrm.h"
#include "SSHolder.h"
#include "TextTable.h"
#include "UnitConv.h"
#include "Unitsdlg.h"
#include "Water.h"
#include "uExternalCalc.h"

using namespace brimo;

namespace brimo_test {

constexpr int kTabWater = 0, kTabFreons = 1, kTabCryos = 2;
constexpr int kR22 = 6, kR134a = 11, kAmmonia = 0, kNitrogen = 8;
constexpr TColor kUnitsRowColor = 0x00000080, kResultRowColor = 0x00800000;
const QString kInvalidInput = "Invalid input parameters.";
const QString kMathError = "Table encountered a mathematical error.";
const QString kMathException = "Mathematical exception occurred in table.";
const QString kSatError = "Error calculating saturated properties.";
const QString kPressure = kPressureNotPositive;

// A pair given on the general-state form (the dialog's, the process
// wizard's initial state) with the values of its fields.
struct TGivenPair {
  int pair;  // TStateInputCodes::TInputType
  double T, P, v, h, s;
};

inline void FillPair(TStateInputs& in, const TGivenPair& g) {
  in.SetItemIndex(g.pair);
  in.InputTypesClick();
  in.Values[TStateInputs::rowT]->SetValue(g.T);
  in.Values[TStateInputs::rowP]->SetValue(g.P);
  in.Values[TStateInputs::rowV]->SetValue(g.v);
  in.Values[TStateInputs::rowH]->SetValue(g.h);
  in.Values[TStateInputs::rowS]->SetValue(g.s);
}

// Pairs the multi-fluid routine refuses, one of each kind of refusal, each
// after a state of the same substance it computes.
struct TRefusedPair {
  const char* what;
  int tab, substance, units;
  TGivenPair good, refused;
};

inline std::vector<TRefusedPair> MultiFluidRefusals() {
  using C = TStateInputCodes;
  return {
      {"nitrogen T & V, v = -1", kTabCryos, kNitrogen, 1,
       {C::itTV, 25, 0, 0.08072, 0, 0}, {C::itTV, 25, 0, -1, 0, 0}},
      {"nitrogen P & V, v = 0", kTabCryos, kNitrogen, 1,
       {C::itPV, 0, 1, 0.1, 0, 0}, {C::itPV, 0, 1, 0, 0, 0}},
      {"R-134a P & V, v = 0", kTabFreons, kR134a, 1,
       {C::itPV, 0, 0.5, 0.05, 0, 0}, {C::itPV, 0, 1, 0, 0, 0}},
      // no stable state of the equation at the pair
      {"ammonia T & P, 0 C and 900 MPa", kTabCryos, kAmmonia, 1,
       {C::itTP, 0, 1, 0, 0, 0}, {C::itTP, 0, 900, 0, 0, 0}},
      {"ammonia T & V below the least volume", kTabCryos, kAmmonia, 1,
       {C::itTV, 0, 0, 0.0016, 0, 0}, {C::itTV, 0, 0, 0.0001, 0, 0}},
      {"ammonia T & S, s = -50", kTabCryos, kAmmonia, 1,
       {C::itTS, 0, 0, 0, 0, 1}, {C::itTS, 0, 0, 0, 0, -50}},
      // values beyond what the routine can hold
      {"nitrogen T & V, v = 1E300", kTabCryos, kNitrogen, 1,
       {C::itTV, 25, 0, 0.08072, 0, 0}, {C::itTV, 25, 0, 1e300, 0, 0}},
      {"nitrogen T & P, P = 1E-300", kTabCryos, kNitrogen, 1,
       {C::itTP, 25, 1, 0, 0, 0}, {C::itTP, 25, 1e-300, 0, 0, 0}},
      {"R-134a P & H in English units, h = 1E308", kTabFreons, kR134a, 3,
       {C::itPH, 0, 100, 0, 120, 0}, {C::itPH, 0, 100, 0, 1e308, 0}},
  };
}

// A fluid object whose calculation a test scripts; without a script it
// computes as its table does.
template <class Base>
class Scripted : public Base {
 public:
  std::function<void(TStateRec&, int32_t&)> Script;
  bool FailRowWrite = false;
  int Calls = 0;
  void CalculateState(TStateRec& s, int32_t& status) override {
    ++Calls;
    if (Script) {
      s.Units = CurrentUnits;
      Script(s, status);
    } else {
      Base::CalculateState(s, status);
    }
  }
  void WriteResultRow(TtsGrid& g) override {
    if (FailRowWrite) throw EOverflow();
    Base::WriteResultRow(g);
  }
};

class FluidTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGasAndPsychroRecords();
    ASSERT_TRUE(progDir.isValid() && cfgDir.isValid());
    TMainForm::ProgramFolderOverride = progDir.path();
    TMainForm::ConfigFolderOverride = cfgDir.path() + "/Brimo";
    TFluidForm::SaturationMode = false;
    TFluidForm::PvPlotShown = false;
    TFluidSatDialog::SatWork = TSatStateRec();
    MessageBoxHook = [this](TMsgKind, const QString& text) { messages << text; };
    holder = new TSSHolderForm(nullptr);
    form = new TMainForm();
    form->show();
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    CurrentUnits = 1;
  }
  void TearDown() override {
    ModalRunHook = nullptr;
    MessageBoxHook = nullptr;
    UnitsDialogRunHook = nullptr;
    AirCallHook = nullptr;
    GasCallHook = nullptr;
    PsychroCallHook = nullptr;
    SetResultDecimalSeparator(0);
    delete form;
    delete holder;
    TMainForm::ProgramFolderOverride.clear();
    TMainForm::ConfigFolderOverride.clear();
    ResetGasAndPsychroRecords();
  }
  // The air, ideal-gas and psychrometric records start and end each test as
  // the program starts them.
  static void ResetGasAndPsychroRecords() {
    AirRec = TAirRec();
    GasRec = TGasRec();
    PsychroRec = TPsychroRec();
  }

  TFluidForm* Table() const { return dynamic_cast<TFluidForm*>(form->TableWindow); }
  TtsGrid& Results() const { return *form->GridResults; }
  std::vector<std::string> Row(int r) const {
    std::vector<std::string> out;
    for (int c = 1; c <= Results().Cols(); ++c) {
      Variant v = Results().CellValue(c, r);
      out.push_back(v.IsEmpty() ? "" : v.ToString());
    }
    return out;
  }
  // Presses OK on the dialog `calculate` opens, after `fill` (if any) set it
  // up; answers its result.
  template <class Dialog>
  int PressOk(const std::function<void()>& calculate,
              const std::function<void(Dialog&)>& fill = nullptr) {
    int result = -1;
    ModalRunHook = [&](QDialog& d) {
      auto& dlg = dynamic_cast<Dialog&>(d);
      if (fill) fill(dlg);
      dlg.OKBtnClick();
      return result = dlg.result();
    };
    calculate();
    return result;
  }
  // Fills the general-state dialog the table opens and presses OK.
  int RunGeneral(const std::function<void(TFluidPropDialog&)>& fill) {
    return PressOk<TFluidPropDialog>([this] { Table()->Calculate(); }, fill);
  }
  // Computes the good state of a refused pair on its table, in its units,
  // with the messages cleared.
  void RunGoodState(const TRefusedPair& c) {
    SelectTable(c.tab, c.substance);
    CurrentUnits = uint8_t(c.units);
    messages.clear();
    ASSERT_EQ(RunGeneral([&](TFluidPropDialog& d) { FillPair(*d.Inputs, c.good); }),
              QDialog::Accepted)
        << messages.join("|").toStdString();
  }
  void SelectTable(int tab, int substance) {
    if (tab == kTabWater) form->miTablesWater->trigger();
    if (tab == kTabFreons) form->miTablesRefrigerants->actions()[substance]->trigger();
    if (tab == kTabCryos) form->miTablesCryogenics->actions()[substance]->trigger();
    ASSERT_EQ(form->CurrentTab(), tab);
  }
  TColor RowColor(int row) {
    TsFont font;
    TtsDrawInfo info;
    info.Font = &font;
    form->GridResultsGetDrawInfo(2, row, info);
    return font.FontColor();
  }
  // The row is shown whole in the results grid's client area.
  bool RowInView(int row) const {
    const TtsGrid& g = *form->GridResults;
    int display = g.DataToDisplayRow(row);
    int top = g.RowTop(display);
    return top >= 0 && top + g.GetRowHeight(display) <= g.ClientHeight();
  }

  QTemporaryDir progDir, cfgDir;
  TMainForm* form = nullptr;
  TSSHolderForm* holder = nullptr;
  QStringList messages;
};

}  // namespace brimo_test
