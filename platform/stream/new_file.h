#pragma once
// A file being made in a folder for a save: the new contents of a target, a
// journal or a copy of old contents.

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/stream/file_descriptor.h"
#include "platform/stream/file_system.h"

namespace stream {

// A file name of `name` with `before` and `after` around it and six
// characters to fill in ("XXXXXX"), within the longest name a folder takes:
// `name` is cut as far as needed, at a character boundary.
std::string namePattern(std::string_view before, std::string_view name, std::string_view after);

// Where the file system allows, the file has no name until linked in
// (O_TMPFILE), so a process killed before then leaves nothing; elsewhere it
// is made under a name of the pattern, removed when it is given up. It is
// locked from the start, so that no other save takes it for the leftover of
// a killed one.
class NewFile {
 public:
  // `folder` is a path the file-system service takes; `pattern` ends in six X.
  NewFile(std::string folder, std::string pattern) : folder_(std::move(folder)), pattern_(std::move(pattern)) {}
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // False with errno set when the folder takes no new file.
  bool create(FileSystem& fs, mode_t mode);
  // Gives an unnamed file a free name of the pattern; false with errno set.
  bool link(FileSystem& fs);
  // Gives the file the name `name` in its folder, which must be free (else
  // false with errno EEXIST); false with errno set on other failures.
  bool nameAs(FileSystem& fs, const std::string& name);

  int fd() const { return fd_.get(); }
  int close() { return fd_.close(); }
  const std::string& path() const { return path_; }
  // The named file stays when this ends (renamed away, or a copy to keep).
  void keep() { kept_ = true; }

 private:
  std::string folder_;
  std::string pattern_;
  std::string path_;
  FileDescriptor fd_;
  bool kept_ = false;
};

}  // namespace stream
