#include "platform/stream/save_target.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/texts/texts.h"

namespace stream {
namespace {

constexpr int kMostLinks = 40;  // as many as the kernel follows in one path

[[noreturn]] void refuse(const std::string& requested, int err) {
  texts::raise(texts::FileCreateError, {requested, std::strerror(err)});
}

// The kernel's rule for a link (status `link`) in a folder (status
// `folder`): a sticky folder that everyone may write lets a user follow only
// a link that the user or the folder's owner owns.
bool mayFollowLink(const struct stat& folder, const struct stat& link) {
  if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
  return link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// Puts the names of `path` on `pending` (a stack: the first name last), in
// front of what is there. A path that ends in a slash names a folder: a
// final "." stands for it, when `last` says that the path ends the walk.
void pushNames(std::string_view path, bool last, std::vector<std::string>& pending) {
  std::vector<std::string> names;
  for (std::size_t at = 0; at <= path.size();) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    const std::string_view name = path.substr(at, end - at);
    if (!name.empty() && name != ".") names.emplace_back(name);
    at = end + 1;
  }
  const bool folder = !path.empty() && (path.back() == '/' || path.ends_with("/.") || path == ".");
  if (last && (folder || names.empty())) names.emplace_back(".");
  pending.insert(pending.end(), names.rbegin(), names.rend());
}

FileDescriptor openFolder(const char* path, const std::string& requested) {
  FileDescriptor fd(::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!fd) refuse(requested, errno);
  return fd;
}

// A path that names the open folder `fd` itself, whatever is renamed on the
// way to it meanwhile; where /proc is missing, the path it was reached by.
std::string pathOf(int fd, const std::filesystem::path& walked) {
  static const bool proc = ::access("/proc/self/fd", X_OK) == 0;
  return proc ? "/proc/self/fd/" + std::to_string(fd) : walked.lexically_normal().string();
}

}  // namespace

SaveTarget findSaveTarget(const std::string& requested) {
  if (requested.empty()) refuse(requested, ENOENT);
  std::vector<std::string> pending;
  pushNames(requested, true, pending);
  std::filesystem::path walked = requested.front() == '/' ? "/" : ".";
  FileDescriptor folder = openFolder(walked.c_str(), requested);
  for (int links = 0;;) {
    const std::string name = std::move(pending.back());
    pending.pop_back();
    const bool last = pending.empty();
    // Each name is looked up in the folder already open, without following
    // a link: what is checked is what is used.
    FileDescriptor file(::openat(folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!file) {
      if (last && errno == ENOENT) {
        // To be made.
        std::string at = pathOf(folder.get(), walked);
        return {std::move(folder), std::move(at), name, FileDescriptor(), {}};
      }
      refuse(requested, errno);
    }
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) refuse(requested, errno);
    if (S_ISLNK(st.st_mode)) {
      if (++links > kMostLinks) refuse(requested, ELOOP);
      struct stat folderStatus {};
      if (::fstat(folder.get(), &folderStatus) != 0) refuse(requested, errno);
      if (!mayFollowLink(folderStatus, st)) refuse(requested, EACCES);
      char to[PATH_MAX];
      const ssize_t n = ::readlinkat(file.get(), "", to, sizeof to);
      if (n < 0) refuse(requested, errno);
      if (n == 0 || static_cast<std::size_t>(n) >= sizeof to) refuse(requested, n == 0 ? ENOENT : ENAMETOOLONG);
      const std::string_view target(to, static_cast<std::size_t>(n));
      pushNames(target, last, pending);
      if (target.front() == '/') {
        walked = "/";
        folder = openFolder("/", requested);
      }
      continue;
    }
    if (last) {
      std::string at = pathOf(folder.get(), walked);
      return {std::move(folder), std::move(at), name, std::move(file), st};
    }
    if (!S_ISDIR(st.st_mode)) refuse(requested, ENOTDIR);
    walked /= name;
    folder = std::move(file);
  }
}

}  // namespace stream
