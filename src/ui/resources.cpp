/*
 * Reads the program's resources from the Qt resource tree. A ResourceId becomes a folder or file
 * name, and the file is found by a case-insensitive scan of its type's folder before its bytes are
 * read. Bitmap resources are decoded as BMP, and TransparentPixmap masks out one colour.
 */
#include "ui/resources.h"

#include <QBitmap>
#include <QDir>
#include <QFile>
#include <QImage>

#include "platform/error.h"
#include "platform/format.h"
#include "ui/qt_text.h"

namespace kestrion::ui {

namespace {

QString Part(const ResourceId& id) {
  // A number of 0 or more is written as decimal; a negative number means the name is used. Type 2
  // gives the folder ":/resources/2".
  return id.number >= 0 ? QString::number(id.number) : ToQt(id.name);
}

// The resource file whose name equals name without regard to case, or empty.
QString FindResource(const ResourceId& name, const ResourceId& type) {
  const QString folder = ":/resources/" + Part(type);
  const QString wanted = Part(name);
  QDir dir(folder);
  // The first file whose name matches without regard to case wins. A missing folder lists nothing,
  // which gives an empty path.
  for (const QString& entry : dir.entryList(QDir::Files))
    if (entry.compare(wanted, Qt::CaseInsensitive) == 0) return folder + "/" + entry;
  return QString();
}

}  // namespace

bool LoadResource(const ResourceId& name, const ResourceId& type, std::vector<uint8_t>& bytes) {
  const QString path = FindResource(name, type);
  if (path.isEmpty()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray data = file.readAll();
  bytes.assign(data.begin(), data.end());
  return true;
}

QImage LoadBitmapResource(const QString& name) {
  const ResourceId id{FromQt(name)};
  const ResourceId type = ResourceId::Number(kBitmapResource);
  std::vector<uint8_t> bytes;
  QImage image;
  if (LoadResource(id, type, bytes))
    image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "BMP");
  // A missing resource and one that does not decode as BMP raise the same error.
  if (image.isNull()) throw Error(Format("Resource %s of type %s not found", {id.Text(), type.Text()}));
  return image;
}

QPixmap TransparentPixmap(const QImage& image, QRgb key) {
  QPixmap pixmap = QPixmap::fromImage(image);
  // MaskInColor makes exactly the pixels equal to key transparent.
  pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(key, Qt::MaskInColor)));
  return pixmap;
}

}  // namespace kestrion::ui
