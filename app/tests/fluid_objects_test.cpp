// Fluid objects: states in every unit system, stored states converted
// between systems against fresh calculations, row builders, substance
// selection and diagram data.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <memory>

#include "Cryos.h"
#include "Freons.h"
#include "UnitConv.h"
#include "Water.h"
#include "uExternalCalc.h"

using namespace brimo;

namespace {

struct Subject {
  std::string name;
  std::function<std::unique_ptr<TFluidObj>()> make;
  int model, fluid;  // for the critical constants
};

std::vector<Subject> AllSubjects() {
  std::vector<Subject> out;
  out.push_back({"Water", [] { return std::make_unique<TWaterObj>(); }, 3, 0});
  for (int i = 0; i < 20; ++i)
    out.push_back({FreonTable[i].Name,
                   [i] {
                     auto o = std::make_unique<TFreonObj>();
                     o->SelectSubstance(i);
                     return std::unique_ptr<TFluidObj>(std::move(o));
                   },
                   FreonTable[i].Arpet ? 1 : 2, FreonTable[i].Number});
  for (int i = 0; i < 11; ++i) {
    if (i == 4) continue;  // the helium placeholder computes nothing
    out.push_back({CryoTable[i].Name,
                   [i] {
                     auto o = std::make_unique<TCryoObj>();
                     o->SelectSubstance(i);
                     return std::unique_ptr<TFluidObj>(std::move(o));
                   },
                   1, CryoTable[i].Number});
  }
  return out;
}

struct UnitsGuard {
  uint8_t keep = CurrentUnits;
  ~UnitsGuard() { CurrentUnits = keep; }
};

// Relative agreement with a floor for values that pass through zero
// (enthalpy and entropy reference states).
void ExpectClose(double a, double b, double floor, const std::string& what) {
  EXPECT_LE(std::fabs(a - b), 1e-9 * std::max({std::fabs(a), std::fabs(b), floor})) << what
      << ": " << a << " vs " << b;
}

// A single-phase state computed in unit system 1, then for every system:
// the stored state converted there, and a fresh calculation from the
// converted T and P.
void CheckConversions(TFluidObj& obj, const std::string& name, double TC, double PMPa) {
  UnitsGuard g;
  CurrentUnits = 1;
  TStateRec base;
  base.Job = 1;
  base.T = TC;
  base.P = PMPa;
  int32_t status = -1;
  obj.CalculateState(base, status);
  ASSERT_EQ(status, 0) << name;
  ASSERT_GT(base.Phase, 0) << name << " T=" << TC << " P=" << PMPa;
  ASSERT_EQ(base.Units, 1);
  for (int code = 1; code <= 4; ++code) {
    std::string what = name + " code " + std::to_string(code);
    obj.State = base;
    CurrentUnits = uint8_t(code);
    UpdateStateUnits(obj);
    const TStateRec& conv = obj.State;
    EXPECT_EQ(conv.Units, code);
    TStateRec fresh;
    fresh.Job = 1;
    fresh.T = conv.T;
    fresh.P = conv.P;
    status = -1;
    obj.CalculateState(fresh, status);
    ASSERT_EQ(status, 0) << what;
    ASSERT_EQ(fresh.Phase, base.Phase) << what;
    EXPECT_EQ(fresh.Units, code);
    double energy = std::max(std::fabs(conv.u), std::fabs(conv.h));
    double Tabs = code <= 2 ? conv.T + (code == 1 ? 273.15 : 0) : conv.T + (code == 3 ? 459.67 : 0);
    ExpectClose(fresh.v, conv.v, 0, what + " v");
    ExpectClose(fresh.u, conv.u, energy, what + " u");
    ExpectClose(fresh.h, conv.h, energy, what + " h");
    ExpectClose(fresh.s, conv.s, energy / Tabs, what + " s");
  }
}

double CriticalTemperatureK(const Subject& s, double* PcMPa = nullptr) {
  int32_t model = s.model, fluid = s.fluid;
  double Pc = 0, vc = 0, Tc = 0;
  lib::CRITX(model, fluid, Pc, vc, Tc);
  if (PcMPa) *PcMPa = Pc;
  return Tc;
}

}  // namespace

TEST(FluidObjects, EveryObjectComputesAndConvertsInAllFourSystems) {
  for (const Subject& s : AllSubjects()) {
    auto obj = s.make();
    double Pc = 0;
    double Tc = CriticalTemperatureK(s, &Pc);
    // Superheated vapour at a low pressure and a supercritical state.
    CheckConversions(*obj, s.name + " vapour", 1.15 * Tc - 273.15, 0.05);
    CheckConversions(*obj, s.name + " dense", 1.1 * Tc - 273.15, 1.3 * Pc);
  }
}

TEST(FluidObjects, MolarVolumeIsAVolumeForEveryFamily) {
  // Under the per-mole systems v is the per-mass volume times the molar
  // mass, whichever routine computed it.
  UnitsGuard g;
  for (const Subject& s : AllSubjects()) {
    auto obj = s.make();
    double Tc = CriticalTemperatureK(s);
    TStateRec r1, r2;
    r1.Job = r2.Job = 1;
    r1.T = 1.2 * Tc - 273.15;
    r1.P = 0.1;
    r2.T = 1.2 * Tc;
    r2.P = 0.1;
    int32_t st = 0;
    CurrentUnits = 1;
    obj->CalculateState(r1, st);
    CurrentUnits = 2;
    obj->CalculateState(r2, st);
    long double M = obj->MolecularWeight();
    EXPECT_NEAR(r2.v / (r1.v * double(M)), 1.0, 1e-9) << s.name;
  }
}

TEST(FluidObjects, MolarVolumeAsGivenValue) {
  // Job (T, v) with a molar volume given under code 2 and 4 reproduces the
  // (T, P) state it came from, for water and the multi-fluid family.
  UnitsGuard g;
  TWaterObj water;
  TCryoObj cryo;  // ammonia
  for (TFluidObj* obj : {static_cast<TFluidObj*>(&water), static_cast<TFluidObj*>(&cryo)})
    for (int code : {2, 4}) {
      CurrentUnits = uint8_t(code);
      TStateRec a;
      a.Job = 1;
      a.T = code == 2 ? 700.0 : 1260.0;
      a.P = code == 2 ? 1.0 : 145.0;
      int32_t st = -1;
      obj->CalculateState(a, st);
      ASSERT_EQ(st, 0);
      TStateRec b;
      b.Job = 2;
      b.T = a.T;
      b.v = a.v;
      obj->CalculateState(b, st);
      ASSERT_EQ(st, 0);
      EXPECT_NEAR(b.P / a.P, 1.0, 1e-7) << code;
      EXPECT_NEAR(b.v, a.v, 1e-12 * a.v) << code;
    }
}

TEST(FluidObjects, SaturationStatesThroughTheDome) {
  UnitsGuard g;
  for (const Subject& s : AllSubjects()) {
    auto obj = s.make();
    double Tc = CriticalTemperatureK(s);
    for (int code = 1; code <= 4; ++code) {
      CurrentUnits = uint8_t(code);
      double T = 0.85 * Tc;
      ConvertTemperature(T, 2, code);
      for (double x : {0.0, 0.5, 1.0}) {
        TStateRec r;
        r.Job = 4;
        r.T = T;
        r.x = x;
        int32_t st = -1;
        obj->CalculateState(r, st);
        EXPECT_EQ(st, 0) << s.name;
        EXPECT_EQ(r.Phase, x == 0 ? 3 : x == 1 ? 5 : 4) << s.name << " code " << code;
        EXPECT_GT(r.v, 0) << s.name;
      }
    }
  }
}

TEST(FluidObjects, HeliumPlaceholderIsRefused) {
  UnitsGuard g;
  CurrentUnits = 1;
  TCryoObj o;
  o.SelectSubstance(4);
  TStateRec r;
  r.T = 20;
  r.P = 0.1;
  int32_t st = 0;
  o.CalculateState(r, st);
  EXPECT_NE(st, 0);  // the routine's refusal, though it reports success
  EXPECT_EQ(r.Phase, 0);
  EXPECT_EQ(o.MolecularWeight(), 30.0L);
  const TPlotPoint *a, *b;
  TCryoObj ethylene;
  ethylene.SelectSubstance(3);
  EXPECT_EQ(o.TsSaturationDome(a), ethylene.TsSaturationDome(b));
  EXPECT_EQ(a, b);
}

// The multi-fluid routine reports success on every call and shows a refused
// pair by the phase code 0 alone, every value left as it came in: the
// object reports it with a failing status, as the other routines report
// theirs, for every substance of that routine and in every unit system.
TEST(FluidObjects, MultiFluidRefusalsReportAFailingStatus) {
  UnitsGuard g;
  int checked = 0;
  for (const Subject& s : AllSubjects()) {
    if (s.model != 1) continue;  // the multi-fluid routine's substances
    auto obj = s.make();
    for (int code = 1; code <= 4; ++code) {
      CurrentUnits = uint8_t(code);
      for (int job : {2, 5})
        for (double v : {0.0, -1.0}) {
          SCOPED_TRACE(s.name + " code " + std::to_string(code) + " job " +
                       std::to_string(job) + " v " + std::to_string(v));
          TStateRec r;
          r.Job = job;
          r.T = 300;
          r.P = 1;
          r.v = v;
          r.h = 123;
          r.s = 4.5;
          int32_t st = 0;
          obj->CalculateState(r, st);
          EXPECT_NE(st, 0);
          EXPECT_EQ(r.Phase, 0);
          EXPECT_EQ(r.T, 300);
          EXPECT_EQ(r.P, 1);
          EXPECT_EQ(r.v, v);
          EXPECT_EQ(r.h, 123);
          EXPECT_EQ(r.s, 4.5);
          ++checked;
        }
    }
  }
  EXPECT_EQ(checked, (10 + 8) * 4 * 4);  // ten cryogens, eight refrigerants
}

namespace {
std::unique_ptr<TtsGrid> MakeResultsGrid() {
  auto g = std::make_unique<TtsGrid>();
  g->SetStoreData(true);
  g->SetRows(0);
  g->SetCols(9);
  return g;
}
std::vector<std::string> Row(TtsGrid& g, int r) {
  std::vector<std::string> out;
  for (int c = 1; c <= g.Cols(); ++c) {
    Variant v = g.CellValue(c, r);
    out.push_back(v.IsEmpty() ? "" : v.ToString());
  }
  return out;
}
}  // namespace

TEST(FluidObjects, RowBuilders) {
  UnitsGuard g;
  CurrentUnits = 1;
  auto grid = MakeResultsGrid();
  TWaterObj water;
  TStateRec r;
  r.T = 100;
  r.P = 0.5;  // compressed liquid
  int32_t st = -1;
  water.CalculateState(r, st);
  ASSERT_EQ(st, 0);
  water.State = r;
  water.WriteUnitsRowIfDue(*grid);
  water.WriteResultRow(*grid);
  ASSERT_EQ(grid->Rows(), 2);
  EXPECT_EQ(Row(*grid, 1), (std::vector<std::string>{"", "C", "MPa", "m3/kg", "kJ/kg", "kJ/kg",
                                                     "kJ/kg/K", "", ""}));
  std::vector<std::string> row = Row(*grid, 2);
  EXPECT_EQ(row[0], "1");
  EXPECT_EQ(row[1], "100");
  EXPECT_EQ(row[2], "0.5");
  EXPECT_EQ(row[7], "");  // no quality outside the dome
  EXPECT_EQ(row[8], "Compressed Liquid");

  TFreonObj freon;
  freon.SelectSubstance(0);
  TStateRec m;
  m.Job = 4;
  m.T = 0;
  m.x = 0.25;
  freon.CalculateState(m, st);
  ASSERT_EQ(st, 0);
  freon.State = m;
  freon.WriteResultRow(*grid);
  row = Row(*grid, 3);
  EXPECT_EQ(row[0], "1. CO2");
  EXPECT_EQ(row[7], "0.25");
  EXPECT_EQ(row[8], "Liquid Vapor Mixture");
  freon.State.Phase = -1;  // a negative phase is shown as phase 0
  freon.WriteResultRow(*grid);
  EXPECT_EQ(Row(*grid, 4)[8], "Inappropriate Data Input");
  EXPECT_EQ(Row(*grid, 4)[0], "2. CO2");

  int before = freon.ResultCount;
  freon.WriteSaturationRows(*grid, false);
  EXPECT_EQ(freon.ResultCount, before + 2);
  freon.WriteSaturationRows(*grid, true);
  EXPECT_EQ(freon.ResultCount, before + 5);
  EXPECT_EQ(grid->Rows(), 9);
  EXPECT_EQ(Row(*grid, 5)[7], "0");
  EXPECT_EQ(Row(*grid, 5)[8], "Saturated Liquid");
  EXPECT_EQ(Row(*grid, 6)[8], "Saturated Vapor");
  EXPECT_EQ(Row(*grid, 8)[8], "Liquid Vapor Mixture");
}

TEST(FluidObjects, SubstanceSelectionAndStoredStates) {
  UnitsGuard g;
  TFreonObj f;
  EXPECT_EQ(f.SubstanceIndex(), 1);  // R-11 at creation
  f.HasResult = 1;
  f.SelectSubstance(1);
  EXPECT_EQ(f.HasResult, 1);
  f.SelectSubstance(6);
  EXPECT_EQ(f.HasResult, 0);
  std::string name;
  f.SubstanceName(name);
  EXPECT_EQ(name, "R-22");
  EXPECT_FLOAT_EQ(float(f.CriticalPressure()), 721.8f);
  f.SelectSubstance(19);
  f.SubstanceName(name);
  EXPECT_EQ(name, "R-C318");

  // A record never computed only takes the new code.
  TWaterObj w;
  CurrentUnits = 3;
  UpdateStateUnits(w);
  EXPECT_EQ(w.State.Units, 3);
  EXPECT_EQ(w.State.T, MissingValue);
  EXPECT_EQ(w.State.v, MissingValue);
  // There and back: 1 to 3 to 1.
  CurrentUnits = 1;
  TStateRec r;
  r.T = 200;
  r.P = 1;
  int32_t st = -1;
  w.CalculateState(r, st);
  w.State = r;
  w.State.x = MissingValue;
  CurrentUnits = 3;
  UpdateStateUnits(w);
  EXPECT_NEAR(w.State.T, 392, 1e-9);
  CurrentUnits = 1;
  UpdateStateUnits(w);
  EXPECT_NEAR(w.State.T, 200, 1e-9);
  EXPECT_NEAR(w.State.h / r.h, 1, 1e-12);
  EXPECT_EQ(w.State.x, MissingValue);
  // Equal codes: nothing happens.
  const double T = w.State.T;
  UpdateStateUnits(w);
  EXPECT_EQ(w.State.T, T);

  // Saturation state: Psat once, x untouched.
  w.SatState.Units = 1;
  w.SatState.Psat = 1;
  w.SatState.Tsat = 100;
  w.SatState.hf = 1;
  w.SatState.x = 0.5;
  CurrentUnits = 2;
  UpdateSaturationUnits(w);
  EXPECT_EQ(w.SatState.Psat, 1);
  EXPECT_NEAR(w.SatState.Tsat, 373.15, 1e-12);
  EXPECT_NEAR(w.SatState.hf, 18.01588264609651, 1e-12);
  EXPECT_EQ(w.SatState.x, 0.5);
}

TEST(FluidObjects, DiagramData) {
  TWaterObj w;
  const TPlotPoint* p;
  ASSERT_EQ(w.TsSaturationDome(p), 22);
  EXPECT_FLOAT_EQ(p[0].x, 0);
  EXPECT_FLOAT_EQ(p[0].y, 32);
  EXPECT_FLOAT_EQ(p[10].x, 1.058f);
  EXPECT_FLOAT_EQ(p[10].y, 705.47f);
  EXPECT_FLOAT_EQ(p[21].x, 2.379f);
  EXPECT_FLOAT_EQ(p[21].y, -10);
  ASSERT_EQ(w.TsCriticalIsobar(p), 11);
  EXPECT_FLOAT_EQ(p[10].x, 1.6844f);
  ASSERT_EQ(w.PvSaturationDome(p), 25);
  EXPECT_FLOAT_EQ(p[12].x, 0.05053f);
  EXPECT_FLOAT_EQ(p[24].x, 26690);
  TPlotLimits l;
  ASSERT_TRUE(w.PvPlotLimits(l));
  EXPECT_FLOAT_EQ(l.XMax, 100000);
  EXPECT_EQ(w.CriticalPressure(), 3204.0);

  // Every substance: a dome that rises to its critical point and falls,
  // the isobar from the critical point upwards, s and v inside the limits.
  std::vector<std::unique_ptr<TFluidObj>> objs;
  for (int i = 0; i < 20; ++i) {
    auto f = std::make_unique<TFreonObj>();
    f->SelectSubstance(i);
    objs.push_back(std::move(f));
  }
  for (int i = 0; i < 11; ++i) {
    auto c = std::make_unique<TCryoObj>();
    c->SelectSubstance(i);
    objs.push_back(std::move(c));
  }
  for (auto& o : objs) {
    std::string name;
    o->SubstanceName(name);
    const TPlotPoint *dome, *iso, *pv;
    int nd = o->TsSaturationDome(dome), ni = o->TsCriticalIsobar(iso),
        np = o->PvSaturationDome(pv);
    EXPECT_GE(nd, 7) << name;
    EXPECT_LE(nd, 58) << name;
    EXPECT_GE(ni, 7) << name;
    EXPECT_EQ(np, nd) << name;
    TPlotLimits ts, pvl;
    ASSERT_TRUE(o->TsPlotLimits(ts));
    ASSERT_TRUE(o->PvPlotLimits(pvl));
    int top = nd / 2;
    EXPECT_EQ(dome[top].x, iso[0].x) << name;
    EXPECT_EQ(dome[top].y, iso[0].y) << name;
    for (int i = 0; i < nd; ++i) {
      EXPECT_LE(dome[i].y, dome[top].y) << name;
      EXPECT_GE(dome[i].x, ts.XMin) << name;
      EXPECT_LE(dome[i].x, ts.XMax) << name;
      EXPECT_GE(pv[i].x, pvl.XMin) << name;
      EXPECT_LE(pv[i].x, pvl.XMax) << name;
      EXPECT_LE(pv[i].y, pvl.YMax) << name;
    }
    for (int i = 1; i < ni; ++i) EXPECT_GT(iso[i].y, iso[i - 1].y) << name;
    // The lines close the diagram's regions against its edges: the domes'
    // ends lie below the bottom limit, the isobar ends above the top one,
    // the critical point lies inside.
    EXPECT_LT(dome[0].y, ts.YMin) << name;
    EXPECT_LT(dome[nd - 1].y, ts.YMin) << name;
    EXPECT_GT(iso[ni - 1].y, ts.YMax) << name;
    EXPECT_GT(dome[top].y, ts.YMin) << name;
    EXPECT_LT(pv[0].y, pvl.YMin) << name;
    EXPECT_LT(pv[np - 1].y, pvl.YMin) << name;
    EXPECT_GT(pv[top].y, pvl.YMin) << name;
  }
  // An index outside the table: no lists, no limits.
  TFreonObj bad;
  bad.Index = 200;
  EXPECT_EQ(bad.TsSaturationDome(p), 0);
  EXPECT_FALSE(bad.TsPlotLimits(l));
}

TEST(FluidObjects, DomePointsLieOnTheSaturationLine) {
  // The stored domes are the library's saturated states (English per mass):
  // each point's entropy and volume agree with a fresh saturation call at
  // its temperature. Water's published end points are left out.
  UnitsGuard g;
  CurrentUnits = 3;
  std::vector<std::unique_ptr<TFluidObj>> objs;
  objs.push_back(std::make_unique<TWaterObj>());
  for (int i = 0; i < 20; ++i) {
    auto f = std::make_unique<TFreonObj>();
    f->SelectSubstance(i);
    objs.push_back(std::move(f));
  }
  for (int i = 0; i < 11; ++i) {
    if (i == 4) continue;
    auto c = std::make_unique<TCryoObj>();
    c->SelectSubstance(i);
    objs.push_back(std::move(c));
  }
  for (auto& o : objs) {
    std::string name;
    o->SubstanceName(name);
    const TPlotPoint *ts, *pv;
    int n = o->TsSaturationDome(ts);
    int np = o->PvSaturationDome(pv);
    bool water = name == "Water";
    int top = 0;
    for (int i = 1; i < n; ++i)
      if (ts[i].y > ts[top].y) top = i;
    for (int i = water ? 1 : 0; i < (water ? n - 1 : n); ++i) {
      if (i == top) continue;  // the critical point
      TStateRec r;
      r.Job = 4;
      r.T = ts[i].y;
      r.x = i < top ? 0 : 1;
      int32_t st = -1;
      o->CalculateState(r, st);
      ASSERT_EQ(st, 0) << name << " " << i;
      // The tables hold six significant digits.
      EXPECT_NEAR(r.s, ts[i].x, 1e-4 * std::max(1.0, std::fabs(r.s))) << name << " " << i;
      if (!water && np == n) {
        EXPECT_NEAR(r.v / pv[i].x, 1.0, 1e-4) << name << " " << i;
      }
    }
  }
}
