// The in-place rename box and the close: the modified flag and the lists stay
// in step whatever box is open, a close completes even when its names file
// cannot be written, and the box is worked like the value box.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>

#include "tests/support/failing_file_system.h"
#include "tests/textedit/ui/cmds_fixture.h"
#include "textedit/ui/list_view.h"

namespace quillet_cmds_test {
namespace {

using dialogs::Button;
using quillet::TListView;
using quillet_test::QuilletWindow;
using V = std::vector<std::string>;

class RenameBoxTest : public CmdsTest {
 protected:
  TListView* list(const char* name) { return quillet_test::findPart<TListView>(*w_, name); }
  QAction* action(const char* name) { return quillet_test::findPart<QAction>(*w_, name); }
  static QLineEdit* openRenameBox(TListView* l, int row) { return QuilletWindow::openRenameBox(l, row); }
  static void settle() { QuilletWindow::settle(); }
  void clickRow(TListView* l, int row) {
    // On the caption: only the caption is edited in place.
    const QRect caption = l->visualRect(l->indexFromItem(l->row(row), 0));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, caption.center());
    settle();  // a click on a selected row starts its edit from a timer
  }
};

TEST_F(RenameBoxTest, CloseWithAnOpenRenameBoxAsksAndLeavesTheNextFileUnchanged) {
  for (const char* listName : {"lstTables", "lstEntries"}) {
    SCOPED_TRACE(listName);
    dialogs_.clear();
    std::string p = writeFile("a.gxt", {{"MAIN", {"AAA"}, true}, {"TWO", {"B"}}});
    open(p);
    QLineEdit* line = openRenameBox(list(listName), 0);
    ASSERT_TRUE(line);
    line->setText("CHANGED");
    // The typed name counts: the prompt comes, and No discards it.
    dialogs_.answer(Button::No);
    action("actFileClose")->trigger();
    settle();
    EXPECT_EQ(dialogs_.messageTexts(), V{en(TextId::SaveChangesPrompt)});
    EXPECT_EQ(list("lstTables")->rowCount(), 0);
    EXPECT_FALSE(action("actFileSave")->isEnabled());
    // The next file opens unchanged, and closes without a question.
    dialogs_.answerOpen(V{p});
    action("actFileOpen")->trigger();
    EXPECT_EQ(list("lstTables")->row(0)->text(0), "MAIN");
    EXPECT_FALSE(action("actFileSave")->isEnabled());
    action("actFileClose")->trigger();
    EXPECT_EQ(dialogs_.messageTexts().size(), 1u);
  }
}

TEST_F(RenameBoxTest, CloseCompletesWhenTheNamesFileCannotBeWritten) {
  open(writeFile("n.gxt", {{"MAIN", {"AAA"}, true}}));
  dialogs_.answerInput("INTRO");
  action("actEntryAdd")->trigger();
  test_support::setAtomicWriteFailure(true);
  dialogs_.answer(Button::No);
  dialogs_.answer(Button::Ok);
  action("actFileClose")->trigger();
  test_support::setAtomicWriteFailure(false);
  EXPECT_EQ(dialogs_.messageTexts(), (V{en(TextId::SaveChangesPrompt),
                                        "Cannot write file \"" + path("n.ini") + "\". No space left on device"}));
  EXPECT_FALSE(exists("n.ini"));
  // Closed through and through: no rows, nothing to save or close.
  EXPECT_EQ(list("lstTables")->rowCount(), 0);
  EXPECT_EQ(list("lstEntries")->rowCount(), 0);
  EXPECT_FALSE(action("actFileSave")->isEnabled());
  EXPECT_FALSE(action("actFileClose")->isEnabled());
  EXPECT_FALSE(action("actSearchMatch")->isEnabled());
  // Exit goes at once.
  action("actFileExit")->trigger();
  EXPECT_FALSE(w_->isVisible());
  EXPECT_EQ(dialogs_.messageTexts().size(), 2u);
}

TEST_F(RenameBoxTest, AnEditLeavingTheCaptionAsItWasIsNoRename) {
  // Entries are named by hash; a rename to the shown hash text would give the
  // entry the hash of that text.
  open(writeFile("u.gxt", {{"MAIN", {"AAA"}, true}, {"TWO", {"B"}}}));
  for (const char* listName : {"lstTables", "lstEntries"}) {
    SCOPED_TRACE(listName);
    TListView* l = list(listName);
    const QString before = l->row(0)->text(0);
    QuilletWindow::renameInPlace(l, 0, before);
    EXPECT_EQ(l->row(0)->text(0), before);
    EXPECT_FALSE(action("actFileSave")->isEnabled());
  }
  EXPECT_FALSE(action("actSearchMatch")->isEnabled());  // no name was remembered
  action("actFileClose")->trigger();
  EXPECT_TRUE(dialogs_.shown().empty());
  EXPECT_FALSE(exists("u.ini"));
}

TEST_F(RenameBoxTest, AClickInAMultiSelectionSelectsTheRowAlone) {
  QStyleHints* hints = QGuiApplication::styleHints();
  const int interval = hints->mouseDoubleClickInterval();
  hints->setMouseDoubleClickInterval(0);  // the delayed edit starts at once
  open(writeFile("m.gxt", {{"MAIN", {"AAA", "BBB", "CCC"}, true}}));
  TListView* l = list("lstEntries");
  selectRows(l, {0, 1});
  clickRow(l, 1);
  EXPECT_EQ(l->selectedRows(), QList<quillet::TListItem*>{l->row(1)});
  EXPECT_FALSE(l->IsEditing());
  // A click on the lone selected row starts the rename.
  clickRow(l, 1);
  EXPECT_TRUE(l->IsEditing());
  hints->setMouseDoubleClickInterval(interval);
}

TEST_F(RenameBoxTest, EditCommandsFollowTheRenameBox) {
  open(writeFile("e.gxt", {{"MAIN", {"AAA"}, true}, {"TWO", {"B"}}}));
  QLineEdit* line = openRenameBox(list("lstTables"), 1);
  ASSERT_TRUE(line);
  ASSERT_EQ(QApplication::focusWidget(), line);
  line->selectAll();
  for (const char* name : {"actEditCut", "actEditCopy", "actEditDelete", "actEditSelectAll"})
    EXPECT_TRUE(action(name)->isEnabled()) << name;
  line->deselect();
  for (const char* name : {"actEditCut", "actEditCopy", "actEditDelete"})
    EXPECT_FALSE(action(name)->isEnabled()) << name;
  EXPECT_FALSE(action("actEditUndo")->isEnabled());
  QTest::keyClicks(line, "X");
  EXPECT_TRUE(action("actEditUndo")->isEnabled());
  action("actEditUndo")->trigger();
  EXPECT_EQ(line->text(), "TWO");
  QTest::keyClick(line, Qt::Key_Escape);
  settle();
}

}  // namespace
}  // namespace quillet_cmds_test
