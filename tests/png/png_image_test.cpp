/*
 * Checks the PNG decoder (TPNG, TPNGBitmap, TPNGImage) against libpng as a reference and against
 * hand-built faulty files. Pictures come from png_fixtures: random gradients written by libpng,
 * files put together chunk by chunk, or a PngSuite folder when one exists. ExpectSameAsLibpng is
 * the central check. It loads a file through the codec and compares the size and the decoded
 * samples with libpng's unexpanded rows. It then draws onto a filled Rgb24 canvas and compares the
 * result with ExpectedDrawing, which blends libpng's RGBA output over the same background in blue,
 * green, red byte order. Other tests pin exact error texts, rows kept after a truncated stream,
 * interlace passes and progressive callbacks, palette alpha and clipping, and saving.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/picture.h"
#include "platform/streams.h"
#include "png/inflate.h"
#include "png/png_image.h"
#include "png_fixtures.h"
#include "support/temp_dir.h"

namespace kestrion::png {
namespace {

using test::Chunk;
using test::IhdrData;
using test::LibpngPicture;
using test::PngFile;
using test::SimplePng;

// Returns the message of an Error thrown while loading, or an empty string on success; other
// exception types are not caught. The picture is taken by reference so callers can inspect its
// state after a failure.
std::string LoadError(TPNG& picture, const std::vector<uint8_t>& file) {
  MemoryStream stream(file);
  try {
    picture.LoadFromStream(&stream);
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

std::string DrawError(TPNGBitmap& picture, Picture& canvas) {
  try {
    // Always draws over the whole canvas from the origin.
    picture.Draw(canvas, 0, 0, canvas.Width(), canvas.Height());
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

// Colour type 2 gives 3, type 6 gives 4, and every other type (including palette type 3) gives 1;
// this file only uses types 2, 3 and 6.
size_t Channels(int colorType) { return colorType == 2 ? 3 : colorType == 6 ? 4 : 1; }

LibpngPicture RandomPicture(uint32_t width, uint32_t height, int colorType, unsigned seed) {
  // The generator is seeded, so each call with the same arguments gives the same picture.
  std::mt19937 random(seed);
  LibpngPicture p;
  p.width = width;
  p.height = height;
  p.colorType = colorType;
  p.samples.resize(width * height * Channels(colorType));
  // Smooth gradients with noise, so every filter has something to predict.
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width * Channels(colorType); ++x)
      p.samples[y * width * Channels(colorType) + x] = static_cast<uint8_t>(x * 3 + y * 5 + random() % 7);
  if (colorType == 3) {
    // 200 random entries, and every sample is then reduced modulo 200, so each index names an
    // existing entry.
    for (int i = 0; i < 200; ++i) p.palette.insert(p.palette.end(), {uint8_t(random()), uint8_t(random()), uint8_t(random())});
    for (auto& s : p.samples) s = static_cast<uint8_t>(s % 200);
  }
  return p;
}

// Expected canvas: libpng's RGBA pixels blended over the background as the codec draws.
// A truecolour picture is copied as it is: its tRNS colour key is not used for drawing.
std::vector<uint8_t> ExpectedDrawing(const std::vector<uint8_t>& file, uint8_t r, uint8_t g, uint8_t b) {
  test::LibpngRead rgba = test::ReadWithLibpng(file, true);
  std::vector<uint8_t> out;
  const test::LibpngRead raw = test::ReadWithLibpng(file, false);
  // A truecolour pixel is copied with its bytes reversed into blue, green, red order, as the
  // canvas stores it.
  if (raw.colorType == PNG_COLOR_TYPE_RGB) {
    for (size_t i = 0; i < raw.rows.size(); i += 3) out.insert(out.end(), {raw.rows[i + 2], raw.rows[i + 1], raw.rows[i]});
    return out;
  }
  // Each channel becomes (background × (255 − a) + colour × a) / 255, cut down to an integer. With
  // a = 128, colour 255 and background 10: (1270 + 32640) / 255 = 132.
  for (size_t i = 0; i < rgba.rows.size(); i += 4) {
    const unsigned a = rgba.rows[i + 3];
    out.push_back(static_cast<uint8_t>((b * (255 - a) + rgba.rows[i + 2] * a) / 255));
    out.push_back(static_cast<uint8_t>((g * (255 - a) + rgba.rows[i + 1] * a) / 255));
    out.push_back(static_cast<uint8_t>((r * (255 - a) + rgba.rows[i] * a) / 255));
  }
  return out;
}

std::vector<uint8_t> CanvasBytes(const Picture& canvas) {
  std::vector<uint8_t> out;
  // Only the first Width() × 3 bytes of each row are taken.
  for (int y = 0; y < canvas.Height(); ++y) out.insert(out.end(), canvas.Bytes(y), canvas.Bytes(y) + canvas.Width() * 3);
  return out;
}

// Decodes with our reader and checks samples and drawing against libpng.
void ExpectSameAsLibpng(const std::vector<uint8_t>& file, const std::string& label) {
  SCOPED_TRACE(label);
  TPNGBitmap picture;
  // ASSERT failures end only this helper; callers that loop check HasFatalFailure themselves.
  ASSERT_EQ("", LoadError(picture, file));
  const test::LibpngRead raw = test::ReadWithLibpng(file, false);
  ASSERT_EQ(raw.width, picture.Width());
  ASSERT_EQ(raw.height, picture.Height());
  // The codec's image data must equal libpng's untransformed rows, so palette pictures are
  // compared as indexes and not as colours.
  ASSERT_EQ(raw.rows, picture.Image()->ImageData());
  Picture canvas(static_cast<int>(raw.width), static_cast<int>(raw.height), Picture::Format::Rgb24);
  // This background must match the 10, 200, 90 passed to ExpectedDrawing below.
  canvas.Fill(RGB24(10, 200, 90));
  ASSERT_EQ("", DrawError(picture, canvas));
  ASSERT_EQ(ExpectedDrawing(file, 10, 200, 90), CanvasBytes(canvas));
}

TEST(PngImage, DecodesLikeLibpngForEveryColourTypeFilterAndSize) {
  const int filters[] = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH, PNG_ALL_FILTERS};
  struct Kind {
    int colorType;
    bool transparency;
  } kinds[] = {{2, false}, {3, false}, {3, true}, {6, false}};
  // n counts the pictures: 40 values × 2 sides × 4 kinds × 2 interlace modes make 640. n seeds
  // each picture and cycles the filter choice through filters[n % 6].
  int n = 0;
  for (uint32_t a = 1; a <= 40; ++a)
    for (int side = 0; side < 2; ++side) {
      // Every width 1..40 and every height 1..40, the other side varying along.
      const uint32_t width = side == 0 ? a : (a * 7) % 40 + 1;
      // For a = 4 on side 0, the height is 44 % 40 + 1 = 5.
      const uint32_t height = side == 0 ? (a * 11) % 40 + 1 : a;
      for (const Kind& kind : kinds)
        for (bool interlaced : {false, true}) {
          LibpngPicture p = RandomPicture(width, height, kind.colorType, static_cast<unsigned>(++n));
          p.interlaced = interlaced;
          p.filters = filters[n % 6];
          if (kind.transparency)
            for (int i = 0; i < 150; ++i) p.transparency.push_back(static_cast<uint8_t>(i * 37 % 256));
          ExpectSameAsLibpng(test::WriteWithLibpng(p), std::to_string(width) + "x" + std::to_string(height) +
                                                           " type " + std::to_string(kind.colorType) +
                                                           (kind.transparency ? " tRNS" : "") +
                                                           (interlaced ? " interlaced" : "") + " filters " +
                                                           std::to_string(p.filters));
          // Stops the whole sweep at the first mismatch instead of reporting hundreds of pictures.
          if (HasFatalFailure()) return;
        }
    }
}

TEST(PngImage, LargePictureSpanningManyWindowPieces) {
  for (bool interlaced : {false, true}) {
    // An RGBA row is 301 × 4 + 1 = 1205 bytes, so the 257 rows come to about 310,000 bytes: more
    // than nine 32768-byte pieces.
    LibpngPicture p = RandomPicture(301, 257, 6, 99);
    p.interlaced = interlaced;
    ExpectSameAsLibpng(test::WriteWithLibpng(p), interlaced ? "interlaced" : "plain");
  }
}

TEST(PngImage, CollectsTextsFromTextAndCompressedTextChunks) {
  LibpngPicture p = RandomPicture(4, 3, 2, 1);
  p.texts = {{"Title", "Plain title"}, {"Author", "Someone"}};
  // The 3000-byte description makes the zTXt data really compressed. The title also appears as a
  // tEXt chunk: libpng writes the plain texts first, and the expected list shows the later value
  // replacing the earlier one while the key keeps its first position.
  p.compressedTexts = {{"Description", std::string(3000, 'z')}, {"Title", "Compressed title"}};
  TPNG picture;
  ASSERT_EQ("", LoadError(picture, test::WriteWithLibpng(p)));
  using Pair = std::pair<std::string, std::string>;
  EXPECT_EQ((std::vector<Pair>{{"Title", "Compressed title"}, {"Author", "Someone"}, {"Description", std::string(3000, 'z')}}),
            picture.Texts());
}

TEST(PngImage, PngSuiteEightBitPicturesMatchLibpngAndOthersAreRefused) {
  const std::filesystem::path folder = std::filesystem::path(kestrion::test::TestDataFolder()) / "pngsuite";
  // The test is skipped, not failed, when no PngSuite folder is present.
  if (!std::filesystem::exists(folder)) GTEST_SKIP() << "no " << folder;
  int decoded = 0, refused = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".png") continue;
    const std::vector<uint8_t> file = ReadWholeFile(entry.path().string());
    const std::string name = entry.path().filename().string();
    // Read without expansion, so bitDepth and colorType are the file's own.
    const test::LibpngRead info = test::ReadWithLibpng(file, false);
    // 8-bit RGB, palette and RGBA files must match libpng; every other file must be refused,
    // either at load or at draw.
    const bool drawable = info.bitDepth == 8 && (info.colorType == 2 || info.colorType == 3 || info.colorType == 6);
    if (drawable) {
      ExpectSameAsLibpng(file, name);
      ++decoded;
      continue;
    }
    TPNGBitmap picture;
    const std::string error = LoadError(picture, file);
    Picture canvas(40, 40, Picture::Format::Rgb24);
    if (info.bitDepth != 8) {
      // find() == 0 requires the message to start with this text; the rest names the depth.
      EXPECT_EQ(0u, error.find("Unsupported bit depth")) << name << ": " << error;
      EXPECT_EQ(0u, DrawError(picture, canvas).find("Unsupported bit depth")) << name;
    } else {
      EXPECT_EQ("", error) << name;  // grey and grey-with-alpha load
      EXPECT_EQ(info.rows, picture.Image()->ImageData()) << name;
      EXPECT_EQ("Unhandled color type", DrawError(picture, canvas)) << name;
    }
    ++refused;
  }
  // Guards against a folder so sparse that either branch goes unexercised.
  EXPECT_GT(decoded, 10);
  EXPECT_GT(refused, 10);
}

// Raw rows of a 2x2 RGB picture, each with filter 0.
std::vector<uint8_t> TwoByTwoRows() { return {0, 1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12}; }

TEST(PngImage, RaisesTheDecoderErrors) {
  // A 3-pixel grey row is 1 filter byte plus 3 samples, all zero; rows[28] is the filter byte of
  // row 7, counting from 0.
  std::vector<uint8_t> rows(8 * 4, 0);  // 8 rows of a 3-pixel grey picture
  rows[7 * 4] = 5;                       // filter type 5 on row 7
  // A palette picture without PLTE loads, but cannot be drawn.
  const std::vector<uint8_t> palettePicture = SimplePng(2, 1, 3, {0, 0, 1});
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    std::string loadError, drawError;
  } cases[] = {
      {"filter 5 on row 7", SimplePng(3, 8, 0, rows), "Invalid filter 5 on row 7", "Unhandled color type"},
      {"no IHDR", PngFile({Chunk("IDAT", {}), Chunk("IEND", {})}), "Must have an IHDR chunk in order to draw",
       "Must have an IHDR chunk in order to draw"},
      {"palette without PLTE", palettePicture, "", "Must have a PLTE chunk to draw this image"},
      {"grey with alpha", SimplePng(1, 1, 4, {0, 9, 9}), "", "Unhandled color type"},
      {"colour type 7", SimplePng(1, 1, 7, {0}), "", "Unhandled color type"},
      {"16-bit samples",
       PngFile({Chunk("IHDR", IhdrData(1, 1, 16, 2)), Chunk("IDAT", test::ZlibCompress(std::vector<uint8_t>(7))), Chunk("IEND", {})}),
       "Unsupported bit depth 16: only pictures with 8 bits per sample can be decoded",
       "Unsupported bit depth 16: only pictures with 8 bits per sample can be decoded"},
      {"1-bit samples", PngFile({Chunk("IHDR", IhdrData(9, 1, 1, 0)), Chunk("IEND", {})}),
       "Unsupported bit depth 1: only pictures with 8 bits per sample can be decoded",
       "Unsupported bit depth 1: only pictures with 8 bits per sample can be decoded"},
      {"huge picture", PngFile({Chunk("IHDR", IhdrData(100000, 100000, 8, 6)), Chunk("IEND", {})}),
       "Picture too large to decode (100000x100000)", "Picture too large to decode (100000x100000)"},
      {"width beyond 2^31", PngFile({Chunk("IHDR", IhdrData(0x80000000u, 1, 8, 2)), Chunk("IEND", {})}),
       "Invalid picture size 2147483648x1", "Invalid picture size 2147483648x1"},
      {"no IDAT", PngFile({Chunk("IHDR", IhdrData(2, 2, 8, 2)), Chunk("IEND", {})}), "Stream read error", ""},
  };
  // The load error and the draw error are checked separately: some files load and only fail to
  // draw, and the missing-IDAT file fails to load but draws without error.
  for (const Case& c : cases) {
    TPNGBitmap picture;
    EXPECT_EQ(c.loadError, LoadError(picture, c.file)) << c.name;
    // Even a failed load leaves the new image in place.
    EXPECT_FALSE(picture.Empty()) << c.name << ": the picture keeps the new image";
    Picture canvas(2, 2, Picture::Format::Rgb24);
    EXPECT_EQ(c.drawError, DrawError(picture, canvas)) << c.name;
  }
  TPNG picture;
  try {
    // A null stream raises its own error and leaves the picture empty, with width 0.
    picture.LoadFromStream(nullptr);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ("Stream must be set before TPNGLoadThread will function", e.what());
  }
  EXPECT_TRUE(picture.Empty());
  EXPECT_EQ(0u, picture.Width());
  EXPECT_THROW(picture.SetWidth(1), Error);
  EXPECT_THROW(picture.SetHeight(1), Error);
  EXPECT_THROW(picture.LoadFromClipboard(), Error);
  EXPECT_THROW(picture.SaveToClipboard(), Error);

  // A decoded-image stream with no image attached refuses writes, reads and seeks.
  TPNGDecodedImageStream unassigned;
  uint8_t byte = 0;
  EXPECT_THROW(unassigned.Write(&byte, 1), Error);
  EXPECT_THROW(unassigned.Read(&byte, 1), Error);
  EXPECT_THROW(unassigned.Seek(0), Error);
}

TEST(PngImage, KeepsTheRowsDecodedBeforeAnError) {
  // 200x100 RGB with filter 0: 601 bytes a row; the first window piece (32768 bytes)
  // holds 54 whole rows.
  std::vector<uint8_t> rows;
  for (int y = 0; y < 100; ++y) {
    rows.push_back(0);
    for (int x = 0; x < 600; ++x) rows.push_back(static_cast<uint8_t>(1 + (x + y) % 250));
  }
  // Level 0 stores the 60100 raw bytes in uncompressed blocks, so cutting the data to 50000 bytes
  // ends the stream partway through. No IEND follows.
  std::vector<uint8_t> idat = test::ZlibCompress(rows, 0);
  idat.resize(50000);
  TPNG picture;
  EXPECT_EQ("Error in read", LoadError(picture, PngFile({Chunk("IHDR", IhdrData(200, 100, 8, 2)), Chunk("IDAT", idat)})));
  const std::vector<uint8_t>& data = picture.Image()->ImageData();
  // Samples are never 0 (each is from 1 to 250), so decoded data can be told apart from the zero
  // fill; the filter byte at rows[0] is not part of the image data.
  EXPECT_EQ(rows[1], data[0]);
  // The last sample of row 53 sits at 53 × 601 + 600 in the raw rows and at 53 × 600 + 599 in the
  // image.
  EXPECT_EQ(rows[53 * 601 + 600], data[53 * 600 + 599]);
  // Rows 60 to 99 stay zero; rows 54 to 59 are not checked.
  EXPECT_EQ(std::vector<uint8_t>(40 * 600, 0), std::vector<uint8_t>(data.begin() + 60 * 600, data.end()));
}

TEST(PngImage, InterlacedPassesSkipEmptyOnesAndProgressiveFillsBlocks) {
  // 3x3 interlaced grey: pass 2 (column 4) and pass 3 (row 4) are empty; pass 4 has
  // pixel (2,0), pass 5 row 2 pixels (0,2),(2,2), pass 6 pixels (1,0),(1,2), pass 7 row 1.
  std::vector<uint8_t> stream = {0, 10,           // pass 1: (0,0)
                                 0, 20,           // pass 4: (2,0)
                                 0, 30, 40,       // pass 5: (0,2), (2,2)
                                 2, 50, 2, 5,     // pass 6: (1,0); then (1,2) with Up: 5 + 50
                                 4, 1, 2, 3};     // pass 7: row 1 with Paeth against row 1 of nothing
  // The last IHDR argument 1 selects Adam7 interlacing.
  const std::vector<uint8_t> file =
      PngFile({Chunk("IHDR", IhdrData(3, 3, 8, 0, 1)), Chunk("IDAT", test::ZlibCompress(stream)), Chunk("IEND", {})});
  TPNG picture;
  ASSERT_EQ("", LoadError(picture, file));
  // Pass 7 has no earlier row, so Paeth predicts from the left pixel only: 1, then 2 + 1 = 3, then
  // 3 + 3 = 6. Pass 6's Up filter gives 5 + 50 = 55.
  EXPECT_EQ((std::vector<uint8_t>{10, 50, 20, 1, 3, 6, 30, 55, 40}), picture.Image()->ImageData());
  EXPECT_EQ((std::vector<uint8_t>{10, 50, 20, 1, 3, 6, 30, 55, 40}), test::ReadWithLibpng(file, false).rows);

  // Progressive: after pass 1 of a 16x16 picture each 8x8 block shows its first pixel.
  LibpngPicture p = RandomPicture(16, 16, 2, 5);
  p.interlaced = true;
  TPNGImage image;
  MemoryStream source(test::WriteWithLibpng(p));
  // The image is driven by hand: chunks are loaded, progressive mode is set before AllocateImage,
  // the callbacks are attached, and then the IDAT data is inflated into the decoded-image stream.
  image.Chunks().LoadFromStream(source, source.Size());
  image.progressive = true;
  image.AllocateImage();
  std::vector<uint8_t> afterPass1;
  int passes = 0;
  image.onPassComplete = [&] {
    if (passes++ == 0) afterPass1 = image.ImageData();
  };
  bool complete = false;
  image.onImageComplete = [&] { complete = true; };
  TPNGDecodedImageStream decoded(&image);
  TZLib::Decompress(image.IDATStream(), decoded);
  EXPECT_EQ(6, passes);
  EXPECT_TRUE(complete);
  ASSERT_EQ(16u * 16 * 3, afterPass1.size());
  for (size_t y = 0; y < 16; ++y)
    for (size_t x = 0; x < 16; ++x)
      for (size_t c = 0; c < 3; ++c)
        ASSERT_EQ(p.samples[(y / 8 * 8 * 16 + x / 8 * 8) * 3 + c], afterPass1[(y * 16 + x) * 3 + c]) << x << "," << y;
  EXPECT_EQ(p.samples, image.ImageData());  // later passes replace the blocks
}

TEST(PngImage, DrawingBlendsPaletteAlphaAndLeavesTheRestOfTheCanvas) {
  // 4x1 palette picture: indexes 0 (alpha 0), 1 (alpha 255), 2 (alpha 128), 3 (beyond
  // the palette's three entries).
  const std::vector<uint8_t> file = SimplePng(4, 1, 3, {0, 0, 1, 2, 3},
                                              {Chunk("PLTE", {200, 100, 50, 10, 20, 30, 255, 255, 255}), Chunk("tRNS", {0, 255, 128})});
  TPNGBitmap picture;
  ASSERT_EQ("", LoadError(picture, file));
  Picture canvas(6, 2, Picture::Format::Rgb24);
  // RGB24(0, 0, 100) is stored as the bytes 100, 0, 0, as bg spells out.
  canvas.Fill(RGB24(0, 0, 100));
  // The rectangle covers x 1 to 5 and two rows, but the picture fills only x 1 to 4 of row 0; x 5
  // and all of row 1 keep the background.
  picture.Draw(canvas, 1, 0, 5, 2);  // wider and taller than the picture
  const uint8_t bg[3] = {100, 0, 0};   // blue, green, red
  const std::vector<std::vector<uint8_t>> expected = {
      {bg[0], bg[1], bg[2]},  // x 0: left of the rectangle
      {bg[0], bg[1], bg[2]},  // index 0, alpha 0
      {30, 20, 10},           // index 1, alpha 255
      {static_cast<uint8_t>((100 * 127 + 255 * 128) / 255), 128, 128},  // index 2, alpha 128
      {bg[0], bg[1], bg[2]},  // index 3: no such entry
      {bg[0], bg[1], bg[2]},  // beyond the picture
  };
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(expected[x], std::vector<uint8_t>(canvas.Bytes(0) + x * 3, canvas.Bytes(0) + x * 3 + 3)) << x;
    EXPECT_EQ(std::vector<uint8_t>(bg, bg + 3), std::vector<uint8_t>(canvas.Bytes(1) + x * 3, canvas.Bytes(1) + x * 3 + 3));
  }

  // Shared by assignment; a drawing cut at the canvas edge.
  TPNGBitmap copy;
  copy.Assign(picture);
  // Assignment shares the same image object instead of decoding again.
  EXPECT_EQ(picture.Image(), copy.Image());
  Picture small(1, 1, Picture::Format::Rgb24);
  // Drawn one pixel to the left, picture pixel 1 (palette index 1, blue 30) lands at canvas x 0
  // and the rest is clipped.
  copy.Draw(small, -1, 0, 4, 1);
  EXPECT_EQ(30, small.Bytes(0)[0]);

  TPNGBitmap rgb;
  ASSERT_EQ("", LoadError(rgb, SimplePng(2, 2, 2, TwoByTwoRows())));
  Picture out(2, 2, Picture::Format::Rgb24);
  rgb.Draw(out, 0, 0, 2, 2);
  // Each pixel's samples come out in reverse order: 1, 2, 3 becomes 3, 2, 1.
  EXPECT_EQ((std::vector<uint8_t>{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}), CanvasBytes(out));
}

TEST(PngImage, SavesAndLoadsFromFiles) {
  kestrion::test::TempDir dir;
  const std::vector<uint8_t> file = SimplePng(2, 2, 2, TwoByTwoRows(), {Chunk("tEXt", {'k', 0, 'v'})});
  TPNG picture;
  picture.LoadFromFile(dir.Write("p.png", file));
  EXPECT_EQ(2u, picture.Height());
  MemoryStream saved;
  picture.SaveToStream(saved);
  // The saved bytes must equal the loaded file exactly, including its tEXt chunk.
  EXPECT_EQ(file, saved.Bytes());
  // A missing file raises an Error.
  EXPECT_THROW(picture.LoadFromFile(dir.File("missing.png")), Error);
}

}  // namespace
}  // namespace kestrion::png
