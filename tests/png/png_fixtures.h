#pragma once

// Helpers shared by the PNG tests: a DEFLATE bit writer, a PNG chunk builder, and
// libpng used as the reference writer and reader.

#include <cstdint>
#include <string>
#include <vector>

namespace kestrion::png::test {

// Writes DEFLATE bit fields, lowest bit first; Huffman codes go most significant bit
// first, as the format stores them.
class BitWriter {
 public:
  BitWriter& Bits(uint32_t value, unsigned count);
  BitWriter& Code(uint32_t code, unsigned length);
  BitWriter& Align();
  BitWriter& Byte(uint8_t b) { return Align(), bytes_.push_back(b), *this; }
  std::vector<uint8_t> Finish();

 private:
  std::vector<uint8_t> bytes_;
  uint32_t pending_ = 0;
  unsigned pendingBits_ = 0;
};

// The zlib stream for raw DEFLATE data: header 78 9C, the data, an Adler-32 trailer.
std::vector<uint8_t> ZlibWrap(const std::vector<uint8_t>& deflate);
std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& data, int level = 6, int strategy = 0,
                                  int memLevel = 8);

// One chunk: length (big-endian), type, data, CRC.
std::vector<uint8_t> Chunk(const std::string& type, const std::vector<uint8_t>& data);
std::vector<uint8_t> IhdrData(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType,
                              uint8_t interlace = 0);
// Signature followed by the given chunks.
std::vector<uint8_t> PngFile(const std::vector<std::vector<uint8_t>>& chunks);
// A whole plain picture from its raw rows (each starting with its filter byte).
std::vector<uint8_t> SimplePng(uint32_t width, uint32_t height, uint8_t colorType,
                               const std::vector<uint8_t>& filteredRows,
                               const std::vector<std::vector<uint8_t>>& extraChunks = {});

struct LibpngPicture {
  uint32_t width = 0, height = 0;
  int colorType = 0;
  bool interlaced = false;
  int filters = 0;                      // PNG_FILTER_* flags to force, 0 for libpng's choice
  std::vector<uint8_t> samples;         // rows of raw samples, top to bottom
  std::vector<uint8_t> palette;         // red, green, blue triples
  std::vector<uint8_t> transparency;    // palette alphas
  std::vector<std::pair<std::string, std::string>> texts;
  std::vector<std::pair<std::string, std::string>> compressedTexts;
};

std::vector<uint8_t> WriteWithLibpng(const LibpngPicture& picture);

struct LibpngRead {
  uint32_t width = 0, height = 0;
  int colorType = 0, bitDepth = 0;
  std::vector<uint8_t> rows;  // packed rows as libpng delivers them
};
// expandToRgba: palette and transparency expanded to red, green, blue, alpha samples.
LibpngRead ReadWithLibpng(const std::vector<uint8_t>& file, bool expandToRgba);

}  // namespace kestrion::png::test
