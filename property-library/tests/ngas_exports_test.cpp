// The shared library exports the gas, air, moist-air and chart routines by
// their plain names, and the fit of the species corrections can be rerun.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "brimo_tables.h"
#include "file_conditions.h"
#include "reference_data.h"
#include "scratch_dir.h"

TEST(GasExports, PlainNamesInSharedLibrary) {
  void *lib = dlopen(BRIMO_TABLES_SO, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  for (const char *name : {"NGASX", "AIRX", "PSYCHROX", "ZMTP_EXPORT", "ZMTPX_EXPORT"})
    EXPECT_NE(dlsym(lib, name), nullptr) << name;
  auto ngasx = reinterpret_cast<decltype(&NGASX)>(dlsym(lib, "NGASX"));
  int32_t species = 1, input = 1, scale = 2, status = -1;
  double T = 298.15, u, h, s0, M, R, Pref;
  ngasx(&species, &input, &scale, &T, &u, &h, &s0, &M, &R, &Pref, &status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(s0, 191.609, 0.001);
  dlclose(lib);
}

namespace {
std::string slurp(const std::string &path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

// The generated correction table is what the fitting script produces from
// the reference tables today.
TEST(GasExports, FitScriptReproducesTable) {
  namespace fc = file_conditions;
  if (fc::RunProgram({"python3", "-c", "pass"}, "").exitCode != 0) GTEST_SKIP() << "no python3";
  const std::string root = BRIMO_LIBRARY_SOURCE;
  const brimo_test::ScratchDir scratch;
  const std::string out = scratch.Path() + "ngas_cheby_rerun.cpp";
  const fc::ProgramRun run = fc::RunProgram(
      {"python3", root + "/tools/fit_ngas_cheby.py",
       brimo_test::referenceDataPath("ideal-gas/janaf-tables.json"), out},
      "", std::chrono::seconds(300));
  ASSERT_FALSE(run.hung) << "the script did not end within 300 s";
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(slurp(out), slurp(root + "/src/ngas_cheby.cpp"));
}
