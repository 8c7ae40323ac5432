// The unit-wide drawing objects of the grid: the two shared off-screen
// canvases, the twelve small pictures and three cursors (drawn here, at
// their fixed sizes) and the halftone mask. Made on first use, freed at exit.
#include <QBitmap>
#include <QPainter>
#include <cstring>
#include "TSGrid_draw.h"

using brimo::Bitmap;

namespace gridunit {
namespace {

brimo::TtsMemoryCanvas::CanvasFactory& Factory() {
  static brimo::TtsMemoryCanvas::CanvasFactory f;
  return f;
}

// A picture from rows of text: '#' black, anything else the background
// (white, which the pictures use as their transparent colour).
std::unique_ptr<Bitmap> FromRows(std::initializer_list<const char*> rows) {
  int h = int(rows.size()), w = h > 0 ? int(std::strlen(*rows.begin())) : 0;
  auto b = std::make_unique<Bitmap>(w, h);
  int y = 0;
  for (const char* row : rows) {
    for (int x = 0; x < w; ++x)
      b->Image().setPixel(x, y, row[x] == '#' ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    ++y;
  }
  b->SetTransparentColor(brimo::clWhite);
  return b;
}

std::vector<std::unique_ptr<Bitmap>> MakePictures() {
  std::vector<std::unique_ptr<Bitmap>> p(static_cast<size_t>(GridPicture::Count));
  auto at = [&](GridPicture k) -> std::unique_ptr<Bitmap>& { return p[static_cast<size_t>(k)]; };
  at(GridPicture::DotArrowRight) =
      FromRows({"#.....", "##....", "###...", "####..", "#####.", "######", "#####.", "####..",
                "###...", "##....", "#....."});
  at(GridPicture::InsertRow) =
      FromRows({".........", "....#....", "....#....", "....#....", "....#....", "#########",
                "....#....", "....#....", "....#....", "....#....", "........."});
  at(GridPicture::ChangedRow) = FromRows(
      {"...........", "........##.", ".......###.", "......###..", ".....###...", "....###....",
       "...###.....", "..###......", ".##........", ".#.........", "###........"});
  at(GridPicture::ArrowCombo) = FromRows({"#####", ".###.", "..#..", ".....", "....."});
  at(GridPicture::ButDetail) = FromRows({".......", ".......", "#.#.#..", ".......", "......."});
  at(GridPicture::SortUp) =
      FromRows({"............", ".....##.....", ".....##.....", "....####....", "....####....",
                "...######...", "...######...", "..########..", "..########..", ".##########.",
                ".##########.", "............", "............"});
  at(GridPicture::SortDown) =
      FromRows({"............", ".##########.", ".##########.", "..########..", "..########..",
                "...######...", "...######...", "....####....", "....####....", ".....##.....",
                ".....##.....", "............", "............"});
  at(GridPicture::SortBullet) =
      FromRows({"............", "............", "............", "....####....", "...######...",
                "...######...", "...######...", "...######...", "....####....", "............",
                "............", "............", "............"});
  at(GridPicture::SpinUp) = FromRows({"...#...", "..###..", ".#####.", "#######"});
  at(GridPicture::SpinDown) = FromRows({"#######", ".#####.", "..###..", "...#..."});
  at(GridPicture::SpinLeft) = FromRows({"...#", "..##", ".###", "####", ".###", "..##", "...#"});
  at(GridPicture::SpinRight) = FromRows({"#...", "##..", "###.", "####", "###.", "##..", "#..."});
  return p;
}

// A cursor from a polygon in a 32 x 32 cell: black inside, white outline.
QCursor MakeCursor(const QPolygon& shape, int hotX, int hotY) {
  QBitmap fill(32, 32), mask(32, 32);
  fill.fill(Qt::color0);
  mask.fill(Qt::color0);
  {
    QPainter m(&mask);
    m.setPen(QPen(Qt::color1, 3));
    m.setBrush(Qt::color1);
    m.drawPolygon(shape);
  }
  {
    QPainter f(&fill);
    f.setPen(Qt::color1);
    f.setBrush(Qt::color1);
    f.drawPolygon(shape);
  }
  return QCursor(fill, mask, hotX, hotY);
}

}  // namespace

brimo::TtsMemoryCanvas& GridCanvas() {
  static brimo::TtsMemoryCanvas c;
  return c;
}

brimo::TtsMemoryCanvas& EditorCanvas() {
  static brimo::TtsMemoryCanvas c;
  return c;
}

const Bitmap& Picture(GridPicture p) {
  static const std::vector<std::unique_ptr<Bitmap>> pictures = MakePictures();
  return *pictures[static_cast<size_t>(p)];
}

const QCursor& Cursor(GridCursor c) {
  static const QCursor cursors[] = {
      // an arrow pointing up and to the right (selects cell ranges)
      MakeCursor(QPolygon({QPoint(12, 1), QPoint(12, 16), QPoint(8, 12), QPoint(3, 18),
                           QPoint(1, 16), QPoint(6, 10), QPoint(2, 6)}),
                 12, 1),
      // a short arrow pointing right (row bar)
      MakeCursor(QPolygon({QPoint(1, 6), QPoint(9, 6), QPoint(9, 2), QPoint(15, 8), QPoint(9, 14),
                           QPoint(9, 10), QPoint(1, 10)}),
                 15, 8),
      // a short arrow pointing down (headings)
      MakeCursor(QPolygon({QPoint(6, 1), QPoint(10, 1), QPoint(10, 9), QPoint(14, 9), QPoint(8, 15),
                           QPoint(2, 9), QPoint(6, 9)}),
                 8, 15),
  };
  return cursors[static_cast<int>(c)];
}

const Bitmap& HalftoneMask() {
  static const std::unique_ptr<Bitmap> mask = [] {
    auto b = std::make_unique<Bitmap>(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        b->Image().setPixel(x, y, (x + y) % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return b;
  }();
  return *mask;
}

void SetCanvasFactory(brimo::TtsMemoryCanvas::CanvasFactory f) {
  Factory() = f;
  GridCanvas().SetCanvasFactory(f);
  EditorCanvas().SetCanvasFactory(f);
}

std::unique_ptr<brimo::Canvas> MakeCanvas(QImage* image) {
  return Factory() ? Factory()(image) : std::make_unique<brimo::Canvas>(image);
}

}  // namespace gridunit
