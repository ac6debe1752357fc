/*
 * Tests TIndexedFile over an index of 12-byte records (offset, length, extra as 32-bit ints) and a
 * data file, optionally patched from a stream of 20-byte records. They cover skipped empty
 * records, patch order, cut-short patch streams, exact error messages, the 50-entry cache and
 * lookups by id. ErrorOf turns a thrown Error into its message so each test can compare the full
 * text.
 */
#include "data/indexed_file.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "support/temp_dir.h"

namespace kestrion {
namespace {

using test::Bytes;

// Returns the message of the Error that action throws, or "(no error)" when it returns normally;
// exceptions of other types pass through.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

std::vector<uint8_t> ReadAll(TIndexedData* data) {
  return std::vector<uint8_t>(data->Data().Bytes().begin(), data->Data().Bytes().end());
}

// A data file of 16 bytes 0x00..0x0F and an index over it.
struct Pair {
  test::TempDir dir;
  std::string index, data;
  // Each data byte equals its own offset, so a read of length n at offset o gives o..o+n-1.
  explicit Pair(const Bytes& indexBytes) {
    Bytes bytes;
    for (uint8_t i = 0; i < 16; ++i) bytes.U8(i);
    data = dir.Write("DATA.MUL", bytes);
    index = dir.Write("IDX.MUL", indexBytes);
  }
};

// Patch stream: count, then records of (file id, entry id, offset, length, extra).
MemoryStream PatchStream(const Bytes& bytes) { return MemoryStream(bytes.Get()); }

TEST(IndexedFile, EmptyRecordsAreLeftOutButIdsStillCount) {
  Pair pair(Bytes()
                .I32(-1).I32(0).I32(0)     // id 0: empty (offset -1)
                .I32(2).I32(3).I32(77)     // id 1: bytes 2..4, extra 77
                .I32(4).I32(0).I32(0)      // id 2: empty (length 0)
                .U8(1).U8(2).U8(3).U8(4).U8(5));  // trailing bytes, not a record
  // With the last argument true, records with offset -1 or length 0 are left out, but a kept
  // record still takes its id from its place in the index: only id 1 remains, at position 0. The
  // five trailing bytes are fewer than a 12-byte record and are not read as one.
  TIndexedFile skipping(pair.index, pair.data, nullptr, 4, true);
  ASSERT_EQ(1, skipping.Count());
  TIndexEntry entry = skipping.GetEntry(0);
  EXPECT_EQ(1, entry.id);
  EXPECT_EQ(77, entry.extra);
  EXPECT_EQ(&skipping.DataStream(), entry.source);
  EXPECT_EQ((std::vector<uint8_t>{2, 3, 4}), ReadAll(skipping.GetData(0)));
  EXPECT_EQ(3, skipping.GetData(0)->Data().Position()) << "left at its end";

  TIndexedFile keeping(pair.index, pair.data, nullptr, 4, false);
  EXPECT_EQ(3, keeping.Count());
  // When empty records are kept, position 0 is the empty id 0, which GetData refuses.
  EXPECT_EQ("Trying to access empty entry", ErrorOf([&] { keeping.GetData(0); }));
}

TEST(IndexedFile, PatchesReplaceAndInsertEntriesInIdOrder) {
  Pair pair(Bytes()
                .I32(0).I32(2).I32(0)     // id 0
                .I32(-1).I32(0).I32(0)    // id 1: empty, left out
                .I32(2).I32(2).I32(0));   // id 2
  // Only records whose file id is 4, the constructor's argument, apply. Offsets point into the
  // patch stream itself: 104 = 4 count bytes + 5 * 20 record bytes, which is where 0xA0 sits.
  MemoryStream patches = PatchStream(Bytes()
                                         .I32(5)
                                         .I32(9).I32(0).I32(104).I32(1).I32(0)   // another file: ignored
                                         .I32(4).I32(2).I32(104).I32(2).I32(5)   // replaces id 2
                                         .I32(4).I32(1).I32(106).I32(1).I32(6)   // adds id 1 at its place
                                         .I32(4).I32(10).I32(107).I32(0).I32(7)  // adds id 10 at the end
                                         .I32(4).I32(2).I32(105).I32(3).I32(8)   // later patch of id 2 wins
                                         .U8(0xA0).U8(0xA1).U8(0xA2).U8(0xA3));
  TIndexedFile file(pair.index, pair.data, &patches, 4, true);
  // Index ids 0 and 2 plus patched ids 1 and 10 give four entries in id order; the later patch of
  // id 2 (offset 105, length 3, extra 8) overrides the earlier one.
  ASSERT_EQ(4, file.Count());
  const int32_t ids[] = {0, 1, 2, 10};
  for (int32_t p = 0; p < 4; ++p) EXPECT_EQ(ids[p], file.GetEntry(p).id);
  EXPECT_EQ(&file.DataStream(), file.GetEntry(0).source);
  EXPECT_EQ(&patches, file.GetEntry(1).source);
  EXPECT_EQ(8, file.GetEntry(2).extra);
  EXPECT_EQ((std::vector<uint8_t>{0, 1}), ReadAll(file.GetData(0)));
  // Id 1's patch is offset 106, length 1, which is the byte 0xA2.
  EXPECT_EQ((std::vector<uint8_t>{0xA2}), ReadAll(file.GetData(1)));
  EXPECT_EQ((std::vector<uint8_t>{0xA1, 0xA2, 0xA3}), ReadAll(file.GetData(2)));
  EXPECT_EQ(&patches, file.GetData(2)->Source());
  EXPECT_EQ(0, file.GetData(3)->Data().Size()) << "a patch of length 0 gives empty data";
}

// Patch files that end early apply only the records that are wholly there.
TEST(IndexedFile, ShortOrEmptyPatchFilesApplyOnlyWholeRecords) {
  Pair pair(Bytes().I32(0).I32(1).I32(0));  // id 0
  const Bytes patch = Bytes().I32(4).I32(5).I32(0).I32(1).I32(0);  // adds id 5
  // An expected count of 1 means only id 0 from the index is present; 2 means the id 5 patch was
  // applied. With a count past the end, the one whole record applies and the trailing 3 bytes are
  // dropped.
  struct Case {
    const char* what;
    Bytes bytes;
    int32_t count;
  } cases[] = {
      {"empty patch file", Bytes(), 1},
      {"count cut short", Bytes().U8(1).U8(0), 1},
      {"count 0", Bytes().I32(0).Raw(patch), 1},
      {"negative count", Bytes().I32(-3).Raw(patch), 1},
      {"count past the end", Bytes().I32(1000000).Raw(patch).U8(4).U8(0).U8(0), 2},
      {"huge count, no records", Bytes().I32(0x7FFFFFFF), 1},
  };
  for (const Case& c : cases) {
    MemoryStream patches(c.bytes.Get());
    patches.Seek(3);  // the file seeks the stream to its start itself
    TIndexedFile file(pair.index, pair.data, &patches, 4, true);
    EXPECT_EQ(c.count, file.Count()) << c.what;
  }
}

TEST(IndexedFile, BadRequestsAndBadEntriesRaiseTheirErrors) {
  // Patch offsets count from the start of the patch stream, which is 4 + 3 * 20 = 64 bytes long.
  Pair pair(Bytes()
                .I32(0).I32(4).I32(0)      // id 0: fine
                .I32(12).I32(8).I32(0));   // id 1: runs past the 16-byte data file
  MemoryStream patches = PatchStream(Bytes()
                                         .I32(3)
                                         .I32(4).I32(2).I32(-1).I32(4).I32(0)   // id 2: empty
                                         .I32(4).I32(3).I32(0).I32(-5).I32(0)   // id 3: negative length
                                         .I32(4).I32(4).I32(62).I32(4).I32(0)); // id 4: 2 bytes past the 64-byte patch file
  TIndexedFile file(pair.index, pair.data, &patches, 4, true);
  ASSERT_EQ(5, file.Count());
  EXPECT_EQ("Invalid data request -1 for indexed file", ErrorOf([&] { file.GetData(-1); }));
  EXPECT_EQ("Invalid data request 5 for indexed file", ErrorOf([&] { file.GetData(5); }));
  EXPECT_EQ("Invalid entry request -1 for indexed file", ErrorOf([&] { file.GetEntry(-1); }));
  EXPECT_EQ("Invalid entry request 5 for indexed file", ErrorOf([&] { file.GetEntry(5); }));
  EXPECT_EQ("Trying to access empty entry", ErrorOf([&] { file.GetData(2); }));
  EXPECT_EQ("Trying to access empty entry", ErrorOf([&] { file.GetData(3); }));
  for (int pass = 0; pass < 2; ++pass) {  // nothing is cached by a failed read
    // Id 1 asks for bytes 12..19 of a 16-byte file and id 4 for bytes 62..65 of a 64-byte stream,
    // so both fail the same way on every call.
    EXPECT_EQ("Stream read error", ErrorOf([&] { file.GetData(1); }));
    EXPECT_EQ("Stream read error", ErrorOf([&] { file.GetData(4); }));
  }
  EXPECT_EQ(4, file.GetData(0)->Data().Size());
}

TEST(IndexedFile, EmptyIndexAndMissingFiles) {
  test::TempDir dir;
  std::string index = dir.Write("IDX.MUL", Bytes().Get());
  std::string data = dir.Write("DATA.MUL", Bytes().U8(1).Get());
  TIndexedFile file(index, data, nullptr, 4, true);
  EXPECT_EQ(0, file.Count());
  EXPECT_EQ("Invalid data request 0 for indexed file", ErrorOf([&] { file.GetData(0); }));
  EXPECT_EQ("Invalid entry request 0 for indexed file", ErrorOf([&] { file.GetEntry(0); }));
  std::string missing = dir.File("NONE.MUL");
  EXPECT_EQ("Cannot open file " + missing, ErrorOf([&] { TIndexedFile(missing, data, nullptr, 4, true); }));
  EXPECT_EQ("Cannot open file " + missing, ErrorOf([&] { TIndexedFile(index, missing, nullptr, 4, true); }));
}

TEST(IndexedFile, CacheKeepsTheFiftyMostRecentlyUsedEntries) {
  Bytes index;
  // Record i points at one byte at offset i % 16 and has extra i; none is empty, so each position
  // equals its id.
  for (int i = 0; i < 60; ++i) index.I32(i % 16).I32(1).I32(i);
  Pair pair(index);
  TIndexedFile file(pair.index, pair.data, nullptr, 4, true);
  TIndexedData* first = file.GetData(0);
  first->Data().SetSize(0);  // marks the cached object: a fresh read has 1 byte again
  EXPECT_EQ(first, file.GetData(0));
  for (int p = 1; p <= 49; ++p) file.GetData(p);
  EXPECT_EQ(first, file.GetData(0)) << "49 others read: still cached";
  for (int p = 1; p <= 49; ++p) EXPECT_EQ(p, file.GetData(p)->Position());
  file.GetData(50);  // 0 is now the least recently used and is dropped
  TIndexedData* again = file.GetData(0);
  EXPECT_EQ(1, again->Data().Size()) << "read again from the file";
  EXPECT_EQ(0, again->Position());
  EXPECT_EQ(0, again->Extra());
  for (int p = 59; p >= 0; --p) EXPECT_EQ(p, file.GetData(p)->Id());
}

TEST(IndexedFile, LookupsById) {
  Bytes index;
  for (int id = 0; id <= 0x4001; ++id) {
    bool kept = id == 3 || id == 7 || id >= 0x3FFF;
    index.I32(kept ? 0 : -1).I32(1).I32(0);
  }
  Pair pair(index);
  TIndexedFile file(pair.index, pair.data, nullptr, 4, true);  // ids 3, 7, 0x3FFF, 0x4000, 0x4001
  int32_t position = -1;
  EXPECT_TRUE(file.FindId(7, position));
  EXPECT_EQ(1, position);
  // Each miss checked leaves position where the id would go in id order: 1 for id 4, and 5, past
  // the last id, for 0x5000.
  EXPECT_FALSE(file.FindId(4, position));
  EXPECT_EQ(1, position);
  EXPECT_FALSE(file.FindIdFrom(3, 1, position)) << "the scan starts at the given position";
  EXPECT_EQ(1, position);
  EXPECT_FALSE(file.FindId(0x5000, position));
  EXPECT_EQ(5, position);
  int32_t first = -1, count = -1;
  // The expected values take the range as including its start and excluding its end. So 0..0x4000
  // counts ids 3, 7 and 0x3FFF from position 0, and 0x4000 upward counts 0x4000 and 0x4001 from
  // position 3.
  file.CountRange(0, 0x4000, first, count);
  EXPECT_EQ(0, first);
  EXPECT_EQ(3, count);
  file.CountRange(0x4000, 0x7FFFFFFF, first, count);
  EXPECT_EQ(3, first);
  EXPECT_EQ(2, count);
}

}  // namespace
}  // namespace kestrion
