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

// A row's black pixels in a tile that a line may touch: a run from column
// From to To (tile columns, both included), a piece of the region it
// belongs to.
struct TRun {
  int From, To;
  int Piece;
};

// The line pixels of one tile row as bits, a set bit a line pixel.
constexpr int kMaskWords = kRegionTile / 64;
static_assert(kRegionTile % 64 == 0, "a tile row is whole mask words");
using TRowMask = std::array<uint64_t, kMaskWords>;

// The first column from `x` on (below `w`) whose bit is `set`; w if none.
int NextColumn(const TRowMask& mask, int x, int w, bool set) {
  for (int word = x / 64; word * 64 < w; ++word) {
    uint64_t bits = set ? mask[static_cast<size_t>(word)] : ~mask[static_cast<size_t>(word)];
    if (word == x / 64) bits &= ~uint64_t(0) << (x % 64);
    if (bits != 0) return std::min(w, word * 64 + std::countr_zero(bits));
  }
  return w;
}

class TTiling {
 public:
  TTiling(int w, int h)
      : w_(w),
        h_(h),
        nx_((w + kRegionTile - 1) / kRegionTile),
        ny_((h + kRegionTile - 1) / kRegionTile),
        segments_(static_cast<size_t>(nx_ * ny_)),
        piece_(static_cast<size_t>(nx_ * ny_), -1),
        rows_(static_cast<size_t>(nx_ * ny_), -1) {}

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

  // Marks the pixels of the tile's segments as bits and takes its black
  // pixels as runs along the rows. A run that shares a column with a run of
  // the row above takes that run's piece (joining the pieces of any further
  // ones it shares a column with); a row whose line pixels are those of the
  // row above repeats its runs and pieces. The work grows with the tile's
  // rows and runs, not its area, so the long lines of a huge diagram cost
  // little where they lie off the part.
  void Label(int t, const std::vector<TSegment>& all, TPieces& pieces) {
    const QRect box = Box(t);
    const int w = box.width(), h = box.height();
    masks_.assign(static_cast<size_t>(h), TRowMask{});
    for (size_t s : segments_[static_cast<size_t>(t)])
      SegmentPixels(all[s].From, all[s].To, box, [&](int x, int y) {
        const int col = x - box.left();
        masks_[static_cast<size_t>(y - box.top())][static_cast<size_t>(col / 64)] |= uint64_t(1)
                                                                                     << (col % 64);
      });
    rows_[static_cast<size_t>(t)] = static_cast<int>(rowStart_.size());
    for (int y = 0; y < h; ++y) {
      const int aboveFirst = y > 0 ? rowStart_.back() : 0;
      const int aboveEnd = static_cast<int>(runs_.size());
      rowStart_.push_back(aboveEnd);
      const TRowMask& mask = masks_[static_cast<size_t>(y)];
      if (y > 0 && mask == masks_[static_cast<size_t>(y) - 1]) {
        // The same line pixels as the row above: each run lies under its
        // copy alone.
        for (int r = aboveFirst; r < aboveEnd; ++r) runs_.push_back(runs_[static_cast<size_t>(r)]);
        continue;
      }
      int a = aboveFirst;  // the first run above that may meet the next run
      for (int from = NextColumn(mask, 0, w, false); from < w;) {
        const int to = NextColumn(mask, from, w, true) - 1;
        int piece = -1;
        if (y > 0) {
          while (a < aboveEnd && runs_[static_cast<size_t>(a)].To < from) ++a;
          int k = a;
          for (; k < aboveEnd && runs_[static_cast<size_t>(k)].From <= to; ++k) {
            const int up = runs_[static_cast<size_t>(k)].Piece;
            if (piece < 0)
              piece = up;
            else if (up != piece)
              pieces.Join(piece, up);
          }
          // a run above reaching past this one may meet the next one too
          if (k > a && runs_[static_cast<size_t>(k) - 1].To > to)
            a = k - 1;
          else
            a = k;
        }
        runs_.push_back({from, to, piece < 0 ? pieces.Add() : piece});
        from = to + 1 < w ? NextColumn(mask, to + 1, w, false) : w;
      }
    }
    rowStart_.push_back(static_cast<int>(runs_.size()));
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
      if (t % nx_ + 1 < nx_) JoinSides(pieces, t, t + 1, box.height());
      if (t / nx_ + 1 < ny_) JoinRows(pieces, t, t + nx_);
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
      if (rows_[static_cast<size_t>(t)] < 0) {
        span(from, to, piece_[static_cast<size_t>(t)]);
        continue;
      }
      const auto [first, end] = RowRuns(t, y - box.top());
      for (int r = first; r < end; ++r) {
        const TRun& run = runs_[static_cast<size_t>(r)];
        const int a = std::max(from, run.From + box.left()), b = std::min(to, run.To + box.left());
        if (a <= b) span(a, b, run.Piece);
      }
    }
  }

  // The piece of an area pixel; -1 on a line.
  int PieceAt(int x, int y) const {
    const int t = TileOf(x, y);
    if (rows_[static_cast<size_t>(t)] < 0) return piece_[static_cast<size_t>(t)];
    const QRect box = Box(t);
    const auto [first, end] = RowRuns(t, y - box.top());
    const int col = x - box.left();
    const auto runs = runs_.begin();
    const auto r = std::upper_bound(runs + first, runs + end, col,
                                    [](int v, const TRun& run) { return v < run.From; });
    return r != runs + first && std::prev(r)->To >= col ? std::prev(r)->Piece : -1;
  }

 private:
  // The runs of row y of a tile with lines: indices [first, end) in runs_.
  std::pair<int, int> RowRuns(int t, int y) const {
    const size_t at = static_cast<size_t>(rows_[static_cast<size_t>(t)] + y);
    return {rowStart_[at], rowStart_[at + 1]};
  }

  // Joins the pieces at the right edge of tile t to those at the left edge
  // of tile u, row by row; a pair the same as the one before is joined
  // already.
  void JoinSides(TPieces& pieces, int t, int u, int h) {
    const bool tLines = rows_[static_cast<size_t>(t)] >= 0,
               uLines = rows_[static_cast<size_t>(u)] >= 0;
    if (!tLines && !uLines) {
      pieces.Join(piece_[static_cast<size_t>(t)], piece_[static_cast<size_t>(u)]);
      return;
    }
    const int tRight = Box(t).width() - 1;
    std::pair<int, int> before{-1, -1};
    for (int y = 0; y < h; ++y) {
      int left = piece_[static_cast<size_t>(t)], right = piece_[static_cast<size_t>(u)];
      if (tLines) {
        const auto [first, end] = RowRuns(t, y);
        const TRun* last = first < end ? &runs_[static_cast<size_t>(end) - 1] : nullptr;
        left = last && last->To == tRight ? last->Piece : -1;
      }
      if (uLines) {
        const auto [first, end] = RowRuns(u, y);
        const TRun* head = first < end ? &runs_[static_cast<size_t>(first)] : nullptr;
        right = head && head->From == 0 ? head->Piece : -1;
      }
      const std::pair<int, int> p{left, right};
      if (p != before && left >= 0 && right >= 0) pieces.Join(left, right);
      before = p;
    }
  }

  // Joins the pieces of the bottom row of tile t to those of the top row of
  // tile u below it where they share a column.
  void JoinRows(TPieces& pieces, int t, int u) {
    const bool tLines = rows_[static_cast<size_t>(t)] >= 0,
               uLines = rows_[static_cast<size_t>(u)] >= 0;
    const int w = Box(t).width();
    const TRun tWhole{0, w - 1, piece_[static_cast<size_t>(t)]};
    const TRun uWhole{0, w - 1, piece_[static_cast<size_t>(u)]};
    const TRun* a = &tWhole;
    const TRun* aEnd = a + 1;
    if (tLines) {
      const auto [first, end] = RowRuns(t, Box(t).height() - 1);
      a = runs_.data() + first;
      aEnd = runs_.data() + end;
    }
    const TRun* b = &uWhole;
    const TRun* bEnd = b + 1;
    if (uLines) {
      const auto [first, end] = RowRuns(u, 0);
      b = runs_.data() + first;
      bEnd = runs_.data() + end;
    }
    while (a < aEnd && b < bEnd) {
      if (a->From <= b->To && b->From <= a->To) pieces.Join(a->Piece, b->Piece);
      if (a->To < b->To)
        ++a;
      else
        ++b;
    }
  }

  int w_, h_, nx_, ny_;
  std::vector<std::vector<size_t>> segments_;  // per tile, the segments that may touch it
  std::vector<int> piece_;                     // per tile without lines: its one piece
  std::vector<int> rows_;        // per tile with lines: its first row's entry in rowStart_; else -1
  std::vector<int> rowStart_;    // per row of each tile with lines: its first run; one more entry
                                 // after each tile's last row
  std::vector<TRun> runs_;       // the runs of every tile with lines, tile by tile, row by row
  std::vector<TRowMask> masks_;  // the tile being labelled, a mask per row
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
