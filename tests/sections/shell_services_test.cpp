/*
 * Checks three shell helpers. The first is the details text with its bold label runs. The second
 * is the overwrite prompt, which asks only about a file that already exists. The third is the work
 * picture, which is reset to 15-bit colour and filled whole.
 */
#include "sections/shell_services.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace kestrion {
namespace {

TEST(DetailsReport, BoldRunsCoverEachLabelAndStayInsideTheirLine) {
  DetailsReport report{"Details for Sound",
                       {{"Name: door", 5},        // label "Name:"
                        {"", 3},                  // an empty line cannot carry bold text
                        {"Length: 12", 0},        // no label
                        {"Id: 7", 40},            // count past the end: cut at the line's end
                        {"Offset: 0x10", -2}}};   // negative: nothing
  EXPECT_EQ(DetailsText(report), "Name: door\n\nLength: 12\nId: 7\nOffset: 0x10\n");
  auto runs = DetailsBoldRuns(report);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].start, 0u);
  EXPECT_EQ(runs[0].length, 5u);
  EXPECT_EQ(runs[1].start, 23u);
  EXPECT_EQ(runs[1].length, 5u);
}

TEST(ConfirmOverwrite, AsksOnlyForAnExistingFile) {
  test::TempDir dir;
  std::string existing = dir.Write("a.bmp", std::string("x"));
  std::string asked;
  // Builds a prompt stub that records its caption and text and returns the given answer, so a test
  // can see whether ConfirmOverwrite asked at all.
  auto ask = [&](bool answer) {
    return [&asked, answer](const std::string& caption, const std::string& text) {
      asked = caption + "|" + text;
      return answer;
    };
  };
  EXPECT_TRUE(ConfirmOverwrite(dir.File("new.bmp"), ask(false)));
  EXPECT_EQ(asked, "");
  EXPECT_FALSE(ConfirmOverwrite(existing, ask(false)));
  EXPECT_EQ(asked, "Confirm|Are you sure you want to overwrite the file " + existing + "?");
  EXPECT_TRUE(ConfirmOverwrite(existing, ask(true)));
  // A folder is not a file to overwrite.
  asked.clear();
  EXPECT_TRUE(ConfirmOverwrite(dir.Path(), ask(false)));
  EXPECT_EQ(asked, "");
}

TEST(WorkPicture, PreparedPictureIsFilledWhole) {
  Picture picture(3, 3, Picture::Format::Indexed8);
  PrepareWorkPicture(picture, 4, 2, RGB24(255, 8, 0x80));
  EXPECT_EQ(picture.PixelFormat(), Picture::Format::Color15);
  ASSERT_EQ(picture.Width(), 4);
  ASSERT_EQ(picture.Height(), 2);
  // Each 8-bit channel keeps its top five bits (255 gives 31, 8 gives 1 and 0x80 gives 16), packed
  // with red highest.
  const Color16 expected = (31 << 10) | (1 << 5) | 16;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(picture.Row(y)[x], expected);

  // A negative width gives an empty picture, not an error.
  auto filled = NewFilledPicture(-3, 5, 0);
  EXPECT_TRUE(filled->Empty());
}

}  // namespace
}  // namespace kestrion
