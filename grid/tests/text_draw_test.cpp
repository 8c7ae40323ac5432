#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include "TSGLib.h"
#include "test_device.h"
#include "text.h"
#include "work_growth.h"

using namespace brimo;
using brimo::test::FixedPitchCanvas;
using namespace brimo::test;

namespace {
struct TextFixture : ::testing::Test {
  void SetUp() override {
    SetExtentIncludesOverhang(false);
    SetFarEastLineGapEnabled(false);
  }
  void TearDown() override { SetFarEastLineGapEnabled(false); }
  FixedPitchCanvas dc;
  std::vector<std::string> Lines(const char* text, TtsHorzAlignment h, int width) {
    std::vector<std::string> out;
    TextMetrics tm = dc.GetTextMetrics();
    int off = 0, len = 0, guard = 0;
    while (NextLineLength(dc, tm, text + off, len, h, width) && guard++ < 100) {
      out.emplace_back(text + off, static_cast<size_t>(len));
      off += len;
    }
    return out;
  }
};
}  // namespace

TEST_F(TextFixture, NextLineCases) {
  struct Case {
    const char* text;
    TtsHorzAlignment h;
    int width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"hello world", htaLeft, 40, {"hello ", "world"}},
      {"hello world",
       htaRight,
       40,
       {"hello", " world"}},                    // right: the lead blank is consumed, not drawn
      {"ab  cd", htaLeft, 18, {"ab  ", "cd"}},  // left keeps the blanks at the break
      {"abcdefghij", htaLeft, 30, {"abcde", "fghij"}},  // a word longer than the line is cut
      {"abc", htaLeft, 3, {"a", "b", "c"}},             // a character wider than the cell
      {"ab\r\ncd", htaLeft, 60, {"ab\r\n", "cd"}},
      {"ab\r\r", htaLeft, 60, {"ab\r", "\r"}},
      {"a\xC3\xA9\xC3\xA9z", htaLeft, 12, {"a\xC3\xA9", "\xC3\xA9z"}},  // never splits a character
      {"", htaLeft, 60, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Lines(c.text, c.h, c.width), c.lines) << c.text << " / " << c.width;
}

TEST_F(TextFixture, ZeroAverageWidthIsGuarded) {
  dc.Metrics.AveCharWidth = 0;
  EXPECT_EQ(Lines("hello world", htaLeft, 40), (std::vector<std::string>{"hello ", "world"}));
  dc.Metrics.AveCharWidth = 0;
  Rect r{0, 0, 100, 20};
  DrawAlignedText(dc, "abc", 20, 0, false, vtaTop, htaRight, 0, 0, r);
  ASSERT_FALSE(dc.Calls.empty());
  EXPECT_EQ(dc.Joined(), "abc");
}

TEST_F(TextFixture, LineListsAndHeights) {
  TtsIntegerList lines;
  WrapTextLines(dc, "hello world", 12, 0, lines, true, htaLeft, 41);  // too low to wrap
  EXPECT_EQ(lines.Count(), 1);
  WrapTextLines(dc, "hello world", 13, 0, lines, true, htaLeft, 41);
  ASSERT_EQ(lines.Count(), 2);
  EXPECT_EQ(lines.GetItem(1), 6);
  WrapTextLines(dc, "ab\r\n", 30, 0, lines, true, htaLeft,
                61);  // a trailing break adds an empty line
  ASSERT_EQ(lines.Count(), 2);
  EXPECT_EQ(lines.GetItem(1), 4);
  int h, n;
  WrappedTextHeight(dc, "hello world", 41, h, n, true, htaLeft);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(h, 20);
  WrappedTextHeight(dc, "ab\r\n", 61, h, n, true, htaLeft);
  EXPECT_EQ(n, 2);
  WrappedTextHeight(dc, "hello world", 41, h, n, false, htaLeft);
  EXPECT_EQ(n, 1);
  // the far-east line gap makes each of three lines one pixel taller
  dc.Metrics.ExternalLeading = 1;
  WrappedTextHeight(dc, "aa bb cc", 19, h, n, true, htaLeft);
  EXPECT_EQ(h, 30);
  SetFarEastLineGapEnabled(true);
  WrappedTextHeight(dc, "aa bb cc", 19, h, n, true, htaLeft);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(h, 33);
}

TEST_F(TextFixture, FirstLineTopCases) {
  TtsIntegerList three, seven;
  for (int i = 0; i < 3; ++i) three.Add(i);
  for (int i = 0; i < 7; ++i) seven.Add(i);
  TextMetrics tm = dc.GetTextMetrics();
  Rect r{0, 0, 100, 50};
  EXPECT_EQ(FirstLineTop(0, r, nullptr, tm, vtaBottom, 0), 0);
  EXPECT_EQ(FirstLineTop(0, r, &three, tm, vtaBottom, 0), 20);
  EXPECT_EQ(FirstLineTop(0, r, &seven, tm, vtaBottom, 0),
            0);  // taller than the rect: starts at the top
  EXPECT_EQ(FirstLineTop(0, r, &three, tm, vtaCenter, 0), 10);
  EXPECT_EQ(FirstLineTop(0, r, &seven, tm, vtaCenter, 0), 0);
  EXPECT_EQ(FirstLineTop(4, r, &three, tm, vtaTop, 0), 4);
}

TEST_F(TextFixture, AlignmentCases) {
  struct Case {
    const char* text;
    TtsHorzAlignment h;
    TtsVertAlignment v;
    int cellHeight;
    Rect rect;
    int left;
    std::vector<std::pair<int, int>> xy;
    std::string joined;
  };
  const Case cases[] = {
      {"abc", htaLeft, vtaTop, 20, {0, 0, 100, 20}, 3, {{3, 0}}, "abc"},
      {"abc", htaRight, vtaTop, 20, {0, 0, 100, 20}, 2, {{81, 0}}, "abc"},
      {"abc", htaCenter, vtaTop, 20, {0, 0, 100, 20}, 2, {{41, 0}}, "abc"},
      {"abc", htaLeft, vtaCenter, 40, {0, 0, 100, 40}, 0, {{0, 15}}, "abc"},
      {"abc", htaLeft, vtaBottom, 40, {0, 0, 100, 40}, 0, {{0, 30}}, "abc"},
      // too low to wrap: line breaks are drawn as blanks on one line
      {"ab\r\ncd", htaLeft, vtaTop, 12, {0, 0, 100, 12}, 0, {{0, 0}, {12, 0}, {18, 0}}, "ab| |cd"},
      {"hello world", htaLeft, vtaTop, 30, {0, 0, 41, 30}, 0, {{0, 0}, {0, 10}}, "hello |world"},
      {"hello world", htaRight, vtaTop, 30, {0, 0, 42, 30}, 0, {{11, 0}, {11, 10}}, "hello|world"},
      {"hello world", htaCenter, vtaTop, 30, {0, 0, 41, 30}, 0, {{2, 0}, {5, 10}}, "hello |world"},
      // bottom-aligned with more lines than fit: the first lines from the top, cut at the bottom
      {"aa bb cc dd", htaLeft, vtaBottom, 20, {0, 0, 19, 20}, 0, {{0, 0}, {0, 10}}, "aa |bb "},
      {"aa bb", htaLeft, vtaBottom, 40, {0, 0, 19, 40}, 0, {{0, 20}, {0, 30}}, "aa |bb"},
  };
  for (const Case& c : cases) {
    dc.Calls.clear();
    DrawAlignedText(dc, c.text, c.cellHeight, 0, true, c.v, c.h, c.rect.Top, c.left, c.rect);
    EXPECT_EQ(dc.Joined(), c.joined) << c.text;
    std::vector<std::pair<int, int>> xy;
    for (auto& call : dc.Calls) xy.emplace_back(call.X, call.Y);
    EXPECT_EQ(xy, c.xy) << c.text << " h" << int(c.h) << " v" << int(c.v);
  }
}

TEST_F(TextFixture, AcceleratorCases) {
  struct Case {
    const char* text;
    int accel;
    std::string joined;
    std::vector<int> xs;
    int underlined;
  };
  const Case cases[] = {
      {"File", 1, "F|ile", {3, 9}, 0},  // first character: no prefix
      {"Save & Exit", 9, "Save & E|x|it", {3, 51, 57}, 1},
      {"Exit", 4, "Exi|t", {3, 21}, 1},  // last character: nothing after it
      {"abc", 9, "abc", {3}, -1},        // beyond the text: plain
      {"abc", 0, "abc", {3}, -1},
  };
  for (const Case& c : cases) {
    dc.Calls.clear();
    DrawAlignedText(dc, c.text, 20, c.accel, false, vtaTop, htaLeft, 0, 3, Rect{0, 0, 200, 20});
    EXPECT_EQ(dc.Joined(), c.joined) << c.text;
    std::vector<int> xs;
    int under = -1;
    for (size_t i = 0; i < dc.Calls.size(); ++i) {
      xs.push_back(dc.Calls[i].X);
      if (dc.Calls[i].Underline) under = static_cast<int>(i);
    }
    EXPECT_EQ(xs, c.xs) << c.text;
    EXPECT_EQ(under, c.underlined) << c.text;
  }
  EXPECT_EQ(dc.GetFont().Style() & fsUnderline, 0);  // the style is restored
}

TEST_F(TextFixture, EditTextSelection) {
  TtsIntegerList lines;
  lines.Add(0);
  DrawEditText(dc, "abcdef", 20, false, vtaTop, htaLeft, clHighlightText, clHighlight, 2, 1, &lines,
               0, 0, 0, 0, Rect{0, 0, 100, 20});
  ASSERT_EQ(dc.Joined(), "a|bc|def");
  EXPECT_EQ(dc.Calls[1].Color, clHighlightText);
  EXPECT_EQ(dc.Calls[1].X, 6);
  EXPECT_EQ(dc.Calls[2].X, 18);
  EXPECT_NE(dc.Calls[2].Color, clHighlightText);
  EXPECT_NE(std::find(dc.Fills.begin(), dc.Fills.end(), Rect{6, 0, 18, 10}), dc.Fills.end());
  // the start offset scrolls bytes out at the left
  dc.Calls.clear();
  DrawEditText(dc, "abcdef", 20, false, vtaTop, htaLeft, clHighlightText, clHighlight, 0, 0, &lines,
               0, 2, 0, 0, Rect{0, 0, 100, 20});
  EXPECT_EQ(dc.Joined(), "cdef");
  // without a line list only the background is filled
  dc.Calls.clear();
  DrawEditText(dc, "abcdef", 20, false, vtaTop, htaLeft, clHighlightText, clHighlight, 0, 0,
               nullptr, 0, 0, 0, 0, Rect{0, 0, 100, 20});
  EXPECT_TRUE(dc.Calls.empty());
}

// The same routine on a real bitmap: text pixels appear inside the clip
// rectangle and nowhere else.
TEST(TextOnBitmap, DrawnInsideTheRectOnly) {
  SetExtentIncludesOverhang(false);
  Bitmap b(120, 40);
  Canvas& c = b.GetCanvas();
  c.GetBrush().Color = clWhite;
  c.FillRect(Rect{0, 0, 120, 40});
  c.GetFont().SetColor(clBlack);
  c.GetFont().SetSize(10);
  DrawAlignedText(c, "WWWWWWWWWWWWWWWWWWWW", 20, 0, false, vtaTop, htaLeft, 2, 2,
                  Rect{0, 0, 60, 20});
  int inside = 0, outside = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) {
      bool dark = c.GetPixel(x, y) != clWhite;
      if (x < 60 && y < 20)
        inside += dark;
      else
        outside += dark;
    }
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(c.GetBkMode(), bkOpaque);  // the background mode is restored
}

// Wrapping a text is linear in its length: each line is measured from where
// the last one ended, never with a look at the whole rest of the text.
// Sixteen times the text takes about sixteen times the processor time, as a
// plain pass over its bytes does; a wrap that scans the rest of the text for
// every line takes some 256 times as long, a growth of about 16.
TEST_F(TextFixture, WrappingWorkGrowsAsTheText) {
  auto text = [](size_t bytes) {
    std::string s;
    while (s.size() < bytes) s += "word w\xC3\xA9rd ";  // a multi-byte character too
    return s;
  };
  const std::string small = text(kWorkBytes[wsSmall]), large = text(kWorkBytes[wsLarge]);
  struct Case {
    const char* name;
    std::function<int(const std::string&)> wrap;  // the line count, so the work is not dropped
  };
  const Case cases[] = {{"WrapTextLines",
                         [this](const std::string& s) {
                           TtsIntegerList lines;
                           WrapTextLines(dc, s.c_str(), 1 << 30, 0, lines, true, htaLeft, 61);
                           return lines.Count();
                         }},
                        {"WrappedTextHeight", [this](const std::string& s) {
                           int h = 0, n = 0;
                           WrappedTextHeight(dc, s.c_str(), 61, h, n, true, htaLeft);
                           return n;
                         }}};
  for (const Case& c : cases) {
    int smallLines = 0, largeLines = 0;
    const WorkTimes t = MeasureWorkGrowth(
        [&](WorkSize size) {
          if (size == wsSmall)
            smallLines = c.wrap(small);
          else
            largeLines = c.wrap(large);
        },
        {small.size(), large.size()});
    EXPECT_GT(smallLines, 1000) << c.name;
    EXPECT_GT(largeLines, 15 * smallLines) << c.name;
    RecordProperty(std::string(c.name) + "GrowthPercent", t.GrowthPercent());
    EXPECT_LT(t.Growth(), kGrowthBound) << c.name << ": " << t.Text();
  }
}
