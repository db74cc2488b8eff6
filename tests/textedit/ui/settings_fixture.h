#pragma once
// A scratch registry, desktop folders and program folder for each test,
// scripted dialogs, and the main window.

#include <QApplication>
#include <QRect>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "platform/registry/registry.h"
#include "platform/resources/resource_module.h"
#include "platform/widgets/qt_translations.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/textedit/ui/english_text.h"
#include "tests/textedit/ui/window_driver.h"
#include "textedit/ui/language.h"
#include "textedit/ui/program_resources.h"
#include "textedit/ui/settings.h"
#include "textedit/ui/tfrm_quillet.h"

namespace settings_test {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    for (const char* d : {"registry", "data", "config", "program"}) QDir(dir_.path()).mkpath(d);
    ::setenv("GTA_REGISTRY_DIR", path("registry").c_str(), 1);
    ::setenv("XDG_DATA_HOME", path("data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", path("config").c_str(), 1);
    program_ = path("program/quilletedit");
    std::ofstream(program_) << "#!/bin/sh\n";
    ::chmod(program_.c_str(), 0755);
    quillet::SetProgramFilePathForTesting(QString::fromStdString(program_));
    installed_ = std::make_unique<dialogs::ScriptedDialogs::Installed>(dialogs_);
  }
  void TearDown() override {
    close();
    // Back to the built-in texts for the next test.
    quillet::CurrentLanguage = 0;
    resources::setCurrent(resources::programModule());
    widgets::removeQtTranslations();
    EXPECT_TRUE(dialogs_.problems().empty()) << dialogs_.problems().front();
    EXPECT_EQ(dialogs_.pending(), 0u) << "answers queued for dialogs that never came";
    installed_.reset();
    quillet::SetProgramFilePathForTesting({});
    for (const char* v : {"GTA_REGISTRY_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) ::unsetenv(v);
  }

  std::string path(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }

  // A new window, as its driver finds its components.
  quillet_test::QuilletWindow& start() {
    ui_.reset();
    w_ = std::make_unique<quillet::TfrmQuillet>();
    ui_ = std::make_unique<quillet_test::QuilletWindow>(*w_);
    return *ui_;
  }
  // Destroying the window writes the settings.
  void close() {
    ui_.reset();
    w_.reset();
  }

  // The window description's geometry, 640 x 480 at 301, 364, as it is kept
  // within the available area of a screen.
  static QRect describedGeometryWithin(const QRect& area) {
    const auto within = [](int at, int extent, int first, int room) {
      return std::max(first, std::min(at, first + room - extent));
    };
    return QRect(within(301, 640, area.left(), area.width()), within(364, 480, area.top(), area.height()), 640, 480);
  }

  // A registry object on the program key or its layout subkey.
  static registry::Registry programKey(bool layout = false) {
    registry::Registry reg;
    std::string key = quillet::kProgramKey;
    if (layout) key += std::string("\\") + quillet::kLayoutSection;
    EXPECT_TRUE(reg.openKey(key, true));
    return reg;
  }
  static registry::Registry classesKey(const std::string& key) {
    registry::Registry reg(registry::Root::ClassesRoot);
    EXPECT_TRUE(reg.openKey(key, true));
    return reg;
  }

  void writeModule(const std::string& extension, const std::string& text) {
    std::ofstream(program_ + "." + extension) << text;
  }

  QTemporaryDir dir_;
  std::string program_;
  dialogs::ScriptedDialogs dialogs_;
  std::unique_ptr<dialogs::ScriptedDialogs::Installed> installed_;
  std::unique_ptr<quillet::TfrmQuillet> w_;
  std::unique_ptr<quillet_test::QuilletWindow> ui_;  // the components of w_
};

}  // namespace settings_test
