/*
 * Tests how the main window enters, leaves and refuses sections through its selection bar and
 * shell services. Each test builds a `Shell` with the files it names and shows it. A test then
 * selects a section by index, either by clicking the bar or by calling `SelectSection`. The checks
 * cover the recorded view's `loads` and `leaves` counters, the panel in front, the title, the
 * status bar and any message boxes. `CurrentSection()` is one higher than the bar index, and 0
 * means no section is current.
 */
#include <QTest>

#include "shell_fixture.h"
#include "test_main.h"

using namespace kestrion;
using namespace kestrion::uitest;

namespace {

// These are positions on the selection bar. The shell reports them one higher, for example `kHues`
// (4) is current section 5.
const int kArtwork = 1, kHues = 4, kSkills = 7;

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void choosingTheCurrentSectionAgainChangesNothing() {
    BoxRecorder boxes;
    Shell shell({"VERDATA.MUL", "HUES.MUL"}, {"HUES.MUL"});
    shell.Show();
    QVERIFY(boxes.boxes.empty());
    QCOMPARE(shell.window->SectionTitle()->text(), QString("<- Select a section to view"));
    QCOMPARE(shell.FrontPanel(), QString("pnlIntro"));

    // Through the real button of the selection bar.
    QTest::mouseClick(shell.window->SelectionBar()->Control(kHues), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(shell.View(kHues).loads, 1);
    // The section is not yet ready while its view loads, and it becomes ready only after the load
    // returns.
    QVERIFY(!shell.View(kHues).readyDuringLoad);
    QCOMPARE(shell.window->Shell().CurrentSection(), 5);
    QVERIFY(shell.window->Shell().SectionReady());
    QCOMPARE(shell.FrontPanel(), QString("pnlHues"));
    QCOMPARE(shell.window->SectionTitle()->text(), QString("Hues"));
    QCOMPARE(shell.window->Status()->SimpleText(), QString("Hues loaded..."));

    shell.window->Status()->SetSimpleText("untouched");
    // Choosing the current section again must neither leave it nor reload it, and the status text
    // set above must survive.
    shell.window->Shell().SelectSection(kHues);
    QCOMPARE(shell.View(kHues).loads, 1);
    QCOMPARE(shell.View(kHues).leaves, 0);
    QCOMPARE(shell.window->Status()->SimpleText(), QString("untouched"));
    QVERIFY(boxes.boxes.empty());
  }

  void missingRequiredFileLeavesOldPanelInFrontAndNoSectionCurrent() {
    BoxRecorder boxes;
    // `ARTIDX.MUL` and `ART.MUL` are listed but do not exist, and Artwork needs both.
    Shell shell({"VERDATA.MUL", "HUES.MUL", "ARTIDX.MUL", "ART.MUL"}, {"HUES.MUL"});
    shell.Show();
    shell.window->Shell().SelectSection(kHues);
    boxes.boxes.clear();

    shell.window->Shell().SelectSection(kArtwork);
    // The title is switched before the required files are checked. On failure, the old section is
    // left (its `leaves` counter becomes 1), but its panel stays in front and no section is
    // current.
    QCOMPARE(boxes.boxes.size(), size_t(1));  // only the first missing file is reported
    QCOMPARE(boxes.boxes[0].caption, QString("Error"));
    QCOMPARE(boxes.boxes[0].text,
             QString("Configure Kestrion to point to an existing copy of ARTIDX.MUL before accessing this option."));
    QCOMPARE(shell.window->SectionTitle()->text(), QString("Artwork"));
    QCOMPARE(shell.FrontPanel(), QString("pnlHues"));
    QCOMPARE(shell.View(kHues).leaves, 1);
    QCOMPARE(shell.View(kArtwork).loads, 0);
    QCOMPARE(shell.window->Shell().CurrentSection(), 0);

    // The earlier section is entered afresh.
    shell.window->Shell().SelectSection(kHues);
    // Hues is no longer current, so selecting it runs a full second load.
    QCOMPARE(shell.View(kHues).loads, 2);
  }

  void pathTypedInOptionsAppliesToTheNextEntry() {
    BoxRecorder boxes;
    Shell shell({"VERDATA.MUL", "ARTIDX.MUL", "ART.MUL"}, {});
    shell.Show();
    // The copies are written under a different folder with lower-case names. Artwork only succeeds
    // if the paths typed below are used.
    const std::string idx = shell.dir.Write("elsewhere/artidx.mul", std::string("i"));
    const std::string art = shell.dir.Write("elsewhere/art.mul", std::string("a"));
    shell.options->EditFor("ARTIDX.MUL")->setText(QString::fromStdString(idx));
    // Real key clicks go through the same path as `setText`. Either way, `Locations()` takes the
    // new path at once, without OK.
    QTest::keyClicks(shell.options->EditFor("ART.MUL"), QString::fromStdString(art));
    QCOMPARE(shell.options->Locations().PathOf("ART.MUL"), art);

    shell.window->Shell().SelectSection(kArtwork);
    QVERIFY(boxes.boxes.empty());
    QCOMPARE(shell.View(kArtwork).loads, 1);
    QCOMPARE(shell.FrontPanel(), QString("pnlArtwork"));
    // Artwork divides the status bar into its panels once loaded; leaving returns it to one text.
    QCOMPARE(shell.window->Status()->PanelCount(), 5);
    QCOMPARE(shell.window->Status()->PanelText(2), QString("Model No."));
    shell.window->Shell().SelectSection(5);  // Map: no required files
    QVERIFY(shell.window->Status()->Simple());
  }

  void loadErrorIsShownAndSectionStaysNotReady() {
    BoxRecorder boxes;
    Shell shell({"VERDATA.MUL", "SKILLS.IDX", "SKILLS.MUL"}, {"SKILLS.IDX", "SKILLS.MUL"});
    shell.Show();
    // With `failLoad` set, the view's load raises "The file is damaged".
    shell.View(kSkills).failLoad = true;
    shell.window->Shell().SelectSection(kSkills);
    QCOMPARE(boxes.boxes.size(), size_t(1));
    QCOMPARE(boxes.boxes[0].caption, QString("Error"));
    QCOMPARE(boxes.boxes[0].text, QString("The file is damaged"));
    // The wait cursor pushed for the load must be popped even when the load raises.
    QVERIFY(QApplication::overrideCursor() == nullptr);  // hourglass gone
    QCOMPARE(shell.window->Status()->SimpleText(), QString(""));
    // Section 8 (`kSkills` + 1) stays current but not ready, so choosing it again counts as
    // choosing the current section.
    QCOMPARE(shell.window->Shell().CurrentSection(), 8);
    QVERIFY(!shell.window->Shell().SectionReady());
    QVERIFY(shell.window->isVisible());

    shell.window->Shell().SelectSection(kSkills);  // does nothing until another was chosen
    QCOMPARE(shell.View(kSkills).loads, 1);
  }

  void closingTheWindowLeavesTheSectionAndClosesThePatchFile() {
    BoxRecorder boxes;
    // `VERDATA.MUL` exists here, so showing the window opens the patch stream.
    Shell shell({"VERDATA.MUL", "HUES.MUL"}, {"VERDATA.MUL", "HUES.MUL"});
    shell.Show();
    QVERIFY(shell.window->Shell().PatchStream() != nullptr);
    shell.window->Shell().SelectSection(kHues);
    // Closing the window leaves the current section, closes the patch stream and clears the
    // current section to 0.
    shell.window->close();
    QCOMPARE(shell.View(kHues).leaves, 1);
    QVERIFY(shell.window->Shell().PatchStream() == nullptr);
    QCOMPARE(shell.window->Shell().CurrentSection(), 0);
  }
};

// Passes the class and its name to `RegisterTest` at load time.
static RegisterTest<MainWindowTest> reg("MainWindowTest");

#include "main_window_test.moc"
