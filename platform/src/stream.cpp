#include "stream.h"
#include "errors.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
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

namespace {
std::string Reason(int error) { return error ? std::string(std::strerror(error)) : "write failed"; }

// The file a path names: a symbolic link is followed, so that the link
// stays and the file it points to is replaced.
std::string FinalPath(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) {
    std::filesystem::path target = std::filesystem::canonical(path, ec);
    if (!ec) return target.string();
  }
  return path;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}
}  // namespace

FileStream::FileStream(const std::string& path, Mode mode) : path_(path) {
  if (mode == OpenRead) {
    f_ = std::fopen(path.c_str(), "rb");
    if (!f_) throw EFileError("Cannot open file \"" + path + "\"");
    return;
  }
  const std::string target = FinalPath(path);
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    // A device or a pipe: written in place (a directory fails to open).
    f_ = std::fopen(target.c_str(), "wb");
    if (!f_) throw EFileError("Cannot create file \"" + path + "\": " + Reason(errno));
    return;
  }
  // A file the user may not write stays so: it is not replaced behind
  // its permissions.
  if (exists && ::access(target.c_str(), W_OK) != 0)
    throw EFileError("Cannot create file \"" + path + "\": " + Reason(errno));
  const std::filesystem::path t(target);
  const std::filesystem::path dir = t.has_parent_path() ? t.parent_path() : ".";
  std::string leaf(1, '.');
  leaf.append(t.filename().string()).append(".XXXXXX");  // hidden beside the file it replaces
  std::string pattern = (dir / leaf).string();
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);  // mode 0600, a name no one else has
  if (fd < 0) throw EFileError("Cannot create file \"" + path + "\": " + Reason(errno));
  temp_ = pattern;
  path_ = target;
  if (exists) {
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
      // another owner's file in a folder of ours: the new file stays ours
    }
    (void)::fchmod(fd, st.st_mode & 07777);
  } else {
    (void)::fchmod(fd, NewFileMode());
  }
  f_ = ::fdopen(fd, "w+b");
  if (!f_) {
    const int e = errno;
    ::close(fd);
    ::unlink(temp_.c_str());
    throw EFileError("Cannot create file \"" + path + "\": " + Reason(e));
  }
}

FileStream::~FileStream() {
  if (f_) std::fclose(f_);
  if (!temp_.empty()) ::unlink(temp_.c_str());  // never committed
}

void FileStream::Fail(int error) {
  if (f_) std::fclose(f_);
  f_ = nullptr;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  throw EWriteError("Stream write error: \"" + path_ + "\": " + Reason(error));
}

void FileStream::Commit() {
  if (!f_) throw EWriteError("Stream write error: \"" + path_ + "\" is closed");
  if (failed_ || std::ferror(f_)) Fail(EIO);
  if (std::fflush(f_) != 0) Fail(errno);
  // Syncing a device or a pipe may not be supported; a file must reach the disk.
  if (::fsync(::fileno(f_)) != 0 && (!temp_.empty() || (errno != EINVAL && errno != EROFS)))
    Fail(errno);
  std::FILE* f = f_;
  f_ = nullptr;
  if (std::fclose(f) != 0) {
    const int e = errno;
    f_ = nullptr;
    Fail(e);
  }
  if (temp_.empty()) return;
  if (std::rename(temp_.c_str(), path_.c_str()) != 0) Fail(errno);
  temp_.clear();
  // The rename itself reaches the disk with its folder (best effort).
  const std::filesystem::path p(path_);
  const int dfd = ::open(p.has_parent_path() ? p.parent_path().c_str() : ".",
                         O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    (void)::fsync(dfd);
    ::close(dfd);
  }
}

int64_t FileStream::Read(void* buf, int64_t count) {
  if (count <= 0 || !f_) return 0;
  return static_cast<int64_t>(std::fread(buf, 1, static_cast<size_t>(count), f_));
}
// Buffered: a write the system refuses may show only at a later flush,
// which Commit checks.
int64_t FileStream::Write(const void* buf, int64_t count) {
  if (count <= 0 || !f_) return 0;
  const auto n = static_cast<int64_t>(std::fwrite(buf, 1, static_cast<size_t>(count), f_));
  if (n != count) failed_ = true;
  return n;
}
int64_t FileStream::Seek(int64_t offset, SeekOrigin origin) {
  if (!f_) return 0;
  int w = origin == SeekOrigin::Begin     ? SEEK_SET
          : origin == SeekOrigin::Current ? SEEK_CUR
                                          : SEEK_END;
  std::fseek(f_, static_cast<long>(offset), w);
  return static_cast<int64_t>(std::ftell(f_));
}

}  // namespace brimo
