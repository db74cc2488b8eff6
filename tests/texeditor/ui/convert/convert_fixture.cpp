/*
 * Supplies the batch converter tests with a guard that sends std::cerr into a string stream and
 * puts the old buffer back, and with fixture methods that make the in and out folders, open the
 * converter from the main window's menu entry, and drive its folder trees and buttons by object
 * name. inConverter queues its callback before it triggers the action, because the converter runs
 * modally and only a queued timer gets control while it is up. run, chooseFolder, clickButton and
 * listed are called inside that callback. filesIn and readDictionary check the results afterwards,
 * the latter with the editor's own dictionary reader.
 */
#include "tests/texeditor/ui/convert/convert_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFileSystemModel>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "platform/stream/file_io.h"
#include "platform/stream/memory_stream.h"
#include "texeditor/txd/txd_file.h"

namespace convert_test {

// The buffer is swapped at once and the old one kept; out_ is declared before old_, so the string
// stream already exists when its buffer is taken.
CapturedErrors::CapturedErrors() : old_(std::cerr.rdbuf(out_.rdbuf())) {}

// The buffer goes back before out_ is destroyed, so cerr never keeps pointing into a dead stream.
CapturedErrors::~CapturedErrors() { std::cerr.rdbuf(old_); }

std::vector<std::string> CapturedErrors::lines(const std::string& prefix) const {
  std::vector<std::string> found;
  std::istringstream in(out_.str());
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  return found;
}

void ConvertTest::SetUp() {
  WindowTest::SetUp();
  in_ = path("in");
  out_ = path("out");
  std::filesystem::create_directory(in_);
  std::filesystem::create_directory(out_);
  start();
}

void ConvertTest::inConverter(const std::function<void(tessary::Twnd_convert&)>& act) {
  bool shown = false;
  // Queued with zero delay before trigger, because trigger does not return while the converter's
  // modal loop runs; the timer fires inside that loop. reject ends the loop so trigger returns,
  // and shown stays false when no modal widget was active.
  QTimer::singleShot(0, w_.get(), [&] {
    auto* wnd = qobject_cast<tessary::Twnd_convert*>(QApplication::activeModalWidget());
    if (!wnd) {
      ADD_FAILURE() << "the converter is not shown modally";
      return;
    }
    shown = true;
    act(*wnd);
    wnd->reject();
  });
  trigger("Batchconvert1");
  EXPECT_TRUE(shown);
}

void ConvertTest::chooseFolder(tessary::Twnd_convert& wnd, const char* tree, const std::string& folder) {
  auto* view = wnd.findChild<QTreeView*>(QLatin1String(tree));
  // A failed ASSERT returns only from this helper, so run still goes on to its next step after it.
  ASSERT_NE(view, nullptr) << tree;
  auto* model = qobject_cast<QFileSystemModel*>(view->model());
  ASSERT_NE(model, nullptr);
  const QModelIndex index = model->index(QString::fromStdString(folder));
  // A folder that does not exist gives an invalid index and fails here, before anything is
  // selected.
  ASSERT_TRUE(index.isValid()) << folder;
  view->setCurrentIndex(index);
}

void ConvertTest::clickButton(tessary::Twnd_convert& wnd, const char* name) {
  auto* button = wnd.findChild<QToolButton*>(QLatin1String(name));
  ASSERT_NE(button, nullptr) << name;
  QTest::mouseClick(button, Qt::LeftButton);
}

void ConvertTest::run(tessary::Twnd_convert& wnd, const char* name, const std::string& target) {
  chooseFolder(wnd, "dir_in", in_);
  chooseFolder(wnd, "dir_out", target);
  clickButton(wnd, name);
}

QStringList ConvertTest::listed(tessary::Twnd_convert& wnd) {
  QStringList names;
  auto* list = wnd.findChild<QListWidget*>(QStringLiteral("files_in"));
  // A missing list gives an empty result; the sort is case-sensitive, so "B.TXD" comes before
  // "a.txd".
  for (int i = 0; list && i < list->count(); ++i) names << list->item(i)->text();
  names.sort();
  return names;
}

std::string ConvertTest::writeInput(const std::string& name, const std::vector<txdtest::Native>& natives) {
  // Always written with the San Andreas version and 0 as the second argument; the path that write
  // returns is passed back.
  return write("in/" + name, txdtest::dictionaryFile(txd::kVersionSanAndreas, 0, natives));
}

std::vector<std::string> ConvertTest::filesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::unique_ptr<txd::Ttxdimagepack>> ConvertTest::readDictionary(const std::string& path) {
  // The whole file is read into memory: the frame is parsed from the raw bytes, then the textures
  // from the stream. An error recorded while reading is rethrown, so a damaged file fails the test
  // instead of giving a partial list.
  stream::MemoryStream file(stream::readFile(path));
  const txd::TxdFrame frame = txd::readtxdframe(file.data());
  txd::TxdTextures read = txd::readtxdtextures(file, frame);
  if (read.error) std::rethrow_exception(read.error);
  return std::move(read.textures);
}

}  // namespace convert_test
