// Files dropped onto the main window as Qt delivers them from a file
// manager, File > UV Flip through the open dialog, and a first argument that
// looks like a switch but is none.

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/stream/file_io.h"
#include "tests/texeditor/dff/dff_builder.h"
#include "tests/texeditor/ui/cmdline_files.h"
#include "tests/texeditor/ui/fixture.h"
#include "texeditor/txd/txd_file.h"
#include "texeditor/ui/controls/zyn_dragdrop.h"

namespace fs = std::filesystem;
using namespace cmdline_test;
using tessary_test::native32;

namespace {

class DropTest : public tessary_test::WindowTest {
 protected:
  // Drags these files onto the texture list and drops them there.
  void drop(const std::vector<std::string>& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& f : files) urls.append(QUrl::fromLocalFile(QString::fromStdString(f)));
    data.setUrls(urls);
    QWidget* target = list()->viewport();
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    // The handler runs from the event loop once the drop is over.
    QCoreApplication::sendPostedEvents(w_->findChild<controls::TZyn_dragdrop*>("Zyn_dragdrop1"), QEvent::MetaCall);
  }

  std::string dictionary(const std::string& name = "d.txd") {
    return write(name, txdtest::dictionaryFile(txd::kVersionSanAndreas, 8,
                                               {native32("brick", 4, 4, true, 0x80102030),
                                                native32("wall", 4, 4, true, 0x80405060)}));
  }

  tessary::Twnd_tessary& opened() {
    tessary::Twnd_tessary& w = start();
    openThroughMenu(dictionary());
    return w;
  }

  static Bytes model(float v) {
    dfftest::GeometrySpec g;
    g.flags = 0x02 | 0x04;
    g.uvs = {{0, v}, {0x3F800000, v}};
    g.materials = {{{dfftest::text("wall")}}};
    return dfftest::build({dfftest::kStampVc, false, {{1, {}, {g}}}});
  }
};

TEST_F(DropTest, ADictionaryFirstOpensItAloneAndCountsAsChanged) {
  tessary::Twnd_tessary& w = start();
  const std::string d = dictionary();
  const std::string picture = write("stone.tga", tga32(4, 4, 0xFF00FF00u));
  drop({d, picture});
  ASSERT_EQ(w.imagecount(), 2);
  EXPECT_EQ(w.images()[0]->texturename, "brick");
  EXPECT_EQ(w.txdpath(), d);
  EXPECT_TRUE(w.filechanged());
  EXPECT_EQ(list()->count(), 2);
}

TEST_F(DropTest, AModelFirstIsFlippedOnceAndTheOtherFilesAreIgnored) {
  tessary::Twnd_tessary& w = opened();
  const std::string m = write("car.dff", model(0.25f));
  const std::string d2 = dictionary("other.txd");
  dialogs_.answer(dialogs::Button::Ok);
  drop({m, d2, m});
  EXPECT_EQ(bytesOf(m), model(0.75f));
  ASSERT_EQ(dialogs_.messageTexts().size(), 1u);
  EXPECT_EQ(dialogs_.messageTexts()[0].substr(0, 21), "Dff model UV flipped!");
  EXPECT_EQ(w.txdpath(), path("d.txd"));
  EXPECT_EQ(w.imagecount(), 2);
}

TEST_F(DropTest, AnArchiveFirstGoesToTheArchivePanelAndNothingElseIsImported) {
  tessary::Twnd_tessary& w = opened();
  // A VER2 archive of one entry: its directory (count, then offset and size
  // in 2048-byte sectors and a 24-byte name) and one sector of data.
  Bytes archive = {'V', 'E', 'R', '2', 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  const std::string name = "stone.txd";
  archive.insert(archive.end(), name.begin(), name.end());
  archive.resize(2 * 2048, 0);
  const std::string img = write("gta3.IMG", archive);
  const std::string picture = write("stone.tga", tga32(4, 4, 0xFF00FF00u));
  drop({img, picture});
  EXPECT_EQ(w.imagecount(), 2);
  EXPECT_EQ(bytesOf(img), archive);
  // The panel shows the archive's entry.
  auto* entries = w.findChild<QListWidget*>(QStringLiteral("ListBox1"));
  ASSERT_NE(entries, nullptr);
  ASSERT_EQ(entries->count(), 1);
  EXPECT_EQ(entries->item(0)->text(), QString::fromStdString(name));
  EXPECT_TRUE(w.findChild<QWidget*>(QStringLiteral("imgpanel"))->isVisibleTo(&w));
}

TEST_F(DropTest, PicturesGoIntoTexturesOfTheirNameInAnyCaseOthersAreAppended) {
  tessary::Twnd_tessary& w = opened();
  const std::string brick = write("BRICK.tga", tga32(8, 8, 0xFFFF0000u));
  const std::string stone = write("Stone.tga", tga32(4, 4, 0xFF00FF00u));
  const std::string notes = write("notes.txt", {1, 2, 3});
  drop({brick, stone, notes});
  ASSERT_EQ(w.imagecount(), 4);
  EXPECT_EQ(w.images()[0]->texturename, "brick");
  EXPECT_EQ(w.images()[0]->bitmap.width(), 8);
  EXPECT_EQ(pixel(*w.images()[0], 3, 3), 0xFFFF0000u);
  EXPECT_EQ(w.images()[2]->texturename, "Stone");
  EXPECT_EQ(w.images()[2]->alphaname, "Stonea");
  EXPECT_EQ(w.images()[2]->hasalpha, 1);
  EXPECT_EQ(pixel(*w.images()[2], 0, 0), 0xFF00FF00u);
  // A file no import takes stays a placeholder of its name.
  EXPECT_EQ(w.images()[3]->texturename, "notes");
  EXPECT_EQ(w.images()[3]->bitmap.width(), 32);
  EXPECT_EQ(list()->count(), 4);
  EXPECT_EQ(w.selectedindex(), 3);
  EXPECT_TRUE(w.filechanged());
}

TEST_F(DropTest, ABmpReplacesTheAlphaInTheAlphaViewAndTheColourInTheImageView) {
  tessary::Twnd_tessary& w = opened();
  const std::string grey = write("Wall.bmp", greyBmp(4, 4, 0x33));
  click("btn_view_alpha");
  drop({grey});
  ASSERT_EQ(w.imagecount(), 2);
  EXPECT_EQ(pixel(*w.images()[1], 2, 2), 0x33405060u);

  click("btn_view_image");
  drop({grey});
  EXPECT_EQ(pixel(*w.images()[1], 2, 2), 0x33333333u);
}

// A picture the reader refuses (a TGA cut short) is a failed import: the
// reader's own box, then one message naming every refused file; a texture of
// that name keeps its pixels and no placeholder is left for a new one.
TEST_F(DropTest, RefusedPicturesAreNamedAndAddNothing) {
  tessary::Twnd_tessary& w = opened();
  Bytes cut = tga32(4, 4, 0xFFFF0000u);
  cut.resize(30);  // the header and three pixels
  const std::string wall = write("wall.tga", cut);
  const std::string glass = write("glass.tga", cut);
  const std::string stone = write("stone.tga", tga32(4, 4, 0xFF00FF00u));
  const std::uint32_t before = pixel(*w.images()[1], 0, 0);
  for (int i = 0; i < 3; ++i) dialogs_.answer(dialogs::Button::Ok);
  drop({wall, glass, stone});
  ASSERT_EQ(w.imagecount(), 3);
  EXPECT_EQ(w.images()[1]->texturename, "wall");
  EXPECT_EQ(pixel(*w.images()[1], 0, 0), before);
  EXPECT_EQ(w.images()[2]->texturename, "stone");
  EXPECT_EQ(pixel(*w.images()[2], 0, 0), 0xFF00FF00u);
  EXPECT_EQ(list()->count(), 3);
  const auto texts = dialogs_.messageTexts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(dialogs_.messages()[0].caption, "TGA File Error");
  EXPECT_EQ(texts[2], "These pictures could not be imported; nothing was added or changed for them: " + wall + ", " + glass);
}

// Scripted dialogs that also note, at each box, what the texture list shows
// behind it.
class WatchingDialogs : public dialogs::ScriptedDialogs {
 public:
  std::function<void()> onMessage;
  dialogs::Button message(const dialogs::Message& m) override {
    if (onMessage) onMessage();
    return ScriptedDialogs::message(m);
  }
};

// While the box of a refused picture is up, the list shows nothing of it: no
// line for a new texture is listed (nor selected) before its picture is in.
TEST_F(DropTest, NothingOfARefusedPictureShowsWhileItsBoxIsUp) {
  tessary::Twnd_tessary& w = opened();
  Bytes cut = tga32(4, 4, 0xFFFF0000u);
  cut.resize(30);
  const std::string glass = write("glass.tga", cut);
  WatchingDialogs watching;
  std::vector<std::pair<int, int>> behind;  // textures and lines at each box
  watching.onMessage = [&] { behind.emplace_back(w.imagecount(), list()->count()); };
  for (int i = 0; i < 2; ++i) watching.answer(dialogs::Button::Ok);
  {
    const dialogs::ScriptedDialogs::Installed installed(watching);
    drop({glass});
  }
  EXPECT_EQ(watching.messageTexts().size(), 2u);
  EXPECT_EQ(behind, (std::vector<std::pair<int, int>>{{2, 2}, {2, 2}}));
  EXPECT_EQ(list()->count(), 2);
}

// A dropped file's name (UTF-8) becomes a texture name in the games' code
// page; what the code page cannot hold becomes '_', and the message says so.
// The name found for an import is compared in the code page too.
TEST_F(DropTest, FileNamesBecomeTextureNamesInTheCodePage) {
  tessary::Twnd_tessary& w = opened();
  w.images()[0]->texturename = "caf\xE9";
  const std::string cafe = write("Caf\xC3\xA9.tga", tga32(4, 4, 0xFF00FF00u));       // into caf\xE9
  const std::string euro = write("\xE2\x82\xAC" "5.tga", tga32(4, 4, 0xFF0000FFu));  // new: \x80 "5"
  const std::string lodz = write("\xC5\x82odz.tga", tga32(4, 4, 0xFFFF0000u));        // new: "_odz"
  dialogs_.answer(dialogs::Button::Ok);
  drop({cafe, euro, lodz});
  ASSERT_EQ(w.imagecount(), 4);
  EXPECT_EQ(pixel(*w.images()[0], 0, 0), 0xFF00FF00u);
  EXPECT_EQ(w.images()[2]->texturename, "\x80" "5");
  EXPECT_EQ(w.images()[2]->alphaname, "\x80" "5a");
  EXPECT_EQ(w.images()[3]->texturename, "_odz");
  EXPECT_EQ(dialogs_.messageTexts(),
            std::vector<std::string>{"Characters that a file name or texture name cannot hold were replaced by \"_\":\n"
                                     "\"\xC5\x82odz\" became \"_odz\""});
}

TEST_F(DropTest, ADropAtTheLimitAddsNothingMoreAndSaysSo) {
  std::vector<txdtest::Native> natives;
  for (int i = 0; i < txd::kMaxTextures - 1; ++i) natives.push_back(native32("t" + std::to_string(i), 4, 4, false, 1));
  const std::string d = write("full.txd", txdtest::dictionaryFile(txd::kVersionSanAndreas, 8, natives));
  tessary::Twnd_tessary& w = start();
  openThroughMenu(d);
  const std::string a = write("a.tga", tga32(4, 4, 2));
  const std::string b = write("b.tga", tga32(4, 4, 3));
  const std::string again = write("T5.tga", tga32(4, 4, 0xFF00FF00u));
  dialogs_.answer(dialogs::Button::Ok);
  drop({a, b, again});
  EXPECT_EQ(w.imagecount(), txd::kMaxTextures);
  EXPECT_EQ(w.images().back()->texturename, "a");
  // A picture for a texture that is there still comes in.
  EXPECT_EQ(pixel(*w.images()[5], 0, 0) & 0xFFFFFFu, 0x00FF00u);
  ASSERT_EQ(dialogs_.messageTexts().size(), 1u);
  EXPECT_NE(dialogs_.messageTexts()[0].find("2048"), std::string::npos);
  EXPECT_NE(dialogs_.messageTexts()[0].find(" 1 "), std::string::npos);
}

TEST_F(DropTest, UvFlipFlipsTheModelChosenInTheOpenDialog) {
  start();
  const std::string m = write("car.dff", model(0.0f));
  dialogs_.answerOpen(std::nullopt);
  trigger("UVFlip1");
  EXPECT_EQ(bytesOf(m), model(0.0f));

  dialogs_.answerOpen(std::vector<std::string>{m});
  dialogs_.answer(dialogs::Button::Ok);
  trigger("UVFlip1");
  EXPECT_EQ(bytesOf(m), model(1.0f));
  ASSERT_EQ(dialogs_.shown().size(), 3u);
  EXPECT_EQ(dialogs_.shown()[1].file.filter, "Dff model files|*.dff");
}

TEST_F(DropTest, AFirstArgumentThatIsNoSwitchIsAFileToOpen) {
  const std::string d = dictionary();
  // Not a switch and no file: nothing opens, nothing is written.
  tessary::Twnd_tessary& w = start({"/settovc2", QString::fromStdString(d)});
  EXPECT_EQ(w.imagecount(), 0);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(txdtest::dictionaryFile(txd::kVersionSanAndreas, 8, {native32("brick", 4, 4, true, 0x80102030),
                                                                  native32("wall", 4, 4, true, 0x80405060)}),
            bytesOf(d));
  // A dictionary as the first argument opens.
  tessary::Twnd_tessary& again = start({QString::fromStdString(d)});
  EXPECT_EQ(again.imagecount(), 2);
  EXPECT_FALSE(again.filechanged());
}

}  // namespace
