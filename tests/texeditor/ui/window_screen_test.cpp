// The main window on the screen it opens on: whole inside the screen's free
// area with every part of it, also on a screen of 800 x 600, and the item
// height toggle never changing the window's size. CTest runs this on
// screens of several sizes (TESSARY_TEST_SCREEN names the one expected).

#include <QApplication>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include "tests/texeditor/ui/fixture.h"

namespace tessary_test {
namespace {

class ScreenTest : public WindowTest {
 protected:
  void startShown() {
    const std::string f = write("cars.txd", txdtest::dictionaryFile(txd::kVersionSanAndreas, 8,
                                                                    {nativeDxt1("carbody", 512, 512),
                                                                     native32("carwindows", 8, 8, true, 0x80102030)}));
    start({QString::fromStdString(f)});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w_->windowHandle()));
  }
  QRect freearea() { return w_->screen()->availableGeometry(); }
  // Lets the window's layouts settle as the event loop of a running program
  // would: a change of a part's least size travels up one layout at a time,
  // each step a posted event of its own.
  static void settle() {
    for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
  }
};

TEST_F(ScreenTest, TheWindowOpensWholeInsideTheScreensFreeArea) {
  startShown();
  const QString expected = qEnvironmentVariable("TESSARY_TEST_SCREEN");
  if (!expected.isEmpty()) {
    ASSERT_EQ(QStringLiteral("%1x%2").arg(w_->screen()->size().width()).arg(w_->screen()->size().height()), expected);
  }
  const QRect free = freearea();
  EXPECT_TRUE(free.contains(w_->frameGeometry())) << w_->frameGeometry().x() << "," << w_->frameGeometry().y() << " "
                                                  << w_->frameGeometry().width() << "x" << w_->frameGeometry().height();
  // Every part the user reaches, the game list and the IMG toggle at the
  // right edge among them, lies on the screen; the picture inside the view
  // scrolls and is left out.
  const QWidget* picture = find<QScrollArea>("ScrollBox1")->widget();
  int parts = 0;
  for (QWidget* part : w_->findChildren<QWidget*>()) {
    if (!part->isVisible() || part->isWindow() || part == picture) continue;
    if (part->objectName().isEmpty() || part->objectName().startsWith(QLatin1String("qt_"))) continue;
    const QRect place(part->mapToGlobal(QPoint(0, 0)), part->size());
    EXPECT_TRUE(free.contains(place)) << part->objectName().toStdString();
    ++parts;
  }
  EXPECT_GT(parts, 30);
  for (const char* name : {"gameid", "btn_imgpanl", "Image5", "ListBox1", "TxdList"}) EXPECT_TRUE(find<QWidget>(name)->isVisible()) << name;
  // Centred in the free area, as far as the window leaves room.
  EXPECT_LE(std::abs(w_->frameGeometry().center().x() - free.center().x()), 2);
}

// At the window's opening size and at its least size: the toggle to tall
// lines and back changes neither the window's size nor its least size.
TEST_F(ScreenTest, TheItemHeightToggleNeverChangesTheWindowsSize) {
  startShown();
  for (bool least : {false, true}) {
    SCOPED_TRACE(least ? "least size" : "opening size");
    if (least) {
      w_->resize(w_->minimumSize());
      settle();
    }
    const QSize size = w_->size();
    const QSize minimum = w_->minimumSize();
    for (int i = 0; i < 2; ++i) {
      click("lt");
      settle();
      EXPECT_EQ(w_->size(), size) << i;
      EXPECT_EQ(w_->minimumSize(), minimum) << i;
      // One whole line shows in either height.
      const QRect line = list()->visualItemRect(list()->item(0));
      EXPECT_GE(list()->viewport()->height(), line.height()) << i;
    }
  }
}

}  // namespace
}  // namespace tessary_test
