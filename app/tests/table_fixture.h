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

#include "About.h"
#include "Cryos.h"
#include "EditFloat.h"
#include "Fluidfrm.h"
#include "Fluidprop.h"
#include "Fluidsat.h"
#include "Freons.h"
#include "Main.h"
#include "SSHolder.h"
#include "TextTable.h"
#include "UnitConv.h"
#include "Unitsdlg.h"
#include "Water.h"
#include "uExternalCalc.h"

using namespace brimo;

namespace brimo_test {

constexpr int kTabWater = 0, kTabFreons = 1, kTabCryos = 2;
constexpr int kR22 = 6, kR134a = 11, kNitrogen = 8;
constexpr TColor kUnitsRowColor = 0x00000080, kResultRowColor = 0x00800000;
const QString kInvalidInput = "Invalid input parameters.";
const QString kMathError = "Table encountered a mathematical error.";
const QString kMathException = "Mathematical exception occurred in table.";
const QString kSatError = "Error calculating saturated properties.";
const QString kPressure = kPressureNotPositive;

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
    SetResultDecimalSeparator(0);
    delete form;
    delete holder;
    TMainForm::ProgramFolderOverride.clear();
    TMainForm::ConfigFolderOverride.clear();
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
  // Fills the general-state dialog the table opens and presses OK.
  int RunGeneral(const std::function<void(TFluidPropDialog&)>& fill) {
    int result = -1;
    ModalRunHook = [&](QDialog& d) {
      auto& dlg = dynamic_cast<TFluidPropDialog&>(d);
      fill(dlg);
      dlg.OKBtnClick();
      return result = dlg.result();
    };
    Table()->Calculate();
    return result;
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
