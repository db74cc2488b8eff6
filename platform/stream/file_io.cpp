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
#include "platform/stream/new_file.h"
#include "platform/stream/save_journal.h"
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

// A write failure of `requested` after its old contents were kept in `journal`.
[[noreturn]] void raiseKept(const std::string& requested, int err, SaveJournal& journal, const std::string& name) {
  const std::string kept = texts::format(texts::text(texts::OldContentsKept), {journal.keep(name)});
  texts::raise(texts::FileWriteError, {requested, reason(err) + ". " + kept});
}

// Writes the target's own inode, which keeps its owner, group, mode and
// links, with the bytes `produce` makes as it makes them, after its old
// contents are safe in a journal. False (with errno set) when the target
// cannot be opened for reading and writing; a failure after that, the save's
// own or what the producer raises, puts the old contents back from the
// journal and is raised again, or where they cannot be put back, they are
// kept and named.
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
  SaveJournal journal(fd.get(), st);
  if (::lseek(fd.get(), 0, SEEK_SET) != 0) raiseFor(texts::FileWriteError, requested, errno);
  FileSink sink(fs, fd.get(), requested);
  int err = 0;  // the reason of a failed write of the save's own
  try {
    produce(sink);
    sink.flush();
    // The journal learns the new contents once they are all in the file, so
    // that a kill from here on leaves them be.
    if (!journal.complete(fd.get(), sink.size()) || ::ftruncate(fd.get(), static_cast<off_t>(sink.size())) != 0 ||
        fs.sync(fd.get()) != 0) {
      err = errno;
      raiseFor(texts::FileWriteError, requested, err);
    }
  } catch (...) {
    if (err == 0) err = sink.error();
    if (!journal.putBack(fs, fd.get())) raiseKept(requested, err != 0 ? err : errno, journal, found.name);
    throw;
  }
  if (fd.close() != 0) raiseKept(requested, errno, journal, found.name);
  return true;
}

}  // namespace

std::string oldCopyFolder() { return xdg::stateHome() + "/Corvane Software/saves"; }

std::string makeOldCopyFolder() { return makePrivateFolder(oldCopyFolder()); }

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
  // A save in place that was killed may have left the file torn.
  if (recoverInterruptedSave(fd.get(), st, path) && ::fstat(fd.get(), &st) != 0)
    raiseFor(texts::FileOpenError, path, errno);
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
    // Put back first what a killed save in place tore: the old contents are
    // what a failure of this save must leave.
    recoverInterruptedSave(found.file.get(), st, requested);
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
