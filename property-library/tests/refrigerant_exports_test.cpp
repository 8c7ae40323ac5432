// The shared library exports FREONX by its plain name, and CRITX answers
// for the refrigerant family.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct Library {
  void *handle = dlopen(BRIMO_TABLES_SO, RTLD_NOW | RTLD_LOCAL);
  ~Library() {
    if (handle) dlclose(handle);
  }
};

using FreonFn = void (*)(int32_t *, int32_t *, int32_t *, double *, double *, double *,
                         double *, double *, double *, double *, int32_t *, int32_t *);
using CritFn = void (*)(int32_t *, int32_t *, double *, double *, double *);

}  // namespace

TEST(RefrigerantExports, FreonxAndCritx) {
  Library lib;
  ASSERT_NE(lib.handle, nullptr) << dlerror();
  auto freonx = reinterpret_cast<FreonFn>(dlsym(lib.handle, "FREONX"));
  auto critx = reinterpret_cast<CritFn>(dlsym(lib.handle, "CRITX"));
  ASSERT_NE(freonx, nullptr);
  ASSERT_NE(critx, nullptr);
  for (const char *name : {"freon", "freond", "fpvt", "fsat", "fmph"})
    EXPECT_EQ(dlsym(lib.handle, name), nullptr) << name;

  // R-12 saturated vapour at 0 F.
  int32_t ir = 2, job = 4, unit = 3, phase = -1, status = -1;
  double P = 0, v = 0, T = 0, u = 0, h = 0, s = 0, x = 1;
  freonx(&ir, &job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(phase, 5);
  EXPECT_NEAR(P, 23.849, 0.001);
  job = 9;
  freonx(&ir, &job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
  EXPECT_EQ(status, 4);
  EXPECT_EQ(phase, 0);

  // Prop model 2, refrigerant 1: SI from the English table values.
  int32_t model = 2, fluid = 1;
  double Pc = 0, vc = 0, Tc = 0;
  critx(&model, &fluid, &Pc, &vc, &Tc);
  EXPECT_DOUBLE_EQ(Pc, 639.5 * 0.00689475729318);
  EXPECT_DOUBLE_EQ(vc, 0.028927 * 0.062427961);
  EXPECT_DOUBLE_EQ(Tc, 848.07 / 1.8);
  // A refrigerant number outside 1..12 writes nothing.
  for (int32_t bad : {0, 13}) {
    fluid = bad;
    Pc = vc = Tc = -1;
    critx(&model, &fluid, &Pc, &vc, &Tc);
    EXPECT_EQ(Pc, -1);
    EXPECT_EQ(vc, -1);
    EXPECT_EQ(Tc, -1);
  }
}
