// The plugin is linked statically; the moc output below must see this before any Qt
// header, so that it defines qt_static_plugin_KestrionPngPlugin().
#ifndef QT_STATICPLUGIN
#define QT_STATICPLUGIN
#endif

#include "ui/png_image_plugin.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QIODevice>
#include <QVariant>
#include <QtPlugin>
#include <atomic>
#include <cstring>

#include "platform/error.h"
#include "platform/streams.h"
#include "png/png_image.h"

extern const QT_PREPEND_NAMESPACE(QStaticPlugin) qt_static_plugin_KestrionPngPlugin();

namespace kestrion::ui {

namespace {

std::atomic<int> decodeCount{0};

const QByteArray kSignature("\x89PNG\r\n\x1a\n", 8);

bool LooksLikePng(QIODevice* device) { return device && device->peek(8) == kSignature; }

// Copies the decoded samples into a QImage of the matching format; palette pictures keep
// their indexes with the palette (and tRNS alphas) as colour table. Other colour types
// raise "Unhandled color type", as drawing them does.
QImage ToQImage(const png::TPNG& picture) {
  const png::TPNGImage& image = *picture.Image();
  const png::TPNG_IHDR& header = dynamic_cast<const png::TPNG_IHDR&>(
      *const_cast<png::TPNGImage&>(image).Chunks().ChunksOfType(png::kIHDR).Item(0));
  const int width = static_cast<int>(image.Width());
  const int height = static_cast<int>(image.Height());
  QImage::Format format;
  switch (header.colorType) {
    case 2: format = QImage::Format_RGB888; break;
    case 3: format = QImage::Format_Indexed8; break;
    case 6: format = QImage::Format_RGBA8888; break;
    default: throw Error("Unhandled color type");
  }
  QImage out(width, height, format);
  if (out.isNull()) throw Error("Out of memory");
  const size_t rowBytes = image.RowBytes();
  for (int y = 0; y < height; ++y)
    std::memcpy(out.scanLine(y), image.ImageData().data() + static_cast<size_t>(y) * rowBytes, rowBytes);
  if (header.colorType == 3) {
    auto& chunks = const_cast<png::TPNGImage&>(image).Chunks();
    auto& palettes = chunks.ChunksOfType(png::kPLTE);
    if (palettes.Count() == 0) throw Error("Must have a PLTE chunk to draw this image");
    const auto& palette = dynamic_cast<const png::TPNG_PLTE&>(*palettes.Item(0));
    auto& transparencies = chunks.ChunksOfType(png::ktRNS);
    const auto* trns =
        transparencies.Count() ? dynamic_cast<const png::TPNG_tRNS*>(transparencies.Item(0).get()) : nullptr;
    // Indexes beyond the palette leave the background as it was: transparent.
    QList<QRgb> colors(256, qRgba(0, 0, 0, 0));
    for (uint32_t i = 0; i < palette.count; ++i) {
      const auto& c = palette.entries[i];
      const int alpha = trns && i < trns->count ? trns->alpha[i] : 255;
      colors[static_cast<int>(i)] = qRgba(c.red, c.green, c.blue, alpha);
    }
    out.setColorTable(colors);
  }
  return out;
}

class PngImageHandler : public QImageIOHandler {
 public:
  bool canRead() const override {
    if (!LooksLikePng(device())) return false;
    setFormat("png");
    return true;
  }

  bool read(QImage* image) override {
    // Qt must never see an exception: a picture that cannot be read is a failed read.
    try {
      const QByteArray bytes = device()->readAll();
      MemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
      png::TPNG picture;
      picture.LoadFromStream(&stream);
      *image = ToQImage(picture);
      ++decodeCount;
      return true;
    } catch (const Error& e) {
      qWarning("PNG: %s", e.what());
    } catch (const std::bad_alloc&) {
      qWarning("PNG: out of memory");
    }
    return false;
  }
};

}  // namespace

class KestrionPngPlugin : public QImageIOPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "png_image_plugin.json")

 public:
  Capabilities capabilities(QIODevice* device, const QByteArray& format) const override {
    if (format.toLower() == "png") return CanRead;
    if (!format.isEmpty()) return {};
    if (device && device->isOpen() && LooksLikePng(device)) return CanRead;
    return {};
  }

  QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override {
    auto* handler = new PngImageHandler;
    handler->setDevice(device);
    handler->setFormat(format.isEmpty() ? QByteArray("png") : format);
    return handler;
  }
};

void RegisterPngImageFormat() {
  static const bool registered = [] {
    qRegisterStaticPluginFunction(qt_static_plugin_KestrionPngPlugin());
    return true;
  }();
  (void)registered;
}

int PngImageDecodeCount() { return decodeCount.load(); }

}  // namespace kestrion::ui

#include "png_image_plugin.moc"
