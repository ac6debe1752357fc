// HUES.MUL: 64 groups of eight named hues, each a ramp from dark to light of one tint,
// so recoloured greys show clearly.
#include <algorithm>
#include <iterator>
#include <string>

#include "sample.h"

namespace sample {

namespace {

struct Tint {
  const char* name;
  int r, g, b;  // the lightest colour, 0-31 each
};

const Tint kTints[] = {
    {"Crimson", 31, 4, 6},  {"Forest", 6, 26, 8},   {"Ocean", 4, 12, 31},  {"Gold", 31, 26, 6},
    {"Violet", 22, 8, 30},  {"Teal", 4, 26, 24},    {"Ash", 24, 24, 24},   {"Rust", 28, 14, 4},
    {"Rose", 31, 18, 22},   {"Moss", 16, 22, 6},    {"Sky", 16, 24, 31},   {"Amber", 31, 20, 2},
};

void WriteHues(Client& client) {
  Bytes out;
  Random random(0x48554553);
  for (int group = 0; group < 64; ++group) {
    out.U32(static_cast<uint32_t>(group));  // group header
    for (int entry = 0; entry < 8; ++entry) {
      const int h = group * 8 + entry;
      const Tint& tint = kTints[h % std::size(kTints)];
      const int variant = h / static_cast<int>(std::size(kTints));
      for (int g = 0; g < 32; ++g) {
        // Grey level g becomes the tint at brightness g/31, slightly varied per hue.
        auto channel = [&](int top) { return std::min(31, (top * g) / 31 + (variant % 3)); };
        out.U16(static_cast<uint16_t>(channel(tint.r) << 10 | channel(tint.g) << 5 | channel(tint.b)));
      }
      out.U16(static_cast<uint16_t>(random.Below(0x10000)));  // spare word 1
      out.U16(0);                                            // spare word 2
      // Hue 0 has no name, as in the game's own file; hue 7 fills all 20 characters.
      std::string name = h == 0 ? "" : h == 7 ? "Twenty Characters Ok" : std::string(tint.name) + " " + std::to_string(variant + 1);
      out.Str(name, 20);
    }
  }
  client.WriteFile("HUES.MUL", out.data);
  client.AddToSection("Files", "    <FILE>HUES.MUL</FILE>\n");
}

const Writer writer{"hues", 10, WriteHues};

}  // namespace

}  // namespace sample
