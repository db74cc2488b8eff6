#pragma once
// Textures that are already compressed, as San Andreas stores them, for the
// tests of Compress all, /compress and the batch converter: one of each DXT
// kind, whose blocks are bytes no compressor would give back for their
// pictures, and beside them textures that Compress all compresses anew.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/texeditor/txd/dictionary_fixtures.h"
#include "tests/texeditor/ui/fixture.h"
#include "texeditor/txd/txd_image_pack.h"

namespace compressed_test {

constexpr std::uint32_t kAlphaWordDxt5 = 0x35545844;  // "DXT5"

// A texture of `kind` 1, 3 or 5 whose blocks are a byte pattern.
inline txdtest::Native compressedNative(const std::string& name, int kind, std::uint8_t seed) {
  txdtest::Native n = kind == 1 ? tessary_test::nativeDxt1(name, 8, 8) : tessary_test::nativeDxt3(name, 8, 8);
  if (kind == 5) n.alphaUsed = kAlphaWordDxt5;
  n.data = txdtest::pattern(n.data.size(), seed);
  return n;
}

struct Expected {
  std::uint8_t dxt;
  bool kept;  // the DXT data stays byte for byte
};

// Compressed textures that keep their data, then textures that Compress all
// compresses anew (a DXT1 texture with alpha becomes DXT3); `expected` holds
// what each becomes.
inline std::vector<txdtest::Native> mixedNatives() {
  txdtest::Native dxt1Alpha = compressedNative("dxt1alpha", 1, 40);
  dxt1Alpha.compression = 9;  // DXT1 with alpha
  return {compressedNative("dxt1", 1, 10), compressedNative("dxt3", 3, 20), compressedNative("dxt5", 5, 30),
          dxt1Alpha, tessary_test::native32("plain", 8, 8, false, 0xFF336699),
          tessary_test::native32("glass", 8, 8, true, 0x80336699)};
}
inline const std::vector<Expected>& expected() {
  static const std::vector<Expected> e = {{1, true}, {3, true}, {5, true}, {3, false}, {1, false}, {3, false}};
  return e;
}

// Checks the textures read back from a dictionary written after Compress
// all over mixedNatives().
inline void expectKeptOrCompressed(const std::vector<txdtest::Native>& natives,
                                   const std::vector<std::unique_ptr<txd::Ttxdimagepack>>& read) {
  ASSERT_EQ(read.size(), natives.size());
  for (std::size_t i = 0; i < natives.size(); ++i) {
    SCOPED_TRACE(natives[i].name);
    EXPECT_EQ(read[i]->dxt, expected()[i].dxt);
    if (expected()[i].kept) {
      EXPECT_EQ(read[i]->dxtdata.data(), natives[i].data) << "the DXT data stays byte for byte";
    } else {
      EXPECT_EQ(read[i]->dxtdata.size(), expected()[i].dxt == 1 ? 32u : 64u);
    }
  }
}

}  // namespace compressed_test
