#include "uFluidDiagram.h"

#include <algorithm>
#include <vector>

#include "Fldobj.h"
#include "Main.h"
#include "RegionFill.h"
#include "UnitConv.h"
#include "uExternalCalc.h"
#include "uGraph.h"

namespace brimo {

namespace {

constexpr int kEnglishMass = 3;  // the unit code of the diagram data

// Diagram data point to plot pixel: x an entropy (T-s) or volume (P-v),
// y a temperature or pressure.
Point PixelOf(T2DPlot& plot, TFluidDiagram kind, const TPlotPoint& p, long double M) {
  double x = p.x, y = p.y;
  if (kind == fdTs) {
    ConvertEntropy(x, kEnglishMass, CurrentUnits, M);
    ConvertTemperature(y, kEnglishMass, CurrentUnits);
  } else {
    ConvertVolume(x, kEnglishMass, CurrentUnits, M);
    ConvertPressure(y, kEnglishMass, CurrentUnits);
  }
  Point px;
  plot.DataToPixel(x, y, px.X, px.Y);
  return px;
}

// The curve in plot pixels, among the lines the fills stop at.
void AddCurve(T2DPlot& plot, TFluidDiagram kind, const TPlotPoint* pts, int count, long double M,
              TAreaLines& lines) {
  std::vector<Point> line;
  line.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) line.push_back(PixelOf(plot, kind, pts[i], M));
  lines.push_back(std::move(line));
}

// Regions shared by both diagrams: under the dome, right of it, top left.
// The image may hold only part of the plot area: FillRegions colours it as
// the fills from these seeds colour the whole area.
std::vector<TRegionSeed> RegionSeeds(int W, int H) {
  return {{{W / 2, H - 3}, TDiagramColors::TwoPhase},
          {{W - 1, H / 2}, TDiagramColors::Vapour},
          {{0, 0}, TDiagramColors::Dense}};
}

}  // namespace

void SetFluidDiagram(T2DPlot& plot, TFluidObj& fluid, TFluidDiagram kind) {
  long double M = fluid.MolecularWeight();
  TPlotLimits l;
  if (kind == fdPv) {
    plot.OnDrawPlot = [&fluid](T2DPlot* p, Bitmap& img) { PaintPvDiagram(*p, fluid, img); };
    plot.SetTitle(ptTitle, "P-V Diagram (Log-Log)");
    plot.SetTitle(ptX, "Specific Volume");
    plot.SetTitle(ptY, "Pressure");
    if (!fluid.PvPlotLimits(l)) {
      plot.SetXScale(psLog);
      plot.SetYScale(psLog);
      return;
    }
    double x0 = l.XMin, x1 = l.XMax, y0 = l.YMin, y1 = l.YMax;
    ConvertVolume(x0, kEnglishMass, CurrentUnits, M);
    ConvertVolume(x1, kEnglishMass, CurrentUnits, M);
    ConvertPressure(y0, kEnglishMass, CurrentUnits);
    ConvertPressure(y1, kEnglishMass, CurrentUnits);
    plot.SetScalesAndLimits(psLog, psLog, x0, x1, y0, y1);
  } else {
    plot.OnDrawPlot = [&fluid](T2DPlot* p, Bitmap& img) { PaintTsDiagram(*p, fluid, img); };
    plot.SetTitle(ptTitle, "T-S Diagram");
    plot.SetTitle(ptX, "Entropy");
    plot.SetTitle(ptY, "Temperature");
    if (!fluid.TsPlotLimits(l)) {
      plot.SetXScale(psLinear);
      plot.SetYScale(psLinear);
      return;
    }
    double x0 = l.XMin, x1 = l.XMax, y0 = l.YMin, y1 = l.YMax;
    ConvertEntropy(x0, kEnglishMass, CurrentUnits, M);
    ConvertEntropy(x1, kEnglishMass, CurrentUnits, M);
    ConvertTemperature(y0, kEnglishMass, CurrentUnits);
    ConvertTemperature(y1, kEnglishMass, CurrentUnits);
    plot.SetScalesAndLimits(psLinear, psLinear, x0, x1, y0, y1);
  }
}

void PaintTsDiagram(T2DPlot& plot, TFluidObj& fluid, Bitmap& image) {
  TPlotLimits l;
  const TPlotPoint *dome = nullptr, *isobar = nullptr;
  if (!fluid.TsPlotLimits(l)) return;
  int domeCount = fluid.TsSaturationDome(dome);
  int isobarCount = fluid.TsCriticalIsobar(isobar);
  if (!dome || domeCount <= 0 || !isobar || isobarCount <= 0 || image.Empty()) return;
  long double M = fluid.MolecularWeight();
  TAreaLines lines;
  AddCurve(plot, fdTs, dome, domeCount, M, lines);
  AddCurve(plot, fdTs, isobar, isobarCount, M, lines);
  DrawAreaLines(image, lines, TDiagramColors::Lines);
  const int W = plot.PlotWidth(), H = plot.PlotHeight();
  FillRegions(image, W, H, lines, RegionSeeds(W, H));
}

void PaintPvDiagram(T2DPlot& plot, TFluidObj& fluid, Bitmap& image) {
  TPlotLimits l;
  const TPlotPoint* dome = nullptr;
  if (!fluid.PvPlotLimits(l)) return;
  int domeCount = fluid.PvSaturationDome(dome);
  if (!dome || domeCount <= 0 || image.Empty()) return;
  long double M = fluid.MolecularWeight();
  TAreaLines lines;
  AddCurve(plot, fdPv, dome, domeCount, M, lines);
  // The critical pressure across the whole width, end pixel included.
  double pc = fluid.CriticalPressure();
  ConvertPressure(pc, kEnglishMass, CurrentUnits);
  int left, right, y;
  plot.DataToPixel(plot.XLowLimit(), pc, left, y);
  plot.DataToPixel(plot.XHighLimit(), pc, right, y);
  lines.push_back({{left, y}, {right + 1, y}});
  DrawAreaLines(image, lines, TDiagramColors::Lines);
  const int W = plot.PlotWidth(), H = plot.PlotHeight();
  std::vector<TRegionSeed> seeds = RegionSeeds(W, H);
  seeds.push_back({{0, H - 1}, TDiagramColors::Liquid});
  FillRegions(image, W, H, lines, seeds);
}

void DrawProcessPaths(T2DPlot& plot, const TPlotRecArray& paths, TFluidDiagram kind) {
  for (const TPlotRec& r : paths) {
    const double* xs = kind == fdPv ? r.v : r.s;
    const double* ys = kind == fdPv ? r.P : r.T;
    plot.MoveToPoint(xs[0], ys[0]);
    for (int i = 1; i < 50; ++i) plot.LineToPoint(TDiagramColors::Path, xs[i], ys[i]);
  }
}

std::string DiagramReadout(TFluidObj& fluid, TFluidDiagram kind, double x, double y) {
  TStateRec rec;
  rec.Units = CurrentUnits;
  if (kind == fdPv) {
    rec.Job = 5;
    rec.P = y;
    rec.v = x;
  } else {
    rec.Job = 3;
    rec.T = y;
    rec.s = x;
  }
  int32_t status = 0;
  try {
    fluid.CalculateState(rec, status);
  } catch (const EMathError&) {
    return std::string();  // a point the equations cannot reach: no values
  }
  if (status != 0) return std::string();
  // A value the routine left missing (the quality of a single-phase state
  // of the multi-fluid family) is shown as an empty field.
  auto field = [](double v, int decimals) {
    return IsMissing(v) ? std::string() : FormatFixed(v, decimals);
  };
  std::string text = "Values:  S = " + field(rec.s, 4) + ";  T = " + field(rec.T, 2) +
                     ";  P = " + field(rec.P, 2) + ";  V = " + field(rec.v, 4) +
                     ";  X = " + field(rec.x, 2);
  if (kind == fdTs) text += ";  Phase = " + std::to_string(rec.Phase);
  return text;
}

}  // namespace brimo
