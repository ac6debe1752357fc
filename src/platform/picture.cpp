/*
 * Implements the pixel storage and drawing of Picture. SetSize allocates one packed buffer of
 * rows, each width times bytes-per-pixel long. FillRect and DrawOnto clip their rectangles to the
 * picture before touching rows through Row or Bytes. WriteBmp serialises the buffer as a bottom-up
 * Windows bitmap onto any Stream, and SaveToFile does this with a newly created file.
 */
#include "platform/picture.h"

#include <algorithm>
#include <cstring>

#include "platform/error.h"
#include "platform/streams.h"

namespace kestrion {

namespace {

// Bytes each pixel takes, and so the stride; the value after the switch is reached only for a
// value outside the three enumerators.
size_t BytesPerPixel(Picture::Format format) {
  switch (format) {
    case Picture::Format::Color15: return 2;
    case Picture::Format::Indexed8: return 1;
    case Picture::Format::Rgb24: return 3;
  }
  return 2;
}

// Little-endian stores of 16 and 32 bits, the byte order of every bitmap header field.
void Put16(uint8_t* p, uint16_t v) { p[0] = static_cast<uint8_t>(v); p[1] = static_cast<uint8_t>(v >> 8); }
void Put32(uint8_t* p, uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i)); }

}  // namespace

void Picture::SetSize(int width, int height, Format format) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  format_ = format;
  // Rows are packed without padding: a 24-bit picture 5 pixels wide has a stride of 15 bytes.
  stride_ = static_cast<size_t>(width_) * BytesPerPixel(format);
  pixels_.assign(stride_ * static_cast<size_t>(height_), 0);
}

void Picture::Fill(uint32_t value) { FillRect(0, 0, width_, height_, value); }

void Picture::FillRect(int x, int y, int width, int height, uint32_t value) {
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  // The right and bottom edges are summed in 64 bits, so a large x plus width cannot overflow int
  // before clamping. For a 100-pixel-wide picture, x = -5 with width 20 fills columns 0 to 14.
  int x1 = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(x) + std::max(width, 0), width_));
  int y1 = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(y) + std::max(height, 0), height_));
  if (x0 >= x1 || y0 >= y1) return;
  for (int row = y0; row < y1; ++row) {
    switch (format_) {
      case Format::Color15:
        std::fill(Row(row) + x0, Row(row) + x1, static_cast<Color16>(value));
        break;
      case Format::Indexed8:
        std::memset(Bytes(row) + x0, static_cast<uint8_t>(value), static_cast<size_t>(x1 - x0));
        break;
      case Format::Rgb24:
        for (int col = x0; col < x1; ++col) {
          // Color24 keeps red in the low byte, but pixels are stored blue, green, red, so the
          // channels are written in reverse order.
          uint8_t* p = Bytes(row) + 3 * col;
          p[0] = static_cast<uint8_t>(BlueOf(value));
          p[1] = static_cast<uint8_t>(GreenOf(value));
          p[2] = static_cast<uint8_t>(RedOf(value));
        }
        break;
    }
  }
}

void Picture::DrawOnto(Picture& target, int x, int y, std::optional<Color16> transparent) const {
  if (format_ != Format::Color15 || target.format_ != Format::Color15)
    throw Error("Pictures of different formats cannot be drawn onto each other");
  int sx0 = std::max(0, -x), sy0 = std::max(0, -y);
  // Clips in source coordinates: a 20-pixel-wide picture drawn at x = 90 on a 100-wide target
  // copies source columns 0 to 9, and drawn at x = -5 starts at source column 5.
  int64_t sx1 = std::min<int64_t>(width_, static_cast<int64_t>(target.width_) - x);
  int64_t sy1 = std::min<int64_t>(height_, static_cast<int64_t>(target.height_) - y);
  if (sx0 >= sx1 || sy0 >= sy1) return;
  for (int sy = sy0; sy < sy1; ++sy) {
    const Color16* src = Row(sy);
    // dst is shifted by x, so source column sx and dst[sx] refer to the same spot.
    Color16* dst = target.Row(sy + y) + x;
    if (!transparent) {
      // Without a transparent colour each clipped row is a single copy of two bytes a pixel.
      std::memcpy(dst + sx0, src + sx0, static_cast<size_t>(sx1 - sx0) * 2);
      continue;
    }
    Color16 key = *transparent & 0x7FFF;
    for (int sx = sx0; sx < sx1; ++sx)
      if ((src[sx] & 0x7FFF) != key) dst[sx] = src[sx];
  }
}

void Picture::WriteBmp(Stream& out) const {
  const unsigned bits = format_ == Format::Color15 ? 16 : format_ == Format::Indexed8 ? 8 : 24;
  // Each row is rounded up to a multiple of four bytes: 3 pixels at 24 bits take 9 bytes, padded
  // to 12.
  const size_t rowBytes = (static_cast<size_t>(width_) * bits / 8 + 3) & ~static_cast<size_t>(3);
  const uint32_t paletteBytes = format_ == Format::Indexed8 ? 256 * 4 : 0;
  const uint32_t offset = 14 + 40 + paletteBytes;
  const uint64_t imageBytes = rowBytes * static_cast<uint64_t>(height_);
  // The file size and image size fields are 32 bits wide, so a larger picture is refused before
  // anything is written.
  if (imageBytes + offset > 0xFFFFFFFFu) throw Error("Picture too large for a bitmap file");

  // Pixel data starts right after the 14-byte file header, the 40-byte info header and, for 8-bit
  // pictures, 1024 bytes of palette, which gives an offset of 54 or 1078.
  std::vector<uint8_t> header(offset, 0);
  header[0] = 'B';
  header[1] = 'M';
  Put32(&header[2], static_cast<uint32_t>(offset + imageBytes));
  Put32(&header[10], offset);
  Put32(&header[14], 40);
  Put32(&header[18], static_cast<uint32_t>(width_));
  // A positive height marks the rows as stored bottom-up.
  Put32(&header[22], static_cast<uint32_t>(height_));
  Put16(&header[26], 1);
  Put16(&header[28], static_cast<uint16_t>(bits));
  Put32(&header[30], 0);  // BI_RGB: for 16 bits this means 5-5-5
  Put32(&header[34], static_cast<uint32_t>(imageBytes));
  Put32(&header[38], 2835);  // 72 dots per inch
  Put32(&header[42], 2835);
  if (format_ == Format::Indexed8) {
    Put32(&header[46], 256);
    for (int i = 0; i < 256; ++i) {
      uint8_t* q = &header[54 + 4 * i];
      // Palette entries are written blue, green, red, with the fourth byte left zero.
      q[0] = static_cast<uint8_t>(BlueOf(palette_[i]));
      q[1] = static_cast<uint8_t>(GreenOf(palette_[i]));
      q[2] = static_cast<uint8_t>(RedOf(palette_[i]));
    }
  }
  out.Write(header.data(), header.size());

  // Bitmap files store rows bottom-up, each padded to four bytes.
  std::vector<uint8_t> row(rowBytes, 0);
  for (int y = height_ - 1; y >= 0; --y) {
    if (format_ == Format::Color15) {
      const Color16* src = Row(y);
      // Bit 15 is cleared because the bitmap reads 5-5-5 words and the picture ignores that bit.
      for (int x = 0; x < width_; ++x) Put16(&row[2 * x], src[x] & 0x7FFF);
    } else {
      // Only stride_ bytes are copied; the padding at the end of the row stays zero from its
      // initialisation.
      std::memcpy(row.data(), Bytes(y), stride_);
    }
    out.Write(row.data(), row.size());
  }
}

void Picture::SaveToFile(const std::string& path) const {
  FileStream file(path, FileStream::Mode::Create);
  WriteBmp(file);
}

}  // namespace kestrion
