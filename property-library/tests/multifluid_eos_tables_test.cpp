// The coefficient tables of the multi-fluid equations against the coefficient
// files they were generated from, the printed telling coefficients and term
// layouts, the fixed states, and the ideal-gas heat capacities against the
// published forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "file_conditions.h"
#include "multifluid_reference.h"
#include "scratch_dir.h"
#include "subs_multifluid_coeffs.h"
#include "subs_multifluid_data.h"
#include "subs_multifluid_ideal.h"
#include "subs_multifluid_solve.h"

using namespace brimo;
using mfref::data;

namespace {

// Exponent l of row i (from 0) as the series' groups give it.
int group_l(const MfSeries &set, int i) {
  int l = 0;
  for (int g = 0; g < set.ngroups; ++g)
    if (i >= set.groups[g].start) l = set.groups[g].l;
  return l;
}

// The committed tables are what the generator writes from the data files.
TEST(MultifluidTables, GeneratorReproducesTables) {
  namespace fc = file_conditions;
  if (fc::RunProgram({"python3", "-c", "pass"}, "").exitCode != 0) GTEST_SKIP() << "no python3";
  const std::string root = BRIMO_LIBRARY_SOURCE;
  const brimo_test::ScratchDir scratch;
  const std::string out = scratch.Path() + "multifluid_coeffs_rerun.cpp";
  const fc::ProgramRun run = fc::RunProgram({"python3", root + "/tools/gen_multifluid_tables.py",
                                             brimo_test::referenceDataPath("multifluid"), out},
                                            "", std::chrono::seconds(300));
  ASSERT_FALSE(run.hung) << "the generator did not end within 300 s";
  ASSERT_EQ(run.exitCode, 0);
  auto slurp = [](const std::string &path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  EXPECT_EQ(slurp(out), slurp(root + "/src/subs_multifluid_coeffs.cpp"));
}

TEST(MultifluidTables, SeriesRowsEqualDataFiles) {
  for (int n = 2; n <= 28; ++n) {
    const auto &terms = data(n)["equation"]["terms"];
    const MfSeries &set = kSeries[n];
    ASSERT_EQ(set.nrows, int(terms.size())) << "fluid " << n;
    for (int i = 0; i < set.nrows; ++i) {
      const auto &r = terms[i];
      EXPECT_EQ(set.rows[i].n, r["n"].get<double>()) << "fluid " << n << " row " << i + 1;
      EXPECT_EQ(set.rows[i].t, r["t"].get<double>()) << "fluid " << n << " row " << i + 1;
      EXPECT_EQ(set.rows[i].d, r["d"].get<double>()) << "fluid " << n << " row " << i + 1;
      EXPECT_EQ(group_l(set, i), r["l"].get<int>()) << "fluid " << n << " row " << i + 1;
    }
  }
}

TEST(MultifluidTables, CarbonDioxideAndAmmoniaEqualDataFiles) {
  const auto &e = data(13)["equation"];
  for (int i = 0; i < 5; ++i) {
    const auto &g = e["gaussian_terms"][i];
    const MfGaussTerm &t = kCo2Gauss[i];
    EXPECT_EQ(t.n, g["n"].get<double>());
    EXPECT_EQ(t.d, g["d"].get<double>());
    EXPECT_EQ(t.t, g["t"].get<double>());
    EXPECT_EQ(t.alpha, g["alpha"].get<double>());
    EXPECT_EQ(t.beta, g["beta"].get<double>());
    EXPECT_EQ(t.gamma, g["gamma"].get<double>());
  }
  for (int i = 0; i < 3; ++i) {
    const auto &g = e["nonanalytic_terms"][i];
    const MfNonAnalyticTerm &t = kCo2NonAnalytic[i];
    EXPECT_EQ(t.n, g["n"].get<double>());
    EXPECT_EQ(t.a, g["a"].get<double>());
    EXPECT_EQ(t.b, g["b"].get<double>());
    EXPECT_EQ(t.betaexp, g["beta"].get<double>());
    EXPECT_EQ(t.A, g["A"].get<double>());
    EXPECT_EQ(t.B, g["B"].get<double>());
    EXPECT_EQ(t.C, g["C"].get<double>());
    EXPECT_EQ(t.D, g["D"].get<double>());
  }
  const auto &c = data(1)["equation"]["coefficients_c_j_i"]["values"];
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 6; ++j)
      EXPECT_EQ(kAmmoniaC[i][j], c[i][j].get<double>()) << "c(" << j << "," << i + 1 << ")";
  // The temperature-only term of the three MBWR-form fluids reuses rows 20-22.
  for (int n : {7, 10, 12}) {
    const auto &tt = data(n)["equation"]["temperature_only_term"];
    EXPECT_EQ(kSeries[n].rows[19].n, tt["c1"].get<double>());
    EXPECT_EQ(kSeries[n].rows[20].n, tt["c2"].get<double>());
    EXPECT_EQ(kSeries[n].rows[21].n, tt["c3"].get<double>());
    EXPECT_EQ(kSeries[n].rows[24].n, kSeries[n].rows[21].n);
  }
}

// A printed value agrees when it is the table's value to the digits printed
// (rounded or cut off: within one unit of the last digit).
void expect_printed(double table, const char *printed, const std::string &what) {
  std::string s = printed;
  const double v = std::strtod(printed, nullptr);
  const auto e = s.find_first_of("eE");
  const int exp10 = e == std::string::npos ? 0 : std::atoi(s.c_str() + e + 1);
  const std::string mant = s.substr(0, e);
  const auto dot = mant.find('.');
  const int decimals = dot == std::string::npos ? 0 : int(mant.size() - dot - 1);
  const double ulp = std::pow(10.0, exp10 - decimals) * (1 + 1e-9);
  EXPECT_NEAR(table, v, ulp) << what << " printed " << printed;
}

TEST(MultifluidTables, TellingCoefficients) {
  struct Telling {
    int fluid, row;
    const char *n;
  };
  const Telling cases[] = {
      {5, 1, "0.3983768749"},
      {5, 32, "-0.01011251078"},
      {3, 1, "0.38443609966"},
      {3, 32, "-0.0042934062825"},
      {8, 1, "0.4621543056"},
      {8, 32, "-0.0067502836903"},
      {25, 1, "0.87641"},
      {25, 12, "0.0074154"},
      {28, 1, "0.90554"},
      {28, 12, "0.016329"},
      {21, 1, "1.2904"},
      {21, 12, "-0.022952"},
      {27, 1, "0.93061"},
      {27, 12, "-0.016523"},
      {24, 1, "-5.24578394"},
      {24, 7, "0.370573369"},
      {24, 14, "0.0806830693"},
      {17, 1, "0.987252"},
      {17, 21, "-0.00482049"},
      {18, 1, "6.10984"},
      {18, 22, "0.0161382"},
      {19, 1, "6.24982"},
      {19, 22, "0.0170451"},
      {20, 1, "1.0588"},
      {20, 21, "-0.00361575"},
      {2, 1, "0.05586817"},
      {2, 2, "0.498223"},
      {2, 21, "-0.0001285458"},
      {14, 1, "-0.04877002"},
      {14, 19, "-0.005504323"},
      {11, 1, "0.355226"},
      {11, 19, "0.0002679087"},
      {15, 1, "0.1243922"},
      {15, 18, "0.01260026"},
      {16, 1, "7.7736443"},
      {16, 17, "0.0049080492"},
      {4, 1, "0.9499541827"},
      {4, 28, "-0.0105447491"},
      {6, 1, "0.7918675715"},
      {6, 28, "-0.001481241783"},
      {22, 1, "3.532653449"},
      {22, 29, "-1.75235256e-07"},
      {9, 1, "3.248937034"},
      {9, 33, "5.913513541"},
      {9, 34, "-38.0037013"},
      {9, 35, "96.9194057"},
      {9, 36, "-122.6256839"},
      {9, 37, "77.02379476"},
      {9, 38, "-19.22684672"},
      {9, 41, "-0.0745015231"},
      {23, 1, "11.4008942201"},
      {23, 2, "-39.5227128302"},
      {23, 23, "0.000972795913095"},
      {7, 1, "-0.1686446386"},
      {7, 2, "3.6919559346"},
      {7, 20, "0.796570885105"},
      {7, 21, "0.00075079553181"},
      {7, 22, "-0.00015086183025"},
      {7, 37, "-0.00030191496423"},
      {10, 1, "0.606936720404"},
      {10, 2, "0.902940140391"},
      {10, 20, "-10.0236875963"},
      {10, 21, "0.0184654870697"},
      {10, 22, "-0.00159580392238"},
      {10, 37, "-0.000468081343881"},
      {12, 1, "-0.284379431451"},
      {12, 2, "5.93928110321"},
      {12, 20, "10.0242646095"},
      {12, 21, "0.280607659356"},
      {12, 22, "-0.0206814520515"},
      {12, 37, "0.000364410395354"},
      {13, 1, "0.388568232032"},
      {13, 2, "2.93854759427"},
      {13, 34, "-0.000303351180556"},
  };
  for (const Telling &c : cases)
    expect_printed(kSeries[c.fluid].rows[c.row - 1].n, c.n,
                   "fluid " + std::to_string(c.fluid) + " n(" + std::to_string(c.row) + ")");
  const char *gauss[5] = {"-213.654886883", "26641.5691493", "-24027.2122046", "-283.41603424",
                          "212.472844002"};
  for (int i = 0; i < 5; ++i) expect_printed(kCo2Gauss[i].n, gauss[i], "CO2 Gaussian");
  const char *na[3] = {"-0.666422765408", "0.726086323499", "0.0550686686128"};
  for (int i = 0; i < 3; ++i) expect_printed(kCo2NonAnalytic[i].n, na[i], "CO2 non-analytic");
  expect_printed(kAmmoniaC[0][0], "-6.45302230405", "ammonia c(0,1)");
  expect_printed(kAmmoniaC[1][1], "14.3569200056", "ammonia c(1,2)");
  expect_printed(kAmmoniaC[4][0], "-66.9228588202", "ammonia c(0,5)");
  expect_printed(kAmmoniaC[8][3], "7668.92867792", "ammonia c(3,9)");
  // Real d: R-152a's row 4 has d = 1.5.
  EXPECT_EQ(kSeries[11].rows[3].d, 1.5);
}

TEST(MultifluidTables, TermLayout) {
  // Polynomial rows, then (first row counted from 1, l) of each exponential group.
  struct Layout {
    int fluid, npoly, nrows;
    std::vector<std::pair<int, int>> groups;
  };
  const Layout cases[] = {
      {2, 8, 21, {{9, 1}, {12, 2}, {18, 3}, {21, 4}}},
      {3, 13, 32, {{14, 2}, {25, 4}}},
      {4, 16, 28, {{17, 2}, {22, 3}, {25, 4}}},
      {5, 13, 32, {{14, 2}, {25, 4}}},
      {6, 15, 28, {{16, 2}, {21, 3}, {26, 4}, {28, 6}}},
      {7, 19, 37, {{20, 2}}},
      {8, 13, 32, {{14, 2}, {25, 4}}},
      {9, 15, 41, {{16, 2}, {26, 3}, {29, 4}, {39, 6}}},
      {10, 19, 37, {{20, 2}}},
      {11, 7, 19, {{8, 1}, {12, 2}, {16, 3}}},
      {12, 19, 37, {{20, 2}}},
      {13, 7, 34, {{8, 1}, {17, 2}, {24, 3}, {27, 4}, {33, 5}, {34, 6}}},
      {14, 8, 19, {{9, 1}, {15, 2}, {17, 3}, {18, 4}}},
      {15, 5, 18, {{6, 1}, {13, 2}, {17, 3}}},
      {16, 5, 17, {{6, 1}, {10, 2}, {15, 3}}},
      {17, 5, 21, {{6, 1}, {12, 2}, {17, 3}}},
      {18, 7, 22, {{8, 1}, {16, 2}, {20, 3}}},
      {19, 7, 22, {{8, 1}, {16, 2}, {20, 3}}},
      {20, 5, 21, {{6, 1}, {14, 2}, {18, 3}}},
      {21, 5, 12, {{6, 1}, {9, 2}, {12, 3}}},
      {22, 18, 29, {{19, 2}, {26, 3}, {27, 4}, {28, 6}}},
      // Ethanol: no l = 1 group, and rows 22-23 carry exp(-delta^4) as in the
      // published equation (with exp(-delta^3) the liquid pressure goes wrong).
      {23, 15, 23, {{16, 2}, {22, 4}}},
      {24, 6, 14, {{7, 1}, {11, 2}, {14, 3}}},
      {25, 6, 12, {{7, 1}, {9, 2}, {11, 3}}},
      {26, 5, 12, {{6, 1}, {9, 2}, {12, 3}}},
      {27, 5, 12, {{6, 1}, {9, 2}, {12, 3}}},
      {28, 6, 12, {{7, 1}, {9, 2}, {11, 3}}},
  };
  for (const Layout &c : cases) {
    const MfSeries &set = kSeries[c.fluid];
    EXPECT_EQ(set.npoly, c.npoly) << "fluid " << c.fluid;
    EXPECT_EQ(set.nrows, c.nrows) << "fluid " << c.fluid;
    ASSERT_EQ(set.ngroups, int(c.groups.size())) << "fluid " << c.fluid;
    for (int g = 0; g < set.ngroups; ++g) {
      EXPECT_EQ(set.groups[g].start + 1, c.groups[g].first) << "fluid " << c.fluid;
      EXPECT_EQ(set.groups[g].l, c.groups[g].second) << "fluid " << c.fluid;
    }
  }
}

TEST(MultifluidTables, FixedStatesMatchEquations) {
  for (int n = 1; n <= 28; ++n) {
    adata(n);
    const auto &e = data(n)["equation"];
    EXPECT_EQ(FIXSTA[kTc], e["Tc_K"].get<double>()) << n;
    EXPECT_EQ(FIXSTA[kVc], e["vc_m3_per_kg"].get<double>()) << n;
    if (n == 1) continue;  // ammonia's equation carries its own R per kg
    EXPECT_EQ(FIXSTA[kRmol], e["R_J_per_mol_K"].get<double>()) << n;
    EXPECT_EQ(mf_unit_class(n), e["unit_class"].get<int>()) << n;
    if (n == 7)  // held in single precision
      EXPECT_NEAR(FIXSTA[kM], e["M_kg_per_kmol"].get<double>(), 1e-8 * 44.098);
    else
      EXPECT_EQ(FIXSTA[kM], e["M_kg_per_kmol"].get<double>()) << n;
    EXPECT_EQ(FIXSTA[kRm], FIXSTA[kRmol] / FIXSTA[kM]) << n;
  }
}

TEST(MultifluidTables, AdataBlocks) {
  adata(13);
  EXPECT_NEAR(FIXSTA[kRm], 0.1889240578, 1e-10);
  EXPECT_EQ(FIXSTA[kPtp], 0.5179499984);
  EXPECT_EQ(CONST[1], 0.0);
  EXPECT_EQ(CONST[2], 1.0);
  EXPECT_EQ(CONST[3], 2.0);
  EXPECT_EQ(CONST[4], 1.0 / 3.0);
  adata(1);
  EXPECT_NEAR(FIXSTA[kRm], 0.4882197923, 1e-10);
  EXPECT_EQ(mf_unit_class(1), 0);
  adata(6);
  expect_printed(FIXSTA[kVmin], "0.0005645111725", "argon vmin");
  adata(7);
  EXPECT_EQ(FIXSTA[kM], 44.09799957);
  expect_printed(FIXSTA[kVmin], "0.00102233555", "propane vmin");
  EXPECT_NEAR(FIXSTA[kVgtp], 4206098843.3228183 / 44.09799957, 1e-6);
  adata(10);
  expect_printed(FIXSTA[kVmin], "0.001079062396", "isobutane vmin");
  adata(5);
  EXPECT_EQ(PVTCID[110], 3.52187677367116);
  EXPECT_NEAR(PVTCID[115], 2239.18105 / 154.581, 1e-14);
  // Each fluid's own lowest temperature, and its equation's saturation
  // pressure there.
  const struct {
    int fluid;
    double Ttp;
  } lowest[] = {{16, 161.34}, {17, 200.0}, {18, 200.0}, {19, 200.0}, {20, 200.0},
                {21, 171.05}, {23, 159.0},  {25, 187.7}, {26, 182.33}, {27, 197.7}};
  for (const auto &c : lowest) {
    ASSERT_TRUE(mf_select(c.fluid));
    EXPECT_EQ(FIXSTA[kTtp], c.Ttp) << c.fluid;
    MfSat sat;
    ASSERT_TRUE(asat(c.fluid, 1, c.Ttp, 0.0, sat)) << c.fluid;
    EXPECT_NEAR(FIXSTA[kPtp], sat.P, 1e-12 * sat.P) << c.fluid;
  }
  // A number outside the table loads nothing: the last fluid stays whole.
  adata(27);
  for (int bad : {0, 29, -3}) {
    adata(bad);
    EXPECT_EQ(FIXSTA[kTc], 430.64);
    EXPECT_EQ(FIXSTA[kRm], 8.314472 / 64.0638);
    EXPECT_EQ(mf_unit_class(bad), -1);
  }
}

// cp0/R of the published form in a data file at T.
double published_cp0r(const mfref::json &p, double T) {
  double c = 0;
  if (p.contains("c0")) {  // cp0/R = c0 + sum c T^p + sum v E(theta/T)
    c = p["c0"].get<double>();
    for (const auto &x : p["power_terms"])
      c += x["c"].get<double>() * std::pow(T, x["p"].get<double>());
    for (const auto &x : p["planck_terms"]) {
      const double y = x["theta_K"].get<double>() / T;
      c += x["v"].get<double>() * y * y * std::exp(y) / std::pow(std::expm1(y), 2);
    }
  } else {  // alpha0 = ln delta + c ln tau + sum a tau^p + sum v ln(1 - exp(-u tau))
    const double tau = p["reducing_temperature_K"].get<double>() / T;
    c = 1 + p["c"].get<double>();
    for (const auto &x : p["power_terms"]) {
      const double pp = x["p"].get<double>();
      c -= x["a"].get<double>() * pp * (pp - 1) * std::pow(tau, pp);
    }
    for (const auto &x : p["planck_terms"]) {
      const double y = x["u"].get<double>() * tau;
      c += x["v"].get<double>() * y * y * std::exp(-y) / std::pow(-std::expm1(-y), 2);
    }
  }
  return c;
}

TEST(MultifluidTables, IdealGasHeatCapacityMatchesPublishedForm) {
  for (int n = 2; n <= 28; ++n) {
    const auto &d = data(n);
    const auto &ig = d["ideal_gas"];
    double tol = -1, Tlo = 0, Thi = 0;
    for (const auto &c : d["checks"]) {
      const std::string what = c["what"];
      const auto at = what.find("ideal-gas cp0/R");
      if (at == std::string::npos) continue;
      tol = c["max_relative_difference"];
      ASSERT_EQ(std::sscanf(what.c_str() + what.rfind(", ") + 2, "%lf-%lf", &Tlo, &Thi), 2) << what;
    }
    ASSERT_GE(tol, 0) << "fluid " << n << ": no recorded cp0 check";
    adata(n);
    // Oxygen's file lists two published heat capacities, its equation's own
    // and Younglove's (1982) that this library uses: the check takes the
    // closer one.  Every other file lists one.
    double worst = INFINITY;
    for (const auto &item : ig.items()) {
      const auto &p = item.value();
      if (!p.is_object() || !p.contains("form")) continue;
      double w = 0;
      for (int k = 0; k <= 60; ++k) {
        const double T = Tlo + (Thi - Tlo) * k / 60.0;
        w = std::max(w, std::abs(acp0r(n, T) / published_cp0r(p, T) - 1));
      }
      worst = std::min(worst, w);
    }
    // The recorded figure is rounded and was found on another temperature
    // grid: allow 5 % over it.
    EXPECT_LE(worst, tol * 1.05 + 1e-13) << "fluid " << n << " (" << d["name"] << ")";
  }
}

}  // namespace
