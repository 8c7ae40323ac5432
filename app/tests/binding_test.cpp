// The library binding's floating-point check, and exceptions that reach
// the event loop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <cfenv>

#include "Freons.h"
#include "Main.h"
#include "UnitConv.h"
#include "uExternalCalc.h"

using namespace brimo;

TEST(Binding, FlagsRaiseTheMathErrorOfTheirKind) {
  struct Case {
    int flag;
    const char* message;
  } cases[] = {{FE_INVALID, "Invalid floating point operation"},
               {FE_DIVBYZERO, "Floating point division by zero"},
               {FE_OVERFLOW, "Floating point overflow"}};
  for (const Case& c : cases) {
    ClearMathFlags();
    std::feraiseexcept(c.flag);
    try {
      CheckMathFlags();
      ADD_FAILURE() << c.message;
    } catch (const EMathError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_FALSE(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW));
  }
  // Underflow and inexact results are not errors.
  std::feraiseexcept(FE_UNDERFLOW | FE_INEXACT);
  EXPECT_NO_THROW(CheckMathFlags());
}

TEST(Binding, FlagsLeftBeforeACallAreCleared) {
  std::feraiseexcept(FE_INVALID);
  int32_t job = 1, unit = 1, phase = 0, status = -1;
  double P = 1, v = 0, T = 200, u = 0, h = 0, s = 0, x = 0;
  EXPECT_NO_THROW(lib::STEAMX(job, unit, P, v, T, u, h, s, x, phase, status));
  EXPECT_EQ(status, 0);
}

TEST(Binding, RefusedInputsRaiseNothing) {
  // Refusals come back as statuses, never as exceptions.
  const double nan = std::nan("");
  int32_t job = 1, unit = 1, phase = 0, status = 0, fluid = 6;
  double P = nan, v = 0, T = 20, u = 0, h = 0, s = 0, x = 0;
  EXPECT_NO_THROW(lib::STEAMX(job, unit, P, v, T, u, h, s, x, phase, status));
  EXPECT_NE(status, 0);
  P = -1;
  EXPECT_NO_THROW(lib::FREONX(fluid, job, unit, P, v, T, u, h, s, x, phase, status));
  EXPECT_NE(status, 0);
  fluid = 99;
  P = 1;
  EXPECT_NO_THROW(lib::ARPETX(fluid, job, unit, P, v, T, u, h, s, x, phase, status));
  EXPECT_EQ(phase, 0);
}

namespace {
class Thrower : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw EZeroDivide();
    return QObject::event(e);
  }
};
}  // namespace

TEST(Binding, NoExceptionCrossesTheEventLoop) {
  QStringList shown;
  TApplication::ShowExceptionHook = [&](const QString& m) { shown << m; };
  Thrower t;
  QCoreApplication::postEvent(&t, new QEvent(QEvent::User));
  QCoreApplication::postEvent(&t, new QEvent(QEvent::User));
  bool after = false;
  QTimer::singleShot(0, [&] { after = true; });
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(shown, (QStringList{"Floating point division by zero",
                                "Floating point division by zero"}));
  EXPECT_TRUE(after);  // the loop went on
  TApplication::ShowExceptionHook = nullptr;
}
