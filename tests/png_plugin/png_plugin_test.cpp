#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include "ui/png_image_plugin.h"

namespace {

QString Suite(const char* name) {
  const QByteArray folder = qgetenv("KESTRION_TESTDATA");
  return QDir(QString::fromLocal8Bit(folder.isEmpty() ? QByteArray("../shared/testdata") : folder))
      .filePath(QStringLiteral("pngsuite/") + QLatin1String(name));
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// Pixels only: Qt's reader also attaches the file's gamma as a colour space.
bool SamePixels(const QImage& image, const QImage& reference) {
  const QImage a = image.convertToFormat(QImage::Format_ARGB32);
  if (a.size() != reference.size()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != reference.pixel(x, y)) return false;
  return true;
}

}  // namespace

class PngPluginTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt's own reader gives the reference pixels before the plugin is registered; after
  // it, the same files come through our decoder, with the same pixels.
  void takesOverPngLoadingWithTheSamePixels() {
    const char* files[] = {"basn2c08.png", "basn3p08.png", "basn6a08.png", "ibasn6a08.png", "ftbbn3p08.png",
                           "ftp1n3p08.png"};
    QList<QImage> reference;
    for (const char* name : files) {
      QImage image(Suite(name));
      QVERIFY2(!image.isNull(), name);
      reference.append(image.convertToFormat(QImage::Format_ARGB32));
    }
    QCOMPARE(kestrion::ui::PngImageDecodeCount(), 0);

    kestrion::ui::RegisterPngImageFormat();
    kestrion::ui::RegisterPngImageFormat();  // a second call changes nothing
    int count = 0;
    for (int i = 0; i < static_cast<int>(std::size(files)); ++i) {
      QImage byName(Suite(files[i]));
      QCOMPARE(kestrion::ui::PngImageDecodeCount(), ++count);
      QVERIFY2(SamePixels(byName, reference[i]), files[i]);

      QImage detected;  // no format given: recognised by its signature
      QVERIFY(detected.loadFromData(ReadAll(Suite(files[i]))));
      QCOMPARE(kestrion::ui::PngImageDecodeCount(), ++count);
      QVERIFY2(SamePixels(detected, reference[i]), files[i]);
    }

    // A file without the .png suffix, read with the format named.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.bin"));
    QFile::copy(Suite("basn2c08.png"), path);
    QImageReader reader(path, "PNG");
    QImage read = reader.read();
    QVERIFY(!read.isNull());
    QCOMPARE(kestrion::ui::PngImageDecodeCount(), ++count);
  }

  void refusesWhatTheDecoderCannotDrawWithoutCrashing() {
    kestrion::ui::RegisterPngImageFormat();
    const int before = kestrion::ui::PngImageDecodeCount();
    QByteArray truncated = ReadAll(Suite("basn2c08.png"));
    truncated.truncate(60);
    for (const QByteArray& data : {ReadAll(Suite("basn0g08.png")), ReadAll(Suite("basn0g16.png")),
                                   ReadAll(Suite("basn3p04.png")), truncated}) {
      QImage image;
      QVERIFY(!image.loadFromData(data, "PNG"));
      QVERIFY(image.isNull());
    }
    QCOMPARE(kestrion::ui::PngImageDecodeCount(), before);
  }
};

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  PngPluginTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "png_plugin_test.moc"
