// The messages of a failing status, through every dialog that shows one: the
// fluid, air, ideal-gas and psychrometric dialogs each show the same text
// for the same status of their routine, and stay open.
#include <QRadioButton>
#include <QToolButton>

#include "Gasfrm.h"
#include "Psycfrm.h"
#include "table_fixture.h"

using namespace brimo_test;

namespace {

constexpr int kTabAir = 3, kTabGases = 4;

class StatusMessagesTest : public FluidTableTest {
 protected:
  void CalcGasTable() { dynamic_cast<TGasTableForm*>(form->TableWindow)->CalcButton->click(); }
};

TEST_F(StatusMessagesTest, EveryDialogShowsItsRoutinesStatusAlike) {
  Scripted<TWaterObj> water;
  int32_t status = 0;  // what the routine answers
  water.Script = [&status](TStateRec& s, int32_t& st) {
    s.Phase = 2;
    st = status;
  };
  AirCallHook = [&status](TAirRec& a) { a.Status = status; };
  GasCallHook = [&status](TGasRec& g) { g.Status = status; };
  PsychroCallHook = [&status](TPsychroRec& r, int32_t) { r.Status = status; };
  struct Caller {
    const char* name;
    std::function<int()> run;  // the dialog's result
  } callers[] = {
      {"fluid",
       [&] {
         TFluidPropDialog dlg(nullptr, &water);
         dlg.TValue->SetValue(20);
         dlg.PValue->SetValue(1);
         dlg.OKBtnClick();
         return dlg.result();
       }},
      {"air",
       [&] {
         form->MainTabs->setCurrentIndex(kTabAir);
         return PressOk<TAirDialog>([&] { CalcGasTable(); });
       }},
      {"ideal gas",
       [&] {
         form->MainTabs->setCurrentIndex(kTabGases);
         return PressOk<TGasDialog>([&] { CalcGasTable(); });
       }},
      {"psychrometric",
       [&] {
         form->miTablesPsychrometrics->trigger();
         return PressOk<TPsycDialog>(
             [&] { dynamic_cast<TPsychform*>(form->TableWindow)->CalcButtonClick(); },
             [](TPsycDialog& d) {
               d.SetItemIndex(pjTw - 1);
               d.InputTypesClick();
               d.Fields[TPsycDialog::fdT]->setText("20");
               d.Fields[TPsycDialog::fdW]->setText("0.008");
             });
       }},
  };
  struct Case {
    int32_t status;
    QString message;
  } cases[] = {{1, kInvalidInput},  {2, kInvalidInput},  {3, kInvalidInput}, {4, kInvalidInput},
               {-1, kInvalidInput}, {-9999, kInvalidInput}, {-100, kMathError}};
  for (const Caller& caller : callers) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(caller.name) + ", status " + std::to_string(c.status));
      status = c.status;
      messages.clear();
      EXPECT_EQ(caller.run(), 0);
      EXPECT_EQ(messages, QStringList{c.message});
    }
    // Success shows nothing.
    status = 0;
    messages.clear();
    caller.run();
    EXPECT_TRUE(messages.isEmpty()) << caller.name;
  }
}

}  // namespace
