/*
 * Converts between 15-bit colour words (red in bits 10-14, green 5-9, blue 0-4) and 24-bit
 * colours, and derives grey levels and darker shades.
 */
#include "graphics/colors.h"

namespace kestrion {

Color24 Color16ToColor(Color16 colour) {
  return RGB24(((colour >> 10) & 31u) << 3, ((colour >> 5) & 31u) << 3, (colour & 31u) << 3);
}

uint8_t GreyLevel(Color16 colour) {
  const unsigned b = colour & 31u;
  const unsigned g = (colour >> 5) & 31u;
  const unsigned r = (colour >> 10) & 31u;
  return static_cast<uint8_t>((b * 299 + g * 587 + r * 114) / 1000);
}

Color24 Darken(Color24 colour, uint8_t amount) {
  // The comparison keeps unsigned subtraction from wrapping: 10 minus 20 gives 0.
  auto down = [amount](unsigned x) { return x >= amount ? x - amount : 0u; };
  return RGB24(down(RedOf(colour)), down(GreenOf(colour)), down(BlueOf(colour)));
}

Color16 ColorToColor16(Color24 colour) {
  return static_cast<Color16>(((RedOf(colour) >> 3) << 10) | ((GreenOf(colour) >> 3) << 5) | (BlueOf(colour) >> 3));
}

}  // namespace kestrion
