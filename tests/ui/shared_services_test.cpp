/*
 * Tests services the main window shares with all sections, and the guards that turn exceptions
 * into message boxes. The services covered are details windows, overwrite confirmation and the
 * work picture, all reached through `Shell()`. `OpenDetails` and `BoldMap` inspect the details
 * windows. `Faulty` and `FaultyPainter` raise from an event handler and from painting, to show how
 * errors reach the recorded boxes.
 */
#include <QPointer>
#include <QTest>
#include <QTextBlock>

#include "platform/error.h"
#include "shell_fixture.h"
#include "test_main.h"
#include "ui/details_window.h"
#include "ui/error_guard.h"
#include "ui/picture_image.h"

using namespace kestrion;
using namespace kestrion::uitest;

namespace {

// Lists the details windows that are top-level and visible, in no fixed order. This is why the
// test below picks each one by title.
std::vector<ui::TfrmDetails*> OpenDetails() {
  std::vector<ui::TfrmDetails*> found;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<ui::TfrmDetails*>(w); d && d->isVisible()) found.push_back(d);
  return found;
}

// Which characters of the memo are bold, as a string of '1' and '0' per block.
QString BoldMap(QTextEdit* memo) {
  // Blocks are separated by `|`, one block per line of the memo.
  QString map;
  for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
    if (!map.isEmpty()) map += '|';
    QTextCursor c(b);
    // A block's length includes its separator, so the loop stops one short. The cursor is set
    // after each character because `charFormat` returns the format of the character before the
    // cursor.
    for (int i = 0; i < b.length() - 1; ++i) {
      c.setPosition(b.position() + i + 1);
      map += c.charFormat().fontWeight() == QFont::Bold ? '1' : '0';
    }
  }
  return map;
}

// An object whose event handler raises.
class Faulty : public QObject {
 protected:
  // Raises from inside event delivery, so only a catch around delivery can show it.
  void customEvent(QEvent*) override { throw Error("handler failed"); }
};

// A widget whose painting raises while `fail` is set.
class FaultyPainter : public QWidget {
 public:
  bool fail = true;

 protected:
  void paintEvent(QPaintEvent*) override {
    // The lambda raises only while `fail` is set. `GuardedPaint` is given the widget along with
    // the painting code.
    ui::GuardedPaint(this, [this] {
      if (fail) throw Error("cannot draw");
    });
  }
};

}  // namespace

class SharedServicesTest : public QObject {
  Q_OBJECT
 private slots:
  void detailsWindowsShowBoldLabelsAndCloseIndependently() {
    BoxRecorder boxes;
    Shell shell({"VERDATA.MUL"}, {});
    shell.Show();
    auto& services = shell.window->Shell();
    // The number after each line is how many leading characters are bold. "Name: ab" with 5 gives
    // `11111000`. A count past the end, such as 99 on the five characters of "Id: 7", makes the
    // whole line bold, and 0 makes none bold.
    services.ShowDetails({"Details for Sound", {{"Name: ab", 5}, {"Id: 7", 99}, {"plain", 0}}});
    services.ShowDetails({"Details for a Static", {{"Xy: 1", 3}}});
    auto open = OpenDetails();
    QCOMPARE(open.size(), size_t(2));
    ui::TfrmDetails* sound = open[0]->windowTitle() == "Details for Sound" ? open[0] : open[1];
    ui::TfrmDetails* other = sound == open[0] ? open[1] : open[0];
    QCOMPARE(sound->Memo()->toPlainText(), QString("Name: ab\nId: 7\nplain"));
    QCOMPARE(BoldMap(sound->Memo()), QString("11111000|11111|00000"));
    // The cursor is placed at the start of the text.
    QCOMPARE(sound->Memo()->textCursor().position(), 0);
    QVERIFY(sound->Memo()->isReadOnly());

    // The window deletes itself later on close. Delivering the pending deferred deletions must
    // clear the `QPointer` and leave the other window open.
    QPointer<ui::TfrmDetails> closed(sound);
    sound->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(closed.isNull());
    QVERIFY(other->isVisible());
    QCOMPARE(other->windowTitle(), QString("Details for a Static"));
    other->close();
  }

  void confirmOverwriteAsksOnlyForExistingFiles() {
    BoxRecorder boxes;
    // Only `old.bmp` exists on disk.
    Shell shell({"VERDATA.MUL"}, {"old.bmp"});
    shell.Show();
    auto& services = shell.window->Shell();
    // For a file that does not exist, the answer is yes without asking.
    QVERIFY(services.ConfirmOverwrite(shell.dir.File("new.bmp")));
    QVERIFY(boxes.boxes.empty());
    boxes.answer = false;
    // For an existing file, a Confirm question is raised and its answer is returned.
    QVERIFY(!services.ConfirmOverwrite(shell.dir.File("old.bmp")));
    QCOMPARE(boxes.boxes.size(), size_t(1));
    QCOMPARE(boxes.boxes[0].caption, QString("Confirm"));
    QCOMPARE(boxes.boxes[0].kind, ui::BoxKind::Question);
    QCOMPARE(boxes.boxes[0].text, QString("Are you sure you want to overwrite the file %1?")
                                      .arg(QString::fromStdString(shell.dir.File("old.bmp"))));
    boxes.answer = true;
    QVERIFY(services.ConfirmOverwrite(shell.dir.File("old.bmp")));
  }

  void workPictureIsShownOverTheSameRows() {
    BoxRecorder boxes;
    Shell shell({"VERDATA.MUL"}, {});
    auto& services = shell.window->Shell();
    // Prepares a 3 x 2 picture filled with blue.
    services.PrepareWorkPicture(3, 2, RGB24(0, 0, 255));
    QImage image = ui::PictureImage(services.WorkPicture());
    QCOMPARE(image.size(), QSize(3, 2));
    QCOMPARE(image.format(), QImage::Format_RGB555);
    QCOMPARE(QColor(image.pixel(2, 1)), QColor(0, 0, 255));
    // The image was made before this write and still shows it, so `PictureImage` reads the
    // picture's own rows.
    services.WorkPicture().Row(0)[0] = 0x7C00;  // red, written into the picture's row
    QCOMPARE(QColor(image.pixel(0, 0)), QColor(255, 0, 0));
  }

  void errorsInHandlersAreShownAndTheProgramGoesOn() {
    BoxRecorder boxes;
    // `Guarded` returns false after showing the error, and true when nothing was raised. Any
    // `std::exception` is reported by its message, not only the program's `Error`.
    QVERIFY(!ui::Guarded(nullptr, [] { throw std::runtime_error("plain failure"); }));
    QVERIFY(ui::Guarded(nullptr, [] {}));
    Faulty faulty;
    QEvent event(QEvent::User);
    // The box for "handler failed" shows that the application catches exceptions raised during
    // event delivery.
    QCoreApplication::sendEvent(&faulty, &event);  // through the application's event delivery
    QCOMPARE(boxes.boxes.size(), size_t(2));
    QCOMPARE(boxes.boxes[0].text, QString("plain failure"));
    QCOMPARE(boxes.boxes[1].caption, QString("Error"));
    QCOMPARE(boxes.boxes[1].text, QString("handler failed"));
  }

  void paintErrorsAreShownAfterThePaintAndOnceWhileRepeated() {
    BoxRecorder boxes;
    FaultyPainter painter;
    painter.resize(20, 20);
    // The failure from a paint is kept and shown only after painting has finished, once events are
    // processed.
    painter.grab();
    QVERIFY(boxes.boxes.empty());  // never inside the paint
    painter.grab();
    QCoreApplication::processEvents();
    QCOMPARE(boxes.boxes.size(), size_t(1));
    QCOMPARE(boxes.boxes[0].text, QString("cannot draw"));
    // A repeat of the failure while the widget still cannot paint raises no second box.
    painter.grab();
    QCoreApplication::processEvents();
    QCOMPARE(boxes.boxes.size(), size_t(1));
    // Once it has painted again, a new failure is shown again.
    painter.fail = false;
    // A successful paint re-arms the report, so the next failure is shown again.
    painter.grab();
    painter.fail = true;
    painter.grab();
    QCoreApplication::processEvents();
    QCOMPARE(boxes.boxes.size(), size_t(2));
  }
};

// Passes the class and its name to `RegisterTest` at load time.
static RegisterTest<SharedServicesTest> reg("SharedServicesTest");

#include "shared_services_test.moc"
