#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "map/location_list.h"
#include "map/map_types.h"
#include "platform/picture.h"

namespace kestrion {

class Stream;

// The files of one map. The map, statics and patch files stay open and are read on
// demand; the statics index and the radar colours are read whole when assigned, the
// location lists built when assigned.
enum class MapFile {
  Map,
  StaticsIndex,
  Statics,
  Radar,
  MapDifLoc,
  MapDif,
  StaDifLoc,
  StaDif,      // the statics-dif index
  StaticsDif,  // the statics-dif records
};
constexpr int kMapFileCount = 9;

// A block record's content decoded: 64 tile values and signed altitudes in cell order.
struct MapCells {
  uint32_t header = 0;
  std::array<uint16_t, kBlockCells> tile{};
  std::array<int8_t, kBlockCells> alt{};
};

// Decodes a 196-byte block record.
void DecodeBlock(const uint8_t* record, MapCells& cells);

// The map component without its window: the data side (files, patches, views, the
// lookups of the point report) and the drawing properties the window paints with.
// Reads never modify the files and never go beyond their bytes: whatever lies past the
// end of a file reads as zero (cells of tile 0 at altitude 0, no statics).
class UOMap {
 public:
  // What a change of the drawing properties asks of the window.
  enum class Change { Zoom, Repaint, View };

  UOMap();
  ~UOMap();
  UOMap(const UOMap&) = delete;
  UOMap& operator=(const UOMap&) = delete;

  // Assigning a path closes the file of that kind, opens the path when a file exists
  // there (without a message otherwise) and stores the path.
  void SetMapPath(const std::string& path) { SetPath(MapFile::Map, path); }
  void SetStaticsIndexPath(const std::string& path) { SetPath(MapFile::StaticsIndex, path); }
  void SetStaticsPath(const std::string& path) { SetPath(MapFile::Statics, path); }
  void SetRadarPath(const std::string& path) { SetPath(MapFile::Radar, path); }
  void SetMapDifLocPath(const std::string& path) { SetPath(MapFile::MapDifLoc, path); }
  void SetMapDifPath(const std::string& path) { SetPath(MapFile::MapDif, path); }
  void SetStaDifLocPath(const std::string& path) { SetPath(MapFile::StaDifLoc, path); }
  void SetStaDifPath(const std::string& path) { SetPath(MapFile::StaDif, path); }
  void SetStaticsDifPath(const std::string& path) { SetPath(MapFile::StaticsDif, path); }
  void SetPath(MapFile which, const std::string& path);
  const std::string& Path(MapFile which) const { return paths_[static_cast<int>(which)]; }
  const std::string& MapPath() const { return Path(MapFile::Map); }
  const std::string& StaticsIndexPath() const { return Path(MapFile::StaticsIndex); }
  const std::string& StaticsPath() const { return Path(MapFile::Statics); }
  const std::string& RadarPath() const { return Path(MapFile::Radar); }

  // Gives the component a file's content as an open stream (null: absent), as the path
  // setters do once they opened the file. For tests and fuzzing without files on disk.
  void Attach(MapFile which, std::unique_ptr<Stream> stream);
  bool HasFile(MapFile which) const;

  bool IsReady() const;

  void SetMapArea(const TMapViewArea& area) { area_ = area; }
  const TMapViewArea& MapArea() const { return area_; }
  // Width and height in blocks must be positive, and the block count must fit the
  // 32-bit block numbers of the files; raises an Error otherwise.
  void CheckArea() const;
  int64_t BlockNumberAt(int64_t x, int64_t y) const;

  // A copy of the map file's record (zeros where the file ends).
  std::array<uint8_t, kBlockBytes> ReadBlock(int64_t block);
  // The map-dif record replacing the block, if any.
  bool ReadPatchedBlock(int64_t block, std::array<uint8_t, kBlockBytes>& record);
  void GetStaticsAt(int64_t x, int64_t y, std::vector<StaticRecord>& list);
  void GetPatchedStaticsAt(int64_t x, int64_t y, std::vector<StaticRecord>& list);

  const std::array<Color16, kRadarColourCount>& RadarColours() const { return radar_; }
  bool RadarLoaded() const { return radarLoaded_; }
  const std::vector<uint8_t>& StaticsIndex() const { return staticsIndex_; }
  bool StaticsIndexLoaded() const { return staticsIndexLoaded_; }
  // Null while the location list file is not open.
  const std::vector<TBlockLocation>* MapDifList() const { return mapDifList_.get(); }
  const std::vector<TBlockLocation>* StaDifList() const { return staDifList_.get(); }

  // Views, in the order added.
  struct View {
    std::string name;
    TMapViewArea area;
  };
  void ClearViews();
  void AddView(const std::string& name, const TMapViewArea& area) { views_.push_back({name, area}); }
  const std::vector<View>& Views() const { return views_; }
  // "List index out of bounds (%d)" outside the list.
  void SelectView(int32_t index);
  int32_t CurrentViewIndex() const { return currentView_; }
  const View* CurrentView() const;
  // A view's rectangle in map pixels of a zoom.
  static MapRect ViewBounds(const TMapViewArea& area, TMapZoom zoom);
  // The current view's rectangle in the current zoom (empty without a view).
  MapRect SurfaceBounds() const;

  // Drawing properties; a change calls onChange.
  TMapZoom Zoom() const { return zoom_; }
  void SetZoom(TMapZoom zoom);
  TMapFlags Flags() const { return flags_; }
  void SetFlags(TMapFlags flags);
  TMapAlt AltSetting() const { return altSetting_; }
  void SetAltSetting(TMapAlt setting);
  std::function<void(Change)> onChange;

  // Reads count bytes of a file at offset into buffer; returns how many arrived (0 for
  // an absent file or a negative offset). Used by the renderer's bulk reads.
  size_t ReadFileAt(MapFile which, int64_t offset, void* buffer, size_t count);
  // The file's size, or 0 when absent.
  int64_t FileSize(MapFile which) const;

 private:
  void Notify(Change change) {
    if (onChange) onChange(change);
  }
  bool ReadIndexEntry(MapFile which, const uint8_t* memory, size_t memorySize, int64_t entry, int32_t& offset,
                      int32_t& length);
  void ReadStaticsAt(MapFile index, MapFile data, int64_t entry, int64_t x, int64_t y,
                     std::vector<StaticRecord>& list);

  std::array<std::string, kMapFileCount> paths_;
  std::array<std::unique_ptr<Stream>, kMapFileCount> files_;
  std::vector<uint8_t> staticsIndex_;
  bool staticsIndexLoaded_ = false;
  std::array<Color16, kRadarColourCount> radar_{};
  bool radarLoaded_ = false;
  std::unique_ptr<std::vector<TBlockLocation>> mapDifList_;
  std::unique_ptr<std::vector<TBlockLocation>> staDifList_;
  std::vector<View> views_;
  int32_t currentView_ = -1;
  TMapViewArea area_;
  TMapZoom zoom_ = TMapZoom::zm1x1;
  TMapFlags flags_ = kDefaultMapFlags;
  TMapAlt altSetting_ = TMapAlt::asNormal;
};

}  // namespace kestrion
