#include "stream.h"
#include "errors.h"
#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/random.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>

namespace brimo {

int64_t Stream::Size() {
  int64_t p = Seek(0, SeekOrigin::Current);
  int64_t s = Seek(0, SeekOrigin::End);
  Seek(p, SeekOrigin::Begin);
  return s;
}

void Stream::ReadBuffer(void* buf, int64_t count) {
  if (count < 0 || (count > 0 && Read(buf, count) != count)) throw EReadError();
}
void Stream::WriteBuffer(const void* buf, int64_t count) {
  if (count < 0 || (count > 0 && Write(buf, count) != count)) throw EWriteError();
}

uint8_t Stream::ReadUInt8() {
  uint8_t b;
  ReadBuffer(&b, 1);
  return b;
}
int16_t Stream::ReadInt16() {
  uint8_t b[2];
  ReadBuffer(b, 2);
  return static_cast<int16_t>(b[0] | (b[1] << 8));
}
uint32_t Stream::ReadUInt32() {
  uint8_t b[4];
  ReadBuffer(b, 4);
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}
int32_t Stream::ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }
double Stream::ReadDouble() {
  uint8_t b[8];
  ReadBuffer(b, 8);
  uint64_t u = 0;
  for (int i = 7; i >= 0; --i) u = (u << 8) | b[i];
  double d;
  std::memcpy(&d, &u, 8);
  return d;
}
std::string Stream::ReadBytes(int64_t count) {
  if (count < 0 || count > Remaining()) throw EReadError();
  std::string s(static_cast<size_t>(count), '\0');
  ReadBuffer(s.data(), count);
  return s;
}
void Stream::WriteUInt8(uint8_t v) { WriteBuffer(&v, 1); }
void Stream::WriteInt16(int16_t v) {
  uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8)};
  WriteBuffer(b, 2);
}
void Stream::WriteUInt32(uint32_t v) {
  uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                  static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
  WriteBuffer(b, 4);
}
void Stream::WriteInt32(int32_t v) { WriteUInt32(static_cast<uint32_t>(v)); }
void Stream::WriteDouble(double d) {
  uint64_t u;
  std::memcpy(&u, &d, 8);
  uint8_t b[8];
  for (int i = 0; i < 8; ++i) {
    b[i] = static_cast<uint8_t>(u);
    u >>= 8;
  }
  WriteBuffer(b, 8);
}
void Stream::WriteBytes(const std::string& s) {
  WriteBuffer(s.data(), static_cast<int64_t>(s.size()));
}

void Stream::CheckCount(int64_t n, int64_t minBytesEach, int64_t limit, const char* what) {
  if (n < 0 || n > limit || (minBytesEach > 0 && n > Remaining() / minBytesEach))
    throw EReadError(std::string("Stream read error: invalid ") + what + " " + std::to_string(n));
}

int64_t MemoryStream::Read(void* buf, int64_t count) {
  if (count <= 0 || pos_ >= Size()) return 0;
  int64_t n = std::min(count, Size() - pos_);
  std::memcpy(buf, data_.data() + pos_, static_cast<size_t>(n));
  pos_ += n;
  return n;
}
int64_t MemoryStream::Write(const void* buf, int64_t count) {
  if (count <= 0) return 0;
  if (pos_ + count > Size()) data_.resize(static_cast<size_t>(pos_ + count));
  std::memcpy(data_.data() + pos_, buf, static_cast<size_t>(count));
  pos_ += count;
  return count;
}
int64_t MemoryStream::Seek(int64_t offset, SeekOrigin origin) {
  int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? pos_ : Size();
  int64_t p = base + offset;
  if (p < 0) p = 0;
  pos_ = p;
  return pos_;
}

// The program speaks one language: the system's text for an error is
// taken in the "C" locale, whatever the desktop's language is.
std::string SystemReason(int error) {
  static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
  return c ? ::strerror_l(error, c) : std::strerror(error);
}

namespace {
namespace fs = std::filesystem;

constexpr int kPipeWaitMs = 5000;  // how long a read waits for a pipe's writer
constexpr char kAccessAcl[] = "system.posix_acl_access";

std::string Reason(int error) { return SystemReason(error); }

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  throw EFileError("Cannot create file \"" + path + "\": " + why);
}

// The reason, and that the earlier file is there as it was.
std::string Kept(int error) { return Reason(error) + "; the earlier file is kept as it was"; }

// Closes a descriptor on every exit.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
};

// Every byte, or the error that stopped it (0 when all were written).
int WriteAll(int fd, const std::string& bytes, off_t at, bool positioned) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = positioned
                          ? ::pwrite(fd, bytes.data() + done, bytes.size() - done, at + off_t(done))
                          : ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += size_t(n);
  }
  return 0;
}

// A reader of a pipe that goes away makes the system send SIGPIPE, which
// ends the process: the signal is blocked on this thread while it writes,
// so the write fails with EPIPE instead, and one the write raised is taken
// off before the old mask returns. One the caller had blocked stays theirs.
class PipeSignalHold {
 public:
  PipeSignalHold() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe, &old_);
  }
  ~PipeSignalHold() {
    if (!sigismember(&old_, SIGPIPE)) {
      sigset_t pending;
      sigemptyset(&pending);
      if (::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE)) {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        const timespec now{};
        while (::sigtimedwait(&pipe, nullptr, &now) < 0 && errno == EINTR) {}
      }
    }
    ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  PipeSignalHold(const PipeSignalHold&) = delete;
  PipeSignalHold& operator=(const PipeSignalHold&) = delete;

 private:
  sigset_t old_{};
};

// The file a path names: symbolic links are followed one by one, so that
// a link stays and the file it points to is written, also one that does
// not exist yet (a dangling link makes its target).
std::string FinalPath(const std::string& path) {
  fs::path p(path);
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return p.string();
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) Refuse(path, Reason(ec.value()));
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  Refuse(path, Reason(ELOOP));
}

fs::path FolderOf(const std::string& file) {
  const fs::path p(file);
  return p.has_parent_path() ? p.parent_path() : fs::path(".");
}

// A device or a pipe, written as it is. Opening a pipe without blocking
// fails at once (ENXIO) when no program has it open for reading, where a
// plain open would wait for one for good; after the open, writes block as
// usual so that a slow reader gets every byte.
void WriteNode(const std::string& path, const std::string& target, mode_t mode,
               const std::string& bytes) {
  Fd f(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (f.fd < 0) {
    if (errno == ENXIO && S_ISFIFO(mode)) Refuse(path, "no program is reading from this pipe");
    Refuse(path, Reason(errno));
  }
  const int flags = ::fcntl(f.fd, F_GETFL);
  if (flags < 0 || ::fcntl(f.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) Refuse(path, Reason(errno));
  int error;
  {
    PipeSignalHold hold;
    error = WriteAll(f.fd, bytes, 0, false);
  }
  if (error == EPIPE) Refuse(path, "the program reading from this pipe stopped before the end");
  if (error) Refuse(path, Reason(error));
  // Syncing a device or a pipe may not be supported.
  if (::fsync(f.fd) != 0 && errno != EINVAL && errno != EROFS) Refuse(path, Reason(errno));
  const int fd = f.fd;
  f.fd = -1;
  if (::close(fd) != 0 && errno != EINTR) Refuse(path, Reason(errno));
}

// In place: every block the new content will occupy is reserved before
// any byte of the file changes, the holes of a sparse file among them and
// not only the growth past the old end, so a full disk raises with the file
// untouched; then the bytes are written over the old ones and the rest cut
// off. The reservation keeps the file's size (nothing a reader sees changes
// until the first write); one that fails leaves the content and the size
// as they were.
//
// Where the file system cannot reserve while keeping the size, the C
// library's reservation of the same range is taken: the file system's own,
// which may lengthen the file with zeros (cut off again when it fails), or,
// where the file system has none (ramfs, NFS v3, FUSE), the library's stand-
// in, which reads one byte of every block of the range below the old end and
// writes a zero byte there only where it read a zero (a zero over a zero),
// and a zero into every block past the old end; every old byte stays as it
// was. That stand-in reads, so the file is opened for reading too where it
// can be read. A file we may write but not read still gets the file
// system's own reservation of the whole range; where there is none, the
// stand-in's first read fails (EBADF) before it has written anything, and
// such a file gets the stand-in past the old end only (no reads there): the
// growth is reserved, the holes below the old end are not.
//
// What is not reserved can still run out midway: the holes of such a file,
// a file system that copies on write (old blocks overwritten need new ones),
// and a sandbox without any call to reserve. A write that fails midway says
// that the file may be part old, part new.
void WriteInPlace(const std::string& path, const std::string& target, const std::string& bytes) {
  bool readable = true;
  Fd f(::open(target.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (f.fd < 0 && errno == EACCES) {
    readable = false;
    f.fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  }
  if (f.fd < 0) Refuse(path, Reason(errno));
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) Refuse(path, Reason(errno));
  const auto size = off_t(bytes.size());
  if (size > 0) {
    int e = ::fallocate(f.fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0 ? 0 : errno;
    if (e == EOPNOTSUPP || e == ENOSYS) e = ::posix_fallocate(f.fd, 0, size);
    if (e == EBADF && !readable) {
      const off_t from = std::min(st.st_size, size);
      e = from < size ? ::posix_fallocate(f.fd, from, size - from) : 0;
    }
    // No call to reserve space at all (a sandbox that refuses it): written
    // unchecked, as on a file system that copies on write.
    if (e == ENOSYS) e = 0;
    if (e != 0) {
      // The C library's zeros past the end go again (a reservation that
      // kept the size changed nothing the file shows).
      struct stat now {};
      if (::fstat(f.fd, &now) == 0 && now.st_size != st.st_size)
        (void)::ftruncate(f.fd, st.st_size);
      Refuse(path, Kept(e));
    }
  }
  int error = WriteAll(f.fd, bytes, 0, true);
  if (!error && ::ftruncate(f.fd, size) != 0) error = errno;
  if (!error && ::fsync(f.fd) != 0) error = errno;
  // Past the checks above the old bytes are being overwritten: the message
  // must not let the user take the file for the earlier one.
  if (error)
    Refuse(path,
           Reason(error) + "; the file was written in place and may now be part old, part new");
  const int fd = f.fd;
  f.fd = -1;
  if (::close(fd) != 0 && errno != EINTR) Refuse(path, Reason(errno));
}

// The extended attributes of a file, the POSIX ACL among them, copied onto
// the new file; false when one cannot be set there. Security labels are the
// system's to give a new file and are not copied.
bool CopyAttributes(const std::string& from, int to) {
  ssize_t n = ::listxattr(from.c_str(), nullptr, 0);
  if (n < 0) return errno == ENOTSUP;
  std::string names(size_t(n), '\0');
  n = ::listxattr(from.c_str(), names.data(), names.size());
  if (n < 0) return false;
  names.resize(size_t(n));
  for (size_t at = 0; at < names.size();) {
    const std::string name(names.c_str() + at);
    at += name.size() + 1;
    if (name.empty() || name.rfind("security.", 0) == 0) continue;
    const ssize_t size = ::getxattr(from.c_str(), name.c_str(), nullptr, 0);
    if (size < 0) return false;
    std::string value(size_t(size), '\0');
    const ssize_t got = ::getxattr(from.c_str(), name.c_str(), value.data(), value.size());
    if (got < 0 || ::fsetxattr(to, name.c_str(), value.data(), size_t(got), 0) != 0) return false;
  }
  return true;
}

// The name of the writer's own file beside the one it replaces: hidden,
// "." + the file's name + "." + six random letters and digits + "~save",
// the file's name cut short where the whole would not fit the file
// system's name limit. The mark at the end tells the writer's own files
// from a user's (".report.csv.backup" is not one of them).
constexpr size_t kSuffixLength = 6;
constexpr char kMark[] = "~save";
constexpr size_t kMarkLength = sizeof kMark - 1;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string TempPrefix(const fs::path& folder, const std::string& leaf) {
  long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  if (max <= 0) max = NAME_MAX;
  const size_t room = size_t(max) - 2 - kSuffixLength - kMarkLength;  // the two dots
  std::string prefix(1, '.');
  prefix.append(leaf, 0, std::min(leaf.size(), room)).push_back('.');
  return prefix;
}

std::string TempName(const std::string& prefix) {
  unsigned char raw[kSuffixLength];
  if (::getrandom(raw, sizeof raw, 0) != ssize_t(sizeof raw)) {
    const auto t = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    for (size_t i = 0; i < kSuffixLength; ++i) raw[i] = static_cast<unsigned char>(t >> (i * 8));
  }
  std::string s = prefix;
  for (unsigned char c : raw) s += kLetters[c % (sizeof kLetters - 1)];
  return s + kMark;
}

bool IsTempName(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + kSuffixLength + kMarkLength) return false;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  if (name.compare(name.size() - kMarkLength, kMarkLength, kMark) != 0) return false;
  const std::string random = name.substr(prefix.size(), kSuffixLength);
  return random.find_first_not_of(kLetters) == std::string::npos;
}

// Files a killed save left beside this one. A writer holds a lock on its
// file from the moment it has a name, so one of the writer's names that no
// one holds, and that has not changed for a while (a writer of the named
// kind below takes the lock just after it makes the file), is a leftover
// and is removed.
void RemoveLeftovers(const fs::path& folder, const std::string& prefix) {
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsTempName(name, prefix)) continue;
    std::error_code e2;
    if (!fs::is_regular_file(it->symlink_status(e2))) continue;
    if (now - fs::last_write_time(it->path(), e2) < std::chrono::seconds(60) || e2) continue;
    Fd f(::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (f.fd < 0 || ::flock(f.fd, LOCK_EX | LOCK_NB) != 0) continue;
    struct stat held {
    }, named{};
    if (::fstat(f.fd, &held) == 0 && ::lstat(it->path().c_str(), &named) == 0 &&
        held.st_ino == named.st_ino && held.st_dev == named.st_dev)
      ::unlink(it->path().c_str());
  }
}

enum class Replace { done, inPlace };

// The name of an open file in the system's table of this process's files.
std::string SelfPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Replaces the file through a new one beside it, or answers inPlace when a
// new file cannot carry what the old one has (see the header); raises for a
// write that fails, the earlier file untouched and the new one gone.
Replace ReplaceThroughNewFile(const std::string& path, const std::string& target,
                              const struct stat* old, const std::string& bytes) {
  const fs::path folder = FolderOf(target);
  const std::string leaf = fs::path(target).filename().string();
  if (old && old->st_nlink > 1) return Replace::inPlace;
  if (old && old->st_uid != ::geteuid() && ::geteuid() != 0) return Replace::inPlace;
  const std::string prefix = TempPrefix(folder, leaf);
  RemoveLeftovers(folder, prefix);
  // Made without a name where the file system allows it: a save killed
  // before the end then leaves nothing behind. The mode of a new file is
  // given by the system (0666 less the umask, or the folder's default ACL).
  const mode_t mode = old ? 0600 : 0666;
  Fd f(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
  bool unnamed = f.fd >= 0;
  // Such a file is named through /proc/self/fd, which a chroot or a sandbox
  // may lack: there the file is made under its hidden name from the start,
  // as on a file system without unnamed files.
  struct stat self {};
  if (unnamed && ::lstat(SelfPath(f.fd).c_str(), &self) != 0) {
    ::close(f.fd);
    f.fd = -1;
    unnamed = false;
    errno = EOPNOTSUPP;
  }
  std::string temp;
  if (f.fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    for (int tries = 0; f.fd < 0 && tries < 100; ++tries) {
      temp = (folder / TempName(prefix)).string();
      f.fd = ::open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOCTTY | O_CLOEXEC, mode);
      if (f.fd < 0 && errno != EEXIST) break;
    }
  }
  if (f.fd < 0) {
    const int e = errno;
    if (old && (e == EACCES || e == EPERM || e == EROFS)) return Replace::inPlace;
    if (e == EACCES || e == EPERM || e == EROFS)
      Refuse(path, "the folder \"" + folder.string() + "\" takes no new file (" + Reason(e) + ")");
    Refuse(path, Reason(e));
  }
  ::flock(f.fd, LOCK_EX);  // ours while it is written: not a leftover
  // From here every way out removes the named file of ours.
  struct OwnedName {
    std::string name;
    ~OwnedName() {
      if (!name.empty()) ::unlink(name.c_str());
    }
  } owned{temp};
  if (old) {
    if (::fchown(f.fd, old->st_uid, old->st_gid) != 0) return Replace::inPlace;
    if (::fchmod(f.fd, old->st_mode & 07777) != 0) return Replace::inPlace;
    // The new file got the folder's default ACL, if it has one; the old
    // file's own (copied below) replaces it, and a file that had none
    // keeps none, so the save shares it with no one new.
    if (::fremovexattr(f.fd, kAccessAcl) != 0 && errno != ENODATA && errno != ENOTSUP)
      return Replace::inPlace;
    if (!CopyAttributes(target, f.fd)) return Replace::inPlace;
  }
  int error = WriteAll(f.fd, bytes, 0, false);
  if (!error && ::fsync(f.fd) != 0) error = errno;
  if (error) Refuse(path, old ? Kept(error) : Reason(error));
  if (unnamed) {
    // The new file gets a name only now, already locked and whole.
    const std::string self = SelfPath(f.fd);
    for (int tries = 0; tries < 100; ++tries) {
      temp = (folder / TempName(prefix)).string();
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
      const int e = errno;
      temp.clear();
      if (e != EEXIST) Refuse(path, Reason(e));
    }
    if (temp.empty()) Refuse(path, Reason(EEXIST));
    owned.name = temp;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int e = errno;
    // Refused for this file but not for a write into it: another user's
    // file in a sticky folder (EPERM, EACCES), a file mounted on its own
    // (EBUSY: a bind mount, a container's mounted-in file; EXDEV where the
    // system answers so).
    if (old && (e == EPERM || e == EACCES || e == EBUSY || e == EXDEV)) return Replace::inPlace;
    Refuse(path, old ? Kept(e) : Reason(e));
  }
  owned.name.clear();
  // The rename itself reaches the disk with its folder (best effort). The
  // file is in place and synced: nothing after this raises.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd >= 0) (void)::fsync(dir.fd);
  return Replace::done;
}
}  // namespace

std::string ReadWholeFile(const std::string& path, int64_t limit) {
  auto refuse = [&](const std::string& why) -> std::string {
    throw EFileError("Cannot open file \"" + path + "\": " + why);
  };
  // Opened without waiting: a pipe opens at once even with no writer yet;
  // its reads then wait below, for a while only.
  Fd f(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (f.fd < 0) return refuse(Reason(errno));
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) return refuse(Reason(errno));
  if (S_ISDIR(st.st_mode)) return refuse("it is a folder");
  // A device has no end (/dev/zero) or waits for input: not a file to load.
  if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) return refuse("it is not a file");
  // A file known to be too large is refused before a byte of it is read; a
  // pipe, or a file that grows meanwhile, is stopped at the limit below.
  const std::string tooLarge = "it is larger than the limit of " + std::to_string(limit) + " bytes";
  if (S_ISREG(st.st_mode) && st.st_size > limit) return refuse(tooLarge);
  std::string bytes;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(f.fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // A pipe with nothing yet: wait for the writer's next bytes or its end.
      pollfd p{f.fd, POLLIN, 0};
      const int ready = ::poll(&p, 1, kPipeWaitMs);
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) return refuse("nothing came through this pipe for a while");
      continue;
    }
    if (n < 0) return refuse(Reason(errno));
    if (n == 0) {
      // A pipe that no program has opened for writing yet reads as ended:
      // it is given a while to open, as above.
      if (S_ISFIFO(st.st_mode) && bytes.empty()) {
        pollfd p{f.fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, kPipeWaitMs);
        if (ready > 0 && (p.revents & POLLIN)) continue;
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) return refuse("no program is writing to this pipe");
      }
      return bytes;
    }
    if (int64_t(bytes.size()) + n > limit) return refuse(tooLarge);
    bytes.append(buf, size_t(n));
  }
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  struct stat st {};
  // A device or a pipe is opened by the name given, through every link:
  // /dev/stdout, /dev/fd/N and /proc/self/fd/N reach a pipe through a link
  // of the system's whose text ("pipe:[N]") is no path to follow.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
    return WriteNode(path, path, st.st_mode, bytes);
  const std::string target = FinalPath(path);
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) Refuse(path, Reason(errno));
  if (exists && S_ISDIR(st.st_mode)) Refuse(path, "it is a folder");
  if (exists && !S_ISREG(st.st_mode)) return WriteNode(path, target, st.st_mode, bytes);
  // A file-size limit (RLIMIT_FSIZE) that the new content would pass is
  // found before anything is written: a write past it would fail midway
  // (in place, with the file half new) or end the process by SIGXFSZ.
  rlimit fsize{};
  if (::getrlimit(RLIMIT_FSIZE, &fsize) == 0 && fsize.rlim_cur != RLIM_INFINITY &&
      bytes.size() > fsize.rlim_cur) {
    const std::string why = Reason(EFBIG) + " (the limit on file size set for this program is " +
                            std::to_string(fsize.rlim_cur) + " bytes)";
    Refuse(path, exists ? why + "; the earlier file is kept as it was" : why);
  }
  // A file the user may not write stays so: it is not replaced behind its
  // permissions.
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    Refuse(path, Reason(errno));
  if (ReplaceThroughNewFile(path, target, exists ? &st : nullptr, bytes) == Replace::inPlace)
    WriteInPlace(path, target, bytes);
}

}  // namespace brimo
