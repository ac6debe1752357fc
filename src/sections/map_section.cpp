/*
 * Lists the maps under Kestrion/Maps, loads the chosen one into a new UOMap, and builds the point
 * report and the Save Map request. Load collects map names and their child positions once, picks
 * the current map by name (falling back to "Default" or the first), and LoadChosenMap checks each
 * file path. On a failed path check it frees the component, shows the error and rethrows. The host
 * hears of each component right after it is created and right before it is freed. menu_ is applied
 * to each new map and to the live one.
 */
#include "sections/map_section.h"

#include "config/xml.h"
#include "graphics/tiledata.h"
#include "map/area_text.h"
#include "map/map_render.h"
#include "map/uo_map.h"
#include "platform/error.h"
#include "platform/format.h"
#include "platform/streams.h"

namespace kestrion {

namespace {

constexpr const char* kNoMapData = "No map data found in Kestrion.XML.  File is corrupt.";

// The file named by one of the MAP's required elements, or its "not set" message.
std::string RequiredElement(TXMLNode& mapNode, const char* element, const char* tag, const std::string& mapName) {
  // An empty value counts as not set; tag is only the spelling used in the message.
  std::string value = mapNode.ValueOf(element);
  if (value.empty())
    throw Error(Format("The <%s> tag has not been set within the <Map> named %s.", {tag, mapName}));
  return value;
}

}  // namespace

std::vector<MapListing> ListMaps(TXMLParser& document) {
  TXMLNode* maps = document.Find("Kestrion/Maps");
  std::vector<MapListing> list;
  // Children not named MAP are skipped, and a map's views come only from its VIEW children.
  for (int32_t i = 0; i < maps->ChildCount(); ++i) {
    TXMLNode* map = maps->Child(i);
    if (map->Name() != "MAP") continue;
    MapListing& entry = list.emplace_back();
    entry.name = map->ValueOf("NAME");
    for (int32_t j = 0; j < map->ChildCount(); ++j)
      if (map->Child(j)->Name() == "VIEW")
        entry.views.emplace_back(map->Child(j)->ValueOf("NAME"), ParseAreaText(map->Child(j)->ValueOf("AREA")));
  }
  // Also thrown when Maps has children but none of them is a MAP.
  if (list.empty()) throw Error(kNoMapData);
  return list;
}

MapSection::MapSection(std::function<std::string(const std::string&)> pathOf, std::function<TXMLParser*()> document,
                       MapSectionHost& host)
    : pathOf_(std::move(pathOf)), document_(std::move(document)), host_(host) {}

MapSection::~MapSection() = default;

void MapSection::Load() {
  host_.BringMapPanelToFront();
  // Not ready and bevel lowered before any check, so a throw anywhere below leaves the section in
  // that state; index -1 leaves no chooser item checked.
  ready_ = false;
  host_.SetPanelBevelLowered(true);
  currentMapIndex_ = -1;

  // An empty function and a null document give the same message.
  TXMLParser* document = document_ ? document_() : nullptr;
  if (!document) throw Error(kNoMapData);
  TXMLNode* maps = document->Find("Kestrion/Maps");
  if (maps->ChildCount() == 0) throw Error(kNoMapData);

  // Built once; later loads reuse mapChildren_ positions without reading the names again.
  if (!mapNamesBuilt_) {
    try {
      defaultIndex_ = 0;
      for (int32_t i = 0; i < maps->ChildCount(); ++i) {
        TXMLNode* child = maps->Child(i);
        if (child->Name() != "MAP") continue;
        mapNames_.push_back(child->ValueOf("NAME"));
        mapChildren_.push_back(i);
        // The later of two maps named "Default" wins.
        if (mapNames_.back() == "Default") defaultIndex_ = static_cast<int32_t>(mapNames_.size()) - 1;
      }
    } catch (const Error& e) {
      // Cleared so a later Load rebuilds them, since mapNamesBuilt_ is still false.
      mapNames_.clear();
      mapChildren_.clear();
      host_.SetTitle("Map - Error");
      host_.SetMapErrorText(Format(kMapLoadErrorText, {e.what()}));
      throw;
    }
    mapNamesBuilt_ = true;
  }
  // Maps holds other children only: there is no map to show.
  if (mapNames_.empty()) throw Error(kNoMapData);

  // With names {"A", "Default", "B"}, a current name "B" gives 2, while an empty or unknown name
  // gives defaultIndex_ 1; with no "Default" the first map is used.
  currentMapIndex_ = defaultIndex_;
  for (size_t i = 0; i < mapNames_.size(); ++i)
    if (mapNames_[i] == currentMapName_) {
      currentMapIndex_ = static_cast<int32_t>(i);
      break;
    }
  // Written back so the name follows the fallback.
  currentMapName_ = mapNames_[static_cast<size_t>(currentMapIndex_)];
  LoadChosenMap(*maps->Child(mapChildren_[static_cast<size_t>(currentMapIndex_)]));
}

void MapSection::LoadChosenMap(TXMLNode& mapNode) {
  const std::string& name = currentMapName_;
  // These throw before the try below, so the previous component is not freed and no error text is
  // set.
  const std::string mapFile = RequiredElement(mapNode, "MAP_FILE", "Map_file", name);
  const std::string indexFile = RequiredElement(mapNode, "STAIDX_FILE", "StaIdx_file", name);
  const std::string staticsFile = RequiredElement(mapNode, "STATICS_FILE", "Statics_file", name);
  // The five patch files are optional; no check is made on their names or paths.
  const std::string patchFiles[5] = {mapNode.ValueOf("MAPDIFLOC_FILE"), mapNode.ValueOf("MAPDIF_FILE"),
                                     mapNode.ValueOf("STADIFLOC_FILE"), mapNode.ValueOf("STADIF_FILE"),
                                     mapNode.ValueOf("STATICSDIF_FILE")};

  // The host is told before the free so it can drop its reference.
  if (map_) {
    host_.MapFreed();
    map_.reset();
  }
  map_ = std::make_unique<UOMap>();
  // Settings go in before MapCreated so the new map matches the menu's check marks.
  map_->SetZoom(menu_.zoom);
  map_->SetAltSetting(menu_.altSetting);
  map_->SetFlags(menu_.flags);
  host_.MapCreated(*map_);

  try {
    std::string path = pathOf_(mapFile);
    // Each required file gets two checks: an empty path means not set, and HasFile then checks
    // that it exists.
    if (path.empty()) throw Error(Format("Specified map file \"%s\" path not set.", {mapFile}));
    map_->SetMapPath(path);
    if (!map_->HasFile(MapFile::Map)) throw Error(Format("Map file could not be found (MAP?.MUL): %s", {mapFile}));

    path = pathOf_(indexFile);
    if (path.empty()) throw Error(Format("Specified statics index file \"%s\" path not set.", {indexFile}));
    map_->SetStaticsIndexPath(path);
    if (!map_->HasFile(MapFile::StaticsIndex))
      throw Error(Format("Statics index file could not be found (STAIDX?.MUL): %s", {path}));

    path = pathOf_(staticsFile);
    if (path.empty()) throw Error(Format("Specified statics file \"%s\" path not set.", {staticsFile}));
    map_->SetStaticsPath(path);
    if (!map_->HasFile(MapFile::Statics))
      throw Error(Format("Statics file could not be found (STATICS?.MUL): %s", {path}));

    // Without radar colours the map could show nothing and save nothing: say so rather
    // than leave a black panel behind.
    path = pathOf_("RADARCOL.MUL");
    if (path.empty()) throw Error("Specified radar colour file \"RADARCOL.MUL\" path not set.");
    map_->SetRadarPath(path);
    if (!map_->RadarLoaded()) throw Error(Format("Radar colour file could not be found (RADARCOL.MUL): %s", {path}));

    map_->SetMapDifLocPath(pathOf_(patchFiles[0]));
    map_->SetMapDifPath(pathOf_(patchFiles[1]));
    map_->SetStaDifLocPath(pathOf_(patchFiles[2]));
    map_->SetStaDifPath(pathOf_(patchFiles[3]));
    map_->SetStaticsDifPath(pathOf_(patchFiles[4]));

    // Views are rebuilt from this MAP's children; SetMapArea is called for each AREA child in
    // document order.
    map_->ClearViews();
    for (int32_t i = 0; i < mapNode.ChildCount(); ++i) {
      TXMLNode* child = mapNode.Child(i);
      if (child->Name() == "AREA")
        map_->SetMapArea(ParseAreaText(child->Text()));
      else if (child->Name() == "VIEW")
        map_->AddView(child->ValueOf("NAME"), ParseAreaText(child->ValueOf("AREA")));
    }
    // Block numbers need the map's height; drawing a map without a usable area would
    // read blocks that belong to other places.
    map_->CheckArea();
    map_->SelectView(0);
    host_.SetTitle("Map - " + name);
  } catch (const Error& e) {
    // The partly set up component is freed; ready_ stays false and the bevel stays lowered.
    host_.MapFreed();
    map_.reset();
    host_.SetMapErrorText(Format(kMapLoadErrorText, {e.what()}));
    throw;
  }
  // Only reached when every check passed.
  host_.SetPanelBevelLowered(false);
  ready_ = true;
}

void MapSection::Leave() {
  ready_ = false;
  if (map_) {
    host_.MapFreed();
    map_.reset();
  }
}

std::vector<MapChooserItem> MapSection::ChooserItems(const std::string& menuName) const {
  std::vector<MapChooserItem> items;
  // With menuName "pmMap", position 2 gives the item "pmMap_Alt2" with tag 2, checked only when it
  // is the current map.
  for (size_t i = 0; i < mapNames_.size(); ++i)
    items.push_back({Format("%s%d", {menuName + "_Alt", i}), mapNames_[i], static_cast<int32_t>(i),
                     static_cast<int32_t>(i) == currentMapIndex_});
  return items;
}

bool MapSection::IsChooserItem(const std::string& menuName, const std::string& itemName) {
  const std::string prefix = menuName + "_Alt";
  // A prefix test: any name starting with menuName + "_Alt" matches, and a shorter name does not.
  return itemName.compare(0, prefix.size(), prefix) == 0;
}

void MapSection::ChooseMap(int32_t tag) {
  // An out-of-range tag goes to ListIndexError before any state changes.
  if (tag < 0 || static_cast<size_t>(tag) >= mapNames_.size()) ListIndexError(tag);
  currentMapIndex_ = tag;
  currentMapName_ = mapNames_[static_cast<size_t>(tag)];
  // Load looks the map up again by name, so of two maps sharing a name the earlier one is loaded.
  Load();
}

bool MapSection::MapClick(bool rightButton, int32_t ax, int32_t ay) {
  // Left clicks and clicks before a map is ready leave the stored point as it was.
  if (!rightButton || !ready_) return false;
  clickedX_ = ax;
  clickedY_ = ay;
  return true;
}

void MapSection::SetZoom(TMapZoom zoom) {
  menu_.zoom = zoom;
  if (map_) map_->SetZoom(zoom);
}

void MapSection::SetAltSetting(TMapAlt setting) {
  menu_.altSetting = setting;
  if (map_) map_->SetAltSetting(setting);
}

bool MapSection::ToggleFlag(TMapFlags flag) {
  menu_.flags ^= flag;
  if (map_) map_->SetFlags(menu_.flags);
  // The XOR flips just this flag; the result is whether it is now set.
  return (menu_.flags & flag) != 0;
}

MapPointReport MapSection::LocationDetailsAt(int32_t x, int32_t y) {
  MapPointReport report;
  if (!map_) return report;
  UOMap& map = *map_;
  const TMapViewArea& area = map.MapArea();
  // Width and Height count blocks of 8 cells, so a width of 768 allows x up to 6143; the 64-bit
  // products cannot overflow.
  if (x < 0 || y < 0 || int64_t{x} >= int64_t{area.Width} * 8 || int64_t{y} >= int64_t{area.Height} * 8)
    throw Error(Format("The point (%d, %d) lies outside the map.", {x, y}));
  report.x = std::to_string(x);
  report.y = std::to_string(y);
  auto& lines = report.lines;
  const std::string tileData = pathOf_("TILEDATA.MUL");
  const int64_t block = map.BlockNumberAt(x, y);
  lines.push_back(Format("Block Id: %d", {block}));

  auto blockLines = [&](const char* title, const std::array<uint8_t, kBlockBytes>& record) {
    MapCells cells;
    DecodeBlock(record.data(), cells);
    lines.push_back("");
    lines.push_back(title);
    lines.push_back(Format("Header: 0x%x", {cells.header}));
    // The point's cell inside its 8x8 block, e.g. x = 1234 gives column 2; that cell is starred in
    // the grid.
    const int cx = x % 8, cy = y % 8;
    for (int row = 0; row < 8; ++row) {
      std::string line;
      for (int col = 0; col < 8; ++col) {
        // Cells are stored row by row, 8 per row.
        const int k = row * 8 + col;
        line += Format(" %d (%d)", {cells.tile[k], cells.alt[k]});
        if (row == cy && col == cx) line += "*";
      }
      lines.push_back(line);
    }
    const int k = cy * 8 + cx;
    lines.push_back("");
    lines.push_back(Format("Base Tile = %s (%d), Alt = %d",
                           {GetTileName(tileData, cells.tile[k], "Unlabeled"), cells.tile[k], cells.alt[k]}));
  };
  blockLines("Base Data", map.ReadBlock(block));
  std::array<uint8_t, kBlockBytes> patched{};
  // The patched block is listed only when ReadPatchedBlock reports one.
  if (map.ReadPatchedBlock(block, patched)) blockLines("Patched Base Data", patched);

  auto staticLines = [&](const char* title, const std::vector<StaticRecord>& list) {
    lines.push_back("");
    lines.push_back(title);
    for (const StaticRecord& s : list)
      lines.push_back(Format("Static Object = %s (%d), Alt = %d",
                             {GetTileName(tileData, 0x4000 + s.id, "Unlabeled"), s.id, s.z}));
  };
  std::vector<StaticRecord> list;
  map.GetStaticsAt(x, y, list);
  staticLines("Statics", list);
  // Emptied so the patched list starts without the base statics.
  list.clear();
  map.GetPatchedStaticsAt(x, y, list);
  staticLines("Patched Statics", list);
  return report;
}

void MapSaveChoices::TypeClick(int newType) {
  type = newType;
  // Type 2 changes neither the zoom nor whether it is enabled; type 1 forces zoom choice 0.
  if (type == 0) {
    zoomEnabled = true;
  } else if (type == 1) {
    zoomEnabled = false;
    zoom = 0;
  }
}

std::vector<std::string> SaveMapViewNames(const UOMap& map) {
  if (map.Views().empty()) throw Error("No views have been defined for this map type in Kestrion.XML.");
  std::vector<std::string> names;
  for (const UOMap::View& v : map.Views()) names.push_back(v.name);
  return names;
}

MapSaveRequest MapSaveArguments(const UOMap& map, const MapSaveChoices& choices) {
  if (choices.area < 0 || static_cast<size_t>(choices.area) >= map.Views().size()) ListIndexError(choices.area);
  const UOMap::View& view = map.Views()[static_cast<size_t>(choices.area)];
  MapSaveRequest request;
  // Choice 0 gives 1x1; any other value gives 1x8.
  request.zoom = choices.zoom == 0 ? TMapZoom::zm1x1 : TMapZoom::zm1x8;
  request.rect = UOMap::ViewBounds(view.area, request.zoom);
  request.proposedName = view.name + ".bmp";
  // Types 0 and 1 pick the radar colourings; any other value picks altitude.
  request.altSetting = choices.type == 0   ? TMapAlt::asNormal
                       : choices.type == 1 ? TMapAlt::asNormalWithAlt
                                           : TMapAlt::asAltitude;
  // Each check box adds its own flag; all unchecked gives 0.
  request.flags = static_cast<TMapFlags>((choices.statics ? flStatics : 0) | (choices.patch ? flPatch : 0) |
                                         (choices.blackWater ? flNulWater : 0));
  return request;
}

void SaveMapView(UOMap& map, const MapSaveRequest& request, const std::string& fileName) {
  SaveArea(map, fileName, request.rect, request.zoom, request.altSetting, request.flags);
}

}  // namespace kestrion
