#include "platform/xdg/base_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace xdg {
namespace {

std::string single(const char* var, const std::string& fallback) {
  const char* v = std::getenv(var);
  return (v && v[0] == '/') ? std::string(v) : fallback;
}

std::vector<std::string> list(const char* var, std::string_view fallback) {
  const char* v = std::getenv(var);
  std::string_view s = (v && *v) ? std::string_view(v) : fallback;
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos <= s.size()) {
    std::size_t sep = s.find(':', pos);
    if (sep == std::string_view::npos) sep = s.size();
    std::string_view item = s.substr(pos, sep - pos);
    if (!item.empty() && item.front() == '/') out.emplace_back(item);
    pos = sep + 1;
  }
  return out;
}

}  // namespace

std::string homeFolder() {
  if (const char* h = std::getenv("HOME"); h && *h) return h;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

std::string dataHome() { return single("XDG_DATA_HOME", homeFolder() + "/.local/share"); }
std::string configHome() { return single("XDG_CONFIG_HOME", homeFolder() + "/.config"); }
std::string stateHome() { return single("XDG_STATE_HOME", homeFolder() + "/.local/state"); }
std::vector<std::string> dataDirs() { return list("XDG_DATA_DIRS", "/usr/local/share:/usr/share"); }
std::vector<std::string> configDirs() { return list("XDG_CONFIG_DIRS", "/etc/xdg"); }

}  // namespace xdg
