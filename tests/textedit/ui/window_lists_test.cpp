// Selections in both lists, sorting by column and the bold main table.

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTest>

#include "platform/widgets/splitter.h"

#include "platform/codepage/codepage_qt.h"
#include "tests/textedit/ui/fixture.h"
#include "textedit/gxt/gxt_model.h"
#include "textedit/gxt/gxt_names.h"
#include "textedit/ui/value_box.h"

namespace quillet_test {
namespace {

using quillet_test::QuilletWindow;

// The sample's second table, BETA, has two entries. With both tables selected the entry list stays
// empty and the box shows the no-single-entry text, while only Delete of the table actions is
// enabled.
TEST_F(WindowTest, TwoTablesSelectedEmptyEntriesUntilOneIsDeselected) {
  std::string p = writeSample();
  QuilletWindow& w = start(QString::fromStdString(p));
  w.lstTables->row(1)->setSelected(true);  // Ctrl-click adds the second table
  EXPECT_EQ(w.lstTables->selectedCount(), 2);
  EXPECT_EQ(w.lstEntries->rowCount(), 0);
  EXPECT_FALSE(w.actEntryAdd->isEnabled());
  EXPECT_FALSE(w.actTableRename->isEnabled());
  EXPECT_TRUE(w.actTableDelete->isEnabled());
  EXPECT_EQ(w.memText->toPlainText().toStdString(), en(TextId::NoSingleEntry));
  EXPECT_FALSE(w.memText->isEnabled());

  // One table left selected refills the entry list from it, and its first row becomes the selected
  // one.
  w.lstTables->row(0)->setSelected(false);  // Ctrl-click deselects the first
  EXPECT_EQ(w.lstEntries->rowCount(), 2);
  EXPECT_EQ(w.lstEntries->singleSelected(), w.lstEntries->row(0));
  EXPECT_TRUE(w.actEntryAdd->isEnabled());
  auto* beta = w.lstTables->singleSelected()->table();
  EXPECT_EQ(beta->Name(), "BETA");
}

// Two selected entries disable the box and blank the hash panel. Dropping one brings back the
// other's value and its hash in panel 0, and clearing the selection disables Delete again.
TEST_F(WindowTest, TwoEntriesSelectedDisableTheBoxUntilOneIsDeselected) {
  std::string p = writeSample();
  QuilletWindow& w = start(QString::fromStdString(p));
  w.lstEntries->row(1)->setSelected(true);
  EXPECT_EQ(w.lstEntries->selectedCount(), 2);
  EXPECT_FALSE(w.memText->isEnabled());
  EXPECT_EQ(w.memText->toPlainText().toStdString(), en(TextId::NoSingleEntry));
  EXPECT_EQ(w.StatusPanelText(0), "");
  EXPECT_TRUE(w.actEntryDelete->isEnabled());
  EXPECT_FALSE(w.actEntryRename->isEnabled());

  w.lstEntries->row(0)->setSelected(false);
  auto* e = w.lstEntries->row(1)->entry();
  EXPECT_TRUE(w.memText->isEnabled());
  EXPECT_EQ(w.memText->toPlainText().toStdString(), e->Value());
  EXPECT_EQ(w.StatusPanelText(0).toStdString(), gxt::HashToText(e->Hash()));
  EXPECT_TRUE(w.actEntryRename->isEnabled());

  w.lstEntries->clearSelection();
  EXPECT_FALSE(w.actEntryDelete->isEnabled());
  EXPECT_EQ(w.memText->toPlainText().toStdString(), en(TextId::NoSingleEntry));
}

// The sort tag and the row order after each header click.
TEST_F(WindowTest, ColumnClicksSortByTheTagRule) {
  // The values mix a pair differing only in case, a prefix pair and one starting with '_', so the
  // order shows how the comparison treats each.
  std::string p = writeGxt("sort.gxt", {{"T", {{"E1", "beta"}, {"E2", "Alpha"}, {"E3", "alphabet"}, {"E4", "_x"},
                                              {"E5", "Beta"}}}});
  QuilletWindow& w = start(QString::fromStdString(p));
  // Tag is the sort column, plus 100 while descending. 101 is Value descending, 1 is Value
  // ascending, 0 is Name ascending, and 100 is Name descending, which a freshly filled list also
  // shows.
  EXPECT_EQ(w.lstEntries->Tag, 100);
  EXPECT_EQ(w.lstTables->Tag, 100);
  QHeaderView* header = w.lstEntries->header();
  auto* selected = w.lstEntries->singleSelected();

  // First click on Value: descending. '_' (0x5F) sorts after the capitals A..Z
  // and before the lower-case letters, which compare as capitals.
  emit header->sectionClicked(1);
  EXPECT_EQ(w.lstEntries->Tag, 101);
  std::vector<std::string> values = entryTexts(1);
  EXPECT_EQ(values[0], "_x");
  // beta and Beta compare as equal, so either order passes.
  EXPECT_TRUE((values[1] == "beta" && values[2] == "Beta") || (values[1] == "Beta" && values[2] == "beta"));
  EXPECT_EQ(values[3], "alphabet");
  EXPECT_EQ(values[4], "Alpha");
  EXPECT_EQ(w.lstEntries->singleSelected(), selected);  // the selection moves with its row

  // A click on the column already sorted flips the direction: 101 becomes 1.
  emit header->sectionClicked(1);  // again: ascending
  EXPECT_EQ(w.lstEntries->Tag, 1);
  values = entryTexts(1);
  EXPECT_EQ(values[0], "Alpha");
  EXPECT_EQ(values[1], "alphabet");
  EXPECT_EQ(values[4], "_x");

  emit header->sectionClicked(0);  // another column keeps the direction
  EXPECT_EQ(w.lstEntries->Tag, 0);
  std::vector<std::string> names = entryTexts(0);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // A second click on Name flips 0 back to 100, descending.
  emit header->sectionClicked(0);
  EXPECT_EQ(w.lstEntries->Tag, 100);
  names = entryTexts(0);
  EXPECT_TRUE(std::is_sorted(names.rbegin(), names.rend()));

  // The model keeps its order (the file's, as read back); listing the table
  // again shows it.
  gxt::TGXTFile onDisk;
  // The file read back holds the entries in the model's order, which is the order expected after a
  // refill.
  onDisk.LoadFromFile(p);
  ASSERT_EQ(onDisk.Tables(0)->Count(), 5);
  std::vector<std::string> modelValues;
  for (int i = 0; i < 5; ++i) modelValues.push_back(onDisk.Tables(0)->Entries(i)->Value());
  // Deselecting and reselecting the table refills the entry list, which drops the sort and resets
  // Tag to 100.
  selectRows(w.lstTables, {});
  selectRows(w.lstTables, {0});
  EXPECT_EQ(entryTexts(1), modelValues);
  EXPECT_EQ(w.lstEntries->Tag, 100);
}

// Tag 100 counts as Name descending, so a first click on Name flips it to 0 and gives ABLE,
// MIDDLE, ZED. A first click on Value instead keeps the direction.
TEST_F(WindowTest, FirstClickOnTableNameSortsAscending) {
  std::string p = writeGxt("tables.gxt", {{"MIDDLE", {}}, {"ZED", {}}, {"ABLE", {}}});
  QuilletWindow& w = start(QString::fromStdString(p));
  emit w.lstTables->header()->sectionClicked(0);
  EXPECT_EQ(w.lstTables->Tag, 0);
  EXPECT_EQ(w.lstTables->row(0)->text(0), "ABLE");
  EXPECT_EQ(w.lstTables->row(1)->text(0), "MIDDLE");
  EXPECT_EQ(w.lstTables->row(2)->text(0), "ZED");
}

TEST_F(WindowTest, MainTableIsDrawnBold) {
  std::string demo = path("demo.gxt");
  // The demo file from the source tree is copied and a copy is opened, so the test works on its
  // own file.
  ASSERT_TRUE(QFile::copy(QStringLiteral(SOURCE_ROOT_DIR "/demo/demo.gxt"), QString::fromStdString(demo)));
  QuilletWindow& w = start(QString::fromStdString(demo));
  ASSERT_GE(w.lstTables->rowCount(), 2);
  for (int i = 0; i < w.lstTables->rowCount(); ++i) {
    QStyleOptionViewItem option;
    // Calling OnCustomDrawItem fills the option as painting the row would, so its font shows
    // whether that row is drawn bold.
    w.lstTables->OnCustomDrawItem(w.lstTables->row(i), option);  // as the list draws the row
    EXPECT_EQ(option.font.bold(), w.lstTables->row(i)->table()->IsMain()) << i;
  }
  // The demo file's first table is the main one and its second is not, so the loop checks both a
  // bold row and a plain row.
  EXPECT_TRUE(w.lstTables->row(0)->table()->IsMain());
  EXPECT_FALSE(w.lstTables->row(1)->table()->IsMain());
}

}  // namespace
}  // namespace quillet_test

namespace quillet_test {
namespace {

// Dragging the bars changes the panel's width and the table list's height,
// within limits that leave both sides usable.
TEST_F(WindowTest, SplittersResizeThePanelAndTheTableList) {
  QuilletWindow& w = start();
  // Pressing at x 1 and releasing at x 41 drags the vertical bar 40 pixels to the right.
  QTest::mousePress(w.SplitterV, Qt::LeftButton, {}, QPoint(1, 10));
  QTest::mouseMove(w.SplitterV, QPoint(41, 10));
  QTest::mouseRelease(w.SplitterV, Qt::LeftButton, {}, QPoint(41, 10));
  EXPECT_EQ(w.pnlNavig->width(), 249);
  QTest::mousePress(w.SplitterH, Qt::LeftButton, {}, QPoint(10, 1));
  // Dragging the horizontal bar far above the window stops at the splitter's MinSize, so the table
  // list keeps that height.
  QTest::mouseMove(w.SplitterH, QPoint(10, -1000));
  QTest::mouseRelease(w.SplitterH, Qt::LeftButton, {}, QPoint(10, -1000));
  EXPECT_EQ(w.lstTables->height(), w.SplitterH->MinSize);
}

}  // namespace
}  // namespace quillet_test
