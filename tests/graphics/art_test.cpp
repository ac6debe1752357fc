#include "graphics/art.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/temp_dir.h"

namespace kestrion {
namespace {

using test::Bytes;

struct StaticRun {
  uint16_t skip;
  std::vector<uint16_t> pixels;
};

// A static entry: header, width, height, row table, then each row's runs and a 0,0
// terminator.
std::vector<uint8_t> StaticEntry(uint16_t width, const std::vector<std::vector<StaticRun>>& rows) {
  std::vector<uint16_t> table, words;
  for (const auto& row : rows) {
    table.push_back(static_cast<uint16_t>(words.size()));
    for (const StaticRun& run : row) {
      words.push_back(run.skip);
      words.push_back(static_cast<uint16_t>(run.pixels.size()));
      words.insert(words.end(), run.pixels.begin(), run.pixels.end());
    }
    words.push_back(0);  // terminator: x offset
    words.push_back(0);  //             length
  }
  Bytes b;
  b.U32(0x1234);                                 // header (1..65535: a static)
  b.U16(width);                                  // width
  b.U16(static_cast<uint16_t>(rows.size()));     // height
  for (uint16_t t : table) b.U16(t);             // row table
  for (uint16_t w : words) b.U16(w);             // row data
  return b.Get();
}

// A land tile whose pixel k (in storage order) is k + 1.
std::vector<uint8_t> LandEntry() {
  Bytes b;
  for (int k = 0; k < 1012; ++k) b.U16(static_cast<uint16_t>(k + 1));
  return b.Get();
}

constexpr Color16 kBack = 0x7FFF;

Picture Canvas(int w, int h) {
  Picture p(w, h);
  p.Fill(kBack);
  return p;
}

std::vector<Color16> RowOf(const Picture& p, int y) { return {p.Row(y), p.Row(y) + p.Width()}; }

TEST(GetArtInfo, TellsKindFromFirstFourBytes) {
  struct Case { std::vector<uint8_t> bytes; ArtKind kind; uint16_t w, h; };
  const Case cases[] = {
      {Bytes().U32(0).U32(0).Get(), ArtKind::Land, 44, 44},
      {Bytes().U32(0x10000).Get(), ArtKind::Land, 44, 44},
      {Bytes().U32(0x1234).U16(30).U16(70).Get(), ArtKind::Static, 30, 70},
      {Bytes().U32(0xFFFF).U16(1).U16(2).Get(), ArtKind::Static, 1, 2},
      {Bytes().I32(-5).U16(3).U16(4).Get(), ArtKind::Static, 3, 4},
      {Bytes().U32(1).U16(1023).U16(1023).Get(), ArtKind::Static, 1023, 1023},
      {Bytes().U32(1).U16(1024).U16(5).Get(), ArtKind::None, 0, 0},
      {Bytes().U32(1).U16(5).U16(1024).Get(), ArtKind::None, 0, 0},
      // Too short to classify: no header, or a static header without its size.
      {{}, ArtKind::None, 0, 0},
      {{0, 0, 0}, ArtKind::None, 0, 0},
      {Bytes().U32(1).U16(5).Get(), ArtKind::None, 0, 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const ArtInfo info = GetArtInfo(cases[i].bytes);
    EXPECT_EQ(info.kind, cases[i].kind) << "case " << i;
    EXPECT_EQ(info.width, cases[i].w) << "case " << i;
    EXPECT_EQ(info.height, cases[i].h) << "case " << i;
  }
}

TEST(GetArtInfo, LeavesOutputsAloneWithoutData) {
  uint16_t w = 7, h = 8;
  ArtKind kind = ArtKind::Static;
  EXPECT_FALSE(GetArtInfo(static_cast<TIndexedData*>(nullptr), w, h, kind));
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 8);
  EXPECT_EQ(kind, ArtKind::Static);
}

TEST(DrawLand, FillsExactlyTheDiamond) {
  Picture p = Canvas(44, 44);
  DrawLand(LandEntry(), p, 0, 0);
  int k = 1, written = 0;
  for (int y = 0; y < 44; ++y) {
    const int half = y < 22 ? y : 43 - y;
    const int first = 21 - half, count = 2 * (half + 1);
    for (int x = 0; x < 44; ++x) {
      if (x >= first && x < first + count) {
        EXPECT_EQ(p.Row(y)[x], k++) << x << "," << y;
        ++written;
      } else {
        EXPECT_EQ(p.Row(y)[x], kBack) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(written, 1012);
}

TEST(DrawLand, ClipsAtEveryEdgeAndStopsAtEntryEnd) {
  // Placed half outside in each direction: the visible part matches the unclipped one.
  Picture whole = Canvas(44, 44);
  DrawLand(LandEntry(), whole, 0, 0);
  for (auto [dx, dy] : {std::pair{-22, 0}, {22, 0}, {0, -22}, {0, 22}, {-43, -43}, {43, 43}, {-1000, 5}}) {
    Picture p = Canvas(44, 44);
    DrawLand(LandEntry(), p, dx, dy);
    for (int y = 0; y < 44; ++y)
      for (int x = 0; x < 44; ++x) {
        const int sx = x - dx, sy = y - dy;
        const Color16 expected = sx >= 0 && sx < 44 && sy >= 0 && sy < 44 ? whole.Row(sy)[sx] : kBack;
        ASSERT_EQ(p.Row(y)[x], expected) << dx << "," << dy << " at " << x << "," << y;
      }
  }
  // A short entry draws its first pixels only: rows 0 and 1 hold 2 + 4 words.
  std::vector<uint8_t> shortEntry = LandEntry();
  shortEntry.resize(2 * 5 + 1);
  Picture p = Canvas(44, 44);
  DrawLand(shortEntry, p, 0, 0);
  EXPECT_EQ(p.Row(0)[21], 1);
  EXPECT_EQ(p.Row(0)[22], 2);
  EXPECT_EQ(p.Row(1)[20], 3);
  EXPECT_EQ(p.Row(1)[22], 5);
  EXPECT_EQ(p.Row(1)[23], kBack);
  EXPECT_EQ(p.Row(2)[21], kBack);
}

TEST(DrawStatic, DrawsRunsWithTransparentGaps) {
  const auto entry = StaticEntry(6, {
      {{1, {0x11, 0x12}}, {2, {0x13}}},  // row 0: columns 1-2, then 5
      {},                                // row 1: only the terminator
      {{0, {0x21, 0x22, 0x23}}},         // row 2: columns 0-2
  });
  Picture p = Canvas(6, 3);
  DrawStatic(entry, p, 0, 0);
  EXPECT_EQ(RowOf(p, 0), (std::vector<Color16>{kBack, 0x11, 0x12, kBack, kBack, 0x13}));
  EXPECT_EQ(RowOf(p, 1), std::vector<Color16>(6, kBack));
  EXPECT_EQ(RowOf(p, 2), (std::vector<Color16>{0x21, 0x22, 0x23, kBack, kBack, kBack}));
  // DrawArt tells the kind and draws the same.
  Picture q = Canvas(6, 3);
  DrawArt(entry, q, 0, 0);
  for (int y = 0; y < 3; ++y) EXPECT_EQ(RowOf(q, y), RowOf(p, y));
}

TEST(DrawStatic, ClipsRunsAtLeftAndRightEdges) {
  const auto entry = StaticEntry(9, {
      {{0, {1, 2}}, {1, {3, 4, 5}}, {0, {6}}},  // columns 0-1, 3-5, 6
  });
  struct Case { int x, width; std::vector<Color16> row; };
  const Case cases[] = {
      // First run wholly left of column 0 is skipped; the second cut at column 0.
      {-4, 4, {4, 5, 6, kBack}},
      // A run crossing the right edge is cut and the rest of the row is not drawn.
      {0, 5, {1, 2, kBack, 3, 4}},
      {0, 4, {1, 2, kBack, 3}},
      {2, 4, {kBack, kBack, 1, 2}},
      {100, 4, {kBack, kBack, kBack, kBack}},
  };
  for (const Case& c : cases) {
    Picture p = Canvas(c.width, 1);
    DrawStatic(entry, p, c.x, 0);
    EXPECT_EQ(RowOf(p, 0), c.row) << "x " << c.x << " width " << c.width;
  }
  // Cut at the right edge: the third run (column 6) must not appear at a later column.
  Picture p = Canvas(10, 1);
  DrawStatic(StaticEntry(9, {{{0, {1}}, {20, {9}}, {0, {7}}}}), p, 0, 0);
  EXPECT_EQ(RowOf(p, 0), std::vector<Color16>({1, kBack, kBack, kBack, kBack, kBack, kBack, kBack, kBack, kBack}));
}

TEST(DrawStatic, ClipsRowsAboveAndBelow) {
  const auto entry = StaticEntry(1, {{{0, {1}}}, {{0, {2}}}, {{0, {3}}}});
  Picture p = Canvas(1, 2);
  DrawStatic(entry, p, 0, -1);
  EXPECT_EQ(p.Row(0)[0], 2);
  EXPECT_EQ(p.Row(1)[0], 3);
  Picture q = Canvas(1, 2);
  DrawStatic(entry, q, 0, 1);
  EXPECT_EQ(q.Row(0)[0], kBack);
  EXPECT_EQ(q.Row(1)[0], 1);
}

TEST(DrawStatic, HeightLimitsAndOverlongRuns) {
  // Height 2560 is drawn, 2561 draws nothing.
  for (auto [height, drawn] : {std::pair{2560, true}, {2561, false}}) {
    std::vector<std::vector<StaticRun>> rows(height);
    rows.back() = {{0, {0x55}}};
    const auto entry = StaticEntry(1, rows);
    Picture p = Canvas(1, height);
    DrawStatic(entry, p, 0, 0);
    EXPECT_EQ(p.Row(height - 1)[0], drawn ? 0x55 : kBack) << height;
  }
  // A run longer than 5120 stops the whole decode; earlier rows stay drawn.
  auto entry = StaticEntry(1, {{{0, {1}}}, {{0, {2}}}, {{0, {3}}}});
  const size_t row1Run = 8 + 3 * 2 + 5 * 2;  // after row 0: skip, length, pixel, 0, 0
  entry[row1Run + 2] = 0x01;                 // length 5121 = 0x1401
  entry[row1Run + 3] = 0x14;
  Picture p = Canvas(1, 3);
  DrawStatic(entry, p, 0, 0);
  EXPECT_EQ(p.Row(0)[0], 1);
  EXPECT_EQ(p.Row(1)[0], kBack);
  EXPECT_EQ(p.Row(2)[0], kBack);
}

TEST(DrawStatic, StaysInsideEveryTruncationAndCorruption) {
  const auto entry = StaticEntry(4, {{{0, {1, 2, 3, 4}}}, {{1, {5, 6}}}, {{3, {7}}}});
  // Every prefix of the entry draws a prefix of the full picture and nothing else.
  Picture full = Canvas(4, 3);
  DrawStatic(entry, full, 0, 0);
  for (size_t n = 0; n <= entry.size(); ++n) {
    Picture p = Canvas(4, 3);
    DrawStatic(std::span(entry.data(), n), p, 0, 0);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x)
        ASSERT_TRUE(p.Row(y)[x] == kBack || p.Row(y)[x] == full.Row(y)[x]) << n;
  }
  // A row table entry far past the end, and a skip far past the right edge.
  auto corrupt = entry;
  corrupt[8] = corrupt[9] = 0xFF;    // row 0 starts at word 65535
  const size_t row1 = 8 + 3 * 2 + 8 * 2;  // after the table and row 0's eight words
  corrupt[row1] = corrupt[row1 + 1] = 0xFF;  // row 1's first skip: 65535
  Picture p = Canvas(4, 3);
  DrawStatic(corrupt, p, 0, 0);
  EXPECT_EQ(RowOf(p, 0), std::vector<Color16>(4, kBack));
  EXPECT_EQ(RowOf(p, 1), std::vector<Color16>(4, kBack));
  EXPECT_EQ(RowOf(p, 2), RowOf(full, 2));
}

TEST(DrawArt, IgnoresKindNoneAndOtherPictureFormats) {
  Picture p = Canvas(4, 4);
  DrawArt(Bytes().U32(1).U16(1024).U16(1).U16(0).U16(0).U16(1).U16(9).Get(), p, 0, 0);
  for (int y = 0; y < 4; ++y) EXPECT_EQ(RowOf(p, y), std::vector<Color16>(4, kBack));
  Picture indexed(44, 44, Picture::Format::Indexed8);
  DrawArt(LandEntry(), indexed, 0, 0);
  EXPECT_EQ(indexed.Bytes(0)[21], 0);
}

}  // namespace
}  // namespace kestrion
