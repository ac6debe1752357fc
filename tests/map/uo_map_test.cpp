/*
 * Checks UOMap's file handling and view state on maps built by MapFixture. It covers opening files
 * by path, raw block reads, statics lookups with their bounds and count limits, the patch lookups,
 * view selection with change notices, and the area check. Files reach the map either by path,
 * after MapFixture writes them into a TempDir, or as memory streams through Attach and Install.
 * SetMapArea gives the size that the lookups use.
 */
#include "map/uo_map.h"

#include <gtest/gtest.h>

#include "map/map_fixture.h"
#include "platform/error.h"
#include "support/temp_dir.h"

namespace kestrion {
namespace {

using test::Bytes;
using test::MapFixture;
using test::TempDir;

TEST(UOMapFiles, PathSettersOpenExistingFilesAndKeepEveryPath) {
  MapFixture fixture(2, 3);
  fixture.SetRadar(5, 0x1234);
  TempDir dir;
  fixture.WriteTo(dir);
  UOMap map;
  // A fresh map has no files and is not ready.
  EXPECT_FALSE(map.IsReady());
  map.SetMapPath(dir.File("MAP0.MUL"));
  map.SetStaticsIndexPath(dir.File("STAIDX0.MUL"));
  map.SetStaticsPath(dir.File("missing.mul"));
  map.SetRadarPath(dir.File("RADARCOL.MUL"));
  EXPECT_FALSE(map.IsReady()) << "the statics file is missing";
  EXPECT_EQ(dir.File("missing.mul"), map.StaticsPath()) << "a missing file's path is still stored";
  map.SetStaticsPath(dir.File("STATICS0.MUL"));
  EXPECT_TRUE(map.IsReady());
  // RadarBytes writes entries only up to the highest one set, tile 5 here.
  EXPECT_EQ(0x1234, map.RadarColours()[5]);
  EXPECT_EQ(0, map.RadarColours()[6]) << "entries past the end of the radar file are black";

  // A path to a missing map-dif location file leaves no list.
  map.SetMapDifLocPath(dir.File("nothing"));
  EXPECT_EQ(nullptr, map.MapDifList());
  // An empty path unloads the radar table, and without it the map is no longer ready.
  map.SetRadarPath("");
  EXPECT_FALSE(map.RadarLoaded());
  EXPECT_FALSE(map.IsReady());
}

TEST(UOMapFiles, ReadBlockCopiesTheRecordAndReadsZerosPastTheEnd) {
  MapFixture fixture(2, 2);
  fixture.SetHeader(3, 0xCAFEF00D);
  // Block 3 of a 2 by 2 map covers cells 8..15 by 8..15. Its last cell (15, 15) is cell 63, with
  // its tile at 4 + 3 * 63 and its altitude at 6 + 3 * 63, where -7 reads back as 0xF9.
  fixture.SetCell(15, 15, 0x1234, -7);
  UOMap map;
  fixture.Install(map);
  auto record = map.ReadBlock(3);
  EXPECT_EQ(0xCAFEF00Du, LoadLE32(&record[0]));
  EXPECT_EQ(0x1234, LoadLE16(&record[4 + 3 * 63]));
  EXPECT_EQ(0xF9, record[6 + 3 * 63]);
  // Block 4 is just past the four blocks, 1000000 is far past them and -1 is before the start; all
  // read as zeros.
  for (int64_t block : {4, 1000000, -1}) {
    auto past = map.ReadBlock(block);
    EXPECT_EQ(std::vector<uint8_t>(kBlockBytes, 0), std::vector<uint8_t>(past.begin(), past.end())) << block;
  }
}

TEST(UOMapFiles, GetStaticsAtReturnsTheCellsRecordsOfItsBlockInFileOrder) {
  MapFixture fixture(3, 4);  // H = 4
  fixture.AddStatic(13, 22, 0x100, 5);
  fixture.AddStatic(12, 22, 0x101, 6);  // same block, other cell
  fixture.AddStatic(13, 22, 0x102, -3);
  fixture.AddStatic(13, 30, 0x103, 0);  // other block
  UOMap map;
  fixture.Install(map);
  // The block number is (x / 8) * H + y / 8: (13, 22) is column 1, row 2, so block 6.
  EXPECT_EQ(1 * 4 + 2, map.BlockNumberAt(13, 22));
  std::vector<StaticRecord> list;
  map.GetStaticsAt(13, 22, list);
  // Only records for cell (5, 6) of that block come back, in file order; the ones for (12, 22) and
  // (13, 30) are left out.
  EXPECT_EQ((std::vector<StaticRecord>{{0x100, 5, 6, 5, 0}, {0x102, 5, 6, -3, 0}}), list);
}

TEST(UOMapFiles, StaticsCountIsLengthDivSevenAtMost1024) {
  struct Case {
    int32_t length;
    size_t expected;
  };
  // The record count is the index length divided by 7 and truncated, capped at 1024 records; zero
  // and negative lengths give none, though the statics file holds 2000.
  for (const Case& c : {Case{6, 0}, Case{7, 1}, Case{13, 1}, Case{7 * 2000, 1024}, Case{0, 0}, Case{-7, 0}}) {
    Bytes statics;
    for (int i = 0; i < 2000; ++i) statics.U16(1).U8(0).U8(0).U8(0).U16(0);  // all on cell (0, 0)
    UOMap map;
    map.Attach(MapFile::StaticsIndex, std::make_unique<MemoryStream>(Bytes().I32(0).I32(c.length).I32(0).Get()));
    map.Attach(MapFile::Statics, std::make_unique<MemoryStream>(statics.Get()));
    map.SetMapArea({0, 0, 1, 1});
    std::vector<StaticRecord> list;
    map.GetStaticsAt(0, 0, list);
    EXPECT_EQ(c.expected, list.size()) << "length " << c.length;
  }
}

TEST(UOMapFiles, StaticsOutsideTheFilesGiveNoRecords) {
  UOMap map;
  // Entry 0 points past the end of the statics file, entry 1 half into it, entry 2 at
  // a negative offset; block 3 has no index entry at all.
  map.Attach(MapFile::StaticsIndex, std::make_unique<MemoryStream>(
                                        Bytes().I32(100).I32(7).I32(0).I32(7).I32(14).I32(0).I32(-7).I32(7).I32(0).Get()));
  map.Attach(MapFile::Statics, std::make_unique<MemoryStream>(Bytes().Fill(7, 0).U16(9).Fill(5, 0).Get()));
  map.SetMapArea({0, 0, 1, 4});
  // Each y is the first row of blocks 0 to 3 of a one-column map.
  for (int y : {0, 8, 16, 24}) {
    std::vector<StaticRecord> list;
    map.GetStaticsAt(0, y, list);
    // Entry 1 asks for two records from offset 7, but only one fits in the 14-byte file, so that
    // one is returned; entries 0 and 2 and the absent entry 3 give nothing.
    EXPECT_EQ(y == 8 ? 1u : 0u, list.size()) << "block " << y / 8;
  }
}

TEST(UOMapFiles, PatchedLookupsUseTheDifFilesOfListedBlocksOnly) {
  MapFixture fixture(2, 2);
  fixture.SetCell(9, 1, 0x44, 1);
  fixture.PatchCell(9, 1, 0x55, 2);                 // block 2
  fixture.AddStatic(9, 1, 0x300, 0);
  fixture.PatchStatics(2, {{0x301, 1, 1, 4}, {0x302, 2, 1, 4}});
  fixture.PatchStatics(1, {});
  UOMap map;
  fixture.Install(map);
  std::array<uint8_t, kBlockBytes> record{};
  // Block 2 has a map-dif record, and the result holds its patched tile at cell 9, which is (1,
  // 1).
  ASSERT_TRUE(map.ReadPatchedBlock(2, record));
  EXPECT_EQ(0x55, LoadLE16(&record[4 + 3 * 9]));
  // Block 1 has only a statics patch and no map-dif record, so ReadPatchedBlock reports false.
  EXPECT_FALSE(map.ReadPatchedBlock(1, record));
  std::vector<StaticRecord> base, patched;
  map.GetStaticsAt(9, 1, base);
  // Both lookups return only cell (1, 1) of block 2, so 0x302 at (2, 1) is left out of the patched
  // list.
  map.GetPatchedStaticsAt(9, 1, patched);
  EXPECT_EQ((std::vector<StaticRecord>{{0x300, 1, 1, 0, 0}}), base);
  EXPECT_EQ((std::vector<StaticRecord>{{0x301, 1, 1, 4, 0}}), patched);

  map.Attach(MapFile::StaticsDif, nullptr);
  patched.clear();
  map.GetPatchedStaticsAt(9, 1, patched);
  EXPECT_TRUE(patched.empty()) << "without the statics-dif file nothing is patched";
}

TEST(UOMapViews, SelectViewAndBoundsInBothZooms) {
  UOMap map;
  std::vector<UOMap::Change> changes;
  // Records each notice so that their order can be checked.
  map.onChange = [&](UOMap::Change c) { changes.push_back(c); };
  map.AddView("Whole", {0, 0, 768, 512});
  map.AddView("Town", {10, 20, 4, 2});
  try {
    // Only two views exist, so index 2 is out of bounds, and the message carries the index.
    map.SelectView(2);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ("List index out of bounds (2)", e.what());
  }
  map.SelectView(1);
  // At zm1x1 the bounds are the view area in cells, as left, top, right, bottom: 10 * 8 = 80 to
  // (10 + 4) * 8 = 112 across, and 160 to 176 down.
  EXPECT_EQ((MapRect{80, 160, 112, 176}), map.SurfaceBounds());
  map.SetZoom(TMapZoom::zm1x8);
  // At zm1x8 the bounds stay in blocks.
  EXPECT_EQ((MapRect{10, 20, 14, 22}), map.SurfaceBounds());
  // Setting the same zoom again, or the flags the map already starts with, announces nothing;
  // flXRay and the new altitude setting each announce a repaint.
  map.SetZoom(TMapZoom::zm1x8);
  map.SetFlags(kDefaultMapFlags);
  map.SetFlags(flXRay);
  map.SetAltSetting(TMapAlt::asAltitude);
  EXPECT_EQ((std::vector<UOMap::Change>{UOMap::Change::View, UOMap::Change::Zoom, UOMap::Change::Repaint,
                                        UOMap::Change::Repaint}),
            changes)
      << "only real changes are announced";
  map.ClearViews();
  EXPECT_EQ(nullptr, map.CurrentView());
}

TEST(UOMapArea, UnusableAreasAreRefused) {
  UOMap map;
  // Zero or negative width or height and an area of 65536 by 65536 blocks all fail CheckArea.
  for (TMapViewArea area : {TMapViewArea{0, 0, 0, 5}, TMapViewArea{0, 0, 5, 0}, TMapViewArea{0, 0, -1, 5},
                            TMapViewArea{0, 0, 65536, 65536}}) {
    map.SetMapArea(area);
    EXPECT_THROW(map.CheckArea(), Error);
  }
  // A non-zero origin with a usable size is accepted.
  map.SetMapArea({9, 9, 768, 512});
  EXPECT_NO_THROW(map.CheckArea());
}

}  // namespace
}  // namespace kestrion
