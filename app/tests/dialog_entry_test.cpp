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
    // A paste takes the pasted number, blanks around it left out; it
    // replaces a selection.
    QApplication::clipboard()->setText(" -1,5e3\n");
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
// the mouse in the field's own menu, and the middle button's selection and
// Ctrl+Shift+Insert where the platform has one (X11; not the headless
// platform).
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
  const QString raw = " -1,5e3\n";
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
      // Ctrl+Shift+Insert pastes the selection, as in any line edit there.
      field->clear();
      QApplication::clipboard()->setText("11");
      QApplication::clipboard()->setText("22", QClipboard::Selection);
      QTest::keyClick(field, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
      EXPECT_EQ(field->text(), "22");
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    messages.clear();
    dlg->hide();
  }
}

// A number pasted with the field's unit is a whole value: by the keys and
// an input method's commit it replaces the field's number wherever the
// caret stands ("25" and "30 °C" gave 2530). A number alone still goes
// where the caret is, and a refused paste leaves text and caret as they
// were.
TEST_F(DialogEntryTest, ANumberPastedWithItsUnitReplacesTheFieldsNumber) {
  PsychroRec.Job = pjTw;
  TPsycDialog psychro(nullptr, nullptr);
  TAirDialog air(nullptr, nullptr);
  for (QDialog* dlg : {static_cast<QDialog*>(&psychro), static_cast<QDialog*>(&air)}) {
    Activate(*dlg);
    auto* field = dlg->findChild<QLineEdit*>("TValue");
    ASSERT_NE(field, nullptr);
    field->setEnabled(true);
    field->setFocus();
    QTest::qWait(10);  // the plain field's selection on entry is made
    for (bool inputMethod : {false, true}) {
      SCOPED_TRACE(dlg->windowTitle().toStdString() + (inputMethod ? ", commit" : ", Ctrl+V"));
      const auto enter = [&](const char* text) {
        field->setText("25");
        field->setCursorPosition(1);
        messages.clear();
        if (inputMethod) {
          QInputMethodEvent commit;
          commit.setCommitString(QString::fromUtf8(text));
          QApplication::sendEvent(field, &commit);
        } else {
          PasteBy(pgKeys, field, QString::fromUtf8(text));
        }
        return field->text();
      };
      EXPECT_EQ(enter("30 \u00b0C"), "30");
      EXPECT_EQ(enter("[\u00b0C] 30"), "30");
      EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
      EXPECT_EQ(enter("30"), "2305");
      EXPECT_EQ(enter("30 \u00b0F"), "25");
      EXPECT_EQ(messages.size(), 1);
      EXPECT_EQ(field->cursorPosition(), 1);
      EXPECT_FALSE(field->hasSelectedText());
    }
    dlg->hide();
  }
}

// The fields of the air, ideal-gas, psychrometric and compressibility
// dialogs and of the air and ideal-gas wizards, in every unit system: each
// takes a paste with the unit of the value it holds (the air dialog's
// energies per mole in the molar systems, the ideal-gas dialog's per unit
// mass in the mass ones) and refuses the other family's unit of the same
// quantity; a reduced or relative value and a quality take a number alone.
TEST_F(DialogEntryTest, EveryGasAirPsychroAndChartFieldTakesTheUnitOfTheValueItHolds) {
  struct Quantity {
    const char* units[4];           // the field's unit in unit systems 1 to 4
    const char* refused = nullptr;  // nullptr: the unit of the other family (SI, English)
  };
  const Quantity T{{"C", "K", "F", "R"}}, P{{"MPa", "MPa", "psia", "psia"}},
      V{{"m3/kg", "dm3/mol", "ft3/lbm", "ft3/lbmol"}},
      E{{"kJ/kg", "kJ/kmol", "Btu/lbm", "Btu/lbmol"}},
      S{{"kJ/kg/K", "kJ/kmol/K", "Btu/lbm/R", "Btu/lbmol/R"}}, None{{"", "", "", ""}, "%"},
      PsyT{{"\u00b0C", "\u00b0C", "\u00b0F", "\u00b0F"}},
      PsyH{{"kJ/kg (dry air)", "kJ/kg (dry air)", "Btu/lbm (dry air)", "Btu/lbm (dry air)"}},
      PsyW{{"kg water/kg dry air", "kg water/kg dry air", "lb water/lb dry air",
            "lb water/lb dry air"},
           "kg dry air/kg water"},
      Phi{{"%", "%", "%", "%"}, "kg/kg"};
  struct Field {
    const char* name;
    const Quantity* quantity;
  };
  using Make = std::function<std::unique_ptr<QDialog>()>;
  // A wizard on its step; on the final step with the process at constant
  // pressure and `selector` the final state's given property.
  const auto wizard = [this](int tab, int step, int selector) -> Make {
    return [this, tab, step, selector]() -> std::unique_ptr<QDialog> {
      form->MainTabs->setCurrentIndex(tab);
      std::unique_ptr<TProcessWizard> w;
      if (tab == kTabAir)
        w = std::make_unique<TfAirPlotProcessWiz>(dynamic_cast<TAirForm*>(form->TableWindow));
      else
        w = std::make_unique<TfGasPlotProcessWiz>(dynamic_cast<TGasForm*>(form->TableWindow));
      w->Kind = pkConstP;
      w->SetWizardStep(step);
      if (selector != psNone) w->PropButtons[selector - 1]->click();
      return w;
    };
  };
  struct Form {
    const char* what;
    Make make;
    std::vector<Field> fields;
  } forms[] = {
      {"Air Properties", [] { return std::make_unique<TAirDialog>(nullptr, nullptr); },
       {{"PValue", &P}, {"TValue", &T}, {"uValue", &E}, {"HValue", &E}, {"SValue", &S},
        {"PrValue", &None}, {"VrValue", &None}}},
      {"Ideal Gas Properties", [] { return std::make_unique<TGasDialog>(nullptr, nullptr); },
       {{"PValue", &P}, {"TValue", &T}, {"HValue", &E}, {"SValue", &S}}},
      {"Psychrometric Properties",
       [] {
         PsychroRec.Job = pjTw;
         return std::make_unique<TPsycDialog>(nullptr, nullptr);
       },
       {{"TValue", &PsyT}, {"TwetValue", &PsyT}, {"HtValue", &PsyH}, {"WValue", &PsyW},
        {"PhiValue", &Phi}, {"TdewValue", &PsyT}}},
      {"General Properties", [] { return std::make_unique<TComprDialog>(nullptr, nullptr); },
       {{"TrValue", &None}, {"PrValue", &None}, {"WValue", &None}}},
      {"Saturated Properties", [] { return std::make_unique<TSatComprDialog>(nullptr, nullptr); },
       {{"TrValue", &None}, {"PrValue", &None}, {"WValue", &None}, {"XValue", &None}}},
      {"Air wizard, Initial State", wizard(kTabAir, 2, psNone),
       {{"PValue", &P}, {"TValue", &T}, {"UValue", &E}, {"HValue", &E}, {"SValue", &S}}},
      {"Ideal-gas wizard, Initial State", wizard(kTabGases, 2, psNone),
       {{"PValue", &P}, {"TValue", &T}, {"HValue", &E}, {"SValue", &S}}},
      {"Air wizard, final T", wizard(kTabAir, 3, psGivenT), {{"MultiValueFS", &T}}},
      {"Air wizard, final v", wizard(kTabAir, 3, psGivenV), {{"MultiValueFS", &V}}},
      {"Ideal-gas wizard, final s", wizard(kTabGases, 3, psGivenS), {{"MultiValueFS", &S}}},
      {"Ideal-gas wizard, final h", wizard(kTabGases, 3, psGivenH), {{"MultiValueFS", &E}}},
  };
  for (int units = 1; units <= 4; ++units) {
    CurrentUnits = uint8_t(units);
    const int other = units <= 2 ? 3 : 1;
    for (const Form& f : forms) {
      std::unique_ptr<QDialog> dlg = f.make();
      for (const Field& field : f.fields) {
        auto* edit = dlg->findChild<QLineEdit*>(field.name);
        ASSERT_NE(edit, nullptr) << f.what << " " << field.name;
        const QString own = QString::fromUtf8(field.quantity->units[units - 1]);
        const QString refused = QString::fromUtf8(field.quantity->refused
                                                      ? field.quantity->refused
                                                      : field.quantity->units[other - 1]);
        SCOPED_TRACE(std::string(f.what) + " " + field.name + " in unit system " +
                     std::to_string(units));
        for (const QString& unit : {own, refused}) {
          edit->setText("7");
          edit->selectAll();
          messages.clear();
          EnterNumberText(*edit, ("5 " + unit).trimmed(), erPaste);
          EXPECT_EQ(edit->text(), unit == own ? "5" : "7") << unit.toStdString();
          EXPECT_EQ(messages.size(), unit == own ? 0 : 1) << messages.join("|").toStdString();
        }
      }
    }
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
      // A label before the number, or a unit after it that is not the
      // field's, refuses the paste.
      {" T = -1,5e3\n", nullptr, nullptr},
      {" -1,5e3\n", "-1.5e3", "-1,5e3"},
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
// message naming it (they were dropped with a name: "⸺40" gave 40).
// Quotes around the whole text are no part of it, a dash before them is
// beside the number; a number in parentheses with its unit is refused as
// one in parentheses.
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
    texts.push_back({sign + "40", minus ? "-40" : nullptr, "before its number"});
    texts.push_back({sign + " 40", minus ? "-40" : nullptr, "before its number"});
  }
  texts.push_back({"\"-40\"", "-40", nullptr});
  texts.push_back({QString::fromUtf8("\u201C\u2013 40\u201D"), "-40", nullptr});
  texts.push_back({"-\"40\"", nullptr, "\"-\"\" before its number"});
  texts.push_back({QString::fromUtf8("\u2E3A\"40\""), nullptr, "before its number"});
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

// A unit before the number or after it is taken when it is the field's
// own however it is written (a product in parentheses, with a blank or
// with no sign between a mass and a scale, "³", "lb" for "lbm", a mass
// ratio in any mass unit, "psi(a)", "abs", "deg C", "%RH", brackets,
// another letter case); any other, also one no field shows ("(mm Hg) 760"
// gave 760 MPa), refuses the paste with a message naming the field's unit
// ("100 kPa" into a pressure in MPa gave 100 MPa). Anything else beside
// the number, a label above all ("TempF 72.5" gave 72.5 °C, "Pevap 0.2"
// 0.2 MPa), is refused naming it, never with a message asking for a unit.
// The fields of the units
// the texts name, of a float (General Properties) and a plain
// (psychrometric) dialog, in every unit system.
TEST_P(PasteRouteTest, AUnitBeforeOrAfterTheNumberIsTakenOnlyWhenItIsTheFieldsOwn) {
  enum Place { kNoUnit, kBefore, kAfter };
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
      {"[kPa]\t100", kBefore, "kPa", "100"},
      {"[F] 77", kBefore, "F|\u00b0F", "77"},
      {"300 \u212A", kAfter, "K", "300"},  // the Kelvin sign
      {"(\u00B0f) 77", kBefore, "F|\u00b0F", "77"},  // a scale letter in lower case
      {"\u00B0c 25", kBefore, "C|\u00b0C", "25"},
      {"PSIA 15", kBefore, "psia", "15"},
      {"\u2103\t25", kBefore, "C|\u00b0C", "25"},
      // a label beside the number, whatever it says, refuses the paste
      // naming it: a symbol, a heading, a header with its unit, a tag, a
      // unit joined to a label, a sentence
      {"P (kPa): 100", kBefore, nullptr, nullptr, "\"P (kPa):\" before its number"},
      {"T [\u00b0C]\t25", kBefore, nullptr, nullptr, "\"T [\u00b0C]\" before its number"},
      {"Temperature (T)\t25", kNoUnit, nullptr, nullptr, "\"Temperature (T)\" before"},
      {"Pevap\t0.2", kNoUnit, nullptr, nullptr, "\"Pevap\" before its number"},
      {"T1\t25", kNoUnit, nullptr, nullptr, "\"T1\" before its number"},
      {"T = 25 \u00b0C", kNoUnit, nullptr, nullptr, "\"T =\" before its number"},
      {"T: \u221225", kNoUnit, nullptr, nullptr, "\"T:\" before its number"},
      {"T - 25", kNoUnit, nullptr, nullptr, "\"T -\" before its number"},
      {"Point 1 100 \u00b0C", kNoUnit, nullptr, nullptr, "\"Point\" before its number"},
      {"PT-101 250 kPa", kNoUnit, nullptr, nullptr, "\"PT-101\" before its number"},
      {"TempF\t72.5", kNoUnit, nullptr, nullptr, "\"TempF\" before its number"},
      {"PkPa\t101.3", kNoUnit, nullptr, nullptr, "\"PkPa\" before its number"},
      {"ksc 10", kNoUnit, nullptr, nullptr, "\"ksc\" before its number"},
      {"T,250", kNoUnit, nullptr, nullptr, "\"T,\" before its number"},
      {"hasta 120 \u00b0C", kNoUnit, nullptr, nullptr, "\"hasta\" before its number"},
      {"Druck 0.1", kNoUnit, nullptr, nullptr, "\"Druck\" before its number"},
      {"The temperature is 25 \u00b0C.", kNoUnit, nullptr, nullptr,
       "\"The temperature is\" before its number"},
      {"\u2022 25 \u00b0C", kNoUnit, nullptr, nullptr, "\"\u2022\" before its number"},
      {"Below 5", kNoUnit, nullptr, nullptr, "\"Below\" before its number"},
      {"minus 25", kNoUnit, nullptr, nullptr, "\"minus\" before its number"},
      {"~25", kNoUnit, nullptr, nullptr, "\"~\" before its number"},
      {"m.c.a. 10", kNoUnit, nullptr, nullptr, "\"m.c.a.\" before its number"},
      {"25 \u00b1 0.1", kNoUnit, nullptr, nullptr, "not a number"},
      {"25 \u00b0C.", kNoUnit, nullptr, nullptr, "\"\u00b0C.\" after its number"},
      {"25 foo", kNoUnit, nullptr, nullptr, "\"foo\" after its number"},
      {"0.1 MPa xyz", kNoUnit, nullptr, nullptr, "\"MPa xyz\" after its number"},
      // the field's own unit written another way, before or after
      {"[kJ/(kg\u00b7K)]\t6.5", kBefore, "kJ/kg/K", "6.5"},
      {"(kJ/(kg K)) 6.5", kBefore, "kJ/kg/K", "6.5"},
      {"[kg/kg] 0.01", kBefore, "kg water/kg dry air|lb water/lb dry air", "0.01"},
      {"[psi(a)] 14.7", kBefore, "psia", "14.7"},
      {"[Btu/lb] 1075", kBefore, "Btu/lbm|Btu/lbm (dry air)", "1075"},
      {"[ft\u00b3/lb] 0.016", kBefore, "ft3/lbm", "0.016"},
      {"0.1 MPa abs", kAfter, "MPa", "0.1"},
      {"14.7 psi(a)", kAfter, "psia", "14.7"},
      {"50 %RH", kAfter, "%", "50"},
      {"50 % r.F.", kAfter, "%", "50"},
      {"0.01 kg/kg", kAfter, "kg water/kg dry air|lb water/lb dry air", "0.01"},
      {"0.01 lb/lb", kAfter, "kg water/kg dry air|lb water/lb dry air", "0.01"},
      {"6.5 kJ/(kg\u00b7K)", kAfter, "kJ/kg/K", "6.5"},
      {"6.5 kJ/kg K", kAfter, "kJ/kg/K", "6.5"},
      {"6.5 kJ/kgK", kAfter, "kJ/kg/K", "6.5"},
      {"1.6 Btu/lbmR", kAfter, "Btu/lbm/R", "1.6"},
      {"1.6 Btu/(lbm R)", kAfter, "Btu/lbm/R", "1.6"},
      {"1075 Btu/lb", kAfter, "Btu/lbm|Btu/lbm (dry air)", "1075"},
      {"0.016 ft\u00b3/lb", kAfter, "ft3/lbm", "0.016"},
      {"2500 KJ/KG", kAfter, "kJ/kg|kJ/kg (dry air)", "2500"},
      {"25 deg C", kAfter, "C|\u00b0C", "25"},
      {"25 degrees C", kAfter, "C|\u00b0C", "25"},
      {"25 [\u00b0C]", kAfter, "C|\u00b0C", "25"},
      {"25 c", kAfter, "C|\u00b0C", "25"},
      {"25 \u02daC", kAfter, "C|\u00b0C", "25"},  // the ring above as the degree
      {"1075 Btu/lb mol", kAfter, "Btu/lbmol", "1075"},
      {"2500 kJ/kg-mol", kAfter, "kJ/kmol", "2500"},
      {"[kJ\u00b7kg\u207b\u00b9] 2675", kBefore, "kJ/kg|kJ/kg (dry air)", "2675"},
      {"[m\u00b3\u00b7kg\u207b\u00b9] 0.001", kBefore, "m3/kg", "0.001"},
      {"[kJ kg-1 K-1]\t6.5", kBefore, "kJ/kg/K", "6.5"},
      {"0.001 m3 kg-1", kAfter, "m3/kg", "0.001"},
      {"6.5 kJ kg^-1 K^-1", kAfter, "kJ/kg/K", "6.5"},
      // a unit no field shows, a gauge pressure: another unit
      {"(mm Hg) 760", kBefore, "mmHg", "760"},
      {"760 mm Hg", kAfter, "mmHg", "760"},
      {"[at] 1", kBefore, "at", "1"},
      {"(\u00b0R\u00e9) 20", kBefore, "\u00b0R\u00e9", "20"},
      {"14.7 psig", kAfter, "psig", "14.7", nullptr, true},
      {"0.1 MPa (gauge)", kAfter, "MPa (gauge)", "0.1", nullptr, true},
      {"0.1 MPa (gage)", kAfter, "MPa (gage)", "0.1", nullptr, true},
      {"0.05 MPa (vac)", kAfter, "MPa(g)", "0.05", nullptr, true, "MPa (vac)"},
      {"atu 10", kBefore, "atu", "10", nullptr, true, "atu"},
      {"psf 10", kBefore, "psf", "10", nullptr, false, "psf"},
      {"barrel 10", kBefore, "barrel", "10", nullptr, false, "barrel"},
      // the absolute and gauge marks joined to a pressure, the degree as an
      // "o" or after the scale's letter, water columns
      {"[kPaa]\t100", kBefore, "kPa", "100", nullptr, false, "kPaa"},
      {"kPaa 100", kBefore, "kPa", "100", nullptr, false, "kPaa"},
      {"[mbara] 100", kBefore, "mbar", "100", nullptr, false, "mbara"},
      {"[MPaa]\t0.1", kBefore, "MPa", "0.1"},
      {"[kPag] 100", kBefore, "kPag", "100", nullptr, true, "kPag"},
      {"[MPaG] 100", kBefore, "MPaG", "100", nullptr, true, "MPaG"},
      {"[mH2O] 10", kBefore, "mH2O", "10", nullptr, false, "mH2O"},
      {"[in WC] 10", kBefore, "inWC", "10", nullptr, false, "in WC"},
      {"10 in. water", kAfter, "inWC", "10", nullptr, false, "in. water"},
      {"[oF]\t77", kBefore, "F|\u00b0F", "77", nullptr, false, "oF"},
      {"77 oF", kAfter, "F|\u00b0F", "77", nullptr, false, "oF"},
      {"[C\u00b0] 25", kBefore, "C|\u00b0C", "25", nullptr, false, "C\u00b0"},
      {"25 C\u00b0", kAfter, "C|\u00b0C", "25", nullptr, false, "C\u00b0"},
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

namespace {
// The labels of every number field's unit: the fluid tables' in the four
// unit systems, the psychrometric table's, none.
const char* const kFieldUnits[] = {
    "",          "C",           "K",          "F",           "R",
    "\u00b0C",   "\u00b0F",     "MPa",        "psia",        "m3/kg",
    "dm3/mol",   "ft3/lbm",     "ft3/lbmol",  "kJ/kg",       "kJ/kmol",
    "Btu/lbm",   "Btu/lbmol",   "kJ/kg/K",    "kJ/kmol/K",   "Btu/lbm/R",
    "Btu/lbmol/R", "%",         "kg water/kg dry air",       "lb water/lb dry air",
    "kJ/kg (dry air)",          "Btu/lbm (dry air)",         "kJ/kg/K (dry air)",
    "Btu/lbm/R (dry air)"};

// The reader under a locale (its decimal and group separators), put back
// afterwards.
class PastedNumberLocaleTest : public ::testing::TestWithParam<QLocale> {
 protected:
  void SetUp() override {
    QLocale::setDefault(GetParam());
    SetResultDecimalSeparator(0);  // the locale's
  }
  void TearDown() override {
    QLocale::setDefault(saved);
    SetResultDecimalSeparator(0);
  }
  // The number a text gives, written with a point: "" when refused.
  static std::string Taken(const TPastedNumber& n) {
    if (n.Outcome != TPastedNumber::poNumber) return "";
    return QString(n.Text).replace(QChar::fromLatin1(ResultDecimalSeparator()), u'.').toStdString();
  }
  QLocale saved;
};
}  // namespace

// A pasted text is taken only where it is one number, alone or with the
// field's own unit; everything else beside the number refuses it, named as
// written, the Text empty. Every field's unit, in a point and in two comma
// locales: the number's own forms are taken in every field; each spelling
// of a unit only in the fields of that unit; labels, joined or unknown
// units, a CSV line's separator, bounds and differences in any language
// nowhere (a label read as a name gave "TempF 72.5" as 72.5 °C, "ksc 10" as
// 10 MPa, "T,250" as .250).
TEST_P(PastedNumberLocaleTest, ATextIsTakenOnlyAsTheNumberAloneOrWithTheFieldsOwnUnit) {
  const int locale = GetParam().decimalPoint() == "." ? 0 : GetParam().name() == "de_DE" ? 1 : 2;
  struct Form {
    const char* pasted;
    const char* number[3];  // under C, de_DE, fr_FR; nullptr: refused
  } forms[] = {
      {"25", {"25", "25", "25"}},
      {"-25", {"-25", "-25", "-25"}},
      {"\u221225", {"-25", "-25", "-25"}},
      {"\u2013 40", {"-40", "-40", "-40"}},
      {"+3", {"+3", "+3", "+3"}},
      {"1.5", {"1.5", "1.5", "1.5"}},
      {"1,5", {"1.5", "1.5", "1.5"}},
      {".5", {".5", ".5", ".5"}},
      {"5.", {"5.", "5.", "5."}},
      {"1.000,5", {nullptr, "1000.5", "1000.5"}},
      {"1,000.5", {"1000.5", nullptr, nullptr}},
      {"1.000", {"1.000", nullptr, nullptr}},  // a thousand or one
      {"1,000", {nullptr, "1.000", "1.000"}},
      {"1 000", {"1000", "1000", "1000"}},
      {"1\u202f000,5", {"1000.5", "1000.5", "1000.5"}},
      {"1\u00a0000,5", {"1000.5", "1000.5", "1000.5"}},
      {"1'000.5", {"1000.5", "1000.5", "1000.5"}},
      {"1.5e3", {"1.5e3", "1.5e3", "1.5e3"}},
      {"1,5E+03", {"1.5E+03", "1.5E+03", "1.5E+03"}},
      {"-2.5E-3", {"-2.5E-3", "-2.5E-3", "-2.5E-3"}},
      {"1.5\u00d710\u00b3", {nullptr, nullptr, nullptr}},
      {"25\t", {"25", "25", "25"}},
      {"25\r\n", {"25", "25", "25"}},
      {"  25  ", {"25", "25", "25"}},
      {"\u200f-40\u200e", {"-40", "-40", "-40"}},  // direction marks
      {"\"-40,5\"", {"-40.5", "-40.5", "-40.5"}},  // a CSV file's quoted cell
      {"\u201c25\u201d", {"25", "25", "25"}},
      {"2e", {nullptr, nullptr, nullptr}},
      {"1e999", {nullptr, nullptr, nullptr}},
      {"25 30", {nullptr, nullptr, nullptr}},
      {"0x1A", {nullptr, nullptr, nullptr}},
  };
  struct Unit {
    const char* pasted;
    const char* units;  // the labels of the fields that take it ("|")
    const char* number;
  } units[] = {
      {"25 \u00b0C", "C|\u00b0C", "25"},
      {"25\u00b0C", "C|\u00b0C", "25"},
      {"25 C", "C|\u00b0C", "25"},
      {"25 c", "C|\u00b0C", "25"},
      {"25 deg C", "C|\u00b0C", "25"},
      {"25 \u2103", "C|\u00b0C", "25"},
      {"25 \u00b0\u0421", "C|\u00b0C", "25"},  // a Cyrillic Es
      {"[\u00b0C] 25", "C|\u00b0C", "25"},
      {"\u00b0C\t25", "C|\u00b0C", "25"},
      {"[C] 25", "C|\u00b0C", "25"},
      {"-40 \u00b0F", "F|\u00b0F", "-40"},
      {"(\u00b0F) 77", "F|\u00b0F", "77"},
      {"300 K", "K", "300"},
      {"500 \u00b0R", "R", "500"},
      {"0.1 MPa", "MPa", "0.1"},
      {"0.1 MPa abs", "MPa", "0.1"},
      {"MPa 0.1", "MPa", "0.1"},
      {"14.7 psia", "psia", "14.7"},
      {"14.7 psi(a)", "psia", "14.7"},
      {"PSIA 14.7", "psia", "14.7"},
      {"0.001 m\u00b3/kg", "m3/kg", "0.001"},
      {"[m3/kg] 0.001", "m3/kg", "0.001"},
      {"2.5 L/mol", "dm3/mol", "2.5"},
      {"0.016 ft3/lb", "ft3/lbm", "0.016"},
      {"2675 kJ/kg", "kJ/kg|kJ/kg (dry air)", "2675"},
      {"2675 kJ\u00b7kg\u207b\u00b9", "kJ/kg|kJ/kg (dry air)", "2675"},
      {"25 kJ/kg (dry air)", "kJ/kg (dry air)", "25"},
      {"25 kJ/kg dry air", "kJ/kg (dry air)", "25"},
      {"1075 Btu/lb", "Btu/lbm|Btu/lbm (dry air)", "1075"},
      {"1075 Btu/lb-mol", "Btu/lbmol", "1075"},
      {"2500 kJ/kgmol", "kJ/kmol", "2500"},
      {"6.5 kJ/(kg\u00b7K)", "kJ/kg/K|kJ/kg/K (dry air)", "6.5"},
      {"6.5 kJ/kg K", "kJ/kg/K|kJ/kg/K (dry air)", "6.5"},
      {"6.5 kJ/kgK", "kJ/kg/K|kJ/kg/K (dry air)", "6.5"},
      {"[kJ kg-1 K-1] 6.5", "kJ/kg/K|kJ/kg/K (dry air)", "6.5"},
      {"1.6 Btu/lbm-R", "Btu/lbm/R|Btu/lbm/R (dry air)", "1.6"},
      {"50 %", "%", "50"},
      {"50%RH", "%", "50"},
      {"% 50", "%", "50"},
      {"0.01 kg/kg", "kg water/kg dry air|lb water/lb dry air", "0.01"},
      {"0.01 lb/lb", "kg water/kg dry air|lb water/lb dry air", "0.01"},
      {"0.01 kg water/kg dry air", "kg water/kg dry air|lb water/lb dry air", "0.01"},
      {"0.01 kg water/kg", "kg water/kg dry air|lb water/lb dry air", "0.01"},
      {"25 kJ/kg dry air", "kJ/kg (dry air)", "25"},
  };
  struct Refused {
    const char* pasted;
    const char* beside;  // as the refusal names it
    TPastedNumber::TPlace place;
    TPastedNumber::TOutcome outcome;
  } refused[] = {
      // a unit joined to its label
      {"TempF\t72.5", "TempF", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"tempf\t72.5", "tempf", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"dewptf\t55.4", "dewptf", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"TempK\t300", "TempK", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"Tdew\u00b0F\t55", "Tdew\u00b0F", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"PkPa\t101.3", "PkPa", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"PressurekPa\t101.3", "PressurekPa", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"Pbar\t2.5", "Pbar", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"h_kJkg\t2675", "h_kJkg", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"v_m3kg\t1.694", "v_m3kg", TPastedNumber::plBefore, TPastedNumber::poBeside},
      // a unit no table holds
      {"Pressure ksc\t10", "Pressure ksc", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"ksc 10", "ksc", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"kscg 10", "kscg", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"10 ksc", "ksc", TPastedNumber::plAfter, TPastedNumber::poBeside},
      {"Pressure millibar 1013", "Pressure millibar", TPastedNumber::plBefore,
       TPastedNumber::poBeside},
      {"hectopascal 1013", "hectopascal", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"atmos 1", "atmos", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"Reaumur 20", "Reaumur", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"Druck at 1", "Druck at", TPastedNumber::plBefore, TPastedNumber::poBeside},
      // a CSV line: the comma after a word is its separator
      {"T,250", "T,", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"Temp_C,25", "Temp_C,", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"P,101", "P,", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"TempC,250", "TempC,", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"C,250", "C,", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"250,C", ",C", TPastedNumber::plAfter, TPastedNumber::poBeside},
      // bounds, estimates and differences in any language
      {"hasta 120 \u00b0C", "hasta", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"fino a 120 \u00b0C", "fino a", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"almeno 5 \u00b0C", "almeno", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"mind. 5 \u00b0C", "mind.", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"Salto termico 5 K", "Salto termico", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"~25", "~", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"\u00b10.5", "\u00b1", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"\u2264 25", "\u2264", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"approx. 25", "approx.", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"\u0394T 5", "\u0394T", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"minus 25", "minus", TPastedNumber::plBefore, TPastedNumber::poBeside},
      // labels: a symbol, a heading, a tag, a label's own number
      {"T1\t25", "T1", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"Pevap\t0.2", "Pevap", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"T = 25 \u00b0C", "T =", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"Pressure: 101.325 kPa", "Pressure:", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"v 1.5", "v", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"Point 1 100 \u00b0C", "Point", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"PT-101 250 kPa", "PT-101", TPastedNumber::plBefore, TPastedNumber::poBeside},
      // a dash set apart after a word or a unit: a separator as often as a
      // minus ("°C – 25" gave -25 °C)
      {"T - 25", "T -", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"\u00b0C \u2013 25", "\u00b0C \u2013", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"R134a: -26.1", "R134a:", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"T [\u00b0C] 25", "T [\u00b0C]", TPastedNumber::plBefore, TPastedNumber::poBeside},
      {"\u2022 25", "\u2022", TPastedNumber::plBefore, TPastedNumber::poBeside},
      // text after the number: a remark, a word, a sentence's stop
      {"25 \u00b0C (dew point)", "\u00b0C (dew point)", TPastedNumber::plAfter,
       TPastedNumber::poBeside},
      {"25 foo", "foo", TPastedNumber::plAfter, TPastedNumber::poBeside},
      {"0.1 MPa (not absolute)", "MPa (not absolute)", TPastedNumber::plAfter,
       TPastedNumber::poBeside},
      {"1.5k", "k", TPastedNumber::plAfter, TPastedNumber::poBeside},  // a thousand, or kelvin
      {"25 \u00b0C.", "\u00b0C.", TPastedNumber::plAfter, TPastedNumber::poBeside},
      {"40\"", "\"", TPastedNumber::plAfter, TPastedNumber::poBeside},
      {"10x", "x", TPastedNumber::plAfter, TPastedNumber::poBeside},
      {"h [kJ kg\u22121] 2675 x", "h [kJ kg\u22121]", TPastedNumber::plBefore,
       TPastedNumber::poBeside},  // named as written, its minus too
      // another unit, a unit no field shows
      {"100 kPa", "kPa", TPastedNumber::plAfter, TPastedNumber::poOtherUnit},
      {"760 mm Hg", "mm Hg", TPastedNumber::plAfter, TPastedNumber::poOtherUnit},
      {"(kgf/cm2) 10", "(kgf/cm2)", TPastedNumber::plBefore, TPastedNumber::poOtherUnit},
      {"0.1 MPa (gauge)", "MPa (gauge)", TPastedNumber::plAfter, TPastedNumber::poOtherUnit},
      {"14.7 psig", "psig", TPastedNumber::plAfter, TPastedNumber::poOtherUnit},
      {"1 L/kg", "L/kg", TPastedNumber::plAfter, TPastedNumber::poOtherUnit},
      {"20 \u00b0R\u00e9", "\u00b0R\u00e9", TPastedNumber::plAfter, TPastedNumber::poOtherUnit},
      // a substance the field's unit is not of: another quantity
      {"0.01 kg dry air/kg water", "kg dry air/kg water", TPastedNumber::plAfter,
       TPastedNumber::poOtherUnit},
      // a mass of another substance than the field's: the inverse humidity
      // ratio, an enthalpy per kg water (both were taken as the field's)
      {"100 kg dry air/kg water", "kg dry air/kg water", TPastedNumber::plAfter,
       TPastedNumber::poOtherUnit},
      {"0.01 lb/lb water", "lb/lb water", TPastedNumber::plAfter, TPastedNumber::poOtherUnit},
      {"25 kJ/kg water", "kJ/kg water", TPastedNumber::plAfter, TPastedNumber::poOtherUnit},
  };
  for (const char* label : kFieldUnits) {
    const QString unit = QString::fromUtf8(label);
    for (const Form& f : forms) {
      SCOPED_TRACE(std::string("\"") + f.pasted + "\" into \"" + label + "\"");
      const TPastedNumber n = ReadPastedNumber(QString::fromUtf8(f.pasted), unit);
      EXPECT_EQ(Taken(n), f.number[locale] ? f.number[locale] : "");
    }
    for (const Unit& u : units) {
      SCOPED_TRACE(std::string("\"") + u.pasted + "\" into \"" + label + "\"");
      const TPastedNumber n = ReadPastedNumber(QString::fromUtf8(u.pasted), unit);
      const bool own = QString::fromUtf8(u.units).split(u'|').contains(unit);
      EXPECT_EQ(Taken(n), own ? u.number : "");
      if (!own) {
        EXPECT_TRUE(n.Outcome == TPastedNumber::poOtherUnit ||
                    n.Outcome == TPastedNumber::poBeside)
            << n.Outcome;
        EXPECT_TRUE(n.Text.isEmpty());
      }
    }
    for (const Refused& r : refused) {
      SCOPED_TRACE(std::string("\"") + r.pasted + "\" into \"" + label + "\"");
      const TPastedNumber n = ReadPastedNumber(QString::fromUtf8(r.pasted), unit);
      EXPECT_EQ(n.Outcome, r.outcome);
      EXPECT_EQ(n.Beside.toStdString(), r.beside);
      EXPECT_EQ(n.Place, r.place);
      EXPECT_TRUE(n.Text.isEmpty());
    }
  }
  // A single letter before the number is the field's unit only in
  // brackets: bare, it is as often a quantity's symbol.
  for (const char* bare : {"C 25", "F 77", "K 300", "R 500"}) {
    SCOPED_TRACE(bare);
    for (const char* label : {"C", "F", "K", "R"}) {
      const TPastedNumber n = ReadPastedNumber(bare, label);
      EXPECT_NE(n.Outcome, TPastedNumber::poNumber);
      EXPECT_EQ(n.Beside, QString(bare).left(1));
    }
  }
  // A gauge pressure is told as such in a field of an absolute pressure.
  EXPECT_TRUE(ReadPastedNumber("0.1 MPa (gauge)", "MPa").Gauge);
  EXPECT_TRUE(ReadPastedNumber("14.7 psig", "psia").Gauge);
  EXPECT_FALSE(ReadPastedNumber("100 kPa", "MPa").Gauge);
  // Parentheses around the number alone can mean a negative one.
  EXPECT_EQ(ReadPastedNumber("(40)", "C").Outcome, TPastedNumber::poParenthesised);
  EXPECT_EQ(ReadPastedNumber("(40 \u00b0C)", "C").Outcome, TPastedNumber::poParenthesised);
  EXPECT_EQ(ReadPastedNumber("\u0661\u06623", "C").Outcome, TPastedNumber::poOtherScriptDigits);
}

INSTANTIATE_TEST_SUITE_P(Locales, PastedNumberLocaleTest,
                         ::testing::Values(QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                                           QLocale(QLocale::French, QLocale::France)),
                         [](const ::testing::TestParamInfo<QLocale>& info) {
                           return info.index == 0 ? std::string("C") : info.index == 1
                                                                           ? std::string("de_DE")
                                                                           : std::string("fr_FR");
                         });
