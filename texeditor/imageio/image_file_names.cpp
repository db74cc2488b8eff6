#include "texeditor/imageio/image_file_names.h"

#include <filesystem>
#include <system_error>

#include "texeditor/txd/paths.h"

namespace imageio {

std::optional<std::string> exportfilepath(const std::string& folder, const std::string& name,
                                          const std::string& ext, bool* replaced) {
  bool changed = false;
  const std::string file = txd::filenamefromname(name, &changed) + ext;
  if (!txd::isbarename(file)) return std::nullopt;
  if (changed && replaced) *replaced = true;
  return txd::addbackslash(folder) + file;
}

std::optional<std::string> findimportfile(const std::string& chosen) {
  const std::string candidates[] = {chosen, txd::changefileext(chosen, ".png"), txd::changefileext(chosen, ".bmp"),
                                    txd::changefileext(chosen, ".tga")};
  for (const std::string& path : candidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return std::nullopt;
}

}  // namespace imageio
