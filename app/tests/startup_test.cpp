// The program's start (the order behind the splash window, what every
// program of ours sets first) and its end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstdint>

#include "Main.h"
#include "SSHolder.h"
#include "Splash.h"
#include "Startup.h"
#include "UnitConv.h"
#include "Unitsdlg.h"
#include "file_conditions.h"
#include "input.h"

using namespace brimo;

TEST(Startup, FormsInOrderAndTheFirstTableShown) {
  QTemporaryDir prog, cfg;
  TMainForm::ProgramFolderOverride = prog.path();
  TMainForm::ConfigFolderOverride = cfg.path();
  CurrentUnits = 2;
  TStartupForms forms = StartProgram(0);
  QPointer<TMainForm> main = forms.Main;
  ASSERT_TRUE(main);
  EXPECT_EQ(MainForm, main.data());
  EXPECT_TRUE(main->isVisible());
  EXPECT_EQ(CurrentUnits, 1);  // 3 while the units start, then the settings' default
  // No splash is left on screen; the second splash, the units dialog and
  // the holder window exist hidden.
  int splashes = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (dynamic_cast<TSplashForm*>(w)) {
      ++splashes;
      EXPECT_FALSE(w->isVisible());
    }
  }
  EXPECT_EQ(splashes, 1);
  ASSERT_NE(SSHolderForm, nullptr);
  EXPECT_FALSE(SSHolderForm->isVisible());
  int unitsDialogs = 0;
  for (QObject* o : main->children())
    if (auto* d = dynamic_cast<TUnitsDialog*>(o)) {
      ++unitsDialogs;
      EXPECT_FALSE(d->isVisible());
    }
  EXPECT_EQ(unitsDialogs, 1);
  EXPECT_NE(main->TableWindow, nullptr);
  main->close();
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(main.isNull());
  EXPECT_EQ(SSHolderForm, nullptr);  // freed with the main window
  TMainForm::ProgramFolderOverride.clear();
  TMainForm::ConfigFolderOverride.clear();
}

// The splash window is painted at once, then kept on screen for its wait,
// which sleeps in the event loop rather than blocking it and lasts its time
// by the tick count. That clock moves here only when it is read (after the
// first read, by a step each time): a paint seen at a tick below the wait
// came before the wait ended, and the tick last read when it returns shows
// the wait was not cut short.
TEST(Startup, SplashPaintsBeforeItsWait) {
  constexpr uint32_t kWaitMs = 100, kStep = 30;
  uint32_t now = 0;
  int reads = 0;
  SetTickSource([&] {
    if (reads++ > 0) now += kStep;
    return now;
  });
  struct PaintWatch : QObject {
    const uint32_t* now = nullptr;
    int paints = 0;
    uint32_t firstPaint = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint && paints++ == 0) firstPaint = *now;
      return false;
    }
  } watch;
  watch.now = &now;
  TSplashForm splash;
  splash.installEventFilter(&watch);
  ShowSplashFor(splash, kWaitMs);
  const uint32_t ended = now;
  SetTickSource({});
  EXPECT_TRUE(splash.isVisible());
  ASSERT_GE(watch.paints, 1);
  EXPECT_LT(watch.firstPaint, kWaitMs);
  EXPECT_GE(ended, kWaitMs);
}

// Ends an event loop that would not end by itself, after a minute, so that
// the test fails instead of hanging; `stuck` says it had to.
struct LoopLimit {
  bool stuck = false;
  QTimer timer;
  LoopLimit() {
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      stuck = true;
      QCoreApplication::exit(1);
    });
    timer.start(60000);
  }
  void stop() { timer.stop(); }
};

// For its scope, both places the settings go lie under a file, not a
// folder: the settings can be written nowhere.
struct SettingsWrittenNowhere {
  QTemporaryDir dir;
  bool made = false;  // the file the places lie under is there
  SettingsWrittenNowhere() {
    QFile blocker(dir.filePath("BRIMO.INI"));
    made = blocker.open(QIODevice::WriteOnly);
    TMainForm::ProgramFolderOverride = dir.filePath("BRIMO.INI/program");
    TMainForm::ConfigFolderOverride = dir.filePath("BRIMO.INI/config");
  }
  ~SettingsWrittenNowhere() {
    TMainForm::ProgramFolderOverride.clear();
    TMainForm::ConfigFolderOverride.clear();
  }
};

// Closing the main window where the settings can be written nowhere (both
// places are under a file, not a folder): the box that says so is raised
// over the window while it is still shown, and once it is answered the
// window closes and the event loop ends. The box is answered from a timer
// of the loop; another ends a loop that would not, failing the test.
TEST(Startup, ClosingWithUnsavableSettingsAsksOverTheWindowThenEnds) {
  const SettingsWrittenNowhere nowhere;
  ASSERT_TRUE(nowhere.made);
  TStartupForms forms = StartProgram(0);
  QPointer<TMainForm> main = forms.Main;
  ASSERT_TRUE(main);
  const QWidget* window = main.data();
  struct {
    int boxes = 0;
    const QWidget* parent = nullptr;
    bool windowShown = false;
    QString text;
  } seen;
  QTimer answer;
  answer.setInterval(10);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    ++seen.boxes;
    seen.parent = box->parentWidget();
    seen.windowShown = main && main->isVisible();
    seen.text = box->text();
    box->done(QMessageBox::Ok);
  });
  answer.start();
  LoopLimit limit;
  QTimer::singleShot(0, main.data(), [&] { main->close(); });
  const int code = QApplication::exec();
  limit.stop();
  answer.stop();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(limit.stuck) << "the event loop went on after the main window closed";
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(main.isNull());
  ASSERT_EQ(seen.boxes, 1);
  EXPECT_TRUE(seen.text.startsWith("The settings were not saved.")) << seen.text.toStdString();
  EXPECT_EQ(seen.parent, window);
  EXPECT_TRUE(seen.windowShown);
}

// The application told to quit, as a session's end does (every window
// closed), also while a modal dialog is up: like a close of the main window
// (above), the settings are written once (here they can be written nowhere:
// one message) and the event loop ends, the main window freed. A timer ends
// a loop that would not, failing the test.
TEST(Startup, AQuitWritesTheSettingsOnceAndEndsTheLoop) {
  const struct {
    const char* name;
    bool overADialog;
  } cases[] = {{"the main window shown", false}, {"a modal dialog up", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsWrittenNowhere nowhere;
    ASSERT_TRUE(nowhere.made);
    QStringList shown;
    Application::ShowExceptionHook = [&shown](const QString& m) { shown << m; };
    TStartupForms forms = StartProgram(0);
    QPointer<TMainForm> main = forms.Main;
    ASSERT_TRUE(main);
    LoopLimit limit;
    auto quit = [] {
      QEvent e(QEvent::Quit);
      QCoreApplication::sendEvent(QCoreApplication::instance(), &e);
    };
    QTimer::singleShot(0, main.data(), [&] {
      if (!c.overADialog) {
        quit();
      } else {
        QTimer::singleShot(0, quit);
        main->miHelpAboutClick();
      }
    });
    const int code = QApplication::exec();
    limit.stop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Application::ShowExceptionHook = nullptr;
    EXPECT_FALSE(limit.stuck) << "the event loop went on";
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(main.isNull());
    EXPECT_EQ(shown.size(), 1) << shown.join("|").toStdString();
    for (const QString& m : shown)
      EXPECT_TRUE(m.startsWith("The settings were not saved.")) << m.toStdString();
  }
}

// Every program of ours starts through Application, after which a write
// past a file-size limit fails (EFBIG) instead of ending the program by
// SIGXFSZ: a child of this process writes past a limit of 0 bytes.
TEST(Startup, AWritePastTheFileSizeLimitFailsInsteadOfEndingTheProgram) {
  namespace fc = file_conditions;
  const fc::Folder folder;
  const std::string file = (folder.dir / "written").string();
  const fc::ChildResult result = fc::RunInChild(
      [] {
        rlimit l{};
        if (::getrlimit(RLIMIT_FSIZE, &l) != 0) return false;
        l.rlim_cur = 0;
        return ::setrlimit(RLIMIT_FSIZE, &l) == 0;
      },
      [&] {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const bool refused = fd >= 0 && ::write(fd, "x", 1) < 0 && errno == EFBIG;
        if (fd >= 0) ::close(fd);
        return refused;
      });
  EXPECT_EQ(result, fc::ChildResult::succeeded)
      << "raised: the write went through; not run: ended by a signal (SIGXFSZ) or not run";
}

// The file-size signal is ignored before the application object is built:
// Qt writes warnings to standard error while it is built (one when
// XDG_RUNTIME_DIR is unset), and under a limit of 0 bytes with standard
// error sent to a file that first write ended the program by SIGXFSZ. The
// program that builds the application runs without a limit (Qt's warning
// reaches the file: the case is real) and under a limit of 0 bytes (it
// ends normally).
TEST(Startup, QtsWarningsWhileTheApplicationIsBuiltPassAFileSizeLimit) {
  namespace fc = file_conditions;
  for (const bool limited : {false, true}) {
    SCOPED_TRACE(limited ? "a limit of 0 bytes" : "no limit");
    const fc::Folder folder;
    const std::string errors = (folder.dir / "errors").string();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::setpgid(0, 0);  // a kill at the limit takes what it started too
      rlimit l{};
      const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd < 0 || ::dup2(fd, 2) != 2 || ::getrlimit(RLIMIT_FSIZE, &l) != 0) ::_exit(120);
      l.rlim_cur = limited ? 0 : l.rlim_max;
      if (::setrlimit(RLIMIT_FSIZE, &l) != 0 || ::unsetenv("XDG_RUNTIME_DIR") != 0) ::_exit(120);
      // as a program is started: this test program ignores the signal, and
      // an ignored signal stays ignored across exec
      std::signal(SIGXFSZ, SIG_DFL);
      char program[] = BRIMO_APPLICATION_START;
      char* argv[] = {program, nullptr};
      ::execv(program, argv);
      ::_exit(121);
    }
    int status = 0;
    ASSERT_TRUE(fc::WaitChild(pid, status, std::chrono::seconds(60))) << "still running";
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    if (!limited) {
      EXPECT_GT(fc::ReadFile(errors).size(), 0u) << "Qt wrote no warning";
    }
  }
}
