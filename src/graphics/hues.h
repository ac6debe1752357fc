#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/picture.h"

namespace kestrion {

class Stream;

// One hue: the colours that grey levels 0-31 become, two spare words kept as they are,
// and a 20-byte name (ends at the first zero byte or after 20 characters).
struct HueEntry {
  static constexpr size_t kSize = 88;
  std::array<Color16, 32> colors{};
  uint16_t spare1 = 0;
  uint16_t spare2 = 0;
  std::array<uint8_t, 20> name{};

  std::string Name() const;
  // Decodes the 88 bytes at p.
  static HueEntry Parse(const uint8_t* p);
};

// "HUES.MUL" is a plain sequence of these, with no file header.
struct HueGroup {
  static constexpr size_t kSize = 708;
  uint32_t header = 0;
  std::array<HueEntry, 8> entries{};
};

// The groups held by a file image: size div 708 of them; trailing bytes are ignored.
std::vector<HueGroup> ParseHueGroups(const uint8_t* data, size_t size);
// Reads all whole groups of the stream from its start.
std::vector<HueGroup> ReadHueGroups(Stream& stream);
// Opens the file read-only ("Cannot open file %s") and reads all whole groups.
std::vector<HueGroup> LoadHueFile(const std::string& path);

// Hue number h lies in group h div 8 at entry h mod 8. Null when h is outside the
// groups.
const HueEntry* HueByNumber(const std::vector<HueGroup>& groups, int32_t hueNumber);
inline int32_t HueCount(const std::vector<HueGroup>& groups) { return static_cast<int32_t>(groups.size() * 8); }

}  // namespace kestrion
