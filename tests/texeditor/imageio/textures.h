#pragma once
// Textures with recognisable pictures, and a fixture whose temporary folder
// is a fresh one, so the imports' temporary files can be watched.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/bitmap/bitmap.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/texeditor/imageio/test_files.h"
#include "texeditor/txd/paths.h"
#include "texeditor/txd/txd_image_pack.h"

namespace imageio_test {

// A pixel value that differs in every byte and every place.
inline std::uint32_t patternPixel(int x, int y) {
  return static_cast<std::uint32_t>((x * 7 + y * 31 + 1) & 0xFF) |
         (static_cast<std::uint32_t>((x * 13 + y * 3 + 50) & 0xFF) << 8) |
         (static_cast<std::uint32_t>((x * 5 + y * 17 + 100) & 0xFF) << 16) |
         (static_cast<std::uint32_t>((x * 11 + y * 23 + 150) & 0xFF) << 24);
}

// A texture of that format and size whose stored pixels follow patternPixel
// (cut to the format's width); 8-bit textures get a palette whose entries
// differ in every byte.
inline std::unique_ptr<txd::Ttxdimagepack> makeTexture(bitmap::PixelFormat format, int width, int height,
                                                       std::uint8_t hasalpha = 0, std::uint8_t dxt = 0) {
  auto t = std::make_unique<txd::Ttxdimagepack>();
  t->bitmap = bitmap::Bitmap(width, height, format);
  t->hasalpha = hasalpha;
  t->dxt = dxt;
  const unsigned bits = static_cast<unsigned>(t->bitmap.bitsPerPixel());
  const std::uint32_t mask = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) t->bitmap.setRawPixel(x, y, patternPixel(x, y) & mask);
  for (int i = 0; i < 256; ++i) {
    t->palette[4 * i] = static_cast<std::uint8_t>(i);
    t->palette[4 * i + 1] = static_cast<std::uint8_t>(255 - i);
    t->palette[4 * i + 2] = static_cast<std::uint8_t>(i * 3);
    t->palette[4 * i + 3] = static_cast<std::uint8_t>(i * 7 + 1);
  }
  return t;
}

// Every test runs with its own temporary folder and records the dialogs.
class ImageFileTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TMPDIR");
    if (old) oldTmp_ = old;
    tmp_.emplace();
    setenv("TMPDIR", tmp_->path().c_str(), 1);
  }
  void TearDown() override {
    if (oldTmp_) setenv("TMPDIR", oldTmp_->c_str(), 1);
    else unsetenv("TMPDIR");
    tmp_.reset();
  }
  std::string file(const std::string& name) const { return dir.file(name); }
  // The program's temporary folder, which the imports must leave empty.
  bool tempEmpty() const { return std::filesystem::is_empty(txd::gettemppath()); }

  dialogs::InstalledOkDialogs dlg;
  TempDir dir;

 private:
  std::optional<std::string> oldTmp_;
  std::optional<TempDir> tmp_;
};

}  // namespace imageio_test
