/*
 * Tests reading hue groups. Each group is a 4-byte header followed by eight 88-byte entries (32
 * colour words, two spare words and a 20-byte name), 708 bytes in all, and only whole groups are
 * read. HueByNumber counts entries across groups, and LoadHueFile reports a missing file by its
 * path.
 */
#include "graphics/hues.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "platform/streams.h"
#include "support/temp_dir.h"

namespace kestrion {
namespace {

using test::Bytes;

// One hue entry: colour g = base + g, spare words, name.
void AddEntry(Bytes& b, uint16_t base, const std::string& name) {
  for (uint16_t g = 0; g < 32; ++g) b.U16(static_cast<uint16_t>(base + g));  // colours
  b.U16(0xAAAA);                                                            // spare word 1
  b.U16(0xBBBB);                                                            // spare word 2
  b.Str(name, 20);                                                          // name
}

Bytes Group(uint32_t header, uint16_t base, const std::string& prefix) {
  Bytes b;
  b.U32(header);  // group header
  // Entry e's colours start at base + 32 * e, so entry 1 of the group based at 0x1000 begins at
  // 0x1020.
  for (int e = 0; e < 8; ++e) AddEntry(b, static_cast<uint16_t>(base + e * 32), prefix + std::to_string(e));
  return b;
}

TEST(Hues, ReadsWholeGroupsAndIgnoresTrailingBytes) {
  Bytes file = Group(0x11223344, 0, "first");
  file.Raw(Group(0x55667788, 0x1000, "second"));
  file.Fill(707, 0xEE);  // not a whole group
  ASSERT_EQ(file.Size(), 2 * 708u + 707);

  MemoryStream stream(file.Get());
  const auto groups = ReadHueGroups(stream);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(HueCount(groups), 16);
  EXPECT_EQ(groups[1].header, 0x55667788u);

  const HueEntry* hue9 = HueByNumber(groups, 9);  // group 1, entry 1
  ASSERT_NE(hue9, nullptr);
  EXPECT_EQ(hue9->Name(), "second1");
  EXPECT_EQ(hue9->colors[0], 0x1020);
  EXPECT_EQ(hue9->colors[31], 0x103F);
  EXPECT_EQ(hue9->spare1, 0xAAAA);
  EXPECT_EQ(hue9->spare2, 0xBBBB);
  // Two groups give hue numbers 0..15, so 16 and -1 both give null.
  EXPECT_EQ(HueByNumber(groups, 16), nullptr);
  EXPECT_EQ(HueByNumber(groups, -1), nullptr);
}

TEST(Hues, SmallFileGivesNoGroups) {
  // 707 bytes is one short of a group, so nothing is read.
  MemoryStream stream(std::vector<uint8_t>(707, 1));
  EXPECT_TRUE(ReadHueGroups(stream).empty());
  MemoryStream empty;
  EXPECT_TRUE(ReadHueGroups(empty).empty());
}

TEST(Hues, NameOfTwentyCharactersHasNoTerminator) {
  Bytes b;
  AddEntry(b, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");  // cut to 20 bytes, no zero
  // Parse reads one entry from raw bytes; a name that fills all 20 bytes is taken in full without
  // a zero byte to end it.
  EXPECT_EQ(HueEntry::Parse(b.Get().data()).Name(), "ABCDEFGHIJKLMNOPQRST");
}

TEST(Hues, MissingFileReportsItsPath) {
  test::TempDir dir;
  try {
    LoadHueFile(dir.File("HUES.MUL"));
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file " + dir.File("HUES.MUL"));
  }
}

}  // namespace
}  // namespace kestrion
