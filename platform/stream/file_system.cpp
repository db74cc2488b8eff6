/*
 * Each method hands its arguments to the system call of the same purpose, adding O_CLOEXEC
 * wherever a descriptor is opened so that none leaks into a started program. fileSystem() returns
 * the installed service or else the built-in one, and setFileSystem swaps which is used; the swap
 * is a plain pointer exchange.
 */
#include "platform/stream/file_system.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace stream {
namespace {

FileSystem g_system;
FileSystem* g_installed = nullptr;

}  // namespace

int FileSystem::open(const char* path, int flags) { return ::open(path, flags | O_CLOEXEC); }
int FileSystem::openUnnamed(const char* folder, mode_t mode) {
  return ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
}
int FileSystem::makeTemporary(char* pathTemplate) { return ::mkostemp(pathTemplate, O_CLOEXEC); }
int FileSystem::linkUnnamed(int fd, const char* path) {
  // Through /proc, which any user may do; the descriptor itself
  // (AT_EMPTY_PATH) where /proc is missing, which needs privileges.
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0) return 0;
  // Only ENOENT, read as /proc being absent, leads to the descriptor route; any other failure,
  // such as EEXIST for a taken name, returns at once with errno kept for the caller.
  if (errno != ENOENT) return -1;
  return ::linkat(fd, "", AT_FDCWD, path, AT_EMPTY_PATH);
}
ssize_t FileSystem::write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int FileSystem::sync(int fd) { return ::fsync(fd); }
int FileSystem::changeOwner(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
int FileSystem::rename(const char* from, const char* to) { return ::rename(from, to); }

FileSystem& fileSystem() { return g_installed ? *g_installed : g_system; }

// Restoring means passing back what this returned.
FileSystem* setFileSystem(FileSystem* fs) {
  FileSystem* previous = g_installed;
  g_installed = fs;
  return previous;
}

}  // namespace stream
