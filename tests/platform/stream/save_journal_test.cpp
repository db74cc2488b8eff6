// The journal of a save in place: there before the first byte of the target
// changes, gone after a good save, and acted on at the next open or save
// only where it is ours and names this very file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <span>

#include "platform/stream/file_io.h"
#include "platform/stream/file_system.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/test_helpers.h"

namespace fs = std::filesystem;

namespace {
using Call = test_support::FailingFileSystem::Call;
using test_helpers::errorOf;

// One mebibyte, the sink's buffer size named below, so each kMiB of bytes is one write of the
// target.
constexpr std::size_t kMiB = std::size_t{1} << 20;

std::vector<std::uint8_t> pattern(std::size_t n, std::uint8_t seed) {
  std::vector<std::uint8_t> v(n);
  // seed + 11·i plus i/509, kept to eight bits: for seed 1, byte 0 is 1, byte 1 is 12 and byte 509
  // is 225; the i/509 term shifts the run every 509 bytes so it does not simply repeat every 256.
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(seed + i * 11 + i / 509);
  return v;
}

struct stat statOf(const std::string& path) {
  struct stat st {};
  // EXPECT rather than ASSERT so a value can be returned; on failure the test is marked failed and
  // a zeroed stat comes back.
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

fs::path journalFolder() { return fs::path(std::getenv("XDG_STATE_HOME")) / "Corvane Software" / "journals"; }
// The name comes from the file's device and inode as they are now, e.g. device 2049 and inode 131
// give 2049-131.journal, so f must exist when it is called.
fs::path journalOf(const std::string& file) {
  const struct stat st = statOf(file);
  return journalFolder() / (std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino) + ".journal");
}

std::size_t entries(const fs::path& d) {
  // A missing folder counts as empty, so the old-copy folder can be checked whether or not it was
  // ever made.
  return fs::exists(d) ? static_cast<std::size_t>(std::distance(fs::directory_iterator(d), fs::directory_iterator{}))
                       : 0;
}

// Counts the notices given while it lives.
struct Notices {
  Notices() {
    // Keeps what setSaveNotice returns so the destructor can put it back.
    previous = stream::setSaveNotice([this](const std::string& m) { told.push_back(m); });
  }
  ~Notices() { stream::setSaveNotice(previous); }
  std::vector<std::string> told;
  stream::Notice previous;
};

std::string putBackMessage(const std::string& f) {
  return "The last save of \"" + f + "\" was interrupted; its old contents were put back.";
}

// Ends the process at once, as a kill does, after its `stopAt`-th write
// of the target (0: after the target is flushed); the folder takes no new
// file, so the save writes in place.
class StopsAt : public stream::FileSystem {
 public:
  // noTemporary_ is built in the initializer list, before the body installs this object, so the
  // refusal of new files sits beneath it and every forwarded call passes through it.
  explicit StopsAt(int stopAt) : stopAt_(stopAt), noTemporary_(Call::MakeTemporary, EACCES) {
    previous_ = stream::setFileSystem(this);
  }
  ssize_t write(int fd, const void* data, std::size_t size) override {
    const ssize_t n = previous_->write(fd, data, size);
    // Forwards first so the counted write reaches the file before the process ends; exit 7 tells
    // the parent the stop happened, and writes_ counts every write that passes through.
    if (++writes_ == stopAt_) ::_exit(7);
    return n;
  }
  int sync(int fd) override {
    const int r = previous_->sync(fd);
    // With stopAt_ 0 the first forwarded flush ends the process after it returns, so the new bytes
    // are written but the save never finishes.
    if (stopAt_ == 0) ::_exit(7);
    return r;
  }
  int openUnnamed(const char* folder, mode_t mode) override { return previous_->openUnnamed(folder, mode); }
  int makeTemporary(char* pathTemplate) override { return previous_->makeTemporary(pathTemplate); }

 private:
  int stopAt_;
  int writes_ = 0;
  test_support::FailingFileSystem noTemporary_;
  stream::FileSystem* previous_ = nullptr;
};

// Saves `bytes` over `f` in a child process that stops as StopsAt says.
void saveStoppedAt(const std::string& f, const std::vector<std::uint8_t>& bytes, int stopAt) {
  // Forks so that _exit ends only the child; the parent then looks at the file and journal it
  // left.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    StopsAt stops(stopAt);
    try {
      // In pieces, as a writer hands them over: the sink's buffer of 1 MiB
      // makes each write.
      stream::writeFileAtomic(f, [&](stream::ByteSink& sink) {
        for (std::size_t at = 0; at < bytes.size(); at += 65536)
          sink.write(std::span(bytes).subspan(at, std::min<std::size_t>(65536, bytes.size() - at)));
      });
    } catch (...) {
    }
    ::_exit(3);  // the save ended without being stopped
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Exit 7 means the save was stopped; exit 3 or a crash means it ran past the stop and the case
  // proves nothing.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << "the save was not stopped at " << stopAt;
}

TEST(SaveJournal, AWriteInPlaceStoppedMidwayIsPutBackAtTheNextOpenOrSave) {
  const fs::path d = test_helpers::freshDir(TEST_BINARY_DIR, "journal_torn");
  const std::string f = (d / "a.dir").string();
  struct Case {
    std::size_t oldSize, newSize;
    int stopAt;  // the write of 1 MiB after which the save stops; 0: after the flush
    bool newKept;
  } cases[] = {
      {2 * kMiB, 3 * kMiB + 5000, 1, false}, {2 * kMiB, 3 * kMiB + 5000, 3, false},
      {2 * kMiB, 3 * kMiB + 5000, 4, false},  // every byte written, the journal not yet told
      {3 * kMiB, kMiB + 7, 1, false},         {3 * kMiB, kMiB + 7, 2, false},
      {2 * kMiB, 3 * kMiB + 5000, 0, true},   {3 * kMiB, kMiB + 7, 0, true},
  };
  // For {3 MiB, 1 MiB+7, 2} the second write lands, the save stops, and recovery must bring back
  // all 3 MiB of old contents with one notice; with stopAt 0 the new contents are whole, so they
  // stay and no notice is given.
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> old = pattern(c.oldSize, 1), made = pattern(c.newSize, 2);
    const std::string what = std::to_string(c.oldSize) + " to " + std::to_string(c.newSize) + ", stopped at " +
                             std::to_string(c.stopAt);
    // Then the next open, and the next save (failing at its end, so that
    // what it found shows).
    for (bool byOpen : {true, false}) {
      // Each pass starts from a freshly saved old file, with no journal left from the pass before.
      fs::remove(f);
      stream::writeFileAtomic(f, old);
      saveStoppedAt(f, made, c.stopAt);
      // The stopped save must leave its journal behind, or nothing below could restore the file.
      ASSERT_TRUE(fs::exists(journalOf(f))) << what;
      {
        Notices notices;
        if (byOpen) {
          EXPECT_EQ(stream::readFile(f), c.newKept ? made : old) << what;
        } else {
          // Rename failing with EIO makes this save fail at its end, so the file shows what the
          // save found and did on its way there.
          test_support::FailingFileSystem failing(Call::Rename, EIO);
          EXPECT_NE(errorOf([&] { stream::writeFileAtomic(f, pattern(10, 3)); }), "<no error>");
        }
        // One notice exactly when old contents were put back; a journal whose new contents were
        // already whole goes silently.
        EXPECT_EQ(notices.told, c.newKept ? std::vector<std::string>{} : std::vector<std::string>{putBackMessage(f)})
            << what << (byOpen ? "" : ", by a save");
      }
      // Read again once the failing file system and the Notices are gone.
      EXPECT_EQ(stream::readFile(f), c.newKept ? made : old) << what << (byOpen ? "" : ", by a save");
      EXPECT_FALSE(fs::exists(journalOf(f))) << what;
      // Only a.dir is left in the folder: no temporary file or copy beside it.
      EXPECT_EQ(entries(d), 1u);
      EXPECT_EQ(entries(stream::oldCopyFolder()), 0u);
    }
  }
}

// Looks, at the first write of the target, for its journal: flushed and
// named, it names the file and holds its old contents.
class JournalWatch : public stream::FileSystem {
 public:
  // Like StopsAt, builds the refusal of new files before installing itself, so the save writes in
  // place and each of its writes passes through here.
  explicit JournalWatch(std::string target) : target_(std::move(target)), noTemporary_(Call::MakeTemporary, EACCES) {
    previous_ = stream::setFileSystem(this);
  }
  ~JournalWatch() override { stream::setFileSystem(previous_); }
  ssize_t write(int fd, const void* data, std::size_t size) override {
    // Read before forwarding, so it is what lay on disk before the first byte reached the target;
    // once seen holds a value later writes leave it as it is.
    if (!seen) seen = test_helpers::slurp(journalOf(target_));
    return previous_->write(fd, data, size);
  }
  int openUnnamed(const char* folder, mode_t mode) override { return previous_->openUnnamed(folder, mode); }
  int makeTemporary(char* pathTemplate) override { return previous_->makeTemporary(pathTemplate); }
  std::optional<std::string> seen;

 private:
  std::string target_;
  test_support::FailingFileSystem noTemporary_;
  stream::FileSystem* previous_ = nullptr;
};

std::uint64_t u64At(const std::string& bytes, std::size_t at) {
  std::uint64_t v = 0;
  // Reads eight bytes at `at` little-endian, starting from the highest, so 2A 00 00 00 00 00 00 00
  // gives 42.
  for (int i = 7; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return v;
}

TEST(SaveJournal, TheJournalIsThereBeforeTheTargetChangesAndGoneAfterAGoodSave) {
  const fs::path d = test_helpers::freshDir(TEST_BINARY_DIR, "journal_good");
  const std::string f = (d / "a.dir").string();
  const std::vector<std::uint8_t> old = pattern(5000, 4), made = pattern(2 * kMiB, 5);
  stream::writeFileAtomic(f, old);
  // Taken before the save: the journal must name this device and inode, and the inode must be
  // unchanged afterwards.
  const struct stat st = statOf(f);
  std::optional<std::string> seen;
  {
    JournalWatch watch(f);
    stream::writeFileAtomic(f, made);
    seen = watch.seen;
  }
  ASSERT_TRUE(seen.has_value());
  // A 72-byte header followed by the 5000 old bytes, 5072 in all.
  ASSERT_EQ(seen->size(), 72 + old.size());
  EXPECT_EQ(seen->substr(0, 8), "SAVEJRN1");
  EXPECT_EQ(u64At(*seen, 8), static_cast<std::uint64_t>(st.st_dev));
  EXPECT_EQ(u64At(*seen, 16), static_cast<std::uint64_t>(st.st_ino));
  EXPECT_EQ(u64At(*seen, 40), old.size());
  EXPECT_EQ(seen->substr(72), std::string(old.begin(), old.end()));
  EXPECT_EQ(stream::readFile(f), made);
  // The same inode shows the save wrote in place instead of replacing the file.
  EXPECT_EQ(statOf(f).st_ino, st.st_ino);
  EXPECT_FALSE(fs::exists(journalOf(f)));
  EXPECT_EQ(entries(stream::oldCopyFolder()), 0u);
}

// A journal as the layout in save_journal.h tells, built here byte by byte.
struct JournalBytes {
  std::uint64_t device, inode;
  std::int64_t birthSeconds;
  std::uint32_t birthNanoseconds;
  std::vector<std::uint8_t> old;
  std::optional<std::vector<std::uint8_t>> made;  // the record of the new contents

  // Stores v lowest byte first; out must already hold at+8 bytes.
  static void put64(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  static void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  // zlib's crc32 started from 0 over n bytes.
  static std::uint32_t crc(const std::uint8_t* p, std::size_t n) { return static_cast<std::uint32_t>(::crc32(0, p, static_cast<uInt>(n))); }

  // Header: magic at 0, device 8, inode 16, birth seconds 24, birth nanoseconds 32, checksum of
  // the old contents 36, old size 40, and at 48 the checksum of bytes 0 to 47; bytes 52 to 71 stay
  // zero unless a record is given.
  std::vector<std::uint8_t> bytes() const {
    std::vector<std::uint8_t> out(72);
    std::memcpy(out.data(), "SAVEJRN1", 8);
    put64(out, 8, device);
    put64(out, 16, inode);
    put64(out, 24, static_cast<std::uint64_t>(birthSeconds));
    put32(out, 32, birthNanoseconds);
    put32(out, 36, crc(old.data(), old.size()));
    put64(out, 40, old.size());
    put32(out, 48, crc(out.data(), 48));
    // The record carries the new size, the new contents' checksum and at 68 a checksum of bytes 56
    // to 67 of its own.
    if (made) {
      put64(out, 56, made->size());
      put32(out, 64, crc(made->data(), made->size()));
      put32(out, 68, crc(out.data() + 56, 12));
    }
    // The old contents follow the 72-byte header.
    out.insert(out.end(), old.begin(), old.end());
    return out;
  }
};

// Device, inode and birth time come from the file as it is now, so the journal names it; where
// statx reports no birth time both birth fields are 0.
JournalBytes journalFor(const std::string& f, std::vector<std::uint8_t> old) {
  struct statx sx {};
  EXPECT_EQ(::statx(AT_FDCWD, f.c_str(), 0, STATX_INO | STATX_BTIME, &sx), 0);
  const struct stat st = statOf(f);
  const bool birth = (sx.stx_mask & STATX_BTIME) != 0;
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
          birth ? sx.stx_btime.tv_sec : 0, birth ? sx.stx_btime.tv_nsec : 0u, std::move(old), std::nullopt};
}

void put(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  // Writes the bytes whole, replacing whatever the file held.
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(SaveJournal, OnlyAJournalOfOursThatNamesThisVeryFileIsActedOn) {
  const fs::path d = test_helpers::freshDir(TEST_BINARY_DIR, "journal_input");
  const std::string f = (d / "a.dir").string();
  const std::vector<std::uint8_t> old = pattern(3000, 6), torn = pattern(4000, 7);
  struct Case {
    const char* what;
    bool actedOn;
    // change edits the journal's fields, the bytes to be written, or the journal's path itself; an
    // empty change keeps the genuine journal.
    std::function<void(JournalBytes&, std::vector<std::uint8_t>& bytes, const fs::path& at)> change;
  } cases[] = {
      {"the journal of this file", true, {}},
      {"of a file that had this inode before (another birth time)", false,
       [](JournalBytes& j, std::vector<std::uint8_t>& b, const fs::path&) {
         // Flipping the lowest nanosecond bit keeps device and inode but gives another birth time,
         // as a file that reused the inode would have.
         j.birthNanoseconds ^= 1;
         b = j.bytes();
       }},
      {"of another inode", false,
       [](JournalBytes& j, std::vector<std::uint8_t>& b, const fs::path&) {
         ++j.inode;
         b = j.bytes();
       }},
      {"with a header that does not fit its checksum", false,
       [](JournalBytes&, std::vector<std::uint8_t>& b, const fs::path&) { b[41] ^= 1; }},
      {"with old contents that do not fit their checksum", false,
       [](JournalBytes&, std::vector<std::uint8_t>& b, const fs::path&) { b[100] ^= 1; }},
      {"cut short", false, [](JournalBytes&, std::vector<std::uint8_t>& b, const fs::path&) { b.pop_back(); }},
      {"of old contents longer than the file, without a record", false,
       [](JournalBytes& j, std::vector<std::uint8_t>& b, const fs::path&) {
         // 5000 old bytes against a 4000-byte file, with no record of new contents to account for
         // it.
         j.old = pattern(5000, 6);
         b = j.bytes();
       }},
      {"in a folder that others may enter", false,
       [](JournalBytes&, std::vector<std::uint8_t>&, const fs::path&) { ::chmod(journalFolder().c_str(), 0755); }},
      {"a link to a journal elsewhere", false,
       [](JournalBytes&, std::vector<std::uint8_t>& b, const fs::path& at) {
         // The real journal goes one folder above the journals folder and a link takes its place;
         // clearing b keeps the loop from writing over the link.
         const fs::path elsewhere = at.parent_path().parent_path() / "elsewhere.journal";
         put(elsewhere, b);
         fs::create_symlink(elsewhere, at);
         b.clear();
       }},
  };
  // Each case starts with a journals folder of mode 0700 holding only this journal, and f holding
  // the torn contents.
  for (const Case& c : cases) {
    fs::remove_all(journalFolder());
    fs::create_directories(journalFolder());
    ::chmod(journalFolder().c_str(), 0700);
    fs::remove(f);
    stream::writeFileAtomic(f, torn);
    JournalBytes journal = journalFor(f, old);
    std::vector<std::uint8_t> bytes = journal.bytes();
    const fs::path at = journalOf(f);
    if (c.change) c.change(journal, bytes, at);
    // Skipped where the change already put the journal in place.
    if (!bytes.empty()) put(at, bytes);
    Notices notices;
    // Acted on, the journal's 3000 old bytes replace the 4000 torn ones; otherwise the torn file
    // reads unchanged.
    EXPECT_EQ(stream::readFile(f), c.actedOn ? old : torn) << c.what;
    EXPECT_EQ(notices.told.size(), c.actedOn ? 1u : 0u) << c.what;
    // symlink_status, so a link left at the path counts as still there.
    EXPECT_EQ(fs::exists(fs::symlink_status(at)), !c.actedOn) << c.what << ": a journal not ours stays";
  }
  ::chmod(journalFolder().c_str(), 0700);

  // A record that says the file holds its new contents whole: the journal
  // just goes.
  fs::remove_all(journalFolder());
  fs::create_directories(journalFolder());
  ::chmod(journalFolder().c_str(), 0700);
  JournalBytes done = journalFor(f, old);
  // The record names the 4000 torn bytes, with their checksum, as the new contents, so the file
  // already holds what the save meant to write.
  done.made = torn;
  put(journalOf(f), done.bytes());
  Notices notices;
  EXPECT_EQ(stream::readFile(f), torn);
  EXPECT_TRUE(notices.told.empty());
  // The journal is gone and nothing else is in the folder.
  EXPECT_EQ(entries(journalFolder()), 0u);

  // Another user's journal, where the superuser can make one.
  if (::geteuid() == 0) {
    put(journalOf(f), journalFor(f, old).bytes());
    // Hands the journal to user and group 65534, so it is no longer the running user's.
    ASSERT_EQ(::chown(journalOf(f).c_str(), 65534, 65534), 0);
    EXPECT_EQ(stream::readFile(f), torn);
    EXPECT_TRUE(notices.told.empty());
    // Left where it is: neither acted on nor removed.
    EXPECT_TRUE(fs::exists(journalOf(f)));
  }
}

}  // namespace
