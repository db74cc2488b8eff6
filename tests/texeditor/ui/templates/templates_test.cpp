// The templates window and the template commands, driven through the main
// window with scripted dialogs; the templates folder is the test's own.

#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "platform/stream/file_io.h"
#include "tests/texeditor/ui/fixture.h"
#include "texeditor/txd/txd_file.h"
#include "texeditor/txd/window_hooks.h"
#include "texeditor/ui/module/program_module.h"
#include "texeditor/ui/module/text_ids.h"
#include "texeditor/ui/templates/template_cell_drawer.h"
#include "texeditor/ui/templates/twnd_templates.h"

namespace fs = std::filesystem;
using tessary_test::native32;

namespace {

// A PC DXT1 texture without alpha whose blocks differ, as other writers
// store it.
txdtest::Native pcDxt1(const std::string& name, int w, int h) {
  txdtest::Native n = tessary_test::nativeDxt1(name, w, h);
  n.platform = 8;
  n.filter = 0;
  n.data = txdtest::pattern(static_cast<std::size_t>(w) * h / 2, 11);
  return n;
}

// Runs `act` inside the window's modal loop once the window is the modal
// one. Listing the folder lets pending events run while the window is being
// shown, so the first turn of the loop may come before that.
void whenModal(QWidget& window, std::function<void()> act, int turns = 100) {
  QTimer::singleShot(0, &window, [&window, act, turns] {
    if (QApplication::activeModalWidget() == &window) return act();
    if (turns > 0) return whenModal(window, act, turns - 1);
    ADD_FAILURE() << "the window is not shown modally";
    window.close();
  });
}

bool samePixels(const bitmap::Bitmap& a, const bitmap::Bitmap& b) {
  if (a.width() != b.width() || a.height() != b.height() || a.bitsPerPixel() != b.bitsPerPixel()) return false;
  const std::size_t row = static_cast<std::size_t>(a.width()) * a.bitsPerPixel() / 8;
  for (int y = 0; y < a.height(); ++y)
    if (std::memcmp(a.scanLine(y), b.scanLine(y), row) != 0) return false;
  return true;
}

class Templates : public tessary_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    start();
    folder_ = path("templates");
    fs::create_directories(folder_);
    window().setFolder(folder_);
    const auto dictionary = txdtest::dictionaryFile(
        txd::kVersionSanAndreas, 0, {pcDxt1("brick", 8, 8), native32("wall", 4, 4, true, 0x80336699)});
    openThroughMenu(write("dict.txd", dictionary));
    ASSERT_EQ(w_->imagecount(), 2);
  }

  tessary::Twnd_templates& window() { return *w_->findChild<tessary::Twnd_templates*>(); }
  QListWidget& cells() { return *window().findChild<QListWidget*>(QStringLiteral("ListBox1")); }
  void press(const char* button) { window().findChild<QToolButton*>(QLatin1String(button))->click(); }

  // Adds the texture of row `row` under the typed name; `then` answers the
  // boxes the command shows.
  void add(int row, const std::string& typed, std::initializer_list<dialogs::Button> then = {}) {
    list()->setCurrentRow(row);
    dialogs_.answerInput(typed);
    for (dialogs::Button b : then) dialogs_.answer(b);
    trigger("Addtotemplates1");
  }

  // The lines of the templates list.
  std::vector<std::string> shownLines() {
    std::vector<std::string> out;
    for (int i = 0; i < cells().count(); ++i) out.push_back(cells().item(i)->text().toStdString());
    return out;
  }

  // Opens "Edit templates" and runs `act` inside it; the window is closed
  // from its title bar afterwards when `act` left it open.
  void edit(std::function<void()> act) {
    whenModal(window(), [this, act] {
      act();
      if (window().isVisible()) window().close();
    });
    trigger("Edittemplates1");
  }

  std::vector<std::string> files() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  std::string folder_;
};

TEST_F(Templates, ACompressedTemplateComesBackUncompressedWithItsPixels) {
  add(0, "my.brick");
  EXPECT_EQ(files(), std::vector<std::string>{"my.template"});
  EXPECT_FALSE(w_->filechanged());

  list()->setCurrentRow(1);
  whenModal(window(), [this] {
    EXPECT_EQ(shownLines(), std::vector<std::string>{"my.template"});
    EXPECT_TRUE(window().findChild<QToolButton*>(QStringLiteral("btn_insert"))->isVisible());
    EXPECT_FALSE(window().findChild<QToolButton*>(QStringLiteral("btn_ok"))->isVisible());
    // The cell shows the template's picture, decoded without letting window
    // messages run inside the painting.
    int messageRuns = 0;
    const auto before = txd::processmessages;
    txd::processmessages = [&] { ++messageRuns; };
    EXPECT_FALSE(tessary::templatepreview(window().templatepath(0)).isNull());
    cells().viewport()->repaint();
    EXPECT_EQ(messageRuns, 0);
    txd::processmessages = before;
    press("btn_insert");
  });
  trigger("Insertimagefromtemplate1");
  ASSERT_EQ(w_->imagecount(), 3);
  EXPECT_EQ(list()->count(), 3);
  EXPECT_EQ(list()->currentRow(), 1);
  EXPECT_TRUE(w_->filechanged());
  const txd::Ttxdimagepack& inserted = *w_->images()[2];
  EXPECT_EQ(inserted.texturename, "brick");
  EXPECT_EQ(inserted.dxt, 0);
  EXPECT_EQ(inserted.bitmap.bitsPerPixel(), 32);
  EXPECT_TRUE(samePixels(inserted.bitmap, w_->images()[0]->bitmap));

  // It is saved as an uncompressed 32-bit texture with the same pixels.
  ASSERT_TRUE(w_->SaveTxdFile(path("out.txd")));
  ASSERT_TRUE(w_->OpenTxdFile(path("out.txd"), false));
  ASSERT_EQ(w_->imagecount(), 3);
  EXPECT_EQ(w_->images()[2]->dxt, 0);
  EXPECT_TRUE(samePixels(w_->images()[2]->bitmap, w_->images()[0]->bitmap));
}

TEST_F(Templates, TypedNamesStayInsideTheFolder) {
  add(1, "");
  add(1, "wall");
  add(0, "wall.x");  // replaces wall.template without asking
  EXPECT_EQ(files(), (std::vector<std::string>{".template", "wall.template"}));
  stream::MemoryStream s(stream::readFile(folder_ + "/wall.template"));
  txd::Ttxdimagepack back;
  txd::readtexturenative(back, s);
  EXPECT_EQ(back.texturename, "brick");

  const std::string refused = tessary::ResString(tessary::TextTemplateAddFailed);
  for (const char* typed : {"../outside", "sub/inner", "..", "a\\b"}) {
    dialogs_.clear();
    add(1, typed, {dialogs::Button::Ok});
    EXPECT_EQ(dialogs_.messageTexts(), std::vector<std::string>{refused}) << typed;
  }
  EXPECT_EQ(files(), (std::vector<std::string>{".template", "wall.template"}));
  EXPECT_FALSE(fs::exists(path("outside.template")));

  // A folder that is gone gives the same message.
  window().setFolder(path("missing"));
  dialogs_.clear();
  add(1, "wall", {dialogs::Button::Ok});
  EXPECT_EQ(dialogs_.messageTexts(), std::vector<std::string>{refused});
  EXPECT_FALSE(fs::exists(path("missing")));
  EXPECT_FALSE(w_->filechanged());

  // Cancelling the name adds nothing.
  window().setFolder(folder_);
  dialogs_.clear();
  dialogs_.answerInput(std::nullopt);
  trigger("Addtotemplates1");
  EXPECT_EQ(files().size(), 2u);
}

TEST_F(Templates, RenameDeleteAndAVanishedFile) {
  add(0, "a");
  add(1, "b");
  edit([this] {
    ASSERT_EQ(cells().count(), 2);
    EXPECT_EQ(cells().currentRow(), 0);
    EXPECT_FALSE(window().findChild<QToolButton*>(QStringLiteral("btn_insert"))->isVisible());

    // The typed extension is replaced; a name that is taken or leaves the
    // folder keeps the file as it was.
    const int a = cells().item(0)->text() == "a.template" ? 0 : 1;
    cells().setCurrentRow(a);
    dialogs_.answerInput("my.brick");
    press("btn_rename");
    EXPECT_EQ(dialogs_.shown().back().input.value, "a.template");
    EXPECT_EQ(files(), (std::vector<std::string>{"b.template", "my.template"}));
    for (const char* typed : {"b", "../my"}) {
      cells().setCurrentRow(cells().item(0)->text() == "my.template" ? 0 : 1);
      dialogs_.answerInput(typed);
      press("btn_rename");
      EXPECT_EQ(files(), (std::vector<std::string>{"b.template", "my.template"})) << typed;
    }
    EXPECT_FALSE(fs::exists(path("my.template")));

    // Deleting asks nothing and selects the first template.
    const std::size_t asked = dialogs_.shown().size();
    cells().setCurrentRow(1);
    press("btn_delete");
    EXPECT_EQ(dialogs_.shown().size(), asked);
    EXPECT_EQ(files().size(), 1u);
    EXPECT_EQ(cells().count(), 1);
    EXPECT_EQ(cells().currentRow(), 0);

    // A file removed behind the window's back goes from the list once the
    // cell is painted.
    fs::remove(window().templatepath(0));
    cells().viewport()->repaint();
    for (int turn = 0; turn < 10 && cells().count() != 0; ++turn) QApplication::processEvents();
    EXPECT_EQ(cells().count(), 0);
    EXPECT_EQ(cells().currentRow(), -1);
    // With nothing selected the buttons do nothing.
    press("btn_delete");
    press("btn_rename");
  });
  EXPECT_EQ(w_->imagecount(), 2);
}

TEST_F(Templates, ColumnsFollowTheWidth) {
  add(0, "a");
  add(1, "b");
  edit([this] {
    window().resize(80 + 400, 292);
    QApplication::processEvents();
    const int width = cells().viewport()->width();
    ASSERT_GE(width, 360);
    EXPECT_EQ(cells().visualItemRect(cells().item(0)).width(), width / (width / 180));
    EXPECT_EQ(cells().visualItemRect(cells().item(0)).height(), 180);

    window().resize(80 + 150, 292);
    QApplication::processEvents();
    EXPECT_EQ(cells().visualItemRect(cells().item(0)).width(), cells().viewport()->width());
  });
}

TEST_F(Templates, InsertAddsNothingWhenClosedOrTheFileVanishedOrTheDictionaryIsFull) {
  add(0, "a");
  // Closed from the title bar.
  whenModal(window(), [this] { window().close(); });
  trigger("Insertimagefromtemplate1");
  EXPECT_EQ(w_->imagecount(), 2);

  // The file went after the listing: the window lists again and stays open.
  whenModal(window(), [this] {
    fs::remove(window().templatepath());
    press("btn_insert");
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(cells().count(), 0);
    window().close();
  });
  trigger("Insertimagefromtemplate1");
  EXPECT_EQ(w_->imagecount(), 2);

  // A dictionary at its limit is told so and the window is not shown.
  add(0, "a");
  while (w_->imagecount() < txd::kMaxTextures) w_->images().push_back(std::make_unique<txd::Ttxdimagepack>());
  dialogs_.clear();
  dialogs_.answer(dialogs::Button::Ok);
  trigger("Insertimagefromtemplate1");
  EXPECT_EQ(w_->imagecount(), txd::kMaxTextures);
  ASSERT_EQ(dialogs_.messageTexts().size(), 1u);
  EXPECT_NE(dialogs_.messageTexts()[0].find("2048"), std::string::npos);
  w_->images().resize(2);
}

TEST_F(Templates, AnUnreadableTemplateInsertsNothing) {
  stream::writeFileAtomic(folder_ + "/broken.template", std::vector<std::uint8_t>{0x15, 0, 0, 0, 9});
  whenModal(window(), [this] {
    // The cell shows its frame and name without a picture.
    EXPECT_TRUE(tessary::templatepreview(window().templatepath(0)).isNull());
    cells().viewport()->repaint();
    press("btn_insert");
  });
  dialogs_.answer(dialogs::Button::Ok);
  trigger("Insertimagefromtemplate1");
  EXPECT_EQ(w_->imagecount(), 2);
  EXPECT_EQ(list()->count(), 2);
  EXPECT_FALSE(w_->filechanged());
}

}  // namespace
