// The archive panel through the window: showing and hiding it, opening an
// archive by either of its files, the entry lines, the search box, and
// opening dictionary entries from the list.

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/arkwell/arkwell.h"
#include "tests/texeditor/ui/imgpanel/img_fixture.h"
#include "texeditor/ui/controls/zyn_edit.h"
#include "texeditor/ui/imgpanel/img_icons.h"

namespace tessary_test {
namespace {

using dialogs::Button;
namespace fs = std::filesystem;

const char* const kChanged = "File has changed, save?";

class PanelTest : public ImgTest {
 protected:
  QWidget* panel() { return find<QWidget>("imgpanel"); }
  QToolButton* toggle() { return find<QToolButton>("btn_imgpanl"); }
  QAction* menuEntry() { return find<QAction>("ToggleIMGEditor1"); }
  controls::TZyn_edit* search() { return find<controls::TZyn_edit>("inp_find"); }

  // Four entries: two dictionaries (one in capitals), a model and a collision file.
  std::vector<ImgEntry> mixed() {
    return {{"road.txd", dictionaryWith("road"), {}, {}},
            {"lodroad.dff", std::vector<std::uint8_t>(100, 1), {}, {}},
            {"LODCAR.TXD", dictionaryWith("carbody"), {}, {}},
            {"car.col", std::vector<std::uint8_t>(5000, 2), {}, {}}};
  }
};

TEST_F(PanelTest, ButtonAndMenuShowAndHideThePanel) {
  start();
  struct Step {
    const char* what;
    bool viaMenu;
    bool shown;
    bool checked;
  };
  EXPECT_TRUE(panel()->isVisible());
  EXPECT_TRUE(toggle()->isChecked());
  EXPECT_TRUE(menuEntry()->isChecked());
  EXPECT_EQ(menuEntry()->shortcut(), QKeySequence("Ctrl+I"));
  const Step steps[] = {
      // The check mark and the button show the panel's state, whichever of
      // them changed it.
      {"menu hides", true, false, false},
      {"button shows", false, true, true},
      {"menu hides again", true, false, false},
      {"menu shows and checks", true, true, true},
      {"button hides and unchecks", false, false, false},
  };
  for (const Step& s : steps) {
    if (s.viaMenu) trigger("ToggleIMGEditor1");
    else click("btn_imgpanl");
    EXPECT_EQ(panel()->isVisible(), s.shown) << s.what;
    EXPECT_EQ(find<QWidget>("Splitter2")->isVisible(), s.shown) << s.what;
    EXPECT_EQ(toggle()->isChecked(), s.shown) << s.what;
    EXPECT_EQ(menuEntry()->isChecked(), s.checked) << s.what;
  }
  // Opening an archive brings the hidden panel back, and the menu says so.
  openImg(writeArchive("gta3", mixed(), false));
  EXPECT_TRUE(panel()->isVisible());
  EXPECT_TRUE(toggle()->isChecked());
  EXPECT_TRUE(menuEntry()->isChecked());
}

TEST_F(PanelTest, EitherFileOpensTheArchiveAndBothBecomeWritable) {
  struct Case {
    const char* what;
    bool v2;
    const char* chosen;
  };
  const Case cases[] = {
      {"v1 by its .img", false, "gta3.img"},
      {"v1 by its .dir", false, "gta3.dir"},
      {"v1 by a .IMG in capitals", false, "gta3.IMG"},
      {"VER2 by its .img", true, "gta3.img"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(path("gta3.dir"));
    writeArchive("gta3", mixed(), c.v2);
    for (const char* f : {"gta3.dir", "gta3.img"})
      if (fs::exists(path(f))) fs::permissions(path(f), fs::perms::owner_read | fs::perms::group_read);
    start();
    EXPECT_FALSE(find<QToolButton>("btn_imgactions")->isEnabled());
    openImg(path(c.chosen));
    EXPECT_EQ(names(), QStringList({"road.txd", "lodroad.dff", "LODCAR.TXD", "car.col"}));
    EXPECT_TRUE(find<QToolButton>("btn_imgactions")->isEnabled());
    // "Action" pops the actions up below itself.
    click("btn_imgactions");
    QMenu* actions = find<QMenu>("imgactionmenu");
    EXPECT_TRUE(actions->isVisible());
    EXPECT_EQ(actions->pos(), find<QToolButton>("btn_imgactions")->mapToGlobal(QPoint(0, 23)));
    actions->hide();
    for (const char* f : {"gta3.dir", "gta3.img"}) {
      if (fs::exists(path(f))) {
        EXPECT_NE(fs::status(path(f)).permissions() & fs::perms::owner_write, fs::perms::none) << f;
      }
    }
  }
}

TEST_F(PanelTest, AnArchiveThatCannotBeReadLeavesNoListAndNoActions) {
  writeArchive("good", mixed(), false);
  write("bad.dir", std::vector<std::uint8_t>(33, 0));  // not whole entries
  write("bad.img", std::vector<std::uint8_t>(2048, 0));
  start();
  openImg(path("good.dir"));
  ASSERT_EQ(entries()->count(), 4);
  dialogs_.answerOpen(std::vector<std::string>{path("bad.dir")});
  dialogs_.answer(Button::Ok);
  click("btn_openimg");
  ASSERT_EQ(dialogs_.messages().size(), 1u);
  EXPECT_EQ(dialogs_.messages().back().kind, dialogs::Kind::Error);
  EXPECT_EQ(entries()->count(), 0);
  EXPECT_FALSE(find<QToolButton>("btn_imgactions")->isEnabled());
  // The actions of the context menu have nothing to work on.
  trigger("Delete1");
  trigger("Rename1");
  EXPECT_EQ(dialogs_.shown().size(), 3u);  // the two open dialogs and the error box
}

// A change killed while it wrote the directory: opening puts the old one back
// from the journal, lists it and says so.
TEST_F(PanelTest, AnInterruptedChangeIsPutBackWhenTheArchiveOpensAndToldOnce) {
  const std::string img = writeArchive("gta3", mixed(), true);
  const pid_t pid = ::fork();
  if (pid == 0) {
    IMGLoadImg(img.c_str());
    IMGSetStepHook([](const char* step, void*) { return std::string(step) == "directory written" ? (::_exit(0), 0) : 0; },
                   nullptr);
    IMGRemoveFile(0);
    IMGReDoDir();
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(readArchive("gta3", true).size(), 3u);  // the new directory, not flushed yet
  start();
  dialogs_.answerOpen(std::vector<std::string>{img});
  dialogs_.answer(Button::Ok);
  click("btn_openimg");
  EXPECT_EQ(names(), QStringList({"road.txd", "lodroad.dff", "LODCAR.TXD", "car.col"}));
  EXPECT_EQ(dialogs_.messageTexts(),
            std::vector<std::string>(
                {"A change to \"" + img + "\" was interrupted: its directory was put back as it was before that change."}));
  EXPECT_TRUE(find<QToolButton>("btn_imgactions")->isEnabled());
  EXPECT_EQ(readArchive("gta3", true).size(), 4u);
}

TEST_F(PanelTest, LinesShowTypeIconAndSizeInKb) {
  struct Case {
    const char* name;
    std::uint32_t sectors;
    int icon;
    const char* size;
  };
  const Case cases[] = {
      {"road.txd", 3, 0, "6Kb"},  {"ROAD.TXD", 1, 0, "2Kb"},     {"car.dff", 0, 1, "0Kb"},
      {"car.col", 2, 2, "4Kb"},   {"walk.ifp", 4, 3, "8Kb"},    {"gta.dat", 1, 4, "2Kb"},
      {"noextension", 1, 4, "2Kb"}, {"big.txd", 0x200000, 0, "4194304Kb"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tessary::entryiconindex(c.name), c.icon) << c.name;
    EXPECT_EQ(tessary::entrysizetext(c.sectors), c.size) << c.name;
  }
  // The five icons are distinct pictures of their own.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(tessary::entryicon(i).size(), QSize(16, 16));
    for (int j = 0; j < i; ++j) EXPECT_NE(tessary::entryicon(i), tessary::entryicon(j)) << i << " " << j;
  }
  // Drawn lines are 18 pixels high, with the size in green at the right.
  std::vector<ImgEntry> list = {{"road.txd", std::vector<std::uint8_t>(3 * 2048, 1), {}, {}},
                                {"empty.dff", {}, 0u, {}}};
  start();
  openImg(writeArchive("sizes", list, false));
  EXPECT_EQ(entries()->visualItemRect(entries()->item(0)).height(), 18);
  entries()->clearSelection();
  const QImage shot = entries()->viewport()->grab().toImage();
  bool green = false;
  const QRect line = entries()->visualItemRect(entries()->item(0));
  for (int x = line.right() - 38; x < line.right(); ++x)
    for (int y = line.top(); y <= line.bottom(); ++y) green = green || shot.pixelColor(x, y) == QColor(0, 128, 0);
  EXPECT_TRUE(green);
}

TEST_F(PanelTest, SizesAreShownWholeWithoutAHorizontalScrollBar) {
  std::vector<ImgEntry> list = {{"a.txd", std::vector<std::uint8_t>(82 * 2048, 1), {}, {}},
                                {"a_long_entry_name.txd", std::vector<std::uint8_t>(4883 * 2048, 2), {}, {}}};
  start();
  openImg(writeArchive("sizes", list, false));
  QApplication::processEvents();
  EXPECT_FALSE(entries()->horizontalScrollBar()->isVisible());
  EXPECT_EQ(entries()->horizontalScrollBar()->maximum(), 0);
  entries()->clearSelection();
  const QImage shot = entries()->viewport()->grab().toImage();
  for (int row : {0, 1}) {
    const QString size = row == 0 ? QStringLiteral("164Kb") : QStringLiteral("9766Kb");
    const QRect line = entries()->visualItemRect(entries()->item(row));
    EXPECT_LE(line.right(), entries()->viewport()->width() - 1);
    // The green size text spans as much as the font needs for it, inside
    // the line (its edges are blended with the background).
    int left = line.right() + 1, right = -1;
    // Right of the type icon, which has green of its own.
    for (int x = line.left() + 18; x <= line.right(); ++x)
      for (int y = line.top(); y <= line.bottom(); ++y)
        if (const QColor c = shot.pixelColor(x, y); c.green() > c.red() + 60 && c.green() > c.blue() + 60) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    SCOPED_TRACE(size.toStdString());
    // It begins far enough left for the whole text to end inside the line.
    const int advance = entries()->fontMetrics().horizontalAdvance(size);
    // The wider one needs more than the 38 pixels the column starts with.
    if (row == 1) {
      ASSERT_GT(advance, 38);
    }
    EXPECT_LE(left, line.right() - std::max(advance, 38) + 2);
    EXPECT_GE(right - left + 1, advance - 4);
  }
}

TEST_F(PanelTest, SearchFocusesTheFirstMatchAndAddsItToTheSelection) {
  start();
  // Before any archive, typing changes nothing.
  QTest::keyClicks(search(), "lod");
  EXPECT_EQ(entries()->count(), 0);
  search()->clear();
  openImg(writeArchive("gta3", mixed(), false));
  struct Step {
    const char* text;
    int focused;
    std::vector<int> selected;
  };
  selectRows({3}, 3);
  const Step steps[] = {
      {"LOD", 1, {1, 3}},      // any case; selected lines stay selected
      {"lodcar", 2, {1, 2, 3}},
      {"nothing", 2, {1, 2, 3}},
      {"", 2, {1, 2, 3}},      // no match: the focus stays, and is selected
      {"road", 0, {0, 1, 2, 3}},
  };
  for (const Step& s : steps) {
    search()->setText(QString::fromLatin1(s.text));
    EXPECT_EQ(entries()->currentRow(), s.focused) << s.text;
    EXPECT_EQ(selectedRows(), s.selected) << s.text;
  }
  // An empty text still adds the focused line to the selection.
  selectRows({}, 1);
  search()->setText("q");
  search()->setText("");
  EXPECT_EQ(entries()->currentRow(), 1);
  EXPECT_EQ(selectedRows(), std::vector<int>({1}));
  // The search opened nothing.
  EXPECT_EQ(w_->imagecount(), 0);
}

TEST_F(PanelTest, ClickingADictionaryInCapitalsOpensItFromTheArchive) {
  start();
  openImg(writeArchive("gta3", mixed(), false));
  clickEntry(2);
  ASSERT_EQ(w_->imagecount(), 1);
  EXPECT_EQ(w_->images()[0]->texturename, "carbody");
  EXPECT_EQ(fs::path(w_->txdpath()).filename(), "temp.txd");
  EXPECT_EQ(w_->windowTitle(), "Tessary: temp.txd");
  EXPECT_EQ(w_->focusWidget(), entries());
  // Only this user can reach the temporary copy.
  const fs::perms folder = fs::status(fs::path(w_->txdpath()).parent_path()).permissions();
  EXPECT_EQ(folder & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
  // The keyboard chooses as the mouse does.
  QTest::keyClick(entries(), Qt::Key_Up);
  EXPECT_EQ(entries()->currentRow(), 1);
  QTest::keyClick(entries(), Qt::Key_Up);
  EXPECT_EQ(w_->images()[0]->texturename, "road");
}

TEST_F(PanelTest, SaveQuestionBeforeEveryClick) {
  start();
  openImg(writeArchive("gta3", mixed(), false));
  clickEntry(0);
  ASSERT_EQ(w_->images()[0]->texturename, "road");
  struct Step {
    const char* what;
    int row;
    Button answer;
    bool changedAfter;
    const char* textureAfter;
  };
  const Step steps[] = {
      // A model opens nothing, though the question comes first; the changes stay.
      {"No on a model", 1, Button::No, true, "road"},
      {"Cancel on a dictionary", 2, Button::Cancel, true, "road"},
      // No drops the changes: the dictionary opens without asking again.
      {"No on a dictionary", 2, Button::No, false, "carbody"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    w_->filehaschanged();
    dialogs_.clear();
    dialogs_.answer(s.answer);
    clickEntry(s.row);
    EXPECT_EQ(dialogs_.messageTexts(), std::vector<std::string>({kChanged}));
    EXPECT_EQ(w_->filechanged(), s.changedAfter);
    EXPECT_EQ(w_->images()[0]->texturename, s.textureAfter);
  }
  // Unchanged, a click asks nothing.
  dialogs_.clear();
  clickEntry(0);
  EXPECT_TRUE(dialogs_.shown().empty());
  EXPECT_EQ(w_->images()[0]->texturename, "road");
}

}  // namespace
}  // namespace tessary_test
