/*
 * Runs the command-line tool's hues and art commands against a temporary client folder written
 * byte by byte in SetUp, then checks their output, written files and exit statuses. The cases use
 * status 0 for success, 1 for a missing file or entry, and 2 for a malformed command line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "cli/command.h"
#include "cli_run.h"
#include "graphics/tiledata.h"
#include "platform/picture.h"
#include "platform/streams.h"
#include "support/temp_dir.h"

namespace kestrion::cli {
namespace {

using test::Bytes;

// A 2 x 1 static: colours 0x001F and 0x03E0.
std::vector<uint8_t> TwoPixels() {
  return Bytes()
      .U32(1)                                             // header
      .U16(2).U16(1)                                      // width, height
      .U16(0)                                             // row table
      .U16(0).U16(2).U16(0x001F).U16(0x03E0).U16(0).U16(0)  // run, terminator
      .Get();
}

// A client folder with land 0 and 0x1A, static 0x4000 (patched), 0x4001 (not a
// picture), character test 0x8000, two hues and tile names.
class ArtCli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("c/Kestrion.xml",
              "<Kestrion><Files><FILE>ARTIDX.MUL</FILE><FILE>ART.MUL</FILE><FILE>TILEDATA.MUL</FILE>"
              "<FILE>HUES.MUL</FILE><FILE vital='false'>VERDATA.MUL</FILE></Files></Kestrion>");
    Bytes land;
    // list reports these land entries as 44 by 44.
    for (int i = 0; i < 1012; ++i) land.U16(0x0421);
    // list reports this entry as kind none, size 0 by 0.
    const std::vector<uint8_t> none = Bytes().U32(1).U16(2000).U16(1).Get();
    Bytes art, idx;
    auto add = [&](int32_t id, const std::vector<uint8_t>& bytes) {
      while (static_cast<int32_t>(idx.Size() / 12) < id) idx.I32(-1).I32(0).I32(0);  // empty records
      idx.I32(static_cast<int32_t>(art.Size())).I32(static_cast<int32_t>(bytes.size())).I32(0x2A);
      art.Raw(bytes);
    };
    add(0, land);
    add(0x1A, land);
    add(0x4000, land);  // replaced by the patch below
    add(0x4001, none);
    add(0x8000, TwoPixels());
    dir.Write("c/ARTIDX.MUL", idx.Get());
    dir.Write("c/ART.MUL", art.Get());
    const std::vector<uint8_t> patch = TwoPixels();
    // The patch data offset of 24 is the 4-byte count plus the one 20-byte record, so it points
    // just past the header; the extra word 0x99 appears as the Tag in details.
    dir.Write("c/VERDATA.MUL", Bytes()
                                   .I32(1)                                            // count
                                   .I32(4).I32(0x4000).I32(24).I32(static_cast<int32_t>(patch.size())).I32(0x99)  // file, id, offset, length, extra
                                   .Raw(patch)
                                   .Get());
    // Zero-filled tile data just long enough for the first eight static records; only two names
    // and one flag byte are set.
    std::vector<uint8_t> tiles(static_cast<size_t>(StaticRecordOffset(8)), 0);
    auto name = [&](int32_t n, const std::string& text) {
      const auto b = Bytes().Str(text, 20).Get();
      std::copy(b.begin(), b.end(), tiles.begin() + TileNameOffset(n));
    };
    name(0x1A, "rock");
    name(0x4000, "Blue Wall");
    // details for 0x4000 reports this byte as PrefixA (0x4000).
    tiles[StaticRecordOffset(0) + 1] = 0x40;  // flags: PrefixA
    dir.Write("c/TILEDATA.MUL", tiles);
    Bytes hues;
    hues.U32(0);  // group header
    for (int e = 0; e < 8; ++e) {
      // Hue 1 counts down from 0x7FFF to 0x7FFF - 31 = 0x7FE0, which the Hues test checks at the
      // end of its line; the other seven hues count up from 0.
      for (int c = 0; c < 32; ++c) hues.U16(static_cast<uint16_t>(e == 1 ? 0x7FFF - c : c));  // colours
      hues.U16(0).U16(0);                                                                     // spare words
      hues.Str(e == 1 ? "Bright" : "", 20);                                                   // name
    }
    dir.Write("c/HUES.MUL", hues.Get());
    client = dir.File("c");
  }

  CliResult Art(std::vector<std::string> words) {
    words.insert(words.begin(), {"--client", client, "art"});
    return Cli(words);
  }

  test::TempDir dir;
  std::string client;
};

TEST_F(ArtCli, Hues) {
  const CliResult r = Cli({"--client", client, "hues"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  // One line per hue entry, eight in all: index, name, then the colours in hex.
  EXPECT_EQ(first.substr(0, 22), "0\t\t0000 0001 0002 0003");
  EXPECT_EQ(second.substr(0, 17), "1\tBright\t7FFF 7FF");
  EXPECT_EQ(second.substr(second.size() - 4), "7FE0");
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 8);

  // An empty file still exists, so the command succeeds with no output; only removing the file
  // gives status 1.
  dir.Write("c/HUES.MUL", std::string());  // too small for a group: no hues
  EXPECT_EQ(Cli({"--client", client, "hues"}).out, "");
  std::remove((client + "/HUES.MUL").c_str());
  const CliResult missing = Cli({"--client", client, "hues"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("HUES.MUL"), std::string::npos);
  EXPECT_EQ(Cli({"--client", client, "hues", "x"}).status, 2);
}

TEST_F(ArtCli, ListShowsKindsSizesPatchesAndNames) {
  const CliResult r = Art({"list"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Columns are id, kind, width, height, p when the patch replaces the entry, and the tile name or
  // Unlabeled.
  EXPECT_EQ(r.out,
            "0x0000\tland\t44\t44\t-\tUnlabeled\n"
            "0x001A\tland\t44\t44\t-\trock\n"
            "0x4000\tstatic\t2\t1\tp\tBlue Wall\n"
            "0x4001\tnone\t0\t0\t-\tUnlabeled\n"
            "0x8000\tstatic\t2\t1\t-\tUnlabeled\n");
}

TEST_F(ArtCli, SaveDetailsAndInfo) {
  const std::string bmp = dir.File("wall.bmp");
  // The bitmap must equal what Picture writes for the 2 by 1 picture, so the patch data, not the
  // land block in ART.MUL, was used.
  ASSERT_EQ(Art({"save", "0x4000", bmp}).status, 0);
  Picture expected(2, 1);
  expected.Row(0)[0] = 0x001F;
  expected.Row(0)[1] = 0x03E0;
  MemoryStream written;
  expected.WriteBmp(written);
  EXPECT_EQ(test::ReadFile(bmp), written.Bytes());

  // 16384 is 0x4000 in decimal, so details also accepts decimal ids.
  const CliResult details = Art({"details", "16384"});
  ASSERT_EQ(details.status, 0) << details.err;
  EXPECT_EQ(details.out.substr(0, details.out.find('\n')), "Details for a Blue Wall");
  EXPECT_NE(details.out.find("\nTag: 0099\n"), std::string::npos);
  EXPECT_NE(details.out.find("\nGroup Relative Lookup Offset: 0 (0x0)\nGroup Index: 0 (0x0)\n\nFlags"), std::string::npos);
  EXPECT_NE(details.out.find("\nFlags: PrefixA (0x4000)\n"), std::string::npos);

  const std::string xml = dir.File("art.xml");
  ASSERT_EQ(Art({"info", xml}).status, 0);
  const auto bytes = test::ReadFile(xml);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("      <Block Key=\"0x1A\">rock</Block>\r\n"), std::string::npos);
  // Entry 0x8000 appears under CharacterTest as block 0x0, the only entry in that group.
  EXPECT_NE(text.find("    <Group Key=\"CharacterTest\">\r\n      <Block Key=\"0x0\" />\r\n"), std::string::npos);

  const CliResult missing = Art({"details", "0x4002"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "No art entry with id 0x4002\n");
}

TEST_F(ArtCli, Finds) {
  struct Case { std::vector<std::string> words; int status; std::string out; };
  const Case cases[] = {
      {{"find-name", "ROCK", "--group", "land"}, 0, "0x001A\n"},
      {{"find-name", "wall", "--group", "static"}, 0, "0x4000\n"},
      {{"find-name", "rock", "--group", "land", "--start", "2"}, 1, ""},
      {{"find-name", "", "--group", "land"}, 1, ""},
      {{"find-number", "26", "--group", "land"}, 0, "0x001A\n"},
      {{"find-number", "0x4001", "--group", "static"}, 0, "0x4001\n"},
      {{"find-number", "0", "--group", "static"}, 1, ""},
      {{"find-name", "rock"}, 2, ""},
      {{"find-name", "rock", "--group", "character"}, 2, ""},
      {{"frobnicate"}, 2, ""},
  };
  for (const Case& c : cases) {
    const CliResult r = Art(c.words);
    // Not-found cases give status 1 with one fixed message, while missing groups, the character
    // group and unknown commands give 2 with no output.
    EXPECT_EQ(r.status, c.status) << c.words[0] << " " << c.words.size() << r.err;
    EXPECT_EQ(r.out, c.out) << c.words[0];
    if (c.status == 1) EXPECT_EQ(r.err, "Tile is either not found, or invalid\n");
  }
}

}  // namespace
}  // namespace kestrion::cli
