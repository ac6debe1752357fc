// Reads names and records of arbitrary tile numbers from arbitrary tile data bytes.
#include <cstdint>

#include "graphics/tiledata.h"
#include "platform/streams.h"

using namespace kestrion;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const int32_t tile = static_cast<int32_t>(LoadLE32(data));
  MemoryStream stream(std::vector<uint8_t>(data + 4, data + size));
  // Small tile numbers reach the records inside a small input.
  for (int32_t n : {tile, tile & 0xFF, 0x4000 + (tile & 0x3F), tile & 0xFFFF}) {
    const std::string name = GetTileName(stream, n, "Unlabeled");
    if (name.empty() || name.size() > 20) __builtin_trap();
    const LandTileData land = ReadLandTileData(stream, n);
    const StaticTileData st = ReadStaticTileData(stream, n);
    if (land.Name().size() > 20 || st.Name().size() > 20) __builtin_trap();
    FlagNames(land.flags ^ st.flags);
  }
  return 0;
}
