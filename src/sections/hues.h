#pragma once

// The Hues section and the hue chooser without a window: the grid's rows and cells and
// what the chooser hands back.

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/hues.h"
#include "platform/picture.h"

namespace kestrion {

// The section's grid: column 0 the hue number, column 1 the name, columns 2-33 the 32
// colours; row r shows hue number r.
class HuesSection {
 public:
  static constexpr int kColumnCount = 34;
  static constexpr int kRowHeight = 20;
  static constexpr int kNumberColumnWidth = 80;
  static constexpr int kNameColumnWidth = 100;

  // Reads the whole hue file (the enter step's load); ready afterwards.
  void Load(const std::string& hueFilePath);
  void Leave();
  bool Ready() const { return ready_; }
  const std::vector<HueGroup>& Groups() const { return groups_; }
  int32_t RowCount() const { return ready_ ? HueCount(groups_) : 0; }

  // Width of each colour column for the grid's client width.
  static int ColourColumnWidth(int gridClientWidth);
  // Column 0's text: empty for row 0, else "%d (0x%x)" with row - 1.
  static std::string NumberText(int32_t row);
  std::string NameText(int32_t row) const;
  // The colour of a colour column (2-33) of a row.
  Color24 CellColour(int column, int32_t row) const;

  // Kept for the program's life, also while other sections are shown.
  int32_t SelectedHueRow = 0;
  void SelectRow(int32_t row) { SelectedHueRow = row; }

 private:
  std::vector<HueGroup> groups_;
  bool ready_ = false;
};

// Follows the grid's current row so the first cells of the rows that gain and lose the
// highlight get repainted.
class HighlightTracker {
 public:
  // Rows whose first cell needs repainting when `row` is drawn as the current row.
  std::vector<int32_t> Drawn(int32_t row, int32_t currentRow);

 private:
  int32_t last_ = 0;
};

// The hue chooser's state for one call.
class HueChooser {
 public:
  // A hue number >= 0 on entry is preselected.
  explicit HueChooser(int32_t hueNumber) : preselected_(hueNumber >= 0 ? hueNumber : 0), selected_(preselected_) {}

  void Load(const std::string& hueFilePath);
  bool Loaded() const { return loaded_; }
  const std::vector<HueGroup>& Groups() const { return groups_; }
  int32_t RowCount() const { return loaded_ ? HueCount(groups_) : 0; }
  int32_t Preselected() const { return preselected_; }
  int32_t Selected() const { return selected_; }

  // Column 0 the name, columns 1-32 the colours.
  std::string NameText(int32_t row) const;
  Color24 CellColour(int column, int32_t row) const;
  // The caption after selecting row: "Hues - " and the hue's name.
  std::string Select(int32_t row);
  void Clear() { selected_ = -1; }

  // Applies the dialog's O&K to the caller's hue number and entry. A row that has no
  // hue (the file could not be read) hands back nothing: both stay as they were.
  void ApplyOk(int32_t& hueNumber, HueEntry& entry) const;

 private:
  std::vector<HueGroup> groups_;
  bool loaded_ = false;
  int32_t preselected_;
  int32_t selected_;
};

}  // namespace kestrion
