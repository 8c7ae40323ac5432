// States given at and beyond the ends of each table's range, in the four
// unit systems, through every dialog and wizard that computes one: the row
// and the stored record show the state the library computed (a temperature
// as it was typed where the library kept it, the bound it was held to where
// it was not, and whatever else the library moved), or the dialog answers
// with a message and writes nothing.
#include <QRadioButton>

#include "Airfrm.h"
#include "GasProcessWiz.h"
#include "Gasfrm.h"
#include "PlotProcessWiz.h"
#include "Psycfrm.h"
#include "table_fixture.h"

using namespace brimo_test;

namespace {

constexpr int kTabAir = 3, kTabGases = 4, kTabPsychro = 6;
constexpr int kCO2 = 0;
constexpr int kKelvin = 2;  // unit code whose temperatures are in K
const QString kAbsoluteZero = kTemperatureNotAboveZero;

// What a case shows: the state (its temperature and pressure in K and MPa),
// or a message and no row.
enum TShown { shState, shAbsoluteZero, shInvalid };

double InUnits(double K, int units) {
  ConvertTemperature(K, kKelvin, units);
  return K;
}
double PressureIn(double MPa, int units) {
  ConvertPressure(MPa, 1, units);
  return MPa;
}
double Kelvin(double T, int units) {
  ConvertTemperature(T, units, kKelvin);
  return T;
}
// A temperature as a user types it: the decimal of the value in the unit
// system's scale (90 K as -183.15 C, -297.67 F, 162 R).
double Typed(double K, int units) { return std::round(InUnits(K, units) * 100) / 100; }

// Given T and P, or T and x where x is set; P of a T & x case is the
// pressure the state is at.
constexpr double kByPressure = -1;
struct TFluidCase {
  const char* what;
  int tab, substance;
  double TK, P;  // given, K and MPa
  TShown shown;
  double shownK = 0, shownP = 0;  // 0: as given
  double x = kByPressure;
};

// Each substance's bounds as its model holds them: water from -40 C; R-134a
// 169.85..480 K up to 70 MPa; nitrogen from its triple point (63.148 K at
// 0.01252 MPa, where the library also moves the pressure) to 2000 K and
// 1000 MPa; CO2 from its triple point (216.592 K) to 1100 K, a liquid held
// there becoming the saturated liquid at the equation's vapour pressure
// (0.5179643 MPa);
// R-22 is not held.
const TFluidCase kFluidCases[] = {
    {"water lowest T", kTabWater, 0, 233.15, 1, shState},
    {"water 1 K below", kTabWater, 0, 232.15, 1, shState, 233.15},
    {"water -60 C", kTabWater, 0, 213.15, 1, shState, 233.15},
    {"water 0 K", kTabWater, 0, 0, 1, shAbsoluteZero},
    {"water below 0 K", kTabWater, 0, -1, 1, shAbsoluteZero},
    {"water 3000 C", kTabWater, 0, 3273.15, 1, shInvalid},
    {"water 1e5 MPa", kTabWater, 0, 300, 1e5, shInvalid},
    {"water 400 C, x 0.5", kTabWater, 0, 673.15, 22.0893486063217, shState, 647.286, 0, 0.5},
    {"water -300 C", kTabWater, 0, -26.85, 1, shAbsoluteZero},
    {"R-134a lowest T", kTabFreons, kR134a, 169.85, 1, shState},
    {"R-134a 1 K below", kTabFreons, kR134a, 168.85, 1, shState, 169.85},
    {"R-134a highest T", kTabFreons, kR134a, 480, 1, shState},
    {"R-134a 1 K above", kTabFreons, kR134a, 481, 1, shState, 480},
    {"R-134a 500 C", kTabFreons, kR134a, 773.15, 1, shState, 480},
    {"R-134a highest P", kTabFreons, kR134a, 300, 70, shState},
    {"R-134a 1 MPa above", kTabFreons, kR134a, 300, 71, shState, 300, 70},
    {"R-134a 0 K", kTabFreons, kR134a, 0, 1, shAbsoluteZero},
    {"nitrogen -215 C", kTabCryos, kNitrogen, 58.15, 1, shState, 63.148, 0.01252},
    {"nitrogen highest T", kTabCryos, kNitrogen, 2000, 1, shState},
    {"nitrogen 1 K above", kTabCryos, kNitrogen, 2001, 1, shState, 2000},
    {"nitrogen highest P", kTabCryos, kNitrogen, 150, 1000, shState},
    {"nitrogen 1 MPa above", kTabCryos, kNitrogen, 150, 1001, shState, 150, 1000},
    {"nitrogen below 0 K", kTabCryos, kNitrogen, -10, 1, shAbsoluteZero},
    {"CO2 -60 C", kTabFreons, kCO2, 213.15, 1, shState, 216.592, 0.5179643},
    {"CO2 highest T", kTabFreons, kCO2, 1100, 1, shState},
    {"CO2 1 K above", kTabFreons, kCO2, 1101, 1, shState, 1100},
    {"R-22 500 C", kTabFreons, kR22, 773.15, 1, shState},
    {"R-22 0 K", kTabFreons, kR22, 0, 1, shAbsoluteZero},
};

class ModelRangeTest : public FluidTableTest {
 protected:
  // The last row and the stored state against a fluid case; `rowsBefore`
  // is the row count before the dialog ran.
  void ExpectFluidOutcome(const TFluidCase& c, int units, int rowsBefore, const TStateRec& st) {
    const double typedT = InUnits(c.TK, units);
    if (c.shown != shState) {
      EXPECT_EQ(messages.value(0), c.shown == shAbsoluteZero ? kAbsoluteZero : kInvalidInput);
      EXPECT_EQ(Results().Rows(), rowsBefore);
      return;
    }
    ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    const double K = c.shownK ? c.shownK : c.TK;
    const double MPa = c.shownP ? c.shownP : c.P;
    EXPECT_NEAR(Kelvin(st.T, units), K, 1e-9 * K);
    if (!c.shownK) {
      EXPECT_EQ(st.T, typedT);  // kept exactly as typed
    }
    EXPECT_NEAR(st.P, PressureIn(MPa, units), 1e-6 * PressureIn(MPa, units));
    const std::vector<std::string> row = Row(Results().Rows());
    EXPECT_EQ(row[1], FormatValue(st.T));
    EXPECT_EQ(row[2], FormatValue(st.P));
    if (c.shownK && c.shownK != c.TK) {
      EXPECT_NE(row[1], FormatValue(typedT));
    }
    if (c.shownP && c.shownP != c.P) {
      EXPECT_NE(row[2], FormatValue(PressureIn(c.P, units)));
    }
  }
};

}  // namespace

// General Properties and the process wizard's initial state (T & P, or T & x).
TEST_F(ModelRangeTest, FluidGeneralStateAndWizardInitialState) {
  enum TEntry { enDialog, enWizard };
  for (TEntry entry : {enDialog, enWizard})
    for (const TFluidCase& c : kFluidCases) {
      SelectTable(c.tab, c.substance);
      for (int units = 1; units <= 4; ++units) {
        SCOPED_TRACE(std::string(entry == enDialog ? "dialog, " : "wizard, ") + c.what +
                     ", units " + std::to_string(units));
        CurrentUnits = units;
        messages.clear();
        const int before = Results().Rows();
        const double T = InUnits(c.TK, units), P = PressureIn(c.P, units);
        if (entry == enDialog) {
          RunGeneral([&](TFluidPropDialog& d) {
            d.SetItemIndex(c.x == kByPressure ? TStateInputs::itTP : TStateInputs::itTX);
            d.InputTypesClick();
            d.TValue->SetValue(T);
            d.PValue->SetValue(P);
            d.XValue->SetValue(c.x);
          });
          ExpectFluidOutcome(c, units, before, Table()->Fluid->State);
          continue;
        }
        TStateRec initial;
        int step = 0;
        ModalRunHook = [&](QDialog& d) {
          auto& w = dynamic_cast<TfPlotProcessWiz&>(d);
          w.KindButtons[pkConstP - 1]->click();
          w.btnNextCalculate->click();
          w.Inputs->SetItemIndex(c.x == kByPressure ? TStateInputs::itTP : TStateInputs::itTX);
          w.Inputs->InputTypesClick();
          w.Inputs->Values[TStateInputs::rowT]->SetValue(T);
          w.Inputs->Values[TStateInputs::rowP]->SetValue(P);
          w.Inputs->Values[TStateInputs::rowX]->SetValue(c.x);
          w.btnNextCalculate->click();
          step = w.Step;
          initial = w.InitialState;
          return int(QDialog::Rejected);
        };
        Table()->PlotButton->click();
        EXPECT_EQ(step, c.shown == shState ? 3 : 2);
        ExpectFluidOutcome(c, units, before, initial);
        if (c.shown == shState) {
          // The window's labels show the stored state.
          EXPECT_EQ(Table()->GenValue[0]->text().toStdString(), FormatValue(initial.T));
        }
      }
    }
}

// The saturation dialog at a temperature beyond the dome or the model: the
// rows are at the temperature the library worked at (the critical point, the
// lowest temperature), never at the one typed.
TEST_F(ModelRangeTest, SaturationRowsAtTheTemperatureComputed) {
  struct Case {
    const char* what;
    int tab, substance;
    double TK;
    TShown shown;
    double shownK = 0;  // 0: as given
  } cases[] = {
      {"water 100 C", kTabWater, 0, 373.15, shState},
      {"water -60 C", kTabWater, 0, 213.15, shState, 233.15},
      {"water 0 K", kTabWater, 0, 0, shAbsoluteZero},
      {"water below 0 K", kTabWater, 0, -5, shAbsoluteZero},
      {"R-134a 120 C", kTabFreons, kR134a, 393.15, shState, 374.18},
      {"R-134a 1 K below its lowest T", kTabFreons, kR134a, 168.85, shState, 169.85},
      {"nitrogen -215 C", kTabCryos, kNitrogen, 58.15, shState, 63.148},
      {"R-22 0 K", kTabFreons, kR22, 0, shAbsoluteZero},
      {"R-22 150 C", kTabFreons, kR22, 423.15, shState, 369.15556},
  };
  for (const Case& c : cases) {
    SelectTable(c.tab, c.substance);
    Table()->SatPropButtonClick();
    for (int units = 1; units <= 4; ++units) {
      SCOPED_TRACE(std::string(c.what) + ", units " + std::to_string(units));
      CurrentUnits = units;
      messages.clear();
      const int before = Results().Rows();
      const double T = InUnits(c.TK, units);
      ModalRunHook = [&](QDialog& d) {
        auto& dlg = dynamic_cast<TFluidSatDialog&>(d);
        dlg.TSelect->click();
        dlg.TValue->SetValue(T);
        dlg.MixtureBtnClick();
        dlg.XSelect->click();
        dlg.XValue->SetValue(0.5);
        dlg.OKBtnClick();
        return dlg.result();
      };
      Table()->Calculate();
      if (c.shown == shAbsoluteZero) {
        // As for a pressure not above 0: the reason, then the dialog's own
        // message; nothing written.
        EXPECT_EQ(messages.value(0), kAbsoluteZero);
        EXPECT_EQ(Results().Rows(), before);
        continue;
      }
      ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
      const TSatStateRec& ss = Table()->Fluid->SatState;
      const double K = c.shownK ? c.shownK : c.TK;
      EXPECT_NEAR(Kelvin(ss.Tsat, units), K, 1e-3);
      const int n = Results().Rows();
      for (int r = n - 2; r <= n; ++r) {
        EXPECT_EQ(Row(r)[1], FormatValue(ss.Tsat)) << r;
      }
      if (c.shownK) {
        EXPECT_NE(Row(n)[1], FormatValue(T));
      }
    }
  }
}

// The process wizard's final state given by its temperature: one beyond
// the model's range is refused by the process calculator (below water's
// range the model would hold it at the range's end, not at the T given):
// "Error in properties!" where the multi-fluid routine held it (R-134a
// below its triple point, -103.3 C), "Error in input selection!" for water
// and the refrigerants of the older equations (R-22 below 115.73 K); one at
// or below absolute zero is answered before anything is computed. A
// refusal leaves the initial state's row the last one.
TEST_F(ModelRangeTest, FluidWizardFinalTemperature) {
  struct Case {
    const char* what;
    int tab, substance;
    double T1K, PMPa, T2K;
    TShown shown;
    const char* refusal = "Error in properties!";  // shInvalid's message
  } cases[] = {
      {"water to its lowest T", kTabWater, 0, 300, 1, 233.15, shState},
      {"water to 0 K", kTabWater, 0, 300, 1, 0, shAbsoluteZero},
      {"R-134a to 0 K", kTabFreons, kR134a, 300, 1, 0, shAbsoluteZero},
      {"R-134a to below 0 K", kTabFreons, kR134a, 300, 1, -3, shAbsoluteZero},
      {"R-134a to its highest T", kTabFreons, kR134a, 300, 1, 480, shState},
      {"R-134a to 500 C", kTabFreons, kR134a, 300, 1, 773.15, shInvalid},
      {"R-134a to -120 C", kTabFreons, kR134a, 300, 1, 153.15, shInvalid},
      {"water to -60 C", kTabWater, 0, 300, 1, 213.15, shInvalid, "Error in input selection!"},
      {"R-22 to 100 K", kTabFreons, kR22, 300, 1.5, 100, shInvalid, "Error in input selection!"},
  };
  for (const Case& c : cases) {
    SelectTable(c.tab, c.substance);
    for (int units = 1; units <= 4; ++units) {
      SCOPED_TRACE(std::string(c.what) + ", units " + std::to_string(units));
      CurrentUnits = units;
      messages.clear();
      int step = 0, result = -1;
      ModalRunHook = [&](QDialog& d) {
        auto& w = dynamic_cast<TfPlotProcessWiz&>(d);
        w.KindButtons[pkConstP - 1]->click();
        w.btnNextCalculate->click();
        w.Inputs->SetItemIndex(TStateInputs::itTP);
        w.Inputs->InputTypesClick();
        w.Inputs->Values[TStateInputs::rowT]->SetValue(InUnits(c.T1K, units));
        w.Inputs->Values[TStateInputs::rowP]->SetValue(PressureIn(c.PMPa, units));
        w.btnNextCalculate->click();
        if (w.Step == 3) {
          w.PropButtons[psGivenT - 1]->click();
          w.MultiValueFS->SetValue(InUnits(c.T2K, units));
          w.btnNextCalculate->click();
        }
        step = w.Step;
        return result = w.result();
      };
      const int before = Results().Rows();
      Table()->PlotButton->click();
      if (c.shown != shState) {
        EXPECT_EQ(step, 3);
        if (c.shown == shAbsoluteZero) {
          EXPECT_EQ(messages, QStringList{kAbsoluteZero});
        } else {
          EXPECT_EQ(messages, QStringList{c.refusal});
        }
        // The initial state's row (after a units row) is the last one.
        EXPECT_EQ(Row(Results().Rows())[1], FormatValue(InUnits(c.T1K, units)));
        EXPECT_LE(Results().Rows(), before + 2);
        continue;
      }
      ASSERT_EQ(result, QDialog::Accepted) << messages.join("|").toStdString();
      const TStateRec& st = Table()->Fluid->State;
      EXPECT_NEAR(Kelvin(st.T, units), c.T2K, 1e-6 * c.T2K);
      EXPECT_EQ(Row(Results().Rows())[1], FormatValue(st.T));
    }
  }
}

// Air and the ideal gases: each end of the range typed in every unit
// system's scale is the end itself (90 K as -183.15 C, 100 K as -279.67 F);
// beyond it, and at or below absolute zero, the dialog answers with its
// message. Through the table's dialog and the wizard's initial and final
// states.
TEST_F(ModelRangeTest, GasTablesRangeEndsTypedInEveryScale) {
  struct Case {
    const char* what;
    int tab;
    double TK;
    bool computed;
  } cases[] = {
      {"air lowest T", kTabAir, 90, true},       {"air highest T", kTabAir, 4000, true},
      {"air below", kTabAir, 89, false},         {"air above", kTabAir, 4010, false},
      {"air 0 K", kTabAir, 0, false},            {"air below 0 K", kTabAir, -10, false},
      {"gas lowest T", kTabGases, 100, true},    {"gas highest T", kTabGases, 6000, true},
      {"gas below", kTabGases, 99, false},       {"gas above", kTabGases, 6010, false},
      {"gas 0 K", kTabGases, 0, false},          {"gas below 0 K", kTabGases, -10, false},
  };
  enum TEntry { enDialog, enWizardInitial, enWizardFinal };
  for (TEntry entry : {enDialog, enWizardInitial, enWizardFinal})
    for (const Case& c : cases)
      for (int units = 1; units <= 4; ++units) {
        SCOPED_TRACE(std::string(c.what) + ", entry " + std::to_string(entry) + ", units " +
                     std::to_string(units));
        CurrentUnits = units;
        form->MainTabs->setCurrentIndex(c.tab);
        auto* table = dynamic_cast<TGasTableForm*>(form->TableWindow);
        ASSERT_TRUE(table);
        messages.clear();
        const double T = Typed(c.TK, units), P = PressureIn(1, units);
        const int before = Results().Rows();
        double stored = 0;
        if (entry == enDialog) {
          ModalRunHook = [&](QDialog& d) {
            if (auto* a = dynamic_cast<TAirDialog*>(&d)) {
              a->Inputs[TAirDialog::fT]->click();
              a->PValue->SetValue(P);
              a->Values[TAirDialog::fT]->SetValue(T);
              a->OKBtnClick();
            }
            if (auto* g = dynamic_cast<TGasDialog*>(&d)) {
              g->Inputs[TGasDialog::fT]->click();
              g->PValue->SetValue(P);
              g->Values[TGasDialog::fT]->SetValue(T);
              g->OKBtnClick();
            }
            return d.result();
          };
          table->CalcButton->click();
        } else {
          const bool final = entry == enWizardFinal;
          ModalRunHook = [&](QDialog& d) {
            auto& w = dynamic_cast<TGasWizardBase&>(d);
            w.KindButtons[pkConstP - 1]->click();
            w.btnNextCalculate->click();
            w.InputButtons[0]->click();
            w.PValue->SetValue(P);
            w.Values[0]->SetValue(final ? Typed(300, units) : T);
            w.btnNextCalculate->click();
            if (final && w.Step == 3) {
              w.PropButtons[psGivenT - 1]->click();
              w.MultiValueFS->SetValue(T);
              w.btnNextCalculate->click();
            }
            return w.result();
          };
          table->btnPlotProcess->click();
        }
        stored = c.tab == kTabAir ? AirRec.T : GasRec.T;
        const int written = entry == enWizardFinal ? 1 : 0;  // the initial state's row
        if (!c.computed) {
          EXPECT_FALSE(messages.isEmpty());
          if (c.TK <= 0) {
            EXPECT_EQ(messages.value(0), entry == enWizardFinal ? kAbsoluteZero : kInvalidInput);
          }
          EXPECT_LE(Results().Rows(), before + 1 + written);  // a units row at most
          EXPECT_NE(Row(Results().Rows())[1], FormatValue(T));
          continue;
        }
        ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
        EXPECT_EQ(stored, T);
        EXPECT_EQ(Row(Results().Rows())[1], FormatValue(T));
      }
}

// Psychrometrics: the dry-bulb temperature's range (above -60 C, up to
// 200 C) in both scales, given with a humidity ratio; the vapour's
// saturation holds a temperature below -40 C at -40 C, and the row shows
// that state. Beyond the range, at and below absolute zero, the dialog's
// message and no row.
TEST_F(ModelRangeTest, PsychrometricTemperatureRange) {
  constexpr double kRefused = -1000;
  struct Case {
    double C, shownC;
  } cases[] = {{-59.9, -40},      {-40, -40},          {-60, kRefused}, {-61, kRefused},
               {200, 200},        {201, kRefused},     {-273.15, kRefused},
               {-300, kRefused}};
  form->miTablesPsychrometrics->trigger();
  ASSERT_EQ(form->CurrentTab(), kTabPsychro);
  auto* psych = dynamic_cast<TPsychform*>(form->TableWindow);
  for (const Case& c : cases)
    for (int units = 1; units <= 4; ++units) {
      SCOPED_TRACE("T " + std::to_string(c.C) + " C, units " + std::to_string(units));
      CurrentUnits = units;
      messages.clear();
      const int scale = units >= 3 ? 3 : 1;
      const double T = Typed(c.C + 273.15, scale);
      const int before = Results().Rows();
      ModalRunHook = [&](QDialog& d) {
        auto& dlg = dynamic_cast<TPsycDialog&>(d);
        dlg.SetItemIndex(pjTw - 1);
        dlg.InputTypesClick();
        dlg.Fields[TPsycDialog::fdT]->setText(QString::number(T));
        dlg.Fields[TPsycDialog::fdW]->setText("0.001");
        dlg.OKBtnClick();
        return dlg.result();
      };
      psych->CalcButtonClick();
      if (c.shownC == kRefused) {
        EXPECT_EQ(messages, QStringList{kInvalidInput});
        EXPECT_LE(Results().Rows(), before);
        continue;
      }
      ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
      const double shown = Typed(c.shownC + 273.15, scale);
      EXPECT_NEAR(PsychroRec.T, shown, 1e-4);
      EXPECT_EQ(Row(Results().Rows())[1], FormatValue(shown));
    }
}
