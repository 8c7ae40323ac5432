// The fluid process wizard driven headless through the modal-run hook: every
// kind with each final-state property it allows for water, a multi-fluid
// refrigerant and a refrigerant-family one, the rows it writes, the path
// against the two states, and its messages.
#include "PlotProcessWiz.h"
#include "table_fixture.h"
#include "uGraph.h"

#include <iterator>
#include <vector>

using namespace brimo_test;

namespace {

// One wizard run: the kind, the initial state as T and P, the final-state
// property and its value; `extra` is n or B. Returns the modal result.
struct TWizardRun {
  int kind = pkConstT;
  double T = 0, P = 0;
  int selector = psNone;
  double value = 0, extra = 0;
  bool calculate = true;  // press "Calculate" on step 3
};

class ProcessWizardTest : public FluidTableTest {
 protected:
  void TearDown() override {
    ProcessCallHook = nullptr;
    CaptionedMessageBoxHook = nullptr;
    FluidTableTest::TearDown();
  }
  // Runs the wizard from the table's "Plot Process"; `inspect` sees the
  // wizard after the last step was pressed.
  int Run(const TWizardRun& r, const std::function<void(TfPlotProcessWiz&)>& inspect = {}) {
    int result = -1;
    ModalRunHook = [&](QDialog& d) {
      auto& w = dynamic_cast<TfPlotProcessWiz&>(d);
      EXPECT_FALSE(w.btnPrev->isEnabled());
      w.KindButtons[r.kind - 1]->click();
      w.btnNextCalculate->click();
      if (w.Step != 2) return result = w.result();
      w.Inputs->SetItemIndex(TStateInputs::itTP);
      w.Inputs->InputTypesClick();
      w.Inputs->Values[TStateInputs::rowT]->SetValue(r.T);
      w.Inputs->Values[TStateInputs::rowP]->SetValue(r.P);
      w.btnNextCalculate->click();
      if (w.Step == 3 && r.calculate) {
        EXPECT_EQ(w.btnNextCalculate->text(), "Calculate");
        if (r.selector != psNone) w.PropButtons[r.selector - 1]->click();
        w.MultiValueFS->SetValue(r.value);
        w.AdditionalValueEdit->SetValue(r.extra);
        w.btnNextCalculate->click();
      }
      if (inspect) inspect(w);
      return result = w.result();
    };
    Table()->PlotButton->click();
    return result;
  }
};

struct TFinal {
  int kind, selector;
};

// The final-state value of a run from state (T, P, v, s, h) in SI per mass.
double FinalValue(const TFinal& f, const TStateRec& st) {
  switch (f.selector) {
    case psGivenT: return f.kind == pkConstS ? st.T - 20 : st.T + 20;
    case psGivenP: return f.kind == pkConstV ? st.P * 1.2 : st.P * 0.5;
    case psGivenV: return st.v * 1.5;
    case psGivenS: return st.s + 0.05;
    default: return st.h + 50;
  }
}

// The next process call runs the real calculator and leaves its arguments
// and results in `process`.
void CaptureTheProcessCall(TProcessArgs& process) {
  ProcessCallHook = [&process](TProcessArgs& a) {
    ProcessCallHook = nullptr;
    CallProcess(a);
    process = a;
  };
}

}  // namespace

TEST_F(ProcessWizardTest, EveryKindAndFinalPropertyForThreeFamilies) {
  struct Substance {
    int tab, index;
    double T, P;  // a superheated vapour to start from, C and MPa
  } substances[] = {
      {kTabWater, 0, 300, 1}, {kTabFreons, kR134a, 60, 0.5}, {kTabFreons, kR22, 60, 0.5}};
  std::vector<TFinal> finals;
  for (int kind = pkConstT; kind <= pkLinear; ++kind)
    for (int sel = psGivenT; sel <= psGivenH; ++sel)
      if (SelectorAllowed(kind, sel)) finals.push_back({kind, sel});
  ASSERT_EQ(finals.size(), 18u);  // the table of allowed properties
  for (const Substance& sub : substances) {
    SelectTable(sub.tab, sub.index);
    TFluidObj& fluid = *Table()->Fluid;
    std::string name;
    fluid.SubstanceName(name);
    // The initial state as the wizard will compute it, for the final values.
    TStateRec ref = fluid.State;
    ref.Job = 1;
    ref.T = sub.T;
    ref.P = sub.P;
    int32_t st = 0;
    fluid.CalculateState(ref, st);
    ASSERT_EQ(st, 0) << name;
    for (const TFinal& f : finals) {
      SCOPED_TRACE(name + " kind " + std::to_string(f.kind) + " selector " +
                   std::to_string(f.selector));
      messages.clear();
      const int rowsBefore = Results().Rows();
      const size_t pathsBefore = Table()->Plots.size();
      TWizardRun run{f.kind, sub.T, sub.P, f.selector, FinalValue(f, ref), 0};
      if (f.kind == pkPolytropic) run.extra = 1.3;
      if (f.kind == pkLinear) run.extra = -0.5 * ref.P / ref.v;
      ASSERT_EQ(Run(run), QDialog::Accepted) << messages.join("|").toStdString();
      EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
      ASSERT_EQ(Table()->Plots.size(), pathsBefore + 1);
      const bool unitsRow = rowsBefore == 0;
      ASSERT_EQ(Results().Rows(), rowsBefore + 2 + (unitsRow ? 1 : 0));
      // The path runs from the initial state to the final one.
      const TPlotRec& path = Table()->Plots.back();
      const TStateRec& end = fluid.State;
      EXPECT_NEAR(path.T[0], sub.T, 1e-6);
      EXPECT_NEAR(path.P[0], sub.P, 1e-9);
      EXPECT_NEAR(path.s[0], ref.s, 1e-6);
      EXPECT_DOUBLE_EQ(path.P[49], end.P);
      EXPECT_DOUBLE_EQ(path.v[49], end.v);
      EXPECT_NEAR(path.T[49], end.T, 1e-3 * (1 + std::fabs(end.T)));
      EXPECT_NEAR(path.s[49], end.s, 1e-4 * (1 + std::fabs(end.s)));
      const double given[] = {end.T, end.P, end.v, end.s, end.u, end.h};
      EXPECT_NEAR(given[f.selector - 1], run.value, 1e-3 * (1 + std::fabs(run.value)));
      // Two rows: the initial and the final state, both selected.
      const int n = Results().Rows();
      EXPECT_EQ(Row(n - 1)[1], FormatResult(sub.T));
      EXPECT_EQ(Row(n)[2], FormatResult(end.P));
      const std::string count = std::to_string(fluid.ResultCount);
      EXPECT_EQ(Row(n)[0], sub.tab == kTabWater ? count : count + ". " + name);
      EXPECT_TRUE(Results().IsRowSelected(n) && Results().IsRowSelected(n - 1));
      EXPECT_FALSE(n > 2 && Results().IsRowSelected(n - 2));
    }
  }
}

TEST_F(ProcessWizardTest, EnglishUnitsPathComesBackInTheTablesUnits) {
  SelectTable(kTabWater, 0);
  CurrentUnits = 3;
  // Isentropic expansion of steam from 600 F, 150 psia to 15 psia.
  ASSERT_EQ(Run({pkConstS, 600, 150, psGivenP, 15}), QDialog::Accepted)
      << messages.join("|").toStdString();
  const TPlotRec& path = Table()->Plots.back();
  const TStateRec& end = Table()->Fluid->State;
  EXPECT_EQ(end.Units, 3);
  EXPECT_NEAR(path.T[0], 600, 1e-6);
  EXPECT_NEAR(path.P[0], 150, 1e-6);
  EXPECT_NEAR(path.P[49], 15, 1e-6);
  EXPECT_NEAR(path.s[49], path.s[0], 1e-4);  // s = C, in Btu/lbm/R
  EXPECT_NEAR(end.s, path.s[0], 1e-3);
  EXPECT_LT(path.T[49], 250);  // F: near saturation at 15 psia
  EXPECT_EQ(Row(1)[1], "F");
  // Drawn in lime on the T-s diagram, whose axes are in English units.
  form->resize(1100, 800);
  QApplication::processEvents();
  T2DPlot& plot = *Table()->Plot;
  int px = 0, py = 0;
  plot.DataToPixel(path.s[25], path.T[25], px, py);
  EXPECT_EQ(plot.PlotImage().GetCanvas().GetPixel(px, py), brimo::clLime);
  EXPECT_GT(plot.YHighLimit(), 600);  // F
}

// The wizard marks a state on the diagram only where a dialog's result had
// already marked one (the table's state marker); either way the value
// labels show the state the fluid object holds at the end, the final one.
TEST_F(ProcessWizardTest, MarkerOnlyWhereTheTableMarksAStateAndLabelsShowTheFinalState) {
  SelectTable(kTabWater, 0);
  for (bool marked : {false, true}) {
    SCOPED_TRACE(marked);
    Table()->StateMarker = marked;
    ASSERT_EQ(Run({pkConstT, 100, 0.1, psGivenP, 0.01}), QDialog::Accepted)
        << messages.join("|").toStdString();
    const TStateRec& end = Table()->Fluid->State;
    EXPECT_NEAR(end.P, 0.01, 1e-9);
    T2DPlot& plot = *Table()->Plot;
    EXPECT_EQ(plot.MarkerShown(), marked);
    if (marked) {
      EXPECT_NEAR(plot.MarkerY(), end.T, 1e-3);
    }
    EXPECT_EQ(Table()->GenValue[TFluidForm::grP]->text().toStdString(),
              brimo::FormatValue(end.P));
  }
}

TEST_F(ProcessWizardTest, StepsAndFinalPropertyChoice) {
  SelectTable(kTabWater, 0);
  struct Case {
    int kind;
    int preselected;
    bool temperatureEnabled;
    const char* extraLabel;  // null: the row is hidden
  } cases[] = {{pkConstT, psGivenP, false, nullptr},
               {pkConstV, psGivenT, true, nullptr},
               {pkPolytropic, psGivenP, false, "n (parameter)"},
               {pkLinear, psGivenP, false, "B (parameter)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Run({c.kind, 100, 0.1, psNone, 0, 0, false}, [&](TfPlotProcessWiz& w) {
      ASSERT_EQ(w.Step, 3);
      EXPECT_EQ(w.Selector, c.preselected);
      EXPECT_EQ(w.PropButtons[psGivenT - 1]->isEnabled(), c.temperatureEnabled);
      EXPECT_FALSE(w.PropButtons[psGivenU - 1]->isEnabled());
      EXPECT_EQ(w.AdditionalValueEdit->isVisibleTo(&w), c.extraLabel != nullptr);
      if (c.extraLabel) {
        EXPECT_EQ(w.AdditionalLabel->text(), c.extraLabel);
      }
      EXPECT_EQ(w.MultiUnits->text().toStdString(),
                UnitLabel(c.preselected == psGivenT ? 0 : 1));
      // Back to step 2 and on again: another initial-state row and the
      // choice reset.
      w.PropButtons[psGivenV - 1]->click();
      const int rows = Results().Rows();
      w.btnPrev->click();
      EXPECT_EQ(w.Step, 2);
      EXPECT_EQ(w.btnNextCalculate->text(), "Next >>");
      w.btnNextCalculate->click();
      EXPECT_EQ(Results().Rows(), rows + 1);
      EXPECT_EQ(w.Selector, c.preselected);
      w.btnCancel->click();
    });
    EXPECT_TRUE(Table()->Plots.empty());
  }
  // The initial-state rows stay although every run was cancelled.
  EXPECT_EQ(Results().Rows(), 1 + 4 * 2);
  // A final pressure of 0 is refused on step 3 with the pressure message.
  Run({pkConstT, 100, 0.1, psGivenP, 0}, [&](TfPlotProcessWiz& w) {
    EXPECT_EQ(w.Step, 3);
    w.btnCancel->click();
  });
  EXPECT_EQ(messages, QStringList{kPressure});
  EXPECT_TRUE(Table()->Plots.empty());
  EXPECT_FALSE(dynamic_cast<TfPlotProcessWiz*>(QApplication::activeModalWidget()));
}

TEST_F(ProcessWizardTest, MessagesOfTheStepsAndTheProcessCalculator) {
  SelectTable(kTabWater, 0);
  QStringList captions;
  CaptionedMessageBoxHook = [&](TMsgKind, const QString& caption, const QString& text) {
    captions << caption;
    messages << text;
  };
  struct Case {
    int32_t status;
    bool raise;
    QString message, caption;
  } cases[] = {
      {prInputSelection, false, "Error in input selection!", kProcessErrorCaption},
      {prProperties, false, "Error in properties!", kProcessErrorCaption},
      {prOther, false, "Unknown error!", kProcessErrorCaption},
      {prOk, true, "Mathematical exception occurred in table: Floating point overflow", ""},
      // A model's own refusal passed on (the refrigerant family's 4), and
      // any other status: "Unknown error!", no path.
      {4, false, "Unknown error!", kProcessErrorCaption},
      {7, false, "Unknown error!", kProcessErrorCaption},
      {-1, false, "Unknown error!", kProcessErrorCaption},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    messages.clear();
    captions.clear();
    ProcessCallHook = [&c](TProcessArgs& a) {
      if (c.raise) throw EOverflow();
      a.Status = c.status;
    };
    Run({pkConstT, 100, 0.1, psGivenP, 0.01}, [&](TfPlotProcessWiz& w) {
      EXPECT_EQ(w.Step, 3);
      w.btnCancel->click();
    });
    EXPECT_EQ(messages, c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    EXPECT_EQ(captions, c.caption.isEmpty() ? QStringList{} : QStringList{c.caption});
    EXPECT_TRUE(Table()->Plots.empty());
  }
  // The initial state's failures keep the wizard on step 2.
  ProcessCallHook = nullptr;
  messages.clear();
  Run({pkConstT, 100, 0, psGivenP, 0.01}, [&](TfPlotProcessWiz& w) {
    EXPECT_EQ(w.Step, 2);
    w.btnCancel->click();
  });
  EXPECT_EQ(messages, QStringList{kPressure});
  // A failing status or a math exception of the initial state.
  Scripted<TWaterObj> water;
  TFluidObj* real = Table()->Fluid;
  Table()->Fluid = &water;
  struct StateCase {
    int32_t status;
    bool raise;
    QString message;
  } stateCases[] = {
      {4, false, kInvalidInput},
      {-100, false, kMathError},
      {0, true, "Mathematical exception occurred in table: Invalid floating point operation"},
  };
  for (const StateCase& c : stateCases) {
    messages.clear();
    water.Script = [&c](TStateRec&, int32_t& st) {
      if (c.raise) throw EInvalidOp();
      st = c.status;
    };
    Run({pkConstT, 100, 0.1, psGivenP, 0.01}, [&](TfPlotProcessWiz& w) {
      EXPECT_EQ(w.Step, 2);
      w.btnCancel->click();
    });
    EXPECT_EQ(messages, QStringList{c.message});
    EXPECT_EQ(water.HasResult, 0);
  }
  Table()->Fluid = real;
}

// A refrigerant's process the family refuses (R-113's vapour at constant
// entropy to below its range's end, where the held pair cannot keep its
// phase: the routine's own status 4 passed on) says so: "Unknown error!"
// under the process caption, no path, the wizard on step 3.
TEST_F(ProcessWizardTest, AProcessTheRefrigerantFamilyRefusesSaysSo) {
  constexpr int kR113 = 8;
  SelectTable(kTabFreons, kR113);
  QStringList captions;
  CaptionedMessageBoxHook = [&](TMsgKind, const QString& caption, const QString& text) {
    captions << caption;
    messages << text;
  };
  int32_t status = -1;
  ProcessCallHook = [&status](TProcessArgs& a) {
    ProcessCallHook = nullptr;
    CallProcess(a);
    status = a.Status;
  };
  Run({pkConstS, -40, 0.001, psGivenT, -60}, [&](TfPlotProcessWiz& w) {
    EXPECT_EQ(w.Step, 3);
    w.btnCancel->click();
  });
  EXPECT_EQ(status, 4);
  EXPECT_EQ(messages, QStringList{"Unknown error!"});
  EXPECT_EQ(captions, QStringList{kProcessErrorCaption});
  EXPECT_TRUE(Table()->Plots.empty());
}

// An initial state the multi-fluid routine refuses (success reported, the
// refusal shown by the phase code alone) keeps the wizard on step 2 with the
// message: no row, the table's labels and marker of the state before, no
// path.
TEST_F(ProcessWizardTest, MultiFluidRefusalsOfTheInitialStateKeepStepTwo) {
  for (const TRefusedPair& c : MultiFluidRefusals()) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(RunGoodState(c));
    TFluidForm& t = *Table();
    const int rows = Results().Rows();
    const std::vector<std::string> last = Row(rows);
    const QString phase = t.GenPhase->text(), T = t.GenValue[TFluidForm::grT]->text();
    ASSERT_TRUE(t.Plot->MarkerShown());
    const double mx = t.Plot->MarkerX(), my = t.Plot->MarkerY();
    int step = 0;
    ModalRunHook = [&](QDialog& d) {
      auto& w = dynamic_cast<TfPlotProcessWiz&>(d);
      w.btnNextCalculate->click();
      FillPair(*w.Inputs, c.refused);
      w.btnNextCalculate->click();
      step = w.Step;
      w.btnCancel->click();
      return w.result();
    };
    t.PlotButton->click();
    EXPECT_EQ(step, 2);
    EXPECT_EQ(messages, QStringList{kInvalidInput});
    EXPECT_EQ(Results().Rows(), rows);
    EXPECT_EQ(Row(rows), last);
    EXPECT_EQ(t.GenPhase->text(), phase);
    EXPECT_EQ(t.GenValue[TFluidForm::grT]->text(), T);
    EXPECT_EQ(t.Plot->MarkerX(), mx);
    EXPECT_EQ(t.Plot->MarkerY(), my);
    EXPECT_TRUE(t.Plots.empty());
  }
}

// A final state the table cannot give: one the state routine refuses at
// every pair (the multi-fluid routine shows it by the phase code alone), and
// one whose pairs give other states (an enthalpy 10 kJ/kg off the rest). The
// path stays, as the calculator computed it, and the wizard closes with the
// message; no final row, and the labels and marker keep the initial state.
TEST_F(ProcessWizardTest, AFinalStateTheTableCannotGiveAddsNoRow) {
  SelectTable(kTabCryos, kNitrogen);
  TFluidForm& t = *Table();
  t.StateMarker = true;
  const struct {
    const char* what;
    int kind;
    std::function<void(TProcessArgs&)> end;
    QString message;
  } cases[] = {
      {"refused", pkPvConst,
       [](TProcessArgs& a) {
         for (int i = 0; i < kPathPoints; ++i) {
           a.P[i] = a.P1;
           a.v[i] = a.v1;
           a.T[i] = a.T1;
           a.s[i] = a.s1;
         }
         // Pairs the routine refuses, each of them.
         a.T2 = 25;
         a.P2 = a.P[kPathPoints - 1] = 1e-300;
         a.h2 = a.s2 = 1e308;
         a.Status = prOk;
       },
       kInvalidInput},
      {"another state", pkConstP,
       [](TProcessArgs& a) {
         CallProcess(a);
         a.h2 += 10;
       },
       kFinalStateNotFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    int rows = -1;
    std::vector<std::string> last;
    ProcessCallHook = [&](TProcessArgs& a) {
      rows = Results().Rows();
      last = Row(rows);
      ProcessCallHook = nullptr;
      c.end(a);
    };
    const size_t paths = t.Plots.size();
    ASSERT_EQ(Run({c.kind, 25, 1, psGivenV, 0.1}), QDialog::Accepted);
    ASSERT_EQ(last.size(), 9u);
    EXPECT_EQ(last[1], "25");
    EXPECT_EQ(messages, QStringList{c.message});
    EXPECT_EQ(Results().Rows(), rows);
    EXPECT_EQ(Row(rows), last);
    EXPECT_EQ(t.Plots.size(), paths + 1);
    const TStateRec& st = t.Fluid->State;
    EXPECT_EQ(st.T, 25);
    EXPECT_EQ(st.P, 1);
    EXPECT_EQ(t.GenPhase->text().toStdString(), last[8]);
    EXPECT_EQ(t.GenValue[TFluidForm::grV]->text().toStdString(), last[3]);
    ASSERT_TRUE(t.Plot->MarkerShown());
    EXPECT_FLOAT_EQ(float(t.Plot->MarkerY()), 25.0f);
  }
}

// Each unit system's zero and freezing point at about 1 bar, with a warm
// temperature of the same system for the start of a path.
struct TZeroPoint {
  int units;
  double T, P, warm;
};
constexpr TZeroPoint kZeroPoints[] = {
    {1, 0, 0.1, 20}, {2, 273.15, 0.1, 293.15}, {3, 0, 14.5, 68}, {3, 32, 14.5, 68},
    {4, 491.67, 14.5, 527.67}};

TEST_F(ProcessWizardTest, StatesAtZeroDegreesShowAsEnteredInEveryUnitSystem) {
  // Water just above its freezing point's temperature, compressed liquid:
  // the row and the window's T show the value entered; so does the final
  // state of an R-134a vapour expanding at constant temperature, whose
  // temperature the library finds again from P and v.
  for (const TZeroPoint& c : kZeroPoints) {
    SCOPED_TRACE("units " + std::to_string(c.units));
    CurrentUnits = c.units;
    TWizardRun r;
    r.T = c.T;
    r.P = c.P;
    r.calculate = false;
    int step = 0;
    Run(r, [&step](TfPlotProcessWiz& w) { step = w.Step; });
    ASSERT_EQ(step, 3) << messages.join("|").toStdString();
    const std::string expected = FormatValue(c.T);
    EXPECT_EQ(Table()->GenValue[0]->text().toStdString(), expected);
    EXPECT_EQ(Row(Results().Rows())[1], expected);  // the Temp column
  }
  SelectTable(kTabFreons, kR134a);
  for (const TZeroPoint& c : kZeroPoints) {
    SCOPED_TRACE("R-134a, units " + std::to_string(c.units));
    CurrentUnits = c.units;
    TWizardRun r;
    r.T = c.T;
    r.P = c.P;
    r.selector = psGivenP;
    r.value = c.P / 2;
    ASSERT_EQ(Run(r), QDialog::Accepted) << messages.join("|").toStdString();
    const std::string expected = FormatValue(c.T);
    EXPECT_EQ(Table()->GenValue[0]->text().toStdString(), expected);
    EXPECT_EQ(Row(Results().Rows() - 1)[1], expected);
    EXPECT_EQ(Row(Results().Rows())[1], expected);
  }
}

// A refrigerant-family vapour condensed and subcooled at constant pressure
// (R-22 from 40 C at 1 MPa to 20 C, below its saturation temperature of
// about 23 C), and compressed at constant temperature into its liquid, in
// every unit system: the path and the final row keep the process's
// pressure, the final state the saturated liquid at its T.  Compressed to
// 6 MPa, above Pc (4.98 MPa), where the family has no liquid, the process
// is refused with its message and the wizard stays on its last step.
TEST_F(ProcessWizardTest, RefrigerantLiquidEndKeepsTheProcessPressure) {
  SelectTable(kTabFreons, kR22);
  // 40 C, 20 C, 1, 2 and 6 MPa in each unit system.
  constexpr double kPsia = 145.03773773020922;
  const struct {
    int units;
    double T1, T2, P1, P2, Pabove;
  } systems[] = {{1, 40, 20, 1, 2, 6},
                 {2, 313.15, 293.15, 1, 2, 6},
                 {3, 104, 68, kPsia, 2 * kPsia, 6 * kPsia},
                 {4, 563.67, 527.67, kPsia, 2 * kPsia, 6 * kPsia}};
  for (const auto& u : systems) {
    CurrentUnits = uint8_t(u.units);
    const struct {
      int kind, selector;
      double value, P2;
    } cases[] = {{pkConstP, psGivenT, u.T2, u.P1}, {pkConstT, psGivenP, u.P2, u.P2}};
    for (const auto& c : cases) {
      SCOPED_TRACE("units " + std::to_string(u.units) + ", kind " + std::to_string(c.kind));
      ASSERT_EQ(Run({c.kind, u.T1, u.P1, c.selector, c.value}), QDialog::Accepted)
          << messages.join("|").toStdString();
      const TPlotRec& path = Table()->Plots.back();
      if (c.kind == pkConstP) {
        for (int i = 0; i < 49; ++i) EXPECT_NEAR(path.P[i], u.P1, 1e-12 * u.P1) << i;
      }
      EXPECT_NEAR(path.P[49], c.P2, 1e-12 * c.P2);
      const TStateRec end = Table()->Fluid->State;
      EXPECT_EQ(end.Units, u.units);
      EXPECT_EQ(end.P, c.P2);
      EXPECT_EQ(Row(Results().Rows())[2], FormatResult(c.P2));
      TStateRec liquid = end;
      liquid.Job = 4;
      liquid.x = 0;
      int32_t status = -1;
      Table()->Fluid->CalculateState(liquid, status);
      ASSERT_EQ(status, 0);
      EXPECT_LT(liquid.P, c.P2);
      EXPECT_DOUBLE_EQ(end.v, liquid.v);
      EXPECT_DOUBLE_EQ(end.h, liquid.h);
      EXPECT_EQ(end.T, c.kind == pkConstP ? c.value : u.T1);
    }
    SCOPED_TRACE("units " + std::to_string(u.units) + ", compressed above Pc");
    messages.clear();
    const size_t paths = Table()->Plots.size();
    int step = 0;
    Run({pkConstT, u.T1, u.P1, psGivenP, u.Pabove}, [&step](TfPlotProcessWiz& w) { step = w.Step; });
    EXPECT_EQ(step, 3);
    EXPECT_EQ(messages, QStringList{"Error in input selection!"});
    EXPECT_EQ(Table()->Plots.size(), paths);
    EXPECT_EQ(Table()->Fluid->State.T, u.T1);  // the initial state's, the last row's
  }
}

// A refrigerant of the multi-fluid routine has a compressed liquid, above
// Pc too: R-134a's liquid at 30 C compressed at constant T from 1 MPa to
// 5 MPa (Pc 4.06 MPa) ends as the liquid at 30 C and 5 MPa, denser than at
// 1 MPa, where the older equations' refrigerants are refused (above).
TEST_F(ProcessWizardTest, MultiFluidRefrigerantLiquidCompressedAbovePc) {
  SelectTable(kTabFreons, kR134a);
  CurrentUnits = 1;
  TStateRec initial;
  ASSERT_EQ(Run({pkConstT, 30, 1, psGivenP, 5},
                [&initial](TfPlotProcessWiz& w) { initial = w.InitialState; }),
            QDialog::Accepted)
      << messages.join("|").toStdString();
  const TStateRec end = Table()->Fluid->State;
  EXPECT_EQ(end.T, 30);
  EXPECT_EQ(end.P, 5);
  EXPECT_EQ(end.Phase, BRIMO_PHASE_COMPRESSED_LIQUID);
  EXPECT_EQ(initial.P, 1);
  EXPECT_EQ(initial.Phase, BRIMO_PHASE_COMPRESSED_LIQUID);
  EXPECT_LT(end.v, initial.v);
}

// Cooling water at constant pressure to each zero and freezing point: the
// final state is the one at that temperature and the path's pressure (ice
// below the triple point), not the wet steam or the warmer liquid that
// shares its volume at that pressure.
TEST_F(ProcessWizardTest, ConstantPressurePathEndsAtTheGivenZeroOrFreezingPoint) {
  std::vector<TZeroPoint> cases(std::begin(kZeroPoints), std::end(kZeroPoints));
  cases.push_back({1, 2, 0.1, 20});  // below the density maximum: two liquids share v
  for (const TZeroPoint& c : cases) {
    SCOPED_TRACE("units " + std::to_string(c.units) + ", T " + std::to_string(c.T));
    CurrentUnits = c.units;
    double P1 = 0;  // the initial state's pressure, the equation's at its volume
    ASSERT_EQ(Run({pkConstP, c.warm, c.P, psGivenT, c.T},
                  [&P1](TfPlotProcessWiz& w) { P1 = w.InitialState.P; }),
              QDialog::Accepted)
        << messages.join("|").toStdString();
    const TStateRec end = Table()->Fluid->State;
    TStateRec expected = end;
    expected.Job = 1;
    expected.T = c.T;
    expected.P = P1;
    int32_t status = -1;
    Table()->Fluid->CalculateState(expected, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(end.T, c.T);
    EXPECT_EQ(end.P, expected.P);
    EXPECT_NEAR(end.P, c.P, 1e-9 * c.P);
    EXPECT_DOUBLE_EQ(end.v, expected.v);
    EXPECT_DOUBLE_EQ(end.h, expected.h);
    EXPECT_EQ(end.Phase, expected.Phase);
    EXPECT_EQ(Row(Results().Rows())[1], FormatValue(c.T));  // the Temp column
  }
}

namespace {

// A state in SI per unit mass with C, from a record in its own units.
struct TSIState {
  double T, P, v, u, h, s;
};
TSIState InSI(const TStateRec& rec, long double M) {
  TSIState st{rec.T, rec.P, rec.v, rec.u, rec.h, rec.s};
  ConvertTemperature(st.T, rec.Units, 1);
  ConvertState(st.P, st.v, st.u, M, 1, rec.Units, st.s, st.h);
  return st;
}

// The final row's state against the process calculator's own state 2, to
// well within a part in a million (the states the models' searches and the
// unit conversions may leave apart differ far less; another state of the
// same isobar differs by kelvins).
::testing::AssertionResult IsStateTwo(const TStateRec& end, const TProcessArgs& a, long double M) {
  const TSIState st = InSI(end, M);
  constexpr double kRel = 1e-6;
  const struct {
    const char* name;
    double found, expected, scale;
  } values[] = {{"T", st.T, a.T2, a.T2 + 273.15},
                {"P", st.P, a.P2, a.P2},
                {"v", st.v, a.v2, a.v2},
                {"u", st.u, a.u2, std::max(std::fabs(a.u2), 1000.0)},
                {"h", st.h, a.h2, std::max(std::fabs(a.h2), 1000.0)},
                {"s", st.s, a.s2, std::max(std::fabs(a.s2), 1.0)}};
  for (const auto& c : values)
    if (!(std::fabs(c.found - c.expected) <= kRel * c.scale))
      return ::testing::AssertionFailure() << c.name << " " << c.found << " for state 2's "
                                           << c.expected << " (T " << st.T << " for " << a.T2
                                           << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace

// The final row is the state the process calculator computed, also where
// the path's last (P, v) names two states: cold water below its density
// maximum shares its volume with a warmer liquid. Water from 1, 2, 3 and
// 5 C at 1 atm, in SI and English units, every kind that ends in the liquid
// with the final property each case gives: the row's T, P, v, u, h and s
// are state 2's, its phase the compressed liquid.
TEST_F(ProcessWizardTest, ColdWaterFinalRowIsTheProcessStateTwo) {
  SelectTable(kTabWater, 0);
  const long double M = Table()->Fluid->MolecularWeight();
  constexpr double kAtm = 0.101325;
  // The final property: of water at (T1 + dT, P1) for a constant pressure,
  // a volume a part in a million below the initial one for Pv = C and
  // Pv^n = C, else a pressure P2; n or B where the kind takes one, in SI.
  const struct {
    int kind, selector;
    double dT, P2, extra;
  } finals[] = {
      {pkConstP, psGivenV, 1, 0, 0},      {pkConstP, psGivenS, 1, 0, 0},
      {pkConstP, psGivenH, 1, 0, 0},      {pkConstV, psGivenP, 0, 0.2, 0},
      {pkConstS, psGivenP, 0, 1, 0},      {pkConstH, psGivenP, 0, 1, 0},
      {pkPvConst, psGivenV, 0, 0, 0},     {pkPolytropic, psGivenV, 0, 0, 1e4},
      {pkLinear, psGivenP, 0, 0.5, -2e6},
  };
  for (int units : {1, 3}) {
    CurrentUnits = uint8_t(units);
    for (double T1 : {1.0, 2.0, 3.0, 5.0}) {
      for (const auto& f : finals) {
        SCOPED_TRACE("units " + std::to_string(units) + ", " + std::to_string(T1) + " C, kind " +
                     std::to_string(f.kind) + ", selector " + std::to_string(f.selector));
        // The run in the table's units.
        double T = T1, P = kAtm;
        ConvertTemperature(T, 1, units);
        ConvertPressure(P, 1, units);
        TWizardRun run{f.kind, T, P, f.selector, 0, f.extra};
        if (f.kind == pkLinear) {
          double perP = 1, perV = 1;
          ConvertPressure(perP, 1, units);
          ConvertVolume(perV, 1, units, M);
          run.extra = f.extra * perP / perV;
        }
        if (f.kind == pkConstP) {
          TStateRec target = Table()->Fluid->State;
          target.Job = 1;
          target.T = T1 + f.dT;
          target.P = kAtm;
          target.Units = 1;
          const int saved = CurrentUnits;
          CurrentUnits = 1;
          int32_t st = -1;
          Table()->Fluid->CalculateState(target, st);
          CurrentUnits = uint8_t(saved);
          ASSERT_EQ(st, 0);
          run.value = f.selector == psGivenV   ? target.v
                      : f.selector == psGivenS ? target.s
                                               : target.h;
          if (f.selector == psGivenV) ConvertVolume(run.value, 1, units, M);
          if (f.selector == psGivenS) ConvertEntropy(run.value, 1, units, M);
          if (f.selector == psGivenH) ConvertEnthalpy(run.value, 1, units, M);
        } else if (f.selector == psGivenV) {
          TStateRec start = Table()->Fluid->State;
          start.Job = 1;
          start.T = T;
          start.P = P;
          int32_t st = -1;
          Table()->Fluid->CalculateState(start, st);
          ASSERT_EQ(st, 0);
          run.value = start.v * (1 - 1e-6);
        } else {
          run.value = f.P2;
          ConvertPressure(run.value, 1, units);
        }
        TProcessArgs process;
        CaptureTheProcessCall(process);
        messages.clear();
        ASSERT_EQ(Run(run), QDialog::Accepted) << messages.join("|").toStdString();
        ASSERT_EQ(process.Status, prOk);
        EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
        const TStateRec& end = Table()->Fluid->State;
        EXPECT_EQ(end.Units, units);
        EXPECT_TRUE(IsStateTwo(end, process, M));
        EXPECT_EQ(end.Phase, BRIMO_PHASE_COMPRESSED_LIQUID);
        EXPECT_EQ(Row(Results().Rows())[8], "Compressed Liquid");
      }
    }
  }
}

// The same for the other families and the ends where a phase changes: wet
// steam (its quality the one its enthalpy gives between the saturated ends
// at its pressure), ice above the triple point's pressure, a multi-fluid and
// a family refrigerant, a cryogen.
TEST_F(ProcessWizardTest, FinalRowIsTheProcessStateTwoAtEveryEnd) {
  const struct {
    const char* what;
    int tab, index, units, kind, selector;
    double T1, P1, value, extra;
    int phase;
  } cases[] = {
      {"steam expanded into the dome", kTabWater, 0, 1, pkConstS, psGivenP, 300, 1, 0.01, 0,
       BRIMO_PHASE_LIQUID_VAPOUR},
      {"steam expanded, English", kTabWater, 0, 3, pkConstS, psGivenP, 572, 145.04, 1.4504, 0,
       BRIMO_PHASE_LIQUID_VAPOUR},
      {"steam at 100 C compressed into the dome", kTabWater, 0, 1, pkConstT, psGivenV, 100, 0.1,
       1.0, 0, BRIMO_PHASE_LIQUID_VAPOUR},
      {"hot water flashed", kTabWater, 0, 1, pkConstH, psGivenP, 150, 1, 0.1, 0,
       BRIMO_PHASE_LIQUID_VAPOUR},
      {"ice compressed at -10 C", kTabWater, 0, 1, pkConstT, psGivenP, -10, 0.101325, 1, 0,
       BRIMO_PHASE_SATURATED_SOLID},
      {"ice cooled at 1 atm", kTabWater, 0, 1, pkConstP, psGivenT, -5, 0.101325, -15, 0,
       BRIMO_PHASE_SATURATED_SOLID},
      {"R-134a liquid throttled", kTabFreons, kR134a, 1, pkConstH, psGivenP, 30, 1.5, 0.2, 0,
       BRIMO_PHASE_LIQUID_VAPOUR},
      {"R-134a vapour compressed", kTabFreons, kR134a, 1, pkConstS, psGivenP, 0, 0.2, 1, 0,
       BRIMO_PHASE_SUPERHEATED_VAPOUR},
      {"R-22 vapour compressed", kTabFreons, kR22, 1, pkConstS, psGivenP, 0, 0.3, 1.5, 0,
       BRIMO_PHASE_SUPERHEATED_VAPOUR},
      {"R-22 at 0 C compressed into the dome", kTabFreons, kR22, 1, pkConstT, psGivenV, 0, 0.3,
       0.02, 0, BRIMO_PHASE_LIQUID_VAPOUR},
      // At 15 Pa the vapour's volume is a million times the liquid's: a
      // quality of 1e-7, whose rounding moves the mixture's volume by parts
      // in a million.
      {"R-22 liquid cooled in a rigid tank to -140 C", kTabFreons, kR22, 1, pkConstV, psGivenT,
       -60, 0.5, -140, 0, BRIMO_PHASE_LIQUID_VAPOUR},
      {"nitrogen cooled into its liquid", kTabCryos, kNitrogen, 1, pkConstP, psGivenT, 25, 1,
       -175, 0, BRIMO_PHASE_COMPRESSED_LIQUID},
      {"nitrogen expanded into the dome", kTabCryos, kNitrogen, 1, pkConstS, psGivenP, -150, 1,
       0.1, 0, BRIMO_PHASE_LIQUID_VAPOUR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SelectTable(c.tab, c.index);
    CurrentUnits = uint8_t(c.units);
    TFluidObj& fluid = *Table()->Fluid;
    TProcessArgs process;
    CaptureTheProcessCall(process);
    messages.clear();
    ASSERT_EQ(Run({c.kind, c.T1, c.P1, c.selector, c.value, c.extra}), QDialog::Accepted)
        << messages.join("|").toStdString();
    ASSERT_EQ(process.Status, prOk);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    const TStateRec end = fluid.State;
    EXPECT_TRUE(IsStateTwo(end, process, fluid.MolecularWeight()));
    EXPECT_EQ(end.Phase, c.phase);
    EXPECT_EQ(Row(Results().Rows())[8], RegionNames[c.phase]);
    if (c.phase != BRIMO_PHASE_LIQUID_VAPOUR) continue;
    // The quality from the saturated ends at the final pressure.
    double hf = 0, hg = 0;
    for (double x : {0.0, 1.0}) {
      TStateRec sat = end;
      sat.Job = 8;
      sat.x = x;
      int32_t st = -1;
      fluid.CalculateState(sat, st);
      ASSERT_EQ(st, 0);
      (x == 0 ? hf : hg) = sat.h;
    }
    EXPECT_GT(end.x, 0);
    EXPECT_LT(end.x, 1);
    EXPECT_NEAR(end.x, (end.h - hf) / (hg - hf), 1e-6);
  }
}

// A process that ends on a saturation line, at the saturated liquid or
// vapour of its pressure (heated or cooled at constant pressure to the
// enthalpy of that end, as its saturation state gives it): the row is that
// state, with its phase and quality, not the liquid or vapour that its T and
// P also name. Water in SI and English units, a multi-fluid and a family
// refrigerant.
TEST_F(ProcessWizardTest, FinalRowOnASaturationLineKeepsItsPhase) {
  const struct {
    const char* what;
    int tab, index, units;
    double T1, P1, x;
  } cases[] = {
      {"water to its saturated vapour", kTabWater, 0, 1, 300, 1, 1},
      {"water to its saturated liquid", kTabWater, 0, 1, 150, 1, 0},
      {"water to its saturated vapour, English", kTabWater, 0, 3, 572, 145.04, 1},
      {"water to its saturated liquid, English", kTabWater, 0, 3, 302, 145.04, 0},
      {"R-134a to its saturated vapour", kTabFreons, kR134a, 1, 40, 0.5, 1},
      {"R-134a to its saturated liquid", kTabFreons, kR134a, 1, 0, 0.5, 0},
      {"R-22 to its saturated vapour", kTabFreons, kR22, 1, 40, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SelectTable(c.tab, c.index);
    CurrentUnits = uint8_t(c.units);
    TFluidObj& fluid = *Table()->Fluid;
    TStateRec end = fluid.State;
    end.Job = 8;
    end.P = c.P1;
    end.x = c.x;
    int32_t status = -1;
    fluid.CalculateState(end, status);
    ASSERT_EQ(status, 0);
    TProcessArgs process;
    CaptureTheProcessCall(process);
    messages.clear();
    ASSERT_EQ(Run({pkConstP, c.T1, c.P1, psGivenH, end.h}), QDialog::Accepted)
        << messages.join("|").toStdString();
    ASSERT_EQ(process.Status, prOk);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    const TStateRec& row = fluid.State;
    EXPECT_TRUE(IsStateTwo(row, process, fluid.MolecularWeight()));
    EXPECT_EQ(row.Phase, end.Phase);
    EXPECT_EQ(row.x, c.x);
    EXPECT_EQ(Row(Results().Rows())[8], RegionNames[end.Phase]);
  }
}

// A family refrigerant's liquid below the end of the family's liquid search
// (0.45 Tc, about -61 C for R-11), as the process calculator gives it for a
// vapour condensed and cooled at constant pressure to a v, h or s given: the
// saturated liquid whose v, h or s that is, at the process's pressure. That
// family's P with v, h or s answers the liquid held at the search's end
// instead; the row is the process's state, with that pressure. (The
// calculator's answer is made here: its own path steps cannot reach it yet.)
TEST_F(ProcessWizardTest, RefrigerantLiquidBelowTheFamilysSearchIsTheProcessState) {
  constexpr int kR11 = 1;
  SelectTable(kTabFreons, kR11);
  TFluidObj& fluid = *Table()->Fluid;
  const long double M = fluid.MolecularWeight();
  // The saturated liquid at -85 C, in SI: state 2 at the process's P.
  CurrentUnits = 1;
  TStateRec liquid = fluid.State;
  liquid.Job = 4;
  liquid.T = -85;
  liquid.x = 0;
  int32_t status = -1;
  fluid.CalculateState(liquid, status);
  ASSERT_EQ(status, 0);
  for (int units : {1, 3}) {
    CurrentUnits = uint8_t(units);
    double T1 = 150, P1 = 0.3;  // the vapour
    ConvertTemperature(T1, 1, units);
    ConvertPressure(P1, 1, units);
    for (int selector : {psGivenV, psGivenS, psGivenH}) {
      SCOPED_TRACE("units " + std::to_string(units) + ", selector " + std::to_string(selector));
      TProcessArgs process;
      ProcessCallHook = [&process, liquid](TProcessArgs& a) {
        for (int i = 0; i < kPathPoints; ++i) {
          a.P[i] = a.P1;
          a.v[i] = a.v1 + (liquid.v - a.v1) * i / (kPathPoints - 1);
          a.T[i] = a.T1 + (liquid.T - a.T1) * i / (kPathPoints - 1);
          a.s[i] = a.s1 + (liquid.s - a.s1) * i / (kPathPoints - 1);
        }
        a.T2 = liquid.T;
        a.P2 = a.P1;
        a.u2 = liquid.u;
        if (a.Selector != psGivenV) a.v2 = liquid.v;
        if (a.Selector != psGivenS) a.s2 = liquid.s;
        if (a.Selector != psGivenH) a.h2 = liquid.h;
        a.Status = prOk;
        process = a;
      };
      double value = selector == psGivenV ? liquid.v : selector == psGivenS ? liquid.s : liquid.h;
      if (selector == psGivenV) ConvertVolume(value, 1, units, M);
      if (selector == psGivenS) ConvertEntropy(value, 1, units, M);
      if (selector == psGivenH) ConvertEnthalpy(value, 1, units, M);
      messages.clear();
      ASSERT_EQ(Run({pkConstP, T1, P1, selector, value}), QDialog::Accepted)
          << messages.join("|").toStdString();
      EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
      const TStateRec& end = fluid.State;
      EXPECT_TRUE(IsStateTwo(end, process, M));
      EXPECT_EQ(end.P, P1);
      EXPECT_EQ(end.Phase, BRIMO_PHASE_SATURATED_LIQUID);
      EXPECT_EQ(Row(Results().Rows())[2], FormatResult(P1));
    }
  }
}
