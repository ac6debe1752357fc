// The map component over arbitrary files: the input holds the map's size, the nine
// files (each a 16-bit length and its bytes) and then rectangles to render, each with
// its own zoom, colouring and flags. Also exercises the point lookups.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "map/map_render.h"
#include "map/uo_map.h"
#include "platform/error.h"
#include "platform/streams.h"

namespace {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t U8() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint16_t U16() { return static_cast<uint16_t>(U8() | U8() << 8); }
  std::vector<uint8_t> Take(size_t n) {
    n = std::min(n, size_ - pos_);
    std::vector<uint8_t> out(data_ + pos_, data_ + pos_ + n);
    pos_ += n;
    return out;
  }
  bool Done() const { return pos_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrion;
  Input in(data, size);
  UOMap map;
  const int32_t width = in.U8() % 12, height = in.U8() % 12;  // 0 is refused by the renderer
  map.SetMapArea({0, 0, width, height});
  try {
    for (int i = 0; i < kMapFileCount; ++i) {
      const uint16_t length = in.U16();
      if (length == 0xFFFF) continue;  // the file is absent
      map.Attach(static_cast<MapFile>(i), std::make_unique<MemoryStream>(in.Take(length)));
    }
  } catch (const Error&) {
  }
  for (int n = 0; n < 8 && !in.Done(); ++n) {
    const uint8_t mode = in.U8();
    const TMapZoom zoom = mode & 1 ? TMapZoom::zm1x8 : TMapZoom::zm1x1;
    const TMapAlt alt = static_cast<TMapAlt>((mode >> 1) % 3);
    const TMapFlags flags = static_cast<TMapFlags>(mode >> 4);
    // Coordinates around and beyond the map, at most a few hundred pixels across.
    const int32_t span = zoom == TMapZoom::zm1x1 ? 8 * 14 : 14;
    auto coordinate = [&] { return static_cast<int32_t>(static_cast<int8_t>(in.U8())) % span; };
    MapRect rect{coordinate(), coordinate(), 0, 0};
    rect.right = rect.left + static_cast<int32_t>(in.U8() % span);
    rect.bottom = rect.top + static_cast<int32_t>(in.U8() % span);
    try {
      Picture picture;
      RenderArea(map, rect, flags, picture, zoom, alt);
      if (picture.Width() < 0 || picture.Height() < 0) __builtin_trap();
      std::vector<StaticRecord> list;
      map.GetStaticsAt(rect.left, rect.top, list);
      map.GetPatchedStaticsAt(rect.right, rect.bottom, list);
      std::array<uint8_t, kBlockBytes> record = map.ReadBlock(map.BlockNumberAt(rect.left, rect.bottom));
      map.ReadPatchedBlock(map.BlockNumberAt(rect.right, rect.top), record);
    } catch (const Error&) {
    }
  }
  return 0;
}
