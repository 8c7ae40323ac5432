// Help routing and the help debug log.
//
// Every help request of the program ends up as a help command sent to the
// application's help handler, OnHelp: F1 on a window or control and the
// dialogs' Help buttons ask for the help context of the control or its
// nearest window that has one (ShowHelpContext), the Help menu asks for
// context 1000. The main window installs THookHelpSystem as that handler;
// it shows a context's page through the platform's help viewer (help.h),
// from the help folder "help" beside the program, or says that help is
// not installed.
//
// Help contexts are kept as the "HelpContext" property of a widget, menu or
// menu entry (SetHelpContext); 0 or no property means none.
//
// The debug log HHDebug.txt is written only in debug mode: a file
// debug.debug beside the program, or "/debug" or "-debug" (any letter case)
// among the command-line parameters. It lives beside the program when a
// file can be created there, else in the user's state folder
// (StateFolder()); it is never opened through a symbolic link. A log left
// by an earlier run is deleted at start-up, also when debug mode is off.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace brimo {

// Help commands of the application's help handler.
enum THelpCommand : uint16_t {
  HELP_CONTEXT = 1,
  HELP_QUIT = 2,
  HELP_CONTENTS = 3,  // also HELP_INDEX
  HELP_HELPONHELP = 4,
  HELP_SETCONTENTS = 5,  // also HELP_SETINDEX
  HELP_CONTEXTPOPUP = 8,
  HELP_FORCEFILE = 9,
  HELP_CONTEXTMENU = 10,
  HELP_FINDER = 11,
  HELP_WM_HELP = 12,
  HELP_SETPOPUP_POS = 13,
  HELP_KEY = 257,
  HELP_COMMAND = 258,
  HELP_PARTIALKEY = 261,
  HELP_MULTIKEY = 513,
  HELP_SETWINPOS = 515,
};
// The command as the log writes it: "1 (HELP_CONTEXT)", "99 (??)".
QString HelpCommandText(int command);

// Contexts the program's windows use.
constexpr int kHelpContents = 1000;      // Help > Contents, the main window
constexpr int kHelpTopicSearch = 101;    // Help > Topic Search (hidden)
constexpr int kHelpFileMenu = 104;
constexpr int kHelpTablesMenu = 105;
constexpr int kHelpLogMenu = 106;        // the hidden Log menu
constexpr int kHelpHelpMenu = 107;
constexpr int kHelpFirstTable = 118;     // 118 water .. 124 psychrometrics
constexpr int kHelpUnitsDialog = 125;
constexpr int kHelpFluidProcessWizard = 126;  // the process wizards (F1)
constexpr int kHelpAirProcessWizard = 127;
constexpr int kHelpGasProcessWizard = 128;

void SetHelpContext(QObject* target, int context);
// The object's own help context (0 for none).
int HelpContextOf(const QObject* target);
// The help context F1 asks for at a widget: its own, else its nearest
// parent's that is not 0; 0 when none has one.
int HelpContextAt(const QWidget* widget);

// The application's help handler: gets each help command with its data and
// clears callHelp when the default handling must not run. There is no
// default help system on this platform, so what it leaves is not shown.
using THelpEvent = std::function<bool(uint16_t command, intptr_t data, bool& callHelp)>;
extern THelpEvent OnHelp;
bool HelpCommand(uint16_t command, intptr_t data);
// A context request: HELP_SETPOPUP_POS with the screen position of the
// focused control's top-left corner (or that of its nearest parent with a
// help context), packed as y * 65536 + x (x and y kept to 16 bits), when
// there is such a control; then HELP_CONTEXT with the context.
void ShowHelpContext(int context);
// Routes F1 (without modifiers) on every window of the program to
// ShowHelpContext: in an open menu the menu's context (an entry's only in
// a menu without one), else HelpContextAt the focused control. Installed
// once; later calls do nothing.
void InstallHelpKey();

// ----- the help viewer behind the hook -----

enum THostType : uint8_t {
  htHtmlHelp = 0,  // the platform's help viewer
  htKeyHH = 1,     // external viewer programs, not present on this platform
  htHH = 2,
};
// Results of HHHelpContext.
enum THHResult : int {
  hhOk = 0,
  hhNotInstalled = 1,
  hhKeyHHMissing = 2,
  hhHHMissing = 3,
};

// The help folder in use ("<program folder>/help"), set by THelpSession.
extern QString HelpFilePath;
// Whether the help folder was found installed at start-up.
bool HelpLoaded();
// Reads the help folder (LoadHtmlHelp) and releases it (UnloadHtmlHelp,
// which closes every help window first).
bool LoadHtmlHelp(const QString& helpFolder);
void UnloadHtmlHelp();
// Closes every help window when help is loaded.
void CloseAllHelp();
// The help path of a file, a topic and a window definition: "%20" read as
// a space, blanks trimmed, a topic joined as "file::/topic", a window as
// ">window".
QString FormatHelpPath(const QString& file, const QString& topic, const QString& window);
int HHHelpContext(const QString& helpFile, int context, const QString& window,
                  THostType hostType);
// Shows the message of a result of HHHelpContext (nothing for hhOk).
void HHShowError(int code);

class THookHelpSystem {
 public:
  // Takes over OnHelp; gives the previous handler back when destroyed.
  THookHelpSystem(const QString& helpFile, const QString& windowDefinition, THostType hostType);
  ~THookHelpSystem();
  THookHelpSystem(const THookHelpSystem&) = delete;
  THookHelpSystem& operator=(const THookHelpSystem&) = delete;

  bool HelpHook(uint16_t command, intptr_t data, bool& callHelp);

 private:
  QString helpFile_;
  QString windowDefinition_;
  THostType hostType_;
  THelpEvent previous_;
};

// ----- the debug log -----

// The user's state folder for the program: $XDG_STATE_HOME/Brimo, else
// ~/.local/state/Brimo.
QString StateFolder();

struct THelpEnvironment {
  QString ModulePath, ModuleDir, ModuleName, RunDir;
  QString LogDir;
  bool DebugMode = false;
  QString hhVerStr, hhFriendlyVerStr;  // empty when help is not installed
  bool hhInstalled = false;
  QString ieVerStr, ieFriendlyVerStr;  // the text browser the pages are shown in
  bool ieInstalled = false;
  QStringList Params;  // the command line without the program
  QString CommandLine;  // the whole command line
};

// True when `args` (without the program) hold "/debug" or "-debug" in any
// letter case, or debug.debug lies in moduleDir.
bool IsDebugMode(const QStringList& args, const QString& moduleDir);
// True when a new file can be created in the folder (tried with a file of
// a unique name, removed again).
bool IsFolderWritable(const QString& folder);
// `args` is the whole command line, the program first.
THelpEnvironment ComputeHelpEnvironment(const QStringList& args, const QString& modulePath);

class TDLogFile {
 public:
  enum TLogFlag : unsigned { lfDebugMode = 1, lfTimeStamps = 2, lfHeaderDump = 4, lfAppend = 8 };
  // An empty file name means env.LogDir + "/HHDebug.txt". A folder that is
  // missing or not writable sends the file to StateFolder() under its own
  // name. A log already there is made writable and, unless appending,
  // deleted; in debug mode with lfHeaderDump the header is written.
  TDLogFile(const QString& fileName, unsigned flags, const THelpEnvironment& env);

  const QString& FileName() const { return fileName_; }
  bool DebugMode() const { return (flags_ & lfDebugMode) != 0; }
  // Appends a line ("-" and "=" alone: 80 of them; a leading "!", "-" or
  // "=" is dropped and the line has no time stamp; others get the time of
  // day and three blanks when time stamps are on). A file error skips the
  // line.
  void Write(const QString& line);
  // Write, in debug mode only.
  void DebugWrite(const QString& line);

 private:
  void WriteHeader(const THelpEnvironment& env);
  QString fileName_;
  unsigned flags_;
};

// The debug log of the run (null outside a THelpSession).
TDLogFile* DebugLog();

// The help start-up and shut-down of one run, in their order: the help
// folder is read, the help path set, the environment computed and the log
// created (an old log deleted); destruction frees the log, clears the
// path and releases the help folder. `modulePath` empty means the program
// file.
class THelpSession {
 public:
  explicit THelpSession(const QStringList& args, const QString& modulePath = QString());
  ~THelpSession();
  THelpSession(const THelpSession&) = delete;
  THelpSession& operator=(const THelpSession&) = delete;
  const THelpEnvironment& Environment() const { return env_; }

 private:
  THelpEnvironment env_;
  std::unique_ptr<TDLogFile> log_;
};

}  // namespace brimo
