/*
 * Qt tests that open the real main window over a hand-built client folder and exercise the artwork
 * and hues sections. They cover grid drawing and status text on selection, the context menu's
 * order, shortcuts and enabling, and number search with Find Next. They also cover art viewer
 * windows with save and copy, and the hue chooser with its clear button. ArtShell writes each file
 * the sections load, and every test also requires that no message box was recorded.
 */
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "data/indexed_file.h"
#include "graphics/colors.h"
#include "graphics/tiledata.h"
#include "shell_fixture.h"
#include "test_main.h"
#include "ui/art_view.h"
#include "ui/artwork_grid.h"
#include "ui/artwork_view.h"
#include "ui/find_dialogs.h"
#include "ui/hues_dialog.h"
#include "ui/hues_view.h"

using namespace kestrion;
using namespace kestrion::uitest;
using test::Bytes;

namespace {

constexpr int kArtwork = 1, kHues = 4;  // selection bar positions

// A 10 x 10 static of one colour.
std::vector<uint8_t> Square(uint16_t colour) {
  Bytes b;
  b.U32(1).U16(10).U16(10);                                    // header, width, height
  // Row offsets are in 16-bit words after the table: a row is a two-word run header, ten colour
  // words and a two-word end, 14 words, so row r starts at r * 14.
  for (int r = 0; r < 10; ++r) b.U16(static_cast<uint16_t>(r * 14));  // row table
  for (int r = 0; r < 10; ++r) {
    b.U16(0).U16(10);                                          // run of ten
    for (int i = 0; i < 10; ++i) b.U16(colour);
    b.U16(0).U16(0);                                           // end of row
  }
  return b.Get();
}

// A client with land 0, statics 0x4000 (patched to red) and 0x4001, a character test,
// tile names and two hue groups; the real views on the real main window.
class ArtShell : public RealShell {
 public:
  ArtShell() {
    dir.Write("Kestrion.xml",
              "<Kestrion><Files><FILE>ARTIDX.MUL</FILE><FILE>ART.MUL</FILE><FILE>TILEDATA.MUL</FILE>"
              "<FILE>HUES.MUL</FILE><FILE vital='false'>VERDATA.MUL</FILE></Files></Kestrion>");
    Bytes idx, art;
    // Each index entry is three 32-bit values (art file offset, length and zero), appended in id
    // order, so an entry's position is its id.
    auto add = [&](const std::vector<uint8_t>& bytes) {
      idx.I32(static_cast<int32_t>(art.Size())).I32(static_cast<int32_t>(bytes.size())).I32(0);
      art.Raw(bytes);
    };
    Bytes land;
    // Land 0 is 1012 words of one colour.
    for (int i = 0; i < 1012; ++i) land.U16(0x03E0);
    add(land);
    // Ids 1 to 0x3FFF get an offset of -1 and count as absent, so the next two entries become
    // 0x4000 and 0x4001.
    for (int id = 1; id < 0x4000; ++id) idx.I32(-1).I32(0).I32(0);
    add(Square(0x001F));
    add(Square(0x0010));
    // More empty entries run up to 0x7FFF, so the last picture lands at 0x8000.
    for (int id = 0x4002; id < 0x8000; ++id) idx.I32(-1).I32(0).I32(0);
    add(Square(0x7C1F));
    dir.Write("ARTIDX.MUL", idx.Get());
    dir.Write("ART.MUL", art.Get());
    const std::vector<uint8_t> red = Square(0x7C00);
    // The patch file holds one record whose data offset, 24, is the 4-byte count plus five 4-byte
    // record fields; its data is the red square, replacing static 0x4000.
    dir.Write("VERDATA.MUL", Bytes()
                                 .I32(1)                                                         // count
                                 .I32(4).I32(0x4000).I32(24).I32(static_cast<int32_t>(red.size())).I32(0)  // record
                                 .Raw(red)
                                 .Get());
    // Tile data is all zero except the 20-byte name of 0x4000, so 0x4001 has an empty name, which
    // the status bar shows as Unlabeled.
    std::vector<uint8_t> tiles(static_cast<size_t>(StaticRecordOffset(4)), 0);
    const auto name = Bytes().Str("red block", 20).Get();
    std::copy(name.begin(), name.end(), tiles.begin() + TileNameOffset(0x4000));
    dir.Write("TILEDATA.MUL", tiles);
    Bytes hues;
    // There are two groups, each a 4-byte header and eight entries; an entry is 32 colour words,
    // two more words and a 20-byte name. That gives hues 0 to 15, each named after its number.
    for (int g = 0; g < 2; ++g) {
      hues.U32(0);
      for (int e = 0; e < 8; ++e) {
        for (int c = 0; c < 32; ++c) hues.U16(static_cast<uint16_t>(g * 8 + e));
        hues.U16(0).U16(0).Str("hue " + std::to_string(g * 8 + e), 20);
      }
    }
    dir.Write("HUES.MUL", hues.Get());

    // The callback adds both find dialogs to the window, so the artwork view can reach them by
    // form name.
    Open([](ui::TfrmMain& w) {
      w.AddForm(new ui::TfrmFindBlockName(&w));
      w.AddForm(new ui::TfrmFindBlockNum(&w));
    });
  }
  // Art viewers are top-level windows, so they are closed here instead of being left open for the
  // next test.
  ~ArtShell() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<ui::TfrmArtView*>(w)) w->close();
  }
  ui::ArtworkView* Artwork() {
    window->Shell().SelectSection(kArtwork);
    // Processing events lets the panel switch before the current widget is read; the cast gives
    // null if another panel is showing.
    QApplication::processEvents();
    return qobject_cast<ui::ArtworkView*>(window->Panels()->currentWidget());
  }

};

// How a colour word shows on screen.
QColor Shown(Color16 colour) {
  // Wraps the colour word as a one-pixel RGB555 image, so the expected colour goes through the
  // same 15-bit conversion as the drawn cells.
  QImage image(reinterpret_cast<const uchar*>(&colour), 1, 1, 2, QImage::Format_RGB555);
  return image.pixelColor(0, 0);
}

QColor ShownWindow(const QWidget* widget) {
  const QColor base = widget->palette().color(QPalette::Base);
  // The window colour is reduced to 16 bits and shown back, so it matches a background drawn from
  // the reduced colour.
  return Shown(ColorToColor16(RGB24(base.red(), base.green(), base.blue())));
}

std::vector<ui::TfrmArtView*> OpenViewers() {
  std::vector<ui::TfrmArtView*> found;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* v = qobject_cast<ui::TfrmArtView*>(w); v && v->isVisible()) found.push_back(v);
  return found;
}

}  // namespace

class ArtworkViewTest : public QObject {
  Q_OBJECT
 private slots:
  void gridsDrawCellsAndSelectionFillsTheStatusBar() {
    BoxRecorder boxes;
    ArtShell shell;
    ui::ArtworkView* view = shell.Artwork();
    QVERIFY(view);
    QCOMPARE(view->Tabs()->currentIndex(), 1);
    ui::TDrawGrid* grid = view->Grid(1);
    QCOMPARE(grid->ColumnCount(), ArtworkSection::ColumnCount(1, grid->width()));
    QCOMPARE(grid->RowCount(), 1);
    // The patched static's cell: red background and red picture; the next one: window
    // colour around its picture.
    const QImage shot = grid->viewport()->grab().toImage();
    // Cells are 44 pixels apart: the first points fall in the patched static's cell and the +44
    // points in the next one.
    QCOMPARE(shot.pixelColor(5, 5), Shown(0x7C00));
    QCOMPARE(shot.pixelColor(40, 40), Shown(0x7C00));
    QCOMPARE(shot.pixelColor(44 + 5, 5), Shown(0x0010));
    QCOMPARE(shot.pixelColor(44 + 40, 40), ShownWindow(grid));

    // Panel 1 shows the tile name and panel 3 the grid position in decimal and hex.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(shell.window->Status()->PanelText(1), QString("red block"));
    QCOMPARE(shell.window->Status()->PanelText(3), QString("0 (0x0)"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(44 + 5, 5));
    QCOMPARE(shell.window->Status()->PanelText(1), QString("Unlabeled"));
    QCOMPARE(shell.window->Status()->PanelText(3), QString("1 (0x1)"));
    QVERIFY(boxes.boxes.empty());
  }

  void contextMenuOrderShortcutsAndEnabling() {
    BoxRecorder boxes;
    ArtShell shell;
    ui::ArtworkView* view = shell.Artwork();
    QStringList texts;
    for (QAction* a : view->Menu()->actions()) texts << (a->isSeparator() ? "-" : a->text());
    QCOMPARE(texts, QStringList({"&View...", "&Copy", "&Save As...", "&Details...", "-", "&Find by Name",
                                 "Find by &Number", "Find Next", "-", "Save &Art Information..."}));
    QCOMPARE(view->Action("actFindByName")->shortcut(), QKeySequence("Ctrl+F"));
    QCOMPARE(view->Action("actFindNext")->shortcut(), QKeySequence(Qt::Key_F3));
    QVERIFY(!view->Action("actFindNext")->isEnabled());

    // Right button over the character grid: no searches there.
    view->Tabs()->setCurrentIndex(2);
    QApplication::processEvents();
    // The menu opens on release of the right button; on the character tab both searches are then
    // disabled while Save As stays enabled.
    QTest::mouseRelease(view->Grid(2)->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QVERIFY(view->Menu()->isVisible());
    view->Menu()->hide();
    QVERIFY(!view->Action("actFindByName")->isEnabled());
    QVERIFY(!view->Action("actFindByNumber")->isEnabled());
    QVERIFY(view->Action("actSaveAs")->isEnabled());

    // A number search in the static grid, then F3 there finds it again.
    view->Tabs()->setCurrentIndex(1);
    QApplication::processEvents();
    QTest::mouseClick(view->Grid(1)->viewport(), Qt::LeftButton, {}, QPoint(44 + 5, 5));
    auto* number = qobject_cast<ui::TfrmFindBlockNum*>(shell.window->Shell().Form("frmFindBlockNum"));
    QVERIFY(number);
    // The edit drops the non-digits, leaving 16384, which is 0x4000, the patched static.
    QTest::keyClicks(number->Edit(), "1x6a384");  // only the digits stay
    QCOMPARE(number->Edit()->text(), QString("16384"));
    // The accept is queued for the modal loop that FindByNumber starts, so the dialog closes with
    // the typed number.
    QTimer::singleShot(0, number, &QDialog::accept);
    view->FindByNumber();
    // The found static sits in column 0, and Find Next is enabled once a search has been made.
    QCOMPARE(view->Grid(1)->Col(), 0);
    QVERIFY(view->Action("actFindNext")->isEnabled());
    QCOMPARE(shell.window->Status()->PanelText(1), QString("red block"));
    QVERIFY(boxes.boxes.empty());
  }

  void viewerKeepsItsOwnPictureAndSeveralStayOpen() {
    BoxRecorder boxes;
    ArtShell shell;
    ui::ArtworkView* view = shell.Artwork();
    ui::TDrawGrid* grid = view->Grid(1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    // The double click opens a viewer for the red static; the later ViewSelected opens a second
    // one for 0x4001, so two stay open.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(44 + 5, 5));
    view->ViewSelected();
    const auto viewers = OpenViewers();
    QCOMPARE(int(viewers.size()), 2);
    // Top-level widget order isn't fixed, so the red viewer is picked by its title.
    ui::TfrmArtView* first = viewers[0]->windowTitle() == "red block" ? viewers[0] : viewers[1];
    QCOMPARE(first->windowTitle(), QString("red block"));
    QCOMPARE(first->size(), QSize(200, 10 + 33 + 30));
    QCOMPARE(first->SaveFileName(), std::string("red block.bmp"));
    QCOMPARE(first->findChild<QLabel*>("lblBlockNum")->text(), QString("0 (0x0000)"));
    // The work picture has been drawn over since; the viewer's copy has not.
    QCOMPARE(first->KeptPicture().Row(0)[0], uint16_t(0x7C00));
    const std::string saved = shell.dir.File("saved.bmp");
    QVERIFY(first->SaveTo(saved));
    // A 54-byte bitmap header plus ten rows of ten 16-bit pixels, 20 bytes each, already a
    // multiple of four.
    QCOMPARE(test::ReadFile(saved).size(), size_t(54 + 10 * 20));

    view->CopySelected();
    QCOMPARE(QApplication::clipboard()->image().size(), QSize(10, 10));
    QVERIFY(boxes.boxes.empty());
  }

  void huesGridAndChooser() {
    BoxRecorder boxes;
    ArtShell shell;
    shell.window->Shell().SelectSection(kHues);
    QApplication::processEvents();
    auto* hues = qobject_cast<ui::HuesView*>(shell.window->Panels()->currentWidget());
    QVERIFY(hues);
    // Two hue groups of eight entries make 16 rows.
    QCOMPARE(hues->Grid()->RowCount(), 16);
    QCOMPARE(hues->Grid()->ColumnWidth(0), 80);
    QCOMPARE(hues->Grid()->ColumnWidth(2), (hues->Grid()->viewport()->width() - 180) / 32);

    FileLocations& locations = shell.options->Locations();
    HueEntry entry;
    entry.spare1 = 0x1234;
    int32_t hue = 5;
    // ChooseHue runs a modal dialog, so this zero-time timer finds it once it shows, moves to row
    // 9 and accepts; the title follows the current row.
    QTimer::singleShot(0, [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<ui::TfrmHues*>(w)) {
          QCOMPARE(d->windowTitle(), QString("Hues - hue 5"));
          d->Grid()->SetCurrentCell(3, 9);
          QCOMPARE(d->windowTitle(), QString("Hues - hue 9"));
          d->accept();
        }
    });
    QVERIFY(ui::ChooseHue(shell.window.get(), locations, hue, entry));
    QCOMPARE(hue, 9);
    QCOMPARE(entry.Name(), std::string("hue 9"));

    QTimer::singleShot(0, [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<ui::TfrmHues*>(w)) QTest::mouseClick(d->ClearButton(), Qt::LeftButton);
    });
    entry.spare1 = 0x4321;
    QVERIFY(ui::ChooseHue(shell.window.get(), locations, hue, entry));
    QCOMPARE(hue, -1);
    QCOMPARE(entry.spare1, uint16_t(0x4321));
    QVERIFY(boxes.boxes.empty());
  }
};

static const RegisterTest<ArtworkViewTest> reg("ArtworkViewTest");

#include "artwork_view_test.moc"
