/*
 * Keeps recently used art entries in kSlotCount slots, most recent first. TArtCacheIndex::Load
 * reads an entry's 12-byte index record and data straight from its two streams, classifies the
 * bytes with the free GetArtInfo, and puts the result in slot 0, shifting the others down.
 * GetArtInfo and DrawArt always call Load first and then read slot 0, so slot 0 is the requested
 * id after each call.
 */
#include "graphics/art_cache.h"

#include <utility>

#include "platform/error.h"
#include "platform/streams.h"

namespace kestrion {

void TArtCache::MoveToFront(int slot) {
  // Slot 0 is already at the front, so only slots 1 to kSlotCount - 1 move.
  if (slot < 1 || slot >= kSlotCount) return;
  std::unique_ptr<TArtCacheNode> node = std::move(Slots[slot]);
  for (int i = slot; i > 0; --i) Slots[i] = std::move(Slots[i - 1]);
  Slots[0] = std::move(node);
}

const TArtCacheNode* TArtCache::Slot(int slot) const {
  if (slot < 0 || slot >= kSlotCount) return nullptr;
  return Slots[slot].get();
}

bool TArtCache::GetSlotInfo(int slot, uint16_t& width, uint16_t& height, ArtKind& kind) const {
  const TArtCacheNode* node = Slot(slot);
  if (!node) {
    width = height = 0;
    kind = ArtKind::None;
    return false;
  }
  width = node->width;
  height = node->height;
  kind = node->Kind;
  // A slot holding an entry of kind none reports its zero sizes but returns false.
  return kind != ArtKind::None;
}

void TArtCache::DrawSlot(int slot, Picture& picture, int x, int y) const {
  const TArtCacheNode* node = Slot(slot);
  if (!node) return;
  if (node->Kind == ArtKind::Land) DrawLand(node->Bytes, picture, x, y);
  else if (node->Kind == ArtKind::Static) DrawStatic(node->Bytes, picture, x, y);
}

void TArtCacheIndex::Load(int32_t id) {
  for (int s = 0; s < kSlotCount; ++s) {
    if (Slots[s] && Slots[s]->ArtId == id) {
      MoveToFront(s);
      return;
    }
  }
  std::unique_ptr<TArtCacheNode> node;
  // A record beyond the end of the index (or before its start) is an empty entry.
  const int64_t recordAt = static_cast<int64_t>(id) * 12;
  if (id >= 0 && recordAt + 12 <= IndexStream.Size()) {
    uint8_t record[12];
    IndexStream.Seek(recordAt);
    IndexStream.ReadBuffer(record, sizeof record);
    const int32_t offset = LoadLE32s(record);
    const int32_t length = LoadLE32s(record + 4);
    // With a negative offset node stays null, yet the null is still pushed to the front. The
    // search above never matches a null slot, so the same missing id shifts the slots on every
    // call.
    if (offset >= 0) {
      node = std::make_unique<TArtCacheNode>();
      node->ArtId = id;
      // A length of zero or less leaves Bytes empty, which GetArtInfo classifies as kind none;
      // reads_ counts only real data reads.
      if (length > 0) {
        // The length is checked against the file before anything is allocated.
        if (static_cast<int64_t>(offset) + length > DataStream.Size()) throw Error("Stream read error");
        node->Bytes.resize(static_cast<size_t>(length));
        DataStream.Seek(offset);
        DataStream.ReadBuffer(node->Bytes.data(), node->Bytes.size());
        ++reads_;
      }
      const ArtInfo info = kestrion::GetArtInfo(node->Bytes);
      node->width = info.width;
      node->height = info.height;
      node->Kind = info.kind;
    }
  }
  // The last slot's node is destroyed to make room at the front.
  for (int i = kSlotCount - 1; i > 0; --i) Slots[i] = std::move(Slots[i - 1]);
  Slots[0] = std::move(node);
}

bool TArtCacheIndex::GetArtInfo(int32_t id, uint16_t& width, uint16_t& height, ArtKind& kind) {
  Load(id);
  return GetSlotInfo(0, width, height, kind);
}

void TArtCacheIndex::DrawArt(int32_t id, Picture& picture, int x, int y) {
  Load(id);
  DrawSlot(0, picture, x, y);
}

}  // namespace kestrion
