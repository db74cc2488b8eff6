// Delete, duplicate, move, flip and the alpha renaming through the main
// window, each followed by a save whose file is read back.

#include <QAction>
#include <QToolButton>
#include <algorithm>

#include "tests/texeditor/ui/listcmds_fixture.h"
#include "texeditor/txd/txd_file.h"

namespace listcmds_test {
namespace {

using dialogs::Button;

// Five 4 x 4 textures tex0 .. tex4, each of its own red.
std::vector<txdtest::Native> five() {
  std::vector<txdtest::Native> natives;
  for (int i = 0; i < 5; ++i) natives.push_back(nativeRows("tex" + std::to_string(i), 4, 4, std::uint8_t(40 * i)));
  return natives;
}

TEST_F(ListTest, DeleteRemovesTheSelectedTextureAndSelectsItsPlace) {
  struct Case {
    int row;
    std::vector<std::string> left;
    int selected;
  };
  const Case cases[] = {
      {4, {"tex0", "tex1", "tex2", "tex3"}, 3},  // the last: the new last is selected
      {1, {"tex0", "tex2", "tex3", "tex4"}, 1},  // a middle one: the next takes its row
      {0, {"tex1", "tex2", "tex3", "tex4"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    openDictionary(five());
    select(c.row);
    trigger("btn_delete");
    EXPECT_EQ(list()->count(), 4);
    EXPECT_EQ(list()->currentRow(), c.selected);
    EXPECT_EQ(w_->selectedindex(), c.selected);
    EXPECT_TRUE(w_->filechanged());
    EXPECT_FALSE(w_->busy());
    EXPECT_EQ(names(), c.left);
    const txd::TxdTextures read = saveAndRead();
    EXPECT_EQ(names(read), c.left);
    // Each texture kept its own pixels when it moved.
    for (const auto& t : read.textures)
      EXPECT_EQ(t->bitmap.scanLine(0)[2], 40 * (t->texturename.back() - '0')) << t->texturename;
  }
}

TEST_F(ListTest, TheOnlyTextureIsNotDeleted) {
  openDictionary({nativeRows("only", 4, 4, 9)});
  dialogs_.answer(Button::Ok);
  trigger("btn_delete");
  EXPECT_EQ(dialogs_.messageTexts(), std::vector<std::string>{"you can't delete the only image!"});
  EXPECT_EQ(list()->count(), 1);
  EXPECT_EQ(names(), std::vector<std::string>{"only"});
  EXPECT_FALSE(w_->filechanged());
}

TEST_F(ListTest, DuplicateAppendsWhatSavingAndReloadingTheTextureGives) {
  // A 32-bit texture with alpha, a DXT3 and an 8-bit texture.
  openDictionary({native32("wall", 8, 8, true, 0x80112233), tessary_test::nativeDxt3("glass", 8, 8),
                  native8("rock", 4, 4, 10, 20, 30)});
  for (int row : {0, 1, 2}) {
    SCOPED_TRACE(row);
    // An alpha name the reader would not keep: the copy keeps it, as the
    // original does.
    w_->images()[static_cast<std::size_t>(row)]->alphaname = "custom";
    select(row);
    trigger("btn_duplicate");
    const std::size_t last = w_->images().size() - 1;
    EXPECT_EQ(list()->count(), static_cast<int>(last) + 1);
    EXPECT_EQ(list()->currentRow(), row);
    EXPECT_TRUE(w_->filechanged());
    const txd::Ttxdimagepack& original = *w_->images()[static_cast<std::size_t>(row)];
    const txd::Ttxdimagepack& copy = *w_->images()[last];
    EXPECT_EQ(original.alphaname, "custom");
    EXPECT_EQ(copy.alphaname, "custom");
    EXPECT_EQ(copy.hasalpha, original.hasalpha);
    EXPECT_EQ(copy.bitmap, original.bitmap);
    EXPECT_EQ(copy.dxt, original.dxt);
    EXPECT_EQ(copy.palette, original.palette);
    // The copy is what the saved file gives back for the original.
    const txd::TxdTextures read = saveAndRead();
    ASSERT_EQ(read.textures.size(), last + 1);
    EXPECT_EQ(stored(copy), stored(*read.textures[static_cast<std::size_t>(row)]));
    EXPECT_EQ(stored(*read.textures[last]), stored(*read.textures[static_cast<std::size_t>(row)]));
  }
}

TEST_F(ListTest, DuplicateAtTheLimitAddsNothing) {
  std::vector<txdtest::Native> natives;
  for (int i = 0; i < txd::kMaxTextures; ++i) natives.push_back(native32("t" + std::to_string(i), 1, 1, false, 0));
  openDictionary(natives);
  dialogs_.answer(Button::Ok);
  trigger("btn_duplicate");
  EXPECT_EQ(dialogs_.messageTexts(),
            std::vector<std::string>{
                "This dictionary already holds 2048 textures, the most it can hold: no new image was added."});
  EXPECT_EQ(w_->imagecount(), txd::kMaxTextures);
  EXPECT_EQ(list()->count(), txd::kMaxTextures);
  EXPECT_FALSE(w_->filechanged());
}

TEST_F(ListTest, UpOnTheFirstAndDownOnTheLastChangeNothing) {
  for (auto [button, row] : {std::pair{"btn_up", 0}, std::pair{"btn_down", 2}}) {
    SCOPED_TRACE(button);
    openDictionary({nativeRows("a", 4, 4, 1), nativeRows("b", 4, 4, 2), nativeRows("c", 4, 4, 3)});
    const std::vector<std::uint8_t> before = stored(*w_->images()[static_cast<std::size_t>(row)]);
    select(row);
    click(button);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(stored(*w_->images()[static_cast<std::size_t>(row)]), before);
    EXPECT_EQ(list()->currentRow(), row);
    EXPECT_FALSE(w_->filechanged());
  }
}

TEST_F(ListTest, MovesExchangeTexturesAndTheSelectionFollows) {
  openDictionary({nativeRows("a", 4, 4, 1), nativeRows("b", 4, 4, 2), nativeRows("c", 4, 4, 3)});
  select(1);
  click("btn_up");
  EXPECT_EQ(names(), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(list()->currentRow(), 0);
  EXPECT_TRUE(w_->filechanged());
  click("btn_down");
  click("btn_down");
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_EQ(list()->currentRow(), 2);
  const txd::TxdTextures read = saveAndRead();
  EXPECT_EQ(names(read), (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_EQ(read.textures[2]->bitmap.scanLine(0)[2], 2);
}

TEST_F(ListTest, WithTheHeaderDumpEachRecordCopyShowsTheRecordReadBack) {
  openDictionary({nativeRows("a", 4, 4, 1), nativeRows("b", 4, 4, 2)});
  trigger("Debuginfo1");
  ASSERT_TRUE(txd::showheaders);
  select(1);
  dialogs_.answer(Button::Yes);
  trigger("btn_duplicate");
  dialogs_.answer(Button::Yes);
  dialogs_.answer(Button::Yes);
  click("btn_up");
  const std::vector<std::string> shown = dialogs_.messageTexts();
  ASSERT_EQ(shown.size(), 3u);
  // The duplicate of b, then b into row 0 and a into row 1 (read back in
  // that order).
  for (auto [i, name] : {std::pair{0, "b"}, std::pair{1, "b"}, std::pair{2, "a"}})
    EXPECT_NE(shown[static_cast<std::size_t>(i)].find("name - " + std::string(name) + "\n"), std::string::npos)
        << shown[static_cast<std::size_t>(i)];
  EXPECT_EQ(names(), (std::vector<std::string>{"b", "a", "b"}));
}

TEST_F(ListTest, FlipTurnsTheSelectedTextureUpsideDown) {
  openDictionary({nativeRows("a", 4, 4, 1), nativeRows("b", 4, 4, 2)});
  select(1);
  click("btn_flip");
  EXPECT_TRUE(w_->filechanged());
  const txd::TxdTextures read = saveAndRead();
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(read.textures[1]->bitmap.scanLine(y)[1], 16 * (3 - y));
    EXPECT_EQ(read.textures[0]->bitmap.scanLine(y)[1], 16 * y);
  }
}

TEST_F(ListTest, FlipOfADxtTextureStoresTheTurnedPictureCompressed) {
  openDictionary({nativeDxt1("d", 8, 8, 5)});
  bitmap::Bitmap turned = w_->images()[0]->bitmap;
  for (int y = 0; y < 8; ++y)
    std::copy_n(w_->images()[0]->bitmap.scanLine(7 - y), 32, turned.scanLine(y));
  select(0);
  click("btn_flip");
  const txd::TxdTextures read = saveAndRead();
  EXPECT_EQ(read.textures[0]->dxt, 1);
  // Compressed again from the turned picture: reading it back gives that
  // picture.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 32; ++x)
      EXPECT_NEAR(read.textures[0]->bitmap.scanLine(y)[x], turned.scanLine(y)[x], 4) << x << "," << y;
}

TEST_F(ListTest, RenameAlphasDerivesTheNamesOfTexturesWithAlpha) {
  struct Case {
    const char* name;
    std::uint32_t alphaused;
    const char* alphaname;
  };
  const Case cases[] = {
      {"white128a", 1, "crackedglass128a"}, {"WHITE64", 1, "scratcha64"}, {"black64", 1, "scratcha64"},
      {"tree", 1, "treea"},                 {"rock", 0, "rockmask"},     // without alpha: kept
      {"odd", 2, "oddmask"},                                              // another flag: kept
  };
  std::vector<txdtest::Native> natives;
  for (const Case& c : cases) {
    txdtest::Native n = native32(c.name, 4, 4, c.alphaused == 1, 0x80FFFFFF);
    n.alphaUsed = c.alphaused;
    n.setAlpha(std::string(c.name) + "mask");
    natives.push_back(n);
  }
  openDictionary(natives);
  // The open already derives the names of textures with alpha; these are
  // changed as another command may leave them.
  for (auto& t : w_->images()) t->alphaname = t->texturename + "mask";
  trigger("renamealphastobeZmodelercompatible1");
  EXPECT_TRUE(w_->filechanged());
  const txd::TxdTextures read = saveAndRead();
  const std::vector<std::uint8_t> file = stream::readFile(file_);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(w_->images()[i]->alphaname, cases[i].alphaname) << cases[i].name;
    EXPECT_EQ(read.textures[i]->alphaname, cases[i].alphaname) << cases[i].name;
    // The file stores the name (NUL-ended in its 32-byte field).
    const std::string field = std::string(cases[i].alphaname) + '\0';
    EXPECT_NE(std::search(file.begin(), file.end(), field.begin(), field.end()), file.end()) << cases[i].name;
  }
}

}  // namespace
}  // namespace listcmds_test
