// The main window against a temporary program folder: settings read and
// written, tables switched, menu marks, the diagram read-outs, the splitter
// and File > Exit by keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QDateTime>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "Cryos.h"
#include "Fluidfrm.h"
#include "Freons.h"
#include "IniFiles.h"
#include "Main.h"
#include "TSScopeExit.h"
#include <QTreeWidget>
#include <QSplitterHandle>
#include "SSHolder.h"
#include "UnitConv.h"
#include "Water.h"
#include "file_conditions.h"
#include "uGraph.h"

using namespace brimo;

namespace {

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(progDir.isValid() && cfgDir.isValid());
    TMainForm::ProgramFolderOverride = progDir.path();
    TMainForm::ConfigFolderOverride = cfgDir.path() + "/Brimo";
    holder = new TSSHolderForm(nullptr);
    TFluidForm::PvPlotShown = false;
  }
  void TearDown() override {
    if (form) delete form.data();
    delete holder;
    chmod(progDir.path().toLocal8Bit().constData(), 0700);
    TMainForm::ProgramFolderOverride.clear();
    TMainForm::ConfigFolderOverride.clear();
  }
  void WriteIni(const QString& text) {
    QFile f(progDir.path() + "/BRIMO.INI");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
  }
  void Start() {
    form = new TMainForm();
    form->show();
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  }
  // Closes the program the way the user does; the window frees itself.
  void Close() {
    form->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(form.isNull());
  }
  int Key(const QString& path, const QString& key) {
    return TIniFile(path).ReadInteger("Main", key, -999);
  }
  QString ProgIni() const { return progDir.path() + "/BRIMO.INI"; }
  QString UserIni() const { return cfgDir.path() + "/Brimo/BRIMO.INI"; }

  QTemporaryDir progDir, cfgDir;
  QPointer<TMainForm> form;
  TSSHolderForm* holder = nullptr;
};

}  // namespace

TEST_F(MainWindowTest, FirstStartWithoutSettings) {
  Start();
  EXPECT_EQ(form->ProgramFolder, QDir(progDir.path()).absolutePath() + "/");
  EXPECT_TRUE(form->SettingsReadFrom.isEmpty());
  EXPECT_EQ(form->MainTabs->currentIndex(), 0);
  ASSERT_TRUE(dynamic_cast<TFluidForm*>(form->TableWindow));
  EXPECT_TRUE(dynamic_cast<TWaterObj*>(static_cast<TFluidForm*>(form->TableWindow)->Fluid));
  EXPECT_EQ(form->HelpContext, 118);
  EXPECT_EQ(CurrentUnits, 1);
  EXPECT_EQ(form->FreonObj->SubstanceIndex(), 0);  // CO2
  EXPECT_EQ(form->CryoObj->SubstanceIndex(), 0);   // ammonia
  EXPECT_EQ(form->GasSpecies, 1);
  // The water table's columns came from its holder grid.
  EXPECT_EQ(form->GridResults->Cols(), 9);
  EXPECT_EQ(form->GridResults->Col(1)->GetHeading(), "#");
  EXPECT_TRUE(form->GridResults->isVisible());
  EXPECT_FALSE(form->ResultsListView->isVisible());
  Close();
  for (const char* k : {"LastTable", "Units", "Freon", "Cryo", "Gases"})
    EXPECT_NE(Key(ProgIni(), k), -999) << k;
  EXPECT_EQ(Key(ProgIni(), "Units"), 1);
  EXPECT_EQ(Key(ProgIni(), "Gases"), 1);
}

TEST_F(MainWindowTest, GivenSettingsSelectTabUnitsAndSubstances) {
  // Names in any letter case; R-22 is index 6, OH species 8.
  WriteIni("[main]\nlasttable=1\nUNITS=3\nFreon=6\nCryo=9\nGases=8\n");
  Start();
  EXPECT_EQ(form->SettingsReadFrom, ProgIni());
  EXPECT_EQ(form->MainTabs->currentIndex(), 1);
  EXPECT_EQ(form->HelpContext, 119);
  EXPECT_EQ(CurrentUnits, 3);
  EXPECT_EQ(form->FreonObj->SubstanceIndex(), 6);
  EXPECT_EQ(form->CryoObj->SubstanceIndex(), 9);
  EXPECT_EQ(form->GasSpecies, 8);
  // The Ideal Gases submenu marks OH.
  emit form->miTablesIdealGases->aboutToShow();
  for (QAction* a : form->miTablesIdealGases->actions())
    EXPECT_EQ(a->isChecked(), a->text() == "OH") << a->text().toStdString();
  form->miIdealGases_OHClick(11);  // NO
  EXPECT_EQ(form->MainTabs->currentIndex(), 4);
  Close();
  EXPECT_EQ(Key(ProgIni(), "LastTable"), 4);
  EXPECT_EQ(Key(ProgIni(), "Units"), 3);
  EXPECT_EQ(Key(ProgIni(), "Freon"), 6);
  EXPECT_EQ(Key(ProgIni(), "Cryo"), 9);
  EXPECT_EQ(Key(ProgIni(), "Gases"), 11);
}

TEST_F(MainWindowTest, OutOfRangeSettingsCountAsMissing) {
  struct Case {
    const char* text;
    int tab, units, freon, cryo, gases;
  } cases[] = {
      {"[Main]\nLastTable=7\nUnits=0\nFreon=20\nCryo=11\nGases=13\n", 0, 1, 0, 0, 1},
      {"[Main]\nLastTable=-1\nUnits=5\nFreon=-1\nCryo=-3\nGases=0\n", 0, 1, 0, 0, 1},
      {"[Main]\nLastTable=6\nUnits=4\nFreon=19\nCryo=10\nGases=12\n", 6, 4, 19, 10, 12},
      {"[Main]\nLastTable=x\nUnits=2.5\nFreon=\nGases=99999999999\n", 0, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    WriteIni(c.text);
    Start();
    EXPECT_EQ(form->MainTabs->currentIndex(), c.tab) << c.text;
    EXPECT_NE(form->TableWindow, nullptr) << c.text;
    EXPECT_EQ(CurrentUnits, c.units) << c.text;
    EXPECT_EQ(form->FreonObj->SubstanceIndex(), c.freon) << c.text;
    EXPECT_EQ(form->CryoObj->SubstanceIndex(), c.cryo) << c.text;
    EXPECT_EQ(form->GasSpecies, c.gases) << c.text;
    Close();
  }
}

TEST_F(MainWindowTest, UnwritableProgramFolderUsesTheUserConfiguration) {
  if (geteuid() == 0) {
    // root writes anywhere: stand in for the folder with a path that cannot
    // be a folder.
    TMainForm::ProgramFolderOverride = progDir.path() + "/BRIMO.INI/sub";
    WriteIni("not a folder");
  } else {
    chmod(progDir.path().toLocal8Bit().constData(), 0500);
  }
  Start();
  EXPECT_EQ(CurrentUnits, 1);
  form->MainTabs->setCurrentIndex(2);
  Close();
  EXPECT_EQ(Key(UserIni(), "LastTable"), 2);
  // The next start reads the user's file, the program folder having none.
  Start();
  EXPECT_EQ(form->SettingsReadFrom, UserIni());
  EXPECT_EQ(form->MainTabs->currentIndex(), 2);
  // Neither folder writable: a message says so and shut-down completes.
  TMainForm::ConfigFolderOverride = progDir.path() + "/BRIMO.INI/cfg";
  QStringList shown;
  TApplication::ShowExceptionHook = [&](const QString& m) { shown << m; };
  form->close();
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  TApplication::ShowExceptionHook = nullptr;
  EXPECT_TRUE(form.isNull());
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith("The settings were not saved.")) << shown[0].toStdString();
  // The message gives the system's reason for each place.
  EXPECT_TRUE(shown[0].contains(QString("Cannot make the folder \"%1\": Not a directory")
                                    .arg(TMainForm::ConfigFolderOverride)))
      << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(QString("Cannot write in the folder \"%1\": ")
                                    .arg(TMainForm::ProgramFolderOverride)))
      << shown[0].toStdString();
}

// {the user's copy dated a day ahead of the clock, both copies dated ahead
// (the one beside the program further), the copy beside the program dated
// ahead on a file system that takes no write}: the settings saved at a
// close are the ones the next start reads, whatever time the other copy
// carries.
TEST_F(MainWindowTest, TheSettingsJustSavedAreReadBesideACopyDatedInTheFuture) {
  enum Case { userAhead, bothAhead, besideAheadReadOnly };
  const char* names[] = {"the user's copy ahead", "both ahead",
                         "the copy beside the program ahead, read-only"};
  auto put = [](const QString& path, int units, int daysAhead) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QString("[Main]\nLastTable=0\nUnits=%1\n").arg(units).toUtf8());
    ASSERT_TRUE(f.flush());  // before the date, which a later write would change
    if (daysAhead) {
      ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(daysAhead),
                                QFileDevice::FileModificationTime));
    }
  };
  bool skipped = false;
  for (Case c : {userAhead, bothAhead, besideAheadReadOnly}) {
    SCOPED_TRACE(names[c]);
    file_conditions::Folder readOnly;
    ASSERT_TRUE(QDir(cfgDir.path()).mkpath("Brimo"));
    put(UserIni(), 2, c == besideAheadReadOnly ? 0 : 1);
    if (c == besideAheadReadOnly) {
      if (geteuid() != 0 || !readOnly.MountTmpfs(64 << 10)) {
        std::printf("[ skipped  ] %s: needs the superuser\n", names[c]);
        skipped = true;
        continue;
      }
      const QString there = QString::fromStdString((readOnly.dir / "BRIMO.INI").string());
      put(there, 3, 2);
      ASSERT_EQ(::mount("tmpfs", readOnly.dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr),
                0);
      ASSERT_TRUE(QFile::link(there, ProgIni()));
    } else {
      put(ProgIni(), 3, c == bothAhead ? 2 : 0);
    }
    Start();
    const int tab = 2 + int(c);
    form->MainTabs->setCurrentIndex(tab);
    Close();
    Start();
    EXPECT_EQ(form->MainTabs->currentIndex(), tab)
        << "read from " << form->SettingsReadFrom.toStdString();
    Close();
    QFile::remove(ProgIni());
    QFile::remove(UserIni());
  }
  if (skipped) GTEST_SKIP() << "a case that needs the superuser was left out (listed above)";
}

TEST_F(MainWindowTest, SwitchingTablesKeepsEachTablesRows) {
  Start();
  TFluidObj* water = form->WaterObj.get();
  TStateRec r;
  r.T = 150;
  r.P = 1;
  int32_t st = -1;
  water->CalculateState(r, st);
  water->State = r;
  water->WriteUnitsRowIfDue(*form->GridResults);
  water->WriteResultRow(*form->GridResults);
  water->WriteResultRow(*form->GridResults);
  auto snapshot = [&] {
    std::vector<std::string> cells;
    for (int row = 1; row <= form->GridResults->Rows(); ++row)
      for (int c = 1; c <= form->GridResults->Cols(); ++c) {
        Variant v = form->GridResults->CellValue(c, row);
        cells.push_back(v.IsEmpty() ? "" : v.ToString());
      }
    return cells;
  };
  auto before = snapshot();
  ASSERT_EQ(form->GridResults->Rows(), 3);
  EXPECT_EQ(form->RowProps[0], (TArrRowProps{1, 0, 0}));
  form->MainTabs->setCurrentIndex(1);
  EXPECT_EQ(form->GridResults->Rows(), 0);
  EXPECT_EQ(form->GridResults->Col(1)->GetHeading(), "Type");
  form->MainTabs->setCurrentIndex(5);
  EXPECT_EQ(form->GridResults->Cols(), 11);
  form->MainTabs->setCurrentIndex(0);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(form->GridResults->Col(1)->GetHeading(), "#");
  EXPECT_EQ(form->RowProps[0], (TArrRowProps{1, 0, 0}));
  // Units rows maroon, result rows navy, rows beyond the flags navy;
  // column 1 left-aligned.
  TsFont font;
  TtsDrawInfo info;
  info.Font = &font;
  form->GridResultsGetDrawInfo(2, 1, info);
  EXPECT_EQ(font.FontColor(), 0x00000080);
  form->GridResultsGetDrawInfo(2, 2, info);
  EXPECT_EQ(font.FontColor(), 0x00800000);
  form->GridResultsGetDrawInfo(1, 9, info);
  EXPECT_EQ(font.FontColor(), 0x00800000);
  EXPECT_EQ(info.HorzAlignment, htaLeft);
  Close();
}

TEST_F(MainWindowTest, TablesMenuMarksAndSubstanceItems) {
  Start();
  emit form->miTables->aboutToShow();
  QList<QAction*> items = form->miTables->actions();
  ASSERT_EQ(items.size(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(items[i]->isChecked(), i == 0);
  // R-22 while the water table is shown: refrigerant tab, R-22 selected,
  // its value labels empty until a new result.
  form->FreonObj->HasResult = 1;
  form->miTablesRefrigerants->actions()[6]->trigger();
  EXPECT_EQ(form->MainTabs->currentIndex(), 1);
  EXPECT_EQ(form->FreonObj->SubstanceIndex(), 6);
  EXPECT_EQ(form->FreonObj->HasResult, 0);
  emit form->miTables->aboutToShow();
  EXPECT_TRUE(items[1]->isChecked());
  EXPECT_FALSE(items[0]->isChecked());
  emit form->miTablesRefrigerants->aboutToShow();
  for (int i = 0; i < 20; ++i) {
    QAction* a = form->miTablesRefrigerants->actions()[i];
    EXPECT_EQ(a->isChecked(), i == 6);
    EXPECT_EQ(a->isCheckable(), i == 6);  // no empty boxes beside the others
  }
  form->miTablesCryogenics->actions()[10]->trigger();  // propane
  EXPECT_EQ(form->MainTabs->currentIndex(), 2);
  emit form->miTablesCryogenics->aboutToShow();
  EXPECT_TRUE(form->miTablesCryogenics->actions()[10]->isChecked());
  EXPECT_FALSE(form->miTablesCryogenics->actions()[4]->isEnabled());  // helium
  form->miTablesPsychrometrics->trigger();
  EXPECT_EQ(form->MainTabs->currentIndex(), 6);
  EXPECT_EQ(form->HelpContext, 124);
  // Hidden and disabled entries.
  EXPECT_FALSE(form->miOptions->menuAction()->isVisible());
  EXPECT_FALSE(form->miLog->menuAction()->isEnabled());
  EXPECT_FALSE(form->miDebug->menuAction()->isVisible());
  EXPECT_FALSE(form->miPaste->isVisible());
  EXPECT_FALSE(form->miCalculateGraph->isVisible());
  EXPECT_TRUE(form->miHelpAbout->isVisible());
  EXPECT_EQ(form->miCalculateGraph->shortcut(), QKeySequence(Qt::Key_F2));
  EXPECT_EQ(form->miCopy->shortcut(), QKeySequence("Ctrl+C"));
  Close();
}

TEST_F(MainWindowTest, RowsSelectedByTheProgramAreShownSelected) {
  Start();
  TFluidObj* water = form->WaterObj.get();
  water->WriteUnitsRowIfDue(*form->GridResults);
  water->WriteResultRow(*form->GridResults);
  water->WriteResultRow(*form->GridResults);
  SelectLastResultRows(*form->GridResults, 2);
  TtsGrid& g = *form->GridResults;
  g.Update();
  // The grid shows rows 2 and 3 selected (inverted, its default look), row 1
  // in the window colour.
  auto background = [&g](int row) {
    brimo::Rect r = g.GetCellRect(g.DataToDisplayCol(2), g.DataToDisplayRow(row));
    return g.SurfacePixel(r.Left + 2, r.Bottom - 3);
  };
  const TColor window = Color::ToRGB(brimo::clWindow);
  EXPECT_EQ(background(1), window);
  EXPECT_EQ(background(2), window ^ 0xFFFFFF);
  EXPECT_EQ(background(3), window ^ 0xFFFFFF);
  Close();
}

namespace {
// Draws as the screen canvas does and keeps every text with its clip and
// the font's line height.
struct ShownText {
  int X, Y, Height;
  std::string Text;
  brimo::Rect Clip;
};
std::vector<ShownText> g_shownTexts;

class TextKeepingCanvas : public Canvas {
 public:
  using Canvas::Canvas;
  void ExtTextOut(int x, int y, int options, const brimo::Rect* rect, const char* text,
                  int bytes) override {
    brimo::Rect clip = rect ? *rect : brimo::Rect{-100000, -100000, 100000, 100000};
    if (ClipRect()) clip = IntersectRect(clip, *ClipRect());
    g_shownTexts.push_back(ShownText{x, y, GetTextMetrics().Height,
                                     std::string(text, size_t(std::max(0, bytes))), clip});
    Canvas::ExtTextOut(x, y, options, rect, text, bytes);
  }
};

std::string Trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}
}  // namespace

TEST_F(MainWindowTest, EveryTablesHeadingsShowWhole) {
  gridunit::SetCanvasFactory([](QImage* image) -> std::unique_ptr<Canvas> {
    return std::make_unique<TextKeepingCanvas>(image);
  });
  ScopeExit plainCanvas([] { gridunit::SetCanvasFactory(nullptr); });
  Start();
  for (int tab = ttWater; tab < ttCount; ++tab) {
    form->MainTabs->setCurrentIndex(tab);
    TtsGrid& g = *form->GridResults;
    ASSERT_EQ(g.GetHeadingHeight(), 45) << tab;
    EXPECT_EQ(g.HeadingFont->Name(), "MS Sans Serif");
    EXPECT_EQ(g.HeadingFont->Height(), -11);
    std::set<int> checked;  // data columns seen whole on screen
    g.WMHScroll(SB_TOP, 0);
    for (int step = 0; step <= g.Cols() && int(checked.size()) < g.Cols(); ++step) {
      g_shownTexts.clear();
      g.Invalidate();
      g.Update();
      for (int c = 1; c <= g.Cols(); ++c) {
        int display = g.DataToDisplayCol(c);
        int left = g.ColLeft(display);
        if (left < 0 || left + g.GetColWidth(display) > g.ClientWidth()) continue;
        std::string joined;
        for (const ShownText& t : g_shownTexts) {
          if (t.Y >= g.GetHeadingHeight() || t.Clip.Left < left ||
              t.Clip.Right > left + g.GetColWidth(display))
            continue;
          EXPECT_GE(t.X, t.Clip.Left) << tab << " " << t.Text;
          EXPECT_GE(t.Y, t.Clip.Top) << tab << " " << t.Text;
          EXPECT_LE(t.Y + t.Height, std::min(t.Clip.Bottom, g.GetHeadingHeight()))
              << tab << " " << t.Text;
          if (!joined.empty()) joined += ' ';
          joined += Trimmed(t.Text);
        }
        EXPECT_EQ(joined, g.Col(c)->GetHeading()) << "table " << tab << ", column " << c;
        checked.insert(c);
      }
      g.WMHScroll(SB_PAGEDOWN, 0);
    }
    EXPECT_EQ(int(checked.size()), g.Cols()) << tab;
  }
  Close();
}

TEST_F(MainWindowTest, EditCommandsFollowTheSelection) {
  Start();
  EXPECT_FALSE(form->miCopy->isEnabled());
  EXPECT_FALSE(form->miCut->isEnabled());
  TFluidObj* water = form->WaterObj.get();
  water->WriteUnitsRowIfDue(*form->GridResults);
  SelectLastResultRows(*form->GridResults, 1);
  EXPECT_TRUE(form->miCopy->isEnabled());
  EXPECT_TRUE(form->miCut->isEnabled());
  EXPECT_TRUE(form->miPopupDelete->isEnabled());
  EXPECT_FALSE(form->miPaste->isEnabled());
  form->GridResults->SelectRows(1, 1, false);
  EXPECT_FALSE(form->miDelete->isEnabled());
  Close();
}

TEST_F(MainWindowTest, DiagramReadouts) {
  Start();
  auto* w = dynamic_cast<TFluidForm*>(form->TableWindow);
  ASSERT_TRUE(w && w->Plot);
  T2DPlot* plot = w->Plot;
  plot->resize(470, 270);  // plot area 380 x 200
  plot->SetScalesAndLimits(psLinear, psLinear, 0, 9.5, 0, 500);
  QLabel* p0 = form->StatusPanels[0];
  QLabel* p1 = form->StatusPanels[1];
  // (70 + 190, 20 + 100): the middle of the plot area.
  form->GraphMouseMove(plot, 0, 260, 120);
  EXPECT_EQ(p0->text(), "Values:  S = 4.7500;  T = 250.00");
  form->GraphMouseMove(plot, 0, 10, 10);  // outside: the text stays
  EXPECT_EQ(p0->text(), "Values:  S = 4.7500;  T = 250.00");
  // Without Ctrl nothing happens; with it the state is computed (unit
  // system 1: s 7.6 kJ/kg/K at 250 C, superheated vapour).
  form->GraphMouseDown(plot, Qt::LeftButton, 0, 70 + 304, 20 + 100);
  EXPECT_EQ(p1->text(), "");
  form->GraphMouseDown(plot, Qt::LeftButton, 4, 70 + 304, 20 + 100);
  EXPECT_TRUE(p1->text().startsWith("Values:  S = 7.6000;  T = 250.00;  P = 0."))
      << p1->text().toStdString();
  EXPECT_TRUE(p1->text().contains(";  V = 0.9510;  X = ") && p1->text().endsWith(";  Phase = 6"))
      << p1->text().toStdString();
  form->GraphMouseDown(plot, Qt::LeftButton, 4, 5, 5);
  EXPECT_EQ(p1->text(), "");
  // P-v diagram, log axes 0.01..100 by 0.01..100 (water at 0.1 MPa and
  // 1 m3/kg lies in the dome; at 10 MPa that volume is no state of the model).
  TFluidForm::PvPlotShown = true;
  plot->SetScalesAndLimits(psLog, psLog, 0.01, 100, 0.01, 100);
  form->GraphMouseMove(plot, 0, 70 + 190, 20 + 100);
  EXPECT_EQ(p0->text(), "Values:  V = 1.0000;  P = 1.00");
  form->GraphMouseDown(plot, Qt::LeftButton, 4, 70 + 190, 20 + 150);
  EXPECT_TRUE(p1->text().contains(";  P = 0.10;  V = 1.0000;  X = "))
      << p1->text().toStdString();
  EXPECT_FALSE(p1->text().contains("Phase"));
  TFluidForm::PvPlotShown = false;
  // Another table, or another substance of a fluid table, shows no read-out
  // of the diagram seen before.
  for (int tab : {ttRefrigerants, ttAir, ttWater}) {
    SCOPED_TRACE(tab);
    auto* shown = dynamic_cast<TFluidForm*>(form->TableWindow);
    ASSERT_TRUE(shown && shown->Plot);
    shown->Plot->resize(470, 270);
    form->GraphMouseMove(shown->Plot, 0, 260, 120);
    form->GraphMouseDown(shown->Plot, Qt::LeftButton, 4, 260, 120);
    ASSERT_FALSE(p0->text().isEmpty());
    form->MainTabs->setCurrentIndex(tab);
    EXPECT_EQ(p0->text(), "");
    EXPECT_EQ(p1->text(), "");
    if (tab == ttAir) form->MainTabs->setCurrentIndex(ttCryogenics);
  }
  form->GraphMouseMove(dynamic_cast<TFluidForm*>(form->TableWindow)->Plot, 0, 260, 120);
  ASSERT_FALSE(p0->text().isEmpty());
  form->miTablesRefrigerants->actions()[3]->trigger();
  EXPECT_EQ(p0->text(), "");
  Close();
}

TEST_F(MainWindowTest, ReadoutShowsAMissingQualityAsAnEmptyField) {
  // Nitrogen (cryogen 8) above its critical temperature: the multi-fluid
  // routine leaves the quality of a single-phase state unwritten.
  WriteIni("[Main]\nLastTable=2\nCryo=8\n");
  Start();
  auto* w = dynamic_cast<TFluidForm*>(form->TableWindow);
  ASSERT_TRUE(w && w->Plot);
  T2DPlot* plot = w->Plot;
  plot->resize(470, 270);  // plot area 380 x 200
  plot->SetScalesAndLimits(psLinear, psLinear, 0, 9.5, 0, 500);
  // (s, T) = (6.65, 0 C) in unit system 1.
  form->GraphMouseDown(plot, Qt::LeftButton, 4, 70 + 266, 20 + 200);
  QString text = form->StatusPanels[1]->text();
  EXPECT_TRUE(text.startsWith("Values:  S = 6.6500;  T = 0.00;  P = ")) << text.toStdString();
  EXPECT_TRUE(text.endsWith(";  X = ;  Phase = 1")) << text.toStdString();
  Close();
}

TEST(IniFile, AWrittenKeyIsReadBackWhenASectionIsRepeated) {
  QTemporaryDir dir;
  QString path = dir.path() + "/BRIMO.INI";
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[Main]\nUnits=2\n[Other]\nA=1\n[main]\nUnits=4\n");
  f.close();
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("Main", "Units", 0), 2);
  ini.WriteInteger("Main", "Units", 3);
  EXPECT_EQ(ini.ReadInteger("Main", "Units", 0), 3);
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(TIniFile(path).ReadInteger("Main", "Units", 0), 3);
  EXPECT_EQ(TIniFile(path).ReadInteger("Other", "A", 0), 1);
}

TEST_F(MainWindowTest, SplitterLimits) {
  Start();
  int h = form->centralWidget()->height();
  const std::pair<int, bool> cases[] = {{40, false}, {41, true}, {h - 56, true},
                                        {h - 55, false}, {h, false}};
  for (auto [size, ok] : cases) EXPECT_EQ(form->Splitter1CanResize(size), ok) << size;
  Close();
}

TEST_F(MainWindowTest, FileExitByKeyboardClosesAndWritesSettings) {
  Start();
  form->MainTabs->setCurrentIndex(3);
  QTest::keyClick(form, Qt::Key_F, Qt::AltModifier);
  QApplication::processEvents();
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_EQ(popup, form->miFile);
  QTest::keyClick(popup, Qt::Key_X);
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());
  EXPECT_EQ(Key(ProgIni(), "LastTable"), 3);
}

TEST_F(MainWindowTest, EveryTabDocksItsWindowClassAndHelpContext) {
  Start();
  const char* classes[7] = {"FluidForm", "FluidForm", "FluidForm", "AirForm",
                            "GasForm",   "Comprform", "Psychform"};
  for (int tab : {1, 2, 3, 4, 5, 6, 0}) {
    form->MainTabs->setCurrentIndex(tab);
    ASSERT_NE(form->TableWindow, nullptr);
    EXPECT_EQ(form->TableWindow->objectName(), classes[tab]);
    EXPECT_EQ(form->TableWindow->parentWidget(), form->pnlTop);
    EXPECT_TRUE(form->TableWindow->isVisible());
    EXPECT_EQ(form->HelpContext, 118 + tab);
    if (tab <= 2) {
      auto* f = static_cast<TFluidForm*>(form->TableWindow);
      TFluidObj* objs[3] = {form->WaterObj.get(), form->FreonObj.get(), form->CryoObj.get()};
      EXPECT_EQ(f->Fluid, objs[tab]);
      EXPECT_TRUE(f->Plot->OnMouseMove && f->Plot->OnMouseDown);
    }
  }
  // Exactly one table window at a time.
  int tables = 0;
  for (QObject* o : form->pnlTop->children()) tables += dynamic_cast<TAbsTable*>(o) != nullptr;
  EXPECT_EQ(tables, 1);
  Close();
}

TEST_F(MainWindowTest, RightClickOnTheResultsPopsTheMenu) {
  Start();
  QTest::mouseClick(form->GridResults.get(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(form->GridPopupMenu->isVisible());
  QTest::mouseClick(form->GridResults.get(), Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_TRUE(form->GridPopupMenu->isVisible());
  form->GridPopupMenu->hide();
  Close();
}

TEST_F(MainWindowTest, SplitterDragIsRefusedBeyondTheLimits) {
  Start();
  QSplitterHandle* handle = form->Splitter1->handle(1);
  int top = form->Splitter1->sizes()[0];
  QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(5, 1));
  QTest::mouseMove(handle, QPoint(5, 1 - (top - 30)));  // 30 pixels left above
  EXPECT_EQ(form->Splitter1->sizes()[0], top);
  QTest::mouseMove(handle, QPoint(5, 1 - (top - 100)));  // 100 pixels: accepted
  EXPECT_NEAR(form->Splitter1->sizes()[0], 100, 2);
  QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(5, 1));
  Close();
}

// Made as small as the window allows (and in between), every table draws
// without a warning from Qt: a window of no size gets no painter.
TEST_F(MainWindowTest, NoQtWarningAtAnySize) {
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext&, const QString& text) {
        // the test platform's own note, not the program's
        if (type != QtDebugMsg && type != QtInfoMsg && !text.contains("propagateSizeHints"))
          warnings << text;
      });
  ScopeExit restore([previous] { qInstallMessageHandler(previous); });
  Start();
  for (int tab = 0; tab < 7; ++tab) {
    form->MainTabs->setCurrentIndex(tab);
    for (const QSize size : {QSize(741, 616), QSize(400, 300), QSize(150, 90), QSize(1, 1),
                             QSize(741, 616)}) {
      form->resize(size);
      QApplication::processEvents();
      form->repaint();
      form->grab();
      QApplication::processEvents();
    }
  }
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
  Close();
}

// The main window resized far beyond the screen and back: no window's
// surface grows past what the screen can show, on any table.
TEST_F(MainWindowTest, HugeWindowKeepsEverySurfaceWithinTheScreen) {
  Start();
  const QRect desk = form->screen()->virtualGeometry();
  form->move(desk.topLeft());
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    for (WinControl* w : form->findChildren<WinControl*>()) {
      w->Update();
      EXPECT_LE(w->Surface().width(), desk.width()) << w->metaObject()->className();
      EXPECT_LE(w->Surface().height(), desk.height()) << w->metaObject()->className();
    }
    // the diagrams' frame and plot images too, and they hold what the
    // screen shows of the diagram
    for (QWidget* child : form->findChildren<QWidget*>()) {
      auto* plot = dynamic_cast<T2DPlot*>(child);
      if (!plot || !plot->isVisible()) continue;
      EXPECT_LE(plot->FrameImage().width(), desk.width());
      EXPECT_LE(plot->FrameImage().height(), desk.height());
      EXPECT_LE(plot->PlotImage().Width(), desk.width());
      EXPECT_LE(plot->PlotImage().Height(), desk.height());
      const QRect shown = QRect(plot->mapFromGlobal(desk.topLeft()), desk.size()) & plot->rect();
      if (!shown.isEmpty()) {
        EXPECT_TRUE(plot->FrameBox().contains(shown)) << plot->width() << " x " << plot->height();
      }
      EXPECT_EQ(plot->FrameImage().size(), plot->FrameBox().size());
      // every region of a fluid diagram is coloured in the kept part too,
      // though the seeds of most lie outside it
      const std::string& title = plot->Title(ptTitle);
      if (title == "T-S Diagram" || title == "P-V Diagram (Log-Log)") {
        const QImage img = plot->PlotImage().Image().convertToFormat(QImage::Format_RGB32);
        int black = 0;
        for (int y = 0; y < img.height(); ++y)
          for (int x = 0; x < img.width(); ++x) black += (img.pixel(x, y) & 0xFFFFFF) == 0;
        EXPECT_EQ(black, 0) << title << " " << img.width() << " x " << img.height();
      }
    }
  };
  for (int tab : {0, 1}) {
    SCOPED_TRACE(tab);
    form->MainTabs->setCurrentIndex(tab);
    QApplication::processEvents();
    // the resize events reach every window at once; the check runs before
    // Qt paints the form (its own full-size store is not ours)
    form->resize(32000, 32000);
    ASSERT_GT(form->GridResults->width(), desk.width());
    int widePlots = 0;
    for (QWidget* child : form->findChildren<QWidget*>())
      if (dynamic_cast<T2DPlot*>(child) && child->isVisible() && child->width() > desk.width())
        ++widePlots;
    ASSERT_GT(widePlots, 0);
    check("32000 x 32000");
    form->resize(741, 616);
    check("741 x 616");
    QApplication::processEvents();
    // shown whole again, every surface covers its whole client area
    for (WinControl* w : form->findChildren<WinControl*>()) {
      if (!w->isVisible()) continue;
      EXPECT_EQ(w->SurfaceRect(), (Rect{0, 0, w->width() - 2 * w->EdgeWidth(),
                                        w->height() - 2 * w->EdgeWidth()}))
          << w->metaObject()->className();
    }
    for (QWidget* child : form->findChildren<QWidget*>()) {
      auto* plot = dynamic_cast<T2DPlot*>(child);
      if (plot && plot->isVisible()) {
        EXPECT_EQ(plot->FrameBox(), plot->rect());
      }
    }
  }
  Close();
}
