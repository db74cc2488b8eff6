// Saves through symbolic links that another user may have planted: in a
// sticky folder that everyone may write (such as /tmp) a link is followed
// only where the kernel's protection of such folders would follow it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/stream/file_io.h"
#include "platform/stream/file_system.h"
#include "tests/support/test_helpers.h"

namespace fs = std::filesystem;

namespace {
using test_helpers::errorOf;

const std::vector<std::uint8_t> kOld{'o', 'l', 'd'}, kNew{'n', 'e', 'w', '!'};

// The kernel's own setting, where it can be read: 1 when it protects.
int protectedSymlinks() {
  int value = -1;
  std::ifstream("/proc/sys/fs/protected_symlinks") >> value;
  return value;
}

TEST(SharedFolder, LinksAreFollowedOnlyWhereTheKernelWouldFollowThem) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to give the folder and the links to other owners";
  const fs::path d = test_helpers::freshDir(TEST_BINARY_DIR, "shared_folder");
  fs::create_directory(d / "home");
  const uid_t me = ::geteuid(), folderOwner = 65534, stranger = 65533;
  struct Case {
    mode_t folderMode;
    uid_t linkOwner;
  };
  std::vector<Case> cases;
  for (mode_t mode : {01777, 0777, 01775})
    for (uid_t owner : {me, folderOwner, stranger}) cases.push_back({mode, owner});
  int n = 0;
  for (const Case& c : cases) {
    for (bool dangling : {false, true}) {
      const std::string tag = std::to_string(++n);
      const fs::path shared = d / ("shared" + tag), file = d / "home" / ("file" + tag + ".txd");
      fs::create_directory(shared);
      ASSERT_EQ(::chown(shared.c_str(), folderOwner, folderOwner), 0);
      ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
      if (!dangling) stream::writeFileAtomic(file.string(), kOld);
      const fs::path link = shared / "out.txd";
      fs::create_symlink(file, link);
      ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
      // The rule: in a sticky world-writable folder only the user's own
      // links and the folder owner's are followed.
      const bool shares = (c.folderMode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
      const bool follows = !shares || c.linkOwner == me || c.linkOwner == folderOwner;
      const std::string what = "mode " + std::to_string(c.folderMode) + ", link of " + std::to_string(c.linkOwner) +
                               (dangling ? ", dangling" : "");
      if (protectedSymlinks() == 1 && !dangling) {
        const int fd = ::open(link.c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_EQ(fd >= 0, follows) << "the kernel decides otherwise: " << what;
        if (fd >= 0) ::close(fd);
      }
      // Also through a link of the user's own that leads to that one.
      const fs::path mine = d / ("mine" + tag + ".txd");
      fs::create_symlink(link, mine);
      for (const fs::path& through : {link, mine}) {
        EXPECT_EQ(errorOf([&] { stream::writeFileAtomic(through.string(), kOld); }),
                  follows ? "<no error>" : "Cannot create file \"" + through.string() + "\". Permission denied")
            << what;
      }
      EXPECT_EQ(errorOf([&] { stream::writeFileAtomic(link.string(), kNew); }) == "<no error>", follows) << what;
      if (follows || !dangling)
        EXPECT_EQ(stream::readFile(file.string()), follows ? kNew : kOld) << what;
      else
        EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << "a refused dangling link made its file: " << what;
      EXPECT_TRUE(fs::is_symlink(link)) << what;
      EXPECT_EQ(fs::read_symlink(link), file) << what;
      EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator{}), 1) << what;
    }
  }
}

// Stands for another user who, after the save looked at its target, puts a
// link to a file of the user's in the target's place; the folder takes no
// new file, so the save can only write the target in place.
class LinkSwappedIn : public stream::FileSystem {
 public:
  LinkSwappedIn(fs::path target, fs::path victim) : target_(std::move(target)), victim_(std::move(victim)) {
    previous_ = stream::setFileSystem(this);
  }
  ~LinkSwappedIn() override { stream::setFileSystem(previous_); }
  int openUnnamed(const char*, mode_t) override { return swapAndRefuse(); }
  int makeTemporary(char*) override { return swapAndRefuse(); }

 private:
  int swapAndRefuse() {
    const fs::path planted = target_.parent_path() / "planted";
    fs::create_symlink(victim_, planted);
    fs::rename(planted, target_);
    errno = EACCES;
    return -1;
  }
  fs::path target_, victim_;
  stream::FileSystem* previous_ = nullptr;
};

TEST(SharedFolder, ALinkPutInTheTargetsPlaceAfterTheCheckIsNotWrittenThrough) {
  const fs::path d = test_helpers::freshDir(TEST_BINARY_DIR, "swapped_link");
  const fs::path target = d / "out.txd", victim = d / "bashrc";
  stream::writeFileAtomic(target.string(), kOld);
  stream::writeFileAtomic(victim.string(), kOld);
  std::string error;
  {
    LinkSwappedIn swap(target, victim);
    error = errorOf([&] { stream::writeFileAtomic(target.string(), kNew); });
  }
  EXPECT_EQ(error, "Cannot create file \"" + target.string() + "\". Permission denied");
  EXPECT_EQ(stream::readFile(victim.string()), kOld);
}

}  // namespace
