/*
 * Tests the map section on a real main window, using a small generated client on disk. `MapShell`
 * writes map and radar data through a `MapFixture`, plus a configuration naming two maps, one of
 * which has no file. Tests reach the `MapView` by selecting the map section, then drive it through
 * its popup menus, right clicks and the save and point-data dialogs. Pixels are compared against
 * colours made by `Shown`, and a saved bitmap against one written by `SaveArea` from the same
 * fixture.
 */
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include "map/map_fixture.h"
#include "map/map_render.h"
#include "shell_fixture.h"
#include "test_main.h"
#include "ui/map_dialogs.h"
#include "ui/map_view.h"
#include "ui/map_widget.h"

using namespace kestrion;
using namespace kestrion::uitest;
using test::MapFixture;

namespace {

// `kMap` is a bar position, not the current-section number.
constexpr int kMap = 5;  // selection bar position
constexpr Color16 kGrass = 0x0200, kRock = 0x7C00;

// A client with a 4 x 3 block map of grass with one rock cell at (9, 10), a second map
// whose file is missing, and the real views on the real main window.
class MapShell : public RealShell {
 public:
  // A fixture of 4 x 3 blocks covers 32 x 24 cells, so these loops fill every cell with tile 3
  // before one cell is changed to tile 4.
  MapShell() {
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 32; ++x) fixture.SetCell(x, y, 3, 0);
    fixture.SetCell(9, 10, 4, 0);
    // The radar colours make tile 3 draw as grass and tile 4 as rock, so the one odd cell is
    // visible in a screenshot.
    fixture.SetRadar(3, kGrass);
    fixture.SetRadar(4, kRock);
    fixture.WriteTo(dir);
    std::string files;
    // Every file the fixture can write is listed, so the Small map finds each one in the test
    // directory.
    for (int i = 0; i < kMapFileCount; ++i) files += std::string("<FILE>") + MapFixture::FileName(MapFile(i)) + "</FILE>";
    // Areas are in blocks. Read as x, y, width, height, the Middle view 1,1,2,1 covers cells 8..24
    // by 8..16, the same rectangle the save test builds its expected bitmap from.
    const std::string rest =
        "<StaIdx_File>STAIDX0.MUL</StaIdx_File><Statics_File>STATICS0.MUL</Statics_File>"
        "<MapDifLoc_File>MAPDIFL0.MUL</MapDifLoc_File><MapDif_File>MAPDIF0.MUL</MapDif_File>"
        "<StaDifLoc_File>STADIFL0.MUL</StaDifLoc_File><StaDif_File>STADIFI0.MUL</StaDif_File>"
        "<StaticsDif_File>STADIF0.MUL</StaticsDif_File><Area>0,0,4,3</Area>"
        "<View><Name>All</Name><Area>0,0,4,3</Area></View><View><Name>Middle</Name><Area>1,1,2,1</Area></View>";
    // `MAP7.MUL` is never written and is marked not vital, so its absence does not stop the shell.
    // Only choosing the Lost map fails.
    dir.Write("Kestrion.xml", "<Kestrion><Files>" + files +
                                  "<FILE>TILEDATA.MUL</FILE><FILE vital='false'>MAP7.MUL</FILE>"
                                  "<FILE vital='false'>VERDATA.MUL</FILE></Files><Maps>"
                                  "<Map><Name>Small</Name><Map_File>MAP0.MUL</Map_File>" + rest + "</Map>"
                                  "<Map><Name>Lost</Name><Map_File>MAP7.MUL</Map_File>" + rest + "</Map>"
                                  "</Maps></Kestrion>");
    dir.Write("TILEDATA.MUL", std::vector<uint8_t>(16, 0));
    // The callback adds the map dialogs to the window, which is how the tests later find
    // `frmMapSave` and `frmMapPointData` by object name.
    Open([](ui::TfrmMain& w) {
      w.AddForm(new ui::TfrmMapSave(&w));
      w.AddForm(new ui::TfrmMapPointData(&w));
    });
  }
  // Selects the map section and lets pending events run so the view finishes loading. Returns null
  // if the front panel is not a `MapView`.
  ui::MapView* Map() {
    window->Shell().SelectSection(kMap);
    QApplication::processEvents();
    return qobject_cast<ui::MapView*>(window->Panels()->currentWidget());
  }
  // Collects only the chooser entries, whose object names start with the menu's own name plus
  // `_Alt`. A checked entry gets a trailing `*`.
  QStringList ChooserCaptions(QMenu* menu) {
    QStringList captions;
    for (QAction* a : menu->actions())
      if (a->objectName().startsWith(menu->objectName() + "_Alt"))
        captions << a->text() + (a->isChecked() ? "*" : "");
    return captions;
  }

  MapFixture fixture{4, 3};
};

// Puts the 16-bit colour into a 1 x 1 RGB555 image with a 2-byte row, so the result has the same
// rounding as a painted pixel.
QColor Shown(Color16 colour) {
  QImage image(reinterpret_cast<const uchar*>(&colour), 1, 1, 2, QImage::Format_RGB555);
  return image.pixelColor(0, 0);
}

}  // namespace

class MapViewTest : public QObject {
  Q_OBJECT
 private slots:
  void showsTheMapAndFollowsTheMenu() {
    BoxRecorder boxes;
    MapShell shell;
    ui::MapView* view = shell.Map();
    QVERIFY(view);
    QVERIFY(view->MapReady());
    // The title is only compared when the window has such a label.
    if (auto* title = shell.window->findChild<QLabel*>("pnlSectionTitle")) QCOMPARE(title->text(), QString("Map - Small"));
    ui::TUOMap* map = view->MapWidget();
    QVERIFY(map);
    QVERIFY(!view->ErrorLabel()->isVisible());
    ui::MapPaintSurface* surface = map->PaintSurface();
    // At the default zoom there is one pixel per cell, so the surface is 32 x 24. At whole zoom it
    // becomes 4 x 3.
    QCOMPARE(surface->size(), QSize(32, 24));
    QImage shot = surface->grab().toImage();
    QCOMPARE(shot.pixelColor(9, 10), Shown(kRock));
    QCOMPARE(shot.pixelColor(10, 10), Shown(kGrass));

    // Whole zoom: one pixel a block.
    view->PopupMenu()->findChild<QAction*>("mnuMapZoomWhole")->trigger();
    QCOMPARE(surface->size(), QSize(4, 3));
    view->PopupMenu()->findChild<QAction*>("mnuMapZoom1x1")->trigger();
    view->PopupMenu()->findChild<QAction*>("mnuMapAltitude")->trigger();
    shot = surface->grab().toImage();
    // In altitude mode the cell at (9, 10) is drawn in mid-grey, no longer in its radar colour.
    QCOMPARE(shot.pixelColor(9, 10), QColor(128, 128, 128));

    // A right click remembers the point and offers the chooser, rebuilt every time.
    for (int i = 0; i < 2; ++i) {
      QTest::mouseClick(surface, Qt::RightButton, {}, QPoint(9, 10));
      QApplication::processEvents();
      view->PopupMenu()->hide();
    }
    QCOMPARE(view->Section().ClickedX(), 9);
    // The loaded map's entry is the checked one.
    QCOMPARE(shell.ChooserCaptions(view->PopupMenu()), QStringList({"Small*", "Lost"}));
    QVERIFY(boxes.boxes.empty());
  }

  void aFailedMapLeavesTheChooserOnTheEmptyPanel() {
    BoxRecorder boxes;
    MapShell shell;
    ui::MapView* view = shell.Map();
    // The empty menu is filled by hand because no failure has happened yet to show the empty
    // panel.
    view->FillMapChooser(view->EmptyMenu());
    QAction* lost = nullptr;
    for (QAction* a : view->EmptyMenu()->actions())
      if (a->text() == "Lost") lost = a;
    QVERIFY(lost);
    lost->trigger();
    QApplication::processEvents();
    QVERIFY(!view->MapWidget());
    QVERIFY(view->ErrorLabel()->isVisible());
    // A failed map removes the map widget and shows the error label. It also raises one message
    // box.
    QVERIFY(view->ErrorLabel()->text().endsWith("Specified map file \"MAP7.MUL\" path not set."));
    QCOMPARE(boxes.boxes.size(), size_t(1));
    view->PanelContextPopup(QPoint(0, 0));
    view->EmptyMenu()->hide();
    // After the failure, the chooser on the empty panel marks Lost as the current choice.
    QCOMPARE(shell.ChooserCaptions(view->EmptyMenu()), QStringList({"Small", "Lost*"}));
  }

  void savesTheChosenViewAndReportsAPoint() {
    BoxRecorder boxes;
    MapShell shell;
    ui::MapView* view = shell.Map();
    auto* save = qobject_cast<ui::TfrmMapSave*>(shell.window->findChild<QWidget*>("frmMapSave"));
    QVERIFY(save);
    std::string proposed;
    const std::string out = shell.dir.File("saved.bmp");
    save->chooseFile = [&](const std::string& name) {
      proposed = name;
      return out;
    };
    // A zero timer fires only once events are processed, which happens inside `mnuMapSaveClick`
    // while the dialog waits. The lambda therefore sets the choices and presses OK from within the
    // dialog.
    QTimer::singleShot(0, save, [save] {
      MapSaveChoices c = save->Choices();
      // Area 1 is the second view, Middle. This is why the proposed file name is `Middle.bmp`.
      c.area = 1;
      c.zoom = 1;
      save->SetChoices(c);
      save->rgTypeClick(1);  // forces 1x1
      save->findChild<QPushButton*>("btnOK")->click();
    });
    view->mnuMapSaveClick();
    QCOMPARE(proposed, std::string("Middle.bmp"));
    // A separate map loaded from the same fixture and saved over cells (8, 8)-(24, 16) at 1x1 must
    // give a byte-identical file.
    UOMap reference;
    shell.fixture.Install(reference);
    SaveArea(reference, shell.dir.File("expected.bmp"), {8, 8, 24, 16}, TMapZoom::zm1x1, TMapAlt::asNormalWithAlt,
             kDefaultMapFlags);
    QCOMPARE(test::ReadFile(out), test::ReadFile(shell.dir.File("expected.bmp")));

    // The right click records cell (9, 10), which the details dialog then reports. `lblXDat` shows
    // 9, and the memo shows block id 4, the rock tile.
    QTest::mouseClick(view->MapWidget()->PaintSurface(), Qt::RightButton, {}, QPoint(9, 10));
    view->PopupMenu()->hide();
    auto* point = shell.window->findChild<QWidget*>("frmMapPointData");
    QVERIFY(point);
    // The zero timer closes the details dialog once `mnuMapDetailsClick` starts waiting on it.
    QTimer::singleShot(0, point, [point] { qobject_cast<QDialog*>(point)->accept(); });
    view->mnuMapDetailsClick();
    QCOMPARE(point->findChild<QLabel*>("lblXDat")->text(), QString("9"));
    QVERIFY(point->findChild<QPlainTextEdit*>("Memo")->toPlainText().startsWith("Block Id: 4\n\nBase Data\n"));
    QVERIFY(boxes.boxes.empty());
  }
};

// Passes the class and its name to `RegisterTest` at load time.
static const RegisterTest<MapViewTest> reg("MapViewTest");

#include "map_view_test.moc"
