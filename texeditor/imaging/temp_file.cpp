#include "texeditor/imaging/temp_file.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/texts/texts.h"
#include "texeditor/imaging/temp_dir.h"

namespace imaging {

TempFile::TempFile(const std::string& suffix) {
  std::string name = gettempdir() + "tessary-XXXXXX" + suffix;
  // mkstemps creates the file with mode 0600 and O_EXCL, so an existing
  // file or link of that name is never used.
  const int fd = ::mkstemps(name.data(), static_cast<int>(suffix.size()));
  if (fd < 0) texts::raise(texts::FileCreateError, {name, std::strerror(errno)});
  ::close(fd);
  path_ = std::move(name);
}

TempFile::~TempFile() {
  std::error_code ec;
  std::filesystem::remove(path_, ec);
}

}  // namespace imaging
