#pragma once
// A stand-in for the main window (the textures, a texture list of row
// numbers, and a record of what the commands asked of it), scripted
// dialogs, and the means to act inside a modal window as a user would.

#include <QPoint>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/scripted_dialogs.h"
#include "tests/support/test_helpers.h"
#include "texeditor/txd/txd_image_pack.h"
#include "texeditor/ui/props/image_command_host.h"

namespace props_test {

class FakeHost : public tessary::TImageCommandHost {
 public:
  std::vector<std::unique_ptr<txd::Ttxdimagepack>>& images() override { return textures; }
  int selectedindex() const override { return selected; }
  const std::string& txdpath() const override { return path; }
  // The save prompt as the window asks it; `save` is what a Yes runs.
  bool SaveChangesFirst() override;
  void SelectGameItem(std::uint32_t version) override;
  void filehaschanged() override;
  void TxdListClick() override { calls.push_back("TxdListClick"); }
  void enableediting() override { calls.push_back("enableediting"); }
  void appendlistrow() override { ++rows; }
  void clearlist() override { rows = 0; }
  void repaintlist() override { calls.push_back("repaintlist"); }
  void selectrow(int index) override { selected = index; }
  void settxdpath(const std::string& p) override { path = p; }

  // A texture list of `n` 32-bit textures named tex0, tex1, ...
  void fill(int n);

  std::vector<std::unique_ptr<txd::Ttxdimagepack>> textures;
  int rows = 0;
  int selected = -1;
  bool changed = false;
  std::string path = "old.txd";
  std::uint32_t gameitem = 0;
  std::function<bool()> save = [] { return true; };
  std::vector<std::string> calls;
};

// The test base: scripted dialogs installed for each test, and a temporary
// folder of the test's own, so that the files other running programs keep
// in the user's temporary folder do not count as left by the test.
class PropsTest : public ::testing::Test {
 protected:
  QTemporaryDir tmp_;
  test_helpers::ScopedEnv tmpdir_{"TMPDIR", tmp_.path().toStdString()};
  dialogs::ScriptedDialogs dialogs_;
  dialogs::ScriptedDialogs::Installed installed_{dialogs_};
  FakeHost host_;
};

// Runs `act` on `window` as soon as it is shown modally (from inside its
// modal loop). A window that is not shown then is a test failure.
void whenShown(QWidget& window, std::function<void()> act);

// A click at `at` (the middle when null) of the named child of `window`.
void click(QWidget& window, const char* name, QPoint at = {});

// A 32-bit texture of w x h pixels whose colours and alpha differ at every
// place, so that a turned or mirrored picture shows.
std::unique_ptr<txd::Ttxdimagepack> patterntexture(const std::string& name, int w = 8, int h = 8);

// The private temporary folder's files whose names start with `prefix`.
std::vector<std::string> tempfiles(const std::string& prefix);

// Saves a picture of the widget into the test's build folder.
void savepicture(QWidget& widget, const char* file);

}  // namespace props_test
