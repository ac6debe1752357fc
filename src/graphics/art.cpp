/*
 * Decodes art entries into 15-bit pictures. GetArtInfo tells land tiles from statics by the
 * entry's first bytes, and DrawArt sends the entry to DrawLand or DrawStatic. DrawLand copies a
 * fixed diamond of rows. DrawStatic follows a row-offset table into runs of colour words. Both
 * clip each copy to the picture's bounds and stop at the end of the entry's bytes.
 */
#include "graphics/art.h"

#include <algorithm>
#include <cstring>

#include "data/indexed_file.h"
#include "platform/streams.h"

namespace kestrion {

namespace {

std::span<const uint8_t> BytesOf(TIndexedData& data) {
  const MemoryStream& stream = data.Data();
  // The span covers the stream's whole contents, whatever its current position.
  return {stream.Data(), static_cast<size_t>(stream.Size())};
}

// Copies count colour words from src (which holds them) into row y of the picture at
// column x, leaving out the part outside the picture.
inline void CopyClipped(const uint8_t* src, int64_t count, Picture& picture, int64_t x, int y) {
  // With x = -3, count = 6 and a picture 100 wide, first = 3 and last = 6, so three words from src
  // + 6 bytes land in columns 0 to 2.
  const int64_t first = std::max<int64_t>(0, -x);
  const int64_t last = std::min<int64_t>(count, picture.Width() - x);  // exclusive
  if (first >= last) return;
  std::memcpy(picture.Row(y) + x + first, src + 2 * first, 2 * static_cast<size_t>(last - first));
}

}  // namespace

ArtInfo GetArtInfo(std::span<const uint8_t> entry) {
  ArtInfo info;
  if (entry.size() < 4) return info;
  const int32_t h = LoadLE32s(entry.data());
  // A negative h is neither case and goes on to the static test. A land tile needs only these four
  // bytes, whatever its real length.
  if (h > 65535 || h == 0) {
    info.kind = ArtKind::Land;
    info.width = kLandSize;
    info.height = kLandSize;
    return info;
  }
  if (entry.size() < 8) return info;
  const uint16_t width = LoadLE16(entry.data() + 4);
  const uint16_t height = LoadLE16(entry.data() + 6);
  // A width or height of 1024 or more makes the entry kind none, even though its bytes may be
  // present.
  if (width >= kMaxStaticSize || height >= kMaxStaticSize) return info;
  info.kind = ArtKind::Static;
  info.width = width;
  info.height = height;
  return info;
}

bool GetArtInfo(TIndexedData* data, uint16_t& width, uint16_t& height, ArtKind& kind) {
  if (!data) return false;
  const ArtInfo info = GetArtInfo(BytesOf(*data));
  width = info.width;
  height = info.height;
  kind = info.kind;
  return true;
}

void DrawArt(std::span<const uint8_t> entry, Picture& picture, int x, int y) {
  switch (GetArtInfo(entry).kind) {
    case ArtKind::Land: DrawLand(entry, picture, x, y); break;
    case ArtKind::Static: DrawStatic(entry, picture, x, y); break;
    case ArtKind::None: break;
  }
}

void DrawArt(TIndexedData* data, Picture& picture, int x, int y) {
  if (data) DrawArt(BytesOf(*data), picture, x, y);
}

void DrawLand(std::span<const uint8_t> entry, Picture& picture, int x, int y) {
  if (picture.PixelFormat() != Picture::Format::Color15) return;
  const size_t words = entry.size() / 2;
  size_t read = 0;
  for (int row = 0; row < kLandSize && read < words; ++row) {
    // Rows widen by two pixels a row to the middle, then narrow again.
    const int half = row < kLandSize / 2 ? row : kLandSize - 1 - row;
    // Row 0 has half 0: 2 pixels at column x + 21. Rows 21 and 22 have half 21: 44 pixels at
    // column x. Summed over all 44 rows this gives 1012 words.
    const int64_t count = static_cast<int64_t>(std::min<size_t>(2 * (half + 1), words - read));
    const int64_t column = static_cast<int64_t>(x) + kLandSize / 2 - 1 - half;
    const int64_t target = static_cast<int64_t>(y) + row;
    if (target >= 0 && target < picture.Height())
      CopyClipped(entry.data() + 2 * read, count, picture, column, static_cast<int>(target));
    // read moves on by the full row width even when the row was clipped or lay outside the
    // picture, so later rows still find their own words.
    read += 2 * (half + 1);
  }
}

void DrawStatic(std::span<const uint8_t> entry, Picture& picture, int x, int y) {
  if (picture.PixelFormat() != Picture::Format::Color15) return;
  const uint8_t* const data = entry.data();
  const size_t size = entry.size();
  if (size < 8) return;
  const int width = LoadLE16(data + 4);
  const int height = LoadLE16(data + 6);
  if (width == 0 || height == 0 || height > kMaxStaticRows) return;
  const size_t tableStart = 8;
  // Rows whose table entry lies beyond the bytes have no runs to read.
  const size_t rowsInTable = std::min<size_t>(height, (size - tableStart) / 2);
  // Layout: an 8-byte header, then one 16-bit offset per row, then the run data. Offsets count
  // words from dataStart, so an offset of 5 puts the row's first run at dataStart + 10.
  const size_t dataStart = tableStart + 2 * static_cast<size_t>(height);
  const int64_t pictureWidth = picture.Width();
  for (size_t i = 0; i < rowsInTable; ++i) {
    const int64_t target = static_cast<int64_t>(y) + static_cast<int64_t>(i);
    if (target < 0 || target >= picture.Height()) continue;
    size_t at = dataStart + 2 * static_cast<size_t>(LoadLE16(data + tableStart + 2 * i));
    Color16* const row = picture.Row(static_cast<int>(target));
    int64_t column = 0;  // relative to x; grows by at most 2 * 65535 a run
    while (at + 4 <= size) {
      // Each run begins with a skip counted from the end of the previous run, and then its length;
      // a zero length ends the row.
      column += LoadLE16(data + at);
      const int64_t length = LoadLE16(data + at + 2);
      at += 4;
      if (length == 0) break;
      // An oversized run abandons every remaining row, not only this one.
      if (length > kMaxStaticRun) return;
      const int64_t available = static_cast<int64_t>((size - at) / 2);
      const int64_t held = std::min(length, available);
      const int64_t left = static_cast<int64_t>(x) + column;
      const int64_t first = std::max<int64_t>(0, -left);
      const int64_t last = std::min<int64_t>(held, pictureWidth - left);
      if (first < last)
        std::memcpy(row + left + first, data + at + 2 * first, 2 * static_cast<size_t>(last - first));
      // A run reaching the right edge ends the row; so does a run cut by the entry's end.
      if (left + length > pictureWidth || held < length) break;
      at += 2 * static_cast<size_t>(length);
      column += length;
    }
  }
}

}  // namespace kestrion
