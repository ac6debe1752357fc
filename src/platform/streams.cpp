/*
 * Implements byte streams over files and memory, plus a bounds-checked reader over a byte buffer.
 * The typed readers of Stream all go through ReadBuffer, which turns any short read into an Error,
 * while subclasses supply only raw Read and Write. Integers are little-endian in both directions.
 * FileStream keeps its own position and uses positioned reads and writes, so the descriptor's
 * offset is never used.
 */
#include "platform/streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/error.h"
#include "platform/format.h"

namespace kestrion {

namespace {
[[noreturn]] void ReadError() { throw Error("Stream read error"); }
}  // namespace

// Streams that do not override Write are read-only; FileStream also falls back here when it is
// opened for reading.
void Stream::Write(const void*, size_t) { throw Error("Stream write error"); }

void Stream::ReadBuffer(void* buffer, size_t count) {
  // A zero count never calls Read, so reading nothing succeeds even at the end of the stream.
  if (count != 0 && Read(buffer, count) != count) ReadError();
}

uint8_t Stream::ReadU8() {
  uint8_t b;
  ReadBuffer(&b, 1);
  return b;
}

uint16_t Stream::ReadU16() {
  uint8_t b[2];
  ReadBuffer(b, 2);
  return LoadLE16(b);
}

uint32_t Stream::ReadU32() {
  uint8_t b[4];
  ReadBuffer(b, 4);
  return LoadLE32(b);
}

void Stream::WriteU16(uint16_t value) {
  uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  Write(b, 2);
}

void Stream::WriteU32(uint32_t value) {
  uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                  static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  Write(b, 4);
}

void Stream::CopyFrom(Stream& source, int64_t count) {
  // A negative count is treated as a read error. The copy goes through a 64 KiB buffer on the
  // stack, and a source that runs short throws in ReadBuffer after the earlier chunks have already
  // been written.
  if (count < 0) ReadError();
  uint8_t chunk[65536];
  while (count > 0) {
    size_t n = static_cast<size_t>(std::min<int64_t>(count, sizeof chunk));
    source.ReadBuffer(chunk, n);
    Write(chunk, n);
    count -= static_cast<int64_t>(n);
  }
}

FileStream::FileStream(const std::string& path, Mode mode) : path_(path) {
  if (mode == Mode::Read) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    // Opening a folder read-only can succeed, so the descriptor is checked, and folders are
    // rejected with the same error as a missing file.
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode))) {
      ::close(fd_);
      fd_ = -1;
    }
    if (fd_ < 0) throw Error(Format("Cannot open file %s", {path}));
  } else {
    // Create mode truncates an existing file and creates a missing one with mode 0666, narrowed by
    // the umask.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) throw Error(Format("Cannot create file %s", {path}));
    writable_ = true;
  }
}

FileStream::~FileStream() {
  if (fd_ >= 0) ::close(fd_);
}

int64_t FileStream::Size() const {
  struct stat st;
  // A failed fstat reports size 0 rather than throwing.
  if (::fstat(fd_, &st) != 0) return 0;
  return static_cast<int64_t>(st.st_size);
}

void FileStream::Seek(int64_t position) {
  if (position < 0) throw Error("Stream seek error");
  // Seeking past the end is allowed: reads there return 0, and writes extend the file.
  position_ = position;
}

size_t FileStream::Read(void* buffer, size_t count) {
  if (writable_) ReadError();
  size_t done = 0;
  auto* out = static_cast<uint8_t*>(buffer);
  while (done < count) {
    // pread is retried when interrupted; it stops at end of file, so the result may be short
    // without an error.
    ssize_t n = ::pread(fd_, out + done, count - done, static_cast<off_t>(position_));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
    position_ += n;
  }
  return done;
}

void FileStream::Write(const void* buffer, size_t count) {
  // On a read-only stream this throws, so the loop below runs only for writable ones.
  if (!writable_) Stream::Write(buffer, count);
  size_t done = 0;
  auto* in = static_cast<const uint8_t*>(buffer);
  while (done < count) {
    ssize_t n = ::pwrite(fd_, in + done, count - done, static_cast<off_t>(position_));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw Error("Stream write error");
    done += static_cast<size_t>(n);
    position_ += n;
  }
}

void MemoryStream::Seek(int64_t position) {
  if (position < 0) throw Error("Stream seek error");
  position_ = position;
}

size_t MemoryStream::Read(void* buffer, size_t count) {
  // A position beyond the end gives no bytes rather than an error.
  int64_t available = Size() - position_;
  if (available <= 0 || count == 0) return 0;
  size_t n = std::min(count, static_cast<size_t>(available));
  std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += static_cast<int64_t>(n);
  return n;
}

void MemoryStream::Write(const void* buffer, size_t count) {
  if (count == 0) return;
  size_t end = static_cast<size_t>(position_) + count;
  // Writing past the end grows the buffer, and a gap left by an earlier Seek is filled with zeros
  // by resize.
  if (end > bytes_.size()) bytes_.resize(end);
  std::memcpy(bytes_.data() + position_, buffer, count);
  position_ = static_cast<int64_t>(end);
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  FileStream file(path);
  std::vector<uint8_t> bytes(static_cast<size_t>(file.Size()));
  // The buffer is trimmed to what was actually read, in case the file shrank after Size.
  bytes.resize(file.Read(bytes.data(), bytes.size()));
  return bytes;
}

void ByteReader::Seek(size_t position) {
  // A position equal to size_ is allowed and marks the end.
  if (position > size_) ReadError();
  position_ = position;
}

void ByteReader::Skip(size_t count) {
  if (!Has(count)) ReadError();
  position_ += count;
}

uint8_t ByteReader::U8() { return *Take(1); }
uint16_t ByteReader::U16() { return LoadLE16(Take(2)); }
uint32_t ByteReader::U32() { return LoadLE32(Take(4)); }

const uint8_t* ByteReader::Take(size_t count) {
  if (!Has(count)) ReadError();
  // The returned pointer points into the reader's data and is valid as long as that buffer is.
  const uint8_t* p = data_ + position_;
  position_ += count;
  return p;
}

}  // namespace kestrion
