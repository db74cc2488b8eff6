#pragma once
// A file system that fails one kind of call, installed for a scope: stands
// for a full disk, a folder without write permission or an owner the user
// may not give away.

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "platform/stream/file_system.h"

namespace test_support {

class FailingFileSystem : public stream::FileSystem {
 public:
  // MakeTemporary stands for a folder that takes no new file: it fails both
  // the unnamed file and the named temporary one. OpenUnnamed fails only the
  // unnamed file, as a file system without them does (EOPNOTSUPP).
  enum class Call { Open, MakeTemporary, OpenUnnamed, Link, Write, Sync, ChangeOwner, Rename };

  // Fails `call` with `error`, `times` times (-1: always). An Open fails
  // only for paths ending in `pathEnd` (every path when it is empty).
  FailingFileSystem(Call call, int error, int times = -1, std::string pathEnd = {})
      : call_(call), error_(error), times_(times), pathEnd_(std::move(pathEnd)) {
    previous_ = stream::setFileSystem(this);
  }
  ~FailingFileSystem() override { stream::setFileSystem(previous_); }
  FailingFileSystem(const FailingFileSystem&) = delete;
  FailingFileSystem& operator=(const FailingFileSystem&) = delete;

  // How many calls failed.
  int failures() const { return failures_; }

  int open(const char* path, int flags) override {
    std::string_view p(path);
    bool match = p.size() >= pathEnd_.size() && p.substr(p.size() - pathEnd_.size()) == pathEnd_;
    return match && fails(Call::Open) ? -1 : next().open(path, flags);
  }
  int openUnnamed(const char* folder, mode_t mode) override {
    return fails(Call::MakeTemporary) || fails(Call::OpenUnnamed) ? -1 : next().openUnnamed(folder, mode);
  }
  int linkUnnamed(int fd, const char* path) override {
    return fails(Call::Link) ? -1 : next().linkUnnamed(fd, path);
  }
  int makeTemporary(char* pathTemplate) override {
    return fails(Call::MakeTemporary) ? -1 : next().makeTemporary(pathTemplate);
  }
  ssize_t write(int fd, const void* data, std::size_t size) override {
    return fails(Call::Write) ? -1 : next().write(fd, data, size);
  }
  int sync(int fd) override { return fails(Call::Sync) ? -1 : next().sync(fd); }
  int changeOwner(int fd, uid_t owner, gid_t group) override {
    return fails(Call::ChangeOwner) ? -1 : next().changeOwner(fd, owner, group);
  }
  int rename(const char* from, const char* to) override {
    return fails(Call::Rename) ? -1 : next().rename(from, to);
  }

 private:
  // The file system this one replaced, so that failures can be combined.
  stream::FileSystem& next() { return previous_ ? *previous_ : system_; }
  bool fails(Call call) {
    if (call != call_ || times_ == 0) return false;
    if (times_ > 0) --times_;
    ++failures_;
    errno = error_;
    return true;
  }

  Call call_;
  int error_;
  int times_;
  std::string pathEnd_;
  int failures_ = 0;
  stream::FileSystem* previous_ = nullptr;
  stream::FileSystem system_;
};

// Until called with false, every atomic write fails after its data is
// written and before the file is replaced, as a full disk makes it.
inline void setAtomicWriteFailure(bool fail) {
  static std::optional<FailingFileSystem> failing;
  if (!fail) failing.reset();
  else if (!failing) failing.emplace(FailingFileSystem::Call::Sync, ENOSPC);
}

}  // namespace test_support
