// The Qt dialogs, driven from inside their own event loop.
#include "platform/dialogs/qt_dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using dialogs::Button;

// Runs `act` on the modal dialog as soon as it is shown.
template <class T>
void whenShown(std::function<void(T*)> act) {
  QTimer::singleShot(0, [act] {
    auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    act(d);
  });
}

TEST(QtDialogs, MessageBoxShowsTextButtonsAndReturnsTheOnePressed) {
  dialogs::QtDialogs d;
  whenShown<QMessageBox>([](QMessageBox* box) {
    EXPECT_EQ(box->text(), "Do you want to save changes?");
    EXPECT_EQ(box->windowTitle(), "Caption");
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box->button(QMessageBox::No)->click();
  });
  EXPECT_EQ(d.message({"Caption", "Do you want to save changes?", dialogs::Kind::Confirmation,
                       {Button::Yes, Button::No, Button::Cancel}}),
            Button::No);

  // Escape gives the last button (Cancel, or No of a Yes/No question).
  whenShown<QMessageBox>([](QMessageBox* box) { box->reject(); });
  EXPECT_EQ(d.message({"", "Sure?", dialogs::Kind::Confirmation, {Button::Yes, Button::No}}), Button::No);
  whenShown<QMessageBox>([](QMessageBox* box) {
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    box->button(QMessageBox::Ok)->click();
  });
  d.error("Stream read error");
}

TEST(QtDialogs, InputBoxReturnsTextOrNothing) {
  dialogs::QtDialogs d;
  whenShown<QInputDialog>([](QInputDialog* box) {
    EXPECT_EQ(box->labelText(), "Enter a new table name");
    EXPECT_EQ(box->textValue(), "NEWTABLE");
    box->setTextValue("MYTABLE");
    box->accept();
  });
  EXPECT_EQ(d.input({"Insert Table...", "Enter a new table name", "NEWTABLE"}), "MYTABLE");
  whenShown<QInputDialog>([](QInputDialog* box) { box->reject(); });
  EXPECT_EQ(d.input({"Insert Table...", "Enter a new table name", "NEWTABLE"}), std::nullopt);
}

TEST(QtDialogs, FileDialogsTakeFiltersNameAndOptions) {
  QTemporaryDir dir;
  QString existing = dir.filePath("a.gxt");
  QFile f(existing);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  dialogs::QtDialogs d;
  dialogs::FileRequest open;
  open.filter = "GXT Files (*.gxt)|*.gxt|All Files (*.*)|*.*";
  open.fileName = existing.toStdString();
  open.fileMustExist = true;
  whenShown<QFileDialog>([&](QFileDialog* fd) {
    EXPECT_EQ(fd->nameFilters(), (QStringList{"GXT Files (*.gxt) (*.gxt)", "All Files (*.*) (*)"}));
    EXPECT_EQ(fd->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(fd->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(QDir(fd->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    QMetaObject::invokeMethod(fd, "accept");
  });
  auto chosen = d.openFiles(open);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(QFileInfo(QString::fromStdString(chosen->front())).canonicalFilePath(), QFileInfo(existing).canonicalFilePath());

  dialogs::FileRequest save;
  save.filter = open.filter;
  save.overwritePrompt = true;
  whenShown<QFileDialog>([](QFileDialog* fd) {
    EXPECT_EQ(fd->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(fd->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_TRUE(fd->defaultSuffix().isEmpty());
    fd->reject();
  });
  EXPECT_EQ(d.saveFile(save), std::nullopt);
}

// An open dialog whose path must exist takes a name that does not exist (the
// caller resolves it), with its Open button enabled for a preset name that is
// missing; a name in a folder that does not exist is refused in the dialog.
TEST(QtDialogs, OpenDialogWhosePathMustExistTakesAMissingName) {
  QTemporaryDir dir;
  QFile wall(dir.filePath("wall.tga"));
  ASSERT_TRUE(wall.open(QIODevice::WriteOnly));
  wall.close();
  dialogs::QtDialogs d;
  dialogs::FileRequest open;
  open.filter = "*.bmp; *.tga;*.png|*.bmp; *.tga;*.png";
  open.fileName = dir.filePath("t0a.png").toStdString();
  open.pathMustExist = true;

  // Typing as a user would: the name box, then Enter.
  auto type = [](QFileDialog* fd, const QString& text) {
    auto* edit = fd->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  };
  bool openEnabled = false;
  whenShown<QFileDialog>([&](QFileDialog* fd) {
    auto* box = fd->findChild<QDialogButtonBox*>("buttonBox");
    ASSERT_NE(box, nullptr);
    openEnabled = box->button(QDialogButtonBox::Open)->isEnabled();  // for the preset t0a.png
    type(fd, "wall");
  });
  auto chosen = d.openFiles(open);
  EXPECT_TRUE(openEnabled);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(QFileInfo(QString::fromStdString(chosen->front())).fileName(), "wall");
  EXPECT_EQ(QFileInfo(QString::fromStdString(chosen->front())).dir().canonicalPath(), QDir(dir.path()).canonicalPath());

  // A missing folder: Qt's box, and the dialog stays open until cancelled.
  QString refusal;
  bool stillOpen = false;
  whenShown<QFileDialog>([&](QFileDialog* fd) {
    // The box runs its own loop inside the dialog's accept; it is answered
    // from there once it shows.
    auto* watch = new QTimer(fd);
    QObject::connect(watch, &QTimer::timeout, fd, [&, fd, watch] {
      auto* box = fd->findChild<QMessageBox*>();
      if (!box || !box->isVisible()) return;
      watch->stop();
      refusal = box->text();
      box->button(QMessageBox::Ok)->click();
    });
    watch->start(0);
    type(fd, "nosuch/wall");
    stillOpen = fd->isVisible();
    fd->reject();
  });
  EXPECT_EQ(d.openFiles(open), std::nullopt);
  EXPECT_NE(refusal.indexOf("nosuch"), -1) << refusal.toStdString();
  EXPECT_TRUE(stillOpen);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
