/*
 * Tests the geometry and scrolling of the selection bar, the button column on the main window.
 * Each test builds a bar of known size through `MakeBar` and checks button positions in pixels.
 * From these numbers, buttons are 64 pixels high and the scroll arrows 12. Each arrow is shown
 * only when the column can still move that way. A scroll step moves by one button, except that the
 * last step stops with the final button's bottom at the bar's bottom edge.
 */
#include <QTest>

#include "test_main.h"
#include "ui/selection_bar.h"

using kestrion::ui::TSelectionBar;
using kestrion::ui::TSelectionControl;

namespace {

// A bar whose client area is 72 - 4 wide and `clientHeight` high (border 2 each side).
std::unique_ptr<TSelectionBar> MakeBar(int clientHeight, int buttons) {
  // The bar is shown and laid out before buttons are added, so each button is placed against the
  // final client size.
  auto bar = std::make_unique<TSelectionBar>();
  bar->resize(72, clientHeight + 4);
  bar->show();
  QCoreApplication::processEvents();
  for (int i = 0; i < buttons; ++i) bar->AddControl();
  return bar;
}

// All positions are in bar client coordinates.
int Top(TSelectionBar& bar, int i) { return bar.Control(i)->y(); }
int Bottom(TSelectionBar& bar, int i) { return bar.Control(i)->y() + bar.Control(i)->height(); }
// `isHidden` reflects the bar's own show and hide decisions, whatever the state of the parent.
bool Shown(QWidget* w) { return !w->isHidden(); }

}  // namespace

class SelectionBarTest : public QObject {
  Q_OBJECT
 private slots:
  void tenButtonsScrollOneButtonAClick() {
    auto bar = MakeBar(300, 10);
    QCOMPARE(bar->ClientHeight(), 300);
    QVERIFY(Shown(bar->DownButton()));
    QVERIFY(!Shown(bar->UpButton()));

    // Click the real arrow: the second button comes to rest under the up arrow.
    QTest::mouseClick(bar->DownButton(), Qt::LeftButton, {}, QPoint(5, 5));
    // One click moves the column by one 64-pixel button. Button 1 then starts at y = 12, just
    // under the up arrow that has now appeared.
    QCOMPARE(Top(*bar, 1), 12);
    QVERIFY(Shown(bar->UpButton()));
    QCOMPARE(bar->UpButton()->y(), 0);
    // The down arrow sits on the bottom edge: 300 - 12 = 288.
    QCOMPARE(bar->DownButton()->y(), 300 - 12);

    int clicks = 1;
    while (Shown(bar->DownButton()) && clicks < 20) {
      bar->ScrollDown();
      ++clicks;
    }
    QCOMPARE(Bottom(*bar, 9), 300);  // the last step aligns the column's end
    // Ten buttons are 640 pixels against a 300-pixel client, so the end is reached in at most nine
    // steps. The loop limit of 20 only guards against a bar that never hides its arrow.
    QVERIFY(clicks <= 9);
    const int endTop = Top(*bar, 0);
    bar->ScrollDown();  // at the end nothing moves
    QCOMPARE(Top(*bar, 0), endTop);

    int ups = 0;
    while (Shown(bar->UpButton()) && ups < 20) {
      const int before = Top(*bar, 0);
      bar->ScrollUp();
      // Each upward step must move the column down.
      QVERIFY(Top(*bar, 0) > before);
      ++ups;
    }
    QCOMPARE(Top(*bar, 0), 0);
    QVERIFY(Shown(bar->DownButton()));
    bar->ScrollUp();  // first button at the top: nothing happens
    QCOMPARE(Top(*bar, 0), 0);
  }

  void columnThatFitsNeverScrolls() {
    auto bar = MakeBar(300, 3);
    QVERIFY(!Shown(bar->DownButton()));
    bar->ScrollDown();
    bar->ScrollUp();
    QCOMPARE(Top(*bar, 0), 0);
    // Three buttons are 192 pixels, which fits in 300, so no arrow shows. The third button stays
    // at 2 x 64 = 128.
    QCOMPARE(Top(*bar, 2), 128);
    QVERIFY(!Shown(bar->UpButton()));
  }

  void resizingMovesTheDownArrowAndDecidesItsVisibility() {
    auto bar = MakeBar(300, 4);  // 256 pixels of buttons
    QVERIFY(!Shown(bar->DownButton()));
    // A height of 204 leaves a client height of 200, less than the 256 pixels of buttons. The down
    // arrow must appear at 200 - 12 = 188.
    bar->resize(80, 204);
    QCoreApplication::processEvents();
    QVERIFY(Shown(bar->DownButton()));
    QCOMPARE(bar->DownButton()->y(), 200 - 12);
    // Buttons take the full client width, so 80 - 4 = 76.
    QCOMPARE(bar->Control(3)->width(), 76);
  }

  void clickNeedsTheReleaseInside() {
    auto bar = MakeBar(300, 2);
    TSelectionControl* button = bar->Control(0);
    int clicks = 0;
    button->onClick = [&](TSelectionControl*) { ++clicks; };

    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(button->State(), TSelectionControl::ButtonState::Pressed);
    // Releasing outside the button returns it to Up without a click.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 200));  // outside
    QCOMPARE(clicks, 0);
    QCOMPARE(button->State(), TSelectionControl::ButtonState::Up);

    // Any button's release inside clicks, the right one too.
    QTest::mouseClick(button, Qt::RightButton, {}, QPoint(10, 10));
    QCOMPARE(clicks, 1);
    QCOMPARE(button->State(), TSelectionControl::ButtonState::Up);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() - 1, button->height() - 1));
    QCOMPARE(clicks, 2);
  }

  void captionWithoutPictureIsCentredVertically() {
    auto bar = MakeBar(300, 1);
    TSelectionControl* button = bar->Control(0);
    button->SetCaption("Word");
    // -1 means the button has no picture.
    QCOMPARE(button->ImageIndex(), -1);
    // Ink: whatever differs from the background, inside the one-pixel edge.
    QImage image = button->grab().toImage();
    // The background is sampled just inside the one-pixel edge, and any other colour counts as
    // text.
    const QRgb background = image.pixel(2, 2);
    int first = -1, last = -1;
    for (int y = 2; y < image.height() - 2; ++y)
      for (int x = 2; x < image.width() - 2; ++x)
        if (image.pixel(x, y) != background) {
          if (first < 0) first = y;
          last = y;
        }
    // The text must not touch the top edge, and the middle of its rows must be within 4 pixels of
    // the button's half height.
    QVERIFY2(first > 2, qPrintable(QString("ink %1..%2").arg(first).arg(last)));
    const int middle = (first + last) / 2;
    QVERIFY2(qAbs(middle - button->height() / 2) <= 4, qPrintable(QString("ink %1..%2").arg(first).arg(last)));
  }

  void positionIsNeverNegative() {
    auto bar = MakeBar(300, 10);
    bar->SetPosition(-5);
    QCOMPARE(bar->Position(), 0);
    // The position is a pixel offset into the column, so 64 (one button height) brings button 1 to
    // the top.
    bar->SetPosition(64);
    QCOMPARE(Top(*bar, 1), 0);
    bar->SetPosition(0);
    QCOMPARE(Top(*bar, 0), 0);
  }
};

// Passes the class and its name to `RegisterTest` at load time.
static kestrion::uitest::RegisterTest<SelectionBarTest> reg("SelectionBarTest");

#include "selection_bar_test.moc"
