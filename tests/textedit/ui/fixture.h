#pragma once
// Shared set-up of the window tests: scripted dialogs, a scratch folder, GXT
// files written by the model, and the window.

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/scripted_dialogs.h"
#include "tests/textedit/ui/english_text.h"
#include "tests/textedit/ui/window_driver.h"
#include "textedit/gxt/gxt_model.h"

namespace quillet_test {

struct TableSpec {
  std::string name;
  std::vector<std::pair<std::string, std::string>> entries;  // name, value
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a GXT file with these tables (in order) into the scratch folder.
  std::string writeGxt(const std::string& fileName, const std::vector<TableSpec>& tables);
  // The standard two-table file: ALPHA (3 entries), BETA (2 entries).
  std::string writeSample(const std::string& fileName = "sample.gxt");
  std::vector<std::uint8_t> bytesOf(const std::string& path);
  std::string path(const std::string& fileName) const;

  // Creates the window, optionally with a command-line file.
  QuilletWindow& start(std::optional<QString> file = std::nullopt);
  // Puts `text` into the value box as the user's edit and moves the focus
  // away, which stores it.
  void editValue(const QString& text);
  // Selects exactly these rows of a list (by position).
  void selectRows(quillet::TListView* list, std::initializer_list<int> rows);
  std::vector<std::string> entryTexts(int column);
  // Selects the entry row of the entry named `name` in the shown table.
  void selectEntry(const std::string& name);
  // Saves the open file through Save As under `fileName` in the scratch
  // folder and reads the file written back: what the window holds, as the
  // user can only see it.
  std::unique_ptr<gxt::TGXTFile> saveAsAndRead(const std::string& fileName);

  dialogs::ScriptedDialogs dialogs_;
  std::unique_ptr<dialogs::ScriptedDialogs::Installed> installed_;
  QTemporaryDir dir_;
  std::unique_ptr<quillet::TfrmQuillet> w_;
  std::unique_ptr<QuilletWindow> ui_;  // the components of w_
};

}  // namespace quillet_test
