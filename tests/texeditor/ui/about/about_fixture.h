#pragma once
// A scratch registry and desktop folders for each test, scripted dialogs,
// and the About window driven as a user does while it is shown modally.

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/registry/registry.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/test_helpers.h"
#include "texeditor/ui/about/tessary_about.h"
#include "texeditor/ui/about/twnd_vorn_about.h"

namespace about_test {

namespace fs = std::filesystem;

class AboutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root_ = test_helpers::freshDir(TEST_BINARY_DIR, name);
    for (const char* d : {"registry", "data", "config"}) fs::create_directories(root_ / d);
    ::setenv("GTA_REGISTRY_DIR", (root_ / "registry").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    program_ = QCoreApplication::applicationFilePath().toStdString();
    programName_ = fs::path(program_).stem().string();
    installed_ = std::make_unique<dialogs::ScriptedDialogs::Installed>(dialogs_);
  }
  void TearDown() override {
    EXPECT_TRUE(dialogs_.problems().empty()) << dialogs_.problems().front();
    EXPECT_EQ(dialogs_.pending(), 0u) << "answers queued for dialogs that never came";
    installed_.reset();
    for (const char* v : {"GTA_REGISTRY_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) ::unsetenv(v);
  }

  template <class T>
  T* part(const char* name) {
    T* w = about_.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QCheckBox* box() { return part<QCheckBox>("asociate"); }

  // Shows the window modally with these texts; `whileShown` runs inside the
  // modal loop, then Ok closes the window. Returns the window's result.
  int show(const QString& credits, const QString& extension, const std::function<void()>& whileShown = {}) {
    QTimer::singleShot(0, &about_, [this, whileShown] {
      if (whileShown) whileShown();
      part<QPushButton>("btn_ok")->click();
    });
    about_.showabout("Tessary 4.5", "Build 27100X, test", credits, extension, "renderware texture dictionaries");
    return about_.result();
  }

  // The default value of a HKEY_CLASSES_ROOT key, "<no key>" when absent.
  static std::string value(const std::string& key) {
    registry::Registry reg(registry::Root::ClassesRoot);
    return reg.openKey(key, false) ? reg.readString("") : "<no key>";
  }
  static void setValue(const std::string& key, const std::string& v) {
    registry::Registry reg(registry::Root::ClassesRoot);
    ASSERT_TRUE(reg.openKey(key, true));
    reg.writeString("", v);
  }
  std::string command() const { return "\"" + program_ + "\" \"%1\""; }

  fs::path root_;
  std::string program_, programName_;
  dialogs::ScriptedDialogs dialogs_;
  std::unique_ptr<dialogs::ScriptedDialogs::Installed> installed_;
  tessary::Twnd_vorn_about about_;
};

}  // namespace about_test
