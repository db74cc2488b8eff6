#include "texeditor/txd/command_line.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/locale/ascii_case.h"
#include "platform/texts/texts.h"
#include "texeditor/txd/paths.h"

namespace txd {
namespace {

struct SwitchName {
  std::string_view name;
  CommandSwitch value;
};

constexpr std::array<SwitchName, 6> kSwitches = {{{"settovc", CommandSwitch::SetToVc},
                                                  {"settosa", CommandSwitch::SetToSa},
                                                  {"compress", CommandSwitch::Compress},
                                                  {"decompress", CommandSwitch::Decompress},
                                                  {"extract", CommandSwitch::Extract},
                                                  {"build", CommandSwitch::Build}}};

}  // namespace

CommandSwitch parseswitch(const std::string& first, bool firstisfile) {
  if (firstisfile) return CommandSwitch::None;
  const std::string lower = locales::asciiLower(first);
  std::string_view word;
  if (lower.starts_with("--"))
    word = std::string_view(lower).substr(2);
  else if (lower.starts_with("/"))
    word = std::string_view(lower).substr(1);
  else
    return CommandSwitch::None;
  for (const SwitchName& s : kSwitches)
    if (word == s.name) return s.value;
  return CommandSwitch::None;
}

int switchfilecount(CommandSwitch s) {
  switch (s) {
    case CommandSwitch::None: return 0;
    case CommandSwitch::Compress:
    case CommandSwitch::Decompress: return 2;
    default: return 1;
  }
}

InfoRequest parseinforequest(const std::string& first, bool firstisfile) {
  if (firstisfile) return InfoRequest::None;
  const std::string lower = locales::asciiLower(first);
  if (lower == "--help" || lower == "-h") return InfoRequest::Help;
  if (lower == "--version") return InfoRequest::Version;
  if (lower.starts_with("--") && parseswitch(first, false) == CommandSwitch::None) return InfoRequest::UnknownOption;
  return InfoRequest::None;
}

std::string usagetext() {
  return "Usage: tessary [FILE.txd]\n"
         "       tessary SWITCH FILE...\n"
         "Opens the texture dictionary FILE.txd in the editor, or runs one switch\n"
         "without a window and ends. A switch is written with a leading \"/\" or\n"
         "\"--\", in any case; a first argument that names an existing file is that file.\n"
         "\n"
         "  /settovc FILE.txd           set the dictionary's game to GTA Vice City and save it\n"
         "  /settosa FILE.txd           set the dictionary's game to GTA San Andreas and save it\n"
         "  /compress IN.txd OUT.txd    compress every texture (DXT) and save the result as OUT.txd\n"
         "  /decompress IN.txd OUT.txd  store every texture uncompressed and save the result as OUT.txd\n"
         "  /extract FILE.txd           write every texture as a TGA file into the folder FILE beside it\n"
         "  /build MODEL.dff            make MODEL.txd of the model's textures from TGA files beside it\n"
         "  -h, --help                  print this help and end\n"
         "  --version                   print the program's version and end\n"
         "\n"
         "A switch ends with status 0 when it did all of its work and 1 when not; its\n"
         "messages go to standard error.\n";
}

void refusenonfile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return;
  if (S_ISDIR(st.st_mode)) texts::raise(texts::FileOpenError, {path, std::strerror(EISDIR)});
  texts::raise(texts::FileOpenError, {path, texts::text(texts::NotRegularFile)});
}

std::string switcherror(const std::vector<std::string>& paths, const std::string& message) {
  const bool named = std::any_of(paths.begin(), paths.end(), [&](const std::string& p) {
    return !p.empty() && message.find(p) != std::string::npos;
  });
  if (named || paths.empty() || paths.front().empty()) return message;
  return paths.front() + ": " + message;
}

std::string folderof(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string basenameof(const std::string& path) {
  const std::string name = extractfilename(path);
  return name.substr(0, name.rfind('.'));
}

std::string extractfolder(const std::string& dictionary) {
  return folderof(dictionary) + basenameof(dictionary) + '/';
}

std::vector<BuildEntry> buildentries(const std::string& path, const std::vector<std::string>& names,
                                     const std::function<bool(const std::string&)>& exists) {
  const std::string modelfolder = folderof(path);
  const std::string subfolder = modelfolder + basenameof(path) + '/';
  std::vector<BuildEntry> entries;
  entries.reserve(names.size());
  for (const std::string& name : names) {
    BuildEntry e{name, false};
    if (const std::optional<std::string> file = barefilename(name)) {
      for (const std::string& folder : {subfolder, modelfolder}) {
        const std::string tga = folder + *file + ".tga";
        if (exists(tga)) {
          e = {tga, true};
          break;
        }
      }
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

}  // namespace txd
