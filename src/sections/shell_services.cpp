/*
 * Builds the details report's text and its bold ranges, asks before a save replaces an existing
 * file, and makes the 15-bit work picture filled with a 24-bit colour.
 */
#include "sections/shell_services.h"

#include "platform/format.h"
#include "platform/paths.h"

namespace kestrion {

std::string DetailsText(const DetailsReport& report) {
  std::string text;
  for (const DetailsLine& line : report.lines) {
    text += line.text;
    text += '\n';
  }
  return text;
}

std::vector<TextRun> DetailsBoldRuns(const DetailsReport& report) {
  std::vector<TextRun> runs;
  size_t start = 0;
  // Each line moves the start on by its length plus one for the "\n" that DetailsText appends, so
  // "Size: 10" (bold 5) then "Name" (bold 9) give the runs {0, 5} and {9, 4}.
  for (const DetailsLine& line : report.lines) {
    if (line.bold > 0) {
      size_t length = static_cast<size_t>(line.bold);
      if (length > line.text.size()) length = line.text.size();
      if (length > 0) runs.push_back({start, length});
    }
    start += line.text.size() + 1;
  }
  return runs;
}

bool ConfirmOverwrite(const std::string& fileName, const AskOkCancel& ask) {
  if (!FileExists(fileName)) return true;
  return ask("Confirm", Format("Are you sure you want to overwrite the file %s?", {fileName}));
}

Color16 Color24To16(Color24 colour) {
  // Keeps the top five bits of each channel, with red highest: red 255, green 128, blue 0 gives
  // (31 << 10) | (16 << 5) | 0 = 0x7E00.
  return static_cast<Color16>(((RedOf(colour) >> 3) << 10) | ((GreenOf(colour) >> 3) << 5) | (BlueOf(colour) >> 3));
}

void PrepareWorkPicture(Picture& picture, int width, int height, Color24 colour) {
  picture.SetSize(width, height, Picture::Format::Color15);
  picture.Fill(Color24To16(colour));
}

std::unique_ptr<Picture> NewFilledPicture(int width, int height, Color24 colour) {
  auto picture = std::make_unique<Picture>();
  PrepareWorkPicture(*picture, width, height, colour);
  return picture;
}

}  // namespace kestrion
