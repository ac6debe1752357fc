/*
 * Drives the map subcommands through Cli against a small client folder written by MapFixture. The
 * save test compares the output byte for byte with SaveArea run on a UOMap that the fixture
 * installs directly, so what is checked is how the command turns its options into arguments. Each
 * test gets a fresh folder from SetUp.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/command.h"
#include "cli_run.h"
#include "map/map_fixture.h"
#include "map/map_render.h"
#include "support/temp_dir.h"

namespace kestrion::cli {
namespace {

using test::MapFixture;

// A client folder with one 2 x 3 block map (and its patches) and a second map whose
// files are missing.
class MapCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cell (13, 22) gets tile 0xA8 at altitude -3 and a static above it; the point test reads both
    // back.
    fixture.SetCell(13, 22, 0xA8, -3);
    fixture.AddStatic(13, 22, 0x10, 4);
    fixture.PatchCell(0, 0, 0x44, 9);
    fixture.SetRadar(0xA8, 0x001F);
    fixture.SetRadar(0x4010, 0x7C00);
    fixture.WriteTo(dir);
    std::string files;
    // One FILE element per fixture file, so every map, index, statics and patch file has a row.
    for (int i = 0; i < kMapFileCount; ++i) files += std::string("<FILE>") + MapFixture::FileName(MapFile(i)) + "</FILE>";
    const std::string patches =
        "<MapDifLoc_File>MAPDIFL0.MUL</MapDifLoc_File><MapDif_File>MAPDIF0.MUL</MapDif_File>"
        "<StaDifLoc_File>STADIFL0.MUL</StaDifLoc_File><StaDif_File>STADIFI0.MUL</StaDif_File>"
        "<StaticsDif_File>STADIF0.MUL</StaticsDif_File>";
    // The Gone map names MAP9.MUL, which is listed but never written, so that row's path stays
    // empty.
    dir.Write("Kestrion.xml",
              "<Kestrion><Files>" + files + "<FILE>TILEDATA.MUL</FILE><FILE>MAP9.MUL</FILE></Files><Maps>"
              "<Map><Name>Small</Name><Map_File>MAP0.MUL</Map_File><StaIdx_File>STAIDX0.MUL</StaIdx_File>"
              "<Statics_File>STATICS0.MUL</Statics_File>" + patches + "<Area>0,0,2,3</Area>"
              "<View><Name>All</Name><Area>0,0,2,3</Area></View><View><Name>Low right</Name><Area>1,2,1,1</Area></View></Map>"
              "<Map><Name>Gone</Name><Map_File>MAP9.MUL</Map_File><StaIdx_File>STAIDX0.MUL</StaIdx_File>"
              "<Statics_File>STATICS0.MUL</Statics_File>" + patches + "<Area>0,0,2,3</Area></Map>"
              "</Maps></Kestrion>");
    // TILEDATA.MUL is listed, so a file must exist for it to be located.
    dir.Write("TILEDATA.MUL", std::vector<uint8_t>(10, 0));
  }
  test::TempDir dir;
  MapFixture fixture{2, 3};
};

TEST_F(MapCli, ListsMapsWithTheirViews) {
  const CliResult r = Cli({"--client", dir.Path(), "map", "list"});
  EXPECT_EQ(0, r.status) << r.err;
  // Each map is followed by its views, indented, each with its area as written in the document;
  // Gone has no views.
  EXPECT_EQ("Small\n  All\t0,0,2,3\n  Low right\t1,2,1,1\nGone\n", r.out);
}

TEST_F(MapCli, SavesAViewAsTheSaveMapDialogDoes) {
  struct Case {
    std::vector<std::string> options;
    MapRect rect;
    TMapZoom zoom;
    TMapAlt alt;
    TMapFlags flags;
  };
  // With a radar type the expected zoom stays 1x1 whatever --zoom says, and the area is 16 x 24
  // cells. Altitude keeps 1x8, and the area is then the view's 2 x 3 blocks. Statics and patches
  // stay on unless switched off.
  const Case cases[] = {
      {{}, {0, 0, 16, 24}, TMapZoom::zm1x1, TMapAlt::asNormal, flStatics | flPatch},
      {{"--zoom", "1x8", "--type", "radar-alt"}, {0, 0, 16, 24}, TMapZoom::zm1x1, TMapAlt::asNormalWithAlt, flStatics | flPatch},
      {{"--zoom", "1x8", "--type", "altitude", "--no-statics", "--no-patch", "--black-water"}, {0, 0, 2, 3},
       TMapZoom::zm1x8, TMapAlt::asAltitude, flNulWater},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = {"--client", dir.Path(), "map", "save", "Small", "All", dir.File("out.bmp")};
    words.insert(words.end(), c.options.begin(), c.options.end());
    const CliResult r = Cli(words);
    ASSERT_EQ(0, r.status) << r.err;
    UOMap map;
    fixture.Install(map);
    SaveArea(map, dir.File("expected.bmp"), c.rect, c.zoom, c.alt, c.flags);
    EXPECT_EQ(test::ReadFile(dir.File("expected.bmp")), test::ReadFile(dir.File("out.bmp")));
  }
}

TEST_F(MapCli, PointReportStartsWithTheCoordinates) {
  // 0x16 is read as hexadecimal, so the point is (13, 22), which with 8 cells per block lies in
  // block column 1, row 2.
  const CliResult r = Cli({"--client", dir.Path(), "map", "point", "Small", "13", "0x16"});
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ(0u, r.out.find("X: 13\nY: 22\nBlock Id: 5\n\nBase Data\nHeader: 0x0\n"));
  EXPECT_NE(std::string::npos, r.out.find(" 168 (-3)*"));
  // The static prints as Unlabeled (16), 16 being 0x10 in decimal.
  EXPECT_NE(std::string::npos, r.out.find("\nStatics\nStatic Object = Unlabeled (16), Alt = 4\n\nPatched Statics\n"));
}

TEST_F(MapCli, ErrorsAndUsage) {
  struct Case {
    std::vector<std::string> words;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"map", "save", "Nowhere", "All", "x.bmp"}, 1, "No map named \"Nowhere\" in Kestrion.xml.\n"},
      {{"map", "save", "Small", "Nothing", "x.bmp"}, 1, "The map Small has no view named \"Nothing\".\n"},
      {{"map", "point", "Gone", "1", "1"}, 1, "Specified map file \"MAP9.MUL\" path not set.\n"},
      {{"map", "point", "Small", "16", "0"}, 1, "The point (16, 0) lies outside the map.\n"},
      {{"map", "save", "Small", "All", "x.bmp", "--zoom", "2x2"}, 2, ""},
      {{"map", "point", "Small", "1"}, 2, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = {"--client", dir.Path()};
    words.insert(words.end(), c.words.begin(), c.words.end());
    const CliResult r = Cli(words);
    // The second word labels a failure, since the first is always map.
    EXPECT_EQ(c.status, r.status) << c.words[1];
    if (!c.err.empty()) {
      EXPECT_EQ(c.err, r.err);
    }
  }
}

}  // namespace
}  // namespace kestrion::cli
