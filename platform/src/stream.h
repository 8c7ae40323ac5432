// Byte streams with little-endian readers and writers. A read that finds
// fewer bytes than asked raises EReadError; CheckCount/CheckLength let a
// reader refuse a count or length before it allocates anything for it.
#pragma once
#include <cstdint>
#include <cstdio>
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

// A file read or written through a stream.
//
// OpenRead reads an existing file. Create writes all or nothing: the bytes
// go to a new file of a unique name in the destination's folder, and
// Commit() replaces the destination with it only once every byte is
// written, synced and closed; a failure there raises EWriteError, and a
// stream destroyed without a Commit (an error on the way) removes the new
// file. Either way an earlier file of that name stays as it was. The new
// file takes the permissions of the file it replaces (or the usual ones
// for a new file: 0666 less the umask). A destination that is not a
// regular file (a device, a pipe) cannot be replaced and is written in
// place; its errors raise all the same.
class FileStream : public Stream {
 public:
  enum Mode { OpenRead, Create };
  FileStream(const std::string& path, Mode mode);  // EFileError when it cannot open or create
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;
  int64_t Read(void* buf, int64_t count) override;
  int64_t Write(const void* buf, int64_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  // Create: puts the written file in place (see above); raises EWriteError
  // and keeps the earlier file when any byte did not reach it. Nothing
  // more may be read or written afterwards.
  void Commit();

 private:
  [[noreturn]] void Fail(int error);  // removes the new file, raises EWriteError
  std::FILE* f_ = nullptr;
  std::string path_;  // the destination
  std::string temp_;  // Create: the new file until Commit renames it; empty in place
  bool failed_ = false;
};

}  // namespace brimo
