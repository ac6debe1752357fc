// Decodes arbitrary bytes as an art entry into small pictures at varied positions, and
// as an index and data file pair through the art cache.
#include <cstdint>
#include <cstring>
#include <span>

#include "graphics/art.h"
#include "graphics/art_cache.h"
#include "platform/error.h"
#include "platform/streams.h"

using namespace kestrion;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  // Control bytes: picture width and height (0-63), and the signed place of the entry.
  const int width = data[0] & 63, height = data[1] & 63;
  const int x = static_cast<int8_t>(data[2]), y = static_cast<int8_t>(data[3]);
  std::span<const uint8_t> entry(data + 4, size - 4);

  Picture picture(width, height);
  const ArtInfo info = GetArtInfo(entry);
  if (info.kind == ArtKind::Static && (info.width >= 1024 || info.height >= 1024)) __builtin_trap();
  DrawArt(entry, picture, x, y);
  DrawLand(entry, picture, x, y);
  DrawStatic(entry, picture, x, y);

  // The same bytes as ARTIDX.MUL (first half) and ART.MUL (second half).
  const size_t half = entry.size() / 2;
  MemoryStream index(std::vector<uint8_t>(entry.begin(), entry.begin() + half));
  MemoryStream file(std::vector<uint8_t>(entry.begin() + half, entry.end()));
  TArtCacheIndex cache(index, file);
  for (int32_t id = 0; id < 4; ++id) {
    try {
      uint16_t w, h;
      ArtKind kind;
      cache.GetArtInfo(id, w, h, kind);
      cache.DrawArt(id, picture, x, y);
    } catch (const Error&) {
    }
  }
  return 0;
}
