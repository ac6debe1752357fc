/*
 * Checks BuildLocationList, which reads a file of 32-bit block numbers into {block, position}
 * pairs sorted by block, where position is the entry's index in the file. It also checks
 * FindBlockLocation, which returns the position for a block or -1. Build runs the builder over a
 * memory stream, and ShortStream imitates a file whose reported size is larger than what it can
 * deliver.
 */
#include "map/location_list.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "platform/streams.h"
#include "support/temp_dir.h"

namespace kestrion {
namespace {

using test::Bytes;

std::vector<TBlockLocation> Build(const std::vector<uint8_t>& bytes) {
  MemoryStream stream(bytes);
  std::vector<TBlockLocation> list{{99, 99}};  // a stale entry that must go
  // The builder must replace the list's contents, since no expectation leaves room for the stale
  // {99, 99}.
  BuildLocationList(stream, "MapDifL", list);
  return list;
}

TEST(LocationList, BuildsOneSortedEntryPerBlockWithItsLastPosition) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    std::vector<TBlockLocation> expected;
  };
  const Case cases[] = {
      {"empty file", {}, {}},
      {"three bytes are no entry", {1, 0, 0}, {}},
      {"block 17 at positions 2 and 5 keeps position 5",
       Bytes().I32(30).I32(4).I32(17).I32(9).I32(-2).I32(17).U8(0xEE),  // trailing byte ignored
       {{-2, 4}, {4, 1}, {9, 3}, {17, 5}, {30, 0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, Build(c.file)) << c.what;
}

// A stream that promises more bytes than it delivers, as a file cut short meanwhile.
class ShortStream : public Stream {
 public:
  explicit ShortStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  // Reports eight bytes more than it holds, so a reader that trusts Size() hits a short read on
  // the third entry.
  int64_t Size() const override { return bytes_.Size() + 8; }
  int64_t Position() const override { return bytes_.Position(); }
  void Seek(int64_t position) override { bytes_.Seek(position); }
  size_t Read(void* buffer, size_t count) override { return bytes_.Read(buffer, count); }

 private:
  MemoryStream bytes_;
};

TEST(LocationList, ShortReadRaisesWithTheListWordAndKeepsWhatWasRead) {
  ShortStream stream(Bytes().I32(8).I32(3).Get());
  std::vector<TBlockLocation> list;
  try {
    BuildLocationList(stream, "StaDifL", list);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ("Unexpected error while reading StaDifL.", e.what());
  }
  // The two entries read before the failure are kept, already sorted, and FindBlockLocation works
  // on them.
  EXPECT_EQ((std::vector<TBlockLocation>{{3, 1}, {8, 0}}), list);
  EXPECT_EQ(0, FindBlockLocation(list, 8));
}

TEST(LocationList, FindBlockLocationFindsEveryListedBlockAndNothingElse) {
  std::vector<TBlockLocation> list;
  for (int i = 0; i < 37; ++i) list.push_back({i * 3 - 20, 100 + i});
  for (int b = -30; b < 110; ++b) {
    // Blocks -20, -17, ..., 88 are listed, block b at index (b + 20) / 3 with position 100 plus
    // that index; every other block, including those just past either end, must give -1.
    const int expected = (b + 20) % 3 == 0 && b >= -20 && b <= 88 ? 100 + (b + 20) / 3 : -1;
    EXPECT_EQ(expected, FindBlockLocation(list, b)) << "block " << b;
  }
  EXPECT_EQ(-1, FindBlockLocation({}, 0));
  const std::vector<TBlockLocation> two{{3, 0}, {11, 1}};
  for (int b = 0; b < 14; ++b) EXPECT_EQ(b == 3 ? 0 : b == 11 ? 1 : -1, FindBlockLocation(two, b)) << "block " << b;
  const std::vector<TBlockLocation> one{{42, 7}};
  EXPECT_EQ(7, FindBlockLocation(one, 42));
  EXPECT_EQ(-1, FindBlockLocation(one, 41));
  EXPECT_EQ(-1, FindBlockLocation(one, 43));
}

}  // namespace
}  // namespace kestrion
