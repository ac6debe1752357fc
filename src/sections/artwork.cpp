/*
 * Implements the windowless Artwork section. Load opens the art index and data pair with its patch
 * stream and records, for each of the three id groups, the first list position and the entry
 * count. Every grid query turns a group and cell into a list position through CellPosition, and
 * painting, selection, rendering and saving read entries at that position. Tile names and flags
 * come from the tile data file, opened again by path on each use. The searches keep their kind,
 * text, number and position so Find Next can resume. Leave drops the file but keeps the selection
 * and search state.
 */
#include "sections/artwork.h"

#include <algorithm>
#include <charconv>

#include "data/indexed_file.h"
#include "graphics/colors.h"
#include "graphics/tiledata.h"
#include "platform/error.h"
#include "platform/format.h"
#include "platform/streams.h"

namespace kestrion {

namespace {

// Ranges are half-open, [low, high). CountRange fills groupFirst_ and groupCount_ from them, and
// low also turns an id into a group-relative number: id 0x4005 in group 1 gives 5. Character tests
// take 0x7FFFFFFF as their upper bound, with cells twice as large.
const ArtGroupInfo kGroups[kArtGroupCount] = {
    {0x0000, 0x4000, 44, "Landscape Tiles", "Landscape"},
    {0x4000, 0x8000, 44, "Static Tiles", "Static"},
    {0x8000, 0x7FFFFFFF, 88, "Character Tests", "CharacterTest"},
};

constexpr Color24 kSilver = RGB24(0xC0, 0xC0, 0xC0);
constexpr Color24 kPatchedRed = RGB24(255, 0, 0);

// An entry is patched when its bytes came from the patch stream. The null test keeps an entry
// whose source is null from matching when there is no patch stream.
bool IsPatched(const TIndexedData& data, const TIndexedFile& file) {
  return file.PatchStream() != nullptr && data.Source() == file.PatchStream();
}

}  // namespace

// Group numbers out of range are clamped, so -1 reads group 0 and 5 reads group 2, and the table
// is never read past its end.
const ArtGroupInfo& ArtGroup(int group) { return kGroups[std::clamp(group, 0, kArtGroupCount - 1)]; }

// Uses the base constants, not kGroups, so an id below zero falls in group 0.
int ArtGroupOfId(int32_t id) { return id < kStaticArtBase ? 0 : id < kCharacterArtBase ? 1 : 2; }

ArtworkSection::ArtworkSection(std::function<std::string(const std::string&)> pathOf) : pathOf_(std::move(pathOf)) {}
ArtworkSection::~ArtworkSection() = default;

std::string ArtworkSection::TileDataPath() const { return pathOf_("TILEDATA.MUL"); }

// The old file is released before the new one is opened, so a constructor that raises leaves the
// section not ready rather than on the old file. The new file is stored only after all three
// ranges are counted.
void ArtworkSection::Load(Stream* patchStream) {
  file_.reset();
  auto file = std::make_unique<TIndexedFile>(pathOf_("ARTIDX.MUL"), pathOf_("ART.MUL"), patchStream, kArtPatchFileId, true);
  for (int g = 0; g < kArtGroupCount; ++g) file->CountRange(kGroups[g].low, kGroups[g].high, groupFirst_[g], groupCount_[g]);
  file_ = std::move(file);
}

void ArtworkSection::Leave() {
  file_.reset();
  groupFirst_.fill(0);
  groupCount_.fill(0);
}

// With 44-pixel cells and a width of 200, (200 - 16) / 44 gives 4 columns. A width of 50 gives 0,
// which is raised to 1.
int ArtworkSection::ColumnCount(int group, int gridClientWidth) {
  return std::max(1, (gridClientWidth - 16) / ArtGroup(group).cellSize);
}

// This is always one more than the whole rows. 10 entries in 4 columns give 3 rows, and 8 entries
// also give 3, so the last row is empty.
int ArtworkSection::RowCount(int group, int columnCount) const {
  if (!Ready() || columnCount < 1) return 0;
  return groupCount_[group] / columnCount + 1;
}

// -1 covers not ready, a bad group and a cell past the group's end, and callers treat all of these
// as a blank cell.
int32_t ArtworkSection::CellPosition(int group, int32_t cell) const {
  if (!Ready() || group < 0 || group >= kArtGroupCount || cell < 0 || cell >= groupCount_[group]) return -1;
  return groupFirst_[group] + cell;
}

namespace {

// A cell's entry, or null when its bytes cannot be read (an index record that reaches
// past the end of the data file): painting must not raise, or every repaint would
// show the error again.
TIndexedData* CellData(TIndexedFile& file, int32_t position) {
  try {
    return file.GetData(position);
  } catch (const Error&) {
    return nullptr;
  }
}

// The test for no picture comes before the test for patched, so a patched entry that is not a
// picture still shows silver.
Color24 BackgroundOf(TIndexedData* data, const TIndexedFile& file, bool selected, Color24 highlight, Color24 window) {
  uint16_t w = 0, h = 0;
  ArtKind kind = ArtKind::None;
  GetArtInfo(data, w, h, kind);
  if (kind == ArtKind::None) return kSilver;
  if (IsPatched(*data, file)) return kPatchedRed;
  return selected ? highlight : window;
}

}  // namespace

Color24 ArtworkSection::CellBackground(int group, int32_t cell, bool selected, Color24 highlight, Color24 window) const {
  const int32_t position = CellPosition(group, cell);
  // A blank cell takes the window colour, not silver.
  if (position < 0) return window;
  return BackgroundOf(CellData(*file_, position), *file_, selected, highlight, window);
}

bool ArtworkSection::DrawArtCell(int group, int32_t cell, bool selected, Color24 highlight, Color24 window,
                                 Picture& work) {
  const int32_t position = CellPosition(group, cell);
  if (position < 0) return false;
  const int size = ArtGroup(group).cellSize;
  TIndexedData* data = CellData(*file_, position);
  // The canvas is filled with the background first and the art is drawn over it.
  PrepareWorkPicture(work, size, size, BackgroundOf(data, *file_, selected, highlight, window));
  DrawArt(data, work, 0, 0);
  return true;
}

// The group is clamped but the cell is stored as given. The status texts and the search position
// change only when the cell names an entry, so clicking a blank cell keeps the previous status.
// The number shown is relative to the group's low id: 0x4010 shows "16 (0x10)".
void ArtworkSection::SelectCell(int group, int32_t cell) {
  selectedGroup_ = std::clamp(group, 0, kArtGroupCount - 1);
  selectedCell_ = cell;
  const int32_t id = SelectedId();
  if (id < 0) return;
  searchPosition_ = selectedCell_;
  statusName_ = GetTileName(TileDataPath(), id, "Unlabeled");
  const int32_t relative = id - kGroups[selectedGroup_].low;
  statusNumber_ = Format("%d (0x%x)", {relative, relative});
}

TIndexedData* ArtworkSection::SelectedEntry() {
  const int32_t position = CellPosition(selectedGroup_, selectedCell_);
  // Unlike the painting helpers, this lets an error from GetData reach the caller.
  return position < 0 ? nullptr : file_->GetData(position);
}

int32_t ArtworkSection::SelectedId() const {
  const int32_t position = CellPosition(selectedGroup_, selectedCell_);
  return position < 0 ? -1 : file_->GetEntry(position).id;
}

// Character tests (group 2) offer only Save As. Find Next is offered only after a successful find
// has set searchKind_.
ArtMenuState ArtworkSection::MenuFor(int group) const {
  ArtMenuState state;
  if (group != 2) {
    state.findByName = state.findByNumber = true;
    state.findNext = searchKind_ != 0;
  }
  return state;
}

// Returns before touching `work` when nothing is selected. With viewable false, an entry that is
// not a picture still gets a canvas of the reported size.
bool ArtworkSection::RenderSelected(Picture& work, Color24 window, bool viewable) {
  TIndexedData* data = SelectedEntry();
  if (!data) return false;
  uint16_t w = 0, h = 0;
  ArtKind kind = ArtKind::None;
  GetArtInfo(data, w, h, kind);
  if (viewable && kind == ArtKind::None) return false;
  PrepareWorkPicture(work, w, h, window);
  DrawArt(data, work, 0, 0);
  return true;
}

std::string ArtworkSection::SelectedTileName() { return GetTileName(TileDataPath(), SelectedId(), "Unlabeled"); }

// Every character test is saved under the same fixed name.
std::string ArtworkSection::SaveAsName() {
  return (selectedGroup_ == 2 ? std::string("CharacterTest") : SelectedTileName()) + ".bmp";
}

void ArtworkSection::SaveSelected(const std::string& path, Color24 window) {
  Picture work;
  if (!RenderSelected(work, window, false)) return;
  work.SaveToFile(path);
}

// The tile data file is opened before any check, so a missing file raises even for group 2. The
// scan reads 20 name bytes for each entry. An offset past the end of the file leaves those bytes
// zero, and a negative offset skips the entry. Empty search text never enters the loop, so it
// raises kTileNotFound.
int32_t ArtworkSection::FindByName(int32_t start, const std::string& lowerText) {
  FileStream tileData(TileDataPath());
  const int group = selectedGroup_;
  if (group == 2) return -1;
  if (!Ready()) throw Error(kTileNotFound);
  for (int32_t p = std::max(start, 0); !lowerText.empty() && p < groupCount_[group]; ++p) {
    const int32_t id = file_->GetEntry(groupFirst_[group] + p).id;
    const int64_t at = TileNameOffset(id);
    if (at < 0) continue;
    uint8_t bytes[20] = {};
    if (at < tileData.Size()) {
      tileData.Seek(at);
      tileData.Read(bytes, sizeof bytes);
    }
    if (LowerAscii(StoredName(bytes, sizeof bytes)).find(lowerText) != std::string::npos) {
      SelectCell(group, p);
      if (onCellFound) onCellFound(group, p);
      return p;
    }
  }
  throw Error(kTileNotFound);
}

int32_t ArtworkSection::FindByNumber(int32_t number) {
  const int group = selectedGroup_;
  if (group == 2) return -1;
  if (!Ready()) throw Error(kTileNotFound);
  // A hit past the group's end belongs to a later group and counts as not found.
  int32_t position = 0;
  // Ids are in ascending order, so the group's only candidate is found by search.
  if (file_->FindIdFrom(number, groupFirst_[group], position) && position < groupFirst_[group] + groupCount_[group]) {
    const int32_t p = position - groupFirst_[group];
    SelectCell(group, p);
    if (onCellFound) onCellFound(group, p);
    return p;
  }
  throw Error(kTileNotFound);
}

// The search state is assigned only after FindByName returns, so an exception leaves the earlier
// state. Kind 1 is a name search, 2 a number search and 0 none, which is also the result of -1 for
// character tests.
void ArtworkSection::FindByNameCommand(const std::string& text) {
  const std::string lower = LowerAscii(text);
  const int32_t position = FindByName(0, lower);
  searchText_ = lower;
  searchPosition_ = position;
  searchKind_ = position >= 0 ? 1 : 0;
}

void ArtworkSection::FindByNumberCommand(const std::string& text) {
  const int32_t number = ParseBlockNumber(text);
  const int32_t position = FindByNumber(number);
  searchNumber_ = number;
  searchPosition_ = position;
  searchKind_ = position >= 0 ? 2 : 0;
}

// A name search resumes one past the last hit. A number search finds the same cell again. When the
// scan raises, searchPosition_ keeps its value because the assignment never runs.
void ArtworkSection::FindNextCommand() {
  if (searchKind_ == 1) searchPosition_ = FindByName(searchPosition_ + 1, searchText_);
  else if (searchKind_ == 2) searchPosition_ = FindByNumber(searchNumber_);
  else return;
  if (searchPosition_ < 0) searchKind_ = 0;
}

// The number passed with each line is the length of its label up to and including the colon: 14
// for "Overall Index:", 29 for "Group Relative Lookup Offset:", and the label length plus 1 in the
// loop below.
DetailsReport ArtworkSection::Details() {
  DetailsReport report;
  TIndexedData* data = SelectedEntry();
  if (!data) return report;
  const int32_t n = data->Id();
  const int group = ArtGroupOfId(n);
  const int32_t relative = n - kGroups[selectedGroup_].low;
  auto add = [&report](std::string text, int bold) { report.lines.push_back({std::move(text), bold}); };
  add(Format("Overall Index: %d (0x%x)", {n, n}), 14);
  add(Format("Tag: %0.4x", {data->Extra()}), 4);
  add(Format("Group: %s", {kGroups[group].caption}), 6);
  add(Format("Group Relative Lookup Offset: %d (0x%x)", {selectedCell_, selectedCell_}), 29);
  add(Format("Group Index: %d (0x%x)", {relative, relative}), 12);
  add("", 0);

  FileStream tileData(TileDataPath());
  uint32_t flags = 0;
  std::string name;
  // Ids below kStaticArtBase read land records; all others, including character tests, read static
  // records.
  if (n < kStaticArtBase) {
    const LandTileData land = ReadLandTileData(tileData, n);
    flags = land.flags;
    name = land.Name();
    add(Format("Flags: %s (0x%x)", {FlagNames(flags), flags}), 6);
    add(Format("Texture Id: %d (0x%x)", {land.textureId, land.textureId}), 11);
  } else {
    const StaticTileData st = ReadStaticTileData(tileData, n);
    flags = st.flags;
    name = st.Name();
    add(Format("Flags: %s (0x%x)", {FlagNames(flags), flags}), 6);
    const std::pair<const char*, int> fields[] = {
        {"Weight", st.weight},     {"Quality", st.quality}, {"Unknown", st.unknown}, {"Unknown1", st.unknown1},
        {"Quantity", st.quantity}, {"Anim Id", st.animId},  {"Unknown2", st.unknown2}, {"Hue", st.hue},
        {"Unknown3", st.unknown3}, {"Height", st.height},
    };
    for (const auto& [label, value] : fields)
      add(Format("%s: %d (0x%x)", {label, value, value}), static_cast<int>(std::string(label).size()) + 1);
  }
  add(Format("Name: %s", {name}), 5);

  // The "a" flag is tested before the "an" flag, so a name carrying both flags gets "a".
  const std::string trimmed = TrimName(name);
  if (trimmed.empty()) report.caption = "Details";
  else if (flags & kFlagPrefixA) report.caption = "Details for a " + trimmed;
  else if (flags & kFlagPrefixAn) report.caption = "Details for an " + trimmed;
  else report.caption = "Details for " + trimmed;
  return report;
}

namespace {

// Collects the listing's lines and hands them to the stream in large pieces; what was
// collected is written out also when the listing fails, so the file holds every line
// made before the error.
class LineBuffer {
 public:
  explicit LineBuffer(Stream& out) : out_(out) {}
  // Errors from the final flush are swallowed, so an exception already leaving the listing is not
  // replaced and the program is not ended during unwinding.
  ~LineBuffer() {
    try {
      Flush();
    } catch (...) {
    }
  }
  void Line(const std::string& text) {
    text_ += text;
    text_ += "\r\n";
    // Output goes to the stream once 64 KiB have gathered.
    if (text_.size() >= 1 << 16) Flush();
  }
  void Flush() {
    // The swap empties text_ before the write, so if WriteBuffer raises, the destructor does not
    // write the same text again.
    std::string pending;
    pending.swap(text_);
    out_.WriteBuffer(pending.data(), pending.size());
  }

 private:
  Stream& out_;
  std::string text_;
};

}  // namespace

// state is the open group element (0 Landscape, 1 Static, 2 CharacterTest) and equals the kGroups
// index. An id from an earlier group than the open one raises "out of order". A character test
// straight after land entries raises "Missing art blocks". Lines already collected are still
// written by LineBuffer.
void ArtworkSection::SaveArtInformation(Stream& out) {
  LineBuffer lines(out);
  lines.Line("<!-- This file was generated by Kestrion -->");
  lines.Line("<UltimaOnline>");
  lines.Line("  <Art>");
  lines.Line(Format("    <Group Key=\"%s\">", {"Landscape"}));
  std::unique_ptr<FileStream> tileData;
  int state = 0;
  const int32_t count = file_ ? file_->Count() : 0;
  for (int32_t position = 0; position < count; ++position) {
    // Reads each entry's data only to learn its id.
    const int32_t n = file_->GetData(position)->Id();
    if (n < kStaticArtBase) {
      if (state != 0) throw Error("Art blocks out of order");
    } else if (n < kCharacterArtBase) {
      if (state == 2) throw Error("Art blocks out of order");
      if (state == 0) {
        lines.Line("    </Group>");
        lines.Line(Format("    <Group Key=\"%s\">", {"Static"}));
        state = 1;
      }
    } else {
      if (state == 0) throw Error("Missing art blocks");
      if (state == 1) {
        lines.Line("    </Group>");
        lines.Line(Format("    <Group Key=\"%s\">", {"CharacterTest"}));
        state = 2;
      }
    }
    // One open of the tile data for the whole listing; it is opened where the first
    // name is asked for, so a missing file fails at the same point.
    if (!tileData) tileData = std::make_unique<FileStream>(TileDataPath());
    // Character tests get no name, and an entry with no name is written as a self-closing Block.
    // Keys are group-relative hex: id 0x4010 gives Key="0x10".
    const std::string name = state == 2 ? std::string() : GetTileName(*tileData, n, "");
    const int32_t relative = n - kGroups[state].low;
    if (name.empty()) lines.Line(Format("      <Block Key=\"0x%x\" />", {relative}));
    else lines.Line(Format("      <Block Key=\"0x%x\">%s</Block>", {relative, name}));
  }
  lines.Line("    </Group>");
  lines.Line("  </Art>");
  lines.Line("</UltimaOnline>");
  lines.Flush();
}

// Base-10 from_chars accepts a leading minus but not a plus sign or blanks. "12a" stops early at
// 'a' and raises, and so does a number beyond int32_t.
int32_t ParseBlockNumber(const std::string& text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
  if (text.empty() || ec != std::errc() || ptr != end) throw Error(Format("'%s' is not a valid integer value", {text}));
  return value;
}

// Bytes outside A-Z, including bytes outside ASCII, are left as they are.
std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// A blank is kept only after a kept character and is never doubled, so leading blanks vanish:
// "Hello, World!" becomes "Hello World".
std::string CleanFileName(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (keep) out += c;
    else if (c == ' ' && !out.empty() && out.back() != ' ') out += c;
  }
  return out;
}

std::string ViewerSaveName(const std::string& caption, bool numbered, int32_t number) {
  return numbered ? Format("%s %d.bmp", {CleanFileName(caption), number}) : CleanFileName(caption) + ".bmp";
}

std::string ViewerNumberLabel(int32_t number) { return Format("%d (0x%0.4x)", {number, number}); }

// A 100 by 50 picture gives width max(130, 200) = 200, height 50 + 33 + 30 = 113, an image box of
// 102 by 52 and left (200 - 102) / 2 = 49, which centres the box.
ArtViewLayout ViewerLayout(int pictureWidth, int pictureHeight, int headerHeight) {
  ArtViewLayout layout{};
  layout.clientWidth = std::max(pictureWidth + 30, 200);
  layout.clientHeight = pictureHeight + headerHeight + 30;
  layout.imageWidth = pictureWidth + 2;
  layout.imageHeight = pictureHeight + 2;
  layout.imageTop = 15;
  layout.imageLeft = (layout.clientWidth - pictureWidth - 2) / 2;
  return layout;
}

}  // namespace kestrion
