#pragma once
// A new, empty folder under the system's temporary folder for a benchmark's
// files; the benchmark removes it.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace benchtools {

inline std::string makeTempFolder(const std::string& prefix) {
  std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!::mkdtemp(tmpl.data())) std::abort();
  return tmpl;
}

}  // namespace benchtools
