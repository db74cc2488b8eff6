/*
 * Makes a fake main window that records each command's calls by name, runs a test's actions inside
 * a modal window, and makes pattern textures and temporary-file lists. `whenShown` sets a
 * zero-delay timer, which fires only once the modal loop is turning; that loop starts when the
 * command under test opens the window. So `whenShown` must be called before the command. `click`
 * then acts on the open window.
 */
#include "tests/texeditor/ui/props/props_fixture.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "texeditor/imaging/temp_dir.h"

namespace props_test {

bool FakeHost::SaveChangesFirst() {
  // An unchanged file needs no prompt. Otherwise Cancel stops the caller, No goes on without
  // saving, and any other answer runs `save` and returns its result.
  if (!changed) return true;
  const dialogs::Button answer = dialogs::current().message(
      {{}, "File has changed, save?", dialogs::Kind::Confirmation,
       {dialogs::Button::Yes, dialogs::Button::No, dialogs::Button::Cancel}});
  if (answer == dialogs::Button::Cancel) return false;
  if (answer == dialogs::Button::No) return true;
  return save();
}

void FakeHost::SelectGameItem(std::uint32_t version) {
  gameitem = version;
  calls.push_back("SelectGameItem");
}

void FakeHost::filehaschanged() {
  changed = true;
  calls.push_back("filehaschanged");
}

void FakeHost::fill(int n) {
  for (int i = 0; i < n; ++i) textures.push_back(patterntexture("tex" + std::to_string(i), 4, 4));
  rows = n;
}

void whenShown(QWidget& window, std::function<void()> act) {
  // The window is the timer's context, so the callback is dropped if the window is destroyed
  // first. If the window is not the active modal one when the timer fires, the window is closed so
  // the test does not hang in its loop.
  QTimer::singleShot(0, &window, [&window, act] {
    if (!window.isVisible() || QApplication::activeModalWidget() != &window) {
      ADD_FAILURE() << "the window is not shown modally";
      window.close();
      return;
    }
    act();
  });
}

void click(QWidget& window, const char* name, QPoint at) {
  auto* child = window.findChild<QWidget*>(name);
  ASSERT_NE(child, nullptr) << name;
  // A default-constructed QPoint is null, so callers that give no point click the child's middle.
  QTest::mouseClick(child, Qt::LeftButton, Qt::NoModifier, at.isNull() ? child->rect().center() : at);
}

std::unique_ptr<txd::Ttxdimagepack> patterntexture(const std::string& name, int w, int h) {
  auto t = std::make_unique<txd::Ttxdimagepack>();
  t->texturename = name;
  t->bitmap = bitmap::Bitmap(w, h, bitmap::PixelFormat::Bit32);
  for (int y = 0; y < h; ++y) {
    std::uint8_t* p = t->bitmap.scanLine(y);
    for (int x = 0; x < w; ++x, p += 4) {
      // Alpha nibbles that differ along both axes, repeated in both halves
      // of the byte so that 4-bit alpha keeps them exactly.
      const int v = (x + 2 * y + (y >= 4 ? 7 : 0)) & 15;
      // The colour bytes step by 16 along each axis, which keeps them distinct for pictures up to
      // 16 pixels wide and high.
      p[0] = static_cast<std::uint8_t>(16 * x);
      p[1] = static_cast<std::uint8_t>(16 * y);
      p[2] = static_cast<std::uint8_t>(255 - 16 * x);
      p[3] = static_cast<std::uint8_t>(v * 17);
    }
  }
  return t;
}

std::vector<std::string> tempfiles(const std::string& prefix) {
  std::vector<std::string> out;
  std::error_code ec;
  // The error_code overload gives an empty list for a missing folder instead of throwing.
  for (const auto& e : std::filesystem::directory_iterator(imaging::gettempdir(), ec)) {
    const std::string n = e.path().filename().string();
    // `rfind` starting at position 0 matches only at the start, so this tests whether the name
    // begins with `prefix`.
    if (n.rfind(prefix, 0) == 0) out.push_back(n);
  }
  return out;
}

void savepicture(QWidget& widget, const char* file) {
  widget.grab().save(QString::fromUtf8(TEST_BINARY_DIR) + "/" + file);
}

}  // namespace props_test
