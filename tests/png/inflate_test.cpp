#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/streams.h"
#include "png/inflate.h"
#include "png_fixtures.h"

namespace kestrion::png {
namespace {

using test::BitWriter;
using test::ZlibCompress;
using test::ZlibWrap;

// Records the size of every write.
class RecordingStream : public MemoryStream {
 public:
  void Write(const void* buffer, size_t count) override {
    writes.push_back(count);
    MemoryStream::Write(buffer, count);
  }
  std::vector<size_t> writes;
};

// Stores at most `limit` bytes of each write.
class ShortStream : public MemoryStream {
 public:
  explicit ShortStream(size_t limit) : limit_(limit) {}
  void Write(const void* buffer, size_t count) override { MemoryStream::Write(buffer, std::min(count, limit_)); }

 private:
  size_t limit_;
};

std::vector<uint8_t> Inflate(const std::vector<uint8_t>& zlib, std::vector<size_t>* writes = nullptr) {
  MemoryStream input(zlib);
  RecordingStream output;
  TZLib::Decompress(input, output);
  if (writes) *writes = output.writes;
  return output.Bytes();
}

// Runs the inflater expecting an error; returns its message and what was written.
std::string InflateError(const std::vector<uint8_t>& zlib, std::vector<uint8_t>* written = nullptr) {
  MemoryStream input(zlib);
  MemoryStream output;
  try {
    TZLib::Decompress(input, output);
  } catch (const Error& e) {
    if (written) *written = output.Bytes();
    return e.what();
  }
  return "no error";
}

std::vector<uint8_t> Sample(const std::string& kind, size_t size) {
  std::mt19937 random(static_cast<unsigned>(size * 31 + kind.size()));
  std::vector<uint8_t> data(size);
  const std::string words[] = {"the ", "quick ", "brown ", "fox ", "jumps ", "over ", "lazy ", "dog ", "\n"};
  std::string text;
  for (size_t i = 0; i < size; ++i) {
    if (kind == "random") data[i] = static_cast<uint8_t>(random());
    else if (kind == "zeros") data[i] = 0;
    else if (kind == "runs") data[i] = static_cast<uint8_t>((i / (1 + random() % 300)) % 3);
    else if (kind == "text") {
      if (text.size() <= i) text += words[random() % 9];
      data[i] = static_cast<uint8_t>(text[i]);
    } else {  // "mixed": text with stretches of noise
      data[i] = (i / 5000) % 2 ? static_cast<uint8_t>(random()) : static_cast<uint8_t>('a' + (i * 7 + i / 13) % 26);
    }
  }
  return data;
}

TEST(Inflate, MatchesZlibForEveryLevelAndStrategy) {
  const char* kinds[] = {"random", "zeros", "runs", "text", "mixed"};
  const size_t sizes[] = {0, 1, 257, 32767, 32768, 32769, 65536, 3 * 32768 + 11};
  const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
  for (const char* kind : kinds)
    for (size_t size : sizes) {
      const std::vector<uint8_t> data = Sample(kind, size);
      for (int level = 0; level <= 9; level += (size > 40000 ? 3 : 1))
        for (int strategy : strategies) {
          SCOPED_TRACE(std::string(kind) + " size " + std::to_string(size) + " level " + std::to_string(level) +
                       " strategy " + std::to_string(strategy));
          std::vector<size_t> writes;
          ASSERT_EQ(data, Inflate(ZlibCompress(data, level, strategy), &writes));
          // Output leaves in whole 32 KB pieces, then the rest.
          for (size_t i = 0; i + 1 < writes.size(); ++i) ASSERT_EQ(32768u, writes[i]);
          ASSERT_EQ(size / 32768 + (size % 32768 ? 1 : 0), writes.size());
        }
    }
}

TEST(Inflate, MatchesZlibWithSmallMemoryAndManyBlocks) {
  // memLevel 1 makes zlib close blocks often, so block boundaries fall everywhere.
  const std::vector<uint8_t> data = Sample("mixed", 200000);
  EXPECT_EQ(data, Inflate(ZlibCompress(data, 9, Z_DEFAULT_STRATEGY, 1)));
  EXPECT_EQ(data, Inflate(ZlibCompress(data, 1, Z_RLE, 1)));
}

TEST(Inflate, LongestMatchAtDistanceOneRepeatsThePreviousByte) {
  // Fixed block: literal 'x', length 258 (code 285) at distance 1 (code 0), end.
  auto deflate = BitWriter()
                     .Bits(1, 1).Bits(1, 2)         // final block, fixed codes
                     .Code(0x30 + 'x', 8)           // literal 'x'
                     .Code(0xC5, 8)                 // length code 285: 258
                     .Code(0, 5)                    // distance code 0: 1
                     .Code(0, 7)                    // end of block
                     .Finish();
  EXPECT_EQ(std::vector<uint8_t>(259, 'x'), Inflate(ZlibWrap(deflate)));
}

TEST(Inflate, EmptyStreamAndTrailerIsNotChecked) {
  EXPECT_TRUE(Inflate({0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}).empty());
  std::vector<uint8_t> wrongAdler = ZlibCompress(Sample("text", 1000));
  wrongAdler.back() ^= 0xFF;
  EXPECT_EQ(Sample("text", 1000), Inflate(wrongAdler));
  // Compressed data that ends exactly where the bits end, with no trailer at all.
  std::vector<uint8_t> noTrailer = ZlibCompress(Sample("text", 1000));
  noTrailer.resize(noTrailer.size() - 4);
  EXPECT_EQ(Sample("text", 1000), Inflate(noTrailer));
}

TEST(Inflate, MatchBeforeAnyOutputReadsTheZeroedWindow) {
  auto deflate = BitWriter().Bits(1, 1).Bits(1, 2).Code(1, 7).Code(4, 5).Bits(0, 1).Code(0, 7).Finish();
  // length code 257 (3 bytes), distance code 4 (5 + 1 extra bit) before any byte exists
  EXPECT_EQ(std::vector<uint8_t>(3, 0), Inflate(ZlibWrap(deflate)));
}

std::vector<uint8_t> WithoutTrailer(const std::vector<uint8_t>& deflate) {
  std::vector<uint8_t> out = ZlibWrap(deflate);
  out.resize(out.size() - 4);
  return out;
}

// A dynamic block header whose code-length code gives symbols 0, 16, 17 and 18 two bits
// each (codes 00, 01, 10, 11), for 257 literal/length and 1 distance lengths.
BitWriter RepeatHeader() {
  BitWriter w;
  w.Bits(1, 1).Bits(2, 2);                      // final block, dynamic codes
  w.Bits(0, 5).Bits(0, 5).Bits(0, 4);           // 257 + 1 lengths, 4 code-length lengths
  w.Bits(2, 3).Bits(2, 3).Bits(2, 3).Bits(2, 3);  // lengths of symbols 16, 17, 18, 0
  return w;
}

// A dynamic header whose code-length code has symbols 0 and 8 of one bit each, followed
// by the given literal/length lengths (257 or more) and one distance length (each 0 or
// 8), then an 8-bit code.
std::vector<uint8_t> EightBitLengths(const std::vector<uint8_t>& litLengths, uint8_t distLength,
                                     uint32_t firstCode = 0) {
  BitWriter w;
  w.Bits(1, 1).Bits(2, 2);                                              // final block, dynamic codes
  w.Bits(static_cast<uint32_t>(litLengths.size() - 257), 5).Bits(0, 5).Bits(1, 4);  // one distance length, 5 code-length lengths
  w.Bits(0, 3).Bits(0, 3).Bits(0, 3).Bits(1, 3).Bits(1, 3);  // symbols 16, 17, 18: none; 0 and 8: one bit
  for (uint8_t l : litLengths) w.Code(l == 8 ? 1 : 0, 1);
  w.Code(distLength == 8 ? 1 : 0, 1);
  w.Code(firstCode, 8).Bits(0, 32);
  return ZlibWrap(w.Finish());
}

TEST(Inflate, RaisesTheErrorOfEachFault) {
  std::vector<uint8_t> all256(257, 8);
  all256[256] = 0;  // 256 codes of 8 bits: a complete set (without an end-of-block code)
  std::vector<uint8_t> only255 = all256;
  only255[255] = 0;
  std::vector<uint8_t> withLength = only255;  // literals 0-254 and length code 257 (code 11111111)
  withLength.push_back(8);
  struct Case {
    const char* name;
    std::vector<uint8_t> stream;
    std::string message;
  } cases[] = {
      {"compression method 9", {0x79, 0x9C, 0x03, 0x00}, "Invalid compression method in Z-Lib"},
      {"window of 64K", {0x88, 0x9C, 0x03, 0x00}, "Unsupported sliding window size, must be <=7 (32K)."},
      {"block type 3", {0x78, 0x9C, 0x07, 0, 0, 0, 0}, "Bad block type"},
      {"stored length not complemented", {0x78, 0x9C, 0x01, 0x05, 0x00, 0x00, 0x00, 1, 2, 3, 4, 5}, "Error in compressed data"},
      {"stored block cut short", {0x78, 0x9C, 0x01, 0x05, 0x00, 0xFA, 0xFF, 1, 2}, "Error in read"},
      {"header cut short", {0x78}, "Stream read error"},
      {"no data after header", {0x78, 0x9C}, "Error in read"},
      {"287 literal/length codes", ZlibWrap(BitWriter().Bits(1, 1).Bits(2, 2).Bits(30, 5).Bits(0, 5).Bits(0, 4).Bits(0, 32).Finish()), "Bad lengths"},
      {"31 distance codes", ZlibWrap(BitWriter().Bits(1, 1).Bits(2, 2).Bits(0, 5).Bits(30, 5).Bits(0, 4).Bits(0, 32).Finish()), "Bad lengths"},
      {"incomplete code-length code", ZlibWrap(BitWriter().Bits(1, 1).Bits(2, 2).Bits(0, 14).Bits(0, 9).Bits(2, 3).Bits(0, 32).Finish()), "Incomplete code set"},
      {"empty code-length code", ZlibWrap(BitWriter().Bits(1, 1).Bits(2, 2).Bits(0, 14).Bits(0, 12).Bits(0, 32).Finish()), "Incomplete code set"},
      {"repeat 16 past the end", ZlibWrap(RepeatHeader().Code(3, 2).Bits(127, 7).Code(3, 2).Bits(108, 7).Code(1, 2).Bits(0, 2).Bits(0, 32).Finish()), "Error 1"},
      {"repeat 17 past the end", ZlibWrap(RepeatHeader().Code(3, 2).Bits(127, 7).Code(3, 2).Bits(108, 7).Code(2, 2).Bits(0, 3).Bits(0, 32).Finish()), "Error 2"},
      {"repeat 18 past the end", ZlibWrap(RepeatHeader().Code(3, 2).Bits(127, 7).Code(3, 2).Bits(127, 7).Bits(0, 32).Finish()), "Error 3"},
      {"over-subscribed literal/length code", EightBitLengths(std::vector<uint8_t>(257, 8), 8), "Incomplete code set (2)"},
      {"incomplete literal/length code", EightBitLengths(only255, 8), "Incomplete code set (2)"},
      {"incomplete distance code", EightBitLengths(all256, 8), "Incomplete code set (3)"},
      {"literal/length code 286", ZlibWrap(BitWriter().Bits(1, 1).Bits(1, 2).Code(0xC6, 8).Bits(0, 32).Finish()), "Inflate codes 99"},
      {"distance code 30", ZlibWrap(BitWriter().Bits(1, 1).Bits(1, 2).Code(0x30, 8).Code(1, 7).Code(30, 5).Bits(0, 32).Finish()), "Inflate codes 99:2"},
      {"length without any distance code", EightBitLengths(withLength, 0, 0xFF), "Inflate codes 99:2"},
      {"block that never ends", WithoutTrailer(BitWriter().Bits(1, 1).Bits(1, 2).Code(0x30, 8).Finish()), "Error in read"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.message, InflateError(c.stream)) << c.name;
}

TEST(Inflate, LiteralOnlyBlockNeedsNoDistanceCode) {
  std::vector<uint8_t> lengths(257, 0);
  // Literals 'a' and 'b' and the end of block: codes 0, 10, 11.
  lengths['a'] = 1;
  lengths['b'] = 2;
  lengths[256] = 2;
  BitWriter w;
  w.Bits(1, 1).Bits(2, 2).Bits(0, 5).Bits(0, 5).Bits(14, 4);  // 257 + 1 lengths, all 18 code-length lengths
  // Code-length code: symbols 1, 2 and 0 (two bits each) and 18 (two bits): 0=00 1=01 2=10 18=11
  const uint8_t order[18] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1};
  for (uint8_t sym : order) w.Bits(sym == 0 || sym == 1 || sym == 2 || sym == 18 ? 2 : 0, 3);
  auto length = [&w](uint8_t l) { w.Code(l == 0 ? 0 : l == 1 ? 1 : 2, 2); };
  for (size_t i = 0; i < 257;) {
    if (lengths[i] == 0) {
      size_t run = 0;
      while (i + run < 257 && lengths[i + run] == 0 && run < 138) ++run;
      if (run >= 11) {
        w.Code(3, 2).Bits(static_cast<uint32_t>(run - 11), 7);
        i += run;
        continue;
      }
    }
    length(lengths[i++]);
  }
  length(0);  // the one distance length
  w.Code(0, 1).Code(2, 2).Code(0, 1).Code(3, 2);  // a b a end
  EXPECT_EQ((std::vector<uint8_t>{'a', 'b', 'a'}), Inflate(ZlibWrap(w.Finish())));
}

TEST(Inflate, KeepsTheWholePiecesWrittenBeforeAnError) {
  const std::vector<uint8_t> data = Sample("random", 100000);
  std::vector<uint8_t> stream = ZlibCompress(data, 0);  // stored blocks
  stream.resize(70000);
  std::vector<uint8_t> written;
  EXPECT_EQ("Error in read", InflateError(stream, &written));
  EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + 65536), written);

  // A bad code after 40000 bytes of output: one piece is out.
  std::vector<uint8_t> compressed = ZlibCompress(Sample("text", 40000), 9, Z_FIXED);
  compressed.resize(compressed.size() - 4 - 2);  // drop the trailer and the tail of the last code
  EXPECT_EQ("Error in read", InflateError(compressed, &written));
  EXPECT_EQ(32768u, written.size());
}

TEST(Inflate, ShortWriteIsReported) {
  MemoryStream input(ZlibCompress(Sample("text", 40000)));
  ShortStream output(100);
  try {
    TZLib::Decompress(input, output);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ("Tried to write 32768 bytes, but only wrote 100", e.what());
  }
}

TEST(Inflate, RawDeflateAndTheBytesAfterIt) {
  std::vector<uint8_t> zlib = ZlibCompress(Sample("text", 5000));
  MemoryStream input(std::vector<uint8_t>(zlib.begin() + 2, zlib.end()));
  MemoryStream output;
  TDeflate deflate;
  deflate.Inflate(input, output);
  EXPECT_EQ(Sample("text", 5000), output.Bytes());
  uint8_t trailer[8];
  ASSERT_EQ(4u, deflate.ReadFollowingBytes(trailer, 8));
  EXPECT_TRUE(std::equal(trailer, trailer + 4, zlib.end() - 4));
}

}  // namespace
}  // namespace kestrion::png
