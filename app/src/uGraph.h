// The program's two-dimensional plot control: axis ranges and scales, and
// the conversion of a client point into diagram values that the main
// window's read-outs use. Drawing the frame, ticks, domes and paths comes
// with the diagrams themselves.
#pragma once
#include <QWidget>
#include <functional>

namespace brimo {

enum TPlotScale { psLinear, psLog };

class T2DPlot : public QWidget {
 public:
  explicit T2DPlot(QWidget* owner);

  double XLowLimit = 0, XHighLimit = 1, YLowLimit = 0, YHighLimit = 1;
  TPlotScale XScale = psLinear, YScale = psLinear;

  void SetScalesAndLimits(TPlotScale xs, TPlotScale ys, double xlo, double xhi, double ylo,
                          double yhi);
  int PlotWidth() const;
  int PlotHeight() const;
  // A client point inside the plot frame turned into diagram values;
  // false (values untouched) outside.
  bool PixelToData(int X, int Y, double& x, double& y) const;

  // Mouse events: shift state bits 1 shift, 2 alt, 4 ctrl.
  std::function<void(T2DPlot* sender, int shift, int x, int y)> OnMouseMove;
  std::function<void(T2DPlot* sender, Qt::MouseButton button, int shift, int x, int y)>
      OnMouseDown;

 protected:
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
};

int ShiftStateOf(Qt::KeyboardModifiers m);

}  // namespace brimo
