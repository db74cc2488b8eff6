// Directory writes of a 5,000-entry version 2 archive torn as a kill tears
// them: the process writes only the first 64 KiB of one write (the kernel
// stops a large write between blocks when a fatal signal comes) and ends.
// Each write of each change is torn in turn, journal writes included, and
// each step is a place to end at too; the archive, once opened again, lists
// the whole old directory or the whole new one, every entry's data intact.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/arkwell/arkwell.h"
#include "tests/platform/arkwell/img_inspect.h"
#include "tests/texeditor/archive/img_builder.h"

namespace {

namespace fs = std::filesystem;
using imgtest::Inspection;

constexpr std::size_t kTear = 64 * 1024;
constexpr int kFinished = 7;

struct Change {
  const char* what;
  int entries;  // the directory area is exactly full
  void (*run)(const std::string& dir);
};

const Change kChanges[] = {
    {"delete", 5000,
     [](const std::string&) {
       IMGRemoveFile(4000);
       IMGRemoveFile(2);
       IMGReDoDir();
     }},
    {"add", 5000,
     [](const std::string& dir) {
       IMGAddFile((dir + "/a.dff").c_str());
       IMGAddFile((dir + "/b.col").c_str());
       IMGReDoDir();
     }},
    {"rename", 5000,
     [](const std::string&) {
       TImgEntry e{};
       IMGGetThisFile(&e, 4321);
       std::memset(e.name, 0, sizeof e.name);
       std::strcpy(e.name, "renamed.txd");
       IMGSetThisFile(4321, &e);
     }},
    {"replace", 5000, [](const std::string& dir) { IMGReplaceFile(17, (dir + "/a.dff").c_str(), 0); }},
    // 5,055 entries fill 79 sectors: two more need an 80th, held by data.
    {"growth", 5055,
     [](const std::string& dir) {
       IMGAddFile((dir + "/a.dff").c_str());
       IMGAddFile((dir + "/b.col").c_str());
       IMGReDoDir();
     }},
};

// What ends the child: the n-th write, torn after its first 64 KiB, or the
// n-th step.
struct Ending {
  bool atWrite;
  int countdown;
};

int tearWrite(const char* path, std::uint64_t pos, const void* data, std::size_t n, void* context) {
  auto* end = static_cast<Ending*>(context);
  if (!end->atWrite || --end->countdown > 0) return 0;
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0 || ::pwrite(fd, data, std::min(n, kTear), static_cast<off_t>(pos)) < 0) ::_exit(3);
  ::_exit(0);
}

int endAtStep(const char*, void* context) {
  auto* end = static_cast<Ending*>(context);
  if (!end->atWrite && --end->countdown == 0) ::_exit(0);
  return 0;
}

int g_reports = 0, g_notices = 0;
void countReport(const char* message, void*) {
  ++g_reports;
  ADD_FAILURE() << "library: " << message;
}
void countNotice(const char*, void*) { ++g_notices; }

class TornDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = std::string(TEST_BINARY_DIR) + "/torn-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    imgtest::writeBytes(dir_ + "/a.dff", imgtest::pattern(6000, 200));
    imgtest::writeBytes(dir_ + "/b.col", imgtest::pattern(2500, 201));
    IMGSetReportHook(&countReport, nullptr);
    IMGSetNoticeHook(&countNotice, nullptr);
  }
  void TearDown() override {
    IMGSetReportHook(nullptr, nullptr);
    IMGSetNoticeHook(nullptr, nullptr);
    fs::remove_all(dir_);
  }

  std::string img() const { return dir_ + "/arc.img"; }
  std::string journal() const { return dir_ + "/.arc.img.journal"; }

  // Entries of one sector each, most of them short of a whole sector.
  void build(int entries) const {
    std::vector<imgtest::Item> items;
    for (int i = 0; i < entries; ++i)
      items.push_back({"old" + std::to_string(i) + ".txd",
                       imgtest::pattern(100 + static_cast<std::size_t>(i % 19) * 100, static_cast<std::uint8_t>(i))});
    imgtest::writeV2(dir_ + "/pristine.img", items, static_cast<std::size_t>(entries));
  }
  void restore() const { fs::copy_file(dir_ + "/pristine.img", img(), fs::copy_options::overwrite_existing); }

  // Runs the change in a child that ends as told; whether it finished.
  bool runChild(const Change& c, Ending end) const {
    const pid_t pid = ::fork();
    if (pid == 0) {
      g_reports = 0;
      IMGLoadImg(img().c_str());
      IMGSetWriteHook(&tearWrite, &end);
      IMGSetStepHook(&endAtStep, &end);
      c.run(dir_);
      ::_exit(g_reports == 0 ? kFinished : 2);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == kFinished)) << status;
    return WIFEXITED(status) && WEXITSTATUS(status) == kFinished;
  }

  std::string dir_;
};

TEST_F(TornDirectoryTest, EveryTornWriteLeavesTheWholeOldOrTheWholeNewDirectory) {
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.what);
    build(c.entries);
    restore();
    const Inspection before = imgtest::inspect(img());
    ASSERT_EQ(before.problem, "");
    ASSERT_EQ(before.entries.size(), std::size_t(c.entries));
    ASSERT_TRUE(runChild(c, {true, 1 << 30}));
    const Inspection after = imgtest::inspect(img());
    ASSERT_EQ(after.problem, "");
    ASSERT_NE(before.entries, after.entries);

    for (bool atWrite : {true, false}) {
      int largeTorn = 0, putBack = 0;
      bool finished = false;
      for (int n = 1; !finished && n < 100; ++n) {
        SCOPED_TRACE((atWrite ? "torn at write " : "ended at step ") + std::to_string(n));
        restore();
        finished = runChild(c, {atWrite, n});
        g_notices = g_reports = 0;
        IMGLoadImg(img().c_str());  // puts back what a journal kept
        EXPECT_EQ(g_reports, 0);
        EXPECT_FALSE(fs::exists(journal()));
        const Inspection now = imgtest::inspect(img());
        ASSERT_EQ(now.problem, "");
        EXPECT_TRUE(now.entries == before.entries || now.entries == after.entries)
            << now.entries.size() << " entries, neither the old directory nor the new one";
        EXPECT_EQ(static_cast<std::size_t>(IMGFileCount()), now.entries.size());
        if (finished) {
          EXPECT_EQ(now.entries, after.entries);
        }
        putBack += g_notices;
        largeTorn += atWrite && !finished;
      }
      EXPECT_TRUE(finished);
      // Each change goes through the journal at least once.
      EXPECT_GE(putBack, 1);
      if (atWrite) {
        EXPECT_GE(largeTorn, 2);
      }
    }
  }
}

// A journal torn while it was written is removed and puts nothing back; a
// whole one of another file (the archive was replaced since) puts nothing
// back either, and is named and left as it is.
TEST_F(TornDirectoryTest, ATornOrForeignJournalIsIgnored) {
  build(5000);
  const Change& remove = kChanges[0];
  // The journal is the first large write: torn in it, it stays torn.
  restore();
  runChild(remove, {true, 1});
  ASSERT_TRUE(fs::exists(journal()));
  ASSERT_LT(fs::file_size(journal()), 5000u * 32);
  const auto untouched = imgtest::inspect(img());
  g_notices = 0;
  IMGLoadImg(img().c_str());
  EXPECT_EQ(g_notices, 0);
  EXPECT_FALSE(fs::exists(journal()));
  EXPECT_EQ(imgtest::inspect(img()).entries, untouched.entries);

  // A whole journal, then the archive replaced by another file of its name.
  restore();
  runChild(remove, {false, 2});  // ended after the journal was written, before the directory
  ASSERT_TRUE(fs::exists(journal()));
  fs::copy_file(dir_ + "/pristine.img", dir_ + "/other.img");
  std::vector<std::uint8_t> other = stream::readFile(dir_ + "/other.img");
  other[8 + 8] = 'X';  // the first entry's name
  imgtest::writeBytes(dir_ + "/other.img", other);
  fs::rename(dir_ + "/other.img", img());
  IMGLoadImg(img().c_str());
  EXPECT_EQ(g_notices, 1);
  EXPECT_TRUE(fs::exists(journal()));
  EXPECT_EQ(stream::readFile(img()), other);
}

// A directory write that fails after half of it reached the disk is undone
// from the journal at once: the archive is the old one, no journal stays,
// and the next directory write brings the change.
int failDirectoryAfterHalf(const char* path, std::uint64_t pos, const void* data, std::size_t n, void* context) {
  auto* failed = static_cast<bool*>(context);
  if (*failed || !std::string(path).ends_with("/arc.img") || pos >= 2048 || n <= kTear) return 0;
  *failed = true;
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  const bool half = fd >= 0 && ::pwrite(fd, data, n / 2, static_cast<off_t>(pos)) > 0;
  if (fd >= 0) ::close(fd);
  return half ? 1 : 0;
}

TEST_F(TornDirectoryTest, AFailedDirectoryWriteIsUndoneAtOnce) {
  build(5000);
  restore();
  const Inspection before = imgtest::inspect(img());
  IMGLoadImg(img().c_str());
  bool failed = false;
  IMGSetWriteHook(&failDirectoryAfterHalf, &failed);
  IMGSetReportHook(nullptr, nullptr);
  IMGRemoveFile(2);
  IMGReDoDir();
  IMGSetWriteHook(nullptr, nullptr);
  IMGSetReportHook(&countReport, nullptr);
  ASSERT_TRUE(failed);
  EXPECT_FALSE(fs::exists(journal()));
  EXPECT_EQ(imgtest::inspect(img()).entries, before.entries);
  IMGReDoDir();
  std::vector<imgtest::Listed> expected = before.entries;
  expected.erase(expected.begin() + 2);
  EXPECT_EQ(imgtest::inspect(img()).entries, expected);
}

// Where the archive's folder takes no journal, it goes to the user's private
// state folder and is found there on opening.
int refuseJournalBeside(const char* path, std::uint64_t, const void*, std::size_t, void*) {
  return std::string(path).ends_with("/.arc.img.journal") ? 1 : 0;
}

TEST_F(TornDirectoryTest, AJournalThatTheArchiveFolderRefusesIsKeptInThePrivateFolder) {
  // The user's state folder is the test's own.
  ::setenv("XDG_STATE_HOME", (dir_ + "/state").c_str(), 1);
  build(5000);
  restore();
  const Inspection before = imgtest::inspect(img());
  const pid_t pid = ::fork();
  if (pid == 0) {
    IMGLoadImg(img().c_str());
    IMGSetWriteHook(&refuseJournalBeside, nullptr);
    Ending end{false, 2};  // after the journal, with the directory half written
    IMGSetStepHook(
        [](const char* step, void* context) {
          if (std::string(step) == "directory written" && --static_cast<Ending*>(context)->countdown <= 1) ::_exit(0);
          return 0;
        },
        &end);
    kChanges[0].run(dir_);
    ::_exit(kFinished);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_FALSE(fs::exists(journal()));
  const std::string saves = stream::oldCopyFolder();
  int journals = 0;
  for (const auto& f : fs::directory_iterator(saves)) journals += f.path().extension() == ".journal";
  EXPECT_EQ(journals, 1);
  EXPECT_NE(imgtest::inspect(img()).entries, before.entries);  // the new directory, not yet put back
  g_notices = 0;
  IMGLoadImg(img().c_str());
  EXPECT_EQ(g_notices, 1);
  EXPECT_EQ(imgtest::inspect(img()).entries, before.entries);
  journals = 0;
  for (const auto& f : fs::directory_iterator(saves)) journals += f.path().extension() == ".journal";
  EXPECT_EQ(journals, 0);
}

}  // namespace
