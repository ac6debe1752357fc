#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestrion {

// A seekable byte stream. Reads past the end return fewer bytes; ReadBuffer turns a
// short read into the error "Stream read error".
class Stream {
 public:
  virtual ~Stream() = default;
  virtual int64_t Size() const = 0;
  virtual int64_t Position() const = 0;
  // Seeking before 0 raises an error; seeking past the end is allowed (reads then
  // return nothing).
  virtual void Seek(int64_t position) = 0;
  virtual size_t Read(void* buffer, size_t count) = 0;
  // Raises "Stream write error" on a stream that cannot be written.
  virtual void Write(const void* buffer, size_t count);

  void ReadBuffer(void* buffer, size_t count);
  void WriteBuffer(const void* buffer, size_t count) { Write(buffer, count); }
  uint8_t ReadU8();
  uint16_t ReadU16();
  int16_t ReadI16() { return static_cast<int16_t>(ReadU16()); }
  uint32_t ReadU32();
  int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
  void WriteU8(uint8_t value) { Write(&value, 1); }
  void WriteU16(uint16_t value);
  void WriteU32(uint32_t value);
  void WriteI32(int32_t value) { WriteU32(static_cast<uint32_t>(value)); }
  // Copies exactly count bytes from source's current position ("Stream read error" if
  // it holds fewer).
  void CopyFrom(Stream& source, int64_t count);
};

// A file opened read-only with sharing allowed to all other readers and writers, or
// created (truncated) for writing. Opening fails with "Cannot open file %s", creating
// with "Cannot create file %s".
class FileStream : public Stream {
 public:
  enum class Mode { Read, Create };
  explicit FileStream(const std::string& path, Mode mode = Mode::Read);
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  int64_t Size() const override;
  int64_t Position() const override { return position_; }
  void Seek(int64_t position) override;
  size_t Read(void* buffer, size_t count) override;
  void Write(const void* buffer, size_t count) override;
  const std::string& Path() const { return path_; }

 private:
  int fd_ = -1;
  int64_t position_ = 0;
  bool writable_ = false;
  std::string path_;
};

// A growable stream in memory.
class MemoryStream : public Stream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  int64_t Size() const override { return static_cast<int64_t>(bytes_.size()); }
  int64_t Position() const override { return position_; }
  void Seek(int64_t position) override;
  size_t Read(void* buffer, size_t count) override;
  void Write(const void* buffer, size_t count) override;

  const uint8_t* Data() const { return bytes_.data(); }
  uint8_t* Data() { return bytes_.data(); }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  void SetSize(size_t size) { bytes_.resize(size); }

 private:
  std::vector<uint8_t> bytes_;
  int64_t position_ = 0;
};

// Reads a whole file into memory ("Cannot open file %s" when it cannot be opened).
std::vector<uint8_t> ReadWholeFile(const std::string& path);

// Little-endian loads from a buffer the caller has already checked.
inline uint16_t LoadLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t LoadLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t LoadLE32s(const uint8_t* p) { return static_cast<int32_t>(LoadLE32(p)); }

// A bounded cursor over a byte range: every read checks that the bytes are there and
// raises "Stream read error" when they are not.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t Size() const { return size_; }
  size_t Position() const { return position_; }
  size_t Remaining() const { return size_ - position_; }
  bool Has(size_t count) const { return count <= size_ - position_; }
  void Seek(size_t position);
  void Skip(size_t count);
  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  int32_t I32() { return static_cast<int32_t>(U32()); }
  const uint8_t* Take(size_t count);

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

}  // namespace kestrion
