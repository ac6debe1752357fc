#pragma once

// The inflater: zlib wrapper (RFC 1950) and DEFLATE decoder (RFC 1951).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kestrion {
class Stream;
}

namespace kestrion::png {

// Decodes DEFLATE data from an input stream into an output stream through a 32 KB
// sliding window. Output leaves the window in whole 32768-byte writes, each made as soon
// as the window fills, and the rest at the end; after an error the output holds exactly
// the whole pieces written before it.
class TDeflate {
 public:
  TDeflate();
  ~TDeflate();
  TDeflate(const TDeflate&) = delete;
  TDeflate& operator=(const TDeflate&) = delete;

  void Inflate(Stream& input, Stream& output);

  // After Inflate: up to count bytes following the compressed data, starting at the
  // next byte boundary (the decoder reads ahead, so these may already be buffered).
  size_t ReadFollowingBytes(uint8_t* buffer, size_t count);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

class TZLib {
 public:
  // Checks the two-byte header, inflates, and reads (without checking) the Adler-32
  // trailer.
  static void Decompress(Stream& input, Stream& output);
};

}  // namespace kestrion::png
