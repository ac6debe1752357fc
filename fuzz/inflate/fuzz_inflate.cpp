// Inflates arbitrary bytes, as a zlib stream and as raw DEFLATE data. The output must
// only ever grow by whole 32768-byte pieces until the final write.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/error.h"
#include "platform/streams.h"
#include "png/inflate.h"

namespace {

// Counts bytes instead of keeping them, so long outputs stay cheap.
class CountingStream : public kestrion::Stream {
 public:
  int64_t Size() const override { return position_; }
  int64_t Position() const override { return position_; }
  void Seek(int64_t position) override { position_ = position; }
  size_t Read(void*, size_t) override { return 0; }
  void Write(const void*, size_t count) override {
    if (position_ % 32768 != 0) std::abort();  // a write after a partial piece
    position_ += static_cast<int64_t>(count);
  }

 private:
  int64_t position_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrion;
  std::vector<uint8_t> bytes(data, data + size);
  try {
    MemoryStream input(bytes);
    CountingStream output;
    png::TZLib::Decompress(input, output);
  } catch (const Error&) {
  }
  try {
    MemoryStream input(bytes);
    CountingStream output;
    png::TDeflate deflate;
    deflate.Inflate(input, output);
  } catch (const Error&) {
  }
  return 0;
}
