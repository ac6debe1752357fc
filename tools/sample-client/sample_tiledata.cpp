// TILEDATA.MUL: names and flags for the sample's land tiles and statics. The land
// classes and the static catalogue are shared with sample_art.cpp, which draws them.
#include <string>

#include "sample.h"

namespace sample {

// Land classes by id: 0x00-0x3F grass, 0x40-0x6F dirt, 0x70-0x8F sand, 0x90-0xA7 rock,
// 0xA8-0xAB water, 0xAC-0xBF snow, 0xC0-0xFF cave floor, and the same cycle beyond.
const char* SampleLandName(int id) {
  const int c = id & 0xFF;
  if (c < 0x40) return "grass";
  if (c < 0x70) return "dirt";
  if (c < 0x90) return "sand";
  if (c < 0xA8) return "rock";
  if (c < 0xAC) return "water";
  if (c < 0xC0) return "snow";
  return "cave floor";
}

// The static catalogue, by static number mod 8 (sizes in sample_art.cpp).
const char* SampleStaticName(int number) {
  static const char* const names[8] = {"stone wall", "tree", "lantern", "apple", "rug", "crate", "small stone", ""};
  return names[number % 8];
}

namespace {

constexpr uint32_t kBackground = 0x1, kWall = 0x10, kImpassable = 0x40, kWet = 0x80, kSurface = 0x200,
                   kPrefixA = 0x4000, kPrefixAn = 0x8000, kFoliage = 0x20000, kContainer = 0x200000,
                   kLightSource = 0x800000;

uint32_t LandFlags(int id) {
  const std::string name = SampleLandName(id);
  if (name == "water") return kWet | kImpassable;
  if (name == "rock") return kImpassable;
  return 0;
}

uint32_t StaticFlags(int number) {
  static const uint32_t flags[8] = {kWall | kImpassable | kPrefixA, kFoliage | kImpassable | kPrefixA,
                                    kLightSource | kPrefixA,       kPrefixAn,
                                    kSurface | kBackground | kPrefixA, kContainer | kImpassable | kPrefixA,
                                    kPrefixA | kPrefixAn,          0};
  return flags[number % 8];
}

void WriteTileData(Client& client) {
  Bytes out;
  for (int group = 0; group < 512; ++group) {
    out.U32(0);  // group header
    for (int i = 0; i < 32; ++i) {
      const int id = group * 32 + i;
      const bool named = id < 0x100 || id == 0x3FFF;
      out.U32(named ? LandFlags(id) : 0);
      out.U16(named ? static_cast<uint16_t>(id) : 0);  // texture id
      out.Str(named ? SampleLandName(id) : "", 20);
    }
  }
  // Records for the first 1024 statics; the names of the drawn ones (sample_art.cpp
  // draws statics 0-319) carry their number so searches find one tile.
  for (int group = 0; group < 32; ++group) {
    out.U32(0);
    for (int i = 0; i < 32; ++i) {
      const int s = group * 32 + i;
      const bool drawn = s < 320;
      std::string name = drawn ? SampleStaticName(s) : "";
      if (!name.empty() && s >= 8) name.append(" ").append(std::to_string(s / 8));
      out.U32(drawn ? StaticFlags(s) : 0);
      out.U8(static_cast<uint8_t>(s % 50));            // weight
      out.U8(static_cast<uint8_t>(s % 7));             // quality
      out.U16(0);                                      // unknown
      out.U8(0);                                       // unknown1
      out.U8(static_cast<uint8_t>(1 + s % 3));         // quantity
      out.U16(static_cast<uint16_t>(s % 8 == 1 ? 0x3E8 + s : 0));  // anim id
      out.U8(0);                                       // unknown2
      out.U8(static_cast<uint8_t>(s % 16));            // hue
      out.U16(0);                                      // unknown3
      out.U8(static_cast<uint8_t>(s % 8 == 0 ? 20 : s % 8 == 1 ? 30 : 2));  // height
      out.Str(name, 20);
    }
  }
  client.WriteFile("TILEDATA.MUL", out.data);
  client.AddToSection("Files", "    <FILE>TILEDATA.MUL</FILE>\n");
}

const Writer writer{"tiledata", 20, WriteTileData};

}  // namespace

}  // namespace sample
