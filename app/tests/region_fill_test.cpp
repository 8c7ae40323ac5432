// Region fills of an area of which only a part is kept: each part must be
// coloured exactly as the same part of the whole area filled by the flood
// fill itself, for lines that cross many tiles, run along tile edges, leave
// one-pixel gaps, close rings off the part, fork and join, and for seeds on
// a line or in a region an earlier seed took.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "RegionFill.h"

using namespace brimo;

namespace {

struct TFillCase {
  std::string Name;
  int Width, Height;
  TAreaLines Lines;
  std::vector<TRegionSeed> Seeds;
};

// The area's part in `box` with the lines drawn and the regions filled.
QImage Paint(const TFillCase& c, const QRect& box) {
  Bitmap image(box.width(), box.height());
  Canvas& canvas = image.GetCanvas();
  canvas.SetOrigin(Point{box.left(), box.top()});
  canvas.GetBrush().Style = bsSolid;
  canvas.GetBrush().Color = clBlack;
  canvas.FillRect(Rect{0, 0, c.Width, c.Height});
  DrawAreaLines(image, c.Lines, clWhite);
  FillRegions(image, c.Width, c.Height, c.Lines, c.Seeds);
  return image.Image().convertToFormat(QImage::Format_RGB32);
}

// Polylines of pseudo-random points (a fixed sequence), some of them long.
TAreaLines Scribbles(int w, int h, int count, int points) {
  uint32_t state = 12345;
  auto next = [&](int n) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<uint32_t>(n));
  };
  TAreaLines lines;
  for (int i = 0; i < count; ++i) {
    std::vector<Point> line;
    for (int k = 0; k < points; ++k) line.push_back({next(w), next(h)});
    lines.push_back(line);
  }
  return lines;
}

TEST(RegionFill, EveryPartIsColouredAsTheWholeArea) {
  const std::vector<TRegionSeed> corners{
      {{0, 0}, clRed},    {{1199, 899}, clTeal}, {{600, 450}, clPurple}, {{1199, 0}, clAqua},
      {{0, 899}, clLime}, {{300, 200}, clBlue},  {{900, 700}, clYellow}};
  const std::vector<TFillCase> cases{
      // A steep line and a shallow one across many tiles, crossing.
      {"crossing", 1200, 900, {{{5, 0}, {1190, 899}}, {{0, 880}, {1199, 3}}}, corners},
      // Lines along the tiles' edges and one pixel within them.
      {"tile edges",
       1200,
       900,
       {{{0, 128}, {1200, 128}},
        {{127, 0}, {127, 900}},
        {{0, 255}, {1200, 255}},
        {{256, 0}, {256, 900}}},
       corners},
      // Two lines one pixel apart at their closest: the gap joins the
      // regions beside them; two lines meeting only at a corner of pixels.
      {"gaps",
       1200,
       900,
       {{{0, 400}, {640, 400}},
        {{642, 400}, {1200, 400}},
        {{600, 0}, {700, 100}},
        {{701, 99}, {800, 0}}},
       corners},
      // A closed ring and a fork, both away from most parts: their inside
      // is joined to nothing else.
      {"ring and fork",
       1200,
       900,
       {{{1000, 600}, {1150, 620}, {1120, 850}, {980, 820}, {1000, 600}},
        {{100, 100}, {400, 300}, {700, 100}},
        {{400, 300}, {400, 899}}},
       {{{1060, 700}, clRed}, {{10, 10}, clTeal}, {{400, 120}, clPurple}, {{800, 800}, clAqua}}},
      // A comb whose teeth are joined only at the far end; a zigzag where
      // one run meets two below it.
      {"comb and zigzag",
       1200,
       900,
       {{{50, 0}, {50, 850}},
        {{150, 899}, {150, 50}},
        {{250, 0}, {250, 850}},
        {{350, 899}, {350, 50}},
        {{500, 300}, {560, 600}, {620, 300}, {680, 600}, {740, 300}}},
       {{{100, 10}, clRed}, {{200, 10}, clTeal}, {{600, 350}, clPurple}, {{600, 700}, clAqua}}},
      // Seeds on a line, outside the area and in a region already taken.
      {"seeds",
       1200,
       900,
       {{{0, 450}, {1200, 450}}},
       {{{600, 450}, clRed},
        {{-5, 10}, clAqua},
        {{5, 10}, clTeal},
        {{900, 20}, clPurple},
        {{9, 899}, clLime}}},
      // Many lines of every slope.
      {"scribbles", 1200, 900, Scribbles(1200, 900, 12, 8), corners},
      // Very wide and very tall areas (one tile row or column and a bit).
      {"wide",
       9000,
       150,
       Scribbles(9000, 150, 6, 20),
       {{{0, 0}, clRed}, {{8999, 149}, clTeal}, {{4500, 75}, clAqua}}},
      {"tall",
       150,
       9000,
       Scribbles(150, 9000, 6, 20),
       {{{0, 0}, clRed}, {{149, 8999}, clTeal}, {{75, 4500}, clAqua}}},
  };
  for (const TFillCase& c : cases) {
    const QRect whole(0, 0, c.Width, c.Height);
    const QImage all = Paint(c, whole);
    int filled = 0;  // pixels of neither the background nor a line
    for (int y = 0; y < all.height(); ++y)
      for (int x = 0; x < all.width(); ++x)
        filled += (all.pixel(x, y) & 0xFFFFFF) != 0 && (all.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(filled, 0) << c.Name;
    const int W = c.Width, H = c.Height;
    const QRect parts[] = {{0, 0, W, 40},        {0, H / 2 - 45, W, 90}, {W / 2 - 30, 0, 60, H},
                           {W - 100, 0, 100, H}, {W - 450, 0, 450, 100}, {W / 3, H / 3, 517, 111},
                           {128, 128, 128, 128}, {127, 127, 2, 2},       {1, 1, W - 2, H - 2}};
    for (const QRect& part : parts) {
      const QRect box = part & whole;
      const QImage got = Paint(c, box), want = all.copy(box);
      int wrong = 0;
      for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) wrong += got.pixel(x, y) != want.pixel(x, y);
      EXPECT_EQ(wrong, 0) << c.Name << ": part at " << box.x() << ", " << box.y() << " "
                          << box.width() << " x " << box.height();
    }
  }
}

}  // namespace
