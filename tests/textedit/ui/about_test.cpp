/*
 * Tests of the product version lookup, the JPEG decoder, and the About and About Translation
 * windows. GetProductVersion reads the record that version::programRecord returns, and a test
 * swaps that record with setProgramRecord and puts the real one back at the end. Each modal window
 * is handled by a zero-delay timer queued before the action is triggered. The timer's checks then
 * run inside the dialog's own event loop, and they close the dialog with a click so the trigger
 * can return.
 */
#include <QFile>
#include <QLabel>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "platform/version/version_info.h"
#include "tests/textedit/ui/settings_fixture.h"
#include "textedit/ui/jpeg_picture.h"
#include "textedit/ui/product_version.h"
#include "textedit/ui/tfrm_about.h"
#include "textedit/ui/tfrm_about_translation.h"

namespace settings_test {

TEST(ProductVersion, ComesFromTheFirstTranslationThatHasIt) {
  const version::Record* own = version::programRecord();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(quillet::GetProductVersion(), "1.2");
  EXPECT_EQ(version::queryValue(*own, "\\StringFileInfo\\040904E4\\FileVersion").value_or(std::vector<std::uint8_t>{}),
            (std::vector<std::uint8_t>{'1', '.', '2', '.', '6', '.', '1', '6', 0}));

  // The first translation has only FileVersion and the second has ProductVersion "2.5". Getting
  // "2.5" shows the lookup moves on to the next translation.
  version::Record two{{{0x0407, 0x04E4}, {0x040C, 0x04E4}},
                      {{{0x0407, 0x04E4}, {{"FileVersion", "9"}}}, {{0x040C, 0x04E4}, {{"ProductVersion", "2.5"}}}}};
  version::setProgramRecord(&two);
  EXPECT_EQ(quillet::GetProductVersion(), "2.5");
  // A record with no strings falls back to "1.1", and so does a null record.
  version::Record none{{{0x0409, 0x04E4}}, {}};
  version::setProgramRecord(&none);
  EXPECT_EQ(quillet::GetProductVersion(), "1.1");
  version::setProgramRecord(nullptr);
  EXPECT_EQ(quillet::GetProductVersion(), "1.1");
  // The real record is put back so that later tests see it.
  version::setProgramRecord(own);
}

TEST_F(SettingsTest, AboutShowsTheVersionAndTranslationWindowItsCredits) {
  auto& w = start();
  w.window->show();
  {
    quillet::TfrmAbout about(w.window);
    EXPECT_EQ(quillet_test::AboutBox(about).lblVersion->text(), "Version: 1.2");
  }
  // This runs once the modal translation window's event loop is running. It checks the title, size
  // and layout, then clicks OK to close the window.
  QTimer::singleShot(0, [] {
    for (QWidget* t : QApplication::topLevelWidgets()) {
      if (auto* a = qobject_cast<quillet::TfrmAboutTranslation*>(t)) {
        EXPECT_EQ(a->windowTitle(), "About Translation Modules");
        EXPECT_EQ(a->size(), QSize(312, 213));
        auto* authors = a->findChild<QGroupBox*>("grpAuthors");
        auto* ok = a->findChild<QPushButton*>("btnOK");
        // If a control is missing, reject still closes the dialog, so trigger returns instead of
        // waiting forever.
        if (!authors || !ok) {
          ADD_FAILURE() << "the translation window lacks its group box or OK button";
          a->reject();
          return;
        }
        EXPECT_EQ(authors->title(), "Translation Authors");
        EXPECT_EQ(authors->geometry(), QRect(8, 8, 297, 169));
        EXPECT_EQ(ok->geometry(), QRect(118, 184, 75, 25));
        EXPECT_EQ(ok->text(), "&OK");
        QTest::mouseClick(ok, Qt::LeftButton);
      }
    }
  });
  w.actAboutTranslation->trigger();
  // After trigger returns, no translation window is left among the top-level widgets.
  for (QWidget* t : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<quillet::TfrmAboutTranslation*>(t), nullptr);
}

TEST(JpegPicture, DecodesThePictureAndRefusesBrokenData) {
  QFile f(":/quilletedit/splash.jpg");
  quillet::TfrmAbout about;  // registers the picture
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray bytes = f.readAll();
  std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
  QImage image = quillet::DecodeJpeg(data);
  EXPECT_EQ(image.size(), QSize(300, 300));
  EXPECT_FALSE(quillet_test::AboutBox(about).imgSplash->pixmap().isNull());
  // The truncated prefixes are 0, 2 and 20 bytes long, plus half of the file.
  for (std::size_t cut : {std::size_t{0}, std::size_t{2}, std::size_t{20}, data.size() / 2}) {
    std::vector<std::uint8_t> part(data.begin(), data.begin() + static_cast<long>(cut));
    (void)quillet::DecodeJpeg(part);  // truncated: whatever it gives, no crash
  }
  std::vector<std::uint8_t> junk(500, 0x5a);
  // Five hundred copies of a single byte value are not a JPEG and decode to a null image.
  EXPECT_TRUE(quillet::DecodeJpeg(junk).isNull());
}

// A window in splash mode ignores clicks. The About box opened from the menu is centred on the
// main window's frame, hides its loading label, and closes when clicked.
TEST_F(SettingsTest, AboutBoxClosesOnAClickAndTheSplashDoesNot) {
  auto& w = start();
  w.window->show();
  {
    quillet::TfrmAbout splash;
    splash.SetSplash(true);
    splash.show();
    QTest::mouseClick(quillet_test::AboutBox(splash).lblVersion, Qt::LeftButton);
    // The splash is still visible after the click.
    EXPECT_TRUE(splash.isVisible());
  }
  bool centred = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* t : QApplication::topLevelWidgets()) {
      if (auto* a = qobject_cast<quillet::TfrmAbout*>(t); a && a->isVisible()) {
        // A difference of up to one pixel between the two centres is allowed.
        centred = a->geometry().center() == w.window->frameGeometry().center() ||
                  (a->geometry().center() - w.window->frameGeometry().center()).manhattanLength() <= 1;
        quillet_test::AboutBox box(*a);
        EXPECT_FALSE(box.lblLoading->isVisible());
        QTest::mouseClick(box.lblAuthor, Qt::LeftButton);
      }
    }
  });
  w.actHelpAbout->trigger();
  EXPECT_TRUE(centred);
  // Once closed, the About box is no longer a top-level widget.
  for (QWidget* t : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<quillet::TfrmAbout*>(t), nullptr);
}

}  // namespace settings_test
