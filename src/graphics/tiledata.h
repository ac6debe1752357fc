#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kestrion {

class Stream;

// Flags of a land tile or static, one per bit.
enum TileFlag : uint32_t {
  kFlagPrefixA = 0x4000,
  kFlagPrefixAn = 0x8000,
};

// "TILEDATA.MUL": 512 land groups of 836 bytes (4-byte header, 32 records of 26 bytes),
// then static groups of 1188 bytes (4-byte header, 32 records of 37 bytes).
constexpr int64_t kStaticTileDataStart = 428032;

struct LandTileData {
  uint32_t flags = 0;
  uint16_t textureId = 0;
  std::array<uint8_t, 20> name{};
  // Up to the first zero byte, at most 20 characters, not trimmed.
  std::string Name() const;
};

struct StaticTileData {
  uint32_t flags = 0;
  uint8_t weight = 0;
  uint8_t quality = 0;
  uint16_t unknown = 0;
  uint8_t unknown1 = 0;
  uint8_t quantity = 0;
  uint16_t animId = 0;
  uint8_t unknown2 = 0;
  uint8_t hue = 0;
  uint16_t unknown3 = 0;
  uint8_t height = 0;
  std::array<uint8_t, 20> name{};
  std::string Name() const;
};

// File positions of records and names. Land tile numbers 0-0x3FFF; static numbers are
// tile numbers minus 0x4000.
int64_t LandRecordOffset(int32_t landNumber);
int64_t StaticRecordOffset(int32_t staticNumber);
// Where the 20 name bytes of a tile number (land or static id) lie; -1 for tile numbers
// that have no name (negative, or 0x8000 and up).
int64_t TileNameOffset(int32_t tileNumber);

// Cuts a stored 20-byte name at its first zero byte.
std::string StoredName(const uint8_t* bytes, size_t size = 20);
// Removes leading and trailing characters with codes of 32 or less.
std::string TrimName(const std::string& name);

// The tile's trimmed name, or defaultName when it has none or it is empty. The path
// form opens the file for this one call ("Cannot open file %s").
std::string GetTileName(const std::string& tileDataPath, int32_t tileNumber, const std::string& defaultName);
std::string GetTileName(Stream& tileData, int32_t tileNumber, const std::string& defaultName);

// One record; bytes beyond the end of the file read as zero.
LandTileData ReadLandTileData(const std::string& tileDataPath, int32_t tileNumber);
LandTileData ReadLandTileData(Stream& tileData, int32_t tileNumber);
// The record of static tileNumber - 0x4000 (also for character tests, 0x8000 and up).
StaticTileData ReadStaticTileData(const std::string& tileDataPath, int32_t tileNumber);
StaticTileData ReadStaticTileData(Stream& tileData, int32_t tileNumber);

// The names of the set bits from bit 0 to 31, joined by ", ".
std::string FlagNames(uint32_t flags);
const char* FlagName(int bit);

}  // namespace kestrion
