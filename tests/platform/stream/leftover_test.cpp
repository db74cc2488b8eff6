// The named temporaries of killed saves: the next save of the same target
// removes them, and only them; a save that still runs keeps its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "platform/stream/file_descriptor.h"
#include "platform/stream/file_io.h"
#include "platform/stream/file_system.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/test_helpers.h"

namespace fs = std::filesystem;

namespace {
using test_helpers::errorOf;
using Call = test_support::FailingFileSystem::Call;

const std::vector<std::uint8_t> kOld{1, 2, 3}, kNew{4, 5, 6, 7};

std::set<std::string> namesIn(const fs::path& d) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(d)) out.insert(e.path().filename().string());
  return out;
}

void put(const fs::path& p, std::string_view bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// A process of its own that holds a lock on a file until this ends, as a
// save running in another program does.
class LockedInAnotherProcess {
 public:
  explicit LockedInAnotherProcess(const fs::path& file) {
    int locked[2];
    if (::pipe(locked) != 0 || ::pipe(release_) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      ::close(locked[0]);
      ::close(release_[1]);
      const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
      const char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
      char ignored;
      if (::write(locked[1], &ok, 1) == 1) (void)!::read(release_[0], &ignored, 1);
      ::_exit(0);
    }
    ::close(locked[1]);
    ::close(release_[0]);
    char ok = 0;
    held_ = ::read(locked[0], &ok, 1) == 1 && ok;
    ::close(locked[0]);
  }
  ~LockedInAnotherProcess() {
    ::close(release_[1]);
    if (child_ > 0) ::waitpid(child_, nullptr, 0);
  }
  bool held() const { return held_; }

 private:
  int release_[2] = {-1, -1};
  pid_t child_ = -1;
  bool held_ = false;
};

TEST(LeftoverTemporaries, ASaveRemovesTheUnlockedTemporariesOfItsTargetOnly) {
  for (bool unnamedFiles : {true, false}) {
    const fs::path d = test_helpers::freshDir(TEST_BINARY_DIR, "leftovers");
    const fs::path target = d / "a.txd";
    stream::writeFileAtomic(target.string(), kOld);
    // What killed saves left: the whole new file, or part of it.
    put(d / ".a.txd.tmp-AbC123", "whole new file");
    put(d / ".a.txd.tmp-x9Y8z7", "");
    // Files that only look alike, or are not this user's leftovers.
    const std::set<std::string> kept = {
        "a.txd", ".a.txd.tmp-Locked", ".a.txd.tmp-InProc", ".a.txd.tmp-ABC12", ".a.txd.tmp-ABC1234",
        ".a.txd.tmp-AB_123", "a.txd.tmp-ABC123", ".b.txd.tmp-ABC123", ".a.txd.tmp-Folder", ".a.txd.tmp-Link12",
        ".a.txd.tmp-Pipe12", ".a.txd.tmp-Others", "elsewhere"};
    for (const char* name : {".a.txd.tmp-Locked", ".a.txd.tmp-InProc", ".a.txd.tmp-ABC12", ".a.txd.tmp-ABC1234",
                             ".a.txd.tmp-AB_123", "a.txd.tmp-ABC123", ".b.txd.tmp-ABC123", "elsewhere",
                             ".a.txd.tmp-Others"})
      put(d / name, name);
    fs::create_directory(d / ".a.txd.tmp-Folder");
    fs::create_symlink("elsewhere", d / ".a.txd.tmp-Link12");
    ASSERT_EQ(::mkfifo((d / ".a.txd.tmp-Pipe12").c_str(), 0600), 0);
    const bool othersFile = ::chown((d / ".a.txd.tmp-Others").c_str(), 65534, 65534) == 0;
    // Saves still running: one in another program, one in this one.
    const LockedInAnotherProcess otherProgram(d / ".a.txd.tmp-Locked");
    ASSERT_TRUE(otherProgram.held());
    const stream::FileDescriptor ours(::open((d / ".a.txd.tmp-InProc").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(ours.get(), LOCK_EX), 0);

    {
      std::optional<test_support::FailingFileSystem> noUnnamed;
      if (!unnamedFiles) noUnnamed.emplace(Call::OpenUnnamed, EOPNOTSUPP);
      stream::writeFileAtomic(target.string(), kNew);
    }
    std::set<std::string> expected = kept;
    if (!othersFile) expected.erase(".a.txd.tmp-Others");  // this user's own after all: removed
    EXPECT_EQ(namesIn(d), expected) << unnamedFiles;
    EXPECT_EQ(stream::readFile(target.string()), kNew);
    EXPECT_EQ(test_helpers::slurp(d / "elsewhere"), "elsewhere");
    EXPECT_EQ(test_helpers::slurp(d / ".a.txd.tmp-Locked"), ".a.txd.tmp-Locked");
  }
}

// Runs a second save of the same target while the first one is about to
// rename its finished file (which then has its name beside the target).
class SaveDuringSave : public stream::FileSystem {
 public:
  SaveDuringSave(std::string target, bool unnamedFiles) : target_(std::move(target)), unnamed_(unnamedFiles) {
    previous_ = stream::setFileSystem(this);
  }
  ~SaveDuringSave() override { stream::setFileSystem(previous_); }
  int openUnnamed(const char* folder, mode_t mode) override {
    if (unnamed_) return FileSystem::openUnnamed(folder, mode);
    errno = EOPNOTSUPP;
    return -1;
  }
  int rename(const char* from, const char* to) override {
    if (!inner_) {
      inner_ = true;
      innerError = errorOf([&] { stream::writeFileAtomic(target_, kOld); });
    }
    return FileSystem::rename(from, to);
  }
  std::string innerError;

 private:
  std::string target_;
  bool unnamed_;
  bool inner_ = false;
  stream::FileSystem* previous_ = nullptr;
};

TEST(LeftoverTemporaries, TheTemporaryOfASaveThatStillRunsIsKept) {
  const fs::path d = test_helpers::freshDir(TEST_BINARY_DIR, "save_during_save");
  const std::string target = (d / "a.txd").string();
  for (bool unnamedFiles : {true, false}) {
    stream::writeFileAtomic(target, kOld);
    std::string error;
    std::string innerError;
    {
      SaveDuringSave other(target, unnamedFiles);
      error = errorOf([&] { stream::writeFileAtomic(target, kNew); });
      innerError = other.innerError;
    }
    EXPECT_EQ(innerError, "<no error>");
    EXPECT_EQ(error, "<no error>") << unnamedFiles;
    EXPECT_EQ(stream::readFile(target), kNew) << "the first save renames last";
    EXPECT_EQ(namesIn(d), std::set<std::string>{"a.txd"});
  }
}

// Stands for another save's clean-up that takes a new temporary for a
// leftover in the moment after its making, before its save locked it.
class RemovedBeforeLocked : public stream::FileSystem {
 public:
  RemovedBeforeLocked() { previous_ = stream::setFileSystem(this); }
  ~RemovedBeforeLocked() override { stream::setFileSystem(previous_); }
  int openUnnamed(const char*, mode_t) override {
    errno = EOPNOTSUPP;
    return -1;
  }
  int makeTemporary(char* pathTemplate) override {
    const int fd = FileSystem::makeTemporary(pathTemplate);
    if (fd >= 0 && removed++ == 0) ::unlink(pathTemplate);
    return fd;
  }
  int removed = 0;

 private:
  stream::FileSystem* previous_ = nullptr;
};

TEST(LeftoverTemporaries, ATemporaryRemovedBeforeItWasLockedIsMadeAnew) {
  const fs::path d = test_helpers::freshDir(TEST_BINARY_DIR, "removed_before_locked");
  const std::string target = (d / "a.txd").string();
  stream::writeFileAtomic(target, kOld);
  int made = 0;
  {
    RemovedBeforeLocked cleanUp;
    EXPECT_EQ(errorOf([&] { stream::writeFileAtomic(target, kNew); }), "<no error>");
    made = cleanUp.removed;
  }
  EXPECT_EQ(made, 2);
  EXPECT_EQ(stream::readFile(target), kNew);
  EXPECT_EQ(namesIn(d), std::set<std::string>{"a.txd"});
}

}  // namespace
