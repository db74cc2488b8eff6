#include "platform/stream/new_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>

#include "platform/stream/temporaries.h"

namespace stream {
namespace {

// `pattern` with its six trailing X filled with random letters and digits.
std::string fillPattern(std::string pattern) {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
  for (std::size_t i = pattern.size() - 6; i < pattern.size(); ++i) pattern[i] = kChars[pick(random)];
  return pattern;
}

}  // namespace

std::string namePattern(std::string_view before, std::string_view name, std::string_view after) {
  const std::size_t room = NAME_MAX - before.size() - after.size() - 6;
  std::size_t cut = std::min(name.size(), room);
  while (cut > 0 && cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return std::string(before) + std::string(name.substr(0, cut)) + std::string(after) + "XXXXXX";
}

NewFile::~NewFile() {
  // Removed while still locked, so that nothing else takes the name for a
  // leftover meanwhile.
  if (!path_.empty() && !kept_) ::unlink(path_.c_str());
  fd_.reset();
}

bool NewFile::create(FileSystem& fs, mode_t mode) {
  fd_.reset(fs.openUnnamed(folder_.c_str(), mode));
  if (fd_) {
    lockForSave(fd_.get());  // nobody else knows the file before its link
    return true;
  }
  // Only a file system without unnamed files takes the named route; a
  // folder that refuses new files refuses those too.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
  for (int tries = 0; tries < 100; ++tries) {
    std::string candidate = folder_ + "/" + pattern_;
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

bool NewFile::link(FileSystem& fs) {
  for (int tries = 0; path_.empty() && tries < 100; ++tries) {
    std::string candidate = folder_ + "/" + fillPattern(pattern_);
    if (fs.linkUnnamed(fd_.get(), candidate.c_str()) == 0) {
      path_ = std::move(candidate);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  if (path_.empty()) errno = EEXIST;
  return !path_.empty();
}

bool NewFile::nameAs(FileSystem& fs, const std::string& name) {
  std::string wanted = folder_ + "/" + name;
  if (path_.empty() ? fs.linkUnnamed(fd_.get(), wanted.c_str()) != 0
                    : ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, wanted.c_str(), RENAME_NOREPLACE) != 0)
    return false;
  path_ = std::move(wanted);
  return true;
}

}  // namespace stream
