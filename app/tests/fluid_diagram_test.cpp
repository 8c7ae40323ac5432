// The fluid tables' diagrams drawn standalone on a plot: axes of the T-s
// and P-v diagrams, the regions the fills find (probed at states of known
// phase), the critical pressure line, the marker of the last state, process
// paths, and the Ctrl+click read-out.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScreen>

#include "Cryos.h"
#include "Fluidfrm.h"
#include "Freons.h"
#include "UnitConv.h"
#include "Water.h"
#include "event_wait.h"
#include "screen_change.h"
#include "uFluidDiagram.h"
#include "uGraph.h"

using namespace brimo;

namespace {

using brimo::clBlack;
using brimo::TColor;

struct DiagramFixture : ::testing::Test {
  QWidget parent;
  T2DPlot* plot = new T2DPlot(&parent);
  TWaterObj water;
  uint8_t savedUnits = CurrentUnits;
  void SetUp() override {
    CurrentUnits = 1;  // C, MPa, m3/kg, kJ/kg/K
    SetResultDecimalSeparator('.');
    plot->resize(690, 470);  // plot area 600 x 400
  }
  void TearDown() override {
    CurrentUnits = savedUnits;
    TFluidForm::PvPlotShown = TFluidForm::SaturationMode = false;
  }
  // Colour of the plot image at a data point.
  TColor At(double x, double y) {
    int px, py;
    plot->DataToPixel(x, y, px, py);
    return plot->PlotImage().GetCanvas().GetPixel(px, py);
  }
  void Show(TFluidObj& fluid, TFluidDiagram kind) {
    SetFluidDiagram(*plot, fluid, kind);
    plot->ClearMarker();
  }
  // The part `box` of the plot area painted as the plot paints its image.
  QImage PaintPart(TFluidObj& fluid, TFluidDiagram kind, const QRect& box) {
    const int W = plot->PlotWidth(), H = plot->PlotHeight();
    Bitmap image(box.width(), box.height());
    Canvas& c = image.GetCanvas();
    c.SetOrigin(Point{box.left(), box.top()});
    c.GetBrush().Style = bsSolid;
    c.GetBrush().Color = clBlack;
    c.FillRect(Rect{0, 0, W, H});
    (kind == fdTs ? PaintTsDiagram : PaintPvDiagram)(*plot, fluid, image);
    return image.Image().convertToFormat(QImage::Format_RGB32);
  }
  // Pixels of the part that differ from the same part of the whole.
  static int WrongPixels(const QImage& part, const QImage& whole, const QRect& box) {
    const QImage want = whole.copy(box);
    int wrong = 0;
    for (int y = 0; y < part.height(); ++y) {
      const auto* got = reinterpret_cast<const QRgb*>(part.constScanLine(y));
      const auto* need = reinterpret_cast<const QRgb*>(want.constScanLine(y));
      for (int x = 0; x < part.width(); ++x) wrong += got[x] != need[x];
    }
    return wrong;
  }
};

TEST_F(DiagramFixture, WaterTsRegions) {
  Show(water, fdTs);
  EXPECT_EQ(plot->Title(ptTitle), "T-S Diagram");
  EXPECT_EQ(plot->Title(ptX), "Entropy");
  EXPECT_EQ(plot->Title(ptY), "Temperature");
  EXPECT_EQ(plot->XScale(), psLinear);
  // 0..2.5 Btu/lbm/R and 0..1500 F in kJ/kg/K and C.
  EXPECT_NEAR(plot->XHighLimit(), 10.467, 1e-3);
  EXPECT_NEAR(plot->YLowLimit(), -17.78, 1e-2);
  EXPECT_NEAR(plot->YHighLimit(), 815.56, 1e-2);
  struct Probe {
    double s, T;
    TColor color;
  };
  const Probe probes[] = {
      {4.0, 100, clPurple},    // liquid-vapour mixture
      {8.0, 400, clRed},       // superheated vapour
      {8.0, 700, clRed},       // right of the critical isobar
      {1.0, 300, clTeal},      // compressed liquid
      {3.5, 700, clTeal},      // dense fluid left of the isobar
      {4.41, 373.9, clWhite},  // the critical point, on the dome
  };
  for (const Probe& p : probes) EXPECT_EQ(At(p.s, p.T), p.color) << p.s << ", " << p.T;
}

TEST_F(DiagramFixture, WaterPvRegionsAndCriticalPressure) {
  Show(water, fdPv);
  EXPECT_EQ(plot->Title(ptTitle), "P-V Diagram (Log-Log)");
  EXPECT_EQ(plot->XScale(), psLog);
  EXPECT_EQ(plot->YScale(), psLog);
  struct Probe {
    double v, P;
    TColor color;
  };
  const Probe probes[] = {
      {1.0, 0.1, clPurple},  // mixture
      {100, 0.01, clRed},    // superheated vapour
      {0.01, 50, clTeal},    // above the critical pressure
      {0.0008, 1, clAqua},   // compressed liquid
      {100, 50, clTeal},     // above the critical pressure, far right
  };
  for (const Probe& p : probes) EXPECT_EQ(At(p.v, p.P), p.color) << p.v << ", " << p.P;
  // The critical pressure line spans the whole width.
  int px, py;
  plot->DataToPixel(1, 3204.0 * 0.006894757293168361, px, py);
  Canvas& c = plot->PlotImage().GetCanvas();
  EXPECT_EQ(c.GetPixel(0, py), clWhite);
  EXPECT_EQ(c.GetPixel(599, py), clWhite);
  EXPECT_EQ(c.GetPixel(300, py), clWhite);
}

TEST_F(DiagramFixture, EverySubstanceFillsItsFourRegions) {
  // Refrigerants and cryogens in English units: each diagram shows the dome
  // region, vapour and dense fluid; the P-v diagram also liquid.
  CurrentUnits = 3;
  std::vector<std::unique_ptr<TFluidObj>> fluids;
  for (int i = 0; i < 20; ++i) {
    auto f = std::make_unique<TFreonObj>();
    f->SelectSubstance(i);
    fluids.push_back(std::move(f));
  }
  for (int i : {0, 1, 2, 3, 5, 6, 7, 8, 9, 10}) {
    auto f = std::make_unique<TCryoObj>();
    f->SelectSubstance(i);
    fluids.push_back(std::move(f));
  }
  for (auto& f : fluids) {
    std::string name;
    f->SubstanceName(name);
    for (TFluidDiagram kind : {fdTs, fdPv}) {
      Show(*f, kind);
      QImage img = plot->PlotImage().Image();
      auto has = [&](TColor c) {
        QRgb want = Color::ToQColor(c).rgb();
        for (int y = 0; y < img.height(); ++y)
          for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == want) return true;
        return false;
      };
      EXPECT_TRUE(has(clPurple)) << name << " " << kind;
      EXPECT_TRUE(has(clRed)) << name << " " << kind;
      EXPECT_TRUE(has(clTeal)) << name << " " << kind;
      if (kind == fdPv) {
        EXPECT_TRUE(has(clAqua)) << name;
      }
    }
  }
}

// Water without a dome: the painter draws nothing, the area stays black.
struct DomelessWater : TWaterObj {
  int TsSaturationDome(const TPlotPoint*& points) override {
    points = nullptr;
    return 0;
  }
};

TEST_F(DiagramFixture, MissingDataLeavesThePlotAreaBlack) {
  DomelessWater fluid;
  Show(fluid, fdTs);
  QImage img = plot->PlotImage().Image();
  QImage black(img.size(), img.format());
  black.fill(Qt::black);
  EXPECT_TRUE(img == black);
}

TEST_F(DiagramFixture, APartOfALargeDiagramIsColouredAsTheWholeDiagram) {
  // A diagram larger than the screens keeps only a part; its regions must
  // be those of the whole diagram, also where a seed lies off the part or a
  // region is joined only outside it (bands across the whole width or
  // height, a corner, the middle, parts not on tile bounds).
  plot->resize(2090, 1570);  // plot area 2000 x 1500
  const int W = plot->PlotWidth(), H = plot->PlotHeight();
  const QRect parts[] = {{0, 0, W, 40},         {0, 700, W, 90},        {950, 0, 60, H},
                         {1900, 0, 100, H},     {W - 450, 0, 450, 300}, {700, 300, 517, 411},
                         {130, 1371, 257, 129}, {0, 1200, 300, 300},    {1, 1, W - 2, H - 2}};
  for (TFluidDiagram kind : {fdTs, fdPv}) {
    SetFluidDiagram(*plot, water, kind);
    const QImage whole = PaintPart(water, kind, QRect(0, 0, W, H));
    ASSERT_EQ(whole.pixel(W / 2, H - 3), Color::ToQColor(TDiagramColors::TwoPhase).rgb());
    for (const QRect& box : parts)
      EXPECT_EQ(WrongPixels(PaintPart(water, kind, box), whole, box), 0)
          << kind << " part at " << box.x() << ", " << box.y() << " " << box.width() << " x "
          << box.height();
  }
}

TEST_F(DiagramFixture, APartOfAVeryWideOrTallDiagramIsColouredAsTheWholeDiagram) {
  // Water and a refrigerant, T-s and P-v, on a plot far wider or taller
  // than the screen: a screen's worth of it at the start, the middle and
  // the end, and a part off the tiles' bounds.
  TFreonObj r134a;
  for (int i = 0; i < 20; ++i)
    if (std::string(FreonTable[i].Name) == "R-134a") r134a.SelectSubstance(i);
  struct Size {
    int Width, Height;
  };
  for (const Size size : {Size{8090, 370}, Size{390, 8070}}) {
    plot->resize(size.Width, size.Height);
    const int W = plot->PlotWidth(), H = plot->PlotHeight();
    const QRect parts[] = {{0, 0, 800, 800},
                           {W / 2 - 400, H / 2 - 400, 800, 800},
                           {W - 800, H - 800, 800, 800},
                           {301, 277, 733, 611}};
    for (TFluidObj* fluid : {static_cast<TFluidObj*>(&water), static_cast<TFluidObj*>(&r134a)})
      for (TFluidDiagram kind : {fdTs, fdPv}) {
        SetFluidDiagram(*plot, *fluid, kind);
        const QImage whole = PaintPart(*fluid, kind, QRect(0, 0, W, H));
        EXPECT_EQ(whole.pixel(W / 2, H - 3), Color::ToQColor(TDiagramColors::TwoPhase).rgb());
        for (const QRect& part : parts) {
          const QRect box = part & QRect(0, 0, W, H);
          EXPECT_EQ(WrongPixels(PaintPart(*fluid, kind, box), whole, box), 0)
              << W << " x " << H << " " << fluid->SubstanceIndex() << " " << kind << " part at "
              << box.x() << ", " << box.y() << " " << box.width() << " x " << box.height();
        }
      }
  }
}

TEST_F(DiagramFixture, TableWindowMarksTheLastState) {
  // The fluid table window on its own: its diagram with the marker at the
  // general or saturation state, through single precision.
  TFluidForm form(nullptr, &water);
  T2DPlot& p = *form.Plot;
  p.resize(690, 470);  // the window is not shown: no layout sizes it
  water.State.s = 7.0;
  water.State.T = 250;
  water.State.v = 0.5;
  water.State.P = 0.4;
  water.SatState.smix = 4.0;
  water.SatState.Tsat = 100;
  water.SatState.vmix = 1.0;
  water.SatState.Psat = 0.101325;
  struct Case {
    bool pv, saturation;
    double x, y;
  };
  const Case cases[] = {{false, false, 7.0, 250},
                        {true, false, 0.5, 0.4},
                        {false, true, 4.0, 100},
                        {true, true, 1.0, 0.101325}};
  for (const Case& c : cases) {
    TFluidForm::PvPlotShown = c.pv;
    TFluidForm::SaturationMode = c.saturation;
    form.StateMarker = true;
    form.RedrawDiagram();
    ASSERT_TRUE(p.MarkerShown());
    EXPECT_EQ(p.MarkerX(), double(float(c.x)));
    EXPECT_EQ(p.MarkerY(), double(float(c.y)));
    EXPECT_EQ(p.Title(ptTitle), c.pv ? "P-V Diagram (Log-Log)" : "T-S Diagram");
    form.StateMarker = false;
    form.RedrawDiagram();
    EXPECT_FALSE(p.MarkerShown());
  }
  // A missing coordinate: no marker.
  water.SatState.smix = MissingValue;
  TFluidForm::PvPlotShown = false;
  form.StateMarker = true;
  form.RedrawDiagram();
  EXPECT_FALSE(p.MarkerShown());
  // The grey cross-hair over the filled diagram.
  TFluidForm::SaturationMode = false;
  form.RedrawDiagram();
  auto at = [&](double x, double y) {
    int px, py;
    p.DataToPixel(x, y, px, py);
    return p.PlotImage().GetCanvas().GetPixel(px, py);
  };
  EXPECT_EQ(at(7.0, 600), clGray);
  EXPECT_EQ(at(2.0, 250), clGray);
  // A process path in lime; Clear Plot removes it.
  double P[50], v[50], T[50], s[50];
  for (int i = 0; i < 50; ++i) P[i] = 1, v[i] = 0.2, T[i] = 100 + 10 * i, s[i] = 9;
  form.AddProcessPlot(P, v, T, s);
  EXPECT_EQ(at(9, 300), clLime);
  form.miClearPlotClick();
  EXPECT_EQ(at(9, 300), clRed);
}

TEST_F(DiagramFixture, ProcessPathsInLime) {
  // A constant-temperature path at 250 C from s 2 to 7, and one at
  // constant pressure stored with a missing point.
  TPlotRec iso{}, gap{};
  for (int i = 0; i < 50; ++i) {
    iso.s[i] = 2 + 5.0 * i / 49;
    iso.T[i] = 250;
    iso.v[i] = 0.001 * std::pow(10, 3.0 * i / 49);
    iso.P[i] = 4;
    gap.s[i] = 8;
    gap.T[i] = 100 + 500.0 * i / 49;
    gap.v[i] = gap.P[i] = 1;
  }
  gap.T[25] = MissingValue;
  TPlotRecArray paths{iso, gap};
  plot->OnDrawProc = [&](T2DPlot* p) { DrawProcessPaths(*p, paths, fdTs); };
  Show(water, fdTs);
  EXPECT_EQ(At(4.5, 250), clLime);
  EXPECT_EQ(At(8, 200), clLime);
  EXPECT_EQ(At(8, 500), clLime);
  EXPECT_NE(At(8, 100 + 500.0 * 25 / 49), clLime);  // the gap
  plot->OnDrawProc = [&](T2DPlot* p) { DrawProcessPaths(*p, paths, fdPv); };
  Show(water, fdPv);
  EXPECT_EQ(At(0.03, 4), clLime);
}

TEST_F(DiagramFixture, ReadoutOfAPickedStateAndOfAFailingOne) {
  // Superheated steam at 250 C, s 7.6 kJ/kg/K.
  std::string text = DiagramReadout(water, fdTs, 7.6, 250);
  EXPECT_EQ(text.rfind("Values:  S = 7.6000;  T = 250.00;  P = 0.", 0), 0u) << text;
  EXPECT_NE(text.find(";  Phase = 6"), std::string::npos) << text;
  text = DiagramReadout(water, fdPv, 1.0, 0.1);
  EXPECT_NE(text.find(";  P = 0.10;  V = 1.0000;  X = "), std::string::npos) << text;
  EXPECT_EQ(text.find("Phase"), std::string::npos);
  // Points the water routine refuses: nothing at all, never the missing
  // value written out.
  for (auto [s, T] : {std::pair{-5.0, 300.0}, {0.5, 800.0}}) {
    text = DiagramReadout(water, fdTs, s, T);
    EXPECT_EQ(text, "") << s << ", " << T;
  }
  // The same for a point the multi-fluid routine refuses, although that
  // routine reports success and shows the refusal by the phase code alone:
  // never the point's own coordinates with empty values and phase 0.
  TCryoObj ammonia;  // the cryogen object starts with ammonia
  text = DiagramReadout(ammonia, fdTs, -50, 0);
  EXPECT_EQ(text, "");
}

// A plot larger than the screen keeps only the part the screens show. A
// move of a parent between it and its window (which tells the plot nothing)
// or a larger screen brings another part on: the plot draws that part.
TEST_F(DiagramFixture, AHugePlotDrawsThePartAParentsMoveOrALargerScreenBringsOn) {
  QWidget top;
  QWidget panel(&top);
  panel.setAutoFillBackground(true);
  T2DPlot* huge = new T2DPlot(&panel);
  QScreen* screen = top.screen();
  ASSERT_NE(screen, nullptr);
  const QRect desk = screen->virtualGeometry();
  const int w = desk.width(), h = desk.height();
  top.move(desk.topLeft());
  top.resize(3 * w, 3 * h);
  panel.setGeometry(0, 0, 3 * w, 3 * h);
  huge->setGeometry(0, 0, 3 * w, 3 * h);
  SetFluidDiagram(*huge, water, fdTs);
  top.show();
  auto settle = [] { SettleEvents(); };
  // the part of the plot the screens show now
  auto shown = [&] {
    return QRect(huge->mapFromGlobal(screen->virtualGeometry().topLeft()),
                 screen->virtualGeometry().size()) &
           huge->rect();
  };
  settle();
  ASSERT_TRUE(huge->FrameBox().contains(shown()));

  panel.move(-w / 2, 0);
  settle();
  EXPECT_TRUE(huge->FrameBox().contains(shown())) << huge->FrameBox().x() << " " << shown().x();

  ScreenBack back{screen, screen->geometry(), screen->availableGeometry()};
  const QRect wider(screen->geometry().topLeft(), QSize(w + w, h));
  QWindowSystemInterface::handleScreenGeometryChange(screen, wider, wider);
  settle();
  ASSERT_EQ(screen->virtualGeometry().width(), 2 * w);
  EXPECT_TRUE(huge->FrameBox().contains(shown())) << huge->FrameBox().width();
}

}  // namespace
