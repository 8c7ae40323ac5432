// The start of every program of ours: a file-size limit (ulimit -f) would
// end the program by SIGXFSZ at the first write past it, unsaved work lost
// and no reason given. Ignored, that write fails with EFBIG and the save
// reports it like a full disk. The Qt programs start through Application,
// which calls it; a console program that writes files calls it first thing.
#pragma once
#include <csignal>

namespace brimo {

inline void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace brimo
