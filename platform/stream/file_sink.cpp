#include "platform/stream/file_sink.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/texts/texts.h"

namespace stream {

bool writeAll(FileSystem& fs, int fd, std::span<const std::uint8_t> bytes) {
  const std::uint8_t* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = fs.write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

FileSink::FileSink(FileSystem& fs, int fd, std::string requested)
    : fs_(fs), fd_(fd), requested_(std::move(requested)) {}

void FileSink::fail(int err) {
  error_ = err;
  texts::raise(texts::FileWriteError, {requested_, std::strerror(err)});
}

void FileSink::flush() {
  if (buffer_.empty()) return;
  if (!writeAll(fs_, fd_, buffer_)) fail(errno);
  flushed_ += buffer_.size();
  buffer_.clear();
}

void FileSink::write(std::span<const std::uint8_t> bytes) {
  if (buffer_.size() + bytes.size() > kBufferSize) flush();
  if (bytes.size() >= kBufferSize) {
    // A piece as large as the buffer goes to the file without a copy.
    if (!writeAll(fs_, fd_, bytes)) fail(errno);
    flushed_ += bytes.size();
    return;
  }
  if (buffer_.capacity() == 0) buffer_.reserve(kBufferSize);
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

void FileSink::overwrite(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  if (offset > size() || bytes.size() > size() - offset)
    throw std::out_of_range("ByteSink::overwrite past the bytes written");
  // The part still in the buffer is patched there.
  if (offset + bytes.size() > flushed_) {
    const std::size_t skip = offset >= flushed_ ? 0 : static_cast<std::size_t>(flushed_ - offset);
    const auto at = static_cast<std::size_t>(offset + skip - flushed_);
    std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(skip), bytes.end(),
              buffer_.begin() + static_cast<std::ptrdiff_t>(at));
    bytes = bytes.first(skip);
  }
  if (bytes.empty()) return;
  // The part in the file is written where it lies, through the same service
  // as every other write, and the file is positioned at its end again.
  if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0 || !writeAll(fs_, fd_, bytes) ||
      ::lseek(fd_, static_cast<off_t>(flushed_), SEEK_SET) < 0)
    fail(errno);
}

}  // namespace stream
