#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sample {

// What a writer of one file kind gets: the output folder, and the sections of the
// sample Kestrion.xml it may add to ("Animations", "Maps", "Multis"), written after all
// writers ran. Output must be deterministic: no clocks, no unseeded randomness.
class Client {
 public:
  explicit Client(std::string folder) : folder_(std::move(folder)) {}
  const std::string& Folder() const { return folder_; }
  // Writes a file of the sample client (name as the client names it, e.g. "ART.MUL").
  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const;
  // Appends XML text inside <Kestrion><SECTION>...</SECTION></Kestrion>.
  void AddToSection(const std::string& section, const std::string& xml) { sections_[section] += xml; }
  const std::map<std::string, std::string>& Sections() const { return sections_; }

 private:
  std::string folder_;
  std::map<std::string, std::string> sections_;
};

// A little-endian byte builder for the files.
class Bytes {
 public:
  Bytes& U8(uint8_t v) { data.push_back(v); return *this; }
  Bytes& U16(uint16_t v) { return U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8)); }
  Bytes& U32(uint32_t v) { return U16(static_cast<uint16_t>(v)).U16(static_cast<uint16_t>(v >> 16)); }
  Bytes& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  Bytes& Str(const std::string& s, size_t size) {
    for (size_t i = 0; i < size; ++i) U8(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
    return *this;
  }
  Bytes& Raw(const std::vector<uint8_t>& v) { data.insert(data.end(), v.begin(), v.end()); return *this; }
  std::vector<uint8_t> data;
};

// A small deterministic random source (xorshift), so the files are the same every run.
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed ? seed : 1) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }

 private:
  uint32_t state_;
};

// Registers a writer at static initialisation. Writers run in ascending order; the
// patch file VERDATA.MUL is written last from the patches the writers queued.
struct Writer {
  Writer(const char* name, int order, std::function<void(Client&)> write);
};

// A patch for VERDATA.MUL: file id, entry id, the replacement bytes, extra.
void QueuePatch(int32_t fileId, int32_t entryId, std::vector<uint8_t> bytes, int32_t extra = 0);

}  // namespace sample
