// Byte streams with little-endian readers and writers. A read that finds
// fewer bytes than asked raises EReadError; CheckCount/CheckLength let a
// reader refuse a count or length before it allocates anything for it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace brimo {

enum class SeekOrigin { Begin, Current, End };

class Stream {
 public:
  virtual ~Stream() = default;
  virtual int64_t Read(void* buf, int64_t count) = 0;  // bytes read (may be fewer)
  virtual int64_t Write(const void* buf, int64_t count) = 0;
  virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;
  int64_t Position() { return Seek(0, SeekOrigin::Current); }
  void SetPosition(int64_t p) { Seek(p, SeekOrigin::Begin); }
  virtual int64_t Size();
  int64_t Remaining() {
    int64_t r = Size() - Position();
    return r < 0 ? 0 : r;
  }

  void ReadBuffer(void* buf, int64_t count);         // EReadError when short
  void WriteBuffer(const void* buf, int64_t count);  // EWriteError when short

  uint8_t ReadUInt8();
  int16_t ReadInt16();
  int32_t ReadInt32();
  uint32_t ReadUInt32();
  double ReadDouble();
  std::string ReadBytes(int64_t count);  // count checked against Remaining first
  void WriteUInt8(uint8_t v);
  void WriteInt16(int16_t v);
  void WriteInt32(int32_t v);
  void WriteUInt32(uint32_t v);
  void WriteDouble(double v);
  void WriteBytes(const std::string& s);

  // Raises EReadError unless 0 <= n <= limit and n * minBytesEach bytes remain.
  void CheckCount(int64_t n, int64_t minBytesEach, int64_t limit, const char* what);
};

class MemoryStream : public Stream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::string bytes) : data_(std::move(bytes)) {}
  int64_t Read(void* buf, int64_t count) override;
  int64_t Write(const void* buf, int64_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(data_.size()); }
  const std::string& Bytes() const { return data_; }
  void Clear() {
    data_.clear();
    pos_ = 0;
  }

 private:
  std::string data_;
  int64_t pos_ = 0;
};

// Whole files. Every file the program, the grid and the platform layer
// write whole (layouts, the settings store, the settings file, exports)
// goes through WriteWholeFile, so what a save keeps and what it raises is
// decided here once. (Not written whole: the help's debug log, which is
// appended line by line, and a print sent to a PDF file, which the
// printing system writes.) Paths are UTF-8 byte strings as the system
// takes them.

// The system's text for an error number (errno), in English whatever the
// locale: every message of ours that carries a system's reason takes it
// from here.
std::string SystemReason(int error);

// The whole content of a file; raises EFileError "Cannot open file ..."
// when it cannot be opened or read, is a folder or a device, or holds more
// than `limit` bytes (a regular file larger than that is refused before a
// byte of it is read). A pipe is read until its writer closes it; a pipe that
// no program writes to, or that stays silent for a few seconds, raises
// instead of waiting for good.
constexpr int64_t kWholeFileReadLimit = int64_t(1) << 30;
std::string ReadWholeFile(const std::string& path, int64_t limit = kWholeFileReadLimit);

// Writes bytes as the whole content of the file a path names, or raises
// EFileError "Cannot create file "<path>": <reason>". Raising means the
// earlier content is there as it was, with the exception stated below.
//
// A regular file (or a new one) is replaced all or nothing: the bytes go to
// a new file in the same folder, which takes the old file's owner, group,
// mode, ACL and extended attributes (the system sets security labels) and
// replaces it by a rename once every byte is on the disk. A failure on the
// way (a full disk, a file-size limit) leaves the earlier file byte for
// byte and no new file behind; a save killed midway leaves no file behind
// either where the file system can hold a file without a name, and a
// leftover of a killed save (".<name>.XXXXXX~save") is removed by a later
// save of the same file.
// A new file gets 0666 less the umask (and the folder's default ACL).
// Where the unnamed file cannot be named (no /proc in a chroot or a
// sandbox), the new file is made under its hidden name from the start.
//
// A file that a new file cannot stand in for is written in place instead,
// as a save always could: a folder that takes no new file, a file of another
// owner that we cannot give away, a file with more than one name (a hard
// link: every name sees the save), attributes that cannot be copied, a
// rename refused (another user's file in a sticky folder, a file mounted on
// its own). In place, the space for the whole new content is reserved
// before any byte changes, holes of a sparse file included, so a full disk
// still raises with the file untouched. On a file system that cannot
// reserve (ramfs, NFS v3, FUSE) the C library stands in with a zero byte
// into every hole and past the old end; a file that may be written but not
// read gets the growth past the old end reserved only. What is not reserved
// or cannot be known beforehand can still stop an in-place save midway and
// leave the file part old, part new, and a failed write then says so: the
// holes of such an unreadable file, a file system that copies on write (old
// blocks overwritten need new ones), a system that refuses every call to
// reserve, a disk that fails, the program killed or the power lost.
//
// A symbolic link is followed, also when it dangles: the file it points to
// is written (made when missing) and the link stays. A folder is refused.
// A device or a pipe is written as it is and never replaced by a file, also
// when it is named through the system's links (/dev/stdout, /dev/fd/N,
// /proc/self/fd/N); a pipe that no program reads raises at once instead of
// waiting for a reader, and one whose reader goes away raises (the SIGPIPE
// that the system would send is held back on the writing thread during the
// write). Content larger than the file-size limit (RLIMIT_FSIZE) is
// refused before anything is written.
void WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace brimo
