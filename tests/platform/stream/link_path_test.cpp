// Links met as folders on the way to a save's target: each is checked by the
// rule of the last one, resolved as the kernel resolves it, and the folder
// found is the one the save writes in, whatever is renamed meanwhile.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "platform/stream/file_io.h"
#include "platform/stream/file_system.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/test_helpers.h"

namespace fs = std::filesystem;

namespace {
using test_helpers::errorOf;

const std::vector<std::uint8_t> kOld{'o', 'l', 'd'}, kNew{'n', 'e', 'w', '!'};

std::size_t entries(const fs::path& d) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(d), fs::directory_iterator{}));
}

// `shared/dir` is a link to the user's folder `home`, in a sticky folder
// that everyone may write; a save of `shared/dir/victim.txd` (also through
// a link of the user's own to `shared/dir`) is made only where the link is
// one the kernel would follow.
TEST(LinkPath, AnotherUsersLinkAsAFolderInASharedFolderIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to give the folder and the link to other owners";
  const fs::path d = test_helpers::freshDir(TEST_BINARY_DIR, "link_as_folder");
  const uid_t me = ::geteuid(), folderOwner = 65534, stranger = 65533;
  struct Case {
    uid_t linkOwner;
    bool relative;
    bool victimExists;
    bool followed;
  } cases[] = {
      {stranger, false, true, false}, {stranger, true, true, false}, {stranger, false, false, false},
      {me, false, true, true},        {folderOwner, true, true, true}, {me, true, false, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string tag = std::to_string(++n);
    const fs::path home = d / ("home" + tag), shared = d / ("shared" + tag);
    fs::create_directories(home / "sub");
    fs::create_directory(shared);
    ASSERT_EQ(::chown(shared.c_str(), folderOwner, folderOwner), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const fs::path link = shared / "dir";
    fs::create_symlink(c.relative ? fs::path("..") / home.filename() : home, link);
    ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
    fs::create_symlink(link, d / ("mine" + tag));
    for (const char* inner : {"victim.txd", "sub/victim.txd"}) {
      const fs::path victim = home / inner;
      if (c.victimExists) stream::writeFileAtomic(victim.string(), kOld);
      for (const fs::path& through : {link / inner, d / ("mine" + tag) / inner}) {
        const std::string what = through.string() + " with a link of " + std::to_string(c.linkOwner);
        EXPECT_EQ(errorOf([&] { stream::writeFileAtomic(through.string(), kNew); }),
                  c.followed ? "<no error>" : "Cannot create file \"" + through.string() + "\". Permission denied")
            << what;
        if (c.followed)
          EXPECT_EQ(stream::readFile(victim.string()), kNew) << what;
        else if (c.victimExists)
          EXPECT_EQ(stream::readFile(victim.string()), kOld) << what;
        else
          EXPECT_FALSE(fs::exists(fs::symlink_status(victim))) << what;
      }
    }
    EXPECT_EQ(entries(shared), 1u);
  }
}

// Links of the user's own, relative and absolute, chains of them, and
// ".." after one: resolved from the folder the link led to, as the kernel
// does, not by cutting the text of the path.
TEST(LinkPath, TheUsersOwnLinksAsFoldersAreFollowedAsTheKernelFollowsThem) {
  const fs::path d = test_helpers::freshDir(TEST_BINARY_DIR, "own_links");
  fs::create_directories(d / "real" / "sub");
  fs::create_symlink("real", d / "via");
  fs::create_symlink(d / "real", d / "abs");
  fs::create_symlink("via/sub", d / "chain");
  fs::create_symlink("real/sub/..", d / "up");
  fs::create_symlink("real/sub/", d / "slash");
  struct Case {
    std::string saved;  // relative to d
    fs::path made;
  } cases[] = {
      {"via/sub/a.txd", d / "real" / "sub" / "a.txd"},
      {"abs/sub/b.txd", d / "real" / "sub" / "b.txd"},
      {"chain/c.txd", d / "real" / "sub" / "c.txd"},
      {"chain/../d.txd", d / "real" / "d.txd"},
      {"up/e.txd", d / "real" / "e.txd"},
      {"slash/f.txd", d / "real" / "sub" / "f.txd"},
      {"via/./sub//g.txd", d / "real" / "sub" / "g.txd"},
  };
  for (const Case& c : cases) {
    const std::string path = (d / c.saved).string();
    EXPECT_EQ(errorOf([&] { stream::writeFileAtomic(path, kNew); }), "<no error>") << c.saved;
    EXPECT_EQ(stream::readFile(c.made.string()), kNew) << c.saved;
  }
  EXPECT_EQ(entries(d), 6u) << "nothing was made beside the links";
  EXPECT_EQ(entries(d / "real"), 3u);

  // At most 40 links in all: a chain of 40 folder links is followed, one of
  // 41 is not.
  fs::create_symlink("real", d / "link40");
  for (int i = 39; i >= 0; --i) fs::create_symlink("link" + std::to_string(i + 1), d / ("link" + std::to_string(i)));
  EXPECT_EQ(errorOf([&] { stream::writeFileAtomic((d / "link1" / "h.txd").string(), kNew); }), "<no error>");
  const std::string tooMany = (d / "link0" / "i.txd").string();
  EXPECT_EQ(errorOf([&] { stream::writeFileAtomic(tooMany, kNew); }),
            "Cannot create file \"" + tooMany + "\". Too many levels of symbolic links");
  EXPECT_FALSE(fs::exists(d / "real" / "i.txd"));

  // A file on the way where a folder should be.
  const std::string throughFile = (d / "real" / "sub" / "a.txd" / "j.txd").string();
  EXPECT_EQ(errorOf([&] { stream::writeFileAtomic(throughFile, kNew); }),
            "Cannot create file \"" + throughFile + "\". Not a directory");
}

// Stands for another user who, once the save has found its folder, moves
// that folder away and puts a link to a folder of the user's in its place.
class FolderSwappedIn : public stream::FileSystem {
 public:
  FolderSwappedIn(fs::path folder, fs::path victim) : folder_(std::move(folder)), victim_(std::move(victim)) {
    previous_ = stream::setFileSystem(this);
  }
  ~FolderSwappedIn() override { stream::setFileSystem(previous_); }
  int openUnnamed(const char* folder, mode_t mode) override {
    swap();
    return next().openUnnamed(folder, mode);
  }
  int makeTemporary(char* pathTemplate) override {
    swap();
    return next().makeTemporary(pathTemplate);
  }

 private:
  void swap() {
    if (swapped_) return;
    swapped_ = true;
    fs::rename(folder_, folder_.string() + ".moved");
    fs::create_symlink(victim_, folder_);
  }
  stream::FileSystem& next() { return previous_ ? *previous_ : system_; }
  fs::path folder_, victim_;
  bool swapped_ = false;
  stream::FileSystem* previous_ = nullptr;
  stream::FileSystem system_;
};

TEST(LinkPath, AFolderSwappedAfterTheCheckIsNotWrittenIn) {
  const fs::path d = test_helpers::freshDir(TEST_BINARY_DIR, "swapped_folder");
  for (bool unnamedFiles : {true, false}) {
    const fs::path work = d / (unnamedFiles ? "work1" : "work2"), victim = d / (unnamedFiles ? "home1" : "home2");
    fs::create_directory(work);
    fs::create_directory(victim);
    stream::writeFileAtomic((work / "a.txd").string(), kOld);
    stream::writeFileAtomic((victim / "a.txd").string(), kOld);
    {
      FolderSwappedIn swap(work, victim);
      std::optional<test_support::FailingFileSystem> noUnnamed;
      if (!unnamedFiles) noUnnamed.emplace(test_support::FailingFileSystem::Call::OpenUnnamed, EOPNOTSUPP);
      EXPECT_EQ(errorOf([&] { stream::writeFileAtomic((work / "a.txd").string(), kNew); }), "<no error>");
    }
    EXPECT_EQ(stream::readFile((work.string() + ".moved/a.txd")), kNew) << unnamedFiles;
    EXPECT_EQ(stream::readFile((victim / "a.txd").string()), kOld) << unnamedFiles;
    EXPECT_EQ(entries(victim), 1u) << unnamedFiles;
    EXPECT_EQ(entries(work.string() + ".moved"), 1u) << unnamedFiles;
  }
}

}  // namespace
