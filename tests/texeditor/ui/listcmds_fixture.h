#pragma once
// Dictionaries of 8, 16 and 32-bit and DXT textures as other writers store
// them, the main window opened on one, and the saved file read back with the
// texture library.

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "platform/stream/file_io.h"
#include "tests/texeditor/txd/dictionary_fixtures.h"
#include "tests/texeditor/ui/fixture.h"
#include "texeditor/txd/texture_native.h"
#include "texeditor/txd/txd_file.h"

namespace listcmds_test {

using tessary_test::native32;

// An 8-bit texture without alpha: every pixel index 0, whose palette entry
// is R, G, B.
inline txdtest::Native native8(const std::string& name, int w, int h, std::uint8_t r, std::uint8_t g,
                               std::uint8_t b) {
  txdtest::Native n;
  n.name = name;
  n.raster = 0x2600;
  n.width = static_cast<std::uint16_t>(w);
  n.height = static_cast<std::uint16_t>(h);
  n.depth = 8;
  n.palette.assign(1024, 0);
  n.palette[0] = r;
  n.palette[1] = g;
  n.palette[2] = b;
  n.palette[3] = 255;
  n.data.assign(static_cast<std::size_t>(w) * h, 0);
  return n;
}

// A 16-bit A4R4G4B4 texture with alpha whose every word is `word`.
inline txdtest::Native native4444(const std::string& name, int w, int h, std::uint16_t word) {
  txdtest::Native n;
  n.name = name;
  n.raster = 0x300;
  n.alphaUsed = 1;
  n.width = static_cast<std::uint16_t>(w);
  n.height = static_cast<std::uint16_t>(h);
  n.depth = 16;
  for (int i = 0; i < w * h; ++i) n.data.insert(n.data.end(), {std::uint8_t(word), std::uint8_t(word >> 8)});
  return n;
}

// A San Andreas DXT1 texture without alpha, each 4 x 4 block of one colour
// of its own, so that compressing its picture again gives it back.
inline txdtest::Native nativeDxt1(const std::string& name, int w, int h, std::uint8_t seed) {
  txdtest::Native n = tessary_test::nativeDxt1(name, w, h);
  n.data.clear();
  for (int block = 0; block < w * h / 16; ++block) {
    // R5G6B5, both end colours the same, every index 0.
    const auto colour = static_cast<std::uint16_t>(((seed + 3 * block) & 31) << 11 | ((7 * block) & 63) << 5 |
                                                   ((31 - 5 * block) & 31));
    for (int end = 0; end < 2; ++end) n.data.insert(n.data.end(), {std::uint8_t(colour), std::uint8_t(colour >> 8)});
    n.data.insert(n.data.end(), 4, 0);
  }
  return n;
}

// A 32-bit texture of w x h pixels that differ in every place (B = 16 x,
// G = 16 y, R = seed, A = 255), so a turned or moved picture shows.
inline txdtest::Native nativeRows(const std::string& name, int w, int h, std::uint8_t seed) {
  txdtest::Native n = native32(name, w, h, false, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &n.data[4 * static_cast<std::size_t>(y * w + x)];
      p[0] = static_cast<std::uint8_t>(16 * x);
      p[1] = static_cast<std::uint8_t>(16 * y);
      p[2] = seed;
      p[3] = 255;
    }
  return n;
}

class ListTest : public tessary_test::WindowTest {
 protected:
  // Opens a San Andreas dictionary of these textures in a new window.
  void openDictionary(const std::vector<txdtest::Native>& natives) {
    file_ = write("list.txd", txdtest::dictionaryFile(txd::kVersionSanAndreas, 2, natives));
    start();
    openThroughMenu(file_);
    ASSERT_EQ(list()->count(), static_cast<int>(natives.size()));
  }
  void select(int row) {
    list()->setCurrentRow(row);
    QApplication::processEvents();
  }
  // Saves over the opened file through File > Save and reads it back with
  // the texture library.
  txd::TxdTextures saveAndRead() {
    trigger("Savetxd1");
    EXPECT_FALSE(w_->filechanged());
    stream::MemoryStream file(stream::readFile(file_));
    txd::TxdTextures read = txd::readtxdtextures(file, txd::readtxdframe(file.data()));
    EXPECT_FALSE(read.error);
    EXPECT_TRUE(read.complete);
    return read;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& t : w_->images()) out.push_back(t->texturename);
    return out;
  }
  static std::vector<std::string> names(const txd::TxdTextures& read) {
    std::vector<std::string> out;
    for (const auto& t : read.textures) out.push_back(t->texturename);
    return out;
  }
  // The texture native the writer stores for a record.
  // The record as the writer stores a texture made in the program, so that
  // records compare by what they hold, whatever a file stored for them.
  static std::vector<std::uint8_t> stored(const txd::Ttxdimagepack& t) {
    stream::MemoryStream s;
    txd::writetexturenative(t, s, 0);
    s.seek(0);
    txd::Ttxdimagepack again;
    txd::readtexturenative(again, s);
    txd::forgetstored(again);
    stream::MemoryStream fresh;
    txd::writetexturenative(again, fresh, 0);
    return fresh.take();
  }

  std::string file_;
};

}  // namespace listcmds_test
