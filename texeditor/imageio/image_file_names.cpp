#include "texeditor/imageio/image_file_names.h"

#include <filesystem>
#include <system_error>

#include "platform/codepage/codepage.h"
#include "texeditor/txd/paths.h"

namespace imageio {

std::optional<std::string> exportfilepath(const std::string& folder, const std::string& name,
                                          const std::string& ext) {
  const std::string file = codepage::toUtf8(name) + ext;
  if (!txd::isbarename(file)) return std::nullopt;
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
