/*
 * Tests Picture, a pixel buffer in 15-bit colour, 8-bit indexed or 24-bit RGB format. The tests
 * cover clipped drawing, rectangle fills and BMP output. The BMP output is checked byte by byte
 * and, where Python's Pillow is installed, by reading the files back. Row and Bytes give a row's
 * pixels, Palette holds the indexed colours, and WriteBmp and SaveToFile produce the file. A
 * Picture built without a format holds 16-bit pixels, as the 54-byte offset and 4-byte rows of the
 * bottom-row test show.
 */
#include "platform/picture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/streams.h"
#include "support/temp_dir.h"

namespace kestrion {
namespace {

// Reads the little-endian 32-bit field at byte offset at of the BMP output.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) { return LoadLE32(&b[at]); }

TEST(Picture, DrawOntoClipsAndSkipsTheTransparentColour) {
  Picture src(3, 2);
  src.Fill(0x7C00);
  src.Row(0)[1] = 0x8000;  // transparent once bit 15 is ignored
  Picture dst(4, 3);
  dst.Fill(0x001F);
  // At x=2, y=-1, source row 0 lies above the target, and source columns 0-1 land on target
  // columns 2-3 while column 2 falls off the right edge. Color16(0) is the transparent colour, and
  // 0x8000 matches it.
  src.DrawOnto(dst, 2, -1, Color16(0));
  // Only source row 1 lands (on target row 0), and only its first two columns fit.
  EXPECT_EQ(0x001F, dst.Row(0)[1]);
  EXPECT_EQ(0x7C00, dst.Row(0)[2]);
  EXPECT_EQ(0x7C00, dst.Row(0)[3]);
  // Target row 1 would take source row 2, which does not exist, so it keeps the fill.
  EXPECT_EQ(0x001F, dst.Row(1)[2]);
  src.DrawOnto(dst, -10, 50);  // entirely outside: nothing happens
  // At offset (1,1) the 0x8000 source pixel at (1,0) lands on target (2,1).
  src.DrawOnto(dst, 1, 1);
  EXPECT_EQ(0x8000, dst.Row(1)[2]) << "without a transparent colour every pixel is copied";
}

TEST(Picture, FillRectClipsToThePicture) {
  Picture p(3, 3, Picture::Format::Indexed8);
  // The arguments act as x, y, width, height: columns -5 to 1 clip to 0-1 and rows 1 to 100 clip
  // to 1-2, so column 2 and row 0 stay 0.
  p.FillRect(-5, 1, 7, 100, 9);
  EXPECT_EQ(0, p.Bytes(0)[0]);
  EXPECT_EQ(9, p.Bytes(1)[0]);
  EXPECT_EQ(9, p.Bytes(2)[1]);
  EXPECT_EQ(0, p.Bytes(2)[2]);
  // A negative width and height fill nothing.
  p.FillRect(0, 0, -1, -1, 5);
  // An x near the int maximum with a large width must not wrap around into a fill elsewhere, so
  // column 2 of row 0 stays 0.
  p.FillRect(2147483600, 0, 2147483600, 1, 5);
  EXPECT_EQ(0, p.Bytes(0)[2]);
}

// offset is where pixel data starts, after 54 header bytes plus 256 four-byte palette entries for
// indexed files. rowBytes is a 3-pixel row padded to a multiple of four (6 to 8, 3 to 4, 9 to 12).
TEST(Picture, BitmapFilesHaveTheRightLayout) {
  struct Case {
    Picture::Format format;
    uint16_t bits;
    uint32_t offset, rowBytes;
  } cases[] = {
      {Picture::Format::Color15, 16, 54, 8},
      {Picture::Format::Indexed8, 8, 54 + 1024, 4},
      {Picture::Format::Rgb24, 24, 54, 12},
  };
  for (const auto& c : cases) {
    Picture p(3, 2, c.format);
    p.Fill(c.format == Picture::Format::Color15 ? 0x7C00 : c.format == Picture::Format::Indexed8 ? 7 : RGB24(255, 0, 0));
    p.Palette()[7] = RGB24(1, 2, 3);
    MemoryStream out;
    p.WriteBmp(out);
    const auto& b = out.Bytes();
    ASSERT_EQ(c.offset + 2 * c.rowBytes, b.size());
    EXPECT_EQ('B', b[0]);
    EXPECT_EQ('M', b[1]);
    // Offsets 2, 10, 18, 22, 28 and 30 hold the standard BMP header's file size, pixel data
    // offset, width, height, bits per pixel and compression (0 meaning none).
    EXPECT_EQ(b.size(), Le32(b, 2));
    EXPECT_EQ(c.offset, Le32(b, 10));
    EXPECT_EQ(3u, Le32(b, 18));
    EXPECT_EQ(2u, Le32(b, 22));
    EXPECT_EQ(c.bits, LoadLE16(&b[28]));
    EXPECT_EQ(0u, Le32(b, 30));
    if (c.format == Picture::Format::Color15) {
      EXPECT_EQ(0x7C00, LoadLE16(&b[54]));
    }
    if (c.format == Picture::Format::Indexed8) {
      EXPECT_EQ(3, b[54 + 4 * 7]);  // palette entries are blue, green, red, 0
      EXPECT_EQ(1, b[54 + 4 * 7 + 2]);
      EXPECT_EQ(7, b[c.offset]);
    }
    if (c.format == Picture::Format::Rgb24) {
      // 24-bit pixels are stored as blue, green, red, so pure red gives 0 first and 255 third.
      EXPECT_EQ(0, b[54]);
      EXPECT_EQ(255, b[56]);
    }
  }
}

TEST(Picture, BottomRowComesFirstAndBit15IsCleared) {
  Picture p(1, 2);
  p.Row(0)[0] = 0x0001;
  p.Row(1)[0] = 0x8002;
  MemoryStream out;
  p.WriteBmp(out);
  // The bottom row comes first with bit 15 cleared (0x8002 becomes 0x0002), then row 0 four bytes
  // later, since each 2-byte row is padded to 4.
  EXPECT_EQ(0x0002, LoadLE16(&out.Bytes()[54]));
  EXPECT_EQ(0x0001, LoadLE16(&out.Bytes()[58]));
}

// Standard tools must read what we write. Pillow is used where it is installed.
TEST(Picture, BitmapFilesOpenInPillow) {
  // The test is skipped rather than failed when python3 cannot import PIL.
  if (std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") != 0) GTEST_SKIP() << "Pillow not installed";
  test::TempDir dir;
  Picture p15(5, 3);
  p15.Fill(0x7C00);  // red
  p15.Row(2)[4] = 0x001F;  // blue, bottom right
  p15.SaveToFile(dir.File("a.bmp"));
  Picture p8(5, 3, Picture::Format::Indexed8);
  p8.Palette()[1] = RGB24(10, 20, 30);
  p8.Fill(1);
  p8.SaveToFile(dir.File("b.bmp"));
  Picture p24(5, 3, Picture::Format::Rgb24);
  p24.Fill(RGB24(1, 200, 3));
  p24.SaveToFile(dir.File("c.bmp"));
  // After conversion to RGB, 0x7C00 must read as (255,0,0) and the pixel set on row 2 must appear
  // at (4,2), so Pillow must see the rows in top-down order.
  std::string script =
      "from PIL import Image\n"
      "a = Image.open('" + dir.File("a.bmp") + "').convert('RGB')\n"
      "assert a.size == (5, 3) and a.getpixel((0, 0)) == (255, 0, 0) and a.getpixel((4, 2)) == (0, 0, 255), a.getpixel((4, 2))\n"
      "b = Image.open('" + dir.File("b.bmp") + "').convert('RGB')\n"
      "assert b.getpixel((2, 1)) == (10, 20, 30)\n"
      "c = Image.open('" + dir.File("c.bmp") + "').convert('RGB')\n"
      "assert c.getpixel((4, 2)) == (1, 200, 3)\n";
  std::string scriptPath = dir.Write("check.py", script);
  // python3 exits non-zero when any assert in the script fails.
  EXPECT_EQ(0, std::system(("/usr/bin/python3 " + scriptPath).c_str()));
}

}  // namespace
}  // namespace kestrion
