// Files found where an archive's journal would be, on the real file system:
// planted by another user in a shared folder, left over from an archive
// that was replaced since, a pipe, a huge sparse file; an archive copied,
// moved or linked together with its journal; a second process opening
// while a change runs; an archive the user may only read. Only the record
// of an interrupted write of this very archive is put back.
//
// Tests run as the superuser here: the users are made with chown and
// setresuid in forked children, where the behaviour depends on being them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/arkwell/arkwell.h"
#include "platform/stream/file_descriptor.h"
#include "platform/stream/file_io.h"
#include "tests/platform/arkwell/img_inspect.h"
#include "tests/texeditor/archive/img_builder.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kUser = 65531, kStranger = 65533;

// What the library told a child, line by line: "N" notices, "R" reports,
// "C" the count listed, "E" each entry's name.
struct Heard {
  std::vector<std::string> notices, reports, names;
  int count = -1;
  bool exited = false;
};

int g_out = -1;
void sayLine(char kind, const std::string& text) {
  const std::string line = kind + text + "\n";
  if (::write(g_out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(3);
}

void listAll() {
  sayLine('C', std::to_string(IMGFileCount()));
  for (int i = 0; i < IMGFileCount(); ++i) {
    TImgEntry e{};
    IMGGetThisFile(&e, i);
    sayLine('E', std::string(e.name, strnlen(e.name, sizeof e.name)));
  }
}

// Runs `body` in a child as `uid` (the superuser when 0), with the
// library's notices and reports collected.
Heard inChild(uid_t uid, const std::function<void()>& body) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    g_out = fds[1];
    if (uid != 0 && (::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0)) ::_exit(4);
    IMGSetNoticeHook([](const char* m, void*) { sayLine('N', m); }, nullptr);
    IMGSetReportHook([](const char* m, void*) { sayLine('R', m); }, nullptr);
    body();
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string all;
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) all.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  Heard h;
  h.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  for (std::size_t at = 0, end; (end = all.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string text = all.substr(at + 1, end - at - 1);
    switch (all[at]) {
      case 'N': h.notices.push_back(text); break;
      case 'R': h.reports.push_back(text); break;
      case 'C': h.count = std::stoi(text); break;
      default: h.names.push_back(text); break;
    }
  }
  return h;
}

Heard openAs(uid_t uid, const std::string& img, const std::function<void()>& then = {}) {
  return inChild(uid, [&] {
    IMGLoadImg(img.c_str());
    listAll();
    if (then) then();
  });
}

struct FileState {
  std::vector<std::uint8_t> bytes;
  uid_t owner;
  mode_t mode;
  bool operator==(const FileState&) const = default;
};
FileState stateOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return {S_ISREG(st.st_mode) ? stream::readFile(path) : std::vector<std::uint8_t>(), st.st_uid, st.st_mode};
}

std::string putBackNotice(const std::string& img) {
  return "A change to \"" + img + "\" was interrupted: its directory was put back as it was before that change.";
}
std::string leftNotice(const std::string& file, const std::string& reason, const std::string& img) {
  return "The file \"" + file + "\" was left as it is: " + reason +
         ", so it is not the journal of an interrupted change of \"" + img + "\".";
}

class JournalTrustTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to make files of other users";
    std::string tmpl = std::string(TEST_BINARY_DIR) + "/trust-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    // Every user's private state folder lies in the test's folder.
    fs::create_directory(dir_ + "/state");
    ASSERT_EQ(::chmod((dir_ + "/state").c_str(), 01777), 0);
    ::setenv("XDG_STATE_HOME", (dir_ + "/state").c_str(), 1);
    for (int i = 0; i < 200; ++i)
      items_.push_back({"old" + std::to_string(i) + ".txd", imgtest::pattern(100 + 37 * std::size_t(i % 11), std::uint8_t(i))});
  }
  void TearDown() override {
    ::unsetenv("XDG_STATE_HOME");
    if (!dir_.empty()) fs::remove_all(dir_);
  }

 public:
  // A folder of `mode` owned by the superuser, like /tmp.
  std::string folder(const std::string& name, mode_t mode) const {
    const std::string f = dir_ + "/" + name;
    fs::create_directories(f);
    EXPECT_EQ(::chmod(f.c_str(), mode), 0);
    return f;
  }
  static std::string journalOf(const std::string& img) {
    const fs::path p(img);
    return (p.parent_path() / ("." + p.filename().string() + ".journal")).string();
  }
  int privateJournals() const {
    int n = 0;
    for (const auto& f : fs::recursive_directory_iterator(dir_ + "/state")) n += f.path().extension() == ".journal";
    return n;
  }
  std::vector<std::string> oldNames() const {
    std::vector<std::string> out;
    for (const auto& it : items_) out.push_back(it.name);
    return out;
  }
  std::vector<std::string> newNames() const {
    std::vector<std::string> out = oldNames();
    out.erase(out.begin() + 2);
    return out;
  }
  // The archive, owned by `uid`, with a change (entry 2 deleted) stopped by
  // `uid` once its new directory was written: the journal is beside it.
  void makeInterrupted(const std::string& img, uid_t uid) const {
    imgtest::writeV2(img, items_, items_.size());
    ASSERT_EQ(::chown(img.c_str(), uid, uid), 0);
    const Heard h = inChild(uid, [&] {
      IMGLoadImg(img.c_str());
      IMGSetStepHook([](const char* step, void*) { return std::strcmp(step, "directory written") == 0 ? (::_exit(0), 0) : 0; },
                     nullptr);
      IMGRemoveFile(2);
      IMGReDoDir();
      ::_exit(5);
    });
    ASSERT_TRUE(h.exited) << (h.reports.empty() ? "" : h.reports[0]);
    ASSERT_EQ(imgtest::inspect(img).entries.size(), items_.size() - 1);
  }

  std::string dir_;
  std::vector<imgtest::Item> items_;
};

// Another user's journal, one others may write, a pipe, a file that holds
// no journal: each beside the user's interrupted archive in a shared
// folder. None is put back, read past its header or removed; each is named
// at every opening, and the user's changes go on through a journal of
// their own.
TEST_F(JournalTrustTest, AFileThatIsNotOurJournalIsNamedAndLeftAsItIs) {
  struct Case {
    const char* what;
    void (*plant)(const std::string& journal);
    const char* reason;
  };
  const Case cases[] = {
      {"another user's", [](const std::string& j) { ASSERT_EQ(::chown(j.c_str(), kStranger, kStranger), 0); },
       "it belongs to another user"},
      {"writable by others", [](const std::string& j) { ASSERT_EQ(::chmod(j.c_str(), 0666), 0); },
       "other users may write it"},
      {"a pipe",
       [](const std::string& j) {
         fs::remove(j);
         ASSERT_EQ(::mkfifo(j.c_str(), 0600), 0);
         ASSERT_EQ(::chown(j.c_str(), kUser, kUser), 0);
       },
       "it is not a regular file"},
      {"no journal",
       [](const std::string& j) {
         imgtest::writeBytes(j, std::vector<std::uint8_t>(100, 'x'));
         ASSERT_EQ(::chown(j.c_str(), kUser, kUser), 0);
       },
       "it holds no journal"},
  };
  int n = 0;
  for (mode_t mode : {01777, 0777}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (mode == 01777 ? " in a sticky folder" : " in a folder all may write"));
      const std::string shared = folder("shared" + std::to_string(++n), mode);
      const std::string img = shared + "/gta3.img", journal = journalOf(img);
      makeInterrupted(img, kUser);
      c.plant(journal);
      const FileState planted = stateOf(journal);
      const std::vector<std::uint8_t> archive = stream::readFile(img);
      for (int opening = 0; opening < 2; ++opening) {
        const Heard h = openAs(kUser, img, [] {
          TImgEntry e{};
          IMGGetThisFile(&e, 0);
          e.name[0] = 'R';
          IMGSetThisFile(0, &e);
        });
        EXPECT_EQ(h.reports, std::vector<std::string>());
        EXPECT_EQ(h.notices, std::vector<std::string>({leftNotice(journal, c.reason, img)}));
        std::vector<std::string> listed = newNames();
        if (opening == 1) listed[0][0] = 'R';
        EXPECT_EQ(h.names, listed);
        EXPECT_EQ(stateOf(journal), planted);
        if (opening == 0) {
          // The rename went through a journal of the user's own, now gone.
          std::vector<std::uint8_t> renamed = archive;
          renamed[16] = 'R';
          EXPECT_EQ(stream::readFile(img), renamed);
        }
        EXPECT_EQ(privateJournals(), 0);
      }
    }
  }
}

// A journal left by an interrupted change of an archive that was replaced
// since, at the same path (written over in place, which keeps the inode,
// or removed and made anew, which may reuse it): the new archive does not
// hold the bytes the journal was written for.
TEST_F(JournalTrustTest, AStaleJournalIsNotPutBackIntoTheArchiveThatReplacedIt) {
  std::vector<imgtest::Item> fresh;
  for (int i = 0; i < 50; ++i) fresh.push_back({"fresh" + std::to_string(i) + ".dff", imgtest::pattern(300, std::uint8_t(i))});
  for (bool inPlace : {true, false}) {
    SCOPED_TRACE(inPlace ? "written over in place" : "removed and made anew");
    const std::string img = folder(inPlace ? "in-place" : "anew", 0755) + "/gta3.img", journal = journalOf(img);
    makeInterrupted(img, 0);
    struct stat before {};
    ::stat(img.c_str(), &before);
    if (!inPlace) fs::remove(img);
    imgtest::writeV2(img, fresh, 60);
    struct stat after {};
    ::stat(img.c_str(), &after);
    if (inPlace) {
      ASSERT_EQ(before.st_ino, after.st_ino);
    }
    const std::vector<std::uint8_t> bytes = stream::readFile(img);
    const FileState stale = stateOf(journal);
    const Heard h = openAs(0, img);
    EXPECT_EQ(h.count, 50);
    EXPECT_EQ(h.notices, std::vector<std::string>(
                             {leftNotice(journal, "the archive does not hold the bytes it was written for", img)}));
    EXPECT_EQ(stream::readFile(img), bytes);
    EXPECT_EQ(stateOf(journal), stale);
  }
}

// An interrupted archive copied or moved together with its journal, or
// opened through a symbolic link or another hard link from another
// folder: its old directory is put back all the same.
TEST_F(JournalTrustTest, ACopiedMovedOrLinkedArchiveIsPutBackFromItsJournal) {
  struct Case {
    const char* what;
    // Makes the interrupted archive at `home` and returns the path to open.
    std::string (*reach)(JournalTrustTest& t, const std::string& home, const std::string& elsewhere);
  };
  const Case cases[] = {
      {"copied",
       [](JournalTrustTest& t, const std::string& home, const std::string& elsewhere) {
         t.makeInterrupted(home, 0);
         for (const std::string& f : {home, journalOf(home)})
           fs::copy_file(f, elsewhere + "/" + fs::path(f).filename().string());
         return elsewhere + "/gta3.img";
       }},
      {"moved",
       [](JournalTrustTest& t, const std::string& home, const std::string& elsewhere) {
         t.makeInterrupted(home, 0);
         for (const std::string& f : {home, journalOf(home)})
           fs::rename(f, elsewhere + "/" + fs::path(f).filename().string());
         return elsewhere + "/gta3.img";
       }},
      {"through a symbolic link",
       [](JournalTrustTest& t, const std::string& home, const std::string& elsewhere) {
         t.makeInterrupted(home, 0);
         fs::create_symlink(home, elsewhere + "/mine.img");
         return elsewhere + "/mine.img";
       }},
      {"through another hard link",
       [](JournalTrustTest& t, const std::string& home, const std::string& elsewhere) {
         imgtest::writeV2(home, t.items_, t.items_.size());
         fs::create_hard_link(home, elsewhere + "/mine.img");
         // Interrupted through one name, opened through the other.
         const Heard h = inChild(0, [&] {
           IMGLoadImg(home.c_str());
           IMGSetStepHook(
               [](const char* step, void*) { return std::strcmp(step, "directory written") == 0 ? (::_exit(0), 0) : 0; },
               nullptr);
           IMGRemoveFile(2);
           IMGReDoDir();
           ::_exit(5);
         });
         EXPECT_TRUE(h.exited);
         return elsewhere + "/mine.img";
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string tag = std::to_string(++n);
    const std::string home = folder("home" + tag, 0755) + "/gta3.img";
    const std::string opened = c.reach(*this, home, folder("elsewhere" + tag, 0755));
    ASSERT_EQ(imgtest::inspect(opened).entries.size(), items_.size() - 1);
    const Heard h = openAs(0, opened);
    EXPECT_EQ(h.reports, std::vector<std::string>());
    EXPECT_EQ(h.names, oldNames());
    EXPECT_EQ(h.notices, std::vector<std::string>({putBackNotice(opened)}));
    EXPECT_EQ(imgtest::inspect(opened).entries.size(), items_.size());
    // No journal stays: beside the file opened, beside the real file, or in
    // the private folder.
    const std::string real = fs::canonical(opened).string();
    EXPECT_FALSE(fs::exists(fs::symlink_status(journalOf(opened))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(journalOf(real))));
    EXPECT_EQ(privateJournals(), 0);
  }
}

// A second process opens the archive, and the first one changes it, while
// another process's change stands between writing its directory and
// removing its journal: both are refused, the journal is not put back, and
// the change completes.
struct Hold {
  int held[2], go[2];
};

TEST_F(JournalTrustTest, WhileAnotherProcessChangesTheArchiveItIsNeitherOpenedNorPutBack) {
  const std::string img = folder("busy", 0755) + "/gta3.img", journal = journalOf(img);
  imgtest::writeV2(img, items_, items_.size());
  std::vector<std::string> told;
  IMGSetReportHook([](const char* m, void* to) { static_cast<std::vector<std::string>*>(to)->push_back(m); }, &told);
  IMGSetNoticeHook([](const char* m, void* to) { static_cast<std::vector<std::string>*>(to)->push_back(m); }, &told);
  IMGLoadImg(img.c_str());
  ASSERT_EQ(IMGFileCount(), 200);
  Hold hold{};
  ASSERT_EQ(::pipe(hold.held), 0);
  ASSERT_EQ(::pipe(hold.go), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    int reports = 0;
    IMGSetReportHook([](const char*, void* n) { ++*static_cast<int*>(n); }, &reports);
    IMGLoadImg(img.c_str());
    IMGSetStepHook(
        [](const char* step, void* context) {
          auto* h = static_cast<Hold*>(context);
          char byte = 'h';
          if (std::strcmp(step, "directory written") == 0 &&
              (::write(h->held[1], &byte, 1) != 1 || ::read(h->go[0], &byte, 1) != 1))
            ::_exit(3);
          return 0;
        },
        &hold);
    IMGRemoveFile(2);
    IMGReDoDir();
    ::_exit(reports == 0 ? 0 : 2);
  }
  char byte = 0;
  ASSERT_EQ(::read(hold.held[0], &byte, 1), 1);
  ASSERT_TRUE(fs::exists(journal));
  const std::string busy = "\"" + img + "\" is being changed or opened by another program: try again once it is done.";
  IMGRemoveFile(0);
  IMGReDoDir();
  EXPECT_EQ(told, std::vector<std::string>({busy}));
  told.clear();
  IMGLoadImg(img.c_str());
  EXPECT_EQ(told, std::vector<std::string>({busy}));
  EXPECT_EQ(IMGFileCount(), 0);
  EXPECT_TRUE(fs::exists(journal));
  ASSERT_EQ(::write(hold.go[1], &byte, 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  told.clear();
  IMGLoadImg(img.c_str());
  EXPECT_EQ(told, std::vector<std::string>());
  EXPECT_EQ(IMGFileCount(), 199);
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_EQ(imgtest::inspect(img).entries.size(), 199u);
  IMGSetReportHook(nullptr, nullptr);
  IMGSetNoticeHook(nullptr, nullptr);
  for (int fd : {hold.held[0], hold.held[1], hold.go[0], hold.go[1]}) ::close(fd);
}

// A planted journal of 4 GiB (sparse) beside an archive larger still: it
// is judged by its owner and header alone, or by its first block, and
// refused without being read.
TEST_F(JournalTrustTest, AHugePlantedJournalIsRefusedByItsHeader) {
  const std::string img = folder("huge", 0755) + "/gta3.img", journal = journalOf(img);
  imgtest::writeV2(img, items_, items_.size());
  constexpr std::uint64_t kArchive = std::uint64_t{9} << 29, kJournal = std::uint64_t{4} << 30;
  fs::resize_file(img, kArchive);
  const auto readHead = [&] {
    stream::FileDescriptor fd(::open(img.c_str(), O_RDONLY | O_CLOEXEC));
    std::vector<std::uint8_t> bytes(8192);
    EXPECT_EQ(::pread(fd.get(), bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    return bytes;
  };
  const std::vector<std::uint8_t> head = readHead();
  // A header claiming a 2 GiB write from the start of the archive: the
  // journal would hold 2 GiB of new bytes and 2 GiB of old ones, 4 GiB in
  // all with its header and checksum.
  std::vector<std::uint8_t> header{'A', 'R', 'K', 'J', 'R', 'N', 'L', '2'};
  const std::uint64_t length = (kJournal - 72) / 2;
  for (std::uint64_t v : {std::uint64_t{0}, std::uint64_t{0}, kArchive, kArchive, std::uint64_t{0}, length})
    for (int i = 0; i < 8; ++i) header.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  std::uint64_t fnv = 0xcbf29ce484222325ull;
  for (std::uint8_t b : header) fnv = (fnv ^ b) * 0x100000001b3ull;
  for (int i = 0; i < 8; ++i) header.push_back(static_cast<std::uint8_t>(fnv >> (8 * i)));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> start;
    uid_t owner;
    const char* reason;
  };
  const Case cases[] = {
      {"zeros", {}, 0, "it holds no journal"},
      {"another user's", {}, kStranger, "it belongs to another user"},
      {"a header claiming a 2 GiB write", header, 0, "the archive does not hold the bytes it was written for"},
  };
  std::vector<std::string> notices;
  IMGSetNoticeHook([](const char* m, void* to) { static_cast<std::vector<std::string>*>(to)->push_back(m); },
                   &notices);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    imgtest::writeBytes(journal, c.start);
    fs::resize_file(journal, kJournal);
    ASSERT_EQ(::chown(journal.c_str(), c.owner, c.owner), 0);
    ASSERT_EQ(::chmod(journal.c_str(), 0600), 0);
    notices.clear();
    IMGLoadImg(img.c_str());
    EXPECT_EQ(IMGFileCount(), 200);
    EXPECT_EQ(notices, std::vector<std::string>({leftNotice(journal, c.reason, img)}));
    EXPECT_EQ(fs::file_size(journal), kJournal);
    EXPECT_EQ(fs::file_size(img), kArchive);
    EXPECT_EQ(readHead(), head);
  }
  IMGSetNoticeHook(nullptr, nullptr);
}

// An archive of another owner that the user may only read: listed as its
// journal says it was before the interrupted change, both files left for
// their owner; with a journal the user may not read either, it is not
// opened, and the message says why.
TEST_F(JournalTrustTest, AnArchiveTheUserMayOnlyReadIsListedFromItsJournalOrSaysWhyNot) {
  const std::string img = folder("readonly", 0755) + "/gta3.img", journal = journalOf(img);
  makeInterrupted(img, 0);
  const std::vector<std::uint8_t> torn = stream::readFile(img);
  Heard h = openAs(kUser, img);
  EXPECT_EQ(h.count, 0);
  EXPECT_EQ(h.reports, std::vector<std::string>({"A change to \"" + img + "\" was interrupted, and its journal \"" +
                                                 journal + "\" cannot be read (Permission denied): the archive is not "
                                                           "opened, as its directory may be half written."}));
  ASSERT_EQ(::chmod(journal.c_str(), 0644), 0);
  const FileState kept = stateOf(journal);
  h = openAs(kUser, img);
  EXPECT_EQ(h.reports, std::vector<std::string>());
  EXPECT_EQ(h.names, oldNames());
  EXPECT_EQ(h.notices, std::vector<std::string>({"A change to \"" + img + "\" was interrupted, and the archive cannot "
                                                 "be written (Permission denied): it is listed as it was before that "
                                                 "change, and left as it is."}));
  EXPECT_EQ(stream::readFile(img), torn);
  EXPECT_EQ(stateOf(journal), kept);
  // Its owner puts it back.
  h = openAs(0, img);
  EXPECT_EQ(h.names, oldNames());
  EXPECT_EQ(h.notices, std::vector<std::string>({putBackNotice(img)}));
  EXPECT_FALSE(fs::exists(journal));
}

// An opening ended after it put the directory back, before it could tell
// anyone: the journal is still there, and the next opening tells.
TEST_F(JournalTrustTest, AnOpeningEndedAfterItsPutBackLeavesItToTheNextOneToTell) {
  const std::string img = folder("told", 0755) + "/gta3.img", journal = journalOf(img);
  makeInterrupted(img, 0);
  const Heard ended = inChild(0, [&] {
    IMGSetStepHook([](const char* step, void*) { return std::strcmp(step, "journal put back") == 0 ? (::_exit(0), 0) : 0; },
                   nullptr);
    IMGLoadImg(img.c_str());
    ::_exit(5);
  });
  EXPECT_TRUE(ended.exited);
  EXPECT_EQ(ended.notices, std::vector<std::string>());
  EXPECT_EQ(imgtest::inspect(img).entries.size(), items_.size());
  const Heard next = openAs(0, img);
  EXPECT_EQ(next.names, oldNames());
  EXPECT_EQ(next.notices, std::vector<std::string>({putBackNotice(img)}));
  EXPECT_FALSE(fs::exists(journal));
}

}  // namespace
