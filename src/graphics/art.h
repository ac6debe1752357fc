#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/picture.h"

namespace kestrion {

class TIndexedData;

// What an art entry is, told from its bytes (never from its id).
enum class ArtKind : uint8_t { None = 0, Land = 1, Static = 2 };

struct ArtInfo {
  uint16_t width = 0;
  uint16_t height = 0;
  ArtKind kind = ArtKind::None;
};

// Art id groups: land tiles, statics, character tests.
constexpr int32_t kStaticArtBase = 0x4000;
constexpr int32_t kCharacterArtBase = 0x8000;

// Land tiles are 44 x 44 diamonds of 1012 colour words.
constexpr int kLandSize = 44;
constexpr size_t kLandBytes = 2024;
// A static of this size or more in either direction is not a drawable picture.
constexpr int kMaxStaticSize = 1024;
// The row table of a static holds at most this many rows; taller statics draw nothing.
constexpr int kMaxStaticRows = 2560;
// A run longer than this ends the whole decode.
constexpr int kMaxStaticRun = 5120;

// Classifies an entry's bytes. The first four bytes as a signed number h: h = 0 or
// h > 65535 is a land tile; otherwise a static whose width and height follow. Entries
// too short to hold what their kind needs (fewer than 4 bytes; a static without its
// size) are kind none.
ArtInfo GetArtInfo(std::span<const uint8_t> entry);
// With no data object the outputs are left as they were (and false is returned).
bool GetArtInfo(TIndexedData* data, uint16_t& width, uint16_t& height, ArtKind& kind);

// Draws the entry with its top-left corner at (x, y) of a 15-bit picture; kind none
// draws nothing. Pixels outside the picture are never written, bytes outside the entry
// never read: a short entry draws what it holds.
void DrawArt(std::span<const uint8_t> entry, Picture& picture, int x, int y);
void DrawArt(TIndexedData* data, Picture& picture, int x, int y);

// The two decoders, each given the entry's bytes from its first byte.
void DrawLand(std::span<const uint8_t> entry, Picture& picture, int x, int y);
void DrawStatic(std::span<const uint8_t> entry, Picture& picture, int x, int y);

}  // namespace kestrion
