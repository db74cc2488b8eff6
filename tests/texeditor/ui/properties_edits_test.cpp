// The properties window on the main window, as a user drives it: a new name
// or the alpha box, Ok and Save change those fields of the file and nothing
// else, on natives as the games and older tools store them.

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "tests/texeditor/txd/real_dictionary_files.h"
#include "tests/texeditor/ui/fixture.h"
#include "texeditor/ui/controls/zyn_captionedit.h"
#include "texeditor/ui/props/twnd_txdproperties.h"

namespace {

using namespace txdtest;
using Bytes = std::vector<std::uint8_t>;

// The fields of the first texture in a dictionary file (its native chunk
// begins at offset 28).
constexpr std::size_t kNameAt = 28 + 32, kAlphaNameAt = 28 + 64, kFlagByteAt = 28 + 111;

class PropertiesEdits : public tessary_test::WindowTest {
 protected:
  // Opens the file, shows the properties of its first texture, runs `act`
  // in the window, presses Ok and saves through File > Save.
  void editAndSave(const std::string& file, const std::function<void(QWidget&)>& act) {
    start();
    openThroughMenu(file);
    ASSERT_GT(list()->count(), 0);
    auto* window = w_->findChild<tessary::Twnd_txdproperties*>();
    ASSERT_NE(window, nullptr);
    bool shown = false;
    QTimer::singleShot(0, window, [&] {
      shown = QApplication::activeModalWidget() == window;
      if (shown) act(*window);
      QTest::mouseClick(window->findChild<QWidget*>("AlignSpeedButton2"), Qt::LeftButton);
    });
    click("btn_properties");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(w_->filechanged());
    trigger("Savetxd1");
    EXPECT_FALSE(w_->filechanged());
  }

  static void rename(QWidget& window, const char* name) {
    auto* edit = window.findChild<controls::TZyn_CaptionEdit*>("nameedit");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, name);
  }
};

// The saved file is the original with bytes changed only inside `allowed`.
void expectChangedOnlyIn(const Bytes& original, const Bytes& saved, std::initializer_list<ByteRange> allowed) {
  ASSERT_EQ(saved.size(), original.size());
  EXPECT_NE(saved, original);
  EXPECT_EQ(changedOutside(original, saved, allowed), std::vector<std::size_t>{});
}

TEST_F(PropertiesEdits, ANewNameChangesTheNameFieldAlone) {
  struct Row {
    const char* what;
    std::uint32_t version;
    std::vector<Native> natives;
  };
  const Row rows[] = {
      {"San Andreas DXT3 with an alpha name", txd::kVersionSanAndreas, {saDxt3WithAlphaName(), saDxt1()}},
      {"GTA III 4-bit palette with levels", txd::kVersionGTA3, {pal4WithLevels(), pal4WithLevels()}},
      {"Xbox DXT1", txd::kVersionVCXbox, {xboxDxt1(), xboxDxt1()}},
      {"Direct3D 8 native in a San Andreas file", txd::kVersionSanAndreas, {d3d8Dxt1("old"), saDxt1()}},
      {"San Andreas 8888 with 7 levels", txd::kVersionSanAndreas, {sa8888("sky", 64, 7), saDxt1()}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Bytes original = dictionaryFile(row.version, row.version == txd::kVersionSanAndreas ? 2 : 0, row.natives);
    const std::string file = write("edit.txd", original);
    editAndSave(file, [](QWidget& window) { rename(window, "renamed"); });
    const Bytes saved = bytesOf(file);
    expectChangedOnlyIn(original, saved, {{kNameAt, 32}});
    EXPECT_EQ(std::string(saved.begin() + kNameAt, saved.begin() + kNameAt + 8), std::string("renamed\0", 8));
  }
}

TEST_F(PropertiesEdits, TheAlphaBoxChangesTheAlphaFlagAlone) {
  // A San Andreas DXT1 without alpha: the box fills in the alpha name
  // "roada", which a texture with alpha reads with anyway, and the flag byte
  // says alpha.
  const Bytes original = dictionaryFile(txd::kVersionSanAndreas, 2, {saDxt1(), saDxt1()});
  const std::string file = write("alpha.txd", original);
  editAndSave(file, [](QWidget& window) {
    QTest::mouseClick(window.findChild<QCheckBox*>("alphabox"), Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
  });
  const Bytes saved = bytesOf(file);
  expectChangedOnlyIn(original, saved, {{kFlagByteAt, 1}});
  EXPECT_EQ(saved[kFlagByteAt], 9);
  start();
  openThroughMenu(file);
  EXPECT_EQ(w_->images()[0]->hasalpha, 1);
  EXPECT_EQ(w_->images()[0]->alphaname, "roada");
}

TEST_F(PropertiesEdits, AnAlphaNameTypedInChangesTheAlphaNameFieldAlone) {
  const Bytes original = dictionaryFile(txd::kVersionGTA3, 0, {pal4WithLevels(), pal4WithLevels()});
  const std::string file = write("mask.txd", original);
  editAndSave(file, [](QWidget& window) {
    auto* edit = window.findChild<controls::TZyn_CaptionEdit*>("alphaedit");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "mask");
  });
  const Bytes saved = bytesOf(file);
  expectChangedOnlyIn(original, saved, {{kAlphaNameAt, 32}});
  EXPECT_EQ(std::string(saved.begin() + kAlphaNameAt, saved.begin() + kAlphaNameAt + 5), std::string("mask\0", 5));
}

TEST_F(PropertiesEdits, CharactersTheCodePageCannotHoldAreNamedOnce) {
  const Bytes original = dictionaryFile(txd::kVersionGTA3, 0, {pal4WithLevels(), pal4WithLevels()});
  const std::string file = write("names.txd", original);
  const auto type = [](QWidget& window, const char* name, const QString& text) {
    auto* edit = window.findChild<controls::TZyn_CaptionEdit*>(name);
    edit->setFocus();
    edit->selectAll();
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
  };
  editAndSave(file, [&](QWidget& window) {
    dialogs_.answer(dialogs::Button::Ok);  // the warning, once Ok is pressed
    type(window, "nameedit", QString::fromUtf8("\u0141\u00F3d\u017A"));     // Łódź: ó is held
    type(window, "alphaedit", QString::fromUtf8("\u0141\u20AC\u03A9"));     // Ł€Ω: € is held
  });
  // One warning names each character that became "?" once, in the order
  // they came.
  const auto shown = dialogs_.messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, dialogs::Kind::Warning);
  EXPECT_EQ(shown[0].text, "Characters that a texture name cannot hold were replaced by \"?\": "
                           "\"\u0141\", \"\u017A\", \"\u03A9\"");
  const Bytes saved = bytesOf(file);
  expectChangedOnlyIn(original, saved, {{kNameAt, 32}, {kAlphaNameAt, 32}});
  EXPECT_EQ(std::string(saved.begin() + kNameAt, saved.begin() + kNameAt + 5), std::string("?\xF3" "d?\0", 5));
  EXPECT_EQ(std::string(saved.begin() + kAlphaNameAt, saved.begin() + kAlphaNameAt + 4), std::string("?\x80?\0", 4));
}

}  // namespace
