#include "uGraph.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace brimo {

int ShiftStateOf(Qt::KeyboardModifiers m) {
  int s = 0;
  if (m & Qt::ShiftModifier) s |= 1;
  if (m & Qt::AltModifier) s |= 2;
  if (m & Qt::ControlModifier) s |= 4;
  return s;
}

T2DPlot::T2DPlot(QWidget* owner) : QWidget(owner) { setMouseTracking(true); }

void T2DPlot::SetScalesAndLimits(TPlotScale xs, TPlotScale ys, double xlo, double xhi,
                                 double ylo, double yhi) {
  XScale = xs;
  YScale = ys;
  XLowLimit = xlo;
  XHighLimit = xhi;
  YLowLimit = ylo;
  YHighLimit = yhi;
  update();
}

int T2DPlot::PlotWidth() const { return std::max(0, width() - 90); }
int T2DPlot::PlotHeight() const { return std::max(0, height() - 70); }

bool T2DPlot::PixelToData(int X, int Y, double& x, double& y) const {
  if (X < 70 || X > width() - 20 || Y < 20 || Y > height() - 50) return false;
  int W = PlotWidth(), H = PlotHeight();
  if (W > 0 && H > 0 && XHighLimit - XLowLimit > 0 && YHighLimit - YLowLimit > 0) {
    if (XScale == psLinear) {
      x = XLowLimit + (XHighLimit - XLowLimit) * (X - 70) / W;
    } else if (XLowLimit > 0 && XHighLimit > 0) {
      double lo = std::log10(XLowLimit), hi = std::log10(XHighLimit);
      x = std::pow(10.0, lo + (X - 70) * (hi - lo) / W);
    } else {
      x = 0;
    }
    if (YScale == psLinear) {
      y = YLowLimit + (YHighLimit - YLowLimit) * (H - (Y - 20)) / H;
    } else if (YLowLimit > 0 && YHighLimit > 0) {
      double lo = std::log10(YLowLimit), hi = std::log10(YHighLimit);
      y = std::pow(10.0, lo + (H - (Y - 20)) * (hi - lo) / H);
    } else {
      y = 0;
    }
  }
  return true;
}

void T2DPlot::mouseMoveEvent(QMouseEvent* e) {
  if (OnMouseMove)
    OnMouseMove(this, ShiftStateOf(e->modifiers()), int(e->position().x()),
                int(e->position().y()));
}

void T2DPlot::mousePressEvent(QMouseEvent* e) {
  if (OnMouseDown)
    OnMouseDown(this, e->button(), ShiftStateOf(e->modifiers()), int(e->position().x()),
                int(e->position().y()));
}

void T2DPlot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  if (width() > 169 && height() > 99) p.drawRect(68, 18, width() - 19 - 68, height() - 49 - 18);
}

}  // namespace brimo
