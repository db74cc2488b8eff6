#pragma once
// The sink of a save: what a producer writes is gathered in a buffer and
// handed to the open file through the replaceable file-system service, so
// that a large file never stands whole in memory and fault tests see every
// write.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/stream/byte_sink.h"
#include "platform/stream/file_system.h"

namespace stream {

// False with errno set when a write fails.
bool writeAll(FileSystem& fs, int fd, std::span<const std::uint8_t> bytes);

class FileSink final : public ByteSink {
 public:
  // Enough to make each write call worth its cost, small beside the files
  // saved (dictionaries and archives of tens to hundreds of megabytes).
  static constexpr std::size_t kBufferSize = std::size_t{1} << 20;

  // Writes into `fd` from its start; errors name `requested`.
  FileSink(FileSystem& fs, int fd, std::string requested);

  void write(std::span<const std::uint8_t> bytes) override;
  void overwrite(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
  std::uint64_t size() const override { return flushed_ + buffer_.size(); }

  // Hands what is buffered to the file; raises as write does.
  void flush();
  // The system's reason of the write that failed, or 0.
  int error() const { return error_; }

 private:
  [[noreturn]] void fail(int err);

  FileSystem& fs_;
  int fd_;
  std::string requested_;
  std::vector<std::uint8_t> buffer_;
  std::uint64_t flushed_ = 0;  // bytes in the file, which is positioned at their end
  int error_ = 0;
};

}  // namespace stream
