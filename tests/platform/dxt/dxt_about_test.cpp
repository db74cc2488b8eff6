// The version window that a program installs for about mode 0 opens and
// closes inside the call.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include "platform/dxt/about_window.h"
#include "platform/dxt/dxt.h"

TEST(DxtAbout, ModeZeroShowsTheVersionWindowUntilItIsClosed) {
  // Installs the window that mode 0 shows; without it, mode 0 returns at once.
  dxt::installAboutWindow();
  QString title, squish;
  // The zero timer fires inside the modal loop that dxt::about runs, so the dialog is already the
  // active modal widget here.
  QTimer::singleShot(0, [&] {
    auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(w);
    title = w->windowTitle();
    squish = w->findChild<QLabel*>("dxt_about_squish")->text();
    w->accept();
  });
  const char* text = "unset";
  dxt::about(&text, 0);
  EXPECT_EQ(title, "DXT Compression module");
  EXPECT_TRUE(squish.startsWith("Built on libsquish 1.")) << squish.toStdString();
  // Mode 0 only shows the window and leaves the text pointer as it was.
  EXPECT_STREQ(text, "unset");
}

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
