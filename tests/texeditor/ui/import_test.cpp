// The import into the selected texture: which file it takes for the name
// chosen, the placeholder renaming, and the dictionary as saved afterwards.
// The pictures come from ImageMagick, a writer that shares no code with ours.

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "platform/dialogs/qt_dialogs.h"
#include "tests/texeditor/ui/export_fixture.h"

namespace tessary_test {
namespace {

namespace fs = std::filesystem;

// The B, G, R, A of the saved texture's pixel (1, 1).
std::uint32_t pixelOf(const txd::Ttxdimagepack& t) { return t.bitmap.rawPixel(1, 1); }

TEST_F(ExportTest, ImportTakesTheChosenNameThenPngBmpAndTga) {
  // Each candidate file has its own colour, so the pixels tell which one the
  // import read.
  const struct {
    const char* typed;
    std::vector<const char*> present;
    std::uint32_t colour;  // as the texture holds it: R << 16 | G << 8 | B
  } cases[] = {
      {"wall", {"wall.tga"}, 0xCC0000},
      {"wall", {"wall.bmp", "wall.tga"}, 0x00BB00},
      {"wall", {"wall.png", "wall.bmp", "wall.tga"}, 0x0000AA},
      {"wall.bmp", {"wall.bmp", "wall.png"}, 0x00BB00},
      {"wall.jpg", {"wall.jpg", "wall.tga"}, 0x336699},  // another type: no pixels change
  };
  for (const auto& c : cases) {
    fs::remove_all(path("pics"));
    fs::create_directory(path("pics"));
    for (const char* file : c.present) {
      const std::string ext = fs::path(file).extension().string();
      const char* colour = ext == ".png" ? "#0000AA" : ext == ".bmp" ? "#00BB00" : "#CC0000";
      if (ext == ".jpg")
        write("pics/wall.jpg", {'n', 'o', 't'});
      else
        makePicture(path("pics/") + file, colour);
    }
    openDictionary({texture("wall", false, 0xFF336699)});
    dialogs_.answerOpen(std::vector<std::string>{path("pics/") + c.typed});
    click("btn_import1");
    EXPECT_TRUE(w_->filechanged()) << c.typed;
    const auto saved = savedTextures();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(pixelOf(*saved[0]) & 0xFFFFFF, c.colour) << c.typed << " " << c.present.size();
    EXPECT_EQ(saved[0]->texturename, "wall");
  }
}

TEST_F(ExportTest, ImportOfANameWithNoFileChangesNothing) {
  fs::create_directories(path("pics/wall"));  // a folder is no file to import
  openDictionary({texture("wall", false, 0xFF336699)});
  dialogs_.answerOpen(std::vector<std::string>{path("pics/wall")});
  dialogs_.answer(dialogs::Button::Ok);
  click("btn_import1");
  EXPECT_EQ(dialogs_.messageTexts(), std::vector<std::string>{"file doesn't exist!"});
  EXPECT_FALSE(w_->filechanged());
  EXPECT_EQ(pixelOf(*w_->images()[0]), 0xFF336699u);
}

TEST_F(ExportTest, ImportIntoAPlaceholderNamesItAfterTheFile) {
  makePicture(path("brick_wall.bmp"), "#102030");
  const struct {
    const char* name;
    bool alpha;
    const char* texturename;
    const char* alphaname;
  } cases[] = {
      {"32 bit image", true, "brick_wall", "brick_walla"},
      {"16 bit image", false, "brick_wall", ""},
      {"8 bit image", true, "brick_wall", "brick_walla"},
      {"32 Bit Image", true, "32 Bit Image", "32 Bit Imagea"},  // case counts
      {"32 bit images", false, "32 bit images", ""},
  };
  for (const auto& c : cases) {
    openDictionary({texture(c.name, c.alpha, 0x80336699)});
    dialogs_.answerOpen(std::vector<std::string>{path("brick_wall.bmp")});
    click("btn_import1");
    EXPECT_EQ(w_->images()[0]->texturename, c.texturename);
    const auto saved = savedTextures();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->texturename, c.texturename) << c.name;
    EXPECT_EQ(saved[0]->alphaname, c.alphaname) << c.name;
    // The colour is the file's; the alpha stays.
    EXPECT_EQ(pixelOf(*saved[0]) & 0xFFFFFF, 0x102030u) << c.name;
    if (c.alpha) {
      EXPECT_EQ(pixelOf(*saved[0]) >> 24, 0x80u) << c.name;
    }
  }
}

TEST_F(ExportTest, BitmapImportedInTheAlphaViewIsTheAlpha) {
  makePicture(path("mask.bmp"), "#404040");
  openDictionary({texture("tree", true, 0x80204060)});
  view(1);
  dialogs_.answerOpen(std::vector<std::string>{path("mask.bmp")});
  click("btn_import1");
  const auto saved = savedTextures();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(pixelOf(*saved[0]), 0x40204060u);
  // The same row stays selected and shown.
  EXPECT_EQ(w_->selectedindex(), 0);
}

// The import through Qt's own dialog, as a user meets it: the alpha view's
// preset (a file that does not exist) leaves Open enabled, a typed name
// without its extension is resolved by the command, and a name no file has
// gets the command's own message rather than Qt's.
TEST_F(ExportTest, RealImportDialogLetsTheCommandResolveTheName) {
  fs::create_directory(path("pics"));
  makePicture(path("pics/wall.tga"), "#CC0000");
  openDictionary({texture("wall", true, 0x80336699)});
  view(1);
  dialogs::QtDialogs real;
  dialogs::setCurrent(&real);
  // Types `name` into the open dialog, in the pictures' folder, and presses
  // Enter; `openEnabled` tells whether Open was enabled for the preset.
  auto typeInDialog = [&](const QString& name, bool* openEnabled, QString* preset) {
    QTimer::singleShot(0, [&, name, openEnabled, preset] {
      auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(fd, nullptr);
      auto* edit = fd->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(edit, nullptr);
      *preset = edit->text();
      *openEnabled = fd->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open)->isEnabled();
      fd->setDirectory(QString::fromStdString(path("pics")));
      edit->selectAll();
      QTest::keyClicks(edit, name);
      QTest::keyClick(edit, Qt::Key_Return);
    });
  };
  bool openEnabled = false;
  QString preset;
  typeInDialog("wall", &openEnabled, &preset);
  click("btn_import1");
  EXPECT_EQ(preset, "walla.png");
  EXPECT_TRUE(openEnabled);
  EXPECT_EQ(pixelOf(*w_->images()[0]) & 0xFFFFFF, 0xCC0000u);
  EXPECT_TRUE(w_->filechanged());

  QString message;
  typeInDialog("nothing", &openEnabled, &preset);
  QTimer* watch = new QTimer(w_.get());
  QObject::connect(watch, &QTimer::timeout, [&message, watch] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    watch->stop();
    message = box->text();
    box->button(QMessageBox::Ok)->click();
  });
  watch->start(0);
  click("btn_import1");
  delete watch;
  dialogs::setCurrent(&dialogs_);
  EXPECT_EQ(message, "file doesn't exist!");
}

}  // namespace
}  // namespace tessary_test
