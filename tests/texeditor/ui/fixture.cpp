/*
 * Builds texture records for tests and runs the main window under test. WindowTest installs the
 * scripted dialogs and resets the global txd settings before each test. It starts a window on the
 * given arguments and keeps files in a temporary folder. After each test it checks that every
 * scripted answer was used and no problem was recorded. BoundSocket makes a Unix socket file at a
 * path of any length.
 */
#include "tests/texeditor/ui/fixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QToolButton>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/stream/file_io.h"
#include "texeditor/txd/texture_native.h"

namespace tessary_test {

txdtest::Native native32(const std::string& name, int w, int h, bool alpha, std::uint32_t bgra) {
  txdtest::Native n;
  n.name = name;
  // The alpha name is the texture name plus "a", so "tree" gets "treea".
  if (alpha) n.setAlpha(name + "a");
  n.raster = alpha ? 0x500 : 0x600;
  n.alphaUsed = alpha ? 1 : 0;
  n.width = static_cast<std::uint16_t>(w);
  n.height = static_cast<std::uint16_t>(h);
  n.depth = 32;
  // Four bytes per pixel, each filled with the same 32-bit value, so a 4 x 4 texture holds 64
  // bytes.
  n.data.resize(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < n.data.size(); i += 4) stream::storeU32(n.data.data() + i, bgra);
  return n;
}

txdtest::Native nativeDxt3(const std::string& name, int w, int h) {
  txdtest::Native n;
  n.platform = 9;
  n.filter = 0x1101;
  n.name = name;
  n.raster = 0x300;
  n.alphaUsed = 0x33545844;  // "DXT3"
  n.width = static_cast<std::uint16_t>(w);
  n.height = static_cast<std::uint16_t>(h);
  n.depth = 16;
  n.compression = 9;
  // One byte per pixel, so a 4 x 4 texture holds 16 zero bytes.
  n.data.assign(static_cast<std::size_t>(w) * h, 0);
  return n;
}

txdtest::Native nativeDxt1(const std::string& name, int w, int h) {
  // Keeps the DXT3 record's platform, filter, name, size and depth, changing only the fields
  // below.
  txdtest::Native n = nativeDxt3(name, w, h);
  n.raster = 0x200;
  n.alphaUsed = 0x31545844;  // "DXT1"
  n.compression = 8;
  // Half a byte per pixel: a 4 x 4 texture holds 8 bytes.
  n.data.assign(static_cast<std::size_t>(w) * h / 2, 0);
  return n;
}

void WindowTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  // From here every box the window shows is answered from the script.
  installed_ = std::make_unique<dialogs::ScriptedDialogs::Installed>(dialogs_);
  // These settings are globals shared by all tests, so each test starts from the same values.
  txd::rwversion = txd::kVersionSanAndreas;
  txd::showheaders = false;
}

void WindowTest::TearDown() {
  // The windows are destroyed while the scripted dialogs are still installed, so boxes shown while
  // closing are answered and counted.
  progress_.reset();
  w_.reset();
  EXPECT_EQ(dialogs_.pending(), 0u) << "answers left unused";
  EXPECT_TRUE(dialogs_.problems().empty()) << (dialogs_.problems().empty() ? "" : dialogs_.problems().front());
  installed_.reset();
  txd::showheaders = false;
}

BoundSocket::BoundSocket(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // When the socket cannot be made, nothing is bound.
  if (fd_ < 0) return;
  // A socket's address holds about 100 bytes: a longer path is bound in a
  // short folder first and then moved, which keeps the file a socket.
  const bool direct = path.size() < sizeof address.sun_path;
  char shortFolder[] = "/tmp/sockXXXXXX";
  // If the short folder cannot be made, the socket stays unbound.
  if (!direct && ::mkdtemp(shortFolder) == nullptr) return;
  const std::string at = direct ? path : std::string(shortFolder) + "/s";
  std::copy(at.begin(), at.end(), address.sun_path);
  bound_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (!direct) {
    // Only a successful bind is renamed; the short path and folder are removed either way.
    bound_ = bound_ && ::rename(at.c_str(), path.c_str()) == 0;
    ::unlink(at.c_str());
    ::rmdir(shortFolder);
  }
}

BoundSocket::~BoundSocket() {
  if (fd_ >= 0) ::close(fd_);
}

tessary::Twnd_tessary& WindowTest::start(QStringList arguments) {
  // An earlier window and its progress window are destroyed before the new ones are made.
  progress_.reset();
  w_.reset();
  w_ = std::make_unique<tessary::Twnd_tessary>(std::move(arguments));
  progress_ = std::make_unique<tessary::Twnd_progress>();
  w_->show();
  // Handles the events of showing the window before the test looks at it.
  QCoreApplication::processEvents();
  return *w_;
}

std::string WindowTest::path(const std::string& fileName) const {
  return (dir_.path() + "/" + QString::fromStdString(fileName)).toStdString();
}

std::string WindowTest::write(const std::string& fileName, const std::vector<std::uint8_t>& bytes) {
  const std::string p = path(fileName);
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                           static_cast<std::streamsize>(bytes.size()));
  return p;
}

std::vector<std::uint8_t> WindowTest::bytesOf(const std::string& p) { return stream::readFile(p); }

void WindowTest::trigger(const char* action) { find<QAction>(action)->trigger(); }

void WindowTest::click(const char* button) { find<QToolButton>(button)->click(); }

void WindowTest::openThroughMenu(const std::string& file, std::initializer_list<dialogs::Button> then) {
  dialogs_.answerOpen(std::vector<std::string>{file});
  // Answers for the boxes after the open dialog are queued before the action runs, since the
  // script answers boxes in order.
  for (dialogs::Button b : then) dialogs_.answer(b);
  trigger("Open1");
}

bool WindowTest::closeWindow() {
  w_->close();
  // True only when the window is no longer visible after being asked to close.
  return !w_->isVisible();
}

}  // namespace tessary_test
