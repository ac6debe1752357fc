// Loads arbitrary bytes as a PNG picture, plain and progressive, and draws whatever was
// decoded over a small background.
#include <cstdint>
#include <vector>

#include "platform/error.h"
#include "platform/picture.h"
#include "platform/streams.h"
#include "png/png_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrion;
  for (bool progressive : {false, true}) {
    png::TPNGBitmap picture;
    picture.progressive = progressive;
    try {
      MemoryStream input(std::vector<uint8_t>(data, data + size));
      picture.LoadFromStream(&input);
    } catch (const Error&) {
    }
    try {
      Picture canvas(37, 23, Picture::Format::Rgb24);
      canvas.Fill(0x808080);
      picture.Draw(canvas, 0, 0, 37, 23);
    } catch (const Error&) {
    }
  }
  return 0;
}
