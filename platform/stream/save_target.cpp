#include "platform/stream/save_target.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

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

}  // namespace

SaveTarget findSaveTarget(const std::string& requested) {
  std::filesystem::path path(requested);
  for (int links = 0;; ++links) {
    // Each name is looked at through its folder's descriptor, and the link
    // through its own: what is checked is what is read, whatever changes
    // in the folder meanwhile.
    const std::filesystem::path folderPath = path.has_parent_path() ? path.parent_path() : ".";
    std::string name = path.filename().string();
    if (name.empty()) name = ".";  // a path ending in a slash names a folder
    FileDescriptor folder(::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder) refuse(requested, errno);
    SaveTarget target{path.string(),
                      FileDescriptor(::openat(folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)), {}};
    if (!target.file) {
      if (errno == ENOENT) return target;  // to be made
      refuse(requested, errno);
    }
    if (::fstat(target.file.get(), &target.st) != 0) refuse(requested, errno);
    if (!S_ISLNK(target.st.st_mode)) return target;
    if (links == kMostLinks) refuse(requested, ELOOP);
    struct stat folderStatus {};
    if (::fstat(folder.get(), &folderStatus) != 0) refuse(requested, errno);
    if (!mayFollowLink(folderStatus, target.st)) refuse(requested, EACCES);
    char to[PATH_MAX];
    const ssize_t n = ::readlinkat(target.file.get(), "", to, sizeof to);
    if (n < 0) refuse(requested, errno);
    if (n == 0 || static_cast<std::size_t>(n) >= sizeof to) refuse(requested, n == 0 ? ENOENT : ENAMETOOLONG);
    path = path.parent_path() / std::string(to, static_cast<std::size_t>(n));
  }
}

}  // namespace stream
