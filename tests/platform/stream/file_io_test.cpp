#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/stream/file_descriptor.h"
#include "platform/stream/file_io.h"
#include "platform/texts/texts.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/test_helpers.h"

namespace fs = std::filesystem;

namespace {
using Call = test_support::FailingFileSystem::Call;
using test_helpers::errorOf;

fs::path freshDir(const char* name) { return test_helpers::freshDir(TEST_BINARY_DIR, name); }

struct stat statOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

std::size_t entries(const fs::path& d) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(d), fs::directory_iterator{}));
}

const std::vector<std::uint8_t> kOld{1, 2, 3}, kShorter{4, 5}, kLonger{6, 7, 8, 9, 10, 11};
}  // namespace

TEST(FileIo, AtomicWriteReplacesAndKeepsMode) {
  fs::path d = freshDir("atomic");
  std::string f = (d / "a.bin").string();
  std::vector<std::uint8_t> one{1, 2, 3}, two{4, 5};
  stream::writeFileAtomic(f, one);
  ::chmod(f.c_str(), 0640);
  stream::writeFileAtomic(f, two);
  EXPECT_EQ(stream::readFile(f), two);
  struct stat st {};
  ::stat(f.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(std::distance(fs::directory_iterator(d), fs::directory_iterator{}), 1);
}

TEST(FileIo, FailedWriteLeavesOldFileAndNoTemporary) {
  fs::path d = freshDir("atomic_fail");
  std::string f = (d / "a.bin").string();
  std::vector<std::uint8_t> one{1, 2, 3}, two{4, 5};
  stream::writeFileAtomic(f, one);
  for (Call call : {Call::Write, Call::Sync, Call::Rename}) {
    {
      test_support::FailingFileSystem failing(call, ENOSPC);
      EXPECT_THROW(stream::writeFileAtomic(f, two), texts::Error);
    }
    EXPECT_EQ(stream::readFile(f), one);
    EXPECT_EQ(entries(d), 1u);
  }
  test_support::setAtomicWriteFailure(true);
  EXPECT_THROW(stream::writeFileAtomic(f, two), texts::Error);
  test_support::setAtomicWriteFailure(false);
  EXPECT_EQ(stream::readFile(f), one);
  stream::writeFileAtomic(f, two);
  EXPECT_EQ(stream::readFile(f), two);
}

// A folder that takes no new file (simulated, since the superuser ignores the
// folder's bits) leaves a writable target to be written in place.
TEST(FileIo, FolderWithoutRoomForATemporaryWritesTheTargetInPlace) {
  fs::path d = freshDir("in_place");
  std::string f = (d / "a.bin").string();
  for (const auto& bytes : {kShorter, kLonger}) {
    stream::writeFileAtomic(f, kOld);
    ::chmod(f.c_str(), 0640);
    const ino_t inode = statOf(f).st_ino;
    test_support::FailingFileSystem noTemporary(Call::MakeTemporary, EACCES);
    stream::writeFileAtomic(f, bytes);
    EXPECT_EQ(stream::readFile(f), bytes);
    EXPECT_EQ(statOf(f).st_ino, inode);
    EXPECT_EQ(statOf(f).st_mode & 07777, 0640u);
    EXPECT_EQ(entries(d), 1u);
  }
}

TEST(FileIo, FailedWriteInPlaceRaisesAndPutsTheOldBytesBack) {
  fs::path d = freshDir("in_place_fail");
  std::string f = (d / "a.bin").string();
  stream::writeFileAtomic(f, kOld);
  struct Case {
    Call call;
    int error;
    std::string message;
  } cases[] = {
      {Call::Write, EIO, "Stream write error"},
      {Call::Sync, EIO, "Stream write error"},
      // Neither a temporary file nor the target itself can be written.
      {Call::Open, EACCES, "Cannot create file \"" + f + "\". Permission denied"},
  };
  for (const Case& c : cases) {
    {
      test_support::FailingFileSystem noTemporary(Call::MakeTemporary, EACCES);
      test_support::FailingFileSystem failing(c.call, c.error, c.call == Call::Open ? -1 : 1);
      EXPECT_EQ(errorOf([&] { stream::writeFileAtomic(f, kLonger); }), c.message);
      EXPECT_GT(failing.failures(), 0);
    }
    EXPECT_EQ(stream::readFile(f), kOld);
    EXPECT_EQ(entries(d), 1u);
  }
}

TEST(FileIo, SaveKeepsTheOwnerAndGroupOfAnotherUsersFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to give the file to another owner";
  fs::path d = freshDir("owner");
  std::string f = (d / "a.bin").string();
  stream::writeFileAtomic(f, kOld);
  ASSERT_EQ(::chown(f.c_str(), 65534, 65534), 0);
  ::chmod(f.c_str(), 0640);
  stream::writeFileAtomic(f, kLonger);
  const struct stat st = statOf(f);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(stream::readFile(f), kLonger);
}

// Where the replacement cannot be given the target's owner (only the
// superuser may give files away), a writable target is written in place; one
// the user cannot write is still replaced.
TEST(FileIo, OwnerThatCannotBeKeptMakesAWritableTargetBeWrittenInPlace) {
  fs::path d = freshDir("owner_in_place");
  std::string f = (d / "a.bin").string();
  for (bool targetWritable : {true, false}) {
    stream::writeFileAtomic(f, kOld);
    const ino_t inode = statOf(f).st_ino;
    {
      test_support::FailingFileSystem foreignOwner(Call::ChangeOwner, EPERM, 1);
      std::optional<test_support::FailingFileSystem> protectedTarget;
      if (!targetWritable) protectedTarget.emplace(Call::Open, EACCES, -1, "a.bin");
      stream::writeFileAtomic(f, kShorter);
    }
    EXPECT_EQ(stream::readFile(f), kShorter);
    EXPECT_EQ(statOf(f).st_ino == inode, targetWritable);
    EXPECT_EQ(entries(d), 1u);
  }
}

TEST(FileIo, WriteProtectedTargetIsRefusedOnlyWhenTheCallerAsks) {
  fs::path d = freshDir("protected");
  std::string f = (d / "a.bin").string();
  struct Case {
    mode_t mode;
    stream::ProtectedTarget choice;
    bool written;
  } cases[] = {
      {0444, stream::ProtectedTarget::Refuse, false},
      {0400, stream::ProtectedTarget::Refuse, false},
      {0644, stream::ProtectedTarget::Refuse, true},
      {0444, stream::ProtectedTarget::Replace, true},
  };
  for (const Case& c : cases) {
    fs::remove(f);
    stream::writeFileAtomic(f, kOld);
    ::chmod(f.c_str(), c.mode);
    std::string error = errorOf([&] { stream::writeFileAtomic(f, kShorter, c.choice); });
    EXPECT_EQ(error, c.written ? "<no error>" : "Cannot create file \"" + f + "\". Permission denied") << c.mode;
    EXPECT_EQ(stream::readFile(f), c.written ? kShorter : kOld) << c.mode;
    EXPECT_EQ(statOf(f).st_mode & 07777, c.mode);
  }
  // A file that does not exist yet is simply made.
  fs::remove(f);
  stream::writeFileAtomic(f, kShorter, stream::ProtectedTarget::Refuse);
  EXPECT_EQ(stream::readFile(f), kShorter);
}

TEST(FileIo, AtomicWriteThroughALinkReplacesItsTarget) {
  fs::path d = freshDir("atomic_link");
  fs::path real = d / "real.bin", link = d / "link.bin";
  stream::writeFileAtomic(real.string(), std::vector<std::uint8_t>{1});
  fs::create_symlink(real.filename(), link);
  stream::writeFileAtomic(link.string(), std::vector<std::uint8_t>{2, 3});
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(stream::readFile(real.string()), (std::vector<std::uint8_t>{2, 3}));
}

TEST(FileIo, MissingFilesGiveTheOpenAndCreateMessages) {
  try {
    stream::readFile("/nonexistent/x.gxt");
    FAIL();
  } catch (const texts::Error& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file \"/nonexistent/x.gxt\". No such file or directory");
  }
  try {
    stream::writeFileAtomic("/nonexistent/x.gxt", std::vector<std::uint8_t>{1});
    FAIL();
  } catch (const texts::Error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Cannot create file \"/nonexistent/x.gxt\". ", 0), 0u);
  }
}

TEST(FileIo, OwnedDescriptorClosesOnceWhereverItEnds) {
  auto isOpen = [](int fd) { return ::fcntl(fd, F_GETFD) != -1; };
  const int raw = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(raw, 0);
  {
    stream::FileDescriptor first(raw);
    stream::FileDescriptor second(std::move(first));
    EXPECT_FALSE(first.valid());
    EXPECT_EQ(second.get(), raw);
    stream::FileDescriptor third;
    third = std::move(second);
    EXPECT_TRUE(isOpen(raw));
  }
  EXPECT_FALSE(isOpen(raw));

  stream::FileDescriptor kept(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  const int released = kept.release();
  EXPECT_FALSE(kept.valid());
  EXPECT_TRUE(isOpen(released));
  stream::FileDescriptor closing(released);
  EXPECT_EQ(closing.close(), 0);
  EXPECT_FALSE(isOpen(released));
  EXPECT_EQ(closing.close(), 0);
}
