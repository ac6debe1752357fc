#pragma once

#include <cstdint>

namespace kestrion {

// Map files are grids of 8 x 8 cell blocks numbered column by column:
// block = bx * H + by, cell k = (y mod 8) * 8 + (x mod 8).
constexpr int kBlockCells = 64;
// A block record: 4-byte header, then per cell a 2-byte tile id and a signed altitude.
constexpr int kBlockBytes = 196;
// A statics index entry: offset, length in bytes, an unused extra value.
constexpr int kIndexEntryBytes = 12;
// A static record: id, x and y inside the block, signed z, an unused value.
constexpr int kStaticBytes = 7;
// Records of one block beyond this count are ignored.
constexpr int kMaxBlockStatics = 1024;
// Radar colours: one Color16 per tile value (land ids, then static ids + 0x4000).
constexpr int kRadarColourCount = 65536;
constexpr int kRadarFileBytes = 2 * kRadarColourCount;
constexpr uint16_t kStaticTileOffset = 0x4000;

enum class TMapZoom { zm1x1, zm1x8 };

// Drawing flags, bits 0..3.
using TMapFlags = uint8_t;
constexpr TMapFlags flXRay = 1 << 0;
constexpr TMapFlags flStatics = 1 << 1;
constexpr TMapFlags flNulWater = 1 << 2;
constexpr TMapFlags flPatch = 1 << 3;
constexpr TMapFlags kDefaultMapFlags = flStatics | flPatch;

enum class TMapAlt { asNormal, asNormalWithAlt, asAltitude };

// A named view, or the map's own area record: first block column and row, and the
// size in blocks.
struct TMapViewArea {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  bool operator==(const TMapViewArea&) const = default;
};

// A rectangle in map pixels of a zoom; right and bottom are exclusive.
struct MapRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  bool operator==(const MapRect&) const = default;
};

// One static record as stored.
struct StaticRecord {
  uint16_t id = 0;  // static tile id, without the 0x4000 of art numbers
  uint8_t x = 0;
  uint8_t y = 0;
  int8_t z = 0;
  uint16_t extra = 0;
  bool operator==(const StaticRecord&) const = default;
};

}  // namespace kestrion
