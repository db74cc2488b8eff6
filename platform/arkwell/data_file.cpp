/*
 * Positioned reads and writes on one POSIX descriptor, plus a non-blocking flock wrapper and two
 * process-wide test hooks that can fail any write or durable step. DataFile::open fixes the
 * descriptor, whether it is writable, and the file's identity (device, inode, owner). Reads,
 * writes, truncation and flushing then all use that descriptor, and each write passes
 * requireWritable before writeAt, where the write hook can refuse it. A FileLock locks a
 * DataFile's descriptor and unlocks it when destroyed, so the DataFile must stay open while its
 * lock lives.
 */
#include "platform/arkwell/data_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/texts/texts.h"

namespace arkwell {
namespace {

// Process-wide; a null hook means no test hook is installed.
WriteHook g_writeHook = nullptr;
void* g_writeContext = nullptr;
StepHook g_stepHook = nullptr;
void* g_stepContext = nullptr;

// The system's reason is the strerror text of err.
[[noreturn]] void raiseFor(int id, const std::string& path, int err) { texts::raise(id, {path, std::strerror(err)}); }

[[noreturn]] void raiseNotRegular(const std::string& path) {
  texts::raise(texts::FileOpenError, {path, texts::text(texts::NotRegularFile)});
}

}  // namespace

void setWriteHook(WriteHook hook, void* context) {
  g_writeHook = hook;
  g_writeContext = context;
}

void setStepHook(StepHook hook, void* context) {
  g_stepHook = hook;
  g_stepContext = context;
}

void step(const char* name) {
  // A non-zero hook result fails the step as a stream write error.
  if (g_stepHook && g_stepHook(name, g_stepContext) != 0) texts::raise(texts::StreamWriteError);
}

void writeAt(int fd, const std::string& path, std::uint64_t pos, const void* src, std::size_t n) {
  // The hook runs before any byte is written, so a refused write leaves the file untouched; it is
  // reported as EIO.
  if (g_writeHook && g_writeHook(path.c_str(), pos, src, n, g_writeContext) != 0)
    raiseFor(texts::FileWriteError, path, EIO);
  const auto* p = static_cast<const std::uint8_t*>(src);
  while (n > 0) {
    ssize_t put = ::pwrite(fd, p, n, static_cast<off_t>(pos));
    if (put < 0 && errno == EINTR) continue;
    // A write that puts nothing is taken as EIO, so the loop cannot spin forever.
    if (put <= 0) raiseFor(texts::FileWriteError, path, put < 0 ? errno : EIO);
    p += put;
    pos += static_cast<std::uint64_t>(put);
    n -= static_cast<std::size_t>(put);
  }
}

void DataFile::open(const std::string& path, Access access) {
  path_ = path;
  // The old descriptor is closed first, so on any failure below the object holds none.
  fd_.reset();
  // A device or a named pipe is refused before it is opened, and no open
  // waits: a pipe with no writer would otherwise hold the call for good.
  struct stat st {};
  // A failed stat falls through to the open, which reports the system's reason; a directory passes
  // here and is refused after fstat.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) raiseNotRegular(path);
  // O_CLOEXEC keeps the descriptor from being inherited across exec.
  constexpr int kFlags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  if (access == Access::ReadWrite) fd_.reset(::open(path.c_str(), O_RDWR | kFlags));
  writable_ = fd_.valid();
  if (!fd_) {
    // EBADF stands in as the reason when reading alone was asked for, so requireWritable still has
    // a reason to name.
    readOnlyReason_ = access == Access::ReadWrite ? errno : EBADF;
    fd_.reset(::open(path.c_str(), O_RDONLY | kFlags));
    if (!fd_) raiseFor(texts::FileOpenError, path, errno);
  }
  // The type is checked again on the open descriptor, since the path may name another file by now.
  if (::fstat(fd_.get(), &st) != 0) {
    const int err = errno;
    fd_.reset();
    raiseFor(texts::FileOpenError, path, err);
  }
  if (!S_ISREG(st.st_mode)) {
    fd_.reset();
    if (S_ISDIR(st.st_mode)) raiseFor(texts::FileOpenError, path, EISDIR);
    raiseNotRegular(path);
  }
  // Kept so isSameFile can tell whether a path still names this file.
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  owner_ = st.st_uid;
}

std::uint64_t DataFile::links() const {
  struct stat st {};
  if (::fstat(fd_.get(), &st) != 0) raiseFor(texts::FileReadError, path_, errno);
  return st.st_nlink;
}

std::uint64_t DataFile::size() const {
  struct stat st {};
  if (::fstat(fd_.get(), &st) != 0) raiseFor(texts::FileReadError, path_, errno);
  return static_cast<std::uint64_t>(st.st_size);
}

void DataFile::read(std::uint64_t pos, void* dst, std::size_t n) const {
  auto* p = static_cast<std::uint8_t*>(dst);
  while (n > 0) {
    ssize_t got = ::pread(fd_.get(), p, n, static_cast<off_t>(pos));
    if (got < 0 && errno == EINTR) continue;
    // A failing read names the file and the system's reason; a file that
    // ends early is a damaged archive.
    if (got < 0) raiseFor(texts::FileReadError, path_, errno);
    if (got == 0) texts::raise(texts::StreamReadError);
    p += got;
    pos += static_cast<std::uint64_t>(got);
    n -= static_cast<std::size_t>(got);
  }
}

void DataFile::requireWritable() const {
  if (!writable_) raiseFor(texts::FileOpenError, path_, readOnlyReason_);
}

void DataFile::write(std::uint64_t pos, const void* src, std::size_t n) {
  requireWritable();
  writeAt(fd_.get(), path_, pos, src, n);
}

void DataFile::writeZeros(std::uint64_t pos, std::size_t n) {
  // Written in 4096-byte chunks; n = 10000 gives 4096, 4096, then 1808.
  static const std::uint8_t zeros[4096] = {};
  while (n > 0) {
    std::size_t chunk = std::min(n, sizeof zeros);
    write(pos, zeros, chunk);
    pos += chunk;
    n -= chunk;
  }
}

void DataFile::truncate(std::uint64_t size) {
  requireWritable();
  // A size equal to or above the current one leaves the file untouched.
  if (size >= this->size()) return;
  while (::ftruncate(fd_.get(), static_cast<off_t>(size)) != 0)
    if (errno != EINTR) raiseFor(texts::FileWriteError, path_, errno);
}

void DataFile::flush() {
  requireWritable();
  // fdatasync makes the written data and the file size durable.
  if (::fdatasync(fd_.get()) != 0) raiseFor(texts::FileWriteError, path_, errno);
}

bool DataFile::isSameFile(const std::string& path) const {
  struct stat st {};
  // Device and inode are compared, so any hard link to this file matches; a path that cannot be
  // stat'ed never matches.
  return ::stat(path.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_;
}

std::optional<FileLock> FileLock::tryTake(const DataFile& file, Kind kind) {
  const int fd = file.descriptor();
  const int how = (kind == Kind::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  int result;
  // Retried while interrupted by a signal.
  while ((result = ::flock(fd, how)) != 0 && errno == EINTR) {
  }
  // Only a conflicting lock gives nothing; any other failure gives a lock that holds -1 and
  // unlocks nothing.
  if (result != 0 && errno == EWOULDBLOCK) return std::nullopt;
  return FileLock(result == 0 ? fd : -1);
}

// The moved-from lock holds -1, so only one destructor unlocks.
FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock::~FileLock() {
  if (fd_ >= 0) ::flock(fd_, LOCK_UN);
}

}  // namespace arkwell
