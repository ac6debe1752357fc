/*
 * Tests the 15-bit colour helpers: widening to 24 bits, grey levels, per-channel darkening with a
 * floor of zero, and narrowing back to 15 bits.
 */
#include "graphics/colors.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

TEST(Color16ToColor, WidensEachFieldAndIgnoresBit15) {
  struct Case { Color16 in; unsigned r, g, b; };
  // Each 5-bit field is shifted left by 3, so 31 becomes 248 and 1 becomes 8. Bit 15, set in
  // 0x8000 and 0xFC21, changes nothing.
  const Case cases[] = {
      {0x7FFF, 248, 248, 248},
      {0x8000, 0, 0, 0},
      {0x001F, 0, 0, 248},
      {0x7C00, 248, 0, 0},
      {0x03E0, 0, 248, 0},
      {0xFC21, 248, 8, 8},
  };
  for (const Case& c : cases) {
    const Color24 out = Color16ToColor(c.in);
    EXPECT_EQ(RedOf(out), c.r) << std::hex << c.in;
    EXPECT_EQ(GreenOf(out), c.g) << std::hex << c.in;
    EXPECT_EQ(BlueOf(out), c.b) << std::hex << c.in;
    EXPECT_EQ(out >> 24, 0u);
  }
}

TEST(GreyLevel, WeighsBlueFieldMostAndRedFieldLeast) {
  // Pure blue gives 9, green 18 and red 3, so blue counts most; white and 0xFFFF both give the top
  // level, 31.
  const std::pair<Color16, unsigned> cases[] = {
      {0x7FFF, 31}, {0x0000, 0}, {0x001F, 9}, {0x7C00, 3}, {0x03E0, 18}, {0xFFFF, 31},
  };
  for (auto [in, grey] : cases) EXPECT_EQ(GreyLevel(in), grey) << std::hex << in;
  // A pure grey v maps to v for every v.
  for (unsigned v = 0; v < 32; ++v) EXPECT_EQ(GreyLevel(static_cast<Color16>(v | v << 5 | v << 10)), v);
}

TEST(Darken, SubtractsPerChannelWithFloorZero) {
  EXPECT_EQ(Darken(RGB24(10, 200, 15), 15), RGB24(0, 185, 0));
  EXPECT_EQ(Darken(RGB24(255, 255, 255), 0), RGB24(255, 255, 255));
  EXPECT_EQ(Darken(0xFF000000u | RGB24(20, 20, 20), 15) >> 24, 0u);
}

TEST(ColorToColor16, KeepsTopFiveBitsOfEachChannel) {
  EXPECT_EQ(ColorToColor16(RGB24(255, 0, 0)), 0x7C00);
  // 0xC0 keeps its top five bits, 11000 = 24, in each field: 24 << 10 | 24 << 5 | 24 = 0x6318.
  EXPECT_EQ(ColorToColor16(RGB24(0xC0, 0xC0, 0xC0)), 0x6318);
  EXPECT_EQ(ColorToColor16(Color16ToColor(0x1234)), 0x1234);
}

}  // namespace
}  // namespace kestrion
