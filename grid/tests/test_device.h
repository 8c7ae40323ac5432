// A text device with fixed metrics for the text tests: every character is
// CharWidth pixels wide (a multi-byte character counts once), lines are
// Height pixels high, and every text output is recorded.
#pragma once
#include <string>
#include <vector>
#include "graphics.h"
#include "text.h"

namespace brimo::test {

struct TextCall {
  int X, Y;
  std::string Text;
  Rect Clip;
  bool Underline;
  TColor Color;
};

struct ImageHolder {
  ImageHolder(int w, int h) : Surface(w, h, QImage::Format_RGB32) {}
  QImage Surface;
};

class FixedPitchCanvas : private ImageHolder, public Canvas {
 public:
  explicit FixedPitchCanvas(int width = 400, int height = 300)
      : ImageHolder(width, height), Canvas(&Surface) {}
  int CharWidth = 6;
  TextMetrics Metrics{10, 8, 2, 0, 6, 6, 0, false};
  std::vector<TextCall> Calls;
  std::vector<Rect> Fills;

  static int Chars(const char* t, int n) {
    int c = 0;
    for (int i = 0; i < n;) {
      i += MbCharLength(t + i);
      ++c;
    }
    return c;
  }
  Size TextExtent(const char* text, int bytes) override {
    return Size{bytes > 0 ? Chars(text, bytes) * CharWidth : 0, Metrics.Height};
  }
  TextMetrics GetTextMetrics() override { return Metrics; }
  void ExtTextOut(int x, int y, int, const Rect* rect, const char* text, int bytes) override {
    Calls.push_back(TextCall{x, y, std::string(text, static_cast<size_t>(std::max(0, bytes))),
                             rect ? *rect : Rect{}, (GetFont().Style() & fsUnderline) != 0,
                             GetFont().FontColor()});
  }
  void FillRect(const Rect& r) override { Fills.push_back(r); }
  std::string Joined() const {
    std::string s;
    for (auto& c : Calls) {
      if (!s.empty()) s += '|';
      s += c.Text;
    }
    return s;
  }
};

}  // namespace brimo::test
