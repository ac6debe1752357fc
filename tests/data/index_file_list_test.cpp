/*
 * Checks that TIndexFileList finds and adds pairs by data and index name without regard to case,
 * and gives each new pair the next position. A pair whose data file could not be opened is kept
 * with a null file, even after that file appears on disk. FileAt throws Error for positions
 * outside 0..Count()-1.
 */
#include "data/index_file_list.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "support/temp_dir.h"

namespace kestrion {
namespace {

using test::Bytes;

TEST(IndexFileList, PairsAreSharedByNameWithoutRegardToCase) {
  test::TempDir dir;
  std::string anim = dir.Write("anim.mul", Bytes().U8(1).U8(2).Get());
  std::string idx = dir.Write("anim.idx", Bytes().I32(0).I32(2).I32(0).Get());
  std::string idx2 = dir.Write("anim2.idx", Bytes().Get());
  TIndexFileList list;
  EXPECT_EQ(-1, list.IndexOf("anim.mul", "anim.idx"));
  EXPECT_EQ(0, list.Add("ANIM.MUL", "Anim.Idx", anim, idx, nullptr, 6));
  EXPECT_EQ(0, list.IndexOf("anim.MUL", "ANIM.idx"));
  EXPECT_EQ(-1, list.IndexOf("anim.mul", "anim2.idx"));
  EXPECT_EQ(1, list.Add("anim.mul", "anim2.idx", anim, idx2, nullptr, 6));
  ASSERT_NE(nullptr, list.FileAt(0));
  // anim.idx holds one three-int record (offset 0, length 2) and anim2.idx holds none, hence the
  // counts 1 and 0.
  EXPECT_EQ(1, list.FileAt(0)->Count());
  EXPECT_EQ(0, list.FileAt(1)->Count());

  // A pair with a missing file is added without one, and stays so.
  EXPECT_EQ(2, list.Add("anim3.mul", "anim3.idx", dir.File("anim3.mul"), idx, nullptr, 6));
  dir.Write("anim3.mul", Bytes().U8(0).Get());
  EXPECT_EQ(nullptr, list.FileAt(2));
  EXPECT_EQ(3, list.Count());
  EXPECT_THROW(list.FileAt(3), Error);
  EXPECT_THROW(list.FileAt(-1), Error);
}

}  // namespace
}  // namespace kestrion
