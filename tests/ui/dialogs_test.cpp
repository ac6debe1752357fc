/*
 * Tests the options dialog, the configuration search order and the about box, all driven through
 * the Qt widgets. Most tests build a `Shell` from a list of file names plus the names that
 * actually exist on disk, then show it. Each test holds a `BoxRecorder` whose `boxes` list it
 * checks for message texts. Choices made in the options dialog are checked in two places: its
 * `Locations()` object and the `MemoryRegistry` held by the shell.
 */
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include "shell_fixture.h"
#include "test_main.h"
#include "ui/resources.h"

using namespace kestrion;
using namespace kestrion::uitest;

class DialogsTest : public QObject {
  Q_OBJECT
 private slots:
  void optionsRowsAreNamedAfterTheFiles() {
    // Only the names in the second list exist on disk, so only `art.mul` gets a real path here.
    BoxRecorder boxes;
    Shell shell({"VERDATA.MUL", "art.mul", "SKILLS.IDX"}, {"art.mul"});
    shell.Show();
    auto* scroll = shell.options->findChild<QScrollArea*>("ScrollBox1");
    QVERIFY(scroll);
    // Object names replace the dot of the file name with an underscore, for example `SKILLS.IDX`
    // becomes `lblSKILLS_IDX`.
    auto* label = scroll->findChild<QLabel*>("lblSKILLS_IDX");
    QVERIFY(label);
    QCOMPARE(label->text(), QString("SKILLS.IDX"));
    // Rows follow the order of the file list at a pitch of 24 pixels. `SKILLS.IDX` is the third
    // name (index 2), so its label sits at y = 8 + 48 = 56.
    QCOMPARE(label->pos(), QPoint(8, 8 + 2 * 24));
    auto* edit = scroll->findChild<QLineEdit*>("edtSKILLS_IDX");
    QVERIFY(edit);
    // The edit starts 4 pixels above its label (y = 4 + 48 = 52) and at a fixed column of 100.
    QCOMPARE(edit->geometry().topLeft(), QPoint(100, 4 + 2 * 24));
    QCOMPARE(edit->width(), 280);
    // A file listed in lower case is found by the upper-case name.
    QCOMPARE(shell.options->EditFor("ART.MUL")->text(), QString::fromStdString(shell.dir.File("art.mul")));
    QCOMPARE(shell.options->findChild<QPushButton*>("btnReload")->text(), QString("&Reload Paths"));
    QCOMPARE(shell.options->findChild<QPushButton*>("btnOK")->text(), QString("O&K"));
    QCOMPARE(shell.options->findChild<QPushButton*>("btnCancel")->text(), QString("&Cancel"));

    // Loading again replaces the rows instead of adding to them.
    shell.options->LoadConfiguration(shell.dir.File("Kestrion.xml"));
    // Three files were listed, so exactly three edits and three labels must remain after the
    // second load.
    QCOMPARE(scroll->findChildren<QLineEdit*>().size(), qsizetype(3));
    QCOMPARE(scroll->findChildren<QLabel*>().size(), qsizetype(3));
  }

  void configurationIsLookedForHereThenBesideTheProgramThenInstalled() {
    // Only the candidate list is examined, so no shell or window is needed.
    ui::TfrmOptions options(nullptr, std::make_unique<MemoryRegistry>());
    const auto candidates = options.DocumentCandidates();
    QCOMPARE(candidates.size(), size_t(3));
    // The first candidate is a bare name, so it is looked up relative to the working directory.
    QCOMPARE(candidates[0], std::string("Kestrion.xml"));
    QCOMPARE(QString::fromStdString(candidates[1]), QCoreApplication::applicationDirPath() + "/Kestrion.xml");
    // Only the end of the installed path is compared, because the folder in front of it depends on
    // the platform.
    QVERIFY(QString::fromStdString(candidates[2]).endsWith("/kestrion/Kestrion.xml"));
  }

  // Edits reach `Locations()` as soon as they are typed, so Cancel only closes the dialog. Only OK
  // writes the values under the settings key of the current user.
  void cancelKeepsEditsAndSavesNothingOkSaves() {
    BoxRecorder boxes;
    Shell shell({"VERDATA.MUL", "HUES.MUL"}, {});
    shell.Show();
    const char* settings = FileLocations::kSettingsKey;

    shell.options->open();
    shell.options->EditFor("HUES.MUL")->setText("/typed/HUES.MUL");
    QTest::mouseClick(shell.options->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    QVERIFY(!shell.options->isVisible());
    // The typed path is still in effect after Cancel.
    QCOMPARE(shell.options->Locations().PathOf("HUES.MUL"), std::string("/typed/HUES.MUL"));
    // Cancel never created the key.
    QVERIFY(!shell.registry->KeyExists(RegistryRoot::CurrentUser, settings));

    shell.options->open();
    QTest::mouseClick(shell.options->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    QVERIFY(!shell.options->isVisible());
    QCOMPARE(shell.options->result(), int(QDialog::Accepted));
    auto& values = shell.registry->Values(RegistryRoot::CurrentUser, settings);
    QCOMPARE(std::get<std::string>(values.at("HUES.MUL")), std::string("/typed/HUES.MUL"));
  }

  void reloadReplacesTypedPaths() {
    BoxRecorder boxes;
    Shell shell({"VERDATA.MUL", "HUES.MUL"}, {"HUES.MUL"});
    shell.Show();
    shell.options->EditFor("HUES.MUL")->setText("/typed");
    QTest::mouseClick(shell.options->findChild<QPushButton*>("btnReload"), Qt::LeftButton);
    QCOMPARE(shell.options->EditFor("HUES.MUL")->text(), QString::fromStdString(shell.dir.File("HUES.MUL")));
  }

  void aboutBoxShowsTheFileVersionOfTheProgram() {
    BoxRecorder boxes;
    ui::TfrmAbout about;
    // Before the first show the label holds its design-time caption.
    QCOMPARE(about.VersionLabel()->text(), QString("0.0.0.0"));
    about.show();
    // Showing the box reads the version resource and replaces the caption without raising any
    // message box.
    QCOMPARE(about.VersionLabel()->text(), QString(KESTRION_VERSION_TEXT));
    QVERIFY(boxes.boxes.empty());
    about.hide();
    QVERIFY(!ui::LoadBitmapResource("mainmenu_texmaps").isNull());  // names match without case
  }

  void aboutBoxWithoutVersionResourceKeepsItsCaption() {
    BoxRecorder boxes;
    // This loader reports every resource as missing. Showing the box then raises exactly one
    // message and leaves the caption as it was.
    ui::TfrmAbout about(nullptr, [](const ResourceId&, const ResourceId&, std::vector<uint8_t>&) { return false; });
    about.show();
    QCOMPARE(boxes.boxes.size(), size_t(1));
    QCOMPARE(boxes.boxes[0].text, QString("Resource #1 of type #16 not found"));
    QCOMPARE(about.VersionLabel()->text(), QString("0.0.0.0"));
  }
};

// This static object is built when the program loads and passes the class and its name to
// `RegisterTest`.
static RegisterTest<DialogsTest> reg("DialogsTest");

#include "dialogs_test.moc"
