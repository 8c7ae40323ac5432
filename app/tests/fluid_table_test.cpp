// The fluid tables end to end: requests through the general-state and
// saturation dialogs with their messages, the rows and their flags, the
// table window's labels and commands, the holder round trip, and typing in
// the edit fields. Message boxes and modal runs go through the program's
// hooks, so nothing here blocks.
#include "table_fixture.h"
#include "uGraph.h"

#include <QDragEnterEvent>
#include <QMimeData>

using namespace brimo_test;

// ----- general-state dialog -----

TEST_F(FluidTableTest, OneRequestPerFluidTable) {
  struct Case {
    int tab, substance;
    double T, P;
    const char *title, *phase, *group;
  } cases[] = {
      {kTabWater, 0, 150, 0.5, "1", "Compressed Liquid", "Water Properties"},
      {kTabFreons, kR22, 25, 0.5, "1. R-22", "Superheated Vapor", "R-22 Properties"},
      {kTabCryos, kNitrogen, -180, 1, "1. Nitrogen", "Compressed Liquid", "Nitrogen Properties"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    SelectTable(c.tab, c.substance);
    // Enough earlier rows that the new ones have to be scrolled to.
    for (int i = 0; i < 40; ++i) AddResultRow(Results(), {"filler"}, false);
    auto fill = [&](TFluidPropDialog& d) {
      d.SetItemIndex(TFluidPropDialog::itTP);
      d.InputTypesClick();
      d.TValue->SetValue(c.T);
      d.PValue->SetValue(c.P);
    };
    ASSERT_EQ(RunGeneral(fill), QDialog::Accepted);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    ASSERT_EQ(Results().Rows(), 42);
    std::vector<std::string> units = Row(41), result = Row(42);
    EXPECT_EQ(units[1], "C");
    EXPECT_EQ(units[2], "MPa");
    EXPECT_EQ(result[0], c.title);
    EXPECT_EQ(result[1], FormatResult(c.T));
    EXPECT_EQ(result[2], FormatResult(c.P));
    EXPECT_EQ(result[8], c.phase);
    const TArrRowProps& flags = form->RowProps[c.tab];
    ASSERT_EQ(flags.size(), 42u);
    EXPECT_EQ(flags[40], 1);
    EXPECT_EQ(flags[41], 0);
    EXPECT_EQ(RowColor(41), kUnitsRowColor);
    EXPECT_EQ(RowColor(42), kResultRowColor);
    EXPECT_TRUE(Results().IsRowSelected(42));
    EXPECT_FALSE(Results().IsRowSelected(41));
    EXPECT_TRUE(RowInView(42));
    EXPECT_FALSE(RowInView(1));
    // The labels show the stored state.
    EXPECT_EQ(Table()->GenValue[TFluidForm::grT]->text().toStdString(), FormatResult(c.T));
    EXPECT_EQ(Table()->GenPhase->text().toStdString(), c.phase);
    EXPECT_EQ(Table()->GenGroup->title().toStdString(), c.group);
    float mx = 0, my = 0;
    ASSERT_TRUE(Table()->MarkerPoint(mx, my));  // T-s: (s, T)
    EXPECT_FLOAT_EQ(my, float(c.T));
    // A second request: no units row.
    ASSERT_EQ(RunGeneral(fill), QDialog::Accepted);
    ASSERT_EQ(Results().Rows(), 43);
    EXPECT_EQ(form->RowProps[c.tab].back(), 0);
    EXPECT_EQ(Row(43)[1], FormatResult(c.T));
    EXPECT_TRUE(Results().IsRowSelected(43) && !Results().IsRowSelected(42));
  }
}

TEST_F(FluidTableTest, FailingStatusesKeepTheDialogOpen) {
  Scripted<TWaterObj> water;
  Scripted<TFreonObj> freon;
  Scripted<TCryoObj> cryo;
  freon.SelectSubstance(kR22);
  cryo.SelectSubstance(kNitrogen);
  struct Case {
    int32_t status;  // the status the routine returns
    bool raise;      // the call raises a math exception instead
    bool failRow;    // computing succeeds, writing the row raises
    QString message;
  } cases[] = {
      {1, false, false, kInvalidInput},   {4, false, false, kInvalidInput},
      {-100, false, false, kMathError},   {-9999, false, false, kInvalidInput},
      {0, true, false, kMathError},       {0, false, true, kMathException},
  };
  TFluidObj* objects[3] = {&water, &freon, &cryo};
  for (TFluidObj* obj : objects) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.message.toStdString() + " status " + std::to_string(c.status));
      auto script = [&c](TStateRec& s, int32_t& st) {
        if (c.raise) throw EInvalidOp();
        s.Phase = 2;
        st = c.status;
      };
      if (obj == &water) water.Script = script, water.FailRowWrite = c.failRow;
      if (obj == &freon) freon.Script = script, freon.FailRowWrite = c.failRow;
      if (obj == &cryo) cryo.Script = script, cryo.FailRowWrite = c.failRow;
      messages.clear();
      const int rowsBefore = Results().Rows();
      TFluidPropDialog dlg(nullptr, obj);
      dlg.TValue->SetValue(20);
      dlg.PValue->SetValue(1);
      dlg.OKBtnClick();
      EXPECT_EQ(dlg.result(), 0);
      EXPECT_EQ(messages, QStringList{c.message});
      if (!c.failRow) {
        EXPECT_EQ(Results().Rows(), rowsBefore);
        EXPECT_EQ(obj->HasResult, 0);
        EXPECT_TRUE(IsMissing(obj->State.T));
      }
    }
  }
}

// The multi-fluid routine reports success on every call and shows a refused
// pair by the phase code alone, leaving the record as it came in (the
// numbers of the state before). Such a pair is refused as the other
// routines' refusals are: the message, the dialog open, and the rows, the
// table window's labels and the diagram's marker of the state before as
// they were.
TEST_F(FluidTableTest, MultiFluidRefusalsLeaveRowsLabelsAndMarker) {
  for (const TRefusedPair& c : MultiFluidRefusals()) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(RunGoodState(c));
    ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    TFluidForm& t = *Table();
    auto rows = [&] {
      std::vector<std::vector<std::string>> out;
      for (int r = 1; r <= Results().Rows(); ++r) out.push_back(Row(r));
      return out;
    };
    auto labels = [&] {
      QStringList out;
      for (QLabel* l : t.GenValue) out << l->text();
      return out << t.GenPhase->text();
    };
    auto state = [&] {
      const TStateRec& st = t.Fluid->State;
      return std::vector<double>{double(st.Job), st.T, st.P, st.v, st.u, st.h, st.s, st.x,
                                 double(st.Phase), double(t.Fluid->ResultCount)};
    };
    const auto rowsBefore = rows();
    const TArrRowProps flagsBefore = form->RowProps[c.tab];
    const QStringList labelsBefore = labels();
    const auto stateBefore = state();
    ASSERT_TRUE(t.Plot->MarkerShown());
    const double mx = t.Plot->MarkerX(), my = t.Plot->MarkerY();

    EXPECT_EQ(RunGeneral([&](TFluidPropDialog& d) { FillPair(*d.Inputs, c.refused); }), 0);
    EXPECT_EQ(messages, QStringList{kInvalidInput});
    EXPECT_EQ(rows(), rowsBefore);
    EXPECT_EQ(form->RowProps[c.tab], flagsBefore);
    EXPECT_EQ(labels(), labelsBefore);
    EXPECT_EQ(state(), stateBefore);
    ASSERT_TRUE(t.Plot->MarkerShown());
    EXPECT_EQ(t.Plot->MarkerX(), mx);
    EXPECT_EQ(t.Plot->MarkerY(), my);
  }
}

// The cryogen placeholder's number lies outside the multi-fluid family: the
// routine refuses every call, the saturation states too.
TEST_F(FluidTableTest, AFluidOutsideTheMultiFluidFamilyGivesNoSaturationRows) {
  TCryoObj placeholder;
  placeholder.SelectSubstance(4);
  TFluidSatDialog dlg(nullptr, &placeholder);
  dlg.TValue->SetValue(-150);
  dlg.OKBtnClick();
  EXPECT_EQ(dlg.result(), 0);
  EXPECT_EQ(messages, QStringList{kSatError});
  EXPECT_EQ(Results().Rows(), 0);
  EXPECT_EQ(placeholder.HasResult, 0);
  EXPECT_TRUE(IsMissing(placeholder.SatState.Tsat));
}

TEST_F(FluidTableTest, PressureQualityAndUnitsRowRules) {
  Scripted<TWaterObj> water;
  double quality = 0;
  water.Script = [&quality](TStateRec& s, int32_t& st) {
    s.x = quality;
    s.Phase = 4;
    st = 0;
  };
  // Job 1 with P = 0: the pressure message, nothing computed; job 2 (T, v)
  // does not need the pressure.
  {
    TFluidPropDialog dlg(nullptr, &water);
    dlg.SetItemIndex(TFluidPropDialog::itTP);
    dlg.PValue->SetValue(0);
    dlg.OKBtnClick();
    EXPECT_EQ(messages, QStringList{kPressure});
    EXPECT_EQ(water.Calls, 0);
    dlg.SetItemIndex(TFluidPropDialog::itTV);
    dlg.OKBtnClick();
    EXPECT_EQ(water.Calls, 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  // A stored quality always lies within 0..1.
  for (auto [given, stored] : {std::pair{std::nan(""), 0.0}, {-0.2, 0.0}, {1.7, 1.0}, {0.3, 0.3}}) {
    quality = given;
    TFluidPropDialog dlg(nullptr, &water);
    dlg.SetItemIndex(TFluidPropDialog::itTV);
    dlg.OKBtnClick();
    EXPECT_EQ(water.State.x, stored) << given;
  }
  // A units row only for the first result of a unit system.
  const int rows = Results().Rows();
  CurrentUnits = 3;
  for (int i = 0; i < 2; ++i) {
    TFluidPropDialog dlg(nullptr, &water);
    dlg.OKBtnClick();
  }
  ASSERT_EQ(Results().Rows(), rows + 3);
  EXPECT_EQ(Row(rows + 1)[1], "F");
  EXPECT_EQ(form->RowProps[kTabWater].back(), 0);

  // Reopening shows the last inputs, in the current unit system; the radio
  // group greys and disables all fields but the pair, keeping their values.
  CurrentUnits = 1;
  TWaterObj& real = *form->WaterObj;
  ASSERT_EQ(RunGeneral([](TFluidPropDialog& d) {
              d.SetItemIndex(TFluidPropDialog::itTP);
              d.TValue->SetValue(150);
              d.PValue->SetValue(0.5);
              d.HValue->SetValue(1234);
            }),
            QDialog::Accepted);
  CurrentUnits = 3;
  TFluidPropDialog again(nullptr, &real);
  EXPECT_NEAR(again.TValue->Value(), 302, 1e-9);
  EXPECT_NEAR(again.PValue->Value(), 72.5189, 1e-3);
  again.SetItemIndex(TFluidPropDialog::itPH);
  again.InputTypesClick();
  EXPECT_TRUE(again.PValue->isEnabled() && again.HValue->isEnabled());
  EXPECT_FALSE(again.TValue->isEnabled() || again.SValue->isEnabled());
  EXPECT_EQ(again.Names[TFluidPropDialog::rowT]->palette().color(QPalette::WindowText),
            QColor(0x80, 0x80, 0x80));
  EXPECT_FALSE(again.TValue->text().isEmpty());
}

// ----- saturation dialog -----

namespace {
// Runs the saturation dialog at a given temperature; with `quality` set
// "Mixture" is pressed first and the quality given.
int RunSaturation(TFluidObj* obj, double T, double quality = -1) {
  TFluidSatDialog dlg(nullptr, obj);
  dlg.TSelect->setChecked(true);
  dlg.TSelectClick();
  dlg.TValue->SetValue(T);
  if (quality >= 0) {
    dlg.MixtureBtnClick();
    dlg.XSelect->setChecked(true);
    dlg.XSelectClick();
    dlg.XValue->setText(QString::number(quality));
  }
  dlg.OKBtnClick();
  return dlg.result();
}
}  // namespace

TEST_F(FluidTableTest, SaturationRowsInAllFourUnitSystems) {
  struct Case {
    int tab, substance;
    double Tc;  // given temperature, C
    const char* name;
  } cases[] = {{kTabWater, 0, 100, "Water"},
               {kTabFreons, kR22, 0, "R-22"},
               {kTabCryos, kNitrogen, -180, "Nitrogen"}};
  for (const Case& c : cases) {
    SelectTable(c.tab, c.substance);
    TFluidObj* obj = Table()->Fluid;
    double PsatSI = 0;
    for (int units = 1; units <= 4; ++units) {
      SCOPED_TRACE(std::string(c.name) + " in unit system " + std::to_string(units));
      CurrentUnits = uint8_t(units);
      double T = c.Tc;
      ConvertTemperature(T, 1, units);
      // Liquid and vapour, after the units row of the new system.
      int before = Results().Rows();
      ASSERT_EQ(RunSaturation(obj, T), QDialog::Accepted);
      EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
      ASSERT_EQ(Results().Rows(), before + 3);
      const TSatStateRec& ss = obj->SatState;
      EXPECT_NEAR(ss.Tsat, T, 1e-6 * std::fabs(T) + 1e-9);
      double P = ss.Psat;
      ConvertPressure(P, units, 1);
      if (units == 1) PsatSI = P;
      EXPECT_NEAR(P, PsatSI, 1e-6 * PsatSI);
      EXPECT_LT(ss.vf, ss.vg);
      EXPECT_LT(ss.hf, ss.hg);
      std::vector<std::string> unitsRow = Row(before + 1), liquid = Row(before + 2),
                               vapour = Row(before + 3);
      EXPECT_EQ(unitsRow[1], UnitLabelOf(units, 0));
      EXPECT_EQ(liquid[1], vapour[1]);
      EXPECT_EQ(liquid[2], vapour[2]);
      EXPECT_EQ(liquid[2], FormatResult(ss.Psat));
      EXPECT_EQ(liquid[7], "0");
      EXPECT_EQ(liquid[8], "Saturated Liquid");
      EXPECT_EQ(vapour[7], "1");
      EXPECT_EQ(vapour[8], "Saturated Vapor");
      EXPECT_EQ(form->RowProps[c.tab].back(), 0);
      EXPECT_EQ(form->RowProps[c.tab][size_t(before)], units);  // a units row of its system
      // With the mixture at quality 0.5: three rows, no units row, the
      // middle one halfway between liquid and vapour.
      before = Results().Rows();
      ASSERT_EQ(RunSaturation(obj, T, 0.5), QDialog::Accepted);
      ASSERT_EQ(Results().Rows(), before + 3);
      EXPECT_NEAR(ss.hmix, (ss.hf + ss.hg) / 2, 1e-9 * std::fabs(ss.hg));
      EXPECT_EQ(Row(before + 2)[5], FormatResult(ss.hmix));
      EXPECT_EQ(Row(before + 2)[8], "Liquid Vapor Mixture");
      for (int r = before + 1; r <= before + 3; ++r) EXPECT_TRUE(Results().IsRowSelected(r));
      EXPECT_FALSE(Results().IsRowSelected(before));
    }
    if (c.tab == kTabWater) {
      EXPECT_NEAR(PsatSI, 0.10142, 2e-4);
    }
  }
}

// Water's saturation rows below its triple point are the saturated solid
// and its mixture with the vapour, labelled by their states' phase codes in
// every unit system; at and above 0.01 C the saturated liquid's.  (Below
// 0.01 C the first row was labelled the saturated liquid.)
TEST_F(FluidTableTest, WaterSaturationRowsBelowTheTriplePointAreTheSolids) {
  struct Case {
    double T;  // C
    const char *first, *mixture;
  } cases[] = {{-10, "Saturated Solid", "Solid Vapor Mixture"},
               {0, "Saturated Solid", "Solid Vapor Mixture"},
               {0.01, "Saturated Liquid", "Liquid Vapor Mixture"},
               {20, "Saturated Liquid", "Liquid Vapor Mixture"}};
  SelectTable(kTabWater, 0);
  TFluidObj* obj = Table()->Fluid;
  for (int units = 1; units <= 4; ++units) {
    CurrentUnits = uint8_t(units);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.T) + " C in unit system " + std::to_string(units));
      double T = c.T;
      ConvertTemperature(T, 1, units);
      ASSERT_EQ(RunSaturation(obj, T, 0.5), QDialog::Accepted);
      EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
      const int last = Results().Rows();
      EXPECT_EQ(Row(last - 2)[8], c.first);
      EXPECT_EQ(Row(last - 1)[8], c.mixture);
      EXPECT_EQ(Row(last)[8], "Saturated Vapor");
    }
  }
}

// A temperature given in the table's own scale comes back as typed: the
// library works in kelvin, and 0 F there and back leaves a residue of about
// 1e-14 that must not reach the row or the label. Each unit system's zero
// and freezing point, in every fluid table, through the general-state and
// the saturation dialogs.
TEST_F(FluidTableTest, GivenTemperaturesAtZeroAndFreezingPointsShowAsEntered) {
  struct FluidTable {
    int tab, substance;
    bool saturatesAtZeroF;  // below its critical temperature there
  } tables[] = {{kTabWater, 0, false}, {kTabFreons, kR22, true}, {kTabCryos, kNitrogen, false}};
  struct Point {
    int units;
    double T, P;
  } points[] = {{1, 0, 0.1}, {2, 273.15, 0.1}, {3, 0, 14.5}, {3, 32, 14.5}, {4, 491.67, 14.5}};
  for (const FluidTable& t : tables) {
    SelectTable(t.tab, t.substance);
    for (const Point& p : points) {
      SCOPED_TRACE("tab " + std::to_string(t.tab) + " units " + std::to_string(p.units) + " T " +
                   std::to_string(p.T));
      CurrentUnits = uint8_t(p.units);
      messages.clear();
      ASSERT_EQ(RunGeneral([&](TFluidPropDialog& d) {
                  d.SetItemIndex(TFluidPropDialog::itTP);
                  d.InputTypesClick();
                  d.TValue->SetValue(p.T);
                  d.PValue->SetValue(p.P);
                }),
                QDialog::Accepted)
          << messages.join("|").toStdString();
      EXPECT_EQ(Table()->Fluid->State.T, p.T);
      EXPECT_EQ(Row(Results().Rows())[1], FormatResult(p.T));
      EXPECT_EQ(Table()->GenValue[0]->text().toStdString(), FormatValue(p.T));
      const bool saturates = p.T != 0 || p.units != 3 || t.saturatesAtZeroF;
      if (t.tab == kTabCryos || !saturates) continue;  // nitrogen: above Tc
      ASSERT_EQ(RunSaturation(Table()->Fluid, p.T), QDialog::Accepted) << messages.join("|").toStdString();
      EXPECT_EQ(Table()->Fluid->SatState.Tsat, p.T);
      EXPECT_EQ(Row(Results().Rows() - 1)[1], FormatResult(p.T));
      EXPECT_EQ(Row(Results().Rows())[1], FormatResult(p.T));
    }
  }
}

TEST_F(FluidTableTest, RefrigerantFamilyCappedAtTheCriticalTemperature) {
  SelectTable(kTabFreons, kR22);
  TFluidObj* r22 = Table()->Fluid;
  int32_t model = 2, number = FreonTable[kR22].Number;
  double Pc = 0, vc = 0, Tc = 0;
  lib::CRITX(model, number, Pc, vc, Tc);
  ConvertTemperature(Tc, 2, 1);
  ASSERT_GT(120, Tc);
  {
    // "Mixture" computes at the critical temperature; the liquid's enthalpy
    // and entropy are undefined: their labels stay empty, the volume's are
    // shown.
    TFluidSatDialog dlg(nullptr, r22);
    dlg.TValue->SetValue(120);
    dlg.MixtureBtnClick();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_NEAR(TFluidSatDialog::SatWork.Tsat, Tc, 0.05);
    EXPECT_TRUE(dlg.hfValue->text().isEmpty() && dlg.HGValue->text().isEmpty());
    EXPECT_TRUE(dlg.sfvalue->text().isEmpty());
    EXPECT_FALSE(dlg.vfvalue->text().isEmpty());
  }
  ASSERT_EQ(RunSaturation(r22, 120), QDialog::Accepted);
  EXPECT_TRUE(std::isnan(r22->SatState.hf));
  EXPECT_NEAR(r22->SatState.Tsat, Tc, 0.05);
  std::vector<std::string> liquid = Row(Results().Rows() - 1);
  EXPECT_EQ(liquid[8], "Saturated Liquid");
  EXPECT_FALSE(liquid[3].empty());
  for (int c : {4, 5, 6}) EXPECT_EQ(liquid[size_t(c)], "") << c;  // u, h, s: never "NAN"
  EXPECT_FALSE(Row(Results().Rows())[5].empty());
  Table()->SatPropButtonClick();
  EXPECT_TRUE(Table()->SatValue[TFluidForm::srH][TFluidForm::scFluid]->text().isEmpty());
  EXPECT_FALSE(Table()->SatValue[TFluidForm::srH][TFluidForm::scVapor]->text().isEmpty());

  // R-134a is computed by the multi-fluid routine: the dialog never caps it
  // and leaves its liquid values as the routine gives them.
  SelectTable(kTabFreons, kR134a);
  ASSERT_EQ(RunSaturation(Table()->Fluid, 120), QDialog::Accepted);
  EXPECT_FALSE(std::isnan(Table()->Fluid->SatState.hf));
}

// What the help tells of a refrigerant of the capped family above its
// critical temperature: OK alone lowers the temperature to it and leaves
// the liquid's u, h and s empty; Mixture does the same and leaves the
// critical temperature in the field, so OK after it computes at that
// temperature, not above it, and the liquid row has its values.
TEST_F(FluidTableTest, AboveTheCriticalTemperatureMixtureLeavesItInTheField) {
  SelectTable(kTabFreons, kR22);
  TFluidObj* r22 = Table()->Fluid;
  ASSERT_EQ(RunSaturation(r22, 150), QDialog::Accepted);
  const std::vector<std::string> alone = Row(Results().Rows() - 1);
  for (int c : {4, 5, 6}) EXPECT_EQ(alone[size_t(c)], "") << c;
  const double Tc = r22->SatState.Tsat;
  ASSERT_LT(Tc, 150);

  TFluidSatDialog dlg(nullptr, r22);
  dlg.TSelect->setChecked(true);
  dlg.TSelectClick();
  dlg.TValue->SetValue(150);
  dlg.MixtureBtnClick();
  ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
  EXPECT_EQ(dlg.TValue->Value(), Tc);
  EXPECT_TRUE(dlg.hfValue->text().isEmpty() && dlg.sfvalue->text().isEmpty());
  dlg.OKBtnClick();
  ASSERT_EQ(dlg.result(), QDialog::Accepted) << messages.join("|").toStdString();
  EXPECT_EQ(r22->SatState.Tsat, Tc);
  const std::vector<std::string> liquid = Row(Results().Rows() - 1);
  const std::vector<std::string> vapor = Row(Results().Rows());
  EXPECT_EQ(liquid[8], "Saturated Liquid");
  for (int c : {4, 5, 6}) EXPECT_NE(liquid[size_t(c)], "") << c;
  // One state at the critical point: the same T, P, v, u, h and s.
  for (int c : {1, 2, 3, 4, 5, 6}) EXPECT_EQ(liquid[size_t(c)], vapor[size_t(c)]) << c;
}

// The diagram's marker follows the page shown: the general state on the
// general page, the saturation mixture on the saturation page, at once.
TEST_F(FluidTableTest, MarkerFollowsThePageShown) {
  SelectTable(kTabWater, 0);
  TFluidForm* t = Table();
  ASSERT_NE(t->Plot, nullptr);
  t->GenPropButtonClick();
  ASSERT_EQ(RunGeneral([](TFluidPropDialog& d) {
              d.SetItemIndex(TFluidPropDialog::itTP);
              d.InputTypesClick();
              d.TValue->SetValue(150);
              d.PValue->SetValue(0.5);
            }),
            QDialog::Accepted);
  ASSERT_TRUE(t->Plot->MarkerShown());
  EXPECT_NEAR(t->Plot->MarkerY(), 150, 1e-3);
  t->SatPropButtonClick();
  EXPECT_FALSE(t->Plot->MarkerShown());  // no saturation state yet
  ModalRunHook = [](QDialog& d) {
    auto& dlg = dynamic_cast<TFluidSatDialog&>(d);
    dlg.TValue->SetValue(100);
    dlg.MixtureBtnClick();
    dlg.XSelect->click();
    dlg.XValue->SetValue(0.5);
    dlg.OKBtnClick();
    return dlg.result();
  };
  t->Calculate();
  ModalRunHook = nullptr;
  ASSERT_TRUE(t->Plot->MarkerShown());
  EXPECT_NEAR(t->Plot->MarkerY(), 100, 1e-3);
  t->GenPropButtonClick();
  EXPECT_NEAR(t->Plot->MarkerY(), 150, 1e-3);
  t->SatPropButtonClick();
  EXPECT_NEAR(t->Plot->MarkerY(), 100, 1e-3);
}

// ----- holder round trip -----

TEST_F(FluidTableTest, SwitchingTablesKeepsRowsHeadingsAndFlagsAfterAThousandRows) {
  auto snapshot = [this] {
    std::vector<std::string> cells;
    for (int c = 1; c <= Results().Cols(); ++c) cells.push_back(Results().Col(c)->GetHeading());
    for (int r = 1; r <= Results().Rows(); ++r)
      for (const std::string& s : Row(r)) cells.push_back(s);
    return cells;
  };
  for (int i = 1; i <= 1000; ++i)
    AddResultRow(Results(), {std::to_string(i), FormatResult(i * 1.5), "x"}, i % 100 == 1);
  const auto water = snapshot();
  const TArrRowProps waterFlags = form->RowProps[kTabWater];
  form->MainTabs->setCurrentIndex(kTabFreons);
  EXPECT_EQ(Results().Rows(), 0);
  AddResultRow(Results(), {"", "C"}, true);
  AddResultRow(Results(), {"1. R-22", "25"}, false);
  const auto freons = snapshot();
  form->MainTabs->setCurrentIndex(5);
  form->MainTabs->setCurrentIndex(kTabWater);
  EXPECT_EQ(snapshot(), water);
  EXPECT_EQ(form->RowProps[kTabWater], waterFlags);
  EXPECT_EQ(RowColor(101), kUnitsRowColor);
  EXPECT_EQ(RowColor(102), kResultRowColor);
  form->MainTabs->setCurrentIndex(kTabFreons);
  EXPECT_EQ(snapshot(), freons);
  EXPECT_EQ(form->RowProps[kTabFreons], (TArrRowProps{1, 0}));
}

// ----- edit fields -----

namespace {
// A dialog with two float fields, a plain edit field, OK (default) and a
// Cancel button, shown and active so that focus changes are real.
class FieldHost : public TDialogBox {
 public:
  FieldHost() : TDialogBox(nullptr) {
    A = new TEditFloat(this);
    B = new TEditFloat(this);
    Plain = new QLineEdit(this);
    Ok = new QPushButton("OK", this);
    Ok->setDefault(true);
    Cancel = new QPushButton("Cancel", this);
    MarkAsCancelButton(Cancel);
    connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    int y = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{A, B, Plain, Ok, Cancel})
      w->setGeometry(4, y += 30, 120, 24);
    resize(200, 200);
    InstallEditBehaviour();
  }
  TEditFloat *A, *B;
  QLineEdit* Plain;
  QPushButton *Ok, *Cancel;
};

class EditFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageBoxHook = [this](TMsgKind, const QString& text) { messages << text; };
    host.show();
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  }
  void TearDown() override {
    MessageBoxHook = nullptr;
    SetResultDecimalSeparator(0);
  }
  FieldHost host;
  QStringList messages;
};
}  // namespace

TEST_F(EditFieldTest, TypingNumbersIntoTheFloatField) {
  struct Case {
    double start;
    const char* keys;  // typed over the whole text, selected
    const char* typed;
    double value;  // after Enter
    const char* shown;
  } cases[] = {
      {0, "-5", "-5", -5, "-5"},
      {0, "1e-3", "1e-3", 0.001, "0.001"},
      {0, "2.5E4", "2.5E4", 25000, "2.5E4"},
      {123.46, "7", "7", 7, "7"},           // a selection is replaced
      {1, "a1b,5x", "1.5", 1.5, "1.5"},     // letters beep and are dropped; "," is the separator
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    host.setResult(0);
    host.A->SetValue(c.start);
    host.A->setFocus();
    host.A->selectAll();
    QTest::keyClicks(host.A, c.keys);
    EXPECT_EQ(host.A->text(), c.typed);
    EXPECT_TRUE(host.A->isModified());
    QTest::keyClick(host.A, Qt::Key_Return);  // commits, then reaches OK
    EXPECT_EQ(host.A->Value(), c.value);
    EXPECT_EQ(host.A->text(), c.shown);
    EXPECT_EQ(host.result(), QDialog::Accepted);
    host.show();
    QApplication::setActiveWindow(&host);
  }
  EXPECT_TRUE(messages.isEmpty());
  // With a comma as the separator, "." types a comma.
  SetResultDecimalSeparator(',');
  host.A->SetValue(0);
  host.A->selectAll();
  QTest::keyClicks(host.A, "2.5");
  EXPECT_EQ(host.A->text(), "2,5");
  QTest::keyClick(host.A, Qt::Key_Return);
  EXPECT_EQ(host.A->Value(), 2.5);
}

TEST_F(EditFieldTest, EscapeEnterAndLeavingTheFloatField) {
  // Escape while modified throws the typed text away and keeps the dialog
  // open; without a pending edit it reaches the dialog.
  host.A->SetValue(2);
  host.A->setFocus();
  host.A->end(false);
  QTest::keyClicks(host.A, "9");
  EXPECT_EQ(host.A->text(), "29");
  QTest::keyClick(host.A, Qt::Key_Escape);
  EXPECT_EQ(host.A->text(), "2");
  EXPECT_EQ(host.A->selectedText(), "2");
  EXPECT_TRUE(host.isVisible());
  QTest::keyClick(host.A, Qt::Key_Escape);
  EXPECT_FALSE(host.isVisible());
  EXPECT_EQ(host.result(), QDialog::Rejected);
  host.show();
  QApplication::setActiveWindow(&host);

  // An empty field is not a number: Enter says so and stays in it, or,
  // where the field ignores conversion errors, stays in it without a word.
  for (bool ignore : {false, true}) {
    SCOPED_TRACE(ignore);
    messages.clear();
    host.A->SetValue(3);
    host.A->clear();
    host.A->setModified(false);
    host.A->IgnoreConvertError = ignore;
    host.setResult(0);
    QTest::keyClick(host.A, Qt::Key_Return);
    EXPECT_EQ(messages, ignore ? QStringList() : QStringList{"Value entered is not a number."});
    EXPECT_EQ(host.result(), 0);
    EXPECT_TRUE(host.isVisible());
    EXPECT_EQ(host.A->text(), "");
    EXPECT_EQ(host.A->Value(), 3);
  }
  host.A->IgnoreConvertError = false;
  messages.clear();

  // An untouched field keeps its exact value although it shows 4 digits.
  host.A->SetValue(0.101325);
  EXPECT_EQ(host.A->text(), "0.1013");
  host.A->setFocus();
  host.B->setFocus();
  EXPECT_EQ(host.A->Value(), 0.101325);

  // A range: setting clamps; typing outside it and Enter gives the message
  // and keeps the focus in the field.
  host.A->MinValue = 0;
  host.A->MaxValue = 1;
  host.A->SetValue(1.5);
  EXPECT_EQ(host.A->Value(), 1);
  host.A->setFocus();
  host.A->selectAll();
  QTest::keyClicks(host.A, "1.5");
  host.setResult(0);
  QTest::keyClick(host.A, Qt::Key_Return);
  EXPECT_EQ(messages, QStringList{"Value must be between 0 and 1."});
  EXPECT_EQ(host.result(), 0);
  EXPECT_TRUE(host.A->hasFocus());
  EXPECT_EQ(host.A->selectedText(), "1.5");
  host.A->MinValue = host.A->MaxValue = 0;

  // Text that is not a number (typed characters of a number need not make
  // one): a message on leaving, none with
  // IgnoreConvertError, none when leaving for Cancel.
  messages.clear();
  host.A->setText("abc");
  host.A->setModified(true);
  host.B->setFocus();
  EXPECT_EQ(messages, QStringList{"Value entered is not a number."});
  EXPECT_TRUE(host.A->hasFocus());
  messages.clear();
  host.Cancel->setFocus();
  EXPECT_TRUE(messages.isEmpty());
  host.A->setFocus();
  host.A->IgnoreConvertError = true;
  host.B->setFocus();
  EXPECT_TRUE(messages.isEmpty());
  host.A->IgnoreConvertError = false;

  // Two invalid fields: one message, the focus stays with the first.
  host.A->setFocus();
  host.B->setText("xyz");
  host.B->setModified(true);
  messages.clear();
  host.B->setFocus();
  EXPECT_EQ(messages, QStringList{"Value entered is not a number."});
  EXPECT_TRUE(host.A->hasFocus());
}

TEST_F(EditFieldTest, PlainFieldTakesNumbersOnly) {
  struct Case {
    const char* keys;
    const char* text;
  } cases[] = {{"-5", "-5"},   {"1e-3", "1e-3"}, {"2.5E4", "2.5E4"}, {"1x.5", "1.5"},
               {"--1", "-1"},  {"1e5e", "1e5"},  {".5", ".5"},       {"+2", "+2"}};
  for (const Case& c : cases) {
    host.Plain->clear();
    QTest::keyClicks(host.Plain, c.keys);
    EXPECT_EQ(host.Plain->text(), c.text) << c.keys;
  }
  host.Plain->setText("12");
  host.Plain->setCursorPosition(0);
  QTest::keyClick(host.Plain, Qt::Key_Minus);  // at the caret, not at the end
  EXPECT_EQ(host.Plain->text(), "-12");
  QTest::keyClick(host.Plain, Qt::Key_Backspace);
  EXPECT_EQ(host.Plain->text(), "12");
  // Entering the field selects its whole text.
  host.A->setFocus();
  host.Plain->setFocus();
  // The selection follows the focus change through the event queue: wait
  // for it rather than for a fixed time, so a loaded machine passes too.
  EXPECT_TRUE(QTest::qWaitFor([&] { return host.Plain->selectedText() == "12"; }, 5000))
      << host.Plain->selectedText().toStdString();
}

// Text dragged onto a number field, float or plain, is not taken: the drag
// is refused as it enters, so nothing is dropped past the paste reader.
TEST_F(EditFieldTest, TextDraggedOntoAFieldIsNotTaken) {
  for (QLineEdit* field : {static_cast<QLineEdit*>(host.A), host.Plain}) {
    field->setText("7");
    QMimeData mime;
    mime.setText("42");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    enter.accept();
    QApplication::sendEvent(field, &enter);
    EXPECT_FALSE(enter.isAccepted()) << field->metaObject()->className();
    EXPECT_EQ(field->text(), "7");
  }
}

// ----- the table window -----

TEST_F(FluidTableTest, CommandsMenuAndKeys) {
  // The window's Options menu sits in the main menu while it exists.
  auto optionsMenus = [this] {
    int n = 0;
    for (QAction* a : form->menuBar()->actions())
      if (a->text() == "Options" && a->isVisible()) ++n;
    return n;
  };
  EXPECT_EQ(optionsMenus(), 1);
  std::vector<std::string> opened;
  ModalRunHook = [&](QDialog& d) {
    opened.push_back(d.objectName().toStdString());
    return int(QDialog::Rejected);
  };
  QTest::keyClick(form, Qt::Key_F5);
  Table()->SatPropButton->click();
  EXPECT_TRUE(TFluidForm::SaturationMode);
  EXPECT_EQ(Table()->Notebook->currentWidget()->objectName(), "SatProps");
  EXPECT_TRUE(Table()->SatPropButton->isChecked() && !Table()->GenPropButton->isChecked());
  QTest::keyClick(form, Qt::Key_F5);
  QTest::mouseDClick(Table()->GenPropButton, Qt::LeftButton);  // general mode, then Calculate
  EXPECT_EQ(opened,
            (std::vector<std::string>{"FluidPropDialog", "FluidSatDialog", "FluidPropDialog"}));
  emit Table()->OptionsMenu->aboutToShow();
  EXPECT_TRUE(Table()->miGeneralProperties->isChecked());
  EXPECT_FALSE(Table()->miSaturationProperties->isChecked());
  EXPECT_TRUE(Table()->miTSGraph->isChecked());
  Table()->PVGraphButton->click();
  EXPECT_TRUE(TFluidForm::PvPlotShown);
  // The mode flags outlive the window; the menu leaves with it.
  form->MainTabs->setCurrentIndex(kTabCryos);
  EXPECT_EQ(optionsMenus(), 1);
  EXPECT_TRUE(Table()->PVGraphButton->isChecked());
  // The air and compressibility windows bring Options menus of their own.
  form->MainTabs->setCurrentIndex(3);
  EXPECT_EQ(optionsMenus(), 1);
  form->MainTabs->setCurrentIndex(5);
  EXPECT_EQ(optionsMenus(), 1);
}

TEST_F(FluidTableTest, LabelsUnitsAndProcessPaths) {
  // Saturation page: without a mixture the Mixture column is empty.
  Table()->SatPropButtonClick();
  TFluidObj* water = Table()->Fluid;
  ModalRunHook = [](QDialog& d) {
    auto& dlg = dynamic_cast<TFluidSatDialog&>(d);
    dlg.TValue->SetValue(100);
    dlg.OKBtnClick();
    return dlg.result();
  };
  Table()->Calculate();
  auto sat = [this](int r, int c) { return Table()->SatValue[r][c]->text(); };
  EXPECT_EQ(Table()->SatBox->title(), "Water Saturated Properties");
  EXPECT_EQ(Table()->TSatValue->text(), "100");
  EXPECT_EQ(sat(TFluidForm::srX, TFluidForm::scFluid), "0");
  EXPECT_EQ(sat(TFluidForm::srX, TFluidForm::scVapor), "1");
  EXPECT_FALSE(sat(TFluidForm::srH, TFluidForm::scFluid).isEmpty());
  for (int r = 0; r < TFluidForm::SatRowCount; ++r)
    EXPECT_TRUE(sat(r, TFluidForm::scMixture).isEmpty()) << r;
  EXPECT_EQ(ModalRunHook ? 1 : 0, 1);
  ModalRunHook = [](QDialog& d) {
    auto& dlg = dynamic_cast<TFluidSatDialog&>(d);
    dlg.MixtureBtnClick();
    dlg.XValue->setText("0.5");
    dlg.OKBtnClick();
    return dlg.result();
  };
  Table()->Calculate();
  EXPECT_EQ(sat(TFluidForm::srX, TFluidForm::scMixture), "0.5");
  EXPECT_EQ(sat(TFluidForm::srH, TFluidForm::scMixture).toStdString(),
            FormatResult(water->SatState.hmix));

  // Change Units 1 -> 3 converts the stored path and the labels.
  double P[50], v[50], T[50], s[50];
  for (int i = 0; i < 50; ++i) P[i] = 1, v[i] = 0.1, T[i] = 100, s[i] = 1;
  Table()->AddProcessPlot(P, v, T, s);
  EXPECT_TRUE(Table()->miClearPlot->isEnabled());
  UnitsDialogRunHook = [](TUnitsDialog& d) {
    d.BritishUnits->setChecked(true);
    return int(QDialog::Accepted);
  };
  Table()->UnitsButtonClick();
  ASSERT_EQ(CurrentUnits, 3);
  const TPlotRec& path = Table()->Plots[0];
  EXPECT_NEAR(path.T[49], 212, 1e-9);
  EXPECT_NEAR(path.P[0], 145.0377, 1e-3);
  EXPECT_EQ(Table()->TSatUnits->text(), "F");
  EXPECT_EQ(Table()->TSatValue->text(), "212");
  Table()->miClearPlotClick();
  EXPECT_FALSE(Table()->miClearPlot->isEnabled());

  // Another refrigerant empties every label, the phase included.
  Table()->GenPropButtonClick();
  SelectTable(kTabFreons, kR22);
  ASSERT_EQ(RunGeneral([](TFluidPropDialog& d) {
              d.TValue->SetValue(77);
              d.PValue->SetValue(72.5);
            }),
            QDialog::Accepted);
  EXPECT_FALSE(Table()->GenPhase->text().isEmpty());
  form->miTablesRefrigerants->actions()[kR134a]->trigger();
  EXPECT_TRUE(Table()->GenPhase->text().isEmpty());
  EXPECT_TRUE(Table()->GenValue[TFluidForm::grT]->text().isEmpty());
  EXPECT_EQ(Table()->GenGroup->title(), "R-134a Properties");
}

// ----- About box and text viewer -----

TEST(SmallForms, AboutBoxCreditsAndTextViewer) {
  TAboutBox box;
  box.show();
  QTest::keyClicks(box.OKButton, "abc");
  QTest::keyClick(box.OKButton, Qt::Key_C);  // lower case
  EXPECT_FALSE(box.Secret->isVisibleTo(&box));
  QTest::keyClick(box.OKButton, 'C');
  EXPECT_TRUE(box.Secret->isVisibleTo(&box));
  box.OKButton->click();
  EXPECT_EQ(box.result(), QDialog::Accepted);

  TForm1 viewer;
  viewer.LoadText("one line");
  EXPECT_EQ(viewer.ListBox1->count(), 1);
  EXPECT_EQ(viewer.Memo1->blockCount(), 1);
  viewer.LoadText("a\r\nb\nc");
  ASSERT_EQ(viewer.ListBox1->count(), 3);
  viewer.ListBox1->setCurrentRow(1);
  viewer.ListBox1Click();
  EXPECT_EQ(viewer.Memo1->toPlainText(), "a\nb\nc\nb");
}
