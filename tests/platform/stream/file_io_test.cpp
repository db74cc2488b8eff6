#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/stream/file_descriptor.h"
#include "platform/stream/file_io.h"
#include "platform/texts/texts.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/small_file_system.h"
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

// The copies of old contents that saves in place left in the private folder.
std::size_t oldCopies() {
  const fs::path d = stream::oldCopyFolder();
  return fs::exists(d) ? entries(d) : 0;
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

// Each failing step of a save, on a file system with unnamed files and on
// one without (where the new file has a hidden name beside the target).
TEST(FileIo, FailedWriteLeavesOldFileAndNoTemporary) {
  fs::path d = freshDir("atomic_fail");
  std::string f = (d / "a.bin").string();
  std::vector<std::uint8_t> one{1, 2, 3}, two{4, 5};
  stream::writeFileAtomic(f, one);
  const std::string cannotWrite = "Cannot write file \"" + f + "\". No space left on device";
  const std::string cannotCreate = "Cannot create file \"" + f + "\". No space left on device";
  struct Case {
    Call call;
    std::string message;
  } cases[] = {{Call::Write, cannotWrite}, {Call::Sync, cannotWrite}, {Call::Link, cannotCreate},
               {Call::Rename, cannotCreate}};
  for (bool unnamedFiles : {true, false}) {
    for (const Case& c : cases) {
      if (c.call == Call::Link && !unnamedFiles) continue;  // nothing to link
      {
        std::optional<test_support::FailingFileSystem> noUnnamed;
        if (!unnamedFiles) noUnnamed.emplace(Call::OpenUnnamed, EOPNOTSUPP);
        test_support::FailingFileSystem failing(c.call, ENOSPC);
        EXPECT_EQ(errorOf([&] { stream::writeFileAtomic(f, two); }), c.message) << unnamedFiles;
      }
      EXPECT_EQ(stream::readFile(f), one);
      EXPECT_EQ(entries(d), 1u);
    }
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
    EXPECT_EQ(oldCopies(), 0u);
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
      {Call::Write, EIO, "Cannot write file \"" + f + "\". Input/output error"},
      {Call::Sync, EIO, "Cannot write file \"" + f + "\". Input/output error"},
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
    EXPECT_EQ(oldCopies(), 0u) << "the old contents were put back, so their copy is gone";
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

// A file system that counts the entries of the target's folder whenever the
// save writes or flushes, as a kill at that moment would find it; with
// `unnamedFiles` false it has no unnamed files.
class FolderWatch : public stream::FileSystem {
 public:
  FolderWatch(fs::path folder, bool unnamedFiles) : folder_(std::move(folder)), unnamed_(unnamedFiles) {
    stream::setFileSystem(this);
  }
  ~FolderWatch() override { stream::setFileSystem(nullptr); }
  int openUnnamed(const char* folder, mode_t mode) override {
    if (unnamed_) return FileSystem::openUnnamed(folder, mode);
    errno = EOPNOTSUPP;
    return -1;
  }
  ssize_t write(int fd, const void* data, std::size_t size) override {
    seen.push_back(entries(folder_));
    return FileSystem::write(fd, data, size);
  }
  int sync(int fd) override {
    seen.push_back(entries(folder_));
    return FileSystem::sync(fd);
  }
  std::vector<std::size_t> seen;

 private:
  fs::path folder_;
  bool unnamed_;
};

TEST(FileIo, NewFileHasNoNameWhileTheSaveWritesIt) {
  fs::path d = freshDir("unnamed");
  std::string f = (d / "a.bin").string();
  stream::writeFileAtomic(f, kOld);
  for (bool unnamedFiles : {true, false}) {
    std::vector<std::size_t> seen;
    {
      FolderWatch watch(d, unnamedFiles);
      stream::writeFileAtomic(f, kLonger);
      seen = watch.seen;
    }
    // With unnamed files a kill while writing finds only the old file; the
    // route without them has its hidden file beside it meanwhile.
    EXPECT_EQ(seen, std::vector<std::size_t>(2, unnamedFiles ? 1u : 2u)) << unnamedFiles;
    EXPECT_EQ(stream::readFile(f), kLonger);
    EXPECT_EQ(entries(d), 1u);
  }
}

// Names up to the longest a folder takes (255 bytes), also where the new
// file needs a name of its own beside the target.
TEST(FileIo, EveryNameThatCanBeOpenedCanBeSaved) {
  fs::path d = freshDir("long_names");
  std::string accented;
  while (accented.size() < 254) accented += "\xC3\xA9";  // é, two bytes each
  const std::string names[] = {std::string(244, 'a') + ".gxt", std::string(250, 'b') + ".txd",
                               std::string(251, 'c') + ".txd", accented + "x"};
  for (const std::string& name : names) {
    ASSERT_LE(name.size(), 255u);
    const std::string f = (d / name).string();
    for (bool unnamedFiles : {true, false}) {
      std::optional<test_support::FailingFileSystem> noUnnamed;
      if (!unnamedFiles) noUnnamed.emplace(Call::OpenUnnamed, EOPNOTSUPP);
      for (const auto& bytes : {kOld, kLonger}) {
        EXPECT_EQ(errorOf([&] { stream::writeFileAtomic(f, bytes); }), "<no error>") << name.size();
        EXPECT_EQ(stream::readFile(f), bytes);
      }
      EXPECT_EQ(entries(d), 1u) << name.size();
    }
    fs::remove(f);
  }
}

TEST(FileIo, FilesThatAreNotRegularFilesAreRefused) {
  fs::path d = freshDir("not_regular");
  // A device of its own where the superuser may make one (so that no fault
  // here can touch the system's), else the system's null device, which
  // nobody else may replace.
  std::string device = (d / "null").string();
  if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) device = "/dev/null";
  const std::string pipe = (d / "pipe.gxt").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_symlink(device, d / "device.txd");
  fs::create_symlink("pipe.gxt", d / "pipe.txd");
  fs::create_directory(d / "folder.gxt");
  struct Case {
    std::string path;
    std::string reason;
  } cases[] = {{device, "Not a regular file"},
               {pipe, "Not a regular file"},
               {(d / "device.txd").string(), "Not a regular file"},
               {(d / "pipe.txd").string(), "Not a regular file"},
               {(d / "folder.gxt").string(), "Is a directory"}};
  for (const Case& c : cases) {
    struct stat before {};
    ASSERT_EQ(::lstat(c.path.c_str(), &before), 0);
    {
      const test_helpers::TimeLimit limit(20);
      EXPECT_EQ(errorOf([&] { stream::readFile(c.path); }), "Cannot open file \"" + c.path + "\". " + c.reason);
    }
    for (auto choice : {stream::ProtectedTarget::Replace, stream::ProtectedTarget::Refuse}) {
      EXPECT_EQ(errorOf([&] { stream::writeFileAtomic(c.path, kOld, choice); }),
                "Cannot create file \"" + c.path + "\". " + c.reason);
    }
    // Also where only a save in place is left.
    {
      test_support::FailingFileSystem noTemporary(Call::MakeTemporary, EACCES);
      EXPECT_NE(errorOf([&] { stream::writeFileAtomic(c.path, kOld); }), "<no error>");
    }
    struct stat after {};
    ASSERT_EQ(::lstat(c.path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode) << c.path << " was replaced";
    EXPECT_EQ(after.st_ino, before.st_ino) << c.path;
  }
  EXPECT_EQ(entries(d), device == "/dev/null" ? 4u : 5u);
}

TEST(FileIo, AFileLargerThanItsFormatHoldsIsRefusedBeforeReading) {
  fs::path d = freshDir("too_large");
  const std::string f = (d / "a.gxt").string();
  stream::writeFileAtomic(f, std::vector<std::uint8_t>(16, 7));
  EXPECT_EQ(stream::readFile(f, 16).size(), 16u);
  EXPECT_EQ(errorOf([&] { stream::readFile(f, 15); }), "Cannot open file \"" + f + "\". File too large");
  // A sparse file of 64 GiB is refused at once, without reading it.
  const std::string huge = (d / "huge.txd").string();
  ASSERT_EQ(::truncate(f.c_str(), 0), 0);
  fs::rename(f, huge);
  ASSERT_EQ(::truncate(huge.c_str(), off_t{64} << 30), 0);
  EXPECT_EQ(errorOf([&] { stream::readFile(huge, std::uint64_t{1} << 32); }),
            "Cannot open file \"" + huge + "\". File too large");
}

// A link whose file does not exist yet is written through as a live one is:
// its file is made, and the link stays a link.
TEST(FileIo, DanglingLinksAreWrittenThrough) {
  fs::path d = freshDir("dangling");
  fs::create_directory(d / "sub");
  struct Case {
    const char* link;
    std::string pointsTo;  // as stored in the link
    fs::path made;         // the file the save must make
  } cases[] = {
      {"relative.gxt", "new.gxt", d / "new.gxt"},
      {"absolute.gxt", (d / "abs.gxt").string(), d / "abs.gxt"},
      {"into_folder.txd", "sub/inner.txd", d / "sub" / "inner.txd"},
      {"chain.txd", "relative.gxt", d / "new.gxt"},  // a link to the first link
  };
  for (const Case& c : cases) {
    fs::create_symlink(c.pointsTo, d / c.link);
    const std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(c.link[0]), 1, 2};
    EXPECT_EQ(errorOf([&] { stream::writeFileAtomic((d / c.link).string(), bytes); }), "<no error>") << c.link;
    EXPECT_TRUE(fs::is_symlink(d / c.link)) << c.link;
    EXPECT_EQ(fs::read_symlink(d / c.link), c.pointsTo);
    EXPECT_EQ(stream::readFile(c.made.string()), bytes) << c.link;
  }
  EXPECT_EQ(entries(d), 7u);  // the four links, the two files made and the folder
  EXPECT_EQ(entries(d / "sub"), 1u);

  // Links that lead round in a circle name no file at all.
  fs::create_symlink("loop_b", d / "loop_a");
  fs::create_symlink("loop_a", d / "loop_b");
  const std::string loop = (d / "loop_a").string();
  EXPECT_EQ(errorOf([&] { stream::writeFileAtomic(loop, kOld); }),
            "Cannot create file \"" + loop + "\". Too many levels of symbolic links");
  EXPECT_TRUE(fs::is_symlink(loop));
}

TEST(FileIo, AFullDiskIsReportedWithTheFileAndTheOldFileIsKept) {
  const fs::path d = freshDir("full_disk");
  test_support::SmallFileSystem small(d / "mnt", "256k");
  if (!small.mounted()) GTEST_SKIP() << "no small file system to fill (needs the superuser); injected full disks are "
                                        "tested in FailedWriteLeavesOldFileAndNoTemporary";
  const std::string f = (d / "mnt" / "a.txd").string();
  const std::vector<std::uint8_t> old(100 * 1024, 1), big(200 * 1024, 2);
  stream::writeFileAtomic(f, old);
  // The new file beside the old one does not fit; written in place it would,
  // but only after the old contents were safe in the private folder.
  EXPECT_EQ(errorOf([&] { stream::writeFileAtomic(f, big); }),
            "Cannot write file \"" + f + "\". No space left on device");
  EXPECT_EQ(stream::readFile(f), old);
  EXPECT_EQ(entries(d / "mnt"), 1u);
  {
    test_support::FailingFileSystem noTemporary(Call::MakeTemporary, EACCES);
    const std::vector<std::uint8_t> bigger(300 * 1024, 3);
    EXPECT_EQ(errorOf([&] { stream::writeFileAtomic(f, bigger); }),
              "Cannot write file \"" + f + "\". No space left on device");
    stream::writeFileAtomic(f, big);
  }
  EXPECT_EQ(stream::readFile(f), big);
  EXPECT_EQ(entries(d / "mnt"), 1u);
  EXPECT_EQ(oldCopies(), 0u);
}

// Where the old contents cannot be put back after a failed write in place,
// their copy stays in the private folder and the message says where.
TEST(FileIo, OldContentsThatCannotBePutBackAreKeptAndNamed) {
  fs::path d = freshDir("in_place_kept");
  std::string f = (d / "a.bin").string();
  stream::writeFileAtomic(f, kOld);
  std::string error;
  {
    test_support::FailingFileSystem noTemporary(Call::MakeTemporary, EACCES);
    test_support::FailingFileSystem brokenDisk(Call::Write, EIO);
    error = errorOf([&] { stream::writeFileAtomic(f, kLonger); });
  }
  ASSERT_EQ(oldCopies(), 1u);
  const fs::path copy = fs::directory_iterator(stream::oldCopyFolder())->path();
  EXPECT_EQ(error, "Cannot write file \"" + f + "\". Input/output error. Its old contents are kept in \"" +
                       copy.string() + "\".");
  EXPECT_EQ(stream::readFile(copy.string()), kOld);
  EXPECT_EQ(copy.filename().string().rfind("a.bin.old-", 0), 0u) << copy;
  EXPECT_EQ(statOf(stream::oldCopyFolder()).st_mode & 0777, 0700u);
  EXPECT_EQ(statOf(copy.string()).st_mode & 0777, 0600u);
  EXPECT_EQ(entries(d), 1u);
  fs::remove(copy);
}

// Where the private folder cannot be made, the refusal names it with the
// system's reason for the part that failed, not the later "No such file".
TEST(FileIo, APrivateFolderThatCannotBeMadeIsNamedWithTheRealReason) {
  const fs::path d = freshDir("state_unwritable");
  const fs::path locked = d / "locked";
  // A read-only file system where the superuser may mount one (the bits do
  // not stop the superuser), else a folder without write permission.
  test_support::SmallFileSystem small(locked, "64k");
  if (small.mounted()) ::mount(nullptr, locked.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
  else ::chmod(locked.c_str(), 0555);
  const fs::path probe = locked / "probe";
  if (::mkdir(probe.c_str(), 0700) == 0) GTEST_SKIP() << "no folder here refuses new folders";
  const int err = errno;
  const test_helpers::ScopedEnv state("XDG_STATE_HOME", (locked / "state").string());
  const std::string f = (d / "a.bin").string();
  stream::writeFileAtomic(f, kOld);
  std::string error;
  {
    test_support::FailingFileSystem noTemporary(Call::MakeTemporary, EACCES);
    error = errorOf([&] { stream::writeFileAtomic(f, kLonger); });
  }
  EXPECT_EQ(error, "Cannot create file \"" + stream::oldCopyFolder() + "\". " + std::strerror(err));
  EXPECT_EQ(stream::readFile(f), kOld);
  ::chmod(locked.c_str(), 0755);
}

#if defined(__SANITIZE_ADDRESS__)
#define STREAM_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STREAM_TEST_ASAN 1
#endif
#endif

// There is no memory for 2^60 bytes anywhere: the reader says which file it
// was reading instead of a bare "std::bad_alloc".
TEST(FileIo, AFileWithoutMemoryForItsContentsIsNamed) {
#ifdef STREAM_TEST_ASAN
  GTEST_SKIP() << "AddressSanitizer ends the program where an allocation by new fails; the build without it runs this";
#endif
  const fs::path d = freshDir("no_memory");
  std::string huge = (d / "huge.txd").string();
  std::ofstream(huge).close();
  if (::truncate(huge.c_str(), off_t{1} << 60) != 0) {
    // A file system with room for such a sparse file (tmpfs).
    fs::remove(huge);
    huge = "/dev/shm/platform_stream_test-" + std::to_string(::getpid()) + ".txd";
    std::ofstream(huge).close();
    if (::truncate(huge.c_str(), off_t{1} << 60) != 0) {
      fs::remove(huge);
      GTEST_SKIP() << "no file system here holds a sparse file of 2^60 bytes";
    }
  }
  EXPECT_EQ(errorOf([&] { stream::readFile(huge); }), "Out of memory while reading file \"" + huge + "\".");
  fs::remove(huge);
}

