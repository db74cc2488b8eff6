#include "texeditor/imaging/temp_file.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/texts/texts.h"
#include "texeditor/imaging/temp_dir.h"

namespace imaging {

TempFile::TempFile(const std::string& prefix, const std::string& suffix) {
  std::string name = gettempdir() + prefix + "XXXXXX" + suffix;
  const int fd = ::mkstemps(name.data(), static_cast<int>(suffix.size()));
  if (fd < 0) texts::raise(texts::FileCreateError, {name, std::strerror(errno)});
  ::close(fd);
  path_ = std::move(name);
}

TempFile::~TempFile() {
  // A file that is gone already (a step that replaced it and failed) is no
  // failure to delete.
  if (::unlink(path_.c_str()) != 0 && errno != ENOENT) std::fputs("delete file failed!\n", stderr);
}

}  // namespace imaging
