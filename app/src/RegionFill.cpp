#include "RegionFill.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

namespace brimo {

namespace {

constexpr QRgb kColourBits = 0xFFFFFF;

// The pixels of the segment from `a` up to, not including, `b` that lie in
// `box`. Step i along the longer axis (n steps) puts the pixel at a + i
// along it and at the rounded a + i * m / n across it (m the shorter
// extent): a function of the ends and i alone, and only the steps whose
// pixel lies in the box are visited. Calls span(xMajor, from, to, across)
// for each stretch of steps with the same place across, from and to the
// first and last place along (from <= to): pixels (from..to, across) of a
// row where the segment runs mostly along x (xMajor), else (across,
// from..to) of a column.
template <class Span>
void SegmentSpans(Point a, Point b, const QRect& box, Span&& span) {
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
  // and whose rounded i * m / n across, q(i) = floor((2 i m + n) / (2 n)),
  // lies in [qLo, qHi]: q grows with i, so i from the least with
  // q(i) >= qLo to the least with q(i) > qHi, less one
  const int64_t qLo = sAcross > 0 ? acrossLo - across0 : across0 - acrossHi;
  const int64_t qHi = sAcross > 0 ? acrossHi - across0 : across0 - acrossLo;
  if (m == 0) {
    if (qLo > 0 || qHi < 0) return;
  } else {
    auto ceilDiv = [](int64_t x, int64_t y) { return x >= 0 ? (x + y - 1) / y : -(-x / y); };
    first = std::max(first, ceilDiv(2 * n * qLo - n, 2 * m));
    last = std::min(last, ceilDiv(2 * n * (qHi + 1) - n, 2 * m) - 1);
  }
  if (first > last) return;
  // The rounded i * m / n as (2 i m + n) / (2 n), carried from step to step
  // as a quotient and a remainder: the same pixels, no division per pixel.
  const int64_t twoN = 2 * n, twoM = 2 * m;
  int64_t q = (2 * first * m + n) / twoN, r = (2 * first * m + n) % twoN;
  auto stretch = [&](int64_t from, int64_t to) {
    const int64_t p = along0 + sAlong * from, e = along0 + sAlong * to;
    span(xMajor, static_cast<int>(std::min(p, e)), static_cast<int>(std::max(p, e)),
         static_cast<int>(across0 + sAcross * q));
  };
  int64_t start = first;
  for (int64_t i = first + 1; i <= last; ++i) {
    r += twoM;
    if (r >= twoN) {  // m <= n: one carry at most
      stretch(start, i - 1);
      r -= twoN;
      ++q;
      start = i;
    }
  }
  stretch(start, last);
}

// The same pixels one by one: put(x, y).
template <class Put>
void SegmentPixels(Point a, Point b, const QRect& box, Put&& put) {
  SegmentSpans(a, b, box, [&](bool xMajor, int from, int to, int across) {
    for (int along = from; along <= to; ++along)
      if (xMajor)
        put(along, across);
      else
        put(across, along);
  });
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

// Black pixels along one line of a tile (a row or a column): a run from
// From to To (tile columns of a row, tile rows of a column, both included)
// and a piece of the region it belongs to. Along a tile's edge, runs of edge
// pixels in the same way.
struct TRun {
  int From, To;
  int Piece;
};

// The line pixels of one tile row (or column) as bits, a set bit a line
// pixel.
constexpr int kMaskWords = kRegionTile / 64;
static_assert(kRegionTile % 64 == 0, "a tile row is whole mask words");
using TRowMask = std::array<uint64_t, kMaskWords>;

// What a place of a tile line holds: a line pixel (its bit set) or black.
enum TPlace { tpLinePixel, tpBlack };

// The first place from `x` on (below `n`) that holds `what`; n if none.
inline int NextPlace(const TRowMask& mask, int x, int n, TPlace what) {
  const uint64_t flip = what == tpLinePixel ? 0 : ~uint64_t(0);
  for (int word = x / 64; word * 64 < n; ++word) {
    uint64_t bits = mask[static_cast<size_t>(word)] ^ flip;
    if (word == x / 64) bits &= ~uint64_t(0) << (x % 64);
    if (bits != 0) return std::min(n, word * 64 + std::countr_zero(bits));
  }
  return n;
}

// Sets the bits of places from..to.
inline void MarkPlaces(TRowMask& mask, int from, int to) {
  for (int word = from / 64; word <= to / 64; ++word) {
    const int lo = std::max(from, word * 64) - word * 64,
              hi = std::min(to, word * 64 + 63) - word * 64;
    mask[static_cast<size_t>(word)] |= (~uint64_t(0) >> (63 - hi)) & (~uint64_t(0) << lo);
  }
}

inline bool HasPlace(const TRowMask& mask, int x) {
  return (mask[static_cast<size_t>(x / 64)] >> (x % 64) & 1) != 0;
}

// Calls f(place) for each set bit of the mask.
template <class F>
void ForEachPlace(const TRowMask& mask, F&& f) {
  for (size_t word = 0; word < mask.size(); ++word)
    for (uint64_t bits = mask[word]; bits != 0; bits &= bits - 1)
      f(static_cast<int>(word * 64) + std::countr_zero(bits));
}

bool SameMask(const TRowMask& a, const TRowMask& b) {
  uint64_t differ = 0;
  for (size_t i = 0; i < a.size(); ++i) differ |= a[i] ^ b[i];
  return differ == 0;
}

// The runs of one line of a tile: [First, End) in the tiling's run list.
// Lines alike share their runs.
struct TLineRuns {
  int First, End;
};

// A tile with lines is taken row by row, or column by column where fewer
// of its columns than rows hold line pixels (a steep line crosses every row
// of its tile but only a few columns).
enum TTileAxis { taRows, taColumns };
enum TAxisChoice { acRows, acRowsOrColumns };
struct TTileLines {
  TTileAxis Axis;
  int First;  // its first line in the tiling's line list
};

enum TTileEdge { teTop, teBottom, teLeft, teRight, kTileEdges };

class TTiling {
 public:
  TTiling(int w, int h)
      : w_(w),
        h_(h),
        nx_((w + kRegionTile - 1) / kRegionTile),
        ny_((h + kRegionTile - 1) / kRegionTile),
        segments_(static_cast<size_t>(nx_ * ny_)),
        piece_(static_cast<size_t>(nx_ * ny_), -1),
        tileLines_(static_cast<size_t>(nx_ * ny_), TTileLines{taRows, -1}),
        edges_(static_cast<size_t>(nx_ * ny_)) {}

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
    const int n = std::max(
        1, static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy)) / kRegionTile)));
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

  // Labels every tile and joins the pieces along the tiles' edges. The
  // tiles of `rowsOnly` are taken row by row (their rows are asked for).
  void Build(const std::vector<TSegment>& all, const QRect& rowsOnly, TPieces& pieces) {
    // Room for the lines of every tile with lines and about two runs a
    // line, so that the lists seldom grow.
    size_t lines = 0;
    for (int t = 0; t < nx_ * ny_; ++t)
      if (!segments_[static_cast<size_t>(t)].empty()) lines += kRegionTile;
    lines_.reserve(lines);
    runs_.reserve(2 * lines);
    for (int t = 0; t < nx_ * ny_; ++t) {
      if (segments_[static_cast<size_t>(t)].empty()) {
        const int piece = pieces.Add();
        piece_[static_cast<size_t>(t)] = piece;
        const QRect box = Box(t);
        const int n = static_cast<int>(edgeRuns_.size());
        edgeRuns_.push_back({0, box.width() - 1, piece});
        edgeRuns_.push_back({0, box.height() - 1, piece});
        edges_[static_cast<size_t>(t)] = {TLineRuns{n, n + 1}, TLineRuns{n, n + 1},
                                          TLineRuns{n + 1, n + 2}, TLineRuns{n + 1, n + 2}};
        continue;
      }
      Label(t, all, Box(t).intersects(rowsOnly) ? acRows : acRowsOrColumns, pieces);
    }
    // Neighbouring tiles' black edge pixels side by side are one region.
    for (int t = 0; t < nx_ * ny_; ++t) {
      if (t % nx_ + 1 < nx_) JoinEdges(pieces, Edge(t, teRight), Edge(t + 1, teLeft));
      if (t / nx_ + 1 < ny_) JoinEdges(pieces, Edge(t, teBottom), Edge(t + nx_, teTop));
    }
  }

  // Calls span(from, to, piece) for the pieces of area row y from column
  // x0 to x1, left to right; the pixels on a line are left out. The tiles
  // of the row must have been taken row by row.
  template <class Span>
  void Spans(int y, int x0, int x1, Span&& span) const {
    for (int tx = x0 / kRegionTile; tx <= x1 / kRegionTile; ++tx) {
      const int t = TileOf(tx * kRegionTile, y);
      const QRect box = Box(t);
      const int from = std::max(x0, box.left()), to = std::min(x1, box.right());
      const TTileLines& tile = tileLines_[static_cast<size_t>(t)];
      if (tile.First < 0) {
        span(from, to, piece_[static_cast<size_t>(t)]);
        continue;
      }
      const TLineRuns line = lines_[static_cast<size_t>(tile.First + y - box.top())];
      for (int r = line.First; r < line.End; ++r) {
        const TRun& run = runs_[static_cast<size_t>(r)];
        const int a = std::max(from, run.From + box.left()), b = std::min(to, run.To + box.left());
        if (a <= b) span(a, b, run.Piece);
      }
    }
  }

  // The piece of an area pixel; -1 on a line.
  int PieceAt(int x, int y) const {
    const int t = TileOf(x, y);
    const TTileLines& tile = tileLines_[static_cast<size_t>(t)];
    if (tile.First < 0) return piece_[static_cast<size_t>(t)];
    const QRect box = Box(t);
    const bool rows = tile.Axis == taRows;
    const int at = rows ? x - box.left() : y - box.top();
    const TLineRuns line =
        lines_[static_cast<size_t>(tile.First + (rows ? y - box.top() : x - box.left()))];
    const auto first = runs_.begin() + line.First, end = runs_.begin() + line.End;
    const auto r =
        std::upper_bound(first, end, at, [](int v, const TRun& run) { return v < run.From; });
    return r != first && std::prev(r)->To >= at ? std::prev(r)->Piece : -1;
  }

 private:
  // Marks the pixels of the tile's segments as bits, by rows and by
  // columns, and takes its black pixels as runs along the rows (or the
  // columns, where `choice` allows and fewer columns than rows hold line
  // pixels). A run that shares a place with a run of the line before takes
  // that run's piece (joining the pieces of any further ones it shares a
  // place with); a line whose line pixels are those of the line before
  // shares its runs. The work grows with the line pixels and the lines that
  // differ from their neighbours, not with the tile's area, so the long
  // lines of a huge diagram cost little where they lie off the part.
  void Label(int t, const std::vector<TSegment>& all, TAxisChoice choice, TPieces& pieces) {
    const QRect box = Box(t);
    const int w = box.width(), h = box.height();
    // The masks hold no bits between tiles; the rows and columns a line
    // pixel marks are noted, and only they are cleared again.
    rowMasks_.resize(kRegionTile);
    columnMasks_.resize(kRegionTile);
    TRowMask rowsMarked{}, columnsMarked{};
    auto mark = [](TRowMask& mask, int at) {
      mask[static_cast<size_t>(at / 64)] |= uint64_t(1) << (at % 64);
    };
    for (size_t s : segments_[static_cast<size_t>(t)])
      SegmentSpans(all[s].From, all[s].To, box, [&](bool xMajor, int from, int to, int across) {
        // A stretch along a row (or column) is marked there at once, and
        // pixel by pixel in the columns (or rows) it crosses.
        const int origin = xMajor ? box.left() : box.top();
        const int line = across - (xMajor ? box.top() : box.left());
        std::vector<TRowMask>& along = xMajor ? rowMasks_ : columnMasks_;
        std::vector<TRowMask>& crossed = xMajor ? columnMasks_ : rowMasks_;
        MarkPlaces(along[static_cast<size_t>(line)], from - origin, to - origin);
        mark(xMajor ? rowsMarked : columnsMarked, line);
        MarkPlaces(xMajor ? columnsMarked : rowsMarked, from - origin, to - origin);
        for (int k = from - origin; k <= to - origin; ++k)
          mark(crossed[static_cast<size_t>(k)], line);
      });
    auto count = [](const TRowMask& mask) {
      int n = 0;
      for (uint64_t word : mask) n += std::popcount(word);
      return n;
    };
    const TTileAxis axis =
        choice == acRowsOrColumns && count(columnsMarked) < count(rowsMarked) ? taColumns : taRows;
    const std::vector<TRowMask>& masks = axis == taRows ? rowMasks_ : columnMasks_;
    const TRowMask& marked = axis == taRows ? rowsMarked : columnsMarked;
    const int lines = axis == taRows ? h : w, length = axis == taRows ? w : h;
    const int firstLine = static_cast<int>(lines_.size());
    tileLines_[static_cast<size_t>(t)] = {axis, firstLine};
    // Across the lines, the pieces of the runs that reach the tile's sides
    // at the lines' start and end, alike ones merged.
    startEdge_.clear();
    endEdge_.clear();
    auto addEdge = [](std::vector<TRun>& edge, int from, int to, int piece) {
      if (!edge.empty() && edge.back().To == from - 1 && edge.back().Piece == piece)
        edge.back().To = to;
      else
        edge.push_back({from, to, piece});
    };
    for (int i = 0; i < lines;) {
      // The lines up to the next marked one (or this one alone) share
      // their runs with line i.
      const bool empty = !HasPlace(marked, i);
      const int next = empty ? NextPlace(marked, i, lines, tpLinePixel) : i + 1;
      const TRowMask& mask = masks[static_cast<size_t>(i)];
      TLineRuns runs;
      if (i > 0 && (empty ? lines_.back().End - lines_.back().First == 1 &&
                                runs_[static_cast<size_t>(lines_.back().First)].From == 0 &&
                                runs_[static_cast<size_t>(lines_.back().First)].To == length - 1
                          : SameMask(mask, masks[static_cast<size_t>(i) - 1]))) {
        // The same line pixels as the line before: each run lies beside
        // its copy alone.
        runs = lines_.back();
      } else {
        runs = NewRuns(mask, length, i > 0 ? lines_.back() : TLineRuns{0, 0}, pieces);
      }
      lines_.insert(lines_.end(), static_cast<size_t>(next - i), runs);
      if (runs.First < runs.End) {
        const TRun &head = runs_[static_cast<size_t>(runs.First)],
                   &tail = runs_[static_cast<size_t>(runs.End) - 1];
        if (head.From == 0) addEdge(startEdge_, i, next - 1, head.Piece);
        if (tail.To == length - 1) addEdge(endEdge_, i, next - 1, tail.Piece);
      }
      i = next;
    }
    ForEachPlace(rowsMarked, [&](int i) { rowMasks_[static_cast<size_t>(i)] = TRowMask{}; });
    ForEachPlace(columnsMarked, [&](int i) { columnMasks_[static_cast<size_t>(i)] = TRowMask{}; });
    // The edges: the first and last lines' runs, and the two across them.
    auto keep = [&](auto first, auto end) {
      const int n = static_cast<int>(edgeRuns_.size());
      edgeRuns_.insert(edgeRuns_.end(), first, end);
      return TLineRuns{n, static_cast<int>(edgeRuns_.size())};
    };
    auto keepLine = [&](int i) {
      const TLineRuns line = lines_[static_cast<size_t>(firstLine + i)];
      return keep(runs_.begin() + line.First, runs_.begin() + line.End);
    };
    std::array<TLineRuns, kTileEdges>& edges = edges_[static_cast<size_t>(t)];
    const TLineRuns firstEdge = keepLine(0), lastEdge = keepLine(lines - 1);
    const TLineRuns startEdge = keep(startEdge_.begin(), startEdge_.end());
    const TLineRuns endEdge = keep(endEdge_.begin(), endEdge_.end());
    if (axis == taRows)
      edges = {firstEdge, lastEdge, startEdge, endEdge};
    else
      edges = {startEdge, endEdge, firstEdge, lastEdge};
  }

  // The runs of a line of `length` places with line pixels `mask`, after
  // the line whose runs are `before`: a run that shares a place with a run
  // before takes its piece (joining the pieces of any further ones it
  // shares a place with), any other is a new piece.
  TLineRuns NewRuns(const TRowMask& mask, int length, TLineRuns before, TPieces& pieces) {
    const int first = static_cast<int>(runs_.size());
    int a = before.First;  // the first run before that may meet the next run
    for (int from = NextPlace(mask, 0, length, tpBlack); from < length;) {
      const int to = NextPlace(mask, from, length, tpLinePixel) - 1;
      int piece = -1;
      while (a < before.End && runs_[static_cast<size_t>(a)].To < from) ++a;
      int k = a;
      for (; k < before.End && runs_[static_cast<size_t>(k)].From <= to; ++k) {
        const int up = runs_[static_cast<size_t>(k)].Piece;
        if (piece < 0)
          piece = up;
        else if (up != piece)
          pieces.Join(piece, up);
      }
      // a run before reaching past this one may meet the next one too
      if (k > a && runs_[static_cast<size_t>(k) - 1].To > to)
        a = k - 1;
      else
        a = k;
      runs_.push_back({from, to, piece < 0 ? pieces.Add() : piece});
      from = to + 1 < length ? NextPlace(mask, to + 1, length, tpBlack) : length;
    }
    return {first, static_cast<int>(runs_.size())};
  }

  TLineRuns Edge(int t, TTileEdge side) const {
    return edges_[static_cast<size_t>(t)][static_cast<size_t>(side)];
  }

  // Joins the pieces of two edges lying side by side where their runs
  // share a place.
  void JoinEdges(TPieces& pieces, TLineRuns one, TLineRuns other) {
    int a = one.First, b = other.First;
    while (a < one.End && b < other.End) {
      const TRun &x = edgeRuns_[static_cast<size_t>(a)], &y = edgeRuns_[static_cast<size_t>(b)];
      if (x.From <= y.To && y.From <= x.To && x.Piece != y.Piece) pieces.Join(x.Piece, y.Piece);
      if (x.To < y.To)
        ++a;
      else
        ++b;
    }
  }

  int w_, h_, nx_, ny_;
  std::vector<std::vector<size_t>> segments_;  // per tile, the segments that may touch it
  std::vector<int> piece_;                     // per tile without lines: its one piece
  std::vector<TTileLines> tileLines_;  // per tile: its lines (First -1: a tile without lines)
  std::vector<TLineRuns> lines_;       // the lines of every tile with lines, tile by tile
  std::vector<TRun> runs_;             // the runs of those lines
  std::vector<std::array<TLineRuns, kTileEdges>> edges_;  // per tile, its edges in edgeRuns_
  std::vector<TRun> edgeRuns_;
  std::vector<TRowMask> rowMasks_, columnMasks_;  // the tile being labelled
  std::vector<TRun> startEdge_, endEdge_;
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
  if (origin.X == 0 && origin.Y == 0 && part.Width() >= areaWidth && part.Height() >= areaHeight) {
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
  tiling.Build(segments, kept, pieces);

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
      const QRgb colour = *f;
      for (QRgb *px = row + (from - origin.X), *end = row + (to - origin.X) + 1; px != end; ++px)
        *px = (*px & kColourBits) == 0 ? colour : *px;
    });
  }
}

}  // namespace brimo
