// Reads arbitrary bytes as a PNG chunk file, writes back what was read, and reads the
// IDAT data as one stream.
#include <cstdint>
#include <vector>

#include "platform/error.h"
#include "platform/streams.h"
#include "png/png_chunks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrion;
  png::TPNGChunks chunks;
  try {
    MemoryStream input(std::vector<uint8_t>(data, data + size));
    chunks.LoadFromStream(input, input.Size());
  } catch (const Error&) {
  }
  try {
    MemoryStream output;
    chunks.SaveToStream(output);
    (void)chunks.TotalSize();
  } catch (const Error&) {
  }
  png::TIDAT_Stream idat(chunks);
  idat.SetLoaded(true);
  uint8_t buffer[4096];
  while (idat.Read(buffer, sizeof buffer) > 0) {
  }
  return 0;
}
