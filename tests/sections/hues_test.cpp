#include "sections/hues.h"

#include <gtest/gtest.h>

#include "graphics/colors.h"
#include "platform/error.h"
#include "support/temp_dir.h"

namespace kestrion {
namespace {

using test::Bytes;

// A hue file of `groups` groups; hue h has colour g = h * 32 + g and name "hue<h>".
std::string WriteHues(test::TempDir& dir, int groups) {
  Bytes b;
  for (int g = 0; g < groups; ++g) {
    b.U32(0);  // group header
    for (int e = 0; e < 8; ++e) {
      const int h = g * 8 + e;
      for (int c = 0; c < 32; ++c) b.U16(static_cast<uint16_t>(h * 32 + c));  // colours
      b.U16(0).U16(0);                                                        // spare words
      b.Str(h == 3 ? std::string(20, 'N') : "hue" + std::to_string(h), 20);  // name
    }
  }
  return dir.Write("HUES.MUL", b.Get());
}

TEST(HuesSection, RowsTextsAndColours) {
  const std::pair<int32_t, std::string> numbers[] = {{0, ""}, {1, "0 (0x0)"}, {17, "16 (0x10)"}, {27, "26 (0x1A)"}};
  for (const auto& [row, text] : numbers) EXPECT_EQ(HuesSection::NumberText(row), text);
  EXPECT_EQ(HuesSection::ColourColumnWidth(180 + 32 * 12 + 31), 12);

  test::TempDir dir;
  HuesSection section;
  EXPECT_EQ(section.RowCount(), 0);
  section.Load(WriteHues(dir, 2));
  EXPECT_TRUE(section.Ready());
  EXPECT_EQ(section.RowCount(), 16);
  EXPECT_EQ(section.NameText(9), "hue9");
  EXPECT_EQ(section.NameText(3), std::string(20, 'N'));  // all 20 characters
  EXPECT_EQ(section.CellColour(2, 1), Color16ToColor(32));
  EXPECT_EQ(section.CellColour(33, 1), Color16ToColor(63));
  section.SelectRow(5);
  section.Leave();
  EXPECT_EQ(section.RowCount(), 0);
  EXPECT_EQ(section.SelectedHueRow, 5);
  EXPECT_THROW(section.Load(dir.File("none.mul")), Error);
  EXPECT_FALSE(section.Ready());
}

TEST(HighlightTracker, RepaintsOldAndNewCurrentRow) {
  HighlightTracker tracker;
  EXPECT_TRUE(tracker.Drawn(4, 2).empty());  // not the current row
  EXPECT_EQ(tracker.Drawn(2, 2), (std::vector<int32_t>{2, 0}));
  EXPECT_TRUE(tracker.Drawn(2, 2).empty());  // already highlighted
  EXPECT_EQ(tracker.Drawn(7, 7), (std::vector<int32_t>{7, 2}));
}

TEST(HueChooser, OkClearAndCancel) {
  test::TempDir dir;
  const std::string path = WriteHues(dir, 1);
  HueEntry entry;
  entry.spare1 = 0xABCD;

  // O&K without touching the grid returns the preselected row (0 for -1 passed in).
  for (auto [passed, expected] : {std::pair{-1, 0}, {5, 5}}) {
    HueChooser chooser(passed);
    chooser.Load(path);
    int32_t hue = passed;
    HueEntry out = entry;
    chooser.ApplyOk(hue, out);
    EXPECT_EQ(hue, expected);
    EXPECT_EQ(out.Name(), "hue" + std::to_string(expected));
    EXPECT_EQ(out.colors[31], expected * 32 + 31);
  }

  HueChooser chooser(2);
  chooser.Load(path);
  EXPECT_EQ(chooser.Select(6), "Hues - hue6");
  EXPECT_EQ(chooser.CellColour(1, 6), Color16ToColor(6 * 32));
  chooser.Clear();
  int32_t hue = 2;
  HueEntry out = entry;
  chooser.ApplyOk(hue, out);
  EXPECT_EQ(hue, -1);
  EXPECT_EQ(out.spare1, 0xABCD);  // the entry stays as it was
}

TEST(HueChooser, WithoutHuesOkHandsBackNothing) {
  HueChooser chooser(3);  // the file could not be read: no rows
  EXPECT_EQ(chooser.RowCount(), 0);
  int32_t hue = 3;
  HueEntry out;
  out.spare2 = 7;
  chooser.ApplyOk(hue, out);
  EXPECT_EQ(hue, 3);
  EXPECT_EQ(out.spare2, 7);
}

}  // namespace
}  // namespace kestrion
