// The start of every program of ours: a file-size limit (ulimit -f) would
// end the program by SIGXFSZ at the first write past it, unsaved work lost
// and no reason given. Ignored, that write fails with EFBIG and the save
// reports it like a full disk. It must come before anything the program
// writes, Qt's start-up warnings on standard error included: the Qt programs
// start through Application, whose first base (FileSizeSignalIgnored) calls
// it before QApplication is built; a console program calls it first thing
// in main.
#pragma once
#include <csignal>

namespace brimo {

inline void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

// A base class listed before QApplication: the signal is ignored before the
// application object is built.
struct FileSizeSignalIgnored {
  FileSizeSignalIgnored() { IgnoreFileSizeSignal(); }
};

}  // namespace brimo
