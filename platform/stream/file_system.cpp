#include "platform/stream/file_system.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

namespace stream {
namespace {

FileSystem g_system;
FileSystem* g_installed = nullptr;

}  // namespace

int FileSystem::open(const char* path, int flags) { return ::open(path, flags | O_CLOEXEC); }
int FileSystem::makeTemporary(char* pathTemplate) { return ::mkostemp(pathTemplate, O_CLOEXEC); }
ssize_t FileSystem::write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int FileSystem::sync(int fd) { return ::fsync(fd); }
int FileSystem::changeOwner(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
int FileSystem::rename(const char* from, const char* to) { return ::rename(from, to); }

FileSystem& fileSystem() { return g_installed ? *g_installed : g_system; }

FileSystem* setFileSystem(FileSystem* fs) {
  FileSystem* previous = g_installed;
  g_installed = fs;
  return previous;
}

}  // namespace stream
