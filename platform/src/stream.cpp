#include "stream.h"
#include "errors.h"
#include <cstring>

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

FileStream::FileStream(const std::string& path, Mode mode) {
  const char* m = mode == OpenRead ? "rb" : mode == Create ? "w+b" : "r+b";
  f_ = std::fopen(path.c_str(), m);
  if (!f_) throw EFileError("Cannot open file \"" + path + "\"");
}
FileStream::~FileStream() {
  if (f_) std::fclose(f_);
}
int64_t FileStream::Read(void* buf, int64_t count) {
  return count <= 0 ? 0 : static_cast<int64_t>(std::fread(buf, 1, static_cast<size_t>(count), f_));
}
int64_t FileStream::Write(const void* buf, int64_t count) {
  return count <= 0 ? 0 : static_cast<int64_t>(std::fwrite(buf, 1, static_cast<size_t>(count), f_));
}
int64_t FileStream::Seek(int64_t offset, SeekOrigin origin) {
  int w = origin == SeekOrigin::Begin     ? SEEK_SET
          : origin == SeekOrigin::Current ? SEEK_CUR
                                          : SEEK_END;
  std::fseek(f_, static_cast<long>(offset), w);
  return static_cast<int64_t>(std::ftell(f_));
}

}  // namespace brimo
