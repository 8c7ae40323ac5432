// The plot control: ticks of linear and logarithmic axes, the mapping
// between data values and pixels in both directions, values that cannot be
// placed, and pixel probes on the drawn frame (frame, plot area, marker,
// arrows, paths, nothing below the minimum size).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Abstable.h"
#include "UnitConv.h"
#include "uGraph.h"

using namespace brimo;

namespace {

// The grid's headers also declare these colours outside the namespace.
using brimo::clBlack;
using brimo::clBtnFace;
using brimo::TColor;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A plot inside a parent (it draws only with one): 470 x 270, so the plot
// area is 380 x 200 at (70, 20).
struct PlotFixture : ::testing::Test {
  QWidget parent;
  T2DPlot* plot = new T2DPlot(&parent);
  void SetUp() override {
    SetResultDecimalSeparator('.');
    plot->resize(470, 270);
  }
  TColor FramePixel(int x, int y) const { return Color::FromQColor(plot->FrameImage().pixelColor(x, y)); }
};

TEST(PlotTicks, LinearAndLogarithmicAxes) {
  struct Case {
    bool log;
    double low, high;
    double first, step;
    int last;
  };
  const Case cases[] = {
      {false, 0, 10, 0, 2, 5},         // 0, 2, .. 10
      {false, -20, 780, 0, 150, 5},    // raw 160: factor 1.5 of 100
      {false, 0, 1, 0, 0.2, 5},        // negative exponent, one less
      {false, 3, 3, 0, 0, -1},         // empty range
      {false, 10, 0, 0, 0, -1},        // reversed
      {true, 0.01, 10000, -2, 1, 6},   // span 6: 10^-2 .. 10^4
      {true, 2, 2000, 1, 1, 2},        // 10, 100, 1000
      {true, 1, 10, 0, 0.2, 5},        // step rounded to a tenth
      {true, 1, 1.5, 0, 0, -1},        // step rounds to 0
      {true, 0, 10, 0, 0, -1},         // zero limit
      {true, -1, 10, 0, 0, -1},        // negative limit
  };
  for (const Case& c : cases) {
    TPlotTicks t = c.log ? LogTicks(c.low, c.high) : LinearTicks(c.low, c.high);
    EXPECT_EQ(t.LastIndex, c.last) << c.log << " " << c.low << ".." << c.high;
    if (c.last < 0) continue;
    EXPECT_NEAR(t.First, c.first, 1e-12) << c.low << ".." << c.high;
    EXPECT_NEAR(t.Step, c.step, 1e-12) << c.low << ".." << c.high;
  }
}

TEST(PlotTicks, LimitsThatAreNotNumbersGiveNoTicks) {
  // NaN, infinite limits and a width beyond the double range never reach
  // the integer tick count.
  const double bad[][2] = {{kNaN, 1}, {0, kNaN}, {0, kInf}, {-kInf, 0}, {-1e308, 1e308},
                           {MissingValue, kInf}};
  for (auto& b : bad) {
    EXPECT_EQ(LinearTicks(b[0], b[1]).LastIndex, -1) << b[0] << ".." << b[1];
    EXPECT_EQ(LogTicks(b[0], b[1]).LastIndex, -1) << b[0] << ".." << b[1];
  }
  // Huge but finite limits still divide.
  TPlotTicks t = LinearTicks(0, MissingValue);
  EXPECT_GE(t.LastIndex, 4);
  EXPECT_EQ(LogTicks(1, 1e300).LastIndex, 5);
}

TEST(PlotTicks, LabelFormats) {
  SetResultDecimalSeparator('.');
  const std::pair<double, TTickLabelFormat> values[] = {
      {0, tfFixed},       {10, tfFixed},      {-2.5, tfFixed},  {0.01, tfGeneral2},
      {10, tfGeneral2},   {100, tfGeneral2},  {1e4, tfGeneral2}, {1e4, tfGeneral},
      {0.001, tfGeneral}, {1e20, tfGeneral}};
  const char* texts[] = {"0.00", "10.00", "-2.50", "0.01", "10", "1E2", "1E4", "10000", "0.001",
                         "1E20"};
  for (size_t i = 0; i < std::size(values); ++i)
    EXPECT_EQ(TickLabel(values[i].first, values[i].second, 1), texts[i]) << i;
}

// Fixed labels keep two decimals unless the step needs more; then adjacent
// ticks (a humidity axis of 0.0025 steps) still read differently.
TEST(PlotTicks, FixedLabelsFollowTheStep) {
  SetResultDecimalSeparator('.');
  const std::pair<double, int> steps[] = {{150, 2}, {0.5, 2}, {0.05, 2}, {0.0025, 4},
                                          {0.002, 3}, {1.25e-5, 7}, {0, 2}};
  for (auto [step, decimals] : steps) EXPECT_EQ(TickDecimals(step), decimals) << step;
  TPlotTicks t = LinearTicks(0, 0.03);
  std::vector<std::string> labels;
  for (int i = 0; i <= t.LastIndex; ++i)
    labels.push_back(TickLabel(t.First + i * t.Step, tfFixed, t.Step));
  ASSERT_GE(labels.size(), 3u);
  for (size_t i = 1; i < labels.size(); ++i) EXPECT_NE(labels[i], labels[i - 1]) << labels[i];
}

TEST_F(PlotFixture, DataToPixelAndBack) {
  EXPECT_EQ(plot->PlotWidth(), 380);
  EXPECT_EQ(plot->PlotHeight(), 200);
  struct Case {
    TPlotScale scale;
    double xlo, xhi, ylo, yhi;
    double x, y;  // data
    int px, py;   // plot-image pixel
    bool back;    // the pixel maps back onto the same values
  };
  const Case cases[] = {
      {psLinear, 0, 9.5, 0, 500, 0, 0, 0, 200, true},
      {psLinear, 0, 9.5, 0, 500, 9.5, 500, 380, 0, true},
      {psLinear, 0, 9.5, 0, 500, 4.75, 250, 190, 100, true},
      {psLinear, 0, 9.5, 0, 500, -9.5, 1000, -380, -200, false},  // off the axes: beyond
      {psLinear, -20, 780, 0, 200, 380, 50, 190, 150, true},
      {psLinear, 0, 380, 0, 200, 0.5, 2.5, 0, 198, false},  // halves to even
      {psLinear, 0, 380, 0, 200, 1.5, 3.5, 2, 196, false},
      {psLog, 0.01, 100, 1, 10000, 0.01, 1, 0, 200, true},
      {psLog, 0.01, 100, 1, 10000, 100, 10000, 380, 0, true},
      {psLog, 0.01, 100, 1, 10000, 1, 100, 190, 100, true},
      {psLog, 0.01, 100, 1, 10000, 0.1, 10, 95, 150, true},
      {psLog, 0.01, 100, 1, 10000, 1000, 0.1, 475, 250, false},
  };
  for (const Case& c : cases) {
    plot->SetScalesAndLimits(c.scale, c.scale, c.xlo, c.xhi, c.ylo, c.yhi);
    int px = -1, py = -1;
    plot->DataToPixel(c.x, c.y, px, py);
    EXPECT_EQ(px, c.px) << c.x;
    EXPECT_EQ(py, c.py) << c.y;
    if (!c.back) continue;
    double x = -1, y = -1;
    ASSERT_TRUE(plot->PixelToData(px + 70, py + 20, x, y));
    EXPECT_NEAR(x, c.x, 1e-9 * std::fabs(c.x) + 1e-12);
    EXPECT_NEAR(y, c.y, 1e-9 * std::fabs(c.y) + 1e-12);
  }
}

TEST_F(PlotFixture, PixelToDataInsideTheFrameOnly) {
  plot->SetScalesAndLimits(psLinear, psLog, 0, 9.5, 1, 10000);
  struct Case {
    int X, Y;
    bool inside;
    double x, y;
  };
  const Case cases[] = {
      {70, 20, true, 0, 10000},  {450, 220, true, 9.5, 1}, {260, 120, true, 4.75, 100},
      {69, 120, false, 0, 0},    {451, 120, false, 0, 0},  {260, 19, false, 0, 0},
      {260, 221, false, 0, 0},
  };
  for (const Case& c : cases) {
    double x = -7, y = -7;
    EXPECT_EQ(plot->PixelToData(c.X, c.Y, x, y), c.inside) << c.X << "," << c.Y;
    if (!c.inside) {
      EXPECT_EQ(x, -7);  // untouched
      continue;
    }
    EXPECT_NEAR(x, c.x, 1e-9);
    EXPECT_NEAR(y, c.y, 1e-9 * c.y);
  }
}

TEST_F(PlotFixture, UnusableRangesAndValuesMapToBoundedPixels) {
  int px = -1, py = -1;
  // Empty or non-finite ranges: (0, 0).
  for (auto r : {std::pair{1.0, 1.0}, {2.0, 1.0}, {kNaN, 1.0}, {0.0, kInf}}) {
    plot->SetScalesAndLimits(psLinear, psLinear, r.first, r.second, 0, 1);
    plot->DataToPixel(0.5, 0.5, px, py);
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, 0);
    double x = -7, y = -7;
    EXPECT_TRUE(plot->PixelToData(100, 100, x, y));
    EXPECT_EQ(x, -7);  // nothing computed from an unusable range
  }
  // A zero log limit places points at pixel 0 on that axis.
  plot->SetScalesAndLimits(psLog, psLinear, 0, 100, 0, 1);
  plot->DataToPixel(10, 0.5, px, py);
  EXPECT_EQ(px, 0);
  EXPECT_EQ(py, 100);
  // NaN, the missing value, infinities and huge values never overflow the
  // pixel conversion.
  plot->SetScalesAndLimits(psLinear, psLog, 0, 1, 1, 100);
  const std::pair<double, int> xs[] = {{kNaN, 0},   {MissingValue, 0}, {1e300, T2DPlot::kPixelBound},
                                       {-kInf, -T2DPlot::kPixelBound}, {kInf, T2DPlot::kPixelBound}};
  for (auto [x, want] : xs) {
    plot->DataToPixel(x, 10, px, py);
    EXPECT_EQ(px, want) << x;
    EXPECT_EQ(py, 100);
  }
  plot->DataToPixel(0.5, 1e300, px, py);  // 150 decades up
  EXPECT_EQ(py, 200 - 30000);
  plot->DataToPixel(0.5, -1, px, py);  // not on a log axis
  EXPECT_EQ(py, 0);
  plot->SetScalesAndLimits(psLinear, psLinear, 0, 1, 0, 1);
  plot->DataToPixel(0.5, -1e300, px, py);
  EXPECT_EQ(py, 200 + T2DPlot::kPixelBound);
}

TEST_F(PlotFixture, FrameAndPlotAreaPixels) {
  plot->SetTitle(ptTitle, "T-S Diagram");
  TColor face = Color::ToRGB(clBtnFace);
  EXPECT_EQ(FramePixel(5, 5), face);
  EXPECT_EQ(FramePixel(68, 120), clBlack);   // frame, left edge
  EXPECT_EQ(FramePixel(450, 120), clBlack);  // frame, right edge (width - 20)
  EXPECT_EQ(FramePixel(260, 18), clBlack);   // top edge
  EXPECT_EQ(FramePixel(260, 220), clBlack);  // bottom edge (height - 50)
  // Without a painter the plot area is red; with one it is black before
  // the painter draws.
  EXPECT_EQ(FramePixel(70, 20), clRed);
  EXPECT_EQ(FramePixel(449, 219), clRed);
  EXPECT_EQ(plot->PlotImage().Width(), 380);
  int calls = 0;
  plot->OnDrawPlot = [&](T2DPlot*, Bitmap& b) {
    ++calls;
    b.GetCanvas().SetPixel(0, 0, clWhite);
  };
  plot->SetLimits(0, 10, 0, 10);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(FramePixel(70, 20), clWhite);
  EXPECT_EQ(FramePixel(71, 21), clBlack);
  // Ticks of 0..10 at every 2: the tick line under the frame at px 76.
  EXPECT_EQ(FramePixel(70 + 76, 270 - 46), clBlack);
  EXPECT_EQ(FramePixel(70 + 75, 270 - 46), face);
}

TEST_F(PlotFixture, NothingButTheBackgroundBelowTheMinimumSize) {
  plot->OnDrawPlot = [](T2DPlot*, Bitmap& b) { b.GetCanvas().SetPixel(0, 0, clWhite); };
  plot->SetTitle(ptTitle, "T-S Diagram");
  plot->SetMarker(0.5, 0.5);
  parent.show();  // resizing a shown control repaints its frame at once
  for (auto [w, h] : {std::pair{119, 270}, {470, 99}, {90, 70}, {10, 10}}) {
    plot->resize(w, h);
    const QImage& img = plot->FrameImage();
    ASSERT_EQ(img.width(), w);
    QImage expected(w, h, img.format());
    expected.fill(Color::ToQColor(clBtnFace));
    EXPECT_TRUE(img == expected) << w << "x" << h;
  }
  plot->resize(120, 100);  // the smallest plot that draws: a 30 x 30 plot area
  EXPECT_EQ(FramePixel(70, 20), clWhite);
}

TEST_F(PlotFixture, MarkerCrossHairAndArrows) {
  plot->OnDrawPlot = [](T2DPlot*, Bitmap&) {};
  plot->SetPenColor(clGray);
  plot->SetImageList(&OffRangeArrows());
  plot->SetLimits(0, 10, 0, 10);
  plot->SetMarker(5, 2.5);  // pixel (190, 150)
  EXPECT_EQ(FramePixel(70 + 190, 20 + 3), clGray);    // vertical line
  EXPECT_EQ(FramePixel(70 + 190, 20 + 199), clGray);
  EXPECT_EQ(FramePixel(70 + 3, 20 + 150), clGray);    // horizontal line
  EXPECT_EQ(FramePixel(70 + 379, 20 + 150), clGray);
  EXPECT_EQ(FramePixel(70 + 191, 20 + 151), clBlack);
  // Left of and above the range: no cross-hair, arrow 0 (up-left) at the
  // top-left corner of the plot area.
  auto arrowPixels = [&](int x0, int y0) {
    int n = 0;
    for (int y = y0; y < y0 + 16; ++y)
      for (int x = x0; x < x0 + 16; ++x) n += FramePixel(x, y) == Color::FromRGB(255, 255, 0);
    return n;
  };
  plot->SetMarker(-3, 20);
  EXPECT_GT(arrowPixels(70, 20), 10);
  EXPECT_EQ(FramePixel(70 + 190, 20 + 100), clBlack);
  // Right of the range, y inside: only the horizontal line and arrow 5.
  plot->SetMarker(30, 5);
  EXPECT_EQ(FramePixel(70 + 10, 20 + 100), clGray);
  EXPECT_GT(arrowPixels(70 + 380 - 8, 20 + 92), 10);
  EXPECT_EQ(arrowPixels(70, 20), 0);
  // A marker with a missing or NaN coordinate is not drawn at all.
  for (double bad : {kNaN, MissingValue}) {
    plot->SetMarker(bad, 5);
    EXPECT_EQ(FramePixel(70 + 10, 20 + 100), clBlack);
    EXPECT_EQ(arrowPixels(70 + 380 - 8, 20 + 92), 0);
  }
  plot->ClearMarker();
  EXPECT_FALSE(plot->MarkerShown());
}

TEST_F(PlotFixture, PathsSkipMissingPoints) {
  plot->SetLimits(0, 380, 0, 200);  // one data unit per pixel
  plot->OnDrawPlot = [](T2DPlot*, Bitmap&) {};
  plot->OnDrawProc = [](T2DPlot* p) {
    p->MoveToPoint(10, 100);
    p->LineToPoint(clLime, 100, 100);
    p->LineToPoint(clLime, MissingValue, 100);  // breaks the line
    p->LineToPoint(clLime, 200, 150);           // starts anew here
    p->LineToPoint(clLime, 300, 150);
    p->LineToPoint(clLime, 1e300, 150);  // far right: clipped
    p->LineToPoint(clLime, kNaN, kNaN);
    p->LineToPoint(clLime, 300, 10);  // after the gap: nothing drawn to it
  };
  plot->ClearMarker();
  const int row100 = 20 + 100, row150 = 20 + 50;
  EXPECT_EQ(FramePixel(70 + 50, row100), clLime);
  EXPECT_EQ(FramePixel(70 + 150, row100), clBlack);  // no line to or from the gap
  EXPECT_EQ(FramePixel(70 + 150, 20 + 75), clBlack);
  EXPECT_EQ(FramePixel(70 + 250, row150), clLime);
  EXPECT_EQ(FramePixel(70 + 350, row150), clLime);
  EXPECT_EQ(FramePixel(70 + 300, 20 + 100), clBlack);
}

// Frame texts through the canvas's text operations.
struct RecordingCanvas : Canvas {
  using Canvas::Canvas;
  std::vector<std::pair<Point, std::string>>* log;
  void ExtTextOut(int x, int y, int options, const Rect* r, const char* text, int bytes) override {
    log->push_back({{x, y}, std::string(text, static_cast<size_t>(bytes))});
    Canvas::ExtTextOut(x, y, options, r, text, bytes);
  }
};
struct RecordingPlot : T2DPlot {
  using T2DPlot::T2DPlot;
  std::vector<std::pair<Point, std::string>> texts;
  std::unique_ptr<Canvas> NewFrameCanvas(QImage* image) override {
    texts.clear();
    auto c = std::make_unique<RecordingCanvas>(image);
    c->log = &texts;
    return c;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (auto& t : texts) out.push_back(t.second);
    return out;
  }
};

TEST(PlotText, TitlesAndTickLabels) {
  SetResultDecimalSeparator('.');
  QWidget parent;
  auto* plot = new RecordingPlot(&parent);
  plot->resize(470, 270);
  plot->SetTitle(ptX, "Entropy");
  plot->SetTitle(ptY, "T(C)");
  plot->SetTitle(ptTitle, "T-S Diagram");
  plot->SetScalesAndLimits(psLinear, psLinear, 0, 10, -20, 780);
  using V = std::vector<std::string>;
  EXPECT_EQ(plot->Texts(), (V{"T-S Diagram", "Entropy", "T", "(", "C", ")", "0.00", "2.00", "4.00",
                              "6.00", "8.00", "10.00", "0.00", "150.00", "300.00", "450.00",
                              "600.00", "750.00"}));
  // The y title one character a line.
  EXPECT_LT(plot->texts[2].first.Y, plot->texts[3].first.Y);
  plot->SetScalesAndLimits(psLog, psLog, 0.01, 10000, 0.01, 10000);
  V texts = plot->Texts();
  V xLabels(texts.begin() + 6, texts.begin() + 13), yLabels(texts.begin() + 13, texts.end());
  EXPECT_EQ(xLabels, (V{"0.01", "0.1", "1", "10", "100", "1000", "10000"}));
  EXPECT_EQ(yLabels, (V{"0.01", "0.1", "1", "10", "1E2", "1E3", "1E4"}));
}

// Every frame text lies within the control, also the last x label of an
// axis that ends at the frame's right edge.
TEST(PlotText, TextsStayWithinTheControl) {
  SetResultDecimalSeparator('.');
  QWidget parent;
  auto* plot = new RecordingPlot(&parent);
  QImage scratch(8, 8, QImage::Format_ARGB32);
  Canvas measure(&scratch);
  plot->resize(330, 250);
  plot->SetTitle(ptX, "Dry bulb temperature");
  for (double hi : {132.0, 1000.0, 100000.0}) {
    plot->SetScalesAndLimits(psLinear, psLinear, hi == 132 ? 22 : 0, hi, 0, hi);
    ASSERT_FALSE(plot->texts.empty());
    for (auto& [at, text] : plot->texts) {
      EXPECT_GE(at.X, 0) << text;
      EXPECT_LE(at.X + measure.TextWidth(text), plot->width()) << text;
    }
  }
}

// A narrow plot leaves out x labels that would run into their neighbours; a
// wide one shows them all.
TEST(PlotText, NarrowPlotXLabelsDoNotCollide) {
  SetResultDecimalSeparator('.');
  QWidget parent;
  auto* plot = new RecordingPlot(&parent);
  QImage scratch(8, 8, QImage::Format_ARGB32);
  Canvas measure(&scratch);
  for (int width : {180, 900}) {
    plot->resize(width, 270);
    plot->SetScalesAndLimits(psLinear, psLinear, 6.62, 7.38, 40, 310);
    std::vector<std::pair<Point, std::string>> xLabels;
    for (auto& t : plot->texts)
      if (t.first.Y == plot->height() - 41) xLabels.push_back(t);
    ASSERT_GE(xLabels.size(), 2u) << width;
    for (size_t i = 1; i < xLabels.size(); ++i)
      EXPECT_GT(xLabels[i].first.X,
                xLabels[i - 1].first.X + measure.TextWidth(xLabels[i - 1].second))
          << width << ": " << xLabels[i - 1].second << " / " << xLabels[i].second;
    TPlotTicks t = LinearTicks(6.62, 7.38);
    if (width == 900) {
      EXPECT_EQ(static_cast<int>(xLabels.size()), t.LastIndex + 1);
    }
  }
}

}  // namespace
