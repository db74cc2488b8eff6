#include "platform/stream/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/stream/file_descriptor.h"
#include "platform/stream/file_system.h"
#include "platform/texts/texts.h"

namespace stream {
namespace {

std::string reason(int err) { return std::strerror(err); }

bool inGroup(gid_t group) {
  if (::getegid() == group) return true;
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = ::getgroups(count, groups.data());
  return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

// Whether the permission bits that apply to this user let it write the file.
// The superuser, whom the bits do not stop, takes a file without any write
// bit as write-protected.
bool bitsLetUserWrite(const struct stat& st) {
  const uid_t user = ::geteuid();
  if (user == 0) return (st.st_mode & 0222) != 0;
  if (st.st_uid == user) return (st.st_mode & S_IWUSR) != 0;
  if (inGroup(st.st_gid)) return (st.st_mode & S_IWGRP) != 0;
  return (st.st_mode & S_IWOTH) != 0;
}

bool writeAll(FileSystem& fs, int fd, std::span<const std::uint8_t> bytes) {
  const std::uint8_t* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = fs.write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool readAll(int fd, std::vector<std::uint8_t>& out) {
  std::uint8_t buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out.insert(out.end(), buf, buf + n);
  }
}

bool rewrite(FileSystem& fs, int fd, std::span<const std::uint8_t> bytes) {
  return ::lseek(fd, 0, SEEK_SET) == 0 && writeAll(fs, fd, bytes) &&
         ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && fs.sync(fd) == 0;
}

// Writes the target's own inode, which keeps its owner, group, mode and
// links. False (with errno set) when the target cannot be opened for
// writing; a failure after that is raised, with the old contents written
// back where they could be read first.
bool writeInPlace(const std::string& path, std::span<const std::uint8_t> bytes) {
  FileSystem& fs = fileSystem();
  std::vector<std::uint8_t> old;
  bool haveOld = false;
  FileDescriptor fd(fs.open(path.c_str(), O_RDWR));
  if (fd) {
    haveOld = readAll(fd.get(), old);
  } else {
    if (errno != EACCES) return false;
    fd.reset(fs.open(path.c_str(), O_WRONLY));
    if (!fd) return false;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) texts::raise(texts::StreamWriteError);
  // Reserving the room first (without growing the file yet) makes a full
  // disk fail before any byte changes.
  if (static_cast<std::uint64_t>(bytes.size()) > static_cast<std::uint64_t>(st.st_size) &&
      ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS)
    texts::raise(texts::StreamWriteError);
  if (!rewrite(fs, fd.get(), bytes)) {
    if (haveOld) rewrite(fs, fd.get(), old);
    texts::raise(texts::StreamWriteError);
  }
  if (fd.close() != 0) texts::raise(texts::StreamWriteError);
  return true;
}

// The temporary file beside the target, removed while `made` says it exists
// under its own name.
struct TemporaryFile {
  std::string path;
  FileDescriptor fd;
  bool made = false;
  ~TemporaryFile() {
    fd.reset();
    if (made) ::unlink(path.c_str());
  }
};

}  // namespace

std::vector<std::uint8_t> readFile(const std::string& path) {
  FileDescriptor fd(fileSystem().open(path.c_str(), O_RDONLY));
  if (!fd) texts::raise(texts::FileOpenError, {path, reason(errno)});
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode)) {
    int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    texts::raise(texts::FileOpenError, {path, reason(err)});
  }
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(st.st_size));
  if (!readAll(fd.get(), out)) texts::raise(texts::StreamReadError);
  return out;
}

void writeFileAtomic(const std::string& requested, std::span<const std::uint8_t> bytes,
                     ProtectedTarget protectedTarget) {
  namespace fs = std::filesystem;
  // A symbolic link is followed, so the file it names is replaced and the
  // link itself stays.
  std::string path = requested;
  std::error_code ec;
  if (fs::is_symlink(requested, ec)) {
    fs::path resolved = fs::weakly_canonical(requested, ec);
    if (!ec) path = resolved.string();
  }
  fs::path target(path);
  fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");

  mode_t mode = 0666;
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists) {
    if (S_ISDIR(st.st_mode)) texts::raise(texts::FileCreateError, {requested, reason(EISDIR)});
    if (protectedTarget == ProtectedTarget::Refuse &&
        (!bitsLetUserWrite(st) || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0))
      texts::raise(texts::FileCreateError, {requested, reason(EACCES)});
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  const bool regular = exists && S_ISREG(st.st_mode);

  FileSystem& system = fileSystem();
  TemporaryFile temp{(dir / ("." + target.filename().string() + ".tmp-XXXXXX")).string(), {}};
  temp.fd.reset(system.makeTemporary(temp.path.data()));
  if (!temp.fd) {
    const int err = errno;
    if (regular && (err == EACCES || err == EPERM) && writeInPlace(path, bytes)) return;
    texts::raise(texts::FileCreateError, {requested, reason(err)});
  }
  temp.made = true;
  if (exists && system.changeOwner(temp.fd.get(), st.st_uid, st.st_gid) != 0) {
    // Only the superuser may give a file to another owner: a file the user
    // may write is then written in place, so it stays its owner's; else it
    // is replaced with at least its group kept.
    if (regular && writeInPlace(path, bytes)) return;
    system.changeOwner(temp.fd.get(), static_cast<uid_t>(-1), st.st_gid);
  }
  // The mode after the owner, whose change may clear the set-id bits.
  if (!writeAll(system, temp.fd.get(), bytes) || ::fchmod(temp.fd.get(), mode) != 0 ||
      system.sync(temp.fd.get()) != 0 || temp.fd.close() != 0)
    texts::raise(texts::StreamWriteError);
  if (system.rename(temp.path.c_str(), path.c_str()) != 0)
    texts::raise(texts::FileCreateError, {requested, reason(errno)});
  temp.made = false;
  // Make the rename itself durable.
  FileDescriptor folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder) ::fsync(folder.get());
}

}  // namespace stream
