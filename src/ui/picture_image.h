#pragma once

#include <QImage>

#include "platform/picture.h"

namespace kestrion::ui {

// A 15-bit picture seen as a QImage over the same rows, without a copy: valid while the
// picture keeps its size. An empty picture gives a null image.
inline QImage PictureImage(Picture& picture) {
  if (picture.Empty() || picture.PixelFormat() != Picture::Format::Color15) return QImage();
  return QImage(reinterpret_cast<uchar*>(picture.Row(0)), picture.Width(), picture.Height(),
                static_cast<qsizetype>(picture.Stride()), QImage::Format_RGB555);
}

inline QImage PictureImage(const Picture& picture) {
  if (picture.Empty() || picture.PixelFormat() != Picture::Format::Color15) return QImage();
  return QImage(reinterpret_cast<const uchar*>(picture.Row(0)), picture.Width(), picture.Height(),
                static_cast<qsizetype>(picture.Stride()), QImage::Format_RGB555);
}

}  // namespace kestrion::ui
