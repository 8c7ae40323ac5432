#include "uGraph.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>

#include "Main.h"
#include "UnitConv.h"
#include "text.h"

namespace brimo {

int ShiftStateOf(Qt::KeyboardModifiers m) {
  int s = 0;
  if (m & Qt::ShiftModifier) s |= 1;
  if (m & Qt::AltModifier) s |= 2;
  if (m & Qt::ControlModifier) s |= 4;
  return s;
}

// ----- ticks and labels -----

namespace {

const double kTickFactors[17] = {1,   1.1, 1.2, 1.25, 1.4, 1.5, 1.75, 2,  2.2,
                                 2.4, 2.5, 4,   4.5,  5,   7.5, 8,    9};

// The last index of ticks First + i * Step that stay within `high` (a tenth
// of a step of slack).
int LastTickIndex(double first, double step, double span, double high) {
  int last = static_cast<int>(std::trunc(span / step));
  if (first + last * step > high + 0.1 * step) --last;
  return last;
}

// A range both of whose limits and whose width are finite numbers.
bool UsableRange(double low, double high) {
  return std::isfinite(low) && std::isfinite(high) && std::isfinite(high - low) && high > low;
}

}  // namespace

TPlotTicks LinearTicks(double low, double high) {
  TPlotTicks t;
  if (!UsableRange(low, high)) return t;
  double range = high - low;
  double raw = range / 5;
  if (!(raw > 0)) return t;  // a range too narrow to divide
  double lg = std::log10(raw);
  double e = std::trunc(lg);
  if (lg < 0) e -= 1;
  double magnitude = std::pow(10.0, e);
  double ratio = raw / magnitude;
  double factor = kTickFactors[0];
  for (double f : kTickFactors)
    if (std::fabs(f / ratio - 1) < std::fabs(factor / ratio - 1)) factor = f;
  double step = magnitude * factor;
  if (!(step > 0) || !std::isfinite(step)) return t;
  double first = std::trunc(low / step) * step;
  if (first < low) first += step;
  t.First = first;
  t.Step = step;
  t.LastIndex = LastTickIndex(first, step, range, high);
  return t;
}

TPlotTicks LogTicks(double low, double high) {
  TPlotTicks t;
  if (!UsableRange(low, high) || low <= 0) return t;
  double lo = std::log10(low), hi = std::log10(high);
  double span = hi - lo;
  double step = std::nearbyint(span / 5);
  if (step == 0) step = std::nearbyint(span / 5 * 10) / 10;
  double first = std::trunc(lo);
  if (lo > first) first += step;
  if (step == 0) return t;
  t.First = first;
  t.Step = step;
  t.LastIndex = LastTickIndex(first, step, span, hi);
  return t;
}

int TickDecimals(double step) {
  constexpr int kMinDecimals = 2, kMaxDecimals = 12;
  if (!(step > 0) || !std::isfinite(step)) return kMinDecimals;
  int decimals = kMinDecimals;
  // The fewest decimals at which the step itself is written exactly (to a
  // thousandth of it), so that adjacent labels always differ.
  while (decimals < kMaxDecimals) {
    double scaled = step * std::pow(10.0, decimals);
    if (std::fabs(scaled - std::nearbyint(scaled)) <= 1e-3 * scaled) break;
    ++decimals;
  }
  return decimals;
}

std::string TickLabel(double value, TTickLabelFormat format, double step) {
  if (format == tfFixed) return FormatFixed(value, TickDecimals(step));
  LocaleSettings loc = CurrentLocale();
  loc.DecimalSeparator = FormatFixed(1.5, 1)[1];
  return FloatToText(value, loc, format == tfGeneral2 ? 2 : 15);
}

const std::vector<QImage>& OffRangeArrows() {
  static const std::vector<QImage> arrows = [] {
    std::vector<QImage> list;
    for (int i = 0; i < 9; ++i) {
      QImage img(16, 16, QImage::Format_ARGB32);
      img.fill(Qt::transparent);
      int dx = i % 3 - 1, dy = i / 3 - 1;  // direction the arrow points to
      if (dx != 0 || dy != 0) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.translate(7.5, 7.5);
        p.rotate(std::atan2(dy, dx) * 180 / M_PI);
        QPainterPath head;
        head.moveTo(7, 0);
        head.lineTo(0, -6);
        head.lineTo(0, 6);
        head.closeSubpath();
        p.fillPath(head, Qt::yellow);
        p.fillRect(QRectF(-7, -2, 7, 4), Qt::yellow);
        p.setPen(Qt::black);
        p.drawPath(head);
      }
      list.push_back(img);
    }
    return list;
  }();
  return arrows;
}

// ----- the control -----

T2DPlot::T2DPlot(QWidget* owner) : QWidget(owner) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A screen added, removed or resized changes what the screens can show of
  // a huge plot. The connections end with the plot.
  FollowScreenChanges(*this, [this] { FollowScreen(); });
}

void T2DPlot::Changed() {
  DrawPlotFrame();
  update();
}

void T2DPlot::SetLimit(TPlotLimit which, double value) {
  limits_[which] = value;
  Changed();
}

void T2DPlot::SetTitle(TPlotTitle which, const std::string& text) {
  titles_[which] = text;
  Changed();
}

void T2DPlot::SetXScale(TPlotScale s) {
  if (s == xScale_) return;
  xScale_ = s;
  Changed();
}

void T2DPlot::SetYScale(TPlotScale s) {
  if (s == yScale_) return;
  yScale_ = s;
  Changed();
}

void T2DPlot::SetBkgColor(TColor c) {
  if (c == bkgColor_) return;
  bkgColor_ = c;
  Changed();
}

void T2DPlot::SetPenColor(TColor c) {
  if (c == penColor_) return;
  penColor_ = c;
  Changed();
}

void T2DPlot::SetImageList(const std::vector<QImage>* images) {
  images_ = images;
  Changed();
}

void T2DPlot::SetLimits(double xlo, double xhi, double ylo, double yhi) {
  limits_[plXLow] = xlo;
  limits_[plXHigh] = xhi;
  limits_[plYLow] = ylo;
  limits_[plYHigh] = yhi;
  Changed();
}

void T2DPlot::SetScalesAndLimits(TPlotScale xs, TPlotScale ys, double xlo, double xhi,
                                 double ylo, double yhi) {
  xScale_ = xs;
  yScale_ = ys;
  SetLimits(xlo, xhi, ylo, yhi);
}

void T2DPlot::SetMarker(double x, double y) {
  markerX_ = x;
  markerY_ = y;
  markerShown_ = true;
  Changed();
}

void T2DPlot::ClearMarker() {
  markerShown_ = false;
  Changed();
}

int T2DPlot::PlotWidth() const { return std::max(0, width() - 90); }
int T2DPlot::PlotHeight() const { return std::max(0, height() - 70); }

// ----- mapping -----

bool T2DPlot::AxisPixel(double v, bool yAxis, int& pixel) const {
  if (IsMissing(v)) return false;
  double lo = yAxis ? limits_[plYLow] : limits_[plXLow];
  double hi = yAxis ? limits_[plYHigh] : limits_[plXHigh];
  int size = yAxis ? PlotHeight() : PlotWidth();
  double fraction;
  if ((yAxis ? yScale_ : xScale_) == psLinear) {
    fraction = (v - lo) / (hi - lo);
  } else if (v > 0 && lo > 0 && hi > 0) {
    fraction = (std::log10(v) - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
  } else {
    pixel = 0;
    return true;
  }
  double p = std::nearbyint(std::clamp(fraction * size, double(-kPixelBound), double(kPixelBound)));
  if (std::isnan(p)) return false;  // an infinite value on an infinite span
  pixel = yAxis ? size - static_cast<int>(p) : static_cast<int>(p);
  return true;
}

void T2DPlot::DataToPixel(double x, double y, int& px, int& py) const {
  px = py = 0;
  if (PlotWidth() == 0 || PlotHeight() == 0 || !UsableRange(limits_[plXLow], limits_[plXHigh]) ||
      !UsableRange(limits_[plYLow], limits_[plYHigh]))
    return;
  if (!AxisPixel(x, false, px)) px = 0;
  if (!AxisPixel(y, true, py)) py = 0;
}

bool T2DPlot::PixelToData(int X, int Y, double& x, double& y) const {
  if (X < kPlotLeft || X > width() - 20 || Y < kPlotTop || Y > height() - 50) return false;
  int W = PlotWidth(), H = PlotHeight();
  double xlo = limits_[plXLow], xhi = limits_[plXHigh], ylo = limits_[plYLow],
         yhi = limits_[plYHigh];
  if (W > 0 && H > 0 && UsableRange(xlo, xhi) && UsableRange(ylo, yhi)) {
    if (xScale_ == psLinear) {
      x = xlo + (xhi - xlo) * (X - kPlotLeft) / W;
    } else if (xlo > 0 && xhi > 0) {
      double lo = std::log10(xlo), hi = std::log10(xhi);
      x = std::pow(10.0, lo + (X - kPlotLeft) * (hi - lo) / W);
    } else {
      x = 0;
    }
    if (yScale_ == psLinear) {
      y = ylo + (yhi - ylo) * (H - (Y - kPlotTop)) / H;
    } else if (ylo > 0 && yhi > 0) {
      double lo = std::log10(ylo), hi = std::log10(yhi);
      y = std::pow(10.0, lo + (H - (Y - kPlotTop)) * (hi - lo) / H);
    } else {
      y = 0;
    }
  }
  return true;
}

void T2DPlot::MoveToPoint(double x, double y) {
  penPlaced_ = !IsMissing(x) && !IsMissing(y);
  if (!penPlaced_ || plot_.Empty()) return;
  int px, py;
  DataToPixel(x, y, px, py);
  plot_.GetCanvas().MoveTo(px, py);
}

void T2DPlot::LineToPoint(TColor color, double x, double y) {
  if (IsMissing(x) || IsMissing(y)) {
    penPlaced_ = false;
    return;
  }
  if (plot_.Empty()) return;
  int px, py;
  DataToPixel(x, y, px, py);
  Canvas& c = plot_.GetCanvas();
  if (!penPlaced_) {
    c.MoveTo(px, py);
    penPlaced_ = true;
    return;
  }
  c.GetPen().Color = color;
  c.GetPen().Style = psSolid;
  c.LineTo(px, py);
}

// ----- drawing -----

std::unique_ptr<Canvas> T2DPlot::NewFrameCanvas(QImage* image) {
  return std::make_unique<Canvas>(image);
}

void T2DPlot::RenderPlotArea() {
  int W = PlotWidth(), H = PlotHeight();
  if (W < 1 || H < 1) W = H = 0;
  // The image holds the part of the plot area the frame image holds; the
  // painters keep plot coordinates through the canvas origin.
  const QRect box = (QRect(kPlotLeft, kPlotTop, W, H) & frameBox_).translated(-kPlotLeft, -kPlotTop);
  plot_.SetSize(box.width(), box.height());
  if (plot_.Empty()) return;
  Canvas& c = plot_.GetCanvas();
  c.SetOrigin(Point{box.left(), box.top()});
  c.SetClipRect(std::nullopt);
  c.GetBrush().Style = bsSolid;
  c.GetBrush().Color = OnDrawPlot ? clBlack : clRed;
  c.FillRect(Rect{0, 0, W, H});
  if (OnDrawPlot) OnDrawPlot(this, plot_);
}

void T2DPlot::DrawTicks(Canvas& c) {
  const int h = height();
  c.GetPen().Color = clBlack;
  c.GetPen().Style = psSolid;
  int px, py;
  bool xLog = xScale_ == psLog;
  TPlotTicks tx = xLog ? LogTicks(XLowLimit(), XHighLimit()) : LinearTicks(XLowLimit(), XHighLimit());
  constexpr int kMinLabelGap = 4;
  int nextFreeX = std::numeric_limits<int>::min();
  for (int i = 0; i <= tx.LastIndex; ++i) {
    double v = tx.First + i * tx.Step;
    if (xLog) v = std::pow(10.0, v);
    DataToPixel(v, YLowLimit(), px, py);
    c.MoveTo(px + kPlotLeft, h - 48);
    c.LineTo(px + kPlotLeft, h - 43);
    std::string label = TickLabel(v, xLog ? tfGeneral : tfFixed, tx.Step);
    // On a narrow plot a label that would run into the previous one is left
    // out; its tick mark stays.
    // Centred under its tick, but kept within the control: the last label
    // of an axis ending at the frame's right edge moves left to show whole.
    const int labelWidth = c.TextWidth(label);
    const int left = std::max(0, std::min(px + kPlotLeft - labelWidth / 2, width() - labelWidth - 1));
    if (left < nextFreeX) continue;
    c.TextOut(left, h - 41, label);
    nextFreeX = left + labelWidth + kMinLabelGap;
  }
  bool yLog = yScale_ == psLog;
  TPlotTicks ty = yLog ? LogTicks(YLowLimit(), YHighLimit()) : LinearTicks(YLowLimit(), YHighLimit());
  for (int i = 0; i <= ty.LastIndex; ++i) {
    double v = ty.First + i * ty.Step;
    if (yLog) v = std::pow(10.0, v);
    DataToPixel(XLowLimit(), v, px, py);
    c.MoveTo(63, py + kPlotTop);
    c.LineTo(kFrameLeft, py + kPlotTop);
    std::string label = TickLabel(v, yLog ? tfGeneral2 : tfFixed, ty.Step);
    Size ext = c.TextExtent(label);
    c.TextOut(std::max(0, 61 - ext.cx), py + kPlotTop - ext.cy / 2, label);
  }
}

void T2DPlot::DrawYTitle(Canvas& c) {
  const std::string& t = titles_[ptY];
  if (t.empty()) return;
  std::vector<std::string> chars;
  for (size_t i = 0; i < t.size();) {
    size_t n = static_cast<size_t>(MbCharLength(t.c_str() + i));
    chars.push_back(t.substr(i, n));
    i += n;
  }
  int lineHeight = c.TextHeight(t) + 2;
  int y = (height() - static_cast<int>(chars.size()) * lineHeight - 30) / 2;
  for (const std::string& ch : chars) {
    c.TextOut(6 - c.TextWidth(ch) / 2, y, ch);
    y += lineHeight;
  }
}

void T2DPlot::DrawMarker() {
  if (!markerShown_ || plot_.Empty()) return;
  int px, py;
  bool xPlaced = AxisPixel(markerX_, false, px), yPlaced = AxisPixel(markerY_, true, py);
  if (!xPlaced || !yPlaced) return;
  DataToPixel(markerX_, markerY_, px, py);
  Canvas& c = plot_.GetCanvas();
  c.GetPen().Color = penColor_;
  c.GetPen().Style = psSolid;
  if (markerX_ >= XLowLimit() && markerX_ <= XHighLimit()) {
    c.MoveTo(px, 0);
    c.LineTo(px, PlotHeight());
  }
  if (markerY_ >= YLowLimit() && markerY_ <= YHighLimit()) {
    c.MoveTo(0, py);
    c.LineTo(PlotWidth(), py);
  }
}

void T2DPlot::DrawArrow() {
  if (!markerShown_ || !images_ || images_->size() < 9 || IsMissing(markerX_) ||
      IsMissing(markerY_))
    return;
  int xSide = markerX_ < XLowLimit() ? -1 : markerX_ > XHighLimit() ? 1 : 0;
  int ySide = markerY_ < YLowLimit() ? -1 : markerY_ > YHighLimit() ? 1 : 0;
  if (xSide == 0 && ySide == 0) return;
  int px, py;
  DataToPixel(markerX_, markerY_, px, py);
  if (plot_.Empty()) return;
  const int W = PlotWidth(), H = PlotHeight();
  px = std::clamp(px - 8, 0, std::max(0, W - 8));
  py = std::clamp(py - 8, 0, std::max(0, H - 8));
  const QImage& img = (*images_)[static_cast<size_t>(xSide - 3 * ySide + 4)];
  // The arrow keeps to the plot area; its transparent pixels let the
  // diagram show through.
  QPainter p(&frame_.Image());
  p.translate(-frameBox_.left(), -frameBox_.top());
  p.setClipRect(kPlotLeft, kPlotTop, W, H);
  p.drawImage(px + kPlotLeft, py + kPlotTop, img);
}

void T2DPlot::DrawPlotFrame() {
  if (!parentWidget()) return;
  const int w = width(), h = height();
  frameBox_ = ScreenBoundBox(*this, rect(), frameBox_);
  frameSize_ = size();
  frame_.SetSize(frameBox_.width(), frameBox_.height());
  if (frame_.Empty()) return;
  auto canvas = NewFrameCanvas(&frame_.Image());
  Canvas& c = *canvas;
  c.SetOrigin(Point{frameBox_.left(), frameBox_.top()});
  c.GetBrush().Style = bsSolid;
  c.GetBrush().Color = clBtnFace;
  c.FillRect(Rect{0, 0, w, h});
  // Drawn from 120 x 100 rather than only above 169 x 99: no diagram is
  // left blank in a small panel.
  if (w < kMinDrawnWidth || h < kMinDrawnHeight) return;
  c.SetBkMode(bkTransparent);
  c.GetFont().SetColor(clBlack);
  c.TextOut((w - c.TextWidth(titles_[ptTitle])) / 2, 2, titles_[ptTitle]);
  c.GetFont().SetColor(clNavy);
  c.TextOut((w + 50 - c.TextWidth(titles_[ptX])) / 2, h - 20, titles_[ptX]);
  DrawYTitle(c);
  c.GetPen().Color = clBlack;
  c.GetPen().Style = psSolid;
  c.GetBrush().Style = bsClear;
  c.Rectangle(kFrameLeft, kFrameTop, w - 19, h - 49);
  DrawTicks(c);
  RenderPlotArea();
  DrawMarker();
  penPlaced_ = false;
  if (OnDrawProc) OnDrawProc(this);
  if (!plot_.Empty()) {
    const Point at = plot_.GetCanvas().Origin();
    c.Draw(kPlotLeft + at.X, kPlotTop + at.Y, plot_);
  }
  DrawArrow();
}

void T2DPlot::resizeEvent(QResizeEvent* e) {
  DrawPlotFrame();
  QWidget::resizeEvent(e);
}

bool T2DPlot::ScreenPartMoved() const {
  return ScreenBoundBox(*this, rect(), frameBox_) != frameBox_;
}

void T2DPlot::FollowScreen() {
  if (isVisible() && ScreenPartMoved()) update();
}

void T2DPlot::moveEvent(QMoveEvent* e) {
  FollowScreen();
  QWidget::moveEvent(e);
}

void T2DPlot::showEvent(QShowEvent* e) {
  // The moves of the window and of every parent between it and the plot
  // bring other parts of a huge plot on the screen.
  watchedParents_.Watch(*this);
  QWidget::showEvent(e);
}

bool T2DPlot::eventFilter(QObject* watched, QEvent* e) {
  if (watchedParents_.Moved(watched, *e)) FollowScreen();
  return QWidget::eventFilter(watched, e);
}

void T2DPlot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Only the part the screen can show is drawn and kept; the rest of a
  // control larger than the screen is left alone.
  if (frame_.Empty() || frameSize_ != size() || ScreenPartMoved()) DrawPlotFrame();
  if (!frame_.Empty()) p.drawImage(frameBox_.topLeft(), frame_.Image());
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

}  // namespace brimo
