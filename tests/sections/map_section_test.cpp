/*
 * Tests MapSection's loader over a folder that MapFixture writes and a Kestrion.xml document built
 * from MapXml fragments. MapConfig sets a few fixture cells, statics and patches, lists every file
 * in a path table, writes tile data with two names and builds sections wired to that table, the
 * document and a Host that records what the loader asks of the window. The tests cover which map
 * is shown first, each loader error with its panel text, the radar colour file, the map chooser,
 * settings that carry over to the next map, the location details report and the save-dialog
 * helpers. A MapConfig must outlive any section it builds, because the section's callbacks capture
 * it.
 */
#include "sections/map_section.h"

#include <gtest/gtest.h>

#include <map>

#include "config/xml.h"
#include "graphics/tiledata.h"
#include "map/map_fixture.h"
#include "map/uo_map.h"
#include "platform/error.h"
#include "platform/format.h"
#include "support/temp_dir.h"

namespace kestrion {
namespace {

using test::MapFixture;
using test::TempDir;

// Records what the loader asks of the window.
struct Host : MapSectionHost {
  void SetTitle(const std::string& caption) override { title = caption; }
  void SetPanelBevelLowered(bool lowered) override { bevelLowered = lowered; }
  void SetMapErrorText(const std::string& text) override { errorText = text; }
  // MapCreated and MapFreed move one counter, so shown is 1 only while one map is live and 0 after
  // a failed load.
  void MapCreated(UOMap&) override { ++shown; }
  void MapFreed() override { --shown; }
  std::string title, errorText;
  bool bevelLowered = false;
  int shown = 0;
};

// A non-empty files text replaces the three required file tags, so a test can drop or redirect one
// of them. Extra is placed after the 2 x 3 block area and before the two views.
std::string MapXml(const std::string& name, const std::string& files = "", const std::string& extra = "") {
  const std::string body = files.empty() ? "<Map_File>MAP0.MUL</Map_File><StaIdx_File>STAIDX0.MUL</StaIdx_File>"
                                           "<Statics_File>STATICS0.MUL</Statics_File>"
                                         : files;
  return "<Map><Name>" + name + "</Name>" + body +
         "<MapDifLoc_File>MAPDIFL0.MUL</MapDifLoc_File><MapDif_File>MAPDIF0.MUL</MapDif_File>"
         "<StaDifLoc_File>STADIFL0.MUL</StaDifLoc_File><StaDif_File>STADIFI0.MUL</StaDif_File>"
         "<StaticsDif_File>STADIF0.MUL</StaticsDif_File><Area>0,0,2,3</Area>" +
         extra + "<View><Name>Whole</Name><Area>0,0,2,3</Area></View><View><Name>Corner</Name><Area>1,1,1,2</Area></View></Map>";
}

// A configuration over a folder holding the fixture's files, with a path lookup that
// fails for unlisted names as PathOf does.
struct MapConfig {
  // Cell (13, 22) lies in block x 13 / 8 = 1, y 22 / 8 = 2, and with 3 blocks per column that is
  // block 1 * 3 + 2 = 5, the block given a header and statics patches. Inside the block it is
  // column 5 of row 6.
  explicit MapConfig(const std::string& mapsXml) : document("Kestrion.xml", "<Kestrion><Maps>" + mapsXml + "</Maps></Kestrion>") {
    fixture.SetCell(13, 22, 0x44, -3);
    fixture.SetHeader(5, 0xAB12);
    fixture.AddStatic(13, 22, 0x0CCA, 7);
    fixture.PatchCell(13, 22, 0xA8, 1);
    fixture.PatchStatics(5, {{0x1796, 5, 6, -1}});
    fixture.SetRadar(0x44, 0x1234);
    fixture.WriteTo(dir);
    // Lists every fixture file under its own name.
    for (int i = 0; i < kMapFileCount; ++i) paths[MapFixture::FileName(MapFile(i))] = dir.File(MapFixture::FileName(MapFile(i)));
    // MAP1.MUL is listed but absent from disk, and STAIDX1.MUL maps to an empty path; the loader
    // reports these two cases with different messages.
    paths["MAP1.MUL"] = dir.File("MAP1.MUL");  // listed, not on disk
    paths["STAIDX1.MUL"] = "";                  // listed, not located
    // Zero-filled so that only the two tiles named below have names; the others read as Unlabeled.
    std::vector<uint8_t> tiles(kStaticTileDataStart + 0x2000 * 37, 0);
    auto name = [&](int32_t tile, const std::string& text) {
      std::copy(text.begin(), text.end(), tiles.begin() + TileNameOffset(tile));
    };
    // The location report shows this land name trimmed to "dirt".
    name(0x44, "  dirt ");
    // Static tile 0x0CCA (3274) has its name at overall id 0x4000 + 0x0CCA.
    name(0x4CCA, "tree");
    paths["TILEDATA.MUL"] = dir.Write("TILEDATA.MUL", tiles);
  }
  MapSection Section() {
    return MapSection(
        [this](const std::string& file) {
          auto it = paths.find(file);
          // An unlisted name throws the same message as the real lookup; an empty tag gives an
          // empty name, as one loader case below expects.
          if (it == paths.end())
            throw Error(Format("Internal error: Could not find component %s.  Does the <Files> tag in Kestrion.xml include %s?",
                               {file, file}));
          return it->second;
        },
        [this] { return &document; }, host);
  }

  TempDir dir;
  MapFixture fixture{2, 3};
  std::map<std::string, std::string> paths;
  TXMLParser document;
  Host host;
};

TEST(MapSection, ShowsTheLaterDefaultMapOrElseTheFirst) {
  struct Case {
    std::string maps;
    int32_t index;
  };
  // Only a map named exactly "Default" replaces the first one, the later of two Default maps wins,
  // and a differently cased "default" does not count.
  const Case cases[] = {
      {MapXml("Felucca") + MapXml("Trammel"), 0},
      {MapXml("Felucca") + MapXml("Default") + MapXml("Default"), 2},
      {MapXml("Felucca") + MapXml("default"), 0},
  };
  for (const Case& c : cases) {
    MapConfig s(c.maps);
    MapSection section = s.Section();
    section.Load();
    // After a good load the title names the map, the panel is not lowered, exactly one map exists
    // and its first view is current.
    EXPECT_EQ(c.index, section.CurrentMapIndex());
    EXPECT_TRUE(section.Ready());
    EXPECT_EQ("Map - " + section.MapNames()[c.index], s.host.title);
    EXPECT_FALSE(s.host.bevelLowered);
    ASSERT_NE(nullptr, section.SectionMap());
    EXPECT_TRUE(section.SectionMap()->IsReady());
    EXPECT_EQ(0, section.SectionMap()->CurrentViewIndex());
    EXPECT_EQ(2u, section.SectionMap()->Views().size());
    EXPECT_EQ(1, s.host.shown);
  }
}

TEST(MapSection, LoaderMessages) {
  const std::string prefix = "Error while loading map.  Right-click to select a different map or check your paths in View->Options. ";
  struct Case {
    std::string maps;
    std::string message;
    bool labelled;  // shown on the panel too
  };
  // Errors in the XML itself only throw, while errors after the tags have been read are also shown
  // on the panel behind the prefix. A map with every file but no views throws "List index out of
  // bounds (0)", and an area with a missing height gives the 2 x 0 message.
  const Case cases[] = {
      {"", "No map data found in Kestrion.XML.  File is corrupt.", false},
      {"<Other/>", "No map data found in Kestrion.XML.  File is corrupt.", false},
      {MapXml("A", "<StaIdx_File>STAIDX0.MUL</StaIdx_File><Statics_File>STATICS0.MUL</Statics_File>"),
       "The <Map_file> tag has not been set within the <Map> named A.", false},
      {MapXml("A", "<Map_File>MAP0.MUL</Map_File><Statics_File>STATICS0.MUL</Statics_File>"),
       "The <StaIdx_file> tag has not been set within the <Map> named A.", false},
      {MapXml("A", "<Map_File>MAP0.MUL</Map_File><StaIdx_File>STAIDX0.MUL</StaIdx_File>"),
       "The <Statics_file> tag has not been set within the <Map> named A.", false},
      {MapXml("A", "<Map_File>MAP1.MUL</Map_File><StaIdx_File>STAIDX0.MUL</StaIdx_File><Statics_File>STATICS0.MUL</Statics_File>"),
       "Map file could not be found (MAP?.MUL): MAP1.MUL", true},
      {MapXml("A", "<Map_File>MAP0.MUL</Map_File><StaIdx_File>STAIDX1.MUL</StaIdx_File><Statics_File>STATICS0.MUL</Statics_File>"),
       "Specified statics index file \"STAIDX1.MUL\" path not set.", true},
      {MapXml("A", "<Map_File>MAP0.MUL</Map_File><StaIdx_File>STAIDX0.MUL</StaIdx_File><Statics_File>MAP1.MUL</Statics_File>"),
       "Statics file could not be found (STATICS?.MUL): @/MAP1.MUL", true},
      {"<Map><Name>A</Name><Map_File>MAP0.MUL</Map_File><StaIdx_File>STAIDX0.MUL</StaIdx_File><Statics_File>STATICS0.MUL</Statics_File></Map>",
       "Internal error: Could not find component .  Does the <Files> tag in Kestrion.xml include ?", true},
      {"<Map><Name>A</Name><Map_File>MAP0.MUL</Map_File><StaIdx_File>STAIDX0.MUL</StaIdx_File><Statics_File>STATICS0.MUL</Statics_File>"
       "<MapDifLoc_File>MAPDIFL0.MUL</MapDifLoc_File><MapDif_File>MAPDIF0.MUL</MapDif_File><StaDifLoc_File>STADIFL0.MUL</StaDifLoc_File>"
       "<StaDif_File>STADIFI0.MUL</StaDif_File><StaticsDif_File>STADIF0.MUL</StaticsDif_File><Area>0,0,2,3</Area></Map>",
       "List index out of bounds (0)", true},
      {MapXml("A", "", "<Area>0,0,x</Area>"), "'x' is not a valid integer value", true},
      {MapXml("A", "", "<Area>0,0,2</Area>"), "The map's area of 2 x 0 blocks is not usable: width and height must be greater than 0 and the map must have fewer than 2147483648 blocks.", true},
  };
  for (const Case& c : cases) {
    MapConfig s(c.maps);
    MapSection section = s.Section();
    std::string message = c.message;
    // The statics message carries the full path, so '@' stands for the temporary folder and is
    // replaced here.
    if (message.find('@') != std::string::npos) message.replace(message.find('@'), 1, s.dir.Path());
    try {
      section.Load();
      ADD_FAILURE() << message << ": no error";
    } catch (const Error& e) {
      EXPECT_EQ(message, e.what());
    }
    // On every failure the map is gone, the section is not ready, the panel is lowered and no map
    // is left alive.
    EXPECT_EQ(c.labelled ? prefix + message : "", s.host.errorText) << message;
    EXPECT_EQ(nullptr, section.SectionMap());
    EXPECT_FALSE(section.Ready());
    EXPECT_TRUE(s.host.bevelLowered);
    EXPECT_EQ(0, s.host.shown);
  }
}

TEST(MapSection, RadarColoursMustBeThere) {
  MapConfig s(MapXml("A"));
  // An empty radar colour path must fail the load too, not only a path that does not exist.
  s.paths["RADARCOL.MUL"] = "";
  MapSection section = s.Section();
  EXPECT_THROW(section.Load(), Error);
  EXPECT_EQ(nullptr, section.SectionMap());
  // The same section is loaded again after its failure; this time the message names the missing
  // path.
  s.paths["RADARCOL.MUL"] = s.dir.File("none");
  try {
    section.Load();
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ("Radar colour file could not be found (RADARCOL.MUL): " + s.dir.File("none"), e.what());
  }
}

TEST(MapSection, ChooserOffersEveryMapOnceAndReloadsTheChosenOne) {
  MapConfig s(MapXml("Felucca") +
          MapXml("Broken", "<Map_File>MAP1.MUL</Map_File><StaIdx_File>STAIDX0.MUL</StaIdx_File><Statics_File>STATICS0.MUL</Statics_File>") +
          MapXml("Ilshenar"));
  MapSection section = s.Section();
  // The chooser has no items until a load has read the map names.
  EXPECT_TRUE(section.ChooserItems("pmMap").empty()) << "no names before the first load";
  section.Load();
  section.ChooseMap(2);
  EXPECT_EQ("Ilshenar", section.CurrentMapName());
  EXPECT_EQ("Map - Ilshenar", s.host.title);
  // Choosing the broken map throws and leaves no map, but it stays the chosen one.
  EXPECT_THROW(section.ChooseMap(1), Error);
  EXPECT_EQ(nullptr, section.SectionMap());
  // Items are named after the prefix plus "_Alt" and the map's index, carry that index as the tag
  // and check the chosen map; IsChooserItem tests for the same prefix-plus-"_Alt" form.
  const std::vector<MapChooserItem> items = section.ChooserItems("pmMapsEmpty");
  ASSERT_EQ(3u, items.size());
  EXPECT_EQ("pmMapsEmpty_Alt1", items[1].name);
  EXPECT_EQ("Broken", items[1].caption);
  EXPECT_EQ(1, items[1].tag);
  EXPECT_TRUE(items[1].checked) << "the failed map stays chosen";
  EXPECT_FALSE(items[2].checked);
  EXPECT_TRUE(MapSection::IsChooserItem("pmMap", "pmMap_Alt12"));
  EXPECT_FALSE(MapSection::IsChooserItem("pmMap", "mnuMapSave"));

  // Leave keeps the chosen index, so the next Load tries the broken map again and throws.
  section.Leave();
  EXPECT_THROW(section.Load(), Error);
  EXPECT_EQ(1, section.CurrentMapIndex()) << "the chosen map survives leaving the section";
}

TEST(MapSection, ClicksAndMenuSettingsCarryOverToTheNextMap) {
  MapConfig s(MapXml("A") + MapXml("B"));
  MapSection section = s.Section();
  // No click is recorded before a load, and none when the first argument is false.
  EXPECT_FALSE(section.MapClick(true, 3, 4)) << "not ready";
  section.Load();
  EXPECT_FALSE(section.MapClick(false, 3, 4));
  EXPECT_TRUE(section.MapClick(true, 3, 4));
  EXPECT_EQ(3, section.ClickedX());
  section.SetZoom(TMapZoom::zm1x8);
  section.SetAltSetting(TMapAlt::asAltitude);
  // ToggleFlag returns the flag's new state: X-ray starts off and statics starts on.
  EXPECT_TRUE(section.ToggleFlag(flXRay));
  EXPECT_FALSE(section.ToggleFlag(flStatics));
  // The new map must take the zoom, altitude setting and flags chosen on the old one; patching was
  // on from the start and stays on.
  section.ChooseMap(1);
  const UOMap& map = *section.SectionMap();
  EXPECT_EQ(TMapZoom::zm1x8, map.Zoom());
  EXPECT_EQ(TMapAlt::asAltitude, map.AltSetting());
  EXPECT_EQ(flXRay | flPatch, map.Flags());
}

TEST(MapSection, LocationDetailsReportsBaseAndPatchedData) {
  MapConfig s(MapXml("A"));
  MapSection section = s.Section();
  section.Load();
  // Selects cell (13, 22), the one MapConfig set in block 5, row 6, column 5.
  section.MapClick(true, 13, 22);
  const MapPointReport r = section.LocationDetails();
  EXPECT_EQ("13", r.x);
  EXPECT_EQ("22", r.y);
  // Each row shows tile (altitude) for the block's eight cells; only the clicked cell, marked with
  // *, is non-zero.
  const std::string zeros = " 0 (0) 0 (0) 0 (0) 0 (0) 0 (0) 0 (0) 0 (0) 0 (0)";
  std::vector<std::string> expected = {"Block Id: 5", "", "Base Data", "Header: 0xAB12"};
  for (int row = 0; row < 8; ++row)
    expected.push_back(row == 6 ? " 0 (0) 0 (0) 0 (0) 0 (0) 0 (0) 68 (-3)* 0 (0) 0 (0)" : zeros);
  expected.insert(expected.end(), {"", "Base Tile = dirt (68), Alt = -3", "", "Patched Base Data", "Header: 0xAB12"});
  // The patched block replaces the cell with tile 168 (0xA8), altitude 1, which has no name and
  // shows as Unlabeled.
  for (int row = 0; row < 8; ++row)
    expected.push_back(row == 6 ? " 0 (0) 0 (0) 0 (0) 0 (0) 0 (0) 168 (1)* 0 (0) 0 (0)" : zeros);
  expected.insert(expected.end(), {"", "Base Tile = Unlabeled (168), Alt = 1", "", "Statics",
                                   "Static Object = tree (3274), Alt = 7", "", "Patched Statics",
                                   "Static Object = Unlabeled (6038), Alt = -1"});
  EXPECT_EQ(expected, r.lines);

  // The map is 2 blocks, or 16 cells, wide, so x = 16 lies outside it.
  EXPECT_THROW(section.LocationDetailsAt(16, 0), Error);
  s.paths["TILEDATA.MUL"] = s.dir.File("gone");
  // Tile names are read when the report is made, so a missing tile data file fails the report even
  // after a good load.
  EXPECT_THROW(section.LocationDetailsAt(0, 0), Error) << "tile names need TILEDATA.MUL";
}

TEST(MapSaveDialog, ChoicesBecomeSaveAreaArguments) {
  MapSaveChoices choices;
  choices.zoom = 1;
  // Types 1 and 2 disable the zoom and set it back to 0, and type 0 enables it again.
  choices.TypeClick(1);
  choices.TypeClick(2);
  EXPECT_FALSE(choices.zoomEnabled);
  EXPECT_EQ(0, choices.zoom) << "radar with altitude, then altitude: still 1x1 and disabled";
  choices.TypeClick(0);
  EXPECT_TRUE(choices.zoomEnabled);

  UOMap map;
  // Without views there is nothing to offer, so the call throws.
  EXPECT_THROW(SaveMapViewNames(map), Error);
  map.AddView("Whole", {0, 0, 768, 512});
  map.AddView("Britain", {160, 180, 40, 30});
  EXPECT_EQ((std::vector<std::string>{"Whole", "Britain"}), SaveMapViewNames(map));
  // Chooses view 1, Britain; the proposed name is the view's name plus ".bmp".
  choices = MapSaveChoices{1, 1, true, 2, false, true, true};
  const MapSaveRequest r = MapSaveArguments(map, choices);
  EXPECT_EQ("Britain.bmp", r.proposedName);
  // The view's left, top, width and height of 160, 180, 40, 30 become left, top, right, bottom:
  // 160, 180, 200, 210.
  EXPECT_EQ((MapRect{160, 180, 200, 210}), r.rect);
  EXPECT_EQ(TMapZoom::zm1x8, r.zoom);
  EXPECT_EQ(TMapAlt::asAltitude, r.altSetting);
  EXPECT_EQ(flPatch | flNulWater, r.flags);
  // With only the first choice set and the rest at their defaults, every coordinate of the same
  // view comes out eight times larger, 160 → 1280 and 210 → 1680.
  EXPECT_EQ((MapRect{1280, 1440, 1600, 1680}), MapSaveArguments(map, MapSaveChoices{1}).rect);
}

}  // namespace
}  // namespace kestrion
