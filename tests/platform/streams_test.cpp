/*
 * Tests the stream classes. FileStream opens data files read-only and reports open failures and
 * short reads through Error. MemoryStream grows as it is written and copies exact counts.
 * ByteReader reads little-endian values strictly inside a fixed buffer.
 */
#include "platform/streams.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "support/temp_dir.h"

namespace kestrion {
namespace {

TEST(FileStream, MissingFileGivesThePlatformsMessage) {
  test::TempDir dir;
  std::string path = dir.File("nope.mul");
  try {
    FileStream f(path);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ("Cannot open file " + path, e.what());
  }
  EXPECT_THROW(FileStream{dir.Path()}, Error) << "a folder is not a file";
}

TEST(FileStream, ReadsAtAnyPositionAndReportsShortReads) {
  test::TempDir dir;
  // The file holds six bytes, 01 02 03 04 then EF BE, so the reads below check little-endian
  // order.
  std::string path = dir.Write("f.bin", test::Bytes().U32(0x04030201).U16(0xBEEF));
  FileStream f(path);
  EXPECT_EQ(6, f.Size());
  f.Seek(4);
  EXPECT_EQ(0xBEEF, f.ReadU16());
  f.Seek(0);
  EXPECT_EQ(0x04030201u, f.ReadU32());
  uint8_t buffer[8];
  f.Seek(3);
  // Read returns the count actually read (3 from position 3 of 6), while ReadBuffer throws when
  // fewer bytes than asked are available.
  EXPECT_EQ(3u, f.Read(buffer, 8));
  f.Seek(2);
  try {
    f.ReadBuffer(buffer, 8);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ("Stream read error", e.what());
  }
  f.Seek(100);
  // Reading past the end is not an error for Read; it returns 0.
  EXPECT_EQ(0u, f.Read(buffer, 8));
  EXPECT_THROW(f.Write(buffer, 1), Error) << "data files are opened read-only";
}

TEST(MemoryStream, GrowsOnWriteAndCopiesExactly) {
  MemoryStream source(std::vector<uint8_t>{1, 2, 3, 4, 5});
  MemoryStream target;
  source.Seek(1);
  target.CopyFrom(source, 3);
  EXPECT_EQ((std::vector<uint8_t>{2, 3, 4}), target.Bytes());
  source.Seek(4);
  // Only one byte is left after position 4, so copying 2 throws; a negative count also throws.
  EXPECT_THROW(target.CopyFrom(source, 2), Error);
  EXPECT_THROW(target.CopyFrom(source, -1), Error);
}

TEST(ByteReader, StaysInsideItsRange) {
  uint8_t data[] = {0x34, 0x12, 0xFF};
  ByteReader r(data, sizeof data);
  EXPECT_EQ(0x1234, r.U16());
  // After two bytes only one is left, so Has(2) is false and U16 throws without consuming it, and
  // the following U8 still reads 0xFF.
  EXPECT_FALSE(r.Has(2));
  EXPECT_THROW(r.U16(), Error);
  EXPECT_EQ(0xFF, r.U8());
  EXPECT_THROW(r.U8(), Error);
  EXPECT_THROW(r.Seek(4), Error);
  // A skip of the largest size_t must be refused rather than wrapping the position around.
  EXPECT_THROW(r.Skip(static_cast<size_t>(-1)), Error);
}

}  // namespace
}  // namespace kestrion
