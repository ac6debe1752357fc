/*
 * Checks the tile data reader against images built byte by byte: record and name positions, name
 * cleanup, field-by-field decoding of land and static records, reads past the end of a short file,
 * the overloads that take a path and open the file on each call, and the joining of flag names.
 * TileDataImage holds a zero-filled buffer. Records are placed into it at the offsets the reader
 * itself computes, and it then hands out a MemoryStream over the buffer. Every later test
 * therefore depends on the offset functions that RecordPositions pins down.
 */
#include "graphics/tiledata.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "platform/streams.h"
#include "support/temp_dir.h"

namespace kestrion {
namespace {

using test::Bytes;

// A tile data image of `size` bytes, zero except for the bytes placed at positions.
class TileDataImage {
 public:
  explicit TileDataImage(size_t size) : bytes_(size, 0) {}
  // Copies b over the image starting at `at`; the caller keeps at + b.size() within the image,
  // since nothing here checks it.
  void Put(int64_t at, const std::vector<uint8_t>& b) {
    std::copy(b.begin(), b.end(), bytes_.begin() + at);
  }
  MemoryStream Stream() const { return MemoryStream(bytes_); }
  const std::vector<uint8_t>& Get() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

TEST(TileData, RecordPositions) {
  // Land records are 26 bytes (4 flags, 2 texture id, 20 name), and every group of 32 starts with
  // a 4-byte header. Tile 0x21 is record 1 of group 1: 836 + 4 + 26 = 866, and its name follows 6
  // bytes later at 872.
  EXPECT_EQ(LandRecordOffset(0x21), 866);
  EXPECT_EQ(TileNameOffset(0x21), 872);
  EXPECT_EQ(LandRecordOffset(0), 4);
  // All 0x4000 land tiles fill 512 groups of 836 bytes, so the static section starts at 428032 and
  // its first record follows its own 4-byte header at 428036.
  EXPECT_EQ(LandRecordOffset(0x3FFF) + 26, kStaticTileDataStart);
  EXPECT_EQ(StaticRecordOffset(0), 428036);
  // Static tiles are numbered from 0x4000, and their name sits 17 bytes into the record, after the
  // fixed fields.
  EXPECT_EQ(TileNameOffset(0x4000), 428053);
  // Static records are 37 bytes, and a group of 32 plus its header takes 1188 bytes, so static 33
  // lies at 428032 + 1188 + 4 + 37 = 429261.
  EXPECT_EQ(StaticRecordOffset(33), 429261);
  // Numbers from 0x8000 up and negative ones have no record, and GetTileName then falls back to
  // its default.
  EXPECT_EQ(TileNameOffset(0x8000), -1);
  EXPECT_EQ(TileNameOffset(-1), -1);
}

TEST(TileData, NamesAreCutTrimmedOrDefaulted) {
  TileDataImage image(430000);
  image.Put(TileNameOffset(0x21), Bytes().Str("  rock\t", 20));
  // With no zero byte in its field the name is cut at 20 bytes, so the X written right after it
  // must not appear.
  image.Put(TileNameOffset(0x22), Bytes().Str("ABCDEFGHIJKLMNOPQRSTUVW", 20).Str("X", 6));  // no zero byte
  image.Put(TileNameOffset(0x23), Bytes().Str("     ", 20));
  image.Put(TileNameOffset(0x4021), Bytes().Str("lantern", 20));
  MemoryStream s = image.Stream();
  // 0x24 was never written, so its all-zero name gives the default, just like the whitespace-only
  // 0x23.
  const std::pair<int32_t, std::string> cases[] = {
      {0x21, "rock"},
      {0x22, "ABCDEFGHIJKLMNOPQRST"},
      {0x23, "Unlabeled"},
      {0x24, "Unlabeled"},
      {0x4021, "lantern"},
      {0x8000, "Unlabeled"},
      {0xFFFF, "Unlabeled"},
      {0x7FFF, "Unlabeled"},  // beyond the end of the file
  };
  for (const auto& [n, name] : cases) EXPECT_EQ(GetTileName(s, n, "Unlabeled"), name) << std::hex << n;
  // The default comes back exactly as given, even when it is empty.
  EXPECT_EQ(GetTileName(s, 0x23, ""), "");
}

TEST(TileData, ReadsWholeRecordsAndZeroFillsPastTheEnd) {
  TileDataImage image(StaticRecordOffset(1) + 20);  // static 1's record cut after 20 bytes
  image.Put(LandRecordOffset(7), Bytes()
                                     .U32(0x00000201)  // flags
                                     .U16(0x1234)      // texture id
                                     .Str("grass", 20)  // name
                                     .Get());
  image.Put(StaticRecordOffset(0), Bytes()
                                       .U32(0x80004000)  // flags
                                       .U8(1)            // weight
                                       .U8(2)            // quality
                                       .U16(0x0304)      // unknown
                                       .U8(5)            // unknown1
                                       .U8(6)            // quantity
                                       .U16(0x0708)      // anim id
                                       .U8(9)            // unknown2
                                       .U8(10)           // hue
                                       .U16(0x0B0C)      // unknown3
                                       .U8(13)           // height
                                       .Str(" lamp ", 20)  // name
                                       .Get());
  // 0xFF flags and 13 bytes of 0x77 fill the 17 fixed bytes, so height, the last of them, reads
  // 0x77 while the name bytes stay zero.
  image.Put(StaticRecordOffset(1), Bytes().U32(0xFFFFFFFF).Fill(13, 0x77).Get());
  MemoryStream s = image.Stream();

  const LandTileData land = ReadLandTileData(s, 7);
  EXPECT_EQ(land.flags, 0x201u);
  EXPECT_EQ(land.textureId, 0x1234);
  EXPECT_EQ(land.Name(), "grass");

  const StaticTileData st = ReadStaticTileData(s, 0x4000);
  EXPECT_EQ(st.flags, 0x80004000u);
  EXPECT_EQ(std::vector<int>({st.weight, st.quality, st.unknown, st.unknown1, st.quantity, st.animId, st.unknown2,
                              st.hue, st.unknown3, st.height}),
            std::vector<int>({1, 2, 0x0304, 5, 6, 0x0708, 9, 10, 0x0B0C, 13}));
  EXPECT_EQ(st.Name(), " lamp ");  // records keep the name untrimmed

  // Static 0x4001 is record 1 of the static section; its missing bytes read as zero, so it decodes
  // without an error.
  const StaticTileData cut = ReadStaticTileData(s, 0x4001);
  EXPECT_EQ(cut.flags, 0xFFFFFFFFu);
  EXPECT_EQ(cut.height, 0x77);
  EXPECT_EQ(cut.Name(), "");  // name bytes zero, or past the end
  // A record lying wholly past the end decodes to all zeros rather than failing.
  const StaticTileData none = ReadStaticTileData(s, 0x9000);  // character test, far past the end
  EXPECT_EQ(none.flags, 0u);
}

TEST(TileData, PathFormsOpenTheFileEachCall) {
  test::TempDir dir;
  // 900 bytes hold land tile 0x21 (name at 872) but end long before the static section, so static
  // 0x4000 reads as zeros.
  TileDataImage image(900);
  image.Put(TileNameOffset(0x21), Bytes().Str("sand", 20));
  const std::string path = dir.Write("TILEDATA.MUL", image.Get());
  EXPECT_EQ(GetTileName(path, 0x21, "Unlabeled"), "sand");
  EXPECT_EQ(ReadLandTileData(path, 0x21).Name(), "sand");
  EXPECT_EQ(ReadStaticTileData(path, 0x4000).flags, 0u);
  // A missing file raises Error, and its message names the full path.
  try {
    GetTileName(dir.File("missing.mul"), 0, "x");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file " + dir.File("missing.mul"));
  }
}

TEST(FlagNames, JoinsSetBitsInBitOrder) {
  // 0x201 has bits 0 and 9 set; their names come in ascending bit order, joined by a comma and a
  // space.
  EXPECT_EQ(FlagNames(0x00000201), "Background, Surface");
  EXPECT_EQ(FlagNames(0x80000000), "StairRight");
  EXPECT_EQ(FlagNames(0), "");
  EXPECT_EQ(FlagNames(0x0000C100), "Unkown, PrefixA, PrefixAn");
  // With all 32 bits set there are 32 names and so 31 separators; the first two names belong to
  // bits 0 and 1.
  std::string all = FlagNames(0xFFFFFFFF);
  EXPECT_EQ(all.substr(0, 20), "Background, Weapon, ");
  EXPECT_EQ(std::count(all.begin(), all.end(), ','), 31);
}

}  // namespace
}  // namespace kestrion
