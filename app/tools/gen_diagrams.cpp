// Generates the diagram lists of the fluid tables from the property library:
// for every substance the T-s saturation dome, the critical isobar, the P-v
// saturation dome and the axis limits of both diagrams, in English per-mass
// units (Btu/lbm/R, F, ft3/lbm, psia). Run it once after a change of the
// library's real-fluid models:
//
//   gen_diagrams <app/src folder>
//
// It writes Water_diagram.inc, Freons_diagrams.inc and Cryos_diagrams.inc,
// each whole or not at all (a failure is said with its reason, exit 1).
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "brimo_tables.h"
#include "errors.h"
#include "file_size_signal.h"
#include "stream.h"

namespace {

constexpr double kPsia = 0.00689475729318;  // MPa per psia
constexpr double kFt3Lbm = 0.062427961;     // m3/kg per ft3/lbm

struct Pt {
  double x, y;
};

struct Family {
  int routine;  // 0 water, 1 refrigerant routine, 2 multi-fluid routine
  int fluid;
};

struct State {
  bool ok = false;
  double P, v, T, u, h, s, x;
  int phase;
};

// One call in English per-mass units (code 3).
State Call(Family f, int job, double a, double b) {
  State st;
  int32_t j = job, unit = 3, phase = 0, status = 0, fl = f.fluid;
  double P = 0, v = 0, T = 0, u = 0, h = 0, s = 0, x = 0;
  switch (job) {
    case 1: T = a; P = b; break;
    case 2: T = a; v = b; break;
    case 4: T = a; x = b; break;
  }
  if (f.routine == 0)
    STEAMX(&j, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
  else if (f.routine == 1)
    FREONX(&fl, &j, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
  else
    ARPETX(&fl, &j, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
  st.ok = status == 0 && phase != 0 && std::isfinite(s) && std::isfinite(v) && std::isfinite(P);
  st.P = P; st.v = v; st.T = T; st.u = u; st.h = h; st.s = s; st.x = x; st.phase = phase;
  return st;
}

double KtoF(double K) { return (K - 273.15) * 1.8 + 32; }

struct Diagram {
  std::vector<Pt> ts, isobar, pv;
  float ts_lim[4], pv_lim[4];
};

double Floor(double v, double step) { return std::floor(v / step) * step; }
double Ceil(double v, double step) { return std::ceil(v / step) * step; }
// The nearest multiple of `step` at least half a step inside a list's end
// `v`: above it (direction +1) or below it (-1). The end then lies a few
// pixels beyond the plot's edge, so the line crosses the edge's last pixel
// row (a line leaves out its end point).
double Inward(double v, double step, int direction) {
  return direction > 0 ? Ceil(v + step / 2, step) : Floor(v - step / 2, step);
}

// Saturated liquid and vapour at a temperature (F).
bool Saturation(Family f, double TF, State& liq, State& vap) {
  liq = Call(f, 4, TF, 0.0);
  vap = Call(f, 4, TF, 1.0);
  // A temperature outside the saturation line comes back held at its end.
  return liq.ok && vap.ok && vap.v > liq.v && std::fabs(liq.T - TF) < 1e-6 * (TF + 460) &&
         std::fabs(vap.T - TF) < 1e-6 * (TF + 460);
}

Diagram Build(Family f, int model) {
  Diagram d;
  int32_t m = model, fl = f.fluid;
  double Pc, vc, Tc;
  CRITX(&m, &fl, &Pc, &vc, &Tc);
  double TcF = KtoF(Tc), PcPsia = Pc / kPsia, vcFt3 = vc / kFt3Lbm;
  State crit = Call(f, 2, TcF, vcFt3);
  // From 0.55 Tc, or the lowest temperature above it where both saturated
  // states are served.
  double TlowK = 0;
  for (int i = 0; i <= 80; ++i) {
    double K = Tc * (0.55 + 0.005 * i);
    State l, g;
    if (Saturation(f, KtoF(K), l, g)) {
      TlowK = K;
      break;
    }
  }
  const int N = 14;
  std::vector<State> liq, vap;
  double ThighK = Tc * 0.997;
  for (int i = 0; i < N; ++i) {
    double t = std::sin(M_PI / 2 * double(i) / (N - 1));
    double K = TlowK + (ThighK - TlowK) * t;
    State l, g;
    if (Saturation(f, KtoF(K), l, g)) {
      liq.push_back(l);
      vap.push_back(g);
    }
  }
  double sc = crit.ok ? crit.s : 0.5 * (liq.back().s + vap.back().s);
  for (auto& l : liq) d.ts.push_back({l.s, l.T});
  d.ts.push_back({sc, TcF});
  for (auto it = vap.rbegin(); it != vap.rend(); ++it) d.ts.push_back({it->s, it->T});
  for (auto& l : liq) d.pv.push_back({l.v, l.P});
  d.pv.push_back({vcFt3, PcPsia});
  for (auto it = vap.rbegin(); it != vap.rend(); ++it) d.pv.push_back({it->v, it->P});
  // Critical isobar: from the critical point up to 1.6 Tc, or the highest
  // temperature the model serves (a temperature beyond it comes back held
  // at the model's limit).
  d.isobar.push_back({sc, TcF});
  double TtopK = Tc;
  for (int k = 0; k <= 12; ++k) {
    double K = Tc * (1.6 - 0.05 * k);
    State st = Call(f, 1, KtoF(K), PcPsia);
    if (st.ok && std::fabs(st.T - KtoF(K)) < 1e-6 * (KtoF(K) + 460)) {
      TtopK = K;
      break;
    }
  }
  for (int i = 1; i <= 10 && TtopK > Tc; ++i) {
    double K = Tc + (TtopK - Tc) * i / 10.0;
    State st = Call(f, 1, KtoF(K), PcPsia);
    if (!st.ok) break;
    d.isobar.push_back({st.s, st.T});
  }
  double smin = 1e30, smax = -1e30, tmin = 1e30, tmax = -1e30;
  for (auto* list : {&d.ts, &d.isobar})
    for (auto& p : *list) {
      smin = std::min(smin, p.x); smax = std::max(smax, p.x);
      tmin = std::min(tmin, p.y); tmax = std::max(tmax, p.y);
    }
  // The entropy axis is centred on the middle of the dome's foot, where the
  // diagram's fill of the two-phase region starts (the bottom edge's
  // middle); it spans every point of the lists.
  double sstep = ((smax - smin) > 1 ? 0.5 : 0.1) / 10;
  double foot = std::round(0.5 * (d.ts.front().x + d.ts.back().x) / sstep) * sstep;
  double half = Ceil(std::max(foot - smin, smax - foot), sstep);
  d.ts_lim[0] = float(foot - half);
  d.ts_lim[1] = float(foot + half);
  // The dome's two ends reach below the bottom of the diagram and the
  // isobar beyond its top, so that the lines close the regions the diagram
  // fills (the dome, vapour, dense fluid) against the plot's edges.
  d.ts_lim[2] = float(Inward(tmin, 10, +1));
  d.ts_lim[3] = float(Inward(tmax, 10, -1));
  double vmin = 1e30, vmax = 0, pmin = 1e30, pmax = 0;
  for (auto& p : d.pv) {
    vmin = std::min(vmin, p.x); vmax = std::max(vmax, p.x);
    pmin = std::min(pmin, p.y); pmax = std::max(pmax, p.y);
  }
  d.pv_lim[0] = float(std::pow(10.0, std::floor(std::log10(vmin))));
  d.pv_lim[1] = float(std::pow(10.0, std::ceil(std::log10(vmax))));
  // The dome's ends below the bottom edge (a tenth of a decade at most).
  d.pv_lim[2] = float(std::pow(10.0, Inward(std::log10(pmin), 0.1, +1)));
  d.pv_lim[3] = float(std::pow(10.0, std::ceil(std::log10(pmax * 1.5))));
  return d;
}

std::string Num(double v) {
  if (v == 0) v = 0;  // no negative zero
  char b[32];
  std::snprintf(b, sizeof b, "%.6gf", v);
  std::string s = b;
  if (s.find('.') == std::string::npos && s.find('e') == std::string::npos)
    s.insert(s.size() - 1, ".0");
  return s;
}

// Appends printf-style text to o.
void Out(std::string& o, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n > 0) {
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<size_t>(n));
    o += text;
  }
  va_end(again);
}

void WriteList(std::string& o, const std::string& name, const std::vector<Pt>& pts) {
  Out(o, "const TPlotPoint %s[%zu] = {", name.c_str(), pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    if (i % 4 == 0) Out(o, "\n   ");
    Out(o, " {%s, %s},", Num(pts[i].x).c_str(), Num(pts[i].y).c_str());
  }
  Out(o, "\n};\n");
}

// The file's text is made whole first and written through the one
// all-or-nothing writer.
void WriteTable(const std::string& path, const std::string& prefix,
                const std::vector<Diagram>& ds, const std::vector<std::string>& names) {
  std::string o;
  Out(o,
               "// Generated by app/tools/gen_diagrams.cpp from the property library; do not "
               "edit.\n// English per-mass units: s Btu/lbm/R, T F, v ft3/lbm, P psia.\n\n");
  for (size_t i = 0; i < ds.size(); ++i) {
    Out(o, "// %s\n", names[i].c_str());
    std::string k = prefix + std::to_string(i);
    WriteList(o, k + "TsDome", ds[i].ts);
    WriteList(o, k + "TsIsobar", ds[i].isobar);
    WriteList(o, k + "PvDome", ds[i].pv);
  }
  Out(o, "\nconst TDiagramData %sDiagrams[%zu] = {\n", prefix.c_str(), ds.size());
  for (size_t i = 0; i < ds.size(); ++i) {
    std::string k = prefix + std::to_string(i);
    const Diagram& d = ds[i];
    Out(o,
                 "    {%sTsDome, %zu, %sTsIsobar, %zu, %sPvDome, %zu,\n     {%s, %s, %s, %s}, "
                 "{%s, %s, %s, %s}},  // %s\n",
                 k.c_str(), d.ts.size(), k.c_str(), d.isobar.size(), k.c_str(), d.pv.size(),
                 Num(d.ts_lim[0]).c_str(), Num(d.ts_lim[1]).c_str(), Num(d.ts_lim[2]).c_str(),
                 Num(d.ts_lim[3]).c_str(), Num(d.pv_lim[0]).c_str(), Num(d.pv_lim[1]).c_str(),
                 Num(d.pv_lim[2]).c_str(), Num(d.pv_lim[3]).c_str(), names[i].c_str());
  }
  Out(o, "};\n");
  brimo::WriteWholeFile(path, o);
}

// Water's lists keep their published end points and critical point; the
// points between them follow the library's saturation line.
Diagram BuildWater() {
  Family w{0, 0};
  Diagram d;
  const int nl = 9, nv = 10;  // generated liquid and vapour points
  auto Tat = [](int i, int n) { return 40.0 + (700.0 - 40.0) * std::sin(M_PI / 2 * i / (n - 1)); };
  d.ts.push_back({0.0, 32.0});
  for (int i = 0; i < nl; ++i) {
    State l = Call(w, 4, Tat(i, nl), 0.0);
    d.ts.push_back({l.s, l.T});
  }
  d.ts.push_back({1.058, 705.47});
  for (int i = nv - 1; i >= 0; --i) {
    State g = Call(w, 4, Tat(i, nv), 1.0);
    d.ts.push_back({g.s, g.T});
  }
  d.ts.push_back({2.379, -10.0});
  d.isobar.push_back({1.058, 705.47});
  for (int i = 1; i <= 9; ++i) {
    double T = 705.47 + (1510.0 - 705.47) * i / 10.0;
    State st = Call(w, 1, T, 3204.0);
    d.isobar.push_back({st.s, st.T});
  }
  d.isobar.push_back({1.6844, 1510.0});
  const int np = 11;
  d.pv.push_back({0.01737, 0.002});
  for (int i = 0; i < np; ++i) {
    State l = Call(w, 4, Tat(i, np), 0.0);
    d.pv.push_back({l.v, l.P});
  }
  d.pv.push_back({0.05053, 3204.0});
  for (int i = np - 1; i >= 0; --i) {
    State g = Call(w, 4, Tat(i, np), 1.0);
    d.pv.push_back({g.v, g.P});
  }
  d.pv.push_back({26690.0, 0.01});
  float ts[4] = {0, 2.5f, 0, 1500}, pv[4] = {0.01f, 100000, 0.01f, 10000};
  for (int i = 0; i < 4; ++i) { d.ts_lim[i] = ts[i]; d.pv_lim[i] = pv[i]; }
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  brimo::IgnoreFileSizeSignal();  // a write past the limit fails, reported below
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_diagrams <app/src folder>\n");
    return 2;
  }
  try {
    std::string dir = argv[1];
    WriteTable(dir + "/Water_diagram.inc", "kWater", {BuildWater()}, {"Water"});
    // Refrigerant menu order: (routine, number).
    struct Sub { const char* name; int routine; int fluid; };
    const Sub freons[20] = {{"CO2", 2, 13},    {"R-11", 1, 1},   {"R-12", 1, 2},   {"R-13", 1, 3},
                            {"R-14", 1, 4},    {"R-21", 1, 5},   {"R-22", 1, 6},   {"R-23", 1, 7},
                            {"R-113", 1, 8},   {"R-114", 1, 9},  {"R-123", 2, 12}, {"R-134a", 2, 2},
                            {"R-152a", 2, 11}, {"R-404a", 2, 18}, {"R-407c", 2, 20}, {"R-410a", 2, 17},
                            {"R-500", 1, 10},  {"R-502", 1, 11}, {"R-507a", 2, 19}, {"R-C318", 1, 12}};
    std::vector<Diagram> fd;
    std::vector<std::string> fn;
    for (const Sub& s : freons) {
      fd.push_back(Build({s.routine, s.fluid}, s.routine == 1 ? 2 : 1));
      fn.push_back(s.name);
    }
    WriteTable(dir + "/Freons_diagrams.inc", "kFreon", fd, fn);
    // Cryogens without the helium placeholder, which shows ethylene's lists.
    const Sub cryos[10] = {{"Ammonia", 2, 1},   {"Argon", 2, 6},   {"Ethane", 2, 8},
                           {"Ethylene", 2, 9},  {"Iso-Butane", 2, 10}, {"Methane", 2, 3},
                           {"Neon", 2, 22},     {"Nitrogen", 2, 4}, {"Oxygen", 2, 5},
                           {"Propane", 2, 7}};
    std::vector<Diagram> cd;
    std::vector<std::string> cn;
    for (const Sub& s : cryos) {
      cd.push_back(Build({s.routine, s.fluid}, 1));
      cn.push_back(s.name);
    }
    WriteTable(dir + "/Cryos_diagrams.inc", "kCryo", cd, cn);
  } catch (const brimo::EFileError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
