// The export button with its wait and menu, the exports of the selected
// texture and of all textures, and the files they write as ImageMagick
// reads them.

#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <set>

#include "tests/texeditor/ui/export_fixture.h"

namespace tessary_test {
namespace {

namespace fs = std::filesystem;

// wall: opaque 0x336699 without alpha; tree: 0x204060 with alpha 0x80
// under the alpha name treea.
std::vector<txdtest::Native> wallAndTree() {
  return {texture("wall", false, 0xFF336699), texture("tree", true, 0x80204060)};
}

std::set<std::string> filesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// The pixel (x, y) of R, G, B, A bytes of a 4 x 4 picture.
std::vector<std::uint8_t> pixelAt(const std::vector<std::uint8_t>& rgba, int x, int y) {
  if (rgba.size() != 64) return {};
  const std::size_t at = static_cast<std::size_t>(4 * (4 * y + x));
  return {rgba.begin() + at, rgba.begin() + at + 4};
}

TEST_F(ExportTest, ExportButtonAndImportPresetTheNameOfTheView) {
  struct Case {
    int row, view;
    const char* exportName;
    const char* importName;
  };
  const Case cases[] = {
      {0, 0, "wall", "wall"},     {1, 0, "tree", "tree"},         {0, 1, "wall_A", "wall_A"},
      {1, 1, "treea", "treea.png"}, {0, 2, "wall_A", "wall_A"}, {1, 2, "treea", "treea.png"},
  };
  openDictionary(wallAndTree());
  for (const Case& c : cases) {
    list()->setCurrentRow(c.row);
    view(c.view);
    // The menu opens after the wait, below the button; its PNG item shows
    // the preset in the save dialog.
    QToolButton* button = find<QToolButton>("btn_export1");
    QMenu* menu = find<QMenu>("exportmenu");
    bool openAtOnce = true;
    QTimer::singleShot(0, [&] { openAtOnce = menu->isVisible(); });
    button->click();
    EXPECT_FALSE(openAtOnce);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(0, button->height())));
    dialogs_.answerSave(std::nullopt);
    chooseFromMenu("PNG1");
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(lastDialogName(), c.exportName) << c.row << " " << c.view;

    dialogs_.answerOpen(std::nullopt);
    click("btn_import1");
    EXPECT_EQ(lastDialogName(), c.importName) << c.row << " " << c.view;
  }
  EXPECT_FALSE(w_->filechanged());
}

TEST_F(ExportTest, SecondClickOrDoubleClickDuringTheWaitExportsAtOnce) {
  openDictionary(wallAndTree());
  QToolButton* button = find<QToolButton>("btn_export1");
  QMenu* menu = find<QMenu>("exportmenu");

  // A second click while the button waits writes a bitmap.
  dialogs_.answerSave(path("second.png"));
  QTimer::singleShot(0, [&] { button->click(); });
  button->click();
  EXPECT_FALSE(menu->isVisible());
  EXPECT_TRUE(fs::exists(path("second.bmp")));

  // The double click's second press arrives while the first click waits;
  // it writes a PNG and is no further click.
  dialogs_.answerSave(path("double.bmp"));
  QTimer::singleShot(0, [&] {
    const QPointF at = QPointF(button->rect().center());
    QMouseEvent press(QEvent::MouseButtonDblClick, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(button, &release);
  });
  button->click();
  EXPECT_FALSE(menu->isVisible());
  EXPECT_EQ(pictureInfo(path("double.png")), "4 4 8");
  EXPECT_FALSE(fs::exists(path("double.bmp")));

  // A menu closed without a choice leaves the button as it was: the next
  // click waits and opens the menu again.
  button->click();
  ASSERT_TRUE(menu->isVisible());
  menu->close();
  button->click();
  EXPECT_TRUE(menu->isVisible());
  menu->close();
}

TEST_F(ExportTest, ExportOfTheSelectedTextureTakesTheFormatsExtension) {
  openDictionary(wallAndTree());
  // Typed with another extension, the bitmap export still writes a .bmp;
  // the next export shows the name last chosen.
  dialogs_.answerSave(path("wall.tga"));
  trigger("Exportbmp1");
  EXPECT_FALSE(fs::exists(path("wall.tga")));
  EXPECT_EQ(pictureInfo(path("wall.bmp")), "4 4 8");
  std::vector<std::uint8_t> rgba = picturePixels(path("wall.bmp"));
  ASSERT_EQ(rgba.size(), 64u);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(pixelAt(rgba, i % 4, i / 4), (std::vector<std::uint8_t>{0x33, 0x66, 0x99, 0xFF})) << i;

  dialogs_.answerSave(path("wall"));
  trigger("TGA1");
  EXPECT_EQ(lastDialogName(), path("wall.tga"));
  EXPECT_EQ(pictureInfo(path("wall.tga")), "4 4 8");

  // The tree in the alpha view: the bitmap is its alpha in grey; mixed
  // view writes the colours, as the image view does.
  list()->setCurrentRow(1);
  const struct {
    int view;
    const char* file;
    std::vector<std::uint8_t> pixel;
  } bitmaps[] = {{1, "alpha.bmp", {0x80, 0x80, 0x80, 0xFF}},
                 {2, "mixed.bmp", {0x20, 0x40, 0x60, 0xFF}},
                 {0, "image.bmp", {0x20, 0x40, 0x60, 0xFF}}};
  for (const auto& b : bitmaps) {
    view(b.view);
    dialogs_.answerSave(path(b.file));
    trigger("BMP1");
    EXPECT_EQ(pixelAt(picturePixels(path(b.file)), 2, 1), b.pixel) << b.file;
  }
  EXPECT_EQ(bytesOf(path("mixed.bmp")), bytesOf(path("image.bmp")));

  // PNG and TGA carry the alpha with the colour.
  dialogs_.answerSave(path("tree.png"));
  trigger("PNG1");
  dialogs_.answerSave(path("tree.tga"));
  trigger("TGA1");
  for (const char* file : {"tree.png", "tree.tga"}) {
    EXPECT_EQ(pictureInfo(path(file)), "4 4 8") << file;
    EXPECT_EQ(pixelAt(picturePixels(path(file)), 1, 2), (std::vector<std::uint8_t>{0x20, 0x40, 0x60, 0x80})) << file;
  }
  EXPECT_FALSE(w_->filechanged());
}

TEST_F(ExportTest, ExportAllWritesBareNamesInTheChosenFolderOnly) {
  // Three textures of which one has alpha, and one whose names would leave
  // the folder.
  std::vector<txdtest::Native> natives = wallAndTree();
  natives.push_back(texture("road", false, 0xFF101010));
  txdtest::Native outside = texture("../x", true, 0xFF202020);
  outside.setAlpha("a/b");
  natives.push_back(outside);
  openDictionary(natives);
  const struct {
    const char* command;
    std::set<std::string> files;
  } cases[] = {
      {"Exportalltexturestobmps1", {"wall.bmp", "tree.bmp", "treea.bmp", "road.bmp"}},
      {"exporttotgas1", {"wall.tga", "tree.tga", "road.tga"}},
      {"Exportalltexturestopngimages1", {"wall.png", "tree.png", "road.png"}},
  };
  for (const auto& c : cases) {
    const std::string folder = path(std::string("out-") + c.command);
    fs::create_directory(folder);
    dialogs_.answerFolder(folder);
    trigger(c.command);
    EXPECT_EQ(filesIn(folder), c.files) << c.command;
    EXPECT_TRUE(dialogs_.messages().empty());
  }
  EXPECT_EQ(filesIn(dir_.path().toStdString()).count("x.bmp"), 0u);
  const std::string bmps = path("out-Exportalltexturestobmps1");
  EXPECT_EQ(pixelAt(picturePixels(bmps + "/treea.bmp"), 1, 1), (std::vector<std::uint8_t>{0x80, 0x80, 0x80, 0xFF}));
  EXPECT_EQ(pixelAt(picturePixels(bmps + "/tree.bmp"), 1, 1), (std::vector<std::uint8_t>{0x20, 0x40, 0x60, 0xFF}));
  EXPECT_EQ(pixelAt(picturePixels(path("out-Exportalltexturestopngimages1") + "/tree.png"), 3, 3),
            (std::vector<std::uint8_t>{0x20, 0x40, 0x60, 0x80}));

  // The dialog starts in the folder chosen last; cancelling writes nothing.
  dialogs_.answerFolder(std::nullopt);
  trigger("Exporttobmps1");
  EXPECT_EQ(dialogs_.shown().back().file.initialDir, path("out-Exportalltexturestopngimages1"));
  EXPECT_FALSE(w_->filechanged());
}

TEST_F(ExportTest, AlphaOfAnEmptyNameIsWrittenAsDotBmp) {
  openDictionary({texture("bare", true, 0x40102030)});
  // The alpha name as the properties window leaves it when it is cleared.
  w_->images()[0]->alphaname.clear();
  ASSERT_EQ(w_->images()[0]->hasalpha, 1);
  dialogs_.answerFolder(path(""));
  trigger("Exportalltexturestobmps1");
  EXPECT_EQ(pictureInfo(path(".bmp")), "4 4 8");
  EXPECT_EQ(pixelAt(picturePixels(path(".bmp")), 0, 0), (std::vector<std::uint8_t>{0x40, 0x40, 0x40, 0xFF}));
}

// Texture names are in the games' code page: export all writes them as UTF-8
// file names, a control character as '_', and says which names changed,
// each control character written escaped (a message box shows a raw one as
// nothing): also 0x81, which the code page leaves for a C1 control.
TEST_F(ExportTest, ExportAllWritesUtf8FileNamesAndReplacesControlCharacters) {
  openDictionary({texture("caf\xE9", false, 0xFF102030), texture("two\nlines", false, 0xFF102030),
                  texture("a\001b", false, 0xFF102030), texture("c\x81" "d", false, 0xFF102030)});
  const std::string folder = path("out");
  fs::create_directory(folder);
  dialogs_.answerFolder(folder);
  dialogs_.answer(dialogs::Button::Ok);
  trigger("Exportalltexturestotga1");
  EXPECT_EQ(filesIn(folder), (std::set<std::string>{"caf\xC3\xA9.tga", "two_lines.tga", "a_b.tga", "c_d.tga"}));
  EXPECT_EQ(dialogs_.messageTexts(),
            std::vector<std::string>{"Characters that a file name or texture name cannot hold were replaced by \"_\":\n"
                                     "\"two\\x0Alines\" became \"two_lines.tga\"\n"
                                     "\"a\\x01b\" became \"a_b.tga\"\n"
                                     "\"c\\x81d\" became \"c_d.tga\""});
}

}  // namespace
}  // namespace tessary_test
