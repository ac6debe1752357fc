/*
 * Works out what the Hues grid and the hue chooser show for a loaded hue file: row numbers, names
 * and 32 colours per hue, each found by row through HueByNumber. HuesSection reports no rows until
 * Load has finished. HueChooser remembers a selected row and copies that hue back on OK.
 * HighlightTracker names the rows to repaint when the current row moves.
 */
#include "sections/hues.h"

#include "graphics/colors.h"
#include "platform/format.h"

namespace kestrion {

void HuesSection::Load(const std::string& hueFilePath) {
  // Cleared first, so if LoadHueFile throws, RowCount stays 0.
  ready_ = false;
  groups_ = LoadHueFile(hueFilePath);
  ready_ = true;
}

void HuesSection::Leave() { ready_ = false; }

int HuesSection::ColourColumnWidth(int gridClientWidth) {
  // The 180 fixed pixels are shared among 32 colour columns, e.g. (1300 - 180) / 32 = 35.
  return (gridClientWidth - (kNumberColumnWidth + kNameColumnWidth)) / (kColumnCount - 2);
}

std::string HuesSection::NumberText(int32_t row) {
  if (row < 1) return "";
  // Row 1 shows "0 (0x0)" and row 17 shows "16 (0x10)".
  return Format("%d (0x%x)", {row - 1, row - 1});
}

std::string HuesSection::NameText(int32_t row) const {
  const HueEntry* hue = HueByNumber(groups_, row);
  return hue ? hue->Name() : std::string();
}

Color24 HuesSection::CellColour(int column, int32_t row) const {
  const HueEntry* hue = HueByNumber(groups_, row);
  // Columns 2-33 read colors[0..31].
  if (!hue || column < 2 || column >= kColumnCount) return 0;
  return Color16ToColor(hue->colors[column - 2]);
}

std::vector<int32_t> HighlightTracker::Drawn(int32_t row, int32_t currentRow) {
  // Gives nothing unless the current row has moved; otherwise gives the new row and the previous
  // one.
  if (row != currentRow || row == last_) return {};
  std::vector<int32_t> rows{row, last_};
  last_ = row;
  return rows;
}

void HueChooser::Load(const std::string& hueFilePath) {
  groups_ = LoadHueFile(hueFilePath);
  loaded_ = true;
}

std::string HueChooser::NameText(int32_t row) const {
  const HueEntry* hue = HueByNumber(groups_, row);
  return hue ? hue->Name() : std::string();
}

Color24 HueChooser::CellColour(int column, int32_t row) const {
  const HueEntry* hue = HueByNumber(groups_, row);
  if (!hue || column < 1 || column > 32) return 0;
  return Color16ToColor(hue->colors[column - 1]);
}

std::string HueChooser::Select(int32_t row) {
  selected_ = row;
  return "Hues - " + NameText(row);
}

void HueChooser::ApplyOk(int32_t& hueNumber, HueEntry& entry) const {
  // After Clear, selected_ is -1, so the caller gets -1 and its entry is left alone.
  if (selected_ < 0) {
    hueNumber = -1;
    return;
  }
  const HueEntry* hue = HueByNumber(groups_, selected_);
  if (!hue) return;
  hueNumber = selected_;
  entry = *hue;
}

}  // namespace kestrion
