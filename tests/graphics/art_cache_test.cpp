#include "graphics/art_cache.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/error.h"
#include "platform/streams.h"
#include "support/temp_dir.h"

namespace kestrion {
namespace {

using test::Bytes;

// An art file of count entries: entry i is a 1x1 static of colour i + 1, except the ids
// listed as empty (offset -1) and one land tile at id 2.
struct ArtFiles {
  MemoryStream index, data;
  ArtFiles(int count, std::vector<int> empty = {}) {
    Bytes idx, dat;
    for (int id = 0; id < count; ++id) {
      if (std::find(empty.begin(), empty.end(), id) != empty.end()) {
        idx.I32(-1).I32(0).I32(0);
        continue;
      }
      const size_t at = dat.Size();
      if (id == 2) {
        dat.Fill(2024, 0);  // land: first four bytes zero
      } else {
        dat.U32(1).U16(1).U16(1);               // header, width 1, height 1
        dat.U16(0);                             // row table: row 0 at word 0
        dat.U16(0).U16(1).U16(static_cast<uint16_t>(id + 1)).U16(0).U16(0);  // one run, end
      }
      idx.I32(static_cast<int32_t>(at)).I32(static_cast<int32_t>(dat.Size() - at)).I32(0);  // offset, length, extra
    }
    index = MemoryStream(idx.Get());
    data = MemoryStream(dat.Get());
  }
};

TEST(TArtCacheIndex, ReadsEachEntryOnceWhileCached) {
  ArtFiles files(60);
  TArtCacheIndex cache(files.index, files.data);
  uint16_t w = 0, h = 0;
  ArtKind kind = ArtKind::None;
  EXPECT_TRUE(cache.GetArtInfo(5, w, h, kind));
  EXPECT_EQ(kind, ArtKind::Static);
  EXPECT_EQ(w, 1);
  EXPECT_TRUE(cache.GetArtInfo(5, w, h, kind));
  EXPECT_EQ(cache.Reads(), 1);
  EXPECT_TRUE(cache.GetArtInfo(2, w, h, kind));
  EXPECT_EQ(kind, ArtKind::Land);
  EXPECT_EQ(w, 44);

  // 51 different ids in a row push the first out.
  ArtFiles more(60);
  TArtCacheIndex lru(more.index, more.data);
  for (int id = 0; id < 51; ++id) lru.Load(id);
  EXPECT_EQ(lru.Reads(), 51);
  lru.Load(1);  // still cached (slot 49)
  EXPECT_EQ(lru.Reads(), 51);
  EXPECT_EQ(lru.Slot(0)->ArtId, 1);
  lru.Load(0);  // was pushed out
  EXPECT_EQ(lru.Reads(), 52);
}

TEST(TArtCacheIndex, EmptyAndMissingEntriesAreKindNone) {
  ArtFiles files(4, {3});
  TArtCacheIndex cache(files.index, files.data);
  for (int32_t id : {3, 4, 1000, -1}) {
    uint16_t w = 9, h = 9;
    ArtKind kind = ArtKind::Static;
    EXPECT_FALSE(cache.GetArtInfo(id, w, h, kind)) << id;
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(kind, ArtKind::None);
    EXPECT_EQ(cache.Slot(0), nullptr);
  }
}

TEST(TArtCacheIndex, EntryPastDataEndRaisesAndAddsNoNode) {
  MemoryStream index(Bytes().I32(0).I32(100).I32(0).Get());  // 100 bytes at 0
  MemoryStream data(std::vector<uint8_t>(10, 0));
  TArtCacheIndex cache(index, data);
  EXPECT_THROW(cache.Load(0), Error);
  EXPECT_EQ(cache.Slot(0), nullptr);
  // A zero-length entry has nothing to classify.
  MemoryStream zeroIndex(Bytes().I32(0).I32(0).I32(0).Get());
  TArtCacheIndex zero(zeroIndex, data);
  uint16_t w, h;
  ArtKind kind;
  EXPECT_FALSE(zero.GetArtInfo(0, w, h, kind));
  ASSERT_NE(zero.Slot(0), nullptr);
}

TEST(TArtCache, MoveToFrontAndDrawSlot) {
  ArtFiles files(5);
  TArtCacheIndex cache(files.index, files.data);
  for (int id : {0, 1, 3, 4}) cache.Load(id);  // slots: 4 3 1 0
  cache.MoveToFront(2);
  EXPECT_EQ(cache.Slot(0)->ArtId, 1);
  EXPECT_EQ(cache.Slot(1)->ArtId, 4);
  EXPECT_EQ(cache.Slot(2)->ArtId, 3);
  cache.MoveToFront(0);
  cache.MoveToFront(50);
  cache.MoveToFront(-1);
  EXPECT_EQ(cache.Slot(0)->ArtId, 1);

  Picture p(2, 2);
  cache.DrawArt(4, p, 1, 1);
  EXPECT_EQ(p.Row(1)[1], 5);
  EXPECT_EQ(p.Row(0)[0], 0);
  cache.DrawSlot(49, p, 0, 0);  // empty slot: nothing
  EXPECT_EQ(p.Row(0)[0], 0);
}

}  // namespace
}  // namespace kestrion
