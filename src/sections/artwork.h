#pragma once

// The Artwork section without a window: three grids of art entries (land tiles,
// statics, character tests), what each cell shows, the status texts, the searches, the
// details report and the art information listing.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "graphics/art.h"
#include "platform/picture.h"
#include "sections/shell_services.h"

namespace kestrion {

class Stream;
class TIndexedFile;
class TIndexedData;

constexpr int kArtGroupCount = 3;

struct ArtGroupInfo {
  int32_t low;           // first id of the group
  int32_t high;          // first id after it (exclusive)
  int cellSize;          // cells are square
  const char* caption;   // tab caption and the details "Group" text
  const char* xmlKey;    // Key of the group in the art information listing
};

const ArtGroupInfo& ArtGroup(int group);
// 0 land (below 0x4000), 1 statics (below 0x8000), 2 character tests.
int ArtGroupOfId(int32_t id);

// The artwork patch file id in VERDATA.MUL.
constexpr int32_t kArtPatchFileId = 4;
constexpr const char* kTileNotFound = "Tile is either not found, or invalid";

// What the grids' context menu offers.
struct ArtMenuState {
  bool saveAs = true;
  bool findByName = false;
  bool findByNumber = false;
  bool findNext = false;
};

class ArtworkSection {
 public:
  // pathOf gives the current path of a listed data file (asked at every use, so a path
  // changed in the options applies at once).
  explicit ArtworkSection(std::function<std::string(const std::string& fileName)> pathOf);
  ~ArtworkSection();

  // The enter step's load: the art pair with its patches (file id 4, empty entries left
  // out) and the three groups' ranges. The section is ready afterwards.
  void Load(Stream* patchStream);
  // Frees the file; the search state and selection survive.
  void Leave();
  bool Ready() const { return file_ != nullptr; }
  TIndexedFile* SectionFile() const { return file_.get(); }

  int32_t GroupFirst(int group) const { return groupFirst_[group]; }
  int32_t GroupCount(int group) const { return groupCount_[group]; }

  // Grid geometry from the active tab's grid client width: (width - 16) div cell size,
  // at least one; rows: whole rows plus one while ready, else none.
  static int ColumnCount(int group, int gridClientWidth);
  int RowCount(int group, int columnCount) const;

  // The list position of the entry in cell `cell` of the group's grid, or -1.
  int32_t CellPosition(int group, int32_t cell) const;
  // The background of a cell's picture: silver for an entry that is not a picture (or
  // whose bytes cannot be read), red for a patched entry, else the highlight colour
  // when selected, else window.
  Color24 CellBackground(int group, int32_t cell, bool selected, Color24 highlight, Color24 window) const;
  // Fills `work` at the cell's size with its background and draws the entry at (0, 0).
  // False for a blank cell (past the group's end) or while not ready.
  bool DrawArtCell(int group, int32_t cell, bool selected, Color24 highlight, Color24 window, Picture& work);

  // A click, a cursor move or a found cell. Updates the status texts when the cell
  // names an entry.
  void SelectCell(int group, int32_t cell);
  int SelectedGroup() const { return selectedGroup_; }
  int32_t SelectedCell() const { return selectedCell_; }
  TIndexedData* SelectedEntry();
  // The selected entry's id, or -1.
  int32_t SelectedId() const;
  const std::string& StatusName() const { return statusName_; }
  const std::string& StatusNumber() const { return statusNumber_; }

  ArtMenuState MenuFor(int group) const;

  // View, Copy, Save As: the selected entry drawn at its own size over the window
  // colour. False (and `work` untouched) when nothing is selected; View also refuses
  // kind none (`viewable`).
  bool RenderSelected(Picture& work, Color24 window, bool viewable);
  // The tile name used as a caption and as the Save As name.
  std::string SelectedTileName();
  std::string SaveAsName();
  // Draws the selected entry and writes it as a bitmap file.
  void SaveSelected(const std::string& path, Color24 window);

  // The searches. Each raises kTileNotFound (or a file error) and then leaves the
  // search state as it was.
  void FindByNameCommand(const std::string& text);
  void FindByNumberCommand(const std::string& text);
  void FindNextCommand();
  int SearchKind() const { return searchKind_; }
  int32_t SearchPosition() const { return searchPosition_; }
  const std::string& SearchText() const { return searchText_; }
  int32_t SearchNumber() const { return searchNumber_; }
  // The scans themselves: the group-relative position found (selected), or -1 for the
  // character tests.
  int32_t FindByName(int32_t start, const std::string& lowerText);
  int32_t FindByNumber(int32_t number);

  DetailsReport Details();
  // Writes the art information listing; lines end in CR LF.
  void SaveArtInformation(Stream& out);

  // Runs whenever a find makes a cell current, so the window can move its grid cursor.
  std::function<void(int group, int32_t cell)> onCellFound;

 private:
  std::string TileDataPath() const;

  std::function<std::string(const std::string&)> pathOf_;
  std::unique_ptr<TIndexedFile> file_;
  std::array<int32_t, kArtGroupCount> groupFirst_{};
  std::array<int32_t, kArtGroupCount> groupCount_{};
  int selectedGroup_ = 1;
  int32_t selectedCell_ = 0;
  std::string statusName_;
  std::string statusNumber_ = "0";
  int searchKind_ = 0;
  int32_t searchPosition_ = 0;
  std::string searchText_;
  int32_t searchNumber_ = 0;
};

// A find dialog's number text as a decimal integer: "'%s' is not a valid integer value"
// when it is empty, not a number or too large.
int32_t ParseBlockNumber(const std::string& text);
// Lower-cases A-Z only.
std::string LowerAscii(std::string text);
// Keeps letters, digits, '-' and '_', and single blanks between kept characters.
std::string CleanFileName(const std::string& text);

// The picture viewer's texts and layout.
struct ArtViewLayout {
  int clientWidth, clientHeight;
  int imageLeft, imageTop, imageWidth, imageHeight;
};
constexpr int kArtViewHeaderHeight = 33;
std::string ViewerSaveName(const std::string& caption, bool numbered, int32_t number);
std::string ViewerNumberLabel(int32_t number);
ArtViewLayout ViewerLayout(int pictureWidth, int pictureHeight, int headerHeight = kArtViewHeaderHeight);

}  // namespace kestrion
