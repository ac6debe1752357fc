/*
 * Turns a hue file into groups of eight hues. ReadHueGroups reads the stream's whole groups into
 * memory, ParseHueGroups cuts that image into 708-byte groups (a 4-byte header and eight 88-byte
 * hues), and HueEntry::Parse decodes each hue. HueByNumber then finds a hue in the group list.
 */
#include "graphics/hues.h"

#include "platform/streams.h"

namespace kestrion {

std::string HueEntry::Name() const {
  size_t length = 0;
  while (length < name.size() && name[length] != 0) ++length;
  return std::string(reinterpret_cast<const char*>(name.data()), length);
}

HueEntry HueEntry::Parse(const uint8_t* p) {
  HueEntry entry;
  // Colour i is the little-endian word at byte 2i, so the 32 colours fill bytes 0-63, the spare
  // words sit at 64 and 66, and the name fills bytes 68-87.
  for (size_t i = 0; i < entry.colors.size(); ++i) entry.colors[i] = LoadLE16(p + 2 * i);
  entry.spare1 = LoadLE16(p + 64);
  entry.spare2 = LoadLE16(p + 66);
  for (size_t i = 0; i < entry.name.size(); ++i) entry.name[i] = p[68 + i];
  return entry;
}

std::vector<HueGroup> ParseHueGroups(const uint8_t* data, size_t size) {
  std::vector<HueGroup> groups(size / HueGroup::kSize);
  for (size_t g = 0; g < groups.size(); ++g) {
    const uint8_t* p = data + g * HueGroup::kSize;
    groups[g].header = LoadLE32(p);
    for (size_t e = 0; e < 8; ++e) groups[g].entries[e] = HueEntry::Parse(p + 4 + e * HueEntry::kSize);
  }
  return groups;
}

std::vector<HueGroup> ReadHueGroups(Stream& stream) {
  const int64_t size = stream.Size();
  // Rounded down to whole groups: a 1500-byte file reads 1416 bytes, two groups. A zero or
  // negative size reads nothing.
  const size_t whole = size > 0 ? static_cast<size_t>(size) / HueGroup::kSize * HueGroup::kSize : 0;
  std::vector<uint8_t> bytes(whole);
  stream.Seek(0);
  if (whole > 0) stream.ReadBuffer(bytes.data(), whole);
  return ParseHueGroups(bytes.data(), bytes.size());
}

std::vector<HueGroup> LoadHueFile(const std::string& path) {
  FileStream file(path);
  return ReadHueGroups(file);
}

const HueEntry* HueByNumber(const std::vector<HueGroup>& groups, int32_t hueNumber) {
  // Example: hue 19 is entry 3 of group 2, so with only two groups the result is null.
  if (hueNumber < 0 || static_cast<size_t>(hueNumber) / 8 >= groups.size()) return nullptr;
  return &groups[static_cast<size_t>(hueNumber) / 8].entries[static_cast<size_t>(hueNumber) % 8];
}

}  // namespace kestrion
