// A dictionary taken from the archive goes back into its own entry when it
// is saved: the round trip on both versions, the entry kept in step when
// entries before it are deleted, and the refusals when it has no entry to go
// back to.

#include <QAction>
#include <QToolButton>
#include <filesystem>

#include "platform/arkwell/arkwell.h"
#include "platform/stream/memory_stream.h"
#include "tests/texeditor/ui/imgpanel/img_fixture.h"
#include "texeditor/txd/txd_file.h"

namespace tessary_test {
namespace {

using dialogs::Button;
namespace fs = std::filesystem;

class WriteBackTest : public ImgTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool v2() const { return GetParam(); }
  std::vector<ImgEntry> list() {
    return {{"first.dff", txdtest::pattern(3000, 1), {}, {}},
            {"road.txd", dictionaryWith("road"), {}, {}},
            {"middle.col", txdtest::pattern(100, 3), {}, {}},
            {"car.txd", dictionaryWith("car"), {}, {}},
            {"last.ifp", txdtest::pattern(5000, 4), {}, {}}};
  }
  // Opens the archive and the dictionary at `row`, and renames its texture.
  void openAndChange(int row) {
    writeArchive("gta3", list(), v2());
    start();
    openImg(path("gta3.img"));
    clickEntry(row);
    ASSERT_EQ(w_->imagecount(), 1);
    w_->images()[0]->texturename = "changed";
    w_->filehaschanged();
  }
  // The texture names of the dictionary held in these bytes.
  std::vector<std::string> texturesIn(const std::vector<std::uint8_t>& bytes) {
    stream::MemoryStream file(bytes);
    const txd::TxdFrame frame = txd::readtxdframe(file.data());
    std::vector<std::string> out;
    for (const auto& t : txd::readtxdtextures(file, frame).textures) out.push_back(t->texturename);
    return out;
  }
  // Every entry but `changed` as it was written, and nothing written where
  // `changed` is none.
  void expectOthersUntouched(const std::vector<ImgEntry>& before, const std::vector<ReadEntry>& after,
                             std::optional<std::size_t> changed) {
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(after[i].name, before[i].name) << i;
      if (changed != i) {
        EXPECT_EQ(after[i].data, sectorPadded(before[i].data)) << before[i].name;
      }
    }
  }
};

TEST_P(WriteBackTest, SavedDictionaryGoesBackIntoItsEntryAndNothingElseChanges) {
  openAndChange(3);
  click("btn_save");
  EXPECT_FALSE(w_->filechanged());
  EXPECT_TRUE(dialogs_.shown().size() == 1u);  // the open dialog only
  const std::vector<ReadEntry> after = readArchive("gta3", v2());
  expectOthersUntouched(list(), after, 3);
  EXPECT_EQ(texturesIn(after[3].data), std::vector<std::string>({"changed"}));
  EXPECT_EQ(after[3].data, sectorPadded(bytesOf(w_->txdpath())));

  // Reopened, the archive gives the new dictionary.
  openImg(path("gta3.dir"));
  clickEntry(3);
  ASSERT_EQ(w_->imagecount(), 1);
  EXPECT_EQ(w_->images()[0]->texturename, "changed");
}

TEST_P(WriteBackTest, DeletingEntriesBeforeItKeepsTheDictionaryOnItsOwnEntry) {
  openAndChange(3);
  selectRows({0, 2}, 4);
  trigger("Delete1");
  ASSERT_EQ(names(), QStringList({"road.txd", "car.txd", "last.ifp"}));
  click("btn_save");
  const std::vector<ReadEntry> after = readArchive("gta3", v2());
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(texturesIn(after[1].data), std::vector<std::string>({"changed"}));
  EXPECT_EQ(after[0].data, sectorPadded(dictionaryWith("road")));
  EXPECT_EQ(after[2].data, sectorPadded(txdtest::pattern(5000, 4)));
}

TEST_P(WriteBackTest, ADeletedEntryTakesNoWriteBackButSaveAsStillWrites) {
  openAndChange(1);
  selectRows({1}, 1);
  trigger("Delete1");
  const std::vector<ReadEntry> before = readArchive("gta3", v2());
  dialogs_.answer(Button::Ok);
  click("btn_save");
  EXPECT_EQ(dialogs_.messageTexts().back(),
            "The archive entry this dictionary was taken from has been deleted, so it cannot be saved back into "
            "the archive. Save it to a file of its own with Save as.");
  EXPECT_TRUE(w_->filechanged());
  const std::vector<ReadEntry> after = readArchive("gta3", v2());
  ASSERT_EQ(after.size(), 4u);
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].data, before[i].data) << i;

  dialogs_.answerSave(path("kept.txd"));
  trigger("SaveTXDas1");
  EXPECT_EQ(texturesIn(bytesOf(path("kept.txd"))), std::vector<std::string>({"changed"}));
  EXPECT_FALSE(w_->filechanged());
}

TEST_P(WriteBackTest, AfterAnotherArchiveIsOpenedSaveIsRefusedAndSaveAsWrites) {
  openAndChange(3);
  writeArchive("other", list(), v2());
  dialogs_.answer(Button::No);  // keep the changes, do not save them now
  openImg(path("other.img"));
  dialogs_.clear();
  dialogs_.answer(Button::Ok);
  click("btn_save");
  EXPECT_EQ(dialogs_.messageTexts(), std::vector<std::string>({"You cannot save changes after you open another img file!"}));
  expectOthersUntouched(list(), readArchive("gta3", v2()), std::nullopt);
  expectOthersUntouched(list(), readArchive("other", v2()), std::nullopt);

  dialogs_.answerSave(path("kept.txd"));
  trigger("SaveTXDas1");
  EXPECT_EQ(texturesIn(bytesOf(path("kept.txd"))), std::vector<std::string>({"changed"}));
  expectOthersUntouched(list(), readArchive("other", v2()), std::nullopt);
}

TEST_P(WriteBackTest, AWriteBackTheArchiveRefusesLeavesTheDictionaryChanged) {
  openAndChange(3);
  // The disk fails at the archive's first step.
  IMGSetStepHook([](const char*, void*) { return 1; }, nullptr);
  dialogs_.answer(Button::Ok);  // the error box
  click("btn_save");
  IMGSetStepHook(nullptr, nullptr);
  ASSERT_EQ(dialogs_.messages().size(), 1u);
  EXPECT_EQ(dialogs_.messages().front().kind, dialogs::Kind::Error);
  EXPECT_TRUE(w_->filechanged());
  expectOthersUntouched(list(), readArchive("gta3", v2()), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Versions, WriteBackTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "VER2" : "V1"; });

}  // namespace
}  // namespace tessary_test
