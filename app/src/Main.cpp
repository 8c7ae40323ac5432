#include "Main.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <tuple>

#include <unistd.h>

#include "About.h"
#include "Airfrm.h"
#include "Comprfrm.h"
#include "Cryos.h"
#include "Fluidfrm.h"
#include "ResultsCommands.h"
#include "Freons.h"
#include "Gasfrm.h"
#include "Help.h"
#include "IniFiles.h"
#include "Psycfrm.h"
#include "SSHolder.h"
#include "TSGrid_select.h"
#include "TSScopeExit.h"
#include "TextTable.h"
#include "UnitConv.h"
#include "Water.h"
#include "stream.h"
#include "uFluidDiagram.h"
#include "uGraph.h"

namespace brimo {

TMainForm* MainForm = nullptr;
QString TMainForm::ProgramFolderOverride;
QString TMainForm::ConfigFolderOverride;
const char* const TMainForm::PrintTitles[ttCount] = {
    "Water",       "Refrigerants",    "Cryogenics",    "Air",
    "Ideal gases", "Compressibility", "Psychrometrics"};

namespace {
constexpr TColor kNavy = 0x00800000;
constexpr TColor kMaroon = 0x00000080;
const char* const kTabs[ttCount] = {"Water",       "Refrigerants",    "Cryogenics",    "Air",
                                    "Ideal Gases", "Compressibility", "Psychrometrics"};
// Ideal-gas menu: caption and species number, in menu order.
const std::pair<const char*, int> kGases[12] = {{"CO", 6},  {"CO2", 5},  {"N", 2},  {"N2", 1},
                                                {"NO", 11}, {"NO2", 12}, {"H", 10}, {"H2", 9},
                                                {"H2O", 7}, {"O", 4},    {"O2", 3}, {"OH", 8}};
}  // namespace

std::string FormatFixed(double value, int decimals) {
  std::string s = RoundFixed(value, decimals);
  std::string one = FormatResult(1.5);  // carries the decimal separator
  char sep = one.size() > 1 ? one[1] : '.';
  for (char& c : s)
    if (c == '.') c = sep;
  return s;
}

// ----- splitter -----

namespace {
class TSplitterHandle : public QSplitterHandle {
 public:
  TSplitterHandle(Qt::Orientation o, TSplitter* parent) : QSplitterHandle(o, parent) {}

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) offset_ = int(e->position().y());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & Qt::LeftButton)) return;
    QPoint p = splitter()->mapFromGlobal(e->globalPosition().toPoint());
    int pos = p.y() - offset_;
    auto* sp = static_cast<TSplitter*>(splitter());
    if (sp->OnCanResize && !sp->OnCanResize(pos)) return;
    moveSplitter(pos);
  }
  void mouseReleaseEvent(QMouseEvent*) override {}

 private:
  int offset_ = 0;
};
}  // namespace

TSplitter::TSplitter(QWidget* parent) : QSplitter(Qt::Vertical, parent) {}

QSplitterHandle* TSplitter::createHandle() { return new TSplitterHandle(orientation(), this); }

// ----- main window -----

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), GasSpecies(GasRec.Gas) {
  MainForm = this;
  setObjectName("MainForm");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Brimo - Thermodynamic Property Tables");
  resize(741, 616);
  // At least 90 high; the width is left to the layouts, so the window is
  // never narrower than the docked table's labels and its smallest diagram
  // (and the status bar's panels, 250 wide: more than the least 150).
  setMinimumHeight(90);
  if (QScreen* scr = QGuiApplication::primaryScreen())
    move(scr->availableGeometry().center() - QPoint(741 / 2, 616 / 2));

  auto* client = new QWidget(this);
  auto* clientLay = new QVBoxLayout(client);
  clientLay->setContentsMargins(0, 0, 0, 0);
  Splitter1 = new TSplitter(client);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setHandleWidth(3);
  Splitter1->setChildrenCollapsible(false);
  Splitter1->OnCanResize = [this](int n) { return Splitter1CanResize(n); };
  clientLay->addWidget(Splitter1);
  pnlTop = new QWidget(Splitter1);
  pnlTop->setObjectName("pnlTop");
  auto* topLay = new QVBoxLayout(pnlTop);
  topLay->setContentsMargins(2, 2, 2, 2);
  pnlBottom = new QWidget(Splitter1);
  pnlBottom->setObjectName("pnlBottom");
  auto* bottomLay = new QVBoxLayout(pnlBottom);
  bottomLay->setContentsMargins(0, 0, 0, 0);
  bottomLay->setSpacing(0);
  Splitter1->addWidget(pnlTop);
  Splitter1->addWidget(pnlBottom);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({269, 616 - 269});

  MainTabs = new QTabBar(pnlBottom);
  MainTabs->setObjectName("MainTabs");
  MainTabs->setShape(QTabBar::RoundedSouth);
  QFont tabFont("Arial");
  tabFont.setPixelSize(13);
  MainTabs->setFont(tabFont);
  for (const char* t : kTabs) MainTabs->addTab(t);
  MainTabs->setExpanding(false);
  bottomLay->addWidget(MainTabs);

  ResultsListView = new QTreeWidget(pnlBottom);
  ResultsListView->setObjectName("ResultsListView");
  ResultsListView->setRootIsDecorated(false);
  QPalette navy = ResultsListView->palette();
  navy.setColor(QPalette::Text, Color::ToQColor(kNavy));
  ResultsListView->setPalette(navy);
  bottomLay->addWidget(ResultsListView, 1);

  GridResults = std::make_unique<TtsGrid>();
  GridResults->setObjectName("GridResults");
  GridResults->Name = "GridResults";
  GridResults->ExportDelimiter.assign(1, ',');
  GridResults->SetStoreData(true);
  GridResults->SetRows(0);
  GridResults->OnGetDrawInfo = [this](int c, int r, TtsDrawInfo& info) {
    GridResultsGetDrawInfo(c, r, info);
  };
  GridResults->OnSelectChanged = [this](TtsSelectType, bool) { GridResultsSelectChanged(); };
  GridResults->OnMouseDown = [this](MouseButton b, int shift, int x, int y) {
    GridResultsMouseDown(b, shift, x, y);
  };
  GridResults->hide();
  bottomLay->addWidget(GridResults.get(), 1);

  StatusBar1 = new QStatusBar(pnlBottom);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  for (int i = 0; i < 2; ++i) {
    StatusPanels[i] = new QLabel(StatusBar1);
    StatusPanels[i]->setFrameShape(QFrame::Panel);
    StatusPanels[i]->setFrameShadow(QFrame::Sunken);
  }
  StatusPanels[0]->setMinimumWidth(200);
  StatusPanels[1]->setMinimumWidth(50);
  StatusBar1->addWidget(StatusPanels[0]);
  StatusBar1->addWidget(StatusPanels[1], 1);
  bottomLay->addWidget(StatusBar1);
  setCentralWidget(client);

  CreateMenus();
  connect(MainTabs, &QTabBar::currentChanged, this, [this](int t) { MainTabsChange(t); });

  // The results' report: no end-of-report line and no record count; the
  // labels and the margins (left 7, right 7, top 7, bottom 15 mm) are the
  // component's own.
  osGridReport = std::make_unique<TosGridReport>();
  osGridReport->ShowEndOfReport = false;
  osGridReport->ShowRecordCount = false;

  // FormCreate
  QString folder = ProgramFolderOverride.isEmpty() ? QCoreApplication::applicationDirPath()
                                                   : ProgramFolderOverride;
  ProgramFolder = QDir(folder).absolutePath() + QDir::separator();
  WaterObj = std::make_unique<TWaterObj>();
  FreonObj = std::make_unique<TFreonObj>();
  CryoObj = std::make_unique<TCryoObj>();
  ReadSettings();
  FirstShow = 1;
  InstallHelpKey();
  HelpHook = std::make_unique<THookHelpSystem>(HelpFilePath, QString(), htHtmlHelp);
  // The random generator is seeded by Qt itself.
}

TMainForm::~TMainForm() {
  // FormDestroy: the help hook and help windows, the settings where the
  // window was freed without closing (a failing write is not an error that
  // stops the shut-down), then the docked window without saving its rows,
  // then the fluid objects.
  HelpHook.reset();
  CloseAllHelp();
  SaveSettings(nullptr);
  delete TableWindow;
  TableWindow = nullptr;
  WaterObj.reset();
  FreonObj.reset();
  CryoObj.reset();
  GridResults->setParent(nullptr);  // the grid is ours, not the panel's
  delete takeCentralWidget();
  GridResults.reset();
  osGridReport.reset();
  if (MainForm == this) MainForm = nullptr;
}

void TMainForm::CreateMenus() {
  QMenuBar* mb = menuBar();
  // File
  miFile = mb->addMenu("&File");
  SetHelpContext(miFile, kHelpFileMenu);
  miFile->menuAction()->setShortcut(QKeySequence("Ctrl+P"));
  miPrint = miFile->addAction("Print");
  miFileSep = miFile->addSeparator();
  miFileSep->setVisible(false);
  miFileSep->setEnabled(false);
  miCalculateGraph = miFile->addAction("Calculate Graph");
  miCalculateGraph->setShortcut(QKeySequence(Qt::Key_F2));
  miCalculateGraph->setVisible(false);
  miCalculateGraph->setEnabled(false);
  miCalculatePvDome = miFile->addAction("Calculate PV-Dome");
  miCalculatePvDome->setVisible(false);
  miCalculatePvDome->setEnabled(false);
  miExport = miFile->addAction("&Export...");
  miExit = miFile->addAction("E&xit");
  connect(miPrint, &QAction::triggered, this, [this] { miPreviewClick(); });
  connect(miExport, &QAction::triggered, this, [this] { miExportClick(); });
  connect(miExit, &QAction::triggered, this, [this] { miExitClick(); });
  connect(miCalculateGraph, &QAction::triggered, this, [this] { miCalculateGraphClick(); });
  // Edit
  miEdit = mb->addMenu("&Edit");
  miCut = miEdit->addAction("Cut");
  miCut->setShortcut(QKeySequence("Ctrl+X"));
  miCopy = miEdit->addAction("Copy");
  miCopy->setShortcut(QKeySequence("Ctrl+C"));
  miPaste = miEdit->addAction("Paste");
  miPaste->setShortcut(QKeySequence("Ctrl+V"));
  miPaste->setVisible(false);
  miPaste->setEnabled(false);
  miDelete = miEdit->addAction("Delete");
  miSelectAll = miEdit->addAction("Select All");
  miSelectAll->setShortcut(QKeySequence("Ctrl+A"));
  GridPopupMenu = new QMenu(this);
  GridPopupMenu->setObjectName("GridPopupMenu");
  miPopupCut = GridPopupMenu->addAction("Cut");
  miPopupCopy = GridPopupMenu->addAction("Copy");
  miPopupDelete = GridPopupMenu->addAction("Delete");
  for (auto [item, popup, run] :
       {std::tuple{miCut, miPopupCut, &TMainForm::miEditCutClick},
        std::tuple{miCopy, miPopupCopy, &TMainForm::miEditCopyClick},
        std::tuple{miDelete, miPopupDelete, &TMainForm::miEditDeleteClick}}) {
    connect(item, &QAction::triggered, this, [this, run = run] { (this->*run)(); });
    connect(popup, &QAction::triggered, this, [this, run = run] { (this->*run)(); });
  }
  connect(miSelectAll, &QAction::triggered, this, [this] { miEditSelectAllClick(); });
  connect(miPaste, &QAction::triggered, this, [this] { miEditPasteClick(); });
  // Tables/Substances
  miTables = mb->addMenu("&Tables/Substances");
  SetHelpContext(miTables, kHelpTablesMenu);
  miTablesWater = miTables->addAction("&Water");
  miTablesRefrigerants = miTables->addMenu("&Refrigerants");
  miTablesCryogenics = miTables->addMenu("&Cryogenics");
  miTablesAir = miTables->addAction("&Air");
  miTablesIdealGases = miTables->addMenu("&Ideal Gases");
  miTablesCompressibility = miTables->addAction("C&ompressibility");
  // corrected spelling of the original item "&Pychrometrics"
  miTablesPsychrometrics = miTables->addAction("&Psychrometrics");
  connect(miTables, &QMenu::aboutToShow, this, [this] { miTablesHeaderClick(); });
  std::pair<QAction*, int> plain[4] = {{miTablesWater, ttWater},
                                       {miTablesAir, ttAir},
                                       {miTablesCompressibility, ttCompressibility},
                                       {miTablesPsychrometrics, ttPsychrometrics}};
  for (auto [a, tab] : plain)
    connect(a, &QAction::triggered, this, [this, tab = tab] { miRefridPychrometricsClick(tab); });
  // One column: Qt's menus break into columns only where the screen is too
  // low for them, so the list takes no break before R-134a.
  for (int i = 0; i < 20; ++i) {
    QAction* a = miTablesRefrigerants->addAction(FreonTable[i].Caption);
    a->setData(i);
    connect(a, &QAction::triggered, this, [this, i] { miRefrid_Rc318Click(i); });
  }
  connect(miTablesRefrigerants, &QMenu::aboutToShow, this, [this] { miTablesRefrigerantsClick(); });
  for (int i = 0; i < 11; ++i) {
    QAction* a = miTablesCryogenics->addAction(CryoTable[i].Caption);
    a->setData(i);
    if (i == 4) a->setEnabled(false);  // helium
    connect(a, &QAction::triggered, this, [this, i] { miCryo_PropaneClick(i); });
  }
  connect(miTablesCryogenics, &QMenu::aboutToShow, this, [this] { miTablesCryogenicsClick(); });
  for (auto [caption, species] : kGases) {
    QAction* a = miTablesIdealGases->addAction(caption);
    a->setData(species);
    connect(a, &QAction::triggered, this, [this, s = species] { miIdealGases_OHClick(s); });
  }
  connect(miTablesIdealGases, &QMenu::aboutToShow, this, [this] { miTablesIdealGasesClick(); });
  // Options
  miOptions = mb->addMenu("Options");
  miOptions->menuAction()->setVisible(false);
  miOptions->menuAction()->setEnabled(false);
  miOptionsCalculate = miOptions->addAction("Calculate Properties");
  connect(miOptionsCalculate, &QAction::triggered, this, [this] { miOptionsCalculateClick(); });
  for (const char* c :
       {"Change Units", "General Properties", "Saturation Properties", "T-S Graph", "P-V Graph"})
    miOptions->addAction(c);
  // Log
  miLog = mb->addMenu("&Log");
  SetHelpContext(miLog, kHelpLogMenu);
  miLog->menuAction()->setVisible(false);
  miLog->menuAction()->setEnabled(false);
  miLog->addAction("C&lear");
  miLog->addAction("&Copy");
  // Help
  miHelp = mb->addMenu("&Help");
  SetHelpContext(miHelp, kHelpHelpMenu);
  miContents = miHelp->addAction("&Contents");
  SetHelpContext(miContents, kHelpContents);
  miHelpTopicSearch = miHelp->addAction("&Topic Search");
  miHelpTopicSearch->setShortcut(QKeySequence("Shift+F1"));
  miHelpTopicSearch->setVisible(false);
  SetHelpContext(miHelpTopicSearch, kHelpTopicSearch);
  miHelpHowToUse = miHelp->addAction("&How to use Help");
  miHelpHowToUse->setVisible(false);
  miHelpAbout = miHelp->addAction("&About...");
  connect(miContents, &QAction::triggered, this, [this] { miContentsClick(); });
  connect(miHelpTopicSearch, &QAction::triggered, this, [this] { miHelpTopicSearchClick(); });
  connect(miHelpHowToUse, &QAction::triggered, this, [this] { miHelpHowToUseClick(); });
  connect(miHelpAbout, &QAction::triggered, this, [this] { miHelpAboutClick(); });
  // Debug
  miDebug = mb->addMenu("Debug");
  miDebug->menuAction()->setVisible(false);
  miDebug->menuAction()->setEnabled(false);
  miDebugDebug = miDebug->addAction("Debug");
  connect(miDebugDebug, &QAction::triggered, this, [this] { miDebugDebugClick(); });
  GridResultsSelectChanged();
}

// ----- settings -----

namespace {
QString ConfigFolder() {
  if (!TMainForm::ConfigFolderOverride.isEmpty()) return TMainForm::ConfigFolderOverride;
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Brimo";
}

// A value outside its range counts as missing.
int InRange(int v, int lo, int hi, int dflt) { return (v >= lo && v <= hi) ? v : dflt; }
}  // namespace

// The settings are written beside the program when they can be, else to
// the user's configuration folder (WriteSettings); when both files are
// there, the newer one holds the settings of the last close (WriteSettings
// dates the copy it writes past the other, also one dated in the future).
QString TMainForm::SettingsFileToRead() const {
  const QFileInfo beside(ProgramFolder + "BRIMO.INI");
  const QFileInfo user(ConfigFolder() + "/BRIMO.INI");
  if (beside.exists() && user.exists())
    return user.lastModified() > beside.lastModified() ? user.filePath() : beside.filePath();
  if (beside.exists()) return beside.filePath();
  if (user.exists()) return user.filePath();
  return QString();
}

void TMainForm::ReadSettings() {
  SettingsReadFrom = SettingsFileToRead();
  TIniFile ini(SettingsReadFrom);  // a missing file reads as empty
  // A table index the program never writes (a file edited by hand or
  // damaged) opens the first table, as a missing one does: a main window
  // without a table would leave the user nothing to calculate until a tab
  // is chosen, and the tab bar would name a table that is not shown.
  LastTable = InRange(ini.ReadInteger("Main", "LastTable", ttWater), ttWater, ttCount - 1, ttWater);
  CurrentUnits = uint8_t(InRange(ini.ReadInteger("Main", "Units", 1), 1, 4, 1));
  FreonObj->SelectSubstance(InRange(ini.ReadInteger("Main", "Freon", 0), 0, 19, 0));
  CryoObj->SelectSubstance(InRange(ini.ReadInteger("Main", "Cryo", 0), 0, 10, 0));
  GasSpecies = InRange(ini.ReadInteger("Main", "Gases", 1), 1, 12, 1);
}

// The copy just written is the one the next start must read, and that start
// reads the newer copy. A copy in the other place dated in the future (saved
// while the clock was ahead, or brought from another machine) would win over
// it until the clock caught up, the settings just saved silently not read:
// the copy written is dated just past such a one. (Best effort: a copy of
// another owner, written in place, may not take a date from us.)
static void DatePastTheOtherCopy(const QString& written, const QString& other) {
  const QFileInfo otherInfo(other), writtenInfo(written);
  // A pipe or a device of that name (a link to /dev/null to keep no
  // settings) has no date of ours, and opening a pipe to read would wait.
  if (!otherInfo.isFile() || !writtenInfo.isFile()) return;
  const QDateTime otherTime = otherInfo.lastModified();
  if (writtenInfo.lastModified() > otherTime) return;
  QFile f(written);
  if (f.open(QIODevice::ReadOnly))
    f.setFileTime(otherTime.addSecs(1), QFileDevice::FileModificationTime);
}

// A program folder that cannot be written (an installed copy) would lose
// the settings at every close: they go to the user's configuration folder
// instead, which is read when it is the newer file. A settings file that is
// already beside the program is written there even when the folder takes
// no new file (it is then written in place). When neither place takes the
// settings, SettingsError says why.
bool TMainForm::WriteSettings() {
  SettingsWrittenTo.clear();
  SettingsError.clear();
  auto failed = [this](const QString& why) {
    SettingsError += (SettingsError.isEmpty() ? "" : "\n") + why;
    return false;
  };
  try {
    const QString beside = ProgramFolder + "BRIMO.INI";
    const QString cfg = ConfigFolder();
    const QString user = cfg + "/BRIMO.INI";
    auto writeTo = [&](const QString& path) {
      TIniFile ini(path);  // keeps whatever else the file holds
      ini.WriteInteger("Main", "LastTable", CurrentTab());
      ini.WriteInteger("Main", "Units", CurrentUnits);
      ini.WriteInteger("Main", "Freon", FreonObj ? FreonObj->SubstanceIndex() : 0);
      ini.WriteInteger("Main", "Cryo", CryoObj ? CryoObj->SubstanceIndex() : 0);
      ini.WriteInteger("Main", "Gases", GasSpecies);
      if (!ini.UpdateFile()) return failed(ini.ErrorText());
      SettingsWrittenTo = path;
      DatePastTheOtherCopy(path, path == beside ? user : beside);
      return true;
    };
    const QFileInfo dir(ProgramFolder);
    if (dir.isDir() && (dir.isWritable() || QFileInfo(beside).isFile())) {
      if (writeTo(beside)) return true;
    } else {
      // Not tried there: its reason goes into the message too, should the
      // user's folder fail as well. The system's reason where it has one; a
      // folder the system lets us write in that Qt's look at it calls
      // unwritable (its permissions changed in between) is said as such.
      QString why;
      if (dir.exists() && !dir.isDir())
        why = QString::fromStdString(SystemReason(ENOTDIR));
      else if (::access(QFile::encodeName(ProgramFolder).constData(), W_OK) != 0)
        why = QString::fromStdString(SystemReason(errno));
      else
        why = "its permissions did not let the program write in it";
      failed(QString("Cannot write in the folder \"%1\": %2")
                 .arg(QDir(ProgramFolder).absolutePath(), why));
    }
    std::error_code made;
    std::filesystem::create_directories(cfg.toStdString(), made);
    if (made)
      return failed(QString("Cannot make the folder \"%1\": %2")
                        .arg(cfg, QString::fromStdString(SystemReason(made.value()))));
    return writeTo(user);
  } catch (const std::exception& e) {
    return failed(QString::fromStdString(e.what()));
  } catch (...) {
    return failed("Unknown exception");
  }
}

// ----- tables -----

int TMainForm::CurrentTab() const { return MainTabs->currentIndex(); }

TArrRowProps& TMainForm::CurrentRowProps() {
  int t = CurrentTab();
  return RowProps[(t >= 0 && t < ttCount) ? t : ttWater];
}

void TMainForm::ShowGridResults() {
  GridResults->show();
  ResultsListView->hide();
}

void TMainForm::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  FormShow();
}

void TMainForm::FormShow() {
  if (!FirstShow) return;
  SwitchTable(LastTable);
  MainTabs->setCurrentIndex(LastTable);  // ignored while the flag is set
  FirstShow = 0;
}

void TMainForm::MainTabsChange(int newTab) {
  if (FirstShow) return;
  SwitchTable(newTab);
}

void TMainForm::SwitchTable(int index) {
  if (TableWindow) {
    TableWindow->SaveResults();
    delete TableWindow;
    TableWindow = nullptr;
  }
  if (index >= ttWater && index <= ttCryogenics) {
    TFluidObj* objs[3] = {WaterObj.get(), FreonObj.get(), CryoObj.get()};
    auto* w = new TFluidForm(this, objs[index]);
    TableWindow = w;
    DockTableWindow();
    HelpContext = kHelpFirstTable + index;
    if (w->Plot) {
      w->Plot->OnMouseMove = [this](T2DPlot* p, int shift, int x, int y) {
        GraphMouseMove(p, shift, x, y);
      };
      w->Plot->OnMouseDown = [this](T2DPlot* p, Qt::MouseButton b, int shift, int x, int y) {
        GraphMouseDown(p, b, shift, x, y);
      };
    }
  } else if (index >= ttAir && index <= ttPsychrometrics) {
    switch (index) {
      case ttAir:
        TableWindow = new TAirForm(this);
        break;
      case ttIdealGases:
        TableWindow = new TGasForm(this);
        break;
      case ttCompressibility:
        TableWindow = new TComprform(this);
        break;
      default:
        TableWindow = new TPsychform(this);
        break;
    }
    DockTableWindow();
    HelpContext = kHelpFirstTable + index;
  }
  SetHelpContext(this, HelpContext);
  if (TableWindow) {
    TableWindow->HelpContext = HelpContext;
    SetHelpContext(TableWindow, HelpContext);
  }
  GridResults->Invalidate();
  ClearTablePlots();
}

void TMainForm::DockTableWindow() {
  TAbsTable* w = TableWindow;
  w->setParent(pnlTop);
  pnlTop->layout()->addWidget(w);
  w->show();
  w->RestoreResults();
  GridResultsSelectChanged();
}

void TMainForm::ClearTablePlots() {
  // The read-outs are values of the diagram being cleared: they would
  // otherwise stay beside another table's diagram.
  for (QLabel* panel : StatusPanels) panel->clear();
  if (auto* f = dynamic_cast<TFluidForm*>(TableWindow)) {
    f->StateMarker = false;
    f->miClearPlotClick();
  } else if (auto* g = dynamic_cast<TGasForm*>(TableWindow)) {
    g->miClearPlotClick();
  } else if (auto* a = dynamic_cast<TAirForm*>(TableWindow)) {
    a->miClearPlotClick();
  }
}

TFluidObj* TMainForm::DockedFluid() const {
  auto* f = dynamic_cast<TFluidForm*>(TableWindow);
  return f ? f->Fluid : nullptr;
}

// ----- menus -----

namespace {
// Only the marked item carries a check; the others show no box at all.
void Mark(QAction* a, bool marked) {
  a->setCheckable(marked);
  a->setChecked(marked);
}
}  // namespace

void TMainForm::miTablesHeaderClick() {
  QList<QAction*> items = miTables->actions();
  for (int i = 0; i < items.size(); ++i) Mark(items[i], i == CurrentTab());
}

void TMainForm::miTablesRefrigerantsClick() {
  QList<QAction*> items = miTablesRefrigerants->actions();
  for (int i = 0; i < items.size(); ++i) Mark(items[i], i == FreonObj->SubstanceIndex());
}

void TMainForm::miTablesCryogenicsClick() {
  QList<QAction*> items = miTablesCryogenics->actions();
  for (int i = 0; i < items.size(); ++i) Mark(items[i], i == CryoObj->SubstanceIndex());
}

void TMainForm::miTablesIdealGasesClick() {
  for (QAction* a : miTablesIdealGases->actions()) Mark(a, a->data().toInt() == GasSpecies);
}

void TMainForm::miRefridPychrometricsClick(int tab) {
  MainTabs->setCurrentIndex(tab);
  ClearTablePlots();
}

void TMainForm::miRefrid_Rc318Click(int tag) {
  MainTabs->setCurrentIndex(ttRefrigerants);
  ClearTablePlots();
  if (auto* f = dynamic_cast<TFluidForm*>(TableWindow)) {
    f->Fluid->SelectSubstance(tag);
    f->RefreshLabels();
    f->RedrawDiagram();
  }
}

void TMainForm::miCryo_PropaneClick(int tag) {
  MainTabs->setCurrentIndex(ttCryogenics);
  ClearTablePlots();
  if (auto* f = dynamic_cast<TFluidForm*>(TableWindow)) {
    f->Fluid->SelectSubstance(tag);
    f->RefreshLabels();
    f->RedrawDiagram();
  }
}

void TMainForm::miIdealGases_OHClick(int tag) {
  MainTabs->setCurrentIndex(ttIdealGases);
  ClearTablePlots();
  SelectGasSpecies(tag);
}

void TMainForm::miOptionsCalculateClick() {
  if (TableWindow) TableWindow->Calculate();
}

void TMainForm::miContentsClick() { ShowHelpContext(kHelpContents); }

void TMainForm::miHelpTopicSearchClick() {
  ShowHelpContext(kHelpTopicSearch);
  static const char kSearch[] = "Search()";
  HelpCommand(HELP_COMMAND, reinterpret_cast<intptr_t>(kSearch));
}

void TMainForm::miHelpHowToUseClick() { HelpCommand(HELP_HELPONHELP, 0); }

void TMainForm::miHelpAboutClick() {
  TAboutBox box(this);
  RunModal(box);
}

void TMainForm::miDebugDebugClick() {
  if (!SSHolderForm) return;
  RunModal(*SSHolderForm);
}

void TMainForm::miExitClick() { close(); }

bool TMainForm::FormCloseQuery() {
  CloseAllHelp();
  return true;
}

void TMainForm::closeEvent(QCloseEvent* e) {
  if (!FormCloseQuery()) {
    e->ignore();
    return;
  }
  // The settings are written while the window is still on screen: a message
  // that they were not saved is its own, and the window closes once that is
  // answered. Raised later, from the freed form, the box would have no
  // window of ours under it, and the program could stay without one.
  SaveSettings(this);
  e->accept();
  // The program ends with its main window, once this close is done, even
  // where another window of it is still open.
  if (MainForm == this)
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

void TMainForm::SaveSettings(QWidget* over) {
  if (SettingsSaved) return;
  SettingsSaved = true;
  if (!WriteSettings())
    Application::ShowException("The settings were not saved.\n" + SettingsError, over);
}

// ----- splitter and results grid -----

bool TMainForm::Splitter1CanResize(int newSize) {
  int clientHeight = centralWidget() ? centralWidget()->height() : height();
  return newSize > 40 && clientHeight - newSize > 55;
}

void TMainForm::GridResultsGetDrawInfo(int col, int row, TtsDrawInfo& info) {
  info.Font->SetColor(IsUnitsRow(CurrentRowProps(), row) ? kMaroon : kNavy);
  info.Font->SetStyle(0);
  if (col == 1) info.HorzAlignment = htaLeft;
}

// ----- results commands -----

void TMainForm::GiveResultsTheReport() {
  GridResults->SetGridReport(osGridReport.get());
  GridResults->PrintTitle =
      PrintTitles[(CurrentTab() >= 0 && CurrentTab() < ttCount) ? CurrentTab() : int(ttWater)];
}

void TMainForm::miPreviewClick() {
  GiveResultsTheReport();
  GridResults->PreviewGrid();
}

void TMainForm::miPrintClick() {
  GiveResultsTheReport();
  GridResults->PrintGrid();
}

void TMainForm::miExportClick() {
  QString path = RunExportSaveDialog();
  if (path.isEmpty()) return;
  WriteResultsFile(path, ResultsCsvText(*GridResults));
}

void TMainForm::miEditCopyClick() { GridClipboard().SetText(ResultsCopyText(*GridResults)); }

void TMainForm::miEditCutClick() {
  if (miCopy->isEnabled()) miEditCopyClick();
  if (miDelete->isEnabled()) miEditDeleteClick();
}

void TMainForm::miEditDeleteClick() {
  DeleteSelectedResultRows(*GridResults, CurrentRowProps());
  GridResultsSelectChanged();
}

void TMainForm::miEditSelectAllClick() { SelectAllResultRows(*GridResults); }

void TMainForm::miEditPasteClick() {
  TtsClipboard& clipboard = GridClipboard();
  if (!clipboard.HasText()) return;
  {
    GridResults->BeginUpdate();
    ScopeExit endUpdate([this] { GridResults->EndUpdate(); });
    PasteResultsText(*GridResults, clipboard.GetText());
  }
  GridResults->Invalidate();
}

void TMainForm::miCalculateGraphClick() {
  if (TFluidObj* fluid = DockedFluid())
    ShowTextTable(QString::fromStdString(DiagramDataText(*fluid)));
}

void TMainForm::GridResultsSelectChanged() {
  const TtsGrid& g = *GridResults;
  bool rows = g.SelectionKind == gsRowsSelected;
  bool cols = g.SelectionKind == gsColsSelected;
  bool range = g.SelectionKind == gsCellsSelected && g.RangeLeft != 0;
  bool copy = rows || cols || range;
  miCopy->setEnabled(copy);
  miPopupCopy->setEnabled(copy);
  miCut->setEnabled(rows);
  miPopupCut->setEnabled(rows);
  miDelete->setEnabled(rows);
  miPopupDelete->setEnabled(rows);
  miPaste->setEnabled(false);
}

void TMainForm::GridResultsMouseDown(MouseButton button, int, int x, int y) {
  if (button != mbRight) return;
  const brimo::Point screen = GridResults->ClientToScreen(brimo::Point{x, y});
  GridPopupMenu->popup(QPoint(screen.X, screen.Y));
}

// ----- diagram read-outs -----

void TMainForm::GraphMouseMove(T2DPlot* plot, int, int x, int y) {
  double vx = 0, vy = 0;
  if (!plot->PixelToData(x, y, vx, vy)) return;
  std::string text = TFluidForm::PvPlotShown
                         ? "Values:  V = " + FormatFixed(vx, 4) + ";  P = " + FormatFixed(vy, 2)
                         : "Values:  S = " + FormatFixed(vx, 4) + ";  T = " + FormatFixed(vy, 2);
  StatusPanels[0]->setText(QString::fromStdString(text));
}

void TMainForm::GraphMouseDown(T2DPlot* plot, Qt::MouseButton, int shift, int x, int y) {
  if (!(shift & 4)) return;  // only with Ctrl held
  double vx = 0, vy = 0;
  if (!plot->PixelToData(x, y, vx, vy)) {
    StatusPanels[1]->clear();
    return;
  }
  TFluidObj* fluid = DockedFluid();
  if (!fluid) return;
  std::string text = DiagramReadout(*fluid, TFluidForm::PvPlotShown ? fdPv : fdTs, vx, vy);
  StatusPanels[1]->setText(QString::fromStdString(text));
}

}  // namespace brimo
