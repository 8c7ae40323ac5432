// Places where a save meets trouble, for the tests of whole-file writes: a
// private folder, a process file-size limit, a small full file system, a
// pipe whose reader stops early, a process of another user, a process with
// mounts of its own, a system call that fails (a file system that reserves
// no space). The private folder also keeps Qt's runtime files of the
// test, benchmark and fuzz processes.
#pragma once
#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <stdexcept>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace file_conditions {
namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Bytes this thread has read through the system so far; -1 where the
// system does not count them.
inline long long BytesReadByThisThread() {
  const std::string io = ReadFile("/proc/thread-self/io");
  const size_t at = io.find("rchar: ");
  return at == std::string::npos ? -1 : std::stoll(io.substr(at + 7));
}

inline void PutFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::set<std::string> Entries(const fs::path& dir) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) names.insert(e.path().filename().string());
  return names;
}

// A private folder (in the temporary folder, or in the one given), removed
// with what it holds (a file system mounted on it is unmounted first).
struct Folder {
  fs::path dir;
  bool mounted = false;
  explicit Folder(const fs::path& in = fs::temp_directory_path()) {
    std::string pattern = (in / "brimo_files_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    dir = pattern;
  }
  // A tmpfs of the given size on the folder; false (nothing mounted) where
  // mounting is refused, e.g. without the privilege.
  bool MountTmpfs(size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    mounted = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
    return mounted;
  }
  ~Folder() {
    std::error_code ec;
    if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
};

// Qt keeps its runtime files in XDG_RUNTIME_DIR, or else in a folder
// "runtime-<user>" of the system's temporary folder that outlives the
// process: a test process without one keeps them in its own private folder
// (made 0700 by mkdtemp, as Qt wants it), removed at exit.
inline void KeepQtRuntimeFilesIn(const Folder& folder) {
  const char* set = std::getenv("XDG_RUNTIME_DIR");
  if (!set || !*set) ::setenv("XDG_RUNTIME_DIR", folder.dir.c_str(), 1);
}

// Fills a file system until fewer than `leave` bytes are free.
inline void FillUp(const fs::path& dir, size_t leave) {
  const int fd = ::open((dir / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("filler");
  const std::string block(1024, 'f');
  for (;;) {
    std::error_code ec;
    const fs::space_info s = fs::space(dir, ec);
    if (ec || s.available < leave + block.size()) break;
    if (::write(fd, block.data(), block.size()) != ssize_t(block.size())) break;
  }
  ::close(fd);
}

// A process file-size limit for the scope: writes past it fail with EFBIG
// (SIGXFSZ ignored) as on a full file system.
struct FileSizeLimit {
  rlimit old{};
  struct sigaction oldAction {};
  explicit FileSizeLimit(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &oldAction);
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit l = old;
    l.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &l);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::sigaction(SIGXFSZ, &oldAction, nullptr);
  }
};

// A reader of a pipe that takes a few bytes and goes away. Opened before
// the write starts, so the writer finds it there.
class EarlyStoppingReader {
 public:
  EarlyStoppingReader(const fs::path& fifo, size_t bytes) {
    fd_ = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    thread_ = std::thread([this, bytes] {
      std::string got;
      char buf[16];
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (got.size() < bytes && std::chrono::steady_clock::now() < end) {
        const ssize_t n = ::read(fd_, buf, std::min(sizeof buf, bytes - got.size()));
        if (n > 0)
          got.append(buf, size_t(n));
        else
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      ::close(fd_);
    });
  }
  ~EarlyStoppingReader() { thread_.join(); }
  bool Opened() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  std::thread thread_;
};

// Where a save would wait on a pipe for good (the fault under test),
// opening the pipe after a while lets it go on, so the test fails instead
// of hanging: SteppedIn() says whether that was needed.
class PipeWatchdog {
 public:
  explicit PipeWatchdog(const fs::path& fifo) {
    thread_ = std::thread([this, fifo] {
      // Again and again: a save may wait on the pipe more than once (a read
      // before its write).
      while (!done_) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done_ && std::chrono::steady_clock::now() < end)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (done_) return;
        steppedIn_ = true;
        // Both ends at once: lets go of a writer or a reader that waits.
        const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        char buf[65536];
        for (int i = 0; i < 200 && fd >= 0 && !done_; ++i) {
          while (::read(fd, buf, sizeof buf) > 0) {}
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (fd >= 0) ::close(fd);
      }
    });
  }
  ~PipeWatchdog() {
    done_ = true;
    thread_.join();
  }
  bool SteppedIn() const { return steppedIn_; }

 private:
  std::atomic<bool> done_{false}, steppedIn_{false};
  std::thread thread_;
};

// Waits for a child process at most the given time; one that has not ended
// by then is killed, with its process group when it leads one (what it
// started goes too). False when it had to be killed (status: the kill).
inline bool WaitChild(pid_t pid, int& status,
                      std::chrono::seconds limit = std::chrono::seconds(30)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid || r < 0) return r == pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(::getpgid(pid) == pid ? -pid : pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return false;
}

// From here on the system call `call` of this process fails with `error`
// (fallocate with EOPNOTSUPP: a file system that cannot reserve space);
// with `flaggedOnly`, only a call whose second argument (fallocate's mode)
// is not 0 fails (a file system that reserves only by lengthening the file,
// as FUSE file systems that hand fallocate to posix_fallocate do). False
// where that cannot be set up. For a child only: it cannot be undone.
inline bool FailingFromNowOn(long call, int error, bool flaggedOnly = false) {
#if defined(__x86_64__)
  constexpr uint32_t arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
  constexpr uint32_t arch = AUDIT_ARCH_AARCH64;
#else
  return false;
#endif
  // The low half of the second argument (both systems are little-endian).
  constexpr uint32_t secondArgument = offsetof(seccomp_data, args) + sizeof(uint64_t);
  std::vector<sock_filter> code = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(call), 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  if (flaggedOnly) {
    code.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, secondArgument));
    code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0, 0, 1));
    code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  }
  code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<uint32_t>(error)));
  const sock_fprog program{static_cast<unsigned short>(code.size()), code.data()};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// What a program run by RunProgram did.
struct ProgramRun {
  std::string output;  // what it wrote to its standard output
  int exitCode = -1;   // -1: not started, ended by a signal or killed
  bool hung = false;   // still running at the limit, and killed
};

// Runs a program (argv[0] looked up on the PATH when it has no slash) with
// `input` on its standard input and its standard output read into the
// answer (a pipe: a file-size limit the program runs under does not reach
// it); its standard error is ours. A program still running after `limit`
// is killed with what it started (it leads a process group of its own), so
// a test fails instead of waiting for good.
inline ProgramRun RunProgram(const std::vector<std::string>& argv, const std::string& input,
                             std::chrono::seconds limit = std::chrono::seconds(30)) {
  using Clock = std::chrono::steady_clock;
  ProgramRun run;
  const Folder scratch;
  const fs::path inputFile = scratch.dir / "input";
  PutFile(inputFile, input);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int out[2];
  if (argv.empty() || ::pipe2(out, O_CLOEXEC) != 0) return run;
  const Clock::time_point end = Clock::now() + limit;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    const int in = ::open(inputFile.c_str(), O_RDONLY);
    if (in >= 0 && ::dup2(in, 0) == 0 && ::dup2(out[1], 1) == 1) ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(out[1]);
  if (pid > 0) {
    // Read until the program closes its output or the time is up.
    for (;;) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
      pollfd p{out[0], POLLIN, 0};
      if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0) break;
      char buffer[4096];
      const ssize_t got = ::read(out[0], buffer, sizeof buffer);
      if (got <= 0) break;
      run.output.append(buffer, size_t(got));
    }
    const auto left = std::chrono::ceil<std::chrono::seconds>(end - Clock::now());
    int status = 0;
    if (!WaitChild(pid, status, std::max(left, std::chrono::seconds(0))))
      run.hung = true;
    else if (WIFEXITED(status))
      run.exitCode = WEXITSTATUS(status);
  }
  ::close(out[0]);
  return run;
}

enum class ChildResult { succeeded, raised, notRun, hung };

inline std::ostream& operator<<(std::ostream& os, ChildResult r) {
  const char* names[] = {"succeeded", "raised", "not run", "hung"};
  return os << names[int(r)];
}

// Runs fn in a child process after `prepare` (which answers false when the
// child cannot be set up here): fn's answer (true: succeeded, false:
// failed) comes back as the exit code. A child still running after 60 s
// is killed and answers hung, so a test fails instead of waiting for good.
inline ChildResult RunInChild(const std::function<bool()>& prepare,
                              const std::function<bool()>& fn) {
  const pid_t pid = ::fork();
  if (pid < 0) return ChildResult::notRun;
  if (pid == 0) {
    if (!prepare()) ::_exit(3);
    bool ok = false;
    try {
      ok = fn();
    } catch (...) {
      ok = false;
    }
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  if (!WaitChild(pid, status, std::chrono::seconds(60))) return ChildResult::hung;
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return ChildResult::notRun;
  return WEXITSTATUS(status) == 0 ? ChildResult::succeeded : ChildResult::raised;
}

// Why FailingFromNowOn cannot be set up here (a processor it has no filter
// for, or prctl refused: a container's own filter, an old kernel), for a
// test to skip with; empty where it can. Tried once, in a child.
inline const std::string& NoSystemCallFilter() {
  static const std::string reason = [] {
    const pid_t pid = ::fork();
    if (pid < 0) return std::string("no child process to try the system call filter in");
    if (pid == 0) {
      errno = 0;
      const bool installed = FailingFromNowOn(__NR_fallocate, EOPNOTSUPP);
      ::_exit(installed ? 0 : 1 + std::min(errno, 250));
    }
    int status = 0;
    if (!WaitChild(pid, status) || !WIFEXITED(status))
      return std::string("the trial of the system call filter did not end");
    const int code = WEXITSTATUS(status);
    if (code == 0) return std::string();
    return std::string("no system call filter can be installed here (") +
           (code == 1 ? std::string("none for this processor")
                      : std::string("prctl: ") + std::strerror(code - 1)) +
           ")";
  }();
  return reason;
}

// Runs fn in a child process as the given user (the superuser only).
inline ChildResult RunAs(uid_t uid, gid_t gid, const std::function<bool()>& fn) {
  if (::geteuid() != 0) return ChildResult::notRun;
  return RunInChild(
      [&] { return ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0; }, fn);
}

// Runs fn in a child process with mounts of its own (the superuser only):
// what fn mounts (a file bound over another, an empty /proc) is seen by the
// child alone and goes with it.
inline ChildResult RunWithOwnMounts(const std::function<bool()>& fn) {
  if (::geteuid() != 0) return ChildResult::notRun;
  return RunInChild(
      [] {
        return ::unshare(CLONE_NEWNS) == 0 &&
               ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
      },
      fn);
}

}  // namespace file_conditions
