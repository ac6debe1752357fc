#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/art.h"

namespace kestrion {

class Stream;

// One cached art entry: its raw bytes (decoded again at every draw) and its class.
class TArtCacheNode {
 public:
  int32_t ArtId = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  ArtKind Kind = ArtKind::None;
  std::vector<uint8_t> Bytes;
};

// The 50 most recently used entries, slot 0 the most recent; a slot may be empty.
class TArtCache {
 public:
  static constexpr int kSlotCount = 50;
  virtual ~TArtCache() = default;

  // Slots 1-49 move to the front, the others before it shift down; other numbers do
  // nothing.
  void MoveToFront(int slot);
  // Size and kind of a slot's node; false for an empty slot or kind none.
  bool GetSlotInfo(int slot, uint16_t& width, uint16_t& height, ArtKind& kind) const;
  void DrawSlot(int slot, Picture& picture, int x, int y) const;
  const TArtCacheNode* Slot(int slot) const;

 protected:
  std::array<std::unique_ptr<TArtCacheNode>, kSlotCount> Slots;
};

// The cache over "ARTIDX.MUL" and "ART.MUL" streams that the creator owns and keeps
// open for the cache's life. Reads the index directly: no patches.
class TArtCacheIndex : public TArtCache {
 public:
  TArtCacheIndex(Stream& indexStream, Stream& dataStream) : IndexStream(indexStream), DataStream(dataStream) {}

  // Slot 0 holds the node of the id afterwards, or is empty for an empty entry.
  // "Stream read error" when the entry reaches past the end of the data file.
  void Load(int32_t id);
  bool GetArtInfo(int32_t id, uint16_t& width, uint16_t& height, ArtKind& kind);
  void DrawArt(int32_t id, Picture& picture, int x, int y);

  // How many entries have been read from the data file (for tests and statistics).
  int64_t Reads() const { return reads_; }

 private:
  Stream& IndexStream;
  Stream& DataStream;
  int64_t reads_ = 0;
};

}  // namespace kestrion
