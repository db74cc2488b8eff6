// Changes that fail: every write and step of each change (add, remove,
// replace, rename, a version 2 directory that grows over data) is failed in
// turn, and the replacement of a version 1 ".dir" on a full disk, at its
// flush and at its rename. The call that reports the
// failure leaves the archive as it was before it: the entries the library
// lists, the ".img" and ".dir" byte for byte, and the folders without a file
// more. A later, unrelated rename and replace then write an archive in which
// every entry has its own sectors and its data.

#include <gtest/gtest.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/arkwell/arkwell.h"
#include "platform/stream/file_io.h"
#include "tests/platform/arkwell/img_inspect.h"
#include "tests/support/small_file_system.h"
#include "tests/texeditor/archive/img_builder.h"

// The library replaces a ".dir" through its own copy of the stream
// functions, which the test's file service does not reach: its flush and
// its rename are failed through the C library's calls, which this program
// stands in for.
namespace {
int g_syncFailures = 0, g_renameFailures = 0;  // still to fail

template <class F>
F realCall(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" int fsync(int fd) {
  if (g_syncFailures > 0 && g_syncFailures--) {
    errno = EIO;
    return -1;
  }
  static const auto real = realCall<int (*)(int)>("fsync");
  return real ? real(fd) : -1;
}

extern "C" int rename(const char* from, const char* to) noexcept {
  if (g_renameFailures > 0 && g_renameFailures--) {
    errno = EIO;
    return -1;
  }
  static const auto real = realCall<int (*)(const char*, const char*)>("rename");
  return real ? real(from, to) : -1;
}

namespace {

namespace fs = std::filesystem;
using imgtest::Listed;

std::vector<std::string> g_reports;
void collect(const char* message, void*) { g_reports.push_back(message); }

// Fails the n-th write or step once; `spared` names a step that comes once
// the change is made (a failure there cannot undo it), never failed.
struct Countdown {
  int left;
  const char* spared;
};

int failNthWrite(const char*, std::uint64_t, const void*, std::size_t, void* context) {
  return --static_cast<Countdown*>(context)->left == 0 ? 1 : 0;
}

int failNthStep(const char* step, void* context) {
  auto* countdown = static_cast<Countdown*>(context);
  if (std::strcmp(step, countdown->spared) == 0) return 0;
  return --countdown->left == 0 ? 1 : 0;
}

std::string field(const std::string& name) {
  std::string out(24, '\0');
  std::copy(name.begin(), name.end(), out.begin());
  return out;
}

// One library call and what it does to the entries as the caller sees them.
struct Call {
  std::function<void()> run;
  std::function<void(std::vector<Listed>&)> made;
};

enum class Kind { Add, Remove, Replace, Rename, Grow };

struct Change {
  const char* what;
  bool v2;
  Kind kind;
  int items;
  std::size_t slots;  // version 2: the directory's room
};

const Change kChanges[] = {
    {"v2 add", true, Kind::Add, 20, 40},
    {"v2 remove", true, Kind::Remove, 20, 20},
    {"v2 replace", true, Kind::Replace, 20, 20},
    {"v2 rename", true, Kind::Rename, 20, 20},
    // 63 entries fill the first sector: two more need the second, held by data.
    {"v2 growth", true, Kind::Grow, 63, 63},
    {"v1 add", false, Kind::Add, 20, 0},
    {"v1 remove", false, Kind::Remove, 20, 0},
    {"v1 replace", false, Kind::Replace, 20, 0},
    {"v1 rename", false, Kind::Rename, 20, 0},
};

// What can be seen of the archive without the library's help, and what the
// library lists.
struct Snapshot {
  std::vector<std::string> records;  // each entry's 32-byte record
  std::vector<std::uint8_t> img, dir;
  std::vector<std::string> files;  // of the archive's folder and the private folder
  bool operator==(const Snapshot&) const = default;
};

class FailedChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = std::string(TEST_BINARY_DIR) + "/failed-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    fs::create_directory(archiveFolder());
    // A replace of two copy pieces and part of a third sector.
    sources_ = {{"a.dff", imgtest::pattern(6000, 200)},
                {"b.col", imgtest::pattern(2500, 201)},
                {"big.txd", imgtest::pattern((1 << 20) + 3000, 202)},
                {"small.txd", imgtest::pattern(700, 203)}};
    for (const auto& [name, data] : sources_) imgtest::writeBytes(source(name), data);
    IMGSetReportHook(&collect, nullptr);
  }
  void TearDown() override {
    IMGSetWriteHook(nullptr, nullptr);
    IMGSetStepHook(nullptr, nullptr);
    IMGLoadImg(nullptr);  // closes the archive
    IMGSetReportHook(nullptr, nullptr);
    fs::remove_all(dir_);
  }

  std::string archiveFolder() const { return dir_ + "/archive"; }
  std::string base() const { return archiveFolder() + "/gta3"; }
  std::string source(const std::string& name) const { return dir_ + "/" + name; }
  std::vector<std::uint8_t> sourceData(const std::string& name) const {
    for (const auto& [n, data] : sources_)
      if (n == name) return imgtest::padded(data);
    return {};
  }

  // A fresh archive; its entries as the caller sees them.
  std::vector<Listed> build(const Change& c) const {
    std::error_code ec;
    fs::remove(base() + ".dir", ec);
    std::vector<imgtest::Item> items;
    std::vector<Listed> listed;
    for (int i = 0; i < c.items; ++i) {
      items.push_back({"old" + std::to_string(i) + ".txd",
                       imgtest::pattern(1000 + 1500 * static_cast<std::size_t>(i % 5), static_cast<std::uint8_t>(i))});
      listed.push_back({field(items.back().name), imgtest::padded(items.back().data)});
    }
    if (c.v2)
      imgtest::writeV2(base() + ".img", items, c.slots);
    else
      imgtest::writeV1(base(), items);
    return listed;
  }

  Call add(const std::string& name) const {
    return {[this, name] { IMGAddFile(source(name).c_str()); },
            [this, name](std::vector<Listed>& e) { e.push_back({field(name), sourceData(name)}); }};
  }
  static Call remove(int index) {
    return {[index] { IMGRemoveFile(index); }, [index](std::vector<Listed>& e) { e.erase(e.begin() + index); }};
  }
  static Call writeDirectory() {
    return {[] { IMGReDoDir(); }, [](std::vector<Listed>&) {}};
  }
  Call replace(int index, const std::string& name) const {
    return {[this, index, name] { IMGReplaceFile(index, source(name).c_str(), 0); },
            [this, index, name](std::vector<Listed>& e) { e[index].data = sourceData(name); }};
  }
  static Call rename(int index, const std::string& name) {
    return {[index, name] {
              TImgEntry e{};
              IMGGetThisFile(&e, index);
              std::memset(e.name, 0, sizeof e.name);
              std::memcpy(e.name, name.data(), name.size());
              IMGSetThisFile(index, &e);
            },
            [index, name](std::vector<Listed>& e) { e[index].name = field(name); }};
  }

  std::vector<Call> calls(Kind kind) const {
    switch (kind) {
      case Kind::Add:
      case Kind::Grow:
        return {add("a.dff"), add("b.col"), writeDirectory()};
      case Kind::Remove:
        return {remove(7), remove(2), writeDirectory()};
      case Kind::Replace:
        return {replace(3, "big.txd")};
      case Kind::Rename:
        return {rename(5, "renamed.txd")};
    }
    return {};
  }

  Snapshot snapshot() const {
    Snapshot s;
    for (int i = 0; i < IMGFileCount(); ++i) {
      TImgEntry e{};
      IMGGetThisFile(&e, i);
      s.records.emplace_back(reinterpret_cast<const char*>(&e), sizeof e);
    }
    s.img = stream::readFile(base() + ".img");
    if (fs::exists(base() + ".dir")) s.dir = stream::readFile(base() + ".dir");
    for (const std::string& folder : {archiveFolder(), stream::oldCopyFolder()}) {
      std::error_code ec;
      for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        s.files.push_back(it->path().string());
    }
    std::sort(s.files.begin(), s.files.end());
    return s;
  }

  // Runs the calls until one reports; the entries as the caller then sees
  // them. Whether one reported.
  bool run(const std::vector<Call>& calls, std::vector<Listed>& listed) {
    for (const Call& call : calls) {
      const Snapshot before = snapshot();
      g_reports.clear();
      call.run();
      if (!g_reports.empty()) {
        IMGSetWriteHook(nullptr, nullptr);
        IMGSetStepHook(nullptr, nullptr);
        EXPECT_EQ(g_reports.size(), 1u);
        EXPECT_TRUE(snapshot() == before) << "the failed call changed the archive: " << g_reports[0];
        return true;
      }
      call.made(listed);
    }
    return false;
  }

  // A later rename and replace, then the archive read byte by byte.
  void checkLaterChanges(const Change& c, std::vector<Listed> listed) {
    g_reports.clear();
    for (const Call& call : {rename(0, "later.txd"), replace(1, "small.txd")}) {
      call.run();
      call.made(listed);
    }
    EXPECT_EQ(g_reports, std::vector<std::string>());
    const imgtest::Inspection now = c.v2 ? imgtest::inspect(base() + ".img") : imgtest::inspectV1(base());
    ASSERT_EQ(now.problem, "");
    EXPECT_TRUE(now.entries == listed) << now.entries.size() << " entries, " << listed.size() << " expected";
    IMGLoadImg((base() + ".dir").c_str());
    EXPECT_EQ(static_cast<std::size_t>(IMGFileCount()), listed.size());
  }

  // Fills the file system that holds `path` to its last byte.
  static void fill(const std::string& path) {
    std::ofstream f(path, std::ios::binary);
    const std::vector<char> block(4096, 'x');
    while (f.write(block.data(), static_cast<std::streamsize>(block.size())) && f.flush()) {
    }
  }

  std::string dir_;
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> sources_;
};

TEST_F(FailedChangeTest, AFailedCallLeavesTheArchiveAsItWasAndLaterChangesSound) {
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.what);
    const char* spared = c.v2 ? "journal removed" : "directory written";
    int failedWrites = 0, failedSteps = 0, failedCalls = 0;
    for (bool atStep : {false, true}) {
      bool ranWhole = false;
      for (int n = 1; !ranWhole && n < 100; ++n) {
        SCOPED_TRACE((atStep ? "step " : "write ") + std::to_string(n) + " failed");
        std::vector<Listed> listed = build(c);
        IMGLoadImg((base() + ".dir").c_str());
        Countdown countdown{n, spared};
        if (atStep)
          IMGSetStepHook(&failNthStep, &countdown);
        else
          IMGSetWriteHook(&failNthWrite, &countdown);
        ranWhole = !run(calls(c.kind), listed);
        IMGSetWriteHook(nullptr, nullptr);
        IMGSetStepHook(nullptr, nullptr);
        (atStep ? failedSteps : failedWrites) += !ranWhole;
        checkLaterChanges(c, listed);
      }
      EXPECT_TRUE(ranWhole);
    }
    // The ".dir" replacement fails as a full disk, a failing flush or a
    // failing rename makes it.
    for (const char* fault : {"full disk", "flush", "rename"}) {
      SCOPED_TRACE(fault);
      const bool fullDisk = std::string(fault) == "full disk";
      std::optional<test_support::SmallFileSystem> small;
      if (fullDisk) small.emplace(archiveFolder(), "1m");
      if (fullDisk && !small->mounted()) continue;  // only the superuser may mount one
      std::vector<Listed> listed = build(c);
      IMGLoadImg((base() + ".dir").c_str());
      if (fullDisk) fill(archiveFolder() + "/filler");
      g_syncFailures = std::string(fault) == "flush";
      g_renameFailures = std::string(fault) == "rename";
      failedCalls += run(calls(c.kind), listed);
      g_syncFailures = g_renameFailures = 0;
      if (fullDisk) fs::remove(archiveFolder() + "/filler");
      checkLaterChanges(c, listed);
      if (fullDisk) {
        IMGLoadImg(nullptr);  // lets go of the file system before it goes
        g_reports.clear();
      }
    }
    // Every change failed somewhere; a version 1 change fails in the
    // replacement of its ".dir" too.
    EXPECT_GE(failedWrites + failedSteps, c.v2 ? 2 : 0);
    EXPECT_GE(failedCalls, c.v2 ? 0 : 2);
  }
}

}  // namespace
