#include "platform/arkwell/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/texts/texts.h"

namespace arkwell {

void DataFile::open(const std::string& path) {
  path_ = path;
  fd_.reset(::open(path.c_str(), O_RDWR | O_CLOEXEC));
  writable_ = fd_.valid();
  if (!fd_) {
    readOnlyReason_ = errno;
    fd_.reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd_) texts::raise(texts::FileOpenError, {path, std::strerror(errno)});
  }
  struct stat st {};
  if (::fstat(fd_.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    int err = S_ISDIR(st.st_mode) ? EISDIR : (errno ? errno : EINVAL);
    fd_.reset();
    texts::raise(texts::FileOpenError, {path, std::strerror(err)});
  }
  dev_ = st.st_dev;
  ino_ = st.st_ino;
}

std::uint64_t DataFile::size() const {
  struct stat st {};
  if (::fstat(fd_.get(), &st) != 0) texts::raise(texts::FileReadError, {path_, std::strerror(errno)});
  return static_cast<std::uint64_t>(st.st_size);
}

void DataFile::read(std::uint64_t pos, void* dst, std::size_t n) const {
  auto* p = static_cast<std::uint8_t*>(dst);
  while (n > 0) {
    ssize_t got = ::pread(fd_.get(), p, n, static_cast<off_t>(pos));
    if (got < 0 && errno == EINTR) continue;
    // A failing read names the file and the system's reason; a file that
    // ends early is a damaged archive.
    if (got < 0) texts::raise(texts::FileReadError, {path_, std::strerror(errno)});
    if (got == 0) texts::raise(texts::StreamReadError);
    p += got;
    pos += static_cast<std::uint64_t>(got);
    n -= static_cast<std::size_t>(got);
  }
}

void DataFile::requireWritable() const {
  if (!writable_) texts::raise(texts::FileOpenError, {path_, std::strerror(readOnlyReason_)});
}

void DataFile::write(std::uint64_t pos, const void* src, std::size_t n) {
  requireWritable();
  const auto* p = static_cast<const std::uint8_t*>(src);
  while (n > 0) {
    ssize_t put = ::pwrite(fd_.get(), p, n, static_cast<off_t>(pos));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) texts::raise(texts::FileWriteError, {path_, std::strerror(put < 0 ? errno : EIO)});
    p += put;
    pos += static_cast<std::uint64_t>(put);
    n -= static_cast<std::size_t>(put);
  }
}

void DataFile::writeZeros(std::uint64_t pos, std::size_t n) {
  static const std::uint8_t zeros[4096] = {};
  while (n > 0) {
    std::size_t chunk = std::min(n, sizeof zeros);
    write(pos, zeros, chunk);
    pos += chunk;
    n -= chunk;
  }
}

void DataFile::flush() {
  requireWritable();
  if (::fdatasync(fd_.get()) != 0) texts::raise(texts::FileWriteError, {path_, std::strerror(errno)});
}

bool DataFile::isSameFile(const std::string& path) const {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_;
}

}  // namespace arkwell
