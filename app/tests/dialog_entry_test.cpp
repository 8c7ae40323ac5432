// Entering values into the state dialogs as a user does: an empty field the
// calculation needs is answered with the same message in every dialog (and
// nothing is computed), Enter in an empty field as the field is set, Escape
// in a changed field as the help says, keys typed right
// after Alt+1 and Alt+T reach the temperature field, Ctrl+A selects a plain
// field's text, and the wizards' F1 reaches a page of their own; the
// editing keys (Delete as X11 sends it) and pasting in every number field;
// the gas wizards' initial-state page.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QClipboard>
#include <QLocale>
#include <QFile>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QRadioButton>
#include <clocale>
#include <memory>

#include "Airfrm.h"
#include "Comprfrm.h"
#include "GasProcessWiz.h"
#include "Gasfrm.h"
#include "Help.h"
#include "Psycfrm.h"
#include "table_fixture.h"
#include "work_growth.h"

using namespace brimo_test;

namespace {

const QString kNotANumberText = kNotANumber;
constexpr int kTabAir = 3, kTabGases = 4;

class DialogEntryTest : public FluidTableTest {
 protected:
  void SetUp() override {
    Compr = TComprState();
    savedPsychro = PsychroRec;
    FluidTableTest::SetUp();
  }
  void TearDown() override {
    FluidTableTest::TearDown();
    Compr = TComprState();
    PsychroRec = savedPsychro;
  }
  TPsychroRec savedPsychro;
  // Shows the dialog as the active window, so shortcuts and focus work.
  void Activate(QDialog& dlg) {
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  }
  // A key pressed where the focus is, as the keyboard delivers it.
  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* at = QApplication::focusWidget();
    ASSERT_NE(at, nullptr);
    QTest::keyClick(at, key, modifiers);
  }
};

}  // namespace

TEST_F(DialogEntryTest, AnEmptyOrOverflowingFieldTheCalculationNeedsIsRefusedInEveryDialog) {
  int libraryCalls = 0;
  AirCallHook = [&](TAirRec&) { ++libraryCalls; };
  GasCallHook = [&](TGasRec&) { ++libraryCalls; };
  using Make = std::function<std::unique_ptr<TDialogBox>()>;
  using Press = std::function<void(TDialogBox&)>;
  auto general = [this](int job) -> Make {
    return [this, job] {
      form->WaterObj->State.Job = job;
      return std::make_unique<TFluidPropDialog>(nullptr, form->WaterObj.get());
    };
  };
  auto saturation = [this](bool byPressure) -> Make {
    return [this, byPressure] {
      TFluidSatDialog::SatWork = TSatStateRec();
      auto d = std::make_unique<TFluidSatDialog>(nullptr, form->WaterObj.get());
      (byPressure ? d->PSelect : d->TSelect)->click();
      return d;
    };
  };
  auto air = [] { return std::make_unique<TAirDialog>(nullptr, nullptr); };
  auto gas = [] { return std::make_unique<TGasDialog>(nullptr, nullptr); };
  auto compr = [] { return std::make_unique<TComprDialog>(nullptr, nullptr); };
  auto satCompr = [] { return std::make_unique<TSatComprDialog>(nullptr, nullptr); };
  auto psychro = [](int job) -> Make {
    return [job] {
      PsychroRec.Job = job;
      return std::make_unique<TPsycDialog>(nullptr, nullptr);
    };
  };
  auto ok = [](TDialogBox& d) {
    if (auto* g = dynamic_cast<TFluidPropDialog*>(&d)) g->OKBtnClick();
    if (auto* s = dynamic_cast<TFluidSatDialog*>(&d)) s->OKBtnClick();
    if (auto* a = dynamic_cast<TAirDialog*>(&d)) a->OKBtnClick();
    if (auto* g = dynamic_cast<TGasDialog*>(&d)) g->OKBtnClick();
    if (auto* c = dynamic_cast<TComprDialog*>(&d)) c->OKClick();
    if (auto* c = dynamic_cast<TSatComprDialog*>(&d)) c->OKBtnClick();
    if (auto* p = dynamic_cast<TPsycDialog*>(&d)) p->OKBtnClick();
  };
  Press mixture = [](TDialogBox& d) { static_cast<TFluidSatDialog&>(d).MixtureBtnClick(); };
  // An empty field answers "not a number" too, except where the dialog's
  // own message names what is missing: no saturation temperature or
  // pressure, a pressure not above 0, a humidity not above 0.
  const QString saturationError = "Error calculating saturated properties.";
  const QString pressureError = kPressureNotPositive;
  const QString wError = "Invalid parameter!\nAbsolute humidity (w) must be greater than zero";
  const QString phiError =
      "Invalid parameter!\nRelative humidity (phi) must be greater than zero";
  struct Case {
    const char* dialog;
    const char* field;
    Make make;
    Press press;
    QString empty = kNotANumberText;  // the answer to an empty field
  } cases[] = {
      {"General Properties, 1. T & P", "TValue", general(1), ok},
      {"General Properties, 1. T & P", "PValue", general(1), ok},
      {"General Properties, 6. P & H", "HValue", general(6), ok},
      {"Saturation Properties, OK", "TValue", saturation(false), ok, saturationError},
      {"Saturation Properties, Mixture", "TValue", saturation(false), mixture, saturationError},
      {"Saturation Properties, OK", "PValue", saturation(true), ok, saturationError},
      {"Air Properties", "PValue", air, ok, pressureError},
      {"Air Properties", "TValue", air, ok},
      {"Ideal Gas Properties", "PValue", gas, ok, pressureError},
      {"Ideal Gas Properties", "TValue", gas, ok},
      {"Compressibility, General Properties", "TrValue", compr, ok},
      {"Compressibility, General Properties", "WValue", compr, ok},
      {"Compressibility, Saturated Properties", "TrValue", satCompr, ok},
      {"Compressibility, Saturated Properties", "WValue", satCompr, ok},
      {"Compressibility, Saturated Properties", "XValue", satCompr, ok},
      {"Psychrometric Properties, 1. T & w", "TValue", psychro(pjTw), ok},
      {"Psychrometric Properties, 1. T & w", "WValue", psychro(pjTw), ok, wError},
      {"Psychrometric Properties, 7. w & phi", "PhiValue", psychro(pjwphi), ok, phiError},
      {"Psychrometric Properties, 7. w & phi", "WValue", psychro(pjwphi), ok},
  };
  // Empty, beyond the range of a double (the text reads as an infinity),
  // typed in the field or pasted; for the psychrometric dialog, which
  // computes in single precision, also beyond the range of a float.
  for (const Case& c : cases)
    for (const char* text : {"", "1e99999", "-1e400", "1e39"}) {
      const bool single = std::string(c.dialog).rfind("Psychrometric", 0) == 0;
      if (std::string(text) == "1e39" && !single) continue;
      SCOPED_TRACE(std::string(c.dialog) + ": " + c.field + " \"" + text + "\"");
      messages.clear();
      libraryCalls = 0;
      const int calcs = form->WaterObj->ResultCount;
      std::unique_ptr<TDialogBox> dlg = c.make();
      // The other needed fields hold numbers the dialog accepts.
      for (QLineEdit* e : dlg->findChildren<QLineEdit*>())
        if (e->text().isEmpty()) e->setText("0.5");
      auto* field = dlg->findChild<QLineEdit*>(c.field);
      ASSERT_NE(field, nullptr);
      ASSERT_TRUE(field->isEnabled());
      field->setText(text);
      field->setModified(true);
      c.press(*dlg);
      EXPECT_EQ(messages, QStringList{*text ? kNotANumberText : c.empty});
      EXPECT_EQ(dlg->result(), 0);
      EXPECT_EQ(libraryCalls, 0);
      EXPECT_EQ(form->WaterObj->ResultCount, calcs);
      EXPECT_EQ(Results().Rows(), 0);
      EXPECT_EQ(AirRec.NewResult + GasRec.NewResult + Compr.General.HasResult +
                    Compr.Saturation.HasResult,
                0);
      // The field keeps the text to mend, never an INF of its own.
      EXPECT_EQ(field->text(), text);
    }
  // A field the chosen input does not use may stay empty.
  messages.clear();
  {
    auto dlg = air();
    dlg->Inputs[TAirDialog::fT]->click();
    dlg->TinputClick();
    dlg->Values[TAirDialog::fT]->SetValue(25);
    dlg->Values[TAirDialog::fH]->clear();
    dlg->OKBtnClick();
  }
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
  EXPECT_EQ(libraryCalls, 1);
}

// Enter in an emptied number field: the fields of the saturation and air
// dialogs drop a text that is not a number without a word, select it and
// keep the dialog open, and the dialog answers it when it computes; the
// fields of General Properties say so at once.
TEST_F(DialogEntryTest, EnterInAnEmptyFieldIsAnsweredAsTheFieldIsSet) {
  // Water at 100 C: Mixture opens the mixture group with the focus in the
  // empty Quality field.
  TFluidSatDialog sat(nullptr, form->WaterObj.get());
  Activate(sat);
  sat.TValue->SetValue(100);
  sat.MixtureBtnClick();
  ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
  ASSERT_TRUE(sat.XValue->hasFocus());
  ASSERT_EQ(sat.XValue->text(), "");
  Press(Qt::Key_Return);
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
  EXPECT_TRUE(sat.isVisible());
  EXPECT_EQ(sat.result(), 0);
  EXPECT_TRUE(sat.XValue->hasFocus());
  // OK with the Quality field empty writes the two saturation rows.
  sat.OKBtnClick();
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(Results().Rows(), 3);  // units row, liquid, vapour
  sat.hide();

  // The temperature emptied by the keyboard; OK names it.
  TAirDialog airDlg(nullptr, nullptr);
  Activate(airDlg);
  airDlg.Values[TAirDialog::fT]->SetValue(25);
  airDlg.Values[TAirDialog::fT]->setFocus();
  Press(Qt::Key_A, Qt::ControlModifier);
  Press(Qt::Key_Backspace);
  ASSERT_EQ(airDlg.Values[TAirDialog::fT]->text(), "");
  Press(Qt::Key_Return);
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
  EXPECT_TRUE(airDlg.isVisible());
  EXPECT_TRUE(airDlg.Values[TAirDialog::fT]->hasFocus());
  airDlg.OKBtnClick();
  EXPECT_EQ(messages, QStringList{kNotANumberText});
  EXPECT_EQ(AirRec.NewResult, 0);
  airDlg.hide();
  messages.clear();

  form->WaterObj->State.Job = 1;
  form->WaterObj->State.T = 20;
  TFluidPropDialog general(nullptr, form->WaterObj.get());
  Activate(general);
  general.TValue->setFocus();
  Press(Qt::Key_A, Qt::ControlModifier);
  Press(Qt::Key_Backspace);
  Press(Qt::Key_Return);
  EXPECT_EQ(messages, QStringList{kNotANumberText});
  EXPECT_TRUE(general.isVisible());
  EXPECT_EQ(general.result(), 0);
}

// Escape in a changed field: a number field brings back its number and the
// dialog stays open; the plain fields of the psychrometric and saturated
// compressibility dialogs leave the key to the dialog, which closes as with
// Cancel. Each dialog's help says what it does.
TEST_F(DialogEntryTest, EscapeInAChangedFieldDoesWhatTheHelpSays) {
  form->WaterObj->State.Job = 1;
  form->WaterObj->State.T = 20;
  struct Case {
    const char* dialog;
    std::function<std::unique_ptr<TDialogBox>()> make;
    const char* field;
    bool closes;  // at the first Escape
    const char* page;
    const char* helpSays;
  } cases[] = {
      {"General Properties",
       [this] { return std::make_unique<TFluidPropDialog>(nullptr, form->WaterObj.get()); },
       "TValue", false, "contents.html",
       "Escape in a number field whose text was changed brings back the previous number; "
       "Escape again closes the dialog."},
      {"Psychrometric Properties", [] { return std::make_unique<TPsycDialog>(nullptr, nullptr); },
       "TValue", true, "psychrometrics.html",
       "Its fields are plain text fields: Escape closes the dialog as Cancel does"},
      {"Saturated Properties", [] { return std::make_unique<TSatComprDialog>(nullptr, nullptr); },
       "TrValue", true, "compressibility.html",
       "Its fields are plain text fields: Escape closes it as Cancel does"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    const TPsychroRec psychroBefore = PsychroRec;
    std::unique_ptr<TDialogBox> dlg = c.make();
    Activate(*dlg);
    auto* field = dlg->findChild<QLineEdit*>(c.field);
    ASSERT_NE(field, nullptr);
    field->setFocus();
    const QString before = field->text();
    Press(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, "7");
    ASSERT_EQ(field->text(), "7");
    Press(Qt::Key_Escape);
    if (!c.closes) {
      EXPECT_TRUE(dlg->isVisible());
      EXPECT_EQ(field->text(), before);
      Press(Qt::Key_Escape);
    }
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(PsychroRec.Job, psychroBefore.Job);
    EXPECT_EQ(Compr.Saturation.HasResult, 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();

    QFile page(QString(BRIMO_HELP_DIR) + "/" + c.page);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(page.readAll()).simplified().contains(c.helpSays))
        << c.page << " does not say: " << c.helpSays;
  }
}

// Enter in an emptied field of the air and ideal-gas wizards: the fields
// of the Initial State page keep the text without a word (the step names
// what is missing when it computes), the value fields of the Final State
// page say so at once, as in the fluid wizard; the contents page says
// which is which.
TEST_F(DialogEntryTest, EnterInAnEmptyWizardFieldIsAnsweredAsThePageSays) {
  struct Case {
    int tab;
    int step;
    const char* field;
    bool says;  // "Value entered is not a number."
  } cases[] = {{kTabAir, 2, "PValue", false},        {kTabAir, 2, "TValue", false},
               {kTabAir, 3, "MultiValueFS", true},   {kTabAir, 3, "AdditionalValueEdit", true},
               {kTabGases, 2, "TValue", false},      {kTabGases, 3, "MultiValueFS", true},
               {kTabGases, 3, "AdditionalValueEdit", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tab " << c.tab << " step " << c.step << " " << c.field);
    form->MainTabs->setCurrentIndex(c.tab);
    std::unique_ptr<TGasWizardBase> w;
    if (c.tab == kTabAir)
      w = std::make_unique<TfAirPlotProcessWiz>(dynamic_cast<TAirForm*>(form->TableWindow));
    else
      w = std::make_unique<TfGasPlotProcessWiz>(dynamic_cast<TGasForm*>(form->TableWindow));
    // n or B: the row of the additional value shows for these kinds only.
    if (c.step == 3) w->KindButtons[pkPolytropic - 1]->click();
    w->SetWizardStep(c.step);
    Activate(*w);
    auto* field = w->findChild<TEditFloat*>(c.field);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isVisible() && field->isEnabled());
    field->setFocus();
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_Backspace);
    ASSERT_EQ(field->text(), "");
    messages.clear();
    Press(Qt::Key_Return);
    EXPECT_EQ(messages, c.says ? QStringList{kNotANumberText} : QStringList{});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Step, c.step);
    EXPECT_TRUE(field->hasFocus());
    w->hide();
  }
  QFile page(QString(BRIMO_HELP_DIR) + "/contents.html");
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString says = QString::fromUtf8(page.readAll()).simplified();
  EXPECT_TRUE(says.contains("in the Saturation Properties, air and ideal-gas dialogs and on the "
                            "Initial State page of the air and ideal-gas Plot Process wizards "
                            "Enter leaves such a text selected without a word."));
}

TEST_F(DialogEntryTest, KeysTypedRightAfterAltDigitAndAltTReachTheTemperature) {
  // From a pair without the temperature (its field disabled) and from one
  // with it (the field enabled all along); keys sent at once, as a fast
  // typist or a script sends them.
  for (int startJob : {5, 2}) {
    SCOPED_TRACE(startJob);
    form->WaterObj->State.Job = startJob;
    form->WaterObj->State.T = 20;
    TFluidPropDialog dlg(nullptr, form->WaterObj.get());
    Activate(dlg);
    Press(Qt::Key_1, Qt::AltModifier);
    Press(Qt::Key_T, Qt::AltModifier);
    Press(Qt::Key_2);
    Press(Qt::Key_5);
    EXPECT_EQ(dlg.ItemIndex(), 0);
    EXPECT_TRUE(dlg.TValue->isEnabled());
    EXPECT_TRUE(dlg.TValue->hasFocus());
    EXPECT_EQ(dlg.TValue->text(), "25");
    // No click is left pending to change the fields afterwards.
    for (QAbstractButton* b : dlg.InputTypes->buttons()) EXPECT_FALSE(b->isDown());
    Press(Qt::Key_Tab);
    Press(Qt::Key_1);
    EXPECT_EQ(dlg.PValue->text(), "1");
    EXPECT_TRUE(messages.isEmpty());
  }
}

TEST_F(DialogEntryTest, CtrlASelectsAPlainFieldsWholeText) {
  PsychroRec.Job = pjTw;
  TPsycDialog dlg(nullptr, nullptr);
  Activate(dlg);
  for (TPsycDialog::TField f : {TPsycDialog::fdT, TPsycDialog::fdW}) {
    QLineEdit* field = dlg.Fields[f];
    field->setFocus();
    field->setText("20.5");
    field->deselect();
    field->setCursorPosition(2);
    Press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->selectedText(), "20.5");
    EXPECT_EQ(field->text(), "20.5");
    Press(Qt::Key_7);  // replaces the selection
    EXPECT_EQ(field->text(), "7");
  }
}

TEST_F(DialogEntryTest, F1InAWizardOpensItsOwnPage) {
  // The contexts the help folder maps: the help pages test checks them.
  TfPlotProcessWiz fluid(Table());
  EXPECT_EQ(HelpContextAt(fluid.btnNextCalculate), kHelpFluidProcessWizard);
  form->MainTabs->setCurrentIndex(3);
  TfAirPlotProcessWiz air(dynamic_cast<TAirForm*>(form->TableWindow));
  EXPECT_EQ(HelpContextAt(air.PValue), kHelpAirProcessWizard);
  form->MainTabs->setCurrentIndex(4);
  TfGasPlotProcessWiz gas(dynamic_cast<TGasForm*>(form->TableWindow));
  EXPECT_EQ(HelpContextAt(gas.PValue), kHelpGasProcessWizard);
}

TEST_F(DialogEntryTest, AnOverflowingNumberIsNoNumberInTheMixtureFieldsAndTheWizards) {
  // The saturation dialog's mixture fields: an empty one gives no mixture
  // point, an overflowing one is refused.
  TFluidSatDialog sat(nullptr, form->WaterObj.get());
  sat.TValue->SetValue(100);
  sat.MixtureBtnClick();
  const std::pair<QRadioButton*, TEditFloat*> mixtureRows[] = {{sat.XSelect, sat.XValue},
                                                               {sat.HSelect, sat.HValue},
                                                               {sat.SSelect, sat.SValue},
                                                               {sat.VSelect, sat.VValue}};
  for (auto [select, f] : mixtureRows) {
    SCOPED_TRACE(f->objectName().toStdString());
    select->click();
    ASSERT_TRUE(f->isEnabled());
    messages.clear();
    f->setText("1e99999");
    sat.OKBtnClick();
    EXPECT_EQ(messages, QStringList{kNotANumberText});
    EXPECT_EQ(sat.result(), 0);
    EXPECT_EQ(Results().Rows(), 0);
    f->clear();
  }

  // The process wizards' fields, on the step that reads them.
  ProcessCallHook = [](TProcessArgs&) { FAIL() << "the process calculator was called"; };
  struct Field {
    int tab;
    int step;
    const char* name;
  } fields[] = {{kTabWater, 2, "TValue"},   {kTabWater, 3, "MultiValueFS"},
                {kTabWater, 3, "AdditionalValueEdit"},
                {3, 2, "PValue"},           {3, 3, "MultiValueFS"},
                {4, 2, "TValue"},           {4, 3, "AdditionalValueEdit"}};
  for (const Field& f : fields) {
    SCOPED_TRACE(std::to_string(f.tab) + " step " + std::to_string(f.step) + " " + f.name);
    form->MainTabs->setCurrentIndex(f.tab);
    const int rows = Results().Rows();
    messages.clear();
    int step = 0;
    ModalRunHook = [&](QDialog& d) {
      auto& w = dynamic_cast<TProcessWizard&>(d);
      w.KindButtons[pkPolytropic - 1]->click();  // with its exponent field
      w.btnNextCalculate->click();
      auto set = [&](const char* name, const char* text) {
        if (auto* e = w.findChild<TEditFloat*>(name); e && e->isEnabled()) {
          e->setText(text);
          e->setModified(true);
        }
      };
      // A state the tables compute: water at 200 C, 0.1 MPa; air and N2 at
      // 300 K (27 C), 0.1 MPa.
      set("TValue", f.tab == kTabWater ? "200" : "27");
      set("PValue", "0.1");
      if (f.step == 2) set(f.name, "1e99999");
      w.btnNextCalculate->click();
      if (f.step == 3) {
        EXPECT_EQ(w.Step, 3);
        set("MultiValueFS", "0.2");
        set("AdditionalValueEdit", "1.3");
        set(f.name, "1e99999");
        w.btnNextCalculate->click();
      }
      step = w.Step;
      return w.result();
    };
    if (f.tab == kTabWater)
      Table()->PlotButton->click();
    else
      dynamic_cast<TGasTableForm*>(form->TableWindow)->btnPlotProcess->click();
    EXPECT_EQ(messages, QStringList{kNotANumberText});
    EXPECT_EQ(step, f.step);  // the wizard stays on the step
    // Only step 2's initial state may have been written.
    EXPECT_LE(Results().Rows(), rows + (f.step == 3 ? 2 : 0));
    for (int r = 1; r <= Results().Rows(); ++r)
      for (const std::string& cell : Row(r)) EXPECT_EQ(cell.find("INF"), std::string::npos);
  }
  ProcessCallHook = nullptr;
}

TEST_F(DialogEntryTest, KeysTypedRightAfterAMnemonicLandInItsField) {
  // Alt and the letter or digit of a choice, then digits sent at once (as a
  // fast typist or a script sends them): they land in the field the choice
  // enables, and stay there (a plain field's selection on entering does not
  // come afterwards to have the next key replace them).
  using Make = std::function<std::unique_ptr<TDialogBox>()>;
  auto saturation = [this](int given, bool mixture) -> Make {
    return [this, given, mixture] {
      TFluidSatDialog::SatWork = TSatStateRec();
      TFluidSatDialog::SatWork.GivenProperty = given;
      auto d = std::make_unique<TFluidSatDialog>(nullptr, form->WaterObj.get());
      if (mixture) {
        d->TValue->SetValue(100);
        d->MixtureBtnClick();
        d->TValue->setFocus();  // away from the quality field
      }
      return d;
    };
  };
  auto general = [this](int job) -> Make {
    return [this, job] {
      form->WaterObj->State.Job = job;
      return std::make_unique<TFluidPropDialog>(nullptr, form->WaterObj.get());
    };
  };
  auto psychro = [](int job) -> Make {
    return [job] {
      PsychroRec.Job = job;
      return std::make_unique<TPsycDialog>(nullptr, nullptr);
    };
  };
  struct Case {
    const char* what;
    Make make;
    Qt::Key mnemonic;
    const char* field;
  } cases[] = {
      {"Saturation, pressure given, Alt+T", saturation(1, false), Qt::Key_T, "TValue"},
      {"Saturation, temperature given, Alt+P", saturation(0, false), Qt::Key_P, "PValue"},
      {"Saturation, mixture open, Alt+Q", saturation(0, true), Qt::Key_Q, "XValue"},
      {"General, 1. T & P, Alt+5", general(1), Qt::Key_5, "PValue"},
      {"General, 5. P & V, Alt+3", general(5), Qt::Key_3, "TValue"},
      {"Psychrometric, 1. T & w, Alt+5", psychro(pjTw), Qt::Key_5, "HtValue"},
      {"Psychrometric, 7. w & phi, Alt+2", psychro(pjwphi), Qt::Key_2, "TValue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<TDialogBox> dlg = c.make();
    Activate(*dlg);
    auto* field = dlg->findChild<QLineEdit*>(c.field);
    ASSERT_NE(field, nullptr);
    Press(c.mnemonic, Qt::AltModifier);
    Press(Qt::Key_2);
    Press(Qt::Key_5);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->text(), "25");
    QTest::qWait(20);  // what a pause would let happen
    Press(Qt::Key_1);
    EXPECT_EQ(field->text(), "251");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    messages.clear();
  }
}

namespace {
// A key as the X11 window system hands it over: Delete with the text
// "\x7f", Ctrl+Backspace with "\b", sent where the focus is.
void PressAsX11(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* at = QApplication::focusWidget();
  ASSERT_NE(at, nullptr);
  QString text;
  if (key == Qt::Key_Delete) text = QString(QChar(0x7f));
  if (key == Qt::Key_Backspace) text = QString(QChar(0x08));
  QTest::sendKeyEvent(QTest::Click, at, key, text, modifiers);
}
}  // namespace

TEST_F(DialogEntryTest, EditingKeysAndFilteredPasteWorkInEveryNumberField) {
  using Make = std::function<std::unique_ptr<QDialog>()>;
  auto general = [this]() -> std::unique_ptr<QDialog> {
    form->WaterObj->State.Job = 1;
    return std::make_unique<TFluidPropDialog>(nullptr, form->WaterObj.get());
  };
  auto saturation = [this]() -> std::unique_ptr<QDialog> {
    TFluidSatDialog::SatWork = TSatStateRec();
    return std::make_unique<TFluidSatDialog>(nullptr, form->WaterObj.get());
  };
  auto psychro = []() -> std::unique_ptr<QDialog> {
    PsychroRec.Job = pjTw;
    return std::make_unique<TPsycDialog>(nullptr, nullptr);
  };
  auto fluidWizard = [this](int step) -> Make {
    return [this, step]() -> std::unique_ptr<QDialog> {
      form->MainTabs->setCurrentIndex(kTabWater);
      auto w = std::make_unique<TfPlotProcessWiz>(Table());
      w->SetWizardStep(step);
      return w;
    };
  };
  auto airWizard = [this]() -> std::unique_ptr<QDialog> {
    form->MainTabs->setCurrentIndex(3);
    auto w = std::make_unique<TfAirPlotProcessWiz>(dynamic_cast<TAirForm*>(form->TableWindow));
    w->SetWizardStep(2);
    return w;
  };
  auto gasWizard = [this]() -> std::unique_ptr<QDialog> {
    form->MainTabs->setCurrentIndex(4);
    auto w = std::make_unique<TfGasPlotProcessWiz>(dynamic_cast<TGasForm*>(form->TableWindow));
    w->SetWizardStep(2);
    return w;
  };
  const Make air = [] { return std::make_unique<TAirDialog>(nullptr, nullptr); };
  const Make gas = [] { return std::make_unique<TGasDialog>(nullptr, nullptr); };
  const Make compr = [] { return std::make_unique<TComprDialog>(nullptr, nullptr); };
  const Make satCompr = [] { return std::make_unique<TSatComprDialog>(nullptr, nullptr); };
  struct Case {
    const char* what;
    Make make;
    const char* field;
  } cases[] = {
      {"General Properties (float)", general, "PValue"},
      {"Saturation Properties (float)", saturation, "TValue"},
      {"Air Properties (float)", air, "TValue"},
      {"Ideal Gas Properties (float)", gas, "PValue"},
      {"Psychrometric Properties (plain)", psychro, "TValue"},
      {"Compressibility, General (float)", compr, "TrValue"},
      {"Compressibility, Saturated (plain)", satCompr, "TrValue"},
      {"Fluid wizard, Initial State (float)", fluidWizard(2), "TValue"},
      {"Fluid wizard, Final State (float)", fluidWizard(3), "MultiValueFS"},
      {"Air wizard, Initial State (float)", airWizard, "PValue"},
      {"Ideal-gas wizard, Initial State (float)", gasWizard, "TValue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<QDialog> dlg = c.make();
    Activate(*dlg);
    auto* field = dlg->findChild<QLineEdit*>(c.field);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isEnabled());
    field->setFocus();
    field->setText("0.15");
    // Delete at the start, twice.
    Press(Qt::Key_Home);
    PressAsX11(Qt::Key_Delete);
    PressAsX11(Qt::Key_Delete);
    EXPECT_EQ(field->text(), "15");
    // Ctrl+Backspace and Ctrl+Delete remove a word.
    Press(Qt::Key_End);
    PressAsX11(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "");
    field->setText("15");
    Press(Qt::Key_Home);
    PressAsX11(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "");
    // Typed characters are still filtered.
    Press(Qt::Key_7);
    Press(Qt::Key_X);
    EXPECT_EQ(field->text(), "7");
    // So are those typed with Meta or Ctrl+Alt (AltGr elsewhere), a
    // formatting character and another script's digit: the line edit would
    // insert each of them.
    QWidget* at = QApplication::focusWidget();
    QTest::sendKeyEvent(QTest::Click, at, Qt::Key_X, QString("x"), Qt::MetaModifier);
    QTest::sendKeyEvent(QTest::Click, at, Qt::Key_X, QString("x"),
                        Qt::ControlModifier | Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Click, at, Qt::Key_unknown, QString(QChar(0x200D)),
                        Qt::ControlModifier | Qt::ShiftModifier);
    QTest::sendKeyEvent(QTest::Click, at, Qt::Key_unknown, QString(QChar(0x0663)), Qt::NoModifier);
    EXPECT_EQ(field->text(), "7");
    // A paste takes the number in the pasted text, a name before it
    // dropped (a dash joined to it would be a hyphen: "x-1" a tag); it
    // replaces a selection.
    QApplication::clipboard()->setText(" x -1,5e3\n");
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "-1.5e3");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    messages.clear();
    dlg->hide();
  }
}

namespace {
enum PasteGesture { pgKeys, pgMenu, pgMiddleButton };

// Pastes the clipboard (the selection for the middle button) into the
// field by the gesture; false where the platform has no such gesture.
bool PasteBy(PasteGesture how, QLineEdit* field, const QString& text) {
  switch (how) {
    case pgKeys:
      QApplication::clipboard()->setText(text);
      QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
      return true;
    case pgMenu: {
      QApplication::clipboard()->setText(text);
      bool chosen = false;
      QTimer::singleShot(0, field, [&chosen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions())
          if (a->text().startsWith("&Paste") && a->isEnabled()) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            chosen = true;
          }
        if (!chosen) menu->close();
      });
      const QPoint at(3, field->height() / 2);
      QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
      QApplication::sendEvent(field, &menuEvent);
      EXPECT_TRUE(chosen);
      return true;
    }
    case pgMiddleButton:
      if (!QApplication::clipboard()->supportsSelection()) return false;
      QApplication::clipboard()->setText(text, QClipboard::Selection);
      QTest::mouseClick(field, Qt::MiddleButton, {}, QPoint(3, field->height() / 2));
      return true;
  }
  return false;
}
}  // namespace

// The other paste paths are read as the keyboard's: Paste chosen with
// the mouse in the field's own menu, and the middle button's selection
// where the platform has one (X11; not the headless platform).
TEST_F(DialogEntryTest, PasteFromTheMenuAndTheSelectionIsFilteredAsTyped) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<QDialog>()> make;
    const char* field;
  } cases[] = {
      {"float field", [this]() -> std::unique_ptr<QDialog> {
         form->WaterObj->State.Job = 1;
         return std::make_unique<TFluidPropDialog>(nullptr, form->WaterObj.get());
       },
       "PValue"},
      {"plain field", []() -> std::unique_ptr<QDialog> {
         PsychroRec.Job = pjTw;
         return std::make_unique<TPsycDialog>(nullptr, nullptr);
       },
       "TValue"},
  };
  const QString raw = " x -1,5e3\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<QDialog> dlg = c.make();
    Activate(*dlg);
    auto* field = dlg->findChild<QLineEdit*>(c.field);
    ASSERT_NE(field, nullptr);
    field->setFocus();
    field->clear();
    PasteBy(pgMenu, field, raw);
    EXPECT_EQ(field->text(), "-1.5e3");

    if (QApplication::clipboard()->supportsSelection()) {
      field->clear();
      PasteBy(pgMiddleButton, field, raw);
      EXPECT_EQ(field->text(), "-1.5e3");
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    messages.clear();
    dlg->hide();
  }
}

TEST_F(DialogEntryTest, TheGasWizardsInitialStateHasTheMnemonicTheBoxAndTheOrder) {
  struct Case {
    int tab;
    int items;
  } cases[] = {{3, 4}, {4, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    form->MainTabs->setCurrentIndex(c.tab);
    std::unique_ptr<TGasWizardBase> w;
    if (c.tab == 3)
      w = std::make_unique<TfAirPlotProcessWiz>(dynamic_cast<TAirForm*>(form->TableWindow));
    else
      w = std::make_unique<TfGasPlotProcessWiz>(dynamic_cast<TGasForm*>(form->TableWindow));
    w->SetWizardStep(2);
    Activate(*w);
    // The input types sit in their own "Input Type" box.
    auto* box = w->findChild<QGroupBox*>("InputTypes");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), "Input Type");
    ASSERT_EQ(int(w->InputButtons.size()), c.items);
    for (QRadioButton* b : w->InputButtons) EXPECT_EQ(b->parentWidget(), box);
    EXPECT_EQ(w->Captions[0]->text(), "&Temperature");
    // The fields not chosen: disabled, their captions and units grey.
    EXPECT_TRUE(w->InputButtons[0]->isChecked());
    for (size_t i = 0; i < w->Captions.size(); ++i) {
      const QColor expected = i == 0 ? QColor(Qt::black) : QColor(0x80, 0x80, 0x80);
      EXPECT_EQ(w->Captions[i]->palette().color(QPalette::WindowText), expected) << i;
      EXPECT_EQ(w->Values[i]->isEnabled(), i == 0);
    }
    // Pressure, then Alt+T and digits at once: they land in Temperature.
    w->PValue->setFocus();
    w->PValue->setText("0.1");
    w->Values[0]->setText("300");
    Press(Qt::Key_T, Qt::AltModifier);
    Press(Qt::Key_2);
    Press(Qt::Key_5);
    EXPECT_TRUE(w->Values[0]->hasFocus());
    EXPECT_EQ(w->Values[0]->text(), "25");
    EXPECT_EQ(w->PValue->text(), "0.1");
    // One Tab from Pressure: the chosen input type, then its field.
    w->PValue->setFocus();
    Press(Qt::Key_Tab);
    EXPECT_TRUE(w->InputButtons[0]->hasFocus());
    Press(Qt::Key_Tab);
    EXPECT_TRUE(w->Values[0]->hasFocus());
    // Choosing another type greys Temperature's caption.
    w->InputButtons[1]->click();
    EXPECT_EQ(w->Captions[0]->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(w->Captions[1]->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    w->hide();
  }
}

// A paste is one edit: a clipboard far longer than the field is refused
// whole with a message, not cut to the field's length (the cut number
// would be another number); a selection is replaced, also in a full field.
TEST(PasteNumberTest, AFullFieldTakesNoMoreThanItHolds) {
  QStringList told;
  MessageBoxHook = [&told](TMsgKind, const QString& text) { told << text; };
  QLineEdit edit;
  edit.setMaxLength(8);
  edit.setText("7");
  QApplication::clipboard()->setText(QString(100000, QChar(u'7')));
  brimo::PasteNumber(edit, QClipboard::Clipboard);
  EXPECT_EQ(edit.text(), "7");
  EXPECT_EQ(told.size(), 1);
  edit.setText("77777777");
  edit.setSelection(0, 2);
  QApplication::clipboard()->setText("12");
  brimo::PasteNumber(edit, QClipboard::Clipboard);
  EXPECT_EQ(edit.text(), "12777777");
  EXPECT_EQ(told.size(), 1);
  MessageBoxHook = nullptr;
}

namespace {
// The locales a paste is tried in: the program's decimal separator and the
// locale's grouping follow them, as they do once QApplication has taken
// the user's locale.
struct PasteLocale {
  const char* name;  // the C library's name
  QLocale qt;
};
void PrintTo(const PasteLocale& l, std::ostream* os) { *os << l.name; }

// A dialog test run under a locale: the C library's and Qt's. A locale
// the system lacks skips the test, saying so.
class LocaleDialogTest : public DialogEntryTest {
 protected:
  virtual const PasteLocale& Locale() const = 0;
  void SetUp() override {
    savedCLocale = std::setlocale(LC_ALL, nullptr);
    savedQLocale = QLocale();
    DialogEntryTest::SetUp();
    if (std::setlocale(LC_ALL, Locale().name) == nullptr)
      GTEST_SKIP() << Locale().name
                   << " is not installed here: generate it (scripts/deps.sh) to run this locale";
    QLocale::setDefault(Locale().qt);
    SetResultDecimalSeparator(0);  // the locale's
  }
  void TearDown() override {
    DialogEntryTest::TearDown();
    QLocale::setDefault(savedQLocale);
    std::setlocale(LC_ALL, savedCLocale.c_str());
  }
  std::string savedCLocale;
  QLocale savedQLocale;
};

class PasteTest : public LocaleDialogTest, public ::testing::WithParamInterface<PasteLocale> {
 protected:
  const PasteLocale& Locale() const override { return GetParam(); }
};

}  // namespace

// A number pasted into any number field, float or plain, by the keys, the
// field's menu or the middle button gives the number pasted, grouped as
// the locale groups it or with blanks or apostrophes, or leaves the field
// as it was with a message: never the digits that follow a refused
// separator ("1.000,5" was "1,0005" under de_DE).
TEST_P(PasteTest, APasteGivesTheNumberPastedOrLeavesTheFieldWithAMessage) {
  const bool comma = QLocale().decimalPoint() == ",";
  struct Text {
    const char* pasted;
    const char* point;  // the field's text under C, nullptr when refused
    const char* comma;  // under de_DE and tr_TR
  } texts[] = {
      {"1.000,5", nullptr, "1000,5"},
      {"1,000.5", "1000.5", nullptr},
      {"1 000,5", "1000.5", "1000,5"},
      {"1\u00a0000,5", "1000.5", "1000,5"},
      {"1'000.5", "1000.5", "1000,5"},
      {"1e999", nullptr, nullptr},
      {"-0", "-0", "-0"},
      {"\u22122.5", "-2.5", "-2,5"},  // a typeset minus sign
      {"abc", nullptr, nullptr},
      {"2.5", "2.5", "2,5"},
      {"12,345,678.25", "12345678.25", nullptr},
      {"12.345.678,25", nullptr, "12345678,25"},
      // A point or a comma the locale groups with and the typing rule reads
      // as the decimal sign: a thousand or one, so neither.
      {"1.000", "1.000", nullptr},
      {"1,000", nullptr, "1,000"},
      {"0.125", "0.125", "0,125"},
      {"1.00.0", nullptr, nullptr},
      {"1 2 3", nullptr, nullptr},
      {"2 and 3", nullptr, nullptr},
      // A name before the number is dropped; a unit after it that is not
      // the field's refuses the paste.
      {" T = -1,5e3\n", "-1.5e3", "-1,5e3"},
      {" T = -1,5e3 kPa\n", nullptr, nullptr},
      // Quotes around a number (the results' export quotes one with a
      // decimal comma) are no unit; a closing one alone is: 40" is inches.
      {"\"-40,5\"", "-40.5", "-40,5"},
      {"\u201C25\u201D", "25", "25"},
      {"\"100 kPa\"", nullptr, nullptr},
      {"40\"", nullptr, nullptr},
  };
  auto general = [this]() -> std::unique_ptr<QDialog> {
    form->WaterObj->State.Job = 1;
    return std::make_unique<TFluidPropDialog>(nullptr, form->WaterObj.get());
  };
  auto psychro = []() -> std::unique_ptr<QDialog> {
    PsychroRec.Job = pjTw;
    return std::make_unique<TPsycDialog>(nullptr, nullptr);
  };
  auto fluidWizard = [this]() -> std::unique_ptr<QDialog> {
    form->MainTabs->setCurrentIndex(kTabWater);
    auto w = std::make_unique<TfPlotProcessWiz>(Table());
    w->SetWizardStep(2);
    return w;
  };
  auto satCompr = []() -> std::unique_ptr<QDialog> {
    return std::make_unique<TSatComprDialog>(nullptr, nullptr);
  };
  struct Field {
    const char* what;
    std::function<std::unique_ptr<QDialog>()> make;
    const char* name;
  } fields[] = {
      {"General Properties (float)", general, "TValue"},
      {"Fluid wizard, Initial State (float)", fluidWizard, "TValue"},
      {"Psychrometric Properties (plain)", psychro, "HtValue"},
      {"Compressibility, Saturated (plain)", satCompr, "TrValue"},
  };
  for (const Field& f : fields) {
    std::unique_ptr<QDialog> dlg = f.make();
    Activate(*dlg);
    auto* field = dlg->findChild<QLineEdit*>(f.name);
    ASSERT_NE(field, nullptr) << f.what;
    if (!field->isEnabled()) {
      // the psychrometric enthalpy: given with pair 6
      dynamic_cast<TPsycDialog&>(*dlg).SetItemIndex(pjHtphi - 1);
      dynamic_cast<TPsycDialog&>(*dlg).InputTypesClick();
    }
    ASSERT_TRUE(field->isEnabled()) << f.what;
    for (PasteGesture how : {pgKeys, pgMenu, pgMiddleButton})
      for (const Text& t : texts) {
        SCOPED_TRACE(std::string(f.what) + ", gesture " + std::to_string(how) + ": \"" +
                     t.pasted + "\"");
        // The keys and the menu replace the selected text, the middle
        // button the field's whole text.
        const QString before = "7";
        field->setFocus();
        field->setText(before);
        field->setModified(false);
        field->selectAll();
        messages.clear();
        if (!PasteBy(how, field, QString::fromUtf8(t.pasted))) continue;
        const char* expected = comma ? t.comma : t.point;
        if (expected) {
          EXPECT_EQ(field->text().toStdString(), expected);
          EXPECT_TRUE(field->isModified());
          EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
        } else {
          EXPECT_EQ(field->text(), before);
          EXPECT_EQ(messages.size(), 1) << messages.join("|").toStdString();
        }
      }
    dlg->hide();
  }
}

// What an input method commits into any number field, float or plain (the
// psychrometric dialog's six, the compressibility Saturated dialog's four),
// gives the number meant or leaves the field as it was with a message: a
// typeset or full-width minus is the minus ("−25" gave 25 in a float field
// and stayed unread in a plain one), a point or a comma the decimal sign,
// and letters, symbols or other digits never enter; a longer commit is
// read whole, as a paste is. A typed dash is the minus as well.
TEST_P(PasteTest, AnInputMethodsCommitGivesTheNumberMeantInEveryNumberField) {
  const bool comma = QLocale().decimalPoint() == ",";
  struct Text {
    const char* committed;
    const char* point;  // the field's text under C, nullptr when refused
    const char* comma;  // under de_DE and tr_TR
  } texts[] = {
      {"\u221225", "-25", "-25"},  // the minus sign
      {"\uFF0D25", "-25", "-25"},  // the full-width hyphen-minus
      {"-25", "-25", "-25"},
      {"\uFF12\uFF15", nullptr, nullptr},  // full-width digits
      {"\u65E5x2\u00B0", nullptr, nullptr},
      {"25.5", "25.5", "25,5"},
      {"1,5", "1.5", "1,5"},
      // read whole, as a paste is: a thousand or one, so neither
      {"1.000", "1.000", nullptr},
      {"1,000", nullptr, "1,000"},
  };
  form->WaterObj->State.Job = 1;
  TFluidPropDialog general(nullptr, form->WaterObj.get());
  PsychroRec.Job = pjTw;
  TPsycDialog psychro(nullptr, nullptr);
  TSatComprDialog saturated(nullptr, nullptr);
  std::vector<QLineEdit*> fields = {general.findChild<QLineEdit*>("TValue")};
  for (const char* name : {"TValue", "TwetValue", "HtValue", "WValue", "PhiValue", "TdewValue"})
    fields.push_back(psychro.findChild<QLineEdit*>(name));
  for (const char* name : {"TrValue", "PrValue", "WValue", "XValue"})
    fields.push_back(saturated.findChild<QLineEdit*>(name));
  for (QLineEdit* field : fields) {
    ASSERT_NE(field, nullptr);
    field->setEnabled(true);  // the pair or the choice that enables it
    for (const Text& t : texts) {
      SCOPED_TRACE(field->window()->windowTitle().toStdString() + " " +
                   field->objectName().toStdString() + ": \"" + t.committed + "\"");
      field->setText("7");
      field->setModified(false);
      field->selectAll();
      messages.clear();
      QInputMethodEvent commit;
      commit.setCommitString(QString::fromUtf8(t.committed));
      QApplication::sendEvent(field, &commit);
      const char* expected = comma ? t.comma : t.point;
      if (expected) {
        EXPECT_EQ(field->text().toStdString(), expected);
        EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
      } else {
        EXPECT_EQ(field->text(), "7");
        EXPECT_EQ(messages.size(), 1) << messages.join("|").toStdString();
      }
    }
    // A dash typed on the keyboard (an en dash is AltGr+- on a German
    // layout) is the minus too.
    messages.clear();
    field->setText("7");
    field->selectAll();
    for (const QString& key : {QString(QChar(0x2013)), QString("2"), QString("5")})
      QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, key, Qt::NoModifier);
    EXPECT_EQ(field->text(), "-25");
    // A commit that corrects the character before the caret replaces it.
    field->setText("12");
    field->end(false);
    QInputMethodEvent correction;
    correction.setCommitString("3", -1, 1);
    QApplication::sendEvent(field, &correction);
    EXPECT_EQ(field->text(), "13");
    // Refused, it leaves the caret where it was, selecting nothing.
    QInputMethodEvent refused;
    refused.setCommitString("x", -1, 1);
    QApplication::sendEvent(field, &refused);
    EXPECT_EQ(field->text(), "13");
    EXPECT_FALSE(field->hasSelectedText());
    EXPECT_EQ(field->cursorPosition(), 2);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, PasteTest,
                         ::testing::Values(PasteLocale{"C", QLocale::c()},
                                           PasteLocale{"de_DE.UTF-8",
                                                       QLocale(QLocale::German, QLocale::Germany)},
                                           PasteLocale{"tr_TR.UTF-8",
                                                       QLocale(QLocale::Turkish, QLocale::Turkey)}),
                         [](const ::testing::TestParamInfo<PasteLocale>& info) {
                           const std::string n = info.param.name;
                           return n == "C" ? std::string("C") : n.substr(0, 5);
                         });

namespace {
// Every locale a paste is tried in by every route: point-decimal locales
// grouping with a comma (C), an apostrophe (de_CH) or their own sign (ar_EG,
// fa_IR), comma-decimal ones grouping with a point (de_DE, tr_TR) or a narrow
// no-break space (fr_FR).
const PasteLocale kPasteLocales[] = {
    {"C", QLocale::c()},
    {"de_DE.UTF-8", QLocale(QLocale::German, QLocale::Germany)},
    {"de_CH.UTF-8", QLocale(QLocale::German, QLocale::Switzerland)},
    {"fr_FR.UTF-8", QLocale(QLocale::French, QLocale::France)},
    {"tr_TR.UTF-8", QLocale(QLocale::Turkish, QLocale::Turkey)},
    {"ar_EG.UTF-8", QLocale(QLocale::Arabic, QLocale::Egypt)},
    {"fa_IR.UTF-8", QLocale(QLocale::Persian, QLocale::Iran)},
};

struct PasteRoute {
  PasteLocale locale;
  PasteGesture gesture;
};
void PrintTo(const PasteRoute& r, std::ostream* os) {
  const char* gestures[] = {"Ctrl+V", "the menu's Paste", "the middle button"};
  *os << r.locale.name << ", " << gestures[r.gesture];
}

// One locale and one paste route (Ctrl+V, the menu's Paste, the middle
// button): the middle button runs only where the platform has a selection
// clipboard, and says so where it has none.
class PasteRouteTest : public LocaleDialogTest, public ::testing::WithParamInterface<PasteRoute> {
 protected:
  const PasteLocale& Locale() const override { return GetParam().locale; }
  void SetUp() override {
    LocaleDialogTest::SetUp();
    if (IsSkipped()) return;
    if (GetParam().gesture == pgMiddleButton && !QApplication::clipboard()->supportsSelection())
      GTEST_SKIP() << "the platform (" << QGuiApplication::platformName().toStdString()
                   << ") has no selection clipboard: the middle-button paste is not tried; "
                      "run the tests under X11 (QT_QPA_PLATFORM=xcb) to try it";
  }

 public:  // the dialogs are named by member pointers in the tests' tables
  // Pastes `text` into `field` holding "7" (selected: Ctrl+V and the menu
  // replace the selection, the middle button the whole text); the field's
  // text afterwards.
  QString Paste(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->setText("7");
    field->setModified(false);
    field->selectAll();
    messages.clear();
    PasteBy(GetParam().gesture, field, text);
    return field->text();
  }
  std::unique_ptr<QDialog> General() {
    form->WaterObj->State.Job = 1;
    auto d = std::make_unique<TFluidPropDialog>(nullptr, form->WaterObj.get());
    Activate(*d);
    return d;
  }
  std::unique_ptr<QDialog> Psychrometric() {
    PsychroRec.Job = pjTw;
    auto d = std::make_unique<TPsycDialog>(nullptr, nullptr);
    Activate(*d);
    return d;
  }
  // The number as the field writes it: the locale's decimal sign.
  static QString Written(const char* number) {
    return QString(number).replace('.', QChar::fromLatin1(ResultDecimalSeparator()));
  }
};

std::string RouteName(const ::testing::TestParamInfo<PasteRoute>& info) {
  const std::string n = info.param.locale.name;
  const char* gestures[] = {"Keys", "Menu", "MiddleButton"};
  return (n == "C" ? n : n.substr(0, 2) + n.substr(3, 2)) + "_" + gestures[info.param.gesture];
}

std::vector<PasteRoute> EveryRoute() {
  std::vector<PasteRoute> routes;
  for (const PasteLocale& l : kPasteLocales)
    for (PasteGesture g : {pgKeys, pgMenu, pgMiddleButton}) routes.push_back({l, g});
  return routes;
}
}  // namespace

// Every dash a user can paste before a number is a minus, set apart from
// the digits by a blank or not: the field holds the negative number (a
// dash dropped as a stranger gave the positive one). A number in
// parentheses, or with digits of two scripts, leaves the field as it was
// with a message (they gave 40 and 3).
TEST_P(PasteRouteTest, EveryDashBeforeANumberIsAMinusAndParenthesesOrMixedDigitsAreRefused) {
  const char16_t dashes[] = {u'-',    0x2010, 0x2011, 0x2012, 0x2013, 0x2014,
                             0x2015, 0x2212, 0xFE63, 0xFF0D};
  struct Text {
    QString pasted;
    const char* number;  // nullptr: refused with a message
  };
  std::vector<Text> texts;
  for (char16_t d : dashes) {
    texts.push_back({QString(QChar(d)) + "40", "-40"});
    texts.push_back({QString(QChar(d)) + " 40", "-40"});
    texts.push_back({QString(QChar(d)) + "2.5", "-2.5"});
  }
  // Any space between the dash and the digits: a tab, a hair space, an em
  // space, a zero-width space.
  for (char16_t d : {char16_t(u'-'), char16_t(0x2013)})
    for (const char16_t* gap : {u"\t", u"\u200a", u"\u2003 ", u"\u200b"})
      texts.push_back({QString(QChar(d)) + QString::fromUtf16(gap) + "40", "-40"});
  texts.push_back({"(40)", nullptr});
  texts.push_back({"( 40 )", nullptr});
  texts.push_back({QString::fromUtf8("\u0661\u06623"), nullptr});  // Arabic-Indic, then ASCII
  texts.push_back({QString::fromUtf8("4\u0660"), nullptr});
  texts.push_back({QString::fromUtf8("\u0967\u0968"), nullptr});  // Devanagari alone
  for (auto make : {&PasteRouteTest::General, &PasteRouteTest::Psychrometric}) {
    std::unique_ptr<QDialog> dlg = (this->*make)();
    auto* field = dlg->findChild<QLineEdit*>("TValue");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isEnabled());
    for (const Text& t : texts) {
      SCOPED_TRACE(dlg->windowTitle().toStdString() + ": \"" + t.pasted.toStdString() + "\"");
      const QString now = Paste(field, t.pasted);
      if (t.number) {
        EXPECT_EQ(now, Written(t.number));
        EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
      } else {
        EXPECT_EQ(now, "7");
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(t.pasted)) << messages[0].toStdString();
      }
    }
    dlg->hide();
  }
}

// A point or a comma that is not the locale's decimal sign before exactly
// three digits reads two ways in every locale ("1,000": a thousand, or one
// as typed): a message ("1,000" gave 1 under de_CH, ar_EG and fa_IR). The
// locale's own decimal sign reads as a decimal; an apostrophe or a blank
// groups.
TEST_P(PasteRouteTest, ANumberThatReadsTwoWaysIsRefusedInEveryLocale) {
  const bool comma = ResultDecimalSeparator() == ',';
  struct Text {
    const char* pasted;
    const char* point;  // the field's text where the decimal sign is a point
    const char* comma;  // where it is a comma; nullptr: refused
  } texts[] = {
      {"1,000", nullptr, "1,000"},
      {"1.000", "1.000", nullptr},
      {"1'000", "1000", "1000"},
      {"1\u2019000", "1000", "1000"},
      {"1 000", "1000", "1000"},
      {"1\u202f000", "1000", "1000"},
      {"-1,000", nullptr, "-1,000"},
      {"1,000e3", nullptr, "1,000e3"},
  };
  std::unique_ptr<QDialog> dlg = General();
  auto* field = dlg->findChild<QLineEdit*>("PValue");
  ASSERT_NE(field, nullptr);
  for (const Text& t : texts) {
    SCOPED_TRACE(std::string("\"") + t.pasted + "\"");
    const char* expected = comma ? t.comma : t.point;
    const QString now = Paste(field, QString::fromUtf8(t.pasted));
    if (expected) {
      EXPECT_EQ(now.toStdString(), expected);
      EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    } else {
      EXPECT_EQ(now, "7");
      ASSERT_EQ(messages.size(), 1);
      EXPECT_TRUE(messages[0].contains("can be read as")) << messages[0].toStdString();
    }
  }
  dlg->hide();
}

// Every character of Unicode's dash punctuation, and the minus-like
// symbols, right before a number or set apart from it by a blank: a dash
// the reader knows is the minus, any other refuses the paste with a
// message naming it (they were dropped with a name: "⸺40" gave 40). A
// dash before the quotes around a number is its sign; a number in
// parentheses with its unit is refused as one in parentheses.
TEST_P(PasteRouteTest, EveryDashOrMinusLikeSignGivesTheMinusOrAMessageNeverThePositiveNumber) {
  std::vector<char32_t> signs = {0x207B, 0x208B, 0x2796, 0x02D7, 0x2212, 0xFE63, 0xFF0D};
  for (char32_t u = 0; u <= 0x10FFFF; ++u)
    if (QChar::category(u) == QChar::Punctuation_Dash) signs.push_back(u);
  struct Text {
    QString pasted;
    const char* number;  // nullptr: refused with a message holding `told`
    const char* told;
  };
  std::vector<Text> texts;
  for (char32_t u : signs) {
    const QString sign = QString::fromUcs4(&u, 1);
    const bool minus = sign.size() == 1 && IsMinusDash(sign[0]);
    texts.push_back({sign + "40", minus ? "-40" : nullptr, "right before its number"});
    texts.push_back({sign + " 40", minus ? "-40" : nullptr, "right before its number"});
  }
  texts.push_back({"-\"40\"", "-40", nullptr});
  texts.push_back({QString::fromUtf8("\u2013 \u201C40\u201D"), "-40", nullptr});
  texts.push_back({QString::fromUtf8("\u2E3A\"40\""), nullptr, "right before its number"});
  texts.push_back({"-\"-40\"", nullptr, "not a number"});
  texts.push_back({QString::fromUtf8("(40 \u00B0C)"), nullptr, "parentheses"});
  std::unique_ptr<QDialog> dlg = General();
  auto* field = dlg->findChild<QLineEdit*>("TValue");
  ASSERT_NE(field, nullptr);
  for (const Text& t : texts) {
    SCOPED_TRACE("\"" + t.pasted.toStdString() + "\" (U+" +
                 QString::number(t.pasted.toUcs4().value(0), 16).toUpper().toStdString() + ")");
    const QString now = Paste(field, t.pasted);
    if (t.number) {
      EXPECT_EQ(now, Written(t.number));
      EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    } else {
      EXPECT_EQ(now, "7");
      ASSERT_EQ(messages.size(), 1);
      EXPECT_TRUE(messages[0].contains(t.told)) << messages[0].toStdString();
    }
  }
  // Refused, the middle button leaves no selection behind it (the whole
  // text was left selected, for the next key to replace).
  if (GetParam().gesture == pgMiddleButton) {
    field->setText("75");
    field->end(false);
    messages.clear();
    PasteBy(pgMiddleButton, field, QString::fromUtf8("\u2E3A40"));
    EXPECT_EQ(field->text(), "75");
    EXPECT_FALSE(field->hasSelectedText());
    EXPECT_EQ(messages.size(), 1);
  }
  dlg->hide();
}

// A unit before the number, as a header copied with its value writes it
// ("P (kPa): 100", two cells "P [kPa]" and "100"), or after it is taken
// when it is the field's own however it is written (a product in
// parentheses, with a blank or with no sign between a mass and a scale,
// "³", "lb" for "lbm", a mass ratio in any mass unit, "psi(a)", "abs",
// "deg C", "%RH", brackets, another letter case, the end of a sentence);
// any other, also one no field shows ("P (mm Hg) 760" gave 760 MPa),
// refuses the paste with a message naming the field's unit ("100 kPa" and
// "P (kPa): 100" into a pressure in MPa gave 100 MPa); text that is no
// unit is refused as such, never with a message asking for the unit it
// holds. A name before the number, an abbreviation in it too ("Mol."), is
// dropped. The fields of the units
// the texts name, of a float (General Properties) and a plain
// (psychrometric) dialog, in every unit system.
TEST_P(PasteRouteTest, AUnitBeforeOrAfterTheNumberIsTakenOnlyWhenItIsTheFieldsOwn) {
  enum Place { kNoUnit, kBefore, kAfter };
  static constexpr const char* kTemperatures = "C|\u00b0C|K|F|\u00b0F|R|\u00b0R";
  struct Text {
    const char* pasted;
    Place place;        // where its unit stands
    const char* units;  // the labels of the fields it is taken in ("|"), nullptr: every field
    const char* number;  // nullptr: refused in every field with a message holding `told`
    const char* told = nullptr;
    bool gauge = false;  // a gauge pressure: told so in a field of an absolute pressure
    const char* named = nullptr;  // refused: the word the message names
  } texts[] = {
      {"100 kPa", kAfter, "kPa", "100"},
      {"0.1 MPa", kAfter, "MPa", "0.1"},
      {"77 \u00b0F", kAfter, "F|\u00b0F", "77"},
      {"25 \u00b0C", kAfter, "C|\u00b0C", "25"},
      {"25 K", kAfter, "K", "25"},
      {"25 psia", kAfter, "psia", "25"},
      {"25", kNoUnit, nullptr, "25"},
      {"kPa 100", kBefore, "kPa", "100"},
      {"P (kPa): 100", kBefore, "kPa", "100"},
      {"P [kPa]\t100", kBefore, "kPa", "100"},
      {"T [F] = 77", kBefore, "F|\u00b0F", "77"},
      {"T = 25 \u00B0C", kAfter, "C|\u00b0C", "25"},
      {"300 \u212A", kAfter, "K", "300"},  // the Kelvin sign
      {"T/\u00B0F 77", kBefore, "F|\u00b0F", "77"},
      {"T (\u00B0f) 77", kBefore, "F|\u00b0F", "77"},  // a scale letter in lower case
      {"T \u00B0c 25", kBefore, "C|\u00b0C", "25"},
      {"PSIA 15", kBefore, "psia", "15"},
      // names only, taken in every field; a property's word only in a field
      // of what it names
      {"Temperature (T)\t25", kNoUnit, kTemperatures, "25", "names another quantity"},
      {"Entropy (S\u00B0) 25", kNoUnit, "kJ/kg/K|Btu/lbm/R|kJ/kmol/K|Btu/lbmol/R", "25",
       "names another quantity"},
      {"Point A/B: 25", kNoUnit, nullptr, "25"},
      {"\u2022 25 \u00b0C", kAfter, "C|\u00b0C", "25"},
      {"T \u2192 25", kNoUnit, nullptr, "25"},
      {"T -> 25", kNoUnit, nullptr, "25"},
      {"State1: 25", kNoUnit, nullptr, "25"},  // no exponent: "e1"
      {"Line2 = 25", kNoUnit, nullptr, "25"},
      {"Mol. weight 18", kNoUnit, nullptr, "18"},  // an abbreviation, not the mole
      // any word that cannot be a unit is a name: symbols with any subscript
      // or qualifier, headings; a label's own number or dash is the label's
      {"Tcond 40", kNoUnit, nullptr, "40"},
      {"Tevap -10", kNoUnit, nullptr, "-10"},
      {"T_cond 40", kNoUnit, nullptr, "40"},
      {"T out 30", kNoUnit, nullptr, "30"},
      {"T(out) 30", kNoUnit, nullptr, "30"},
      {"Superheat 5", kNoUnit, nullptr, "5"},
      {"Pevap\t0.2", kNoUnit, nullptr, "0.2"},
      {"P_cond = 1.5", kNoUnit, nullptr, "1.5"},
      {"Vorlauf 70", kNoUnit, nullptr, "70"},
      {"Temp\u00e9rature ext\u00e9rieure 35", kNoUnit, kTemperatures, "35",
       "\"Temp\u00e9rature\" before its number, which names another quantity"},
      {"Druck 0.1", kNoUnit, "MPa|psia|kPa|bar", "0.1", "names another quantity"},
      {"T1\t25", kNoUnit, nullptr, "25"},
      {"h1 2675.5", kNoUnit, nullptr, "2675.5"},
      {"x_2 0.9", kNoUnit, nullptr, "0.9"},
      {"State1 25", kNoUnit, nullptr, "25"},
      {"PT-101 250 kPa", kAfter, "kPa", "250"},
      {"Pump-3 101.3 kPa", kAfter, "kPa", "101.3"},
      // a text that reads two ways: a label's number and the value, a dash
      // that is a minus or a separator
      {"Point 1 100 \u00b0C", kAfter, nullptr, nullptr, "\"Point 1\" followed by 100"},
      {"State 1 300 K", kAfter, nullptr, nullptr, "\"State 1\" followed by 300"},
      {"Temperature \u2013 25 \u00b0C", kAfter, nullptr, nullptr,
       "\"\u2013\" set apart from its number after \"Temperature\""},
      {"T - 25", kNoUnit, nullptr, nullptr, "\"-\" set apart from its number after \"T\""},
      {"T \u2013 25", kNoUnit, nullptr, nullptr, "set apart from its number"},
      {"T = -25", kNoUnit, nullptr, "-25"},
      {"T: \u221225", kNoUnit, nullptr, "-25"},
      // a header holding the field's unit written another way
      {"s [kJ/(kg\u00b7K)]\t6.5", kBefore, "kJ/kg/K", "6.5"},
      {"s [kJ/(kg K)]: 6.5", kBefore, "kJ/kg/K", "6.5"},
      {"Entropy, kJ/(kg\u00b7K)\t6.5", kBefore, "kJ/kg/K", "6.5"},
      {"w [kg/kg]: 0.01", kBefore, "kg water/kg dry air|lb water/lb dry air", "0.01"},
      {"P [psi(a)]: 14.7", kBefore, "psia", "14.7"},
      {"h [Btu/lb] 1075", kBefore, "Btu/lbm|Btu/lbm (dry air)", "1075"},
      {"v [ft\u00b3/lb] 0.016", kBefore, "ft3/lbm", "0.016"},
      // the field's unit after the number written another way
      {"0.1 MPa abs", kAfter, "MPa", "0.1"},
      {"14.7 psi(a)", kAfter, "psia", "14.7"},
      {"50 %RH", kAfter, "%", "50"},
      {"50 % r.F.", kAfter, "%", "50"},
      // a mass ratio is the same number in any mass unit
      {"0.01 kg/kg", kAfter, "kg water/kg dry air|lb water/lb dry air", "0.01"},
      {"0.01 lb/lb", kAfter, "kg water/kg dry air|lb water/lb dry air", "0.01"},
      {"0.01 g/kg", kAfter, "g/kg", "0.01"},
      {"6.5 kJ/(kg\u00b7K)", kAfter, "kJ/kg/K", "6.5"},
      {"6.5 kJ/kg K", kAfter, "kJ/kg/K", "6.5"},
      {"6.5 kJ/kgK", kAfter, "kJ/kg/K", "6.5"},
      {"1.6 Btu/lbmR", kAfter, "Btu/lbm/R", "1.6"},
      {"s [kJ/kgK] 6.5", kBefore, "kJ/kg/K", "6.5"},
      {"1.6 Btu/(lbm R)", kAfter, "Btu/lbm/R", "1.6"},
      {"1075 Btu/lb", kAfter, "Btu/lbm|Btu/lbm (dry air)", "1075"},
      {"0.016 ft3/lb", kAfter, "ft3/lbm", "0.016"},
      {"0.016 ft\u00b3/lb", kAfter, "ft3/lbm", "0.016"},
      {"2500 KJ/KG", kAfter, "kJ/kg|kJ/kg (dry air)", "2500"},
      {"25 deg C", kAfter, "C|\u00b0C", "25"},
      {"25 degrees C", kAfter, "C|\u00b0C", "25"},
      {"25 [\u00b0C]", kAfter, "C|\u00b0C", "25"},
      {"25 \u00b0C.", kAfter, "C|\u00b0C", "25"},
      {"The temperature is 25 \u00b0C.", kAfter, "C|\u00b0C", "25"},
      {"25 c", kAfter, "C|\u00b0C", "25"},
      {"1075 Btu/lb mol", kAfter, "Btu/lbmol", "1075"},
      {"2500 kJ/kg-mol", kAfter, "kJ/kmol", "2500"},
      // refused in every field: a unit no field shows, a gauge pressure, a
      // sign or a range, text that is no unit
      {"P (mm Hg) 760", kBefore, "mmHg", "760"},
      {"760 mm Hg", kAfter, "mmHg", "760"},
      {"P [at] 1", kBefore, "at", "1"},
      {"T (\u00b0R\u00e9) 20", kBefore, "\u00b0R\u00e9", "20"},
      {"14.7 psig", kAfter, "psig", "14.7", nullptr, true},
      {"0.1 MPa (gauge)", kAfter, "MPa (gauge)", "0.1", nullptr, true},
      {"0.1 MPa (gage)", kAfter, "MPa (gage)", "0.1", nullptr, true},
      {"Gauge pressure (MPa): 0.1", kBefore, "MPa (gauge)", "0.1", nullptr, true},
      // units no field shows, also spelt with stops, and a bound before the
      // number
      {"atu 10", kBefore, "atu", "10", nullptr, true, "atu"},
      {"psf 10", kBefore, "psf", "10", nullptr, false, "psf"},
      {"barrel 10", kBefore, "barrel", "10", nullptr, false, "barrel"},
      {"m.c.a. 10", kNoUnit, nullptr, nullptr,
       "\"m.c.a.\" before its number, which is not a unit this field can read"},
      {"Below 5", kNoUnit, nullptr, nullptr,
       "\"Below\" right before its number, which states a bound or an estimate"},
      // a word where a unit may stand before the number (in brackets, the
      // last word) is a unit, a name the reader knows or refused naming it;
      // the absolute and gauge marks joined to a pressure, the degree as an
      // "o" or after the scale's letter, water columns
      {"P [kPaa]\t100", kBefore, "kPa", "100", nullptr, false, "kPaa"},
      {"P, kPaa: 100", kBefore, "kPa", "100", nullptr, false, "kPaa"},
      {"P (kPaa) 100", kBefore, "kPa", "100", nullptr, false, "kPaa"},
      {"kPaa 100", kBefore, "kPa", "100", nullptr, false, "kPaa"},
      {"P [kPaA] 100", kBefore, "kPa", "100", nullptr, false, "kPaA"},
      {"P [mbara] 100", kBefore, "mbar", "100", nullptr, false, "mbara"},
      {"P [MPaa]\t0.1", kBefore, "MPa", "0.1"},
      {"P [kPag] 100", kBefore, "kPag", "100", nullptr, true, "kPag"},
      {"P [kPaG] 100", kBefore, "kPaG", "100", nullptr, true, "kPaG"},
      {"P [MPag] 1", kBefore, "MPag", "1", nullptr, true, "MPag"},
      {"P [MPaG] 100", kBefore, "MPaG", "100", nullptr, true, "MPaG"},
      {"P [mbarg] 100", kBefore, "mbarg", "100", nullptr, true, "mbarg"},
      {"P [mH2O] 10", kBefore, "mH2O", "10", nullptr, false, "mH2O"},
      {"P [m H2O] 10", kBefore, "mH2O", "10", nullptr, false, "m H2O"},
      {"P [ftH2O] 10", kBefore, "ftH2O", "10", nullptr, false, "ftH2O"},
      {"P [inWC] 10", kBefore, "inWC", "10", nullptr, false, "inWC"},
      {"P [in WC] 10", kBefore, "inWC", "10", nullptr, false, "in WC"},
      {"P [mmWC] 10", kBefore, "mmWC", "10", nullptr, false, "mmWC"},
      {"P [in. water] 10", kBefore, "inWC", "10", nullptr, false, "in. water"},
      {"10 in. water", kAfter, "inWC", "10", nullptr, false, "in. water"},
      {"T [oF]\t77", kBefore, "F|\u00b0F", "77", nullptr, false, "oF"},
      {"T (oF) = 77", kBefore, "F|\u00b0F", "77", nullptr, false, "oF"},
      {"Temp oF 77", kBefore, "F|\u00b0F", "77", nullptr, false, "oF"},
      {"T [F\u00b0] 77", kBefore, "F|\u00b0F", "77", nullptr, false, "F\u00b0"},
      {"77 oF", kAfter, "F|\u00b0F", "77", nullptr, false, "oF"},
      {"T [oC] 25", kBefore, "C|\u00b0C", "25", nullptr, false, "oC"},
      {"T [C\u00b0] 25", kBefore, "C|\u00b0C", "25", nullptr, false, "C\u00b0"},
      {"25 C\u00b0", kAfter, "C|\u00b0C", "25", nullptr, false, "C\u00b0"},
      {"P (psid) 10", kNoUnit, nullptr, nullptr, "\"psid\" before its number, which is not a unit"},
      {"T, Grad: 25", kNoUnit, nullptr, nullptr, "\"Grad\" before its number, which is not a unit"},
      // a gauge or vacuum mark anywhere; the unit after or before it told in
      // the other fields
      {"Pg 1 MPa", kAfter, "MPa(g)", "1", nullptr, true},
      {"P (g) 1 MPa", kAfter, "MPa(g)", "1", nullptr, true},
      {"P_g = 1 MPa", kAfter, "MPa(g)", "1", nullptr, true},
      {"Pgauge [MPa] 1", kBefore, "MPa(g)", "1", nullptr, true},
      {"0.05 MPa (vac)", kAfter, "MPa(g)", "0.05", nullptr, true, "MPa (vac)"},
      // a sign written as a word
      {"minus 25", kNoUnit, nullptr, nullptr,
       "\"minus\" before its number, a sign written as a word"},
      {"negative 25", kNoUnit, nullptr, nullptr, "\"negative\" before its number, a sign"},
      {"T = minus 40", kNoUnit, nullptr, nullptr, "\"minus\" before its number, a sign"},
      // the field's own unit with SI's powers, before or after the number
      {"h [kJ\u00b7kg\u207b\u00b9] 2675", kBefore, "kJ/kg|kJ/kg (dry air)", "2675"},
      {"v [m\u00b3\u00b7kg\u207b\u00b9] 0.001", kBefore, "m3/kg", "0.001"},
      {"s [kJ\u00b7kg\u207b\u00b9\u00b7K\u207b\u00b9] 6.5", kBefore, "kJ/kg/K", "6.5"},
      {"s [kJ kg-1 K-1]\t6.5", kBefore, "kJ/kg/K", "6.5"},
      {"s [Btu\u00b7lbm\u207b\u00b9\u00b7R\u207b\u00b9] 1.6", kBefore, "Btu/lbm/R", "1.6"},
      {"2675 kJ\u00b7kg\u207b\u00b9", kAfter, "kJ/kg|kJ/kg (dry air)", "2675"},
      {"0.001 m3 kg-1", kAfter, "m3/kg", "0.001"},
      {"v [m^3/kg] 0.001", kBefore, "m3/kg", "0.001"},
      {"6.5 kJ kg^-1 K^-1", kAfter, "kJ/kg/K", "6.5"},
      {"h [kJ\u00b7kmol\u207b\u00b9] 1000", kBefore, "kJ/kmol", "1000"},
      // the ring above as the degree sign
      {"25 \u02daC", kAfter, "C|\u00b0C", "25"},
      // headers whose name stands before the field's own unit
      {"T [\u00b0C]\t25", kBefore, "C|\u00b0C", "25"},
      {"Temperature (\u00b0C): 25", kBefore, "C|\u00b0C", "25"},
      {"P/MPa 0.1", kBefore, "MPa", "0.1"},
      {"Inlet temperature [\u00b0C] 25", kBefore, "C|\u00b0C", "25"},
      {"~25", kNoUnit, nullptr, nullptr, "right before its number"},
      {"25 \u00b1 0.1", kNoUnit, nullptr, nullptr, "not a number"},
      {"25 foo", kAfter, nullptr, nullptr, "\"foo\" after its number, which is not a unit"},
      {"0.1 MPa xyz", kAfter, nullptr, nullptr,
       "\"MPa xyz\" after its number, which is not a unit"},
  };
  struct Field {
    std::unique_ptr<QDialog> (PasteRouteTest::*make)();
    const char* name;
  } fields[] = {
      {&PasteRouteTest::General, "TValue"},       {&PasteRouteTest::General, "PValue"},
      {&PasteRouteTest::General, "VValue"},       {&PasteRouteTest::General, "HValue"},
      {&PasteRouteTest::General, "SValue"},       {&PasteRouteTest::Psychrometric, "TValue"},
      {&PasteRouteTest::Psychrometric, "WValue"}, {&PasteRouteTest::Psychrometric, "HtValue"},
      {&PasteRouteTest::Psychrometric, "PhiValue"},
  };
  for (int units = 1; units <= 4; ++units) {
    CurrentUnits = uint8_t(units);
    for (const Field& f : fields) {
      std::unique_ptr<QDialog> dlg = (this->*f.make)();
      auto* field = dlg->findChild<QLineEdit*>(f.name);
      ASSERT_NE(field, nullptr);
      field->setEnabled(true);  // the pair that enables it
      const QString unit = FieldUnit(*field);
      ASSERT_FALSE(unit.isEmpty()) << f.name;
      for (const Text& t : texts) {
        SCOPED_TRACE(dlg->windowTitle().toStdString() + " " + f.name + " in " +
                     unit.toStdString() + ": \"" + t.pasted + "\"");
        const QString now = Paste(field, QString::fromUtf8(t.pasted));
        const bool own =
            t.number && (!t.units || QString::fromUtf8(t.units).split('|').contains(unit));
        if (own) {
          EXPECT_EQ(now, Written(t.number));
          EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
          continue;
        }
        EXPECT_EQ(now, "7");
        ASSERT_EQ(messages.size(), 1);
        if (t.named) {
          EXPECT_TRUE(messages[0].contains(QString::fromUtf8(t.named)))
              << messages[0].toStdString();
        }
        if (t.told) {
          EXPECT_TRUE(messages[0].contains(QString::fromUtf8(t.told)))
              << messages[0].toStdString();
          EXPECT_FALSE(messages[0].contains("this field's unit is")) << messages[0].toStdString();
        } else if (t.gauge && (unit == "MPa" || unit == "psia")) {
          EXPECT_TRUE(messages[0].contains(
              "a gauge pressure, but this field takes an absolute pressure in " + unit + "."))
              << messages[0].toStdString();
        } else {
          EXPECT_TRUE(messages[0].contains("this field's unit is " + unit + "."))
              << messages[0].toStdString();
          EXPECT_TRUE(messages[0].contains(t.place == kBefore ? "before its number"
                                                              : "after its number"))
              << messages[0].toStdString();
        }
      }
      dlg->hide();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Routes, PasteRouteTest, ::testing::ValuesIn(EveryRoute()), RouteName);

// A long paste is one edit, read once: a clipboard of 100,000 characters is
// answered at once (the field took it a character at a time, laying out its
// text after each: minutes), with the number it holds or a message.
TEST_F(DialogEntryTest, AHundredThousandCharacterPasteIsOneEdit) {
  form->WaterObj->State.Job = 1;
  TFluidPropDialog general(nullptr, form->WaterObj.get());
  PsychroRec.Job = pjTw;
  TPsycDialog psychro(nullptr, nullptr);
  constexpr int kLong = 100000;
  const QString blanksAroundANumber =
      QString(kLong / 2 - 2, u' ') + "25.5" + QString(kLong / 2 - 2, u'\n');
  struct Case {
    QString pasted;
    const char* expected;  // nullptr: refused with a message
  } cases[] = {
      {QString(kLong, u'7'), nullptr},
      {"0." + QString(kLong - 2, u'3'), nullptr},
      {blanksAroundANumber, "25.5"},
      // one word of fifty thousand slashes before the number: read once
      {QString("a/").repeated(kLong / 2 - 1) + "25", nullptr},
  };
  for (QLineEdit* field : {static_cast<QLineEdit*>(general.TValue),
                           psychro.findChild<QLineEdit*>("TValue")})
    for (const Case& c : cases) {
      SCOPED_TRACE(field->objectName().toStdString() + ", " + std::to_string(c.pasted.size()));
      ASSERT_EQ(c.pasted.size(), kLong);
      Activate(*static_cast<QDialog*>(field->window()));
      field->setFocus();
      field->setText("7");
      field->selectAll();
      messages.clear();
      int edits = 0;
      auto counted = QObject::connect(field, &QLineEdit::textChanged, [&edits] { ++edits; });
      QApplication::clipboard()->setText(c.pasted);
      const std::int64_t start = brimo::test::ThreadCpuNs();
      QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
      const std::int64_t ns = brimo::test::ThreadCpuNs() - start;
      QObject::disconnect(counted);
      // The work is one edit at most; the bound on the thread's processor
      // time is generous (a paste answers in milliseconds).
      EXPECT_LE(edits, 1);
      EXPECT_LT(ns, std::int64_t(5) * 1000000000);
      if (c.expected) {
        EXPECT_EQ(field->text(), c.expected);
        EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
      } else {
        EXPECT_EQ(field->text(), "7");
        EXPECT_EQ(messages.size(), 1);
      }
      field->window()->hide();
    }
}

// Every table's zero and freezing points, typed in one unit system, through
// each other system and back (F6 twice), as each table converts its stored
// state: the value comes back exactly as typed. The psychrometric record is
// single precision (0 F came back as -1.526E-6 F); the others are double.
TEST_F(DialogEntryTest, EveryTablesZeroAndFreezingPointsComeBackAfterAUnitRoundTrip) {
  struct Stored {
    const char* name;
    std::function<double&()> T;        // the stored temperature
    std::function<void(int)> stamp;    // the record's unit system
    std::function<void()> update;      // the conversion F6 runs
    bool single;                       // psychrometrics: per mass only, float
  };
  auto fluid = [this](const char* name, int tab, int substance) {
    return Stored{name,
                 [this]() -> double& { return Table()->Fluid->State.T; },
                 [this, tab, substance](int units) {
                   SelectTable(tab, substance);
                   Table()->Fluid->State.Units = uint8_t(units);
                 },
                 [this] { UpdateStateUnits(*Table()->Fluid); }, false};
  };
  auto saturation = [this](const char* name, int tab, int substance) {
    return Stored{name,
                 [this]() -> double& { return Table()->Fluid->SatState.Tsat; },
                 [this, tab, substance](int units) {
                   SelectTable(tab, substance);
                   Table()->Fluid->SatState.Units = uint8_t(units);
                 },
                 [this] { UpdateSaturationUnits(*Table()->Fluid); }, false};
  };
  double psychroT = 0;  // the float record's value, read back
  const Stored tables[] = {
      fluid("water", kTabWater, 0),
      fluid("refrigerant", kTabFreons, kR22),
      fluid("cryogen", kTabCryos, kNitrogen),
      saturation("water saturation", kTabWater, 0),
      {"air", [] () -> double& { return AirRec.T; }, [](int u) { AirRec.Units = uint8_t(u); },
       [] { UpdateAirUnits(); }, false},
      {"ideal gas", [] () -> double& { return GasRec.T; }, [](int u) { GasRec.Units = uint8_t(u); },
       [] { UpdateGasUnits(); }, false},
      {"psychrometrics",
       [&psychroT]() -> double& { return psychroT; },
       [](int u) { PsychroRec.Units = uint8_t(PerMassUnits(u)); },
       [&psychroT] {
         PsychroRec.T = float(psychroT);
         UpdatePsychroUnits();
         psychroT = PsychroRec.T;
       },
       true},
  };
  // By unit code: the scale's zero (C and F only) and the freezing point.
  const std::vector<double> points[5] = {{}, {0}, {273.15}, {0, 32}, {491.67}};
  for (const Stored& t : tables)
    for (int typedIn = 1; typedIn <= 4; ++typedIn)
      for (double typed : points[typedIn])
        for (int other = 1; other <= 4; ++other) {
          // The psychrometric table knows SI and English per mass only.
          if (t.single && (typedIn % 2 == 0 || other % 2 == 0)) continue;
          SCOPED_TRACE(std::string(t.name) + ": " + std::to_string(typed) + " in units " +
                       std::to_string(typedIn) + " through " + std::to_string(other));
          CurrentUnits = uint8_t(typedIn);
          t.stamp(typedIn);
          t.T() = typed;
          for (int units : {other, typedIn}) {
            CurrentUnits = uint8_t(units);
            t.update();
          }
          EXPECT_EQ(t.T(), typed);
          EXPECT_EQ(FormatValue(t.T()), FormatValue(typed));
        }
}

// In the locales that group digits with a blank (fr_FR: a narrow no-break
// space, as they also set it between a number and its unit) or an
// apostrophe (de_CH), a number pasted with its unit after such a blank, or
// grouped, is the number; the blank belongs to the number only between
// digits ("25\u202f\u00b0C" was refused as no number under fr_FR).
TEST(PastedNumberTest, BlankAndApostropheGroupingLocales) {
  const QLocale saved;
  struct Case {
    QLocale locale;
    const char* pasted;
    const char* unit;  // the field's
    const char* text;  // nullptr: no number
  } cases[] = {
      {QLocale(QLocale::French, QLocale::France), "25\u202f\u00b0C", "C", "25"},
      {QLocale(QLocale::French, QLocale::France), "-1,5\u202fkPa", "kPa", "-1,5"},
      {QLocale(QLocale::French, QLocale::France), "1\u202f000,5\u202fkJ", "kJ", "1000,5"},
      {QLocale(QLocale::French, QLocale::France), "1\u202f000\u202f000", "", "1000000"},
      {QLocale(QLocale::French, QLocale::France), "25\u00a0kPa", "kPa", "25"},
      {QLocale(QLocale::French, QLocale::France), "1\u202f00", "", nullptr},
      {QLocale(QLocale::German, QLocale::Switzerland), "1\u2019000.5\u202fkJ", "kJ", "1000.5"},
      {QLocale(QLocale::German, QLocale::Switzerland), "25\u202f\u00b0C", "C", "25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString() + ": \"" + c.pasted + "\"");
    QLocale::setDefault(c.locale);
    SetResultDecimalSeparator(0);  // the locale's
    const TPastedNumber n = ReadPastedNumber(QString::fromUtf8(c.pasted), c.unit);
    if (c.text) {
      EXPECT_EQ(n.Outcome, TPastedNumber::poNumber);
      EXPECT_EQ(n.Text.toStdString(), c.text);
    } else {
      EXPECT_EQ(n.Outcome, TPastedNumber::poNotANumber);
    }
  }
  QLocale::setDefault(saved);
  SetResultDecimalSeparator(0);
}

// A unit with digits of its own ("m3/kg") is one unit after the number, not
// a second number: the field's own is taken, another refused as a unit;
// digits that continue a name before the number are part of the name.
// The words before a number: the dialogs' captions and the results'
// headings are names, whatever symbol they hold (W, s, S°, P°, T₁); a unit
// there is compared with the field's, also one of several words or of a
// quantity over its unit ("T/°C"); a character before the number that is
// no sign and no part of a name refuses the text.
TEST(PastedNumberTest, TheWordsBeforeANumberAreANameOrAUnit) {
  SetResultDecimalSeparator('.');
  struct Case {
    const char* pasted;
    const char* unit;  // the field's
    TPastedNumber::TOutcome outcome;
  } cases[] = {
      {"Acentric Factor (W) 0.225", "", TPastedNumber::poNumber},
      {"Entropy (s) 6.5", "kJ/kg/K", TPastedNumber::poNumber},
      {"Entropy (S\u00b0) 6.8", "kJ/kg/K", TPastedNumber::poNumber},
      {"P\u00b0 0.1", "MPa", TPastedNumber::poNumber},
      {"Relative Humidity (phi)\t50", "%", TPastedNumber::poNumber},
      {"RH% 50", "%", TPastedNumber::poNumber},
      {"% 50", "%", TPastedNumber::poNumber},
      {"T at 25", "C", TPastedNumber::poNumber},
      {"T\u2081 25", "C", TPastedNumber::poNumber},
      {"Temperature (\u00b0C): 25", "C", TPastedNumber::poNumber},
      {"\u2103 25", "C", TPastedNumber::poNumber},
      {"T/\u00b0C 25", "C", TPastedNumber::poNumber},
      {"p/kPa 100", "MPa", TPastedNumber::poOtherUnit},
      {"degF 77", "C", TPastedNumber::poOtherUnit},
      {"degC 25", "C", TPastedNumber::poNumber},
      {"w (kg water/kg dry air) 0.01", "kg water/kg dry air", TPastedNumber::poNumber},
      {"w (lb water/lb dry air) 0.01", "kg water/kg dry air", TPastedNumber::poNumber},
      {"v [m\u00b3/kg] 0.001", "m3/kg", TPastedNumber::poNumber},
      {"T (K) 300", "C", TPastedNumber::poOtherUnit},
      {"T in K: 300", "C", TPastedNumber::poOtherUnit},
      {"\u00b10.5", "C", TPastedNumber::poStrangeSign},
      {"~40", "C", TPastedNumber::poBound},  // an estimate
      {"\u301c40", "C", TPastedNumber::poStrangeSign},  // a wave dash: a range
      {"- - 40", "C", TPastedNumber::poStrangeSign},
      {"\u061c-40", "C", TPastedNumber::poNumber},  // a direction mark, then the sign
      // a unit in any letter case, after a degree sign, spelt out or joined
      // to its quantity is still a unit
      {"KPA 100", "MPa", TPastedNumber::poOtherUnit},
      {"kpa 100", "MPa", TPastedNumber::poOtherUnit},
      {"PSI 14.7", "MPa", TPastedNumber::poOtherUnit},
      {"MPA 0.1", "psia", TPastedNumber::poOtherUnit},
      {"Temp\u00b0F 77", "C", TPastedNumber::poOtherUnit},
      {"Temp\u00b0C 25", "C", TPastedNumber::poNumber},
      {"Temperature (Fahrenheit): 77", "C", TPastedNumber::poOtherUnit},
      {"Temperature (Celsius) 25", "C", TPastedNumber::poNumber},
      {"T in Kelvin 300", "C", TPastedNumber::poOtherUnit},
      {"P in kilopascals 100", "MPa", TPastedNumber::poOtherUnit},
      {"P_kPa 100", "MPa", TPastedNumber::poOtherUnit},
      {"P.kPa 100", "MPa", TPastedNumber::poOtherUnit},
      {"T_degF 77", "C", TPastedNumber::poOtherUnit},
      {"h/(kJ/kg) 100", "kJ/kg", TPastedNumber::poNumber},
      // a scale letter after a degree sign in either case names the scale
      {"T (\u00b0f) 77", "C", TPastedNumber::poOtherUnit},
      {"T \u00b0c 25", "F", TPastedNumber::poOtherUnit},
      {"Temp\u00b0c 25", "F", TPastedNumber::poOtherUnit},
      {"T (\u00b0c) 25", "C", TPastedNumber::poNumber},
      // a unit the reader knows in another letter case is the same unit,
      // before the number and after it; written exactly as another unit
      // ("mPa", the millipascal) it is that one; a scale's single letter in
      // another case only as the field's own ("c" before a number is a name)
      {"PSIA 14.7", "psia", TPastedNumber::poNumber},
      {"MPA 0.1", "MPa", TPastedNumber::poNumber},
      {"Ra 500", "R", TPastedNumber::poNumber},
      {"DEGF 77", "F", TPastedNumber::poNumber},
      {"mPa 100", "MPa", TPastedNumber::poOtherUnit},
      {"14.7 PSIA", "psia", TPastedNumber::poNumber},
      {"25 \u00b0c", "C", TPastedNumber::poNumber},
      {"25 \u00b0c", "F", TPastedNumber::poOtherUnit},
      {"25 c", "C", TPastedNumber::poNumber},
      {"25 c", "F", TPastedNumber::poOtherUnit},
      {"25 c", "MPa", TPastedNumber::poOtherUnit},
      {"c 25", "MPa", TPastedNumber::poNumber},  // a name: a single letter is read exactly
      {"KJ/KG 2500", "kJ/kg", TPastedNumber::poNumber},
      {"MPA 0.1", "kPa", TPastedNumber::poOtherUnit},
      {"kJ/foo 25", "kJ/kg", TPastedNumber::poUnreadText},
      // the common units no field shows are units, not names: pressures,
      // energies, volumes, scales (a word that is also a symbol, "at", "g",
      // "l", only in a quotient or in brackets); a quotient of units the
      // reader does not know is no name either
      {"P [N/m\u00b2] 101325", "MPa", TPastedNumber::poOtherUnit},
      {"P (kgf/cm2): 10", "MPa", TPastedNumber::poOtherUnit},
      {"14.7 lbf/in2", "psia", TPastedNumber::poOtherUnit},
      {"P (in Hg) 29.9", "psia", TPastedNumber::poOtherUnit},
      {"P (mm H2O) 100", "MPa", TPastedNumber::poOtherUnit},
      {"h (J/g) 2500", "kJ/kg", TPastedNumber::poOtherUnit},
      {"1 L/kg", "m3/kg", TPastedNumber::poOtherUnit},
      {"2.5 L/mol", "dm3/mol", TPastedNumber::poNumber},
      {"T (\u00b0De) 20", "C", TPastedNumber::poOtherUnit},
      {"P [kN/cm2] 10", "MPa", TPastedNumber::poUnreadText},
      {"Point A/B: 25", "MPa", TPastedNumber::poNumber},
      {"mol 18", "kJ/kg", TPastedNumber::poOtherUnit},  // a unit without the stop
      {"Temp (\u00b0C) at inlet 25", "C", TPastedNumber::poNumber},
      {"%RH 50", "%", TPastedNumber::poNumber},
      {"%RH 50", "C", TPastedNumber::poOtherUnit},
      // a gauge pressure however it is marked; an absolute one
      {"0.1 MPa (gauge pressure)", "MPa", TPastedNumber::poOtherUnit},
      {"0.1 MPa(\u00fc)", "MPa", TPastedNumber::poOtherUnit},
      {"P (MPa, gauge): 0.1", "MPa", TPastedNumber::poOtherUnit},
      {"P [MPa g] 0.1", "MPa", TPastedNumber::poOtherUnit},
      {"0.1 MPa (absolute)", "MPa", TPastedNumber::poNumber},
      {"Gauge reading: 25", "C", TPastedNumber::poNumber},  // a name where no pressure is asked
      // the pound-mole and the kilogram-mole however they are written
      {"1075 Btu/lbmole", "Btu/lbmol", TPastedNumber::poNumber},
      {"1075 Btu/lb-mol", "Btu/lbmol", TPastedNumber::poNumber},
      {"2500 kJ/kgmol", "kJ/kmol", TPastedNumber::poNumber},
      {"2500 kJ/kg mol", "kJ/kg", TPastedNumber::poOtherUnit},
      // a product in a unit written with a point, a dot or a hyphen
      {"s [kJ/kg.K] 6.5", "kJ/kg/K", TPastedNumber::poNumber},
      {"s (kJ/kg\u00b7K) 6.5", "kJ/kg/K", TPastedNumber::poNumber},
      {"s [Btu/lbm-R] 1.5", "Btu/lbm/R", TPastedNumber::poNumber},
      {"6.5 kJ/kg.K", "kJ/kg/K", TPastedNumber::poNumber},
      {"s [kJ/kg.K] 6.5", "Btu/lbm/R", TPastedNumber::poOtherUnit},
      {"s.kJ/kg.K 6.5", "kJ/kg/K", TPastedNumber::poNumber},
      {"h.kJ/kg 100", "Btu/lbm", TPastedNumber::poOtherUnit},
      // where a unit may stand (in brackets, the last word) a word the
      // reader knows as a name, in the locales' languages, with subscripts
      // or primes; further from the number any word
      {"Temperatur: 25", "C", TPastedNumber::poNumber},
      {"Temp\u00e9rature : 25", "C", TPastedNumber::poNumber},
      {"Tsat 100", "C", TPastedNumber::poNumber},
      {"T_in = 25", "C", TPastedNumber::poNumber},
      {"h'' 2675", "kJ/kg", TPastedNumber::poNumber},
      {"h\u2033 2675", "kJ/kg", TPastedNumber::poNumber},
      {"\u03c6 50", "%", TPastedNumber::poNumber},
      {"RH: 50", "%", TPastedNumber::poNumber},
      {"Temperature (dry bulb) 25", "C", TPastedNumber::poNumber},
      {"Temperature at inlet 25", "C", TPastedNumber::poNumber},
      {"The temperature of 25", "C", TPastedNumber::poNumber},  // "of", not "oF"
      {"Pressure (absolute) 0.1", "MPa", TPastedNumber::poNumber},
      {"Druck (bar): 1", "MPa", TPastedNumber::poOtherUnit},
      {"Flow meter T 25", "C", TPastedNumber::poNumber},
      {"Meter: 25", "C", TPastedNumber::poUnreadText},
      {"T (meter) 25", "C", TPastedNumber::poUnreadText},
      {"T (meter) 25 \u00b0C", "C", TPastedNumber::poNumber},  // the unit named after it
      {"P [psid] 10", "psia", TPastedNumber::poUnreadText},
      {"T [Grad] 25", "C", TPastedNumber::poUnreadText},
      // a dash joined to a letter and to digits is a hyphen
      {"T-40", "C", TPastedNumber::poNotANumber},  // a tag: T minus 40 or the label T-40
      {"T in water 25", "C", TPastedNumber::poNumber},
      {"P (vacuum) 0.05", "MPa", TPastedNumber::poOtherUnit},
      {"Pvac: 0.05", "psia", TPastedNumber::poOtherUnit},
      {"Negative pressure 0.05", "MPa", TPastedNumber::poSignWord},
      {"\u02daC 25", "C", TPastedNumber::poNumber},
      {"Temp\u00e9rature d'entr\u00e9e : 25", "C", TPastedNumber::poNumber},
      {"Eintrittstemperatur: 25", "C", TPastedNumber::poNumber},
      {"rh [percent] 50", "%", TPastedNumber::poNumber},
      {"rh [pct] 50", "C", TPastedNumber::poOtherUnit},
      {"w [kgw/kgda] 0.01", "kg water/kg dry air", TPastedNumber::poUnreadText},
      {"below zero 25", "C", TPastedNumber::poSignWord},
      {"\u0394P = 3200", "MPa", TPastedNumber::poOtherQuantity},  // a difference
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.pasted + "\" into " + c.unit);
    EXPECT_EQ(ReadPastedNumber(QString::fromUtf8(c.pasted), c.unit).Outcome, c.outcome);
  }
  SetResultDecimalSeparator(0);
}

// A short word where a unit may stand that is a unit of what the field
// measures, in any letter case, is read as that unit: the field's own is
// taken, another refused naming the word as written. The same letters stay
// subscripts in fields of other quantities.
TEST(PastedNumberTest, AShortWordThatIsAUnitOfTheFieldsQuantityIsNoName) {
  SetResultDecimalSeparator('.');
  struct Case {
    const char* pasted;
    const char* unit;   // the field's
    const char* named;  // nullptr: taken; else refused naming it
  } cases[] = {
      {"T [k] 300", "C", "k"},
      {"T (f) 77", "C", "f"},
      {"T, r: 500", "C", "r"},
      {"T (c) 25", "F", "c"},
      {"T [oc] 25", "K", "oc"},
      {"T [OF] 77", "C", "OF"},
      {"T [oR] 500", "C", "oR"},
      {"T (oK) 300", "\u00b0C", "oK"},
      {"TF 77", "C", "TF"},
      {"TC 25", "K", "TC"},
      {"v [L] 3", "m3/kg", "L"},
      {"v (l) 0.001", "dm3/mol", "l"},
      {"W (g) 5", "kg water/kg dry air", "g"},
      {"W, g: 5", "lb water/lb dry air", "g"},
      {"W, gr: 50", "lb water/lb dry air", "gr"},
      {"W [grains] 50", "kg water/kg dry air", "grains"},
      {"v [cc] 1", "m3/kg", "cc"},
      {"\u03c6 [-] 0.5", "%", "[-]"},
      {"RH (fraction) 0.5", "%", "fraction"},
      {"P [mWS] 10", "MPa", "mWS"},
      {"P [m WS] 10", "psia", "m WS"},
      {"P, mCE: 10", "MPa", "mCE"},
      {"10 mmWS", "MPa", "mmWS"},
      // the short units whose letters are also a symbol with a subscript,
      // a symbol or a word: the litre with a prefix, a length cubed, the
      // watt-second, the joule in small letters, the Réaumur, a pressure
      // as a height (with the water named in a property's word), the
      // millibar, the milligram, the per mille; a sentence's word in
      // capitals
      {"v [dl] 5", "m3/kg", "dl"},
      {"v, cl: 5", "dm3/mol", "cl"},
      {"v (hL) 5", "ft3/lbm", "hL"},
      {"v [mm\u00b3] 5", "ft3/lbmol", "mm\u00b3"},
      {"h [Ws] 100", "kJ/kg", "Ws"},
      {"u (kWs) 100", "Btu/lbm", "kWs"},
      {"h [j] 5", "kJ/kmol", "j"},
      {"h, Wh: 5", "kJ/kg (dry air)", "Wh"},
      {"s [kWs] 6.5", "Btu/lbmol/R", "kWs"},
      {"T [Re] 20", "C", "Re"},
      {"P [m su] 10", "MPa", "m"},
      {"P [m d'eau] 10", "psia", "m"},
      {"head (ft) 10", "psia", "ft"},
      {"P (WG) 10", "kPa", "WG"},
      {"P [CE] 10", "MPa", "CE"},
      {"P (mb) 1013", "MPa", "mb"},
      {"W (mg) 5", "kg water/kg dry air", "mg"},
      {"RH (\u2030) 5", "%", "\u2030"},
      {"T OF 77", "C", "OF"},
      {"P AT 1", "MPa", "AT"},
      {"T oF 77", "C", "oF"},
      // letters of other scripts drawn as Latin ones: the Cyrillic K and C,
      // the Greek capital kappa
      {"T [\u041a] 300", "C", "\u041a"},
      {"T, \u039a: 300", "F", "\u039a"},
      {"P (k\u0420\u0430) 100", "MPa", "k\u0420\u0430"},
      // named as written, its dashes too
      {"h [kJ kg\u22121] 2675", "C", "kJ kg\u22121"},
      {"100 lb\u2010mol", "C", "lb\u2010mol"},
      // the field's own unit, the subscripts of other fields, a sentence
      {"T (c) 25", "C", nullptr},
      {"T [k] 300", "K", nullptr},
      {"T [oR] 500", "R", nullptr},
      {"h (g) 2675", "kJ/kg", nullptr},
      {"h (f) 419", "kJ/kg", nullptr},
      {"v (g) 1.694", "m3/kg", nullptr},
      {"x [-] 0.5", "", nullptr},
      {"Vapour fraction 0.5", "", nullptr},
      {"The temperature of 25", "C", nullptr},
      {"Tc 25", "K", nullptr},
      {"TC 25", "C", nullptr},
      {"HR 25", "C", nullptr},
      {"rF: 25", "C", nullptr},
      {"THE TEMPERATURE OF 77", "F", nullptr},
      {"P at 1", "MPa", nullptr},
      // a heading's word with its capital
      {"Pressure In 101.3", "kPa", nullptr},
      {"Pressure At 101.3", "kPa", nullptr},
      {"Temperature Of 77", "C", nullptr},
      {"T [\u041a] 300", "K", nullptr},
      {"25 \u00b0\u0421", "C", nullptr},
      {"P (\u041c\u0420\u0430) 0.1", "MPa", nullptr},
      {"Pin 0.1", "MPa", nullptr},
      {"hg 2675", "MPa", nullptr},
      {"hfg 2257", "kJ/kg", nullptr},
      {"h_f 419", "Btu/lbm", nullptr},
      {"vg 1.67", "m3/kg", nullptr},
      {"vl 0.001", "m3/kg", nullptr},
      {"State1: T = 25", "C", nullptr},
      {"Druck: 0.1", "MPa", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.pasted + "\" into " + c.unit);
    const TPastedNumber r =
        ReadPastedNumber(QString::fromUtf8(c.pasted), QString::fromUtf8(c.unit));
    if (!c.named) {
      EXPECT_EQ(r.Outcome, TPastedNumber::poNumber);
      continue;
    }
    EXPECT_EQ(r.Outcome, TPastedNumber::poOtherUnit);
    EXPECT_TRUE(r.Unit.contains(QString::fromUtf8(c.named))) << r.Unit.toStdString();
  }
  SetResultDecimalSeparator(0);
}

TEST(PastedNumberTest, AUnitOrANameWithDigitsIsNoSecondNumber) {
  SetResultDecimalSeparator('.');
  struct Case {
    const char* pasted;
    const char* unit;  // the field's
    TPastedNumber::TOutcome outcome;
    const char* text;
  } cases[] = {
      {"0.001 m3/kg", "m3/kg", TPastedNumber::poNumber, "0.001"},
      {"0.001 m\u00b3/kg", "m3/kg", TPastedNumber::poNumber, "0.001"},
      {"2.5 dm3/mol", "dm3/mol", TPastedNumber::poNumber, "2.5"},
      {"2.5 ft3/lbm", "m3/kg", TPastedNumber::poOtherUnit, ""},
      {"R134a: -26.1", "C", TPastedNumber::poNumber, "-26.1"},
      {"25 kJ/kg (dry air)", "kJ/kg (dry air)", TPastedNumber::poNumber, "25"},
      {"25 kJ/kg", "kJ/kg (dry air)", TPastedNumber::poNumber, "25"},
      {"25 3", "m3/kg", TPastedNumber::poNotANumber, ""},
      // A hexadecimal number is no number, not a 0 before a unit "x1A".
      {"0x1A", "MPa", TPastedNumber::poNotANumber, ""},
      {"-0X1a", "", TPastedNumber::poNotANumber, ""},
      {"0xFF kPa", "kPa", TPastedNumber::poNotANumber, ""},
      {"0 kPa", "kPa", TPastedNumber::poNumber, "0"},
      {"10x", "", TPastedNumber::poUnreadText, ""},
      // Invisible marks around the number (right-to-left text carries
      // direction marks) are no name and no unit; between digits they part
      // two numbers.
      {"40\u200f", "", TPastedNumber::poNumber, "40"},
      {"\u202b40\u202c", "", TPastedNumber::poNumber, "40"},
      {"\u200f-40 \u200e\u00b0C\u200f", "C", TPastedNumber::poNumber, "-40"},
      {"40\u200b kPa", "C", TPastedNumber::poOtherUnit, ""},
      {"4\u200b0", "", TPastedNumber::poNotANumber, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.pasted + "\" into " + c.unit);
    const TPastedNumber n = ReadPastedNumber(QString::fromUtf8(c.pasted), c.unit);
    EXPECT_EQ(n.Outcome, c.outcome);
    EXPECT_EQ(n.Text.toStdString(), c.text);
  }
  SetResultDecimalSeparator(0);
}

// A word before a number is a name unless it can be a unit: a symbol with
// any subscript, a heading in any language is taken; a unit with a prefix
// or a mark, a length or a degree spelt out, a word in brackets that names
// nothing measured, a difference are refused naming the word. A label's
// own number or dash is the label's, never the value's ("T1 25" was no
// number, "PT-101 250" was -101250), and a text that reads two ways is
// refused with both readings ("Point 1 100" was 1100, "T - 25" was -25).
// A property's word that names another quantity than the field's is
// refused naming it ("Druck 0,1" was 0.1 °C).
TEST(PastedNumberTest, AnyWordThatCannotBeAUnitIsANameAndATextThatReadsTwoWaysIsRefused) {
  SetResultDecimalSeparator('.');
  struct Case {
    const char* pasted;
    const char* unit;  // the field's
    TPastedNumber::TOutcome outcome;
    const char* text;   // poNumber: the number; poAmbiguous: the value after the label
    const char* named;  // what the refusal names (Unit, Sign or Label)
  } cases[] = {
      {"Tcond 40", "C", TPastedNumber::poNumber, "40", ""},
      {"Tevap -10", "C", TPastedNumber::poNumber, "-10", ""},
      {"T_hot = 80", "C", TPastedNumber::poNumber, "80", ""},
      {"T(in) 25", "C", TPastedNumber::poNumber, "25", ""},
      {"T out 30", "C", TPastedNumber::poNumber, "30", ""},
      {"Tset 21", "C", TPastedNumber::poNumber, "21", ""},
      {"Td 10", "C", TPastedNumber::poNumber, "10", ""},
      {"Superheat 5", "K", TPastedNumber::poNumber, "5", ""},
      {"Pevap 0.2", "MPa", TPastedNumber::poNumber, "0.2", ""},
      {"P_cond = 1.5", "MPa", TPastedNumber::poNumber, "1.5", ""},
      {"Vorlauf 70", "C", TPastedNumber::poNumber, "70", ""},
      {"Temp\u00e9rature ext\u00e9rieure 35", "C", TPastedNumber::poNumber, "35", ""},
      {"T in 25", "C", TPastedNumber::poNumber, "25", ""},
      {"h 2675", "kJ/kg", TPastedNumber::poNumber, "2675", ""},
      {"hg 2675", "kJ/kg", TPastedNumber::poNumber, "2675", ""},  // h_g, no hectogram
      {"T1 25", "C", TPastedNumber::poNumber, "25", ""},
      {"T0 25", "C", TPastedNumber::poNumber, "25", ""},
      {"P1 0.101325", "MPa", TPastedNumber::poNumber, "0.101325", ""},
      {"x_2 0.9", "", TPastedNumber::poNumber, "0.9", ""},
      {"State1 25", "C", TPastedNumber::poNumber, "25", ""},
      {"R-22 -40.8", "C", TPastedNumber::poNumber, "-40.8", ""},
      {"PT-101 250 kPa", "kPa", TPastedNumber::poNumber, "250", ""},
      {"Pump-3 101.3 kPa", "kPa", TPastedNumber::poNumber, "101.3", ""},
      {"T: 1 000", "K", TPastedNumber::poNumber, "1000", ""},
      {"T -25", "C", TPastedNumber::poNumber, "-25", ""},
      {"T = - 25", "C", TPastedNumber::poNumber, "-25", ""},
      {"Druck: 0.1", "MPa", TPastedNumber::poNumber, "0.1", ""},
      {"Eintrittstemperatur 25", "C", TPastedNumber::poNumber, "25", ""},
      // a word that can be a unit: with a prefix, a mark, spelt out
      {"GJ 5", "C", TPastedNumber::poUnreadText, "", "GJ"},
      {"dbar 5", "MPa", TPastedNumber::poUnreadText, "", "dbar"},
      {"P psid 10", "psia", TPastedNumber::poUnreadText, "", "psid"},
      {"Meter: 25", "C", TPastedNumber::poUnreadText, "", "Meter"},
      {"T, degr\u00e9s: 25", "C", TPastedNumber::poUnreadText, "", "degr\u00e9s"},
      // a column's length and its mercury or water joined, a pressure's
      // vacuum or gauge mark joined, a prefixed kelvin: units, never names
      {"cmHg 10", "kPa", TPastedNumber::poUnreadText, "", "cmHg"},
      {"mWC 1", "kPa", TPastedNumber::poUnreadText, "", "mWC"},
      {"mmAq 10", "kPa", TPastedNumber::poUnreadText, "", "mmAq"},
      {"inHgV 10", "kPa", TPastedNumber::poUnreadText, "", "inHgV"},
      {"inHgvac 10", "psia", TPastedNumber::poUnreadText, "", "inHgvac"},
      {"bar\u00fc 2", "MPa", TPastedNumber::poUnreadText, "", "bar\u00fc"},
      {"ksia 10", "MPa", TPastedNumber::poUnreadText, "", "ksia"},
      {"mK 25", "C", TPastedNumber::poUnreadText, "", "mK"},
      // units no field shows, also with their marks or spelt with stops:
      // another unit, never a name
      {"atu 10", "kPa", TPastedNumber::poOtherUnit, "", "atu"},
      {"\u00b5mHg 10", "kPa", TPastedNumber::poOtherUnit, "", "\u00b5mHg"},
      {"microns 10", "psia", TPastedNumber::poOtherUnit, "", "microns"},
      {"mca 10", "kPa", TPastedNumber::poOtherUnit, "", "mca"},
      {"mmca 10", "C", TPastedNumber::poOtherUnit, "", "mmca"},
      {"psf 10", "kPa", TPastedNumber::poOtherUnit, "", "psf"},
      {"psfa 10", "psia", TPastedNumber::poOtherUnit, "", "psfa"},
      {"psfg 10", "MPa", TPastedNumber::poOtherUnit, "", "psfg"},
      {"barrel 10", "kPa", TPastedNumber::poOtherUnit, "", "barrel"},
      {"bbl 10", "m3/kg", TPastedNumber::poOtherUnit, "", "bbl"},
      {"therms 10", "kJ/kg", TPastedNumber::poOtherUnit, "", "therms"},
      {"in. w.c. 10", "kPa", TPastedNumber::poUnreadText, "", "in. w.c."},
      {"w.c. 10", "C", TPastedNumber::poUnreadText, "", "w.c."},
      {"P at.a: 10", "kPa", TPastedNumber::poUnreadText, "", "at.a"},
      {"m.c.a. 10", "kPa", TPastedNumber::poUnreadText, "", "m.c.a."},
      {"T.out 25", "C", TPastedNumber::poNumber, "25", ""},
      // a comparison or an estimate right before the number: a bound, not
      // the value; elsewhere in a label or inside a symbol a name
      {"Below 5", "C", TPastedNumber::poBound, "", "Below"},
      {"T over 25", "C", TPastedNumber::poBound, "", "over"},
      {"less than 5", "K", TPastedNumber::poBound, "", "less than"},
      {"P at least 0.5", "MPa", TPastedNumber::poBound, "", "at least"},
      {"\u00fcber 5", "C", TPastedNumber::poBound, "", "\u00fcber"},
      {"au-dessus de 0", "C", TPastedNumber::poBound, "", "au-dessus de"},
      {"T \u2264 25", "C", TPastedNumber::poBound, "", "\u2264"},
      {"P >= 100", "kPa", TPastedNumber::poBound, "", ">="},
      {"\u2248 25", "C", TPastedNumber::poBound, "", "\u2248"},
      {"Tunder 25", "C", TPastedNumber::poNumber, "25", ""},
      {"Under floor 25", "C", TPastedNumber::poNumber, "25", ""},
      {"Overall 5", "K", TPastedNumber::poNumber, "5", ""},
      {"Approach 5", "K", TPastedNumber::poNumber, "5", ""},
      // an estimate in words gives the value it means: a name
      {"approx. 25 \u00b0C", "C", TPastedNumber::poNumber, "25", ""},
      {"ca. 25", "C", TPastedNumber::poNumber, "25", ""},
      {"About 0.2", "MPa", TPastedNumber::poNumber, "0.2", ""},
      {"Tsat approx 100", "C", TPastedNumber::poNumber, "100", ""},

      // a difference, also with the field's unit
      {"\u2206T 5", "K", TPastedNumber::poOtherQuantity, "", "\u2206T"},
      {"\u0394T (K) 5", "K", TPastedNumber::poOtherQuantity, "", "\u0394T"},
      {"dT 5", "K", TPastedNumber::poOtherQuantity, "", "dT"},
      {"Delta T 5", "C", TPastedNumber::poOtherQuantity, "", "Delta"},
      {"Pressure drop 25", "kPa", TPastedNumber::poOtherQuantity, "", "drop"},
      {"Differenzdruck [kPa] 25", "kPa", TPastedNumber::poOtherQuantity, "", "Differenzdruck"},
      {"unter Null 5", "C", TPastedNumber::poSignWord, "", "unter Null"},
      // two readings
      {"Point 1 100 \u00b0C", "C", TPastedNumber::poAmbiguous, "100", "Point 1"},
      {"State 1 300 K", "K", TPastedNumber::poAmbiguous, "300", "State 1"},
      {"Sample 12 101.3 \u00b0C", "C", TPastedNumber::poAmbiguous, "101.3", "Sample 12"},
      {"P 1 000 kPa", "kPa", TPastedNumber::poAmbiguous, "000", "P 1"},
      // after an abbreviation's full stop the same
      {"Pos. 2 100", "C", TPastedNumber::poAmbiguous, "100", "Pos. 2"},
      {"No. 3 250 kPa", "kPa", TPastedNumber::poAmbiguous, "250", "No. 3"},
      {"T.out 1 100", "C", TPastedNumber::poAmbiguous, "100", "T.out 1"},
      {"Temperature \u2013 25 \u00b0C", "C", TPastedNumber::poSpacedDash, "", "\u2013"},
      {"T - 25", "C", TPastedNumber::poSpacedDash, "", "-"},
      {"T- 25", "C", TPastedNumber::poSpacedDash, "", "-"},
      {"P [kPa] \u2212 100", "kPa", TPastedNumber::poSpacedDash, "", "\u2212"},
      {"T-40", "C", TPastedNumber::poNotANumber, "", ""},
      // a property's word of another quantity
      {"Druck 0,1", "C", TPastedNumber::poOtherQuantity, "", "Druck"},
      {"Pressure 0.1", "K", TPastedNumber::poOtherQuantity, "", "Pressure"},
      {"Dampfdruck 0.1", "C", TPastedNumber::poOtherQuantity, "", "Dampfdruck"},
      {"Temp\u00e9rature d'entr\u00e9e 25", "MPa", TPastedNumber::poOtherQuantity, "",
       "Temp\u00e9rature"},
      {"Density 998", "m3/kg", TPastedNumber::poOtherQuantity, "", "Density"},
      {"Enthalpy 2675", "kJ/kg/K", TPastedNumber::poOtherQuantity, "", "Enthalpy"},
      {"Quality 0.5", "%", TPastedNumber::poOtherQuantity, "", "Quality"},
      {"Relative humidity 50", "%", TPastedNumber::poNumber, "50", ""},
      {"Humidity ratio 0.01", "kg/kg", TPastedNumber::poNumber, "0.01", ""},
      {"Relative humidity 50", "kg water/kg dry air", TPastedNumber::poOtherQuantity, "",
       "humidity"},
      {"Humidity ratio 0.01", "%", TPastedNumber::poOtherQuantity, "", "Humidity"},
      {"Feuchte 50", "%", TPastedNumber::poNumber, "50", ""},
      {"Internal energy 2500", "kJ/kg", TPastedNumber::poNumber, "2500", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.pasted + "\" into " + c.unit);
    const TPastedNumber r =
        ReadPastedNumber(QString::fromUtf8(c.pasted), QString::fromUtf8(c.unit));
    ASSERT_EQ(r.Outcome, c.outcome);
    EXPECT_EQ(r.Text.toStdString(), c.text);
    const QString named = QString::fromUtf8(c.named);
    switch (c.outcome) {
      case TPastedNumber::poOtherUnit:
      case TPastedNumber::poUnreadText: EXPECT_EQ(r.Unit, named); break;
      case TPastedNumber::poBound:
      case TPastedNumber::poSignWord:
      case TPastedNumber::poSpacedDash: EXPECT_EQ(r.Sign, named); break;
      case TPastedNumber::poAmbiguous:
      case TPastedNumber::poOtherQuantity: EXPECT_EQ(r.Label, named); break;
      default: break;
    }
  }
  // Blanks that are the locale's own group separator, other than the space,
  // group the number after a word; the space does not.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  SetResultDecimalSeparator(0);
  EXPECT_EQ(ReadPastedNumber(QString::fromUtf8("Pression 101\u202f325 Pa"), "Pa").Text, "101325");
  EXPECT_EQ(ReadPastedNumber(QString::fromUtf8("Pression 101 325 Pa"), "Pa").Outcome,
            TPastedNumber::poAmbiguous);
  QLocale::setDefault(saved);
  SetResultDecimalSeparator(0);
}
