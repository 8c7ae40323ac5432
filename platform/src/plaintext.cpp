#include "plaintext.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QVarLengthArray>
#include <cmath>
#include <vector>

namespace brimo {

namespace {
// The glyph runs the full layout gives for a text in a font.
QList<QGlyphRun> LaidOut(const QString& s, const QFont& f) {
  QTextLayout layout(s, f);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  return line.isValid() ? line.glyphRuns() : QList<QGlyphRun>{};
}
}  // namespace

PlainTextRuns::PlainTextRuns(const QFont& font)
    : font_(font), usable_(!font.underline() && !font.strikeOut() && !font.overline()) {}

std::shared_ptr<PlainTextRuns> PlainTextRuns::For(const QFont& font) {
  constexpr size_t kFonts = 16;
  thread_local std::vector<std::pair<QFont, std::shared_ptr<PlainTextRuns>>> cache;
  for (size_t i = 0; i < cache.size(); ++i)
    if (cache[i].first == font) {
      if (i > 0) std::swap(cache[i], cache[i - 1]);  // often used fonts move to the front
      return cache[i > 0 ? i - 1 : 0].second;
    }
  if (cache.size() >= kFonts) cache.pop_back();
  cache.emplace_back(font, std::make_shared<PlainTextRuns>(font));
  return cache.back().second;
}

bool PlainTextRuns::CharPlain(unsigned char c) {
  Glyph& g = glyphs_[c - kFirst];
  if (g.State != ckUnknown) return g.State == ckPlain;
  g.State = ckShaped;
  const QChar ch{char16_t(c)};
  const QString s(ch);
  QList<QGlyphRun> runs = LaidOut(s, font_);
  if (runs.size() != 1 || runs[0].glyphIndexes().size() != 1) return false;
  const QGlyphRun& run = runs[0];
  if (run.flags() & QGlyphRun::RightToLeft) return false;
  QPointF at = run.positions()[0];
  if (at.x() != 0) return false;
  if (!haveRaw_) {
    raw_ = run.rawFont();
    baseline_ = at.y();
    flags_ = run.flags();
    haveRaw_ = true;
  } else if (!(run.rawFont() == raw_) || at.y() != baseline_ || run.flags() != flags_) {
    return false;
  }
  QFontMetricsF fm(font_);
  qreal advance = fm.horizontalAdvance(ch);
  if (fm.horizontalAdvance(s) != advance) return false;
  g.Index = run.glyphIndexes()[0];
  g.Advance = advance;
  g.State = ckPlain;
  return true;
}

bool PlainTextRuns::PairPlain(unsigned char a, unsigned char b) {
  Check& p = pairs_[(a - kFirst) * kCount + (b - kFirst)];
  if (p != ckUnknown) return p == ckPlain;
  p = ckShaped;
  const Glyph &ga = glyphs_[a - kFirst], &gb = glyphs_[b - kFirst];
  QString s;
  s.append(QChar(char16_t(a)));
  s.append(QChar(char16_t(b)));
  QList<QGlyphRun> runs = LaidOut(s, font_);
  if (runs.size() != 1 || !(runs[0].rawFont() == raw_) || runs[0].flags() != flags_) return false;
  QList<quint32> index = runs[0].glyphIndexes();
  QList<QPointF> at = runs[0].positions();
  if (index.size() != 2 || index[0] != ga.Index || index[1] != gb.Index) return false;
  if (at[0] != QPointF(0, baseline_) || at[1] != QPointF(ga.Advance, baseline_)) return false;
  if (QFontMetricsF(font_).horizontalAdvance(s) != ga.Advance + gb.Advance) return false;
  p = ckPlain;
  return true;
}

bool PlainTextRuns::Plain(const char* text, int bytes, qreal* sum) {
  if (!usable_ || bytes <= 0 || bytes > kMaxBytes) return false;
  qreal w = 0;
  for (int i = 0; i < bytes; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < kFirst || c > kLast) return false;
    // checked characters and pairs are looked up here; the first meeting checks
    if (glyphs_[c - kFirst].State != ckPlain && !CharPlain(c)) return false;
    if (i > 0) {
      auto a = static_cast<unsigned char>(text[i - 1]);
      if (pairs_[(a - kFirst) * kCount + (c - kFirst)] != ckPlain && !PairPlain(a, c)) return false;
    }
    w += glyphs_[c - kFirst].Advance;
  }
  if (sum) *sum = w;
  return true;
}

bool PlainTextRuns::Width(const char* text, int bytes, int& width) {
  qreal sum = 0;
  if (!Plain(text, bytes, &sum)) return false;
  width = static_cast<int>(std::floor(sum + 0.5));
  return true;
}

bool PlainTextRuns::Draw(QPainter& painter, int x, int y, const char* text, int bytes) {
  if (!Plain(text, bytes, nullptr)) return false;
  QVarLengthArray<quint32, 64> index(bytes);
  QVarLengthArray<QPointF, 64> at(bytes);
  qreal pos = 0;
  for (int i = 0; i < bytes; ++i) {
    const Glyph& g = glyphs_[static_cast<unsigned char>(text[i]) - kFirst];
    index[i] = g.Index;
    at[i] = QPointF(pos, baseline_);
    pos += g.Advance;
  }
  QGlyphRun run;
  run.setRawFont(raw_);
  run.setFlags(flags_);
  run.setRawData(index.constData(), at.constData(), bytes);
  painter.drawGlyphRun(QPointF(x, y), run);
  return true;
}

}  // namespace brimo
