#include "platform/stream/file_io.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <random>
#include <stdexcept>

#include "platform/stream/file_descriptor.h"
#include "platform/stream/file_sink.h"
#include "platform/stream/file_system.h"
#include "platform/stream/save_target.h"
#include "platform/stream/temporaries.h"
#include "platform/texts/texts.h"
#include "platform/xdg/base_dirs.h"

namespace stream {
namespace {

std::string reason(int err) { return std::strerror(err); }

// Raises the file text `id` for `path` with the system's reason for `err`.
[[noreturn]] void raiseFor(int id, const std::string& path, int err) { texts::raise(id, {path, reason(err)}); }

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

// 0, or the errno of the failed read; EFBIG once more than `maxSize` bytes
// came (a file that grew while it was read).
int readAll(int fd, std::vector<std::uint8_t>& out, std::uint64_t maxSize) {
  std::uint8_t buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    if (out.size() + static_cast<std::uint64_t>(n) > maxSize) return EFBIG;
    out.insert(out.end(), buf, buf + n);
  }
}

// A file name of `name` with `before` and `after` around it and six
// characters to fill in ("XXXXXX"), within the longest name a folder takes:
// `name` is cut as far as needed, at a character boundary.
std::string namePattern(std::string_view before, std::string_view name, std::string_view after) {
  const std::size_t room = NAME_MAX - before.size() - after.size() - 6;
  std::size_t cut = std::min(name.size(), room);
  while (cut > 0 && cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return std::string(before) + std::string(name.substr(0, cut)) + std::string(after) + "XXXXXX";
}

// `pattern` with its six trailing X filled with random letters and digits.
std::string fillPattern(std::string pattern) {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
  for (std::size_t i = pattern.size() - 6; i < pattern.size(); ++i) pattern[i] = kChars[pick(random)];
  return pattern;
}

// A file being made in a folder. Where the file system allows, it has no name
// until linked in (O_TMPFILE), so a process killed before then leaves
// nothing; elsewhere it is made under a name of the pattern, removed when it
// is given up. It is locked from the start, so that no other save takes it
// for the leftover of a killed one.
class NewFile {
 public:
  NewFile(std::filesystem::path folder, std::string pattern)
      : folder_(std::move(folder)), pattern_(std::move(pattern)) {}
  ~NewFile() {
    // Removed while still locked, so that nothing else takes the name for a
    // leftover meanwhile.
    if (!path_.empty() && !kept_) ::unlink(path_.c_str());
    fd_.reset();
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // False with errno set when the folder takes no new file.
  bool create(FileSystem& fs, mode_t mode) {
    fd_.reset(fs.openUnnamed(folder_.c_str(), mode));
    if (fd_) {
      lockForSave(fd_.get());  // nobody else knows the file before its link
      return true;
    }
    // Only a file system without unnamed files takes the named route; a
    // folder that refuses new files refuses those too.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
    for (int tries = 0; tries < 100; ++tries) {
      std::string candidate = (folder_ / pattern_).string();
      fd_.reset(fs.makeTemporary(candidate.data()));
      if (!fd_) return false;
      // Between its making and the lock, another save of the target may have
      // taken the file for a leftover and removed it: then it is made anew.
      if (lockForSave(fd_.get()) && namesFile(candidate, fd_.get())) {
        path_ = std::move(candidate);
        return true;
      }
    }
    fd_.reset();
    errno = EEXIST;
    return false;
  }

  // Gives an unnamed file a free name of the pattern; false with errno set.
  bool link(FileSystem& fs) {
    for (int tries = 0; path_.empty() && tries < 100; ++tries) {
      std::string candidate = (folder_ / fillPattern(pattern_)).string();
      if (fs.linkUnnamed(fd_.get(), candidate.c_str()) == 0) {
        path_ = std::move(candidate);
        return true;
      }
      if (errno != EEXIST) return false;
    }
    if (path_.empty()) errno = EEXIST;
    return !path_.empty();
  }

  int fd() const { return fd_.get(); }
  int close() { return fd_.close(); }
  const std::string& path() const { return path_; }
  // The named file stays when this ends (renamed away, or a copy to keep).
  void keep() { kept_ = true; }

 private:
  std::filesystem::path folder_;
  std::string pattern_;
  std::string path_;
  FileDescriptor fd_;
  bool kept_ = false;
};

// The old contents of a file about to be written in place, copied to the
// user's private folder first, so that no kill or failure can lose them.
// The copy is made with the system's own calls: the replaceable service
// stands for the target's folder and disk, not for this one.
class OldCopy {
 public:
  // Copies `size` bytes of `target`; raises "Cannot create file" naming the
  // copy's folder when the copy cannot be made, before anything changed.
  OldCopy(int target, off_t size, const std::string& name) : file_(oldCopyFolder(), namePattern("", name, ".old-")) {
    static FileSystem plain;
    const std::string folder = makeOldCopyFolder();
    if (!file_.create(plain, 0600)) raiseFor(texts::FileCreateError, folder, errno);
    off_t offset = 0;
    while (offset < size) {
      const ssize_t n = ::sendfile(file_.fd(), target, &offset, static_cast<std::size_t>(size - offset));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) raiseFor(texts::FileCreateError, folder, n < 0 ? errno : EIO);
    }
    if (::fsync(file_.fd()) != 0 || !file_.link(plain)) raiseFor(texts::FileCreateError, folder, errno);
    size_ = size;
  }

  // Writes the copy back over `target`; false with errno set.
  bool putBack(FileSystem& fs, int target) {
    if (::lseek(file_.fd(), 0, SEEK_SET) != 0 || ::lseek(target, 0, SEEK_SET) != 0) return false;
    std::vector<std::uint8_t> buf(std::min<std::size_t>(static_cast<std::size_t>(size_), 1 << 20));
    for (off_t done = 0; done < size_;) {
      const ssize_t n = ::read(file_.fd(), buf.data(), buf.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n == 0) errno = EIO;
        return false;
      }
      if (!writeAll(fs, target, std::span(buf.data(), static_cast<std::size_t>(n)))) return false;
      done += n;
    }
    return ::ftruncate(target, size_) == 0 && fs.sync(target) == 0;
  }

  // Leaves the copy where it is, for the user to take it from there.
  const std::string& keep() {
    file_.keep();
    return file_.path();
  }

 private:
  NewFile file_;
  off_t size_ = 0;
};

// A write failure of `requested` after its old contents were kept in `copy`.
[[noreturn]] void raiseKept(const std::string& requested, int err, OldCopy& copy) {
  const std::string kept = texts::format(texts::text(texts::OldContentsKept), {copy.keep()});
  texts::raise(texts::FileWriteError, {requested, reason(err) + ". " + kept});
}

// Writes the target's own inode, which keeps its owner, group, mode and
// links, with the bytes `produce` makes as it makes them. False (with errno
// set) when the target cannot be opened for reading and writing; a failure
// after that, the save's own or what the producer raises, puts the old
// contents back from their copy and is raised again, or where they cannot be
// put back, the copy is kept and named.
bool writeInPlace(FileSystem& fs, const SaveTarget& found, const std::string& requested,
                  const ByteProducer& produce) {
  // Not through a link that took the checked file's place meanwhile.
  FileDescriptor fd(fs.open(found.at(found.name).c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
  if (!fd) return false;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) raiseFor(texts::FileWriteError, requested, errno);
  if (!S_ISREG(st.st_mode)) texts::raise(texts::FileCreateError, {requested, texts::text(texts::NotRegularFile)});
  // Nor into another file renamed into the checked one's place.
  if (st.st_dev != found.st.st_dev || st.st_ino != found.st.st_ino) {
    errno = EACCES;
    return false;
  }
  OldCopy copy(fd.get(), st.st_size, found.name);
  if (::lseek(fd.get(), 0, SEEK_SET) != 0) raiseFor(texts::FileWriteError, requested, errno);
  FileSink sink(fs, fd.get(), requested);
  int err = 0;  // the reason of a failed write of the save's own
  try {
    produce(sink);
    sink.flush();
    if (::ftruncate(fd.get(), static_cast<off_t>(sink.size())) != 0 || fs.sync(fd.get()) != 0) {
      err = errno;
      raiseFor(texts::FileWriteError, requested, err);
    }
  } catch (...) {
    if (err == 0) err = sink.error();
    if (!copy.putBack(fs, fd.get())) raiseKept(requested, err != 0 ? err : errno, copy);
    throw;
  }
  if (fd.close() != 0) raiseKept(requested, errno, copy);
  return true;
}

}  // namespace

std::string oldCopyFolder() { return xdg::stateHome() + "/Corvane Software/saves"; }

std::string makeOldCopyFolder() {
  const std::string folder = oldCopyFolder();
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), ec);
  if (ec) raiseFor(texts::FileCreateError, folder, ec.value());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) raiseFor(texts::FileCreateError, folder, errno);
  return folder;
}

void syncFolder(const std::string& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.get());
}

std::vector<std::uint8_t> readFile(const std::string& path, std::uint64_t maxSize) {
  // Without waiting: a named pipe is refused below instead of waited on.
  FileDescriptor fd(fileSystem().open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY));
  if (!fd) raiseFor(texts::FileOpenError, path, errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) raiseFor(texts::FileOpenError, path, errno);
  if (S_ISDIR(st.st_mode)) raiseFor(texts::FileOpenError, path, EISDIR);
  if (!S_ISREG(st.st_mode)) texts::raise(texts::FileOpenError, {path, texts::text(texts::NotRegularFile)});
  if (static_cast<std::uint64_t>(st.st_size) > maxSize) raiseFor(texts::FileOpenError, path, EFBIG);
  std::vector<std::uint8_t> out;
  try {
    out.reserve(static_cast<std::size_t>(st.st_size));
    if (const int err = readAll(fd.get(), out, maxSize)) raiseFor(texts::FileReadError, path, err);
  } catch (const std::bad_alloc&) {
    texts::raise(texts::OutOfMemoryReading, {path});
  } catch (const std::length_error&) {
    texts::raise(texts::OutOfMemoryReading, {path});
  }
  return out;
}

void writeFileAtomic(const std::string& requested, std::span<const std::uint8_t> bytes,
                     ProtectedTarget protectedTarget) {
  writeFileAtomic(requested, [bytes](ByteSink& sink) { sink.write(bytes); }, protectedTarget);
}

void writeFileAtomic(const std::string& requested, const ByteProducer& produce, ProtectedTarget protectedTarget) {
  // Through a symbolic link, also a dangling one: the file it names is
  // replaced or made, and the link itself stays. Everything after this is
  // done in the folder found, through its descriptor.
  const SaveTarget found = findSaveTarget(requested);
  const std::string path = found.at(found.name);

  mode_t mode = 0666;
  const struct stat& st = found.st;
  const bool exists = found.exists();
  if (exists) {
    if (S_ISDIR(st.st_mode)) raiseFor(texts::FileCreateError, requested, EISDIR);
    // A device or a named pipe is not a document: replacing it with a plain
    // file, or writing into it, is never what a save means.
    if (!S_ISREG(st.st_mode)) texts::raise(texts::FileCreateError, {requested, texts::text(texts::NotRegularFile)});
    if (protectedTarget == ProtectedTarget::Refuse &&
        (!bitsLetUserWrite(st) ||
         ::faccessat(found.folder.get(), found.name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0))
      raiseFor(texts::FileCreateError, requested, EACCES);
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }

  const std::string pattern = namePattern(".", found.name, ".tmp-");
  // What killed saves of this target left beside it.
  removeLeftoverTemporaries(found.folderPath, std::string_view(pattern).substr(0, pattern.size() - 6));
  FileSystem& system = fileSystem();
  NewFile file(found.folderPath, pattern);
  if (!file.create(system, 0600)) {
    const int err = errno;
    if (exists && (err == EACCES || err == EPERM) && writeInPlace(system, found, requested, produce)) return;
    raiseFor(texts::FileCreateError, requested, err);
  }
  if (exists && system.changeOwner(file.fd(), st.st_uid, st.st_gid) != 0) {
    // Only the superuser may give a file to another owner: a file the user
    // may write is then written in place, so it stays its owner's; else it
    // is replaced with at least its group kept.
    if (writeInPlace(system, found, requested, produce)) return;
    system.changeOwner(file.fd(), static_cast<uid_t>(-1), st.st_gid);
  }
  // The mode after the owner, whose change may clear the set-id bits.
  FileSink sink(system, file.fd(), requested);
  produce(sink);
  sink.flush();
  if (::fchmod(file.fd(), mode) != 0 || system.sync(file.fd()) != 0) raiseFor(texts::FileWriteError, requested, errno);
  // With unnamed files, from the link to the rename is the only moment a
  // kill leaves the new file under a name of its own: nothing else comes
  // between them. What a kill leaves, the next save removes.
  if (!file.link(system)) raiseFor(texts::FileCreateError, requested, errno);
  if (system.rename(file.path().c_str(), path.c_str()) != 0) raiseFor(texts::FileCreateError, requested, errno);
  file.keep();
  // The data is on disk since the flush; closing cannot lose it any more.
  file.close();
  // Make the rename itself durable.
  syncFolder(found.folderPath);
}

}  // namespace stream
