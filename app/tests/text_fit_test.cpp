// Every text a user must read is shown whole: the seven table windows, their
// dialogs, the results grid's headings and cells and the printed headings,
// in each of the four unit systems, measured with the fonts they are drawn
// in and, for captions and labels, as drawn on the screen.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QMessageBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

#include "Airfrm.h"
#include "Comprfrm.h"
#include "GasProcessWiz.h"
#include "GasTable.h"
#include "Gasfrm.h"
#include "PlotProcessWiz.h"
#include "Psycfrm.h"
#include "Splash.h"
#include "report.h"
#include "table_fixture.h"

namespace {
using namespace brimo_test;

constexpr int kTabAir = 3, kTabGases = 4, kTabCompr = 5, kTabPsychro = 6;

// What a label shows: a buddy's mnemonic marker is not drawn.
QString ShownText(const QLabel& l) {
  QString t = l.text();
  if (l.buddy()) t.replace(QRegularExpression("&(.)"), "\\1");
  return t;
}

// The width of what is drawn in `area` of a picture: the columns holding a
// pixel of another colour than the area's most frequent one.
int InkWidth(const QImage& picture, const QRect& area) {
  QHash<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++counts[picture.pixel(x, y)];
  QRgb background = 0;
  int most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most) {
      most = it.value();
      background = it.key();
    }
  int first = -1, last = -1;
  for (int x = area.left(); x <= area.right(); ++x)
    for (int y = area.top(); y <= area.bottom(); ++y)
      if (picture.pixel(x, y) != background) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return first < 0 ? 0 : last - first + 1;
}

// A one-line caption as the user sees it: the widget drawn at its size and
// drawn again with room to spare; its text is cut when the first picture
// shows less of it than the second. This catches what the font metrics
// miss (the glyphs drawn wider than measured). The drawn width as
// "(drawn N of M)", empty when whole.
QString CutOnScreen(QWidget& w, const QString& text) {
  auto area = [&w] { return w.contentsRect().intersected(w.rect()); };
  const QImage shown = w.grab().toImage();
  const int shownInk = InkWidth(shown, area());
  const QSize size = w.size();
  // An even widening keeps a centred text on the same pixels.
  w.resize(size.width() + 2 * (w.fontMetrics().horizontalAdvance(text) + 20), size.height());
  const QImage roomy = w.grab().toImage();
  const int roomyInk = InkWidth(roomy, area());
  w.resize(size);
  return shownInk < roomyInk ? QString(" (drawn %1 of %2)").arg(shownInk).arg(roomyInk) : QString();
}

// Every visible text under `root` that is drawn in less room than it needs,
// as "where: text (needs N, has M)".
QStringList ClippedTexts(QWidget& root) {
  QStringList out;
  auto note = [&out](const QWidget& w, const QString& text, int needs, int has) {
    out << QString("%1/%2: \"%3\" needs %4, has %5")
               .arg(w.window()->objectName(), w.objectName(), text)
               .arg(needs)
               .arg(has);
  };
  for (QLabel* l : root.findChildren<QLabel*>()) {
    if (!l->isVisible() || l->text().isEmpty() || l->wordWrap() || Qt::mightBeRichText(l->text()))
      continue;
    const QFontMetrics fm = l->fontMetrics();
    // A framed label keeps half an "x" from its aligned side.
    const int indent =
        l->indent() >= 0 ? l->indent() : (l->frameWidth() > 0 ? fm.horizontalAdvance('x') / 2 : 0);
    const QRect room =
        l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const QRect needs = fm.boundingRect(QRect(), Qt::AlignLeft | Qt::TextExpandTabs, ShownText(*l));
    if (needs.width() > room.width() - indent)
      note(*l, l->text(), needs.width(), room.width() - indent);
    if (fm.height() > room.height()) note(*l, l->text() + " (height)", fm.height(), room.height());
    const QString cut = CutOnScreen(*l, ShownText(*l));
    if (!cut.isEmpty()) note(*l, l->text() + cut, needs.width(), room.width() - indent);
  }
  for (QLineEdit* e : root.findChildren<QLineEdit*>()) {
    if (!e->isVisible() || e->text().isEmpty()) continue;
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    const QRect r =
        e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e) - e->textMargins();
    const int has = r.width() - 2 * 2;  // the edit's own margin on each side
    const int needs = e->fontMetrics().horizontalAdvance(e->text());
    if (needs > has) note(*e, e->text(), needs, has);
  }
  // Buttons and group boxes draw their captions in the room their size
  // hints ask for.
  for (QAbstractButton* b : root.findChildren<QAbstractButton*>()) {
    if (!b->isVisible() || b->text().isEmpty()) continue;
    if (b->width() < b->minimumSizeHint().width())
      note(*b, b->text(), b->minimumSizeHint().width(), b->width());
    // A push button's face spans its width; the captions beside an
    // indicator are drawn as labels are.
    if (qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b)) {
      const QString cut = CutOnScreen(*b, b->text());
      if (!cut.isEmpty()) note(*b, b->text() + cut, b->minimumSizeHint().width(), b->width());
    }
  }
  for (QGroupBox* g : root.findChildren<QGroupBox*>()) {
    if (!g->isVisible() || g->title().isEmpty()) continue;
    if (g->width() < g->minimumSizeHint().width())
      note(*g, g->title(), g->minimumSizeHint().width(), g->width());
  }
  return out;
}

// Headings and cells of a results grid whose text is wider (or, for a
// heading, higher) than its room.
QStringList ClippedCells(TtsGrid& g) {
  QStringList out;
  for (int c = 1; c <= g.Cols(); ++c) {
    const std::string heading = g.Col(c)->GetHeading();
    const int room = ResultTextRoom(g, c);
    int w = 0, h = 0;
    g.MeasureCellText(*g.EffectiveHeadingFont(c), heading, room,
                      g.EffectiveHeadingWordWrap(c) != wwOff, htaLeft, w, h);
    if (w > room || h > g.GetHeadingHeight() - g.HorzLineWidth)
      out << QString("heading %1 \"%2\": %3 x %4 in %5")
                 .arg(c)
                 .arg(heading.c_str())
                 .arg(w)
                 .arg(h)
                 .arg(room);
    for (int r = 1; r <= g.Rows(); ++r) {
      const int need = g.GetCellTextWidth(c, r);
      if (need > room)
        out << QString("cell %1,%2 \"%3\": %4 in %5")
                   .arg(c)
                   .arg(r)
                   .arg(g.CellValue(c, r).ToString().c_str())
                   .arg(need)
                   .arg(room);
    }
  }
  return out;
}

// The report draws a label's font at its point size on the report's pixels.
QFont ReportPixelFont(const QFont& f) {
  QFont font(f);
  if (font.pointSizeF() > 0)
    font.setPixelSize(std::max(1, int(std::lround(font.pointSizeF() * kReportPixelsPerInch / 72))));
  return font;
}

// Printed headings and values that do not fit their labels.
QStringList ClippedPrint(const PagePlan& plan) {
  QStringList out;
  for (const PlannedPage& page : plan.Pages)
    for (const PlacedBand& band : page.Bands) {
      if (band.Band.Kind != BandKind::ColumnHeader && band.Band.Kind != BandKind::Detail) continue;
      for (const ReportItem& item : band.Band.Items) {
        if (item.Kind != ReportItemKind::Label || item.Caption.isEmpty()) continue;
        const QFontMetrics fm(ReportPixelFont(item.Font));
        const int flags = Qt::AlignLeft | Qt::AlignTop | (item.WordWrap ? Qt::TextWordWrap : 0);
        const QRect needs = fm.boundingRect(QRect(0, 0, item.Width, 10000), flags, item.Caption);
        const int height = std::min(item.Height, band.Band.Height - item.Top);
        if (needs.width() > item.Width || needs.height() > height)
          out << QString("%1 \"%2\": %3 x %4 in %5 x %6")
                     .arg(item.Name, item.Caption)
                     .arg(needs.width())
                     .arg(needs.height())
                     .arg(item.Width)
                     .arg(height);
      }
    }
  return out;
}

// Lets the layouts settle: a size hint that changed reaches the window a
// level per pass.
void Settle() {
  for (int pass = 0; pass < 6; ++pass) QApplication::processEvents();
}

class TextFitTest : public FluidTableTest {
 protected:
  void TearDown() override {
    FluidTableTest::TearDown();
    Compr = TComprState();
  }

  // Lays the dialog out as shown, checks its texts after `fill`, then
  // presses OK through `ok`.
  template <class Dialog>
  void RunChecked(const std::function<void()>& open, const std::function<void(Dialog&)>& fill,
                  const std::function<void(Dialog&)>& ok) {
    bool ran = false;
    ModalRunHook = [&](QDialog& d) {
      auto& dlg = dynamic_cast<Dialog&>(d);
      ran = true;
      d.show();
      fill(dlg);
      Settle();
      for (const QString& s : ClippedTexts(d)) ADD_FAILURE() << s.toStdString();
      ok(dlg);
      d.hide();
      return d.result();
    };
    open();
    ModalRunHook = nullptr;
    EXPECT_TRUE(ran);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    messages.clear();
  }

  void CheckWindow(const char* what) {
    Settle();
    SCOPED_TRACE(what);
    for (const QString& s : ClippedTexts(*form->TableWindow)) ADD_FAILURE() << s.toStdString();
    for (const QString& s : ClippedCells(Results())) ADD_FAILURE() << s.toStdString();
  }

  void SwitchUnits(int code) { CurrentUnits = code; }

  // One result of each kind the fluid table shows, in the current units:
  // the general state (given as `job` from the previous inputs once a first
  // result exists) and the saturation state with a mixture.
  void FluidResults(bool first, double T, double P) {
    TFluidForm* t = Table();
    t->GenPropButtonClick();
    RunChecked<TFluidPropDialog>([t] { t->CalcButtonClick(); },
                                 [&](TFluidPropDialog& d) {
                                   if (!first) return;
                                   d.SetItemIndex(TStateInputCodes::itTP);
                                   d.InputTypesClick();
                                   d.TValue->SetValue(T);
                                   d.PValue->SetValue(P);
                                 },
                                 [](TFluidPropDialog& d) { d.OKBtnClick(); });
    CheckWindow("general page");
    t->SatPropButtonClick();
    RunChecked<TFluidSatDialog>([t] { t->CalcButtonClick(); },
                                [&](TFluidSatDialog& d) {
                                  if (first) {
                                    d.TSelect->click();
                                    d.TValue->SetValue(T);
                                  }
                                  d.MixtureBtnClick();
                                  d.XSelect->click();
                                  d.XValue->SetValue(0.5);
                                },
                                [](TFluidSatDialog& d) { d.OKBtnClick(); });
    CheckWindow("saturation page");
  }
};

TEST_F(TextFitTest, FluidTablesShowEveryTextWholeInEveryUnitSystem) {
  struct Case {
    int tab, substance;
    double T, P;  // the first state, SI per unit mass
  } cases[] = {{kTabWater, 0, 25, 0.1},
               {kTabFreons, kR134a, 0, 0.2},
               {kTabFreons, kR22, -40, 0.05},
               {kTabCryos, kNitrogen, -190, 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tab " << c.tab << " substance " << c.substance);
    SelectTable(c.tab, c.substance);
    for (int units = 1; units <= 4; ++units) {
      SCOPED_TRACE(units);
      SwitchUnits(units);
      FluidResults(units == 1, c.T, c.P);
    }
  }
}

TEST_F(TextFitTest, GasTablesShowEveryTextWholeInEveryUnitSystem) {
  for (int tab : {kTabAir, kTabGases}) {
    SCOPED_TRACE(tab);
    form->MainTabs->setCurrentIndex(tab);
    auto* window = dynamic_cast<TGasTableForm*>(form->TableWindow);
    ASSERT_TRUE(window);
    for (int units = 1; units <= 4; ++units) {
      SCOPED_TRACE(units);
      SwitchUnits(units);
      double T = 1200, P = 0.0123;
      ConvertTemperature(T, 2, units);
      ConvertPressure(P, 1, units);
      if (tab == kTabAir)
        RunChecked<TAirDialog>([window] { window->CalcButton->click(); },
                               [&](TAirDialog& d) {
                                 d.Inputs[TAirDialog::fT]->click();
                                 d.PValue->SetValue(P);
                                 d.Values[TAirDialog::fT]->SetValue(T);
                               },
                               [](TAirDialog& d) { d.OKBtnClick(); });
      else
        RunChecked<TGasDialog>([window] { window->CalcButton->click(); },
                               [&](TGasDialog& d) {
                                 d.Inputs[TGasDialog::fT]->click();
                                 d.PValue->SetValue(P);
                                 d.Values[TGasDialog::fT]->SetValue(T);
                               },
                               [](TGasDialog& d) { d.OKBtnClick(); });
      CheckWindow(tab == kTabAir ? "air" : "ideal gas");
    }
  }
}

TEST_F(TextFitTest, CompressibilityAndPsychrometricTablesShowEveryTextWhole) {
  form->MainTabs->setCurrentIndex(kTabCompr);
  auto* compr = dynamic_cast<TComprform*>(form->TableWindow);
  ASSERT_TRUE(compr);
  compr->GenPropButtonClick();
  RunChecked<TComprDialog>([compr] { compr->CalcButtonClick(); },
                           [](TComprDialog& d) {
                             d.TrValue->SetValue(0.93);
                             d.PrValue->SetValue(0.0456);
                             d.WValue->SetValue(0.2);
                           },
                           [](TComprDialog& d) { d.OKClick(); });
  CheckWindow("compressibility");
  compr->SatPropButtonClick();
  RunChecked<TSatComprDialog>([compr] { compr->CalcButtonClick(); },
                              [](TSatComprDialog& d) {
                                d.Tinput->click();
                                d.TrValue->setText("0.85");
                                d.WValue->setText("0.2");
                                d.XValue->setText("0.5");
                              },
                              [](TSatComprDialog& d) { d.OKBtnClick(); });
  CheckWindow("compressibility saturation");

  form->MainTabs->setCurrentIndex(kTabPsychro);
  auto* psych = dynamic_cast<TPsychform*>(form->TableWindow);
  ASSERT_TRUE(psych);
  for (int units = 1; units <= 4; ++units) {
    SCOPED_TRACE(units);
    SwitchUnits(units);
    const bool english = units >= 3;
    RunChecked<TPsycDialog>([psych] { psych->CalcButtonClick(); },
                            [&](TPsycDialog& d) {
                              d.SetItemIndex(pjTphi - 1);
                              d.InputTypesClick();
                              d.Fields[TPsycDialog::fdT]->setText(english ? "-11.5" : "-24.5");
                              d.Fields[TPsycDialog::fdPhi]->setText("37.5");
                            },
                            [](TPsycDialog& d) { d.OKBtnClick(); });
    CheckWindow("psychrometrics");
  }
}

// The printed headings and values of a table's results fit their labels.
TEST_F(TextFitTest, PrintedHeadingsAndValuesFit) {
  std::vector<PagePlan> plans;
  ReportSeams seams;
  seams.Preview = [&](Report&, const PagePlan& plan) { plans.push_back(plan); };
  ReportSeamsScope scope(seams);
  SelectTable(kTabFreons, kR134a);
  for (int units : {1, 3}) {
    SwitchUnits(units);
    FluidResults(units == 1, 0, 0.2);
  }
  form->miPrint->trigger();
  form->MainTabs->setCurrentIndex(kTabAir);
  auto* air = dynamic_cast<TGasTableForm*>(form->TableWindow);
  ASSERT_TRUE(air);
  RunChecked<TAirDialog>([air] { air->CalcButton->click(); },
                         [&](TAirDialog& d) {
                           d.Inputs[TAirDialog::fT]->click();
                           d.PValue->SetValue(0.0123);
                           d.Values[TAirDialog::fT]->SetValue(1200);
                         },
                         [](TAirDialog& d) { d.OKBtnClick(); });
  form->miPrint->trigger();
  ASSERT_EQ(plans.size(), 2u);
  for (const PagePlan& plan : plans) {
    ASSERT_FALSE(plan.Pages.empty());
    EXPECT_GT(plan.DetailCount(), 0);
    for (const QString& s : ClippedPrint(plan)) ADD_FAILURE() << s.toStdString();
  }
}

// The splash window and the About box show their picture and every text
// whole.
TEST_F(TextFitTest, SplashAndAboutBoxShowPictureAndTextsWhole) {
  TSplashForm splash;
  splash.show();
  TAboutBox about;
  about.show();
  QApplication::processEvents();
  for (QWidget* w : {static_cast<QWidget*>(&splash), static_cast<QWidget*>(&about)}) {
    SCOPED_TRACE(w->objectName().toStdString());
    EXPECT_NE(w->findChild<TProductPicture*>(), nullptr);
    QStringList texts;
    for (QLabel* l : w->findChildren<QLabel*>())
      if (l->isVisible()) texts << l->text();
    for (const QString& line : CreditLines())
      EXPECT_TRUE(texts.contains(line)) << line.toStdString();
    EXPECT_TRUE(texts.contains(kProductName));
    for (const QString& s : ClippedTexts(*w)) ADD_FAILURE() << s.toStdString();
  }
  EXPECT_GE(splash.width(), 452);
  EXPECT_GE(splash.height(), 207);
  EXPECT_TRUE(splash.findChild<QLabel*>("WaitText")->text() == "Now loading. Please wait...");
  about.OKButtonKeyPress(QChar::fromLatin1(TAboutBox::kSecretKey));
  QApplication::processEvents();
  for (const QString& s : ClippedTexts(about)) ADD_FAILURE() << s.toStdString();
}

// A results column made narrower than its values cuts them at the edge; no
// part of a second line shows at the foot of the row.
TEST_F(TextFitTest, NarrowedResultsColumnDrawsOneLine) {
  SelectTable(kTabCryos, kNitrogen);
  FluidResults(true, -150, 0.5);
  TtsGrid& g = Results();
  constexpr int kVolume = 4;
  const int row = g.Rows();
  g.Col(kVolume)->SetWidth(30);
  g.repaint();
  QApplication::processEvents();
  const brimo::Rect cell = g.GetCellRect(g.DataToDisplayCol(kVolume), g.DataToDisplayRow(row));
  ASSERT_FALSE(cell.IsEmpty());
  // The foot of the row, below the first line of text: only the cell's
  // own colour.
  const int lineBottom = cell.Top + QFontMetrics(QApplication::font()).height() - 2;
  const TColor background = g.SurfacePixel(cell.Right - 2, cell.Bottom - 2);
  for (int y = std::max(lineBottom, cell.Bottom - 4); y < cell.Bottom - 1; ++y)
    for (int x = cell.Left + 1; x < cell.Right - 1; ++x)
      ASSERT_EQ(g.SurfacePixel(x, y), background) << x << "," << y;
}

// Runs a table's process wizard through its three steps for every process
// kind it offers, checking the texts of each step and, on the last, with
// each final-state property the kind allows; `fillInitial` gives the
// initial state in the current units.
void CheckWizardSteps(QAbstractButton* plot,
                      const std::function<void(TProcessWizard&)>& fillInitial) {
  int kinds = 0;
  ModalRunHook = [&](QDialog& d) {
    auto& w = dynamic_cast<TProcessWizard&>(d);
    w.show();
    auto check = [&](const char* where) {
      Settle();
      for (const QString& s : ClippedTexts(w)) ADD_FAILURE() << where << ": " << s.toStdString();
    };
    check("process selection");
    for (QRadioButton* kind : w.KindButtons) {
      if (!kind->isEnabled()) continue;
      SCOPED_TRACE(kind->text().toStdString());
      ++kinds;
      kind->click();
      w.btnNextCalculate->click();
      EXPECT_EQ(w.Step, 2);
      check("initial state");
      fillInitial(w);
      w.btnNextCalculate->click();
      EXPECT_EQ(w.Step, 3);
      for (QRadioButton* property : w.PropButtons) {
        if (!property->isEnabled()) continue;
        SCOPED_TRACE(property->text().toStdString());
        property->click();
        check("final state");
      }
      w.btnPrev->click();
      w.btnPrev->click();
    }
    w.hide();
    return int(QDialog::Rejected);
  };
  plot->click();
  ModalRunHook = nullptr;
  EXPECT_EQ(kinds, 8);  // every kind but u = C
}

// The process wizards' three steps show their texts whole for every
// process kind in every unit system.
TEST_F(TextFitTest, ProcessWizardStepsShowEveryTextWhole) {
  SelectTable(kTabFreons, kR134a);
  for (int units = 1; units <= 4; ++units) {
    SCOPED_TRACE(units);
    SwitchUnits(units);
    double T = 10, P = 0.2;
    ConvertTemperature(T, 1, units);
    ConvertPressure(P, 1, units);
    CheckWizardSteps(Table()->PlotButton, [&](TProcessWizard& w) {
      auto& fluid = dynamic_cast<TfPlotProcessWiz&>(w);
      fluid.Inputs->SetItemIndex(TStateInputs::itTP);
      fluid.Inputs->InputTypesClick();
      fluid.Inputs->Values[TStateInputs::rowT]->SetValue(T);
      fluid.Inputs->Values[TStateInputs::rowP]->SetValue(P);
    });
  }
  for (int tab : {kTabAir, kTabGases}) {
    form->MainTabs->setCurrentIndex(tab);
    auto* window = dynamic_cast<TGasTableForm*>(form->TableWindow);
    ASSERT_TRUE(window);
    for (int units = 1; units <= 4; ++units) {
      SCOPED_TRACE(testing::Message() << "tab " << tab << " units " << units);
      SwitchUnits(units);
      double T = 400, P = 0.2;
      ConvertTemperature(T, 2, units);
      ConvertPressure(P, 1, units);
      CheckWizardSteps(window->btnPlotProcess, [&](TProcessWizard& w) {
        auto& gas = dynamic_cast<TGasWizardBase&>(w);
        gas.InputButtons[0]->click();
        gas.PValue->SetValue(P);
        gas.Values[0]->SetValue(T);
      });
    }
  }
}

// The program's message boxes are as wide as their captions need in the
// title bar (a box sizes itself to its text, so a short text under a long
// caption had the frame cut the caption), and their texts are whole.
TEST_F(TextFitTest, MessageBoxesHoldTheirCaptions) {
  struct Case {
    TMsgKind kind;
    QString caption, text;
  } cases[] = {{TMsgKind::Error, "Calculating Plot Error", "Error in properties!"},
               {TMsgKind::Error, "Calculating Plot Error", "Unknown error!"},
               {TMsgKind::Error, "", "Invalid input parameters."},
               {TMsgKind::Information, "", "Value entered is not a number."},
               {TMsgKind::Warning, "Brimo", "MS Html Help is not installed on this PC."}};
  MessageBoxHook = nullptr;
  QFont bold = QApplication::font();
  bold.setBold(true);
  const QFontMetrics fm(bold);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      seen = true;
      Settle();
      const QString caption = box->windowTitle();
      EXPECT_TRUE(c.caption.isEmpty() || caption == c.caption);
      // the caption, the frame's icon and three buttons at least
      EXPECT_GE(box->width(), fm.horizontalAdvance(caption) + 4 * fm.height())
          << caption.toStdString();
      for (const QString& s : ClippedTexts(*box)) ADD_FAILURE() << s.toStdString();
      box->done(0);
    });
    ShowMessageBox(c.kind, c.text, c.caption);
    EXPECT_TRUE(seen);
  }
}

}  // namespace
