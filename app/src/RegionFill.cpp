#include "RegionFill.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace brimo {

namespace {

constexpr QRgb kColourBits = 0xFFFFFF;

// Calls put(x, y) for each pixel of the segment from `a` up to, not
// including, `b` that lies in `box`. Step i along the longer axis (n steps)
// puts the pixel at a + i along it and at the rounded a + i * m / n across
// it (m the shorter extent): a function of the ends and i alone, and only
// the steps whose longer coordinate lies in the box are visited.
template <class Put>
void SegmentPixels(Point a, Point b, const QRect& box, Put&& put) {
  const int64_t dx = int64_t(b.X) - a.X, dy = int64_t(b.Y) - a.Y;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);
  const int64_t m = xMajor ? std::llabs(dy) : std::llabs(dx);
  if (n == 0) return;
  const int64_t along0 = xMajor ? a.X : a.Y, across0 = xMajor ? a.Y : a.X;
  const int sAlong = (xMajor ? dx : dy) < 0 ? -1 : 1, sAcross = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const int64_t lo = xMajor ? box.left() : box.top(), hi = xMajor ? box.right() : box.bottom();
  const int64_t acrossLo = xMajor ? box.top() : box.left();
  const int64_t acrossHi = xMajor ? box.bottom() : box.right();
  // the steps whose longer coordinate along0 + sAlong * i lies in [lo, hi]
  int64_t first = sAlong > 0 ? lo - along0 : along0 - hi;
  int64_t last = sAlong > 0 ? hi - along0 : along0 - lo;
  first = std::max<int64_t>(first, 0);
  last = std::min<int64_t>(last, n - 1);
  for (int64_t i = first; i <= last; ++i) {
    const int64_t across = across0 + sAcross * ((2 * i * m + n) / (2 * n));
    if (across < acrossLo || across > acrossHi) continue;
    const int64_t along = along0 + sAlong * i;
    if (xMajor)
      put(static_cast<int>(along), static_cast<int>(across));
    else
      put(static_cast<int>(across), static_cast<int>(along));
  }
}

// Pieces joined by a shared edge pixel: a union-find of piece numbers.
class TPieces {
 public:
  int Add() {
    parent_.push_back(static_cast<int>(parent_.size()));
    return parent_.back();
  }
  int Find(int n) {
    while (parent_[static_cast<size_t>(n)] != n) {
      int& up = parent_[static_cast<size_t>(n)];
      up = parent_[static_cast<size_t>(up)];
      n = up;
    }
    return n;
  }
  void Join(int a, int b) {
    a = Find(a);
    b = Find(b);
    if (a != b) parent_[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
  }
  size_t Count() const { return parent_.size(); }

 private:
  std::vector<int> parent_;
};

struct TSegment {
  Point From, To;
};

// One tile a line may touch: the piece of each of its black pixels (-1 on
// a line), its four edges kept for joining.
struct TLineTile {
  std::vector<int> Piece;  // row by row; emptied unless the part or a seed needs it
  std::vector<int> Top, Bottom, Left, Right;
};

class TTiling {
 public:
  TTiling(int w, int h)
      : w_(w), h_(h), nx_((w + kRegionTile - 1) / kRegionTile),
        ny_((h + kRegionTile - 1) / kRegionTile), segments_(static_cast<size_t>(nx_ * ny_)),
        piece_(static_cast<size_t>(nx_ * ny_), -1), line_(static_cast<size_t>(nx_ * ny_), -1) {}

  QRect Box(int t) const {
    const int x = t % nx_ * kRegionTile, y = t / nx_ * kRegionTile;
    return QRect(x, y, std::min(kRegionTile, w_ - x), std::min(kRegionTile, h_ - y));
  }
  int TileOf(int x, int y) const { return y / kRegionTile * nx_ + x / kRegionTile; }

  // Every tile within a pixel of the segment gets it, in drawing order:
  // the segment is cut into pieces no longer than a tile, each marking the
  // tiles its bounds meet.
  void Mark(size_t s, const TSegment& seg) {
    const double dx = seg.To.X - seg.From.X, dy = seg.To.Y - seg.From.Y;
    const int n = std::max(1, static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy)) /
                                                         kRegionTile)));
    constexpr int kMargin = 1;
    for (int k = 0; k < n; ++k) {
      const double x0 = seg.From.X + dx * k / n, x1 = seg.From.X + dx * (k + 1) / n;
      const double y0 = seg.From.Y + dy * k / n, y1 = seg.From.Y + dy * (k + 1) / n;
      const int l = std::max(0, static_cast<int>(std::floor(std::min(x0, x1))) - kMargin);
      const int r = std::min(w_ - 1, static_cast<int>(std::ceil(std::max(x0, x1))) + kMargin);
      const int t = std::max(0, static_cast<int>(std::floor(std::min(y0, y1))) - kMargin);
      const int b = std::min(h_ - 1, static_cast<int>(std::ceil(std::max(y0, y1))) + kMargin);
      if (l > r || t > b) continue;
      for (int ty = t / kRegionTile; ty <= b / kRegionTile; ++ty)
        for (int tx = l / kRegionTile; tx <= r / kRegionTile; ++tx) {
          std::vector<size_t>& list = segments_[static_cast<size_t>(ty * nx_ + tx)];
          if (list.empty() || list.back() != s) list.push_back(s);
        }
    }
  }

  // Marks the pixels of the tile's segments, numbers its black pieces and
  // keeps its edges.
  void Label(int t, const std::vector<TSegment>& all, TPieces& pieces, bool keepPieces) {
    const QRect box = Box(t);
    const int w = box.width(), h = box.height();
    std::vector<char> onLine(static_cast<size_t>(w * h), 0);
    for (size_t s : segments_[static_cast<size_t>(t)])
      SegmentPixels(all[s].From, all[s].To, box, [&](int x, int y) {
        onLine[static_cast<size_t>((y - box.top()) * w + x - box.left())] = 1;
      });
    TLineTile tile;
    tile.Piece.assign(static_cast<size_t>(w * h), -1);
    auto black = [&](int x, int y) { return !onLine[static_cast<size_t>(y * w + x)]; };
    auto at = [&](int x, int y) -> int& { return tile.Piece[static_cast<size_t>(y * w + x)]; };
    std::vector<Point> stack;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (at(x, y) >= 0 || !black(x, y)) continue;
        const int n = pieces.Add();
        at(x, y) = n;
        stack.push_back({x, y});
        while (!stack.empty()) {
          const Point p = stack.back();
          stack.pop_back();
          const Point next[4] = {{p.X - 1, p.Y}, {p.X + 1, p.Y}, {p.X, p.Y - 1}, {p.X, p.Y + 1}};
          for (const Point& q : next)
            if (q.X >= 0 && q.Y >= 0 && q.X < w && q.Y < h && at(q.X, q.Y) < 0 && black(q.X, q.Y)) {
              at(q.X, q.Y) = n;
              stack.push_back(q);
            }
        }
      }
    for (int x = 0; x < w; ++x) {
      tile.Top.push_back(at(x, 0));
      tile.Bottom.push_back(at(x, h - 1));
    }
    for (int y = 0; y < h; ++y) {
      tile.Left.push_back(at(0, y));
      tile.Right.push_back(at(w - 1, y));
    }
    if (!keepPieces) tile.Piece = {};
    line_[static_cast<size_t>(t)] = static_cast<int>(lines_.size());
    lines_.push_back(std::move(tile));
  }

  void Build(const std::vector<TSegment>& all, const QRect& kept,
             const std::vector<TRegionSeed>& seeds, TPieces& pieces) {
    for (int t = 0; t < nx_ * ny_; ++t) {
      if (segments_[static_cast<size_t>(t)].empty()) {
        piece_[static_cast<size_t>(t)] = pieces.Add();
        continue;
      }
      bool keep = Box(t).intersects(kept);
      for (const TRegionSeed& s : seeds) keep = keep || Box(t).contains(s.At.X, s.At.Y);
      Label(t, all, pieces, keep);
    }
    // Neighbouring tiles' black edge pixels side by side are one region.
    for (int t = 0; t < nx_ * ny_; ++t) {
      const QRect box = Box(t);
      if (t % nx_ + 1 < nx_)
        for (int y = 0; y < box.height(); ++y)
          JoinIfBlack(pieces, Edge(t, &TLineTile::Right, y), Edge(t + 1, &TLineTile::Left, y));
      if (t / nx_ + 1 < ny_)
        for (int x = 0; x < box.width(); ++x)
          JoinIfBlack(pieces, Edge(t, &TLineTile::Bottom, x), Edge(t + nx_, &TLineTile::Top, x));
    }
  }

  // The piece of an area pixel; -1 on a line.
  int PieceAt(int x, int y) const {
    const int t = TileOf(x, y);
    if (line_[static_cast<size_t>(t)] < 0) return piece_[static_cast<size_t>(t)];
    const QRect box = Box(t);
    return lines_[static_cast<size_t>(line_[static_cast<size_t>(t)])]
        .Piece[static_cast<size_t>((y - box.top()) * box.width() + x - box.left())];
  }

 private:
  int Edge(int t, std::vector<int> TLineTile::*side, int k) const {
    const int line = line_[static_cast<size_t>(t)];
    return line < 0 ? piece_[static_cast<size_t>(t)]
                    : (lines_[static_cast<size_t>(line)].*side)[static_cast<size_t>(k)];
  }
  static void JoinIfBlack(TPieces& pieces, int a, int b) {
    if (a >= 0 && b >= 0) pieces.Join(a, b);
  }

  int w_, h_, nx_, ny_;
  std::vector<std::vector<size_t>> segments_;  // per tile, the segments that may touch it
  std::vector<int> piece_;                     // per tile without lines: its one piece
  std::vector<int> line_;                      // per tile with lines: its index in lines_
  std::vector<TLineTile> lines_;
};

}  // namespace

void DrawAreaLines(Bitmap& part, const TAreaLines& lines, TColor color) {
  if (part.Empty()) return;
  const Point origin = part.GetCanvas().Origin();
  QImage& img = part.Image();
  if (img.format() != QImage::Format_RGB32 && img.format() != QImage::Format_ARGB32)
    img = img.convertToFormat(QImage::Format_RGB32);
  const QRect box(origin.X, origin.Y, img.width(), img.height());
  const QRgb rgb = 0xFF000000 | (Color::ToQColor(color).rgb() & kColourBits);
  for (const std::vector<Point>& line : lines)
    for (size_t i = 1; i < line.size(); ++i)
      SegmentPixels(line[i - 1], line[i], box, [&](int x, int y) {
        reinterpret_cast<QRgb*>(img.scanLine(y - origin.Y))[x - origin.X] = rgb;
      });
}

void FillRegions(Bitmap& part, int areaWidth, int areaHeight, const TAreaLines& lines,
                 const std::vector<TRegionSeed>& seeds) {
  if (part.Empty() || areaWidth < 1 || areaHeight < 1) return;
  Canvas& c = part.GetCanvas();
  const Point origin = c.Origin();
  if (origin.X == 0 && origin.Y == 0 && part.Width() >= areaWidth &&
      part.Height() >= areaHeight) {
    // The whole area is kept: the fills themselves.
    for (const TRegionSeed& s : seeds) {
      c.GetBrush().Style = bsSolid;
      c.GetBrush().Color = s.Fill;
      c.FloodFill(s.At.X, s.At.Y, clBlack);
    }
    return;
  }
  std::vector<TSegment> segments;
  TTiling tiling(areaWidth, areaHeight);
  for (const std::vector<Point>& line : lines)
    for (size_t i = 1; i < line.size(); ++i) {
      tiling.Mark(segments.size(), TSegment{line[i - 1], line[i]});
      segments.push_back(TSegment{line[i - 1], line[i]});
    }
  const QRect area(0, 0, areaWidth, areaHeight);
  const QRect kept = QRect(origin.X, origin.Y, part.Width(), part.Height()) & area;
  TPieces pieces;
  tiling.Build(segments, kept, seeds, pieces);

  // Each seed colours its region unless a line or an earlier seed holds it.
  std::vector<std::optional<TColor>> fill(pieces.Count());
  for (const TRegionSeed& s : seeds) {
    if (!area.contains(s.At.X, s.At.Y)) continue;
    const int piece = tiling.PieceAt(s.At.X, s.At.Y);
    if (piece < 0) continue;
    std::optional<TColor>& f = fill[static_cast<size_t>(pieces.Find(piece))];
    if (!f) f = s.Fill;
  }

  QImage& img = part.Image();
  if (img.format() != QImage::Format_RGB32 && img.format() != QImage::Format_ARGB32)
    img = img.convertToFormat(QImage::Format_RGB32);
  for (int y = kept.top(); y <= kept.bottom(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y - origin.Y));
    for (int x = kept.left(); x <= kept.right(); ++x) {
      QRgb& px = row[x - origin.X];
      if ((px & kColourBits) != 0) continue;
      const int piece = tiling.PieceAt(x, y);
      if (piece < 0) continue;
      const std::optional<TColor>& f = fill[static_cast<size_t>(pieces.Find(piece))];
      if (f) px = 0xFF000000 | (Color::ToQColor(*f).rgb() & kColourBits);
    }
  }
}

}  // namespace brimo
