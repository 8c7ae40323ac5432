// The retained window surface: update region, painting into the update box,
// the window device context, scrolling the surface, the redraw flag and
// declined paints.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include "control.h"

using namespace brimo;

namespace {
// Paints every pixel it is asked for with the colour of its column stripe
// (x / 10), so that moved pixels can be told from repainted ones.
class StripeControl : public WinControl {
 public:
  StripeControl() {
    SetBounds(0, 0, 60, 40);
    HandleNeeded();
  }
  TColor Fill = clRed;
  bool Declined = false;
  std::vector<Rect> Boxes;
  bool PaintDeclined() const override { return Declined; }
  void Paint(Canvas& c) override {
    Boxes.push_back(*c.ClipRect());
    c.GetBrush().Color = Fill;
    c.FillRect(ClientRect());  // the clip keeps it inside the update box
  }
};

TColor SolidPixel(const WinControl& c, int x, int y) { return c.SurfacePixel(x, y); }
}  // namespace

TEST(Surface, PaintRunsOnlyForThePendingBoxAndClipsToIt) {
  StripeControl c;
  c.Update();  // a new window is wholly invalid
  ASSERT_EQ(c.Boxes.size(), 1u);
  EXPECT_EQ(c.Boxes[0], (Rect{0, 0, 60, 40}));
  EXPECT_FALSE(c.PaintPending());
  c.Update();  // nothing pending: no paint
  EXPECT_EQ(c.PaintCount(), 1);

  c.Fill = clBlue;
  c.InvalidateRect(Rect{10, 10, 20, 20}, false);
  c.InvalidateRect(Rect{30, 5, 35, 15}, false);
  EXPECT_EQ(c.UpdateBox(), (Rect{10, 5, 35, 20}));
  c.Update();
  EXPECT_EQ(c.Boxes.back(), (Rect{10, 5, 35, 20}));
  EXPECT_EQ(SolidPixel(c, 10, 5), Color::ToRGB(clBlue));
  EXPECT_EQ(SolidPixel(c, 34, 19), Color::ToRGB(clBlue));
  EXPECT_EQ(SolidPixel(c, 9, 5), Color::ToRGB(clRed));
  EXPECT_EQ(SolidPixel(c, 35, 19), Color::ToRGB(clRed));

  c.InvalidateRect(Rect{0, 0, 10, 10}, false);
  c.ValidateRect(Rect{0, 0, 10, 10});
  EXPECT_FALSE(c.PaintPending());
}

TEST(Surface, WindowDCDrawsStraightOntoTheSurface) {
  StripeControl c;
  c.Update();
  {
    WinControl::WindowDC dc(c);
    dc.GetCanvas().InvertRect(Rect{0, 0, 5, 5});
  }
  EXPECT_FALSE(c.PaintPending());
  EXPECT_EQ(SolidPixel(c, 2, 2), Color::ToRGB(clAqua));  // red inverted
  EXPECT_EQ(SolidPixel(c, 5, 5), Color::ToRGB(clRed));
}

TEST(Surface, ScrollMovesPixelsAndPendingRegionAndInvalidatesTheStrip) {
  StripeControl c;
  c.Update();
  {
    WinControl::WindowDC dc(c);
    dc.GetCanvas().GetBrush().Color = clLime;
    dc.GetCanvas().FillRect(Rect{20, 0, 30, 40});  // a green stripe at x 20..29
  }
  c.InvalidateRect(Rect{40, 0, 45, 10}, false);  // pending, moves along
  c.SetInvalidationLogging(true);
  c.ScrollWindowEx(-10, 0, Rect{5, 0, 60, 40}, Rect{5, 0, 60, 40}, false);
  EXPECT_EQ(SolidPixel(c, 10, 20), Color::ToRGB(clLime));  // moved by -10
  EXPECT_EQ(SolidPixel(c, 19, 20), Color::ToRGB(clLime));
  EXPECT_EQ(SolidPixel(c, 20, 20), Color::ToRGB(clRed));
  EXPECT_EQ(SolidPixel(c, 2, 20), Color::ToRGB(clRed));  // outside the scroll area
  // pending: the moved region (30..35) and the uncovered strip (50..60)
  ASSERT_EQ(c.InvalidationLog().size(), 1u);
  EXPECT_EQ(c.InvalidationLog()[0].R, (Rect{50, 0, 60, 40}));
  EXPECT_EQ(c.UpdateBox(), (Rect{30, 0, 60, 40}));
  c.Fill = clBlue;
  c.Update();
  EXPECT_EQ(SolidPixel(c, 31, 5), Color::ToRGB(clBlue));
  EXPECT_EQ(SolidPixel(c, 55, 30), Color::ToRGB(clBlue));
}

TEST(Surface, HeldBackPaintKeepsItsRegionAndIsPostedWhenReleased) {
  StripeControl c;
  c.Update();
  c.Fill = clBlue;
  for (bool redrawOff : {true, false}) {
    SCOPED_TRACE(redrawOff ? "redraw flag" : "declined paint");
    c.Boxes.clear();
    if (redrawOff)
      c.SetRedraw(false);
    else
      c.Declined = true;
    c.InvalidateRect(Rect{0, 0, 10, 10}, false);
    c.InvalidateRect(Rect{50, 30, 60, 40}, false);
    c.Update();
    EXPECT_TRUE(c.Boxes.empty());
    EXPECT_EQ(c.UpdateBox(), (Rect{0, 0, 60, 40}));
    c.Declined = false;
    if (redrawOff)
      c.SetRedraw(true);
    else
      c.RetryPaint();
    c.show();  // the posted paint reaches a shown window through the event loop
    QElapsedTimer t;
    t.start();
    while (c.PaintPending() && t.elapsed() < 2000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(c.PaintPending());
    ASSERT_FALSE(c.Boxes.empty());
    EXPECT_EQ(c.Boxes.front(), (Rect{0, 0, 60, 40}));
    c.hide();
  }
}

// What the screen shows after a scroll: the pixels Qt moved on its side and
// the strip copied after the paint together equal the surface.
TEST(Surface, ScreenShowsTheSurfaceAfterScrolls) {
  StripeControl c;
  c.show();
  auto settle = [&] {
    c.Update();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  };
  settle();
  QScreen* screen = c.screen();
  ASSERT_NE(screen, nullptr);
  TColor fills[] = {clLime, clBlue, clYellow, clFuchsia, clAqua};
  struct Step {
    int dx, dy;
    Rect area;
  } steps[] = {{0, 7, {0, 5, 60, 40}},
               {0, -12, {0, 5, 60, 40}},
               {9, 0, {3, 0, 60, 40}},
               {-4, 0, {3, 0, 60, 40}},
               {0, 3, {10, 10, 50, 30}}};
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(i);
    {
      // a pattern that shows where every row and column went
      WinControl::WindowDC dc(c);
      for (int y = 0; y < 40; y += 4) {
        dc.GetCanvas().GetBrush().Color = (y / 4) % 2 ? clMaroon : clNavy;
        dc.GetCanvas().FillRect(Rect{y, y, 60, y + 2});
      }
    }
    QCoreApplication::processEvents();
    c.Fill = fills[i++ % 5];
    c.ScrollWindowEx(s.dx, s.dy, s.area, s.area, false);
    settle();
    QImage shown = screen->grabWindow(c.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), c.Surface().size());
    EXPECT_EQ(shown, c.Surface().convertToFormat(QImage::Format_RGB32));
  }
  c.hide();
}
