#pragma once
// The system calls behind the whole-file reads and writes, as one replaceable
// service (like the dialogs): another implementation can stand for a full
// disk, a folder that refuses new files or an owner that cannot be kept.
// Every call behaves as the system call of the same purpose: -1 (or a
// negative count) with errno set on failure.

#include <sys/types.h>

#include <cstddef>

namespace stream {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int open(const char* path, int flags);
  // open(folder, O_TMPFILE | O_RDWR): a file without a name in the folder,
  // gone when closed unless linked in first.
  virtual int openUnnamed(const char* folder, mode_t mode);
  // mkostemp: creates the file named by the template and returns it opened.
  virtual int makeTemporary(char* pathTemplate);
  // linkat: gives the unnamed file `fd` the name `path`.
  virtual int linkUnnamed(int fd, const char* path);
  virtual ssize_t write(int fd, const void* data, std::size_t size);
  virtual int sync(int fd);
  virtual int changeOwner(int fd, uid_t owner, gid_t group);
  virtual int rename(const char* from, const char* to);
};

// The service in use: the system's unless another one is installed.
FileSystem& fileSystem();
// Installs `fs` (nullptr: the system's again); returns the one it replaces,
// nullptr when that was the system's.
FileSystem* setFileSystem(FileSystem* fs);

}  // namespace stream
