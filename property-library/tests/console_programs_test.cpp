// The console programs run with scripted answers; their tables are checked
// against reference values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "brimo_tables.h"
#include "file_conditions.h"
#include "reference_data.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Runs `program` with `input` on its standard input; returns what it wrote
// to its standard output. A program still running after 30 s is killed
// (with what it started) and the test fails; exitCode is then -1, as for a
// program that could not be started or ended by a signal.
std::string runWithInput(const std::string &program, const std::string &input, int &exitCode) {
  const file_conditions::ProgramRun run = file_conditions::RunProgram({program}, input);
  if (run.hung) ADD_FAILURE() << program << " did not end within 30 s and was killed";
  exitCode = run.exitCode;
  return run.output;
}

std::string readFile(const std::string &path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// ln K (1 bar) of reaction `reaction` at `T` from the reference data file.
double referenceLnK(const std::string &json, int reaction, double T) {
  const std::string key = "\"reaction\": " + std::to_string(reaction) + ",";
  size_t at = json.find(key);
  if (at == std::string::npos) return NAN;
  at = json.find("\"lnK_1bar_JANAF\"", at);
  const size_t end = json.find("]\n    ]", at);
  while (at != std::string::npos && at < end) {
    at = json.find('[', at + 1);
    if (at == std::string::npos || at > end) break;
    double t = 0, v = 0;
    if (std::sscanf(json.c_str() + at, "[%lf, %lf]", &t, &v) == 2 && std::fabs(t - T) < 1e-9)
      return v;
  }
  return NAN;
}

// The ln K column of every table in the program's output, in order: one
// vector of eight values per table shown.
std::vector<std::vector<double>> lnKTables(const std::string &output) {
  static const char *const kText[8] = {
      "H2 <=> 2H",       "O2 <=> 2O",       "N2 <=> 2N",     "2H2O <=> 2H2+O2",
      "2H2O <=> H2+2OH", "2CO2 <=> 2CO+O2", "N2+O2 <=> 2NO", "N2+2O2 <=> 2NO2"};
  std::vector<std::vector<double>> tables;
  std::istringstream lines(output);
  std::string line;
  std::vector<double> current;
  while (std::getline(lines, line)) {
    const std::string trimmed = line.substr(std::min(line.size(), line.find_first_not_of(' ')));
    const int row = static_cast<int>(current.size());
    if (row < 8 && trimmed.rfind(kText[row], 0) == 0) {
      std::istringstream rest(trimmed.substr(std::string(kText[row]).size()));
      double K = 0, lnK = 0;
      rest >> K >> lnK;
      current.push_back(lnK);
      if (current.size() == 8) {
        tables.push_back(current);
        current.clear();
      }
    }
  }
  return tables;
}

}  // namespace

// The equilibrium constants at the starting 3000 K and at temperatures
// typed in, against the JANAF values of the reference data (the species
// model's corrections are fitted to the same tables).  Under an English
// scale the reference state is 1 atm: ln K is lower by dn ln 1.01325.
TEST(ConsolePrograms, EquilibriumConstants) {
  const std::string json =
      brimo_test::readReferenceText("equilibrium/equilibrium-constants.json");
  int exitCode = -1;
  const std::string output = runWithInput(BRIMO_EQUILIBRIUM_TOOL,
                                          "T\n1000\nT\n5000\nt\n99\n2000\nU\nx\nR\n", exitCode);
  EXPECT_EQ(exitCode, 0);
  const auto tables = lnKTables(output);
  ASSERT_EQ(tables.size(), 5u) << output;
  const double temps[4] = {3000, 1000, 5000, 2000};
  const int dn[8] = {1, 1, 1, 1, 1, 1, 0, -1};
  for (int t = 0; t < 5; ++t) {
    const double T = t < 4 ? temps[t] : 2000.0;
    for (int r = 0; r < 8; ++r) {
      double expected = referenceLnK(json, r + 1, T);
      ASSERT_FALSE(std::isnan(expected)) << "reaction " << r + 1 << " T " << T;
      if (t == 4) expected -= dn[r] * std::log(1.01325);  // table 5 is in R: 1 atm
      EXPECT_NEAR(tables[t][r], expected, 5e-3) << "reaction " << r + 1 << " T " << T;
    }
  }
  // the temperature read is checked against the range, and 2000 K in R
  EXPECT_NE(output.find("enter temperature (100.00 to 6000.00 K)"), std::string::npos);
  EXPECT_NE(output.find("TEMPERATURE = 3600.00 R"), std::string::npos);
}

// An answer that is refused says why before the question is asked again, and
// the next usable answer is taken.
TEST(ConsolePrograms, RefusedAnswersAreExplained) {
  const struct {
    const char *program, *input;
    std::vector<std::string> shown;
  } cases[] = {
      // letters at the units prompt do not mean SI: 2 after them is English
      {BRIMO_MOIST_AIR_TOOL, "N\nN\nSI\n2\n2\n77,50\n0\n",
       {" Please answer 1 (SI) or 2 (english)\n Do you want SI units", "Btu/lbm"}},
      {BRIMO_MOIST_AIR_TOOL, "N\nN\n3\n1\n0\n", {" Please answer 1 (SI) or 2 (english)"}},
      // letters at the job prompt read like a job out of range
      {BRIMO_MOIST_AIR_TOOL, "N\nN\n1\nabc\n2x\n0\n",
       {"Please redo JOB not valid was = abc\n", "Please redo JOB not valid was = 2x\n"}},
      {BRIMO_EQUILIBRIUM_TOOL, "T\nabc\n99999\n12 K\n1000\nX\n",
       {" 'abc' is not a temperature\n enter temperature",
        " 99999 K is outside the range of the tables\n enter temperature",
        " '12 K' is not a temperature", "TEMPERATURE = 1000.00 K"}},
      {BRIMO_EQUILIBRIUM_TOOL, "U\nQ\nC\nX\n",
       {" the unit must be C, K, F or R\n enter temperature unit", "TEMPERATURE = 2726.85 C"}},
  };
  for (const auto &c : cases) {
    int exitCode = -1;
    const std::string output = runWithInput(c.program, c.input, exitCode);
    EXPECT_EQ(exitCode, 0) << c.input;
    for (const auto &text : c.shown)
      EXPECT_NE(output.find(text), std::string::npos) << "input " << c.input << "\n" << output;
  }
}

// The results can be printed to a file: a later P of the same run goes
// after the tables already printed, an existing file can be appended to or
// overwritten.  Runs in turn on one file, with the tables it then holds.
TEST(ConsolePrograms, EquilibriumTableToAFile) {
  const brimo_test::ScratchDir scratch;
  const std::string dir = scratch.Path();
  const std::string name = "eqk_table.txt";
  const std::string program = BRIMO_EQUILIBRIUM_TOOL;
  const struct {
    const char *answers;  // after "P", the file name
    size_t tables;
  } runs[] = {
      {"\nP\n", 2},     // a new file, then a second table after the first
      {"\nA\n", 3},     // appended to
      {"\nO\nP\n", 2}, // overwritten, and the next table after that one
  };
  for (const auto &run : runs) {
    int exitCode = -1;
    runWithInput("/bin/sh", "cd \"" + dir + "\" && \"" + program + "\" <<'EOF'\nP\n" + name +
                                run.answers + "X\nEOF\n",
                 exitCode);
    EXPECT_EQ(exitCode, 0) << run.answers;
    const std::string written = readFile(dir + name);
    EXPECT_EQ(lnKTables(written).size(), run.tables) << run.answers << written;
  }
}

// A table that the file cannot take (a full file system, a file-size limit)
// is not reported written: the program says why, the earlier file keeps its
// bytes (overwritten or appended to), a new one is not left behind, and the
// next P asks for the file again.
TEST(ConsolePrograms, EquilibriumTableNotWrittenSaysWhy) {
  namespace fc = file_conditions;
  const std::string program = BRIMO_EQUILIBRIUM_TOOL;
  const std::string earlier = "an earlier file\nof two lines\n";
  const struct {
    const char *choice;  // the answer to "file exists", none for a new file
    bool exists;
  } choices[] = {{"", false}, {"O\n", true}, {"A\n", true}};
  int full = 0;
  for (const bool limit : {false, true}) {
    for (const auto &c : choices) {
      const brimo_test::ScratchDir scratch;
      fc::Folder place;  // the full file system, or the folder under the limit
      if (!limit && !place.MountTmpfs(64 * 1024)) continue;  // mounting needs the privilege
      const fs::path dir = place.dir;
      // A way out of the full file system for the second table (made while
      // there is room): a short name, as the program takes at most 20
      // characters.
      if (!limit) fs::create_directory_symlink(scratch.Path(), dir / "out");
      if (c.exists) fc::PutFile(dir / "t.txt", earlier);
      if (!limit) {
        fc::FillUp(dir, 0);
        ++full;
      }
      const std::set<std::string> before = fc::Entries(dir);
      const std::string input = scratch.Path() + "input";
      fc::PutFile(input, std::string("P\nt.txt\n") + c.choice +
                             (limit ? "" : "P\nout/t2.txt\n") + "X\n");
      int exitCode = -1;
      const std::string output =
          runWithInput("/bin/sh",
                       "cd \"" + dir.string() + "\" && " + (limit ? "ulimit -f 0 && " : "") +
                           "exec \"" + program + "\" < \"" + input + "\"\n",
                       exitCode);
      const std::string where = std::string(limit ? "file-size limit" : "full file system") +
                                (c.exists ? std::string(", answer ") + c.choice[0] : ", new file");
      EXPECT_EQ(exitCode, 0) << where;
      // The reason may go on (a size limit names itself); the line ends with
      // the earlier file's fate where there is one.
      const std::string said = std::string(" the table was not written: Cannot create file \"t.txt\": ") +
                               (limit ? "File too large" : "No space left on device");
      const size_t at = output.find(said);
      ASSERT_NE(at, std::string::npos) << where << "\n" << output;
      const std::string line = output.substr(at, output.find('\n', at) - at);
      EXPECT_EQ(line.size() >= 36 && line.compare(line.size() - 36, 36, "; the earlier file is kept as it was") == 0,
                c.exists)
          << where << "\n" << line;
      EXPECT_EQ(output.find("table written to t.txt"), std::string::npos) << where;
      if (c.exists)
        EXPECT_EQ(fc::ReadFile(dir / "t.txt"), earlier) << where;
      else
        EXPECT_FALSE(fs::exists(dir / "t.txt")) << where;
      EXPECT_EQ(fc::Entries(dir), before) << where;
      if (!limit) {
        EXPECT_NE(output.find(" table written to out/t2.txt\n"), std::string::npos) << output;
        EXPECT_EQ(lnKTables(readFile(scratch.Path() + "t2.txt")).size(), 1u) << where;
      }
    }
  }
  if (full == 0)
    GTEST_SKIP() << "the full file system rows: mounting a tmpfs is refused here (the "
                    "file-size limit rows ran)";
}

namespace {

// The value printed after "name =" in the n-th state block (0-based).
double printedValue(const std::string &output, const std::string &name, int block) {
  size_t at = std::string::npos;
  for (int b = 0; b <= block; ++b) {
    at = output.find(" " + name, at == std::string::npos ? 0 : at + 1);
    if (at == std::string::npos) return NAN;
  }
  at = output.find('=', at);
  return std::strtod(output.c_str() + at + 1, nullptr);
}

struct Psychro {
  float T = 0, Twet = 0, P = 0, ht = 0, w = 0, phi = 0, Tdew = 0, omf = 0, ha = 0, sa = 0,
        hv = 0, sv = 0, Yv = 0, st = 0, Pv = 0, Pa = 0, Rmix = 0, v = 0;
  int32_t status = -1;
};

Psychro psychrox(int32_t job, int32_t unit, float a, float b, float P) {
  Psychro r;
  r.P = P;
  if (job == 2) {
    r.T = a;
    r.phi = b;
  }
  PSYCHROX(&job, &unit, &r.T, &r.Twet, &r.P, &r.ht, &r.w, &r.phi, &r.Tdew, &r.omf, &r.ha,
           &r.sa, &r.hv, &r.sv, &r.Yv, &r.st, &r.Pv, &r.Pa, &r.Rmix, &r.v, &r.status);
  return r;
}

}  // namespace

// The moist-air program gives the states of the psychrometric export (to the
// digits it prints), in SI and English units, with the chart's enthalpy
// offset or without it; refused input and a bad job are reported.
TEST(ConsolePrograms, MoistAirTable) {
  int exitCode = -1;
  // explanations; chart offset; SI; (T, Phi) twice; a bad job; an error
  const std::string si = runWithInput(BRIMO_MOIST_AIR_TOOL,
                                      "Y\nY\n1\n2\n25,50\n2\n20 100\n12\n2\n20,150\n0\n",
                                      exitCode);
  EXPECT_EQ(exitCode, 0);
  EXPECT_NE(si.find("MOIST AIR PROPERTIES"), std::string::npos);
  EXPECT_NE(si.find("dew-point temperature"), std::string::npos);  // the explanations
  EXPECT_NE(si.find("Please redo JOB not valid was = 12"), std::string::npos);
  EXPECT_NE(si.find("Error in input JOB= 2"), std::string::npos);

  const Psychro ref = psychrox(2, 1, 25.0f, 50.0f, 0.101325f);
  ASSERT_EQ(ref.status, 0);
  const struct {
    const char *name;
    double value, tol;
  } expected[] = {
      {"T    =", ref.T, 1e-4},     {"Twet =", ref.Twet, 1e-3}, {"Tdew =", ref.Tdew, 1e-3},
      {"om   =", ref.w, 1e-6},     {"Phi  =", ref.phi, 1e-3},  {"Yh2o =", ref.Yv, 1e-6},
      {"ht   =", ref.ht, 2e-3},    {"ha   =", ref.ha, 2e-3},   {"hv   =", ref.hv, 2e-3},
      {"St   =", ref.st, 1e-5},    {"Sa   =", ref.sa, 1e-5},   {"Sv   =", ref.sv, 1e-5},
      {"Pt   =", ref.P, 1e-6},     {"Pa   =", ref.Pa, 1e-4},   {"Pv   =", ref.Pv, 1e-4},
      {"Vmix =", ref.v, 1e-5},     {"Rmix =", ref.Rmix, 1e-6}, {"omf  =", ref.omf, 1e-7},
  };
  for (const auto &e : expected)
    EXPECT_NEAR(printedValue(si, e.name, 0), e.value, e.tol) << e.name;
  // saturated air at 20 C and 101.325 kPa: w near the published 0.01475
  EXPECT_NEAR(printedValue(si, "om   =", 1), 0.01475, 0.005 * 0.01475);
  EXPECT_NEAR(printedValue(si, "Twet =", 1), 20.0, 1e-3);

  // without the offset the enthalpies are the air table's: higher by
  // h(-20 C); in English units the same state in F and Btu/lbm
  const std::string raw = runWithInput(BRIMO_MOIST_AIR_TOOL, "N\nN\n2\n2\n77,50\n0\n", exitCode);
  const Psychro eng = psychrox(2, 2, 77.0f, 50.0f, 14.69595f);
  ASSERT_EQ(eng.status, 0);
  EXPECT_NEAR(printedValue(raw, "T    =", 0), 77.0, 1e-4);
  EXPECT_NEAR(printedValue(raw, "om   =", 0), eng.w, 1e-6);
  EXPECT_NEAR(printedValue(raw, "Tdew =", 0), eng.Tdew, 2e-3);
  EXPECT_NEAR(printedValue(raw, "Pt   =", 0), 14.69595, 1e-4);
  const double hoff = (printedValue(raw, "ht   =", 0) - eng.ht) * 2.326;  // kJ/kg
  EXPECT_NEAR(printedValue(raw, "ha   =", 0) - eng.ha, hoff / 2.326, 2e-3);
  EXPECT_GT(hoff, 250.0);  // h of air at -20 C on the air table's datum
}
