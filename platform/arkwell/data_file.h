#pragma once
// The ".img" data file, read and written at positions. Opened for writing
// when the file allows it; a read-only archive can still be listed and
// exported, and says why when a change is attempted.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/stream/file_descriptor.h"

namespace arkwell {

class DataFile {
 public:
  DataFile() = default;
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  // Raises "Cannot open file ..." when the file cannot be read.
  void open(const std::string& path);
  const std::string& path() const { return path_; }

  std::uint64_t size() const;
  // Exactly n bytes from pos; "Stream read error" when the file is shorter.
  void read(std::uint64_t pos, void* dst, std::size_t n) const;
  void write(std::uint64_t pos, const void* src, std::size_t n);
  void writeZeros(std::uint64_t pos, std::size_t n);
  // Makes everything written so far durable.
  void flush();

  // Whether the file at `path` is this one.
  bool isSameFile(const std::string& path) const;

 private:
  void requireWritable() const;

  stream::FileDescriptor fd_;
  bool writable_ = false;
  int readOnlyReason_ = 0;  // errno of the failed read-write open
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  std::string path_;
};

}  // namespace arkwell
