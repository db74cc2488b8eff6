#pragma once
// Shared set-up of tessary's window tests: scripted dialogs, a scratch
// folder, dictionaries assembled byte by byte, and the window with its
// progress window.

#include <QListWidget>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/scripted_dialogs.h"
#include "tests/texeditor/txd/dictionary_fixtures.h"
#include "texeditor/txd/texture_native.h"
#include "texeditor/ui/twnd_progress.h"
#include "texeditor/ui/twnd_tessary.h"

namespace tessary_test {

// A 32-bit GTA3 texture of one colour (B, G, R, A), as other writers store it.
txdtest::Native native32(const std::string& name, int w, int h, bool alpha, std::uint32_t bgra);
// A San Andreas DXT3 texture with alpha (all blocks zero).
txdtest::Native nativeDxt3(const std::string& name, int w, int h);
// A San Andreas DXT1 texture without alpha (all blocks zero).
txdtest::Native nativeDxt1(const std::string& name, int w, int h);

// A Unix socket bound at a path, which then names a socket while this lives.
class BoundSocket {
 public:
  explicit BoundSocket(const std::string& path);
  ~BoundSocket();
  BoundSocket(const BoundSocket&) = delete;
  BoundSocket& operator=(const BoundSocket&) = delete;
  bool bound() const { return bound_; }

 private:
  int fd_ = -1;
  bool bound_ = false;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  tessary::Twnd_tessary& start(QStringList arguments = {});
  std::string write(const std::string& fileName, const std::vector<std::uint8_t>& bytes);
  std::vector<std::uint8_t> bytesOf(const std::string& path);
  std::string path(const std::string& fileName) const;
  // Opens through File > Open, choosing `file` in the open dialog; `then`
  // answers the boxes the open shows.
  void openThroughMenu(const std::string& file, std::initializer_list<dialogs::Button> then = {});
  void trigger(const char* action);
  void click(const char* button);
  // Closes the window as the user would; true when it closed.
  bool closeWindow();

  template <class T>
  T* find(const char* name) {
    T* c = w_->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  QListWidget* list() { return find<QListWidget>("TxdList"); }

  dialogs::ScriptedDialogs dialogs_;
  std::unique_ptr<dialogs::ScriptedDialogs::Installed> installed_;
  QTemporaryDir dir_;
  std::unique_ptr<tessary::Twnd_tessary> w_;
  std::unique_ptr<tessary::Twnd_progress> progress_;
};

}  // namespace tessary_test
