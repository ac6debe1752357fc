#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace kestrion::test {

// A fresh folder under the temporary folder, removed with everything in it when the
// object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  // Path() + "/" + name
  std::string File(const std::string& name) const;
  // Writes the bytes to Path()/name (creating subfolders) and returns the full path.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
  std::string Write(const std::string& name, const std::string& text) const;

 private:
  std::string path_;
};

std::vector<uint8_t> ReadFile(const std::string& path);

// Little-endian byte builder for hand-made fixtures:
//   Bytes().I32(-1).I32(0).U16(0x7FFF).Str("NAME", 20)
class Bytes {
 public:
  Bytes& U8(uint8_t v) { data_.push_back(v); return *this; }
  Bytes& U16(uint16_t v) { return U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8)); }
  Bytes& U32(uint32_t v) { return U16(static_cast<uint16_t>(v)).U16(static_cast<uint16_t>(v >> 16)); }
  Bytes& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  // A fixed-size text field, zero padded (cut when longer).
  Bytes& Str(const std::string& s, size_t size) {
    for (size_t i = 0; i < size; ++i) U8(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
    return *this;
  }
  Bytes& Raw(const std::vector<uint8_t>& v) { data_.insert(data_.end(), v.begin(), v.end()); return *this; }
  Bytes& Fill(size_t count, uint8_t v) { data_.insert(data_.end(), count, v); return *this; }
  size_t Size() const { return data_.size(); }
  operator const std::vector<uint8_t>&() const { return data_; }
  const std::vector<uint8_t>& Get() const { return data_; }

 private:
  std::vector<uint8_t> data_;
};

// Where the shared real-world test inputs are (the PngSuite images).
std::string TestDataFolder();

}  // namespace kestrion::test
