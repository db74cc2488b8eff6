// The panel's entry actions through the window on archives of both
// versions: export, replace, add, delete and rename, each checked against
// the archive's files as the test's own reader finds them.

#include <QAction>
#include <QToolButton>
#include <filesystem>

#include "tests/texeditor/ui/imgpanel/img_fixture.h"

namespace tessary_test {
namespace {

using dialogs::Button;
namespace fs = std::filesystem;

// The warning Replace shows when more than one line is selected; it is compared word for word with
// the message box.
const char* const kMultiple =
    "This option cannot work with multiple files selected, it will replace the file that has focus (dotted frame)";

// Each entry gets its own seed, so data that ends up in the wrong entry shows as a mismatch.
std::vector<std::uint8_t> filled(std::size_t n, std::uint8_t seed) { return txdtest::pattern(n, seed); }

// Every test runs on a version 1 archive (false) and on a VER2 archive (true).
class ActionsTest : public ImgTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool v2() const { return GetParam(); }
  // Five entries of distinct data.
  std::vector<ImgEntry> five() {
    return {{"a.dff", filled(3000, 1), {}, {}},
            {"b.txd", dictionaryWith("b"), {}, {}},
            {"c.col", filled(100, 3), {}, {}},
            {"d.ifp", filled(5000, 4), {}, {}},
            {"e.dat", filled(2048, 5), {}, {}}};
  }
  // The ASSERT only returns from this helper; a test that calls it goes on even when the count is
  // wrong.
  void openFive() {
    writeArchive("gta3", five(), v2());
    start();
    openImg(path("gta3.img"));
    ASSERT_EQ(entries()->count(), 5);
  }
  // Names in directory order as the fixture's own reader finds them, not as the window lists them.
  std::vector<std::string> archiveNames() {
    std::vector<std::string> out;
    for (const ReadEntry& e : readArchive("gta3", v2())) out.push_back(e.name);
    return out;
  }
};

TEST_P(ActionsTest, ExportWritesSelectedAndFocusedEntriesHighestFirst) {
  // Two entries of one name: the lower one, written last, is what remains.
  std::vector<ImgEntry> list = five();
  // Rows 0 and 3 are now both a.dff; with the focus on row 2, the export covers rows 3, 2 and 0 in
  // that order, so row 0's 3000 bytes overwrite row 3's file.
  list[3].name = "a.dff";
  writeArchive("gta3", list, v2());
  start();
  openImg(path("gta3.img"));
  fs::create_directory(path("out"));
  selectRows({0, 3}, 2);
  // The save dialog only picks a folder: the file part of the answer is the hint text, which is
  // checked below but never written.
  dialogs_.answerSave(path("out/just select folder where you want to extract"));
  trigger("Export1");
  const dialogs::FileRequest& asked = dialogs_.shown().back().file;
  EXPECT_EQ(asked.fileName, "just select folder where you want to extract");
  EXPECT_EQ(asked.initialDir, fs::current_path().string());
  std::vector<std::string> written;
  for (const auto& f : fs::directory_iterator(path("out"))) written.push_back(f.path().filename());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, std::vector<std::string>({"a.dff", "c.col"}));
  // Exported files keep whole sectors, so they carry the archive's zero padding.
  EXPECT_EQ(bytesOf(path("out/a.dff")), sectorPadded(filled(3000, 1)));
  EXPECT_EQ(bytesOf(path("out/c.col")), sectorPadded(filled(100, 3)));
}

TEST_P(ActionsTest, ExportWritesNoFileOutsideTheChosenFolder) {
  std::vector<ImgEntry> list = five();
  // Three names that would leave the folder or nest inside it; row 3, d.ifp, is the only selected
  // entry with a valid name.
  list[0].name = "../x";
  list[1].name = "a/b";
  list[2].name = "..";
  writeArchive("gta3", list, v2());
  start();
  openImg(path("gta3.img"));
  fs::create_directories(path("out/a"));
  selectRows({0, 1, 2, 3}, 3);
  dialogs_.answerSave(path("out/x"));
  // Ok closes the one box that lists the skipped names.
  dialogs_.answer(Button::Ok);
  trigger("Export1");
  EXPECT_FALSE(fs::exists(path("x")));
  EXPECT_FALSE(fs::exists(path("out/a/b")));
  EXPECT_TRUE(fs::exists(path("out/d.ifp")));
  ASSERT_EQ(dialogs_.messageTexts().size(), 1u);
  // Skipped names are listed from the highest row down: row 2, then row 1, then row 0.
  EXPECT_EQ(dialogs_.messageTexts().back(),
            "These entries were not exported, as their names cannot be file names inside a folder: .., a/b, ../x");
}

// Entry names are in the games' code page: the files get their UTF-8
// names, a control character becomes '_', and the message says which, with
// the control character written escaped.
TEST_P(ActionsTest, ExportWritesEntryNamesAsUtf8FileNames) {
  std::vector<ImgEntry> list = five();
  // \xE9 is a single byte in the archive; on disk it becomes the two UTF-8 bytes C3 A9.
  list[0].name = "caf\xE9.dff";
  list[1].name = "tab\tname.col";
  writeArchive("gta3", list, v2());
  start();
  openImg(path("gta3.img"));
  fs::create_directory(path("out"));
  selectRows({0, 1}, 1);
  dialogs_.answerSave(path("out/x"));
  dialogs_.answer(Button::Ok);
  trigger("Export1");
  EXPECT_EQ(bytesOf(path("out/caf\xC3\xA9.dff")), sectorPadded(filled(3000, 1)));
  EXPECT_TRUE(fs::exists(path("out/tab_name.col")));
  // Only the tab name is reported; é can be written in UTF-8, so it needs no replacement.
  EXPECT_EQ(dialogs_.messageTexts(),
            std::vector<std::string>{"Characters that a file name or texture name cannot hold were replaced by \"_\":\n"
                                     "\"tab\\x09name.col\" became \"tab_name.col\""});
}

TEST_P(ActionsTest, DeleteRemovesOnlySelectedEntriesAndKeepsTheFocusedOne) {
  openFive();
  // The focus is on row 0, which is not selected: only rows 1 and 3 go, and the focus stays on
  // a.dff.
  selectRows({1, 3}, 0);
  trigger("Delete1");
  EXPECT_EQ(names(), QStringList({"a.dff", "c.col", "e.dat"}));
  EXPECT_EQ(entries()->currentRow(), 0);
  const std::vector<ReadEntry> after = readArchive("gta3", v2());
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0].data, sectorPadded(filled(3000, 1)));
  EXPECT_EQ(after[1].data, sectorPadded(filled(100, 3)));
  EXPECT_EQ(after[2].data, sectorPadded(filled(2048, 5)));
  EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_P(ActionsTest, RenameKeepsTwentyThreeCharactersAndTheRestOfTheField) {
  std::vector<ImgEntry> list = five();
  list[2].name = "c.col";
  // The tail sits after c.col's NUL, in bytes 6 to 13 of the 24-byte field.
  list[2].tail = "LEFTOVER";
  writeArchive("gta3", list, v2());
  start();
  openImg(path("gta3.img"));
  struct Case {
    const char* answer;
    const char* stored;
    std::string field;  // the whole name field afterwards
  };
  // First case: 5 name bytes, a NUL, the 8 untouched tail bytes, then 10 zeros make 24. Second
  // case: 23 characters and a NUL fill the field, so the tail is gone.
  const Case cases[] = {
      // The bytes after the new name's NUL stay as they were.
      {"x.col", "x.col", std::string("x.col\0LEFTOVER", 14) + std::string(10, '\0')},
      // 30 characters: the first 23 are kept.
      {"abcdefghijklmnopqrstuvwxyz1234", "abcdefghijklmnopqrstuvw", std::string("abcdefghijklmnopqrstuvw\0", 24)},
  };
  for (const Case& c : cases) {
    // No line is selected and the focus is on row 2: rename works on the focused line.
    selectRows({}, 2);
    dialogs_.answerInput(std::string(c.answer));
    trigger("Rename1");
    EXPECT_EQ(dialogs_.shown().back().input.caption, "Rename file");
    EXPECT_EQ(dialogs_.shown().back().input.prompt, "New name:");
    EXPECT_EQ(entries()->item(2)->text().toStdString(), c.stored);
    const ReadEntry after = readArchive("gta3", v2())[2];
    EXPECT_EQ(after.name, c.stored);
    // Compares all 24 bytes, not only the name before the NUL.
    EXPECT_EQ(std::string(after.nameField.begin(), after.nameField.end()), c.field);
    // Renaming rewrites only the directory; the entry's data stays.
    EXPECT_EQ(after.data, sectorPadded(filled(100, 3)));
  }
  // The prompt starts from the line's name; a cancel changes nothing.
  dialogs_.answerInput(std::nullopt);
  // A nullopt answer is a cancelled box; the prompt must show the name the second case stored.
  trigger("Rename1");
  EXPECT_EQ(dialogs_.shown().back().input.value, "abcdefghijklmnopqrstuvw");
  EXPECT_EQ(archiveNames()[2], "abcdefghijklmnopqrstuvw");
}

TEST_P(ActionsTest, ReplaceWithSeveralSelectedWarnsAndReplacesTheFocusedEntry) {
  openFive();
  const std::string source = write("new.col", filled(7000, 9));
  selectRows({0, 1}, 2);
  // Ok is queued first because the multiple-selection warning comes before the open dialog.
  dialogs_.answer(Button::Ok);
  dialogs_.answerOpen(std::vector<std::string>{source});
  trigger("Import1");
  EXPECT_EQ(dialogs_.messageTexts(), std::vector<std::string>({kMultiple}));
  // The open dialog starts from the focused entry's name and allows only one file.
  EXPECT_EQ(dialogs_.shown().back().file.fileName, "c.col");
  EXPECT_FALSE(dialogs_.shown().back().file.allowMultiple);
  const std::vector<ReadEntry> after = readArchive("gta3", v2());
  // 7000 bytes take 4 sectors where c.col had 1; the neighbouring entries keep their data.
  EXPECT_EQ(after[2].data, sectorPadded(filled(7000, 9)));
  EXPECT_EQ(after[0].data, sectorPadded(filled(3000, 1)));
  EXPECT_EQ(after[1].data, sectorPadded(dictionaryWith("b")));
  EXPECT_EQ(after[3].data, sectorPadded(filled(5000, 4)));

  // One selected: no warning. A file that is not there replaces nothing.
  selectRows({4}, 4);
  dialogs_.clear();
  // A path that does not exist; Ok answers the error box, and entry 4 stays as it was.
  dialogs_.answerOpen(std::vector<std::string>{path("missing.dat")});
  dialogs_.answer(Button::Ok);
  trigger("Import1");
  EXPECT_EQ(dialogs_.messageTexts(), std::vector<std::string>({"lol no such file :P"}));
  EXPECT_EQ(readArchive("gta3", v2())[4].data, sectorPadded(filled(2048, 5)));
}

TEST_P(ActionsTest, AddAppendsEachFileAndFocusesTheLast) {
  openFive();
  const std::string one = write("one.dff", filled(10, 6));
  const std::string two = write("two.txd", dictionaryWith("two"));
  dialogs_.answerOpen(std::vector<std::string>{one, two});
  trigger("Add1");
  // Add lets the open dialog take several files.
  EXPECT_TRUE(dialogs_.shown().back().file.allowMultiple);
  EXPECT_EQ(names(), QStringList({"a.dff", "b.txd", "c.col", "d.ifp", "e.dat", "one.dff", "two.txd"}));
  // The two files are appended in the order chosen, and the last one, row 6, gets the focus.
  EXPECT_EQ(entries()->currentRow(), 6);
  const std::vector<ReadEntry> after = readArchive("gta3", v2());
  ASSERT_EQ(after.size(), 7u);
  EXPECT_EQ(after[5].data, sectorPadded(filled(10, 6)));
  EXPECT_EQ(after[6].data, sectorPadded(dictionaryWith("two")));
  EXPECT_EQ(after[3].data, sectorPadded(filled(5000, 4)));
  // A cancelled dialog adds nothing.
  dialogs_.answerOpen(std::nullopt);
  trigger("Add1");
  EXPECT_EQ(entries()->count(), 7);
}

// Entry names are in the games' code page: "é" is one byte there, and what
// it cannot hold becomes "_", told in one message once the files are added.
TEST_P(ActionsTest, AddNamesEntriesInTheGamesCodePageAndTellsWhatItCannotHold) {
  openFive();
  // The files have UTF-8 names on disk; é maps to one byte of the games' code page, while each of
  // the two kanji and the tab become '_'.
  const std::string cafe = write("caf\u00e9.dff", filled(10, 6));
  const std::string kanji = write("\u65e5\u672c.txd", filled(20, 7));
  const std::string tab = write("a\tb.col", filled(30, 8));
  dialogs_.answerOpen(std::vector<std::string>{cafe, kanji, tab});
  dialogs_.answer(Button::Ok);
  trigger("Add1");
  EXPECT_EQ(names().mid(5), QStringList({"caf\u00e9.dff", "__.txd", "a_b.col"}));
  const std::vector<ReadEntry> after = readArchive("gta3", v2());
  ASSERT_EQ(after.size(), 8u);
  EXPECT_EQ(after[5].name, "caf\xe9.dff");
  EXPECT_EQ(after[6].name, "__.txd");
  EXPECT_EQ(after[7].name, "a_b.col");
  EXPECT_EQ(after[6].data, sectorPadded(filled(20, 7)));
  // One box for the whole add lists only the names that changed, with the tab written as \x09.
  EXPECT_EQ(dialogs_.messageTexts(),
            std::vector<std::string>({"Characters that a file name or texture name cannot hold were replaced by \"_\":\n"
                                      "\"\u65e5\u672c.txd\" became \"__.txd\"\n\"a\\x09b.col\" became \"a_b.col\""}));
}

INSTANTIATE_TEST_SUITE_P(Versions, ActionsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "VER2" : "V1"; });

}  // namespace
}  // namespace tessary_test
