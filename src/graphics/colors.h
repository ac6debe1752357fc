#pragma once

#include <cstdint>

#include "platform/picture.h"

namespace kestrion {

// Widens each 5-bit field by a left shift of 3, so 31 becomes 248; bit 15 is ignored.
Color24 Color16ToColor(Color16 colour);

// Weighted grey level 0-31 of a colour word: (B*299 + G*587 + R*114) div 1000, with B
// the field in bits 0-4 and R the field in bits 10-14. Indexes a hue's 32 colours.
uint8_t GreyLevel(Color16 colour);

// Each of red, green and blue minus amount, floored at 0; the top byte is 0.
Color24 Darken(Color24 colour, uint8_t amount);

// The colour word nearest below a 24-bit colour (each channel's top five bits), for
// filling 15-bit pictures with a window or highlight colour.
Color16 ColorToColor16(Color24 colour);

}  // namespace kestrion
