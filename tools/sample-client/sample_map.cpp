// The maps: "Default", 64 x 64 blocks of hills, a lake and a coast, roads, a town of
// walled houses, forests, map-dif and statics-dif patches over the town and the lake;
// "Islands", 32 x 32 blocks of sea with three islands and no patch files on disk.
// RADARCOL.MUL gives a colour to every land tile and static the maps use.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "sample.h"

namespace sample {

namespace {

using Color16 = uint16_t;

// Land ids by class, as sample_tiledata.cpp names them.
constexpr int kGrass = 0x03, kDirt = 0x40, kSand = 0x70, kRock = 0x90, kWater = 0xA8, kSnow = 0xAC;
// Static numbers from the catalogue (number mod 8: 0 wall, 1 tree, 2 lantern, 4 rug,
// 5 crate, 6 small stone), and the static water tiles 0x1796..0x17B2.
constexpr int kWall = 0x00, kTree = 0x01, kLantern = 0x02, kRug = 0x04, kCrate = 0x05, kStone = 0x06;
constexpr int kStaticWater = 0x1796;

struct Static {
  uint16_t id;
  int8_t z;
};

// One map being built: land cells, statics per cell, patches per block.
class MapBuilder {
 public:
  MapBuilder(int width, int height) : width_(width), height_(height), tile_(size_t(width) * height * 64), alt_(tile_.size()), statics_(tile_.size()) {}
  int Cells() const { return width_ * 8; }
  int Rows() const { return height_ * 8; }
  size_t Cell(int x, int y) const { return (size_t(x / 8) * height_ + y / 8) * 64 + (y % 8) * 8 + x % 8; }
  int Block(int x, int y) const { return (x / 8) * height_ + y / 8; }
  void SetLand(int x, int y, int tile, int alt) {
    tile_[Cell(x, y)] = uint16_t(tile);
    alt_[Cell(x, y)] = int8_t(std::clamp(alt, -128, 127));
  }
  int Alt(int x, int y) const { return alt_[Cell(x, y)]; }
  int Tile(int x, int y) const { return tile_[Cell(x, y)]; }
  void AddStatic(int x, int y, int id, int z) { statics_[Cell(x, y)].push_back({uint16_t(id), int8_t(std::clamp(z, -128, 127))}); }
  std::vector<Static>& StaticsAt(int x, int y) { return statics_[Cell(x, y)]; }

  std::vector<uint8_t> BlockRecord(int block, uint32_t header) const {
    Bytes b;
    b.U32(header);
    for (int k = 0; k < 64; ++k) b.U16(tile_[size_t(block) * 64 + k]).U8(uint8_t(alt_[size_t(block) * 64 + k]));
    return b.data;
  }
  // The block's static records, in cell order.
  std::vector<uint8_t> BlockStatics(int block) const {
    Bytes b;
    for (int k = 0; k < 64; ++k)
      for (const Static& s : statics_[size_t(block) * 64 + k]) b.U16(s.id).U8(uint8_t(k % 8)).U8(uint8_t(k / 8)).U8(uint8_t(s.z)).U16(0);
    return b.data;
  }
  void Write(Client& client, const std::string& number) const {
    Bytes map, index, statics;
    for (int block = 0; block < width_ * height_; ++block) {
      map.Raw(BlockRecord(block, uint32_t(0x10000 + block)));
      const std::vector<uint8_t> records = BlockStatics(block);
      index.I32(records.empty() ? -1 : int32_t(statics.data.size())).I32(int32_t(records.size())).I32(0);
      statics.Raw(records);
    }
    client.WriteFile("MAP" + number + ".MUL", map.data);
    client.WriteFile("STAIDX" + number + ".MUL", index.data);
    client.WriteFile("STATICS" + number + ".MUL", statics.data);
  }

 private:
  int width_, height_;
  std::vector<uint16_t> tile_;
  std::vector<int8_t> alt_;
  std::vector<std::vector<Static>> statics_;
};

int Distance(int x0, int y0, int x1, int y1) { return std::abs(x0 - x1) + std::abs(y0 - y1); }

// Ground for a height: water below 0, a sand shore, grass, then rock and snow.
int LandFor(int h, Random& rnd) {
  if (h < 0) return kWater + rnd.Below(4);
  if (h < 3) return kSand + rnd.Below(8);
  if (h < 40) return kGrass + rnd.Below(4);
  if (h < 55) return kRock + rnd.Below(8);
  return kSnow + rnd.Below(4);
}

void House(MapBuilder& m, int x0, int y0, int w, int h, Random& rnd) {
  const int z = m.Alt(x0, y0);
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      m.SetLand(x, y, kDirt + 2, z);
      m.StaticsAt(x, y).clear();
      const bool edge = x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1;
      const bool door = y == y0 + h - 1 && x == x0 + w / 2;
      if (edge && !door) m.AddStatic(x, y, kWall + 8 * rnd.Below(4), z);
      else m.AddStatic(x, y, kRug + 8 * rnd.Below(4), z);
    }
  m.AddStatic(x0 + 1, y0 + 1, kCrate, z + 1);
  m.AddStatic(x0 + w - 2, y0 + 1, kLantern, z + 3);
}

MapBuilder BuildDefault(Random& rnd) {
  MapBuilder m(64, 64);
  for (int y = 0; y < m.Rows(); ++y)
    for (int x = 0; x < m.Cells(); ++x) {
      // Two hills, a lake around (360, 120) and the sea along the south edge.
      int h = 20;
      h += std::max(0, 60 - Distance(x, y, 120, 380) / 3);
      h += std::max(0, 45 - Distance(x, y, 420, 330) / 4);
      h -= std::max(0, 40 - Distance(x, y, 360, 120) / 3);
      h -= std::max(0, y - 450);
      h += rnd.Below(3);
      m.SetLand(x, y, LandFor(h, rnd), h < 0 ? -5 : h);
    }
  // Roads: one east-west, one north-south, dirt over whatever land they cross on dry land.
  for (int i = 0; i < 512; ++i)
    for (int w = 0; w < 3; ++w) {
      if (m.Alt(i, 250 + w) >= 0 && m.Tile(i, 250 + w) < kWater) m.SetLand(i, 250 + w, kDirt + rnd.Below(8), m.Alt(i, 250 + w));
      if (m.Alt(200 + w, i) >= 0 && m.Tile(200 + w, i) < kWater) m.SetLand(200 + w, i, kDirt + rnd.Below(8), m.Alt(200 + w, i));
    }
  // Forests on the grass away from the roads and the town.
  for (int y = 0; y < m.Rows(); ++y)
    for (int x = 0; x < m.Cells(); ++x) {
      const int tile = m.Tile(x, y);
      const bool grass = tile < 0x40;
      const bool forest = (x / 40 + y / 56) % 3 == 0;
      if (grass && rnd.Below(forest ? 4 : 40) == 0) m.AddStatic(x, y, kTree + 8 * rnd.Below(6), m.Alt(x, y));
      else if (tile >= kRock && tile < kWater && rnd.Below(12) == 0) m.AddStatic(x, y, kStone, m.Alt(x, y));
    }
  // Reeds and shallow water as static water along the lake's east shore.
  for (int y = 60; y < 180; ++y)
    for (int x = 400; x < 420; ++x)
      if (m.Tile(x, y) >= kWater && m.Tile(x, y) < kWater + 4) m.AddStatic(x, y, kStaticWater + rnd.Below(29), -3);
  // The town: houses on both sides of the east-west road.
  for (int i = 0; i < 8; ++i) {
    House(m, 216 + i * 14, 236, 10, 10, rnd);
    House(m, 216 + i * 14, 256, 10, 8, rnd);
  }
  return m;
}

MapBuilder BuildIslands(Random& rnd) {
  MapBuilder m(32, 32);
  const int centres[3][3] = {{70, 60, 40}, {180, 150, 55}, {60, 200, 30}};
  for (int y = 0; y < m.Rows(); ++y)
    for (int x = 0; x < m.Cells(); ++x) {
      int h = -10;
      for (const auto& c : centres) h = std::max(h, c[2] - Distance(x, y, c[0], c[1]));
      m.SetLand(x, y, LandFor(h, rnd), h < 0 ? -5 : h);
      if (h >= 3 && h < 40 && rnd.Below(6) == 0) m.AddStatic(x, y, kTree + 8 * rnd.Below(4), h);
    }
  House(m, 176, 140, 8, 6, rnd);
  return m;
}

// Patches over "Default": a paved square in the town and a drained corner of the lake
// (map-dif), a cleared forest block, a new pier of crates and the square's lanterns
// (statics-dif), and one block whose statics are all removed.
void WritePatches(Client& client, MapBuilder& base, Random& rnd) {
  MapBuilder& m = base;
  std::map<int, std::vector<uint8_t>> mapDif;
  auto patchBlock = [&](int bx, int by, int tile, int alt) {
    const int block = bx * 64 + by;
    std::vector<uint8_t> record = m.BlockRecord(block, uint32_t(0x20000 + block));
    for (int k = 0; k < 64; ++k) {
      record[4 + 3 * k] = uint8_t(tile + rnd.Below(4));
      record[5 + 3 * k] = 0;
      record[6 + 3 * k] = uint8_t(int8_t(alt));
    }
    mapDif[block] = record;
  };
  patchBlock(30, 31, kSand, 20);
  patchBlock(31, 31, kSand, 20);
  patchBlock(44, 14, kGrass, 2);
  patchBlock(45, 14, kGrass, 2);

  std::map<int, std::vector<uint8_t>> staDif;
  auto record = [](Bytes& b, int id, int x, int y, int z) { b.U16(uint16_t(id)).U8(uint8_t(x)).U8(uint8_t(y)).U8(uint8_t(int8_t(z))).U16(0); };
  {
    Bytes b;  // the square's lanterns
    for (int i = 0; i < 4; ++i) record(b, kLantern, 1 + 2 * i, 4, 23);
    staDif[30 * 64 + 31] = b.data;
  }
  {
    Bytes b;  // a pier of crates into the lake
    for (int x = 0; x < 8; ++x) record(b, kCrate + 8 * (x % 3), x, 3, -2);
    staDif[46 * 64 + 15] = b.data;
  }
  staDif[10 * 64 + 10] = {};  // a forest block cleared
  {
    Bytes b;  // the drained corner gets reeds
    for (int i = 0; i < 6; ++i) record(b, kTree, rnd.Below(8), rnd.Below(8), 2);
    staDif[44 * 64 + 14] = b.data;
  }

  Bytes mapDifL, mapDifFile, staDifL, staDifI, staDifFile;
  // The location lists are written out of order, one block twice (its later record wins).
  std::vector<int> order;
  for (const auto& [block, rec] : mapDif) order.push_back(block);
  std::reverse(order.begin(), order.end());
  {
    std::vector<uint8_t> superseded = mapDif[order.back()];
    for (int k = 0; k < 64; ++k) superseded[4 + 3 * k] = uint8_t(kRock);
    mapDifL.I32(order.back());
    mapDifFile.Raw(superseded);
  }
  for (int block : order) {
    mapDifL.I32(block);
    mapDifFile.Raw(mapDif[block]);
  }
  for (const auto& [block, recs] : staDif) {
    staDifL.I32(block);
    staDifI.I32(recs.empty() ? -1 : int32_t(staDifFile.data.size())).I32(int32_t(recs.size())).I32(0);
    staDifFile.Raw(recs);
  }
  client.WriteFile("MAPDIFL0.MUL", mapDifL.data);
  client.WriteFile("MAPDIF0.MUL", mapDifFile.data);
  client.WriteFile("STADIFL0.MUL", staDifL.data);
  client.WriteFile("STADIFI0.MUL", staDifI.data);
  client.WriteFile("STADIF0.MUL", staDifFile.data);
}

Color16 Rgb(int r, int g, int b) { return Color16(std::clamp(r, 0, 31) << 10 | std::clamp(g, 0, 31) << 5 | std::clamp(b, 0, 31)); }

std::vector<uint8_t> RadarColours(Random& rnd) {
  std::vector<Color16> colours(0x4000 + 0x1800, 0);
  for (int id = 0; id < 0x100; ++id) {
    const int v = rnd.Below(3);
    const int c = id & 0xFF;
    Color16 colour = c < 0x40 ? Rgb(4 + v, 14 + v, 3) : c < 0x70 ? Rgb(16 + v, 11 + v, 6) : c < 0x90 ? Rgb(27, 25 - v, 16)
                   : c < 0xA8 ? Rgb(14 + v, 13 + v, 12 + v) : c < 0xAC ? Rgb(2, 6 + v, 18 + v) : c < 0xC0 ? Rgb(29 + v, 29 + v, 31)
                   : Rgb(8, 7, 7);
    colours[id] = colour;
  }
  for (int s = 0; s < 320; ++s) {
    static const Color16 catalogue[8] = {Rgb(20, 18, 15), Rgb(1, 9, 1), Rgb(31, 28, 8), Rgb(26, 4, 3),
                                         Rgb(20, 10, 6), Rgb(19, 12, 5), Rgb(17, 17, 17), Rgb(0, 0, 0)};
    colours[0x4000 + s] = catalogue[s % 8];
  }
  for (int s = 0x1796; s <= 0x17B2; ++s) colours[0x4000 + s] = Rgb(3, 9 + s % 3, 21);
  Bytes b;
  for (Color16 c : colours) b.U16(c);
  return b.data;
}

void WriteMaps(Client& client) {
  Random rnd(0x4D415053);
  MapBuilder felucca = BuildDefault(rnd);
  felucca.Write(client, "0");
  WritePatches(client, felucca, rnd);
  BuildIslands(rnd).Write(client, "1");
  client.WriteFile("RADARCOL.MUL", RadarColours(rnd));

  std::string files = "    <FILE>RADARCOL.MUL</FILE>\n";
  for (const char* name : {"MAP0.MUL", "STAIDX0.MUL", "STATICS0.MUL", "MAP1.MUL", "STAIDX1.MUL", "STATICS1.MUL"})
    files += std::string("    <FILE>") + name + "</FILE>\n";
  for (const char* name : {"MAPDIFL0.MUL", "MAPDIF0.MUL", "STADIFL0.MUL", "STADIFI0.MUL", "STADIF0.MUL", "MAPDIFL1.MUL",
                           "MAPDIF1.MUL", "STADIFL1.MUL", "STADIFI1.MUL", "STADIF1.MUL"})
    files += std::string("    <FILE vital=\"false\">") + name + "</FILE>\n";
  client.AddToSection("Files", files);

  auto map = [](const std::string& name, const std::string& n, const std::string& area,
                const std::vector<std::pair<std::string, std::string>>& views) {
    std::string xml = "    <Map>\n      <Name>" + name + "</Name>\n";
    xml += "      <Map_File>MAP" + n + ".MUL</Map_File>\n      <StaIdx_File>STAIDX" + n + ".MUL</StaIdx_File>\n";
    xml += "      <Statics_File>STATICS" + n + ".MUL</Statics_File>\n";
    xml += "      <MapDifLoc_File>MAPDIFL" + n + ".MUL</MapDifLoc_File>\n      <MapDif_File>MAPDIF" + n + ".MUL</MapDif_File>\n";
    xml += "      <StaDifLoc_File>STADIFL" + n + ".MUL</StaDifLoc_File>\n      <StaDif_File>STADIFI" + n + ".MUL</StaDif_File>\n";
    xml += "      <StaticsDif_File>STADIF" + n + ".MUL</StaticsDif_File>\n";
    xml += "      <Area>" + area + "</Area>\n";
    for (const auto& [view, rect] : views)
      xml += "      <View>\n        <Name>" + view + "</Name>\n        <Area>" + rect + "</Area>\n      </View>\n";
    return xml + "    </Map>\n";
  };
  client.AddToSection("Maps", map("Default", "0", "0,0,64,64",
                                  {{"Whole Map", "0,0,64,64"}, {"Town", "25,27,20,10"}, {"Lake", "38,6,16,16"},
                                   {"Mountain", "6,38,20,20"}}));
  client.AddToSection("Maps", map("Islands", "1", "0,0,32,32", {{"Whole Map", "0,0,32,32"}, {"Harbour", "19,15,8,8"}}));
}

const Writer writer{"map", 40, WriteMaps};

}  // namespace

}  // namespace sample
