// What the library is given on the real file system: named pipes and devices
// as archive or source, a huge sparse ".dir" or version 2 ".img", a disk that fills during an
// add or replace (the archive goes back to its old length), and file names
// beyond ASCII.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/arkwell/arkwell.h"
#include "platform/stream/file_io.h"
#include "tests/platform/arkwell/img_inspect.h"
#include "tests/support/small_file_system.h"
#include "tests/texeditor/archive/img_builder.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> g_reports;
void collect(const char* message, void*) { g_reports.push_back(message); }

class ArchiveInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = std::string(TEST_BINARY_DIR) + "/input-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    g_reports.clear();
    IMGSetReportHook(&collect, nullptr);
  }
  void TearDown() override {
    IMGSetReportHook(nullptr, nullptr);
    IMGSetWriteHook(nullptr, nullptr);
    fs::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  std::vector<imgtest::Item> items() const {
    return {{"a.txd", imgtest::pattern(3000, 1)}, {"b.dff", imgtest::pattern(100, 2)}, {"c.col", imgtest::pattern(5000, 3)}};
  }

  std::string dir_;
};

TEST_F(ArchiveInputTest, PipesAndDevicesAreRefusedWithoutWaiting) {
  imgtest::writeV2(path("good.img"), items(), 8);
  ASSERT_EQ(::mkfifo(path("pipe.img").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(path("pipe.dff").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", path("zero.img"));
  fs::create_symlink("/dev/zero", path("zero.dff"));
  // No writer ever opens the pipes: a blocking open would hang here.
  for (const char* archive : {"pipe.img", "zero.img"}) {
    SCOPED_TRACE(archive);
    g_reports.clear();
    IMGLoadImg(path(archive).c_str());
    EXPECT_EQ(IMGFileCount(), 0);
    EXPECT_EQ(g_reports, std::vector<std::string>({"Cannot open file \"" + path(archive) + "\". Not a regular file"}));
  }
  const auto before = stream::readFile(path("good.img"));
  IMGLoadImg(path("good.img").c_str());
  for (const char* source : {"pipe.dff", "zero.dff"}) {
    SCOPED_TRACE(source);
    g_reports.clear();
    IMGAddFile(path(source).c_str());
    IMGReplaceFile(1, path(source).c_str(), 0);
    IMGReDoDir();
    const std::string refused = "Cannot open file \"" + path(source) + "\". Not a regular file";
    EXPECT_EQ(g_reports, std::vector<std::string>({refused, refused}));
  }
  EXPECT_EQ(IMGFileCount(), 3);
  EXPECT_EQ(stream::readFile(path("good.img")), before);
}

// A version 1 directory lists at most one entry per sector of its data file,
// or 65,536: a larger ".dir" is refused by its size, before it is read.
TEST_F(ArchiveInputTest, ADirectoryLargerThanItsArchiveCanHoldIsRefusedUnread) {
  struct Case {
    const char* what;
    std::uint64_t dirBytes, imgBytes;
    const char* report;  // empty: opens
  };
  const Case cases[] = {
      {"65,536 empty entries", 65536 * 32, 2048, ""},
      {"65,537 empty entries", 65537 * 32, 2048, "it would list 65537 entries, and its archive has room for 65536."},
      {"one entry per sector", 100000 * 32, 100000 * 2048, ""},
      {"2 GiB of zeros", std::uint64_t{2} << 30, 100000 * 2048,
       "it would list 67108864 entries, and its archive has room for 100000."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Sparse files: the 2 GiB one takes no room, and reading it would take
    // its size in memory.
    for (const auto& [name, size] : {std::pair{"gta3.dir", c.dirBytes}, std::pair{"gta3.img", c.imgBytes}}) {
      imgtest::writeBytes(path(name), {});
      fs::resize_file(path(name), size);
    }
    g_reports.clear();
    IMGLoadImg(path("gta3.dir").c_str());
    if (*c.report) {
      EXPECT_EQ(IMGFileCount(), 0);
      ASSERT_EQ(g_reports.size(), 1u);
      EXPECT_EQ(g_reports[0], "\"" + path("gta3.dir") + "\" is too large to be an IMG archive directory: " + c.report);
    } else {
      EXPECT_EQ(g_reports, std::vector<std::string>());
      EXPECT_EQ(std::uint64_t(IMGFileCount()), c.dirBytes / 32);
    }
  }
}

// A version 2 count is bounded as a ".dir" is: by the file's sectors, or
// 65,536. A sparse 4 GiB file that claims what its bytes could hold is refused
// before its directory is read.
TEST_F(ArchiveInputTest, AVersion2CountPastWhatItsArchiveCanHoldIsRefusedUnread) {
  struct Case {
    const char* what;
    std::uint64_t imgBytes;
    std::uint32_t count;
    bool opens;
  };
  const Case cases[] = {
      {"4 GiB claiming every slot", std::uint64_t{4} << 30, 134217727, false},
      {"4 GiB, one entry past one per sector", std::uint64_t{4} << 30, 2097153, false},
      {"one entry per sector", 200000 * 2048, 200000, true},
      {"one entry past one per sector", 200000 * 2048, 200001, false},
      {"fewer sectors than 65,536 empty entries", 2 << 20, 60000, true},
      {"past the file's bytes", 4096, 200, false},
  };
  const std::string img = path("gta3.img");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> header{'V', 'E', 'R', '2'};
    imgtest::putU32(header, c.count);
    imgtest::writeBytes(img, header);
    fs::resize_file(img, c.imgBytes);  // sparse: the entries are zeros, without data
    g_reports.clear();
    IMGLoadImg(img.c_str());
    if (c.opens) {
      EXPECT_EQ(g_reports, std::vector<std::string>());
      EXPECT_EQ(std::uint64_t(IMGFileCount()), c.count);
    } else {
      EXPECT_EQ(IMGFileCount(), 0);
      EXPECT_EQ(g_reports, std::vector<std::string>({"The directory of \"" + img + "\" claims " +
                                                     std::to_string(c.count) +
                                                     " entries, more than the file can hold."}));
    }
  }
}

struct Writes {
  std::string img;
  int count = 0;
};

int failSecondWrite(const char* path, std::uint64_t, const void*, std::size_t, void* context) {
  auto* writes = static_cast<Writes*>(context);
  return path == writes->img && ++writes->count == 2 ? 1 : 0;
}

// What was written before the failure goes: the archive is as long as it
// was, and lists what it listed. Once on a small file system that fills
// (where the superuser may mount one), once with the second write failing.
TEST_F(ArchiveInputTest, AFailedAddOrReplaceCutsTheArchiveBackToItsLength) {
  test_support::SmallFileSystem small(path("mnt"), "64k");
  const std::string big = path("big.dat");
  imgtest::writeBytes(big, imgtest::pattern(3 << 20, 9));  // three pieces
  for (bool fullDisk : {true, false}) {
    if (fullDisk && !small.mounted()) continue;
    for (bool v2 : {false, true}) {
      for (bool replace : {false, true}) {
        SCOPED_TRACE(std::string(fullDisk ? "full disk" : "failing write") + (v2 ? ", v2" : ", v1") +
                     (replace ? ", replace" : ", add"));
        const std::string base = fullDisk ? path("mnt/gta3") : path("gta3");
        std::error_code ec;
        fs::remove(base + ".dir", ec);
        if (v2)
          imgtest::writeV2(base + ".img", items(), 8);
        else
          imgtest::writeV1(base, items());
        const auto before = stream::readFile(base + ".img");
        const std::string img = base + ".img";
        IMGLoadImg((base + ".dir").c_str());
        Writes writes{img};
        if (!fullDisk) IMGSetWriteHook(&failSecondWrite, &writes);
        g_reports.clear();
        if (replace)
          IMGReplaceFile(1, big.c_str(), 0);
        else
          IMGAddFile(big.c_str());
        IMGSetWriteHook(nullptr, nullptr);
        ASSERT_EQ(g_reports.size(), 1u);
        EXPECT_EQ(g_reports[0], "Cannot write file \"" + img + "\". " +
                                    (fullDisk ? "No space left on device" : "Input/output error"));
        EXPECT_EQ(fs::file_size(img), before.size());
        EXPECT_EQ(stream::readFile(img), before);
        // The archive goes on working: a small add fits where the big one failed.
        const std::string small_file = path("small.col");
        imgtest::writeBytes(small_file, imgtest::pattern(700, 4));
        IMGAddFile(small_file.c_str());
        IMGReDoDir();
        EXPECT_EQ(g_reports.size(), 1u);
        EXPECT_EQ(fs::file_size(img), before.size() + 2048);
        IMGLoadImg((base + ".dir").c_str());
        EXPECT_EQ(IMGFileCount(), 4);
      }
    }
  }
}

TEST_F(ArchiveInputTest, AnAddedFileIsNamedInTheGamesCodePage) {
  imgtest::writeV2(path("gta3.img"), items(), 8);
  IMGLoadImg(path("gta3.img").c_str());
  const std::string cafe = path("caf\u00e9.dff");
  imgtest::writeBytes(cafe, imgtest::pattern(10, 5));
  IMGAddFile(cafe.c_str());
  IMGReDoDir();
  EXPECT_EQ(g_reports, std::vector<std::string>());
  const imgtest::Inspection now = imgtest::inspect(path("gta3.img"));
  ASSERT_EQ(now.entries.size(), 4u);
  EXPECT_EQ(now.entries[3].name, std::string("caf\xe9.dff", 8) + std::string(16, '\0'));
  EXPECT_EQ(now.entries[3].data, imgtest::padded(imgtest::pattern(10, 5)));
}

}  // namespace
