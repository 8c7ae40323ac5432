// Plain texts drawn from each character's glyph: the pixels and widths are
// those of the full layout, whatever the text and font, and numbers in the
// grid's default font do take the short path.
#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include "graphics.h"
#include "plaintext.h"

using namespace brimo;

namespace {
// What the full layout draws for the text, the line's top-left corner at (x, y).
QImage LaidOutText(const QFont& f, const QString& s, int x, int y) {
  QImage img(160, 40, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setPen(Qt::black);
  QTextLayout layout(s, f);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  for (const QGlyphRun& run : line.glyphRuns()) p.drawGlyphRun(QPointF(x, y), run);
  return img;
}

QImage CanvasText(const Font& f, const std::string& s, int x, int y) {
  QImage img(160, 40, QImage::Format_RGB32);
  img.fill(Qt::white);
  Canvas c(&img);
  c.GetFont() = f;
  c.GetFont().SetColor(clBlack);
  c.SetBkMode(bkTransparent);
  c.TextOut(x, y, s);
  return img;
}
}  // namespace

TEST(PlainText, DrawsAndMeasuresAsTheFullLayout) {
  // numbers, words with pairs many fonts kern or join (AV, To, fi, ffi),
  // blanks at either end, punctuation, a character outside ASCII
  const char* texts[] = {"0",
                         "1325.250000",
                         "-1.5E-20",
                         "Pressure, MPa",
                         "  lead",
                         "trail  ",
                         "AVATAR To.",
                         "fi ffi fl",
                         "Wolf's {x}|~",
                         "\"q\"`@#$%^&*",
                         ("T\xC2\xB0"
                          "C"),
                         "x"};
  struct Look {
    int size;
    uint8_t style;
  } looks[] = {{8, 0}, {8, fsBold}, {10, fsItalic}, {14, 0}, {8, fsUnderline}};
  for (const Look& look : looks) {
    Font f;
    f.SetSize(look.size);
    f.SetStyle(look.style);
    QFont qf = f.ToQFont();
    QFontMetrics fm(qf);
    for (const char* t : texts) {
      SCOPED_TRACE(std::string(t) + " size " + std::to_string(look.size) + " style " +
                   std::to_string(look.style));
      for (int x : {0, 3}) {
        EXPECT_EQ(CanvasText(f, t, x, 2), LaidOutText(qf, QString::fromUtf8(t), x, 2));
      }
      Bitmap b(4, 4);
      b.GetCanvas().GetFont() = f;
      EXPECT_EQ(b.GetCanvas().TextExtent(t).cx, fm.horizontalAdvance(QString::fromUtf8(t)));
    }
  }
}

TEST(PlainText, NumbersInTheDefaultFontTakeTheShortPath) {
  auto runs = PlainTextRuns::For(Font().ToQFont());
  int w = 0;
  for (const char* t : {"1325.250000", "-0.5", "1E20", "17"})
    EXPECT_TRUE(runs->Width(t, int(strlen(t)), w)) << t;
  EXPECT_FALSE(runs->Width("T\xC2\xB0", 3, w));  // not ASCII
  Font underlined;
  underlined.SetStyle(fsUnderline);
  EXPECT_FALSE(PlainTextRuns::For(underlined.ToQFont())->Width("17", 2, w));
}
