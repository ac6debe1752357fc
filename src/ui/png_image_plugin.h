#pragma once

namespace kestrion::ui {

// Registers the program's PNG reader as an image-format plugin of Qt, so that QImage,
// QPixmap and QImageReader read "png" through it rather than through Qt's own reader.
// Call once at start-up, before any window exists; later calls do nothing.
void RegisterPngImageFormat();

// How many pictures the plugin has decoded (lets tests see which reader ran).
int PngImageDecodeCount();

}  // namespace kestrion::ui
