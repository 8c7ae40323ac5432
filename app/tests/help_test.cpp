// Help routing against a fake help viewer (every way of asking for help,
// close-all at shut-down, the message when help is not installed), the
// installed help pages against the contexts the program uses, and the
// debug log HHDebug.txt.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "Abstable.h"
#include "EditFloat.h"
#include "Freons.h"
#include "Water.h"
#include "Fluidfrm.h"
#include "Fluidprop.h"
#include "Fluidsat.h"
#include "Help.h"
#include "Main.h"
#include "SSHolder.h"
#include "Unitsdlg.h"
#include "help.h"

using namespace brimo;

namespace {

class FakeHelpViewer : public HelpViewer {
 public:
  bool installed = true;
  std::vector<int> shown;
  int closeAlls = 0;
  bool Load(const QString&) override { return installed; }
  bool Installed() const override { return installed; }
  QString Version() const override { return installed ? "1.0" : QString(); }
  std::function<void()> onShow;  // a help window of its own, when set
  bool ShowContext(int context) override {
    shown.push_back(context);
    if (onShow) onShow();
    return installed;
  }
  void CloseAll() override { ++closeAlls; }
};

struct Message {
  TMsgKind kind;
  QString text;
};

// A main window over a temporary program folder, the fake viewer in place
// and message boxes caught.
class HelpRoutingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHelpViewer(&viewer);
    TMainForm::ProgramFolderOverride = progDir.path();
    TMainForm::ConfigFolderOverride = progDir.path() + "/config";
    holder = new TSSHolderForm(nullptr);
    MessageBoxHook = [this](TMsgKind kind, const QString& text) {
      messages.push_back({kind, text});
    };
  }
  void TearDown() override {
    delete form.data();
    delete holder;
    UnloadHtmlHelp();
    SetHelpViewer(nullptr);
    MessageBoxHook = nullptr;
    TMainForm::ProgramFolderOverride.clear();
    TMainForm::ConfigFolderOverride.clear();
  }
  void Start() {
    LoadHtmlHelp(progDir.path() + "/help");
    form = new TMainForm();
    form->show();
  }

  QTemporaryDir progDir;
  FakeHelpViewer viewer;
  TSSHolderForm* holder = nullptr;
  QPointer<TMainForm> form;
  std::vector<Message> messages;
};

TEST_F(HelpRoutingTest, EveryWayOfAskingReachesTheViewerWithItsContext) {
  Start();
  form->miContents->trigger();
  EXPECT_EQ(viewer.shown, std::vector<int>{1000});

  // F1 on each table window shows the table's context.
  for (int tab = 0; tab < 7; ++tab) {
    SCOPED_TRACE(tab);
    viewer.shown.clear();
    form->SwitchTable(tab);
    QTest::keyClick(form->TableWindow, Qt::Key_F1);
    EXPECT_EQ(viewer.shown, std::vector<int>{118 + tab});
  }

  // F1 in an open menu, as the window system delivers keys (through the
  // menu's platform window): the menu's part of the help, also with an
  // entry highlighted (Help > Contents opens the top of the contents, F1
  // on it the Help menu's part).
  struct MenuCase {
    QMenu* menu;
    int downs;  // entries highlighted by Down
    int context;
  };
  for (const MenuCase& c : {MenuCase{form->miFile, 0, 104}, MenuCase{form->miTables, 0, 105},
                            MenuCase{form->miHelp, 0, 107}, MenuCase{form->miHelp, 1, 107}}) {
    SCOPED_TRACE(c.menu->title().toStdString());
    viewer.shown.clear();
    c.menu->popup(form->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c.menu));
    for (int i = 0; i < c.downs; ++i) QTest::keyClick(c.menu->windowHandle(), Qt::Key_Down);
    QTest::keyClick(c.menu->windowHandle(), Qt::Key_F1);
    c.menu->hide();
    EXPECT_EQ(viewer.shown, std::vector<int>{c.context});
  }

  // A menu opened from the keyboard (Alt and its letter) has its first
  // entry highlighted; F1 shows the menu's part all the same.
  QApplication::setActiveWindow(form.data());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.data()));
  for (const MenuCase& c : {MenuCase{form->miFile, 0, 104}, MenuCase{form->miHelp, 0, 107}}) {
    SCOPED_TRACE(c.menu->title().toStdString());
    viewer.shown.clear();
    const int letter = c.menu->title().at(c.menu->title().indexOf('&') + 1).toUpper().unicode();
    QTest::keyClick(form.data(), Qt::Key(letter), Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c.menu));
    ASSERT_NE(c.menu->activeAction(), nullptr);
    QTest::keyClick(c.menu->windowHandle(), Qt::Key_F1);
    c.menu->hide();
    EXPECT_EQ(viewer.shown, std::vector<int>{c.context});
  }

  // A modifier makes it another key.
  viewer.shown.clear();
  QTest::keyClick(form->TableWindow, Qt::Key_F1, Qt::ControlModifier);
  EXPECT_TRUE(viewer.shown.empty());
  EXPECT_TRUE(messages.empty());
}

QPushButton* HelpButtonOf(QWidget* dialog) {
  for (QPushButton* b : dialog->findChildren<QPushButton*>())
    if (b->text() == "Help") return b;
  return nullptr;
}

TEST_F(HelpRoutingTest, DialogsHelpButtonsAndF1UseTheirTablesContext) {
  Start();
  form->SwitchTable(0);
  {
    TFluidPropDialog dlg(form.data(), form->WaterObj.get());
    ASSERT_NE(HelpButtonOf(&dlg), nullptr);
    QTest::mouseClick(HelpButtonOf(&dlg), Qt::LeftButton);
    QTest::keyClick(dlg.TValue, Qt::Key_F1);
  }
  EXPECT_EQ(viewer.shown, (std::vector<int>{118, 118}));
  viewer.shown.clear();
  form->SwitchTable(1);
  {
    TFluidSatDialog dlg(form.data(), form->FreonObj.get());
    QTest::mouseClick(HelpButtonOf(&dlg), Qt::LeftButton);
    QTest::keyClick(&dlg, Qt::Key_F1);
  }
  EXPECT_EQ(viewer.shown, (std::vector<int>{119, 119}));
  viewer.shown.clear();
  {
    TUnitsDialog dlg(nullptr);
    QTest::mouseClick(HelpButtonOf(&dlg), Qt::LeftButton);
    QTest::keyClick(&dlg, Qt::Key_F1);
  }
  EXPECT_EQ(viewer.shown, (std::vector<int>{125, 125}));
}

TEST_F(HelpRoutingTest, ClosingADialogGivesTheFocusBackToTheWindowThatOpenedIt) {
  // The viewer shows its pages in a window of its own that takes the
  // activation, as the help window does.
  QWidget helpWindow;
  helpWindow.resize(300, 200);
  viewer.onShow = [&helpWindow] {
    helpWindow.show();
    QApplication::setActiveWindow(&helpWindow);
  };
  Start();
  form->SwitchTable(0);
  QApplication::setActiveWindow(form.data());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.data()));
  QWidget* before = QApplication::focusWidget();
  ASSERT_NE(before, nullptr);
  ModalRunHook = [&helpWindow](QDialog& d) {
    d.show();
    QApplication::setActiveWindow(&d);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
    // F1 in the dialog: the help window opens and is active.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(QApplication::activeWindow(), &helpWindow);
    // Back in the dialog, Escape closes it; the window system then hands
    // the activation to the window active before it, the help window.
    QApplication::setActiveWindow(&d);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    QApplication::setActiveWindow(&helpWindow);
    return d.result();
  };
  dynamic_cast<TFluidForm*>(form->TableWindow)->Calculate();
  ModalRunHook = nullptr;
  EXPECT_EQ(viewer.shown, std::vector<int>{118});
  // The main window has the focus again, where it was: F5 and F6 work.
  EXPECT_TRUE(QTest::qWaitForWindowActive(form.data()));
  EXPECT_EQ(QApplication::activeWindow(), form.data());
  EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST_F(HelpRoutingTest, HelpWindowsCloseAtShutDown) {
  Start();
  form->close();
  EXPECT_EQ(viewer.closeAlls, 1);  // asked before closing
  delete form.data();
  EXPECT_EQ(viewer.closeAlls, 3);  // by the hook, then by the window
  EXPECT_FALSE(OnHelp);            // the hook gave the handler back
}

TEST_F(HelpRoutingTest, WithoutHelpInstalledRequestsSaySoAndShutDownLeavesTheViewerAlone) {
  viewer.installed = false;
  Start();
  form->miContents->trigger();
  form->SwitchTable(0);
  QTest::keyClick(form->TableWindow, Qt::Key_F1);
  EXPECT_TRUE(viewer.shown.empty());
  ASSERT_EQ(messages.size(), 2u);
  for (const Message& m : messages) {
    EXPECT_EQ(m.kind, TMsgKind::Warning);
    EXPECT_EQ(m.text, "MS Html Help is not installed on this PC.");
  }
  form->close();
  delete form.data();
  EXPECT_EQ(viewer.closeAlls, 0);
}

TEST(HelpRoutingReal, AMissingHelpFolderIsNotInstalled) {
  QTemporaryDir dir;
  std::vector<QString> texts;
  MessageBoxHook = [&texts](TMsgKind, const QString& text) { texts.push_back(text); };
  EXPECT_FALSE(LoadHtmlHelp(dir.path() + "/help"));
  {
    THookHelpSystem hook(dir.path() + "/help", QString(), htHtmlHelp);
    ShowHelpContext(kHelpContents);
  }
  MessageBoxHook = nullptr;
  EXPECT_EQ(texts, std::vector<QString>{"MS Html Help is not installed on this PC."});
}

// Every context the program's windows, menus and dialogs carry has a page of
// its own in the installed help folder, and every link between the pages
// leads to a page that is there.
TEST(HelpPages, EveryContextTheProgramUsesHasAPage) {
  QTemporaryDir prog;
  TMainForm::ProgramFolderOverride = prog.path();
  TMainForm::ConfigFolderOverride = prog.path() + "/config";
  auto* holder = new TSSHolderForm(nullptr);
  std::set<int> used;
  {
    TMainForm form;
    for (QObject* o : form.findChildren<QObject*>())
      if (int c = HelpContextOf(o)) used.insert(c);
    for (int tab = 0; tab < 7; ++tab) {
      form.SwitchTable(tab);
      used.insert(HelpContextOf(&form));
      used.insert(HelpContextOf(form.TableWindow));
    }
    used.insert(TUnitsDialog(nullptr).HelpContext);
  }
  // The process wizards (F1).
  used.insert({kHelpFluidProcessWizard, kHelpAirProcessWizard, kHelpGasProcessWizard});
  delete holder;
  TMainForm::ProgramFolderOverride.clear();
  TMainForm::ConfigFolderOverride.clear();
  EXPECT_TRUE(used.count(1000) && used.count(118) && used.count(124) && used.count(125));

  FolderHelpViewer pages;
  ASSERT_TRUE(pages.Load(BRIMO_HELP_DIR));
  for (int c : used) EXPECT_TRUE(pages.Maps(c)) << "context " << c;

  const QDir dir(BRIMO_HELP_DIR);
  const QRegularExpression href("href=\"([^\"#]+)");
  for (const QString& name : dir.entryList({"*.html"})) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    for (auto it = href.globalMatch(text); it.hasNext();) {
      const QString target = it.next().captured(1);
      EXPECT_TRUE(dir.exists(target)) << name.toStdString() << " -> " << target.toStdString();
    }
  }
}

// ----- the debug log -----

QStringList ReadLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

// A program folder with the program file in it, and the user's state folder
// pointed at a temporary folder.
class DebugLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedState = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", stateHome.path().toUtf8());
    module = progDir.path() + "/Brimo";
    QFile exe(module);
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    SetHelpViewer(&viewer);
  }
  void TearDown() override {
    SetHelpViewer(nullptr);
    qputenv("XDG_STATE_HOME", savedState);
  }
  QString LogIn(const QString& folder) const { return folder + "/HHDebug.txt"; }
  void Plant(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  QTemporaryDir progDir, stateHome;
  QString module;
  QByteArray savedState;
  FakeHelpViewer viewer;
};

TEST_F(DebugLogTest, TheSwitchesAndTheMarkerTurnDebugModeOn) {
  struct Case {
    QStringList params;
    bool marker;
    bool debug;
  };
  const Case cases[] = {
      {{"-DEBUG"}, false, true}, {{"/debug"}, false, true}, {{"x", "-Debug"}, false, true},
      {{"debug"}, false, false}, {{"--debug"}, false, false}, {{}, true, true},
      {{}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params.join(' ').toStdString() + (c.marker ? " +marker" : ""));
    QFile::remove(progDir.path() + "/debug.debug");
    if (c.marker) Plant(progDir.path() + "/debug.debug", "");
    Plant(LogIn(progDir.path()), "left by an earlier run\n");
    {
      THelpSession session(QStringList(module) + c.params, module);
      EXPECT_EQ(session.Environment().DebugMode, c.debug);
    }
    const QStringList lines = ReadLines(LogIn(progDir.path()));
    if (!c.debug) {
      EXPECT_FALSE(QFile::exists(LogIn(progDir.path())));  // the old log deleted
      continue;
    }
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.first(), QString(79, '='));
    EXPECT_EQ(lines[1], "Log File:             \t" + LogIn(progDir.path()));
    EXPECT_TRUE(lines.contains("Cmdline Param(s) =  \t" + c.params.join(" | ")));
    EXPECT_TRUE(lines.contains("_hhInstalled =      \tYES"));
    EXPECT_FALSE(lines.contains("left by an earlier run"));
  }
  // The folder's write test leaves nothing behind.
  EXPECT_EQ(QDir(progDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Brimo"});
}

TEST_F(DebugLogTest, HelpRequestsAreLoggedInOrder) {
  TMainForm::ProgramFolderOverride = progDir.path();
  TMainForm::ConfigFolderOverride = progDir.path() + "/config";
  auto* holder = new TSSHolderForm(nullptr);
  std::vector<QString> texts;
  MessageBoxHook = [&texts](TMsgKind, const QString& text) { texts.push_back(text); };
  {
    THelpSession session({module, "/debug"}, module);
    {
      TMainForm form;
      form.miContents->trigger();
      viewer.installed = false;
      form.miContents->trigger();
    }
  }
  MessageBoxHook = nullptr;
  delete holder;
  TMainForm::ProgramFolderOverride.clear();
  TMainForm::ConfigFolderOverride.clear();

  QStringList lines = ReadLines(LogIn(progDir.path()));
  const int header = int(lines.lastIndexOf(QString(79, '=')));
  ASSERT_GT(header, 0);
  lines = lines.mid(header + 1);
  // Time of day and three blanks, then the text.
  const QRegularExpression stamp("^\\d\\d:\\d\\d:\\d\\d   ");
  for (QString& l : lines) {
    EXPECT_TRUE(stamp.match(l).hasMatch()) << l.toStdString();
    l.remove(stamp);
  }
  const QString path = progDir.path() + "/help";
  const QString context = QString("HHHelpContext(\"%1\", 1000, \"\", 0)").arg(path);
  const QString show = QString("ShowContext(\"%1\", 0)").arg(path);
  const QStringList expected = {
      QString("THookHelpSystem.Create(\"%1\",\"\", 0)").arg(path),
      "THookHelpSystem.HelpHook(1 (HELP_CONTEXT), 1000)",
      context,
      show,
      "  returned - 0",
      "THookHelpSystem.HelpHook(1 (HELP_CONTEXT), 1000)",
      context,
      show,
      "  returned - 1",
      "HHShowError(1), \"MS Html Help is not installed on this PC.\"",
      "THookHelpSystem.Destroy",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(texts, std::vector<QString>{"MS Html Help is not installed on this PC."});
}

TEST_F(DebugLogTest, AnUnwritableProgramFolderSendsTheLogToTheStateFolder) {
  // A folder that cannot be written (not even by the superuser): one
  // below a plain file.
  const QString blocked = module + "/bin";
  const QString program = blocked + "/Brimo";
  const QString state = stateHome.path() + "/Brimo";
  {
    THelpSession session({program, "-debug"}, program);
    EXPECT_EQ(session.Environment().LogDir, state);
    ASSERT_NE(DebugLog(), nullptr);
    EXPECT_EQ(DebugLog()->FileName(), state + "/HHDebug.txt");
    DebugLog()->DebugWrite("a line");
  }
  const QStringList lines = ReadLines(state + "/HHDebug.txt");
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines[1], "Log File:             \t" + state + "/HHDebug.txt");
  EXPECT_TRUE(lines.last().endsWith("   a line"));
  EXPECT_EQ(QFileInfo(state).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);
}

TEST_F(DebugLogTest, ALinkInPlaceOfTheLogIsNeverFollowed) {
  const QString state = stateHome.path() + "/Brimo";
  QDir().mkpath(state);
  const QString target = stateHome.path() + "/precious.txt";
  Plant(target, "keep me\n");
  chmod(QFile::encodeName(target).constData(), 0444);
  for (const QString& folder : {progDir.path(), state}) {
    SCOPED_TRACE(folder.toStdString());
    ASSERT_TRUE(QFile::link(target, LogIn(folder)));
  }
  // With debug off the link beside the program is removed; in debug mode
  // a plain file takes the link's place in the state folder.
  {
    THelpSession session({module}, module);
  }
  EXPECT_FALSE(QFileInfo(LogIn(progDir.path())).isSymLink());
  {
    TDLogFile log(LogIn(state), TDLogFile::lfDebugMode | TDLogFile::lfHeaderDump, {});
    log.Write("a line");
  }
  EXPECT_FALSE(QFileInfo(LogIn(state)).isSymLink());
  // Appending to a link writes nothing anywhere.
  QFile::remove(LogIn(state));
  ASSERT_TRUE(QFile::link(target, LogIn(state)));
  {
    TDLogFile log(LogIn(state), TDLogFile::lfDebugMode | TDLogFile::lfAppend, {});
    log.Write("a line");
  }
  EXPECT_TRUE(QFileInfo(LogIn(state)).isSymLink());
  EXPECT_EQ(ReadLines(target), QStringList{"keep me"});
  EXPECT_EQ(QFileInfo(target).permissions() & QFile::WriteOwner, 0);
}

}  // namespace
