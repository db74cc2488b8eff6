#include "platform/arkwell/journal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/arkwell/messages.h"
#include "platform/stream/file_io.h"
#include "platform/stream/temporaries.h"
#include "platform/texts/texts.h"

namespace arkwell {
namespace {

namespace fs = std::filesystem;
namespace jf = journal_format;

struct Location {
  std::string folder, path;
};

// The archive's file with its symbolic links followed, so that every path
// to it finds the same journal; the path it was opened by where that cannot
// be told.
std::string realFile(const DataFile& img) {
  char* real = ::realpath(img.path().c_str(), nullptr);
  std::string out = real ? real : img.path();
  std::free(real);
  return img.isSameFile(out) ? out : img.path();
}

Location besideArchive(const DataFile& img) {
  const fs::path p(realFile(img));
  const std::string folder = p.has_parent_path() ? p.parent_path().string() : std::string(".");
  return {folder, folder + "/." + p.filename().string() + ".journal"};
}

Location inPrivateFolder(const DataFile& img) {
  const std::string folder = stream::oldCopyFolder();
  return {folder, folder + "/arkwell-" + std::to_string(img.device()) + "-" + std::to_string(img.inode()) + ".journal"};
}

[[noreturn]] void raiseFor(int id, const std::string& path, int err) { texts::raise(id, {path, std::strerror(err)}); }

// Makes the journal at `at` as a new file (never one that is there already,
// which may be anyone's), and it and its name durable.
stream::FileDescriptor createNew(const Location& at, const std::vector<std::uint8_t>& bytes) {
  stream::FileDescriptor fd(
      ::open(at.path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
  if (!fd) raiseFor(texts::FileCreateError, at.path, errno);
  try {
    writeAt(fd.get(), at.path, 0, bytes.data(), bytes.size());
    if (::fdatasync(fd.get()) != 0) raiseFor(texts::FileWriteError, at.path, errno);
  } catch (...) {
    if (stream::namesFile(at.path, fd.get())) ::unlink(at.path.c_str());
    throw;
  }
  stream::syncFolder(at.folder);
  return fd;
}

bool sameInode(int a, int b) {
  struct stat sa {}, sb {};
  return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Removes the journal `fd` at `at`, while that name still is that file; one
// that cannot be removed is emptied, which makes it a torn one that nothing
// puts back.
void removeJournal(const Location& at, int fd) {
  if (!stream::namesFile(at.path, fd)) return;
  if (::unlink(at.path.c_str()) != 0 && errno != ENOENT) {
    stream::FileDescriptor w(::open(at.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (w && sameInode(w.get(), fd) && ::ftruncate(w.get(), 0) == 0) ::fdatasync(w.get());
  }
  stream::syncFolder(at.folder);
}

// Writes the kept bytes back; `cutBack` also cuts what the directory write
// added past the old end (only while nothing else has been added there).
void putBackBytes(DataFile& img, const jf::Header& h, const std::vector<std::uint8_t>& kept, bool cutBack) {
  if (!kept.empty()) img.write(h.offset, kept.data(), kept.size());
  if (cutBack) img.truncate(h.oldSize);
  img.flush();
}

// Exactly n bytes at pos of `fd`; false when the file ends first.
bool readAt(int fd, const std::string& path, std::uint64_t pos, std::uint8_t* dst, std::size_t n) {
  while (n > 0) {
    const ssize_t got = ::pread(fd, dst, n, static_cast<off_t>(pos));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) raiseFor(texts::FileReadError, path, errno);
    if (got == 0) return false;
    dst += got;
    pos += static_cast<std::uint64_t>(got);
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

enum class Verdict { Gone, Left, Torn, Fits };

struct Judged {
  Verdict verdict = Verdict::Left;
  const char* reason = nullptr;  // why it was left
  stream::FileDescriptor fd;
  jf::Header header;
  std::vector<std::uint8_t> kept;
};

Judged left(const char* reason) {
  Judged j;
  j.reason = reason;
  return j;
}

// Compares the archive with the journal block by block, reading each only
// as far as the header's sizes say, and stops at the first block that does
// not fit: a large planted file costs no more than its first blocks.
void compareBlocks(Judged& j, const std::string& journalPath, const DataFile& img) {
  const jf::Header& h = j.header;
  const std::uint64_t imgSize = img.size();
  jf::Checksum sum;
  std::uint8_t head[jf::kHeaderSize];
  readAt(j.fd.get(), journalPath, 0, head, sizeof head);
  sum.add(head);
  jf::Fit fit;
  std::vector<std::uint8_t> record, disk;
  std::uint64_t pos = jf::kHeaderSize;
  for (std::uint64_t i = 0; i < h.blocks(); ++i) {
    const jf::Block b = jf::block(h, i);
    const auto freshSize = static_cast<std::size_t>(b.size());
    record.resize(freshSize + static_cast<std::size_t>(jf::keptIn(h, b)));
    if (!readAt(j.fd.get(), journalPath, pos, record.data(), record.size())) {
      j.verdict = Verdict::Torn;
      return;
    }
    pos += record.size();
    sum.add(record);
    disk.resize(imgSize > b.begin ? static_cast<std::size_t>(std::min(b.end, imgSize) - b.begin) : 0);
    img.read(b.begin, disk.data(), disk.size());
    const std::span<const std::uint8_t> fresh(record.data(), freshSize), kept(record.data() + freshSize,
                                                                           record.size() - freshSize);
    fit.add(jf::classify(disk, kept, fresh));
    if (!fit.fits()) {
      j = left(msg::kOtherArchive);
      return;
    }
    j.kept.insert(j.kept.end(), kept.begin(), kept.end());
  }
  std::uint8_t trailer[jf::kSumSize];
  const bool whole = readAt(j.fd.get(), journalPath, pos, trailer, sizeof trailer);
  // A journal whose write stopped where its size was already set: the
  // directory write had not begun.
  j.verdict = whole && jf::loadU64(trailer) == sum.value() ? Verdict::Fits : Verdict::Torn;
}

// What the file at `at` (found as `st`, not followed) is to the archive.
Judged judge(const Location& at, const struct stat& st, const DataFile& img) {
  if (!S_ISREG(st.st_mode)) return left(msg::kNotRegular);
  if (st.st_uid != ::geteuid() && st.st_uid != img.owner()) return left(msg::kOtherOwner);
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return left(msg::kOthersWrite);
  Judged j;
  j.fd.reset(::open(at.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!j.fd) {
    if (errno == ENOENT) {
      j.verdict = Verdict::Gone;
      return j;
    }
    throw texts::Error(texts::format(msg::kJournalUnreadable, {img.path(), at.path, std::strerror(errno)}));
  }
  // The file opened is the one looked at, not one put in its place since.
  struct stat now {};
  if (::fstat(j.fd.get(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino ||
      now.st_uid != st.st_uid || now.st_mode != st.st_mode)
    return left(msg::kNotRegular);
  const auto size = static_cast<std::uint64_t>(now.st_size);
  std::uint8_t head[jf::kHeaderSize] = {};
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size, sizeof head));
  if (!readAt(j.fd.get(), at.path, 0, head, n) || n < sizeof head) {
    j.verdict = jf::couldBeTornStart({head, n}) ? Verdict::Torn : Verdict::Left;
    j.reason = msg::kNotJournal;
    return j;
  }
  const std::optional<jf::Header> h = jf::decodeHeader(head);
  if (!h || size > h->journalSize()) return left(msg::kNotJournal);
  j.header = *h;
  // A kill stopped the journal's write: nothing was written over the
  // directory yet.
  if (size < h->journalSize()) {
    j.verdict = Verdict::Torn;
    return j;
  }
  const std::uint64_t imgSize = img.size();
  if (imgSize < h->oldSize || imgSize > h->newSize) return left(msg::kOtherArchive);
  compareBlocks(j, at.path, img);
  return j;
}

}  // namespace

void Journal::save(DataFile& img, std::uint64_t from, std::span<const std::uint8_t> newBytes) {
  // Data may have been added since that write failed: the file keeps its
  // length.
  if (file_) {
    putBackBytes(img, header_, kept_, false);
    remove();
  }
  jf::Header h;
  h.device = img.device();
  h.inode = img.inode();
  h.oldSize = img.size();
  h.offset = from;
  h.length = newBytes.size();
  h.newSize = std::max(h.oldSize, h.end());
  std::vector<std::uint8_t> kept(static_cast<std::size_t>(h.kept()));
  img.read(from, kept.data(), kept.size());
  const std::vector<std::uint8_t> bytes = jf::encode(h, kept, newBytes);
  // Beside the archive where its folder takes a new file of that name and
  // the archive has one name; else in the user's private folder, where any
  // of its names finds it. Where neither takes it, the change is refused
  // before the directory is touched.
  Location at;
  stream::FileDescriptor fd;
  if (img.links() == 1) {
    at = besideArchive(img);
    try {
      fd = createNew(at, bytes);
    } catch (const texts::Error&) {
    }
  }
  if (!fd) {
    stream::makeOldCopyFolder();
    at = inPrivateFolder(img);
    // The folder is the user's alone, and no change of this archive is
    // running but this one: a journal of that name is of a file that had
    // the archive's inode before, or was not this archive's at opening.
    ::unlink(at.path.c_str());
    fd = createNew(at, bytes);
  }
  file_ = std::move(fd);
  path_ = at.path;
  folder_ = at.folder;
  header_ = h;
  kept_ = std::move(kept);
  step("journal written");
}

void Journal::remove() {
  if (!file_) return;
  removeJournal({folder_, path_}, file_.get());
  file_.reset();
  path_.clear();
  kept_.clear();
  step("journal removed");
}

bool Journal::putBack(DataFile& img) noexcept {
  if (!file_) return true;
  try {
    putBackBytes(img, header_, kept_, true);
    removeJournal({folder_, path_}, file_.get());
    file_.reset();
    path_.clear();
    kept_.clear();
    return true;
  } catch (...) {
    return false;
  }
}

bool Journal::anyFound(const DataFile& img) {
  struct stat st {};
  for (const Location& at : {besideArchive(img), inPrivateFolder(img)})
    if (::lstat(at.path.c_str(), &st) == 0) return true;
  return false;
}

void Journal::Opened::overlay(std::uint64_t pos, std::uint8_t* dst, std::size_t n) const {
  const std::uint64_t from = std::max(pos, offset), to = std::min(pos + n, offset + shown.size());
  if (from < to)
    std::copy_n(shown.begin() + static_cast<std::ptrdiff_t>(from - offset), to - from, dst + (from - pos));
}

Journal::Opened Journal::recover(DataFile& img, const Tell& tell) {
  Opened out;
  for (const Location& at : {besideArchive(img), inPrivateFolder(img)}) {
    struct stat st {};
    if (::lstat(at.path.c_str(), &st) != 0) continue;
    Judged j = judge(at, st, img);
    const auto say = [&](const std::string& line) {
      if (tell) tell(line);
    };
    switch (j.verdict) {
      case Verdict::Gone:
        break;
      case Verdict::Left:
        say(texts::format(msg::kJournalLeft, {at.path, j.reason, img.path()}));
        break;
      case Verdict::Torn:
        removeJournal(at, j.fd.get());
        break;
      case Verdict::Fits:
        if (!img.writable()) {
          // Listed from the journal; the file and the journal stay for
          // someone who may write them.
          say(texts::format(msg::kListedFromJournal, {img.path(), std::strerror(img.readOnlyReason())}));
          if (out.shown.empty()) {
            out.offset = j.header.offset;
            out.shown = std::move(j.kept);
          }
          break;
        }
        putBackBytes(img, j.header, j.kept, true);
        out.putBack = true;
        step("journal put back");
        say(texts::format(msg::kDirectoryPutBack, {img.path()}));
        removeJournal(at, j.fd.get());
        break;
    }
  }
  return out;
}

}  // namespace arkwell
