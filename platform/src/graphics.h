// Colours, fonts, bitmaps and a canvas with the drawing rules of the window
// system the grid was designed for (end points of lines left out, right and
// bottom rectangle edges exclusive, text placed by its top-left corner),
// drawn through Qt without antialiasing so that pixels are exact.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include "object.h"
#include "types.h"

class QPainter;

namespace brimo {

class Stream;

// A colour value $00BBGGRR; with the high bit set, a system colour index.
using TColor = int32_t;
constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;
constexpr TColor clSystemColor = static_cast<TColor>(0x80000000);
constexpr TColor clScrollBar = clSystemColor | 0, clBackground = clSystemColor | 1,
                 clActiveCaption = clSystemColor | 2, clInactiveCaption = clSystemColor | 3,
                 clMenu = clSystemColor | 4, clWindow = clSystemColor | 5,
                 clWindowFrame = clSystemColor | 6, clMenuText = clSystemColor | 7,
                 clWindowText = clSystemColor | 8, clCaptionText = clSystemColor | 9,
                 clActiveBorder = clSystemColor | 10, clInactiveBorder = clSystemColor | 11,
                 clAppWorkSpace = clSystemColor | 12, clHighlight = clSystemColor | 13,
                 clHighlightText = clSystemColor | 14, clBtnFace = clSystemColor | 15,
                 clBtnShadow = clSystemColor | 16, clGrayText = clSystemColor | 17,
                 clBtnText = clSystemColor | 18, clInactiveCaptionText = clSystemColor | 19,
                 clBtnHighlight = clSystemColor | 20, cl3DDkShadow = clSystemColor | 21,
                 cl3DLight = clSystemColor | 22, clInfoText = clSystemColor | 23,
                 clInfoBk = clSystemColor | 24;

struct Color {
  static TColor FromRGB(int r, int g, int b) { return (b << 16) | (g << 8) | r; }
  // A plain RGB value: system colours resolved through the classic table.
  static TColor ToRGB(TColor c);
  static QColor ToQColor(TColor c);
  static TColor FromQColor(const QColor& q);
  // Replaces one entry of the system colour table (tests, themes).
  static void SetSystemColor(int index, TColor rgb);
};

enum FontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

class Font {
 public:
  Font();
  Font(const Font& other) { Assign(other); }
  Font& operator=(const Font& other) {
    Assign(other);
    return *this;
  }
  void Assign(const Font& other);
  const std::string& Name() const { return name_; }
  void SetName(const std::string& n);
  int Size() const { return size_; }  // points
  void SetSize(int pt);
  int Height() const;  // pixels at 96 dpi (negative: character height)
  uint8_t Style() const { return style_; }
  void SetStyle(uint8_t s);
  TColor FontColor() const { return color_; }
  void SetColor(TColor c);
  std::function<void()> OnChange;  // called after every change
  QFont ToQFont() const;
  // A Qt font's name, size (points at 96 dpi) and style; the colour is the
  // default one.
  static Font FromQFont(const QFont& f);
  bool operator==(const Font& o) const {
    return name_ == o.name_ && size_ == o.size_ && style_ == o.style_ && color_ == o.color_;
  }

 private:
  void Changed() {
    if (OnChange) OnChange();
  }
  std::string name_ = "MS Sans Serif";
  int size_ = 8;
  uint8_t style_ = 0;
  TColor color_ = clWindowText;
};

// The metrics the text routines use, in pixels.
struct TextMetrics {
  int Height = 0, Ascent = 0, Descent = 0, ExternalLeading = 0, AveCharWidth = 0, MaxCharWidth = 0,
      Overhang = 0;
  bool Italic = false;
};

enum PenMode : uint8_t { pmCopy, pmXor, pmNot };
enum PenStyle : uint8_t { psSolid, psDash, psDot, psClear };
enum BrushStyle : uint8_t { bsSolid, bsClear };
// cmMergeCopy: source AND the brush colour; cmMergePaint: (NOT source) OR
// destination.
enum CopyMode : uint8_t {
  cmSrcCopy,
  cmSrcInvert,
  cmDstInvert,
  cmSrcAnd,
  cmSrcPaint,
  cmMergeCopy,
  cmMergePaint
};
enum BkMode : uint8_t { bkTransparent = 1, bkOpaque = 2 };
// ExtTextOut options
constexpr int etoOpaque = 2, etoClipped = 4;

// DrawEdge: edge kinds and border flags
constexpr int bdrRaisedOuter = 1, bdrSunkenOuter = 2, bdrRaisedInner = 4, bdrSunkenInner = 8;
constexpr int edgeRaised = bdrRaisedOuter | bdrRaisedInner,
              edgeSunken = bdrSunkenOuter | bdrSunkenInner,
              edgeEtched = bdrSunkenOuter | bdrRaisedInner,
              edgeBump = bdrRaisedOuter | bdrSunkenInner;
constexpr int bfLeft = 1, bfTop = 2, bfRight = 4, bfBottom = 8, bfRect = 15, bfMiddle = 0x800,
              bfAdjust = 0x2000, bfFlat = 0x4000, bfMono = 0x8000;

struct Pen {
  TColor Color = clBlack;
  int Width = 1;
  PenStyle Style = psSolid;
  PenMode Mode = pmCopy;
};
struct Brush {
  TColor Color = clWhite;
  BrushStyle Style = bsSolid;
};

class Bitmap;

// Drawing surface. Draws on an image (a bitmap's pixels) or through a
// painter that its owner supplies (a window's paint handler). The text
// operations are virtual so that a test device can give fixed metrics.
class Canvas {
 public:
  explicit Canvas(QImage* image);
  Canvas(QPainter* painter, int width, int height);
  virtual ~Canvas();

  Pen& GetPen() { return pen_; }
  Brush& GetBrush() { return brush_; }
  Font& GetFont() { return font_; }
  Point PenPos() const { return penPos_; }
  void SetPenPos(Point p) { penPos_ = p; }
  BkMode GetBkMode() const { return bkMode_; }
  BkMode SetBkMode(BkMode m) {
    BkMode o = bkMode_;
    bkMode_ = m;
    return o;
  }
  CopyMode GetCopyMode() const { return copyMode_; }
  void SetCopyMode(CopyMode m) { copyMode_ = m; }
  // Clip rectangle in device coordinates; none: the whole surface.
  void SetClipRect(const std::optional<Rect>& r) { clip_ = r; }
  const std::optional<Rect>& ClipRect() const { return clip_; }
  // The point the image's top-left pixel stands for (0, 0 at first): a
  // canvas on an image that covers only part of a larger area keeps that
  // area's coordinates; the clip rectangle is in them too. Drawing outside
  // the image is dropped.
  void SetOrigin(Point origin) { origin_ = origin; }
  Point Origin() const { return origin_; }
  int DeviceWidth() const { return width_; }
  int DeviceHeight() const { return height_; }

  virtual void FillRect(const Rect& r);
  void FrameRect(const Rect& r);               // one pixel in the brush colour
  void Rectangle(int l, int t, int r, int b);  // pen outline, brush inside
  void MoveTo(int x, int y) { penPos_ = {x, y}; }
  void LineTo(int x, int y);  // end point not drawn
  void Polygon(const std::vector<Point>& pts);
  void Polyline(const std::vector<Point>& pts);
  void InvertRect(const Rect& r);
  void DrawFocusRect(const Rect& r);  // dotted, inverting
  // A 3-D border of one or two one-pixel rings in the system colours; with
  // bfAdjust the rectangle is shrunk to what lies inside the border.
  void DrawEdge(Rect& r, int edge, int flags);
  void Draw(int x, int y, const Bitmap& bmp);
  void CopyRect(const Rect& dest, const QImage& src, const Rect& srcRect);
  // Fills the area of colour `surface` that holds (x, y), its pixels joined
  // by their edges, with the brush colour; inside the clip rectangle, on an
  // image only.
  void FloodFill(int x, int y, TColor surface);
  TColor GetPixel(int x, int y) const;
  void SetPixel(int x, int y, TColor c);

  // Text: bytes are UTF-8. Text is placed by its top-left cell corner.
  virtual Size TextExtent(const char* text, int bytes);
  virtual TextMetrics GetTextMetrics();
  virtual void ExtTextOut(int x, int y, int options, const Rect* rect, const char* text, int bytes);
  Size TextExtent(const std::string& s) { return TextExtent(s.data(), static_cast<int>(s.size())); }
  // Keeps one painter open on the canvas's image for the scope, so that a
  // run of operations (a whole paint) does not open one per operation.
  // Nothing for a canvas that draws through its owner's painter.
  class Batch {
   public:
    explicit Batch(Canvas& c);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Canvas& canvas_;
    std::unique_ptr<QPainter> painter_;
  };
  int TextWidth(const std::string& s) { return TextExtent(s).cx; }
  int TextHeight(const std::string& s) { return TextExtent(s).cy; }
  void TextOut(int x, int y, const std::string& s) {
    ExtTextOut(x, y, 0, nullptr, s.data(), static_cast<int>(s.size()));
  }
  void TextRect(const Rect& r, int x, int y, const std::string& s) {
    ExtTextOut(x, y, etoClipped, &r, s.data(), static_cast<int>(s.size()));
  }

 protected:
  struct Scope;
  // Metrics of the current font, rebuilt only when the font changed.
  const class QFontMetrics& FontMetrics();
  const QFont& CurrentQFont();
  std::shared_ptr<class QFontMetrics> metrics_;
  QFont qfont_;
  // Widths of texts measured in the current font (the same texts are
  // measured again and again while a grid paints); cleared with the font.
  std::unordered_map<std::string, int> widths_;
  std::unordered_map<std::string, QList<QGlyphRun>> glyphs_;
  // Advances of single characters of the current font, for texts too long
  // to lay out whole (see ExtTextOut); cleared with the font.
  std::unordered_map<char32_t, qreal> advances_;
  qreal CharAdvance(char32_t c);
  // The width of a long text as the sum of its characters' advances.
  qreal LongTextWidth(const char* text, int bytes);
  // Plain texts of the current font, drawn without a layout of their own.
  std::shared_ptr<class PlainTextRuns> plain_;
  std::optional<TextMetrics> textMetrics_;  // of the current font
  QPainter* held_ = nullptr;                // the painter of an open Batch
  Font metricsFont_;
  QImage* image_ = nullptr;
  QPainter* external_ = nullptr;
  int width_ = 0, height_ = 0;
  Pen pen_;
  Brush brush_;
  Font font_;
  Point penPos_;
  BkMode bkMode_ = bkOpaque;
  CopyMode copyMode_ = cmSrcCopy;
  std::optional<Rect> clip_;
  Point origin_;
};

// An RGB image with a transparent colour, saved and loaded as a Windows
// bitmap file image (24 bits per pixel, uncompressed).
class Bitmap : public Object {
 public:
  Bitmap() = default;
  Bitmap(int w, int h) { SetSize(w, h); }
  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  bool Empty() const { return image_.isNull() || image_.width() == 0 || image_.height() == 0; }
  void SetSize(int w, int h);  // content cleared to white
  Canvas& GetCanvas();
  QImage& Image() { return image_; }
  const QImage& Image() const { return image_; }
  TColor TransparentColor() const { return transparent_; }
  void SetTransparentColor(TColor c) { transparent_ = c; }
  // Whether the picture is drawn without the pixels of its transparent colour.
  bool Transparent() const { return transparentOn_; }
  void SetTransparent(bool on) { transparentOn_ = on; }
  void Assign(const Bitmap& other);

  void SaveToStream(Stream& s) const;
  // Reads exactly one image. Refuses (EReadError) a header that is not a
  // bitmap file image, a size that the stream cannot hold, or dimensions
  // beyond MaxDimension.
  void LoadFromStream(Stream& s);
  static constexpr int MaxDimension = 16384;

 private:
  QImage image_;
  std::unique_ptr<Canvas> canvas_;
  TColor transparent_ = clDefault;
  bool transparentOn_ = false;
};

}  // namespace brimo
