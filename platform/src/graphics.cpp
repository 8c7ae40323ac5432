#include "graphics.h"
#include "errors.h"
#include "plaintext.h"
#include "stream.h"
#include "text.h"
#include <QFontMetrics>
#include <QPainter>
#include <QGlyphRun>
#include <QPolygon>
#include <QTextLayout>
#include <cmath>
#include <cstring>

namespace brimo {

// ------------------------------------------------------------------ colours
static TColor g_system[25] = {
    // the classic scheme, as RGB triples turned into $00BBGGRR
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
    0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4, 0x808080, 0x808080,
    0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000, 0xE1FFFF};

TColor Color::ToRGB(TColor c) {
  if (c < 0) {
    int i = c & 0xFF;
    return (i < 25) ? g_system[i] : clBlack;
  }
  return c & 0xFFFFFF;
}
QColor Color::ToQColor(TColor c) {
  TColor v = ToRGB(c);
  return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}
TColor Color::FromQColor(const QColor& q) { return FromRGB(q.red(), q.green(), q.blue()); }
void Color::SetSystemColor(int index, TColor rgb) {
  if (index >= 0 && index < 25) g_system[index] = rgb & 0xFFFFFF;
}

// ------------------------------------------------------------------ font
Font::Font() = default;
void Font::Assign(const Font& o) {
  name_ = o.name_;
  size_ = o.size_;
  style_ = o.style_;
  color_ = o.color_;
  Changed();
}
void Font::SetName(const std::string& n) {
  if (n != name_) {
    name_ = n;
    Changed();
  }
}
void Font::SetSize(int pt) {
  if (pt != size_) {
    size_ = pt;
    Changed();
  }
}
void Font::SetStyle(uint8_t s) {
  if (s != style_) {
    style_ = s;
    Changed();
  }
}
void Font::SetColor(TColor c) {
  if (c != color_) {
    color_ = c;
    Changed();
  }
}
int Font::Height() const { return -static_cast<int>(std::lround(size_ * 96.0 / 72.0)); }

QFont Font::ToQFont() const {
  QFont f(QString::fromStdString(name_));
  f.setPixelSize(std::max(1, -Height()));
  f.setBold(style_ & fsBold);
  f.setItalic(style_ & fsItalic);
  f.setUnderline(style_ & fsUnderline);
  f.setStrikeOut(style_ & fsStrikeOut);
  f.setStyleStrategy(QFont::NoAntialias);
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

Font Font::FromQFont(const QFont& q) {
  Font f;
  f.name_ = q.family().toStdString();
  f.size_ = q.pixelSize() > 0 ? (q.pixelSize() * 72 + 48) / 96 : std::max(1, q.pointSize());
  f.style_ = uint8_t((q.bold() ? fsBold : 0) | (q.italic() ? fsItalic : 0) |
                     (q.underline() ? fsUnderline : 0) | (q.strikeOut() ? fsStrikeOut : 0));
  return f;
}

// ------------------------------------------------------------------ canvas
// The painter one operation draws with: the owner's (state saved and
// restored), a batch's (clip and raster mode reset afterwards, which is all
// an operation changes that the next one does not set itself, and the
// transform it had before the move to the canvas's origin put back), or its
// own.
struct Canvas::Scope {
  // A canvas of an empty image (a window of no size) draws into one scratch
  // pixel: nothing shows, and no painter is begun on a device without a
  // paint engine (Qt warns of each).
  static QImage& Scratch() {
    thread_local QImage scratch(1, 1, QImage::Format_RGB32);
    return scratch;
  }
  QPainter* p;
  std::optional<QPainter> own;
  bool saved = false;
  std::optional<QTransform> found;  // a held painter's own, put back after
  explicit Scope(Canvas& c) {
    if (c.external_) {
      p = c.external_;
      p->save();
      saved = true;
    } else if (c.held_) {
      p = c.held_;
    } else {
      own.emplace(c.image_->isNull() ? &Scratch() : c.image_);
      p = &*own;
    }
    if (c.origin_.X != 0 || c.origin_.Y != 0) {
      if (!saved && !own) found = p->transform();
      p->translate(-c.origin_.X, -c.origin_.Y);
    }
    if (c.clip_)
      p->setClipRect(QRect(c.clip_->Left, c.clip_->Top, c.clip_->Width(), c.clip_->Height()));
  }
  ~Scope() {
    if (saved) {
      p->restore();
    } else if (!own) {
      p->setClipping(false);
      p->setCompositionMode(QPainter::CompositionMode_SourceOver);
      if (found) p->setTransform(*found);
    }
  }
};

Canvas::Canvas(QImage* image) : image_(image), width_(image->width()), height_(image->height()) {}
Canvas::Canvas(QPainter* painter, int w, int h) : external_(painter), width_(w), height_(h) {}
Canvas::~Canvas() = default;

Canvas::Batch::Batch(Canvas& c) : canvas_(c) {
  if (c.external_ || c.held_ || !c.image_ || c.image_->isNull()) return;
  painter_ = std::make_unique<QPainter>(c.image_);
  c.held_ = painter_.get();
}
Canvas::Batch::~Batch() {
  if (painter_) canvas_.held_ = nullptr;
}

static QRect QR(const Rect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

void Canvas::FillRect(const Rect& r) {
  if (r.IsEmpty() || brush_.Style == bsClear) return;
  if (image_) width_ = image_->width(), height_ = image_->height();
  Scope s(*this);
  s.p->fillRect(QR(r), Color::ToQColor(brush_.Color));
}

void Canvas::FrameRect(const Rect& r) {
  if (r.IsEmpty()) return;
  Scope s(*this);
  QColor c = Color::ToQColor(brush_.Color);
  s.p->fillRect(QRect(r.Left, r.Top, r.Width(), 1), c);
  s.p->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), c);
  s.p->fillRect(QRect(r.Left, r.Top, 1, r.Height()), c);
  s.p->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), c);
}

static void ApplyPen(QPainter* p, const Pen& pen) {
  if (pen.Style == psClear) {
    p->setPen(Qt::NoPen);
    return;
  }
  QPen qp(Color::ToQColor(pen.Mode == pmNot ? clWhite : pen.Color));
  qp.setWidth(pen.Width <= 1 ? 0 : pen.Width);
  qp.setStyle(pen.Style == psDash  ? Qt::DashLine
              : pen.Style == psDot ? Qt::DotLine
                                   : Qt::SolidLine);
  qp.setCapStyle(Qt::FlatCap);
  p->setPen(qp);
  if (pen.Mode == pmXor || pen.Mode == pmNot)
    p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
}

void Canvas::Rectangle(int l, int t, int r, int b) {
  if (r <= l || b <= t) return;
  Scope s(*this);
  if (brush_.Style != bsClear)
    s.p->fillRect(QRect(l, t, r - l, b - t), Color::ToQColor(brush_.Color));
  if (pen_.Style != psClear) {
    ApplyPen(s.p, pen_);
    s.p->drawRect(QRect(l, t, r - l - 1, b - t - 1));
  }
}

void Canvas::LineTo(int x, int y) {
  Point a = penPos_;
  penPos_ = {x, y};
  if (pen_.Style == psClear || (a.X == x && a.Y == y)) return;
  if (pen_.Width <= 1 && pen_.Style == psSolid && (a.X == x || a.Y == y)) {
    // A straight one-pixel line: the pixels from the start point up to,
    // not including, the end point, whichever way it runs.
    Scope s(*this);
    ApplyPen(s.p, pen_);
    int l = std::min(a.X, x), r = std::max(a.X, x), t = std::min(a.Y, y), b = std::max(a.Y, y);
    QRect span = a.Y == y ? QRect(a.X < x ? a.X : x + 1, y, r - l, 1)
                          : QRect(x, a.Y < y ? a.Y : y + 1, 1, b - t);
    s.p->fillRect(span, s.p->pen().color());
    return;
  }
  // A line holds its start point and leaves out its end point, so that the
  // segments of a polyline join without gaps or overlaps. The rasteriser
  // leaves out whichever end comes last in its own drawing order, which for
  // some directions is the start: on an image in copy mode the end pixel is
  // put back and the start pixel set.
  bool exactEnds = image_ && pen_.Mode == pmCopy && pen_.Width <= 1;
  const int ex = x - origin_.X, ey = y - origin_.Y;  // the end pixel in the image
  bool endInside = exactEnds && ex >= 0 && ey >= 0 && ex < image_->width() && ey < image_->height();
  QRgb end = endInside ? image_->pixel(ex, ey) : 0;
  {
    Scope s(*this);
    ApplyPen(s.p, pen_);
    s.p->drawLine(a.X, a.Y, x, y);
    if (exactEnds) s.p->fillRect(a.X, a.Y, 1, 1, s.p->pen().color());
  }
  if (endInside) image_->setPixel(ex, ey, end);
}

void Canvas::Polyline(const std::vector<Point>& pts) {
  if (pts.empty()) return;
  Point keep = penPos_;
  MoveTo(pts[0].X, pts[0].Y);
  for (size_t i = 1; i < pts.size(); ++i) LineTo(pts[i].X, pts[i].Y);
  penPos_ = keep;
}

void Canvas::Polygon(const std::vector<Point>& pts) {
  if (pts.size() < 2) return;
  Scope s(*this);
  QPolygon poly;
  for (auto& p : pts) poly << QPoint(p.X, p.Y);
  if (brush_.Style != bsClear)
    s.p->setBrush(Color::ToQColor(brush_.Color));
  else
    s.p->setBrush(Qt::NoBrush);
  ApplyPen(s.p, pen_);
  s.p->drawPolygon(poly);
}

void Canvas::InvertRect(const Rect& r) {
  if (r.IsEmpty()) return;
  Scope s(*this);
  s.p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  s.p->fillRect(QR(r), Qt::white);
}

void Canvas::DrawFocusRect(const Rect& r) {
  if (r.IsEmpty()) return;
  Scope s(*this);
  s.p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  // every other pixel of the frame, starting at the corner
  auto dot = [&](int x, int y) {
    if (((x + y) & 1) == ((r.Left + r.Top) & 1)) s.p->fillRect(x, y, 1, 1, Qt::white);
  };
  for (int x = r.Left; x < r.Right; ++x) {
    dot(x, r.Top);
    if (r.Bottom - 1 != r.Top) dot(x, r.Bottom - 1);
  }
  for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
    dot(r.Left, y);
    if (r.Right - 1 != r.Left) dot(r.Right - 1, y);
  }
}

void Canvas::DrawEdge(Rect& rect, int edge, int flags) {
  Rect r = rect;
  Scope s(*this);
  auto ring = [&](TColor topLeft, TColor bottomRight) {
    if (r.IsEmpty()) return;
    QColor tl = Color::ToQColor(topLeft), br = Color::ToQColor(bottomRight);
    if (flags & bfTop) s.p->fillRect(QRect(r.Left, r.Top, r.Width(), 1), tl);
    if (flags & bfLeft) s.p->fillRect(QRect(r.Left, r.Top, 1, r.Height()), tl);
    if (flags & bfBottom) s.p->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), br);
    if (flags & bfRight) s.p->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), br);
    if (flags & bfLeft) ++r.Left;
    if (flags & bfTop) ++r.Top;
    if (flags & bfRight) --r.Right;
    if (flags & bfBottom) --r.Bottom;
  };
  if (flags & bfMono) {
    if (edge & (bdrRaisedOuter | bdrSunkenOuter)) ring(clWindowFrame, clWindowFrame);
    if (edge & (bdrRaisedInner | bdrSunkenInner)) ring(clWindow, clWindow);
  } else if (flags & bfFlat) {
    if (edge & (bdrRaisedOuter | bdrSunkenOuter)) ring(clBtnShadow, clBtnShadow);
    if (edge & (bdrRaisedInner | bdrSunkenInner)) ring(clBtnFace, clBtnFace);
  } else {
    if (edge & bdrRaisedOuter)
      ring(cl3DLight, cl3DDkShadow);
    else if (edge & bdrSunkenOuter)
      ring(clBtnShadow, clBtnHighlight);
    if (edge & bdrRaisedInner)
      ring(clBtnHighlight, clBtnShadow);
    else if (edge & bdrSunkenInner)
      ring(cl3DDkShadow, cl3DLight);
  }
  if ((flags & bfMiddle) && !r.IsEmpty())
    s.p->fillRect(QR(r), Color::ToQColor((flags & bfMono) ? clWindow : clBtnFace));
  if (flags & bfAdjust) rect = r;
}

static QPainter::CompositionMode ModeOf(CopyMode m) {
  switch (m) {
    case cmSrcInvert:
      return QPainter::RasterOp_SourceXorDestination;
    case cmSrcAnd:
      return QPainter::RasterOp_SourceAndDestination;
    case cmSrcPaint:
      return QPainter::RasterOp_SourceOrDestination;
    case cmMergePaint:
      return QPainter::RasterOp_NotSourceOrDestination;
    default:
      return QPainter::CompositionMode_Source;
  }
}

void Canvas::Draw(int x, int y, const Bitmap& bmp) {
  if (bmp.Empty()) return;
  Scope s(*this);
  s.p->setCompositionMode(ModeOf(copyMode_));
  s.p->drawImage(x, y, bmp.Image());
}

void Canvas::CopyRect(const Rect& dest, const QImage& src, const Rect& sr) {
  if (dest.IsEmpty()) return;
  Scope s(*this);
  if (copyMode_ == cmDstInvert) {
    s.p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    s.p->fillRect(QR(dest), Qt::white);
    return;
  }
  if (copyMode_ == cmMergeCopy) {
    // the source ANDed with the brush colour, then copied
    QImage merged = src.copy(QR(sr)).convertToFormat(QImage::Format_RGB32);
    const QRgb brush = Color::ToQColor(brush_.Color).rgb() | 0xFF000000;
    for (int y = 0; y < merged.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(merged.scanLine(y));
      for (int x = 0; x < merged.width(); ++x) line[x] &= brush;
    }
    s.p->setCompositionMode(QPainter::CompositionMode_Source);
    s.p->drawImage(QR(dest), merged);
    return;
  }
  s.p->setCompositionMode(ModeOf(copyMode_));
  s.p->drawImage(QR(dest), src, QR(sr));
}

void Canvas::FloodFill(int x, int y, TColor surface) {
  if (!image_ || image_->isNull()) return;
  Rect area{0, 0, image_->width(), image_->height()};
  if (clip_)
    area = IntersectRect(area, Rect{clip_->Left - origin_.X, clip_->Top - origin_.Y,
                                    clip_->Right - origin_.X, clip_->Bottom - origin_.Y});
  x -= origin_.X;
  y -= origin_.Y;
  if (x < area.Left || y < area.Top || x >= area.Right || y >= area.Bottom) return;
  if (image_->format() != QImage::Format_RGB32 && image_->format() != QImage::Format_ARGB32)
    *image_ = image_->convertToFormat(QImage::Format_RGB32);
  const QRgb from = Color::ToQColor(surface).rgb() & 0xFFFFFF;
  const QRgb to = 0xFF000000 | (Color::ToQColor(brush_.Color).rgb() & 0xFFFFFF);
  uchar* bits = image_->bits();  // detaches once
  const qsizetype stride = image_->bytesPerLine();
  auto at = [&](int px, int py) -> QRgb& {
    return reinterpret_cast<QRgb*>(bits + py * stride)[px];
  };
  auto matches = [&](int px, int py) { return (at(px, py) & 0xFFFFFF) == from; };
  if (!matches(x, y) || (to & 0xFFFFFF) == from) return;
  // Scan-line fill: each span is filled whole, then the rows above and below
  // are searched for spans that still have the surface colour.
  std::vector<Point> seeds{{x, y}};
  while (!seeds.empty()) {
    Point s = seeds.back();
    seeds.pop_back();
    if (!matches(s.X, s.Y)) continue;
    int l = s.X, r = s.X;
    while (l > area.Left && matches(l - 1, s.Y)) --l;
    while (r + 1 < area.Right && matches(r + 1, s.Y)) ++r;
    for (int i = l; i <= r; ++i) at(i, s.Y) = to;
    for (int ny : {s.Y - 1, s.Y + 1}) {
      if (ny < area.Top || ny >= area.Bottom) continue;
      bool inSpan = false;
      for (int i = l; i <= r; ++i) {
        bool m = matches(i, ny);
        if (m && !inSpan) seeds.push_back({i, ny});
        inSpan = m;
      }
    }
  }
}

TColor Canvas::GetPixel(int x, int y) const {
  x -= origin_.X;
  y -= origin_.Y;
  if (!image_ || x < 0 || y < 0 || x >= image_->width() || y >= image_->height()) return clNone;
  return Color::FromQColor(image_->pixelColor(x, y));
}
void Canvas::SetPixel(int x, int y, TColor c) {
  x -= origin_.X;
  y -= origin_.Y;
  if (image_ && x >= 0 && y >= 0 && x < image_->width() && y < image_->height())
    image_->setPixelColor(x, y, Color::ToQColor(c));
}

const QFontMetrics& Canvas::FontMetrics() {
  // the colour changes no metric and no glyph: a cell drawn in another
  // colour keeps what was measured and laid out
  if (!metrics_ || metricsFont_.Name() != font_.Name() || metricsFont_.Size() != font_.Size() ||
      metricsFont_.Style() != font_.Style()) {
    qfont_ = font_.ToQFont();
    metrics_ = std::make_shared<QFontMetrics>(qfont_);
    metricsFont_ = font_;
    plain_ = PlainTextRuns::For(qfont_);
    textMetrics_.reset();
    widths_.clear();
    glyphs_.clear();
    advances_.clear();
  }
  return *metrics_;
}

namespace {
// Texts longer than this are measured and drawn character by character up
// to what can show: laying out a whole text of a megabyte as one line takes
// seconds, and a cell or an editor shows a few hundred pixels of it.
constexpr int kLongTextBytes = 4096;
// Characters laid out beyond each visible edge, so that the glyphs at the
// edges are shaped with some of their neighbours.
constexpr int kEdgeChars = 16;
constexpr char32_t kReplacement = 0xFFFD;
constexpr qreal kUnbounded = 1e9;  // pixels: beyond any text's reach

// The character at text[i] of a text of `bytes` bytes, and its length: a
// malformed or cut sequence is one byte standing for the replacement
// character, as the conversion to the platform's strings reads it.
char32_t CharAt(const char* text, int i, int bytes, int& length) {
  const auto byte = [text](int k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = byte(i);
  length = 1;
  if (b < 0x80) return b;
  const int n = MbSequenceLength(b);  // 1: a byte that leads no character
  if (n == 1 || i + n > bytes) return kReplacement;
  char32_t c = b & (0x7F >> n);
  for (int k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return kReplacement;
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  const bool overlong = (n == 3 && c < 0x800) || (n == 4 && c < 0x10000);
  if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
  length = n;
  return c;
}
}  // namespace

qreal Canvas::CharAdvance(char32_t c) {
  FontMetrics();
  auto it = advances_.find(c);
  if (it != advances_.end()) return it->second;
  const qreal advance = QFontMetricsF(qfont_).horizontalAdvance(QString::fromUcs4(&c, 1));
  return advances_.emplace(c, advance).first->second;
}

qreal Canvas::LongTextWidth(const char* text, int bytes) {
  qreal width = 0;
  for (int i = 0, length = 1; i < bytes; i += length)
    width += CharAdvance(CharAt(text, i, bytes, length));
  return width;
}
const QFont& Canvas::CurrentQFont() {
  FontMetrics();
  return qfont_;
}

Size Canvas::TextExtent(const char* text, int bytes) {
  const QFontMetrics& fm = FontMetrics();
  if (bytes <= 0) return Size{0, fm.height()};
  int plainWidth = 0;
  if (plain_->Width(text, bytes, plainWidth)) return Size{plainWidth, fm.height()};
  // measured as it is drawn (see ExtTextOut)
  if (bytes > kLongTextBytes) return Size{qRound(LongTextWidth(text, bytes)), fm.height()};
  std::string key(text, static_cast<size_t>(bytes));
  auto it = widths_.find(key);
  if (it != widths_.end()) return Size{it->second, fm.height()};
  int w = fm.horizontalAdvance(QString::fromUtf8(text, bytes));
  if (widths_.size() >= 4096) widths_.clear();
  widths_.emplace(std::move(key), w);
  return Size{w, fm.height()};
}

TextMetrics Canvas::GetTextMetrics() {
  const QFontMetrics& fm = FontMetrics();
  if (textMetrics_) return *textMetrics_;
  TextMetrics& m = textMetrics_.emplace();
  m.Height = fm.height();
  m.Ascent = fm.ascent();
  m.Descent = fm.descent();
  m.ExternalLeading = std::max(0, fm.leading());
  m.AveCharWidth = fm.averageCharWidth();
  m.MaxCharWidth = fm.maxWidth();
  m.Overhang = 0;  // outline fonts report no overhang
  m.Italic = font_.Style() & fsItalic;
  return m;
}

void Canvas::ExtTextOut(int x, int y, int options, const Rect* rect, const char* text, int bytes) {
  Scope s(*this);
  const QFontMetrics& fm = FontMetrics();
  const QFont& f = CurrentQFont();
  if (rect && (options & etoClipped)) {
    QRect c = QR(*rect);
    if (clip_) c = c.intersected(QR(*clip_));
    s.p->setClipRect(c);
  }
  if (rect && (options & etoOpaque)) s.p->fillRect(QR(*rect), Color::ToQColor(brush_.Color));
  if (bytes <= 0) return;
  qreal from = x;  // where the part laid out starts
  if (bytes > kLongTextBytes) {
    // Only the characters that can show are laid out: those between the
    // left and right edges of the painter's clip and of its device (a device
    // of no size, one that only records, bounds nothing).
    const QPaintDevice* device = s.p->device();
    const bool sized = device && device->width() > 0 && device->height() > 0;
    QRectF shown = sized ? s.p->worldTransform().inverted().mapRect(
                               QRectF(0, 0, device->width(), device->height()))
                         : QRectF(-kUnbounded, -kUnbounded, 2 * kUnbounded, 2 * kUnbounded);
    if (s.p->hasClipping()) shown = shown.intersected(s.p->clipBoundingRect());
    const qreal margin = kEdgeChars * std::max(1, fm.maxWidth());
    int first = bytes, end = bytes;
    qreal at = x;
    for (int i = 0, length = 1; i < bytes; i += length) {
      const qreal advance = CharAdvance(CharAt(text, i, bytes, length));
      if (first == bytes && at + advance >= shown.left() - margin) first = i, from = at;
      at += advance;
      if (at > shown.right() + margin) {
        end = i + length;
        break;
      }
    }
    if (bkMode_ == bkOpaque && !(options & etoOpaque))
      s.p->fillRect(QRectF(x, y, std::min(at, shown.right()) - x, fm.height()),
                    Color::ToQColor(brush_.Color));
    text += first;
    bytes = end - first;
    if (bytes <= 0) return;
  } else if (bkMode_ == bkOpaque && !(options & etoOpaque)) {
    s.p->fillRect(QRect(x, y, TextExtent(text, bytes).cx, fm.height()),
                  Color::ToQColor(brush_.Color));
  }
  s.p->setPen(Color::ToQColor(font_.FontColor()));
  if (plain_->Draw(*s.p, qRound(from), y, text, bytes)) return;
  // The text is laid out once per font and kept as glyph runs: the same
  // cell texts are drawn again at every paint.
  std::string key(text, static_cast<size_t>(bytes));
  auto it = glyphs_.find(key);
  if (it == glyphs_.end()) {
    QTextLayout layout(QString::fromUtf8(text, bytes), f);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    (void)line;
    if (glyphs_.size() >= 4096) glyphs_.clear();
    it = glyphs_.emplace(std::move(key), layout.glyphRuns()).first;
  }
  for (const QGlyphRun& run : it->second) s.p->drawGlyphRun(QPointF(from, y), run);
}

// ------------------------------------------------------------------ bitmap
void Bitmap::SetSize(int w, int h) {
  if (w < 0) w = 0;
  if (h < 0) h = 0;
  if (w == Width() && h == Height() && !image_.isNull()) return;
  canvas_.reset();
  image_ = QImage(w, h, QImage::Format_RGB32);
  image_.fill(Qt::white);
}

Canvas& Bitmap::GetCanvas() {
  if (image_.isNull()) SetSize(0, 0);
  if (!canvas_) canvas_ = std::make_unique<Canvas>(&image_);
  return *canvas_;
}

void Bitmap::Assign(const Bitmap& o) {
  canvas_.reset();
  image_ = o.image_.copy();
  transparent_ = o.transparent_;
  transparentOn_ = o.transparentOn_;
}

static void Put16(std::string& b, uint16_t v) {
  b += char(v & 0xFF);
  b += char(v >> 8);
}
static void Put32(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF);
}
static uint32_t Get32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
         uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
static uint16_t Get16(const std::string& b, size_t at) {
  return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

void Bitmap::SaveToStream(Stream& s) const {
  int w = image_.isNull() ? 0 : image_.width(), h = image_.isNull() ? 0 : image_.height();
  uint32_t row = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
  uint32_t dataSize = row * static_cast<uint32_t>(h);
  std::string b;
  b.reserve(54 + dataSize);
  b += "BM";
  Put32(b, 54 + dataSize);
  Put16(b, 0);
  Put16(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(w));
  Put32(b, static_cast<uint32_t>(h));
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);
  Put32(b, dataSize);
  Put32(b, 3780);
  Put32(b, 3780);
  Put32(b, 0);
  Put32(b, 0);
  for (int y = h - 1; y >= 0; --y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      b += char(qBlue(line[x]));
      b += char(qGreen(line[x]));
      b += char(qRed(line[x]));
    }
    for (uint32_t k = static_cast<uint32_t>(w) * 3; k < row; ++k) b += '\0';
  }
  s.WriteBytes(b);
}

namespace {
// Compression codes of a bitmap file image.
constexpr uint32_t kBmpRgb = 0, kBmpRle8 = 1, kBmpRle4 = 2, kBmpBitFields = 3;
// A run-length image may expand a few bytes to any size; its pixel count
// is held to 64 MB of decoded image.
constexpr uint64_t kMaxRlePixels = uint64_t(1) << 24;

bool BmpFormatKnown(uint16_t bits, uint32_t compression) {
  switch (compression) {
    case kBmpRgb:
      return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case kBmpRle8:
      return bits == 8;
    case kBmpRle4:
      return bits == 4;
    case kBmpBitFields:
      return bits == 16 || bits == 32;
    default:
      return false;
  }
}
}  // namespace

// The header is checked here, so that a hostile image stays a clean error
// whatever the decoder would make of it; the decoder then only unpacks the
// pixels (palettes, 16-bit and bit-field masks, run-length codes).
void Bitmap::LoadFromStream(Stream& s) {
  auto bad = [] { throw EReadError("Bitmap image is not valid"); };
  std::string head = s.ReadBytes(14);
  if (head[0] != 'B' || head[1] != 'M') bad();
  uint32_t fileSize = Get32(head, 2);
  if (fileSize < 54 || fileSize > uint32_t(INT32_MAX) ||
      fileSize - 14 > static_cast<uint64_t>(s.Remaining()))
    bad();
  std::string body = head + s.ReadBytes(fileSize - 14);
  uint32_t offBits = Get32(body, 10), infoSize = Get32(body, 14);
  if (infoSize < 40 || 14ull + infoSize > fileSize) bad();
  int32_t w = static_cast<int32_t>(Get32(body, 18)), h = static_cast<int32_t>(Get32(body, 22));
  uint16_t planes = Get16(body, 26), bits = Get16(body, 28);
  uint32_t compression = Get32(body, 30), colorsUsed = Get32(body, 46);
  bool topDown = h < 0;
  int64_t ah = topDown ? -static_cast<int64_t>(h) : h;
  if (w < 0 || w > MaxDimension || ah > MaxDimension || planes != 1) bad();
  if (!BmpFormatKnown(bits, compression)) bad();
  const bool rle = compression == kBmpRle8 || compression == kBmpRle4;
  // run-length images are stored bottom-up only
  if (rle && (topDown || static_cast<uint64_t>(w) * static_cast<uint64_t>(ah) > kMaxRlePixels))
    bad();
  // what lies between the header and the pixels: the masks, the palette
  uint64_t tables = 0;
  if (compression == kBmpBitFields && infoSize == 40) tables = 12;
  if (bits <= 8) {
    uint64_t entries = colorsUsed == 0 ? (uint64_t(1) << bits) : colorsUsed;
    if (entries > (uint64_t(1) << bits)) bad();
    tables = entries * 4;
  }
  if (offBits < 14ull + infoSize + tables || offBits > fileSize) bad();
  if (!rle) {
    uint64_t row = ((static_cast<uint64_t>(w) * bits + 31) / 32) * 4;
    if (offBits + row * static_cast<uint64_t>(ah) > fileSize) bad();
  }
  QImage img;
  if (w > 0 && ah > 0) {
    img.loadFromData(reinterpret_cast<const uchar*>(body.data()), static_cast<int>(body.size()),
                     "BMP");
    if (img.isNull() || img.width() != w || img.height() != ah) bad();
    img = img.convertToFormat(QImage::Format_RGB32);
  } else {
    img = QImage(w, static_cast<int>(ah), QImage::Format_RGB32);
  }
  canvas_.reset();
  image_ = img;
}

}  // namespace brimo
