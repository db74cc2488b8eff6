#pragma once
// The ".img" data file (or a source file being added), read and written at
// positions. Opened for writing when the file allows it; a read-only archive
// can still be listed and exported, and says why when a change is attempted.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/stream/file_descriptor.h"

namespace arkwell {

// Test hook called before every write the library makes to any file, with
// the bytes about to be written; a non-zero result fails the write as a
// failing disk would ("Input/output error").
using WriteHook = int (*)(const char* path, std::uint64_t pos, const void* data, std::size_t n, void* context);
void setWriteHook(WriteHook hook, void* context);

// Test hook called at each durable step of a change; a non-zero result fails
// the change there ("Stream write error").
using StepHook = int (*)(const char* step, void* context);
void setStepHook(StepHook hook, void* context);
// Calls the step hook.
void step(const char* name);

// Writes all n bytes at pos of the open file `fd` (named `path` in errors).
void writeAt(int fd, const std::string& path, std::uint64_t pos, const void* src, std::size_t n);

class DataFile {
 public:
  enum class Access { ReadWrite, ReadOnly };

  DataFile() = default;
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  // Raises "Cannot open file ..." when the file cannot be read, and with
  // "Not a regular file" for a device, a named pipe or a socket, which are
  // never opened in a way that waits. ReadWrite falls back to reading alone.
  void open(const std::string& path, Access access = Access::ReadWrite);
  const std::string& path() const { return path_; }

  std::uint64_t size() const;
  // Exactly n bytes from pos; "Stream read error" when the file is shorter.
  void read(std::uint64_t pos, void* dst, std::size_t n) const;
  void write(std::uint64_t pos, const void* src, std::size_t n);
  void writeZeros(std::uint64_t pos, std::size_t n);
  // Cuts the file to `size` bytes (never lengthens it).
  void truncate(std::uint64_t size);
  // Makes everything written so far durable.
  void flush();

  // Whether the file at `path` is this one.
  bool isSameFile(const std::string& path) const;
  dev_t device() const { return dev_; }
  ino_t inode() const { return ino_; }
  uid_t owner() const { return owner_; }
  // Names the file has now (hard links).
  std::uint64_t links() const;
  bool writable() const { return writable_; }
  // The system's reason the file was opened for reading alone.
  int readOnlyReason() const { return readOnlyReason_; }
  int descriptor() const { return fd_.get(); }

 private:
  void requireWritable() const;

  stream::FileDescriptor fd_;
  bool writable_ = false;
  int readOnlyReason_ = 0;  // errno of the failed read-write open
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  uid_t owner_ = 0;
  std::string path_;
};

// An advisory lock (flock) on an open data file, held while the object
// lives; the kernel drops it when the process ends, killed or not. An
// exclusive lock conflicts with any other process's lock, shared ones only
// with an exclusive one.
class FileLock {
 public:
  enum class Kind { Shared, Exclusive };
  // Nothing when another process holds a conflicting lock; waits for no
  // one. A file system without locks counts as locked.
  static std::optional<FileLock> tryTake(const DataFile& file, Kind kind);
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&&) = delete;
  ~FileLock();

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace arkwell
