/*
 * Checks the main window's start-up on prepared client folders, with message boxes recorded
 * instead of shown. Without Kestrion.xml there are two boxes, yet the window still shows the intro
 * panel. VERDATA.MUL is opened only when present, and no box is shown either way. An emptied
 * registry gives one paths box while start-up goes on. Each BoxRecorder is declared before its
 * Shell, so the hook outlives the window's teardown.
 */
#include <QTest>

#include "shell_fixture.h"
#include "test_main.h"

using namespace kestrion;
using namespace kestrion::uitest;

class StartUpTest : public QObject {
  Q_OBJECT
 private slots:
  void withoutConfigurationTwoMessagesThenTheWindow() {
    BoxRecorder boxes;
    // With writeConfig false no Kestrion.xml is written, so the configuration reader's error is
    // the first box.
    Shell shell({}, {}, /*writeConfig=*/false);
    shell.Show();
    QCOMPARE(boxes.boxes.size(), size_t(2));
    // First the reader's error, in a plain box, then the path lookup of step 6.
    QCOMPARE(boxes.boxes[0].kind, ui::BoxKind::Plain);
    QVERIFY(!boxes.boxes[0].text.isEmpty());
    QCOMPARE(boxes.boxes[1].caption, QString("Error"));
    QCOMPARE(boxes.boxes[1].text, QString("Internal error: Could not find component edtVERDATA_MUL.  Does the <Files> "
                                          "tag in Kestrion.xml include VERDATA.MUL?"));
    QVERIFY(shell.window->isVisible());
    QCOMPARE(shell.FrontPanel(), QString("pnlIntro"));
    QCOMPARE(shell.window->SelectionBar()->ControlCount(), 10);
    QCOMPARE(shell.window->SelectionBar()->Control(9)->Caption(), QString("Texture Maps"));
    QCOMPARE(shell.window->SelectionBar()->Control(9)->ImageIndex(), 9);
    QCOMPARE(shell.window->SelectionImages().images.size(), size_t(10));
    QCOMPARE(shell.window->Shell().CharacterHue(), -1);
  }

  void patchFileOpenedOnlyWhenPresent() {
    struct Case {
      bool present;
      bool open;
    };
    // Each pass builds a new recorder and shell, so boxes and views from the other case never
    // carry over.
    for (Case c : {Case{false, false}, Case{true, true}}) {
      BoxRecorder boxes;
      Shell shell({"VERDATA.MUL", "HUES.MUL"}, c.present ? std::vector<std::string>{"VERDATA.MUL"}
                                                         : std::vector<std::string>{});
      shell.Show();
      QVERIFY(boxes.boxes.empty());  // a missing patch file is not reported
      QCOMPARE(shell.window->Shell().PatchStream() != nullptr, c.open);
    }
  }

  void missingInstallationRecordIsShownAndStartUpGoesOn() {
    BoxRecorder boxes;
    Shell shell({"VERDATA.MUL"}, {});
    *shell.registry = MemoryRegistry();
    shell.Show();
    QCOMPARE(boxes.boxes.size(), size_t(1));
    QVERIFY(boxes.boxes[0].text.startsWith("There was a problem loading the paths."));
    QCOMPARE(shell.window->SelectionBar()->ControlCount(), 10);
    QVERIFY(shell.options->EditFor("VERDATA.MUL") != nullptr);
  }
};

static RegisterTest<StartUpTest> reg("StartUpTest");

#include "start_up_test.moc"
