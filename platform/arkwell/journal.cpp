#include "platform/arkwell/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/stream/file_descriptor.h"
#include "platform/stream/file_io.h"
#include "platform/stream/memory_stream.h"
#include "platform/texts/texts.h"

namespace arkwell {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'A', 'R', 'K', 'J', 'R', 'N', 'L', '1'};
// Magic, device, inode, old size, new size, offset, length.
constexpr std::size_t kHeaderSize = 8 + 6 * 8;
constexpr std::size_t kChecksumSize = 8;

std::uint64_t loadU64(const std::uint8_t* p) {
  return std::uint64_t{stream::loadU32(p)} | std::uint64_t{stream::loadU32(p + 4)} << 32;
}

void storeU64(std::uint8_t* p, std::uint64_t v) {
  stream::storeU32(p, static_cast<std::uint32_t>(v));
  stream::storeU32(p + 4, static_cast<std::uint32_t>(v >> 32));
}

// FNV-1a: enough to tell a torn or stray journal from a whole one.
std::uint64_t checksum(const std::uint8_t* p, std::size_t n) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}

struct Location {
  std::string folder, path;
};

Location besideArchive(const DataFile& img) {
  const fs::path p(img.path());
  const std::string folder = p.has_parent_path() ? p.parent_path().string() : std::string(".");
  return {folder, folder + "/." + p.filename().string() + ".journal"};
}

Location inPrivateFolder(const DataFile& img) {
  const std::string folder = stream::oldCopyFolder();
  return {folder, folder + "/arkwell-" + std::to_string(img.device()) + "-" + std::to_string(img.inode()) + ".journal"};
}

[[noreturn]] void raiseFor(int id, const std::string& path, int err) { texts::raise(id, {path, std::strerror(err)}); }

// Writes the journal at `at` and makes it and its name durable.
void writeDurably(const Location& at, const std::vector<std::uint8_t>& bytes) {
  stream::FileDescriptor fd(::open(at.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd) raiseFor(texts::FileCreateError, at.path, errno);
  writeAt(fd.get(), at.path, 0, bytes.data(), bytes.size());
  if (::fdatasync(fd.get()) != 0 || fd.close() != 0) raiseFor(texts::FileWriteError, at.path, errno);
  stream::syncFolder(at.folder);
}

// The journal at `at` when it is whole and belongs to `img` as it is now.
std::optional<journal_format::Record> readJournal(const Location& at, const DataFile& img) {
  stream::FileDescriptor fd(::open(at.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) return std::nullopt;
  struct stat st {};
  const std::uint64_t imgSize = img.size();
  // The kept bytes were part of the archive, which has not shrunk since.
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::uint64_t>(st.st_size) > imgSize + kHeaderSize + kChecksumSize)
    return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    done += static_cast<std::size_t>(n);
  }
  std::optional<journal_format::Record> r = journal_format::decode(bytes);
  // The inode names the archive; the device number may change between
  // boots for a removable disk (the private journal's name carries it).
  if (!r || r->inode != img.inode()) return std::nullopt;
  if (imgSize < r->oldSize || imgSize > r->newSize || r->offset + r->bytes.size() > r->oldSize) return std::nullopt;
  return r;
}

// Writes the kept bytes back; `cutBack` also cuts what the directory write
// added past the old end (only while nothing else has been added there).
void putBackRecord(DataFile& img, const journal_format::Record& r, bool cutBack) {
  if (!r.bytes.empty()) img.write(r.offset, r.bytes.data(), r.bytes.size());
  if (cutBack) img.truncate(r.oldSize);
  img.flush();
}

// Removes the journal; one that cannot be removed is emptied, which makes it
// a torn one that nothing puts back.
void removeFile(const Location& at) {
  if (::unlink(at.path.c_str()) != 0 && errno != ENOENT) {
    stream::FileDescriptor fd(::open(at.path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW));
    if (fd) ::fdatasync(fd.get());
  }
  stream::syncFolder(at.folder);
}

}  // namespace

namespace journal_format {

std::vector<std::uint8_t> encode(const Record& r) {
  std::vector<std::uint8_t> out(kHeaderSize + r.bytes.size() + kChecksumSize);
  std::memcpy(out.data(), kMagic, sizeof kMagic);
  const std::uint64_t fields[] = {r.device, r.inode, r.oldSize, r.newSize, r.offset, r.bytes.size()};
  for (std::size_t i = 0; i < std::size(fields); ++i) storeU64(out.data() + 8 + 8 * i, fields[i]);
  std::copy(r.bytes.begin(), r.bytes.end(), out.begin() + kHeaderSize);
  const std::size_t body = out.size() - kChecksumSize;
  storeU64(out.data() + body, checksum(out.data(), body));
  return out;
}

std::optional<Record> decode(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < kHeaderSize + kChecksumSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return std::nullopt;
  const std::size_t body = bytes.size() - kChecksumSize;
  if (loadU64(bytes.data() + 48) != body - kHeaderSize || loadU64(bytes.data() + body) != checksum(bytes.data(), body))
    return std::nullopt;
  Record r;
  r.device = loadU64(bytes.data() + 8);
  r.inode = loadU64(bytes.data() + 16);
  r.oldSize = loadU64(bytes.data() + 24);
  r.newSize = loadU64(bytes.data() + 32);
  r.offset = loadU64(bytes.data() + 40);
  r.bytes.assign(bytes.begin() + kHeaderSize, bytes.begin() + static_cast<std::ptrdiff_t>(body));
  return r;
}

}  // namespace journal_format

void Journal::save(DataFile& img, std::uint64_t from, std::uint64_t to) {
  // Data may have been added since that write failed: the file keeps its
  // length.
  if (!path_.empty()) {
    putBackRecord(img, record_, false);
    remove();
  }
  journal_format::Record r;
  r.device = img.device();
  r.inode = img.inode();
  r.oldSize = img.size();
  r.newSize = std::max(r.oldSize, to);
  r.offset = from;
  const std::uint64_t end = std::min(to, r.oldSize);
  if (from < end) {
    r.bytes.resize(static_cast<std::size_t>(end - from));
    img.read(from, r.bytes.data(), r.bytes.size());
  }
  const std::vector<std::uint8_t> bytes = journal_format::encode(r);
  // Beside the archive where its folder takes the file, else in the user's
  // private folder; where neither does, the change is refused before the
  // directory is touched.
  Location at = besideArchive(img);
  try {
    writeDurably(at, bytes);
  } catch (const texts::Error&) {
    ::unlink(at.path.c_str());
    stream::makeOldCopyFolder();
    at = inPrivateFolder(img);
    try {
      writeDurably(at, bytes);
    } catch (...) {
      ::unlink(at.path.c_str());
      throw;
    }
  }
  path_ = at.path;
  folder_ = at.folder;
  record_ = std::move(r);
  step("journal written");
}

void Journal::remove() {
  if (path_.empty()) return;
  removeFile({folder_, path_});
  path_.clear();
  record_ = {};
  step("journal removed");
}

bool Journal::putBack(DataFile& img) noexcept {
  if (path_.empty()) return true;
  try {
    putBackRecord(img, record_, true);
    removeFile({folder_, path_});
    path_.clear();
    record_ = {};
    return true;
  } catch (...) {
    return false;
  }
}

bool Journal::recover(DataFile& img) {
  bool putBack = false;
  for (const Location& at : {besideArchive(img), inPrivateFolder(img)}) {
    if (::access(at.path.c_str(), F_OK) != 0) continue;
    if (std::optional<journal_format::Record> r = readJournal(at, img)) {
      putBackRecord(img, *r, true);
      putBack = true;
    }
    removeFile(at);
  }
  return putBack;
}

}  // namespace arkwell
