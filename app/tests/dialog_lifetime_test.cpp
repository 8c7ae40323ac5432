// A dialog destroyed while one of its children holds the focus: the child
// that goes last with the focus moves it, and no handler may then reach the
// half-destroyed dialog. The sanitizer build runs this suite (label ubsan),
// where such a reach is a report that stops the run.
#include <memory>

#include "Airfrm.h"
#include "Comprfrm.h"
#include "Gasfrm.h"
#include "Psycfrm.h"
#include "table_fixture.h"

using namespace brimo_test;

namespace {

class DialogLifetime : public FluidTableTest {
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
};

}  // namespace

TEST_F(DialogLifetime, DestroyedWhileAChildHoldsTheFocus) {
  using Make = std::function<std::unique_ptr<TDialogBox>()>;
  // The saturation dialog also with its mixture group open (water at 100 C).
  auto saturation = [this](bool mixture) -> Make {
    return [this, mixture] {
      auto d = std::make_unique<TFluidSatDialog>(nullptr, form->WaterObj.get());
      if (mixture) {
        d->TValue->SetValue(100);
        d->MixtureBtnClick();
      }
      return d;
    };
  };
  const std::pair<const char*, Make> dialogs[] = {
      {"General Properties",
       [this] { return std::make_unique<TFluidPropDialog>(nullptr, form->WaterObj.get()); }},
      {"Saturation Properties", saturation(false)},
      {"Saturation Properties, mixture open", saturation(true)},
      {"Air Properties", [] { return std::make_unique<TAirDialog>(nullptr, nullptr); }},
      {"Ideal Gas Properties", [] { return std::make_unique<TGasDialog>(nullptr, nullptr); }},
      {"Compressibility", [] { return std::make_unique<TComprDialog>(nullptr, nullptr); }},
      {"Compressibility, saturated",
       [] { return std::make_unique<TSatComprDialog>(nullptr, nullptr); }},
      {"Psychrometric Properties",
       [] { return std::make_unique<TPsycDialog>(nullptr, nullptr); }},
  };
  for (const auto& [name, make] : dialogs) {
    // Every child that can hold the focus, one dialog each.
    const int count = int(make()->findChildren<QWidget*>().size());
    int focused = 0;
    for (int i = 0; i < count; ++i) {
      std::unique_ptr<TDialogBox> dlg = make();
      QWidget* child = dlg->findChildren<QWidget*>()[i];
      if (child->focusPolicy() == Qt::NoFocus || !child->isEnabled()) continue;
      SCOPED_TRACE(std::string(name) + ": " + child->metaObject()->className() + " " +
                   child->objectName().toStdString());
      dlg->show();
      QApplication::setActiveWindow(dlg.get());
      ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
      child->setFocus(Qt::OtherFocusReason);
      if (!child->hasFocus()) continue;
      ++focused;
      QPointer<QWidget> alive(child);
      dlg.reset();
      EXPECT_TRUE(alive.isNull());
    }
    EXPECT_GT(focused, 3) << name;
  }
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}
