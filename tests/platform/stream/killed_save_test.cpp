// Saves killed at random moments: each kill leaves the whole old or the whole
// new file, and nothing else in its folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>

#include "platform/stream/file_io.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/kill_loop.h"
#include "tests/support/test_helpers.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKills = 100;

std::vector<std::uint8_t> pattern(std::size_t n, std::uint8_t seed) {
  std::vector<std::uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(seed + i * 7 + i / 251);
  return v;
}

// Two contents of different sizes, so that a torn file shows.
const std::vector<std::uint8_t> kOne = pattern(384 * 1024, 1), kTwo = pattern(256 * 1024, 2);

bool whole(const std::vector<std::uint8_t>& bytes) { return bytes == kOne || bytes == kTwo; }

std::vector<fs::path> filesIn(const fs::path& d) {
  std::vector<fs::path> out;
  if (fs::exists(d))
    for (const auto& e : fs::directory_iterator(d)) out.push_back(e.path());
  return out;
}

// With unnamed files only a kill between giving the finished file its name
// and the rename over the target (two system calls) leaves it beside the
// target, whole; without them (vfat, exFAT, NTFS) every kill before the
// rename leaves the hidden file. Either way the next save removes it: no
// more than the last kill's is ever there.
TEST(KilledSave, LeavesTheWholeOldOrNewFileAndNoTemporaryForLong) {
  for (bool unnamedFiles : {true, false}) {
    const fs::path d = test_helpers::freshDir(TEST_BINARY_DIR, "killed_save");
    const std::string f = (d / "a.txd").string();
    stream::writeFileAtomic(f, kOne);
    int left = 0, most = 0;
    test_support::killWhileSaving(
        kKills,
        [&](unsigned i) {
          std::optional<test_support::FailingFileSystem> noUnnamed;
          if (!unnamedFiles) noUnnamed.emplace(test_support::FailingFileSystem::Call::OpenUnnamed, EOPNOTSUPP);
          stream::writeFileAtomic(f, i % 2 ? kTwo : kOne);
        },
        [&] {
          EXPECT_TRUE(whole(stream::readFile(f)));
          int here = 0;
          for (const fs::path& other : filesIn(d)) {
            if (other == f) continue;
            ++here;
            EXPECT_EQ(other.filename().string().rfind(".a.txd.tmp-", 0), 0u) << other;
            if (unnamedFiles) {
              EXPECT_TRUE(whole(stream::readFile(other.string()))) << other;
            }
          }
          left += here > 0;
          most = std::max(most, here);
        });
    std::cout << kKills << " kills " << (unnamedFiles ? "with" : "without") << " unnamed files; " << left
              << " left the new file beside the target; at most " << most << " there at once\n";
    EXPECT_LE(most, 1);
    if (unnamedFiles) {
      EXPECT_LE(left, kKills / 10);
    }
    stream::writeFileAtomic(f, kOne);
    EXPECT_EQ(filesIn(d), std::vector<fs::path>{f});
  }
}

// Where the folder takes no new file, the target is written in place: a kill
// then leaves the whole old or new file, or a torn one whose old contents
// are whole in the private folder.
TEST(KilledSave, InPlaceKeepsTheOldContentsInThePrivateFolder) {
  const fs::path d = test_helpers::freshDir(TEST_BINARY_DIR, "killed_in_place");
  const std::string f = (d / "a.txd").string();
  const fs::path copies = stream::oldCopyFolder();
  fs::remove_all(copies);
  stream::writeFileAtomic(f, kOne);
  int torn = 0;
  test_support::killWhileSaving(
      kKills,
      [&](unsigned i) {
        test_support::FailingFileSystem noTemporary(test_support::FailingFileSystem::Call::MakeTemporary, EACCES);
        stream::writeFileAtomic(f, i % 2 ? kTwo : kOne);
      },
      [&] {
        EXPECT_EQ(filesIn(d), std::vector<fs::path>{f});
        const std::vector<fs::path> kept = filesIn(copies);
        ASSERT_LE(kept.size(), 1u);
        for (const fs::path& copy : kept) EXPECT_TRUE(whole(stream::readFile(copy.string()))) << copy;
        if (!whole(stream::readFile(f))) {
          // Killed while writing: the user finds the old contents in the copy.
          ++torn;
          ASSERT_EQ(kept.size(), 1u) << "a torn file without a copy of its old contents";
          fs::copy_file(kept.front(), f, fs::copy_options::overwrite_existing);
        }
        for (const fs::path& copy : kept) fs::remove(copy);
      });
  std::cout << kKills << " kills; " << torn << " while writing in place\n";
}

}  // namespace
