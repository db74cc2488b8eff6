// The image properties window driven as a user drives it, and what OK does
// to the texture: the kind follows the clicks, only a new kind other than
// none recompresses, and a recompression that fails leaves the texture as
// it was.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/stream/file_io.h"
#include "platform/texts/texts.h"
#include "tests/support/failing_file_system.h"
#include "tests/texeditor/ui/props/props_fixture.h"
#include "texeditor/imaging/temp_dir.h"
#include "texeditor/ui/controls/zyn_captionedit.h"
#include "texeditor/ui/props/image_properties_command.h"
#include "texeditor/ui/props/props_pictures.h"
#include "texeditor/ui/props/twnd_txdproperties.h"

using namespace props_test;
using tessary::Twnd_txdproperties;

namespace {

// A check box is clicked on its box, which lies at its left end.
const QPoint OnTheBox(8, 10);

// Fixture that puts textures into the fake host, opens the properties window on the selected one
// and reads its widgets back by object name; the same `window_` is reused when a test shows the
// window more than once.
class PropertiesTest : public PropsTest {
 protected:
  // The new texture becomes the last row and the selected one, so the window opens on it. The
  // returned reference is to the owned texture, not to the vector slot, so it stays valid when
  // later `add` calls grow the vector.
  txd::Ttxdimagepack& add(std::unique_ptr<txd::Ttxdimagepack> t) {
    host_.textures.push_back(std::move(t));
    host_.rows = static_cast<int>(host_.textures.size());
    host_.selected = host_.rows - 1;
    return *host_.textures.back();
  }
  // Shows the properties of the selected texture, runs `act` inside the
  // window, and presses the named button.
  void show(std::function<void()> act, const char* button = "AlignSpeedButton2") {
    // The action has to be scheduled before `ShowImageProperties`, because that call blocks in the
    // window's modal loop until a button closes it; the button press is what ends the loop.
    whenShown(window_, [this, act, button] {
      act();
      click(window_, button);
    });
    // Returns only after the pressed button has closed the window, so checks placed after `show`
    // see what that button applied to the texture.
    tessary::ShowImageProperties(window_, host_);
  }
  QString kind() const { return combo()->currentText(); }
  QComboBox* combo() const { return window_.findChild<QComboBox*>("compressiontype"); }
  bool compressedchecked() const { return window_.findChild<QCheckBox*>("btn_compressed")->isChecked(); }
  QString field(const char* name) const { return window_.findChild<controls::TZyn_CaptionEdit*>(name)->text(); }
  // The icon shows this picture of ImageList1 on white.
  bool iconis(int index) const {
    // The expected icon is built the way the window is assumed to draw it: a 32 x 32 white square
    // with the ImageList1 picture drawn at its top-left corner. Both sides are converted to RGB32,
    // so a different pixel format of the label's pixmap does not make equal pictures compare
    // unequal.
    QImage expected(32, 32, QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter(&expected).drawImage(0, 0, tessary::compressionicon(index));
    return window_.findChild<QLabel*>("icon")->pixmap().toImage().convertToFormat(QImage::Format_RGB32) == expected;
  }

  Twnd_txdproperties window_;
};

// Bytes of 0xAB that no recompression of the pattern is expected to produce, so finding them
// unchanged afterwards shows the data was not replaced.
std::vector<std::uint8_t> sentinel(std::size_t n) { return std::vector<std::uint8_t>(n, 0xAB); }

// A DXT1 texture opens with the box checked and the kind list disabled. Unchecking switches the
// kind to none and the icon to picture 0, and OK then marks the file changed, sets `dxt` to 0 and
// keeps the pixels as they were.
TEST_F(PropertiesTest, Dxt1TextureOpensCompressedAndUncheckingStoresItUncompressed) {
  auto& t = add(patterntexture("road"));
  t.dxt = 1;
  t.dxtdata.data() = sentinel(32);
  // A copy taken before the window opens, so any change that OK makes to the bitmap shows in the
  // comparison.
  const bitmap::Bitmap pixels = t.bitmap;
  show([&] {
    EXPECT_TRUE(compressedchecked());
    EXPECT_EQ(kind(), "DXT1");
    // Three entries, none, DXT1 and DXT3 (the names WindowShowsItsTexts checks); a fourth entry
    // appears only for a DXT5 texture.
    EXPECT_EQ(combo()->count(), 3);
    EXPECT_FALSE(combo()->isEnabled());
    EXPECT_TRUE(iconis(1));
    savepicture(window_, "properties_dxt1.png");
    // Clicking at `OnTheBox` rather than at the widget's middle, which could land on the caption
    // text instead of the box.
    click(window_, "btn_compressed", OnTheBox);
    EXPECT_FALSE(compressedchecked());
    EXPECT_EQ(kind(), "none");
    EXPECT_TRUE(iconis(0));
  });
  EXPECT_EQ(t.dxt, 0);
  EXPECT_EQ(t.bitmap, pixels);
  // The host sees the change first, then the list repaint, then the list click that reselects the
  // row.
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"filehaschanged", "repaintlist", "TxdListClick"}));
}

// A file of that name from another run, which the recompression must neither
// read nor remove.
struct PlantedTga {
  // Writes known text at the exact temporary path the recompression would use, so the test can
  // tell afterwards whether that file was read, replaced or removed.
  PlantedTga() { std::ofstream(path, std::ios::binary) << "another run's picture"; }
  ~PlantedTga() { std::filesystem::remove(path); }
  std::string contents() const {
    const auto bytes = stream::readFile(path);
    return std::string(bytes.begin(), bytes.end());
  }
  // The folder comes from `imaging::gettempdir`, the same call the code under test uses to find
  // its temporary folder.
  const std::string path = imaging::gettempdir() + "tessary.tga";
};

// With alpha in use, checking the box picks DXT3. OK then stores DXT3 data made from the texture's
// own pixels, keeps the name and the alpha flag, and leaves neither its own temporary file nor a
// changed planted file.
TEST_F(PropertiesTest, AlphaTextureCompressedBecomesDxt3OfItsOwnPixelsAndLeavesNoFile) {
  const PlantedTga planted;
  auto& t = add(patterntexture("fence"));
  t.hasalpha = 1;
  t.alphaname = "fencea";
  const bitmap::Bitmap pixels = t.bitmap;
  show([&] {
    click(window_, "btn_compressed", OnTheBox);
    EXPECT_EQ(kind(), "DXT3");
    EXPECT_TRUE(iconis(1));
  });
  EXPECT_EQ(t.dxt, 3);
  EXPECT_EQ(t.hasalpha, 1);
  EXPECT_EQ(t.texturename, "fence");
  // The 8 x 8 pattern splits into 2 x 2 blocks of 4 x 4 pixels, and each DXT3 block takes 16
  // bytes, so 4 blocks give 64 bytes.
  ASSERT_EQ(t.dxtdata.size(), 4u * 16u);  // 2 x 2 blocks of 16 bytes
  // The explicit 4-bit alphas of each block, row by row, are the picture's,
  // upright and unmirrored.
  const std::uint8_t* d = t.dxtdata.data().data();
  for (int by = 0; by < 2; ++by)
    for (int bx = 0; bx < 2; ++bx)
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
          // Blocks are stored row by row, so block (bx, by) starts at byte 16 * (2 * by + bx). Its
          // first 8 bytes hold one 16-bit little-endian word per pixel row.
          const std::uint8_t* block = d + 16 * (2 * by + bx);
          const unsigned row = block[2 * y] | (block[2 * y + 1] << 8);
          const int px = 4 * bx + x, py = 4 * by + y;
          // Pixel x of a row is nibble x of that word, counting from the low bits: for x = 2 the
          // test reads bits 8 to 11. The expected value is the high nibble of the pixel's fourth
          // byte; `patterntexture` stores v * 17 there, so for v = 5 the byte is 85 and 85 >> 4
          // gives 5 back.
          EXPECT_EQ((row >> (4 * x)) & 15u, pixels.scanLine(py)[4 * px + 3] >> 4) << px << "," << py;
        }
  // The recompression's own `tessary-` temporary files are gone, and the planted file still holds
  // the text it was given.
  EXPECT_TRUE(tempfiles("tessary-").empty());
  EXPECT_EQ(planted.contents(), "another run's picture");
}

// The kind follows the order of the clicks, and Exit stores nothing: `dxt`, the alpha flag and the
// pixels stay as they were, and the host is never told that the file changed.
TEST_F(PropertiesTest, ClicksChooseTheKindAndExitAppliesNothing) {
  struct Case {
    bool alpha;
    std::vector<const char*> clicks;
    const char* kind;
  };
  // The kind is chosen at the moment the box gets checked: DXT3 if alpha is in use then, DXT1
  // otherwise. A second click on the box goes back to none.
  const Case cases[] = {
      {false, {"btn_compressed"}, "DXT1"},
      {false, {"btn_compressed", "alphabox"}, "DXT1"},  // a later alpha keeps the kind
      {true, {"btn_compressed"}, "DXT3"},
      {true, {"alphabox", "btn_compressed"}, "DXT1"},
      {true, {"btn_compressed", "btn_compressed"}, "none"},
  };
  for (const Case& c : cases) {
    // The texture and the call record are cleared for each case, so every case checks only its own
    // calls. `host_.changed` is not cleared, so the check after the loop covers every case at
    // once.
    host_.textures.clear();
    host_.calls.clear();
    auto& t = add(patterntexture("glass"));
    t.hasalpha = c.alpha ? 1 : 0;
    const bitmap::Bitmap pixels = t.bitmap;
    show(
        [&] {
          for (const char* name : c.clicks) click(window_, name, OnTheBox);
          EXPECT_EQ(kind(), c.kind) << c.clicks.size() << " clicks, alpha " << c.alpha;
        },
        "AlignSpeedButton1");
    EXPECT_EQ(t.dxt, 0);
    EXPECT_EQ(t.hasalpha, c.alpha ? 1 : 0);
    EXPECT_EQ(t.bitmap, pixels);
    // Exit still repaints the list and clicks the row, but never calls `filehaschanged`.
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"repaintlist", "TxdListClick"}));
  }
  EXPECT_FALSE(host_.changed);
}

// OK leaves `dxt` and the data bytes alone whenever the kind shown at OK is the kind the texture
// already had.
TEST_F(PropertiesTest, KeepingTheKindRecompressesNothing) {
  struct Case {
    std::uint8_t dxt;
    std::vector<const char*> clicks;
    const char* shown;
  };
  // Unchecking and checking again gives the same DXT1; a DXT5 texture is
  // listed with its own kind and keeps it.
  const Case cases[] = {{1, {"btn_compressed", "btn_compressed"}, "DXT1"}, {5, {}, "DXT5"}};
  for (const Case& c : cases) {
    host_.textures.clear();
    auto& t = add(patterntexture("tyre"));
    t.dxt = c.dxt;
    // If any recompression happened, the 32 sentinel bytes would be replaced; the check after OK
    // relies on that.
    t.dxtdata.data() = sentinel(32);
    show([&] {
      for (const char* name : c.clicks) click(window_, name, OnTheBox);
      EXPECT_EQ(kind(), c.shown);
      EXPECT_TRUE(compressedchecked());
    });
    EXPECT_EQ(t.dxt, c.dxt);
    EXPECT_EQ(t.dxtdata.data(), sentinel(32)) << "kind " << int(c.dxt);
  }
}

// A DXT5 texture lists a fourth kind. Once the user chooses another kind, that entry is removed,
// and checking the box again on an alpha texture gives DXT3, not DXT5.
TEST_F(PropertiesTest, Dxt5IsOfferedOnlyUntilTheUserPicksAnotherKind) {
  auto& t = add(patterntexture("chrome"));
  t.dxt = 5;
  t.hasalpha = 1;
  show([&] {
    // Four entries here: the three usual kinds plus DXT5 for this texture.
    EXPECT_EQ(combo()->count(), 4);
    click(window_, "btn_compressed", OnTheBox);
    EXPECT_EQ(kind(), "none");
    // Back to the usual three once DXT5 has been left.
    EXPECT_EQ(combo()->count(), 3);
    click(window_, "btn_compressed", OnTheBox);
    EXPECT_EQ(kind(), "DXT3");
  });
  EXPECT_EQ(t.dxt, 3);
  // DXT3 data for the 8 x 8 pattern: 4 blocks of 16 bytes.
  EXPECT_EQ(t.dxtdata.size(), 4u * 16u);
  // The next texture without DXT5 is not offered it.
  add(patterntexture("plain"));
  // The same window shown again for a texture that is not DXT5 has lost the extra entry, and Exit
  // leaves that texture alone.
  show([&] { EXPECT_EQ(combo()->count(), 3); }, "AlignSpeedButton1");
}

// A click on the alpha box with an empty Alpha field fills it from the texture name; a click with
// text in the field empties it.
TEST_F(PropertiesTest, AlphaBoxFillsOrEmptiesTheAlphaName) {
  struct Case {
    const char* name;
    const char* alpha;
    const char* after;
  };
  // Names made of white or black plus a size, in any case, get scratcha with that size; White128a
  // gets crackedglass128a; any other name gets its own name plus "a". An alpha name already
  // present is emptied by the first click and refilled from the name by the second.
  const Case cases[] = {
      {"white64", "", "scratcha64"},         {"BLACK64", "", "scratcha64"},
      {"White128a", "", "crackedglass128a"}, {"wall", "", "walla"},
      {"wall", "oldmask", ""},  // the field's text decides, not the box
  };
  for (const Case& c : cases) {
    host_.textures.clear();
    auto& t = add(patterntexture(c.name));
    t.alphaname = c.alpha;
    show(
        [&] {
          click(window_, "alphabox", OnTheBox);
          EXPECT_EQ(field("alphaedit"), c.after) << c.name;
          click(window_, "alphabox", OnTheBox);
          // The second click undoes the first: it empties the filled field, or it fills the
          // emptied one from the name "wall".
          EXPECT_EQ(field("alphaedit"), *c.alpha ? "walla" : "") << c.name;
        },
        "AlignSpeedButton1");
  }
}

// Each time the window opens it loads the selected texture's own name, alpha name and mipmap
// count. OK writes the fields back to the texture and stores the alpha flag as 0 or 1.
TEST_F(PropertiesTest, EachShowingShowsItsOwnTextureAndOkStoresTheFields) {
  auto& plain = add(patterntexture("bench"));
  plain.mipmapcount = 4;
  show([&] {
    EXPECT_EQ(field("nameedit"), "bench");
    EXPECT_EQ(field("mipmapsedit"), "4");
    // The mipmap count is shown in a disabled field, so the user can read it but not edit it.
    EXPECT_FALSE(window_.findChild<QWidget*>("mipmapsedit")->isEnabled());
    EXPECT_FALSE(window_.findChild<QCheckBox*>("alphabox")->isChecked());
  }, "AlignSpeedButton1");
  // hasalpha as a file may carry it: any value but 0 shows the box checked,
  // and OK stores 1.
  auto& tree = add(patterntexture("tree"));
  tree.hasalpha = 7;
  tree.alphaname = "treea";
  tree.mipmapcount = 1;
  show([&] {
    EXPECT_EQ(field("alphaedit"), "treea");
    EXPECT_TRUE(window_.findChild<QCheckBox*>("alphabox")->isChecked());
    EXPECT_EQ(field("mipmapsedit"), "1");
    savepicture(window_, "properties_alpha.png");
  });
  // Stored as 1 although the texture came with 7. The compression box was never checked, so `dxt`
  // stays 0.
  EXPECT_EQ(tree.hasalpha, 1);
  EXPECT_EQ(tree.alphaname, "treea");
  EXPECT_EQ(tree.mipmapcount, 1);
  EXPECT_EQ(tree.dxt, 0);
}

// Enter typed into the Name or Alpha field is discarded: the dialog stays
// open and applies nothing until Ok; elsewhere Enter still presses Ok.
TEST_F(PropertiesTest, NamesTakeAtMost32CharactersAndEnterInThemIsDiscarded) {
  auto& t = add(patterntexture("x"));
  bool openAfterEnter = false;
  std::vector<std::string> callsAfterEnter;
  // Uses `whenShown` directly rather than `show`, because the key presses themselves must end the
  // window here.
  whenShown(window_, [&] {
    auto* name = window_.findChild<controls::TZyn_CaptionEdit*>("nameedit");
    auto* alpha = window_.findChild<controls::TZyn_CaptionEdit*>("alphaedit");
    name->setFocus();
    name->selectAll();
    // Forty characters typed over the selected name, of which the field keeps the first 32.
    QTest::keyClicks(name, QString(40, QChar('n')));
    QTest::keyClick(name, Qt::Key_Return);
    alpha->setFocus();
    QTest::keyClicks(alpha, "na");
    // Enter on the keypad is discarded in the same way as Return.
    QTest::keyClick(alpha, Qt::Key_Enter, Qt::KeypadModifier);
    // Recorded while the window is still open, to show that the Enter presses neither closed the
    // window nor reached the host.
    openAfterEnter = window_.isVisible();
    callsAfterEnter = host_.calls;
    EXPECT_EQ(name->text(), QString(32, QChar('n')));
    EXPECT_EQ(alpha->text(), "na");
    // Enter on the check box presses Ok.
    auto* box = window_.findChild<QCheckBox*>("alphabox");
    box->setFocus();
    // Return while the check box has focus presses OK, which ends the modal loop and lets
    // `ShowImageProperties` return.
    QTest::keyClick(box, Qt::Key_Return);
  });
  tessary::ShowImageProperties(window_, host_);
  EXPECT_TRUE(openAfterEnter);
  EXPECT_TRUE(callsAfterEnter.empty());
  EXPECT_EQ(t.texturename, std::string(32, 'n'));
  EXPECT_EQ(t.alphaname, "na");
  // OK applied the typed name and alpha name, so the host was told the file changed.
  EXPECT_TRUE(host_.changed);
}

// The texts are checked on the window as constructed, without opening it.
TEST_F(PropertiesTest, WindowShowsItsTexts) {
  EXPECT_EQ(window_.windowTitle(), "Image properties");
  EXPECT_EQ(window_.size(), QSize(252, 160));
  const std::pair<const char*, const char*> captions[] = {
      {"nameedit", " Name"}, {"alphaedit", " Alpha"}, {"mipmapsedit", " mipmaps"}};
  for (const auto& [name, caption] : captions)
    EXPECT_EQ(window_.findChild<controls::TZyn_CaptionEdit*>(name)->Caption(), caption);
  EXPECT_EQ(window_.findChild<QCheckBox*>("alphabox")->text(), "Alpha is used");
  EXPECT_EQ(window_.findChild<QCheckBox*>("btn_compressed")->text(), "compressed:");
  EXPECT_EQ(window_.findChild<QAbstractButton*>("AlignSpeedButton2")->text(), "&Ok");
  EXPECT_EQ(window_.findChild<QAbstractButton*>("AlignSpeedButton1")->text(), "&Exit");
  EXPECT_EQ(combo()->itemText(0), "none");
  EXPECT_EQ(combo()->itemText(1), "DXT1");
  EXPECT_EQ(combo()->itemText(2), "DXT3");
}

// With no row selected the window is never shown, so no scheduled action is needed, and the host
// is asked for nothing.
TEST_F(PropertiesTest, NoSelectedTextureShowsNothing) {
  add(patterntexture("a"));
  host_.selected = -1;
  tessary::ShowImageProperties(window_, host_);
  EXPECT_FALSE(window_.isVisible());
  EXPECT_TRUE(host_.calls.empty());
}

// The temporary folder as a file: no temporary file can be made there.
struct UnusableTempFolder {
  // Keeps any TMPDIR that was already set, which inside PropsTest is the test's private folder,
  // then points TMPDIR at a plain file for the life of this object.
  UnusableTempFolder() {
    if (const char* old = std::getenv("TMPDIR")) saved = old;
    std::ofstream(file) << "not a folder";
    setenv("TMPDIR", file.c_str(), 1);
  }
  ~UnusableTempFolder() {
    // Puts back the TMPDIR seen at construction before removing the file that stood in for the
    // folder.
    if (saved.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", saved.c_str(), 1);
    std::filesystem::remove(file);
  }
  std::string saved;
  const std::string file = std::string(TEST_BINARY_DIR) + "/tmp-is-a-file";
};

// Each case makes OK fail in a different way. The window still shows the edited name and alpha and
// DXT1 at OK, yet every field and the data bytes keep their values from before OK, and no
// temporary file is left behind.
TEST_F(PropertiesTest, FailedRecompressionLeavesTheTextureAsItWasBeforeOk) {
  // No temporary file can be made; the TGA file cannot be written.
  const std::function<void()> failures[] = {
      [this] {
        const UnusableTempFolder notemp;
        // The failure escapes `ShowImageProperties` as `texts::Error`, so the texture is examined
        // only after the call has thrown.
        EXPECT_THROW(tessary::ShowImageProperties(window_, host_), texts::Error);
      },
      [this] {
        // Writes fail with ENOSPC while `full` is alive. A failure count above zero shows that a
        // write was actually attempted.
        const test_support::FailingFileSystem full(test_support::FailingFileSystem::Call::Write, ENOSPC);
        EXPECT_THROW(tessary::ShowImageProperties(window_, host_), texts::Error);
        EXPECT_GT(full.failures(), 0);
      }};
  for (const auto& failing : failures) {
    host_.textures.clear();
    auto& t = add(patterntexture("wall"));
    t.hasalpha = 1;
    t.alphaname = "walla";
    t.mipmapcount = 1;
    t.dxtdata.data() = sentinel(8);
    const bitmap::Bitmap pixels = t.bitmap;
    // Types into the name, unchecks the alpha box and checks compression, so the kind becomes DXT1
    // and OK has both edits and a recompression to apply.
    whenShown(window_, [&] {
      QTest::keyClicks(window_.findChild<QWidget*>("nameedit"), "2");
      click(window_, "alphabox", OnTheBox);
      click(window_, "btn_compressed", OnTheBox);
      EXPECT_EQ(kind(), "DXT1");
      click(window_, "AlignSpeedButton2");
    });
    // The failing environment is set up inside the lambda and stays in place for the whole
    // showing, OK included.
    failing();
    EXPECT_EQ(t.texturename, "wall");
    EXPECT_EQ(t.alphaname, "walla");
    EXPECT_EQ(t.hasalpha, 1);
    EXPECT_EQ(t.mipmapcount, 1);
    EXPECT_EQ(t.dxt, 0);
    EXPECT_EQ(t.bitmap, pixels);
    EXPECT_EQ(t.dxtdata.data(), sentinel(8));
    // Checked after the lambda has ended, so the folder searched is the restored private one.
    EXPECT_TRUE(tempfiles("tessary-").empty());
  }
}

TEST_F(PropertiesTest, RefusedRecompressionSaysSoAndLeavesTheTextureAsItWas) {
  // A texture without pixels gives a TGA file the reader refuses.
  auto& t = add(patterntexture("void"));
  // An empty 16-bit bitmap, which the comment above says leads to a TGA file the reader refuses.
  t.bitmap = bitmap::Bitmap(0, 0, bitmap::PixelFormat::Bit16);
  const bitmap::Bitmap pixels = t.bitmap;
  // Two Ok answers are queued for the message boxes the refusal may raise; only the last message
  // text is checked.
  dialogs_.answer(dialogs::Button::Ok);
  dialogs_.answer(dialogs::Button::Ok);
  show([&] { click(window_, "btn_compressed", OnTheBox); });
  EXPECT_EQ(t.dxt, 0);
  EXPECT_EQ(t.bitmap, pixels);
  ASSERT_FALSE(dialogs_.messageTexts().empty());
  // A refusal is reported to the user, unlike the failures of the previous test, which escape as
  // exceptions.
  EXPECT_EQ(dialogs_.messageTexts().back(), "The texture could not be recompressed and was left as it was.");
  EXPECT_TRUE(tempfiles("tessary-").empty());
}

}  // namespace
