// The T-s and P-v diagrams of the water, refrigerant and cryogen tables,
// drawn on a plot control from a fluid object's diagram data: the saturation
// dome, the critical isobar (T-s) or critical pressure (P-v), the regions
// flood-filled, the process paths, and the Ctrl+click read-out of a state
// picked on the diagram. The table window places the state marker.
//
// The diagram data are in English per-mass units (s Btu/lbm/R, T F,
// v ft3/lbm, P psia) and are converted to CurrentUnits with the fluid's
// molar mass when drawn; the fluid's states and the process paths are
// already in CurrentUnits and are used as they stand.
#pragma once
#include <string>

#include "Fluidfrm.h"

namespace brimo {

class T2DPlot;
class TFluidObj;
class Bitmap;

enum TFluidDiagram { fdTs, fdPv };

// Colours of the diagram: lines and the regions the fills find from their
// seed points.
struct TDiagramColors {
  static constexpr TColor Lines = clWhite;
  static constexpr TColor TwoPhase = clPurple;   // seed: middle of the bottom edge
  static constexpr TColor Vapour = clRed;        // seed: middle of the right edge
  static constexpr TColor Dense = clTeal;        // seed: top-left corner
  static constexpr TColor Liquid = clAqua;       // P-v only, seed: bottom-left corner
  static constexpr TColor Path = clLime;
};

// Titles, scales, limits and the painter of the fluid's diagram; limits of a
// substance without diagram data are left as they were (its painter then
// draws nothing and the plot area stays black).
void SetFluidDiagram(T2DPlot& plot, TFluidObj& fluid, TFluidDiagram kind);
// The painters: dome and isobar or critical-pressure line in white, then the
// fills. Nothing when the substance lacks any of the data.
void PaintTsDiagram(T2DPlot& plot, TFluidObj& fluid, Bitmap& image);
void PaintPvDiagram(T2DPlot& plot, TFluidObj& fluid, Bitmap& image);
// Every path as a polyline of its 50 points: (s, T) or (v, P).
void DrawProcessPaths(T2DPlot& plot, const TPlotRecArray& paths, TFluidDiagram kind);
// The state at diagram point (x, y) in CurrentUnits computed by the fluid
// (T-s: job 3 from s, T; P-v: job 5 from P, v) as a status-bar text; empty
// when the routine reports a failure or a math error.
std::string DiagramReadout(TFluidObj& fluid, TFluidDiagram kind, double x, double y);

}  // namespace brimo
