#include "Help.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QVersionNumber>
#include <QWidget>

#include "Abstable.h"
#include "help.h"

namespace brimo {

// ----- contexts and the application's help command -----

QString HelpCommandText(int command) {
  const char* name = "??";
  switch (command) {
    case HELP_CONTEXT: name = "HELP_CONTEXT"; break;
    case HELP_QUIT: name = "HELP_QUIT"; break;
    case HELP_CONTENTS: name = "HELP_INDEX or HELP_CONTENTS"; break;
    case HELP_HELPONHELP: name = "HELP_HELPONHELP"; break;
    case HELP_SETCONTENTS: name = "HELP_SETINDEX or HELP_SETCONTENTS"; break;
    case HELP_CONTEXTPOPUP: name = "HELP_CONTEXTPOPUP"; break;
    case HELP_FORCEFILE: name = "HELP_FORCEFILE"; break;
    case HELP_CONTEXTMENU: name = "HELP_CONTEXTMENU"; break;
    case HELP_FINDER: name = "HELP_FINDER"; break;
    case HELP_WM_HELP: name = "HELP_WM_HELP"; break;
    case HELP_SETPOPUP_POS: name = "HELP_SETPOPUP_POS"; break;
    case HELP_KEY: name = "HELP_KEY"; break;
    case HELP_COMMAND: name = "HELP_COMMAND"; break;
    case HELP_PARTIALKEY: name = "HELP_PARTIALKEY"; break;
    case HELP_MULTIKEY: name = "HELP_MULTIKEY"; break;
    case HELP_SETWINPOS: name = "HELP_SETWINPOS"; break;
    default: break;
  }
  return QString("%1 (%2)").arg(command).arg(name);
}

void SetHelpContext(QObject* target, int context) {
  target->setProperty("HelpContext", context);
}

int HelpContextOf(const QObject* target) {
  return target ? target->property("HelpContext").toInt() : 0;
}

namespace {
// The widget whose context F1 uses: the widget or its nearest parent with
// a context.
const QWidget* HelpAnchor(const QWidget* w) {
  for (; w; w = w->parentWidget())
    if (HelpContextOf(w) != 0) return w;
  return nullptr;
}
}  // namespace

int HelpContextAt(const QWidget* widget) {
  const QWidget* anchor = HelpAnchor(widget);
  return anchor ? HelpContextOf(anchor) : 0;
}

THelpEvent OnHelp;

bool HelpCommand(uint16_t command, intptr_t data) {
  bool callHelp = true;
  return OnHelp ? OnHelp(command, data, callHelp) : false;
}

void ShowHelpContext(int context) {
  if (const QWidget* anchor = HelpAnchor(QApplication::focusWidget())) {
    const QPoint p = anchor->mapToGlobal(QPoint(0, 0));
    HelpCommand(HELP_SETPOPUP_POS, intptr_t(p.y() & 0xFFFF) * 65536 + (p.x() & 0xFFFF));
  }
  HelpCommand(HELP_CONTEXT, context);
}

namespace {
class THelpKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // Only the key as a widget gets it: the platform window that carries
    // it to the widget comes first and is let through.
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_F1 || k->modifiers() != Qt::NoModifier) return false;
    int context = 0;
    if (auto* menu = qobject_cast<QMenu*>(watched)) {
      // The menu's own part of the help describes its entries. An entry's
      // context is the page its command opens (Contents: the top of the
      // contents), so it counts only in a menu without one: a menu opened
      // from the keyboard has its first entry highlighted, and F1 there
      // asks about the menu all the same.
      context = HelpContextOf(menu);
      if (context == 0) context = HelpContextOf(menu->activeAction());
    }
    if (context == 0) context = HelpContextAt(QApplication::focusWidget());
    if (context == 0) context = HelpContextAt(static_cast<QWidget*>(watched));
    if (context == 0) return false;
    ShowHelpContext(context);
    return true;
  }
};
}  // namespace

void InstallHelpKey() {
  static QObject* filter = nullptr;
  if (filter || !qApp) return;
  filter = new THelpKeyFilter(qApp);
  qApp->installEventFilter(filter);
}

// ----- the help viewer -----

QString HelpFilePath;

namespace {
bool g_helpLoaded = false;
TDLogFile* g_log = nullptr;

void Log(const QString& line) {
  if (g_log) g_log->DebugWrite(line);
}
}  // namespace

TDLogFile* DebugLog() { return g_log; }

bool HelpLoaded() { return g_helpLoaded; }

bool LoadHtmlHelp(const QString& helpFolder) {
  g_helpLoaded = CurrentHelpViewer().Load(helpFolder);
  return g_helpLoaded;
}

void UnloadHtmlHelp() {
  CloseAllHelp();
  g_helpLoaded = false;
}

void CloseAllHelp() {
  if (g_helpLoaded) CurrentHelpViewer().CloseAll();
}

QString FormatHelpPath(const QString& file, const QString& topic, const QString& window) {
  auto clean = [](QString s) { return s.replace("%20", " ").trimmed(); };
  QString path = clean(file);
  QString t = clean(topic);
  const QString w = clean(window);
  if (!t.isEmpty()) {
    t.replace('\\', '/');
    if (!t.startsWith('/')) t.prepend('/');
    path = path.isEmpty() ? t : path + "::" + t;
  }
  if (!w.isEmpty()) path += ">" + w;
  return path;
}

namespace {
int ShowContext(const QString& path, int context, THostType hostType) {
  Log(QString("ShowContext(\"%1\", %2)").arg(path).arg(int(hostType)));
  int result = hhOk;
  if (hostType == htKeyHH) {
    result = hhKeyHHMissing;
  } else if (hostType == htHH) {
    result = hhHHMissing;
  } else if (!g_helpLoaded || !CurrentHelpViewer().Installed()) {
    result = hhNotInstalled;
  } else {
    CurrentHelpViewer().ShowContext(context);
  }
  Log(QString("  returned - %1").arg(result));
  return result;
}
}  // namespace

int HHHelpContext(const QString& helpFile, int context, const QString& window,
                  THostType hostType) {
  Log(QString("HHHelpContext(\"%1\", %2, \"%3\", %4)")
          .arg(helpFile)
          .arg(context)
          .arg(window)
          .arg(int(hostType)));
  return ShowContext(FormatHelpPath(helpFile, QString(), QString()), context, hostType);
}

void HHShowError(int code) {
  QString text;
  switch (code) {
    case hhOk: return;
    case hhNotInstalled: text = "MS Html Help is not installed on this PC."; break;
    case hhKeyHHMissing: text = "System file KeyHH.EXE was not found in the Windows folder."; break;
    case hhHHMissing: text = "System file HH.EXE was not found in the Windows folder."; break;
    default: text = "Unknown error returned by HHHelpContext"; break;
  }
  Log(QString("HHShowError(%1), \"%2\"").arg(code).arg(text));
  ShowMessageBox(TMsgKind::Warning, text, QApplication::applicationName());
}

THookHelpSystem::THookHelpSystem(const QString& helpFile, const QString& windowDefinition,
                                 THostType hostType)
    : helpFile_(helpFile),
      windowDefinition_(windowDefinition),
      hostType_(hostType),
      previous_(OnHelp) {
  OnHelp = [this](uint16_t command, intptr_t data, bool& callHelp) {
    return HelpHook(command, data, callHelp);
  };
  Log(QString("THookHelpSystem.Create(\"%1\",\"%2\", %3)")
          .arg(helpFile)
          .arg(windowDefinition)
          .arg(int(hostType)));
}

THookHelpSystem::~THookHelpSystem() {
  if (hostType_ == htHtmlHelp) CloseAllHelp();
  OnHelp = previous_;
  Log("THookHelpSystem.Destroy");
}

bool THookHelpSystem::HelpHook(uint16_t command, intptr_t data, bool& callHelp) {
  Log(QString("THookHelpSystem.HelpHook(%1, %2)").arg(HelpCommandText(command)).arg(data));
  switch (command) {
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP:
      HHShowError(HHHelpContext(helpFile_, int(data), windowDefinition_, hostType_));
      callHelp = false;
      break;
    case HELP_SETPOPUP_POS: callHelp = false; break;
    default: break;
  }
  return true;
}

// ----- environment and debug log -----

QString StateFolder() {
  QString base = qEnvironmentVariable("XDG_STATE_HOME");
  if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + "/.local/state";
  return base + "/Brimo";
}

bool IsDebugMode(const QStringList& args, const QString& moduleDir) {
  for (const QString& a : args)
    if (a.compare("/debug", Qt::CaseInsensitive) == 0 ||
        a.compare("-debug", Qt::CaseInsensitive) == 0)
      return true;
  return QFileInfo(moduleDir + "/debug.debug").exists();
}

bool IsFolderWritable(const QString& folder) {
  if (!QFileInfo(folder).isDir()) return false;
  QTemporaryFile probe(folder + "/.brimo-write-test-XXXXXX");
  return probe.open();  // removed when `probe` goes
}

THelpEnvironment ComputeHelpEnvironment(const QStringList& args, const QString& modulePath) {
  THelpEnvironment env;
  const QFileInfo module(modulePath);
  env.ModulePath = module.absoluteFilePath();
  env.ModuleDir = module.absolutePath();
  env.ModuleName = module.fileName();
  env.RunDir = args.isEmpty() ? env.ModuleDir : QFileInfo(args.first()).absolutePath();
  env.Params = args.mid(1);
  env.CommandLine = args.join(' ');
  env.LogDir = IsFolderWritable(env.ModuleDir) ? env.ModuleDir : StateFolder();
  env.DebugMode = IsDebugMode(env.Params, env.ModuleDir);
  env.hhVerStr = HelpLoaded() ? CurrentHelpViewer().Version() : QString();
  env.hhInstalled = !env.hhVerStr.isEmpty();
  if (env.hhInstalled) env.hhFriendlyVerStr = "help pages in " + HelpFilePath;
  env.ieVerStr = QString::fromLatin1(qVersion());
  env.ieInstalled = !env.ieVerStr.isEmpty();
  env.ieFriendlyVerStr = "Qt text browser " + env.ieVerStr;
  return env;
}

namespace {
constexpr int kSeparatorWidth = 80;

// Opens the log for appending without following a symbolic link; -1 when
// it cannot be opened. The log grows line by line, so it is appended to
// rather than written whole. Only a regular file is a log: the open does
// not wait on a pipe, and a pipe or a device of that name is not written
// (a pipe's reader going away would end the program by SIGPIPE).
int OpenLog(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(),
                        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Makes an existing log (a plain file, never what a link points at)
// writable by its owner.
void ClearAttributes(const QString& path) {
  // Without waiting: a pipe of that name would hold the start up for good.
  const int fd =
      ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd, (st.st_mode & 07777) | S_IWUSR);
  ::close(fd);
}

bool EnsureFolder(const QString& folder) {
  if (QFileInfo(folder).isDir()) return true;
  if (!QDir().mkpath(folder)) return false;
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return true;
}

QString LocaleCode(int value) {
  return QString("0x%1 (%2)").arg(QString::number(value, 16).toUpper().rightJustified(4, '0')).arg(value);
}
}  // namespace

TDLogFile::TDLogFile(const QString& fileName, unsigned flags, const THelpEnvironment& env)
    : fileName_(fileName.isEmpty() ? env.LogDir + "/HHDebug.txt" : fileName), flags_(flags) {
  const QFileInfo file(fileName_);
  if (!IsFolderWritable(file.absolutePath())) {
    const QString folder = StateFolder();
    if (flags_ & lfDebugMode) EnsureFolder(folder);  // made only when it will be written
    fileName_ = folder + "/" + file.fileName();
  }
  ClearAttributes(fileName_);
  WriteHeader(env);
}

void TDLogFile::WriteHeader(const THelpEnvironment& env) {
  // unlink removes a link itself, never the file it points at.
  if (!(flags_ & lfAppend)) ::unlink(QFile::encodeName(fileName_).constData());
  if (!(flags_ & lfDebugMode) || !(flags_ & lfHeaderDump)) return;
  auto item = [this](const char* label, const QString& value) {
    Write(QString("!") + label + "\t" + value);
  };
  const QVersionNumber kernel = QVersionNumber::fromString(QSysInfo::kernelVersion());
  const QLocale locale = QLocale::system();
  // Primary language in the low ten bits, territory above, as a language
  // identifier is laid out.
  const int primary = int(locale.language());
  const int sub = int(locale.territory());
  Write("=");
  item("Log File:             ", fileName_);
  item("Date:                 ", QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss"));
  item("Operating System:      ", QString("%1 %2.%3 (Build %4) %5")
                                      .arg(QSysInfo::kernelType())
                                      .arg(kernel.majorVersion())
                                      .arg(kernel.minorVersion())
                                      .arg(kernel.microVersion())
                                      .arg(QSysInfo::prettyProductName()));
  item("SysLocale.DefaultLCID: ", LocaleCode((sub << 10) | primary));
  item("SysLocale.PriLangID:   ", LocaleCode(primary));
  item("SysLocale.SubLangID:   ", LocaleCode(sub));
  item("DecimalSeparator:      ", QString(QChar::fromLatin1(ResultDecimalSeparator())));
  Write("-");
  item("EXE Path =          ", env.ModulePath);
  item("EXE Version =       ", QCoreApplication::applicationVersion());
  item("Cmdline Param(s) =  ", env.Params.join(" | "));
  item("Actual CmdLine =  ", env.CommandLine);
  item("_RunDir =           ", env.RunDir);
  item("_ModuleName =       ", env.ModuleName);
  item("_ModuleDir =        ", env.ModuleDir);
  item("_ModulePath =        ", env.ModulePath);
  item("Module Version =       ", QCoreApplication::applicationVersion());
  Write("-");
  item("_hhInstalled =      ", env.hhInstalled ? "YES" : "NO");
  item("_hhVerStr =         ", env.hhVerStr);
  item("_hhFriendlyVerStr = ", env.hhFriendlyVerStr);
  Write("-");
  item("_ieInstalled =      ", env.ieInstalled ? "YES" : "NO");
  item("_ieVerStr =         ", env.ieVerStr);
  item("_ieFriendlyVerStr = ", env.ieFriendlyVerStr);
  Write("=");
}

void TDLogFile::Write(const QString& text) {
  QString line = text;
  if (line == "-" || line == "=") line = QString(kSeparatorWidth, line[0]);
  if (line.startsWith('!') || line.startsWith('-') || line.startsWith('=')) {
    line.remove(0, 1);
  } else if (flags_ & lfTimeStamps) {
    line.prepend(QTime::currentTime().toString("HH:mm:ss") + "   ");
  }
  const int fd = OpenLog(fileName_);
  if (fd < 0) return;
  const QByteArray bytes = (line + "\n").toUtf8();
  const ssize_t written = ::write(fd, bytes.constData(), size_t(bytes.size()));
  (void)written;  // a failed write skips the line
  ::close(fd);
}

void TDLogFile::DebugWrite(const QString& line) {
  if (DebugMode()) Write(line);
}

THelpSession::THelpSession(const QStringList& args, const QString& modulePath) {
  const QString module =
      modulePath.isEmpty() ? QCoreApplication::applicationFilePath() : modulePath;
  const QString folder = QFileInfo(module).absolutePath() + "/help";
  LoadHtmlHelp(folder);
  HelpFilePath = folder;
  env_ = ComputeHelpEnvironment(args, module);
  unsigned flags = TDLogFile::lfTimeStamps | TDLogFile::lfHeaderDump;
  if (env_.DebugMode) flags |= TDLogFile::lfDebugMode;
  log_ = std::make_unique<TDLogFile>(QString(), flags, env_);
  g_log = log_.get();
}

THelpSession::~THelpSession() {
  g_log = nullptr;
  log_.reset();
  HelpFilePath.clear();
  UnloadHtmlHelp();
}

}  // namespace brimo
