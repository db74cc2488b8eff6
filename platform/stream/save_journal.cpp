#include "platform/stream/save_journal.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

#include "platform/stream/file_descriptor.h"
#include "platform/stream/file_io.h"
#include "platform/stream/file_sink.h"
#include "platform/stream/memory_stream.h"
#include "platform/stream/temporaries.h"
#include "platform/texts/texts.h"
#include "platform/xdg/base_dirs.h"

namespace stream {
namespace {

constexpr char kMagic[8] = {'S', 'A', 'V', 'E', 'J', 'R', 'N', '1'};
constexpr std::size_t kHeaderSize = 72;
constexpr std::size_t kRecordAt = 56;  // the new contents' record
constexpr std::size_t kChunk = std::size_t{1} << 20;
constexpr char kTemporaryPrefix[] = ".journal.tmp-";

[[noreturn]] void raiseFor(int id, const std::string& path, int err) {
  texts::raise(id, {path, std::strerror(err)});
}

std::uint64_t loadU64(const std::uint8_t* p) {
  return std::uint64_t{loadU32(p)} | std::uint64_t{loadU32(p + 4)} << 32;
}

void storeU64(std::uint8_t* p, std::uint64_t v) {
  storeU32(p, static_cast<std::uint32_t>(v));
  storeU32(p + 4, static_cast<std::uint32_t>(v >> 32));
}

std::uint32_t crcOf(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0) {
  return static_cast<std::uint32_t>(::crc32_z(crc, p, n));
}

// What tells a file apart from a later one that took its inode number.
struct Birth {
  std::int64_t seconds = 0;
  std::uint32_t nanoseconds = 0;
  bool operator==(const Birth&) const = default;
};

Birth birthOf(int fd) {
  struct statx sx {};
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &sx) != 0 || (sx.stx_mask & STATX_BTIME) == 0) return {};
  return {sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec};
}

struct Header {
  std::uint64_t device = 0, inode = 0;
  Birth birth;
  std::uint32_t oldCrc = 0;
  std::uint64_t oldSize = 0;
  std::optional<std::pair<std::uint64_t, std::uint32_t>> next;  // the new contents' size and CRC, once whole
};

std::array<std::uint8_t, kHeaderSize> encode(const Header& h) {
  std::array<std::uint8_t, kHeaderSize> out{};
  std::memcpy(out.data(), kMagic, sizeof kMagic);
  storeU64(&out[8], h.device);
  storeU64(&out[16], h.inode);
  storeU64(&out[24], static_cast<std::uint64_t>(h.birth.seconds));
  storeU32(&out[32], h.birth.nanoseconds);
  storeU32(&out[36], h.oldCrc);
  storeU64(&out[40], h.oldSize);
  storeU32(&out[48], crcOf(out.data(), 48));
  return out;
}

std::array<std::uint8_t, 16> encodeRecord(std::uint64_t size, std::uint32_t crc) {
  std::array<std::uint8_t, 16> out{};
  storeU64(&out[0], size);
  storeU32(&out[8], crc);
  storeU32(&out[12], crcOf(out.data(), 12));
  return out;
}

std::optional<Header> decode(const std::uint8_t* p) {
  if (std::memcmp(p, kMagic, sizeof kMagic) != 0 || loadU32(p + 48) != crcOf(p, 48)) return std::nullopt;
  Header h;
  h.device = loadU64(p + 8);
  h.inode = loadU64(p + 16);
  h.birth = {static_cast<std::int64_t>(loadU64(p + 24)), loadU32(p + 32)};
  h.oldCrc = loadU32(p + 36);
  h.oldSize = loadU64(p + 40);
  // A record torn by a crash while it was written counts as none.
  const std::uint8_t* r = p + kRecordAt;
  if (loadU32(r + 12) == crcOf(r, 12) && std::any_of(r, r + 16, [](std::uint8_t b) { return b != 0; }))
    h.next = std::pair(loadU64(r), loadU32(r + 8));
  return h;
}

// Reads or writes (with pread or pwrite, `op`) `n` bytes at `at` through
// short counts; false with errno set, EIO where the file ends first.
template <typename Op, typename Byte>
bool wholeAt(Op op, int fd, Byte* p, std::size_t n, std::uint64_t at) {
  while (n > 0) {
    const ssize_t done = op(fd, p, n, static_cast<off_t>(at));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      if (done == 0) errno = EIO;
      return false;
    }
    p += done;
    n -= static_cast<std::size_t>(done);
    at += static_cast<std::uint64_t>(done);
  }
  return true;
}

bool readAt(int fd, std::uint8_t* p, std::size_t n, std::uint64_t at) { return wholeAt(::pread, fd, p, n, at); }
bool writeAt(int fd, const std::uint8_t* p, std::size_t n, std::uint64_t at) { return wholeAt(::pwrite, fd, p, n, at); }

// The CRC-32 of `size` bytes of `fd` from `at`; nothing when they cannot be
// read.
std::optional<std::uint32_t> crcOfFile(int fd, std::uint64_t at, std::uint64_t size) {
  std::vector<std::uint8_t> buf(static_cast<std::size_t>(std::min<std::uint64_t>(size, kChunk)));
  std::uint32_t crc = 0;
  for (std::uint64_t done = 0; done < size;) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(size - done, buf.size()));
    if (!readAt(fd, buf.data(), n, at + done)) return std::nullopt;
    crc = crcOf(buf.data(), n, crc);
    done += n;
  }
  return crc;
}

// The file of `fd` (also an O_PATH descriptor) opened anew with `flags`,
// when it is still that file.
FileDescriptor reopen(int fd, int flags) {
  FileDescriptor again(::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat a {}, b {};
  if (again && (::fstat(fd, &a) != 0 || ::fstat(again.get(), &b) != 0 || a.st_dev != b.st_dev || a.st_ino != b.st_ino))
    again.reset();
  return again;
}

Notice& notice() {
  static Notice n;
  return n;
}

void tell(const std::string& message) {
  if (notice())
    notice()(message);
  else
    std::cerr << message << '\n';
}

// Whether `fd`, opened as `path`, is a journal of ours: a regular file of
// this user's, still named so, in the private folder that only this user
// may enter.
bool isOurs(int fd, const std::string& path) {
  struct stat file {}, named {}, folder {};
  return ::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && file.st_uid == ::geteuid() &&
         ::lstat(path.c_str(), &named) == 0 && named.st_dev == file.st_dev && named.st_ino == file.st_ino &&
         ::lstat(journalFolder().c_str(), &folder) == 0 && S_ISDIR(folder.st_mode) &&
         folder.st_uid == ::geteuid() && (folder.st_mode & 0777) == 0700;
}

void removeJournal(const std::string& path) {
  ::unlink(path.c_str());
  syncFolder(journalFolder());
}

}  // namespace

Notice setSaveNotice(Notice n) { return std::exchange(notice(), std::move(n)); }

std::string makePrivateFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), ec);
  if (ec) raiseFor(texts::FileCreateError, folder, ec.value());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) raiseFor(texts::FileCreateError, folder, errno);
  return folder;
}

std::string journalFolder() { return xdg::stateHome() + "/Corvane Software/journals"; }

std::string journalPath(const struct stat& st) {
  return journalFolder() + "/" + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino) + ".journal";
}

SaveJournal::SaveJournal(int target, const struct stat& st)
    : file_(journalFolder(), std::string(kTemporaryPrefix) + "XXXXXX"), oldSize_(static_cast<std::uint64_t>(st.st_size)) {
  // The journal and its file are the system's own: the replaceable service
  // stands for the target's folder and disk, not for these. The folder of
  // kept copies is made first, so that a failed write whose old contents
  // cannot be put back has its place for them.
  static FileSystem plain;
  makeOldCopyFolder();
  const std::string folder = makePrivateFolder(journalFolder());
  removeLeftoverTemporaries(folder, kTemporaryPrefix);
  if (!file_.create(plain, 0600)) raiseFor(texts::FileCreateError, folder, errno);
  Header h;
  h.device = st.st_dev;
  h.inode = st.st_ino;
  h.birth = birthOf(target);
  h.oldSize = oldSize_;
  std::vector<std::uint8_t> buf(static_cast<std::size_t>(std::min<std::uint64_t>(oldSize_, kChunk)));
  for (std::uint64_t done = 0; done < oldSize_;) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(oldSize_ - done, buf.size()));
    if (!readAt(target, buf.data(), n, done) || !writeAt(file_.fd(), buf.data(), n, kHeaderSize + done))
      raiseFor(texts::FileCreateError, folder, errno);
    h.oldCrc = crcOf(buf.data(), n, h.oldCrc);
    done += n;
  }
  const auto header = encode(h);
  if (!writeAt(file_.fd(), header.data(), header.size(), 0) || ::fsync(file_.fd()) != 0)
    raiseFor(texts::FileCreateError, folder, errno);
  const std::string name = std::filesystem::path(journalPath(st)).filename().string();
  if (!file_.nameAs(plain, name)) raiseFor(texts::FileCreateError, folder, errno);
  syncFolder(folder);
}

SaveJournal::~SaveJournal() {
  if (file_.path().empty()) return;
  file_.keep();  // removed here, with its folder's entry made durable
  if (!kept_) removeJournal(file_.path());
}

bool SaveJournal::complete(int target, std::uint64_t size) {
  const std::optional<std::uint32_t> crc = crcOfFile(target, 0, size);
  if (!crc) return false;
  const auto record = encodeRecord(size, *crc);
  return writeAt(file_.fd(), record.data(), record.size(), kRecordAt) && ::fdatasync(file_.fd()) == 0;
}

bool SaveJournal::putBack(FileSystem& fs, int target) {
  if (::lseek(target, 0, SEEK_SET) != 0) return false;
  std::vector<std::uint8_t> buf(static_cast<std::size_t>(std::min<std::uint64_t>(oldSize_, kChunk)));
  for (std::uint64_t done = 0; done < oldSize_;) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(oldSize_ - done, buf.size()));
    if (!readAt(file_.fd(), buf.data(), n, kHeaderSize + done) || !writeAll(fs, target, std::span(buf.data(), n)))
      return false;
    done += n;
  }
  return ::ftruncate(target, static_cast<off_t>(oldSize_)) == 0 && fs.sync(target) == 0;
}

std::string SaveJournal::keep(const std::string& name) {
  kept_ = true;
  try {
    static FileSystem plain;
    NewFile copy(makeOldCopyFolder(), namePattern("", name, ".old-"));
    if (!copy.create(plain, 0600)) return file_.path();
    off_t offset = kHeaderSize;
    for (std::uint64_t done = 0; done < oldSize_;) {
      const ssize_t n = ::sendfile(copy.fd(), file_.fd(), &offset, static_cast<std::size_t>(oldSize_ - done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return file_.path();
      done += static_cast<std::uint64_t>(n);
    }
    if (::fsync(copy.fd()) != 0 || !copy.link(plain)) return file_.path();
    copy.keep();
    return copy.path();
  } catch (const texts::Error&) {
    return file_.path();
  }
}

bool recoverInterruptedSave(int fd, const struct stat& st, const std::string& shown) {
  const std::string path = journalPath(st);
  const FileDescriptor journal(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!journal) return false;  // the common case: no save was interrupted
  struct stat js {}, now {};
  std::array<std::uint8_t, kHeaderSize> bytes{};
  if (!isOurs(journal.get(), path) || ::fstat(journal.get(), &js) != 0 || ::fstat(fd, &now) != 0 ||
      !readAt(journal.get(), bytes.data(), bytes.size(), 0))
    return false;
  const std::optional<Header> h = decode(bytes.data());
  if (!h || h->device != static_cast<std::uint64_t>(now.st_dev) || h->inode != static_cast<std::uint64_t>(now.st_ino) ||
      !(h->birth == birthOf(fd)) || static_cast<std::uint64_t>(js.st_size) != kHeaderSize + h->oldSize)
    return false;
  // A write in place only grows the file until its new contents are whole,
  // and then cuts it to their size: other sizes mean that something else
  // has written the file since.
  const auto size = static_cast<std::uint64_t>(now.st_size);
  const bool fits = h->next ? size >= std::min(h->oldSize, h->next->first) && size <= std::max(h->oldSize, h->next->first)
                            : size >= h->oldSize;
  if (!fits || crcOfFile(journal.get(), kHeaderSize, h->oldSize) != h->oldCrc) return false;
  const FileDescriptor reading = reopen(fd, O_RDONLY);
  if (!reading) return false;
  const std::optional<std::uint32_t> crc = crcOfFile(reading.get(), 0, size);
  if (!crc) return false;
  if ((size == h->oldSize && *crc == h->oldCrc) || (h->next && size == h->next->first && *crc == h->next->second)) {
    removeJournal(path);  // the write did not begin, or its new contents are whole
    return false;
  }
  const FileDescriptor writing = reopen(fd, O_RDWR);
  if (!writing) raiseFor(texts::FileWriteError, shown, errno != 0 ? errno : EIO);
  std::vector<std::uint8_t> buf(static_cast<std::size_t>(std::min<std::uint64_t>(h->oldSize, kChunk)));
  for (std::uint64_t done = 0; done < h->oldSize;) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(h->oldSize - done, buf.size()));
    if (!readAt(journal.get(), buf.data(), n, kHeaderSize + done) || !writeAt(writing.get(), buf.data(), n, done))
      raiseFor(texts::FileWriteError, shown, errno);
    done += n;
  }
  if (::ftruncate(writing.get(), static_cast<off_t>(h->oldSize)) != 0 || ::fsync(writing.get()) != 0)
    raiseFor(texts::FileWriteError, shown, errno);
  removeJournal(path);
  tell(texts::format(texts::text(texts::OldContentsPutBack), {shown}));
  return true;
}

}  // namespace stream
