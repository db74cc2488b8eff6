#include "texeditor/ui/imgpanel/img_temp.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "texeditor/imaging/temp_dir.h"

namespace tessary {
namespace {

struct RunFolder {
  std::string path;
  bool own = false;
  RunFolder() {
    std::string tmpl = imaging::gettempdir() + "img-XXXXXX";
    own = ::mkdtemp(tmpl.data()) != nullptr;
    // Without a folder of its own the file stays in the private folder.
    path = own ? tmpl + "/" : imaging::gettempdir();
  }
  ~RunFolder() {
    if (!own) return;
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

std::string imgtemptxd() {
  static const RunFolder folder;
  return folder.path + "temp.txd";
}

}  // namespace tessary
