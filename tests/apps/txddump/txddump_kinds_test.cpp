// What txddump prints for each kind of texture of a dictionary another
// writer made.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/stream/file_io.h"
#include "tests/texeditor/txd/dictionary_fixtures.h"

namespace {

constexpr std::uint32_t kVersionSanAndreas = 0x1803FFFF;

// A San Andreas texture of 8 x 8 pixels; `alphaWord` names the DXT kind
// ("DXT1", "DXT3" or "DXT5"), 0 stores it uncompressed.
txdtest::Native native(const std::string& name, std::uint32_t alphaWord, std::size_t dataBytes) {
  txdtest::Native n;
  n.platform = 9;
  n.name = name;
  n.width = n.height = 8;
  if (alphaWord == 0) {
    n.data.assign(dataBytes, 0xFF);
    return n;
  }
  n.raster = 0x300;
  n.alphaUsed = alphaWord;
  n.depth = 16;
  n.compression = 9;
  n.data = txdtest::pattern(dataBytes, 3);
  return n;
}

std::string runTxddump(const std::string& path) {
  std::string out;
  FILE* p = popen(("'" + std::string(TXDDUMP_PROGRAM) + "' '" + path + "'").c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buffer;
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), p)) > 0) out.append(buffer.data(), n);
  EXPECT_EQ(pclose(p), 0);
  return out;
}

TEST(Txddump, NamesTheKindOfEveryTexture) {
  struct Case {
    const char* name;
    std::uint32_t alphaWord;
    std::size_t dataBytes;
    const char* printed;
  };
  const Case cases[] = {
      {"plain", 0, 8 * 8 * 4, "none"},
      {"one", 0x31545844, 32, "DXT1"},
      {"three", 0x33545844, 64, "DXT3"},
      {"five", 0x35545844, 64, "DXT5"},
  };
  std::vector<txdtest::Native> natives;
  for (const Case& c : cases) natives.push_back(native(c.name, c.alphaWord, c.dataBytes));
  const std::string path = (std::filesystem::path(TEST_BINARY_DIR) / "kinds.txd").string();
  stream::writeFileAtomic(path, txdtest::dictionaryFile(kVersionSanAndreas, 2, natives));

  const std::string out = runTxddump(path);
  EXPECT_EQ(out.find("DXT?"), std::string::npos) << out;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t line = out.find(" " + std::string(c.name) + " ");
    ASSERT_NE(line, std::string::npos) << out;
    const std::string text = out.substr(line, out.find('\n', line) - line);
    EXPECT_NE(text.find(std::string("  ") + c.printed + "  "), std::string::npos) << text;
  }
}

}  // namespace
