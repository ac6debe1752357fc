// Draws the program's pictures at build time:  draw_resources OUTPUT_FOLDER
// The ten 32 x 32 selection pictures (black is their transparent colour), the logo and
// the about picture (their bottom-left pixel's colour is transparent), and the icon.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Never pure black inside a selection picture: black is cut out.
const QColor kInk(24, 24, 28);
// The background of the logo and the about picture; every pixel left unpainted keeps it, which is
// what makes their bottom-left pixel the transparent colour.
const QColor kKey(255, 0, 255);

using Drawer = std::function<void(QPainter&)>;

// Draws one selection picture on a black 32 x 32 image; with antialiasing off every edge pixel is
// either a drawn colour or untouched black, so no blended near-black rim is left around the
// cut-out.
QImage Icon(const Drawer& draw) {
  QImage image(32, 32, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  draw(p);
  return image;
}

// The 3 px pen with round caps and joins gives the limbs thick rounded ends, and the brush fills
// the head, a circle of radius 3 at (18, 6).
void Animation(QPainter& p) {
  // A running figure.
  p.setPen(QPen(QColor(250, 220, 120), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(250, 220, 120));
  p.drawEllipse(QPoint(18, 6), 3, 3);
  p.drawLine(17, 10, 14, 19);              // body
  p.drawPolyline(QPolygon({QPoint(16, 12), QPoint(22, 15), QPoint(26, 12)}));  // arm ahead
  p.drawPolyline(QPolygon({QPoint(16, 12), QPoint(11, 14), QPoint(8, 18)}));   // arm behind
  p.drawPolyline(QPolygon({QPoint(14, 19), QPoint(19, 23), QPoint(18, 29)}));  // leg ahead
  p.drawPolyline(QPolygon({QPoint(14, 19), QPoint(10, 24), QPoint(5, 25)}));   // leg behind
  // Thin grey speed lines near the left edge, behind the figure.
  p.setPen(QPen(QColor(160, 160, 170), 1));
  p.drawLine(2, 8, 8, 8);
  p.drawLine(1, 12, 7, 12);
}

// The 24 x 20 sky is inset 2 px on every side of the 28 x 24 brown rectangle, so a 2 px frame
// shows around it.
void Art(QPainter& p) {
  // A framed landscape.
  p.fillRect(2, 4, 28, 24, QColor(150, 110, 60));
  p.fillRect(4, 6, 24, 20, QColor(120, 180, 240));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(250, 230, 80));
  p.drawEllipse(QPoint(22, 10), 3, 3);
  p.setBrush(QColor(60, 140, 60));
  // The hills start and end on the sky's bottom edge at y 26, so the polygon closes along that
  // edge.
  p.drawPolygon(QPolygon({QPoint(4, 26), QPoint(11, 13), QPoint(17, 22), QPoint(21, 17), QPoint(28, 26)}));
}

// A bold 24 px A in the left 20 px, then an italic 18 px g whose box starts at x 14 so it overlaps
// the A; the font stays bold when italic is added.
void Fonts(QPainter& p) {
  QFont font("DejaVu Serif");
  font.setPixelSize(24);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(240, 240, 240));
  p.drawText(QRect(0, 1, 20, 30), Qt::AlignCenter, "A");
  font.setPixelSize(18);
  font.setItalic(true);
  p.setFont(font);
  p.setPen(QColor(250, 200, 90));
  p.drawText(QRect(14, 8, 18, 24), Qt::AlignCenter, "g");
}

void Gumps(QPainter& p) {
  // A parchment window with a button.
  p.fillRect(3, 3, 26, 26, QColor(120, 80, 40));
  p.fillRect(5, 5, 22, 22, QColor(230, 210, 160));
  p.setPen(QColor(150, 120, 80));
  // Text lines at y 9, 13 and 17.
  for (int y = 9; y <= 17; y += 4) p.drawLine(8, y, 24, y);
  p.fillRect(17, 21, 8, 4, QColor(170, 40, 40));
}

void Hues(QPainter& p) {
  // A grid of colour swatches.
  const QColor colours[] = {QColor(230, 50, 50), QColor(240, 160, 40), QColor(240, 230, 60),
                            QColor(60, 190, 70), QColor(60, 200, 210), QColor(60, 90, 230),
                            QColor(150, 70, 220), QColor(230, 90, 180), QColor(200, 200, 200)};
  // Cell i sits in column i % 3 and row i / 3 at a 10 px pitch with 8 px swatches, leaving 2 px of
  // transparent black between them; i = 5, for example, is drawn at (22, 12).
  for (int i = 0; i < 9; ++i) p.fillRect(2 + (i % 3) * 10, 2 + (i / 3) * 10, 8, 8, colours[i]);
}

void Map(QPainter& p) {
  // A folded map with a route.
  QPolygon sheet({QPoint(2, 6), QPoint(11, 3), QPoint(20, 6), QPoint(29, 3), QPoint(29, 26), QPoint(20, 29),
                  QPoint(11, 26), QPoint(2, 29)});
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(210, 190, 130));
  // The sheet's corners alternate up and down along the top and bottom edges, giving the folds
  // that the two lines at x 11 and x 20 mark last.
  p.drawPolygon(sheet);
  p.setBrush(QColor(90, 150, 80));
  p.drawEllipse(QPoint(9, 14), 5, 4);
  p.setBrush(QColor(80, 130, 210));
  p.drawEllipse(QPoint(23, 20), 4, 4);
  p.setPen(QPen(QColor(180, 30, 30), 1, Qt::DashLine));
  p.drawPolyline(QPolygon({QPoint(6, 24), QPoint(14, 20), QPoint(17, 12), QPoint(25, 9)}));
  p.setPen(QColor(150, 120, 70));
  p.drawLine(11, 3, 11, 26);
  p.drawLine(20, 6, 20, 29);
}

void Multi(QPainter& p) {
  // A house of stone with a roof.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(170, 60, 40));
  // The roof spans the full width and its base meets the top of the wall at y 15.
  p.drawPolygon(QPolygon({QPoint(1, 15), QPoint(16, 3), QPoint(31, 15)}));
  p.fillRect(5, 15, 22, 14, QColor(180, 180, 170));
  p.fillRect(13, 20, 6, 9, QColor(110, 70, 40));
  p.fillRect(7, 18, 4, 4, QColor(250, 230, 130));
  p.fillRect(21, 18, 4, 4, QColor(250, 230, 130));
}

void Skills(QPainter& p) {
  // An open book.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(90, 50, 120));
  // With no pen, drawRect fills only the brush, so the purple cover shows as the book's edges
  // around the two pages.
  p.drawRect(2, 8, 28, 20);
  p.fillRect(4, 7, 11, 19, QColor(245, 240, 225));
  p.fillRect(17, 7, 11, 19, QColor(245, 240, 225));
  p.setPen(QColor(120, 120, 130));
  // Five ruled lines per page, at y 10, 13, 16, 19 and 22.
  for (int y = 10; y <= 22; y += 3) {
    p.drawLine(6, y, 13, y);
    p.drawLine(19, y, 26, y);
  }
}

void Sound(QPainter& p) {
  // A speaker with waves.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 200, 210));
  p.drawPolygon(QPolygon({QPoint(3, 12), QPoint(8, 12), QPoint(15, 5), QPoint(15, 27), QPoint(8, 20),
                          QPoint(3, 20)}));
  // Antialiasing is turned on only after the speaker body is filled, so just the arcs blend into
  // the black background.
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(110, 200, 250), 2));
  // Angles are in sixteenths of a degree: each arc starts at -60 degrees and spans 120, the part
  // facing right, and each rectangle is larger than the one before.
  p.drawArc(QRect(12, 10, 8, 12), -60 * 16, 120 * 16);
  p.drawArc(QRect(11, 6, 14, 20), -60 * 16, 120 * 16);
  p.drawArc(QRect(10, 2, 20, 28), -60 * 16, 120 * 16);
}

void TexMaps(QPainter& p) {
  // A tiled floor seen at an angle.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      // (row + col) % 2 alternates the two colours as a checkerboard.
      QColor c = (row + col) % 2 ? QColor(160, 120, 80) : QColor(90, 160, 90);
      // A diamond 8 px wide and 6 px tall centred at (16 + (col - row) * 4, 11 + (col + row) * 3);
      // for row 0 and col 0 its corners are (16, 8), (20, 11), (16, 14) and (12, 11).
      QPolygon tile({QPoint(16 + (col - row) * 4, 8 + (col + row) * 3), QPoint(20 + (col - row) * 4, 11 + (col + row) * 3),
                     QPoint(16 + (col - row) * 4, 14 + (col + row) * 3), QPoint(12 + (col - row) * 4, 11 + (col + row) * 3)});
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawPolygon(tile);
    }
  (void)kInk;
}

// The kestrel of the logo and the about picture: a falcon in flight, wings spread.
QPainterPath Bird(double scale) {
  QPainterPath path;
  // The outline goes from the origin out along the left wing to (-40, -10), back under it, round
  // the tail down to y 16 and out along the right wing, all times scale, so the bird is 80 * scale
  // wide and centred on x 0.
  path.moveTo(0, 0);
  path.cubicTo(-10 * scale, -6 * scale, -26 * scale, -14 * scale, -40 * scale, -10 * scale);
  path.cubicTo(-28 * scale, -4 * scale, -18 * scale, 2 * scale, -8 * scale, 4 * scale);
  path.lineTo(-6 * scale, 16 * scale);
  path.lineTo(0, 12 * scale);
  path.lineTo(6 * scale, 16 * scale);
  path.lineTo(8 * scale, 4 * scale);
  path.cubicTo(18 * scale, 2 * scale, 28 * scale, -4 * scale, 40 * scale, -10 * scale);
  path.cubicTo(26 * scale, -14 * scale, 10 * scale, -6 * scale, 0, 0);
  path.addEllipse(QPointF(0, -2 * scale), 3 * scale, 3.5 * scale);
  return path;
}

QImage Logo() {
  QImage image(255, 76, QImage::Format_RGB32);
  image.fill(kKey);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);  // keeps the key colour exact at edges
  // Puts the bird's centre at (36, 30); at scale 0.8 its wings reach from x 4 to x 68, clear of
  // the text box that starts at x 76.
  p.translate(36, 30);
  p.fillPath(Bird(0.8), QColor(150, 80, 30));
  // The name and its rule are placed in image coordinates, so the translation is undone first.
  p.resetTransform();
  QFont font("DejaVu Serif");
  font.setPixelSize(34);
  font.setBold(true);
  font.setStyleStrategy(QFont::NoAntialias);  // blended edges would keep a rim of the key colour
  p.setFont(font);
  p.setPen(QColor(60, 40, 90));
  p.drawText(QRect(76, 2, 178, 50), Qt::AlignLeft | Qt::AlignVCenter, "Kestrion");
  p.fillRect(78, 50, 168, 2, QColor(150, 80, 30));
  return image;
}

QImage AboutPicture() {
  QImage image(203, 218, QImage::Format_RGB32);
  image.fill(kKey);
  QPainter p(&image);
  // A round sky with the falcon over hills.
  QPainterPath disc;
  // Everything painted after this clip stays inside a 190 px circle, so the corners, and with them
  // the bottom-left pixel, keep the key colour.
  disc.addEllipse(QRectF(6, 4, 190, 190));
  p.setClipPath(disc);
  QLinearGradient sky(0, 4, 0, 194);
  sky.setColorAt(0, QColor(70, 120, 200));
  sky.setColorAt(1, QColor(230, 200, 150));
  // The gradient runs over the disc's height, y 4 to 194; filling the whole image is cut down to
  // the disc by the clip.
  p.fillRect(image.rect(), sky);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(80, 120, 70));
  p.drawEllipse(QRectF(-40, 140, 180, 120));
  p.setBrush(QColor(60, 100, 60));
  p.drawEllipse(QRectF(80, 150, 200, 110));
  // At scale 1.9 the bird is 152 px wide, so centred at x 101 it spans x 25 to 177, inside the
  // disc.
  p.translate(101, 80);
  p.fillPath(Bird(1.9), QColor(120, 60, 25));
  return image;
}

QImage AppIcon() {
  // Only the icon keeps real transparency: it starts fully transparent and is written as PNG,
  // which stores alpha, while the BMPs rely on key colours.
  QImage image(128, 128, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 40, 90));
  p.drawRoundedRect(QRectF(4, 4, 120, 120), 24, 24);
  // At scale 1.35 the bird is 108 px wide, spanning x 10 to 118 about the centre 64, inside the
  // rounded square.
  p.translate(64, 60);
  p.fillPath(Bird(1.35), QColor(240, 170, 80));
  return image;
}

// Reports a failed write on standard error and returns false instead of stopping, so the remaining
// pictures are still written.
bool Save(const QImage& image, const QString& path, const char* format) {
  if (image.save(path, format)) return true;
  std::fprintf(stderr, "draw_resources: cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Created before any drawing, since QFont and text drawing need a GUI application.
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_resources OUTPUT_FOLDER\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  // Creates the folder and any missing parents; if that fails, each Save below reports its own
  // failure.
  QDir().mkpath(folder);
  const std::pair<const char*, Drawer> icons[] = {
      {"MainMenu_Animation", Animation}, {"MainMenu_Art", Art},         {"MainMenu_Fonts", Fonts},
      {"MainMenu_Gumps", Gumps},         {"MainMenu_Hues", Hues},       {"MainMenu_Map", Map},
      {"MainMenu_Multi", Multi},         {"MainMenu_Skills", Skills},   {"MainMenu_Sound", Sound},
      {"MainMenu_TexMaps", TexMaps},
  };
  bool ok = true;
  // Each picture becomes folder/NAME.bmp; ok stays true only while every Save succeeds, and main
  // returns 1 otherwise.
  for (const auto& [name, draw] : icons) ok &= Save(Icon(draw), folder + "/" + name + ".bmp", "BMP");
  ok &= Save(Logo(), folder + "/Kestrion_Logo.bmp", "BMP");
  ok &= Save(AboutPicture(), folder + "/About_Picture.bmp", "BMP");
  ok &= Save(AppIcon(), folder + "/kestrion.png", "PNG");
  return ok ? 0 : 1;
}
