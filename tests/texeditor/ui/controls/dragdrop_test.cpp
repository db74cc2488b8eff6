// The drop target: files dragged from a file manager onto the owner window,
// as Qt delivers them (drag enter, move and drop events with file URLs).
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include "tests/support/test_helpers.h"
#include "texeditor/ui/controls/zyn_dragdrop.h"

using controls::TZyn_dragdrop;

namespace {

class DropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = QString::fromStdString(test_helpers::freshDir(TEST_BINARY_DIR, "drops").string());
    QDir(dir).mkdir("folder");
    QDir(dir).mkdir("other folder");
    QFile f(dir + "/car.txd");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    window.resize(300, 200);
    edit = new QLineEdit(&window);
    edit->setGeometry(10, 150, 200, 24);
    drop = new TZyn_dragdrop(&window);
    drop->onfilesdropped = [this](int numitems, const QStringList& list) {
      ++events;
      lastCount = numitems;
      lastList = list;
    };
  }

  std::unique_ptr<QMimeData> files(const QStringList& names) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& n : names) urls.append(n.startsWith("http") ? QUrl(n) : QUrl::fromLocalFile(dir + "/" + n));
    data->setUrls(urls);
    return data;
  }

  // Drags `data` onto `target` and drops it there, as a file manager does;
  // returns the action the drop was taken with (IgnoreAction when refused).
  Qt::DropAction dragAndDrop(QWidget* target, const QMimeData* data, Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction,
                             Qt::DropAction proposed = Qt::MoveAction) {
    QPoint at(20, 20);
    QDragEnterEvent enter(at, offered, data, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(proposed);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return Qt::IgnoreAction;
    QDragMoveEvent move(at, offered, data, Qt::LeftButton, Qt::NoModifier);
    move.setDropAction(proposed);
    QApplication::sendEvent(target, &move);
    QDropEvent dropped(at, offered, data, Qt::LeftButton, Qt::NoModifier);
    dropped.setDropAction(proposed);
    QApplication::sendEvent(target, &dropped);
    // The event comes from the event loop once the drop is over.
    QCoreApplication::sendPostedEvents(drop, QEvent::MetaCall);
    return dropped.isAccepted() ? dropped.dropAction() : Qt::IgnoreAction;
  }

  QString dir;
  QWidget window;
  QLineEdit* edit = nullptr;
  TZyn_dragdrop* drop = nullptr;
  int events = 0;
  int lastCount = 0;
  QStringList lastList;
};

}  // namespace

TEST_F(DropTest, OnlyExistingFilesReachTheEventWithTheCountOfAllItems) {
  drop->setActive(true);
  EXPECT_TRUE(window.acceptDrops());
  auto data = files({"folder", "car.txd", "vanished.txd"});
  // Taken as a copy although the file manager proposed a move.
  EXPECT_EQ(dragAndDrop(&window, data.get()), Qt::CopyAction);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(lastCount, 3);
  EXPECT_EQ(lastList, QStringList{dir + "/car.txd"});
  EXPECT_EQ(drop->Files(), lastList);
  EXPECT_EQ(drop->DropPoint(), QPoint(20, 20));
}

TEST_F(DropTest, FoldersOnlyRaiseNothing) {
  drop->setActive(true);
  auto data = files({"folder", "other folder"});
  dragAndDrop(&window, data.get());
  EXPECT_EQ(events, 0);
  EXPECT_TRUE(drop->Files().isEmpty());
}

TEST_F(DropTest, FilesDroppedOnAChildBelongToTheOwner) {
  drop->setActive(true);
  auto data = files({"car.txd"});
  data->setText(dir + "/car.txd");
  EXPECT_EQ(dragAndDrop(edit, data.get()), Qt::CopyAction);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(drop->DropPoint(), QPoint(30, 170));
  EXPECT_EQ(edit->text(), "");
}

TEST_F(DropTest, InactiveOwnerRefusesAndOtherDragsAreLeftAlone) {
  auto data = files({"car.txd"});
  EXPECT_FALSE(window.acceptDrops());
  EXPECT_EQ(dragAndDrop(&window, data.get()), Qt::IgnoreAction);
  EXPECT_EQ(events, 0);

  drop->setActive(true);
  // A source that only offers a move is refused: the file stays where it is.
  EXPECT_EQ(dragAndDrop(&window, data.get(), Qt::MoveAction, Qt::MoveAction), Qt::IgnoreAction);
  // Web links are no local files.
  auto web = files({"http://example.com/car.txd"});
  EXPECT_EQ(dragAndDrop(&window, web.get()), Qt::IgnoreAction);
  EXPECT_EQ(events, 0);

  drop->setActive(false);
  EXPECT_FALSE(window.acceptDrops());
  EXPECT_EQ(dragAndDrop(&window, data.get()), Qt::IgnoreAction);
  EXPECT_EQ(events, 0);
}
