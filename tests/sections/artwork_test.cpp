/*
 * Tests ArtworkSection against a small client folder that ArtClient writes to a temporary
 * directory: an art index and data file, tile data holding names and flags, and a patch file with
 * one art patch. The fixture fills four land ids, five static ids and two character-test ids,
 * patches land id 1, writes everything, then builds and loads a section over it. The tests walk
 * the section's public surface: group and cell mapping, cell backgrounds and drawing, selection
 * and status texts, viewing and saving, the name and number searches, the details report and the
 * XML listing. A few free helpers for file names and the viewer layout are tested at the end.
 * ArtClient::Write must run before ArtClient::Section, because the section reads the paths and the
 * patch stream that Write fills in.
 */
#include "sections/artwork.h"

#include <gtest/gtest.h>

#include <map>

#include "data/indexed_file.h"
#include "graphics/tiledata.h"
#include "platform/error.h"
#include "platform/streams.h"
#include "support/temp_dir.h"

namespace kestrion {
namespace {

using test::Bytes;

// The tests pass these as the highlight and window colours; drawn into a 16-bit picture the window
// colour comes out as 0x7FFF.
constexpr Color24 kWindow = RGB24(0xF8, 0xF8, 0xF8);
constexpr Color24 kHighlight = RGB24(0, 0, 0x80);

// A 1 x 1 static of one colour.
std::vector<uint8_t> Dot(uint16_t colour) {
  // Each row is written as two words, 0 and the run's pixel count, then that many colours, then a
  // 0, 0 pair that ends the row; Block below uses the same row layout.
  return Bytes()
      .U32(1)                                    // header
      .U16(1).U16(1)                             // width, height
      .U16(0)                                    // row table
      .U16(0).U16(1).U16(colour).U16(0).U16(0)   // run, terminator
      .Get();
}

// A static of width x height whose every row is one run of `colour`.
std::vector<uint8_t> Block(uint16_t width, uint16_t height, uint16_t colour) {
  Bytes b;
  b.U32(1).U16(width).U16(height);
  // Each row takes width + 4 words (two run words, width colours, two ending words), so row r
  // starts at word r * (width + 4); for a width of 60, row 1 starts at 64 and row 49 at 3136,
  // which still fits in 16 bits.
  for (uint16_t r = 0; r < height; ++r) b.U16(static_cast<uint16_t>(r * (width + 4)));
  for (uint16_t r = 0; r < height; ++r) {
    b.U16(0).U16(width);
    for (uint16_t i = 0; i < width; ++i) b.U16(colour);
    b.U16(0).U16(0);
  }
  return b.Get();
}

// A land entry is 1012 words (2024 bytes) of one colour with no header; the truncation test below
// relies on that size.
std::vector<uint8_t> Land(uint16_t colour) {
  Bytes b;
  for (int i = 0; i < 1012; ++i) b.U16(colour);
  return b.Get();
}

// A small client folder: art entries by id, tile names and flags, and patches.
struct ArtClient {
  test::TempDir dir;
  // Art entries keyed by id; Write turns every id missing between 0 and the highest one into an
  // empty index record.
  std::map<int32_t, std::vector<uint8_t>> art;
  // Tile ids below 0x4000 are written as land records, the rest as static records of id - 0x4000.
  std::map<int32_t, std::pair<std::string, uint32_t>> tiles;  // name, flags
  std::map<int32_t, std::vector<uint8_t>> patches;
  // Maps each client file name to the path Write gave it; Section's lookup reads from this map.
  std::map<std::string, std::string> paths;
  // Kept open here because Section hands the section a raw pointer to it, so the ArtClient must
  // outlive every section it builds.
  std::unique_ptr<FileStream> patchStream;

  // Passing false records a TILEDATA.MUL path without writing the file, which lets a test check
  // how a missing tile data file is reported.
  void Write(bool withTileData = true) {
    // With no art the last id is -1, so the loop writes no index records and both files are empty.
    const int32_t last = art.empty() ? -1 : art.rbegin()->first;
    Bytes idx, dat;
    for (int32_t id = 0; id <= last; ++id) {
      auto it = art.find(id);
      if (it == art.end()) {
        // An empty index record: offset -1, length 0.
        idx.I32(-1).I32(0).I32(0);
        continue;
      }
      // Each record is offset, length, extra; extra is id * 3, so the details report of id 0x1A
      // shows it as tag 004E (26 * 3 = 78).
      idx.I32(static_cast<int32_t>(dat.Size())).I32(static_cast<int32_t>(it->second.size())).I32(id * 3);  // offset, length, extra
      dat.Raw(it->second);
    }
    paths["ARTIDX.MUL"] = dir.Write("ARTIDX.MUL", idx.Get());
    paths["ART.MUL"] = dir.Write("ART.MUL", dat.Get());
    // Zero-filled up to the start of static record 0x4100, so any tile that gets no name or flags
    // reads as an empty name with flags 0.
    std::vector<uint8_t> tiledata(static_cast<size_t>(StaticRecordOffset(0x4100)), 0);
    for (const auto& [n, tile] : tiles) {
      // The flags go in as the record's first four bytes and the 20-byte name at TileNameOffset,
      // which takes the overall id.
      const int64_t record = n < 0x4000 ? LandRecordOffset(n) : StaticRecordOffset(n - 0x4000);
      const auto flags = Bytes().U32(tile.second).Get();
      std::copy(flags.begin(), flags.end(), tiledata.begin() + record);
      const auto name = Bytes().Str(tile.first, 20).Get();
      std::copy(name.begin(), name.end(), tiledata.begin() + TileNameOffset(n));
    }
    paths["TILEDATA.MUL"] = withTileData ? dir.Write("TILEDATA.MUL", tiledata) : dir.File("TILEDATA.MUL");
    Bytes ver;
    ver.I32(static_cast<int32_t>(patches.size()));
    // Patch data begins after the 4-byte count and one 20-byte record per patch; with the single
    // patch used here the first data byte is at offset 24.
    uint32_t offset = static_cast<uint32_t>(4 + 20 * patches.size());
    for (const auto& [id, bytes] : patches) {
      // A record holds the file id, the block id, the data offset, the length and an extra word.
      ver.I32(kArtPatchFileId).I32(id).U32(offset).I32(static_cast<int32_t>(bytes.size())).I32(0x77);
      offset += static_cast<uint32_t>(bytes.size());
    }
    for (const auto& [id, bytes] : patches) ver.Raw(bytes);
    patchStream = std::make_unique<FileStream>(dir.Write("VERDATA.MUL", ver.Get()));
  }

  std::unique_ptr<ArtworkSection> Section() {
    // The lookup captures this ArtClient; std::map::operator[] hands back an empty path for a name
    // Write never stored.
    auto section = std::make_unique<ArtworkSection>([this](const std::string& name) { return paths[name]; });
    section->Load(patchStream.get());
    return section;
  }
};

// Land 0, 1 (patched), 0x1A rock, 0x3FFF; statics 0x4000, 0x4001 (not a picture),
// 0x4002 (60 x 50), 0x4021, 0x7FFF; character tests 0x8000, 0x8001.
class ArtworkTest : public ::testing::Test {
 protected:
  // The group layout follows from the ids: land 0, 1, 0x1A and 0x3FFF take entry positions 0 to 3,
  // the five statics take 4 to 8, and the two character tests take 9 and 10.
  void SetUp() override {
    // Entry 0x4001 is only a header that claims 1024 x 1 with no rows, so the section treats it as
    // a cell with nothing to show.
    client.art = {{0, Land(0x0001)},      {1, Land(0x0002)},          {0x1A, Land(0x0003)},
                  {0x3FFF, Land(0x0004)}, {0x4000, Dot(0x0005)},      {0x4001, Bytes().U32(1).U16(1024).U16(1).Get()},
                  {0x4002, Block(60, 50, 0x0006)}, {0x4021, Dot(0x0007)}, {0x7FFF, Dot(0x0008)},
                  {0x8000, Dot(0x0009)},  {0x8001, Dot(0x000A)}};
    // The patch replaces land 1 with colour 0x7C00, so drawing that cell must take the patch and
    // not the art file.
    client.patches = {{1, Land(0x7C00)}};
    // Flags 0x4000 and 0x8000 choose the articles "a" and "an" in the details caption; ids 1 and
    // 0x4001 have no tile entry and show as Unlabeled.
    client.tiles = {{0, {"grass", 0}},          {0x1A, {"rock", 0}},           {0x3FFF, {"Stone WALL", 0}},
                    {0x4000, {"wall", 0x4000}}, {0x4002, {" lantern ", 0xC000}}, {0x4021, {"apple", 0x8000}},
                    {0x7FFF, {"Last Wall", 0}}};
    client.Write();
    section = client.Section();
  }
  ArtClient client;
  std::unique_ptr<ArtworkSection> section;
};

TEST_F(ArtworkTest, GroupsAndCells) {
  // GroupFirst gives entry positions in the whole file, not ids: the static group starts at
  // position 4 because four land entries come first.
  EXPECT_EQ(section->GroupFirst(0), 0);
  EXPECT_EQ(section->GroupCount(0), 4);
  EXPECT_EQ(section->GroupFirst(1), 4);
  EXPECT_EQ(section->GroupCount(1), 5);
  EXPECT_EQ(section->GroupCount(2), 2);
  // The last cells of the land and static grids are 0x3FFF and 0x7FFF.
  EXPECT_EQ(section->SectionFile()->GetEntry(section->CellPosition(0, 3)).id, 0x3FFF);
  EXPECT_EQ(section->SectionFile()->GetEntry(section->CellPosition(1, 4)).id, 0x7FFF);
  EXPECT_EQ(section->CellPosition(1, 5), -1);
  EXPECT_EQ(section->CellPosition(2, -1), -1);

  // Land and static cells are 44 pixels wide after a 16-pixel margin: 16 + 132 + 43 leaves too
  // little for a fourth column. Character tests use 88-pixel cells, and a narrow width still gives
  // one column.
  EXPECT_EQ(ArtworkSection::ColumnCount(0, 16 + 44 * 3 + 43), 3);
  EXPECT_EQ(ArtworkSection::ColumnCount(2, 16 + 88 * 3), 3);
  EXPECT_EQ(ArtworkSection::ColumnCount(2, 10), 1);
  EXPECT_EQ(section->RowCount(1, 5), 2);  // one more row than the whole rows
  // 5 entries in 2 columns: 5 / 2 = 2 whole rows, plus one = 3.
  EXPECT_EQ(section->RowCount(1, 2), 3);
  // Leave drops the loaded data, so row counts become 0 and every cell position becomes -1.
  section->Leave();
  EXPECT_EQ(section->RowCount(1, 2), 0);
  EXPECT_EQ(section->CellPosition(0, 0), -1);
}

// Silver for a cell with nothing to show and red for a patched cell both override the selection;
// only other cells switch between the highlight and the window colour.
TEST_F(ArtworkTest, CellBackgroundsAndDrawing) {
  struct Case { int group; int32_t cell; bool selected; Color24 background; };
  const Case cases[] = {
      {1, 1, false, RGB24(0xC0, 0xC0, 0xC0)},  // kind none: silver
      {1, 1, true, RGB24(0xC0, 0xC0, 0xC0)},
      {0, 1, false, RGB24(255, 0, 0)},         // patched: red, selected or not
      {0, 1, true, RGB24(255, 0, 0)},
      {0, 0, true, kHighlight},
      {0, 0, false, kWindow},
  };
  for (const Case& c : cases)
    EXPECT_EQ(section->CellBackground(c.group, c.cell, c.selected, kHighlight, kWindow), c.background)
        << c.group << "/" << c.cell << "/" << c.selected;

  Picture work;
  // Cell 5 is past the five statics, so there is nothing to draw.
  EXPECT_FALSE(section->DrawArtCell(1, 5, false, kHighlight, kWindow, work));
  // The patched land tile is drawn from the patch over a red background.
  ASSERT_TRUE(section->DrawArtCell(0, 1, false, kHighlight, kWindow, work));
  EXPECT_EQ(work.Width(), 44);
  EXPECT_EQ(work.Row(0)[0], 0x7C00);   // outside the diamond: background
  EXPECT_EQ(work.Row(21)[0], 0x7C00);  // patched pixels are red too
  // A 60 x 50 static shows its top-left 44 x 44 only.
  ASSERT_TRUE(section->DrawArtCell(1, 2, false, kHighlight, kWindow, work));
  EXPECT_EQ(work.Width(), 44);
  EXPECT_EQ(work.Height(), 44);
  // The bottom-right pixel of the 44 x 44 crop still lies inside the block, so it has the block's
  // colour.
  EXPECT_EQ(work.Row(43)[43], 0x0006);
  // Character tests use 88 x 88 cells.
  ASSERT_TRUE(section->DrawArtCell(2, 0, false, kHighlight, kWindow, work));
  EXPECT_EQ(work.Width(), 88);
  EXPECT_EQ(work.Row(0)[0], 0x0009);
  EXPECT_EQ(work.Row(0)[1], 0x7FFF);  // window colour 0xF8F8F8
}

// A read failure while drawing a cell must not throw, because cells are drawn while painting; it
// only shows silver. The same failure in an explicit command is raised as an Error.
TEST(ArtworkCells, UnreadableEntryPaintsSilverWithoutRaising) {
  ArtClient client;
  client.art = {{0, Land(1)}, {1, Land(2)}};
  client.Write();
  // Cut the data file so that entry 1 reaches past its end.
  const std::string art = client.paths["ART.MUL"];
  auto bytes = test::ReadFile(art);
  // Entry 0 is 2024 bytes, so the file keeps it whole plus the first 100 bytes of entry 1.
  bytes.resize(2024 + 100);
  client.dir.Write("ART.MUL", bytes);
  auto section = client.Section();
  Picture work;
  ASSERT_TRUE(section->DrawArtCell(0, 1, false, kHighlight, kWindow, work));
  EXPECT_EQ(work.Row(22)[22], 0x6318);  // silver, nothing drawn
  // The selection still succeeds; only rendering the unreadable entry throws.
  section->SelectCell(0, 1);
  EXPECT_THROW(section->RenderSelected(work, kWindow, true), Error);  // a command reports it
}

TEST_F(ArtworkTest, SelectionStatusAndSaveNames) {
  section->SelectCell(0, 2);
  EXPECT_EQ(section->StatusName(), "rock");
  // The number is relative to the group: land starts at id 0, so 0x1A stays 26.
  EXPECT_EQ(section->StatusNumber(), "26 (0x1A)");
  EXPECT_EQ(section->SaveAsName(), "rock.bmp");
  section->SelectCell(1, 3);
  EXPECT_EQ(section->StatusName(), "apple");
  // Static cell 3 is id 0x4021, shown as 0x21 because statics count from 0x4000.
  EXPECT_EQ(section->StatusNumber(), "33 (0x21)");
  section->SelectCell(1, 1);
  EXPECT_EQ(section->StatusName(), "Unlabeled");
  EXPECT_EQ(section->SaveAsName(), "Unlabeled.bmp");
  section->SelectCell(2, 1);
  EXPECT_EQ(section->SaveAsName(), "CharacterTest.bmp");
  EXPECT_EQ(section->StatusNumber(), "1 (0x1)");
  // A blank cell changes the selection but not the status texts.
  section->SelectCell(2, 7);
  // Cell 7 is past the two character tests, so no entry is selected and the last status texts
  // stay.
  EXPECT_EQ(section->SelectedEntry(), nullptr);
  EXPECT_EQ(section->StatusNumber(), "1 (0x1)");
}

TEST_F(ArtworkTest, ViewCopyAndSave) {
  Picture work;
  section->SelectCell(1, 1);  // kind none: cannot be viewed
  EXPECT_FALSE(section->RenderSelected(work, kWindow, true));
  section->SelectCell(1, 2);
  ASSERT_TRUE(section->RenderSelected(work, kWindow, true));
  // Viewing uses the whole 60 x 50 picture, not the 44 x 44 crop the grid draws.
  EXPECT_EQ(work.Width(), 60);
  EXPECT_EQ(work.Height(), 50);

  const std::string path = client.dir.File("out.bmp");
  // The saved file must match, byte for byte, the BMP that Picture::WriteBmp makes of a plain 60 x
  // 50 picture in the block's colour.
  section->SaveSelected(path, kWindow);
  Picture expected(60, 50);
  expected.Fill(0x0006);
  MemoryStream bmp;
  expected.WriteBmp(bmp);
  EXPECT_EQ(test::ReadFile(path), bmp.Bytes());
}

TEST_F(ArtworkTest, MenuFollowsGridAndSearchState) {
  // Find Next stays off until a search has been made, and then only for the group that was
  // searched.
  EXPECT_FALSE(section->MenuFor(0).findNext);
  EXPECT_TRUE(section->MenuFor(0).findByName);
  EXPECT_FALSE(section->MenuFor(2).findByName);
  EXPECT_FALSE(section->MenuFor(2).findByNumber);
  EXPECT_TRUE(section->MenuFor(2).saveAs);
  // The search runs in the group of the selected cell, here the statics.
  section->SelectCell(1, 0);
  section->FindByNameCommand("apple");
  EXPECT_TRUE(section->MenuFor(1).findNext);
  EXPECT_FALSE(section->MenuFor(2).findNext);
}

TEST_F(ArtworkTest, FindByNameIgnoresCaseAndContinues) {
  std::vector<std::pair<int, int32_t>> found;
  section->onCellFound = [&](int group, int32_t cell) { found.push_back({group, cell}); };
  section->SelectCell(1, 0);
  // The match is a case-insensitive substring: "wall" and "Last Wall" match in the static group,
  // while "Stone WALL" is a land tile and is not reached. The search starts at the selected cell
  // itself, so cell 0 is the first hit.
  section->FindByNameCommand("WaLL");
  EXPECT_EQ(section->SearchKind(), 1);
  EXPECT_EQ(section->SearchText(), "wall");
  EXPECT_EQ(section->SearchPosition(), 0);
  EXPECT_EQ(section->SelectedId(), 0x4000);
  section->FindNextCommand();  // the group's last entry matches too
  EXPECT_EQ(section->SearchPosition(), 4);
  EXPECT_EQ(section->SelectedId(), 0x7FFF);
  EXPECT_EQ(section->StatusName(), "Last Wall");
  EXPECT_EQ(found, (std::vector<std::pair<int, int32_t>>{{1, 0}, {1, 4}}));
  // Nothing after it: the error leaves the search as it was.
  EXPECT_THROW(section->FindNextCommand(), Error);
  EXPECT_EQ(section->SearchKind(), 1);
  EXPECT_EQ(section->SearchPosition(), 4);
  // Selecting a cell moves where the next search starts.
  section->SelectCell(1, 0);
  // After cell 0 is selected again, the next hit from there is again cell 4.
  section->FindNextCommand();
  EXPECT_EQ(section->SearchPosition(), 4);

  // From the land group the same text finds "Stone WALL" at 0x3FFF, since "grass" and "rock" do
  // not match.
  section->SelectCell(0, 0);
  section->FindByNameCommand("wall");
  EXPECT_EQ(section->SelectedId(), 0x3FFF);
}

TEST_F(ArtworkTest, FailedSearchesReportAndKeepState) {
  section->SelectCell(1, 0);
  section->FindByNameCommand("apple");
  // Both an empty text and one that matches nothing throw kTileNotFound and leave the earlier
  // search's kind and text as they were.
  for (const std::string text : {"", "nothing"}) {
    try {
      section->FindByNameCommand(text);
      FAIL() << text;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), kTileNotFound);
    }
    EXPECT_EQ(section->SearchKind(), 1);
    EXPECT_EQ(section->SearchText(), "apple");
  }
  // The character grid has no search: kind falls back to none.
  section->SelectCell(2, 0);
  // The character grid has no names to search, so the call clears the search kind instead of
  // throwing.
  section->FindByNameCommand("apple");
  EXPECT_EQ(section->SearchKind(), 0);
  EXPECT_FALSE(section->MenuFor(1).findNext);
}

TEST_F(ArtworkTest, FindByNumberUsesOverallIndex) {
  section->SelectCell(1, 3);
  // The number is the overall id: 16384 is 0x4000, the first static, and SearchKind 2 marks a
  // number search.
  section->FindByNumberCommand("16384");
  EXPECT_EQ(section->SearchKind(), 2);
  EXPECT_EQ(section->SearchPosition(), 0);
  EXPECT_EQ(section->SelectedId(), 0x4000);
  section->SelectCell(1, 3);
  section->FindNextCommand();  // always from the group's first entry
  EXPECT_EQ(section->SelectedId(), 0x4000);

  // Each number must be an id in the selected group: 0 is a land id, 16387 (0x4003) has no entry,
  // and 32768 (0x8000) is a character test.
  for (const char* text : {"0", "16387", "32768"}) EXPECT_THROW(section->FindByNumberCommand(text), Error) << text;
  section->SelectCell(0, 0);
  // SearchNumber keeps the parsed value for later Find Next calls.
  section->FindByNumberCommand("26");
  EXPECT_EQ(section->SelectedId(), 0x1A);
  EXPECT_EQ(section->SearchNumber(), 26);

  const std::pair<std::string, std::string> bad[] = {
      {"", "'' is not a valid integer value"},
      {"2147483648", "'2147483648' is not a valid integer value"},
      {"12a", "'12a' is not a valid integer value"},
  };
  for (const auto& [text, message] : bad) {
    try {
      // ParseBlockNumber rejects an empty text, anything above the 32-bit signed range and
      // trailing characters, each with the same message form.
      ParseBlockNumber(text);
      FAIL() << text;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
  // The largest 32-bit signed value is still accepted.
  EXPECT_EQ(ParseBlockNumber("2147483647"), 2147483647);
}

// Loading succeeds without tile data; the file is opened when a cell is selected, and that
// selection throws "Cannot open file" with the path.
TEST_F(ArtworkTest, MissingTileDataFailsTheAction) {
  ArtClient bare;
  bare.art = {{0, Land(1)}};
  bare.Write(false);
  auto s = bare.Section();
  try {
    s->SelectCell(0, 0);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file " + bare.paths["TILEDATA.MUL"]);
  }
}

std::vector<std::string> Texts(const DetailsReport& report) {
  std::vector<std::string> texts;
  // Joins each line's text and bold count as "text|count". The count covers the label up to its
  // colon: "Overall Index:" is 14 characters and "Tag:" is 4, while a blank line has 0.
  for (const auto& line : report.lines) texts.push_back(line.text + "|" + std::to_string(line.bold));
  return texts;
}

TEST_F(ArtworkTest, DetailsOfLandAndStatic) {
  section->SelectCell(0, 2);
  DetailsReport land = section->Details();
  EXPECT_EQ(land.caption, "Details for rock");
  // The lookup offset is the cell's place in its group (0x1A is the third land entry, so 2), and
  // the tag is the index record's extra word, 26 * 3 = 0x4E.
  EXPECT_EQ(Texts(land), (std::vector<std::string>{
                             "Overall Index: 26 (0x1A)|14", "Tag: 004E|4", "Group: Landscape Tiles|6",
                             "Group Relative Lookup Offset: 2 (0x2)|29", "Group Index: 26 (0x1A)|12", "|0",
                             "Flags:  (0x0)|6", "Texture Id: 0 (0x0)|11", "Name: rock|5"}));

  // Static cell 2 is id 0x4002 with name " lantern " and flags 0xC000.
  section->SelectCell(1, 2);
  DetailsReport st = section->Details();
  // Both PrefixA and PrefixAn set: "a" wins; the name line keeps the blanks.
  EXPECT_EQ(st.caption, "Details for a lantern");
  // Static details add 12 static-only lines after the six common ones; the caption trims the name,
  // and the name line keeps its blanks.
  ASSERT_EQ(st.lines.size(), 6u + 12u);
  EXPECT_EQ(st.lines[2].text, "Group: Static Tiles");
  EXPECT_EQ(st.lines[6].text, "Flags: PrefixA, PrefixAn (0xC000)");
  EXPECT_EQ(st.lines[7].text, "Weight: 0 (0x0)");
  EXPECT_EQ(st.lines[7].bold, 7);
  EXPECT_EQ(st.lines[12].text, "Anim Id: 0 (0x0)");
  EXPECT_EQ(st.lines[12].bold, 8);
  EXPECT_EQ(st.lines[15].bold, 9);  // Unknown3
  EXPECT_EQ(st.lines[17].text, "Name:  lantern ");
}

TEST_F(ArtworkTest, DetailsCaptionArticles) {
  section->SelectCell(1, 3);
  EXPECT_EQ(section->Details().caption, "Details for an apple");
  section->SelectCell(1, 0);
  EXPECT_EQ(section->Details().caption, "Details for a wall");
  section->SelectCell(1, 1);
  EXPECT_EQ(section->Details().caption, "Details");
  // Character tests read the static record of id - 0x4000, beyond this file: zeros.
  section->SelectCell(2, 1);
  // Character test 0x8001 reads static record 0x4001, which is all zeros: no name, so the caption
  // has no name or article, and flags 0.
  DetailsReport report = section->Details();
  EXPECT_EQ(report.caption, "Details");
  EXPECT_EQ(report.lines[0].text, "Overall Index: 32769 (0x8001)");
  EXPECT_EQ(report.lines[2].text, "Group: Character Tests");
  EXPECT_EQ(report.lines[6].text, "Flags:  (0x0)");
}

std::string Listing(ArtworkSection& s) {
  MemoryStream out;
  try {
    s.SaveArtInformation(out);
  } catch (const Error& e) {
    // Output written before the error is kept, and "!" plus the error message is appended, so a
    // test can see how far the listing got.
    return std::string(out.Bytes().begin(), out.Bytes().end()) + "!" + e.what();
  }
  return std::string(out.Bytes().begin(), out.Bytes().end());
}

TEST_F(ArtworkTest, ArtInformationListing) {
  // Block keys are relative to their group in hex, names are trimmed, a cell without a name
  // becomes an empty element, and every line ends in CR LF.
  EXPECT_EQ(Listing(*section),
            "<!-- This file was generated by Kestrion -->\r\n"
            "<UltimaOnline>\r\n"
            "  <Art>\r\n"
            "    <Group Key=\"Landscape\">\r\n"
            "      <Block Key=\"0x0\">grass</Block>\r\n"
            "      <Block Key=\"0x1\" />\r\n"
            "      <Block Key=\"0x1A\">rock</Block>\r\n"
            "      <Block Key=\"0x3FFF\">Stone WALL</Block>\r\n"
            "    </Group>\r\n"
            "    <Group Key=\"Static\">\r\n"
            "      <Block Key=\"0x0\">wall</Block>\r\n"
            "      <Block Key=\"0x1\" />\r\n"
            "      <Block Key=\"0x2\">lantern</Block>\r\n"
            "      <Block Key=\"0x21\">apple</Block>\r\n"
            "      <Block Key=\"0x3FFF\">Last Wall</Block>\r\n"
            "    </Group>\r\n"
            "    <Group Key=\"CharacterTest\">\r\n"
            "      <Block Key=\"0x0\" />\r\n"
            "      <Block Key=\"0x1\" />\r\n"
            "    </Group>\r\n"
            "  </Art>\r\n"
            "</UltimaOnline>\r\n");
}

TEST(ArtInformation, GroupsThatAreMissing) {
  ArtClient staticsOnly;
  staticsOnly.art = {{0x4000, Dot(1)}};
  staticsOnly.Write();
  // An empty land group is still written as an empty Landscape group, and a missing character-test
  // group is simply left out.
  EXPECT_EQ(Listing(*staticsOnly.Section()),
            "<!-- This file was generated by Kestrion -->\r\n<UltimaOnline>\r\n  <Art>\r\n"
            "    <Group Key=\"Landscape\">\r\n    </Group>\r\n    <Group Key=\"Static\">\r\n"
            "      <Block Key=\"0x0\" />\r\n    </Group>\r\n  </Art>\r\n</UltimaOnline>\r\n");

  ArtClient noStatics;
  noStatics.art = {{0, Land(1)}, {0x8000, Dot(1)}};
  noStatics.Write();
  // A missing static group throws "Missing art blocks" after the Landscape group has been opened
  // but not closed.
  EXPECT_EQ(Listing(*noStatics.Section()),
            "<!-- This file was generated by Kestrion -->\r\n<UltimaOnline>\r\n  <Art>\r\n"
            "    <Group Key=\"Landscape\">\r\n      <Block Key=\"0x0\" />\r\n!Missing art blocks");
}

TEST(CleanFileName, KeepsSafeCharactersAndSingleBlanks) {
  const std::pair<std::string, std::string> cases[] = {
      {"Texture Map", "Texture Map"}, {"  a  b(1)", "a b1"}, {"", ""},
      {"x/y\\z:*?", "xyz"},           {"A-b_c  ", "A-b_c "}, {"\xE9t\xE9", "t"},
  };
  // Letters, digits, hyphens, underscores and single blanks are kept; other characters, including
  // non-ASCII bytes, are dropped. A run of blanks becomes one blank, a leading blank is dropped,
  // and one trailing blank stays.
  for (const auto& [in, out] : cases) EXPECT_EQ(CleanFileName(in), out) << in;
}

TEST(ArtViewer, SaveNameNumberAndLayout) {
  // With the second argument true the number follows the name after a blank; the name is cleaned
  // as CleanFileName does, so "!" is dropped.
  EXPECT_EQ(ViewerSaveName("Texture Map", true, 12), "Texture Map 12.bmp");
  EXPECT_EQ(ViewerSaveName("", false, 3), ".bmp");
  EXPECT_EQ(ViewerSaveName("Stone wall!", false, 3), "Stone wall.bmp");
  // The hex part is padded to four digits and grows past four when the number needs it.
  EXPECT_EQ(ViewerNumberLabel(26), "26 (0x001A)");
  EXPECT_EQ(ViewerNumberLabel(0x12345), "74565 (0x12345)");

  // A 10 x 10 picture gets a 12-pixel-wide image box centred in a client area no narrower than
  // 200, 15 pixels from the top.
  const ArtViewLayout small = ViewerLayout(10, 10);
  EXPECT_EQ(small.clientWidth, 200);
  EXPECT_EQ(small.clientHeight, 73);
  EXPECT_EQ(small.imageLeft, (200 - 12) / 2);
  EXPECT_EQ(small.imageTop, 15);
  EXPECT_EQ(small.imageWidth, 12);
  // A 300-pixel picture widens the client area to 330, which puts the 302-pixel box 14 pixels in
  // from the left.
  const ArtViewLayout wide = ViewerLayout(300, 5);
  EXPECT_EQ(wide.clientWidth, 330);
  EXPECT_EQ(wide.imageLeft, 14);
}

}  // namespace
}  // namespace kestrion
