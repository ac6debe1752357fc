/*
 * Finds and decodes records of a tile data file laid out as land groups followed by static groups,
 * each group a 4-byte header and 32 fixed-size records. The offset functions turn a tile number
 * into a file position. The readers fetch a zero-padded record there and decode its little-endian
 * fields, while GetTileName reads only the 20 name bytes. The path overloads open the file for a
 * single call. Flag bits map to names through a 32-entry table.
 */
#include "graphics/tiledata.h"

#include <cstring>

#include "graphics/art.h"
#include "platform/streams.h"

namespace kestrion {

namespace {

// 4 + 32 * 26 = 836 and 4 + 32 * 37 = 1188; 512 land groups end at kStaticTileDataStart.
constexpr int64_t kLandGroupSize = 836;
constexpr int64_t kLandRecordSize = 26;
constexpr int64_t kStaticGroupSize = 1188;
constexpr int64_t kStaticRecordSize = 37;

const char* const kFlagNames[32] = {
    "Background", "Weapon",   "Transparent", "Translucent", "Wall",      "Damaging",    "Impassable", "Wet",
    "Unkown",     "Surface",  "Bridge",      "Generic",     "Window",    "NoShoot",     "PrefixA",    "PrefixAn",
    "Internal",   "Foliage",  "PartialHue",  "Unknown1",    "Map",       "Container",   "Wearable",   "LightSource",
    "Animated",   "NoDiagonal", "Unknown2",  "Armor",       "Roof",      "Door",        "StairBack",  "StairRight"};

// Reads count bytes at position; what lies beyond the end of the file reads as zero.
template <size_t N>
std::array<uint8_t, N> ReadPadded(Stream& stream, int64_t position) {
  std::array<uint8_t, N> bytes{};
  // Checking the size first avoids seeking past the end. The tail of a record that crosses the end
  // keeps the array's zero initialisation.
  if (position < stream.Size()) {
    stream.Seek(position);
    stream.Read(bytes.data(), N);
  }
  return bytes;
}

}  // namespace

// Stops after size bytes even without a zero, so an unterminated 20-byte field yields all 20
// characters.
std::string StoredName(const uint8_t* bytes, size_t size) {
  size_t length = 0;
  while (length < size && bytes[length] != 0) ++length;
  return std::string(reinterpret_cast<const char*>(bytes), length);
}

std::string LandTileData::Name() const { return StoredName(name.data(), name.size()); }
std::string StaticTileData::Name() const { return StoredName(name.data(), name.size()); }

std::string TrimName(const std::string& name) {
  size_t begin = 0, end = name.size();
  while (begin < end && static_cast<uint8_t>(name[begin]) <= 32) ++begin;
  while (end > begin && static_cast<uint8_t>(name[end - 1]) <= 32) --end;
  return name.substr(begin, end - begin);
}

int64_t LandRecordOffset(int32_t landNumber) {
  const int64_t n = landNumber;
  // Example: land 35 is record 3 of group 1, at 836 + 4 + 3 * 26 = 918.
  return (n / 32) * kLandGroupSize + 4 + (n % 32) * kLandRecordSize;
}

int64_t StaticRecordOffset(int32_t staticNumber) {
  const int64_t s = staticNumber;
  // Example: static 33 (tile 0x4021) is record 1 of group 1, at 428032 + 1188 + 4 + 37 = 429261.
  return kStaticTileDataStart + (s / 32) * kStaticGroupSize + 4 + (s % 32) * kStaticRecordSize;
}

int64_t TileNameOffset(int32_t tileNumber) {
  if (tileNumber < 0 || tileNumber >= kCharacterArtBase) return -1;
  // A land record's name follows its 4-byte flags and 2-byte texture id, hence + 6. A static
  // record's name follows 17 bytes of fields, hence + 17.
  if (tileNumber < kStaticArtBase) return LandRecordOffset(tileNumber) + 6;
  return StaticRecordOffset(tileNumber - kStaticArtBase) + 17;
}

std::string GetTileName(Stream& tileData, int32_t tileNumber, const std::string& defaultName) {
  const int64_t at = TileNameOffset(tileNumber);
  if (at < 0) return defaultName;
  const auto bytes = ReadPadded<20>(tileData, at);
  // A name made only of blanks trims to empty, so it also falls back to defaultName.
  std::string name = TrimName(StoredName(bytes.data(), bytes.size()));
  return name.empty() ? defaultName : name;
}

std::string GetTileName(const std::string& tileDataPath, int32_t tileNumber, const std::string& defaultName) {
  FileStream file(tileDataPath);
  return GetTileName(file, tileNumber, defaultName);
}

LandTileData ReadLandTileData(Stream& tileData, int32_t tileNumber) {
  LandTileData record;
  // A negative number gives an all-zero record without touching the stream.
  if (tileNumber < 0) return record;
  const auto b = ReadPadded<26>(tileData, LandRecordOffset(tileNumber));
  record.flags = LoadLE32(b.data());
  record.textureId = LoadLE16(b.data() + 4);
  // The name bytes are copied raw; Name() applies the cut at the first zero byte later.
  std::memcpy(record.name.data(), b.data() + 6, 20);
  return record;
}

LandTileData ReadLandTileData(const std::string& tileDataPath, int32_t tileNumber) {
  FileStream file(tileDataPath);
  return ReadLandTileData(file, tileNumber);
}

StaticTileData ReadStaticTileData(Stream& tileData, int32_t tileNumber) {
  StaticTileData record;
  // Numbers below the static base are land tiles, so they give an all-zero record.
  if (tileNumber < kStaticArtBase) return record;
  const auto b = ReadPadded<37>(tileData, StaticRecordOffset(tileNumber - kStaticArtBase));
  record.flags = LoadLE32(b.data());
  record.weight = b[4];
  record.quality = b[5];
  record.unknown = LoadLE16(b.data() + 6);
  record.unknown1 = b[8];
  record.quantity = b[9];
  record.animId = LoadLE16(b.data() + 10);
  record.unknown2 = b[12];
  record.hue = b[13];
  record.unknown3 = LoadLE16(b.data() + 14);
  record.height = b[16];
  std::memcpy(record.name.data(), b.data() + 17, 20);
  return record;
}

StaticTileData ReadStaticTileData(const std::string& tileDataPath, int32_t tileNumber) {
  FileStream file(tileDataPath);
  return ReadStaticTileData(file, tileNumber);
}

// Bits outside 0-31 give an empty string instead of indexing past the table.
const char* FlagName(int bit) { return bit >= 0 && bit < 32 ? kFlagNames[bit] : ""; }

std::string FlagNames(uint32_t flags) {
  std::string text;
  for (int bit = 0; bit < 32; ++bit) {
    // Example: flags 0xC000 give "PrefixA, PrefixAn".
    if ((flags >> bit) & 1u) {
      if (!text.empty()) text += ", ";
      text += kFlagNames[bit];
    }
  }
  return text;
}

}  // namespace kestrion
