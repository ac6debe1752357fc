/*
 * Checks map rendering on small in-memory maps built with MapFixture. It covers the per-cell
 * colour rules (radar lookup, nulled water, altitude grey, slope shading), how statics replace
 * land, and the pictures RenderArea makes for each zoom, setting and flag. Rectangles that reach
 * off the map, files cut short and patched blocks are tested too. The largest test compares the
 * bulk renderer with a reference built from UOMap's per-cell lookups, DecodeBlock, ApplyStatics,
 * RenderBlock and BlockAverageColour. SaveArea is checked through the header fields and pixel
 * bytes of the bitmap file it writes.
 */
#include "map/map_render.h"

#include <gtest/gtest.h>

#include <cstring>

#include "map/map_fixture.h"
#include "platform/error.h"
#include "platform/streams.h"
#include "support/temp_dir.h"

namespace kestrion {
namespace {

using test::Bytes;
using test::MapFixture;
using test::TempDir;

// Colours use five bits each for red (bits 10-14), green (5-9) and blue (0-4), as the worked
// values below show.
constexpr Color16 kGrass = 0x0200, kRock = 0x4210, kTree = 0x0100, kWater = 0x001F;

// Two blocks wide, three high: grass at altitude 0 with a rock cell and a tree.
MapFixture SmallMap() {
  // 2 by 3 blocks of 8 by 8 cells make a 16 by 24 cell map; land tile 3 is grass, and tile 4 at
  // (5, 0) is rock at altitude 10.
  MapFixture f(2, 3);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 16; ++x) f.SetCell(x, y, 3, 0);
  f.SetCell(5, 0, 4, 10);
  f.AddStatic(6, 1, 0x0CCA, 0);
  f.SetRadar(3, kGrass);
  f.SetRadar(4, kRock);
  // A static's colour is looked up at its id plus 0x4000, so the tree 0x0CCA uses entry 0x4CCA.
  f.SetRadar(0x4CCA, kTree);
  return f;
}

// Renders into a fresh Picture at single-cell zoom with the plain radar setting unless told
// otherwise; rect gives left, top, right and bottom.
Picture Render(UOMap& map, MapRect rect, TMapFlags flags = kDefaultMapFlags, TMapZoom zoom = TMapZoom::zm1x1,
               TMapAlt alt = TMapAlt::asNormal) {
  Picture p;
  RenderArea(map, rect, flags, p, zoom, alt);
  return p;
}

TEST(MapColours, CellColourPerSettingAndFlag) {
  RadarTable radar{};
  radar[0xA8] = 0x1111;
  radar[0x5796] = 0x2222;
  radar[0x57B3] = 0x3333;
  // CellColour returns the table entry as stored and does not clear bit 15, unlike ShadeColour.
  radar[7] = 0x8123;  // stored as written, bit 15 included
  struct Case {
    uint16_t tile;
    int8_t alt;
    TMapAlt setting;
    TMapFlags flags;
    uint16_t expected;
  };
  // Under flNulWater, tiles 0xA8, 0xAB and 0x5796 give 0 in the radar, shaded and altitude
  // settings alike, while 0x57B3 keeps its colour; otherwise asAltitude gives alt + 128, so 0 maps
  // to 128 and 127 to 255.
  const Case cases[] = {
      {0xA8, 0, TMapAlt::asNormal, 0, 0x1111},
      {0xA8, 0, TMapAlt::asNormal, flNulWater, 0},
      {0xAB, 0, TMapAlt::asNormalWithAlt, flNulWater, 0},
      {0x5796, 5, TMapAlt::asAltitude, flNulWater, 0},
      {0x57B2, 5, TMapAlt::asNormal, flNulWater, radar[0x57B2]},
      {0x57B3, 5, TMapAlt::asNormal, flNulWater, 0x3333},
      {0xAC, -128, TMapAlt::asAltitude, flNulWater, 0},
      {0xAC, 127, TMapAlt::asAltitude, 0, 255},
      {0xA8, 0, TMapAlt::asAltitude, 0, 128},
      {7, 0, TMapAlt::asNormal, 0, 0x8123},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, CellColour(c.tile, c.alt, c.setting, c.flags, radar)) << std::hex << c.tile;
}

TEST(MapColours, ShadeColourScalesByATenthPerUnitOfRise) {
  const Color16 c = 10 << 10 | 31 << 5 | 1;  // red 10, green 31, blue 1
  // Rises above 10 act as 10, which doubles each channel, with green held at its maximum of 31. A
  // rise of -10 or less gives black, -1 takes a tenth off with truncation (green 31 becomes 27),
  // and a rise of 3 turns red 10 into 12.
  EXPECT_EQ(12 << 10 | 31 << 5 | 1, ShadeColour(c, 3));
  EXPECT_EQ(0, ShadeColour(c, -10));
  EXPECT_EQ(0, ShadeColour(c, -50));
  EXPECT_EQ(20 << 10 | 31 << 5 | 2, ShadeColour(c, 10));
  EXPECT_EQ(20 << 10 | 31 << 5 | 2, ShadeColour(c, 99));
  EXPECT_EQ(c, ShadeColour(c | 0x8000, 0)) << "bit 15 is cleared";
  EXPECT_EQ(9 << 10 | 27 << 5 | 0, ShadeColour(c, -1));
}

TEST(MapStatics, HighestItemWinsOrLowestUnderXRay) {
  // Land at altitude 5 on cells 0..3; statics below, at and above it.
  auto statics = Bytes()
                     .U16(0x10).U8(0).U8(0).U8(9).U16(0)       // above on cell 0
                     .U16(0x11).U8(1).U8(0).U8(5).U16(0)       // at the land's altitude on cell 1
                     .U16(0x12).U8(2).U8(0).U8(0xFE).U16(0)    // below (-2) on cell 2
                     .U16(0x13).U8(2).U8(0).U8(0xFD).U16(0)    // lower still (-3) on cell 2
                     .U16(0x14).U8(8).U8(0).U8(50).U16(0)      // x beyond 7: skipped
                     .U16(0xFFFF).U8(3).U8(0).U8(5).U16(0)     // id + 0x4000 wraps
                     .Get();
  // Without flXRay, a static at or above the cell's current altitude takes over its tile (as id +
  // 0x4000) and altitude. With flXRay, one at or below does, so the lowest wins on cell 2. Either
  // way, a static exactly at the land's altitude covers it.
  for (TMapFlags flags : {TMapFlags(0), flXRay}) {
    MapCells cells;
    cells.alt.fill(5);
    // The count is the byte length over 7; cells are indexed y * 8 + x, so the record with x = 8
    // would otherwise land on cell 8.
    ApplyStatics(cells, statics.data(), statics.size() / 7, flags);
    const bool x = flags & flXRay;
    EXPECT_EQ(x ? 0 : 0x4010, cells.tile[0]);
    EXPECT_EQ(0x4011, cells.tile[1]) << "a static at the land's altitude covers it in both modes";
    EXPECT_EQ(x ? 0x4013 : 0, cells.tile[2]);
    EXPECT_EQ(x ? -3 : 5, cells.alt[2]);
    EXPECT_EQ(0x3FFF, cells.tile[3]);
    EXPECT_EQ(0, cells.tile[8]);
  }
}

TEST(MapRender, StaticsAndTheRectanglesOriginInsideABlock) {
  UOMap map;
  SmallMap().Install(map);
  // Columns 5 to 15 and rows 0 to 7 with no flags, so neither statics nor patches apply.
  Picture p = Render(map, {5, 0, 16, 8}, 0);
  ASSERT_EQ(16, p.Width()) << "whole blocks wide";
  ASSERT_EQ(8, p.Height());
  EXPECT_EQ(kRock, p.Row(0)[0]) << "bitmap column 0 is map column 5";
  EXPECT_EQ(kGrass, p.Row(1)[1]) << "without statics the tree's cell shows its land";
  EXPECT_EQ(kGrass, p.Row(7)[10]);
  EXPECT_EQ(0, p.Row(0)[11]) << "beyond the rectangle the bitmap stays black";
  p = Render(map, {5, 0, 16, 8}, flStatics);
  EXPECT_EQ(kTree, p.Row(1)[1]);
  EXPECT_EQ(kTree, Render(map, {5, 0, 16, 8}, flStatics | flXRay).Row(1)[1])
      << "a static at the land's altitude covers it under x-ray too";
}

TEST(MapRender, XRayHidesStaticsAboveTheLand) {
  MapFixture f = SmallMap();
  // The land is at altitude 0; one tree stands 20 above it and one 20 below, on neighbouring cells
  // of row 2.
  f.AddStatic(0, 2, 0x0CCA, 20);
  f.AddStatic(1, 2, 0x0CCA, -20);
  UOMap map;
  f.Install(map);
  Picture p = Render(map, {0, 0, 8, 8}, flStatics | flXRay);
  // Under x-ray the higher tree is hidden and the lower one shows; without x-ray it is the
  // reverse.
  EXPECT_EQ(kGrass, p.Row(2)[0]);
  EXPECT_EQ(kTree, p.Row(2)[1]);
  p = Render(map, {0, 0, 8, 8}, flStatics);
  EXPECT_EQ(kTree, p.Row(2)[0]);
  EXPECT_EQ(kGrass, p.Row(2)[1]);
}

TEST(MapRender, AltitudeGreyAndSlopeShading) {
  // One block, all tile 3 at altitude 0 except the extremes -128 and 127 on row 0 and a rise of 3
  // from (2, 1) to (3, 1).
  MapFixture f(1, 1);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) f.SetCell(x, y, 3, 0);
  f.SetCell(0, 0, 3, -128);
  f.SetCell(1, 0, 3, 127);
  f.SetCell(2, 1, 3, 0);
  f.SetCell(3, 1, 3, 3);  // right cell of the pair 3 above its left
  f.SetRadar(3, 10 << 10 | 31 << 5 | 1);
  UOMap map;
  f.Install(map);
  // asAltitude gives an 8-bit indexed picture whose byte is altitude + 128 and whose palette entry
  // i is the grey i, i, i.
  Picture grey = Render(map, {0, 0, 8, 8}, 0, TMapZoom::zm1x1, TMapAlt::asAltitude);
  ASSERT_EQ(Picture::Format::Indexed8, grey.PixelFormat());
  EXPECT_EQ(0, grey.Bytes(0)[0]);
  EXPECT_EQ(255, grey.Bytes(0)[1]);
  EXPECT_EQ(RGB24(77, 77, 77), grey.Palette()[77]);
  Picture shaded = Render(map, {0, 0, 8, 8}, 0, TMapZoom::zm1x1, TMapAlt::asNormalWithAlt);
  // Both cells of the rising pair read red 12 for red 10, while the flat cell (4, 1) keeps the
  // plain radar colour.
  EXPECT_EQ(12 << 10 | 31 << 5 | 1, shaded.Row(1)[2]);
  EXPECT_EQ(12 << 10 | 31 << 5 | 1, shaded.Row(1)[3]);
  EXPECT_EQ(10 << 10 | 31 << 5 | 1, shaded.Row(1)[4]);
  EXPECT_EQ(20 << 10 | 31 << 5 | 2, shaded.Row(0)[0]) << "a rise of 255 doubles";
}

TEST(MapRender, WholeZoomAveragesBlocksAndNeverShades) {
  MapFixture f(2, 1);
  // Row 0 of block 0 is rock at altitudes 0, 7, ..., 49; the other 56 cells stay tile 0, whose
  // radar entry is black.
  for (int x = 0; x < 8; ++x) f.SetCell(x, 0, 4, int8_t(x * 7));  // one row of rock on a slope
  f.SetRadar(4, 31 << 10 | 16 << 5 | 1);
  UOMap map;
  f.Install(map);
  // At this zoom the rect is given in blocks: two wide, one high.
  Picture normal = Render(map, {0, 0, 2, 1}, 0, TMapZoom::zm1x8, TMapAlt::asNormal);
  ASSERT_EQ(2, normal.Width());
  // 8 of 64 cells rock: red 31*8/64, green 16*8/64, blue 8/64 (truncated).
  EXPECT_EQ(3 << 10 | 2 << 5 | 0, normal.Row(0)[0]);
  Picture withAlt = Render(map, {0, 0, 2, 1}, 0, TMapZoom::zm1x8, TMapAlt::asNormalWithAlt);
  // Two 16-bit pixels take four bytes, and the shaded setting must match the plain one byte for
  // byte.
  EXPECT_EQ(0, std::memcmp(normal.Bytes(0), withAlt.Bytes(0), 4));
  Picture grey = Render(map, {0, 0, 2, 1}, 0, TMapZoom::zm1x8, TMapAlt::asAltitude);
  // Grey averages altitude + 128 over all 64 cells: 56 cells at 128 plus the rock row's 8 * 128 +
  // 196 gives 8388 / 64 = 131.
  EXPECT_EQ((128 * 64 + (0 + 7 + 14 + 21 + 28 + 35 + 42 + 49)) / 64, grey.Bytes(0)[0]);
}

TEST(MapRender, RectanglesBeyondTheMapAndShortFiles) {
  MapFixture f = SmallMap();
  f.SetRadar(0, 0x7FFF);
  UOMap map;
  f.Install(map);
  // The map file lacks its last block: those cells read as tile 0 at altitude 0.
  auto bytes = f.MapBytes();
  // Cutting kBlockBytes removes block 5, the last in file order; since blocks run down each
  // column, it covers cells 8..15 by 16..23.
  bytes.resize(bytes.size() - kBlockBytes);
  map.Attach(MapFile::Map, std::make_unique<MemoryStream>(bytes));
  map.Attach(MapFile::StaticsIndex, std::make_unique<MemoryStream>(f.IndexBytes()));
  // Tile 0 was given radar 0x7FFF, so the missing cells can be told apart from black.
  Picture p = Render(map, {0, 0, 40, 40});
  ASSERT_EQ(40, p.Width());
  ASSERT_EQ(40, p.Height());
  EXPECT_EQ(kGrass, p.Row(0)[0]);
  EXPECT_EQ(0x7FFF, p.Row(23)[15]) << "the missing last block";
  EXPECT_EQ(0, p.Row(24)[0]) << "below the map nothing is drawn";
  EXPECT_EQ(0, p.Row(0)[16]) << "right of the map nothing is drawn";
  Picture grey = Render(map, {0, 0, 40, 40}, kDefaultMapFlags, TMapZoom::zm1x1, TMapAlt::asAltitude);
  EXPECT_EQ(128, grey.Bytes(23)[15]);

  // Whole zoom: a rectangle wider than the map is cut to W columns, one taller to H rows.
  Picture whole = Render(map, {0, 1, 5, 9}, kDefaultMapFlags, TMapZoom::zm1x8);
  EXPECT_EQ(2, whole.Width());
  EXPECT_EQ(3, whole.Height());
  EXPECT_EQ(kGrass, whole.Row(0)[0]) << "block row 1";
  EXPECT_EQ(0, whole.Row(2)[0]) << "block row 3 lies outside the map";
}

TEST(MapRender, PatchedBlocksAndStaticsFollowThePatchFlag) {
  MapFixture f = SmallMap();
  f.PatchCell(0, 9, 4, 0);                // block 1 gets a rock cell
  f.PatchStatics(0, {});                  // block 0 loses its tree
  f.PatchStatics(3, {{0x0CCA, 7, 7, 1}});  // block 3 (column 1, row 0) gets one
  UOMap map;
  f.Install(map);
  // kDefaultMapFlags applies both patches and statics, while flStatics alone shows only the base
  // files.
  Picture on = Render(map, {0, 0, 16, 16});
  EXPECT_EQ(kRock, on.Row(9)[0]);
  EXPECT_EQ(kGrass, on.Row(1)[6]) << "a listed block with no statics-dif records has no statics";
  EXPECT_EQ(kTree, on.Row(7)[15]);
  Picture off = Render(map, {0, 0, 16, 16}, flStatics);
  EXPECT_EQ(kGrass, off.Row(9)[0]);
  EXPECT_EQ(kTree, off.Row(1)[6]);
  EXPECT_EQ(kGrass, off.Row(7)[15]);
}

// The bulk reader against a cell-by-cell rendering from the component's own lookups,
// on a map with patches, over every zoom, setting and flag combination.
TEST(MapRender, MatchesACellByCellReferenceInEveryMode) {
  // 5 by 4 blocks give 40 by 32 cells; a fixed-seed linear congruential generator makes the map
  // the same on every run.
  MapFixture f(5, 4);
  uint32_t seed = 7;
  // Each call advances the seed and returns 16 of its bits.
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 40; ++x) f.SetCell(x, y, next() % 6 + 0xA6, int8_t(next() % 40 - 20));
  for (int i = 0; i < 200; ++i) f.AddStatic(next() % 40, next() % 32, 0x1794 + next() % 6, int8_t(next() % 40 - 20));
  for (int i = 0; i < 10; ++i) f.PatchCell(next() % 40, next() % 32, 0xA9, int8_t(next() % 40 - 20));
  // Block 3 gets a static at x = 9, outside its 8 columns; block 11 gets an empty patch list,
  // which must hide its base statics.
  f.PatchStatics(3, {{0x1796, 1, 2, 30}, {0x1797, 9, 2, 30}});
  f.PatchStatics(11, {});
  // Every third radar entry is random with bit 15 clear; 0xFFFF is set so the radar file covers
  // the whole 16-bit range.
  for (int t = 0; t < 65536; t += 3) f.SetRadar(uint16_t(t), uint16_t(next() & 0x7FFF));
  f.SetRadar(0xFFFF, 1);
  UOMap map;
  f.Install(map);

  // The block of cell (x, y) with its statics, from the per-cell lookups (each record
  // touches only its own cell, so applying them cell by cell keeps their order).
  auto reference = [&](int x, int y, TMapFlags flags, TMapAlt alt) {
    // The reference reads one block through UOMap's own lookups: the base record, passed to
    // ReadPatchedBlock when flPatch is set.
    const int64_t block = map.BlockNumberAt(x, y);
    std::array<uint8_t, kBlockBytes> record = map.ReadBlock(block);
    if (flags & flPatch) map.ReadPatchedBlock(block, record);
    MapCells cells;
    DecodeBlock(record.data(), cells);
    // Statics come from the statics-dif files only for blocks listed in the statics-dif list.
    const bool patched = (flags & flPatch) && FindBlockLocation(*map.StaDifList(), int32_t(block)) >= 0;
    // Each of the 64 cells' lists is re-encoded as 7-byte records, so ApplyStatics sees the same
    // layout as in the statics file.
    for (int k = 0; k < 64 && (flags & flStatics); ++k) {
      const int cx = x / 8 * 8 + k % 8, cy = y / 8 * 8 + k / 8;
      std::vector<StaticRecord> list;
      if (patched)
        map.GetPatchedStaticsAt(cx, cy, list);
      else
        map.GetStaticsAt(cx, cy, list);
      Bytes raw;
      for (const StaticRecord& s : list) raw.U16(s.id).U8(s.x).U8(s.y).U8(uint8_t(s.z)).U16(0);
      ApplyStatics(cells, raw.Get().data(), list.size(), flags);
    }
    std::array<uint16_t, 64> values;
    // RenderBlock gives the 64 cell values, and BlockAverageColour gives the single pixel the
    // block gets at zm1x8.
    RenderBlock(cells, alt, flags, map.RadarColours(), values.data());
    return std::pair(values, BlockAverageColour(cells, alt, flags, map.RadarColours()));
  };
  // flags runs through all 16 values of its four low bits, crossed with the three altitude
  // settings.
  for (int flags = 0; flags < 16; ++flags)
    for (TMapAlt alt : {TMapAlt::asNormal, TMapAlt::asNormalWithAlt, TMapAlt::asAltitude}) {
      // The cell picture starts at (3, 2), so cell (x, y) lands at (x - 3, y - 2), and cells
      // outside 3..36 by 2..30 are skipped below.
      Picture cellsPic = Render(map, {3, 2, 37, 31}, TMapFlags(flags), TMapZoom::zm1x1, alt);
      Picture blocksPic = Render(map, {0, 0, 5, 4}, TMapFlags(flags), TMapZoom::zm1x8, alt);
      // asAltitude pictures hold one byte per pixel, the others 16-bit colours.
      auto pixel = [&](const Picture& p, int x, int y) -> uint16_t {
        return alt == TMapAlt::asAltitude ? p.Bytes(y)[x] : p.Row(y)[x];
      };
      for (int by = 0; by < 4; ++by)
        for (int bx = 0; bx < 5; ++bx) {
          auto [values, average] = reference(bx * 8, by * 8, TMapFlags(flags), alt);
          ASSERT_EQ(average, pixel(blocksPic, bx, by)) << "flags " << flags << " alt " << int(alt) << " block " << bx << "," << by;
          for (int k = 0; k < 64; ++k) {
            const int x = bx * 8 + k % 8, y = by * 8 + k / 8;
            if (x < 3 || x >= 37 || y < 2 || y >= 31) continue;
            ASSERT_EQ(values[k], pixel(cellsPic, x - 3, y - 2))
                << "flags " << flags << " alt " << int(alt) << " cell " << x << "," << y;
          }
        }
    }
}

TEST(MapSave, WritesTheRectangleAsABitmapFile) {
  UOMap map;
  SmallMap().Install(map);
  TempDir dir;
  // 16 by 8 cells at 16 bits per pixel give the 54-byte header and then 8 rows of 32 bytes, with
  // no padding since 32 is a multiple of 4.
  SaveArea(map, dir.File("two.bmp"), {0, 0, 16, 8}, TMapZoom::zm1x1, TMapAlt::asNormal, kDefaultMapFlags);
  auto bmp = test::ReadFile(dir.File("two.bmp"));
  ASSERT_GE(bmp.size(), 54u);
  // The bitmap header holds width at byte 18, height at 22 and bits per pixel at 28.
  EXPECT_EQ(16u, LoadLE32(&bmp[18]));
  EXPECT_EQ(8u, LoadLE32(&bmp[22]));
  EXPECT_EQ(16, LoadLE16(&bmp[28]));
  EXPECT_EQ(54u + 16 * 8 * 2, bmp.size());
  // Rows are stored bottom-up: the last row written is map row 0, whose column 5 is rock.
  EXPECT_EQ(kRock, LoadLE16(&bmp[54 + 7 * 32 + 10]));

  // Altitude grey is saved at 8 bits per pixel; at block zoom the 2 by 3 block rect gives 3 rows.
  SaveArea(map, dir.File("grey.bmp"), {0, 0, 2, 3}, TMapZoom::zm1x8, TMapAlt::asAltitude, 0);
  bmp = test::ReadFile(dir.File("grey.bmp"));
  EXPECT_EQ(8, LoadLE16(&bmp[28]));
  EXPECT_EQ(3u, LoadLE32(&bmp[22]));

  // A map with only an area set and no files cannot be saved.
  UOMap empty;
  empty.SetMapArea({0, 0, 1, 1});
  try {
    SaveArea(empty, dir.File("none.bmp"), {0, 0, 8, 8}, TMapZoom::zm1x1, TMapAlt::asNormal, 0);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ("All necessary files have not been set for Save.", e.what());
  }
}

TEST(MapRender, RefusesUnusableAreasAndHugePictures) {
  UOMap map;
  SmallMap().Install(map);
  // A rectangle 2000000000 cells square is refused, and so is a map area of zero size.
  EXPECT_THROW(Render(map, {0, 0, 2000000000, 2000000000}), Error);
  map.SetMapArea({0, 0, 0, 0});
  EXPECT_THROW(Render(map, {0, 0, 8, 8}), Error);
}

}  // namespace
}  // namespace kestrion
