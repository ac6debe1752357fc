#pragma once

// A small map built in memory: cells, statics, patches and radar colours, turned into
// the nine files of a map and handed to a UOMap as streams or written to a folder.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "map/uo_map.h"
#include "platform/streams.h"
#include "support/temp_dir.h"

namespace kestrion::test {

struct StaticSpec {
  uint16_t id;
  uint8_t x, y;  // inside the block
  int8_t z;
};

class MapFixture {
 public:
  MapFixture(int width, int height) : width_(width), height_(height), map_(size_t(width) * height * kBlockBytes, 0) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Block(int x, int y) const { return (x / 8) * height_ + y / 8; }

  void SetCell(int x, int y, uint16_t tile, int8_t alt) { PutCell(&map_[size_t(Block(x, y)) * kBlockBytes], x, y, tile, alt); }
  void SetHeader(int block, uint32_t header) { Put32(&map_[size_t(block) * kBlockBytes], header); }
  // A static on cell (x, y) of the map.
  void AddStatic(int x, int y, uint16_t id, int8_t z) { statics_[Block(x, y)].push_back({id, uint8_t(x % 8), uint8_t(y % 8), z}); }
  void AddRawStatic(int block, StaticSpec s) { statics_[block].push_back(s); }
  // The map-dif record for a block: a copy of its base record with one cell changed.
  void PatchCell(int x, int y, uint16_t tile, int8_t alt) {
    const int block = Block(x, y);
    auto it = mapDif_.find(block);
    if (it == mapDif_.end())
      it = mapDif_.emplace(block, std::vector<uint8_t>(map_.begin() + size_t(block) * kBlockBytes,
                                                       map_.begin() + size_t(block + 1) * kBlockBytes)).first;
    PutCell(it->second.data(), x, y, tile, alt);
  }
  // The statics-dif records of a block (an empty list: the block has none).
  void PatchStatics(int block, std::vector<StaticSpec> records) { staDif_[block] = std::move(records); }
  void SetRadar(uint16_t tile, Color16 colour) { radar_[tile] = colour; }

  std::vector<uint8_t> MapBytes() const { return map_; }
  std::vector<uint8_t> IndexBytes() const { return IndexOf(statics_, width_ * height_).first; }
  std::vector<uint8_t> StaticsBytes() const { return IndexOf(statics_, width_ * height_).second; }
  std::vector<uint8_t> RadarBytes() const {
    Bytes b;
    int top = radar_.empty() ? -1 : radar_.rbegin()->first;
    for (int t = 0; t <= top; ++t) b.U16(radar_.count(t) ? radar_.at(t) : 0);
    return b;
  }
  std::vector<uint8_t> MapDifLocBytes() const {
    Bytes b;
    for (const auto& [block, rec] : mapDif_) b.I32(block);
    return b;
  }
  std::vector<uint8_t> MapDifBytes() const {
    Bytes b;
    for (const auto& [block, rec] : mapDif_) b.Raw(rec);
    return b;
  }
  std::vector<uint8_t> StaDifLocBytes() const {
    Bytes b;
    for (const auto& [block, recs] : staDif_) b.I32(block);
    return b;
  }
  std::vector<uint8_t> StaDifIndexBytes() const {
    std::map<int, std::vector<StaticSpec>> byPosition;
    int i = 0;
    for (const auto& [block, recs] : staDif_) byPosition[i++] = recs;
    return IndexOf(byPosition, int(staDif_.size())).first;
  }
  std::vector<uint8_t> StaDifBytes() const {
    std::map<int, std::vector<StaticSpec>> byPosition;
    int i = 0;
    for (const auto& [block, recs] : staDif_) byPosition[i++] = recs;
    return IndexOf(byPosition, int(staDif_.size())).second;
  }

  std::vector<uint8_t> FileBytes(MapFile which) const {
    switch (which) {
      case MapFile::Map: return MapBytes();
      case MapFile::StaticsIndex: return IndexBytes();
      case MapFile::Statics: return StaticsBytes();
      case MapFile::Radar: return RadarBytes();
      case MapFile::MapDifLoc: return MapDifLocBytes();
      case MapFile::MapDif: return MapDifBytes();
      case MapFile::StaDifLoc: return StaDifLocBytes();
      case MapFile::StaDif: return StaDifIndexBytes();
      case MapFile::StaticsDif: return StaDifBytes();
    }
    return {};
  }

  // Gives every file to the map as a memory stream and sets the area; patch files only
  // when withPatches.
  void Install(UOMap& map, bool withPatches = true) const {
    for (int i = 0; i < kMapFileCount; ++i) {
      auto which = static_cast<MapFile>(i);
      if (!withPatches && i >= static_cast<int>(MapFile::MapDifLoc)) continue;
      map.Attach(which, std::make_unique<MemoryStream>(FileBytes(which)));
    }
    map.SetMapArea({0, 0, width_, height_});
  }

  static const char* FileName(MapFile which) {
    static const char* names[] = {"MAP0.MUL",   "STAIDX0.MUL", "STATICS0.MUL", "RADARCOL.MUL", "MAPDIFL0.MUL",
                                  "MAPDIF0.MUL", "STADIFL0.MUL", "STADIFI0.MUL", "STADIF0.MUL"};
    return names[static_cast<int>(which)];
  }
  void WriteTo(const TempDir& dir) const {
    for (int i = 0; i < kMapFileCount; ++i) dir.Write(FileName(MapFile(i)), FileBytes(MapFile(i)));
  }

 private:
  static void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
  }
  static void PutCell(uint8_t* record, int x, int y, uint16_t tile, int8_t alt) {
    uint8_t* p = record + 4 + 3 * ((y % 8) * 8 + x % 8);
    p[0] = uint8_t(tile);
    p[1] = uint8_t(tile >> 8);
    p[2] = uint8_t(alt);
  }
  // An index with one entry per key 0..count-1 and the records file it points into.
  static std::pair<std::vector<uint8_t>, std::vector<uint8_t>> IndexOf(const std::map<int, std::vector<StaticSpec>>& lists,
                                                                       int count) {
    Bytes index, records;
    for (int n = 0; n < count; ++n) {
      auto it = lists.find(n);
      if (it == lists.end() || it->second.empty()) {
        index.I32(-1).I32(0).I32(0);  // offset, length (none), extra
        continue;
      }
      index.I32(int32_t(records.Size())).I32(int32_t(it->second.size() * kStaticBytes)).I32(0);
      for (const StaticSpec& s : it->second) records.U16(s.id).U8(s.x).U8(s.y).U8(uint8_t(s.z)).U16(0);
    }
    return {index.Get(), records.Get()};
  }

  int width_, height_;
  std::vector<uint8_t> map_;
  std::map<int, std::vector<StaticSpec>> statics_;
  std::map<int, std::vector<uint8_t>> mapDif_;
  std::map<int, std::vector<StaticSpec>> staDif_;
  std::map<int, Color16> radar_;
};

}  // namespace kestrion::test
