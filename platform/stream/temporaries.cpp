#include "platform/stream/temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/stream/file_descriptor.h"

namespace stream {
namespace {

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool isLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The name of a temporary of the pattern: `prefix` and six letters or digits
// (as mkostemp and the unnamed files' links fill them).
bool isTemporaryName(std::string_view name, std::string_view prefix) {
  return name.size() == prefix.size() + 6 && name.substr(0, prefix.size()) == prefix &&
         std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), isLetterOrDigit);
}

// Removes `name` from the folder `dir` when it is a leftover.
void removeIfLeftover(int dir, const char* name) {
  // Not through a link, and without waiting on a named pipe.
  FileDescriptor fd(::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat st {};
  if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return;
  // A save that still runs holds its lock; one that was killed holds none.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return;
  // Holding the lock, the name must still be the file checked: a save that
  // finished in the meantime renamed its file away.
  struct stat now {};
  if (::fstatat(dir, name, &now, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(st, now)) return;
  ::unlinkat(dir, name, 0);
}

}  // namespace

bool lockForSave(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  return errno != EWOULDBLOCK;
}

bool namesFile(const std::string& path, int fd) {
  struct stat named {}, open {};
  return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && sameFile(named, open);
}

void removeLeftoverTemporaries(const std::string& folder, std::string_view prefix) {
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(dirFd), ::closedir);
  if (!dir) {
    ::close(dirFd);
    return;
  }
  while (const dirent* entry = ::readdir(dir.get())) {
    if (isTemporaryName(entry->d_name, prefix)) removeIfLeftover(dirFd, entry->d_name);
  }
}

}  // namespace stream
