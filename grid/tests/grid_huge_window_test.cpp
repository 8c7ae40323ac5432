// A grid in a window resized far beyond the screen and back: no window's
// surface, and not the shared off-screen canvas, grows past what the screen
// can show, and the grid still paints what it shows.
#include <gtest/gtest.h>
#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <string>
#include "grid_view_oracle.h"

using namespace brimo;
using namespace brimo::test;

namespace {
// Every window of the form, the painted ones after a paint, against the
// size of the desktop.
void ExpectSurfacesWithinTheScreen(QWidget& form, const char* when) {
  SCOPED_TRACE(when);
  const QSize desk = form.screen()->virtualGeometry().size();
  for (WinControl* w : form.findChildren<WinControl*>()) {
    w->Update();
    EXPECT_LE(w->Surface().width(), desk.width()) << w->metaObject()->className();
    EXPECT_LE(w->Surface().height(), desk.height()) << w->metaObject()->className();
  }
  const TtsMemoryCanvas& memory = gridunit::GridCanvas();
  EXPECT_LE(memory.Width(), desk.width());
  EXPECT_LE(memory.Height(), desk.height());
}
}  // namespace

TEST(GridHugeWindow, SurfacesStayWithinTheScreenAtAnySize) {
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  auto* g = new TtsGrid(&form);
  layout->addWidget(g);
  g->SetCols(30);
  g->SetRows(3000);
  g->SetStoreData(true);
  for (int r = 1; r <= 50; ++r)
    for (int c = 1; c <= 30; ++c) g->SetCellValue(c, r, Variant::FromString(std::to_string(r * c)));
  form.resize(400, 300);
  form.show();
  QApplication::processEvents();
  const QRect desk = form.screen()->virtualGeometry();
  form.move(desk.topLeft());
  ExpectSurfacesWithinTheScreen(form, "at first");

  // The resize events reach the windows at once; the check runs before Qt
  // paints the form itself (its own full-size store is not ours).
  form.resize(32000, 32000);
  ASSERT_GT(g->width(), desk.width());
  ExpectSurfacesWithinTheScreen(form, "32000 x 32000");
  EXPECT_EQ(g->SurfaceRect().Left, 0);
  EXPECT_EQ(g->SurfaceRect().Top, 0);
  // what the screen shows is painted as a full repaint would paint it
  const Rect kept = g->SurfaceRect();
  ASSERT_LE(kept.Right, g->ClientWidth());
  QImage repaint(kept.Width(), kept.Height(), QImage::Format_RGB32);
  repaint.fill(Qt::magenta);
  auto canvas = gridunit::MakeCanvas(&repaint);
  canvas->SetOrigin(Point{kept.Left, kept.Top});
  canvas->SetClipRect(kept);
  g->PaintTo(*canvas);
  EXPECT_EQ(g->Surface().convertToFormat(QImage::Format_RGB32), repaint);

  form.resize(400, 300);
  ExpectSurfacesWithinTheScreen(form, "back to 400 x 300");
  EXPECT_EQ(g->Surface().size(), QSize(g->SurfaceRect().Width(), g->SurfaceRect().Height()));
  EXPECT_EQ(g->SurfaceRect().Right, g->width() - 2 * g->EdgeWidth());
  EXPECT_EQ(g->SurfaceRect().Bottom, g->height() - 2 * g->EdgeWidth());
  EXPECT_TRUE(SurfaceMatchesRepaint(*g));
}
