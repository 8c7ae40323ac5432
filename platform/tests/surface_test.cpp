// The retained window surface: update region, painting into the update box,
// the window device context, scrolling the surface, the redraw flag and
// declined paints.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include "control.h"
#include "event_wait.h"
#include "screen_change.h"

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
    EXPECT_TRUE(RunEventsUntil([&c] { return !c.PaintPending(); }));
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

// A window larger than the screen keeps only a screen's worth of surface, in
// client coordinates: painting, the window device context and scrolling
// work there, and a move that brings another part on the screen paints it
// (the pixels still on the screen are kept).
TEST(Surface, AWindowLargerThanTheScreenKeepsOnlyWhatTheScreenCanShow) {
  StripeControl c;
  c.show();
  QCoreApplication::processEvents();
  const QRect desk = c.screen()->virtualGeometry();
  const int w = desk.width(), h = desk.height();
  c.move(desk.topLeft());
  c.SetBounds(0, 0, 3 * w, 3 * h);
  QCoreApplication::processEvents();
  c.Update();
  EXPECT_EQ(c.Surface().size(), desk.size());
  EXPECT_EQ(c.SurfaceRect(), (Rect{0, 0, w, h}));
  ASSERT_FALSE(c.Boxes.empty());
  EXPECT_EQ(c.Boxes.back(), (Rect{0, 0, w, h}));
  EXPECT_EQ(SolidPixel(c, w - 1, h - 1), Color::ToRGB(clRed));
  EXPECT_EQ(SolidPixel(c, w, 0), clNone);
  EXPECT_FALSE(c.PaintPending());
  // invalidating what the screen cannot show asks for no paint
  c.InvalidateRect(Rect{w + 10, 0, w + 20, 10}, false);
  EXPECT_FALSE(c.PaintPending());

  // half a screen to the left: the half still shown keeps its pixels, the
  // half brought on is painted, in client coordinates
  c.Fill = clBlue;
  c.move(desk.left() - w / 2, desk.top());
  QCoreApplication::processEvents();
  // the client column at the desktop's left edge (the frame moves it a
  // little)
  const int o = desk.left() - c.mapToGlobal(QPoint(0, 0)).x();
  ASSERT_GT(o, 0);
  EXPECT_EQ(c.SurfaceRect(), (Rect{o, 0, o + w, h}));
  // the paint the move posted has run, for the part brought on only
  EXPECT_FALSE(c.PaintPending());
  EXPECT_EQ(c.Boxes.back(), (Rect{w, 0, o + w, h}));
  EXPECT_EQ(SolidPixel(c, w - 1, h - 1), Color::ToRGB(clRed));
  EXPECT_EQ(SolidPixel(c, w, h - 1), Color::ToRGB(clBlue));
  EXPECT_EQ(SolidPixel(c, o + w - 1, 0), Color::ToRGB(clBlue));
  EXPECT_EQ(SolidPixel(c, o - 1, 0), clNone);

  // the window device context and scrolling keep client coordinates
  {
    WinControl::WindowDC dc(c);
    dc.GetCanvas().GetBrush().Color = clLime;
    dc.GetCanvas().FillRect(Rect{w, 10, w + 4, 14});
    EXPECT_EQ(dc.GetCanvas().GetPixel(w + 3, 13), Color::ToRGB(clLime));
  }
  EXPECT_EQ(SolidPixel(c, w + 3, 13), Color::ToRGB(clLime));
  c.Fill = clYellow;
  c.ScrollWindowEx(10, 0, c.SurfaceRect(), c.SurfaceRect(), false);
  EXPECT_EQ(SolidPixel(c, w + 13, 13), Color::ToRGB(clLime));
  EXPECT_EQ(c.UpdateBox(), (Rect{o, 0, o + 10, h}));
  c.Update();
  EXPECT_EQ(SolidPixel(c, o + 9, 0), Color::ToRGB(clYellow));
  EXPECT_EQ(SolidPixel(c, o + 10, 0), Color::ToRGB(clRed));

  // back to a size the screen shows whole: all of it is kept again
  c.move(desk.topLeft());
  c.SetBounds(0, 0, 60, 40);
  QCoreApplication::processEvents();
  c.Update();
  EXPECT_EQ(c.SurfaceRect(), (Rect{0, 0, 60, 40}));
  EXPECT_EQ(c.Surface().size(), QSize(60, 40));
  c.hide();
}

// The surface follows the screen when what brings another part of the
// window on it is neither a move of the window nor of the control: a move
// of a parent between them (Qt moves the pixels it shows and repaints
// nothing), or a larger screen. The part brought on is painted and shown.
TEST(Surface, AParentsMoveOrALargerScreenPaintsThePartBroughtOn) {
  QWidget top;
  QWidget panel(&top);
  panel.setAutoFillBackground(true);  // opaque, so a move only shifts its pixels
  StripeControl c;
  c.setParent(&panel);
  QScreen* screen = top.screen();
  ASSERT_NE(screen, nullptr);
  const QRect desk = screen->virtualGeometry();
  const int w = desk.width(), h = desk.height();
  top.move(desk.topLeft());
  top.resize(3 * w, 3 * h);
  panel.setGeometry(0, 0, 3 * w, 3 * h);
  c.SetBounds(0, 0, 3 * w, 3 * h);
  top.show();
  // every paint and the screen's copies after it done
  auto settle = [&] { ASSERT_TRUE(SettleEvents([&c] { return c.PaintPending(); })); };
  settle();
  ASSERT_EQ(c.SurfaceRect(), (Rect{0, 0, w, h}));
  // the client pixel (x, y) as the screen shows it
  auto shown = [&](int x, int y) {
    QImage grab = screen->grabWindow(top.winId()).toImage();
    return Color::FromQColor(grab.pixelColor(c.mapTo(&top, QPoint(x, y))));
  };
  EXPECT_EQ(shown(w - 1, h - 1), clRed);

  c.Fill = clBlue;
  panel.move(-w / 2, 0);
  settle();
  const int o = desk.left() - c.mapToGlobal(QPoint(0, 0)).x();
  ASSERT_GT(o, 0);
  EXPECT_EQ(c.SurfaceRect(), (Rect{o, 0, o + w, h}));
  EXPECT_EQ(c.SurfacePixel(o + w - 1, 0), Color::ToRGB(clBlue));
  EXPECT_EQ(shown(o + w - 1, 0), clBlue);
  EXPECT_EQ(shown(w - 1, 0), clRed);  // moved along, not painted again

  // the screen grows to the right: the surface grows with it
  c.Fill = clYellow;
  ScreenBack back{screen, screen->geometry(), screen->availableGeometry()};
  const QRect wider(screen->geometry().topLeft(), QSize(screen->geometry().width() + w, h));
  QWindowSystemInterface::handleScreenGeometryChange(screen, wider, wider);
  settle();
  ASSERT_EQ(screen->virtualGeometry().width(), 2 * w);
  EXPECT_EQ(c.SurfaceRect(), (Rect{o, 0, o + 2 * w, h}));
  EXPECT_EQ(c.SurfacePixel(o + 2 * w - 1, 0), Color::ToRGB(clYellow));
  EXPECT_EQ(shown(o + 2 * w - 1, h - 1), clYellow);
  EXPECT_EQ(shown(o + w - 1, 0), clBlue);
}
