/*
 * Tests the PNG chunk reader and writer. TPNGChunks checks a file's signature, loads its chunks
 * from a stream, files each one under its type and saves them back. Per-type classes such as
 * TPNG_IHDR, TPNG_PLTE and TPNG_tEXt decode their fields. Some of them check their size against
 * the colour type of the IHDR loaded before them, so chunk order matters. TIDAT_Stream reads the
 * data of all IDAT chunks as one forward-only stream, and the container tests cover type lists,
 * lookup by type and the rules of Assign.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/streams.h"
#include "png/png_chunks.h"
#include "png_fixtures.h"

namespace kestrion::png {
namespace {

using test::Chunk;
using test::IhdrData;
using test::PngFile;

// Turns a string into its bytes, keeping embedded zero bytes when the string was built with an
// explicit length.
std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Loads the file; returns the error message, or "" when it loaded.
std::string Load(TPNGChunks& chunks, const std::vector<uint8_t>& file) {
  MemoryStream stream(file);
  try {
    // The whole stream size is passed as the number of bytes to load.
    chunks.LoadFromStream(stream, stream.Size());
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

std::vector<std::string> Types(const TPNGChunks& chunks) {
  std::vector<std::string> types;
  // ChunkTypeText turns a chunk type back into its four letters for comparison.
  for (const ChunkRef& c : chunks) types.push_back(ChunkTypeText(c->Type()));
  return types;
}

template <typename T>
const T& First(TPNGChunks& chunks, ChunkType type) {
  // Takes the first chunk filed under type; the reference dynamic_cast throws std::bad_cast if
  // that chunk is not of class T.
  return dynamic_cast<const T&>(*chunks.ChunksOfType(type).Item(0));
}

// A 2x2 header with bit depth 8 and colour type 2 (RGB), shared by several tests.
const std::vector<uint8_t> kRgbHeader = Chunk("IHDR", IhdrData(2, 2, 8, 2));

TEST(PngChunks, SignatureMustMatchInEveryByte) {
  const std::vector<uint8_t> good = PngFile({kRgbHeader, Chunk("IEND", {})});
  TPNGChunks ok;
  EXPECT_EQ("", Load(ok, good));
  // Flipping the low bit of any one of the eight signature bytes must give the same error, and so
  // must a file too short to hold the signature.
  for (size_t i = 0; i < 8; ++i) {
    std::vector<uint8_t> bad = good;
    bad[i] ^= 0x01;
    TPNGChunks chunks;
    EXPECT_EQ("Not a PNG file", Load(chunks, bad)) << "byte " << i;
  }
  TPNGChunks shortFile;
  EXPECT_EQ("Not a PNG file", Load(shortFile, {137, 80, 78}));
}

TEST(PngChunks, ReadsTheKnownChunkFields) {
  TPNGChunks chunks;
  ASSERT_EQ("", Load(chunks, PngFile({
                                 Chunk("IHDR", IhdrData(0x01020304, 0x00000506, 8, 3, 1)),
                                 Chunk("gAMA", {0x00, 0x00, 0xB1, 0x8F}),  // 45455
                                 Chunk("tIME", {0x07, 0xD0, 12, 31, 23, 59, 58}),  // 2000-12-31 23:59:58
                                 Chunk("PLTE", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),  // 10 bytes: 3 entries
                                 Chunk("sBIT", {5, 6, 7}),
                                 Chunk("tRNS", {0, 128}),
                                 Chunk("tEXt", Text(std::string("Title\0A picture", 15))),
                                 Chunk("tEXt", Text("NoZeroByte")),
                                 Chunk("IEND", {}),
                             })));
  const auto& ihdr = First<TPNG_IHDR>(chunks, kIHDR);
  EXPECT_EQ(0x01020304u, ihdr.width);
  EXPECT_EQ(0x506u, ihdr.height);
  EXPECT_EQ(3, ihdr.colorType);
  EXPECT_EQ(1, ihdr.interlaceMethod);
  EXPECT_EQ(45455u, First<TPNG_gAMA>(chunks, kgAMA).gamma);
  const auto& time = First<TPNG_tIME>(chunks, ktIME);
  EXPECT_EQ(2000, time.year);
  EXPECT_EQ(58, time.second);
  const auto& plte = First<TPNG_PLTE>(chunks, kPLTE);
  // A 10-byte PLTE holds three whole 3-byte entries and the extra byte is dropped, so Size reports
  // 9 and entry 2 begins with byte 7.
  EXPECT_EQ(3u, plte.count);
  EXPECT_EQ(9u, plte.Size());
  EXPECT_EQ(7, plte.entries[2].red);
  EXPECT_EQ(3u, First<TPNG_sBIT>(chunks, ksBIT).Size());
  const auto& trns = First<TPNG_tRNS>(chunks, ktRNS);
  // Under colour type 3, tRNS gives one alpha per palette entry, here two.
  EXPECT_EQ(2u, trns.count);
  EXPECT_EQ(128, trns.alpha[1]);
  const auto& texts = chunks.ChunksOfType(ktEXt);
  EXPECT_EQ("Title", dynamic_cast<const TPNG_tEXt&>(*texts.Item(0)).keyword);
  EXPECT_EQ("A picture", dynamic_cast<const TPNG_tEXt&>(*texts.Item(0)).text);
  // A tEXt without a zero byte is all keyword with an empty text.
  EXPECT_EQ("NoZeroByte", dynamic_cast<const TPNG_tEXt&>(*texts.Item(1)).keyword);
  EXPECT_EQ("", dynamic_cast<const TPNG_tEXt&>(*texts.Item(1)).text);
  // The PLTE class read 9 of 10 bytes; the framing still finds every later chunk.
  EXPECT_EQ((std::vector<std::string>{"IHDR", "gAMA", "tIME", "PLTE", "sBIT", "tRNS", "tEXt", "tEXt", "IEND"}),
            Types(chunks));
  // Each chunk is held by the list of all chunks and by the list of its type.
  EXPECT_EQ(2, chunks.Item(0).use_count());
}

TEST(PngChunks, RefusesChunksOfTheWrongSize) {
  // Every size mismatch in the table shares this message.
  const std::string mismatch = "Expected chunk size is not compatible with incoming chunk size";
  // Builds a 1x1 header of bit depth 8 with the given colour type, which the later chunk in each
  // case is checked against.
  auto header = [](uint8_t colorType) { return Chunk("IHDR", IhdrData(1, 1, 8, colorType)); };
  // The sizes follow the IHDR colour type. sBIT takes 1 byte for grey and 2 for grey with alpha,
  // and 3 is refused for RGBA. tRNS takes 2 for grey, 6 for RGB and up to 256 for a palette, and
  // is prohibited with alpha. PLTE stops at 768 bytes, IHDR must be 13, gAMA 4 and tIME 7. Colour
  // type 5 is unknown to sBIT, and sBIT with no IHDR loaded fails on the empty IHDR list.
  struct Case {
    const char* name;
    std::vector<std::vector<uint8_t>> chunks;
    std::string message;
  } cases[] = {
      {"IHDR of 12", {Chunk("IHDR", std::vector<uint8_t>(12))}, mismatch},
      {"IHDR of 14", {Chunk("IHDR", std::vector<uint8_t>(14))}, mismatch},
      {"PLTE of 769", {header(3), Chunk("PLTE", std::vector<uint8_t>(769))}, mismatch},
      {"gAMA of 5", {header(2), Chunk("gAMA", std::vector<uint8_t>(5))}, mismatch},
      {"tIME of 6", {header(2), Chunk("tIME", std::vector<uint8_t>(6))}, mismatch},
      {"grey sBIT of 2", {header(0), Chunk("sBIT", {8, 8})}, mismatch},
      {"grey-alpha sBIT of 2", {header(4), Chunk("sBIT", {8, 8})}, ""},
      {"RGBA sBIT of 3", {header(6), Chunk("sBIT", {8, 8, 8})}, mismatch},
      {"sBIT of colour type 5", {header(5), Chunk("sBIT", {8})}, "Unhandled color type in header"},
      {"sBIT before IHDR", {Chunk("sBIT", {8})}, "List index out of bounds (0)"},
      {"grey tRNS of 2", {header(0), Chunk("tRNS", {0, 9})}, ""},
      {"grey tRNS of 3", {header(0), Chunk("tRNS", {0, 9, 0})}, mismatch},
      {"RGB tRNS of 6", {header(2), Chunk("tRNS", std::vector<uint8_t>(6))}, ""},
      {"RGB tRNS of 4", {header(2), Chunk("tRNS", std::vector<uint8_t>(4))}, mismatch},
      {"palette tRNS of 256", {header(3), Chunk("tRNS", std::vector<uint8_t>(256))}, ""},
      {"palette tRNS of 257", {header(3), Chunk("tRNS", std::vector<uint8_t>(257))}, mismatch},
      {"grey-alpha tRNS", {header(4), Chunk("tRNS", {0, 0})}, "tRNS is prohibited for the current color type"},
      {"RGBA tRNS", {header(6), Chunk("tRNS", {0, 0})}, "tRNS is prohibited for the current color type"},
      {"zTXt method 1", {Chunk("zTXt", {'k', 0, 1, 0x78, 0x9C, 0x03, 0x00})}, "Unknown compression method in zTXt"},
      {"zTXt bad stream", {Chunk("zTXt", {'k', 0, 0, 0x79, 0x9C, 0x03, 0x00})}, "Invalid compression method in Z-Lib"},
      {"chunk longer than the file", {std::vector<uint8_t>{0, 0, 1, 0, 'p', 'H', 'Y', 's', 1, 2}}, "Stream read error"},
  };
  for (const Case& c : cases) {
    TPNGChunks chunks;
    EXPECT_EQ(c.message, Load(chunks, PngFile(c.chunks))) << c.name;
    // On failure the chunks before the bad one stay loaded, so the count is one less than the
    // number of chunks in the case.
    if (!c.message.empty()) {
      EXPECT_EQ(c.chunks.size() - 1, chunks.Count()) << c.name << ": earlier chunks stay";
    }
  }
}

TEST(PngChunks, ZtxtIsInflatedAndEndsAtItsFirstZero) {
  // Keyword, its zero terminator and compression method 0, followed by the zlib stream.
  std::vector<uint8_t> data = Text(std::string("Comment\0\0", 9));
  const std::vector<uint8_t> packed = test::ZlibCompress(Text(std::string("hello\0ignored", 13)));
  data.insert(data.end(), packed.begin(), packed.end());
  TPNGChunks chunks;
  // The second zTXt has no zero byte; it still loads, and its keyword comes out empty.
  ASSERT_EQ("", Load(chunks, PngFile({Chunk("zTXt", data), Chunk("zTXt", Text("keyword only"))})));
  const auto& z = First<TPNG_zTXt>(chunks, kzTXt);
  EXPECT_EQ("Comment", z.keyword);
  EXPECT_EQ("hello", z.text);
  EXPECT_EQ(data.size(), z.Size());  // kept as read
  EXPECT_EQ("", dynamic_cast<const TPNG_zTXt&>(*chunks.ChunksOfType(kzTXt).Item(1)).keyword);

  // A text that would inflate past 16 MiB is refused; one that ends early is cut there
  // whatever follows.
  std::vector<uint8_t> bomb = {'k', 0, 0};
  // 16 MiB plus one byte of 'a' compresses to a small chunk, so the limit applies to the inflated
  // size, not the chunk size.
  const std::vector<uint8_t> big = test::ZlibCompress(std::vector<uint8_t>((16 << 20) + 1, 'a'), 1);
  bomb.insert(bomb.end(), big.begin(), big.end());
  TPNGChunks refused;
  EXPECT_EQ("Compressed text is too large", Load(refused, PngFile({Chunk("zTXt", bomb)})));
  std::vector<uint8_t> zeros = {'k', 0, 0};
  // 20 MiB of zeros after one 'x' is over the limit when fully inflated, yet it loads, because the
  // text ends at the first zero.
  std::vector<uint8_t> text(20 << 20, 0);
  text[0] = 'x';
  const std::vector<uint8_t> packed2 = test::ZlibCompress(text, 1);
  zeros.insert(zeros.end(), packed2.begin(), packed2.end());
  TPNGChunks cut;
  ASSERT_EQ("", Load(cut, PngFile({Chunk("zTXt", zeros)})));
  EXPECT_EQ("x", First<TPNG_zTXt>(cut, kzTXt).text);
}

TEST(PngChunks, SavingReproducesTheFileWithItsStoredCrcs) {
  std::vector<uint8_t> phys = Chunk("pHYs", {0, 0, 11, 19, 0, 0, 11, 19, 1});
  phys.back() ^= 0x5A;  // a CRC that is wrong stays as read
  // Saving must reproduce every byte of this file, including the altered pHYs CRC and the chunks
  // such as IDAT and pHYs that are kept as plain data.
  const std::vector<uint8_t> file = PngFile({Chunk("IHDR", IhdrData(3, 1, 8, 0)), Chunk("tRNS", {0, 7}), phys,
                                             Chunk("IDAT", {1, 2}), Chunk("tEXt", Text(std::string("a\0b", 3))),
                                             Chunk("IEND", {})});
  TPNGChunks chunks;
  ASSERT_EQ("", Load(chunks, file));
  MemoryStream saved;
  chunks.SaveToStream(saved);
  EXPECT_EQ(file, saved.Bytes());

  // Changed fields are written, but with the CRC that was read.
  auto& text = const_cast<TPNG_tEXt&>(First<TPNG_tEXt>(chunks, ktEXt));
  text.text = "c";
  MemoryStream changed;
  chunks.SaveToStream(changed);
  EXPECT_EQ(file.size(), changed.Bytes().size());
  // The file ends with the 12-byte IEND chunk, preceded by the 4-byte tEXt CRC. The byte before
  // that is the tEXt's last data byte, once 'b' and now 'c'. The length is unchanged because one
  // character replaced another.
  EXPECT_EQ('c', changed.Bytes()[file.size() - 12 - 4 - 1]);
  // The four tEXt CRC bytes are the ones that were read.
  EXPECT_TRUE(std::equal(file.end() - 16, file.end() - 12, changed.Bytes().end() - 16));
}

TEST(PngChunks, OnlyPngChunksCanBeWritten) {
  TPNGChunks chunks;
  // A TBlockChunk is not a PNG chunk class, so SaveToStream refuses it and names its class.
  auto plain = std::make_shared<TBlockChunk>();
  MemoryStream bytes(std::vector<uint8_t>{1, 2});
  plain->LoadFromStream(bytes, 2);
  chunks.Add(plain);
  MemoryStream out;
  try {
    chunks.SaveToStream(out);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ("Cannot write non PNG chunks to a PNG file (TBlockChunk)", e.what());
  }
}

TEST(PngChunks, IdatChunksReadAsOneStream) {
  TPNGChunks chunks;
  // The IDATs are interrupted by an empty IDAT and a tEXt; the stream passes over both and yields
  // 1 to 6 in order.
  ASSERT_EQ("", Load(chunks, PngFile({kRgbHeader, Chunk("IDAT", {1, 2, 3}), Chunk("IDAT", {}), Chunk("tEXt", Text("x")),
                                      Chunk("IDAT", {4, 5}), Chunk("IDAT", {6}), Chunk("IEND", {})})));
  TIDAT_Stream stream(chunks);
  stream.SetLoaded(true);
  uint8_t buffer[10] = {};
  EXPECT_EQ(2u, stream.Read(buffer, 2));
  // Asking for 10 bytes with 4 left returns 4 without an error.
  EXPECT_EQ(4u, stream.Read(buffer + 2, 10));  // more than is left
  EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4, 5, 6}), std::vector<uint8_t>(buffer, buffer + 6));
  EXPECT_EQ(0u, stream.Read(buffer, 1));
  EXPECT_EQ(6, stream.Position());
  // Even a seek back to the start is refused; the stream only moves forward.
  EXPECT_THROW(stream.Seek(0), Error);
  try {
    stream.Write(buffer, 1);
  } catch (const Error& e) {
    EXPECT_STREQ("Cannot write to an IDAT stream", e.what());
  }
  try {
    stream.Seek(1);
  } catch (const Error& e) {
    EXPECT_STREQ("Cannot seek in IDAT stream", e.what());
  }
}

TEST(ChunkContainer, ListsByTypeAndLookup) {
  TChunks chunks;
  EXPECT_EQ(0u, chunks.ChunksOfType(kIDAT).Count());  // created empty on request
  auto a = std::make_shared<TPNG_gAMA>();
  a->SetType(kgAMA);
  chunks.Add(a);
  auto b = std::make_shared<TPNG_IEND>();
  b->SetType(kIEND);
  // After SetItem, a's only owner is the local pointer, so the container dropped it from both the
  // list of all chunks and the gAMA list.
  chunks.SetItem(0, b);  // replacing also files the new chunk under its type
  EXPECT_EQ(1, a.use_count());
  EXPECT_EQ(1u, chunks.ChunksOfType(kIEND).Count());
  EXPECT_EQ(0u, chunks.TotalSize());

  TChunkLookupList lookup;
  try {
    lookup.Get(kPLTE);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ("Cannot find chunk PLTE", e.what());
  }
  lookup.Set(kPLTE, std::make_unique<TChunkList>());
  lookup.Set(kIDAT, std::make_unique<TChunkList>());
  // Entries keep their insertion order, PLTE at 0 and IDAT at 1. Setting PLTE to nullptr removes
  // its entry and shifts IDAT to 0.
  EXPECT_EQ(1, lookup.IndexOf(kIDAT));
  lookup.Set(kPLTE, nullptr);
  EXPECT_FALSE(lookup.Contains(kPLTE));
  EXPECT_EQ(0, lookup.IndexOf(kIDAT));
}

TEST(ChunkContainer, BlockChunksAndAssignment) {
  TBlockChunk empty;
  auto message = [](auto&& action) {
    try {
      action();
    } catch (const Error& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  MemoryStream out;
  // A TBlockChunk refuses Size and SaveToStream until it has been loaded, and assigning from an
  // unloaded one leaves the copy unloaded.
  EXPECT_EQ("Cannot poll size until after chunk is loaded.", message([&] { (void)empty.Size(); }));
  EXPECT_EQ("Cannot save to stream until after chunk is loaded.", message([&] { empty.SaveToStream(out); }));
  TBlockChunk copy;
  copy.Assign(empty);  // nothing to copy
  EXPECT_FALSE(copy.Loaded());

  // An sBIT outside any TPNGChunks has no parent header to take the colour type from, so even Size
  // fails.
  TPNG_sBIT orphan;
  EXPECT_EQ("TChunk.Parent needs to be assigned", message([&] { (void)orphan.Size(); }));

  TPNGChunks rgb, grey;
  ASSERT_EQ("", Load(rgb, PngFile({kRgbHeader, Chunk("sBIT", {1, 2, 3}), Chunk("IEND", {})})));
  ASSERT_EQ("", Load(grey, PngFile({Chunk("IHDR", IhdrData(1, 1, 8, 0)), Chunk("sBIT", {4}), Chunk("IEND", {})})));
  auto& rgbBits = const_cast<TPNG_sBIT&>(First<TPNG_sBIT>(rgb, ksBIT));
  // Copying the sBIT of a grey file into an RGB file's sBIT is refused, with a message asking for
  // the IHDR to be assigned first. Assigning a chunk of another class is refused with a message
  // naming both classes.
  EXPECT_EQ("sBIT is dependent on IHDR being assigned first",
            message([&] { rgbBits.Assign(First<TPNG_sBIT>(grey, ksBIT)); }));
  EXPECT_EQ("Cannot assign a TPNG_IHDR to a TPNG_sBIT", message([&] { rgbBits.Assign(First<TPNG_IHDR>(rgb, kIHDR)); }));
}

}  // namespace
}  // namespace kestrion::png
