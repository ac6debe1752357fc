#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrion {

class Stream;

// The colour word of every picture in the data files: bits 0-4 blue, 5-9 green,
// 10-14 red; bit 15 is ignored.
using Color16 = uint16_t;

// A 24-bit colour as 0x00BBGGRR.
using Color24 = uint32_t;
constexpr Color24 RGB24(unsigned r, unsigned g, unsigned b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }
constexpr unsigned RedOf(Color24 c) { return c & 0xFF; }
constexpr unsigned GreenOf(Color24 c) { return (c >> 8) & 0xFF; }
constexpr unsigned BlueOf(Color24 c) { return (c >> 16) & 0xFF; }

// A device-independent picture with direct row access, rows top to bottom:
// 15-bit (one Color16 a pixel), 8-bit indexes into a 256-entry palette, or 24-bit
// (three bytes a pixel, blue, green, red).
class Picture {
 public:
  enum class Format { Color15, Indexed8, Rgb24 };

  Picture() = default;
  Picture(int width, int height, Format format = Format::Color15) { SetSize(width, height, format); }

  // Sizes below 0 count as 0. The content after a change of size is all zero.
  void SetSize(int width, int height, Format format = Format::Color15);
  int Width() const { return width_; }
  int Height() const { return height_; }
  Format PixelFormat() const { return format_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // Row y of a 15-bit picture; y must lie in 0..Height()-1.
  Color16* Row(int y) { return reinterpret_cast<Color16*>(pixels_.data() + static_cast<size_t>(y) * stride_); }
  const Color16* Row(int y) const { return reinterpret_cast<const Color16*>(pixels_.data() + static_cast<size_t>(y) * stride_); }
  // Row y as bytes, for 8-bit and 24-bit pictures.
  uint8_t* Bytes(int y) { return pixels_.data() + static_cast<size_t>(y) * stride_; }
  const uint8_t* Bytes(int y) const { return pixels_.data() + static_cast<size_t>(y) * stride_; }
  // Bytes from one row to the next (rows are packed, without padding).
  size_t Stride() const { return stride_; }

  std::array<Color24, 256>& Palette() { return palette_; }
  const std::array<Color24, 256>& Palette() const { return palette_; }

  // 15-bit pictures: fill with a colour word. 8-bit: fill with an index (the low byte).
  // 24-bit: fill with a Color24.
  void Fill(uint32_t value);
  // Fills the part of the rectangle that lies inside the picture (15-bit and 24-bit
  // pictures take a Color16 and a Color24 respectively, as for Fill).
  void FillRect(int x, int y, int width, int height, uint32_t value);

  // Draws this 15-bit picture onto another 15-bit picture with its top left corner at
  // (x, y), clipped to the target; pixels equal to the transparent colour (compared
  // without bit 15) are left out.
  void DrawOnto(Picture& target, int x, int y, std::optional<Color16> transparent = std::nullopt) const;

  // Writes the picture as a Windows bitmap file: 16 bits per pixel 5-5-5 for 15-bit,
  // 8 bits with the 256-entry palette for 8-bit, 24 bits for 24-bit pictures.
  void WriteBmp(Stream& out) const;
  void SaveToFile(const std::string& path) const;

 private:
  int width_ = 0;
  int height_ = 0;
  Format format_ = Format::Color15;
  size_t stride_ = 0;
  std::vector<uint8_t> pixels_;
  std::array<Color24, 256> palette_{};
};

}  // namespace kestrion
