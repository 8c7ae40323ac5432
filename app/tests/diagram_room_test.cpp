// Every table's diagram drawn where the window leaves it room: at the
// program's starting size after a process through the table's wizard, and
// in a small window (water at 450 x 350, every table at the narrowest width
// the window allows). The diagram's frame, plot area and path are probed on
// the plot's frame image; the labels beside it keep the width they need.
#include "GasProcessWiz.h"
#include "GasTable.h"
#include "PlotProcessWiz.h"
#include "Psycfrm.h"
#include "table_fixture.h"
#include "uFluidDiagram.h"
#include "uGraph.h"

using namespace brimo_test;

namespace {

constexpr int kTabAir = 3, kTabGases = 4, kTabPsychro = 6;

class DiagramRoom : public FluidTableTest {
 protected:
  // A constant-pressure process through the docked table's wizard: from T0
  // (C) at P (MPa) to T1.
  void RunWizard(double T0, double P, double T1) {
    ModalRunHook = [&](QDialog& d) {
      auto& w = dynamic_cast<TProcessWizard&>(d);
      w.KindButtons[pkConstP - 1]->click();
      w.btnNextCalculate->click();
      if (auto* fluid = dynamic_cast<TfPlotProcessWiz*>(&w)) {
        fluid->Inputs->SetItemIndex(TStateInputs::itTP);
        fluid->Inputs->InputTypesClick();
        fluid->Inputs->Values[TStateInputs::rowT]->SetValue(T0);
        fluid->Inputs->Values[TStateInputs::rowP]->SetValue(P);
      } else {
        auto& gas = dynamic_cast<TGasWizardBase&>(w);
        gas.InputButtons[0]->click();
        gas.PValue->SetValue(P);
        gas.Values[0]->SetValue(T0);
      }
      w.btnNextCalculate->click();
      EXPECT_EQ(w.Step, 3);
      w.PropButtons[psGivenT - 1]->click();
      w.MultiValueFS->SetValue(T1);
      w.btnNextCalculate->click();
      return w.result();
    };
    if (auto* f = dynamic_cast<TFluidForm*>(form->TableWindow))
      f->PlotButton->click();
    else
      dynamic_cast<TGasTableForm*>(form->TableWindow)->btnPlotProcess->click();
    ModalRunHook = nullptr;
  }

  void ResizeWindow(int w, int h) {
    form->resize(w, h);
    QApplication::processEvents();
  }

  // Pixels of a colour inside the plot area of the frame image.
  static int PlotAreaPixels(const T2DPlot& plot, TColor color) {
    const QImage& img = plot.FrameImage();
    const QRgb want = Color::ToQColor(color).rgb();
    int n = 0;
    for (int y = T2DPlot::kPlotTop; y < T2DPlot::kPlotTop + plot.PlotHeight(); ++y)
      for (int x = T2DPlot::kPlotLeft; x < T2DPlot::kPlotLeft + plot.PlotWidth(); ++x)
        if ((img.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF)) ++n;
    return n;
  }

  // The docked table's diagram is drawn whole at the window's size: frame
  // corner, a plot area painted (black ground or the path) and, with a
  // path, lime pixels of it; the table's left panel keeps its width.
  void ExpectDiagramDrawn(bool withPath) {
    QApplication::processEvents();
    T2DPlot* plot = form->TableWindow->Plot;
    ASSERT_NE(plot, nullptr);
    SCOPED_TRACE(std::to_string(form->width()) + " x " + std::to_string(form->height()) +
                 ", plot " + std::to_string(plot->width()) + " x " +
                 std::to_string(plot->height()));
    EXPECT_GE(plot->width(), T2DPlot::kMinDrawnWidth);
    EXPECT_GE(plot->height(), T2DPlot::kMinDrawnHeight);
    const QImage& img = plot->FrameImage();
    ASSERT_EQ(img.width(), plot->width());
    // the frame's left edge
    EXPECT_EQ(Color::FromQColor(img.pixelColor(T2DPlot::kFrameLeft, T2DPlot::kFrameTop + 5)),
              brimo::clBlack);
    EXPECT_GT(PlotAreaPixels(*plot, brimo::clBlack) + PlotAreaPixels(*plot, TDiagramColors::Path) +
                  PlotAreaPixels(*plot, brimo::clPurple) + PlotAreaPixels(*plot, brimo::clTeal) +
                  PlotAreaPixels(*plot, brimo::clRed),
              plot->PlotWidth() * plot->PlotHeight() / 2);
    if (withPath) {
      EXPECT_GT(PlotAreaPixels(*plot, TDiagramColors::Path), 5);
    }
    for (QWidget* panel : form->TableWindow->findChildren<QWidget*>(
             QString(), Qt::FindDirectChildrenOnly))
      if (panel != plot->parentWidget() && panel->layout()) {
        EXPECT_GE(panel->width(), panel->minimumSizeHint().width())
            << panel->objectName().toStdString();
      }
  }
};

}  // namespace

TEST_F(DiagramRoom, EveryTablesDiagramDrawsAtTheStartingSizeAndInASmallWindow) {
  CurrentUnits = 1;
  struct Table {
    const char* name;
    int tab, substance;
    double T0, P, T1;  // a constant-pressure process, C and MPa; none for T0 = P = 0
  } tables[] = {
      {"water", kTabWater, 0, 300, 1, 400},
      {"R-134a", kTabFreons, kR134a, 60, 0.5, 80},
      {"nitrogen", kTabCryos, kNitrogen, -100, 1, -50},
      {"air", kTabAir, 0, 27, 0.1, 300},
      {"ideal gases", kTabGases, 0, 27, 0.1, 300},
      {"psychrometrics", kTabPsychro, 0, 0, 0, 0},
  };
  for (int units : {1, 3}) {
    for (const Table& t : tables) {
      SCOPED_TRACE(std::string(t.name) + ", unit system " + std::to_string(units));
      CurrentUnits = units;
      ResizeWindow(741, 616);
      if (t.tab <= kTabCryos)
        SelectTable(t.tab, t.substance);
      else
        form->MainTabs->setCurrentIndex(t.tab);
      const bool path = t.P > 0;
      if (path) {
        double T0 = t.T0, P = t.P, T1 = t.T1;
        ConvertTemperature(T0, 1, units);
        ConvertTemperature(T1, 1, units);
        ConvertPressure(P, 1, units);
        RunWizard(T0, P, T1);
        ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
      }
      EXPECT_EQ(form->width(), 741);
      ExpectDiagramDrawn(path);
      // The window goes no narrower than the table and its smallest diagram.
      ResizeWindow(100, 350);
      EXPECT_GT(form->width(), 100);
      ExpectDiagramDrawn(path);
      if (t.tab == kTabWater) {
        ResizeWindow(450, 350);
        EXPECT_EQ(form->width(), 450);
        ExpectDiagramDrawn(path);
      }
    }
  }
  CurrentUnits = 1;
}
