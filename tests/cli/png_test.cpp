/*
 * Builds small PNG and zlib files by hand and runs the png info, png draw and inflate subcommands
 * on them. Stored writes deflate stored blocks, so no compressor is needed, and Chunk frames data
 * as a PNG chunk. RgbaPicture combines both into one picture that the tests then alter byte by
 * byte. Draw results are compared as BMP files against a Picture the test fills itself.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli_run.h"
#include "platform/picture.h"
#include "support/temp_dir.h"

namespace kestrion::cli {
namespace {

void BigEndian(std::vector<uint8_t>& out, uint32_t v) {
  // Most significant byte first, as PNG lengths and sizes require.
  out.insert(out.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

// A zlib stream holding the data in one stored block (the Adler-32 is not checked).
std::vector<uint8_t> Stored(const std::vector<uint8_t>& data, bool final = true) {
  // After the two header bytes come the block byte (low bit set on the last block, type stored),
  // then the length in two little-endian bytes and then its complement. Data must stay under 65536
  // bytes; a 30000-byte block gives 0x30, 0x75, then 0xCF, 0x8A.
  std::vector<uint8_t> out = {0x78, 0x01, uint8_t(final ? 1 : 0), uint8_t(data.size()), uint8_t(data.size() >> 8),
                              uint8_t(~data.size()), uint8_t(~data.size() >> 8)};
  out.insert(out.end(), data.begin(), data.end());
  // The four trailing bytes go only after the final block, where the Adler-32 sum sits.
  if (final) out.insert(out.end(), {0, 0, 0, 0});
  return out;
}

// Chunk with a placeholder CRC: the reader does not check it.
std::vector<uint8_t> Chunk(const char* type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  // The length counts the data only, not the type or the CRC.
  BigEndian(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  BigEndian(out, 0);
  return out;
}

// 3x1 RGBA picture: opaque red, transparent, half-transparent white; with two texts.
std::vector<uint8_t> RgbaPicture() {
  std::vector<uint8_t> file = {137, 80, 78, 71, 13, 10, 26, 10};
  std::vector<uint8_t> ihdr;
  BigEndian(ihdr, 3);  // width
  BigEndian(ihdr, 1);  // height
  // IHDR data is 4 + 4 + 5 = 13 bytes, as info reports; bit depth sits at byte 8 of it and colour
  // type at byte 9.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filters, plain
  // The IDAT holds one row: filter byte 0, then three 4-byte pixels. Stored wraps these 13 bytes
  // into 7 + 13 + 4 = 24, the size info prints.
  for (const auto& c : {Chunk("IHDR", ihdr), Chunk("tEXt", {'T', 'i', 't', 'l', 'e', 0, 'R', 'e', 'd'}),
                        Chunk("IDAT", Stored({0, 255, 0, 0, 255, 9, 9, 9, 0, 255, 255, 255, 128})),
                        Chunk("tEXt", {'A', 0, 'b'}), Chunk("IEND", {})})
    file.insert(file.end(), c.begin(), c.end());
  return file;
}

TEST(PngCommand, InfoListsChunksThenTexts) {
  test::TempDir dir;
  const std::string file = dir.Write("p.png", RgbaPicture());
  CliResult run = Cli({"png", "info", file});
  EXPECT_EQ(0, run.status) << run.err;
  // Chunks are listed in file order with their data lengths, then each tEXt as keyword=text.
  EXPECT_EQ("IHDR\t13\ntEXt\t9\nIDAT\t24\ntEXt\t3\nIEND\t0\nTitle=Red\nA=b\n", run.out);
  run = Cli({"png", "info", dir.Write("bad.png", std::string("GIF89a......"))});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("Not a PNG file\n", run.err);
}

TEST(PngCommand, DrawWritesTheBlendedPictureOverTheBackground) {
  test::TempDir dir;
  const std::string file = dir.Write("p.png", RgbaPicture());
  auto expected = [](unsigned r, unsigned g, unsigned b) {
    Picture picture(3, 1, Picture::Format::Rgb24);
    picture.Fill(RGB24(r, g, b));
    uint8_t* px = picture.Bytes(0);
    px[0] = 0, px[1] = 0, px[2] = 255;  // red, as blue, green, red
    // The third pixel, white at alpha 128, blends per channel as (background * 127 + 255 * 128) /
    // 255. On a 0x10 background that gives (2032 + 32640) / 255 = 135. The transparent middle
    // pixel keeps the fill colour.
    for (int c = 0; c < 3; ++c) px[6 + c] = static_cast<uint8_t>((px[6 + c] * 127 + 255 * 128) / 255);
    return picture;
  };
  struct Case {
    std::vector<std::string> words;
    Picture picture;
  } cases[] = {
      {{"png", "draw", file, dir.File("white.bmp")}, expected(255, 255, 255)},
      {{"--background", "102030", "png", "draw", file, dir.File("global.bmp")}, expected(0x10, 0x20, 0x30)},
      {{"--background", "102030", "png", "draw", file, dir.File("option.bmp"), "--background", "00FF00"},
       expected(0, 255, 0)},
  };
  for (Case& c : cases) {
    CliResult run = Cli(c.words);
    ASSERT_EQ(0, run.status) << run.err;
    c.picture.SaveToFile(dir.File("expected.bmp"));
    // The output file is the last word, or the third from last when the case ends with
    // --background 00FF00.
    EXPECT_EQ(test::ReadFile(dir.File("expected.bmp")), test::ReadFile(c.words[c.words.size() - (c.words.back() == "00FF00" ? 3 : 1)]));
  }
  // A missing output, a background that is not hexadecimal and an unknown subcommand are all usage
  // errors.
  EXPECT_EQ(2, Cli({"png", "draw", file}).status);
  EXPECT_EQ(2, Cli({"png", "draw", file, dir.File("x.bmp"), "--background", "green"}).status);
  EXPECT_EQ(2, Cli({"png", "show", file}).status);
}

TEST(PngCommand, DrawRefusesWhatTheDecoderCannotDraw) {
  test::TempDir dir;
  std::vector<uint8_t> grey = RgbaPicture();
  // 8 bytes skip the signature and 8 more skip the IHDR length and type, landing on the IHDR data.
  grey[8 + 8 + 9] = 0;  // colour type 0 (the IDAT then holds more than the picture needs)
  CliResult run = Cli({"png", "draw", dir.Write("grey.png", grey), dir.File("out.bmp")});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("Unhandled color type\n", run.err);
  std::vector<uint8_t> deep = RgbaPicture();
  deep[8 + 8 + 8] = 16;  // 16 bits per sample
  run = Cli({"png", "draw", dir.Write("deep.png", deep), dir.File("out.bmp")});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("Unsupported bit depth 16: only pictures with 8 bits per sample can be decoded\n", run.err);
}

TEST(InflateCommand, WritesTheDataOrTheWholePiecesBeforeAnError) {
  test::TempDir dir;
  std::vector<uint8_t> data(40000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + i / 300);
  // Two stored blocks (the first not final) in one zlib stream.
  std::vector<uint8_t> first(data.begin(), data.begin() + 30000), second(data.begin() + 30000, data.end());
  std::vector<uint8_t> stream = Stored(first, false);
  std::vector<uint8_t> tail = Stored(second);
  // The second stream's two header bytes are dropped so that its block follows the first in one
  // stream.
  stream.insert(stream.end(), tail.begin() + 2, tail.end());
  CliResult run = Cli({"inflate", dir.Write("in.z", stream), dir.File("out.bin")});
  EXPECT_EQ(0, run.status) << run.err;
  EXPECT_EQ(data, test::ReadFile(dir.File("out.bin")));

  // The stream is 30007 bytes for the first block plus 10009 for the rest. Cutting 100 leaves
  // 30000 + 9904 = 39904 decodable bytes, and only the first whole 32768-byte piece is written.
  stream.resize(stream.size() - 100);  // cut inside the second block, after 32768 bytes
  run = Cli({"inflate", dir.Write("cut.z", stream), dir.File("cut.bin")});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("Error in read\n", run.err);
  EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + 32768), test::ReadFile(dir.File("cut.bin")));

  // The first byte does not name deflate as the method.
  run = Cli({"inflate", dir.Write("bad.z", std::vector<uint8_t>{0x79, 0x9C}), dir.File("bad.bin")});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("Invalid compression method in Z-Lib\n", run.err);
  EXPECT_EQ(2, Cli({"inflate", dir.File("in.z")}).status);
}

}  // namespace
}  // namespace kestrion::cli
