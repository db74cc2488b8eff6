#include "texeditor/ui/about/tessary_version.h"

#include <cstddef>
#include <optional>

#include "platform/version/version_info.h"

namespace tessary {
namespace {

// tessary's version record: U.S. English, code page 1252.
const version::Record kVersionRecord{
    {{0x0409, 0x04E4}},
    {{{0x0409, 0x04E4},
      {{"ProductName", "Tessary"}, {"ProductVersion", "4.5"}, {"FileVersion", "4.5.27100.0"}, {"Build", "27100X"}}}},
};
const version::ProgramRecord kInstall(kVersionRecord);

// The string `name` of the first translation of the program's record that
// has it, read as a version resource is read.
std::optional<std::string> recordstring(const char* name) {
  const version::Record* record = version::programRecord();
  if (!record) return std::nullopt;
  const auto table = version::queryValue(*record, "\\VarFileInfo\\Translation");
  if (!table) return std::nullopt;
  for (std::size_t i = 0; i + 4 <= table->size(); i += 4) {
    const version::Translation t{static_cast<std::uint16_t>((*table)[i] | (*table)[i + 1] << 8),
                                 static_cast<std::uint16_t>((*table)[i + 2] | (*table)[i + 3] << 8)};
    const auto value =
        version::queryValue(*record, "\\StringFileInfo\\" + version::blockName(t) + "\\" + std::string(name));
    if (value) return std::string(reinterpret_cast<const char*>(value->data()));  // up to its terminating zero
  }
  return std::nullopt;
}

}  // namespace

std::string versiontitle() {
  return recordstring("ProductName").value_or("Tessary") + " " + recordstring("ProductVersion").value_or("");
}

std::string buildid() { return recordstring("Build").value_or(""); }

std::string versionline() { return versiontitle() + ", Build " + buildid(); }

}  // namespace tessary
