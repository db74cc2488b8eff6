// The IMG archive library through the program's bridge, on archives built
// here: listing, export, every change, reopening, both versions, refusals of
// broken or missing files, and crashes between data and directory writes.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/stream/file_io.h"
#include "tests/support/small_file_system.h"
#include "tests/texeditor/archive/img_builder.h"
#include "texeditor/archive/img_library.h"

namespace {

namespace fs = std::filesystem;
using imgtest::Item;
using imgtest::padded;
using imgtest::pattern;

struct Snapshot {
  std::string name;
  std::vector<std::uint8_t> data;  // whole sectors
  bool operator==(const Snapshot&) const = default;
};

void PrintTo(const Snapshot& s, std::ostream* os) {
  *os << '"' << s.name << "\" " << s.data.size() << " bytes";
  if (!s.data.empty()) *os << " starting " << int(s.data[0]) << "," << int(s.data[s.data.size() > 1]);
}

class ImgArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = std::string(TEST_BINARY_DIR) + "/img-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    archive::ImgLibrary::setReportHandler([this](const std::string& m) { reports.push_back(m); });
  }
  void TearDown() override {
    archive::ImgLibrary::setReportHandler({});
    IMGSetStepHook(nullptr, nullptr);
    fs::remove_all(dir_);
  }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  std::string file(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    imgtest::writeBytes(path(name), bytes);
    return path(name);
  }

  // Every entry's name and data as the library gives them.
  std::vector<Snapshot> snapshot() {
    std::vector<Snapshot> out;
    for (int i = 0; i < lib.fileCount(); ++i) {
      TImgEntry e = lib.getThisFile(i);
      std::string out_path = path("exported.bin");
      lib.exportFile(i, out_path);
      auto data = stream::readFile(out_path);
      EXPECT_EQ(data.size(), std::size_t{e.size} * imgtest::kSector) << archive::entryName(e);
      out.push_back({archive::entryName(e), data});
    }
    return out;
  }

  std::vector<Snapshot> reopen(const std::string& dirPath) {
    lib.loadImg(dirPath);
    return snapshot();
  }

  // The same from the records and the data file itself, without exporting
  // (fast enough to run after every step of a change).
  std::vector<Snapshot> reopenReadingData(const std::string& dirPath, const std::string& imgPath) {
    lib.loadImg(dirPath);
    auto img = stream::readFile(imgPath);
    std::vector<Snapshot> out;
    for (int i = 0; i < lib.fileCount(); ++i) {
      TImgEntry e = lib.getThisFile(i);
      std::size_t at = std::size_t{e.offset} * imgtest::kSector, n = std::size_t{e.size} * imgtest::kSector;
      EXPECT_LE(at + n, img.size());
      if (at + n > img.size()) break;
      out.push_back({archive::entryName(e), {img.begin() + at, img.begin() + at + n}});
    }
    return out;
  }

  // The first two entries of the open archive that share a sector, or an
  // entry inside the directory of a version 2 archive; empty when none do.
  std::string sharedSectors(const std::string& imgPath) {
    struct Range {
      std::uint64_t begin, end;
      std::string what;
    };
    std::vector<Range> ranges;
    auto img = stream::readFile(imgPath);
    if (img.size() >= 8 && std::string(img.begin(), img.begin() + 4) == "VER2") {
      std::uint64_t count = img[4] | img[5] << 8 | img[6] << 16 | std::uint64_t{img[7]} << 24;
      ranges.push_back({0, (8 + count * 32 + imgtest::kSector - 1) / imgtest::kSector, "the directory"});
    }
    for (int i = 0; i < lib.fileCount(); ++i) {
      TImgEntry e = lib.getThisFile(i);
      if (e.size != 0) ranges.push_back({e.offset, std::uint64_t{e.offset} + e.size, "entry " + std::to_string(i)});
    }
    std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.begin < b.begin; });
    for (std::size_t i = 1; i < ranges.size(); ++i)
      if (ranges[i].begin < ranges[i - 1].end) return ranges[i - 1].what + " and " + ranges[i].what;
    return {};
  }

  static std::vector<Snapshot> expected(const std::vector<Item>& items) {
    std::vector<Snapshot> out;
    for (const Item& it : items) out.push_back({it.name.substr(0, it.name.find('\0')).substr(0, 24), padded(it.data)});
    return out;
  }

  std::string dir_;
  archive::ImgLibrary lib;
  std::vector<std::string> reports;
};

std::vector<Item> sampleItems() {
  return {{"player.txd", pattern(5000, 1)},
          {"empty.dat", {}},
          {"abcdefghijklmnopqrstuvwx", pattern(2048, 2)},  // 24 characters, no NUL
          {"car.dff", pattern(10000, 3)}};
}

TEST_F(ImgArchiveTest, ListsAndExportsEveryEntryOfAVersion1Archive) {
  imgtest::writeV1(path("gta3"), sampleItems());
  lib.loadImg(path("gta3.dir"));
  ASSERT_EQ(lib.fileCount(), 4);
  EXPECT_EQ(lib.getThisFile(0).size, 3u);
  EXPECT_EQ(lib.getThisFile(1).size, 0u);
  EXPECT_EQ(snapshot(), expected(sampleItems()));
  EXPECT_TRUE(reports.empty()) << reports.front();

  // The ".img" path opens the same archive; a name differing in case too.
  fs::rename(path("gta3.img"), path("GTA3.IMG"));
  lib.loadImg(path("gta3.img"));
  EXPECT_EQ(lib.fileCount(), 4);
  EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(ImgArchiveTest, Version1ChangesSurviveReopening) {
  auto items = sampleItems();
  imgtest::writeV1(path("gta3"), items);
  std::string dirPath = path("gta3.dir");
  lib.loadImg(dirPath);

  // Replace smaller, then larger; both keep every other entry's bytes.
  auto smaller = pattern(100, 9), larger = pattern(9000, 10);
  lib.replaceFile(0, file("small.txd", smaller));
  items[0].data = smaller;
  lib.replaceFile(3, file("big.dff", larger));
  items[3].data = larger;
  EXPECT_EQ(reopen(dirPath), expected(items));

  // Add two (an over-long name keeps its extension), remove one, redo.
  auto added = pattern(3000, 11);
  lib.addFile(file("a_really_long_texture_name.txd", added));
  lib.addFile(file("b.col", pattern(10, 12)));
  lib.removeFile(1);
  lib.reDoDir();
  items.erase(items.begin() + 1);
  items.push_back({"a_really_long_textu.txd", added});
  items.push_back({"b.col", pattern(10, 12)});
  EXPECT_EQ(reopen(dirPath), expected(items));
  EXPECT_EQ(archive::entryName(lib.getThisFile(3)).size(), 23u);
  EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(ImgArchiveTest, RenameIsStoredAtOnceAndKeepsTheBytesAfterTheNul) {
  imgtest::writeV1(path("gta3"), {{std::string("b.dff\0JUNKJUNK", 14), pattern(100, 1)},
                                  {"other.txd", pattern(100, 2)}});
  lib.loadImg(path("gta3.dir"));

  for (const std::string& name : {std::string("c.txd"), std::string(30, 'n')}) {
    TImgEntry e = lib.getThisFile(0);
    archive::setEntryName(e, name);
    lib.setThisFile(0, e);
    lib.loadImg(path("gta3.dir"));  // no IMGReDoDir: the rename is on disk already
    EXPECT_EQ(archive::entryName(lib.getThisFile(0)), name.substr(0, 23));
  }
  auto dir = stream::readFile(path("gta3.dir"));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(dir.data()) + 8, 24), std::string(23, 'n') + '\0');
  TImgEntry e = lib.getThisFile(0);
  archive::setEntryName(e, "c.txd");
  lib.setThisFile(0, e);
  dir = stream::readFile(path("gta3.dir"));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(dir.data()) + 8, 24), std::string("c.txd\0nnnnnnnnnnnnnnnnn\0", 24));
  EXPECT_EQ(snapshot()[1].name, "other.txd");
  EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(ImgArchiveTest, ReplacingAgainReusesTheSectorsTheFirstReplaceFreed) {
  imgtest::writeV1(path("gta3"), sampleItems());
  lib.loadImg(path("gta3.dir"));
  std::string a = file("a.txd", pattern(4000, 5)), b = file("b.txd", pattern(4096, 6));
  lib.replaceFile(0, a);
  auto grown = fs::file_size(path("gta3.img"));
  for (int i = 0; i < 4; ++i) lib.replaceFile(0, i % 2 ? b : a);
  EXPECT_EQ(fs::file_size(path("gta3.img")), grown);
  auto items = sampleItems();
  items[0].data = pattern(4096, 6);
  EXPECT_EQ(reopen(path("gta3.dir")), expected(items));
}

TEST_F(ImgArchiveTest, Version2ArchiveOpensChangesAndReopens) {
  // 63 entries fill the first sector exactly: one more moves the first data.
  std::vector<Item> items;
  for (int i = 0; i < 63; ++i) items.push_back({"e" + std::to_string(i) + ".txd", pattern(100 + 700 * (i % 4), static_cast<std::uint8_t>(i))});
  imgtest::writeV2(path("gta3.img"), items, 63);
  std::string dirPath = path("gta3.dir");  // no such file: the ".img" has the directory
  EXPECT_EQ(reopen(dirPath), expected(items));

  lib.addFile(file("new1.dff", pattern(5000, 70)));
  lib.addFile(file("new2.col", pattern(300, 71)));
  lib.removeFile(5);
  lib.reDoDir();
  lib.replaceFile(0, file("r.txd", pattern(7000, 72)));
  TImgEntry e = lib.getThisFile(1);
  archive::setEntryName(e, "renamed.txd");
  lib.setThisFile(1, e);

  items.push_back({"new1.dff", pattern(5000, 70)});
  items.push_back({"new2.col", pattern(300, 71)});
  items.erase(items.begin() + 5);
  items[0].data = pattern(7000, 72);
  items[1].name = "renamed.txd";
  EXPECT_EQ(reopen(dirPath), expected(items));
  EXPECT_FALSE(fs::exists(dirPath));
  auto img = stream::readFile(path("gta3.img"));
  EXPECT_EQ(std::string(img.begin(), img.begin() + 4), "VER2");
  EXPECT_EQ(img[4], 64);

  // Removing many shrinks the directory; the rest stays readable.
  for (int i = lib.fileCount() - 1; i >= 10; --i) lib.removeFile(i);
  lib.reDoDir();
  items.resize(10);
  EXPECT_EQ(reopen(dirPath), expected(items));
  EXPECT_TRUE(reports.empty()) << reports.front();
}

// Another tool's archive: two entries on the same sector, a gap of two
// sectors of left-over bytes. New data goes into free sectors only, and into
// those of a removed entry only once no directory on disk points at them.
TEST_F(ImgArchiveTest, AddsFillFreeSectorsOnceNoDirectoryOnDiskPointsAtThem) {
  std::vector<std::uint8_t> img{'V', 'E', 'R', '2'};
  imgtest::putU32(img, 3);
  imgtest::putEntry(img, 1, 2, "a.txd");
  imgtest::putEntry(img, 1, 1, "b.txd");
  imgtest::putEntry(img, 5, 1, "c.txd");
  img.resize(imgtest::kSector);
  for (std::uint8_t fill : {0x11, 0x22, 0xEE, 0xEE, 0x55}) img.insert(img.end(), imgtest::kSector, fill);
  const std::string imgPath = file("gta3.img", img);
  const auto sector = [&](std::size_t n) {
    auto now = stream::readFile(imgPath);
    return std::vector<std::uint8_t>(now.begin() + n * imgtest::kSector, now.begin() + (n + 1) * imgtest::kSector);
  };
  const auto sizeInSectors = [&] { return fs::file_size(imgPath) / imgtest::kSector; };
  lib.loadImg(imgPath);
  const auto before = snapshot();

  lib.addFile(file("d.dff", pattern(4000, 9)));  // two sectors: the gap
  lib.removeFile(2);
  lib.addFile(file("e.col", pattern(100, 8)));  // one sector, not c's yet
  EXPECT_EQ(sector(5), std::vector<std::uint8_t>(imgtest::kSector, 0x55));
  lib.reDoDir();
  EXPECT_EQ(sizeInSectors(), 7u);
  lib.addFile(file("f.ifp", pattern(2048, 7)));  // c's sector, free now
  lib.reDoDir();
  EXPECT_EQ(sizeInSectors(), 7u);

  auto items = std::vector<Snapshot>{before[0], before[1], {"d.dff", padded(pattern(4000, 9))},
                                     {"e.col", padded(pattern(100, 8))}, {"f.ifp", pattern(2048, 7)}};
  EXPECT_EQ(reopen(imgPath), items);
  EXPECT_EQ(sharedSectors(imgPath), "entry 0 and entry 1");  // as the other tool left them
  EXPECT_TRUE(reports.empty()) << reports.front();
}

struct RefusalCase {
  const char* what;
  std::vector<std::uint8_t> dir;  // empty: no ".dir"
  std::vector<std::uint8_t> img;
  bool writeImg;
  const char* message;
};

TEST_F(ImgArchiveTest, BrokenOrMissingFilesAreReportedAndOpenNothing) {
  std::vector<std::uint8_t> oneEntry;
  imgtest::putEntry(oneEntry, 0, 1, "a.txd");
  std::vector<std::uint8_t> pastEnd;
  imgtest::putEntry(pastEnd, 0, 1, "a.txd");
  imgtest::putEntry(pastEnd, 1, 2, "far.txd");
  std::vector<std::uint8_t> hugeCount{'V', 'E', 'R', '2', 0xFF, 0xFF, 0xFF, 0xFF};
  hugeCount.resize(4096);
  std::vector<std::uint8_t> v2PastEnd{'V', 'E', 'R', '2'};
  imgtest::putU32(v2PastEnd, 1);
  imgtest::putEntry(v2PastEnd, 1, 1, "x.txd");
  std::vector<RefusalCase> cases = {
      {"no .dir", {}, std::vector<std::uint8_t>(2048), true, "Cannot open file"},
      {"no .img", oneEntry, {}, false, "Cannot open file"},
      {"partial entry", std::vector<std::uint8_t>(33), std::vector<std::uint8_t>(2048), true, "not an IMG archive directory"},
      {"past the end", pastEnd, std::vector<std::uint8_t>(2048 + 1), true, "\"far.txd\""},
      {"v2 count the file cannot hold", {}, hugeCount, true, "4294967295 entries"},
      {"v2 entry past the end", {}, v2PastEnd, true, "points past the end"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(path("a.dir"));
    fs::remove(path("a.img"));
    if (!c.dir.empty()) file("a.dir", c.dir);
    if (c.writeImg) file("a.img", c.img);
    reports.clear();
    lib.loadImg(path("a.dir"));
    EXPECT_EQ(lib.fileCount(), 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(c.message), std::string::npos) << reports[0];
    // Calls on no archive are reported and change nothing.
    lib.reDoDir();
    EXPECT_EQ(reports.size(), 2u);
  }
  // A partial last sector is what many tools write: it opens.
  file("a.dir", oneEntry);
  file("a.img", std::vector<std::uint8_t>(100, 7));
  reports.clear();
  lib.loadImg(path("a.dir"));
  EXPECT_EQ(lib.fileCount(), 1);
  EXPECT_TRUE(reports.empty());
}

TEST_F(ImgArchiveTest, AFullDiskIsReportedWithTheArchiveAndTheReason) {
  test_support::SmallFileSystem small(path("mnt"), "64k");
  if (!small.mounted()) GTEST_SKIP() << "no small file system to fill (needs the superuser)";
  const std::vector<Item> items = sampleItems();
  const std::string img = path("mnt/gta3.img");
  imgtest::writeV2(img, items, 8);
  lib.loadImg(path("mnt/gta3.dir"));
  lib.addFile(file("big.dat", pattern(200 * 1024, 9)));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "Cannot write file \"" + img + "\". No space left on device");
  EXPECT_EQ(reopen(path("mnt/gta3.dir")), expected(items));
}

TEST_F(ImgArchiveTest, BadIndicesAndOwnFilesAreRefused) {
  imgtest::writeV1(path("gta3"), sampleItems());
  lib.loadImg(path("gta3.dir"));
  auto before = stream::readFile(path("gta3.img"));
  for (int bad : {-1, 4, 1 << 30}) {
    reports.clear();
    TImgEntry e = lib.getThisFile(bad);
    EXPECT_EQ(e.size, 0u);
    EXPECT_EQ(e.name[0], '\0');
    lib.setThisFile(bad, e);
    lib.exportFile(bad, path("x"));
    lib.replaceFile(bad, path("gta3.dir"));
    lib.removeFile(bad);
    ASSERT_EQ(reports.size(), 5u);
    EXPECT_EQ(reports[0], "List index out of bounds (" + std::to_string(bad) + ")");
  }
  reports.clear();
  lib.exportFile(0, path("gta3.img"));
  lib.exportFile(0, path("gta3.dir"));
  EXPECT_EQ(reports.size(), 2u);
  EXPECT_EQ(stream::readFile(path("gta3.img")), before);
  EXPECT_EQ(reopen(path("gta3.dir")), expected(sampleItems()));
}

// The permission bits are checked by the library itself, so the file is
// refused even for the superuser.
TEST_F(ImgArchiveTest, ExportRefusesAWriteProtectedFileAndLeavesIt) {
  imgtest::writeV1(path("gta3"), sampleItems());
  lib.loadImg(path("gta3.dir"));
  const std::vector<std::uint8_t> old{'o', 'l', 'd'};
  const std::string out = file("player.txd", old);
  ::chmod(out.c_str(), 0444);
  lib.exportFile(0, out);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "Cannot create file \"" + out + "\". Permission denied");
  EXPECT_EQ(stream::readFile(out), old);
}

TEST_F(ImgArchiveTest, CallsWithoutAnArchiveOrWithNullArgumentsAreReported) {
  lib.loadImg(path("missing.dir"));
  reports.clear();
  TImgEntry e = lib.getThisFile(0);
  lib.setThisFile(0, e);
  lib.exportFile(0, path("x"));
  lib.replaceFile(0, path("x"));
  lib.addFile(path("x"));
  lib.removeFile(0);
  lib.reDoDir();
  EXPECT_EQ(lib.fileCount(), 0);
  ASSERT_EQ(reports.size(), 7u);
  for (const std::string& r : reports) EXPECT_EQ(r, "No IMG archive is open.");

  imgtest::writeV1(path("gta3"), sampleItems());
  lib.loadImg(path("gta3.dir"));
  reports.clear();
  IMGGetThisFile(nullptr, 0);
  IMGSetThisFile(0, nullptr);
  IMGExportFile(0, nullptr);
  IMGAddFile(nullptr);
  IMGLoadImg(nullptr);
  EXPECT_EQ(reports.size(), 5u);
  EXPECT_FALSE(fs::exists(path("x")));
}

// A change interrupted at each of its durable steps, by killing the process
// or by a failing write, leaves an archive that opens with every entry as it
// was or as it became and no two entries on the same sectors; a killed one
// leaves the whole old directory or the whole new one.
struct CrashCase {
  const char* what;
  bool v2;
  int items;
  std::size_t slots;  // v2 directory room
  void (*change)(archive::ImgLibrary&, const std::string& dir);
};

int killAtStep(const char*, void* context) {
  if (--*static_cast<int*>(context) == 0) ::kill(::getpid(), SIGKILL);
  return 0;
}

int failAtStep(const char*, void* context) { return --*static_cast<int*>(context) == 0 ? 1 : 0; }

TEST_F(ImgArchiveTest, InterruptedChangesLeaveEveryEntryOldOrNew) {
  std::vector<CrashCase> cases = {
      {"v1 replace", false, 5, 0, [](archive::ImgLibrary& l, const std::string& d) { l.replaceFile(1, d + "/src1"); }},
      {"v1 add and remove", false, 5, 0,
       [](archive::ImgLibrary& l, const std::string& d) {
         l.addFile(d + "/src2");
         l.removeFile(0);
         l.reDoDir();
       }},
      {"v2 replace", true, 5, 8, [](archive::ImgLibrary& l, const std::string& d) { l.replaceFile(2, d + "/src1"); }},
      {"v2 rename", true, 5, 5,
       [](archive::ImgLibrary& l, const std::string&) {
         TImgEntry e = l.getThisFile(3);
         archive::setEntryName(e, "renamed.dff");
         l.setThisFile(3, e);
       }},
      {"v2 add within the directory's room", true, 5, 8,
       [](archive::ImgLibrary& l, const std::string& d) {
         l.addFile(d + "/src1");
         l.reDoDir();
       }},
      {"v2 add and remove", true, 5, 8,
       [](archive::ImgLibrary& l, const std::string& d) {
         l.addFile(d + "/src2");
         l.removeFile(0);
         l.reDoDir();
       }},
      {"v2 add that outgrows the directory", true, 62, 62,
       [](archive::ImgLibrary& l, const std::string& d) {
         l.addFile(d + "/src1");
         l.addFile(d + "/src2");
         l.reDoDir();
       }},
      {"v2 remove", true, 5, 5,
       [](archive::ImgLibrary& l, const std::string&) {
         l.removeFile(1);
         l.removeFile(0);
         l.reDoDir();
       }},
  };
  file("src1", pattern(6000, 50));
  file("src2", pattern(2500, 51));

  for (const CrashCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Item> items;
    for (int i = 0; i < c.items; ++i)
      items.push_back({"old" + std::to_string(i), pattern(1000 + 1500 * (i % 5), static_cast<std::uint8_t>(i))});
    std::string dirPath = path("arc.dir"), imgPath = path("arc.img");
    auto build = [&] {
      fs::remove(dirPath);
      if (c.v2)
        imgtest::writeV2(path("arc.img"), items, c.slots);
      else
        imgtest::writeV1(path("arc"), items);
    };
    // What the archive holds before and after the whole change.
    build();
    auto before = reopenReadingData(dirPath, imgPath);
    c.change(lib, dir_);
    auto after = reopenReadingData(dirPath, imgPath);
    ASSERT_TRUE(reports.empty()) << reports.front();
    ASSERT_NE(before, after);
    auto allowed = [&](const Snapshot& s) {
      return std::find(before.begin(), before.end(), s) != before.end() ||
             std::find(after.begin(), after.end(), s) != after.end();
    };

    for (bool kill : {true, false}) {
      bool finished = false;
      int at = 1;
      for (; !finished && at < 100; ++at) {
        SCOPED_TRACE((kill ? "killed at step " : "failed at step ") + std::to_string(at));
        build();
        if (kill) {
          pid_t pid = ::fork();
          ASSERT_GE(pid, 0);
          if (pid == 0) {
            int countdown = at;
            lib.loadImg(dirPath);
            IMGSetStepHook(&killAtStep, &countdown);
            c.change(lib, dir_);
            ::_exit(0);
          }
          int status = 0;
          ASSERT_EQ(::waitpid(pid, &status, 0), pid);
          finished = WIFEXITED(status);
        } else {
          int countdown = at;
          lib.loadImg(dirPath);
          IMGSetStepHook(&failAtStep, &countdown);
          reports.clear();
          c.change(lib, dir_);
          IMGSetStepHook(nullptr, nullptr);
          finished = countdown > 0;
          EXPECT_EQ(reports.empty(), finished);
        }
        reports.clear();
        auto now = reopenReadingData(dirPath, imgPath);
        ASSERT_TRUE(reports.empty()) << reports.front();
        EXPECT_EQ(sharedSectors(imgPath), "");
        // A failed step reports and the caller goes on with the rest of the
        // change, so only a kill pins the directory to before or after.
        if (kill) {
          EXPECT_TRUE(now == before || now == after) << now.size() << " entries, neither the old nor the new ones";
        }
        for (const Snapshot& s : now) EXPECT_TRUE(allowed(s)) << s.name;
        if (finished) {
          EXPECT_EQ(now, after);
        }
      }
      EXPECT_TRUE(finished);
      EXPECT_GE(at, 4) << "too few steps to interrupt";
    }
  }
}

}  // namespace
