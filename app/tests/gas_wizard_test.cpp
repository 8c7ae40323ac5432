// The air and ideal-gas process wizards driven headless: every kind with
// each final-state property it allows, the rows they write and the path
// between the two states; an entered entropy taken as s at the given
// pressure (s0 = s + R ln(P / P0)) and handed to the process calculator as
// s; the pressure message.
#include <QRadioButton>

#include "GasProcessWiz.h"
#include "TSScopeExit.h"
#include "table_fixture.h"
#include "uGraph.h"

using namespace brimo_test;

namespace {

constexpr int kTabAir = 3, kTabGases = 4;
constexpr double kAirR = 0.2870315, kRu = 8.3144125;

class GasWizardTest : public FluidTableTest {
 protected:
  void TearDown() override {
    ProcessCallHook = nullptr;
    FluidTableTest::TearDown();
  }
  TGasTableForm* Window() const { return dynamic_cast<TGasTableForm*>(form->TableWindow); }

  // One run from the table's "Plot Process": kind, the initial state (P and
  // the input of index `input`), final-state property and value, n or B.
  // Answers the modal result; `inspect` sees the wizard at the end.
  struct TRun {
    int kind = pkConstT;
    double P = 0;
    int input = 0;
    double value = 0;
    int selector = psNone;
    double final = 0, extra = 0;
  };
  int Run(const TRun& r, const std::function<void(TGasWizardBase&)>& inspect = {}) {
    int result = -1;
    ModalRunHook = [&](QDialog& d) {
      auto& w = dynamic_cast<TGasWizardBase&>(d);
      w.KindButtons[r.kind - 1]->click();
      w.btnNextCalculate->click();
      w.InputButtons[size_t(r.input)]->click();
      w.PValue->SetValue(r.P);
      w.Values[size_t(r.input)]->SetValue(r.value);
      w.btnNextCalculate->click();
      if (w.Step == 3) {
        if (r.selector != psNone) w.PropButtons[r.selector - 1]->click();
        w.MultiValueFS->SetValue(r.final);
        w.AdditionalValueEdit->SetValue(r.extra);
        w.btnNextCalculate->click();
      }
      if (inspect) inspect(w);
      return result = w.result();
    };
    Window()->btnPlotProcess->click();
    return result;
  }
  // The process calculator's arguments of the last run (the real
  // calculator still runs).
  void RecordProcessArgs(TProcessArgs& into) {
    ProcessCallHook = [&into](TProcessArgs& a) {
      auto hook = std::move(ProcessCallHook);
      ProcessCallHook = nullptr;
      CallProcess(a);
      into = a;
      ProcessCallHook = std::move(hook);
    };
  }
};

}  // namespace

TEST_F(GasWizardTest, EveryKindAndFinalPropertyForAirAndAGas) {
  CurrentUnits = 1;
  struct Table {
    int tab;
    const char* name;
  } tables[] = {{kTabAir, "air"}, {kTabGases, "N2"}};
  for (const Table& t : tables) {
    form->MainTabs->setCurrentIndex(t.tab);
    for (int kind = pkConstT; kind <= pkLinear; ++kind)
      for (int sel = psGivenT; sel <= psGivenH; ++sel) {
        if (!SelectorAllowed(kind, sel)) continue;
        SCOPED_TRACE(std::string(t.name) + " kind " + std::to_string(kind) + " selector " +
                     std::to_string(sel));
        // From 50 C at 0.2 MPa: v is about 0.46 m3/kg for air, 0.48 for N2.
        TProcessArgs args;
        RecordProcessArgs(args);
        const double v1 = (t.tab == kTabAir ? kAirR : kRu / 28.0134) * 323.15 / 200;
        double final = 0;
        switch (sel) {
          case psGivenT:
            final = kind == pkConstS ? 20 : 90;
            break;
          case psGivenP:
            final = kind == pkConstV || kind == pkConstS ? 0.3 : 0.1;
            break;
          case psGivenV:
            final = v1 * 1.5;
            break;
          case psGivenS:
            final = 0;
            break;  // set from state 1 below
          default:
            final = 0;
            break;
        }
        if (sel == psGivenS || sel == psGivenH) {
          // A first run at constant P to learn s1 and h1.
          ASSERT_EQ(Run({pkConstP, 0.2, 0, 50, psGivenT, 60}), QDialog::Accepted);
          final = sel == psGivenS ? args.s1 + 0.05 : args.h1 + 20;
        }
        const int rows = Results().Rows();
        const bool unitsRowDue = UnitsRowDue(uint8_t(CurrentUnits));
        const size_t paths = Window()->Plots.size();
        ASSERT_EQ(Run({kind, 0.2, 0, 50, sel, final, kind == pkPolytropic ? 1.3 : -0.5}),
                  QDialog::Accepted);
        EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
        messages.clear();
        // Two rows (after a units row when one is due), both selected; one
        // more path.
        const int first = rows + (unitsRowDue ? 2 : 1);
        ASSERT_EQ(Results().Rows(), first + 1);
        EXPECT_TRUE(Results().IsRowSelected(first) && Results().IsRowSelected(first + 1));
        if (unitsRowDue) {
          EXPECT_FALSE(Results().IsRowSelected(first - 1));
        }
        ASSERT_EQ(Window()->Plots.size(), paths + 1);
        const TPlotRec& p = Window()->Plots.back();
        EXPECT_NEAR(p.T[0], 50, 0.01);
        EXPECT_NEAR(p.P[0], 0.2, 1e-6);
        EXPECT_NEAR(args.v1, v1, 1e-3 * v1);
        const double given[6] = {p.T[49], p.P[49], p.v[49], p.s[49], 0, args.h2};
        if (sel != psGivenH) {
          EXPECT_NEAR(given[sel - 1], final, 1e-3 * (1 + std::fabs(final)));
        }
        // The final row is the path's end.
        EXPECT_EQ(Row(first + 1)[1], FormatResult(p.T[49]));
        EXPECT_EQ(Row(first + 1)[2], FormatResult(p.P[49]));
      }
  }
}

// An isentropic path's entropies agree only to the gas model's own
// convergence (about 1e-6 kJ/kg K for N2 and O2): that spread is no width,
// and the T-s diagram spans it as it spans a path of no width, so the path
// is drawn as a vertical line, not zoomed onto the rounding.
TEST_F(GasWizardTest, AnIsentropicPathHasAnEntropyAxisOfNoWidth) {
  CurrentUnits = 1;
  struct Case {
    int tab, gas;
    const char* name;
  } cases[] = {{kTabAir, 0, "air"}, {kTabGases, 1, "N2"}, {kTabGases, 3, "O2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.gas) GasRec.Gas = c.gas;
    form->MainTabs->setCurrentIndex(c.tab);
    Window()->miClearPlotClick();
    ASSERT_EQ(Run({pkConstS, 0.2, 0, 50, psGivenP, 1.0}), QDialog::Accepted)
        << messages.join("|").toStdString();
    const TPlotRec& p = Window()->Plots.back();
    EXPECT_NEAR(p.s[49], p.s[0], 1e-5 * std::fabs(p.s[0]));
    // A range of no width is widened by the table's constant, 0.1 on
    // either side.
    EXPECT_NEAR(Window()->smax - Window()->smin, 0.2, 1e-4);
    EXPECT_NEAR((Window()->smax + Window()->smin) / 2, p.s[0], 1e-4);
    EXPECT_GT(Window()->Tmax - Window()->Tmin, 100);
  }
}

TEST_F(GasWizardTest, AirEntropyIsSAtTheGivenPressure) {
  CurrentUnits = 1;
  form->MainTabs->setCurrentIndex(kTabAir);
  TProcessArgs args;
  RecordProcessArgs(args);
  // 300 K at 1 MPa from T: s0 stored, s = s0 - R ln 10 handed on.
  ASSERT_EQ(Run({pkConstP, 1.0, 0, 26.85, psGivenT, 100}), QDialog::Accepted);
  const double s0 = args.s1 + kAirR * std::log(10.0);
  EXPECT_NEAR(args.v1, kAirR * 300 / 1000, 1e-6);
  // The same state from that s at 1 MPa: 300 K again, and the initial row
  // shows s0 - R ln 10 as the entropy.
  messages.clear();
  const int rows = Results().Rows();
  double passed = 0;
  AirCallHook = [&passed](TAirRec& a) {
    if (passed == 0) passed = a.s0;
    auto hook = std::move(AirCallHook);
    AirCallHook = nullptr;
    CallAir(a);
    AirCallHook = std::move(hook);
  };
  ASSERT_EQ(Run({pkConstP, 1.0, 3, args.s1, psGivenT, 100}), QDialog::Accepted);
  EXPECT_NEAR(passed, s0, 1e-9);
  // The air routine finds T from s0 to about 0.01 K.
  EXPECT_NEAR(args.T1, 26.85, 0.02);
  EXPECT_NEAR(std::stod(Row(rows + 1)[1]), 26.85, 0.02);
}

TEST_F(GasWizardTest, GasEntropyIsSAtTheGivenPressure) {
  CurrentUnits = 1;
  form->MainTabs->setCurrentIndex(kTabGases);
  std::vector<double> passed;
  GasCallHook = [&passed](TGasRec& g) {
    if (g.Given == giS0) passed.push_back(g.s0);
    auto hook = std::move(GasCallHook);
    GasCallHook = nullptr;
    CallGas(g);
    GasCallHook = std::move(hook);
  };
  // s = 0 at 0.1 MPa is s0 = 0 exactly; at 1 MPa it is Ru ln 10 (per mole).
  for (double P : {0.1, 1.0}) Run({pkConstP, P, 2, 0.0, psGivenT, 500});
  ASSERT_EQ(passed.size(), 2u);
  EXPECT_EQ(passed[0], 0.0);
  EXPECT_NEAR(passed[1], kRu * std::log(10.0), 1e-9);

  // The process calculator gets s at P per unit mass: s0 / M - R / M ln(P / 0.1).
  TProcessArgs args;
  RecordProcessArgs(args);
  ASSERT_EQ(Run({pkConstT, 0.5, 0, 100, psGivenP, 0.2}), QDialog::Accepted);
  const double M = Species(GasRec.Gas).MolarMass;
  double s0 = 0;
  GasCallHook = nullptr;
  {
    TGasRec g = GasRec;
    g.Given = giT;
    g.T = 100;
    g.Units = 1;
    CallGas(g);
    ASSERT_EQ(g.Status, 0);
    s0 = g.s0;
  }
  EXPECT_NEAR(args.s1, s0 / M - kRu / M * std::log(0.5 / 0.1), 1e-6);
  EXPECT_NEAR(args.v1, kRu / M * 373.15 / 500, 1e-6);
}

TEST_F(GasWizardTest, EnglishEntropyRefersToOneAtmosphere) {
  CurrentUnits = 3;
  form->MainTabs->setCurrentIndex(kTabGases);
  std::vector<double> passed;
  GasCallHook = [&passed](TGasRec& g) {
    if (g.Given == giS0) passed.push_back(g.s0);
    auto hook = std::move(GasCallHook);
    GasCallHook = nullptr;
    CallGas(g);
    GasCallHook = std::move(hook);
  };
  // s = 0 Btu/lbm/R at 14.696 psia is s0 = 0.
  Run({pkConstP, 14.696, 2, 0.0, psGivenT, 500});
  ASSERT_EQ(passed.size(), 1u);
  EXPECT_EQ(passed[0], 0.0);
}

TEST_F(GasWizardTest, PressureMessageKeepsTheStep) {
  CurrentUnits = 1;
  form->MainTabs->setCurrentIndex(kTabAir);
  int step = 0;
  EXPECT_EQ(Run({pkConstT, 0, 0, 50, psGivenP, 0.2}, [&step](TGasWizardBase& w) { step = w.Step; }),
            0);
  EXPECT_EQ(step, 2);
  EXPECT_EQ(messages, QStringList{kPressure});
  EXPECT_EQ(Results().Rows(), 0);
}

TEST_F(GasWizardTest, EveryOtherProcessStatusIsAnUnknownError) {
  CurrentUnits = 1;
  QStringList captions;
  CaptionedMessageBoxHook = [&](TMsgKind, const QString& caption, const QString& text) {
    captions << caption;
    messages << text;
  };
  ScopeExit unhook([] { CaptionedMessageBoxHook = nullptr; });
  struct Case {
    int32_t status;
    QString message;
  } cases[] = {{prInputSelection, "Error in input selection!"},
               {prProperties, "Error in properties!"},
               {prOther, "Unknown error!"},
               {4, "Unknown error!"},
               {-1, "Unknown error!"},
               {99, "Unknown error!"}};
  for (int tab : {kTabAir, kTabGases}) {
    form->MainTabs->setCurrentIndex(tab);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(tab) + ": " + std::to_string(c.status));
      messages.clear();
      captions.clear();
      ProcessCallHook = [&c](TProcessArgs& a) { a.Status = c.status; };
      int step = 0;
      Run({pkConstT, 0.1, 0, 300, psGivenP, 0.2}, [&step](TGasWizardBase& w) {
        step = w.Step;
        w.btnCancel->click();
      });
      EXPECT_EQ(step, 3);
      EXPECT_EQ(captions, QStringList{kProcessErrorCaption});
      EXPECT_EQ(messages, QStringList{c.message});
      EXPECT_TRUE(Window()->Plots.empty());
    }
  }
}

TEST_F(GasWizardTest, StatesAtZeroDegreesShowAsEnteredInEveryUnitSystem) {
  // 0 C (and 0 F) there and back through the routines' SI form: the rows
  // and the window's Temperature show the value entered, no rounding
  // residue such as -2.273E-14; so does the final state of a process at
  // constant temperature, which the routine is given in the record's scale.
  struct Case {
    int units;
    double T, P;
  } cases[] = {{1, 0, 0.1}, {2, 273.15, 0.1}, {3, 32, 14.5}, {3, 0, 14.5}, {4, 491.67, 14.5}};
  for (int tab : {kTabAir, kTabGases})
    for (const Case& c : cases) {
      SCOPED_TRACE("tab " + std::to_string(tab) + ", units " + std::to_string(c.units) +
                   ", T " + std::to_string(c.T));
      CurrentUnits = c.units;
      form->MainTabs->setCurrentIndex(tab);
      int step = 0;
      QString label, finalLabel;
      ModalRunHook = [&](QDialog& d) {
        auto& w = dynamic_cast<TGasWizardBase&>(d);
        w.KindButtons[pkConstT - 1]->click();
        w.btnNextCalculate->click();
        w.InputButtons[0]->click();
        w.PValue->SetValue(c.P);
        w.Values[0]->SetValue(c.T);
        w.btnNextCalculate->click();
        step = w.Step;
        label = Window()->TValue->text();
        if (step != 3) return int(QDialog::Rejected);
        w.PropButtons[psGivenP - 1]->click();
        w.MultiValueFS->SetValue(2 * c.P);
        w.btnNextCalculate->click();
        finalLabel = Window()->TValue->text();
        return w.result();
      };
      Window()->btnPlotProcess->click();
      ASSERT_EQ(step, 3) << messages.join("|").toStdString();
      EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
      const std::string expected = FormatValue(c.T);
      EXPECT_EQ(label.toStdString(), expected);
      EXPECT_EQ(finalLabel.toStdString(), expected);
      const int rows = Results().Rows();
      EXPECT_EQ(Row(rows - 1)[1], expected);  // the Temp column, initial
      EXPECT_EQ(Row(rows)[1], expected);      // and final state
    }
}

TEST_F(GasWizardTest, AFinalTemperatureAtZeroDegreesShowsAsItsPathEnds) {
  // The final state is given by the path's last temperature: an isotherm
  // from 0 F, or a constant-pressure path to 0 F, ends at 0 in the row and
  // the window's Temperature, not at the kelvin round trip's 1.066E-14.
  struct Case {
    int units, kind;
    double T, P;
    int selector;
    double final, T2;
  } cases[] = {{1, pkConstT, 0, 0.1, psGivenP, 0.2, 0},
               {3, pkConstT, 0, 14.5, psGivenP, 30, 0},
               {1, pkConstP, 50, 0.1, psGivenT, 0, 0},
               {3, pkConstP, 100, 14.5, psGivenT, 0, 0},
               {3, pkConstP, 100, 14.5, psGivenT, 32, 32},
               {2, pkConstP, 300, 0.1, psGivenT, 273.15, 273.15},
               {4, pkConstP, 600, 14.5, psGivenT, 491.67, 491.67}};
  for (int tab : {kTabAir, kTabGases})
    for (const Case& c : cases) {
      SCOPED_TRACE("tab " + std::to_string(tab) + ", units " + std::to_string(c.units) +
                   ", kind " + std::to_string(c.kind));
      CurrentUnits = c.units;
      form->MainTabs->setCurrentIndex(tab);
      ASSERT_EQ(Run({c.kind, c.P, 0, c.T, c.selector, c.final}), QDialog::Accepted)
          << messages.join("|").toStdString();
      const std::string expected = FormatValue(c.T2);
      EXPECT_EQ(Row(Results().Rows())[1], expected);  // the Temp column
      EXPECT_EQ(Window()->TValue->text().toStdString(), expected);
    }
}
