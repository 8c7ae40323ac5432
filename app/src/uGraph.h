// The program's two-dimensional plot control: a titled frame with linear or
// logarithmic axes and tick labels, a plot area its owner paints (domes and
// charts), polylines in data coordinates (process paths), one state marker
// (cross-hair lines, or an arrow at the edge when the point lies off the
// axes), and the mapping between data values and pixels both ways.
//
// Geometry, in client pixels: the frame runs from (68, 18) to (width - 19,
// height - 49); the plot area starts at (70, 20) and is PlotWidth = width - 90
// by PlotHeight = height - 70 (never below 0). Inside the plot image x grows
// to the right from the low x limit and y downwards from the high y limit.
//
// Values that cannot be placed: a NaN or the missing value is not a
// coordinate (MoveToPoint/LineToPoint skip it and break the line there, a
// marker with one is not shown, DataToPixel gives pixel 0 for it); a finite
// value far off the axes is placed at most kPixelBound pixels away, so the
// pixel conversion never leaves the integer range.
#pragma once
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics.h"
#include "screenbox.h"

namespace brimo {

enum TPlotScale { psLinear, psLog };

// Ticks of one axis: values First + i * Step for i = 0 .. LastIndex (for a
// logarithmic axis First and Step are decimal exponents). No ticks:
// LastIndex -1.
struct TPlotTicks {
  double First = 0, Step = 0;
  int LastIndex = -1;
};
TPlotTicks LinearTicks(double low, double high);
TPlotTicks LogTicks(double low, double high);

// Tick label texts: linear axes fixed with two decimals, or more where the
// tick step needs them (TickDecimals) so that adjacent labels differ;
// logarithmic axes in general format, x with up to 15 significant digits, y
// with up to 2. `step` counts for tfFixed only.
enum TTickLabelFormat { tfFixed, tfGeneral, tfGeneral2 };
int TickDecimals(double step);
std::string TickLabel(double value, TTickLabelFormat format, double step);

// The nine off-range arrows, 16 x 16, in the order the marker picks them:
// 0 up-left, 1 up, 2 up-right, 3 left, 4 (unused), 5 right, 6 down-left,
// 7 down, 8 down-right.
const std::vector<QImage>& OffRangeArrows();

enum TPlotLimit { plXLow, plXHigh, plYLow, plYHigh };
enum TPlotTitle { ptX, ptY, ptTitle };

class T2DPlot;
using TDrawPlotEvent = std::function<void(T2DPlot* sender, Bitmap& userBitmap)>;
using TNotifyEvent = std::function<void(T2DPlot* sender)>;

class T2DPlot : public QWidget {
 public:
  static constexpr int kFrameLeft = 68, kFrameTop = 18, kPlotLeft = 70, kPlotTop = 20;
  // Narrowest and lowest control that draws more than its background: a
  // plot area of 30 x 30 pixels. Smaller than the 170 x 100 the diagram
  // once needed, so that no diagram stays blank in a small panel (a table
  // window in a low main window, a narrow docked panel).
  static constexpr int kMinDrawnWidth = 120, kMinDrawnHeight = 100;
  static constexpr int kPixelBound = 100000;

  explicit T2DPlot(QWidget* owner);

  double Limit(TPlotLimit which) const { return limits_[which]; }
  void SetLimit(TPlotLimit which, double value);
  double XLowLimit() const { return limits_[plXLow]; }
  double XHighLimit() const { return limits_[plXHigh]; }
  double YLowLimit() const { return limits_[plYLow]; }
  double YHighLimit() const { return limits_[plYHigh]; }
  const std::string& Title(TPlotTitle which) const { return titles_[which]; }
  void SetTitle(TPlotTitle which, const std::string& text);
  TPlotScale XScale() const { return xScale_; }
  TPlotScale YScale() const { return yScale_; }
  void SetXScale(TPlotScale s);
  void SetYScale(TPlotScale s);
  // Stored only; the frame is painted in the control's own colour.
  TColor BkgColor() const { return bkgColor_; }
  void SetBkgColor(TColor c);
  // The marker's cross-hair colour, also known as PointColor.
  TColor PenColor() const { return penColor_; }
  void SetPenColor(TColor c);
  TColor PointColor() const { return penColor_; }
  void SetPointColor(TColor c) { SetPenColor(c); }
  // Arrow images for an off-range marker (not owned); null: none drawn.
  void SetImageList(const std::vector<QImage>* images);

  // Paints the plot-area image, filled black before the call.
  TDrawPlotEvent OnDrawPlot;
  // Draws on the plot image after it is painted (process paths).
  TNotifyEvent OnDrawProc;
  // Mouse events: shift state bits 1 shift, 2 alt, 4 ctrl.
  std::function<void(T2DPlot* sender, int shift, int x, int y)> OnMouseMove;
  std::function<void(T2DPlot* sender, Qt::MouseButton button, int shift, int x, int y)>
      OnMouseDown;

  // Several properties at once, one repaint.
  void SetLimits(double xlo, double xhi, double ylo, double yhi);
  void SetScalesAndLimits(TPlotScale xs, TPlotScale ys, double xlo, double xhi, double ylo,
                          double yhi);

  void SetMarker(double x, double y);
  void ClearMarker();
  bool MarkerShown() const { return markerShown_; }
  double MarkerX() const { return markerX_; }
  double MarkerY() const { return markerY_; }

  int PlotWidth() const;
  int PlotHeight() const;
  // Plot-image pixel of a data point; (0, 0) while the plot area or either
  // range is unusable.
  void DataToPixel(double x, double y, int& px, int& py) const;
  // A client point inside the plot frame turned into data values; false
  // (values untouched) outside.
  bool PixelToData(int X, int Y, double& x, double& y) const;

  // Pen of the plot image to the pixel of a data point; a line to one in the
  // given colour. Used by OnDrawProc handlers.
  void MoveToPoint(double x, double y);
  void LineToPoint(TColor color, double x, double y);

  // The client area as last drawn, and the plot area: each image covers
  // only the part of its area the screens can show (at most the desktop's
  // size), at FrameBox() in client coordinates (the plot image at its
  // canvas's origin in plot coordinates). A control the screen shows whole
  // has them whole.
  const QImage& FrameImage() const { return frame_.Image(); }
  QRect FrameBox() const { return frameBox_; }
  Bitmap& PlotImage() { return plot_; }
  void DrawPlotFrame();

 protected:
  // The canvas the frame is drawn with (tests record its text here).
  virtual std::unique_ptr<Canvas> NewFrameCanvas(QImage* image);

  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Changed();
  // Whether the part the screens can show left the kept images.
  bool ScreenPartMoved() const;
  // Asks for a paint when it did.
  void FollowScreen();
  void RenderPlotArea();
  void DrawTicks(Canvas& c);
  void DrawYTitle(Canvas& c);
  void DrawMarker();
  void DrawArrow();
  // Pixel of one coordinate; false for a value that is not one.
  bool AxisPixel(double v, bool yAxis, int& pixel) const;

  double limits_[4] = {0, 1, 0, 1};
  std::string titles_[3];
  TPlotScale xScale_ = psLinear, yScale_ = psLinear;
  TColor bkgColor_ = clBlack, penColor_ = clBlack;
  const std::vector<QImage>* images_ = nullptr;
  Bitmap frame_, plot_;
  QRect frameBox_;   // what frame_ covers, in client coordinates
  QSize frameSize_;  // the control's size frame_ was drawn at
  ParentMoves watchedParents_;  // up to the window, whose moves it follows
  double markerX_ = 0, markerY_ = 0;
  bool markerShown_ = false;
  bool penPlaced_ = false;  // false after a skipped point: the next line starts there
};

int ShiftStateOf(Qt::KeyboardModifiers m);

}  // namespace brimo
