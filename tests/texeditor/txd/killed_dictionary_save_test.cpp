// A dictionary save killed at random moments leaves the whole old or the
// whole new dictionary, and nothing else in its folder but, at the instant of
// linking the new file in, that file whole under its hidden name.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "platform/stream/file_io.h"
#include "tests/support/kill_loop.h"
#include "tests/support/test_helpers.h"
#include "tests/texeditor/txd/texture_fixtures.h"
#include "texeditor/txd/txd_file.h"

namespace fs = std::filesystem;

namespace {

TEST(KilledDictionarySave, LeavesTheWholeOldOrNewDictionary) {
  const fs::path d = test_helpers::freshDir(TEST_BINARY_DIR, "killed_dictionary_save");
  const std::string f = (d / "gta3.txd").string();
  std::vector<std::unique_ptr<txd::Ttxdimagepack>> textures;
  for (int i = 0; i < 4; ++i) textures.push_back(txdtest::makeRecord(bitmap::PixelFormat::Bit32, 256, 128, 0, 1));
  textures.push_back(txdtest::makeRecord(bitmap::PixelFormat::Bit32, 256, 256, 1, 0));
  // The same textures for two games: two dictionaries that differ.
  const std::uint32_t versions[] = {txd::kVersionGTA3, txd::kVersionSanAndreas};
  const std::vector<std::uint8_t> forGame[] = {txd::writetxd(textures, versions[0]),
                                               txd::writetxd(textures, versions[1])};
  ASSERT_NE(forGame[0], forGame[1]);
  auto whole = [&](const std::vector<std::uint8_t>& bytes) { return bytes == forGame[0] || bytes == forGame[1]; };
  txd::savetxdfile(f, textures, versions[0]);
  int linking = 0;
  test_support::killWhileSaving(
      100, [&](unsigned i) { txd::savetxdfile(f, textures, versions[i % 2]); },
      [&] {
        EXPECT_TRUE(whole(stream::readFile(f)));
        for (const auto& e : fs::directory_iterator(d)) {
          if (e.path() == f) continue;
          ++linking;
          EXPECT_EQ(e.path().filename().string().rfind(".gta3.txd.tmp-", 0), 0u) << e.path();
          EXPECT_TRUE(whole(stream::readFile(e.path().string()))) << e.path();
          fs::remove(e.path());
        }
      },
      7);
  std::cout << "100 kills; " << linking << " at the instant of linking the new file in\n";
  EXPECT_LE(linking, 10);
}

}  // namespace
