#include <gtest/gtest.h>
#include "event_wait.h"
#include "bmp_samples.h"
#include "control.h"
#include "errors.h"
#include "graphics.h"
#include "stream.h"
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <random>

using namespace brimo;

TEST(Graphics, SystemColoursAndLineEndPoints) {
  EXPECT_EQ(Color::ToRGB(clRed), 0x0000FF);
  EXPECT_EQ(Color::ToRGB(clWindow), 0xFFFFFF);
  EXPECT_EQ(Color::ToRGB(clBtnFace), 0xC8D0D4);
  Bitmap b(10, 10);
  Canvas& c = b.GetCanvas();
  c.GetBrush().Color = clWhite;
  c.FillRect(Rect{0, 0, 10, 10});
  c.GetPen().Color = clBlack;
  c.MoveTo(1, 1);
  c.LineTo(6, 1);  // pixels 1..5, not 6
  EXPECT_EQ(c.GetPixel(1, 1), clBlack);
  EXPECT_EQ(c.GetPixel(5, 1), clBlack);
  EXPECT_EQ(c.GetPixel(6, 1), clWhite);
  c.GetBrush().Color = clBlue;
  c.FillRect(Rect{2, 3, 4, 5});  // right and bottom exclusive
  EXPECT_EQ(c.GetPixel(3, 4), clBlue);
  EXPECT_EQ(c.GetPixel(4, 4), clWhite);
  c.InvertRect(Rect{0, 0, 1, 1});
  EXPECT_EQ(c.GetPixel(0, 0), clBlack);
}

TEST(Graphics, BitmapRoundTripAndBadImages) {
  Bitmap b(3, 2);
  b.GetCanvas().SetPixel(0, 0, clRed);
  b.GetCanvas().SetPixel(2, 1, clLime);
  MemoryStream s;
  b.SaveToStream(s);
  EXPECT_EQ(s.Size(), 54 + 2 * 12);  // rows padded to 4 bytes
  s.SetPosition(0);
  Bitmap r;
  r.LoadFromStream(s);
  EXPECT_EQ(r.Width(), 3);
  EXPECT_EQ(r.Height(), 2);
  EXPECT_EQ(r.GetCanvas().GetPixel(0, 0), clRed);
  EXPECT_EQ(r.GetCanvas().GetPixel(2, 1), clLime);
  EXPECT_EQ(s.Position(), s.Size());
  // a header that promises more than the stream holds, and one with huge dimensions
  std::string bytes = s.Bytes();
  MemoryStream shortStream(bytes.substr(0, bytes.size() - 1));
  EXPECT_THROW(r.LoadFromStream(shortStream), EReadError);
  std::string huge = bytes;
  huge[18] = '\xFF';
  huge[19] = '\xFF';
  huge[20] = '\x00';
  huge[21] = '\x00';
  MemoryStream hugeStream(huge);
  EXPECT_THROW(r.LoadFromStream(hugeStream), EReadError);
  Bitmap empty;
  MemoryStream e;
  empty.SaveToStream(e);
  e.SetPosition(0);
  r.LoadFromStream(e);
  EXPECT_TRUE(r.Empty());
}

// Every pixel format of a bitmap file image reads to its pixels; images
// that break the header's rules fail with the bitmap's own error.
TEST(Graphics, BitmapFormats) {
  for (const auto& sample : bmp_samples::Readable()) {
    MemoryStream s(sample.File);
    Bitmap b;
    ASSERT_NO_THROW(b.LoadFromStream(s)) << sample.Name;
    EXPECT_EQ(s.Position(), s.Size()) << sample.Name;
    ASSERT_EQ(b.Width(), sample.Width) << sample.Name;
    ASSERT_EQ(b.Height(), sample.Height) << sample.Name;
    for (int y = 0; y < sample.Height; ++y)
      for (int x = 0; x < sample.Width; ++x)
        EXPECT_EQ(b.Image().pixel(x, y) & 0xFFFFFFu, sample.Pixels[size_t(y * sample.Width + x)])
            << sample.Name << " at " << x << "," << y;
  }
  // damaged copies of every sample (pixel data, palettes and run-length
  // codes included) read or fail cleanly, nothing else
  std::mt19937 random(44);
  for (const auto& sample : bmp_samples::Readable())
    for (int k = 0; k < 200; ++k) {
      std::string damaged = sample.File;
      for (int n = 0; n < 3; ++n)
        damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
      MemoryStream s(damaged);
      Bitmap b;
      try {
        b.LoadFromStream(s);
      } catch (const EReadError&) {}
    }
  for (const auto& [rule, file] : bmp_samples::Malformed()) {
    MemoryStream s(file);
    Bitmap b;
    try {
      b.LoadFromStream(s);
      ADD_FAILURE() << rule << ": read";
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), "Bitmap image is not valid") << rule;
    }
  }
}

namespace {
class ProbeControl : public WinControl {
 public:
  int sizes = 0, timers = 0;
  void WMSize() override { ++sizes; }
  void WMTimer(int id) override {
    if (id == 7) ++timers;
  }
};
}  // namespace

TEST(Control, SizeInvalidationAndTimers) {
  ProbeControl c;
  c.SetBounds(0, 0, 100, 50);
  EXPECT_EQ(c.ClientWidth(), 100);
  EXPECT_EQ(c.ClientHeight(), 50);
  EXPECT_GE(c.sizes, 1);
  c.SetInvalidationLogging(true);
  c.Invalidate();  // no window yet: nothing
  EXPECT_TRUE(c.InvalidationLog().empty());
  c.HandleNeeded();
  c.InvalidateRect(Rect{1, 2, 3, 4}, false);
  c.Invalidate();
  ASSERT_EQ(c.InvalidationLog().size(), 2u);
  EXPECT_EQ(c.InvalidationLog()[0].R, (Rect{1, 2, 3, 4}));
  EXPECT_TRUE(c.InvalidationLog()[1].Whole);
  c.SetTimer(7, 5);
  EXPECT_TRUE(c.TimerActive(7));
  EXPECT_TRUE(RunEventsUntil([&c] { return c.timers >= 2; }));
  c.KillTimer(7);
  EXPECT_FALSE(c.TimerActive(7));
}

TEST(Graphics, RaisedAndSunkenEdges) {
  Bitmap b(10, 10);
  Canvas& c = b.GetCanvas();
  Rect r{0, 0, 10, 10};
  c.DrawEdge(r, edgeRaised, bfRect | bfMiddle | bfAdjust);
  EXPECT_EQ(r, (Rect{2, 2, 8, 8}));
  EXPECT_EQ(c.GetPixel(0, 0), Color::ToRGB(cl3DLight));
  EXPECT_EQ(c.GetPixel(9, 5), Color::ToRGB(cl3DDkShadow));
  EXPECT_EQ(c.GetPixel(1, 5), Color::ToRGB(clBtnHighlight));
  EXPECT_EQ(c.GetPixel(8, 5), Color::ToRGB(clBtnShadow));
  EXPECT_EQ(c.GetPixel(5, 5), Color::ToRGB(clBtnFace));
  Rect s{0, 0, 10, 10};
  c.DrawEdge(s, bdrSunkenOuter, bfTop);  // one side, rectangle kept
  EXPECT_EQ(s, (Rect{0, 0, 10, 10}));
  EXPECT_EQ(c.GetPixel(5, 0), Color::ToRGB(clBtnShadow));
  EXPECT_EQ(c.GetPixel(9, 9), Color::ToRGB(cl3DDkShadow));
}

TEST(Graphics, FloodFillStopsAtDiagonalLinesAndTheClip) {
  Bitmap b(20, 20);
  Canvas& c = b.GetCanvas();
  c.GetBrush().Color = clBlack;
  c.FillRect(Rect{0, 0, 20, 20});
  // A one-pixel diagonal from corner to corner: its pixels touch only at
  // their corners, yet the fill must not pass between them.
  c.GetPen().Color = clWhite;
  c.MoveTo(0, 0);
  c.LineTo(20, 20);
  c.GetBrush().Color = clRed;
  c.FloodFill(19, 0, clBlack);
  EXPECT_EQ(c.GetPixel(19, 0), clRed);
  EXPECT_EQ(c.GetPixel(10, 9), clRed);
  EXPECT_EQ(c.GetPixel(10, 10), clWhite);
  EXPECT_EQ(c.GetPixel(9, 10), clBlack);
  EXPECT_EQ(c.GetPixel(0, 19), clBlack);
  // A seed on another colour, or off the image, fills nothing.
  c.GetBrush().Color = clBlue;
  c.FloodFill(5, 5, clBlack);
  c.FloodFill(-1, 19, clBlack);
  EXPECT_EQ(c.GetPixel(0, 19), clBlack);
  // Only inside the clip rectangle.
  c.SetClipRect(Rect{0, 10, 5, 20});
  c.FloodFill(0, 19, clBlack);
  c.SetClipRect(std::nullopt);
  EXPECT_EQ(c.GetPixel(0, 19), clBlue);
  EXPECT_EQ(c.GetPixel(4, 15), clBlue);
  EXPECT_EQ(c.GetPixel(5, 19), clBlack);
  EXPECT_EQ(c.GetPixel(0, 9), clBlack);
}

TEST(Graphics, LinesDrawTheirStartPointAtEverySlope) {
  // Vertices of a polyline must not open gaps: each segment draws its start
  // point and leaves out its end point.
  Bitmap b(40, 40);
  Canvas& c = b.GetCanvas();
  const Point ends[] = {{32, 5}, {32, 35}, {8, 5}, {8, 35}, {25, 2}, {35, 12}, {5, 28}, {20, 38}};
  for (Point e : ends) {
    c.GetBrush().Color = clBlack;
    c.FillRect(Rect{0, 0, 40, 40});
    c.GetPen().Color = clWhite;
    c.MoveTo(20, 20);
    c.LineTo(e.X, e.Y);
    EXPECT_EQ(c.GetPixel(20, 20), clWhite) << e.X << "," << e.Y;
    EXPECT_EQ(c.GetPixel(e.X, e.Y), clBlack) << e.X << "," << e.Y;
  }
}

// The two merge copies a row-bar picture is drawn with: onto an unselected
// cell the picture ANDed with the brush, onto a selected (inverted) cell the
// inverted picture ORed with what is there.
TEST(Graphics, MergeCopyAndMergePaint) {
  Bitmap src(2, 1);  // black, white
  src.GetCanvas().SetPixel(0, 0, clBlack);
  src.GetCanvas().SetPixel(1, 0, clWhite);
  struct Case {
    CopyMode mode;
    TColor dest, brush, onBlack, onWhite;
  };
  const Case cases[] = {
      {cmMergeCopy, 0x123456, 0xC8D0D4, clBlack, 0xC8D0D4},
      {cmMergeCopy, 0x123456, 0x0F0F0F, clBlack, 0x0F0F0F},
      {cmMergePaint, 0x123456, 0xC8D0D4, clWhite, 0x123456},
      {cmMergePaint, 0x373F2B, clBlack, clWhite, 0x373F2B},
  };
  for (const Case& k : cases) {
    Bitmap d(4, 1);
    Canvas& c = d.GetCanvas();
    c.GetBrush().Color = k.dest;
    c.FillRect(Rect{0, 0, 4, 1});
    c.GetBrush().Color = k.brush;
    c.SetCopyMode(k.mode);
    c.CopyRect(Rect{1, 0, 3, 1}, src.Image(), Rect{0, 0, 2, 1});
    EXPECT_EQ(c.GetPixel(0, 0), k.dest) << int(k.mode);
    EXPECT_EQ(c.GetPixel(1, 0), k.onBlack) << int(k.mode);
    EXPECT_EQ(c.GetPixel(2, 0), k.onWhite) << int(k.mode);
    EXPECT_EQ(c.GetPixel(3, 0), k.dest) << int(k.mode);
  }
}

namespace {
// A canvas whose open batch's painter a test can reach, as a derived canvas
// can.
struct HeldPainterCanvas : Canvas {
  using Canvas::Canvas;
  QPainter* Held() const { return held_; }
};
}  // namespace

// An operation on a canvas with an origin moves the painter it draws with
// for its own run only: a transform the batch's painter already had stays
// for the operations after it.
TEST(Graphics, AnOperationAtAnOriginKeepsTheHeldPaintersOwnTransform) {
  QImage image(20, 10, QImage::Format_RGB32);
  image.fill(Qt::white);
  HeldPainterCanvas c(&image);
  c.SetOrigin(Point{10, 0});
  c.GetBrush().Color = clRed;
  {
    Canvas::Batch batch(c);
    ASSERT_NE(c.Held(), nullptr);
    c.Held()->translate(0, 5);
    c.FillRect(Rect{10, 0, 12, 2});
    c.FillRect(Rect{14, 0, 16, 2});
    EXPECT_EQ(c.Held()->transform(), QTransform::fromTranslate(0, 5));
  }
  for (int x : {0, 1, 4, 5}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(Color::FromQColor(image.pixelColor(x, 5)), clRed);
    EXPECT_EQ(Color::FromQColor(image.pixelColor(x, 0)), clWhite);
  }
}

namespace {
// A canvas that tells how much text it laid out: the longest text among
// those it keeps laid out.
class LayoutProbeCanvas : public Canvas {
 public:
  using Canvas::Canvas;
  size_t LongestLaidOut() const {
    size_t longest = 0;
    for (const auto& [text, runs] : glyphs_) longest = std::max(longest, text.size());
    return longest;
  }
};
}  // namespace

// A line far longer than what can show (a cell holding a whole file) is
// drawn as the part that shows: only a few hundred bytes of a text of 300 KB
// or 1.5 MB clipped to a cell of 110 pixels are laid out, and the pixels
// equal those of its first characters drawn alone, or, placed so that its
// end shows, of its last characters.
TEST(Graphics, ALongTextIsDrawnAsThePartThatShows) {
  constexpr int kCell = 110, kHeight = 20;
  struct Case {
    const char* Name;
    std::string Unit;  // repeated to the length
    size_t Bytes;
    bool EndShows;
  };
  const Case cases[] = {
      {"300 KB of digits, its start", "0123456789", 300000, false},
      {"1.5 MB of digits, its start", "0123456789", 1500000, false},
      {"1.5 MB of digits, its end", "0123456789", 1500000, true},
      {"1.5 MB beyond ASCII, its start", "H\xE2\x82\x82O \xC3\xA9t\xC3\xA9 ", 1500000, false},
      {"300 KB of no UTF-8, its start", "ab\xFF\xC3(", 300000, false},
      {"300 KB of bytes that lead no character, its end", "ab\xF8\x80\x80\xFF\x80", 300000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string text;
    while (text.size() < c.Bytes) text += c.Unit;
    std::string few;  // whole units, enough to fill the cell
    for (int i = 0; i < 12; ++i) few += c.Unit;
    size_t laidOut = 0;
    auto draw = [&](const std::string& s) {
      QImage image(kCell, kHeight, QImage::Format_RGB32);
      LayoutProbeCanvas canvas(&image);
      canvas.GetFont().SetName("DejaVu Sans");
      canvas.GetFont().SetSize(8);
      canvas.GetBrush().Color = clWhite;
      canvas.FillRect(Rect{0, 0, kCell, kHeight});
      canvas.SetBkMode(bkTransparent);
      const int x = c.EndShows ? kCell - canvas.TextExtent(s).cx : 2;
      const Rect clip{0, 0, kCell, kHeight};
      canvas.ExtTextOut(x, 2, etoClipped, &clip, s.data(), int(s.size()));
      laidOut = canvas.LongestLaidOut();
      return image;
    };
    const QImage expected = draw(few);
    ASSERT_NE(expected, draw("")) << "the few characters show";
    const QImage drawn = draw(text);
    EXPECT_LT(laidOut, 1000u) << "bytes laid out";
    EXPECT_TRUE(drawn == expected) << "the cell shows what the few characters show";
  }
}
