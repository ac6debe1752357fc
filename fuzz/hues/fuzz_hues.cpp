// Reads arbitrary bytes as a hue file and touches every hue's name and colours.
#include <cstdint>

#include "graphics/colors.h"
#include "graphics/hues.h"
#include "platform/streams.h"

using namespace kestrion;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryStream stream(std::vector<uint8_t>(data, data + size));
  const auto groups = ReadHueGroups(stream);
  // The check requires one group for each whole HueGroup::kSize bytes of input.
  if (groups.size() != size / HueGroup::kSize) __builtin_trap();
  unsigned sum = 0;
  // Runs from -1 to HueCount inclusive, so numbers outside the hues are tried too; a null result
  // is skipped.
  for (int32_t h = -1; h <= HueCount(groups); ++h) {
    const HueEntry* hue = HueByNumber(groups, h);
    if (!hue) continue;
    if (hue->Name().size() > 20) __builtin_trap();
    for (Color16 c : hue->colors) sum += GreyLevel(c) + (Color16ToColor(c) & 1);
  }
  if (sum > 32u * 31u * static_cast<unsigned>(HueCount(groups))) __builtin_trap();
  return 0;
}
