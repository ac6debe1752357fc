#pragma once

// The small services the main window offers every section: the details report, the
// overwrite question and the shared work picture.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/picture.h"

namespace kestrion {

// One line of a details report; its first `bold` characters (the label) are bold.
struct DetailsLine {
  std::string text;
  int bold = 0;
};

struct DetailsReport {
  std::string caption;  // the whole window caption, for example "Details for Sound"
  std::vector<DetailsLine> lines;
};

// A bold stretch of the report's text, in bytes of DetailsText().
struct TextRun {
  size_t start = 0;
  size_t length = 0;
};

// The report's text as the window shows it: the lines, each ended by "\n".
std::string DetailsText(const DetailsReport& report);
// The bold stretches of DetailsText(), in line order. A bold count beyond its line is
// cut at the line's end, so a label never spills into the next line; zero or negative
// counts give no run.
std::vector<TextRun> DetailsBoldRuns(const DetailsReport& report);

// Asked before a save writes over a file: true when the file does not exist, otherwise
// the answer of ask ("Confirm", "Are you sure you want to overwrite the file %s?"),
// which returns true for OK.
using AskOkCancel = std::function<bool(const std::string& caption, const std::string& text)>;
bool ConfirmOverwrite(const std::string& fileName, const AskOkCancel& ask);

// The 15-bit colour word nearest below a 24-bit colour 0x00BBGGRR.
Color16 Color24To16(Color24 colour);

// Resizes the picture to 15 bits per pixel at width x height (negative sizes count as
// 0) and fills it whole with the colour.
void PrepareWorkPicture(Picture& picture, int width, int height, Color24 colour);
std::unique_ptr<Picture> NewFilledPicture(int width, int height, Color24 colour);

}  // namespace kestrion
