#pragma once

// The Map section without a window: the maps of the configuration document, the map
// chooser, loading a map into a UOMap with every message the loader can give, the
// context menu's settings, the point report and the Save Map dialog's choices.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "map/map_types.h"

namespace kestrion {

class TXMLParser;
class UOMap;

constexpr uint8_t kMapSectionNumber = 6;
constexpr const char* kMapLoadErrorText =
    "Error while loading map.  Right-click to select a different map or check your paths in View->Options. %s";

// What loading a map asks of the window.
class MapSectionHost {
 public:
  virtual ~MapSectionHost() = default;
  virtual void BringMapPanelToFront() {}
  virtual void SetTitle(const std::string& /*caption*/) {}
  // pnlMap's inner bevel: lowered while no map is shown ready.
  virtual void SetPanelBevelLowered(bool /*lowered*/) {}
  virtual void SetMapErrorText(const std::string& /*text*/) {}
  // A new component now covers the panel; it is filled in afterwards.
  virtual void MapCreated(UOMap& /*map*/) {}
  // The component is about to be freed.
  virtual void MapFreed() {}
};

// A map of the configuration document with its views, as listed without loading it.
struct MapListing {
  std::string name;
  std::vector<std::pair<std::string, TMapViewArea>> views;
};
// Every MAP of "Kestrion/Maps" in document order; "No map data found in Kestrion.XML.
// File is corrupt." when there is none. Area texts are parsed (and may raise).
std::vector<MapListing> ListMaps(TXMLParser& document);

// One map chooser item of a menu.
struct MapChooserItem {
  std::string name;     // the menu's name, "_Alt" and the position
  std::string caption;  // the map's name
  int32_t tag = 0;      // the position in MapNames
  bool checked = false;
};

// The Location Details report: the X and Y values and the memo's lines.
struct MapPointReport {
  std::string x;
  std::string y;
  std::vector<std::string> lines;
};

// The context menu's zoom, colouring and flags; a newly loaded map takes them over so
// that the picture always matches the check marks.
struct MapMenuState {
  TMapZoom zoom = TMapZoom::zm1x1;
  TMapAlt altSetting = TMapAlt::asNormal;
  TMapFlags flags = kDefaultMapFlags;
};

class MapSection {
 public:
  // pathOf: the path of a listed data file (PathOf); document: the configuration
  // document, null when it could not be loaded.
  MapSection(std::function<std::string(const std::string&)> pathOf, std::function<TXMLParser*()> document,
             MapSectionHost& host);
  ~MapSection();

  // LoadMapSection: the chosen map (first the one named "Default", else the first),
  // loaded into a new component. Errors propagate; from the path checks on, the map is
  // freed and the panel's label shows the error.
  void Load();
  // LeaveMapSection: frees the map; the map names and the chosen map survive.
  void Leave();
  bool Ready() const { return ready_; }
  UOMap* SectionMap() const { return map_.get(); }

  const std::vector<std::string>& MapNames() const { return mapNames_; }
  bool MapNamesBuilt() const { return mapNamesBuilt_; }
  int32_t CurrentMapIndex() const { return currentMapIndex_; }
  const std::string& CurrentMapName() const { return currentMapName_; }
  // Chooses a map by name for the next Load (as the chooser does by position).
  void SetCurrentMapName(const std::string& name) { currentMapName_ = name; }

  // FillMapChooser: the items to put at the end of the menu named menuName, after
  // removing every item whose name begins with menuName + "_Alt".
  std::vector<MapChooserItem> ChooserItems(const std::string& menuName) const;
  static bool IsChooserItem(const std::string& menuName, const std::string& itemName);
  // mnuMapViewAlt: chooses the map at position tag and loads it.
  void ChooseMap(int32_t tag);

  // MapClick: a right click at (ax, ay) on the map while ready is remembered; true
  // when the window should pop up pmMap.
  bool MapClick(bool rightButton, int32_t ax, int32_t ay);
  int32_t ClickedX() const { return clickedX_; }
  int32_t ClickedY() const { return clickedY_; }

  const MapMenuState& Menu() const { return menu_; }
  void SetZoom(TMapZoom zoom);
  void SetAltSetting(TMapAlt setting);
  // Toggles one flag's check mark and the map's flag; returns the new check state.
  bool ToggleFlag(TMapFlags flag);

  // Location Details for the clicked point (as a cell, whatever the zoom).
  MapPointReport LocationDetails() { return LocationDetailsAt(clickedX_, clickedY_); }
  MapPointReport LocationDetailsAt(int32_t x, int32_t y);

 private:
  void LoadChosenMap(class TXMLNode& mapNode);

  std::function<std::string(const std::string&)> pathOf_;
  std::function<TXMLParser*()> document_;
  MapSectionHost& host_;
  std::unique_ptr<UOMap> map_;
  bool ready_ = false;
  std::vector<std::string> mapNames_;
  std::vector<int32_t> mapChildren_;  // the child of Maps each name came from
  bool mapNamesBuilt_ = false;
  int32_t defaultIndex_ = 0;
  std::string currentMapName_;
  int32_t currentMapIndex_ = -1;
  int32_t clickedX_ = 0;
  int32_t clickedY_ = 0;
  MapMenuState menu_;
};

// The Save Map dialog's choices; the dialog is made once and keeps them between uses.
struct MapSaveChoices {
  int32_t area = 0;   // position in the view list
  int zoom = 0;       // 0 "Highest Detail (1x1)", 1 "Lower Detail (1x8)"
  bool zoomEnabled = true;
  int type = 0;       // 0 "Radar Data", 1 "Radar with Altitude", 2 "Altitude Data"
  bool statics = true;
  bool patch = true;
  bool blackWater = false;

  // rgTypeClick: radar enables the zoom choice; radar with altitude disables it at
  // 1x1; altitude data leaves it as it is.
  void TypeClick(int newType);
};

// What O&K hands to SaveArea, and the file name it proposes.
struct MapSaveRequest {
  std::string proposedName;
  MapRect rect;
  TMapZoom zoom = TMapZoom::zm1x1;
  TMapAlt altSetting = TMapAlt::asNormal;
  TMapFlags flags = 0;
};

// ShowSaveMap's check: "No views have been defined for this map type in Kestrion.XML."
// for a map without views; otherwise the names lbArea lists.
std::vector<std::string> SaveMapViewNames(const UOMap& map);
MapSaveRequest MapSaveArguments(const UOMap& map, const MapSaveChoices& choices);
// Saves as O&K does once the file name is chosen (an existing file is replaced).
void SaveMapView(UOMap& map, const MapSaveRequest& request, const std::string& fileName);

}  // namespace kestrion
