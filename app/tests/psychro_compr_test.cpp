// The psychrometric and compressibility tables end to end: requests through
// their dialogs with the messages, the rows they append, unit changes, the
// psychrometric chart with its marked state (pixel probes), and the
// generalized charts' general and saturation outputs. Message boxes and
// modal runs go through the program's hooks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>

#include "Comprfrm.h"
#include "EditFloat.h"
#include "Main.h"
#include "Psycfrm.h"
#include "SSHolder.h"
#include "UnitConv.h"
#include "Unitsdlg.h"
#include "uGraph.h"

using namespace brimo;

namespace {

constexpr int kTabCompr = 5, kTabPsychro = 6;
const QString kInvalidInput = "Invalid input parameters.";
const QString kNoHumidity = "Invalid parameter!\nAbsolute humidity (w) must be greater than zero";
const QString kNoRelative = "Invalid parameter!\nRelative humidity (phi) must be greater than zero";

class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(progDir.isValid() && cfgDir.isValid());
    TMainForm::ProgramFolderOverride = progDir.path();
    TMainForm::ConfigFolderOverride = cfgDir.path() + "/Brimo";
    PsychroRec = TPsychroRec();
    Compr = TComprState();
    CurrentUnits = 1;
    MessageBoxHook = [this](TMsgKind, const QString& text) { messages << text; };
    holder = new TSSHolderForm(nullptr);
    form = new TMainForm();
    form->resize(1000, 700);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  }
  void TearDown() override {
    ModalRunHook = nullptr;
    MessageBoxHook = nullptr;
    UnitsDialogRunHook = nullptr;
    delete form;
    delete holder;
    TMainForm::ProgramFolderOverride.clear();
    TMainForm::ConfigFolderOverride.clear();
  }

  void Open(int tab) {
    (tab == kTabPsychro ? form->miTablesPsychrometrics : form->miTablesCompressibility)->trigger();
    ASSERT_EQ(form->CurrentTab(), tab);
    QApplication::processEvents();
  }
  TtsGrid& Results() const { return *form->GridResults; }
  std::vector<std::string> Row(int r) const {
    std::vector<std::string> out;
    for (int c = 1; c <= Results().Cols(); ++c) {
      Variant v = Results().CellValue(c, r);
      out.push_back(v.IsEmpty() ? "" : v.ToString());
    }
    return out;
  }
  void SetUnits(QRadioButton* TUnitsDialog::*choice) {
    UnitsDialogRunHook = [choice](TUnitsDialog& d) {
      (d.*choice)->setChecked(true);
      return int(QDialog::Accepted);
    };
  }

  TPsychform* Psych() const { return dynamic_cast<TPsychform*>(form->TableWindow); }
  // Fills the psychrometric dialog (item index = job - 1; empty texts left
  // empty) and presses OK; answers the dialog's result.
  int RunPsychro(int job, std::initializer_list<std::pair<TPsycDialog::TField, const char*>> in) {
    int result = -1;
    ModalRunHook = [&](QDialog& d) {
      auto& dlg = dynamic_cast<TPsycDialog&>(d);
      dlg.SetItemIndex(job - 1);
      dlg.InputTypesClick();
      for (auto& [field, text] : in) dlg.Fields[field]->setText(text);
      dlg.OKBtnClick();
      return result = dlg.result();
    };
    Psych()->CalcButtonClick();
    return result;
  }

  TComprform* ComprWindow() const { return dynamic_cast<TComprform*>(form->TableWindow); }
  int RunGeneral(double Tr, double Pr, double W) {
    int result = -1;
    ModalRunHook = [&](QDialog& d) {
      auto& dlg = dynamic_cast<TComprDialog&>(d);
      dlg.TrValue->SetValue(Tr);
      dlg.PrValue->SetValue(Pr);
      dlg.WValue->SetValue(W);
      dlg.OKClick();
      return result = dlg.result();
    };
    ComprWindow()->CalcButtonClick();
    return result;
  }
  // given: true Tr, false Pr; the other field is left as the dialog shows it.
  int RunSaturation(bool trGiven, const char* value, const char* W, const char* X,
                    QString* otherShown = nullptr) {
    int result = -1;
    ModalRunHook = [&](QDialog& d) {
      auto& dlg = dynamic_cast<TSatComprDialog&>(d);
      (trGiven ? dlg.Tinput : dlg.PInput)->click();
      EXPECT_EQ(dlg.TrValue->isEnabled(), trGiven);
      EXPECT_EQ(dlg.PrValue->isEnabled(), !trGiven);
      (trGiven ? dlg.TrValue : dlg.PrValue)->setText(value);
      if (otherShown) *otherShown = (trGiven ? dlg.PrValue : dlg.TrValue)->text();
      dlg.WValue->setText(W);
      dlg.XValue->setText(X);
      dlg.OKBtnClick();
      return result = dlg.result();
    };
    ComprWindow()->CalcButtonClick();
    return result;
  }

  QTemporaryDir progDir, cfgDir;
  TMainForm* form = nullptr;
  TSSHolderForm* holder = nullptr;
  QStringList messages;
};

double Num(const std::string& s) { return std::stod(s); }

}  // namespace

// ----- psychrometrics -----

TEST_F(TablesTest, PsychrometricRequestInSIThenEnglish) {
  Open(kTabPsychro);
  for (QLabel* v : Psych()->Values) EXPECT_TRUE(v->text().isEmpty());
  ASSERT_EQ(RunPsychro(pjTphi, {{TPsycDialog::fdT, "25"}, {TPsycDialog::fdPhi, "50"}}),
            QDialog::Accepted);
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
  EXPECT_FLOAT_EQ(PsychroRec.P, 0.101325f);
  ASSERT_EQ(Results().Rows(), 2);
  EXPECT_EQ(Row(1),
            (std::vector<std::string>{"", "°C", "°C", "kJ/kg (dry air)", "kg water/kg dry air", "%",
                                      "°C", "kg water/kg dry air"}));
  std::vector<std::string> si = Row(2);
  EXPECT_EQ(si[0], "1");
  EXPECT_EQ(si[1], "25");
  EXPECT_EQ(si[5], "50");
  // 25 °C at 50 %: w about 0.0099, wet bulb about 17.9 °C, dew point about 13.9 °C.
  EXPECT_NEAR(Num(si[4]), 0.0099, 0.0002);
  EXPECT_NEAR(Num(si[2]), 17.9, 0.3);
  EXPECT_NEAR(Num(si[6]), 13.9, 0.3);
  EXPECT_EQ(form->RowProps[kTabPsychro], (TArrRowProps{1, 0}));
  EXPECT_TRUE(Results().IsRowSelected(2));
  EXPECT_EQ(Psych()->Values[TPsychform::vrT]->text(), "25");
  EXPECT_EQ(Psych()->Units[TPsychform::vrHt]->text(), "kJ/kg (dry air)");

  // SI per mole is SI here: nothing converted, no units row.
  SetUnits(&TUnitsDialog::SiMoleUnits);
  Psych()->UnitsButtonClick();
  ASSERT_EQ(RunPsychro(pjTphi, {{TPsycDialog::fdT, "25"}, {TPsycDialog::fdPhi, "50"}}),
            QDialog::Accepted);
  ASSERT_EQ(Results().Rows(), 3);
  EXPECT_EQ(Row(3)[0], "2");

  // English per mole: the stored state is shown in °F, the dialog sends
  // English units at 14.69595 psia, and a units row comes first.
  SetUnits(&TUnitsDialog::BritishMoleUnits);
  Psych()->UnitsButtonClick();
  EXPECT_EQ(Psych()->Values[TPsychform::vrT]->text(), "77");
  EXPECT_NEAR(Psych()->Values[TPsychform::vrTwet]->text().toDouble(), 17.9 * 1.8 + 32, 0.6);
  EXPECT_NEAR(Psych()->Values[TPsychform::vrTdew]->text().toDouble(), 13.9 * 1.8 + 32, 0.6);
  EXPECT_EQ(Psych()->Units[TPsychform::vrT]->text(), "°F");
  ASSERT_EQ(RunPsychro(pjTphi, {{TPsycDialog::fdT, "77"}, {TPsycDialog::fdPhi, "50"}}),
            QDialog::Accepted);
  EXPECT_FLOAT_EQ(PsychroRec.P, 14.69595f);
  ASSERT_EQ(Results().Rows(), 5);
  EXPECT_EQ(Row(4)[1], "°F");
  EXPECT_EQ(Row(4)[3], "Btu/lbm (dry air)");
  std::vector<std::string> en = Row(5);
  EXPECT_EQ(en[1], "77");
  EXPECT_NEAR(Num(en[4]), Num(si[4]), 0.0002);  // a ratio: the same in both systems
  EXPECT_NEAR(Num(en[2]), Num(si[2]) * 1.8 + 32, 0.3);
  EXPECT_EQ(form->RowProps[kTabPsychro], (TArrRowProps{1, 0, 0, 3, 0}));  // SI, then English
}

// A value typed in one unit system comes back as typed after the change to
// the other system and back (F6 twice): in the window, in the dialog's
// field (which OK would read) and in the record. The record is single
// precision: 0 F came back as -1.526E-6 F, 1 F as 1.0000017.
TEST_F(TablesTest, PsychrometricValuesComeBackAsTypedThroughTheOtherUnits) {
  Open(kTabPsychro);
  using Choice = QRadioButton* TUnitsDialog::*;
  const Choice si = &TUnitsDialog::SIUnits, english = &TUnitsDialog::BritishUnits;
  struct Case {
    Choice typedIn, other;
    int job;
    TPsycDialog::TField field;  // the value typed and followed
    const char* text;
    TPsycDialog::TField second;
    const char* secondText;
  } cases[] = {
      // zero and freezing points, and a few values between
      {english, si, pjTphi, TPsycDialog::fdT, "0", TPsycDialog::fdPhi, "50"},
      {english, si, pjTphi, TPsycDialog::fdT, "32", TPsycDialog::fdPhi, "50"},
      {english, si, pjTphi, TPsycDialog::fdT, "1", TPsycDialog::fdPhi, "50"},
      {english, si, pjTphi, TPsycDialog::fdT, "-40", TPsycDialog::fdPhi, "50"},
      {english, si, pjTphi, TPsycDialog::fdT, "98.6", TPsycDialog::fdPhi, "50"},
      {english, si, pjTphi, TPsycDialog::fdT, "70.35", TPsycDialog::fdPhi, "50"},
      {si, english, pjTphi, TPsycDialog::fdT, "0", TPsycDialog::fdPhi, "50"},
      {si, english, pjTphi, TPsycDialog::fdT, "-17.5", TPsycDialog::fdPhi, "50"},
      {si, english, pjTphi, TPsycDialog::fdT, "1", TPsycDialog::fdPhi, "50"},
      {si, english, pjTphi, TPsycDialog::fdT, "37.77", TPsycDialog::fdPhi, "50"},
      {english, si, pjTTdew, TPsycDialog::fdTdew, "0", TPsycDialog::fdT, "40"},
      {si, english, pjTTwet, TPsycDialog::fdTwet, "0.5", TPsycDialog::fdT, "10"},
      {english, si, pjHtw, TPsycDialog::fdHt, "10.5", TPsycDialog::fdW, "0.002"},
      {si, english, pjHtphi, TPsycDialog::fdHt, "50.5", TPsycDialog::fdPhi, "50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typedIn == si ? "SI" : "English") + ", job " +
                 std::to_string(c.job) + ": " + c.text);
    SetUnits(c.typedIn);
    Psych()->UnitsButtonClick();
    ASSERT_EQ(RunPsychro(c.job, {{c.field, c.text}, {c.second, c.secondText}}), QDialog::Accepted)
        << messages.join("|").toStdString();
    const auto stored = [&c] {
      const TPsychroRec& r = PsychroRec;
      switch (c.field) {
        case TPsycDialog::fdT: return r.T;
        case TPsycDialog::fdTwet: return r.Twet;
        case TPsycDialog::fdTdew: return r.Tdew;
        default: return r.ht;
      }
    };
    const float typed = std::stof(c.text);
    ASSERT_EQ(stored(), typed);
    for (Choice units : {c.other, c.typedIn}) {
      SetUnits(units);
      Psych()->UnitsButtonClick();
    }
    EXPECT_EQ(stored(), typed);
    const int row = c.field == TPsycDialog::fdT      ? TPsychform::vrT
                    : c.field == TPsycDialog::fdTwet ? TPsychform::vrTwet
                    : c.field == TPsycDialog::fdTdew ? TPsychform::vrTdew
                                                     : TPsychform::vrHt;
    EXPECT_EQ(Psych()->Values[row]->text().toStdString(), FormatResult(typed));
    QString shown;
    ModalRunHook = [&](QDialog& d) {
      shown = dynamic_cast<TPsycDialog&>(d).Fields[c.field]->text();
      return int(QDialog::Rejected);
    };
    Psych()->CalcButtonClick();
    EXPECT_EQ(shown.toStdString(), c.text);
  }
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

// Every caption and unit label of the value panel is shown whole, not cut.
TEST_F(TablesTest, PsychrometricPanelShowsCaptionsWhole) {
  Open(kTabPsychro);
  ASSERT_EQ(RunPsychro(pjTphi, {{TPsycDialog::fdT, "25"}, {TPsycDialog::fdPhi, "50"}}),
            QDialog::Accepted);
  QCoreApplication::processEvents();
  auto* group = Psych()->findChild<QWidget*>("GroupBox1");
  ASSERT_NE(group, nullptr);
  int checked = 0;
  for (QLabel* l : group->findChildren<QLabel*>()) {
    if (l->text().isEmpty()) continue;
    EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()))
        << l->text().toStdString();
    ++checked;
  }
  EXPECT_GE(checked, 2 * TPsychform::ValueRowCount);
}

TEST_F(TablesTest, PsychrometricMessagesLeaveDialogOpenAndRecordUnchanged) {
  Open(kTabPsychro);
  ASSERT_EQ(RunPsychro(pjTw, {{TPsycDialog::fdT, "20"}, {TPsycDialog::fdW, "0.008"}}),
            QDialog::Accepted);
  const TPsychroRec before = PsychroRec;
  struct Case {
    int job;
    std::initializer_list<std::pair<TPsycDialog::TField, const char*>> in;
    QString message;
  } cases[] = {
      // An empty field of the job, or one that is not a number, is named
      // first; an empty humidity the job checks reads as 0 and is named by
      // its own message.
      {pjTw, {{TPsycDialog::fdT, "20"}, {TPsycDialog::fdW, ""}}, kNoHumidity},
      {pjwphi, {{TPsycDialog::fdW, ""}, {TPsycDialog::fdPhi, ""}}, kNotANumber},
      {pjTphi, {{TPsycDialog::fdT, "20"}, {TPsycDialog::fdPhi, "abc"}}, kNotANumber},
      {pjHtw, {{TPsycDialog::fdHt, "40"}, {TPsycDialog::fdW, "-0.01"}}, kNoHumidity},
      // w is tested only for jobs 1 and 5: job 7 with w and phi 0 names phi.
      {pjwphi, {{TPsycDialog::fdW, "0"}, {TPsycDialog::fdPhi, "0"}}, kNoRelative},
      {pjTphi, {{TPsycDialog::fdT, "300"}, {TPsycDialog::fdPhi, "50"}}, kInvalidInput},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    messages.clear();
    EXPECT_EQ(RunPsychro(c.job, c.in), 0);
    EXPECT_EQ(messages, QStringList{c.message});
    EXPECT_EQ(PsychroRec.Job, before.Job);
    EXPECT_EQ(PsychroRec.T, before.T);
    EXPECT_EQ(PsychroRec.w, before.w);
    EXPECT_EQ(Results().Rows(), 2);
  }
}

TEST_F(TablesTest, PsychrometricDialogOpensOnStoredState) {
  PsychroRec.Job = pjwphi;
  Open(kTabPsychro);
  ASSERT_EQ(RunPsychro(pjwphi, {{TPsycDialog::fdW, "0.01"}, {TPsycDialog::fdPhi, "60"}}),
            QDialog::Accepted);
  ModalRunHook = [&](QDialog& d) {
    auto& dlg = dynamic_cast<TPsycDialog&>(d);
    EXPECT_EQ(dlg.ItemIndex(), pjwphi - 1);
    for (int f = 0; f < TPsycDialog::FieldCount; ++f)
      EXPECT_EQ(dlg.Fields[f]->isEnabled(), f == TPsycDialog::fdW || f == TPsycDialog::fdPhi);
    EXPECT_EQ(dlg.Fields[TPsycDialog::fdW]->text(), "0.01");
    EXPECT_FALSE(dlg.Fields[TPsycDialog::fdT]->text().isEmpty());  // computed T
    EXPECT_EQ(dlg.UnitLabels[TPsycDialog::fdHt]->text(), "kJ/kg (dry air)");
    return int(QDialog::Rejected);
  };
  Psych()->CalcButtonClick();
  EXPECT_EQ(Results().Rows(), 2);
}

TEST_F(TablesTest, PsychrometricChartShowsNoState) {
  Open(kTabPsychro);
  T2DPlot* plot = Psych()->Plot;
  ASSERT_NE(plot, nullptr);
  ASSERT_GT(plot->PlotWidth(), 100);
  ASSERT_GT(plot->PlotHeight(), 100);
  EXPECT_EQ(plot->Title(ptTitle), "Psychrometric Chart");
  EXPECT_EQ(plot->Title(ptX), "Dry bulb temperature, °C");
  EXPECT_EQ(plot->XLowLimit(), -10);
  EXPECT_EQ(plot->XHighLimit(), 55);
  EXPECT_FALSE(plot->MarkerShown());
  auto pixel = [plot](double x, double y) {
    int px, py;
    plot->DataToPixel(x, y, px, py);
    return plot->PlotImage().GetCanvas().GetPixel(px, py);
  };
  // The saturation curve passes (20 °C, 0.01469); (45 °C, 0.002) lies
  // between the curves and wet-bulb lines.
  EXPECT_EQ(pixel(20, 0.01469), brimo::clGray);
  const double freeT = 45, freeW = 0.002;
  EXPECT_EQ(pixel(freeT, freeW), brimo::clBlack);

  // A computed state is shown by the window's values and its row, not on
  // the chart: no marker, nothing drawn through the free point.
  ASSERT_EQ(RunPsychro(pjTw, {{TPsycDialog::fdT, "45"}, {TPsycDialog::fdW, "0.012"}}),
            QDialog::Accepted);
  EXPECT_FALSE(plot->MarkerShown());
  EXPECT_EQ(pixel(freeT, freeW), brimo::clBlack);

  // In English units the axes follow, still without a marker.
  SetUnits(&TUnitsDialog::BritishUnits);
  Psych()->UnitsButtonClick();
  EXPECT_EQ(plot->Title(ptX), "Dry bulb temperature, °F");
  EXPECT_EQ(plot->XLowLimit(), 20);
  EXPECT_EQ(plot->XHighLimit(), 130);
  EXPECT_FALSE(plot->MarkerShown());
  EXPECT_EQ(pixel(68, 0.01469), brimo::clGray);  // saturation curve at 20 °C
}

// ----- compressibility -----

TEST_F(TablesTest, CompressibilityGeneralRows) {
  Open(kTabCompr);
  TComprform* w = ComprWindow();
  EXPECT_EQ(w->Notebook->currentIndex(), 0);
  EXPECT_TRUE(w->TrValue->text().isEmpty());
  EXPECT_TRUE(w->GenValues[0][0]->text().isEmpty());
  EXPECT_TRUE(w->SatGeneral[0][0]->text().isEmpty());
  struct Case {
    double Tr, Pr, W;
    const char* phase;
    double zLow, zHigh;  // where the charts put Z
  } cases[] = {
      {1.5, 2.0, 0.1, "Tr > 1", 0.78, 0.86},
      {0.8, 2.0, 0.2, "Compressed Liquid", 0.2, 0.35},
      {0.9, 0.1, 0.0, "Superheated Vapor", 0.9, 0.99},
  };
  int rows = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    ASSERT_EQ(RunGeneral(c.Tr, c.Pr, c.W), QDialog::Accepted);
    rows += 3;
    ASSERT_EQ(Results().Rows(), rows);
    auto r1 = Row(rows - 2), r2 = Row(rows - 1), r3 = Row(rows);
    EXPECT_EQ(r1[0], std::to_string(rows / 3));
    EXPECT_EQ(r1[1], FormatResult(c.Tr));
    EXPECT_EQ(r1[3], FormatResult(c.W));
    EXPECT_EQ(r1[4], "#0 + W * #1");
    EXPECT_EQ(r2[4], "#0 : Simple");
    EXPECT_EQ(r3[4], "#1 : Deviation");
    EXPECT_EQ(r1[10], c.phase);
    EXPECT_EQ(r2[0], "");
    EXPECT_EQ(r2[10], "");
    EXPECT_GT(Num(r1[5]), c.zLow);
    EXPECT_LT(Num(r1[5]), c.zHigh);
    for (int col = 5; col <= 8; ++col)  // fluid = simple + W x deviation
      EXPECT_NEAR(Num(r1[col]), Num(r2[col]) + c.W * Num(r3[col]),
                  2e-3 * (1 + std::fabs(Num(r1[col]))));
    if (rows > 3) {
      EXPECT_FALSE(Results().IsRowSelected(rows - 3));
    }
    for (int r = rows - 2; r <= rows; ++r) EXPECT_TRUE(Results().IsRowSelected(r));
    EXPECT_EQ(w->StateValue->text(), c.phase);
  }
  // Result rows only.
  EXPECT_EQ(form->RowProps[kTabCompr], TArrRowProps(size_t(rows), 0));
}

TEST_F(TablesTest, CompressibilitySaturationByTrAndByPr) {
  Open(kTabCompr);
  ASSERT_EQ(RunGeneral(1.2, 1.0, 0.0), QDialog::Accepted);
  TComprform* w = ComprWindow();
  w->SatPropButtonClick();
  EXPECT_EQ(w->Notebook->currentIndex(), 1);
  EXPECT_TRUE(w->SatTrValue->text().isEmpty());
  EXPECT_TRUE(w->SatGeneral[0][0]->text().isEmpty());

  // The acentric factor is defined by Pr = 0.1 at Tr = 0.7 for a simple fluid.
  ASSERT_EQ(RunSaturation(true, "0.7", "0", "0.5"), QDialog::Accepted);
  ASSERT_EQ(Results().Rows(), 15);
  EXPECT_NEAR(Compr.Saturation.Pr, 0.1, 0.003);
  const char* names[12] = {"#f + X * #fg", "#f : Sat. liq.", "#fg : Difference", "#g : Sat. vap.",
                           "Sat. liquid",  "#0 + W * #1",    "#0 : Simple",      "#1 : Deviation",
                           "Sat. vapour",  "#0 + W * #1",    "#0 : Simple",      "#1 : Deviation"};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Row(4 + i)[4], names[i]) << i;
  auto first = Row(4);
  EXPECT_EQ(first[0], "2");
  EXPECT_EQ(first[9], "0.5");
  EXPECT_EQ(first[10], "Superheated Vapor");
  EXPECT_EQ(Row(8)[5], "");  // heading rows carry no values
  // The mixture halfway between liquid and vapour, and Zf < Zg.
  const double zf = Num(Row(5)[5]), zg = Num(Row(7)[5]);
  EXPECT_LT(zf, zg);
  EXPECT_NEAR(Num(first[5]), (zf + zg) / 2, 2e-3);
  EXPECT_FALSE(Results().IsRowSelected(3));
  for (int r = 4; r <= 15; ++r) EXPECT_TRUE(Results().IsRowSelected(r));
  EXPECT_EQ(w->SatXValue->text(), "0.5");
  EXPECT_EQ(w->SatLiquid[0][0]->text(), w->SatGeneral[0][1]->text());
  EXPECT_EQ(w->SatVapor[0][0]->text(), w->SatGeneral[0][3]->text());

  // Pr given: Tr is computed, shown and offered next time.
  QString trShown;
  ASSERT_EQ(RunSaturation(false, "0.1", "0", "0", &trShown), QDialog::Accepted);
  EXPECT_EQ(trShown.toDouble(), 0.7);  // the previous request's Tr, full precision
  EXPECT_NEAR(Compr.Saturation.Tr, 0.7, 0.003);
  EXPECT_EQ(w->SatTrValue->text().toStdString(), FormatResult(Compr.Saturation.Tr));
  ASSERT_EQ(Results().Rows(), 27);
  EXPECT_FALSE(Compr.TrGiven);
  ModalRunHook = [&](QDialog& d) {
    auto& dlg = dynamic_cast<TSatComprDialog&>(d);
    EXPECT_TRUE(dlg.PInput->isChecked());
    EXPECT_FALSE(dlg.TrValue->isEnabled());
    EXPECT_NEAR(dlg.TrValue->text().toDouble(), Compr.Saturation.Tr, 1e-12);
    return int(QDialog::Rejected);
  };
  w->CalcButtonClick();

  // Each mode keeps its own result.
  w->GenPropButtonClick();
  EXPECT_EQ(w->StateValue->text(), "Tr > 1");
  EXPECT_EQ(w->TrValue->text(), "1.2");
}

TEST_F(TablesTest, CompressibilityStateOnSaturationLineIsNotThePreviousResult) {
  Open(kTabCompr);
  ASSERT_EQ(RunGeneral(0.8, 2.0, 0.1), QDialog::Accepted);
  ASSERT_FALSE(ComprWindow()->GenValues[0][0]->text().isEmpty());
  // The saturation pressure of the charts at Tr = 0.8, exactly as the
  // library computes it.
  Compr.Saturation.Given = sgTr;
  ComprWindow()->SatPropButtonClick();
  ASSERT_EQ(RunSaturation(true, "0.8", "0.1", "0"), QDialog::Accepted);
  const double prSat = Compr.Saturation.Pr;
  ComprWindow()->GenPropButtonClick();
  ASSERT_EQ(RunGeneral(0.8, prSat, 0.1), QDialog::Accepted);
  EXPECT_TRUE(messages.isEmpty());
  const int last = Results().Rows();
  auto r1 = Row(last - 2);
  EXPECT_EQ(r1[10], "Undefined");
  for (int r = last - 2; r <= last; ++r)
    for (int col = 5; col <= 8; ++col) EXPECT_EQ(Row(r)[col], "") << r << "," << col;
  EXPECT_EQ(ComprWindow()->StateValue->text(), "Undefined");
  for (auto& row : ComprWindow()->GenValues)
    for (QLabel* l : row) EXPECT_TRUE(l->text().isEmpty());
}
