// The batch converter driven through its window over folders of
// dictionaries built byte by byte; what it writes is read back with the
// dictionary reader and the image readers.

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <array>
#include <filesystem>

#include "platform/bitmap/bmp.h"
#include "platform/stream/file_io.h"
#include "tests/texeditor/ui/compressed_natives.h"
#include "tests/texeditor/ui/convert/convert_fixture.h"
#include "tests/texeditor/ui/convert/tga_pixel.h"
#include "texeditor/txd/txd_file.h"

namespace convert_test {
namespace {

using tessary::Twnd_convert;
using tessary_test::native32;
using tessary_test::nativeDxt3;
using Names = std::vector<std::string>;

// Clicks Abort of `wnd` at the next moment the run lets window events in,
// once pass `item` has begun.
void abortDuringPass(Twnd_convert& wnd, int item) {
  // The slot's context is wnd and it reacts only to the pass numbered item. The click is queued,
  // not made at once, so it lands at the next point where the run lets events through, after that
  // pass has begun.
  QObject::connect(&wnd, &Twnd_convert::passstarted, &wnd, [&wnd, item](int started) {
    if (started != item) return;
    QTimer::singleShot(0, &wnd, [&wnd] { QTest::mouseClick(wnd.findChild<QToolButton*>("AlignSpeedButton3"), Qt::LeftButton); });
  });
}

TEST_F(ConvertTest, ListsTheSourceDictionariesAndARunOverNoneOnlyHidesAndShowsTheEditor) {
  CapturedErrors errors;
  inConverter([&](Twnd_convert& wnd) {
    // The run that follows, over a folder with nothing listed, must write nothing and log nothing.
    EXPECT_TRUE(listed(wnd).isEmpty()) << "empty until the source folder changes";
    run(wnd, "btn_tga", out_);
    EXPECT_TRUE(listed(wnd).isEmpty());

    writeInput("a.txd", {native32("wall", 4, 4, false, 0xFF0000FF)});
    writeInput("B.TXD", {native32("road", 4, 4, false, 0xFF0000FF)});
    // A file of another extension stays off the list, and the two dictionaries differ in case, so
    // the extension match ignores case.
    write("in/notes.txt", {1, 2, 3});
    // The list is rebuilt only when the source folder changes, so the test selects out_ and then
    // in_ again.
    chooseFolder(wnd, "dir_in", out_);
    chooseFolder(wnd, "dir_in", in_);
    // The expected order is listed's case-sensitive sort: 'B' (0x42) before 'a' (0x61).
    EXPECT_EQ(listed(wnd), (QStringList{"B.TXD", "a.txd"}));
    // getfilename gives the full path, which starts with the source folder and a slash.
    EXPECT_EQ(wnd.getfilename(0).rfind(in_ + "/", 0), 0u) << wnd.getfilename(0);
  });
  EXPECT_TRUE(filesIn(out_).empty());
  EXPECT_EQ(errors.text(), "");
  // The editor, hidden during a run, is shown again after the run over nothing.
  EXPECT_TRUE(w_->isVisible());
}

TEST_F(ConvertTest, TheHiddenMenuEntryShowsOneConverterKeptForLaterUse) {
  // The action is not visible in the menu yet still triggers; the second opening must give back
  // the same window with its folder choice.
  EXPECT_FALSE(find<QAction>("Batchconvert1")->isVisible());
  writeInput("a.txd", {native32("wall", 4, 4, false, 0)});
  Twnd_convert* first = nullptr;
  inConverter([&](Twnd_convert& wnd) {
    first = &wnd;
    EXPECT_EQ(wnd.windowTitle(), "Batch converter");
    EXPECT_EQ(wnd.parent(), nullptr) << "a window of its own, which stays up while the editor is hidden";
    chooseFolder(wnd, "dir_in", in_);
  });
  inConverter([&](Twnd_convert& wnd) {
    EXPECT_EQ(&wnd, first);
    EXPECT_EQ(listed(wnd), QStringList{"a.txd"}) << "the folders chosen stay";
  });
}

TEST_F(ConvertTest, TgaRunExtractsEveryTextureUnderItsBareNameTheLastWrittenWinning) {
  // brick carries alpha 0x80; b.txd also has a wall, and the names "../up" and "a/b" would lead
  // outside the target or into a subfolder of it.
  writeInput("a.txd", {native32("brick", 4, 4, true, 0x80112233), native32("wall", 4, 4, false, 0xFF0000FF)});
  writeInput("b.txd", {native32("wall", 4, 4, false, 0xFF00FF00), native32("../up", 4, 4, false, 0),
                       native32("a/b", 4, 4, false, 0)});
  CapturedErrors errors;
  bool checked = false;
  inConverter([&](Twnd_convert& wnd) {
    // The checks run inside the first pass signal, while the run is under way; checked shows the
    // signal came.
    QObject::connect(&wnd, &Twnd_convert::passstarted, &wnd, [&](int) {
      // During a run the editor is hidden, and nothing but Abort starts work.
      EXPECT_FALSE(w_->isVisible());
      for (const char* name : {"btn_tga", "btn_bmp", "btn_compress", "AlignSpeedButton5"})
        EXPECT_FALSE(wnd.findChild<QWidget*>(name)->isEnabled()) << name;
      EXPECT_FALSE(wnd.findChild<QTreeView*>("dir_in")->isEnabled());
      EXPECT_FALSE(wnd.findChild<QTreeView*>("dir_out")->isEnabled());
      EXPECT_TRUE(wnd.findChild<QWidget*>("AlignSpeedButton3")->isEnabled());
      checked = true;
    });
    run(wnd, "btn_tga", out_);
    // After the run every control is enabled again.
    for (const char* name : {"btn_tga", "btn_bmp", "btn_compress", "AlignSpeedButton5", "dir_in", "dir_out"})
      EXPECT_TRUE(wnd.findChild<QWidget*>(name)->isEnabled()) << name;
  });
  EXPECT_TRUE(checked);
  EXPECT_EQ(filesIn(out_), (Names{"brick.tga", "wall.tga"}));
  // Only in and out exist beside each other, so neither "../up" nor "a/b" produced a file
  // anywhere.
  EXPECT_EQ(filesIn(path("")), (Names{"in", "out"})) << "no name leads outside the target folder";
  // 0x80112233 read as A, R, G, B gives R 0x11, G 0x22, B 0x33, A 0x80, in the order firstTgaPixel
  // returns.
  EXPECT_EQ(firstTgaPixel(out_ + "/brick.tga"), (std::array<std::uint8_t, 4>{0x11, 0x22, 0x33, 0x80}));
  // wall.tga holds b.txd's green 0xFF00FF00, not a.txd's red, so the later dictionary's texture
  // overwrote the earlier one.
  EXPECT_EQ(firstTgaPixel(out_ + "/wall.tga"), (std::array<std::uint8_t, 4>{0x00, 0xFF, 0x00, 0xFF}));
  EXPECT_EQ(errors.text(), "") << "the extraction runs write nothing to the debugger output";
  EXPECT_TRUE(w_->isVisible());
}

TEST_F(ConvertTest, BmpRunWritesTheColourAndForATextureWithAlphaItsAlphaFile) {
  writeInput("a.txd", {native32("brick", 4, 4, true, 0x80112233), native32("wall", 4, 4, false, 0xFF445566),
                       native32("../glass", 4, 4, true, 0x80112233)});
  inConverter([&](Twnd_convert& wnd) { run(wnd, "btn_bmp", out_); });
  // brick, with alpha, gives brick.bmp and bricka.bmp; wall, without alpha, gives only wall.bmp;
  // "../glass" gives neither.
  EXPECT_EQ(filesIn(out_), (Names{"brick.bmp", "bricka.bmp", "wall.bmp"}));
  EXPECT_EQ(filesIn(path("")), (Names{"in", "out"})) << "neither colour nor alpha file outside the target folder";
  const bitmap::Bitmap colour = bitmap::loadBmpFile(out_ + "/brick.bmp");
  // The colour file keeps R, G, B of 0x80112233 and its fourth channel reads 0.
  EXPECT_EQ(colour.pixel(0, 0), (bitmap::Color{0x11, 0x22, 0x33, 0}));
  const bitmap::Bitmap alpha = bitmap::loadBmpFile(out_ + "/bricka.bmp");
  // The alpha file shows the alpha 0x80 as grey in all three channels; (3, 3) is the last pixel of
  // the 4 by 4 image.
  EXPECT_EQ(alpha.pixel(3, 3), (bitmap::Color{0x80, 0x80, 0x80, 0}));
  EXPECT_EQ(bitmap::loadBmpFile(out_ + "/wall.bmp").pixel(0, 0), (bitmap::Color{0x44, 0x55, 0x66, 0}));
}

TEST_F(ConvertTest, CompressRunSavesEveryDictionaryCompressedIntoTheTarget) {
  const std::string a = writeInput("a.txd", {native32("brick", 4, 4, true, 0x80112233), native32("wall", 4, 4, false, 0xFF445566)});
  const std::string b = writeInput("b.txd", {native32("road", 8, 8, false, 0xFF000000)});
  const auto before = stream::readFile(a);
  CapturedErrors errors;
  inConverter([&](Twnd_convert& wnd) { run(wnd, "btn_compress", out_); });
  EXPECT_EQ(filesIn(out_), (Names{"a.txd", "b.txd"}));
  const auto textures = readDictionary(out_ + "/a.txd");
  ASSERT_EQ(textures.size(), 2u);
  // brick, which has alpha, comes back with dxt 3; wall, without alpha, with dxt 1.
  EXPECT_EQ(textures[0]->dxt, 3);
  EXPECT_EQ(textures[1]->dxt, 1);
  EXPECT_EQ(readDictionary(out_ + "/b.txd").at(0)->dxt, 1);
  EXPECT_EQ(stream::readFile(a), before) << "the source stays as it was";
  // One "processing file - " and one "File done!" line for each dictionary.
  EXPECT_EQ(errors.lines("processing file - ").size(), 2u);
  EXPECT_EQ(errors.lines("File done!").size(), 2u);
  // The editor is left holding the last dictionary it processed, at its new place: the file name
  // of the last logged source joined to out_.
  EXPECT_EQ(w_->txdpath(), out_ + "/" + std::filesystem::path(errors.lines("processing file - ").back()).filename().string());
}

TEST_F(ConvertTest, CompressRunKeepsTheDataOfTexturesAlreadyCompressedAsTheirKind) {
  const std::vector<txdtest::Native> natives = compressed_test::mixedNatives();
  writeInput("mixed.txd", natives);
  inConverter([&](Twnd_convert& wnd) { run(wnd, "btn_compress", out_); });
  compressed_test::expectKeptOrCompressed(natives, readDictionary(out_ + "/mixed.txd"));
}

TEST_F(ConvertTest, DecompressRunOverwritesTheInputsWhenTargetIsSource) {
  const std::string a = writeInput("a.txd", {nativeDxt3("glass", 4, 4)});
  CapturedErrors errors;
  // The target is the source folder, so the decompressed dictionary replaces a.txd in place.
  inConverter([&](Twnd_convert& wnd) { run(wnd, "AlignSpeedButton5", in_); });
  EXPECT_EQ(filesIn(in_), (Names{"a.txd"}));
  const auto textures = readDictionary(a);
  ASSERT_EQ(textures.size(), 1u);
  // dxt 0 after the run: the DXT3 texture is now stored uncompressed.
  EXPECT_EQ(textures[0]->dxt, 0);
  // The log line carries the full source path.
  EXPECT_EQ(errors.lines("processing file - "), (Names{"processing file - " + a}));
  EXPECT_EQ(errors.lines("File done!").size(), 1u);
}

TEST_F(ConvertTest, AbortInAConversionRunStillSavesTheCurrentFileAndProcessesNoFurther) {
  for (const char* name : {"a.txd", "b.txd", "c.txd"}) writeInput(name, {native32("wall", 4, 4, false, 0xFF0000FF)});
  CapturedErrors errors;
  Names processed;
  inConverter([&](Twnd_convert& wnd) {
    // Abort comes once pass 1, the second file, has begun.
    abortDuringPass(wnd, 1);
    run(wnd, "AlignSpeedButton5", out_);
    // The names are taken from the window after the run, since the files are processed in the
    // order the folder lists them and not sorted.
    for (int i = 0; i < 2; ++i) processed.push_back(std::filesystem::path(wnd.getfilename(i)).filename().string());
  });
  // Files go in the order the folder lists them; the first two were worked on.
  EXPECT_EQ(filesIn(out_), (Names{processed[0], processed[1]}));
  EXPECT_EQ(errors.lines("processing file - ").size(), 2u);
  EXPECT_EQ(errors.lines("File done!").size(), 1u) << "not for the file during which Abort came";
  // The file being worked on when Abort came is still saved whole: it reads back with its one
  // texture.
  EXPECT_EQ(readDictionary(out_ + "/" + processed[1]).size(), 1u);
  EXPECT_TRUE(w_->isVisible());
}

TEST_F(ConvertTest, AbortInAnExtractionRunFinishesTheCurrentTextureAndExportsNoFurther) {
  writeInput("a.txd", {native32("a1", 4, 4, false, 0), native32("a2", 4, 4, false, 0)});
  writeInput("b.txd", {native32("b1", 4, 4, false, 0), native32("b2", 4, 4, false, 0)});
  writeInput("c.txd", {native32("c1", 4, 4, false, 0)});
  std::string first, second;
  inConverter([&](Twnd_convert& wnd) {
    abortDuringPass(wnd, 1);
    run(wnd, "btn_tga", out_);
    // stem drops ".txd", so "a.txd" gives "a", the prefix of its textures a1 and a2.
    first = std::filesystem::path(wnd.getfilename(0)).stem().string();
    second = std::filesystem::path(wnd.getfilename(1)).stem().string();
  });
  // Pass 1 is the second dictionary: the first gives both its textures and the second only the one
  // in work when Abort came; the third gives nothing.
  EXPECT_EQ(filesIn(out_), (Names{first + "1.tga", first + "2.tga", second + "1.tga"}));
}

TEST_F(ConvertTest, ClosingTheWindowDuringARunAbortsTheRunAndKeepsTheWindow) {
  writeInput("a.txd", {native32("a1", 4, 4, false, 0), native32("a2", 4, 4, false, 0)});
  writeInput("b.txd", {native32("b1", 4, 4, false, 0)});
  std::string first;
  inConverter([&](Twnd_convert& wnd) {
    QObject::connect(&wnd, &Twnd_convert::passstarted, &wnd, [&wnd](int item) {
      // The close is queued during pass 0; the run ends there, and the window stays open, as
      // checked after the run.
      if (item == 0) QTimer::singleShot(0, &wnd, [&wnd] { wnd.close(); });
    });
    run(wnd, "btn_tga", out_);
    EXPECT_TRUE(wnd.isVisible());
    first = std::filesystem::path(wnd.getfilename(0)).stem().string();
  });
  // Only the first texture of the first dictionary is written: its stem is one letter, so "a"
  // gives a1.tga.
  EXPECT_EQ(filesIn(out_), (Names{first[0] + std::string("1.tga")}));
}

TEST_F(ConvertTest, AnInputWhoseSaveQuestionIsCancelledIsSkippedAndTheEditorsDictionaryNotWritten) {
  const std::string editor = write("editor.txd", txdtest::dictionaryFile(txd::kVersionSanAndreas, 0,
                                                                         {native32("kept", 4, 4, false, 0)}));
  openThroughMenu(editor);
  // A change to the open dictionary: another game chosen.
  auto* game = find<QComboBox>("gameid");
  game->setFocus();
  // One step down from the first entry, or up from any other, always picks another game and marks
  // the open dictionary changed without writing it.
  QTest::keyClick(game, game->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
  ASSERT_TRUE(w_->filechanged());
  const std::string a = writeInput("a.txd", {native32("wall", 4, 4, false, 0)});
  CapturedErrors errors;
  // Each run: the save question cancelled, then the run's summary.
  for (int i = 0; i < 2; ++i) {
    // Answers are used in order: in each of the two runs, Cancel for the save question, then Ok
    // for the summary.
    dialogs_.answer(dialogs::Button::Cancel);
    dialogs_.answer(dialogs::Button::Ok);
  }
  inConverter([&](Twnd_convert& wnd) {
    run(wnd, "btn_tga", out_);
    // A second run through the decompress button, with the folders still chosen from the first.
    clickButton(wnd, "AlignSpeedButton5");
  });
  const auto texts = dialogs_.messageTexts();
  // Four boxes, question, summary, question, summary, so texts[1] and texts[3] are the two
  // summaries.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[1], "1 of 1 dictionaries were skipped or not saved:\na.txd: not loaded, skipped");
  EXPECT_EQ(texts[3], texts[1]);
  EXPECT_TRUE(filesIn(out_).empty()) << "neither the editor's textures nor its dictionary under a.txd";
  // Each run logs one skip line for a.txd, two in all, and neither run starts processing it.
  EXPECT_EQ(errors.lines("file not loaded, skipped - " + a).size(), 2u) << errors.text();
  EXPECT_TRUE(errors.lines("processing file - ").empty());
  // The editor still holds its own dictionary with the change unsaved.
  EXPECT_EQ(w_->txdpath(), editor);
  EXPECT_TRUE(w_->filechanged());
}

TEST_F(ConvertTest, DamagedInputsAreSkippedAndNeverOverwrittenTheOthersStillConverted) {
  // A count beyond what a dictionary holds, and one whose second texture is
  // cut off: the editor then holds only the first one.
  std::vector<std::uint8_t> huge = txdtest::dictionaryFile(txd::kVersionSanAndreas, 0, {native32("x", 4, 4, false, 0)});
  // Writing 0xFF into bytes 24 and 25 gives the oversized count described above.
  huge[24] = 0xFF;
  huge[25] = 0xFF;
  std::vector<std::uint8_t> cut = txdtest::dictionaryFile(
      txd::kVersionSanAndreas, 0, {native32("first", 4, 4, false, 0), native32("second", 16, 16, false, 0)});
  // Dropping the last 600 bytes cuts into the second, 16 by 16 texture.
  cut.resize(cut.size() - 600);
  const std::string hugePath = write("in/huge.txd", huge);
  const std::string cutPath = write("in/cut.txd", cut);
  const std::string good = writeInput("good.txd", {native32("wall", 4, 4, false, 0)});
  CapturedErrors errors;
  // One Ok for the only box, the summary.
  dialogs_.answer(dialogs::Button::Ok);
  // The target is the source folder, so any write-back would replace the damaged files; the byte
  // comparisons below show they stay as they were.
  inConverter([&](Twnd_convert& wnd) { run(wnd, "AlignSpeedButton5", in_); });
  // The window tells which inputs were skipped, with the reason, once the
  // run is over (in the order of the folder's listing).
  ASSERT_EQ(dialogs_.messageTexts().size(), 1u);
  const std::string summary = dialogs_.messageTexts()[0];
  // The summary opens with the skipped count over the listed count: 2 of 3 here.
  EXPECT_EQ(summary.rfind("2 of 3 dictionaries were skipped or not saved:\n", 0), 0u) << summary;
  EXPECT_NE(summary.find("\nhuge.txd: not loaded, skipped ("), std::string::npos) << summary;
  EXPECT_NE(summary.find("\ncut.txd: not loaded, skipped ("), std::string::npos) << summary;
  EXPECT_EQ(summary.find("good.txd"), std::string::npos) << summary;
  EXPECT_EQ(stream::readFile(hugePath), huge);
  EXPECT_EQ(stream::readFile(cutPath), cut);
  EXPECT_EQ(errors.lines("file not loaded, skipped - ").size(), 2u) << errors.text();
  // Only good.txd reached processing.
  EXPECT_EQ(errors.lines("processing file - "), (Names{"processing file - " + good}));
  EXPECT_EQ(errors.lines("File done!").size(), 1u);
  EXPECT_EQ(readDictionary(good).size(), 1u);
}

// A target the user protected (no write bit), among good inputs and a
// damaged one: that dictionary is counted "not saved" with the reason and
// left as it was, the run goes on to the inputs after it, and nothing stays
// marked changed, so a second run asks no save question either.
TEST_F(ConvertTest, ATargetThatCannotBeWrittenIsToldAndTheRunGoesOn) {
  const Names inputs{"a.txd", "b.txd", "c.txd", "d.txd"};
  for (const std::string& name : inputs)
    if (name != "c.txd") writeInput(name, {native32("wall", 4, 4, false, 0xFF0000FF)});
  std::vector<std::uint8_t> cut =
      txdtest::dictionaryFile(txd::kVersionSanAndreas, 0, {native32("first", 4, 4, false, 0), native32("second", 16, 16, false, 0)});
  cut.resize(cut.size() - 600);
  write("in/c.txd", cut);
  // The protected target holds a GTA3 dictionary, so after both runs its bytes can be told apart
  // from a compressed San Andreas one.
  const std::vector<std::uint8_t> old = txdtest::dictionaryFile(txd::kVersionGTA3, 0, {native32("old", 4, 4, false, 0)});
  const std::string locked = write("out/b.txd", old);
  // Read for owner and group only, with no write bit anywhere.
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  CapturedErrors errors;
  // Only the two summaries are answered; a save question would use one of these answers, and the
  // count of two boxes below would fail.
  for (int run = 0; run < 2; ++run) dialogs_.answer(dialogs::Button::Ok);  // the two summaries
  inConverter([&](Twnd_convert& wnd) {
    for (int i = 0; i < 2; ++i) {
      // a.txd and d.txd are removed before each run, so finding them after it shows that run wrote
      // them.
      std::filesystem::remove(out_ + "/a.txd");
      std::filesystem::remove(out_ + "/d.txd");
      run(wnd, "btn_compress", out_);
      // Nothing stays marked changed after a run, so the second run asks no save question.
      EXPECT_FALSE(w_->filechanged()) << i;
      EXPECT_EQ(filesIn(out_), (Names{"a.txd", "b.txd", "d.txd"})) << i;
      EXPECT_EQ(readDictionary(out_ + "/d.txd").at(0)->dxt, 1) << i;
    }
  });
  const auto texts = dialogs_.messageTexts();
  ASSERT_EQ(texts.size(), 2u) << "one summary per run, and no save question";
  EXPECT_EQ(texts[0], texts[1]);
  const std::string& summary = texts[0];
  EXPECT_EQ(summary.rfind("2 of 4 dictionaries were skipped or not saved:\n", 0), 0u) << summary;
  // The reason is the text the failed save gives, with the full path of the locked file.
  EXPECT_NE(summary.find("\nb.txd: not saved (Cannot create file \"" + locked + "\". Permission denied)"),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("\nc.txd: not loaded, skipped ("), std::string::npos) << summary;
  EXPECT_EQ(stream::readFile(locked), old);
  EXPECT_EQ(std::filesystem::status(locked).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  // Six processing lines: a, b and d in each of the two runs; c is skipped before processing.
  EXPECT_EQ(errors.lines("processing file - ").size(), 6u) << errors.text();
  // "File done!" only for a and d, twice each; b's failed save gives none.
  EXPECT_EQ(errors.lines("File done!").size(), 4u) << errors.text();
  // One "file not saved" line for the locked file per run.
  EXPECT_EQ(errors.lines("file not saved - " + locked + " (").size(), 2u) << errors.text();
}

}  // namespace
}  // namespace convert_test
