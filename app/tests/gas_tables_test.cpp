// The air and ideal-gas tables: every given property in the four unit
// systems (each computed back to the temperature it came from), the rows'
// columns, the s0 references across a change of unit system, the species
// change, the diagrams' limits and the dialogs' messages.
#include <QRadioButton>

#include "Gasfrm.h"
#include "Help.h"
#include "uGraph.h"
#include "table_fixture.h"

using namespace brimo_test;

namespace {

constexpr int kTabAir = 3, kTabGases = 4;
const double kLn1atm = std::log(1.01325);

class GasTablesTest : public FluidTableTest {
 protected:
  TAirForm* Air() const { return dynamic_cast<TAirForm*>(form->TableWindow); }
  TGasForm* Gas() const { return dynamic_cast<TGasForm*>(form->TableWindow); }
  // Opens the table's dialog from its Calculate button; `fill` sets it up
  // before OK. Returns the modal result.
  template <class Dialog>
  int RunDialog(QToolButton* calc, const std::function<void(Dialog&)>& fill) {
    return PressOk<Dialog>([calc] { calc->click(); }, fill);
  }
  static void Choose(QRadioButton* b) { b->click(); }
  std::string Text(QLabel* l) const { return l->text().toStdString(); }
  void SwitchUnits(int code) {
    UnitsDialogRunHook = [code](TUnitsDialog& d) {
      QRadioButton* b[4] = {d.SIUnits, d.SiMoleUnits, d.BritishUnits, d.BritishMoleUnits};
      b[code - 1]->setChecked(true);
      return int(QDialog::Accepted);
    };
    dynamic_cast<TGasTableForm*>(form->TableWindow)->UnitsButtonClick();
    ASSERT_EQ(CurrentUnits, code);
  }
};

// 300 K and 1 MPa in a unit code.
double Temperature300K(int units) {
  double T = 300;
  ConvertTemperature(T, 2, units);
  return T;
}
double Pressure1MPa(int units) {
  double P = 1;
  ConvertPressure(P, 1, units);
  return P;
}

}  // namespace

TEST_F(GasTablesTest, AirEveryGivenPropertyInFourUnitSystems) {
  form->MainTabs->setCurrentIndex(kTabAir);
  ASSERT_TRUE(Air());
  for (int units = 1; units <= 4; ++units) {
    SCOPED_TRACE(units);
    SwitchUnits(units);
    const double T = Temperature300K(units), P = Pressure1MPa(units);
    ASSERT_EQ(RunDialog<TAirDialog>(Air()->CalcButton,
                                    [&](TAirDialog& d) {
                                      Choose(d.Inputs[TAirDialog::fT]);
                                      d.PValue->SetValue(P);
                                      d.Values[TAirDialog::fT]->SetValue(T);
                                    }),
              QDialog::Accepted)
        << messages.join("|").toStdString();
    // A units row for the first result of each unit system, then the row.
    const int n = Results().Rows();
    ASSERT_GE(n, 2);
    std::vector<std::string> unitsRow = Row(n - 1), row = Row(n);
    const int mass = PerMassUnits(units), mole = PerMoleUnits(units);
    EXPECT_EQ(unitsRow[1], UnitLabelOf(units, 0));
    EXPECT_EQ(unitsRow[3], UnitLabelOf(mass, 4));
    EXPECT_EQ(unitsRow[7], UnitLabelOf(mole, 3));
    EXPECT_EQ(unitsRow[11], UnitLabelOf(units, 1));
    EXPECT_EQ(unitsRow[9], "");
    EXPECT_EQ(row.size(), 16u);
    EXPECT_EQ(row[0], std::to_string(AirRec.ResultCount));
    EXPECT_EQ(row[1], FormatResult(T));
    // s = s0 - R ln(P / P0); molar values are 28.9669 times the mass ones.
    const double R = units >= 3 ? 0.068556 : 0.2870315, P0 = units >= 3 ? 14.696 : 0.1;
    EXPECT_EQ(row[3], FormatResult(AirRec.s0 - R * std::log(P / P0)));
    EXPECT_EQ(row[6], FormatResult((AirRec.s0 - R * std::log(P / P0)) * 28.9669));
    EXPECT_EQ(row[4], FormatResult(AirRec.h));
    EXPECT_EQ(row[7], FormatResult(AirRec.h * 28.9669));
    EXPECT_EQ(row[12], FormatResult(AirRec.s0));
    EXPECT_EQ(row[13], FormatResult(AirRec.s0 * 28.9669));
    EXPECT_EQ(row[11], FormatResult(P0));
    EXPECT_EQ(row[14], "28.97");
    EXPECT_EQ(row[15], FormatResult(R));
    EXPECT_EQ(form->RowProps[kTabAir][size_t(n - 2)], units);
    // Each other given property, as the dialog shows it, gives T back (to
    // the library's solver tolerance); the molar systems show u, h, s0 per
    // mole.
    const TAirRec first = AirRec;
    for (int f = TAirDialog::fU; f < TAirDialog::FieldCount; ++f) {
      SCOPED_TRACE(f);
      ASSERT_EQ(RunDialog<TAirDialog>(Air()->CalcButton,
                                      [&](TAirDialog& d) {
                                        if (f == TAirDialog::fH) {
                                          const double k = units % 2 == 0 ? 28.9669 : 1.0;
                                          EXPECT_NEAR(d.Values[f]->Value(), AirRec.h * k, 1e-9);
                                        }
                                        Choose(d.Inputs[f]);
                                        EXPECT_TRUE(d.Values[f]->isEnabled());
                                        EXPECT_FALSE(d.Values[TAirDialog::fT]->isEnabled());
                                      }),
                QDialog::Accepted);
      EXPECT_EQ(AirRec.Given, f + 1);
      EXPECT_NEAR(AirRec.T, T, 0.05);
      EXPECT_NEAR(AirRec.h, first.h, 1e-4 * std::fabs(first.h) + 1e-6);
    }
    EXPECT_EQ(Results().Rows(), n + 5);  // no units row within one system
  }
}

TEST_F(GasTablesTest, AirStandardEntropyReferenceAcrossUnitSystemsAndEmptyLabels) {
  form->MainTabs->setCurrentIndex(kTabAir);
  // Before any result every value label is empty.
  for (QLabel* l : Air()->findChildren<QLabel*>())
    if (l->frameShape() == QFrame::Panel) {
      EXPECT_TRUE(l->text().isEmpty()) << Text(l);
    }
  CurrentUnits = 1;
  ASSERT_EQ(RunDialog<TAirDialog>(Air()->CalcButton,
                                  [](TAirDialog& d) {
                                    Choose(d.Inputs[TAirDialog::fT]);
                                    d.PValue->SetValue(0.5);
                                    d.Values[TAirDialog::fT]->SetValue(100);
                                  }),
            QDialog::Accepted);
  const double s0SI = AirRec.s0;
  SwitchUnits(3);
  EXPECT_NEAR(AirRec.s0, (s0SI - 0.28703149 * kLn1atm) / 4.1868, 1e-12);
  EXPECT_EQ(Text(Air()->P0Value), "14.7");
  EXPECT_EQ(Text(Air()->P0Units), "psia");
  EXPECT_TRUE(UnitsRowDue(3));  // the rows so far are in SI
  SwitchUnits(4);  // same reference: s0 unchanged
  EXPECT_NEAR(AirRec.s0, (s0SI - 0.28703149 * kLn1atm) / 4.1868, 1e-12);
  SwitchUnits(2);
  EXPECT_NEAR(AirRec.s0, s0SI, 1e-9);
  EXPECT_EQ(Text(Air()->P0Value), "0.1");
}

TEST_F(GasTablesTest, AirAndGasDialogMessages) {
  struct Case {
    int32_t status;
    bool raise;
    QString message;
  } cases[] = {{-100, false, kMathError},
               {3, false, kInvalidInput},
               {0, true, kMathException}};
  for (int tab : {kTabAir, kTabGases}) {
    form->MainTabs->setCurrentIndex(tab);
    auto* table = dynamic_cast<TGasTableForm*>(form->TableWindow);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.message.toStdString());
      messages.clear();
      auto answer = [&c](int32_t& status) {
        if (c.raise) throw EOverflow();
        status = c.status;
      };
      AirCallHook = [&](TAirRec& a) { answer(a.Status); };
      GasCallHook = [&](TGasRec& g) { answer(g.Status); };
      ModalRunHook = [](QDialog& d) {
        if (auto* a = dynamic_cast<TAirDialog*>(&d)) a->OKBtnClick();
        if (auto* g = dynamic_cast<TGasDialog*>(&d)) g->OKBtnClick();
        return d.result();
      };
      table->CalcButton->click();
      EXPECT_EQ(messages, QStringList{c.message});
      EXPECT_EQ(AirRec.NewResult + GasRec.NewResult, 0);
      EXPECT_EQ(Results().Rows(), 0);
    }
    // An empty pressure field and a pressure of 0 are refused with the
    // pressure message; text that is no number is not a number. Help goes
    // to the table's page.
    for (auto [text, message] :
         {std::pair{"", QString(kPressure)}, {"0", kPressure}, {"-", QString(kNotANumber)}}) {
      messages.clear();
      ModalRunHook = [tab, text = text](QDialog& d) {
        EXPECT_EQ(HelpContextOf(&d), kHelpFirstTable + tab);
        auto* p = d.findChild<TEditFloat*>("PValue");
        p->setText(text);
        p->setModified(true);
        if (auto* a = dynamic_cast<TAirDialog*>(&d)) a->OKBtnClick();
        if (auto* g = dynamic_cast<TGasDialog*>(&d)) g->OKBtnClick();
        return d.result();
      };
      table->CalcButton->click();
      EXPECT_EQ(messages, QStringList{message});
    }
  }
}

TEST_F(GasTablesTest, GasEveryGivenPropertyInFourUnitSystems) {
  form->MainTabs->setCurrentIndex(kTabGases);
  form->miIdealGases_OHClick(5);  // CO2
  ASSERT_TRUE(Gas());
  const double M = 44.01;
  for (int units = 1; units <= 4; ++units) {
    SCOPED_TRACE(units);
    SwitchUnits(units);
    const double T = Temperature300K(units), P = Pressure1MPa(units);
    ASSERT_EQ(RunDialog<TGasDialog>(Gas()->CalcButton,
                                    [&](TGasDialog& d) {
                                      Choose(d.Inputs[TGasDialog::fT]);
                                      d.PValue->SetValue(P);
                                      d.Values[TGasDialog::fT]->SetValue(T);
                                    }),
              QDialog::Accepted)
        << messages.join("|").toStdString();
    const int n = Results().Rows();
    std::vector<std::string> unitsRow = Row(n - 1), row = Row(n);
    EXPECT_EQ(unitsRow[3], UnitLabelOf(PerMassUnits(units), 4));
    EXPECT_EQ(unitsRow[6], UnitLabelOf(PerMoleUnits(units), 4));
    EXPECT_EQ(unitsRow[9], UnitLabelOf(units, 1));
    ASSERT_EQ(row.size(), 14u);
    EXPECT_EQ(row[0], std::to_string(GasRec.ResultCount) + ". CO2");
    const double Pref = units >= 3 ? 14.696 : 0.1;
    const double R = units >= 3 ? GasRec.R * 0.23886 : GasRec.R;
    const double s = GasRec.s0 - R * std::log(P / Pref);
    EXPECT_EQ(row[6], FormatResult(s));            // molar
    EXPECT_EQ(row[3], FormatResult(s / GasRec.M)); // mass
    EXPECT_EQ(row[7], FormatResult(GasRec.h));
    EXPECT_EQ(row[4], FormatResult(GasRec.h / GasRec.M));
    EXPECT_EQ(row[9], FormatResult(Pref));
    EXPECT_EQ(row[12], FormatResult(GasRec.M));
    EXPECT_EQ(row[13], FormatResult(R / GasRec.M));
    EXPECT_EQ(Gas()->StateBox->title(), "CO2 Properties");
    // h and s0 given back, as the dialog shows them (per unit mass in the
    // mass systems), give T back.
    const TGasRec first = GasRec;
    for (int f : {TGasDialog::fH, TGasDialog::fS}) {
      SCOPED_TRACE(f);
      ASSERT_EQ(RunDialog<TGasDialog>(Gas()->CalcButton,
                                      [&](TGasDialog& d) {
                                        if (f == TGasDialog::fH) {
                                          const double k = units % 2 == 1 ? M : 1.0;
                                          EXPECT_NEAR(d.Values[f]->Value() * k, GasRec.h,
                                                      1e-9 * std::fabs(GasRec.h) + 1e-9);
                                        }
                                        Choose(d.Inputs[f]);
                                      }),
                QDialog::Accepted);
      EXPECT_EQ(GasRec.Given, f + 1);
      EXPECT_NEAR(GasRec.T, T, 0.05);
      EXPECT_NEAR(GasRec.h, first.h, 0.05);  // the solver tolerance times cp
    }
  }
}

TEST_F(GasTablesTest, GasSpeciesChangeAndStandardEntropyReference) {
  form->MainTabs->setCurrentIndex(kTabGases);
  form->miIdealGases_OHClick(7);
  EXPECT_EQ(Gas()->StateBox->title(), "H2O Properties");
  CurrentUnits = 1;
  ASSERT_EQ(RunDialog<TGasDialog>(Gas()->CalcButton,
                                  [](TGasDialog& d) {
                                    Choose(d.Inputs[TGasDialog::fT]);
                                    d.PValue->SetValue(0.2);
                                    d.Values[TGasDialog::fT]->SetValue(500);
                                  }),
            QDialog::Accepted);
  EXPECT_EQ(Row(Results().Rows())[0], "1. H2O");
  EXPECT_EQ(Text(Gas()->MWValue), FormatResult(GasRec.M));
  const double s0SI = GasRec.s0, R = GasRec.R;
  SwitchUnits(3);
  EXPECT_NEAR(GasRec.s0, (s0SI - R * kLn1atm) / 4.1868, 1e-9);
  EXPECT_EQ(Text(Gas()->P0Value), "14.7");
  EXPECT_EQ(GasRec.Pref, 14.696);
  SwitchUnits(1);
  EXPECT_NEAR(GasRec.s0, s0SI, 1e-9);
  // Another species: the old result is no longer shown under the new
  // species' caption and molar mass; the same species keeps it.
  form->miIdealGases_OHClick(7);
  EXPECT_FALSE(Text(Gas()->TValue).empty());
  form->miIdealGases_OHClick(1);
  EXPECT_EQ(Gas()->StateBox->title(), "N2 Properties");
  for (QLabel* l : Gas()->findChildren<QLabel*>())
    if (l->frameShape() == QFrame::Panel) {
      EXPECT_TRUE(l->text().isEmpty()) << Text(l);
    }
  EXPECT_EQ(GasRec.NewResult, 0);
}

TEST_F(GasTablesTest, DiagramLimitsAndPathsAcrossUnitSystems) {
  CurrentUnits = 1;
  auto path = [](double T0, double T1, double s0, double s1) {
    TPlotRec r;
    for (int i = 0; i < 50; ++i) {
      r.T[i] = T0 + (T1 - T0) * i / 49;
      r.s[i] = s0 + (s1 - s0) * i / 49;
      r.P[i] = 0.1 + i * 0.01;
      r.v[i] = 0.8 - i * 0.01;
    }
    return r;
  };
  // Air: two paths share limits, each range widened by a twentieth and a
  // constant (1 for T).
  form->MainTabs->setCurrentIndex(kTabAir);
  EXPECT_FALSE(Air()->Plot);
  EXPECT_FALSE(Air()->miClearPlot->isEnabled());
  TPlotRec a = path(20, 300, 6.8, 6.8), b = path(400, 1000, 7.0, 7.5);
  Air()->AddProcessPlot(a.P, a.v, a.T, a.s);
  Air()->AddProcessPlot(b.P, b.v, b.T, b.s);
  ASSERT_TRUE(Air()->Plot);
  EXPECT_TRUE(Air()->miClearPlot->isEnabled());
  EXPECT_NEAR(Air()->Tmin, 20 - 980.0 / 20 - 1, 1e-9);
  EXPECT_NEAR(Air()->Tmax, 1000 + 980.0 / 20 + 1, 1e-9);
  EXPECT_NEAR(Air()->smin, 6.8 - 0.7 / 20 - 0.1, 1e-9);
  EXPECT_DOUBLE_EQ(Air()->Plot->YLowLimit(), Air()->Tmin);
  EXPECT_DOUBLE_EQ(Air()->Plot->XHighLimit(), Air()->smax);
  // A change of unit system converts the paths and the axes.
  SwitchUnits(3);
  EXPECT_NEAR(Air()->Plots[0].T[0], 68, 1e-9);
  EXPECT_NEAR(Air()->Plots[1].s[49], 7.5 / 4.1868, 1e-6);
  EXPECT_NEAR(Air()->Tmax, 1832 + (1832 - 68) / 20.0 + 1, 1e-6);
  Air()->miClearPlot->trigger();
  EXPECT_TRUE(Air()->Plots.empty());
  EXPECT_FALSE(Air()->miClearPlot->isEnabled());
  SwitchUnits(1);

  // Ideal gas: a twentieth only; an isothermal path still gets a visible
  // temperature range.
  form->MainTabs->setCurrentIndex(kTabGases);
  TPlotRec iso = path(300, 300, 190, 210);
  Gas()->AddProcessPlot(iso.P, iso.v, iso.T, iso.s);
  EXPECT_NEAR(Gas()->smin, 190 - 1, 1e-9);
  EXPECT_NEAR(Gas()->smax, 210 + 1, 1e-9);
  EXPECT_LT(Gas()->Tmin, 300);
  EXPECT_GT(Gas()->Tmax, 300);
  EXPECT_GT(Gas()->Plot->YHighLimit(), Gas()->Plot->YLowLimit());
  // Drawn: the isotherm in lime across a black plot area, on a T-s frame.
  T2DPlot& plot = *Gas()->Plot;
  form->resize(1100, 800);
  QApplication::processEvents();  // the layout places the new plot
  ASSERT_GE(plot.PlotWidth(), 100);
  ASSERT_GE(plot.PlotHeight(), 50);
  auto at = [&plot](double s, double T) {
    int px, py;
    plot.DataToPixel(s, T, px, py);
    return plot.PlotImage().GetCanvas().GetPixel(px, py);
  };
  EXPECT_EQ(at(200, 300), brimo::clLime);
  EXPECT_EQ(at(200, (300 + Gas()->Tmax) / 2), brimo::clBlack);
  EXPECT_EQ(plot.Title(ptTitle), "T-S Diagram");
  EXPECT_EQ(plot.Title(ptX), "Entropy");
  EXPECT_EQ(plot.Title(ptY), "Temperature");
}
