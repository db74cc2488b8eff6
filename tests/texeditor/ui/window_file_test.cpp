// Open and save of dictionaries through the window: files other writers
// made, the game combo, the save prompt on closing and opening, failed and
// refused saves, and dictionaries that could not be read whole.

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QTest>
#include <QToolButton>
#include <sys/stat.h>

#include <filesystem>

#include "platform/stream/memory_stream.h"
#include "tests/support/test_helpers.h"
#include "tests/texeditor/txd/real_dictionary_files.h"
#include "tests/texeditor/ui/fixture.h"
#include "texeditor/txd/texture_native.h"

namespace tessary_test {
namespace {

using dialogs::Button;
namespace fs = std::filesystem;

const char* const kChanged = "File has changed, save?";

std::vector<std::uint8_t> gta3Single() {
  return txdtest::dictionaryFile(txd::kVersionGTA3, 0, {native32("wall", 32, 32, false, 0xFF336699)});
}

class FileTest : public WindowTest {
 protected:
  QComboBox* combo() { return find<QComboBox>("gameid"); }
  // Picks a game in the combo as the user does, with the keyboard.
  void chooseGame(int index) {
    combo()->setFocus();
    while (combo()->currentIndex() < index) QTest::keyClick(combo(), Qt::Key_Down);
    while (combo()->currentIndex() > index) QTest::keyClick(combo(), Qt::Key_Up);
  }
};

TEST_F(FileTest, GTA3DictionaryOfOneTextureOpensAndSavesByteForByte) {
  const std::vector<std::uint8_t> original = gta3Single();
  ASSERT_EQ(original.size(), 4264u);
  std::string f = write("wall.txd", original);
  start();
  openThroughMenu(f);
  EXPECT_EQ(w_->windowTitle(), "Tessary: wall.txd");
  ASSERT_EQ(list()->count(), 1);
  EXPECT_EQ(combo()->currentText(), "GTA3");
  EXPECT_TRUE(combo()->isEnabled());
  trigger("Savetxd1");
  const std::vector<std::uint8_t> saved = bytesOf(f);
  EXPECT_EQ(saved, original);
  EXPECT_EQ(stream::loadU32(saved.data() + 4), 4252u);
  EXPECT_EQ(stream::loadU32(saved.data() + 8), txd::kVersionGTA3);
  EXPECT_EQ(stream::loadU32(saved.data() + 20), txd::kVersionGTA3);
  EXPECT_EQ(stream::loadU16(saved.data() + 24), 1);
  EXPECT_EQ(stream::loadU16(saved.data() + 26), 0);
  // Opening marked nothing changed: closing asks nothing.
  EXPECT_TRUE(closeWindow());
}

TEST_F(FileTest, RealDictionariesSaveAsTheyWereRead) {
  start();
  for (const txdtest::RealDictionary& d :
       {txdtest::consoleViceCity(), txdtest::sanAndreasFormats(), txdtest::xboxHud()}) {
    SCOPED_TRACE(d.what);
    const std::vector<std::uint8_t> original = d.file();
    const std::string f = write("real.txd", original);
    openThroughMenu(f);
    ASSERT_EQ(list()->count(), static_cast<int>(d.natives.size()));
    trigger("Savetxd1");
    EXPECT_EQ(bytesOf(f), original);

    // A texture moved down: every native is the one stored, in the new order.
    list()->setCurrentRow(0);
    click("btn_down");
    trigger("Savetxd1");
    auto moved = txdtest::nativeChunks(original);
    std::swap(moved[0], moved[1]);
    EXPECT_EQ(txdtest::nativeChunks(bytesOf(f)), moved);
    click("btn_up");
    trigger("Savetxd1");
    EXPECT_EQ(bytesOf(f), original);

    // To another game and back with the game choice: the file as it was.
    if (d.version != txdtest::kXboxHudVersion) {
      const int own = combo()->currentIndex();
      chooseGame(own == 1 ? 2 : 1);
      chooseGame(own);
      EXPECT_TRUE(w_->filechanged());
      trigger("Savetxd1");
      EXPECT_EQ(bytesOf(f), original);
    }
  }
}

TEST_F(FileTest, ComboChangeMarksTheFileAndSetsTheTarget) {
  std::string f = write("wall.txd", gta3Single());
  start({QString::fromStdString(f)});
  chooseGame(2);
  EXPECT_EQ(combo()->currentText(), "SAN ANDREAS");
  EXPECT_TRUE(w_->filechanged());
  click("btn_save");
  const std::vector<std::uint8_t> saved = bytesOf(f);
  EXPECT_EQ(stream::loadU32(saved.data() + 8), txd::kVersionSanAndreas);
  EXPECT_EQ(stream::loadU16(saved.data() + 26), 2);
  EXPECT_EQ(stream::loadU32(saved.data() + 16 + 36), 9u);  // TXDVersion of the texture
  EXPECT_FALSE(w_->filechanged());
  dialogs_.answer(Button::Ok);
  click("BitBtn1");
  EXPECT_EQ(dialogs_.messageTexts().back(), "Renderware 3.15.15 - binary: 63 library: 6147");
}

TEST_F(FileTest, OpensByExtensionAndVersionWord) {
  struct Case {
    const char* file;
    std::uint32_t version;
    const char* item;  // selected combo item; nullptr: the file is not opened
  } cases[] = {
      {"caps.TXD", txd::kVersionGTAVC, "GTAVC"},
      {"xbox.txd", txd::kVersionVCXbox, "VC XBOX"},
      {"other.txd", 0x1234FFFF, "SAN ANDREAS"},
      {"wrong.dff", txd::kVersionGTA3, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string f = write(c.file, txdtest::dictionaryFile(c.version, 0, {native32("wall", 8, 8, false, 0)}));
    start();
    openThroughMenu(f);
    if (!c.item) {
      EXPECT_EQ(list()->count(), 0);
      EXPECT_EQ(w_->windowTitle(), "Tessary");
      EXPECT_FALSE(combo()->isEnabled());
      continue;
    }
    EXPECT_EQ(list()->count(), 1);
    EXPECT_EQ(combo()->currentText(), c.item);
    EXPECT_FALSE(w_->filechanged());
  }
}

TEST_F(FileTest, UnknownVersionWordIsKeptOnSave) {
  std::string f = write("other.txd", txdtest::dictionaryFile(0x1234FFFF, 0, {native32("wall", 8, 8, false, 0)}));
  start({QString::fromStdString(f)});
  trigger("Savetxd1");
  EXPECT_EQ(stream::loadU32(bytesOf(f).data() + 8), 0x1234FFFFu);
}

TEST_F(FileTest, EmptyDictionaryOpensAndSavesAsFortyBytes) {
  std::string f = write("empty.txd", txdtest::dictionaryFile(txd::kVersionSanAndreas, 2, {}));
  ASSERT_EQ(bytesOf(f).size(), 40u);
  start();
  openThroughMenu(f, {Button::Ok});
  EXPECT_EQ(dialogs_.messageTexts(), std::vector<std::string>{"no images inside."});
  EXPECT_EQ(list()->count(), 0);
  EXPECT_TRUE(find<QToolButton>("btn_save")->isEnabled());
  std::string copy = path("copy.txd");
  dialogs_.answerSave(copy);
  trigger("SaveTXDas1");
  EXPECT_EQ(bytesOf(copy), bytesOf(f));
}

TEST_F(FileTest, TooManyTexturesAreRefusedAndTheOpenDictionaryStays) {
  std::string keep = write("keep.txd", gta3Single());
  std::vector<std::uint8_t> big = gta3Single();
  stream::storeU16(big.data() + 24, 2049);
  std::string f = write("big.txd", big);
  start({QString::fromStdString(keep)});
  openThroughMenu(f, {Button::Ok});
  ASSERT_EQ(dialogs_.shown().size(), 2u);
  EXPECT_NE(dialogs_.messageTexts().back().find("2048"), std::string::npos);
  EXPECT_EQ(list()->count(), 1);
  EXPECT_EQ(w_->txdpath(), keep);
  EXPECT_EQ(w_->windowTitle(), "Tessary: keep.txd");
  EXPECT_EQ(bytesOf(f), big);
}

// A named pipe or a link to a device is no dictionary: the open says so
// at once (without waiting on the pipe) and keeps the open dictionary; a save
// over one is refused and leaves it as it was; a save through a dangling link
// makes the file the link names.
TEST_F(FileTest, FilesThatAreNotDictionariesAreRefusedWithTheirName) {
  std::string keep = write("keep.txd", gta3Single());
  const std::string pipe = path("pipe.txd"), zero = path("zero.txd"), dangling = path("dangling.txd");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", zero);
  fs::create_symlink("made.txd", dangling);
  start({QString::fromStdString(keep)});
  {
    const test_helpers::TimeLimit limit(30);
    for (const std::string& odd : {pipe, zero}) {
      openThroughMenu(odd, {Button::Ok});
      EXPECT_EQ(dialogs_.messageTexts().back(), "Cannot open file \"" + odd + "\". Not a regular file");
      EXPECT_EQ(w_->txdpath(), keep);
      EXPECT_EQ(list()->count(), 1);
    }
    dialogs_.answerSave(pipe);
    dialogs_.answer(Button::Ok);
    trigger("SaveTXDas1");
  }
  EXPECT_EQ(dialogs_.messageTexts().back(), "Cannot create file \"" + pipe + "\". Not a regular file");
  EXPECT_TRUE(fs::is_fifo(pipe));
  dialogs_.answerSave(dangling);
  trigger("SaveTXDas1");
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(bytesOf(path("made.txd")), gta3Single());
  EXPECT_TRUE(closeWindow());
}

// The first argument names a folder, a named pipe, a device or a socket: the
// window says what it is, as a read of it would, and opens nothing; a name
// that names nothing opens nothing without a word.
TEST_F(FileTest, CommandLineArgumentsThatAreNoFilesAreNamedForWhatTheyAre) {
  const std::string folder = path("maps.txd"), pipe = path("pipe.txd"), socket = path("sock.txd");
  fs::create_directory(folder);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const tessary_test::BoundSocket bound(socket);
  ASSERT_TRUE(bound.bound());
  const std::pair<std::string, const char*> cases[] = {{folder, "Is a directory"},
                                                       {pipe, "Not a regular file"},
                                                       {"/dev/null", "Not a regular file"},
                                                       {socket, "Not a regular file"},
                                                       {path("missing.txd"), nullptr}};
  const test_helpers::TimeLimit limit(30);
  for (const auto& [argument, reason] : cases) {
    SCOPED_TRACE(argument);
    dialogs_.clear();
    if (reason) dialogs_.answer(Button::Ok);
    start({QString::fromStdString(argument)});
    if (reason) {
      EXPECT_EQ(dialogs_.messageTexts(), std::vector<std::string>{"Cannot open file \"" + argument + "\". " + reason});
    } else {
      EXPECT_TRUE(dialogs_.messageTexts().empty());
    }
    EXPECT_EQ(list()->count(), 0);
    EXPECT_EQ(w_->txdpath(), "");
  }
}

// Every answer to the prompt on closing, and a Yes whose save fails.
TEST_F(FileTest, ClosePromptKeepsChangesUnlessSavedOrDropped) {
  struct Case {
    const char* name;
    std::vector<Button> answers;  // the prompt, then an OK for each error box
    bool failingSave;
    std::optional<std::string> saveAs;  // the answer to Save as, when it is shown
    bool closes;
    bool written;
  } cases[] = {
      {"cancel", {Button::Cancel}, false, std::nullopt, false, false},
      {"no", {Button::No}, false, std::nullopt, true, false},
      {"yes", {Button::Yes}, false, std::nullopt, true, true},
      {"yes, save fails, save as cancelled", {Button::Yes, Button::Ok}, true, std::string(), false, false},
      {"yes, save fails, saved elsewhere", {Button::Yes, Button::Ok}, true, std::string("elsewhere.txd"), true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs_.clear();
    fs::remove_all(path("work.txd"));
    std::string f = write("work.txd", gta3Single());
    start({QString::fromStdString(f)});
    chooseGame(1);
    if (c.failingSave) {
      // A folder where the file was: the replacement cannot be renamed over it.
      fs::remove(f);
      fs::create_directories(fs::path(f) / "in-the-way");
    }
    for (Button b : c.answers) dialogs_.answer(b);
    if (c.saveAs) {
      if (c.saveAs->empty())
        dialogs_.answerSave(std::nullopt);
      else
        dialogs_.answerSave(path(*c.saveAs));
    }
    EXPECT_EQ(closeWindow(), c.closes);
    EXPECT_EQ(dialogs_.messageTexts().front(), kChanged);
    EXPECT_EQ(dialogs_.pending(), 0u);
    if (!c.failingSave) {
      EXPECT_EQ(stream::loadU32(bytesOf(f).data() + 8), c.written ? txd::kVersionGTAVC : txd::kVersionGTA3);
    }
    if (c.saveAs && !c.saveAs->empty()) {
      EXPECT_EQ(stream::loadU32(bytesOf(path(*c.saveAs)).data() + 8), txd::kVersionGTAVC);
    }
    if (!c.closes) {
      // The changes are still there: the next close asks again.
      EXPECT_TRUE(w_->filechanged());
      dialogs_.answer(Button::No);
      EXPECT_TRUE(closeWindow());
    }
  }
}

TEST_F(FileTest, OpenAfterAFailedSaveIsCancelled) {
  std::string f = write("work.txd", gta3Single());
  std::string other = write("other.txd", txdtest::dictionaryFile(txd::kVersionGTAVC, 0, {}));
  start({QString::fromStdString(f)});
  chooseGame(1);
  fs::remove(f);
  fs::create_directories(fs::path(f) / "in-the-way");
  dialogs_.answerOpen(std::vector<std::string>{other});
  dialogs_.answer(Button::Yes);
  dialogs_.answer(Button::Ok);  // the error of the failed save
  dialogs_.answerSave(std::nullopt);
  trigger("Open1");
  EXPECT_EQ(w_->txdpath(), f);
  EXPECT_EQ(list()->count(), 1);
  EXPECT_TRUE(w_->filechanged());
  dialogs_.answer(Button::No);
  EXPECT_TRUE(closeWindow());
}

TEST_F(FileTest, DictionaryReadInPartIsNotSavedOverItsFile) {
  // The second texture has a bit depth no texture has: the open stops there.
  txdtest::Native bad = native32("bad", 4, 4, false, 0);
  bad.depth = 7;
  const std::vector<std::uint8_t> original =
      txdtest::dictionaryFile(txd::kVersionGTA3, 0, {native32("good", 4, 4, false, 0), bad});
  std::string f = write("part.txd", original);
  start();
  openThroughMenu(f, {Button::Ok});  // the read error
  EXPECT_EQ(list()->count(), 1);
  EXPECT_EQ(dialogs_.shown().back().message.kind, dialogs::Kind::Error);
  chooseGame(1);
  // Save asks for a name first; cancelled, the file keeps both textures.
  dialogs_.answer(Button::Ok);
  dialogs_.answerSave(std::nullopt);
  click("btn_save");
  EXPECT_EQ(dialogs_.messageTexts().back().rfind("Not every texture", 0), 0u);
  EXPECT_EQ(bytesOf(f), original);
  // Saved under a new name it is complete again.
  dialogs_.answer(Button::Ok);
  dialogs_.answerSave(path("part-copy"));
  click("btn_save");
  EXPECT_TRUE(fs::exists(path("part-copy.txd")));
  EXPECT_EQ(w_->txdpath(), path("part-copy.txd"));
  EXPECT_FALSE(w_->filechanged());
  chooseGame(0);
  trigger("Savetxd1");
  EXPECT_EQ(stream::loadU32(bytesOf(path("part-copy.txd")).data() + 8), txd::kVersionGTA3);
}

TEST_F(FileTest, ATextureThatCannotBeReadIsToldWithItsFile) {
  txdtest::Native odd = native32("odd", 4, 4, false, 0);
  odd.depth = 7;
  std::vector<std::uint8_t> cut = txdtest::dictionaryFile(txd::kVersionGTA3, 0, {native32("good", 4, 4, false, 0),
                                                                                 native32("cut", 4, 4, false, 0)});
  cut.resize(cut.size() - 40);
  const struct {
    std::vector<std::uint8_t> file;
    std::string told;
  } cases[] = {
      {txdtest::dictionaryFile(txd::kVersionGTA3, 0, {native32("good", 4, 4, false, 0), odd}),
       "The texture \"odd\" cannot be read: its bit depth 7 is not 8, 16 or 32."},
      {cut, "The texture \"cut\" cannot be read: its pixel data runs past the end of the file."},
  };
  start();
  for (const auto& c : cases) {
    const std::string f = write("broken.txd", c.file);
    openThroughMenu(f, {Button::Ok});
    ASSERT_FALSE(dialogs_.messages().empty());
    EXPECT_EQ(dialogs_.messageTexts().back(), f + ": " + c.told);
    EXPECT_EQ(list()->count(), 1);
  }
}

TEST_F(FileTest, HeaderDumpAnsweredNoStopsTheLoad) {
  std::string f = write("three.txd", txdtest::dictionaryFile(txd::kVersionGTA3, 0,
                                                              {native32("a", 4, 4, false, 0),
                                                               native32("b", 4, 4, false, 0),
                                                               native32("c", 4, 4, false, 0)}));
  start();
  trigger("Debuginfo1");
  EXPECT_TRUE(find<QAction>("Debuginfo1")->isChecked());
  openThroughMenu(f, {Button::Yes, Button::No});
  EXPECT_EQ(list()->count(), 1);
  EXPECT_NE(dialogs_.messageTexts().front().find("Do you wish to continue loading file?"), std::string::npos);
  trigger("Debuginfo1");
  EXPECT_FALSE(txd::showheaders);
  // The file holds three textures: a plain Save must not replace it with one.
  dialogs_.answer(Button::Ok);
  dialogs_.answerSave(std::nullopt);
  trigger("Savetxd1");
  EXPECT_EQ(stream::loadU16(bytesOf(f).data() + 24), 3);
}

TEST_F(FileTest, ExitAsksLikeClosing) {
  std::string f = write("work.txd", gta3Single());
  start({QString::fromStdString(f)});
  chooseGame(3);
  dialogs_.answer(Button::Cancel);
  trigger("Exit1");
  EXPECT_TRUE(w_->isVisible());
  dialogs_.answer(Button::Yes);
  trigger("Exit1");
  EXPECT_FALSE(w_->isVisible());
  EXPECT_EQ(stream::loadU32(bytesOf(f).data() + 8), txd::kVersionVCXbox);
}

}  // namespace
}  // namespace tessary_test
