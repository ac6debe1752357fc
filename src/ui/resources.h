#pragma once

// The program's own resources, kept as Qt resources under ":/resources/<type>/<name>",
// with numbered types and names written as their numbers (the version resource is
// ":/resources/16/1"). Names match without regard to case.

#include <QPixmap>
#include <QString>
#include <vector>

#include "sections/shell_version.h"

namespace kestrion::ui {

constexpr int32_t kBitmapResource = 2;
constexpr int32_t kVersionResource = 16;

// A ResourceLoader over the Qt resources.
bool LoadResource(const ResourceId& name, const ResourceId& type, std::vector<uint8_t>& bytes);

// A bitmap resource as a picture; "Resource %s of type %s not found" when missing or
// unreadable.
QImage LoadBitmapResource(const QString& name);

// The picture drawn transparently: pixels of `key` are left out.
QPixmap TransparentPixmap(const QImage& image, QRgb key);

}  // namespace kestrion::ui
