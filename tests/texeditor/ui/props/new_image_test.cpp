// The new image chooser and the two commands that use it: Image > New
// appends a placeholder, File > New replaces the dictionary by one, and
// neither loses the open dictionary when the user backs out or a save fails.
#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include "platform/bitmap/bitmap_qt.h"
#include "platform/stream/memory_stream.h"
#include "tests/texeditor/ui/props/props_fixture.h"
#include "texeditor/txd/texture_native.h"
#include "texeditor/txd/txd_file.h"
#include "texeditor/ui/props/new_image_command.h"
#include "texeditor/ui/props/props_pictures.h"
#include "texeditor/ui/props/twnd_newimage.h"

using namespace props_test;
using tessary::Twnd_newimage;

namespace {

// Adds to the PropsTest fixture a real chooser, which each case hands to the command under test.
class NewImageTest : public PropsTest {
 protected:
  // The chooser answered by a click of `button`.
  void choose(const char* button) {
    // The click goes through whenShown, so the command's own call to the chooser returns with that
    // button's answer.
    whenShown(chooser_, [this, button] { click(chooser_, button); });
  }
  // Notes whether the chooser opens, and closes it if it does.
  void expectnochooser() {
    // The zero timer runs on the next event pass. If the command opens the chooser modally, the
    // timer fires inside that loop, records a failure and rejects the chooser so the test cannot
    // hang. Otherwise it stays queued until a later processEvents, when the chooser is hidden.
    QTimer::singleShot(0, &chooser_, [this] {
      if (chooser_.isVisible()) {
        ADD_FAILURE() << "the chooser was shown";
        chooser_.reject();
      }
    });
  }
  Twnd_newimage chooser_;
};

// Picture indices 0, 1 and 2 stand for 8, 16 and 32 bits. Every placeholder is 32 x 32 with no
// alpha, levels or compression, and an all-zero palette.
TEST_F(NewImageTest, PlaceholdersHoldTheirDepthAndPicture) {
  struct Case {
    int bits;
    bitmap::PixelFormat format;
    const char* name;
    int picture;
  };
  const Case cases[] = {{8, bitmap::PixelFormat::Bit8, "8 bit image", 0},
                        {16, bitmap::PixelFormat::Bit16, "16 bit image", 1},
                        {32, bitmap::PixelFormat::Bit32, "32 bit image", 2}};
  for (const Case& c : cases) {
    const auto t = tessary::makeplaceholder(c.bits);
    EXPECT_EQ(t->texturename, c.name);
    EXPECT_EQ(t->alphaname, "");
    EXPECT_EQ(t->hasalpha, 0);
    EXPECT_EQ(t->mipmapcount, 0);
    EXPECT_EQ(t->dxt, 0);
    EXPECT_EQ(t->bitmap.pixelFormat(), c.format);
    EXPECT_EQ(t->bitmap.width(), 32);
    EXPECT_EQ(t->bitmap.height(), 32);
    EXPECT_EQ(t->palette, (std::array<std::uint8_t, 1024>{}));
    // The picture is drawn: its colours, within the depth's precision.
    const QImage expected = tessary::newimages(c.picture);
    // Counts the pixels with any channel beyond the tolerance. A single check after the loop
    // reports the count instead of up to 1024 failures.
    int far = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const bitmap::Color got = t->bitmap.pixel(x, y);
        const QRgb want = expected.pixel(x, y);
        // The tolerance widens as the depth drops: exact at 32 bits, 8 at 16 bits and 80 at 8
        // bits.
        const int limit = c.bits == 8 ? 80 : c.bits == 16 ? 8 : 0;
        if (std::abs(got.r - qRed(want)) > limit || std::abs(got.g - qGreen(want)) > limit ||
            std::abs(got.b - qBlue(want)) > limit)
          ++far;
      }
    EXPECT_EQ(far, 0) << c.name;
  }
}

// Each case starts from a fresh host with two textures and row 0 selected. EXIT adds nothing, and
// any size button appends one record without moving the selection or recording host calls.
TEST_F(NewImageTest, NewAppendsTheChosenPlaceholderUnselectedOrNothing) {
  struct Case {
    const char* button;
    const char* added;  // null: nothing
  };
  const Case cases[] = {{"btn_exit", nullptr}, {"btn_8", "8 bit image"}, {"btn_16", "16 bit image"},
                        {"btn_32", "32 bit image"}};
  for (const Case& c : cases) {
    host_ = {};
    host_.fill(2);
    host_.selected = 0;
    choose(c.button);
    tessary::AddNewImage(chooser_, host_);
    ASSERT_EQ(host_.textures.size(), c.added ? 3u : 2u) << c.button;
    EXPECT_EQ(host_.rows, static_cast<int>(host_.textures.size()));
    if (c.added) {
      EXPECT_EQ(host_.textures.back()->texturename, c.added);
    }
    EXPECT_EQ(host_.selected, 0);
    EXPECT_FALSE(host_.changed);
    EXPECT_TRUE(host_.calls.empty()) << c.button;
  }
}

TEST_F(NewImageTest, NewAtTheLimitRefusesAndAddsNothing) {
  // A full dictionary must be refused before the chooser opens. The single queued Ok answers the
  // refusal message.
  host_.fill(txd::kMaxTextures);
  dialogs_.answer(dialogs::Button::Ok);
  expectnochooser();
  tessary::AddNewImage(chooser_, host_);
  EXPECT_EQ(host_.textures.size(), static_cast<std::size_t>(txd::kMaxTextures));
  EXPECT_EQ(host_.rows, txd::kMaxTextures);
  // The message text spells out 2048, so it pins that value to txd::kMaxTextures.
  EXPECT_EQ(dialogs_.messageTexts(),
            std::vector<std::string>{
                "This dictionary already holds 2048 textures, the most it can hold: no new image was added."});
  // Runs the pending expectnochooser timer now, while the chooser is hidden, so it cannot fire
  // during a later test.
  QApplication::processEvents();
}

TEST_F(NewImageTest, FileNewKeepsTheDictionaryUnlessTheUserGoesThrough) {
  struct Case {
    bool changed;
    std::vector<dialogs::Button> answers;
    bool saves;
    const char* button;  // null: the chooser must not open
    bool replaced;
  };
  using B = dialogs::Button;
  // With no changes the command goes straight to the chooser. Cancel, or Yes followed by a failed
  // save, stops before the chooser. Yes followed by a successful save, or No, leads to the
  // chooser, and EXIT there still keeps the dictionary.
  const Case cases[] = {
      {false, {}, true, "btn_exit", false},
      {true, {B::Cancel}, true, nullptr, false},
      {true, {B::Yes}, false, nullptr, false},  // the save failed or its Save as was cancelled
      {true, {B::Yes}, true, "btn_exit", false},
      {true, {B::No}, true, "btn_8", true},
      {true, {B::Yes}, true, "btn_32", true},
      {false, {}, true, "btn_16", true},
  };
  for (const Case& c : cases) {
    host_ = {};
    host_.fill(3);
    host_.selected = 2;
    host_.changed = c.changed;
    // The lambda refers to the loop's current row, which stays valid for this iteration.
    host_.save = [&] { return c.saves; };
    // Setting the global version each round lets a kept dictionary prove the version was left
    // alone.
    txd::rwversion = txd::kVersionGTA3;
    // Compared after the call, this pointer shows that a kept dictionary still holds the same
    // record objects.
    const txd::Ttxdimagepack* first = host_.textures[0].get();
    for (B b : c.answers) dialogs_.answer(b);
    if (c.button)
      choose(c.button);
    else
      expectnochooser();
    tessary::CreateNewDictionary(chooser_, host_);
    QApplication::processEvents();
    // No unused answers may remain, so the save prompt appeared exactly as often as answers were
    // queued.
    EXPECT_EQ(dialogs_.pending(), 0u);
    const std::string what = c.button ? c.button : "no chooser";
    if (!c.replaced) {
      ASSERT_EQ(host_.textures.size(), 3u) << what;
      EXPECT_EQ(host_.textures[0].get(), first);
      EXPECT_EQ(host_.rows, 3);
      EXPECT_EQ(host_.selected, 2);
      EXPECT_EQ(host_.changed, c.changed) << what;
      EXPECT_EQ(host_.path, "old.txd");
      EXPECT_EQ(txd::rwversion, txd::kVersionGTA3);
      EXPECT_TRUE(host_.calls.empty());
      continue;
    }
    ASSERT_EQ(host_.textures.size(), 1u) << what;
    // Skipping the four characters of "btn_" leaves "8", "16" or "32".
    EXPECT_EQ(host_.textures[0]->texturename, std::string(c.button + 4) + " bit image");
    EXPECT_EQ(host_.rows, 1);
    EXPECT_EQ(host_.selected, 0);
    EXPECT_TRUE(host_.changed);
    EXPECT_EQ(host_.path, "");
    EXPECT_EQ(host_.gameitem, txd::kVersionSanAndreas);
    EXPECT_EQ(host_.calls,
              (std::vector<std::string>{"SelectGameItem", "filehaschanged", "enableediting", "TxdListClick"}));
    // The next save writes the San Andreas version word.
    stream::MemoryStream out;
    txd::writetexturenative(*host_.textures[0], out, 1);
    const auto& b = out.data();
    // Bytes 4 to 7, read little-endian, must hold the San Andreas version word.
    EXPECT_EQ(b[4] | (b[5] << 8) | (b[6] << 16) | (std::uint32_t(b[7]) << 24), 0x1803FFFFu);
    // Clears the recorded messages so the next case starts with none.
    dialogs_.clear();
  }
}

// Checks the chooser's size, title and EXIT button, saves its picture, then closes it with EXIT.
// That makes ShowModal return kNoImage.
TEST_F(NewImageTest, ChooserPicture) {
  whenShown(chooser_, [this] {
    EXPECT_EQ(chooser_.size(), QSize(158, 38));
    EXPECT_EQ(chooser_.windowTitle(), "New image");
    EXPECT_EQ(chooser_.findChild<QAbstractButton*>("btn_exit")->text(), "EXIT");
    EXPECT_EQ(chooser_.findChild<QAbstractButton*>("btn_exit")->x(), 120);
    savepicture(chooser_, "newimage.png");
    click(chooser_, "btn_exit");
  });
  EXPECT_EQ(chooser_.ShowModal(), Twnd_newimage::kNoImage);
}

}  // namespace
