// Flood fills of an area of which only a part is kept as an image.
//
// A diagram larger than the screens keeps only the part they can show (its
// canvas's origin says where the part lies). Its regions are coloured by
// flood fills from fixed seed points of the whole area; a seed may lie
// outside the part, and a region the part shows in pieces may be joined only
// outside it. FillRegions colours the part's pixels exactly as the fills in
// order would colour the whole area, without keeping the whole area: the
// lines are drawn again tile by tile (kRegionTile pixels square) on the
// tiles they may touch, each such tile's black pixels are taken as runs
// along its rows (or, off the part, its columns where a steep line crosses
// fewer of them) and joined where runs share a place or an edge, and every
// tile no line touches is one black piece. The work off the part grows with
// the lines' pixels and bends, not with the area.
//
// The lines are drawn by DrawAreaLines, whose pixels depend on the
// segments' ends alone: a line drawn by the painter's rasteriser moves by a
// pixel here and there where the image's edge cuts it, so a part would get
// other line pixels, and other regions, than the whole.
//
// Preconditions of FillRegions (not checked): the whole area was black
// before DrawAreaLines drew `lines` on it in a colour other than black, and
// nothing else was drawn; the part lies within the area.
#pragma once
#include <vector>

#include "graphics.h"

namespace brimo {

constexpr int kRegionTile = 128;

struct TRegionSeed {
  Point At;     // a pixel of the whole area
  TColor Fill;  // the colour its black region gets
};

// Polylines in area pixels, drawn in this order.
using TAreaLines = std::vector<std::vector<Point>>;

// Each segment of each polyline from its start pixel up to, not including,
// its end pixel, one pixel per step along its longer axis, the pixel of a
// step the one nearest the exact line (halves rounded towards the end), so
// that any part gets the same pixels as the whole. Drawn on the image at its
// canvas's origin; what lies outside the image is left out.
void DrawAreaLines(Bitmap& part, const TAreaLines& lines, TColor color);

// `part`: the image holding the area's part at its canvas's origin, with
// the lines drawn. Each seed in turn colours the black region holding it,
// as Canvas::FloodFill(At, clBlack) with a solid brush of colour Fill does
// on the whole area; a seed on a line or on a region already coloured
// changes nothing.
void FillRegions(Bitmap& part, int areaWidth, int areaHeight, const TAreaLines& lines,
                 const std::vector<TRegionSeed>& seeds);

}  // namespace brimo
