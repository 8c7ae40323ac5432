// Glyph runs of plain text put together from each character's own glyph
// instead of laying every new text out again. A grid paints thousands of
// short texts (numbers mostly) that it has never drawn before; shaping each
// one costs more than drawing it.
//
// Only printable ASCII takes this path, and only where it draws exactly what
// the full layout draws: each character must lay out alone as one glyph of
// the font itself at its advance, and each neighbouring pair of the text must
// lay out as the two glyphs side by side, one advance apart, with the pair's
// width the sum of the two (no kerning, no ligature). Characters and pairs
// are checked against the layout once per font, when first met. Underlined
// and struck-out fonts, and any text with another character or pair, are
// left to the full layout. Positions are in the layout's own units (the
// advances as the font engine gives them), so the pixels are the same.
//
// Per thread: fonts and layouts belong to the thread that paints.
#pragma once
#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <array>
#include <cstdint>
#include <memory>

namespace brimo {

class PlainTextRuns {
 public:
  explicit PlainTextRuns(const QFont& font);
  // The text's width, rounded as QFontMetrics rounds it; false when the text
  // is not plain for this font.
  bool Width(const char* text, int bytes, int& width);
  // Draws the text with its left edge at x and the top of its line at y;
  // false (nothing drawn) when the text is not plain for this font.
  bool Draw(class QPainter& painter, int x, int y, const char* text, int bytes);

  // The checked runs of `font` for this thread (a few fonts are kept).
  static std::shared_ptr<PlainTextRuns> For(const QFont& font);

 private:
  static constexpr int kFirst = 0x20, kLast = 0x7E, kCount = kLast - kFirst + 1;
  static constexpr int kMaxBytes = 256;  // longer texts are rare and take the layout
  enum Check : uint8_t { ckUnknown, ckPlain, ckShaped };
  struct Glyph {
    Check State = ckUnknown;
    quint32 Index = 0;
    qreal Advance = 0;
  };
  bool CharPlain(unsigned char c);
  bool PairPlain(unsigned char a, unsigned char b);
  // Every character and every neighbouring pair plain; the width's sum.
  bool Plain(const char* text, int bytes, qreal* sum);

  QFont font_;
  bool usable_ = false;  // the font itself allows the path
  bool haveRaw_ = false;
  QRawFont raw_;
  qreal baseline_ = 0;
  QGlyphRun::GlyphRunFlags flags_;
  std::array<Glyph, kCount> glyphs_{};
  std::array<Check, kCount * kCount> pairs_{};
};

}  // namespace brimo
