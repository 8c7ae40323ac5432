#include "RegionFill.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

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
  if (first > last) return;
  // The rounded i * m / n as (2 i m + n) / (2 n), carried from step to step
  // as a quotient and a remainder: the same pixels, no division per pixel.
  const int64_t twoN = 2 * n, twoM = 2 * m;
  int64_t q = (2 * first * m + n) / twoN, r = (2 * first * m + n) % twoN;
  for (int64_t i = first; i <= last; ++i, r += twoM) {
    if (r >= twoN) {  // m <= n: one carry at most
      r -= twoN;
      ++q;
    }
    const int64_t across = across0 + sAcross * q;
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

// One tile a line may touch: its black pixels as runs along each row, each
// run a piece, and its four edges kept for joining.
struct TRun {
  int From, To;  // tile columns, both included
  int Piece;
};
struct TLineTile {
  std::vector<TRun> Runs;       // row by row, left to right
  std::vector<int> RowStart;    // the first run of each row; one more entry at the end
  std::vector<int> Top, Bottom, Left, Right;
  // The piece at (x, y) of the tile; -1 on a line.
  int PieceAt(int x, int y) const {
    const auto first = Runs.begin() + RowStart[static_cast<size_t>(y)];
    const auto last = Runs.begin() + RowStart[static_cast<size_t>(y) + 1];
    const auto r = std::upper_bound(first, last, x, [](int v, const TRun& run) { return v < run.From; });
    return r != first && std::prev(r)->To >= x ? std::prev(r)->Piece : -1;
  }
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

  // Marks the pixels of the tile's segments, joins its black pixels into
  // pieces and keeps its edges. The black pixels are taken as runs along the
  // rows, a run joined to the runs of the row above that share a column:
  // the work grows with the tile's rows and line pixels, not its area, so
  // the long lines of a huge diagram cost little where they lie off the part.
  void Label(int t, const std::vector<TSegment>& all, TPieces& pieces) {
    const QRect box = Box(t);
    const int w = box.width(), h = box.height();
    // Working lists kept from tile to tile, so a tile costs no allocations.
    std::vector<Point>& onLine = onLine_;  // tile pixels
    onLine.clear();
    for (size_t s : segments_[static_cast<size_t>(t)])
      SegmentPixels(all[s].From, all[s].To, box,
                    [&](int x, int y) { onLine.push_back({x - box.left(), y - box.top()}); });
    // The line pixels' columns row by row (a counting sort on the row),
    // each row's sorted.
    std::vector<int>& rowFirst = rowFirst_;
    std::vector<int>& column = column_;
    rowFirst.assign(static_cast<size_t>(h) + 1, 0);
    column.resize(onLine.size());
    for (const Point& p : onLine) ++rowFirst[static_cast<size_t>(p.Y) + 1];
    for (int y = 0; y < h; ++y) rowFirst[static_cast<size_t>(y) + 1] += rowFirst[static_cast<size_t>(y)];
    fillAt_.assign(rowFirst.begin(), rowFirst.end() - 1);
    for (const Point& p : onLine) column[static_cast<size_t>(fillAt_[static_cast<size_t>(p.Y)]++)] = p.X;
    TLineTile tile;
    tile.RowStart.reserve(static_cast<size_t>(h) + 1);
    for (int y = 0; y < h; ++y) {
      tile.RowStart.push_back(static_cast<int>(tile.Runs.size()));
      const auto first = column.begin() + rowFirst[static_cast<size_t>(y)];
      const auto last = column.begin() + rowFirst[static_cast<size_t>(y) + 1];
      std::sort(first, last);
      if (first == last && y > 0 && tile.Runs.size() == static_cast<size_t>(tile.RowStart[static_cast<size_t>(y) - 1]) + 1 &&
          tile.Runs.back().From == 0 && tile.Runs.back().To == w - 1) {
        // A row without line pixels under another: the same piece.
        tile.Runs.push_back(tile.Runs.back());
        continue;
      }
      int x = 0;
      auto addRun = [&](int to) {
        if (to >= x) tile.Runs.push_back({x, to, pieces.Add()});
      };
      for (auto c = first; c != last; ++c) {
        addRun(*c - 1);
        x = std::max(x, *c + 1);
      }
      addRun(w - 1);
    }
    tile.RowStart.push_back(static_cast<int>(tile.Runs.size()));
    // Runs of neighbouring rows that share a column are one piece.
    for (int y = 1; y < h; ++y) {
      int a = tile.RowStart[static_cast<size_t>(y) - 1], b = tile.RowStart[static_cast<size_t>(y)];
      const int aEnd = b, bEnd = tile.RowStart[static_cast<size_t>(y) + 1];
      while (a < aEnd && b < bEnd) {
        const TRun &up = tile.Runs[static_cast<size_t>(a)], &down = tile.Runs[static_cast<size_t>(b)];
        if (up.From <= down.To && down.From <= up.To && up.Piece != down.Piece) pieces.Join(up.Piece, down.Piece);
        if (up.To < down.To)
          ++a;
        else
          ++b;
      }
    }
    for (TRun& run : tile.Runs) run.Piece = pieces.Find(run.Piece);
    // The edges from the runs themselves: the first and last rows run by
    // run, each row's first and last run for the sides.
    auto rowEdge = [&](int y, std::vector<int>& edge) {
      edge.assign(static_cast<size_t>(w), -1);
      for (int r = tile.RowStart[static_cast<size_t>(y)]; r < tile.RowStart[static_cast<size_t>(y) + 1]; ++r) {
        const TRun& run = tile.Runs[static_cast<size_t>(r)];
        std::fill(edge.begin() + run.From, edge.begin() + run.To + 1, run.Piece);
      }
    };
    rowEdge(0, tile.Top);
    rowEdge(h - 1, tile.Bottom);
    tile.Left.assign(static_cast<size_t>(h), -1);
    tile.Right.assign(static_cast<size_t>(h), -1);
    for (int y = 0; y < h; ++y) {
      const int first = tile.RowStart[static_cast<size_t>(y)], end = tile.RowStart[static_cast<size_t>(y) + 1];
      if (first == end) continue;
      const TRun &left = tile.Runs[static_cast<size_t>(first)], &right = tile.Runs[static_cast<size_t>(end) - 1];
      if (left.From == 0) tile.Left[static_cast<size_t>(y)] = left.Piece;
      if (right.To == w - 1) tile.Right[static_cast<size_t>(y)] = right.Piece;
    }
    line_[static_cast<size_t>(t)] = static_cast<int>(lines_.size());
    lines_.push_back(std::move(tile));
  }

  void Build(const std::vector<TSegment>& all, TPieces& pieces) {
    for (int t = 0; t < nx_ * ny_; ++t) {
      if (segments_[static_cast<size_t>(t)].empty()) {
        piece_[static_cast<size_t>(t)] = pieces.Add();
        continue;
      }
      Label(t, all, pieces);
    }
    // Neighbouring tiles' black edge pixels side by side are one region;
    // two tiles no line touches are joined whole.
    for (int t = 0; t < nx_ * ny_; ++t) {
      const QRect box = Box(t);
      auto bothBlack = [&](int u) {
        return line_[static_cast<size_t>(t)] < 0 && line_[static_cast<size_t>(u)] < 0;
      };
      if (t % nx_ + 1 < nx_ && bothBlack(t + 1))
        pieces.Join(piece_[static_cast<size_t>(t)], piece_[static_cast<size_t>(t) + 1]);
      else if (t % nx_ + 1 < nx_)
        JoinAlong(pieces, box.height(), [&](int y) {
          return std::pair(Edge(t, &TLineTile::Right, y), Edge(t + 1, &TLineTile::Left, y));
        });
      if (t / nx_ + 1 < ny_ && bothBlack(t + nx_))
        pieces.Join(piece_[static_cast<size_t>(t)], piece_[static_cast<size_t>(t + nx_)]);
      else if (t / nx_ + 1 < ny_)
        JoinAlong(pieces, box.width(), [&](int x) {
          return std::pair(Edge(t, &TLineTile::Bottom, x), Edge(t + nx_, &TLineTile::Top, x));
        });
    }
  }

  // Calls span(from, to, piece) for the pieces of area row y from column
  // x0 to x1, left to right; the pixels on a line are left out.
  template <class Span>
  void Spans(int y, int x0, int x1, Span&& span) const {
    for (int tx = x0 / kRegionTile; tx <= x1 / kRegionTile; ++tx) {
      const int t = TileOf(tx * kRegionTile, y);
      const QRect box = Box(t);
      const int from = std::max(x0, box.left()), to = std::min(x1, box.right());
      const int line = line_[static_cast<size_t>(t)];
      if (line < 0) {
        span(from, to, piece_[static_cast<size_t>(t)]);
        continue;
      }
      const TLineTile& tile = lines_[static_cast<size_t>(line)];
      const int row = y - box.top();
      for (int r = tile.RowStart[static_cast<size_t>(row)]; r < tile.RowStart[static_cast<size_t>(row) + 1]; ++r) {
        const TRun& run = tile.Runs[static_cast<size_t>(r)];
        const int a = std::max(from, run.From + box.left()), b = std::min(to, run.To + box.left());
        if (a <= b) span(a, b, run.Piece);
      }
    }
  }

  // The piece of an area pixel; -1 on a line.
  int PieceAt(int x, int y) const {
    const int t = TileOf(x, y);
    if (line_[static_cast<size_t>(t)] < 0) return piece_[static_cast<size_t>(t)];
    const QRect box = Box(t);
    return lines_[static_cast<size_t>(line_[static_cast<size_t>(t)])].PieceAt(x - box.left(),
                                                                              y - box.top());
  }

 private:
  int Edge(int t, std::vector<int> TLineTile::*side, int k) const {
    const int line = line_[static_cast<size_t>(t)];
    return line < 0 ? piece_[static_cast<size_t>(t)]
                    : (lines_[static_cast<size_t>(line)].*side)[static_cast<size_t>(k)];
  }
  // Joins the pieces side by side along an edge of n pixels, pair(k) giving
  // those at pixel k; a pair the same as the one before is joined already.
  template <class Pair>
  static void JoinAlong(TPieces& pieces, int n, Pair&& pair) {
    std::pair<int, int> before{-1, -1};
    for (int k = 0; k < n; ++k) {
      const std::pair<int, int> p = pair(k);
      if (p != before && p.first >= 0 && p.second >= 0) pieces.Join(p.first, p.second);
      before = p;
    }
  }

  int w_, h_, nx_, ny_;
  std::vector<std::vector<size_t>> segments_;  // per tile, the segments that may touch it
  std::vector<int> piece_;                     // per tile without lines: its one piece
  std::vector<int> line_;                      // per tile with lines: its index in lines_
  std::vector<TLineTile> lines_;
  std::vector<Point> onLine_;
  std::vector<int> rowFirst_, column_, fillAt_;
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
  tiling.Build(segments, pieces);

  // Each seed colours its region unless a line or an earlier seed holds it.
  std::vector<std::optional<QRgb>> fill(pieces.Count());
  for (const TRegionSeed& s : seeds) {
    if (!area.contains(s.At.X, s.At.Y)) continue;
    const int piece = tiling.PieceAt(s.At.X, s.At.Y);
    if (piece < 0) continue;
    std::optional<QRgb>& f = fill[static_cast<size_t>(pieces.Find(piece))];
    if (!f) f = 0xFF000000 | (Color::ToQColor(s.Fill).rgb() & kColourBits);
  }

  QImage& img = part.Image();
  if (img.format() != QImage::Format_RGB32 && img.format() != QImage::Format_ARGB32)
    img = img.convertToFormat(QImage::Format_RGB32);
  for (int y = kept.top(); y <= kept.bottom(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y - origin.Y));
    tiling.Spans(y, kept.left(), kept.right(), [&](int from, int to, int piece) {
      const std::optional<QRgb>& f = fill[static_cast<size_t>(pieces.Find(piece))];
      if (!f) return;
      for (int x = from; x <= to; ++x) {
        QRgb& px = row[x - origin.X];
        if ((px & kColourBits) == 0) px = *f;
      }
    });
  }
}

}  // namespace brimo
