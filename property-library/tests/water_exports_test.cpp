// The shared library exports the water entry points by their plain names and
// keeps its internal routines hidden.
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

}  // namespace

TEST(WaterExports, PlainNamesExportedInternalsHidden) {
  Library lib;
  ASSERT_NE(lib.handle, nullptr) << dlerror();

  using SteamFn = void (*)(int32_t *, int32_t *, double *, double *, double *, double *,
                           double *, double *, double *, int32_t *, int32_t *);
  using CritFn = void (*)(int32_t *, int32_t *, double *, double *, double *);
  auto steamx = reinterpret_cast<SteamFn>(dlsym(lib.handle, "STEAMX"));
  auto critx = reinterpret_cast<CritFn>(dlsym(lib.handle, "CRITX"));
  ASSERT_NE(steamx, nullptr);
  ASSERT_NE(critx, nullptr);

  int32_t job = 4, unit = 1, phase = -1, status = -1;
  double P = 0, v = 0, T = 100, u = 0, h = 0, s = 0, x = 0;
  steamx(&job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(phase, 3);
  EXPECT_NEAR(P, 0.101, 0.001);

  int32_t model = 3, fluid = 1;
  double Pc = 0, vc = 0, Tc = 0;
  critx(&model, &fluid, &Pc, &vc, &Tc);
  EXPECT_EQ(Pc, 22.0893486063217);

  const char *hidden[] = {
      "spvt", "steam", "sponly", "svptc", "crit",
      "_ZN5brimo4spvtERdddS0_S0_S0_S0_S0_S0_S0_",
      "_ZN5brimo5steamEiiRdS0_S0_S0_S0_S0_S0_RiS1_",
      "_ZN5brimo6sponlyEiRdddS0_S0_",
      "_ZN5brimo6tcnvrtERdRKiS2_",
  };
  for (const char *name : hidden) EXPECT_EQ(dlsym(lib.handle, name), nullptr) << name;
}
